// A hostile client on the alliance membership orders (joining, leaving, kicking, applications
// and invites, renaming, disbanding, the alliance cheat): records of another alliance or
// another player, alliances not held, members of other alliances, ranks without the right. Each
// is refused with its validation result before the rules run, nothing goes out but the
// response, and the requester's state and both alliances' states are, byte for byte in their
// JSON form, what they were. One sound row per order passes and changes the state or sends its
// targets.
#include "AllianceOrdersTestSupport.h"
#include "HostileTables.h"

#include "Game/Rules/State/PlayState.h"

#include <functional>

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using VR = ValidationResult;
using OrderRef = ferrox::Ref<ClientKit::Orders::Order>;
using ::Vorn::Tarnwick::Game::Orders::Tests::MessageOf;
using ::Vorn::Tarnwick::Game::Orders::Tests::ToJsonText;

// The alliance is an argument here, because the player who joins has none yet. Leave, Kick,
// Invite, Rename and Disband state the requester's own alliance through SetMyAllianceId instead.
OrderRef Join(const char* alliance) {
    auto order = AllianceJoinOrder::New();
    order->args->allianceId = S(alliance);
    return OrderRef(order);
}

// The alliance set here is the client's claim and need not be true: "p3" of "abc" names "xyz" in
// one row and is refused as not being in it.
OrderRef Leave(const char* alliance) {
    auto order = AllianceLeaveOrder::New();
    order->SetMyAllianceId(S(alliance));
    return OrderRef(order);
}

// Two names can be wrong independently. Kick("abc", "q2") by "p1" fails on the target, while
// Kick("xyz", "q2") by the same player fails on the requester.
OrderRef Kick(const char* alliance, const char* target) {
    auto order = AllianceKickOrder::New();
    order->SetMyAllianceId(S(alliance));
    order->args->targetAllyId = S(target);
    return OrderRef(order);
}

// The id and the nickname are the same for each record, whichever player it names, so rows differ
// only by player and group.
ferrox::Ref<ApplicationState> Application(const char* player, const char* group) {
    ferrox::Ref<ApplicationState> application = ferrox::New<ApplicationState>();
    application->id = S("app-1");
    application->playerId = S(player);
    application->nickname = S("Fay");
    application->groupName = S(group);
    return application;
}

// The alliance is given twice, as an argument and inside the record. The row with "abc" and a
// record for "xyz" lets the two disagree and expects InvalidArgs.
OrderRef AcceptApplication(const char* alliance, const char* player, const char* group) {
    auto order = AllianceAcceptApplicationOrder::New();
    order->args->allianceId = S(alliance);
    order->args->applicationState = Application(player, group);
    return OrderRef(order);
}

// The claimed id is what the order says about its requester, not who runs it. Run as "p2" with
// "p1" claimed, it is refused with InvalidArgs; with "p2" claimed and the application on file, it
// passes. The alliance is fixed to "abc" in both places.
OrderRef RejectApplication(const char* claimed, const char* player) {
    auto order = AllianceRejectApplicationOrder::New();
    order->args->allianceId = S("abc");
    order->args->requesterPlayerId = S(claimed);
    order->args->applicationState = Application(player, "abc");
    return OrderRef(order);
}

// The client supplies the whole invite record, so the player and the group in it are claims. The
// rows test them against the player who runs the order and against what the alliance has sent.
OrderRef AcceptInvite(const char* player, const char* group) {
    ferrox::Ref<InviteState> invite = ferrox::New<InviteState>();
    invite->id = S("inv-1");
    invite->playerId = S(player);
    invite->groupName = S(group);
    auto order = AllianceAcceptInviteOrder::New();
    order->args->inviteState = invite;
    return OrderRef(order);
}

// The invite id is fixed and no row records an invite under it; the claimed player alone decides
// between the refused row and the sound one.
OrderRef RejectInvite(const char* claimed) {
    auto order = AllianceRejectInviteOrder::New();
    order->args->inviteId = S("inv-9");
    order->args->playerId = S(claimed);
    return OrderRef(order);
}

OrderRef Invite(const char* alliance, const char* player) {
    auto order = AllianceSendInviteOrder::New();
    order->SetMyAllianceId(S(alliance));
    order->args->targetPlayerId = S(player);
    return OrderRef(order);
}

// Takes a std::string so that a row can build a name of a given length, such as the 21 letters of
// the name past its limit. It is passed on through c_str(), so a name with a null character inside
// would end there.
OrderRef Rename(const char* alliance, const std::string& name) {
    auto order = ChangeAllianceNameOrder::New();
    order->SetMyAllianceId(S(alliance));
    order->args->displayName = S(name.c_str());
    return OrderRef(order);
}

OrderRef Disband(const char* alliance) {
    auto order = AllianceDisbandOrder::New();
    order->SetMyAllianceId(S(alliance));
    return OrderRef(order);
}

struct Case {
    const char* name;
    // The player the order runs as, and also the one whose state goes into the snapshot. It is
    // independent of any player named in the order.
    const char* requester;
    std::function<void(AllianceOrdersWorld&)> setup; // may be empty
    // Takes no world, unlike the setup, so an order can be built without one. The table
    // registration below relies on this.
    std::function<OrderRef()> order;
    VR code; // Passed: the sound row of its order
};

std::vector<Case> Cases() {
    // Puts "abc" at war before the order runs. The leave and disband rows that use it repeat their
    // sound rows in everything else, so the war is the only cause of the refusal.
    const auto war = [](AllianceOrdersWorld& w) { w.AtWar(*w.abc); };
    // Makes "abc" full by raising the size on the host's record to the limit that the alliance
    // itself reports. No member is added, so the requester's own membership is as in the sound
    // row.
    const auto full = [](AllianceOrdersWorld& w) {
        w.host.Alliance("abc")->groupSize = w.abc->GetEffectiveMaxAllies();
    };
    // The expected results show the roles. "p1" leads "abc"; "p2" may kick, invite and handle
    // applications but not rename or disband; "p3" is a member without those rights; "q1" and "q2"
    // are not in "abc", and "q2" is in another alliance; "f1" is free to join. A change to these
    // players in the shared world would shift many rows at once.
    return {
        {"join: an alliance that does not exist",
         "f1",
         {},
         [] { return Join("nope"); },
         VR::AllianceDoesNotExist},
        {"join: from a member of another alliance",
         "q2",
         {},
         [] { return Join("abc"); },
         VR::PlayerIsInAllianceAlready},
        {"join: a closed alliance", "f1", {}, [] { return Join("xyz"); }, VR::AllianceIsNotOpen},
        {"join: a full alliance", "f1", full, [] { return Join("abc"); },
         VR::AllianceMemberCapReached},
        {"join: sound", "f1", {}, [] { return Join("abc"); }, VR::Passed},
        {"leave: an alliance one is not in",
         "f1",
         {},
         [] { return Leave("abc"); },
         VR::RequesterIsNotInAlliance},
        {"leave: naming another alliance",
         "p3",
         {},
         [] { return Leave("xyz"); },
         VR::RequesterIsNotInAlliance},
        {"leave: during a war", "p3", war, [] { return Leave("abc"); }, VR::AllyCantLeaveDuringWar},
        {"leave: sound", "p3", {}, [] { return Leave("abc"); }, VR::Passed},
        {"kick: a member of another alliance",
         "p1",
         {},
         [] { return Kick("abc", "q2"); },
         VR::TargetIsNotInAlliance},
        {"kick: naming another alliance",
         "p1",
         {},
         [] { return Kick("xyz", "q2"); },
         VR::RequesterIsNotInAlliance},
        {"kick: without the right",
         "p3",
         {},
         [] { return Kick("abc", "p4"); },
         VR::RankDoesntHavePermissionToKick},
        {"kick: the leader", "p2", {}, [] { return Kick("abc", "p1"); }, VR::AllyNotEligibleToKick},
        {"kick: sound", "p2", {}, [] { return Kick("abc", "p3"); }, VR::Passed},
        {"accept application: a record of another alliance",
         "p2",
         {},
         [] { return AcceptApplication("abc", "f1", "xyz"); },
         VR::InvalidArgs},
        {"accept application: an applicant who does not exist",
         "p2",
         {},
         [] { return AcceptApplication("abc", "ghost", "abc"); },
         VR::InvalidArgs},
        {"accept application: an applicant in another alliance",
         "p2",
         {},
         [] { return AcceptApplication("abc", "q2", "abc"); },
         VR::PlayerIsInAllianceAlready},
        {"accept application: for an alliance one is not in",
         "q1",
         {},
         [] { return AcceptApplication("abc", "f1", "abc"); },
         VR::RequesterIsNotInAlliance},
        {"accept application: without the right",
         "p3",
         {},
         [] { return AcceptApplication("abc", "f1", "abc"); },
         VR::RankDoesntHavePermissionToManageApplication},
        {"accept application: sound", "p2",
         [](AllianceOrdersWorld& w) { w.data.joinRequests["abc"].push_back("f1"); },
         [] { return AcceptApplication("abc", "f1", "abc"); }, VR::Passed},
        {"accept application: one the player never sent",
         "p2",
         {},
         [] { return AcceptApplication("abc", "f1", "abc"); },
         VR::InvalidArgs},
        {"reject application: another officer named as the requester",
         "p2",
         {},
         [] { return RejectApplication("p1", "f1"); },
         VR::InvalidArgs},
        {"reject application: without the right",
         "p3",
         {},
         [] { return RejectApplication("p3", "f1"); },
         VR::RankDoesntHavePermissionToManageApplication},
        {"reject application: sound", "p2",
         [](AllianceOrdersWorld& w) { w.data.joinRequests["abc"].push_back("f1"); },
         [] { return RejectApplication("p2", "f1"); }, VR::Passed},
        {"reject application: one the player never sent", "p2",
         [](AllianceOrdersWorld& w) { w.data.joinRequests["xyz"].push_back("f1"); },
         [] { return RejectApplication("p2", "f1"); }, VR::InvalidArgs},
        {"accept invite: another player's invite",
         "f1",
         {},
         [] { return AcceptInvite("f2", "abc"); },
         VR::InvalidArgs},
        {"accept invite: an alliance that does not exist",
         "f1",
         {},
         [] { return AcceptInvite("f1", "nope"); },
         VR::AllianceDoesNotExist},
        {"accept invite: from a member of another alliance",
         "q2",
         {},
         [] { return AcceptInvite("q2", "abc"); },
         VR::PlayerIsInAllianceAlready},
        {"accept invite: a full alliance", "f1", full, [] { return AcceptInvite("f1", "abc"); },
         VR::AllianceMemberCapReached},
        {"accept invite: sound", "f1",
         [](AllianceOrdersWorld& w) {
             // The alliance's side of the invite has to be on record for the sound row. The next
             // row sends the same invite without this setup and gets InvalidArgs, so the record
             // the client sends is not enough by itself.
             w.host.RecordInvite({"p2", "f1", "abc"});
         },
         [] { return AcceptInvite("f1", "abc"); }, VR::Passed},
        {"accept invite: one the alliance never sent",
         "f1",
         {},
         [] { return AcceptInvite("f1", "abc"); },
         VR::InvalidArgs},
        {"reject invite: another player's invite",
         "f1",
         {},
         [] { return RejectInvite("f2"); },
         VR::InvalidArgs},
        {"reject invite: sound", "f1", {}, [] { return RejectInvite("f1"); }, VR::Passed},
        {"invite: a player in another alliance",
         "p1",
         {},
         [] { return Invite("abc", "q2"); },
         VR::PlayerIsInAllianceAlready},
        {"invite: a player who does not exist",
         "p1",
         {},
         [] { return Invite("abc", "ghost"); },
         VR::PlayerNotFound},
        {"invite: without the right",
         "p3",
         {},
         [] { return Invite("abc", "f1"); },
         VR::RankDoesntHavePermissionToSendInvite},
        {"invite: naming another alliance",
         "p1",
         {},
         [] { return Invite("xyz", "f1"); },
         VR::RequesterIsNotInAlliance},
        {"invite: sound", "p2", {}, [] { return Invite("abc", "f1"); }, VR::Passed},
        {"rename: a name another alliance holds",
         "p2",
         {},
         [] { return Rename("abc", "xyz"); },
         VR::AllianceWithThisNameAlreadyExist},
        {"rename: without the right",
         "p2",
         {},
         [] { return Rename("abc", "lions"); },
         VR::RankDoesntHavePermissionToChangeAllianceName},
        {"rename: a name past its limit",
         "p1",
         {},
         [] { return Rename("abc", std::string(21, 'a')); },
         VR::AllianceDisplayNameInvalid},
        {"rename: a control character",
         "p1",
         {},
         [] { return Rename("abc", "li\x1bons"); },
         VR::AllianceDisplayNameInvalid},
        {"rename: naming another alliance",
         "p1",
         {},
         [] { return Rename("xyz", "lions"); },
         VR::RequesterIsNotInAlliance},
        {"rename: sound", "p1", {}, [] { return Rename("abc", "lions"); }, VR::Passed},
        {"disband: without the right",
         "p2",
         {},
         [] { return Disband("abc"); },
         VR::RankDoesntHavePermissionToDisband},
        {"disband: during a war", "p1", war, [] { return Disband("abc"); },
         VR::CantDisbandAllianceDuringWar},
        {"disband: naming another alliance",
         "p1",
         {},
         [] { return Disband("xyz"); },
         VR::RequesterIsNotInAlliance},
        {"disband: sound", "p1", {}, [] { return Disband("abc"); }, VR::Passed},
#ifdef TARNWICK_CHEATS
        {"cheat: without the leader's rank",
         "p2",
         {},
         [] {
             // Built inside the row, so the cheat order is named in this file only when
             // TARNWICK_CHEATS is defined. "p2" holds rights for other orders but is refused here,
             // with InvalidArgs and not with a rank result of its own.
             auto order = AllianceCheatOrder::New();
             order->SetMyAllianceId(S("abc"));
             order->args->awBP = 500;
             return OrderRef(order);
         },
         VR::InvalidArgs},
        {"cheat: naming another alliance",
         "p1",
         {},
         [] {
             // "p1" has the rank in "abc", so what fails here is the claim to "xyz".
             auto order = AllianceCheatOrder::New();
             order->SetMyAllianceId(S("xyz"));
             order->args->awBP = 500;
             return OrderRef(order);
         },
         VR::RequesterIsNotInAlliance},
        {"cheat: sound", "p1", [](AllianceOrdersWorld& w) { w.abc->GainFunds(300); },
         [] {
             // The 300 funds of the setup are gained before the first snapshot and so do not count
             // as a change. The difference the test looks for has to come from the order itself.
             auto order = AllianceCheatOrder::New();
             order->SetMyAllianceId(S("abc"));
             order->args->awAF = -1000;
             return OrderRef(order);
         },
         VR::Passed},
#endif
    };
}

// The initialiser registers the table at start-up. As the names come from Cases(), the cheat order
// is among them only in a build with TARNWICK_CHEATS.
const bool kTable =
    ::Vorn::Tarnwick::Game::Orders::Tests::Hostile::AddTable("alliance membership orders", [] {
        std::vector<std::string> names;
        // The orders are built for their class names and never run here, so no setup is applied. A
        // class appears once for each of its rows.
        for (const Case& c : Cases())
            names.push_back(c.order()->GetClass()->name);
        return names;
    });

// Both alliances are included whichever one the order names, so an effect on the other one is
// noticed too. Of the players only the requester is covered: a change to the state of a kicked or
// invited player does not show here.
std::string Snapshot(AllianceOrdersWorld& w, const char* requester) {
    return ToJsonText(w.P(requester)->GetPlayState().Get()) + "|" +
           ToJsonText(w.abc->GetState().Get()) + "|" + ToJsonText(w.xyz->GetState().Get());
}

TEST_F(AllianceOrdersTest, HostileMembershipOrdersAreRefusedAndSoundOnesPass) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new world per row keeps a war, a full alliance or a completed kick from reaching the
        // rows after it.
        AllianceOrdersWorld w;
        // Calling an empty std::function throws std::bad_function_call, and many rows leave the
        // setup empty.
        if (c.setup)
            c.setup(w);
        // Taken after the setup, so that the war or the recorded application is part of the
        // starting point and only the order's effect counts.
        const std::string before = Snapshot(w, c.requester);
        OrderRef order = c.order();
        HostRun run;
        EXPECT_EQ(MessageOf([&] { run = w.RunAs(c.requester, order); }), "");
        // Checked for sound rows as well as refused ones. The codes are compared by name, so a
        // failure shows both names.
        EXPECT_EQ(Name(CodeOf(run)), Name(c.code));
        if (c.code == VR::Passed) {
            EXPECT_TRUE(run.validated);
            // Either sign is enough, because an order may leave all three states in the snapshot
            // alone and act only through what it sends. A sound order that did neither would fail
            // here although it validated.
            EXPECT_TRUE(Snapshot(w, c.requester) != before ||
                        TargetNames(run) != std::vector<std::string>{"ResponseManifest"});
            // The checks below are for refusals and would contradict a sound row.
            continue;
        }
        EXPECT_FALSE(run.validated);
        // The whole list is compared, so a second target fails the row just as a missing response
        // does.
        EXPECT_EQ(TargetNames(run), std::vector<std::string>{"ResponseManifest"});
        EXPECT_EQ(Snapshot(w, c.requester), before);
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances::Tests
