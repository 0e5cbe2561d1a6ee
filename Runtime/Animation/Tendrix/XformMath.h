#pragma once
// Four-lane arithmetic on float4, quaternions (x, y, z, w with w the real part, Hamilton
// product) and xform. Every function is inline branch-free SSE2 code; normalisation and
// reciprocals use the hardware estimate refined by two Newton steps, so results are close
// to, not bit-equal with, exact division and square roots.

#include <xmmintrin.h>

#include "Animation/Tendrix/Xform.h"

namespace tendrix {
namespace math {

inline __m128 Load(const float4& v) {
    return _mm_load_ps(&v.x);
}
inline float4 Store(__m128 v) {
    float4 r;
    _mm_store_ps(&r.x, v);
    return r;
}
inline __m128 Splat(float f) {
    return _mm_set1_ps(f);
}

namespace detail {

// The four-lane dot product in every lane.
inline __m128 Dot4(__m128 a, __m128 b) {
    __m128 m = _mm_mul_ps(a, b);
    __m128 s = _mm_add_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_add_ps(s, _mm_shuffle_ps(s, s, _MM_SHUFFLE(1, 0, 3, 2)));
}

inline __m128 Rsqrt(__m128 x) {
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 threeHalves = _mm_set1_ps(1.5f);
    __m128 y = _mm_rsqrt_ps(x);
    const __m128 hx = _mm_mul_ps(half, x);
    y = _mm_mul_ps(y, _mm_sub_ps(threeHalves, _mm_mul_ps(hx, _mm_mul_ps(y, y))));
    y = _mm_mul_ps(y, _mm_sub_ps(threeHalves, _mm_mul_ps(hx, _mm_mul_ps(y, y))));
    return y;
}

// 1/x clamped to the finite range after the estimate and each step: a zero lane gives the
// largest finite float of the zero's sign.
inline __m128 Rcp(__m128 x) {
    const __m128 hi = _mm_set1_ps(3.40282347e+38f);
    const __m128 lo = _mm_set1_ps(-3.40282347e+38f);
    const __m128 two = _mm_set1_ps(2.0f);
    __m128 r = _mm_max_ps(_mm_min_ps(_mm_rcp_ps(x), hi), lo);
    r = _mm_max_ps(_mm_min_ps(_mm_mul_ps(r, _mm_sub_ps(two, _mm_mul_ps(x, r))), hi), lo);
    r = _mm_max_ps(_mm_min_ps(_mm_mul_ps(r, _mm_sub_ps(two, _mm_mul_ps(x, r))), hi), lo);
    return r;
}

inline __m128 QuatMul(__m128 a, __m128 b) {
    const __m128 signW = _mm_set_ps(-0.0f, 0.0f, 0.0f, 0.0f);
    __m128 r = _mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 3, 3, 3)), b);
    __m128 t2 = _mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(0, 2, 1, 0)),
                           _mm_shuffle_ps(b, b, _MM_SHUFFLE(0, 3, 3, 3)));
    __m128 t3 = _mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(1, 0, 2, 1)),
                           _mm_shuffle_ps(b, b, _MM_SHUFFLE(1, 1, 0, 2)));
    __m128 t4 = _mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 1, 0, 2)),
                           _mm_shuffle_ps(b, b, _MM_SHUFFLE(2, 0, 2, 1)));
    r = _mm_add_ps(r, _mm_xor_ps(_mm_add_ps(t2, t3), signW));
    return _mm_sub_ps(r, t4);
}

inline __m128 QuatConj(__m128 q) {
    return _mm_xor_ps(q, _mm_set_ps(0.0f, -0.0f, -0.0f, -0.0f));
}

inline __m128 QuatNormalize(__m128 q) {
    return _mm_mul_ps(q, Rsqrt(Dot4(q, q)));
}

// (x t, y t, z t, w) normalised.
inline __m128 QuatWeight(__m128 q, __m128 t) {
    const __m128 wMask = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
    const __m128 tw = _mm_or_ps(_mm_andnot_ps(wMask, t), _mm_and_ps(wMask, _mm_set1_ps(1.0f)));
    return QuatNormalize(_mm_mul_ps(q, tw));
}

// b, or -b when it lies in the other hemisphere from a.
inline __m128 QuatAlign(__m128 b, __m128 a) {
    const __m128 negative = _mm_cmplt_ps(Dot4(a, b), _mm_setzero_ps());
    const __m128 sign = _mm_and_ps(negative, _mm_set1_ps(-0.0f));
    return _mm_xor_ps(b, sign);
}

// R(q) v for the x, y, z lanes, through the rotation matrix of q; the w lane of the result
// is 0.
inline __m128 QuatRotate(__m128 q, __m128 v) {
    float4 Q = Store(q);
    float4 V = Store(v);
    const float x = Q.x, y = Q.y, z = Q.z, w = Q.w;
    const float m00 = 2.0f * (w * w + x * x) - 1.0f, m01 = 2.0f * (x * y - w * z),
                m02 = 2.0f * (w * y + x * z);
    const float m10 = 2.0f * (x * y + w * z), m11 = 2.0f * (w * w + y * y) - 1.0f,
                m12 = 2.0f * (y * z - w * x);
    const float m20 = 2.0f * (x * z - w * y), m21 = 2.0f * (y * z + w * x),
                m22 = 2.0f * (w * w + z * z) - 1.0f;
    return _mm_set_ps(0.0f, m20 * V.x + m21 * V.y + m22 * V.z, m10 * V.x + m11 * V.y + m12 * V.z,
                      m00 * V.x + m01 * V.y + m02 * V.z);
}

} // namespace detail

inline float4 Zero() {
    return float4(0.0f, 0.0f, 0.0f, 0.0f);
}
inline float4 Identity() {
    return float4(0.0f, 0.0f, 0.0f, 1.0f);
}
// a + b c
inline float4 MulAdd(const float4& a, const float4& b, const float4& c) {
    return Store(_mm_add_ps(Load(a), _mm_mul_ps(Load(b), Load(c))));
}
inline float4 Sub(const float4& a, const float4& b) {
    return Store(_mm_sub_ps(Load(a), Load(b)));
}
// a + (b - c) d
inline float4 AddDiffMul(const float4& a, const float4& b, const float4& c, const float4& d) {
    return Store(_mm_add_ps(Load(a), _mm_mul_ps(_mm_sub_ps(Load(b), Load(c)), Load(d))));
}
// a + t (b - a)
inline float4 Lerp(const float4& a, const float4& b, const float4& t) {
    const __m128 va = Load(a);
    return Store(_mm_add_ps(va, _mm_mul_ps(Load(t), _mm_sub_ps(Load(b), va))));
}
inline float Dot(const float4& a, const float4& b) {
    return _mm_cvtss_f32(detail::Dot4(Load(a), Load(b)));
}

inline float4 QuatMul(const float4& a, const float4& b) {
    return Store(detail::QuatMul(Load(a), Load(b)));
}
inline float4 QuatConj(const float4& q) {
    return Store(detail::QuatConj(Load(q)));
}
// No guard against a zero length (callers that can meet one test for it).
inline float4 QuatNormalize(const float4& q) {
    return Store(detail::QuatNormalize(Load(q)));
}
// The rotation scaled toward the identity: t = 0 is the identity, t = 1 is q normalised.
inline float4 QuatWeight(const float4& q, float t) {
    return Store(detail::QuatWeight(Load(q), Splat(t)));
}
inline float4 QuatAlign(const float4& b, const float4& a) {
    return Store(detail::QuatAlign(Load(b), Load(a)));
}
// The lane-wise reciprocal, finite for zero lanes.
inline float4 Rcp(const float4& v) {
    return Store(detail::Rcp(Load(v)));
}

// Translation a.t t, rotation weighted toward the identity, unit scale.
inline xform XformWeight(const xform& a, const float4& t) {
    xform r;
    const __m128 vt = Load(t);
    r.t = Store(_mm_mul_ps(Load(a.t), vt));
    r.q = Store(detail::QuatWeight(Load(a.q), vt));
    r.s = float4(1.0f, 1.0f, 1.0f, 1.0f);
    return r;
}

// Lerp of translation and scale, normalised lerp of rotation with b's rotation aligned to a's.
inline xform XformBlend(const xform& a, const xform& b, const float4& t) {
    xform r;
    const __m128 vt = Load(t);
    const __m128 at = Load(a.t), aq = Load(a.q), as = Load(a.s);
    r.t = Store(_mm_add_ps(at, _mm_mul_ps(vt, _mm_sub_ps(Load(b.t), at))));
    const __m128 bq = detail::QuatAlign(Load(b.q), aq);
    r.q = Store(detail::QuatNormalize(_mm_add_ps(aq, _mm_mul_ps(vt, _mm_sub_ps(bq, aq)))));
    r.s = Store(_mm_add_ps(as, _mm_mul_ps(vt, _mm_sub_ps(Load(b.s), as))));
    return r;
}

// b expressed in a's parent space.
inline xform XformMul(const xform& a, const xform& b) {
    xform r;
    const __m128 at = Load(a.t), as = Load(a.s), bt = Load(b.t);
    const __m128 wMask = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
    const __m128 scaled = _mm_mul_ps(as, bt);
    // The w lane: a.t.w + a.s.w b.t.w (the rotation leaves it alone).
    const __m128 rotated =
        _mm_or_ps(detail::QuatRotate(Load(a.q), scaled), _mm_and_ps(wMask, scaled));
    r.t = Store(_mm_add_ps(at, rotated));
    r.q = Store(detail::QuatNormalize(detail::QuatMul(Load(a.q), Load(b.q))));
    r.s = Store(_mm_mul_ps(as, Load(b.s)));
    return r;
}

// g expressed relative to p (the inverse of XformMul); a zero scale lane of p gives the
// largest finite reciprocal, never an infinity.
inline xform XformInvMul(const xform& p, const xform& g) {
    xform r;
    const __m128 rs = detail::Rcp(Load(p.s));
    const __m128 wMask = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
    const __m128 pcq = detail::QuatConj(Load(p.q));
    const __m128 d = _mm_sub_ps(Load(g.t), Load(p.t));
    const __m128 rotated = _mm_or_ps(detail::QuatRotate(pcq, d), _mm_and_ps(wMask, d));
    r.t = Store(_mm_mul_ps(rs, rotated));
    r.q = Store(detail::QuatNormalize(detail::QuatMul(pcq, Load(g.q))));
    r.s = Store(_mm_mul_ps(rs, Load(g.s)));
    return r;
}

} // namespace math
} // namespace tendrix
