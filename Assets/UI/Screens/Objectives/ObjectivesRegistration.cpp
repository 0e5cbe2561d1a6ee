/*
 * Wires the objectives screen and its completion popup into the container. Register binds the
 * factories and prefab objects by type or by name, and BuildState pairs the titled screen with a
 * small machine that moves between idle and the popup. A show event passes through the machine
 * into the popup state, which turns it into a view model and then into an appearance. Closing runs
 * the other way: the view model invokes a combined action, the event's callback first and the
 * state's exit second, and the exit event returns the machine to idle.
 */
#include "UI/Screens/Objectives/ObjectivesRegistration.h"

#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Screens/Objectives/ObjectivesViews.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/ScreenSeams.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::UIIoC::Game::Objectives {

namespace {
namespace Fsm = UIIoC::Common::Fsm;
namespace Tools = UIIoC::Game::Common::RegistrationTools;
namespace Pictures = UIIoC::Game::Common::Asset;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using GORef = ferrox::Ref<OndraEngine::GameObject>;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;
using Tarnwick::Game::Model::Rules::IPlayInfo;

// A null game object and a missing component end in the same exception, because a null object
// simply yields an empty view. Callers can therefore use the result without a check. The prefab
// name serves only the message.
template <class T> ferrox::Ref<T> ComponentOf(const GORef& go, const char* prefab) {
    ferrox::Ref<T> view = go ? go->GetComponent<T>() : ferrox::Ref<T>();
    if (!view)
        ferrox::Throw<System::NullReferenceException>(std::string("Prefab '") + prefab +
                                                      "' does not contain component of type '" +
                                                      ferrox::ClassOf<T>()->name + "'");
    return view;
}

// Builds the popup state from two delegates, one turning the event into a view model and one
// turning that into an appearance. Both resolve their factories when invoked, not when the state
// is built. The close action is captured once and shared by every showing.
ObjectRef PopupState(DI::Container* c, Pve::CloseAction close) {
    auto models = Common::StartedViewModelFactory::Bind(
        Capture(CRef(c), close), [](Closure* k, ObjectRef evt) -> ObjectRef {
            // The delegate passes plain objects, so the event is cast back here. A null or an
            // event of another type stops before any field is read.
            auto* show = dynamic_cast<EvtShowObjectiveComplete*>(evt.Get());
            if (!show)
                ferrox::RaiseNullReference();
            // The event's own close first, then the state's.
            auto both = System::Action<>::Bind(
                Capture(ObjectRef(show->onClose), ObjectRef(k->Get<System::Object>(1))),
                [](Closure* a) {
                    // Either slot may be null and is skipped, so an event without a callback still
                    // leaves the popup. The temporary Ref holds the action while it runs.
                    if (auto* first = static_cast<System::Action<>*>(a->Get<System::Object>(0)))
                        ferrox::Ref<System::Action<>>(first)->Invoke();
                    if (auto* then = static_cast<System::Action<>*>(a->Get<System::Object>(1)))
                        ferrox::Ref<System::Action<>>(then)->Invoke();
                });
            // Slots follow the order of the captures above: 0 is the container and 1 the close
            // action. Reordering the captures means renumbering the reads.
            return k->Get<DI::Container>(0)
                ->Resolve<ObjectiveCompleteRegistration::ViewModelFactory>()
                ->Invoke(show->objectiveName, show->gold, both);
        });
    auto appearances = Common::ViewAppearanceFactory::Bind(
        CRef(c), [](DI::Container* c, ObjectRef vm) -> ObjectRef {
            return c->Resolve<ObjectiveCompleteRegistration::AppearanceFactory>()->Invoke(
                ferrox::Ref<IObjectiveCompleteViewModel>(
                    dynamic_cast<IObjectiveCompleteViewModel*>(vm.Get())));
        });
    return Common::StartableUIState::New<EvtShowObjectiveComplete>(models, appearances);
}

// The view receives its view model before the object is wrapped in a dialog appearance, so the
// appearance is made around a view that is already bound.
ObjectRef PopupAppearance(DI::Container* c, ferrox::Ref<IObjectiveCompleteViewModel> vm) {
    GORef go = c->Resolve<OndraEngine::GameObject>(ferrox::NewString("ObjectiveCompleteView"));
    auto view = ComponentOf<ObjectiveCompleteView>(go, "ObjectiveCompleteView");
    // The factory passes the interface but the view wants the concrete class, so another
    // implementer of the interface would reach the view as null.
    view->set_viewModel(ferrox::Ref<ObjectiveCompleteViewModel>(
        dynamic_cast<ObjectiveCompleteViewModel*>(vm.Get())));
    return c->Resolve<Common::TweenedStackedDialogAppearanceFactory>()->Invoke(go);
}

ferrox::Ref<ObjectivesItemView> MakeRowView(DI::Container* c) {
    return Tools::Spawn<ObjectivesItemView>(CRef(c), ferrox::NewString("ObjectivesItemView"));
}

// Setup hands over the icon, texture and row factories before the view model is set, so the view
// already has them when it is given a list to show.
ObjectRef ScreenAppearance(DI::Container* c, ObjectRef vm) {
    GORef go = c->Resolve<OndraEngine::GameObject>(ferrox::NewString("ObjectivesView"));
    auto view = ComponentOf<ObjectivesView>(go, "ObjectivesView");
    auto appearance = UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go);
    view->Setup(c->TryResolve<Pictures::AgentIconBindingFactory>(),
                c->TryResolve<Pictures::TextureBindingFactory>(),
                ObjectivesItemViewFactory::Bind(CRef(c), &MakeRowView));
    view->set_viewModel(
        ferrox::Ref<ObjectivesViewModel>(dynamic_cast<ObjectivesViewModel*>(vm.Get())));
    return appearance;
}

// The event is left unnamed because the screen takes nothing from it. The close action looks up
// HideMainbarDialog only when it is invoked.
ObjectRef ScreenViewModel(DI::Container* c, ObjectRef) {
    auto close = System::Action<>::Bind(CRef(c), [](DI::Container* c) {
        c->Resolve<UIIoC::Game::Common::HideMainbarDialog>()->Invoke();
    });
    return ObjectivesViewModel::New(c->Resolve<IPlayInfo>(), close,
                                    c->Resolve<ObjectivesItemViewModelFactory>());
}

// Runs as the transition's reaction with the popup state as target, passing on the event that
// caused the transition, from which the popup takes its name, gold and callback. The reference
// cast throws std::bad_cast if the target is not a state.
void ForwardShow(System::Object* target, ferrox::Ref<EvtShowObjectiveComplete> e) {
    dynamic_cast<Fsm::IState&>(*target).Dispatch<EvtShowObjectiveComplete>(e);
}

} // namespace

FERROX_DESCRIBE(BankRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}
namespace ObjectiveCompleteRegistration {
VORN_DESCRIBE_SHELL_DELEGATE(ViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AppearanceFactory)
} // namespace ObjectiveCompleteRegistration

ObjectRef BankRegistration::BuildState(DI::Container* c) {
    const CRef container(c);
    // Gives the machine a state to rest in while no popup is shown.
    const ObjectRef idle = Fsm::DelegateState::New();
    const ObjectRef popup = c->Resolve<ObjectiveCompleteUIStateFactory>()->Invoke(
        System::Action<>::Bind(container, [](DI::Container* c) {
            c->Resolve<ExitFromObjectiveComplete>()->Invoke();
        }));
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    // Only idle has a rule for the show event. The transition names the target state, and the
    // reaction is what carries the event's data into it.
    machine->StartsIn(idle)->On<EvtShowObjectiveComplete>()->TransitTo(popup)->Execute(
        Fsm::Reaction<EvtShowObjectiveComplete>::Bind(popup, &ForwardShow));
    machine->In(popup)->On<EvtExitFromObjectiveComplete>()->TransitTo(idle);
    const ObjectRef screen = Common::StartableUIState::New<Common::EvtShowObjectives>(
        Common::StartedViewModelFactory::Bind(container, &ScreenViewModel),
        Common::ViewAppearanceFactory::Bind(container, &ScreenAppearance));
    // The wrapped state, not the bare screen, goes into the parts below.
    const ObjectRef titled = Tools::AddTitle(
        container, Localization::Strings::GetString("IDS_OBJECTIVES_TITLE"), screen);
    // The screen and the popup machine sit side by side, so the popup's transitions are
    // independent of the screen's own event.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = titled;
    parts[1] = machine;
    return Fsm::MultiState::New(parts);
}

void BankRegistration::Register(DI::Container* container) {
    const CRef c(container);
    // The popup's factories.
    c->Register<ObjectiveCompleteUIStateFactory>(
        [](CRef c) { return ObjectiveCompleteUIStateFactory::Bind(c, &PopupState); });
    c->Register<ObjectiveCompleteRegistration::ViewModelFactory>([](CRef c) {
        return ObjectiveCompleteRegistration::ViewModelFactory::Bind(
            c,
            [](DI::Container* c, ferrox::StringRef name, std::int32_t gold,
               Pve::CloseAction onClose) -> ferrox::Ref<IObjectiveCompleteViewModel> {
                // TryResolve fits here because the popup can do without the rules: Close skips its
                // tutorial callback when they are null.
                return ObjectiveCompleteViewModel::New(std::move(name), gold, std::move(onClose),
                                                       c->TryResolve<IPlayInfo>());
            });
    });
    c->Register<ObjectiveCompleteRegistration::AppearanceFactory>([](CRef c) {
        return ObjectiveCompleteRegistration::AppearanceFactory::Bind(c, &PopupAppearance);
    });
    // PopupAppearance resolves this object by the same name, so the two strings must change
    // together.
    c->Register<OndraEngine::GameObject>(
        ferrox::NewString("ObjectiveCompleteView"), [](CRef c) -> GORef {
            return Common::RegistrationDetail::Instantiate(
                *c, ferrox::NewString("ObjectiveCompleteView").Get());
        });
    // The screen.
    c->Register<Fsm::IState>(ferrox::NewString("ObjectivesUIState"), [](CRef c) -> ObjectRef {
         // The container scope set after this lambda applies to this registration alone; the
         // others in this method keep the default.
         return BankRegistration::BuildState(c.Get());
     })->Scoped(DI::Scope::Container);
    c->Register<OndraEngine::GameObject>(ferrox::NewString("ObjectivesView"), [](CRef c) -> GORef {
        return Common::RegistrationDetail::Instantiate(*c,
                                                       ferrox::NewString("ObjectivesView").Get());
    });
}

// RegisterObjectivesClasses calls this, so the popup's two delegates enter the image along with
// the view models. Their slashed names place them under ObjectiveCompleteRegistration, which is a
// namespace here and not a class.
void RegisterObjectivesRegistrationClasses(ferrox::Image& image) {
    // The claim's completion dialog resolves its view model through this factory.
    ferrox::RegisterClass<ObjectiveCompleteRegistration::ViewModelFactory>(
        image, kObjectivesNamespace, "ObjectiveCompleteRegistration/ViewModelFactory");
    ferrox::RegisterClass<ObjectiveCompleteRegistration::AppearanceFactory>(
        image, kObjectivesNamespace, "ObjectiveCompleteRegistration/AppearanceFactory");
    ferrox::RegisterClass<BankRegistration>(image, kObjectivesNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Objectives
