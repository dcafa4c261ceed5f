# Sources of the reference back-end: PDE support: trigonometric transforms and the fast Helmholtz/Poisson solvers (added to ref_core_own).
