#pragma once

#include "Core/Math/Quaternion.h"
#include "Core/Math/Vector3.h"

// One key of an animation curve: its time and, of the value type T, the value and the slopes
// on either side. An in- or out-slope of +infinity makes the segment stepped.
template <class T> struct KeyframeTpl {
    float time;
    T value;
    T inSlope;
    T outSlope;

    // A key at time 0 of value 0 with both slopes 0. Callers commonly set only the time and
    // the value: slopes left indeterminate would turn the curve into not-a-number.
    KeyframeTpl() : time(0.0f), value(), inSlope(), outSlope() {}
    // Both slopes 0.
    KeyframeTpl(float t, const T& v);
    KeyframeTpl(float t, const T& v, const T& in, const T& out)
        : time(t), value(v), inSlope(in), outSlope(out) {}
};

template <>
inline KeyframeTpl<float>::KeyframeTpl(float t, const float& v)
    : time(t), value(v), inSlope(0.0f), outSlope(0.0f) {}
template <>
inline KeyframeTpl<Vector3f>::KeyframeTpl(float t, const Vector3f& v)
    : time(t), value(v), inSlope(Vector3f::zero()), outSlope(Vector3f::zero()) {}
template <>
inline KeyframeTpl<Quaternionf>::KeyframeTpl(float t, const Quaternionf& v)
    : time(t), value(v), inSlope(0.0f, 0.0f, 0.0f, 0.0f), outSlope(0.0f, 0.0f, 0.0f, 0.0f) {}

using Keyframe = KeyframeTpl<float>;
using KeyframeVec3 = KeyframeTpl<Vector3f>;
using KeyframeQuat = KeyframeTpl<Quaternionf>;

static_assert(sizeof(Keyframe) == 16, "Keyframe is four floats");
static_assert(sizeof(KeyframeVec3) == 40, "KeyframeVec3 is a time and three vectors");
static_assert(sizeof(KeyframeQuat) == 52, "KeyframeQuat is a time and three quaternions");
