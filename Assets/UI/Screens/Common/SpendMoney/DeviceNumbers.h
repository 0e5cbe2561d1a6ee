// Whole numbers as the device shows them: the "N0" form (group separators, no decimals) of the
// device's locale, which is the locale the texts are shown in.
#pragma once

#include "ferrox/runtime/String.h"

#include <cstdint>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common {

// "1,234" in en-US, "1.234" in de-DE; a locale ICU does not know gives the root form.
std::string GroupedNumber(std::int64_t value, const std::string& locale);
// In the locale of the shown texts (Localization::Strings::Locale).
ferrox::StringRef DeviceGroupedNumber(std::int64_t value);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
