/*
 * Registers the craft laboratory's factories in the container and builds its state, which joins
 * the titled screen with a small machine that opens and closes the details dialog. A tapped card
 * resolves ShowAssemblyDetails, which dispatches EvtStartCraftDetails; the machine then moves from
 * idle to details and forwards the event, so the dialog learns which recipe to show. The dialog's
 * exit action resolves ExitFromAssemblyDetail, whose event takes the machine back to idle. Cards
 * and dialog therefore never call each other directly.
 */
#include "UI/Screens/Craft/CraftLaboratoryRegistration.h"

#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Craft/AssemblyDetails/AssemblyDetailsRegistration.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Craft {

namespace Fsm = UIIoC::Common::Fsm;
namespace Tools = UIIoC::Game::Common::RegistrationTools;
namespace AD = Craft::AssemblyDetails;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Mappers = UIIoC::Game::Common::Mappers::RarityToColor;
using TextureFactory = UIIoC::Game::Common::Asset::TextureBindingFactory;
using Tarnwick::Game::Model::Enums::HelpTextLink;
using Tarnwick::Game::Model::Rules::IPlayInfo;

// Has no recorded fields: the type of the event is all the machine needs to return to idle.
FERROX_DESCRIBE(EvtExitFromAssemblyDetail) {}
FERROX_DESCRIBE(CraftLaboratoryRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}
VORN_DESCRIBE_SHELL_DELEGATE(ShowAssemblyDetails)
VORN_DESCRIBE_SHELL_DELEGATE(ExitFromAssemblyDetail)

namespace {

// A recipe card's link to the details: resolved when the card is tapped.
#define VORN_CRAFTCARDTAP_FIELDS(F)                                                                \
    F(ferrox::Ref<DI::Container>, container, ferrox::kFieldPublic)                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::ItemRefRef, item, ferrox::kFieldPublic)
// Gives the tap delegate a single target that carries two things, the container and the recipe.
// Both fields must be set before Run is called.
class CraftCardTap final : public System::Object {
    FERROX_CLASS(CraftCardTap, System::Object)
public:
    VORN_CRAFTCARDTAP_FIELDS(FERROX_DECLARE_FIELD)
    CraftCardTap() = default;
    // The callback passes through unchanged and ends up in the event's onClosed field.
    void Run(ferrox::Ref<System::Action<>> onStarted) {
        container->Resolve<ShowAssemblyDetails>()->Invoke(item, std::move(onStarted));
    }
};

ferrox::Ref<ICraftAssemblyViewModel> MakeAssembly(DI::Container* c, ItemRefRef recipe,
                                                  ferrox::Ref<System::Action<>> onStarted) {
    ferrox::Ref<CraftCardTap> tap = ferrox::New<CraftCardTap>();
    tap->container = CRef(c);
    // Copied here because the next statement moves recipe into the view model; after that move the
    // parameter can no longer be relied on.
    tap->item = recipe;
    ferrox::Ref<CraftAssemblyViewModel> vm = CraftAssemblyViewModel::New(
        c->Resolve<IPlayInfo>(), std::move(recipe),
        ShowAssemblyDetailsDelegate::Create<&CraftCardTap::Run>(tap), std::move(onStarted));
    // The card's countdown follows the container's client-kit timer.
    vm->Setup(c->TryResolve<ClientKit::Common::ITimer>());
    return vm;
}

ferrox::Ref<ICraftComponentViewModel> MakeComponent(DI::Container* c, ItemRefRef component) {
    return CraftComponentViewModel::New(c->Resolve<IPlayInfo>(),
                                        c->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
                                        std::move(component));
}

// Setup runs before the view is returned, so whoever assigns the view model gets a view that
// already has its texture and rarity helpers.
ferrox::Ref<CraftAssemblyView> MakeAssemblyView(DI::Container* c) {
    ferrox::Ref<CraftAssemblyView> view =
        Tools::Spawn<CraftAssemblyView>(CRef(c), ferrox::NewString("CraftAssemblyItem"));
    view->Setup(c->TryResolve<TextureFactory>(), c->TryResolve<Mappers>());
    return view;
}

ferrox::Ref<CraftComponentView> MakeComponentView(DI::Container* c) {
    ferrox::Ref<CraftComponentView> view =
        Tools::Spawn<CraftComponentView>(CRef(c), ferrox::NewString("CraftComponentItem"));
    view->Setup(c->TryResolve<TextureFactory>(), c->TryResolve<Mappers>());
    return view;
}

ferrox::Ref<ICraftLaboratoryViewModel> MakeLaboratory(DI::Container* c) {
    // ShowHelp is resolved when the help action runs, not when the screen is built. The enum value
    // is boxed to be passed as an object.
    auto help = System::Action<>::Bind(CRef(c), [](DI::Container* c) {
        c->Resolve<UIIoC::Game::Common::ShowHelp>()->Invoke(ferrox::Box(HelpTextLink::Qlab));
    });
    // The two item factories go to the view model, which gets its cards through them; the matching
    // view factories go to the view in SetupLaboratoryView.
    return CraftLaboratoryViewModel::New(
        c->Resolve<IPlayInfo>(), c->Resolve<Services::IPlayerPrefsWrapper>(),
        c->Resolve<AssemblyFactory>(), c->Resolve<ComponentFactory>(), help);
}

void SetupLaboratoryView(DI::Container* c, ferrox::Ref<CraftLaboratoryView> view) {
    view->Setup(c->TryResolve<TextureFactory>(), c->Resolve<AssemblyViewFactory>(),
                c->Resolve<ComponentViewFactory>());
}

// The target arrives as a plain object, so it is cast to the state interface. The cast is to a
// reference and throws std::bad_cast if the object is not an IState.
void ForwardDetails(System::Object* target, ferrox::Ref<AD::EvtStartCraftDetails> e) {
    dynamic_cast<Fsm::IState&>(*target).Dispatch<AD::EvtStartCraftDetails>(e);
}

} // namespace

FERROX_DESCRIBE(CraftCardTap){VORN_CRAFTCARDTAP_FIELDS(FERROX_RECORD_FIELD)}

// Runs when the state factory is invoked, not during Register. Each call builds a new screen state
// and a new machine.
ObjectRef CraftLaboratoryRegistration::BuildState(DI::Container* c) {
    const CRef container(c);
    // The resting state while no dialog is open.
    const ObjectRef idle = Fsm::DelegateState::New();
    // The dialog reports itself by name, as the navigation's screens do.
    const ObjectRef details = UIIoC::Game::Common::ScreenReport::Watch(
        ferrox::NewString("AssemblyDetailsUIState"),
        c->Resolve<AD::AssemblyDetailsUIStateFactory>()->Invoke(System::Action<>::Bind(
            container, [](DI::Container* c) { c->Resolve<ExitFromAssemblyDetail>()->Invoke(); })));
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    // The transition alone would not tell the dialog which recipe was tapped, so Execute hands the
    // same event to details. That object is the one ScreenReport::Watch returned, so it has to
    // implement IState. The rule belongs to idle: this machine defines no reaction to a second
    // start event while details is open.
    machine->StartsIn(idle)->On<AD::EvtStartCraftDetails>()->TransitTo(details)->Execute(
        Fsm::Reaction<AD::EvtStartCraftDetails>::Bind(details, &ForwardDetails));
    // The same details object is entered again at the next tap, as it is created once for each
    // machine.
    machine->In(details)->On<EvtExitFromAssemblyDetail>()->TransitTo(idle);

    const ObjectRef screen =
        Tools::CreateScreenUIState<ICraftLaboratoryViewModel, CraftLaboratoryView>(
            container, ferrox::NewString("CraftLaboratoryScreen"),
            Tools::Factory<ICraftLaboratoryViewModel>::Bind(container, &MakeLaboratory),
            Tools::ViewSetup<CraftLaboratoryView>::Bind(container, &SetupLaboratoryView));
    // The title text is looked up once, while the state is being built.
    const ObjectRef titled = Tools::AddTitle(
        container, Localization::Strings::GetString("IDS_MAINBARTITLE_VESK_LAB"), screen);
    // The screen and the machine are separate parts of one state, so opening the dialog is a
    // change inside the machine and involves no transition of the screen. The array length must
    // match the number of parts assigned.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = titled;
    parts[1] = machine;
    return Fsm::MultiState::New(parts);
}

// Each entry registers a creator that returns a delegate bound to the container passed to that
// creator; the lambdas capture nothing, so the outer c is not what they use.
void CraftLaboratoryRegistration::Register(DI::Container* container) {
    const CRef c(container);
    c->Register<CraftLaboratoryViewUIStateFactory>([](CRef c) {
        return CraftLaboratoryViewUIStateFactory::Bind(c, &CraftLaboratoryRegistration::BuildState);
    });
    c->Register<AssemblyFactory>([](CRef c) { return AssemblyFactory::Bind(c, &MakeAssembly); });
    c->Register<ComponentFactory>([](CRef c) { return ComponentFactory::Bind(c, &MakeComponent); });
    c->Register<AssemblyViewFactory>(
        [](CRef c) { return AssemblyViewFactory::Bind(c, &MakeAssemblyView); });
    c->Register<ComponentViewFactory>(
        [](CRef c) { return ComponentViewFactory::Bind(c, &MakeComponentView); });
    // Opening is only a request: the delegate packs the recipe and callback into an event and
    // dispatches it, so it takes effect where a machine in its idle state receives it.
    c->Register<ShowAssemblyDetails>([](CRef c) {
        return ShowAssemblyDetails::Bind(
            c, [](DI::Container* c, ItemRefRef recipe, ferrox::Ref<System::Action<>> onClosed) {
                ferrox::Ref<AD::EvtStartCraftDetails> evt = ferrox::New<AD::EvtStartCraftDetails>();
                evt->item = std::move(recipe);
                evt->onClosed = std::move(onClosed);
                Common::Dispatch(CRef(c), std::move(evt));
            });
    });
    // Mirrors the entry above with an event that carries no data.
    c->Register<ExitFromAssemblyDetail>([](CRef c) {
        return ExitFromAssemblyDetail::Bind(c, [](DI::Container* c) {
            Common::Dispatch(CRef(c), ferrox::New<EvtExitFromAssemblyDetail>());
        });
    });
}

// Gathers the class registration for the screen and its dialog into one call. A new event,
// delegate or helper class created through ferrox::New belongs in this list as well.
void RegisterCraftLaboratoryClasses(ferrox::Image& image) {
    RegisterCraftLaboratoryViewModelClasses(image);
    RegisterCraftLaboratoryViewClasses(image);
    AD::RegisterAssemblyDetailsViewModelClasses(image);
    AD::RegisterAssemblyDetailsViewClasses(image);
    AD::RegisterAssemblyDetailsRegistrationClasses(image);
    ferrox::RegisterClass<EvtExitFromAssemblyDetail>(image, kCraftNamespace);
    ferrox::RegisterClass<ShowAssemblyDetails>(image, kCraftNamespace);
    ferrox::RegisterClass<ExitFromAssemblyDetail>(image, kCraftNamespace);
    ferrox::RegisterClass<CraftCardTap>(image, kCraftNamespace);
    // Goes under its own namespace string, unlike the craft classes above.
    ferrox::RegisterClass<CraftLaboratoryRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Craft
