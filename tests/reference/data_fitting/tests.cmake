# Tests of the reference back-end through libzrv.so: data fitting: spline construction, interpolation, integration and cell search.
