// The tracker's queries against a prepared player state: revenue in single precision, the
// remaining power (with no maximum hit points), the deck with an empty slot, the balances, the
// profile, the alliance queries without an alliance, the settings.
#include "TrackerTestSupport.h"

#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/PlayerRecords.h"

namespace Vorn::Tarnwick::Services::Analytics::Tests {
namespace {

using Game::Model::Enums::CoreStat;
using Strings = std::vector<std::string>;

// Copies a script list into a vector that can be compared as a whole. A null list gives an empty
// vector, so a test using this cannot tell null from empty.
std::vector<std::int32_t> Ints(const ferrox::Ref<IntList>& list) {
    std::vector<std::int32_t> out;
    for (std::int32_t i = 0; list && i < list->Count(); ++i)
        out.push_back((*list)[i]);
    return out;
}

TEST_F(TrackerTest, RevenueIsCountedInSinglePrecisionAndTruncated) {
    Start();
    const struct {
        // The type must stay float. 4.99f lies just below 4.99, and times 100 it is still just
        // under 499, so cutting off the fraction gives 498 where rounding would give 499.
        float spent;
        std::int32_t cents;
    } cases[] = {{4.99f, 498}, {10.0f, 1000}, {0.0f, 0}};
    for (const auto& c : cases) {
        world->state->iapRealMoneySpent = c.spent;
        EXPECT_EQ(tracker->GetTotalIAPRevenue(), c.cents) << c.spent;
    }
    world->state->iapPurchaseCount = 3;
    EXPECT_EQ(tracker->GetMonetizationCounter(), 3);
}

TEST_F(TrackerTest, RemainingPowerIsAPercentageAndZeroWithoutMaximumHitPoints) {
    Start();
    // The quotient is rounded, not cut: 1 of 3 is 33.3 and gives 33, while 1 of 8 is 12.5 and
    // gives 13. A maximum of 0 gives 0 whatever the hit points, which also keeps the division from
    // being reached with a zero divisor.
    const struct {
        std::int32_t hp, cap, power;
    } cases[] = {{30, 120, 25}, {120, 120, 100}, {1, 3, 33}, {1, 8, 13}, {0, 0, 0}, {5, 0, 0}};
    for (const auto& c : cases) {
        world->state->curStats->set_Item(CoreStat::HP, c.hp);
        world->state->maxStats->set_Item(CoreStat::HP, c.cap);
        EXPECT_EQ(tracker->GetRemainingPlayerPower(), c.power) << c.hp << "/" << c.cap;
    }
}

// Each deck list has one entry per slot, five in all, so that the same index means the same agent
// in each of them. An empty slot is kept as an empty name or as -1 and is never skipped.
TEST_F(TrackerTest, TheDeckReportsEmptySlots) {
    Start();
    auto spy = world->AddAgent("spy", 2, 4);
    auto dog = world->AddAgent("dog", 1, 7);
    world->Seat(0, spy->passport);
    // Slot 1 is left free on purpose of position: a gap between two seated agents shows that dog
    // stays at index 2 and does not move up.
    world->Seat(2, dog->passport);
    auto deck = tracker->GetCurrentDeck();
    Strings ids;
    for (std::int32_t i = 0; i < deck->Count(); ++i)
        ids.push_back(RecordingSender::T((*deck)[i]));
    EXPECT_EQ(ids, (Strings{"spy", "", "dog", "", ""}));
    EXPECT_EQ(Ints(tracker->GetCurrentDeckXpLevel()),
              (std::vector<std::int32_t>{4, -1, 7, -1, -1}));
    EXPECT_EQ(Ints(tracker->GetCurrentDeckTrainingLevel()),
              (std::vector<std::int32_t>{2, -1, 1, -1, -1}));
    const auto speed = Ints(tracker->GetCurrentDeckSpeed());
    ASSERT_EQ(speed.size(), 5u);
    EXPECT_EQ(speed[1], -1);
    EXPECT_EQ(tracker->GetAgentsCount(), 2);
    EXPECT_EQ(tracker->GetMaxAgentLevel(), 7);
    EXPECT_EQ(tracker->GetAgentDoublesCount(), 0);
    // Each entry added to trainingLevels counts as one double, so two equal entries give 2. They
    // are added after the training levels of the deck have been checked.
    spy->trainingLevels->Add(1);
    spy->trainingLevels->Add(1);
    EXPECT_EQ(tracker->GetAgentDoublesCount(), 2);
}

TEST_F(TrackerTest, BalancesAndProfileComeFromTheState) {
    Start();
    world->state->attributePoints = 6;
    world->state->playerXP = 55;
    // This mission comes from the player state, not from the tracker. That is why the last PvE
    // mission is mB below although the tracker has started none and its last started mission is
    // null.
    world->state->lastPlayedMissionId = Game::Model::Rules::Tests::S("mB");
    EXPECT_EQ(tracker->GetHardCurrencyBalance(), 20);
    EXPECT_EQ(tracker->GetSoftCurrencyBalance(), 100);
    EXPECT_EQ(tracker->GetFifthCurrencyBalance(), 10);
    EXPECT_EQ(tracker->GetThirdCurrencyBalance(), 6);
    EXPECT_EQ(tracker->GetPlayerLevel(), 1);
    EXPECT_EQ(tracker->GetPlayerXP(), 55);
    EXPECT_EQ(RecordingSender::T(tracker->GetLastStartedPveMission()), "mB");
    EXPECT_EQ(tracker->GetPlayerHPCap(), 100);
    EXPECT_EQ(tracker->GetPlayerPveEnergy(), 50);
    EXPECT_EQ(tracker->GetPlayerStamina(), 20);
    EXPECT_EQ(tracker->GetPlayerSpeed(), 5);
    EXPECT_EQ(RecordingSender::T(tracker->GetPlayerId()), "p1");
    EXPECT_EQ(RecordingSender::T(tracker->GetPlayerClassTag()), "");
    EXPECT_EQ(RecordingSender::T(tracker->GetActiveFaction()), "");
    EXPECT_EQ(tracker->GetNumSessions(), 7);
    EXPECT_FALSE(tracker->GetMusicFlag());
    EXPECT_EQ(tracker->GetGearCount(), 0);
    // A null list would pass here too, since Ints turns it into an empty vector.
    EXPECT_EQ(Ints(tracker->GetMissionStats()), std::vector<std::int32_t>{});
    EXPECT_FALSE(tracker->GetLastStartedMission());
    EXPECT_EQ(RecordingSender::T(tracker->GetLastMissionOutcome()), "");
}

TEST_F(TrackerTest, OpponentQueriesReadTheCurrentPvpMissionAndTheRestDoNot) {
    Start();
    world->state->curStats->set_Item(CoreStat::Influence, 1300);
    world->state->curStats->set_Item(CoreStat::HP, 30);
    world->state->maxStats->set_Item(CoreStat::HP, 120);
    // The context is put in place directly, without a PvP event, so the queries are tested on
    // their own. The numbers all differ, so a query that reads the wrong field is noticed.
    auto fight = ferrox::New<PvPMissionContext>();
    fight->opponentRating = 1250;
    fight->opponentId = Game::Model::Rules::Tests::S("p9");
    fight->opponentLevel = 12;
    fight->opponentRank = 4;
    fight->opponentAgentTrainigLevel = 3;
    fight->opponentHealthPC = 40;
    fight->opponentAlliesCount = 2;
    struct Case {
        ferrox::Ref<MissionContext> mission;
        bool hasOpponent;
        std::vector<std::int32_t> opponent; // rating, level, rank, training, power, allies
        const char* opponentId;             // null: none
    };
    const Case cases[] = {
        {ferrox::Ref<MissionContext>(fight.Get()), true, {1250, 12, 4, 3, 40, 2}, "p9"},
        {ferrox::New<PvEMissionContext>(), false, {0, 0, 0, 0, 0, 0}, nullptr},
        {nullptr, false, {0, 0, 0, 0, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        Context().currentMission = c.mission;
        EXPECT_EQ(tracker->get_hasOpponentInfo(), c.hasOpponent);
        EXPECT_EQ((std::vector<std::int32_t>{
                      tracker->GetOpponentRating(), tracker->GetOpponentLevel(),
                      tracker->GetOpponentRank(), tracker->GetOpponentAgentTrainingLevel(),
                      tracker->GetRemainingOpponentPower(), tracker->GetOpponentAlliesCount()}),
                  c.opponent);
        if (c.opponentId)
            EXPECT_EQ(RecordingSender::T(tracker->GetOpponentPlayerId()), c.opponentId);
        else
            EXPECT_FALSE(tracker->GetOpponentPlayerId());
        // Whatever the mission: the player's own side.
        EXPECT_EQ(tracker->GetRating(), 1300);
        // The player's power comes from 30 of 120 hit points, which is 25, and stays apart from
        // the opponent's 40.
        EXPECT_EQ(tracker->GetRemainingPlayerPower(), 25);
        EXPECT_EQ(RecordingSender::T(tracker->GetPlayerId()), "p1");
    }
}

TEST_F(TrackerTest, TimesAreRoundedHalfAwayFromZero) {
    Start();
    const struct {
        float seconds;
        // 2.5 and 3.5 are exact in binary, so they are true halves. 2.5 is the telling case:
        // rounding half to even would give 2, while 3.5 gives 4 under either rule.
        std::int32_t rounded;
    } cases[] = {{0.0f, 0}, {2.49f, 2}, {2.5f, 3}, {3.5f, 4}, {7.51f, 8}};
    for (const auto& c : cases) {
        Context().timeInGame = c.seconds;
        Context().loadingTime = c.seconds;
        EXPECT_EQ(tracker->GetTimeInGameSeconds(), c.rounded) << c.seconds;
        EXPECT_EQ(tracker->GetLoadingTime(), c.rounded) << c.seconds;
    }
}

TEST_F(TrackerTest, WithoutAnAllianceTheAllianceQueriesAnswerNothing) {
    Start();
    auto alone = ferrox::New<SummaryDigest>();
    alone->hasAlliance = false;
    // The first pass has to run before any alliance information arrives, the second after a digest
    // that says there is no alliance. Both must give the same empty answers.
    for (bool given : {false, true}) {
        if (given)
            Raise(hub->OnAllianceInfoRecieved, ferrox::ObjectRef(alone.Get()), ferrox::ObjectRef());
        EXPECT_FALSE(tracker->GetAllianceID());
        EXPECT_FALSE(tracker->GetAllianceDisplayName());
        EXPECT_FALSE(tracker->GetMembersPolicy());
        EXPECT_FALSE(tracker->GetAllianceRole());
        EXPECT_EQ(tracker->GetFourthCurrencyBalance(), 0);
        EXPECT_EQ(tracker->GetMembersCount(), 0);
        EXPECT_EQ(tracker->GetBattlePoints(), 0);
        EXPECT_EQ(tracker->GetWarsWon(), 0);
    }
}

// With false, Start leaves the play state unloaded. The queries must then answer zero or null and
// not reach into a missing state.
TEST_F(TrackerTest, QueriesBeforeTheStateIsLoadedAnswerZero) {
    Start(false);
    EXPECT_EQ(tracker->GetPlayerHP(), 0);
    EXPECT_EQ(tracker->GetRemainingPlayerPower(), 0);
    EXPECT_EQ(tracker->GetTotalIAPRevenue(), 0);
    // The speeds are asked for only if there is a deck; otherwise a null list is passed, which
    // Ints reads as empty.
    EXPECT_EQ(Ints(tracker->GetCurrentDeck() ? tracker->GetCurrentDeckSpeed() : nullptr),
              std::vector<std::int32_t>{});
    EXPECT_FALSE(tracker->get_playState());
    // The sender is there even without a player state. The cast gives both sides the same
    // interface pointer type for the comparison.
    EXPECT_EQ(tracker->get_sender(), static_cast<IAnalyticsSender*>(sender.Get()));
}

} // namespace
} // namespace Vorn::Tarnwick::Services::Analytics::Tests
