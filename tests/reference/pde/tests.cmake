# Tests of the reference back-end through libzrv.so: PDE support: trigonometric transforms and the fast Helmholtz/Poisson solvers.
