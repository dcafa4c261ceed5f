// The matrix copy, transposition and addition functions of the reference back-end through
// libzrv.so, in their Fortran-callable forms (arguments by address, hidden lengths after them)
// and their C forms (char selectors, scaling factors by value), against plain loops. Outputs are
// filled with a marker first: elements outside the result must keep it.
#include <algorithm>
#include <cctype>

#include "extension_support.h"

using namespace extension_test;
using cf = std::complex<float>;
using cz = std::complex<double>;

// Declares, for one precision prefix, the Fortran-callable forms (all arguments by address, one
// hidden length per character selector at the end) and the C forms (selectors and scaling factors
// by value).
#define DECLARE_TRANSPOSITION(p, P, T)                                                                             \
    void zrv_##p##imatcopy_(const char *, const char *, const size_t *, const size_t *, const T *, T *,            \
                            const size_t *, const size_t *, size_t, size_t);                                       \
    void zrv_##p##omatcopy_(const char *, const char *, const size_t *, const size_t *, const T *, const T *,      \
                            const size_t *, T *, const size_t *, size_t, size_t);                                  \
    void zrv_##p##omatcopy2_(const char *, const char *, const size_t *, const size_t *, const T *, const T *,     \
                             const size_t *, const size_t *, T *, const size_t *, const size_t *, size_t, size_t); \
    void zrv_##p##omatadd_(const char *, const char *, const char *, const size_t *, const size_t *, const T *,    \
                           const T *, const size_t *, const T *, const T *, const size_t *, T *, const size_t *,   \
                           size_t, size_t, size_t);                                                                \
    void ZRV_##P##imatcopy(char, char, size_t, size_t, T, T *, size_t, size_t);                                    \
    void ZRV_##P##omatcopy(char, char, size_t, size_t, T, const T *, size_t, T *, size_t);                         \
    void ZRV_##P##omatcopy2(char, char, size_t, size_t, T, const T *, size_t, size_t, T *, size_t, size_t);        \
    void ZRV_##P##omatadd(char, char, char, size_t, size_t, T, const T *, size_t, T, const T *, size_t, T *, size_t);

extern "C" {
// One set of declarations for each of float, double, complex float and complex double, under the
// prefixes s, d, c and z.
DECLARE_TRANSPOSITION(s, S, float)
DECLARE_TRANSPOSITION(d, D, double)
DECLARE_TRANSPOSITION(c, C, cf)
DECLARE_TRANSPOSITION(z, Z, cz)
}

namespace {

// Each operation's Fortran-callable and C forms behind one signature.
template <typename T>
struct Forms;
// Each specialization sends a call to the C form or the Fortran form. The Fortran form gets its
// selectors by address and a hidden length of 1 for each. omatcopy2 with strided false calls plain
// omatcopy, and the element strides sa and sb are then not passed.
#define TRANSPOSITION_FORMS(p, P, T)                                                                              \
    template <>                                                                                                   \
    struct Forms<T> {                                                                                             \
        static void imatcopy(bool c_form, char o, char t, size_t r, size_t c, T alpha, T *ab, size_t lda,         \
                             size_t ldb) {                                                                        \
            if (c_form)                                                                                           \
                ZRV_##P##imatcopy(o, t, r, c, alpha, ab, lda, ldb);                                               \
            else                                                                                                  \
                zrv_##p##imatcopy_(&o, &t, &r, &c, &alpha, ab, &lda, &ldb, 1, 1);                                 \
        }                                                                                                         \
        static void omatcopy2(bool c_form, bool strided, char o, char t, size_t r, size_t c, T alpha, const T *a, \
                              size_t lda, size_t sa, T *b, size_t ldb, size_t sb) {                               \
            if (!strided && c_form)                                                                               \
                ZRV_##P##omatcopy(o, t, r, c, alpha, a, lda, b, ldb);                                             \
            else if (!strided)                                                                                    \
                zrv_##p##omatcopy_(&o, &t, &r, &c, &alpha, a, &lda, b, &ldb, 1, 1);                               \
            else if (c_form)                                                                                      \
                ZRV_##P##omatcopy2(o, t, r, c, alpha, a, lda, sa, b, ldb, sb);                                    \
            else                                                                                                  \
                zrv_##p##omatcopy2_(&o, &t, &r, &c, &alpha, a, &lda, &sa, b, &ldb, &sb, 1, 1);                    \
        }                                                                                                         \
        static void omatadd(bool c_form, char o, char ta, char tb, size_t r, size_t c, T alpha, const T *a,       \
                            size_t lda, T beta, const T *b, size_t ldb, T *cm, size_t ldc) {                      \
            if (c_form)                                                                                           \
                ZRV_##P##omatadd(o, ta, tb, r, c, alpha, a, lda, beta, b, ldb, cm, ldc);                          \
            else                                                                                                  \
                zrv_##p##omatadd_(&o, &ta, &tb, &r, &c, &alpha, a, &lda, &beta, b, &ldb, cm, &ldc, 1, 1, 1);      \
        }                                                                                                         \
    };
TRANSPOSITION_FORMS(s, S, float)
TRANSPOSITION_FORMS(d, D, double)
TRANSPOSITION_FORMS(c, C, cf)
TRANSPOSITION_FORMS(z, Z, cz)

bool transposes(char t) { return std::toupper(t) == 'T' || std::toupper(t) == 'C'; }
// 'R' conjugates without transposing, since transposes accepts only 'T' and 'C'; both checks
// ignore case.
bool conjugates(char t) { return std::toupper(t) == 'C' || std::toupper(t) == 'R'; }
// Any ordering but 'R' or 'r' reads as column-major here, so the local reference never rejects a
// selector.
bool row_major(char o) { return std::toupper(o) == 'R'; }

// A matrix of R x C elements in ordering O with element stride S: its leading dimension (one
// spare element) and the length of its storage.
struct Shape {
    // ld is the leading dimension and size the number of elements to allocate.
    size_t ld, size;
};
// The minor dimension runs along contiguous storage. ld = (minor - 1) * s + 2 leaves one spare
// element past the last one. Example: column-major 3 x 5 with s = 2 gives minor 3, ld 6 and size
// 30.
Shape shape(char o, size_t r, size_t c, size_t s = 1) {
    const size_t minor = row_major(o) ? c : r, major = row_major(o) ? r : c;
    const size_t ld = (minor - 1) * s + 2;
    return {ld, ld * major};
}

// B := alpha * op(A), A rows x cols: the definition, element by element.
template <typename T>
void plain_copy(char o, char t, size_t rows, size_t cols, T alpha, const std::vector<T> &a, size_t lda, size_t sa,
                std::vector<T> &b, size_t ldb, size_t sb) {
    const bool rm = row_major(o);
    // The result has swapped dimensions only when the selector transposes, e.g. 3 x 5 becomes 5 x
    // 3 with 'T'.
    const size_t br = transposes(t) ? cols : rows, bc = transposes(t) ? rows : cols;
    for (size_t i = 0; i < br; ++i)
        for (size_t j = 0; j < bc; ++j) {
            // When transposing, result element (i, j) comes from A's (j, i); the same ordering rm
            // applies to A and B.
            const T x = transposes(t) ? a[at(rm, j, i, lda, sa)] : a[at(rm, i, j, lda, sa)];
            // Only result positions are written, so padding and stride gaps in b keep whatever
            // they held.
            b[at(rm, i, j, ldb, sb)] = alpha * conj_if(x, conjugates(t));
        }
}

template <typename T>
T marker() {
    // Outputs start filled with this value, so any position the routine should not write can be
    // told apart afterwards.
    return scalar<T>(99, -99);
}

template <typename T>
class Transposition : public testing::Test {};
// Runs every test below once for each type in Precisions.
TYPED_TEST_SUITE(Transposition, Precisions);

// Lower-case letters are included so the routines must accept selectors in either case.
const char kOrderings[] = {'C', 'R', 'c', 'r'};
// All four selectors in both cases: none, transpose, conjugate transpose, and conjugate alone.
const char kTrans[] = {'N', 'T', 'C', 'R', 'n', 't', 'c', 'r'};

// Every ordering and selector, a rectangular source, leading dimensions beyond the minimum;
// with element strides 1 (omatcopy) and 2 and 3 (omatcopy2).
TYPED_TEST(Transposition, OmatcopyAndOmatcopy2MatchTheDefinition) {
    using T = TypeParam;
    // A rectangular source makes a transposition change the shape, which a square one would hide.
    const size_t rows = 3, cols = 5;
    const T alpha = scalar<T>(1.5, -0.5);
    for (bool c_form : {false, true})
        for (size_t stride : {1, 2})
            for (char o : kOrderings)
                for (char t : kTrans) {
                    SCOPED_TRACE(testing::Message() << (c_form ? "C form" : "Fortran form") << " stride " << stride
                                                    << " ordering " << o << " trans " << t);
                    // With stride 2, B gets stride 3, so source and destination strides differ;
                    // stride 1 uses plain omatcopy, where both are 1.
                    const size_t sa = stride, sb = stride == 1 ? 1 : 3;
                    const Shape sh_a = shape(o, rows, cols, sa);
                    // B's shape follows the result, so it is transposed for 'T' and 'C'.
                    const Shape sh_b = transposes(t) ? shape(o, cols, rows, sb) : shape(o, rows, cols, sb);
                    const auto a = random_values<T>(sh_a.size, 1);
                    // expected starts as the same marker-filled buffer, so gaps and spare elements
                    // must hold the marker in both.
                    std::vector<T> b(sh_b.size, marker<T>()), expected = b;
                    Forms<T>::omatcopy2(c_form, stride != 1, o, t, rows, cols, alpha, a.data(), sh_a.ld, sa, b.data(),
                                        sh_b.ld, sb);
                    plain_copy(o, t, rows, cols, alpha, a, sh_a.ld, sa, expected, sh_b.ld, sb);
                    // The whole buffer is compared, so a write outside the result fails just like
                    // a wrong value.
                    expect_near_all(b, expected);
                }
}

// In place, square and rectangular: the leading dimension changes with the shape.
TYPED_TEST(Transposition, ImatcopyTransformsInPlace) {
    using T = TypeParam;
    const T alpha = scalar<T>(-2, 0.25);
    // One square and two rectangular shapes, one wider and one taller, so the output leading
    // dimension differs from the input one when transposing.
    const size_t shapes[][2] = {{4, 4}, {3, 5}, {5, 2}};
    for (bool c_form : {false, true})
        for (const auto &dims : shapes)
            for (char o : kOrderings)
                for (char t : kTrans) {
                    const size_t rows = dims[0], cols = dims[1];
                    SCOPED_TRACE(testing::Message() << (c_form ? "C form " : "Fortran form ") << rows << "x" << cols
                                                    << " ordering " << o << " trans " << t);
                    // sh_a gives the input layout (lda) and sh_b the output layout (ldb), which
                    // the routine uses for the same storage.
                    const Shape sh_a = shape(o, rows, cols);
                    const Shape sh_b = transposes(t) ? shape(o, cols, rows) : shape(o, rows, cols);
                    // The buffer must hold the larger of the two layouts; seed 2 keeps the data
                    // apart from the other tests.
                    const auto original = random_values<T>(std::max(sh_a.size, sh_b.size), 2);
                    auto ab = original, expected = original;
                    Forms<T>::imatcopy(c_form, o, t, rows, cols, alpha, ab.data(), sh_a.ld, sh_b.ld);
                    // The reference reads the untouched original, since the routine overwrites ab
                    // as it goes. Positions outside the result must still hold their original
                    // values.
                    plain_copy(o, t, rows, cols, alpha, original, sh_a.ld, 1, expected, sh_b.ld, 1);
                    expect_near_all(ab, expected);
                }
}

// C := alpha * op(A) + beta * op(B), C rows x cols, with different selectors for A and B.
TYPED_TEST(Transposition, OmataddMatchesTheDefinition) {
    using T = TypeParam;
    const size_t rows = 3, cols = 4;
    const T alpha = scalar<T>(0.5, 1), beta = scalar<T>(-1.25, 0.5);
    // Pairs mix the selectors for A and B, including conjugate-only 'R' on either side, so each
    // operand is seen to obey its own selector.
    const char pairs[][2] = {{'N', 'N'}, {'T', 'C'}, {'R', 'T'}, {'C', 'N'}, {'N', 'R'}};
    for (bool c_form : {false, true})
        for (char o : kOrderings)
            for (const auto &p : pairs) {
                const char ta = p[0], tb = p[1];
                SCOPED_TRACE(testing::Message() << (c_form ? "C form" : "Fortran form") << " ordering " << o
                                                << " transa " << ta << " transb " << tb);
                // Each operand's storage is shaped as op applied to it must give rows x cols, so
                // it is transposed when its selector transposes.
                const Shape sh_a = transposes(ta) ? shape(o, cols, rows) : shape(o, rows, cols);
                const Shape sh_b = transposes(tb) ? shape(o, cols, rows) : shape(o, rows, cols);
                const Shape sh_c = shape(o, rows, cols);
                const auto a = random_values<T>(sh_a.size, 3), b = random_values<T>(sh_b.size, 4);
                // C always has the result shape rows x cols; it starts as markers, like expected.
                std::vector<T> c(sh_c.size, marker<T>()), expected = c;
                Forms<T>::omatadd(c_form, o, ta, tb, rows, cols, alpha, a.data(), sh_a.ld, beta, b.data(), sh_b.ld,
                                  c.data(), sh_c.ld);
                const bool rm = row_major(o);
                for (size_t i = 0; i < rows; ++i)
                    for (size_t j = 0; j < cols; ++j) {
                        // Each operand is read through its own selector; the reference below
                        // conjugates each separately.
                        const T x = transposes(ta) ? a[at(rm, j, i, sh_a.ld)] : a[at(rm, i, j, sh_a.ld)];
                        const T y = transposes(tb) ? b[at(rm, j, i, sh_b.ld)] : b[at(rm, i, j, sh_b.ld)];
                        expected[at(rm, i, j, sh_c.ld)] =
                            alpha * conj_if(x, conjugates(ta)) + beta * conj_if(y, conjugates(tb));
                    }
                expect_near_all(c, expected);
            }
}

// An unknown ordering or selector writes nothing.
TYPED_TEST(Transposition, UnknownSelectorsWriteNothing) {
    using T = TypeParam;
    const auto a = random_values<T>(16, 5);
    // Each triple puts the unknown 'X' in a different place: the ordering, the first selector,
    // then the second selector.
    const char bad[][3] = {{'X', 'N', 'N'}, {'C', 'X', 'N'}, {'R', 'N', 'X'}};
    for (bool c_form : {false, true})
        for (const auto &s : bad) {
            std::vector<T> b(16, marker<T>()), ab = a;
            if (s[2] == 'N') {  // the third selector is omatadd's only
                // 2 x 2 into storage with leading dimension 4, so every possible write lands
                // inside the 16 elements.
                Forms<T>::omatcopy2(c_form, false, s[0], s[1], 2, 2, T(1), a.data(), 4, 1, b.data(), 4, 1);
                // In place on a 2 x 3 matrix with both leading dimensions 4; ab must come back
                // equal to a.
                Forms<T>::imatcopy(c_form, s[0], s[1], 2, 3, T(1), ab.data(), 4, 4);
            }
            // omatadd runs for all three triples, with a as both operands.
            Forms<T>::omatadd(c_form, s[0], s[1], s[2], 2, 2, T(1), a.data(), 4, T(1), a.data(), 4, b.data(), 4);
            // A rejected call must leave every one of the 16 markers in place.
            EXPECT_EQ(b, std::vector<T>(16, marker<T>()));
            EXPECT_EQ(ab, a);
        }
}

}  // namespace
