// The war bookkeeping of an alliance: its war state, selected time slots and grid, wars won and
// lost, the previous war's result with the alliance's rewards, the member-count rule for
// scheduling, and the matchmaking score with the tables in which the alliance waits.
#include "Game/Rules/AllianceRules/AllianceRules.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Randomizer.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "ferrox/corlib/System/ObjectOps.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Vorn::Tarnwick::Game::Model::Alliances::Rules {

// Afterwards InWar answers false, since it looks for a Pending result. The war state object itself
// is kept and reused.
void AllianceRules::ResetWarStateToNonWar() {
    auto& war = *S().currentWar;
    war.warResult = W::AllianceWarResult::None;
    war.opponentId = nullptr;
    war.launchedWar = nullptr;
}

ferrox::Ref<W::WarState> AllianceRules::GetWarState() {
    return S().currentWar;
}

bool AllianceRules::InWar() {
    return S().currentWar && S().currentWar->warResult == W::AllianceWarResult::Pending;
}

void AllianceRules::SetWarTimeslots(::Vorn::ClientKit::Reference::StringList slotIds,
                                    W::TimeGrid timeGridMode) {
    S().timeSlotIds = std::move(slotIds);
    S().timeGridMode = timeGridMode;
}

// Compares ids, not objects, because the alliance stores its selection as strings. Entries without
// an id never match.
bool AllianceRules::IsTimeSlotSelected(W::TimeSlotRef* timeSlot) {
    for (const auto& id : *S().timeSlotIds)
        if (id && timeSlot->id && id->Equals(timeSlot->id.Get()))
            return true;
    return false;
}

W::TimeGrid AllianceRules::GetTimeGridMode() {
    return S().timeGridMode;
}

std::vector<ferrox::Ref<W::TimeSlotRef>> AllianceRules::GetTimeSlots() {
    std::vector<ferrox::Ref<W::TimeSlotRef>> slots;
    for (const auto& slot : AllOf<W::TimeSlotRef>())
        if (IsTimeSlotSelected(slot.Get()))
            slots.push_back(slot);
    // Sorting by id makes the result independent of the order of the reference list. The
    // comparison is ordinal, character by character, so slot10 comes before slot2.
    std::stable_sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) {
        return ferrox::corlib::CompareOrdinal(a->id.Get(), b->id.Get()) < 0;
    });
    return slots;
}

// The minimum itself is enough: with a minimum of 10, nine members fail and ten pass.
ValidationResult AllianceRules::CheckAWMebmerCountRestriction(std::int32_t currentMemberCount) {
    return currentMemberCount < Cfg().aw_min_member_count
               ? ValidationResult::MembersCountRequirementNotMet
               : ValidationResult::Passed;
}

std::int32_t AllianceRules::GetWarsWon() {
    return S().warsWon;
}
std::int32_t AllianceRules::GetWarsFailed() {
    return S().warsFailed;
}
void AllianceRules::IncrementWarsWon() {
    S().warsWon += 1;
}
void AllianceRules::IncrementWarsFailed() {
    S().warsFailed += 1;
}

ferrox::Ref<W::PreviousWarResult> AllianceRules::GetPreviousWarResult() {
    return S().previousWarResult;
}

// Records a finished war and pays for it: counts it as won or lost, updates the season's points
// and factor, and donates XP and funds. It raises the counters itself, so calling IncrementWarsWon
// or IncrementWarsFailed for the same war would count it twice.
void AllianceRules::SetPreviousWarResult(const ferrox::Ref<W::PreviousWarResult>& result,
                                         std::int32_t classCF, std::int32_t opponentBattleRank,
                                         std::int32_t E_opponent) {
    S().previousWarResult = result;
    if (!result)
        ferrox::Throw<System::NullReferenceException>("AllianceRules: no war result");
    if (result->victory)
        S().warsWon += 1;
    else
        S().warsFailed += 1;
    // Outside an active season this gives 0 battle points, yet the XP and funds below are still
    // paid.
    result->bpReward = RewardLeagueBattlePoints(result->victory, opponentBattleRank, E_opponent);
    result->rewardAXP = result->victory ? Cfg().aw_ally_axp_win : Cfg().aw_ally_axp_loss;
    // classCF is added after a win and after a loss alike: a base of 100 and a classCF of 25 make
    // 125. The log shows the sum with classCF in brackets.
    result->rewardAFunds =
        (result->victory ? Cfg().aw_ally_af_win : Cfg().aw_ally_af_loss) + classCF;
    Donate(result->rewardAXP, result->rewardAFunds);
    if (_logger)
        _logger->Log("[AllianceRules] SetPreviousWarResult(): rewards AXP:%d AF:%d(%d)",
                     result->rewardAXP, result->rewardAFunds, classCF);
}

// The score is a random amount plus the league's B factor and the alliance's E factor: 30, 200 and
// 1200 give 1430. Without a running season or a league it is 0, and then the seed provider isn't
// touched and may be null.
std::int32_t AllianceRules::GetAWMatchmakingScore(Effects::ISeedProvider* seed) {
    const auto& season = S().allianceSeasonState;
    if (!season || !season->lastActiveSeason ||
        season->lastActiveSeason.Get() != GetCurrentSeason().Get() || !season->lastActiveLeague)
        return 0;
    const std::int32_t B = season->lastActiveLeague->B_factor;
    const std::int32_t E = season->E_factor;
    if (!seed)
        ferrox::Throw<System::NullReferenceException>("AllianceRules: no seed provider");
    ferrox::Ref<Plexa::Randomizer> random = Plexa::Randomizer::New(seed->NextSeed());
    // The random part is drawn anew on each call, so two calls for the same alliance can give
    // different scores.
    const std::int32_t Rv = random->GetInt(Cfg().aw_r_min, Cfg().aw_r_max);
    const std::int32_t score = Rv + B + E;
    if (_logger)
        _logger->Log("[AllianceRules] GetAWMatchmakingScore(): B:%d E:%d R:%d score:%d", B, E, Rv,
                     score);
    return score;
}

std::vector<ferrox::Ref<Model::Terms::MatchmakingTableScore>>
AllianceRules::PrepareScores(Effects::ISeedProvider* seed, W::TimeSlotState* currentTimeSlot) {
    using Model::Terms::MatchmakingTableScore;
    // Worked out once, before the loop, so the alliance waits in all its tables with the same
    // score. It also draws from the seed when the list turns out empty.
    const std::int32_t score = GetAWMatchmakingScore(seed);
    std::vector<ferrox::Ref<MatchmakingTableScore>> scores;
    // Without a configured grid the selected slots play no part: the one debug table is used, and
    // only when no time slot is running.
    if (S().timeGridMode != W::TimeGrid::Configured) {
        if (!currentTimeSlot)
            scores.push_back(MatchmakingTableScore::New(score, ferrox::NewString(TIMESLOT_DEBUG)));
        return scores;
    }
    for (const auto& id : *S().timeSlotIds) {
        // With no running slot, every selected id gets an entry. With a running slot of the
        // configured grid, that slot is left out: of a, b and c with b running, a and c remain. A
        // running slot of another grid leaves the list empty.
        if (currentTimeSlot) {
            if (currentTimeSlot->grid != W::TimeGrid::Configured)
                continue;
            const auto& slotId = currentTimeSlot->timeSlotRef ? currentTimeSlot->timeSlotRef->id
                                                              : ferrox::StringRef();
            if (id && slotId && id->Equals(slotId.Get()))
                continue;
        }
        scores.push_back(MatchmakingTableScore::New(score, id));
    }
    return scores;
}

#ifdef TARNWICK_CHEATS
namespace {
// The sum kept between 0 and the largest 32-bit value: a cheat's amount may be any number.
std::int32_t CheatSum(std::int32_t value, std::int32_t delta) {
    // The addition is done in 64 bits, so it can't overflow before it is clamped: the largest
    // value plus 10 stays at the largest value, and 50 minus 80 gives 0.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::int64_t(value) + delta, 0, std::numeric_limits<std::int32_t>::max()));
}
} // namespace

std::int32_t AllianceRules::CheatFunds(std::int32_t delta) {
    S().funds = CheatSum(S().funds, delta);
    return S().funds;
}

void AllianceRules::CheatZeroFunds() {
    S().funds = 0;
}

void AllianceRules::CheatZeroBattlePoints() {
    S().allianceSeasonState->battlePoints = 0;
}

// Only the points change here. The league follows when AllianceUpdateSeasonLeagueRewards next
// runs, which may also pay a league reward.
std::int32_t AllianceRules::CheatBattlePoints(std::int32_t delta) {
    auto& season = *S().allianceSeasonState;
    season.battlePoints = CheatSum(season.battlePoints, delta);
    return season.battlePoints;
}

std::int32_t AllianceRules::CheatELO(std::int32_t delta) {
    auto& season = *S().allianceSeasonState;
    season.E_factor = CheatSum(season.E_factor, delta);
    return season.E_factor;
}

// Only sets a flag, and only if there is a season to finish. The next SyncSeasons then pays that
// season's rewards without resetting it, and clears the flag.
void AllianceRules::CheatSeason() {
    if (GetLastActiveSeason())
        S().allianceSeasonState->cheatReward = true;
}
#endif

} // namespace Vorn::Tarnwick::Game::Model::Alliances::Rules
