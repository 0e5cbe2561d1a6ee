// The order facade over the real order executor, rules, order-command factory and operations
// queue: every plain action as one table (order class, Args as sent, routing), the order of
// sending and local execution, offline emulation, the routings' replies and refusals, the
// nickname command, pending pushes, bundles and the registration.
#include "FacadeWorld.h"

#include "ClientKit/Operations/EmptyOperation.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Orders/Alliances/AllianceOrders.h"
#include "Game/Model/Orders/Directive/AgencyOrders.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Play/Commands/GameServerCommands.h"
#ifdef TARNWICK_CHEATS
#include "Game/Model/Mail/GameMails.h"
#include "Game/Play/Commands/CheatRequest.h"
#include "Game/Rules/PlayRules/Cheat.h"
#endif
#include "Game/Play/ISystemOperations.h"
#include "Game/Play/IWorldRequests.h"
#include "Game/Play/PlayOperationsRegistration.h"
#include "TestOrders.h"
#include "Vornon/Facade/Vornon.h"
#include "ferrox/runtime/Exception.h"

#include <functional>

namespace Vorn::Tarnwick::Game::Play::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

namespace R = ::Vorn::Tarnwick::Game::Model::Reference;
namespace MO = ::Vorn::Tarnwick::Game::Model::Orders;
using Model::Enums::CoreStat;
using Model::Enums::Resource;
using Model::Tutorial::Enums::TutorialStep;
// A count for each key of type K. The three aliases below are the table shapes that the gear,
// resource and attribute actions take; the expected JSON writes each as an object of key to count,
// such as {"Money":40}.
template <class K>
using IntDict = ::Vorn::Plexa::Collections::Generic::LinqDictionary<K, std::int32_t>;
using GearDict = IntDict<ferrox::Ref<R::Gear::GearRef>>;
using ResourceDict = IntDict<Resource>;
using StatDict = IntDict<CoreStat>;

// Makes a detached entity with nothing but its id set. That is enough for sending, because an
// entity is written as "@" plus its id, but the entity is not put into the world's reference data.
// A row that needs a real record takes it with World::Get instead.
template <class T> ferrox::Ref<T> Entity(const char* id) {
    ferrox::Ref<T> entity = ferrox::New<T>();
    entity->id = S(id);
    return entity;
}

// Only missionRef is filled in, as the mission calls send its id as missionId. A state without a
// missionRef makes such a call fail with a NullReferenceException, which the missing-argument test
// below relies on.
ferrox::Ref<IPlayOrders::PveMissionState> StoryMission(const char* id) {
    auto mission = ferrox::New<IPlayOrders::PveMissionState>();
    mission->missionRef = Entity<R::Pve::PveMissionRef>(id);
    return mission;
}

// Runs an action; what the local run raises (an order whose entity the reference data lacks)
// reaches the caller, as the executor catches nothing: the table only notes it.
bool RunAction(const std::function<void()>& action) {
    // Only script exceptions are turned into a result. An exception of another type passes through
    // and fails the test that made the call.
    try {
        action();
        // True means that nothing was raised, not that the order was accepted. A refusal by the
        // rules also ends here, as the forged-argument test shows by expecting true together with
        // an unchanged state.
        return true;
    } catch (const ferrox::ScriptException&) {
        return false;
    }
}

// One row of the table that the online and the offline test share. The call receives the world as
// well as the facade because some rows look up an entity or add an agent, and that must happen in
// the world built for that row.
struct ActionCase {
    const char* action;
    std::function<void(IPlayOrders&, World&)> call;
    // Expected both as the runtime class of the order and as the name of the command that carries
    // it. It can differ from the action's name: CreatePersonalInfusion sends a
    // CreateInfusionOrder.
    const char* orderClass;
    // Compared as exact text, so the order of members and the written defaults matter. A null
    // pointer would skip the comparison; the offline test does not read this field, since nothing
    // is sent there.
    const char* args; // the "args" member of the order as sent
};

// The lambdas build their arguments when they are called, not when the table is made. The callers
// can therefore rebuild the world between rows without leaving a row with objects of an earlier
// world.
std::vector<ActionCase> DirectiveActions() {
    using P = IPlayOrders;
    return {
        {"ChangeMotto", [](P& f, World&) { f.ChangeMotto(S("shadows")); }, "ChangeMottoOrder",
         R"({"motto":"shadows"})"},
        {"PurchaseAgent", [](P& f, World&) { f.PurchaseAgent(S("cheap")); }, "PurchaseAgentOrder",
         R"({"agentRefId":"cheap"})"},
        {"SpeedupDurable", [](P& f, World&) { f.SpeedupDurable(7); }, "SpeedupDurableOrder",
         R"({"passport":7})"},
        {"BuyStoreItem", [](P& f, World&) { f.BuyStoreItem(S("crate"), 3, true); },
         "BuyStoreItemOrder", R"({"itemId":"crate","itemCount":3,"canUseFree":true})"},
        {"UseStoreItem", [](P& f, World&) { f.UseStoreItem(S("crate")); }, "UseStoreItemOrder",
         R"({"itemId":"crate"})"},
        {"PurchaseGearOrder",
         [](P& f, World&) {
             // The key is an entity, so the expected JSON names it by reference: the knife entry
             // with count 2 is written as "@knife":2.
             auto gears = GearDict::New();
             gears->Add(Entity<R::Gear::GearRef>("knife"), 2);
             f.PurchaseGearOrder(gears, true);
         },
         "PurchaseGearOrder", R"({"gears":{"@knife":2},"isInstant":true})"},
        {"CraftItemOrder",
         [](P& f, World& w) { f.CraftItemOrder(w.Get<R::Agents::AgentRef>("cheap"), false); },
         "CraftItemOrder", R"({"item":"@cheap","isInstant":false})"},
        {"PurchaseResourcesForHCOrder",
         [](P& f, World&) {
             // Here the key is an enum value and is written by its name. The sink sets just
             // itemName, so the expected text also pins how its unset members are sent: null, 0 or
             // false, none of them left out.
             auto needed = ResourceDict::New();
             needed->Add(Resource::Money, 40);
             auto sink = ferrox::New<Model::Enums::AnalyticSinkInfo>();
             sink->itemName = S("GEAR");
             f.PurchaseResourcesForHCOrder(needed, sink);
         },
         "PurchaseResourcesForHCOrder",
         R"({"requiredResources":{"Money":40},"sinkInfo":{"source":null,"sourceType":null,)"
         R"("sourceLevel":0,"itemName":"GEAR","itemCategory":null,"itemLevelBeforeCraft":0,)"
         R"("isCurrencyConversion":false,"currencyName":null}})"},
        {"ClaimObjectiveReward", [](P& f, World&) { f.ClaimObjectiveReward(S("obj-1")); },
         "ClaimObjectiveRewardOrder", R"({"objectiveId":"obj-1"})"},
        {"SpendAttributePoints",
         [](P& f, World&) {
             auto spent = StatDict::New();
             spent->Add(CoreStat::Offense, 2);
             f.SpendAttributePoints(spent);
         },
         "SpendAttributePointsOrder", R"({"spent":{"Offense":2}})"},
        {"PurchaseHeal", [](P& f, World&) { f.PurchaseHeal(12); }, "PurchaseHealOrder",
         R"({"cost":12})"},
        {"SetFaction",
         [](P& f, World&) { f.SetFaction(Entity<R::Factions::FactionRef>("eagles"), true); },
         "SetFactionOrder", R"({"faction":"@eagles","grantAgent":true})"},
        {"SetTeamPresetActive", [](P& f, World&) { f.SetTeamPresetActive(0); },
         "SetTeamPresetActiveOrder", R"({"presetIndx":0})"},
        {"SetTeamPresetSlot", [](P& f, World&) { f.SetTeamPresetSlot(0, 1, 5); },
         "SetTeamPresetSlotOrder", R"({"presetIndx":0,"slotIndx":1,"agentPassport":5})"},
        {"PurchaseAgentHeal", [](P& f, World&) { f.PurchaseAgentHeal(5); },
         "PurchaseAgentHealOrder", R"({"passport":5})"},
        {"TrainAgent", [](P& f, World&) { f.TrainAgent(5, 1); }, "TrainAgentOrder",
         R"({"agentId":5,"initialTrainingLevel":1})"},
        {"EvolveAgent", [](P& f, World&) { f.EvolveAgent(5, 2, 6, 7); }, "EvolveAgentOrder",
         R"({"agentId":5,"initialTrainingLevel":2,"agentUsed1Id":6,"agentUsed2Id":7})"},
        {"UpgradeFacility",
         [](P& f, World& w) {
             // The upgrade comes from the world's reference data rather than from Entity, so the
             // local run gets the full record and not a bare id.
             f.UpgradeFacility(w.Get<R::Facilities::FacilityUpgradeRef>("mine1"), true);
         },
         "UpgradeFacilityOrder", R"({"upgrade":"@mine1","isInstant":true})"},
        {"CollectFacilityIncome", [](P& f, World&) { f.CollectFacilityIncome(); },
         "CollectFacilityIncomeOrder", ""},
        {"CreatePersonalInfusion",
         [](P& f, World&) {
             // The caller passes two values but the order carries three: creationTimeMS is added
             // on the way from the clock. The expected number is exact, so this row depends on the
             // test clock standing still.
             f.CreatePersonalInfusion(Entity<R::Infusions::InfusionRef>("boss"), S("player-42"));
         },
         // 2026-03-01 12:00:00 UTC, the rules' clock, in milliseconds since 1970.
         "CreateInfusionOrder",
         R"({"infusion":"@boss","playerId":"player-42","creationTimeMS":1772366400000})"},
        {"RewardActiveInfusion",
         [](P& f, World&) {
             // An untouched InfusionState is passed, so the expected text records its defaults,
             // among them the scope "Personal" and a shareTime of 0.
             f.RewardActiveInfusion(ferrox::New<Model::State::Infusions::InfusionState>());
         },
         "RewardInfusionOrder",
         R"({"infState":{"eventRef":null,"scope":"Personal","playerId":null,"allianceId":null,)"
         R"("shareTime":0}})"},
        {"ClearActiveInfusions", [](P& f, World&) { f.ClearActiveInfusions(); },
         "ClearActiveInfusionsOrder", ""},
        {"StartPveMission",
         [](P& f, World& w) {
             // The call takes objects but the order carries their ids. The agent is the first one
             // added to a freshly built world, which is why the expected agentId is 1; reusing the
             // world between rows could change that number.
             f.StartPveMission(Entity<R::Pve::PveMissionRef>("m1"), w.AddAgent("cheap"));
         },
         "StartPveMissionOrder", R"({"missionId":"m1","agentId":1})"},
        {"MakePveChoice", [](P& f, World&) { f.MakePveChoice(StoryMission("m1"), S("left")); },
         "MakePveChoiceOrder", R"({"missionId":"m1","choice":"left"})"},
        {"PerformPveTap", [](P& f, World&) { f.PerformPveTap(StoryMission("m1")); },
         "PerformPveTapOrder", R"({"missionId":"m1"})"},
        {"ResumePveMission", [](P& f, World&) { f.ResumePveMission(StoryMission("m1")); },
         "ResumePveMissionOrder", R"({"missionId":"m1"})"},
        {"SetActivePlayerClass",
         [](P& f, World&) {
             f.SetActivePlayerClass(Entity<R::PlayerClasses::PlayerClassRef>("hacker"));
         },
         "SetActivePlayerClassOrder", R"({"playerClassRef":"@hacker"})"},
        {"UpgradePlayerClassAbility",
         [](P& f, World&) {
             f.UpgradePlayerClassAbility(Entity<R::PlayerClasses::PlayerClassAbilityRef>("emp"),
                                         false);
         },
         "UpgradePlayerClassAbilityOrder", R"({"abilityRef":"@emp","isInstant":false})"},
        {"SetNextTutorialStep", [](P& f, World&) { f.SetNextTutorialStep(TutorialStep::Intro); },
         "SetNextTutorialStepOrder", R"({"step":"Intro"})"},
        {"ClaimGrantedSeasonsRewards", [](P& f, World&) { f.ClaimGrantedSeasonsRewards(); },
         "ClaimSeasonsRewardsOrder", ""},
    };
}

// Ctor is called explicitly after ferrox::New, so callers receive a constructed order. The other
// probe orders used here offer a static New of their own.
ferrox::Ref<Orders::Tests::ProbePvPOrder> NewPvpProbe() {
    auto order = ferrox::New<Orders::Tests::ProbePvPOrder>();
    order->Ctor();
    return order;
}

// A missing order gives an empty name, so a comparison fails with a readable message instead of
// dereferencing null.
std::string ClassName(const ferrox::Ref<ClientKit::Orders::Order>& order) {
    return order ? order->GetClass()->name : "";
}

TEST_F(FacadeTest, EveryPlainActionSendsItsOrderWithTheCallersArgsAndThenRunsItLocally) {
    for (const ActionCase& c : DirectiveActions()) {
        SCOPED_TRACE(c.action);
        Make(false);
        // The result is dropped on purpose. A row with a bare entity may raise during the local
        // run, but by then the command is queued and the run recorded, so the checks below still
        // apply to it.
        RunAction([&] { c.call(*facade, *world); });
        auto commands = OrderCommands();
        // Queued counts every entry in the operations queue and OrderCommands only the order
        // commands. Requiring 1 from both shows that the action queued one order and nothing
        // beside it.
        ASSERT_EQ(Queued().size(), 1u);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(ClassName(ferrox::Ref<ClientKit::Orders::Order>(commands[0]->GetOrder())),
                  c.orderClass);
        // The command carries the order under the order's class name.
        EXPECT_EQ(U(commands[0]->CommandName()), c.orderClass);
        auto requests = OrderRequests();
        ASSERT_EQ(requests.size(), 1u);
        // The expected text is compared with the args member alone; the whole request is printed
        // on a mismatch to show the rest of what was sent.
        if (c.args) {
            EXPECT_EQ(ArgsJson(requests[0]), c.args) << requests[0];
        }
        // The same order then ran locally once, after the command was queued.
        ASSERT_EQ(executor->runs.size(), 1u);
        // Compares object identity: the local run must use the very order held by the command, not
        // an equal copy.
        EXPECT_EQ(executor->runs[0].order.Get(), commands[0]->GetOrder());
        // queuedBefore is the length of the queue when the local run began. The value 1 proves
        // that sending came first; running first would have recorded 0.
        EXPECT_EQ(executor->runs[0].queuedBefore, 1);
        // Runs the fixture's cycle by hand, so the next row starts with an empty queue, no
        // recorded runs and a new world. SetUp comes last because the framework calls TearDown
        // once more after the test body.
        TearDown();
        SetUp();
    }
}

TEST_F(FacadeTest, OfflineEveryPlainActionRunsLocallyAndSendsNothing) {
    for (const ActionCase& c : DirectiveActions()) {
        SCOPED_TRACE(c.action);
        Make(true);
        RunAction([&] { c.call(*facade, *world); });
        // The whole queue must be empty, not just free of order commands, so that offline play
        // leaves no operation of another kind waiting either.
        EXPECT_TRUE(Queued().empty());
        EXPECT_TRUE(OrderRequests().empty());
        // This is an assertion that stops the test, because the next line reads the first run and
        // there must be one.
        ASSERT_EQ(executor->runs.size(), 1u);
        EXPECT_EQ(ClassName(executor->runs[0].order), c.orderClass);
        TearDown();
        SetUp();
    }
}

TEST_F(FacadeTest, TrainingAnAgentIsSentAsCalledAndValidatedAndExecutedOnTheRules) {
    for (bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        Make(offline);
        // An agent with a second unit at training level 1: training merges it into level 2.
        auto agent = world->AddAgent("cheap");
        // Gives the agent something to merge. Without this second entry, training at level 1 would
        // have no pair to turn into the level 2 unit expected below.
        agent->trainingLevels->Add(1);
        facade->TrainAgent(agent->passport, 1);
        // The local run validated and executed the order on the rules.
        EXPECT_EQ(agent->trainingLevels->get_Item(0), 2);
        if (offline) {
            EXPECT_TRUE(Queued().empty());
        } else {
            ASSERT_EQ(OrderRequests().size(), 1u);
            // The passport is read from the agent instead of being written as a number, so this
            // check does not depend on how the world numbers its agents.
            EXPECT_EQ(ArgsJson(OrderRequests()[0]),
                      "{\"agentId\":" + std::to_string(agent->passport) +
                          ",\"initialTrainingLevel\":1}");
            EXPECT_EQ(executor->runs.at(0).queuedBefore, 1);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(FacadeTest, ALocallyRefusedOrderIsStillSentAndChangesNothing) {
    Make(false);
    // Kept so that the check below compares with what this world really started with, not with an
    // assumed amount.
    const std::int32_t moneyBefore = world->Res(Resource::Money);
    // The heal price the rules compute now is above 0: the local Validate refuses.
    facade->PurchaseHeal(0);
    EXPECT_EQ(world->Res(Resource::Money), moneyBefore);
    EXPECT_EQ(OrderCommands().size(), 1u);
    // The refused order still counts as one run: the executor's record shows that the order
    // reached it, not that it succeeded.
    ASSERT_EQ(executor->runs.size(), 1u);
}

// The local prediction runs the same Validate as the game server: forged arguments are refused
// locally too, the state stays as it was, and the command is still sent (the server answers).
TEST_F(FacadeTest, ForgedArgumentsAreRefusedByTheLocalPredictionToo) {
    using P = IPlayOrders;
    // Each call is well formed but asks for something that the rules must refuse. The world is not
    // passed in, as none of these calls needs an object from it.
    const std::pair<const char*, std::function<void(P&)>> cases[] = {
        {"a negative count", [](P& f) { f.BuyStoreItem(S("crate"), -1, false); }},
        {"an unknown objective", [](P& f) { f.ClaimObjectiveReward(S("nope")); }},
        {"an unknown agent", [](P& f) { f.PurchaseAgent(S("nope")); }},
        {"a preset that does not exist", [](P& f) { f.SetTeamPresetActive(99); }},
        {"points not held",
         [](P& f) {
             auto spent = StatDict::New();
             spent->Add(CoreStat::Offense, 50);
             f.SpendAttributePoints(spent);
         }},
    };
    for (const auto& forged : cases) {
        SCOPED_TRACE(forged.first);
        const auto& call = forged.second;
        Make(false);
        // Sets the points held to 0, so that spending 50 has to be refused whatever amount the
        // world begins with.
        world->state->attributePoints = 0;
        // The snapshot is the whole state as JSON. Comparing it later also catches a partial
        // change in some field that has nothing to do with the forged argument.
        const std::string before = Model::Rules::Tests::ToJson(world->state);
        // The refusal has to come from validation, not from an exception: a script exception would
        // make RunAction return false and fail here, even with the state unchanged.
        EXPECT_TRUE(RunAction([&] { call(*facade); }));
        EXPECT_EQ(Model::Rules::Tests::ToJson(world->state), before);
        EXPECT_EQ(OrderCommands().size(), 1u);
        ASSERT_EQ(executor->runs.size(), 1u);
        TearDown();
        SetUp();
    }
}

TEST_F(FacadeTest, ADirectiveReplyReplacesTheResourcesOnlyWhenItCarriesThem) {
    Make(false);
    facade->ChangeMotto(S("quiet"));
    // The command is kept because the three replies below are all given to it in turn. The money
    // must still be 100 after the first two, so that a change can be put down to the third.
    auto command = OrderCommands().at(0);
    // A reply of another class changes nothing.
    Reply(*command, MO::PlayerResponse::New());
    EXPECT_EQ(world->Res(Resource::Money), 100);
    // A directive reply without resources changes nothing.
    Reply(*command, MO::DirectiveResponse::New());
    EXPECT_EQ(world->Res(Resource::Money), 100);
    // With resources, the reply's table replaces the state's.
    auto reply = MO::DirectiveResponse::New();
    // This table is what makes the third reply different from the second: with resources left
    // unset, the same class of reply changes nothing.
    reply->resources = ResourceDict::New();
    reply->resources->Add(Resource::Money, 55);
    reply->resources->Add(Resource::HC, 3);
    Reply(*command, reply);
    // The reply's amount is taken as it stands: 100 becomes 55, not 155. The server's figure thus
    // wins over the one predicted locally.
    EXPECT_EQ(world->Res(Resource::Money), 55);
    EXPECT_EQ(world->Res(Resource::HC), 3);
}

// The three backend-only routings: refused offline with their message before anything is
// queued or run; online only queued, and the reply reaches the caller as the routing's class.
TEST_F(FacadeTest, BackendOnlyRoutingsAreRefusedOfflineAndNeverRunLocally) {
    Make(true);
    // The routings are not called through the interface but through PlayOrdersTestAccess, which
    // needs the concrete facade. The cast to a reference throws if the container made some other
    // class.
    auto& orders = *dynamic_cast<PlayOrders*>(facadeObject.Get());
    using Access = PlayOrdersTestAccess;
    auto pvp = ferrox::Ref<MO::PvPOrder>(NewPvpProbe().Get());
    // MessageOf returns the exception's class and its message as one text, so the comparison pins
    // both.
    EXPECT_EQ(Orders::Tests::MessageOf([&] {
                  Access::ExecutePvPOrder(
                      orders, pvp, PvPResponseHandler::Static([](ferrox::Ref<MO::PvPResponse>) {}));
              }),
              "InvalidOperationException: You should not execute PvP Orders in offline "
              "simulation mode");
    auto player = ferrox::Ref<MO::PlayerOrder>(Orders::Tests::ProbePlayerOrder::New().Get());
    EXPECT_EQ(Orders::Tests::MessageOf([&] {
                  Access::ExecutePlayerRequestOrder(
                      orders, player,
                      PlayerResponseHandler::Static([](ferrox::Ref<MO::PlayerResponse>) {}));
              }),
              "InvalidOperationException: You should not execute Player Request orders in "
              "offline simulation mode");
    // The order and the callback are both empty here, and the answer is still the offline message
    // and not a NullReferenceException. The mode is therefore checked before the order is touched.
    EXPECT_EQ(Orders::Tests::MessageOf([&] { Access::ExecuteAllianceOrder(orders, {}, {}); }),
              "InvalidOperationException: You should not execute Alliance orders in offline "
              "simulation mode");
    // Checked once after all three refusals, which share one facade, so an order left behind by
    // any of them would show up here.
    EXPECT_TRUE(Queued().empty());
    EXPECT_TRUE(executor->runs.empty());
}

// The handlers are lambdas without captures, so they have nowhere but a global to leave their
// results. A null reply is stored as an entry too and counts in the size. Tests clear the list
// before and after use, so no reply is carried over to another test.
std::vector<ferrox::ObjectRef> g_Replies;

TEST_F(FacadeTest, BackendOnlyRoutingsOnlySendAndHandTheReplyOnAsTheirClass) {
    g_Replies.clear();
    Make(false);
    auto& orders = *dynamic_cast<PlayOrders*>(facadeObject.Get());
    using Access = PlayOrdersTestAccess;
    Access::ExecutePvPOrder(orders, ferrox::Ref<MO::PvPOrder>(NewPvpProbe().Get()),
                            PvPResponseHandler::Static([](ferrox::Ref<MO::PvPResponse> r) {
                                g_Replies.emplace_back(r.Get());
                            }));
    Access::ExecutePlayerRequestOrder(
        orders, ferrox::Ref<MO::PlayerOrder>(Orders::Tests::ProbePlayerOrder::New().Get()),
        PlayerResponseHandler::Static(
            [](ferrox::Ref<MO::PlayerResponse> r) { g_Replies.emplace_back(r.Get()); }));
    EXPECT_TRUE(executor->runs.empty());
    auto commands = OrderCommands();
    // Two commands in the order of the calls: index 0 is the PvP order and index 1 the player
    // request. The replies below rely on these positions.
    ASSERT_EQ(commands.size(), 2u);
    // A reply of the routing's class is handed on; one of another class arrives as null.
    Reply(*commands[0], MO::PvPResponse::New());
    Reply(*commands[0], MO::PlayerResponse::New());
    Reply(*commands[1], MO::PlayerResponse::New());
    // Three replies give three calls: a reply of the wrong class does not suppress the callback
    // but reaches it as null. A handler on these routings must therefore be ready for null.
    ASSERT_EQ(g_Replies.size(), 3u);
    EXPECT_EQ(g_Replies[0]->GetClass(), ferrox::ClassOf<MO::PvPResponse>());
    EXPECT_EQ(g_Replies[1].Get(), nullptr);
    EXPECT_EQ(g_Replies[2]->GetClass(), ferrox::ClassOf<MO::PlayerResponse>());
    g_Replies.clear();
}

// Like every routing, the PvP and player-request ones take a missing callback: the reply is
// accepted silently.
TEST_F(FacadeTest, BackendOnlyRoutingsAcceptAMissingCallback) {
    Make(false);
    auto& orders = *dynamic_cast<PlayOrders*>(facadeObject.Get());
    using Access = PlayOrdersTestAccess;
    // The empty braces pass a handler that refers to nothing. The order itself is still sent, so
    // its reply must find its way without a receiver.
    Access::ExecutePvPOrder(orders, ferrox::Ref<MO::PvPOrder>(NewPvpProbe().Get()), {});
    Access::ExecutePlayerRequestOrder(
        orders, ferrox::Ref<MO::PlayerOrder>(Orders::Tests::ProbePlayerOrder::New().Get()), {});
    auto commands = OrderCommands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_NO_THROW(Reply(*commands[0], MO::PvPResponse::New()));
    EXPECT_NO_THROW(Reply(*commands[1], MO::PlayerResponse::New()));
    EXPECT_TRUE(executor->runs.empty());
}

TEST_F(FacadeTest, TheAllianceRoutingHandsOnAValidatedReplyOnlyWhenGivenACallback) {
    g_Replies.clear();
    Make(false);
    auto& orders = *dynamic_cast<PlayOrders*>(facadeObject.Get());
    using Create = MO::Alliances::AllianceCreateOrder;
    auto withCallback = Create::New();
    // Sets a recognisable value, so that the request can be matched to this order rather than to
    // the second one, which is left at its defaults.
    withCallback->args->allianceId = S("owls");
    PlayOrdersTestAccess::ExecuteAllianceOrder(
        orders, ferrox::Ref<MO::Alliances::AllianceOrder>(withCallback.Get()),
        AllianceOrderValidated::Static(
            [](ferrox::Ref<MO::ValidatedResponse> r) { g_Replies.emplace_back(r.Get()); }));
    PlayOrdersTestAccess::ExecuteAllianceOrder(
        orders, ferrox::Ref<MO::Alliances::AllianceOrder>(Create::New().Get()), {});
    EXPECT_TRUE(executor->runs.empty());
    auto commands = OrderCommands();
    ASSERT_EQ(commands.size(), 2u);
    // Looks for this one member instead of comparing all args, so the test does not depend on the
    // order's other members.
    EXPECT_NE(ArgsJson(OrderRequests().at(0)).find(R"("allianceId":"owls")"), std::string::npos);
    // The reply is a PlayerResponse, but the callback takes it as a ValidatedResponse. It carries
    // a refusal, to show that the routing hands the result on as it is and leaves the decision to
    // the caller.
    auto refused = MO::PlayerResponse::New();
    refused->validationResult = Model::Terms::ValidationResult::InvalidArgs;
    Reply(*commands[0], refused);
    // Without a callback the reply is accepted silently.
    Reply(*commands[1], MO::PlayerResponse::New());
    // Two replies but one entry: the second order had no callback, so nothing was recorded for it.
    ASSERT_EQ(g_Replies.size(), 1u);
    auto* validated = dynamic_cast<MO::ValidatedResponse*>(g_Replies[0].Get());
    ASSERT_NE(validated, nullptr);
    EXPECT_EQ(validated->validationResult, Model::Terms::ValidationResult::InvalidArgs);
    g_Replies.clear();
}

TEST_F(FacadeTest, PlainOrderRoutingSendsThenRunsAndIgnoresTheReply) {
    Make(false);
    auto& orders = *dynamic_cast<PlayOrders*>(facadeObject.Get());
    // The probe changes the money by its first argument, which makes the local run visible: 100
    // plus 4 gives the 104 expected below.
    auto order = Orders::Tests::ProbeDirectiveOrder::New(4, nullptr);
    PlayOrdersTestAccess::ExecuteOrder(orders, ferrox::Ref<ClientKit::Orders::Order>(order.Get()));
    ASSERT_EQ(OrderCommands().size(), 1u);
    ASSERT_EQ(executor->runs.size(), 1u);
    EXPECT_EQ(executor->runs[0].queuedBefore, 1);
    EXPECT_EQ(world->Res(Resource::Money), 104);
    // Even a directive reply with resources changes nothing on this routing.
    auto reply = MO::DirectiveResponse::New();
    reply->resources = ResourceDict::New();
    reply->resources->Add(Resource::Money, 1);
    // On the directive routing this same kind of reply would replace the table and leave 1. Here
    // the locally computed 104 has to stay.
    Reply(*OrderCommands()[0], reply);
    EXPECT_EQ(world->Res(Resource::Money), 104);
}

TEST_F(FacadeTest, AMissingArgumentFailsBeforeAnythingIsSentOrRun) {
    Make(false);
    // The cases are a null mission state, a state without its missionRef, and a null mission or
    // agent. Each of them leaves the facade unable to build the order's ids.
    const std::vector<std::function<void()>> calls = {
        [&] { facade->MakePveChoice({}, S("left")); },
        [&] { facade->PerformPveTap(ferrox::New<IPlayOrders::PveMissionState>()); },
        [&] { facade->ResumePveMission({}); },
        [&] { facade->StartPveMission({}, world->AddAgent("cheap")); },
        [&] { facade->StartPveMission(Entity<R::Pve::PveMissionRef>("m1"), {}); },
    };
    // All the calls go to one facade, and the queue and the runs are checked after the loop. The
    // arguments must be read before the command is queued, otherwise a failed call would leave an
    // entry behind.
    for (const auto& call : calls)
        EXPECT_NE(Orders::Tests::MessageOf(call).find("NullReferenceException"), std::string::npos);
    EXPECT_TRUE(Queued().empty());
    EXPECT_TRUE(executor->runs.empty());
}

// Serves the nickname handlers as g_Replies serves the routings. The answers are kept with their
// own type, so that the suggested names can be read back.
std::vector<ferrox::Ref<Commands::ChangeNicknameResponse>> g_Nicknames;

TEST_F(FacadeTest, ANicknameTravelsAsBase64AndOnlyAnOkAnswerChangesIt) {
    for (bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        g_Nicknames.clear();
        Make(offline);
        // State and backend record both start from "old", so an early change in either one can be
        // seen.
        world->state->nickname = S("old");
        // The backend facade's player record, put back at the end.
        ::Vorn::Vornon::Vornon* backend = ::Vorn::Vornon::Vornon::Instance();
        // The backend facade is one shared instance that outlives the test. Restoring in a
        // destructor also covers the assertions below, which leave the function early when they
        // fail. The saved reference keeps the earlier record alive meanwhile.
        struct Restore {
            ::Vorn::Vornon::Vornon* backend;
            ferrox::Ref<::Vorn::Vornon::PlayerInfo> saved;
            ~Restore() { backend->playerInfo = saved; }
        } restore{backend, backend->playerInfo};
        // A new record is put in place, so the test writes to it and not to the record that will
        // be restored.
        backend->playerInfo = ferrox::New<::Vorn::Vornon::PlayerInfo>();
        backend->playerInfo->nickName = S("old");
        auto onResponse = NicknameChanged::Static(
            [](ferrox::Ref<Commands::ChangeNicknameResponse> r) { g_Nicknames.push_back(r); });
        // The name has two letters outside ASCII on purpose. In UTF-8 each takes two bytes, so the
        // 9 characters become 11 bytes and 16 Base64 characters with one pad; a conversion that
        // dropped or narrowed them would give a different text.
        facade->ChangeNickname(S("Agent Ünö"), onResponse);
        // Offline emulation sends the command too (it answers through its own emulation).
        auto queued = Queued();
        ASSERT_EQ(queued.size(), 1u);
        auto* command = dynamic_cast<Commands::ChangeNickname*>(queued[0].Get());
        ASSERT_NE(command, nullptr);
        // Searches every text the serializer wrote instead of a fixed position, as the test makes
        // no assumption about how many texts one command produces.
        bool found = false;
        for (const auto& text : serializer->written)
            found = found || text.find(R"("nickname":"QWdlbnQgw5xuw7Y=")") != std::string::npos;
        EXPECT_TRUE(found);
        // A nickname change is not an order: it has its own command and does not pass through the
        // order executor in either mode.
        EXPECT_TRUE(executor->runs.empty());

        auto refused = ferrox::New<Commands::ChangeNicknameResponse>();
        refused->result = Commands::ChangeNicknameResponseCode::PLAYER_ALREADY_EXISTS;
        refused->suggestedNames = Commands::TextList::New();
        refused->suggestedNames->Add(S("Agent 2"));
        // The answer is given as serialised text, so reading the reply is tested along with acting
        // on it.
        command->HandleReply(Orders::Tests::Json()->Serialize(refused));
        EXPECT_EQ(U(world->state->nickname), "old");
        EXPECT_EQ(U(backend->playerInfo->nickName), "old");
        // The refusal still reaches the caller, which needs it for the suggested names, although
        // no nickname was changed.
        ASSERT_EQ(g_Nicknames.size(), 1u);
        ASSERT_TRUE(g_Nicknames[0] && g_Nicknames[0]->suggestedNames);
        EXPECT_EQ(U((*g_Nicknames[0]->suggestedNames)[0]), "Agent 2");

        // The same command is answered a second time, now with OK. Nothing but the result code
        // differs in kind, so the change of name can be put down to it.
        auto ok = ferrox::New<Commands::ChangeNicknameResponse>();
        ok->result = Commands::ChangeNicknameResponseCode::OK;
        command->HandleReply(Orders::Tests::Json()->Serialize(ok));
        // The plain text, not its Base64 form, becomes the nickname.
        EXPECT_EQ(U(world->state->nickname), "Agent Ünö");
        EXPECT_EQ(U(backend->playerInfo->nickName), "Agent Ünö");
        EXPECT_EQ(g_Nicknames.size(), 2u);
        g_Nicknames.clear();
        TearDown();
        SetUp();
    }
}

// Counts the failure callbacks. It is a global for the same reason as the lists above: the static
// handler captures nothing.
int g_NicknameFailures = 0;

// A change that ends unanswered tells its caller once (so a screen it blocked is released),
// and not at all once it was answered.
TEST_F(FacadeTest, AnUnansweredNicknameChangeTellsItsCallerOnce) {
    Make(false);
    g_NicknameFailures = 0;
    const auto failed = System::Action<>::Static([] { ++g_NicknameFailures; });
    const auto ignore =
        NicknameChanged::Static([](ferrox::Ref<Commands::ChangeNicknameResponse>) {});
    facade->ChangeNicknameOrFail(S("Quiet"), ignore, failed);
    auto queued = Queued();
    ASSERT_EQ(queued.size(), 1u);
    auto* command = dynamic_cast<Commands::ChangeNickname*>(queued[0].Get());
    ASSERT_NE(command, nullptr);
    // Checked before use because the test invokes the handler itself below, standing in for a
    // command that ends without an answer.
    ASSERT_TRUE(command->_failHandler);
    command->_failHandler->Invoke();
    // The second call must have no effect: the count stays at 1 because the caller is told once,
    // however often the command reports its failure.
    command->_failHandler->Invoke();
    EXPECT_EQ(g_NicknameFailures, 1);

    facade->ChangeNicknameOrFail(S("Answered"), ignore, failed);
    queued = Queued();
    // The first command is still in the queue, so the new one is at index 1. The third change
    // below is found at index 2 in the same way.
    ASSERT_EQ(queued.size(), 2u);
    auto* answered = dynamic_cast<Commands::ChangeNickname*>(queued[1].Get());
    ASSERT_NE(answered, nullptr);
    auto refused = ferrox::New<Commands::ChangeNicknameResponse>();
    // A refusal is chosen to show that any answer settles the change, not just OK. The failure
    // reported afterwards must not reach the caller, so the count stays at 1.
    refused->result = Commands::ChangeNicknameResponseCode::INVALID_NICKNAME;
    answered->HandleReply(Orders::Tests::Json()->Serialize(refused));
    answered->_failHandler->Invoke();
    EXPECT_EQ(g_NicknameFailures, 1);
    // The plain form has no failure callback: an unanswered change is harmless.
    facade->ChangeNickname(S("Plain"), ignore);
    queued = Queued();
    ASSERT_EQ(queued.size(), 3u);
    // The handler is set here as well, though the caller gave no failure callback. Invoking it
    // must neither throw nor touch the counter.
    dynamic_cast<Commands::ChangeNickname&>(*queued[2])._failHandler->Invoke();
    EXPECT_EQ(g_NicknameFailures, 1);
    TearDown();
    SetUp();
}

TEST_F(FacadeTest, PendingPushesAreProcessedLocallyAndSentOnlyOnline) {
    Make(true);
    // The result is held as a plain object because its kind depends on the mode: a finished
    // operation offline, the queued command itself online.
    ferrox::Ref<System::Object> done = facade->SyncPendingPushes();
    ASSERT_EQ(executor->runs.size(), 1u);
    EXPECT_EQ(ClassName(executor->runs[0].order), "SyncPendingPushesOrder");
    EXPECT_TRUE(Queued().empty());
    auto* operation = dynamic_cast<ClientKit::Operations::IOperation*>(done.Get());
    ASSERT_NE(operation, nullptr);
    // The operation is already finished when it is returned, so a caller that waits for it offline
    // is not left waiting for a command that was never sent.
    EXPECT_EQ(operation->Status(), ClientKit::Operations::OperationStatus::Finalized);
    TearDown();
    SetUp();

    Make(false);
    ferrox::Ref<System::Object> sent = facade->SyncPendingPushes();
    ASSERT_EQ(Queued().size(), 1u);
    // The caller gets the queued command itself, so that what it waits for is the real sending.
    EXPECT_EQ(sent.Get(), Queued()[0].Get());
    ASSERT_EQ(executor->runs.size(), 1u);
    // Here the local run comes first: the command follows it.
    EXPECT_EQ(executor->runs[0].queuedBefore, 0);
    // The command wraps the very order that has just run locally, so what is sent includes
    // whatever that run left in the order.
    EXPECT_EQ(static_cast<ClientKit::Orders::OrderCGSCommand*>(sent.Get())->GetOrder(),
              executor->runs[0].order.Get());
}

TEST_F(FacadeTest, NoBundlesOnSaleRouteNothing) {
    Make(false);
    // With the default records nothing is on sale. Asking for bundles can send orders, as the next
    // test shows, so the empty case has to be checked for silence too.
    EXPECT_TRUE(facade->GetBundlesOnSale().empty());
    EXPECT_TRUE(Queued().empty());
    EXPECT_TRUE(executor->runs.empty());
}

// Two bundles on sale for a player who never paid.
const char* kOffers =
    R"(<r refClass="StoreItemRef" id="offer" type="Bundle" tag="o" price_HC="1"/>
    <r refClass="StoreItemBundleRef" id="o1" tag="o" offerHC="5" offerDuration="48" sgmt_isNonSpender="true" sgmt_LvlMin="1" sgmt_LvlMax="10"/>
    <r refClass="StoreItemRef" id="later" type="Bundle" tag="l" price_HC="1"/>
    <r refClass="StoreItemBundleRef" id="l1" tag="l" offerHC="5" offerDuration="48" sgmt_isNonSpender="true" sgmt_LvlMin="1" sgmt_LvlMax="10"/>)";

TEST_F(FacadeTest, BundlesOnSaleSaveTheOfferTimersNotSavedYetInListOrder) {
    // The world is replaced before Make, so that the facade is built over the records with the two
    // offers. Replacing it afterwards would leave the facade on the old world.
    world = std::make_unique<World>(DirectiveRecords() + kOffers);
    Make(false);
    auto rules = world->rules;
    // This is more than a query: the call also saves the missing timers, and the commands and runs
    // checked below come from it.
    auto bundles = facade->GetBundlesOnSale();
    ASSERT_EQ(bundles.size(), 2u);
    // Each bundle without a timer: its order sent, then run locally (which saves the timer),
    // in the rules' list order.
    auto commands = OrderCommands();
    ASSERT_EQ(commands.size(), 2u);
    ASSERT_EQ(OrderRequests().size(), 2u);
    ASSERT_EQ(executor->runs.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(U(commands[i]->CommandName()), "SaveOfferStartTimeOrder");
        EXPECT_EQ(ArgsJson(OrderRequests()[i]), "{\"item\":\"@" + U(bundles[i]->id) + "\"}");
        // The expected values are 1 for the first bundle and 2 for the second, so each order is
        // sent and run before the next is sent. Sending both first would record 2 for both runs.
        EXPECT_EQ(executor->runs[i].queuedBefore, static_cast<std::int32_t>(i + 1));
        EXPECT_TRUE(rules->IsOfferTimerSaved(bundles[i].Get()));
    }
    // Asked again, the same bundles come back and nothing is left to save.
    EXPECT_EQ(facade->GetBundlesOnSale().size(), 2u);
    // The counts are totals since Make, so 2 means that the second call added nothing. This is
    // what lets a caller ask repeatedly without sending the same order again.
    EXPECT_EQ(OrderCommands().size(), 2u);
    EXPECT_EQ(executor->runs.size(), 2u);
}

#ifdef TARNWICK_CHEATS
std::int32_t g_Resets = 0;

// The amount is a change, not a new total: a cheat of 5 takes the starting 100 to the 105 expected
// below.
ferrox::Ref<Model::Rules::Cheat> MoneyCheat(std::int32_t amount) {
    auto cheat = ferrox::New<Model::Rules::Cheat>();
    cheat->addMoney = amount;
    return cheat;
}

// Keeps the cheat commands in queue order and skips the rest. An empty result therefore says
// nothing about other entries, which the mail test needs because the mail itself may be queued.
std::vector<ferrox::Ref<Commands::CheatRequest>>
CheatCommands(const std::vector<ferrox::Ref<System::Object>>& queued) {
    std::vector<ferrox::Ref<Commands::CheatRequest>> out;
    for (const auto& entry : queued)
        if (auto* command = dynamic_cast<Commands::CheatRequest*>(entry.Get()))
            out.emplace_back(command);
    return out;
}

TEST_F(FacadeTest, ACheatIsSentAsACopyUnlessOfflineAndAppliedLocally) {
    for (bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        g_Resets = 0;
        Make(offline);
        events->OnResetUser = Services::Analytics::GameEventTypes::None::Static([] { ++g_Resets; });
        auto cheat = MoneyCheat(5);
        // Combines the reset with the added money, to show that one cheat carries out both: the
        // preferences are wiped, the reset event is raised and the money still arrives.
        cheat->resetUser = true;
        facade->Cheat(cheat);
        // These checks stand outside the branch on the mode, because the local effects must be the
        // same online and offline.
        EXPECT_EQ(prefs->deleteAlls, 1);
        EXPECT_EQ(g_Resets, 1);
        EXPECT_EQ(world->Res(Resource::Money), 105);
        // Cheats are applied directly and not as orders, so the order executor sees nothing of
        // them.
        EXPECT_TRUE(executor->runs.empty());
        auto commands = CheatCommands(Queued());
        if (offline) {
            EXPECT_TRUE(Queued().empty());
        } else {
            ASSERT_EQ(commands.size(), 1u);
            bool sent = false;
            // The three members must be in one and the same text. Finding them spread over several
            // texts would not prove that the complete cheat was sent.
            for (const auto& text : serializer->written)
                sent = sent || (text.find("\"cheat\":{") != std::string::npos &&
                                text.find("\"addMoney\":5") != std::string::npos &&
                                text.find("\"resetUser\":true") != std::string::npos);
            EXPECT_TRUE(sent);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(FacadeTest, ACheatWithAMailToOneselfOnlySendsTheMail) {
    Make(false);
    auto cheat = MoneyCheat(5);
    cheat->resetUser = true;
    // The presence of this mail decides the outcome: the money and the reset are set as well, but
    // both must be ignored.
    cheat->sendSelfMail = ferrox::New<Model::Mailing::NotificationMail>();
    // The mail goes through the facade's own mail action; whatever it does, nothing else runs.
    RunAction([&] { facade->Cheat(cheat); });
    // Zero wipes and the untouched 100 show that the mail branch ends the action before the other
    // parts of the cheat are applied.
    EXPECT_EQ(prefs->deleteAlls, 0);
    EXPECT_EQ(world->Res(Resource::Money), 100);
    EXPECT_TRUE(CheatCommands(Queued()).empty());
}
#endif

TEST_F(FacadeTest, TheRegistrationMakesOneFacadePerHierarchy) {
    Make(false);
    EXPECT_NE(dynamic_cast<PlayOrders*>(facadeObject.Get()), nullptr);
    EXPECT_EQ(container->Resolve<IPlayOrders>().Get(), facadeObject.Get());
    // The child has no registration of its own here, so it has to find the parent's. Getting the
    // same object matters because a second facade would be a separate instance beside the first.
    auto child = DI::Container::New(container);
    EXPECT_EQ(child->Resolve<IPlayOrders>().Get(), facadeObject.Get());
    // The same registration makes the system operations and the world requests.
    ferrox::Ref<System::Object> system = container->Resolve<ISystemOperations>();
    EXPECT_NE(dynamic_cast<ISystemOperations*>(system.Get()), nullptr);
    // The system operations are shared in the same way as the facade: the child resolves the
    // parent's instance instead of making another.
    EXPECT_EQ(child->Resolve<ISystemOperations>().Get(), system.Get());
    ferrox::Ref<System::Object> worldRequests = container->Resolve<IWorldRequests>();
    EXPECT_NE(dynamic_cast<IWorldRequests*>(worldRequests.Get()), nullptr);
    // The registration class is found as the container's default registration.
    EXPECT_TRUE(ferrox::IsInstanceOf(ferrox::New<Registry::PlayOperationsRegistration>().Get(),
                                     ferrox::ClassOf<DI::IRegistrator>()));
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Play::Tests
