/*
 * Multiplies arrays of vectors by one matrix, either as points, which the translation moves, or as
 * directions, which it does not. Each public function copies the upper three rows into an
 * Affine3x4 and then loops over the elements. The strided forms pass tightly packed data to the
 * contiguous loops and otherwise walk byte pointers, moving every element through a local.
 */
#include "Core/Math/MatrixArrays.h"

#include <cstring>

#include "Core/Math/Matrix4x4.h"

namespace {

// The matrix is read once into locals so that the loops stream through the arrays.
struct Affine3x4 {
    // The digits are row then column, so m03, m13 and m23 are the translation. The fourth row is
    // not kept.
    float m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23;

    explicit Affine3x4(const Matrix4x4f& m)
        : m00(m.Get(0, 0)), m01(m.Get(0, 1)), m02(m.Get(0, 2)), m03(m.Get(0, 3)), m10(m.Get(1, 0)),
          m11(m.Get(1, 1)), m12(m.Get(1, 2)), m13(m.Get(1, 3)), m20(m.Get(2, 0)), m21(m.Get(2, 1)),
          m22(m.Get(2, 2)), m23(m.Get(2, 3)) {}

    // With an identity block and translation (5, 0, 0), the point (1, 2, 3) becomes (6, 2, 3),
    // while Direction leaves it at (1, 2, 3).
    Vector3f Point(const Vector3f& p) const {
        return Vector3f(m00 * p.x + m01 * p.y + m02 * p.z + m03,
                        m10 * p.x + m11 * p.y + m12 * p.z + m13,
                        m20 * p.x + m21 * p.y + m22 * p.z + m23);
    }
    Vector3f Direction(const Vector3f& v) const {
        return Vector3f(m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
                        m20 * v.x + m21 * v.y + m22 * v.z);
    }
};

// Strided elements need not be aligned: copy them through locals.
inline Vector3f LoadVector(const unsigned char* p) {
    Vector3f v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}
inline void StoreVector(unsigned char* p, const Vector3f& v) {
    std::memcpy(p, &v, sizeof(v));
}

} // namespace

void TransformDirectionArray(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count) {
    const Affine3x4 a(m);
    // The result is complete before out[i] is written, so in and out may be the same array.
    for (int i = 0; i < count; ++i)
        out[i] = a.Direction(in[i]);
}

void TransformDirectionArrayStrided(const Matrix4x4f& m, const void* in, size_t inStride, void* out,
                                    size_t outStride, int count) {
    // Both strides must equal the element size; if just one side is packed, the byte loop below
    // handles the pair.
    if (inStride == sizeof(Vector3f) && outStride == sizeof(Vector3f)) {
        TransformDirectionArray(m, static_cast<const Vector3f*>(in), static_cast<Vector3f*>(out),
                                count);
        return;
    }
    const Affine3x4 a(m);
    const unsigned char* src = static_cast<const unsigned char*>(in);
    unsigned char* dst = static_cast<unsigned char*>(out);
    // With a stride of 32, element 2 starts at byte 64. A store touches only sizeof(Vector3f)
    // bytes, so other fields interleaved in the output keep their values.
    for (int i = 0; i < count; ++i, src += inStride, dst += outStride)
        StoreVector(dst, a.Direction(LoadVector(src)));
}

void TransformPointArrayContiguous(const Matrix4x4f& m, const Vector3f* in, Vector3f* out,
                                   int count) {
    const Affine3x4 a(m);
    for (int i = 0; i < count; ++i)
        out[i] = a.Point(in[i]);
}

void TransformPointArray(const Matrix4x4f& m, const void* in, size_t inStride, void* out,
                         size_t outStride, int count) {
    if (inStride == sizeof(Vector3f) && outStride == sizeof(Vector3f)) {
        TransformPointArrayContiguous(m, static_cast<const Vector3f*>(in),
                                      static_cast<Vector3f*>(out), count);
        return;
    }
    const Affine3x4 a(m);
    const unsigned char* src = static_cast<const unsigned char*>(in);
    unsigned char* dst = static_cast<unsigned char*>(out);
    for (int i = 0; i < count; ++i, src += inStride, dst += outStride)
        StoreVector(dst, a.Point(LoadVector(src)));
}
