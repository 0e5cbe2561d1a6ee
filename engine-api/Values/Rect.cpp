// OndraEngine.Rect.
#include "engine-api/Values/Rect.h"

#include "engine-api/Values/ValueSupport.h"

namespace OndraEngine {

using namespace ValueSupport;

// Stores a rectangle as its minimum corner plus a size and derives the far edges from those
// whenever they are asked for. Moving a minimum edge therefore has to recompute the size, while
// containment, comparison, hashing and text simply read the values. Set replaces all four fields
// at once through the constructor.
void Rect::Set(float left, float top, float width, float height) {
    *this = Rect(left, top, width, height);
}

void Rect::set_xMin(float value) {
    // Read before m_XMin changes, since xMax is derived from it. With x 2 and width 5, a new value
    // of 4 gives width 3, and 9 gives width -2.
    const float oldXMax = xMax();
    m_XMin = value;
    m_Width = oldXMax - m_XMin;
}

void Rect::set_yMin(float value) {
    const float oldYMax = yMax();
    m_YMin = value;
    m_Height = oldYMax - m_YMin;
}

Vector2 Rect::center() const {
    return {m_XMin + m_Width * 0.5f, m_YMin + m_Height * 0.5f};
}

bool Rect::Contains(Vector2 point) const {
    // With a zero or negative width or height no point passes, because the far edge is then not
    // beyond the near one.
    return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
}

bool Rect::Contains(Vector3 point) const {
    return Contains(Vector2(point.x, point.y));
}

bool Rect::Equals(const System::Object* other) const {
    const Rect* value = UnboxedOrNull<Rect>(other);
    return value != nullptr && Equals(*value);
}

bool Rect::Equals(const Rect& o) const {
    // Unlike ==, a NaN field here equals another NaN.
    return FloatEquals(m_XMin, o.m_XMin) && FloatEquals(m_YMin, o.m_YMin) &&
           FloatEquals(m_Width, o.m_Width) && FloatEquals(m_Height, o.m_Height);
}

std::int32_t Rect::GetHashCode() const {
    return FloatHash(m_XMin) ^ ShiftLeft(FloatHash(m_Width), 2) ^ ShiftRight(FloatHash(m_YMin), 2) ^
           ShiftRight(FloatHash(m_Height), 1);
}

ferrox::StringRef Rect::ToString() const {
    return FormatText("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})",
                      {m_XMin, m_YMin, m_Width, m_Height});
}

bool operator==(const Rect& lhs, const Rect& rhs) {
    return lhs.m_XMin == rhs.m_XMin && lhs.m_YMin == rhs.m_YMin && lhs.m_Width == rhs.m_Width &&
           lhs.m_Height == rhs.m_Height;
}

bool operator!=(const Rect& lhs, const Rect& rhs) {
    return lhs.m_XMin != rhs.m_XMin || lhs.m_YMin != rhs.m_YMin || lhs.m_Width != rhs.m_Width ||
           lhs.m_Height != rhs.m_Height;
}

} // namespace OndraEngine
