// Seasons, leagues and the war's books: league by points, the E factor, battle points, rewards
// recorded per member and claimed once, matchmaking scores and the previous war's result.
#include "AllianceTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Rules/State/PlayerRecords.h"

#include <limits>

namespace Vorn::Tarnwick::Game::Model::Alliances::Tests {
namespace {

using RA = Reference::Alliances::AWLeagueRef;
using V = ValidationResult;
using Model::Enums::Resource;
// Drives the alliance rules and the player rules through a season and checks the numbers they
// leave behind. Each test builds its own AllianceWorld, whose alliance starts in bronze with 100
// funds, an E factor of 1200 and season s1 running, so no state passes between tests. Tests set
// battle points directly, call a sync and then read two sides: the alliance's funds, paid by the
// sync itself, and the member's records, which turn into resources when ClaimSeasonsRewards runs.
// Moving the world's clock is what ends a season.
class SeasonWarTest : public Model::Rules::Tests::RulesTest {};

// Builds a leaderboard entry with just score and rank filled in. SyncSeasons takes two of these:
// the rank of the first ends up as the final AW position, the second is for the villains board.
ferrox::Ref<ClientKit::Leaderboards::GroupLeaderboardEntry> Entry(std::int64_t score,
                                                                  std::int32_t rank) {
    auto entry = ferrox::New<ClientKit::Leaderboards::GroupLeaderboardEntry>();
    entry->score = score;
    entry->rank = rank;
    return entry;
}

TEST_F(SeasonWarTest, LeaguesAndTheEFactor) {
    AllianceWorld w;
    EXPECT_EQ(U(w.alliance->GetLastActiveSeason()->id), "s1");
    // A league's lower bound is inclusive: 99 points are still bronze and 100 are silver. The top
    // league has no upper limit, so 5000 stays gold, while a negative score belongs to no league
    // and gives null.
    const std::pair<std::int32_t, const char*> leagues[] = {
        {0, "bronze"}, {99, "bronze"}, {100, "silver"}, {299, "silver"}, {5000, "gold"}};
    for (const auto& [points, id] : leagues)
        EXPECT_EQ(U(w.alliance->GetAllianceLeagueByPoints(points)->id), id) << points;
    EXPECT_FALSE(w.alliance->GetAllianceLeagueByPoints(-1));
    EXPECT_EQ(w.alliance->GetMaxLeagueRank(), 3);
    // Both rank bounds are inclusive, so 2 to 3 gives silver and gold. A range whose start lies
    // above its end gives an empty list, not an error.
    EXPECT_EQ(w.alliance->GetAllianceLeaguesByRanks(2, 3).size(), 2u);
    EXPECT_TRUE(w.alliance->GetAllianceLeaguesByRanks(3, 2).empty());
    // The factor moves with the result: a win raises it, a loss lowers it.
    const struct {
        std::int32_t e, k, opponent;
        bool victory;
        std::int32_t expected;
    } factors[] = {
        {1000, 32, 1000, true, 1016},
        {1000, 32, 1000, false, 984},
        // 399 / 400 and 0 / 400 are both 0: a = b = 1, expected 0.5.
        {399, 32, 0, true, 399 + 16},
        // 1200 / 400 = 3 against 800 / 400 = 2: expected 10/11; a win gains little, a loss
        // costs much (FloorToInt of 32 * (1 - 0.909) = 2, of 32 * -0.909 = -30).
        {1200, 32, 800, true, 1202},
        {1200, 32, 800, false, 1170},
        // The weaker side wins much and loses little.
        {800, 32, 1200, true, 829},
        {800, 32, 1200, false, 797},
    };
    for (const auto& f : factors)
        EXPECT_EQ(w.alliance->CalculateEFactor(f.e, f.k, f.opponent, f.victory), f.expected)
            << f.e << " vs " << f.opponent << (f.victory ? " won" : " lost");
    EXPECT_EQ(w.alliance->GetBattleRank(), 1);
    EXPECT_EQ(w.alliance->GetEFactor(), 1200);
    // The AW board name carries the league as well as the season, so an alliance that changes
    // league is ranked on another board. The villains name depends on the season without the
    // league.
    EXPECT_EQ(U(w.alliance->GetLastActiveSeasonLeaderboardNameAW()), "s1_bronze_AW_V3");
    EXPECT_EQ(U(w.alliance->GetLastActiveSeasonLeaderboardNameVillains()), "s1_VILL_V3");
    EXPECT_EQ(w.alliance->GetSeasonRemainingTimeSec(w.alliance->GetLastActiveSeason().Get()),
              8 * 86400 + 12 * 3600);
}

TEST_F(SeasonWarTest, BattlePointsNeverFallBelowZero) {
    AllianceWorld w;
    // Bronze (index 1) loses to a lower league (0): -3 - 10, floored at 0.
    EXPECT_EQ(w.alliance->RewardLeagueBattlePoints(false, 0, 1200), -13);
    // The return value is the raw change of -13, while the stored balance is clamped. The wins
    // below therefore count up from 0 and reach 30; an unclamped balance would end at 17.
    EXPECT_EQ(w.alliance->GetBattlePoints(), 0);
    // Wins against a higher league: 10 + 10.
    EXPECT_EQ(w.alliance->RewardLeagueBattlePoints(true, 2, 1200), 20);
    // The opponent is in the alliance's own league here, so the win is worth the plain 10 without
    // the extra 10 for a higher one.
    EXPECT_EQ(w.alliance->RewardLeagueBattlePoints(true, 1, 1200), 10);
    EXPECT_EQ(w.alliance->GetBattlePoints(), 30);
    // A loss at 1200 against 1200 (-16); a win at 1184 (a step below the opponent: +29); a win at
    // 1213 against 1200 (+16).
    EXPECT_EQ(w.A().allianceSeasonState->E_factor, 1200 - 16 + 29 + 16);
    // Outside any season nothing is earned.
    w.player.clock->now = At(2027, 1, 1, 0, 0, 0);
    // A win that paid 20 above pays 0 here. The getters depend on the season too: battle points
    // read 0 although 30 were earned, and the rank falls back to 1.
    EXPECT_EQ(w.alliance->RewardLeagueBattlePoints(true, 2, 1200), 0);
    EXPECT_EQ(w.alliance->GetBattlePoints(), 0);
    EXPECT_EQ(w.alliance->GetBattleRank(), 1);
}

TEST_F(SeasonWarTest, SeasonRewardRanges) {
    AllianceWorld w;
    auto top10 = w.Get<Reference::Alliances::SeasonRewardRef>("top10");
    auto villains = w.Get<Reference::Alliances::SeasonRewardRef>("villainsAll");
    auto silver = w.Get<RA>("silver");
    auto gold = w.Get<RA>("gold");
    // The arguments after the league are the AW position and the villains position. The AW range
    // includes both ends, 1 and 10, and position 11 is out.
    EXPECT_TRUE(AllianceRules::CheckSeasonReward(top10.Get(), silver.Get(), 1, 0));
    EXPECT_TRUE(AllianceRules::CheckSeasonReward(top10.Get(), silver.Get(), 10, 0));
    EXPECT_FALSE(AllianceRules::CheckSeasonReward(top10.Get(), silver.Get(), 11, 0));
    // Position 5 is inside the range, so it is the league that rules this out: top10 is not given
    // to gold.
    EXPECT_FALSE(AllianceRules::CheckSeasonReward(top10.Get(), gold.Get(), 5, 0));
    // This reward accepts a very low villains position, and an AW position of 0 does not stand in
    // its way.
    EXPECT_TRUE(AllianceRules::CheckSeasonReward(villains.Get(), gold.Get(), 0, 9999));
}

TEST_F(SeasonWarTest, LeagueRewardsPaidOnceRecordedForMembersAndClaimedOnce) {
    AllianceWorld w;
    auto& rules = *w.player.rules;
    EXPECT_EQ(U(rules.GetSeasonSyncInfo()->lastSeasonAllianceId), "abc");
    // 150 points lie in silver, one league above the starting bronze, so the next sync has one new
    // league to pay for.
    w.A().allianceSeasonState->battlePoints = 150;
    // MessageOf gives the text of a raised error, so an empty string means the sync went through.
    // ASSERT stops the test here, because the checks below depend on that sync.
    ASSERT_EQ(MessageOf([&] { w.alliance->SyncSeasonLeagues(&rules); }), "");
    EXPECT_EQ(U(w.alliance->GetLastActiveLeague()->id), "silver");
    EXPECT_EQ(w.A().funds, 140); // the silver league's alliance part
    // Repeating the sync with unchanged points must not pay the alliance again: funds stay at 100
    // + 40.
    w.alliance->SyncSeasonLeagues(&rules);
    EXPECT_EQ(w.A().funds, 140);
    // The player's side keeps the highest league rank already listed. It is the mark that stops
    // later syncs from listing silver a second time.
    EXPECT_EQ(rules.GetSeasonSyncInfo()->lastSeasonMaxLeagueRank, 2);
    auto s1 = w.Get<Reference::Alliances::SeasonRef>("s1");
    // Records are keyed by season. The sync has added silver's member part here, but the player's
    // money does not move until the claim.
    auto recorded = rules.GetGrantedSeasonsRewards()->get_Item(s1);
    ASSERT_EQ(recorded->leaguesRewards->Count(), 1);
    const std::int32_t money = w.player.Res(Resource::Money);
    rules.ClaimSeasonsRewards();
    // Silver's member part is 7, separate from the 40 the alliance received. The second claim
    // finds nothing left to pay even though the season's entry is still in the table.
    EXPECT_EQ(w.player.Res(Resource::Money), money + 7);
    rules.ClaimSeasonsRewards();
    EXPECT_EQ(w.player.Res(Resource::Money), money + 7);
    EXPECT_EQ(rules.GetGrantedSeasonsRewards()->Count(), 1); // the entry stays
    // Later syncs without a higher league keep the recorded rank: the claimed league is not
    // listed, and so not paid, again.
    w.alliance->SyncSeasonLeagues(&rules);
    w.alliance->SyncSeasonLeagues(&rules);
    EXPECT_EQ(rules.GetSeasonSyncInfo()->lastSeasonMaxLeagueRank, 2);
    rules.ClaimSeasonsRewards();
    EXPECT_EQ(w.player.Res(Resource::Money), money + 7);
    // Reaching gold lists gold only.
    w.A().allianceSeasonState->battlePoints = 400;
    w.alliance->SyncSeasonLeagues(&rules);
    // Gold adds 60 to the alliance and 11 to the member. Were silver listed again, funds would
    // reach 240 and the claim would pay 18.
    EXPECT_EQ(w.A().funds, 140 + 60);
    rules.ClaimSeasonsRewards();
    EXPECT_EQ(w.player.Res(Resource::Money), money + 7 + 11);
}

TEST_F(SeasonWarTest, ASeasonSyncKeepsTheLeagueAlreadyClaimed) {
    // The war-state sync lists only the leagues above the recorded rank: with silver claimed,
    // a sync in the same season must not drop that rank, or the next league sync lists (and a
    // claim pays) silver again.
    AllianceWorld w;
    auto& rules = *w.player.rules;
    w.A().allianceSeasonState->battlePoints = 150;
    w.alliance->SyncSeasonLeagues(&rules);
    const std::int32_t money = w.player.Res(Resource::Money);
    rules.ClaimSeasonsRewards();
    EXPECT_EQ(w.player.Res(Resource::Money), money + 7);
    // The second round starts from the state the first one left, so it catches a rank that
    // survives one season sync but is lost in the next.
    for (int sync = 0; sync < 2; ++sync) {
        // False because no season was finished by request. The points and the season are
        // unchanged, so the recorded rank must stay 2 and the claim below must add nothing.
        EXPECT_FALSE(w.alliance->SyncSeasons(&rules, Entry(150, 3).Get(), Entry(0, 50).Get()));
        EXPECT_EQ(rules.GetSeasonSyncInfo()->lastSeasonMaxLeagueRank, 2) << sync;
        w.alliance->SyncSeasonLeagues(&rules);
        rules.ClaimSeasonsRewards();
        EXPECT_EQ(w.player.Res(Resource::Money), money + 7) << sync;
    }
}

TEST_F(SeasonWarTest, FinishingASeasonByTheCheatRequest) {
    AllianceWorld w;
    auto& rules = *w.player.rules;
    w.A().allianceSeasonState->battlePoints = 120;
    // This flag asks SyncSeasons to close the running season's rewards without waiting for the
    // clock. No league sync runs first, so the same call also has to pay the silver league part.
    w.A().allianceSeasonState->cheatReward = true;
    EXPECT_TRUE(w.alliance->SyncSeasons(&rules, Entry(120, 3).Get(), Entry(0, 50).Get()));
    // Finished without leaving the season.
    EXPECT_EQ(U(w.alliance->GetLastActiveSeason()->id), "s1");
    EXPECT_EQ(w.A().allianceSeasonState->battlePoints, 120);
    // The final league and position are stored in the season's reward state. Position 3 comes from
    // the first entry passed in, and with silver it falls within the top-10 reward.
    auto rs = w.alliance->GetAllianceSeasonRewardsState(w.alliance->GetLastActiveSeason());
    EXPECT_EQ(U(rs->finalLeague->id), "silver");
    EXPECT_EQ(rs->finalAWLeaderboardPosition, 3);
    // Silver league reward (40) and the top-10 final reward (500).
    EXPECT_EQ(w.A().funds, 100 + 40 + 500);
    // The request is served once: the same call with the same entries now returns false.
    EXPECT_FALSE(w.alliance->SyncSeasons(&rules, Entry(120, 3).Get(), Entry(0, 50).Get()));
}

TEST_F(SeasonWarTest, NewSeasonRecordsTheFinishedSeasonForTheMember) {
    AllianceWorld w;
    auto& rules = *w.player.rules;
    // 120 points put the alliance in silver before the season ends. The new season sets the points
    // to 0, so the final reward has to rest on the finished season's result.
    w.A().allianceSeasonState->battlePoints = 120;
    w.alliance->SyncSeasonLeagues(&rules);
    // This moment lies in s2, so the next sync sees a season change.
    w.player.clock->now = At(2026, 3, 11, 0, 0, 0);
    // False does not mean that nothing happened: the sync has switched seasons and recorded the
    // rewards of s1. True was the answer to the cheat request.
    EXPECT_FALSE(w.alliance->SyncSeasons(&rules, Entry(120, 3).Get(), Entry(0, 50).Get()));
    EXPECT_EQ(U(w.alliance->GetLastActiveSeason()->id), "s2");
    EXPECT_EQ(w.A().allianceSeasonState->battlePoints, 0);
    auto s1 = w.Get<Reference::Alliances::SeasonRef>("s1");
    // The final reward is filed under the finished season s1, not under s2, which is now active.
    auto recorded = rules.GetGrantedSeasonsRewards()->get_Item(s1);
    EXPECT_TRUE(recorded->seasonRewardGranted);
    ASSERT_EQ(recorded->seasonRewards->Count(), 1);
    // Read after the sync and before the claim, so the difference of 3 comes from the claim alone.
    const std::int32_t hc = w.player.Res(Resource::HC);
    rules.ClaimSeasonsRewards();
    EXPECT_EQ(w.player.Res(Resource::HC), hc + 3);
    rules.ClaimSeasonsRewards();
    EXPECT_EQ(w.player.Res(Resource::HC), hc + 3);
}

TEST_F(SeasonWarTest, AMemberOfAnotherAllianceRecordsNothing) {
    AllianceWorld w;
    auto& rules = *w.player.rules;
    auto s1 = w.Get<Reference::Alliances::SeasonRef>("s1");
    // A hand-made reward table with one final reward for s1, passed straight to the player rules
    // without going through an alliance sync.
    auto rewards =
        Plexa::Collections::Generic::LinqDictionary<ferrox::Ref<Reference::Alliances::SeasonRef>,
                                                    ferrox::Ref<State::SeasonRewards>>::New();
    auto some = State::SeasonRewards::New();
    some->seasonRewards->Add(w.Get<Reference::Prizes::RewardRef>("finalMembers"));
    rewards->set_Item(s1, some);
    // The player's record still names "abc", so an update from "other" changes the recorded
    // alliance and drops the rewards it brought. A member who has just changed alliance thus gains
    // nothing from the new one's finished season.
    rules.PlayerUpdateSeasons(S("other"), w.player.clock->now, s1, rewards, false);
    EXPECT_EQ(U(rules.GetSeasonSyncInfo()->lastSeasonAllianceId), "other");
    EXPECT_EQ(rules.GetGrantedSeasonsRewards()->Count(), 0);
    // With the alliance assigned, another alliance's update is refused outright.
    rules.AssignAlliance(w.alliance);
    // Once an alliance is assigned, the id must match it. "zzz" is turned away before the recorded
    // id changes, while "abc" below is accepted and replaces "other".
    rules.PlayerUpdateSeasons(S("zzz"), w.player.clock->now, s1, rewards, false);
    EXPECT_EQ(U(rules.GetSeasonSyncInfo()->lastSeasonAllianceId), "other");
    rules.PlayerUpdateSeasons(S("abc"), w.player.clock->now, s1, rewards, false);
    EXPECT_EQ(U(rules.GetSeasonSyncInfo()->lastSeasonAllianceId), "abc");
}

TEST_F(SeasonWarTest, PrepareScoresCases) {
    // Equal minimum and maximum pin the random part of the score to 5, so the expected sums are
    // exact.
    AllianceWorld w("", R"(aw_r_min="5" aw_r_max="5")");
    // Deliberately not in alphabetical order: PrepareScores follows the order given here, while
    // GetTimeSlots returns the ids sorted.
    auto ids = Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New();
    for (const char* id : {"slot_c", "slot_a", "slot_b"})
        ids->Add(S(id));
    auto seed = Effects::ConstSeedProvider::New(3);
    auto current = ferrox::New<W::TimeSlotState>();
    current->grid = W::TimeGrid::Configured;
    current->timeSlotRef = w.Get<W::TimeSlotRef>("slot_a");
    struct Case {
        W::TimeGrid grid;
        bool withSlot;
        std::vector<std::string> tables;
    };
    // With grid None the slot ids are ignored and a single debug table is used. With Configured
    // there is one score per slot, except the slot the alliance is already in: slot_a drops out
    // and slot_c, slot_b remain. Debug_Mode against a current slot of the Configured grid gives
    // none.
    const Case cases[] = {
        {W::TimeGrid::None, false, {"timeslot_debug"}},
        {W::TimeGrid::Debug_Mode, true, {}},
        {W::TimeGrid::Configured, false, {"slot_c", "slot_a", "slot_b"}},
        {W::TimeGrid::Configured, true, {"slot_c", "slot_b"}},
    };
    for (const Case& c : cases) {
        w.alliance->SetWarTimeslots(ids, c.grid);
        auto scores = w.alliance->PrepareScores(seed.Get(), c.withSlot ? current.Get() : nullptr);
        std::vector<std::string> tables;
        for (const auto& score : scores) {
            tables.push_back(U(score->tableId));
            EXPECT_EQ(score->score, 5 + 10 + 1200); // R + B (bronze) + E
        }
        EXPECT_EQ(tables, c.tables);
    }
    // The reverse mismatch: the current slot is now on the debug grid while the alliance has
    // chosen Configured, and again no score is prepared.
    current->grid = W::TimeGrid::Debug_Mode;
    w.alliance->SetWarTimeslots(ids, W::TimeGrid::Configured);
    EXPECT_TRUE(w.alliance->PrepareScores(seed.Get(), current.Get()).empty());
    // Selected slots sorted by id.
    std::vector<std::string> slots;
    for (const auto& slot : w.alliance->GetTimeSlots())
        slots.push_back(U(slot->id));
    EXPECT_EQ(slots, (std::vector<std::string>{"slot_a", "slot_b", "slot_c"}));
    // Outside any season the score is 0 and no seed is drawn.
    w.player.clock->now = At(2027, 1, 1, 0, 0, 0);
    // A constant provider could not reveal a draw. This one works on the player's rules, so a draw
    // would show up as a changed seed in the player's state.
    auto counting = Model::Rules::PlayRulesSeedProvider::New(w.player.rules.Get(), false);
    const std::int32_t seedBefore = w.player.state->seed;
    EXPECT_EQ(w.alliance->GetAWMatchmakingScore(counting.Get()), 0);
    EXPECT_EQ(w.player.state->seed, seedBefore);
}

TEST_F(SeasonWarTest, PreviousWarResultPaysTheAlliance) {
    AllianceWorld w;
    auto result = ferrox::New<W::PreviousWarResult>();
    result->victory = false;
    // The 5 is extra funds added to the 10 for a lost war. The 1 and 1200 are the opponent's
    // league and E factor; an equal league makes the loss cost 3 points, without the further 10
    // lost to a lower league.
    w.alliance->SetPreviousWarResult(result, 5, 1, 1200);
    EXPECT_EQ(w.A().warsFailed, 1);
    // The amounts are written into the result object that was passed in, which the alliance then
    // keeps as its previous war. The funds follow as 100 + 15 = 115.
    EXPECT_EQ(result->rewardAFunds, 10 + 5);
    EXPECT_EQ(result->rewardAXP, 10);
    EXPECT_EQ(result->bpReward, -3);
    EXPECT_EQ(w.A().funds, 115);
    EXPECT_EQ(w.A().xp, 10);
    EXPECT_EQ(w.alliance->GetPreviousWarResult().Get(), result.Get());
    // A null result is refused with an error message instead of clearing the previous war.
    EXPECT_NE(MessageOf([&] { w.alliance->SetPreviousWarResult(nullptr, 0, 1, 1200); }), "");
    EXPECT_FALSE(w.alliance->InWar());
    // InWar follows the current war's result: true while it is Pending, false again once it is
    // Finished.
    w.A().currentWar->warResult = W::AllianceWarResult::Pending;
    EXPECT_TRUE(w.alliance->InWar());
    w.A().currentWar->warResult = W::AllianceWarResult::Finished;
    EXPECT_FALSE(w.alliance->InWar());
    // One member is too few for a war and two are enough.
    EXPECT_EQ(w.alliance->CheckAWMebmerCountRestriction(1), V::MembersCountRequirementNotMet);
    EXPECT_EQ(w.alliance->CheckAWMebmerCountRestriction(2), V::Passed);
}

TEST_F(SeasonWarTest, WarPointsWrapAtTheirWidth) {
    AllianceWorld w;
    auto& rules = *w.player.rules;
    rules.AddWarPoints(std::numeric_limits<std::int32_t>::max());
    // The maximum plus 1 wraps to the minimum, and one more gives the minimum plus 1. Signed
    // overflow is undefined in plain C++, so the wrap has to come from how AddWarPoints does its
    // sum.
    rules.AddWarPoints(2);
    EXPECT_EQ(w.player.state->warPoints, std::numeric_limits<std::int32_t>::min() + 1);
}

TEST_F(SeasonWarTest, PlayerWarValuesAndReward) {
    AllianceWorld w;
    auto& rules = *w.player.rules;
    rules.AddWarPoints(40);
    rules.SetAlerted(true);
    auto war = ferrox::New<W::TimeSlotState>();
    // Entering a war clears what belonged to the last one: the 40 points go to 0 and the alert is
    // switched off. Points added before this call are lost.
    rules.SetLastParticipatedWar(war);
    EXPECT_EQ(w.player.state->warPoints, 0);
    EXPECT_FALSE(rules.GetAlerted());
    EXPECT_EQ(rules.GetLastParticipatedWar().Get(), war.Get());
    rules.SetThirdEnergy(12);
    EXPECT_EQ(w.player.Cur(Model::Enums::CoreStat::EAW), 12);
    auto reward = ferrox::New<W::AllianceWarReward>();
    reward->sc = 30;
    reward->cf = 4;
    reward->xp = 50;
    const std::int32_t money = w.player.Res(Resource::Money);
    rules.GrantAWReward(reward);
    // A null reward is ignored. The totals below therefore match exactly one grant: money + 30, CF
    // 10 + 4 = 14 and 50 XP.
    rules.GrantAWReward(nullptr);
    EXPECT_EQ(w.player.Res(Resource::Money), money + 30);
    EXPECT_EQ(w.player.Res(Resource::CF), 14);
    EXPECT_EQ(w.player.state->playerXpForAllTime, 50);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Alliances::Tests
