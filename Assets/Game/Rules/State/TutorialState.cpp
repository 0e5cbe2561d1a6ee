/*
 * Builds a new tutorial state and registers the tutorial's state types with the runtime image. New
 * allocates the object and then runs Ctor, which gives it two empty exclusion lists and the
 * Undefined step. The registration function adds the step enum with its named constants first,
 * then the exclusion base class and the state class, whose fields come from the list in the
 * header.
 */
#include "Game/Rules/State/TutorialState.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Tutorial::Exclusions {
FERROX_DESCRIBE(Exclusion) {}
} // namespace Vorn::Tarnwick::Game::Model::Tutorial::Exclusions

namespace Vorn::Tarnwick::Game::Model::Tutorial::State {

FERROX_DESCRIBE(TutorialState) {
    VORN_TUTORIALSTATE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&TutorialState::Ctor>();
}

void TutorialState::Ctor() {
    using List = Plexa::Collections::Generic::LinqList<ferrox::Ref<Exclusions::Exclusion>>;
    exclusions = List::New();
    stickyExclusions = List::New();
    currentStep = Enums::TutorialStep::Undefined;
}

ferrox::Ref<TutorialState> TutorialState::New() {
    // The defaulted C++ constructor makes no lists, so Ctor has to run before the state is handed
    // out.
    ferrox::Ref<TutorialState> state = ferrox::New<TutorialState>();
    state->Ctor();
    return state;
}

void RegisterTutorialStateClasses(ferrox::Image& image) {
    using Enums::TutorialStep;
    ferrox::RegisterEnum<TutorialStep>(image, "Vorn.Tarnwick.Game.Model.Tutorial.Enums",
                                       "TutorialStep");
// Turns an enum entry into a name and value pair: E(Goals, 5) becomes {"Goals", 5}.
#define VORN_TUTORIAL_ENUM_CONSTANT(name_, value_) {#name_, value_},
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<TutorialStep>(),
                                     {VORN_ENUM_TutorialStep(VORN_TUTORIAL_ENUM_CONSTANT)});
#undef VORN_TUTORIAL_ENUM_CONSTANT
    ferrox::RegisterClass<Exclusions::Exclusion>(image,
                                                 "Vorn.Tarnwick.Game.Model.Tutorial.Exclusions");
    ferrox::RegisterClass<TutorialState>(image, "Vorn.Tarnwick.Game.Model.Tutorial.State");
}

} // namespace Vorn::Tarnwick::Game::Model::Tutorial::State
