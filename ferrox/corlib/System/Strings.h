// System.String's operations over the run time's immutable strings: composite formatting
// (String.Format), comparison, searching, slicing, case mapping, splitting and joining. All of
// it is culture-invariant: case mapping covers ASCII and Latin-1, comparison is ordinal.
#pragma once

#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/String.h"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace ferrox::corlib {

// One argument of a composite format: a number, text, an object, or a value with its own
// Format(std::string_view) member (DateTime, TimeSpan, Guid).
struct FormatArg {
    enum class Kind : std::uint8_t {
        Null,
        Signed,
        Unsigned,
        Double,
        Single,
        Bool,
        Char,
        Text,
        Object,
        Custom
    };
    Kind kind = Kind::Null;
    std::uint8_t width = 8; // bytes of an integer (hexadecimal of negative values)
    union {
        std::int64_t i;
        std::uint64_t u;
        double d;
        float f;
        bool b;
        char16_t c;
    };
    std::string_view text;
    System::Object* object = nullptr;
    const void* custom = nullptr;
    std::string (*customFormat)(const void*, std::string_view) = nullptr;

    FormatArg() : i(0) {}
    FormatArg(std::nullptr_t) : i(0) {}
    FormatArg(bool v) : kind(Kind::Bool), b(v) {}
    FormatArg(char16_t v) : kind(Kind::Char), c(v) {}
    FormatArg(double v) : kind(Kind::Double), d(v) {}
    FormatArg(float v) : kind(Kind::Single), f(v) {}
    FormatArg(const char* v) : kind(Kind::Text), i(0), text(v ? v : "") {}
    FormatArg(std::string_view v) : kind(Kind::Text), i(0), text(v) {}
    FormatArg(const std::string& v) : kind(Kind::Text), i(0), text(v) {}
    FormatArg(System::Object* v) : kind(v ? Kind::Object : Kind::Null), i(0), object(v) {}
    template <class X>
    FormatArg(const Ref<X>& v) : FormatArg(static_cast<System::Object*>(v.Get())) {}
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t> &&
             !std::is_same_v<T, char>) FormatArg(T v)
        : width(static_cast<std::uint8_t>(sizeof(T))) {
        if constexpr (std::is_signed_v<T>) {
            kind = Kind::Signed;
            i = v;
        } else {
            kind = Kind::Unsigned;
            u = v;
        }
    }
    template <class T>
    requires std::is_enum_v<T> FormatArg(T v)
        : FormatArg(static_cast<std::underlying_type_t<T>>(v)) {}
    template <class T>
    requires requires(const T& t) {
        { t.Format(std::string_view()) } -> std::convertible_to<std::string>;
    }
    FormatArg(const T& v) : kind(Kind::Custom), i(0), custom(&v) {
        customFormat = [](const void* p, std::string_view format) {
            return static_cast<const T*>(p)->Format(format);
        };
    }
};

// Composite formatting: "{index[,alignment][:format]}", "{{" and "}}" for braces. Raises
// FormatException for a malformed format or an index past the arguments.
std::string FormatUtf8(std::string_view format, std::initializer_list<FormatArg> args);
std::string FormatUtf8(std::string_view format, const FormatArg* args, std::size_t count);
// The composite format's text as a new string (built in a buffer the thread keeps).
StringRef FormatString(std::string_view format, const FormatArg* args, std::size_t count);
// One argument with a format string, as "{0:format}" would write it.
std::string FormatOne(const FormatArg& arg, std::string_view format);

} // namespace ferrox::corlib

namespace System::Strings {

using ferrox::StringRef;

template <class... A> StringRef Format(std::string_view format, const A&... args) {
    const ferrox::corlib::FormatArg list[] = {ferrox::corlib::FormatArg(args)..., {}};
    return ferrox::corlib::FormatString(format, list, sizeof...(A));
}
// String.Format(string, object[]) as scripts call it.
StringRef FormatObjects(const String* format, ferrox::ArrayRef<ferrox::Ref<Object>> args);

bool IsNullOrEmpty(const String* s) noexcept;
bool IsNullOrWhiteSpace(const String* s) noexcept;
// Ordinal equality; two nulls are equal.
bool Equals(const String* a, const String* b) noexcept;
bool EqualsIgnoreCase(const String* a, const String* b) noexcept;
std::int32_t CompareOrdinal(const String* a, const String* b) noexcept;
StringRef Concat(std::initializer_list<const String*> parts);
StringRef Concat(const String* a, const String* b);
// Raises ArgumentOutOfRangeException outside the string.
StringRef Substring(const String* s, std::int32_t start);
StringRef Substring(const String* s, std::int32_t start, std::int32_t length);
std::int32_t IndexOf(const String* s, char16_t c, std::int32_t start = 0);
std::int32_t IndexOf(const String* s, const String* value, std::int32_t start = 0);
std::int32_t LastIndexOf(const String* s, char16_t c);
std::int32_t LastIndexOf(const String* s, const String* value);
bool Contains(const String* s, const String* value);
bool StartsWith(const String* s, const String* value);
bool EndsWith(const String* s, const String* value);
StringRef Replace(const String* s, const String* oldValue, const String* newValue);
StringRef Replace(const String* s, char16_t oldChar, char16_t newChar);
StringRef ToLowerInvariant(const String* s);
StringRef ToUpperInvariant(const String* s);
StringRef Trim(const String* s);
StringRef TrimStart(const String* s);
StringRef TrimEnd(const String* s);
StringRef Trim(const String* s, std::u16string_view chars);
StringRef PadLeft(const String* s, std::int32_t width, char16_t pad = u' ');
StringRef PadRight(const String* s, std::int32_t width, char16_t pad = u' ');
StringRef Insert(const String* s, std::int32_t index, const String* value);
StringRef Remove(const String* s, std::int32_t start, std::int32_t count);
// Splits at any of the separators; empty parts kept unless removeEmpty.
ferrox::ArrayRef<ferrox::Ref<String>> Split(const String* s, std::u16string_view separators,
                                            bool removeEmpty = false);
StringRef Join(const String* separator, ferrox::ArrayRef<ferrox::Ref<String>> values);
StringRef Join(std::string_view separator, std::initializer_list<const String*> values);
ferrox::ArrayRef<char16_t> ToCharArray(const String* s);

} // namespace System::Strings

namespace System::CharInfo {
// System.Char's classification, invariant: letters and their simple case pairs of the Latin,
// Greek, Cyrillic and Armenian blocks and the full-width forms, Unicode white space.
bool IsDigit(char16_t c) noexcept;
bool IsLetter(char16_t c) noexcept;
bool IsLetterOrDigit(char16_t c) noexcept;
bool IsWhiteSpace(char16_t c) noexcept;
bool IsUpper(char16_t c) noexcept;
bool IsLower(char16_t c) noexcept;
bool IsPunctuation(char16_t c) noexcept;
char16_t ToUpper(char16_t c) noexcept;
char16_t ToLower(char16_t c) noexcept;
} // namespace System::CharInfo
