// A hostile client on the order host: every directive order is sent as the game server receives
// it (the command and the order's JSON text) with arguments a client could forge: negative,
// zero and huge counts, prices that overflow, points not held, agents not offered, unknown ids,
// indexes out of range, texts out of their limits. Each is refused with its validation result,
// the host does not fail, and the player's state is, byte for byte in its JSON form, what it was.
// The client's own prediction (the order executor) refuses the same order the same way.
#include "DirectiveTestSupport.h"
#include "HostileTables.h"
#include "TimedWorkTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Orders/Directive/StoreOrders.h"
#include "Game/Model/Orders/Directive/SyncOrders.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Rules/State/PlayState.h"
#include "MemoryDynamicsStore.h"
#include "OrderCommands.h"
#include "OrderHost.h"

namespace Vorn::Tarnwick::Game::Orders::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using Model::Enums::CoreStat;
using Model::Enums::Resource;
using Model::Orders::DirectiveResponse;
using Model::Terms::ValidationResult;

std::string HostileRecords() {
    return DirectiveRecords() +
           R"(<r refClass="AgentRef" id="locked" tDelta_O="1:0" tDelta_D="1:0" cost_MON="10" isInShop="false" unlockType="PlayerLevel" unlockValue="30"/>
    <r refClass="StoreItemRef" id="refill" type="PvpEnergyRefill" price_HC="10"/>
    <r refClass="StoreItemRef" id="gem" type="PvpEnergyRefill" price_HC="1000"/>
    <r refClass="MysteryBoxRef" id="box" type="MboxGear" price_HC="50" price_HC3="120" price_HC10="300" keysCount="1" keysCount3="3" keysCount10="10"/>
    <r refClass="MysteryBoxRef" id="dear" type="MboxGear" price_HC10="2000000000" keysCount="1" keysCount3="3" keysCount10="10"/>
    <r refClass="GearRef" id="knife" priceSC="10000000" priceHC="0"/>
    <r refClass="FactionRef" id="fa" increaseStat="Offense" increaseStatValue="2" activationReward="100" agentId="cheap"/>
    <r refClass="ObjectiveRef" id="lvl" enabled="true" objectiveType="Player" value="10" hcReward="5"/>
)" + TimedRecords();
}

// The player: agent "cheap" (passport 1), a faction whose term runs, a current objective that is
// not complete, no attribute points, no free boxes, 20 hard currency; the timed work's
// components and currency (ArmTimed), the tutorial at "Goals".
void Arm(World& world) {
    ArmTimed(world);
    world.AddAgent("cheap");
    auto faction = world.Get<Model::Reference::Factions::FactionRef>("fa");
    world.state->loyalties->set_Item(faction, 0);
    world.state->dailyLoyalties->set_Item(faction, 0);
    world.rules->SetCurrentFaction(faction, false);
    world.rules->AddUnlockedObjectives();
    world.state->attributePoints = 0;
    world.state->freeMboxCount = 0;
    world.state->resources->set_Item(Resource::HC, 20);
    world.rules->AddOfferTimer(world.Get<Model::Reference::Items::StoreItemRef>("gem"));
}

// The armed player as the requester "p-1" of an order host.
struct HostileHost {
    World world{HostileRecords()};
    Model::State::Testing::MemoryDynamicsStore store;
    Host::OrderHost host{&store};
    HostileHost() {
        Arm(world);
        host.SetReference(world.reference.Get());
        host.SetRequester("p-1", world.rules);
    }
};

struct HostileCase {
    const char* command;
    std::string args; // the "args" object's JSON text
    ValidationResult code;
};

std::string Text(const HostileCase& c) {
    return std::string(R"({"@type":")") + c.command + R"(","args":)" + c.args + "}";
}

std::vector<HostileCase> Cases() {
    const auto I = ValidationResult::InvalidArgs;
    const auto A = ValidationResult::AgentNotAvailable;
    const std::string longText(300, 'm');
    return {
        // The store: counts below 1, above what the item allows, prices that overflow, items
        // not held, unknown items, more than the player can pay.
        {"BuyStoreItemOrder", R"({"itemId":"refill","itemCount":-1,"canUseFree":false})", I},
        {"BuyStoreItemOrder", R"({"itemId":"refill","itemCount":0,"canUseFree":false})", I},
        {"BuyStoreItemOrder", R"({"itemId":"refill","itemCount":2,"canUseFree":false})", I},
        {"BuyStoreItemOrder", R"({"itemId":"box","itemCount":-5,"canUseFree":true})", I},
        {"BuyStoreItemOrder", R"({"itemId":"box","itemCount":-2,"canUseFree":false})", I},
        {"BuyStoreItemOrder", R"({"itemId":"box","itemCount":11,"canUseFree":false})", I},
        {"BuyStoreItemOrder", R"({"itemId":"box","itemCount":2147483647,"canUseFree":false})", I},
        {"BuyStoreItemOrder", R"({"itemId":"dear","itemCount":7,"canUseFree":false})", I},
        {"BuyStoreItemOrder", R"({"itemId":"box","itemCount":1,"canUseFree":true})", I},
        {"BuyStoreItemOrder", R"({"itemId":"gem","itemCount":1,"canUseFree":false})", I},
        {"BuyStoreItemOrder", R"({"itemId":"nope","itemCount":1,"canUseFree":false})", I},
        {"BuyStoreItemOrder", R"({"itemId":null,"itemCount":1,"canUseFree":false})", I},
        {"UseStoreItemOrder", R"({"itemId":"refill"})", I},
        {"UseStoreItemOrder", R"({"itemId":"nope"})", I},
        {"PurchaseResourcesForHCOrder", R"({"requiredResources":{"Money":-10},"sinkInfo":null})",
         I},
        {"PurchaseResourcesForHCOrder", R"({"requiredResources":{"Money":0},"sinkInfo":null})", I},
        {"PurchaseResourcesForHCOrder",
         R"({"requiredResources":{"Money":2147483647},"sinkInfo":null})", I},
        {"OpenMysteryBoxOrder", R"({"itemId":"nope"})", I},
        {"PurchaseAndOpenMysteryBoxOrder", R"({"itemId":"refill"})", I},
        {"GainPvpEnergyOrder", R"({"amount":-5})", I},
        {"GainPvpEnergyOrder", R"({"amount":2147483647})", I},
        {"ExchangePvpSlotsOrder", R"({"role":"Attacker","slot1":-1,"slot2":2})", I},
        {"ExchangePvpSlotsOrder", R"({"role":"Defender","slot1":2,"slot2":2})", I},
        {"ExchangePvpSlotsOrder", R"({"role":"Attacker","slot1":0,"slot2":2147483647})", I},
        {"ExchangePvpSlotsOrder", R"({"role":"Attacker","slot1":5,"slot2":0})", I},
        // A box not held cannot be opened, one not paid for not bought and opened.
        {"OpenMysteryBoxOrder", R"({"itemId":"box"})", I},
        {"PurchaseAndOpenMysteryBoxOrder", R"({"itemId":"box"})", I},
        // Story missions: unknown missions, missions never started, agents not owned.
        {"StartPveMissionOrder", R"({"missionId":"nowhere","agentId":1})", I},
        {"ResumePveMissionOrder", R"({"missionId":"nowhere"})", I},
        {"MakePveChoiceOrder", R"({"missionId":"nowhere","choice":"a"})", I},
        {"PerformPveTapOrder", R"({"missionId":null})", I},
        // Profile: texts out of their limits, a faction while one runs or without one, the
        // faction's agent a second time.
        {"ChangeMottoOrder", R"({"motto":null})", I},
        {"ChangeMottoOrder", R"({"motto":")" + longText + R"("})", I},
        {"ChangeNicknameOrder", R"({"nickname":""})", I},
        {"ChangeNicknameOrder", R"({"nickname":"1owl"})", I},
        {"ChangeNicknameOrder", R"({"nickname":"owlowlowlowl"})", I},
        {"SetFactionOrder", R"({"faction":"@fa","grantAgent":false})", I},
        {"SetFactionOrder", R"({"faction":"@fa","grantAgent":true})", I},
        {"SetFactionOrder", R"({"faction":null,"grantAgent":true})", I},
        // Objectives: unknown (the host used to fail on it), not complete.
        {"ClaimObjectiveRewardOrder", R"({"objectiveId":"nope"})", I},
        {"ClaimObjectiveRewardOrder", R"({"objectiveId":"lvl"})", I},
        {"ClaimObjectiveRewardOrder", R"({"objectiveId":null})", I},
        // An offer's start: no item, or one whose start is recorded already.
        {"SaveOfferStartTimeOrder", R"({"item":null})", I},
        {"SaveOfferStartTimeOrder", R"({"item":"@gem"})", I},
        // Agents: not offered or locked, unknown passports, a single copy to train, points not
        // held, negative points.
        {"PurchaseAgentOrder", R"({"agentRefId":"locked"})", A},
        {"PurchaseAgentOrder", R"({"agentRefId":"gold"})", A},
        {"PurchaseAgentOrder", R"({"agentRefId":"nope"})", I},
        {"PurchaseAgentOrder", R"({"agentRefId":null})", I},
        {"TrainAgentOrder", R"({"agentId":99,"initialTrainingLevel":1})", A},
        {"TrainAgentOrder", R"({"agentId":1,"initialTrainingLevel":1})", I},
        {"TrainAgentOrder", R"({"agentId":1,"initialTrainingLevel":-3})", I},
        {"EvolveAgentOrder",
         R"({"agentId":99,"initialTrainingLevel":1,"agentUsed1Id":1,"agentUsed2Id":1})", A},
        {"EvolveAgentOrder",
         R"({"agentId":1,"initialTrainingLevel":1,"agentUsed1Id":1,"agentUsed2Id":7})", A},
        {"EvolveAgentOrder",
         R"({"agentId":1,"initialTrainingLevel":1,"agentUsed1Id":1,"agentUsed2Id":1})", I},
        {"PurchaseAgentHealOrder", R"({"passport":99})", A},
        {"PurchaseAgentHealOrder", R"({"passport":1})", I},
        {"PurchaseHealOrder", R"({"cost":-50})", I},
        {"SpendAttributePointsOrder", R"({"spent":{"Offense":50}})", I},
        {"SpendAttributePointsOrder", R"({"spent":{"Offense":-1}})", I},
        {"SpendAttributePointsOrder", R"({"spent":{"Offense":2147483647}})", I},
        {"SpendAttributePointsOrder", R"({"spent":null})", I},
        // Team presets: indexes out of range, agents not owned.
        {"SetTeamPresetActiveOrder", R"({"presetIndx":-1})", I},
        {"SetTeamPresetActiveOrder", R"({"presetIndx":99})", I},
        {"SetTeamPresetSlotOrder", R"({"presetIndx":99,"slotIndx":0,"agentPassport":1})", I},
        {"SetTeamPresetSlotOrder", R"({"presetIndx":0,"slotIndx":-1,"agentPassport":1})", I},
        {"SetTeamPresetSlotOrder", R"({"presetIndx":0,"slotIndx":99,"agentPassport":1})", I},
        {"SetTeamPresetSlotOrder", R"({"presetIndx":0,"slotIndx":0,"agentPassport":77})", A},
        // Entities the reference data does not hold.
        {"UpgradeFacilityOrder", R"({"upgrade":null,"isInstant":true})", I},
        {"UpgradeFacilityOrder", R"({"upgrade":"@nope","isInstant":false})", I},
        {"CraftItemOrder", R"({"item":null,"isInstant":true})", I},
        {"UpgradePlayerClassAbilityOrder", R"({"abilityRef":null,"isInstant":true})", I},
        {"SetActivePlayerClassOrder", R"({"playerClassRef":null})", I},
        // Gear: counts below 1, a price past 32 bits, no list.
        {"PurchaseGearOrder", R"({"gears":{"@knife":-1},"isInstant":true})", I},
        {"PurchaseGearOrder", R"({"gears":{"@knife":0},"isInstant":true})", I},
        {"PurchaseGearOrder", R"({"gears":{"@knife":1000},"isInstant":false})", I},
        {"PurchaseGearOrder", R"({"gears":null,"isInstant":false})", I},
        // Timed work: a level skipped, work finished at once without the speed-up's price (the
        // player holds 20 of the 60 it costs), an item that is not craftable, a speed-up of
        // nothing.
        {"UpgradeFacilityOrder", R"({"upgrade":"@lab3","isInstant":false})", I},
        {"UpgradeFacilityOrder", R"({"upgrade":"@lab2","isInstant":false})", I},
        {"UpgradeFacilityOrder", R"({"upgrade":"@lab1","isInstant":true})", I},
        {"UpgradeFacilityOrder", R"({"upgrade":"@vault1","isInstant":false})", I},
        {"UpgradeFacilityOrder", R"({"upgrade":"@costly1","isInstant":false})",
         ValidationResult::NotEnoughMON},
        {"CraftItemOrder", R"({"item":"@bolt","isInstant":false})", I},
        {"CraftItemOrder", R"({"item":"@scope","isInstant":true})", I},
        {"CraftItemOrder", R"({"item":"@lens","isInstant":false})", I},
        {"PurchaseGearOrder", R"({"gears":{"@rifle":1},"isInstant":true})", I},
        {"PurchaseGearOrder", R"({"gears":{"@rifle":1000},"isInstant":false})",
         ValidationResult::NotEnoughMON},
        {"UpgradePlayerClassAbilityOrder", R"({"abilityRef":"@ab","isInstant":true})", I},
        {"UpgradePlayerClassAbilityOrder", R"({"abilityRef":"@deep","isInstant":false})", I},
        {"SpeedupDurableOrder", R"({"passport":99})", I},
        {"SpeedupDurableOrder", R"({"passport":-2147483648})", I},
        // The tutorial only moves forward (or back to a step's own restart point).
        {"SetNextTutorialStepOrder", R"({"step":"AgentSelection"})", I},
        {"SetNextTutorialStepOrder", R"({"step":"Undefined"})", I},
        {"SetNextTutorialStepOrder", R"({"step":"NavigateToPve"})", I},
        // Free text refuses control characters, raw (the codec hands them over as sent; a NUL
        // it refuses itself) or escaped as JSON escapes them (the check sees the decoded text).
        {"ChangeMottoOrder", "{\"motto\":\"\x1b[31mred\"}", I},
        {"ChangeMottoOrder", "{\"motto\":\"two\nlines\"}", I},
        {"ChangeMottoOrder", "{\"motto\":\"c1\xc2\x85\"}", I},
        {"ChangeMottoOrder", R"({"motto":"\u0000"})", I},
        {"ChangeMottoOrder", R"({"motto":"nul\u0000inside"})", I},
        {"ChangeMottoOrder", R"({"motto":"\u001b[31mred"})", I},
        {"ChangeMottoOrder", R"({"motto":"\u001B[31mred"})", I},
        {"ChangeMottoOrder", R"({"motto":"two\nlines"})", I},
        {"ChangeMottoOrder", R"({"motto":"tab\there"})", I},
        {"ChangeMottoOrder", R"({"motto":"c1\u0085"})", I},
        {"ChangeMottoOrder", R"({"motto":"del\u007f"})", I},
    };
}

const bool kTable = Hostile::AddTable("directive orders", [] {
    std::vector<std::string> names;
    for (const HostileCase& c : Cases())
        names.push_back(c.command);
    return names;
});

class HostileOrderTest : public OrdersTest {};

TEST_F(HostileOrderTest, ForgedArgumentsAreRefusedAndChangeNothing) {
    for (const HostileCase& c : Cases()) {
        const std::string text = Text(c);
        SCOPED_TRACE(text);
        HostileHost w;
        const std::string before = StateJson(w.world);
        Host::HostRun run;
        EXPECT_EQ(MessageOf([&] {
                      run = Host::RunOrderCommand(w.host, *Json(w.world.reference.Get()), c.command,
                                                  text);
                  }),
                  "");
        ASSERT_TRUE(run.response);
        EXPECT_FALSE(run.validated);
        EXPECT_FALSE(run.response->validationPassed);
        auto* result = dynamic_cast<Model::Orders::ValidatedResponse*>(run.response.Get());
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->validationResult, c.code);
        EXPECT_EQ(StateJson(w.world), before);
    }
}

// The sound control of the escaped rows: a motto with JSON's escapes of printable characters
// passes and is stored decoded.
TEST_F(HostileOrderTest, AMottoWithJsonEscapesIsStoredDecoded) {
    HostileHost w;
    Host::HostRun run = Host::RunOrderCommand(
        w.host, *Json(w.world.reference.Get()), "ChangeMottoOrder",
        R"({"@type":"ChangeMottoOrder","args":{"motto":"say \"hi\" \\ a\/b \u00e9\uD834\uDD1E"}})");
    EXPECT_TRUE(run.validated);
    ASSERT_TRUE(w.world.state->motto);
    EXPECT_EQ(w.world.state->motto->View(), u"say \"hi\" \\ a/b \u00e9\U0001D11E");
}

// The client's prediction runs the same Validate: the facade's local execution of the same
// order refuses it and leaves the local state alone.
TEST_F(HostileOrderTest, TheClientPredictionRefusesTheSameOrders) {
    for (const HostileCase& c : Cases()) {
        const std::string text = Text(c);
        SCOPED_TRACE(text);
        Client client(HostileRecords());
        Arm(client.world);
        const std::string before = StateJson(client.world);
        auto order = Host::ReadOrderCommand(*Json(client.world.reference.Get()), c.command, text);
        EXPECT_EQ(MessageOf([&] { client.Run(order); }), "");
        EXPECT_EQ(order->Result<Model::Orders::ValidatedResponse>()->validationResult, c.code);
        EXPECT_EQ(StateJson(client.world), before);
    }
}

// The orders without arguments of their own (state loading, the soft resync, the server time,
// the pushes, the facilities' income, the season rewards) and the notification's close read
// nothing of the client's text but their class and their arguments: arguments, states and a
// response a client puts into the text are not read. Sent with them, each answers and leaves the
// state as its plain text does. The player holds two level-up notifications ("levelUp+4").
struct ForgedCase {
    const char* command;
    std::string args; // the plain text's "args" member, or "" for none
};

std::vector<ForgedCase> ForgedCases() {
    return {
        {"LoadStateOrder", ""},
        {"ResyncOrder", ""},
        {"GetServerTimeOrder", ""},
        {"SyncPendingPushesOrder", ""},
        {"CollectFacilityIncomeOrder", ""},
        {"ClaimSeasonsRewardsOrder", ""},
        {"CloseNotificationOrder", R"({"notificationId":"levelUp+4"})"},
        // An id the player does not hold closes nothing and still answers (as the client's
        // own close of a notification already gone).
        {"CloseNotificationOrder", R"({"notificationId":"levelUp+99"})"},
        {"CloseNotificationOrder", "{\"notificationId\":\"levelUp\\u001b+4\"}"},
    };
}

const bool kForgedTable = Hostile::AddTable("orders without arguments", [] {
    std::vector<std::string> names;
    for (const ForgedCase& c : ForgedCases())
        names.push_back(c.command);
    return names;
});

void Notify(World& world) {
    for (int level : {4, 4}) {
        auto n = ferrox::New<Model::State::Notifications::LevelUpNotification>();
        n->newPlayerLevel = level;
        world.state->pendingNotifications->Add(n);
    }
}

std::string PlainText(const ForgedCase& c) {
    return std::string(R"({"@type":")") + c.command + "\"" +
           (c.args.empty() ? "" : R"(,"args":)" + c.args) + "}";
}

// The forged members: arguments the order does not have (or another notification's id beside
// its own), the states the pipeline fills, and a passed response with resources and a state.
std::string ForgedText(const ForgedCase& c) {
    const std::string args =
        c.args.empty() ? R"({"count":99,"notificationId":"levelUp+4"})"
                       : c.args.substr(0, c.args.size() - 1) + R"(,"notificationId2":"levelUp+5"})";
    return std::string(R"({"@type":")") + c.command + R"(","args":)" + args +
           R"(,"states":{"player":null,"playRules":null,"reference":null},)"
           R"("response":{"@type":"DirectiveResponse","validationPassed":true,)"
           R"("validationResult":"Passed","resources":{"HC":999999}},)"
           R"("playState":{"resyncRequired":true},"utcTime":"2001-01-01T00:00:00"})";
}

TEST_F(HostileOrderTest, OrdersWithoutArgumentsReadNoForgedField) {
    for (const ForgedCase& c : ForgedCases()) {
        SCOPED_TRACE(ForgedText(c));
        std::string answers[2], states[2];
        for (int i = 0; i < 2; ++i) {
            HostileHost w;
            Notify(w.world);
            Host::HostRun run;
            EXPECT_EQ(MessageOf([&] {
                          run = Host::RunOrderCommand(w.host, *Json(w.world.reference.Get()),
                                                      c.command, i ? ForgedText(c) : PlainText(c));
                      }),
                      "");
            EXPECT_TRUE(run.validated);
            answers[i] = run.response ? ToJsonText(run.response.Get()) : "<no response>";
            states[i] = StateJson(w.world);
        }
        EXPECT_EQ(answers[1], answers[0]);
        EXPECT_EQ(states[1], states[0]);
        EXPECT_EQ(answers[0].find("999999"), std::string::npos);
    }
}

// The sound rows: the state loads whole, the server time is the host's clock, the close removes
// the notifications of its id (and an id not held, as the order's own rules say, none).
TEST_F(HostileOrderTest, SoundOrdersWithoutArgumentsAnswer) {
    HostileHost w;
    Notify(w.world);
    auto load = Model::Orders::LoadStateOrder::New();
    EXPECT_TRUE(w.host.Run(load).validated);
    EXPECT_EQ(load->Result<Model::Orders::LoadStateOrderResponse>()->playState.Get(),
              w.world.state.Get());
    auto time = Model::Orders::GetServerTimeOrder::New();
    EXPECT_TRUE(w.host.Run(time).validated);
    EXPECT_EQ(time->Result<Model::Orders::GetServerTimeOrderResponse>()->utcTime,
              w.world.clock->now);
    const std::string before = StateJson(w.world);
    auto none = Model::Orders::CloseNotificationOrder::New();
    none->args->notificationId = S("levelUp+99");
    EXPECT_TRUE(w.host.Run(none).validated);
    EXPECT_EQ(StateJson(w.world), before);
    auto close = Model::Orders::CloseNotificationOrder::New();
    close->args->notificationId = S("levelUp+4");
    EXPECT_TRUE(w.host.Run(close).validated);
    EXPECT_EQ(w.world.state->pendingNotifications->Count(), 0);
}

// The rows of the reported faults, each sent as the report describes, leave the currencies,
// stats and agents where they were.
TEST_F(HostileOrderTest, ReportedExploitsNoLongerPay) {
    HostileHost w;
    const auto send = [&](const char* command, const std::string& args) {
        return Host::RunOrderCommand(w.host, *Json(w.world.reference.Get()), command,
                                     std::string(R"({"@type":")") + command + R"(","args":)" +
                                         args + "}");
    };
    const std::int32_t offense = w.world.Max(CoreStat::Offense);
    const std::int32_t agents = w.world.state->agents->Count();
    for (int i = 0; i < 3; ++i)
        send("SetFactionOrder", R"({"faction":"@fa","grantAgent":false})");
    send("BuyStoreItemOrder", R"({"itemId":"refill","itemCount":-1,"canUseFree":false})");
    send("BuyStoreItemOrder", R"({"itemId":"box","itemCount":-5,"canUseFree":true})");
    send("BuyStoreItemOrder", R"({"itemId":"box","itemCount":-2,"canUseFree":false})");
    send("SpendAttributePointsOrder", R"({"spent":{"Offense":50}})");
    send("PurchaseAgentOrder", R"({"agentRefId":"locked"})");
    EXPECT_EQ(w.world.Res(Resource::HC), 20);
    EXPECT_EQ(w.world.state->freeMboxCount, 0);
    EXPECT_EQ(w.world.state->attributePoints, 0);
    EXPECT_EQ(w.world.Max(CoreStat::Offense), offense);
    EXPECT_EQ(w.world.state->agents->Count(), agents);

    // A sound purchase still goes through: one refill for 10.
    Host::HostRun run =
        send("BuyStoreItemOrder", R"({"itemId":"refill","itemCount":1,"canUseFree":false})");
    EXPECT_TRUE(run.validated);
    EXPECT_EQ(w.world.Res(Resource::HC), 10);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests
