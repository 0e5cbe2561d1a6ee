/*
 * Fills a dependency container with the shell's navigation and dialog commands. Each command is
 * bound to a container and a small function that, when invoked, builds a fresh event, copies the
 * caller's arguments into it and sends it on. DispatchToHistory is used for places that belong on
 * the back stack, optionally with a validity predicate, and Dispatch for events that are only
 * sent. The templates cover the recurring shapes, and commands with other arguments are written
 * out in the registration functions. Separately, the command delegate types are described and
 * registered with the runtime image.
 */
#include "UI/Shell/Navigation/NavigationCommands.h"

#include "Game/Model/Mail/MailServices.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common {

using DI::Container;
using CRef = ferrox::Ref<Container>;
using ObjectRef = ferrox::Ref<System::Object>;

namespace {

// Expanded twice, once to declare the members and once to record them for the runtime, which keeps
// the two in step.
#define VORN_LATEGUARD_FIELDS(F)                                                                   \
    F(ferrox::Ref<::Vorn::DI::Container>, _container, ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<System::Object>, _argument, ferrox::kFieldPrivate)

// A validity predicate resolved from the container when the back stack asks, not before.
class LateGuard final : public System::Object {
    FERROX_CLASS(LateGuard, System::Object)
public:
    VORN_LATEGUARD_FIELDS(FERROX_DECLARE_FIELD)
    LateGuard() = default;
    // Kept outside the recorded field list because it is a plain function pointer. Check calls it
    // without a null test, so whoever creates a LateGuard must set it, as Guard does.
    bool (*check)(Container*, const ObjectRef&) = nullptr;
    // The argument is passed by const reference and stays in the field, so the same guard can be
    // asked repeatedly.
    bool Check() { return check(_container.Get(), _argument); }
};

FERROX_DESCRIBE(LateGuard) {
    VORN_LATEGUARD_FIELDS(FERROX_RECORD_FIELD)
}

// Packs the container and an optional argument into a LateGuard and returns a predicate bound to
// its Check. P is not resolved here but afresh on each check, so the answer comes from whatever
// the container supplies at that moment.
template <class P> ferrox::Ref<ValidityPredicate> Guard(Container* c, ObjectRef argument = {}) {
    ferrox::Ref<LateGuard> guard = ferrox::New<LateGuard>();
    guard->_container = CRef(c);
    guard->_argument = std::move(argument);
    // The lambda captures nothing, which is what lets it convert to the plain function pointer. P
    // is fixed by the template instantiation; the container and argument must arrive as parameters
    // from the guard's fields.
    guard->check = [](Container* c, const ObjectRef& arg) {
        ferrox::Ref<P> predicate = c->Resolve<P>();
        // Chosen at compile time from P's own Invoke signature. The branch not taken is discarded,
        // so a P without parameters still compiles, and an argument given to Guard for such a P is
        // ignored.
        if constexpr (std::is_invocable_r_v<bool, decltype(&P::Invoke), P*, ObjectRef>)
            return predicate->Invoke(arg);
        else
            return predicate->Invoke();
    };
    return ValidityPredicate::Create<&LateGuard::Check>(guard);
}

// The one guard of the battles: a battle is shown once and never returned to.
ferrox::Ref<ValidityPredicate> Never() {
    // Created on the first call and shared by every battle command afterwards; it holds no
    // container or argument, so sharing one instance is enough.
    static const ferrox::Ref<ValidityPredicate> never =
        ValidityPredicate::Static([] { return false; });
    return never;
}

template <class E> ferrox::Ref<E> Evt() {
    return ferrox::New<E>();
}

// A command that records its event with Commit.
template <class Cmd, class E> void Recorded(const CRef& container) {
    // The outer lambda is the factory that the container runs to make the command; the inner one
    // runs each time the command is invoked. Neither captures anything: the container is handed in
    // and the types come from the template.
    container->Register<Cmd>([](CRef c) -> ferrox::Ref<Cmd> {
        // A new event is made for each invocation, so an event recorded earlier is not altered by
        // a later one.
        return Cmd::Bind(c, [](Container* c) { DispatchToHistory(CRef(c), Evt<E>()); });
    });
}

// A command that only dispatches its event.
template <class Cmd, class E> void Dispatched(const CRef& container) {
    container->Register<Cmd>([](CRef c) -> ferrox::Ref<Cmd> {
        // Dispatch is used in place of DispatchToHistory, so the event is sent without a predicate
        // or a history record.
        return Cmd::Bind(c, [](Container* c) { Dispatch(CRef(c), Evt<E>()); });
    });
}

// A command that records its event under the predicate type P.
template <class Cmd, class E, class P> void Guarded(const CRef& container) {
    container->Register<Cmd>([](CRef c) -> ferrox::Ref<Cmd> {
        return Cmd::Bind(c,
                         [](Container* c) { DispatchToHistory(CRef(c), Evt<E>(), Guard<P>(c)); });
    });
}

// E must have an opponent field. Every event sent from here shares the predicate that returns
// false.
template <class Cmd, class E> void Battle(const CRef& container) {
    container->Register<Cmd>([](CRef c) -> ferrox::Ref<Cmd> {
        return Cmd::Bind(c, [](Container* c, ObjectRef opponent) {
            ferrox::Ref<E> evt = Evt<E>();
            evt->opponent = std::move(opponent);
            DispatchToHistory(CRef(c), evt, Never());
        });
    });
}

// An alliance event with its digest, under the predicate type P called with the digest.
template <class Cmd, class E, class P> void AllianceGuarded(const CRef& container) {
    container->Register<Cmd>([](CRef c) -> ferrox::Ref<Cmd> {
        return Cmd::Bind(c, [](Container* c, ObjectRef digest) {
            ferrox::Ref<E> evt = Evt<E>();
            // Copied, not moved, because the guard below needs the same digest. The event and its
            // later validity check thus refer to one object.
            evt->alliance = digest;
            DispatchToHistory(CRef(c), evt, Guard<P>(c, digest));
        });
    });
}

// E must have a structureId field. The id travels only in the event: the guard gets no argument,
// so the predicate is asked without being told which structure is meant.
template <class Cmd, class E> void Structure(const CRef& container) {
    container->Register<Cmd>([](CRef c) -> ferrox::Ref<Cmd> {
        return Cmd::Bind(c, [](Container* c, ferrox::StringRef structureId) {
            ferrox::Ref<E> evt = Evt<E>();
            evt->structureId = std::move(structureId);
            DispatchToHistory(CRef(c), evt, Guard<AllianceStructureDeploymentValidityPredicate>(c));
        });
    });
}

// The tab is a template argument, so it is part of the command's registration and usable in a
// lambda without captures; only the focus item comes from the caller. For example,
// NavigateToShopBank is registered with UIShopTab::Gold and sends that tab whatever item is
// passed.
template <class Cmd, UIShopTab Tab> void Store(const CRef& container) {
    container->Register<Cmd>([](CRef c) -> ferrox::Ref<Cmd> {
        return Cmd::Bind(c, [](Container* c, StoreFocusItem focusItem) {
            ferrox::Ref<EvtShowStore> evt = Evt<EvtShowStore>();
            evt->shopTab = Tab;
            evt->focusItem = focusItem;
            DispatchToHistory(CRef(c), evt);
        });
    });
}

// Picks the page when the command is invoked, not when it is registered, so a player who has
// joined an alliance since then gets the member page. The event that is sent is already the chosen
// page's, each with its own predicate.
void AllianceLandingPage(Container* c) {
    // This reference keeps the digest alive while the raw pointer below is used, and it is also
    // what the event and guard receive.
    ObjectRef found = c->Resolve<Services::IPlayerAllianceDigest>();
    auto* digest = dynamic_cast<Services::IPlayerAllianceDigest*>(found.Get());
    // The cast gives null both for an empty result and for an object that does not implement the
    // interface, so one test covers both.
    if (!digest)
        ferrox::RaiseNullReference();
    if (digest->get_HasAlliance()) {
        ferrox::Ref<EvtNavigateToAllianceScreen> evt = Evt<EvtNavigateToAllianceScreen>();
        evt->alliance = found;
        // The guard carries the digest along with the predicate type, whereas the non-member
        // branch passes none.
        DispatchToHistory(CRef(c), evt, Guard<AllianceValidityPredicate>(c, found));
    } else {
        DispatchToHistory(CRef(c), Evt<EvtNavigateToAllianceNonMember>(),
                          Guard<AllianceNonMemberValidityPredicate>(c));
    }
}

} // namespace

namespace UINavigationRegistration {

// Only adds factories; no event is built or sent until a command is invoked. A screen's helper
// decides its back stack behaviour: Recorded passes no predicate, Guarded and AllianceGuarded pass
// a late one, and Battle passes one that is always false.
void RegisterScreenNavigationDelegates(const CRef& c) {
    Recorded<NavigateToHomeCommand, EvtNavigateToHome>(c);
    Recorded<NavigateToGlobeCommand, EvtNavigateToGlobe>(c);
    Recorded<NavigateToFactionsCommand, EvtNavigateToFactions>(c);
    Recorded<NavigateToFacilitiesCommand, EvtNavigateToFacilities>(c);
    Recorded<NavigateToPvpMatchmaking, EvtNavigateToPvpMatchmaking>(c);
    Recorded<NavigateToObjectivesCommand, EvtShowObjectives>(c);
    Battle<NavigateToSoloPvpBattle, EvtNavigateToSoloPvpBattle>(c);
    Battle<NavigateToSocialPvpBattle, EvtNavigateToSocialPvpBattle>(c);
    Battle<NavigateToSoloPvpBattleFromMail, EvtNavigateToSoloPvpBattleFromMail>(c);
    Battle<NavigateToSocialPvpBattleFromMail, EvtNavigateToSocialPvpBattleFromMail>(c);
    // Written out because it takes two arguments, a mission and a flag, which none of the
    // templates accept. No predicate is passed.
    c->Register<NavigateToPve>([](CRef c) -> ferrox::Ref<NavigateToPve> {
        return NavigateToPve::Bind(c, [](Container* c, ObjectRef mission, bool isSpecial) {
            ferrox::Ref<EvtNavigateToPve> evt = Evt<EvtNavigateToPve>();
            evt->mission = std::move(mission);
            evt->isSpecial = isSpecial;
            DispatchToHistory(CRef(c), evt);
        });
    });
    // The secret operation and area id are moved into the event, which then holds them for as long
    // as it is kept.
    c->Register<NavigateToPveSecretOperation>(
        [](CRef c) -> ferrox::Ref<NavigateToPveSecretOperation> {
            return NavigateToPveSecretOperation::Bind(
                c, [](Container* c, ObjectRef secretOperation, ferrox::StringRef areaID) {
                    auto evt = Evt<EvtNavigateToPveSecretOperation>();
                    evt->secretOperation = std::move(secretOperation);
                    evt->areaID = std::move(areaID);
                    DispatchToHistory(CRef(c), evt);
                });
        });
    Recorded<NavigateToDistributeAp, EvtShowDistributeAp>(c);
    c->Register<NavigateToAllianceLandingPage>(
        [](CRef c) -> ferrox::Ref<NavigateToAllianceLandingPage> {
            // Bound to a named function since it chooses between two event types, while the
            // templates fix one event per command.
            return NavigateToAllianceLandingPage::Bind(c, &AllianceLandingPage);
        });
    Recorded<NavigateToAgentListCommand, EvtStartAgentsScreen>(c);
    Recorded<NavigateToGearShopCommand, EvtNavigateToGearShopScreen>(c);
    Recorded<NavigateToCraftLaboratoryCommand, EvtNavigateToCraftLaboratoryScreen>(c);
    Recorded<NavigateToBossScreenCommand, EvtNavigateToBossScreen>(c);
    c->Register<NavigateToBossFightCommand>([](CRef c) -> ferrox::Ref<NavigateToBossFightCommand> {
        return NavigateToBossFightCommand::Bind(c, [](Container* c, ObjectRef boss) {
            auto evt = Evt<EvtNavigateToBossFight>();
            evt->boss = std::move(boss);
            DispatchToHistory(CRef(c), evt);
        });
    });
    c->Register<NavigateToDownloadedMapCommand>(
        [](CRef c) -> ferrox::Ref<NavigateToDownloadedMapCommand> {
            return NavigateToDownloadedMapCommand::Bind(c, [](Container* c, ObjectRef location) {
                auto evt = Evt<EvtNavigateToMap>();
                evt->location = std::move(location);
                DispatchToHistory(CRef(c), evt);
            });
        });
    Guarded<NavigateToCreateAlliance, EvtNavigateToCreateAlliance, CreateAllianceValidityPredicate>(
        c);
    Guarded<NavigateToSearchAlliance, EvtNavigateToSearchAlliance, SearchAllianceValidityPredicate>(
        c);
    // The caller supplies the digest here, unlike the landing page command, which resolves the
    // player's own.
    AllianceGuarded<NavigateToAllianceScreen, EvtNavigateToAllianceScreen,
                    AllianceValidityPredicate>(c);
    Guarded<NavigateToAllianceDonateScreen, EvtNavigateToAllianceDonateScreen,
            AllianceDonateValidityPredicate>(c);
    AllianceGuarded<NavigateToAllianceMemberList, EvtShowMemberList,
                    AllianceMemberListValidityPredicate>(c);
    Guarded<NavigateToEditAllianceSummary, EvtNavigateToEditAllianceSummary,
            AllianceEditSummaryValidityPredicate>(c);
    Guarded<NavigateToEditAllianceName, EvtNavigateToEditAllianceName,
            AllianceEditNameValidityPredicate>(c);
    AllianceGuarded<NavigateToAllianceLeaderboard, EvtNavigateToAllianceLeaderboard,
                    AllianceLeaderboardValidityPredicate>(c);
    Recorded<NavigateToClassShop, ExtNavigateToClassShop>(c);
    Guarded<NavigateToAllianceBastion, EvtNavigateToAllianceBastion,
            AllianceBastionValidityPredicate>(c);
    Structure<NavigateToStructureDeployment, EvtNavigateToStructureDeployment>(c);
    Structure<NavigateToHQDeployment, EvtNavigateToHQDeployment>(c);
    // Does not use Structure because it has an extra isOpponent argument and a different predicate
    // type. As there, the predicate is given no argument, so neither the flag nor the id reaches
    // it.
    c->Register<NavigateToStructureAttack>([](CRef c) -> ferrox::Ref<NavigateToStructureAttack> {
        return NavigateToStructureAttack::Bind(
            c, [](Container* c, bool isOpponent, ferrox::StringRef structureId) {
                auto evt = Evt<EvtNavigateToStructureAttack>();
                evt->isOpponent = isOpponent;
                evt->structureId = std::move(structureId);
                DispatchToHistory(CRef(c), evt, Guard<AllianceStructureAttackValidityPredicate>(c));
            });
    });
    // This command and NavigateToShopMysteryBox open the same tab, but they are separate command
    // types, so each needs its own registration.
    Store<NavigateToStore, UIShopTab::MystBoxes>(c);
    Store<NavigateToShopBank, UIShopTab::Gold>(c);
    Store<NavigateToShopMysteryBox, UIShopTab::MystBoxes>(c);
    Recorded<ShowMailbox, EvtShowMailbox>(c);
    Recorded<NavigateToMoreMenu, EvtShowMoreMenu>(c);
    Recorded<NavigateToSettings, EvtShowSettings>(c);
}

// All of these go through Dispatch, so opening or hiding one of these dialogs adds nothing to the
// back stack from here.
void RegisterMainbarDialogDelegates(const CRef& c) {
    Dispatched<ShowChangeNickname, EvtShowChangeNickname>(c);
    Dispatched<ShowRefillPveEnergy, EvtShowRefillPveEnergy>(c);
    Dispatched<ShowRefillPvpEnergy, EvtShowRefillPvpEnergy>(c);
    Dispatched<ShowRestoreHP, EvtShowRestoreHP>(c);
    Dispatched<HideMainbarDialog, EvtHideMainbarDialog>(c);
    c->Register<ShowInGameDistributeAp>([](CRef c) -> ferrox::Ref<ShowInGameDistributeAp> {
        return ShowInGameDistributeAp::Bind(
            c, [](Container* c, ferrox::Ref<System::Action<>> onClose) {
                auto evt = Evt<EvtShowInGameDistributeAp>();
                // The callback is only handed over inside the event; this function does not call
                // it, so closing is reported by whoever handles the event.
                evt->onClose = std::move(onClose);
                Dispatch(CRef(c), evt);
            });
    });
}

void RegisterSuperDialogDelegates(const CRef& c) {
    // Takes a close callback, which Dispatched has no way to pass on, hence the full registration.
    c->Register<NotEnoughGoldNotificationCommand>(
        [](CRef c) -> ferrox::Ref<NotEnoughGoldNotificationCommand> {
            return NotEnoughGoldNotificationCommand::Bind(
                c, [](Container* c, ferrox::Ref<System::Action<>> onClose) {
                    auto evt = Evt<EvtShowNotEnoughGoldNotification>();
                    evt->onClose = std::move(onClose);
                    Dispatch(CRef(c), evt);
                });
        });
    c->Register<ShowHelp>([](CRef c) -> ferrox::Ref<ShowHelp> {
        return ShowHelp::Bind(c, [](Container* c, ObjectRef topicId) {
            auto evt = Evt<EvtStartHelp>();
            evt->topicId = std::move(topicId);
            Dispatch(CRef(c), evt);
        });
    });
    c->Register<ShowDownloadingDialog>([](CRef c) -> ferrox::Ref<ShowDownloadingDialog> {
        return ShowDownloadingDialog::Bind(c, [](Container* c, ObjectRef operation,
                                                 ferrox::Ref<System::Action<>> onSuccess,
                                                 ferrox::Ref<System::Action<>> onCancel) {
            auto evt = Evt<EvtStartDownloadingDialog>();
            // The operation and both callbacks travel in one event. Neither callback is run here,
            // and the command returns once the event has been dispatched.
            evt->operation = std::move(operation);
            evt->success = std::move(onSuccess);
            evt->cancel = std::move(onCancel);
            Dispatch(CRef(c), evt);
        });
    });
    Dispatched<HideSuperDialog, EvtHideSuperDialog>(c);
}

// The entry point that calls the three group functions and adds the history itself. Nothing is
// resolved during registration, so a command may depend on something that is registered later,
// provided it is there when the command is used.
void RegisterCommands(const CRef& c) {
    // Created through History::New so that its entry list exists. This is the only registration
    // here given an explicit scope; how widely one history is shared depends on it.
    c->Register<IHistory>([](CRef) {
         return ObjectRef(History::New());
     })->Scoped(DI::Scope::Hierarchy);
    c->Register<NavigateBack>([](CRef c) -> ferrox::Ref<NavigateBack> {
        // The history is looked up from the bound container at each invocation instead of being
        // stored in the command.
        return NavigateBack::Bind(c, [](Container* c) { HistoryOf(c).GoBack(); });
    });
    Dispatched<ShowGameCommand, EvtShowGame>(c);
    RegisterScreenNavigationDelegates(c);
    RegisterMainbarDialogDelegates(c);
    RegisterSuperDialogDelegates(c);
}

} // namespace UINavigationRegistration

// Accepts and ignores further arguments, so it can be applied to the same command lists as the
// describe macro. It relies on a variable called image in the function where it is expanded.
#define VORN_REGISTER_SHELL_CLASS(Name_, ...)                                                      \
    ferrox::RegisterClass<Name_>(image, kNavigationNamespace);

// The command lists are expanded here to describe each delegate type and again below to register
// it, so a new list item gets both. Its container registration is separate and must be added by
// hand. NavigateBack and ShowGameCommand are named individually in both places.
VORN_SCREEN_COMMANDS(VORN_DESCRIBE_SHELL_DELEGATE)
VORN_DIALOG_COMMANDS(VORN_DESCRIBE_SHELL_DELEGATE)
VORN_DESCRIBE_SHELL_DELEGATE(NavigateBack)
VORN_DESCRIBE_SHELL_DELEGATE(ShowGameCommand)

void RegisterNavigationCommandClasses(ferrox::Image& image) {
    VORN_SCREEN_COMMANDS(VORN_REGISTER_SHELL_CLASS)
    VORN_DIALOG_COMMANDS(VORN_REGISTER_SHELL_CLASS)
    VORN_REGISTER_SHELL_CLASS(NavigateBack)
    VORN_REGISTER_SHELL_CLASS(ShowGameCommand)
    ferrox::RegisterClass<LateGuard>(image, kNavigationNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
