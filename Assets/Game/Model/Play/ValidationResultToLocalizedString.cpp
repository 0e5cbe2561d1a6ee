/*
 * Turns a validation result into a text key, from a fixed pair of exceptions or from the member's
 * name, and looks the localized text up by that key.
 */
#include "Game/Model/Play/ValidationResultToLocalizedString.h"

#include "Localization/Strings.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cctype>

namespace Vorn::Tarnwick::Game::Play {

using Model::Terms::ValidationResult;

FERROX_DESCRIBE(ValidationResultToLocalizedString) {
    builder.Def<&ValidationResultToLocalizedString::Convert>("Convert", ferrox::kMethodStatic);
}

std::string ValidationResultToLocalizedString::KeyOf(ValidationResult value) {
    switch (value) {
    // These two keys do not follow the rule below: the first has no RESULT part, the second no
    // VALIDATION part either.
    case ValidationResult::MembersCountRequirementNotMet:
        return "IDS_VALIDATION_MEMBERS_COUNT_REQUIREMENT_NOT_MET";
    case ValidationResult::KeycardsCountRequirementNotMet:
        return "IDS_KEYCARDS_COUNT_REQUIREMENT_NOT_MET";
    default:
        break;
    }
    // A value without a name would otherwise be read as a null string in the loop, so it throws
    // here.
    const char* name = Model::Terms::ValidationResultName(value);
    if (!name)
        ferrox::Throw<System::NotImplementedException>(
            "No text for validation result " + std::to_string(static_cast<std::int32_t>(value)) +
            ".");
    std::string key = "IDS_VALIDATION_RESULT_";
    for (const char* c = name; *c; ++c) {
        const unsigned char ch = static_cast<unsigned char>(*c);
        // The first test keeps c[-1] inside the name. A name like InHQRange would give IN_HQRANGE:
        // only n before H splits, as Q before R is no small letter.
        if (c != name && std::isupper(ch) && std::islower(static_cast<unsigned char>(c[-1])))
            key += '_';
        key += static_cast<char>(std::toupper(ch));
    }
    return key;
}

ferrox::StringRef ValidationResultToLocalizedString::Convert(ValidationResult value) {
    return Localization::Strings::GetString(KeyOf(value).c_str());
}

void RegisterValidationTextClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ValidationResultToLocalizedString>(image, "Vorn.Tarnwick.Game.Play");
}

} // namespace Vorn::Tarnwick::Game::Play
