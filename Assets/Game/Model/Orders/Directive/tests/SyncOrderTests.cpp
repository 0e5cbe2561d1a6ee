// The state loading and synchronisation orders: the whole state with the server time, the
// soft-resync patches moved into the result (absent when none), the server time, the offer
// timer, and the pending pushes processed locally with the order's own requester step.
#include "DirectiveTestSupport.h"

#include "Game/Model/Orders/Directive/SyncOrders.h"
#include "Game/Model/State/Pushes/StatePatches.h"
#include "Game/Rules/State/PlayState.h"

namespace Vorn::Tarnwick::Game::Orders::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using namespace Model::Orders;
using Model::Enums::Resource;
using Model::Terms::ValidationResult;
namespace St = Model::State;

class SyncOrderTest : public OrdersTest {};

// One row for each order: how to make it, the class it must derive from directly, and the class of
// its response.
struct SyncCase {
    const char* name;
    std::function<ferrox::Ref<ClientKit::Orders::Order>()> make;
    const ferrox::Class* kind; // the order's base
    const ferrox::Class* result;
};

TEST_F(SyncOrderTest, OrdersTravelWithoutArgsAndAnswerTheirResultClass) {
    const SyncCase cases[] = {
        {"LoadStateOrder",
         [] { return ferrox::Ref<ClientKit::Orders::Order>(LoadStateOrder::New()); },
         ferrox::ClassOf<PlayerOrder>(), ferrox::ClassOf<LoadStateOrderResponse>()},
        {"ResyncOrder", [] { return ferrox::Ref<ClientKit::Orders::Order>(ResyncOrder::New()); },
         ferrox::ClassOf<PlayerOrder>(), ferrox::ClassOf<ResyncOrderResponse>()},
        {"GetServerTimeOrder",
         [] { return ferrox::Ref<ClientKit::Orders::Order>(GetServerTimeOrder::New()); },
         ferrox::ClassOf<PlayerOrder>(), ferrox::ClassOf<GetServerTimeOrderResponse>()},
        {"SaveOfferStartTimeOrder",
         [] { return ferrox::Ref<ClientKit::Orders::Order>(SaveOfferStartTimeOrder::New()); },
         ferrox::ClassOf<PlayerOrder>(), ferrox::ClassOf<LoadStateOrderResponse>()},
        {"SyncPendingPushesOrder",
         [] { return ferrox::Ref<ClientKit::Orders::Order>(SyncPendingPushesOrder::New()); },
         ferrox::ClassOf<DirectiveOrder>(), ferrox::ClassOf<DirectiveResponse>()},
    };
    for (const SyncCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto order = c.make();
        // This compares the immediate parent, so a class placed in between would fail the test
        // even though the order still derived from the expected base.
        EXPECT_EQ(order->GetClass()->parent, c.kind);
        const std::string json = ToJsonText(order.Get());
        EXPECT_TRUE(PythonAcceptsJson(json)) << json;
        // This order is the exception twice over: it alone has an "args" member, and it alone
        // fails validation when new, because its item is null.
        const bool offer = std::string(c.name) == "SaveOfferStartTimeOrder";
        EXPECT_EQ(ArgsJson(json), offer ? R"({"item":null})" : "");
        // The offer's start needs an item (and a player) to record.
        EXPECT_EQ(order->Validate(), !offer);
        // The order has not run yet, so the response object of the right class must exist from its
        // creation.
        EXPECT_EQ(order->response->GetClass(), c.result);
    }
}

TEST_F(SyncOrderTest, LoadStateHandsTheStateItselfWithResyncCleared) {
    Client client;
    // Both resync marks are set first, so the checks below can tell clearing them from never
    // having had them.
    client.world.state->resyncRequired = true;
    client.world.state->softResyncPatches = St::PlayStateTypes::PatchList::Element::New();
    auto order = LoadStateOrder::New();
    client.Run(order);
    auto result = order->Result<LoadStateOrderResponse>();
    // The result points to the live state itself. That is why the flag cleared in the state also
    // shows as false in the result's JSON.
    EXPECT_EQ(result->playState.Get(), client.world.state.Get());
    EXPECT_EQ(result->utcTime, client.world.clock->now);
    EXPECT_FALSE(client.world.state->resyncRequired);
    EXPECT_FALSE(client.world.state->softResyncPatches);
    const std::string json = ToJsonText(result.Get());
    EXPECT_TRUE(PythonAcceptsJson(json));
    EXPECT_NE(json.find("\"resyncRequired\":false"), std::string::npos);
    EXPECT_NE(json.find("\"@type\":\"LoadStateOrderResponse\""), std::string::npos);
}

TEST_F(SyncOrderTest, ResyncMovesThePatchesOrLeavesThemAbsent) {
    for (bool withPatches : {true, false}) {
        SCOPED_TRACE(withPatches ? "two patches" : "no patches");
        Client client;
        client.world.state->resyncRequired = true;
        // Kept outside the branch so that the list in the result can be compared with the one put
        // into the state.
        ferrox::Ref<St::PlayStateTypes::PatchList::Element> patches;
        if (withPatches) {
            patches = St::PlayStateTypes::PatchList::Element::New();
            auto money = St::ResourcePatch::New();
            // One patch has content and the other is empty. Both must arrive, so the count below
            // is 2.
            money->resources->Add(Resource::Money, 5);
            patches->Add(money);
            patches->Add(St::ResourcePatch::New());
            client.world.state->softResyncPatches = patches;
        }
        auto order = ResyncOrder::New();
        client.Run(order);
        auto result = order->Result<ResyncOrderResponse>();
        if (withPatches) {
            ASSERT_TRUE(result->patches);
            // The same list object is handed over, not a copy, and the state lets go of it.
            EXPECT_EQ(result->patches.Get(), patches.Get());
            EXPECT_EQ(result->patches->Count(), 2);
        } else {
            EXPECT_FALSE(result->patches); // absent, not an empty list
        }
        // These hold with and without patches: the request for a resync is used up either way.
        EXPECT_FALSE(client.world.state->softResyncPatches);
        EXPECT_FALSE(client.world.state->resyncRequired);
        EXPECT_TRUE(PythonAcceptsJson(ToJsonText(result.Get())));
    }
}

TEST_F(SyncOrderTest, LoadResyncAndPushesFailWithoutRulesBeforeAnyChange) {
    for (auto order : {ferrox::Ref<PlayerOrder>(LoadStateOrder::New()),
                       ferrox::Ref<PlayerOrder>(ResyncOrder::New()),
                       ferrox::Ref<PlayerOrder>(SyncPendingPushesOrder::New())}) {
        SCOPED_TRACE(order->GetClass()->name);
        // Execute is called directly, without a client, so no pipeline step has supplied the
        // rules. If nothing were thrown, the message would be empty, the search would find nothing
        // and the test would fail.
        EXPECT_NE(MessageOf([&] { order->Execute(); }).find("needs the player's rules"),
                  std::string::npos);
    }
}

TEST_F(SyncOrderTest, ServerTimeIsTheRulesClock) {
    Client client;
    // Moving the clock after the client is built shows that the order reads it when it runs.
    client.world.clock->AddSeconds(90);
    auto order = GetServerTimeOrder::New();
    client.Run(order);
    EXPECT_EQ(order->Result<GetServerTimeOrderResponse>()->utcTime, client.world.clock->now);
}

TEST_F(SyncOrderTest, OfferStartTimeAddsTheTimerAndLeavesTheStateAbsent) {
    // The order needs a real item, so this client gets the one store record.
    Client client(R"(<r refClass="StoreItemRef" id="offer" type="Bundle" tag="o" price_HC="1"/>)");
    auto item = client.world.Get<Model::Reference::Items::StoreItemRef>("offer");
    ASSERT_TRUE(item);
    // Without this check, a timer that was already saved would make the later check pass without
    // the order doing anything.
    ASSERT_FALSE(client.world.rules->IsOfferTimerSaved(item.Get()));
    auto order = SaveOfferStartTimeOrder::New();
    order->args->item = item;
    // A reference is written as "@" and its id, not as the whole record.
    EXPECT_EQ(ArgsJson(ToJsonText(order.Get())), R"({"item":"@offer"})");
    client.Run(order);
    EXPECT_TRUE(client.world.rules->IsOfferTimerSaved(item.Get()));
    auto result = order->Result<LoadStateOrderResponse>();
    // The response class is shared with the loading order, but here the state is left out.
    EXPECT_FALSE(result->playState);
    EXPECT_EQ(result->validationResult, ValidationResult::Passed);
}

TEST_F(SyncOrderTest, PendingPushesAreProcessedWithTheOrdersOwnStates) {
    Client client;
    auto push = ferrox::New<St::Pushes::AddMoneyPush>();
    push->amount = 40;
    // The list is created before the push can be added to it.
    client.world.state->pendingPushes = St::PendingPushList::Element::New();
    client.world.state->pendingPushes->Add(push);
    auto order = SyncPendingPushesOrder::New();
    client.Run(order);
    // The push raises HC despite its name: a new world holds 20, and 20 + 40 = 60.
    EXPECT_EQ(client.world.Res(Resource::HC), 60);
    ASSERT_TRUE(client.world.state->pendingPushes);
    EXPECT_EQ(client.world.state->pendingPushes->Count(), 0);
    // The order keeps the rules in states of its own, so a reader of the player order's states
    // would not find them there.
    EXPECT_EQ(order->GetOwnStates().playRules.Get(), client.world.rules.Get());
    EXPECT_FALSE(order->GetStates().player); // the player order's states stay empty
    auto result = order->Result<DirectiveResponse>();
    EXPECT_FALSE(result->resources);
    // Written after its local execution, the order carries its local result and no args.
    const std::string json = ToJsonText(order.Get());
    EXPECT_TRUE(PythonAcceptsJson(json)) << json;
    EXPECT_NE(json.find(R"("response":{"@type":"DirectiveResponse","resources":null,)"
                        R"("validationResult":"Passed")"),
              std::string::npos)
        << json;
    // The order has no arguments, so the member is missing altogether, not written as null.
    EXPECT_EQ(json.find("\"args\""), std::string::npos);

    // A second run without pushes leaves a new empty list.
    client.world.state->pendingPushes = nullptr;
    // The pending list is null for this run. The order must cope with that and leave an empty
    // list, and HC staying at 60 shows that the first push is not paid again.
    client.Run(SyncPendingPushesOrder::New());
    ASSERT_TRUE(client.world.state->pendingPushes);
    EXPECT_EQ(client.world.Res(Resource::HC), 60);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests
