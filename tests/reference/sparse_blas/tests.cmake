# Tests of the reference back-end through libzrv.so: the handle-based sparse BLAS: matrix handles, conversions and their operations.
