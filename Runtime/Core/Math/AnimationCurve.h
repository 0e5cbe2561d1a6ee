#pragma once

// Keyframed functions of time, evaluated by cubic Hermite segments. Each curve keeps two
// one-segment caches (one for wrapped, one for clamped evaluation), so evaluating at nearby
// times costs two comparisons and a cubic. Evaluation writes a cache: one curve must not be
// evaluated from two threads at once.

#include <cstdint>
#include <limits>
#include <utility>

#include "Core/Containers/DynamicArray.h"
#include "Core/Math/Keyframe.h"

// How a curve continues before its first and after its last key.
enum CurveWrapMode : int32_t {
    kCurveWrapPingPong = 0,
    kCurveWrapRepeat = 1,
    kCurveWrapClamp = 2,
};

// One cached segment: value = ((a x + b) x + c) x + d with x = t - time, for time <= t < timeEnd.
template <class T> struct AnimationCurveCache {
    int32_t index; // left key of the segment; where the next search starts (-1: no hint)
    float time;
    float timeEnd;
    T coeff[4]; // a, b, c, d

    // An invalid cache answers no time.
    void Invalidate() {
        index = 0;
        time = std::numeric_limits<float>::infinity();
        timeEnd = 0.0f;
        for (T& c : coeff)
            c = T();
    }
};

template <class T> class AnimationCurveTpl {
public:
    using KeyframeT = KeyframeTpl<T>;
    using Cache = AnimationCurveCache<T>;

    AnimationCurveTpl();

    // The value with both ends clamped, ignoring the wrap modes. Needs at least one key.
    T EvaluateClamp(float t);
    void InvalidateCache();
    // (first key time, last key time), or (+infinity, -infinity) without keys.
    std::pair<float, float> GetRange() const;
    // The keys (lhs, rhs) of the segment that holds t, starting the search at cache.index.
    void FindIndexForSampling(const Cache& cache, float t, int& lhs, int& rhs) const;
    // Fills `cache` with the segment from key lhs to key rhs, shifted in time by timeOffset.
    void CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const;

    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const KeyframeT& GetKey(int index) const { return m_Curve[index]; }
    // Replaces the keys (which must be sorted by time) and invalidates the caches.
    void Assign(const KeyframeT* first, const KeyframeT* last);

    Cache m_Cache;      // used by Evaluate
    Cache m_ClampCache; // used by EvaluateClamp
    DynamicArray<KeyframeT> m_Curve;
    int32_t m_PreInfinity;
    int32_t m_PostInfinity;
};

using AnimationCurveVec3 = AnimationCurveTpl<Vector3f>;
using AnimationCurveQuat = AnimationCurveTpl<Quaternionf>;

class AnimationCurve : public AnimationCurveTpl<float> {
public:
    // The value at t, applying the wrap modes; uses and refills the evaluation cache.
    float Evaluate(float t);
    // The value at t through WrapTime, without writing a cache.
    float EvaluateWithoutCache(float t) const;
    // t mapped into the key range by the wrap modes.
    float WrapTime(float t) const;
    // Inserts the key in time order and returns its index; -1 when a key has that exact time.
    int AddKey(const Keyframe& key);
    // Multiplies every key time by factor and divides the slopes by it.
    void ScaleTime(float factor);
};

extern template class AnimationCurveTpl<float>;
extern template class AnimationCurveTpl<Vector3f>;
extern template class AnimationCurveTpl<Quaternionf>;
