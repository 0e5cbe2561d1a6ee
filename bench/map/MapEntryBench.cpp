// The mission map's entry with 100 markers, one frame at a time over its whole run (30 frames a
// second): every curve player of the accord (a frame and a caption curve per marker) runs its
// own update, then the view applies its pan and zoom. The baseline samples the same curves on
// the same transforms at the same times in a plain loop, with no accord and no players' own
// timing. Every allocation (malloc and calloc: the run time's objects come from calloc) made
// after the first frame is counted; the counter "allocations" must stay 0.
// Booted through the engine fixture of the engine-api tests, outside any test.
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "FakeEngineTime.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Services/Registry/GameClasses.h"
#include "Testing/FakeClock.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Screens/Map/MapView.h"
#include "UI/Screens/Map/MapViewModel.h"
#include "UI/Screens/Map/MapViews.h"
#include "engine-api/Math/AnimationCurve.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define MAP_BENCH_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MAP_BENCH_SANITIZED 1
#endif
#endif

namespace {
std::atomic<long> g_Allocations{0};
std::atomic<bool> g_Counting{false};
void Count() {
    if (g_Counting.load(std::memory_order_relaxed))
        g_Allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

#ifdef MAP_BENCH_SANITIZED
// Under the address sanitizer its allocator's hooks see every allocation.
#include <sanitizer/allocator_interface.h>
namespace {
void OnMalloc(const volatile void*, std::size_t) {
    Count();
}
void OnFree(const volatile void*) {}
const int g_Hooked = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree);
} // namespace
#else
// Otherwise both entry points are wrapped around the C library's own.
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

namespace Bench {

class MapClock final : public System::Object, public Vorn::ClientKit::Common::ITimeProvider {
    FERROX_CLASS(MapClock, System::Object)
public:
    MapClock() = default;
    System::DateTime GetUtcTime() override {
        return System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    }
    bool HasValidUtcTime() override { return true; }
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<Vorn::ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    void SetUtcTime(System::DateTime) override {}
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
FERROX_DESCRIBE(MapClock) {
    builder.AddInterface(ferrox::ClassOf<Vorn::ClientKit::Common::ITimeProvider>());
}

// The intro marks: none set, so the region (which has no intro) opens plainly.
class NoPrefs final : public System::Object,
                      public Vorn::Tarnwick::Services::NullPlayerPrefsMembers {
    FERROX_CLASS(NoPrefs, System::Object)
public:
    NoPrefs() = default;
};
FERROX_DESCRIBE(NoPrefs) {
    builder.AddInterface(ferrox::ClassOf<Vorn::Tarnwick::Services::IPlayerPrefsWrapper>());
}

// Markers of missions already shown: no order is sent during the entry.
class NoOrders final : public System::Object,
                       public Vorn::Tarnwick::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(NoOrders, System::Object)
public:
    NoOrders() = default;
};
FERROX_DESCRIBE(NoOrders) {
    builder.AddInterface(ferrox::ClassOf<Vorn::Tarnwick::Game::Play::IPlayOrders>());
}

} // namespace Bench

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "MapBench",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            ferrox::RegisterClass<Bench::MapClock>(image, "Bench");
            ferrox::RegisterClass<Bench::NoPrefs>(image, "Bench");
            ferrox::RegisterClass<Bench::NoOrders>(image, "Bench");
        },
        nullptr,
        {&CameraModule(), &CameraBindingsModule()}};
    return image;
}

namespace Bench {
namespace {

namespace M = Vorn::Tarnwick::Game::Model;
namespace MP = Vorn::Tarnwick::UIIoC::Game::Map;
namespace PV = Vorn::Tarnwick::UIIoC::Game::Pve;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using ObjectRef = ferrox::Ref<System::Object>;
using CurvesRef = ferrox::Ref<::UIAnimationCurvesBase>;

constexpr int kMarkers = 100;
constexpr float kFrame = 1.0f / 30.0f;
// The last marker starts 0.5 + 0.1 x 99 s in; its curves run 0.5 s.
constexpr int kFrames = static_cast<int>((0.5f + 0.1f * (kMarkers - 1) + 0.5f) / kFrame) + 2;

struct Boot : EngineApiTest {
    static void Once() {
        static const bool booted = (SetUpTestSuite(), true);
        static_cast<void>(booted);
    }
    void TestBody() override {}
};

GoRef Child(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// A scale curve from 0 to 1 over 0.5 s on both axes.
ferrox::Ref<::UIAnimationCurvesScale> ScaleCurve(const GoRef& go) {
    auto curve = go->AddComponent<::UIAnimationCurvesScale>();
    curve->AnimateScaleX = true;
    curve->AnimateScaleY = true;
    curve->ScaleX = OndraEngine::AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f);
    curve->ScaleY = OndraEngine::AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f);
    return curve;
}

// One region of 100 regular missions, each in its own area.
std::string Records() {
    std::string xml = R"(<r refClass="GameRef" id="default" newgame_FCLT=""/>
        <r refClass="StatusUpdateRef" id="su_empty"/>
        <r refClass="RewardRef" id="stepR" rewardMON="3"/>)";
    std::string areas;
    for (int i = 0; i < kMarkers; ++i) {
        const std::string n = std::to_string(i);
        xml += "<r refClass=\"PveMissionRef\" id=\"m" + n +
               "\" actionsNum=\"2\" maxIntelCount=\"2\" actionRewardId=\"stepR\"/>";
        areas += (i ? "," : "") + std::string("a") + n + ":m" + n;
    }
    xml += "<r refClass=\"LocationRef\" id=\"l0\" nameId=\"L0\" map=\"bench\" "
           "pveMissionAreaIds=\"" +
           areas + "\"/>";
    return "<reference><t><records>" + xml + "</records></t></reference>";
}

ferrox::Ref<MP::Map> s_map;
ferrox::Ref<M::Rules::PlayRules> s_rules;
ObjectRef s_orders;

ferrox::Ref<MP::MapItemView> MakeMarker(ferrox::Ref<MP::IMapItemViewModel> vm, ObjectRef parent,
                                        ObjectRef area, ObjectRef frame, ObjectRef button) {
    GoRef go = OndraEngine::GameObject::New(S("MapItemView").Get());
    go->get_transform()->SetParent(dynamic_cast<OndraEngine::Transform*>(parent.Get()), false);
    go->get_transform()->set_localPosition(
        dynamic_cast<OndraEngine::Transform&>(*area).get_localPosition());
    auto marker = go->AddComponent<MP::MapItemView>();
    marker->availableGroup = Child(go, "Available");
    marker->notAvailableGroup = Child(go, "Locked");
    marker->specialGroup = Child(go, "Special");
    marker->AG_CaptionAlphaCurve =
        CurvesRef(ScaleCurve(Child(marker->availableGroup, "Caption")).Get());
    marker->NA_NameAlphaCurve =
        CurvesRef(ScaleCurve(Child(marker->notAvailableGroup, "Name")).Get());
    marker->Setup(ferrox::Ref<UISprite>(dynamic_cast<UISprite*>(frame.Get())),
                  ferrox::Ref<UIButton>(dynamic_cast<UIButton*>(button.Get())));
    marker->set_viewModel(vm);
    return marker;
}

struct World {
    ferrox::Ref<Vorn::ClientKit::Reference::Reference> reference;
    ferrox::Ref<M::Rules::PlayRules> rules;
    ferrox::Ref<MP::MapViewModel> vm;
    ferrox::Ref<MP::MapView> view;
    GoRef mapRoot, viewRoot;
    // The accord's players and when each starts (its delay), in the accord's order.
    std::vector<CurvesRef> curves;
    std::vector<float> delays;
    // The players under an inactive group are not in the accord (the marker's other look).
    std::vector<bool> inAccord;
    ::Vorn::UI::GameActions::Testing::FakeEngineTime clock;
    float now = 0.0f;

    World() {
        const std::string xml = Records();
        reference = ferrox::New<Vorn::ClientKit::Reference::Reference>();
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        auto cfg = reference->Get<M::Reference::Game::GameRef>(ferrox::NewString("default"));
        rules =
            M::Rules::PlayRules::New(cfg, reference.Get(), ferrox::New<MapClock>().Get(), nullptr);
        rules->AssignGame(cfg, M::State::PlayState::New());
        s_rules = rules;
        s_orders = ferrox::New<NoOrders>();
        BuildRegion();
        auto missions = MP::MapItemViewModelFactory::Static(
            [](ferrox::StringRef area, PV::PveMissionRefRef mission, bool special,
               PV::LocationRefRef location) -> ferrox::Ref<MP::IMapItemViewModel> {
                return MP::MapItemViewModel::New(s_rules, s_orders, area, mission, special,
                                                 location, nullptr);
            });
        auto operations = MP::MapSecretOperationItemViewModelFactory::Static(
            [](ferrox::StringRef area, PV::SecretOperationRefRef op,
               PV::LocationRefRef) -> ferrox::Ref<MP::IMapSecretOperationItemViewModel> {
                return MP::MapSecretOperationItemViewModel::New(s_rules, area, op, nullptr);
            });
        vm = MP::MapViewModel::New(
            rules, nullptr,
            reference->Get<M::Reference::World::LocationRef>(ferrox::NewString("l0")), missions,
            operations, nullptr, ferrox::New<NoPrefs>(), nullptr);
        viewRoot = OndraEngine::GameObject::New(S("Map2DView").Get());
        view = viewRoot->AddComponent<MP::MapView>();
        view->maxScale = 2.0f;
        view->dampCoef = 0.9f;
        view->Setup(
            nullptr, MP::MapItemViewFactory::Static(&MakeMarker),
            MP::MapSecretOperationItemViewFactory::Static(
                [](ferrox::Ref<MP::IMapSecretOperationItemViewModel>, ObjectRef, ObjectRef,
                   ObjectRef, ObjectRef) { return ferrox::Ref<MP::MapSecretOperationItemView>(); }),
            MP::MapFactory::Static([](ferrox::StringRef, ObjectRef parent) {
                s_map->get_transform()->SetParent(
                    dynamic_cast<OndraEngine::Transform*>(parent.Get()), false);
                return s_map;
            }),
            371, 196, 178);
        view->set_viewModel(vm); // builds and starts the entry accord
        auto players = viewRoot->GetComponentsInChildren<::UIAnimationCurvesBase>(true);
        for (std::int32_t i = 0; i < players.Length(); ++i) {
            curves.push_back(players[i]);
            delays.push_back(players[i]->Delay);
            inAccord.push_back(players[i]->get_gameObject()->get_activeInHierarchy());
        }
    }
    ~World() {
        view->set_viewModel(nullptr);
        vm->Destroy();
        OndraEngine::Object::DestroyImmediate(viewRoot.Get());
        s_map = nullptr;
        s_rules = nullptr;
        s_orders = nullptr;
    }
    void BuildRegion() {
        // 100 areas on a 10 x 10 grid, each building with its frame's curve.
        mapRoot = OndraEngine::GameObject::New(S("Regions/bench").Get());
        s_map = mapRoot->AddComponent<MP::Map>();
        s_map->mapTexture = Child(mapRoot, "Picture")->AddComponent<UITexture>();
        s_map->mapTexture->set_width(2048);
        s_map->mapTexture->set_height(2048);
        GoRef areaRoot = Child(mapRoot, "Areas");
        s_map->areaRoot = areaRoot->get_transform();
        auto areas = ferrox::ArrayRef<ferrox::Ref<MP::MapArea>>::New(kMarkers);
        for (int i = 0; i < kMarkers; ++i) {
            const std::string id = "a" + std::to_string(i);
            GoRef obj = Child(areaRoot, id.c_str());
            obj->get_transform()->set_localPosition(
                OndraEngine::Vector3(-900.0f + 200.0f * static_cast<float>(i % 10),
                                     -900.0f + 200.0f * static_cast<float>(i / 10), 0.0f));
            GoRef house = Child(obj, "Building");
            auto building = house->AddComponent<MP::MapBuilding>();
            GoRef button = Child(house, "Button");
            button->AddComponent<UISprite>();
            building->button = button->AddComponent<UIButton>();
            GoRef frame = Child(house, "Frame");
            building->sprite = frame->AddComponent<UISprite>();
            ScaleCurve(frame);
            building->Awake();
            auto area = ferrox::New<MP::MapArea>();
            area->id = ferrox::NewString(id.c_str());
            area->obj = obj;
            areas[i] = area;
        }
        s_map->areas = areas;
        s_map->Awake();
    }
    // What the engine runs in one frame: every player's own update, then the view's.
    void EngineFrame() {
        AdvanceFakeClock(kFrame);
        clock.Advance(kFrame);
        for (const CurvesRef& curve : curves)
            curve->Update();
        view->Step(kFrame);
    }
    // The same curves sampled at the same times on the same transforms, in a plain loop.
    void PlainFrame() {
        AdvanceFakeClock(kFrame);
        clock.Advance(kFrame);
        now += kFrame;
        for (std::size_t i = 0; i < curves.size(); ++i) {
            // Each curve is sampled while it runs and once more at its end, as the players do.
            const float t = now - delays[i];
            if (inAccord[i] && t >= 0.0f && t < 0.5f + kFrame)
                curves[i]->Sample(std::min(t, 0.5f));
        }
        view->Step(kFrame);
    }
};

void Measure(benchmark::State& state, World& w, void (World::*frame)()) {
    (w.*frame)(); // the first frame may make what the later ones reuse
    g_Allocations = 0;
    long framesAllocating = 0;
    g_Counting = true;
    for (auto _ : state) {
        const long before = g_Allocations.load(std::memory_order_relaxed);
        (w.*frame)();
        framesAllocating += g_Allocations.load(std::memory_order_relaxed) != before ? 1 : 0;
    }
    g_Counting = false;
    state.counters["allocations"] = static_cast<double>(g_Allocations.load());
    state.counters["framesAllocating"] = static_cast<double>(framesAllocating);
    state.counters["players"] = static_cast<double>(w.curves.size());
    state.counters["markers"] = static_cast<double>(w.view->MarkerCount());
}

void BM_MapEntryAccord100Markers(benchmark::State& state) {
    Boot::Once();
    World w;
    Measure(state, w, &World::EngineFrame);
    auto accord = w.view->AnimationIn();
    state.counters["finished"] = accord && !accord->IsRunning() ? 1.0 : 0.0;
    double done = 0;
    for (const CurvesRef& curve : w.curves)
        done += curve->get_Finished() ? 1.0 : 0.0;
    state.counters["playersDone"] = done;
}
BENCHMARK(BM_MapEntryAccord100Markers)->Iterations(kFrames - 1);

void BM_PlainCurvesLoop100Markers(benchmark::State& state) {
    Boot::Once();
    World w;
    Measure(state, w, &World::PlainFrame);
}
BENCHMARK(BM_PlainCurvesLoop100Markers)->Iterations(kFrames - 1);

} // namespace
} // namespace Bench

BENCHMARK_MAIN();
