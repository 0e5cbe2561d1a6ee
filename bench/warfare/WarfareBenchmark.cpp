// One predicted tap of the alliance war on a 9-structure, 45-soldier bastion (local counters, as
// on the client) next to constructing the seeded Randomizers the tap draws from (goal: at most
// 1.5 times).
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Notifications/NotificationsRegistration.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "ClientKit/Reference/Reference.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Math.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Foundation/Plexa/Randomizer.h"
#include "Game/Model/ModelRegistration.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/State/StateRegistration.h"
#include "Game/Model/Warfare/Rules/WarfareRules.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeStart.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <benchmark/benchmark.h>

#include <span>
#include <string>

namespace BenchWarfare {

// A clock that stands still until SetUtcTime moves it, so however long the benchmark runs, the
// rules see no time pass between taps and results don't depend on the wall clock.
class Clock final : public System::Object, public Vorn::ClientKit::Common::ITimeProvider {
    FERROX_CLASS(Clock, System::Object)
public:
    Clock() = default;
    // Public because Setup reads it directly to stamp the miners with the same instant.
    System::DateTime now =
        System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    System::DateTime GetUtcTime() override { return now; }
    bool HasValidUtcTime() override { return true; }
    // Returns no request object and doesn't call the callback; the time is already valid, so
    // nothing has to be fetched.
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<Vorn::ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
// C++ inheritance alone doesn't appear in the runtime's class description, so the interface is
// added here as well.
FERROX_DESCRIBE(Clock) {
    builder.AddInterface(ferrox::ClassOf<Vorn::ClientKit::Common::ITimeProvider>());
}

} // namespace BenchWarfare

namespace {

using namespace Vorn;
namespace Model = Vorn::Tarnwick::Game::Model;
namespace Rules = Model::Rules;
using Model::Enums::CoreStat;
using Model::Enums::Resource;

// Passed by pointer to the image definition in Start. The reference records, state, rules and
// local clock that Setup creates have their classes registered through this one function.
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
    Model::Alliances::Rules::RegisterAllianceRulesClasses(image);
    Model::Warfare::Rules::RegisterWarfareRulesClasses(image);
    ferrox::RegisterClass<BenchWarfare::Clock>(image, "Bench");
}

// Goes through c_str(), so text would end at an embedded zero byte; the ids used here have none.
ferrox::StringRef S(const std::string& text) {
    return ferrox::NewString(text.c_str());
}

// Runs the start once, on the first call. Both benchmarks reach it, one directly and one through
// Setup, so either can be run alone.
void Start() {
    static const bool started = [] {
        static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterAll}};
        ferrox::harness::StartRuntimeOrAbort(images,
                                             ferrox::harness::ClassLibrary::CoreAndServices);
        return true;
    }();
    (void)started;
}

// A 3 x 3 bastion of warehouses and a headquarters for each alliance.
std::string Records() {
    // Slot ids count from 0 and slot names from 1: i = 0 gives id "slot0" with "Slot1" and the
    // GainXP bonus, and i = 4 gives "slot4" with "Slot5" and Offense.
    std::string slots;
    for (int i = 0; i < 5; ++i)
        slots += "<r refClass=\"TeamSlotRef\" id=\"slot" + std::to_string(i) + "\" slot=\"Slot" +
                 std::to_string(i + 1) + "\" bonusType=\"" + (i == 0 ? "GainXP" : "Offense") +
                 "\" unlockType=\"Undefined\" unlockValue=\"0\"/>";
    // The ids are looked up or cross-referenced by text: Setup asks for "default", and the rank
    // names "reward". A warehouse has a soldiersCap of 5, which matches the five defenders Setup
    // puts in each, so raising that number means raising the cap too.
    return "<reference><t><records>" + slots + R"(
        <r refClass="GameRef" id="default" newgame_FCLT="" aw_base_rows_count="3" aw_base_col_count="3"/>
        <r refClass="StatusUpdateRef" id="su_empty"/>
        <r refClass="RewardRef" id="reward" rewardMON="1"/>
        <r refClass="InfluenceRankRef" id="rank0" rank="0" influence="0" rewardId="reward"/>
        <r refClass="StructureRef" id="hq" category="HQ" countCap="1" soldiersCap="10" hp="1000"/>
        <r refClass="StructureRef" id="wh" category="Warehouse" countCap="9" soldiersCap="5" hp="500"/>
        </records></t></reference>)";
}

namespace W = Model::Warfare;
using Model::Alliances::Rules::AllianceRules;

// Holds references to everything the tap works on, so the objects live as long as the static
// instance in Setup. Hits change this shared data, and it isn't rebuilt between iterations.
struct War {
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<BenchWarfare::Clock> clock;
    ferrox::Ref<Rules::PlayRules> rules;
    ferrox::Ref<Model::State::PlayState> state;
    ferrox::Ref<AllianceRules> own;
    ferrox::Ref<AllianceRules> opponent;
    // Counters are held apart from the alliances. The benchmark rewrites hit points here and
    // leaves the alliance state alone.
    ferrox::Ref<W::BastionDynamics> ownCounters;
    ferrox::Ref<W::BastionDynamics> opponentCounters;
    ferrox::Ref<W::Rules::WarfareRules> warfare;
};

// Needs the reference and the clock already set in the War. The default state is applied before
// the name is written, because the name goes into the state that GetState returns.
ferrox::Ref<AllianceRules> Alliance(War& w, const char* id) {
    auto alliance = AllianceRules::New(nullptr, w.reference.Get());
    alliance->SetTimeProvider(w.clock.Get());
    alliance->ApplyDefaultAllianceState();
    alliance->GetState()->name = S(id);
    return alliance;
}

// Builds the war on the first call and returns the same object afterwards. The order matters:
// runtime, parsed tables, clock, play rules and state, alliances, then the war rules that join
// them.
War& Setup() {
    static War war = [] {
        Start();
        War w;
        w.reference = ferrox::New<ClientKit::Reference::Reference>();
        const std::string xml = Records();
        // The span only points into the string, so the XML is kept in a named local that lives
        // through the parse.
        w.reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        w.clock = ferrox::New<BenchWarfare::Clock>();
        // Works only after the tables are parsed, as the record comes from them.
        auto cfg = w.reference->Get<Model::Reference::Game::GameRef>(S("default"));
        w.rules = Rules::PlayRules::New(cfg, w.reference.Get(), w.clock.Get(), nullptr);
        w.state = Model::State::PlayState::New();
        w.state->playerLevel = 1;
        // Sets maximum and current stats to a million, far above what the seeded records deal
        // with. Influence is the exception: it has the same maximum but starts at 0.
        for (CoreStat stat : {CoreStat::HP, CoreStat::EPvE, CoreStat::EPvP, CoreStat::EAW,
                              CoreStat::Offense, CoreStat::Defense, CoreStat::Influence}) {
            w.state->maxStats->set_Item(stat, 1000000);
            w.state->curStats->set_Item(stat, stat == CoreStat::Influence ? 0 : 1000000);
        }
        // Iterates over pointers to the references, so that the assignment replaces the members of
        // the state and not copies. Mining starts at the clock's fixed time, so no elapsed time is
        // waiting to be credited.
        for (auto* miner : {&w.state->hpMiner, &w.state->pvpEnergyMiner, &w.state->pveEnergyMiner,
                            &w.state->awEnergyMiner, &w.state->bossParticipationHpMiner}) {
            *miner = Model::State::Miner::New();
            (*miner)->lastMineTime = w.clock->now;
        }
        auto preset = ferrox::New<Model::State::Teams::TeamPreset>();
        preset->agentPassports = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
        for (int i = 0; i < 5; ++i) {
            preset->agentPassports->Add(0);
            // The flag is i >= 3, so slots 0 to 2 get false and slots 3 and 4 get true. The list
            // gets one entry for each of the five passports.
            w.state->teamSlotLockStates->Add(i >= 3);
        }
        w.state->teamPresets->Add(preset);
        // The state is handed over once its stats, miners and team are in place, and before the
        // rules are used to place soldiers.
        w.rules->AssignGame(cfg, w.state);
        w.own = Alliance(w, "abc");
        w.opponent = Alliance(w, "xyz");
        // The attacker, and 45 defenders: five in each of the nine warehouses.
        auto ownStructures = w.own->GetStructures();
        // The attacker goes into the second structure of its own alliance, under the id the
        // benchmark later hits with.
        w.own->PutSoldierIntoStructure(S("attacker"), S("attacker"), w.rules.Get(),
                                       ownStructures->get_Item(1).Get());
        auto structures = w.opponent->GetStructures();
        // Runs on across structures, so ids are unique in the whole bastion: d0 to d4 in the first
        // structure filled, d5 to d9 in the second.
        int placed = 0;
        for (const auto& structure : *structures) {
            // The null test guards the category read. Headquarters are skipped, so the defenders
            // stand in the other structures only.
            if (structure->structureRef &&
                structure->structureRef->category == W::StructureCategory::HQ)
                continue;
            for (int i = 0; i < 5; ++i, ++placed)
                w.opponent->PutSoldierIntoStructure(S("d" + std::to_string(placed)), S("defender"),
                                                    w.rules.Get(), structure.Get());
            // The counter equals 5 only just after the first structure is filled, so that
            // structure's first soldier gets the keycard; at 10, 15 and so on the flag is set to
            // false.
            structure->soldiers->get_Item(0)->hasKeycard = placed == 5;
        }
        // The counter ids repeat the alliance names given above, "abc" and "xyz", and must change
        // with them.
        w.ownCounters = W::BastionDynamics::New(S("abc"), nullptr);
        w.opponentCounters = W::BastionDynamics::New(S("xyz"), nullptr);
        // The constructor takes the attacking side; the opponent is added through SetAlliance,
        // where true marks the opposing side. Bastion state is applied to both sides only after
        // both are known.
        w.warfare =
            W::Rules::WarfareRules::New(w.own, w.ownCounters, w.rules, nullptr, w.reference.Get());
        w.warfare->SetAlliance(true, w.opponent, w.opponentCounters);
        w.warfare->ApplyBastionState(false);
        w.warfare->ApplyBastionState(true);
        return w;
    }();
    return war;
}

// The Randomizers one tap constructs: two point rolls, the guaranteed-win roll, two core rolls
// and the critical roll (a critical adds a seventh, about one tap in ten).
void BM_RandomizerWarmups6(benchmark::State& bench) {
    Start();
    // Kept outside the loop so that no die repeats a seed: the first iteration uses 0 to 5, the
    // next 6 to 11. Each generator is built and drawn from once, so construction dominates the
    // time.
    std::int32_t seed = 0;
    for (auto _ : bench)
        for (int die = 0; die < 6; ++die)
            benchmark::DoNotOptimize(Plexa::Randomizer::New(seed++)->GetInt(1, 100));
}
BENCHMARK(BM_RandomizerWarmups6);

// The first call to Setup happens before the loop, so building the war isn't timed. Strings and
// counter keys are prepared there too.
void BM_HitSoldierClient(benchmark::State& bench) {
    War& w = Setup();
    const auto attacker = S("attacker");
    // With five soldiers to a structure, number 22 is the third soldier in the fifth structure
    // filled, and not the keycard holder.
    const auto target = S("d22");
    const auto hpKey = W::BastionDynamics::GetSoldierHPKey(target);
    const auto ownHpKey = W::BastionDynamics::GetSoldierHPKey(attacker);
    const auto big = S("1000000");
    for (auto _ : bench) {
        // Hit points of both soldiers are restored before each tap, so damage doesn't add up until
        // someone falls and the tap takes another path. These two writes are inside the measured
        // time.
        w.opponentCounters->SetupValue(hpKey, big);
        w.ownCounters->SetupValue(ownHpKey, big);
        // The leading true selects the opponent's bastion, as in SetAlliance; the target id
        // belongs to that side.
        benchmark::DoNotOptimize(w.warfare->HitSoldierClient(true, attacker, target, nullptr));
    }
}
BENCHMARK(BM_HitSoldierClient);

} // namespace

BENCHMARK_MAIN();
