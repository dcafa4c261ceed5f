# Sources of the reference back-end: trust-region nonlinear least squares and Jacobian matrices by central differences (added to ref_core_own).
