// The facilities screen over the real rules (reference records parsed by the real loader, a
// player state bound to them, a clock moved by hand, a timer stepped by hand), booted through
// the engine fixture of the engine-api tests, outside any test.
//
// Toggling: three categories of 60 facilities each; the screen's view bound over a clipped
// 600 x 800 window; each frame one category is opened (which closes the open one) and the
// screen's frame update runs. Against it: each frame every row of the open category is made
// anew (its view model on the timer, its view with every widget, bound) and destroyed again.
// The allocations of the timed frames are counted (malloc and calloc); the toggling frames
// after the first round must make none.
//
// Ticking: 50 facilities under construction, each shown in a row with its countdown and
// progress bar; the clock moves a second and the timer steps once. Against it: the same 50
// remaining and full times read from the rules.
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Timer/ITimer.h"
#include "EngineApiTest.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Screens/Facilities/FacilityItemView.h"
#include "UI/Screens/Facilities/FacilityItemViewModel.h"
#include "UI/Screens/Facilities/FacilityListViewModels.h"
#include "UI/Screens/Facilities/FacilityListViews.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define FACILITIES_BENCH_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature. The test has its own nested #if because a
// preprocessor that lacks __has_feature cannot parse the call, even behind a defined() check.
#define FACILITIES_BENCH_SANITIZED 1
#endif
#endif

namespace {
// Counts heap allocations across the process while four benchmarks drive game rules, view models
// and views. Each benchmark runs its body through Guarded, boots the engine once through Boot and
// makes its own World. Time moves only when World::Pass changes the clock, and update handlers run
// only when the timer is stepped. The view models reach the rules and the timer through g_World,
// which must be set before one is made. Teardown goes from view to model: unbind, destroy the
// object, then destroy the model.
std::atomic<long> g_Allocations{0};
// Switched on only around the work to be counted. While it is on, allocations from every thread
// are included.
std::atomic<bool> g_Counting{false};
// Runs inside the allocator, so it must not allocate itself. It touches only two atomics with
// constant initial values, which are therefore usable by allocations made before main. Relaxed
// order is enough because only the total matters.
void Count() {
    if (g_Counting.load(std::memory_order_relaxed))
        g_Allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

#ifdef FACILITIES_BENCH_SANITIZED
#include <sanitizer/allocator_interface.h>
namespace {
// AddressSanitizer supplies malloc itself, so in this build the count hangs on its hook instead of
// on a replaced function.
void OnMalloc(const volatile void*, std::size_t) {
    Count();
}
// The hooks are installed as a pair, so a free hook is passed although frees are not counted.
void OnFree(const volatile void*) {}
// The variable exists for its initialiser, which installs the hooks during static initialisation,
// before main.
const int g_Hooked = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree);
} // namespace
#elif defined(TARNWICK_ALLOCATOR_MIMALLOC)
// mimalloc serves the whole process: both entry points are wrapped around its own, so that
// every block still reaches its free.
extern "C" void* mi_malloc(std::size_t);
extern "C" void* mi_calloc(std::size_t, std::size_t);
extern "C" void* malloc(std::size_t size) {
    Count();
    return mi_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    Count();
    return mi_calloc(count, size);
}
#else
// These are glibc's own entry points; calling malloc from the replacement would recurse without
// end. The blocks still come from glibc's heap, so its free needs no replacement. realloc is not
// wrapped and is not counted.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
#endif

namespace Vorn::Tarnwick::UIIoC::Game::Facilities::Bench {

namespace M = Tarnwick::Game::Model;
using ObjectRef = ferrox::Ref<System::Object>;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using Label = UIIoC::Common::Localization::LabelLocalization;

// A clock that stands still until now is assigned, which makes the time seen by the rules the same
// in each run.
class Clock final : public System::Object, public Vorn::ClientKit::Common::ITimeProvider {
    FERROX_CLASS(Clock, System::Object)
public:
    Clock() = default;
    System::DateTime now = System::DateTime::Create(2026, 3, 1, 12, 0, 0);
    System::DateTime GetUtcTime() override { return now; }
    bool HasValidUtcTime() override { return true; }
    // No request is started: the callback is dropped without being called and null is returned.
    ObjectRef RequestUtcTime(bool,
                             ferrox::Ref<Vorn::ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
// The interface is named here as well as in the C++ base list, so that the runtime's class
// description carries it too.
FERROX_DESCRIBE(Clock) {
    builder.AddInterface(ferrox::ClassOf<Vorn::ClientKit::Common::ITimeProvider>());
}

// A timer whose update is raised by hand; its handler list is copied into a buffer kept
// between steps, so that stepping allocates nothing of its own.
class SteppedTimer final : public System::Object, public Vorn::ClientKit::Common::ITimer {
    FERROX_CLASS(SteppedTimer, System::Object)
    using TickHandler = Vorn::ClientKit::Common::TickHandler;
    using UpdateHandler = Vorn::ClientKit::Common::UpdateHandler;
    using PauseHandler = Vorn::ClientKit::Common::PauseHandler;

public:
    SteppedTimer() = default;
    // updates is the live list of handlers; stepping is the copy that Step walks.
    std::vector<ferrox::Ref<UpdateHandler>> updates, stepping;
    void Step() {
        // Walking a copy lets a handler add or remove handlers while the loop runs. One removed
        // during a step is still called in that step, and one added waits for the next. Step must
        // not be called from within a handler, since it would overwrite the list being walked.
        stepping = updates;
        for (auto& handler : stepping)
            handler->Invoke();
        stepping.clear(); // its capacity stays
    }
    // Only OnUpdate handlers are kept. The other events accept a handler and drop it, so code that
    // relies on them is never called here.
    void add_OnEarlyTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnEarlyTick(ferrox::Ref<TickHandler>) override {}
    void add_OnTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnTick(ferrox::Ref<TickHandler>) override {}
    void add_OnLateTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnLateTick(ferrox::Ref<TickHandler>) override {}
    void add_OnEarlyUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnEarlyUpdate(ferrox::Ref<UpdateHandler>) override {}
    // Duplicates are kept: a handler added twice is called twice per step, and each removal takes
    // away one entry.
    void add_OnUpdate(ferrox::Ref<UpdateHandler> value) override { updates.push_back(value); }
    // Matches with Equals and not by pointer, so an equal handler held in another object is found
    // as well. The method returns right after the erase, which invalidates the iterator; an
    // unknown handler is ignored.
    void remove_OnUpdate(ferrox::Ref<UpdateHandler> value) override {
        for (auto it = updates.begin(); it != updates.end(); ++it)
            if ((*it)->Equals(value.Get())) {
                updates.erase(it);
                return;
            }
    }
    void add_OnLateUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnLateUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnPause(ferrox::Ref<PauseHandler>) override {}
    void remove_OnPause(ferrox::Ref<PauseHandler>) override {}
};
FERROX_DESCRIBE(SteppedTimer) {
    builder.AddInterface(ferrox::ClassOf<Vorn::ClientKit::Common::ITimer>());
}

// Takes all its order members from NullPlayOrdersMembers. It exists so that a runtime object
// implementing IPlayOrders can be handed to the list's view model.
class Orders final : public System::Object,
                     public Vorn::Tarnwick::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(Orders, System::Object)
public:
    Orders() = default;
};
FERROX_DESCRIBE(Orders) {
    builder.AddInterface(ferrox::ClassOf<Vorn::Tarnwick::Game::Play::IPlayOrders>());
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities::Bench

// Defined outside the bench namespace, under the name the fixture uses. The callback registers the
// game's classes and then the three defined here, which the runtime has to know before ferrox::New
// can make one. The static keeps the returned reference valid.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "FacilitiesBench",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            ferrox::RegisterClass<Vorn::Tarnwick::UIIoC::Game::Facilities::Bench::Clock>(image,
                                                                                         "Bench");
            ferrox::RegisterClass<Vorn::Tarnwick::UIIoC::Game::Facilities::Bench::SteppedTimer>(
                image, "Bench");
            ferrox::RegisterClass<Vorn::Tarnwick::UIIoC::Game::Facilities::Bench::Orders>(image,
                                                                                          "Bench");
        },
        nullptr,
        // The mouse-event pass of each frame asks the cameras.
        {&CameraModule(), &CameraBindingsModule()}};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Facilities::Bench {
namespace {

// Derives from the test fixture to reach its set-up; no Boot object is made and no test is run.
struct Boot : EngineApiTest {
    static void Once() {
        // The comma expression calls SetUpTestSuite and then yields true, so initialising the
        // static runs the set-up once per process. The benchmark bodies call this before they make
        // a World.
        static const bool booted = (SetUpTestSuite(), true);
        static_cast<void>(booted);
    }
    void TestBody() override {}
};

constexpr int kPerCategory = 60;
// The names double as facilityType values and as id prefixes; StartConstructions indexes them with
// i % 3.
const char* const kTypes[] = {"Safe", "Income", "Bonus"};

// 60 facilities of each type, two levels each (the first an hour to build).
std::string Records() {
    std::string xml =
        R"(<r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" maxNicknameLength="8"/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="TeamSlotRef" id="slot1" slot="Slot1" bonusType="GainXP" unlockType="Undefined" unlockValue="0"/>
    <r refClass="PlayerLevelupRef" id="lvl1" level="1" nextLevelXp="100"/>)";
    for (const char* type : kTypes)
        for (int i = 0; i < kPerCategory; ++i) {
            // The tag joins a facility to its upgrades: Income7 has the upgrade records Income71
            // and Income72. Ids are unique only within a record class, as Income11 is both a
            // facility and the first level of Income1, so lookups name the class as well as the
            // id.
            const std::string tag = std::string(type) + std::to_string(i);
            xml += R"(<r refClass="FacilityRef" id=")" + tag + R"(" effectIds="" facilityType=")" +
                   type + R"(" tag=")" + tag + R"(" nameId="Facility )" + tag + R"("/>)";
            for (int level = 1; level <= 2; ++level)
                xml += R"(<r refClass="FacilityUpgradeRef" id=")" + tag + std::to_string(level) +
                       R"(" tag=")" + tag + R"(" level=")" + std::to_string(level) +
                       R"(" upgCost="10" upgTime="3600" safeCapacity="100" incomePerHour="12"/>)";
        }
    return xml;
}

// Everything one benchmark run needs, made afresh for each run so that no player state carries
// over from the run before.
struct World {
    ferrox::Ref<Vorn::ClientKit::Reference::Reference> reference;
    ferrox::Ref<Clock> clock;
    ferrox::Ref<M::Rules::PlayRules> rules;
    ferrox::Ref<M::State::PlayState> state;
    ferrox::Ref<SteppedTimer> timer;
    ferrox::Ref<Orders> orders;

    World() {
        const std::string xml =
            std::string("<reference><t><records>") + Records() + "</records></t></reference>";
        reference = ferrox::New<Vorn::ClientKit::Reference::Reference>();
        // The parser gets a byte view of the local string, which lives until the constructor ends.
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        clock = ferrox::New<Clock>();
        // The id must match that of the GameRef record written in Records.
        auto cfg = reference->Get<M::Reference::Game::GameRef>(ferrox::NewString("default"));
        rules = M::Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
        state = M::State::PlayState::New();
        state->playerLevel = 9;
        state->resources->set_Item(M::Enums::Resource::Money, 1000000);
        // The loop goes over the addresses of the fields, so the assignment replaces the state's
        // own references. Each miner starts at the clock's present time, so no time has passed for
        // it yet.
        for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                            &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
            *miner = M::State::Miner::New();
            (*miner)->lastMineTime = clock->now;
        }
        using M::Enums::CoreStat;
        // Each stat starts at its maximum except Influence, which starts at 0 under the largest
        // 32-bit value. HP, for example, is 100 of 100.
        for (auto [stat, value] : {std::pair{CoreStat::HP, 100}, std::pair{CoreStat::EPvE, 50},
                                   std::pair{CoreStat::EPvP, 20}, std::pair{CoreStat::EAW, 70},
                                   std::pair{CoreStat::Offense, 5}, std::pair{CoreStat::Defense, 5},
                                   std::pair{CoreStat::Influence, 0}}) {
            state->maxStats->set_Item(stat, stat == CoreStat::Influence ? 2147483647 : value);
            state->curStats->set_Item(stat, value);
        }
        auto preset = ferrox::New<M::State::Teams::TeamPreset>();
        preset->agentPassports = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
        // Adds five entries to each list; only the first lock state is false, and each passport is
        // 0.
        for (int i = 0; i < 5; ++i) {
            preset->agentPassports->Add(0);
            state->teamSlotLockStates->Add(i != 0);
        }
        state->teamPresets->Add(preset);
        state->lastTimeDonated = clock->now;
        // The state is handed over once it is filled, so the rules never see it half built.
        rules->AssignGame(cfg, state);
        timer = ferrox::New<SteppedTimer>();
        orders = ferrox::New<Orders>();
    }
    ferrox::Ref<M::Reference::Facilities::FacilityRef> Facility(const std::string& id) {
        return reference->Get<M::Reference::Facilities::FacilityRef>(ferrox::NewString(id.c_str()));
    }
    // Moves the clock only; no handler runs until the timer is stepped. The seconds are widened to
    // 64 bits before the multiplication, and the new time is marked as UTC.
    void Pass(int seconds) {
        clock->now =
            System::DateTime::FromTicks(clock->now.Ticks() + static_cast<std::int64_t>(seconds) *
                                                                 System::TimeSpan::TicksPerSecond,
                                        System::DateTimeKind::Utc);
    }
};

// Does not own the world. It points to a local of the running benchmark function, so it is valid
// only until that function returns and each run must set it again before making view models.
World* g_World = nullptr;

// Makes the view model of one row and puts it on the timer of the current world. The caller must
// call Destroy on it when done.
ferrox::Ref<FacilityItemViewModel> ItemOf(FacilityRefRef facility) {
    auto vm = FacilityItemViewModel::New(g_World->rules, std::move(facility),
                                         System::Action<>::Static([] {}));
    vm->Setup(g_World->timer);
    return vm;
}

// The list as its registration makes it: categories making real rows, all on the timer.
ferrox::Ref<FacilityListViewModel> List(World& w) {
    g_World = &w;
    // This factory is made once and outlives the world of the run that first made it. It therefore
    // looks the world up through g_World at each call instead of holding on to the first one.
    static ferrox::Ref<FacilityItemFactory> items = FacilityItemFactory::Static(
        [](FacilityRefRef f) { return ferrox::Ref<IFacilityItemViewModel>(ItemOf(std::move(f))); });
    // The lambda needs no capture: items is static and the world is reached through g_World. The
    // group is set up on the timer before it is handed out.
    auto groups =
        GroupViewModelFactory::Static([](ferrox::StringRef name, FacilityType type, bool expanded) {
            auto group =
                FacilityGroupViewModel::New(std::move(name), type, items, g_World->rules, expanded);
            group->Setup(g_World->timer);
            return ferrox::Ref<IFacilityGroupViewModel>(group);
        });
    auto vm =
        FacilityListViewModel::New(w.rules, w.orders, groups, System::Action<>::Static([] {}));
    vm->Setup(w.timer);
    return vm;
}

// A null parent leaves the new object at the root of the scene.
GoRef Object(const char* name, const GoRef& parent) {
    auto go = OndraEngine::GameObject::New(S(name).Get());
    if (parent)
        go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// The UILabel is added first, so it is already on the object when the localization component
// arrives.
ferrox::Ref<Label> LabelUnder(const GoRef& parent, const char* name) {
    auto go = Object(name, parent);
    go->AddComponent<UILabel>();
    return go->AddComponent<Label>();
}

// A "FacilityItem" row with every widget as a child object.
ferrox::Ref<FacilityItemView> Row() {
    // The fields are filled by hand, as no prefab is loaded. The row comes back without a parent
    // or a view model; Rebuilding and Ticking bind it themselves and leave it at the root, while
    // the screen receives this function as its row maker.
    GoRef root = OndraEngine::GameObject::New(S("FacilityItem").Get());
    auto view = root->AddComponent<FacilityItemView>();
    view->NameLabels = ferrox::ArrayRef<ferrox::Ref<Label>>::New(2);
    view->NameLabels[0] = LabelUnder(root, "Name0");
    view->NameLabels[1] = LabelUnder(root, "Name1");
    view->IncomeGroup = Object("IncomeGroup", root);
    view->CapacityGroup = Object("CapacityGroup", root);
    view->EffectGroup = Object("EffectGroup", root);
    view->IncomeLabel = LabelUnder(root, "IncomeLabel");
    view->CapacityLabel = LabelUnder(root, "CapacityLabel");
    view->EffectLabel = LabelUnder(root, "EffectLabel");
    view->LevelLabel = LabelUnder(root, "LevelLabel");
    view->StatusLabel = LabelUnder(root, "StatusLabel");
    view->StatusLabelBackground = Object("StatusLabelBackground", root)->AddComponent<UISprite>();
    view->CostGroup = Object("CostGroup", root);
    view->MoneyCostLabel = LabelUnder(root, "MoneyCostLabel");
    view->OpenButton = Object("OpenButton", root)->AddComponent<UIButton>();
    view->UnlockedGroup = Object("UnlockedGroup", root);
    view->LockedGroup = Object("LockedGroup", root);
    view->NormalGroup = Object("NormalGroup", root);
    view->OperationGroup = Object("OperationGroup", root);
    view->TimerLabel = LabelUnder(root, "TimerLabel");
    view->ProgressSlider = Object("ProgressSlider", root)->AddComponent<UISlider>();
    view->LockReasonLabel = LabelUnder(root, "LockReasonLabel");
    view->TutorialArrowDummy = Object("TutorialArrowDummy", root);
    return view;
}

// The screen over a 600 x 800 clipped window, with its income widgets; rows as above.
struct Screen {
    Screen() {
        root = Object("FacilityListScreen", nullptr);
        auto list = Object("List", root);
        auto panel = list->AddComponent<UIPanel>();
        // The region is given as centre and size, so the window runs from x = -300 to 300 and from
        // y = 0 down to -800.
        panel->set_baseClipRegion({0.0f, -400.0f, 600.0f, 800.0f});
        auto scroll = list->AddComponent<UICustomScrollView>();
        scroll->movement = UIScrollViewMovement::Vertical;
        auto rows = Object("Rows", list);
        view = root->AddComponent<FacilityListView>();
        view->itemsPanel = panel;
        view->scrollView = scroll;
        view->itemsRoot = rows->get_transform();
        view->ItemPoolRoot = Object("Pool", root)->get_transform();
        view->IncomePerHourLabel = LabelUnder(root, "IncomePerHour");
        view->IncomeLabel = LabelUnder(root, "Income");
        view->IncomeSlider = Object("Slider", root)->AddComponent<UISlider>();
        view->ClaimedSCLabel = LabelUnder(root, "Claimed");
        view->ClaimedSCFanfare = Object("Fanfare", root);
        view->CollectIncomeButton = Object("Collect", root)->AddComponent<UIButton>();
        // Called once the widget fields are filled. It gets two makers: one builds a category
        // around the row pool it is passed, the other is Row, which builds a new item row.
        view->Setup(CategoryFactory::Static([](ferrox::Ref<FacilityItemPool> pool) {
                        auto row = OndraEngine::GameObject::New(S("FacilityGroup").Get());
                        auto bounds = Object("Bounds", row);
                        auto category = row->AddComponent<FacilityGroupView>();
                        category->BoundsWidget = bounds->AddComponent<UIWidget>();
                        category->Setup(std::move(pool));
                        return category;
                    }),
                    FacilityItemViewCreator::Static(&Row));
    }
    // The view lets go of its model while its objects still exist, and only then is the tree
    // destroyed. The view model is left to the caller, which destroys it afterwards.
    ~Screen() {
        view->set_viewModel(nullptr);
        OndraEngine::Object::DestroyImmediate(root.Get());
    }
    GoRef root;
    ferrox::Ref<FacilityListView> view;
};

// Runs a benchmark body and turns a script exception into a reported error, so that the remaining
// benchmarks can still run. Other C++ exceptions pass through.
void Guarded(benchmark::State& state, void (*body)(benchmark::State&)) {
    try {
        body(state);
    } catch (const ferrox::ScriptException& failure) {
        // Both the exception object and its message may be null; the missing part then becomes an
        // empty string, and with neither the text is just ": ".
        ferrox::StringRef message = failure.Get() ? failure.Get()->get_Message() : nullptr;
        const std::string text =
            (failure.Get() ? failure.Get()->GetClass()->FullName() : std::string()) + ": " +
            (message ? ferrox::ToUtf8(message.Get()) : std::string());
        state.SkipWithError(text.c_str());
    }
}

void Toggling(benchmark::State& state) {
    Boot::Once();
    // The index is static and outlives the list, and the library may call this function several
    // times to settle on an iteration count. Without the reset, a run would start from the
    // category the last one left open.
    FacilityListViewModel::_currentCategoryIndex = -1;
    World w;
    auto list = List(w);
    {
        // The screen lives in an inner block so that its destructor unbinds the view before the
        // list is destroyed below.
        Screen screen;
        screen.view->set_viewModel(list);
        auto groups = list->groups();
        // One round first: each category opened once, its rows made and pooled.
        for (std::int32_t i = 0; i < 6; ++i) {
            groups->get_Item(i % 3)->ToggleExpanded();
            screen.view->Update();
        }
        std::int64_t frame = 0, framesAllocating = 0;
        // Reset after the warm-up so that only timed frames enter the totals.
        g_Allocations = 0;
        for (auto _ : state) {
            const long before = g_Allocations.load(std::memory_order_relaxed);
            // Counting covers just the toggle and the update, which leaves out what the benchmark
            // library allocates between frames.
            g_Counting = true;
            groups->get_Item(static_cast<std::int32_t>(frame++ % 3))->ToggleExpanded();
            screen.view->Update();
            g_Counting = false;
            // A frame adds 1 however many allocations it made. Ten allocations in a single frame
            // out of 1000 give 0.01 per frame but only 1 frame allocating, which tells a burst
            // from a steady leak into every frame.
            framesAllocating += g_Allocations.load(std::memory_order_relaxed) != before ? 1 : 0;
        }
        // Divided as doubles, because a whole-number division would round a small average down to
        // 0.
        state.counters["allocations_per_frame"] =
            static_cast<double>(g_Allocations.load()) / static_cast<double>(state.iterations());
        state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
    }
    // The view is gone by now, so nothing bound to the list is left when it is destroyed.
    list->Destroy();
}

void BM_CategoryToggledPerFrame(benchmark::State& state) {
    Guarded(state, &Toggling);
}
BENCHMARK(BM_CategoryToggledPerFrame)->Unit(benchmark::kMicrosecond);

void Rebuilding(benchmark::State& state) {
    Boot::Once();
    World w;
    // ItemOf reads this pointer, and here no call to List sets it.
    g_World = &w;
    std::vector<FacilityRefRef> facilities;
    // The references are looked up before timing starts, so the loop measures making and
    // destroying rows only.
    for (int i = 0; i < kPerCategory; ++i)
        facilities.push_back(w.Facility(std::string("Income") + std::to_string(i)));
    std::vector<ferrox::Ref<FacilityItemViewModel>> models;
    std::vector<ferrox::Ref<FacilityItemView>> rows;
    g_Allocations = 0;
    for (auto _ : state) {
        // The count spans the whole frame, teardown included.
        g_Counting = true;
        for (const auto& facility : facilities) {
            models.push_back(ItemOf(facility));
            rows.push_back(Row());
            rows.back()->set_viewModel(models.back());
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Unbinding comes first, while both sides still exist; then the object and at last the
            // model are destroyed.
            rows[i]->set_viewModel(nullptr);
            OndraEngine::Object::DestroyImmediate(rows[i]->get_gameObject().Get());
            models[i]->Destroy();
        }
        // Clearing keeps the capacity, so the growth of the two vectors adds allocations in the
        // first frame only.
        rows.clear();
        models.clear();
        g_Counting = false;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(g_Allocations.load()) / static_cast<double>(state.iterations());
}

void BM_EveryRowRebuiltPerFrame(benchmark::State& state) {
    Guarded(state, &Rebuilding);
}
BENCHMARK(BM_EveryRowRebuiltPerFrame)->Unit(benchmark::kMicrosecond);

constexpr int kRunning = 50;

// 50 constructions started, a day each.
std::vector<FacilityRefRef> StartConstructions(World& w) {
    std::vector<FacilityRefRef> running;
    for (int i = 0; i < kRunning; ++i) {
        // i = 7 gives type Income and number 2, so facility Income2 is started through its upgrade
        // record Income21. The 50 split into 17, 17 and 16 per type, well within the 60 that
        // exist.
        const std::string tag = std::string(kTypes[i % 3]) + std::to_string(i / 3);
        w.rules->UpgradeFacility(w.reference->Get<M::Reference::Facilities::FacilityUpgradeRef>(
                                     ferrox::NewString((tag + "1").c_str())),
                                 false);
        running.push_back(w.Facility(tag));
    }
    return running;
}

void Ticking(benchmark::State& state) {
    Boot::Once();
    World w;
    g_World = &w;
    // The constructions must be started before the rows are made, since the check below expects
    // the first model to be busy from the outset.
    auto running = StartConstructions(w);
    std::vector<ferrox::Ref<FacilityItemViewModel>> models;
    std::vector<ferrox::Ref<FacilityItemView>> rows;
    for (const auto& facility : running) {
        models.push_back(ItemOf(facility));
        rows.push_back(Row());
        rows.back()->set_viewModel(models.back());
    }
    // After the error is set, the timed loop runs no iterations. There is no early return, so the
    // rows and models are still torn down below.
    if (models.front()->isBusy()->get_value() != true)
        state.SkipWithError("the constructions did not start");
    for (auto _ : state) {
        // The clock moves before the step, so the handlers see the new second; the other way round
        // they would find the time one second behind.
        w.Pass(1);
        w.timer->Step();
    }
    // Same order as in Rebuilding: unbind, destroy the object, destroy the model.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i]->set_viewModel(nullptr);
        OndraEngine::Object::DestroyImmediate(rows[i]->get_gameObject().Get());
        models[i]->Destroy();
    }
}

void BM_TickWith50RunningShown(benchmark::State& state) {
    Guarded(state, &Ticking);
}
BENCHMARK(BM_TickWith50RunningShown)->Unit(benchmark::kMicrosecond);

void TimesAlone(benchmark::State& state) {
    Boot::Once();
    World w;
    // Neither g_World nor the timer is used here, because no view model is made.
    auto running = StartConstructions(w);
    M::Rules::PlayRules& rules = *w.rules;
    std::int64_t sum = 0;
    for (auto _ : state) {
        // The clock moves as in Ticking, so the remaining times are worked out for a new moment in
        // each iteration. The sum is passed on so that the calls cannot be dropped.
        w.Pass(1);
        for (const auto& facility : running)
            sum += rules.GetFacilityUpgradeRemaininTime(facility.Get()) +
                   rules.GetFacilityUpgradeFullTime(facility.Get());
        benchmark::DoNotOptimize(sum);
    }
}

void BM_TheirTimesFromTheRulesAlone(benchmark::State& state) {
    Guarded(state, &TimesAlone);
}
BENCHMARK(BM_TheirTimesFromTheRulesAlone)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities::Bench

BENCHMARK_MAIN();
