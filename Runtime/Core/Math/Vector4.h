#pragma once

// Four floats. Shared with the script side.
struct Vector4f {
    float x, y, z, w;

    Vector4f() = default;
    constexpr Vector4f(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
};
static_assert(sizeof(Vector4f) == 16, "Vector4f is four floats");
