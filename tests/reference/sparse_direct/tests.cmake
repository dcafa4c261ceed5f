# Tests of the reference back-end through libzrv.so: the sparse direct solvers (the direct solver interface and DSS) on SuiteSparse.
