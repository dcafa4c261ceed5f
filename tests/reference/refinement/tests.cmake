# Tests of the reference back-end's refinement family through libzrv.so.
