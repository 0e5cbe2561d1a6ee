// The tracker's missions: PvE missions, PvP fights, attacks and heals in the alliance war and boss
// fights, each a mission record of the context from its first event to the event that ends it.
#include "Services/Analytics/Tracker/AnalyticsTracker.h"

#include "ClientKit/Reference/IReference.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Model/State/Objectives/ObjectiveStates.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/Infusions/InfusionOutcome.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Services/Analytics/AnalyticsContext.h"
#include "Services/Analytics/IAnalyticsSender.h"
#include "Services/Analytics/Tracker/TrackerLookups.h"
#include "Services/Analytics/Tracker/TrackerText.h"
#include "ferrox/runtime/Exception.h"

#include <cmath>

namespace Vorn::Tarnwick::Services::Analytics {

namespace {

namespace R = Game::Model::Reference;
namespace PveState = Game::Model::State::Pve;
namespace PvpState = Game::Model::State::Pvp;
namespace Inf = Game::Model::State::Infusions;
using Game::Model::Enums::AnalyticItemInfo;
using Game::Model::Enums::ItemCurrency;
using Game::Model::Enums::ItemSource;
using Game::Model::Enums::ItemSourceType;

// Hit points of a stat table times 100 over the maximum, rounded; 0 without both tables or a
// maximum.
std::int32_t HealthPercent(const PvpState::PvpMissionState& state) {
    using Game::Model::Enums::CoreStat;
    // The percentage is the defender's: current hit points come from one table, the maximum from
    // the other. With either table null there is no ratio to form.
    if (!state.defenderStats || !state.defenderMaxStats)
        return 0;
    const std::int32_t max = state.defenderMaxStats->GetValue(CoreStat::HP, 0);
    if (max == 0)
        return 0;
    // The factor 100.0 makes the division a floating-point one, so the fraction survives until the
    // rounding: 5 of 8 hit points give 62.5, which rounds away from zero to 63.
    const double ratio = state.defenderStats->GetValue(CoreStat::HP, 0) * 100.0 / max;
    return static_cast<std::int32_t>(std::round(ratio));
}

} // namespace

// ---- Shared start and end ----

void AnalyticsTracker::StartNewMission(ferrox::Ref<MissionContext> mission,
                                       MissionResult previousEnd) {
    // The previous mission must end before the context is overwritten, because EndCurrentMission
    // works on whatever currentMission holds. In the other order it would end the mission that is
    // just starting.
    EndCurrentMission(previousEnd);
    // Both fields are set before the start event goes out, so that queries made for it already see
    // the new mission. EndCurrentMission clears currentMission but leaves lastStartedMission,
    // which is how later queries still reach a finished mission.
    _context->currentMission = mission;
    _context->lastStartedMission = mission;
    Sender().PROG__MISSION_STARTED();
}

// Closes the current mission with the given result and reports it. With no mission open it does
// nothing, so a second end for the same mission sends no second event.
void AnalyticsTracker::EndCurrentMission(MissionResult result) {
    ferrox::Ref<MissionContext> mission = _context->currentMission;
    if (!mission)
        return;
    // The completion is counted before any event is sent, so the completion event's statistics
    // include it. A mission must have its missionStats by now.
    if (result == MissionResult::Completed)
        mission->missionStats->numCompletions += 1;
    mission->result = result;
    ferrox::StringRef source;
    // The class of the mission decides two things: the map that keeps its statistics for a later
    // attempt, and the source named in the currency event. PvP and the fallback branch keep no
    // statistics beyond the mission itself.
    if (dynamic_cast<PvEMissionContext*>(mission.Get())) {
        _context->previousPVEMissionsStats->set_Item(mission->missionId, mission->missionStats);
        source = TrackerText::Text(ItemSource::PVE);
    } else if (auto* boss = dynamic_cast<BossMissionContext*>(mission.Get())) {
        _context->previousBossMissionsStats->set_Item(boss->uniqueBossId, mission->missionStats);
        source = TrackerText::Text(ItemSource::BOSS);
    } else if (dynamic_cast<PvPMissionContext*>(mission.Get())) {
        source = TrackerText::Text(ItemSource::PVP);
    } else {
        source = TrackerText::Text(ItemSource::AW);
    }
    // Soft currency gathered during the mission is reported once, as a total, and a mission that
    // earned none sends no currency event. A scSum of 350 goes out as both amount and quantity
    // 350.
    if (mission->scSum > 0) {
        auto info = AnalyticItemInfo::New();
        info->currencyAmount = mission->scSum;
        info->quantity = mission->scSum;
        info->itemCurrency = ItemCurrency::SC;
        info->sourceType = TrackerText::Text(ItemSourceType::GAME);
        info->source = source;
        Sender().ECO__SC_SOURCE(info.Get());
    }
    // Any result other than Completed goes out as a failure, be it Forfeit, Timer or NoPower. The
    // exact reason stays in the mission's result, where GetLastMissionOutcome reads it.
    if (result == MissionResult::Completed)
        Sender().PROG__MISSION_COMPLETED();
    else
        Sender().PROG__MISSION_FAILED();
    // Cleared last, because the opponent queries read currentMission and would answer with their
    // empty values if it were already null when the events are sent.
    _context->currentMission = nullptr;
}

// ---- PvE ----

void AnalyticsTracker::HandlePvEMissionEnter(ferrox::StringRef missionId) {
    // Entering the mission that is already running continues it and counts no new start. Another
    // id, or a current mission of another kind, leads to a new mission, which ends the old one as
    // a forfeit.
    auto* current = dynamic_cast<PvEMissionContext*>(_context->currentMission.Get());
    if (current && TrackerText::Same(current->missionId, missionId))
        return;
    StartNewPveMission(std::move(missionId));
}

void AnalyticsTracker::StartNewPveMission(ferrox::StringRef missionId) {
    auto& reference = TrackerLookups::Reference(_reference.Get());
    const MissionType type = TrackerLookups::GetPveMissionType(reference, missionId);
    const std::int32_t tier = TrackerLookups::GetPveMissionTier(reference, missionId);
    const std::int32_t number = TrackerLookups::GetPveMissionNumber(reference, missionId);
    auto mission = PvEMissionContext::New(type, missionId, tier, number);
    ferrox::Ref<MissionStats> stats;
    // Statistics belong to the mission id, not to one attempt: a third start of the same mission
    // finds the earlier object and raises numStarts from 2 to 3. A null entry is replaced like a
    // missing one.
    if (!_context->previousPVEMissionsStats->TryGetValue(missionId, &stats) || !stats) {
        stats = MissionStats::New();
        _context->previousPVEMissionsStats->set_Item(missionId, stats);
    }
    mission->missionStats = stats;
    stats->numStarts += 1;
    StartNewMission(mission, MissionResult::Forfeit);
}

void AnalyticsTracker::HandlePvEMissionAction(ferrox::StringRef missionId,
                                              ferrox::Ref<PveState::PveMissionState> state) {
    // An action may arrive with no PvE mission open, for example after the last one ended, so the
    // mission is started here. That also guarantees the type that the static_cast below relies on.
    if (!dynamic_cast<PvEMissionContext*>(_context->currentMission.Get()))
        StartNewPveMission(missionId);
    ferrox::Ref<PvEMissionContext> mission(
        static_cast<PvEMissionContext*>(_context->currentMission.Get()));
    R::Pve::PveMissionRef& ref =
        TrackerLookups::PveMission(TrackerLookups::Reference(_reference.Get()), mission->missionId);
    MissionStats& stats = *mission->missionStats;
    // The action counts even when no state comes with it; everything after this needs the state.
    stats.numActions += 1;
    if (!state)
        return;
    // A maxIntelCount of 0 means there is no intel total to reach, and without that test each
    // action would count as late. With a maximum of 3, an action whose state shows 3 gained is
    // counted.
    if (ref.maxIntelCount != 0 && state->intelGained >= ref.maxIntelCount)
        stats.numActionsAfterAllIntel += 1;
    // The chance is kept as a fraction and reported in whole percent: 0.125 becomes 12.5 and
    // rounds to 13.
    mission->specialRewardChance =
        static_cast<std::int32_t>(std::round(state->specialRewardChance * 100.0f));
    ferrox::Ref<R::Pve::PveStepOutcome> outcome = state->lastOutcome;
    if (!outcome)
        return;
    // A specops mission is finished once the outcome carries a special reward, whatever lastStep
    // says. The other types finish on their last step.
    const bool finished = mission->missionType == MissionType::specops
                              ? static_cast<bool>(outcome->specialReward)
                              : outcome->lastStep;
    if (outcome->statusUpdates) {
        // The first MissionUnlocked update decides and the loop stops there, even if that update
        // has no mission reference. In that case the earlier lastUnlockedPveMission stays.
        for (std::int32_t i = 0; i < outcome->statusUpdates->get_Count(); ++i) {
            ferrox::Ref<R::Pve::PveStatusUpdate> update = (*outcome->statusUpdates)[i];
            if (!update || update->type != Game::Model::Enums::PveStatusUpdateType::MissionUnlocked)
                continue;
            if (update->pveMissionRef)
                _context->lastUnlockedPveMission = update->pveMissionRef->id;
            break;
        }
    }
    // Ending comes after the unlock has been recorded, so the completion event can already report
    // the newly unlocked mission.
    if (finished)
        EndCurrentMission(MissionResult::Completed);
}

void AnalyticsTracker::HandlePvEMissionForfeit(ferrox::StringRef,
                                               ferrox::Ref<PveState::PveMissionState> state) {
    // A forfeit is ignored unless a PvE mission is current, so it can't end a PvP fight or a boss
    // mission.
    auto* mission = dynamic_cast<PvEMissionContext*>(_context->currentMission.Get());
    if (!mission)
        return;
    R::Pve::PveMissionRef& ref =
        TrackerLookups::PveMission(TrackerLookups::Reference(_reference.Get()), mission->missionId);
    if (state && state->intelGained >= ref.maxIntelCount)
        mission->missionStats->numFailedActionsAfterAllIntel += 1;
    EndCurrentMission(MissionResult::Forfeit);
}

// When HandlePvEMissionAction has already ended the mission on its finishing outcome, no mission
// is open any more and this call has no effect.
void AnalyticsTracker::HandlePvEMissionComplete(ferrox::StringRef) {
    EndCurrentMission(MissionResult::Completed);
}

// ---- PvP ----

void AnalyticsTracker::HandlePvPMissionEnter(ferrox::Ref<PvpState::PvpMissionState> state,
                                             ferrox::Ref<PvpState::PvpOpponent> opponent) {
    if (dynamic_cast<PvPMissionContext*>(_context->currentMission.Get()))
        return;
    StartNewPvpMission(std::move(state), std::move(opponent));
}

// Unlike PvE and boss missions, a fight gets new statistics that start at 1, since no map carries
// them from one fight to the next.
void AnalyticsTracker::StartNewPvpMission(ferrox::Ref<PvpState::PvpMissionState> state,
                                          ferrox::Ref<PvpState::PvpOpponent> opponent) {
    auto mission = PvPMissionContext::New(state.Get(), opponent.Get(), _playInfo.Get());
    mission->missionStats = MissionStats::New();
    mission->missionStats->numStarts = 1;
    StartNewMission(mission, MissionResult::Forfeit);
}

void AnalyticsTracker::HandlePvPMissionAction(ferrox::Ref<PvpState::PvpMissionState> state,
                                              ferrox::Ref<PvpState::PvpOpponent> opponent,
                                              bool noPower) {
    if (!dynamic_cast<PvPMissionContext*>(_context->currentMission.Get()))
        StartNewPvpMission(state, opponent);
    ferrox::Ref<PvPMissionContext> mission(
        static_cast<PvPMissionContext*>(_context->currentMission.Get()));
    mission->missionStats->numActions += 1;
    if (!state)
        return;
    // The health is stored before any of the endings below, because the query for the opponent's
    // remaining power reads it while the end event is being sent.
    mission->opponentHealthPC = HealthPercent(*state);
    ferrox::Ref<PvpState::PvpMissionOutcome> outcome = state->lastOutcome;
    if (!outcome)
        return;
    if (outcome->winner != Game::Model::State::Objectives::WardogRole::Attacker)
        mission->missionStats->numFailedActions += 1;
    // The noPower flag outranks the player's own figures. Otherwise hit points are tested before
    // stamina: 40 hit points with 0 stamina end the fight as NoEnergy, 0 hit points as NoPower,
    // and with both above 0 the fight stays open.
    if (noPower) {
        EndCurrentMission(MissionResult::NoPower);
    } else if (GetPlayerHP() > 0) {
        if (GetPlayerStamina() <= 0)
            EndCurrentMission(MissionResult::NoEnergy);
    } else {
        EndCurrentMission(MissionResult::NoPower);
    }
}

void AnalyticsTracker::HandlePvPMissionExecution(ferrox::Ref<PvpState::PvpMissionState> state,
                                                 bool goesOn) {
    auto* mission = dynamic_cast<PvPMissionContext*>(_context->currentMission.Get());
    if (!mission)
        return;
    mission->missionStats->numActions += 1;
    mission->missionStats->numFinishingMoves += 1;
    // Set before the outcome is looked at, so a failed finishing move also reports an opponent
    // with 0 percent left.
    mission->opponentHealthPC = 0;
    if (!state || !state->lastOutcome)
        return;
    if (state->lastOutcome->isExecutionSuccess) {
        EndCurrentMission(MissionResult::Completed);
        return;
    }
    // A failed finishing move ends the fight only when it doesn't go on. While goesOn is true the
    // mission stays open, and further attempts add to the same counters.
    mission->missionStats->numFailedFinishingMoves += 1;
    if (!goesOn)
        EndCurrentMission(MissionResult::FinishFailed);
}

void AnalyticsTracker::HandlePvPMissionForfeit() {
    EndCurrentMission(MissionResult::Forfeit);
}

void AnalyticsTracker::HandlePvPmatchmakingStarted() {
    Sender().PROG__MATCH_MAKING();
}

void AnalyticsTracker::HandlePvPmatchmakingFailed(ferrox::StringRef reason) {
    Sender().PROG__MATCH_MAKING_FAIL(TrackerText::Text("PVP"), std::move(reason));
}

// Sends the same event as a failed PvP matchmaking; the first argument tells the two apart.
void AnalyticsTracker::HandleAWPmatchmakingFailed(ferrox::StringRef reason) {
    Sender().PROG__MATCH_MAKING_FAIL(TrackerText::Text("AW"), std::move(reason));
}

// ---- Bosses ----

namespace {

// Builds a boss's identity from the player id and the share time, so two bosses of one player
// differ: player p7 with share time 1200 gives p7+1200. Each call creates a new string, which is
// why callers compare with TrackerText::Same.
ferrox::StringRef GetBossId(const Inf::InfusionState& state) {
    std::string id = state.playerId ? ferrox::ToUtf8(state.playerId.Get()) : std::string();
    id += '+';
    id += std::to_string(state.shareTime);
    return ferrox::NewString(id);
}

ferrox::StringRef BossEventId(const Inf::InfusionState& state) {
    return state.eventRef ? state.eventRef->id : ferrox::StringRef();
}

} // namespace

// The state is read without a null test, so callers must check it first, as HandleBossAction does.
void AnalyticsTracker::StartNewBossMission(ferrox::StringRef bossUid, ferrox::StringRef eventId,
                                           Inf::InfusionState* state) {
    auto mission = BossMissionContext::New(bossUid, eventId);
    ferrox::Ref<MissionStats> stats;
    // Coming back to the same boss picks up its earlier counters, as long as HandleBossListChanged
    // hasn't dropped them.
    if (!_context->previousBossMissionsStats->TryGetValue(bossUid, &stats) || !stats) {
        stats = MissionStats::New();
        _context->previousBossMissionsStats->set_Item(bossUid, stats);
    }
    mission->missionStats = stats;
    stats->numStarts += 1;
    mission->isAllianceBoss = state->scope == Inf::InfusionScope::Alliance;
    mission->isPublic = state->scope == Inf::InfusionScope::Public;
    mission->isCreatedByPlayer = TrackerText::Same(state->playerId, GetPlayerId());
    _context->lastBossMission = mission;
    StartNewMission(mission, MissionResult::Forfeit);
}

void AnalyticsTracker::HandleBossAction(
    ferrox::ArrayRef<ferrox::Ref<Game::Model::Infusions::InfusionOutcome>> outcomes,
    ferrox::Ref<Inf::InfusionState> state) {
    if (!state)
        return;
    const ferrox::StringRef uid = GetBossId(*state);
    const ferrox::StringRef eventId = BossEventId(*state);
    auto* current = dynamic_cast<BossMissionContext*>(_context->currentMission.Get());
    // Both the boss id and the event id must match for the action to belong to the running
    // mission. Otherwise a new one starts, and any mission still open ends as a forfeit.
    if (!current || !TrackerText::Same(current->uniqueBossId, uid) ||
        !TrackerText::Same(current->missionId, eventId)) {
        StartNewBossMission(uid, eventId, state.Get());
        // The pointer has to be read again, since the start replaced the context's mission and the
        // old pointer is null or refers to the ended one.
        current = static_cast<BossMissionContext*>(_context->currentMission.Get());
    }
    // Refreshed on every action, because a continued mission may have had a different scope when
    // it began.
    current->isAllianceBoss = state->scope == Inf::InfusionScope::Alliance;
    current->isPublic = state->scope == Inf::InfusionScope::Public;
    current->isCreatedByPlayer = TrackerText::Same(state->playerId, GetPlayerId());
    if (outcomes) {
        // One call can carry several attacks. Outcomes with 120 and 80 damage add 200 to
        // damageInflicted and 2 to numActions.
        for (const auto& outcome : outcomes) {
            if (outcome)
                current->damageInflicted += outcome->damageBoss;
            current->missionStats->numActions += 1;
        }
    }
    if (GetPlayerHP() >= 1) {
        if (GetPlayerStamina() <= 0)
            EndCurrentMission(MissionResult::NoStamina);
    } else {
        EndCurrentMission(MissionResult::NoPower);
    }
}

namespace {

// A null mission, or one that is not a boss mission, fails the cast and gives false, so callers
// may pass currentMission untested.
bool CheckCurrentBossMissionID(MissionContext* mission, const Inf::InfusionState& state) {
    auto* boss = dynamic_cast<BossMissionContext*>(mission);
    return boss && TrackerText::Same(boss->uniqueBossId, GetBossId(state)) &&
           TrackerText::Same(boss->missionId, BossEventId(state));
}

} // namespace

// News about a boss other than the one being fought must not close the current mission, hence the
// identity check. HandleBossDefeated follows the same rule.
void AnalyticsTracker::HandleBossTimeout(ferrox::Ref<Inf::InfusionState> state) {
    if (state && CheckCurrentBossMissionID(_context->currentMission.Get(), *state))
        EndCurrentMission(MissionResult::Timer);
}

void AnalyticsTracker::HandleBossDefeated(ferrox::Ref<Inf::InfusionState> state) {
    if (state && CheckCurrentBossMissionID(_context->currentMission.Get(), *state))
        EndCurrentMission(MissionResult::Completed);
}

void AnalyticsTracker::HandleBossForfeit() {
    EndCurrentMission(MissionResult::Forfeit);
}

// Forgets the statistics of bosses that are no longer listed or have been beaten, so the map
// doesn't grow with each boss met. A null list counts as no bosses and clears every entry.
void AnalyticsTracker::HandleBossListChanged(
    ferrox::ArrayRef<ferrox::Ref<Inf::InfusionInfo>> infos) {
    auto& kept = *_context->previousBossMissionsStats;
    if (kept.get_Count() == 0)
        return;
    // The ids are collected first and removed after the loop, because removing entries while the
    // map is being walked would disturb the walk.
    std::vector<ferrox::StringRef> gone;
    for (auto entry : kept) {
        const ferrox::StringRef uid = entry.Key;
        bool present = false;
        bool beaten = false;
        if (infos) {
            for (const auto& info : infos) {
                if (!info || !info->state || !TrackerText::Same(GetBossId(*info->state), uid))
                    continue;
                present = true;
                // Progress is a fraction, with 1.0 meaning beaten: a boss at 0.6 keeps its
                // statistics, one at 1.0 loses them although it is still listed.
                beaten = info->progress >= 1.0f;
                break;
            }
        }
        if (!present || beaten)
            gone.push_back(uid);
    }
    for (const auto& uid : gone)
        kept.Remove(uid);
}

} // namespace Vorn::Tarnwick::Services::Analytics
