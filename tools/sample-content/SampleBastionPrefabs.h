#pragma once
// The alliance base screen's prefabs: the screen ("AllianceBastionScreenView": its buttons and
// title), its two sub-views on their own ("BastionPreparationView", "BastionWarView"), the map
// ("BastionMapView") and a marker ("BastionMapItemView"), and the war schedule dialog
// ("ScheduleDialog") with its row ("ScheduleSlotView"), and the soldier assignment dialog
// ("AssignSoldierView") with its row ("SoldierSlotView"), and the keycard dialog
// ("AssignKeycardView") with its row ("KeycardSlotView"), and the attack selection
// ("SelectAttackView") with its entry ("AttackItemView"), and the structure attack screen
// ("StructureAttackView") with its slot ("StructureAttackSlotView"), the deployment screens
// ("StructureDeploymentView", "HQDeploymentView") with their slots
// ("SoldierDeploymentSlotView", "StructureUpgradeSlotView"), the upgrade screen
// ("StructureUpgradeDialog") and its notification ("StructureUpgradeNotificationDialog"), and
// the post-attack dialog ("PostAttackDialog"), each laid out from its view's fields.
#include "SampleViewPrefab.h"

#include <string>
#include <vector>

namespace sample_content {

// The prefabs' declarations, in resource order.
const std::vector<ViewPrefabDeclaration>& SampleBastionPrefabDeclarations();
// Every class's stored field list, the views' and the kit's.
LayoutClassFields SampleBastionClassFields();
bool SampleBastionPrefabs(std::vector<ViewPrefab>& prefabs, std::string& error);
bool AddBastionPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources, std::string& error);

} // namespace sample_content
