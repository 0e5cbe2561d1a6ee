/*
 * Copies, transposes and multiplies 4x4 matrices a column of four floats at a time. Columns are
 * loaded into Lanes values, combined there and stored last, and the rule that an output may be an
 * input rests on that order. Single and array products share MultiplyInto.
 */
#include "Core/Math/MatrixKernels.h"

#include "Core/Math/SimdLanes.h"

void CopyMatrix4x4(const float* source, float* destination) {
    using namespace SimdLanes;
    // All sixteen floats are held before the first store, so even partly overlapping ranges copy
    // correctly.
    const Lanes c0 = Load4(source), c1 = Load4(source + 4);
    const Lanes c2 = Load4(source + 8), c3 = Load4(source + 12);
    Store4(destination, c0);
    Store4(destination + 4, c1);
    Store4(destination + 8, c2);
    Store4(destination + 12, c3);
}

void TransposeMatrix4x4(const float* source, float* destination) {
    using namespace SimdLanes;
    Lanes c0 = Load4(source), c1 = Load4(source + 4);
    Lanes c2 = Load4(source + 8), c3 = Load4(source + 12);
    // Afterwards c0 holds the first float of each source column, which is the source's first row:
    // destination[1] receives source[4].
    Transpose(c0, c1, c2, c3);
    Store4(destination, c0);
    Store4(destination + 4, c1);
    Store4(destination + 8, c2);
    Store4(destination + 12, c3);
}

namespace MatrixKernelsImpl {
using namespace SimdLanes;

// Both operands are read before anything is stored, so out may alias a or b.
inline void MultiplyInto(const float* a, const float* b, float* out) {
    // Result column j is the sum of a's columns weighted by the four floats of b's column j, so a
    // is loaded once and serves all four.
    const Columns ca = LoadColumns(a);
    const Lanes r0 = ProductColumn(ca, b), r1 = ProductColumn(ca, b + 4);
    const Lanes r2 = ProductColumn(ca, b + 8), r3 = ProductColumn(ca, b + 12);
    Store4(out, r0);
    Store4(out + 4, r1);
    Store4(out + 8, r2);
    Store4(out + 12, r3);
}

} // namespace MatrixKernelsImpl

void MultiplyMatrices4x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out) {
    using namespace SimdLanes;
    using namespace MatrixKernelsImpl;
    MultiplyInto(a.m_Data, b.m_Data, out.m_Data);
}

void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count) {
    using namespace SimdLanes;
    using namespace MatrixKernelsImpl;
    // Aliasing is only covered index by index: with out = a + 1, step i would overwrite a[i + 1]
    // before it is read.
    for (int i = 0; i < count; ++i)
        MultiplyInto(a[i].m_Data, b[i].m_Data, out[i].m_Data);
}

void MultiplyMatrixArrayWithBase(const Matrix4x4f& base, const Matrix4x4f* a, const Matrix4x4f* b,
                                 Matrix4x4f* out, int count) {
    using namespace SimdLanes;
    using namespace MatrixKernelsImpl;
    // Loaded once by value, so the loop keeps using the original base even if a store changes that
    // matrix.
    const Columns cb = LoadColumns(base.m_Data);
    for (int i = 0; i < count; ++i) {
        float ab[16];
        MultiplyInto(a[i].m_Data, b[i].m_Data, ab);
        const Lanes r0 = ProductColumn(cb, ab), r1 = ProductColumn(cb, ab + 4);
        const Lanes r2 = ProductColumn(cb, ab + 8), r3 = ProductColumn(cb, ab + 12);
        Store4(out[i].m_Data, r0);
        Store4(out[i].m_Data + 4, r1);
        Store4(out[i].m_Data + 8, r2);
        Store4(out[i].m_Data + 12, r3);
    }
}
