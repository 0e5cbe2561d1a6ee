// The order host's alliance processors: leaderboards that the orders' targets fill, the lists of
// applications and invites that the orders leave, the member list and the JSON form of an
// alliance order.
#include "AllianceOrdersTestSupport.h"

#include "ClientKit/Notifications/Records.h"
#include "Game/Model/Orders/Alliances/AllianceOrderAction.h"
#include "Manifests/Manifests.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using ClientKit::Orders::ContextCallback;
using ClientKit::Orders::ParametersCallback;
template <class T> using List = Plexa::Collections::Generic::LinqList<T>;

// Runs one step of the manifest on the host and hands back what it answered.
ContextRef RunStep(OrderHost& host, const ferrox::Class* manifest, std::vector<Put> parameters) {
    ContextRef answered;
    auto action = AllianceOrderAction::New(std::move(parameters),
                                           [&answered](const ContextRef& c) { answered = c; });
    host.RunStep(manifest, ParametersCallback::Bind(action, &AllianceOrderAction::PutAll),
                 ContextCallback::Bind(action, &AllianceOrderAction::Read));
    return answered;
}

// Plays a join, two donations, a kick and a policy change one after the other in one world, and
// reads the boards through the host's own steps in between. Later counts build on the earlier
// orders, so their sequence matters.
TEST_F(AllianceOrdersTest, LeaderboardsFollowTheOrdersTargets) {
    AllianceOrdersWorld w;
    auto join = AllianceJoinOrder::New();
    join->args->allianceId = S("abc");
    // The targets of each run are applied to the host's data here by the test. The leaderboard
    // steps below read what these calls have entered.
    w.data.ApplyLeaderboardTargets(w.RunAs("f1", join).targets);
    for (const char* donor : {"p3", "p2"}) {
        auto donate = AllianceDonationOrder::New();
        donate->SetMyAllianceId(S("abc"));
        // The amounts differ so that the ranking is definite, and both stay within the daily
        // donation limit of 60. The larger donor also runs first, so p3 leads by score and by
        // time.
        donate->args->donationSC = std::string(donor) == "p3" ? 40 : 20;
        w.data.ApplyLeaderboardTargets(w.RunAs(donor, donate).targets);
    }
    // Ranks count from 1 and both ends are included, so 1 to 3 asks for three entries. The player
    // p1 who asks has no entry of his own on this board.
    ContextRef page = RunStep(w.host, ferrox::ClassOf<::PlayerLeaderboardManifest>(),
                              {{"playerId", [] { return Value("p1"); }},
                               {"leaderboard", [] { return Value("abcFunds"); }},
                               {"minRank", [] { return Value(std::int32_t{1}); }},
                               {"maxRank", [] { return Value(std::int32_t{3}); }}});
    auto entries = ::PlayerLeaderboardManifest::Context::GetEntries(page);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->Count(), 3);
    EXPECT_EQ(U((*entries)[0]->playerId), "p3");
    // The expected score comes from the rules' own conversion, so the check follows the donation
    // settings instead of repeating a number.
    EXPECT_EQ((*entries)[0]->score, w.abc->ConvertDonatedFunds(40, false));
    EXPECT_EQ(U((*entries)[0]->nickname), "Cid");
    EXPECT_EQ(U((*entries)[1]->playerId), "p2");
    // The second entry of the list has rank 2, since the index starts at 0 and the rank at 1.
    EXPECT_EQ((*entries)[1]->rank, 2);
    EXPECT_EQ(U((*entries)[2]->playerId), "f1"); // joined with 0
    EXPECT_EQ((*entries)[2]->score, 0);

    ContextRef one = RunStep(
        w.host, ferrox::ClassOf<::GetPlayerLeaderboardScoreManifest>(),
        {{"playerId", [] { return Value("p2"); }}, {"leaderboard", [] { return Value("abcXP"); }}});
    auto entry = ::GetPlayerLeaderboardScoreManifest::Context::GetEntry(one);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->score, w.abc->ConvertDonatedXP(20, false));

    // A kick removes the member's six entries.
    auto kick = AllianceKickOrder::New();
    kick->SetMyAllianceId(S("abc"));
    kick->args->targetAllyId = S("p3");
    w.data.ApplyLeaderboardTargets(w.RunAs("p1", kick).targets);
    // Of p3, p2 and f1 the kicked p3 is gone, which leaves two. p1 and p4 were never entered,
    // because they neither joined nor donated in this test.
    EXPECT_EQ(w.data.Ranked("abcFunds").size(), 2u);

    // Group leaderboards: the policy change enters the alliance with its requirements.
    auto policy = AllianceChangeRecruitmentPolicyOrder::New();
    policy->SetMyAllianceId(S("abc"));
    policy->args->playerLevelRequired = 4;
    policy->args->playerBattleRankRequired = 2;
    w.data.ApplyLeaderboardTargets(w.RunAs("p1", policy).targets);
    ContextRef groups = RunStep(w.host, ferrox::ClassOf<::GroupLeaderboardManifest>(),
                                {{"leaderboard", [] { return Value("RankByReqLvl"); }}});
    auto groupEntries = ::GroupLeaderboardManifest::Context::GetEntries(groups);
    // "xyz" has no entry, since no order in this test entered it. The score of "abc" is its new
    // level requirement 4, and the battle rank 2 belongs to the other board.
    ASSERT_EQ(groupEntries->Count(), 1);
    EXPECT_EQ(U((*groupEntries)[0]->groupName), "abc");
    EXPECT_EQ((*groupEntries)[0]->score, 4);
}

// Checks that one application and one invite can be read from both ends, the sender's and the
// receiver's.
TEST_F(AllianceOrdersTest, ApplicationAndInviteListsFollowTheOrders) {
    AllianceOrdersWorld w;
    auto apply = AllianceSendApplicationOrder::New();
    apply->args->allianceId = S("xyz");
    ASSERT_TRUE(w.RunAs("f1", apply).validated);
    auto invite = AllianceSendInviteOrder::New();
    invite->SetMyAllianceId(S("abc"));
    invite->args->targetPlayerId = S("f2");
    ASSERT_TRUE(w.RunAs("p1", invite).response->validationPassed);

    // The step is given a player and not an alliance. q2 is a plain member of "xyz", and the host
    // finds the applications through his membership.
    ContextRef applications = RunStep(w.host, ferrox::ClassOf<::ReadApplicationsForGroupManifest>(),
                                      {{"playerId", [] { return Value("q2"); }}});
    auto list = ::ReadApplicationsForGroupManifest::Context::GetApplications(applications);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(U((*list)[0]->playerId), "f1");
    EXPECT_EQ(U((*list)[0]->groupName), "xyz");
    EXPECT_EQ(U((*list)[0]->nickname), "Fay");
    ContextRef sent = RunStep(w.host, ferrox::ClassOf<::ReadSentApplicationsForPlayerManifest>(),
                              {{"playerId", [] { return Value("f1"); }}});
    EXPECT_EQ(::ReadSentApplicationsForPlayerManifest::Context::GetApplications(sent)->Count(), 1);

    ContextRef held = RunStep(w.host, ferrox::ClassOf<::ReadInvitesForPlayerManifest>(),
                              {{"playerId", [] { return Value("f2"); }}});
    auto invites = ::ReadInvitesForPlayerManifest::Context::GetInvites(held);
    ASSERT_EQ(invites->Count(), 1);
    EXPECT_EQ(U((*invites)[0]->groupName), "abc");
    EXPECT_EQ((*invites)[0]->guildLevel, w.abc->GetLevel());
    // The sent list belongs to the player who invited, p1, while the list read before it belongs
    // to the invited f2.
    ContextRef sentInvites = RunStep(w.host, ferrox::ClassOf<::ReadSentInvitesForPlayerManifest>(),
                                     {{"playerId", [] { return Value("p1"); }}});
    EXPECT_EQ(::ReadSentInvitesForPlayerManifest::Context::GetInvites(sentInvites)->Count(), 1);

    // The invited player accepts the invite the list shows him.
    auto accept = AllianceAcceptInviteOrder::New();
    // Hands back the very entry that the list returned, so the test also shows that a listed
    // invite holds enough for the order to accept it.
    accept->args->inviteState = (*invites)[0];
    HostRun accepted = w.RunAs("f2", accept);
    EXPECT_TRUE(accepted.validated);

    ContextRef members = RunStep(w.host, ferrox::ClassOf<::MyAllianceMembersManifest>(),
                                 {{"allianceId", [] { return Value("xyz"); }}});
    auto ids = ::MyAllianceMembersManifest::Context::GetMembers(members);
    // f1 has only applied to "xyz" and f2 joined "abc", so the list is still the two original
    // members, with the owner first.
    ASSERT_EQ(ids->Count(), 2);
    EXPECT_EQ(U((*ids)[0]), "q1");
}

TEST_F(AllianceOrdersTest, AnAllianceOrderTravelsWithItsArgs) {
    AllianceOrdersWorld w;
    auto order = AllianceKickOrder::New();
    order->SetMyAllianceId(S("abc"));
    order->args->targetAllyId = S("p3");
    // Has to be taken before the run, because the check below expects the response to be null.
    const std::string json = ::Vorn::Tarnwick::Game::Orders::Tests::ToJsonText(order.Get());
    EXPECT_NE(json.find(R"("@type":"AllianceKickOrder")"), std::string::npos) << json;
    // Matches the whole args object as text, so the names, the order of the two fields and the
    // absence of others are part of the check.
    EXPECT_NE(json.find(R"("args":{"allianceId":"abc","targetAllyId":"p3"})"), std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("response":null)"), std::string::npos) << json;
    // The loaded states must not travel with the order. The search covers the whole text, so a
    // field elsewhere whose name contains "states" would fail it too.
    EXPECT_EQ(json.find("states"), std::string::npos) << json;
    // The result carries its history entry with the entry's kind.
    HostRun run = w.RunAs("p1", order);
    const std::string reply = ::Vorn::Tarnwick::Game::Orders::Tests::ToJsonText(run.response.Get());
    EXPECT_NE(reply.find(R"("@type":"AllianceKickOrderResponse")"), std::string::npos) << reply;
    EXPECT_NE(reply.find(R"("@type":"KickOp")"), std::string::npos) << reply;
    // The kick leaves one push revision, and the numbering starts at 0.
    EXPECT_NE(reply.find(R"("pushRevisions":[0])"), std::string::npos) << reply;
    EXPECT_NE(reply.find(R"("validationResult":"Passed")"), std::string::npos) << reply;
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances::Tests
