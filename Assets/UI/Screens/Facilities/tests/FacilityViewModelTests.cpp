// The facilities screen's view models over the real play rules (reference records parsed by the
// real loader, a player state bound to them, a clock the test moves, a timer it steps): the
// row's values through a table of facility situations, the categories' order, the accordion
// and its memory across screens, the tutorial's moves and locks, income and its collection;
// and the base screens' dispatching delegates.
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Orders/OrderExecutor.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Timer/ITimer.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/Injector.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Orders/PipelineSteps.h"
#include "Game/Play/PlayOrders.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Localization/Strings.h"
#include "Services/Events/GameEvents.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Screens/Base/BaseScreenDispatch.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Screens/Common/SpendMoney/SpendMoneyRegistration.h"
#include "UI/Screens/Facilities/Details/DetailsRegistration.h"
#include "UI/Screens/Facilities/Details/DetailsView.h"
#include "UI/Screens/Facilities/Details/DetailsViewModel.h"
#include "UI/Screens/Facilities/FacilitiesRegistration.h"
#include "UI/Screens/Facilities/FacilityFormats.h"
#include "UI/Screens/Facilities/FacilityItemView.h"
#include "UI/Screens/Facilities/FacilityItemViewModel.h"
#include "UI/Screens/Facilities/FacilityListViewModels.h"
#include "UI/Screens/Facilities/FacilityListViews.h"
#include "UI/Screens/Facilities/UpgradeNotification/UpgradeNotification.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Audio/testing/RecordingAudioManager.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer is detected in two ways because compilers announce it differently: GCC defines a
// macro, Clang answers __has_feature. The result decides how heap calls are counted further down.
#define FACILITY_TESTS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FACILITY_TESTS_ASAN 1
#elif __has_feature(thread_sanitizer)
#define FACILITY_TESTS_TSAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
// Covers the compilers that define this macro for the thread sanitizer; the __has_feature branch
// above covers the others.
#define FACILITY_TESTS_TSAN 1
#endif

// Counts the blocks taken from the heap while `g_CountingAllocations` is set.
namespace {
// Heap calls can come from any thread, so the counters are atomic. They are also initialized at
// compile time, which matters because malloc runs before the constructors of other globals.
std::atomic<long> g_Allocations{0};
std::atomic<bool> g_CountingAllocations{false};
// Relaxed order is enough: the tests need a total, not an order between threads. Under the thread
// sanitizer no hook calls this function, hence the attribute.
[[maybe_unused]] void CountAllocation() {
    if (g_CountingAllocations.load(std::memory_order_relaxed))
        g_Allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace
#if defined(FACILITY_TESTS_ASAN)
#include <sanitizer/allocator_interface.h>
namespace {
// The address sanitizer brings its own malloc, so the count hangs on its hook and malloc itself is
// left alone.
void OnMalloc(const volatile void*, std::size_t) {
    CountAllocation();
}
// Releases are not counted, but the installer takes the hooks as a pair.
void OnFree(const volatile void*) {}
// The initializer exists for its side effect: it installs the hooks while globals are set up,
// before a test runs.
const int g_AllocationHooks = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree);
} // namespace
#define FACILITY_TESTS_COUNT_ALLOCATIONS 1
#elif !defined(FACILITY_TESTS_TSAN) && defined(TARNWICK_ALLOCATOR_MIMALLOC)
// In this build mimalloc serves the heap, so the replaced entry points must forward to it. Passing
// the calls to the C library's functions instead would hand out blocks from another heap.
extern "C" void* mi_malloc(std::size_t);
extern "C" void* mi_calloc(std::size_t, std::size_t);
extern "C" void* malloc(std::size_t size) {
    CountAllocation();
    return mi_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    CountAllocation();
    return mi_calloc(count, size);
}
#define FACILITY_TESTS_COUNT_ALLOCATIONS 1
#elif !defined(FACILITY_TESTS_TSAN)
// These are glibc's own entry points below malloc and calloc. Forwarding to malloc by name would
// call the replacement again and never end.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
// A definition in the program takes the place of the library's malloc, which makes the calls
// countable. Only malloc and calloc are replaced; realloc goes uncounted.
extern "C" void* malloc(std::size_t size) {
    CountAllocation();
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    CountAllocation();
    return __libc_calloc(count, size);
}
// Defined in each branch that can count. The heap tests skip themselves when it is missing, as
// under the thread sanitizer.
#define FACILITY_TESTS_COUNT_ALLOCATIONS 1
#endif

namespace Vorn::Tarnwick::UIIoC::Game::Facilities::Testing {

namespace M = Tarnwick::Game::Model;
using ObjectRef = ferrox::Ref<System::Object>;

// A clock the test moves.
class MovedClock final : public System::Object, public ClientKit::Common::ITimeProvider {
    // The clock that the rules are built with. Time stands still unless a test moves it, so
    // durations in the tests are exact and do not depend on how long a test runs.
    FERROX_CLASS(MovedClock, System::Object)
public:
    MovedClock() = default;
    System::DateTime now = System::DateTime::Create(2026, 3, 1, 12, 0, 0);
    System::DateTime GetUtcTime() override { return now; }
    bool HasValidUtcTime() override { return true; }
    // No request is made and the handler is not called. The clock reports its time as valid from
    // the start, so there is nothing to wait for.
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
    void AddSeconds(int seconds) {
        // Widened to 64 bits before multiplying: 900 seconds are 9,000,000,000 ticks, more than 32
        // bits hold. The kind is given again because a time made from ticks alone would not carry
        // it.
        now = System::DateTime::FromTicks(now.Ticks() + static_cast<std::int64_t>(seconds) *
                                                            System::TimeSpan::TicksPerSecond,
                                          System::DateTimeKind::Utc);
    }
};
FERROX_DESCRIBE(MovedClock) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}

// A timer whose update the test raises.
class SteppedTimer final : public System::Object, public ClientKit::Common::ITimer {
    // A timer that moves when Step is called. Subscriptions to OnUpdate are kept; the other events
    // accept a handler and drop it, so a view model that listened to a tick instead would stay
    // still in these tests.
    FERROX_CLASS(SteppedTimer, System::Object)
    using TickHandler = ClientKit::Common::TickHandler;
    using UpdateHandler = ClientKit::Common::UpdateHandler;
    using PauseHandler = ClientKit::Common::PauseHandler;

public:
    SteppedTimer() = default;
    std::vector<ferrox::Ref<UpdateHandler>> updates;
    // The handlers of one step, copied into a buffer kept between steps (a step takes no
    // memory of its own once the buffer is as long as the list).
    std::vector<ferrox::Ref<UpdateHandler>> stepping;
    // Runs the handlers that were subscribed when the step began. A handler may subscribe or
    // unsubscribe while it runs, which would invalidate a loop over `updates` itself.
    void Step() {
        stepping = updates;
        for (auto& handler : stepping)
            handler->Invoke();
        // Clearing also drops the references, so a handler removed during the step is not kept
        // alive until the next one.
        stepping.clear(); // its capacity stays
    }
    void add_OnEarlyTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnEarlyTick(ferrox::Ref<TickHandler>) override {}
    void add_OnTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnTick(ferrox::Ref<TickHandler>) override {}
    void add_OnLateTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnLateTick(ferrox::Ref<TickHandler>) override {}
    void add_OnEarlyUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnEarlyUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnUpdate(ferrox::Ref<UpdateHandler> value) override { updates.push_back(value); }
    // Compares with Equals and not by address, because a caller unsubscribes with a newly made
    // delegate for the same target and method. One match is removed per call, and an unknown
    // handler is ignored.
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
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimer>());
}

// The order facade over the rules' local execution; counts the collections.
class LocalOrders final : public System::Object,
                          public Tarnwick::Game::Play::NullPlayOrdersMembers {
    // Carries out orders on the rules at once, without a server or a pipeline. `rules` has to be
    // set before the first order; World does it.
    FERROX_CLASS(LocalOrders, System::Object)
public:
    LocalOrders() = default;
    ferrox::Ref<M::Rules::PlayRules> rules;
    std::int32_t collections = 0;
    // Orders in the form the tests compare, such as "upgrade safe1".
    std::vector<std::string> sent;
    void CollectFacilityIncome() override {
        ++collections;
        rules->CollectFacilityIncomeImpl();
    }
    void UpgradeFacility(ferrox::Ref<M::Reference::Facilities::FacilityUpgradeRef> upgrade,
                         bool instant) override {
        // Written down before the rules run, so an order the rules refuse is recorded as sent. The
        // refusal test relies on this.
        sent.push_back("upgrade " + upgrade->id->ToUtf8() + (instant ? " instant" : ""));
        rules->UpgradeFacility(upgrade, instant);
    }
    void SpeedupDurable(std::int32_t passport) override {
        sent.push_back("speedup");
        // The activity may already be gone; the order is recorded then, but nothing is sped up.
        if (auto activity = rules->GetActivity(passport))
            rules->SpeedUpDurable(activity);
    }
};

// Seen marks in memory.
class MemoryPrefs final : public System::Object, public Services::NullPlayerPrefsMembers {
    // Keeps the seen marks in a map that the tests can read directly. Opening the details of the
    // mine, for example, leaves 1 under "mine".
    FERROX_CLASS(MemoryPrefs, System::Object)
public:
    MemoryPrefs() = default;
    std::map<std::string, std::int32_t> values;
    // A key that was not set reads 0. The lookup uses find, so reading does not add an entry.
    std::int32_t GetInt(ferrox::StringRef key) override {
        auto found = values.find(key ? key->ToUtf8() : "");
        return found == values.end() ? 0 : found->second;
    }
    void SetInt(ferrox::StringRef key, std::int32_t value) override {
        values[key ? key->ToUtf8() : ""] = value;
    }
};
FERROX_DESCRIBE(MemoryPrefs) {
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerPrefsWrapper>());
}
FERROX_DESCRIBE(LocalOrders) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Play::IPlayOrders>());
}

// A state that keeps the events dispatched to it.
class RecordingState final : public System::Object, public UIIoC::Common::Fsm::IState {
    // Plays both the navigation and a child dialog. `log` may be left null, and then just the
    // events are kept. Several recorders may share one log, which shows the order between them.
    FERROX_CLASS(RecordingState, System::Object)
public:
    RecordingState() = default;
    std::vector<ObjectRef> events;
    std::vector<std::string>* log = nullptr;
    bool handles = true; // whether it keeps the events from the machine above
    void Enter() override {
        if (log)
            log->push_back("enter");
    }
    void Exit() override {
        if (log)
            log->push_back("exit");
    }
    // The event is kept and logged whether or not the state handles it. The return value tells the
    // machine above whether it should still act on the event itself.
    bool DispatchEvent(UIIoC::Common::Fsm::EventKind, const ObjectRef& evt) override {
        events.push_back(evt);
        if (log)
            log->push_back(std::string("got ") + evt->GetClass()->name);
        return handles;
    }
};
FERROX_DESCRIBE(RecordingState) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
}

// Serves the screen's three prefabs as bare objects carrying their view components.
class FacilityPrefabs final : public System::Object,
                              public UIIoC::Common::Views::PrefabFactory::IPrefabFactory {
    // Stands in for the prefab files. The objects have the components that the screen looks up,
    // but most widget fields stay null, which the views accept.
    FERROX_CLASS(FacilityPrefabs, System::Object)
public:
    FacilityPrefabs() = default;
    // Shared by all instances, because the container creates the factory itself and the test has
    // no reference to it. The registration fixture clears it before each test.
    static inline std::vector<std::string> made;
    ferrox::Ref<OndraEngine::GameObject> CreatePrefab(System::String* name) override {
        const std::string n = ferrox::ToUtf8(name);
        made.push_back(n);
        auto go = OndraEngine::GameObject::New(name);
        // The list needs a real panel and scroll view: which categories get a view is worked out
        // from the window's height of 800.
        if (n == "FacilityListScreen") {
            // A clipped list window, so that the categories get views.
            auto list = OndraEngine::GameObject::New(ferrox::NewString("List").Get());
            list->get_transform()->SetParent(go->get_transform().Get(), false);
            auto panel = list->AddComponent<UIPanel>();
            panel->set_baseClipRegion({0.0f, -400.0f, 600.0f, 800.0f});
            auto scroll = list->AddComponent<UICustomScrollView>();
            scroll->movement = UIScrollViewMovement::Vertical;
            auto rows = OndraEngine::GameObject::New(ferrox::NewString("Rows").Get());
            rows->get_transform()->SetParent(list->get_transform().Get(), false);
            auto view = go->AddComponent<FacilityListView>();
            view->itemsPanel = panel;
            view->scrollView = scroll;
            view->itemsRoot = rows->get_transform();
        } else if (n == "FacilityGroup")
            go->AddComponent<FacilityGroupView>();
        else if (n == "FacilityItem")
            go->AddComponent<FacilityItemView>();
        // An unknown name yields a bare object and no error; the recorded names show what was
        // asked for.
        return go;
    }
    ferrox::Ref<OndraEngine::GameObject> CreateInstance(System::String* name,
                                                        OndraEngine::Transform* parent) override {
        auto go = CreatePrefab(name);
        // False keeps the local position, so the object sits relative to its new parent.
        go->get_transform()->SetParent(parent, false);
        return go;
    }
    ferrox::Ref<OndraEngine::GameObject> InstantiatePrefab(OndraEngine::GameObject* prefab,
                                                           OndraEngine::Transform*) override {
        // Returns the object it was given, not a copy, and leaves its parent alone.
        return ferrox::Ref<OndraEngine::GameObject>(prefab);
    }
};
FERROX_DESCRIBE(FacilityPrefabs) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>());
}

// The doubles are ferrox classes and have to be registered like the game's own before ferrox::New
// can make one.
void RegisterFacilityTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<MovedClock>(image, "FacilityTests");
    ferrox::RegisterClass<SteppedTimer>(image, "FacilityTests");
    ferrox::RegisterClass<LocalOrders>(image, "FacilityTests");
    ferrox::RegisterClass<RecordingState>(image, "FacilityTests");
    ferrox::RegisterClass<MemoryPrefs>(image, "FacilityTests");
    Audio::Testing::RegisterRecordingAudioManager(image);
    ferrox::RegisterClass<FacilityPrefabs>(image, "FacilityTests");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities::Testing

// Supplies the class image for the test program. It is built once, on the first call, and adds the
// game's classes before the test doubles that implement their interfaces.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "FacilityTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Facilities::Testing::RegisterFacilityTestClasses(image);
        },
        nullptr};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Facilities::Testing {
namespace {

namespace Ex = M::Tutorial::Exclusions;
using M::Reference::Facilities::FacilityRef;
using M::Reference::Facilities::FacilityUpgradeRef;
using M::Tutorial::Enums::UIElement;
using M::Tutorial::Enums::UIScreen;
using CRef = ferrox::Ref<DI::Container>;

// Null is spelled out, so that an expectation can tell a missing string from an empty one.
std::string Text(const ferrox::StringRef& s) {
    return s ? s->ToUtf8() : std::string("<null>");
}

// safe: three levels; mine (income): 12.9 an hour at level 1, an hour to build; lab (bonus):
// its first level needs player level 12; dock (bonus): its second level needs the mine at
// level 2; vault (safe, one level); bank (income, no levels at all).
const char* kRecords =
    R"(<r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" maxNicknameLength="8"/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="TeamSlotRef" id="slot1" slot="Slot1" bonusType="GainXP" unlockType="Undefined" unlockValue="0"/>
    <r refClass="RewardRef" id="rank1Reward" rewardHC="1"/>
    <r refClass="InfluenceRankRef" id="ir_c" rank="0" influence="0" rewardId="rank1Reward"/>
    <r refClass="PlayerLevelupRef" id="lvl1" level="1" nextLevelXp="100"/>
    <r refClass="FacilityRef" id="safe" effectIds="" facilityType="Safe" tag="safe" nameId="Safe House"/>
    <r refClass="FacilityUpgradeRef" id="safe1" tag="safe" level="1" upgCost="10" upgTime="60" safeCapacity="300"/>
    <r refClass="FacilityUpgradeRef" id="safe2" tag="safe" level="2" upgCost="50" upgTime="3600" safeCapacity="600"/>
    <r refClass="FacilityUpgradeRef" id="safe3" tag="safe" level="3" upgCost="90" upgTime="7200" safeCapacity="900"/>
    <r refClass="FacilityRef" id="vault" effectIds="" facilityType="Safe" tag="vault"/>
    <r refClass="FacilityUpgradeRef" id="vault1" tag="vault" level="1" upgCost="5" safeCapacity="100"/>
    <r refClass="FacilityRef" id="mine" effectIds="" facilityType="Income" tag="mine" icon="mine_icon" nameId="Mine"/>
    <r refClass="FacilityUpgradeRef" id="mine1" tag="mine" level="1" upgCost="20" upgTime="3600" incomePerHour="12.9"/>
    <r refClass="FacilityUpgradeRef" id="mine2" tag="mine" level="2" upgCost="30" upgTime="100" incomePerHour="360"/>
    <r refClass="FacilityRef" id="bank" effectIds="" facilityType="Income" tag="bank"/>
    <r refClass="FacilityRef" id="lab" effectIds="" facilityType="Bonus" tag="lab"/>
    <r refClass="FacilityUpgradeRef" id="lab1" tag="lab" level="1" upgCost="5" upgReqPlayerLevel="12"/>
    <r refClass="FacilityRef" id="dock" effectIds="" facilityType="Bonus" tag="dock"/>
    <r refClass="FacilityUpgradeRef" id="dock1" tag="dock" level="1" upgCost="5"/>
    <r refClass="FacilityUpgradeRef" id="dock2" tag="dock" level="2" upgCost="5" upgReqFacilityLevelId="mine" upgReqFacilityLevel="2"/>
    <r refClass="UpsellRef" id="time" resource="Time" minValue="0" maxValue="100000" minHC="1" maxHC="1001"/>)";

// A bonus facility whose first level needs both player level 12 and the mine at level 2.
const char* kTower =
    R"(<r refClass="FacilityRef" id="tower" effectIds="" facilityType="Bonus" tag="tower"/>
    <r refClass="FacilityUpgradeRef" id="tower1" tag="tower" level="1" upgCost="5" upgReqPlayerLevel="12" upgReqFacilityLevelId="mine" upgReqFacilityLevel="2"/>)";

// A small game for one test: parsed reference records, a clock, the real rules and a player state
// bound to them. A test makes its own World, so nothing built in one test is seen in another.
struct World {
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<MovedClock> clock;
    ferrox::Ref<M::Rules::PlayRules> rules;
    ferrox::Ref<M::State::PlayState> state;
    ferrox::Ref<LocalOrders> orders;

    // `extra` takes further records in the same form; they are put in the same table as kRecords,
    // so they may refer to its ids, as the tower refers to the mine.
    explicit World(const std::string& extra = "") {
        const std::string xml = std::string("<reference><t><records>") + kRecords + extra +
                                "</records></t></reference>";
        reference = ferrox::New<ClientKit::Reference::Reference>();
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        clock = ferrox::New<MovedClock>();
        auto cfg = reference->Get<M::Reference::Game::GameRef>(ferrox::NewString("default"));
        // The rules get the test's clock, which is why moving it is enough to make a build run
        // out.
        rules = M::Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
        state = M::State::PlayState::New();
        // Level 9 is below the 12 that the lab asks for, so the lab starts locked.
        state->playerLevel = 9;
        // Far more than the records' prices. Tests about missing money set a small amount
        // themselves.
        state->resources->set_Item(M::Enums::Resource::Money, 100000);
        // The miners start at the clock's present time, so no time has built up before the test
        // begins.
        for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                            &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
            *miner = M::State::Miner::New();
            (*miner)->lastMineTime = clock->now;
        }
        using M::Enums::CoreStat;
        for (auto [stat, value] : {std::pair{CoreStat::HP, 100}, std::pair{CoreStat::EPvE, 50},
                                   std::pair{CoreStat::EPvP, 20}, std::pair{CoreStat::EAW, 70},
                                   std::pair{CoreStat::Offense, 5}, std::pair{CoreStat::Defense, 5},
                                   std::pair{CoreStat::Influence, 0}}) {
            // Influence gets the largest 32-bit value as its maximum, so it has no practical cap;
            // the other stats start full.
            state->maxStats->set_Item(stat, stat == CoreStat::Influence ? 2147483647 : value);
            state->curStats->set_Item(stat, value);
        }
        auto preset = ferrox::New<M::State::Teams::TeamPreset>();
        preset->agentPassports = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
        // Five empty places, of which the first is unlocked: the lock state is false for index 0
        // and true for 1 to 4.
        for (int i = 0; i < 5; ++i) {
            preset->agentPassports->Add(0);
            state->teamSlotLockStates->Add(i != 0);
        }
        state->teamPresets->Add(preset);
        state->lastTimeDonated = clock->now;
        // The state is handed over once it is filled in, and after that the rules work on this
        // same object. Tests that later write to `state` directly change what the rules see, but
        // raise no state change.
        rules->AssignGame(cfg, state);
        orders = ferrox::New<LocalOrders>();
        orders->rules = rules;
    }
    ferrox::Ref<FacilityRef> Facility(const char* id) {
        return reference->Get<FacilityRef>(ferrox::NewString(id));
    }
    // Builds through the rules directly, so no order is recorded. An instant build ends at once;
    // any other needs Pass to finish. An exception becomes a test failure that names the upgrade,
    // and the test goes on.
    void Build(const char* upgradeId, bool instant) {
        try {
            rules->UpgradeFacility(reference->Get<FacilityUpgradeRef>(ferrox::NewString(upgradeId)),
                                   instant);
        } catch (const ferrox::ScriptException& e) {
            ADD_FAILURE() << "building " << upgradeId << ": " << e.Get()->GetClass()->name << ": "
                          << ferrox::ExceptionMessage(e.Get());
        }
    }
    // Moves the clock and lets the rules finish what has run out. Calling clock->AddSeconds alone
    // leaves an expired build unfinished, which some tests use to look at the time in between.
    void Pass(int seconds) {
        clock->AddSeconds(seconds);
        rules->CheckDurables();
    }
};

class FacilityViewModelTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // The open category is remembered in a static so that it survives the screen. It is reset
        // here, or a test would start with the category left open by the one before.
        FacilityListViewModel::_currentCategoryIndex = -1;
        timer = ferrox::New<SteppedTimer>();
        opened.clear();
    }
    void TearDown() override {
        // View models are destroyed one by one with their own try block, so one that throws does
        // not keep the rest subscribed. Some tests have already destroyed theirs, so Destroy may
        // run a second time here.
        for (auto& vm : made)
            try {
                vm->Destroy();
            } catch (const ferrox::ScriptException& e) {
                ADD_FAILURE() << "destroying: " << e.Get()->GetClass()->name << ": "
                              << ferrox::ExceptionMessage(e.Get());
            }
        made.clear();
        timer = nullptr;
        EngineApiTest::TearDown();
    }
    // A row view model over the world's rules, already on the test's timer. Its open action adds
    // to `opened`. It goes into `made`, so a test does not have to destroy it.
    ferrox::Ref<FacilityItemViewModel> Item(World& w, const char* id) {
        auto vm = FacilityItemViewModel::New(
            w.rules, w.Facility(id), System::Action<>::Static([] { opened.push_back("open"); }));
        vm->Setup(timer);
        made.push_back(vm);
        return vm;
    }
    // A list whose categories make real item view models (each on the test's timer).
    ferrox::Ref<FacilityListViewModel> List(World& w) {
        // The factories below are lambdas without captures, so they reach the test through
        // statics. `s_world` points at the test's local World, and the factories may run only
        // while that object lives.
        s_world = &w;
        s_timer = timer;
        auto items = FacilityItemFactory::Static([](FacilityRefRef f) {
            auto vm = FacilityItemViewModel::New(s_world->rules, std::move(f),
                                                 System::Action<>::Static([] {}));
            vm->Setup(s_timer);
            return ferrox::Ref<IFacilityItemViewModel>(vm);
        });
        // Has to be set before the list is made, because making it calls the group factory, which
        // reads this static.
        s_items = items;
        auto groups = GroupViewModelFactory::Static(
            [](ferrox::StringRef name, FacilityType type, bool expanded) {
                auto group = FacilityGroupViewModel::New(std::move(name), type, s_items,
                                                         s_world->rules, expanded);
                group->Setup(s_timer);
                return ferrox::Ref<IFacilityGroupViewModel>(group);
            });
        auto vm =
            FacilityListViewModel::New(w.rules, w.orders, groups, System::Action<>::Static([] {}));
        vm->Setup(timer);
        made.push_back(vm);
        return vm;
    }
    // Row ids in the collection's present order, for comparing orders as a whole.
    static std::vector<std::string> Ids(FacilityItemCollection& rows) {
        std::vector<std::string> ids;
        for (std::int32_t i = 0; i < rows.get_Count(); ++i)
            ids.push_back(Text(rows.get_Item(i)->id()->get_value()));
        return ids;
    }
    // One flag per category in the order Safe, Income, Bonus; the result {true, false, false}
    // means that Safe alone is open.
    static std::vector<bool> Open(FacilityListViewModel& list) {
        std::vector<bool> open;
        for (std::int32_t i = 0; i < list.groups()->get_Count(); ++i)
            open.push_back(list.groups()->get_Item(i)->isExpanded()->get_value());
        return open;
    }
    ferrox::Ref<SteppedTimer> timer;
    std::vector<ferrox::Ref<UIIoC::Common::ViewModels::BaseViewModel>> made;
    static inline std::vector<std::string> opened;
    static inline World* s_world = nullptr;
    static inline ObjectRef s_timer, s_nav;
    static inline ferrox::Ref<FacilityItemFactory> s_items;
    static inline std::vector<std::string>* s_toggled = nullptr;
};

// ---- one row ------------------------------------------------------------------------------

TEST_F(FacilityViewModelTest, AFirstConstructionCountsDownAndShowsItsProgress) {
    World w;
    auto mine = Item(w, "mine");
    // The mine's first level has no requirement, so it is neither locked nor owned.
    EXPECT_EQ(FacilityMode::None, mine->state()->get_value());
    EXPECT_EQ(FacilityItemStatus::NotOwned, mine->itemStatus()->get_value());
    EXPECT_EQ(0, mine->timeLeft()->get_value().Ticks()); // not busy: zero
    EXPECT_EQ(0.0f, mine->operationProgress()->get_value());

    // Not instant: mine1 takes 3600 seconds, and the level stays 0 until they have passed.
    w.Build("mine1", false);
    EXPECT_EQ(FacilityMode::Construction, mine->state()->get_value());
    EXPECT_EQ(FacilityItemStatus::Constructing, mine->itemStatus()->get_value());
    EXPECT_EQ(0, mine->level()->get_value());
    // The countdown is refreshed by the timer, not by the start of the build, so one step comes
    // before the first reading.
    timer->Step();
    EXPECT_EQ(3600.0, mine->timeLeft()->get_value().TotalSeconds());
    // The clock moves without a step, to show that the value holds still until the timer runs.
    w.clock->AddSeconds(2700);
    EXPECT_EQ(3600.0, mine->timeLeft()->get_value().TotalSeconds()); // until the next tick
    timer->Step();
    EXPECT_EQ(900.0, mine->timeLeft()->get_value().TotalSeconds());
    // 2700 of the 3600 seconds are over: 2700 / 3600 = 0.75.
    EXPECT_FLOAT_EQ(0.75f, mine->operationProgress()->get_value());

    // 2700 + 900 completes the hour, and Pass lets the rules end the build.
    w.Pass(900);
    EXPECT_EQ(FacilityMode::None, mine->state()->get_value());
    EXPECT_EQ(FacilityItemStatus::Owned, mine->itemStatus()->get_value());
    EXPECT_EQ(1, mine->level()->get_value());
    EXPECT_EQ(12, mine->hourlyIncome()->get_value()); // 12.9 truncated
    EXPECT_EQ(UpgradeFiction::Quantitive, mine->upgradeFiction()->get_value());
    EXPECT_EQ("mine_icon", Text(mine->icon()->get_value()));
    // The price has moved on to mine2.
    EXPECT_EQ(30, mine->moneyCost()->get_value());
    // The build is over, but the countdown needs another step to fall to zero.
    timer->Step();
    EXPECT_EQ(0, mine->timeLeft()->get_value().Ticks());
    // Open runs the action given at construction, here the one that writes to `opened`.
    mine->Open();
    EXPECT_EQ(std::vector<std::string>{"open"}, opened);
}

TEST_F(FacilityViewModelTest, StatusLevelAndLockOfEachSituation) {
    // One situation and the four values expected of it. `built` is carried out in order, which
    // matters where one upgrade depends on another.
    struct Case {
        const char* name;
        std::vector<const char*> built; // instant, in order
        int playerLevel;
        const char* facility;
        FacilityMode mode;
        FacilityItemStatus status;
        bool isMax;
        const char* lockReason;
    };
    // The rows to read closely: dock with its first level built is MaxLimited and not Locked,
    // since it is owned; the lab at player level 12 is unlocked but still has a lock text; and the
    // bank, which has no levels, is both locked and at its maximum.
    const std::vector<Case> cases = {
        {"owned, next level free",
         {"safe1"},
         9,
         "safe",
         FacilityMode::None,
         FacilityItemStatus::Owned,
         false,
         ""},
        {"at its maximum",
         {"vault1"},
         9,
         "vault",
         FacilityMode::None,
         FacilityItemStatus::Max,
         true,
         ""},
        {"next level waits for the mine",
         {"dock1"},
         9,
         "dock",
         FacilityMode::None,
         FacilityItemStatus::MaxLimited,
         false,
         ""},
        {"the mine got there",
         {"dock1", "mine1", "mine2"},
         9,
         "dock",
         FacilityMode::None,
         FacilityItemStatus::Owned,
         false,
         ""},
        {"first level above the player",
         {},
         9,
         "lab",
         FacilityMode::Locked,
         FacilityItemStatus::NotOwned,
         false,
         "Unlocked at Level 12"},
        {"player level reached",
         {},
         12,
         "lab",
         FacilityMode::None,
         FacilityItemStatus::NotOwned,
         false,
         "Locked"},
        {"no levels at all",
         {},
         9,
         "bank",
         FacilityMode::Locked,
         FacilityItemStatus::NotOwned,
         true,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per case, so the buildings of one case do not satisfy the requirements of
        // the next.
        World w;
        // Written before the view model is made, because a direct write raises no state change
        // that an existing one could follow.
        w.state->playerLevel = c.playerLevel;
        for (const char* upgrade : c.built)
            w.Build(upgrade, true);
        auto vm = Item(w, c.facility);
        EXPECT_EQ(c.mode, vm->state()->get_value());
        EXPECT_EQ(c.status, vm->itemStatus()->get_value());
        EXPECT_EQ(c.isMax, vm->isMaxLevel()->get_value());
        EXPECT_EQ(c.lockReason, Text(vm->lockReason()->get_value()));
    }
}

TEST_F(FacilityViewModelTest, MaxLimitedTurnsOwnedOnTheNextStateChange) {
    World w;
    // dock2 needs the mine at level 2, and the mine is built to level 1 here, so one upgrade is
    // missing.
    w.Build("dock1", true);
    w.Build("mine1", true);
    // Made before the last upgrade on purpose: the status has to change on a live view model.
    auto dock = Item(w, "dock");
    EXPECT_EQ(FacilityItemStatus::MaxLimited, dock->itemStatus()->get_value());
    w.Build("mine2", true); // raises the state change
    EXPECT_EQ(FacilityItemStatus::Owned, dock->itemStatus()->get_value());
}

TEST_F(FacilityViewModelTest, AZeroLengthUpgradeIsCompleteNotNaN) {
    // The arguments are the total time and the time left. A total of zero counts as complete,
    // which avoids dividing zero by zero.
    EXPECT_EQ(1.0f, BuildProgress(0, 0));
    EXPECT_EQ(1.0f, BuildProgress(0, 30));
    EXPECT_EQ(0.0f, BuildProgress(100, 250)); // the rules late: never below 0
    // With 300 of 400 left, 100 are done: 0.25. In the line above, 250 left of 100 would give -1.5
    // and is held at 0.
    EXPECT_FLOAT_EQ(0.25f, BuildProgress(400, 300));
    World w;
    w.Build("safe1", true);
    // The second level of an owned facility, so the mode is Upgrade and not Construction. The
    // capacity shown stays that of level 1, 300, while it runs.
    w.Build("safe2", false);
    auto safe = Item(w, "safe");
    EXPECT_EQ(FacilityMode::Upgrade, safe->state()->get_value());
    EXPECT_EQ(FacilityItemStatus::Upgrading, safe->itemStatus()->get_value());
    EXPECT_EQ(300, safe->safeCapacity()->get_value());
    EXPECT_EQ(UpgradeFiction::Qualitive, safe->upgradeFiction()->get_value());
    // The clock has not moved since the start, so the progress is a true 0.
    timer->Step();
    EXPECT_FALSE(std::isnan(safe->operationProgress()->get_value()));
    EXPECT_FLOAT_EQ(0.0f, safe->operationProgress()->get_value());
}

TEST_F(FacilityViewModelTest, TheTutorialDisablesRowsButItsExceptions) {
    World w;
    auto safe = Item(w, "safe");
    // Read before the rule is added, so the later false shows that an existing row follows the
    // change.
    EXPECT_TRUE(safe->isEnabled()->get_value());
    auto exclusion = Ex::UI_DisableFacilityButtons::New();
    // The exceptions are facility ids; a listed facility keeps its button.
    exclusion->exceptions->Add(ferrox::NewString("mine"));
    w.rules->AddExclusion(exclusion);
    EXPECT_FALSE(safe->isEnabled()->get_value());
    EXPECT_TRUE(Item(w, "mine")->isEnabled()->get_value());
}

// ---- the categories -----------------------------------------------------------------------

TEST_F(FacilityViewModelTest, TheFirstVisitOpensSafeAndLaterVisitsTheLastOpen) {
    World w;
    auto list = List(w);
    // -1 says that nothing was remembered, although Safe is opened as the default.
    EXPECT_EQ(-1, list->categoryIndex()->get_value());
    EXPECT_EQ((std::vector<bool>{true, false, false}), Open(*list));
    EXPECT_EQ("Safe", Text(list->groups()->get_Item(0)->name()->get_value()));
    EXPECT_EQ("Income Facilities", Text(list->groups()->get_Item(1)->name()->get_value()));
    EXPECT_EQ("Bonus Facilities", Text(list->groups()->get_Item(2)->name()->get_value()));

    std::vector<std::string> toggled;
    // The toggle handler has no captures either and writes through this static. It is set back to
    // null at the end, as it points at a local vector.
    s_toggled = &toggled;
    list->add_CategoryToggled(
        GroupToggledHandler::Static([](ferrox::Ref<IFacilityGroupViewModel> g) {
            s_toggled->push_back(Text(g->name()->get_value()) +
                                 (g->isExpanded()->get_value() ? " open" : " closed"));
        }));
    list->groups()->get_Item(2)->ToggleExpanded();
    // Opening one category closes the open one first, and both changes are reported: Safe closed,
    // then Bonus open.
    EXPECT_EQ((std::vector<std::string>{"Safe closed", "Bonus Facilities open"}), toggled);
    EXPECT_EQ((std::vector<bool>{false, false, true}), Open(*list));
    EXPECT_EQ(2, FacilityListViewModel::_currentCategoryIndex);
    // The first screen ends here. What the second one opens can come only from the static index.
    list->Destroy();

    auto again = List(w);
    EXPECT_EQ((std::vector<bool>{false, false, true}), Open(*again));
    again->groups()->get_Item(2)->ToggleExpanded(); // closed by its header
    // Closing the open category by hand also forgets it, which is why the next visit falls back to
    // Safe.
    EXPECT_EQ(-1, FacilityListViewModel::_currentCategoryIndex);
    EXPECT_EQ((std::vector<bool>{false, false, false}), Open(*again));
    again->Destroy();
    EXPECT_EQ((std::vector<bool>{true, false, false}), Open(*List(w)));
    s_toggled = nullptr;
}

TEST_F(FacilityViewModelTest, TheIncomeTabRuleOpensIncomeAndKeepsTheMemory) {
    World w;
    // A remembered Bonus, to show that the rule wins over the memory for this visit.
    FacilityListViewModel::_currentCategoryIndex = 2;
    w.rules->AddExclusion(ferrox::New<Ex::UI_FacilitiesShowIncomeTab>());
    auto list = List(w);
    EXPECT_EQ(1, list->categoryIndex()->get_value());
    EXPECT_EQ((std::vector<bool>{false, true, false}), Open(*list));
    // The rule does not overwrite the memory, so a later visit without the rule would open Bonus
    // again.
    EXPECT_EQ(2, FacilityListViewModel::_currentCategoryIndex);
}

TEST_F(FacilityViewModelTest, MaxedFacilitiesMoveBehindAndTheTutorialMovesOne) {
    World w;
    auto list = List(w);
    // The rules' order of the bonus facilities; the one that comes first gets maxed.
    std::vector<std::string> bonusOrder;
    // The order is read from the rules and not assumed, because the test has to max whichever
    // facility comes first; maxing the last one would change nothing visible.
    for (auto& f : w.rules->GetFacilityRefsByType(FacilityType::Bonus))
        bonusOrder.push_back(Text(f->id));
    ASSERT_EQ(2u, bonusOrder.size());
    auto bonus = list->groups()->get_Item(2)->facilities();
    EXPECT_EQ(bonusOrder, Ids(*bonus));
    // The dock reaches its maximum only after the mine has reached level 2; the lab needs no more
    // than player level 12 and its single level.
    if (bonusOrder[0] == "dock") {
        w.Build("dock1", true);
        w.Build("mine1", true);
        w.Build("mine2", true);
        w.Build("dock2", true);
    } else {
        w.state->playerLevel = 12;
        w.Build("lab1", true);
    }
    // The maxed facility has moved from the front to the back of the two.
    EXPECT_EQ((std::vector<std::string>{bonusOrder[1], bonusOrder[0]}), Ids(*bonus));

    // Both safes maxed: the rules' order again.
    auto safes = list->groups()->get_Item(0)->facilities();
    const std::vector<std::string> safeOrder = Ids(*safes);
    // vault has one level and safe three, so these four builds bring both to their maximum. With
    // nothing left to put in front, the order is as before.
    w.Build("vault1", true);
    w.Build("safe1", true);
    w.Build("safe2", true);
    w.Build("safe3", true);
    EXPECT_EQ(safeOrder, Ids(*safes));

    // The tutorial's move: to its index, clamped into the list; another category's facility
    // changes nothing.
    auto incomes = list->groups()->get_Item(1)->facilities();
    const std::vector<std::string> incomeOrder = Ids(*incomes);
    ASSERT_EQ(2u, incomeOrder.size());
    const std::string a = incomeOrder[0], b = incomeOrder[1];
    // The moves start from the rules' order a, b. Moving b to 0 gives b, a; moving a to 7 is
    // clamped to the last place and gives b, a; moving b to -3 is clamped to 0. The id "safe" is
    // in another category, so this list keeps a, b.
    for (auto [id, index, expected] :
         {std::tuple{b, 0, std::vector<std::string>{b, a}},
          std::tuple{a, 7, std::vector<std::string>{b, a}},
          std::tuple{b, -3, std::vector<std::string>{b, a}},
          std::tuple{std::string("safe"), 0, std::vector<std::string>{a, b}}}) {
        SCOPED_TRACE(id + " to " + std::to_string(index));
        // The move of the case before is taken away first, so that each expectation is measured
        // from the rules' order.
        w.rules->RemoveExclusions<Ex::UI_MoveFacilityInList>();
        w.rules->AddExclusion(
            Ex::UI_MoveFacilityInList::Create(ferrox::NewString(id.c_str()), index));
        EXPECT_EQ(expected, Ids(*incomes));
    }
}

TEST_F(FacilityViewModelTest, TheExpandButtonRuleDisablesTheHeadersAndScrollLocks) {
    World w;
    auto list = List(w);
    // Both values are read before the rules are added, to prove that they change on a live list.
    EXPECT_TRUE(list->groups()->get_Item(0)->isEnabled()->get_value());
    EXPECT_FALSE(list->isScrollLocked()->get_value());
    w.rules->AddExclusion(Ex::UI_DisableElement::Create(UIElement::FacilitiesExpandButton));
    w.rules->AddExclusion(ferrox::New<Ex::UI_DisableFactionListScroll>());
    EXPECT_FALSE(list->groups()->get_Item(0)->isEnabled()->get_value());
    EXPECT_TRUE(list->isScrollLocked()->get_value());
}

TEST_F(FacilityViewModelTest, IncomeFollowsTheTimerAndEachCollectSendsOneOrder) {
    World w;
    w.Build("safe1", true);
    auto list = List(w);
    // safe1 holds 300, which caps the income.
    EXPECT_EQ(300, list->maxIncome()->get_value());
    EXPECT_FALSE(list->canCollect()->get_value());
    list->CollectIncome(); // nothing to collect: still one order
    EXPECT_EQ(1, w.orders->collections);
    w.Build("mine1", true);
    w.Build("mine2", true);
    EXPECT_EQ(360, list->incomePerHour()->get_value());
    // 360 an hour is 6 a minute, so 600 seconds bring 60. The clock alone moves here.
    w.clock->AddSeconds(600); // 60 collected, no state change
    EXPECT_FALSE(list->canCollect()->get_value());
    // The amount and canCollect are refreshed by the timer, so both appear after this step.
    timer->Step();
    EXPECT_TRUE(list->canCollect()->get_value());
    EXPECT_EQ(60, list->currentIncome()->get_value());
    list->CollectIncome();
    EXPECT_EQ(2, w.orders->collections);
    // The collect has emptied the rules' amount; the step makes the view model read it again.
    timer->Step();
    EXPECT_EQ(0, list->currentIncome()->get_value());
    EXPECT_FALSE(list->canCollect()->get_value());
}

TEST_F(FacilityViewModelTest, ConstructionCallsTheScreenCreatedRule) {
    World w;
    std::vector<std::string> calls;
    s_toggled = &calls;
    // The rule is added before the list exists, since it fires during construction and not on a
    // later change.
    w.rules->AddExclusion(Ex::UI_OnScreenCreated::Create(
        UIScreen::Facilities, System::Action<UIScreen>::Static([](UIScreen s) {
            s_toggled->push_back("created " + std::to_string(static_cast<int>(s)));
        })));
    // The result is not needed; the fixture keeps the list in `made` and destroys it.
    List(w);
    EXPECT_EQ(std::vector<std::string>{"created 10"}, calls);
    s_toggled = nullptr;
}

// ---- the base screens' dispatching delegates ----------------------------------------------

TEST_F(FacilityViewModelTest, EachDispatchingDelegateSendsANewEventPerCall) {
    World w;
    CRef c = DI::Container::New();
    auto nav = ferrox::New<RecordingState>();
    s_nav = nav;
    // The delegates look the navigation up by this name and dispatch to it, so a recorder
    // registered here receives their events.
    c->Register<UIIoC::Common::Fsm::IState>(ferrox::NewString("UINavigation"),
                                            [](CRef) -> ObjectRef { return s_nav; });
    w.Build("safe1", true);
    auto safe = w.rules->FindFacility(w.Facility("safe").Get());
    namespace FD = Game::Facilities::Details;
    namespace UN = Game::Facilities::UpgradeNotification;
    namespace GD = Game::Gear::Details;
    auto show = FD::DispatchingShowUpgradeNotification(c);
    show->Invoke(safe, UN::EventType::Finished, UN::OperationType::Upgrade);
    show->Invoke(safe, UN::EventType::Started, UN::OperationType::Construction);
    FD::DispatchingHideUpgradeNotification(c)->Invoke();
    // Null is enough for the gear calls, as this test looks at the class of the event and its
    // plain values.
    Game::Gear::DispatchingShowGearPurchase(c)->Invoke(nullptr);
    Game::Gear::DispatchingExitToGearShop(c)->Invoke();
    GD::DispatchingShowPurchaseStartedNotification(c)->Invoke(nullptr, GD::EventType::Started, 3);
    GD::DispatchingShowPurchaseFinishedNotification(c)->Invoke(nullptr, GD::EventType::Finished, 4);
    GD::DispatchingExitFromPurchaseNotification(c)->Invoke();
    // Two shows, one hide, and five calls of the gear screens make eight events, recorded in the
    // order of the calls.
    ASSERT_EQ(8u, nav->events.size());
    auto* first = dynamic_cast<UN::EvtShowUpgradeNotification*>(nav->events[0].Get());
    auto* second = dynamic_cast<UN::EvtShowUpgradeNotification*>(nav->events[1].Get());
    ASSERT_TRUE(first && second);
    // Different objects: a delegate that reused one event would let the second call overwrite the
    // values of the first.
    EXPECT_NE(first, second);
    EXPECT_EQ(safe.Get(), first->facility.Get());
    EXPECT_EQ(UN::EventType::Finished, first->eventType);
    EXPECT_EQ(UN::OperationType::Upgrade, first->operation);
    EXPECT_EQ(UN::EventType::Started, second->eventType);
    EXPECT_EQ(UN::OperationType::Construction, second->operation);
    std::vector<std::string> classes;
    for (auto& e : nav->events)
        classes.push_back(e->GetClass()->name);
    // The class names in order prove that each delegate sends its own kind of event.
    EXPECT_EQ((std::vector<std::string>{"EvtShowUpgradeNotification", "EvtShowUpgradeNotification",
                                        "EvtHideUpgradeNotification", "EvtShowGearDetails",
                                        "EvtExitToGearShop", "EvtShowPurchaseStartedNotification",
                                        "EvtShowPurchaseFinishedNotification",
                                        "EvtExitFromPurchaseNotification"}),
              classes);
    // Places 5 and 6 are the two purchase notifications, whose count and type must arrive
    // unchanged.
    auto* started = dynamic_cast<GD::EvtShowPurchaseStartedNotification*>(nav->events[5].Get());
    auto* finished = dynamic_cast<GD::EvtShowPurchaseFinishedNotification*>(nav->events[6].Get());
    ASSERT_TRUE(started && finished);
    EXPECT_EQ(3, started->gearCount);
    EXPECT_EQ(GD::EventType::Started, started->eventType);
    EXPECT_EQ(4, finished->gearCount);
    EXPECT_EQ(GD::EventType::Finished, finished->eventType);
    // Drops the static reference, so the recorder does not outlive the test.
    s_nav = nullptr;
}

// ---- the row view -------------------------------------------------------------------------

using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using Label = UIIoC::Common::Localization::LabelLocalization;

// A "FacilityItem" row with every widget as a child object.
struct Row {
    GoRef root;
    ferrox::Ref<FacilityItemView> view;
    // The objects by name, so that a test can ask for a widget without a field for it. Making a
    // second one of the same name replaces the entry.
    std::map<std::string, GoRef> objects;

    Row() {
        root = OndraEngine::GameObject::New(S("FacilityItem").Get());
        view = root->AddComponent<FacilityItemView>();
        // The name is shown in two labels, so that the test can see both being filled.
        view->NameLabels = ferrox::ArrayRef<ferrox::Ref<Label>>::New(2);
        view->NameLabels[0] = LabelAt("Name0");
        view->NameLabels[1] = LabelAt("Name1");
        view->IncomeGroup = At("IncomeGroup");
        view->CapacityGroup = At("CapacityGroup");
        view->EffectGroup = At("EffectGroup");
        view->IncomeLabel = LabelAt("IncomeLabel");
        view->CapacityLabel = LabelAt("CapacityLabel");
        view->EffectLabel = LabelAt("EffectLabel");
        view->LevelLabel = LabelAt("LevelLabel");
        view->StatusLabel = LabelAt("StatusLabel");
        view->StatusLabelBackground = At("StatusLabelBackground")->AddComponent<UISprite>();
        view->CostGroup = At("CostGroup");
        view->MoneyCostLabel = LabelAt("MoneyCostLabel");
        view->OpenButton = At("OpenButton")->AddComponent<UIButton>();
        view->UnlockedGroup = At("UnlockedGroup");
        view->LockedGroup = At("LockedGroup");
        view->NormalGroup = At("NormalGroup");
        view->OperationGroup = At("OperationGroup");
        view->TimerLabel = LabelAt("TimerLabel");
        view->ProgressSlider = At("ProgressSlider")->AddComponent<UISlider>();
        view->LockReasonLabel = LabelAt("LockReasonLabel");
        view->TutorialArrowDummy = At("TutorialArrowDummy");
    }
    // Taking the view model away first removes the bindings while the widgets still exist. The
    // alive tests allow for a test that has already destroyed the row.
    ~Row() {
        if (OndraEngine::IsAlive(view))
            view->set_viewModel(nullptr);
        if (OndraEngine::IsAlive(root))
            OndraEngine::Object::DestroyImmediate(root.Get());
    }
    // Creates a child of the row and returns it, so a component can be added in the same
    // expression.
    GoRef At(const char* name) {
        GoRef go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(root->get_transform().Get(), false);
        objects[name] = go;
        return go;
    }
    // The plain label goes on first, because the localized label works on the label of its own
    // object.
    ferrox::Ref<Label> LabelAt(const char* name) {
        GoRef go = At(name);
        go->AddComponent<UILabel>();
        return go->AddComponent<Label>();
    }
    std::string TextOf(const ferrox::Ref<Label>& label) {
        return Text(label->get_nonLocalizedText());
    }
    // The names of the groups that are active, in a fixed order.
    std::vector<std::string> Shown() {
        // Asks for objects that the constructor has made. A name missing from the map would be
        // added with a null reference and fail on the next call, so keep this list and the
        // constructor in step. LevelLabel is no group, but it is hidden in some situations.
        std::vector<std::string> shown;
        for (const char* name :
             {"IncomeGroup", "CapacityGroup", "EffectGroup", "CostGroup", "UnlockedGroup",
              "LockedGroup", "NormalGroup", "OperationGroup", "LevelLabel"})
            if (objects[name]->get_activeSelf())
                shown.push_back(name);
        return shown;
    }
};

TEST_F(FacilityViewModelTest, TheRowShowsEachSituationsGroupsPlateAndTexts) {
    World w;
    w.Build("mine1", true);
    Row row;
    row.view->set_viewModel(Item(w, "mine"));
    // An idle, owned income facility: no capacity, effect, lock or operation group.
    EXPECT_EQ((std::vector<std::string>{"IncomeGroup", "CostGroup", "UnlockedGroup", "NormalGroup",
                                        "LevelLabel"}),
              row.Shown());
    EXPECT_EQ("MINE", row.TextOf(row.view->NameLabels[0]));
    EXPECT_EQ("MINE", row.TextOf(row.view->NameLabels[1]));
    // The level is followed by the maximum in smaller, coloured type; the brackets are label
    // markup, not part of the number.
    EXPECT_EQ("1[sub][F9D130]/2[-][/sub]", row.TextOf(row.view->LevelLabel));
    EXPECT_EQ(Text(::Vorn::Localization::Strings::GetString("IDS_OWNED")),
              row.TextOf(row.view->StatusLabel));
    const OndraEngine::Color green = row.view->StatusLabelBackground->get_color();
    // The green part alone is enough to tell the plates apart: 178 for owned here and 66 for the
    // red plate below.
    EXPECT_FLOAT_EQ(178.0f / 255.0f, green.g);
    EXPECT_EQ("30", row.TextOf(row.view->MoneyCostLabel));
    // The tutorial finds its arrow's anchor by name, so the name is made from the facility's id.
    EXPECT_EQ("mineFacilityItem_ArrowDummy", Text(row.objects["TutorialArrowDummy"]->get_name()));
    EXPECT_TRUE(row.view->OpenButton->get_isEnabled());
    row.view->OpenButton->OnClick();
    EXPECT_EQ(std::vector<std::string>{"open"}, opened);

    // Recycled for a locked facility: the anchor follows, the lock shows.
    row.view->set_viewModel(Item(w, "lab"));
    EXPECT_EQ((std::vector<std::string>{"CostGroup", "LockedGroup"}), row.Shown());
    EXPECT_EQ("Unlocked at Level 12", row.TextOf(row.view->LockReasonLabel));
    EXPECT_EQ("labFacilityItem_ArrowDummy", Text(row.objects["TutorialArrowDummy"]->get_name()));
    EXPECT_EQ(Text(::Vorn::Localization::Strings::GetString("IDS_NOT_OWNED")),
              row.TextOf(row.view->StatusLabel));
    EXPECT_FLOAT_EQ(66.0f / 255.0f, row.view->StatusLabelBackground->get_color().g);

    // A first construction of a safe: the operation group, no level, a red plate.
    w.Build("safe1", false);
    row.view->set_viewModel(Item(w, "safe"));
    EXPECT_EQ(
        (std::vector<std::string>{"CapacityGroup", "CostGroup", "UnlockedGroup", "OperationGroup"}),
        row.Shown());
    // The countdown text needs one timer step. safe1 takes 60 seconds, which reads 00:01:00.
    timer->Step();
    EXPECT_EQ(Text(::Vorn::Localization::Strings::GetStringFormat("IDS_BUILDING", {"00:01:00"})),
              row.TextOf(row.view->TimerLabel));
    row.view->set_viewModel(nullptr);
    // Without a view model the anchor gets a neutral name, so the tutorial cannot find a row that
    // is no longer in use.
    EXPECT_EQ("xx", Text(row.objects["TutorialArrowDummy"]->get_name()));
}

TEST_F(FacilityViewModelTest, TheMaxedRowHidesItsCostAndTheTutorialDisablesItsButton) {
    World w;
    w.Build("vault1", true);
    // Without exceptions, so the rule covers each row. It is in place before the row is bound.
    w.rules->AddExclusion(Ex::UI_DisableFacilityButtons::New());
    Row row;
    row.view->set_viewModel(Item(w, "vault"));
    // CostGroup is missing because there is no further level to buy.
    EXPECT_EQ(
        (std::vector<std::string>{"CapacityGroup", "UnlockedGroup", "NormalGroup", "LevelLabel"}),
        row.Shown());
    EXPECT_EQ("100", row.TextOf(row.view->CapacityLabel));
    EXPECT_EQ(Text(::Vorn::Localization::Strings::GetString("IDS_LEVEL")),
              row.TextOf(row.view->StatusLabel));
    EXPECT_FALSE(row.view->OpenButton->get_isEnabled());
}

// What the row asked of the texture binding factory.
struct PictureAsked {
    // `icon` is the text read through the binding value, or "?" when the value was not a readable
    // text.
    std::string icon, folder;
    UITexture* widget = nullptr;
};
// A function holding a static list, since the factory below is a lambda without captures.
std::vector<PictureAsked>& PicturesAsked() {
    static std::vector<PictureAsked> asked;
    return asked;
}

TEST_F(FacilityViewModelTest, TheRowAsksForItsPictureUnderFacilities) {
    World w;
    w.Build("mine1", true);
    Row row;
    // The picture widget is not among those Row makes, so it is added here. It and the factory
    // have to be present before the view model is set.
    row.view->Icon = row.At("Icon")->AddComponent<UITexture>();
    row.view->Setup(UIIoC::Game::Common::Asset::TextureBindingFactory::Static(
        [](ObjectRef value, ferrox::Ref<UITexture> widget, ferrox::StringRef folder) -> ObjectRef {
            // The factory gets the readable value, not the text, so it must be cast before its
            // content can be checked.
            auto* readable =
                dynamic_cast<UIIoC::Common::ViewModels::IReadableValue<ferrox::StringRef>*>(
                    value.Get());
            PicturesAsked().push_back({readable ? Text(readable->get_value()) : std::string("?"),
                                       Text(folder), widget.Get()});
            // Null means that there is no binding to keep, which the row has to accept.
            return nullptr;
        }));
    // The list is static and is emptied before the action that is being measured.
    PicturesAsked().clear();
    row.view->set_viewModel(Item(w, "mine"));
    // Exactly one request: the row asks when it is bound, and not again.
    ASSERT_EQ(1u, PicturesAsked().size());
    EXPECT_EQ("mine_icon", PicturesAsked()[0].icon);
    EXPECT_EQ("Facilities/", PicturesAsked()[0].folder);
    EXPECT_EQ(row.view->Icon.Get(), PicturesAsked()[0].widget);
}

TEST_F(FacilityViewModelTest, CountsLevelsAndCountdownsReadAsTheScreenWrites) {
    namespace F = FacilityFormats;
    EXPECT_EQ("1,234", Text(F::Count(1234)));
    EXPECT_EQ("0", Text(F::Count(0)));
    EXPECT_EQ("3[sub][F9D130]/10[-][/sub]", Text(F::LevelFraction(3, 10)));
    EXPECT_EQ("12,900[sub][b]/hr[/b][/sub]", Text(F::HourlyIncome(12900, S("/hr"))));
    const auto seconds = [](std::int64_t s) {
        return System::TimeSpan::FromTicks(s * System::TimeSpan::TicksPerSecond);
    };
    // Hours are not turned into days: 37 hours stay 37, and 90061 seconds, a day and 1:01:01, read
    // 25:01:01.
    EXPECT_EQ("37:05:09", Text(F::Countdown(seconds(37 * 3600 + 5 * 60 + 9))));
    EXPECT_EQ("100:00:01", Text(F::Countdown(seconds(100 * 3600 + 1))));
    EXPECT_EQ("25:01:01", Text(F::Countdown(seconds(90061))));
    // A negative rest, possible when the clock runs past the end, reads as zero.
    EXPECT_EQ("00:00:00", Text(F::Countdown(seconds(-4))));
}

// ---- the details dialog ---------------------------------------------------------------------

namespace D = Details;
using D::DetailsViewModel;

// The details over the world, with a spend-money command that pays when the player has the
// amount (else it records the shortfall and keeps the purchase for the test), a message
// command and a notification request that record, and seen marks in memory.
class FacilityDetailsTest : public FacilityViewModelTest {
protected:
    // The static log pointer is set for the lambdas without captures, and a purchase left by an
    // earlier test is dropped.
    void SetUp() override {
        FacilityViewModelTest::SetUp();
        s_log = &log;
        s_pending = nullptr;
        prefs = ferrox::New<MemoryPrefs>();
    }
    // The statics are cleared before the base destroys the view models. A recording lambda that
    // ran after this point would write through a null log.
    void TearDown() override {
        s_log = nullptr;
        s_pending = nullptr;
        s_world = nullptr;
        FacilityViewModelTest::TearDown();
    }
    // The dialog over the world's orders, or over `orders` when given; with the sounds and
    // the analytics events when given.
    ferrox::Ref<DetailsViewModel> Details(World& w, const char* id, ObjectRef orders = nullptr,
                                          ObjectRef audio = nullptr, ObjectRef events = nullptr) {
        s_world = &w;
        auto spend = Common::NotEnoughMoney::SpendMoneyDialogCommand::Static(
            [](std::int32_t amount, M::Enums::Resource resource, ferrox::Ref<System::Action<>>,
               ferrox::Ref<System::Action<>> onPurchase,
               ferrox::Ref<M::Enums::AnalyticSinkInfo> item) {
                const std::string what =
                    std::string(resource == M::Enums::Resource::HC ? "gold " : "money ") +
                    std::to_string(amount) + " for " + Text(item->itemName);
                // Compares the balance and deducts nothing itself. Paying is left to the order
                // that onPurchase goes on to send.
                if (s_world->state->resources->get_Item(resource) >= amount) {
                    s_log->push_back("pay " + what);
                    onPurchase->Invoke();
                } else {
                    s_log->push_back("short " + what);
                    // Kept and not run, so the test decides when, and whether, the pop-up's
                    // purchase goes through.
                    s_pending = onPurchase;
                }
            });
        auto message = Common::MessageDialogCommand::Static(
            [](ferrox::StringRef caption, ferrox::StringRef text, ferrox::Ref<System::Action<>>) {
                s_log->push_back("message " + Text(caption) + ": " + Text(text));
                return ferrox::Ref<System::Action<>>();
            });
        // Records the announcements in words, such as "started construction".
        auto notify = D::NotificationRequest::Static([](D::EventType e, D::OperationType op) {
            s_log->push_back(std::string(e == D::EventType::Started ? "started " : "finished ") +
                             (op == D::OperationType::Upgrade ? "upgrade" : "construction"));
        });
        // Without `orders` the world's own facade is used. `audio` and `events` may stay null; the
        // dialog then plays and reports nothing.
        auto vm = DetailsViewModel::New(
            w.rules, orders ? orders : ObjectRef(w.orders), audio, spend, w.Facility(id), notify,
            message, System::Action<>::Static([] { s_log->push_back("close"); }), prefs, events);
        vm->Setup(timer);
        made.push_back(vm);
        return vm;
    }
    // The localized text of a key, so that the expectations do not depend on the wording of the
    // language file.
    static std::string Str(const char* key) {
        return Text(::Vorn::Localization::Strings::GetString(key));
    }
    std::vector<std::string> log;
    ferrox::Ref<MemoryPrefs> prefs;
    // Written through by the lambdas above; `s_pending` holds the purchase that waits for money,
    // `s_hide` the notification's close action.
    static inline std::vector<std::string>* s_log = nullptr;
    static inline ferrox::Ref<System::Action<>> s_pending, s_hide;
    static inline ObjectRef s_notification;
};

TEST_F(FacilityDetailsTest, AnIncomeFacilityIsAlwaysBuiltAsAConstruction) {
    World w;
    auto mine = Details(w, "mine");
    EXPECT_EQ(1, prefs->values["mine"]); // opened: seen
    EXPECT_EQ(0, mine->level()->get_value());
    EXPECT_FALSE(mine->isOwned()->get_value());
    // Not owned yet, and still 12: before the first build the dialog shows what level 1 would
    // bring, 12.9 cut to 12.
    EXPECT_EQ(12, mine->hourlyIncome()->get_value());
    EXPECT_EQ(UpgradeFiction::Quantitive, mine->upgradeFiction()->get_value());
    EXPECT_EQ(0, mine->timeLeft()->get_value().Ticks());
    EXPECT_EQ(0.0f, mine->operationProgress()->get_value());
    EXPECT_TRUE(mine->canUpgrade()->get_value());
    // Buying and confirming are alternatives: the dialog offers one or the other, and neither
    // while a build runs.
    EXPECT_FALSE(mine->canConfirm()->get_value());
    EXPECT_FALSE(mine->isLockVisible()->get_value());
    EXPECT_FALSE(mine->isNextLevelVisible()->get_value());

    mine->Purchase();
    // The payment comes first, the announcement after it, once the rules have taken the build. The
    // item name is the upgrade's id with "_up".
    EXPECT_EQ((std::vector<std::string>{"pay money 20 for mine1_up", "started construction"}), log);
    EXPECT_EQ(std::vector<std::string>{"upgrade mine1"}, w.orders->sent);
    EXPECT_TRUE(mine->isBusy()->get_value());
    EXPECT_TRUE(mine->canSpeedUp()->get_value());
    EXPECT_FALSE(mine->canUpgrade()->get_value());
    EXPECT_FALSE(mine->canConfirm()->get_value());
    // The countdown is filled by the timer and not by the purchase.
    timer->Step();
    EXPECT_EQ(3600.0, mine->timeLeft()->get_value().TotalSeconds());
    // Cleared so that the next expectation holds just what the end of the build adds.
    log.clear();
    w.Pass(3600);
    EXPECT_EQ(std::vector<std::string>{"finished construction"}, log);
    EXPECT_TRUE(mine->isOwned()->get_value());
    log.clear();
    // From level 1 to 2, and still announced as a construction: an income facility gains another
    // unit, where a safe would be upgraded.
    mine->Purchase();
    w.Pass(100);
    EXPECT_EQ((std::vector<std::string>{"pay money 30 for mine2_up", "started construction",
                                        "finished construction"}),
              log);
}

TEST_F(FacilityDetailsTest, ASafeAtLevelTwoIsUpgradedAndABonusFirstBuiltIsConstructed) {
    World w;
    w.Build("safe1", true);
    w.Build("safe2", true);
    auto safe = Details(w, "safe");
    // 600 is the second level's capacity and 900 that of the third, the one on offer.
    EXPECT_EQ(600, safe->safeCapacity()->get_value());
    EXPECT_EQ(900, safe->nextSafeCapacity()->get_value());
    EXPECT_TRUE(safe->isNextLevelVisible()->get_value());
    EXPECT_EQ(UpgradeFiction::Qualitive, safe->upgradeFiction()->get_value());
    // safe3 costs 90 and takes 7200 seconds. The safe is owned, so start and finish are told as an
    // upgrade.
    safe->Purchase();
    w.Pass(7200);
    EXPECT_EQ((std::vector<std::string>{"pay money 90 for safe3_up", "started upgrade",
                                        "finished upgrade"}),
              log);
    log.clear();
    auto dock = Details(w, "dock");
    // dock1 has no building time, but it ends when the durables are next checked and not within
    // the purchase. Passing one second triggers that check. A first level is announced as a
    // construction.
    dock->Purchase();
    w.Pass(1);
    EXPECT_EQ((std::vector<std::string>{"pay money 5 for dock1_up", "started construction",
                                        "finished construction"}),
              log);
}

TEST_F(FacilityDetailsTest, TheMaximumLevelAndTheFirstUnmetRequirementLock) {
    World w(kTower);
    // vault has a single level in the records, so this one build is its maximum.
    w.Build("vault1", true);
    auto vault = Details(w, "vault");
    EXPECT_EQ(Str("IDS_MAXIMUM_LEVEL_ACHIEVED"), Text(vault->lockDescription()->get_value()));
    EXPECT_TRUE(vault->isLockVisible()->get_value());
    EXPECT_FALSE(vault->isNextLevelVisible()->get_value());
    // With no level to buy, the dialog offers its confirm button instead of the purchase.
    EXPECT_TRUE(vault->canConfirm()->get_value());
    EXPECT_FALSE(vault->canUpgrade()->get_value());
    // There is no next level to read from, so the capacity is 0, and nextEffect holds a
    // placeholder that the hidden section does not show.
    EXPECT_EQ(0, vault->nextSafeCapacity()->get_value());
    EXPECT_EQ("You shouldn't see this", Text(vault->nextEffect()->get_value()));

    // Two requirements are unmet, and the player's level is the one named.
    auto tower = Details(w, "tower"); // player level and the mine both unmet
    EXPECT_EQ(
        Text(::Vorn::Localization::Strings::GetStringFormat("IDS_REACH_LEVEL_X_TO_UNLOCK", {12})),
        Text(tower->lockDescription()->get_value()));
    EXPECT_FALSE(tower->canUpgrade()->get_value());
    EXPECT_TRUE(tower->canConfirm()->get_value());
    // A direct write to the state does not notify anyone. The build that follows raises the state
    // change that makes the dialog read the level again.
    w.state->playerLevel = 12;
    w.Build("safe1", true); // a state change: the mine is what is missing now
    // With level 12 reached, the text names the other requirement: the mine, in capitals, at level
    // 2.
    EXPECT_EQ(Text(::Vorn::Localization::Strings::GetStringFormat(
                  "IDS_BUIL_X_LEVEL_Y_TO_INCREASE_THE_MAXIMUM_CAPACITY_AND_UNLOCK_MORE_"
                  "FACILITIES_LIKE_THIS_ONE",
                  {"MINE", 2})),
              Text(tower->lockDescription()->get_value()));
}

TEST_F(FacilityDetailsTest, AnotherBuildRunningShowsTheMessageAndSendsNothing) {
    World w;
    // safe1 is left running for its 60 seconds and occupies the builder.
    w.Build("safe1", false);
    auto mine = Details(w, "mine");
    // The button stays available on purpose. The conflict is reported when the player presses it,
    // not by disabling it.
    EXPECT_TRUE(mine->canUpgrade()->get_value());
    mine->Purchase();
    EXPECT_EQ((std::vector<std::string>{"message " + Str("IDS_FAILED") + ": " +
                                        Str("IDS_CANNOT_BUILD_TWO_FACILITIES_SIMULTANEOUSLY")}),
              log);
    // The message replaces the payment too: the log has no "pay" entry and no order went out.
    EXPECT_TRUE(w.orders->sent.empty());
}

TEST_F(FacilityDetailsTest, TooLittleMoneyWaitsForThePopUpAndARefusalIsNotAnnounced) {
    World w;
    // safe1 costs 10, so 5 is not enough.
    w.state->resources->set_Item(M::Enums::Resource::Money, 5);
    auto safe = Details(w, "safe");
    safe->Purchase();
    EXPECT_EQ(std::vector<std::string>{"short money 10 for safe1_up"}, log);
    EXPECT_TRUE(w.orders->sent.empty());
    ASSERT_TRUE(s_pending);
    // The pop-up closed without buying the shortfall, then its purchase ran anyway: the rules
    // refuse the build, so nothing is announced.
    log.clear();
    // The balance is still 5. The order goes out and the rules refuse it, so the log stays empty:
    // an announcement depends on the build having started, not on the order.
    s_pending->Invoke();
    EXPECT_EQ(std::vector<std::string>{"upgrade safe1"}, w.orders->sent);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(safe->isBusy()->get_value());
    // The pop-up bought the missing money: the order goes and the start is announced.
    w.state->resources->set_Item(M::Enums::Resource::Money, 10);
    // The same stored action runs again, now with exactly the price in hand, which is enough.
    s_pending->Invoke();
    EXPECT_EQ(std::vector<std::string>{"started construction"}, log);
    EXPECT_TRUE(safe->isBusy()->get_value());
}

TEST_F(FacilityDetailsTest, TheSpendMoneyCommandAsksForTheShortfallThenTheBuildGoes) {
    // The shared dialogs' own spend-money command over the rules: short of money it dispatches
    // the pop-up's event, whose purchase runs the build once the money is there.
    World w;
    s_world = &w;
    w.state->resources->set_Item(M::Enums::Resource::Money, 5);
    CRef c = DI::Container::New();
    // Registers the real spend-money command, in place of the recording one that Details() uses.
    Common::NotEnoughMoney::NotEnoughMoneyRegistration::Register(c);
    c->Register<M::Rules::IPlayInfo>([](CRef) -> ObjectRef { return s_world->rules; });
    auto nav = ferrox::New<RecordingState>();
    s_nav = nav;
    c->Register<UIIoC::Common::Fsm::IState>(S("UINavigation"),
                                            [](CRef) -> ObjectRef { return s_nav; });
    // The command asks for this action when it can pay at once. The log shows whether and when it
    // was called.
    c->Register<UIIoC::Game::Common::HideSuperDialog>([](CRef) {
        return UIIoC::Game::Common::HideSuperDialog::Static(
            [] { s_log->push_back("super dialog hidden"); });
    });
    // The dialog is built by hand here, because Details() would bring its own spend command.
    auto notify = D::NotificationRequest::Static([](D::EventType e, D::OperationType op) {
        s_log->push_back(std::string(e == D::EventType::Started ? "started " : "finished ") +
                         (op == D::OperationType::Upgrade ? "upgrade" : "construction"));
    });
    auto message = Common::MessageDialogCommand::Static(
        [](ferrox::StringRef, ferrox::StringRef text, ferrox::Ref<System::Action<>>) {
            s_log->push_back("message " + Text(text));
            return ferrox::Ref<System::Action<>>();
        });
    auto vm = DetailsViewModel::New(
        w.rules, w.orders, nullptr, c->Resolve<Common::NotEnoughMoney::SpendMoneyDialogCommand>(),
        w.Facility("safe"), notify, message, System::Action<>::Static([] {}), prefs, nullptr);
    vm->Setup(timer);
    made.push_back(vm);
    vm->Purchase();
    EXPECT_TRUE(w.orders->sent.empty());
    // Short of money, the command sends one event to the navigation and leaves the purchase to it.
    ASSERT_EQ(1u, nav->events.size());
    auto* shortfall = dynamic_cast<Common::EvtShowNotEnoughMoney*>(nav->events[0].Get());
    ASSERT_TRUE(shortfall);
    // The event carries the full price of 10, not the 5 that are missing.
    EXPECT_EQ(10, shortfall->amount);
    ASSERT_TRUE(shortfall->onPurchase);
    // The pop-up bought the missing money, then ran the purchase.
    w.state->resources->set_Item(M::Enums::Resource::Money, 10);
    // Running the event's action continues the build where it stopped; the command does not have
    // to be called again.
    shortfall->onPurchase->Invoke();
    EXPECT_EQ(std::vector<std::string>{"upgrade safe1"}, w.orders->sent);
    EXPECT_EQ(std::vector<std::string>{"started construction"}, log);
    // With the money in hand the command closes the super dialog and buys at once.
    w.Pass(60); // the construction ends
    w.state->resources->set_Item(M::Enums::Resource::Money, 1000);
    // A second dialog over the same safe, now at level 1, so the purchase is safe2 for 50 and is
    // told as an upgrade.
    auto again = DetailsViewModel::New(
        w.rules, w.orders, nullptr, c->Resolve<Common::NotEnoughMoney::SpendMoneyDialogCommand>(),
        w.Facility("safe"), notify, message, System::Action<>::Static([] {}), prefs, nullptr);
    again->Setup(timer);
    made.push_back(again);
    log.clear();
    again->Purchase();
    EXPECT_EQ((std::vector<std::string>{"super dialog hidden", "started upgrade"}), log);
    // Still the one event from before: with enough money no pop-up is asked for.
    EXPECT_EQ(1u, nav->events.size());
    s_nav = nullptr;
}

TEST_F(FacilityDetailsTest, ASpeedUpForGoldFinishesTheBuildAndWithoutGoldWaits) {
    World w;
    w.Build("safe1", true);
    w.Build("safe2", false);
    auto safe = Details(w, "safe");
    // Read once and used in the expectations, so the test does not depend on the formula of the
    // price.
    const std::int32_t price = safe->speedUpHCCost()->get_value();
    EXPECT_GT(price, 0);
    // Half of safe2's 3600 seconds. The progress follows the timer, while the price stays as it
    // was, since no state change took place.
    w.clock->AddSeconds(1800);
    timer->Step();
    EXPECT_EQ(price, safe->speedUpHCCost()->get_value()); // read on state changes only
    EXPECT_FLOAT_EQ(0.5f, safe->operationProgress()->get_value());

    w.state->resources->set_Item(M::Enums::Resource::HC, 0);
    // No gold at all: the shortfall is recorded under the upgrade's id with "_speedup", and no
    // order is sent.
    safe->Speedup();
    EXPECT_EQ(
        std::vector<std::string>{"short gold " + std::to_string(price) + " for safe2_speedup"},
        log);
    EXPECT_TRUE(w.orders->sent.empty());

    log.clear();
    w.state->resources->set_Item(M::Enums::Resource::HC, 5000);
    // Enough gold: the order goes out, and the finish is announced as if the time had run out.
    safe->Speedup();
    EXPECT_EQ((std::vector<std::string>{"pay gold " + std::to_string(price) + " for safe2_speedup",
                                        "finished upgrade"}),
              log);
    // One order in total, which shows that the refused attempt sent nothing.
    EXPECT_EQ(std::vector<std::string>{"speedup"}, w.orders->sent);
    EXPECT_FALSE(safe->isBusy()->get_value());
    EXPECT_EQ(2, safe->level()->get_value());
}

// A paid speed-up reports the gold it cost to the analytics hub as a store speed-up of the
// facility's level, and a paid build and a paid speed-up each play the building sound; a
// speed-up the player cannot pay reports and plays nothing.
TEST_F(FacilityDetailsTest, APaidSpeedUpIsReportedAndBuildsPlayTheirSound) {
    World w;
    w.Build("safe1", true);
    auto sounds = ferrox::New<Audio::Testing::RecordingAudioManager>();
    // Filters the recorder's calls to the sounds, so other audio calls do not disturb the
    // comparison.
    const auto played = [&] { return sounds->Only(Audio::Testing::AudioCall::Sound); };
    auto events = Services::Analytics::GameEvents::New();
    // The hub's handler is replaced with one that writes the item's fields in a single line, so
    // that one comparison covers them all.
    events->OnSpeedUp = Services::Analytics::GameEventTypes::OnItemInfo::Static(
        [](ferrox::Ref<M::Enums::AnalyticItemInfo> info) {
            s_log->push_back(
                "speed-up event " + Text(info->itemName) + " " + Text(info->itemCategory) + " " +
                Text(info->source) + "/" + Text(info->sourceType) + " currency " +
                std::to_string(static_cast<int>(info->itemCurrency)) + " amount " +
                std::to_string(info->currencyAmount) + " x" + std::to_string(info->quantity));
        });
    auto safe = Details(w, "safe", nullptr, sounds, events);
    safe->Purchase();
    ASSERT_TRUE(safe->isBusy()->get_value());
    // The paid build has played its sound once.
    EXPECT_EQ(std::vector<std::string>{"sound ConstructionBuild"}, played());
    const std::int32_t price = safe->speedUpHCCost()->get_value();
    ASSERT_GT(price, 0);

    log.clear();
    w.state->resources->set_Item(M::Enums::Resource::HC, 0);
    safe->Speedup();
    EXPECT_EQ(
        std::vector<std::string>{"short gold " + std::to_string(price) + " for safe2_speedup"},
        log);
    // Still one sound: the speed-up without gold adds neither a sound nor an event.
    EXPECT_EQ(1u, played().size());

    log.clear();
    w.state->resources->set_Item(M::Enums::Resource::HC, 5000);
    safe->Speedup();
    const std::string amount = std::to_string(price);
    // The order is payment, end of the build, then the report. The amount reported is the price
    // that was shown before the payment.
    EXPECT_EQ((std::vector<std::string>{
                  "pay gold " + amount + " for safe2_speedup", "finished upgrade",
                  "speed-up event safe2_speedup FACILITY FACILITY/STORE currency 2 amount " +
                      amount + " x1"}),
              log);
    // The second entry comes from the paid speed-up.
    EXPECT_EQ((std::vector<std::string>{"sound ConstructionBuild", "sound ConstructionBuild"}),
              played());
}

// The player's path: the dialog is open before the build starts, then the build is sped up from
// it; the price follows the started build and the speed-up finishes it.
TEST_F(FacilityDetailsTest, ABuildStartedFromTheOpenDialogIsSpedUpFromIt) {
    World w;
    w.Build("safe1", true);
    auto safe = Details(w, "safe");
    // Nothing is being built, so there is nothing to pay for.
    EXPECT_EQ(0, safe->speedUpHCCost()->get_value());
    safe->Purchase();
    ASSERT_TRUE(safe->isBusy()->get_value());
    // The start of the build is a state change, so the open dialog has the price without a timer
    // step.
    const std::int32_t price = safe->speedUpHCCost()->get_value();
    EXPECT_GT(price, 0);
    log.clear();
    w.state->resources->set_Item(M::Enums::Resource::HC, 5000);
    safe->Speedup();
    EXPECT_EQ((std::vector<std::string>{"pay gold " + std::to_string(price) + " for safe2_speedup",
                                        "finished upgrade"}),
              log);
    EXPECT_EQ(2, safe->level()->get_value());
}

// The player's order path: the order facade in offline emulation over the client's order
// executor and pipeline. A first level without a building time is done at the next check of the
// durables (nothing is left to speed up, so the price is 0); the next level's upgrade runs, has a
// price, and its speed-up finishes it.
TEST_F(FacilityDetailsTest, ThroughThePlayersOrderPathAFreeBuildEndsAtOnceAndATimedOneIsSpedUp) {
    // vault gets a second level that takes 600 seconds, so the same facility covers both the
    // untimed and the timed case.
    World w(
        R"(<r refClass="FacilityUpgradeRef" id="vault2" tag="vault" level="2" upgCost="7" upgTime="600" safeCapacity="200"/>)");
    // The steps work on the world's reference and rules, so orders that pass through the pipeline
    // change the same state the dialog reads.
    auto steps = Tarnwick::Game::Orders::PipelineStepsFactoryImpl::New(
        {}, w.reference.Get(), w.rules, ferrox::NewString("player-1"));
    // The executor asks this factory for a pipeline builder; it is bound to the steps, which it
    // must hold on to for as long as orders can run.
    auto executor = ClientKit::Orders::OrderExecutorImpl::New(
        ClientKit::Orders::PipelineFactory::Bind(
            steps,
            [](Tarnwick::Game::Orders::PipelineStepsFactoryImpl* factory) {
                return ObjectRef(
                    ClientKit::Orders::PipelineBuilderImpl::New(
                        ferrox::Ref<Tarnwick::Game::Orders::PipelineStepsFactoryImpl>(factory))
                        .Get());
            }),
        {}, steps, ferrox::New<Tarnwick::Game::Orders::TargetsFactoryImpl>());
    auto facade = Tarnwick::Game::Play::PlayOrders::New(
        nullptr, nullptr, executor, nullptr, w.rules, nullptr, nullptr, true, nullptr, nullptr);
    w.state->resources->set_Item(M::Enums::Resource::HC, 5000);
    // The facade takes the place of LocalOrders, so `w.orders->sent` stays empty here and the log
    // is the evidence.
    auto vault = Details(w, "vault", facade);
    vault->Purchase();
    EXPECT_EQ((std::vector<std::string>{"pay money 5 for vault1_up", "started construction"}), log);
    log.clear();
    // vault1 has no upgTime, so the first check after any time has passed ends it.
    w.Pass(1);
    EXPECT_EQ(std::vector<std::string>{"finished construction"}, log);
    EXPECT_EQ(1, vault->level()->get_value());
    EXPECT_FALSE(vault->isBusy()->get_value());
    EXPECT_EQ(0, vault->speedUpHCCost()->get_value());
    log.clear();
    // With no build running the call leaves no trace: no payment, no message and no announcement.
    vault->Speedup();
    EXPECT_TRUE(log.empty());
    vault->Purchase();
    EXPECT_EQ((std::vector<std::string>{"pay money 7 for vault2_up", "started upgrade"}), log);
    ASSERT_TRUE(vault->isBusy()->get_value());
    const std::int32_t price = vault->speedUpHCCost()->get_value();
    EXPECT_GT(price, 0);
    log.clear();
    vault->Speedup();
    EXPECT_EQ((std::vector<std::string>{"pay gold " + std::to_string(price) + " for vault2_speedup",
                                        "finished upgrade"}),
              log);
    EXPECT_EQ(2, vault->level()->get_value());
    // The gold was taken exactly once, by the order itself; the recording spend command does not
    // deduct.
    EXPECT_EQ(5000 - price, w.state->resources->get_Item(M::Enums::Resource::HC));
}

TEST_F(FacilityDetailsTest, TheTutorialClosesTheDialogAndLocksItsCloseButton) {
    World w;
    auto safe = Details(w, "safe");
    // Open to begin with, so the false below is the rule's effect on a live dialog.
    EXPECT_TRUE(safe->isCloseButtonEnabled()->get_value());
    w.rules->AddExclusion(Ex::UI_DisableElement::Create(UIElement::FacilityDetailsCloseButton));
    EXPECT_FALSE(safe->isCloseButtonEnabled()->get_value());
    EXPECT_TRUE(log.empty());
    // The rule names this dialog's screen, and adding it runs the close action at once. The
    // earlier rule disabled just the button and closed nothing, as the empty log shows.
    w.rules->AddExclusion(Ex::UI_CloseScreen::Create(UIScreen::FacilityDetails));
    EXPECT_EQ(std::vector<std::string>{"close"}, log);
}

// ---- the upgrade notification --------------------------------------------------------------

namespace UN = Game::Facilities::UpgradeNotification;

TEST_F(FacilityDetailsTest, TheNotificationNamesTheFacilityAndOnlyAFinishedOneCallsTheHook) {
    World w;
    w.Build("mine1", true);
    auto mine = w.rules->FindFacility(w.Facility("mine").Get());
    // The hook is present for both notifications, so its absence in the first log is a result of
    // the event type.
    w.rules->AddExclusion(Ex::UI_OnScreenDestroyed::Create(
        UIScreen::FacilityUpgradeComplete, System::Action<UIScreen>::Static([](UIScreen s) {
            s_log->push_back("hook " + std::to_string(static_cast<int>(s)));
        })));
    auto close = System::Action<>::Static([] { s_log->push_back("close"); });
    auto started = UN::UpgradeNotificationViewModel::New(w.rules, mine, UN::EventType::Started,
                                                         UN::OperationType::Construction, close);
    EXPECT_EQ("Mine", Text(started->facilityName()->get_value()));
    EXPECT_EQ("mine_icon", Text(started->icon()->get_value()));
    started->Close();
    // A started build closes without calling the hook.
    EXPECT_EQ(std::vector<std::string>{"close"}, log);
    log.clear();
    auto finished = UN::UpgradeNotificationViewModel::New(w.rules, mine, UN::EventType::Finished,
                                                          UN::OperationType::Upgrade, close);
    finished->Close();
    // The close action runs before the hook; 12 is the number of the screen passed to it.
    EXPECT_EQ((std::vector<std::string>{"close", "hook 12"}), log);
    // No state record: empty texts, nothing raised.
    auto none = UN::UpgradeNotificationViewModel::New(w.rules, nullptr, UN::EventType::Started,
                                                      UN::OperationType::Upgrade, close);
    EXPECT_EQ("", Text(none->facilityName()->get_value()));
    // These view models are made directly and are not in `made`, so the test has to destroy them
    // itself.
    started->Destroy();
    finished->Destroy();
    none->Destroy();
}

TEST_F(FacilityDetailsTest, TheNotificationViewShowsItsTextsAndAnEmptyRibbonClosesAtOnce) {
    EXPECT_STREQ("IDS_INITIATED_CONSTRUCTION_OF",
                 UN::OperationTextKey(UN::OperationType::Construction, UN::EventType::Started));
    EXPECT_STREQ("IDS_FINISHED_CONSTRUCTION_OF",
                 UN::OperationTextKey(UN::OperationType::Construction, UN::EventType::Finished));
    EXPECT_STREQ("IDS_INITIATED_UPGRADE_OF",
                 UN::OperationTextKey(UN::OperationType::Upgrade, UN::EventType::Started));
    EXPECT_STREQ("IDS_FINISHED_UPGRADE_OF",
                 UN::OperationTextKey(UN::OperationType::Upgrade, UN::EventType::Finished));
    // The notification needs a real state record for its name, which is why the mine is built
    // first.
    World w;
    w.Build("mine1", true);
    auto vm = UN::UpgradeNotificationViewModel::New(
        w.rules, w.rules->FindFacility(w.Facility("mine").Get()), UN::EventType::Started,
        UN::OperationType::Construction,
        System::Action<>::Static([] { s_log->push_back("close"); }));
    GoRef root = OndraEngine::GameObject::New(S("UpgradeNotificationDialog").Get());
    auto view = root->AddComponent<UN::UpgradeNotificationView>();
    Row labels; // a holder for the view's labels
    view->NameLabel = labels.LabelAt("NameLabel");
    view->OperationLebel = labels.LabelAt("OperationLebel");
    // The curves, the picture and the effect are left out, which leaves an empty animation.
    view->CloseButton = labels.At("CloseButton")->AddComponent<UIButton>();
    // Setting the view model wires the view, and with no curves the close has already happened
    // when this call returns.
    view->set_viewModel(vm);
    EXPECT_EQ("MINE", Text(view->NameLabel->get_nonLocalizedText()));
    EXPECT_EQ(Str("IDS_INITIATED_CONSTRUCTION_OF"),
              Text(view->OperationLebel->get_nonLocalizedText()));
    // A prefab without curves has nothing to play: the ribbon ends, and closes, at once.
    EXPECT_EQ(std::vector<std::string>{"close"}, log);
    view->CloseButton->OnClick();
    // The button goes to the view model directly and closes a second time, as nothing in between
    // remembers the first.
    EXPECT_EQ((std::vector<std::string>{"close", "close"}), log);
    // The view model is removed before the object, so the bindings end while the widgets are
    // alive.
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(root.Get());
    vm->Destroy();
}

// A ribbon that outlasts the notification: the countdown or the button closes it, not its end.
TEST_F(FacilityDetailsTest, ALongRibbonClosesAfterFourAndAHalfSecondsOrAtOnceOnItsButton) {
    World w;
    w.Build("mine1", true);
    // A new view model for each case. No hook rule is added, so a finished notification logs
    // nothing but its close.
    auto make = [&] {
        return UN::UpgradeNotificationViewModel::New(
            w.rules, w.rules->FindFacility(w.Facility("mine").Get()), UN::EventType::Finished,
            UN::OperationType::Upgrade,
            System::Action<>::Static([] { s_log->push_back("close"); }));
    };
    struct Case {
        bool tap; // the close button during the first group, else the countdown
    };
    for (const Case c : {Case{false}, Case{true}}) {
        Row widgets;
        GoRef root = OndraEngine::GameObject::New(S("UpgradeNotificationDialog").Get());
        auto view = root->AddComponent<UN::UpgradeNotificationView>();
        // Just the logo gets a curve. One is enough to keep the sequence running.
        GoRef logo = widgets.At("SorvaneLogo");
        logo->AddComponent<UISprite>();
        auto alpha = logo->AddComponent<UIAnimationCurvesColor>();
        alpha->AnimateColorA = true;
        // Six seconds long, so it outlasts the 4.5 seconds of the countdown and cannot be what
        // closes the window.
        alpha->ColorA = OndraEngine::AnimationCurve::Linear(0.0f, 0.0f, 6.0f, 1.0f);
        // The length has to be worked out before the view starts the curve; an animation of
        // unknown length could end at once.
        alpha->CalculateAnimationTime();
        view->SorvaneLogoAlphaCurve = alpha;
        view->CloseButton = widgets.At("CloseButton")->AddComponent<UIButton>();
        auto vm = make();
        view->set_viewModel(vm);
        EXPECT_TRUE(log.empty()); // the ribbon plays on
        if (c.tap) {
            view->CloseButton->OnClick();
            EXPECT_EQ(std::vector<std::string>{"close"}, log);
        } else {
            // 4.5 - 4.4 leaves 0.1, so nothing happens yet; the next step of 0.2 passes zero and
            // closes.
            view->Tick(4.4f);
            EXPECT_TRUE(log.empty());
            view->Tick(0.2f);
            EXPECT_EQ(std::vector<std::string>{"close"}, log);
            view->Tick(1.0f); // the countdown closes once
            EXPECT_EQ(1u, log.size());
        }
        view->set_viewModel(nullptr);
        OndraEngine::Object::DestroyImmediate(root.Get());
        vm->Destroy();
        // The log is shared by both cases and has to start empty for the next.
        log.clear();
    }
}

TEST_F(FacilityDetailsTest, TheNotificationsRegistrationMakesAStartableDialogState) {
    CRef c = DI::Container::New();
    // The container holds this registration and nothing else. Making a state must therefore not
    // ask for the play rules or a prefab; that is left until it is started.
    ferrox::New<UN::UpgradeNotificationRegistration>()->Register(c.Get());
    auto factory = c->Resolve<UN::UpgradeNotificationUIStateFactory>();
    ASSERT_TRUE(factory);
    ObjectRef first = factory->Invoke(System::Action<>::Static([] {}));
    ObjectRef second = factory->Invoke(System::Action<>::Static([] {}));
    ASSERT_TRUE(first);
    // Two calls give two states, so a notification does not share the state of an earlier one.
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_TRUE(ferrox::IsInstanceOf(first.Get(), ferrox::ClassOf<Common::StartableUIState>()));
}

// ---- the details dialog's view and registration ----------------------------------------

TEST_F(FacilityDetailsTest, TheDetailsTextsOfLevelsAndCountdowns) {
    EXPECT_EQ("3[f9d130][sub]/10[/sub][-]", Text(D::DetailsLevelText(3, 10)));
    const auto seconds = [](std::int64_t s) {
        return System::TimeSpan::FromTicks(s * System::TimeSpan::TicksPerSecond);
    };
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds.
    EXPECT_EQ("01:02:05", D::DetailsTimeLeftText(seconds(3725)));
    // Unlike the row's countdown, the dialog splits off days: 90061 seconds read 1.01:01:01 here
    // and 25:01:01 there.
    EXPECT_EQ("1.01:01:01", D::DetailsTimeLeftText(seconds(90061)));
    // A part of a second left counts as a whole one.
    EXPECT_EQ("00:00:01", D::DetailsTimeLeftText(System::TimeSpan::FromTicks(1)));
}

TEST_F(FacilityDetailsTest, TheDetailsViewShowsTheSectionsTheViewModelOffers) {
    World w;
    // Level 2 of 3, so the dialog has both a present and a next capacity to show.
    w.Build("safe1", true);
    w.Build("safe2", true);
    auto safe = Details(w, "safe");
    // Used as a holder for the dialog's widgets; its own row view stays without a view model.
    Row widgets;
    GoRef root = OndraEngine::GameObject::New(S("FacilityDetailsDialog").Get());
    auto view = root->AddComponent<D::DetailsView>();
    view->FacilityNameLabel = widgets.LabelAt("FacilityNameLabel");
    view->LevelLabel = widgets.LabelAt("LevelLabel");
    view->CapacityLabel = widgets.LabelAt("CapacityLabel");
    view->UpgradedCapacityLabel = widgets.LabelAt("UpgradedCapacityLabel");
    view->MoneyCostLabel = widgets.LabelAt("MoneyCostLabel");
    view->OwnedLabel = widgets.LabelAt("OwnedLabel");
    // Some groups are arrays, as the dialog can show one section in several places. One element is
    // enough here.
    view->CapacityGroup = ferrox::ArrayRef<GoRef>::New(1);
    view->CapacityGroup[0] = widgets.At("CapacityGroup");
    view->IncomeGroup = ferrox::ArrayRef<GoRef>::New(1);
    view->IncomeGroup[0] = widgets.At("IncomeGroup");
    view->UpgradeGroup = widgets.At("UpgradeGroup");
    view->ConfirmGroup = widgets.At("ConfirmGroup");
    view->SpeedUpGroup = widgets.At("SpeedUpGroup");
    view->NextLevelGroup = widgets.At("NextLevelGroup");
    view->UpgradeButton = widgets.At("UpgradeButton")->AddComponent<UIButton>();
    view->ConfirmButton = widgets.At("ConfirmButton")->AddComponent<UIButton>();
    view->set_viewModel(safe);
    EXPECT_EQ("SAFE HOUSE", Text(view->FacilityNameLabel->get_nonLocalizedText()));
    EXPECT_EQ("2[f9d130][sub]/3[/sub][-]", Text(view->LevelLabel->get_nonLocalizedText()));
    EXPECT_EQ("600", Text(view->CapacityLabel->get_nonLocalizedText()));
    EXPECT_EQ("900", Text(view->UpgradedCapacityLabel->get_nonLocalizedText()));
    EXPECT_EQ("90", Text(view->MoneyCostLabel->get_nonLocalizedText()));
    EXPECT_EQ(Str("IDS_LEVEL"), Text(view->OwnedLabel->get_nonLocalizedText()));
    // A safe has a capacity and no income, so one section is shown and the other hidden. The
    // upgrade and the next level are on offer; confirm and speed-up are not.
    EXPECT_TRUE(view->CapacityGroup[0]->get_activeSelf());
    EXPECT_FALSE(view->IncomeGroup[0]->get_activeSelf());
    EXPECT_TRUE(view->UpgradeGroup->get_activeSelf());
    EXPECT_FALSE(view->ConfirmGroup->get_activeSelf());
    EXPECT_FALSE(view->SpeedUpGroup->get_activeSelf());
    EXPECT_TRUE(view->NextLevelGroup->get_activeSelf());
    // Clicking goes through the binding to Purchase, and the sections change with the state,
    // without a timer step.
    view->UpgradeButton->OnClick();
    EXPECT_EQ((std::vector<std::string>{"pay money 90 for safe3_up", "started upgrade"}), log);
    EXPECT_FALSE(view->UpgradeGroup->get_activeSelf());
    EXPECT_TRUE(view->SpeedUpGroup->get_activeSelf());
    view->ConfirmButton->OnClick();
    // The confirm button runs the dialog's close action.
    EXPECT_EQ("close", log.back());
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(root.Get());
}

TEST_F(FacilityDetailsTest, AHiddenDialogLaysNothingOutUntilItIsEnabled) {
    Row widgets;
    GoRef root = OndraEngine::GameObject::New(S("FacilityDetailsDialog").Get());
    // Made inactive before the view is added, so the view is not enabled when it arrives.
    root->SetActive(false);
    auto view = root->AddComponent<D::DetailsView>();
    view->BusyGroup = ferrox::ArrayRef<GoRef>::New(1);
    view->BusyGroup[0] = widgets.At("BusyGroup");
    view->LockedGroup = ferrox::ArrayRef<GoRef>::New(2);
    view->LockedGroup[0] = widgets.At("LockedGroup0");
    view->LockedGroup[1] = widgets.At("LockedGroup1");
    view->NextLevelGroup = widgets.At("NextLevelGroup");
    // Hidden: the groups change, no layout is started.
    view->ShowBusy(true);
    view->ShowLocked(true);
    view->ShowNextLevel(false);
    EXPECT_TRUE(view->BusyGroup[0]->get_activeSelf());
    EXPECT_TRUE(view->LockedGroup[1]->get_activeSelf());
    EXPECT_FALSE(view->NextLevelGroup->get_activeSelf());
    EXPECT_EQ(view->RepositionsStarted(), 0);
    EXPECT_EQ(view->ScheduledCount(), 0);
    // Enabling lays the table out once, a frame later.
    root->SetActive(true);
    // One start in total, although three changes were made while hidden.
    EXPECT_EQ(view->RepositionsStarted(), 1);
    EXPECT_EQ(view->ScheduledCount(), 1);
    // The scheduled layout waits for a later frame; after two frames none is left.
    Frame();
    Frame();
    EXPECT_EQ(view->ScheduledCount(), 0);
    // Shown: one layout per busy change, one per locked group.
    view->ShowBusy(false);
    EXPECT_EQ(view->RepositionsStarted(), 2);
    view->ShowLocked(false);
    // From 2 to 4: two locked groups are set up, and each starts a layout of its own.
    EXPECT_EQ(view->RepositionsStarted(), 4);
    EXPECT_FALSE(view->LockedGroup[0]->get_activeSelf());
    OndraEngine::Object::DestroyImmediate(root.Get());
}

TEST_F(FacilityDetailsTest, TheDetailsStateShowsAndHidesTheNotificationOverTheDialog) {
    World w;
    CRef c = DI::Container::New();
    auto nav = ferrox::New<RecordingState>();
    s_nav = nav;
    c->Register<UIIoC::Common::Fsm::IState>(ferrox::NewString("UINavigation"),
                                            [](CRef) -> ObjectRef { return s_nav; });
    ferrox::New<D::DetailsRegistration>()->Register(c.Get());
    // This recorder takes the place of the notification's dialog. It does not keep events, so the
    // machine above goes on to act on them.
    auto notification = ferrox::New<RecordingState>();
    notification->log = &log;
    notification->handles = false;
    s_notification = notification;
    // Replaces the notification's factory. The close action it is given is kept, so the test can
    // close the notification as its view would.
    c->Register<UN::UpgradeNotificationUIStateFactory>([](CRef c) {
        return UN::UpgradeNotificationUIStateFactory::Bind(
            c, [](DI::Container*, Common::CloseAction close) -> Common::StateRef {
                s_hide = close;
                return s_notification;
            });
    });
    ObjectRef state = c->Resolve<D::FacilityDetailsUIStateFactory>()->Invoke(
        System::Action<>::Static([] { s_log->push_back("details closed"); }));
    // A multi-state is what allows the notification to lie over the dialog instead of replacing
    // it.
    ASSERT_TRUE(
        ferrox::IsInstanceOf(state.Get(), ferrox::ClassOf<UIIoC::Common::Fsm::MultiState>()));
    auto& machine = dynamic_cast<UIIoC::Common::Fsm::IState&>(*state);
    machine.Enter();
    auto show = ferrox::New<UN::EvtShowUpgradeNotification>();
    show->eventType = UN::EventType::Finished;
    machine.Dispatch(show);
    // The show event first makes the machine enter the notification, and then reaches it as the
    // event that starts it.
    EXPECT_EQ((std::vector<std::string>{"enter", "got EvtShowUpgradeNotification"}), log);
    // The notification's own close goes through HideUpgradeNotification to the navigation.
    ASSERT_TRUE(s_hide);
    s_hide->Invoke();
    ASSERT_EQ(1u, nav->events.size());
    EXPECT_EQ("EvtHideUpgradeNotification", nav->events[0]->GetClass()->name);
    // The navigation is a recorder and passes nothing on, so the test delivers the hide event to
    // the machine by hand.
    machine.Dispatch(ferrox::Ref<D::EvtHideUpgradeNotification>(
        static_cast<D::EvtHideUpgradeNotification*>(nav->events[0].Get())));
    // The hide event has ended the notification while the details state is still running.
    EXPECT_EQ("exit", log.back());
    machine.Exit();
    // The registered show delegate sends the facility's event to the navigation.
    c->Resolve<D::ShowUpgradeNotification>()->Invoke(nullptr, UN::EventType::Started,
                                                     UN::OperationType::Upgrade);
    ASSERT_EQ(2u, nav->events.size());
    EXPECT_EQ("EvtShowUpgradeNotification", nav->events[1]->GetClass()->name);
    s_nav = nullptr;
    s_notification = nullptr;
    s_hide = nullptr;
}

// ---- the list and category views ----------------------------------------------------------

// Three more safes, so that the Safe category holds five facilities.
const char* kMoreSafes =
    R"(<r refClass="FacilityRef" id="safe_b" effectIds="" facilityType="Safe" tag="safe_b"/>
    <r refClass="FacilityUpgradeRef" id="safe_b1" tag="safe_b" level="1" upgCost="5" safeCapacity="100"/>
    <r refClass="FacilityRef" id="safe_c" effectIds="" facilityType="Safe" tag="safe_c"/>
    <r refClass="FacilityUpgradeRef" id="safe_c1" tag="safe_c" level="1" upgCost="5" safeCapacity="100"/>
    <r refClass="FacilityRef" id="safe_d" effectIds="" facilityType="Safe" tag="safe_d"/>
    <r refClass="FacilityUpgradeRef" id="safe_d1" tag="safe_d" level="1" upgCost="5" safeCapacity="100"/>)";

// Adds the engine objects of the list screen to the view model tests, and sees to their removal.
class FacilityListViewTest : public FacilityViewModelTest {
protected:
    void TearDown() override {
        // Objects go before the view models they are bound to. A test may have destroyed one
        // already, so each is tested first.
        for (auto& go : objects)
            if (OndraEngine::IsAlive(go))
                OndraEngine::Object::DestroyImmediate(go.Get());
        objects.clear();
        FacilityViewModelTest::TearDown();
    }
    // Only an object without a parent is remembered, because destroying it takes its children
    // along.
    GoRef Object(const char* name, const GoRef& parent = nullptr) {
        auto go = OndraEngine::GameObject::New(S(name).Get());
        if (parent)
            go->get_transform()->SetParent(parent->get_transform().Get(), false);
        else
            objects.push_back(go);
        return go;
    }
    ferrox::Ref<Label> LabelUnder(const GoRef& parent, const char* name) {
        auto go = Object(name, parent);
        go->AddComponent<UILabel>();
        return go->AddComponent<Label>();
    }
    // A screen over a 600 x 800 clipped window, with its income widgets.
    ferrox::Ref<FacilityListView> Screen() {
        auto go = Object("FacilityListScreen");
        auto list = Object("List", go);
        panel = list->AddComponent<UIPanel>();
        // The window is 800 high. Rows outside it get no view, so this number decides how many
        // category views exist.
        panel->set_baseClipRegion({0.0f, -400.0f, 600.0f, 800.0f});
        scroll = list->AddComponent<UICustomScrollView>();
        scroll->movement = UIScrollViewMovement::Vertical;
        auto rows = Object("Rows", list);
        auto view = go->AddComponent<FacilityListView>();
        view->itemsPanel = panel;
        view->scrollView = scroll;
        view->itemsRoot = rows->get_transform();
        view->ItemPoolRoot = Object("Pool", go)->get_transform();
        view->IncomePerHourLabel = LabelUnder(go, "IncomePerHour");
        view->IncomeLabel = LabelUnder(go, "Income");
        view->IncomeSlider = Object("Slider", go)->AddComponent<UISlider>();
        view->ClaimedSCLabel = LabelUnder(go, "Claimed");
        view->ClaimedSCFanfare = Object("Fanfare", go);
        view->CollectIncomeButton = Object("Collect", go)->AddComponent<UIButton>();
        // The two factories stand for the prefabs: one makes a category with a bounds widget and
        // passes it the shared row pool, the other makes a bare row.
        view->Setup(CategoryFactory::Static([](ferrox::Ref<FacilityItemPool> pool) {
                        auto row = OndraEngine::GameObject::New(S("FacilityGroup").Get());
                        auto bounds = OndraEngine::GameObject::New(S("Bounds").Get());
                        bounds->get_transform()->SetParent(row->get_transform().Get(), false);
                        auto category = row->AddComponent<FacilityGroupView>();
                        category->BoundsWidget = bounds->AddComponent<UIWidget>();
                        category->Setup(std::move(pool));
                        return category;
                    }),
                    FacilityItemViewCreator::Static([] {
                        return OndraEngine::GameObject::New(S("FacilityItem").Get())
                            ->AddComponent<FacilityItemView>();
                    }));
        return view;
    }
    // Runs a step and turns a script exception into text, or returns an empty text when there was
    // none. Comparing with "" makes a failure show the exception's class and message.
    static std::string Wired(const std::function<void()>& f) {
        try {
            f();
        } catch (const ferrox::ScriptException& e) {
            return std::string(e.Get()->GetClass()->name) + ": " +
                   ferrox::ExceptionMessage(e.Get());
        }
        return "";
    }
    // The component that carries out a scroll. It does not exist until the first scroll starts, so
    // null means that the list has not been told to move.
    ferrox::Ref<SpringPanel> Spring() {
        return panel->get_gameObject()->GetComponent<SpringPanel>();
    }
    std::vector<GoRef> objects;
    // Statics for the handlers without captures. The tests that set them put them back to null,
    // because they point at local vectors.
    static inline std::vector<std::int32_t>* s_sizes = nullptr;
    static inline std::vector<std::string>* s_log = nullptr;
    ferrox::Ref<UIPanel> panel;
    ferrox::Ref<UICustomScrollView> scroll;
};

TEST_F(FacilityListViewTest, ACategoryIsItsHeaderAndFooterHighPlusARowPerFacilityWhenOpen) {
    World w(kMoreSafes);
    auto list = List(w);
    auto safe = list->groups()->get_Item(0);
    // The two safes of the base records and the three added ones.
    ASSERT_EQ(5, safe->facilities()->get_Count());
    ASSERT_TRUE(safe->isExpanded()->get_value()); // the first visit opens Safe
    // 124 for header and footer and 320 per row: 124 + 5 * 320 = 1724.
    EXPECT_EQ(1724, FacilityGroupView::CalculateBounds(safe.Get()));
    // Stands for a category that has no view. It follows the height so that the list knows its
    // length without making the view.
    auto imaginary = FacilityGroupImaginaryView::New(safe);
    std::vector<std::int32_t> sizes;
    s_sizes = &sizes;
    imaginary->add_SizeChanged(
        UIIoC::Common::Views::Bindings::SizeChangedHandler::Static([](ObjectRef sized) {
            s_sizes->push_back(dynamic_cast<FacilityGroupImaginaryView&>(*sized).get_Size());
        }));
    // Closed, the category is just its header and footer, 124.
    safe->ToggleExpanded();
    EXPECT_EQ(124, imaginary->get_Size());
    imaginary->Dispose(); // no longer follows the category
    // Opened again after Dispose. The sizes still hold the one entry from before, so the
    // subscription has ended.
    safe->ToggleExpanded();
    EXPECT_EQ(std::vector<std::int32_t>{124}, sizes);
    // A missing category counts as a closed one.
    EXPECT_EQ(124, FacilityGroupView::CalculateBounds(nullptr));
    s_sizes = nullptr;
}

TEST_F(FacilityListViewTest, OpeningACategoryMovesTheOnesBelowAndScrollsToItOnTheThirdFrame) {
    World w(kMoreSafes);
    auto list = List(w);
    auto view = Screen();
    ASSERT_EQ("", Wired([&] { view->set_viewModel(list); }));
    // Safe open (1724), the two others closed (124 each).
    EXPECT_EQ(-(1724 + 124 + 124), scroll->get_StartCoord());
    // A first visit with nothing remembered resets the position: no scroll is pending.
    ASSERT_EQ(-1, list->categoryIndex()->get_value());
    // Three frames is what a pending scroll would take, so no spring afterwards means that none
    // was pending.
    for (int frame = 0; frame < 3; ++frame)
        view->Update();
    EXPECT_FALSE(Spring());
    // Closing Safe schedules nothing and shortens the list by 1,600.
    list->groups()->get_Item(0)->ToggleExpanded();
    // Three closed categories: 3 * 124 = 372.
    EXPECT_EQ(-(124 * 3), scroll->get_StartCoord());
    // Opening Bonus (two facilities) then Income within three frames: the last one wins and
    // the count restarts.
    list->groups()->get_Item(2)->ToggleExpanded();
    view->Update();
    // Opening Income closes Bonus, so one category of two rows is open: 372 + 640 = 1012.
    list->groups()->get_Item(1)->ToggleExpanded();
    EXPECT_EQ(-(124 * 3 + 320 * 2), scroll->get_StartCoord());
    view->Update();
    view->Update();
    EXPECT_FALSE(Spring());
    // Income lies below the closed Safe, whose 124 are above it; with a margin of 100 the target
    // is -24.
    EXPECT_EQ(100.0f - 124.0f, view->ScrollTarget());
    // The third frame since Income was opened. The frame that passed after Bonus does not count.
    view->Update();
    EXPECT_TRUE(Spring());
    view->set_viewModel(nullptr);
}

TEST_F(FacilityListViewTest,
       OnceEachCategoryWasOpenTogglingOneEveryFrameTakesNoMoreMemoryRoundAfterRound) {
#ifndef FACILITY_TESTS_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the heap's entry points are the thread sanitizer's here";
#else
    World w(kMoreSafes);
    auto list = List(w);
    auto view = Screen();
    ASSERT_EQ("", Wired([&] { view->set_viewModel(list); }));
    // Held outside the measured part, so fetching the collection is not counted.
    auto groups = list->groups();
    // A first round: each category opened (and the one open before closed) once.
    for (std::int32_t frame = 0; frame < 6; ++frame) {
        // frame % 3 goes through Safe, Income and Bonus. Safe is open at the start, so frame 0
        // closes it and frames 3 to 5 then open each in turn; Bonus is open at the end.
        groups->get_Item(frame % 3)->ToggleExpanded();
        view->Update();
    }
    std::vector<long> taken;
    // Twelve frames are four rounds of three. The count is switched on around the work alone, and
    // storing the result comes after it is off.
    for (std::int32_t frame = 0; frame < 12; ++frame) {
        const long before = g_Allocations.load();
        g_CountingAllocations = true;
        groups->get_Item(frame % 3)->ToggleExpanded();
        view->Update();
        timer->Step();
        g_CountingAllocations = false;
        taken.push_back(g_Allocations.load() - before);
    }
    // Steady rounds take the same memory round after round: nothing piles up per toggle. (They
    // do take some: the benchmark records the count against its goal of none.) A container's
    // amortised growth may add a block to one round, so rounds agree within two.
    auto round = [&](std::size_t first) {
        return taken[first] + taken[first + 1] + taken[first + 2];
    };
    // Compares the rounds from frames 3, 6 and 9 with the first.
    for (std::size_t first = 3; first + 2 < taken.size(); first += 3)
        EXPECT_LE(std::labs(round(first) - round(0)), 2L) << "round from frame " << first;
    // Frame 11 opened Bonus, so the toggles did have their effect while they were measured.
    EXPECT_EQ((std::vector<bool>{false, false, true}), Open(*list));
    view->set_viewModel(nullptr);
#endif
}

// What a toggle asks many times takes no memory: a category's rows (the row heights ask for them
// on every size change), and comparing or removing handlers (event look-ups and unsubscriptions).
TEST_F(FacilityListViewTest, AskingForACategorysRowsAndComparingHandlersTakeNoMemory) {
#ifndef FACILITY_TESTS_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the heap's entry points are the thread sanitizer's here";
#else
    World w(kMoreSafes);
    auto list = List(w);
    ferrox::Ref<IFacilityGroupViewModel> safe = list->groups()->get_Item(0);
    // The rows count towards the height only in an open category.
    if (!safe->isExpanded()->get_value())
        safe->ToggleExpanded();
    ferrox::Ref<FacilityItemCollection> rows = safe->facilities();
    ASSERT_TRUE(rows);
    auto a = System::Action<>::Static([] {});
    // Aborts when called, which would show at once if comparing or removing were to run a handler.
    auto b = System::Action<>::Static([] { std::abort(); });
    // Two separate combinations of the same handlers in the same order: equal in content,
    // different as objects.
    auto ab = ferrox::corlib::Combine(a, b), ab2 = ferrox::corlib::Combine(a, b);
    auto ba = ferrox::corlib::Combine(b, a);
    std::int32_t height = 0;
    std::vector<bool> equal;
    // Room is made in advance, because growing the vector inside the measured part would be
    // counted.
    equal.reserve(8);
    const long before = g_Allocations.load();
    g_CountingAllocations = true;
    for (int i = 0; i < 10; ++i)
        height += FacilityGroupView::CalculateBounds(safe.Get());
    const bool same = safe->facilities().Get() == rows.Get();
    // The five pairs are: same parts and order, same parts in another order, a part against the
    // whole, the same handler, two different ones. The first and fourth are equal.
    for (auto [x, y] : {std::pair{ab, ab2}, std::pair{ab, ba}, std::pair{a, ab}, std::pair{a, a},
                        std::pair{a, b}})
        equal.push_back(x->Equals(y.Get()));
    // Removing a handler from itself leaves null, and removing one that is not there gives back
    // the same object.
    const bool gone =
        !ferrox::corlib::Remove(a, a) && ferrox::corlib::Remove(a, b).Get() == a.Get();
    // Switched off before the expectations, which take memory of their own.
    g_CountingAllocations = false;
    EXPECT_EQ(0L, g_Allocations.load() - before);
    EXPECT_TRUE(same);
    EXPECT_TRUE(gone);
    EXPECT_EQ((std::vector<bool>{true, false, false, true, false}), equal);
    // Ten calls for five rows: 10 * (124 + 320 * 5) = 17240.
    EXPECT_EQ(10 * (124 + 320 * rows->get_Count()), height);
#endif
}

TEST_F(FacilityListViewTest, ARememberedIncomeCategoryIsScrolledToMinusTwentyFour) {
    World w;
    // Set before the list is made, as the index is read during construction.
    FacilityListViewModel::_currentCategoryIndex = 1;
    auto list = List(w);
    ASSERT_EQ((std::vector<bool>{false, true, false}), Open(*list));
    auto view = Screen();
    ASSERT_EQ("", Wired([&] { view->set_viewModel(list); }));
    view->Update();
    view->Update();
    EXPECT_FALSE(Spring());
    // Safe is closed above Income: 100 - 124 = -24, the same target as after opening it by hand.
    EXPECT_EQ(-24.0f, view->ScrollTarget());
    // A remembered category is scrolled to on the third frame too, once the rows have been laid
    // out.
    view->Update();
    EXPECT_TRUE(Spring());
    view->set_viewModel(nullptr);
}

TEST_F(FacilityListViewTest, IncomeTextsBarScrollLockAndCollect) {
    World w;
    w.Build("safe1", true);
    w.Build("mine1", true);
    w.Build("mine2", true);
    auto list = List(w);
    auto view = Screen();
    ASSERT_EQ("", Wired([&] { view->set_viewModel(list); }));
    // Hidden from the start, so the celebration does not show before a collect.
    EXPECT_FALSE(view->ClaimedSCFanfare->get_activeSelf());
    EXPECT_EQ("360[sub]" + Text(Localization::Strings::GetString("IDS_HR")) + "[/sub]",
              Text(view->IncomePerHourLabel->get_nonLocalizedText()));
    // The amount in full size, followed by the maximum from safe1 in small type.
    EXPECT_EQ("0[sub]/300[/sub]", Text(view->IncomeLabel->get_nonLocalizedText()));
    EXPECT_FALSE(view->CollectIncomeButton->get_isEnabled());
    // 600 seconds at 360 an hour bring 60, and 60 of 300 fill a fifth of the bar.
    w.clock->AddSeconds(600);
    timer->Step();
    EXPECT_EQ("60[sub]/300[/sub]", Text(view->IncomeLabel->get_nonLocalizedText()));
    EXPECT_FLOAT_EQ(0.2f, view->IncomeSlider->get_value());
    EXPECT_TRUE(view->CollectIncomeButton->get_isEnabled());
    // The collect shows the amount read before collecting, sends one order and, with no curves
    // to play, puts the celebration away at once.
    view->CollectIncomeButton->OnClick();
    EXPECT_EQ(1, w.orders->collections);
    // Had the amount been read after the order, the label would show 0.
    EXPECT_EQ("60", Text(view->ClaimedSCLabel->get_nonLocalizedText()));
    EXPECT_FALSE(view->ClaimedSCFanfare->get_activeSelf());
    timer->Step();
    EXPECT_EQ("0[sub]/300[/sub]", Text(view->IncomeLabel->get_nonLocalizedText()));
    // The tutorial's scroll lock disables the list's scrolling, and its end enables it again.
    EXPECT_TRUE(scroll->get_enabled());
    // Kept in a variable, because taking the lock away again needs the same object.
    auto lock = ferrox::New<Ex::UI_DisableFactionListScroll>();
    w.rules->AddExclusion(lock);
    EXPECT_FALSE(scroll->get_enabled());
    w.rules->RemoveExclusion(lock);
    EXPECT_TRUE(scroll->get_enabled());
    view->set_viewModel(nullptr);
}

TEST_F(FacilityListViewTest, TheIncomeTextAndBarOfLargeAndZeroMaximums) {
    World w;
    auto view = Screen();
    // Called on a view without a view model, as the formatting needs nothing else. 1234 / 5000 =
    // 0.2468, and only the current amount gets a thousands separator.
    view->ShowIncome(1234, 5000);
    EXPECT_EQ("1,234[sub]/5000[/sub]", Text(view->IncomeLabel->get_nonLocalizedText()));
    EXPECT_FLOAT_EQ(0.2468f, view->IncomeSlider->get_value());
    view->ShowIncome(0, 0); // no maximum: an empty bar, never NaN
    EXPECT_EQ(0.0f, view->IncomeSlider->get_value());
    // A negative maximum is treated like zero, so the bar cannot run backwards.
    EXPECT_EQ(0.0f, FacilityListView::IncomeFill(5, -1));
}

TEST_F(FacilityListViewTest, ACategoryViewShowsItsTitleArrowBoundsAndHeaderLock) {
    World w(kMoreSafes);
    auto list = List(w);
    auto safe = list->groups()->get_Item(0);
    auto go = Object("FacilityGroup");
    // The view is filled by hand and not through the screen, to test a category on its own.
    auto view = go->AddComponent<FacilityGroupView>();
    view->TitleLabel = LabelUnder(go, "Title");
    view->BoundsWidget = Object("Bounds", go)->AddComponent<UIWidget>();
    view->ArrowSprite = Object("Arrow", go)->AddComponent<UISprite>();
    view->ExpandButton = Object("Expand", go)->AddComponent<UIButton>();
    std::vector<std::string> sizes;
    s_log = &sizes;
    // Subscribed before the view model is set, so the first size counts as a change as well.
    view->add_OnSizeChanged(
        System::Action<ObjectRef>::Static([](ObjectRef) { s_log->push_back("size"); }));
    view->set_viewModel(safe);
    EXPECT_EQ("SAFE", Text(view->TitleLabel->get_nonLocalizedText()));
    EXPECT_EQ(1724, view->BoundsWidget->get_height());
    // An open category has an unturned arrow.
    EXPECT_NEAR(0.0f, view->ArrowSprite->get_transform()->get_localRotation().z, 1e-5);
    view->ExpandButton->OnClick();
    EXPECT_FALSE(safe->isExpanded()->get_value());
    EXPECT_EQ(124, view->BoundsWidget->get_height());
    // A half turn about z gives a quaternion whose z is 1 or -1; both stand for the same rotation,
    // hence the absolute value.
    EXPECT_NEAR(1.0f, std::fabs(view->ArrowSprite->get_transform()->get_localRotation().z), 1e-5);
    // One size from binding the open category, one from closing it.
    EXPECT_EQ((std::vector<std::string>{"size", "size"}), sizes);
    w.rules->AddExclusion(Ex::UI_DisableElement::Create(UIElement::FacilitiesExpandButton));
    EXPECT_FALSE(view->ExpandButton->get_isEnabled());
    view->set_viewModel(nullptr);
    s_log = nullptr;
}

// ---- the registration ---------------------------------------------------------------------

class FacilitiesRegistrationTest : public FacilityListViewTest {
protected:
    // Registers the real screen first and then recorders for what it talks to: the navigation, the
    // details dialog, the title bar, the help and the prefabs.
    void SetUp() override {
        FacilityListViewTest::SetUp();
        log.clear();
        s_log = &log;
        FacilityPrefabs::made.clear();
        c = DI::Container::New();
        FacilitiesRegistration().Register(c.Get());
        nav = ferrox::New<RecordingState>();
        nav->log = nullptr;
        s_nav = nav;
        c->Register<UIIoC::Common::Fsm::IState>(S("UINavigation"),
                                                [](CRef) -> ObjectRef { return s_nav; });
        // Takes the place of the details dialog. Its log shows when the machine enters it, passes
        // it an event and leaves it.
        details = ferrox::New<RecordingState>();
        details->log = &log;
        details->handles = false; // the dialog keeps none of the machine's events
        s_details = details;
        c->Register<Details::FacilityDetailsUIStateFactory>([](CRef) {
            return Details::FacilityDetailsUIStateFactory::Static(
                [](ferrox::Ref<System::Action<>> close) -> ObjectRef {
                    // The screen gives the dialog this close action; keeping it lets a test close
                    // the dialog as the player would.
                    s_close = close;
                    return s_details;
                });
        });
        c->Register<UIIoC::Game::Common::SetMainbarTitle>([](CRef) {
            return UIIoC::Game::Common::SetMainbarTitle::Static(
                [](ferrox::StringRef t) { s_log->push_back("title " + Text(t)); });
        });
        c->Register<UIIoC::Game::Common::ShowHelp>([](CRef) {
            return UIIoC::Game::Common::ShowHelp::Static([](ObjectRef topic) {
                // The topic arrives boxed, as the delegate takes a plain object, and is unboxed to
                // log its number.
                s_log->push_back("help " +
                                 std::to_string(static_cast<int>(
                                     ferrox::UnboxAs<M::Enums::HelpTextLink>(topic.Get()))));
            });
        });
        c->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
            [](CRef) -> ObjectRef { return ferrox::New<FacilityPrefabs>(); });
        ui2d = Object("UI2D");
        s_ui2d = ui2d;
        // The screen hangs its objects below the transform registered under this name; a test
        // finds the screen as its first child.
        c->Register<OndraEngine::Transform>(S("UI2D"), [](CRef) {
            return dynamic_cast<OndraEngine::GameObject&>(*s_ui2d).get_transform();
        });
    }
    // The statics are cleared and the container released before the base destroys the objects and
    // view models.
    void TearDown() override {
        s_nav = nullptr;
        s_details = nullptr;
        s_close = nullptr;
        s_ui2d = nullptr;
        s_log = nullptr;
        c = nullptr;
        FacilityListViewTest::TearDown();
    }
    // Registers the rules, orders and timer of one world. Needed before anything that makes a view
    // model is resolved, and the world must live until the screen has been left.
    void UseWorld(World& w) {
        s_world = &w;
        c->Register<M::Rules::IPlayInfo>([](CRef) -> ObjectRef { return s_world->rules; });
        c->Register<Tarnwick::Game::Play::IPlayOrders>(
            [](CRef) -> ObjectRef { return s_world->orders; });
        s_timer = timer;
        c->Register<ClientKit::Common::ITimer>([](CRef) -> ObjectRef { return s_timer; });
    }
    // Sends the event through the screen's own state, as the navigation would, and so skips the
    // recorder.
    void Show(UIIoC::Common::Fsm::IState& state, World& w, const char* id) {
        auto e = ferrox::New<Details::EvtShowFacilityDetails>();
        e->facility = w.Facility(id);
        state.Dispatch<Details::EvtShowFacilityDetails>(e);
    }
    CRef c;
    ferrox::Ref<RecordingState> nav, details;
    GoRef ui2d;
    std::vector<std::string> log;
    static inline ObjectRef s_details, s_ui2d;
    static inline ferrox::Ref<System::Action<>> s_close;
};

TEST_F(FacilitiesRegistrationTest, TheNavigationDelegatesDispatchANewEventPerCall) {
    World w;
    auto show = c->Resolve<ShowFacilityDetails>();
    show->Invoke(w.Facility("mine"));
    show->Invoke(w.Facility("safe"));
    c->Resolve<ExitFacilityDetails>()->Invoke();
    ASSERT_EQ(3u, nav->events.size());
    auto* first = dynamic_cast<Details::EvtShowFacilityDetails*>(nav->events[0].Get());
    auto* second = dynamic_cast<Details::EvtShowFacilityDetails*>(nav->events[1].Get());
    ASSERT_TRUE(first && second);
    // Two calls, two events; the first must still name the mine after the second was sent.
    EXPECT_NE(first, second);
    EXPECT_EQ("mine", Text(first->facility->id));
    EXPECT_EQ("safe", Text(second->facility->id));
    EXPECT_TRUE(dynamic_cast<EvtHideFacilityDetails*>(nav->events[2].Get()));
}

TEST_F(FacilitiesRegistrationTest, TheScreenOpensOneDetailsDialogAndClosesItBeforeTheList) {
    World w;
    UseWorld(w);
    // Resolved by name and as the interface, in the way the navigation finds it.
    ObjectRef built = c->Resolve<UIIoC::Common::Fsm::IState>(S("FacilitiesUIState"));
    auto& state = dynamic_cast<UIIoC::Common::Fsm::IState&>(*built);
    ASSERT_EQ("", Wired([&] { state.Enter(); }));
    ASSERT_FALSE(FacilityPrefabs::made.empty());
    // The screen's prefab comes first; the categories are made once the list has been filled.
    EXPECT_EQ("FacilityListScreen", FacilityPrefabs::made[0]);
    // Safe open (764) and Income (124) fill the 800-unit window: two categories get a view
    // from the "FacilityGroup" prefab, Bonus stays imaginary.
    EXPECT_EQ(2, std::count(FacilityPrefabs::made.begin(), FacilityPrefabs::made.end(),
                            std::string("FacilityGroup")));
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ("title " + Text(Localization::Strings::GetString("IDS_MAINBARTITLE_FACILITIES")),
              log[0]);
    log.clear();
    state.Dispatch<EvtHideFacilityDetails>(ferrox::New<EvtHideFacilityDetails>()); // none open
    EXPECT_TRUE(log.empty());
    Show(state, w, "mine");
    // The dialog is open already, so the machine does not enter it again but hands it the event.
    Show(state, w, "safe"); // while open: the details state gets it
    ASSERT_TRUE(s_close);
    // The close action sends a hide event to the navigation. That is a recorder here, so the
    // dialog stays open and the next show reaches it as another event.
    s_close->Invoke(); // the dialog's close goes through the navigation
    ASSERT_EQ(1u, nav->events.size());
    EXPECT_TRUE(dynamic_cast<EvtHideFacilityDetails*>(nav->events[0].Get()));
    Show(state, w, "safe");
    state.Dispatch<EvtHideFacilityDetails>(ferrox::New<EvtHideFacilityDetails>());
    Show(state, w, "mine");
    // Leaving the screen with the dialog open: the log ends with the dialog's exit.
    state.Exit(); // the details close first
    // The hide event is offered to the dialog before the dialog is left, and the show that follows
    // enters it anew.
    EXPECT_EQ((std::vector<std::string>{"enter", "got EvtShowFacilityDetails",
                                        "got EvtShowFacilityDetails", "got EvtShowFacilityDetails",
                                        "got EvtHideFacilityDetails", "exit", "enter",
                                        "got EvtShowFacilityDetails", "exit"}),
              log);
}

TEST_F(FacilitiesRegistrationTest, ARowOpensItsDetailsAndTheHelpButtonItsTopic) {
    World w;
    UseWorld(w);
    // The factory is resolved from the container, so the row's open action is the registered one
    // and not a test's.
    auto item = c->Resolve<ItemViewModelFactory>()->Invoke(w.Facility("mine"));
    made.push_back(item);
    item->Open();
    ASSERT_EQ(1u, nav->events.size());
    auto* shown = dynamic_cast<Details::EvtShowFacilityDetails*>(nav->events[0].Get());
    ASSERT_TRUE(shown);
    EXPECT_EQ("mine", Text(shown->facility->id));
    auto group = c->Resolve<GroupViewModelFactory>()->Invoke(S("Safe"), FacilityType::Safe, true);
    made.push_back(group);
    // safe and vault, the two safes in the base records.
    EXPECT_EQ(2, group->facilities()->get_Count());
    // The pool's functions are stubs, because no row is taken from it in this test.
    auto groupView = c->Resolve<GroupViewFactory>()->Invoke(FacilityItemPool::New(
        FacilityItemViewCreator::Static([] { return ferrox::Ref<FacilityItemView>(); }),
        FacilityItemPool::Destroy::Static([](ferrox::Ref<FacilityItemView>) {}),
        FacilityItemPool::Destroy::Static([](ferrox::Ref<FacilityItemView>) {})));
    ASSERT_TRUE(groupView);
    // Without a parent the object belongs to nobody, so it is handed to the fixture for removal.
    objects.push_back(groupView->get_gameObject());
    EXPECT_FALSE(groupView->get_transform()->get_parent()); // no parent
    ObjectRef built = c->Resolve<UIIoC::Common::Fsm::IState>(S("FacilitiesUIState"));
    auto& state = dynamic_cast<UIIoC::Common::Fsm::IState&>(*built);
    ASSERT_EQ("", Wired([&] { state.Enter(); }));
    ferrox::Ref<FacilityListView> screen;
    ferrox::Ref<OndraEngine::Transform> root = ui2d->get_transform();
    ASSERT_TRUE(root && root->get_childCount() > 0);
    // The screen is not returned by the state, so it is looked up below the UI2D object.
    screen = root->GetChild(0)->get_gameObject()->GetComponent<FacilityListView>();
    ASSERT_TRUE(screen);
    // Drops the title set on entering, so the log holds the help call alone.
    log.clear();
    screen->get_viewModel()->ShowHelp();
    EXPECT_EQ(std::vector<std::string>{"help 12"}, log);
    // The state is left while the world it uses still exists.
    state.Exit();
}

TEST_F(FacilitiesRegistrationTest, InTheCompositionTheScreenReplacesTheShellsEmptyState) {
    // The composition runs every default registrator in image order: this one after the
    // shell's, whose empty "FacilitiesUIState" it replaces.
    CRef composed = DI::Container::New();
    std::vector<std::string> order;
    std::vector<ObjectRef> registrators;
    // Searching makes the registrators, so a class that cannot be created shows up here as a
    // readable failure.
    ASSERT_EQ("", Wired([&] { registrators = DI::Injector::FindDefaultRegistrators(); }));
    for (const ObjectRef& registrator : registrators) {
        const std::string name = registrator->GetClass()->name;
        // Just three names are kept for the comparison, so a new registrator elsewhere does not
        // break the test.
        if (name == "UIShellRegistration" || name == "DetailsRegistration" ||
            name == "FacilitiesRegistration")
            order.push_back(name);
        // All of them are run, in the order found. A later registration under the same name takes
        // the place of an earlier one, which is what this screen depends on.
        dynamic_cast<DI::IRegistrator&>(*registrator).Register(composed.Get());
    }
    ASSERT_EQ((std::vector<std::string>{"UIShellRegistration", "DetailsRegistration",
                                        "FacilitiesRegistration"}),
              order);
    ObjectRef state;
    ASSERT_EQ("", Wired([&] {
                  state = composed->Resolve<UIIoC::Common::Fsm::IState>(S("FacilitiesUIState"));
              }));
    // The screen's own state is a multi-state, which tells it from the shell's empty one.
    EXPECT_TRUE(dynamic_cast<UIIoC::Common::Fsm::MultiState*>(state.Get()));
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities::Testing
