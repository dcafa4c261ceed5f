// The Gray-code walk of the base-2 quasi-random sequences (see quasi_random.h).
#include "quasi_random.h"

namespace zrv_ref::vsl {
namespace {

// Coordinates handed out per point.
uint32_t per_point(const QuasiWalk &walk) { return walk.component == kAllComponents ? walk.dimension : 1; }

// x_n = XOR of v_j over the set bits j of gray(n) = n ^ (n >> 1).
void point_of(uint32_t index, uint32_t dimension, uint32_t *point, const DirectionNumbers *direction) {
    // Bit j of gray(index) selects direction number j, so index 3 gives gray 3 ^ 1 = 2 and x_3 is
    // direction[d][1] alone.
    const uint32_t gray = index ^ (index >> 1);
    for (uint32_t d = 0; d < dimension; ++d) {
        uint32_t x = 0;
        for (int j = 0; j < kQuasiBits; ++j)
            if ((gray >> j) & 1) x ^= direction[d][j];
        point[d] = x;
    }
}

// From x_n to x_(n+1): gray(n + 1) differs from gray(n) in the bit of n + 1's lowest set bit.
void next_point(QuasiWalk &walk, uint32_t *point, const DirectionNumbers *direction) {
    // The index wraps modulo 2^32; index 0 is handled apart since it has no set bit for
    // __builtin_ctz.
    ++walk.index;
    if (walk.index == 0) {  // wrapped: x_0
        for (uint32_t d = 0; d < walk.dimension; ++d) point[d] = 0;
    } else {
        // Index 4 gives bit 2: gray(3) = 2 and gray(4) = 6 differ only in bit 2, so one XOR per
        // coordinate moves the point on.
        const int bit = __builtin_ctz(walk.index);
        for (uint32_t d = 0; d < walk.dimension; ++d) point[d] ^= direction[d][bit];
    }
    // A fresh point starts handing out from its first coordinate.
    walk.coordinate = 0;
}

}  // namespace

void start_walk(QuasiWalk &walk, uint32_t dimension, uint32_t *point, const DirectionNumbers *direction) {
    walk.dimension = dimension;
    walk.coordinate = 0;
    // Index 1 because x_0 is skipped; point_of(1) is the lowest direction number of each
    // dimension.
    walk.index = 1;
    walk.component = kAllComponents;
    point_of(1, dimension, point, direction);
}

void walk_fill(QuasiWalk &walk, uint32_t *point, const DirectionNumbers *direction, uint32_t *raw, int count) {
    const uint32_t per = per_point(walk);
    for (int i = 0; i < count; ++i) {
        // A point is advanced lazily, only when the next coordinate is asked for, so coordinate ==
        // per means the current point is fully handed out but still held.
        if (walk.coordinate >= per) next_point(walk, point, direction);
        // After a leapfrog per is 1 and every value is coordinate `component` of successive
        // points.
        raw[i] = point[walk.component == kAllComponents ? walk.coordinate : walk.component];
        ++walk.coordinate;
    }
}

void walk_skip(QuasiWalk &walk, uint32_t *point, const DirectionNumbers *direction, uint64_t nskip) {
    const uint64_t per = per_point(walk);
    // nskip < 2^63 and coordinate <= per <= 3667: the sum fits.
    const uint64_t position = walk.coordinate + nskip;
    // With per 3, coordinate 2 and nskip 4, position is 6: two points on, coordinate 0.
    const uint64_t points = position / per;
    walk.coordinate = static_cast<uint32_t>(position % per);
    if (points == 0) return;
    // The point is rebuilt from the new index with point_of, not by repeated single-bit steps.
    walk.index += static_cast<uint32_t>(points);  // modulo 2^32
    point_of(walk.index, walk.dimension, point, direction);
}

int walk_leapfrog_status(const QuasiWalk &walk, int k, int nstreams) {
    // nstreams must equal the count handed out per point: the dimension on a fresh walk, 1 once a
    // leapfrog has been made.
    return static_cast<uint32_t>(nstreams) == per_point(walk) && k < nstreams ? VSL_STATUS_OK : VSL_ERROR_BADARGS;
}

void walk_leapfrog(QuasiWalk &walk, uint32_t *point, const DirectionNumbers *direction, int k) {
    if (walk.component != kAllComponents) return;  // a single component: k == 0, nothing changes
    // With coordinate 2 of a point next, k = 1 is already handed out so the walk moves to the next
    // point; k = 2 stays on this point.
    if (walk.coordinate > static_cast<uint32_t>(k)) next_point(walk, point, direction);
    walk.component = static_cast<uint32_t>(k);
    // Coordinate 0 with per 1 marks coordinate k of the current point as not yet handed out.
    walk.coordinate = 0;
}

bool walk_valid(const QuasiWalk &walk, uint32_t max_dimension, const uint32_t *point,
                const DirectionNumbers *direction) {
    if (walk.dimension < 1 || walk.dimension > max_dimension) return false;
    if (walk.component != kAllComponents && walk.component >= walk.dimension) return false;
    // coordinate may equal per: a fully handed-out point not yet advanced.
    if (walk.coordinate > per_point(walk)) return false;
    uint32_t expected[kNiederreiterMaxDimension > kSobolMaxDimension ? kNiederreiterMaxDimension : kSobolMaxDimension];
    // The stored point must match the one recomputed from the index.
    point_of(walk.index, walk.dimension, expected, direction);
    for (uint32_t d = 0; d < walk.dimension; ++d)
        if (expected[d] != point[d]) return false;
    return true;
}

}  // namespace zrv_ref::vsl
