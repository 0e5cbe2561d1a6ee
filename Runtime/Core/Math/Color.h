#pragma once

// A colour as four floats (r, g, b, a). Shared with the script side.
struct ColorRGBAf {
    float r, g, b, a;

    ColorRGBAf() = default;
    constexpr ColorRGBAf(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}
};
static_assert(sizeof(ColorRGBAf) == 16, "ColorRGBAf is four floats");
