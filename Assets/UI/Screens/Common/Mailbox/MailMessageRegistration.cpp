/*
 * Turns a request to open mail into a dialog. The ShowMailMessage command wraps the mail list in
 * an event and dispatches it to the navigation state. The UI state registered here starts from
 * that event: MakeViewModel builds a view model from the first mail's type, and MakeAppearance
 * picks the prefab from the view model's type. A new kind of mail therefore needs a branch in both
 * functions, a prefab registration and its classes registered. The exit, battle, refill and boss
 * actions hold the container and look their command up when they run, not when the view model is
 * built.
 */
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Common/Mailbox/AllianceMails.h"
#include "UI/Screens/Common/Mailbox/MailMessage.h"
#include "UI/Screens/Common/Mailbox/PvpReportMail.h"
#include "UI/Screens/Common/Mailbox/ReportMails.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;
using Tarnwick::Game::Model::Rules::PlayRules;
using UIIoC::Common::Fsm::IState;
namespace Mailing = Tarnwick::Game::Model::Mailing;
namespace Ops = Tarnwick::Game::Operators;
namespace Shell = UIIoC::Game::Common;

// Each name is used twice: RegisterPrefab registers an object factory under it, and MakeAppearance
// resolves the view's object by it. A name used in one place but not the other fails only when a
// mail of that kind is opened.
constexpr const char* kPvpReportView = "PvpReportView";
constexpr const char* kNotificationMailView = "NotificationMailView";
constexpr const char* kAllianceInviteMailView = "AllianceInviteMailView";
constexpr const char* kAllianceMailView = "AllianceMailView";
constexpr const char* kLeaderboardMailView = "LeaderboardGeneralMailView";
constexpr const char* kShareInfusionMailView = "ShareInfusionMailView";

// The navigation state is registered under a name, so it is resolved by type and name together.
// The reference cast throws std::bad_cast if the object found is not an IState.
IState& Navigation(DI::Container* c) {
    ObjectRef state = c->Resolve<IState>(ferrox::NewString("UINavigation"));
    return dynamic_cast<IState&>(*state);
}

ferrox::Ref<System::Action<>> ExitAction(DI::Container* from) {
    // The exit command is resolved when the action runs, so building a view model does not require
    // it to be constructed yet.
    return System::Action<>::Bind(
        CRef(from), [](DI::Container* owner) { owner->Resolve<ExitFromMailMessage>()->Invoke(); });
}

// Runs the navigation command N with the first report's opponent.
template <class N>
ferrox::Ref<System::Action<>> BattleAction(DI::Container* from, ObjectRef opponent) {
    // The captured values are read back by position, 0 for the container and 1 for the opponent,
    // so the order in Capture and the indexes in the lambda must change together. If N is not
    // registered, the action does nothing.
    return System::Action<>::Bind(Capture(CRef(from), opponent), [](Closure* c) {
        if (ferrox::Ref<N> go = c->Get<DI::Container>(0)->TryResolve<N>())
            go->Invoke(ObjectRef(c->Get<System::Object>(1)));
    });
}

ferrox::Ref<IMailMessageViewModel> MakeViewModel(DI::Container* from,
                                                 ferrox::Ref<GameMailList> mails) {
    // An empty list is refused in the same way as a missing one, because the code below reads the
    // first mail to choose the kind.
    if (!mails || mails->Count() == 0)
        ferrox::corlib::ThrowArgumentNull("mails");
    // The mailbox is resolved as a required service, while the screen command is optional and may
    // reach the view model as null.
    const ObjectRef mailbox = from->Resolve<Ops::IMailbox>();
    const auto enableScreen = from->TryResolve<Shell::EnableScreenCommand>();
    // A plain pointer into the list: it stays usable only while something holds the list. Below,
    // the list is moved on into the view model or its services, so what is needed from the mail
    // has to be read before that or while the new owner is still in scope.
    Mailing::GameMail* first = (*mails)[0].Get();
    if (auto* report = dynamic_cast<Mailing::PvPReportMail*>(first)) {
        // The opponent is taken as a counted reference before the list is moved away, and the two
        // battle actions below share it. It comes from the first report, even when the group holds
        // several.
        const ObjectRef opponent = report->opponent;
        auto refill = System::Action<>::Bind(CRef(from), [](DI::Container* owner) {
            if (ferrox::Ref<Shell::ShowRefillPvpEnergy> show =
                    owner->TryResolve<Shell::ShowRefillPvpEnergy>())
                show->Invoke();
        });
        // One opponent feeds two different commands, a solo battle and a social battle, and the
        // view model receives both as plain actions without knowing the container.
        return PvpReportViewModel::New(
            ObjectRef(from->Resolve<PlayRules>()), std::move(mails), mailbox, enableScreen,
            BattleAction<Shell::NavigateToSoloPvpBattleFromMail>(from, opponent),
            BattleAction<Shell::NavigateToSocialPvpBattleFromMail>(from, opponent),
            std::move(refill), ExitAction(from), from->TryResolve<Shell::MessageDialogCommand>());
    }
    // Two view models share this branch and the same set of services. The invite test sits inside
    // it, so an invite gets its own view model and other alliance mails get the general one.
    if (dynamic_cast<Mailing::AllianceMail*>(first)) {
        AllianceMailServices s;
        // The list now belongs to s, which keeps the first mail alive for the invite test further
        // down.
        s.mails = std::move(mails);
        s.mailbox = mailbox;
        s.playInfo = from->Resolve<PlayRules>();
        s.playerDigest = from->TryResolve<Services::IPlayerAllianceDigest>();
        s.allianceOrders = from->TryResolve<Ops::IAllianceOrders>();
        s.enableScreen = enableScreen;
        s.showMessage = from->TryResolve<Shell::MessageDialogCommand>();
        s.onExit = ExitAction(from);
        if (dynamic_cast<Mailing::AllianceInviteMail*>(first))
            return AllianceInviteMailViewModel::New(s);
        return AllianceMailViewModel::New(s);
    }
    if (dynamic_cast<Mailing::LeaderboardMail*>(first))
        // The leaderboard button leads nowhere.
        return LeaderboardGeneralMailViewModel::New(
            std::move(mails), ObjectRef(from->Resolve<PlayRules>()),
            from->TryResolve<Tarnwick::Game::Play::IPlayOrders>(), mailbox,
            System::Action<>::Static([] {}), ExitAction(from), enableScreen,
            from->TryResolve<Shell::MessageDialogCommand>());
    if (dynamic_cast<Mailing::ShareInfusionMail*>(first)) {
        // Helping only dispatches the shell's boss screen command.
        auto goToBoss = System::Action<>::Bind(CRef(from), [](DI::Container* owner) {
            if (ferrox::Ref<Shell::NavigateToBossScreenCommand> go =
                    owner->TryResolve<Shell::NavigateToBossScreenCommand>())
                go->Invoke();
        });
        // The boss action is passed in ready-made, like the exit action, so the view model needs
        // no access to the container.
        return ShareInfusionMailViewModel::New(
            std::move(mails), mailbox, enableScreen, ExitAction(from),
            ObjectRef(from->Resolve<PlayRules>()), std::move(goToBoss),
            from->TryResolve<Shell::MessageDialogCommand>());
    }
    // Tested after the more specific kinds, so that a mail matching an earlier branch does not end
    // up in the plain notification view.
    if (dynamic_cast<Mailing::NotificationMail*>(first))
        return NotificationMailViewModel::New(std::move(mails), mailbox, enableScreen,
                                              from->TryResolve<Shell::MessageDialogCommand>(),
                                              ExitAction(from));
    // Reached when no cast matched. A null first mail ends here too, since a dynamic_cast of a
    // null pointer gives null in each branch.
    ferrox::Throw<System::NotImplementedException>("No view of this kind of mail");
}

// The default setup for views that need no extra services, which lets Appear call setup without a
// null check.
template <class TView> void NoSetup(DI::Container*, TView&) {}

// Builds the dialog in a fixed order: create the prefab's object, find the view component on it,
// set the view up, give it the view model, then wrap the object in a dialog. A missing object and
// a missing component are reported the same way, because view is null in both cases.
template <class TView, class TViewModel>
ObjectRef Appear(DI::Container* from, const char* prefab,
                 const ferrox::Ref<IMailMessageViewModel>& vm,
                 void (*setup)(DI::Container*, TView&) = &NoSetup<TView>) {
    ferrox::Ref<OndraEngine::GameObject> go =
        from->Resolve<OndraEngine::GameObject>(ferrox::NewString(prefab));
    ferrox::Ref<TView> view = go ? go->GetComponent<TView>() : nullptr;
    if (!view)
        Shell::RegistrationDetail::RaiseMissingComponent(ferrox::NewString(prefab).Get(),
                                                         ferrox::ClassOf<TView>());
    // Setup comes before the view model is given, so the icon and color factories are already in
    // place when the view starts to show values.
    setup(from, *view);
    view->set_viewModel(vm);
    return from->Resolve<Shell::DialogAppearanceFactory>()->Invoke(go);
}

// The factories are resolved with TryResolve, so a view can be given null for either of them.
void SetupInviteView(DI::Container* from, AllianceInviteMailView& view) {
    view.Setup(from->TryResolve<Shell::Asset::AgentIconBindingFactory>(),
               from->TryResolve<Shell::Mappers::RarityToColor>());
}

void SetupShareView(DI::Container* from, ShareInfusionMailView& view) {
    view.Setup(from->TryResolve<Shell::Asset::AgentIconBindingFactory>(),
               from->TryResolve<Shell::Mappers::RarityToColor>());
}

void SetupReportView(DI::Container* from, PvpReportView& view) {
    view.Setup(from->TryResolve<Shell::Asset::AgentIconBindingFactory>(),
               from->TryResolve<Shell::Mappers::RarityToColor>());
}

void SetupAllianceView(DI::Container* from, AllianceMailView& view) {
    view.Setup(from->TryResolve<Shell::Asset::TextureBindingFactory>());
}

// Picks the view from the concrete view model, mirroring the choice made in MakeViewModel. The
// invite is tested before the general alliance view model, the same priority as there. A null vm
// matches no branch and ends in the exception.
ObjectRef MakeAppearance(DI::Container* from, ferrox::Ref<IMailMessageViewModel> vm) {
    if (dynamic_cast<LeaderboardGeneralMailViewModel*>(vm.Get()))
        return Appear<LeaderboardGeneralMailView, LeaderboardGeneralMailViewModel>(
            from, kLeaderboardMailView, vm);
    if (dynamic_cast<ShareInfusionMailViewModel*>(vm.Get()))
        return Appear<ShareInfusionMailView, ShareInfusionMailViewModel>(
            from, kShareInfusionMailView, vm, &SetupShareView);
    if (dynamic_cast<AllianceInviteMailViewModel*>(vm.Get()))
        return Appear<AllianceInviteMailView, AllianceInviteMailViewModel>(
            from, kAllianceInviteMailView, vm, &SetupInviteView);
    if (dynamic_cast<AllianceMailViewModel*>(vm.Get()))
        return Appear<AllianceMailView, AllianceMailViewModel>(from, kAllianceMailView, vm,
                                                               &SetupAllianceView);
    if (dynamic_cast<PvpReportViewModel*>(vm.Get()))
        return Appear<PvpReportView, PvpReportViewModel>(from, kPvpReportView, vm,
                                                         &SetupReportView);
    if (dynamic_cast<NotificationMailViewModel*>(vm.Get()))
        return Appear<NotificationMailView, NotificationMailViewModel>(from, kNotificationMailView,
                                                                       vm);
    ferrox::Throw<System::NotImplementedException>("No view of this kind of mail");
}

// The same name serves as the registration key and, captured in the closure, as the prefab to
// instantiate. It has to be captured because the factory is handed only the container.
void RegisterPrefab(DI::Container* container, const char* name) {
    container->Register<OndraEngine::GameObject>(
        ferrox::NewString(name),
        DI::Factory<OndraEngine::GameObject>::Bind(
            Capture(ferrox::NewString(name)), [](Closure* c, CRef from) {
                return Shell::RegistrationDetail::Instantiate(*from, c->Get<System::String>(0));
            }));
}

} // namespace

FERROX_DESCRIBE(MailMessageRegistration) {
    // FERROX_CLASS in the header names only System::Object as the base, so the IRegistrator
    // interface has to be added to the runtime description by hand.
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void MailMessageRegistration::Register(DI::Container* container) {
    container->Register<ShowMailMessage>([](CRef c) {
        // The command only dispatches an event. No view model exists until the state below handles
        // it, so an empty list is accepted here and refused later in MakeViewModel.
        return ShowMailMessage::Bind(c, [](DI::Container* from, ferrox::Ref<GameMailList> mails) {
            ferrox::Ref<EvtShowMailMessage> evt = ferrox::New<EvtShowMailMessage>();
            evt->mail = std::move(mails);
            Navigation(from).Dispatch<EvtShowMailMessage>(evt);
        });
    });
    container->Register<ExitFromMailMessage>([](CRef c) {
        return ExitFromMailMessage::Bind(c, [](DI::Container* from) {
            Navigation(from).Dispatch<EvtExitFromMailMessage>(
                ferrox::New<EvtExitFromMailMessage>());
        });
    });
    container->Register<IState>(ferrox::NewString(kMailMessageState), [](CRef c) -> ObjectRef {
        auto viewModels = Shell::StartedViewModelFactory::Bind(
            c, [](DI::Container* from, ObjectRef evt) -> ObjectRef {
                // The event arrives as a plain object. If it is of another type, a null list is
                // passed on and MakeViewModel throws its argument exception.
                auto* start = dynamic_cast<EvtShowMailMessage*>(evt.Get());
                return from->Resolve<MailMessageViewModelFactory>()->Invoke(start ? start->mail
                                                                                  : nullptr);
            });
        auto appearances = Shell::ViewAppearanceFactory::Bind(
            c, [](DI::Container* from, ObjectRef vm) -> ObjectRef {
                // A view model of another type becomes null here, and MakeAppearance then throws.
                return from->Resolve<MailMessageAppearanceFactory>()->Invoke(
                    ferrox::Ref<IMailMessageViewModel>(
                        dynamic_cast<IMailMessageViewModel*>(vm.Get())));
            });
        return ObjectRef(Shell::StartableUIState::New<EvtShowMailMessage>(viewModels, appearances));
    });
    // The two factories are registered as separate delegates, so the state above reaches
    // MakeViewModel and MakeAppearance through the container and not directly.
    container->Register<MailMessageViewModelFactory>(
        [](CRef c) { return MailMessageViewModelFactory::Bind(c, &MakeViewModel); });
    container->Register<MailMessageAppearanceFactory>(
        [](CRef c) { return MailMessageAppearanceFactory::Bind(c, &MakeAppearance); });
    // These six names have to cover each prefab that MakeAppearance can ask for.
    RegisterPrefab(container, kPvpReportView);
    RegisterPrefab(container, kAllianceInviteMailView);
    RegisterPrefab(container, kAllianceMailView);
    RegisterPrefab(container, kLeaderboardMailView);
    RegisterPrefab(container, kNotificationMailView);
    RegisterPrefab(container, kShareInfusionMailView);
}

void RegisterMailMessageClasses(ferrox::Image& image) {
    const char* ns = kMailMessageNamespace;
    ferrox::RegisterClass<EvtShowMailMessage>(image, ns);
    ferrox::RegisterClass<EvtExitFromMailMessage>(image, ns);
    ferrox::RegisterClass<ShowMailMessage>(image, ns);
    ferrox::RegisterClass<ExitFromMailMessage>(image, ns);
    ferrox::RegisterClass<MailMessageViewModelFactory>(image, ns);
    ferrox::RegisterClass<MailMessageAppearanceFactory>(image, ns);
    ferrox::RegisterClass<IMailMessageViewModel>(image, ns);
    ferrox::RegisterClass<MailMessageViewModel>(image, ns);
    // The notification classes get a namespace of their own in the image, although in C++ they sit
    // in the same namespace as the rest. Code that looks them up by name needs the longer one.
    ferrox::RegisterClass<INotificationMailViewModel>(
        image, "Vorn.Tarnwick.UIIoC.Game.Alliance.MailMessage.Notification");
    ferrox::RegisterClass<NotificationMailViewModel>(
        image, "Vorn.Tarnwick.UIIoC.Game.Alliance.MailMessage.Notification");
    ferrox::RegisterClass<MailMessageView>(image, ns);
    ferrox::RegisterClass<NotificationMailView>(
        image, "Vorn.Tarnwick.UIIoC.Game.Alliance.MailMessage.Notification");
    ferrox::RegisterClass<MailMessageRegistration>(image, ns);
    // The alliance, report and PvP classes are registered through their own functions, so one call
    // to this function covers the types of each view built above.
    RegisterAllianceMailClasses(image);
    RegisterReportMailClasses(image);
    RegisterPvpReportClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage
