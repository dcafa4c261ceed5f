# Sources of the reference back-end: the iterative solvers by reverse communication, incomplete factorisations and the matrix checker (added to ref_core_own).
