/*
 * Searches and cuts strings for LangUtils and raises the errors that its header templates need.
 * The scans work on views of the source text and build new strings only for their results.
 * SplitPairs does the text half of UnPackDictionaryFromString, which then converts the values and
 * adds the pairs to a table.
 */
#include "Foundation/Plexa/LangUtils.h"

#include "Foundation/Plexa/Random.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"

namespace Vorn::Plexa {

bool LangUtils::IsStringContains(const ferrox::ArrayRef<StringRef>& list,
                                 const System::String* str) {
    if (!list)
        ThrowNull("list");
    for (std::int32_t i = 0; i < list.Length(); ++i) {
        const System::String* item = list[i].Get();
        // The identity test comes first, so null matches null and the content comparison runs only
        // on two real strings.
        if (item == str || (item && str && System::Strings::Equals(item, str)))
            return true;
    }
    return false;
}

ferrox::StringRef LangUtils::AsAbbreviature(const System::String* s) {
    if (!s || s->GetLength() == 0)
        return ferrox::EmptyString();
    std::u16string out;
    // Starts true so that the first character counts. A run of separators merely sets it again, so
    // "a__b c" gives "abc"; letter case is kept.
    bool atStart = true;
    for (char16_t c : s->View()) {
        if (c == u' ' || c == u'_') {
            atStart = true;
            continue;
        }
        if (atStart)
            out += c;
        atStart = false;
    }
    return ferrox::NewStringUtf16(out);
}

ferrox::StringRef LangUtils::ExtractSubtringInBrackets(const System::String* str,
                                                       const System::String* openingBracket,
                                                       const System::String* endingBracket) {
    if (!str || !openingBracket || !endingBracket)
        ThrowNull(!str ? "str" : "bracket");
    const std::u16string_view text = str->View();
    const auto open = text.find(openingBracket->View());
    // Searching from the end keeps nested brackets whole: "f(a(b)c)" with "(" and ")" gives
    // "a(b)c".
    const auto close = text.rfind(endingBracket->View());
    // The order test also covers equal opening and ending marks that occur once, where both
    // searches find the same position. It keeps the length below from wrapping around.
    if (open == std::u16string_view::npos || close == std::u16string_view::npos || close <= open)
        return ferrox::EmptyString();
    return ferrox::NewStringUtf16(text.substr(open + 1, close - open - 1));
}

double LangUtils::RandomValue() {
    return Random::Value();
}

void LangUtils::ThrowIndex() {
    ferrox::Throw<System::IndexOutOfRangeException>("Index was outside the bounds of the array.");
}

void LangUtils::ThrowNull(std::string_view name) {
    ferrox::corlib::ThrowArgumentNull(name);
}

void LangUtils::ThrowRoot(std::string_view message) {
    ferrox::Throw<System::Exception>(message);
}

std::vector<std::pair<ferrox::StringRef, ferrox::StringRef>>
LangUtils::SplitPairs(const System::String* data) {
    if (!data)
        ThrowNull("data");
    std::vector<std::pair<StringRef, StringRef>> pairs;
    const std::u16string_view text = data->View();
    std::size_t pos = 0;
    // For "a:1,b:2:x" the passes give ("a", "1") and ("b", "2"). The body runs at least once, so
    // empty text is one part without a colon and raises, as does a trailing comma.
    for (;;) {
        const auto comma = text.find(u',', pos);
        const std::u16string_view part = text.substr(
            pos, comma == std::u16string_view::npos ? std::u16string_view::npos : comma - pos);
        const auto colon = part.find(u':');
        if (colon == std::u16string_view::npos)
            ThrowIndex();
        // A second colon ends the value: in "b:2:x" the colons are at 1 and 3, so one character is
        // taken. Without it the value runs to the end of the part, and "b:" gives an empty value.
        const auto next = part.find(u':', colon + 1);
        pairs.emplace_back(
            ferrox::NewStringUtf16(part.substr(0, colon)),
            ferrox::NewStringUtf16(part.substr(colon + 1, next == std::u16string_view::npos
                                                              ? std::u16string_view::npos
                                                              : next - colon - 1)));
        if (comma == std::u16string_view::npos)
            return pairs;
        pos = comma + 1;
    }
}

} // namespace Vorn::Plexa
