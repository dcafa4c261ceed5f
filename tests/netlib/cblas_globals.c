/* Two globals that netlib's CBLAS testers of levels 2 and 3 expect from netlib's own CBLAS
 * implementation, which neither libzrv.so nor OpenBLAS defines. Preloaded into the testers. */
int RowMajorStrg = 0;
int CBLAS_CallFromC = 0;
