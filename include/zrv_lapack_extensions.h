/* The library's LAPACK and LAPACKE extensions beyond the standard interfaces: their prototypes.
 * Fortran routines take every argument by address, CHARACTER arguments followed by their lengths
 * (size_t) at the end, as gfortran passes them. The standard routines are declared by lapacke.h. */
#ifndef ZRV_LAPACK_EXTENSIONS_H
#define ZRV_LAPACK_EXTENSIONS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* LU without pivoting and its relatives. */

/* A = L * U without row interchanges (INFO = i > 0: U(i,i) is exactly zero, the factorisation is
 * complete); the incomplete forms factor the first NFACT columns and rows and leave the Schur
 * complement in the trailing block; ?GETRINP inverts A from those factors (LWORK >= max(1,N),
 * LWORK = -1 asks for the blocked size). Complex arrays are float/double pairs (void * here). */
void zrv_sgetrfnp_(const int *m, const int *n, float *a, const int *lda, int *info);
/* Same contract as the single form above it, in double precision: on return A holds U on and above
   the diagonal and the multipliers of a unit lower L below it. With no row interchanges there is
   no IPIV output, so later solves and inversion read only A. */
void zrv_dgetrfnp_(const int *m, const int *n, double *a, const int *lda, int *info);
/* A points to interleaved real/imaginary float pairs, so LDA and the M x N shape count complex
   elements, not floats. An LDA of 5 steps 10 floats between columns. */
void zrv_cgetrfnp_(const int *m, const int *n, void *a, const int *lda, int *info);
/* The double-complex form: pairs of doubles, with LDA again counted in complex elements. A zero
   pivot is reported through INFO after the whole factorisation has been written, so the caller
   must check INFO before using U. */
void zrv_zgetrfnp_(const int *m, const int *n, void *a, const int *lda, int *info);
/* NFACT limits elimination to the leading NFACT rows and columns. With M = N = 5 and NFACT = 2,
   the first two columns of L and rows of U are formed, and rows and columns 3 to 5 then hold the 3
   x 3 Schur complement of the leading 2 x 2 block. */
void zrv_sgetrfnpi_(const int *m, const int *n, const int *nfact, float *a, const int *lda, int *info);
/* Double-precision incomplete factorisation. It takes the same NFACT argument as the single form,
   and its trailing block is left ready to be factored further or used as a reduced system. */
void zrv_dgetrfnpi_(const int *m, const int *n, const int *nfact, double *a, const int *lda, int *info);
/* Complex incomplete factorisation on float pairs. The Schur complement left in the trailing block
   is complex too and uses the same LDA. */
void zrv_cgetrfnpi_(const int *m, const int *n, const int *nfact, void *a, const int *lda, int *info);
/* Double-complex incomplete factorisation. It shares every argument with the real forms except the
   element type behind the void pointer. */
void zrv_zgetrfnpi_(const int *m, const int *n, const int *nfact, void *a, const int *lda, int *info);
/* The GETF2 spelling follows LAPACK's naming for the unblocked kernel. It takes exactly the
   arguments of the GETRFNPI form, so either can be called on the same data. */
void zrv_sgetf2npi_(const int *m, const int *n, const int *nfact, float *a, const int *lda, int *info);
/* Unblocked double-precision incomplete factorisation. It has the same NFACT and Schur-complement
   contract as the blocked form. */
void zrv_dgetf2npi_(const int *m, const int *n, const int *nfact, double *a, const int *lda, int *info);
/* Unblocked complex incomplete factorisation on float pairs. */
void zrv_cgetf2npi_(const int *m, const int *n, const int *nfact, void *a, const int *lda, int *info);
/* Unblocked double-complex incomplete factorisation on double pairs. */
void zrv_zgetf2npi_(const int *m, const int *n, const int *nfact, void *a, const int *lda, int *info);
/* A must already hold the L and U factors produced by a GETRFNP call on the same N x N matrix; on
   return it holds the inverse. Calling it on an unfactored matrix inverts the wrong thing. */
void zrv_sgetrinp_(const int *n, float *a, const int *lda, float *work, const int *lwork, int *info);
/* Double-precision inverse from no-pivot factors. WORK must hold at least LWORK doubles, and a
   call with LWORK = -1 only reports the preferred size. */
void zrv_dgetrinp_(const int *n, double *a, const int *lda, double *work, const int *lwork, int *info);
/* Complex inverse. WORK is complex like A, so LWORK counts float pairs. */
void zrv_cgetrinp_(const int *n, void *a, const int *lda, void *work, const int *lwork, int *info);
/* Double-complex inverse, with WORK counted in double pairs. */
void zrv_zgetrinp_(const int *n, void *a, const int *lda, void *work, const int *lwork, int *info);

/* LAPACKE forms: layout 101 (row-major) or 102 (column-major), LAPACKE's return codes. */
int LAPACKE_zrv_sgetrfnp(int layout, int m, int n, float *a, int lda);
/* The LAPACKE forms take sizes by value and the layout first. For layout 101, LDA bounds the row
   length and must be at least N; for 102 it must be at least M. */
int LAPACKE_zrv_dgetrfnp(int layout, int m, int n, double *a, int lda);
/* Complex LAPACKE form. LDA counts complex elements in either layout. */
int LAPACKE_zrv_cgetrfnp(int layout, int m, int n, void *a, int lda);
/* Double-complex LAPACKE form of the no-pivot LU. */
int LAPACKE_zrv_zgetrfnp(int layout, int m, int n, void *a, int lda);
/* Because the factorisation needs no workspace, the _work form has exactly the high-level
   signature. Only LAPACKE's split between checked and unchecked entry points separates them. */
int LAPACKE_zrv_sgetrfnp_work(int layout, int m, int n, float *a, int lda);
/* Double-precision _work form of the no-pivot LU. */
int LAPACKE_zrv_dgetrfnp_work(int layout, int m, int n, double *a, int lda);
/* Complex _work form of the no-pivot LU. */
int LAPACKE_zrv_cgetrfnp_work(int layout, int m, int n, void *a, int lda);
/* Double-complex _work form of the no-pivot LU. */
int LAPACKE_zrv_zgetrfnp_work(int layout, int m, int n, void *a, int lda);
/* NFACT is passed by value here. In row-major layout the trailing Schur complement still occupies
   the last M - NFACT rows and N - NFACT columns. */
int LAPACKE_zrv_sgetrfnpi(int layout, int m, int n, int nfact, float *a, int lda);
/* Double-precision LAPACKE incomplete factorisation. */
int LAPACKE_zrv_dgetrfnpi(int layout, int m, int n, int nfact, double *a, int lda);
/* Complex LAPACKE incomplete factorisation. */
int LAPACKE_zrv_cgetrfnpi(int layout, int m, int n, int nfact, void *a, int lda);
/* Double-complex LAPACKE incomplete factorisation. */
int LAPACKE_zrv_zgetrfnpi(int layout, int m, int n, int nfact, void *a, int lda);
/* The _work variant of the incomplete factorisation. It needs no workspace, so its arguments match
   the high-level form. */
int LAPACKE_zrv_sgetrfnpi_work(int layout, int m, int n, int nfact, float *a, int lda);
/* Double-precision _work incomplete factorisation. */
int LAPACKE_zrv_dgetrfnpi_work(int layout, int m, int n, int nfact, double *a, int lda);
/* Complex _work incomplete factorisation. */
int LAPACKE_zrv_cgetrfnpi_work(int layout, int m, int n, int nfact, void *a, int lda);
/* Double-complex _work incomplete factorisation. */
int LAPACKE_zrv_zgetrfnpi_work(int layout, int m, int n, int nfact, void *a, int lda);
/* Having no WORK argument, the high-level inverse must obtain its own workspace, as LAPACKE's
   high-level forms do. A failed allocation is reported in the return value rather than by INFO. */
int LAPACKE_zrv_sgetrinp(int layout, int n, float *a, int lda);
/* Double-precision high-level inverse from no-pivot factors. */
int LAPACKE_zrv_dgetrinp(int layout, int n, double *a, int lda);
/* Complex high-level inverse. */
int LAPACKE_zrv_cgetrinp(int layout, int n, void *a, int lda);
/* Double-complex high-level inverse. */
int LAPACKE_zrv_zgetrinp(int layout, int n, void *a, int lda);
/* Here the caller owns WORK. Passing LWORK = -1 stores the wanted size in WORK[0] without
   inverting, and the caller then allocates that many elements and calls again. */
int LAPACKE_zrv_sgetrinp_work(int layout, int n, float *a, int lda, float *work, int lwork);
/* Double-precision _work inverse. LWORK must be at least max(1, N), or -1 for the size query. */
int LAPACKE_zrv_dgetrinp_work(int layout, int n, double *a, int lda, double *work, int lwork);
/* Complex _work inverse. WORK holds float pairs. */
int LAPACKE_zrv_cgetrinp_work(int layout, int n, void *a, int lda, void *work, int lwork);
/* Double-complex _work inverse. WORK holds double pairs. */
int LAPACKE_zrv_zgetrinp_work(int layout, int n, void *a, int lda, void *work, int lwork);

/* Compact LAPACK: batches of small matrices in an interleaved layout. */

/* The factorisations of every matrix of a compact batch (format and layout as in the compact BLAS
 * of zrv_blas_extensions.h: ZRV_COMPACT_SSE 181, AVX 182, AVX512 183; layout 101/102; uplo
 * 121/122). INFO is one integer: 0, -i for an illegal argument i, or the smallest i at which some
 * matrix has a zero pivot (GETRFNP, GETRINP) or a non-positive leading minor (POTRF). TAUP is a
 * compact array of min(m, n) elements per matrix. WORK needs one element (LWORK = -1 asks). */
void zrv_sgetrfnp_compact(int layout, int m, int n, float *ap, int ldap, int *info, int format, int nm);
/* Unlike the Fortran routines, the compact ones take every scalar by value and report through INFO
   only. NM is the number of matrices packed in AP, and FORMAT picks the interleave that AP was
   packed with. Passing a different FORMAT than the one AP was packed with mixes elements of
   different matrices. */
void zrv_dgetrfnp_compact(int layout, int m, int n, double *ap, int ldap, int *info, int format, int nm);
/* AP is typed float * even for complex data, unlike the void * used elsewhere in this header. The
   compact FORMAT, not the pointer type, governs where real and imaginary parts lie. */
void zrv_cgetrfnp_compact(int layout, int m, int n, float *ap, int ldap, int *info, int format, int nm);
/* Double-complex compact no-pivot LU. As in the complex single form, AP is a plain double pointer. */
void zrv_zgetrfnp_compact(int layout, int m, int n, double *ap, int ldap, int *info, int format, int nm);
/* AP must hold the compact output of GETRFNP_COMPACT with the same FORMAT and NM. A single INFO
   covers the whole batch, so one singular matrix flags the call. */
void zrv_sgetrinp_compact(int layout, int n, float *ap, int ldap, float *work, int lwork, int *info, int format,
                          int nm);
/* Double-precision compact inverse. WORK needs one element, and LWORK = -1 makes the call a size
   query. */
void zrv_dgetrinp_compact(int layout, int n, double *ap, int ldap, double *work, int lwork, int *info, int format,
                          int nm);
/* The complex compact inverse keeps AP as float * but types WORK as void *. The two buffers
   therefore come from different allocations. */
void zrv_cgetrinp_compact(int layout, int n, float *ap, int ldap, void *work, int lwork, int *info, int format,
                          int nm);
/* Double-complex compact inverse, with AP as double * and WORK as void *. */
void zrv_zgetrinp_compact(int layout, int n, double *ap, int ldap, void *work, int lwork, int *info, int format,
                          int nm);
/* TAUP receives the reflector scalars of every matrix. With M = 4, N = 3 and NM = 8, that is
   min(4, 3) = 3 scalars for each of the 8 matrices, laid out in the same compact format as AP. */
void zrv_sgeqrf_compact(int layout, int m, int n, float *ap, int ldap, float *taup, float *work, int lwork,
                        int *info, int format, int nm);
/* Double-precision compact QR. The R factor and the reflector vectors overwrite AP as in a
   standard GEQRF, one matrix per compact slot. */
void zrv_dgeqrf_compact(int layout, int m, int n, double *ap, int ldap, double *taup, double *work, int lwork,
                        int *info, int format, int nm);
/* In the complex compact QR, TAUP is typed float * while its scalars are complex; WORK alone is
   void *. */
void zrv_cgeqrf_compact(int layout, int m, int n, float *ap, int ldap, float *taup, void *work, int lwork,
                        int *info, int format, int nm);
/* Double-complex compact QR, with AP and TAUP as double * and WORK as void *. */
void zrv_zgeqrf_compact(int layout, int m, int n, double *ap, int ldap, double *taup, void *work, int lwork,
                        int *info, int format, int nm);
/* UPLO is the integer 121 or 122, not a character, so no hidden length follows. Only the selected
   triangle of each matrix is read and overwritten with its Cholesky factor. */
void zrv_spotrf_compact(int layout, int uplo, int n, float *ap, int ldap, int *info, int format, int nm);
/* Double-precision compact Cholesky. INFO holds the smallest failing leading minor across all NM
   matrices. */
void zrv_dpotrf_compact(int layout, int uplo, int n, double *ap, int ldap, int *info, int format, int nm);
/* Complex compact Cholesky for Hermitian positive definite batches, on a float * AP. */
void zrv_cpotrf_compact(int layout, int uplo, int n, float *ap, int ldap, int *info, int format, int nm);
/* Double-complex compact Cholesky on a double * AP. */
void zrv_zpotrf_compact(int layout, int uplo, int n, double *ap, int ldap, int *info, int format, int nm);

/* Other LAPACK additions. */
/* The library exports each of these Fortran routines also in lower case, with and without a
 * trailing underscore. Complex data is passed as void pointers (to float or double pairs), as
 * CBLAS does, so that the declarations serve C and C++ alike. */

/* Tridiagonal systems without pivoting, factored from both ends (A = L1 U L2, for diagonally
 * dominant matrices). */
void SDTTRFB(const int *n, float *dl, float *d, const float *du, int *info);
/* DL and D are overwritten by the factors, while DU is const and keeps the original superdiagonal.
   The solve therefore reads DU from the caller's untouched array. With no pivoting, a zero pivot
   stops the factorisation. */
void DDTTRFB(const int *n, double *dl, double *d, const double *du, int *info);
/* Complex form: DL, D and DU point to float pairs of length N - 1, N and N - 1. */
void CDTTRFB(const int *n, void *dl, void *d, const void *du, int *info);
/* Double-complex two-sided tridiagonal factorisation. */
void ZDTTRFB(const int *n, void *dl, void *d, const void *du, int *info);
/* DL and D must be the outputs of SDTTRFB, and DU the same unchanged array. B is N x NRHS and is
   overwritten with the solution. The trailing size_t is the hidden length of TRANS, 1 for a single
   character. */
void SDTTRSB(const char *trans, const int *n, const int *nrhs, const float *dl, const float *d, const float *du,
            float *b, const int *ldb, int *info, size_t trans_length);
/* Double-precision solve with the two-sided factors. LDB must be at least max(1, N). */
void DDTTRSB(const char *trans, const int *n, const int *nrhs, const double *dl, const double *d, const double *du,
            double *b, const int *ldb, int *info, size_t trans_length);
/* Complex solve. TRANS may also ask for the conjugate transpose, and B holds float pairs. */
void CDTTRSB(const char *trans, const int *n, const int *nrhs, const void *dl, const void *d, const void *du,
            void *b, const int *ldb, int *info, size_t trans_length);
/* Double-complex solve with the two-sided factors. */
void ZDTTRSB(const char *trans, const int *n, const int *nrhs, const void *dl, const void *d, const void *du,
            void *b, const int *ldb, int *info, size_t trans_length);
/* Factor and solve in one call. Here DU is writable too, and there is no character argument, so no
   hidden length is appended. */
void SDTSVB(const int *n, const int *nrhs, float *dl, float *d, float *du, float *b, const int *ldb, int *info);
/* Double-precision combined factor and solve. DL, D and B are overwritten just as by the separate
   factor and solve routines. */
void DDTSVB(const int *n, const int *nrhs, double *dl, double *d, double *du, double *b, const int *ldb, int *info);
/* Complex combined factor and solve on float pairs. */
void CDTSVB(const int *n, const int *nrhs, void *dl, void *d, void *du, void *b, const int *ldb, int *info);
/* Double-complex combined factor and solve on double pairs. */
void ZDTSVB(const int *n, const int *nrhs, void *dl, void *d, void *du, void *b, const int *ldb, int *info);

/* Copies between a submatrix of a packed triangular matrix and a full-storage array. */
void ZRV_STPPACK(const char *uplo, const char *trans, const int *n, float *ap, const int *i, const int *j,
                 const int *rows, const int *cols, const float *a, const int *lda, int *info, size_t uplo_length,
                 size_t trans_length);
/* The reverse of PACK: it reads a ROWS x COLS block anchored at (I, J) of the packed triangle AP
   of order N, which holds N*(N+1)/2 elements (10 for N = 4), into the full array A. The two
   trailing lengths belong to UPLO and TRANS, in that order. */
void ZRV_STPUNPACK(const char *uplo, const char *trans, const int *n, const float *ap, const int *i, const int *j,
                 const int *rows, const int *cols, float *a, const int *lda, int *info, size_t uplo_length,
                 size_t trans_length);
/* Double-precision PACK: it writes a ROWS x COLS block of the full array A into the packed
   triangle AP at (I, J). Only AP is modified. */
void ZRV_DTPPACK(const char *uplo, const char *trans, const int *n, double *ap, const int *i, const int *j,
                 const int *rows, const int *cols, const double *a, const int *lda, int *info, size_t uplo_length,
                 size_t trans_length);
/* Double-precision UNPACK, with AP const and A written. */
void ZRV_DTPUNPACK(const char *uplo, const char *trans, const int *n, const double *ap, const int *i, const int *j,
                 const int *rows, const int *cols, double *a, const int *lda, int *info, size_t uplo_length,
                 size_t trans_length);
/* Complex PACK on float pairs. TRANS may also select a conjugated copy. */
void ZRV_CTPPACK(const char *uplo, const char *trans, const int *n, void *ap, const int *i, const int *j,
                 const int *rows, const int *cols, const void *a, const int *lda, int *info, size_t uplo_length,
                 size_t trans_length);
/* Complex UNPACK on float pairs. */
void ZRV_CTPUNPACK(const char *uplo, const char *trans, const int *n, const void *ap, const int *i, const int *j,
                 const int *rows, const int *cols, void *a, const int *lda, int *info, size_t uplo_length,
                 size_t trans_length);
/* Double-complex PACK. */
void ZRV_ZTPPACK(const char *uplo, const char *trans, const int *n, void *ap, const int *i, const int *j,
                 const int *rows, const int *cols, const void *a, const int *lda, int *info, size_t uplo_length,
                 size_t trans_length);
/* Double-complex UNPACK. */
void ZRV_ZTPUNPACK(const char *uplo, const char *trans, const int *n, const void *ap, const int *i, const int *j,
                 const int *rows, const int *cols, void *a, const int *lda, int *info, size_t uplo_length,
                 size_t trans_length);
/* The LAPACKE form takes UPLO and TRANS as plain chars, with no hidden lengths. MATRIX_LAYOUT
   describes A and its LDA; the packed AP has no leading dimension. */
int LAPACKE_zrv_stppack(int matrix_layout, char uplo, char trans, int n, float *ap, int i, int j,
                           int rows, int cols, const float *a, int lda);
/* The _work variant of STPPACK. Copying needs no workspace, so the arguments match the high-level
   form. */
int LAPACKE_zrv_stppack_work(int matrix_layout, char uplo, char trans, int n, float *ap, int i, int j,
                           int rows, int cols, const float *a, int lda);
/* LAPACKE single-precision UNPACK into A. */
int LAPACKE_zrv_stpunpack(int matrix_layout, char uplo, char trans, int n, const float *ap, int i, int j,
                           int rows, int cols, float *a, int lda);
/* The _work variant of STPUNPACK, with the same arguments. */
int LAPACKE_zrv_stpunpack_work(int matrix_layout, char uplo, char trans, int n, const float *ap, int i, int j,
                           int rows, int cols, float *a, int lda);
/* LAPACKE double-precision PACK. */
int LAPACKE_zrv_dtppack(int matrix_layout, char uplo, char trans, int n, double *ap, int i, int j,
                           int rows, int cols, const double *a, int lda);
/* The _work variant of DTPPACK. */
int LAPACKE_zrv_dtppack_work(int matrix_layout, char uplo, char trans, int n, double *ap, int i, int j,
                           int rows, int cols, const double *a, int lda);
/* LAPACKE double-precision UNPACK. */
int LAPACKE_zrv_dtpunpack(int matrix_layout, char uplo, char trans, int n, const double *ap, int i, int j,
                           int rows, int cols, double *a, int lda);
/* The _work variant of DTPUNPACK. */
int LAPACKE_zrv_dtpunpack_work(int matrix_layout, char uplo, char trans, int n, const double *ap, int i, int j,
                           int rows, int cols, double *a, int lda);
/* LAPACKE complex PACK. The void pointers hold float pairs. */
int LAPACKE_zrv_ctppack(int matrix_layout, char uplo, char trans, int n, void *ap, int i, int j,
                           int rows, int cols, const void *a, int lda);
/* The _work variant of CTPPACK. */
int LAPACKE_zrv_ctppack_work(int matrix_layout, char uplo, char trans, int n, void *ap, int i, int j,
                           int rows, int cols, const void *a, int lda);
/* LAPACKE complex UNPACK. */
int LAPACKE_zrv_ctpunpack(int matrix_layout, char uplo, char trans, int n, const void *ap, int i, int j,
                           int rows, int cols, void *a, int lda);
/* The _work variant of CTPUNPACK. */
int LAPACKE_zrv_ctpunpack_work(int matrix_layout, char uplo, char trans, int n, const void *ap, int i, int j,
                           int rows, int cols, void *a, int lda);
/* LAPACKE double-complex PACK. */
int LAPACKE_zrv_ztppack(int matrix_layout, char uplo, char trans, int n, void *ap, int i, int j,
                           int rows, int cols, const void *a, int lda);
/* The _work variant of ZTPPACK. */
int LAPACKE_zrv_ztppack_work(int matrix_layout, char uplo, char trans, int n, void *ap, int i, int j,
                           int rows, int cols, const void *a, int lda);
/* LAPACKE double-complex UNPACK. */
int LAPACKE_zrv_ztpunpack(int matrix_layout, char uplo, char trans, int n, const void *ap, int i, int j,
                           int rows, int cols, void *a, int lda);
/* The _work variant of ZTPUNPACK. */
int LAPACKE_zrv_ztpunpack_work(int matrix_layout, char uplo, char trans, int n, const void *ap, int i, int j,
                           int rows, int cols, void *a, int lda);

/* Reduction of a symmetric (Hermitian) matrix to tridiagonal form through band form. */
void SSYRDB(const char *jobz, const char *uplo, const int *n, const int *kd, float *a, const int *lda, float *d,
           float *e, float *tau, float *z, const int *ldz, float *work, const int *lwork, int *info, size_t jobz_length,
           size_t uplo_length);
/* KD sets the width of the intermediate band. D receives the N diagonal entries, E the N - 1
   off-diagonals, and TAU the reflector scalars. Z, of leading dimension LDZ, is used according to
   JOBZ. The two trailing lengths are those of JOBZ and UPLO, in that order. */
void DSYRDB(const char *jobz, const char *uplo, const int *n, const int *kd, double *a, const int *lda, double *d,
           double *e, double *tau, double *z, const int *ldz, double *work, const int *lwork, int *info, size_t jobz_length,
           size_t uplo_length);
/* For a Hermitian A, D and E are real floats while TAU, Z and WORK stay complex. The tridiagonal
   form is returned with real off-diagonals. */
void CHERDB(const char *jobz, const char *uplo, const int *n, const int *kd, void *a, const int *lda, float *d,
           float *e, void *tau, void *z, const int *ldz, void *work, const int *lwork, int *info, size_t jobz_length,
           size_t uplo_length);
/* Double-complex form of the band-route reduction, with real double D and E. */
void ZHERDB(const char *jobz, const char *uplo, const int *n, const int *kd, void *a, const int *lda, double *d,
           double *e, void *tau, void *z, const int *ldz, void *work, const int *lwork, int *info, size_t jobz_length,
           size_t uplo_length);

/* LAPACK 3.2's name of ?LARFGP: an elementary reflector with a non-negative beta. */
void SLARFP(const int *n, float *alpha, float *x, const int *incx, float *tau);
/* On entry ALPHA and X are the vector to annihilate below its first entry. On return ALPHA holds
   beta, X the reflector vector v and TAU its scalar. INCX is the stride between X elements. */
void DLARFP(const int *n, double *alpha, double *x, const int *incx, double *tau);
/* Complex form: ALPHA and TAU are complex here, while beta keeps its non-negative real value. */
void CLARFP(const int *n, void *alpha, void *x, const int *incx, void *tau);
/* Double-complex reflector with non-negative beta. */
void ZLARFP(const int *n, void *alpha, void *x, const int *incx, void *tau);

/* LAPACK 3.0's machine parameters (LOGICAL arguments as int, .TRUE. = 1). */
void SLAMC1(int *beta, int *t, int *rnd, int *ieee1);
/* Every argument is an output. It returns the base, the digit count, the rounding flag, machine
   epsilon, the minimum exponent and smallest number, and the maximum exponent and largest number. */
void SLAMC2(int *beta, int *t, int *rnd, float *eps, int *emin, float *rmin, int *emax, float *rmax);
/* EMIN is written by dividing START by BASE repeatedly until the value underflows. It is the only
   output. */
void SLAMC4(int *emin, const float *start, const int *base);
/* From the base BETA, P digits, EMIN and the IEEE flag, it writes EMAX and the largest
   representable RMAX. */
void SLAMC5(const int *beta, const int *p, const int *emin, const int *ieee, int *emax, float *rmax);
/* Double-precision counterpart of SLAMC1. All four arguments are outputs, with LOGICAL values as
   int. */
void DLAMC1(int *beta, int *t, int *rnd, int *ieee1);
/* Double-precision counterpart of SLAMC2. EPS, RMIN and RMAX are doubles; the exponent and digit
   outputs stay int. */
void DLAMC2(int *beta, int *t, int *rnd, double *eps, int *emin, double *rmin, int *emax, double *rmax);
/* Double-precision counterpart of SLAMC4. */
void DLAMC4(int *emin, const double *start, const int *base);
/* Double-precision counterpart of SLAMC5. */
void DLAMC5(const int *beta, const int *p, const int *emin, const int *ieee, int *emax, double *rmax);

/* LAPACKE's transposition between layouts, with conjugation. */
void LAPACKE_cge_transc(int matrix_layout, int m, int n, const void *in, int ldin, void *out, int ldout);
/* The double-complex counterpart of LAPACKE_cge_transc. IN and OUT hold double pairs, and LDIN and
   LDOUT count complex elements. */
void LAPACKE_zge_transc(int matrix_layout, int m, int n, const void *in, int ldin, void *out, int ldout);

/* The automatic-offload inquiry: the reference back-end has no offload devices; it returns 0 and
 * writes none of its arguments (the library appends the two hidden lengths itself). */
int ZRV_AO_INQUIRY(void *, void *, void *, void *, void *, void *);

/* Extra-precise iterative refinement. */
/* Expert drivers ?xxSVXX and refiners ?xxRFSX with their error bounds (ERR_BNDS_NORM / ERR_BNDS_COMP:
 * NRHS x N_ERR_BNDS, columns trusted flag, bound, reciprocal condition number; PARAMS: refinement
 * on/off, iteration limit, componentwise measure on/off), and their helper routines. The helpers'
 * TRANS / UPLO (and TRANS_TYPE) are the BLAS-standard integers 111 / 112 / 113 and 121 / 122;
 * PREC_TYPE is 211 (single), 212 (double), 213 (indigenous) or 214 (extra). Complex arrays are
 * passed as void pointers (pairs of float / double). The drivers and refiners are declared under
 * their upper-case names, which the library exports too: lapack.h declares the lower-case ones with
 * its own types, and a program may include both headers. The LAPACKE forms are declared by
 * lapacke.h. */
/* S: REAL */
void SGESVXX(const char *fact, const char *trans, const int *n, const int *nrhs, float *a, const int *lda,
    float *af, const int *ldaf, int *ipiv, char *equed, float *r, float *c, float *b, const int *ldb,
    float *x, const int *ldx, float *rcond, float *rpvgrw, float *berr, const int *n_err_bnds,
    float *err_bnds_norm, float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork,
    int *info, size_t, size_t, size_t);
/* EQUED is an input here, stating how R and C already scaled the system; the solution X is refined
   in place. Of the two trailing lengths, the first belongs to TRANS and the second to EQUED.
   ERR_BNDS_NORM is column-major: with NRHS = 2, the bound of the second right-hand side is element
   1 + 1*2 = 3. */
void SGERFSX(const char *trans, const char *equed, const int *n, const int *nrhs, const float *a,
    const int *lda, const float *af, const int *ldaf, const int *ipiv, const float *r, const float *c,
    const float *b, const int *ldb, float *x, const int *ldx, float *rcond, float *berr,
    const int *n_err_bnds, float *err_bnds_norm, float *err_bnds_comp, const int *nparams, float *params,
    void *work, void *iwork, int *info, size_t, size_t);
/* For the band driver, AB holds KL sub- and KU superdiagonals, and AFB needs KL more rows for the
   fill-in of the pivoted factors. The three trailing lengths are those of FACT, TRANS and EQUED.
   EQUED is read when FACT asks to reuse factors and written otherwise. */
void SGBSVXX(const char *fact, const char *trans, const int *n, const int *kl, const int *ku,
    const int *nrhs, float *ab, const int *ldab, float *afb, const int *ldafb, int *ipiv, char *equed,
    float *r, float *c, float *b, const int *ldb, float *x, const int *ldx, float *rcond, float *rpvgrw,
    float *berr, const int *n_err_bnds, float *err_bnds_norm, float *err_bnds_comp, const int *nparams,
    float *params, void *work, void *iwork, int *info, size_t, size_t, size_t);
/* Band refiner. AFB and IPIV must come from the band factorisation of the same AB, scaled per
   EQUED. */
void SGBRFSX(const char *trans, const char *equed, const int *n, const int *kl, const int *ku,
    const int *nrhs, const float *ab, const int *ldab, const float *afb, const int *ldafb, const int *ipiv,
    const float *r, const float *c, const float *b, const int *ldb, float *x, const int *ldx, float *rcond,
    float *berr, const int *n_err_bnds, float *err_bnds_norm, float *err_bnds_comp, const int *nparams,
    float *params, void *work, void *iwork, int *info, size_t, size_t);
/* The Cholesky driver has no IPIV and a single scale vector S applied to both sides, in place of R
   and C. */
void SPOSVXX(const char *fact, const char *uplo, const int *n, const int *nrhs, float *a, const int *lda,
    float *af, const int *ldaf, char *equed, float *s, float *b, const int *ldb, float *x, const int *ldx,
    float *rcond, float *rpvgrw, float *berr, const int *n_err_bnds, float *err_bnds_norm,
    float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
/* Positive definite refiner. AF must hold the Cholesky factor of the triangle UPLO selects. */
void SPORFSX(const char *uplo, const char *equed, const int *n, const int *nrhs, const float *a,
    const int *lda, const float *af, const int *ldaf, const float *s, const float *b, const int *ldb,
    float *x, const int *ldx, float *rcond, float *berr, const int *n_err_bnds, float *err_bnds_norm,
    float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork, int *info, size_t,
    size_t);
/* The symmetric indefinite driver carries IPIV for its pivoted factorisation and one scale vector
   S. */
void SSYSVXX(const char *fact, const char *uplo, const int *n, const int *nrhs, float *a, const int *lda,
    float *af, const int *ldaf, int *ipiv, char *equed, float *s, float *b, const int *ldb, float *x,
    const int *ldx, float *rcond, float *rpvgrw, float *berr, const int *n_err_bnds, float *err_bnds_norm,
    float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
/* Symmetric indefinite refiner. AF and IPIV must describe the same factorisation of A. */
void SSYRFSX(const char *uplo, const char *equed, const int *n, const int *nrhs, const float *a,
    const int *lda, const float *af, const int *ldaf, const int *ipiv, const float *s, const float *b,
    const int *ldb, float *x, const int *ldx, float *rcond, float *berr, const int *n_err_bnds,
    float *err_bnds_norm, float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork,
    int *info, size_t, size_t);
/* It computes y := alpha*|A|*|x| + beta*|y|, the magnitude bounds the refiners divide residuals
   by. TRANS is the integer 111/112/113, so no hidden length follows. */
void sla_geamv_(const int *trans, const int *m, const int *n, const float *alpha, const float *a,
    const int *lda, const float *x, const int *incx, const float *beta, float *y, const int *incy);
/* Banded |A|*|x| product, reading only the KL + KU + 1 stored diagonals of AB. */
void sla_gbamv_(const int *trans, const int *m, const int *n, const int *kl, const int *ku,
    const float *alpha, const float *ab, const int *ldab, const float *x, const int *incx, const float *beta,
    float *y, const int *incy);
/* Symmetric |A|*|x| product. UPLO is the integer 121/122 and picks which stored triangle stands
   for the whole matrix. */
void sla_syamv_(const int *uplo, const int *n, const float *alpha, const float *a, const int *lda,
    const float *x, const int *incx, const float *beta, float *y, const int *incy);
/* It returns a reciprocal condition estimate of A scaled by C. CMODE picks A*C (1), A (0) or
   A*inv(C) (-1). TRANS is a character here, so its length follows as the trailing size_t. */
float sla_gercond_(const char *trans, const int *n, const float *a, const int *lda, const float *af,
    const int *ldaf, const int *ipiv, const int *cmode, const float *c, int *info, float *work, int *iwork,
    size_t);
/* Band condition estimate. AFB and IPIV are the band LU factors, and WORK and IWORK are scratch
   space. */
float sla_gbrcond_(const char *trans, const int *n, const int *kl, const int *ku, const float *ab,
    const int *ldab, const float *afb, const int *ldafb, const int *ipiv, const int *cmode, const float *c,
    int *info, float *work, int *iwork, size_t);
/* Positive definite condition estimate. It takes no IPIV because the factor is Cholesky. */
float sla_porcond_(const char *uplo, const int *n, const float *a, const int *lda, const float *af,
    const int *ldaf, const int *cmode, const float *c, int *info, float *work, int *iwork, size_t);
/* Symmetric indefinite condition estimate, using AF and IPIV. */
float sla_syrcond_(const char *uplo, const int *n, const float *a, const int *lda, const float *af,
    const int *ldaf, const int *ipiv, const int *cmode, const float *c, int *info, float *work, int *iwork,
    size_t);
/* The refinement loop run by the RFSX routines. Y is updated in place, and RES, AYB, DY and Y_TAIL
   are per-column scratch vectors. ITHRESH caps the iterations and RTHRESH stops when the step
   ratio is no longer reduced. IGNORE_CWISE is an int logical. Every selector is an integer, so no
   lengths follow. */
void sla_gerfsx_extended_(const int *prec_type, const int *trans_type, const int *n, const int *nrhs,
    const float *a, const int *lda, const float *af, const int *ldaf, const int *ipiv, const int *colequ,
    const float *c, const float *b, const int *ldb, float *y, const int *ldy, float *berr_out,
    const int *n_norms, float *err_bnds_norm, float *err_bnds_comp, float *res, float *ayb, float *dy,
    float *y_tail, const float *rcond, const int *ithresh, const float *rthresh, const float *dz_ub,
    const int *ignore_cwise, int *info);
/* Band form of the extended refinement loop. It shares the same thresholds and scratch vectors. */
void sla_gbrfsx_extended_(const int *prec_type, const int *trans_type, const int *n, const int *kl,
    const int *ku, const int *nrhs, const float *ab, const int *ldab, const float *afb, const int *ldafb,
    const int *ipiv, const int *colequ, const float *c, const float *b, const int *ldb, float *y,
    const int *ldy, float *berr_out, const int *n_norms, float *err_bnds_norm, float *err_bnds_comp,
    float *res, float *ayb, float *dy, float *y_tail, const float *rcond, const int *ithresh,
    const float *rthresh, const float *dz_ub, const int *ignore_cwise, int *info);
/* The positive definite loop takes UPLO as a character, unlike the integer TRANS_TYPE of the
   general forms, and so ends with that character's length. */
void sla_porfsx_extended_(const int *prec_type, const char *uplo, const int *n, const int *nrhs,
    const float *a, const int *lda, const float *af, const int *ldaf, const int *colequ, const float *c,
    const float *b, const int *ldb, float *y, const int *ldy, float *berr_out, const int *n_norms,
    float *err_bnds_norm, float *err_bnds_comp, float *res, float *ayb, float *dy, float *y_tail,
    const float *rcond, const int *ithresh, const float *rthresh, const float *dz_ub, const int *ignore_cwise,
    int *info, size_t);
/* The symmetric indefinite loop also needs IPIV, and ends with the length of UPLO. */
void sla_syrfsx_extended_(const int *prec_type, const char *uplo, const int *n, const int *nrhs,
    const float *a, const int *lda, const float *af, const int *ldaf, const int *ipiv, const int *colequ,
    const float *c, const float *b, const int *ldb, float *y, const int *ldy, float *berr_out,
    const int *n_norms, float *err_bnds_norm, float *err_bnds_comp, float *res, float *ayb, float *dy,
    float *y_tail, const float *rcond, const int *ithresh, const float *rthresh, const float *dz_ub,
    const int *ignore_cwise, int *info, size_t);
/* It returns the reciprocal pivot growth over the first NCOLS columns. A value far below 1 marks
   an unstable LU, whose error bounds should not be trusted. */
float sla_gerpvgrw_(const int *n, const int *ncols, const float *a, const int *lda, const float *af,
    const int *ldaf);
/* Band reciprocal pivot growth, comparing AB with its factor AFB. */
float sla_gbrpvgrw_(const int *n, const int *kl, const int *ku, const int *ncols, const float *ab,
    const int *ldab, const float *afb, const int *ldafb);
/* Positive definite pivot growth. WORK is scratch, and the trailing length belongs to UPLO. */
float sla_porpvgrw_(const char *uplo, const int *ncols, const float *a, const int *lda, const float *af,
    const int *ldaf, float *work, size_t);
/* INFO is the factorisation's own INFO, passed in so that a factorisation stopped early is
   measured only over the part that was completed. */
float sla_syrpvgrw_(const char *uplo, const int *n, const int *info, const float *a, const int *lda,
    const float *af, const int *ldaf, const int *ipiv, float *work, size_t);
/* For each right-hand side it takes the largest ratio |RES(i)| / AYB(i) over rows where AYB is
   nonzero, after adding a tiny multiple of (NZ + 1) to the residual. Rows whose AYB is zero add
   nothing. */
void sla_lin_berr_(const int *n, const int *nz, const int *nrhs, const float *res, const float *ayb,
    float *berr);
/* It adds W into the doubled-single vector carried as the pair (X, Y), keeping the low-order part
   in Y. All three arrays hold N elements. */
void sla_wwaddw_(const int *n, float *x, float *y, const float *w);
/* It multiplies each row of X by the matching entry of D. With D = [2, 4] and a column [6, 8], the
   column becomes [12, 32]. */
void slascl2_(const int *m, const int *n, const float *d, float *x, const int *ldx);
/* It divides each row of X by D instead. The same D = [2, 4] turns [6, 8] into [3, 2], undoing
   SLASCL2. */
void slarscl2_(const int *m, const int *n, const float *d, float *x, const int *ldx);
/* D: DOUBLE PRECISION */
void DGESVXX(const char *fact, const char *trans, const int *n, const int *nrhs, double *a, const int *lda,
    double *af, const int *ldaf, int *ipiv, char *equed, double *r, double *c, double *b, const int *ldb,
    double *x, const int *ldx, double *rcond, double *rpvgrw, double *berr, const int *n_err_bnds,
    double *err_bnds_norm, double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork,
    int *info, size_t, size_t, size_t);
/* Double-precision refiner for the general LU. R, C and the error-bound arrays are doubles, and
   two hidden lengths follow. */
void DGERFSX(const char *trans, const char *equed, const int *n, const int *nrhs, const double *a,
    const int *lda, const double *af, const int *ldaf, const int *ipiv, const double *r, const double *c,
    const double *b, const int *ldb, double *x, const int *ldx, double *rcond, double *berr,
    const int *n_err_bnds, double *err_bnds_norm, double *err_bnds_comp, const int *nparams, double *params,
    void *work, void *iwork, int *info, size_t, size_t);
/* Double-precision band driver, with three hidden lengths for FACT, TRANS and EQUED. */
void DGBSVXX(const char *fact, const char *trans, const int *n, const int *kl, const int *ku,
    const int *nrhs, double *ab, const int *ldab, double *afb, const int *ldafb, int *ipiv, char *equed,
    double *r, double *c, double *b, const int *ldb, double *x, const int *ldx, double *rcond, double *rpvgrw,
    double *berr, const int *n_err_bnds, double *err_bnds_norm, double *err_bnds_comp, const int *nparams,
    double *params, void *work, void *iwork, int *info, size_t, size_t, size_t);
/* Double-precision band refiner. */
void DGBRFSX(const char *trans, const char *equed, const int *n, const int *kl, const int *ku,
    const int *nrhs, const double *ab, const int *ldab, const double *afb, const int *ldafb, const int *ipiv,
    const double *r, const double *c, const double *b, const int *ldb, double *x, const int *ldx,
    double *rcond, double *berr, const int *n_err_bnds, double *err_bnds_norm, double *err_bnds_comp,
    const int *nparams, double *params, void *work, void *iwork, int *info, size_t, size_t);
/* Double-precision positive definite driver, with a single scale vector S. */
void DPOSVXX(const char *fact, const char *uplo, const int *n, const int *nrhs, double *a, const int *lda,
    double *af, const int *ldaf, char *equed, double *s, double *b, const int *ldb, double *x, const int *ldx,
    double *rcond, double *rpvgrw, double *berr, const int *n_err_bnds, double *err_bnds_norm,
    double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
/* Double-precision positive definite refiner. */
void DPORFSX(const char *uplo, const char *equed, const int *n, const int *nrhs, const double *a,
    const int *lda, const double *af, const int *ldaf, const double *s, const double *b, const int *ldb,
    double *x, const int *ldx, double *rcond, double *berr, const int *n_err_bnds, double *err_bnds_norm,
    double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork, int *info, size_t,
    size_t);
/* Double-precision symmetric indefinite driver. */
void DSYSVXX(const char *fact, const char *uplo, const int *n, const int *nrhs, double *a, const int *lda,
    double *af, const int *ldaf, int *ipiv, char *equed, double *s, double *b, const int *ldb, double *x,
    const int *ldx, double *rcond, double *rpvgrw, double *berr, const int *n_err_bnds, double *err_bnds_norm,
    double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
/* Double-precision symmetric indefinite refiner. */
void DSYRFSX(const char *uplo, const char *equed, const int *n, const int *nrhs, const double *a,
    const int *lda, const double *af, const int *ldaf, const int *ipiv, const double *s, const double *b,
    const int *ldb, double *x, const int *ldx, double *rcond, double *berr, const int *n_err_bnds,
    double *err_bnds_norm, double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork,
    int *info, size_t, size_t);
/* Double-precision |A|*|x| bound for the general matrix. */
void dla_geamv_(const int *trans, const int *m, const int *n, const double *alpha, const double *a,
    const int *lda, const double *x, const int *incx, const double *beta, double *y, const int *incy);
/* Double-precision banded |A|*|x| bound. */
void dla_gbamv_(const int *trans, const int *m, const int *n, const int *kl, const int *ku,
    const double *alpha, const double *ab, const int *ldab, const double *x, const int *incx,
    const double *beta, double *y, const int *incy);
/* Double-precision symmetric |A|*|x| bound. */
void dla_syamv_(const int *uplo, const int *n, const double *alpha, const double *a, const int *lda,
    const double *x, const int *incx, const double *beta, double *y, const int *incy);
/* Double-precision condition estimate. It returns a double, with CMODE chosen as in the single
   form. */
double dla_gercond_(const char *trans, const int *n, const double *a, const int *lda, const double *af,
    const int *ldaf, const int *ipiv, const int *cmode, const double *c, int *info, double *work, int *iwork,
    size_t);
/* Double-precision band condition estimate. */
double dla_gbrcond_(const char *trans, const int *n, const int *kl, const int *ku, const double *ab,
    const int *ldab, const double *afb, const int *ldafb, const int *ipiv, const int *cmode, const double *c,
    int *info, double *work, int *iwork, size_t);
/* Double-precision positive definite condition estimate. */
double dla_porcond_(const char *uplo, const int *n, const double *a, const int *lda, const double *af,
    const int *ldaf, const int *cmode, const double *c, int *info, double *work, int *iwork, size_t);
/* Double-precision symmetric indefinite condition estimate. */
double dla_syrcond_(const char *uplo, const int *n, const double *a, const int *lda, const double *af,
    const int *ldaf, const int *ipiv, const int *cmode, const double *c, int *info, double *work, int *iwork,
    size_t);
/* Double-precision extended refinement loop for the general LU. */
void dla_gerfsx_extended_(const int *prec_type, const int *trans_type, const int *n, const int *nrhs,
    const double *a, const int *lda, const double *af, const int *ldaf, const int *ipiv, const int *colequ,
    const double *c, const double *b, const int *ldb, double *y, const int *ldy, double *berr_out,
    const int *n_norms, double *err_bnds_norm, double *err_bnds_comp, double *res, double *ayb, double *dy,
    double *y_tail, const double *rcond, const int *ithresh, const double *rthresh, const double *dz_ub,
    const int *ignore_cwise, int *info);
/* Double-precision band refinement loop. */
void dla_gbrfsx_extended_(const int *prec_type, const int *trans_type, const int *n, const int *kl,
    const int *ku, const int *nrhs, const double *ab, const int *ldab, const double *afb, const int *ldafb,
    const int *ipiv, const int *colequ, const double *c, const double *b, const int *ldb, double *y,
    const int *ldy, double *berr_out, const int *n_norms, double *err_bnds_norm, double *err_bnds_comp,
    double *res, double *ayb, double *dy, double *y_tail, const double *rcond, const int *ithresh,
    const double *rthresh, const double *dz_ub, const int *ignore_cwise, int *info);
/* Double-precision positive definite refinement loop, ending with UPLO's length. */
void dla_porfsx_extended_(const int *prec_type, const char *uplo, const int *n, const int *nrhs,
    const double *a, const int *lda, const double *af, const int *ldaf, const int *colequ, const double *c,
    const double *b, const int *ldb, double *y, const int *ldy, double *berr_out, const int *n_norms,
    double *err_bnds_norm, double *err_bnds_comp, double *res, double *ayb, double *dy, double *y_tail,
    const double *rcond, const int *ithresh, const double *rthresh, const double *dz_ub,
    const int *ignore_cwise, int *info, size_t);
/* Double-precision symmetric indefinite refinement loop. */
void dla_syrfsx_extended_(const int *prec_type, const char *uplo, const int *n, const int *nrhs,
    const double *a, const int *lda, const double *af, const int *ldaf, const int *ipiv, const int *colequ,
    const double *c, const double *b, const int *ldb, double *y, const int *ldy, double *berr_out,
    const int *n_norms, double *err_bnds_norm, double *err_bnds_comp, double *res, double *ayb, double *dy,
    double *y_tail, const double *rcond, const int *ithresh, const double *rthresh, const double *dz_ub,
    const int *ignore_cwise, int *info, size_t);
/* Double-precision reciprocal pivot growth, general LU. */
double dla_gerpvgrw_(const int *n, const int *ncols, const double *a, const int *lda, const double *af,
    const int *ldaf);
/* Double-precision band pivot growth. */
double dla_gbrpvgrw_(const int *n, const int *kl, const int *ku, const int *ncols, const double *ab,
    const int *ldab, const double *afb, const int *ldafb);
/* Double-precision positive definite pivot growth. */
double dla_porpvgrw_(const char *uplo, const int *ncols, const double *a, const int *lda, const double *af,
    const int *ldaf, double *work, size_t);
/* Double-precision symmetric pivot growth, taking the factorisation's INFO. */
double dla_syrpvgrw_(const char *uplo, const int *n, const int *info, const double *a, const int *lda,
    const double *af, const int *ldaf, const int *ipiv, double *work, size_t);
/* Double-precision componentwise backward error per right-hand side. */
void dla_lin_berr_(const int *n, const int *nz, const int *nrhs, const double *res, const double *ayb,
    double *berr);
/* Doubled-double accumulation of W into the pair (X, Y). */
void dla_wwaddw_(const int *n, double *x, double *y, const double *w);
/* Row scaling of X by D, in double precision. */
void dlascl2_(const int *m, const int *n, const double *d, double *x, const int *ldx);
/* Row division of X by D, in double precision. */
void dlarscl2_(const int *m, const int *n, const double *d, double *x, const int *ldx);
/* C: COMPLEX (void * arrays) */
void CGESVXX(const char *fact, const char *trans, const int *n, const int *nrhs, void *a, const int *lda,
    void *af, const int *ldaf, int *ipiv, char *equed, float *r, float *c, void *b, const int *ldb, void *x,
    const int *ldx, float *rcond, float *rpvgrw, float *berr, const int *n_err_bnds, float *err_bnds_norm,
    float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
/* The complex refiner keeps the scale vectors R and C, the condition estimate and all error bounds
   real (float). Only A, AF, B and X are complex. */
void CGERFSX(const char *trans, const char *equed, const int *n, const int *nrhs, const void *a,
    const int *lda, const void *af, const int *ldaf, const int *ipiv, const float *r, const float *c,
    const void *b, const int *ldb, void *x, const int *ldx, float *rcond, float *berr, const int *n_err_bnds,
    float *err_bnds_norm, float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork,
    int *info, size_t, size_t);
/* Complex band driver, with three trailing lengths. */
void CGBSVXX(const char *fact, const char *trans, const int *n, const int *kl, const int *ku,
    const int *nrhs, void *ab, const int *ldab, void *afb, const int *ldafb, int *ipiv, char *equed, float *r,
    float *c, void *b, const int *ldb, void *x, const int *ldx, float *rcond, float *rpvgrw, float *berr,
    const int *n_err_bnds, float *err_bnds_norm, float *err_bnds_comp, const int *nparams, float *params,
    void *work, void *iwork, int *info, size_t, size_t, size_t);
/* Complex band refiner. */
void CGBRFSX(const char *trans, const char *equed, const int *n, const int *kl, const int *ku,
    const int *nrhs, const void *ab, const int *ldab, const void *afb, const int *ldafb, const int *ipiv,
    const float *r, const float *c, const void *b, const int *ldb, void *x, const int *ldx, float *rcond,
    float *berr, const int *n_err_bnds, float *err_bnds_norm, float *err_bnds_comp, const int *nparams,
    float *params, void *work, void *iwork, int *info, size_t, size_t);
/* Complex Hermitian positive definite driver, with a real scale vector S. */
void CPOSVXX(const char *fact, const char *uplo, const int *n, const int *nrhs, void *a, const int *lda,
    void *af, const int *ldaf, char *equed, float *s, void *b, const int *ldb, void *x, const int *ldx,
    float *rcond, float *rpvgrw, float *berr, const int *n_err_bnds, float *err_bnds_norm,
    float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
/* Complex positive definite refiner. */
void CPORFSX(const char *uplo, const char *equed, const int *n, const int *nrhs, const void *a,
    const int *lda, const void *af, const int *ldaf, const float *s, const void *b, const int *ldb, void *x,
    const int *ldx, float *rcond, float *berr, const int *n_err_bnds, float *err_bnds_norm,
    float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork, int *info, size_t,
    size_t);
/* Driver for complex symmetric matrices, which need A = A^T rather than Hermitian A. For Hermitian
   matrices, use the HE form declared below. */
void CSYSVXX(const char *fact, const char *uplo, const int *n, const int *nrhs, void *a, const int *lda,
    void *af, const int *ldaf, int *ipiv, char *equed, float *s, void *b, const int *ldb, void *x,
    const int *ldx, float *rcond, float *rpvgrw, float *berr, const int *n_err_bnds, float *err_bnds_norm,
    float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
/* Complex symmetric refiner. */
void CSYRFSX(const char *uplo, const char *equed, const int *n, const int *nrhs, const void *a,
    const int *lda, const void *af, const int *ldaf, const int *ipiv, const float *s, const void *b,
    const int *ldb, void *x, const int *ldx, float *rcond, float *berr, const int *n_err_bnds,
    float *err_bnds_norm, float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork,
    int *info, size_t, size_t);
/* Hermitian indefinite driver. It has the same argument list as CSYSVXX but treats A as Hermitian. */
void CHESVXX(const char *fact, const char *uplo, const int *n, const int *nrhs, void *a, const int *lda,
    void *af, const int *ldaf, int *ipiv, char *equed, float *s, void *b, const int *ldb, void *x,
    const int *ldx, float *rcond, float *rpvgrw, float *berr, const int *n_err_bnds, float *err_bnds_norm,
    float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
/* Hermitian indefinite refiner. */
void CHERFSX(const char *uplo, const char *equed, const int *n, const int *nrhs, const void *a,
    const int *lda, const void *af, const int *ldaf, const int *ipiv, const float *s, const void *b,
    const int *ldb, void *x, const int *ldx, float *rcond, float *berr, const int *n_err_bnds,
    float *err_bnds_norm, float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork,
    int *info, size_t, size_t);
/* A and X are complex, but ALPHA, BETA and Y are real, because only magnitudes enter the bound. */
void cla_geamv_(const int *trans, const int *m, const int *n, const float *alpha, const void *a,
    const int *lda, const void *x, const int *incx, const float *beta, float *y, const int *incy);
/* Complex banded magnitude product, with a real result Y. */
void cla_gbamv_(const int *trans, const int *m, const int *n, const int *kl, const int *ku,
    const float *alpha, const void *ab, const int *ldab, const void *x, const int *incx, const float *beta,
    float *y, const int *incy);
/* Complex symmetric magnitude product. */
void cla_syamv_(const int *uplo, const int *n, const float *alpha, const void *a, const int *lda,
    const void *x, const int *incx, const float *beta, float *y, const int *incy);
/* Hermitian magnitude product. It reads the triangle chosen by the integer UPLO and takes the
   other triangle as the conjugate. */
void cla_heamv_(const int *uplo, const int *n, const float *alpha, const void *a, const int *lda,
    const void *x, const int *incx, const float *beta, float *y, const int *incy);
/* The _c variant scales by the real vector C, and CAPPLY, an int logical, decides whether C is
   applied. WORK is complex and RWORK real. */
float cla_gercond_c_(const char *trans, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const float *c, const int *capply, int *info, void *work, float *rwork,
    size_t);
/* The _x variant scales by the complex solution X instead of C and has no CAPPLY. */
float cla_gercond_x_(const char *trans, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const void *x, int *info, void *work, float *rwork, size_t);
/* Complex symmetric condition estimate with C scaling. */
float cla_syrcond_c_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const float *c, const int *capply, int *info, void *work, float *rwork,
    size_t);
/* Complex symmetric condition estimate with X scaling. */
float cla_syrcond_x_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const void *x, int *info, void *work, float *rwork, size_t);
/* Hermitian condition estimate with C scaling. */
float cla_hercond_c_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const float *c, const int *capply, int *info, void *work, float *rwork,
    size_t);
/* Hermitian condition estimate with X scaling. */
float cla_hercond_x_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const void *x, int *info, void *work, float *rwork, size_t);
/* Complex band condition estimate with C scaling. */
float cla_gbrcond_c_(const char *trans, const int *n, const int *kl, const int *ku, const void *ab,
    const int *ldab, const void *afb, const int *ldafb, const int *ipiv, const float *c, const int *capply,
    int *info, void *work, float *rwork, size_t);
/* Complex band condition estimate with X scaling. */
float cla_gbrcond_x_(const char *trans, const int *n, const int *kl, const int *ku, const void *ab,
    const int *ldab, const void *afb, const int *ldafb, const int *ipiv, const void *x, int *info, void *work,
    float *rwork, size_t);
/* Complex positive definite condition estimate with C scaling. It takes no IPIV. */
float cla_porcond_c_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const float *c, const int *capply, int *info, void *work, float *rwork, size_t);
/* Complex positive definite condition estimate with X scaling. */
float cla_porcond_x_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const void *x, int *info, void *work, float *rwork, size_t);
/* The complex refinement loop keeps RES, DY and Y_TAIL complex, while AYB and the error bounds
   stay real. */
void cla_gerfsx_extended_(const int *prec_type, const int *trans_type, const int *n, const int *nrhs,
    const void *a, const int *lda, const void *af, const int *ldaf, const int *ipiv, const int *colequ,
    const float *c, const void *b, const int *ldb, void *y, const int *ldy, float *berr_out,
    const int *n_norms, float *err_bnds_norm, float *err_bnds_comp, void *res, float *ayb, void *dy,
    void *y_tail, const float *rcond, const int *ithresh, const float *rthresh, const float *dz_ub,
    const int *ignore_cwise, int *info);
/* Complex band refinement loop. */
void cla_gbrfsx_extended_(const int *prec_type, const int *trans_type, const int *n, const int *kl,
    const int *ku, const int *nrhs, const void *ab, const int *ldab, const void *afb, const int *ldafb,
    const int *ipiv, const int *colequ, const float *c, const void *b, const int *ldb, void *y,
    const int *ldy, float *berr_out, const int *n_norms, float *err_bnds_norm, float *err_bnds_comp,
    void *res, float *ayb, void *dy, void *y_tail, const float *rcond, const int *ithresh,
    const float *rthresh, const float *dz_ub, const int *ignore_cwise, int *info);
/* Complex positive definite refinement loop, ending with UPLO's length. */
void cla_porfsx_extended_(const int *prec_type, const char *uplo, const int *n, const int *nrhs,
    const void *a, const int *lda, const void *af, const int *ldaf, const int *colequ, const float *c,
    const void *b, const int *ldb, void *y, const int *ldy, float *berr_out, const int *n_norms,
    float *err_bnds_norm, float *err_bnds_comp, void *res, float *ayb, void *dy, void *y_tail,
    const float *rcond, const int *ithresh, const float *rthresh, const float *dz_ub, const int *ignore_cwise,
    int *info, size_t);
/* Complex symmetric refinement loop. */
void cla_syrfsx_extended_(const int *prec_type, const char *uplo, const int *n, const int *nrhs,
    const void *a, const int *lda, const void *af, const int *ldaf, const int *ipiv, const int *colequ,
    const float *c, const void *b, const int *ldb, void *y, const int *ldy, float *berr_out,
    const int *n_norms, float *err_bnds_norm, float *err_bnds_comp, void *res, float *ayb, void *dy,
    void *y_tail, const float *rcond, const int *ithresh, const float *rthresh, const float *dz_ub,
    const int *ignore_cwise, int *info, size_t);
/* Hermitian refinement loop. */
void cla_herfsx_extended_(const int *prec_type, const char *uplo, const int *n, const int *nrhs,
    const void *a, const int *lda, const void *af, const int *ldaf, const int *ipiv, const int *colequ,
    const float *c, const void *b, const int *ldb, void *y, const int *ldy, float *berr_out,
    const int *n_norms, float *err_bnds_norm, float *err_bnds_comp, void *res, float *ayb, void *dy,
    void *y_tail, const float *rcond, const int *ithresh, const float *rthresh, const float *dz_ub,
    const int *ignore_cwise, int *info, size_t);
/* Complex reciprocal pivot growth. The return value is real. */
float cla_gerpvgrw_(const int *n, const int *ncols, const void *a, const int *lda, const void *af,
    const int *ldaf);
/* Complex band pivot growth. */
float cla_gbrpvgrw_(const int *n, const int *kl, const int *ku, const int *ncols, const void *ab,
    const int *ldab, const void *afb, const int *ldafb);
/* Complex positive definite pivot growth. WORK is real. */
float cla_porpvgrw_(const char *uplo, const int *ncols, const void *a, const int *lda, const void *af,
    const int *ldaf, float *work, size_t);
/* Complex symmetric pivot growth, with the factorisation's INFO passed in. */
float cla_syrpvgrw_(const char *uplo, const int *n, const int *info, const void *a, const int *lda,
    const void *af, const int *ldaf, const int *ipiv, float *work, size_t);
/* Hermitian pivot growth, with the factorisation's INFO passed in. */
float cla_herpvgrw_(const char *uplo, const int *n, const int *info, const void *a, const int *lda,
    const void *af, const int *ldaf, const int *ipiv, float *work, size_t);
/* RES is complex and AYB real. The backward error per right-hand side is real. */
void cla_lin_berr_(const int *n, const int *nz, const int *nrhs, const void *res, const float *ayb,
    float *berr);
/* All three vectors are complex. The pair (X, Y) carries a doubled-single complex value. */
void cla_wwaddw_(const int *n, void *x, void *y, const void *w);
/* D is real while X is complex, so each complex entry of a row is multiplied by the same real
   factor. */
void clascl2_(const int *m, const int *n, const float *d, void *x, const int *ldx);
/* Each complex row of X is divided by the real entry of D. */
void clarscl2_(const int *m, const int *n, const float *d, void *x, const int *ldx);
/* Z: COMPLEX*16 (void * arrays) */
void ZGESVXX(const char *fact, const char *trans, const int *n, const int *nrhs, void *a, const int *lda,
    void *af, const int *ldaf, int *ipiv, char *equed, double *r, double *c, void *b, const int *ldb, void *x,
    const int *ldx, double *rcond, double *rpvgrw, double *berr, const int *n_err_bnds, double *err_bnds_norm,
    double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
/* Double-complex general refiner, with real double scales and bounds. */
void ZGERFSX(const char *trans, const char *equed, const int *n, const int *nrhs, const void *a,
    const int *lda, const void *af, const int *ldaf, const int *ipiv, const double *r, const double *c,
    const void *b, const int *ldb, void *x, const int *ldx, double *rcond, double *berr,
    const int *n_err_bnds, double *err_bnds_norm, double *err_bnds_comp, const int *nparams, double *params,
    void *work, void *iwork, int *info, size_t, size_t);
/* Double-complex band driver. */
void ZGBSVXX(const char *fact, const char *trans, const int *n, const int *kl, const int *ku,
    const int *nrhs, void *ab, const int *ldab, void *afb, const int *ldafb, int *ipiv, char *equed,
    double *r, double *c, void *b, const int *ldb, void *x, const int *ldx, double *rcond, double *rpvgrw,
    double *berr, const int *n_err_bnds, double *err_bnds_norm, double *err_bnds_comp, const int *nparams,
    double *params, void *work, void *iwork, int *info, size_t, size_t, size_t);
/* Double-complex band refiner. */
void ZGBRFSX(const char *trans, const char *equed, const int *n, const int *kl, const int *ku,
    const int *nrhs, const void *ab, const int *ldab, const void *afb, const int *ldafb, const int *ipiv,
    const double *r, const double *c, const void *b, const int *ldb, void *x, const int *ldx, double *rcond,
    double *berr, const int *n_err_bnds, double *err_bnds_norm, double *err_bnds_comp, const int *nparams,
    double *params, void *work, void *iwork, int *info, size_t, size_t);
/* Double-complex Hermitian positive definite driver. */
void ZPOSVXX(const char *fact, const char *uplo, const int *n, const int *nrhs, void *a, const int *lda,
    void *af, const int *ldaf, char *equed, double *s, void *b, const int *ldb, void *x, const int *ldx,
    double *rcond, double *rpvgrw, double *berr, const int *n_err_bnds, double *err_bnds_norm,
    double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
/* Double-complex positive definite refiner. */
void ZPORFSX(const char *uplo, const char *equed, const int *n, const int *nrhs, const void *a,
    const int *lda, const void *af, const int *ldaf, const double *s, const void *b, const int *ldb, void *x,
    const int *ldx, double *rcond, double *berr, const int *n_err_bnds, double *err_bnds_norm,
    double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork, int *info, size_t,
    size_t);
/* Double-complex symmetric (not Hermitian) driver. */
void ZSYSVXX(const char *fact, const char *uplo, const int *n, const int *nrhs, void *a, const int *lda,
    void *af, const int *ldaf, int *ipiv, char *equed, double *s, void *b, const int *ldb, void *x,
    const int *ldx, double *rcond, double *rpvgrw, double *berr, const int *n_err_bnds, double *err_bnds_norm,
    double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
/* Double-complex symmetric refiner. */
void ZSYRFSX(const char *uplo, const char *equed, const int *n, const int *nrhs, const void *a,
    const int *lda, const void *af, const int *ldaf, const int *ipiv, const double *s, const void *b,
    const int *ldb, void *x, const int *ldx, double *rcond, double *berr, const int *n_err_bnds,
    double *err_bnds_norm, double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork,
    int *info, size_t, size_t);
/* Double-complex Hermitian indefinite driver. */
void ZHESVXX(const char *fact, const char *uplo, const int *n, const int *nrhs, void *a, const int *lda,
    void *af, const int *ldaf, int *ipiv, char *equed, double *s, void *b, const int *ldb, void *x,
    const int *ldx, double *rcond, double *rpvgrw, double *berr, const int *n_err_bnds, double *err_bnds_norm,
    double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
/* Double-complex Hermitian indefinite refiner. */
void ZHERFSX(const char *uplo, const char *equed, const int *n, const int *nrhs, const void *a,
    const int *lda, const void *af, const int *ldaf, const int *ipiv, const double *s, const void *b,
    const int *ldb, void *x, const int *ldx, double *rcond, double *berr, const int *n_err_bnds,
    double *err_bnds_norm, double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork,
    int *info, size_t, size_t);
/* Double-complex magnitude product. ALPHA, BETA and Y are real doubles. */
void zla_geamv_(const int *trans, const int *m, const int *n, const double *alpha, const void *a,
    const int *lda, const void *x, const int *incx, const double *beta, double *y, const int *incy);
/* Double-complex banded magnitude product. */
void zla_gbamv_(const int *trans, const int *m, const int *n, const int *kl, const int *ku,
    const double *alpha, const void *ab, const int *ldab, const void *x, const int *incx, const double *beta,
    double *y, const int *incy);
/* Double-complex symmetric magnitude product. */
void zla_syamv_(const int *uplo, const int *n, const double *alpha, const void *a, const int *lda,
    const void *x, const int *incx, const double *beta, double *y, const int *incy);
/* Double-complex Hermitian magnitude product. */
void zla_heamv_(const int *uplo, const int *n, const double *alpha, const void *a, const int *lda,
    const void *x, const int *incx, const double *beta, double *y, const int *incy);
/* Double-complex condition estimate with C scaling controlled by CAPPLY. */
double zla_gercond_c_(const char *trans, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const double *c, const int *capply, int *info, void *work,
    double *rwork, size_t);
/* Double-complex condition estimate with X scaling. */
double zla_gercond_x_(const char *trans, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const void *x, int *info, void *work, double *rwork, size_t);
/* Double-complex symmetric condition estimate with C scaling. */
double zla_syrcond_c_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const double *c, const int *capply, int *info, void *work,
    double *rwork, size_t);
/* Double-complex symmetric condition estimate with X scaling. */
double zla_syrcond_x_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const void *x, int *info, void *work, double *rwork, size_t);
/* Double-complex Hermitian condition estimate with C scaling. */
double zla_hercond_c_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const double *c, const int *capply, int *info, void *work,
    double *rwork, size_t);
/* Double-complex Hermitian condition estimate with X scaling. */
double zla_hercond_x_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const void *x, int *info, void *work, double *rwork, size_t);
/* Double-complex band condition estimate with C scaling. */
double zla_gbrcond_c_(const char *trans, const int *n, const int *kl, const int *ku, const void *ab,
    const int *ldab, const void *afb, const int *ldafb, const int *ipiv, const double *c, const int *capply,
    int *info, void *work, double *rwork, size_t);
/* Double-complex band condition estimate with X scaling. */
double zla_gbrcond_x_(const char *trans, const int *n, const int *kl, const int *ku, const void *ab,
    const int *ldab, const void *afb, const int *ldafb, const int *ipiv, const void *x, int *info, void *work,
    double *rwork, size_t);
/* Double-complex positive definite condition estimate with C scaling. */
double zla_porcond_c_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const double *c, const int *capply, int *info, void *work, double *rwork, size_t);
/* Double-complex positive definite condition estimate with X scaling. */
double zla_porcond_x_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const void *x, int *info, void *work, double *rwork, size_t);
/* Double-complex general refinement loop. */
void zla_gerfsx_extended_(const int *prec_type, const int *trans_type, const int *n, const int *nrhs,
    const void *a, const int *lda, const void *af, const int *ldaf, const int *ipiv, const int *colequ,
    const double *c, const void *b, const int *ldb, void *y, const int *ldy, double *berr_out,
    const int *n_norms, double *err_bnds_norm, double *err_bnds_comp, void *res, double *ayb, void *dy,
    void *y_tail, const double *rcond, const int *ithresh, const double *rthresh, const double *dz_ub,
    const int *ignore_cwise, int *info);
/* Double-complex band refinement loop. */
void zla_gbrfsx_extended_(const int *prec_type, const int *trans_type, const int *n, const int *kl,
    const int *ku, const int *nrhs, const void *ab, const int *ldab, const void *afb, const int *ldafb,
    const int *ipiv, const int *colequ, const double *c, const void *b, const int *ldb, void *y,
    const int *ldy, double *berr_out, const int *n_norms, double *err_bnds_norm, double *err_bnds_comp,
    void *res, double *ayb, void *dy, void *y_tail, const double *rcond, const int *ithresh,
    const double *rthresh, const double *dz_ub, const int *ignore_cwise, int *info);
/* Double-complex positive definite refinement loop. */
void zla_porfsx_extended_(const int *prec_type, const char *uplo, const int *n, const int *nrhs,
    const void *a, const int *lda, const void *af, const int *ldaf, const int *colequ, const double *c,
    const void *b, const int *ldb, void *y, const int *ldy, double *berr_out, const int *n_norms,
    double *err_bnds_norm, double *err_bnds_comp, void *res, double *ayb, void *dy, void *y_tail,
    const double *rcond, const int *ithresh, const double *rthresh, const double *dz_ub,
    const int *ignore_cwise, int *info, size_t);
/* Double-complex symmetric refinement loop. */
void zla_syrfsx_extended_(const int *prec_type, const char *uplo, const int *n, const int *nrhs,
    const void *a, const int *lda, const void *af, const int *ldaf, const int *ipiv, const int *colequ,
    const double *c, const void *b, const int *ldb, void *y, const int *ldy, double *berr_out,
    const int *n_norms, double *err_bnds_norm, double *err_bnds_comp, void *res, double *ayb, void *dy,
    void *y_tail, const double *rcond, const int *ithresh, const double *rthresh, const double *dz_ub,
    const int *ignore_cwise, int *info, size_t);
/* Double-complex Hermitian refinement loop. */
void zla_herfsx_extended_(const int *prec_type, const char *uplo, const int *n, const int *nrhs,
    const void *a, const int *lda, const void *af, const int *ldaf, const int *ipiv, const int *colequ,
    const double *c, const void *b, const int *ldb, void *y, const int *ldy, double *berr_out,
    const int *n_norms, double *err_bnds_norm, double *err_bnds_comp, void *res, double *ayb, void *dy,
    void *y_tail, const double *rcond, const int *ithresh, const double *rthresh, const double *dz_ub,
    const int *ignore_cwise, int *info, size_t);
/* Double-complex reciprocal pivot growth, general LU. */
double zla_gerpvgrw_(const int *n, const int *ncols, const void *a, const int *lda, const void *af,
    const int *ldaf);
/* Double-complex band pivot growth. */
double zla_gbrpvgrw_(const int *n, const int *kl, const int *ku, const int *ncols, const void *ab,
    const int *ldab, const void *afb, const int *ldafb);
/* Double-complex positive definite pivot growth. */
double zla_porpvgrw_(const char *uplo, const int *ncols, const void *a, const int *lda, const void *af,
    const int *ldaf, double *work, size_t);
/* Double-complex symmetric pivot growth. */
double zla_syrpvgrw_(const char *uplo, const int *n, const int *info, const void *a, const int *lda,
    const void *af, const int *ldaf, const int *ipiv, double *work, size_t);
/* Double-complex Hermitian pivot growth. */
double zla_herpvgrw_(const char *uplo, const int *n, const int *info, const void *a, const int *lda,
    const void *af, const int *ldaf, const int *ipiv, double *work, size_t);
/* Double-complex componentwise backward error, with complex RES and real AYB. */
void zla_lin_berr_(const int *n, const int *nz, const int *nrhs, const void *res, const double *ayb,
    double *berr);
/* Doubled-double complex accumulation of W into (X, Y). */
void zla_wwaddw_(const int *n, void *x, void *y, const void *w);
/* Row scaling of a double-complex X by the real D. */
void zlascl2_(const int *m, const int *n, const double *d, void *x, const int *ldx);
/* Row division of a double-complex X by the real D. */
void zlarscl2_(const int *m, const int *n, const double *d, void *x, const int *ldx);


#ifdef __cplusplus
}
#endif

#endif /* ZRV_LAPACK_EXTENSIONS_H */
