// OndraEngine.Vector3.
#include "engine-api/Values/Vector3.h"

#include "Core/Math/Vector3.h"
#include "Ferrox/Bindings/MathsBindings.h"
#include "engine-api/Values/Mathf.h"
#include "engine-api/Values/ValueSupport.h"
#include "ferrox/corlib/System/Number.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/InternalCalls.h"

#include <cmath>

namespace OndraEngine {

using namespace ValueSupport;

// Holds the larger or less often inlined part of the three-float vector: indexing, interpolation,
// angles, comparison, hashing and text. Most methods work on the components directly or through
// the header's inline arithmetic, while Slerp crosses into the engine by an internal call. Of the
// methods defined here, only set_Item and Scale change the vector itself.
float Vector3::get_Item(std::int32_t index) const {
    switch (index) {
    case 0:
        return x;
    case 1:
        return y;
    case 2:
        return z;
    default:
        ferrox::Throw<System::IndexOutOfRangeException>("Invalid Vector3 index!");
    }
}

void Vector3::set_Item(std::int32_t index, float value) {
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
    default:
        ferrox::Throw<System::IndexOutOfRangeException>("Invalid Vector3 index!");
    }
}

Vector3 Vector3::Lerp(Vector3 from, Vector3 to, float t) {
    t = Mathf::Clamp01(t);
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
            from.z + (to.z - from.z) * t};
}

Vector3 Vector3::Slerp(Vector3 from, Vector3 to, float t) {
    // The parameters are this function's own copies, so passing their addresses exposes nothing of
    // the caller's vectors.
    return INTERNAL_CALL_Slerp(&from, &to, t);
}

Vector3 Vector3::INTERNAL_CALL_Slerp(Vector3* from, Vector3* to, float t) {
    // One call object serves all calls; constinit has it initialised before any code runs, so no
    // first-use guard is needed. The text identifies the engine function by its full signature.
    static constinit ferrox::InternalCall<decltype(Vector3_INTERNAL_CALL_Slerp)> s_Call{
        "OndraEngine.Vector3::INTERNAL_CALL_Slerp(OndraEngine.Vector3&,OndraEngine.Vector3&,"
        "System.Single)"};
    // The engine body takes its own vector type, so the bytes are copied into locals of that type,
    // and the result comes back through the last pointer.
    const auto a = BitCopy<Vector3f>(*from);
    const auto b = BitCopy<Vector3f>(*to);
    Vector3f result;
    s_Call(&a, &b, t, &result);
    return BitCopy<Vector3>(result);
}

void Vector3::Scale(Vector3 scale) {
    x *= scale.x;
    y *= scale.y;
    z *= scale.z;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float c = Dot(Normalize(from), Normalize(to));
    // Rounding can push the dot product of two unit vectors slightly past 1, for example to
    // 1.0000001, where acos would return NaN.
    if (c < -1.0f)
        c = -1.0f;
    else if (c > 1.0f)
        c = 1.0f;
    return std::acos(c) * kDegreesPerRadian;
}

float Vector3::Distance(Vector3 a, Vector3 b) {
    return Magnitude(a - b);
}

Vector3 Vector3::Min(Vector3 l, Vector3 r) {
    // Chosen per component, so the result may equal neither input: (1, 5, 2) and (3, 4, 2) give
    // (1, 4, 2).
    return {Mathf::Min(l.x, r.x), Mathf::Min(l.y, r.y), Mathf::Min(l.z, r.z)};
}

Vector3 Vector3::Max(Vector3 l, Vector3 r) {
    return {Mathf::Max(l.x, r.x), Mathf::Max(l.y, r.y), Mathf::Max(l.z, r.z)};
}

bool Vector3::Equals(const System::Object* other) const {
    const Vector3* value = UnboxedOrNull<Vector3>(other);
    return value != nullptr && Equals(*value);
}

bool Vector3::Equals(const Vector3& o) const {
    return FloatEquals(x, o.x) && FloatEquals(y, o.y) && FloatEquals(z, o.z);
}

std::int32_t Vector3::GetHashCode() const {
    // The shifts differ for y and z, so exchanging components usually changes the hash; the right
    // shift keeps the sign bit.
    return FloatHash(x) ^ ShiftLeft(FloatHash(y), 2) ^ ShiftRight(FloatHash(z), 2);
}

ferrox::StringRef Vector3::ToString() const {
    return FormatText("({0:F1}, {1:F1}, {2:F1})", {x, y, z});
}

ferrox::StringRef Vector3::ToString(const System::String* format) const {
    // A null format becomes an empty one here, which selects the general number form.
    const std::string f = FormatOf(format);
    using ferrox::corlib::NumberToString;
    return FormatText("({0}, {1}, {2})",
                      {NumberToString(x, f), NumberToString(y, f), NumberToString(z, f)});
}

bool operator==(Vector3 lhs, Vector3 rhs) {
    // The limit applies to the whole distance: differences of 6e-06 in all three components sum to
    // 1.08e-10 when squared, which is over the threshold of about 1e-10, so the vectors are
    // unequal.
    return Vector3::SqrMagnitude(lhs - rhs) < kEqualityThreshold;
}
bool operator!=(Vector3 lhs, Vector3 rhs) {
    return Vector3::SqrMagnitude(lhs - rhs) >= kEqualityThreshold;
}

} // namespace OndraEngine
