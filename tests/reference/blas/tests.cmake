# Tests of the reference back-end's blas family through libzrv.so.
