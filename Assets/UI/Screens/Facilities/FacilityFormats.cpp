/*
 * Turns numbers and durations into display strings; the functions keep no state, and Count also
 * serves HourlyIncome.
 */
#include "UI/Screens/Facilities/FacilityFormats.h"

#include "ferrox/corlib/System/Strings.h"

#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Facilities::FacilityFormats {

ferrox::StringRef Count(std::int64_t value) {
    return System::Strings::Format("{0:N0}", value);
}

// Level 3 of 10 gives "3[sub][F9D130]/10[-][/sub]".
ferrox::StringRef LevelFraction(std::int32_t level, std::int32_t maxLevel) {
    return ferrox::NewString(std::to_string(level) + "[sub][F9D130]/" + std::to_string(maxLevel) +
                             "[-][/sub]");
}

// A null unit leaves the tags empty.
ferrox::StringRef HourlyIncome(std::int32_t income, const ferrox::StringRef& unit) {
    return ferrox::NewString(ferrox::ToUtf8(Count(income).Get()) + "[sub][b]" +
                             (unit ? unit->ToUtf8() : std::string()) + "[/b][/sub]");
}

ferrox::StringRef Countdown(System::TimeSpan left) {
    // Fractions of a second are cut off, not rounded: 90061.9 seconds become 90061 and read
    // "25:01:01".
    const std::int64_t seconds =
        left.Ticks() > 0 ? left.Ticks() / System::TimeSpan::TicksPerSecond : 0;
    // The longest TimeSpan has nine digits of hours, so 48 characters are ample.
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return ferrox::NewString(text);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities::FacilityFormats
