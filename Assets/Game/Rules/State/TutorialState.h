// The tutorial's part of the player state: the step recorded for the player and the exclusions
// of the current step and of every step (Vorn.Tarnwick.Game.Model.Tutorial.*). An exclusion's
// meaning is its type; the base has no fields.
#pragma once

#include "Game/Rules/State/StateTypes.h"

namespace Vorn::Tarnwick::Game::Model::Tutorial::Enums {

// clang-format off
#define VORN_ENUM_TutorialStep(E) \
    E(Undefined, 0) \
    E(AgentSelection, 1) \
    E(NavigateToPve, 2) \
    E(Intro, 3) \
    E(Pve1, 4) \
    E(Goals, 5) \
    E(GoalsRestart, 6) \
    E(Goals2, 7) \
    E(Pve2, 8) \
    E(NavigateToPvp, 9) \
    E(PvpFindOpponentRestart, 10) \
    E(PvpFindOpponent, 11) \
    E(PvpBattle, 12) \
    E(PvpBattleRestart, 13) \
    E(Goals3, 14) \
    E(NavigateToFacilities, 15) \
    E(BuildFacility, 16) \
    E(Goals4, 17) \
    E(FinalDialog, 18) \
    E(AllianceBaseExplain, 19) \
    E(AllianceHqExplain, 20) \
    E(PreAllianceWarExplain, 21) \
    E(AllianceWarExplain, 22) \
    E(CheckColumn1, 23) \
    E(CheckColumn2, 24) \
    E(CheckColumn3, 25) \
    E(CardsExplain, 26) \
    E(ScheduleAW, 27) \
    E(PreAllianceWarExplainAttack, 28) \
    E(AllianceWarExplainAttack, 29) \
    E(AllianceWarFinalExplain, 30) \
    E(Complete, 31)
// clang-format on
#define VORN_TUTORIAL_ENUM_MEMBER(name_, value_) name_ = value_,
enum class TutorialStep : std::int32_t { VORN_ENUM_TutorialStep(VORN_TUTORIAL_ENUM_MEMBER) };
#undef VORN_TUTORIAL_ENUM_MEMBER

} // namespace Vorn::Tarnwick::Game::Model::Tutorial::Enums

namespace Vorn::Tarnwick::Game::Model::Tutorial::Exclusions {

class Exclusion : public System::Object {
    FERROX_CLASS(Exclusion, System::Object)
public:
    Exclusion() = default;
};

} // namespace Vorn::Tarnwick::Game::Model::Tutorial::Exclusions

namespace Vorn::Tarnwick::Game::Model::Tutorial::State {

using ExclusionList =
    ::Vorn::Tarnwick::Game::Model::State::Types::EntityList<Exclusions::Exclusion>;

#define VORN_TUTORIALSTATE_FIELDS(F)                                                               \
    F(::Vorn::Tarnwick::Game::Model::Tutorial::State::ExclusionList, exclusions,                   \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::Game::Model::Tutorial::State::ExclusionList, stickyExclusions,             \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::Game::Model::Tutorial::Enums::TutorialStep, currentStep,                   \
      ferrox::kFieldPublic)
class TutorialState final : public System::Object {
    FERROX_CLASS(TutorialState, System::Object)
public:
    VORN_TUTORIALSTATE_FIELDS(FERROX_DECLARE_FIELD)
    TutorialState() = default;
    // Both exclusion lists empty, the step Undefined.
    void Ctor();
    static ferrox::Ref<TutorialState> New();
};

void RegisterTutorialStateClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Tutorial::State
