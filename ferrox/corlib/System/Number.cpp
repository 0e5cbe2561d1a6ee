/*
 * Converts numbers and Booleans to and from text for the runtime's basic types. One set of
 * templates serves the integer and floating types: Parse picks the parser for a type and returns a
 * status, ParseNumber turns a bad status into an exception, and TryParseNumber turns it into
 * false. The templates are defined here and instantiated for a fixed list of types, so other types
 * would fail to link. Boolean has its own text matching and follows the same split between Parse
 * and TryParse.
 */
#include "ferrox/corlib/System/Number.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Globalization/NumberFormat.h"

#include <cctype>
#include <limits>
#include <type_traits>

namespace ferrox::corlib {

namespace {
// Gives the type name for the overflow message. The wording follows "for an", which is how the
// 8-bit unsigned case reads "for an unsigned byte".
template <class V> const char* TypeName() {
    if constexpr (std::is_same_v<V, std::int8_t>)
        return "SByte";
    else if constexpr (std::is_same_v<V, std::uint8_t>)
        return "unsigned byte";
    else if constexpr (std::is_same_v<V, std::int16_t>)
        return "Int16";
    else if constexpr (std::is_same_v<V, std::uint16_t>)
        return "UInt16";
    else if constexpr (std::is_same_v<V, std::int32_t>)
        return "Int32";
    else if constexpr (std::is_same_v<V, std::uint32_t>)
        return "UInt32";
    else if constexpr (std::is_same_v<V, std::int64_t>)
        return "Int64";
    else if constexpr (std::is_same_v<V, std::uint64_t>)
        return "UInt64";
    else if constexpr (std::is_same_v<V, float>)
        return "Single";
    else
        return "Double";
}

// Leaves value untouched unless the result is Ok. The floating test must come first, because
// std::is_signed_v is also true for float and double.
template <class V> ParseResult Parse(std::string_view text, V& value) noexcept {
    if constexpr (std::is_floating_point_v<V>) {
        double d = 0;
        // Parses into a double in both cases; the flag tells ParseFloating that the target is a
        // float.
        ParseResult r = ParseFloating(text, std::is_same_v<V, float>, d);
        if (r == ParseResult::Ok)
            value = static_cast<V>(d);
        return r;
    } else if constexpr (std::is_signed_v<V>) {
        std::int64_t v = 0;
        ParseResult r =
            ParseSigned(text, std::numeric_limits<V>::min(), std::numeric_limits<V>::max(), v);
        if (r == ParseResult::Ok)
            value = static_cast<V>(v);
        return r;
    } else {
        std::uint64_t v = 0;
        ParseResult r = ParseUnsigned(text, std::numeric_limits<V>::max(), v);
        if (r == ParseResult::Ok)
            value = static_cast<V>(v);
        return r;
    }
}
} // namespace

// Overflow gets its own exception; any other failure is reported as a format error.
template <class V> V ParseNumber(std::string_view text) {
    V value{};
    switch (Parse<V>(text, value)) {
    case ParseResult::Ok:
        return value;
    case ParseResult::Overflow:
        ThrowOverflow(std::string("Value was either too large or too small for an ") +
                      TypeName<V>() + ".");
    default:
        ThrowFormat("Input string was not in a correct format.");
    }
}

template <class V> bool TryParseNumber(std::string_view text, V& value) noexcept {
    V parsed{};
    if (Parse<V>(text, parsed) != ParseResult::Ok) {
        // A failed parse resets the caller's variable to zero instead of keeping its old content.
        value = V{};
        return false;
    }
    value = parsed;
    return true;
}

// As in Parse, the floating types are handled before the signed test, which they would also pass.
// Integers pass their size in bytes along, such as 1 for std::int8_t and 8 for std::int64_t.
template <class V> std::string NumberToString(V value, std::string_view format) {
    if constexpr (std::is_same_v<V, float>)
        return FormatSingle(value, format);
    else if constexpr (std::is_same_v<V, double>)
        return FormatDouble(value, format);
    else if constexpr (std::is_signed_v<V>)
        return FormatSigned(value, format, sizeof(V));
    else
        return FormatUnsigned(value, format, sizeof(V));
}

// Emits the three functions for one type. A new numeric type needs a line in the list below, and
// in the NumberType list further down if it has a NumberType.
#define CORLIB_NUMBER(V)                                                                           \
    template V ParseNumber<V>(std::string_view);                                                   \
    template bool TryParseNumber<V>(std::string_view, V&) noexcept;                                \
    template std::string NumberToString<V>(V, std::string_view);
CORLIB_NUMBER(std::int8_t)
CORLIB_NUMBER(std::uint8_t)
CORLIB_NUMBER(std::int16_t)
CORLIB_NUMBER(std::uint16_t)
CORLIB_NUMBER(std::int32_t)
CORLIB_NUMBER(std::uint32_t)
CORLIB_NUMBER(std::int64_t)
CORLIB_NUMBER(std::uint64_t)
CORLIB_NUMBER(float)
CORLIB_NUMBER(double)

} // namespace ferrox::corlib

namespace System {

template <class V> V NumberType<V>::Parse(const String* text) {
    if (!text)
        ferrox::corlib::ThrowArgumentNull("s");
    // A temporary string from ToUtf8 lives until the end of this statement, so the view stays
    // valid while the other Parse overload reads it.
    return Parse(std::string_view(text->ToUtf8()));
}
template struct NumberType<std::int8_t>;
template struct NumberType<std::uint8_t>;
template struct NumberType<std::int16_t>;
template struct NumberType<std::uint16_t>;
template struct NumberType<std::int32_t>;
template struct NumberType<std::uint32_t>;
template struct NumberType<std::int64_t>;
template struct NumberType<std::uint64_t>;
template struct NumberType<float>;
template struct NumberType<double>;

// Ignores surrounding white space and letter case, so " TRUE " gives true, while "1", "yes" and
// empty text fail and set value to false.
bool Boolean::TryParse(std::string_view text, bool& value) noexcept {
    // The cast to unsigned char matters here and in tolower below: passing a negative char to
    // these functions is undefined behaviour.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // Only text is lowered, so word must be given in lower case. The size test comes first and
    // keeps the index within both strings.
    auto same = [&](std::string_view word) {
        if (text.size() != word.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i])
                return false;
        return true;
    };
    if (same("true")) {
        value = true;
        return true;
    }
    if (same("false")) {
        value = false;
        return true;
    }
    value = false;
    return false;
}

bool Boolean::Parse(std::string_view text) {
    bool value = false;
    if (!TryParse(text, value))
        ferrox::corlib::ThrowFormat("String was not recognized as a valid Boolean.");
    return value;
}

} // namespace System
