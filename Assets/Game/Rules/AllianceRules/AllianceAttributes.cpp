/*
 * Turns loosely typed attribute values into the C++ types the alliance state uses. The functions
 * keep no state and differ in strictness: AsInt, AsBool and AsEnum raise an error that names the
 * key, AsText does so for a null value, while AsString and AsLong answer with none or 0. AsInt and
 * AsBool look at the boxed type; AsEnum, AsLong and AsText work on the value's text.
 */
#include "Game/Rules/AllianceRules/AllianceAttributes.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Exception.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace Vorn::Tarnwick::Game::Model::Alliances::State::Attributes {

namespace {
// Null gets a name too, so the error messages can be built for a missing value.
std::string ClassName(System::Object* value) {
    return value ? std::string(value->GetClass()->name) : std::string("null");
}
} // namespace

// Null also ends in the empty result, since a dynamic cast of null gives null.
ferrox::StringRef AsString(System::Object* value) {
    if (auto* text = dynamic_cast<System::String*>(value))
        return ferrox::StringRef(text);
    return nullptr;
}

namespace {
// The value of a boxed integer of any width and sign; false for other values.
template <class T> bool ReadBoxed(System::Object* value, long double* out) {
    // The class must match exactly, so T is the stored type when the box is read. The caller has
    // to rule out null first.
    if (value->GetClass() != ferrox::ClassOf<T>())
        return false;
    *out = static_cast<long double>(*static_cast<T*>(ferrox::Unbox(value)));
    return true;
}
} // namespace

// The backend's codec decodes a number as the width it was stored with: any integer that fits
// 32 bits is taken.
std::int32_t AsInt(const char* key, System::Object* value) {
    // The null test comes first and short-circuits the reads, which dereference the value. All
    // widths land in one floating type, so a single range check serves signed and unsigned
    // numbers.
    long double number = 0;
    const bool integral =
        value &&
        (ReadBoxed<std::int32_t>(value, &number) || ReadBoxed<std::int64_t>(value, &number) ||
         ReadBoxed<std::int16_t>(value, &number) || ReadBoxed<std::int8_t>(value, &number) ||
         ReadBoxed<std::uint32_t>(value, &number) || ReadBoxed<std::uint64_t>(value, &number) ||
         ReadBoxed<std::uint16_t>(value, &number) || ReadBoxed<std::uint8_t>(value, &number));
    if (!integral)
        ferrox::Throw<System::InvalidCastException>(std::string("Alliance attribute \"") + key +
                                                    "\" must be an integer, not " +
                                                    ClassName(value));
    // A boxed 64-bit 2147483647 passes; 2147483648 raises OverflowException instead of wrapping to
    // a negative number.
    if (number < static_cast<long double>(INT32_MIN) ||
        number > static_cast<long double>(INT32_MAX))
        ferrox::Throw<System::OverflowException>(std::string("Alliance attribute \"") + key +
                                                 "\" does not fit 32 bits");
    return static_cast<std::int32_t>(number);
}

// Numbers are not converted: a boxed 1 raises the error and does not count as true.
bool AsBool(const char* key, System::Object* value) {
    if (!value || value->GetClass() != ferrox::ClassOf<bool>())
        ferrox::Throw<System::InvalidCastException>(std::string("Alliance attribute \"") + key +
                                                    "\" must be a bool, not " + ClassName(value));
    return *static_cast<bool*>(ferrox::Unbox(value));
}

// Quotes are dropped wherever they stand, so "Open" with or without them matches the member Open.
// The comparison is case-sensitive, and the error shows the text with its quotes.
std::int32_t AsEnum(const char* key, System::Object* value,
                    std::initializer_list<std::pair<const char*, std::int32_t>> members) {
    std::string text = ferrox::corlib::ObjectToUtf8(value);
    std::string bare;
    for (const char c : text)
        if (c != '"')
            bare.push_back(c);
    for (const auto& [name, number] : members)
        if (bare == name)
            return number;
    ferrox::RaiseArgument(std::string("Alliance attribute \"") + key + "\": '" + text +
                          "' names no member");
}

// A result of 0 can mean a real zero or text that did not parse, and the caller cannot tell which.
std::int64_t AsLong(System::Object* value) {
    const std::string text = ferrox::corlib::ObjectToUtf8(value);
    std::int64_t parsed = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // std::from_chars accepts a minus but no plus, so the plus is skipped by hand: "+12" gives 12.
    if (begin != end && *begin == '+')
        ++begin;
    const auto [stop, error] = std::from_chars(begin, end, parsed);
    // The whole text must be consumed: "12a", an empty text, a lone "+" and a number beyond 64
    // bits all give 0.
    if (error != std::errc() || stop != end || begin == end)
        return 0;
    return parsed;
}

// Unlike AsString, it converts a value of any type to text.
ferrox::StringRef AsText(const char* key, System::Object* value) {
    if (!value)
        ferrox::Throw<System::NullReferenceException>(std::string("Alliance attribute \"") + key +
                                                      "\" has no value");
    return ferrox::corlib::ObjectToString(value);
}

} // namespace Vorn::Tarnwick::Game::Model::Alliances::State::Attributes
