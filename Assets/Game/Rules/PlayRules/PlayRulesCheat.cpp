// The debug cheats: a record of requested changes to the player's own state, applied in a fixed
// order through the ordinary rule operations. Built only with the TARNWICK_CHEATS option.
#ifdef TARNWICK_CHEATS

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Foundation/Plexa/Random.h"
#include "Foundation/Plexa/Randomizer.h"
#include "Foundation/Plexa/WrappingArithmetic.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/PveRules.h"
#include "Game/Rules/PlayRules/RulesText.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <cmath>
#include <string>

namespace Vorn::Tarnwick::Game::Model::Rules {

using R::Agents::AgentRef;
using R::Facilities::FacilityRef;
using R::Facilities::FacilityUpgradeRef;
using State::FacilityState;
using State::Pve::PveMissionState;
using TutorialStep = Tutorial::Enums::TutorialStep;

namespace {

// Not returning lets callers test a value and then use it without an else branch, as agentOf does
// with a missing agent.
[[noreturn]] void CheatFails(const std::string& what) {
    Plexa::Exceptions::ThrowRuntime("PlayRules::Cheat() -> " + what);
}

// Handed over as a callback, not called in advance, so a record is built only when a receiver asks
// for one.
ferrox::Ref<AnalyticSourceInfo> CheatSource() {
    ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
    info->source = Text::Code(Enums::ItemSource::CHEAT);
    info->sourceType = Text::Code(Enums::ItemSourceType::CHEAT);
    return info;
}

} // namespace

// Returns the number of runs played, 0 when the intel is already full. Two limits keep a mission
// that makes no progress from looping for ever: a cap on the total number of runs and a cap on
// consecutive runs without gain.
std::int32_t RunMissionUntilIntelFull(PveMissionState& state, std::int32_t maxIntel,
                                      const std::function<void()>& oneRun) {
    std::int32_t runs = 0;
    std::int32_t idle = 0;
    while (state.intelGained < maxIntel) {
        // Tested before the run, so exactly kCheatMissionMaxRuns runs may be played; the failure
        // comes only if intel is still short after the last of them.
        if (runs == kCheatMissionMaxRuns)
            CheatFails("the mission's intel is not full after " + std::to_string(runs) + " runs");
        const std::int32_t before = state.intelGained;
        oneRun();
        ++runs;
        // A gain resets the streak, and a run that leaves intel equal or lower extends it.
        // Readings of 3, 3, 4, 4 after a start at 2 give idle values 0, 1, 0, 1.
        idle = state.intelGained > before ? 0 : idle + 1;
        if (idle == kCheatMissionMaxIdleRuns && state.intelGained < maxIntel)
            CheatFails("the mission gained no intel in " + std::to_string(idle) +
                       " runs in a row; stopped at " + std::to_string(state.intelGained) + " of " +
                       std::to_string(maxIntel));
    }
    return runs;
}

// The millisecond part lies between 0 and 999, so at most 1000 different values can seed the
// randomizer.
std::int32_t PlayRules::GetRandomSeed() {
    const std::int32_t millisecond = DateTimeUtcNow().Millisecond();
    return Plexa::Randomizer::New(millisecond)->GetInt();
}

void PlayRules::Cheat_BuildAll() {
    // Facilities already owned are passed over, so they keep their state and upgrades.
    for (const auto& facility : AllOf<FacilityRef>())
        if (!FindFacility(facility.Get())) {
            if (analyticsIsOn)
                AnalyticsGameItemAcquired(facility.Get(), 1, CheatSource);
            AddFacility(facility);
        }
}

// Makes at most one upgrade call per owned facility. With toMax that call goes straight to the
// entry of the highest level, without applying the levels in between.
void PlayRules::Cheat_UpgradeAll(bool toMax) {
    // A copy: completing a level may touch the list.
    std::vector<ferrox::Ref<FacilityState>> owned;
    for (const auto& state : *S().facilities)
        owned.push_back(state);
    for (const auto& state : owned) {
        FacilityRef* facility = state->facility.Get();
        // A facility without an upgrade entry counts as level 1, so its next level is 2; one whose
        // entry says 3 aims at 4.
        const std::int32_t level = toMax            ? GetFacilityMaxLevel(facility)
                                   : state->upgrade ? state->upgrade->level + 1
                                                    : 2;
        // No entry for the wanted level, as when a facility is already at its top and one more is
        // asked for, leaves that facility unchanged without an error.
        if (ferrox::Ref<FacilityUpgradeRef> entry = FindFacilityUpgradeRef(facility, level))
            UpgradeFacility(entry, DateTimeUtcNow());
    }
}

// Plays the rest of the current run, from the step the state has reached to the mission's last
// action. It needs an existing state with its mission reference and does not create one.
void PlayRules::Cheat_OneMission(const ferrox::Ref<PveMissionState>& missionState) {
    if (!missionState || !missionState->missionRef)
        CheatFails("no mission state to play");
    // The run plays silently; the flags come back however the taps end.
    R::Game::GameRef& game = *GetGameRef();
    // The destructor runs on a normal return and when a tap throws. It puts back the values found
    // on entry, not plain false, so flags that were already set stay set. The initializer must
    // read them before the two assignments below.
    struct Restore {
        R::Game::GameRef& game;
        bool notifications;
        bool statusUpdates;
        ~Restore() {
            game.disableNotifications = notifications;
            game.disableStatusUpdates = statusUpdates;
        }
    } restore{game, game.disableNotifications, game.disableStatusUpdates};
    game.disableNotifications = true;
    game.disableStatusUpdates = true;
    ferrox::Ref<PveRules> pve = PveRules::New(missionState, this);
    const std::int32_t actions = missionState->missionRef->actionsNum;
    // The start index and action count are read once, so changes the taps make to the state do not
    // alter the number of taps. From step 2 of 5 actions the loop taps three times.
    for (std::int32_t step = missionState->currentStepIdx; step < actions; ++step)
        pve->PerformTap();
}

// The number of runs is not fixed: it repeats Cheat_OneMission until the intel reaches the
// mission's maximum. Each run reads the step index afresh, and one that finds it already at the
// action count taps nothing and counts as idle.
void PlayRules::Cheat_FiveMission(const ferrox::Ref<PveMissionState>& missionState) {
    if (!missionState || !missionState->missionRef)
        CheatFails("no mission state to play");
    RunMissionUntilIntelFull(*missionState, missionState->missionRef->maxIntelCount,
                             [this, &missionState]() { Cheat_OneMission(missionState); });
}

namespace {
// The player's state of the mission, with a run started by the player's first agent when the
// mission has none yet.
ferrox::Ref<PveMissionState> MissionStateForCheat(PlayRules& rules,
                                                  const ferrox::Ref<R::Pve::PveMissionRef>& mission,
                                                  const char* what) {
    // The text in what names the cheat being carried out, so the message tells which field of the
    // record led here.
    if (!mission)
        CheatFails(std::string(what) + ": the location lists an unknown mission");
    if (ferrox::Ref<PveMissionState> state = rules.GetPveMissionState(mission.Get()))
        return state;
    State::PlayStateTypes::AgentList agents = rules.GetAgents();
    if (!agents || agents->Count() == 0)
        CheatFails(std::string(what) + ": the mission " + ferrox::ToUtf8(mission->id.Get()) +
                   " needs an agent and the player has none");
    // Both the new state and the started run get this same passport, taken from the first entry of
    // the agent list.
    const std::int32_t agentId = agents->get_Item(0)->passport;
    ferrox::Ref<PveMissionState> state = rules.CreateMissionState(mission, agentId);
    PveRules::New(state, &rules)->StartMission(mission, agentId);
    return state;
}

// Copies the list so that playing missions cannot disturb the caller's iteration. A null list
// gives an empty vector; null entries are kept, and MissionStateForCheat rejects them.
template <class List> std::vector<ferrox::Ref<R::Pve::PveMissionRef>> MissionsOf(const List& list) {
    std::vector<ferrox::Ref<R::Pve::PveMissionRef>> out;
    if (list)
        for (const auto& mission : *list)
            out.push_back(mission);
    return out;
}
} // namespace

// With secrets set, missions are played until their intel is full, otherwise for one run. Missions
// are handled in list order, and a failure stops the loop without undoing the ones already played.
void PlayRules::Cheat_UnlockLocation(const ferrox::Ref<R::World::LocationRef>& locationRef,
                                     bool secrets) {
    if (!locationRef)
        CheatFails("no location to unlock");
    for (const auto& mission : MissionsOf(locationRef->pveMissions)) {
        ferrox::Ref<PveMissionState> state =
            MissionStateForCheat(*this, mission, secrets ? "unlockSecrets" : "unlockLocation");
        if (secrets)
            Cheat_FiveMission(state);
        else
            Cheat_OneMission(state);
    }
}

void PlayRules::Cheat_FinishLocation(const ferrox::Ref<R::World::LocationRef>& location) {
    if (!location)
        CheatFails("no location to finish");
    // Collected first for the same reason as in MissionsOf: the runs below must not affect the
    // list being walked.
    std::vector<ferrox::Ref<R::Pve::SecretOperationRef>> operations;
    if (location->secretOperations)
        for (const auto& operation : *location->secretOperations)
            operations.push_back(operation);
    for (const auto& operation : operations) {
        // An empty operation entry is skipped, whereas an empty mission entry inside an operation
        // fails in MissionStateForCheat.
        if (!operation)
            continue;
        for (const auto& mission : MissionsOf(operation->missions))
            Cheat_FiveMission(MissionStateForCheat(*this, mission, "finishSecrets"));
    }
}

// Several fields may be set in one record, and the order of the blocks decides how they combine. A
// failing block throws, which skips the later blocks and the closing event; what earlier blocks
// changed is not rolled back here.
void PlayRules::Cheat(const ferrox::Ref<Rules::Cheat>& record) {
    if (!record)
        ferrox::corlib::ThrowArgumentNull("cheat");
    const Rules::Cheat& cheat = *record;
    const SourceFn source = CheatSource;
    // Turns an agent id into its state or fails with the name of the record's field, so the blocks
    // below need no null check of their own.
    auto agentOf = [this](std::int32_t id, const char* field) {
        ferrox::Ref<AgentState> agent = GetAgentState(id);
        if (!agent)
            CheatFails(std::string(field) + ": no agent " + std::to_string(id));
        return agent;
    };

    if (cheat.addInfluence > 0)
        GrantStat(CoreStat::Influence, cheat.addInfluence);
    if (cheat.giveRecombinator)
        AcquireItem(cheat.giveRecombinator, 1, source);
    if (cheat.randomAgent && cheat.randomAgent->generate) {
        std::vector<ferrox::Ref<AgentRef>> candidates;
        for (const auto& agentRef : AllOf<AgentRef>())
            if (agentRef->rarity == cheat.randomAgent->rarity)
                candidates.push_back(agentRef);
        if (candidates.empty())
            CheatFails("randomAgent: no agent of that rarity");
        // Every candidate can be drawn (the upper bound is exclusive).
        ferrox::Ref<Plexa::Random> random = Plexa::Random::New(GetRandomSeed());
        // With four candidates the draw gives 0 to 3, each a valid position; the empty case has
        // already failed above.
        const std::int32_t index = random->Next(0, static_cast<std::int32_t>(candidates.size()));
        CreateAgent(candidates[static_cast<std::size_t>(index)], source, 1);
    }
    if (cheat.skipTutorial && tutorialRules)
        tutorialRules->SetStep(TutorialStep::Complete);
    // The step is left alone when the tutorial is already complete, so this cheat cannot move a
    // finished player back to an earlier step.
    if (cheat.skipPveTutorial && tutorialRules &&
        GetTutorialState()->currentStep != TutorialStep::Complete)
        tutorialRules->SetStep(TutorialStep::AllianceBaseExplain);
    // The exposure is a percentage of the effective maximum HP, rounded up so that a small value
    // still costs at least one point. With a maximum of 250 and an exposure of 15, 37.5 becomes
    // 38.
    if (cheat.playerExposure > 0) {
        const float maxHp = static_cast<float>(GetEffectiveCoreMaxStat(CoreStat::HP));
        const float damage = std::ceil(maxHp * static_cast<float>(cheat.playerExposure) / 100.0f);
        ConsumeStat(CoreStat::HP, static_cast<std::int32_t>(damage));
    }
    if (cheat.addHC != 0)
        GrantHC(cheat.addHC, source);
    if (cheat.addMoney != 0)
        GainResource(Resource::Money, cheat.addMoney, source);
    if (cheat.addCF != 0)
        GainResource(Resource::CF, cheat.addCF, source);
    if (cheat.addLoyalty && cheat.addLoyalty->faction && cheat.addLoyalty->amount != 0)
        GrantLoyalty(cheat.addLoyalty->faction, cheat.addLoyalty->amount);
    // The counters wrap like every other sum of the rules: a cheat's amount may be any number.
    if (cheat.changeMMR != 0)
        S().matchmakingRating = Plexa::WrapAdd(S().matchmakingRating, cheat.changeMMR);
    if (cheat.grant100XPAgentId != 0) {
        ferrox::Ref<AgentState> agent = agentOf(cheat.grant100XPAgentId, "grant100XPAgentId");
        // An agent already at the XP level cap of its training level gets nothing, and this is not
        // an error.
        if (agent->xpLevel <
            GetAgentMaxXpLevel(agent->agentRef.Get(), GetTrainingLevel(agent.Get())))
            GrantAgentXP(agent->passport, 100);
    }
    if (cheat.trainingLevelUpAgentId != 0)
        TrainingLevelUpAgent(agentOf(cheat.trainingLevelUpAgentId, "trainingLevelUpAgentId").Get(),
                             0);
    if (cheat.levelToCapAgentId != 0) {
        ferrox::Ref<AgentState> agent = agentOf(cheat.levelToCapAgentId, "levelToCapAgentId");
        // The loop advances its own counter, not the agent's level, so it ends even if a level-up
        // has no effect. The cap is read again on each pass. From level 3 with a cap of 6 it makes
        // three calls.
        for (std::int32_t count = agent->xpLevel;
             count < GetAgentMaxXpLevel(agent->agentRef.Get(), GetTrainingLevel(agent.Get()));
             ++count)
            XpLevelUpAgent(agent);
    }
    // The whole current balance is spent through the ordinary operation instead of writing zero
    // into the dictionary. The additions above have run by then, so money added by the same record
    // goes too.
    if (cheat.zeroMoney)
        ConsumeResource(Resource::Money, S().resources->get_Item(Resource::Money), {});
    if (cheat.zeroHC)
        ConsumeHardCurrency(S().resources->get_Item(Resource::HC), {});
    // The sign picks the operation: a pveEnergy of 5 grants 5 EPvE, -5 consumes 5, and 0 leaves
    // the stat alone.
    const std::pair<std::int32_t, CoreStat> energies[] = {{cheat.pveEnergy, CoreStat::EPvE},
                                                          {cheat.pvpEnergy, CoreStat::EPvP},
                                                          {cheat.awEnergy, CoreStat::EAW}};
    for (const auto& [value, stat] : energies) {
        if (value > 0)
            GrantStat(stat, value);
        else if (value < 0)
            ConsumeStat(stat, -value);
    }
    if (cheat.addMysteryBox)
        AddItemToInventory(cheat.addMysteryBox, 1, source);
    if (cheat.incapacitatedAgent != 0)
        IncapacitateAgent(agentOf(cheat.incapacitatedAgent, "incapacitatedAgent"));
    if (cheat.stopIncapacitationAgentId != 0) {
        // Called for its check alone: an unknown id fails here with the field's name before
        // HealAgent is reached.
        agentOf(cheat.stopIncapacitationAgentId, "stopIncapacitationAgentId");
        HealAgent(cheat.stopIncapacitationAgentId);
    }
    if (cheat.copyAgent != 0) {
        // Just the reference is taken over, so the new agent is created from the same definition
        // and not from the XP or training of the copied one.
        ferrox::Ref<AgentRef> agentRef = agentOf(cheat.copyAgent, "copyAgent")->agentRef;
        if (analyticsIsOn)
            AnalyticsGameItemAcquired(agentRef.Get(), 1, source);
        CreateAgent(agentRef, source, 1);
    }
    // Runs before the building blocks, so facilities that buildAll adds from the same record do
    // not get this extra level.
    if (cheat.upgrade1)
        Cheat_UpgradeAll(false);
    if (cheat.buildAll)
        Cheat_BuildAll();
    if (cheat.maxBase) {
        // Building must come first, so that the facilities added here are in the list
        // Cheat_UpgradeAll copies.
        Cheat_BuildAll();
        Cheat_UpgradeAll(true);
    }
    // Placed after the mass build and before the single one: a record with maxBase, removeBase and
    // buildFacility ends with just the facility named last.
    if (cheat.removeBase)
        S().facilities = Plexa::Collections::Generic::LinqList<ferrox::Ref<FacilityState>>::New();
    if (cheat.buildFacility) {
        if (analyticsIsOn)
            AnalyticsGameItemAcquired(cheat.buildFacility.Get(), 1, source);
        AddFacility(cheat.buildFacility);
    }
    if (cheat.upgradeFacility) {
        ferrox::Ref<FacilityState> state = FindFacility(cheat.upgradeFacility.Get());
        // Unlike a missing next level, a facility that is not owned is an error. A buildFacility
        // for it in the same record has already been applied at this point.
        if (!state)
            CheatFails("upgradeFacility: the facility " +
                       ferrox::ToUtf8(cheat.upgradeFacility->id.Get()) + " is not owned");
        const std::int32_t level = state->upgrade ? state->upgrade->level + 1 : 2;
        if (ferrox::Ref<FacilityUpgradeRef> entry =
                FindFacilityUpgradeRef(cheat.upgradeFacility.Get(), level))
            UpgradeFacility(entry, DateTimeUtcNow());
    }
    if (cheat.playerLevelUpDelta == 1) {
        const std::int32_t level = GetPlayerLevel();
        // Grants exactly the XP missing to the next level's threshold: with 950 XP and a threshold
        // of 1200, that is 250.
        GrantPlayerXP(GetPlayerXPRequiredForLevel(level + 1) - GetPlayerXP(), true, source);
    } else if (cheat.playerLevelUpDelta != 0) {
        PlayState& s = S();
        s.playerLevel = GetPlayerLevel() - 1;
        // Reads the level written just above, so the order matters: XP lands on the threshold of
        // the new level and the two fields agree.
        s.playerXP = GetPlayerXPRequiredForLevel(s.playerLevel);
    }
    if (cheat.leaderboardReward)
        S().leaderboardRewards->Add(cheat.leaderboardReward);
    if (cheat.craftComponent)
        AddUnknownItem(cheat.craftComponent, source);
    if (cheat.damagePlayer > 0)
        ConsumeStat(CoreStat::HP, cheat.damagePlayer);
    if (cheat.finishMission)
        Cheat_OneMission(GetPveMissionState(cheat.finishMission.Get()));
    if (cheat.fiveMission)
        Cheat_FiveMission(GetPveMissionState(cheat.fiveMission.Get()));
    if (cheat.unlockRegions) {
        for (const auto& location : GetAllPveLocations()) {
            // Locations that are already open keep their requirements; for the others both the ids
            // and the resolved missions are replaced, so the two lists stay in step.
            if (IsLocationUnlocked(location))
                continue;
            // Changes the loaded reference entity until the reference data is loaded again.
            location->reqMissionIds =
                Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New();
            location->reqMissions =
                Plexa::Collections::Generic::LinqList<ferrox::Ref<R::Pve::PveMissionRef>>::New();
        }
    }
    if (cheat.addFreeRoll)
        S().freeMboxCount = Plexa::WrapAdd(S().freeMboxCount, 1);
    if (cheat.zeroLoyalty)
        S().loyalties->set_Item(cheat.zeroLoyalty, 0);
    if (cheat.unlockSecrets)
        Cheat_UnlockLocation(cheat.unlockSecrets, true);
    if (cheat.unlockLocation)
        Cheat_UnlockLocation(cheat.unlockLocation, false);
    if (cheat.finishSecrets)
        Cheat_FinishLocation(cheat.finishSecrets);
    // Raised once after all blocks have run, even when the record asked for nothing.
    ThrowEvent();
}

} // namespace Vorn::Tarnwick::Game::Model::Rules

#endif // TARNWICK_CHEATS
