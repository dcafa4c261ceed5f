// Helpers of the quasi-random sequence tests: points in Gray-code order and the net property.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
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

// Direction numbers v_1 .. v_32 from a primitive polynomial of degree s (bit i: coefficient of
// x^i) and m_1 .. m_s, through the integer recurrence
// m_k = 2 a_1 m_(k-1) ^ 4 a_2 m_(k-2) ^ ... ^ 2^s m_(k-s) ^ m_(k-s), v_k = m_k 2^(32-k).
inline std::vector<unsigned> direction_numbers(unsigned polynomial, const std::vector<uint64_t> &initial) {
    int s = 0;
    while (polynomial >> (s + 1)) ++s;
    std::vector<uint64_t> m(initial);
    if (s == 0) m.assign(32, 1);
    for (int k = s; k < 32; ++k) {
        uint64_t x = (m[k - s] << s) ^ m[k - s];
        for (int i = 1; i < s; ++i)
            if ((polynomial >> (s - i)) & 1) x ^= m[k - i] << i;
        m.push_back(x);
    }
    std::vector<unsigned> v;
    for (int k = 0; k < 32; ++k) v.push_back(static_cast<unsigned>(m[k] << (31 - k)));
    return v;
}

// The coordinates of points first .. first + points - 1, point after point, of the dimensions whose
// direction numbers are the rows of v.
inline std::vector<unsigned> expected_sequence(const std::vector<std::vector<unsigned>> &v, uint32_t first,
                                               int points) {
    std::vector<unsigned> r;
    for (uint32_t n = first; n < first + points; ++n)
        for (const std::vector<unsigned> &dimension : v) r.push_back(gray_code_point(dimension, n));
    return r;
}

// The first `points` points of a stream of the given dimension as rows of coordinates, with the
// zero point x_0, which the streams skip, put in front.
inline std::vector<std::vector<unsigned>> first_points(VSLStreamStatePtr stream, int dimension, int points) {
    const std::vector<unsigned> r = bits(stream, dimension * (points - 1));
    std::vector<std::vector<unsigned>> rows(1, std::vector<unsigned>(dimension, 0u));
    for (int i = 0; i + 1 < points; ++i) rows.emplace_back(r.begin() + i * dimension, r.begin() + (i + 1) * dimension);
    return rows;
}

// The image of a stream (vslSaveStreamM).
inline std::vector<char> image_of(VSLStreamStatePtr stream) {
    const int size = vslGetStreamSize(stream);
    EXPECT_GT(size, 0);
    std::vector<char> image(static_cast<size_t>(size > 0 ? size : 0));
    EXPECT_EQ(vslSaveStreamM(stream, image.data()), VSL_STATUS_OK);
    return image;
}

// An image with the 32-bit word at byte `at` of its state (after the 24-byte header) replaced and
// its checksum (FNV-1a of the state, at byte 20) made to match: only the state's own checks can
// refuse it.
inline std::vector<char> with_state_word(std::vector<char> image, size_t at, uint32_t word) {
    std::memcpy(image.data() + 24 + at, &word, 4);
    uint32_t checksum = 2166136261u;
    for (size_t i = 24; i < image.size(); ++i) checksum = (checksum ^ static_cast<unsigned char>(image[i])) * 16777619u;
    std::memcpy(image.data() + 20, &checksum, 4);
    return image;
}

// The 32-bit word at byte `at` of an image's state.
inline uint32_t state_word(const std::vector<char> &image, size_t at) {
    uint32_t word;
    std::memcpy(&word, image.data() + 24 + at, 4);
    return word;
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
