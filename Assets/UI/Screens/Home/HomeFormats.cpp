/*
 * Builds the home screen's display strings and bar ratios from plain values and holds no state.
 * Runtime strings become UTF-8 text, are joined there and turned back into a runtime string at the
 * end; a null label or name counts as empty text.
 */
#include "UI/Screens/Home/HomeFormats.h"

#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Rules/State/PlayerRecords.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Home::HomeFormats {

namespace {
std::string Utf8(const ferrox::StringRef& text) {
    return text ? text->ToUtf8() : std::string();
}
ferrox::StringRef Make(const std::string& text) {
    return ferrox::NewString(text.c_str());
}
// Pads to at least two characters and never cuts: 5 gives "05", 123 stays "123", so long hour
// counts survive.
std::string Pad2(std::int64_t value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? std::string(2 - text.size(), '0') + text : text;
}
} // namespace

ferrox::StringRef Figure(const ferrox::StringRef& label, std::int32_t value) {
    return Make("[000000]" + Utf8(label) + "[-] [FCC800]" + std::to_string(value) + "[-]");
}

ferrox::StringRef Stage(const ferrox::StringRef& label, const ferrox::StringRef& value) {
    return Make("[000000]" + Utf8(label) + ":[-] [FCC800]" + Utf8(value) + "[-]");
}

ferrox::StringRef Completion(float progress, const ferrox::StringRef& text) {
    // Widened to double before rounding: 0.125 becomes 12.5 and shows as "13%".
    const double percent = std::round(static_cast<double>(progress) * 100.0);
    return Make(std::to_string(static_cast<std::int64_t>(percent)) + "% " + Utf8(text));
}

ferrox::StringRef Income(std::int32_t income, const ferrox::StringRef& unit) {
    return Make(" " + std::to_string(income) + Utf8(unit));
}

float UpgradeBar(std::int32_t remaining, std::int32_t total) {
    if (total <= 0)
        return 1.0f;
    // With 30 of 120 left the bar is 0.75. Both sides are cast first, since an integer division
    // would give 0 here.
    return 1.0f - static_cast<float>(remaining) / static_cast<float>(total);
}

ferrox::StringRef UpgradeTimer(const ferrox::StringRef& name, std::int64_t seconds) {
    if (seconds < 0)
        seconds = 0;
    // Only the minutes wrap at 60; the hours keep growing, so 90061 seconds read "25:01:01".
    return Make(Utf8(name) + " " + Pad2(seconds / 3600) + ":" + Pad2(seconds / 60 % 60) + ":" +
                Pad2(seconds % 60));
}

float Fraction(std::int32_t total, std::int32_t next) {
    return next >= 1 ? static_cast<float>(total) / static_cast<float>(next) : 0.0f;
}

ferrox::StringRef WarCountdown(std::int64_t seconds) {
    if (seconds < 0)
        seconds = 0;
    return Make(Pad2(seconds / 3600) + "H " + Pad2(seconds / 60 % 60) + "M " + Pad2(seconds % 60) +
                "S");
}

ferrox::StringRef FacilityName(System::Object* facilityState) {
    // An object of another type ends like null: the cast fails and the name is empty.
    auto* state = dynamic_cast<Tarnwick::Game::Model::State::FacilityState*>(facilityState);
    if (!state || !state->facility)
        return ferrox::NewString("");
    ferrox::StringRef name = state->facility->get_name();
    return name ? name : ferrox::NewString("");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Home::HomeFormats
