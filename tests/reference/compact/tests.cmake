# Tests of the reference back-end's compact family through libzrv.so.
