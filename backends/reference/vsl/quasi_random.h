// The coordinate-by-coordinate walk that the Sobol and Niederreiter sequences share (hidden).
// Both are digital sequences in base 2: point x_n of a dimension is the XOR of the direction
// numbers (columns of its generating matrix, most significant bit first) selected by the bits of
// the Gray code of n, so that consecutive points differ by one direction number (Antonov and
// Saleev). The index counts modulo 2^32: after point 2^32 - 1 the sequence starts again at x_0 = 0.
#pragma once

#include <cstdint>

#include "stream.h"

namespace zrv_ref::vsl {

// Direction numbers of one dimension: v[0] is the column of the index's lowest bit.
using DirectionNumbers = uint32_t[kQuasiBits];

// A walk over `dimension` coordinates starting at point x_1 (the zero point x_0 is skipped),
// `point` set to x_1.
void start_walk(QuasiWalk &walk, uint32_t dimension, uint32_t *point, const DirectionNumbers *direction);

// The next count coordinates into raw[0..count).
void walk_fill(QuasiWalk &walk, uint32_t *point, const DirectionNumbers *direction, uint32_t *raw, int count);

// Advances by nskip coordinates, the new point computed directly from its index.
void walk_skip(QuasiWalk &walk, uint32_t *point, const DirectionNumbers *direction, uint64_t nskip);

// Leapfrog: k < nstreams == number of coordinates handed out per point (the dimension, or 1 after
// an earlier leapfrog); otherwise VSL_ERROR_BADARGS.
int walk_leapfrog_status(const QuasiWalk &walk, int k, int nstreams);
// Makes the walk hand out only coordinate k of each point, from the first point whose coordinate
// k has not been handed out yet.
void walk_leapfrog(QuasiWalk &walk, uint32_t *point, const DirectionNumbers *direction, int k);

// Whether a walk read from an image is reachable: dimension in [1, max_dimension], coordinate and
// component in range, and the point the one of its index.
bool walk_valid(const QuasiWalk &walk, uint32_t max_dimension, const uint32_t *point,
                const DirectionNumbers *direction);

}  // namespace zrv_ref::vsl
