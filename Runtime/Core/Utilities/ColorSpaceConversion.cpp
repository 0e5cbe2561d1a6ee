/*
 * Converts one channel between sRGB and linear, using the piecewise sRGB curve up to 1 and a bare
 * power above it.
 */
#include "Core/Utilities/ColorSpaceConversion.h"

#include <cmath>
#include <cstdint>
#include <cstring>

float GammaToLinearSpace(float value) {
    // Negative input takes this linear segment and keeps its sign, whereas LinearToGammaSpace
    // returns 0 for it.
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    return std::pow(value, 2.4f);
}

float LinearToGammaSpace(float value) {
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return value * 12.92f;
    // 1 / 2.4 as the float with these bits.
    const std::uint32_t bits = 0x3ED55476u;
    float exponent = 0.0f;
    std::memcpy(&exponent, &bits, sizeof(exponent));
    const float p = std::pow(value, exponent);
    return value <= 1.0f ? 1.055f * p - 0.055f : p;
}
