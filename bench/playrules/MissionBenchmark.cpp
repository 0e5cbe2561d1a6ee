// Mission steps against their seeded generators: one PvP attack (five dice) next to five
// Randomizer warm-ups, one PvE tap (one die) next to one warm-up; and GrantAgentXP with three
// team agents sharing 10, 30 and 45 % of their XP, with the number of GrantAgentXP calls one
// grant makes (counted by the same share recursion, reported as "calls").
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

namespace BenchMissions {

// Time source that stands still: GetUtcTime returns the stored `now` until SetUtcTime replaces it,
// and no benchmark here does that. However long a run lasts, the rules see 12:00 UTC on the same
// day in its first and last iteration.
class Clock final : public System::Object, public Vorn::ClientKit::Common::ITimeProvider {
    FERROX_CLASS(Clock, System::Object)
public:
    Clock() = default;
    System::DateTime now =
        System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    System::DateTime GetUtcTime() override { return now; }
    bool HasValidUtcTime() override { return true; }
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<Vorn::ClientKit::Common::TimeRequestFinished>) override {
        // The callback is dropped without being called, so code that waits for the request to
        // finish would wait forever.
        return nullptr;
    }
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
FERROX_DESCRIBE(Clock) {
    builder.AddInterface(ferrox::ClassOf<Vorn::ClientKit::Common::ITimeProvider>());
}

} // namespace BenchMissions

namespace {

using namespace Vorn;
namespace Model = Vorn::Tarnwick::Game::Model;
namespace Rules = Model::Rules;
using Model::Enums::CoreStat;
using Model::Enums::Resource;

// Handed to the runtime through the image table in Start. The clock is registered with the game's
// own classes because Make creates it with ferrox::New like the other runtime objects.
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
    ferrox::RegisterClass<BenchMissions::Clock>(image, "Bench");
}

// Makes a new runtime string on each call. Only a char pointer is passed on, so the text ends at
// its first zero byte.
ferrox::StringRef S(const std::string& text) {
    return ferrox::NewString(text.c_str());
}

// One mission of 1,000 taps, influence ranks, and agents whose talent shares `share` % of XP.
std::string Records(int share) {
    std::string xml = R"(<reference><t><records>
        <r refClass="GameRef" id="default" newgame_FCLT="" chanceToWoundAgent="0"/>
        <r refClass="StatusUpdateRef" id="su_empty"/>
        <r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="9"/>
        <r refClass="RewardRef" id="reward" rewardMON="1"/>
        <r refClass="InfluenceRankRef" id="rank0" rank="0" influence="0" rewardId="reward"/>
        <r refClass="PveMissionRef" id="long" actionsNum="1000" actionCostNrj="1" actionRewardId="reward"/>
        <r refClass="LocationRef" id="loc" pveMissionAreaIds="a:long"/>)";
    // Ids count from 0 but slot names from 1: slot0 is Slot1 and gives GainXP, slot1 to slot4 are
    // Slot2 to Slot5 and give Offense.
    for (int i = 0; i < 5; ++i)
        xml += "<r refClass=\"TeamSlotRef\" id=\"slot" + std::to_string(i) + "\" slot=\"Slot" +
               std::to_string(i + 1) + "\" bonusType=\"" + (i == 0 ? "GainXP" : "Offense") +
               "\" unlockType=\"Undefined\" unlockValue=\"0\"/>";
    // Level 1 starts at 0 XP and levels 2 to 9 all ask for 1,000,000,000. One grant of 1,000 XP is
    // a millionth of that step, which keeps level-ups rare in BM_GrantAgentXP.
    for (int i = 1; i <= 9; ++i)
        xml += "<r refClass=\"AgentLevelRef\" id=\"l" + std::to_string(i) + "\" xpLevel=\"" +
               std::to_string(i) + "\" xp=\"" + (i == 1 ? "0" : "1000000000") + "\"/>";
    // A share of 30 is written as values="1:30". A share of 0 still writes the effect and the
    // talent, with the value 0, so the attack and tap worlds hold the same records as the XP
    // worlds.
    xml += "<r refClass=\"EffectRef\" id=\"share\" target=\"XPShared\" operation=\"DeltaFixed\" "
           "impact=\"Persistent\" domainsIds=\"Agent\" stacked=\"true\" values=\"1:" +
           std::to_string(share) +
           "\"/><r refClass=\"AgentTalentRef\" id=\"talent\" effectIds=\"share\" "
           "descriptionId=\"share\"/>";
    // All three agents carry the same sharing talent, so an agent that receives a share passes
    // part of it on in turn. Calls relies on this when it recurses for two receivers at each
    // level.
    for (int i = 0; i < 3; ++i)
        xml += "<r refClass=\"AgentRef\" id=\"agent" + std::to_string(i) +
               "\" talentIds=\"talent\" tDelta_O=\"1:1\" tDelta_D=\"1:1\"/>";
    return xml + "</records></t></reference>";
}

// One complete player. `state` is the object given to AssignGame, so a benchmark can refill stats
// through it directly, without going through the rules.
struct World {
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<BenchMissions::Clock> clock;
    ferrox::Ref<Rules::PlayRules> rules;
    ferrox::Ref<Model::State::PlayState> state;
};

// The function-local static runs the lambda on the first call only. Each Make and each warm-up
// benchmark can therefore call this freely, and the runtime starts once per process.
void Start() {
    static const bool started = [] {
        // Static, so that the image table outlives the lambda that passes it to the runtime.
        static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterAll}};
        ferrox::harness::StartRuntimeOrAbort(images,
                                             ferrox::harness::ClassLibrary::CoreAndServices);
        return true;
    }();
    (void)started;
}

// Builds a player in a fixed order: runtime, records, clock, rules, state, and last the agents,
// which are created through the rules and so need the state assigned first.
World Make(int share) {
    Start();
    World w;
    w.reference = ferrox::New<ClientKit::Reference::Reference>();
    const std::string xml = Records(share);
    // The span only points into `xml`, which lives until Make returns. Its size leaves out the
    // terminating zero.
    w.reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    w.clock = ferrox::New<BenchMissions::Clock>();
    auto cfg = w.reference->Get<Model::Reference::Game::GameRef>(S("default"));
    w.rules = Rules::PlayRules::New(cfg, w.reference.Get(), w.clock.Get(), nullptr);
    w.state = Model::State::PlayState::New();
    w.state->playerLevel = 1;
    for (Resource r : {Resource::HC, Resource::Money, Resource::CF})
        w.state->resources->set_Item(r, 1000);
    for (CoreStat stat : {CoreStat::HP, CoreStat::EPvE, CoreStat::EPvP, CoreStat::EAW,
                          CoreStat::Offense, CoreStat::Defense, CoreStat::Influence}) {
        // The maximum is raised together with the current value, so the refills to 1,000,000 in
        // the benchmark loops never go above it.
        w.state->maxStats->set_Item(stat, 1000000);
        // Influence starts at 0, the threshold of rank0, the one influence rank in the records.
        w.state->curStats->set_Item(stat, stat == CoreStat::Influence ? 0 : 1000000);
    }
    // Iterates over the addresses of the state's fields, so each field gets a Miner of its own.
    // All start at the clock's present time and the clock stands still, so no mining time builds
    // up.
    for (auto* miner : {&w.state->hpMiner, &w.state->pvpEnergyMiner, &w.state->pveEnergyMiner,
                        &w.state->awEnergyMiner, &w.state->bossParticipationHpMiner}) {
        *miner = Model::State::Miner::New();
        (*miner)->lastMineTime = w.clock->now;
    }
    auto preset = ferrox::New<Model::State::Teams::TeamPreset>();
    preset->agentPassports = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
    for (int i = 0; i < 5; ++i) {
        // Placeholder seats: set_Item further down replaces entries and needs them to exist. The
        // lock flags become false, false, false, true, true, which leaves one open slot for each
        // of the three agents.
        preset->agentPassports->Add(0);
        w.state->teamSlotLockStates->Add(i >= 3);
    }
    w.state->teamPresets->Add(preset);
    w.rules->AssignGame(cfg, w.state);
    for (int i = 0; i < 3; ++i) {
        auto agent = w.rules->CreateAgent(
            w.reference->Get<Model::Reference::Agents::AgentRef>(S("agent" + std::to_string(i))),
            nullptr, 1);
        // Seats the agent by writing to the preset the state already holds. Seats 3 and 4 keep
        // passport 0.
        preset->agentPassports->set_Item(i, agent->passport);
    }
    return w;
}

// Each die builds a new Randomizer and draws once from it, so the time is mostly that of seeding.
// The seed goes up with every die, and no World is needed, only the runtime.
void BM_RandomizerWarmups5(benchmark::State& bench) {
    Start();
    std::int32_t seed = 0;
    for (auto _ : bench)
        for (int die = 0; die < 5; ++die)
            benchmark::DoNotOptimize(Plexa::Randomizer::New(seed++)->GetInt(1, 100));
}
BENCHMARK(BM_RandomizerWarmups5);

void BM_PerformPvpAttack(benchmark::State& bench) {
    // Both worlds are locals of the benchmark, so the defender's rules, passed on as a plain
    // pointer, stay alive for the whole loop.
    World attacker = Make(0);
    World defender = Make(0);
    attacker.rules->StartPvpMission(defender.rules.Get(), nullptr);
    auto mission = attacker.state->pvpMission;
    for (auto _ : bench) {
        // Energy and the defender's HP are put back before each attack, so the mission can go on
        // for any number of iterations. These two writes are part of the measured time.
        attacker.state->curStats->set_Item(CoreStat::EPvP, 1000000);
        mission->defenderStats->set_Item(CoreStat::HP, 1000000);
        attacker.rules->PerformPvpAttack(mission, nullptr);
    }
}
BENCHMARK(BM_PerformPvpAttack);

void BM_RandomizerWarmup1(benchmark::State& bench) {
    Start();
    std::int32_t seed = 0;
    for (auto _ : bench)
        benchmark::DoNotOptimize(Plexa::Randomizer::New(seed++)->GetInt(1, 100));
}
BENCHMARK(BM_RandomizerWarmup1);

void BM_PveTap(benchmark::State& bench) {
    World w = Make(0);
    auto missionRef = w.reference->Get<Model::Reference::Pve::PveMissionRef>(S("long"));
    w.rules->StartPveMission(missionRef, 1);
    auto mission = w.rules->GetPveMissionState(missionRef.Get());
    for (auto _ : bench) {
        // Set again on each pass, so that every tap starts at step 1 of 1,000 whatever the
        // previous tap did, and the mission doesn't run to its end.
        mission->currentStepIdx = 1; // a middle tap: one wound die
        w.state->curStats->set_Item(CoreStat::EPvE, 1000000);
        w.rules->PerformPveTap(mission);
    }
}
BENCHMARK(BM_PveTap);

// The calls one grant makes: the grant itself, then each of the other two agents receives the
// rounded share and passes its own share on (the guard never cuts below 50 %).
std::int64_t Calls(std::int32_t amount, int share) {
    // For 1,000 XP at 10 % the amounts are 1000, 100, 10, 1 and then 0, which stops the chain. At
    // 30 % they are 1000, 300, 90, 27, 8, 2, 1.
    const std::int32_t passed =
        Plexa::Math::RoundToInt(static_cast<float>(amount) * static_cast<float>(share) / 100.0f);
    // With n amounts in the chain the result is 2^n - 1: 15 calls at 10 % (n = 4), 127 at 30 % (n
    // = 7) and 1,023 at 45 % (n = 10). The recursion needs a share that makes the amount shrink;
    // at 100 % it would never end.
    return passed < 1 ? 1 : 1 + 2 * Calls(passed, share);
}

void BM_GrantAgentXP(benchmark::State& bench) {
    const int share = static_cast<int>(bench.range(0));
    World w = Make(share);
    // Looked up before the loop, so only the grant is timed. XP is not reset between iterations
    // and keeps adding up in the same World.
    const std::int32_t passport = w.state->agents->get_Item(0)->passport;
    for (auto _ : bench)
        w.rules->GrantAgentXP(passport, 1000);
    // Worked out once, after the timing. The 1000 here has to stay equal to the amount granted in
    // the loop, or the counter describes a different grant.
    bench.counters["calls"] = static_cast<double>(Calls(1000, share));
}
BENCHMARK(BM_GrantAgentXP)->Arg(10)->Arg(30)->Arg(45);

} // namespace

BENCHMARK_MAIN();
