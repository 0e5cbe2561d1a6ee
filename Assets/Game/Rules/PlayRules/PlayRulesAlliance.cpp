// The player's side of the alliance: the alliance limits and costs, the donation's payment, the
// members' season rewards (recorded per season, then claimed), the war values and the war reward,
// and the small social part of the state: blocked chat users, chat limits and the active
// leaderboard event.
#include "Game/Rules/PlayRules/PlayRules.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Foundation/Plexa/WrappingArithmetic.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Rules/PlayRules/RulesText.h"
#include "Game/Rules/State/StateDates.h"

#include <algorithm>

namespace Vorn::Tarnwick::Game::Model::Rules {

using Alliances::State::SeasonRewards;
using Alliances::State::SeasonSyncInfo;
using Plexa::Collections::Generic::LinqDictionary;
using Terms::ValidationResult;
namespace Dates = State::Dates;

namespace {
// The identity test comes first, so two null ids count as the same text. A null id against a real
// one fails both halves, and Equals is called only when both exist.
bool SameText(const ferrox::StringRef& a, const ferrox::StringRef& b) {
    return a.Get() == b.Get() || (a && b && a->Equals(b.Get()));
}
} // namespace

// ---- Alliance limits and costs ----

std::int32_t PlayRules::GetPlayerLevelRequirementToUseAlliance() {
    return Cfg().alliance_player_level_required;
}
ValidationResult PlayRules::IsPlayerEligibleToUseAlliance() {
    // The comparison is strict, so a player exactly at the required level passes: with a
    // requirement of 10, level 9 is refused and level 10 is accepted.
    return GetPlayerLevel() < GetPlayerLevelRequirementToUseAlliance()
               ? ValidationResult::PlayerLevelNotEnoughToUseAlliance
               : ValidationResult::Passed;
}
ValidationResult PlayRules::IsPlayerEligibleToAcceptInvite() {
    return IsPlayerEligibleToUseAlliance();
}
std::int32_t PlayRules::GetAllianceCreationCostHC() {
    return Cfg().alliance_creation_cost;
}
std::int32_t PlayRules::GetAllianceNameEditCostHC() {
    return Cfg().alliance_name_edit_cost;
}
std::int32_t PlayRules::GetAllianceRosterPageSize() {
    return Cfg().alliance_roster_page_size;
}
std::int32_t PlayRules::GetInviteMailExpirationTimeSec() {
    return Cfg().invite_mail_expiration_time_sec;
}
std::int32_t PlayRules::GetMinMemberCountToScheduleAllianceWar() {
    return Cfg().aw_min_member_count;
}
std::int32_t PlayRules::GetKeycardCap() {
    return Cfg().aw_keycard_cap;
}

// Records the donation before taking the money. The time stamp is replaced on every call, while
// the day's total is added to, so two donations of 100 leave 200 in donatedToday. Nothing here
// checks a daily limit or the balance, so a caller that needs such a check must make it first.
void PlayRules::SpendDonationSC(std::int32_t funds) {
    S().lastTimeDonated = DateTimeUtcNow();
    S().donatedToday = Plexa::WrapAdd(S().donatedToday, funds);
    // The provider captures nothing, so one static instance serves each call. It still builds a
    // new info object each time it is run.
    static const SinkFn sink = [] {
        ferrox::Ref<AnalyticSinkInfo> info = AnalyticSinkInfo::New();
        info->itemName = ferrox::NewString("DONATE");
        info->itemCategory = Text::Code(Enums::ItemCategory::DONATE);
        info->currencyName = ferrox::NewString("AF");
        return info;
    };
    ConsumeResource(Resource::Money, funds, sink);
}

// ---- Season rewards ----

ferrox::Ref<SeasonSyncInfo> PlayRules::GetSeasonSyncInfo() {
    // Created on first use and kept in the state, so callers can write through the returned
    // reference without a null check and the next caller sees those writes.
    if (!S().seasonSyncInfo)
        S().seasonSyncInfo = ferrox::New<SeasonSyncInfo>();
    return S().seasonSyncInfo;
}

// The map holds what the player has been given but may not have claimed yet. The sync fills it and
// ClaimSeasonsRewards empties its entries, and both rely on it being created here when absent.
State::PlayStateTypes::SeasonRewardsMap PlayRules::GetGrantedSeasonsRewards() {
    if (!S().seasonsRewards)
        S().seasonsRewards =
            LinqDictionary<ferrox::Ref<R::Alliances::SeasonRef>, ferrox::Ref<SeasonRewards>>::New();
    return S().seasonsRewards;
}

// The update goes through when the given alliance is the one assigned to these rules, and also
// when none is assigned (the alliance's own rules call it for the member while the member's
// rules may hold no alliance yet); it is refused only for another alliance than the assigned one.
namespace {
bool AllianceCheckPasses(AllianceRules* assigned, const ferrox::StringRef& allianceId) {
    if (!assigned)
        return true;
    // Assigned rules whose alliance id is null or empty are treated like no assignment at all, so
    // the update passes for them too.
    const ferrox::StringRef own = assigned->GetAllianceId();
    return !own || own->GetLength() == 0 || SameText(own, allianceId);
}
} // namespace

// Compares the alliance's rewards with the player's last sync. The first sync with a different
// alliance only sets a baseline (id, rank, time) and copies nothing, so what that alliance earned
// earlier is not handed to a newcomer. Later syncs copy the seasons that touch the time since the
// last one.
void PlayRules::PlayerUpdateSeasons(const ferrox::StringRef& allianceId, System::DateTime syncTime,
                                    const ferrox::Ref<R::Alliances::SeasonRef>& currentSeason,
                                    const State::PlayStateTypes::SeasonRewardsMap& rewards,
                                    bool cheatMode) {
    if (!currentSeason || !AllianceCheckPasses(alliance.Get(), allianceId))
        return;
    ferrox::Ref<SeasonSyncInfo> info = GetSeasonSyncInfo();
    // Read before the loop, because the loop sets the stored rank to 0 and the old value is needed
    // again for a season that continues.
    const std::int32_t recordedRank = info->lastSeasonMaxLeagueRank;
    // Highest league reached in the current season. It stays 0 when the rewards hold no entry for
    // that season.
    std::int32_t g = 0;
    ferrox::Ref<SeasonRewards> currentRewards;
    if (rewards && rewards->TryGetValue(currentSeason, &currentRewards))
        g = MaxLeagueRankAchieved(currentRewards.Get());
    if (!SameText(allianceId, info->lastSeasonAllianceId)) {
        info->lastSeasonAllianceId = allianceId;
    } else {
        // Without an earlier sync the window shrinks to the moment of syncTime, so only a season
        // running right then is picked up.
        const System::DateTime from =
            info->lastSeasonSyncHasValue ? info->lastSeasonSync : syncTime;
        bool any = false;
        const auto seasonList = rewards ? rewards->GetKeysList()
                                        : Plexa::Collections::Generic::LinqList<
                                              ferrox::Ref<R::Alliances::SeasonRef>>::New();
        for (const auto& season : *seasonList) {
            // Keeps the seasons that overlap the window. With a last sync on day 10 and this one
            // on day 20, a season of days 1 to 12 is taken, one that ended on day 9 is skipped,
            // and one that starts exactly on day 20 waits for a later sync.
            if (!(season->endDate >= from && season->startDate < syncTime))
                continue;
            // The call reads the stored rank as its floor, so the reset must come after it. The
            // first season handled is cut off at the recorded rank, and the ones after it in the
            // list start from 0.
            SyncAllianceSeasonRewards(season, rewards->get_Item(season), cheatMode);
            info->lastSeasonMaxLeagueRank = 0;
            any = true;
        }
        if (!any)
            g = 0;
        // A season already running at the last sync keeps the rank recorded then: the sync
        // lists only the leagues above it, and dropping it would list (and pay) the leagues
        // already claimed again at the next league sync.
        else if (currentSeason->startDate < from)
            g = std::max(g, recordedRank);
    }
    // Written last, since the syncs above still needed the old values. The rank becomes the floor
    // of the next sync and the time becomes the start of its window.
    info->lastSeasonMaxLeagueRank = g;
    info->lastSeasonSync = syncTime;
    info->lastSeasonSyncHasValue = true;
}

// The league-only counterpart of PlayerUpdateSeasons. It leaves lastSeasonSync alone, so the
// window of the next season sync still starts at the previous season sync. Here too a different
// alliance only sets the baseline.
void PlayRules::PlayerUpdateLeagues(const ferrox::StringRef& allianceId,
                                    const ferrox::Ref<R::Alliances::SeasonRef>& currentSeason,
                                    const ferrox::Ref<SeasonRewards>& seasonRewards,
                                    bool cheatMode) {
    if (!AllianceCheckPasses(alliance.Get(), allianceId))
        return;
    ferrox::Ref<SeasonSyncInfo> info = GetSeasonSyncInfo();
    std::int32_t maxRank = MaxLeagueRankAchieved(seasonRewards.Get());
    if (!SameText(allianceId, info->lastSeasonAllianceId)) {
        info->lastSeasonAllianceId = allianceId;
    } else {
        // Must run before the new rank is stored, because it uses the old one as its floor. With
        // rank 3 recorded and leagues 1 to 5 in the rewards, it adds 4 and 5 and the stored rank
        // becomes 5.
        SyncAllianceSeasonRewards(currentSeason, seasonRewards, cheatMode);
        // A sync that brings no higher league keeps the rank already recorded: dropping it would
        // list (and pay) the leagues already claimed again at the next sync.
        maxRank = std::max(maxRank, info->lastSeasonMaxLeagueRank);
    }
    info->lastSeasonMaxLeagueRank = maxRank;
}

// Copies rewards from the alliance's record into the player's own record of the season. Nothing is
// paid here; that happens in ClaimSeasonsRewards.
void PlayRules::SyncAllianceSeasonRewards(const ferrox::Ref<R::Alliances::SeasonRef>& season,
                                          const ferrox::Ref<SeasonRewards>& allianceSeasonRewards,
                                          bool cheatMode) {
    auto all = GetGrantedSeasonsRewards();
    ferrox::Ref<SeasonRewards> r;
    // A missing entry and a null one are handled alike: a new record is put into the map first and
    // then filled through the same reference.
    if (!all->TryGetValue(season, &r) || !r) {
        r = SeasonRewards::New();
        all->set_Item(season, r);
    }
    // The flag lets the season rewards in once. An empty list leaves it unset, so rewards that
    // appear later can still be added. In cheat mode the flag is not set here, so repeating the
    // sync can add the same list again.
    if (!r->seasonRewardGranted && allianceSeasonRewards->seasonRewards->Count() > 0) {
        if (!cheatMode)
            r->seasonRewardGranted = true;
        for (const auto& reward : *allianceSeasonRewards->seasonRewards)
            r->seasonRewards->Add(reward);
    }
    // Two guards keep a league from being listed twice. ContainsKey covers those still waiting to
    // be claimed. A claim empties the map, and from then on only the floor holds back the leagues
    // already paid.
    const std::int32_t floor = GetSeasonSyncInfo()->lastSeasonMaxLeagueRank;
    const auto leagueList = allianceSeasonRewards->leaguesRewards->GetKeysList();
    for (const auto& league : *leagueList)
        if (league->leagueIndex > floor && !r->leaguesRewards->ContainsKey(league))
            r->leaguesRewards->set_Item(league,
                                        allianceSeasonRewards->leaguesRewards->get_Item(league));
}

// Returns 0 for a null record, a missing map or an empty one, so 0 serves as "no league reached".
// As the floor is compared with a strict greater-than, a floor of 0 lets every league with an
// index of 1 or more through.
std::int32_t PlayRules::MaxLeagueRankAchieved(SeasonRewards* seasonRewards) {
    std::int32_t max = 0;
    if (!seasonRewards || !seasonRewards->leaguesRewards)
        return 0;
    const auto leagueList = seasonRewards->leaguesRewards->GetKeysList();
    for (const auto& league : *leagueList)
        if (league->leagueIndex > max)
            max = league->leagueIndex;
    return max;
}

// Pays out what the syncs have collected. The lists are emptied but the season entries stay in the
// map, because their seasonRewardGranted flag is what stops the next sync from adding the season
// rewards again.
void PlayRules::ClaimSeasonsRewards() {
    auto all = GetGrantedSeasonsRewards();
    const auto seasonList = all->GetKeysList();
    for (const auto& season : *seasonList) {
        ferrox::Ref<SeasonRewards> entry = all->get_Item(season);
        if (!entry)
            continue;
        if (entry->seasonRewardGranted) {
            for (const auto& reward : *entry->seasonRewards)
                GrantSeasonReward(reward.Get());
            entry->seasonRewards->Clear();
        }
        // League rewards do not depend on the flag: whatever the sync put into the map is paid.
        const auto rewardList = entry->leaguesRewards->GetValuesList();
        for (const auto& reward : *rewardList)
            GrantSeasonReward(reward.Get());
        // Emptied after paying, so a second claim without a sync in between finds nothing to
        // grant.
        entry->leaguesRewards->Clear();
    }
}

void PlayRules::GrantSeasonReward(R::Prizes::RewardRef* reward) {
    static const SourceFn source = [] {
        ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
        info->source = Text::Code(Enums::ItemSource::ALLIANCE);
        info->sourceType = Text::Code(Enums::ItemSourceType::REWARD);
        return info;
    };
    // The reward is first adjusted for the effects of the AW domain, and the adjusted version is
    // what gets granted.
    ferrox::Ref<R::Prizes::RewardInfo> effective =
        GetEffectiveReward(reward, Effects::EffectDomain::AW, nullptr, true);
    GrantReward(effective.Get(), nullptr, 1, true, source);
}

// ---- War values ----

ferrox::Ref<Warfare::TimeSlotState> PlayRules::GetLastParticipatedWar() {
    return S().lastParticipatedWar;
}
// Points and alert belong to one war, so storing a war starts both afresh. Points must therefore
// be added after this call, not before it. ResetWarValues does the same reset but keeps the stored
// war.
void PlayRules::SetLastParticipatedWar(ferrox::Ref<Warfare::TimeSlotState> war) {
    S().lastParticipatedWar = std::move(war);
    S().warPoints = 0;
    S().alerted = false;
}
void PlayRules::ResetWarValues() {
    S().warPoints = 0;
    S().alerted = false;
}
ferrox::Ref<Warfare::TimeSlotState> PlayRules::GetLastRewardedWar() {
    return S().lastRewardedWar;
}
void PlayRules::SetLastRewardedWar(ferrox::Ref<Warfare::TimeSlotState> war) {
    S().lastRewardedWar = std::move(war);
}
void PlayRules::AddWarPoints(std::int32_t amount) {
    // 32-bit wrap-around, as every peer that replays the state counts.
    S().warPoints = Plexa::WrapAdd(S().warPoints, amount);
}
bool PlayRules::GetAlerted() {
    return S().alerted;
}
void PlayRules::SetAlerted(bool alertedStatus) {
    S().alerted = alertedStatus;
}
void PlayRules::SetThirdEnergy(std::int32_t energy) {
    // Replaces the current EAW value rather than adding to it, and raises the event once the new
    // value is in place.
    S().curStats->set_Item(CoreStat::EAW, energy);
    ThrowEvent();
}

// Pays the parts of the war reward in turn and then informs the objectives. A null reward does
// nothing, so the objectives are not told of the war either.
void PlayRules::GrantAWReward(const ferrox::Ref<Warfare::AllianceWarReward>& reward) {
    if (!reward)
        return;
    // The flag is copied into the lambda, so the provider does not need this object. As the copy
    // can differ from call to call, this provider cannot be static like the one for XP.
    const bool analytics = analyticsIsOn;
    const SourceFn source = [analytics]() -> ferrox::Ref<AnalyticSourceInfo> {
        if (!analytics)
            return nullptr;
        ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
        info->source = Text::Code(Enums::ItemSource::AW);
        info->sourceType = Text::Code(Enums::ItemSourceType::GAME);
        return info;
    };
    // Only the money goes through the income effects here; CF, XP and class XP are passed on as
    // the reward states them.
    GainResource(Resource::Money,
                 GetEffectiveIncome(reward->sc, Effects::EffectDomain::None, nullptr, true),
                 source);
    GainResource(Resource::CF, reward->cf, source);
    static const SourceFn xpSource = [] {
        ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
        info->source = Text::Code(Enums::ItemSource::AW);
        info->sourceType = Text::Code(Enums::ItemSourceType::GAME);
        return info;
    };
    GrantPlayerXP(reward->xp, false, xpSource);
    GrantXPToActivePlayerClass(reward->classXP);
    for (auto& entry :
         GetCurrentObjectives<State::Objectives::IAliianceObjective>(S().currentObjectives)) {
        // The view offers the war callback, while the completion check takes an IObjective, hence
        // the cast from the object in the same entry. The callback runs first so that the check
        // sees the updated progress.
        entry.view->OnWarFinished(reward);
        CheckObjectiveCompletion(dynamic_cast<State::Objectives::IObjective*>(entry.object.Get()));
    }
}

// ---- Chat and leaderboards ----

void PlayRules::BlockUser(const ferrox::Ref<Chat::PlayerShortcut>& playerShortcut) {
    // Appends without looking for an existing entry. A user blocked twice is still freed by one
    // UnblockUser, which removes every entry with that id.
    S().blockedUsers->Add(playerShortcut);
    Raise(m_OnBlockedUsersListChanged);
}

void PlayRules::UnblockUser(const ferrox::StringRef& playerId) {
    S().blockedUsers->RemoveAll([&playerId](const ferrox::Ref<Chat::PlayerShortcut>& entry) {
        return entry && SameText(entry->playerId, playerId);
    });
    // Raised even when no entry matched, so listeners cannot take it as proof that the list
    // changed.
    Raise(m_OnBlockedUsersListChanged);
}

bool PlayRules::IsUserInBlockedList(const ferrox::StringRef& playerId) {
    for (const auto& entry : *S().blockedUsers)
        if (entry && SameText(entry->playerId, playerId))
            return true;
    return false;
}

std::int32_t PlayRules::GetMaxMessageLength() {
    return Cfg().maxMessageLength;
}
std::int32_t PlayRules::GetMaxMiniChatMessagesCount() {
    return Cfg().maxMiniChatMessagesCount;
}
std::int32_t PlayRules::GetMaxActiveRooms() {
    return Cfg().maxActiveRooms;
}
std::int32_t PlayRules::GetMaxChatHistoryEntries(Chat::RoomType roomType) {
    switch (roomType) {
    case Chat::RoomType::General:
        return Cfg().maxChatHistoryEntries;
    case Chat::RoomType::Alliance:
        return Cfg().maxChatHistoryEntriesAlliance;
    case Chat::RoomType::AllianceNotifications:
        // The notification room has a fixed cap, unlike the other rooms, whose caps come from the
        // configuration.
        return 20;
    case Chat::RoomType::Private:
        return Cfg().maxChatHistoryEntriesPrivate;
    }
    Plexa::Exceptions::ThrowRuntime("Undefined room type!");
}
float PlayRules::GetChatHistorySaveInterval() {
    return Cfg().chatHistorySaveInterval;
}

void PlayRules::OnChatMessageSent(const ferrox::StringRef& message) {
    for (auto& entry :
         GetCurrentObjectives<State::Objectives::ChatObjectiveState>(S().currentObjectives)) {
        // The message is counted first and completion is checked after it, so the message that
        // fulfils an objective also completes it.
        entry.view->OnChatMessageSent(ferrox::ObjectRef(message.Get()));
        CheckObjectiveCompletion(entry.view);
    }
}

void PlayRules::SetActiveLeaderboard(
    ferrox::Ref<State::Durables::Abstracts::LeaderboardEvent> evt) {
    // A null event clears the slot; GetActiveLeaderboards then returns an empty list and the
    // remaining time is 0.
    S().leaderboardEvent = std::move(evt);
}
ferrox::Ref<State::Durables::Abstracts::LeaderboardEvent> PlayRules::GetActiveLeaderboardEvent() {
    return S().leaderboardEvent;
}
std::vector<ferrox::Ref<R::Leaderboards::LeaderboardRef>> PlayRules::GetActiveLeaderboards() {
    std::vector<ferrox::Ref<R::Leaderboards::LeaderboardRef>> boards;
    if (S().leaderboardEvent)
        boards.push_back(S().leaderboardEvent->leaderboard);
    return boards;
}
// The board passed in is ignored: the state holds a single event, and its end time answers for any
// board.
std::int32_t PlayRules::GetLeaderboardRemainingTimeSec(R::Leaderboards::LeaderboardRef*) {
    if (!S().leaderboardEvent)
        return 0;
    return Dates::SecondsBetween(DateTimeUtcNow(), S().leaderboardEvent->durableToBeFinished);
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
