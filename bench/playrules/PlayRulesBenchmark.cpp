// The play rules' hot paths: GetEffectiveCoreMaxStats with 5 team agents, 20 facilities and a
// class, cold (the effect caches dropped before each read) and warm; CheckDurables over 200
// running durables; a 200 KB player state decoded by "JSON_1_0_0" and bound with
// AssignPlayState, next to nlohmann-json parsing the same text into its own document.
#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Notifications/NotificationsRegistration.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "ClientKit/Reference/Reference.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Game/Model/ModelRegistration.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Model/State/StateRegistration.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/StateDates.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeStart.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <span>
#include <string>

namespace BenchPlayRules {

// Stands still at `now` unless SetUtcTime is called, which no benchmark here does. The deliveries
// Player adds all finish at least an hour after this time, so they are still running at the end of
// any run.
class BenchClock final : public System::Object, public Vorn::ClientKit::Common::ITimeProvider {
    FERROX_CLASS(BenchClock, System::Object)
public:
    BenchClock() = default;
    System::DateTime now =
        System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    System::DateTime GetUtcTime() override { return now; }
    bool HasValidUtcTime() override { return true; }
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<Vorn::ClientKit::Common::TimeRequestFinished>) override {
        // No request is started and the callback is never called.
        return nullptr;
    }
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
FERROX_DESCRIBE(BenchClock) {
    builder.AddInterface(ferrox::ClassOf<Vorn::ClientKit::Common::ITimeProvider>());
}

} // namespace BenchPlayRules

namespace {

using namespace Vorn;
namespace Model = Vorn::Tarnwick::Game::Model;
namespace Rules = Model::Rules;
using Model::Enums::CoreStat;
using Model::Enums::Resource;

// Passed to the runtime in Setup's image table. The clock comes from this program rather than from
// the game, so it is added by hand after the library registrations.
void RegisterAll(ferrox::Image& image) {
    Plexa::RegisterPlexaClasses(image);
    DI::RegisterDIClasses(image);
    Vorn::JSON::RegisterJSONClasses(image);
    Vorn::MarlJSON::RegisterMarlJSONClasses(image);
    ClientKit::Common::RegisterClientKitCommonClasses(image);
    ClientKit::Reference::RegisterReferenceClasses(image);
    ClientKit::Orders::RegisterOrdersClasses(image);
    ClientKit::Notifications::RegisterNotificationsClasses(image);
    ClientKit::Operations::RegisterOperationsClasses(image);
    Model::RegisterModelClasses(image);
    Model::State::RegisterStateClasses(image);
    Model::State::RegisterPlayStateClasses(image);
    Rules::RegisterPlayRulesClasses(image);
    ferrox::RegisterClass<BenchPlayRules::BenchClock>(image, "Bench");
}

// Allocates a new runtime string per call and reads the text up to its first zero byte.
// BM_DecodeAndAssignState therefore converts its large payload once, before the loop.
ferrox::StringRef S(const std::string& text) {
    return ferrox::NewString(text.c_str());
}

// 5 agents with a talent each, 20 facilities with an effect each, a class with two default
// effects, 5 slots, ranks, gear for the inventory.
std::string Records() {
    // Three effects serve all the holders: `hp` and `off` are used by the class and the talent,
    // `hp` also by the slots and by half the facilities, `epve` by the other half. The effect that
    // counts by group names the tag "gym", which each facility below carries.
    std::string xml = R"(<reference><t><records>
        <r refClass="GameRef" id="default" newgame_FCLT=""/>
        <r refClass="StatusUpdateRef" id="su_empty"/>
        <r refClass="AgentRarityRef" id="common" rarity="Common"/>
        <r refClass="RewardRef" id="reward" rewardHC="1"/>
        <r refClass="InfluenceRankRef" id="rank0" rank="0" influence="0" rewardId="reward"/>
        <r refClass="EffectRef" id="hp" target="HP" operation="DeltaPercent" impact="Persistent" domainsIds="None" stacked="true" values="1:5,2:6,3:7"/>
        <r refClass="EffectRef" id="off" target="PlayerOffense" operation="DeltaFixed" impact="Persistent" domainsIds="None,PvP" stacked="false" values="1:3,2:4,3:5"/>
        <r refClass="EffectRef" id="epve" target="EPvE" operation="DeltaFixed" impact="Persistent" domainsIds="None" stacked="true" values="1:2,2:3,3:4" counterGroupTags="gym"/>
        <r refClass="PlayerClassRef" id="pc" defaultEffectIds="hp,off" descriptionId="Class"/>
        <r refClass="AgentTalentRef" id="tal" effectIds="hp,off" descriptionId="Talent {e1value}"/>)";
    for (int i = 0; i < 5; ++i)
        xml += "<r refClass=\"TeamSlotRef\" id=\"slot" + std::to_string(i) + "\" slot=\"Slot" +
               std::to_string(i + 1) + "\" bonusType=\"" + (i == 0 ? "GainXP" : "Offense") +
               "\" unlockType=\"Undefined\" unlockValue=\"0\" effectIds=\"hp\" "
               "descriptionId=\"Slot {e1value}\"/>";
    // Five agents that differ only in id. Their training tables have entries for 1 and 2, and
    // Player trains each agent to 2.
    for (int i = 0; i < 5; ++i)
        xml += "<r refClass=\"AgentRef\" id=\"agent" + std::to_string(i) +
               "\" talentIds=\"tal\" tDelta_O=\"1:5,2:7\" tDelta_D=\"1:4,2:6\" rate_OFF=\"2\"/>";
    // Even facilities get `hp` and odd ones `epve`, ten of each. Each one also gets a level 2
    // upgrade with the same tag; for facility3 its id is facility3_2, and Player builds the same
    // id to look it up.
    for (int i = 0; i < 20; ++i) {
        const std::string id = "facility" + std::to_string(i);
        xml += "<r refClass=\"FacilityRef\" id=\"" + id + "\" tag=\"" + id +
               "\" tags=\"gym\" effectIds=\"" + (i % 2 ? "epve" : "hp") +
               "\" descriptionId=\"Facility\"/>"
               "<r refClass=\"FacilityUpgradeRef\" id=\"" +
               id + "_2\" tag=\"" + id + "\" level=\"2\"/>";
    }
    // Player picks gear by index modulo 100, so this count and that modulus have to change
    // together.
    for (int i = 0; i < 100; ++i)
        xml += "<r refClass=\"GearRef\" id=\"gear" + std::to_string(i) + "\"/>";
    return xml + "</records></t></reference>";
}

// What all benchmarks in this program share. The players themselves are not in it: each Player
// call makes its own rules and state on top of these objects.
struct Fixture {
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<DI::Container> container;
    ferrox::ObjectRef serializer;
    ferrox::Ref<BenchPlayRules::BenchClock> clock;
    ferrox::Ref<Model::Reference::Game::GameRef> cfg;
};
// Global because the container's factory lambda captures nothing and has to find the reference
// somewhere. Setup fills it before it registers that factory.
ferrox::ObjectRef g_Reference;

// Builds the fixture on the first call and returns the same one afterwards. The steps depend on
// each other: the runtime comes before any object, the records before the lookup of `default`, and
// the serializers are registered before one is resolved.
Fixture& Setup() {
    static Fixture fixture = [] {
        // Static, so the image table is still there after the lambda has returned.
        static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterAll}};
        ferrox::harness::StartRuntimeOrAbort(images,
                                             ferrox::harness::ClassLibrary::CoreAndServices);
        Fixture f;
        f.reference = ferrox::New<ClientKit::Reference::Reference>();
        const std::string xml = Records();
        f.reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        g_Reference = ferrox::ObjectRef(f.reference.Get());
        f.container = DI::Container::New();
        f.container->Register<ClientKit::Reference::IReference>(
            [](ferrox::Ref<DI::Container>) { return g_Reference; });
        ClientKit::Common::SerializerSetup setup;
        // The name has to match the image name in the table above, and the runtime must already be
        // running.
        setup.module = ferrox::OpenAssembly("Vorn.Game");
        setup.polymorphicBases = Assets::Scripts::Model::GameManifest::PolymorphicBaseClasses();
        ClientKit::Common::RegisterSerializers(f.container.Get(), setup);
        f.serializer = f.container->Resolve<ClientKit::Common::ISerializer>(S("JSON_1_0_0"));
        f.clock = ferrox::New<BenchPlayRules::BenchClock>();
        f.cfg = f.reference->Get<Model::Reference::Game::GameRef>(S("default"));
        return f;
    }();
    return fixture;
}

// Calls Setup, so it can be used before any other function here. The cast result is dereferenced
// directly: the object resolved in Setup must implement ISerializer.
ClientKit::Common::ISerializer& Json() {
    return *dynamic_cast<ClientKit::Common::ISerializer*>(Setup().serializer.Get());
}

// A player with the five agents seated, the twenty facilities built, the class active, and
// `durables` running deliveries and `gear` inventory entries.
ferrox::Ref<Rules::PlayRules> Player(int durables, int gear) {
    Fixture& f = Setup();
    // New rules for each call, but with the fixture's clock and reference, so a change to either
    // would reach every player.
    auto rules = Rules::PlayRules::New(f.cfg, f.reference.Get(), f.clock.Get(), nullptr);
    auto state = Model::State::PlayState::New();
    state->playerLevel = 10;
    for (Resource r : {Resource::HC, Resource::Money, Resource::CF})
        state->resources->set_Item(r, 1000);
    for (CoreStat stat : {CoreStat::HP, CoreStat::EPvE, CoreStat::EPvP, CoreStat::EAW,
                          CoreStat::Offense, CoreStat::Defense, CoreStat::Influence}) {
        // Base maximum of 100 with the current value at half, for each stat alike. The effects of
        // agents, facilities, slots and class come on top of this base.
        state->maxStats->set_Item(stat, 100);
        state->curStats->set_Item(stat, 50);
    }
    // Goes through the addresses of the fields to give each its own Miner, started at the fixed
    // present time so that no time has passed for it.
    for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                        &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
        *miner = Model::State::Miner::New();
        (*miner)->lastMineTime = f.clock->now;
    }
    auto preset = ferrox::New<Model::State::Teams::TeamPreset>();
    preset->agentPassports = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
    for (int i = 0; i < 5; ++i) {
        // The agents are put together field by field and added before AssignGame, so the rules
        // receive a state that is already complete.
        auto agent = ferrox::New<Model::State::Agents::AgentState>();
        agent->agentRef =
            f.reference->Get<Model::Reference::Agents::AgentRef>(S("agent" + std::to_string(i)));
        agent->trainingLevels = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
        agent->trainingLevels->Add(2);
        agent->xpLevel = 5;
        // The post-increment gives the agent the old index and moves the counter on, so the five
        // passports are consecutive and the next agent would get a fresh one. The preset lists
        // them in the same order, agent0 in the first seat.
        agent->passport = state->lastPassportIndex++;
        agent->miner = Model::State::Miner::New();
        state->agents->Add(agent);
        preset->agentPassports->Add(agent->passport);
        // One flag per slot, all open, so all five agents are in unlocked seats.
        state->teamSlotLockStates->Add(false);
    }
    state->teamPresets->Add(preset);
    for (int i = 0; i < 20; ++i) {
        auto facility = ferrox::New<Model::State::FacilityState>();
        const std::string id = "facility" + std::to_string(i);
        facility->facility = f.reference->Get<Model::Reference::Facilities::FacilityRef>(S(id));
        facility->upgrade =
            f.reference->Get<Model::Reference::Facilities::FacilityUpgradeRef>(S(id + "_2"));
        facility->miner = Model::State::Miner::New();
        state->facilities->Add(facility);
    }
    state->activePlayerClassRef =
        f.reference->Get<Model::Reference::PlayerClasses::PlayerClassRef>(S("pc"));
    // The inventory is keyed by item, so entries stay distinct only up to 100: gear0 to gear99
    // with amounts 1 to 100. A larger count would start over, and entry 100 would overwrite the
    // amount of gear0 with 101.
    for (int i = 0; i < gear; ++i)
        state->inventory->set_Item(
            f.reference->Get<Model::Reference::Items::ItemRef>(S("gear" + std::to_string(i % 100))),
            i + 1);
    // Has to come before the loop below, because AddDurable works on the state the rules were
    // given here.
    rules->AssignGame(f.cfg, state);
    for (int i = 0; i < durables; ++i) {
        auto delivery = ferrox::New<Model::State::Activities::Delivery>();
        delivery->item =
            f.reference->Get<Model::Reference::Items::ItemRef>(S("gear" + std::to_string(i % 100)));
        delivery->amount = 1;
        delivery->durableStarted = f.clock->now;
        // Finish times are one second apart. With 200 deliveries they lie 3,600 to 3,799 seconds
        // after the clock's time, so none is due while the clock stands still.
        delivery->durableToBeFinished = Model::State::Dates::AddSeconds(f.clock->now, 3600 + i);
        rules->AddDurable(delivery);
    }
    return rules;
}

// The invalidation is inside the loop, so each read has to gather the effects again. Its own cost
// is included in the result.
void BM_EffectiveCoreMaxStatsCold(benchmark::State& bench) {
    auto rules = Player(0, 0);
    for (auto _ : bench) {
        rules->InvalidateEffectsCache();
        benchmark::DoNotOptimize(rules->GetEffectiveCoreMaxStats());
    }
}
BENCHMARK(BM_EffectiveCoreMaxStatsCold);

void BM_EffectiveCoreMaxStatsWarm(benchmark::State& bench) {
    auto rules = Player(0, 0);
    // Fills the caches before timing starts; otherwise the first iteration would be a cold one.
    rules->GetEffectiveCoreMaxStats();
    for (auto _ : bench)
        benchmark::DoNotOptimize(rules->GetEffectiveCoreMaxStats());
}
BENCHMARK(BM_EffectiveCoreMaxStatsWarm);

// Nothing comes due, so the list keeps its 200 entries and each iteration does the same work. What
// is measured is the check alone, without any delivery being completed.
void BM_CheckDurables200(benchmark::State& bench) {
    auto rules = Player(200, 0);
    for (auto _ : bench)
        rules->CheckDurables();
}
BENCHMARK(BM_CheckDurables200);

// A state of about 200 KB: 1500 running deliveries and 100 inventory entries.
const std::string& BigStateText() {
    // Built once and kept for the whole process, so both benchmarks that use it read exactly the
    // same bytes. The 1,500 deliveries go through the 100 gear items in turn, 15 deliveries for
    // each.
    static const std::string text = [] {
        auto rules = Player(1500, 100);
        // Copied out of the runtime into a std::string, which the JSON library can parse directly
        // and whose size is the byte count reported below.
        return ferrox::ToUtf8(Json().Serialize(rules->GetPlayState()).Get());
    }();
    return text;
}

void BM_DecodeAndAssignState(benchmark::State& bench) {
    // Fetched before the loop, so that building and serializing the player is not timed.
    const std::string& text = BigStateText();
    Fixture& f = Setup();
    // Rules without a player: the state comes from the payload. The same rules object takes a
    // newly decoded state in each iteration, which replaces the one before.
    auto rules = Rules::PlayRules::New(f.cfg, f.reference.Get(), f.clock.Get(), nullptr);
    // The conversion from UTF-8 to a runtime string happens here, outside the timing.
    const ferrox::StringRef payload = S(text);
    for (auto _ : bench) {
        auto state = Json().Deserialize<ferrox::Ref<Model::State::PlayState>>(payload.Get());
        rules->AssignPlayState(state);
    }
    // Counts the UTF-8 size of the text, not the size of the runtime string that is decoded.
    // BM_NlohmannParseState counts the same way, so the two throughputs can be compared. It is set
    // after the loop, when the iteration count is final.
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) *
                            static_cast<std::int64_t>(text.size()));
    bench.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_DecodeAndAssignState);

// Parses into a generic document only; nothing is bound to typed objects or assigned to rules. The
// runtime is still needed, because BigStateText serializes a player to get the text.
void BM_NlohmannParseState(benchmark::State& bench) {
    const std::string& text = BigStateText();
    // The parsed document is a temporary, so freeing it is part of each timed iteration.
    for (auto _ : bench)
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_NlohmannParseState);

} // namespace

// Expands to a main function, so this file has to be built as a program of its own, apart from the
// other benchmarks.
BENCHMARK_MAIN();
