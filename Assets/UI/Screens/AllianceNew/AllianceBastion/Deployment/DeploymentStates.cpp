/*
 * Builds the UI states of the structure and headquarters deployment screens and registers them by
 * name. Each state runs two parts side by side: the titled screen with its view model and view,
 * and a small state machine for what opens over it. An opening event moves that machine from idle
 * to the matching part and is passed on to it; the part's exit event leads back to idle. Most
 * services are resolved from the container when a screen or command needs them, so the
 * registrations have to be in place by then. Registration also installs the check that tells
 * whether the player's bastion holds a given structure.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/DeploymentStates.h"

#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/DeploymentViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Keycards/KeycardViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Soldiers/AssignSoldierCommands.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/CommandRunner.h"
#include "UI/Shell/Navigation/NavigationCommands.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace Fsm = UIIoC::Common::Fsm;
namespace Tools = UIIoC::Game::Common::RegistrationTools;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Rules::IPlayInfo;
using Tarnwick::Game::Operators::IWarfareDigest;

namespace {

// The shell's navigation commands, resolved when the action runs.
template <class Command> ferrox::Ref<System::Action<>> NavigateFromDeployment(DI::Container* c) {
    // The action holds a reference to the container, since it may run long after the function that
    // made it has returned.
    return System::Action<>::Bind(CRef(c),
                                  [](DI::Container* c) { c->Resolve<Command>()->Invoke(); });
}

// The view models read the tutorial's exclusions through the play rules.
ObjectRef DeploymentExclusions(DI::Container* c) {
    return c->Resolve<IPlayInfo>();
}

ferrox::Ref<IStructureDeploymentViewModel>
MakeStructureScreen(DI::Container* c, ferrox::Ref<Common::EvtNavigateToStructureDeployment> evt) {
    // An event that is null gives a null structure id instead of a crash. The timer is asked for
    // with TryResolve and so is optional, while the services fetched with Resolve are required.
    return StructureDeploymentViewModel::New(
        evt ? evt->structureId : nullptr, c->Resolve<IWarfareDigest>(),
        NavigateFromDeployment<Common::NavigateToAllianceLandingPage>(c),
        c->Resolve<StructureSlotsListViewModelFactory>(),
        c->Resolve<StructureUpgradesListViewModelFactory>(),
        NavigateFromDeployment<Common::NavigateToAllianceBastion>(c),
        NavigateFromDeployment<Common::NavigateToDistributeAp>(c),
        NavigateFromDeployment<Common::NavigateBack>(c), DeploymentExclusions(c),
        c->TryResolve<ClientKit::Common::ITimer>());
}

// The headquarters model is built like the structure's but takes no soldier slot list and no
// timer.
ferrox::Ref<IHQDeploymentViewModel>
MakeHQScreen(DI::Container* c, ferrox::Ref<Common::EvtNavigateToHQDeployment> evt) {
    return HQDeploymentViewModel::New(
        evt ? evt->structureId : nullptr, c->Resolve<IWarfareDigest>(),
        NavigateFromDeployment<Common::NavigateToAllianceLandingPage>(c),
        c->Resolve<StructureUpgradesListViewModelFactory>(),
        NavigateFromDeployment<Common::NavigateToAllianceBastion>(c),
        NavigateFromDeployment<Common::NavigateToDistributeAp>(c),
        NavigateFromDeployment<Common::NavigateBack>(c), DeploymentExclusions(c));
}

// Gives the view a factory that looks up the registered one at each Invoke, so the lookup happens
// when a slot is made and not when the screen is set up.
ferrox::Ref<SoldierDeploymentSlotViewFactory> DeploymentSlotViewsOf(DI::Container* c) {
    return SoldierDeploymentSlotViewFactory::Bind(CRef(c), [](DI::Container* c) {
        return c->Resolve<SoldierDeploymentSlotViewFactory>()->Invoke();
    });
}

ferrox::Ref<StructureUpgradeSlotViewFactory> DeploymentUpgradeSlotViewsOf(DI::Container* c) {
    return StructureUpgradeSlotViewFactory::Bind(CRef(c), [](DI::Container* c) {
        return c->Resolve<StructureUpgradeSlotViewFactory>()->Invoke();
    });
}

// The icon and texture factories are optional here. A soldier slot tests its icon factory before
// using it and goes without a picture when there is none.
void SetupStructureScreen(DI::Container* c, ferrox::Ref<StructureDeploymentView> view) {
    view->Setup(DeploymentSlotViewsOf(c),
                c->TryResolve<UIIoC::Game::Common::Asset::AgentIconBindingFactory>(),
                DeploymentUpgradeSlotViewsOf(c),
                c->TryResolve<UIIoC::Game::Common::Asset::TextureBindingFactory>());
}

void SetupHQScreen(DI::Container* c, ferrox::Ref<HQDeploymentView> view) {
    view->Setup(DeploymentUpgradeSlotViewsOf(c),
                c->TryResolve<UIIoC::Game::Common::Asset::AgentIconBindingFactory>(),
                c->TryResolve<UIIoC::Game::Common::Asset::TextureBindingFactory>());
}

template <class E> void ForwardToDeploymentPart(System::Object* target, ferrox::Ref<E> e) {
    // The cast is to a reference, so a target that is not an IState throws std::bad_cast instead
    // of being skipped. Forwarding is needed because the event was received by the outer machine,
    // and the part that opens needs its data too.
    dynamic_cast<Fsm::IState&>(*target).Dispatch<E>(e);
}

ObjectRef DeploymentUpgradeState(DI::Container* c) {
    // The exit command is resolved when the player leaves the upgrade part, not when the state is
    // built.
    auto exit = System::Action<>::Bind(
        CRef(c), [](DI::Container* c) { c->Resolve<ExitStructureUpgrade>()->Invoke(); });
    return c->Resolve<StructureUpgradeUIStateFactory>()->Invoke(exit);
}

// The titled screen, then the machine of what opens over it.
ObjectRef DeploymentWithMachine(DI::Container* c, ObjectRef screen, ObjectRef machine) {
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    // Both deployment screens go through here and so share this title.
    parts[0] = Tools::AddTitle(
        CRef(c), Localization::Strings::GetString("IDS_MAINBARTITLE_PLAYER_DEPLOYMENT"), screen);
    parts[1] = std::move(machine);
    return Fsm::MultiState::New(parts);
}

// The comparison is exact and case-sensitive on the UTF-8 text. A null list holds nothing, and
// null entries are passed over.
bool Holds(const ClientKit::Reference::StringList& ids, std::string_view id) {
    if (!ids)
        return false;
    for (const ferrox::StringRef& held : *ids)
        if (held && ferrox::ToUtf8(held.Get()) == id)
            return true;
    return false;
}

// Whether the player's own bastion holds the structure (the headquarters when hq is true),
// for the commands run by name: nothing when there is no war information (no alliance).
bool OwnBastionHolds(DI::Container* c, std::string_view structureId, bool hq) {
    ferrox::Ref<System::Object> found = c->TryResolve<IWarfareDigest>();
    // The lookup may come back empty, and a dynamic_cast of a null pointer gives null, so the one
    // test of info below covers each missing step.
    auto* digest = dynamic_cast<IWarfareDigest*>(found.Get());
    auto* info = digest ? digest->GetInfo() : nullptr;
    if (!info)
        return false;
    // The ordinary structures are looked up first because both answers need them. For hq the id
    // must be absent from this list and present in the one asked for with true, so the result
    // holds even if that second list repeats ordinary ids: given A and B here and A, B and H
    // there, H passes and A does not.
    const bool other = Holds(info->GetStructureIds(false, false), structureId);
    if (!hq)
        return other;
    return !other && Holds(info->GetStructureIds(false, true), structureId);
}

} // namespace

ObjectRef BuildStructureDeploymentState(DI::Container* c) {
    const CRef container(c);
    const ObjectRef screen =
        Tools::CreateScreenStartableUIState<IStructureDeploymentViewModel, StructureDeploymentView,
                                            Common::EvtNavigateToStructureDeployment>(
            container, ferrox::NewString("StructureDeploymentView"),
            Tools::StartedFactory<
                IStructureDeploymentViewModel,
                Common::EvtNavigateToStructureDeployment>::Bind(container, &MakeStructureScreen),
            Tools::ViewSetup<StructureDeploymentView>::Bind(container, &SetupStructureScreen));
    // The keycard and soldier parts are states registered under these names elsewhere in the
    // container; the upgrade part is made fresh for this screen. A changed registration name has
    // to be changed here as well.
    return DeploymentWithMachine(
        c, screen,
        BuildStructureDeploymentMachine(
            c->Resolve<Fsm::IState>(ferrox::NewString("AssignKeysUIState")),
            c->Resolve<Fsm::IState>(ferrox::NewString("AssignSoldierUIState")),
            DeploymentUpgradeState(c)));
}

// Takes finished states and no container, so the transitions depend on nothing but the three parts
// passed in.
ObjectRef BuildStructureDeploymentMachine(ObjectRef keycard, ObjectRef soldier, ObjectRef upgrade) {
    const ObjectRef idle = Fsm::DelegateState::New();
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    // The opening events are handled in idle alone. While the soldier part is open,
    // EvtAssignKeycard has no transition here, so one part has to close before another opens.
    machine->StartsIn(idle)->On<EvtAssignKeycard>()->TransitTo(keycard)->Execute(
        Fsm::Reaction<EvtAssignKeycard>::Bind(keycard, &ForwardToDeploymentPart<EvtAssignKeycard>));
    machine->In(idle)->On<EvtAssignSoldier>()->TransitTo(soldier)->Execute(
        Fsm::Reaction<EvtAssignSoldier>::Bind(soldier, &ForwardToDeploymentPart<EvtAssignSoldier>));
    machine->In(idle)->On<EvtShowStructureUpgrade>()->TransitTo(upgrade)->Execute(
        Fsm::Reaction<EvtShowStructureUpgrade>::Bind(
            upgrade, &ForwardToDeploymentPart<EvtShowStructureUpgrade>));
    // Each part answers just its own exit event, so the exit of one cannot close another.
    machine->In(keycard)->On<EvtExitFromAssignKeycard>()->TransitTo(idle);
    machine->In(soldier)->On<EvtExitFromAssignSoldier>()->TransitTo(idle);
    machine->In(upgrade)->On<EvtExitStructureUpgrade>()->TransitTo(idle);
    return machine;
}

ObjectRef BuildHQDeploymentState(DI::Container* c) {
    const CRef container(c);
    const ObjectRef screen =
        Tools::CreateScreenStartableUIState<IHQDeploymentViewModel, HQDeploymentView,
                                            Common::EvtNavigateToHQDeployment>(
            container, ferrox::NewString("HQDeploymentView"),
            Tools::StartedFactory<IHQDeploymentViewModel, Common::EvtNavigateToHQDeployment>::Bind(
                container, &MakeHQScreen),
            Tools::ViewSetup<HQDeploymentView>::Bind(container, &SetupHQScreen));
    // The headquarters has no soldier or keycard part, so its machine gets the upgrade state
    // alone.
    return DeploymentWithMachine(c, screen, BuildHQDeploymentMachine(DeploymentUpgradeState(c)));
}

// The same idle, open and exit cycle as the structure's machine, cut down to the upgrade part.
ObjectRef BuildHQDeploymentMachine(ObjectRef upgrade) {
    const ObjectRef idle = Fsm::DelegateState::New();
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    machine->StartsIn(idle)->On<EvtShowStructureUpgrade>()->TransitTo(upgrade)->Execute(
        Fsm::Reaction<EvtShowStructureUpgrade>::Bind(
            upgrade, &ForwardToDeploymentPart<EvtShowStructureUpgrade>));
    machine->In(upgrade)->On<EvtExitStructureUpgrade>()->TransitTo(idle);
    return machine;
}

void RegisterDeploymentStates(DI::Container* container) {
    // The names are the keys by which these states are resolved, so they must match those used by
    // the code that asks for them. The lambdas put off building a screen until its state is
    // resolved.
    container->Register<Fsm::IState>(ferrox::NewString("StructureDeploymentUIState"),
                                     [](CRef c) { return BuildStructureDeploymentState(c.Get()); });
    container->Register<Fsm::IState>(ferrox::NewString("HQDeploymentUIState"),
                                     [](CRef c) { return BuildHQDeploymentState(c.Get()); });
    // Hands over a plain function pointer, which is possible because OwnBastionHolds keeps no
    // state and gets its container as an argument.
    UIIoC::Game::Common::CommandRunner::SetStructureCheck(&OwnBastionHolds);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
