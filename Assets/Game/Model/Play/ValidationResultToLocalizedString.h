// Vorn.Tarnwick.Game.Play.ValidationResultToLocalizedString: an order's validation result as a
// localized message. The key is "IDS_VALIDATION_RESULT_" and the member name in capitals, words
// split where a small letter meets a capital (a run of capitals stays one word), except for the
// two member-count and keycard-count results, whose keys are the game's own.
#pragma once

#include "Game/Model/State/Terms/ValidationResult.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <string>

namespace Vorn::Tarnwick::Game::Play {

class ValidationResultToLocalizedString final : public System::Object {
    FERROX_CLASS(ValidationResultToLocalizedString, System::Object)
public:
    ValidationResultToLocalizedString() = default;
    // The localized text of the result's key; System.NotImplementedException outside 0 to 69.
    static ferrox::StringRef Convert(Model::Terms::ValidationResult value);
    // The key of the result; the same failure outside 0 to 69.
    static std::string KeyOf(Model::Terms::ValidationResult value);
};

void RegisterValidationTextClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Play
