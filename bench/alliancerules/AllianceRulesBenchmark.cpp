// Alliance effect values: a soldier's damage taken and a structure's soldier cap read through the
// alliance rules' caches, next to EffectRules.ModifyTargetValue over the same prebuilt stacks
// (goal: the cached read at most 1.2 times the engine alone), and the rebuild of every stack of
// a 3 x 3 bastion with 50 soldiers after InvalidateEffectsCache.
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Notifications/NotificationsRegistration.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "ClientKit/Reference/Reference.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Game/Model/Effects/EffectRules.h"
#include "Game/Model/Effects/EffectsStack.h"
#include "Game/Model/ModelRegistration.h"
#include "Game/Model/State/StateRegistration.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeStart.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace BenchAlliance {

// A clock that stands still, so that passing time cannot change a result between iterations. It
// moves only through SetUtcTime, and the freeze calls have nothing to do.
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
        // No request is started and the callback is never invoked; callers get their time from
        // GetUtcTime, which is always valid here.
        return nullptr;
    }
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
FERROX_DESCRIBE(BenchClock) {
    builder.AddInterface(ferrox::ClassOf<Vorn::ClientKit::Common::ITimeProvider>());
}

} // namespace BenchAlliance

namespace {

using namespace Vorn;
namespace Model = Vorn::Tarnwick::Game::Model;
namespace W = Model::Warfare;
using Model::Alliances::Rules::AllianceRules;
using Model::Effects::EffectDomain;
using Model::Effects::EffectTarget;

// Runs while the runtime starts, through the image table in Setup. A class that the benchmarks
// create has to be registered here first, including the bench's own clock.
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
    Model::Rules::RegisterPlayRulesClasses(image);
    Model::Alliances::Rules::RegisterAllianceRulesClasses(image);
    ferrox::RegisterClass<BenchAlliance::BenchClock>(image, "Bench");
}

// Makes a new runtime string on each call. Taking a std::string lets callers pass a joined
// temporary such as "p" + std::to_string(i).
ferrox::StringRef S(const std::string& text) {
    return ferrox::NewString(text.c_str());
}

// Headquarters with two lines of three effects, warehouses specialised into towers with two
// lines each: every structure's stack holds the alliance's six effects, its own and the
// neighbours' spill-over.
std::string Records() {
    std::string xml = R"(<reference><t><records>
        <r refClass="GameRef" id="default" newgame_FCLT=""/>)";
    // The position in this array gives the effect its id: e0 is DamageTaken and e1 is
    // StructureSoldiersCap, the two targets measured below. Reordering it would change which
    // upgrade lines act on them, since those name effects by id.
    const char* targets[] = {"DamageTaken",   "StructureSoldiersCap", "StructureHP",
                             "CounterDamage", "HealReceive",          "EAW"};
    for (int i = 0; i < 6; ++i)
        xml += "<r refClass=\"EffectRef\" id=\"e" + std::to_string(i) + "\" target=\"" +
               targets[i] +
               "\" operation=\"DeltaPercent\" impact=\"Persistent\" domainsIds=\"AW\" "
               "stacked=\"true\" values=\"1:5,2:10\"/>";
    // Records refer to each other by id: a rank names its upgrade line, and the line names its
    // structure and effects. DamageTaken is thus reached through hqA and towerA, and
    // StructureSoldiersCap through hqA and towerB. Each line has a single rank.
    xml += R"(
        <r refClass="StructureRef" id="hq" category="HQ" countCap="1" soldiersCap="10" hp="1000"/>
        <r refClass="StructureRef" id="wh" category="Warehouse" countCap="9" soldiersCap="6" hp="500"/>
        <r refClass="StructureRef" id="tower" category="Specialized" countCap="9" soldiersCap="6" hp="800"/>
        <r refClass="StructureUpgradeRef" id="hqA" parentId="hq" effectIds="e0,e1,e2"/>
        <r refClass="StructureUpgradeRef" id="hqB" parentId="hq" effectIds="e3,e4,e5"/>
        <r refClass="StructureUpgradeRef" id="towerA" parentId="tower" effectIds="e0,e3"/>
        <r refClass="StructureUpgradeRef" id="towerB" parentId="tower" effectIds="e1,e4"/>
        <r refClass="StructureUpgradeRankRef" id="hqA_1" gradeId="hqA" rank="1"/>
        <r refClass="StructureUpgradeRankRef" id="hqB_1" gradeId="hqB" rank="1"/>
        <r refClass="StructureUpgradeRankRef" id="towerA_1" gradeId="towerA" rank="1"/>
        <r refClass="StructureUpgradeRankRef" id="towerB_1" gradeId="towerB" rank="1"/>)";
    return xml + "</records></t></reference>";
}

// Shared by all benchmarks in the process, including the rules' caches. The soldiers are kept in
// the order they were made, so index 17 is player p17, and the references held here keep them
// alive for the raw pointers used below.
struct Fixture {
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<BenchAlliance::BenchClock> clock;
    ferrox::Ref<AllianceRules> alliance;
    std::vector<ferrox::Ref<W::SoldierState>> soldiers;
};

// Builds everything on the first call and returns the same fixture afterwards. Each benchmark
// calls it before its loop, so this work is not measured.
Fixture& Setup() {
    static Fixture fixture = [] {
        static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterAll}};
        // The runtime has to be up before the first object is made. If it cannot start, nothing
        // after this can run, so the process ends.
        if (!ferrox::harness::StartRuntime(images, ferrox::harness::ClassLibrary::CoreAndServices))
            std::abort();
        Fixture f;
        const std::string xml = Records();
        f.reference = ferrox::New<ClientKit::Reference::Reference>();
        f.reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        f.clock = ferrox::New<BenchAlliance::BenchClock>();
        f.alliance = AllianceRules::New(nullptr, f.reference.Get());
        f.alliance->SetTimeProvider(f.clock.Get());
        f.alliance->ApplyDefaultAllianceState();
        auto tower = f.reference->Get<W::StructureRef>(S("tower"));
        auto structures = f.alliance->GetStructures();
        // Starts at 1 to leave the headquarters at index 0 as it is. In the 3 x 3 bastion this
        // turns the structures 1 to 8 into towers.
        for (std::int32_t i = 1; i < structures->Count(); ++i)
            f.alliance->SetUpgrades(structures->get_Item(i).Get(), tower);
        for (int i = 0; i < 50; ++i) {
            auto soldier = ferrox::New<W::SoldierState>();
            soldier->playerId = S("p" + std::to_string(i));
            soldier->commonMaxHp = 1000;
            // Spreads the soldiers over the structures after the headquarters. With nine
            // structures the index is 1 + i % 8, so soldier 7 goes to structure 8, soldier 8 back
            // to 1 and soldier 17 to 2. Structures 1 and 2 end up with seven soldiers and the
            // others with six. There must be at least two structures, or the remainder would
            // divide by zero.
            structures->get_Item(1 + i % (structures->Count() - 1))->soldiers->Add(soldier);
            f.soldiers.push_back(soldier);
        }
        return f;
    }();
    return fixture;
}

void BM_CachedSoldierDamageTaken(benchmark::State& state) {
    Fixture& f = Setup();
    W::SoldierState* soldier = f.soldiers[17].Get();
    // One read before the loop fills the caches, so the loop measures repeated reads and not the
    // first build.
    f.alliance->GetEffectiveSoldierDamageTaken(soldier, 100.0f, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            f.alliance->GetEffectiveSoldierDamageTaken(soldier, 100.0f, false));
}
BENCHMARK(BM_CachedSoldierDamageTaken);

void BM_EngineSoldierDamageTaken(benchmark::State& state) {
    Fixture& f = Setup();
    // The stack and the engine are fetched once, outside the loop, so only ModifyTargetValue is
    // measured. The soldier, the target and the base of 100 match the cached benchmark; they have
    // to change together for the two times to stay comparable.
    auto stack = f.alliance->GetAllianceEffectsBySoldier(f.soldiers[17].Get());
    auto engine = f.alliance->GetEffectRules();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine->ModifyTargetValue(
            stack, EffectTarget::DamageTaken, EffectDomain::AW, 100.0f, nullptr, false));
}
BENCHMARK(BM_EngineSoldierDamageTaken);

void BM_CachedStructureSoldiersCap(benchmark::State& state) {
    Fixture& f = Setup();
    // Index 5 is one of the towers. The engine benchmark below uses the same index, so both work
    // on the same structure.
    auto structure = f.alliance->GetStructures()->get_Item(5);
    f.alliance->GetEffectiveStructureSolidersCap(structure.Get());
    for (auto _ : state)
        benchmark::DoNotOptimize(f.alliance->GetEffectiveStructureSolidersCap(structure.Get()));
}
BENCHMARK(BM_CachedStructureSoldiersCap);

void BM_EngineStructureSoldiersCap(benchmark::State& state) {
    Fixture& f = Setup();
    auto structure = f.alliance->GetStructures()->get_Item(5);
    auto stack = f.alliance->GetAllianceEffectsByStructure(structure.Get());
    auto engine = f.alliance->GetEffectRules();
    // The base of 6 is the tower's soldiersCap in Records. The cached call takes no base value, so
    // this number has to follow the record if that changes.
    for (auto _ : state)
        benchmark::DoNotOptimize(engine->ModifyTargetValue(
            stack, EffectTarget::StructureSoldiersCap, EffectDomain::AW, 6.0f, nullptr, false));
}
BENCHMARK(BM_EngineStructureSoldiersCap);

// Every soldier's damage taken after the caches are dropped: the alliance stack, nine
// structure stacks and fifty soldier stacks are built again.
void BM_FullRebuildAfterInvalidate(benchmark::State& state) {
    Fixture& f = Setup();
    for (auto _ : state) {
        // Part of the measured time, as it has to come before each round of reads; without it,
        // every round after the first would only measure cached reads. One iteration covers all
        // fifty soldiers, so its time is that of the whole rebuild and not of a single read.
        f.alliance->InvalidateEffectsCache();
        for (const auto& soldier : f.soldiers)
            benchmark::DoNotOptimize(
                f.alliance->GetEffectiveSoldierDamageTaken(soldier.Get(), 100.0f, false));
    }
}
BENCHMARK(BM_FullRebuildAfterInvalidate);

} // namespace

// Supplies main. The runtime is started by the first benchmark that calls Setup, not here.
BENCHMARK_MAIN();
