// OndraEngine.Rect: a 2D rectangle as left, top (minimum y), width and height; width and
// height may be negative.
#pragma once

#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/runtime/ScriptName.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine {

struct Rect {
    float m_XMin, m_YMin, m_Width, m_Height;

    Rect() = default;
    constexpr Rect(float left, float top, float width, float height)
        : m_XMin(left), m_YMin(top), m_Width(width), m_Height(height) {}
    void Set(float left, float top, float width, float height);

    float x() const { return m_XMin; }
    void set_x(float value) { m_XMin = value; } // moves the rectangle
    float y() const { return m_YMin; }
    void set_y(float value) { m_YMin = value; }
    float width() const { return m_Width; }
    void set_width(float value) { m_Width = value; }
    float height() const { return m_Height; }
    void set_height(float value) { m_Height = value; }
    float xMin() const { return m_XMin; }
    void set_xMin(float value); // keeps xMax
    float yMin() const { return m_YMin; }
    void set_yMin(float value); // keeps yMax
    float xMax() const { return m_Width + m_XMin; }
    void set_xMax(float value) { m_Width = value - m_XMin; }
    float yMax() const { return m_Height + m_YMin; }
    void set_yMax(float value) { m_Height = value - m_YMin; }
    Vector2 position() const { return {m_XMin, m_YMin}; }
    Vector2 size() const { return {m_Width, m_Height}; }
    Vector2 center() const;

    // Left and top edges inside, right and bottom edges outside.
    bool Contains(Vector2 point) const;
    bool Contains(Vector3 point) const; // z ignored

    bool Equals(const System::Object* other) const;
    bool Equals(const Rect& other) const;
    std::int32_t GetHashCode() const;
    ferrox::StringRef ToString() const; // "(x:.., y:.., width:.., height:..)", two decimals

    // Exact float comparison of the four fields (a NaN field makes == false and != true).
    friend bool operator==(const Rect& lhs, const Rect& rhs);
    friend bool operator!=(const Rect& lhs, const Rect& rhs);
};
FERROX_VALUE_TYPE(Rect);

} // namespace OndraEngine
