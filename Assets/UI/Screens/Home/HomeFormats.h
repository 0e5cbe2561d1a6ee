// The home tiles' and plates' texts: the colour-marked figures, the completion, the income, the
// upgrade countdown and bar, the influence fraction and the war countdown. Durations are 64-bit,
// so long countdowns never wrap.
#pragma once

#include "ferrox/runtime/String.h"

#include <cstdint>

namespace System {
class Object;
}

namespace Vorn::Tarnwick::UIIoC::Game::Home::HomeFormats {

// "[000000]{label}[-] [FCC800]{value}[-]".
ferrox::StringRef Figure(const ferrox::StringRef& label, std::int32_t value);
// "[000000]{label}:[-] [FCC800]{value}[-]".
ferrox::StringRef Stage(const ferrox::StringRef& label, const ferrox::StringRef& value);
// The whole percent (halves away from zero), "% ", then the text.
ferrox::StringRef Completion(float progress, const ferrox::StringRef& text);
// " {income}{unit}".
ferrox::StringRef Income(std::int32_t income, const ferrox::StringRef& unit);
// 1 - remaining / total; a zero (or negative) total is a full bar, never NaN.
float UpgradeBar(std::int32_t remaining, std::int32_t total);
// "{name} {hours:00}:{minutes:00}:{seconds:00}" with the hours not limited to 24.
ferrox::StringRef UpgradeTimer(const ferrox::StringRef& name, std::int64_t seconds);
// total / next when next >= 1, else 0.
float Fraction(std::int32_t total, std::int32_t next);
// "{hours:00}H {minutes:00}M {seconds:00}S"; a negative span reads as zero.
ferrox::StringRef WarCountdown(std::int64_t seconds);
// The name of a FacilityState's facility reference; empty for none.
ferrox::StringRef FacilityName(System::Object* facilityState);

} // namespace Vorn::Tarnwick::UIIoC::Game::Home::HomeFormats
