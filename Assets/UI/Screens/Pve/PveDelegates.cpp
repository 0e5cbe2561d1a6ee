/*
 * Describes and registers the events and delegates that let the PvE screens open and close one
 * another without depending on each other's view models. Each screen's section defines its event
 * constructors, records the event fields and describes its delegates. RegisterPveDelegateClasses
 * then registers each type described here exactly once, so the sections and that function must
 * change together. Delegates typed over a screen's own view model or view are left to that
 * screen's code.
 */
#include "UI/Screens/Pve/PveDelegates.h"

#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Missions/StoryRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Pve {
// The description is empty because the event has no data: its type alone tells the receiver what
// to do.
FERROX_DESCRIBE(EvtExitPveMission) {}
namespace PveRegistration {
// The spelling Requitement is part of the type's name and is repeated in the registration strings
// below, so a rename has to change all of them.
FERROX_DESCRIBE(EvtExitGearRequitement) {}
VORN_DESCRIBE_SHELL_DELEGATE(ShowGearRequirementDialog)
VORN_DESCRIBE_SHELL_DELEGATE(ExitGearRequitement)
} // namespace PveRegistration
} // namespace Vorn::Tarnwick::UIIoC::Game::Pve

namespace Vorn::Tarnwick::UIIoC::Game::Pve::GearRequirement {
// The header merely forward-declares the mission type, so construction and destruction of the
// field that refers to it are defined here, after the model includes.
EvtShowPveGearRequirement::EvtShowPveGearRequirement() = default;
EvtShowPveGearRequirement::~EvtShowPveGearRequirement() = default;
// Records pveMission from the same list that declares it in the header, then describes the state
// factory on the line that follows.
FERROX_DESCRIBE(EvtShowPveGearRequirement){VORN_EVTSHOWPVEGEARREQUIREMENT_FIELDS(
    FERROX_RECORD_FIELD)} VORN_DESCRIBE_SHELL_DELEGATE(PveGearRequirementUIStateFactory)
} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::GearRequirement

namespace Vorn::Tarnwick::UIIoC::Game::Pve::SecretOperation {
// Two separate exit events let a receiver tell leaving the operation screen from closing its
// result dialog.
FERROX_DESCRIBE(EvtExitSecretOperation) {}
FERROX_DESCRIBE(EvtExitSecretOperationResult) {}
// The matching show events and the state factories come from Common through using declarations, so
// this section neither describes nor registers them.
VORN_DESCRIBE_SHELL_DELEGATE(ExitSecretOperation)
VORN_DESCRIBE_SHELL_DELEGATE(ShowSecretOperationResult)
} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::SecretOperation

namespace Vorn::Tarnwick::UIIoC::Game::Pve::NarrativeDialog {
EvtShowNarrativeDialog::EvtShowNarrativeDialog() = default;
EvtShowNarrativeDialog::~EvtShowNarrativeDialog() = default;
// Two descriptions share these lines: the first records dialogRef, the second belongs to the exit
// event and is empty.
FERROX_DESCRIBE(EvtShowNarrativeDialog){VORN_EVTSHOWNARRATIVEDIALOG_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtExitFromNarrativeDialog) {}
// The view model and appearance factories of this dialog are absent because their signatures use
// INarrativeDialogViewModel.
VORN_DESCRIBE_SHELL_DELEGATE(ShowNarrativeDialog)
VORN_DESCRIBE_SHELL_DELEGATE(ExitFromNarrativeDialog)
VORN_DESCRIBE_SHELL_DELEGATE(NarrativeDialogUIStateFactory)
} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::NarrativeDialog

namespace Vorn::Tarnwick::UIIoC::Game::Pve::HealLeader {
EvtShowHealLeader::EvtShowHealLeader() = default;
EvtShowHealLeader::~EvtShowHealLeader() = default;
// Records agentState for the show event; the empty body that follows belongs to the exit event.
FERROX_DESCRIBE(EvtShowHealLeader){
    VORN_EVTSHOWHEALLEADER_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtExitFromShowHealLeader) {
}
// This dialog has no state factory of its own here, unlike the narrative, loyalty and objective
// dialogs.
VORN_DESCRIBE_SHELL_DELEGATE(ShowHealLeader)
VORN_DESCRIBE_SHELL_DELEGATE(ExitFromShowHealLeader)
} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::HealLeader

namespace Vorn::Tarnwick::UIIoC::Game::Pve::LoyaltyGained {
EvtShowLoyaltyGained::EvtShowLoyaltyGained() = default;
EvtShowLoyaltyGained::~EvtShowLoyaltyGained() = default;
// The recorded fields include onClose, so the code that raises the event passes its callback along
// with the amount and faction.
FERROX_DESCRIBE(EvtShowLoyaltyGained){VORN_EVTSHOWLOYALTYGAINED_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtExitFromLoyaltyGained) {}
VORN_DESCRIBE_SHELL_DELEGATE(ShowLoyaltyGained)
VORN_DESCRIBE_SHELL_DELEGATE(ExitFromLoyaltyGained)
VORN_DESCRIBE_SHELL_DELEGATE(LoyaltyGainedUIStateFactory)
} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::LoyaltyGained

namespace Vorn::Tarnwick::UIIoC::Game::Objectives {
EvtShowObjectiveComplete::EvtShowObjectiveComplete() = default;
EvtShowObjectiveComplete::~EvtShowObjectiveComplete() = default;
// Like the loyalty event, this one carries its close callback, next to the objective's name and
// the gold.
FERROX_DESCRIBE(EvtShowObjectiveComplete){VORN_EVTSHOWOBJECTIVECOMPLETE_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtExitFromObjectiveComplete) {}
VORN_DESCRIBE_SHELL_DELEGATE(ShowObjectiveComplete)
VORN_DESCRIBE_SHELL_DELEGATE(ExitFromObjectiveComplete)
VORN_DESCRIBE_SHELL_DELEGATE(ObjectiveCompleteUIStateFactory)
} // namespace Vorn::Tarnwick::UIIoC::Game::Objectives

namespace Vorn::Tarnwick::UIIoC::Game::Map {
// Distinct from EvtExitPveMission above: this event belongs to the map and leaves the PvE screens
// as a whole, while the other leaves the mission screen.
FERROX_DESCRIBE(EvtExitPve) {}
VORN_DESCRIBE_SHELL_DELEGATE(NavigateToMapCommand)
VORN_DESCRIBE_SHELL_DELEGATE(ExitPve)
} // namespace Vorn::Tarnwick::UIIoC::Game::Map

namespace Vorn::Tarnwick::UIIoC::Game::Pve {

// The short aliases are local to this function. Objectives and Map are written with their full
// path because they are siblings of Pve, not nested in it.
void RegisterPveDelegateClasses(ferrox::Image& image) {
    namespace GR = GearRequirement;
    namespace SO = SecretOperation;
    namespace ND = NarrativeDialog;
    namespace HL = HealLeader;
    namespace LG = LoyaltyGained;
    namespace OB = ::Vorn::Tarnwick::UIIoC::Game::Objectives;
    namespace MP = ::Vorn::Tarnwick::UIIoC::Game::Map;
    ferrox::RegisterClass<EvtExitPveMission>(image, kPveNamespace);
    // The three types in PveRegistration get an explicit Outer/Inner name, since that C++
    // namespace stands as an outer type in the registered name.
    ferrox::RegisterClass<PveRegistration::ShowGearRequirementDialog>(
        image, kPveNamespace, "PveRegistration/ShowGearRequirementDialog");
    ferrox::RegisterClass<PveRegistration::ExitGearRequitement>(
        image, kPveNamespace, "PveRegistration/ExitGearRequitement");
    ferrox::RegisterClass<PveRegistration::EvtExitGearRequitement>(
        image, kPveNamespace, "PveRegistration/EvtExitGearRequitement");
    // Types declared directly in a screen's namespace need no explicit name, just that screen's
    // namespace constant.
    ferrox::RegisterClass<GR::EvtShowPveGearRequirement>(image, GR::kGearRequirementNamespace);
    ferrox::RegisterClass<GR::PveGearRequirementUIStateFactory>(image,
                                                                GR::kGearRequirementNamespace);
    ferrox::RegisterClass<SO::EvtExitSecretOperation>(image, SO::kSecretOperationNamespace);
    ferrox::RegisterClass<SO::EvtExitSecretOperationResult>(image, SO::kSecretOperationNamespace);
    ferrox::RegisterClass<SO::ExitSecretOperation>(image, SO::kSecretOperationNamespace);
    ferrox::RegisterClass<SO::ShowSecretOperationResult>(image, SO::kSecretOperationNamespace);
    ferrox::RegisterClass<ND::EvtShowNarrativeDialog>(image, ND::kNarrativeDialogNamespace);
    ferrox::RegisterClass<ND::EvtExitFromNarrativeDialog>(image, ND::kNarrativeDialogNamespace);
    ferrox::RegisterClass<ND::ShowNarrativeDialog>(image, ND::kNarrativeDialogNamespace);
    ferrox::RegisterClass<ND::ExitFromNarrativeDialog>(image, ND::kNarrativeDialogNamespace);
    ferrox::RegisterClass<ND::NarrativeDialogUIStateFactory>(image, ND::kNarrativeDialogNamespace);
    ferrox::RegisterClass<HL::EvtShowHealLeader>(image, HL::kHealLeaderNamespace);
    ferrox::RegisterClass<HL::EvtExitFromShowHealLeader>(image, HL::kHealLeaderNamespace);
    ferrox::RegisterClass<HL::ShowHealLeader>(image, HL::kHealLeaderNamespace);
    ferrox::RegisterClass<HL::ExitFromShowHealLeader>(image, HL::kHealLeaderNamespace);
    ferrox::RegisterClass<LG::EvtShowLoyaltyGained>(image, LG::kLoyaltyGainedNamespace);
    ferrox::RegisterClass<LG::EvtExitFromLoyaltyGained>(image, LG::kLoyaltyGainedNamespace);
    ferrox::RegisterClass<LG::ShowLoyaltyGained>(image, LG::kLoyaltyGainedNamespace);
    ferrox::RegisterClass<LG::ExitFromLoyaltyGained>(image, LG::kLoyaltyGainedNamespace);
    ferrox::RegisterClass<LG::LoyaltyGainedUIStateFactory>(image, LG::kLoyaltyGainedNamespace);
    // The objectives types use their own namespace constant, which has no Pve part.
    ferrox::RegisterClass<OB::EvtShowObjectiveComplete>(image, OB::kObjectivesNamespace);
    ferrox::RegisterClass<OB::EvtExitFromObjectiveComplete>(image, OB::kObjectivesNamespace);
    ferrox::RegisterClass<OB::ShowObjectiveComplete>(image, OB::kObjectivesNamespace);
    ferrox::RegisterClass<OB::ExitFromObjectiveComplete>(image, OB::kObjectivesNamespace);
    ferrox::RegisterClass<OB::ObjectiveCompleteUIStateFactory>(image, OB::kObjectivesNamespace);
    // Registered under the map's namespace despite the Pve in its name, matching where the header
    // declares it.
    ferrox::RegisterClass<MP::EvtExitPve>(image, MP::kMapNamespace);
    ferrox::RegisterClass<MP::NavigateToMapCommand>(image, MP::kMapNamespace);
    ferrox::RegisterClass<MP::ExitPve>(image, MP::kMapNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve
