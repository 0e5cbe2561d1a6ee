// OndraEngine.Color32: four byte channels r, g, b, a in this order in memory.
#pragma once

#include "engine-api/Values/Color.h"
#include "ferrox/runtime/ScriptName.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine {

struct Color32 {
    std::uint8_t r, g, b, a;

    Color32() = default;
    constexpr Color32(std::uint8_t ar, std::uint8_t ag, std::uint8_t ab, std::uint8_t aa)
        : r(ar), g(ag), b(ab), a(aa) {}
    // Implicit conversion from a Color: per channel 0 below 0, 255 above 1, otherwise the
    // integer part of c * 255.
    Color32(const Color& c);
    // Implicit conversion to a Color: each byte / 255.
    operator Color() const;

    ferrox::StringRef ToString() const; // "RGBA(r, g, b, a)", the bytes as numbers
};
FERROX_VALUE_TYPE(Color32);

} // namespace OndraEngine
