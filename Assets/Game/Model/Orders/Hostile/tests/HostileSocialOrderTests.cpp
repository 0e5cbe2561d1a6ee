// A hostile client on the chat and broadcast orders, on the chat host of the social orders'
// tests (the requester "p-1", a second player "p-2").
#include "HostileTables.h"
#include "ServerOrdersTestSupport.h"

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

// The order is a factory, not a stored order, because each call must build a new one: a run leaves
// its response on the order it was given. The code has no default, so each row states its own
// refusal.
struct HostileCase {
    const char* name;
    std::function<OrderRef()> order;
    ValidationResult code;
};

// The rows outlive this function, so their lambdas capture by copy. In a row such as
// roomName(&empty), the pointer refers to the copy held in the lambda itself; a capture by
// reference would dangle once the table is returned.
std::vector<HostileCase> Cases() {
    // One text serves the prefix, the channel and the room name, so it has to stay longer than the
    // limit of all three.
    const std::string longText(300, 'x');
    // A null target leaves the argument a null reference, while "" becomes an empty string; the
    // table sends both forms.
    const auto block = [](const char* target) {
        auto order = BlockUserOrder::New();
        order->args->targetId = target ? S(target) : ferrox::StringRef();
        return OrderRef(order);
    };
    // Unlike a block, an unblock without a target is expected to answer PlayerIsNotBlocked, the
    // same code as for "p-2".
    const auto unblock = [](const char* target) {
        auto order = UnblockUserOrder::New();
        order->args->targetId = target ? S(target) : ferrox::StringRef();
        return OrderRef(order);
    };
    // The text comes by pointer so that null can mean no prefix at all, apart from a pointer to an
    // empty text.
    const auto roomName = [](const std::string* prefix) {
        auto order = GetGeneralChatRoomNameOrder::New();
        order->args->prefix = prefix ? S(prefix->c_str()) : ferrox::StringRef();
        return OrderRef(order);
    };
    const auto subscribe = [](const std::string* channel) {
        return OrderRef(
            SubscribeBroadcastOrder::New(channel ? S(channel->c_str()) : ferrox::StringRef()));
    };
    const auto unsubscribe = [](const std::string* channel) {
        return OrderRef(
            UnsubscribeBroadcastOrder::New(channel ? S(channel->c_str()) : ferrox::StringRef()));
    };
    const auto join = [](const std::string* room) {
        auto order = JoinChatRoomOrder::New();
        order->args->roomName = room ? S(room->c_str()) : ferrox::StringRef();
        return OrderRef(order);
    };
    const std::string empty;
    // The bytes c2 85 are the UTF-8 form of U+0085. Both lie above 0x7f, so a check for bytes
    // below 0x20 alone would let this one through.
    const std::string escape = "general\x1b[2J", lineBreak = "general_7\n", c1 = "general\xc2\x85";
    // "alliance@abc" differs from the alliance room below only in its first letter, yet expects
    // InvalidArgs instead of RequesterIsNotInAlliance: the kind is matched by exact case.
    const std::string caseForged = "alliance@abc", otherPrivate = "Private@p-2";
    const std::string allianceRoom = "Alliance@abc", notifications = "AllianceNotifications@xyz";
    const std::string stranger = "AllianceNotifications@abc";
    const auto I = ValidationResult::InvalidArgs;
    return {
        {"block: no target", [=] { return block(nullptr); }, I},
        {"block: an empty target", [=] { return block(""); }, I},
        {"block: the requester himself", [=] { return block("p-1"); }, I},
        {"block: a player the backend does not know", [=] { return block("p-404"); }, I},
        {"unblock: no target", [=] { return unblock(nullptr); },
         ValidationResult::PlayerIsNotBlocked},
        {"unblock: a player not blocked", [=] { return unblock("p-2"); },
         ValidationResult::PlayerIsNotBlocked},
        {"room name: no prefix", [=] { return roomName(nullptr); }, I},
        {"room name: an empty prefix", [=] { return roomName(&empty); }, I},
        {"room name: a prefix past its limit", [=] { return roomName(&longText); }, I},
        {"subscribe: no channel", [=] { return subscribe(nullptr); }, I},
        {"subscribe: an empty channel", [=] { return subscribe(&empty); }, I},
        {"subscribe: a channel past its limit", [=] { return subscribe(&longText); }, I},
        {"subscribe: another alliance's channel", [=] { return subscribe(&stranger); },
         ValidationResult::RequesterIsNotInAlliance},
        {"unsubscribe: no channel", [=] { return unsubscribe(nullptr); }, I},
        {"join: no room", [=] { return join(nullptr); }, I},
        {"join: an empty room", [=] { return join(&empty); }, I},
        {"join: a room past its limit", [=] { return join(&longText); }, I},
        {"join: an escape sequence", [=] { return join(&escape); }, I},
        {"join: a line break", [=] { return join(&lineBreak); }, I},
        {"join: a C1 control character", [=] { return join(&c1); }, I},
        {"join: a room kind in another letter case", [=] { return join(&caseForged); }, I},
        {"join: another player's private room", [=] { return join(&otherPrivate); }, I},
        {"join: an alliance room off the roster", [=] { return join(&allianceRoom); },
         ValidationResult::RequesterIsNotInAlliance},
        {"join: another alliance's notifications", [=] { return join(&notifications); },
         ValidationResult::RequesterIsNotInAlliance},
    };
}

// Static initialization only stores the lambda; the orders are built when the coverage check calls
// it. Repeated names, such as the four block rows, do no harm because that check gathers them in a
// set.
const bool kTable = Hostile::AddTable("chat and broadcast orders", [] {
    std::vector<std::string> names;
    for (const HostileCase& c : Cases())
        names.push_back(c.order()->GetClass()->name);
    return names;
});

class HostileSocialOrderTest : public OrdersTest {};

// A hostile client on the chat and broadcast orders: ids and texts a client could forge. Each is
// refused with its code, the host does not fail, and the requester's state is, byte for byte in
// its JSON form, what it was.
TEST_F(HostileSocialOrderTest, ForgedArgumentsAreRefusedAndChangeNothing) {
    for (const HostileCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new world for each row keeps one row's effects out of the next.
        HostWorld w;
        w.AddPlayer("p-2", "Kestrel");
        // The generator answers "room_7" whatever the prefix, so a refused room name row cannot be
        // put down to a missing name.
        w.host.SetProcessor(ferrox::ClassOf<::ChatRoomNameGeneratorManifest>(),
                            [](Host::OrderHost&, ClientKit::Orders::Parameters&,
                               ClientKit::Orders::DynamicProcessorContext& ctx) {
                                ctx.set(S("name"), ferrox::ObjectRef(S("room_7").Get()));
                            });
        // Taken after the world is set up, so that any difference later comes from the order
        // alone.
        const std::string before = StateJson(w.requester);
        OrderRef order = c.order();
        Host::HostRun run;
        // A refusal arrives as a response, not as an error, so the message must be empty. The run
        // is assigned to the outer variable for the checks below.
        EXPECT_EQ(MessageOf([&] { run = w.host.Run(order); }), "");
        EXPECT_FALSE(run.validated);
        // The cast gives null for a missing response as well as for one of another type; the
        // assertion then ends the whole test, leaving later rows unsent.
        auto* result = dynamic_cast<ValidatedResponse*>(order->response.Get());
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->validationResult, c.code);
        // An unchanged state would not reveal a join that still reached the chat; the target list
        // would, as "JoinChatManifest,ResponseManifest".
        EXPECT_EQ(TargetNames(run), "ResponseManifest");
        EXPECT_EQ(StateJson(w.requester), before);
    }
}

// The sound join: a general room passes and goes to the chat.
TEST_F(HostileSocialOrderTest, ASoundJoinReachesTheChat) {
    HostWorld w;
    auto order = JoinChatRoomOrder::New();
    // This is the line break row's text without its final "\n", so that row's refusal rests on the
    // line break alone.
    order->args->roomName = S("general_7");
    Host::HostRun run = w.host.Run(OrderRef(order));
    EXPECT_TRUE(run.validated);
    EXPECT_EQ(TargetNames(run), "JoinChatManifest,ResponseManifest");
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests
