// Jacobian matrices by central differences: ?JACOBI_INIT / _SOLVE / _DELETE by reverse
// communication on the caller's x, and ?JACOBI / ?JACOBIX with the caller's function (without and
// with user data). Column j of the m x n column-major fjac is (F(x + h e_j) - F(x - h e_j)) divided
// by the distance of the two points as stored, h = eps * max(|x_j|, 1): relative for large x_j,
// absolute near zero where a relative step would vanish.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "nonlinear.h"

namespace {
using namespace zrv_nls;

// The two points around x_j, distinct in precision T.
template <typename T>
void central_points(T xj, double eps, T *plus, T *minus) {
    const double h = eps * (std::fabs(static_cast<double>(xj)) > 1 ? std::fabs(static_cast<double>(xj)) : 1.0);
    *plus = static_cast<T>(xj + h);
    *minus = static_cast<T>(xj - h);
    if (*plus == *minus) {
        *plus = std::nextafter(xj, static_cast<T>(HUGE_VAL));
        *minus = std::nextafter(xj, static_cast<T>(-HUGE_VAL));
    }
}

template <typename T>
void difference_column(const T *f1, const T *f2, int m, T plus, T minus, T *column) {
    const double distance = static_cast<double>(plus) - static_cast<double>(minus);
    for (int i = 0; i < m; ++i)
        column[i] = static_cast<T>((static_cast<double>(f1[i]) - static_cast<double>(f2[i])) / distance);
}

bool valid_sizes(const int *n, const int *m) { return n != nullptr && m != nullptr && *n > 0 && *m > 0; }

template <typename T>
bool valid_eps(const T *eps) {
    return eps != nullptr && *eps > 0 && std::isfinite(*eps);
}

// Reverse communication: each column asks for F at x + h e_j (request 1, into f1) and then at
// x - h e_j (request 2, into f2), the caller's x moved and put back in between; 0 when fjac is
// complete. A call after completion starts over at the caller's current x.
enum Stage { kIdle, kNeedPlus, kNeedMinus };

struct Jacobian {
    uint32_t mark;
    int n, m;
    void *x, *fjac;  // the caller's arrays
    double eps;
    int stage, column;
    double saved, plus, minus;  // x_j and the two points, exact in the caller's precision
};

template <typename T>
int init(void **handle, const int *n, const int *m, T *x, T *fjac, const T *eps) {
    if (handle == nullptr) return kInvalidOption;
    *handle = nullptr;
    if (!valid_sizes(n, m) || x == nullptr || fjac == nullptr || !valid_eps(eps)) return kInvalidOption;
    auto *j = static_cast<Jacobian *>(std::calloc(1, sizeof(Jacobian)));
    if (j == nullptr) return kOutOfMemory;
    j->mark = mark<T>(kJacobian);
    j->n = *n;
    j->m = *m;
    j->x = x;
    j->fjac = fjac;
    j->eps = static_cast<double>(*eps);
    j->stage = kIdle;
    *handle = j;
    return kSuccess;
}

template <typename T>
void move_to_plus(Jacobian &j, T *x) {
    T plus, minus;
    central_points(x[j.column], j.eps, &plus, &minus);
    j.saved = x[j.column];
    j.plus = plus;
    j.minus = minus;
    x[j.column] = plus;
    j.stage = kNeedPlus;
}

template <typename T>
int solve(void **handle, const T *f1, const T *f2, int *request) {
    Jacobian *j = live<Jacobian, T>(handle, kJacobian);
    if (j == nullptr || f1 == nullptr || f2 == nullptr || request == nullptr) return kInvalidOption;
    T *x = static_cast<T *>(j->x);
    switch (j->stage) {
    case kIdle:
        j->column = 0;
        move_to_plus(*j, x);
        *request = 1;
        break;
    case kNeedPlus:
        x[j->column] = static_cast<T>(j->minus);
        j->stage = kNeedMinus;
        *request = 2;
        break;
    default:
        difference_column(f1, f2, j->m, static_cast<T>(j->plus), static_cast<T>(j->minus),
                          static_cast<T *>(j->fjac) + static_cast<size_t>(j->column) * j->m);
        x[j->column] = static_cast<T>(j->saved);
        if (++j->column < j->n) {
            move_to_plus(*j, x);
            *request = 1;
        } else {
            j->stage = kIdle;
            *request = 0;
        }
        break;
    }
    return kSuccess;
}

template <typename T>
int remove(void **handle) {
    Jacobian *j = live<Jacobian, T>(handle, kJacobian);
    if (j == nullptr) return kInvalidOption;
    j->mark = 0;
    std::free(j);
    *handle = nullptr;
    return kSuccess;
}

// The callback forms on a copy of x (the caller's x is left alone); CALL(xc, f) evaluates F.
template <typename T, typename Call>
int differences(const int *n, const int *m, T *fjac, const T *x, const T *eps, Call call) {
    if (!valid_sizes(n, m) || fjac == nullptr || x == nullptr || !valid_eps(eps)) return kInvalidOption;
    const int nn = *n, mm = *m;
    const size_t bytes = bytes_of(static_cast<long long>(nn) + 2LL * mm, sizeof(T));
    T *xc = bytes != 0 ? static_cast<T *>(std::malloc(bytes)) : nullptr;
    if (xc == nullptr) return kOutOfMemory;
    T *f1 = xc + nn, *f2 = f1 + mm;
    std::memcpy(xc, x, sizeof(T) * nn);
    for (int col = 0; col < nn; ++col) {
        T plus, minus;
        central_points(x[col], static_cast<double>(*eps), &plus, &minus);
        xc[col] = plus;
        call(xc, f1);
        xc[col] = minus;
        call(xc, f2);
        xc[col] = x[col];
        difference_column(f1, f2, mm, plus, minus, fjac + static_cast<size_t>(col) * mm);
    }
    std::free(xc);
    return kSuccess;
}

template <typename T>
using Function = void(int *, int *, T *, T *);
template <typename T>
using FunctionWithData = void(int *, int *, T *, T *, void *);

template <typename T>
int jacobi(Function<T> *fcn, const int *n, const int *m, T *fjac, const T *x, const T *eps) {
    if (fcn == nullptr) return kInvalidOption;
    return differences(n, m, fjac, x, eps, [&](T *xc, T *f) {
        int mm = *m, nn = *n;  // copies: the function may write through its size arguments
        fcn(&mm, &nn, xc, f);
    });
}

template <typename T>
int jacobix(FunctionWithData<T> *fcn, const int *n, const int *m, T *fjac, const T *x, const T *eps, void *user_data) {
    if (fcn == nullptr) return kInvalidOption;
    return differences(n, m, fjac, x, eps, [&](T *xc, T *f) {
        int mm = *m, nn = *n;
        fcn(&mm, &nn, xc, f, user_data);
    });
}

}  // namespace

#define ZRV_JACOBI(P, T)                                                                                             \
    ZRV_REF_EXPORT int P##JACOBI_INIT(void **handle, const int *n, const int *m, T *x, T *fjac, const T *eps) {      \
        return init<T>(handle, n, m, x, fjac, eps);                                                                  \
    }                                                                                                                \
    ZRV_REF_EXPORT int P##JACOBI_SOLVE(void **handle, T *f1, T *f2, int *request) {                                  \
        return solve<T>(handle, f1, f2, request);                                                                    \
    }                                                                                                                \
    ZRV_REF_EXPORT int P##JACOBI_DELETE(void **handle) { return remove<T>(handle); }                                 \
    ZRV_REF_EXPORT int P##JACOBI(Function<T> *fcn, const int *n, const int *m, T *fjac, T *x, const T *eps) {        \
        return jacobi<T>(fcn, n, m, fjac, x, eps);                                                                   \
    }                                                                                                                \
    ZRV_REF_EXPORT int P##JACOBIX(FunctionWithData<T> *fcn, const int *n, const int *m, T *fjac, T *x, const T *eps, \
                                  void *user_data) {                                                                 \
        return jacobix<T>(fcn, n, m, fjac, x, eps, user_data);                                                       \
    }

ZRV_JACOBI(D, double)
ZRV_JACOBI(S, float)
