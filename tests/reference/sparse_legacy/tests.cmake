# Tests of the reference back-end through libzrv.so: the legacy sparse BLAS routines on CSR, CSC, COO, DIA, SKY and BSR arrays.
