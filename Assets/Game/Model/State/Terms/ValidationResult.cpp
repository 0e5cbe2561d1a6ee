/*
 * Turns the single list of codes into a switch that finds a code's name and into the constants
 * that the runtime holds for the enum. Both expand the same list, so a code added there reaches
 * both without an edit here.
 */
#include "Game/Model/State/Terms/ValidationResult.h"

#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Terms {

const char* ValidationResultName(ValidationResult code) {
    switch (code) {
// E(InvalidArgs, 1) becomes a case that returns "InvalidArgs". Two codes with one number would
// give duplicate case labels, which do not compile.
#define VORN_VALIDATION_RESULT_CASE(name_, value_)                                                 \
    case ValidationResult::name_:                                                                  \
        return #name_;
        VORN_VALIDATION_RESULTS(VORN_VALIDATION_RESULT_CASE)
#undef VORN_VALIDATION_RESULT_CASE
    }
    // An integer cast to the enum is not checked, so a value such as 70 or -1 matches no case and
    // ends here.
    return nullptr;
}

void RegisterTermsClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<ValidationResult>(image, "Vorn.Tarnwick.Game.Model.Terms",
                                           "ValidationResult");
#define VORN_VALIDATION_RESULT_CONSTANT(name_, value_) {#name_, value_},
    // Follows RegisterEnum because it fills in the class registered there.
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<ValidationResult>(),
                                     {VORN_VALIDATION_RESULTS(VORN_VALIDATION_RESULT_CONSTANT)});
#undef VORN_VALIDATION_RESULT_CONSTANT
}

} // namespace Vorn::Tarnwick::Game::Model::Terms
