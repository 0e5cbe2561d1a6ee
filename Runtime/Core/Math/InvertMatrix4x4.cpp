// General 4x4 inverse by Gauss-Jordan elimination with partial pivoting.

#include <cmath>
#include <cstring>
#include <utility>

#include "Core/Math/Matrix4x4.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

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
#if defined(__SSE__)
inline void Eliminate(AugmentedRow& row, const AugmentedRow& pivotRow, int column) {
    const __m128 m = _mm_set1_ps(row.v[column] / pivotRow.v[column]);
    const __m128 pivotLeft = _mm_load_ps(pivotRow.v);
    const __m128 pivotRight = _mm_load_ps(pivotRow.v + 4);
    const __m128 left = _mm_sub_ps(_mm_load_ps(row.v), _mm_mul_ps(m, pivotLeft));
    const __m128 right = _mm_load_ps(row.v + 4);
    const __m128 updated = _mm_sub_ps(right, _mm_mul_ps(m, pivotRight));
    const __m128 skip = _mm_cmpeq_ps(pivotRight, _mm_setzero_ps());
    _mm_store_ps(row.v, left);
    _mm_store_ps(row.v + 4, _mm_or_ps(_mm_and_ps(skip, right), _mm_andnot_ps(skip, updated)));
}

inline void EliminateBack(AugmentedRow& row, const AugmentedRow& pivotRow, int column) {
    const __m128 m = _mm_set1_ps(row.v[column]);
    _mm_store_ps(row.v + 4,
                 _mm_sub_ps(_mm_load_ps(row.v + 4), _mm_mul_ps(_mm_load_ps(pivotRow.v + 4), m)));
}

inline void ScaleRight(AugmentedRow& row, int column) {
    const __m128 s = _mm_set1_ps(1.0f / row.v[column]);
    _mm_store_ps(row.v + 4, _mm_mul_ps(_mm_load_ps(row.v + 4), s));
}
#else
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
#endif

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
