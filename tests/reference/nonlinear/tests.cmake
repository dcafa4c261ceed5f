# Tests of the reference back-end through libzrv.so: trust-region nonlinear least squares and Jacobian matrices by central differences.
