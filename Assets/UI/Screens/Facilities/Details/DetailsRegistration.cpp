/*
 * Registers the show and hide delegates of the upgrade notification and a factory for the facility
 * details state. That state is a MultiState of two parts: a startable dialog, whose view model
 * MakeDetails builds from an EvtShowFacilityDetails, and a small machine that moves between idle
 * and the notification. The view model asks for a notification through the delegate from
 * RequestFor, which resolves ShowUpgradeNotification when it is invoked. Most services are looked
 * up while a state or view model is being built, so they must be registered by then.
 */
#include "UI/Screens/Facilities/Details/DetailsRegistration.h"

#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Services/Events/GameEvents.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Base/BaseScreenDispatch.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Screens/Facilities/Details/DetailsView.h"
#include "UI/Screens/Facilities/Details/DetailsViewModel.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::UIIoC::Game::Facilities::Details {

namespace Tools = Common::RegistrationTools;
namespace Fsm = UIIoC::Common::Fsm;
namespace UN = Facilities::UpgradeNotification;
using Tarnwick::Game::Model::Rules::PlayRules;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Closure = System::Runtime::CompilerServices::Closure;

EvtShowFacilityDetails::EvtShowFacilityDetails() = default;
EvtShowFacilityDetails::~EvtShowFacilityDetails() = default;

namespace {

// The container's service, or null when it has none (the dialog then goes without it).
template <class T> ObjectRef Optional(DI::Container* c) {
    // A ScriptException from the lookup counts as a missing service, just like a null result;
    // other exception types pass through. MakeDetails uses this for audio, player prefs and
    // analytics, so the dialog can open without them.
    try {
        return c->TryResolve<T>();
    } catch (const ferrox::ScriptException&) {
        return nullptr;
    }
}

// The notification request of one dialog: the facility's state record as it is now, with the
// event and operation, to ShowUpgradeNotification.
ferrox::Ref<NotificationRequest> RequestFor(DI::Container* c, FacilityRefRef facility) {
    // The lambda reads its captures by position, container at 0 and facility at 1, so the order in
    // Capture and the indexes must change together.
    return NotificationRequest::Bind(
        System::Runtime::CompilerServices::Capture(CRef(c), facility),
        [](Closure* h, EventType eventType, OperationType operation) {
            DI::Container* from = h->Get<DI::Container>(0);
            auto* facility = h->Get<Tarnwick::Game::Model::Reference::Facilities::FacilityRef>(1);
            // This local keeps the play info referenced while `rules`, a plain reference into the
            // same object, is in use.
            ObjectRef info = from->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>();
            // A cast to a reference throws std::bad_cast if the registered IPlayInfo is not a
            // PlayRules; FindFacility is called on the concrete class.
            auto& rules = dynamic_cast<PlayRules&>(*info);
            from->Resolve<ShowUpgradeNotification>()->Invoke(rules.FindFacility(facility),
                                                             eventType, operation);
        });
}

// Slot 0 of the closure is the container and slot 1 the close action, matching the Capture in
// BuildDetailsState.
ferrox::Ref<IDetailsViewModel> MakeDetails(Closure* h, ferrox::Ref<EvtShowFacilityDetails> e) {
    DI::Container* c = h->Get<DI::Container>(0);
    ferrox::Ref<System::Action<>> close(h->Get<System::Action<>>(1));
    // Play info, orders, the spend-money command and the message command go through Resolve, while
    // the other three services go through Optional and may be null. The facility is passed twice:
    // to the view model itself and into the notification request, which looks its record up later.
    ferrox::Ref<DetailsViewModel> vm = DetailsViewModel::New(
        c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(),
        c->Resolve<Tarnwick::Game::Play::IPlayOrders>(), Optional<Audio::IAudioManager>(c),
        ferrox::Ref<System::Delegate>(
            c->Resolve<Common::NotEnoughMoney::SpendMoneyDialogCommand>()),
        e->facility, RequestFor(c, e->facility),
        ferrox::Ref<System::Delegate>(c->Resolve<Common::MessageDialogCommand>()), close,
        Optional<Services::IPlayerPrefsWrapper>(c), Optional<Services::Analytics::GameEvents>(c));
    // The countdown and the speed-up price follow the container's client-kit timer.
    vm->Setup(c->TryResolve<ClientKit::Common::ITimer>());
    return vm;
}

} // namespace

ObjectRef DetailsRegistration::BuildDetailsState(DI::Container* c,
                                                 ferrox::Ref<System::Action<>> close) {
    // Wraps the raw pointer once, so that the delegates bound below hold a reference to the
    // container beyond this call.
    const CRef container(c);
    // The resting state, with no behaviour attached: the machine starts here and comes back when
    // the notification is hidden.
    const ObjectRef idle = Fsm::DelegateState::New();
    // The notification's close action does not touch the machine directly. It resolves
    // HideUpgradeNotification and invokes it, and the machine goes back to idle on
    // EvtHideUpgradeNotification.
    const ObjectRef notification = UIIoC::Game::Common::ScreenReport::Watch(
        ferrox::NewString("UpgradeNotificationUIState"),
        c->Resolve<UN::UpgradeNotificationUIStateFactory>()->Invoke(System::Action<>::Bind(
            container, [](DI::Container* c) { c->Resolve<HideUpgradeNotification>()->Invoke(); })));
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    // The event does two things: it moves the machine to the notification state, and the reaction
    // dispatches the same event into that state. The transition alone would not hand over what the
    // event carries.
    machine->StartsIn(idle)
        ->On<UN::EvtShowUpgradeNotification>()
        ->TransitTo(notification)
        ->Execute(Fsm::Reaction<UN::EvtShowUpgradeNotification>::Bind(
            notification, [](System::Object* state, ferrox::Ref<UN::EvtShowUpgradeNotification> e) {
                dynamic_cast<Fsm::IState&>(*state).Dispatch(e);
            }));
    // Declared for the notification state only, so a hide event that arrives in idle has no
    // transition here.
    machine->In(notification)->On<EvtHideUpgradeNotification>()->TransitTo(idle);
    // Binds container and close in the order MakeDetails reads them.
    auto viewModels = Tools::StartedFactory<IDetailsViewModel, EvtShowFacilityDetails>::Bind(
        System::Runtime::CompilerServices::Capture(container, close), &MakeDetails);
    auto setup = Tools::ViewSetup<DetailsView>::Bind(
        container, [](DI::Container* c, ferrox::Ref<DetailsView> view) {
            view->Setup(c->Resolve<Common::Asset::TextureBindingFactory>());
        });
    // Both parts go into one MultiState, so the notification machine is built and handed over
    // together with the dialog it belongs to.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] =
        Tools::CreateDialogStartableUIState<IDetailsViewModel, DetailsView, EvtShowFacilityDetails>(
            container, ferrox::NewString("FacilityDetailsDialog"), viewModels, setup);
    parts[1] = machine;
    return Fsm::MultiState::New(parts);
}

// Invoking the registered factory runs BuildDetailsState anew, so two invocations give two
// separate dialogs, each with its own notification machine.
void DetailsRegistration::Register(DI::Container* container) {
    container->Register<ShowUpgradeNotification>(
        [](CRef c) { return DispatchingShowUpgradeNotification(c); });
    container->Register<HideUpgradeNotification>(
        [](CRef c) { return DispatchingHideUpgradeNotification(c); });
    container->Register<FacilityDetailsUIStateFactory>([](CRef c) {
        return FacilityDetailsUIStateFactory::Bind(
            c, [](DI::Container* c, Common::CloseAction close) -> Common::StateRef {
                return BuildDetailsState(c, std::move(close));
            });
    });
}

// The field list is the macro that also declares the members in the header, so a field added there
// is recorded here too.
FERROX_DESCRIBE(EvtShowFacilityDetails){
    VORN_EVTSHOWFACILITYDETAILS_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(DetailsRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// A class has to be registered here as well as described above; a new one in this file needs its
// own line.
void RegisterDetailsRegistrationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<EvtShowFacilityDetails>(image, kDetailsNamespace);
    ferrox::RegisterClass<DetailsRegistration>(image, kDetailsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities::Details
