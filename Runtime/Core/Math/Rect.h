#pragma once

#include "Core/Math/Vector2.h"

// A rectangle: x, y, width, height. Shared with the script side.
struct Rectf {
    float x, y, width, height;

    Rectf() = default;
    constexpr Rectf(float ax, float ay, float w, float h) : x(ax), y(ay), width(w), height(h) {}
};
static_assert(sizeof(Rectf) == 16, "Rectf is four floats");

// True when x <= p.x < x + width and y <= p.y < y + height: the left and bottom edges belong to
// the rectangle, the right and top edges do not, and NaN is never inside.
inline bool RectContainsPoint(const Rectf& rect, const Vector2f& p) {
    return p.x >= rect.x && p.x < rect.x + rect.width && p.y >= rect.y &&
           p.y < rect.y + rect.height;
}
