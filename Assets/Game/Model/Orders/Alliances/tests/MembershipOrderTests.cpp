// Joining, leaving and kicking: the validation orderings (first failure wins), the targets in
// order with their parameters, pushes on the alliance's channel, history entries and the war
// descheduling when too few members stay.
#include "AllianceOrdersTestSupport.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using VR = ValidationResult;
namespace Pushes = ::Vorn::Tarnwick::Game::Model::Alliances::Pushes;
namespace HistoryOps = ::Vorn::Tarnwick::Game::Model::Alliances::State;

// The order of the names matters: the join and kick tests compare them one by one with the
// targets, at 6 + i and 5 + i. The names are the alliance's id and a suffix, so the list is good
// for "abc" alone.
const std::vector<std::string> kSixBoards = {
    "abcWarPoints", "abcVillains", "abcXP", "abcXPNoDonations", "abcFunds", "abcFundsNoDonations"};

// Each row runs one join in a fresh world. Where a player breaks two rules, as q2 does by joining
// the warring "abc" from "xyz", the code shows which rule is checked first.
TEST_F(AllianceOrdersTest, JoinValidationFirstFailureWins) {
    struct Case {
        const char* name;
        const char* player;
        const char* alliance;
        std::function<void(AllianceOrdersWorld&)> setup;
        VR expected;
    };
    const Case cases[] = {
        {"unknown alliance", "f1", "nope", {}, VR::AllianceDoesNotExist},
        // At war refuses before the player's own alliance is looked at.
        {"at war", "q2", "abc", [](AllianceOrdersWorld& w) { w.AtWar(*w.abc); },
         VR::CantJoinAllianceDuringWar},
        {"already in one", "q2", "abc", {}, VR::PlayerIsInAllianceAlready},
        {"full", "f1", "abc",
         [](AllianceOrdersWorld& w) {
             // Sets the count that the host reports, which is what the cap is compared with. The
             // roster itself keeps its four members.
             w.host.Alliance("abc")->groupSize = w.abc->GetEffectiveMaxAllies();
         },
         VR::AllianceMemberCapReached},
        {"zero members skip the cap", "f1", "abc",
         [](AllianceOrdersWorld& w) { w.host.Alliance("abc")->groupSize = 0; }, VR::Passed},
        {"closed", "f1", "xyz", {}, VR::AllianceIsNotOpen},
        {"level too low", "f2", "abc",
         [](AllianceOrdersWorld& w) { w.abc->GetState()->playerLevelRequired = 3; },
         VR::PlayersLevelIsBelowRequired},
        {"one below the cap", "f1", "abc",
         [](AllianceOrdersWorld& w) {
             // With the "full" row this fixes the limit: a count equal to the cap is refused, and
             // one less still lets the last member in.
             w.host.Alliance("abc")->groupSize = w.abc->GetEffectiveMaxAllies() - 1;
         },
         VR::Passed},
    };
    for (const Case& c : cases) {
        AllianceOrdersWorld w;
        if (c.setup)
            c.setup(w);
        auto order = AllianceJoinOrder::New();
        order->args->allianceId = S(c.alliance);
        HostRun run = w.RunAs(c.player, order);
        EXPECT_EQ(Name(CodeOf(run)), Name(c.expected)) << c.name;
        // The run's flag and the response's code have to agree: validated is true for Passed and
        // false for every refusal in the table.
        EXPECT_EQ(run.validated, c.expected == VR::Passed) << c.name;
        if (c.expected != VR::Passed) {
            EXPECT_EQ(TargetNames(run), std::vector<std::string>{"ResponseManifest"}) << c.name;
        }
    }
}

TEST_F(AllianceOrdersTest, JoinRegistersThirteenTargetsAndBroadcastsThePush) {
    AllianceOrdersWorld w;
    auto order = AllianceJoinOrder::New();
    order->args->allianceId = S("abc");
    HostRun run = w.RunAs("f1", order);
    ASSERT_TRUE(run.validated);
    // The order loads the requester first, then the alliance named in the arguments, then the
    // requester's own alliance.
    EXPECT_EQ(run.steps,
              (std::vector<std::string>{"RequesterStateManifest", "AllianceStateManifest",
                                        "MyAllianceStateManifest"}));
    // The indexes below go up to 12, so a shorter list has to end the test here. The 13 are six
    // membership and message targets, six boards and the response.
    ASSERT_EQ(run.targets.size(), 13u);
    std::vector<std::string> expected = {"JoinGroupTargetManifest",
                                         "WriteAllyStateManifest",
                                         "ClearApplicationsListForPlayerManifest",
                                         "ClearInvitesListForPlayerManifest",
                                         "BroadcastNotificationManifest",
                                         "AddHistoryEntryManifest"};
    for (int i = 0; i < 6; ++i)
        expected.push_back("SetLeaderboardEntryManifest");
    expected.push_back("ResponseManifest");
    EXPECT_EQ(TargetNames(run), expected);
    EXPECT_EQ(TextOf(run.targets[0], "groupId"), "abc");
    EXPECT_EQ(TextOf(run.targets[0], "playerId"), "f1");
    auto* ally = dynamic_cast<AllyState*>(ObjectOf(run.targets[1], "state"));
    ASSERT_NE(ally, nullptr);
    EXPECT_EQ(U(ally->nickname), "Fay");
    EXPECT_EQ(ally->rank, AllyRank::Initiate);
    EXPECT_TRUE(w.abc->GetStructureWithSoldier(S("f1"))); // a free soldier slot
    EXPECT_EQ(TextOf(run.targets[4], "groupId"), "AllianceNotifications@abc");
    auto* push = dynamic_cast<Pushes::AllianceJoinPush*>(ObjectOf(run.targets[4], "notification"));
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(U(push->allianceId), "abc");
    EXPECT_EQ(U(push->historyEntry->allyName), "Fay");
    EXPECT_EQ(U(push->historyEntry->GetDescription()), "Fay joined the alliance");
    // Compares addresses, not contents: the push and the history target must share one entry
    // object, so that the channel and the stored history tell the same thing.
    EXPECT_EQ(ObjectOf(run.targets[5], "entry"), push->historyEntry.Get());
    EXPECT_EQ(TextOf(run.targets[5], "groupId"), "abc");
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(TextOf(run.targets[6 + i], "leaderboard"), kSixBoards[i]);
        // A new member enters the alliance's boards with 0. The entries name the player and no
        // group, since the board's name already holds the alliance's id.
        EXPECT_EQ(LongOf(run.targets[6 + i], "score"), 0);
        EXPECT_EQ(TextOf(run.targets[6 + i], "playerId"), "f1");
        EXPECT_FALSE(run.targets[6 + i].parameters->contains(S("groupId")));
    }
    // The response target carries the response object itself, not a copy.
    EXPECT_EQ(ObjectOf(run.targets[12], "payload"), run.response.Get());
    auto* result = dynamic_cast<AllianceOrderResponse*>(run.response.Get());
    ASSERT_TRUE(result->pushRevisions);
    // The one revision belongs to the push for the joining player, who also appears among the
    // client pushes below.
    EXPECT_EQ(result->pushRevisions->Count(), 1);
    EXPECT_TRUE(order->affilates->clientPushes->ContainsKey(S("f1")));
}

// The rows give the code for each refusal, and the run after them checks what a leave does when
// enough members stay.
TEST_F(AllianceOrdersTest, LeaveValidationAndTargets) {
    struct Case {
        const char* name;
        const char* player;
        std::function<void(AllianceOrdersWorld&)> setup;
        VR expected;
    };
    // The war row uses the leader, who could not leave in peace either. His code there is the
    // war's, so the war is checked before the rank. In the first row the host loses its rules for
    // "abc", which makes the alliance unknown.
    const Case cases[] = {
        {"unknown alliance", "p3",
         [](AllianceOrdersWorld& w) { w.host.Alliance("abc")->rules = nullptr; },
         VR::AllianceDoesNotExist},
        {"at war", "p1", [](AllianceOrdersWorld& w) { w.AtWar(*w.abc); },
         VR::AllyCantLeaveDuringWar},
        {"not a member", "f1", {}, VR::RequesterIsNotInAlliance},
        {"leader", "p1", {}, VR::LeaderCantLeaveAlliance},
        {"member", "p3", {}, VR::Passed},
    };
    for (const Case& c : cases) {
        AllianceOrdersWorld w;
        if (c.setup)
            c.setup(w);
        auto order = AllianceLeaveOrder::New();
        order->SetMyAllianceId(S("abc"));
        HostRun run = w.RunAs(c.player, order);
        EXPECT_EQ(Name(CodeOf(run)), Name(c.expected)) << c.name;
    }

    // Four members: three stay, the war minimum: no descheduling, five targets.
    AllianceOrdersWorld w;
    auto order = AllianceLeaveOrder::New();
    order->SetMyAllianceId(S("abc"));
    HostRun run = w.RunAs("p3", order);
    EXPECT_EQ(TargetNames(run),
              (std::vector<std::string>{"LeaveGroupManifest", "DeleteAllyStateManifest",
                                        "BroadcastNotificationManifest", "AddHistoryEntryManifest",
                                        "ResponseManifest"}));
    // Leaving also frees the soldier slot that the member held, so the structure lookup finds
    // nothing for him.
    EXPECT_FALSE(w.abc->GetStructureWithSoldier(S("p3")));
    auto* push = dynamic_cast<Pushes::AllianceLeavePush*>(ObjectOf(run.targets[2], "notification"));
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(U(push->historyEntry->GetDescription()), "Cid left the alliance");
    // The player who leaves gets a push of his own besides the broadcast.
    EXPECT_TRUE(order->affilates->clientPushes->ContainsKey(S("p3")));
}

TEST_F(AllianceOrdersTest, LeaveWithTooFewStayingDeschedulesTheWar) {
    AllianceOrdersWorld w;
    // The order counts with the size that the host reports, so the roster may keep its four
    // members here.
    w.host.Alliance("abc")->groupSize = 3; // two stay, below the minimum of 3
    auto slots = ClientKit::Reference::StringList::Element::New();
    slots->Add(S("slot_a"));
    // Gives the alliance a chosen slot and a mode other than None. Without this the reset checked
    // at the end would look the same as doing nothing.
    w.abc->SetWarTimeslots(slots, Model::Warfare::TimeGrid::Configured);
    auto order = AllianceLeaveOrder::New();
    order->SetMyAllianceId(S("abc"));
    HostRun run = w.RunAs("p3", order);
    // The five targets of an ordinary leave, with two more in front of the response: the removal
    // from matchmaking at 4 and the broadcast of the new timeslots at 5.
    ASSERT_EQ(run.targets.size(), 7u);
    EXPECT_EQ(run.targets[4].manifest, "RemoveFromAWMatchmakingManifest");
    EXPECT_EQ(TextOf(run.targets[4], "alliance"), "abc");
    auto* tables = dynamic_cast<Plexa::Collections::Generic::LinqList<ferrox::StringRef>*>(
        ObjectOf(run.targets[4], "tables"));
    ASSERT_NE(tables, nullptr);
    std::vector<std::string> names;
    for (const auto& table : *tables)
        names.push_back(U(table));
    // The alliance chose slot_a alone, yet it is taken out of each slot's table and the debug
    // table. The removal does not depend on the slots it has stored.
    EXPECT_EQ(names, (std::vector<std::string>{"slot_a", "slot_b", "slot_c", "timeslot_debug"}));
    EXPECT_EQ(run.targets[5].manifest, "BroadcastNotificationManifest");
    EXPECT_EQ(TextOf(run.targets[5], "groupId"), "AllianceNotifications@abc");
    auto* push = dynamic_cast<Pushes::AllianceTimeslotsChangedPush*>(
        ObjectOf(run.targets[5], "notification"));
    ASSERT_NE(push, nullptr);
    // The push announces the state after the descheduling, mode None and no slots, and the
    // alliance's own state has to match it.
    EXPECT_EQ(push->timeGridMode, Model::Warfare::TimeGrid::None);
    EXPECT_EQ(push->slotIds->Count(), 0);
    EXPECT_EQ(w.abc->GetTimeGridMode(), Model::Warfare::TimeGrid::None);
    EXPECT_EQ(w.abc->GetState()->timeSlotIds->Count(), 0);
    EXPECT_FALSE(order->affilates->clientPushes->ContainsKey(S("p1"))); // broadcast only
}

// Walks through who may kick whom, with a fresh world per row because a passed kick changes the
// roster.
TEST_F(AllianceOrdersTest, KickValidationFirstFailureWins) {
    struct Case {
        const char* name;
        const char* kicker;
        const char* target;
        bool war;
        VR expected;
    };
    // Two different codes separate the rank cases. A Member or Initiate may not kick at all, while
    // an officer may kick but not the leader. f1 sends the id "abc" like the others and is refused
    // because he belongs to no alliance.
    const Case cases[] = {
        {"no alliance", "f1", "p3", false, VR::AllianceDoesNotExist},
        {"at war", "p1", "p3", true, VR::AllyCantLeaveDuringWar},
        {"target elsewhere", "p1", "q2", false, VR::TargetIsNotInAlliance},
        {"member kicks", "p3", "p4", false, VR::RankDoesntHavePermissionToKick},
        {"initiate kicks", "p4", "p3", false, VR::RankDoesntHavePermissionToKick},
        {"officer kicks leader", "p2", "p1", false, VR::AllyNotEligibleToKick},
        {"officer kicks member", "p2", "p3", false, VR::Passed},
        {"officer kicks initiate", "p2", "p4", false, VR::Passed},
        {"leader kicks officer", "p1", "p2", false, VR::Passed},
    };
    for (const Case& c : cases) {
        AllianceOrdersWorld w;
        if (c.war)
            w.AtWar(*w.abc);
        auto order = AllianceKickOrder::New();
        order->SetMyAllianceId(S("abc"));
        order->args->targetAllyId = S(c.target);
        HostRun run = w.RunAs(c.kicker, order);
        EXPECT_EQ(Name(CodeOf(run)), Name(c.expected)) << c.name;
    }
}

TEST_F(AllianceOrdersTest, KickRegistersTwelveTargetsAndNotifiesTheKicked) {
    AllianceOrdersWorld w;
    auto order = AllianceKickOrder::New();
    order->SetMyAllianceId(S("abc"));
    order->args->targetAllyId = S("p3");
    HostRun run = w.RunAs("p2", order);
    ASSERT_TRUE(run.validated);
    std::vector<std::string> expected = {"KickMemberManifest", "DeleteAllyStateManifest",
                                         "BroadcastNotificationManifest", "NotificationManifest",
                                         "AddHistoryEntryManifest"};
    for (int i = 0; i < 6; ++i)
        expected.push_back("RemoveLeaderboardEntryManifest");
    expected.push_back("ResponseManifest");
    EXPECT_EQ(TargetNames(run), expected);
    // Bob runs the order, but the kick target names the alliance's owner as the acting player and
    // the kicked one under "memberId".
    EXPECT_EQ(TextOf(run.targets[0], "playerId"), "p1"); // the owner
    EXPECT_EQ(TextOf(run.targets[0], "memberId"), "p3");
    EXPECT_EQ(TextOf(run.targets[0], "groupId"), "abc");
    auto* push = dynamic_cast<Pushes::AllianceKickPush*>(ObjectOf(run.targets[2], "notification"));
    ASSERT_NE(push, nullptr);
    // The broadcast and the direct notification share one push object, so a change to it would
    // show in both.
    EXPECT_EQ(ObjectOf(run.targets[3], "notification"), push);
    EXPECT_EQ(U(push->historyEntry->GetDescription()), "Cid was kicked by Bob");
    EXPECT_TRUE(order->affilates->clientPushes->ContainsKey(S("p3")));
    for (int i = 0; i < 6; ++i) {
        // Five targets come before the boards here, one fewer than in a join, hence 5 + i. The
        // names run in the same order as when the member was entered.
        EXPECT_EQ(TextOf(run.targets[5 + i], "leaderboard"), kSixBoards[i]);
        EXPECT_EQ(TextOf(run.targets[5 + i], "playerId"), "p3");
    }
    auto* result = dynamic_cast<AllianceKickOrderResponse*>(run.response.Get());
    ASSERT_NE(result, nullptr);
    // The response hands the kicker the same history entry object that the push carries.
    EXPECT_EQ(result->historyEntry.Get(), push->historyEntry.Get());
    EXPECT_EQ(result->pushRevisions->Count(), 1);
    // The kicked member's soldier slot is free again, as it is after a leave.
    EXPECT_FALSE(w.abc->GetStructureWithSoldier(S("p3")));
}

TEST_F(AllianceOrdersTest, KickWithMailAndTooFewStayingDeschedules) {
    AllianceOrdersWorld w;
    w.host.Alliance("abc")->groupSize = 3; // two stay, below the war minimum of 3
    auto order = AllianceKickOrder::New();
    order->SetMyAllianceId(S("abc"));
    order->args->targetAllyId = S("p4");
    // The backend may supply the kick mail; the order then mails the kicked member.
    order->MutableStates().kickMail = ferrox::New<Mails::AllianceKickMail>();
    HostRun run = w.RunAs("p1", order);
    ASSERT_TRUE(run.validated);
    // The twelve targets of a plain kick, the mail and two for the descheduling. The mail at 5
    // moves the six boards to 6 to 11, so the descheduling stands at 12 and 13 and the response at
    // 14.
    ASSERT_EQ(run.targets.size(), 15u);
    EXPECT_EQ(run.targets[5].manifest, "MailManifest");
    EXPECT_EQ(TextOf(run.targets[5], "subject"), "Alliance Kick Mail");
    EXPECT_EQ(TextOf(run.targets[5], "playerId"), "p4"); // the kicked member's own mail
    auto* recipients = dynamic_cast<Plexa::Collections::Generic::LinqList<ferrox::StringRef>*>(
        ObjectOf(run.targets[5], "recipients"));
    ASSERT_NE(recipients, nullptr);
    ASSERT_EQ(recipients->Count(), 1);
    EXPECT_EQ(U((*recipients)[0]), "p4");
    // The kick mail lasts 30 days from the world's clock, much longer than the 600 seconds of an
    // invite mail.
    EXPECT_EQ(run.targets[5].parameters->getAs<System::DateTime>(S("expireDate")),
              w.base.player.clock->now.AddDays(30));
    EXPECT_EQ(run.targets[12].manifest, "RemoveFromAWMatchmakingManifest");
    EXPECT_EQ(run.targets[13].manifest, "BroadcastNotificationManifest");
    EXPECT_TRUE(dynamic_cast<Pushes::AllianceTimeslotsChangedPush*>(
        ObjectOf(run.targets[13], "notification")));
    EXPECT_EQ(run.targets[14].manifest, "ResponseManifest");
}

// A kick sent without the alliance id still finds the requester's own alliance by his
// membership; when it leaves too few members, that alliance is the one taken out of the war
// tables and told on its channel.
TEST_F(AllianceOrdersTest, KickWithoutTheAllianceIdDeschedulesTheRequestersAlliance) {
    AllianceOrdersWorld w;
    // One kick leaves two members, below the war minimum of 3, which brings in the descheduling
    // that needs the alliance's id.
    w.host.Alliance("abc")->groupSize = 3;
    auto order = AllianceKickOrder::New();
    order->args->targetAllyId = S("p4");
    HostRun run = w.RunAs("p1", order);
    ASSERT_TRUE(run.validated);
    // Without a mail the two descheduling targets follow the boards directly, at 11 and 12, and
    // the response is at 13.
    ASSERT_EQ(run.targets.size(), 14u);
    EXPECT_EQ(run.targets[11].manifest, "RemoveFromAWMatchmakingManifest");
    // The arguments hold no id, so "abc" can come from the requester's membership alone. An order
    // that copied the argument would send an empty name to matchmaking and broadcast on a channel
    // without an alliance.
    EXPECT_EQ(TextOf(run.targets[11], "alliance"), "abc");
    EXPECT_EQ(run.targets[12].manifest, "BroadcastNotificationManifest");
    EXPECT_EQ(TextOf(run.targets[12], "groupId"), "AllianceNotifications@abc");
    auto* push = dynamic_cast<Pushes::AllianceTimeslotsChangedPush*>(
        ObjectOf(run.targets[12], "notification"));
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(U(push->allianceId), "abc");
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances::Tests
