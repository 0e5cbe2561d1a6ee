#pragma once
// Table-driven float-to-half conversion in its truncating form (van der Zijp, 2008): one
// table lookup per exponent byte, no rounding. Large finite floats become infinity and
// NaNs keep only the top ten mantissa bits, so a NaN whose payload sits in the low 13 bits
// becomes infinity.

#include <cstdint>
#include <cstring>

struct FloatToHalfTables {
    std::uint16_t base[256];
    std::uint8_t shift[256];
    std::uint8_t ready = 0; // 0 until built
};

void BuildFloatToHalfTables(FloatToHalfTables& tables);

inline std::uint16_t ConvertFloatBitsToHalf(const FloatToHalfTables& t, std::uint32_t f) {
    const std::uint32_t e = (f >> 23) & 0xFFu;
    return static_cast<std::uint16_t>(((f >> 16) & 0x8000u) | t.base[e] |
                                      ((f & 0x7FFFFFu) >> t.shift[e]));
}

inline std::uint16_t ConvertFloatToHalf(const FloatToHalfTables& t, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return ConvertFloatBitsToHalf(t, bits);
}
