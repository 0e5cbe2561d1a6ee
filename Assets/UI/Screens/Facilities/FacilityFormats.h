// The facilities screen's texts: counts in "N0" of the device culture, the level fraction and
// the build countdown, whose hours are not limited to a day. Durations are 64-bit, so long
// countdowns never wrap.
#pragma once

#include "ferrox/corlib/System/TimeSpan.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Facilities::FacilityFormats {

// The number with group separators and no decimals.
ferrox::StringRef Count(std::int64_t value);
// "{level}[sub][F9D130]/{max}[-][/sub]".
ferrox::StringRef LevelFraction(std::int32_t level, std::int32_t maxLevel);
// "{income}[sub][b]{unit}[/b][/sub]" with the income in "N0".
ferrox::StringRef HourlyIncome(std::int32_t income, const ferrox::StringRef& unit);
// "{hours:00}:{minutes:00}:{seconds:00}" with the whole hours of the total duration; a negative
// span reads as zero.
ferrox::StringRef Countdown(System::TimeSpan left);

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities::FacilityFormats
