// OndraEngine.Keyframe: one key of an animation curve (time, value and the slopes entering
// and leaving it).
#pragma once

#include "ferrox/runtime/ScriptName.h"

namespace OndraEngine {

struct Keyframe {
    float m_Time;
    float m_Value;
    float m_InTangent;
    float m_OutTangent;

    Keyframe() = default;
    constexpr Keyframe(float time, float value)
        : m_Time(time), m_Value(value), m_InTangent(0.0f), m_OutTangent(0.0f) {}
    constexpr Keyframe(float time, float value, float inTangent, float outTangent)
        : m_Time(time), m_Value(value), m_InTangent(inTangent), m_OutTangent(outTangent) {}

    float time() const { return m_Time; }
};
FERROX_VALUE_TYPE(Keyframe);

} // namespace OndraEngine
