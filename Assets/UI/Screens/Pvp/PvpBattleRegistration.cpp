/*
 * Registers with the container what the PvP battle screen is built from: its UI state factory, and
 * the factories for the view models and views of gear and agent groups and their items. The battle
 * state joins two parts: the screen, and a small state machine that stays idle until an
 * EvtShowExecution is dispatched and then enters the execution state. The factories resolve their
 * dependencies when they are invoked, so one may refer to another that is registered further down.
 * Groups reach their items through the container too, by way of forwarding delegates.
 */
#include "UI/Screens/Pvp/PvpBattleRegistration.h"

#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Services/Events/GameEvents.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Pvp/Execution/ExecutionRegistration.h"
#include "UI/Screens/Pvp/PvpBattleView.h"
#include "UI/Screens/Pvp/PvpBattleViewModel.h"
#include "UI/Screens/Pvp/TeamGroupViews.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Pvp {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
namespace Tools = Common::RegistrationTools;
namespace Fsm = UIIoC::Common::Fsm;
namespace Closures = System::Runtime::CompilerServices;
using Tarnwick::Game::Model::Enums::HelpTextLink;
using Tarnwick::Game::Model::Rules::IPlayInfo;

// These have to match the prefabs' names exactly, as the prefabs are requested by these strings
// alone.
constexpr const char* kBattlePrefab = "PvpBattleScreen";
constexpr const char* kGearGroupPrefab = "PvpGearGroup";
constexpr const char* kAgentGroupPrefab = "PvpAgentGroup";
constexpr const char* kGearItemPrefab = "PvpGearItem";
constexpr const char* kAgentItemPrefab = "PvpAgentItem";

// The help topic of the fight's kind.
HelpTextLink HelpOf(BattlePvpType type) {
    // Every kind other than SOCIAL gets Conflict, so a newly added kind would show that topic
    // until it is handled here.
    return type == BattlePvpType::SOCIAL ? HelpTextLink::Tarnwick : HelpTextLink::Conflict;
}

// Captured: the container, the close action and the boxed kind of fight.
ferrox::Ref<IPvpBattleViewModel> MakeBattleViewModel(Closures::Closure* call,
                                                     ferrox::Ref<Common::EvtShowPvpBattle> start) {
    // The slots are read by position, in the order in which MakeBattleState captures them:
    // container 0, close action 1, kind 2. A change of order there has to be repeated here.
    DI::Container* c = call->Get<DI::Container>(0);
    // A counted reference, so that the actions built below can hold the container after this call
    // has returned.
    const CRef container(c);
    const auto type = ferrox::UnboxAs<BattlePvpType>(call->Get<System::Object>(2));
    // ShowExecution is resolved inside the lambda, when the action runs, not while the view model
    // is being built.
    auto openExecution = System::Action<>::Bind(
        container, [](DI::Container* c) { c->Resolve<ShowExecution>()->Invoke(); });
    // This closure has two slots of its own: the container at 0 and the boxed kind at 1, while the
    // outer one keeps the kind at 2.
    auto help = System::Action<>::Bind(
        Closures::Capture(container, ObjectRef(call->Get<System::Object>(2))),
        [](Closures::Closure* call) {
            DI::Container* c = call->Get<DI::Container>(0);
            const auto type = ferrox::UnboxAs<BattlePvpType>(call->Get<System::Object>(1));
            c->Resolve<Common::ShowHelp>()->Invoke(ferrox::Box(HelpOf(type)));
        });
    // The event's opponent is narrowed with dynamic_cast: anything other than a PvpOpponent
    // becomes null and is passed on as a null reference.
    return PvpBattleViewModel::New(
        type, c->Resolve<IPlayInfo>(), c->TryResolve<Audio::IAudioManager>(),
        c->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
        PvpOpponentRef(
            dynamic_cast<Tarnwick::Game::Model::State::Pvp::PvpOpponent*>(start->opponent.Get())),
        c->Resolve<PvpGearGroupFactory>(), c->Resolve<PvpAgentGroupFactory>(), openExecution,
        c->Resolve<Common::ShowRestoreHP>(), c->Resolve<Common::ShowRefillPvpEnergy>(),
        c->Resolve<Common::EnableScreenCommand>(),
        ferrox::Ref<System::Action<>>(call->Get<System::Action<>>(1)), help,
        c->TryResolve<Services::Analytics::GameEvents>(),
        c->TryResolve<Common::ConfirmationDialogCommand>());
}

// Builds the state for one battle. The screen, the idle state and the machine are created anew on
// each call, so one battle's machine is not shared with the next.
ObjectRef MakeBattleState(DI::Container* c, Common::PvpType type, Common::CloseAction close) {
    const CRef container(c);
    // A state created without any delegates; the machine rests in it until an execution is
    // requested.
    const ObjectRef idle = Fsm::DelegateState::New();
    // The execution state gets the same close action that the battle's view model receives further
    // down.
    const ObjectRef execution = c->Resolve<Execution::ExecutionUIStateFactory>()->Invoke(close);
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    // Ties the pieces together: ShowExecution dispatches the event, and the event moves the
    // machine from idle to the execution state.
    machine->StartsIn(idle)->On<EvtShowExecution>()->TransitTo(execution);

    // The kind is boxed because a closure's slots hold objects; MakeBattleViewModel unboxes it
    // again.
    auto viewModels = Tools::StartedFactory<IPvpBattleViewModel, Common::EvtShowPvpBattle>::Bind(
        Closures::Capture(container, close, ferrox::Box(type)), &MakeBattleViewModel);
    auto setup = Tools::ViewSetup<PvpBattleView>::Bind(
        container, [](DI::Container* c, ferrox::Ref<PvpBattleView> view) {
            // The two group factories are wrapped, so the container is asked each time a group
            // view is wanted and not once during setup.
            view->Setup(
                c->TryResolve<Common::Asset::AgentIconBindingFactory>(),
                GearGroupViewFactory::Bind(
                    CRef(c),
                    [](DI::Container* c) { return c->Resolve<GearGroupViewFactory>()->Invoke(); }),
                AgentGroupViewFactory::Bind(
                    CRef(c),
                    [](DI::Container* c) { return c->Resolve<AgentGroupViewFactory>()->Invoke(); }),
                c->TryResolve<Common::Asset::TextureBindingFactory>());
        });
    // The prefab name, the view model factory and the view setup are handed over here; the state
    // is started with an EvtShowPvpBattle, which MakeBattleViewModel receives as its second
    // argument.
    const ObjectRef screen = Tools::CreateScreenStartableUIState<IPvpBattleViewModel, PvpBattleView,
                                                                 Common::EvtShowPvpBattle>(
        container, ferrox::NewString(kBattlePrefab), viewModels, setup);
    // The size has to match the assignments below; a further part needs both changed.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = screen;
    parts[1] = machine;
    return Fsm::MultiState::New(parts);
}

// Adapts the raw container pointer and the plain prefab name to the types that Tools::Spawn takes.
template <class TView> ferrox::Ref<TView> SpawnView(DI::Container* c, const char* prefab) {
    return Tools::Spawn<TView>(CRef(c), ferrox::NewString(prefab));
}

} // namespace

// Carries no data: its type alone is the signal that the battle's state machine reacts to.
FERROX_DESCRIBE(EvtShowExecution) {}

VORN_DESCRIBE_SHELL_DELEGATE(ShowExecution)

FERROX_DESCRIBE(PvpBattleRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// Each entry registers a maker that returns a delegate bound to the container. The delegate's
// body, with its Resolve calls, runs only when someone invokes the delegate.
void PvpBattleRegistration::Register(DI::Container* container) {
    // A new event is dispatched on each call, so the caller needs no reference to the state
    // machine.
    container->Register<ShowExecution>([](CRef c) {
        return ShowExecution::Bind(c, [](DI::Container* c) {
            Common::Dispatch(CRef(c), ferrox::New<EvtShowExecution>());
        });
    });
    container->Register<Common::PvpBattleUIStateFactory>(
        [](CRef c) { return Common::PvpBattleUIStateFactory::Bind(c, &MakeBattleState); });
    container->Register<PvpGearGroupFactory>([](CRef c) {
        return PvpGearGroupFactory::Bind(c, [](DI::Container* c, PvpMissionRef mission) {
            // Forwards to the registered item factory, so the group view model gets a plain
            // callable and the lookup is repeated for each gear item.
            auto items = PvpGearItemFactory::Bind(CRef(c), [](DI::Container* c, GroupGearRef gear) {
                return c->Resolve<PvpGearItemFactory>()->Invoke(std::move(gear));
            });
            return ferrox::Ref<IGearGroupViewModel>(
                GearGroupViewModel::New(c->Resolve<IPlayInfo>(), std::move(mission), items));
        });
    });
    // Built like the gear group above, with agent states in place of gear.
    container->Register<PvpAgentGroupFactory>([](CRef c) {
        return PvpAgentGroupFactory::Bind(c, [](DI::Container* c, PvpMissionRef mission) {
            auto items =
                PvpAgentItemFactory::Bind(CRef(c), [](DI::Container* c, AgentStateRef agent) {
                    return c->Resolve<PvpAgentItemFactory>()->Invoke(std::move(agent));
                });
            return ferrox::Ref<IAgentGroupViewModel>(
                AgentGroupViewModel::New(c->Resolve<IPlayInfo>(), std::move(mission), items));
        });
    });
    container->Register<PvpGearItemFactory>([](CRef c) {
        return PvpGearItemFactory::Bind(c, [](DI::Container* c, GroupGearRef gear) {
            // The open action passed here does nothing, so opening a gear item has no effect on
            // this screen. The agent items below get an empty action as well.
            return ferrox::Ref<IPvpGearItemViewModel>(
                PvpGearItemViewModel::New(c->Resolve<IPlayInfo>(), std::move(gear),
                                          GearOpenAction::Static([](GroupGearRef) {})));
        });
    });
    container->Register<PvpAgentItemFactory>([](CRef c) {
        return PvpAgentItemFactory::Bind(c, [](DI::Container* c, AgentStateRef agent) {
            return ferrox::Ref<IPvpAgentItemViewModel>(
                PvpAgentItemViewModel::New(c->Resolve<IPlayInfo>(), std::move(agent),
                                           AgentOpenAction::Static([](GroupAgentRef) {})));
        });
    });
    // The view gets its item maker before it is returned, so a caller never receives a group view
    // that has not been set up.
    container->Register<GearGroupViewFactory>([](CRef c) {
        return GearGroupViewFactory::Bind(c, [](DI::Container* c) {
            ferrox::Ref<GearGroupView> view = SpawnView<GearGroupView>(c, kGearGroupPrefab);
            view->Setup(PvpGearItemViewMaker::Bind(CRef(c), [](DI::Container* c) {
                return c->Resolve<PvpGearItemViewMaker>()->Invoke();
            }));
            return view;
        });
    });
    container->Register<AgentGroupViewFactory>([](CRef c) {
        return AgentGroupViewFactory::Bind(c, [](DI::Container* c) {
            ferrox::Ref<AgentGroupView> view = SpawnView<AgentGroupView>(c, kAgentGroupPrefab);
            view->Setup(PvpAgentItemViewMaker::Bind(CRef(c), [](DI::Container* c) {
                return c->Resolve<PvpAgentItemViewMaker>()->Invoke();
            }));
            return view;
        });
    });
    container->Register<PvpGearItemViewMaker>([](CRef c) {
        return PvpGearItemViewMaker::Bind(c, [](DI::Container* c) {
            ferrox::Ref<PvpGearItemView> view = SpawnView<PvpGearItemView>(c, kGearItemPrefab);
            // Gear items take their pictures from the texture factory; agent items use the agent
            // icon factory instead. Both get the same rarity colours.
            view->Setup(c->TryResolve<Common::Asset::TextureBindingFactory>(),
                        c->TryResolve<Common::Mappers::RarityToColor>());
            return view;
        });
    });
    container->Register<PvpAgentItemViewMaker>([](CRef c) {
        return PvpAgentItemViewMaker::Bind(c, [](DI::Container* c) {
            ferrox::Ref<PvpAgentItemView> view = SpawnView<PvpAgentItemView>(c, kAgentItemPrefab);
            view->Setup(c->TryResolve<Common::Asset::AgentIconBindingFactory>(),
                        c->TryResolve<Common::Mappers::RarityToColor>());
            return view;
        });
    });
}

// The registration class goes under its own namespace string, Vorn.Tarnwick.Registry, while the
// event and the command use the Pvp one; a lookup by full name has to respect the difference.
void RegisterPvpBattleRegistrationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<EvtShowExecution>(image, kPvpNamespace);
    ferrox::RegisterClass<ShowExecution>(image, kPvpNamespace);
    ferrox::RegisterClass<PvpBattleRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp
