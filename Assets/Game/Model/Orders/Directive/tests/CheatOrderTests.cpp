// The developers' cheat order. Without TARNWICK_CHEATS the class does not exist and an order
// host refuses a "CheatOrder" command before anything runs; with it the order carries the cheat
// record as its only argument, executes locally like calling the rules' Cheat directly, and runs
// on the host from the command's JSON text.
#include "DirectiveTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Rules/State/PlayState.h"
#include "MemoryDynamicsStore.h"
#include "OrderCommands.h"
#include "OrderHost.h"

#ifdef TARNWICK_CHEATS
#include "Game/Model/Orders/Directive/CheatOrder.h"
#endif

namespace Vorn::Tarnwick::Game::Orders::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using Model::Enums::CoreStat;
using Model::Enums::Resource;
using Model::Terms::ValidationResult;

// A host whose requester "p-1" plays on the world.
struct CheatHost {
    World world{DirectiveRecords()};
    Model::State::Testing::MemoryDynamicsStore store;
    Host::OrderHost host{&store};
    CheatHost() {
        host.SetReference(world.reference.Get());
        host.SetRequester("p-1", world.rules);
    }
    Host::HostRun Command(const std::string& name, const std::string& text) {
        return Host::RunOrderCommand(host, *Json(world.reference.Get()), name, text);
    }
};

// The command a cheat-built client sends: the order's JSON form with the record's set fields.
const char* kCheatCommand =
    R"({"@type":"CheatOrder","args":{"cheat":{"addHC":1000,"buildFacility":"@mine"}}})";

class CheatOrderTest : public OrdersTest {};

// In every build: a command whose text holds another order than it names, another record or no
// object at all is refused before anything runs; a matching command runs.
TEST_F(CheatOrderTest, HostRefusesACommandThatDoesNotCarryTheNamedOrder) {
    CheatHost w;
    const std::string before = StateJson(w.world);
    const std::string motto = R"({"@type":"ChangeMottoOrder","args":{"motto":"Quiet"}})";
    EXPECT_EQ(MessageOf([&] { w.Command("ChangeNicknameOrder", motto); }),
              "RuntimeException: The order host refuses the command ChangeNicknameOrder: its "
              "parameters hold a ChangeMottoOrder");
    EXPECT_EQ(MessageOf([&] { w.Command("CheatOrder", R"({"@type":"LevelUpNotification"})"); }),
              "RuntimeException: The order host refuses the command CheatOrder: its parameters "
              "hold a Vorn.Tarnwick.Game.Model.State.Notifications.LevelUpNotification, not an "
              "order");
    EXPECT_EQ(MessageOf([&] {
                  w.Command("CheatOrder", "null");
              }).rfind("RuntimeException: The order host refuses the command CheatOrder: ", 0),
              0u);
    EXPECT_EQ(StateJson(w.world), before);
    Host::HostRun run = w.Command("ChangeMottoOrder", motto);
    EXPECT_TRUE(run.validated);
    EXPECT_EQ(U(w.world.state->motto), "Quiet");
}

#ifndef TARNWICK_CHEATS

TEST_F(CheatOrderTest, HostBuiltWithoutCheatsRefusesTheCommand) {
    CheatHost w;
    const std::string before = StateJson(w.world);
    const std::string message = MessageOf([&] { w.Command("CheatOrder", kCheatCommand); });
    EXPECT_EQ(message, "RuntimeException: The order host refuses the command CheatOrder: Trying "
                       "to deserialize polymorhpic type which is not registered in serializer: "
                       "CheatOrder");
    EXPECT_EQ(StateJson(w.world), before);
    EXPECT_EQ(w.world.Res(Resource::HC), 20);
}

#else

using Model::Orders::CheatOrder;
using Model::Orders::DirectiveResponse;
using Model::Rules::Cheat;

ferrox::Ref<Cheat> SampleCheat(World& w) {
    auto cheat = Cheat::New();
    cheat->addMoney = 50;
    cheat->pveEnergy = -5;
    cheat->buildFacility = w.Get<Model::Reference::Facilities::FacilityRef>("mine");
    return cheat;
}

TEST_F(CheatOrderTest, LocalExecutionEqualsTheRulesCheat) {
    Client client(DirectiveRecords());
    World direct(DirectiveRecords());
    auto order = CheatOrder::New();
    EXPECT_FALSE(order->args->cheat); // a new order carries no record
    order->args->cheat = SampleCheat(client.world);

    const std::string json = ToJsonText(order.Get());
    EXPECT_TRUE(PythonAcceptsJson(json)) << json;
    EXPECT_EQ(json.rfind(R"({"@type":"CheatOrder")", 0), 0u) << json;
    // The record is the only argument, with every field under its own name.
    EXPECT_EQ(ArgsJson(json).rfind(R"({"cheat":{"skipTutorial":false,)", 0), 0u) << json;
    for (const char* part : {R"("addMoney":50)", R"("pveEnergy":-5)", R"("buildFacility":"@mine")",
                             R"("awCheatSeason":false}})"})
        EXPECT_NE(ArgsJson(json).find(part), std::string::npos) << part << " in " << json;

    client.Run(order);
    direct.rules->Cheat(SampleCheat(direct));
    EXPECT_EQ(StateJson(client.world), StateJson(direct));
    EXPECT_EQ(client.world.Res(Resource::Money), 150);

    auto result = order->Result<DirectiveResponse>();
    EXPECT_EQ(result->GetClass(), ferrox::ClassOf<DirectiveResponse>());
    EXPECT_EQ(result->validationResult, ValidationResult::Passed);
    EXPECT_EQ(result->resources.Get(), client.world.state->resources.Get());
    EXPECT_TRUE(PythonAcceptsJson(ToJsonText(result.Get())));
}

TEST_F(CheatOrderTest, HostBuiltWithCheatsRunsTheCommand) {
    // The hand-written command and the text a client's codec writes both run.
    CheatHost w;
    Host::HostRun run = w.Command("CheatOrder", kCheatCommand);
    EXPECT_TRUE(run.validated);
    EXPECT_EQ(run.steps, std::vector<std::string>{"RequesterStateManifest"});
    ASSERT_EQ(run.targets.size(), 1u);
    EXPECT_EQ(run.targets[0].manifest, "ResponseManifest");
    EXPECT_EQ(w.world.Res(Resource::HC), 1020);
    EXPECT_EQ(w.world.state->facilities->Count(), 1);
    auto* response = dynamic_cast<DirectiveResponse*>(run.response.Get());
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->resources->get_Item(Resource::HC), 1020);

    CheatHost sent;
    World direct(DirectiveRecords());
    auto order = CheatOrder::New();
    order->args->cheat = SampleCheat(sent.world);
    sent.Command("CheatOrder", ToJsonText(order.Get()));
    direct.rules->Cheat(SampleCheat(direct));
    EXPECT_EQ(StateJson(sent.world), StateJson(direct));
}

TEST_F(CheatOrderTest, HostRefusesACheatOrderWithoutItsRecord) {
    CheatHost w;
    const std::string before = StateJson(w.world);
    Host::HostRun run;
    EXPECT_EQ(MessageOf([&] {
                  run = w.Command("CheatOrder", R"({"@type":"CheatOrder","args":{"cheat":null}})");
              }),
              "");
    EXPECT_FALSE(run.validated);
    EXPECT_EQ(dynamic_cast<DirectiveResponse*>(run.response.Get())->validationResult,
              ValidationResult::InvalidArgs);
    EXPECT_EQ(StateJson(w.world), before);
}

#endif

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests
