// The agency directive orders: each order's "args" JSON, and its local execution through the
// client's order executor against calling its rules operation directly on an identical world
// (same resulting state, same failure), with the live resource table in the result (absent for
// the team-preset orders). The player's own heal refuses a price below the current one.
#include "DirectiveTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Orders/Directive/AgencyOrders.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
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
namespace R = Model::Reference;

// One row of the comparison: make builds the order for the client's world, and direct does the
// equivalent rules calls on the other one. For a refused order direct does nothing, so an
// untouched world is the expected state.
struct AgencyCase {
    const char* name;
    // Receives the client's world because entity references and prices have to come from the world
    // the order runs in.
    std::function<ferrox::Ref<ClientKit::Orders::Order>(World&)> make;
    const char* args; // the "args" member ("" for none)
    std::function<void(PlayRules&, World&)> direct;
    // Looked at only when the order passed and ran without a failure.
    bool resources; // the result carries the state's resource table
    // What Validate answers; a refused order must leave the state as it was.
    ValidationResult code = ValidationResult::Passed;
};

// Both worlds: agent "cheap" (passport 1, two copies at training level 1) and "gold"
// (passport 2), seated in slot 1; 10 attribute points.
void Prepare(World& world) {
    // The order of the two AddAgent calls matters: it makes "cheap" passport 1 and "gold" passport
    // 2, and the cases below use those numbers as literals.
    world.AddAgent("cheap")->trainingLevels->Add(1);
    world.AddAgent("gold");
    world.state->attributePoints = 10;
}

template <class O> ferrox::Ref<O> Made() {
    return O::New();
}

// The expected JSON lists the args in a fixed order and writes an entity as its id with a leading
// @. Orders are built only when make is called, so rows carry no order state from one use to the
// next.
std::vector<AgencyCase> Cases() {
    return {
        {"TrainAgentOrder",
         [](World&) {
             auto o = Made<TrainAgentOrder>();
             o->args->agentId = 1;
             o->args->initialTrainingLevel = 1;
             return ferrox::Ref<ClientKit::Orders::Order>(o);
         },
         R"({"agentId":1,"initialTrainingLevel":1})",
         [](PlayRules& r, World&) { r.TrainAgent(1, 1); }, true},
        {"EvolveAgentOrder",
         [](World&) {
             auto o = Made<EvolveAgentOrder>();
             o->args->agentId = 1;
             o->args->initialTrainingLevel = 1;
             o->args->agentUsed1Id = 2;
             // Prepare hands out passports 1 and 2 only, so 7 names no agent it added, and the
             // order is expected to answer AgentNotAvailable.
             o->args->agentUsed2Id = 7;
             return ferrox::Ref<ClientKit::Orders::Order>(o);
         },
         R"({"agentId":1,"initialTrainingLevel":1,"agentUsed1Id":2,"agentUsed2Id":7})",
         [](PlayRules&, World&) {}, true, ValidationResult::AgentNotAvailable},
        {"PurchaseAgentOrder",
         [](World&) {
             auto o = Made<PurchaseAgentOrder>();
             // This is an id from the reference data, not a passport: "spare" is not among the
             // agents Prepare adds.
             o->args->agentRefId = S("spare");
             return ferrox::Ref<ClientKit::Orders::Order>(o);
         },
         R"({"agentRefId":"spare"})", [](PlayRules& r, World&) { r.PurchaseAgent(S("spare")); },
         true},
        {"PurchaseAgentHealOrder",
         [](World&) {
             auto o = Made<PurchaseAgentHealOrder>();
             // Prepare does nothing to wound agent 1, and the row expects the heal to be refused.
             o->args->passport = 1;
             return ferrox::Ref<ClientKit::Orders::Order>(o);
         },
         R"({"passport":1})", [](PlayRules&, World&) {}, true, ValidationResult::InvalidArgs},
        {"PurchaseHealOrder",
         [](World& w) {
             auto o = Made<PurchaseHealOrder>();
             // Two above the current price. The offered cost is what gets charged, so the direct
             // call must pass the same sum, worked out from its own world.
             o->args->cost = w.rules->GetPlayerHealingSCRequired() + 2;
             return ferrox::Ref<ClientKit::Orders::Order>(o);
         },
         nullptr, // the cost depends on the world
         [](PlayRules& r, World&) { r.PurchasePlayerHeal(r.GetPlayerHealingSCRequired() + 2); },
         true},
        {"SpendAttributePointsOrder",
         [](World&) {
             auto o = Made<SpendAttributePointsOrder>();
             o->args->spent = AgencyTypes::StatIntMap::Element::New();
             o->args->spent->Add(CoreStat::Offense, 3);
             // A zero entry stays in the JSON but stands for no rules call, so the direct side has
             // three calls for Offense, one for Defense and none for HP: 4 of the 10 prepared
             // points.
             o->args->spent->Add(CoreStat::HP, 0);
             o->args->spent->Add(CoreStat::Defense, 1);
             return ferrox::Ref<ClientKit::Orders::Order>(o);
         },
         R"({"spent":{"Offense":3,"HP":0,"Defense":1}})",
         [](PlayRules& r, World&) {
             for (int i = 0; i < 3; ++i)
                 r.SpendAttributePoint(CoreStat::Offense);
             r.SpendAttributePoint(CoreStat::Defense);
         },
         true},
        {"SetTeamPresetActiveOrder",
         [](World&) {
             auto o = Made<SetTeamPresetActiveOrder>();
             o->args->presetIndx = 0;
             return ferrox::Ref<ClientKit::Orders::Order>(o);
         },
         R"({"presetIndx":0})", [](PlayRules& r, World&) { r.SetActiveTeamPreset(0); }, false},
        {"SetTeamPresetSlotOrder",
         [](World&) {
             auto o = Made<SetTeamPresetSlotOrder>();
             o->args->presetIndx = 0;
             o->args->slotIndx = 0;
             // Passport 2 is "gold", so the row fills slot 0 of preset 0 with the second prepared
             // agent.
             o->args->agentPassport = 2;
             return ferrox::Ref<ClientKit::Orders::Order>(o);
         },
         R"({"presetIndx":0,"slotIndx":0,"agentPassport":2})",
         [](PlayRules& r, World&) { r.SetTeamPresetSlot(0, 0, 2); }, false},
        {"UpgradeFacilityOrder",
         [](World& w) {
             auto o = Made<UpgradeFacilityOrder>();
             // The direct side looks up "mine1" again in its own world, so neither world is given
             // an entity that belongs to the other.
             o->args->upgrade = w.Get<R::Facilities::FacilityUpgradeRef>("mine1");
             o->args->isInstant = false;
             return ferrox::Ref<ClientKit::Orders::Order>(o);
         },
         R"({"upgrade":"@mine1","isInstant":false})",
         [](PlayRules& r, World& w) {
             r.UpgradeFacility(w.Get<R::Facilities::FacilityUpgradeRef>("mine1"), false);
         },
         true},
        // Finishing at once costs the speed-up of the wait: without a time bracket in the
        // reference data there is no such price, and the order is refused.
        {"UpgradeFacilityOrder (instant, no speed-up price)",
         [](World& w) {
             auto o = Made<UpgradeFacilityOrder>();
             o->args->upgrade = w.Get<R::Facilities::FacilityUpgradeRef>("mine1");
             o->args->isInstant = true;
             return ferrox::Ref<ClientKit::Orders::Order>(o);
         },
         R"({"upgrade":"@mine1","isInstant":true})", [](PlayRules&, World&) {}, true,
         ValidationResult::InvalidArgs},
        {"CollectFacilityIncomeOrder",
         [](World&) {
             // There is nothing to set: the expected text is empty, which is compared as "no args
             // member" and is not the same as a null expectation.
             return ferrox::Ref<ClientKit::Orders::Order>(Made<CollectFacilityIncomeOrder>());
         },
         "", [](PlayRules& r, World&) { r.CollectFacilityIncomeImpl(); }, true},
        {"PurchaseGearOrder (empty)",
         [](World&) {
             auto o = Made<PurchaseGearOrder>();
             // An empty map is a valid order: it passes, buys nothing and still returns the
             // resource table, even with isInstant set.
             o->args->gears = AgencyTypes::GearIntMap::Element::New();
             o->args->isInstant = true;
             return ferrox::Ref<ClientKit::Orders::Order>(o);
         },
         R"({"gears":{},"isInstant":true})", [](PlayRules&, World&) {}, true},
        // One purchase per gear, in the map's key order (the deliveries' passports follow it),
        // each with its own count.
        {"PurchaseGearOrder (two gears)",
         [](World& w) {
             auto o = Made<PurchaseGearOrder>();
             o->args->gears = AgencyTypes::GearIntMap::Element::New();
             // "vest" is added before "knife", and both the JSON and the direct calls keep that
             // order. Swapping only one side would give the deliveries different passports and
             // break the state comparison. isInstant is left at its default, which the JSON shows
             // as false.
             o->args->gears->Add(w.Get<R::Gear::GearRef>("vest"), 2);
             o->args->gears->Add(w.Get<R::Gear::GearRef>("knife"), 1);
             return ferrox::Ref<ClientKit::Orders::Order>(o);
         },
         R"({"gears":{"@vest":2,"@knife":1},"isInstant":false})",
         [](PlayRules& r, World& w) {
             r.PurchaseGear(w.Get<R::Gear::GearRef>("vest"), 2, false);
             r.PurchaseGear(w.Get<R::Gear::GearRef>("knife"), 1, false);
         },
         true},
        {"SpeedupDurableOrder (no such activity)",
         [](World&) {
             auto o = Made<SpeedupDurableOrder>();
             // Prepare starts no activity, so there is nothing with passport 99 to speed up.
             o->args->passport = 99;
             return ferrox::Ref<ClientKit::Orders::Order>(o);
         },
         R"({"passport":99})", [](PlayRules&, World&) {}, true, ValidationResult::InvalidArgs},
    };
}

class AgencyOrderTest : public OrdersTest {};

// Each case gets two fresh worlds built from the same records and prepared alike, so no case sees
// what an earlier one changed, and a difference at the end can come only from the path taken.
TEST_F(AgencyOrderTest, LocalExecutionEqualsTheRulesOperation) {
    for (const AgencyCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Client client(DirectiveRecords());
        World direct(DirectiveRecords());
        Prepare(client.world);
        Prepare(direct);

        // Made after Prepare, since a case may read the world: the player's heal takes its cost
        // from the current price.
        auto order = c.make(client.world);
        // Taken before the run, so the text shows the order as it would be sent, not as execution
        // leaves it.
        const std::string json = ToJsonText(order.Get());
        EXPECT_TRUE(PythonAcceptsJson(json)) << json;
        // A null expectation skips the comparison, for args that depend on the world. An empty
        // string is still compared and demands that there are no args.
        if (c.args) {
            EXPECT_EQ(ArgsJson(json), c.args) << json;
        }
        // Position 1 is right after the opening brace, so the type must be the first member of the
        // object, not merely present.
        EXPECT_EQ(json.find("\"@type\":\"" + order->GetClass()->name + "\""), 1u) << json;

        // The message is empty when nothing was thrown. A refusal is reported in the result and
        // not thrown, so for refused cases both messages are expected to be empty.
        const std::string viaOrder = MessageOf([&] { client.Run(order); });
        const std::string viaRules = MessageOf([&] { c.direct(*direct.rules, direct); });
        EXPECT_EQ(viaOrder, viaRules);
        // The whole state is compared as text, so a side effect that only one path has shows up
        // even in a field the case does not name.
        EXPECT_EQ(StateJson(client.world), StateJson(direct));

        auto result = order->Result<DirectiveResponse>();
        // Compares the exact runtime class; a class derived from DirectiveResponse would fail.
        EXPECT_EQ(result->GetClass(), ferrox::ClassOf<DirectiveResponse>());
        EXPECT_EQ(result->validationResult, c.code);
        // A refused or failed order is not held to either rule about resources.
        if (viaOrder.empty() && c.code == ValidationResult::Passed) {
            if (c.resources)
                EXPECT_EQ(result->resources.Get(), client.world.state->resources.Get());
            else
                EXPECT_FALSE(result->resources);
        }
        const std::string resultJson = ToJsonText(result.Get());
        EXPECT_TRUE(PythonAcceptsJson(resultJson)) << resultJson;
    }
}

// Searches the whole text for the key, so an args member written as null or as an empty object
// would also fail.
TEST_F(AgencyOrderTest, CollectFacilityIncomeHasNoArgsMember) {
    const std::string json = ToJsonText(CollectFacilityIncomeOrder::New().Get());
    EXPECT_EQ(json.find("\"args\""), std::string::npos) << json;
    EXPECT_TRUE(PythonAcceptsJson(json));
}

// Spends 3 points on Offense and lists Defense with 0. Offense must rise, Defense must keep its
// exact value and some points must be gone. The rise and the cost are checked only by direction,
// so the test does not depend on the rules' amounts per point.
TEST_F(AgencyOrderTest, SpendAttributePointsCallsTheRulesOncePerPoint) {
    Client client(DirectiveRecords());
    client.world.state->attributePoints = 10;
    // Both limits are read before the run, as the later checks are relative to them.
    const std::int32_t offense = client.world.state->maxStats->get_Item(CoreStat::Offense);
    const std::int32_t defense = client.world.state->maxStats->get_Item(CoreStat::Defense);
    auto order = SpendAttributePointsOrder::New();
    order->args->spent = AgencyTypes::StatIntMap::Element::New();
    order->args->spent->Add(CoreStat::Offense, 3);
    order->args->spent->Add(CoreStat::Defense, 0);
    client.Run(order);
    EXPECT_GT(client.world.state->maxStats->get_Item(CoreStat::Offense), offense);
    EXPECT_EQ(client.world.state->maxStats->get_Item(CoreStat::Defense), defense);
    EXPECT_LT(client.world.state->attributePoints, 10);
}

// The offered cost is the current price plus costDelta, so the rows hold for whatever price the
// rules compute.
struct HealCase {
    const char* name;
    std::int32_t costDelta; // added to the current price
    std::int32_t money;     // the player's money
    ValidationResult code;
};

// Covers both sides of the price limit and a purse that is too small. An accepted heal must fill
// the health and take the money; a refused one must leave both alone.
TEST_F(AgencyOrderTest, PlayerHealRefusesLessThanItsPriceAndWhatCannotBePaid) {
    const HealCase cases[] = {
        {"the price", 0, 100, ValidationResult::Passed},
        {"above the price", 5, 100, ValidationResult::Passed},
        {"one below the price", -1, 100, ValidationResult::InvalidArgs},
        {"cannot pay", 0, 1, ValidationResult::NotEnoughMON},
    };
    for (const HealCase& c : cases) {
        SCOPED_TRACE(c.name);
        Client client(DirectiveRecords());
        // Half the health gone: the heal has a price.
        client.world.state->curStats->set_Item(CoreStat::HP, 50);
        // Set before the order runs, so that the last row has 1 to spend and the others 100.
        client.world.state->resources->set_Item(Resource::Money, c.money);
        const std::int32_t price = client.world.rules->GetPlayerHealingSCRequired();
        // The rows need a price of at least 2. At a price of 1, the purse of 1 in the "cannot pay"
        // row would be enough, and the row would no longer test a shortage.
        ASSERT_GT(price, 1);
        auto order = PurchaseHealOrder::New();
        order->args->cost = price + c.costDelta;
        client.Run(order);
        EXPECT_EQ(order->Result<DirectiveResponse>()->validationResult, c.code);
        if (c.code == ValidationResult::Passed) {
            EXPECT_EQ(client.world.Cur(CoreStat::HP), client.world.Max(CoreStat::HP));
            // The full offer is charged, not just the price: with costDelta 5 the player keeps 100
            // - price - 5.
            EXPECT_EQ(client.world.Res(Resource::Money), c.money - price - c.costDelta);
        } else {
            // 50 is the health set above, so a refused order must not heal even in part.
            EXPECT_EQ(client.world.Cur(CoreStat::HP), 50);
            EXPECT_EQ(client.world.Res(Resource::Money), c.money);
        }
    }
    // A zero or negative cost is refused even at full health with a price of zero... unless the
    // price itself is zero: then a cost of 0 is the price, and a negative one is refused.
    Client full(DirectiveRecords());
    // Fixes the starting point: at full health the price is 0, so the refusal below comes from the
    // negative cost and not from an unpaid price.
    ASSERT_EQ(full.world.rules->GetPlayerHealingSCRequired(), 0);
    auto negative = PurchaseHealOrder::New();
    negative->args->cost = -50;
    full.Run(negative);
    EXPECT_EQ(negative->Result<DirectiveResponse>()->validationResult,
              ValidationResult::InvalidArgs);
    // Charging -50 would have paid the player and left 150, so the unchanged 100 shows that
    // nothing was booked.
    EXPECT_EQ(full.world.Res(Resource::Money), 100);
}

// An entity the reference data does not hold is refused by Validate (InvalidArgs) before the rules
// run (they would dereference it), and the state stays as it was.
TEST_F(AgencyOrderTest, AbsentEntitiesAreRefusedBeforeTheRules) {
    struct AbsentCase {
        const char* name;
        std::function<ferrox::Ref<ClientKit::Orders::Order>()> make;
        const char* args;
        // Printed when the check of the result code fails; it is not compared with anything the
        // run produces.
        const char* message;
    };
    // The orders are made without setting any args, so the entity stays null, as the expected JSON
    // shows.
    const AbsentCase cases[] = {
        {"CraftItemOrder",
         [] { return ferrox::Ref<ClientKit::Orders::Order>(CraftItemOrder::New()); },
         R"({"item":null,"isInstant":false})",
         "RuntimeException: CraftItemOrder: item is not in the reference data"},
        {"UpgradeFacilityOrder",
         [] { return ferrox::Ref<ClientKit::Orders::Order>(UpgradeFacilityOrder::New()); },
         R"({"upgrade":null,"isInstant":false})",
         "RuntimeException: UpgradeFacilityOrder: upgrade is not in the reference data"},
        {"UpgradePlayerClassAbilityOrder",
         [] {
             return ferrox::Ref<ClientKit::Orders::Order>(UpgradePlayerClassAbilityOrder::New());
         },
         R"({"abilityRef":null,"isInstant":false})",
         "RuntimeException: UpgradePlayerClassAbilityOrder: abilityRef is not in the reference "
         "data"},
        {"SetActivePlayerClassOrder",
         [] {
             return ferrox::Ref<ClientKit::Orders::Order>(
                 Model::PlayerClasses::SetActivePlayerClassOrder::New());
         },
         R"({"playerClassRef":null})",
         "RuntimeException: SetActivePlayerClassOrder: playerClassRef is not in the reference "
         "data"},
    };
    for (const AbsentCase& c : cases) {
        SCOPED_TRACE(c.name);
        Client client(DirectiveRecords());
        auto order = c.make();
        const std::string json = ToJsonText(order.Get());
        EXPECT_EQ(ArgsJson(json), c.args);
        EXPECT_TRUE(PythonAcceptsJson(json));
        // The snapshot is taken from the same world just before the run, so no second world is
        // needed for the comparison.
        const std::string before = StateJson(client.world);
        // The refusal must come back as a result code. An exception would give a non-empty message
        // and fail here.
        EXPECT_EQ(MessageOf([&] { client.Run(order); }), "");
        EXPECT_EQ(order->Result<DirectiveResponse>()->validationResult,
                  ValidationResult::InvalidArgs)
            << c.message;
        EXPECT_EQ(StateJson(client.world), before);
    }
    // The namespace is part of the registered class, so moving the order to another one would be
    // noticed here.
    EXPECT_EQ(ferrox::ClassOf<Model::PlayerClasses::SetActivePlayerClassOrder>()->namespaze,
              "Vorn.Tarnwick.Game.Model.PlayerClasses");
}

// Calls the orders directly, without a client, so no pipeline has given them rules or a state.
TEST_F(AgencyOrderTest, OrdersWithoutRulesChangeNothing) {
    auto order = TrainAgentOrder::New();
    // Execute must return without throwing and leave the resources absent.
    order->Execute();
    EXPECT_FALSE(order->Result<DirectiveResponse>()->resources);
    auto heal = PurchaseHealOrder::New();
    heal->args->cost = 10;
    // With no rules there is no price to compare 10 with, so the offer is refused, both in the
    // returned value and in the result code.
    EXPECT_FALSE(heal->Validate());
    EXPECT_EQ(heal->Result<DirectiveResponse>()->validationResult, ValidationResult::InvalidArgs);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests
