/*
 * Wires the PvP execution dialog and its result dialog into the container as a single UI state.
 * That state combines two parts: the dialog, and a small machine that idles until
 * EvtStartExecutionResult arrives, shows the result, and goes back to idle on EvtExitResult. The
 * parts are joined by events dispatched through the container: the dialog's view model gets a
 * delegate that sends the start event, and the result gets one that sends the exit event. Register
 * binds only factories, so states, view models and cards are built when those factories are
 * invoked.
 */
#include "UI/Screens/Pvp/Execution/ExecutionRegistration.h"

#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Services/Events/GameEvents.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Pvp/Execution/ExecutionViewModels.h"
#include "UI/Screens/Pvp/Execution/ExecutionViews.h"
#include "UI/Screens/Pvp/Execution/ResultView.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
namespace Tools = UIIoC::Game::Common::RegistrationTools;
namespace Fsm = UIIoC::Common::Fsm;
namespace Closures = System::Runtime::CompilerServices;
using Result::EvtStartExecutionResult;
using Tarnwick::Game::Model::Enums::HelpTextLink;
using Tarnwick::Game::Model::Rules::IPlayInfo;

// The prefab names select what is spawned or opened, while the state names are used only as labels
// for ScreenReport, so the two pairs can change independently.
constexpr const char* kDialogPrefab = "ExecutionDialog";
constexpr const char* kItemPrefab = "ExecutionItem";
constexpr const char* kDialogStateName = "ExecutionUIState";
constexpr const char* kResultStateName = "ExecutionResultUIState";

// Reads its arguments by position from the closure built in MakeExecutionState: slot 0 is the
// container and slot 1 the close action. Reordering that Capture call means changing the indices
// and types here too.
ferrox::Ref<IExecutionDialogViewModel> MakeDialogViewModel(Closures::Closure* call) {
    DI::Container* c = call->Get<DI::Container>(0);
    const CRef container(c);
    // The lambda captures nothing; the container is the bound target and comes back as the first
    // argument. That lets the result open by event, without the view model holding the machine.
    auto showResult =
        ShowResultDelegate::Bind(container, [](DI::Container* c, MoveRef move, OutcomeRef outcome,
                                               std::int32_t triesRemaining) {
            ferrox::Ref<EvtStartExecutionResult> start = ferrox::New<EvtStartExecutionResult>();
            start->move = std::move(move);
            start->outcome = std::move(outcome);
            start->triesRemaining = triesRemaining;
            Common::Dispatch(CRef(c), start);
        });
    auto help = System::Action<>::Bind(container, [](DI::Container* c) {
        c->Resolve<Common::ShowHelp>()->Invoke(ferrox::Box(HelpTextLink::FinishingMoves));
    });
    // GameEvents is fetched with TryResolve, unlike the other dependencies, which marks analytics
    // as optional here.
    return ExecutionViewModel::New(c->Resolve<IPlayInfo>(),
                                   c->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
                                   c->Resolve<MoveFactory>(), c->Resolve<Common::ShowRestoreHP>(),
                                   c->Resolve<Common::ShowRefillPvpEnergy>(), showResult,
                                   ferrox::Ref<System::Action<>>(call->Get<System::Action<>>(1)),
                                   help, c->TryResolve<Services::Analytics::GameEvents>());
}

// Sets the card up before returning it, so the view that asked for it receives one that already
// has its texture factory.
ferrox::Ref<MoveView> MakeCard(DI::Container* c) {
    ferrox::Ref<MoveView> card = Tools::Spawn<MoveView>(CRef(c), ferrox::NewString(kItemPrefab));
    card->Setup(c->TryResolve<Common::Asset::TextureBindingFactory>());
    return card;
}

// Passes the event that caused a transition on to the state being entered, which is how the result
// gets its move, outcome and tries. The reference cast throws std::bad_cast if the target is not
// an Fsm::IState, so whatever wraps that state must implement it as well.
template <class E> void Forward(System::Object* target, ferrox::Ref<E> e) {
    dynamic_cast<Fsm::IState&>(*target).Dispatch<E>(e);
}

// The same close action goes to both the result and the dialog's view model, so either one can end
// the whole state.
ObjectRef MakeExecutionState(DI::Container* c, Common::CloseAction close) {
    const CRef container(c);
    // An empty state that gives the machine somewhere to rest while no result is shown.
    const ObjectRef idle = Fsm::DelegateState::New();
    // Confirming a success or the last failure leaves with the dialog's own close; a failure
    // with tries left goes back to the dialog.
    auto backToDialog = System::Action<>::Bind(container, [](DI::Container* c) {
        Common::Dispatch(CRef(c), ferrox::New<EvtExitResult>());
    });
    // Both dialogs report themselves by name, as the navigation's screens do.
    const ObjectRef result = Common::ScreenReport::Watch(
        ferrox::NewString(kResultStateName),
        c->Resolve<ExecutionResultUIStateFactory>()->Invoke(close, backToDialog));
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    // TransitTo and Bind must name the same object, the watched result, or the event data would go
    // to a state other than the one entered.
    machine->StartsIn(idle)->On<EvtStartExecutionResult>()->TransitTo(result)->Execute(
        Fsm::Reaction<EvtStartExecutionResult>::Bind(result, &Forward<EvtStartExecutionResult>));
    // Returning to idle re-arms the machine, since the start event is handled only from there.
    // After a failure with 2 tries left, for example, the exit event leads back to idle and the
    // next attempt can open the result again.
    machine->In(result)->On<EvtExitResult>()->TransitTo(idle);

    // The capture order, container then close, is what MakeDialogViewModel relies on.
    auto viewModels = Tools::Factory<IExecutionDialogViewModel>::Bind(
        Closures::Capture(container, close), &MakeDialogViewModel);
    auto setup = Tools::ViewSetup<ExecutionView>::Bind(
        container, [](DI::Container* c, ferrox::Ref<ExecutionView> view) {
            view->Setup(ExecutionItemViewFactory::Bind(CRef(c), &MakeCard));
        });
    const ObjectRef dialog = Tools::CreateDialogUIState<IExecutionDialogViewModel, ExecutionView>(
        container, ferrox::NewString(kDialogPrefab), viewModels, setup);
    // The dialog and the machine are siblings, so the dialog is not left when the machine enters
    // the result. The array length must match the number of parts assigned.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = dialog;
    parts[1] = machine;
    return Common::ScreenReport::Watch(ferrox::NewString(kDialogStateName),
                                       Fsm::MultiState::New(parts));
}

} // namespace

FERROX_DESCRIBE(EvtExitResult) {}

VORN_DESCRIBE_SHELL_DELEGATE(ExecutionUIStateFactory)

FERROX_DESCRIBE(ExecutionRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// Both registrations bind their delegate to the container handed to the lambda, and dependencies
// are resolved from it on invocation, not during registration.
void ExecutionRegistration::Register(DI::Container* container) {
    container->Register<ExecutionUIStateFactory>(
        [](CRef c) { return ExecutionUIStateFactory::Bind(c, &MakeExecutionState); });
    container->Register<MoveFactory>([](CRef c) {
        // Each invocation creates a new view model; the explicit conversion makes the lambda
        // return the interface reference instead of the concrete one.
        return MoveFactory::Bind(c, [](DI::Container* c, MoveRef move,
                                       ferrox::Ref<System::Action<>> execute) {
            return ferrox::Ref<IMoveViewModel>(
                MoveViewModel::New(c->Resolve<IPlayInfo>(), std::move(move), std::move(execute)));
        });
    });
}

// The registration class goes under a different namespace from the event and the factory, so the
// names here are not interchangeable.
void RegisterExecutionRegistrationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<EvtExitResult>(image, kExecutionNamespace);
    ferrox::RegisterClass<ExecutionUIStateFactory>(image, kExecutionNamespace);
    ferrox::RegisterClass<ExecutionRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution
