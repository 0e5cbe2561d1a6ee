#include "LayoutTestSupport.h"

#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "ClientKit/Issues/IssuesRegistration.h"
#include "ClientKit/Timer/Timer.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "EmptyScreens.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/DI/Injector.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Play/QualityManager.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/State/TutorialState.h"
#include "HomeStandIn.h"
#include "PostProcessing/ColorCorrectionSettings.h"
#include "PostProcessing/PostProcessConfiguration.h"
#include "PostProcessing/PostProcessManager.h"
#include "Services/Events/GameEvents.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/ViewModelsRegistration.h"
#include "UI/Framework/Views/Input/InputAdapter.h"
#include "UI/Framework/Views/NguiComponents/DragEventProvider.h"
#include "UI/Framework/Views/ViewsRegistration.h"
#include "UI/Shell/Audio/AudioEventListener.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/ShellComponents.h"
#include "UI/Shell/Common/ShellRegistration.h"
#include "UI/Shell/Scene/BlurUpdater.h"
#include "UI/Shell/Scene/CameraSteering.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::LayoutTesting {

using OndraEngine::GameObject;
using GameObjectRef = ferrox::Ref<GameObject>;

namespace {

// An empty parent leaves the new object at the top of the scene, which is how the prefab roots are
// made.
GameObjectRef Node(const GameObjectRef& parent, const char* name) {
    GameObjectRef go = GameObject::New(ferrox::NewString(name).Get());
    if (parent)
        go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// The baked layout as its registrations address it; the root starts inactive, so no component
// of it wakes (the tests resolve them, they do not run them).
GameObjectRef LayoutPrefab() {
    GameObjectRef root = Node({}, "UISceneLayout");
    // Has to stay ahead of the first AddComponent. Node creates each child active but parents it
    // before returning, so a child is already under this inactive root when its component is
    // added.
    root->SetActive(false);
    GameObjectRef ui2d = Node(root, "UI2D");
    ui2d->AddComponent<UIRoot>();
    Node(ui2d, "CameraUI2DBackground")->AddComponent<OndraEngine::Camera>();
    GameObjectRef foreground = Node(ui2d, "CameraUI2DForeground");
    foreground->AddComponent<OndraEngine::Camera>();
    foreground->AddComponent<UICamera>();
    Node(ui2d, "CameraUI2DBehind3D")->AddComponent<OndraEngine::Camera>();
    Node(ui2d, "ClickBlocker");
    Node(ui2d, "ScreenBlocker");
    // The inner call's result is the outer call's parent, so the updater ends up at
    // "UI2D/BlurPanel/Blur", the path the entry table expects. The drag provider's collider is
    // nested in the same way.
    Node(Node(ui2d, "BlurPanel"), "Blur")->AddComponent<BlurUpdater>();
    Node(Node(ui2d, "DragEventProvider"), "Collider")
        ->AddComponent<UIIoC::Common::Views::NguiComponents::DragEventProvider>();
    GameObjectRef camera3d = Node(root, "Camera3D");
    camera3d->AddComponent<OndraEngine::Camera>();
    camera3d->AddComponent<PostProcessing::PostProcessManager>();
    camera3d->AddComponent<CameraSteering>();
    // The colour correction on the 3D camera, the bloom on an object below it, each beside a
    // configuration.
    camera3d->AddComponent<PostProcessing::PostProcessConfiguration>();
    camera3d->AddComponent<PostProcessing::ColorCorrectionPostEffectSettings>();
    // The bloom gets an object of its own so that a test can destroy it and leave the camera, with
    // its colour correction, in place.
    GameObjectRef effects = Node(camera3d, "Effects");
    effects->AddComponent<PostProcessing::PostProcessConfiguration>();
    effects->AddComponent<PostProcessing::BloomPostEffectSettings>();
    Node(root, "AudioManager")->AddComponent<Audio::AudioManager>();
    Node(root, "AudioEventListener")->AddComponent<Audio::AudioEventListener>();
    return root;
}

// `add` is a plain function pointer, so only lambdas without captures can be passed. It runs after
// the root is switched off, which keeps the added component from waking on the prefab.
GameObjectRef PrefabWith(const char* name, void (*add)(const GameObjectRef&)) {
    GameObjectRef root = Node({}, name);
    root->SetActive(false);
    add(root);
    return root;
}

} // namespace

FERROX_DESCRIBE(LayoutAssets) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::DLC::IAssetsProvider>());
}

// The prefab is chosen by name alone and the requested type is ignored. An unknown name is still
// counted, then answered with null.
ferrox::Ref<OndraEngine::Object> LayoutAssets::LoadObject(System::String* name, System::Type*) {
    const std::string key = ferrox::ToUtf8(name);
    // Counted before the stored prefab is looked up, so the number is of requests and not of
    // builds: two input adapter resolutions give 2 although the prefab is built once.
    ++loads[key];
    // A reference into the map, so the assignments below store the prefab for the next call. A new
    // name starts with an empty entry.
    GameObjectRef& prefab = m_Prefabs[key];
    // Tests for a live object and not just for a set reference: a prefab that was destroyed in the
    // meantime is built again.
    if (OndraEngine::IsAlive(prefab))
        return prefab;
    if (key == "Baked/UISceneLayout")
        prefab = LayoutPrefab();
    else if (key == "InputAdapter")
        prefab = PrefabWith("InputAdapter", [](const GameObjectRef& go) {
            go->AddComponent<UIIoC::Common::Views::Input::InputAdapter>();
        });
    else if (key == "HomeView")
        prefab = PrefabWith("HomeView",
                            [](const GameObjectRef& go) { go->AddComponent<HomeStandInView>(); });
    else
        return nullptr;
    return prefab;
}

// The path starts below the root and leaves out the root's own name. A path that matches nothing
// gives null, which callers have to check before they use the result.
GameObjectRef At(const GameObjectRef& root, const char* path) {
    ferrox::Ref<OndraEngine::Transform> t =
        root->get_transform()->Find(ferrox::NewString(path).Get());
    return t ? t->get_gameObject() : nullptr;
}

void LayoutTest::SetUp() {
    EngineApiTest::SetUp();
    // The reset precedes the fetch, so `c` is not a container that an earlier test has filled.
    DI::Injector::ResetForTests();
    c = DI::Injector::GetContainerInstance();
    // The screens behind the navigation are not in these tests: empty states stand for them.
    UIIoC::Game::Common::UINavigationRegistration::RegisterEmptyScreens(c);
    HomeStandIn::Register(c);
    assets = ferrox::New<LayoutAssets>();
    // Bound to the very object kept in `assets`, so the loads a test reads there are those made
    // through the container.
    c->Register<ClientKit::DLC::IAssetsProvider>(DI::Factory<ClientKit::DLC::IAssetsProvider>::Bind(
        assets, [](LayoutAssets* a, ferrox::Ref<DI::Container>) -> ferrox::Ref<System::Object> {
            return ferrox::Ref<LayoutAssets>(a);
        }));
    ferrox::Ref<ClientKit::Common::Timer> t = ferrox::New<ClientKit::Common::Timer>();
    // Ctor is a call of its own after New and runs before the timer is registered, so nobody can
    // resolve it earlier.
    t->Ctor();
    timer = t;
    c->Register<ClientKit::Common::ITimer>(DI::Factory<ClientKit::Common::ITimer>::Bind(
        t,
        [](ClientKit::Common::Timer* tm, ferrox::Ref<DI::Container>)
            -> ferrox::Ref<System::Object> { return ferrox::Ref<ClientKit::Common::Timer>(tm); }));
}

// Undoes SetUp in reverse: the test's objects go while the container still exists, then the
// container, then the engine fixture underneath.
void LayoutTest::TearDown() {
    // A test may have destroyed some of its objects itself; those are skipped.
    for (auto& o : made)
        if (OndraEngine::IsAlive(o))
            OndraEngine::Object::DestroyImmediate(o.Get());
    made.clear();
    DI::Injector::ResetForTests();
    c = nullptr;
    EngineApiTest::TearDown();
}

// Pass false to add components and set their fields before anything wakes, then activate the
// object, as the level start test does.
GameObjectRef LayoutTest::Make(const char* name, bool active) {
    GameObjectRef go = GameObject::New(ferrox::NewString(name).Get());
    go->SetActive(active);
    made.push_back(go);
    return go;
}

// Declared here because LogState, the class it registers, sits in an unnamed namespace in the
// layout tests and cannot be named from this file.
void RegisterLayoutTestStates(ferrox::Image& image);
void RegisterTutorialTestClasses(ferrox::Image& image);

void RegisterLayoutTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<LayoutAssets>(image, "Tests");
    RegisterLayoutTestStates(image);
    RegisterHomeStandInClasses(image);
    RegisterTutorialTestClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::LayoutTesting

const EngineApiTestImage& EngineApiTestGameImage() {
    // Built on the first call and kept for the rest of the process, so every caller gets the same
    // image.
    static const EngineApiTestImage image{
        "UiShellLayoutTests",
        [](ferrox::Image& image) {
            RegisterWidgetKitClasses(image);
            Vorn::Tarnwick::UIIoC::Common::ViewModels::RegisterViewModelClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Views::RegisterViewClasses(image);
            Vorn::DI::RegisterDIClasses(image);
            Vorn::ClientKit::Common::RegisterTimerClasses(image);
            Vorn::ClientKit::Issues::RegisterIssuesClasses(image);
            ferrox::RegisterInterface<Vorn::Tarnwick::Services::IAllianceDigest>(
                image, "Vorn.Tarnwick.Services");
            ferrox::RegisterInterface<Vorn::Tarnwick::Services::IPlayerAllianceDigest>(
                image, "Vorn.Tarnwick.Services");
            Vorn::Tarnwick::Game::Model::Rules::RegisterRulesInterfaces(image);
            Vorn::Tarnwick::Game::Model::Tutorial::State::RegisterTutorialStateClasses(image);
            Vorn::Tarnwick::Game::Model::Tutorial::Exclusions::RegisterExclusionClasses(image);
            Vorn::Tarnwick::Game::Play::RegisterQualityClasses(image);
            PostProcessing::RegisterPostProcessingClasses(image);
            Vorn::Tarnwick::Services::Analytics::RegisterGameEventsClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Localization::RegisterLabelClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::RegisterShellClasses(image);
            Vorn::Tarnwick::Registry::RegisterUIShellRegistrationClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::LayoutTesting::RegisterLayoutTestClasses(image);
        },
        nullptr,
        {&CameraModule(), &CameraBindingsModule(), &TextureBindingsModule()}};
    return image;
}
