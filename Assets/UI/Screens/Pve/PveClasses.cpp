/*
 * Adds the PvE screens' classes to the game's image through one entry point. Most of the work is
 * handed to the register function of each screen, with view models largely ahead of views. The
 * file also describes eight delegate types that produce view models, and RegisterPveClasses
 * registers each of them directly. It makes no direct call to RegisterPveDelegateClasses, which
 * handles the events and the show and exit delegates.
 */
#include "UI/Screens/Pve/PveClasses.h"

#include "UI/Screens/Pve/GearRequirement/GearRequirementViewModels.h"
#include "UI/Screens/Pve/GearRequirement/GearRequirementViews.h"
#include "UI/Screens/Pve/HealLeader/HealLeaderViewModel.h"
#include "UI/Screens/Pve/LoyaltyGained/LoyaltyGainedViewModel.h"
#include "UI/Screens/Pve/NarrativeAgentView.h"
#include "UI/Screens/Pve/NarrativeAgentViewModel.h"
#include "UI/Screens/Pve/NarrativeDialog/NarrativeDialogView.h"
#include "UI/Screens/Pve/NarrativeDialog/NarrativeDialogViewModel.h"
#include "UI/Screens/Pve/PveDialogViews.h"
#include "UI/Screens/Pve/PveDialogsRegistration.h"
#include "UI/Screens/Pve/PveMissionRegistration.h"
#include "UI/Screens/Pve/PveView.h"
#include "UI/Screens/Pve/PveViewModel.h"
#include "UI/Screens/Pve/PveViewOutcome.h"
#include "UI/Screens/Pve/Requirements/RequirementViewModels.h"
#include "UI/Screens/Pve/Requirements/RequirementViews.h"
#include "UI/Screens/Pve/SecretOperation/SecretOperationViewModels.h"
#include "UI/Screens/Pve/SecretOperation/SecretOperationViews.h"
#include "UI/Screens/Pve/StepCards/FixedWidthCamera3D.h"
#include "UI/Screens/Pve/StepCards/StepCardViewModels.h"
#include "UI/Screens/Pve/StepCards/StepCardViews.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Pve {

namespace StepCards {
// The delegates described from here on return view models of the screens, so their descriptions
// sit where those screens' headers are included. Each one needs its matching RegisterClass call
// below.
VORN_DESCRIBE_SHELL_DELEGATE(MissionCompleteCardViewModelFactory)
}
// Declared directly in the Pve namespace, so it is registered without an explicit name, unlike the
// two delegates in PveRegistration.
VORN_DESCRIBE_SHELL_DELEGATE(RequirementFactory)
namespace HealLeader {
VORN_DESCRIBE_SHELL_DELEGATE(HealLeaderViewModelFactory)
}
namespace GearRequirement {
VORN_DESCRIBE_SHELL_DELEGATE(PveGearItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(PveAgentItemViewModelFactory)
} // namespace GearRequirement
namespace LoyaltyGained::LoyaltyGainedRegistration {
// Shares its short name with PveRegistration::ViewModelFactory; the enclosing namespace keeps the
// two C++ types apart.
VORN_DESCRIBE_SHELL_DELEGATE(ViewModelFactory)
}
namespace PveRegistration {
VORN_DESCRIBE_SHELL_DELEGATE(RequirementViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ViewModelFactory)
} // namespace PveRegistration

// Adding a delegate to the descriptions above means adding its registration here too, under the
// namespace constant of the screen that owns it.
void RegisterPveClasses(ferrox::Image& image) {
    StepCards::RegisterStepCardClasses(image);
    RegisterFixedWidthCameraClasses(image);
    ferrox::RegisterClass<StepCards::MissionCompleteCardViewModelFactory>(
        image, StepCards::kStepCardsNamespace);
    Requirements::RegisterRequirementClasses(image);
    ferrox::RegisterClass<RequirementFactory>(image, kPveNamespace);
    // PveRegistration is a C++ namespace but appears in the registered name as an outer type,
    // written Outer/Inner. The namespace argument therefore stays kPveNamespace.
    ferrox::RegisterClass<PveRegistration::RequirementViewModelFactory>(
        image, kPveNamespace, "PveRegistration/RequirementViewModelFactory");
    ferrox::RegisterClass<PveRegistration::ViewModelFactory>(image, kPveNamespace,
                                                             "PveRegistration/ViewModelFactory");
    RegisterNarrativeAgentClasses(image);
    RegisterPveViewModelClasses(image);
    HealLeader::RegisterHealLeaderClasses(image);
    LoyaltyGained::RegisterLoyaltyGainedClasses(image);
    NarrativeDialog::RegisterNarrativeDialogClasses(image);
    SecretOperation::RegisterSecretOperationClasses(image);
    RegisterPveDialogsRegistrationClasses(image);
    GearRequirement::RegisterGearRequirementClasses(image);
    // Both item factories are registered under the gear requirement namespace, right after that
    // screen's own classes.
    ferrox::RegisterClass<GearRequirement::PveGearItemViewModelFactory>(
        image, GearRequirement::kGearRequirementNamespace);
    ferrox::RegisterClass<GearRequirement::PveAgentItemViewModelFactory>(
        image, GearRequirement::kGearRequirementNamespace);
    ferrox::RegisterClass<HealLeader::HealLeaderViewModelFactory>(image,
                                                                  HealLeader::kHealLeaderNamespace);
    // Again uses the Outer/Inner form, so this ViewModelFactory is registered under a name
    // different from the mission screen's.
    ferrox::RegisterClass<LoyaltyGained::LoyaltyGainedRegistration::ViewModelFactory>(
        image, LoyaltyGained::kLoyaltyGainedNamespace,
        "LoyaltyGainedRegistration/ViewModelFactory");
    // From here on come mostly view classes. A screen with both halves is called twice: the
    // narrative dialog's view model is registered above, its views in the last call.
    StepCards::RegisterStepCardViewClasses(image);
    RegisterRequirementViewClasses(image);
    RegisterNarrativeAgentViewClasses(image);
    RegisterPveViewClasses(image);
    RegisterPveOutcomeClasses(image);
    RegisterPveMissionRegistrationClasses(image);
    SecretOperation::RegisterSecretOperationViewClasses(image);
    RegisterPveDialogViewClasses(image);
    GearRequirement::RegisterGearRequirementViewClasses(image);
    NarrativeDialog::RegisterNarrativeDialogViewClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve
