// General 4x4 inverse.
//
// Well-conditioned matrices (every transform and projection a frame builds) take the cofactor
// form: 2x2 minors of row pairs, the adjugate and one division, all in four-wide vectors.
// Everything else (nearly singular, singular, or so large or small that the cofactor products
// could leave the float range, and NaN) takes Gauss-Jordan elimination with partial pivoting,
// which decides singularity by an exact-zero pivot. Both forms give the identity exactly for the
// identity and read the whole input before writing, so input and output may be one matrix.
//
// In the elimination, with SSE the whole augmented matrix stays in eight registers, row swaps are
// exchanges under a comparison mask, and each column takes one division (its factors and its
// pivot's reciprocal are lanes of one quotient). Every value is computed with the same single
// operations as in the portable form below, so both give the same bits.

#include <cmath>
#include <cstring>
#include <utility>

#include "Core/Math/Matrix4x4.h"

#if defined(__SSE__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#if defined(__SSE__)

namespace {

// The augmented matrix: row i is [left[i] | right[i]].
struct Rows {
    __m128 left[4];
    __m128 right[4];
};

template <int Lane> inline __m128 Broadcast(__m128 v) {
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(Lane, Lane, Lane, Lane));
}

// Swaps rows Upper and Lower when |Lower[Column]| > |Upper[Column]| (ties keep the order).
template <int Column, int Upper, int Lower> inline void SwapIfLarger(Rows& m) {
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128 larger = _mm_cmpgt_ps(_mm_and_ps(Broadcast<Column>(m.left[Lower]), magnitude),
                                       _mm_and_ps(Broadcast<Column>(m.left[Upper]), magnitude));
    const __m128 left = _mm_and_ps(_mm_xor_ps(m.left[Upper], m.left[Lower]), larger);
    const __m128 right = _mm_and_ps(_mm_xor_ps(m.right[Upper], m.right[Lower]), larger);
    m.left[Upper] = _mm_xor_ps(m.left[Upper], left);
    m.left[Lower] = _mm_xor_ps(m.left[Lower], left);
    m.right[Upper] = _mm_xor_ps(m.right[Upper], right);
    m.right[Lower] = _mm_xor_ps(m.right[Lower], right);
}

// row -= pivotRow * factor, factor being row[Column] / pivotRow[Column] in every lane; in the
// right half, pivot-row entries that are exactly zero are skipped.
template <int Pivot, int Row> inline void Eliminate(Rows& m, __m128 factor) {
    m.left[Row] = _mm_sub_ps(m.left[Row], _mm_mul_ps(factor, m.left[Pivot]));
    // A skipped lane subtracts +0, which leaves every value as it is (-0 included).
    const __m128 skip = _mm_cmpeq_ps(m.right[Pivot], _mm_setzero_ps());
    m.right[Row] =
        _mm_sub_ps(m.right[Row], _mm_andnot_ps(skip, _mm_mul_ps(factor, m.right[Pivot])));
}

template <int Column, int Pivot, int Row> inline void EliminateBack(Rows& m) {
    m.right[Row] =
        _mm_sub_ps(m.right[Row], _mm_mul_ps(m.right[Pivot], Broadcast<Column>(m.left[Row])));
}

// Multiplies the right half of row Column by `reciprocal` (1 / its pivot in every lane).
template <int Column> inline void ScaleRight(Rows& m, __m128 reciprocal) {
    m.right[Column] = _mm_mul_ps(m.right[Column], reciprocal);
}

template <int Column> inline bool ZeroPivot(const Rows& m) {
    return _mm_cvtss_f32(Broadcast<Column>(m.left[Column])) == 0.0f;
}

bool Singular(float* out) {
    std::memset(out, 0, 16 * sizeof(float));
    return false;
}

template <int A, int B, int C, int D> inline __m128 Swizzle(__m128 v) {
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(D, C, B, A));
}
// Lanes (x[A], x[A], y[A], y[A]).
template <int A> inline __m128 PairLanes(__m128 x, __m128 y) {
    return _mm_shuffle_ps(x, y, _MM_SHUFFLE(A, A, A, A));
}

// The cofactor form takes a matrix whose rows' squared lengths q lie in [2^-100, 2^50]
// (so no product below leaves the normal float range) and whose determinant is at least
// kMinHadamardRatio times the product of its row lengths (Hadamard's bound; orthogonal rows
// give 1, so transforms with any scale and perspective projections pass easily, while nearly
// dependent rows go to the elimination).
constexpr double kMinHadamardRatio = 1.0 / 256.0;

// The inverse of the matrix whose rows are the columns of `in`, written row by row: that is
// the inverse of `in` itself, column by column. False (nothing written) sends the matrix to
// the elimination.
bool InvertByCofactors(const float* in, float* out) {
    // Row i of the matrix a is column i of the input.
    const __m128 r0 = _mm_loadu_ps(in);
    const __m128 r1 = _mm_loadu_ps(in + 4);
    const __m128 r2 = _mm_loadu_ps(in + 8);
    const __m128 r3 = _mm_loadu_ps(in + 12);
    // vj = (a1j, a0j, a3j, a2j): the columns of a with rows taken in the order 1, 0, 3, 2.
    __m128 v0 = r1, v1 = r0, v2 = r3, v3 = r2;
    _MM_TRANSPOSE4_PS(v0, v1, v2, v3);

    // Squared row lengths, lanes (q1, q0, q3, q2).
    const __m128 q = _mm_add_ps(_mm_add_ps(_mm_mul_ps(v0, v0), _mm_mul_ps(v1, v1)),
                                _mm_add_ps(_mm_mul_ps(v2, v2), _mm_mul_ps(v3, v3)));
    const __m128 inRange =
        _mm_and_ps(_mm_cmpge_ps(q, _mm_set1_ps(0x1p-100f)), _mm_cmple_ps(q, _mm_set1_ps(0x1p50f)));
    if (_mm_movemask_ps(inRange) != 0xF)
        return false; // NaN fails both comparisons

    // 2x2 minors: s(i, j) of rows 0 and 1, c(i, j) of rows 2 and 3, over column pairs
    // k = (0,1), (0,2), (0,3), (1,2), (1,3), (2,3).
    const __m128 sLow = _mm_sub_ps(_mm_mul_ps(Swizzle<0, 0, 0, 1>(r0), Swizzle<1, 2, 3, 2>(r1)),
                                   _mm_mul_ps(Swizzle<0, 0, 0, 1>(r1), Swizzle<1, 2, 3, 2>(r0)));
    const __m128 sHigh = _mm_sub_ps(_mm_mul_ps(Swizzle<1, 2, 1, 2>(r0), Swizzle<3, 3, 3, 3>(r1)),
                                    _mm_mul_ps(Swizzle<1, 2, 1, 2>(r1), Swizzle<3, 3, 3, 3>(r0)));
    const __m128 cLow = _mm_sub_ps(_mm_mul_ps(Swizzle<0, 0, 0, 1>(r2), Swizzle<1, 2, 3, 2>(r3)),
                                   _mm_mul_ps(Swizzle<0, 0, 0, 1>(r3), Swizzle<1, 2, 3, 2>(r2)));
    const __m128 cHigh = _mm_sub_ps(_mm_mul_ps(Swizzle<1, 2, 1, 2>(r2), Swizzle<3, 3, 3, 3>(r3)),
                                    _mm_mul_ps(Swizzle<1, 2, 1, 2>(r3), Swizzle<3, 3, 3, 3>(r2)));
    // fk = (ck, ck, sk, sk)
    const __m128 f0 = PairLanes<0>(cLow, sLow);
    const __m128 f1 = PairLanes<1>(cLow, sLow);
    const __m128 f2 = PairLanes<2>(cLow, sLow);
    const __m128 f3 = PairLanes<3>(cLow, sLow);
    const __m128 f4 = PairLanes<0>(cHigh, sHigh);
    const __m128 f5 = PairLanes<1>(cHigh, sHigh);

    // Rows of the adjugate before the alternating signs (+, -, +, -).
    const __m128 a0 =
        _mm_add_ps(_mm_sub_ps(_mm_mul_ps(v1, f5), _mm_mul_ps(v2, f4)), _mm_mul_ps(v3, f3));
    const __m128 a1 =
        _mm_sub_ps(_mm_sub_ps(_mm_mul_ps(v2, f2), _mm_mul_ps(v0, f5)), _mm_mul_ps(v3, f1));
    const __m128 a2 =
        _mm_add_ps(_mm_sub_ps(_mm_mul_ps(v0, f4), _mm_mul_ps(v1, f2)), _mm_mul_ps(v3, f0));
    const __m128 a3 =
        _mm_sub_ps(_mm_sub_ps(_mm_mul_ps(v1, f1), _mm_mul_ps(v0, f3)), _mm_mul_ps(v2, f0));
    const __m128 signs = _mm_setr_ps(1.0f, -1.0f, 1.0f, -1.0f);

    // det = row 0 of the adjugate times column 0 of a.
    __m128 products = _mm_mul_ps(_mm_mul_ps(a0, signs), Swizzle<1, 0, 3, 2>(v0));
    products = _mm_add_ps(products, _mm_movehl_ps(products, products));
    products = _mm_add_ss(products, Swizzle<1, 1, 1, 1>(products));
    const float det = _mm_cvtss_f32(products);

    // det^2 >= ratio^2 * q0 q1 q2 q3, in double: the product of the q can pass the float range.
    const __m128d qLow = _mm_cvtps_pd(q);
    const __m128d qHigh = _mm_cvtps_pd(_mm_movehl_ps(q, q));
    const __m128d qPairs = _mm_mul_pd(qLow, qHigh);
    const double qProduct = _mm_cvtsd_f64(qPairs) * _mm_cvtsd_f64(_mm_unpackhi_pd(qPairs, qPairs));
    if (!(double(det) * double(det) >= kMinHadamardRatio * kMinHadamardRatio * qProduct))
        return false;

    const __m128 scale = _mm_div_ps(signs, _mm_set1_ps(det));
    _mm_storeu_ps(out, _mm_mul_ps(a0, scale));
    _mm_storeu_ps(out + 4, _mm_mul_ps(a1, scale));
    _mm_storeu_ps(out + 8, _mm_mul_ps(a2, scale));
    _mm_storeu_ps(out + 12, _mm_mul_ps(a3, scale));
    return true;
}

bool InvertByElimination(const float* in, float* out);

} // namespace

bool InvertMatrix4x4_Full(const float* in, float* out) {
    if (InvertByCofactors(in, out))
        return true;
    return InvertByElimination(in, out);
}

namespace {

bool InvertByElimination(const float* in, float* out) {
    Rows m;
    // Rows of the matrix are the columns of the column-major input.
    m.left[0] = _mm_loadu_ps(in);
    m.left[1] = _mm_loadu_ps(in + 4);
    m.left[2] = _mm_loadu_ps(in + 8);
    m.left[3] = _mm_loadu_ps(in + 12);
    _MM_TRANSPOSE4_PS(m.left[0], m.left[1], m.left[2], m.left[3]);
    m.right[0] = _mm_setr_ps(1, 0, 0, 0);
    m.right[1] = _mm_setr_ps(0, 1, 0, 0);
    m.right[2] = _mm_setr_ps(0, 0, 1, 0);
    m.right[3] = _mm_setr_ps(0, 0, 0, 1);
    const __m128 one = _mm_set1_ps(1.0f);

    // Each column takes one division: its elimination factors and the reciprocal of its pivot
    // (used by the back substitution; a pivot row does not change after its column) share the
    // divisor, so they are the lanes of one quotient.

    // Column 0: the largest magnitude bubbles up; ties keep the upper row.
    SwapIfLarger<0, 2, 3>(m);
    SwapIfLarger<0, 1, 2>(m);
    SwapIfLarger<0, 0, 1>(m);
    if (ZeroPivot<0>(m))
        return Singular(out);
    const __m128 q0 = _mm_div_ps(
        _mm_movelh_ps(_mm_unpacklo_ps(m.left[1], m.left[2]), _mm_unpacklo_ps(m.left[3], one)),
        Broadcast<0>(m.left[0])); // (r1, r2, r3) / pivot, 1 / pivot
    Eliminate<0, 1>(m, Broadcast<0>(q0));
    Eliminate<0, 2>(m, Broadcast<1>(q0));
    Eliminate<0, 3>(m, Broadcast<2>(q0));

    SwapIfLarger<1, 2, 3>(m);
    SwapIfLarger<1, 1, 2>(m);
    if (ZeroPivot<1>(m))
        return Singular(out);
    const __m128 q1 = _mm_div_ps(_mm_movehl_ps(one, _mm_unpacklo_ps(m.left[2], m.left[3])),
                                 Broadcast<1>(m.left[1])); // (r2, r3) / pivot, 1 / pivot
    Eliminate<1, 2>(m, Broadcast<0>(q1));
    Eliminate<1, 3>(m, Broadcast<1>(q1));

    SwapIfLarger<2, 2, 3>(m);
    if (ZeroPivot<2>(m))
        return Singular(out);
    const __m128 q2 = _mm_div_ps(_mm_unpackhi_ps(m.left[3], one),
                                 Broadcast<2>(m.left[2])); // r3 / pivot, 1 / pivot
    Eliminate<2, 3>(m, Broadcast<0>(q2));

    if (ZeroPivot<3>(m))
        return Singular(out);

    ScaleRight<3>(m, _mm_div_ps(one, Broadcast<3>(m.left[3])));
    EliminateBack<3, 3, 2>(m);
    EliminateBack<3, 3, 1>(m);
    EliminateBack<3, 3, 0>(m);
    ScaleRight<2>(m, Broadcast<1>(q2));
    EliminateBack<2, 2, 1>(m);
    EliminateBack<2, 2, 0>(m);
    ScaleRight<1>(m, Broadcast<2>(q1));
    EliminateBack<1, 1, 0>(m);
    ScaleRight<0>(m, Broadcast<3>(q0));

    // Column c of the inverse is lane c of the right halves.
    _MM_TRANSPOSE4_PS(m.right[0], m.right[1], m.right[2], m.right[3]);
    _mm_storeu_ps(out, m.right[0]);
    _mm_storeu_ps(out + 4, m.right[1]);
    _mm_storeu_ps(out + 8, m.right[2]);
    _mm_storeu_ps(out + 12, m.right[3]);
    return true;
}

} // namespace

#else

namespace {

// One augmented row: [row of M | row of the identity].
struct alignas(16) AugmentedRow {
    float v[8];
};

// Written as selects rather than a branch: pivot choices of real matrices are unpredictable.
inline void SwapIfLarger(AugmentedRow*& upper, AugmentedRow*& lower, int column) {
    const bool larger = std::fabs(lower->v[column]) > std::fabs(upper->v[column]);
    AugmentedRow* const newUpper = larger ? lower : upper;
    lower = larger ? upper : lower;
    upper = newUpper;
}

// row -= pivotRow * (row[column] / pivotRow[column]) for the columns right of `column`.
// In the right half, pivot-row entries that are exactly zero are skipped.
// The vector forms compute every lane with the same single operations as the scalar forms;
// left-half lanes at or before the pivot column get values that are never read again.
inline void Eliminate(AugmentedRow& row, const AugmentedRow& pivotRow, int column) {
    const float m = row.v[column] / pivotRow.v[column];
    for (int j = column + 1; j < 4; ++j)
        row.v[j] -= m * pivotRow.v[j];
    for (int j = 4; j < 8; ++j)
        if (pivotRow.v[j] != 0.0f)
            row.v[j] -= m * pivotRow.v[j];
}

inline void EliminateBack(AugmentedRow& row, const AugmentedRow& pivotRow, int column) {
    const float m = row.v[column];
    for (int j = 4; j < 8; ++j)
        row.v[j] -= pivotRow.v[j] * m;
}

inline void ScaleRight(AugmentedRow& row, int column) {
    const float s = 1.0f / row.v[column];
    for (int j = 4; j < 8; ++j)
        row.v[j] *= s;
}
} // namespace

bool InvertMatrix4x4_Full(const float* in, float* out) {
    AugmentedRow storage[4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            storage[r].v[c] = in[c * 4 + r];
            storage[r].v[4 + c] = r == c ? 1.0f : 0.0f;
        }
    AugmentedRow* r0 = &storage[0];
    AugmentedRow* r1 = &storage[1];
    AugmentedRow* r2 = &storage[2];
    AugmentedRow* r3 = &storage[3];

    // Column 0: the largest magnitude bubbles up; ties keep the upper row.
    SwapIfLarger(r2, r3, 0);
    SwapIfLarger(r1, r2, 0);
    SwapIfLarger(r0, r1, 0);
    if (r0->v[0] == 0.0f)
        goto singular;
    Eliminate(*r1, *r0, 0);
    Eliminate(*r2, *r0, 0);
    Eliminate(*r3, *r0, 0);

    SwapIfLarger(r2, r3, 1);
    SwapIfLarger(r1, r2, 1);
    if (r1->v[1] == 0.0f)
        goto singular;
    Eliminate(*r2, *r1, 1);
    Eliminate(*r3, *r1, 1);

    SwapIfLarger(r2, r3, 2);
    if (r2->v[2] == 0.0f)
        goto singular;
    Eliminate(*r3, *r2, 2);

    if (r3->v[3] == 0.0f)
        goto singular;

    ScaleRight(*r3, 3);
    EliminateBack(*r2, *r3, 3);
    EliminateBack(*r1, *r3, 3);
    EliminateBack(*r0, *r3, 3);
    ScaleRight(*r2, 2);
    EliminateBack(*r1, *r2, 2);
    EliminateBack(*r0, *r2, 2);
    ScaleRight(*r1, 1);
    EliminateBack(*r0, *r1, 1);
    ScaleRight(*r0, 0);

    {
        const AugmentedRow* rows[4] = {r0, r1, r2, r3};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                out[c * 4 + r] = rows[r]->v[4 + c];
    }
    return true;

singular:
    std::memset(out, 0, 16 * sizeof(float));
    return false;
}

#endif
