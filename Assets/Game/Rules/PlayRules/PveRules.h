// Vorn.Tarnwick.Game.Model.Rules.PveRules: plays one PvE mission for the rules engine. A tap
// spends energy, grants the step's reward, moves the run forward and rolls the seeded dice for a
// special mystery box or a wounded agent; the end of a run pays intel and an attribute point and
// counts the completion. The mission screen reads it through IPveInfo. One short-lived object per
// start, resume, tap, choice or screen read; the server repeats the same steps and draws.
#pragma once

#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Rules/State/MissionRecords.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Game {
class GameRef;
}

namespace Vorn::Tarnwick::Game::Model::Rules {

class PlayRules;

// The mission screen's view of one mission.
class IPveInfo {
    FERROX_INTERFACE(IPveInfo)
public:
    virtual ~IPveInfo() = default;
    virtual bool NeedToMakeChoice() = 0;
    virtual ::Vorn::ClientKit::Reference::EntityList<Reference::Pve::PveStatusUpdate>
    GetStatusUpdates() = 0;
    virtual bool IsMissionFinished() = 0;
    virtual ::Vorn::ClientKit::Reference::StringList GetChoices() = 0;
    virtual ::Vorn::ClientKit::Reference::StringList GetChoicesText() = 0;
    virtual ferrox::StringRef GetChoiceDescription() = 0;
    virtual ferrox::Ref<Reference::Pve::PveStep> GetCurrentPveStep() = 0;
    virtual std::int32_t GetLoyaltyGain(ferrox::StringRef choiceFaction) = 0;
    virtual ferrox::Ref<State::Pve::PveMissionState> GetState() = 0;
    virtual ferrox::StringRef GetMissionIcon() = 0;
    virtual ferrox::StringRef GetMissionName() = 0;
    virtual ferrox::StringRef GetMissionDescription() = 0;
    virtual ferrox::StringRef GetActionName() = 0;
    virtual ferrox::StringRef GetActionSound() = 0;
    virtual ferrox::StringRef GetNarrative() = 0;
    virtual ferrox::StringRef GetStatusIcon() = 0;
    virtual std::int32_t GetIntelLeft() = 0;
    virtual std::int32_t GetIntelMax() = 0;
    virtual std::int32_t GetTotalStepCount() = 0;
    virtual ferrox::Ref<Reference::Pve::PveStepOutcome> GetLastOutcome() = 0;
};

class PveRules final : public System::Object, public IPveInfo {
    FERROX_CLASS(PveRules, System::Object)
public:
    PveRules() = default;
    static ferrox::Ref<PveRules> New(ferrox::Ref<State::Pve::PveMissionState> missionState,
                                     PlayRules* rules);

    // Begins a run: the agent and mission are set, the step index goes to 0, the outcome is new.
    void StartMission(ferrox::Ref<Reference::Pve::PveMissionRef> missionRef, std::int32_t agentId);
    // A finished run goes back to step 0.
    void ResumeMission();
    void PerformTap();
    void MakeChoice(ferrox::StringRef choiceFaction);

    // ---- IPveInfo ----
    bool NeedToMakeChoice() override;
    ::Vorn::ClientKit::Reference::EntityList<Reference::Pve::PveStatusUpdate>
    GetStatusUpdates() override;
    bool IsMissionFinished() override;
    ::Vorn::ClientKit::Reference::StringList GetChoices() override;
    ::Vorn::ClientKit::Reference::StringList GetChoicesText() override;
    ferrox::StringRef GetChoiceDescription() override;
    ferrox::Ref<Reference::Pve::PveStep> GetCurrentPveStep() override;
    std::int32_t GetLoyaltyGain(ferrox::StringRef choiceFaction) override;
    ferrox::Ref<State::Pve::PveMissionState> GetState() override { return _missionState; }
    ferrox::StringRef GetMissionIcon() override;
    ferrox::StringRef GetMissionName() override;
    ferrox::StringRef GetMissionDescription() override;
    ferrox::StringRef GetActionName() override;
    ferrox::StringRef GetActionSound() override;
    ferrox::StringRef GetNarrative() override;
    ferrox::StringRef GetStatusIcon() override;
    std::int32_t GetIntelLeft() override;
    std::int32_t GetIntelMax() override;
    std::int32_t GetTotalStepCount() override;
    ferrox::Ref<Reference::Pve::PveStepOutcome> GetLastOutcome() override;

    // The sum of `times` dice of `dice` faces; each die takes one seed of the state.
    std::int32_t DiceRoll(std::int32_t times, std::int32_t dice);
    bool IsSpecialAssignment();

private:
    Reference::Pve::PveMissionRef& Mission();
    static ferrox::Ref<Reference::Pve::PveStepOutcome> CreateOutcome();
    static ferrox::Ref<Reference::Pve::PveStatusUpdate>
    CreateStatusUpdate(Enums::PveStatusUpdateType type, std::int32_t intelGained,
                       std::int32_t apGained, std::int32_t loyaltyGained,
                       ferrox::StringRef loyaltyFaction);
    void AddStatusUpdate(const ferrox::Ref<Reference::Pve::PveStatusUpdate>& update);
    void AddStatusUpdate(Enums::PveStatusUpdateType type, std::int32_t intelGained,
                         std::int32_t apGained, std::int32_t loyaltyGained,
                         ferrox::StringRef loyaltyFaction);
    bool IsAllIntelGathered();
    void HandleLastTapPerformed();
    void OnAgentLevelUp(ferrox::Ref<State::Agents::AgentState> agent);
    std::int32_t GetValidStep(bool pre);
    std::int32_t GetPreviousNarrativeStep(std::int32_t currentStep);
    ferrox::Ref<Reference::Pve::StatusUpdateRef> NarrativeEntry(std::int32_t step);
    ferrox::Ref<Reference::Pve::StatusUpdateRef> EmptyStatusUpdate();

    ferrox::Ref<PlayRules> _rules;
    ferrox::Ref<State::Pve::PveMissionState> _missionState;
    ferrox::Ref<Reference::Game::GameRef> _cfg;
};

void RegisterPveRulesClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Rules
