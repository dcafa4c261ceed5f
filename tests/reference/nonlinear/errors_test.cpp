// Bad input of the least-squares solvers: the published status, the handle left null by a failed
// init, handles of another kind or precision or already deleted refused, non-finite values refused
// without losing the solver's state, and the check routines' info codes.
#include <cstring>

#include "nonlinear_support.h"

namespace nonlinear_test {
namespace {

// Typed over double and float. Other<T> is the opposite precision, used to hand a handle to the
// wrong-precision API.
template <typename T>
class Errors : public ::testing::Test {};
using Precisions = ::testing::Types<double, float>;
TYPED_TEST_SUITE(Errors, Precisions);

template <typename T>
using Other = typename std::conditional<sizeof(T) == 8, float, double>::type;

// Valid arguments for 2 variables and 3 residuals, each also reached through its own pointer. A
// case can null a pointer while the value stays valid. lw, up and their pointers reach only the
// bounded init.
template <typename T>
struct InitArgs {
    int n = 2, m = 3, iter1 = 10, iter2 = 10;
    // The float literals convert to T. The start (1, 2) lies inside the bounds [0, 3] in each
    // variable.
    T x[2] = {1, 2}, eps[6] = {1e-5f, 1e-5f, 1e-5f, 1e-5f, 1e-5f, 1e-5f}, rs = 0, lw[2] = {0, 0}, up[2] = {3, 3};
    const int *pn = &n, *pm = &m, *piter1 = &iter1, *piter2 = &iter2;
    T *px = x, *peps = eps, *prs = &rs, *plw = lw, *pup = up;
};

// Calls the bounded or plain init with the same arguments. handle may be null, to test that
// refusal.
template <typename T>
int init(InitArgs<T> &a, void **handle, bool bounded) {
    using A = Api<T>;
    return bounded ? A::bc_init(handle, a.pn, a.pm, a.px, a.plw, a.pup, a.peps, a.piter1, a.piter2, a.prs)
                   : A::init(handle, a.pn, a.pm, a.px, a.peps, a.piter1, a.piter2, a.prs);
}

TYPED_TEST(Errors, InitRefusesBadArgumentsAndLeavesNoHandle) {
    using T = TypeParam;
    struct Case {
        const char *what;
        void (*spoil)(InitArgs<T> &);
        bool bounded_only;
    };
    // Each case spoils exactly one argument, so the refusal can come only from that argument.
    const Case cases[] = {
        {"n = 0", [](InitArgs<T> &a) { a.n = 0; }, false},
        {"n < 0", [](InitArgs<T> &a) { a.n = -2; }, false},
        {"m = 0", [](InitArgs<T> &a) { a.m = 0; }, false},
        {"iter1 < 0", [](InitArgs<T> &a) { a.iter1 = -1; }, false},
        {"iter2 < 0", [](InitArgs<T> &a) { a.iter2 = -1; }, false},
        {"no n", [](InitArgs<T> &a) { a.pn = nullptr; }, false},
        {"no x", [](InitArgs<T> &a) { a.px = nullptr; }, false},
        {"no eps", [](InitArgs<T> &a) { a.peps = nullptr; }, false},
        {"no iter1", [](InitArgs<T> &a) { a.piter1 = nullptr; }, false},
        {"no rs", [](InitArgs<T> &a) { a.prs = nullptr; }, false},
        {"no LW", [](InitArgs<T> &a) { a.plw = nullptr; }, true},
        {"no UP", [](InitArgs<T> &a) { a.pup = nullptr; }, true},
    };
    // dummy gives handle a non-null start, so finding it null afterwards shows a failed init
    // writes null rather than leaving the old value.
    int dummy = 0;
    for (bool bounded : {false, true})
        for (const Case &c : cases) {
            // Cases that null LW or UP run only with bounds, because the plain init takes neither.
            if (c.bounded_only && !bounded) continue;
            SCOPED_TRACE(std::string(c.what) + (bounded ? " (bounds)" : ""));
            InitArgs<T> a;
            c.spoil(a);
            void *handle = &dummy;
            EXPECT_EQ(init(a, &handle, bounded), TR_INVALID_OPTION);
            EXPECT_EQ(handle, nullptr);
            // x[0] still being 1 shows a refused init did not write to the start point.
            EXPECT_EQ(a.x[0], 1);
        }
    InitArgs<T> a;
    // A null pointer to the handle is refused by both forms.
    EXPECT_EQ(init(a, nullptr, false), TR_INVALID_OPTION);
    EXPECT_EQ(init(a, nullptr, true), TR_INVALID_OPTION);
}

TYPED_TEST(Errors, RefusesHandlesOfAnotherKindPrecisionOrDeleted) {
    using T = TypeParam;
    using A = Api<T>;
    using B = Api<Other<T>>;
    InitArgs<T> a;
    void *plain = nullptr, *bounded = nullptr, *null_handle = nullptr;
    // One handle of each kind, built from the same valid arguments.
    ASSERT_EQ(init(a, &plain, false), TR_SUCCESS);
    ASSERT_EQ(init(a, &bounded, true), TR_SUCCESS);
    T fvec[3] = {}, fjac[6] = {}, r1, r2;
    Other<T> ofvec[3] = {}, ofjac[6] = {}, or1, or2;
    int request = 0, iter, st_cr;
    // Each of the following calls is refused: a handle of the wrong kind, a T handle given to the
    // other precision, a null handle or a handle holding null, and null arrays or outputs.
    EXPECT_EQ(A::bc_solve(&plain, fvec, fjac, &request), TR_INVALID_OPTION);
    EXPECT_EQ(A::solve(&bounded, fvec, fjac, &request), TR_INVALID_OPTION);
    EXPECT_EQ(B::solve(&plain, ofvec, ofjac, &request), TR_INVALID_OPTION);
    EXPECT_EQ(B::get(&plain, &iter, &st_cr, &or1, &or2), TR_INVALID_OPTION);
    EXPECT_EQ(B::bc_remove(&bounded), TR_INVALID_OPTION);
    EXPECT_EQ(A::solve(&null_handle, fvec, fjac, &request), TR_INVALID_OPTION);
    EXPECT_EQ(A::solve(nullptr, fvec, fjac, &request), TR_INVALID_OPTION);
    EXPECT_EQ(A::solve(&plain, nullptr, fjac, &request), TR_INVALID_OPTION);
    EXPECT_EQ(A::solve(&plain, fvec, nullptr, &request), TR_INVALID_OPTION);
    EXPECT_EQ(A::solve(&plain, fvec, fjac, nullptr), TR_INVALID_OPTION);
    EXPECT_EQ(A::get(&plain, nullptr, &st_cr, &r1, &r2), TR_INVALID_OPTION);
    EXPECT_EQ(A::get(&plain, &iter, &st_cr, &r1, nullptr), TR_INVALID_OPTION);
    // request still 0 shows that no refused call advanced either solver.
    EXPECT_EQ(request, 0);
    // The refusals changed nothing: the handles still work.
    EXPECT_EQ(A::solve(&plain, fvec, fjac, &request), TR_SUCCESS);
    EXPECT_EQ(request, 1);
    EXPECT_EQ(A::bc_solve(&bounded, fvec, fjac, &request), TR_SUCCESS);
    EXPECT_EQ(request, 1);
    EXPECT_EQ(A::remove(&plain), TR_SUCCESS);
    // remove sets the handle to null, so a second remove sees null and is refused.
    EXPECT_EQ(plain, nullptr);
    EXPECT_EQ(A::remove(&plain), TR_INVALID_OPTION);
    EXPECT_EQ(A::bc_remove(&bounded), TR_SUCCESS);
    // After bc_remove, bc_get on that handle is refused.
    EXPECT_EQ(A::bc_get(&bounded, &iter, &st_cr, &r1, &r2), TR_INVALID_OPTION);
    EXPECT_EQ(A::remove(nullptr), TR_INVALID_OPTION);
}

// A NaN in F(x0) or an infinity in J is refused; the same request answered with finite values
// then goes on as if nothing happened. Bounds with LW > UP are refused at the first solve.
TYPED_TEST(Errors, NonFiniteValuesAreRefusedWithoutLosingState) {
    using T = TypeParam;
    using A = Api<T>;
    InitArgs<T> a;
    void *handle = nullptr;
    ASSERT_EQ(init(a, &handle, false), TR_SUCCESS);
    T fvec[3] = {}, fjac[6] = {};
    int request = 0;
    // The first solve returns request 1, asking for F(x0).
    ASSERT_EQ(A::solve(&handle, fvec, fjac, &request), TR_SUCCESS);
    ASSERT_EQ(request, 1);
    // The NaN is refused and request stays 1, so the caller can answer the same request again.
    fvec[1] = std::numeric_limits<T>::quiet_NaN();
    EXPECT_EQ(A::solve(&handle, fvec, fjac, &request), TR_INVALID_OPTION);
    EXPECT_EQ(request, 1);
    fvec[0] = 1, fvec[1] = 2, fvec[2] = 3;
    // A finite F is accepted, and request 2 now asks for the Jacobian.
    ASSERT_EQ(A::solve(&handle, fvec, fjac, &request), TR_SUCCESS);
    ASSERT_EQ(request, 2);
    // k % 3 == k / 3 holds only for k = 0 and 4, so the 3x2 column-major Jacobian gets ones at
    // (1,1) and (2,2). The next line then makes (2,2) infinite.
    for (int k = 0; k < 6; ++k) fjac[k] = static_cast<T>(k % 3 == k / 3 ? 1 : 0);
    fjac[4] = std::numeric_limits<T>::infinity();
    EXPECT_EQ(A::solve(&handle, fvec, fjac, &request), TR_INVALID_OPTION);
    EXPECT_EQ(request, 2);
    fjac[4] = 1;
    EXPECT_EQ(A::solve(&handle, fvec, fjac, &request), TR_SUCCESS);
    EXPECT_EQ(request, 1);  // F at the first trial point
    EXPECT_EQ(A::remove(&handle), TR_SUCCESS);

    // x is reset because the plain solver moved it. x[1] = 2 below then shows the refused bc_solve
    // left x alone.
    a.x[0] = 1, a.x[1] = 2;  // the solver moved them
    // lw[1] = 5 exceeds up[1] = 3, yet bc_init accepts it, as the ASSERT below requires.
    a.lw[1] = 5;             // above UP
    ASSERT_EQ(init(a, &handle, true), TR_SUCCESS);
    EXPECT_EQ(A::bc_solve(&handle, fvec, fjac, &request), TR_INVALID_OPTION);
    EXPECT_EQ(a.x[1], 2);
    EXPECT_EQ(A::bc_remove(&handle), TR_SUCCESS);
}

template <typename T>
struct CheckArgs {
    // The arrays are sized for more than n = m = 2, so the n = 3 case stays in bounds. fjac starts
    // as the 2x2 identity.
    int n = 2, m = 2;
    T fjac[8] = {1, 0, 0, 1}, fvec[4] = {1, 1}, eps[6] = {1e-5f, 1e-5f, 1e-5f, 1e-5f, 1e-5f, 1e-5f};
    T lw[4] = {-1, -1}, up[4] = {1, 1};
    T *pfjac = fjac, *pfvec = fvec, *peps = eps, *plw = lw, *pup = up;
    // Steer which handle reaches the check. no_handle passes a null handle pointer, and other_kind
    // passes a handle of the other solver.
    bool no_handle = false, other_kind = false;
};

// The published codes: info[0] handle (1 not allocated); fjac, fvec, then eps (or LW, UP, eps
// with bounds): 1 missing, 2 NaN, 3 infinite; eps 4 for a value <= 0, bounds 4 for LW > UP.
TYPED_TEST(Errors, CheckReportsPublishedInfoCodes) {
    using T = TypeParam;
    using A = Api<T>;
    const T nan = std::numeric_limits<T>::quiet_NaN(), inf = std::numeric_limits<T>::infinity();
    struct Case {
        const char *what;
        std::function<void(CheckArgs<T> &)> spoil;
        int plain[4];  // info[0..3] without bounds; -1: the case is for bounds only
        int bounded[6];
        int status;
    };
    const Case cases[] = {
        {"valid", [](CheckArgs<T> &) {}, {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, TR_SUCCESS},
        {"no handle", [](CheckArgs<T> &c) { c.no_handle = true; }, {1, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, TR_SUCCESS},
        {"other kind", [](CheckArgs<T> &c) { c.other_kind = true; }, {1, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, TR_SUCCESS},
        {"no fjac", [](CheckArgs<T> &c) { c.pfjac = nullptr; }, {0, 1, 0, 0}, {0, 1, 0, 0, 0, 0}, TR_SUCCESS},
        {"fjac NaN", [nan](CheckArgs<T> &c) { c.fjac[3] = nan; }, {0, 2, 0, 0}, {0, 2, 0, 0, 0, 0}, TR_SUCCESS},
        {"fjac Inf", [inf](CheckArgs<T> &c) { c.fjac[0] = -inf; }, {0, 3, 0, 0}, {0, 3, 0, 0, 0, 0}, TR_SUCCESS},
        {"no fvec", [](CheckArgs<T> &c) { c.pfvec = nullptr; }, {0, 0, 1, 0}, {0, 0, 1, 0, 0, 0}, TR_SUCCESS},
        {"fvec NaN", [nan](CheckArgs<T> &c) { c.fvec[1] = nan; }, {0, 0, 2, 0}, {0, 0, 2, 0, 0, 0}, TR_SUCCESS},
        {"fvec Inf", [inf](CheckArgs<T> &c) { c.fvec[0] = inf; }, {0, 0, 3, 0}, {0, 0, 3, 0, 0, 0}, TR_SUCCESS},
        {"no eps", [](CheckArgs<T> &c) { c.peps = nullptr; }, {0, 0, 0, 1}, {0, 0, 0, 0, 0, 1}, TR_SUCCESS},
        {"eps NaN", [nan](CheckArgs<T> &c) { c.eps[4] = nan; }, {0, 0, 0, 2}, {0, 0, 0, 0, 0, 2}, TR_SUCCESS},
        {"eps Inf", [inf](CheckArgs<T> &c) { c.eps[0] = inf; }, {0, 0, 0, 3}, {0, 0, 0, 0, 0, 3}, TR_SUCCESS},
        {"eps zero", [](CheckArgs<T> &c) { c.eps[5] = 0; }, {0, 0, 0, 4}, {0, 0, 0, 0, 0, 4}, TR_SUCCESS},
        {"eps negative", [](CheckArgs<T> &c) { c.eps[2] = -1; }, {0, 0, 0, 4}, {0, 0, 0, 0, 0, 4}, TR_SUCCESS},
        {"fjac NaN and eps zero",
         [nan](CheckArgs<T> &c) { c.fjac[1] = nan, c.eps[1] = 0; },
         {0, 2, 0, 4},
         {0, 2, 0, 0, 0, 4},
         TR_SUCCESS},
        {"no LW", [](CheckArgs<T> &c) { c.plw = nullptr; }, {-1}, {0, 0, 0, 1, 0, 0}, TR_SUCCESS},
        {"LW NaN", [nan](CheckArgs<T> &c) { c.lw[1] = nan; }, {-1}, {0, 0, 0, 2, 0, 0}, TR_SUCCESS},
        {"UP Inf", [inf](CheckArgs<T> &c) { c.up[0] = inf; }, {-1}, {0, 0, 0, 0, 3, 0}, TR_SUCCESS},
        {"LW > UP", [](CheckArgs<T> &c) { c.lw[1] = 2; }, {-1}, {0, 0, 0, 4, 4, 0}, TR_SUCCESS},
        // Sizes other than the handle's, or not positive: no info code, TR_INVALID_OPTION.
        {"n not the handle's", [](CheckArgs<T> &c) { c.n = 3; }, {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, TR_INVALID_OPTION},
        {"m = 0", [](CheckArgs<T> &c) { c.m = 0; }, {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, TR_INVALID_OPTION},
    };
    // The handles match CheckArgs' n = m = 2, so only the size cases disagree with them. eps is
    // all 1, so both inits succeed.
    const int n = 2, m = 2, iter = 10;
    T x[2] = {0, 0}, lw[2] = {-1, -1}, up[2] = {1, 1}, eps[6] = {1, 1, 1, 1, 1, 1}, rs = 0;
    void *plain = nullptr, *bounded = nullptr;
    ASSERT_EQ(A::init(&plain, &n, &m, x, eps, &iter, &iter, &rs), TR_SUCCESS);
    ASSERT_EQ(A::bc_init(&bounded, &n, &m, x, lw, up, eps, &iter, &iter, &rs), TR_SUCCESS);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CheckArgs<T> args;
        c.spoil(args);
        int info[6];
        // Cases marked -1 concern bounds only and skip the plain check.
        if (c.plain[0] >= 0) {
            // Filling info with 0x55 bytes makes any entry the check leaves unwritten fail its
            // comparison with 0.
            std::memset(info, 0x55, sizeof info);
            // With other_kind the plain check gets the bounded handle and the bounded check gets
            // the plain one. Both are reported as info[0] = 1.
            void **h = args.no_handle ? nullptr : args.other_kind ? &bounded : &plain;
            EXPECT_EQ(A::check(h, &args.n, &args.m, args.pfjac, args.pfvec, args.peps, info), c.status);
            for (int k = 0; k < 4; ++k) EXPECT_EQ(info[k], c.plain[k]) << k;
        }
        std::memset(info, 0x55, sizeof info);
        void **h = args.no_handle ? nullptr : args.other_kind ? &plain : &bounded;
        EXPECT_EQ(A::bc_check(h, &args.n, &args.m, args.pfjac, args.pfvec, args.plw, args.pup, args.peps, info),
                  c.status);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(info[k], c.bounded[k]) << k;
    }
    int info[6];
    CheckArgs<T> args;
    // A null info array or a null n gives no info codes, only TR_INVALID_OPTION.
    EXPECT_EQ(A::check(&plain, &args.n, &args.m, args.fjac, args.fvec, args.eps, nullptr), TR_INVALID_OPTION);
    EXPECT_EQ(A::check(&plain, nullptr, &args.m, args.fjac, args.fvec, args.eps, info), TR_INVALID_OPTION);
    EXPECT_EQ(A::remove(&plain), TR_SUCCESS);
    EXPECT_EQ(A::bc_remove(&bounded), TR_SUCCESS);
}

}  // namespace
}  // namespace nonlinear_test
