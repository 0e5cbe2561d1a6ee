// One frame of the globe with 50 location spots, as the engine runs it: the 3D view's update
// (turning with inertia, the camera, every spot's placement, fade and zoom scale), then each
// spot's own update, which asks the rules whether its location is unlocked and reads the
// "CURRENT_LOCATION" preference. The baseline is the same frame without the spots' own updates:
// their reads hoisted out of the frame, the lock state as the spots already hold it.
// Booted through the engine fixture of the engine-api tests, outside any test.
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Preferences/PlatformStores.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Screens/Globe/Globe3DView.h"
#include "UI/Screens/Globe/GlobeSpots.h"
#include "UI/Screens/Globe/GlobeViewModels.h"
#include "UI/Shell/Scene/CameraSteering.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Prefs/PlayerPrefs.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <span>
#include <string>

#include <unistd.h>

namespace Bench {

// A clock that stands still. Whatever the rules derive from the time comes out the same in every
// frame and every run, so timings do not drift with the real date.
class GlobeClock final : public System::Object, public Vorn::ClientKit::Common::ITimeProvider {
    FERROX_CLASS(GlobeClock, System::Object)
public:
    GlobeClock() = default;
    System::DateTime GetUtcTime() override {
        return System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    }
    bool HasValidUtcTime() override { return true; }
    // The request is never answered: the callback is ignored and null returned. Callers have to
    // manage with GetUtcTime, which is always reported as valid.
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<Vorn::ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    void SetUtcTime(System::DateTime) override {}
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
FERROX_DESCRIBE(GlobeClock) {
    // The C++ base class alone does not tell the runtime about the interface; it is declared here
    // as well so that the class description includes it.
    builder.AddInterface(ferrox::ClassOf<Vorn::ClientKit::Common::ITimeProvider>());
}

} // namespace Bench

const EngineApiTestImage& EngineApiTestGameImage() {
    // Built on the first call and returned by reference afterwards. Its callback registers the
    // game's classes and then the bench's own clock, which World creates with ferrox::New.
    static const EngineApiTestImage image{"GlobeBench",
                                          [](ferrox::Image& image) {
                                              Vorn::Tarnwick::Registry::RegisterGameClasses(image);
                                              ferrox::RegisterClass<Bench::GlobeClock>(image,
                                                                                       "Bench");
                                          },
                                          nullptr,
                                          {&CameraModule(), &CameraBindingsModule()}};
    return image;
}

namespace Bench {
namespace {

namespace M = Vorn::Tarnwick::Game::Model;
namespace G = Vorn::Tarnwick::UIIoC::Game::Globe;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using OndraEngine::Vector3;

constexpr int kSpots = 50;

// Derives from the test fixture only to reach its suite setup. TestBody is empty because no test
// is ever run through it.
struct Boot : EngineApiTest {
    static void Once() {
        // The initializer of a local static runs once per process, so the engine boots on the
        // first call. Both benchmarks call this, and the library may enter each of them several
        // times.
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

// 50 locations around the globe, one region each; every one unlocked and never opened.
std::string Records() {
    // The fixed records come first: the default game settings, an empty status update and the
    // reward that every mission below refers to by the id stepR.
    std::string xml = R"(<r refClass="GameRef" id="default" newgame_FCLT=""/>
        <r refClass="StatusUpdateRef" id="su_empty"/>
        <r refClass="RewardRef" id="stepR" rewardMON="3"/>)";
    for (int i = 0; i < kSpots; ++i) {
        const std::string n = std::to_string(i);
        xml += "<r refClass=\"PveMissionRef\" id=\"m" + n +
               "\" actionsNum=\"1\" actionRewardId=\"stepR\"/>";
        // The multipliers spread the spots without randomness: location 20 lies at latitude -60 +
        // 140 % 120 = -40, and location 10 at longitude 370 % 360 = 10. Each location points to
        // its own mission and to region r0 to r49; World has to create regions with those same
        // ids.
        xml += "<r refClass=\"LocationRef\" id=\"l" + n + "\" nameId=\"L" + n + "\" latitude=\"" +
               std::to_string(-60 + (i * 7) % 120) + "\" longitude=\"" +
               std::to_string((i * 37) % 360) + "\" regionId=\"r" + n +
               "\" pveMissionAreaIds=\"a:m" + n + "\"/>";
    }
    return "<reference><t><records>" + xml + "</records></t></reference>";
}

// Static because the factories handed to the view are plain functions and captureless lambdas,
// which cannot carry the rules themselves. It must be set before the view is set up, and it is
// cleared with the World.
ferrox::Ref<M::Rules::PlayRules> s_rules;

// The view's spot factory. It first builds the info panel and the tag under infoRoot, since the
// spot's Setup needs both, and then the spot under parent. The result is returned as a plain
// object, which SpotFrames casts back.
ferrox::Ref<System::Object> MakeSpot(ferrox::Ref<G::ILocationViewModel> location, GoRef region,
                                     ferrox::Ref<OndraEngine::Transform> parent,
                                     ferrox::Ref<OndraEngine::Transform> modelRoot,
                                     ferrox::Ref<OndraEngine::Transform> infoRoot,
                                     ferrox::Ref<System::Object> steering,
                                     ferrox::Ref<System::Object>, ferrox::Ref<UIButton> button) {
    GoRef infoGo = Child(infoRoot->get_gameObject(), "info");
    auto info = infoGo->AddComponent<G::GlobeSpotInfoEvent>();
    info->Setup(location, steering, nullptr);
    info->set_viewModel(location);
    auto tag = Child(infoRoot->get_gameObject(), "tag")->AddComponent<G::GlobeSpotInfoTag>();
    tag->Setup(steering, nullptr);
    GoRef spotGo = Child(parent->get_gameObject(), "spot");
    auto spot = spotGo->AddComponent<G::GlobeSpotEvent>();
    // The four anchor transforms are assigned before Awake and Setup run, so both find them in
    // place.
    spot->markerTransform = Child(spotGo, "marker")->get_transform();
    spot->infoTransform = Child(spotGo, "infoAnchor")->get_transform();
    spot->tagTransform = Child(spotGo, "tag3d")->get_transform();
    spot->edgeTagTransform = Child(spotGo, "edge")->get_transform();
    spot->Awake();
    spot->Setup(location->location()->get_value(), region, {}, {}, s_rules, steering, modelRoot,
                info, tag, button);
    return spot;
}

// A complete globe with its data, rules, camera and view, built afresh for each benchmark run and
// outside the timed loop. The constructor follows the dependencies: stores, reference data, rules,
// camera, view fields, then Awake and Setup.
struct World {
    std::filesystem::path folder;
    ferrox::Ref<Vorn::ClientKit::Reference::Reference> reference;
    ferrox::Ref<M::Rules::PlayRules> rules;
    ferrox::Ref<G::GlobeViewModel> globe;
    GoRef cameraGo, root;
    ferrox::Ref<G::Globe3DView> view;

    World() {
        // The process id keeps benchmarks that run at the same time apart. Anything an earlier
        // process with the same id left there is removed first, so the preferences start out
        // empty.
        folder = std::filesystem::temp_directory_path() /
                 ("tarnwick-globe-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ::Tarnwick::Platform::InstallPlatformStores(folder.string());
        const std::string xml = Records();
        reference = ferrox::New<Vorn::ClientKit::Reference::Reference>();
        // The span only points at the bytes of xml, which therefore has to stay alive during the
        // parse.
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        // The id must match the GameRef entry written by Records.
        auto cfg = reference->Get<M::Reference::Game::GameRef>(ferrox::NewString("default"));
        rules = M::Rules::PlayRules::New(cfg, reference.Get(), ferrox::New<GlobeClock>().Get(),
                                         nullptr);
        rules->AssignGame(cfg, M::State::PlayState::New());
        // Set before view->Setup, because the location and spot factories read it.
        s_rules = rules;
        cameraGo = OndraEngine::GameObject::New(S("Camera3D").Get());
        cameraGo->AddComponent<OndraEngine::Camera>();
        // The tweens exist but are disabled, and they are added before CameraSteering, so the
        // steering component arrives on an object that already has its camera and tweens.
        cameraGo->AddComponent<::TweenPosition>()->set_enabled(false);
        cameraGo->AddComponent<::TweenRotation>()->set_enabled(false);
        cameraGo->AddComponent<::TweenFOV>()->set_enabled(false);
        auto steering =
            cameraGo->AddComponent<Vorn::Tarnwick::UIIoC::Game::Common::CameraSteering>();
        root = OndraEngine::GameObject::New(S("Globe3D").Get());
        view = root->AddComponent<G::Globe3DView>();
        view->tranModelRoot = Child(root, "model")->get_transform();
        // The joints are nested: model, vertical joint, horizontal joint, spots. A turn of either
        // joint therefore carries all spots along, and the camera stays outside that chain.
        view->tranJointV = Child(view->tranModelRoot->get_gameObject(), "jointV")->get_transform();
        view->tranJointH = Child(view->tranJointV->get_gameObject(), "jointH")->get_transform();
        view->globeSpotsRoot = Child(view->tranJointH->get_gameObject(), "spots")->get_transform();
        view->tranCameraTarget = Child(root, "target")->get_transform();
        view->tranCameraZoomOut = Child(root, "zoomOut")->get_transform();
        view->tranCameraZoomOut->set_localPosition(Vector3{0.0f, 0.0f, -3.0f});
        view->tranCameraZoomIn = Child(root, "zoomIn")->get_transform();
        // One region per location, with ids r0 to r49 as in the regionId values of Records.
        view->regions = G::Regions::New(kSpots);
        for (int i = 0; i < kSpots; ++i) {
            auto region = ferrox::New<G::Region>();
            region->id = ferrox::NewString("r" + std::to_string(i));
            region->obj = Child(root, "region");
            view->regions[i] = region;
        }
        // Runs after the transforms and regions are filled in and before Setup receives the view
        // model and factories.
        view->Awake();
        globe = G::GlobeViewModel::New(
            rules, G::LocationViewModelFactory::Static([](G::LocationRefRef location) {
                return ferrox::Ref<G::ILocationViewModel>(
                    G::LocationViewModel::New(location, s_rules));
            }),
            System::Action<>::Static([] {}));
        view->Setup(globe, nullptr, nullptr, nullptr, nullptr, steering, nullptr, nullptr,
                    G::SpotNamePanelFactory::Static(
                        [] { return OndraEngine::GameObject::New(S("Globe2D").Get()); }),
                    G::SpotEventFactory::Static(&MakeSpot));
        view->motion().rotSpeedH = 30.0f;
    }
    // Takes things down from the view inwards: view, scene objects, view model, then the shared
    // rules pointer. The stores are uninstalled before their folder is deleted.
    ~World() {
        view->Destroy();
        OndraEngine::Object::DestroyImmediate(root.Get());
        OndraEngine::Object::DestroyImmediate(cameraGo.Get());
        globe->Destroy();
        s_rules = nullptr;
        ::Tarnwick::Platform::UninstallPlatformStores();
        std::filesystem::remove_all(folder);
    }
    // The speed is set again in each frame because the view's inertia works on it; left alone,
    // later frames could measure a slower globe.
    void ViewFrame() {
        // A steady spin so that every frame moves the spots.
        view->motion().rotSpeedH = 30.0f;
        view->Update();
    }
    void SpotFrames() {
        // Calls each spot's own Update by hand, as no engine loop runs here. The cast is to a
        // reference, so a spot of another type throws std::bad_cast instead of being skipped.
        for (std::int32_t i = 0; i < view->SpotCount(); ++i)
            dynamic_cast<G::GlobeSpotEvent&>(*view->Spot(i)).Update();
    }
};

void BM_GlobeFrameWithSpotReads(benchmark::State& state) {
    Boot::Once();
    World w;
    for (auto _ : state) {
        w.ViewFrame();
        w.SpotFrames();
    }
    // Reports how many spots the view really holds, so a run that set up fewer than 50 can be told
    // from a fast one.
    state.counters["spots"] = static_cast<double>(w.view->SpotCount());
}
BENCHMARK(BM_GlobeFrameWithSpotReads);

// The difference between this time and that of BM_GlobeFrameWithSpotReads is what the spots' own
// updates cost per frame.
void BM_GlobeFrameReadsHoisted(benchmark::State& state) {
    Boot::Once();
    World w;
    // The reads once, before the frames.
    w.SpotFrames();
    for (auto _ : state)
        w.ViewFrame();
    state.counters["spots"] = static_cast<double>(w.view->SpotCount());
}
BENCHMARK(BM_GlobeFrameReadsHoisted);

} // namespace
} // namespace Bench

BENCHMARK_MAIN();
