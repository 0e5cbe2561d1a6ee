// The home screen's view model over the real rules with its nine items and three banner plates
// made by the screen's registered factories, and its flags read as the view binds them. One
// state change of the rules that changes nothing home shows: the item and plate collections run
// their queries, find the same descriptors and make nothing ("madePerSignal" counts the item
// and plate view models made; the home view makes a view only for one made). The baseline is
// the same signal followed by a rebuild: every item and plate view model destroyed and made
// again from the same descriptors.
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayState.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Screens/Home/HomeRegistration.h"
#include "UI/Screens/Home/HomeViewModel.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <benchmark/benchmark.h>

#include <span>
#include <string>
#include <vector>

namespace Bench {

namespace M = Vorn::Tarnwick::Game::Model;
namespace H = Vorn::Tarnwick::UIIoC::Game::Home;
using ObjectRef = ferrox::Ref<System::Object>;
using CRef = ferrox::Ref<Vorn::DI::Container>;

// No seen marks.
class Prefs final : public System::Object, public Vorn::Tarnwick::Services::NullPlayerPrefsMembers {
    FERROX_CLASS(Prefs, System::Object)
public:
    Prefs() = default;
};
FERROX_DESCRIBE(Prefs) {
    // The container's factory hands Prefs out as a plain object reference, so the interface it is
    // registered under is declared in the class description as well as in the C++ bases.
    builder.AddInterface(ferrox::ClassOf<Vorn::Tarnwick::Services::IPlayerPrefsWrapper>());
}

} // namespace Bench

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{"HomeSignalBench",
                                          [](ferrox::Image& image) {
                                              Vorn::Tarnwick::Registry::RegisterGameClasses(image);
                                              // Prefs belongs to this bench and not to the game,
                                              // so it needs its own registration before World
                                              // makes one.
                                              ferrox::RegisterClass<Bench::Prefs>(image, "Bench");
                                          },
                                          nullptr,
                                          // The mouse-event pass of each frame asks the cameras.
                                          {&CameraModule(), &CameraBindingsModule()}};
    return image;
}

namespace Bench {
namespace {

// Derives from the test fixture just to reach its suite set-up from a program that runs no tests.
// TestBody is empty because the base wants one, and no Boot object is made here.
struct Boot : EngineApiTest {
    static void Once() {
        // The comma expression turns a void call into an initialiser, and a function-local static
        // is initialised once. Every World calls Once, but the engine starts on the first call
        // alone.
        static const bool booted = (SetUpTestSuite(), true);
        static_cast<void>(booted);
    }
    void TestBody() override {}
};

// The three ids in landingPageBannerIds must match BannerRef records, since they give the three
// plates checked later. b_box leads further: contentId box1 names the box, its packageTag pk1
// matches package item pi1, and that item points at rank1Reward.
const char* kRecords =
    R"(<reference><t><records>
    <r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" maxNicknameLength="8" landingPageBannerIds="b_box,b_boss,b_lab"/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="TeamSlotRef" id="slot1" slot="Slot1" bonusType="GainXP" unlockType="Undefined" unlockValue="0"/>
    <r refClass="RewardRef" id="rank1Reward" rewardHC="1"/>
    <r refClass="InfluenceRankRef" id="ir_c" rank="0" influence="0" rewardId="rank1Reward"/>
    <r refClass="PlayerLevelupRef" id="lvl1" level="1" nextLevelXp="100"/>
    <r refClass="PlayerLevelupRef" id="lvl2" level="2" nextLevelXp="200"/>
    <r refClass="BannerRef" id="b_box" titleId="Box Title" subtitleId="box sub" bannerType="MBox" contentId="box1"/>
    <r refClass="BannerRef" id="b_boss" titleId="Boss Title" subtitleId="boss sub" bannerType="Boss"/>
    <r refClass="BannerRef" id="b_lab" titleId="Lab Title" subtitleId="lab sub" bannerType="QLab"/>
    <r refClass="MysteryBoxRef" id="box1" packageTag="pk1"/>
    <r refClass="PackageItemRef" id="pi1" packageTag="pk1" itemId="rank1Reward" quantity="1"/>
    </records></t></reference>)";

// Raised by the two counting factories in World. Each benchmark zeroes it after set-up, so what
// World makes stays out of the result.
int g_Made = 0;

// The factory lambdas capture nothing and read the static members when called. Two Worlds must
// therefore not be alive together: the second would replace the first one's rules, and whichever
// died first would clear them for both.
struct World {
    ferrox::Ref<Vorn::ClientKit::Reference::Reference> reference;
    ferrox::Ref<M::Rules::PlayRules> rules;
    ferrox::Ref<M::State::PlayState> state;
    CRef c;
    ferrox::Ref<H::HomeViewModel> home;
    static inline ObjectRef s_Rules, s_Prefs;
    static inline ferrox::Ref<H::HomeItemViewModelFactory> s_Items;
    static inline ferrox::Ref<H::HomePlateViewModelFactory> s_Plates;

    World() {
        Boot::Once();
        const std::string xml = kRecords;
        reference = ferrox::New<Vorn::ClientKit::Reference::Reference>();
        // The span only views xml, which lives to the end of the constructor. Parsing comes before
        // the lookup of the "default" record below.
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        auto clock = ferrox::New<Vorn::ClientKit::Common::PlayTimeOffline>();
        auto cfg = reference->Get<M::Reference::Game::GameRef>(S("default"));
        rules = M::Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
        state = M::State::PlayState::New();
        // Matches record lvl1 in the table; levels 1 and 2 are the ones it defines.
        state->playerLevel = 1;
        // The loop runs over the addresses of the fields, so each assignment replaces the state's
        // own miner. Each starts at the clock's present time, with no past time to account for.
        for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                            &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
            *miner = M::State::Miner::New();
            (*miner)->lastMineTime = clock->GetUtcTime();
        }
        state->lastTimeDonated = clock->GetUtcTime();
        // The state is filled in before the rules receive it.
        rules->AssignGame(cfg, state);
        s_Rules = rules;
        s_Prefs = ferrox::New<Prefs>();
        c = Vorn::DI::Container::New();
        c->Register<M::Rules::IPlayInfo>([](CRef) -> ObjectRef { return s_Rules; });
        c->Register<Vorn::Tarnwick::Services::IPlayerPrefsWrapper>(
            [](CRef) -> ObjectRef { return s_Prefs; });
        H::HomeRegistrationSteps::Register(c);
        // The registered factories, counted.
        s_Items = c->Resolve<H::HomeItemViewModelFactory>();
        // Resolving has to follow the registration steps above, which supply both factories.
        s_Plates = c->Resolve<H::HomePlateViewModelFactory>();
        home = H::HomeViewModel::New(
            rules, nullptr, nullptr,
            H::HomeItemViewModelFactory::Static([](ferrox::Ref<H::HomeItem> item) {
                // Counted before the registered factory is called, so an attempt that throws
                // counts too.
                ++g_Made;
                return s_Items->Invoke(std::move(item));
            }),
            H::HomePlateViewModelFactory::Static([](ferrox::Ref<H::HomePlate> plate) {
                ++g_Made;
                return s_Plates->Invoke(std::move(plate));
            }),
            nullptr);
        // What the view binds: the two collections and the flags.
        home->items()->get_Count();
        home->plates()->get_Count();
        for (auto flag :
             {home->isEnabled(), home->isMissionsButtonEnabled(), home->isConflictButtonEnabled(),
              home->isFacilitiesButtonEnabled(), home->isStickToConflictButton(),
              home->isStickToFacilitiesButton(), home->isStickToMissionsButton()})
            flag->get_value();
    }
    // The body runs before the members are released, so home is destroyed while the rules and
    // reference are still held. The statics outlive the object and would keep their targets alive
    // if not cleared here.
    ~World() {
        home->Destroy();
        s_Rules = nullptr;
        s_Prefs = nullptr;
        s_Items = nullptr;
        s_Plates = nullptr;
    }
};

// Turns a script exception into a failed benchmark with its class name and message, so the other
// one can still run. Other exception types pass through.
template <class F> void Guarded(benchmark::State& state, F&& run) {
    try {
        run();
    } catch (const ferrox::ScriptException& failure) {
        const std::string text = failure.Get() ? failure.Get()->GetClass()->FullName() + ": " +
                                                     ferrox::ExceptionMessage(failure.Get())
                                               : std::string("script exception");
        state.SkipWithError(text.c_str());
    }
}

void BM_HomeSignalWithNothingChanged(benchmark::State& state) {
    Guarded(state, [&] {
        World w;
        // An empty home would also report zero made per signal, so the counts are checked before
        // anything is timed.
        if (w.home->items()->get_Count() != 9 || w.home->plates()->get_Count() != 3) {
            state.SkipWithError("home does not show nine items and three plates");
            return;
        }
        g_Made = 0;
        for (auto _ : state)
            w.rules->ThrowEvent();
        // kAvgIterations divides the total by the iterations, so 0 is the expected figure here.
        state.counters["madePerSignal"] =
            benchmark::Counter(g_Made, benchmark::Counter::kAvgIterations);
    });
}
BENCHMARK(BM_HomeSignalWithNothingChanged);

void BM_HomeSignalRebuildingItemsAndPlates(benchmark::State& state) {
    Guarded(state, [&] {
        World w;
        // Declared after the World, so these references are released before it goes.
        std::vector<ferrox::Ref<H::IHomeItemViewModel>> items;
        std::vector<ferrox::Ref<H::IHomePlateViewModel>> plates;
        g_Made = 0;
        for (auto _ : state) {
            w.rules->ThrowEvent();
            // The first pass finds both lists empty. With 100 iterations, 100 sets are built
            // inside the timing but 99 destroyed there.
            for (auto& item : items)
                item->Destroy();
            for (auto& plate : plates)
                plate->Destroy();
            // Clearing keeps the vectors' capacity, so later passes of the same size add no
            // reallocation to the timing.
            items.clear();
            plates.clear();
            auto itemList = w.home->ReadItems();
            for (std::int32_t i = 0; i < itemList->get_Count(); ++i)
                items.push_back(w.home->MakeItem(itemList->get_Item(i)));
            auto plateList = w.home->ReadPlates();
            for (std::int32_t i = 0; i < plateList->get_Count(); ++i)
                plates.push_back(w.home->MakePlate(plateList->get_Item(i)));
        }
        // The last set is still alive after the loop and is destroyed here, untimed, before the
        // World takes home down.
        for (auto& item : items)
            item->Destroy();
        for (auto& plate : plates)
            plate->Destroy();
        // Nine items and three plates made once per pass give 1200 over 100 iterations, reported
        // as 12.
        state.counters["madePerSignal"] =
            benchmark::Counter(g_Made, benchmark::Counter::kAvgIterations);
    });
}
BENCHMARK(BM_HomeSignalRebuildingItemsAndPlates);

} // namespace
} // namespace Bench

BENCHMARK_MAIN();
