/*
 * Puts the factions screen together inside the container. Register stores delegates and factories
 * under a type or a name, and most of the work waits until something is resolved: asking for the
 * screen's state runs BuildFactionsState, which joins the titled screen with the machine of its
 * dialogs. Control then runs in a circle: the view model calls a delegate, the delegate dispatches
 * an event to the navigation, and the machine moves from idle to a dialog. The dialog's close
 * action dispatches the exit event, which leads back to idle.
 */
#include "UI/Screens/Factions/FactionsRegistration.h"

#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Factions/AssistanceGranted/AssistanceGranted.h"
#include "UI/Screens/Factions/FactionsView.h"
#include "UI/Screens/Factions/FactionsViewModel.h"
#include "UI/Screens/Factions/Rewards/RewardsList.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Factions {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
namespace Tools = Common::RegistrationTools;
namespace Fsm = UIIoC::Common::Fsm;
using Tarnwick::Game::Model::Enums::HelpTextLink;

// The first string is a container key, the next three are prefab names and the last is the key of
// the icon binding factory. Each must match the name used at the other end; a wrong one still
// compiles and shows itself at run time.
constexpr const char* kFactionsState = "FactionsUIState";
constexpr const char* kScreenPrefab = "FactionsScreen";
constexpr const char* kItemPrefab = "FactionItemView";
constexpr const char* kAssistancePrefab = "FactionsAssistanceGranted";
constexpr const char* kFactionsIcons = "Factions";

// The delegate that dispatches a new E to "UINavigation" (resolved at each call).
template <class D, class E> void RegisterDispatch(DI::Container* container) {
    // Two lambdas with different moments: the outer runs when D is resolved, the inner each time
    // the resulting delegate is invoked, and a new event is created then. Neither captures
    // anything; the container reaches the inner one as the bound first argument.
    container->Register<D>([](CRef c) {
        return D::Bind(c, [](DI::Container* c) { Common::Dispatch(CRef(c), ferrox::New<E>()); });
    });
}

// An action that resolves D and invokes it when it runs.
template <class D> ferrox::Ref<System::Action<>> Later(DI::Container* c) {
    // D is looked up when the action runs and not when it is made. A dialog can therefore be given
    // its close action while the machine is still being built.
    return System::Action<>::Bind(CRef(c), [](DI::Container* c) { c->Resolve<D>()->Invoke(); });
}

// TryResolve is used here because pictures are optional: FactionItemView::Wire does nothing when
// it has no factory.
ferrox::Ref<Common::Asset::IconBindingFactory> FactionIcons(DI::Container* c) {
    return c->TryResolve<Common::Asset::IconBindingFactory>(ferrox::NewString(kFactionsIcons));
}

// Builds the view model and adapts the navigation commands to the delegate types it declares. It
// knows nothing of the container: the three delegates below carry the container themselves and
// resolve their command at each call.
ferrox::Ref<IFactionsViewModel> MakeFactionsViewModel(DI::Container* c) {
    const CRef container(c);
    auto rewards = ShowRewards::Bind(container, [](DI::Container* c, ferrox::Ref<FactionRef> f) {
        c->Resolve<ShowRewardsList>()->Invoke(std::move(f));
    });
    auto notify = ShowAssistanceNotification::Bind(
        container, [](DI::Container* c) { c->Resolve<ShowAssistanceGranted>()->Invoke(); });
    // The help topic is an enum value, so it is boxed into an object before it is passed to the
    // general help command.
    auto help = System::Action<>::Bind(container, [](DI::Container* c) {
        c->Resolve<Common::ShowHelp>()->Invoke(ferrox::Box(HelpTextLink::Factions));
    });
    // Resolve fetches the play rules, the orders and the item factory. The stat mapper, like the
    // timer below, is fetched with TryResolve, so its absence does not stop the construction at
    // this point.
    ferrox::Ref<FactionsViewModel> vm = FactionsViewModel::New(
        c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(),
        c->Resolve<Tarnwick::Game::Play::IPlayOrders>(), c->Resolve<FactionFactory>(),
        std::move(rewards), c->TryResolve<Common::Mappers::CoreStatMapper>(), std::move(notify),
        std::move(help));
    // The countdown follows the container's timer.
    vm->Setup(c->TryResolve<ClientKit::Common::ITimer>());
    return vm;
}

// The screen receives the maker of item views rather than finished views, because CreateItemView
// asks for one per faction as the collection is bound.
void SetupFactionsView(DI::Container* c, ferrox::Ref<FactionsView> view) {
    view->Setup(FactionIcons(c), c->Resolve<FactionItemViewFactory>());
}

} // namespace

FERROX_DESCRIBE(FactionsRegistration) {
    // FERROX_CLASS names System::Object as the sole base, so the interface that the C++ class also
    // implements has to be added here for the runtime to know of it.
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

ObjectRef FactionsRegistration::BuildDialogsMachine(DI::Container* c) {
    // Idle is an empty state that stands for "no dialog open"; both exit events lead back to it.
    const ObjectRef idle = Fsm::DelegateState::New();
    // The dialogs report under their own names, as the navigation's screens do.
    const ObjectRef assistance = Common::ScreenReport::Watch(
        ferrox::NewString("AssistanceGrantedUIState"),
        c->Resolve<AssistanceGranted::AssistanceGrantedUIStateFactory>()->Invoke(
            Later<ExitAssistanceGranted>(c)));
    const ObjectRef rewards = Common::ScreenReport::Watch(
        ferrox::NewString("RewardsListUIState"),
        c->Resolve<Rewards::RewardsListUIStateFactory>()->Invoke(Later<ExitRewardsList>(c)));
    // The rewards list takes its faction from the event that opened it.
    auto passOn = Fsm::Reaction<EvtShowRewardsList>::Bind(
        rewards, [](System::Object* state, ferrox::Ref<EvtShowRewardsList> evt) {
            // The rewards state is built once, up front, when no faction is known yet. The faction
            // can therefore not be a constructor argument and reaches the state inside the event.
            Fsm::AsState(state).Dispatch(evt);
        });
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    // Both On clauses belong to idle, and Execute belongs to the transition just before it, the
    // one to the rewards list. With faction F chosen, EvtShowRewardsList carrying F moves the
    // machine to rewards, and passOn hands the same event to that state.
    machine->StartsIn(idle)
        ->On<EvtShowAssistanceGranted>()
        ->TransitTo(assistance)
        ->On<EvtShowRewardsList>()
        ->TransitTo(rewards)
        ->Execute(passOn);
    // An open dialog has a transition for its own exit event alone, so going from one dialog to
    // the other leads through idle.
    machine->In(assistance)->On<EvtExitAssistanceGranted>()->TransitTo(idle);
    machine->In(rewards)->On<EvtExitRewardsList>()->TransitTo(idle);
    return machine;
}

ObjectRef FactionsRegistration::BuildFactionsState(DI::Container* c) {
    const CRef container(c);
    const ObjectRef dialogs = BuildDialogsMachine(c);
    auto viewModels = Tools::Factory<IFactionsViewModel>::Bind(container, &MakeFactionsViewModel);
    auto setup = Tools::ViewSetup<FactionsView>::Bind(container, &SetupFactionsView);
    ObjectRef screen = Tools::CreateScreenUIState<IFactionsViewModel, FactionsView>(
        container, ferrox::NewString(kScreenPrefab), viewModels, setup);
    ObjectRef titled = Tools::AddTitle(
        container, Localization::Strings::GetString("IDS_MAINBARTITLE_FACTIONS"), screen);
    // The screen and the dialogs' machine are equal parts of one MultiState, so a dialog's
    // transitions do not replace the screen underneath it.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = titled;
    parts[1] = dialogs;
    return Fsm::MultiState::New(parts);
}

void FactionsRegistration::Register(DI::Container* container) {
    const CRef c(container);
    RegisterDispatch<ShowAssistanceGranted, EvtShowAssistanceGranted>(container);
    RegisterDispatch<ExitAssistanceGranted, EvtExitAssistanceGranted>(container);
    container->Register<ShowRewardsList>([](CRef c) {
        return ShowRewardsList::Bind(c, [](DI::Container* c, ferrox::Ref<FactionRef> faction) {
            auto evt = ferrox::New<EvtShowRewardsList>();
            evt->faction = std::move(faction);
            Common::Dispatch(CRef(c), evt);
        });
    });
    RegisterDispatch<ExitRewardsList, EvtExitRewardsList>(container);
    // Registered under a name as well as a type, since IState is the common type of states and
    // would not tell this screen from another.
    container->Register<Fsm::IState>(ferrox::NewString(kFactionsState), [](CRef c) -> ObjectRef {
        return FactionsRegistration::BuildFactionsState(c.Get());
    });
    // One shared maker of carousel items.
    const ferrox::Ref<FactionFactory> items =
        FactionFactory::Static([](ferrox::Ref<FactionRef> faction) {
            return ferrox::Ref<IFactionItemViewModel>(
                FactionItemViewModel::New(std::move(faction)));
        });
    // The shared delegate is itself the bound target and the container argument is ignored, so
    // each run of this factory returns the same object. That works because making an item needs
    // nothing but the faction.
    container->Register<FactionFactory>(DI::Factory<FactionFactory>::Bind(
        items, [](FactionFactory* shared, CRef) { return ferrox::Ref<FactionFactory>(shared); }));
    container->Register<FactionItemViewFactory>([](CRef c) {
        return FactionItemViewFactory::Bind(c, [](DI::Container* c) {
            ferrox::Ref<FactionItemView> item =
                Tools::Spawn<FactionItemView>(CRef(c), ferrox::NewString(kItemPrefab));
            // The icon factory is set before the item is handed out, because the caller then
            // assigns the view model and wiring without the factory would add no picture.
            item->Setup(FactionIcons(c));
            return item;
        });
    });
    // The key "AssistanceGrantedView" is what callers ask the container for; the prefab behind it
    // has a different name, kAssistancePrefab.
    container->Register<OndraEngine::GameObject>(
        ferrox::NewString("AssistanceGrantedView"),
        [](CRef c) -> ferrox::Ref<OndraEngine::GameObject> {
            return Common::RegistrationDetail::Instantiate(
                *c, ferrox::NewString(kAssistancePrefab).Get());
        });
    // These two calls supply the state factories that BuildDialogsMachine resolves. They may stand
    // last because the machine is built when the state is resolved, not during Register.
    AssistanceGranted::AssistanceGrantedRegistration::Register(c);
    Rewards::RewardsListRegistration::Register(c);
}

void RegisterFactionsClasses(ferrox::Image& image) {
    RegisterFactionsTypeClasses(image);
    RegisterFactionsViewModelClasses(image);
    AssistanceGranted::RegisterAssistanceGrantedClasses(image);
    Rewards::RegisterRewardsListClasses(image);
    ferrox::RegisterClass<FactionsRegistration>(image, kFactionsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Factions
