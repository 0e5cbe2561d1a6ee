/*
 * Fills one base and one shift per float exponent byte, for the converter to combine with sign and
 * mantissa.
 */
#include "Utilities/FloatToHalf.h"

void BuildFloatToHalfTables(FloatToHalfTables& tables) {
    for (int e = 0; e < 256; ++e) {
        const int x = e - 127;
        std::uint16_t base;
        int shift;
        if (x <= -25) {
            base = 0;
            // Shifting by 24 clears all 23 mantissa bits.
            shift = 24;
        } else if (x <= -15) {
            // Half subnormals: the implicit one lands in the mantissa.
            base = static_cast<std::uint16_t>(0x0400 >> (-x - 14));
            // For x = -15 the base is 0x0200 and the shift 14.
            shift = -x - 1;
        } else if (x <= 15) {
            // 1.0 has x = 0 and gives 0x3C00.
            base = static_cast<std::uint16_t>((x + 15) << 10);
            shift = 13;
        } else if (x <= 127) {
            base = 0x7C00;
            shift = 24;
        } else {
            base = 0x7C00; // infinity and NaN
            shift = 13;
        }
        tables.base[e] = base;
        tables.shift[e] = static_cast<std::uint8_t>(shift);
    }
    tables.ready = 1;
}
