/*
 * Wires the craft details dialog into the container and builds its UI state. That state has two
 * parts: the dialog itself and a small state machine that shows a ribbon when a craft starts or
 * finishes. The dialog's view model knows nothing of the machine: its actions go through
 * CraftOpening to notice commands, which dispatch events; the machine reacts to these and hands
 * them on to the ribbon's state in the ribbon's own event type. Dependencies are resolved when a
 * dialog is built or opened, not during Register, so the container has to hold them by then.
 */
#include "UI/Screens/Craft/AssemblyDetails/AssemblyDetailsRegistration.h"

#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Services/Events/GameEvents.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails {

namespace Fsm = UIIoC::Common::Fsm;
namespace Tools = UIIoC::Game::Common::RegistrationTools;
namespace CN = Craft::CraftNotification;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Mappers = UIIoC::Game::Common::Mappers::RarityToColor;
using TextureFactory = UIIoC::Game::Common::Asset::TextureBindingFactory;
using Tarnwick::Game::Model::Rules::IPlayInfo;

// The started and finished events share one field list, which lets the templates DispatchNotice
// and Forward use gearRef and eventType on either. The exit event has no fields: its type alone is
// the message.
FERROX_DESCRIBE(EvtStartCraftDetails){VORN_EVTSTARTCRAFTDETAILS_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtShowCraftStartedNotification){
    VORN_EVTCRAFTNOTICE_FIELDS(
        FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtShowCraftFinishedNotification){
    VORN_EVTCRAFTNOTICE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtExitFromCraftNotification) {
}
FERROX_DESCRIBE(AssemblyDetailsDialogContext){VORN_ASSEMBLYDETAILSCONTEXT_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AssemblyDetailsRegistration) {
    // The interface and the attribute are recorded in the class description explicitly, besides
    // the C++ declaration, so they can be found through the runtime's class data.
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}
VORN_DESCRIBE_SHELL_DELEGATE(ShowCraftStartedNotification)
VORN_DESCRIBE_SHELL_DELEGATE(ShowCraftFinishedNotification)
VORN_DESCRIBE_SHELL_DELEGATE(ExitFromCraftNotification)

namespace {

// The event class E decides which transition the machine takes, while eventType is data carried
// along for the ribbon. Callers have to pass a matching pair, such as
// EvtShowCraftStartedNotification with CraftEventType::Started.
template <class E> void DispatchNotice(DI::Container* c, ItemRefRef recipe, CraftEventType type) {
    ferrox::Ref<E> evt = ferrox::New<E>();
    evt->gearRef = std::move(recipe);
    evt->eventType = type;
    Common::Dispatch(CRef(c), std::move(evt));
}

// The spend-money command resolved when the player pays, so the dialog opens whichever
// registration comes first.
ferrox::Ref<SpendMoneyStep> SpendMoney(DI::Container* c) {
    return SpendMoneyStep::Bind(
        CRef(c), [](DI::Container* c, std::int32_t amount, Common::DialogTypes::Resource resource,
                    ferrox::Ref<System::Action<>> onClose, ferrox::Ref<System::Action<>> onPurchase,
                    ferrox::Ref<Tarnwick::Game::Model::Enums::AnalyticSinkInfo> sink) {
            // The wrapper has the same type as the command it looks up. It is only handed to the
            // view model and must not be registered as SpendMoneyStep, or it would resolve itself
            // and call itself without end.
            c->Resolve<SpendMoneyStep>()->Invoke(amount, resource, std::move(onClose),
                                                 std::move(onPurchase), std::move(sink));
        });
}

// Holds the recipe of one opening for the actions its view model runs.
#define VORN_CRAFTOPENING_FIELDS(F)                                                                \
    F(ferrox::Ref<DI::Container>, container, ferrox::kFieldPublic)                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::ItemRefRef, item, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<System::Action<>>, onClose, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<System::Action<>>, onClosed, ferrox::kFieldPublic)
// The two close fields differ by origin: onClose comes from whoever built the dialog's state and
// takes the dialog away, while onClosed comes with the start event of this one opening.
class CraftOpening final : public System::Object {
    FERROX_CLASS(CraftOpening, System::Object)
public:
    VORN_CRAFTOPENING_FIELDS(FERROX_DECLARE_FIELD)
    CraftOpening() = default;
    // The notice commands are looked up in the container on each call, so the opening holds
    // nothing but the container and its recipe.
    void ShowStarted() { container->Resolve<ShowCraftStartedNotification>()->Invoke(item); }
    void ShowFinished() { container->Resolve<ShowCraftFinishedNotification>()->Invoke(item); }
    // The factory's close, then the opener's.
    void Close() {
        // Running onClose may drop the last outside reference to this object. The local reference
        // keeps it alive until onClosed has been read and run.
        const ferrox::Ref<CraftOpening> keep(this);
        if (onClose)
            onClose->Invoke();
        if (onClosed)
            onClosed->Invoke();
    }
};

// The row factory is taken with Resolve because the view cannot list components without it, and
// Register below supplies it. Textures and the rarity colours are asked for with TryResolve and so
// count as optional.
void SetupView(DI::Container* c, ferrox::Ref<AssemblyDetailsView> view) {
    view->Setup(c->TryResolve<TextureFactory>(), c->Resolve<RequiredComponentViewFactory>(),
                c->TryResolve<Mappers>());
}

// Translates a dialog notice into the event type the ribbon's state listens to; gearRef becomes
// assembly and eventType is kept. The target arrives as a plain object, and the cast to a
// reference throws std::bad_cast if it is not an IState.
template <class E> void Forward(System::Object* target, ferrox::Ref<E> e) {
    auto notice = ferrox::New<CN::EvtShowCraftNotification>();
    notice->assembly = e->gearRef;
    notice->eventType = e->eventType;
    dynamic_cast<Fsm::IState&>(*target).Dispatch<CN::EvtShowCraftNotification>(notice);
}

// Each call spawns a new row from the "RequiredComponentItem" asset and sets it up before handing
// it out, so the caller never gets a row without its setup.
ferrox::Ref<RequiredComponentView> MakeRowView(DI::Container* c) {
    ferrox::Ref<RequiredComponentView> view =
        Tools::Spawn<RequiredComponentView>(CRef(c), ferrox::NewString("RequiredComponentItem"));
    view->Setup(c->TryResolve<TextureFactory>(), c->TryResolve<Mappers>());
    return view;
}

} // namespace

// Expands the same list that declares the fields in the class, so a field added to
// VORN_CRAFTOPENING_FIELDS is declared and recorded together.
FERROX_DESCRIBE(CraftOpening){VORN_CRAFTOPENING_FIELDS(FERROX_RECORD_FIELD)}

// Runs once for each opening. The context is shared by all openings of one built state and is only
// read here; what belongs to a single opening goes into a new CraftOpening.
ferrox::Ref<IAssemblyDetailsViewModel> AssemblyDetailsDialogContext::Make(
    ferrox::Ref<EvtStartCraftDetails> e) {
    // A missing event and an event without an item end in the same exception, before anything is
    // resolved or created.
    if (!e || !e->item)
        ferrox::corlib::ThrowArgumentNull("item");
    DI::Container* c = container.Get();
    ferrox::Ref<CraftOpening> opening = ferrox::New<CraftOpening>();
    opening->container = container;
    opening->item = e->item;
    opening->onClose = onClose;
    opening->onClosed = e->onClosed;
    // The three actions are bound to the same opening, so a started notice, a finished notice and
    // the close all concern the recipe given here. The other dependencies use Resolve: the view
    // model is not built without them.
    ferrox::Ref<AssemblyDetailsViewModel> vm = AssemblyDetailsViewModel::New(
        c->Resolve<IPlayInfo>(), c->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
        c->Resolve<Services::IPlayerPrefsWrapper>(), e->item,
        c->Resolve<RequiredComponentFactory>(), SpendMoney(c),
        System::Action<>::Create<&CraftOpening::ShowStarted>(opening),
        System::Action<>::Create<&CraftOpening::ShowFinished>(opening),
        System::Action<>::Create<&CraftOpening::Close>(opening),
        c->Resolve<Services::Analytics::GameEvents>(), c->Resolve<Common::MessageDialogCommand>());
    // The countdown follows the container's client-kit timer.
    vm->Setup(c->TryResolve<ClientKit::Common::ITimer>());
    return vm;
}

// Builds one complete dialog state. The given onClose is used twice, as the close of the finished
// ribbon and, through the context, as the first step of CraftOpening::Close.
ObjectRef AssemblyDetailsRegistration::BuildState(DI::Container* c,
                                                  ferrox::Ref<System::Action<>> onClose) {
    // Checked at once, so a missing action shows up where the state is built and not later, when a
    // player closes a ribbon.
    if (!onClose)
        ferrox::corlib::ThrowArgumentNull("onClose");
    const CRef container(c);
    // A state without behaviour of its own, for the time when no ribbon is shown.
    const ObjectRef idle = Fsm::DelegateState::New();
    // The started ribbon closes by sending the exit event instead of touching the machine, so the
    // exit command has the same effect whoever invokes it.
    auto exitStarted = System::Action<>::Bind(
        container, [](DI::Container* c) { c->Resolve<ExitFromCraftNotification>()->Invoke(); });
    // The two ribbons report themselves by name, as the navigation's screens do.
    const ObjectRef started = UIIoC::Game::Common::ScreenReport::Watch(
        ferrox::NewString("CraftStartedNotificationUIState"),
        c->Resolve<CN::CraftNotificationUIStateFactory>()->Invoke(exitStarted));
    // The finished notification's close closes the whole dialog.
    const ObjectRef finished = UIIoC::Game::Common::ScreenReport::Watch(
        ferrox::NewString("CraftFinishedNotificationUIState"),
        c->Resolve<CN::CraftNotificationUIStateFactory>()->Invoke(onClose));
    // Each notice both selects the ribbon to enter and is forwarded to it. The state given to Bind
    // has to be the one named in TransitTo, or the recipe would reach the wrong ribbon.
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    machine->StartsIn(idle)
        ->On<EvtShowCraftStartedNotification>()
        ->TransitTo(started)
        ->Execute(Fsm::Reaction<EvtShowCraftStartedNotification>::Bind(
            started, &Forward<EvtShowCraftStartedNotification>))
        ->On<EvtShowCraftFinishedNotification>()
        ->TransitTo(finished)
        ->Execute(Fsm::Reaction<EvtShowCraftFinishedNotification>::Bind(
            finished, &Forward<EvtShowCraftFinishedNotification>));
    // Only the started ribbon has a way back to idle, leaving the dialog open beneath it. The
    // finished one needs none, since closing it closes the dialog and this machine with it.
    machine->In(started)->On<EvtExitFromCraftNotification>()->TransitTo(idle);

    // The start factory below is bound to this context, which is how Make gets the container and
    // the close action when the start event arrives.
    ferrox::Ref<AssemblyDetailsDialogContext> context = ferrox::New<AssemblyDetailsDialogContext>();
    context->container = container;
    context->onClose = onClose;
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = Tools::CreateDialogStartableUIState<IAssemblyDetailsViewModel, AssemblyDetailsView,
                                                   EvtStartCraftDetails>(
        container, ferrox::NewString("AssemblyDetailsDialog"),
        Tools::StartedFactory<IAssemblyDetailsViewModel, EvtStartCraftDetails>::Create<
            &AssemblyDetailsDialogContext::Make>(context),
        Tools::ViewSetup<AssemblyDetailsView>::Bind(container, &SetupView));
    // As the second part next to the dialog, the machine can change ribbons while the dialog stays
    // up.
    parts[1] = machine;
    return Fsm::MultiState::New(parts);
}

void AssemblyDetailsRegistration::Register(DI::Container* container) {
    const CRef c(container);
    // The outer function makes the command when it is resolved; the inner one runs at each
    // invocation and uses the container bound to it. The inner names c hide the outer one.
    c->Register<ShowCraftStartedNotification>([](CRef c) {
        return ShowCraftStartedNotification::Bind(c, [](DI::Container* c, ItemRefRef recipe) {
            DispatchNotice<EvtShowCraftStartedNotification>(c, std::move(recipe),
                                                            CraftEventType::Started);
        });
    });
    c->Register<ShowCraftFinishedNotification>([](CRef c) {
        return ShowCraftFinishedNotification::Bind(c, [](DI::Container* c, ItemRefRef recipe) {
            DispatchNotice<EvtShowCraftFinishedNotification>(c, std::move(recipe),
                                                             CraftEventType::Finished);
        });
    });
    c->Register<ExitFromCraftNotification>([](CRef c) {
        return ExitFromCraftNotification::Bind(c, [](DI::Container* c) {
            Common::Dispatch(CRef(c), ferrox::New<EvtExitFromCraftNotification>());
        });
    });
    // Invoking the resolved factory runs BuildState anew, so each caller gets its own machine,
    // ribbons and context around its own close action.
    c->Register<AssemblyDetailsUIStateFactory>([](CRef c) {
        return AssemblyDetailsUIStateFactory::Bind(c, &AssemblyDetailsRegistration::BuildState);
    });
    // A row's view model is given both the component it stands for and the recipe that needs it.
    // The explicit conversion makes the lambda return the interface type.
    c->Register<RequiredComponentFactory>([](CRef c) {
        return RequiredComponentFactory::Bind(
            c, [](DI::Container* c, ItemRefRef component, ItemRefRef recipe) {
                return ferrox::Ref<IRequiredComponentViewModel>(RequiredComponentViewModel::New(
                    c->Resolve<IPlayInfo>(), c->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
                    std::move(component), std::move(recipe)));
            });
    });
    c->Register<RequiredComponentViewFactory>(
        [](CRef c) { return RequiredComponentViewFactory::Bind(c, &MakeRowView); });
}

// Matches the descriptions above one for one, with CraftOpening included although it is used only
// in this file. A class newly described here needs its line in this list too.
void RegisterAssemblyDetailsRegistrationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<EvtStartCraftDetails>(image, kAssemblyDetailsNamespace);
    ferrox::RegisterClass<EvtShowCraftStartedNotification>(image, kAssemblyDetailsNamespace);
    ferrox::RegisterClass<EvtShowCraftFinishedNotification>(image, kAssemblyDetailsNamespace);
    ferrox::RegisterClass<EvtExitFromCraftNotification>(image, kAssemblyDetailsNamespace);
    ferrox::RegisterClass<ShowCraftStartedNotification>(image, kAssemblyDetailsNamespace);
    ferrox::RegisterClass<ShowCraftFinishedNotification>(image, kAssemblyDetailsNamespace);
    ferrox::RegisterClass<ExitFromCraftNotification>(image, kAssemblyDetailsNamespace);
    ferrox::RegisterClass<AssemblyDetailsDialogContext>(image, kAssemblyDetailsNamespace);
    ferrox::RegisterClass<CraftOpening>(image, kAssemblyDetailsNamespace);
    // This class goes under the registry's name instead of the dialog's namespace, unlike the
    // others in the list.
    ferrox::RegisterClass<AssemblyDetailsRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails
