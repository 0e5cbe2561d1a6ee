// The scene layout's registration over a layout prefab built here: every entry by type, name
// and scope with what it resolves to, one instance of the layout however often it is resolved,
// a new input adapter per resolution, the blockers behind their commands (and the screen block
// token screens hold), the drag switch, and the "main.Awake" start of "UINavigation".
#include "Foundation/DI/Injector.h"
#include "Game/Model/Play/QualityManager.h"
#include "HomeStandIn.h"
#include "LayoutTestSupport.h"
#include "PostProcessing/ColorCorrectionSettings.h"
#include "PostProcessing/PostProcessConfiguration.h"
#include "PostProcessing/PostProcessManager.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/Input/InputAdapter.h"
#include "UI/Framework/Views/NguiComponents/DragEventProvider.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Shell/Audio/AudioEventListener.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/Blockers.h"
#include "UI/Shell/Common/CatalogueTypes.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/ScreenBlock.h"
#include "UI/Shell/Common/ShellComponents.h"
#include "UI/Shell/Layout/UILayoutRegistration.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Scene/BlurUpdater.h"
#include "UI/Shell/Scene/CameraSteering.h"
#include "UI/Widgets/UIScrolling.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Input/Input.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::LayoutTesting {
namespace {

using ObjectRef = ferrox::Ref<System::Object>;
using GameObjectRef = ferrox::Ref<OndraEngine::GameObject>;
using OndraEngine::Camera;
using OndraEngine::GameObject;
using OndraEngine::Transform;
namespace Views = UIIoC::Common::Views;

ferrox::StringRef N(const char* name) {
    return ferrox::NewString(name);
}

// Every resolution the same object, or a new one each time.
enum class Scope { Shared, FoundAgain, MadeAgain };

// One row of the entry table. `type` and `name` only label a failure; the lookup itself, with its
// own type and name, is in `resolve`, so the two have to be kept in step by hand.
struct Entry {
    const char* type;
    const char* name;
    // Shared is also compared with what a child container resolves; FoundAgain is compared within
    // one container only.
    Scope scope;
    // Takes the container as an argument so that the same row can be run on the container and on
    // its child.
    std::function<ObjectRef(const ferrox::Ref<DI::Container>&)> resolve;
    // What it resolves to (null: a delegate or an object checked by type only).
    std::function<ObjectRef()> expected;
    // Compared for the exact class, so neither a derived class nor another implementation of the
    // interface passes.
    const ferrox::Class* klass = nullptr;
};

// Builds a row's lookup without running it. A null name becomes an empty string reference, which
// asks for the unnamed registration. The lambda keeps only the pointer, so the name has to outlive
// it, as the literals in the table do.
template <class T> std::function<ObjectRef(const ferrox::Ref<DI::Container>&)> R(const char* name) {
    return [name](const ferrox::Ref<DI::Container>& c) -> ObjectRef {
        return c->Resolve<T>(name ? N(name) : ferrox::StringRef());
    };
}

class LayoutRegistrationTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        // Made before anything is resolved: the table expects the "EnvLauncher" entry and the
        // quality manager entry to give this object and its component, not new ones.
        env = Make("EnvLauncher");
        quality = env->AddComponent<Tarnwick::Game::Play::QualityManager>();
    }
    // The first call in a test instantiates the layout and later calls return that same instance,
    // so a change made through one call is seen by the next.
    GameObjectRef Layout() { return c->Resolve<GameObject>(N("UISceneLayout")); }
    // The local reference ends with the call, yet the returned one stays valid because these
    // entries are shared and the container keeps the blocker. The static cast relies on the class
    // that the entry table checks for both blockers.
    ResourceBlocker& Blocker(const char* name) {
        ObjectRef b = c->Resolve<IResourceBlocker>(N(name));
        return *static_cast<ResourceBlocker*>(b.Get());
    }
    GameObjectRef env;
    ferrox::Ref<Tarnwick::Game::Play::QualityManager> quality;
};

// Each row is resolved twice, and a shared one a third time from a child container. The results
// are compared with each other first, then with the expected object or class where the row gives
// one.
TEST_F(LayoutRegistrationTest, EveryEntryResolvesItsPartOfTheLayoutWithItsScope) {
    auto at = [this](const char* path) { return At(Layout(), path); };
    // The component type arrives as a runtime class and not as a template argument, so the lookup
    // goes through its type object. The returned function holds its own copies of `at`, the path
    // and the class.
    auto component = [at](const char* path, const ferrox::Class* k) -> std::function<ObjectRef()> {
        return [at, path, k]() -> ObjectRef {
            auto type = ferrox::TypeObjectOf(k);
            return ObjectRef(at(path)->GetComponent(type.Get()).Get());
        };
    };
    // Like the other helpers, this returns a function and looks nothing up yet. Filling the table
    // therefore instantiates nothing; the layout appears with the first row that needs it.
    auto object = [at](const char* path) -> std::function<ObjectRef()> {
        return [at, path]() -> ObjectRef { return at(path); };
    };
    auto transform = [at](const char* path) -> std::function<ObjectRef()> {
        return [at, path]() -> ObjectRef { return at(path)->get_transform(); };
    };
    using PPM = PostProcessing::PostProcessManager;
    using DEP = Views::NguiComponents::DragEventProvider;
    // A row with neither an expected object nor a class checks only that something is resolved and
    // that its scope holds. Rows can share an expected object: CameraSteering and ICameraSteering
    // both have to give the one component on Camera3D, which shows that class and interface lead
    // to the same instance. The "UISceneLayout" object is compared with the root of its own
    // hierarchy, so it has to be the topmost object.
    const std::vector<Entry> entries = {
        {"IsUIStartedDelegate", nullptr, Scope::MadeAgain, R<IsUIStartedDelegate>(nullptr)},
        {"prefab instance factory", nullptr, Scope::MadeAgain, R<PrefabInstanceFactory>(nullptr)},
        {"IPrefabFactory", nullptr, Scope::Shared, R<Views::PrefabFactory::IPrefabFactory>(nullptr),
         nullptr, ferrox::ClassOf<Views::PrefabFactory::PrefabFactory>()},
        {"GameObject", "UISceneLayout", Scope::Shared, R<GameObject>("UISceneLayout"),
         [this]() -> ObjectRef { return Layout()->get_transform()->get_root()->get_gameObject(); }},
        {"GameObject", "EnvLauncher", Scope::Shared, R<GameObject>("EnvLauncher"),
         [this]() -> ObjectRef { return env; }},
        {"Transform", "UISceneLayout", Scope::Shared, R<Transform>("UISceneLayout"),
         [this]() -> ObjectRef { return Layout()->get_transform(); }},
        {"Transform", "UI2D", Scope::Shared, R<Transform>("UI2D"), transform("UI2D")},
        {"Transform", "Camera3D", Scope::Shared, R<Transform>("Camera3D"), transform("Camera3D")},
        {"GameObject", "ClickBlocker", Scope::Shared, R<GameObject>("ClickBlocker"),
         object("UI2D/ClickBlocker")},
        {"GameObject", "ScreenBlocker", Scope::Shared, R<GameObject>("ScreenBlocker"),
         object("UI2D/ScreenBlocker")},
        {"Transform", "BlurPanel", Scope::Shared, R<Transform>("BlurPanel"),
         transform("UI2D/BlurPanel")},
        {"IAppearance", "clickBlockerAppearance", Scope::Shared,
         R<Views::Appearances::IAppearance>("clickBlockerAppearance"), nullptr,
         ferrox::ClassOf<Views::Appearances::GameObjectAppearance>()},
        {"IAppearance", "screenBlockerAppearance", Scope::Shared,
         R<Views::Appearances::IAppearance>("screenBlockerAppearance"), nullptr,
         ferrox::ClassOf<Views::Appearances::GameObjectAppearance>()},
        {"UIRoot", "UIRoot", Scope::Shared, R<UIRoot>("UIRoot"),
         component("UI2D", ferrox::ClassOf<UIRoot>())},
        {"Camera", "UISceneLayout/UI2D/CameraUI2DBackground", Scope::Shared,
         R<Camera>("UISceneLayout/UI2D/CameraUI2DBackground"),
         component("UI2D/CameraUI2DBackground", ferrox::ClassOf<Camera>())},
        {"Camera", "UISceneLayout/UI2D/CameraUI2DForeground", Scope::Shared,
         R<Camera>("UISceneLayout/UI2D/CameraUI2DForeground"),
         component("UI2D/CameraUI2DForeground", ferrox::ClassOf<Camera>())},
        {"Camera", "UISceneLayout/UI2D/CameraUI2DBehind3D", Scope::Shared,
         R<Camera>("UISceneLayout/UI2D/CameraUI2DBehind3D"),
         component("UI2D/CameraUI2DBehind3D", ferrox::ClassOf<Camera>())},
        {"UICamera", "UISceneLayout/UI2D/CameraUI2DForeground", Scope::Shared,
         R<UICamera>("UISceneLayout/UI2D/CameraUI2DForeground"),
         component("UI2D/CameraUI2DForeground", ferrox::ClassOf<UICamera>())},
        {"Transform", "UISceneLayout/Camera3D", Scope::Shared,
         R<Transform>("UISceneLayout/Camera3D"), transform("Camera3D")},
        {"GameObject", "UISceneLayout/Camera3D", Scope::Shared,
         R<GameObject>("UISceneLayout/Camera3D"), object("Camera3D")},
        {"Camera", "UISceneLayout/Camera3D", Scope::Shared, R<Camera>("UISceneLayout/Camera3D"),
         component("Camera3D", ferrox::ClassOf<Camera>())},
        {"CameraSteering", kCameraSteering, Scope::Shared, R<CameraSteering>(kCameraSteering),
         component("Camera3D", ferrox::ClassOf<CameraSteering>())},
        {"ICameraSteering", kCameraSteering, Scope::Shared, R<ICameraSteering>(kCameraSteering),
         component("Camera3D", ferrox::ClassOf<CameraSteering>())},
        {"IAudioManager", nullptr, Scope::Shared, R<Audio::IAudioManager>(nullptr),
         component("AudioManager", ferrox::ClassOf<Audio::AudioManager>())},
        {"IQualityManager", nullptr, Scope::Shared,
         R<Tarnwick::Game::Play::IQualityManager>(nullptr),
         [this]() -> ObjectRef { return quality; }},
        {"AudioEventListener", nullptr, Scope::Shared, R<Audio::AudioEventListener>(nullptr),
         component("AudioEventListener", ferrox::ClassOf<Audio::AudioEventListener>())},
        {"PostProcessManager", nullptr, Scope::FoundAgain, R<PPM>(nullptr),
         component("Camera3D", ferrox::ClassOf<PPM>())},
        {"BlurUpdater", nullptr, Scope::FoundAgain, R<BlurUpdater>(nullptr),
         component("UI2D/BlurPanel/Blur", ferrox::ClassOf<BlurUpdater>())},
        {"IInputAdapter", nullptr, Scope::MadeAgain, R<Views::Input::IInputAdapter>(nullptr),
         nullptr, ferrox::ClassOf<Views::Input::InputAdapter>()},
        {"IDragEventProvider", nullptr, Scope::FoundAgain,
         R<Views::NguiComponents::IDragEventProvider>(nullptr),
         component("UI2D/DragEventProvider/Collider", ferrox::ClassOf<DEP>())},
        {"EnableDragEvents", nullptr, Scope::MadeAgain, R<EnableDragEvents>(nullptr)},
        {"DisableDragEvents", nullptr, Scope::MadeAgain, R<DisableDragEvents>(nullptr)},
        {"ShowTutorialDialogCommand", nullptr, Scope::MadeAgain,
         R<ShowTutorialDialogCommand>(nullptr)},
        {"ShowTutorialArrowCommand", nullptr, Scope::MadeAgain,
         R<ShowTutorialArrowCommand>(nullptr)},
        {"ShowTutorialBlinkCommand", nullptr, Scope::MadeAgain,
         R<ShowTutorialBlinkCommand>(nullptr)},
        {"ShowTutorialTextboxCommand", nullptr, Scope::MadeAgain,
         R<ShowTutorialTextboxCommand>(nullptr)},
        {"HideTutorialTextboxCommand", nullptr, Scope::MadeAgain,
         R<HideTutorialTextboxCommand>(nullptr)},
        {"EnableScreenCommand", nullptr, Scope::MadeAgain, R<EnableScreenCommand>(nullptr)},
        {"IResourceBlocker", "screenBlocker", Scope::Shared, R<IResourceBlocker>("screenBlocker"),
         nullptr, ferrox::ClassOf<ResourceBlocker>()},
        {"EnableInputCommand", nullptr, Scope::MadeAgain, R<EnableInputCommand>(nullptr)},
        {"IResourceBlocker", "inputBlocker", Scope::Shared, R<IResourceBlocker>("inputBlocker"),
         nullptr, ferrox::ClassOf<ResourceBlocker>()},
        {"OnDialogAppearing", nullptr, Scope::MadeAgain, R<OnDialogAppearing>(nullptr)},
    };
    // Created before any row is resolved, so a match below means that the child uses the parent's
    // instance, not that it took over one already made.
    const ferrox::Ref<DI::Container> child = c->Child();
    for (const Entry& e : entries) {
        // Names the row in a failure, for example Camera "UISceneLayout/Camera3D". A null name is
        // replaced by an empty string because a null pointer must not be appended to a
        // std::string.
        SCOPED_TRACE(std::string(e.type) + " \"" + (e.name ? e.name : "") + "\"");
        const ObjectRef first = e.resolve(c);
        // Ends the test here if nothing was resolved, since the class check below dereferences
        // `first`.
        ASSERT_TRUE(first);
        // `first` is still held at this point, so its address cannot be reused. Equal pointers
        // mean one object, and different pointers mean two objects alive at once.
        const ObjectRef second = e.resolve(c);
        switch (e.scope) {
        case Scope::Shared:
            EXPECT_EQ(first.Get(), second.Get());
            EXPECT_EQ(first.Get(), e.resolve(child).Get()) << "shared with child containers";
            break;
        case Scope::FoundAgain:
            // No child container here: the scope promises only that a repeated lookup finds the
            // same object.
            EXPECT_EQ(first.Get(), second.Get());
            break;
        case Scope::MadeAgain:
            EXPECT_NE(first.Get(), second.Get());
            break;
        }
        // Evaluated after the resolutions, so the expected part is looked up in the layout as it
        // stands once the row has run.
        if (e.expected) {
            const ObjectRef expected = e.expected();
            ASSERT_TRUE(expected);
            EXPECT_EQ(first.Get(), expected.Get());
        }
        if (e.klass)
            EXPECT_EQ(first->GetClass(), e.klass);
    }
    // However often the layout's parts were resolved, the layout was instantiated once.
    EXPECT_EQ(assets->loads["Baked/UISceneLayout"], 1);
    // The instance has to stand at the top of the scene, under no other object.
    EXPECT_FALSE(Layout()->get_transform()->get_parent());
}

TEST_F(LayoutRegistrationTest, TheBlockerAppearancesShowAndHideTheirObjects) {
    for (const auto& [appearance, object] :
         {std::pair{"clickBlockerAppearance", "ClickBlocker"},
          std::pair{"screenBlockerAppearance", "ScreenBlocker"}}) {
        ObjectRef a = c->Resolve<Views::Appearances::IAppearance>(N(appearance));
        // A cast across from the object to its interface. In the reference form a mismatch throws
        // instead of giving a null to dereference.
        auto& face = dynamic_cast<Views::Appearances::IAppearance&>(*a);
        GameObjectRef go = c->Resolve<GameObject>(N(object));
        // The prefab's blocker objects are created active, so closing comes first: each of the two
        // checks then sees a real change. The object's own flag is read because the layout root
        // above it is inactive.
        face.Close();
        EXPECT_FALSE(go->get_activeSelf()) << appearance;
        face.Open();
        EXPECT_TRUE(go->get_activeSelf()) << appearance;
    }
}

TEST_F(LayoutRegistrationTest, EachInputAdapterResolutionInstantiatesItsPrefabAgain) {
    ObjectRef first = c->Resolve<Views::Input::IInputAdapter>();
    ObjectRef second = c->Resolve<Views::Input::IInputAdapter>();
    EXPECT_NE(first.Get(), second.Get());
    // Two loads, although the provider builds the prefab once and hands out the same one again.
    EXPECT_EQ(assets->loads["InputAdapter"], 2);
    auto* a = static_cast<Views::Input::InputAdapter*>(first.Get());
    auto* b = static_cast<Views::Input::InputAdapter*>(second.Get());
    // Two adapters on one object would pass the pointer check above, so the objects that carry
    // them are compared too.
    EXPECT_NE(a->get_gameObject().Get(), b->get_gameObject().Get());
    EXPECT_FALSE(a->get_transform()->get_parent());
    // The adapters have no parent, so destroying another object does not take them along; listing
    // them in `made` has TearDown remove them.
    made.push_back(a->get_gameObject());
    made.push_back(b->get_gameObject());
}

TEST_F(LayoutRegistrationTest, ThePrefabInstanceFactoryPutsTheInstanceUnderTheParent) {
    GameObjectRef parent = Make("Parent");
    // The factory is called with an asset name, the same key that the provider's LoadObject
    // compares.
    GameObjectRef home =
        c->Resolve<PrefabInstanceFactory>()->Invoke(N("HomeView"), parent->get_transform());
    ASSERT_TRUE(home);
    EXPECT_EQ(home->get_transform()->get_parent().Get(), parent->get_transform().Get());
    // The component was added to the prefab only, so finding it here shows that the result is an
    // instance of that prefab.
    EXPECT_TRUE(home->GetComponent<HomeStandInView>());
}

// The blocker counts its blocks. Two blocks and one release leave a depth of 1, still blocked; the
// second release brings it to 0 and unblocks.
TEST_F(LayoutRegistrationTest, ScreenCommandsNestOnTheScreenBlocker) {
    // Resolves a new command for each call, so the nesting can work only if the depth is kept in
    // the shared blocker and not in the command.
    auto enable = [this](bool on) { c->Resolve<EnableScreenCommand>()->Invoke(on); };
    enable(false);
    enable(false);
    enable(true);
    EXPECT_TRUE(Blocker("screenBlocker").get_IsBlocked());
    EXPECT_EQ(Blocker("screenBlocker")._depth, 1);
    enable(true);
    EXPECT_FALSE(Blocker("screenBlocker").get_IsBlocked());
    // An unmatched release keeps it released.
    enable(true);
    // The depth stops at 0. At -1, the next block would only bring it back to 0 and the screen
    // would stay open.
    EXPECT_EQ(Blocker("screenBlocker")._depth, 0);
    // The input blocker is a separate instance with its own depth, untouched by the screen
    // command.
    EXPECT_FALSE(Blocker("inputBlocker").get_IsBlocked());
}

// Follows the blocker's depth through release, move, assignment and destruction, since a token
// that released too often or too rarely would show there.
TEST_F(LayoutRegistrationTest, AScreenBlockTokenBlocksOnceAndReleasesOnce) {
    ResourceBlocker& screen = Blocker("screenBlocker");
    {
        // The two forms of Take, from a container and from a command already resolved, act on the
        // same blocker: one block each makes a depth of 2.
        ScreenBlock first = ScreenBlock::Take(*c);
        ScreenBlock second = ScreenBlock::Take(c->Resolve<EnableScreenCommand>());
        EXPECT_EQ(screen._depth, 2);
        first.Release();
        first.Release(); // the second release of one token does not take the other's block
        EXPECT_FALSE(first.IsHeld());
        EXPECT_EQ(screen._depth, 1);
        EXPECT_TRUE(second.IsHeld());
        // Moving hands the block over; the moved-from token holds none.
        ScreenBlock moved = std::move(second);
        // Reads the moved-from token on purpose: it has to report that it holds nothing, while the
        // unchanged depth of 1 shows that the move neither added nor released a block.
        EXPECT_FALSE(second.IsHeld());
        EXPECT_EQ(screen._depth, 1);
        // Assigning over a held token releases its block first.
        ScreenBlock third = ScreenBlock::Take(*c);
        // One block held by `moved` and one by `third`.
        EXPECT_EQ(screen._depth, 2);
        // `third` gives up its own block, 2 to 1, and takes over the one from `moved`, which
        // changes no count. Without the release, the depth would stay at 2 and one block would
        // outlive the scope.
        third = std::move(moved);
        EXPECT_EQ(screen._depth, 1);
    } // the token left is released on destruction
    EXPECT_EQ(screen._depth, 0);
    EXPECT_FALSE(screen.get_IsBlocked());
    // A missing command is refused at the call itself, with the parameter named, and not later
    // when the token is released.
    EXPECT_EQ(Raised([] { ScreenBlock::Take(ferrox::Ref<EnableScreenCommand>()); }),
              "System.ArgumentNullException: Value cannot be null.\nParameter name: enableScreen");
}

TEST_F(LayoutRegistrationTest, BlockingInputSwitchesEveryUICameraOffAndReleasingOn) {
    // The object is active when the component is added, so the camera is enabled at once and joins
    // the list that the blocker walks.
    auto cameraOn = [this](const char* name) { return Make(name)->AddComponent<UICamera>(); };
    ferrox::Ref<UICamera> a = cameraOn("CameraA");
    ferrox::Ref<UICamera> b = cameraOn("CameraB");
    // With all four switches off before the block, this camera can tell whether a release restores
    // the earlier state or simply switches on; the last checks show the latter.
    b->useMouse = b->useTouch = b->useKeyboard = b->useController = false;
    // A camera disabled again has left the list: the blocker leaves it alone.
    ferrox::Ref<UICamera> off = cameraOn("CameraOff");
    off->get_gameObject()->SetActive(false);
    // One letter for each switch, in the order mouse, touch, keyboard, controller, and a dash for
    // one that is off: "M--C" would be mouse and controller only.
    auto switches = [](const ferrox::Ref<UICamera>& cam) {
        return std::string() + (cam->useMouse ? "M" : "-") + (cam->useTouch ? "T" : "-") +
               (cam->useKeyboard ? "K" : "-") + (cam->useController ? "C" : "-");
    };
    auto enable = [this](bool on) { c->Resolve<EnableInputCommand>()->Invoke(on); };
    // Depth 0 to 1: this is the step that walks the listed cameras.
    enable(false);
    EXPECT_EQ(switches(a), "----");
    EXPECT_EQ(switches(b), "----");
    EXPECT_EQ(switches(off), "MTKC");
    // A camera enabled while input is blocked keeps its own switches; a nested block does not
    // walk the cameras again.
    ferrox::Ref<UICamera> late = cameraOn("CameraLate");
    // Depth 1 to 2. A second walk would have switched the late camera off as well.
    enable(false);
    EXPECT_EQ(switches(late), "MTKC");
    // Depth 2 to 1: the cameras are switched on only when the last block goes.
    enable(true);
    EXPECT_EQ(switches(a), "----") << "still blocked once";
    // Depth 1 to 0: the walk now switches on everything in the list, the late camera included,
    // which was on already.
    enable(true);
    EXPECT_EQ(switches(a), "MTKC");
    EXPECT_EQ(switches(b), "MTKC") << "also a camera that was off before the block";
    EXPECT_EQ(switches(late), "MTKC");
    EXPECT_FALSE(Blocker("screenBlocker").get_IsBlocked());
}

TEST_F(LayoutRegistrationTest, TheDragCommandsSwitchTheProvidersGenericEvents) {
    // The object carrying the drag event provider, which the enable command should make the
    // receiver of UICamera's generic events.
    GameObjectRef collider = At(Layout(), "UI2D/DragEventProvider/Collider");
    c->Resolve<EnableDragEvents>()->Invoke();
    EXPECT_EQ(UICamera::genericEventHandler.Get(), collider.Get());
    // The handler is a static of UICamera and outlives this test's objects, so the disable command
    // has to leave it empty.
    c->Resolve<DisableDragEvents>()->Invoke();
    EXPECT_FALSE(UICamera::genericEventHandler);
}

TEST_F(LayoutRegistrationTest, AMissingLayoutPartIsNamedInTheError) {
    // Destroyed before "BlurPanel" is resolved for the first time: the entry is shared, and an
    // earlier resolution would already have fixed its result. The immediate form removes the
    // object before the next statement runs.
    OndraEngine::Object::DestroyImmediate(At(Layout(), "UI2D/BlurPanel").Get());
    // The error gives the path within the layout, "UI2D/BlurPanel", and not the shorter name under
    // which the entry was asked for.
    EXPECT_EQ(Raised([this] { c->Resolve<Transform>(N("BlurPanel")); }),
              "System.NullReferenceException: The scene layout has no 'UI2D/BlurPanel'");
}

// The settings are looked up among active objects only, as in the player, where the layout is
// awake when the registration runs.
TEST_F(LayoutRegistrationTest, EffectSettingsAreFoundOnTheCameraOrBelowItAndNowhereElse) {
    using ColorCorrection = PostProcessing::ColorCorrectionPostEffectSettings;
    using Bloom = PostProcessing::BloomPostEffectSettings;
    // Fetched now and kept, because the object is both compared with and destroyed further down.
    GameObjectRef effects = At(Layout(), "Camera3D/Effects");
    // Settings elsewhere in the layout are not the 3D camera's.
    GameObjectRef elsewhere = At(Layout(), "UI2D/ClickBlocker");
    // The same pair of components as on Effects, so a lookup across the whole scene could pick
    // this bloom by mistake.
    elsewhere->AddComponent<PostProcessing::PostProcessConfiguration>();
    elsewhere->AddComponent<Bloom>();
    // Woken, the audio would start the sound library, which this test does not need.
    OndraEngine::Object::DestroyImmediate(At(Layout(), "AudioManager").Get());
    // Both audio objects have to be gone before the next line, which activates the root and wakes
    // whatever is still below it.
    OndraEngine::Object::DestroyImmediate(At(Layout(), "AudioEventListener").Get());
    // Makes the settings visible to the lookup, which passes over inactive objects.
    Layout()->SetActive(true);
    // On the camera itself, and below it; each found again the same.
    ObjectRef colors = c->Resolve<ColorCorrection>();
    // The colour correction sits on the camera object itself, the bloom one level below; the two
    // checks cover both places.
    EXPECT_EQ(colors.Get(), At(Layout(), "Camera3D")->GetComponent<ColorCorrection>().Get());
    EXPECT_EQ(c->Resolve<ColorCorrection>().Get(), colors.Get());
    ObjectRef bloom = c->Resolve<Bloom>();
    EXPECT_EQ(bloom.Get(), effects->GetComponent<Bloom>().Get());
    EXPECT_EQ(c->Resolve<Bloom>().Get(), bloom.Get());

    // The bloom on ClickBlocker is still there and active, so the error below shows that it is not
    // accepted as a substitute. It also shows that the entry looks again on each resolution: the
    // bloom found a moment ago is not handed out from memory.
    OndraEngine::Object::DestroyImmediate(effects.Get());
    EXPECT_EQ(Raised([this] { c->Resolve<Bloom>(); }),
              "System.NullReferenceException: The scene layout has no "
              "Vorn.PostProcessing.BloomPostEffectSettings on or below Camera3D");
}

// --- the start of the UI

static std::string s_log;

// Stands for the state that the UI starts in. It writes to a string at file level because the
// factory makes the state and the test never holds a reference to it.
class LogState final : public System::Object, public UIIoC::Common::Fsm::IState {
    FERROX_CLASS(LogState, System::Object)
public:
    LogState() = default;
    // The trailing space separates the entries, so entering twice would read "+startup +startup "
    // and fail an exact comparison.
    void Enter() override { s_log += "+startup "; }
    void Exit() override { s_log += "-startup "; }
    // Reports every event as not handled.
    bool DispatchEvent(UIIoC::Common::Fsm::EventKind, const ObjectRef&) override { return false; }
};
FERROX_DESCRIBE(LogState) {
    // Declares the interface to the class runtime; deriving from it in C++ is stated separately
    // above.
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
}

TEST_F(LayoutRegistrationTest, ALevelStartNamingMainAwakeEntersUINavigation) {
    // The log is static and keeps its text between tests, and also between repeated runs in one
    // process.
    s_log.clear();
    // Has to be registered before the level wakes, because that is when the navigation asks for
    // its first state.
    c->Register<StartupUIStateFactory>([](ferrox::Ref<DI::Container>) {
        return StartupUIStateFactory::Static([]() -> ObjectRef { return ferrox::New<LogState>(); });
    });
    // Set to true so that the false read after the start is a change made by the start and not a
    // value left from before.
    OndraEngine::Input::set_multiTouchEnabled(true);
    auto isStarted = [this] { return c->Resolve<IsUIStartedDelegate>()->Invoke(); };
    // Resolving and calling the delegate must not start the UI by itself.
    EXPECT_FALSE(isStarted());

    // Inactive, so that both injection names can be set before the component wakes and reads them.
    GameObjectRef level = Make("Level", false);
    ferrox::Ref<LevelStart> start = level->AddComponent<LevelStart>();
    start->awakeInjection = N(kMainAwakeInjection);
    start->startInjection = N("env.Start");
    level->SetActive(true); // the engine wakes it

    // Checked before any frame has passed: the state is entered during activation itself.
    EXPECT_EQ(s_log, "+startup ");
    EXPECT_TRUE(isStarted());
    EXPECT_FALSE(OndraEngine::Input::get_multiTouchEnabled());
    // The start injection is not the layout's: nothing more happens.
    Frame();
    // The whole log is compared, so a second entry or an exit during the frame would be noticed.
    EXPECT_EQ(s_log, "+startup ");
}

TEST_F(LayoutRegistrationTest, TheHomeStandInShowsTheHomeViewUnderUI2D) {
    ObjectRef state = c->Resolve<UIIoC::Common::Fsm::IState>(N("HomeUIState"));
    // `state` has to stay in scope as long as `home` is used, since the interface reference does
    // not keep the object alive.
    auto& home = dynamic_cast<UIIoC::Common::Fsm::IState&>(*state);
    home.Enter();
    ferrox::Ref<Transform> ui2d = c->Resolve<Transform>(N("UI2D"));
    ferrox::Ref<HomeStandInView> view;
    // UI2D also holds the cameras, the blockers and other parts, so its children are searched for
    // the view instead of relying on an index. The loop stops at the first match.
    for (std::int32_t i = 0; i < ui2d->get_childCount() && !view; ++i)
        view = ui2d->GetChild(i)->GetComponent<HomeStandInView>();
    ASSERT_TRUE(view);
    // The prefab root is inactive, so an active view shows that entering the state has switched it
    // on.
    EXPECT_TRUE(view->get_gameObject()->get_activeSelf());
    EXPECT_EQ(view->get_transform()->get_parent().Get(), ui2d.Get());
    EXPECT_TRUE(view->get_viewModel());
    EXPECT_EQ(assets->loads["HomeView"], 1);
    home.Exit();
    // The view is checked one frame after the exit, so its destruction does not have to be
    // immediate.
    Frame();
    // `view` still holds its reference after the object is destroyed, so the test asks whether the
    // object is alive, not whether the reference is null.
    EXPECT_FALSE(OndraEngine::IsAlive(view));
}

} // namespace

// Defined outside the unnamed namespace so that RegisterLayoutTestClasses can call it from the
// support file, and in this file because only here can LogState be named.
void RegisterLayoutTestStates(ferrox::Image& image) {
    ferrox::RegisterClass<LogState>(image, "Tests");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::LayoutTesting
