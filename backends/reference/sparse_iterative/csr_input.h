// Validation of the one-based CSR input (three-array variation) of the incomplete factorisations.
#pragma once

#include "rci.h"

namespace zrv_ref {
namespace iterative {

enum CsrFault { kCsrFine = 0, kCsrRows, kCsrColumnRange, kCsrColumnOrder };

// Whether ia starts at 1 and never decreases, and each row's column indices lie in 1..n in
// strictly increasing order. DIAGONAL (n elements, may be null) receives the zero-based position of
// each row's diagonal, or -1.
ZRV_REF_HIDDEN CsrFault check_csr(int n, const int *ia, const int *ja, int *diagonal);

}  // namespace iterative
}  // namespace zrv_ref
