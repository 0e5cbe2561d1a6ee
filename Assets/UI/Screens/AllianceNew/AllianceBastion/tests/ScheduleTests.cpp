// The war schedule: rows in UTC order shown in local time (one hour east, and across a clock
// change), the cap that takes the check boxes of unticked rows, who may schedule, the debug
// time grid, Apply's order and its screen block lifted exactly once by a passed or refused
// answer, by nothing being sent, or by the dialog going first.
#include "AllianceBastionTestSupport.h"

#include "Game/Model/Warfare/WarfareRefs.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/State/Exclusions.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Schedule/ScheduleViewModels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests {
namespace TARNWICK_TEST_UNIT {

namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
namespace W = Tarnwick::Game::Model::Warfare;
using Tarnwick::Game::Model::Alliances::Terms::AllyRank;
using Tarnwick::Game::Model::Terms::ValidationResult;

// The time zone is state of the whole process, so the fixture saves TZ before each test and puts
// it back afterwards; otherwise a zone set by one test would leak into later ones.
class ScheduleTest : public RulesTest {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // Copied into a string because a later setenv may invalidate the pointer getenv returned.
        m_Tz = tz ? tz : "";
        // Kept apart from the text, since an unset TZ (system default zone) and an empty one
        // differ, and both are saved as an empty string.
        m_HadTz = tz != nullptr;
    }
    void TearDown() override {
        if (m_HadTz)
            setenv("TZ", m_Tz.c_str(), 1);
        else
            unsetenv("TZ");
        // The C library may keep using the zone it read earlier until tzset reads TZ again.
        tzset();
    }
    static void SetZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::string m_Tz;
    bool m_HadTz = false;
};

// Builds the schedule dialog over a world, with recorders in place of the shell and the orders. It
// has no destructor that ends the view model, so each test calls `vm->Destroy()` itself, some of
// them to check what that releases.
struct Dialog {
    ferrox::Ref<ShellLog> log = ferrox::New<ShellLog>();
    ferrox::Ref<RecordingBastionOrders> orders = ferrox::New<RecordingBastionOrders>();
    ferrox::Ref<ScheduleDialogViewModel> vm;
    Dialog(BastionWorld& w) {
        // Each row is made from the digest's rules and alliance digest for player p1, so p1's rank
        // decides whether its check box can be used.
        auto rows = ScheduleSlotViewModelFactory::Bind(
            w.d.digest, [](Tarnwick::Game::Operators::WarfareDigest* digest, TimeSlotRefRef slot) {
                return ferrox::Ref<IScheduleSlotViewModel>(
                    ScheduleSlotViewModel::New(std::move(slot), digest->_playRules,
                                               digest->GetPlayerAllianceDigest(), S("p1")));
            });
        vm = ScheduleDialogViewModel::New(
            w.d.player, w.Digest(), orders, log->MessageDialog(), log->EnableScreen(),
            log->Action("close"), log->Action("landing page"), w.d.war.world.player.reference, rows,
            log->Action("bastion"), w.Rules());
    }
    IScheduleSlotViewModel& Row(std::int32_t i) { return *vm->items()->get_Item(i); }
    // One flag per row in shown order, read afresh at each call, so a test can compare the whole
    // list before and after a change.
    std::vector<bool> CanTick() {
        std::vector<bool> can;
        for (std::int32_t i = 0; i < vm->items()->get_Count(); ++i)
            can.push_back(Row(i).canSetTime()->get_value());
        return can;
    }
};

TEST_F(ScheduleTest, SlotsShowInLocalTimeOneHourEastAndAcrossAClockChange) {
    // In this POSIX form "CET-1" means one hour east of UTC, as the sign is reversed. Summer time
    // runs from the last Sunday of March to the last Sunday of October.
    SetZone("CET-1CEST,M3.5.0,M10.5.0/3");
    struct Case {
        int day;
        int localHour;
    } cases[] = {{28, 22}, {29, 23}};
    // 29 March 2026 is the Sunday of the change. The slot at 21:30 UTC is 22:30 local on the 28th
    // (UTC+1) and 23:30 on the 29th (UTC+2).
    for (const Case& c : cases) {
        auto local = LocalTimeOfSlot(System::DateTime::Create(2026, 3, c.day, 5, 0, 0), 21, 30);
        EXPECT_EQ(local.Hour(), c.localHour) << c.day;
        EXPECT_EQ(local.Minute(), 30);
        EXPECT_EQ(local.Day(), c.day);
    }
    SetZone("UTC");
    // The hour comes from the slot and not from the time passed in: 23:59 with a slot of 21:30
    // still gives 21.
    EXPECT_EQ(LocalTimeOfSlot(System::DateTime::Create(2026, 3, 1, 23, 59, 0), 21, 30).Hour(), 21);
}

TEST_F(ScheduleTest, RowsFollowTheUtcTimeOfDayAndTheCapTakesTheUntickedBoxes) {
    BastionWorld w(false, false, false, R"(aw_timeslot_cap="2")");
    Dialog dialog(w);
    auto rows = dialog.vm->items();
    ASSERT_EQ(rows->get_Count(), 3);
    EXPECT_EQ(Text(dialog.Row(0).GetId()), "slot_a");
    EXPECT_EQ(Text(dialog.Row(1).GetId()), "slot_b");
    EXPECT_EQ(Text(dialog.Row(2).GetId()), "slot_c");
    EXPECT_EQ(dialog.CanTick(), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(dialog.vm->canSetTime()->get_value()); // nothing ticked
    dialog.Row(0).selected()->set_value(true);
    EXPECT_TRUE(dialog.vm->canSetTime()->get_value());
    dialog.Row(2).selected()->set_value(true);
    // Two ticks reach the cap of 2, so only the unticked middle row loses its box. The ticked rows
    // keep theirs, or the player could not get below the cap again.
    EXPECT_EQ(dialog.CanTick(), (std::vector<bool>{true, false, true}));
    dialog.Row(0).selected()->set_value(false);
    EXPECT_EQ(dialog.CanTick(), (std::vector<bool>{true, true, true}));
    dialog.vm->Destroy();
}

TEST_F(ScheduleTest, OnlyARankWithThePermissionMaySchedule) {
    struct Case {
        AllyRank rank;
        bool may;
    } cases[] = {{AllyRank::Leader, true}, {AllyRank::Officer, true}, {AllyRank::Member, false}};
    for (const Case& c : cases) {
        // A new world per rank, so p9 is enlisted once in each with just the rank under test.
        BastionWorld w(false);
        w.Enlist("p9", c.rank);
        EXPECT_EQ(MaySetSchedule(w.d.player.Get(), S("p9")), c.may) << static_cast<int>(c.rank);
    }
    BastionWorld w(false);
    // A player who was never enlisted has no rank in the alliance and is refused like a plain
    // member.
    EXPECT_FALSE(MaySetSchedule(w.d.player.Get(), S("nobody")));
}

// The rows follow the player's rank while the dialog is open: a demotion takes every check box
// at once, a promotion gives them back, and the rows stop listening once they are gone.
TEST_F(ScheduleTest, RowsFollowThePlayersRankWhileTheDialogIsOpen) {
    BastionWorld w(false);
    Dialog dialog(w);
    auto me = w.d.war.A().GetAllyState(S("p1"));
    ASSERT_TRUE(me);
    // The expected list is sized from the rows themselves, so the test holds for whatever number
    // of slots the world sets up.
    ASSERT_EQ(dialog.CanTick(), std::vector<bool>(dialog.vm->items()->get_Count(), true));
    const struct {
        AllyRank rank;
        bool can;
    } steps[] = {{AllyRank::Member, false}, {AllyRank::Officer, true}, {AllyRank::Initiate, false}};
    for (const auto& step : steps) {
        // The state is changed before the event is raised, so the new rank is seen whether a
        // listener reads the state or the event's argument.
        me->rank = step.rank;
        w.d.player->rankChanged.Raise(step.rank);
        EXPECT_EQ(dialog.CanTick(), std::vector<bool>(dialog.vm->items()->get_Count(), step.can))
            << static_cast<int>(step.rank);
    }
    dialog.vm->Destroy();
    // No handler may be left after Destroy; one that stayed would be called for rows already taken
    // down.
    EXPECT_FALSE(w.d.player->rankChanged.handlers);
}

TEST_F(ScheduleTest, DebugGridNeedsOnlyASoldierOutsideTheHeadquarters) {
    BastionWorld w(false);
    // The slot list is empty, so there is no row to tick and Apply can only be enabled by the
    // debug grid's own rule.
    w.d.war.A().SetWarTimeslots(Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New(),
                                W::TimeGrid::Debug_Mode);
    Dialog dialog(w);
    EXPECT_TRUE(dialog.vm->isDebugTimeGridMode()->get_value());
    EXPECT_TRUE(dialog.vm->canSetTime()->get_value());
    w.d.war.ClearSoldiers();
    // Called directly to have `canSetTime` worked out again now that no soldier is left.
    dialog.vm->HandleSlotSelectedChanged();
    EXPECT_FALSE(dialog.vm->canSetTime()->get_value());
    dialog.vm->Destroy();
}

TEST_F(ScheduleTest, TheTutorialsForcedScheduleEnablesApplyExactlyAtTheCap) {
    BastionWorld w(false, false, false, R"(aw_timeslot_cap="2")");
    w.d.war.world.player.rules->GetExclusions()->AddExclusion(
        ferrox::New<Ex::UI_ForceScheduleAllWars>());
    Dialog dialog(w);
    dialog.Row(0).selected()->set_value(true);
    // One tick of two is not enough here, while without the exclusion a single tick already
    // enables Apply.
    EXPECT_FALSE(dialog.vm->canSetTime()->get_value());
    dialog.Row(1).selected()->set_value(true);
    EXPECT_TRUE(dialog.vm->canSetTime()->get_value());
    dialog.vm->Destroy();
}

TEST_F(ScheduleTest, ApplySendsTheTickedSlotsAndEveryEndOfTheOrderLiftsTheBlockOnce) {
    // Each way an order can end runs in a fresh world, and each must bring the block count back to
    // 0 and keep it there through Destroy.
    enum class End { Passed, Refused, NothingSent, DialogGone, Unanswered };
    for (End end :
         {End::Passed, End::Refused, End::NothingSent, End::DialogGone, End::Unanswered}) {
        BastionWorld w(false);
        Dialog dialog(w);
        dialog.orders->sendNothing = end == End::NothingSent;
        dialog.Row(1).selected()->set_value(true);
        dialog.Row(2).selected()->set_value(true);
        dialog.vm->Apply();
        if (end == End::NothingSent) {
            EXPECT_EQ(dialog.log->blocks, 0);
            EXPECT_FALSE(dialog.vm->IsBlocking());
            ASSERT_FALSE(dialog.log->calls.empty());
            // `rfind(text, 0) == 0` asks whether the call starts with the text, so whatever
            // follows the message id does not matter.
            EXPECT_EQ(dialog.log->calls.back().rfind("message IDS_ERROR", 0), 0u);
            dialog.vm->Destroy();
            EXPECT_EQ(dialog.log->blocks, 0);
            continue;
        }
        // The order carries the ids of rows 1 and 2 only, in row order; slot_a was not ticked.
        ASSERT_EQ(dialog.orders->sent, (std::vector<std::string>{"slots slot_b slot_c"}));
        EXPECT_EQ(dialog.log->blocks, 1);
        dialog.vm->Apply(); // a second press while the order is out sends nothing
        EXPECT_EQ(dialog.orders->sent.size(), 1u);
        if (end == End::Unanswered) {
            // The command ends without an answer: unblocked, told, and left open to try again.
            ASSERT_EQ(dialog.orders->failures.size(), 1u);
            dialog.orders->failures[0]->Invoke();
            // The repeated failure must change nothing: the log stays at three calls, with the
            // error message as the last.
            dialog.orders->failures[0]->Invoke();
            EXPECT_EQ(dialog.log->blocks, 0);
            ASSERT_EQ(dialog.log->calls.size(), 3u);
            EXPECT_EQ(dialog.log->calls[2].rfind("message IDS_ERROR", 0), 0u);
            dialog.vm->Apply();
            EXPECT_EQ(dialog.orders->sent.size(), 2u);
            // The retry's order is still out, so this Destroy has to lift the second block.
            dialog.vm->Destroy();
            EXPECT_EQ(dialog.log->blocks, 0);
            continue;
        }
        if (end == End::DialogGone) {
            dialog.vm->Destroy();
            EXPECT_EQ(dialog.log->blocks, 0);
            // The answer comes after the dialog has gone. It must neither release again nor close,
            // so the log stays at "block", "release".
            dialog.orders->Answer(0, true);
            EXPECT_EQ(dialog.log->blocks, 0);
            EXPECT_EQ(dialog.log->calls, (std::vector<std::string>{"block", "release"}));
            continue;
        }
        dialog.orders->Answer(0, end == End::Passed,
                              end == End::Passed
                                  ? ValidationResult::Passed
                                  : ValidationResult::RankDoesntHavePermissionToSetWarTimeSlot);
        EXPECT_EQ(dialog.log->blocks, 0);
        EXPECT_EQ(dialog.log->calls.back(), "close");
        // A refusal puts its message third of four calls, ahead of the closing "close"; a pass has
        // no message. The size is tested first so that `calls[2]` is read only when it exists.
        const bool told = dialog.log->calls.size() == 4u &&
                          dialog.log->calls[2].rfind("message IDS_ERROR", 0) == 0;
        EXPECT_EQ(told, end == End::Refused);
        dialog.vm->Destroy();
        EXPECT_EQ(dialog.log->blocks, 0);
    }
}

TEST_F(ScheduleTest, AWarStartingSendsThePlayerToTheBastionAndLosingTheAllianceToTheLandingPage) {
    BastionWorld w(false);
    Dialog dialog(w);
    w.d.StartWar();
    w.d.player->allianceChanged.Raise();
    // The exact list shows that each event led to one move, in the order raised, and that the
    // war's start did not also send the player to the landing page.
    EXPECT_EQ(dialog.log->calls, (std::vector<std::string>{"bastion", "landing page"}));
    dialog.vm->Destroy();
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests
