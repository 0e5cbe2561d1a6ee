/*
 * Builds the mission map screen from container parts. The navigation event supplies the location,
 * a factory turns it into the view model, and another instantiates the view, sets it up, attaches
 * the view model and wraps the object in an appearance. Beside that screen runs a two-state
 * machine, idle and narrative dialog, which reacts to its own events without touching the screen.
 * The view in turn calls back into the factories registered here for the region's map and for its
 * markers. Setup has to precede the view model on the views, because wiring relies on what Setup
 * stored.
 */
#include "UI/Screens/Map/MapScreenRegistration.h"

#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Screens/Map/MapView.h"
#include "UI/Screens/Map/MapViewModel.h"
#include "UI/Screens/Map/MapViews.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationEvents.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "engine-api/Input/Input.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Map {

namespace {
namespace Fsm = UIIoC::Common::Fsm;
namespace Ex = ::Vorn::Tarnwick::Game::Model::Tutorial::Exclusions;
namespace ND = Pve::NarrativeDialog;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using GORef = ferrox::Ref<OndraEngine::GameObject>;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;
using Tarnwick::Game::Model::Rules::IPlayInfo;

// The factory is resolved as a plain object and then cast to its interface. A missing factory or
// one of another type raises a null reference here, so callers can use the result without a check.
UIIoC::Common::Views::PrefabFactory::IPrefabFactory& Prefabs(DI::Container* c) {
    ObjectRef factory = c->Resolve<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>();
    auto* prefabs =
        dynamic_cast<UIIoC::Common::Views::PrefabFactory::IPrefabFactory*>(factory.Get());
    if (!prefabs)
        ferrox::RaiseNullReference();
    return *prefabs;
}

// A null object and an object lacking the component end alike: an exception naming the prefab and
// the wanted type. The returned reference is therefore never null.
template <class T> ferrox::Ref<T> ComponentOf(const GORef& go, const std::string& prefab) {
    ferrox::Ref<T> component = go ? go->GetComponent<T>() : ferrox::Ref<T>();
    if (!component)
        ferrox::Throw<System::NullReferenceException>("Prefab '" + prefab +
                                                      "' does not contain component of type '" +
                                                      ferrox::ClassOf<T>()->name + "'");
    return component;
}

// The delegates pass transforms as plain objects. Null and objects of another type both raise a
// null reference, so the result can be used directly.
OndraEngine::Transform* AsTransform(const ObjectRef& o) {
    auto* transform = dynamic_cast<OndraEngine::Transform*>(o.Get());
    if (!transform)
        ferrox::RaiseNullReference();
    return transform;
}

// A marker's prefab under the map's area root, at its area's local position, given the area's
// frame and button and then its view model.
template <class TView, class TViewModel>
ferrox::Ref<TView> MakeMarker(DI::Container* c, const char* prefab, ferrox::Ref<TViewModel> vm,
                              const ObjectRef& parent, const ObjectRef& area,
                              const ObjectRef& frame, const ObjectRef& button) {
    OndraEngine::Transform* root = AsTransform(parent);
    GORef go = Prefabs(c).CreateInstance(ferrox::NewString(prefab).Get(), root);
    if (!go)
        ferrox::RaiseNullReference();
    // The local position is copied unchanged. It puts the marker on its area when the area is a
    // direct child of the same root, because both positions are then measured from one origin.
    go->get_transform()->set_localPosition(AsTransform(area)->get_localPosition());
    ferrox::Ref<TView> view = ComponentOf<TView>(go, prefab);
    // These casts do not raise: a frame or button of another type reaches Setup as null.
    view->Setup(ferrox::Ref<UISprite>(dynamic_cast<UISprite*>(frame.Get())),
                ferrox::Ref<UIButton>(dynamic_cast<UIButton*>(button.Get())));
    view->set_viewModel(std::move(vm));
    return view;
}

// Gathers the view model's services at the time of the call. The audio manager is asked for with
// TryResolve, unlike the other services, which go through Resolve. The help action is bound to the
// field missions topic, so the view model can run it without knowing the topic.
ferrox::Ref<IMapViewModel> MakeViewModel(DI::Container* c, Pve::LocationRefRef location) {
    auto help = System::Action<>::Bind(CRef(c), [](DI::Container* c) {
        c->Resolve<Common::ShowHelp>()->Invoke(
            ferrox::Box(::Vorn::Tarnwick::Game::Model::Enums::HelpTextLink::FieldMissions));
    });
    return MapViewModel::New(
        c->Resolve<IPlayInfo>(), c->TryResolve<Audio::IAudioManager>(), std::move(location),
        c->Resolve<MapItemViewModelFactory>(), c->Resolve<MapSecretOperationItemViewModelFactory>(),
        c->Resolve<ND::ShowNarrativeDialog>(), c->Resolve<Services::IPlayerPrefsWrapper>(), help);
}

// The switch belongs to the engine's input as a whole, not to this screen, so turning it on has to
// be paired with turning it off.
void SetMultiTouch(bool on) {
    OndraEngine::Input::set_multiTouchEnabled(on);
}

// Order matters throughout: the view gets its factories and bar heights, then its view model, then
// the tutorial's camera position, and at the end its object is wrapped in the appearance that is
// returned.
Pve::AppearanceRef MakeAppearance(DI::Container* c, ferrox::Ref<IMapViewModel> vm) {
    GORef go = c->Resolve<OndraEngine::GameObject>(ferrox::NewString("Map2DView"));
    ferrox::Ref<MapView> view = ComponentOf<MapView>(go, "Map2DView");
    // MapView::Wire raises a null reference without the map factory stored here, and it derives
    // the scroll margins from the three heights, so this call must stay ahead of set_viewModel.
    view->Setup(c->Resolve<UIIoC::Common::Views::NguiComponents::IDragEventProvider>(),
                c->Resolve<MapItemViewFactory>(), c->Resolve<MapSecretOperationItemViewFactory>(),
                c->Resolve<MapFactory>(),
                c->Resolve<std::int32_t>(ferrox::NewString("MAIN_BAR_TOP_HEIGHT")),
                c->Resolve<std::int32_t>(ferrox::NewString("MAIN_BAR_BOTTOM_HEIGHT")),
                c->Resolve<std::int32_t>(ferrox::NewString("PVE_HEADER_HEIGHT")));
    view->set_viewModel(vm);
    // The tutorial's centring comes after the view's own, so it wins.
    ObjectRef info = c->Resolve<IPlayInfo>();
    // The camera is moved when the resolved play info is a PlayRules and a centring exclusion is
    // present. If either test fails, the view keeps the position it chose itself.
    if (auto* rules = dynamic_cast<::Vorn::Tarnwick::Game::Model::Rules::PlayRules*>(info.Get()))
        if (auto center = rules->GetExclusions()->Get<Ex::UI_CenterMapOnMission>())
            view->CenterCameraOnMission(center->missionId);
    auto appearance = UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go);
    // Two-finger zoom needs more than one touch reported, so multi-touch is on from opening to
    // closing and off again for the screens that follow.
    appearance->add_onOpened(System::Action<>::Static([] { SetMultiTouch(true); }));
    appearance->add_onClosed(System::Action<>::Static([] { SetMultiTouch(false); }));
    return Pve::AppearanceRef(appearance);
}

// Hands the event that caused the transition on to the dialog state, which would otherwise be
// entered without learning which dialog was asked for. The cast is to a reference, so a target
// that is not a state throws std::bad_cast instead of passing silently.
void ForwardShow(System::Object* target, ferrox::Ref<ND::EvtShowNarrativeDialog> e) {
    dynamic_cast<Fsm::IState&>(*target).Dispatch<ND::EvtShowNarrativeDialog>(e);
}

// Runs on each entry to idle, so also when the dialog has closed, and thereby sets the title, the
// bar visibility and the drag events again after a dialog.
void EnterIdle(DI::Container* c) {
    c->Resolve<Common::SetMainbarTitle>()->Invoke(
        Localization::Strings::GetString("IDS_MAINBARTITLE_MISSIONS"));
    c->Resolve<Common::SetMainBarVisibility>()->Invoke(true, true);
    c->Resolve<Common::EnableDragEvents>()->Invoke();
}

} // namespace

FERROX_DESCRIBE(MapScreenRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}
VORN_DESCRIBE_SHELL_DELEGATE(MapItemViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(MapSecretOperationItemViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(MapFactory)
namespace MapRegistration {
VORN_DESCRIBE_SHELL_DELEGATE(MapViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(Map2DAppearanceFactory)
} // namespace MapRegistration

// Returns two states side by side: the screen with its view model and appearance, and the idle and
// dialog machine. The lambdas get the container through the bound reference and resolve the
// factories when the screen asks for them, not while the state is being built.
ObjectRef MapScreenRegistration::BuildState(DI::Container* c) {
    const CRef container(c);
    auto models = Common::StartedViewModelFactory::Bind(
        container, [](DI::Container* c, ObjectRef evt) -> ObjectRef {
            auto* show = dynamic_cast<Common::EvtNavigateToMap*>(evt.Get());
            // An event of another type, an event without a location and a location of another type
            // all come out as null here, and the check below turns them into one argument error.
            Pve::LocationRefRef location(
                show ? dynamic_cast<::Vorn::Tarnwick::Game::Model::Reference::World::LocationRef*>(
                           show->location.Get())
                     : nullptr);
            if (!location)
                ferrox::corlib::ThrowArgumentNull("location");
            return c->Resolve<MapRegistration::MapViewModelFactory>()->Invoke(std::move(location));
        });
    auto appearances = Common::ViewAppearanceFactory::Bind(
        container, [](DI::Container* c, ObjectRef vm) -> ObjectRef {
            return c->Resolve<MapRegistration::Map2DAppearanceFactory>()->Invoke(
                ferrox::Ref<IMapViewModel>(dynamic_cast<IMapViewModel*>(vm.Get())));
        });
    // Starts on EvtNavigateToMap, the same event type that the view-model factory above casts to.
    const ObjectRef screen =
        Common::StartableUIState::New<Common::EvtNavigateToMap>(models, appearances);

    // A delegate state runs the given action on entry; EnterIdle is bound to the container because
    // it resolves its commands there.
    const ObjectRef idle = Fsm::DelegateState::New(System::Action<>::Bind(container, &EnterIdle));
    // The dialog reports itself by name, as the navigation's screens do.
    const ObjectRef dialog =
        Common::ScreenReport::Watch(ferrox::NewString("NarrativeDialogUIState"),
                                    c->Resolve<ND::NarrativeDialogUIStateFactory>()->Invoke(
                                        System::Action<>::Bind(container, [](DI::Container* c) {
                                            c->Resolve<ND::ExitFromNarrativeDialog>()->Invoke();
                                        })));
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    // The dialog is bound as the target of ForwardShow, so the transition both switches to the
    // dialog and passes it the event.
    machine->StartsIn(idle)->On<ND::EvtShowNarrativeDialog>()->TransitTo(dialog)->Execute(
        Fsm::Reaction<ND::EvtShowNarrativeDialog>::Bind(dialog, &ForwardShow));
    // The machine goes back to idle on this event; the exit action given to the dialog state does
    // not itself change the machine's state.
    machine->In(dialog)->On<ND::EvtExitFromNarrativeDialog>()->TransitTo(idle);

    // Both slots must be filled. Because the screen is a part of its own and not a state of the
    // machine, moving between idle and the dialog leaves the map in place beneath.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = screen;
    parts[1] = machine;
    return Fsm::MultiState::New(parts);
}

void MapScreenRegistration::Register(DI::Container* container) {
    const CRef c(container);
    // The name is the key under which MakeAppearance resolves the object as well as the name
    // handed to Instantiate.
    c->Register<OndraEngine::GameObject>(ferrox::NewString("Map2DView"), [](CRef c) -> GORef {
        return Common::RegistrationDetail::Instantiate(*c, ferrox::NewString("Map2DView").Get());
    });
    c->Register<MapRegistration::Map2DAppearanceFactory>(
        [](CRef c) { return MapRegistration::Map2DAppearanceFactory::Bind(c, &MakeAppearance); });
    c->Register<MapRegistration::MapViewModelFactory>(
        [](CRef c) { return MapRegistration::MapViewModelFactory::Bind(c, &MakeViewModel); });
    c->Register<MapItemViewFactory>([](CRef c) {
        return MapItemViewFactory::Bind(c, [](DI::Container* c, ferrox::Ref<IMapItemViewModel> vm,
                                              ObjectRef parent, ObjectRef area, ObjectRef frame,
                                              ObjectRef button) {
            // The prefab name and the view type belong together: MakeMarker throws if the prefab
            // does not carry that component.
            return MakeMarker<MapItemView>(c, "MapItemView", std::move(vm), parent, area, frame,
                                           button);
        });
    });
    c->Register<MapSecretOperationItemViewFactory>([](CRef c) {
        return MapSecretOperationItemViewFactory::Bind(
            c, [](DI::Container* c, ferrox::Ref<IMapSecretOperationItemViewModel> vm,
                  ObjectRef parent, ObjectRef area, ObjectRef frame, ObjectRef button) {
                return MakeMarker<MapSecretOperationItemView>(
                    c, "MapSecretOperationItemView", std::move(vm), parent, area, frame, button);
            });
    });
    // The prefab name comes from the caller, so each region can bring its own map. A prefab
    // without a Map component fails inside ComponentOf, with the prefab's name in the message.
    c->Register<MapFactory>([](CRef c) {
        return MapFactory::Bind(
            c,
            [](DI::Container* c, ferrox::StringRef prefab, ObjectRef parent) -> ferrox::Ref<Map> {
                GORef go = Prefabs(c).CreateInstance(prefab.Get(), AsTransform(parent));
                return ComponentOf<Map>(go, ferrox::ToUtf8(prefab.Get()));
            });
    });
    // Resolved by name as a state. This is the one registration here with an explicit scope, the
    // container's.
    c->Register<Fsm::IState>(ferrox::NewString("MapUIState"), [](CRef c) -> ObjectRef {
         return MapScreenRegistration::BuildState(c.Get());
     })->Scoped(DI::Scope::Container);
}

// Registers the delegate types, the registrator and, through the last two calls, the map's view
// classes, so a caller needs just this one function.
void RegisterMapScreenRegistrationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<MapItemViewFactory>(image, kMapNamespace);
    ferrox::RegisterClass<MapSecretOperationItemViewFactory>(image, kMapNamespace);
    ferrox::RegisterClass<MapFactory>(image, kMapNamespace);
    // Scripts know them as nested in the registration.
    ferrox::RegisterClass<MapRegistration::MapViewModelFactory>(
        image, kMapNamespace, "MapRegistration/MapViewModelFactory");
    ferrox::RegisterClass<MapRegistration::Map2DAppearanceFactory>(
        image, kMapNamespace, "MapRegistration/Map2DAppearanceFactory");
    ferrox::RegisterClass<MapScreenRegistration>(image, kMapNamespace);
    RegisterMapViewClasses(image);
    RegisterMapViewScreenClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Map
