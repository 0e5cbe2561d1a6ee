// OndraEngine.Keyframe: one key of an animation curve (time, value and the slopes entering
// and leaving it). m_TangentMode is the editing mode kept with the key; curves ignore it.
#pragma once

#include "ferrox/runtime/ScriptName.h"

#include <cstdint>

namespace OndraEngine {

struct Keyframe {
    float m_Time;
    float m_Value;
    float m_InTangent;
    float m_OutTangent;
    std::int32_t m_TangentMode;

    Keyframe() = default;
    constexpr Keyframe(float time, float value)
        : m_Time(time), m_Value(value), m_InTangent(0.0f), m_OutTangent(0.0f), m_TangentMode(0) {}
    constexpr Keyframe(float time, float value, float inTangent, float outTangent)
        : m_Time(time), m_Value(value), m_InTangent(inTangent), m_OutTangent(outTangent),
          m_TangentMode(0) {}

    float time() const { return m_Time; }
};
FERROX_VALUE_TYPE(Keyframe);

} // namespace OndraEngine
