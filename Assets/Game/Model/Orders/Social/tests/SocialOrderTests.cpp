// The chat and broadcast orders on the order host: block and unblock with their codes, the
// general room name from the generator step, joining a room, and the broadcast targets, with
// an alliance channel refused unless the requester belongs to that alliance.
#include "ServerOrdersTestSupport.h"

#include "AllianceTestSupport.h"
#include "DirectiveTestSupport.h"
#include "Game/Model/Orders/Social/SocialOrders.h"
#include "Game/Rules/State/PlayState.h"

#include <functional>

namespace Vorn::Tarnwick::Game::Orders::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using namespace Model::Orders;
using Model::Terms::ValidationResult;
using OrderRef = ferrox::Ref<ClientKit::Orders::Order>;

class SocialOrderTest : public OrdersTest {};

// The runs share one HostWorld and build on each other: the first block is what makes the repeat
// fail and the unblock pass, so the sections can't be reordered freely.
TEST_F(SocialOrderTest, BlockAndUnblockAnswerTheirCodes) {
    HostWorld w;
    w.AddPlayer("p-2", "Kestrel");

    // No player "p-404" was added to the host, so the target's state is not found and the order
    // answers InvalidArgs.
    auto unknown = BlockUserOrder::New();
    unknown->args->targetId = S("p-404");
    auto run = w.host.Run(unknown);
    EXPECT_FALSE(run.validated);
    EXPECT_EQ(unknown->Result<ValidatedResponse>()->validationResult,
              ValidationResult::InvalidArgs);
    EXPECT_EQ(TargetNames(run), "ResponseManifest");

    auto block = BlockUserOrder::New();
    block->args->targetId = S("p-2");
    EXPECT_EQ(ToJsonText(block->args.Get()), R"({"targetId":"p-2"})");
    run = w.host.Run(block);
    EXPECT_TRUE(run.validated);
    // ASSERT rather than EXPECT, because the next two lines index into the steps and must not run
    // on a shorter list.
    ASSERT_EQ(run.steps.size(), 2u);
    EXPECT_EQ(run.steps[0], "RequesterStateManifest");
    EXPECT_EQ(run.steps[1], "PlayerStateManifest");
    auto shortcut = block->Result<BlockUserOrderResponse>()->playerShortcut;
    ASSERT_TRUE(shortcut);
    EXPECT_EQ(U(shortcut->nickname), "Kestrel");
    EXPECT_TRUE(w.requester.rules->IsUserInBlockedList(S("p-2")));
    // The reply is searched for a fragment instead of compared whole, so its other fields may
    // change; the fragment does fix the order of playerId before nickname.
    const std::string reply = ToJsonText(block->response.Get());
    EXPECT_TRUE(PythonAcceptsJson(reply)) << reply;
    EXPECT_NE(reply.find(R"("playerShortcut":{"playerId":"p-2","nickname":"Kestrel"})"),
              std::string::npos)
        << reply;

    // Already blocked: refused even for a player whose state is not found.
    for (const char* target : {"p-2", "p-404"}) {
        SCOPED_TRACE(target);
        // "p-404" is put on the blocked list through the rules, since the order itself would
        // refuse it as InvalidArgs. Getting PlayerAlreadyBlocked afterwards shows that the list
        // decides before the missing state does.
        if (std::string(target) == "p-404") {
            auto shortcut404 = ferrox::New<Model::Chat::PlayerShortcut>();
            shortcut404->playerId = S("p-404");
            w.requester.rules->BlockUser(shortcut404);
        }
        auto again = BlockUserOrder::New();
        again->args->targetId = S(target);
        EXPECT_FALSE(w.host.Run(again).validated);
        EXPECT_EQ(again->Result<ValidatedResponse>()->validationResult,
                  ValidationResult::PlayerAlreadyBlocked);
        // A refused repeat must leave the shortcut empty, so a client can't take it for a new
        // block.
        EXPECT_FALSE(again->Result<BlockUserOrderResponse>()->playerShortcut);
    }

    auto unblock = UnblockUserOrder::New();
    unblock->args->targetId = S("p-2");
    EXPECT_TRUE(w.host.Run(unblock).validated);
    // The class is compared exactly: unblocking answers with the plain response, and a derived one
    // would fail here.
    EXPECT_EQ(unblock->response->GetClass(), ferrox::ClassOf<ValidatedResponse>());
    EXPECT_FALSE(w.requester.rules->IsUserInBlockedList(S("p-2")));

    // The same player once more: the unblock above took him off the list, so this run has nothing
    // to remove and is refused.
    auto notBlocked = UnblockUserOrder::New();
    notBlocked->args->targetId = S("p-2");
    EXPECT_FALSE(w.host.Run(notBlocked).validated);
    EXPECT_EQ(notBlocked->Result<ValidatedResponse>()->validationResult,
              ValidationResult::PlayerIsNotBlocked);
}

// A processor set by the test stands in for the name generator, so the result is fixed: prefix
// "general" must give the room "general_7".
TEST_F(SocialOrderTest, GeneralRoomNameComesFromTheGenerator) {
    HostWorld w;
    // A static local can be used in the lambda without a capture. It outlives the test body, so it
    // is cleared first in case the test is repeated in one process.
    static std::string seenPrefix;
    seenPrefix.clear();
    w.host.SetProcessor(ferrox::ClassOf<::ChatRoomNameGeneratorManifest>(),
                        [](Host::OrderHost&, ClientKit::Orders::Parameters& p,
                           ClientKit::Orders::DynamicProcessorContext& c) {
                            seenPrefix = U(p.getAs<ferrox::StringRef>(S("prefix")));
                            // The order finds the generated name under the key "name" and copies
                            // it into the response's roomName, which is checked below.
                            c.set(S("name"),
                                  ferrox::ObjectRef(S((seenPrefix + "_7").c_str()).Get()));
                        });
    auto order = GetGeneralChatRoomNameOrder::New();
    order->args->prefix = S("general");
    auto run = w.host.Run(order);
    EXPECT_TRUE(run.validated);
    EXPECT_EQ(seenPrefix, "general");
    EXPECT_EQ(U(order->Result<GetGeneralChatRoomNameOrderResponse>()->roomName), "general_7");
    // The generator's work is done before the targets are recorded, so it does not appear among
    // them.
    EXPECT_EQ(TargetNames(run), "ResponseManifest");
    EXPECT_TRUE(PythonAcceptsJson(ToJsonText(order->response.Get())));
}

TEST_F(SocialOrderTest, JoiningARoomTargetsTheChatThenTheResponse) {
    HostWorld w;
    auto order = JoinChatRoomOrder::New();
    order->args->roomName = S("general_7");
    auto run = w.host.Run(order);
    EXPECT_TRUE(run.validated);
    EXPECT_EQ(TargetNames(run), "JoinChatManifest,ResponseManifest");
    // The test gives the order a room name and no player, so "p-1" here must come from the host's
    // requester.
    EXPECT_EQ(TextParam(run.targets[0].parameters, "playerId"), "p-1");
    EXPECT_EQ(TextParam(run.targets[0].parameters, "chatRoom"), "general_7");
    EXPECT_EQ(order->response->GetClass(), ferrox::ClassOf<DirectiveResponse>());
}

// One row of the broadcast table. `steps` holds the expected pipeline steps joined with ",", in
// the order they run.
struct ChannelCase {
    const char* name;
    const char* channel;
    bool member; // the requester belongs to alliance "abc"
    bool passes;
    const char* steps;
};

// Each row runs twice, as subscribe and as unsubscribe, and both must behave alike apart from the
// target's name. "Global" needs no alliance step; a channel with "AllianceNotifications@" adds
// one, whether or not the requester then passes.
TEST_F(SocialOrderTest, BroadcastChannelsAndTheAllianceCheck) {
    const ChannelCase cases[] = {
        {"plain channel", "Global", false, true, "RequesterStateManifest"},
        {"own alliance", "AllianceNotifications@abc", true, true,
         "RequesterStateManifest,MyAllianceStateManifest"},
        {"alliance of which the requester is no member", "AllianceNotifications@abc", false, false,
         "RequesterStateManifest,MyAllianceStateManifest"},
        {"unknown alliance", "AllianceNotifications@a-9", true, false,
         "RequesterStateManifest,MyAllianceStateManifest"},
    };
    for (bool subscribe : {true, false}) {
        for (const ChannelCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (subscribe ? " (subscribe)" : " (unsubscribe)"));
            // The host and the alliance are made anew for each run, so a member added for one row
            // can't let the next row pass.
            HostWorld w;
            Model::Alliances::Tests::AllianceWorld alliance;
            if (c.member)
                alliance.A().roster->Add(Model::Alliances::Tests::Ally(
                    "p-1", Model::Alliances::Terms::AllyRank::Member));
            // The host knows the alliance as "abc" in all rows. That is why "a-9" is refused even
            // though the requester is a member of "abc".
            w.host.AddAlliance("abc", alliance.alliance);
            // Both branches are wrapped in OrderRef because the two order classes differ and the
            // conditional operator needs one common type.
            OrderRef order = subscribe ? OrderRef(SubscribeBroadcastOrder::New(S(c.channel)))
                                       : OrderRef(UnsubscribeBroadcastOrder::New(S(c.channel)));
            auto run = w.host.Run(order);
            std::string steps;
            for (const auto& s : run.steps)
                steps += (steps.empty() ? "" : ",") + s;
            EXPECT_EQ(steps, c.steps);
            EXPECT_EQ(run.validated, c.passes);
            const char* target = subscribe ? "JoinBroadcastManifest" : "LeaveBroadcastManifest";
            if (c.passes) {
                EXPECT_EQ(TargetNames(run), std::string(target) + ",ResponseManifest");
                EXPECT_EQ(TextParam(run.targets[0].parameters, "playerId"), "p-1");
                EXPECT_EQ(TextParam(run.targets[0].parameters, "groupId"), c.channel);
            } else {
                // A refusal leaves the response as the sole target, so no group is joined or left.
                // An unknown alliance gives the same code as a missing membership.
                EXPECT_EQ(TargetNames(run), "ResponseManifest");
                EXPECT_EQ(order->Result<PlayerResponse>()->validationResult,
                          ValidationResult::RequesterIsNotInAlliance);
            }
            // The order is written out after its run, refused or not. The text searched for stops
            // right after the channel, so what follows it is left open.
            const std::string json = ToJsonText(order.Get());
            EXPECT_TRUE(PythonAcceptsJson(json)) << json;
            EXPECT_NE(json.find(std::string(R"("args":{"broadcastChannel":")") + c.channel),
                      std::string::npos)
                << json;
        }
    }
}

// An alliance's rooms are joined only from that alliance's roster: any player may name
// "Alliance@<id>" or "AllianceNotifications@<id>", and the order's own-alliance step decides.
TEST_F(SocialOrderTest, AllianceRoomsAreJoinedOnlyByMembers) {
    // The expected result is a code and not a bool, because a refusal can be either InvalidArgs or
    // RequesterIsNotInAlliance, and the two must not be mixed up.
    struct RoomCase {
        const char* room;
        bool member; // the requester belongs to alliance "abc"
        ValidationResult code;
        const char* steps;
    };
    // Rooms that name an alliance run both steps, even when the id is empty or unknown. The other
    // rooms stop after the requester's step, also when they are refused.
    const char* both = "RequesterStateManifest,MyAllianceStateManifest";
    const auto refused = ValidationResult::RequesterIsNotInAlliance;
    // Kept in a named string because the table stores its c_str(), which must stay valid through
    // the loop. Its length is 8 + 100000 = 100008 characters.
    const std::string hugeRoom = "General@" + std::string(100000, 'r');
    // The pairs differ in one point each: "Private@p-1" passes for requester "p-1" while
    // "Private@p-2" does not, and "General@[en]" passes while "general@[en]" fails on its case. In
    // "\x1b[2J" the hex escape ends at "[", which is no hex digit.
    const RoomCase cases[] = {
        {"Alliance@abc", true, ValidationResult::Passed, both},
        {"AllianceNotifications@abc", true, ValidationResult::Passed, both},
        {"Alliance@abc", false, refused, both},
        {"AllianceNotifications@abc", false, refused, both},
        {"Alliance@a-9", true, refused, both},
        {"AllianceNotifications@", true, refused, both},
        {"General@[en]", false, ValidationResult::Passed, "RequesterStateManifest"},
        {"", false, ValidationResult::InvalidArgs, "RequesterStateManifest"},
        // The room kinds are exact; a private room is the requester's own; a name keeps to its
        // length and has no control characters.
        {"alliance@abc", true, ValidationResult::InvalidArgs, "RequesterStateManifest"},
        {"Private@p-2", false, ValidationResult::InvalidArgs, "RequesterStateManifest"},
        {"Private@p-1", false, ValidationResult::Passed, "RequesterStateManifest"},
        {"PRIVATE@p-1", false, ValidationResult::InvalidArgs, "RequesterStateManifest"},
        {"general@[en]", false, ValidationResult::InvalidArgs, "RequesterStateManifest"},
        {"General@\x1b[2J", false, ValidationResult::InvalidArgs, "RequesterStateManifest"},
        {"General@\n", false, ValidationResult::InvalidArgs, "RequesterStateManifest"},
        {hugeRoom.c_str(), false, ValidationResult::InvalidArgs, "RequesterStateManifest"},
    };
    for (const RoomCase& c : cases) {
        SCOPED_TRACE(std::string(c.room) + (c.member ? " (member)" : ""));
        HostWorld w;
        Model::Alliances::Tests::AllianceWorld alliance;
        if (c.member)
            alliance.A().roster->Add(
                Model::Alliances::Tests::Ally("p-1", Model::Alliances::Terms::AllyRank::Member));
        // Registered for the rows without membership too, so their refusal comes from the roster
        // and not from an alliance that can't be found.
        w.host.AddAlliance("abc", alliance.alliance);
        auto order = JoinChatRoomOrder::New();
        order->args->roomName = S(c.room);
        auto run = w.host.Run(order);
        std::string steps;
        for (const auto& step : run.steps)
            steps += (steps.empty() ? "" : ",") + step;
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(order->Result<DirectiveResponse>()->validationResult, c.code);
        // The host's flag and the code in the response must agree: validated is true for Passed
        // and false for each other code.
        EXPECT_EQ(run.validated, c.code == ValidationResult::Passed);
        // The join target may appear with Passed alone; a refused player still gets the response
        // that carries his code.
        EXPECT_EQ(TargetNames(run), c.code == ValidationResult::Passed
                                        ? "JoinChatManifest,ResponseManifest"
                                        : "ResponseManifest");
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests
