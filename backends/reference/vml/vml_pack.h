// Gathering elements into a dense array and scattering them back, by stride, mask or index.
// Strides and indices must not be negative: such a call sets BADSIZE and writes nothing.
#pragma once

#include "vml_errors.h"

namespace zrv_vml {

inline bool valid_stride(int stride) {
    if (stride >= 0) return true;
    bad_size();
    return false;
}
inline bool valid_indices(int n, const int *index) {
    for (int i = 0; i < n; ++i)
        if (index[i] < 0) {
            bad_size();
            return false;
        }
    return true;
}

template <typename T>
void pack_i(int n, const T *a, int incra, T *y) {
    if (!check_call(n, a, y) || !valid_stride(incra)) return;
    for (int i = 0; i < n; ++i) y[i] = a[static_cast<long long>(i) * incra];
}
template <typename T>
void pack_m(int n, const T *a, const int *ma, T *y) {
    if (!check_call(n, a, ma, y)) return;
    for (int i = 0, j = 0; i < n; ++i)
        if (ma[i]) y[j++] = a[i];
}
template <typename T>
void pack_v(int n, const T *a, const int *ia, T *y) {
    if (!check_call(n, a, ia, y) || !valid_indices(n, ia)) return;
    for (int i = 0; i < n; ++i) y[i] = a[ia[i]];
}
template <typename T>
void unpack_i(int n, const T *a, T *y, int incry) {
    if (!check_call(n, a, y) || !valid_stride(incry)) return;
    for (int i = 0; i < n; ++i) y[static_cast<long long>(i) * incry] = a[i];
}
template <typename T>
void unpack_m(int n, const T *a, T *y, const int *my) {
    if (!check_call(n, a, y, my)) return;
    for (int i = 0, j = 0; i < n; ++i)
        if (my[i]) y[i] = a[j++];
}
template <typename T>
void unpack_v(int n, const T *a, T *y, const int *iy) {
    if (!check_call(n, a, y, iy) || !valid_indices(n, iy)) return;
    for (int i = 0; i < n; ++i) y[iy[i]] = a[i];
}

}  // namespace zrv_vml
