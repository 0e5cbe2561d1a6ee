/*
 * Builds the UI states of the boss overview, the fight screen and their dialogs, and registers the
 * factories that create them. Each screen state combines the screen itself with a small machine
 * that rests in an idle state. A show event moves the machine from idle into a dialog and is then
 * passed on to that dialog, which makes its view model from it and attaches it to a prefab's view.
 * An exit event brings the machine back to idle. Show events are handled in idle alone, so a
 * machine has at most one dialog open at a time.
 */
#include "UI/Screens/Boss/BossScreenStates.h"

#include "ClientKit/VornOn/IVornOnPort.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Screens/Boss/BossCreation.h"
#include "UI/Screens/Boss/BossDialogViews.h"
#include "UI/Screens/Boss/BossFightViews.h"
#include "UI/Screens/Boss/BossNames.h"
#include "UI/Screens/Boss/BossNavigation.h"
#include "UI/Screens/Boss/BossScreenViews.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

namespace Fsm = UIIoC::Common::Fsm;
namespace Tools = UIIoC::Game::Common::RegistrationTools;
namespace Asset = UIIoC::Game::Common::Asset;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Colors = UIIoC::Game::Common::Mappers::RarityToColor;
using Tarnwick::Game::Model::Rules::PlayRules;
using Closure = System::Runtime::CompilerServices::Closure;

// Describes the delegate types to the runtime. The dialog factories come from a list macro that
// the registration at the end of the file expands too, which keeps both sets equal; the two
// appearance factories stand outside the list and must be named by hand in both places.
VORN_DESCRIBE_SHELL_DELEGATE(BossScreenAppearanceFactory)
VORN_DESCRIBE_SHELL_DELEGATE(BossFightAppearanceFactory)
#define VORN_BOSS_DESCRIBE_STATE_FACTORY(Name_) VORN_DESCRIBE_SHELL_DELEGATE(Name_)
VORN_BOSS_DIALOG_STATE_FACTORIES(VORN_BOSS_DESCRIBE_STATE_FACTORY)
#undef VORN_BOSS_DESCRIBE_STATE_FACTORY

namespace {

// Has to match the name under which BossScreenRegistration.cpp registers the lobby, since the
// lookup goes by this text.
constexpr const char* kSharedLobby = "BossLobby";
// This and the next constant are container names for the screens' game objects. The prefabs they
// are made from are named separately, in kScreenPrefab and kFightPrefab.
constexpr const char* kScreenView = "BossScreenView";
constexpr const char* kFightView = "BossFightView";

// Null in gives null out, so MakeSettings can pass an optional alliance digest through it without
// a check.
template <class T> ObjectRef AsObject(const ferrox::Ref<T>& value) {
    return ObjectRef(dynamic_cast<System::Object*>(value.Get()));
}

// An action that resolves D and invokes it when it runs.
template <class D> ferrox::Ref<System::Action<>> WhenRun(DI::Container* c) {
    // Dialog states receive this as their close action when the screen state is built, long before
    // a dialog is closed. The command is therefore looked up at each close and not at
    // construction.
    return System::Action<>::Bind(CRef(c), [](DI::Container* c) { c->Resolve<D>()->Invoke(); });
}

// The creation and reward dialogs get their lobby here, which is the same instance the overview's
// view model uses.
ObjectRef Lobby(DI::Container* c) {
    return c->Resolve<Services::IInfusionLobby>(ferrox::NewString(kSharedLobby));
}

// Transit into the dialog, then hand it the show event that starts it.
template <class E> void Forward(System::Object* target, ferrox::Ref<E> e) {
    // Casting to a reference makes a target that is not an IState raise std::bad_cast, where a
    // pointer cast would give null. The event is the same object the machine reacted to, so its
    // payload reaches the dialog unchanged.
    dynamic_cast<Fsm::IState&>(*target).Dispatch<E>(e);
}

template <class E>
void OpenOn(const ferrox::Ref<Fsm::Fsm>& machine, const ObjectRef& idle, const ObjectRef& dialog) {
    // The dialog is both the target of the transition and the object bound to the reaction, so the
    // event goes to the state just entered. The transition belongs to idle: a show event that
    // arrives while another dialog is open finds none in this machine. Each OpenOn needs a
    // matching CloseOn, or the machine would stay in the dialog.
    machine->In(idle)->On<E>()->TransitTo(dialog)->Execute(
        Fsm::Reaction<E>::Bind(dialog, &Forward<E>));
}

template <class E>
void CloseOn(const ferrox::Ref<Fsm::Fsm>& machine, const ObjectRef& dialog, const ObjectRef& idle) {
    // No reaction is attached, as leaving the dialog is all that is needed. The transition belongs
    // to this dialog's state, so an exit event meant for another dialog does not close it.
    machine->In(dialog)->On<E>()->TransitTo(idle);
}

// A dialog of the store the fight opens; none in a container without the store's screens.
template <class D> ObjectRef StoreDialog(DI::Container* c, ferrox::Ref<System::Action<>> close) {
    if (ferrox::Ref<D> factory = c->TryResolve<D>())
        return factory->Invoke(std::move(close));
    // An empty state stands in for the absent dialog, so BuildFightState can declare the
    // transitions to and from it without a null check. The close action is not used in that case.
    return Fsm::DelegateState::New();
}

// Joins a screen and its dialog machine into one state. The array length is fixed at two, so a
// further part needs a larger array as well as a new slot.
ObjectRef ScreenParts(const ObjectRef& screen, const ObjectRef& machine) {
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = screen;
    parts[1] = machine;
    return Fsm::MultiState::New(parts);
}

// ---- the two screens

ObjectRef BossScreenViewModelOf(DI::Container* c) {
    // The shell's view model factory works with plain object references, so the typed view model
    // loses its interface here and regains it in BossScreenAppearanceOf. The two functions have to
    // agree on IBossScreenViewModel, because the cast back gives null for anything else.
    return AsObject(c->Resolve<BossScreenViewModelFactory>()->Invoke());
}

ObjectRef BossScreenAppearanceOf(DI::Container* c, ObjectRef vm) {
    return c->Resolve<BossScreenAppearanceFactory>()->Invoke(
        ferrox::Ref<IBossScreenViewModel>(dynamic_cast<IBossScreenViewModel*>(vm.Get())));
}

// Assembles the overview: two dialogs, the machine that opens them, and the titled screen.
ObjectRef BuildScreenState(DI::Container* c) {
    const ObjectRef idle = Fsm::DelegateState::New();
    // A dialog's state is built once together with the screen and entered again for each opening.
    // What differs between openings, such as the chosen boss, must therefore come with the show
    // event and not be stored here.
    const ObjectRef creation =
        c->Resolve<BossCreationUIStateFactory>()->Invoke(WhenRun<ExitBossCreation>(c));
    // Closing the reward here leads back to the overview. The fight screen builds its own reward
    // state from the same factory with a different close action.
    const ObjectRef reward =
        c->Resolve<BossResultedRewardUIStateFactory>()->Invoke(WhenRun<ExitBossResultedReward>(c));
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    machine->StartsIn(idle);
    OpenOn<EvtShowBossCreation>(machine, idle, creation);
    OpenOn<EvtShowBossResultedReward>(machine, idle, reward);
    CloseOn<EvtExitBossCreation>(machine, creation, idle);
    CloseOn<EvtExitBossResultedReward>(machine, reward, idle);

    const CRef container(c);
    // The overview opens without arguments, so a plain UIState is enough and its view model
    // factory takes nothing but the container.
    const ObjectRef screen = Common::UIState::New(
        Common::ViewModelFactory::Bind(container, &BossScreenViewModelOf),
        Common::ViewAppearanceFactory::Bind(container, &BossScreenAppearanceOf));
    // The title text is read while the state is being built. Only the screen is wrapped with it;
    // the machine is joined afterwards, outside the title.
    const ObjectRef titled =
        Tools::AddTitle(container, Localization::Strings::GetString("IDS_BOSSES"), screen);
    return ScreenParts(titled, machine);
}

ObjectRef FightViewModelOf(DI::Container* c, ObjectRef evt) {
    // A null event and an event of another type both come out of the cast as null and end in the
    // same argument error, before the boss is read. The boss itself is not checked here and goes
    // to the factory as it is.
    auto* start = dynamic_cast<Common::EvtNavigateToBossFight*>(evt.Get());
    if (!start)
        ferrox::corlib::ThrowArgumentNull("evt");
    return AsObject(c->Resolve<BossFightViewModelFactory>()->Invoke(start->boss));
}

ObjectRef FightAppearanceOf(DI::Container* c, ObjectRef vm) {
    return c->Resolve<BossFightAppearanceFactory>()->Invoke(
        ferrox::Ref<IBossFightViewModel>(dynamic_cast<IBossFightViewModel*>(vm.Get())));
}

// Assembles the fight screen with six dialogs. Example for settings: EvtShowBossSettings moves the
// machine from idle to settings, Forward hands the event over and MakeSettings builds the view
// model from it; closing invokes ExitBossSettings, and EvtExitBossSettings returns the machine to
// idle.
ObjectRef BuildFightState(DI::Container* c) {
    const ObjectRef idle = Fsm::DelegateState::New();
    const ObjectRef settings =
        c->Resolve<BossSettingsUIStateFactory>()->Invoke(WhenRun<ExitBossSettings>(c));
    const ObjectRef rewardList =
        c->Resolve<BossRewardListUIStateFactory>()->Invoke(WhenRun<ExitBossRewardList>(c));
    // Closing the reward invokes NavigateBack here and not the exit command, so it leaves the
    // fight screen itself. In the overview the same dialog closes back onto the screen beneath it.
    const ObjectRef reward =
        c->Resolve<BossResultedRewardUIStateFactory>()->Invoke(WhenRun<Common::NavigateBack>(c));
    const ObjectRef choose =
        c->Resolve<BossChooseActionUIStateFactory>()->Invoke(WhenRun<ExitBossChooseAction>(c));
    // Stamina refill and HP restoration belong to the store and may be missing from the container,
    // so they go through StoreDialog. The four dialogs above are resolved as required.
    const ObjectRef stamina =
        StoreDialog<Common::PvpEnergyRefillUIStateFactory>(c, WhenRun<ExitBossRefillStamina>(c));
    const ObjectRef hp =
        StoreDialog<Common::HPRestorationUIStateFactory>(c, WhenRun<ExitBossHPRestoration>(c));
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    machine->StartsIn(idle);
    OpenOn<EvtShowBossSettings>(machine, idle, settings);
    OpenOn<EvtShowBossRewardList>(machine, idle, rewardList);
    OpenOn<EvtShowBossResultedReward>(machine, idle, reward);
    OpenOn<EvtShowBossChooseAction>(machine, idle, choose);
    // The store dialogs do not get the show event, which carries no data for them, so these
    // transitions have no Forward step and OpenOn is not used. The conditional form ignores a
    // request for the state the machine is already in.
    machine->In(idle)->On<EvtShowBossRefillStamina>()->TransitToIfNotAlreadyIn(stamina);
    machine->In(idle)->On<EvtShowBossHPRestoration>()->TransitToIfNotAlreadyIn(hp);
    CloseOn<EvtExitBossSettings>(machine, settings, idle);
    CloseOn<EvtExitBossRewardList>(machine, rewardList, idle);
    // Returns the machine to idle if the exit event is dispatched, although the close action given
    // to this reward state navigates back instead.
    CloseOn<EvtExitBossResultedReward>(machine, reward, idle);
    CloseOn<EvtExitBossChooseAction>(machine, choose, idle);
    CloseOn<EvtExitBossRefillStamina>(machine, stamina, idle);
    CloseOn<EvtExitBossHPRestoration>(machine, hp, idle);

    const CRef container(c);
    // A fight cannot be shown without its digest, so this state starts from the navigation event,
    // and FightViewModelOf reads the boss out of it.
    const ObjectRef screen = Common::StartableUIState::New<Common::EvtNavigateToBossFight>(
        Common::StartedViewModelFactory::Bind(container, &FightViewModelOf),
        Common::ViewAppearanceFactory::Bind(container, &FightAppearanceOf));
    return ScreenParts(screen, machine);
}

ObjectRef MakeScreenAppearance(DI::Container* c, ferrox::Ref<IBossScreenViewModel> vm) {
    // The container name yields a new prefab instance on each call, so two appearances never share
    // a game object.
    ferrox::Ref<OndraEngine::GameObject> go =
        c->Resolve<OndraEngine::GameObject>(ferrox::NewString(kScreenView));
    // The view is expected on the prefab's root object. If it is missing, the error names the
    // prefab and the component, which points to the asset to correct.
    ferrox::Ref<BossScreenView> view = go->GetComponent<BossScreenView>();
    if (!view)
        Common::RegistrationDetail::RaiseMissingComponent(
            ferrox::NewString(BossScreenStates::kScreenPrefab).Get(),
            ferrox::ClassOf<BossScreenView>());
    // Setup comes before the view model is assigned, so the icon and background factories are
    // already in place when the view receives data. Either may be null if the container does not
    // have it.
    view->Setup(c->TryResolve<Asset::AgentIconBindingFactory>(),
                c->TryResolve<Asset::AgentBackgroundBindingFactory>());
    ObjectRef appearance = UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go);
    view->set_viewModel(std::move(vm));
    return appearance;
}

// Takes the same steps in the same order as MakeScreenAppearance, with the fight's prefab and
// view: instantiate, check the component, set up, wrap, assign the view model.
ObjectRef MakeFightAppearance(DI::Container* c, ferrox::Ref<IBossFightViewModel> vm) {
    ferrox::Ref<OndraEngine::GameObject> go =
        c->Resolve<OndraEngine::GameObject>(ferrox::NewString(kFightView));
    ferrox::Ref<BossFightView> view = go->GetComponent<BossFightView>();
    if (!view)
        Common::RegistrationDetail::RaiseMissingComponent(
            ferrox::NewString(BossScreenStates::kFightPrefab).Get(),
            ferrox::ClassOf<BossFightView>());
    view->Setup(c->TryResolve<Asset::AgentIconBindingFactory>(),
                c->TryResolve<Asset::AgentBackgroundBindingFactory>());
    ObjectRef appearance = UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go);
    view->set_viewModel(std::move(vm));
    return appearance;
}

// ---- the dialogs

ferrox::Ref<IBossCreationViewModel> MakeCreation(Closure* call,
                                                 ferrox::Ref<EvtShowBossCreation> e) {
    // DialogState captures the container in slot 0 and the close action in slot 1. The Make
    // functions below read the same two positions, so the capture and its readers have to change
    // together.
    DI::Container* c = call->Get<DI::Container>(0);
    auto onExit = ferrox::Ref<System::Action<>>(call->Get<System::Action<>>(1));
    // The digest is a parameter and not captured, because it is not known when the dialog opens;
    // the view model passes it in when it calls.
    auto toFight = BossGoToFight::Bind(CRef(c), [](DI::Container* c, ObjectRef digest) {
        c->Resolve<Common::NavigateToBossFightCommand>()->Invoke(std::move(digest));
    });
    auto help = System::Action<>::Bind(CRef(c), [](DI::Container* c) {
        c->Resolve<Common::ShowHelp>()->Invoke(
            ferrox::Box(Tarnwick::Game::Model::Enums::HelpTextLink::Villains));
    });
    // A missing event is tolerated and gives a null boss, as in the other Make functions. The
    // digest factory goes in as a delegate, so no digest is made merely by opening the dialog.
    return BossCreationViewModel::New(
        AsObject(c->Resolve<ClientKit::VornOn::IVornOnPort>()), c->Resolve<PlayRules>(),
        AsObject(c->Resolve<Tarnwick::Game::Play::IPlayOrders>()), Lobby(c),
        c->Resolve<BossCreateRequiredItemViewModelFactory>(), c->Resolve<BossDigestFactory>(),
        e ? e->boss : nullptr, onExit, toFight, help);
}

void SetupCreation(DI::Container* c, ferrox::Ref<BossCreationView> view) {
    view->Setup(c->TryResolve<Asset::AgentIconBindingFactory>(),
                c->TryResolve<Asset::AgentBackgroundBindingFactory>(),
                c->TryResolve<Asset::TextureBindingFactory>(), c->TryResolve<Colors>());
}

ferrox::Ref<IBossSettingsViewModel> MakeSettings(Closure* call,
                                                 ferrox::Ref<EvtShowBossSettings> e) {
    DI::Container* c = call->Get<DI::Container>(0);
    // The alliance digest is optional, and the view model receives null when none is registered.
    return BossSettingsViewModel::New(
        e ? e->boss : nullptr, AsObject(c->TryResolve<Services::IPlayerAllianceDigest>()),
        ferrox::Ref<System::Action<>>(call->Get<System::Action<>>(1)));
}

ferrox::Ref<IBossRewardListViewModel> MakeRewardList(Closure* call,
                                                     ferrox::Ref<EvtShowBossRewardList> e) {
    DI::Container* c = call->Get<DI::Container>(0);
    // The boss in this event is the infusion reference, not a digest, because the command that
    // fills the event takes that type. The rows come from the factory, which adds the rules on its
    // own.
    return BossRewardListViewModel::New(
        e ? e->boss : nullptr, c->Resolve<BossRewardItemViewModelFactory>(),
        ferrox::Ref<System::Action<>>(call->Get<System::Action<>>(1)));
}

void SetupRewardList(DI::Container* c, ferrox::Ref<BossRewardListView> view) {
    view->Setup(c->TryResolve<Asset::TextureBindingFactory>(), c->TryResolve<Colors>());
}

ferrox::Ref<IBossResultedRewardViewModel>
MakeResultedReward(Closure* call, ferrox::Ref<EvtShowBossResultedReward> e) {
    DI::Container* c = call->Get<DI::Container>(0);
    // A missing event counts as no refresh, since the flag is read only after the null check. From
    // an item of the overview it arrives as true, from the fight's collect action as false.
    return BossResultedRewardViewModel::New(
        c->Resolve<PlayRules>(), Lobby(c), e ? e->boss : nullptr,
        ferrox::Ref<System::Action<>>(call->Get<System::Action<>>(1)), e && e->isLobbyRefreshReq);
}

void SetupResultedReward(DI::Container* c, ferrox::Ref<BossResultedRewardView> view) {
    view->Setup(c->TryResolve<Asset::TextureBindingFactory>(), c->TryResolve<Colors>());
}

ferrox::Ref<IBossChooseActionViewModel> MakeChooseAction(Closure* call,
                                                         ferrox::Ref<EvtShowBossChooseAction> e) {
    DI::Container* c = call->Get<DI::Container>(0);
    // The perform callback comes from the event and the close action from the closure. They are
    // separate arguments, so performing an action and closing the dialog remain two distinct
    // calls.
    return BossChooseActionViewModel::New(
        c->Resolve<PlayRules>(), e ? e->boss : nullptr,
        c->Resolve<BossChooseActionItemViewModelFactory>(), e ? e->onPerform : nullptr,
        ferrox::Ref<System::Action<>>(call->Get<System::Action<>>(1)));
}

// A dialog's state on its prefab, reporting its entry and showing under `name` as the
// navigation's screens do.
template <class VM, class View, class E>
ObjectRef DialogState(DI::Container* c, const char* name, const char* prefab,
                      ferrox::Ref<System::Action<>> onExit,
                      ferrox::Ref<VM> (*make)(Closure*, ferrox::Ref<E>),
                      void (*setup)(DI::Container*, ferrox::Ref<View>)) {
    // The close action is mandatory and checked while the state is being built, so a caller that
    // forgets it fails here and not at the moment someone tries to leave the dialog.
    if (!onExit)
        ferrox::corlib::ThrowArgumentNull("onExit");
    const CRef container(c);
    // The order of these two arguments fixes the slot numbers that the Make functions read.
    auto captured = System::Runtime::CompilerServices::Capture(container, onExit);
    // Stays null when the dialog has no setup function, as with settings and choose action; the
    // other three pass one to give their views asset factories.
    ferrox::Ref<Tools::ViewSetup<View>> viewSetup;
    if (setup)
        viewSetup = Tools::ViewSetup<View>::Bind(container, setup);
    // The bound closure becomes the first argument of make and the started event the second. The
    // watcher wraps the finished dialog state, so callers get the reporting version and need not
    // add it.
    return Common::ScreenReport::Watch(ferrox::NewString(name),
                                       Tools::CreateDialogStartableUIState<VM, View, E>(
                                           container, ferrox::NewString(prefab),
                                           Tools::StartedFactory<VM, E>::Bind(captured, make),
                                           viewSetup));
}

} // namespace

// Registers factories and not finished states, so each invocation builds a new one. This lets the
// overview and the fight hold separate reward dialogs with different close actions.
void BossScreenStates::Register(const CRef& c) {
    c->Register<Common::BossScreenUIStateFactory>(
        [](CRef c) { return Common::BossScreenUIStateFactory::Bind(c, &BuildScreenState); });
    c->Register<Common::BossFightUIStateFactory>(
        [](CRef c) { return Common::BossFightUIStateFactory::Bind(c, &BuildFightState); });
    c->Register<BossCreationUIStateFactory>([](CRef c) {
        return BossCreationUIStateFactory::Bind(c, [](DI::Container* c, Common::CloseAction exit) {
            // The template arguments tie the view model, the view and the event together. A Make
            // or Setup function written for another dialog does not match the expected pointer
            // types and fails to compile.
            return DialogState<IBossCreationViewModel, BossCreationView, EvtShowBossCreation>(
                c, "BossCreationUIState", "BossCreationDialog", std::move(exit), &MakeCreation,
                &SetupCreation);
        });
    });
    c->Register<BossSettingsUIStateFactory>([](CRef c) {
        return BossSettingsUIStateFactory::Bind(c, [](DI::Container* c, Common::CloseAction exit) {
            // The view type has to be spelled out here, because it cannot be deduced from the null
            // setup argument.
            return DialogState<IBossSettingsViewModel, BossSettingsView, EvtShowBossSettings>(
                c, "BossSettingsUIState", "BossSettingsDialog", std::move(exit), &MakeSettings,
                nullptr);
        });
    });
    c->Register<BossRewardListUIStateFactory>([](CRef c) {
        return BossRewardListUIStateFactory::Bind(c, [](DI::Container* c,
                                                        Common::CloseAction exit) {
            return DialogState<IBossRewardListViewModel, BossRewardListView, EvtShowBossRewardList>(
                c, "BossRewardListUIState", "BossRewardListDialog", std::move(exit),
                &MakeRewardList, &SetupRewardList);
        });
    });
    c->Register<BossResultedRewardUIStateFactory>([](CRef c) {
        return BossResultedRewardUIStateFactory::Bind(
            c, [](DI::Container* c, Common::CloseAction exit) {
                // Both screens open this dialog with the same event type, so one registration
                // serves both.
                return DialogState<IBossResultedRewardViewModel, BossResultedRewardView,
                                   EvtShowBossResultedReward>(
                    c, "BossResultedRewardUIState", "BossResultedRewardDialog", std::move(exit),
                    &MakeResultedReward, &SetupResultedReward);
            });
    });
    c->Register<BossChooseActionUIStateFactory>([](CRef c) {
        return BossChooseActionUIStateFactory::Bind(c, [](DI::Container* c,
                                                          Common::CloseAction exit) {
            return DialogState<IBossChooseActionViewModel, BossChooseActionView,
                               EvtShowBossChooseAction>(c, "BossChooseActionUIState",
                                                        "BossChooseActionDialog", std::move(exit),
                                                        &MakeChooseAction, nullptr);
        });
    });
    // The appearance factories are resolved by BossScreenAppearanceOf and FightAppearanceOf when a
    // view model needs its view.
    c->Register<BossScreenAppearanceFactory>(
        [](CRef c) { return BossScreenAppearanceFactory::Bind(c, &MakeScreenAppearance); });
    c->Register<BossFightAppearanceFactory>(
        [](CRef c) { return BossFightAppearanceFactory::Bind(c, &MakeFightAppearance); });
    // A fresh instance of each screen's prefab under "UI2D" on every resolution.
    c->Register<OndraEngine::GameObject>(ferrox::NewString(kScreenView), [](CRef c) {
        // The container name and the prefab name are separate, so a different prefab can be used
        // by changing kScreenPrefab without touching the lookup in MakeScreenAppearance.
        return Common::RegistrationDetail::Instantiate(
            *c, ferrox::NewString(BossScreenStates::kScreenPrefab).Get());
    });
    c->Register<OndraEngine::GameObject>(ferrox::NewString(kFightView), [](CRef c) {
        return Common::RegistrationDetail::Instantiate(
            *c, ferrox::NewString(BossScreenStates::kFightPrefab).Get());
    });
}

// Uses the same list as the descriptions at the top of the file. A dialog factory added to the
// list is described and registered automatically, but its container entry in Register still has to
// be written by hand.
void RegisterBossScreenStateClasses(ferrox::Image& image) {
#define VORN_BOSS_REGISTER_STATE_FACTORY(Name_) ferrox::RegisterClass<Name_>(image, kBossNamespace);
    VORN_BOSS_DIALOG_STATE_FACTORIES(VORN_BOSS_REGISTER_STATE_FACTORY)
#undef VORN_BOSS_REGISTER_STATE_FACTORY
    ferrox::RegisterClass<BossScreenAppearanceFactory>(image, kBossNamespace);
    ferrox::RegisterClass<BossFightAppearanceFactory>(image, kBossNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
