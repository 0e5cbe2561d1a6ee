// The load-state order's result (LoadStateOrderResponse) carrying a late-game player state of
// about 200 KB (200 agents, 40 facilities, 400 inventory entries, 500 story-mission states over
// 20 locations, 200 running deliveries, 60 pending notifications, 600 completed objectives, 40
// blocked users, three team presets), written and read through the orders' "JSON_1_0_0" codec, next
// to nlohmann-json dumping and parsing the same text in the same run. Goal: the orders' codec is
// not slower than nlohmann-json, writing against dumping and reading against parsing.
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
#include "Game/Model/Orders/Directive/DirectiveOrders.h"
#include "Game/Model/Orders/Directive/SyncOrders.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Model/State/StateRegistration.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Game/Rules/State/StateDates.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeStart.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

namespace {

using namespace Vorn;
namespace Model = Vorn::Tarnwick::Game::Model;
using Model::Enums::CoreStat;
using Model::Enums::Resource;
using Model::Orders::LoadStateOrderResponse;

constexpr int kAgents = 200;
constexpr int kFacilities = 40;
constexpr int kItems = 400;
constexpr int kLocations = 20;
constexpr int kMissions = 500;
// Delivery i carries gear record i, so this must not exceed kItems.
constexpr int kDeliveries = 200;
constexpr int kNotifications = 60;
constexpr int kObjectives = 600;
constexpr int kBlocked = 40;
constexpr int kFactions = 3;

// Setup hands this to the runtime as the registration callback of the image "Vorn.Game", which it
// later opens under the same name as the serializer's module. A class the state uses has to be
// covered by one of these calls.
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
    Model::Orders::RegisterOrderKindClasses(image);
    Model::Orders::RegisterDirectiveOrderClasses(image);
}

// Goes through c_str, so the text ends at its first null character.
ferrox::StringRef S(const std::string& text) {
    return ferrox::NewString(text.c_str());
}

// Pads the index to three digits, so ("facility", 7) gives "facility_007". Records and BigState
// both build their ids here, which is what makes the lookups match. Text beyond 47 characters
// would be cut; the longest id made here has 30.
std::string Id(const char* prefix, int i) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%s_%03d", prefix, i);
    return buffer;
}

// Builds the reference tables as XML text, with a record for each id that BigState looks up.
// Changing a prefix, a suffix or a count here means changing it there as well.
std::string Records() {
    std::string xml = "<reference><t><records>"
                      "<r refClass=\"AgentRarityRef\" id=\"common\" rarity=\"Common\"/>";
    for (int i = 0; i < kFactions; ++i)
        xml += "<r refClass=\"FactionRef\" id=\"" + Id("faction", i) + "\"/>";
    for (int i = 0; i < kAgents; ++i)
        xml += "<r refClass=\"AgentRef\" id=\"" + Id("agent_field_operative", i) +
               "\" tDelta_O=\"1:5,2:7\" tDelta_D=\"1:4,2:6\"/>";
    // Each facility yields two records, the facility and its level 3 upgrade, tied by the same
    // tag. The upgrade's id is the facility's with "_lvl3" added, as in "facility_007_lvl3".
    for (int i = 0; i < kFacilities; ++i) {
        const std::string id = Id("facility", i);
        xml += "<r refClass=\"FacilityRef\" id=\"" + id + "\" effectIds=\"\" tag=\"" + id +
               "\"/><r refClass=\"FacilityUpgradeRef\" id=\"" + id + "_lvl3\" tag=\"" + id +
               "\" level=\"3\"/>";
    }
    // Written as GearRef records but fetched by BigState through the ItemRef type, for the
    // inventory as well as the deliveries.
    for (int i = 0; i < kItems; ++i)
        xml += "<r refClass=\"GearRef\" id=\"" + Id("gear_component", i) + "\"/>";
    std::string areas[kLocations];
    // Missions are dealt out to the locations in turn, 25 to each. Location 0 gets missions 0, 20,
    // 40 and so on, as "a_000:pve_mission_000,a_020:pve_mission_020", with a comma only once the
    // list has an entry.
    for (int i = 0; i < kMissions; ++i) {
        const std::string id = Id("pve_mission", i);
        xml += "<r refClass=\"PveMissionRef\" id=\"" + id + "\" actionsNum=\"5\"/>";
        std::string& area = areas[i % kLocations];
        area += (area.empty() ? "" : ",") + Id("a", i) + ":" + id;
    }
    for (int i = 0; i < kLocations; ++i)
        xml += "<r refClass=\"LocationRef\" id=\"" + Id("location", i) + "\" pveMissionAreaIds=\"" +
               areas[i] + "\"/>";
    return xml + "</records></t></reference>";
}

// Everything the four benchmarks share, built once by Setup. The response and the document hold
// the same content, one as typed objects and the other as a generic JSON tree.
struct Fixture {
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<DI::Container> container;
    ferrox::ObjectRef serializer;
    ferrox::Ref<LoadStateOrderResponse> response;
    std::string text;        // the response through the orders' codec
    nlohmann::json document; // the same text parsed by nlohmann-json
};
// Kept at namespace scope so that the container's factory needs no capture. The factory returns
// whatever this holds when it is called, so Setup fills it before registering the factory.
ferrox::ObjectRef g_Reference;

// The cast result is dereferenced without a test, so the serializer must already have been
// resolved; Setup does that before its first call.
ClientKit::Common::ISerializer& Codec(Fixture& f) {
    return *dynamic_cast<ClientKit::Common::ISerializer*>(f.serializer.Get());
}

template <class T> ferrox::Ref<T> Get(Fixture& f, const std::string& id) {
    return f.reference->Get<T>(S(id));
}

// Fills the state from constants and loop indices alone, so the text is the same on every run and
// timings can be compared. The reference tables must be parsed first, since agents, items,
// missions and locations are looked up there by id.
ferrox::Ref<Model::State::PlayState> BigState(Fixture& f) {
    namespace St = Model::State;
    using IntList = Plexa::Collections::Generic::LinqList<std::int32_t>;
    // A fixed UTC moment instead of the clock, reused for all the start and mining times below.
    const System::DateTime now =
        System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    auto state = St::PlayState::New();
    state->nickname = S("Agent Nightjar");
    state->motto = S("Quiet hands, open eyes");
    state->version = S("2.14.0");
    state->firstLaunchDateTime = now;
    state->playerLevel = 42;
    state->playerXP = 1234567;
    state->playerXpForAllTime = 9876543;
    state->seed = 918273;
    state->seedServerOnly = 564738;
    state->matchmakingRating = 1650;
    // Adding the enum's number gives each resource its own amount.
    for (Resource r : {Resource::HC, Resource::Money, Resource::CF})
        state->resources->set_Item(r, 100000 + static_cast<int>(r));
    for (CoreStat stat : {CoreStat::HP, CoreStat::EPvE, CoreStat::EPvP, CoreStat::EAW,
                          CoreStat::Offense, CoreStat::Defense, CoreStat::Influence}) {
        state->maxStats->set_Item(stat, 500);
        state->curStats->set_Item(stat, 321);
    }
    // Loops over the addresses of the five fields because each reference is replaced by a new
    // Miner of its own. The value 0.375 is exact in binary.
    for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                        &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
        *miner = St::Miner::New();
        (*miner)->lastMineTime = now;
        (*miner)->cart = 0.375f;
    }
    // Loyalties come out as 1000, 2000 and 3000, the daily ones as 0, 25 and 50, so a zero value
    // is written too.
    for (int i = 0; i < kFactions; ++i) {
        auto faction = Get<Model::Reference::Factions::FactionRef>(f, Id("faction", i));
        state->loyalties->set_Item(faction, 1000 * (i + 1));
        state->dailyLoyalties->set_Item(faction, 25 * i);
    }
    for (int i = 0; i < kAgents; ++i) {
        auto agent = ferrox::New<St::Agents::AgentState>();
        agent->agentRef =
            Get<Model::Reference::Agents::AgentRef>(f, Id("agent_field_operative", i));
        agent->trainingLevels = IntList::New();
        // Gives each agent one to three entries with values from 1 to 4. Agent 5 gets three of
        // them: 2, 3 and 4.
        for (int copy = 0; copy <= i % 3; ++copy)
            agent->trainingLevels->Add(1 + (i + copy) % 4);
        agent->xpLevel = 1 + i % 9;
        agent->xp = 1000 * i + 17;
        // The counter is raised before it is read, so the state's lastPassportIndex ends equal to
        // the last passport handed out.
        agent->passport = ++state->lastPassportIndex;
        agent->stamina = 100 - i % 7;
        agent->miner = St::Miner::New();
        agent->miner->lastMineTime = now;
        state->agents->Add(agent);
    }
    for (int i = 0; i < kFacilities; ++i) {
        auto facility = ferrox::New<St::FacilityState>();
        facility->facility = Get<Model::Reference::Facilities::FacilityRef>(f, Id("facility", i));
        facility->upgrade =
            Get<Model::Reference::Facilities::FacilityUpgradeRef>(f, Id("facility", i) + "_lvl3");
        facility->miner = St::Miner::New();
        facility->miner->lastMineTime = now;
        facility->miner->cart = 12.5f * static_cast<float>(i);
        state->facilities->Add(facility);
    }
    // The ids are all different, so the dictionary ends with kItems entries and no amount
    // overwrites another. Amounts run from 1 to 13.
    for (int i = 0; i < kItems; ++i)
        state->inventory->set_Item(
            Get<Model::Reference::Items::ItemRef>(f, Id("gear_component", i)), 1 + i % 13);
    for (int i = 0; i < kLocations; ++i) {
        auto location = Get<Model::Reference::World::LocationRef>(f, Id("location", i));
        state->unlockedLocations->Add(location);
        state->intel->set_Item(location, 7 * i);
    }
    for (int i = 0; i < kMissions; ++i) {
        auto mission = ferrox::New<St::Pve::PveMissionState>();
        mission->missionRef = Get<Model::Reference::Pve::PveMissionRef>(f, Id("pve_mission", i));
        // Steps run from 0 to 4, below the actionsNum of 5 in the mission records.
        mission->currentStepIdx = i % 5;
        mission->intelGained = i % 4;
        // There are more missions than agents, so the numbers wrap: mission 199 has agent 200 and
        // mission 200 has agent 1 again.
        mission->agentId = 1 + i % kAgents;
        // Unlike the cart values above, 0.05f has no exact binary form, so the codec also has to
        // write and read fractions that need rounding.
        mission->specialRewardChance = 0.05f * static_cast<float>(i % 5);
        mission->completedTimes = i % 11;
        state->pveMissions->Add(mission);
    }
    for (int i = 0; i < kDeliveries; ++i) {
        auto delivery = ferrox::New<St::Activities::Delivery>();
        delivery->item = Get<Model::Reference::Items::ItemRef>(f, Id("gear_component", i));
        delivery->amount = 1 + i % 3;
        delivery->durableStarted = now;
        // End times are a minute apart: delivery 0 ends after one hour, delivery 199 after 3600 +
        // 11940 = 15540 seconds, or 4 hours 19 minutes. Each delivery therefore writes a different
        // date.
        delivery->durableToBeFinished = St::Dates::AddSeconds(now, 3600 + 60 * i);
        state->durables->Add(delivery);
    }
    for (int i = 0; i < kNotifications; ++i) {
        auto n = ferrox::New<St::Notifications::LevelUpNotification>();
        n->newPlayerLevel = 12 + i;
        state->pendingNotifications->Add(n);
    }
    for (int i = 0; i < kObjectives; ++i)
        state->completedObjectives->Add(S(Id("objective_daily_operations", i)));
    for (int i = 0; i < kBlocked; ++i) {
        auto shortcut = ferrox::New<Model::Chat::PlayerShortcut>();
        shortcut->playerId = S("5f1c0a7e9b3d4c21a8e6" + Id("p", i));
        shortcut->nickname = S(Id("Rival Handler", i));
        state->blockedUsers->Add(shortcut);
    }
    // The presets take passports 1 to 5, 6 to 10 and 11 to 15, so none is shared. The modulo would
    // matter only with fewer than 15 agents.
    for (int p = 0; p < 3; ++p) {
        auto preset = ferrox::New<St::Teams::TeamPreset>();
        preset->agentPassports = IntList::New();
        for (int slot = 0; slot < 5; ++slot)
            preset->agentPassports->Add(1 + (p * 5 + slot) % kAgents);
        state->teamPresets->Add(preset);
    }
    // Adds false for slots 0 to 3 and true for slot 4.
    for (int slot = 0; slot < 5; ++slot)
        state->teamSlotLockStates->Add(slot >= 4);
    return state;
}

// The static is built by the first benchmark that runs and reused by the rest, ahead of their
// timed loops. Inside, the order is fixed: the runtime starts before any of its objects are made,
// the tables are parsed before the state looks records up, and the codec is resolved before the
// text is written.
Fixture& Setup() {
    static Fixture fixture = [] {
        static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterAll}};
        ferrox::harness::StartRuntimeOrAbort(images,
                                             ferrox::harness::ClassLibrary::CoreAndServices);
        Fixture f;
        f.reference = ferrox::New<ClientKit::Reference::Reference>();
        const std::string xml = Records();
        // The span only views the bytes of xml, which stays alive until the lambda returns.
        f.reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        g_Reference = ferrox::ObjectRef(f.reference.Get());
        f.container = DI::Container::New();
        // Lets whatever the container builds obtain the same parsed tables that BigState uses, so
        // ids read from the text can resolve to the same records.
        f.container->Register<ClientKit::Reference::IReference>(
            [](ferrox::Ref<DI::Container>) { return g_Reference; });
        ClientKit::Common::SerializerSetup setup;
        setup.module = ferrox::OpenAssembly("Vorn.Game");
        setup.polymorphicBases = Assets::Scripts::Model::GameManifest::PolymorphicBaseClasses();
        ClientKit::Common::RegisterSerializers(f.container.Get(), setup);
        f.serializer = f.container->Resolve<ClientKit::Common::ISerializer>(S("JSON_1_0_0"));
        f.response = LoadStateOrderResponse::New();
        f.response->playState = BigState(f);
        f.response->utcTime =
            System::DateTime::Create(2026, 3, 1, 12, 0, 5, 0, System::DateTimeKind::Utc);
        // The text is taken from the orders' codec and then parsed by nlohmann-json, so both
        // libraries work on identical content.
        f.text = ferrox::ToUtf8(Codec(f).Serialize(f.response).Get());
        f.document = nlohmann::json::parse(f.text);
        // The text must read back into the same response, or the comparison means nothing.
        auto read = Codec(f).Deserialize<ferrox::Ref<LoadStateOrderResponse>>(S(f.text).Get());
        // Compares text with text: the response read back is written again and must match byte for
        // byte. An empty result counts as a failure as well, and the abort keeps any figure from
        // being reported.
        if (!read || ferrox::ToUtf8(Codec(f).Serialize(read).Get()) != f.text) {
            std::fprintf(stderr, "bench_orders: the response does not read back unchanged\n");
            std::abort();
        }
        return f;
    }();
    return fixture;
}

// Call it after the timed loop, when the iteration count is final. All four benchmarks are charged
// the size of the same text, so their bytes per second compare directly. The factors are widened
// to 64 bits because 200 KB times some 20,000 iterations already passes 32 bits.
void Count(benchmark::State& bench, const Fixture& f) {
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) *
                            static_cast<std::int64_t>(f.text.size()));
    bench.counters["bytes"] = static_cast<double>(f.text.size());
}

// Each iteration writes the whole response into a new string. DoNotOptimize keeps the compiler
// from dropping a result that nothing else uses.
void BM_OrdersCodecWriteLoadState(benchmark::State& bench) {
    Fixture& f = Setup();
    for (auto _ : bench)
        benchmark::DoNotOptimize(Codec(f).Serialize(f.response));
    Count(bench, f);
}
BENCHMARK(BM_OrdersCodecWriteLoadState);

// Writes from the tree parsed in Setup, so no parsing is timed here. The default dump is compact,
// without indentation.
void BM_NlohmannDumpLoadState(benchmark::State& bench) {
    Fixture& f = Setup();
    for (auto _ : bench)
        benchmark::DoNotOptimize(f.document.dump());
    Count(bench, f);
}
BENCHMARK(BM_NlohmannDumpLoadState);

// The text becomes a runtime string once, before the loop, so that conversion is not part of the
// reading time.
void BM_OrdersCodecReadLoadState(benchmark::State& bench) {
    Fixture& f = Setup();
    const ferrox::StringRef text = S(f.text);
    for (auto _ : bench)
        benchmark::DoNotOptimize(
            Codec(f).Deserialize<ferrox::Ref<LoadStateOrderResponse>>(text.Get()));
    Count(bench, f);
}
BENCHMARK(BM_OrdersCodecReadLoadState);

// Parses straight from the UTF-8 text. Each pass builds the generic tree and frees it again, and
// both are timed, whereas the codec's read produces typed objects.
void BM_NlohmannParseLoadState(benchmark::State& bench) {
    Fixture& f = Setup();
    for (auto _ : bench)
        benchmark::DoNotOptimize(nlohmann::json::parse(f.text));
    Count(bench, f);
}
BENCHMARK(BM_NlohmannParseLoadState);

} // namespace

BENCHMARK_MAIN();
