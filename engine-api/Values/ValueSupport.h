// What the value types' members share: the run time's float hash and equality, the
// hash-code shifts (wrapping, as script integer arithmetic does), exact single-precision
// constants, text formatting in the invariant culture and the bit copies that hand values to
// the engine's bodies in the bodies' own types. Private to the value types' library.
#pragma once

#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/String.h"

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace OndraEngine::ValueSupport {

// Single-precision values by their IEEE bits, so that no literal rounds differently.
inline constexpr float kVectorEpsilon = std::bit_cast<float>(0x3727C5ACu);          // 1e-05
inline constexpr float kEqualityThreshold = std::bit_cast<float>(0x2EDBE6FEu);      // 1e-05²
inline constexpr float kQuaternionEpsilon = std::bit_cast<float>(0x358637BDu);      // 1e-06
inline constexpr float kQuaternionDotLimit = std::bit_cast<float>(0x3F7FFFEFu);     // 0.999999
inline constexpr float kRadiansPerDegree = std::bit_cast<float>(0x3C8EFA35u);       // 0.017453292
inline constexpr float kDegreesPerRadian = std::bit_cast<float>(0x42652EE1u);       // 57.29578
inline constexpr float kApproximatelyTolerance = std::bit_cast<float>(0x358637BDu); // 1e-06
inline constexpr float kApproximatelyFloor = std::bit_cast<float>(0x02000000u);     // 9.403955e-38

// The hash of a float: its bit pattern read as a signed integer.
inline std::int32_t FloatHash(float value) {
    return std::bit_cast<std::int32_t>(value);
}
// Left shift that discards what overflows (no signed overflow); the count masked to 0..31.
inline std::int32_t ShiftLeft(std::int32_t value, int count) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << (count & 31));
}
// Arithmetic (sign-extending) right shift; the count masked to 0..31.
inline std::int32_t ShiftRight(std::int32_t value, int count) {
    return value >> (count & 31);
}
// The run time's float equality: NaN equals NaN, +0 equals -0.
inline bool FloatEquals(float a, float b) {
    return a == b || (a != a && b != b);
}

// The boxed value when `other` is a box of V; null otherwise.
template <class V> const V* UnboxedOrNull(const System::Object* other) {
    if (other == nullptr || other->GetClass() != ferrox::ClassOf<V>())
        return nullptr;
    return static_cast<const V*>(ferrox::Unbox(const_cast<System::Object*>(other)));
}

// Composite formatting in the invariant culture, as a new script string.
inline ferrox::StringRef FormatText(std::string_view format,
                                    std::initializer_list<ferrox::corlib::FormatArg> args) {
    return ferrox::NewString(ferrox::corlib::FormatUtf8(format, args));
}
// The text of a script string used as a number format; empty (the general form) for null.
inline std::string FormatOf(const System::String* format) {
    return format != nullptr ? ferrox::ToUtf8(format) : std::string();
}

// A value handed to an engine body in the body's own type (same bytes, checked size).
template <class To, class From> To BitCopy(const From& value) {
    static_assert(sizeof(To) == sizeof(From));
    return std::bit_cast<To>(value);
}

} // namespace OndraEngine::ValueSupport
