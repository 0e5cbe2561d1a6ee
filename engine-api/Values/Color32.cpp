// OndraEngine.Color32.
#include "engine-api/Values/Color32.h"

#include "engine-api/Values/ValueSupport.h"

namespace OndraEngine {

namespace {

// 0 below 0, 255 above 1, else the low eight bits of c * 255 truncated toward zero. A NaN
// channel takes the truncation branch, where the conversion gives the integer indefinite
// value 0x80000000 (low byte 0); it is written out rather than left to an undefined cast.
std::uint8_t ChannelByte(float c) {
    if (c < 0.0f)
        return 0;
    if (c > 1.0f)
        return 255;
    if (c != c)
        return 0;
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(c * 255.0f) & 0xFF);
}

} // namespace

Color32::Color32(const Color& c)
    : r(ChannelByte(c.r)), g(ChannelByte(c.g)), b(ChannelByte(c.b)), a(ChannelByte(c.a)) {}

Color32::operator Color() const {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

ferrox::StringRef Color32::ToString() const {
    return ValueSupport::FormatText("RGBA({0}, {1}, {2}, {3})", {r, g, b, a});
}

} // namespace OndraEngine
