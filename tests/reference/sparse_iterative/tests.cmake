# Tests of the reference back-end through libzrv.so: the iterative solvers by reverse communication, incomplete factorisations and the matrix checker.
