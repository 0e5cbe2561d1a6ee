/*
 * Connects the agents screen to the container: it registers factories for the view models of the
 * screen, its tabs and their cards, slots and entries, and builds the state that shows the screen.
 * The Make functions look up what they need when a factory is invoked, not at registration. View
 * models get their links to dialogs, help and other services as delegates that resolve the target
 * when called. BuildState pairs the screen's own state with a machine that rests in idle, enters a
 * dialog on its show event and returns on its exit event.
 */
#include "UI/Screens/Agents/AgentsScreenRegistration.h"

#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "Services/Ads/PlayHavenService.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Agents/AgentAssignViewModel.h"
#include "UI/Screens/Agents/AgentChoicesList/AgentChoicesList.h"
#include "UI/Screens/Agents/AgentEvolution.h"
#include "UI/Screens/Agents/AgentEvolutionViews.h"
#include "UI/Screens/Agents/AgentScreenEvents.h"
#include "UI/Screens/Agents/AgentScreenSupport.h"
#include "UI/Screens/Agents/AgentSuccess/DimTap.h"
#include "UI/Screens/Agents/AgentSuccess/SuccessDialogs.h"
#include "UI/Screens/Agents/AgentTraining/AgentTrainingViewModels.h"
#include "UI/Screens/Agents/AgentTraining/AgentTrainingViews.h"
#include "UI/Screens/Agents/AgentsScreenViews.h"
#include "UI/Screens/Agents/GearEffectDetails/GearEffectDetails.h"
#include "UI/Screens/Agents/SlotBonus.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

namespace Fsm = UIIoC::Common::Fsm;
namespace M = Tarnwick::Game::Model;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using M::Enums::HelpTextLink;
using M::Rules::IPlayInfo;

// The interface and the attribute are recorded as reflection data, so the class can be recognised
// at run time as a default registrator.
FERROX_DESCRIBE(AgentsScreenRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

VORN_DESCRIBE_SHELL_DELEGATE(AgentsScreenViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AgentsScreenAppearanceFactory)

namespace {

// May be null when no timer is registered; Timed passes the result on as it is.
ObjectRef Timer(DI::Container* c) {
    return c->TryResolve<ClientKit::Common::ITimer>();
}

// Calls Setup on a freshly made view model and returns the same reference, so that a Make function
// can create, set up and return in one expression. Any type with a Setup that takes the timer
// object fits.
template <class VM> ferrox::Ref<VM> Timed(DI::Container* c, ferrox::Ref<VM> vm) {
    vm->Setup(Timer(c));
    return vm;
}

// The topic is boxed because the ShowHelp delegate is given an object, not the enum itself.
void Help(DI::Container* c, HelpTextLink topic) {
    c->Resolve<UIIoC::Game::Common::ShowHelp>()->Invoke(ferrox::Box(topic));
}

// The operating state's member name.
ferrox::StringRef StatusName(std::int32_t state) {
    // The position in the table is the state's number, so the order matters: 3 gives "Training". A
    // state added to the enum needs its name at the same position here.
    static const char* const kNames[] = {"Idle",      "Healing",   "Recruiting",    "Training",
                                         "Promoting", "Traveling", "Investigating", "Executing"};
    // Numbers outside 0 to 7 read as digits, for example 8 as "8" and -1 as "-1", so an unknown
    // state still gets a text and never reads past the table.
    if (state < 0 || state >= static_cast<std::int32_t>(std::size(kNames)))
        return ferrox::NewString(std::to_string(state).c_str());
    return ferrox::NewString(kNames[state]);
}

// ---- the screen

ferrox::Ref<IAgentsScreenViewModel> MakeScreen(DI::Container* c) {
    const CRef container(c);
    // Adapts the training factory, which returns its own view model type, to the common tab type
    // the screen expects.
    auto training = AgentTrainingTabFactory::Bind(container, [](DI::Container* c) {
        return ModeViewModelRef(c->Resolve<AgentTrainingViewModelFactory>()->Invoke().Get());
    });
    // Reports the screen's opening to the offers service. The service is optional: when it is not
    // registered, the cast of null gives null and the action does nothing.
    auto open = System::Action<>::Bind(container, [](DI::Container* c) {
        if (auto* offers = dynamic_cast<Services::IPlayHavenService*>(
                c->TryResolve<Services::IPlayHavenService>().Get()))
            offers->AgentInventoryLaunch();
    });
    // The counterpart for closing, with the same tolerance for a missing service.
    auto close = System::Action<>::Bind(container, [](DI::Container* c) {
        if (auto* offers = dynamic_cast<Services::IPlayHavenService*>(
                c->TryResolve<Services::IPlayHavenService>().Get()))
            offers->AgentInventoryClose();
    });
    // The audio manager is looked up with TryResolve and may be null, unlike the play info and the
    // tab factories. The assign and evolve factories are passed as they are; only the training one
    // needed the adapter above.
    return Timed(c, AgentsScreenViewModel::New(
                        c->Resolve<IPlayInfo>(), c->TryResolve<Audio::IAudioManager>(),
                        c->Resolve<AgentAssignViewModelFactory>(), training,
                        c->Resolve<AgentEvolutionViewModelFactory>(), open, close));
}

// Wraps the typed factory for the UI state, which handles its view model as a plain object.
ObjectRef ScreenViewModel(DI::Container* c) {
    return c->Resolve<AgentsScreenViewModelFactory>()->Invoke();
}

// The UI state hands back the object made by ScreenViewModel; the cast restores its type and gives
// null for any other object.
ObjectRef ScreenAppearance(DI::Container* c, ObjectRef vm) {
    return c->Resolve<AgentsScreenAppearanceFactory>()->Invoke(
        ferrox::Ref<IAgentsScreenViewModel>(dynamic_cast<IAgentsScreenViewModel*>(vm.Get())));
}

// Passes the event that caused a transition on to the state being entered, so the dialog receives
// its contents, such as the agent to show. The target has to be an Fsm::IState: the reference cast
// throws for anything else.
template <class E> void Forward(System::Object* target, ferrox::Ref<E> e) {
    dynamic_cast<Fsm::IState&>(*target).Dispatch<E>(e);
}

// A dialog state the screen's machine enters; none (logged) while that dialog is not there.
// Each dialog of the screen reports itself under its state's name, as the navigation's screens
// do.
ObjectRef Reported(const char* name, ObjectRef state) {
    // A missing state stays null instead of being wrapped, because Dialog recognises a missing
    // dialog by null.
    if (!state)
        return state;
    return UIIoC::Game::Common::ScreenReport::Watch(ferrox::NewString(name), std::move(state));
}

// Finds a state registered under a name. A missing one is logged and returned as null, so the rest
// of the screen can still be built.
ObjectRef NamedState(DI::Container* c, const char* name) {
    ObjectRef state = c->TryResolve<Fsm::IState>(ferrox::NewString(name));
    if (!state)
        OndraEngine::Debug::LogWarning(
            ferrox::NewString((std::string("Agents: no state ") + name + " is registered").c_str())
                .Get());
    return Reported(name, std::move(state));
}

// `name` is the state's report name.
template <class F>
ObjectRef FactoryState(DI::Container* c, const char* factoryName, const char* name) {
    // For states that come from a factory type instead of a name. The state is made here, while
    // the screen's state is being built, and not when the dialog is first shown.
    ferrox::Ref<F> factory = c->TryResolve<F>();
    if (!factory) {
        OndraEngine::Debug::LogWarning(
            ferrox::NewString(
                (std::string("Agents: no state factory ") + factoryName + " is registered").c_str())
                .Get());
        return nullptr;
    }
    return Reported(name, factory->Invoke());
}

// Adds the pair of transitions for one dialog: Show leads from idle to it, Exit leads back to
// idle. Show is only handled in idle, so opening a dialog from another dialog needs a transition
// of its own.
template <class Show, class Exit>
void Dialog(const ferrox::Ref<Fsm::Fsm>& machine, const ObjectRef& idle, const ObjectRef& dialog) {
    // Without the dialog no transition is added, so the machine cannot enter a null state.
    if (!dialog)
        return;
    // The reaction is bound to the dialog, which makes it the target that Forward dispatches the
    // event to.
    machine->In(idle)->template On<Show>()->TransitTo(dialog)->Execute(
        Fsm::Reaction<Show>::Bind(dialog, &Forward<Show>));
    machine->In(dialog)->template On<Exit>()->TransitTo(idle);
}

// ---- the buy and assign tab

ModeViewModelRef MakeAssign(DI::Container* c) {
    const CRef container(c);
    // The view model chooses only the bottom flag; the first argument is fixed to true.
    auto mainBar = MainBarAction::Bind(container, [](DI::Container* c, bool bottom) {
        c->Resolve<UIIoC::Game::Common::SetMainBarVisibility>()->Invoke(true, bottom);
    });
    auto help = System::Action<>::Bind(container,
                                       [](DI::Container* c) { Help(c, HelpTextLink::FieldTeam); });
    // The tab builds its groups and presets through the two factories passed here, which lead to
    // MakeGroup and MakePreset.
    return Timed(
        c, AgentAssignViewModel::New(c->Resolve<IPlayInfo>(), c->Resolve<AgentAssignGroupFactory>(),
                                     c->Resolve<TeamPresetItemViewModelFactory>(), mainBar, help));
}

// The query, the first index and the count come from the caller and are passed through unchanged;
// the container adds the play info and the card factory.
GroupRef MakeGroup(DI::Container* c, ObjectRef listMode, ferrox::Ref<AgentGroup::AgentQuery> query,
                   std::int32_t first, std::int32_t count) {
    return Timed(c, AgentGroup::AgentGroupViewModel::New(
                        c->Resolve<IPlayInfo>(), std::move(listMode), std::move(query),
                        c->Resolve<AgentGroup::AgentFactory>(), first, count));
}

// The card's default tap: the agent's dossier over the list.
#define VORN_AGENTCARDOPEN_FIELDS(F)                                                               \
    F(ferrox::Ref<DI::Container>, container, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, agent,              \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<System::Object>, listMode, ferrox::kFieldPublic)

} // namespace

// Carries the arguments of a card's tap, because a System::Action<> takes none: the action is
// bound to this object and Run reads its fields. It has to be filled before the action can run. As
// a runtime class it also needs its FERROX_DESCRIBE block and its registration below.
class AgentCardOpen final : public System::Object {
    FERROX_CLASS(AgentCardOpen, System::Object)
public:
    VORN_AGENTCARDOPEN_FIELDS(FERROX_DECLARE_FIELD)
    AgentCardOpen() = default;
    // The dossier delegate is resolved at the tap, so making a card does not require it.
    void Run() { container->Resolve<ShowAgentsDossier>()->Invoke(agent, listMode); }
};
FERROX_DESCRIBE(AgentCardOpen) {
    VORN_AGENTCARDOPEN_FIELDS(FERROX_RECORD_FIELD)
}

// A slot's bonus and heal taps, for its preset index and slot.
#define VORN_TEAMSLOTTAPS_FIELDS(F)                                                                \
    F(ferrox::Ref<DI::Container>, container, ferrox::kFieldPublic)                                 \
    F(std::int32_t, teamIndex, ferrox::kFieldPublic)                                               \
    F(::Vorn::Tarnwick::Game::Model::Enums::TeamSlot, slot, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<System::Object>, listMode, ferrox::kFieldPublic)
// Remembers which preset and slot a slot's taps belong to. One object serves both actions of a
// slot, so the two cannot disagree about the position.
class TeamSlotTaps final : public System::Object {
    FERROX_CLASS(TeamSlotTaps, System::Object)
public:
    VORN_TEAMSLOTTAPS_FIELDS(FERROX_DECLARE_FIELD)
    TeamSlotTaps() = default;
    // The bonus depends on the slot alone; preset and list mode are not passed.
    void Bonus() { container->Resolve<ShowSlotBonus>()->Invoke(slot); }
    // The agent is an argument and not a field: the caller names it at the tap, while the slot's
    // position stays fixed.
    void Heal(ferrox::Ref<AgentRef> agent) {
        container->Resolve<ShowHealAgent>()->Invoke(std::move(agent), teamIndex, slot, listMode);
    }
};
FERROX_DESCRIBE(TeamSlotTaps) {
    VORN_TEAMSLOTTAPS_FIELDS(FERROX_RECORD_FIELD)
}

// A preset's slot factory: the container's TeamSlotItemViewModelFactory for its index and mode.
#define VORN_PRESETSLOTS_FIELDS(F)                                                                 \
    F(ferrox::Ref<DI::Container>, container, ferrox::kFieldPublic)                                 \
    F(std::int32_t, teamIndex, ferrox::kFieldPublic)                                               \
    F(ferrox::Ref<System::Object>, listMode, ferrox::kFieldPublic)
// Fixes the preset's index and list mode, so that the preset's view model can ask for a slot by
// TeamSlot alone.
class PresetSlots final : public System::Object {
    FERROX_CLASS(PresetSlots, System::Object)
public:
    VORN_PRESETSLOTS_FIELDS(FERROX_DECLARE_FIELD)
    PresetSlots() = default;
    // Goes through the registered slot factory and so ends in MakeSlot, with this object's index
    // and mode.
    SlotItemRef Make(TeamSlot slot) {
        return container->Resolve<TeamSlotItemViewModelFactory>()->Invoke(teamIndex, slot,
                                                                          listMode);
    }
};
FERROX_DESCRIBE(PresetSlots) {
    VORN_PRESETSLOTS_FIELDS(FERROX_RECORD_FIELD)
}

namespace {

// Builds the view model of one agent card together with its default tap.
AgentGroup::ItemViewModelRef MakeCard(DI::Container* c, ferrox::Ref<AgentRef> agent,
                                      ObjectRef listMode) {
    ferrox::Ref<AgentCardOpen> open = ferrox::New<AgentCardOpen>();
    open->container = CRef(c);
    // Agent and list mode are copied here, since both are moved into the view model below; moving
    // them at this point would leave the card without them.
    open->agent = agent;
    open->listMode = listMode;
    // The status mapper is a static function and needs no container. The open action keeps the
    // AgentCardOpen object as its target.
    return Timed(c, AgentItem::AgentItemViewModel::New(
                        c->Resolve<IPlayInfo>(), c->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
                        std::move(agent), std::move(listMode),
                        AgentItem::StatusMapper::Static(&StatusName),
                        System::Action<>::Create<&AgentCardOpen::Run>(open)));
}

// Builds one team preset. The index goes both to the view model and to its slot factory, which
// keeps the slots on the same preset.
PresetItemRef MakePreset(DI::Container* c, std::int32_t index, ObjectRef listMode) {
    ferrox::Ref<PresetSlots> slots = ferrox::New<PresetSlots>();
    slots->container = CRef(c);
    slots->teamIndex = index;
    // Can be moved, as the preset's view model is not given the list mode itself; only its slots
    // receive it.
    slots->listMode = std::move(listMode);
    return Timed(c, TeamPresetItemViewModel::New(
                        c->Resolve<IPlayInfo>(), c->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
                        index, SlotFactory::Create<&PresetSlots::Make>(slots)));
}

// Builds one slot of a preset, called through PresetSlots::Make.
SlotItemRef MakeSlot(DI::Container* c, std::int32_t index, TeamSlot slot, ObjectRef listMode) {
    ferrox::Ref<TeamSlotTaps> taps = ferrox::New<TeamSlotTaps>();
    taps->container = CRef(c);
    taps->teamIndex = index;
    taps->slot = slot;
    // Copied and not moved, because the view model below takes the same list mode.
    taps->listMode = listMode;
    return Timed(c, TeamSlotItemViewModel::New(c->Resolve<IPlayInfo>(),
                                               c->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
                                               index, slot, std::move(listMode),
                                               System::Action<>::Create<&TeamSlotTaps::Bonus>(taps),
                                               HealAgentAction::Create<&TeamSlotTaps::Heal>(taps)));
}

// ---- the train tab

ferrox::Ref<AgentTraining::IAgentTrainingViewModel> MakeTraining(DI::Container* c) {
    // The counted reference is shared by the delegates below.
    const CRef container(c);
    // The tab hands over an agent to train and gets an entry view model back. The lookup goes
    // through the registered item factory and so ends in MakeTrainingEntry.
    auto entries = AgentTraining::AgentFactory::Bind(
        container, [](DI::Container* c, ferrox::Ref<AgentTraining::AgentToTrain> entry) {
            return c->Resolve<AgentTrainingItemViewModelFactory>()->Invoke(std::move(entry));
        });
    auto help = System::Action<>::Bind(
        container, [](DI::Container* c) { Help(c, HelpTextLink::AgentTraining); });
    return Timed(
        c, AgentTraining::AgentTrainingViewModel::New(c->Resolve<IPlayInfo>(), entries, help));
}

AgentTraining::EntryRef MakeTrainingEntry(DI::Container* c,
                                          ferrox::Ref<AgentTraining::AgentToTrain> entry) {
    // Called with a level and an agent once the entry reports a training; it opens the success
    // dialog. The dialog's delegate is resolved at that moment, not when the entry is made.
    auto trained = AgentTraining::TrainedAction::Bind(
        CRef(c), [](DI::Container* c, std::int32_t level, ferrox::Ref<AgentRef> agent) {
            c->Resolve<ShowAgentTrainingSuccess>()->Invoke(level, std::move(agent));
        });
    return Timed(c, AgentTraining::AgentForTrainingItemViewModel::New(
                        c->Resolve<IPlayInfo>(), c->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
                        std::move(entry), trained));
}

// ---- the evolve tab

ModeViewModelRef MakeEvolution(DI::Container* c) {
    // Bound into each delegate below, so they can resolve their targets later, at the tap.
    const CRef container(c);
    // The pickers are the choices list's; without it a slot's tap is logged and does nothing.
    auto pickEvolvee = PickAgentToEvolveDelegate::Bind(
        container, [](DI::Container* c, ferrox::Ref<EvolveePicked> picked) {
            // TryResolve is used because the picker is optional; with Resolve the test for a
            // missing one would have no purpose.
            if (auto show = c->TryResolve<ShowPickEvolvee>())
                show->Invoke(std::move(picked));
            else
                OndraEngine::Debug::LogWarning(
                    ferrox::NewString("Agents: no evolvee picker is registered").Get());
        });
    // Passes on the evolvee and the agents already excluded, so that the picker can take them into
    // account, and the callback that receives the choice.
    auto pickConsumee = PickAgentToConsumeDelegate::Bind(
        container,
        [](DI::Container* c, std::int32_t level, EvolveAgentRef evolvee,
           ferrox::ArrayRef<EvolveAgentRef> excluded, ferrox::Ref<ConsumeePicked> picked) {
            if (auto show = c->TryResolve<ShowPickAgentsToConsumeForEvolution>())
                show->Invoke(level, std::move(evolvee), std::move(excluded), std::move(picked));
            else
                OndraEngine::Debug::LogWarning(
                    ferrox::NewString("Agents: no consumee picker is registered").Get());
        });
    // Passes the level, the evolved agent and the two further agents to the success dialog. In
    // contrast to the pickers it is resolved without a fallback.
    auto success = ShowAgentEvolutionSuccessInEvolve::Bind(
        container, [](DI::Container* c, std::int32_t level, EvolveAgentRef agent,
                      EvolveAgentRef first, EvolveAgentRef second) {
            c->Resolve<ShowAgentEvolutionSuccess>()->Invoke(level, std::move(agent),
                                                            std::move(first), std::move(second));
        });
    auto help = System::Action<>::Bind(
        container, [](DI::Container* c) { Help(c, HelpTextLink::AgentEvolution); });
    return Timed(c, AgentEvolutionViewModel::New(
                        c->Resolve<IPlayInfo>(), c->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
                        pickEvolvee, pickConsumee,
                        c->Resolve<AgentForEvolutionSlotViewModelFactory>(), success, help));
}

// The agent argument is unnamed because it is not used; the delegate's signature requires it. Only
// the level and the slot number reach the view model.
EvolutionSlotRef MakeEvolutionSlot(DI::Container* c, EvolveAgentRef, std::int32_t level,
                                   std::int32_t slot) {
    // The slot starts empty whatever agent is named.
    return Timed(c, AgentForEvolutionSlotViewModel::New(c->Resolve<IPlayInfo>(), level, slot));
}

} // namespace

// Builds the state of the whole screen. The dialog states are looked up first, then the
// transitions are added, and at the end the machine is joined with the screen's own state.
ObjectRef AgentsScreenRegistrationSteps::BuildState(DI::Container* c) {
    const CRef container(c);
    // Idle stands for the screen without a dialog. Its action sets the main bar's title to the
    // localized team title.
    const ObjectRef idle =
        Fsm::DelegateState::New(System::Action<>::Bind(container, [](DI::Container* c) {
            c->Resolve<UIIoC::Game::Common::SetMainbarTitle>()->Invoke(
                Localization::Strings::GetString("IDS_MAINBARTITLE_TEAM"));
        }));
    // Each dialog state is fetched once and used for all its transitions, so heal is the same
    // object whether it is entered from idle or from the dossier. Any of the six may be null.
    const ObjectRef dossier = NamedState(c, "AgentsDossierUIState");
    const ObjectRef slotBonus = NamedState(c, "SlotBonusUIState");
    const ObjectRef heal = NamedState(c, "HealAgentUIState");
    const ObjectRef choices = NamedState(c, "AgentChoicesListUIState");
    const ObjectRef evolutionSuccess = FactoryState<AgentEvolutionSuccessUIStateFactory>(
        c, "AgentEvolutionSuccessUIStateFactory", "AgentEvolutionSuccessUIState");
    const ObjectRef trainingSuccess = FactoryState<AgentTrainingSuccessUIStateFactory>(
        c, "AgentTrainingSuccessUIStateFactory", "AgentTrainingSuccessUIState");

    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    // Idle is both the starting state and the state each dialog's exit event leads back to.
    machine->StartsIn(idle);
    Dialog<EvtShowAgentsDossier, EvtExitFromShowAgentsDossier>(machine, idle, dossier);
    Dialog<EvtShowSlotBonus, EvtExitFromShowSlotBonus>(machine, idle, slotBonus);
    Dialog<EvtShowHealAgent, EvtExitFromShowHealAgent>(machine, idle, heal);
    Dialog<EvtPickAgentsToConsumeForEvolution, EvtExitAgentChoices>(machine, idle, choices);
    // The two success dialogs follow the same pattern as the others, although their states come
    // from factories.
    Dialog<EvtShowAgentTrainingSuccess, EvtExitFromAgentTrainingSuccess>(machine, idle,
                                                                         trainingSuccess);
    Dialog<EvtShowAgentEvolutionSuccess, EvtExitFromAgentEvolutionSuccess>(machine, idle,
                                                                           evolutionSuccess);
    // The dossier's heal button opens the heal dialog in its place.
    if (dossier && heal)
        machine->In(dossier)->On<EvtShowHealAgent>()->TransitTo(heal)->Execute(
            Fsm::Reaction<EvtShowHealAgent>::Bind(heal, &Forward<EvtShowHealAgent>));

    // The screen's view model and its appearance are given as factories, so neither is made while
    // this state is being built.
    ferrox::Ref<UIIoC::Game::Common::UIState> screen = UIIoC::Game::Common::UIState::New(
        UIIoC::Game::Common::ViewModelFactory::Bind(container, &ScreenViewModel),
        UIIoC::Game::Common::ViewAppearanceFactory::Bind(container, &ScreenAppearance));
    // Two parts side by side: the screen and the dialog machine. The screen therefore stays in
    // place while the machine moves between idle and a dialog.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = screen;
    parts[1] = machine;
    return Fsm::MultiState::New(parts);
}

// Registers the factories of the buy and assign tab, from the tab down to the single slot. They
// refer to each other only through the container at call time, so their order here does not
// matter.
void AgentAssignRegistration::Register(const CRef& c) {
    c->Register<AgentAssignViewModelFactory>(
        [](CRef c) { return AgentAssignViewModelFactory::Bind(c, &MakeAssign); });
    c->Register<AgentAssignGroupFactory>(
        [](CRef c) { return AgentAssignGroupFactory::Bind(c, &MakeGroup); });
    c->Register<AgentGroup::AgentFactory>(
        [](CRef c) { return AgentGroup::AgentFactory::Bind(c, &MakeCard); });
    c->Register<TeamPresetItemViewModelFactory>(
        [](CRef c) { return TeamPresetItemViewModelFactory::Bind(c, &MakePreset); });
    c->Register<TeamSlotItemViewModelFactory>(
        [](CRef c) { return TeamSlotItemViewModelFactory::Bind(c, &MakeSlot); });
}

// Registers the tab's view model factory and the one for its entries; the first reaches the second
// through the container.
void AgentTrainingRegistration::Register(const CRef& c) {
    c->Register<AgentTrainingViewModelFactory>(
        [](CRef c) { return AgentTrainingViewModelFactory::Bind(c, &MakeTraining); });
    c->Register<AgentTrainingItemViewModelFactory>(
        [](CRef c) { return AgentTrainingItemViewModelFactory::Bind(c, &MakeTrainingEntry); });
}

// Registers the factory that runs BuildState. Kept as a step of its own, apart from the view
// models and views.
void AgentsScreenRegistrationSteps::RegisterState(const CRef& c) {
    c->Register<UIIoC::Game::Common::AgentsScreenUIStateFactory>([](CRef c) {
        return UIIoC::Game::Common::AgentsScreenUIStateFactory::Bind(
            c, &AgentsScreenRegistrationSteps::BuildState);
    });
}

// Registers everything the screen needs. The factories bound in this file resolve their
// dependencies when invoked, so each has to be registered before the screen is opened, not before
// the others.
void AgentsScreenRegistrationSteps::Register(const CRef& c) {
    RegisterState(c);
    c->Register<AgentsScreenViewModelFactory>(
        [](CRef c) { return AgentsScreenViewModelFactory::Bind(c, &MakeScreen); });
    AgentsDossierDispatchers::Register(c);
    AgentScreenDispatchers::Register(c);
    AgentsScreenViewRegistration::Register(c);
    AgentTraining::AgentTrainingViewRegistration::Register(c);
    AgentEvolutionViewRegistration::Register(c);
    AgentAssignRegistration::Register(c);
    AgentTrainingRegistration::Register(c);
    SlotBonusRegistration::Register(c);
    // The evolution factories are registered directly here, whereas the other two tabs have
    // registration steps of their own.
    c->Register<AgentForEvolutionSlotViewModelFactory>(
        [](CRef c) { return AgentForEvolutionSlotViewModelFactory::Bind(c, &MakeEvolutionSlot); });
    c->Register<AgentEvolutionViewModelFactory>(
        [](CRef c) { return AgentEvolutionViewModelFactory::Bind(c, &MakeEvolution); });
}

// The registrator's entry point receives a bare pointer and wraps it in a counted reference for
// the steps.
void AgentsScreenRegistration::Register(DI::Container* container) {
    AgentsScreenRegistrationSteps::Register(CRef(container));
}

// Registers the runtime classes of the agents screen, first those of its parts and then the ones
// described in this file. A new runtime class or shell delegate here needs both a describe block
// and a line in this function.
void RegisterAgentsScreenClasses(ferrox::Image& image) {
    RegisterAgentScreenEventClasses(image);
    AgentItem::RegisterAgentItemClasses(image);
    AgentGroup::RegisterAgentGroupClasses(image);
    RegisterTeamPresetClasses(image);
    RegisterAgentAssignViewModelClasses(image);
    AgentTraining::RegisterAgentTrainingViewModelClasses(image);
    RegisterAgentsScreenViewModelClasses(image);
    RegisterSlotBonusClasses(image);
    RegisterAgentEvolutionClasses(image);
    RegisterAgentSuccessClasses(image);
    RegisterDimTapClasses(image);
    AgentChoicesList::RegisterAgentChoicesListClasses(image);
    GearEffectDetails::RegisterGearEffectDetailsClasses(image);
    RegisterAgentsScreenViewClasses(image);
    AgentTraining::RegisterAgentTrainingViewClasses(image);
    RegisterAgentEvolutionViewClasses(image);
    // The three helper objects behind the card, slot and preset delegates. They are made with
    // ferrox::New and are runtime classes like the view models.
    ferrox::RegisterClass<AgentCardOpen>(image, kAgentsNamespace);
    ferrox::RegisterClass<TeamSlotTaps>(image, kAgentsNamespace);
    ferrox::RegisterClass<PresetSlots>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentsScreenViewModelFactory>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentsScreenAppearanceFactory>(image, kAgentsNamespace);
    // The registrator goes into a namespace of its own, separate from that of the screen's other
    // classes.
    ferrox::RegisterClass<AgentsScreenRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
