/*
 * Registers what the container needs to open the alliance screen: a named UI state, the factories
 * of its action rows, and the validity predicates. When the state is built, MakeViewModel turns
 * the start event into a filled service record and a view model, SetupView hands the view its two
 * factories, and a title is put around the result. Screens that a button leads to are resolved
 * when the button runs, not while the screen is built, so the view model holds only actions. The
 * last function enters the screen's classes in the runtime image.
 */
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/AllianceNew/AllianceScreen.h"
#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"
#include "UI/Screens/AllianceNew/AllianceValidity.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {

namespace {
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
namespace Tools = Common::RegistrationTools;
using Common::EvtNavigateToAllianceScreen;
using Tarnwick::Game::Model::Enums::HelpTextLink;

constexpr const char* kAllianceScreenState = "AllianceScreenUIState";
constexpr const char* kAllianceScreenPrefab = "AllianceScreen";
constexpr const char* kActionItemPrefab = "AllianceActionItem";

// An action that resolves the command D and invokes it when it runs.
template <class D> ferrox::Ref<System::Action<>> Later(DI::Container* c) {
    // The lambda captures nothing; the container travels as the action's bound target. D is looked
    // up at each run, so building the view model does not need the target screen's command.
    return System::Action<>::Bind(CRef(c), [](DI::Container* c) { c->Resolve<D>()->Invoke(); });
}

// The same for a command that takes the digest.
template <class D> ferrox::Ref<System::Action<>> LaterWith(DI::Container* c, ObjectRef digest) {
    using System::Runtime::CompilerServices::Closure;
    // An action has a single target, so container and digest are packed into one closure. The
    // slots follow the order of Capture, 0 for the container and 1 for the digest, and both Get
    // calls must change with it.
    return System::Action<>::Bind(
        System::Runtime::CompilerServices::Capture(CRef(c), digest), [](Closure* closure) {
            DI::Container* container = closure->Get<DI::Container>(0);
            container->Resolve<D>()->Invoke(ObjectRef(closure->Get<System::Object>(1)));
        });
}

// Runs with the event that starts the screen. Resolve is used for what the screen is built on,
// TryResolve for what may be absent and then stays null.
ferrox::Ref<IAllianceScreenViewModel> MakeViewModel(DI::Container* c,
                                                    ferrox::Ref<EvtNavigateToAllianceScreen> evt) {
    AllianceScreenServices s;
    s.info = c->Resolve<Tarnwick::Game::Model::Rules::PlayRules>();
    // Without an event the digest is null. It has to be set before showMembers and showLeaderboard
    // below, because LaterWith takes its own copy of the reference at that moment.
    s.digest = evt ? evt->alliance : nullptr;
    s.playerDigest = c->Resolve<Services::IPlayerAllianceDigest>();
    s.orders = c->Resolve<Tarnwick::Game::Operators::IAllianceOrders>();
    // These four may be null. The order helpers in AllianceScreenSupport.cpp accept that for the
    // screen command and the message dialog: they then block nothing or show nothing.
    s.audioManager = c->TryResolve<Audio::IAudioManager>();
    s.enableScreen = c->TryResolve<Common::EnableScreenCommand>();
    s.messageDialog = c->TryResolve<Common::MessageDialogCommand>();
    s.confirmationDialog = c->TryResolve<Common::ConfirmationDialogCommand>();
    s.landingPage = Later<Common::NavigateToAllianceLandingPage>(c);
    s.donate = Later<Common::NavigateToAllianceDonateScreen>(c);
    s.editAlliance = Later<Common::NavigateToEditAllianceSummary>(c);
    s.changeAllianceName = Later<Common::NavigateToEditAllianceName>(c);
    s.itemFactory = c->Resolve<AllianceActionViewModelFactory>();
    s.showMembers = LaterWith<Common::NavigateToAllianceMemberList>(c, s.digest);
    s.showLeaderboard = LaterWith<Common::NavigateToAllianceLeaderboard>(c, s.digest);
    s.goToBastion = Later<Common::NavigateToAllianceBastion>(c);
    s.goToClassShop = Later<Common::NavigateToClassShop>(c);
    // Written out instead of using Later, because this command takes an argument: the help topic,
    // boxed into an object.
    s.showHelp = System::Action<>::Bind(CRef(c), [](DI::Container* c) {
        c->Resolve<Common::ShowHelp>()->Invoke(ferrox::Box(HelpTextLink::Alliance));
    });
    return AllianceScreenViewModel::New(s);
}

void SetupView(DI::Container* c, ferrox::Ref<AllianceScreenView> view) {
    // The texture factory may be missing, and the view then leaves the banner unbound. The row
    // factory is required, since CreateRow raises a null reference without it.
    view->Setup(c->TryResolve<Common::Asset::TextureBindingFactory>(),
                c->Resolve<AllianceActionViewFactory>());
}
} // namespace

FERROX_DESCRIBE(AllianceScreenRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void AllianceScreenRegistration::Register(DI::Container* container) {
    const CRef c(container);
    AllianceValidity::RegisterAlliancePredicate(c);
    // The predicates of the screens that answer by the player's own alliance.
    AllianceValidity::RegisterMembershipPredicates(c);
    // The name is part of the key, as the IState interface alone does not say which screen is
    // meant. Registration only stores the lambda; the screen's parts are put together when it
    // runs.
    container->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString(kAllianceScreenState), [](CRef c) -> ObjectRef {
            auto viewModels =
                Tools::StartedFactory<IAllianceScreenViewModel, EvtNavigateToAllianceScreen>::Bind(
                    c, &MakeViewModel);
            auto setup = Tools::ViewSetup<AllianceScreenView>::Bind(c, &SetupView);
            ObjectRef screen =
                Tools::CreateScreenStartableUIState<IAllianceScreenViewModel, AllianceScreenView,
                                                    EvtNavigateToAllianceScreen>(
                    c, ferrox::NewString(kAllianceScreenPrefab), viewModels, setup);
            // The titled wrapper, not the bare screen, is what the container hands out. The title
            // is looked up here, inside the factory, so it is read when the state is built rather
            // than at registration.
            return Tools::AddTitle(c, Localization::Strings::GetString("IDS_MAINBARTITLE_ALLIANCE"),
                                   screen);
        });
    // Each Invoke of the resolved factory spawns another row prefab, through the container bound
    // here.
    container->Register<AllianceActionViewFactory>([](CRef c) {
        return AllianceActionViewFactory::Bind(
            c, [](DI::Container* from) -> ferrox::Ref<AllianceActionView> {
                return Tools::Spawn<AllianceActionView>(CRef(from),
                                                        ferrox::NewString(kActionItemPrefab));
            });
    });
    // This factory needs nothing from a container, so one instance is made at the first Register
    // call and shared by every later resolve.
    static const ferrox::Ref<AllianceActionViewModelFactory> rows =
        AllianceActionViewModelFactory::Static(
            [](ferrox::Ref<System::Action<>> onClick, ferrox::StringRef title,
               ferrox::StringRef additionalInfo) -> ferrox::Ref<IAllianceActionViewModel> {
                // The delegate takes the click action first, the constructor last. The two strings
                // have the same type, so swapping title and additional info would still compile.
                return AllianceActionViewModel::New(std::move(title), std::move(additionalInfo),
                                                    std::move(onClick));
            });
    // Needs no capture, because rows has static storage and outlives the container's copy of the
    // lambda.
    container->Register<AllianceActionViewModelFactory>(
        [](CRef) -> ferrox::Ref<AllianceActionViewModelFactory> { return rows; });
}

void RegisterAllianceScreenClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IAllianceActionViewModel>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<AllianceActionViewModel>(image, kAllianceNewNamespace);
    // The explicit name places the delegate inside its owner. The view's factory below is also
    // called ActionFactory, and only the part before the slash tells the two apart.
    ferrox::RegisterClass<AllianceActionViewModelFactory>(image, kAllianceNewNamespace,
                                                          "AllianceScreenViewModel/ActionFactory");
    ferrox::RegisterClass<IAllianceScreenViewModel>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<AllianceScreenViewModel>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<AllianceActionView>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<AllianceActionViewFactory>(image, kAllianceNewNamespace,
                                                     "AllianceScreenView/ActionFactory");
    ferrox::RegisterClass<AllianceScreenView>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<AllianceScreenRegistration>(image, kAllianceNewNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew
