/*
 * Builds the shell's navigation as four state machines. The root machine moves between startup,
 * download, faction selection and the game; the game state holds three more machines side by side,
 * for screens, main bar dialogs and super dialogs. Each machine maps an event type to a target
 * state from whatever state it is in, and often hands the target a start event as well. Register
 * puts the builders in the container by name, and building the root resolves the inner machines
 * and their states, so screen states, factories and super dialog hooks have to be registered
 * before the root is resolved. Callbacks keep the container in small holder objects and look
 * commands up when they run.
 */
#include "UI/Shell/Navigation/UINavigation.h"

#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Services/Events/GameEvents.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/CommandRunner.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common {

using DI::Container;
using Services::Analytics::GameFeature;
using UIIoC::Common::Fsm::AsState;
using UIIoC::Common::Fsm::DelegateState;
using UIIoC::Common::Fsm::Fsm;
using UIIoC::Common::Fsm::MultiState;
using UIIoC::Common::Fsm::Reaction;
using CRef = ferrox::Ref<Container>;
using ObjectRef = ferrox::Ref<System::Object>;

namespace {

// The list is expanded twice, to declare the fields and to record them in the class description,
// so the two cannot drift apart. A new object reference belongs in this list; the function pointer
// and the plain settings in the class stay outside it.
#define VORN_NAVHOLDER_FIELDS(F)                                                                   \
    F(ferrox::Ref<::Vorn::DI::Container>, _container, ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<System::Object>, _state, ferrox::kFieldPrivate)

// What the machine's callbacks capture: the container and, where needed, a state.
class NavHolder final : public System::Object {
    FERROX_CLASS(NavHolder, System::Object)
public:
    VORN_NAVHOLDER_FIELDS(FERROX_DECLARE_FIELD)
    NavHolder() = default;
    // Set by Callback, and called by Run without a check, so a holder must go through Callback
    // before its delegate can run. It is a plain function pointer: the lambdas given for it
    // capture nothing and reach all they need through the holder.
    void (*run)(NavHolder*) = nullptr;
    void Run() { run(this); }
    // Wrap settings.
    MainBarMode mode = MainBarMode::Home;
    // Read only by the enter callback of WrapScreenState, which overwrites all five settings
    // first. The other holders carry these defaults unread.
    bool header = true, footer = true, notifications = true;
    GameFeature feature = GameFeature::Other;
};

FERROX_DESCRIBE(NavHolder) {
    VORN_NAVHOLDER_FIELDS(FERROX_RECORD_FIELD)
}

#define VORN_TITLEHOLDER_FIELDS(F)                                                                 \
    F(ferrox::Ref<::Vorn::DI::Container>, container, ferrox::kFieldPrivate)                        \
    F(ferrox::StringRef, title, ferrox::kFieldPrivate)

// What a titled state's enter captures: it sets the main bar's title.
class TitleHolder final : public System::Object {
    FERROX_CLASS(TitleHolder, System::Object)
public:
    VORN_TITLEHOLDER_FIELDS(FERROX_DECLARE_FIELD)
    TitleHolder() = default;
    // The command is resolved on each call, not when the holder is made, so a titled state can be
    // built before the command is available.
    void SetTitle() { container->Resolve<SetMainbarTitle>()->Invoke(title); }
};

FERROX_DESCRIBE(TitleHolder){VORN_TITLEHOLDER_FIELDS(FERROX_RECORD_FIELD)}

// Leaving out `state` leaves _state null. Callbacks that dispatch to _state use it unchecked, so
// their holder has to be made with a state.
ferrox::Ref<NavHolder> Holder(Container* c, ObjectRef state = {}) {
    ferrox::Ref<NavHolder> h = ferrox::New<NavHolder>();
    h->_container = CRef(c);
    h->_state = std::move(state);
    return h;
}

// The function is stored in the holder, not in the delegate, so one holder serves one callback.
// Calling this twice with the same holder would make both delegates run the second function.
ferrox::Ref<System::Action<>> Callback(ferrox::Ref<NavHolder> h, void (*run)(NavHolder*)) {
    h->run = run;
    return System::Action<>::Create<&NavHolder::Run>(h);
}

// "close: X": resolves the command X when called and invokes it.
template <class X> CloseAction CloseBy(Container* c) {
    // X is looked up when the close runs, so building a screen with this action does not yet need
    // the command. Each call makes a holder of its own, which lets one machine use several
    // different close actions.
    return Callback(Holder(c), [](NavHolder* h) { h->_container->Resolve<X>()->Invoke(); });
}

// A named state, reporting its entry (and its view's showing) under its name.
ObjectRef Named(Container* c, const char* name) {
    // One key serves both the lookup and the report, so the name a listener sees is exactly the
    // name the state is registered under.
    ferrox::StringRef key = ferrox::NewString(name);
    return ScreenReport::Watch(key, c->Resolve<UIIoC::Common::Fsm::IState>(key));
}

// The same lookup as Named without the watch, for a state that should not appear in the report
// under its own name.
ObjectRef Unreported(Container* c, const char* name) {
    return c->Resolve<UIIoC::Common::Fsm::IState>(ferrox::NewString(name));
}

// Resolves the factory F and invokes it at once, so the state exists before its machine is wired.
// Reporting is left to the caller: Shown derives the name from F, while BuildRoot spells its names
// out.
template <class F, class... A> ObjectRef Made(Container* c, A... args) {
    return c->Resolve<F>()->Invoke(args...);
}

// A state of a screen's factory, reporting its entry (and its view's showing) under the
// factory's name without "Factory" ("CraftLaboratoryViewUIState" of
// CraftLaboratoryViewUIStateFactory).
template <class F, class... A> ObjectRef Shown(Container* c, A... args) {
    std::string name = ferrox::ClassOf<F>()->name;
    constexpr std::string_view kSuffix = "Factory";
    // The name must be longer than the suffix, so a class called just "Factory" would keep its
    // name rather than report an empty one. For example, "PvpBattleUIStateFactory" has 23
    // characters and loses 7, leaving "PvpBattleUIState".
    if (name.size() > kSuffix.size() && name.ends_with(kSuffix))
        name.resize(name.size() - kSuffix.size());
    // States made by the same factory share one reported name: the four battle screens all report
    // as "PvpBattleUIState", whatever their type or close action.
    return ScreenReport::Watch(ferrox::NewString(name.c_str()), Made<F>(c, args...));
}

// h, f and n are header, footer and notifications as 0 or 1, which keeps the rows in BuildScreens
// short. The state passed in is already watched, so the report concerns the screen itself and not
// the wrapper around it.
ObjectRef Wrap(Container* c, ObjectRef state, MainBarMode mode, int h, int f, int n,
               GameFeature feature) {
    return UINavigationRegistration::WrapScreenState(CRef(c), std::move(state), mode, h != 0,
                                                     f != 0, n != 0, feature);
}

template <class E>
ferrox::Ref<UIIoC::Common::Fsm::FsmEventFluidApi<E>> On(Fsm* fsm, const ObjectRef& target,
                                                        bool unlessAlreadyIn = false) {
    // InAny makes the transition available from every state of this machine. The fluid object is
    // returned so that the caller can attach a reaction, as Same and Battle do.
    auto api = fsm->InAny()->On<E>();
    // With the flag the machine is asked to skip the transition when the target is already
    // current; without it the transition is requested on every event.
    return unlessAlreadyIn ? api->TransitToIfNotAlreadyIn(target) : api->TransitTo(target);
}

// The navigation event itself is the target's start event.
template <class E>
void Same(const ferrox::Ref<UIIoC::Common::Fsm::FsmEventFluidApi<E>>& api, Container* c,
          const ObjectRef& target) {
    // The event goes to the captured target, not to whichever state is current, so `target` must
    // be the state given to On for the same event. The same object is passed on, with its fields
    // as the sender filled them.
    api->Execute(Reaction<E>::Bind(Holder(c, target), [](NavHolder* h, ferrox::Ref<E> evt) {
        AsState(h->_state.Get()).Dispatch<E>(evt);
    }));
}

template <class E>
void Battle(const ferrox::Ref<UIIoC::Common::Fsm::FsmEventFluidApi<E>>& api, Container* c,
            const ObjectRef& target) {
    // The navigation event is turned into EvtShowPvpBattle, which carries only the opponent. Solo
    // or social is not in the start event, because each battle state got its type from the factory
    // when it was built.
    api->Execute(Reaction<E>::Bind(Holder(c, target), [](NavHolder* h, ferrox::Ref<E> evt) {
        ferrox::Ref<EvtShowPvpBattle> start = ferrox::New<EvtShowPvpBattle>();
        start->opponent = evt->opponent;
        AsState(h->_state.Get()).Dispatch<EvtShowPvpBattle>(start);
    }));
}

// Works in two passes: all screen states are made first, then the events are wired to them. Every
// name and factory used here is resolved during the first pass, so a single one that cannot be
// resolved affects the whole machine and not just its own screen.
void BuildScreens(Container* c, Fsm* fsm) {
    using M = MainBarMode;
    using G = GameFeature;
    // The arguments after the state read as main bar mode, header, footer, notifications, feature.
    // Here 1, 1, 0 shows header and footer and turns notifications off.
    const ObjectRef home = Wrap(c, Named(c, "HomeUIState"), M::Home, 1, 1, 0, G::Other);
    const ObjectRef globe = Wrap(c, Named(c, "GlobeUIState"), M::NoButton, 1, 1, 1, G::SinglePVE);
    const ObjectRef factions =
        Wrap(c, Named(c, "FactionsUIState"), M::NoButton, 1, 1, 1, G::Reputation);
    const ObjectRef facilities =
        Wrap(c, Named(c, "FacilitiesUIState"), M::NoButton, 1, 1, 1, G::Facilities);
    const ObjectRef matchmaking =
        Wrap(c, Shown<PvpMatchmakingUIStateFactory>(c), M::NoButton, 1, 1, 1, G::SinglePVP);
    // The type and the close action are fixed when a battle state is made, so each combination
    // needs a state of its own. All of them hide the footer and turn notifications off.
    auto battle = [&](PvpType type, CloseAction close) {
        return Wrap(c, Shown<PvpBattleUIStateFactory>(c, type, close), M::NoButton, 1, 0, 0,
                    G::SinglePVP);
    };
    // Two types times two ways out give four states. A battle reached from matchmaking closes
    // through NavigateToPvpMatchmaking, one reached from mail through ShowMailbox, so the event
    // that opened the battle decides where closing leads.
    const ObjectRef soloBattle = battle(PvpType::SOLO, CloseBy<NavigateToPvpMatchmaking>(c));
    const ObjectRef socialBattle = battle(PvpType::SOCIAL, CloseBy<NavigateToPvpMatchmaking>(c));
    const ObjectRef soloMailBattle = battle(PvpType::SOLO, CloseBy<ShowMailbox>(c));
    const ObjectRef socialMailBattle = battle(PvpType::SOCIAL, CloseBy<ShowMailbox>(c));
    // Closes through NavigateBack rather than a command for one fixed screen. The secret operation
    // below does the same but keeps notifications on: 1, 0, 1 against 1, 0, 0 here.
    const ObjectRef pve = Wrap(c, Shown<PveMissionUIStateFactory>(c, CloseBy<NavigateBack>(c)),
                               M::NoButton, 1, 0, 0, G::SinglePVE);
    const ObjectRef secret =
        Wrap(c, Shown<PveSecretOperationUIStateFactory>(c, CloseBy<NavigateBack>(c)), M::NoButton,
             1, 0, 1, G::SinglePVE);
    const ObjectRef alliance =
        Wrap(c, Named(c, "AllianceScreenUIState"), M::Alliance, 1, 1, 1, G::Alliance);
    const ObjectRef distributeAp =
        Wrap(c, Shown<APDistributionUIStateFactory>(c, CloseBy<HideMainbarDialog>(c)), M::NoButton,
             1, 1, 1, G::Other);
    const ObjectRef nonMember =
        Wrap(c, Named(c, "AllianceNonMemberUIState"), M::Alliance, 1, 1, 1, G::Alliance);
    const ObjectRef agents =
        Wrap(c, Shown<AgentsScreenUIStateFactory>(c), M::NoButton, 1, 1, 1, G::Agents);
    const ObjectRef map = Wrap(c, Named(c, "MapUIState"), M::NoButton, 1, 1, 1, G::SinglePVE);
    const ObjectRef gearShop =
        Wrap(c, Shown<GearShopScreenUIStateFactory>(c), M::NoButton, 1, 1, 1, G::Gear);
    const ObjectRef lab =
        Wrap(c, Shown<CraftLaboratoryViewUIStateFactory>(c), M::NoButton, 1, 1, 1, G::Q);
    const ObjectRef bossScreen =
        Wrap(c, Shown<BossScreenUIStateFactory>(c), M::NoButton, 1, 1, 1, G::Boss);
    const ObjectRef bossFight =
        Wrap(c, Shown<BossFightUIStateFactory>(c), M::NoButton, 1, 1, 1, G::Boss);
    // Creating an alliance and editing its summary or name hide the footer but keep the Alliance
    // mode, unlike the other alliance screens, which show it.
    const ObjectRef create =
        Wrap(c, Named(c, "CreateAllianceUIState"), M::Alliance, 1, 0, 1, G::Alliance);
    const ObjectRef search =
        Wrap(c, Named(c, "SearchAllianceUIState"), M::Alliance, 1, 1, 1, G::Alliance);
    const ObjectRef donate =
        Wrap(c, Named(c, "DonateScreenUIState"), M::Alliance, 1, 1, 1, G::Alliance);
    const ObjectRef members =
        Wrap(c, Named(c, "AllianceMemberListUIState"), M::Alliance, 1, 1, 1, G::Alliance);
    const ObjectRef leaderboard =
        Wrap(c, Shown<AllianceLeaderboardUIStateFactory>(c), M::Alliance, 1, 1, 1, G::Alliance);
    const ObjectRef summary =
        Wrap(c, Named(c, "EditSummaryUIState"), M::Alliance, 1, 0, 1, G::Alliance);
    const ObjectRef name =
        Wrap(c, Named(c, "EditAllianceNameUIState"), M::Alliance, 1, 0, 1, G::Alliance);
    const ObjectRef store = Wrap(c, Named(c, "StoreUIState"), M::Store, 1, 1, 1, G::Other);
    const ObjectRef classShop = Wrap(c, Shown<ClassShopUIStateFactory>(c, CloseBy<NavigateBack>(c)),
                                     M::NoButton, 1, 1, 1, G::Class_Shop);
    // The four screens with feature AW are the only ones that hide the header; footer and
    // notifications stay on.
    const ObjectRef bastion =
        Wrap(c, Named(c, "AllianceBastionUIState"), M::Alliance, 0, 1, 1, G::AW);
    const ObjectRef deployment =
        Wrap(c, Named(c, "StructureDeploymentUIState"), M::Alliance, 0, 1, 1, G::AW);
    const ObjectRef hq = Wrap(c, Named(c, "HQDeploymentUIState"), M::Alliance, 0, 1, 1, G::AW);
    const ObjectRef attack =
        Wrap(c, Named(c, "StructureAttackUIState"), M::Alliance, 0, 1, 1, G::AW);
    const ObjectRef mailbox = Wrap(c, Named(c, "MailboxUIState"), M::Mail, 1, 1, 1, G::Other);
    const ObjectRef more = Wrap(c, Named(c, "MoreMenuUIState"), M::More, 1, 1, 1, G::Other);
    const ObjectRef objectives =
        Wrap(c, Named(c, "ObjectivesUIState"), M::Goals, 1, 1, 1, G::Other);

    // The machine begins in home without an EvtNavigateToHome being sent. That is why the seed
    // state in BuildRoot records that event in the history itself.
    fsm->StartsIn(home);
    // With no reaction attached, the event only selects the screen and nothing is dispatched to
    // it. Events whose data the screen needs go through Same, Battle or a reaction of their own.
    On<EvtNavigateToHome>(fsm, home);
    On<EvtNavigateToGlobe>(fsm, globe);
    On<EvtNavigateToFactions>(fsm, factions);
    On<EvtNavigateToFacilities>(fsm, facilities);
    On<EvtNavigateToPvpMatchmaking>(fsm, matchmaking);
    // The battle state is named twice, once as the transition's target and once as the receiver of
    // the start event. The two must match, or the opponent would reach a battle that is not being
    // shown.
    Battle(On<EvtNavigateToSoloPvpBattle>(fsm, soloBattle), c, soloBattle);
    Battle(On<EvtNavigateToSocialPvpBattle>(fsm, socialBattle), c, socialBattle);
    Battle(On<EvtNavigateToSoloPvpBattleFromMail>(fsm, soloMailBattle), c, soloMailBattle);
    Battle(On<EvtNavigateToSocialPvpBattleFromMail>(fsm, socialMailBattle), c, socialMailBattle);
    // The screen is started with EvtShowPve, not with the navigation event, so mission and
    // isSpecial are copied over. A field added to the navigation event reaches the screen only if
    // it is copied here too.
    On<EvtNavigateToPve>(fsm, pve)->Execute(Reaction<EvtNavigateToPve>::Bind(
        Holder(c, pve), [](NavHolder* h, ferrox::Ref<EvtNavigateToPve> evt) {
            ferrox::Ref<EvtShowPve> start = ferrox::New<EvtShowPve>();
            start->mission = evt->mission;
            start->isSpecial = evt->isSpecial;
            AsState(h->_state.Get()).Dispatch<EvtShowPve>(start);
        }));
    On<EvtNavigateToPveSecretOperation>(fsm, secret)
        ->Execute(Reaction<EvtNavigateToPveSecretOperation>::Bind(
            Holder(c, secret), [](NavHolder* h, ferrox::Ref<EvtNavigateToPveSecretOperation> evt) {
                ferrox::Ref<EvtShowPveSecretOperation> start =
                    ferrox::New<EvtShowPveSecretOperation>();
                start->secretOperation = evt->secretOperation; // the area is not passed on
                AsState(h->_state.Get()).Dispatch<EvtShowPveSecretOperation>(start);
            }));
    Same(On<EvtNavigateToAllianceScreen>(fsm, alliance), c, alliance);
    // The flag keeps a repeated event from requesting the transition again while this screen is
    // current. The more menu and the objectives use it too; the other screens do not.
    On<EvtShowDistributeAp>(fsm, distributeAp, true);
    On<EvtNavigateToAllianceNonMember>(fsm, nonMember);
    On<EvtStartAgentsScreen>(fsm, agents);
    Same(On<EvtNavigateToMap>(fsm, map), c, map);
    On<EvtNavigateToGearShopScreen>(fsm, gearShop);
    On<EvtNavigateToCraftLaboratoryScreen>(fsm, lab);
    On<EvtNavigateToBossScreen>(fsm, bossScreen);
    Same(On<EvtNavigateToBossFight>(fsm, bossFight), c, bossFight);
    On<EvtNavigateToCreateAlliance>(fsm, create);
    On<EvtNavigateToSearchAlliance>(fsm, search);
    On<EvtNavigateToAllianceDonateScreen>(fsm, donate);
    Same(On<EvtShowMemberList>(fsm, members), c, members);
    Same(On<EvtNavigateToAllianceLeaderboard>(fsm, leaderboard), c, leaderboard);
    Same(On<EvtNavigateToEditAllianceSummary>(fsm, summary), c, summary);
    Same(On<EvtNavigateToEditAllianceName>(fsm, name), c, name);
    Same(On<EvtShowStore>(fsm, store), c, store);
    // The reaction ignores the incoming event and starts the shop with a new, unfilled
    // EvtShowClassShop.
    On<ExtNavigateToClassShop>(fsm, classShop)
        ->Execute(Reaction<ExtNavigateToClassShop>::Bind(
            Holder(c, classShop), [](NavHolder* h, ferrox::Ref<ExtNavigateToClassShop>) {
                AsState(h->_state.Get())
                    .Dispatch<EvtShowClassShop>(ferrox::New<EvtShowClassShop>());
            }));
    Same(On<EvtNavigateToAllianceBastion>(fsm, bastion), c, bastion);
    Same(On<EvtNavigateToStructureDeployment>(fsm, deployment), c, deployment);
    Same(On<EvtNavigateToHQDeployment>(fsm, hq), c, hq);
    Same(On<EvtNavigateToStructureAttack>(fsm, attack), c, attack);
    Same(On<EvtShowMailbox>(fsm, mailbox), c, mailbox);
    On<EvtShowMoreMenu>(fsm, more, true);
    Same(On<EvtShowObjectives>(fsm, objectives, true), c, objectives);
}

// One machine has one current state, so showing a dialog leaves the one before it. The dialogs are
// not wrapped as the screens are, so moving between them runs none of the wrapper's main bar,
// notification or feature callbacks, and the screen machine is not touched.
void BuildMainbarDialogs(Container* c, Fsm* fsm) {
    const ObjectRef chat = Named(c, "ChatUIState");
    const ObjectRef protection = Named(c, "MoneyProtectionUIState");
    const ObjectRef nickname = Named(c, "NicknameUIState");
    const ObjectRef settings = Named(c, "SettingsUIState");
    // One close action is shared by all the factories that take one. That works because its holder
    // keeps a single function and no per-dialog data.
    const CloseAction hide = CloseBy<HideMainbarDialog>(c);
    const ObjectRef mysteryBox = Shown<MysteryBoxUIStateFactory>(c, hide);
    const ObjectRef pveRefill = Shown<PveEnergyRefillUIStateFactory>(c, hide);
    const ObjectRef pvpRefill = Shown<PvpEnergyRefillUIStateFactory>(c, hide);
    const ObjectRef hp = Shown<HPRestorationUIStateFactory>(c, hide);
    const ObjectRef ap = Shown<APInGameDistributionUIStateFactory>(c, hide);
    // The level-up and war reward factories take no close action, so these two states are built
    // without one.
    const ObjectRef levelUp = Shown<AgentLvlUpNotificationUIStateFactory>(c);
    const ObjectRef warReward = Shown<AllianceWarRewardNotificationUIStateFactory>(c);
    const ObjectRef secretResult = Shown<SecretOperationResultUIStateFactory>(c, hide);
    // A state without callbacks stands for "no dialog". The machine starts in it, and the hide
    // event returns to it, which takes the machine out of the dialog that was current.
    const ObjectRef idle = DelegateState::New();
    fsm->StartsIn(idle);
    On<EvtShowChat>(fsm, chat, true);
    Same(On<EvtShowMoneyProtection>(fsm, protection, true), c, protection);
    On<EvtShowChangeNickname>(fsm, nickname, true);
    On<EvtShowSettings>(fsm, settings, true);
    Same(On<EvtShowMysteryBox>(fsm, mysteryBox, true), c, mysteryBox);
    On<EvtShowRefillPveEnergy>(fsm, pveRefill, true);
    On<EvtShowRefillPvpEnergy>(fsm, pvpRefill, true);
    On<EvtShowRestoreHP>(fsm, hp, true);
    // From here on the flag is left off: a second event of the same kind requests the transition
    // again even while its dialog is current, and brings its own data through Same.
    Same(On<EvtShowInGameDistributeAp>(fsm, ap), c, ap);
    Same(On<EvtShowAgentLvlUpNotification>(fsm, levelUp), c, levelUp);
    Same(On<EvtShowAllianceWarRewardNotification>(fsm, warReward), c, warReward);
    Same(On<EvtShowSecretOperationResult>(fsm, secretResult), c, secretResult);
    On<EvtHideMainbarDialog>(fsm, idle);
}

// The list is a function-local static, created on first use, so a hook can be added even while
// other files' static objects are being initialised. It belongs to the process, not to a
// container, so every super dialogs machine built later sees the same hooks.
std::vector<UINavigationRegistration::SuperDialogHook>& SuperDialogHooks() {
    static std::vector<UINavigationRegistration::SuperDialogHook> hooks;
    return hooks;
}

// Has the same shape as BuildMainbarDialogs, but is a separate machine with its own idle state and
// hide event. A super dialog can therefore be current while a main bar dialog is, and hiding one
// leaves the other alone.
void BuildSuperDialogs(Container* c, Fsm* fsm) {
    const CloseAction hide = CloseBy<HideSuperDialog>(c);
    const ObjectRef agentsCheck = Shown<AgentsCheckUIStateFactory>(c, hide);
    const ObjectRef spend = Shown<SpendMoneyUIStateFactory>(c);
    const ObjectRef notEnoughGold = Shown<NotEnoughGoldNotificationUIStateFactory>(c);
    const ObjectRef help = Shown<HelpUIStateFactory>(c, hide);
    const ObjectRef download = Shown<DownloadingDialogUIStateFactory>(c, hide);
    const ObjectRef idle = DelegateState::New();
    fsm->StartsIn(idle);
    Same(On<EvtShowAgentsCheck>(fsm, agentsCheck), c, agentsCheck);
    Same(On<EvtShowNotEnoughMoney>(fsm, spend), c, spend);
    Same(On<EvtShowNotEnoughGoldNotification>(fsm, notEnoughGold), c, notEnoughGold);
    Same(On<EvtStartHelp>(fsm, help), c, help);
    Same(On<EvtStartDownloadingDialog>(fsm, download), c, download);
    // Hooks run in the order they were added, after the built-in dialogs are wired, and get the
    // same hide action. A hook must not call AddSuperDialog: growing the vector could invalidate
    // the iterators of this loop.
    for (UINavigationRegistration::SuperDialogHook hook : SuperDialogHooks())
        hook(c, fsm, hide);
    On<EvtHideSuperDialog>(fsm, idle);
}

// The start-up download has finished: the game with a faction, else the faction selection.
void DownloadFinished(NavHolder* h) {
    // The service is resolved as an object and then cast, so both an empty result and an object of
    // another type end in the null reference error below.
    ObjectRef found = h->_container->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>();
    auto* info = dynamic_cast<Tarnwick::Game::Model::Rules::IPlayInfo*>(found.Get());
    if (!info)
        ferrox::RaiseNullReference();
    // The holder's state is the root machine itself. The else branch therefore dispatches to the
    // root, whose own transition for EvtShowFactionSelection leaves the download dialog.
    if (info->GetActiveFaction())
        h->_container->Resolve<ShowGameCommand>()->Invoke();
    else
        AsState(h->_state.Get())
            .Dispatch<EvtShowFactionSelection>(ferrox::New<EvtShowFactionSelection>());
}

ObjectRef BuildRoot(CRef c) {
    CommandRunner::Offer(c);
    ferrox::Ref<Fsm> root = Fsm::New();
    const ObjectRef startup = ScreenReport::Watch(ferrox::NewString("StartupUIState"),
                                                  Made<StartupUIStateFactory>(c.Get()));
    // The callback needs the root to dispatch to, so the root is created before this state,
    // although its transitions are wired only at the end. It is used only when the callback runs.
    const ObjectRef download =
        ScreenReport::Watch(ferrox::NewString("StartupDownloadingDialogUIState"),
                            Made<StartupDownloadingDialogUIStateFactory>(
                                c.Get(), Callback(Holder(c.Get(), root), &DownloadFinished)));
    const ObjectRef factionSelection =
        ScreenReport::Watch(ferrox::NewString("FactionSelectionUIState"),
                            Made<FactionSelectionUIStateFactory>(c.Get()));
    // Entering the game records home as a place in the history, since the screen machine starts
    // there without a navigation event. Without this, the history would have no entry for the
    // first screen. It runs on each entry to the game state, and the exit does nothing.
    const ObjectRef seed = DelegateState::New(
        Callback(
            Holder(c.Get()),
            [](NavHolder* h) { PushToHistory(h->_container, ferrox::New<EvtNavigateToHome>()); }),
        Callback(Holder(c.Get()), [](NavHolder*) {}));
    auto parts = ferrox::ArrayRef<ObjectRef>::New(5);
    parts[0] = seed;
    // The three machines report the screens and dialogs inside them, not themselves.
    parts[1] = Named(c.Get(), "MainBarUIState");
    // Resolving this name runs BuildScreens, and the two names after it run the dialog builders.
    // The whole interface is thus built while the root is being built, before the game is first
    // shown, and a super dialog hook added later does not reach this root.
    parts[2] = Unreported(c.Get(), "Screen3DState");
    parts[3] = Unreported(c.Get(), "MainBarDialogsUIState");
    parts[4] = Unreported(c.Get(), "SuperDialogsUIState");
    const ObjectRef game = MultiState::New(parts);
    // All four transitions start from any state, so the startup event also leads out of a running
    // game.
    root->StartsIn(startup);
    On<EvtShowStartup>(root.Get(), startup);
    On<EvtShowStartupDownloading>(root.Get(), download);
    On<EvtShowFactionSelection>(root.Get(), factionSelection);
    On<EvtShowGame>(root.Get(), game);
    return root;
}

// Gives a Build function the shape the container registers: it takes the container and returns a
// state. Build is a template argument, so each machine gets a plain function with nothing
// captured, and each call makes a new machine.
template <void (*Build)(Container*, Fsm*)> ObjectRef Machine(CRef c) {
    ferrox::Ref<Fsm> fsm = Fsm::New();
    Build(c.Get(), fsm.Get());
    return fsm;
}

} // namespace

namespace UINavigationRegistration {

// Null hooks and hooks already in the list are ignored. Adding the same hook twice is therefore
// harmless, where a second entry would wire its events twice in the same machine.
void AddSuperDialog(SuperDialogHook hook) {
    auto& hooks = SuperDialogHooks();
    if (hook && std::find(hooks.begin(), hooks.end(), hook) == hooks.end())
        hooks.push_back(hook);
}

// Pairs the screen with a second state whose enter and exit do the shared work, and returns both
// as one state. The machine must be given this result rather than the bare screen, or the main bar
// would keep the settings of the screen before.
ObjectRef WrapScreenState(const CRef& c, ObjectRef state, MainBarMode mainbarMode,
                          bool headerVisible, bool footerVisible, bool notificationsVisible,
                          GameFeature feature) {
    ferrox::Ref<NavHolder> settings = Holder(c.Get());
    settings->mode = mainbarMode;
    settings->header = headerVisible;
    settings->footer = footerVisible;
    settings->notifications = notificationsVisible;
    settings->feature = feature;
    // The exit needs a holder of its own. If it shared `settings`, its function would replace the
    // enter's, and entering a screen would end a feature instead of setting up the bar.
    ferrox::Ref<NavHolder> ending = Holder(c.Get());
    // The commands and the event source are resolved on every entry, so building the wrapper needs
    // none of them. The values come from the holder, as the function itself captures nothing.
    auto enter = Callback(settings, [](NavHolder* h) {
        Container& c = *h->_container;
        c.Resolve<SetMainBarMode>()->Invoke(h->mode);
        c.Resolve<SetMainBarVisibility>()->Invoke(h->header, h->footer);
        c.Resolve<EnableNotifications>()->Invoke(h->notifications);
        ferrox::Ref<Services::Analytics::GameEvents> events =
            c.Resolve<Services::Analytics::GameEvents>();
        Services::Analytics::Raise(events->OnFeatureStarted, h->feature);
    });
    // Ends the feature that the enter started, without naming it. The bar mode, its visibility and
    // the notifications are not restored here; the next wrapped screen sets all of them when it is
    // entered.
    auto exit = Callback(ending, [](NavHolder* h) {
        ferrox::Ref<Services::Analytics::GameEvents> events =
            h->_container->Resolve<Services::Analytics::GameEvents>();
        Services::Analytics::Raise(events->OnCurrentFeatureEnded);
    });
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = std::move(state);
    parts[1] = DelegateState::New(enter, exit);
    return MultiState::New(parts);
}

static void RegisterMainbarUIState(const CRef& c) {
    c->Register<UIIoC::Common::Fsm::IState>(ferrox::NewString("MainBarDialogsUIState"),
                                            &Machine<&BuildMainbarDialogs>);
}

static void RegisterScreenUIState(const CRef& c) {
    c->Register<UIIoC::Common::Fsm::IState>(ferrox::NewString("Screen3DState"),
                                            &Machine<&BuildScreens>);
}

static void RegisterSuperDialogsUIState(const CRef& c) {
    c->Register<UIIoC::Common::Fsm::IState>(ferrox::NewString("SuperDialogsUIState"),
                                            &Machine<&BuildSuperDialogs>);
}

void Register(const CRef& c) {
    RegisterCommands(c);
    // The root is registered before the machines it resolves, which is fine because BuildRoot runs
    // only when the root is resolved. It is the only one of the four given a scope here.
    c->Register<UIIoC::Common::Fsm::IState>(ferrox::NewString(kUINavigation), &BuildRoot)
        ->Scoped(DI::Scope::Hierarchy);
    RegisterMainbarUIState(c);
    RegisterScreenUIState(c);
    RegisterSuperDialogsUIState(c);
}

// Registers a state that does nothing under each listed name, and for each listed factory one that
// ignores its arguments and returns such a state. The machines can then be built and navigated
// without the real screens. The generic lambda takes any arguments, so one macro fits factories of
// every signature.
void RegisterScreenStandIns(const CRef& c) {
#define VORN_EMPTY_STATE(Name_)                                                                    \
    c->Register<UIIoC::Common::Fsm::IState>(                                                       \
        ferrox::NewString(Name_), [](CRef) -> ObjectRef { return DelegateState::New(); });
    VORN_STOOD_IN_SCREEN_STATES(VORN_EMPTY_STATE)
#undef VORN_EMPTY_STATE
#define VORN_EMPTY_FACTORY(Name_)                                                                  \
    c->Register<Name_>([](CRef) -> ferrox::Ref<Name_> {                                            \
        return Name_::Static([](auto... args) -> ObjectRef {                                       \
            ((void)args, ...);                                                                     \
            return DelegateState::New();                                                           \
        });                                                                                        \
    });
    VORN_STOOD_IN_STATE_FACTORIES(VORN_EMPTY_FACTORY)
#undef VORN_EMPTY_FACTORY
}

} // namespace UINavigationRegistration

// Joins the given state with one that sets the title on entry, much as WrapScreenState does for
// the bar settings. Use the returned state in place of the source state, or the title is not set.
ObjectRef RegistrationTools::AddTitle(const CRef& c, ferrox::StringRef title,
                                      ObjectRef sourceState) {
    ferrox::Ref<TitleHolder> holder = ferrox::New<TitleHolder>();
    holder->container = c;
    holder->title = std::move(title);
    auto enter = System::Action<>::Create<&TitleHolder::SetTitle>(holder);
    // One empty action is shared by all titled states. Leaving such a state does not clear the
    // title, which stays until something else sets it.
    static const ferrox::Ref<System::Action<>> nothing = System::Action<>::Static([] {});
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = std::move(sourceState);
    parts[1] = DelegateState::New(enter, nothing);
    return MultiState::New(parts);
}

// These lists are the ones RegisterGameSeamClasses also walks, so an entry added to a list is both
// described and registered. The battle, PvE, secret operation and not-enough-money events are
// written out by hand and have to be kept in both places.
VORN_MAINBAR_COMMANDS(VORN_DESCRIBE_SHELL_DELEGATE)
VORN_STATE_FACTORIES(VORN_DESCRIBE_SHELL_DELEGATE)
FERROX_DESCRIBE(EvtShowPvpBattle){
    VORN_EVTSHOWPVPBATTLE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtShowPve){
    VORN_EVTSHOWPVE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtShowPveSecretOperation){
    VORN_EVTSHOWPVESECRETOPERATION_FIELDS(FERROX_RECORD_FIELD)}
// Plain events carry no fields, so their description is empty; the type alone tells a machine what
// to do.
#define VORN_DESCRIBE_GAME_EVENT(Name_)                                                            \
    FERROX_DESCRIBE(Name_) {}
VORN_PLAIN_GAME_EVENTS(VORN_DESCRIBE_GAME_EVENT)
#define VORN_DESCRIBE_NOTIFICATION_DIALOG_EVENT(Name_)                                             \
    FERROX_DESCRIBE(Name_) {                                                                       \
        VORN_NOTIFICATIONDIALOGEVENT_FIELDS(FERROX_RECORD_FIELD)                                   \
    }
    VORN_NOTIFICATION_DIALOG_EVENTS(VORN_DESCRIBE_NOTIFICATION_DIALOG_EVENT)
        FERROX_DESCRIBE(EvtShowNotEnoughMoney) {
    VORN_EVTSHOWNOTENOUGHMONEY_FIELDS(FERROX_RECORD_FIELD)
}

// The leaderboard's state factory is known to scripts in the leaderboard's namespace; the shell
// declares it only because its screen machine resolves it.
template <class T> constexpr const char* GameSeamNamespace() {
    if constexpr (std::is_same_v<T, AllianceLeaderboardUIStateFactory>)
        return "Vorn.Tarnwick.UIIoC.Game.AllianceNew.Leaderboards";
    else
        return kNavigationNamespace;
}

void RegisterGameSeamClasses(ferrox::Image& image) {
// The trailing parameters take up whatever a list passes after the name, such as a delegate's
// signature, so one macro serves every list. The namespace is chosen per class: the leaderboard
// factory gets its own, the rest the navigation namespace.
#define VORN_REGISTER_GAME_CLASS(Name_, ...)                                                       \
    ferrox::RegisterClass<Name_>(image, GameSeamNamespace<Name_>());
    ferrox::RegisterEnum<MainBarMode>(image, kNavigationNamespace);
    ferrox::RegisterEnum<PvpType>(image, kNavigationNamespace);
    VORN_MAINBAR_COMMANDS(VORN_REGISTER_GAME_CLASS)
    VORN_STATE_FACTORIES(VORN_REGISTER_GAME_CLASS)
    VORN_PLAIN_GAME_EVENTS(VORN_REGISTER_GAME_CLASS)
    VORN_NOTIFICATION_DIALOG_EVENTS(VORN_REGISTER_GAME_CLASS)
    VORN_REGISTER_GAME_CLASS(EvtShowNotEnoughMoney)
    VORN_REGISTER_GAME_CLASS(EvtShowPvpBattle)
    VORN_REGISTER_GAME_CLASS(EvtShowPve)
    VORN_REGISTER_GAME_CLASS(EvtShowPveSecretOperation)
#undef VORN_REGISTER_GAME_CLASS
}

// Both holder classes live in this file's unnamed namespace, so no other file can name them and
// they have to be registered here.
void RegisterUINavigationClasses(ferrox::Image& image) {
    RegisterGameSeamClasses(image);
    ferrox::RegisterClass<NavHolder>(image, kNavigationNamespace);
    ferrox::RegisterClass<TitleHolder>(image, kNavigationNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
