// Boss hits against their seeded generators: one fought hit through Infuse (energy, effects,
// four fresh generators with their 10,000-draw warm-ups, the damage and the click reward),
// 1,000 hits in one Infuse call, and the four warm-ups alone, whose share of a hit is the
// ratio of BM_FourWarmups to BM_OneBossHit.
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Notifications/NotificationsRegistration.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "ClientKit/Reference/Reference.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Foundation/Plexa/Randomizer.h"
#include "Game/Model/ModelRegistration.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/State/Infusions/InfusionDynamics.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Model/State/StateRegistration.h"
#include "Game/Rules/Infusions/InfusionRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeStart.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

namespace BenchInfusions {

// A clock that stands still: GetUtcTime returns the stored time until SetUtcTime replaces it, and
// nothing here calls SetUtcTime. The boss's 86,400-second lifetime therefore does not run down
// through this clock, however long the benchmark loops.
class Clock final : public System::Object, public Vorn::ClientKit::Common::ITimeProvider {
    FERROX_CLASS(Clock, System::Object)
public:
    Clock() = default;
    // Public because Make copies it into each miner's lastMineTime, so both start from the same
    // instant.
    System::DateTime now =
        System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    System::DateTime GetUtcTime() override { return now; }
    bool HasValidUtcTime() override { return true; }
    // Both arguments are ignored: the callback is not invoked, and the caller gets null instead of
    // a request object.
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<Vorn::ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
FERROX_DESCRIBE(Clock) {
    // The interface is recorded in the runtime's class description as well as in the C++ base
    // list, because the description is built from these calls.
    builder.AddInterface(ferrox::ClassOf<Vorn::ClientKit::Common::ITimeProvider>());
}

} // namespace BenchInfusions

namespace {

using namespace Vorn;
namespace Model = Vorn::Tarnwick::Game::Model;
namespace Rules = Model::Rules;
using Model::Enums::CoreStat;
using Model::Enums::Resource;

// Start passes the address of this function in its image table, so nothing here calls it directly.
// A class the benchmark creates through the runtime belongs in this list, as Clock does at the
// end.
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
    Model::Infusions::RegisterInfusionRulesClasses(image);
    ferrox::RegisterClass<BenchInfusions::Clock>(image, "Bench");
}

// Goes through c_str(), so text with an embedded NUL would be cut at that point. The ids used here
// have none.
ferrox::StringRef S(const std::string& text) {
    return ferrox::NewString(text.c_str());
}

// A boss of one stage with one target too strong to fall, with a click reward.
const char* kRecords = R"(<reference><t><records>
    <r refClass="GameRef" id="default" newgame_FCLT=""/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="RewardRef" id="click" rewardMON="1"/>
    <r refClass="InfluenceRankRef" id="rank0" rank="0" influence="0" rewardId="click"/>
    <r refClass="PlayerClassRef" id="a" counterClassId="b"/>
    <r refClass="PlayerClassRef" id="b" counterClassId="a"/>
    <r refClass="InfusionTargetRef" id="wall" playerClassId="b" maxPoints="2000000000" attack="10" defence="5" defaultDamageProbability="50"/>
    <r refClass="InfusionStageRef" id="st" targetIds="wall"/>
    <r refClass="InfusionRef" id="boss" eventType="Boss" stageIds="st" lifeTimeSec="86400" maxParticipantsCount="10" clickRewardRefId="click"/>
</records></t></reference>)";

// Holds references to all the parts one benchmark run works with. PlayRules::New receives the
// reference and the clock as plain pointers, and the references kept here hold both alive for as
// long as the World exists.
struct World {
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<BenchInfusions::Clock> clock;
    ferrox::Ref<Rules::PlayRules> rules;
    ferrox::Ref<Model::State::PlayState> state;
    ferrox::Ref<Model::Infusions::InfusionRules> infusion;
    ferrox::Ref<Model::Reference::PlayerClasses::PlayerClassRef> playerClass;

    // Puts both stats back to 1,000,000,000, the maximum Make gives them, so the cost of earlier
    // hits cannot add up until a hit is refused. The benchmarks call it inside the timed loop, so
    // its two set_Item calls are part of the measured time.
    void Refill() {
        state->curStats->set_Item(CoreStat::HP, 1000000000);
        state->curStats->set_Item(CoreStat::EPvP, 1000000000);
    }
};

void Start() {
    // The initialiser of a function-local static runs once, so repeated calls from the benchmarks
    // start the runtime a single time. The returned value carries no information.
    static const bool started = [] {
        static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterAll}};
        ferrox::harness::StartRuntimeOrAbort(images,
                                             ferrox::harness::ClassLibrary::CoreAndServices);
        return true;
    }();
    (void)started;
}

// Builds a complete fight from nothing: runtime, parsed records, rules, player state, boss, then
// three trial hits. Start has to come first, since the objects below are created by the runtime.
// Each benchmark calls this before its loop, so none of it is timed.
World Make() {
    Start();
    World w;
    w.reference = ferrox::New<ClientKit::Reference::Reference>();
    const std::string xml = kRecords;
    // The span is a view of xml's bytes without the terminating NUL, so xml has to outlive the
    // call.
    w.reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    w.clock = ferrox::New<BenchInfusions::Clock>();
    auto cfg = w.reference->Get<Model::Reference::Game::GameRef>(S("default"));
    w.rules = Rules::PlayRules::New(cfg, w.reference.Get(), w.clock.Get(), nullptr);
    w.state = Model::State::PlayState::New();
    w.state->playerLevel = 1;
    for (Resource r : {Resource::HC, Resource::Money, Resource::CF})
        w.state->resources->set_Item(r, 1000);
    for (CoreStat stat : {CoreStat::HP, CoreStat::EPvE, CoreStat::EPvP, CoreStat::EAW,
                          CoreStat::Offense, CoreStat::Defense, CoreStat::Influence}) {
        // Offense and Defense get 5 as both maximum and current value. Influence gets a maximum of
        // 1,000,000,000 but starts at 0, and the other stats start full: HP, for example, is
        // 1,000,000,000 of 1,000,000,000.
        const bool fight = stat == CoreStat::Offense || stat == CoreStat::Defense;
        w.state->maxStats->set_Item(stat, fight ? 5 : 1000000000);
        w.state->curStats->set_Item(stat, stat == CoreStat::Influence ? 0 : fight ? 5 : 1000000000);
    }
    // The loop walks over pointers to the state's fields, so that the assignment fills the fields
    // themselves and not copies of the references. With lastMineTime equal to the stopped clock,
    // no time has passed for any miner.
    for (auto* miner : {&w.state->hpMiner, &w.state->pvpEnergyMiner, &w.state->pveEnergyMiner,
                        &w.state->awEnergyMiner, &w.state->bossParticipationHpMiner}) {
        *miner = Model::State::Miner::New();
        (*miner)->lastMineTime = w.clock->now;
    }
    auto preset = ferrox::New<Model::State::Teams::TeamPreset>();
    preset->agentPassports = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
    // Five team slots with passport 0. The lock flag is i != 0, so slot 0 gets false and slots 1
    // to 4 get true.
    for (int i = 0; i < 5; ++i) {
        preset->agentPassports->Add(0);
        w.state->teamSlotLockStates->Add(i != 0);
    }
    w.state->teamPresets->Add(preset);
    // The state is handed over after its stats, miners and team preset are filled in.
    w.rules->AssignGame(cfg, w.state);
    auto boss = w.reference->Get<Model::Reference::Infusions::InfusionRef>(S("boss"));
    // The local state for the boss is created first, since the next two calls look up its identity
    // and dynamics by the same record. InfusionRules is then built on that pair.
    w.rules->CreateInfusionLocalState(boss, S("me"), 0);
    auto identity = w.rules->GetPersonalActiveInfusionByRef(boss.Get());
    auto dynamics = w.rules->GetPersonalInfusionDynamics(boss.Get());
    w.infusion = Model::Infusions::InfusionRules::New(identity, dynamics, w.rules, nullptr, false);
    // Class "a" names "b" as its counterClassId, and the wall target has playerClassId "b", so the
    // hits are made with that pairing.
    w.playerClass = w.reference->Get<Model::Reference::PlayerClasses::PlayerClassRef>(S("a"));
    w.Refill();
    // Three hits with the same arguments as BM_OneBossHit, each of which must return exactly one
    // result. They also take any first-hit work out of the timed loop.
    for (int i = 0; i < 3; ++i) {
        w.Refill();
        if (w.infusion->Infuse(w.playerClass, 0, 1, 1, false)->Count() != 1) {
            std::fprintf(stderr, "hit %d refused\n", i);
            std::abort(); // the boss must take fought hits, or the numbers measure nothing
        }
    }
    return w;
}

// Google Benchmark may call this function several times with growing iteration counts, and each
// call builds its own World outside the timing.
void BM_OneBossHit(benchmark::State& bench) {
    World w = Make();
    std::int64_t hits = 0;
    for (auto _ : bench) {
        w.Refill();
        hits += w.infusion->Infuse(w.playerClass, 0, 1, 1, false)->Count();
    }
    // Items are the results Infuse returned, not loop passes, so the rate is hits per second. A
    // refused hit would show as a count below the number of iterations.
    bench.SetItemsProcessed(hits);
    bench.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_OneBossHit);

void BM_ThousandBossHits(benchmark::State& bench) {
    World w = Make();
    std::int64_t hits = 0;
    for (auto _ : bench) {
        // One refill has to cover the whole call: 1,000,000,000 points over 1,000 hits leaves
        // 1,000,000 per hit.
        w.Refill();
        hits += w.infusion->Infuse(w.playerClass, 0, 1000, 1, false)->Count();
    }
    bench.SetItemsProcessed(hits);
    bench.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_ThousandBossHits)->Unit(benchmark::kMillisecond);

void BM_FourWarmups(benchmark::State& bench) {
    // The generators need the runtime but no World, so Make is skipped.
    Start();
    // The seed rises by four per iteration (0 to 3, then 4 to 7), so a run does not repeat a seed.
    // One GetInt per generator gives DoNotOptimize a value that depends on the generator's state.
    std::int32_t seed = 0;
    for (auto _ : bench)
        for (int draw = 0; draw < 4; ++draw)
            benchmark::DoNotOptimize(Plexa::Randomizer::New(seed++)->GetInt(0, 2147483647));
    // One item is a group of four generators, matching the four of one hit, so this time per
    // iteration can be divided directly by that of BM_OneBossHit.
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_FourWarmups);

} // namespace

BENCHMARK_MAIN();
