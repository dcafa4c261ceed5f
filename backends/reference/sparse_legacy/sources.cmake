# Sources of the reference back-end: the legacy sparse BLAS routines on CSR, CSC, COO, DIA, SKY and BSR arrays (added to ref_core_own).
