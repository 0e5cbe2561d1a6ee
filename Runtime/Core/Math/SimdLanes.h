#pragma once
// Four float lanes for the maths kernels: SSE2 where the target has it, plain floats
// elsewhere, one set of operations for both so every kernel has a single body. Internal to
// the maths library.

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace SimdLanes {

#if defined(__SSE2__)
struct Lanes {
    __m128 v;
};
inline Lanes Load4(const float* p) {
    return {_mm_loadu_ps(p)};
}
inline void Store4(float* p, Lanes a) {
    _mm_storeu_ps(p, a.v);
}
inline Lanes Splat(float s) {
    return {_mm_set1_ps(s)};
}
inline Lanes Add(Lanes a, Lanes b) {
    return {_mm_add_ps(a.v, b.v)};
}
inline Lanes Mul(Lanes a, Lanes b) {
    return {_mm_mul_ps(a.v, b.v)};
}
inline Lanes MulAdd(Lanes a, Lanes b, Lanes c) {
    return {_mm_add_ps(_mm_mul_ps(a.v, b.v), c.v)};
}
// Writes lanes 0-2 (12 bytes) to an address of any alignment.
inline void Store3(void* p, Lanes a) {
    float* f = static_cast<float*>(p);
    _mm_storel_pi(reinterpret_cast<__m64*>(f), a.v);
    _mm_store_ss(f + 2, _mm_movehl_ps(a.v, a.v));
}
// 4x4 transpose of four rows in place.
inline void Transpose(Lanes& r0, Lanes& r1, Lanes& r2, Lanes& r3) {
    _MM_TRANSPOSE4_PS(r0.v, r1.v, r2.v, r3.v);
}
#else
struct Lanes {
    float f[4];
};
inline Lanes Load4(const float* p) {
    Lanes r;
    std::memcpy(r.f, p, sizeof(r.f));
    return r;
}
inline void Store4(float* p, Lanes a) {
    std::memcpy(p, a.f, sizeof(a.f));
}
inline Lanes Splat(float s) {
    return {{s, s, s, s}};
}
inline Lanes Add(Lanes a, Lanes b) {
    return {{a.f[0] + b.f[0], a.f[1] + b.f[1], a.f[2] + b.f[2], a.f[3] + b.f[3]}};
}
inline Lanes Mul(Lanes a, Lanes b) {
    return {{a.f[0] * b.f[0], a.f[1] * b.f[1], a.f[2] * b.f[2], a.f[3] * b.f[3]}};
}
inline Lanes MulAdd(Lanes a, Lanes b, Lanes c) {
    return Add(Mul(a, b), c);
}
inline void Store3(void* p, Lanes a) {
    std::memcpy(p, a.f, 12);
}
inline void Transpose(Lanes& r0, Lanes& r1, Lanes& r2, Lanes& r3) {
    Lanes t[4] = {r0, r1, r2, r3};
    for (int i = 0; i < 4; ++i) {
        r0.f[i] = t[i].f[0];
        r1.f[i] = t[i].f[1];
        r2.f[i] = t[i].f[2];
        r3.f[i] = t[i].f[3];
    }
}
#endif

inline float LoadFloat(const void* p) {
    float f;
    std::memcpy(&f, p, sizeof(f));
    return f;
}

// A matrix as four column registers.
struct Columns {
    Lanes c0, c1, c2, c3;
};
inline Columns LoadColumns(const float* m) {
    return {Load4(m), Load4(m + 4), Load4(m + 8), Load4(m + 12)};
}
inline Lanes TransformPoint(const Columns& m, float x, float y, float z) {
    return MulAdd(m.c0, Splat(x), MulAdd(m.c1, Splat(y), MulAdd(m.c2, Splat(z), m.c3)));
}
inline Lanes TransformDirection(const Columns& m, float x, float y, float z) {
    return MulAdd(m.c0, Splat(x), MulAdd(m.c1, Splat(y), Mul(m.c2, Splat(z))));
}
// Column j of a x b, with b's column given as its four floats.
inline Lanes ProductColumn(const Columns& a, const float* bColumn) {
    return MulAdd(a.c0, Splat(bColumn[0]),
                  MulAdd(a.c1, Splat(bColumn[1]),
                         MulAdd(a.c2, Splat(bColumn[2]), Mul(a.c3, Splat(bColumn[3])))));
}

} // namespace SimdLanes
