# Sources of the reference back-end: the sparse direct solvers (the direct solver interface and DSS) on SuiteSparse (added to ref_core_own).
