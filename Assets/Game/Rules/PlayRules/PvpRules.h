// Vorn.Tarnwick.Game.Model.Rules.PvpRules: one PvP mission. The factory builds the mission from
// the attacker's and the defender's rules (agents, gear, the defender's score before the roll);
// an attack compares both sides with five seeded dice and moves money, XP, hit points and
// influence; an execution tries a finishing move with its own chance and rewards. The screens
// read the mission through IPvpInfo. Short-lived: one object per step or read.
#pragma once

#include "Game/Rules/State/MissionRecords.h"
#include "ferrox/runtime/Class.h"

namespace Vorn::ClientKit::Orders {
class IOrderLogger;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Pvp {
class PvpExecutionRef;
}

namespace Vorn::Tarnwick::Game::Model::Rules {

class PlayRules;

class IPvpInfo {
    FERROX_INTERFACE(IPvpInfo)
public:
    virtual ~IPvpInfo() = default;
    virtual ferrox::Ref<State::Pvp::PvpMissionOutcome> GetLastOutcome() = 0;
    virtual bool IsMissionFinished() = 0;
    virtual bool AttackerNeedToHeal() = 0;
    virtual bool CanPerformExecution(bool canProc) = 0;
};

class PvpRules final : public System::Object, public IPvpInfo {
    FERROX_CLASS(PvpRules, System::Object)
public:
    using Logger = ClientKit::Orders::IOrderLogger;
    using Mission = State::Pvp::PvpMissionState;
    using Outcome = State::Pvp::PvpMissionOutcome;

    PvpRules() = default;
    static ferrox::Ref<PvpRules> New(PlayRules* rules, ferrox::Ref<Mission> mission,
                                     Logger* logger);

    // ---- Mission records and creation ----
    static ferrox::Ref<Mission> CreatePvpMission(State::Pvp::PvpType type, PlayRules* attackerRules,
                                                 PlayRules* defenderRules, std::int32_t allyCount,
                                                 std::int32_t opponentAllyCount, Logger* logger);
    static ferrox::Ref<Mission> CreatePvpMission(PlayRules* attackerRules, PlayRules* defenderRules,
                                                 Logger* logger);
    static ferrox::Ref<Mission>
    CreateSocialPvpMission(PlayRules* attackerRules, PlayRules* defenderRules,
                           std::int32_t allyCount, std::int32_t opponentAllyCount, Logger* logger);
    // The active team's agents (empty slots left out), then `extraCount` extra agents.
    static std::vector<ferrox::Ref<State::Agents::AgentState>>
    GetPvpAgents(PlayRules* rules, std::int32_t extraCount);
    static std::vector<ferrox::Ref<State::Types::R::Gear::GearRef>>
    GetPvpGear(PlayRules* rules, State::Pvp::PvpType type, std::int32_t extraCount);
    static float GetLevelDiffCoef(std::int32_t levelDelta);
    static void SumDictionaryValues(const State::Types::StatMap& dest,
                                    const State::Types::StatMap& src);
    static ferrox::Ref<Outcome> CreateOutcome();
    void AddToFinalOutcome(const ferrox::Ref<Outcome>& outcome);

    // ---- Steps ----
    void PerformAttack();
    void PerformExecution(const ferrox::Ref<State::Types::R::Pvp::PvpExecutionRef>& executionRef);
    void FinishMission() {}
    void CancelMission() {}

    // ---- IPvpInfo ----
    ferrox::Ref<Outcome> GetLastOutcome() override;
    bool IsMissionFinished() override;
    bool AttackerNeedToHeal() override;
    bool CanPerformExecution(bool canProc) override;

    std::int32_t DiceRoll(std::int32_t times, std::int32_t dice);

private:
    std::int32_t Die(std::int32_t low, std::int32_t high);
    void LogValue(const char* func, const char* name, std::int32_t value);
    void OnMysteryBoxOpened(
        ::Vorn::ClientKit::Reference::EntityList<State::Types::R::Items::PackageItemRef> items);

    ferrox::Ref<PlayRules> _rules;
    ferrox::Ref<Mission> _mission;
    ferrox::ObjectRef _loggerObject;
    Logger* _logger = nullptr;
};

void RegisterPvpRulesClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Rules
