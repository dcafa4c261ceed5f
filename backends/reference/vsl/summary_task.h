// The summary-statistics task object and what its units share (all hidden).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#define ZRV_VSL_BACKEND 1
#include "zrv_vsl.h"

namespace zrv_ref::vsl {

// Parameter codes run from 1 to kLastParameter; the task keeps the caller's address of each.
constexpr int kLastParameter = VSL_SS_ED_CP_STORAGE;

// Whether a parameter's address points at ints (vsliSSEditTask) rather than the task's reals.
bool integer_parameter(int parameter);

// The running sums behind the moment-like estimates of the selected components: weights, means,
// central sums of order 2-4 and central cross-product sums, raw sums, extremes. Kept between
// Compute calls so that blocks accumulate exactly (the merge of Chan, Golub and LeVeque, with
// Pebay's terms for orders 3 and 4).
struct MomentState {
    int components = 0;
    double weight = 0, squared_weight = 0;
    bool cross = false;                       // whether the cross-product sums are kept
    std::vector<double> mean, s2, s3, s4;     // per component
    std::vector<long double> r1, r2, r3, r4;  // raw sums of powers 1-4
    std::vector<double> min, max;
    std::vector<double> c;  // components x components central cross sums
    void reset(int k, bool with_cross);
    // Adds another state of the same components (the other's weight may be 0).
    void merge(const MomentState &other);
};

constexpr uint32_t kLiveTask = 0x5a525353u;
struct SummaryTask {
    uint32_t mark;
    bool single;  // float arrays (vslsSSNewTask) rather than double ones
    const void *address[kLastParameter + 1];
    MomentState moments;
    // Streaming quantiles: every observation seen since the parameters were last edited, per
    // selected component.
    std::vector<std::vector<double>> stream_values;
};

// The live task behind a handle, or null.
SummaryTask *live_task(void *handle);

inline const int *int_parameter(const SummaryTask &task, int parameter) {
    return static_cast<const int *>(task.address[parameter]);
}

// The observations of one Compute, read from the task's addresses and widened to double.
struct Observations {
    int p = 0, n = 0;
    std::vector<int> selected;  // the components to compute, in order
    std::vector<double> x;      // selected.size() rows of n values
    std::vector<double> w;      // n weights
    double weight = 0, squared_weight = 0;
    const double *row(size_t c) const { return x.data() + c * static_cast<size_t>(n); }
};

// Checks the task's dimension, count, storage, observations, indices and weights and reads
// them. Returns 0 or the status.
int read_observations(const SummaryTask &task, Observations *obs);

// Sums of one block by two passes (FAST), by one pass (1PASS), or around given means.
void block_moments_two_pass(const Observations &obs, bool cross, MomentState *state);
void block_moments_one_pass(const Observations &obs, bool cross, MomentState *state);
void block_moments_around(const Observations &obs, const double *mean, bool cross, MomentState *state);

// Whether a matrix storage code is one of FULL, L_PACKED, U_PACKED.
inline bool matrix_storage(int storage) {
    return storage == VSL_SS_MATRIX_STORAGE_FULL || storage == VSL_SS_MATRIX_STORAGE_L_PACKED ||
           storage == VSL_SS_MATRIX_STORAGE_U_PACKED;
}
// The number of values a k x k symmetric matrix takes in a storage.
inline size_t matrix_size(int k, int storage) {
    const size_t m = static_cast<size_t>(k);
    return storage == VSL_SS_MATRIX_STORAGE_FULL ? m * m : m * (m + 1) / 2;
}
// The position of element (i, j) of a symmetric k x k matrix in a storage.
inline size_t matrix_index(int k, int storage, int i, int j) {
    const size_t m = static_cast<size_t>(k);
    if (storage == VSL_SS_MATRIX_STORAGE_FULL) return static_cast<size_t>(i) * m + static_cast<size_t>(j);
    if (i < j) {
        const int t = i;
        i = j, j = t;
    }
    // Now i >= j. L_PACKED, row i: i (i + 1) / 2 + j. U_PACKED, row j of the upper triangle
    // starts after j rows of lengths m, m - 1, ...
    if (storage == VSL_SS_MATRIX_STORAGE_L_PACKED) return static_cast<size_t>(i) * (i + 1) / 2 + j;
    return static_cast<size_t>(j) * m - static_cast<size_t>(j) * (j - 1) / 2 + static_cast<size_t>(i - j);
}

// Reads element (i, j) of a symmetric matrix in a storage, or writes a full k x k one into it.
template <typename T>
double matrix_at(const T *a, int k, int storage, int i, int j) {
    return static_cast<double>(a[matrix_index(k, storage, i, j)]);
}
template <typename T>
void store_matrix(const double *full, int k, int storage, T *a) {
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) a[matrix_index(k, storage, i, j)] = static_cast<T>(full[i * k + j]);
}

}  // namespace zrv_ref::vsl
