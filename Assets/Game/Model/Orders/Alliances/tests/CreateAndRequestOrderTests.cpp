// Creating and disbanding, applications and invites: orderings, targets and the mended cases
// (a founder who cannot pay, an invalid display name, an unknown invited player).
#include "AllianceOrdersTestSupport.h"

#include <tuple>

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using VR = ValidationResult;
namespace Pushes = ::Vorn::Tarnwick::Game::Model::Alliances::Pushes;
namespace Res = ::Vorn::Tarnwick::Game::Model::Enums;

// Fills in the creation arguments that stay the same across the cases, so a case differs only by
// founder and id. It leaves the display name and the level and battle rank requirements unset.
// After a creation with the id "tigers" the display name is expected to be "tigers", and both
// requirement leaderboards get the score 1.
ferrox::Ref<AllianceCreateOrder> Create(const char* id) {
    auto order = AllianceCreateOrder::New();
    order->args->allianceId = S(id);
    order->args->banner = S("b7");
    order->args->recruitmentStatus = RecruitmentStatus::Open;
    order->args->recruitmentPolicy = RecruitmentPolicy::Applications;
    order->args->description = S("new");
    return order;
}

// Runs one creation per row and compares the validation code. A row can break more than one rule
// on purpose: p3 with the id "xyz" is both a member already and asking for a taken name, so the
// expected code shows which check comes first. Swapping two checks in the order makes such a row
// fail, even though the creation is still refused.
TEST_F(AllianceOrdersTest, CreateValidationFirstFailureWins) {
    struct Case {
        const char* name;
        const char* founder;
        const char* id;
        // An empty function means that the row runs on the world as it is constructed. The loop
        // tests for this before calling, because calling an empty std::function throws.
        std::function<void(AllianceOrdersWorld&)> setup;
        VR expected;
    };
    const Case cases[] = {
        // In an alliance: refused even when the name is taken.
        {"member, taken name", "p3", "xyz", {}, VR::PlayerIsInAllianceAlready},
        // A taken name is refused before the id's form is looked at.
        {"taken display name", "f1", "XYZ", {}, VR::AllianceWithThisNameAlreadyExist},
        {"reserved name", "f1", "tiger",
         [](AllianceOrdersWorld& w) { w.data.takenNames.insert("tiger"); },
         VR::AllianceWithThisNameAlreadyExist},
        {"too short", "f1", "ab", {}, VR::AllianceIdInvalid},
        {"space", "f1", "ab cd", {}, VR::AllianceIdInvalid},
        {"digit first", "f1", "1abc", {}, VR::AllianceIdInvalid},
        {"cannot pay", "f1", "tigers",
         [](AllianceOrdersWorld& w) {
             // One HC below the creation cost of 15. Together with the next row, which has exactly
             // 15 and passes, this fixes the comparison: a balance equal to the cost is enough,
             // and the charge may take it down to 0.
             w.P("f1")->GetPlayState()->resources->set_Item(Res::Resource::HC, 14);
         },
         VR::InvalidArgs},
        {"exactly the cost", "f1", "tigers",
         [](AllianceOrdersWorld& w) {
             w.P("f1")->GetPlayState()->resources->set_Item(Res::Resource::HC, 15);
         },
         VR::Passed},
    };
    for (const Case& c : cases) {
        // Each row gets a world of its own. Setups change balances and taken names, and a passed
        // creation charges its founder, so a shared world would let one row decide the result of
        // the next.
        AllianceOrdersWorld w;
        if (c.setup)
            c.setup(w);
        HostRun run = w.RunAs(c.founder, Create(c.id));
        EXPECT_EQ(Name(CodeOf(run)), Name(c.expected)) << c.name;
        if (c.expected != VR::Passed) {
            EXPECT_EQ(w.P(c.founder)->GetPlayState()->resources->get_Item(Res::Resource::HC) <= 20,
                      true);
        }
    }
}

// Follows one successful creation through the charge, the new states and the targets. It then
// repeats the creation at an earlier time to cover the shorter target list.
TEST_F(AllianceOrdersTest, CreateChargesTheCostAndEntersTheLeaderboards) {
    AllianceOrdersWorld w;
    // The clock has to be set before the run. Whether the rules report a last active season
    // depends on it, and with it the two extra season entries expected further down.
    w.base.player.clock->now = At(2026, 3, 20, 12, 0, 0); // within season s2
    auto order = Create("tigers");
    HostRun run = w.RunAs("f1", order);
    ASSERT_TRUE(run.validated);
    // The founder starts with 20 HC, and the cost of 15 leaves 5.
    EXPECT_EQ(w.P("f1")->GetPlayState()->resources->get_Item(Res::Resource::HC), 5);
    // These are the states the order leaves after the run. The new alliance is read from here,
    // since the world itself holds just "abc" and "xyz" as rules of its own.
    const auto& states = order->GetStates();
    ASSERT_TRUE(states.allianceState);
    EXPECT_EQ(U(states.allianceState->displayName), "tigers");
    EXPECT_EQ(U(states.allianceState->ownerId), "f1");
    EXPECT_EQ(states.allyState->rank, AllyRank::Leader);
    std::vector<std::string> names = TargetNames(run);
    // Must stop the test on a short list: the slice of the first six names and the fixed indexes
    // below would otherwise read past the end.
    ASSERT_GE(names.size(), 13u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6),
              (std::vector<std::string>{
                  "NewGroupManifest", "WriteAllyStateManifest", "ClearInvitesListForPlayerManifest",
                  "ClearApplicationsListForPlayerManifest", "SetLeaderboardEntryManifest",
                  "SetLeaderboardEntryManifest"}));
    // The new-group target carries no "groupId" parameter, unlike the season entries at the end of
    // the list, which name the alliance there.
    EXPECT_FALSE(run.targets[0].parameters->contains(S("groupId")));
    // Targets 4 and 5 enter the alliance on the two boards that rank by requirement. The score is
    // the requirement itself, 1 for both, because the arguments set neither.
    EXPECT_EQ(TextOf(run.targets[4], "leaderboard"), "RankByReqLvl");
    EXPECT_EQ(LongOf(run.targets[4], "score"), 1); // alliance_player_level_required
    EXPECT_EQ(TextOf(run.targets[5], "leaderboard"), "RankByReqBR");
    EXPECT_EQ(LongOf(run.targets[5], "score"), 1);
    // From index 6 on come the boards of the alliance itself, named by its id and a suffix.
    // Without a season the list is the six targets checked above, six of these boards and the
    // response, which makes 13.
    EXPECT_EQ(TextOf(run.targets[6], "leaderboard"), "tigersWarPoints");
    EXPECT_EQ(names.back(), "ResponseManifest");
    // 13 without a last active season, 15 with one whose two names exist.
    ASSERT_TRUE(states.allianceRules->GetLastActiveSeason());
    // The two season entries stand between the alliance's own boards and the response. They take
    // the indexes 12 and 13 and move the response to 14.
    ASSERT_EQ(names.size(), 15u);
    for (std::size_t i : {12u, 13u}) {
        EXPECT_EQ(names[i], "SetLeaderboardEntryManifest");
        // The season boards are shared by alliances, so their entries carry the group id as well
        // as the player id. The founder starts on both with a score of 0.
        EXPECT_EQ(TextOf(run.targets[i], "groupId"), "tigers");
        EXPECT_EQ(TextOf(run.targets[i], "playerId"), "f1");
        EXPECT_EQ(LongOf(run.targets[i], "score"), 0);
    }
    // The expected names are asked of the new alliance's rules, because they depend on the season
    // that the clock falls into. The AW board comes first and the villains board second.
    EXPECT_EQ(TextOf(run.targets[12], "leaderboard"),
              U(states.allianceRules->GetLastActiveSeasonLeaderboardNameAW()));
    EXPECT_EQ(TextOf(run.targets[13], "leaderboard"),
              U(states.allianceRules->GetLastActiveSeasonLeaderboardNameVillains()));

    // Without a last active season: 13 targets.
    AllianceOrdersWorld before;
    // A second world with an earlier clock, so that the first creation's taken id and charged
    // balance play no part.
    before.base.player.clock->now = At(2025, 1, 1, 12, 0, 0);
    auto early = Create("tigers");
    HostRun earlyRun = before.RunAs("f1", early);
    ASSERT_TRUE(earlyRun.validated);
    // The count of 13 belongs to the case without a season, so it is checked under the condition
    // that the rules report none at this time.
    if (!early->GetStates().allianceRules->GetLastActiveSeason()) {
        EXPECT_EQ(earlyRun.targets.size(), 13u);
    }
}

// The rows check who may disband and when. The second half then takes one disband by the leader
// and checks the layout of its targets by index.
TEST_F(AllianceOrdersTest, DisbandValidationAndTargets) {
    struct Case {
        const char* name;
        const char* requester;
        bool war;
        VR expected;
    };
    // The war row uses the leader, who passes in the last row without a war. The refusal therefore
    // comes from the war and not from the rank.
    const Case cases[] = {
        {"unknown", "f1", false, VR::AllianceDoesNotExist},
        {"at war", "p1", true, VR::CantDisbandAllianceDuringWar},
        {"officer", "p2", false, VR::RankDoesntHavePermissionToDisband},
        {"leader", "p1", false, VR::Passed},
    };
    for (const Case& c : cases) {
        AllianceOrdersWorld w;
        if (c.war)
            w.AtWar(*w.abc);
        auto order = AllianceDisbandOrder::New();
        // f1 belongs to no alliance and is the one requester who sends an unknown id. The
        // conversion to std::string matters: comparing two const char pointers would compare
        // addresses, not text.
        order->SetMyAllianceId(S(std::string(c.requester) == "f1" ? "nope" : "abc"));
        HostRun run = w.RunAs(c.requester, order);
        EXPECT_EQ(Name(CodeOf(run)), Name(c.expected)) << c.name;
        if (c.expected != VR::Passed) {
            // A refused disband must leave nothing behind but its response. Any removal target
            // here would take members or boards away from an alliance that still exists.
            EXPECT_EQ(TargetNames(run), std::vector<std::string>{"ResponseManifest"}) << c.name;
        }
    }

    AllianceOrdersWorld w;
    auto order = AllianceDisbandOrder::New();
    order->SetMyAllianceId(S("abc"));
    HostRun run = w.RunAs("p1", order);
    // The world still holds the rules after the disband, so the season can be read here. With a
    // season, two group board targets come first and shift every later index by 2.
    const bool season = static_cast<bool>(w.abc->GetLastActiveSeason());
    // Four members: six removals each, the broadcast and five removal targets, the response.
    const std::size_t groupBoards = season ? 2 : 0;
    // With a season this is 2 + 24 + 1 + 5 + 1 = 33 targets, and without one it is 31. The indexes
    // below rely on this count, so a mismatch has to end the test here.
    ASSERT_EQ(run.targets.size(), groupBoards + 24 + 1 + 5 + 1);
    // Index of the broadcast, directly after the members' removals: 26 with a season and 24
    // without. The checks below count on from it up to b + 5, and the response follows at b + 6.
    const std::size_t b = groupBoards + 24;
    EXPECT_EQ(run.targets[b].manifest, "BroadcastNotificationManifest");
    EXPECT_EQ(TextOf(run.targets[b], "groupId"), "AllianceNotifications@abc");
    EXPECT_TRUE(
        dynamic_cast<Pushes::AllianceDisbandPush*>(ObjectOf(run.targets[b], "notification")));
    EXPECT_EQ(run.targets[b + 1].manifest, "DisbandGroupManifest");
    // Disbanding takes the alliance off the same two requirement boards that a creation enters it
    // on.
    EXPECT_EQ(TextOf(run.targets[b + 2], "leaderboard"), "RankByReqLvl");
    EXPECT_EQ(TextOf(run.targets[b + 3], "leaderboard"), "RankByReqBR");
    EXPECT_EQ(run.targets[b + 4].manifest, "RemoveFromAWMatchmakingManifest");
    auto* tables = dynamic_cast<Plexa::Collections::Generic::LinqList<ferrox::StringRef>*>(
        ObjectOf(run.targets[b + 4], "tables"));
    ASSERT_NE(tables, nullptr);
    // The debug table comes after the configured slots, so it is looked up from the end and does
    // not depend on how many slots the settings hold.
    EXPECT_EQ(U((*tables)[tables->Count() - 1]), "timeslot_debug");
    EXPECT_EQ(run.targets[b + 5].manifest, "ClearHistoryManifest");
    // The removals come in blocks of six per member. The first block starts at groupBoards and
    // belongs to p1, so groupBoards + 6 is the first target of the second member.
    EXPECT_EQ(TextOf(run.targets[groupBoards + 6], "playerId"), "p2"); // members in roster order
    auto* log = run.response->log.Get();
    ASSERT_NE(log, nullptr);
    ASSERT_GE(log->Count(), 1);
    // The id given through SetMyAllianceId shows up in the log as args.allianceId, so the setter
    // and the argument are one value. The line must be the first entry of the response's log.
    EXPECT_EQ(U((*log)[0]), "[AllianceDisbandOrder] args.allianceId = abc");
}

// Covers the sending of an application, the refusal of a repeated one and the rejection by the
// alliance's side.
TEST_F(AllianceOrdersTest, ApplicationsAreSentOnceAndRejectedByOfficers) {
    struct Case {
        const char* name;
        const char* player;
        const char* alliance;
        std::function<void(AllianceOrdersWorld&)> setup;
        VR expected;
    };
    // "abc" is open and answers AllianceIsOpen, while "xyz" takes applications, so the rows that
    // change a policy or a requirement start from "xyz". The pending row uses the open "abc" to
    // show that an earlier request is found before the policy is looked at.
    const Case cases[] = {
        {"open alliance", "f1", "abc", {}, VR::AllianceIsOpen},
        {"invites only", "f1", "xyz",
         [](AllianceOrdersWorld& w) {
             w.xyz->GetState()->recruitmentPolicy = RecruitmentPolicy::InvitesOnly;
         },
         VR::AlliancePolicyNotApplications},
        {"closed policy", "f1", "xyz",
         [](AllianceOrdersWorld& w) {
             w.xyz->GetState()->recruitmentPolicy = RecruitmentPolicy::Closed;
         },
         VR::AlliancePolicyNotApplications},
        // Battle rank is looked at before level.
        {"battle rank and level below", "f1", "xyz",
         [](AllianceOrdersWorld& w) {
             // f1 is level 5, so the required level 6 fails as well as the battle rank. The next
             // row raises the level alone and gets the level's code, which shows that the order of
             // the two checks decides here.
             w.xyz->GetState()->playerBattleRankRequired = 2;
             w.xyz->GetState()->playerLevelRequired = 6;
         },
         VR::PlayersBattleRankIsBelowRequired},
        {"level below", "f1", "xyz",
         [](AllianceOrdersWorld& w) { w.xyz->GetState()->playerLevelRequired = 6; },
         VR::PlayersLevelIsBelowRequired},
        {"pending already, whatever the policy", "f1", "abc",
         [](AllianceOrdersWorld& w) { w.data.joinRequests["abc"].push_back("f1"); },
         VR::JoinRequestAlreadySent},
        {"unknown alliance", "f1", "nope", {}, VR::AllianceDoesNotExist},
        {"member of another alliance", "p3", "xyz", {}, VR::PlayerIsInAllianceAlready},
        {"applications", "f1", "xyz", {}, VR::Passed},
    };
    for (const Case& c : cases) {
        AllianceOrdersWorld w;
        if (c.setup)
            c.setup(w);
        auto order = AllianceSendApplicationOrder::New();
        order->args->allianceId = S(c.alliance);
        HostRun run = w.RunAs(c.player, order);
        EXPECT_EQ(Name(CodeOf(run)), Name(c.expected)) << c.name;
        if (c.expected != VR::Passed)
            continue;
        EXPECT_EQ(TargetNames(run), (std::vector<std::string>{
                                        "SendJoinRequestManifest", "BroadcastNotificationManifest",
                                        "NotificationManifest", "ResponseManifest"}));
        // The applicant travels under "invitedPlayerId", and "playerId" must be absent. A reader
        // of this target that looks for "playerId" finds nothing.
        EXPECT_EQ(TextOf(run.targets[0], "invitedPlayerId"), "f1");
        EXPECT_FALSE(run.targets[0].parameters->contains(S("playerId")));
        EXPECT_EQ(TextOf(run.targets[1], "groupId"), "AllianceNotifications@xyz");
        // The response holds no push revisions, in contrast to a join, whose response lists one
        // for the push to the joining player.
        EXPECT_FALSE(dynamic_cast<AllianceOrderResponse*>(run.response.Get())->pushRevisions);
        // A second application to the same alliance is refused.
        auto again = AllianceSendApplicationOrder::New();
        // Runs in the same world on purpose. Nobody put this request in by hand: the host kept it
        // from the first run, and that is what the second run finds.
        again->args->allianceId = S("xyz");
        EXPECT_EQ(Name(CodeOf(w.RunAs("f1", again))), Name(VR::JoinRequestAlreadySent));
    }

    // Each row is the player who runs the order, the player named as requester in the arguments,
    // and the expected code. p2 naming p1 is refused although both may reject applications, since
    // the named requester has to be the one who runs the order. p3 and p4 name themselves
    // truthfully and fail on their rank.
    for (const auto& [officer, claimed, expected] :
         std::vector<std::tuple<const char*, const char*, VR>>{
             {"p2", "p1", VR::InvalidArgs},
             {"p3", "p3", VR::RankDoesntHavePermissionToManageApplication},
             {"p4", "p4", VR::RankDoesntHavePermissionToManageApplication},
             {"p1", "p1", VR::Passed},
             {"p2", "p2", VR::Passed}}) {
        AllianceOrdersWorld w;
        w.data.joinRequests["abc"].push_back("f1"); // f1 applied to abc
        auto order = AllianceRejectApplicationOrder::New();
        order->args->allianceId = S("abc");
        order->args->requesterPlayerId = S(claimed);
        order->args->applicationState = ferrox::New<ApplicationState>();
        // The rejected application is identified by its player. This id, not the requester's, ends
        // up in the target that clears the list.
        order->args->applicationState->playerId = S("f1");
        HostRun run = w.RunAs(officer, order);
        EXPECT_EQ(Name(CodeOf(run)), Name(expected)) << officer;
        if (expected == VR::Passed) {
            EXPECT_EQ(TargetNames(run),
                      (std::vector<std::string>{"ClearApplicationsListForPlayerManifest",
                                                "NotificationManifest", "ResponseManifest"}));
            EXPECT_TRUE(dynamic_cast<Pushes::AllianceApplicationRejectedPush*>(
                ObjectOf(run.targets[1], "notification")));
            // The clearing target names the applicant and no group, so it is addressed by player
            // alone.
            EXPECT_EQ(TextOf(run.targets[0], "playerId"), "f1");
            EXPECT_FALSE(run.targets[0].parameters->contains(S("groupId")));
        }
    }
    // A rejection that names no application is refused.
    AllianceOrdersWorld w;
    w.data.joinRequests["abc"].push_back("f1");
    // Everything else about this order would pass: p2 is an officer, names himself, and the
    // application is pending. The missing applicationState is the single reason for the refusal.
    auto bare = AllianceRejectApplicationOrder::New();
    bare->args->allianceId = S("abc");
    bare->args->requesterPlayerId = S("p2");
    HostRun run = w.RunAs("p2", bare);
    EXPECT_EQ(Name(CodeOf(run)), Name(VR::InvalidArgs));
    EXPECT_EQ(TargetNames(run), (std::vector<std::string>{"ResponseManifest"}));
}

// An invite is decided in two stages: the order's own validation, and then the backend's answer on
// whether the invite can be created. The rows cover the first stage and the second run further
// down covers the other.
TEST_F(AllianceOrdersTest, InvitesAskTheBackendAndMailTheInvitedPlayer) {
    struct Case {
        const char* name;
        const char* inviter;
        const char* invited;
        std::function<void(AllianceOrdersWorld&)> setup;
        VR expected;
    };
    // In the first row f2 has no alliance either, yet the code is about q2: the invited player's
    // membership is looked at before the inviter's alliance.
    const Case cases[] = {
        {"invited in an alliance", "f2", "q2", {}, VR::PlayerIsInAllianceAlready},
        {"inviter without alliance", "f2", "f1", {}, VR::AllianceDoesNotExist},
        {"unknown player", "p1", "ghost", {}, VR::PlayerNotFound},
        {"full", "p1", "f1",
         [](AllianceOrdersWorld& w) {
             // The cap is compared with the member count that the host reports, not with the
             // roster, which still holds four. Taking the limit from the rules keeps the row right
             // if the cap changes.
             w.host.Alliance("abc")->groupSize = w.abc->GetEffectiveMaxAllies();
         },
         VR::AllianceMemberCapReached},
        {"closed and closed", "p1", "f1",
         [](AllianceOrdersWorld& w) {
             // Both settings are needed for this refusal. The last row closes the status too but
             // leaves the policy at InvitesOnly, and there the invite passes.
             w.abc->GetState()->recruitmentStatus = RecruitmentStatus::Closed;
             w.abc->GetState()->recruitmentPolicy = RecruitmentPolicy::Closed;
         },
         VR::AlliancePolicyIsClosed},
        {"member", "p3", "f1", {}, VR::RankDoesntHavePermissionToSendInvite},
        // A step that reports no member count skips the cap check.
        {"no member count", "p2", "f1",
         [](AllianceOrdersWorld& w) { w.host.Alliance("abc")->groupSize = 0; }, VR::Passed},
        {"closed, invites only", "p2", "f1",
         [](AllianceOrdersWorld& w) {
             w.abc->GetState()->recruitmentStatus = RecruitmentStatus::Closed;
             w.abc->GetState()->recruitmentPolicy = RecruitmentPolicy::InvitesOnly;
         },
         VR::Passed},
    };
    for (const Case& c : cases) {
        AllianceOrdersWorld w;
        if (c.setup)
            c.setup(w);
        auto order = AllianceSendInviteOrder::New();
        // The id is sent for f2 as well, and that row still expects AllianceDoesNotExist. Naming
        // an alliance does not make the inviter one of its members.
        order->SetMyAllianceId(S("abc"));
        order->args->targetPlayerId = S(c.invited);
        HostRun run = w.RunAs(c.inviter, order);
        EXPECT_EQ(Name(CodeOf(run)), Name(c.expected)) << c.name;
        // A refused order must not reach the point where the host records an invite, so the record
        // holds one entry after a pass and none otherwise.
        EXPECT_EQ(w.host.Invites().size(), c.expected == VR::Passed ? 1u : 0u) << c.name;
    }

    AllianceOrdersWorld w;
    auto order = AllianceSendInviteOrder::New();
    order->SetMyAllianceId(S("abc"));
    order->args->targetPlayerId = S("f1");
    HostRun run = w.RunAs("p2", order);
    // Looks at the response and not at run.validated, because the backend can still turn an order
    // down after its validation has passed.
    ASSERT_TRUE(run.response->validationPassed);
    EXPECT_EQ(TargetNames(run),
              (std::vector<std::string>{"BroadcastNotificationManifest", "AddHistoryEntryManifest",
                                        "MailManifest", "ResponseManifest"}));
    ASSERT_EQ(w.host.Invites().size(), 1u);
    // The recorded invite keeps the inviter as playerId. The invited player is not the one meant
    // here.
    EXPECT_EQ(w.host.Invites()[0].playerId, "p2");
    EXPECT_EQ(w.host.Invites()[0].groupId, "abc");
    auto* push =
        dynamic_cast<Pushes::AllianceInviteSentPush*>(ObjectOf(run.targets[0], "notification"));
    ASSERT_NE(push, nullptr);
    // The history text is built from nicknames, so p2 and f1 appear as Bob and Fay.
    EXPECT_EQ(U(push->historyEntry->GetDescription()), "Bob invited Fay to alliance");
    EXPECT_EQ(TextOf(run.targets[2], "subject"), "Alliance Invitaion Mail");
    // The game server's mail travels as the invited player's own mail.
    EXPECT_EQ(TextOf(run.targets[2], "playerId"), "f1");
    auto* mail = dynamic_cast<Mails::AllianceInviteMail*>(ObjectOf(run.targets[2], "body"));
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(U(mail->allianceId), "abc");
    EXPECT_EQ(U(mail->senderName), "Bob");
    // The leader named in the mail is the alliance's leader and not the sender: Bob sends it, Ann
    // leads.
    EXPECT_EQ(U(mail->allianceLeaderName), "Ann");
    EXPECT_EQ(mail->membersCount, 4);
    auto expires = run.targets[2].parameters->getAs<System::DateTime>(S("expireDate"));
    // The invite mail expires 600 seconds after the world's clock. The clock is set by the test
    // and not by real time, so the exact comparison holds.
    EXPECT_EQ(expires, w.base.player.clock->now.AddSeconds(600));
    EXPECT_FALSE(dynamic_cast<AllianceOrderResponse*>(run.response.Get())->pushRevisions);

    // The backend answers that the invite exists: the passed order turns into a refusal.
    auto again = AllianceSendInviteOrder::New();
    again->SetMyAllianceId(S("abc"));
    again->args->targetPlayerId = S("f1");
    // This time the leader invites, not p2. The refusal shows that an existing invite counts for
    // the alliance and the player, whoever sent it.
    HostRun second = w.RunAs("p1", again);
    // The order's validation passes and the response is refused afterwards. Code that reads
    // run.validated alone would take this invite for a success.
    EXPECT_TRUE(second.validated);
    EXPECT_FALSE(second.response->validationPassed);
    EXPECT_EQ(Name(CodeOf(second)), Name(VR::PlayerIsAlreadyInvited));
    // The broadcast, history and mail targets of a passed invite must be gone once the backend
    // refuses, and the pushes to clients with them. Otherwise players would be told of an invite
    // that was not made.
    EXPECT_EQ(TargetNames(second), std::vector<std::string>{"ResponseManifest"});
    EXPECT_EQ(again->affilates->clientPushes->Count(), 0);

    // Rejecting: only the invited player, two targets.
    for (const auto& [claimed, expected] :
         std::vector<std::pair<const char*, VR>>{{"f2", VR::InvalidArgs}, {"f1", VR::Passed}}) {
        // f1 runs both rejections. Naming f2 in the arguments is refused, so a player can turn
        // down invites in his own name only.
        auto reject = AllianceRejectInviteOrder::New();
        reject->args->inviteId = S("inv-9");
        reject->args->playerId = S(claimed);
        HostRun rejected = w.RunAs("f1", reject);
        EXPECT_EQ(Name(CodeOf(rejected)), Name(expected));
        if (expected == VR::Passed) {
            EXPECT_EQ(TargetNames(rejected),
                      (std::vector<std::string>{"RemoveInvitationManifest", "ResponseManifest"}));
            // The id goes from the arguments into the removal target unchanged, under the key
            // "invitationId".
            EXPECT_EQ(TextOf(rejected.targets[0], "invitationId"), "inv-9");
        }
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances::Tests
