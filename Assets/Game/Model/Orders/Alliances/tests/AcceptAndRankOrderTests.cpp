// Accepting applications and invites (with the refusal of records that do not belong to the
// order), changing ranks and the recruitment policy.
#include "AllianceOrdersTestSupport.h"

#include "Game/Model/Reference/Game/GameRef.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using VR = ValidationResult;
namespace Pushes = ::Vorn::Tarnwick::Game::Model::Alliances::Pushes;

// Builds the client's copy of an application; it records nothing on the backend side. A test that
// wants the order to get past the held-record check must also push the player into
// w.data.joinRequests under the same group. The id is fixed at "app-1", which comes back as
// requestId on the first target.
ferrox::Ref<ApplicationState> Application(const char* player, const char* nickname,
                                          const char* group) {
    ferrox::Ref<ApplicationState> application = ferrox::New<ApplicationState>();
    application->id = S("app-1");
    application->playerId = S(player);
    application->nickname = S(nickname);
    application->groupName = S(group);
    return application;
}

// The invite counterpart, with the fixed id "inv-1". It leaves the backend untouched too:
// host.RecordInvite makes the matching record there, and that one also names the inviter.
ferrox::Ref<InviteState> Invite(const char* player, const char* group) {
    ferrox::Ref<InviteState> invite = ferrox::New<InviteState>();
    invite->id = S("inv-1");
    invite->playerId = S(player);
    invite->groupName = S(group);
    return invite;
}

// The four targets that open both accept orders; only the first name differs. Whatever an order
// adds of its own therefore starts at index 4, and index 1 is the new member's ally state in both
// cases.
std::vector<std::string> Membership(const char* first) {
    return {first, "WriteAllyStateManifest", "ClearApplicationsListForPlayerManifest",
            "ClearInvitesListForPlayerManifest"};
}

// Runs one order per row and checks which refusal is reported when several could apply. A row that
// breaks two rules at once fixes the order of the checks, so moving a check in the order can fail
// a row even if every rule is still enforced.
TEST_F(AllianceOrdersTest, AcceptApplicationValidationFirstFailureWins) {
    struct Case {
        const char* name;
        const char* officer;
        const char* applicant;
        const char* applicationGroup;
        const char* alliance;
        std::function<void(AllianceOrdersWorld&)> setup;
        VR expected;
    };
    // The two q2 rows are a pair. q2 belongs to xyz, so with abc at war both the war rule and the
    // membership rule are broken, and the war code must win; without the war the same applicant
    // yields PlayerIsInAllianceAlready. The unknown alliance row uses "nope" in both the record
    // and the args, so the two agree and the lookup of the alliance is what fails.
    const Case cases[] = {
        // The record must name the accepting alliance.
        {"record of another alliance", "p2", "f1", "xyz", "abc", {}, VR::InvalidArgs},
        {"unknown applicant", "p2", "ghost", "abc", "abc", {}, VR::InvalidArgs},
        {"unknown alliance", "p2", "f1", "nope", "nope", {}, VR::AllianceDoesNotExist},
        {"at war, applicant elsewhere", "p2", "q2", "abc", "abc",
         [](AllianceOrdersWorld& w) { w.AtWar(*w.abc); }, VR::CantJoinAllianceDuringWar},
        {"applicant elsewhere", "p2", "q2", "abc", "abc", {}, VR::PlayerIsInAllianceAlready},
        {"full", "p2", "f1", "abc", "abc",
         [](AllianceOrdersWorld& w) {
             // The cap is tested against the host's groupSize, not the roster, which still holds
             // four members. Setting the count to the effective maximum makes abc full without
             // enlisting anyone. The last row sets it to 0 instead, and the cap is then not
             // applied.
             w.host.Alliance("abc")->groupSize = w.abc->GetEffectiveMaxAllies();
         },
         VR::AllianceMemberCapReached},
        {"member accepts",
         "p3",
         "f1",
         "abc",
         "abc",
         {},
         VR::RankDoesntHavePermissionToManageApplication},
        {"outsider accepts", "q1", "f1", "abc", "abc", {}, VR::RequesterIsNotInAlliance},
        {"zero members skip the cap", "p2", "f1", "abc", "abc",
         [](AllianceOrdersWorld& w) { w.host.Alliance("abc")->groupSize = 0; }, VR::Passed},
    };
    // Each row gets its own world, since a setup or an accepted order changes state that the next
    // row would see.
    for (const Case& c : cases) {
        AllianceOrdersWorld w;
        if (c.setup)
            c.setup(w);
        // Filed under the group the record names, so the backend does hold the application and the
        // refusal comes from the rule the row is about. In the first row the request sits under
        // xyz while the order accepts for abc, and that mismatch alone is refused.
        w.data.joinRequests[c.applicationGroup].push_back(c.applicant); // he applied
        auto order = AllianceAcceptApplicationOrder::New();
        order->args->allianceId = S(c.alliance);
        order->args->applicationState = Application(c.applicant, "Fay", c.applicationGroup);
        HostRun run = w.RunAs(c.officer, order);
        EXPECT_EQ(Name(CodeOf(run)), Name(c.expected)) << c.name;
        // A refused order must register no work for the backend: the response is its single
        // target.
        if (c.expected != VR::Passed) {
            EXPECT_EQ(TargetNames(run), std::vector<std::string>{"ResponseManifest"}) << c.name;
        }
    }
    // A missing record is refused too.
    AllianceOrdersWorld w;
    // applicationState stays unset here; the order has to answer InvalidArgs and not fail on the
    // missing record.
    auto order = AllianceAcceptApplicationOrder::New();
    order->args->allianceId = S("abc");
    EXPECT_EQ(Name(CodeOf(w.RunAs("p2", order))), Name(VR::InvalidArgs));
}

// Checks the targets by position as well as by name: 4 for membership, 3 for notifications and
// history, 6 leaderboard entries and the response make 14. Inserting a target anywhere shifts the
// indexes used below.
TEST_F(AllianceOrdersTest, AcceptedApplicationRegistersFourteenTargets) {
    AllianceOrdersWorld w;
    w.data.joinRequests["abc"].push_back("f1");
    auto order = AllianceAcceptApplicationOrder::New();
    order->args->allianceId = S("abc");
    // The application still carries the applicant's old nickname.
    order->args->applicationState = Application("f1", "OldFay", "abc");
    HostRun run = w.RunAs("p2", order);
    ASSERT_TRUE(run.validated);
    std::vector<std::string> expected = Membership("AcceptApplicationManifest");
    for (const char* name :
         {"NotificationManifest", "BroadcastNotificationManifest", "AddHistoryEntryManifest"})
        expected.push_back(name);
    for (int i = 0; i < 6; ++i)
        expected.push_back("SetLeaderboardEntryManifest");
    expected.push_back("ResponseManifest");
    EXPECT_EQ(TargetNames(run), expected);
    // An ASSERT, since the lines below index up to targets[7]; with fewer targets they would read
    // past the end of the vector.
    ASSERT_EQ(run.targets.size(), 14u);
    // In this manifest groupId carries the accepting officer's id, not the alliance's, and
    // playerId is left out altogether. The membership target after it uses the same key for the
    // alliance, "abc", and names the applicant in playerId.
    EXPECT_EQ(TextOf(run.targets[0], "groupId"), "p2");
    EXPECT_EQ(TextOf(run.targets[0], "requestId"), "app-1");
    EXPECT_FALSE(run.targets[0].parameters->contains(S("playerId")));
    EXPECT_EQ(TextOf(run.targets[1], "groupId"), "abc");
    EXPECT_EQ(TextOf(run.targets[1], "playerId"), "f1");
    // The cast gives null both for an absent parameter and for an object of another type, so the
    // ASSERT covers the two before the pointer is used.
    auto* ally = dynamic_cast<AllyState*>(ObjectOf(run.targets[1], "state"));
    ASSERT_NE(ally, nullptr);
    EXPECT_EQ(U(ally->nickname), "Fay"); // the current nickname
    auto* push = dynamic_cast<Pushes::AllianceApplicationAcceptedPush*>(
        ObjectOf(run.targets[4], "notification"));
    ASSERT_NE(push, nullptr);
    // The two nicknames differ on purpose. The ally state reads the player's present name, "Fay",
    // while the history entry repeats what the application said, "OldFay"; taking both from one
    // source would fail one of the two checks.
    EXPECT_EQ(U(push->historyEntry->allyName), "OldFay"); // the application's nickname
    // Compares pointers: the applicant's notification (index 4) and the alliance's broadcast
    // (index 5) must share one push object, not two equal ones.
    EXPECT_EQ(ObjectOf(run.targets[5], "notification"), push);
    EXPECT_EQ(TextOf(run.targets[5], "groupId"), "AllianceNotifications@abc");
    EXPECT_EQ(TextOf(run.targets[6], "groupId"), "abc");
    // Index 7 is the first of the six leaderboard entries, and it is keyed by the new member.
    EXPECT_EQ(TextOf(run.targets[7], "playerId"), "f1");
    auto* result = dynamic_cast<AllianceAcceptApplicationOrderResponse*>(run.response.Get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->pushRevisions->Count(), 1);
    // The response hands back the very history entry that the push carries, so the officer's
    // client and the notified clients see the same entry.
    EXPECT_EQ(result->historyEntry.Get(), push->historyEntry.Get());
}

// The invite path has one target fewer than the application path: it sends no
// NotificationManifest, only the alliance broadcast, so the sum is 4 + 2 + 6 + 1 = 13.
TEST_F(AllianceOrdersTest, AcceptInviteValidationAndThirteenTargets) {
    struct Case {
        const char* name;
        const char* player;
        const char* invited;
        const char* group;
        std::function<void(AllianceOrdersWorld&)> setup;
        VR expected;
    };
    // As with applications, the war row uses q2, who is already in xyz, so the war refusal has to
    // come before the membership one. In the level row f2 is at level 1 and the requirement is
    // raised to 2, which leaves him one level short.
    const Case cases[] = {
        // Only the invited player accepts.
        {"invite of another player", "f1", "f2", "abc", {}, VR::InvalidArgs},
        {"unknown alliance", "f1", "f1", "nope", {}, VR::AllianceDoesNotExist},
        {"at war", "q2", "q2", "abc", [](AllianceOrdersWorld& w) { w.AtWar(*w.abc); },
         VR::CantJoinAllianceDuringWar},
        {"already in one", "q2", "q2", "abc", {}, VR::PlayerIsInAllianceAlready},
        {"full", "f1", "f1", "abc",
         [](AllianceOrdersWorld& w) {
             w.host.Alliance("abc")->groupSize = w.abc->GetEffectiveMaxAllies();
         },
         VR::AllianceMemberCapReached},
        {"level below alliance use", "f2", "f2", "abc",
         [](AllianceOrdersWorld& w) { w.P("f2")->GetConfig()->alliance_player_level_required = 2; },
         VR::PlayerLevelNotEnoughToUseAlliance},
        {"passes", "f1", "f1", "abc", {}, VR::Passed},
    };
    for (const Case& c : cases) {
        AllianceOrdersWorld w;
        if (c.setup)
            c.setup(w);
        // Recorded for the invited player, not for the one who runs the order. In the first row
        // f2's invite is therefore really held, and f1 is refused because it is not his.
        w.host.RecordInvite({"p2", c.invited, c.group}); // the alliance invited him
        auto order = AllianceAcceptInviteOrder::New();
        order->args->inviteState = Invite(c.invited, c.group);
        HostRun run = w.RunAs(c.player, order);
        EXPECT_EQ(Name(CodeOf(run)), Name(c.expected)) << c.name;
    }

    AllianceOrdersWorld w;
    w.host.RecordInvite({"p2", "f1", "abc"});
    auto order = AllianceAcceptInviteOrder::New();
    order->args->inviteState = Invite("f1", "abc");
    HostRun run = w.RunAs("f1", order);
    std::vector<std::string> expected = Membership("AcceptInvitationManifest");
    expected.push_back("BroadcastNotificationManifest");
    expected.push_back("AddHistoryEntryManifest");
    for (int i = 0; i < 6; ++i)
        expected.push_back("SetLeaderboardEntryManifest");
    expected.push_back("ResponseManifest");
    EXPECT_EQ(TargetNames(run), expected);
    // Here the first target is keyed by the accepting player; the application's first target
    // carries the officer in groupId instead.
    EXPECT_EQ(TextOf(run.targets[0], "playerId"), "f1");
    EXPECT_EQ(TextOf(run.targets[0], "requestId"), "inv-1");
    EXPECT_EQ(TextOf(run.targets[4], "groupId"), "AllianceNotifications@abc");
    auto* push = dynamic_cast<Pushes::AllianceInvitationAcceptedPush*>(
        ObjectOf(run.targets[4], "notification"));
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(U(push->allianceId), "abc");
    // The description is built from the entry's data, so this also checks that the entry took the
    // player's nickname and the joined event.
    EXPECT_EQ(U(push->historyEntry->GetDescription()), "Fay joined the alliance");
    auto* result = dynamic_cast<AllianceAcceptInviteOrderResponse*>(run.response.Get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->pushRevisions->Count(), 1);
}

// The accepting alliance's state and the applicant's, as text.
std::string Held(AllianceOrdersWorld& w) {
    using ::Vorn::Tarnwick::Game::Orders::Tests::ToJsonText;
    // Serializing both states lets a test compare everything that reaches the JSON at once,
    // without listing the fields an order might touch. The bar only separates the two texts.
    return ToJsonText(w.abc->GetState().Get()) + "|" + ToJsonText(w.P("f1")->GetPlayState().Get());
}

// The record a client sends is a copy: an application the player never sent, or an invite the
// alliance never made, is refused and changes nothing, whatever else the record says.
TEST_F(AllianceOrdersTest, AcceptingARecordTheBackendDoesNotHoldIsRefused) {
    struct Case {
        const char* name;
        bool invite;                                    // else an application
        std::function<void(AllianceOrdersWorld&)> held; // what the backend holds
        VR expected;
    };
    // The record sent is the same in every row of a kind: f1 and abc. Only the backend's side
    // varies, once with the wrong alliance, once with the wrong player and once with nothing, so
    // player and alliance must both match for the order to pass.
    const Case cases[] = {
        {"application: none held", false, {}, VR::InvalidArgs},
        {"application: one to another alliance", false,
         [](AllianceOrdersWorld& w) { w.data.joinRequests["xyz"].push_back("f1"); },
         VR::InvalidArgs},
        {"application: another player's", false,
         [](AllianceOrdersWorld& w) { w.data.joinRequests["abc"].push_back("f2"); },
         VR::InvalidArgs},
        {"application: his own", false,
         [](AllianceOrdersWorld& w) { w.data.joinRequests["abc"].push_back("f1"); }, VR::Passed},
        {"invite: none held", true, {}, VR::InvalidArgs},
        {"invite: one of another alliance", true,
         [](AllianceOrdersWorld& w) {
             // The right player but the wrong alliance: f1 was invited by q1 to xyz, while the
             // record he sends names abc.
             w.host.RecordInvite({"q1", "f1", "xyz"});
         },
         VR::InvalidArgs},
        {"invite: another player's", true,
         [](AllianceOrdersWorld& w) {
             // The right alliance but the wrong player: abc invited f2, and f1 cannot use that
             // invite.
             w.host.RecordInvite({"p2", "f2", "abc"});
         },
         VR::InvalidArgs},
        {"invite: his own", true,
         [](AllianceOrdersWorld& w) {
             w.host.RecordInvite({"p2", "f1", "abc"});
         },
         VR::Passed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AllianceOrdersWorld w;
        if (c.held)
            c.held(w);
        // Taken after the setup and before the run, so that only a change made by the order itself
        // can show up as a difference.
        const std::string before = Held(w);
        HostRun run;
        if (c.invite) {
            auto order = AllianceAcceptInviteOrder::New();
            order->args->inviteState = Invite("f1", "abc");
            // The requester depends on the kind: the invited player accepts an invite himself,
            // while an officer, p2, accepts an application.
            run = w.RunAs("f1", order);
        } else {
            auto order = AllianceAcceptApplicationOrder::New();
            order->args->allianceId = S("abc");
            order->args->applicationState = Application("f1", "Fay", "abc");
            run = w.RunAs("p2", order);
        }
        EXPECT_EQ(Name(CodeOf(run)), Name(c.expected));
        // A passing order is meant to change these states, so the comparison applies to the
        // refusals alone.
        if (c.expected != VR::Passed) {
            EXPECT_EQ(TargetNames(run), std::vector<std::string>{"ResponseManifest"});
            EXPECT_EQ(Held(w), before);
        }
    }
}

// The ranks in abc are p1 Leader, p2 Officer, p3 Member and p4 Initiate. A change moves exactly
// one step up or down, and the rows fix the order of the checks: membership, then the step, then
// the requester's permission, then whether this target is eligible.
TEST_F(AllianceOrdersTest, ChangeRankValidationFirstFailureWins) {
    struct Case {
        const char* name;
        const char* requester;
        const char* target;
        AllyRank rank;
        VR expected;
    };
    // In "two steps" p3 would go from Member to Leader past Officer. In "member demotes" p4 is
    // already an Initiate, with no valid rank below; p3 lacks the permission as well, yet the
    // answer is NewRankIsInvalid, so the step is checked first. The officer promoting an officer
    // targets himself: one step and a permitted requester, refused only for eligibility.
    const Case cases[] = {
        {"no alliance", "f1", "p3", AllyRank::Officer, VR::AllianceDoesNotExist},
        {"target elsewhere", "p1", "q2", AllyRank::Officer, VR::TargetIsNotInAlliance},
        {"two steps", "p1", "p3", AllyRank::Leader, VR::NewRankIsInvalid},
        {"same rank", "p1", "p3", AllyRank::Member, VR::NewRankIsInvalid},
        {"member promotes", "p3", "p4", AllyRank::Member, VR::RankDoesntHavePermissionToPromote},
        {"officer promotes officer", "p2", "p2", AllyRank::Leader, VR::AllyNotEligibleToPromote},
        {"officer demotes leader", "p2", "p1", AllyRank::Officer, VR::AllyNotEligibleToDemote},
        {"member demotes", "p3", "p4", AllyRank::Unknown, VR::NewRankIsInvalid},
        {"officer promotes initiate", "p2", "p4", AllyRank::Member, VR::Passed},
        {"leader promotes officer", "p1", "p2", AllyRank::Leader, VR::Passed},
    };
    for (const Case& c : cases) {
        AllianceOrdersWorld w;
        auto order = AllianceChangeRankOrder::New();
        // Every row carries abc, even the one run by f1, who is in no alliance. He still gets
        // AllianceDoesNotExist, so setting the id does not make a requester a member.
        order->SetMyAllianceId(S("abc"));
        order->args->targetAllyId = S(c.target);
        order->args->newRank = c.rank;
        HostRun run = w.RunAs(c.requester, order);
        EXPECT_EQ(Name(CodeOf(run)), Name(c.expected)) << c.name;
    }
}

// Promotion to Leader is a transfer: the target rises, the old leader steps down to Officer and
// ownerId moves, all in one order. These three must stay together, or the alliance would have two
// leaders or an owner who does not lead it.
TEST_F(AllianceOrdersTest, PromotingAnOfficerToLeaderHandsTheAllianceOver) {
    AllianceOrdersWorld w;
    auto order = AllianceChangeRankOrder::New();
    order->SetMyAllianceId(S("abc"));
    order->args->targetAllyId = S("p2");
    order->args->newRank = AllyRank::Leader;
    HostRun run = w.RunAs("p1", order);
    ASSERT_TRUE(run.validated);
    EXPECT_EQ(TargetNames(run),
              (std::vector<std::string>{"ChangeGroupOwnerManifest", "BroadcastNotificationManifest",
                                        "AddHistoryEntryManifest", "ResponseManifest"}));
    // playerId is the owner giving the alliance away and NewOwnerId the one receiving it.
    EXPECT_EQ(TextOf(run.targets[0], "groupId"), "abc");
    EXPECT_EQ(TextOf(run.targets[0], "playerId"), "p1");
    EXPECT_EQ(TextOf(run.targets[0], "NewOwnerId"), "p2");
    EXPECT_EQ(w.AllyOf(*w.abc, "p2")->rank, AllyRank::Leader);
    EXPECT_EQ(w.AllyOf(*w.abc, "p1")->rank, AllyRank::Officer);
    EXPECT_EQ(U(w.abc->GetState()->ownerId), "p2");
    auto* push =
        dynamic_cast<Pushes::AllianceRankChangedPush*>(ObjectOf(run.targets[1], "notification"));
    ASSERT_NE(push, nullptr);
    EXPECT_TRUE(push->wasPromoted);
    // Besides the broadcast, a push is filed for the promoted player under his own id.
    EXPECT_TRUE(order->affilates->clientPushes->ContainsKey(S("p2")));
    auto* result = dynamic_cast<AllianceChangeRankOrderResponse*>(run.response.Get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->historyEntry.Get(), push->historyEntry.Get());
    EXPECT_EQ(result->pushRevisions->Count(), 1);

    // A demotion registers no owner change.
    AllianceOrdersWorld v;
    // A fresh world, since in the first one p1 and p2 have already traded ranks. The officer p2
    // moves p3 one step down, from Member to Initiate.
    auto demote = AllianceChangeRankOrder::New();
    demote->SetMyAllianceId(S("abc"));
    demote->args->targetAllyId = S("p3");
    demote->args->newRank = AllyRank::Initiate;
    HostRun demoted = v.RunAs("p2", demote);
    EXPECT_EQ(TargetNames(demoted),
              (std::vector<std::string>{"BroadcastNotificationManifest", "AddHistoryEntryManifest",
                                        "ResponseManifest"}));
    EXPECT_EQ(v.AllyOf(*v.abc, "p3")->rank, AllyRank::Initiate);
}

TEST_F(AllianceOrdersTest, RecruitmentPolicyChangeByTheLeaderOnly) {
    // p2 holds the highest rank below Leader, so his refusal shows that the right belongs to the
    // leader alone. f1 is refused earlier, for having no alliance.
    for (const auto& [requester, expected] : std::vector<std::pair<const char*, VR>>{
             {"f1", VR::AllianceDoesNotExist},
             {"p2", VR::RankDoesntHavePermissionToChangeSummary},
             {"p1", VR::Passed}}) {
        AllianceOrdersWorld w;
        auto order = AllianceChangeRecruitmentPolicyOrder::New();
        order->SetMyAllianceId(S("abc"));
        order->args->recruitmentStatus = RecruitmentStatus::Closed;
        order->args->recruitmentPolicy = RecruitmentPolicy::InvitesOnly;
        // Two different values, so that swapped leaderboards would be noticed below. Level 7 also
        // has to stay within the top level of the fixture's table, which is 10.
        order->args->playerLevelRequired = 7;
        order->args->playerBattleRankRequired = 3;
        HostRun run = w.RunAs(requester, order);
        EXPECT_EQ(Name(CodeOf(run)), Name(expected)) << requester;
        if (expected != VR::Passed)
            continue;
        EXPECT_EQ(TargetNames(run), (std::vector<std::string>{
                                        "BroadcastNotificationManifest", "AddHistoryEntryManifest",
                                        "SetLeaderboardEntryManifest",
                                        "SetLeaderboardEntryManifest", "ResponseManifest"}));
        // The steps list more than the targets do: the alliance state is the second step, though
        // it does not appear among the target names above.
        EXPECT_EQ(run.steps[1], "MyAllianceStateManifest");
        EXPECT_EQ(TextOf(run.targets[2], "leaderboard"), "RankByReqLvl");
        EXPECT_EQ(LongOf(run.targets[2], "score"), 7);
        EXPECT_EQ(TextOf(run.targets[3], "leaderboard"), "RankByReqBR");
        EXPECT_EQ(LongOf(run.targets[3], "score"), 3);
        EXPECT_EQ(TextOf(run.targets[3], "groupId"), "abc");
        // These scores belong to the alliance, so the entries carry a groupId and no player,
        // unlike the member entries written when someone joins.
        EXPECT_FALSE(run.targets[3].parameters->contains(S("playerId")));
        EXPECT_EQ(w.abc->GetRecruitmentPolicy(), RecruitmentPolicy::InvitesOnly);
        EXPECT_EQ(w.abc->GetPlayerLevelRequired(), 7);
        auto* result = dynamic_cast<AllianceOrderResponse*>(run.response.Get());
        // This order leaves pushRevisions unset although it broadcasts; the accept and rank orders
        // return one revision.
        EXPECT_FALSE(result->pushRevisions);
    }
}

// The alliance summary editor's terms (by application, level and rank 1 as they were) over a
// catalogue that holds no player level table (the sample content's) or neither table: the order
// sets no bound from a missing table; it used to ask the reference for the list of a class it
// holds nothing of, which raised, so the host answered no validation at all. The rank check
// still refuses everyone but the leader.
TEST_F(AllianceOrdersTest, RecruitmentPolicyOverACatalogueWithoutItsTables) {
    // The first catalogue holds a rank table but no levels, the second holds nothing at all.
    const std::vector<std::string> catalogues = {
        R"(<r refClass="InfluenceRankRef" id="ir" rank="2" influence="20"/>)", ""};
    for (const std::string& records : catalogues)
        for (const auto& [requester, expected] : std::vector<std::pair<const char*, VR>>{
                 {"p1", VR::Passed},
                 {"p2", VR::RankDoesntHavePermissionToChangeSummary},
                 {"p3", VR::RankDoesntHavePermissionToChangeSummary}}) {
            SCOPED_TRACE(records + " " + requester);
            AllianceOrdersWorld w;
            // Starts from a policy other than the one requested, so the final check can tell an
            // applied change (Applications) from a refused one (InvitesOnly).
            w.abc->GetState()->recruitmentPolicy = RecruitmentPolicy::InvitesOnly;
            ferrox::Ref<ClientKit::Reference::Reference> bare =
                Model::Rules::Tests::LoadRecords(records);
            // New rules over the alliance's existing state, so the ranks still decide who may
            // change the terms, while table lookups go to the bare catalogue. Registering them
            // under "abc" makes the host work with these rules, and groupSize is given again to
            // match the four members.
            ferrox::Ref<AllianceRules> rules = AllianceRules::New(w.abc->GetState(), bare.Get());
            w.data.AddAlliance(w.host, "abc", rules).groupSize = 4;
            auto order = AllianceChangeRecruitmentPolicyOrder::New();
            order->SetMyAllianceId(S("abc"));
            order->args->recruitmentStatus = RecruitmentStatus::Closed;
            order->args->recruitmentPolicy = RecruitmentPolicy::Applications;
            order->args->playerLevelRequired = 1;
            order->args->playerBattleRankRequired = 1;
            HostRun run;
            // The response is asserted before its code is read, because CodeOf turns a missing
            // response into InvalidArgs and would hide the difference.
            ASSERT_NO_THROW(run = w.RunAs(requester, order));
            ASSERT_TRUE(run.response);
            EXPECT_EQ(Name(CodeOf(run)), Name(expected));
            EXPECT_EQ(run.validated, expected == VR::Passed);
            EXPECT_EQ(rules->GetRecruitmentPolicy(), expected == VR::Passed
                                                         ? RecruitmentPolicy::Applications
                                                         : RecruitmentPolicy::InvitesOnly);
        }
    // A table the catalogue does hold still bounds the terms: rank 3 is past its top rank.
    AllianceOrdersWorld w;
    // The requester is the leader and level 1 has no table to exceed, which leaves the rank as the
    // reason for the refusal: 3 is asked for and the table ends at 2.
    ferrox::Ref<ClientKit::Reference::Reference> bare = Model::Rules::Tests::LoadRecords(
        R"(<r refClass="InfluenceRankRef" id="ir" rank="2" influence="20"/>)");
    ferrox::Ref<AllianceRules> rules = AllianceRules::New(w.abc->GetState(), bare.Get());
    w.data.AddAlliance(w.host, "abc", rules).groupSize = 4;
    auto order = AllianceChangeRecruitmentPolicyOrder::New();
    order->SetMyAllianceId(S("abc"));
    order->args->recruitmentStatus = RecruitmentStatus::Closed;
    order->args->recruitmentPolicy = RecruitmentPolicy::Applications;
    order->args->playerLevelRequired = 1;
    order->args->playerBattleRankRequired = 3;
    EXPECT_EQ(Name(CodeOf(w.RunAs("p1", order))), Name(VR::InvalidArgs));
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances::Tests
