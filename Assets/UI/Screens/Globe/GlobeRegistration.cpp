/*
 * Tells the container how to build the globe screen, from its UI states down to the single
 * location spot. A state asks for the view model and then for the appearance; the appearance sets
 * up the 3D view and hands it delegates with which it can make the 2D panel and the spots later.
 * The delegates hold the container and resolve what they need when they are invoked, so the pieces
 * are tied together by type and by registered name. Those names and the prefab names must match on
 * both sides, because a mismatch shows up at run time and not in the build.
 */
#include "UI/Screens/Globe/GlobeRegistration.h"

#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Play/QualityManager.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Localization/Strings.h"
#include "PostProcessing/ColorCorrectionSettings.h"
#include "PostProcessing/PostProcessConfiguration.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/NguiComponents/DragEventProvider.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Screens/Globe/Globe3DView.h"
#include "UI/Screens/Globe/GlobeSpots.h"
#include "UI/Screens/Pve/PveDelegates.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/CatalogueTypes.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Scene/CameraSteering.h"
#include "UI/Shell/Screens/RegionLocked.h"
#include "engine-api/Input/Input.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Globe {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using GameObjectRef = ferrox::Ref<OndraEngine::GameObject>;
using TransformRef = ferrox::Ref<OndraEngine::Transform>;
namespace Fsm = UIIoC::Common::Fsm;
namespace Closures = System::Runtime::CompilerServices;
namespace PrefabFactory = UIIoC::Common::Views::PrefabFactory;
namespace RL = UIIoC::Game::RegionLocked;
using Tarnwick::Game::Model::Enums::HelpTextLink;
using Tarnwick::Game::Model::Rules::IPlayInfo;

// Names under which MakeAppearance asks the container for the camera steering and the foreground
// camera; they have to equal the names used where those are registered.
constexpr const char* kCameraSteering = "UISceneLayout/Camera3D/CameraSteering";
constexpr const char* kForegroundCamera = "UISceneLayout/UI2D/CameraUI2DForeground";

// The resolved object is cast to the interface, and a failed cast raises a null reference here, so
// callers can use the result without a check.
PrefabFactory::IPrefabFactory& Prefabs(DI::Container* c) {
    auto* prefabs = dynamic_cast<PrefabFactory::IPrefabFactory*>(
        c->Resolve<PrefabFactory::IPrefabFactory>().Get());
    if (!prefabs)
        ferrox::RaiseNullReference();
    return *prefabs;
}

// Turns a missing prefab into an exception that carries its name, so the callers below use the new
// object unchecked. The parent may be null, as it is for "Globe3D".
GameObjectRef Instance(DI::Container* c, const char* prefab, OndraEngine::Transform* parent) {
    GameObjectRef go = Prefabs(c).CreateInstance(ferrox::NewString(prefab).Get(), parent);
    if (!go)
        ferrox::Throw<System::InvalidOperationException>(std::string("No prefab ") + prefab);
    return go;
}

// The prefab name serves just the error text; the search runs on the object passed in. A prefab
// that lost its component therefore fails here, with both names in the message, and not later
// inside a Setup.
template <class T> ferrox::Ref<T> ComponentIn(const GameObjectRef& go, const char* prefab) {
    ferrox::Ref<T> component = go->GetComponent<T>();
    if (!component)
        ferrox::Throw<System::InvalidOperationException>(std::string("Prefab '") + prefab +
                                                         "' does not contain component of type '" +
                                                         ferrox::ClassOf<T>()->name + "'");
    return component;
}

// Has the signature of a reaction with a bound target, so an event that one machine receives can
// be passed on to another state. The cast is to a reference: a target that is no IState throws
// std::bad_cast.
template <class E> void Forward(System::Object* target, ferrox::Ref<E> e) {
    dynamic_cast<Fsm::IState&>(*target).Dispatch<E>(e);
}

// The overview and the dialog's machine are separate parts of one MultiState. The machine moves
// between start and dialog without leaving the overview, which is why the globe remains while the
// dialog is up.
ObjectRef MakeGlobeState(CRef c) {
    const ObjectRef dialog =
        c->Resolve<RL::RegionLockedUIStateFactory>()->Invoke(System::Action<>::Static([] {}));
    const ObjectRef overview = c->Resolve<Fsm::IState>(ferrox::NewString("GlobeOverviewUIState"));
    // The title is looked up inside the action, not while the state is being built, so it follows
    // the strings loaded at the time the action runs.
    const ObjectRef start = Fsm::DelegateState::New(System::Action<>::Bind(c, [](DI::Container* c) {
        c->Resolve<Common::SetMainbarTitle>()->Invoke(
            Localization::Strings::GetString("IDS_MAINBARTITLE_GLOBE"));
    }));
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    // The event that causes the transition is also dispatched to the dialog, because the dialog
    // needs what the event carries and the transition alone would not hand it over.
    machine->StartsIn(start)->On<RL::EvtShowRegionLocked>()->TransitTo(dialog)->Execute(
        Fsm::Reaction<RL::EvtShowRegionLocked>::Bind(dialog, &Forward<RL::EvtShowRegionLocked>));
    machine->In(dialog)->On<RL::EvtExitFromRegionLocked>()->TransitTo(start);
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = overview;
    parts[1] = machine;
    return Fsm::MultiState::New(parts);
}

// Both factories are bound to the container and resolve their delegates on use, so building this
// state creates neither a view model nor a 3D globe. The view model comes back as a plain object
// and is cast to IGlobeViewModel before the appearance gets it; another type would arrive as null.
ObjectRef MakeOverviewState(CRef c) {
    return Common::UIState::New(
        Common::ViewModelFactory::Bind(c,
                                       [](DI::Container* c) -> ObjectRef {
                                           return c->Resolve<GlobeViewModelFactory>()->Invoke();
                                       }),
        Common::ViewAppearanceFactory::Bind(c, [](DI::Container* c, ObjectRef vm) -> ObjectRef {
            return c->Resolve<GlobeAppearanceFactory>()->Invoke(
                ferrox::Ref<IGlobeViewModel>(dynamic_cast<IGlobeViewModel*>(vm.Get())));
        }));
}

// The view model receives two delegates in place of the container: one that makes a view model for
// a location and one that opens the help page. The help topic is boxed because ShowHelp takes an
// object, not the enum itself.
ferrox::Ref<IGlobeViewModel> MakeGlobe(DI::Container* c) {
    const CRef container(c);
    auto locations =
        LocationViewModelFactory::Bind(container, [](DI::Container* c, LocationRefRef location) {
            return c->Resolve<LocationViewModelFactory>()->Invoke(std::move(location));
        });
    auto help = System::Action<>::Bind(container, [](DI::Container* c) {
        c->Resolve<Common::ShowHelp>()->Invoke(ferrox::Box(HelpTextLink::FieldMissions));
    });
    return GlobeViewModel::New(c->Resolve<IPlayInfo>(), locations, help);
}

// Resolves the "Globe3D" instance, sets up its view and wraps the same object as the appearance.
// Setup comes before the wrapping, so the view has its services and factories before the
// appearance can open. What is asked for with TryResolve is treated as optional; the steering, the
// foreground camera and the play info reached through the factories are required.
ObjectRef MakeAppearance(DI::Container* c, ferrox::Ref<IGlobeViewModel> vm) {
    const CRef container(c);
    const GameObjectRef globe = c->Resolve<OndraEngine::GameObject>(ferrox::NewString("Globe3D"));
    const ferrox::Ref<Globe3DView> view = ComponentIn<Globe3DView>(globe, "Globe3D");
    view->Setup(
        vm, c->TryResolve<Audio::IAudioManager>(),
        c->TryResolve<Tarnwick::Game::Play::IQualityManager>(),
        c->TryResolve<PostProcessing::ColorCorrectionPostEffectSettings>(),
        c->TryResolve<PostProcessing::BloomPostEffectSettings>(),
        c->Resolve<Common::ICameraSteering>(ferrox::NewString(kCameraSteering)),
        c->TryResolve<UIIoC::Common::Views::NguiComponents::IDragEventProvider>(),
        c->Resolve<UICamera>(ferrox::NewString(kForegroundCamera)),
        SpotNamePanelFactory::Bind(
            container,
            [](DI::Container* c) { return c->Resolve<GlobeSpotInfoPanelFactory>()->Invoke(); }),
        SpotEventFactory::Bind(
            container,
            [](DI::Container* c, ferrox::Ref<ILocationViewModel> location, GameObjectRef region,
               TransformRef parent, TransformRef modelRoot, TransformRef infoRoot,
               ObjectRef steering, ObjectRef globe, ferrox::Ref<UIButton> button) {
                return c->Resolve<GlobeSpotEventFactory>()->Invoke(
                    location, region, parent, modelRoot, infoRoot, steering, globe, button);
            }));
    // Wraps the object that holds the view, so opening and closing the appearance acts on the
    // globe that was just set up.
    const ferrox::Ref<UIIoC::Common::Views::Appearances::GameObjectAppearance> appearance =
        UIIoC::Common::Views::Appearances::GameObjectAppearance::New(globe);
    // Pinches need both fingers only while the globe is shown.
    appearance->add_onOpened(
        System::Action<>::Static([] { OndraEngine::Input::set_multiTouchEnabled(true); }));
    // The switch is a static one on Input, not one of this screen: closing the globe turns
    // multi-touch off for whatever is shown next.
    appearance->add_onClosed(
        System::Action<>::Static([] { OndraEngine::Input::set_multiTouchEnabled(false); }));
    return appearance;
}

// The background is made as a child of the new panel, so the one returned object stands for both.
// The panel has to exist first, since its transform is the background's parent.
GameObjectRef MakePanel(DI::Container* c) {
    const TransformRef ui2d = c->Resolve<OndraEngine::Transform>(ferrox::NewString("UI2D"));
    const GameObjectRef panel = Instance(c, "Globe2D", ui2d.Get());
    Instance(c, "GlobeBackground", panel->get_transform().Get());
    return panel;
}

// Builds one location's three objects: the info panel and the edge tag under infoRoot, the spot
// itself under parent. The panel and the tag come first because the spot's Setup takes them and
// colours the tag at once. parent, modelRoot and infoRoot share a type, as do steering and globe,
// so the compiler would not notice two of them swapped here or in the adapter in MakeAppearance.
ObjectRef MakeSpot(DI::Container* c, ferrox::Ref<ILocationViewModel> location, GameObjectRef region,
                   TransformRef parent, TransformRef modelRoot, TransformRef infoRoot,
                   ObjectRef steering, ObjectRef globe, ferrox::Ref<UIButton> button) {
    const CRef container(c);
    const ferrox::Ref<UIRoot> root = c->Resolve<UIRoot>(ferrox::NewString("UIRoot"));
    const ferrox::Ref<GlobeSpotInfoEvent> info = ComponentIn<GlobeSpotInfoEvent>(
        Instance(c, "GlobeSpotInfoEvent", infoRoot.Get()), "GlobeSpotInfoEvent");
    // Setup gets the location as an argument because the panel's own view model is set just after
    // it.
    info->Setup(location, steering, root.Get());
    info->set_viewModel(location);
    const ferrox::Ref<GlobeSpotInfoTag> tag = ComponentIn<GlobeSpotInfoTag>(
        Instance(c, "GlobeSpotInfoTag", infoRoot.Get()), "GlobeSpotInfoTag");
    tag->Setup(steering, root.Get());
    const ferrox::Ref<GlobeSpotEvent> spot =
        ComponentIn<GlobeSpotEvent>(Instance(c, "GlobeSpotEvent", parent.Get()), "GlobeSpotEvent");
    // Both actions read the location when they run.
    auto toMap =
        System::Action<>::Bind(Closures::Capture(container, location), [](Closures::Closure* call) {
            // The indexes follow the order given to Capture: 0 is the container, 1 the location's
            // view model and, in the next action, 2 the globe. Changing one list means changing
            // the other.
            DI::Container* c = call->Get<DI::Container>(0);
            auto* vm = call->Get<ILocationViewModel>(1);
            c->Resolve<Map::NavigateToMapCommand>()->Invoke(vm->location()->get_value());
        });
    // Captures the globe as well, since the region-locked command takes it as its first argument,
    // ahead of the location.
    auto toLocked = System::Action<>::Bind(
        Closures::Capture(container, location, globe), [](Closures::Closure* call) {
            DI::Container* c = call->Get<DI::Container>(0);
            auto* vm = call->Get<ILocationViewModel>(1);
            c->Resolve<RL::ShowRegionLockedDialogCommand>()->Invoke(
                ObjectRef(call->Get<System::Object>(2)), vm->location()->get_value());
        });
    // The location is read once here and stays with the spot, fixing its coordinates, its name and
    // its keys. The two actions above take the view model's current value instead.
    spot->Setup(location->location()->get_value(), region, toMap, toLocked, c->Resolve<IPlayInfo>(),
                steering, modelRoot, info, tag, button);
    return spot;
}

} // namespace

// Each delegate declared in the header needs its description here and its RegisterClass call at
// the end of the file; a new one has to be added in all three places.
VORN_DESCRIBE_SHELL_DELEGATE(GlobeViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(GlobeAppearanceFactory)
VORN_DESCRIBE_SHELL_DELEGATE(GlobeSpotInfoPanelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(GlobeSpotEventFactory)

FERROX_DESCRIBE(GlobeRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// This body resolves nothing itself: each Resolve sits inside a function that the container calls
// later. The entries can therefore refer to one another in whatever order they are registered.
// Both states are registered as Fsm::IState and differ by name alone.
void GlobeRegistration::Register(DI::Container* container) {
    container->Register<Fsm::IState>(ferrox::NewString("GlobeUIState"), &MakeGlobeState);
    container->Register<Fsm::IState>(ferrox::NewString("GlobeOverviewUIState"), &MakeOverviewState);
    // The chain runs from this delegate to IGlobeViewModel and from there to MakeGlobe, so the way
    // the view model is built can change without touching the states.
    container->Register<GlobeViewModelFactory>([](CRef c) {
        return GlobeViewModelFactory::Bind(c, [](DI::Container* c) {
            return ferrox::Ref<IGlobeViewModel>(
                dynamic_cast<IGlobeViewModel*>(c->Resolve<IGlobeViewModel>().Get()));
        });
    });
    container->Register<IGlobeViewModel>([](CRef c) { return MakeGlobe(c.Get()); });
    // Each call makes a new LocationViewModel that takes over the reference passed in; the play
    // info is resolved for each one.
    container->Register<LocationViewModelFactory>([](CRef c) {
        return LocationViewModelFactory::Bind(c, [](DI::Container* c, LocationRefRef location) {
            return ferrox::Ref<ILocationViewModel>(
                LocationViewModel::New(std::move(location), c->Resolve<IPlayInfo>()));
        });
    });
    container->Register<GlobeAppearanceFactory>(
        [](CRef c) { return GlobeAppearanceFactory::Bind(c, &MakeAppearance); });
    // MakeAppearance asks for this name. The globe is created without a parent, unlike the 2D
    // panel, which hangs under "UI2D".
    container->Register<OndraEngine::GameObject>(
        ferrox::NewString("Globe3D"), [](CRef c) { return Instance(c.Get(), "Globe3D", nullptr); });
    container->Register<GlobeSpotInfoPanelFactory>(
        [](CRef c) { return GlobeSpotInfoPanelFactory::Bind(c, &MakePanel); });
    container->Register<GlobeSpotEventFactory>(
        [](CRef c) { return GlobeSpotEventFactory::Bind(c, &MakeSpot); });
}

void RegisterGlobeRegistrationClasses(ferrox::Image& image) {
    // The delegates go into the globe's namespace, while the registrator itself goes into the
    // registry's.
    ferrox::RegisterClass<GlobeViewModelFactory>(image, kGlobeNamespace);
    ferrox::RegisterClass<GlobeAppearanceFactory>(image, kGlobeNamespace);
    ferrox::RegisterClass<GlobeSpotInfoPanelFactory>(image, kGlobeNamespace);
    ferrox::RegisterClass<GlobeSpotEventFactory>(image, kGlobeNamespace);
    ferrox::RegisterClass<GlobeRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Globe
