#pragma once
// Half-float conversion of the image code: half to float by a table, float to half rounding
// the dropped bits half up (a table and an add, with an exact slow path for the rest). The
// tables are built during static initialisation, before any blit can run.

#include <cstdint>
#include <cstring>

struct HalfConversionTables {
    uint32_t halfToFloat[65536];
    uint16_t exponentToHalf[512];
    bool ready; // both tables are built
};

const HalfConversionTables& GetHalfConversionTables();
// Builds both tables (called once from static initialisation).
void InitHalfConversionTables();
// The exact conversion for results outside the table's range.
uint16_t FloatToHalfSlow(uint32_t floatBits);

inline float HalfToFloat(uint16_t half) {
    const uint32_t bits = GetHalfConversionTables().halfToFloat[half];
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

inline uint16_t FloatToHalf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    if ((bits & 0x7FFFFFFFu) == 0)
        return 0;
    const uint16_t entry = GetHalfConversionTables().exponentToHalf[bits >> 23];
    if (entry != 0)
        return static_cast<uint16_t>(entry + (((bits & 0x7FFFFFu) + 0x1000u) >> 13));
    return FloatToHalfSlow(bits);
}
