/*
 * Turns an enumeration's constants into a sorted list of values and turns text back into a value.
 * Both paths fetch the constants anew from GetEnumConstants as name and value pairs, so no state
 * is held between calls. Values travel as signed 64-bit numbers, and the templates in the header
 * cast them to the enumeration type.
 */
#include "Foundation/Plexa/Enums.h"

#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace Vorn::Plexa::detail {

std::vector<std::int64_t> SortedEnumValues(const ferrox::Class* enumClass) {
    std::vector<std::int64_t> values;
    for (const auto& constant : ferrox::corlib::GetEnumConstants(enumClass))
        values.push_back(constant.second);
    const std::size_t width = enumClass ? enumClass->valueSize : 8;
    // Cuts a value to the enumeration's own width before comparing, so that negative members sort
    // last: in a one-byte type -1 counts as 255 and follows 127. Width 8 is handled apart because
    // shifting a 64-bit number by 64 is undefined.
    const auto asUnsigned = [width](std::int64_t v) {
        const auto u = static_cast<std::uint64_t>(v);
        return width >= 8 ? u : u & ((std::uint64_t(1) << (width * 8)) - 1);
    };
    // The masked numbers serve only the comparison; the list keeps the signed values. Constants
    // sharing a value all stay in it, in their incoming order, so GetFieldIndex reports the first
    // one's position.
    std::stable_sort(values.begin(), values.end(),
                     [&](std::int64_t a, std::int64_t b) { return asUnsigned(a) < asUnsigned(b); });
    return values;
}

namespace {
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n\v\f") - first + 1);
}

bool SameName(std::string_view a, std::string_view b, bool ignoreCase) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (ignoreCase) {
            x = static_cast<char>(x >= 'A' && x <= 'Z' ? x + 32 : x);
            y = static_cast<char>(y >= 'A' && y <= 'Z' ? y + 32 : y);
        }
        if (x != y)
            return false;
    }
    return true;
}
} // namespace

std::int64_t ParseEnumText(const ferrox::Class* enumClass, const System::String* text,
                           bool ignoreCase) {
    if (!text)
        ferrox::corlib::ThrowArgumentNull("value");
    const std::string original = ferrox::ToUtf8(text);
    const std::string_view trimmed = Trim(original);
    if (trimmed.empty())
        ferrox::RaiseArgument("An empty string is not considered a valid value.");
    const auto notFound = [&] {
        ferrox::RaiseArgument("The requested value '" + original + "' was not found.");
    };
    const char first = trimmed.front();
    if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
        // from_chars accepts a leading minus but not a plus, so the plus is dropped first.
        std::string_view digits = trimmed.front() == '+' ? trimmed.substr(1) : trimmed;
        std::int64_t value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // Checking the end pointer refuses text with a numeric start such as "12abc" or "1,2". A
        // number too big for 64 bits is reported as not found too. No constant has to match: "42"
        // gives 42 even if no member has that value.
        if (error != std::errc() || end != digits.data() + digits.size())
            notFound();
        return value;
    }
    const auto constants = ferrox::corlib::GetEnumConstants(enumClass);
    std::int64_t combined = 0;
    std::size_t pos = 0;
    // Each pass resolves one name: with A = 1 and B = 4, "A, B" gives 5. A trailing comma leaves
    // an empty last part, which is looked up like any other name and so normally raises.
    for (;;) {
        const std::size_t comma = trimmed.find(',', pos);
        const std::string_view part = Trim(trimmed.substr(
            pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos));
        bool found = false;
        for (const auto& [name, value] : constants)
            if (SameName(name, part, ignoreCase)) {
                // The first match wins, which matters when case is ignored and two names differ
                // only in case.
                combined |= value;
                found = true;
                break;
            }
        if (!found)
            notFound();
        if (comma == std::string_view::npos)
            return combined;
        pos = comma + 1;
    }
}

} // namespace Vorn::Plexa::detail
