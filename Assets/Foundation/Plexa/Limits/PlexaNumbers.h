// One static class per primitive type: range, invariant-culture parsing and three-way
// comparison. Parsing is invariant on purpose: the rules must agree with the server whatever
// the device's locale.
#pragma once

#include "ferrox/runtime/String.h"

#include <cstdint>
#include <limits>

namespace Vorn::Plexa::Limits {

namespace detail {
// Ordering uses the two relational tests instead of a subtraction, which could overflow: for the
// smallest int and 1 it answers -1, while a - b does not fit the type. Equal values fail both
// tests and give 0.
template <class T> std::int32_t Compare3(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}
// The bounds travel as 64-bit signed values, so one parser serves each width below from the
// unsigned byte up to int64. An unsigned 64-bit type could not use it, since its maximum does not
// fit.
std::int64_t ParseInteger(const System::String* text, std::int64_t min, std::int64_t max);
double ParseFloating(const System::String* text, bool single);
std::int32_t CompareFloating(double a, double b);
} // namespace detail

// Parse hands its own limits to the shared parser and then narrows. The cast keeps the value only
// while the result lies within those limits, so both must come from the same T_.
#define VORN_PLEXA_INTEGER_LIMITS(Name_, T_)                                                       \
    class Name_ {                                                                                  \
    public:                                                                                        \
        static std::int32_t CompareTo(T_ a, T_ b) { return detail::Compare3(a, b); }               \
        static T_ GetMaxValue() { return std::numeric_limits<T_>::max(); }                         \
        static T_ GetMinValue() { return std::numeric_limits<T_>::min(); }                         \
        static T_ Parse(const System::String* value) {                                             \
            return static_cast<T_>(detail::ParseInteger(value, GetMinValue(), GetMaxValue()));     \
        }                                                                                          \
    };

VORN_PLEXA_INTEGER_LIMITS(PlexaByte, std::uint8_t)
VORN_PLEXA_INTEGER_LIMITS(PlexaShort, std::int16_t)
VORN_PLEXA_INTEGER_LIMITS(PlexaInteger, std::int32_t)
VORN_PLEXA_INTEGER_LIMITS(PlexaLong, std::int64_t)
#undef VORN_PLEXA_INTEGER_LIMITS

class PlexaFloat {
public:
    // Widening float to double is exact, so the shared double comparison sees the same order and
    // the same equalities.
    static std::int32_t CompareTo(float a, float b) { return detail::CompareFloating(a, b); }
    static float GetMaxValue() { return std::numeric_limits<float>::max(); }
    // lowest() is the most negative finite value. For floating types numeric_limits::min() is the
    // smallest positive normal number, unlike for the integers above.
    static float GetMinValue() { return std::numeric_limits<float>::lowest(); }
    static float Parse(const System::String* value) {
        return static_cast<float>(detail::ParseFloating(value, true));
    }
};

class PlexaDouble {
public:
    static std::int32_t CompareTo(double a, double b) { return detail::CompareFloating(a, b); }
    static double GetMaxValue() { return std::numeric_limits<double>::max(); }
    static double GetMinValue() { return std::numeric_limits<double>::lowest(); }
    static double Parse(const System::String* value) { return detail::ParseFloating(value, false); }
};

class PlexaBoolean {
public:
    // The explicit int turns the operands into 0 and 1, so false sorts before true.
    static std::int32_t CompareTo(bool a, bool b) { return detail::Compare3<int>(a, b); }
    static bool GetMaxValue() { return true; }
    static bool GetMinValue() { return false; }
    static bool Parse(const System::String* value);
};

class PlexaChar {
public:
    // Order is by unsigned UTF-16 code unit: 'Z' (0x5A) comes before 'a' (0x61).
    static std::int32_t CompareTo(char16_t a, char16_t b) { return detail::Compare3(a, b); }
    static char16_t GetMaxValue() { return u'\xFFFF'; }
    static char16_t GetMinValue() { return u'\0'; }
    static char16_t Parse(const System::String* value);
};

} // namespace Vorn::Plexa::Limits
