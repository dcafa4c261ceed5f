# Tests of the reference back-end's lapack_nopivot family through libzrv.so.
