// Illegal arguments of the Fortran forms: INFO = -position, the report reaching the program's own
// xerbla_ with the routine's name, and no output touched; and the quick return of empty systems.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "refinement_support.h"

extern "C" {
// Holds the last routine name reported to xerbla_ as a terminated string; 32 bytes leave room for
// 31 characters plus the terminator.
char refinement_xerbla_name[32];
// Holds the last INFO reported to xerbla_, which is the positive position of the bad argument;
// each case resets it before its call.
int refinement_xerbla_info = 0;
// Takes the place of the library's error handler, so the routines report here instead of stopping
// the program. The name arrives with a trailing hidden length and no terminator, so at most 31
// characters are copied; a 40-character name would keep its first 31.
void xerbla_(const char *name, const int *info, size_t length) {
    std::snprintf(refinement_xerbla_name, sizeof refinement_xerbla_name, "%.*s",
                  static_cast<int>(length < 31 ? length : 31), name);
    refinement_xerbla_info = *info;
}
}

namespace refinement_test {
namespace {

// Arguments that are all legal, each case spoiling one of them.
struct Args {
    // With n = 3, every dense leading dimension of 3 is the smallest legal one. With kl = ku = 1,
    // ldab = 3 is kl+ku+1 and ldafb = 4 is 2*kl+ku+1, so the cases that set ldab = 2 or ldafb = 3
    // go one row short. info starts at 99 so a call that never sets it cannot match a negative
    // position.
    int n = 3, nrhs = 1, kl = 1, ku = 1, lda = 3, ldaf = 3, ldab = 3, ldafb = 4, ldb = 3, ldx = 3, info = 99;
    // trans_type and uplo_type start as legal codes; the cases replace them with 0, or with 111
    // for the uplo code, to make them illegal.
    int n_err = 3, nparams = 0, trans_type = 111, uplo_type = 121, incx = 1, incy = 1, cmode = 0, capply = 1;
    // fact = 'N' keeps equed, r and c from being checked until a case sets fact = 'F'.
    char fact = 'N', form = 'N', uplo = 'U', equed = 'N';
    // x is filled with 7 and berr and en with 0 so the test can see whether an illegal call wrote
    // any output; rcond starts at -2, which the empty-system test expects to become 1.
    double a[64] = {}, af[64] = {}, b[16] = {}, x[16], r[8], c[8], rcond = -2, rpvgrw = -2, berr[4] = {},
           en[16] = {}, ec[16] = {}, params[4] = {}, work[64] = {}, alpha = 1, beta = 1, y[8] = {};
    c16 za[64], zaf[64], zb[16], zx[16], zwork[64];
    // Pivots 1..8 are each in range, so no pivot can be the argument that fails.
    int ipiv[8] = {1, 2, 3, 4, 5, 6, 7, 8}, iwork[8] = {};
    Args() {
        for (double &v : x) v = 7;
        for (c16 &v : zx) v = 7;
        // All scale factors are 1, so they are positive; a case zeroes or negates one entry only
        // when equed says that vector is used.
        for (int i = 0; i < 8; ++i) r[i] = c[i] = 1;
        // With lda = 3, index i*4 is element (i, i) in column-major order, so a, af, za and zaf
        // each start as the 3x3 identity.
        for (int i = 0; i < 3; ++i) a[i * 4] = af[i * 4] = 1, za[i * 4] = zaf[i * 4] = 1;
    }
};

// One illegal-argument case: the routine name xerbla_ should see, the 1-based position of the
// spoiled argument, the change that spoils it, and the call that returns INFO.
struct Case {
    const char *name;
    int position;
    std::function<void(Args &)> spoil;
    std::function<int(Args &)> call;  // returns INFO
};

int dgesvxx(Args &g) {
    // Arguments follow the routine's own order; the three trailing 1s are the hidden lengths of
    // fact, form or uplo, and equed.
    DGESVXX(&g.fact, &g.form, &g.n, &g.nrhs, g.a, &g.lda, g.af, &g.ldaf, g.ipiv, &g.equed, g.r, g.c, g.b, &g.ldb,
             g.x, &g.ldx, &g.rcond, &g.rpvgrw, g.berr, &g.n_err, g.en, g.ec, &g.nparams, g.params, g.work, g.iwork,
             &g.info, 1, 1, 1);
    return g.info;
}
int dgbsvxx(Args &g) {
    DGBSVXX(&g.fact, &g.form, &g.n, &g.kl, &g.ku, &g.nrhs, g.a, &g.ldab, g.af, &g.ldafb, g.ipiv, &g.equed, g.r, g.c,
             g.b, &g.ldb, g.x, &g.ldx, &g.rcond, &g.rpvgrw, g.berr, &g.n_err, g.en, g.ec, &g.nparams, g.params,
             g.work, g.iwork, &g.info, 1, 1, 1);
    return g.info;
}
int dposvxx(Args &g) {
    DPOSVXX(&g.fact, &g.uplo, &g.n, &g.nrhs, g.a, &g.lda, g.af, &g.ldaf, &g.equed, g.r, g.b, &g.ldb, g.x, &g.ldx,
             &g.rcond, &g.rpvgrw, g.berr, &g.n_err, g.en, g.ec, &g.nparams, g.params, g.work, g.iwork, &g.info, 1,
             1, 1);
    return g.info;
}
int dsysvxx(Args &g) {
    DSYSVXX(&g.fact, &g.uplo, &g.n, &g.nrhs, g.a, &g.lda, g.af, &g.ldaf, g.ipiv, &g.equed, g.r, g.b, &g.ldb, g.x,
             &g.ldx, &g.rcond, &g.rpvgrw, g.berr, &g.n_err, g.en, g.ec, &g.nparams, g.params, g.work, g.iwork,
             &g.info, 1, 1, 1);
    return g.info;
}
int zhesvxx(Args &g) {
    ZHESVXX(&g.fact, &g.uplo, &g.n, &g.nrhs, g.za, &g.lda, g.zaf, &g.ldaf, g.ipiv, &g.equed, g.r, g.zb, &g.ldb,
             g.zx, &g.ldx, &g.rcond, &g.rpvgrw, g.berr, &g.n_err, g.en, g.ec, &g.nparams, g.params, g.zwork,
             g.work, &g.info, 1, 1, 1);
    return g.info;
}
int dgerfsx(Args &g) {
    // The refinement-only routines take no fact argument, so only two hidden character lengths
    // follow.
    DGERFSX(&g.form, &g.equed, &g.n, &g.nrhs, g.a, &g.lda, g.af, &g.ldaf, g.ipiv, g.r, g.c, g.b, &g.ldb, g.x, &g.ldx,
             &g.rcond, g.berr, &g.n_err, g.en, g.ec, &g.nparams, g.params, g.work, g.iwork, &g.info, 1, 1);
    return g.info;
}
int dgbrfsx(Args &g) {
    DGBRFSX(&g.form, &g.equed, &g.n, &g.kl, &g.ku, &g.nrhs, g.a, &g.ldab, g.af, &g.ldafb, g.ipiv, g.r, g.c, g.b,
             &g.ldb, g.x, &g.ldx, &g.rcond, g.berr, &g.n_err, g.en, g.ec, &g.nparams, g.params, g.work, g.iwork,
             &g.info, 1, 1);
    return g.info;
}
int dporfsx(Args &g) {
    DPORFSX(&g.uplo, &g.equed, &g.n, &g.nrhs, g.a, &g.lda, g.af, &g.ldaf, g.r, g.b, &g.ldb, g.x, &g.ldx, &g.rcond,
             g.berr, &g.n_err, g.en, g.ec, &g.nparams, g.params, g.work, g.iwork, &g.info, 1, 1);
    return g.info;
}
int dsyrfsx(Args &g) {
    DSYRFSX(&g.uplo, &g.equed, &g.n, &g.nrhs, g.a, &g.lda, g.af, &g.ldaf, g.ipiv, g.r, g.b, &g.ldb, g.x, &g.ldx,
             &g.rcond, g.berr, &g.n_err, g.en, g.ec, &g.nparams, g.params, g.work, g.iwork, &g.info, 1, 1);
    return g.info;
}
int zherfsx(Args &g) {
    ZHERFSX(&g.uplo, &g.equed, &g.n, &g.nrhs, g.za, &g.lda, g.zaf, &g.ldaf, g.ipiv, g.r, g.zb, &g.ldb, g.zx,
             &g.ldx, &g.rcond, g.berr, &g.n_err, g.en, g.ec, &g.nparams, g.params, g.zwork, g.work, &g.info, 1, 1);
    return g.info;
}
// The helpers without INFO: their report is the result.
int dla_geamv(Args &g) {
    // dla_geamv has no INFO, so the test negates what reached xerbla_; that gives the same
    // -position the other routines return.
    dla_geamv_(&g.trans_type, &g.n, &g.n, &g.alpha, g.a, &g.lda, g.b, &g.incx, &g.beta, g.y, &g.incy);
    return -refinement_xerbla_info;
}
int dla_gbamv(Args &g) {
    dla_gbamv_(&g.trans_type, &g.n, &g.n, &g.kl, &g.ku, &g.alpha, g.a, &g.ldab, g.b, &g.incx, &g.beta, g.y, &g.incy);
    return -refinement_xerbla_info;
}
int zla_heamv(Args &g) {
    zla_heamv_(&g.uplo_type, &g.n, &g.alpha, g.za, &g.lda, g.zb, &g.incx, &g.beta, g.y, &g.incy);
    return -refinement_xerbla_info;
}
int dla_gercond(Args &g) {
    // The condition estimators return 0 after an illegal argument and place -position in INFO, so
    // the wrapper checks both.
    EXPECT_EQ(dla_gercond_(&g.form, &g.n, g.a, &g.lda, g.af, &g.ldaf, g.ipiv, &g.cmode, g.c, &g.info, g.work, g.iwork, 1), 0);
    return g.info;
}
int dla_gbrcond(Args &g) {
    EXPECT_EQ(dla_gbrcond_(&g.form, &g.n, &g.kl, &g.ku, g.a, &g.ldab, g.af, &g.ldafb, g.ipiv, &g.cmode, g.c, &g.info,
                           g.work, g.iwork, 1),
              0);
    return g.info;
}
int zla_porcond_c(Args &g) {
    EXPECT_EQ(zla_porcond_c_(&g.uplo, &g.n, g.za, &g.lda, g.zaf, &g.ldaf, g.c, &g.capply, &g.info, g.zwork, g.work, 1), 0);
    return g.info;
}

// Positions count within each routine's own list. DGBSVXX inserts kl and ku at 4 and 5, which
// moves nrhs to 6. fact = 'F' makes equed read; 'R' with r[1] = 0 fails at r (11), and 'B' with
// c[2] = -1 fails at c (12). DGERFSX takes equed directly, so equed = 'Y' alone fails at position
// 2.
const Case kCases[] = {
    {"DGESVXX", 1, [](Args &g) { g.fact = 'X'; }, dgesvxx},
    {"DGESVXX", 2, [](Args &g) { g.form = 'U'; }, dgesvxx},
    {"DGESVXX", 3, [](Args &g) { g.n = -1; }, dgesvxx},
    {"DGESVXX", 4, [](Args &g) { g.nrhs = -1; }, dgesvxx},
    {"DGESVXX", 6, [](Args &g) { g.lda = 2; }, dgesvxx},
    {"DGESVXX", 8, [](Args &g) { g.ldaf = 2; }, dgesvxx},
    {"DGESVXX", 10, [](Args &g) { g.fact = 'F', g.equed = 'Y'; }, dgesvxx},
    {"DGESVXX", 11, [](Args &g) { g.fact = 'F', g.equed = 'R', g.r[1] = 0; }, dgesvxx},
    {"DGESVXX", 12, [](Args &g) { g.fact = 'F', g.equed = 'B', g.c[2] = -1; }, dgesvxx},
    {"DGESVXX", 14, [](Args &g) { g.ldb = 2; }, dgesvxx},
    {"DGESVXX", 16, [](Args &g) { g.ldx = 2; }, dgesvxx},
    {"DGBSVXX", 4, [](Args &g) { g.kl = -1; }, dgbsvxx},
    {"DGBSVXX", 5, [](Args &g) { g.ku = -1; }, dgbsvxx},
    {"DGBSVXX", 6, [](Args &g) { g.nrhs = -1; }, dgbsvxx},
    {"DGBSVXX", 8, [](Args &g) { g.ldab = 2; }, dgbsvxx},
    {"DGBSVXX", 10, [](Args &g) { g.ldafb = 3; }, dgbsvxx},
    {"DGBSVXX", 12, [](Args &g) { g.fact = 'F', g.equed = 'Y'; }, dgbsvxx},
    {"DGBSVXX", 16, [](Args &g) { g.ldb = 2; }, dgbsvxx},
    {"DGBSVXX", 18, [](Args &g) { g.ldx = 2; }, dgbsvxx},
    {"DPOSVXX", 2, [](Args &g) { g.uplo = 'N'; }, dposvxx},
    {"DPOSVXX", 9, [](Args &g) { g.fact = 'F', g.equed = 'B'; }, dposvxx},
    {"DPOSVXX", 10, [](Args &g) { g.fact = 'F', g.equed = 'Y', g.r[0] = 0; }, dposvxx},
    {"DPOSVXX", 12, [](Args &g) { g.ldb = 2; }, dposvxx},
    {"DPOSVXX", 14, [](Args &g) { g.ldx = 2; }, dposvxx},
    {"DSYSVXX", 10, [](Args &g) { g.fact = 'F', g.equed = 'R'; }, dsysvxx},
    {"DSYSVXX", 13, [](Args &g) { g.ldb = 2; }, dsysvxx},
    {"ZHESVXX", 11, [](Args &g) { g.fact = 'F', g.equed = 'Y', g.r[2] = -1; }, zhesvxx},
    {"ZHESVXX", 15, [](Args &g) { g.ldx = 2; }, zhesvxx},
    {"DGERFSX", 1, [](Args &g) { g.form = 'X'; }, dgerfsx},
    {"DGERFSX", 2, [](Args &g) { g.equed = 'Y'; }, dgerfsx},
    {"DGERFSX", 13, [](Args &g) { g.ldb = 2; }, dgerfsx},
    {"DGERFSX", 15, [](Args &g) { g.ldx = 2; }, dgerfsx},
    {"DGBRFSX", 10, [](Args &g) { g.ldafb = 3; }, dgbrfsx},
    {"DGBRFSX", 15, [](Args &g) { g.ldb = 2; }, dgbrfsx},
    {"DPORFSX", 2, [](Args &g) { g.equed = 'B'; }, dporfsx},
    {"DPORFSX", 11, [](Args &g) { g.ldb = 2; }, dporfsx},
    {"DSYRFSX", 14, [](Args &g) { g.ldx = 2; }, dsyrfsx},
    {"ZHERFSX", 1, [](Args &g) { g.uplo = 'N'; }, zherfsx},
    {"DLA_GEAMV", 1, [](Args &g) { g.trans_type = 0; }, dla_geamv},
    {"DLA_GEAMV", 6, [](Args &g) { g.lda = 2; }, dla_geamv},
    {"DLA_GEAMV", 8, [](Args &g) { g.incx = 0; }, dla_geamv},
    {"DLA_GEAMV", 11, [](Args &g) { g.incy = 0; }, dla_geamv},
    {"DLA_GBAMV", 8, [](Args &g) { g.ldab = 2; }, dla_gbamv},
    {"DLA_GBAMV", 13, [](Args &g) { g.incy = 0; }, dla_gbamv},
    {"ZLA_HEAMV", 1, [](Args &g) { g.uplo_type = 111; }, zla_heamv},
    {"ZLA_HEAMV", 5, [](Args &g) { g.lda = 2; }, zla_heamv},
    {"DLA_GERCOND", 1, [](Args &g) { g.form = 'X'; }, dla_gercond},
    {"DLA_GERCOND", 6, [](Args &g) { g.ldaf = 2; }, dla_gercond},
    {"DLA_GBRCOND", 8, [](Args &g) { g.ldafb = 3; }, dla_gbrcond},
    {"ZLA_PORCOND_C", 1, [](Args &g) { g.uplo = 'X'; }, zla_porcond_c},
};

// Each case builds fresh legal Args and spoils one of them. It then checks four things: the
// returned INFO, the name and position seen by xerbla_, that x and zx still hold 7, and that berr
// and en still hold 0.
TEST(Errors, IllegalArgumentsAreReportedAndLeaveTheOutputsAlone) {
    for (const Case &k : kCases) {
        SCOPED_TRACE(std::string(k.name) + " argument " + std::to_string(k.position));
        Args g;
        k.spoil(g);
        // Resetting here keeps a report left by the previous case from satisfying this one.
        refinement_xerbla_name[0] = 0;
        refinement_xerbla_info = 0;
        EXPECT_EQ(k.call(g), -k.position);
        EXPECT_STREQ(refinement_xerbla_name, k.name);
        EXPECT_EQ(refinement_xerbla_info, k.position);
        for (int i = 0; i < 16; ++i) {
            // ASSERT leaves the test at the first changed element, so one bad routine does not
            // flood the output with 16 failures.
            ASSERT_EQ(g.x[i], 7);
            ASSERT_EQ(g.zx[i], c16(7));
        }
        EXPECT_EQ(g.berr[0], 0);
        EXPECT_EQ(g.en[0], 0);
    }
}

// Pass 0 empties the system with n = 0. Pass 1 uses nrhs = 0 and presets berr and en to -5 so any
// write shows. Both passes expect INFO 0 and rcond 1.
TEST(Errors, EmptySystemsReturnAtOnceWithPerfectBounds) {
    for (int which = 0; which < 2; ++which) {
        Args g;
        if (which == 0) g.n = 0;
        else g.nrhs = 0, g.berr[0] = g.en[0] = -5;
        EXPECT_EQ(dgesvxx(g), 0);
        EXPECT_EQ(g.rcond, 1);
        if (which == 0) {
            EXPECT_EQ(g.berr[0], 0);
            EXPECT_EQ(g.en[0], 1);  // trusted
            EXPECT_EQ(g.en[1], 0);  // no error
            EXPECT_EQ(g.ec[2], 1);  // condition number 1
        } else {
            EXPECT_EQ(g.berr[0], -5);  // no right-hand side: nothing written
            EXPECT_EQ(g.en[0], -5);
        }
    }
}

}  // namespace
}  // namespace refinement_test
