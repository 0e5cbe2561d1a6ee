// The gear shop's badges after one state change of the play rules, with 500 gear over the four
// tabs (a fifth seen, fifty owned, every seventh locked by level). The screen's view model re-reads
// its four badge values on the signal; it counts the four tabs in one pass and reads the seen marks
// from the preferences only after they change. The baseline counts each tab alone, reading the
// preference of every gear of the list for each tab, after the same signal. Both report their
// counts, which must be equal. The preferences are an in-memory store keyed by the UTF-8 text
// of the key, as the engine's store is.
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayState.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Screens/Gear/GearShopViewModels.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <span>
#include <string>
#include <unordered_set>

namespace Bench {

namespace M = Vorn::Tarnwick::Game::Model;
namespace G = Vorn::Tarnwick::UIIoC::Game::Gear;
using ObjectRef = ferrox::Ref<System::Object>;

class Clock final : public System::Object, public Vorn::ClientKit::Common::ITimeProvider {
    FERROX_CLASS(Clock, System::Object)
public:
    Clock() = default;
    System::DateTime now;
    System::DateTime GetUtcTime() override { return now; }
    bool HasValidUtcTime() override { return true; }
    ObjectRef RequestUtcTime(bool,
                             ferrox::Ref<Vorn::ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
FERROX_DESCRIBE(Clock) {
    builder.AddInterface(ferrox::ClassOf<Vorn::ClientKit::Common::ITimeProvider>());
}

class Prefs final : public System::Object, public Vorn::Tarnwick::Services::NullPlayerPrefsMembers {
    FERROX_CLASS(Prefs, System::Object)
public:
    Prefs() = default;
    std::map<std::string, std::int32_t> values;
    std::int64_t reads = 0;
    std::int32_t GetInt(ferrox::StringRef key) override {
        ++reads;
        auto found = values.find(ferrox::ToUtf8(key.Get()));
        return found == values.end() ? 0 : found->second;
    }
};
FERROX_DESCRIBE(Prefs) {
    builder.AddInterface(ferrox::ClassOf<Vorn::Tarnwick::Services::IPlayerPrefsWrapper>());
}

} // namespace Bench

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{"GearBadgesBench",
                                          [](ferrox::Image& image) {
                                              Vorn::Tarnwick::Registry::RegisterGameClasses(image);
                                              ferrox::RegisterClass<Bench::Clock>(image, "Bench");
                                              ferrox::RegisterClass<Bench::Prefs>(image, "Bench");
                                          },
                                          nullptr,
                                          // The mouse-event pass of each frame asks the cameras.
                                          {&CameraModule(), &CameraBindingsModule()}};
    return image;
}

namespace Bench {
namespace {

constexpr int kGear = 500;

struct Boot : EngineApiTest {
    static void Once() {
        static const bool booted = (SetUpTestSuite(), true);
        static_cast<void>(booted);
    }
    void TestBody() override {}
};

const char* const kClasses[] = {"Gadgets", "Clothes", "Vehicles", "Melee", "Handguns", "Special"};
const char* const kTypes[] = {"Regular", "Special", "Secret", "QItems", "Reputation", "Gift"};

std::string Records() {
    std::string xml =
        R"(<reference><t><records><r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" maxNicknameLength="8"/>
        <r refClass="StatusUpdateRef" id="su_empty"/>
        <r refClass="PlayerLevelupRef" id="lvl1" level="1" nextLevelXp="100"/>)";
    for (int i = 0; i < kGear; ++i) {
        const std::string id = "gear" + std::to_string(i);
        // Every seventh gear needs a level above the player's.
        const int lock = i % 7 == 0 ? 12 : 0;
        xml += "<r refClass=\"GearRef\" id=\"" + id + "\" nameId=\"" + id + "\" gearClass=\"" +
               kClasses[i % 6] + "\" gearType=\"" + kTypes[(i / 6) % 6] +
               "\" priceSC=\"10\" priceHC=\"0\" playerLevelLock=\"" + std::to_string(lock) + "\"/>";
    }
    return xml + "</records></t></reference>";
}

struct World {
    ferrox::Ref<Vorn::ClientKit::Reference::Reference> reference;
    ferrox::Ref<Clock> clock;
    ferrox::Ref<M::Rules::PlayRules> rules;
    ferrox::Ref<M::State::PlayState> state;
    ferrox::Ref<Prefs> prefs;

    World() {
        const std::string xml = Records();
        reference = ferrox::New<Vorn::ClientKit::Reference::Reference>();
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        clock = ferrox::New<Clock>();
        clock->now = System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
        auto cfg = reference->Get<M::Reference::Game::GameRef>(S("default"));
        rules = M::Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
        state = M::State::PlayState::New();
        state->playerLevel = 6;
        for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                            &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
            *miner = M::State::Miner::New();
            (*miner)->lastMineTime = clock->GetUtcTime();
        }
        state->lastTimeDonated = clock->GetUtcTime();
        rules->AssignGame(cfg, state);
        prefs = ferrox::New<Prefs>();
        for (int i = 0; i < kGear; ++i) {
            const std::string id = "gear" + std::to_string(i);
            if (i % 5 == 1)
                prefs->values[id] = 1;
            if (i % 10 == 5)
                state->inventory->set_Item(
                    reference->Get<M::Reference::Items::ItemRef>(S(id.c_str())), 1 + i % 3);
        }
    }
};

// The tabs counted one at a time, a preference read for every gear of the list per tab.
std::int32_t CountTab(M::Rules::PlayRules& rules, Prefs& prefs, G::UIGearClass tab) {
    std::unordered_set<const M::Reference::Gear::GearRef*> owned;
    for (const auto& o : rules.GetOwnedGear())
        owned.insert(o.Get());
    std::int32_t count = 0;
    for (const auto& gear : rules.GetGear()) {
        if (!gear || G::GearClassToUI(gear->gearClass) != tab)
            continue;
        if (prefs.GetInt(gear->id) != 0)
            continue;
        if (owned.count(gear.Get()) != 0)
            continue;
        if (!rules.GearIsLocked(gear.Get()))
            ++count;
    }
    return count;
}

constexpr std::array<G::UIGearClass, 4> kTabs = {G::UIGearClass::Gadgets, G::UIGearClass::Clothes,
                                                 G::UIGearClass::Vehicles, G::UIGearClass::Weapons};

void Report(benchmark::State& state, const std::array<std::int32_t, 4>& counts, Prefs& prefs) {
    state.counters["gadgets"] = counts[0];
    state.counters["clothes"] = counts[1];
    state.counters["vehicles"] = counts[2];
    state.counters["weapons"] = counts[3];
    state.counters["prefReadsPerSignal"] =
        benchmark::Counter(static_cast<double>(prefs.reads), benchmark::Counter::kAvgIterations);
}

void BM_BadgesCountedPerTabWithAPreferencePerGear(benchmark::State& state) {
    Boot::Once();
    World w;
    std::array<std::int32_t, 4> counts{};
    for (auto _ : state) {
        w.rules->ThrowEvent();
        for (std::size_t i = 0; i < kTabs.size(); ++i)
            counts[i] = CountTab(*w.rules, *w.prefs, kTabs[i]);
        benchmark::DoNotOptimize(counts);
    }
    Report(state, counts, *w.prefs);
}
BENCHMARK(BM_BadgesCountedPerTabWithAPreferencePerGear);

// The signal with nothing listening: what both of the above pay besides the counting.
void BM_SignalAlone(benchmark::State& state) {
    Boot::Once();
    World w;
    for (auto _ : state)
        w.rules->ThrowEvent();
}
BENCHMARK(BM_SignalAlone);

void BM_BadgesOfTheShopOnOneSignal(benchmark::State& state) {
    Boot::Once();
    World w;
    ferrox::Ref<G::GearShopScreenViewModel> shop;
    try {
        G::GearShopScreenViewModel::ResetMemory();
        shop = G::GearShopScreenViewModel::New(
            w.rules, w.prefs,
            G::CategoryViewModelFactory::Static([](G::UIGearClass, G::GearType, bool) {
                return ferrox::Ref<G::IGearShopCategoryViewModel>();
            }),
            System::Action<>::Static([] {}), nullptr, nullptr);
    } catch (const ferrox::ScriptException&) {
        state.SkipWithError("the shop's view model could not be made");
        return;
    }
    // The view binds the four badges: their values are re-read on every signal.
    auto gadgets = shop->gadgetsBadgeCount();
    auto clothes = shop->clothesBadgeCountLabel();
    auto vehicles = shop->vehiclesBadgeCountLabel();
    auto weapons = shop->weaponsBadgeCountLabel();
    std::array<std::int32_t, 4> counts{};
    w.prefs->reads = 0;
    for (auto _ : state) {
        w.rules->ThrowEvent();
        counts = {gadgets->get_value(), clothes->get_value(), vehicles->get_value(),
                  weapons->get_value()};
        benchmark::DoNotOptimize(counts);
    }
    Report(state, counts, *w.prefs);
    // The same counts as the tab-by-tab count.
    for (std::size_t i = 0; i < kTabs.size(); ++i)
        if (counts[i] != CountTab(*w.rules, *w.prefs, kTabs[i]))
            state.SkipWithError("the shop's badges differ from the tab-by-tab count");
    shop->Destroy();
}
BENCHMARK(BM_BadgesOfTheShopOnOneSignal);

} // namespace
} // namespace Bench

BENCHMARK_MAIN();
