// OndraEngine.Vector4.
#include "engine-api/Values/Vector4.h"

#include "engine-api/Values/Mathf.h"
#include "engine-api/Values/ValueSupport.h"
#include "ferrox/runtime/Exception.h"

#include <cmath>

namespace OndraEngine {

using namespace ValueSupport;

// Gives a four-float vector its indexing, arithmetic, comparison, hash and text. Lengths and the
// comparison operators go through the static SqrMagnitude, while both Equals overloads end in
// FloatEquals, one component at a time. So == means "closer than a threshold" and Equals looks at
// the components one by one, and the two can disagree. Nothing is shared between calls, and
// set_Item is what changes a vector here.
float Vector4::get_Item(std::int32_t index) const {
    switch (index) {
    case 0:
        return x;
    case 1:
        return y;
    case 2:
        return z;
    case 3:
        return w;
    default:
        ferrox::Throw<System::IndexOutOfRangeException>("Invalid Vector4 index!");
    }
}

void Vector4::set_Item(std::int32_t index, float value) {
    switch (index) {
    case 0:
        x = value;
        break;
    case 1:
        y = value;
        break;
    case 2:
        z = value;
        break;
    case 3:
        w = value;
        break;
    default:
        ferrox::Throw<System::IndexOutOfRangeException>("Invalid Vector4 index!");
    }
}

// Clamping t first keeps the result between the two ends: t = 2 acts as 1 and does not overshoot.
Vector4 Vector4::Lerp(Vector4 from, Vector4 to, float t) {
    t = Mathf::Clamp01(t);
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
            from.z + (to.z - from.z) * t, from.w + (to.w - from.w) * t};
}

float Vector4::Dot(Vector4 a, Vector4 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

float Vector4::magnitude() const {
    return std::sqrt(SqrMagnitude(*this));
}

float Vector4::SqrMagnitude(Vector4 a) {
    return a.x * a.x + a.y * a.y + a.z * a.z + a.w * a.w;
}

float Vector4::SqrMagnitude() const {
    return SqrMagnitude(*this);
}

float Vector4::sqrMagnitude() const {
    return SqrMagnitude(*this);
}

// A null from UnboxedOrNull means unequal, and it has to be tested before the dereference.
bool Vector4::Equals(const System::Object* other) const {
    const Vector4* value = UnboxedOrNull<Vector4>(other);
    return value != nullptr && Equals(*value);
}

bool Vector4::Equals(const Vector4& o) const {
    return FloatEquals(x, o.x) && FloatEquals(y, o.y) && FloatEquals(z, o.z) && FloatEquals(w, o.w);
}

// The different shifts make the order of the components count. Color's hash is tested to equal
// this one for the same four values, so the two must change together.
std::int32_t Vector4::GetHashCode() const {
    return FloatHash(x) ^ ShiftLeft(FloatHash(y), 2) ^ ShiftRight(FloatHash(z), 2) ^
           ShiftRight(FloatHash(w), 1);
}

ferrox::StringRef Vector4::ToString() const {
    return FormatText("({0:F1}, {1:F1}, {2:F1}, {3:F1})", {x, y, z, w});
}

Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
Vector4 operator*(Vector4 a, float d) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
}
Vector4 operator/(Vector4 a, float d) {
    return {a.x / d, a.y / d, a.z / d, a.w / d};
}
bool operator==(Vector4 lhs, Vector4 rhs) {
    return Vector4::SqrMagnitude(lhs - rhs) < kEqualityThreshold;
}
// Spelled out rather than negating ==, which matters for NaN: the squared distance is then NaN and
// both operators return false.
bool operator!=(Vector4 lhs, Vector4 rhs) {
    return Vector4::SqrMagnitude(lhs - rhs) >= kEqualityThreshold;
}

} // namespace OndraEngine
