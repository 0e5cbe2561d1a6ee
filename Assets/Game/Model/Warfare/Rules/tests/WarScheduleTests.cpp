// The war schedule over the configured and debug grids, what makes two slot occurrences one war,
// the starting counters of a bastion, judging and closing a war, and the war sync's batched reads.
#include "WarfareTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Warfare/WarfareRefs.h"

namespace Vorn::Tarnwick::Game::Model::Warfare::Tests {
namespace {

using System::DateTime;
class WarScheduleTest : public WarfareTest {};

::Vorn::ClientKit::Reference::StringList Ids(std::initializer_list<const char*> ids) {
    // The given order is kept, and empty braces give an empty list rather than null, which the
    // tests use for "no slot chosen".
    auto list = Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New();
    for (const char* id : ids)
        list->Add(S(id));
    return list;
}

// Formats as "01 14:00:00". The day is included so that a slot crossing midnight shows it; month
// and year are left out, so times a whole month apart would look equal.
std::string Time(DateTime time) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d %02d:%02d:%02d", time.Day(), time.Hour(), time.Minute(),
                  time.Second());
    return text;
}

TEST_F(WarScheduleTest, ConfiguredSlotIsCurrentStrictlyInsideItsWindow) {
    // The duration is in seconds: 600 makes the 14:00 slot end at 14:10. Both ends are excluded,
    // so 14:00:00 and 14:10:00 find no slot while 14:00:01 and 14:09:59 do.
    WarWorld w(R"(aw_timeslot_duration="600")");
    w.A().SetWarTimeslots(Ids({"slot_b"}), TimeGrid::Configured); // 14:00
    struct Case {
        int h, m, s;
        const char* starting; // "-" when no slot is current
    };
    const Case cases[] = {{14, 0, 0, "-"},
                          {14, 0, 1, "01 14:00:00"},
                          {14, 9, 59, "01 14:00:00"},
                          {14, 10, 0, "-"},
                          {13, 59, 59, "-"}};
    for (const Case& c : cases) {
        // The rules read this clock, so assigning it moves their time without waiting.
        w.world.player.clock->now = At(2026, 3, 1, c.h, c.m, c.s);
        auto slot = w.rules->GetScheduledTimeSlot();
        const std::string label =
            std::to_string(c.h) + ":" + std::to_string(c.m) + ":" + std::to_string(c.s);
        if (std::string(c.starting) == "-") {
            EXPECT_FALSE(slot) << label;
            continue;
        }
        ASSERT_TRUE(slot) << label;
        EXPECT_EQ(Time(slot->starting), c.starting) << label;
        EXPECT_EQ(Time(slot->ending), "01 14:10:00") << label;
        EXPECT_EQ(U(slot->timeSlotRef->id), "slot_b");
        EXPECT_EQ(slot->grid, TimeGrid::Configured);
        // The stamp is the moment of the lookup, not the start of the slot. Two lookups of one war
        // therefore carry different stamps, and comparing wars has to allow for a distance between
        // them.
        EXPECT_EQ(slot->timeStamp, w.world.player.clock->now);
    }
}

TEST_F(WarScheduleTest, ASlotRunningPastMidnightIsStillFoundAfterTheDateChanges) {
    // Starting at 23:55 and lasting 600 seconds, the slot ends at 00:05 on the following day.
    WarWorld w(R"(aw_timeslot_duration="600")",
               R"(<r refClass="TimeSlotRef" id="late" hour="23" minute="55"/>)");
    w.A().SetWarTimeslots(Ids({"late"}), TimeGrid::Configured);
    w.world.player.clock->now = At(2026, 3, 1, 23, 58, 0);
    auto before = w.rules->GetScheduledTimeSlot();
    ASSERT_TRUE(before);
    // At 00:02 on the 2nd, that day's own 23:55 occurrence is still ahead. The lookup also has to
    // consider the occurrence that began the day before, or the running war would vanish at
    // midnight.
    w.world.player.clock->now = At(2026, 3, 2, 0, 2, 0);
    auto after = w.rules->GetScheduledTimeSlot();
    ASSERT_TRUE(after);
    EXPECT_EQ(Time(after->starting), "01 23:55:00");
    EXPECT_EQ(Time(after->ending), "02 00:05:00");
    // Both looks are the same war, so the war sync does not launch a second one.
    EXPECT_TRUE(WarfareRules::CompareWarSlots(before.Get(), after.Get()));
    // 00:05:00 is the end itself, which no longer belongs to the slot.
    w.world.player.clock->now = At(2026, 3, 2, 0, 5, 0);
    EXPECT_FALSE(w.rules->GetScheduledTimeSlot());
}

TEST_F(WarScheduleTest, NextSlotFollowsTheIdOrderAndWrapsToTomorrow) {
    WarWorld w("", R"(<r refClass="TimeSlotRef" id="a_evening" hour="20"/>
                      <r refClass="TimeSlotRef" id="b_morning" hour="8"/>)");
    // The ids are handed over with b_morning first, yet a_evening is expected below, so the order
    // comes from the ids and not from this list.
    w.A().SetWarTimeslots(Ids({"b_morning", "a_evening"}), TimeGrid::Configured);
    w.world.player.clock->now = At(2026, 3, 1, 6, 0, 0);
    auto next = w.rules->GetNextScheduledTimeSlot();
    ASSERT_TRUE(next);
    EXPECT_EQ(U(next->timeSlotRef->id), "a_evening"); // id order, not time order
    EXPECT_EQ(Time(w.rules->GetNextWarTime()), "01 20:00:00");
    // By 21:00 both slots have passed for the day, so the first id in order is taken again, now
    // dated the 2nd.
    w.world.player.clock->now = At(2026, 3, 1, 21, 0, 0);
    next = w.rules->GetNextScheduledTimeSlot();
    EXPECT_EQ(U(next->timeSlotRef->id), "a_evening");
    EXPECT_EQ(Time(next->starting), "02 20:00:00");
    // No chosen slot: no next slot, and the minimum time as the next war time.
    w.A().SetWarTimeslots(Ids({}), TimeGrid::Configured);
    EXPECT_FALSE(w.rules->GetNextScheduledTimeSlot());
    EXPECT_EQ(w.rules->GetNextWarTime(), DateTime::MinValue());
}

TEST_F(WarScheduleTest, DebugGridRunsTwoMinuteWarsEveryFourMinutes) {
    WarWorld w;
    w.A().SetWarTimeslots(Ids({}), TimeGrid::Debug_Mode);
    struct Case {
        // Slots start at every fourth minute and last two, so the index is the minute divided by
        // 4: 57 / 4 = 14, running from 12:56 to 12:58. Minutes 6 and 7 fall into the pause after
        // slot 1.
        int minute;
        int index; // -1: a pause
        const char* starting;
        const char* ending;
    };
    const Case current[] = {{5, 1, "01 12:04:00", "01 12:06:00"},
                            {6, -1, "", ""},
                            {7, -1, "", ""},
                            {0, 0, "01 12:00:00", "01 12:02:00"},
                            {57, 14, "01 12:56:00", "01 12:58:00"}};
    for (const Case& c : current) {
        // Thirty seconds past the minute keeps each lookup away from the exact slot boundaries.
        w.world.player.clock->now = At(2026, 3, 1, 12, c.minute, 30);
        auto slot = w.rules->GetScheduledTimeSlot();
        if (c.index < 0) {
            EXPECT_FALSE(slot) << c.minute;
            continue;
        }
        ASSERT_TRUE(slot) << c.minute;
        EXPECT_EQ(slot->timeSlotIndex, c.index) << c.minute;
        EXPECT_EQ(Time(slot->starting), c.starting) << c.minute;
        EXPECT_EQ(Time(slot->ending), c.ending) << c.minute;
    }
    // The next slot is the current index plus one, also during a pause. An hour holds fifteen
    // slots, 0 to 14, so minute 57 goes from 14 to slot 0 of the following hour, while minute 55
    // (55 / 4 = 13) still gets slot 14 at 12:56.
    const Case next[] = {{5, 2, "01 12:08:00", "01 12:10:00"},
                         {57, 0, "01 13:00:00", "01 13:02:00"},
                         {59, 0, "01 13:00:00", "01 13:02:00"},
                         {55, 14, "01 12:56:00", "01 12:58:00"}};
    for (const Case& c : next) {
        w.world.player.clock->now = At(2026, 3, 1, 12, c.minute, 30);
        auto slot = w.rules->GetNextScheduledTimeSlot();
        ASSERT_TRUE(slot) << c.minute;
        EXPECT_EQ(slot->timeSlotIndex, c.index) << c.minute;
        EXPECT_EQ(Time(slot->starting), c.starting) << c.minute;
        EXPECT_EQ(Time(slot->ending), c.ending) << c.minute;
    }
}

TEST_F(WarScheduleTest, NoGridRaisesTheRulesErrors) {
    WarWorld w;
    w.A().SetWarTimeslots(Ids({}), TimeGrid::None);
    // The search is case-sensitive, so "Invalid State" here and "Invalid state" below tell the
    // errors of the two lookups apart.
    EXPECT_NE(MessageOf([&] { w.rules->GetScheduledTimeSlot(); }).find("Invalid State"),
              std::string::npos);
    EXPECT_NE(MessageOf([&] { w.rules->GetNextScheduledTimeSlot(); }).find("Invalid state"),
              std::string::npos);
    // Both slots carry the same grid, None, and comparing them raises an error. Two different real
    // grids simply compare as different wars, as the "other grid" case of the next test shows.
    auto a = ferrox::New<TimeSlotState>();
    a->grid = TimeGrid::None;
    auto b = a->Clone();
    EXPECT_NE(MessageOf([&] {
                  WarfareRules::CompareWarSlots(a.Get(), b.Get());
              }).find("Attempting to compare different kinds of time grids"),
              std::string::npos);
}

TEST_F(WarScheduleTest, OneWarIsOneSlotWithinTwentyHours) {
    WarWorld w;
    auto slotRef = w.world.Get<TimeSlotRef>("slot_b");
    // Builds a slot from just the parts that tell wars apart: grid, reference or index, and stamp.
    // The reference is set only on the configured grid; start and end keep their defaults because
    // the comparison is not tested on them.
    const auto slot = [&](TimeGrid grid, int index, DateTime stamp) {
        auto state = ferrox::New<TimeSlotState>();
        state->grid = grid;
        state->timeSlotRef = grid == TimeGrid::Configured ? slotRef : nullptr;
        state->timeSlotIndex = index;
        state->timeStamp = stamp;
        return state;
    };
    const DateTime t0 = At(2026, 3, 1, 14, 0, 1);
    struct Case {
        const char* label;
        ferrox::Ref<TimeSlotState> second;
        bool same;
    };
    // The limit itself is excluded: 19 * 60 + 59 = 1199 minutes is still one war, 1200 minutes is
    // not. The distance counts in both directions, so the order in which two occurrences were seen
    // does not matter.
    const Case cases[] = {
        {"19 h 59 later", slot(TimeGrid::Configured, 0, t0.AddMinutes(19 * 60 + 59)), true},
        {"20 h later", slot(TimeGrid::Configured, 0, t0.AddHours(20)), false},
        {"19 h 59 earlier", slot(TimeGrid::Configured, 0, t0.AddMinutes(-(19 * 60 + 59))), true},
        {"next day", slot(TimeGrid::Configured, 0, t0.AddDays(1)), false},
        {"other grid", slot(TimeGrid::Debug_Mode, 0, t0), false},
    };
    auto first = slot(TimeGrid::Configured, 0, t0);
    for (const Case& c : cases)
        EXPECT_EQ(WarfareRules::CompareWarSlots(first.Get(), c.second.Get()), c.same) << c.label;
    // Same grid and same stamp, but another slot reference: a different war.
    auto other = slot(TimeGrid::Configured, 0, t0);
    other->timeSlotRef = w.world.Get<TimeSlotRef>("slot_a");
    EXPECT_FALSE(WarfareRules::CompareWarSlots(first.Get(), other.Get()));
    // A missing second slot counts as a different war instead of raising an error.
    EXPECT_FALSE(WarfareRules::CompareWarSlots(first.Get(), nullptr));
    EXPECT_FALSE(WarfareRules::CompareWarSlots(slot(TimeGrid::Debug_Mode, 1, t0).Get(),
                                               slot(TimeGrid::Debug_Mode, 2, t0).Get()));
    // A launched war of that slot is not started again; another slot is.
    w.Launch();
    // Launch created the war around a debug slot. Putting the configured one in its place makes
    // the calls below compare slots of the same grid.
    w.A().GetWarState()->launchedWar = first;
    EXPECT_FALSE(w.rules->ShouldStartNewWar(slot(TimeGrid::Configured, 0, t0.AddHours(1)).Get()));
    EXPECT_TRUE(w.rules->ShouldStartNewWar(slot(TimeGrid::Configured, 0, t0.AddDays(1)).Get()));
}

TEST_F(WarScheduleTest, StartingCountersCountKeycardsAndSoldiersOutsideTheHeadquarters) {
    // The store is declared before the world because the provider works on its address; locals are
    // destroyed in reverse order, so the store outlives its user.
    MemoryDynamicsStore store;
    WarWorld w("", "", StoreProvider(store));
    w.Post(false, "p1", "str_1", true);
    w.Post(false, "p2", "str_2");
    // p3 stands in the headquarters and is left out of the living count, so three own soldiers
    // give 2 below. He still gets hit points and an alert counter of his own.
    w.Post(false, "p3", "hq");
    w.Post(true, "e1", "str_1");
    w.Post(true, "e2", "hq");
    w.rules->ApplyBastionState(false);
    w.rules->ApplyBastionState(true);
    EXPECT_EQ(store.Count("dynamicSet"), 0); // batched until the caller sends
    // Only the own side sends, but the queued values belong to the shared provider, so the
    // opponent's values leave in the same exchange.
    w.own->PacketSetValues();
    EXPECT_EQ(store.Count("dynamicSet"), 1); // one provider: one exchange for both bastions
    // Keys begin with the alliance id, abc for the own side and xyz for the opponent, which lets
    // both bastions share one store.
    EXPECT_EQ(store.Get("abc_playersLive"), "2");
    EXPECT_EQ(store.Get("abc_aw_keycard_count"), "1");
    EXPECT_EQ(store.Get("abc_aw_points"), "0");
    EXPECT_EQ(store.Get("abc_aw_class_cf"), "0");
    EXPECT_EQ(store.Get("abc_p1_hp"), "100");
    EXPECT_EQ(store.Get("abc_p3_alert"), "0");
    EXPECT_EQ(store.Get("abc_str_1_hp"), "500");
    EXPECT_EQ(store.Get("abc_hq_hp"), "1000");
    // Without a keycard every structure of the bastion starts down.
    EXPECT_EQ(store.Get("xyz_playersLive"), "1");
    EXPECT_EQ(store.Get("xyz_aw_keycard_count"), "0");
    EXPECT_EQ(store.Get("xyz_str_1_hp"), "0");
    EXPECT_EQ(store.Get("xyz_hq_hp"), "0");
    // Only the structures start at zero without a keycard; the soldiers keep their full 100.
    EXPECT_EQ(store.Get("xyz_e1_hp"), "100");
}

TEST_F(WarScheduleTest, WarWithoutOpponentCountersEndsOnlyWhenTheOwnSideIsWipedOut) {
    WarWorld w;
    w.Post(false, "p1", "str_1", true);
    w.Launch();
    // Without the opponent's counters only the own side's living count can decide the war early.
    w.rules->SetAlliance(true, nullptr, nullptr);
    // Posting p1 outside the headquarters makes the living count 1, so the first attempt to judge
    // finds nothing decided.
    w.rules->ApplyBastionState(false);
    EXPECT_FALSE(w.rules->TrySetPreviousWarResult());
    EXPECT_TRUE(w.rules->InWar());
    // The id comes from the war state written by Launch, since the opponent's rules were removed
    // above.
    EXPECT_EQ(U(w.rules->GetOpponentId()), "xyz");
    w.own->SetPlayersLive(0);
    EXPECT_TRUE(w.rules->TrySetPreviousWarResult());
    auto result = w.A().GetPreviousWarResult();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->victory);
    EXPECT_FALSE(result->killAll);
    EXPECT_EQ(U(result->opponentDisplayName), "The Other");
    EXPECT_EQ(w.A().GetWarsFailed(), 1);
    EXPECT_EQ(w.A().GetWarState()->warResult, AllianceWarResult::Finished);
    // Once judged, the war is over for InWar and GetOpponentId, even though the war state still
    // has to be closed below.
    EXPECT_FALSE(w.rules->InWar());
    EXPECT_FALSE(w.rules->GetOpponentId());
    // Closing a judged war resets it without judging again.
    EXPECT_TRUE(w.rules->FinishPreviousWar());
    // The failed wars stay at 1: the defeat was counted when the war was judged and closing does
    // not count it again.
    EXPECT_EQ(w.A().GetWarsFailed(), 1);
    EXPECT_EQ(w.A().GetWarState()->warResult, AllianceWarResult::None);
    EXPECT_FALSE(w.A().GetWarState()->launchedWar);
    // The first call cleared the launched war, so there is nothing left to close.
    EXPECT_FALSE(w.rules->FinishPreviousWar());
}

TEST_F(WarScheduleTest, JudgingByWarPointsAndByEliminations) {
    struct Case {
        // War points decide only while both sides have living soldiers. A wiped-out side loses
        // whatever the points say: 0 against 900 is still a victory when the opponent has nobody
        // left. The killAll flag marks only that victory, not the own side's elimination.
        const char* label;
        int ownLive, oppLive, ownPoints, oppPoints;
        bool victory, draw, killAll;
    };
    const Case cases[] = {
        {"more points", 2, 1, 500, 300, true, false, false},
        {"fewer points", 2, 1, 300, 500, false, false, false},
        {"equal points", 2, 1, 400, 400, false, true, false},
        {"opponent wiped out", 1, 0, 0, 900, true, false, true},
        {"own side wiped out", 0, 3, 900, 0, false, false, false},
    };
    for (const Case& c : cases) {
        WarWorld w;
        w.Launch();
        w.own->SetPlayersLive(c.ownLive);
        w.opp->SetPlayersLive(c.oppLive);
        w.own->SetAWPoints(c.ownPoints);
        w.opp->SetAWPoints(c.oppPoints);
        auto result = w.rules->GetPreviousWarResult();
        EXPECT_EQ(result->victory, c.victory) << c.label;
        EXPECT_EQ(result->drawFlag, c.draw) << c.label;
        EXPECT_EQ(result->killAll, c.killAll) << c.label;
        EXPECT_EQ(U(result->opponentId), "xyz") << c.label;
    }
}

TEST_F(WarScheduleTest, WarSyncReadsPlayersLiveTwiceOnOneProvider) {
    // The war sync first tries to decide the war early, then closes it, on one provider: both
    // read "playersLive" of both bastions in a batch.
    MemoryDynamicsStore store;
    WarWorld w("", "", StoreProvider(store));
    w.Post(false, "p1", "str_1", true);
    w.Post(true, "e1", "str_1", true);
    w.Launch();
    w.Start();
    // These values go straight into the store, past the bastions' own counters, so the expected
    // victory and funds show that the rules read the store again before judging.
    store.Set("abc_aw_points", "700");
    store.Set("xyz_aw_points", "200");
    store.Set("abc_aw_class_cf", "40");
    // Start has already used the store, so the reads are counted relative to this point.
    const int reads = store.Count("dynamicGet");
    // Both sides have one living soldier, so there is no early decision; the attempt still costs
    // one batched read.
    EXPECT_FALSE(w.rules->TrySetPreviousWarResult());
    EXPECT_EQ(store.Count("dynamicGet"), reads + 1);
    // The second read of the same keys on one provider must not raise an error; an empty message
    // stands for a call that raised none.
    EXPECT_EQ(MessageOf([&] { EXPECT_TRUE(w.rules->FinishPreviousWar()); }), "");
    // One batch for the living counts and class funds, one for the war points.
    EXPECT_EQ(store.Count("dynamicGet"), reads + 3);
    auto result = w.A().GetPreviousWarResult();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->victory);
    // Both sides still have living soldiers, so the win comes from 700 against 200 points and not
    // from an elimination.
    EXPECT_FALSE(result->killAll);
    EXPECT_EQ(w.A().GetWarsWon(), 1);
    // The class funds read from the store go to the alliance's reward.
    EXPECT_EQ(result->rewardAFunds, 100 + 40);
    // The war state is already reset while the previous result fetched above is still available,
    // so rewards can be taken after the war is closed.
    EXPECT_EQ(w.A().GetWarState()->warResult, AllianceWarResult::None);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Warfare::Tests
