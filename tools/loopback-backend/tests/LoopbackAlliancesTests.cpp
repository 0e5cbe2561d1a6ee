// The loopback backend's game-server side of the group store: the alliance orders run on the
// order host over two small alliances, and only what a passed order's targets say reaches the
// store (a new group with its summary and its leader's rank, a leave, a kick, a disband); a
// refused order changes nothing.
#include "AllianceOrdersTestSupport.h"
#include "GroupStore.h"
#include "LoopbackAlliances.h"

#include <bson/bson.h>

#include <algorithm>

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using ::Tarnwick::LoopbackBackend::Bytes;
using ::Tarnwick::LoopbackBackend::GroupStore;
using ::Tarnwick::LoopbackBackend::kAllianceGroupType;
using ::Tarnwick::LoopbackBackend::LoopbackAlliances;
namespace Res = ::Vorn::Tarnwick::Game::Model::Enums;

// The store's answer to a group request of the player, as relaxed JSON.
std::string Ask(GroupStore& store, const char* player, const char* code, const char* group,
                std::vector<std::string> names) {
    bson_t* doc = bson_new();
    BSON_APPEND_UTF8(doc, "groupType", kAllianceGroupType);
    BSON_APPEND_UTF8(doc, "groupName", group);
    bson_t list;
    bson_append_array_begin(doc, "attributeNames", -1, &list);
    for (std::size_t i = 0; i < names.size(); ++i)
        BSON_APPEND_UTF8(&list, std::to_string(i).c_str(), names[i].c_str());
    bson_append_array_end(doc, &list);
    const Bytes request(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    auto answer = store.Answer(player, code, request);
    if (!answer)
        return "<none>";
    if (!answer->errorType.empty())
        return answer->errorType;
    bson_t read;
    bson_init_static(&read, answer->members.data(), answer->members.size());
    char* json = bson_as_relaxed_extended_json(&read, nullptr);
    std::string text = json;
    bson_free(json);
    return text;
}

std::vector<std::string> Members(GroupStore& store, const char* group) {
    std::vector<std::string> members;
    for (const char* player : {"p1", "p2", "p3", "p4", "f1", "f2"}) {
        const auto groups = store.GroupsOf(kAllianceGroupType, player);
        if (std::find(groups.begin(), groups.end(), group) != groups.end())
            members.emplace_back(player);
    }
    return members;
}

class LoopbackAlliancesTest : public AllianceOrdersTest {
protected:
    // The world's alliances taken into the store, as the backend takes in its own.
    void Adopt() {
        std::string error;
        alliances.Install(w.host);
        ASSERT_TRUE(alliances.Adopt(w.host, w.abc, "Ann", error)) << error;
        ASSERT_TRUE(alliances.Adopt(w.host, w.xyz, "Quin", error)) << error;
    }
    std::string Run(const char* player, const ferrox::Ref<ClientKit::Orders::Order>& order) {
        HostRun run = w.RunAs(player, order);
        std::string error;
        alliances.Apply(w.host, run, error);
        EXPECT_EQ(error, "");
        return Name(CodeOf(run));
    }

    AllianceOrdersWorld w;
    GroupStore store;
    LoopbackAlliances alliances{store, {}};
};

TEST_F(LoopbackAlliancesTest, AFoundedAllianceReachesTheStoreWithItsSummaryAndLeader) {
    Adopt();
    auto create = [] {
        auto order = AllianceCreateOrder::New();
        order->args->allianceId = S("tigers");
        order->args->banner = S("b7");
        order->args->recruitmentStatus = RecruitmentStatus::Open;
        order->args->recruitmentPolicy = RecruitmentPolicy::Applications;
        order->args->description = S("[ff0000]new[-]");
        return order;
    };
    // Refused (cannot pay): no group.
    w.P("f1")->GetPlayState()->resources->set_Item(Res::Resource::HC, 14);
    EXPECT_EQ(Run("f1", create()), "InvalidArgs");
    EXPECT_EQ(Ask(store, "f1", "ggxq", "tigers", {"name"}), "GROUP_DOES_NOT_EXIST");
    w.P("f1")->GetPlayState()->resources->set_Item(Res::Resource::HC, 15);
    EXPECT_EQ(Run("f1", create()), "Passed");
    EXPECT_EQ(Members(store, "tigers"), std::vector<std::string>{"f1"});
    const std::string summary =
        Ask(store, "f2", "ggxq", "tigers",
            {"displayName", "description", "recruitmentPolicy", "level", "funds"});
    EXPECT_EQ(summary,
              R"({ "groupName" : "tigers", "groupType" : "Alliance", "attributes" : [ { "name" : )"
              R"("displayName", "value" : "tigers" }, { "name" : "description", "value" : )"
              R"("[ff0000]new[-]" }, { "name" : "recruitmentPolicy", "value" : "Applications" )"
              R"(}, { "name" : "level", "value" : 1 }, { "name" : "funds", "value" : 100 } ] })");
    EXPECT_NE(Ask(store, "f2", "pgmq", "tigers", {"rank"})
                  .find(R"("playerId" : "f1", "nickName" : "Fay" }, "attributes" : [ { "name" : )"
                        R"("rank", "value" : "\"Leader\"" } ])"),
              std::string::npos);
    // The host knows it: a second founding of that name is refused.
    EXPECT_EQ(Run("f2",
                  [&] {
                      auto order = create();
                      order->args->allianceId = S("Tigers");
                      return order;
                  }()),
              "AllianceWithThisNameAlreadyExist");
}

TEST_F(LoopbackAlliancesTest, OnlyPassedLeavesKicksAndDisbandsChangeTheMembers) {
    Adopt();
    EXPECT_EQ(Members(store, "abc"), (std::vector<std::string>{"p1", "p2", "p3", "p4"}));
    auto kick = [](const char* target) {
        auto order = AllianceKickOrder::New();
        order->args->allianceId = S("abc");
        order->args->targetAllyId = S(target);
        return order;
    };
    // A member may not kick; the leader may.
    EXPECT_EQ(Run("p3", kick("p4")), "RankDoesntHavePermissionToKick");
    EXPECT_EQ(Members(store, "abc"), (std::vector<std::string>{"p1", "p2", "p3", "p4"}));
    EXPECT_EQ(Run("p1", kick("p4")), "Passed");
    EXPECT_EQ(Members(store, "abc"), (std::vector<std::string>{"p1", "p2", "p3"}));
    auto leave = AllianceLeaveOrder::New();
    leave->args->allianceId = S("abc");
    EXPECT_EQ(Run("p1", leave), "LeaderCantLeaveAlliance");
    EXPECT_EQ(Run("p2", leave), "Passed");
    EXPECT_EQ(Members(store, "abc"), (std::vector<std::string>{"p1", "p3"}));
    auto disband = AllianceDisbandOrder::New();
    disband->args->allianceId = S("abc");
    EXPECT_EQ(Run("p1", disband), "Passed");
    EXPECT_EQ(Members(store, "abc"), std::vector<std::string>{});
    EXPECT_EQ(Ask(store, "p1", "ggxq", "abc", {"name"}), "GROUP_DOES_NOT_EXIST");
}

TEST_F(LoopbackAlliancesTest, AJoinerIsSeatedWithTheBackendsRankAndALeaderMayRenameAndEdit) {
    Adopt();
    auto join = [] {
        auto order = AllianceJoinOrder::New();
        order->args->allianceId = S("abc");
        return order;
    };
    auto rename = [](const char* name) {
        auto order = ChangeAllianceNameOrder::New();
        order->args->allianceId = S("abc");
        order->args->displayName = S(name);
        return order;
    };
    auto rank = [&](const char* player) {
        const std::string answer = Ask(store, "p1", "pgmq", "abc", {"rank"});
        const std::string key = std::string(R"("playerId" : ")") + player + R"(")";
        const std::size_t at = answer.find(key);
        if (at == std::string::npos)
            return std::string("<none>");
        const std::size_t value = answer.find(R"("value" : "\")", at);
        const std::size_t from = value + 13;
        return answer.substr(from, answer.find('\\', from) - from);
    };
    // By default a joiner has the rules' rank, which may not rename.
    EXPECT_EQ(Run("f2", join()), "Passed");
    EXPECT_EQ(rank("f2"), "Initiate");
    EXPECT_EQ(Run("f2", rename("Gusts")), "RankDoesntHavePermissionToChangeAllianceName");
    // Seated as leader, the next joiner takes the alliance over: the founder is an officer.
    alliances.SeatJoinersAs(AllyRank::Leader);
    w.P("f1")->GetPlayState()->resources->set_Item(Res::Resource::HC, 5);
    EXPECT_EQ(Run("f1", join()), "Passed");
    EXPECT_EQ(rank("f1"), "Leader");
    EXPECT_EQ(rank("p1"), "Officer");
    EXPECT_EQ(rank("f2"), "Initiate");
    EXPECT_EQ(Run("p1", rename("Ann_s")), "RankDoesntHavePermissionToChangeAllianceName");
    // The new leader's rename and summary reach the store, where the members read them.
    EXPECT_EQ(Run("f1", rename("Fays_Owls")), "Passed");
    auto summary = ChangeAllianceSummaryOrder::New();
    summary->args->allianceId = S("abc");
    summary->args->description = S("[b]ours[/b]");
    EXPECT_EQ(Run("f1", summary), "Passed");
    EXPECT_EQ(Ask(store, "p3", "ggxq", "abc", {"displayName", "description"}),
              R"({ "groupName" : "abc", "groupType" : "Alliance", "attributes" : [ { "name" : )"
              R"("displayName", "value" : "Fays_Owls" }, { "name" : "description", "value" : )"
              R"("[b]ours[/b]" } ] })");
}

// An application or an invite is accepted once: the acceptance clears the player's lists, so
// after he leaves the same record draws him back no more.
TEST_F(LoopbackAlliancesTest, AnAcceptedApplicationOrInviteIsNotAcceptedAgain) {
    Adopt();
    // f1 applies to xyz, whose leader accepts; f2 is invited to abc and accepts.
    auto apply = AllianceSendApplicationOrder::New();
    apply->args->allianceId = S("xyz");
    ASSERT_EQ(Run("f1", apply), "Passed");
    auto application = ferrox::New<ApplicationState>();
    application->id = S("application-xyz-f1");
    application->playerId = S("f1");
    application->nickname = S("Fay");
    application->groupName = S("xyz");
    auto accept = [&] {
        auto order = AllianceAcceptApplicationOrder::New();
        order->args->allianceId = S("xyz");
        order->args->applicationState = application;
        return Run("q1", order);
    };
    auto invite = AllianceSendInviteOrder::New();
    invite->SetMyAllianceId(S("abc"));
    invite->args->targetPlayerId = S("f2");
    ASSERT_EQ(Run("p1", invite), "Passed");
    auto held = ferrox::New<InviteState>();
    held->id = S("invite-abc-f2");
    held->playerId = S("f2");
    held->groupName = S("abc");
    auto join = [&] {
        auto order = AllianceAcceptInviteOrder::New();
        order->args->inviteState = held;
        return Run("f2", order);
    };
    EXPECT_EQ(accept(), "Passed");
    EXPECT_EQ(join(), "Passed");
    EXPECT_TRUE(w.host.Invites().empty());

    for (const auto& [player, group] :
         std::vector<std::pair<const char*, const char*>>{{"f1", "xyz"}, {"f2", "abc"}}) {
        auto leave = AllianceLeaveOrder::New();
        leave->args->allianceId = S(group);
        ASSERT_EQ(Run(player, leave), "Passed");
    }
    EXPECT_EQ(accept(), "InvalidArgs");
    EXPECT_EQ(join(), "InvalidArgs");
    EXPECT_EQ(Members(store, "xyz"), (std::vector<std::string>{}));
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances::Tests
