// The store, progress and profile directive orders: each order's "args" JSON and its local
// execution against calling its rules operation directly on an identical world; the mended
// PvP energy validation; soft currency bought only for the Money entry; the server-only
// mystery-box orders; notifications closed by id; story-mission orders without a started
// mission.
#include "DirectiveTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Orders/Directive/StoreOrders.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Rules/State/PlayState.h"

#include <functional>

namespace Vorn::Tarnwick::Game::Orders::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using namespace Model::Orders;
using Model::Enums::CoreStat;
using Model::Enums::Resource;
using Model::Rules::PlayRules;
using Model::Terms::ValidationResult;
using OrderRef = ferrox::Ref<ClientKit::Orders::Order>;
namespace St = Model::State;

// Prepare looks up "offer", so a world must be built from these records before it is prepared.
const char* kStoreRecords =
    R"(<r refClass="StoreItemRef" id="offer" type="Bundle" tag="o" price_HC="1"/>)";

// One row of the comparison: make builds the order that the client runs, and direct does the same
// work by hand on a second world. A direct that does nothing states that the order must leave the
// state unchanged.
struct StoreCase {
    const char* name;
    std::function<OrderRef(World&)> make;
    const char* args; // the "args" member ("" for none)
    std::function<void(PlayRules&, World&)> direct;
    bool resources;
    // What Validate answers; a refused order must leave the state as it was.
    ValidationResult code = ValidationResult::Passed;
};

// Both worlds: PvP energy at 10 of 20, two level-up notifications with one id and one other,
// one "offer" held.
void Prepare(World& world) {
    // Starting halfway leaves room for a grant to pass and also lets a test ask for too much.
    world.state->curStats->set_Item(CoreStat::EPvP, 10);
    // The inventory is keyed by the base ItemRef, so the store item's pointer is wrapped again as
    // that type.
    world.state->inventory->set_Item(
        ferrox::Ref<Model::Reference::Items::ItemRef>(
            world.Get<Model::Reference::Items::StoreItemRef>("offer").Get()),
        1);
    // A notification's id is made from its level, so these become "levelUp+4" twice and
    // "levelUp+5" once, in that order. The closing tests rely on both the duplicate and the
    // positions.
    for (int level : {4, 4, 5}) {
        auto n = ferrox::New<St::Notifications::LevelUpNotification>();
        n->newPlayerLevel = level;
        world.state->pendingNotifications->Add(n);
    }
}

template <class O> ferrox::Ref<O> Made() {
    return O::New();
}

std::vector<StoreCase> Cases() {
    return {
        {"BuyStoreItemOrder",
         [](World&) {
             // The item count is left alone here, so the 1 in the expected JSON is the order's own
             // default.
             auto o = Made<BuyStoreItemOrder>();
             o->args->itemId = S("offer");
             return OrderRef(o);
         },
         R"({"itemId":"offer","itemCount":1,"canUseFree":false})",
         [](PlayRules& r, World& w) {
             // The count and the free flag repeat the order's defaults. Other values would make
             // the two worlds differ.
             r.PurchaseAndUseInventoryItem(w.Get<Model::Reference::Items::StoreItemRef>("offer"), 1,
                                           false);
         },
         true},
        {"UseStoreItemOrder",
         [](World&) {
             auto o = Made<UseStoreItemOrder>();
             o->args->itemId = S("offer");
             return OrderRef(o);
         },
         R"({"itemId":"offer"})",
         [](PlayRules& r, World& w) {
             r.UseStoreItem(w.Get<Model::Reference::Items::StoreItemRef>("offer"));
         },
         true},
        {"PurchaseResourcesForHCOrder",
         [](World&) {
             auto o = Made<PurchaseResourcesForHCOrder>();
             // The map holds two entries, but the direct side buys for the Money amount of 10
             // only. Equal states therefore show that the HC entry of 5 adds nothing to the
             // purchase.
             o->args->requiredResources = OrderKindTypes::ResourceMap::Element::New();
             o->args->requiredResources->Add(Resource::HC, 5);
             o->args->requiredResources->Add(Resource::Money, 10);
             return OrderRef(o);
         },
         R"({"requiredResources":{"HC":5,"Money":10},"sinkInfo":null})",
         [](PlayRules& r, World&) { r.PurchaseScForHc(10, nullptr); }, true},
        {"GainPvpEnergyOrder",
         [](World&) {
             // With 10 of 20 held, 4 fits in the room left and the energy ends at 14.
             auto o = Made<GainPvpEnergyOrder>();
             o->args->amount = 4;
             return OrderRef(o);
         },
         R"({"amount":4})", [](PlayRules& r, World&) { r.GrantStat(CoreStat::EPvP, 4); }, true},
        {"ExchangePvpSlotsOrder",
         [](World&) {
             // The direct side is empty: the exchange passes validation and changes nothing in the
             // state.
             auto o = Made<ExchangePvpSlotsOrder>();
             o->args->role = St::Objectives::WardogRole::Defender;
             o->args->slot1 = 1;
             o->args->slot2 = 3;
             return OrderRef(o);
         },
         R"({"role":"Defender","slot1":1,"slot2":3})", [](PlayRules&, World&) {}, true},
        {"StartPveMissionOrder (unknown mission)",
         [](World&) {
             // No such mission exists in the records, so the order answers InvalidArgs and the
             // state must equal that of the untouched direct world.
             auto o = Made<StartPveMissionOrder>();
             o->args->missionId = S("nowhere");
             o->args->agentId = 3;
             return OrderRef(o);
         },
         R"({"missionId":"nowhere","agentId":3})", [](PlayRules&, World&) {}, true,
         ValidationResult::InvalidArgs},
        {"SetNextTutorialStepOrder",
         [](World&) {
             auto o = Made<SetNextTutorialStepOrder>();
             o->args->step = Model::Tutorial::Enums::TutorialStep::Complete;
             return OrderRef(o);
         },
         R"({"step":"Complete"})",
         [](PlayRules& r, World&) {
             r.SetTutorialStep(Model::Tutorial::Enums::TutorialStep::Complete);
         },
         true},
        {"ChangeMottoOrder",
         [](World&) {
             auto o = Made<ChangeMottoOrder>();
             // The quotes inside the motto check that the JSON writer escapes them, while the
             // rules receive the plain text.
             o->args->motto = S("quiet \"always\"");
             return OrderRef(o);
         },
         R"({"motto":"quiet \"always\""})",
         [](PlayRules& r, World&) { r.ChangeMotto(S("quiet \"always\"")); }, true},
        {"ChangeNicknameOrder",
         [](World&) {
             auto o = Made<ChangeNicknameOrder>();
             o->args->nickname = S("Owl");
             return OrderRef(o);
         },
         R"({"nickname":"Owl"})", [](PlayRules& r, World&) { r.ChangeNickname(S("Owl")); }, true},
        {"SetFactionOrder (absent faction)",
         [](World&) {
             // The faction stays unset and is written as null. Asking for the agent does not get
             // the order past validation.
             auto o = Made<SetFactionOrder>();
             o->args->grantAgent = true;
             return OrderRef(o);
         },
         R"({"faction":null,"grantAgent":true})", [](PlayRules&, World&) {}, true,
         ValidationResult::InvalidArgs},
        {"ClaimObjectiveRewardOrder (unknown objective)",
         [](World&) {
             auto o = Made<ClaimObjectiveRewardOrder>();
             o->args->objectiveId = S("obj-9");
             return OrderRef(o);
         },
         R"({"objectiveId":"obj-9"})", [](PlayRules&, World&) {}, true,
         ValidationResult::InvalidArgs},
        {"ClaimSeasonsRewardsOrder",
         [](World&) { return OrderRef(Made<ClaimSeasonsRewardsOrder>()); }, "",
         [](PlayRules& r, World&) { r.ClaimSeasonsRewards(); }, true},
        {"CloseNotificationOrder",
         [](World&) {
             // This id belongs to two of the three prepared notifications, so one order has to
             // remove both.
             auto o = Made<CloseNotificationOrder>();
             o->args->notificationId = S("levelUp+4");
             return OrderRef(o);
         },
         R"({"notificationId":"levelUp+4"})",
         [](PlayRules& r, World& w) {
             // The higher index goes first. Removing index 0 first would shift the list, and index
             // 1 would then be the "levelUp+5" entry that must stay.
             auto& list = w.state->pendingNotifications;
             list->RemoveAt(1);
             list->RemoveAt(0);
         },
         true},
    };
}

class StoreOrderTest : public OrdersTest {};

// Runs each case twice, through the order on one world and through the rules on another, and
// expects the same failure text and the same final state. Both worlds are new for each case, so no
// case sees what an earlier one changed.
TEST_F(StoreOrderTest, LocalExecutionEqualsTheRulesOperation) {
    for (const StoreCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Client client(kStoreRecords);
        World direct(kStoreRecords);
        // Both worlds need the same preparation, or the state comparison below would fail for
        // reasons unrelated to the order.
        Prepare(client.world);
        Prepare(direct);

        auto order = c.make(client.world);
        // The JSON is taken before the run because an executed order also carries its response.
        const std::string json = ToJsonText(order.Get());
        EXPECT_TRUE(PythonAcceptsJson(json)) << json;
        EXPECT_EQ(ArgsJson(json), c.args) << json;

        // MessageOf gives an empty string when nothing is thrown, so comparing the two texts
        // covers both success and an equal exception.
        const std::string viaOrder = MessageOf([&] { client.Run(order); });
        const std::string viaRules = MessageOf([&] { c.direct(*direct.rules, direct); });
        EXPECT_EQ(viaOrder, viaRules);
        EXPECT_EQ(StateJson(client.world), StateJson(direct));

        auto result = order->Result<DirectiveResponse>();
        EXPECT_EQ(result->GetClass(), ferrox::ClassOf<DirectiveResponse>());
        EXPECT_EQ(result->validationResult, c.code);
        // A passed order answers with the state's own resources object, not a copy, hence the
        // pointer comparison. Refused or throwing cases are left out.
        if (viaOrder.empty() && c.code == ValidationResult::Passed) {
            EXPECT_EQ(result->resources.Get(), client.world.state->resources.Get());
        }
        EXPECT_TRUE(PythonAcceptsJson(ToJsonText(result.Get())));
    }
}

// The amount must lie between 1 and the room left. With 10 of 20 held, 10 fills the energy exactly
// and 11 is one too many. The largest 32-bit value is included because adding it to 10 would
// overflow, so a check on the sum could be fooled.
TEST_F(StoreOrderTest, PvpEnergyIsRefusedOutsideTheRoomLeft) {
    struct EnergyCase {
        std::int32_t amount;
        ValidationResult code;
    };
    // Energy 10 of 20: the room left is 10.
    const EnergyCase cases[] = {
        {1, ValidationResult::Passed},       {10, ValidationResult::Passed},
        {11, ValidationResult::InvalidArgs}, {0, ValidationResult::InvalidArgs},
        {-5, ValidationResult::InvalidArgs}, {2147483647, ValidationResult::InvalidArgs},
    };
    for (const EnergyCase& c : cases) {
        SCOPED_TRACE(c.amount);
        Client client(kStoreRecords);
        Prepare(client.world);
        auto order = GainPvpEnergyOrder::New();
        order->args->amount = c.amount;
        client.Run(order);
        EXPECT_EQ(order->Result<DirectiveResponse>()->validationResult, c.code);
        // The sum is formed only for amounts that pass, so the largest value never overflows here.
        // Amount 10 gives 20, and a refused amount leaves 10.
        const std::int32_t expected = c.code == ValidationResult::Passed ? 10 + c.amount : 10;
        EXPECT_EQ(client.world.Cur(CoreStat::EPvP), expected);
        // Only the PvP energy changes.
        EXPECT_EQ(client.world.Cur(CoreStat::EPvE), 50);
        EXPECT_EQ(client.world.Cur(CoreStat::HP), 100);
    }
}

TEST_F(StoreOrderTest, SoftCurrencyNeedsAMoneyEntry) {
    Client client(kStoreRecords);
    // Taken before the run, since a throwing order must leave the state exactly as it found it.
    const std::string before = StateJson(client.world);
    auto order = PurchaseResourcesForHCOrder::New();
    order->args->requiredResources = OrderKindTypes::ResourceMap::Element::New();
    // Only HC is asked for, so there is no Money amount to buy.
    order->args->requiredResources->Add(Resource::HC, 5);
    // The failure reaches the caller as an exception, not as a validation code, and its text is
    // compared in full.
    EXPECT_EQ(MessageOf([&] { client.Run(order); }),
              "NotImplementedException: The method doesn't implemented");
    EXPECT_EQ(StateJson(client.world), before);
}

// The comparison case for this order leaves the count unset and depends on this default.
TEST_F(StoreOrderTest, NewBuyOrderBuysOneItem) {
    EXPECT_EQ(BuyStoreItemOrder::New()->args->itemCount, 1);
}

TEST_F(StoreOrderTest, MysteryBoxOrdersDoNothingLocally) {
    for (OrderRef order :
         {OrderRef(OpenMysteryBoxOrder::New()), OrderRef(PurchaseAndOpenMysteryBoxOrder::New())}) {
        // The loop holds the orders by their base type, so the class name tells which one failed.
        SCOPED_TRACE(order->GetClass()->name);
        Client client(kStoreRecords);
        const std::string before = StateJson(client.world);
        client.Run(order);
        EXPECT_EQ(StateJson(client.world), before);
        // The answer carries no resources, unlike that of an order which passed its work to the
        // rules.
        EXPECT_FALSE(order->Result<DirectiveResponse>()->resources);
        EXPECT_EQ(ArgsJson(ToJsonText(order.Get())), R"({"itemId":null})");
    }
}

TEST_F(StoreOrderTest, CloseNotificationRemovesEveryMatchAndNothingElse) {
    Client client(kStoreRecords);
    Prepare(client.world);
    auto none = CloseNotificationOrder::New();
    // No prepared notification has this id. The order still answers with resources, so finding
    // nothing to close is not treated as a refusal.
    none->args->notificationId = S("levelUp+9");
    client.Run(none);
    EXPECT_EQ(client.world.state->pendingNotifications->Count(), 3);
    EXPECT_TRUE(none->Result<DirectiveResponse>()->resources);

    auto order = CloseNotificationOrder::New();
    order->args->notificationId = S("levelUp+4");
    client.Run(order);
    // Both entries with the id are gone. The count is asserted because the next line reads index
    // 0.
    ASSERT_EQ(client.world.state->pendingNotifications->Count(), 1);
    EXPECT_EQ(U(client.world.state->pendingNotifications->get_Item(0)->GetId()), "levelUp+5");
}

TEST_F(StoreOrderTest, StoryMissionOrdersNeedAStartedMission) {
    // The orders keep their default arguments and the world has no mission under way.
    for (OrderRef order :
         {OrderRef(ResumePveMissionOrder::New()), OrderRef(MakePveChoiceOrder::New()),
          OrderRef(PerformPveTapOrder::New())}) {
        SCOPED_TRACE(order->GetClass()->name);
        Client client(kStoreRecords);
        const std::string before = StateJson(client.world);
        // An empty message means nothing was thrown: the refusal arrives as the InvalidArgs code
        // in the result.
        EXPECT_EQ(MessageOf([&] { client.Run(order); }), "");
        EXPECT_EQ(order->Result<DirectiveResponse>()->validationResult,
                  ValidationResult::InvalidArgs);
        EXPECT_EQ(StateJson(client.world), before);
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests
