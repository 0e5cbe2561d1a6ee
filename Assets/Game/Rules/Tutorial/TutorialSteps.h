// Vorn.Tarnwick.Game.Model.Rules.TutorialRules' steps: the start-up (sticky alliance and war
// notifications, the resume rules), the analytics event, the bastion operations, and the
// exclusions of the final dialog and of each step of the alliance chapter. The play rules'
// TutorialRules runs the common part of a step and hands the step to these.
#pragma once

#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/RuleEvents.h"
#include "Game/Rules/State/Exclusions.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::Alliances::Rules {
class AllianceRules;
}

namespace Vorn::Tarnwick::Game::Model::Enums {

// clang-format off
#define VORN_ENUM_AnalyticTutorialStep(E)                                                          \
    E(TUTORIAL_STARTED, 0) E(SELECT_FACTION, 1) E(INITIAL_STORY_STARTED, 2)                        \
    E(INITIAL_STORY_COMLPLETED, 3) E(MISSION_1_STARTED, 4) E(MISSION_1_SELECTED, 5)                \
    E(MISSION_1_ACTION, 6) E(MISSION_1_COMPLETED, 7) E(MISSION_2_STARTED, 8)                       \
    E(MISSION_2_SELECTED, 9) E(MISSION_2_ACTION, 10) E(MISSION_2_LEVELUP, 11)                      \
    E(MISSION_2_COMPLETED, 12) E(PVP_STARTED, 13) E(PVP_SELECTED, 14) E(PVP_ACTION, 15)            \
    E(PVP_FINISHING_MOVE, 16) E(PVP_COMPLETED, 17) E(PVP_GOAL_COLLECTED, 18)                       \
    E(FACILITY_STARTED, 19) E(FACILITY_SELECTED, 20) E(FACILITY_UPGRADED, 21)                      \
    E(FACILITY_COMPLETED, 22) E(FACILITY_GOAL_COLLECTED, 23) E(TUTORIAL_COMPLETED, 24)             \
    E(CONT1_REQUIREMENTS_STARTED, 25) E(CONT1_REQUIREMENTS_BOUGHT, 26)                             \
    E(CONT2_INCAPACITATED_STARTED, 27) E(CONT2_INCAPACITATED_MENU, 28)                             \
    E(CONT2_INCAPACITATED_RECREP, 29) E(CONT3_SA_EXPLAINED, 30) E(CONT4_SO_EXPLAINED, 31)          \
    E(CONT5_AL_BASE_STARTED, 32) E(CONT5_AL_BASE_STRUCTURE, 33) E(CONT5_AL_BASE_UPGRADE, 34)       \
    E(CONT5_AL_BASE_UPGRADE_CMPL, 35) E(CONT5_AL_BASE_HQ, 36) E(CONT5_AL_BASE_COMPLETED, 37)       \
    E(CONT6_AL_LEAD_STARTED, 38) E(CONT6_AL_LEAD_STRUCT, 39) E(CONT6_AL_LEAD_KEYCARDS_1, 40)       \
    E(CONT6_AL_LEAD_KEYCARDS_3, 41) E(CONT6_AL_LEAD_COMPLETED, 42) E(CONT7_AL_ALL_STARTED, 43)     \
    E(CONT7_AL_ALL_WAR, 44) E(CONT7_AL_ALL_ENEMY_STRUCT, 45) E(CONT7_AL_ALL_ATTACK, 46)            \
    E(CONT7_AL_ALL_RETURN, 47) E(CONT7_AL_ALL_COMPLETED, 48) E(CONT8_CLASSES_STARTED, 49)          \
    E(CONT8_CLASSES_SELECTED, 50) E(CONT9_BOSS_STARTED, 51) E(CONT9_BOSS_REGION1, 52)              \
    E(CONT9_BOSS_TAP, 53) E(CONT9_BOSS_ATTACK, 54) E(CONT9_BOSS_COMPLETED, 55)
// clang-format on
#define VORN_TUTORIAL_ENUM_MEMBER(name_, value_) name_ = value_,
enum class AnalyticTutorialStep : std::int32_t {
    VORN_ENUM_AnalyticTutorialStep(VORN_TUTORIAL_ENUM_MEMBER)
};
#undef VORN_TUTORIAL_ENUM_MEMBER

} // namespace Vorn::Tarnwick::Game::Model::Enums

namespace Vorn::Tarnwick::Game::Model::Tutorial::Steps {

using Enums::TutorialStep;
using Enums::UIElement;
using Enums::UIScreen;
using Model::Enums::AnalyticTutorialStep;

class TutorialSteps final : public System::Object, public Model::Rules::ITutorialSteps {
    FERROX_CLASS(TutorialSteps, System::Object)
    VORN_PLAYRULES_EVENT_FIELD(OnTutorialStepCompleted, System::Action<AnalyticTutorialStep>)

public:
    TutorialSteps() = default;
    // Looks the dialog texts up (the localisation lookup) and installs itself in the rules'
    // tutorial, which runs the start-up when a state is bound.
    static ferrox::Ref<TutorialSteps> Install(Model::Rules::PlayRules* rules,
                                              ferrox::Ref<System::Action<>> playHavenTutorialEnd);

    void StartUp(Model::Rules::TutorialRules& rules) override;
    void AddStepExclusions(Model::Rules::TutorialRules& rules, TutorialStep step) override;

    // Eligibility and bastion queries.
    bool IsEligibleToShowAllianceBaseTutorial();
    bool IsEligibleToShowAllianceWarTutorialForLeader();
    bool IsEligibleToShowAllianceWarTutorial();
    std::int32_t GetPlayerCountInColumn(std::int32_t column);
    ferrox::Ref<Warfare::StructureState> GetFirstStructureInColumn(std::int32_t column);
    ::Vorn::ClientKit::Reference::StringList GetAssignedSoldiers();
    bool IsAnyKeycardAssignedInColumn(std::int32_t column);
    std::vector<ferrox::Ref<Warfare::StructureInfo>> GetOpponentStructuresWithSoldiers();
    bool IsStrcutreHasAliveOpponentSolders(const ferrox::Ref<Warfare::StructureInfo>& structure);
    // The bastion map item of a position: x + 3y - 3, "0" for the headquarters' column.
    static ferrox::StringRef MapItemId(std::int32_t x, std::int32_t y);

    std::int32_t structureIdx = 0;
    std::int32_t _cardsAssigned = 0;

private:
    Model::Rules::PlayRules& Play();
    Alliances::Rules::AllianceRules* Alliance();
    void SetStep(TutorialStep step);
    void Add(ferrox::Ref<Exclusions::Exclusion> exclusion);
    void Next(TutorialStep step);
    void Event(AnalyticTutorialStep step);
    // The text of a key looked up when the steps were made (the dialogs' texts).
    ferrox::StringRef Text(const char* key);
    // The text of a key looked up now.
    ferrox::StringRef GetString(const char* key);
    void ShowDialog(const char* key, std::function<void()> onClose);
    // A dialog of either speaker; the label is the speaker's name text.
    void ShowDialog(Model::Rules::DialogAgent agent, const char* key, bool isBlock,
                    std::function<void()> onClose);
    void ShowArrow(UIElement element, const char* id = "");
    void ShowArrow(UIElement element, ferrox::StringRef id);
    void ShowBlink(UIElement element, const char* id = "");
    void ChangeNickname();
    void Disable(UIElement element);
    void Enable(UIElement element);
    void Hide(UIElement element);
    // Removes the step's enable of that element.
    void RemoveEnable(UIElement element);
    // Lock every globe region / PvE mission but one id (the empty text locks everything).
    void LockAllRegions(const char* except);
    void LockAllPveMissions(const char* except);
    void CenterGlobeOnKingston();
    void OnCreated(UIScreen screen, std::function<void()> fn);
    void OnDestroyed(UIScreen screen, std::function<void()> fn);
    void DisableMapItems(std::vector<ferrox::StringRef> except);
    void HideChat();
    void SetStickyExclusions();
    // The sticky handlers: the alliance summary synchronised, a war started or ended.
    void OnAllianceStateChanged();
    void OnAllianceWarStarted(ferrox::ObjectRef warfareInfo);
    void OnAllianceWarEnded(ferrox::ObjectRef warfareInfo);
    void CheckColumn(std::int32_t column, std::function<void()> onComplete);
    void AssignKeycardsStep();
    void AssignKeycard(std::int32_t structureX, std::int32_t structureY,
                       std::function<void(bool)> onComplete);

    void ShowFinalDialog();
    // The first chapter's missions and duel (TutorialStepsMissions.cpp).
    void NavigateToPve();
    void Pve2();
    void NavigateToPvp();
    void PvpFindOpponentRestart();
    void PvpFindOpponent();
    void PvpBattle();
    // The first chapter's goals and facility steps (TutorialStepsChapterOne.cpp).
    void Goals();
    void GoalsRestart();
    void Goals2();
    void Goals3();
    void NavigateToFacilities();
    void BuildFacility();
    void Goals4();
    void AllianceBaseExplain();
    void AllianceHqExplain();
    void PreAllianceWarExplain();
    void AllianceWarExplain();
    void ScheduleAW();
    void PreAllianceWarExplainAttack();
    void AllianceWarExplainAttack();
    void AllianceWarFinalExplain();

    ferrox::WeakRef<Model::Rules::PlayRules> m_Rules;
    ferrox::Ref<System::Action<>> _playHavenTutorialEnd;
    ferrox::ObjectRef m_WarfareObject;
    Warfare::IWarfareInfo* _warfareInfo = nullptr;
    std::map<std::string, ferrox::StringRef> m_Texts;
};

void RegisterTutorialStepClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Tutorial::Steps
