/*
 * Formats a whole number through ICU for a given locale and converts the UTF-16 result to UTF-8.
 * If any ICU step fails, the caller still gets the number, as plain ungrouped digits.
 */
#include "UI/Screens/Common/SpendMoney/DeviceNumbers.h"

#include "Localization/Strings.h"

#include <unicode/unum.h>
#include <unicode/ustring.h>

namespace Vorn::Tarnwick::UIIoC::Game::Common {

std::string GroupedNumber(std::int64_t value, const std::string& locale) {
    std::string icuLocale = locale;
    // Turns a tag such as "en-US" into ICU's own form, "en_US".
    for (char& ch : icuLocale)
        if (ch == '-')
            ch = '_';
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormat* format =
        unum_open(UNUM_DECIMAL, nullptr, 0, icuLocale.c_str(), nullptr, &status);
    if (U_FAILURE(status) || !format) {
        if (format)
            unum_close(format);
        return std::to_string(value);
    }
    unum_setAttribute(format, UNUM_GROUPING_USED, 1);
    unum_setAttribute(format, UNUM_MAX_FRACTION_DIGITS, 0);
    UChar buffer[64];
    const std::int32_t length = unum_formatInt64(format, value, buffer, 64, nullptr, &status);
    unum_close(format);
    // A length of 64 would leave no room for the terminator, so it counts as failure.
    if (U_FAILURE(status) || length < 0 || length >= 64)
        return std::to_string(value);
    // At most 63 UTF-16 units arrive here, each needing up to 3 bytes, so 189 bytes suffice.
    char utf8[256];
    std::int32_t utf8Length = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(utf8, sizeof utf8, &utf8Length, buffer, length, &status);
    if (U_FAILURE(status))
        return std::to_string(value);
    return std::string(utf8, static_cast<std::size_t>(utf8Length));
}

ferrox::StringRef DeviceGroupedNumber(std::int64_t value) {
    return ferrox::NewString(GroupedNumber(value, Localization::Strings::Locale()).c_str());
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
