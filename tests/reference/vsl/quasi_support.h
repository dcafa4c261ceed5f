// Helpers of the quasi-random sequence tests: points in Gray-code order and the net property.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "stream_support.h"

namespace vsl_test {

// x_n of one dimension from its direction numbers v[0..32): the XOR of v_j over the set bits j
// of the Gray code n ^ (n >> 1).
inline unsigned gray_code_point(const std::vector<unsigned> &v, uint32_t n) {
    const uint32_t gray = n ^ (n >> 1);
    unsigned x = 0;
    for (int j = 0; j < 32; ++j)
        if ((gray >> j) & 1) x ^= v[j];
    return x;
}

// The first `points` points of a stream of the given dimension as rows of coordinates, with the
// zero point x_0, which the streams skip, put in front.
inline std::vector<std::vector<unsigned>> first_points(VSLStreamStatePtr stream, int dimension, int points) {
    const std::vector<unsigned> r = bits(stream, dimension * (points - 1));
    std::vector<std::vector<unsigned>> rows(1, std::vector<unsigned>(dimension, 0u));
    for (int i = 0; i + 1 < points; ++i) rows.emplace_back(r.begin() + i * dimension, r.begin() + (i + 1) * dimension);
    return rows;
}

// Whether the 2^m points, restricted to the coordinates in `dims`, form a (t, m, s)-net in base
// 2: every box with sides 2^-d_i (d_1 + ... + d_s = m - t) holds exactly 2^t of them. Reports the
// first box that does not.
inline ::testing::AssertionResult is_net(const std::vector<std::vector<unsigned>> &points, const std::vector<int> &dims,
                                         int m, int t) {
    const int s = static_cast<int>(dims.size());
    std::vector<int> d(s, 0);
    d[s - 1] = m - t;
    while (true) {
        std::vector<int> count(size_t{1} << (m - t), 0);
        for (const std::vector<unsigned> &p : points) {
            uint32_t box = 0;
            for (int i = 0; i < s; ++i)
                if (d[i] > 0) box = (box << d[i]) | (p[dims[i]] >> (32 - d[i]));
            ++count[box];
        }
        for (size_t b = 0; b < count.size(); ++b)
            if (count[b] != 1 << t) {
                std::string sides;
                for (int x : d) sides += std::to_string(x) + " ";
                return ::testing::AssertionFailure() << "box " << b << " of sides 2^-(" << sides << ") holds "
                                                     << count[b] << " points, not " << (1 << t);
            }
        // The next composition of m - t into s parts (the last part takes what is left).
        int i = s - 2;
        while (i >= 0 && d[s - 1] == 0) {
            d[s - 1] += d[i];
            d[i] = 0;
            --i;
        }
        if (i < 0) break;
        ++d[i];
        --d[s - 1];
    }
    return ::testing::AssertionSuccess();
}

}  // namespace vsl_test
