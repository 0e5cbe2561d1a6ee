// The named delegate types through which the PvE screens (mission screen, gear requirement,
// secret operations, objectives, narrative dialog, heal-leader and loyalty-gained dialogs, the
// mission map) reach each other, with the navigation events those delegates dispatch. Each
// screen's registration registers the instances; users resolve them from the container when
// they need them, so the screens can be built and registered in any order.
//
// Delegates typed over a view model or view interface that a screen's own library declares are
// described and registered by that library (reflection needs the complete type); everything
// else is described and registered by RegisterPveDelegateClasses. Interfaces of the game rules
// (IPveInfo) travel as objects, as the other screens pass their rule interfaces. The state
// factories the shell builds its layers from (PveMissionUIStateFactory,
// PveSecretOperationUIStateFactory, SecretOperationResultUIStateFactory) are the shell's
// (UI/Shell/Navigation/GameSeams.h); they are named here under the screens' namespaces.
#pragma once

#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationEvents.h"

#include <cstdint>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Pve {
class PveMissionRef;
class PveDialogRef;
class SecretOperationRef;
} // namespace Vorn::Tarnwick::Game::Model::Reference::Pve
namespace Vorn::Tarnwick::Game::Model::Reference::World {
class LocationRef;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Gear {
class GearRef;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Agents {
class AgentRef;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Objectives {
class ObjectiveRef;
}
namespace Vorn::Tarnwick::Game::Model::State::Agents {
class AgentState;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pve {

inline constexpr const char* kPveNamespace = "Vorn.Tarnwick.UIIoC.Game.Pve";

using PveMissionRefRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Pve::PveMissionRef>;
using PveDialogRefRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Pve::PveDialogRef>;
using SecretOperationRefRef =
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Pve::SecretOperationRef>;
using LocationRefRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::World::LocationRef>;
using GearRefRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Gear::GearRef>;
using AgentRefRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>;
using ObjectiveRefRef =
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Objectives::ObjectiveRef>;
using AgentStateRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Agents::AgentState>;
using StateRef = Common::StateRef;
using CloseAction = Common::CloseAction;
// An IAppearance, as the other screens' appearance factories return it.
using AppearanceRef = ferrox::Ref<System::Object>;

// ---- Mission screen (PveRegistration) ------------------------------------------------------

class IPveViewModel;
class IRequirementViewModel;
class AgentRequirementView;
class GearRequirementView;

// Leaves the mission screen.
VORN_NAVIGATION_EVENT(EvtExitPveMission)

using Common::PveMissionUIStateFactory;
namespace PveRegistration {
// (mission, isSpecial, close) → the mission screen's view model.
VORN_SHELL_DELEGATE(ViewModelFactory, ferrox::Ref<IPveViewModel>, PveMissionRefRef, bool,
                    CloseAction)
// (view model) → the mission screen's appearance.
VORN_SHELL_DELEGATE(AppearanceFactory, AppearanceRef, ferrox::Ref<IPveViewModel>)
// (mission): dispatches EvtShowPveGearRequirement.
VORN_SHELL_DELEGATE(ShowGearRequirementDialog, void, PveMissionRefRef)
// Closes the gear requirement dialog (the mission screen's dialog machine goes back to idle).
VORN_NAVIGATION_EVENT(EvtExitGearRequitement)
// Dispatches EvtExitGearRequitement.
VORN_SHELL_DELEGATE(ExitGearRequitement, void)
// (requirement: an AgentRef or a GearRef, mission) → one requirement row's view model.
VORN_SHELL_DELEGATE(RequirementViewModelFactory, ferrox::Ref<IRequirementViewModel>,
                    ferrox::Ref<System::Object>, PveMissionRefRef)
} // namespace PveRegistration
// (requirement) → a row view model; the mission view model's factory bound to its mission.
VORN_SHELL_DELEGATE(RequirementFactory, ferrox::Ref<IRequirementViewModel>,
                    ferrox::Ref<System::Object>)
VORN_SHELL_DELEGATE(AgentRequirementViewFactory, ferrox::Ref<AgentRequirementView>)
VORN_SHELL_DELEGATE(GearRequirementViewFactory, ferrox::Ref<GearRequirementView>)

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve

namespace Vorn::Tarnwick::UIIoC::Game::Pve::StepCards {
inline constexpr const char* kStepCardsNamespace = "Vorn.Tarnwick.UIIoC.Game.Pve.StepCards";
class MissionCompleteCardViewModel;
class MissionCompleteCardView;
// (pveInfo: the mission's IPveInfo) → the mission-complete card's view model.
VORN_SHELL_DELEGATE(MissionCompleteCardViewModelFactory, ferrox::Ref<MissionCompleteCardViewModel>,
                    ferrox::Ref<System::Object>)
// (the card's prefab) → the mission-complete card's view.
VORN_SHELL_DELEGATE(MissionCompleteCardViewFactory, ferrox::Ref<MissionCompleteCardView>,
                    ferrox::Ref<System::Object>)
} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::StepCards

namespace Vorn::Tarnwick::UIIoC::Game::Pve::GearRequirement {
inline constexpr const char* kGearRequirementNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Pve.GearRequirement";
class IPveReqirementsViewModel;
class PveGearItemViewModel;
class PveAgentItemViewModel;
class PveGearItemView;
class PveAgentItemView;

// Opens the gear requirement dialog on a mission.
#define VORN_EVTSHOWPVEGEARREQUIREMENT_FIELDS(F)                                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::PveMissionRefRef, pveMission, ferrox::kFieldPublic)
class EvtShowPveGearRequirement final : public System::Object {
    FERROX_CLASS(EvtShowPveGearRequirement, System::Object)
public:
    VORN_EVTSHOWPVEGEARREQUIREMENT_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowPveGearRequirement();
    ~EvtShowPveGearRequirement() override;
};
// Closed by PveRegistration::EvtExitGearRequitement.

VORN_SHELL_DELEGATE(PveGearRequirementUIStateFactory, StateRef, CloseAction)
namespace PveGearRequirementRegistration {
VORN_SHELL_DELEGATE(ViewModelFactory, ferrox::Ref<IPveReqirementsViewModel>, PveMissionRefRef,
                    CloseAction)
VORN_SHELL_DELEGATE(AppearanceFactory, AppearanceRef, ferrox::Ref<IPveReqirementsViewModel>)
} // namespace PveGearRequirementRegistration
VORN_SHELL_DELEGATE(PveGearItemViewModelFactory, ferrox::Ref<PveGearItemViewModel>, GearRefRef,
                    PveMissionRefRef)
VORN_SHELL_DELEGATE(PveAgentItemViewModelFactory, ferrox::Ref<PveAgentItemViewModel>, AgentRefRef,
                    PveMissionRefRef)
VORN_SHELL_DELEGATE(GearItemViewFactory, ferrox::Ref<PveGearItemView>)
VORN_SHELL_DELEGATE(AgentItemViewFactory, ferrox::Ref<PveAgentItemView>)
} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::GearRequirement

namespace Vorn::Tarnwick::UIIoC::Game::Pve::SecretOperation {
inline constexpr const char* kSecretOperationNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Pve.SecretOperation";
class PveMissionItemView;
class IPveMissionItemViewModel;
class ISecretOperationResultViewModel;
class SecretOperationResultView;

// Leaves the secret-operation screen; the result dialog's exit.
VORN_NAVIGATION_EVENT(EvtExitSecretOperation)
VORN_NAVIGATION_EVENT(EvtExitSecretOperationResult)

using Common::EvtShowPveSecretOperation;
using Common::EvtShowSecretOperationResult;
using Common::PveSecretOperationUIStateFactory;
using Common::SecretOperationResultUIStateFactory;
// Dispatches EvtExitSecretOperation.
VORN_SHELL_DELEGATE(ExitSecretOperation, void)
VORN_SHELL_DELEGATE(PveMissionItemViewFactory, ferrox::Ref<PveMissionItemView>)
VORN_SHELL_DELEGATE(PveMissionItemViewModelFactory, ferrox::Ref<IPveMissionItemViewModel>,
                    PveMissionRefRef)
// Dispatches EvtShowSecretOperationResult.
VORN_SHELL_DELEGATE(ShowSecretOperationResult, void)
// (timeSlot) → the result dialog's view model.
VORN_SHELL_DELEGATE(SecretOperationResultViewModelFactory,
                    ferrox::Ref<ISecretOperationResultViewModel>, std::int32_t)
VORN_SHELL_DELEGATE(SecretOperationResultViewFactory, ferrox::Ref<SecretOperationResultView>)
} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::SecretOperation

namespace Vorn::Tarnwick::UIIoC::Game::Pve::NarrativeDialog {
inline constexpr const char* kNarrativeDialogNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Pve.NarrativeDialog";
class INarrativeDialogViewModel;

#define VORN_EVTSHOWNARRATIVEDIALOG_FIELDS(F)                                                      \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::PveDialogRefRef, dialogRef, ferrox::kFieldPublic)
class EvtShowNarrativeDialog final : public System::Object {
    FERROX_CLASS(EvtShowNarrativeDialog, System::Object)
public:
    VORN_EVTSHOWNARRATIVEDIALOG_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowNarrativeDialog();
    ~EvtShowNarrativeDialog() override;
};
VORN_NAVIGATION_EVENT(EvtExitFromNarrativeDialog)

// (dialog): dispatches EvtShowNarrativeDialog.
VORN_SHELL_DELEGATE(ShowNarrativeDialog, void, PveDialogRefRef)
// Dispatches EvtExitFromNarrativeDialog.
VORN_SHELL_DELEGATE(ExitFromNarrativeDialog, void)
VORN_SHELL_DELEGATE(NarrativeDialogUIStateFactory, StateRef, CloseAction)
namespace NarrativeDialogRegistration {
VORN_SHELL_DELEGATE(ViewModelFactory, ferrox::Ref<INarrativeDialogViewModel>, PveDialogRefRef,
                    CloseAction)
VORN_SHELL_DELEGATE(AppearanceFactory, AppearanceRef, ferrox::Ref<INarrativeDialogViewModel>)
} // namespace NarrativeDialogRegistration
} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::NarrativeDialog

namespace Vorn::Tarnwick::UIIoC::Game::Pve::HealLeader {
inline constexpr const char* kHealLeaderNamespace = "Vorn.Tarnwick.UIIoC.Game.Pve.HealLeader";
class IHealLeaderViewModel;

#define VORN_EVTSHOWHEALLEADER_FIELDS(F)                                                           \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::AgentStateRef, agentState, ferrox::kFieldPublic)
class EvtShowHealLeader final : public System::Object {
    FERROX_CLASS(EvtShowHealLeader, System::Object)
public:
    VORN_EVTSHOWHEALLEADER_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowHealLeader();
    ~EvtShowHealLeader() override;
};
VORN_NAVIGATION_EVENT(EvtExitFromShowHealLeader)

VORN_SHELL_DELEGATE(HealLeaderViewModelFactory, ferrox::Ref<IHealLeaderViewModel>,
                    ferrox::Ref<EvtShowHealLeader>)
VORN_SHELL_DELEGATE(HealLeaderAppearanceFactory, AppearanceRef, ferrox::Ref<IHealLeaderViewModel>)
// (agent): dispatches EvtShowHealLeader.
VORN_SHELL_DELEGATE(ShowHealLeader, void, AgentStateRef)
// Dispatches EvtExitFromShowHealLeader.
VORN_SHELL_DELEGATE(ExitFromShowHealLeader, void)
} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::HealLeader

namespace Vorn::Tarnwick::UIIoC::Game::Pve::LoyaltyGained {
inline constexpr const char* kLoyaltyGainedNamespace = "Vorn.Tarnwick.UIIoC.Game.Pve.LoyaltyGained";
class ILoyaltyGainedViewModel;

#define VORN_EVTSHOWLOYALTYGAINED_FIELDS(F)                                                        \
    F(std::int32_t, loyaltyAmount, ferrox::kFieldPublic)                                           \
    F(ferrox::StringRef, factionId, ferrox::kFieldPublic)                                          \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::CloseAction, onClose, ferrox::kFieldPublic)
class EvtShowLoyaltyGained final : public System::Object {
    FERROX_CLASS(EvtShowLoyaltyGained, System::Object)
public:
    VORN_EVTSHOWLOYALTYGAINED_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowLoyaltyGained();
    ~EvtShowLoyaltyGained() override;
};
VORN_NAVIGATION_EVENT(EvtExitFromLoyaltyGained)

// (amount, factionId, onClose): dispatches EvtShowLoyaltyGained.
VORN_SHELL_DELEGATE(ShowLoyaltyGained, void, std::int32_t, ferrox::StringRef, CloseAction)
// Dispatches EvtExitFromLoyaltyGained.
VORN_SHELL_DELEGATE(ExitFromLoyaltyGained, void)
VORN_SHELL_DELEGATE(LoyaltyGainedUIStateFactory, StateRef, CloseAction)
namespace LoyaltyGainedRegistration {
VORN_SHELL_DELEGATE(ViewModelFactory, ferrox::Ref<ILoyaltyGainedViewModel>, std::int32_t,
                    ferrox::StringRef, CloseAction)
VORN_SHELL_DELEGATE(AppearanceFactory, AppearanceRef, ferrox::Ref<ILoyaltyGainedViewModel>)
} // namespace LoyaltyGainedRegistration
} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::LoyaltyGained

namespace Vorn::Tarnwick::UIIoC::Game::Objectives {
inline constexpr const char* kObjectivesNamespace = "Vorn.Tarnwick.UIIoC.Game.Objectives";
class IObjectivesItemViewModel;
class IObjectiveCompleteViewModel;

#define VORN_EVTSHOWOBJECTIVECOMPLETE_FIELDS(F)                                                    \
    F(ferrox::StringRef, objectiveName, ferrox::kFieldPublic)                                      \
    F(std::int32_t, gold, ferrox::kFieldPublic)                                                    \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::CloseAction, onClose, ferrox::kFieldPublic)
class EvtShowObjectiveComplete final : public System::Object {
    FERROX_CLASS(EvtShowObjectiveComplete, System::Object)
public:
    VORN_EVTSHOWOBJECTIVECOMPLETE_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowObjectiveComplete();
    ~EvtShowObjectiveComplete() override;
};
VORN_NAVIGATION_EVENT(EvtExitFromObjectiveComplete)

// NavigateToObjectivesCommand, which opens the screen, is the shell's
// (UI/Shell/Navigation/NavigationCommands.h).
// (objectiveName, gold, onClose): dispatches EvtShowObjectiveComplete.
VORN_SHELL_DELEGATE(ShowObjectiveComplete, void, ferrox::StringRef, std::int32_t, Pve::CloseAction)
// Dispatches EvtExitFromObjectiveComplete.
VORN_SHELL_DELEGATE(ExitFromObjectiveComplete, void)
VORN_SHELL_DELEGATE(ObjectiveCompleteUIStateFactory, Pve::StateRef, Pve::CloseAction)
VORN_SHELL_DELEGATE(ObjectivesItemViewModelFactory, ferrox::Ref<IObjectivesItemViewModel>,
                    Pve::ObjectiveRefRef)
namespace ObjectiveCompleteRegistration {
VORN_SHELL_DELEGATE(ViewModelFactory, ferrox::Ref<IObjectiveCompleteViewModel>, ferrox::StringRef,
                    std::int32_t, Pve::CloseAction)
VORN_SHELL_DELEGATE(AppearanceFactory, Pve::AppearanceRef, ferrox::Ref<IObjectiveCompleteViewModel>)
} // namespace ObjectiveCompleteRegistration
} // namespace Vorn::Tarnwick::UIIoC::Game::Objectives

namespace Vorn::Tarnwick::UIIoC::Game::Map {
inline constexpr const char* kMapNamespace = "Vorn.Tarnwick.UIIoC.Game.Map";
class IMapItemViewModel;
class IMapSecretOperationItemViewModel;
class IMapViewModel;
class MapItemView;
class MapSecretOperationItemView;
class Map;

// Leaves the PvE screens.
VORN_NAVIGATION_EVENT(EvtExitPve)

// (region): opens the mission map at a region, offering the region's download first when its
// content is not on the device. The globe calls it.
VORN_SHELL_DELEGATE(NavigateToMapCommand, void, Pve::LocationRefRef)
// Dispatches EvtExitPve.
VORN_SHELL_DELEGATE(ExitPve, void)
// (vm, parent, tran: the marker's area, frame sprite, button) → a mission marker's view; the
// operation marker's factory takes the same.
VORN_SHELL_DELEGATE(MapItemViewFactory, ferrox::Ref<MapItemView>, ferrox::Ref<IMapItemViewModel>,
                    ferrox::Ref<System::Object>, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Object>, ferrox::Ref<System::Object>)
VORN_SHELL_DELEGATE(MapSecretOperationItemViewFactory, ferrox::Ref<MapSecretOperationItemView>,
                    ferrox::Ref<IMapSecretOperationItemViewModel>, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Object>, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Object>)
// (mapID: the map prefab's name, parent transform) → the region map component.
VORN_SHELL_DELEGATE(MapFactory, ferrox::Ref<Map>, ferrox::StringRef, ferrox::Ref<System::Object>)
// (area id, mission, isSpecial, location) → a mission marker's view model.
VORN_SHELL_DELEGATE(MapItemViewModelFactory, ferrox::Ref<IMapItemViewModel>, ferrox::StringRef,
                    Pve::PveMissionRefRef, bool, Pve::LocationRefRef)
// (area id, operation, location) → a secret-operation marker's view model.
VORN_SHELL_DELEGATE(MapSecretOperationItemViewModelFactory,
                    ferrox::Ref<IMapSecretOperationItemViewModel>, ferrox::StringRef,
                    Pve::SecretOperationRefRef, Pve::LocationRefRef)
namespace MapRegistration {
VORN_SHELL_DELEGATE(MapViewModelFactory, ferrox::Ref<IMapViewModel>, Pve::LocationRefRef)
VORN_SHELL_DELEGATE(Map2DAppearanceFactory, Pve::AppearanceRef, ferrox::Ref<IMapViewModel>)
} // namespace MapRegistration
} // namespace Vorn::Tarnwick::UIIoC::Game::Map

namespace Vorn::Tarnwick::UIIoC::Game::Pve {
// Every event and every delegate of this header not typed over a screen's own view model or
// view: NavigateToMapCommand, ExitPve, the show and exit actions, the state factories and the
// events.
void RegisterPveDelegateClasses(ferrox::Image& image);
} // namespace Vorn::Tarnwick::UIIoC::Game::Pve
