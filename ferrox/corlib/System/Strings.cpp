/*
 * Provides composite formatting, the string operations and the character tests and case mapping
 * beneath them. A format call runs from FormatObjects or FormatString into FormatInto, which
 * parses the placeholders and has FormatOne render each argument as UTF-8. The string operations
 * work on UTF-16 units and build new strings, leaving their inputs unchanged. Null is treated in
 * two ways: functions that read their text through V take it as empty, while the others raise.
 * Case mapping rests on a table of letter ranges that upper, lower and letter tests share.
 */
#include "ferrox/corlib/System/Strings.h"

#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Globalization/NumberFormat.h"
#include "ferrox/corlib/System/ObjectOps.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ferrox::corlib {

namespace {

[[noreturn]] void BadFormat() {
    ThrowFormat("Input string was not in a correct format.");
}

// Expects a non-null object, since its class is read at once. The format spec matters only for
// boxed numbers and enums; everything else takes the plain ToString path.
std::string FormatBoxed(System::Object* obj, std::string_view format) {
    const Class* cls = obj->GetClass();
    if (!cls->valueType || format.empty())
        return ObjectToUtf8(obj);
    // D prints an enum's number; any other spec gives the same text as no spec.
    if (cls->isEnum)
        return format == "D" || format == "d" ? std::to_string(EnumValueOf(obj))
                                              : ObjectToUtf8(obj);
    const void* p = Unbox(obj);
    switch (cls->type.code) {
    case TypeCode::I1:
    case TypeCode::I2:
    case TypeCode::I4:
    case TypeCode::I8:
        // The size in bytes is passed along because the widened value no longer shows whether it
        // was a byte or a long.
        return FormatSigned(EnumValueOf(obj), format, static_cast<int>(cls->valueSize));
    case TypeCode::U1:
    case TypeCode::U2:
    case TypeCode::U4:
    case TypeCode::U8:
        return FormatUnsigned(static_cast<std::uint64_t>(EnumValueOf(obj)), format,
                              static_cast<int>(cls->valueSize));
    case TypeCode::R4:
        return FormatSingle(*static_cast<const float*>(p), format);
    case TypeCode::R8:
        return FormatDouble(*static_cast<const double*>(p), format);
    default:
        return ObjectToUtf8(obj);
    }
}

// Converts one UTF-16 unit by itself, so the two halves of a surrogate pair given as separate
// arguments are not joined.
void AppendChar16(std::string& out, char16_t c) {
    out += ToUtf8(NewStringUtf16(std::u16string_view(&c, 1)).Get());
}

// Counts UTF-16 units in UTF-8 text, because alignment widths are measured in them. Continuation
// bytes (binary 10xxxxxx) are skipped and each lead byte counts, so a two-byte letter is 1 and a
// four-byte emoji is 2.
std::size_t Utf8Length(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xc0) != 0x80)
            n += c >= 0xf0 ? 2 : 1; // characters beyond the basic plane take two UTF-16 units
    return n;
}

} // namespace

// Null becomes empty text, not an error. Bool, Char and Text ignore the format spec.
std::string FormatOne(const FormatArg& arg, std::string_view format) {
    switch (arg.kind) {
    case FormatArg::Kind::Null:
        return {};
    case FormatArg::Kind::Signed:
        return FormatSigned(arg.i, format, arg.width);
    case FormatArg::Kind::Unsigned:
        return FormatUnsigned(arg.u, format, arg.width);
    case FormatArg::Kind::Double:
        return FormatDouble(arg.d, format);
    case FormatArg::Kind::Single:
        return FormatSingle(arg.f, format);
    case FormatArg::Kind::Bool:
        return arg.b ? "True" : "False";
    case FormatArg::Kind::Char: {
        std::string out;
        AppendChar16(out, arg.c);
        return out;
    }
    case FormatArg::Kind::Text:
        return std::string(arg.text);
    case FormatArg::Kind::Object:
        return FormatBoxed(arg.object, format);
    case FormatArg::Kind::Custom:
        return arg.customFormat(arg.custom, format);
    }
    return {};
}

std::string FormatUtf8(std::string_view format, std::initializer_list<FormatArg> args) {
    return FormatUtf8(format, args.begin(), args.size());
}

namespace {

// A format buffer grown past this (a very long text) is given back rather than kept.
constexpr std::size_t kKeptFormatBuffer = 4096;

// The thread's format buffer; the flag is set once it is destroyed.
thread_local bool t_formatBufferClosed = false;
// The closing flag stands outside as a plain bool with no destructor, so it can still be read
// after this object is gone.
struct FormatBuffer {
    std::string text;
    bool building = false;
    ~FormatBuffer() { t_formatBufferClosed = true; }
};
thread_local FormatBuffer t_formatBuffer;

// Appends the composite format's text to `out`.
void FormatInto(std::string& out, std::string_view format, const FormatArg* args,
                std::size_t count) {
    const std::size_t n = format.size();
    // Each pass consumes an escaped brace, a run of literal text or one placeholder. With the
    // argument 7, "a{0,4}b" adds "a", then three spaces and "7", then "b".
    for (std::size_t i = 0; i < n;) {
        const char c = format[i];
        if (c == '}') {
            // A closing brace in literal text must be doubled; a single one is an error, because
            // placeholders consume their own.
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            BadFormat();
        }
        if (c != '{') {
            // Literal text up to the next brace (a plain scan: find_first_of searches the set
            // once per character).
            std::size_t stop = i + 1;
            while (stop < n && format[stop] != '{' && format[stop] != '}')
                ++stop;
            out.append(format.substr(i, stop - i));
            i = stop;
            continue;
        }
        // Tested before the placeholder is parsed, so "{{0}" yields "{0" and then fails on the
        // lone closing brace.
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // "{index[,alignment][:format]}"
        ++i;
        std::size_t index = 0;
        bool digits = false;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            index = index * 10 + static_cast<std::size_t>(format[i] - '0');
            // Checked after every digit, so the number cannot overflow however many digits follow.
            // 1000000 still passes here.
            if (index > 1000000)
                BadFormat();
            digits = true;
            ++i;
        }
        // Rejects "{}" as well as "{ 0}": spaces are allowed after the index but not before it.
        if (!digits)
            BadFormat();
        while (i < n && format[i] == ' ')
            ++i;
        long alignment = 0;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ')
                ++i;
            bool negative = false;
            if (i < n && format[i] == '-') {
                negative = true;
                ++i;
            }
            bool alignDigits = false;
            while (i < n && format[i] >= '0' && format[i] <= '9') {
                alignment = alignment * 10 + (format[i] - '0');
                // The cap keeps the number from overflowing and also limits how many spaces one
                // placeholder can add.
                if (alignment > 1000000)
                    BadFormat();
                alignDigits = true;
                ++i;
            }
            if (!alignDigits)
                BadFormat();
            // A negative alignment puts the padding after the text, so the text sits on the left.
            if (negative)
                alignment = -alignment;
            while (i < n && format[i] == ' ')
                ++i;
        }
        std::string_view spec;
        if (i < n && format[i] == ':') {
            // The spec runs to the first closing brace, so it cannot contain one, and a doubled
            // brace is no escape here. "{0:}" gives an empty spec. The position is left on the
            // brace for the check that follows.
            const std::size_t close = format.find('}', i + 1);
            if (close == std::string_view::npos)
                BadFormat();
            spec = format.substr(i + 1, close - i - 1);
            i = close;
        }
        // Catches a format that ends inside a placeholder, such as "{0", and stray characters, as
        // in "{0x}".
        if (i >= n || format[i] != '}')
            BadFormat();
        ++i;
        // Comes after the whole placeholder has been parsed, so a syntax error in it is reported
        // before a missing argument.
        if (index >= count)
            ThrowFormat("Index (zero based) must be greater than or equal to zero and less than "
                        "the size of the argument list.");
        std::string text = FormatOne(args[index], spec);
        if (alignment == 0) {
            out += text;
            continue;
        }
        // For a two-letter text, an alignment of 5 puts three spaces in front and -5 puts them
        // behind. Text longer than the width is not cut.
        const std::size_t length = Utf8Length(text);
        const std::size_t pad = static_cast<std::size_t>(std::abs(alignment));
        if (alignment > 0 && length < pad)
            out.append(pad - length, ' ');
        out += text;
        if (alignment < 0 && length < pad)
            out.append(pad - length, ' ');
    }
}

} // namespace

std::string FormatUtf8(std::string_view format, const FormatArg* args, std::size_t count) {
    std::string out;
    // The 16 bytes per argument are only a first guess; longer text makes the string grow.
    out.reserve(format.size() + 16 * count);
    FormatInto(out, format, args, count);
    return out;
}

// The closed flag is tested before the buffer, so a destroyed buffer is not touched.
StringRef FormatString(std::string_view format, const FormatArg* args, std::size_t count) {
    // The text is built in a buffer this thread keeps, so a format makes no heap block beside
    // its string. A format made while one is being built (an argument's ToString formatting
    // again), or once the thread's buffer is gone (thread exit; for the main thread, before
    // static destructors run), builds in its own buffer.
    if (t_formatBufferClosed || t_formatBuffer.building)
        return NewString(FormatUtf8(format, args, count));
    // A guard object, so the flag is cleared even when FormatInto throws on a bad format;
    // otherwise this thread would never use its kept buffer again. The swap with an empty string
    // really frees a large block, which clear would hold on to.
    struct Building {
        Building() { t_formatBuffer.building = true; }
        ~Building() {
            t_formatBuffer.building = false;
            if (t_formatBuffer.text.capacity() > kKeptFormatBuffer)
                std::string().swap(t_formatBuffer.text);
        }
    } guard;
    // Drops what the last call left, a half-built text after an exception included, but keeps the
    // capacity.
    t_formatBuffer.text.clear();
    FormatInto(t_formatBuffer.text, format, args, count);
    // The result is built before the guard's destructor runs, so the buffer is still whole when it
    // is read.
    return NewString(t_formatBuffer.text);
}

} // namespace ferrox::corlib

namespace System::Strings {

using ferrox::NewStringUtf16;

namespace {
// Makes null behave like an empty string for every caller, so Trim of null, for example, returns
// an empty string.
std::u16string_view V(const String* s) {
    return s ? s->View() : std::u16string_view();
}
bool IsSpace(char16_t c) {
    return CharInfo::IsWhiteSpace(c);
}
} // namespace

StringRef FormatObjects(const String* format, ferrox::ArrayRef<ferrox::Ref<Object>> args) {
    if (!format)
        ferrox::corlib::ThrowArgumentNull("format");
    // Each element is wrapped as an object argument, so numbers arrive boxed and are rendered by
    // FormatBoxed.
    std::vector<ferrox::corlib::FormatArg> list;
    for (std::int32_t i = 0; i < ferrox::ArrayLength(args.Get()); ++i)
        list.emplace_back(args[i].Get());
    return ferrox::corlib::FormatString(format->ToUtf8(), list.data(), list.size());
}

bool IsNullOrEmpty(const String* s) noexcept {
    return !s || s->GetLength() == 0;
}

// Null and empty text have nothing for the loop to reject and so count as white space.
bool IsNullOrWhiteSpace(const String* s) noexcept {
    for (char16_t c : V(s))
        if (!IsSpace(c))
            return false;
    return true;
}

bool Equals(const String* a, const String* b) noexcept {
    // The pointer test settles both the same object and two nulls; a single null then fails the
    // middle test and gives false.
    return a == b || (a && b && a->View() == b->View());
}

bool EqualsIgnoreCase(const String* a, const String* b) noexcept {
    if (a == b)
        return true;
    // Letters are mapped one unit to one unit, so texts of different length can never match: the
    // sharp s (0xdf) does not equal "SS". The two small sigmas do match, as both map to 0x3a3.
    if (!a || !b || a->GetLength() != b->GetLength())
        return false;
    for (std::int32_t i = 0; i < a->GetLength(); ++i)
        if (CharInfo::ToUpper(a->GetChars()[i]) != CharInfo::ToUpper(b->GetChars()[i]))
            return false;
    return true;
}

std::int32_t CompareOrdinal(const String* a, const String* b) noexcept {
    return ferrox::corlib::CompareOrdinal(a, b);
}

// Null parts add nothing, and a list made up only of nulls gives an empty string, not null.
StringRef Concat(std::initializer_list<const String*> parts) {
    std::u16string text;
    for (const String* part : parts)
        text += V(part);
    return NewStringUtf16(text);
}

StringRef Concat(const String* a, const String* b) {
    return Concat({a, b});
}

StringRef Substring(const String* s, std::int32_t start) {
    // The null test only avoids a crash while the length is worked out; the overload called here
    // raises the exception. A start past the end makes the length negative, but the start is
    // checked first and is the one reported.
    return Substring(s, start, (s ? s->GetLength() : 0) - start);
}

StringRef Substring(const String* s, std::int32_t start, std::int32_t length) {
    if (!s)
        ferrox::RaiseNullReference();
    if (start < 0 || start > s->GetLength())
        ferrox::corlib::ThrowArgumentOutOfRange("startIndex");
    // Written as a subtraction because start + length could overflow, for example 1 + 2147483647.
    // A start at the very end with length 0 passes and gives an empty string.
    if (length < 0 || start > s->GetLength() - length)
        ferrox::corlib::ThrowArgumentOutOfRange("length");
    return NewStringUtf16(
        s->View().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
}

namespace {
std::int32_t Found(std::size_t at) {
    return at == std::u16string_view::npos ? -1 : static_cast<std::int32_t>(at);
}
// A start equal to the length is allowed: IndexOf then finds no character there, and Insert uses
// that position to append.
void CheckStart(const String* s, std::int32_t start) {
    if (!s)
        ferrox::RaiseNullReference();
    if (start < 0 || start > s->GetLength())
        ferrox::corlib::ThrowArgumentOutOfRange("startIndex");
}
} // namespace

std::int32_t IndexOf(const String* s, char16_t c, std::int32_t start) {
    CheckStart(s, start);
    return Found(s->View().find(c, static_cast<std::size_t>(start)));
}

std::int32_t IndexOf(const String* s, const String* value, std::int32_t start) {
    CheckStart(s, start);
    if (!value)
        ferrox::corlib::ThrowArgumentNull("value");
    // An empty value is found at the start position itself, so Contains is true for it.
    return Found(s->View().find(value->View(), static_cast<std::size_t>(start)));
}

// Null text is searched as empty and gives -1, whereas IndexOf raises for it.
std::int32_t LastIndexOf(const String* s, char16_t c) {
    return Found(V(s).rfind(c));
}

std::int32_t LastIndexOf(const String* s, const String* value) {
    if (!value)
        ferrox::corlib::ThrowArgumentNull("value");
    // An empty value is found behind the last character, so "abc" gives 3.
    return Found(V(s).rfind(value->View()));
}

bool Contains(const String* s, const String* value) {
    return IndexOf(s, value, 0) >= 0;
}

bool StartsWith(const String* s, const String* value) {
    if (!value)
        ferrox::corlib::ThrowArgumentNull("value");
    // When the text is shorter than the value, substr returns what there is and the comparison
    // fails, so no length test is needed.
    return V(s).substr(0, value->View().size()) == value->View();
}

bool EndsWith(const String* s, const String* value) {
    if (!value)
        ferrox::corlib::ThrowArgumentNull("value");
    const auto text = V(s);
    const auto end = value->View();
    // Here the length has to be tested first, because the unsigned subtraction would wrap on a
    // shorter text.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

StringRef Replace(const String* s, const String* oldValue, const String* newValue) {
    if (!oldValue)
        ferrox::corlib::ThrowArgumentNull("oldValue");
    // An empty search text would match at every position without moving forward, and the loop
    // below would not end.
    if (oldValue->GetLength() == 0)
        ferrox::RaiseArgument("String cannot be of zero length.\nParameter name: oldValue");
    const auto text = V(s);
    const auto from = oldValue->View();
    std::u16string out;
    std::size_t at = 0;
    // The search goes on behind each match in the original text, so inserted text is not searched
    // again. Replacing "aa" by "b" in "aaa" gives "ba". A null newValue simply deletes the
    // matches.
    for (std::size_t next; (next = text.find(from, at)) != std::u16string_view::npos;
         at = next + from.size()) {
        out.append(text.substr(at, next - at));
        out.append(V(newValue));
    }
    out.append(text.substr(at));
    return NewStringUtf16(out);
}

StringRef Replace(const String* s, char16_t oldChar, char16_t newChar) {
    std::u16string out(V(s));
    std::replace(out.begin(), out.end(), oldChar, newChar);
    return NewStringUtf16(out);
}

// Maps each unit by itself, so the length never changes; surrogate halves are in no case range and
// pass through unchanged.
StringRef ToLowerInvariant(const String* s) {
    std::u16string out(V(s));
    for (char16_t& c : out)
        c = CharInfo::ToLower(c);
    return NewStringUtf16(out);
}

StringRef ToUpperInvariant(const String* s) {
    std::u16string out(V(s));
    for (char16_t& c : out)
        c = CharInfo::ToUpper(c);
    return NewStringUtf16(out);
}

namespace {
// An empty set of characters stands for white space, which is how the plain Trim functions ask for
// it. Only the view shrinks, and both loops test for empty text, so a string made up wholly of
// stripped characters ends up empty.
StringRef TrimWith(const String* s, bool start, bool end, std::u16string_view chars) {
    auto text = V(s);
    auto strip = [&](char16_t c) {
        return chars.empty() ? IsSpace(c) : chars.find(c) != std::u16string_view::npos;
    };
    while (start && !text.empty() && strip(text.front()))
        text.remove_prefix(1);
    while (end && !text.empty() && strip(text.back()))
        text.remove_suffix(1);
    return NewStringUtf16(text);
}
} // namespace

StringRef Trim(const String* s) {
    return TrimWith(s, true, true, {});
}
StringRef TrimStart(const String* s) {
    return TrimWith(s, true, false, {});
}
StringRef TrimEnd(const String* s) {
    return TrimWith(s, false, true, {});
}
StringRef Trim(const String* s, std::u16string_view chars) {
    return TrimWith(s, true, true, chars);
}

StringRef PadLeft(const String* s, std::int32_t width, char16_t pad) {
    if (width < 0)
        ferrox::corlib::ThrowArgumentOutOfRange("totalWidth");
    std::u16string out(V(s));
    // The width is the total length in UTF-16 units: "7" with width 3 and pad '0' becomes "007".
    // Text already that long is returned in full.
    if (static_cast<std::int32_t>(out.size()) < width)
        out.insert(0, static_cast<std::size_t>(width) - out.size(), pad);
    return NewStringUtf16(out);
}

StringRef PadRight(const String* s, std::int32_t width, char16_t pad) {
    if (width < 0)
        ferrox::corlib::ThrowArgumentOutOfRange("totalWidth");
    std::u16string out(V(s));
    if (static_cast<std::int32_t>(out.size()) < width)
        out.append(static_cast<std::size_t>(width) - out.size(), pad);
    return NewStringUtf16(out);
}

StringRef Insert(const String* s, std::int32_t index, const String* value) {
    CheckStart(s, index);
    std::u16string out(V(s));
    // A null value is taken as empty, so the result has the same text as s.
    out.insert(static_cast<std::size_t>(index), V(value));
    return NewStringUtf16(out);
}

StringRef Remove(const String* s, std::int32_t start, std::int32_t count) {
    CheckStart(s, start);
    // Subtracts for the same reason as Substring: start + count could overflow.
    if (count < 0 || start > s->GetLength() - count)
        ferrox::corlib::ThrowArgumentOutOfRange("count");
    std::u16string out(V(s));
    out.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
    return NewStringUtf16(out);
}

// The separators are a set of single characters, not one string, and an empty set splits at white
// space. "a,,b" split at a comma gives "a", an empty string and "b"; removeEmpty drops the middle
// one.
ferrox::ArrayRef<ferrox::Ref<String>> Split(const String* s, std::u16string_view separators,
                                            bool removeEmpty) {
    if (!s)
        ferrox::RaiseNullReference();
    std::vector<std::u16string_view> parts;
    const auto text = s->View();
    auto isSeparator = [&](char16_t c) {
        return separators.empty() ? IsSpace(c) : separators.find(c) != std::u16string_view::npos;
    };
    std::size_t start = 0;
    // Runs one step past the last character so that the end closes the final part like a
    // separator. The end test comes first, which keeps text[i] within bounds. Empty text gives one
    // empty part, or none with removeEmpty.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isSeparator(text[i])) {
            if (!removeEmpty || i > start)
                parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    auto result =
        ferrox::ArrayRef<ferrox::Ref<String>>::New(static_cast<std::int32_t>(parts.size()));
    for (std::size_t i = 0; i < parts.size(); ++i)
        result[static_cast<std::int32_t>(i)] = NewStringUtf16(parts[i]);
    return result;
}

StringRef Join(const String* separator, ferrox::ArrayRef<ferrox::Ref<String>> values) {
    std::u16string out;
    // Null elements count as empty but keep their separators: "a", null and "b" joined with a
    // comma give "a,,b".
    for (std::int32_t i = 0; i < ferrox::ArrayLength(values.Get()); ++i) {
        if (i > 0)
            out += V(separator);
        out += V(values[i].Get());
    }
    return NewStringUtf16(out);
}

StringRef Join(std::string_view separator, std::initializer_list<const String*> values) {
    StringRef sep = ferrox::NewString(separator);
    std::u16string out;
    bool first = true;
    for (const String* value : values) {
        // A flag marks the first element because the range loop has no index; testing for empty
        // output instead would lose the separator after an empty first value.
        if (!first)
            out += sep->View();
        first = false;
        out += V(value);
    }
    return NewStringUtf16(out);
}

ferrox::ArrayRef<char16_t> ToCharArray(const String* s) {
    const auto text = V(s);
    // One element per UTF-16 unit, so a character beyond the basic plane takes two; null text
    // gives an empty array.
    auto result = ferrox::ArrayRef<char16_t>::New(static_cast<std::int32_t>(text.size()));
    std::copy(text.begin(), text.end(), result.begin());
    return result;
}

} // namespace System::Strings

namespace System::CharInfo {

bool IsDigit(char16_t c) noexcept {
    return c >= u'0' && c <= u'9';
}
// Cased letters come from the pair table, the three single codes are Latin-1 letters without a
// pair there, and above 0xff whole ranges are accepted. Surrogates, from 0xd800 on, lie outside
// them.
bool IsLetter(char16_t c) noexcept {
    return IsUpper(c) || IsLower(c) || c == 0xaa || c == 0xb5 || c == 0xba ||
           (c >= 0x100 && c < 0x2000 && !IsWhiteSpace(c)) || (c >= 0x3040 && c < 0xd800) ||
           (c >= 0xf900 && c < 0xfe00);
}
bool IsLetterOrDigit(char16_t c) noexcept {
    return IsLetter(c) || IsDigit(c);
}
bool IsWhiteSpace(char16_t c) noexcept {
    return c == u' ' || (c >= 0x09 && c <= 0x0d) || c == 0x85 || c == 0xa0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f ||
           c == 0x205f || c == 0x3000;
}
bool IsPunctuation(char16_t c) noexcept {
    // The range test must come before the cast: narrowed to a char, 0x122 would turn into 0x22,
    // the double quote. Signs such as + and $ are not in the list.
    return c < 0x80 && std::string_view("!\"#%&'()*,-./:;?@[\\]_{}").find(static_cast<char>(c)) !=
                           std::string_view::npos;
}
namespace {

// One run of simple case pairs: from `first` to `last` (both in the run), each upper-case letter
// at `upper` + n pairs with the lower-case one `delta` past it; with `alternating`, the letters
// alternate upper, lower (delta 1) from `first`.
struct CasePairs {
    char16_t first, last;
    std::int32_t delta;
    bool alternating;
};

// The letter pairs of the Latin, Greek, Cyrillic and Armenian blocks, of the additional Latin
// letters and of the full-width forms, by upper-case range (the invariant simple mapping).
constexpr CasePairs kCasePairs[] = {
    {u'A', u'Z', 32, false},     {0xc0, 0xd6, 32, false},   {0xd8, 0xde, 32, false},
    {0x100, 0x12f, 1, true},     {0x132, 0x137, 1, true},   {0x139, 0x148, 1, true},
    {0x14a, 0x177, 1, true},     {0x179, 0x17e, 1, true},   {0x182, 0x185, 1, true},
    {0x1a0, 0x1a5, 1, true},     {0x1cd, 0x1dc, 1, true},   {0x1de, 0x1ef, 1, true},
    {0x1f8, 0x21f, 1, true},     {0x222, 0x233, 1, true},   {0x386, 0x386, 38, false},
    {0x388, 0x38a, 37, false},   {0x38c, 0x38c, 64, false}, {0x38e, 0x38f, 63, false},
    {0x391, 0x3a1, 32, false},   {0x3a3, 0x3ab, 32, false}, {0x3d8, 0x3ef, 1, true},
    {0x400, 0x40f, 80, false},   {0x410, 0x42f, 32, false}, {0x460, 0x481, 1, true},
    {0x48a, 0x4bf, 1, true},     {0x4c1, 0x4ce, 1, true},   {0x4d0, 0x52f, 1, true},
    {0x531, 0x556, 48, false},   {0x1e00, 0x1e95, 1, true}, {0x1ea0, 0x1eff, 1, true},
    {0xff21, 0xff3a, 32, false},
};

// The pair's other letter when `c` is the upper-case (`upper` true) or lower-case letter of one.
bool CasePartner(char16_t c, bool upper, char16_t& partner) {
    // Each letter belongs to at most one run, so the first hit decides. Asked for the upper-case
    // partner of 0xe9, the run from 0xc0 shifted by 32 covers 0xe0 to 0xf6 and gives 0xc9.
    for (const CasePairs& run : kCasePairs) {
        const std::int32_t delta = run.delta;
        if (run.alternating) {
            if (c < run.first || c > run.last)
                continue;
            // An even distance from the start of the run means upper case: 0x101 is 1 past 0x100,
            // so it is lower case and pairs with 0x100. A letter that already has the wanted case
            // ends the search, as no other run contains it.
            const bool isUpper = (c - run.first) % 2 == 0;
            if (isUpper != upper)
                return false;
            partner = static_cast<char16_t>(upper ? c + 1 : c - 1);
            return true;
        }
        // The table stores only the upper-case range, so the search for a lower-case letter moves
        // both ends by delta.
        const std::int32_t from = upper ? run.first : run.first + delta;
        const std::int32_t to = upper ? run.last : run.last + delta;
        if (c >= from && c <= to) {
            partner = static_cast<char16_t>(upper ? c + delta : c - delta);
            return true;
        }
    }
    return false;
}

} // namespace

bool IsUpper(char16_t c) noexcept {
    char16_t partner = 0;
    // 0x178 is added by hand because its lower-case letter, 0xff, lies below it and fits no run.
    return CasePartner(c, true, partner) || c == 0x178;
}
bool IsLower(char16_t c) noexcept {
    char16_t partner = 0;
    // These have no pair in the table: 0xdf has no single upper-case unit here and ToUpper leaves
    // it as it is, while 0xff and 0x3c2 are mapped by hand in ToUpper.
    return CasePartner(c, false, partner) || c == 0xdf || c == 0xff || c == 0x3c2;
}
char16_t ToUpper(char16_t c) noexcept {
    char16_t partner = 0;
    if (CasePartner(c, false, partner))
        return partner;
    if (c == 0xff)
        return 0x178;
    // This mapping goes one way: ToLower of 0x3a3 gives 0x3c3, the ordinary small sigma, so a
    // round trip does not restore 0x3c2.
    if (c == 0x3c2) // final sigma
        return 0x3a3;
    return c;
}
char16_t ToLower(char16_t c) noexcept {
    char16_t partner = 0;
    if (CasePartner(c, true, partner))
        return partner;
    // The reverse of the 0xff case in ToUpper; the two must be changed together.
    if (c == 0x178)
        return 0xff;
    return c;
}

} // namespace System::CharInfo
