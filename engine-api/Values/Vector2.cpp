// OndraEngine.Vector2.
#include "engine-api/Values/Vector2.h"

#include "engine-api/Values/Mathf.h"
#include "engine-api/Values/ValueSupport.h"
#include "ferrox/runtime/Exception.h"

#include <cmath>

namespace OndraEngine {

using namespace ValueSupport;

// Implements a two-float vector in plain arithmetic, without internal calls into the engine.
// Normalize rests on magnitude and the division operator, normalized runs Normalize on a copy, and
// Distance takes the magnitude of a difference. Two notions of equality live side by side: Equals
// compares the components exactly, while == and != tolerate a small distance.
float Vector2::get_Item(std::int32_t index) const {
    switch (index) {
    case 0:
        return x;
    case 1:
        return y;
    default:
        // No return follows in this branch, so the call has to leave by the exception.
        ferrox::Throw<System::IndexOutOfRangeException>("Invalid Vector2 index!");
    }
}

void Vector2::set_Item(std::int32_t index, float value) {
    switch (index) {
    case 0:
        x = value;
        break;
    case 1:
        y = value;
        break;
    default:
        ferrox::Throw<System::IndexOutOfRangeException>("Invalid Vector2 index!");
    }
}

void Vector2::Set(float new_x, float new_y) {
    x = new_x;
    y = new_y;
}

Vector2 Vector2::Lerp(Vector2 from, Vector2 to, float t) {
    // Stops the result from running past either end: from 2 to 10 with t 1.5 gives 10, not 14.
    t = Mathf::Clamp01(t);
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

Vector2 Vector2::Scale(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

void Vector2::Normalize() {
    const float m = magnitude();
    // (3, 4) has length 5 and becomes (0.6, 0.8). A NaN length fails this test too, so such a
    // vector ends as zero.
    if (m > kVectorEpsilon)
        *this = *this / m;
    else
        *this = zero();
}

Vector2 Vector2::normalized() const {
    Vector2 copy = *this;
    copy.Normalize();
    return copy;
}

float Vector2::magnitude() const {
    return std::sqrt(x * x + y * y);
}

float Vector2::sqrMagnitude() const {
    return x * x + y * y;
}

float Vector2::SqrMagnitude(Vector2 a) {
    return a.x * a.x + a.y * a.y;
}

float Vector2::Dot(Vector2 l, Vector2 r) {
    return l.x * r.x + l.y * r.y;
}

float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).magnitude();
}

bool Vector2::Equals(const System::Object* other) const {
    const Vector2* value = UnboxedOrNull<Vector2>(other);
    return value != nullptr && Equals(*value);
}

bool Vector2::Equals(const Vector2& o) const {
    return FloatEquals(x, o.x) && FloatEquals(y, o.y);
}

std::int32_t Vector2::GetHashCode() const {
    // The shift makes the hash depend on component order; without it, any vector with equal
    // components would hash to 0.
    return FloatHash(x) ^ ShiftLeft(FloatHash(y), 2);
}

ferrox::StringRef Vector2::ToString() const {
    return FormatText("({0:F1}, {1:F1})", {x, y});
}

Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
Vector2 operator-(Vector2 a) {
    return {-a.x, -a.y};
}
Vector2 operator*(Vector2 a, float d) {
    return {a.x * d, a.y * d};
}
Vector2 operator*(float d, Vector2 a) {
    return {a.x * d, a.y * d};
}
Vector2 operator/(Vector2 a, float d) {
    return {a.x / d, a.y / d};
}
bool operator==(Vector2 lhs, Vector2 rhs) {
    // Compares squared lengths, which saves the square root. A difference of (5e-06, 0) squares to
    // 2.5e-11, below the threshold of about 1e-10, so the vectors count as equal.
    return (lhs - rhs).sqrMagnitude() < kEqualityThreshold;
}
bool operator!=(Vector2 lhs, Vector2 rhs) {
    // Written out rather than as the negation of ==, so a NaN component makes both operators
    // false.
    return (lhs - rhs).sqrMagnitude() >= kEqualityThreshold;
}

} // namespace OndraEngine
