# Tests of the reference back-end through libzrv.so: the extended eigensolver by contour integration.
