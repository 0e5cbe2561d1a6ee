// The primitive types' static members: Parse, TryParse and ToString with a format, always in the
// invariant culture (System.Int32, System.Single, ...), and System.Boolean's text forms.
#pragma once

#include "ferrox/runtime/String.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ferrox::corlib {

// Raise FormatException ("Input string was not in a correct format.") or OverflowException
// ("Value was either too large or too small for an X.").
template <class V> V ParseNumber(std::string_view text);
template <class V> bool TryParseNumber(std::string_view text, V& value) noexcept;
template <class V> std::string NumberToString(V value, std::string_view format = {});

} // namespace ferrox::corlib

namespace System {

template <class V> struct NumberType {
    static V Parse(std::string_view text) { return ferrox::corlib::ParseNumber<V>(text); }
    static V Parse(const String* text);
    static bool TryParse(std::string_view text, V& value) noexcept {
        return ferrox::corlib::TryParseNumber<V>(text, value);
    }
    static bool TryParse(const String* text, V& value) noexcept {
        return text && TryParse(std::string_view(text->ToUtf8()), value);
    }
    static ferrox::StringRef ToString(V value, std::string_view format = {}) {
        return ferrox::NewString(ferrox::corlib::NumberToString<V>(value, format));
    }
};

struct SByte : NumberType<std::int8_t> {};
struct Byte : NumberType<std::uint8_t> {};
struct Int16 : NumberType<std::int16_t> {};
struct UInt16 : NumberType<std::uint16_t> {};
struct Int32 : NumberType<std::int32_t> {};
struct UInt32 : NumberType<std::uint32_t> {};
struct Int64 : NumberType<std::int64_t> {};
struct UInt64 : NumberType<std::uint64_t> {};
struct Single : NumberType<float> {};
struct Double : NumberType<double> {};

struct Boolean {
    // "True"/"False" in any case, surrounding white space allowed; FormatException otherwise.
    static bool Parse(std::string_view text);
    static bool TryParse(std::string_view text, bool& value) noexcept;
    static ferrox::StringRef ToString(bool value) {
        return ferrox::NewString(value ? "True" : "False");
    }
};

} // namespace System
