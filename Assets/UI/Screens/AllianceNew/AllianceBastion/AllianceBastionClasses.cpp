/*
 * Gathers the class registration of the alliance war screens behind one entry point, so that code
 * filling the game's image needs a single call for them all. It keeps no state of its own: the one
 * image reference is handed in turn to a registration function per group of delegates, view
 * models, commands or views. The delegate group goes first, because it holds the enums, faces and
 * delegate types that the screens share. Where a screen area has a group of view models and a
 * group of views, the view models are registered before the views.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/AllianceBastionClasses.h"

#include "UI/Screens/AllianceNew/AllianceBastion/AllianceBastionDelegates.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionMap/BastionMapRegistration.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionMap/BastionMapViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionMap/BastionMapViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/AllianceBastionScreenView.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/AllianceBastionScreenViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/BastionRegistrations.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/BastionSubViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/BastionSubViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/DeploymentSlotViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/DeploymentViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/HQDeploymentViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/SoldierSlotsViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/StructureDeploymentViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Keycards/KeycardViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Keycards/KeycardViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Schedule/ScheduleRegistration.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Schedule/ScheduleViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Schedule/ScheduleViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/SelectAttack/SelectAttackViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/SelectAttack/SelectAttackViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Soldiers/AssignSoldierCommands.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Soldiers/AssignSoldierViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Soldiers/AssignSoldierViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Soldiers/SoldierSlotViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/PostAttackDialog.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/PostAttackDialogModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/StructureAttackSlotViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/StructureAttackViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/StructureAttackViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/StructureUpgradeNotification.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/StructureUpgradeViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/StructureUpgradeViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/UpgradeSlotViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/UpgradeSlotsViewModels.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// Changes the image through the reference and returns nothing, so a caller gets no result to test
// afterwards. No record is kept of images already filled: a second call with the same image runs
// each group again. A new group needs both its header included above and a call here, since being
// included alone does not put a class into the image.
void RegisterAllianceBastionClasses(ferrox::Image& image) {
    // Going first means that shared types such as IDeploymentListViewModel and
    // IStructureAttackViewModel are already in the image when the screen groups below run.
    RegisterAllianceBastionDelegateClasses(image);
    RegisterBastionMapViewModelClasses(image);
    RegisterBastionMapRegistrationClasses(image);
    RegisterStructureAttackViewModelClasses(image);
    RegisterStructureAttackSlotViewModelClasses(image);
    RegisterBastionSubViewModelClasses(image);
    RegisterBastionRegistrationClasses(image);
    RegisterScheduleViewModelClasses(image);
    RegisterScheduleRegistrationClasses(image);
    // The select-attack and keycard areas are registered in two steps, here and in the matching
    // View calls further down, so a class added to one of them must be covered by the right half.
    RegisterSelectAttackClasses(image);
    RegisterKeycardClasses(image);
    RegisterStructureUpgradeViewModelClasses(image);
    RegisterStructureDeploymentClasses(image);
    RegisterStructureUpgradeNotificationClasses(image);
    RegisterSoldierSlotsClasses(image);
    RegisterAssignSoldierCommandClasses(image);
    RegisterUpgradeSlotsClasses(image);
    RegisterHQDeploymentClasses(image);
    RegisterAllianceBastionScreenClasses(image);
    RegisterPostAttackDialogClasses(image);
    RegisterSoldierSlotClasses(image);
    // From here down the groups are views, with one exception: the assign-soldier view models,
    // which come directly before their own views. Keeping new view groups in this part preserves
    // the order of view models before views.
    RegisterBastionMapViewClasses(image);
    RegisterBastionSubViewClasses(image);
    RegisterAllianceBastionScreenViewClasses(image);
    RegisterScheduleViewClasses(image);
    RegisterAssignSoldierViewModelClasses(image);
    RegisterAssignSoldierViewClasses(image);
    RegisterKeycardViewClasses(image);
    RegisterSelectAttackViewClasses(image);
    RegisterStructureAttackViewClasses(image);
    RegisterDeploymentSlotViewClasses(image);
    RegisterUpgradeSlotViewClasses(image);
    RegisterDeploymentViewClasses(image);
    RegisterStructureUpgradeViewClasses(image);
    RegisterPostAttackDialogViewClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
