#pragma once
// Stored values the prefab writers share: floats, colours and straight animation curves, in the
// script-field layout of ScriptFieldBytes.h.

#include "Core/Math/AnimationCurve.h"
#include "ScriptFieldBytes.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace sample_content {

inline void AppendFloat(std::vector<uint8_t>& bytes, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    AppendInt32(bytes, bits);
}

inline void ColorField(FieldRecord& record, const char* name, float r, float g, float b, float a) {
    record.Named(name);
    for (float channel : {r, g, b, a})
        AppendFloat(record.Bytes(), channel);
}

// A straight curve from (0, from) to (seconds, to), holding its end values outside it.
inline void StraightCurve(FieldRecord& record, const char* name, float seconds, float from,
                          float to) {
    record.Named(name);
    std::vector<uint8_t>& bytes = record.Bytes();
    const float slope = (to - from) / seconds;
    AppendInt32(bytes, 2);
    for (float key : {0.0f, from, slope, slope, seconds, to, slope, slope})
        AppendFloat(bytes, key);
    AppendInt32(bytes, kCurveWrapClamp);
    AppendInt32(bytes, kCurveWrapClamp);
}

} // namespace sample_content
