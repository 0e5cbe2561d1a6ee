/*
 * Implements string operations as static functions over nullable string pointers. Most of them
 * first turn the pointer into a UTF-16 view through a shared null check, do their work on that
 * view or on a local buffer, and build a new runtime string from the outcome. Positions and
 * lengths therefore count UTF-16 code units, not characters as a reader sees them. Functions
 * taking a start or count also pass a common range check before they slice. No state is kept
 * between calls.
 */
#include "Foundation/Plexa/Limits/PlexaString.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"

#include "Foundation/Plexa/CompositeFormat.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/corlib/System/Strings.h"

#include <string>

namespace Vorn::Plexa::Limits {

namespace {
using S = const System::String*;

// Raises for null, otherwise lends a view that owns nothing, so the string must outlive it. The
// parameter name serves the reader at the call site and does not reach the exception.
std::u16string_view Need(S s, const char* param = "target") {
    if (!s)
        ferrox::RaiseNullReference();
    (void)param;
    return s->View();
}
ferrox::StringRef Make(std::u16string_view v) {
    return ferrox::NewStringUtf16(v);
}
// Comparing count with length - start avoids adding two caller values, and start <= length has
// already been tested, so the difference is not negative. With length 5, start 5 and count 0 pass,
// while start 3 and count 3 fail because 3 > 2.
void CheckRange(std::int64_t start, std::int64_t count, std::int64_t length) {
    if (start < 0 || count < 0 || start > length || count > length - start)
        ferrox::corlib::ThrowArgumentOutOfRange("startIndex");
}
} // namespace

std::int32_t PlexaString::GetLength(S a) {
    return static_cast<std::int32_t>(Need(a, "a").size());
}

std::int32_t PlexaString::CompareTo(S a, S b) {
    // Nulls are passed on instead of raising, because here null has a place in the order.
    return ferrox::corlib::CompareOrdinal(a, b);
}

bool PlexaString::Contains(S target, S value) {
    // An empty value is found at position 0, so the result is then true for any non-null target.
    return Need(target).find(Need(value, "value")) != std::u16string_view::npos;
}
bool PlexaString::StartWith(S target, S value) {
    return Need(target).starts_with(Need(value, "value"));
}
bool PlexaString::EndWith(S target, S value) {
    return Need(target).ends_with(Need(value, "value"));
}
std::int32_t PlexaString::IndexOf(S target, S value) {
    const auto pos = Need(target).find(Need(value, "value"));
    return pos == std::u16string_view::npos ? -1 : static_cast<std::int32_t>(pos);
}
ferrox::StringRef PlexaString::Substring(S target, std::int32_t start) {
    const auto v = Need(target);
    // A start equal to the length is accepted and yields an empty string. The check must come
    // first, as substr would otherwise throw std::out_of_range.
    CheckRange(start, 0, static_cast<std::int64_t>(v.size()));
    return Make(v.substr(static_cast<std::size_t>(start)));
}
ferrox::StringRef PlexaString::Substring(S target, std::int32_t start, std::int32_t lenght) {
    const auto v = Need(target);
    CheckRange(start, lenght, static_cast<std::int64_t>(v.size()));
    return Make(v.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(lenght)));
}
ferrox::StringRef PlexaString::Remove(S target, std::int32_t start) {
    const auto v = Need(target);
    CheckRange(start, 0, static_cast<std::int64_t>(v.size()));
    // Keeps the first start units and drops the rest: start 2 turns "abcd" into "ab".
    return Make(v.substr(0, static_cast<std::size_t>(start)));
}
ferrox::StringRef PlexaString::Remove(S target, std::int32_t start, std::int32_t count) {
    const auto v = Need(target);
    CheckRange(start, count, static_cast<std::int64_t>(v.size()));
    // The view is read-only, so the erase works on a copy: start 1 and count 2 turn "abcdef" into
    // "adef".
    std::u16string s(v);
    s.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
    return Make(s);
}
ferrox::StringRef PlexaString::Concat(S target, S value) {
    // Null counts as empty on either side, so two nulls give an empty string and no exception.
    std::u16string s(target ? target->View() : std::u16string_view());
    s += value ? value->View() : std::u16string_view();
    return Make(s);
}
// Scans left to right and never looks again at text it has inserted: replacing "aa" with "b" in
// "aaa" gives "ba". A null replacement deletes the matches.
ferrox::StringRef PlexaString::Replace(S target, S what, S with) {
    const auto v = Need(target);
    const auto w = Need(what, "what");
    // An empty search text would match at pos without moving it on, and the loop would not end.
    if (w.empty())
        ferrox::RaiseArgument("String cannot be of zero length.");
    const std::u16string_view r = with ? with->View() : std::u16string_view();
    std::u16string out;
    std::size_t pos = 0;
    for (;;) {
        const auto hit = v.find(w, pos);
        if (hit == std::u16string_view::npos)
            break;
        out += v.substr(pos, hit - pos);
        out += r;
        pos = hit + w.size();
    }
    out += v.substr(pos);
    return Make(out);
}
// The game's one case rule (the corlib's invariant mapping), also for letters beyond ASCII.
ferrox::StringRef PlexaString::ToLower(S target) {
    // Called only for its null check; the mapping itself takes the string pointer.
    Need(target);
    return System::Strings::ToLowerInvariant(target);
}
ferrox::StringRef PlexaString::ToUpper(S target) {
    Need(target);
    return System::Strings::ToUpperInvariant(target);
}
ferrox::ArrayRef<char16_t> PlexaString::ToArray(S target) {
    const auto v = Need(target);
    auto array = ferrox::ArrayRef<char16_t>::New(static_cast<std::int32_t>(v.size()));
    std::copy(v.begin(), v.end(), array.begin());
    return array;
}
bool PlexaString::Equals(S a, S b) {
    // Null equals nothing here, not even another null, and does not raise.
    if (!a || !b)
        return false;
    return a->View() == b->View();
}
ferrox::StringRef PlexaString::Format(S pattern, const FormatArgs& values) {
    // A null pattern is reported as a bad argument, unlike the null reference raised through Need.
    if (!pattern)
        ferrox::corlib::ThrowArgumentNull("format");
    return ferrox::NewString(CompositeFormat(pattern->ToUtf8(), values));
}
ferrox::Ref<Collections::Generic::LinqList<ferrox::StringRef>> PlexaString::Split(S value,
                                                                                  S separator) {
    const auto v = Need(value, "value");
    const auto sep = Need(separator, "regexp");
    auto pieces = Collections::Generic::LinqList<ferrox::StringRef>::New();
    // An empty separator would match forever at the same position, so the whole text becomes the
    // single piece.
    if (sep.empty()) {
        pieces->Add(Make(v));
        return pieces;
    }
    std::size_t pos = 0;
    for (;;) {
        const auto hit = v.find(sep, pos);
        if (hit == std::u16string_view::npos)
            break;
        pieces->Add(Make(v.substr(pos, hit - pos)));
        pos = hit + sep.size();
    }
    // The tail is added even when empty, so n separators give n + 1 pieces: "a,,b," split at ","
    // gives "a", "", "b" and "".
    pieces->Add(Make(v.substr(pos)));
    return pieces;
}

ferrox::StringRef PlexaString::ValueOf(std::int64_t v) {
    return ferrox::NewString(std::to_string(v));
}
ferrox::StringRef PlexaString::ValueOf(float v) {
    return ferrox::NewString(FormatGeneral(v, 7));
}
ferrox::StringRef PlexaString::ValueOf(double v) {
    return ferrox::NewString(FormatGeneral(v, 15));
}
ferrox::StringRef PlexaString::ValueOf(bool v) {
    return ferrox::NewString(v ? "True" : "False");
}
ferrox::StringRef PlexaString::ValueOf(char16_t v) {
    return Make(std::u16string_view(&v, 1));
}
ferrox::StringRef PlexaString::ValueOf(const System::Object* v) {
    if (!v)
        ferrox::RaiseNullReference();
    // The const_cast is there because the runtime call takes a non-const object.
    return ferrox::corlib::ObjectToString(const_cast<System::Object*>(v));
}

} // namespace Vorn::Plexa::Limits
