// The tracker's alliance-war missions: one record per target soldier, from the first hit or heal
// on it to its elimination, the player's loss of energy or hit points, a change of target or the
// end of the war.
#include "Services/Analytics/Tracker/AnalyticsTracker.h"

#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Model/Warfare/WarfareEnums.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Operators/WarDigest/WarDigestServices.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Services/Analytics/AnalyticsContext.h"
#include "Services/Analytics/IAnalyticsSender.h"
#include "Services/Analytics/Tracker/TrackerText.h"

namespace Vorn::Tarnwick::Services::Analytics {

namespace {

namespace W = Game::Model::Warfare;

// Gives null both for a missing digest and for one of another class, so callers need only the one
// test on the result.
W::IWarfareInfo* WarInfo(System::Object* warfareDigest) {
    auto* wars = dynamic_cast<Game::Operators::IWarfareDigest*>(warfareDigest);
    return wars ? wars->GetInfo() : nullptr;
}

} // namespace

// Keeps adding to the current record while the target stays the same and opens a new one through
// StartNewAWMission otherwise. The counts and the refreshed war values go in before any ending, so
// that EndCurrentMission works on an up-to-date record.
void AnalyticsTracker::HandleAWMissionAction(ferrox::Ref<W::HitSoldierResult> result,
                                             bool isOpponent, ferrox::StringRef targetId,
                                             bool finishing) {
    auto* current = dynamic_cast<AWMissionContext*>(_context->currentMission.Get());
    if (!current || !TrackerText::Same(current->targetId, targetId)) {
        StartNewAWMission(isOpponent, targetId);
        // The static cast relies on StartNewMission having put the new AWMissionContext in place
        // as the current mission.
        current = static_cast<AWMissionContext*>(_context->currentMission.Get());
    }
    ferrox::Ref<MissionContext> mission(current);
    // Without a result the mission is still opened or kept, but nothing is counted and nothing
    // ends it here.
    if (!result)
        return;
    MissionStats& stats = *mission->missionStats;
    const std::int32_t attacks = result->numAttacks;
    // The attacks that were not won are the failed ones: 5 attacks with 3 wins add 5 actions and 2
    // failed actions.
    const std::int32_t failed = attacks - result->numAttackerWins;
    stats.numActions += attacks;
    stats.numFailedActions += failed;
    // Finishing attacks count twice over, in the general totals above and in their own pair here.
    if (finishing) {
        stats.numFinishingMoves += attacks;
        stats.numFailedFinishingMoves += failed;
    }
    UpdateAWMissionParams(mission.Get());
    bool eliminated = false;
    // The list is tested in the loop condition, so a null one simply means the target was not
    // eliminated.
    for (std::int32_t i = 0; result->additionalInfo && i < result->additionalInfo->get_Count(); ++i)
        if ((*result->additionalInfo)[i] == W::HitSoldierAdditionalInfo::DefenderIsEliminated)
            eliminated = true;
    if (eliminated)
        EndCurrentMission(MissionResult::Completed);
    if (result->energyFinal <= 0)
        EndCurrentMission(MissionResult::NoEnergy);
}

// Fills the whole record before handing it to StartNewMission, along with the result for the
// mission it replaces.
void AnalyticsTracker::StartNewAWMission(bool isOpponent, ferrox::StringRef targetId) {
    auto mission = AWMissionContext::New(isOpponent, targetId);
    mission->missionStats = MissionStats::New();
    mission->missionStats->numStarts = 1;
    // The structure is optional: if the digest, its alliance or a structure holding the soldier is
    // missing, awStructureContext is left unset, and UpdateAWMissionParams tests for that.
    if (auto* digest = dynamic_cast<IAllianceDigest*>(_playerDigest.Get()))
        if (ferrox::Ref<AllianceInfo> alliance = digest->GetInfo())
            if (ferrox::Ref<W::StructureState> holder = alliance->GetStructureWithSoldier(targetId))
                mission->awStructureContext = GetStructureContext(holder->structureId);
    // Has to be read before StartNewMission replaces the current mission. Leaving another war
    // mission counts as ChangeOpp; in the other cases the result is Forfeit.
    const bool switched = dynamic_cast<AWMissionContext*>(_context->currentMission.Get());
    StartNewMission(mission, switched ? MissionResult::ChangeOpp : MissionResult::Forfeit);
}

// Copies what the war digest and play state hold now into the record. It stops at the first
// missing source, so the fields after that point keep their earlier values.
void AnalyticsTracker::UpdateAWMissionParams(MissionContext* record) {
    auto* mission = dynamic_cast<AWMissionContext*>(record);
    W::IWarfareInfo* info = WarInfo(_warfareDigest.Get());
    if (!mission || !info)
        return;
    ferrox::Ref<W::SoldierInfo> own = info->GetSoldier(false, GetPlayerId());
    ferrox::Ref<W::SoldierInfo> target = info->GetSoldier(mission->isOpponent, mission->targetId);
    if (own)
        mission->playerHP = own->currentHp;
    // By now playerHP may already be renewed, even though the target can't be found.
    if (!target)
        return;
    mission->targetHP = target->currentHp;
    ferrox::Ref<Game::Model::State::PlayState> state = get_playState();
    if (!state)
        return;
    mission->playerAlertFlag = state->alerted;
    mission->targetAlertFlag = target->active;
    if (_context->awContext) {
        // This cast can't give null, because info was obtained through the same cast of the same
        // digest. The opponent's digest may still be missing, hence the test below.
        auto* wars = dynamic_cast<Game::Operators::IWarfareDigest*>(_warfareDigest.Get());
        auto* opponent = dynamic_cast<IAllianceDigest*>(wars->GetOpponentAllianceDigest().Get());
        if (ferrox::Ref<AllianceInfo> alliance = opponent ? opponent->GetInfo() : nullptr)
            _context->awContext->opAllianceBattlePoints = alliance->GetBattlePoints();
    }
    if (mission->awStructureContext && own)
        if (ferrox::Ref<W::StructureInfo> holder = info->GetStructureInfo(false, own->structureId))
            mission->awStructureContext->structureHealth = holder->currentHp;
}

void AnalyticsTracker::HandleBastionChanged() {
    auto* mission = dynamic_cast<AWMissionContext*>(_context->currentMission.Get());
    W::IWarfareInfo* info = WarInfo(_warfareDigest.Get());
    if (!mission || !info || !info->InWar())
        return;
    // EndCurrentMission may drop the context's hold on the record, and the target check further
    // down still uses it, so a reference is held here.
    ferrox::Ref<MissionContext> held(mission);
    UpdateAWMissionParams(mission);
    if (ferrox::Ref<W::SoldierInfo> own = info->GetSoldier(false, GetPlayerId())) {
        mission->playerHP = own->currentHp;
        // The mission goes on at 1 hit point and ends at 0.
        if (mission->playerHP < 1)
            EndCurrentMission(MissionResult::HP);
    }
    if (ferrox::Ref<W::SoldierInfo> target =
            info->GetSoldier(mission->isOpponent, mission->targetId)) {
        mission->targetHP = target->currentHp;
        if (mission->targetHP <= 0)
            EndCurrentMission(MissionResult::Completed);
    }
}

// Ends a war mission with Timer once the digest reports that no war is on. If the digest gives no
// war information, the mission stays open.
void AnalyticsTracker::HandleWarStateChanged() {
    if (!dynamic_cast<AWMissionContext*>(_context->currentMission.Get()))
        return;
    W::IWarfareInfo* info = WarInfo(_warfareDigest.Get());
    if (info && !info->InWar())
        EndCurrentMission(MissionResult::Timer);
}

} // namespace Vorn::Tarnwick::Services::Analytics
