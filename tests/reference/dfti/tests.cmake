# Tests of the reference back-end's dfti family through libzrv.so.
