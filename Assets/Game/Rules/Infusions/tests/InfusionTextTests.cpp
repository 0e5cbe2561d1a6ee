// Status over time, sharing and joining, full boss ids, shared-table ids, the fight-log line and
// the duration text.
#include "Foundation/Plexa/Exceptions.h"
#include "Game/Model/State/Dynamics/StateDynamics.h"
#include "InfusionTestSupport.h"
#include "MemoryDynamicsStore.h"

namespace Vorn::Tarnwick::Game::Model::Infusions::Tests {
namespace {

class InfusionTextTest : public Rules::Tests::RulesTest {};

// Gives the raised exception as "Type: message", or empty text when the action raises nothing; the
// tests below rely on both forms.
std::string MessageOf(const std::function<void()>& action) {
    return Rules::Tests::MessageOf(action);
}

TEST_F(InfusionTextTest, StatusAtTheSecondBoundaries) {
    BossWorld w; // life 3,600 s, cool-down 600 s
    auto boss = w.Boss();
    const std::int64_t t0 = 1'700'000'000'000LL;
    struct Case {
        std::int64_t started;
        std::int64_t beaten;
        std::int64_t at; // milliseconds after t0
        InfusionStatus status;
    };
    // A time of -1 means the event has not happened. An unbeaten boss is active for 3,600 s and
    // spoiled for the next 600 s, so it is due for removal at 4,200,000 ms. A beaten boss counts
    // its 600 s from the moment it was beaten. One millisecond before a limit, 3,599,999 ms is cut
    // to 3,599 s and the earlier status still holds.
    const Case cases[] = {
        {t0, -1, 0, InfusionStatus::Active},
        {t0, -1, 3'600'000 - 1, InfusionStatus::Active}, // seconds are cut
        {t0, -1, 3'600'000, InfusionStatus::Spoiled},
        {t0, -1, 4'200'000 - 1, InfusionStatus::Spoiled},
        {t0, -1, 4'200'000, InfusionStatus::ToBeRemoved},
        {t0, -1, -999, InfusionStatus::Active}, // before the start: -0 s
        {-1, -1, 0, InfusionStatus::ToBeRemoved},
        {-1, t0, 0, InfusionStatus::Beaten},
        {-1, t0, 600'000 - 1, InfusionStatus::Beaten},
        {-1, t0, 600'000, InfusionStatus::ToBeRemoved},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InfusionRules::GetStatus(boss.Get(), t0 + c.at, c.started, c.beaten), c.status)
            << c.started << " " << c.beaten << " +" << c.at;
    // No cool-down: spoiled never shows.
    auto empty = w.Boss("empty"); // life 10 s, no cool-down
    // At 10,000 ms the life has just ended and a cool-down of zero length has ended with it.
    EXPECT_EQ(InfusionRules::GetStatus(empty.Get(), t0 + 10'000, t0, -1),
              InfusionStatus::ToBeRemoved);
    // The dynamics form reads both times from the counters.
    w.Start();
    // Start used the same NowMS as the starting time, so this moment is exactly the end of the
    // boss's life.
    EXPECT_EQ(InfusionRules::GetStatus(w.dynamics.Get(), boss.Get(), w.NowMS() + 3'600'000),
              InfusionStatus::Spoiled);
}

TEST_F(InfusionTextTest, JoinAtTheMaximumStillJoinsOnce) {
    BossWorld w; // at most 3 participants
    w.Start();   // the creator is participant 1
    // Emptying the list first means the entries counted below come from the joins alone.
    w.state->activeInfusions->Clear();
    for (int i = 0; i < 3; ++i)
        w.infusion->Join();
    // 1 -> 2 -> 3 -> 4: the join at exactly 3 went through; the count now exceeds the maximum.
    EXPECT_EQ(w.dynamics->GetParticipantsCount(), 4);
    EXPECT_EQ(w.state->activeInfusions->Count(), 3);
    // With the count at 4, above the maximum of 3, a further join changes neither the count nor
    // the list.
    w.infusion->Join();
    EXPECT_EQ(w.dynamics->GetParticipantsCount(), 4);
    EXPECT_EQ(w.state->activeInfusions->Count(), 3);
}

TEST_F(InfusionTextTest, ShareCommitsTheCountersAndMovesTheBoss) {
    using State::Testing::MemoryDynamicsStore;
    using State::Testing::StoreOperationExecutor;
    BossWorld w;
    w.Start();
    // The executor receives the bare address of the store, so the store is declared first and
    // outlives it.
    MemoryDynamicsStore store;
    auto executor = StoreOperationExecutor::New(&store);
    auto provider = State::Dynamics::RedisDynamicsProvider::New(executor, executor->factory());
    // The scope, alliance, player and share time must equal those given to Share below, or the
    // keys looked up in the store would not belong to this boss.
    const auto fullId = InfusionRules::GetFullBossId(w.Boss().Get(), InfusionScope::Alliance,
                                                     S("ally"), S("me"), 42);
    auto shared = InfusionDynamics::New(fullId, w.Boss(),
                                        w.rules->GetInfusionLocalState(w.Boss().Get()), provider);
    auto rules = InfusionRules::New(w.boss, shared, w.rules, nullptr, false);
    const std::string error =
        MessageOf([&] { rules->Share(InfusionScope::Alliance, S("me"), S("ally"), 42); });
    ASSERT_EQ(error, "");
    // Each counter is stored under the full boss id, an underscore and the counter's name. The 30
    // points are the grunt's maxPoints, and the one participant is the creator. The "<absent>"
    // fallback tells a missing key from an empty value.
    const std::string prefix = U(fullId) + "_";
    EXPECT_EQ(store.Get(prefix + "currentStage").value_or("<absent>"), "0");
    EXPECT_EQ(store.Get(prefix + "targetPoints_0").value_or("<absent>"), "30");
    EXPECT_EQ(store.Get(prefix + "participantsCount").value_or("<absent>"), "1");
    // Sharing turns the personal boss into an alliance boss: it leaves the personal ones, and its
    // state takes the new scope, alliance and share time. The id built from that state must then
    // equal the one the counters were stored under.
    EXPECT_FALSE(w.rules->HasAnyPersonalBosses());
    EXPECT_EQ(w.boss->scope, InfusionScope::Alliance);
    EXPECT_EQ(U(w.boss->allianceId), "ally");
    EXPECT_EQ(w.boss->shareTime, 42);
    EXPECT_EQ(U(InfusionRules::GetFullBossId(w.boss.Get())), U(fullId));
}

TEST_F(InfusionTextTest, FullBossIdsRoundTrip) {
    BossWorld w;
    auto boss = w.Boss();
    struct Case {
        InfusionScope scope;
        const char* alliance;
        const char* player;
        std::int64_t shareTime;
        const char* id;
    };
    // Only an alliance boss carries the alliance id in front; the other scopes drop the one they
    // are given. The player id "p_2" survives because fields are split at "_#" markers, not at
    // each underscore. An empty alliance id gives text shaped like a personal id, so the text
    // alone does not tell the scope and the parser has to be given it.
    const Case cases[] = {
        {InfusionScope::Personal, "ignored", "p1", 1700000000123,
         "_#playerId_p1_#shareTime_1700000000123_#infRefId_boss"},
        {InfusionScope::Alliance, "a-7", "p1", 5, "a-7_#playerId_p1_#shareTime_5_#infRefId_boss"},
        {InfusionScope::Public, "ignored", "p_2", -1,
         "#public__#playerId_p_2_#shareTime_-1_#infRefId_boss"},
        {InfusionScope::Alliance, "", "", 0, "_#playerId__#shareTime_0_#infRefId_boss"},
    };
    for (const Case& c : cases) {
        const auto id = InfusionRules::GetFullBossId(boss.Get(), c.scope, S(c.alliance),
                                                     S(c.player), c.shareTime);
        EXPECT_EQ(U(id), c.id);
        auto parts = InfusionRules::ParseFullBossId(id, c.scope);
        EXPECT_EQ(U(parts->infRefId), "boss");
        EXPECT_EQ(U(parts->playerId), c.player);
        EXPECT_EQ(parts->shareTime, c.shareTime);
        if (c.scope == InfusionScope::Alliance)
            EXPECT_EQ(U(parts->allianceId), c.alliance);
        else
            EXPECT_FALSE(parts->allianceId);
    }
    auto state = ferrox::New<InfusionState>();
    state->eventRef = boss;
    state->scope = InfusionScope::Alliance;
    state->allianceId = S("x");
    state->playerId = S("y");
    state->shareTime = 9;
    EXPECT_EQ(U(InfusionRules::GetFullBossId(state.Get())),
              "x_#playerId_y_#shareTime_9_#infRefId_boss");
    EXPECT_EQ(MessageOf([&] {
                  InfusionRules::GetFullBossId(boss.Get(), static_cast<InfusionScope>(7), S("a"),
                                               S("p"), 1);
              }),
              "RuntimeException: Unknown InfusionScope");
    // In turn: empty text, no markers, a share time that is not a number, and no player field. The
    // test asks only that some error is raised, not which one.
    for (const char* bad :
         {"", "boss", "_#playerId_p_#shareTime_x_#infRefId_boss", "_#shareTime_1_#infRefId_boss"})
        EXPECT_NE(
            MessageOf([&] { InfusionRules::ParseFullBossId(S(bad), InfusionScope::Personal); }), "")
            << bad;
}

TEST_F(InfusionTextTest, MatchmakingTablesAndBestTimeKeys) {
    BossWorld w;
    EXPECT_EQ(U(InfusionRules::GetMatchmakingTableId(InfusionScope::Alliance, S("a1"))),
              "#allianceBosses_a1");
    // The public table is shared by everyone, so the alliance id passed here leaves no trace in
    // the name.
    EXPECT_EQ(U(InfusionRules::GetMatchmakingTableId(InfusionScope::Public, S("a1"))),
              "#publicBosses");
    EXPECT_EQ(MessageOf([] { InfusionRules::GetMatchmakingTableId(InfusionScope::Personal, {}); }),
              "RuntimeException: There is no table for personal boss");
    EXPECT_EQ(
        MessageOf([] { InfusionRules::GetMatchmakingTableId(static_cast<InfusionScope>(-1), {}); }),
        "RuntimeException: Unknown InfusionScope");
    EXPECT_EQ(U(InfusionRules::GetBestTimeKey(w.Boss().Get())), "infusionBestTime_boss");
}

TEST_F(InfusionTextTest, FightLogLines) {
    // The fields are player, stage, target, boss damage, player damage and time in milliseconds;
    // the -3 shows that a negative number survives the round trip.
    const auto line = InfusionRules::GetLogString(S("p9"), 1, 0, 250, -3, 61000);
    EXPECT_EQ(U(line), "p9_1_0_250_-3_61000");
    auto item = InfusionRules::ParseLogItem(line);
    ASSERT_TRUE(item);
    EXPECT_EQ(U(item->playerId), "p9");
    EXPECT_EQ(item->stageId, 1);
    EXPECT_EQ(item->targetId, 0);
    EXPECT_EQ(item->bossDamage, 250);
    EXPECT_EQ(item->playerDamage, -3);
    EXPECT_EQ(item->timeMS, 61000);
    // The line has no field for the nickname, so parsing leaves it null.
    EXPECT_FALSE(item->playerNickname);
    // Unlike full boss ids, these lines are split at every underscore, so a player id such as
    // "p_9" makes seven parts instead of six and the line is refused. The others have five parts,
    // no text, a letter for a number, a number beyond 32 bits, and a stray space. A bad line gives
    // null rather than an exception.
    for (const char* bad : {"p_9_1_0_250_3_61000", "p9_1_0_250_3", "", "p9_1_0_x_3_61000",
                            "p9_1_0_99999999999_3_1", "p9_1_0_2 _3_1"})
        EXPECT_FALSE(InfusionRules::ParseLogItem(S(bad))) << bad;
    EXPECT_FALSE(InfusionRules::ParseLogItem(nullptr));
}

TEST_F(InfusionTextTest, DurationTexts) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    // Hours are not wrapped at a day: 3 days and 7,322 s are 72 h plus 2 h 2 min 2 s, giving
    // 74:02:02. A negative span keeps the sign on each part, so -61 s shows as -1 minute and -1
    // second.
    const Case cases[] = {{0, "0:00:00"},
                          {59, "0:00:59"},
                          {3661, "1:01:01"},
                          {86400 + 5, "24:00:05"},
                          {3 * 86400 + 7322, "74:02:02"},
                          {-61, "0:-01:-01"}};
    for (const Case& c : cases)
        EXPECT_EQ(
            U(InfusionRules::GetTimeString(System::TimeSpan::FromTicks(c.seconds * 10000000))),
            c.text);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Infusions::Tests
