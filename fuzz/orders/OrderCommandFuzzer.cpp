// Fuzzes the order host with hostile order commands: an input is the command's name, a newline,
// and the order's JSON text, as a client sends it to the game server. It runs on an order host
// over a fixed player (agents, a running faction term, an unfinished objective, items held, hard
// currency); the host must answer or refuse it with a script error, never crash, and an order it
// refuses at validation must leave the player's state, compared in its JSON form, unchanged.
#include "Game/Model/Orders/Directive/DirectiveOrders.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Rules/State/PlayState.h"
#include "MemoryDynamicsStore.h"
#include "OrderCommands.h"
#include "OrderHost.h"
#include "OrdersTestSupport.h"
#include "ferrox/runtime/Exception.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

// Splits an input at its first newline into a command name and JSON text, and runs them through an
// order host that acts on a newly built player. The player's state is encoded to text before the
// run and again after a refusal, and a difference between the two texts aborts the process. Script
// errors end the input quietly, so what counts as a finding is a crash or a changed state after a
// refusal. When asked through the environment, the target writes its literal seeds to files and
// exits before any fuzzing; those seeds name records from the same table the player is built on.
void RegisterOrdersTestClasses(ferrox::Image& image);

// The order test classes and the directive orders.
void RegisterOrderFuzzClasses(ferrox::Image& image) {
    RegisterOrdersTestClasses(image);
    Vorn::Tarnwick::Game::Model::Orders::RegisterDirectiveOrderClasses(image);
}

namespace {

using namespace Vorn::Tarnwick::Game;
using Orders::Tests::World;

// The ids here are used by name in the Player constructor and in the seeds, so renaming a record
// means changing those too. Records also refer to each other: an upgrade finds its facility by
// tag, the faction names agent "cheap", and "scope" takes one "bolt". "mine1" has no upgTime while
// "lab1" and "lab2" have 3600, which gives both untimed and timed upgrades.
const char* kRecords = R"(
    <r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5" t2_cap="7"/>
    <r refClass="AgentLevelRef" id="l1" xpLevel="1" xp="0"/>
    <r refClass="AgentRef" id="cheap" cost_MON="30" isInShop="true" tDelta_O="1:5,2:3" tDelta_D="1:4,2:2"/>
    <r refClass="AgentRef" id="spare" cost_MON="30" isInShop="true" tDelta_O="1:5" tDelta_D="1:4"/>
    <r refClass="AgentRef" id="locked" cost_MON="10" isInShop="false" unlockType="PlayerLevel" unlockValue="30" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="FacilityRef" id="mine" effectIds="" facilityType="Income" tag="mine"/>
    <r refClass="FacilityUpgradeRef" id="mine1" tag="mine" level="1" upgCost="20" incomePerHour="90"/>
    <r refClass="StoreItemRef" id="refill" type="PvpEnergyRefill" price_HC="10"/>
    <r refClass="MysteryBoxRef" id="box" type="MboxGear" price_HC="5" price_HC3="12" price_HC10="30" keysCount="1" keysCount3="3" keysCount10="10"/>
    <r refClass="GearRef" id="knife" priceSC="10" priceHC="0"/>
    <r refClass="FactionRef" id="fa" increaseStat="Offense" increaseStatValue="2" activationReward="100" agentId="cheap"/>
    <r refClass="ObjectiveRef" id="lvl" enabled="true" objectiveType="Player" value="10" hcReward="5"/>
    <r refClass="UpsellRef" id="time" resource="Time" minValue="0" maxValue="3600" minHC="1" maxHC="60"/>
    <r refClass="FacilityRef" id="lab" effectIds="" facilityType="Bonus" tag="lab"/>
    <r refClass="FacilityUpgradeRef" id="lab1" tag="lab" level="1" upgCost="10" upgTime="3600"/>
    <r refClass="FacilityUpgradeRef" id="lab2" tag="lab" level="2" upgCost="10" upgTime="3600"/>
    <r refClass="ItemRef" id="bolt"/>
    <r refClass="ItemRef" id="scope" isCraftable="true" ingredientIds="bolt:1" craftDuration="3600"/>
    <r refClass="PlayerClassAbilityRef" id="ab" classTags="a" isActiveAbility="true"/>
    <r refClass="PlayerClassAbilityUpgradeRef" id="ab1" abilityId="ab" abilityLevel="1" costCF="4" duration="3600"/>
)";

// The fixed player as the host's requester "p-1".
struct Player {
    // Members are built in the order declared and destroyed in reverse. The host keeps its place
    // after the store because it is given the store's address, so the store exists before the host
    // and outlives it.
    World world{kRecords};
    Model::State::Testing::MemoryDynamicsStore store;
    Orders::Host::OrderHost host{&store};
    // Gives the player just enough for the seeded orders to get past their first checks, then
    // hands the finished world to the host.
    Player() {
        world.AddAgent("cheap");
        // One bolt is exactly what the recipe of "scope" asks for (bolt:1), so a craft can be paid
        // for once and not twice.
        world.rules->AddItemToInventory(world.Get<Model::Reference::Items::ItemRef>("bolt"), 1,
                                        nullptr);
        // Ability upgrade "ab1" costs 4 CF, so 10 covers it and leaves 6.
        world.state->resources->set_Item(Model::Enums::Resource::CF, 10);
        auto faction = world.Get<Model::Reference::Factions::FactionRef>("fa");
        // Both loyalty tables get a zero entry for the faction before it becomes the current one.
        world.state->loyalties->set_Item(faction, 0);
        world.state->dailyLoyalties->set_Item(faction, 0);
        world.rules->SetCurrentFaction(faction, false);
        world.rules->AddUnlockedObjectives();
        // The inventory is keyed by ItemRef, so the store item is wrapped again as its base type.
        // Holding one "refill" gives the UseStoreItemOrder seed something to use.
        world.state->inventory->set_Item(
            ferrox::Ref<Model::Reference::Items::ItemRef>(
                world.Get<Model::Reference::Items::StoreItemRef>("refill").Get()),
            1);
        host.SetReference(world.reference.Get());
        // The host gets the same rules object that the world holds, so an order works on the state
        // the target encodes before and after the run.
        host.SetRequester("p-1", world.rules);
    }
};

void WriteSeeds(const std::string& directory) {
    // Each seed is two adjacent literals that the compiler joins: the name with its newline, then
    // the JSON, whose "@type" repeats the name. Raw literals keep the JSON readable; the motto
    // seed is an ordinary literal because its escape byte and line break must be real bytes. That
    // second newline does no harm, as the input is split at the first. Several values sit at the
    // edge of int: 2147483647 knives at 10 each come to 21474836470, beyond 32 bits, and
    // -2147483648 has no positive counterpart.
    const char* const seeds[] = {
        "BuyStoreItemOrder\n"
        R"({"@type":"BuyStoreItemOrder","args":{"itemId":"refill","itemCount":1,"canUseFree":false}})",
        "BuyStoreItemOrder\n"
        R"({"@type":"BuyStoreItemOrder","args":{"itemId":"box","itemCount":-5,"canUseFree":true}})",
        "UseStoreItemOrder\n"
        R"({"@type":"UseStoreItemOrder","args":{"itemId":"refill"}})",
        "PurchaseResourcesForHCOrder\n"
        R"({"@type":"PurchaseResourcesForHCOrder","args":{"requiredResources":{"Money":-10},"sinkInfo":null}})",
        "SetFactionOrder\n"
        R"({"@type":"SetFactionOrder","args":{"faction":"@fa","grantAgent":true}})",
        "SpendAttributePointsOrder\n"
        R"({"@type":"SpendAttributePointsOrder","args":{"spent":{"Offense":50,"Defense":-1}}})",
        "PurchaseAgentOrder\n"
        R"({"@type":"PurchaseAgentOrder","args":{"agentRefId":"locked"}})",
        "ClaimObjectiveRewardOrder\n"
        R"({"@type":"ClaimObjectiveRewardOrder","args":{"objectiveId":"nope"}})",
        "SetTeamPresetActiveOrder\n"
        R"({"@type":"SetTeamPresetActiveOrder","args":{"presetIndx":3}})",
        "SetTeamPresetSlotOrder\n"
        R"({"@type":"SetTeamPresetSlotOrder","args":{"presetIndx":0,"slotIndx":0,"agentPassport":1}})",
        "TrainAgentOrder\n"
        R"({"@type":"TrainAgentOrder","args":{"agentId":1,"initialTrainingLevel":1}})",
        "EvolveAgentOrder\n"
        R"({"@type":"EvolveAgentOrder","args":{"agentId":1,"initialTrainingLevel":1,"agentUsed1Id":1,"agentUsed2Id":9}})",
        "PurchaseGearOrder\n"
        R"({"@type":"PurchaseGearOrder","args":{"gears":{"@knife":2147483647},"isInstant":true}})",
        "UpgradeFacilityOrder\n"
        R"({"@type":"UpgradeFacilityOrder","args":{"upgrade":"@mine1","isInstant":false}})",
        "GainPvpEnergyOrder\n"
        R"({"@type":"GainPvpEnergyOrder","args":{"amount":-3}})",
        "ChangeNicknameOrder\n"
        R"({"@type":"ChangeNicknameOrder","args":{"nickname":"1owl"}})",
        "StartPveMissionOrder\n"
        R"({"@type":"StartPveMissionOrder","args":{"missionId":"nowhere","agentId":1}})",
        "PurchaseHealOrder\n"
        R"({"@type":"PurchaseHealOrder","args":{"cost":-50}})",
        // Timed work: a level skipped, work finished at once, a speed-up of nothing.
        "UpgradeFacilityOrder\n"
        R"({"@type":"UpgradeFacilityOrder","args":{"upgrade":"@lab2","isInstant":false}})",
        "UpgradeFacilityOrder\n"
        R"({"@type":"UpgradeFacilityOrder","args":{"upgrade":"@lab1","isInstant":true}})",
        "CraftItemOrder\n"
        R"({"@type":"CraftItemOrder","args":{"item":"@scope","isInstant":true}})",
        "UpgradePlayerClassAbilityOrder\n"
        R"({"@type":"UpgradePlayerClassAbilityOrder","args":{"abilityRef":"@ab","isInstant":true}})",
        "SpeedupDurableOrder\n"
        R"({"@type":"SpeedupDurableOrder","args":{"passport":-2147483648}})",
        "SetNextTutorialStepOrder\n"
        R"({"@type":"SetNextTutorialStepOrder","args":{"step":"AgentSelection"}})",
        "ChangeMottoOrder\n"
        "{\"@type\":\"ChangeMottoOrder\",\"args\":{\"motto\":\"a\x1b[2J\nb\"}}",
        "OpenMysteryBoxOrder\n"
        R"({"@type":"OpenMysteryBoxOrder","args":{"itemId":"box"}})",
        "ExchangePvpSlotsOrder\n"
        R"({"@type":"ExchangePvpSlotsOrder","args":{"role":"Attacker","slot1":0,"slot2":2147483647}})",
    };
    // Files are numbered by position in the array, so a seed inserted in the middle shifts the
    // names of those after it.
    for (std::size_t i = 0; i < std::size(seeds); ++i) {
        const std::string path = directory + "/order-" + std::to_string(i);
        std::ofstream out(path, std::ios::binary);
        out << seeds[i];
        // The stream does not create directories: if the given one is missing, the open fails, the
        // write fails with it, and the run ends with status 1.
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::exit(1);
        }
    }
}

} // namespace

// With TARNWICK_FUZZ_WRITE_SEEDS=<directory> the target writes its seed corpus there and exits.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Each input gets a fresh player over the one reference its records make.
    Model::Rules::Tests::ReuseLoadedRecords(true);
    if (const char* directory = std::getenv("TARNWICK_FUZZ_WRITE_SEEDS")) {
        // The seeds are plain literals, so no player or host has to be built first.
        WriteSeeds(directory);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The fuzzer's buffer has no terminator, so the text is built from pointer and length, which
    // also keeps zero bytes inside it.
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    // Without a newline there is no command to run, and returning here saves building a player.
    if (newline == std::string::npos)
        return 0;
    Player player;
    // Taken once the player is complete, so the setup's own changes are not mistaken for the
    // order's.
    const std::string before = Orders::Tests::ToJsonText(player.world.state.Get());
    Orders::Host::HostRun run;
    try {
        // For "BuyStoreItemOrder" the newline is at index 17: the name is characters 0 to 16 and
        // the JSON starts at 18. A newline at the very end gives an empty JSON text, since substr
        // accepts a start equal to the size.
        run = Orders::Host::RunOrderCommand(
            player.host, *Model::Rules::Tests::Json(player.world.reference.Get()),
            input.substr(0, newline), input.substr(newline + 1));
    } catch (const ferrox::ScriptException&) {
        // The state is not compared on this path, because an order that failed while running may
        // already have changed it.
        return 0; // refused before it ran, or failed in the rules: a clear error
    }
    // A validated order is free to change the state, so only a refused one is encoded a second
    // time. Comparing texts relies on an unchanged state encoding to the same text twice.
    if (!run.validated && Orders::Tests::ToJsonText(player.world.state.Get()) != before) {
        std::fprintf(stderr, "a refused order changed the player's state\n");
        // The abort is what makes libFuzzer report the input and save it.
        std::abort();
    }
    return 0;
}
