// The caller's direction numbers (generating-matrix columns) of quasi-random streams that are too
// large to live in a stream (Sobol beyond 40 dimensions, Niederreiter): each distinct table is kept
// once, read-only, for the rest of the process, and every stream made from the same numbers shares
// it. A stream holds the table's id and check word; an image of such a stream loads in the process
// that made it (an id unknown here, or whose check word or dimension differs, is refused).
#pragma once

#include <cstdint>

#include "quasi_random.h"

namespace zrv_ref::vsl {

struct KeptTable {
    uint32_t id;     // 1, 2, ...; 0: none (memory was short)
    uint32_t check;  // FNV-1a hash of the rows
};

// Keeps `dimension` rows, or finds the same rows kept before.
KeptTable keep_directions(const DirectionNumbers *rows, uint32_t dimension);

// The rows of a kept table, or null when none has that id, check word and dimension.
const DirectionNumbers *kept_directions(KeptTable table, uint32_t dimension);

}  // namespace zrv_ref::vsl
