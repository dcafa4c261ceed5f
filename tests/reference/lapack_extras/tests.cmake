# Tests of the reference back-end's lapack_extras family through libzrv.so.
