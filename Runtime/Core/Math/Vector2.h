#pragma once

// Two floats: screen points, texture coordinates. Shared with the script side.
struct Vector2f {
    float x, y;

    Vector2f() = default;
    constexpr Vector2f(float ax, float ay) : x(ax), y(ay) {}
};
static_assert(sizeof(Vector2f) == 8, "Vector2f is two floats");
