// The season family: the current season and league, battle points and the E factor, finishing a
// season with its final rewards, league rewards during a season, and the members' share recorded
// in each member's play state.
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceRulesHelpers.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Math.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/State/Seasons/SeasonRewards.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Game/Rules/State/StateDates.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Alliances::Rules {

using namespace Helpers;

using Plexa::Math;
using Plexa::Collections::Generic::LinqDictionary;
using RA::AWLeagueRef;
using RA::SeasonRef;
namespace Dates = Model::State::Dates;

// A season runs from its startDate inclusive to its endDate exclusive, so when one season ends at
// the moment the next starts, only the later one matches. If two seasons overlap, the first in the
// list wins. The result is null between seasons, which is why callers compare it with the last
// active season instead of using it directly.
ferrox::Ref<SeasonRef> AllianceRules::GetCurrentSeason() {
    const System::DateTime now = DateTimeUtcNow();
    for (const auto& season : AllOf<SeasonRef>())
        if (season->startDate <= now && now < season->endDate)
            return season;
    return nullptr;
}

ferrox::Ref<SeasonRef> AllianceRules::GetLastActiveSeason() {
    return S().allianceSeasonState->lastActiveSeason;
}

ferrox::Ref<AWLeagueRef> AllianceRules::GetLastActiveLeague() {
    return S().allianceSeasonState->lastActiveLeague;
}

std::int32_t AllianceRules::GetSeasonRemainingTimeSec(SeasonRef* season) {
    return Dates::SecondsBetween(DateTimeUtcNow(), season->endDate);
}

// The stored league counts only while its season is still the current one. Otherwise the answer is
// the league for 0 points, the same one ResetAllianceSeasonState would store.
ferrox::Ref<AWLeagueRef> AllianceRules::GetCurrentLeague() {
    const auto& season = S().allianceSeasonState;
    if (season->lastActiveSeason && season->lastActiveSeason.Get() == GetCurrentSeason().Get())
        return season->lastActiveLeague;
    return GetAllianceLeagueByPoints(0);
}

// Picks the highest leagueIndex among the leagues whose BP_required is met, so the order of the
// list doesn't matter. With leagues 1, 2 and 3 requiring 0, 500 and 1200 points, 800 points give
// league 2. The result is null when even the lowest requirement is above battlePoints.
ferrox::Ref<AWLeagueRef> AllianceRules::GetAllianceLeagueByPoints(std::int32_t battlePoints) {
    ferrox::Ref<AWLeagueRef> best;
    for (const auto& league : AllOf<AWLeagueRef>())
        if (league->BP_required <= battlePoints &&
            (!best || league->leagueIndex > best->leagueIndex))
            best = league;
    return best;
}

ferrox::Ref<AWLeagueRef> AllianceRules::GetLeagueByRank(std::int32_t rank) {
    for (const auto& league : AllOf<AWLeagueRef>())
        if (league->leagueIndex == rank)
            return league;
    return nullptr;
}

std::int32_t AllianceRules::GetMaxLeagueRank() {
    std::int32_t max = 0;
    bool any = false;
    for (const auto& league : AllOf<AWLeagueRef>()) {
        // The first league sets the maximum outright instead of being compared with the initial 0,
        // so the result is a real leagueIndex even if they are all negative. Only an empty list
        // gives 0.
        max = any ? Math::Max(max, league->leagueIndex) : league->leagueIndex;
        any = true;
    }
    return max;
}

std::vector<ferrox::Ref<AWLeagueRef>> AllianceRules::GetAllLeagues() {
    return AllOf<AWLeagueRef>();
}

// Both ends are inclusive, and a minRank above maxRank gives an empty list.
// CurrentRewardsForSeason relies on this: when fromRank is already past the highest league
// reached, there is nothing to hand out.
std::vector<ferrox::Ref<AWLeagueRef>>
AllianceRules::GetAllianceLeaguesByRanks(std::int32_t minRank, std::int32_t maxRank) {
    std::vector<ferrox::Ref<AWLeagueRef>> leagues;
    for (const auto& league : AllOf<AWLeagueRef>())
        if (league->leagueIndex >= minRank && league->leagueIndex <= maxRank)
            leagues.push_back(league);
    return leagues;
}

// The name is the leaderboard's key, built from the ids: season S5 and league L2 give S5_L2_AW_V3.
// Changing an id or the suffix therefore points at a different leaderboard.
ferrox::StringRef AllianceRules::GetSeasonLeaderboardNameAW(SeasonRef* season,
                                                            AWLeagueRef* league) {
    if (!season || !league)
        return nullptr;
    return ferrox::NewString(U(season->id) + "_" + U(league->id) + "_AW_V3");
}

ferrox::StringRef AllianceRules::GetSeasonLeaderboardNameVillains(SeasonRef* season) {
    if (!season)
        return nullptr;
    return ferrox::NewString(U(season->id) + "_VILL_V3");
}

// Uses the stored season and league, not the current ones, so it goes on naming the board of an
// ended season until ResetAllianceSeasonState replaces them.
ferrox::StringRef AllianceRules::GetLastActiveSeasonLeaderboardNameAW() {
    return GetSeasonLeaderboardNameAW(GetLastActiveSeason().Get(), GetLastActiveLeague().Get());
}

ferrox::StringRef AllianceRules::GetLastActiveSeasonLeaderboardNameVillains() {
    return GetSeasonLeaderboardNameVillains(GetLastActiveSeason().Get());
}

// Points of a season that is over read as 0 here even though the stored value stays in place until
// SyncSeasons resets it.
std::int32_t AllianceRules::GetBattlePoints() {
    const auto& season = S().allianceSeasonState;
    if (season && season->lastActiveSeason &&
        season->lastActiveSeason.Get() == GetCurrentSeason().Get())
        return season->battlePoints;
    return 0;
}

std::int32_t AllianceRules::GetBattleRank() {
    const auto& season = S().allianceSeasonState;
    if (season && season->lastActiveSeason && season->lastActiveLeague &&
        season->lastActiveSeason.Get() == GetCurrentSeason().Get())
        return season->lastActiveLeague->leagueIndex;
    return 1;
}

// There is no separate null test on lastActiveSeason: with no last active and no current season
// the two nulls compare equal and the stored factor is returned, which ResetAllianceSeasonState
// has set to the same base.
std::int32_t AllianceRules::GetEFactor() {
    const auto& season = S().allianceSeasonState;
    if (season && season->lastActiveSeason.Get() == GetCurrentSeason().Get())
        return season->E_factor;
    return Cfg().aw_elo_base;
}

// The season may be null, when SyncSeasons runs between two seasons. The rewardsStates are left
// alone on purpose: they hold the results of finished seasons, from which members still receive
// their share.
void AllianceRules::ResetAllianceSeasonState(const ferrox::Ref<SeasonRef>& season) {
    auto& s = *S().allianceSeasonState;
    s.lastActiveSeason = season;
    s.lastActiveLeague = GetAllianceLeagueByPoints(0);
    s.battlePoints = 0;
    s.E_factor = Cfg().aw_elo_base;
    s.cheatReward = false;
}

// Closes the stored season when the calendar has moved on, opens the current one, then brings the
// player up to date. Returns whether a cheat had asked for the rewards.
bool AllianceRules::SyncSeasons(PlayRules* playRules,
                                ClientKit::Leaderboards::GroupLeaderboardEntry* awEntry,
                                ClientKit::Leaderboards::GroupLeaderboardEntry* villainsEntry) {
    auto& s = *S().allianceSeasonState;
    ferrox::Ref<SeasonRef> current = GetCurrentSeason();
    ferrox::Ref<SeasonRef> last = GetLastActiveSeason();
    // There is work to do when the season has changed or when the cheat flag is set. In the
    // ordinary case, same season and no cheat, only the player's part below runs.
    if (!(current.Get() == last.Get() && !s.cheatReward)) {
        // Finishing must come before the reset, because it reads the last active season, its
        // league and its battle points, and the reset overwrites them all.
        if (last)
            AllianceFinishSeason(awEntry, villainsEntry);
        // A cheat pays out the rewards but keeps the season going, with its points and factor
        // intact.
        if (!s.cheatReward)
            ResetAllianceSeasonState(current);
    }
    PlayerUpdateSeasons(playRules);
    // The flag is cleared only after PlayerUpdateSeasons, which passes it on to the player's
    // rules, and it is copied first so the caller still learns of it.
    const bool cheat = s.cheatReward;
    s.cheatReward = false;
    return cheat;
}

void AllianceRules::AllianceFinishSeason(
    ClientKit::Leaderboards::GroupLeaderboardEntry* awEntry,
    ClientKit::Leaderboards::GroupLeaderboardEntry* villainsEntry) {
    ferrox::Ref<SeasonRef> season = GetLastActiveSeason();
    if (!season || !awEntry || !villainsEntry)
        return;
    ferrox::Ref<State::AllianceSeasonRewardsState> rs = GetAllianceSeasonRewardsState(season);
    // Brings lastActiveLeague in line with the battle points before it is read below, and pays a
    // league reward that is still due.
    AllianceUpdateSeasonLeagueRewards(season);
    ferrox::Ref<AWLeagueRef> league = GetLastActiveLeague();
    if (!league)
        return;
    // A non-null finalLeague is what marks the season as finished: CurrentRewardsForSeason gives
    // out the season rewards only when it is set. The final score and both positions come from the
    // leaderboard entries, not from the alliance's own counters.
    rs->finalLeague = league;
    rs->finalBattlePoints = awEntry->score;
    rs->finalAWLeaderboardPosition = awEntry->rank;
    rs->finalVillainLeaderboardPosition = villainsEntry->rank;
    GrantSeasonReward(season.Get(), league.Get(), rs->finalAWLeaderboardPosition,
                      rs->finalVillainLeaderboardPosition);
}

// False means only that the season is null or not the last active one. True says the league was
// recomputed, even if no league fits the points or no reward was due.
bool AllianceRules::AllianceUpdateSeasonLeagueRewards(const ferrox::Ref<SeasonRef>& season) {
    auto& s = *S().allianceSeasonState;
    if (!season || season.Get() != s.lastActiveSeason.Get())
        return false;
    s.lastActiveLeague = GetAllianceLeagueByPoints(s.battlePoints);
    if (!s.lastActiveLeague)
        return true;
    ferrox::Ref<State::AllianceSeasonRewardsState> rs = GetAllianceSeasonRewardsState(season);
    // Compares with the highest league reached so far, not with the previous one. An alliance that
    // climbs to league 3, drops to 2 and returns to 3 is paid for league 3 once.
    if (s.lastActiveLeague->leagueIndex > rs->maxLeagueRankAchieved) {
        rs->maxLeagueRankAchieved = s.lastActiveLeague->leagueIndex;
        GrantSeasonLeagueReward(season.Get(), s.lastActiveLeague);
    }
    return true;
}

// Pays the alliance's own share, XP and funds. The members' share of the same reward travels
// separately, through CurrentRewardsForSeason.
void AllianceRules::GrantSeasonLeagueReward(SeasonRef* season,
                                            const ferrox::Ref<AWLeagueRef>& league) {
    if (!season->leagueAllianceRewards)
        return;
    ferrox::Ref<RA::AllianceRewardRef> reward;
    if (season->leagueAllianceRewards->TryGetValue(league, &reward) && reward)
        Donate(reward->allianceXP, reward->allianceFunds);
}

void AllianceRules::SyncSeasonLeagues(PlayRules* playRules) {
    ferrox::Ref<SeasonRef> season = GetLastActiveSeason();
    if (!season)
        return;
    // The league is updated first so that the rewards collected next already include a league
    // reached just now.
    AllianceUpdateSeasonLeagueRewards(season);
    playRules->PlayerUpdateLeagues(
        S().name, season,
        CurrentRewardsForSeason(season,
                                playRules->GetSeasonSyncInfo()->lastSeasonMaxLeagueRank + 1),
        S().allianceSeasonState->cheatReward);
}

// Creates and stores the record when the season has none, so even a caller that only wants to read
// adds an entry to rewardsStates. The result is never null.
ferrox::Ref<State::AllianceSeasonRewardsState>
AllianceRules::GetAllianceSeasonRewardsState(const ferrox::Ref<SeasonRef>& season) {
    auto& states = S().allianceSeasonState->rewardsStates;
    ferrox::Ref<State::AllianceSeasonRewardsState> rs;
    if (!states->TryGetValue(season, &rs) || !rs) {
        rs = ferrox::New<State::AllianceSeasonRewardsState>();
        states->set_Item(season, rs);
    }
    return rs;
}

// AW rewards belong to one league, so the league must match as well as the position. Villain
// rewards ignore the league, and other competition types never match.
bool AllianceRules::CheckSeasonReward(RA::SeasonRewardRef* seasonReward, AWLeagueRef* league,
                                      std::int32_t awPosition, std::int32_t villainPosition) {
    std::int32_t position = 0;
    switch (seasonReward->competitionType) {
    case Enums::CompetitionType::AW:
        if (seasonReward->league.Get() != league)
            return false;
        position = awPosition;
        break;
    case Enums::CompetitionType::Villain:
        position = villainPosition;
        break;
    default:
        return false;
    }
    const std::int32_t highest = seasonReward->leaderboardPositionHighest;
    const std::int32_t lowest = seasonReward->leaderboardPositionLowest;
    // Both bounds are inclusive, and a bound of 0 or less is no bound. With 1 and 10, position 10
    // passes and 11 fails; with 0 and 100, anything up to 100 passes.
    return (highest <= 0 || position >= highest) && (lowest <= 0 || position <= lowest);
}

void AllianceRules::GrantSeasonReward(SeasonRef* season, AWLeagueRef* league,
                                      std::int32_t awPosition, std::int32_t villainPosition) {
    if (!season->seasonRewards)
        return;
    // The loop doesn't stop at the first match: an AW and a Villain reward can both apply, and so
    // can overlapping position ranges, and each is donated.
    for (const auto& reward : *season->seasonRewards)
        if (CheckSeasonReward(reward.Get(), league, awPosition, villainPosition) &&
            reward->allianceReward)
            Donate(reward->allianceReward->allianceXP, reward->allianceReward->allianceFunds);
}

// Collects the members' rewards without granting anything: one per league from fromRank up to the
// highest reached, plus the season rewards once the season is finished. A null season gives an
// empty set.
ferrox::Ref<State::SeasonRewards>
AllianceRules::CurrentRewardsForSeason(const ferrox::Ref<SeasonRef>& season,
                                       std::int32_t fromRank) {
    ferrox::Ref<State::SeasonRewards> rewards = State::SeasonRewards::New();
    if (!season)
        return rewards;
    ferrox::Ref<State::AllianceSeasonRewardsState> rs = GetAllianceSeasonRewardsState(season);
    if (season->leagueAllianceRewards)
        for (const auto& league : GetAllianceLeaguesByRanks(fromRank, rs->maxLeagueRankAchieved)) {
            ferrox::Ref<RA::AllianceRewardRef> reward;
            if (season->leagueAllianceRewards->TryGetValue(league, &reward) && reward &&
                reward->membersReward)
                rewards->leaguesRewards->set_Item(league, reward->membersReward);
        }
    if (rs->finalLeague && season->seasonRewards)
        for (const auto& reward : *season->seasonRewards)
            if (CheckSeasonReward(reward.Get(), rs->finalLeague.Get(),
                                  rs->finalAWLeaderboardPosition,
                                  rs->finalVillainLeaderboardPosition) &&
                reward->allianceReward && reward->allianceReward->membersReward)
                rewards->seasonRewards->Add(reward->allianceReward->membersReward);
    return rewards;
}

void AllianceRules::PlayerUpdateSeasons(PlayRules* playRules) {
    ferrox::Ref<Model::Alliances::State::SeasonSyncInfo> info = playRules->GetSeasonSyncInfo();
    const System::DateTime now = DateTimeUtcNow();
    // A player with no earlier sync starts from now, so seasons that ended before this moment give
    // them nothing.
    const System::DateTime from = info->lastSeasonSyncHasValue ? info->lastSeasonSync : now;
    auto rewards = LinqDictionary<ferrox::Ref<SeasonRef>, ferrox::Ref<State::SeasonRewards>>::New();
    bool first = true;
    const auto seasonList = S().allianceSeasonState->rewardsStates->GetKeysList();
    for (const auto& season : *seasonList) {
        // Keeps the seasons that overlap the time since the last sync: already started, and not
        // ended before it.
        if (!(season->endDate >= from && season->startDate < now))
            continue;
        rewards->set_Item(
            season, CurrentRewardsForSeason(season, first ? info->lastSeasonMaxLeagueRank + 1 : 0));
        first = false;
    }
    playRules->PlayerUpdateSeasons(S().name, now, GetLastActiveSeason(), rewards,
                                   S().allianceSeasonState->cheatReward);
}

// Updates the E factor and the battle points for one war and returns the change in points. Outside
// the stored season, or without a league, it changes nothing and returns 0. The league is not
// recomputed here; AllianceUpdateSeasonLeagueRewards does that.
std::int32_t AllianceRules::RewardLeagueBattlePoints(bool win, std::int32_t opponentBattleRank,
                                                     std::int32_t E_opponent) {
    auto& s = *S().allianceSeasonState;
    if (!s.lastActiveSeason || s.lastActiveSeason.Get() != GetCurrentSeason().Get() ||
        !s.lastActiveLeague)
        return 0;
    AWLeagueRef& league = *s.lastActiveLeague;
    s.E_factor = CalculateEFactor(s.E_factor, league.K_factor, E_opponent, win);
    std::int32_t bp = win ? league.BP_win : league.BP_loss;
    // The opponent's rank adds a second amount: with 20 for a win and 5 for beating a higher
    // league, the change is 25. Equal ranks add nothing.
    if (league.leagueIndex < opponentBattleRank)
        bp += win ? Cfg().aw_alliance_BP_win_higher : Cfg().aw_alliance_BP_loss_higher;
    else if (league.leagueIndex > opponentBattleRank)
        bp += win ? Cfg().aw_alliance_BP_win_lower : Cfg().aw_alliance_BP_loss_lower;
    // The stored total stops at 0, but the return value is the full change: 10 points and a change
    // of -25 store 0 and return -25.
    s.battlePoints = Math::Max(s.battlePoints + bp, 0);
    return bp;
}

// An Elo-style update: K scales the gap between the actual result, 1 or 0, and the expected share.
// With both factors at 1200 and K 32 the expected share is 0.5, so a win gives 1216 and a loss
// 1184.
std::int32_t AllianceRules::CalculateEFactor(std::int32_t E, std::int32_t K,
                                             std::int32_t E_opponent, bool victory) {
    const float a = Math::Pow(10.0f, static_cast<float>(E / 400));
    const float b = Math::Pow(10.0f, static_cast<float>(E_opponent / 400));
    const float expected = a / (a + b);
    const std::int32_t actual = victory ? 1 : 0;
    // The factor moves with the result (actual minus expected): moved against it, every win
    // would lower the alliance's matchmaking score and pair it with ever weaker opponents.
    const std::int32_t result =
        E + Math::FloorToInt(static_cast<float>(K) * (static_cast<float>(actual) - expected));
    if (_logger)
        _logger->Log("[AllianceRules] CalculateEFactor(): E:%d E_opp:%d K:%d N_act:%d finalE:%d", E,
                     E_opponent, K, actual, result);
    return result;
}

} // namespace Vorn::Tarnwick::Game::Model::Alliances::Rules
