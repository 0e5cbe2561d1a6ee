/*
 * Registers what the UI shell draws from its scene layout: the layout instance, its transforms and
 * cameras, the services found on them, and the command delegates that drive them. Register only
 * stores factories; objects are found or created when an entry is resolved, and one entry resolves
 * the next, so asking for the UI2D transform leads through the UISceneLayout transform to the game
 * object that instantiates the prefab. Entries are told apart by type and name together. Commands
 * hold only the container and look up their targets when invoked. A missing piece of the layout
 * raises an error naming it, except for the optional covered camera switch.
 */
#include "UI/Shell/Layout/UILayoutRegistration.h"

#include "Foundation/DI/Container.h"
#include "Game/Model/Play/QualityManager.h"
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
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/ShellComponents.h"
#include "UI/Shell/Scene/BlurUpdater.h"
#include "UI/Shell/Scene/CameraSteering.h"
#include "UI/Shell/Scene/CoveredCamera.h"
#include "UI/Shell/Tutorial/TutorialViewModels.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Input/Input.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using GameObjectRef = ferrox::Ref<OndraEngine::GameObject>;
using TransformRef = ferrox::Ref<OndraEngine::Transform>;
using UIIoC::Common::Views::PrefabFactory::IPrefabFactory;
namespace Tut = UIIoC::Game::Tutorial;

namespace {

// Container names and transform lookups take managed strings, so each literal is turned into one
// here.
ferrox::StringRef Name(const char* name) {
    return ferrox::NewString(name);
}

[[noreturn]] void RaiseMissing(const std::string& what) {
    ferrox::Throw<System::NullReferenceException>("The scene layout has no " + what);
}

// Works only for names registered as a Transform in Register below; the same name may also stand
// for a GameObject or a Camera, which are separate entries.
TransformRef T(const CRef& c, const char* name) {
    return c->Resolve<OndraEngine::Transform>(Name(name));
}

GameObjectRef G(const CRef& c, const char* name) {
    return c->Resolve<OndraEngine::GameObject>(Name(name));
}

// The child (or path) under the parent, or a clear error naming both.
TransformRef Child(const TransformRef& parent, const char* path) {
    if (!OndraEngine::IsAlive(parent))
        RaiseMissing(std::string("parent for '") + path + "'");
    // The path may have several steps, as in "DragEventProvider/Collider"; the error then shows
    // the whole path behind the parent's name.
    TransformRef child = parent->Find(Name(path).Get());
    if (!OndraEngine::IsAlive(child))
        RaiseMissing("'" + ferrox::ToUtf8(parent->get_name().Get()) + "/" + path + "'");
    return child;
}

// Where is a game object or a transform, since both offer GetComponent. The two errors differ: a
// missing object is reported by what alone, a missing component by its full class name followed by
// " on " and what.
template <class C, class Where> ferrox::Ref<C> ComponentOf(const Where& where, const char* what) {
    if (!OndraEngine::IsAlive(where))
        RaiseMissing(what);
    ferrox::Ref<C> found = where->template GetComponent<C>();
    if (!OndraEngine::IsAlive(found))
        RaiseMissing(std::string(ferrox::ClassOf<C>()->FullName()) + " on " + what);
    return found;
}

// Inactive objects count: the blur panel, for one, stays hidden until a dialog needs it.
template <class C> ferrox::Ref<C> FirstBelow(const TransformRef& where, const char* what) {
    auto found = where->template GetComponentsInChildren<C>(true);
    // With several matches the first one is taken. The where transform itself is not checked here,
    // so callers must pass a live one; they pass entries that went through Child.
    if (!found || found.Length() == 0 || !OndraEngine::IsAlive(found[0]))
        RaiseMissing(std::string(ferrox::ClassOf<C>()->FullName()) + " on or below " + what);
    return found[0];
}

// The result is a plain reference that keeps nothing alive, because the local owner is dropped on
// return. Use it at once and do not store it; the factory itself is a shared entry of the
// container.
IPrefabFactory& PrefabsOf(const CRef& c) {
    ObjectRef found = c->Resolve<IPrefabFactory>();
    auto* factory = dynamic_cast<IPrefabFactory*>(found.Get());
    if (!factory)
        ferrox::RaiseNullReference();
    return *factory;
}

// The container hands back a System::Object, and the interfaces do not derive from it, so the cast
// goes across to the interface and gives null when the object lacks it. An omitted name asks for
// the unnamed entry. As with PrefabsOf, the reference does not own the service.
template <class I> I& Resolved(const CRef& c, const ferrox::StringRef& name = {}) {
    ObjectRef found = c->Resolve<I>(name);
    auto* service = dynamic_cast<I*>(found.Get());
    if (!service)
        ferrox::RaiseNullReference();
    return *service;
}

#define VORN_UISTARTEDFLAG_FIELDS(F) F(bool, _started, ferrox::kFieldPrivate)

// The UI-started flag that the first two entries share: false until "main.Awake" ran.
class UIStartedFlag final : public System::Object {
    FERROX_CLASS(UIStartedFlag, System::Object)
public:
    VORN_UISTARTEDFLAG_FIELDS(FERROX_DECLARE_FIELD)
    UIStartedFlag() = default;
    bool IsStarted() { return _started; }
    void MainAwake(CRef c, ferrox::Ref<LevelStart>) {
        OndraEngine::Input::set_multiTouchEnabled(false);
        // Entering the navigation state comes before the flag is set, so code that runs during
        // Enter still sees the UI as not started, and an exception from Enter leaves the flag
        // false.
        Resolved<UIIoC::Common::Fsm::IState>(c, Name("UINavigation")).Enter();
        _started = true;
    }
};

FERROX_DESCRIBE(UIStartedFlag) {
    VORN_UISTARTEDFLAG_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, IsStarted);
}

#define VORN_LAYOUTCOMMANDS_FIELDS(F)                                                              \
    F(ferrox::Ref<::Vorn::DI::Container>, _container, ferrox::kFieldPrivate)

// The bodies of the layout's command delegates: each resolves what it drives when invoked.
class LayoutCommands final : public System::Object {
    FERROX_CLASS(LayoutCommands, System::Object)
public:
    VORN_LAYOUTCOMMANDS_FIELDS(FERROX_DECLARE_FIELD)
    LayoutCommands() = default;

    // The container's prefab factory does the work; the parent is passed on as it is, null
    // included.
    GameObjectRef Instantiate(ferrox::StringRef prefab, TransformRef parent) {
        return PrefabsOf(_container).CreateInstance(prefab.Get(), parent.Get());
    }
    void EnableDrag() { DragEvents().EnableGenericEventProcessing(); }
    void DisableDrag() { DragEvents().DisableGenericEventProcessing(); }
    void ShowDialog(ferrox::StringRef label, ferrox::StringRef text, Tut::DialogAgent agent,
                    bool isBlock, ferrox::Ref<System::Action<>> onClose) {
        Resolved<Tut::ITutorialDialogViewModel>(_container)
            .Show(std::move(label), std::move(text), agent, isBlock, std::move(onClose));
    }
    void ShowArrow(Tut::UIElement element, ferrox::StringRef id) {
        Resolved<Tut::ITutorialArrowViewModel>(_container).Show(element, std::move(id));
    }
    void ShowBlink(Tut::UIElement element, ferrox::StringRef id) {
        Resolved<Tut::ITutorialBlinkViewModel>(_container).Show(element, std::move(id));
    }
    void ShowTextbox(ferrox::StringRef text, GameObjectRef anchor) {
        Resolved<Tut::ITutorialTextboxViewModel>(_container)
            .Show(std::move(text), std::move(anchor));
    }
    void HideTextbox() { Resolved<Tut::ITutorialTextboxViewModel>(_container).Hide(); }
    // The flag is the opposite of blocking: true releases the blocker and false blocks it.
    // EnableInput works the same way.
    void EnableScreen(bool enabled) { Switch("screenBlocker", enabled); }
    void EnableInput(bool enabled) { Switch("inputBlocker", enabled); }
    void DialogAppearing() {
        // The listener is resolved by its class, not through an interface, so no cast is needed;
        // the handler gets null as its argument.
        _container->Resolve<Audio::AudioEventListener>()->OnDialogAppearing(nullptr);
    }

private:
    UIIoC::Common::Views::NguiComponents::IDragEventProvider& DragEvents() {
        return Resolved<UIIoC::Common::Views::NguiComponents::IDragEventProvider>(_container);
    }
    void Switch(const char* blocker, bool enabled) {
        // The name must match one of the two IResourceBlocker entries in Register, "screenBlocker"
        // or "inputBlocker". Both are shared entries, so a block and its later release reach the
        // same object even when they come from different command objects.
        IResourceBlocker& b = Resolved<IResourceBlocker>(_container, Name(blocker));
        if (enabled)
            b.Release();
        else
            b.Block();
    }
};

FERROX_DESCRIBE(LayoutCommands) {
    VORN_LAYOUTCOMMANDS_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, EnableDrag);
    FERROX_METHOD(builder, DisableDrag);
    FERROX_METHOD(builder, HideTextbox);
    FERROX_METHOD(builder, EnableScreen);
    FERROX_METHOD(builder, EnableInput);
    FERROX_METHOD(builder, DialogAppearing);
}

// Each call makes a fresh target for one delegate. The targets carry no state besides the
// container, so it does not matter that two commands have different ones.
ferrox::Ref<LayoutCommands> Commands(const CRef& c) {
    ferrox::Ref<LayoutCommands> commands = ferrox::New<LayoutCommands>();
    commands->_container = c;
    return commands;
}

// The four input switches of every UI camera enabled now.
void SwitchUICameras(bool on) {
    // The list of cameras may not exist yet, in which case there is nothing to switch.
    if (!UICamera::list)
        return;
    const std::int32_t n = UICamera::list->Count();
    for (std::int32_t i = 0; i < n; ++i) {
        ferrox::Ref<UICamera> camera = (*UICamera::list)[i];
        if (!OndraEngine::IsAlive(camera))
            continue;
        // No earlier values are saved: switching on sets all four to true, also for a camera that
        // had some of them off before the block.
        camera->useMouse = on;
        camera->useTouch = on;
        camera->useKeyboard = on;
        camera->useController = on;
    }
}

// The 3-D camera goes off while the foreground UI camera covers it with a screen's opaque
// backdrop (CoveredCamera.h). A layout without those cameras gets no switch: it only saves work.
void AttachCoveredCamera(const GameObjectRef& layout) {
    using OndraEngine::Camera;
    // Looks the children up directly instead of through T or Child. This runs inside the factory
    // of the "UISceneLayout" entry, so resolving that name here would ask for the very object
    // still being made, and Child would throw where a missing camera is allowed.
    TransformRef root = layout->get_transform();
    TransformRef camera3D = root->Find(Name("Camera3D").Get());
    TransformRef ui = root->Find(Name(kUI2D).Get());
    if (!OndraEngine::IsAlive(camera3D) || !OndraEngine::IsAlive(ui))
        return;
    TransformRef foreground = ui->Find(Name("CameraUI2DForeground").Get());
    if (!OndraEngine::IsAlive(foreground))
        return;
    ferrox::Ref<Camera> covered = camera3D->GetComponent<Camera>();
    ferrox::Ref<Camera> over = foreground->GetComponent<Camera>();
    if (!OndraEngine::IsAlive(covered) || !OndraEngine::IsAlive(over))
        return;
    // Reached only when both cameras were found, so an incomplete layout is left without a
    // half-configured component.
    ferrox::Ref<CoveredCamera> cover = camera3D->get_gameObject()->AddComponent<CoveredCamera>();
    cover->covered = covered;
    cover->over = over;
    cover->widgets = ui;
}

// A shared entry of type T under `name`, made by `fn`.
template <class T, class F> void SharedEntry(const CRef& c, const char* name, F fn) {
    // The name is part of the key, which lets one name carry several types: "UISceneLayout" is
    // registered both as a GameObject and as a Transform.
    c->Register<T>(Name(name), fn)->Scoped(DI::Scope::Hierarchy);
}

} // namespace

FERROX_DESCRIBE(UILayoutRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void UILayoutRegistration::Register(DI::Container* container) {
    const CRef c(container);
    using OndraEngine::Camera;
    using OndraEngine::GameObject;
    using OndraEngine::Transform;
    namespace Views = UIIoC::Common::Views;

    // 1, 2: the UI-started flag and the injection that starts the UI.
    const ferrox::Ref<UIStartedFlag> flag = ferrox::New<UIStartedFlag>();
    // The flag is created once per Register call and bound as the target of both this factory and
    // the injection below. The delegate reads it at each call, so one obtained before the start
    // turns true afterwards without being resolved again.
    c->Register<IsUIStartedDelegate>(
        DI::Factory<IsUIStartedDelegate>::Bind(flag, [](UIStartedFlag* f, CRef) {
            return IsUIStartedDelegate::Create<&UIStartedFlag::IsStarted>(
                ferrox::Ref<UIStartedFlag>(f));
        }));
    // Uses the same flag object as the entry above; with another one, IsUIStartedDelegate would
    // stay false for good.
    c->RegisterInjection<LevelStart>(
        Name(kMainAwakeInjection),
        DI::Injection<LevelStart>::Create<&UIStartedFlag::MainAwake>(flag));

    // 3 - 24: the layout's objects.
    c->Register<PrefabInstanceFactory>([](CRef r) {
        // The command object keeps the container that the factory is handed, and prefabs are
        // created through that container's IPrefabFactory.
        return PrefabInstanceFactory::Create<&LayoutCommands::Instantiate>(Commands(r));
    });
    c->Register<IPrefabFactory>([](CRef r) -> ObjectRef {
         // Built over the assets provider, which must be resolvable by the time the first prefab
         // is asked for, not yet when Register runs.
         return Views::PrefabFactory::PrefabFactory::FromObject(
             r->Resolve<ClientKit::DLC::IAssetsProvider>());
     })->Scoped(DI::Scope::Hierarchy);
    SharedEntry<GameObject>(c, "UISceneLayout", [](CRef r) {
        // The layout is created without a parent. The entry has to stay shared: every transform,
        // camera and component below is looked up in this one instance, and a second run would
        // build a second layout.
        GameObjectRef layout = PrefabsOf(r).CreateInstance(Name(kSceneLayoutPrefab).Get(), nullptr);
        if (!OndraEngine::IsAlive(layout))
            RaiseMissing(std::string("instance of '") + kSceneLayoutPrefab + "'");
        AttachCoveredCamera(layout);
        return layout;
    });
    SharedEntry<GameObject>(c, "EnvLauncher", [](CRef) {
        // This object is searched for in the scene and is not part of the layout prefab, hence its
        // own error text instead of RaiseMissing, which speaks of the layout.
        GameObjectRef found = GameObject::Find(Name("EnvLauncher").Get());
        if (!OndraEngine::IsAlive(found))
            ferrox::Throw<System::NullReferenceException>("The scene has no 'EnvLauncher'");
        return found;
    });
    SharedEntry<Transform>(c, "UISceneLayout",
                           [](CRef r) { return G(r, "UISceneLayout")->get_transform(); });
    SharedEntry<Transform>(c, kUI2D, [](CRef r) { return Child(T(r, "UISceneLayout"), kUI2D); });
    SharedEntry<Transform>(c, "Camera3D",
                           [](CRef r) { return Child(T(r, "UISceneLayout"), "Camera3D"); });
    SharedEntry<GameObject>(c, "ClickBlocker", [](CRef r) {
        return Child(T(r, kUI2D), "ClickBlocker")->get_gameObject();
    });
    SharedEntry<GameObject>(c, "ScreenBlocker", [](CRef r) {
        return Child(T(r, kUI2D), "ScreenBlocker")->get_gameObject();
    });
    SharedEntry<Transform>(c, "BlurPanel", [](CRef r) { return Child(T(r, kUI2D), "BlurPanel"); });
    SharedEntry<Views::Appearances::IAppearance>(
        c, "clickBlockerAppearance", [](CRef r) -> ObjectRef {
            // Wraps the object of the "ClickBlocker" entry, whose name differs from this one in
            // more than type; the screen blocker below is paired in the same way.
            return Views::Appearances::GameObjectAppearance::New(G(r, "ClickBlocker"));
        });
    SharedEntry<Views::Appearances::IAppearance>(
        c, "screenBlockerAppearance", [](CRef r) -> ObjectRef {
            return Views::Appearances::GameObjectAppearance::New(G(r, "ScreenBlocker"));
        });
    SharedEntry<UIRoot>(c, "UIRoot", [](CRef r) {
        // The UIRoot component sits on the UI2D child, not on the top object of the layout.
        return ComponentOf<UIRoot>(Child(T(r, "UISceneLayout"), kUI2D), kUI2D);
    });
    SharedEntry<Camera>(c, "UISceneLayout/UI2D/CameraUI2DBackground", [](CRef r) {
        // The slashes in the entry's name are only part of the key. The lookup itself starts at
        // the UI2D transform and takes a single step.
        return ComponentOf<Camera>(Child(T(r, kUI2D), "CameraUI2DBackground"),
                                   "CameraUI2DBackground");
    });
    SharedEntry<Camera>(c, "UISceneLayout/UI2D/CameraUI2DForeground", [](CRef r) {
        return ComponentOf<Camera>(Child(T(r, kUI2D), "CameraUI2DForeground"),
                                   "CameraUI2DForeground");
    });
    SharedEntry<Camera>(c, "UISceneLayout/UI2D/CameraUI2DBehind3D", [](CRef r) {
        return ComponentOf<Camera>(Child(T(r, kUI2D), "CameraUI2DBehind3D"), "CameraUI2DBehind3D");
    });
    SharedEntry<UICamera>(c, "UISceneLayout/UI2D/CameraUI2DForeground", [](CRef r) {
        // Shares its name with the Camera entry above and its object too; the type asked for
        // decides which of the two components comes back.
        return ComponentOf<UICamera>(Child(T(r, kUI2D), "CameraUI2DForeground"),
                                     "CameraUI2DForeground");
    });
    // A second name for the transform that "Camera3D" also gives. Both look up the same child, so
    // they agree, but a change to the path has to be made in both.
    SharedEntry<Transform>(c, "UISceneLayout/Camera3D",
                           [](CRef r) { return Child(T(r, "UISceneLayout"), "Camera3D"); });
    SharedEntry<GameObject>(c, "UISceneLayout/Camera3D", [](CRef r) {
        return T(r, "UISceneLayout/Camera3D")->get_gameObject();
    });
    SharedEntry<Camera>(c, "UISceneLayout/Camera3D", [](CRef r) {
        return ComponentOf<Camera>(G(r, "UISceneLayout/Camera3D"), "Camera3D");
    });
    SharedEntry<CameraSteering>(c, kCameraSteering, [](CRef r) {
        return ComponentOf<CameraSteering>(G(r, "UISceneLayout/Camera3D"), "Camera3D");
    });
    SharedEntry<ICameraSteering>(c, kCameraSteering, [](CRef r) -> ObjectRef {
        // Forwards to the class entry instead of searching again, so asking for the interface or
        // for the class gives the same component.
        return r->Resolve<CameraSteering>(Name(kCameraSteering));
    });

    // 25 - 33: the scene services.
    c->Register<Audio::IAudioManager>([](CRef r) -> ObjectRef {
         return ComponentOf<Audio::AudioManager>(Child(T(r, "UISceneLayout"), "AudioManager"),
                                                 "AudioManager");
     })->Scoped(DI::Scope::Hierarchy);
    c->Register<Tarnwick::Game::Play::IQualityManager>([](CRef r) -> ObjectRef {
         // The quality manager is found on the "EnvLauncher" object of the scene, so resolving it
         // does not create the layout.
         return ComponentOf<Tarnwick::Game::Play::QualityManager>(G(r, "EnvLauncher"),
                                                                  "EnvLauncher");
     })->Scoped(DI::Scope::Hierarchy);
    c->Register<Audio::AudioEventListener>([](CRef r) {
         return ComponentOf<Audio::AudioEventListener>(
             Child(T(r, "UISceneLayout"), "AudioEventListener"), "AudioEventListener");
     })->Scoped(DI::Scope::Hierarchy);
    c->Register<PostProcessing::PostProcessManager>([](CRef r) {
        // This and the next three entries only find components that already exist in the layout,
        // so running a factory again comes to the same object and creates nothing.
        return ComponentOf<PostProcessing::PostProcessManager>(T(r, "Camera3D"), "Camera3D");
    });
    c->Register<PostProcessing::ColorCorrectionPostEffectSettings>([](CRef r) {
        return FirstBelow<PostProcessing::ColorCorrectionPostEffectSettings>(T(r, "Camera3D"),
                                                                             "Camera3D");
    });
    c->Register<PostProcessing::BloomPostEffectSettings>([](CRef r) {
        return FirstBelow<PostProcessing::BloomPostEffectSettings>(T(r, "Camera3D"), "Camera3D");
    });
    c->Register<BlurUpdater>(
        [](CRef r) { return FirstBelow<BlurUpdater>(T(r, "BlurPanel"), "BlurPanel"); });
    c->Register<Views::Input::IInputAdapter>([](CRef r) -> ObjectRef {
        // Unlike the lookups around it, each run of this factory instantiates the prefab, with no
        // parent, and then takes the adapter from the new object. ComponentOf also covers a failed
        // instantiation, naming the prefab in the error.
        GameObjectRef adapter =
            PrefabsOf(r).CreateInstance(Name(kInputAdapterPrefab).Get(), nullptr);
        return ComponentOf<Views::Input::InputAdapter>(adapter, kInputAdapterPrefab);
    });
    c->Register<Views::NguiComponents::IDragEventProvider>([](CRef r) -> ObjectRef {
        return ComponentOf<Views::NguiComponents::DragEventProvider>(
            Child(T(r, kUI2D), "DragEventProvider/Collider"), "DragEventProvider/Collider");
    });

    // 34 - 45: the command delegates.
    c->Register<EnableDragEvents>(
        [](CRef r) { return EnableDragEvents::Create<&LayoutCommands::EnableDrag>(Commands(r)); });
    // Resolving a command only binds a method to a new LayoutCommands. The service behind it is
    // looked up at each invocation, so a command can be handed out before its view model or drag
    // provider can be resolved.
    c->Register<DisableDragEvents>([](CRef r) {
        return DisableDragEvents::Create<&LayoutCommands::DisableDrag>(Commands(r));
    });
    c->Register<ShowTutorialDialogCommand>([](CRef r) {
        return ShowTutorialDialogCommand::Create<&LayoutCommands::ShowDialog>(Commands(r));
    });
    c->Register<ShowTutorialArrowCommand>([](CRef r) {
        return ShowTutorialArrowCommand::Create<&LayoutCommands::ShowArrow>(Commands(r));
    });
    c->Register<ShowTutorialBlinkCommand>([](CRef r) {
        return ShowTutorialBlinkCommand::Create<&LayoutCommands::ShowBlink>(Commands(r));
    });
    c->Register<ShowTutorialTextboxCommand>([](CRef r) {
        return ShowTutorialTextboxCommand::Create<&LayoutCommands::ShowTextbox>(Commands(r));
    });
    c->Register<HideTutorialTextboxCommand>([](CRef r) {
        return HideTutorialTextboxCommand::Create<&LayoutCommands::HideTextbox>(Commands(r));
    });
    c->Register<EnableScreenCommand>([](CRef r) {
        return EnableScreenCommand::Create<&LayoutCommands::EnableScreen>(Commands(r));
    });
    c->Register<IResourceBlocker>(Name("screenBlocker"), [](CRef) -> ObjectRef {
         // Both transitions run empty actions, so blocking the screen changes nothing in the scene
         // through this entry; it only gives the command a blocker to hold the state.
         return ResourceBlocker::New(Name("Screen"), BlockerAction::Static([] {}),
                                     BlockerAction::Static([] {}));
     })->Scoped(DI::Scope::Hierarchy);
    c->Register<EnableInputCommand>([](CRef r) {
        // EnableInput(false) goes through Switch to Block on "inputBlocker", whose first action
        // turns the UI cameras' input off; EnableInput(true) goes to Release and the second
        // action.
        return EnableInputCommand::Create<&LayoutCommands::EnableInput>(Commands(r));
    });
    c->Register<IResourceBlocker>(Name("inputBlocker"), [](CRef) -> ObjectRef {
         // The cameras are walked at each transition: one added while blocked keeps its own.
         return ResourceBlocker::New(Name("Input"),
                                     BlockerAction::Static([] { SwitchUICameras(false); }),
                                     BlockerAction::Static([] { SwitchUICameras(true); }));
     })->Scoped(DI::Scope::Hierarchy);
    c->Register<OnDialogAppearing>([](CRef r) {
        // The audio listener is resolved when a dialog appears, which also creates the layout if
        // nothing has asked for it before.
        return OnDialogAppearing::Create<&LayoutCommands::DialogAppearing>(Commands(r));
    });
}

// The two script classes live in this file's unnamed namespace, so they can be registered only
// from here.
void RegisterLayoutClasses(ferrox::Image& image) {
    ferrox::RegisterClass<UIStartedFlag>(image, kShellNamespace);
    ferrox::RegisterClass<LayoutCommands>(image, kShellNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
