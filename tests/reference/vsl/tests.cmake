# Tests of the reference back-end's vsl family through libzrv.so.
