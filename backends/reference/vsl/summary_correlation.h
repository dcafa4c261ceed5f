// The nearest positive semidefinite correlation matrix by spectral decomposition (hidden).
#pragma once

#include <vector>

#include "summary_task.h"

namespace zrv_ref::vsl {

// Checks the addresses and computes the parameterized correlation of the selected components
// (full, k x k) into *result; returns 0 or the status.
int parameterize_correlation(const SummaryTask &task, int k, std::vector<double> *result);

template <typename T>
void write_parameterized_correlation(const SummaryTask &task, int k, const std::vector<double> &result) {
    const int *s = int_parameter(task, VSL_SS_ED_PARAMTR_COR_STORAGE);
    store_matrix(result.data(), k, s == nullptr ? VSL_SS_MATRIX_STORAGE_FULL : *s,
                 static_cast<T *>(const_cast<void *>(task.address[VSL_SS_ED_PARAMTR_COR])));
}

}  // namespace zrv_ref::vsl
