# Tests of the reference back-end's vml family through libzrv.so.
