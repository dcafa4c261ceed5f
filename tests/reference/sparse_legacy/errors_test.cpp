// Illegal arguments: bad transa/uplo/diag characters, bad matdescra characters and types,
// sizes, leading dimensions, index arrays out of range and bad JOB/REQUEST values. Each is
// reported to the program's own xerbla_ with the routine's name and the argument's position,
// INFO (where the routine has one) is -position, and no output is touched.
#include <cstdio>
#include <cstring>
#include <functional>

#include "legacy_support.h"

extern "C" {
// Name of the last routine that reported through xerbla_, kept NUL-terminated; the test reads it
// with EXPECT_STREQ and clears its first byte after each case.
char legacy_xerbla_name[40];
// Argument position of the last report; 0 means no report since the last reset, and each case's
// valid call relies on that.
int legacy_xerbla_position = 0;
void xerbla_(const char *name, const int *info, size_t length) {
    // The name comes with a separate length and may lack a terminator, so %.*s copies at most
    // length characters, capped at 39 so the 40-byte buffer always ends in NUL; "ZRV_DCSRMV" with
    // length 10 is stored as it is.
    std::snprintf(legacy_xerbla_name, sizeof legacy_xerbla_name, "%.*s", static_cast<int>(length < 39 ? length : 39),
                  name);
    legacy_xerbla_position = *info;
}
}

namespace legacy_test {
namespace {

// A valid 3 x 3 problem (one-based CSR with pntrb/pntre, and the same as COO and DIA), whose
// cases spoil one argument each.
struct Args {
    // Valid characters for every routine under test; a case changes at most one of them.
    char trans = 'N', uplo = 'L', diag = 'N';
    // Descriptor of a lower, non-unit triangular matrix with one-based indices ('F' in the fourth
    // slot; the ldc case switches it to 'C'), followed by padding spaces.
    char md[7] = "TLNF  ";
    // The sizes fit the arrays below: B is k x n = 3 x 2 in x with ldb 3, C is m x n in y with ldc
    // 3, the DIA arrays hold one diagonal with lval 3, and c and jc take nzmax = 9 entries.
    int m = 3, k = 3, n = 2, lb = 1, ldb = 3, ldc = 3, nnz = 3, lval = 3, ndiag = 1, request = 0, sort = 0, nzmax = 9;
    // Preset to 99 so that a routine which writes INFO can be told apart from one that leaves it.
    int info = 99;
    double alpha = 1, beta = 0;
    // The matrix is diag(1, 2, 3). Each row i holds one value, at column i. It is stored with
    // pntrb/pntre, with ia as one-pointer rows (also the skyline pointers), with rowind/indx as
    // COO, and at distance 0 in dist.
    double val[3] = {1, 2, 3};
    int indx[3] = {1, 2, 3}, pntrb[3] = {1, 2, 3}, pntre[3] = {2, 3, 4}, ia[4] = {1, 2, 3, 4}, dist[1] = {0};
    int rowind[3] = {1, 2, 3}, jb[3] = {1, 2, 3};
    // y, and c, jc and ic below, start filled with 5, so comparing them with a fresh Args shows
    // whether a rejected call wrote anything.
    double x[6] = {1, 1, 1, 1, 1, 1}, y[6] = {5, 5, 5, 5, 5, 5};
    // A valid request for csrcoo; the base case spoils job[1].
    int job[6] = {0, 1, 1, 0, 9, 3};
    double c[9] = {5, 5, 5, 5, 5, 5, 5, 5, 5};
    int jc[9] = {5, 5, 5, 5, 5, 5, 5, 5, 5}, ic[4] = {5, 5, 5, 5};
};

// One illegal argument. what labels the trace, name and position are what xerbla_ must receive,
// spoil changes a valid Args, call runs the routine, and has_info says whether the routine returns
// INFO.
struct Case {
    const char *what, *name;
    int position;
    std::function<void(Args &)> spoil;
    std::function<void(Args &)> call;
    bool has_info;
};

// Each wrapper passes the fields of one Args in the routine's argument order, so a case's position
// counts within that list.
void csrmv(Args &g) {
    zrv_dcsrmv(&g.trans, &g.m, &g.k, &g.alpha, g.md, g.val, g.indx, g.pntrb, g.pntre, g.x, &g.beta, g.y);
}
void csrsv(Args &g) { zrv_dcsrsv(&g.trans, &g.m, &g.alpha, g.md, g.val, g.indx, g.pntrb, g.pntre, g.x, g.y); }
void csrmm(Args &g) {
    zrv_dcsrmm(&g.trans, &g.m, &g.n, &g.k, &g.alpha, g.md, g.val, g.indx, g.pntrb, g.pntre, g.x, &g.ldb, &g.beta, g.y,
               &g.ldc);
}
void bsrmm(Args &g) {
    zrv_dbsrmm(&g.trans, &g.m, &g.n, &g.k, &g.lb, &g.alpha, g.md, g.val, g.indx, g.pntrb, g.pntre, g.x, &g.ldb, &g.beta,
               g.y, &g.ldc);
}
void coomv(Args &g) {
    zrv_dcoomv(&g.trans, &g.m, &g.k, &g.alpha, g.md, g.val, g.rowind, g.indx, &g.nnz, g.x, &g.beta, g.y);
}
void diamv(Args &g) {
    zrv_ddiamv(&g.trans, &g.m, &g.k, &g.alpha, g.md, g.val, &g.lval, g.dist, &g.ndiag, g.x, &g.beta, g.y);
}
void skysv(Args &g) { zrv_dskysv(&g.trans, &g.m, &g.alpha, g.md, g.val, g.ia, g.x, g.y); }
void csrtrsv(Args &g) { zrv_dcsrtrsv(&g.uplo, &g.trans, &g.diag, &g.m, g.val, g.ia, g.indx, g.x, g.y); }
void cspblas_csrgemv(Args &g) {
    // The zero-based form needs zero-based pointers, so it gets local copies of ia and indx
    // shifted down by one.
    const int ia0[4] = {0, 1, 2, 3}, ja0[3] = {0, 1, 2};
    zrv_cspblas_dcsrgemv(&g.trans, &g.m, g.val, ia0, ja0, g.x, g.y);
}
void csradd(Args &g) {
    // The same matrix is passed as both A and B, with beta as B's scale.
    zrv_dcsradd(&g.trans, &g.request, &g.sort, &g.m, &g.k, g.val, g.indx, g.ia, &g.beta, g.val, g.indx, g.ia, g.c, g.jc,
                g.ic, &g.nzmax, &g.info);
}
void csrmultcsr(Args &g) {
    // B's column indices come from jb rather than indx, so a case can spoil B alone and leave A
    // valid.
    zrv_dcsrmultcsr(&g.trans, &g.request, &g.sort, &g.m, &g.k, &g.k, g.val, g.indx, g.ia, g.val, g.jb, g.ia, g.c, g.jc,
                    g.ic, &g.nzmax, &g.info);
}
void csrmultd(Args &g) {
    zrv_dcsrmultd(&g.trans, &g.m, &g.k, &g.k, g.val, g.indx, g.ia, g.val, g.indx, g.ia, g.c, &g.ldc);
}
void csrcoo(Args &g) { zrv_dcsrcoo(g.job, &g.m, g.val, g.indx, g.ia, &g.nnz, g.c, g.jc, g.ic, &g.info); }

// Each case spoils exactly one argument. For example, indx[1] = 4 exceeds k = 3, and md[0] = 'S'
// with k = 2 asks for a symmetric matrix that is not square.
const Case kCases[] = {
    {"transa", "ZRV_DCSRMV", 1, [](Args &g) { g.trans = 'X'; }, csrmv, false},
    {"m", "ZRV_DCSRMV", 2, [](Args &g) { g.m = -1; }, csrmv, false},
    {"matdescra type", "ZRV_DCSRMV", 5, [](Args &g) { g.md[0] = 'Q'; }, csrmv, false},
    {"matdescra triangle", "ZRV_DCSRMV", 5, [](Args &g) { g.md[0] = 'T', g.md[1] = 'X'; }, csrmv, false},
    {"matdescra diagonal", "ZRV_DCSRMV", 5, [](Args &g) { g.md[0] = 'S', g.md[2] = 'X'; }, csrmv, false},
    {"matdescra base", "ZRV_DCSRMV", 5, [](Args &g) { g.md[3] = 'Z'; }, csrmv, false},
    {"symmetric, not square", "ZRV_DCSRMV", 5, [](Args &g) { g.md[0] = 'S', g.k = 2; }, csrmv, false},
    {"index out of range", "ZRV_DCSRMV", 7, [](Args &g) { g.indx[1] = 4; }, csrmv, false},
    {"row end before its start", "ZRV_DCSRMV", 7, [](Args &g) { g.pntre[1] = 1; }, csrmv, false},
    {"solve of a general matrix", "ZRV_DCSRSV", 4, [](Args &g) { g.md[0] = 'G'; }, csrsv, false},
    {"ldb", "ZRV_DCSRMM", 12, [](Args &g) { g.ldb = 2; }, csrmm, false},
    {"ldc, zero-based (row-major)", "ZRV_DCSRMM", 15,
     [](Args &g) {
         // In the zero-based form C is checked as row-major, so its leading dimension must cover n
         // = 2 columns; 1 fails, while the default 3 would pass.
         g.md[3] = 'C', g.ldc = 1;
         // Shifts every index array to zero-based so that ldc is the only wrong argument.
         for (int i = 0; i < 3; ++i) g.indx[i] -= 1, g.pntrb[i] -= 1, g.pntre[i] -= 1;
     },
     csrmm, false},
    {"block size", "ZRV_DBSRMM", 5, [](Args &g) { g.lb = 0; }, bsrmm, false},
    {"COO row out of range", "ZRV_DCOOMV", 7, [](Args &g) { g.rowind[2] = 0; }, coomv, false},
    {"COO count", "ZRV_DCOOMV", 9, [](Args &g) { g.nnz = -1; }, coomv, false},
    {"DIA lval", "ZRV_DDIAMV", 7, [](Args &g) { g.lval = 2; }, diamv, false},
    {"skyline, not square", "ZRV_DSKYMV", 3, [](Args &g) { g.k = 2; },
     [](Args &g) { zrv_dskymv(&g.trans, &g.m, &g.k, &g.alpha, g.md, g.val, g.ia, g.x, &g.beta, g.y); }, false},
    {"skyline without triangle", "ZRV_DSKYSV", 4, [](Args &g) { g.md[0] = 'D', g.md[1] = 'Q'; }, skysv, false},
    {"uplo", "ZRV_DCSRTRSV", 1, [](Args &g) { g.uplo = 'X'; }, csrtrsv, false},
    {"trsv transa", "ZRV_DCSRTRSV", 2, [](Args &g) { g.trans = 'X'; }, csrtrsv, false},
    {"diag", "ZRV_DCSRTRSV", 3, [](Args &g) { g.diag = 'X'; }, csrtrsv, false},
    {"zero-based transa", "ZRV_CSPBLAS_DCSRGEMV", 1, [](Args &g) { g.trans = '?'; }, cspblas_csrgemv, false},
    {"CSRADD trans", "ZRV_DCSRADD", 1, [](Args &g) { g.trans = 'X'; }, csradd, true},
    {"CSRADD request", "ZRV_DCSRADD", 2, [](Args &g) { g.request = 3; }, csradd, true},
    {"CSRMULTCSR B columns", "ZRV_DCSRMULTCSR", 11, [](Args &g) { g.jb[0] = 9; }, csrmultcsr, true},
    {"CSRMULTD ldc", "ZRV_DCSRMULTD", 12, [](Args &g) { g.ldc = 2; }, csrmultd, false},
    {"CSRCOO base", "ZRV_DCSRCOO", 1, [](Args &g) { g.job[1] = 2; }, csrcoo, true},
};

TEST(Errors, ReportedWithPositionAndNothingWritten) {
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.what);
        Args g;
        // The valid call runs on a separate Args and must leave the position at 0, which shows
        // that the report below comes from the spoilt argument.
        c.call(g);  // the valid arguments report nothing
        EXPECT_EQ(legacy_xerbla_position, 0);
        Args spoilt;
        c.spoil(spoilt);
        c.call(spoilt);
        EXPECT_STREQ(legacy_xerbla_name, c.name);
        EXPECT_EQ(legacy_xerbla_position, c.position);
        // Only routines with INFO return -position, for example -2 for the CSRADD request case.
        if (c.has_info) {
            EXPECT_EQ(spoilt.info, -c.position);
        }
        // A default Args holds the initial output contents, so equal bytes mean the rejected call
        // wrote none of y, c, jc or ic.
        const Args fresh;
        EXPECT_EQ(std::memcmp(spoilt.y, fresh.y, sizeof fresh.y), 0);
        EXPECT_EQ(std::memcmp(spoilt.c, fresh.c, sizeof fresh.c), 0);
        EXPECT_EQ(std::memcmp(spoilt.jc, fresh.jc, sizeof fresh.jc), 0);
        EXPECT_EQ(std::memcmp(spoilt.ic, fresh.ic, sizeof fresh.ic), 0);
        // Clears both globals so the next case's valid call starts from no report and a stale name
        // cannot satisfy its check.
        legacy_xerbla_position = 0, legacy_xerbla_name[0] = '\0';
    }
}

}  // namespace
}  // namespace legacy_test
