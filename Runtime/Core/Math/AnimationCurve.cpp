/*
 * Evaluates keyframed curves by turning the segment around a time into cubic coefficients and
 * keeping them in a cache. An evaluation first asks the cache, then finds the two surrounding
 * keys, computes the segment's coefficients and evaluates them. The search starts from the key
 * index left in the cache, so nearby times are found quickly. Anything that changes keys must own
 * them first and must invalidate both caches, or old coefficients would go on answering. Clamped
 * evaluation serves all three value types, while wrap modes, key insertion and time scaling exist
 * for float curves.
 */
#include "Core/Math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Segments shorter than this are computed as if they were this long.
constexpr float kMinSegmentLength = 0.0001f;
// A cached constant segment before the first key starts this far before the evaluated time.
constexpr float kPreRangeCacheLength = 1000.0f;

// Per-component access to the value types of the curves.
template <class T> struct CurveComponents;
template <> struct CurveComponents<float> {
    // kCount drives the per-component loops below; the scalar accessors ignore the index so that
    // the same loops serve float.
    static constexpr int kCount = 1;
    static float& At(float& v, int) { return v; }
    static float At(const float& v, int) { return v; }
};
template <> struct CurveComponents<Vector3f> {
    static constexpr int kCount = 3;
    static float& At(Vector3f& v, int i) { return v[i]; }
    static float At(const Vector3f& v, int i) { return v[i]; }
};
template <> struct CurveComponents<Quaternionf> {
    static constexpr int kCount = 4;
    static float& At(Quaternionf& v, int i) { return v[i]; }
    static float At(const Quaternionf& v, int i) { return v[i]; }
};

template <class T> T EvaluateCache(const AnimationCurveCache<T>& cache, float t) {
    using C = CurveComponents<T>;
    // The polynomial is relative to the segment's start, so a segment shifted in time needs only
    // another cache.time, not new coefficients.
    const float x = t - cache.time;
    T result;
    for (int i = 0; i < C::kCount; ++i)
        C::At(result, i) = ((C::At(cache.coeff[0], i) * x + C::At(cache.coeff[1], i)) * x +
                            C::At(cache.coeff[2], i)) *
                               x +
                           C::At(cache.coeff[3], i);
    return result;
}

// The range is half open: a time exactly on the right key belongs to the next segment, which
// matters where a stepped segment jumps. A NaN time fails both comparisons and is not answered.
template <class T> bool CacheAnswers(const AnimationCurveCache<T>& cache, float t) {
    return t >= cache.time && t < cache.timeEnd;
}

template <class T>
void SetConstantCache(AnimationCurveCache<T>& cache, float time, float timeEnd, const T& value) {
    using C = CurveComponents<T>;
    // cache.index is left as it was, since it is only a search hint and still names a useful
    // starting key.
    cache.time = time;
    cache.timeEnd = timeEnd;
    for (int i = 0; i < C::kCount; ++i) {
        C::At(cache.coeff[0], i) = 0.0f;
        C::At(cache.coeff[1], i) = 0.0f;
        C::At(cache.coeff[2], i) = 0.0f;
        C::At(cache.coeff[3], i) = C::At(value, i);
    }
}

// Holds component i at the left key's value.
template <class T> void HoldComponent(AnimationCurveCache<T>& cache, const T& leftValue, int i) {
    using C = CurveComponents<T>;
    C::At(cache.coeff[0], i) = 0.0f;
    C::At(cache.coeff[1], i) = 0.0f;
    C::At(cache.coeff[2], i) = 0.0f;
    C::At(cache.coeff[3], i) = C::At(leftValue, i);
}

// Stepped segments: float and Vector3f curves step per component; a quaternion steps as a
// whole when any component of either slope is +infinity.
template <class T>
void HandleSteppedKeys(AnimationCurveCache<T>& cache, const KeyframeTpl<T>& l,
                       const KeyframeTpl<T>& r) {
    using C = CurveComponents<T>;
    for (int i = 0; i < C::kCount; ++i)
        if (C::At(l.outSlope, i) == kInfinity || C::At(r.inSlope, i) == kInfinity)
            HoldComponent(cache, l.value, i);
}
template <>
void HandleSteppedKeys<Quaternionf>(AnimationCurveCache<Quaternionf>& cache, const KeyframeQuat& l,
                                    const KeyframeQuat& r) {
    // One infinite slope holds all four components, because holding just some would mix the left
    // key's components with interpolated ones.
    for (int i = 0; i < 4; ++i) {
        if (l.outSlope[i] == kInfinity || r.inSlope[i] == kInfinity) {
            for (int j = 0; j < 4; ++j)
                HoldComponent(cache, l.value, j);
            return;
        }
    }
}

} // namespace

template <class T>
AnimationCurveTpl<T>::AnimationCurveTpl()
    : m_Curve(kMemDynamicArray), m_PreInfinity(kCurveWrapClamp), m_PostInfinity(kCurveWrapClamp) {
    // The cache struct has no member initialisers, so without this call its time range would be
    // indeterminate and might answer a lookup.
    InvalidateCache();
}

template <class T> void AnimationCurveTpl<T>::InvalidateCache() {
    m_Cache.Invalidate();
    m_ClampCache.Invalidate();
}

template <class T>
AnimationCurveTpl<T>& AnimationCurveTpl<T>::operator=(const AnimationCurveTpl& other) {
    if (this != &other) {
        Assign(other.m_Curve.begin(), other.m_Curve.end());
        // The caches are copied after Assign, which empties them; they fit because they were
        // computed from the same keys.
        m_Cache = other.m_Cache;
        m_ClampCache = other.m_ClampCache;
        m_PreInfinity = other.m_PreInfinity;
        m_PostInfinity = other.m_PostInfinity;
    }
    return *this;
}

template <class T>
void AnimationCurveTpl<T>::Assign(const KeyframeT* first, const KeyframeT* last) {
    // Borrowed keys are let go, not written over (the range may lie in them: it is not freed).
    if (!m_Curve.owns_data())
        m_Curve.FreeAndClear();
    m_Curve.Assign(first, last);
    InvalidateCache();
}

template <class T> bool AnimationCurveTpl<T>::TakeOwnedKeys() {
    if (m_Curve.owns_data())
        return true;
    // The copy is built aside and moved in only once its size proves that the allocation worked,
    // so on failure the curve still has its borrowed keys.
    DynamicArray<KeyframeT> owned(m_Curve.label());
    owned.Assign(m_Curve.begin(), m_Curve.end());
    if (owned.size() != m_Curve.size())
        return false; // out of memory, reported by the allocator
    m_Curve = std::move(owned);
    return true;
}

namespace {

template <class T> bool ValueIsFinite(const T& value) {
    using C = CurveComponents<T>;
    for (int i = 0; i < C::kCount; ++i)
        if (!std::isfinite(C::At(value, i)))
            return false;
    return true;
}

// A slope component is usable when finite or +infinity (a stepped segment).
template <class T> bool SlopeIsUsable(const T& slope) {
    using C = CurveComponents<T>;
    for (int i = 0; i < C::kCount; ++i) {
        const float s = C::At(slope, i);
        if (!std::isfinite(s) && s != kInfinity)
            return false;
    }
    return true;
}

// Zero makes the curve flat at that side of the key, while +infinity is kept because it marks a
// step.
template <class T> void MendSlope(T& slope) {
    using C = CurveComponents<T>;
    for (int i = 0; i < C::kCount; ++i) {
        float& s = C::At(slope, i);
        if (!std::isfinite(s) && s != kInfinity)
            s = 0.0f;
    }
}

} // namespace

template <class T> int AnimationCurveTpl<T>::RepairKeysThatAreNotFinite() {
    // A first pass only looks, so a curve with nothing to mend costs no allocation and keeps its
    // caches and borrowed keys.
    bool sound = true;
    for (const KeyframeT& key : m_Curve) {
        if (!std::isfinite(key.time) || !ValueIsFinite(key.value) || !SlopeIsUsable(key.inSlope) ||
            !SlopeIsUsable(key.outSlope)) {
            sound = false;
            break;
        }
    }
    if (sound)
        return 0;
    int repaired = 0;
    std::vector<KeyframeT> kept;
    kept.reserve(m_Curve.size());
    for (const KeyframeT& key : m_Curve) {
        if (!std::isfinite(key.time) || !ValueIsFinite(key.value)) {
            ++repaired;
            continue;
        }
        KeyframeT mended = key;
        MendSlope(mended.inSlope);
        MendSlope(mended.outSlope);
        // The original key is tested, as the mended copy would pass by now. A key counts once even
        // if both slopes were bad: one key with a NaN time and another with two NaN slopes give a
        // result of 2, with one key dropped.
        if (!SlopeIsUsable(key.inSlope) || !SlopeIsUsable(key.outSlope))
            ++repaired;
        kept.push_back(mended);
    }
    // Keys borrowed from a resource image are left as they are: the repaired keys are owned.
    m_Curve.FreeAndClear();
    m_Curve.Assign(kept.data(), kept.data() + kept.size());
    InvalidateCache();
    return repaired;
}

template <class T> std::pair<float, float> AnimationCurveTpl<T>::GetRange() const {
    // The reversed infinities are neutral when ranges are merged by min and max: an empty curve
    // leaves the other range unchanged.
    if (m_Curve.empty())
        return {kInfinity, -kInfinity};
    return {m_Curve[0].time, m_Curve[m_Curve.size() - 1].time};
}

template <class T>
void AnimationCurveTpl<T>::FindIndexForSampling(const Cache& cache, float t, int& lhs,
                                                int& rhs) const {
    // At least one key is required: with none, rhs would come out as -1.
    const int n = static_cast<int>(m_Curve.size());
    int i = cache.index;
    // A hint from before the keys changed is ignored rather than read past the end.
    if (i >= 0 && i < n) {
        // Looks up to three keys ahead for the first one later than t. With keys at 0, 1, 2, 3,
        // hint 0 and t = 1.5, key 1 is not later but key 2 is, giving segment (1, 2). A time at or
        // past the last key finds none and falls through to the binary search.
        if (m_Curve[i].time < t) {
            for (int k = 0; k < 3; ++k) {
                if (i + k + 1 < n && m_Curve[i + k + 1].time > t) {
                    lhs = i + k;
                    rhs = std::min(i + k + 1, n - 1);
                    return;
                }
            }
        } else {
            // Walks back over the hinted key and the two before it, stopping at the first that is
            // not later than t; i may drop below zero, hence the check inside the loop.
            for (int k = 0; k < 3; ++k) {
                if (i >= 0 && m_Curve[i].time <= t) {
                    lhs = i;
                    rhs = std::min(i + 1, n - 1);
                    return;
                }
                --i;
            }
        }
    }
    const KeyframeT* first = m_Curve.begin();
    const KeyframeT* found = std::upper_bound(
        first, m_Curve.end(), t, [](float time, const KeyframeT& key) { return time < key.time; });
    // p is the first key later than t, so the segment starts one before it. At or past the last
    // key p equals n, and both lhs and rhs become the last key.
    const int p = static_cast<int>(found - first);
    // A time below the first key (rounding in the wrap arithmetic) uses the first segment.
    lhs = std::max(p - 1, 0);
    rhs = std::min(p, n - 1);
}

template <class T>
void AnimationCurveTpl<T>::CalculateCacheData(Cache& cache, int lhs, int rhs,
                                              float timeOffset) const {
    using C = CurveComponents<T>;
    const KeyframeT& l = m_Curve[lhs];
    const KeyframeT& r = m_Curve[rhs];
    cache.index = lhs;
    // The shift puts the cached range in the caller's unwrapped time, while index goes on naming
    // the real key.
    cache.time = l.time + timeOffset;
    cache.timeEnd = r.time + timeOffset;

    // The floor keeps the divisions below finite when two keys share a time, or when lhs and rhs
    // are the same key.
    const float dx = std::max(r.time - l.time, kMinSegmentLength);
    for (int i = 0; i < C::kCount; ++i) {
        const float outSlope = C::At(l.outSlope, i);
        const float dy = C::At(r.value, i) - C::At(l.value, i);
        // Slopes are per unit of time, so they are scaled by the segment length before the Hermite
        // form is expanded into powers of x. Keys (0, 0) and (2, 4) with flat slopes give a = -8/8
        // = -1 and b = 12/4 = 3, so x = 1 yields 2 and x = 2 yields 4.
        const float m1 = outSlope * dx;
        const float m2 = C::At(r.inSlope, i) * dx;
        const float dx2 = dx * dx;
        C::At(cache.coeff[0], i) = (m1 + m2 - dy - dy) / dx2 / dx;
        C::At(cache.coeff[1], i) = (3.0f * dy - 2.0f * m1 - m2) / dx2;
        C::At(cache.coeff[2], i) = outSlope;
        C::At(cache.coeff[3], i) = C::At(l.value, i);
    }
    // Must come last: an infinite slope has just put infinities or NaNs into the coefficients, and
    // this replaces them with a constant.
    HandleSteppedKeys(cache, l, r);
}

template <class T> T AnimationCurveTpl<T>::EvaluateClamp(float t) {
    if (CacheAnswers(m_ClampCache, t))
        return EvaluateCache(m_ClampCache, t);
    const KeyframeT& first = m_Curve[0];
    const KeyframeT& last = m_Curve[m_Curve.size() - 1];
    // A time equal to the last key goes to the segment branch instead. There both indices are the
    // last key, x is 0 and the result is that key's value; the cached range is empty, so it
    // answers no later call.
    if (t > last.time) {
        SetConstantCache(m_ClampCache, last.time, kInfinity, last.value);
        return last.value;
    }
    if (t >= first.time) {
        int lhs, rhs;
        FindIndexForSampling(m_ClampCache, t, lhs, rhs);
        CalculateCacheData(m_ClampCache, lhs, rhs, 0.0f);
        return EvaluateCache(m_ClampCache, t);
    }
    // The range has to begin at a finite time, because x is measured from it; later calls between
    // that start and the first key are then answered from the cache.
    SetConstantCache(m_ClampCache, t - kPreRangeCacheLength, first.time, first.value);
    return first.value;
}

// These match the extern template declarations in the header. Another value type needs a line in
// both places and its own CurveComponents.
template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;

float AnimationCurve::Evaluate(float t) {
    if (CacheAnswers(m_Cache, t))
        return EvaluateCache(m_Cache, t);
    const int n = static_cast<int>(m_Curve.size());
    // Curves with no key or one key are answered directly, without touching the cache or the wrap
    // modes.
    if (n == 0)
        return 0.0f;
    if (n == 1)
        return m_Curve[0].value;

    const float first = m_Curve[0].time;
    const float last = m_Curve[n - 1].time;
    const float length = last - first;
    int mode;
    // The last key's own time already counts as past the end, so a repeating curve gives the first
    // key's value there: with keys from 0 to 2, t = 2 wraps to 0.
    if (t >= last) {
        mode = m_PostInfinity;
        // Keys that all share one time have no range to repeat: hold the end instead.
        if (mode == kCurveWrapClamp || !(length > 0.0f)) {
            SetConstantCache(m_Cache, last, kInfinity, m_Curve[n - 1].value);
            return m_Curve[n - 1].value;
        }
    } else if (t < first) {
        mode = m_PreInfinity;
        if (mode == kCurveWrapClamp || !(length > 0.0f)) {
            SetConstantCache(m_Cache, t - kPreRangeCacheLength, first, m_Curve[0].value);
            return m_Curve[0].value;
        }
    } else {
        int lhs, rhs;
        FindIndexForSampling(m_Cache, t, lhs, rhs);
        CalculateCacheData(m_Cache, lhs, rhs, 0.0f);
        return EvaluateCache(m_Cache, t);
    }
    // Ping-pong runs every other repetition backwards, which a cached segment cannot express since
    // it is only shifted in time. The cache keeps its earlier contents.
    if (mode != kCurveWrapRepeat)
        return EvaluateWithoutCache(t);

    // Repeat: the cache is kept in unwrapped time, so later evaluations in the same repetition
    // of the same segment hit it.
    const float k = std::floor((t - first) / length);
    const float wrapped = first + ((t - first) - length * k);
    const float offset = t - wrapped;
    int lhs, rhs;
    FindIndexForSampling(m_Cache, wrapped, lhs, rhs);
    CalculateCacheData(m_Cache, lhs, rhs, offset);
    // Evaluated at t, not at wrapped, because the cached start already includes the offset.
    return EvaluateCache(m_Cache, t);
}

float AnimationCurve::WrapTime(float t) const {
    const int n = static_cast<int>(m_Curve.size());
    if (n == 0)
        return t;
    const float first = m_Curve[0].time;
    const float last = m_Curve[n - 1].time;
    int mode;
    float bound;
    // Both comparisons are strict, so the first and last key times come back unchanged.
    if (t < first) {
        mode = m_PreInfinity;
        bound = first;
    } else if (t > last) {
        mode = m_PostInfinity;
        bound = last;
    } else {
        return t;
    }
    const float length = last - first;
    if (mode == kCurveWrapClamp || !(length > 0.0f))
        return bound;
    const float u = t - first;
    if (mode == kCurveWrapPingPong) {
        // One period is there and back, twice the length; v is the distance from its turning
        // point. For a range of 0 to 2, t = 3 gives k = 0, v = 1 and result 1, and t = 5 gives k =
        // 1, v = -1 and again 1.
        const float k = std::floor(u / (2.0f * length));
        const float v = u - 2.0f * length * k - length;
        return first + (length - std::fabs(v));
    }
    return first + (u - length * std::floor(u / length));
}

float AnimationCurve::EvaluateWithoutCache(float t) const {
    const int n = static_cast<int>(m_Curve.size());
    if (n == 0)
        return 0.0f;
    const float w = WrapTime(t);
    int lhs, rhs;
    // Only the index in the cache is used, as a hint; the coefficients are neither read nor
    // written.
    FindIndexForSampling(m_Cache, w, lhs, rhs);
    const Keyframe& l = m_Curve[lhs];
    const Keyframe& r = m_Curve[rhs];
    if (l.outSlope == kInfinity || r.inSlope == kInfinity)
        return l.value;

    const float dx = r.time - l.time;
    float s = 0.0f, m0 = 0.0f, m1 = 0.0f;
    // With zero length s stays 0, the weights below reduce to 1 for the left value and 0 for the
    // rest, and the left key's value is returned without a division.
    if (dx != 0.0f) {
        s = (w - l.time) / dx;
        m0 = l.outSlope * dx;
        m1 = r.inSlope * dx;
    }
    // The same cubic as the cached form, written as Hermite weights. Halfway, s2 = 0.25 and s3 =
    // 0.125, so values 0 and 4 with flat slopes give 4 × 0.5 = 2.
    const float s2 = s * s, s3 = s2 * s;
    return l.value * (2.0f * s3 - 3.0f * s2 + 1.0f) + m0 * (s3 - 2.0f * s2 + s) +
           r.value * (3.0f * s2 - 2.0f * s3) + m1 * (s3 - s2);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    InvalidateCache();
    Keyframe* first = m_Curve.begin();
    Keyframe* found = std::lower_bound(first, m_Curve.end(), key.time,
                                       [](const Keyframe& k, float time) { return k.time < time; });
    // Kept as an index because taking ownership or growing the array may move the keys and leave
    // found dangling.
    const uint32_t index = static_cast<uint32_t>(found - first);
    if (found != m_Curve.end() && !(found->time > key.time))
        return -1;

    // Done after the duplicate check, so a refused key does not cause borrowed keys to be copied.
    if (!TakeOwnedKeys())
        return -1; // out of memory, already reported by the allocator
    const uint32_t size = m_Curve.size();
    if (size + 1 > m_Curve.capacity()) {
        // Doubling keeps repeated insertions from reallocating every time.
        m_Curve.Reserve(size == 0 ? 1 : size * 2);
        if (size + 1 > m_Curve.capacity())
            return -1; // out of memory, already reported by the allocator
    }
    m_Curve.ResizeUninitialized(size + 1);
    Keyframe* keys = m_Curve.data();
    // The ranges overlap, which memmove allows. Inserting at index 1 of 4 keys moves three keys up
    // to slots 2 to 4.
    std::memmove(static_cast<void*>(keys + index + 1), keys + index,
                 sizeof(Keyframe) * (size - index));
    keys[index] = key;
    return static_cast<int>(index);
}

// The factor must be positive: a negative one would reverse the key order that the searches rely
// on, and zero would divide the slopes by zero.
void AnimationCurve::ScaleTime(float factor) {
    if (!TakeOwnedKeys())
        return;
    for (Keyframe& key : m_Curve) {
        key.time *= factor;
        // Slopes are value per time, so stretching time flattens them: factor 2 moves a key from 3
        // to 6 and turns slope 4 into 2. An infinite slope stays infinite under a finite positive
        // factor, so steps survive.
        key.inSlope /= factor;
        key.outSlope /= factor;
    }
    InvalidateCache();
}
