#pragma once
// The gear shop's prefabs: the screen ("GearShopScreenView": the category list in its scroll
// panel, the four tab toggles with their badges, the header picture, the help button), a
// category ("GearShopCategoryView": its header button, the nested grid of items and its
// visibility), an item ("GearShopItemView"), the details dialog ("GearDetailsDialog") and the
// purchase ribbon ("GearPurchaseNotificationDialog"), each laid out from its view's fields.
#include "SampleViewPrefab.h"

#include <string>
#include <vector>

namespace sample_content {

// The prefabs' declarations, in resource order.
const std::vector<ViewPrefabDeclaration>& SampleGearPrefabDeclarations();
// Every class's stored field list, the views' and the kit's.
LayoutClassFields SampleGearClassFields();
bool SampleGearPrefabs(std::vector<ViewPrefab>& prefabs, std::string& error);
bool AddGearPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources, std::string& error);

} // namespace sample_content
