#pragma once
// The facilities' prefabs: the list screen ("FacilityListScreen"), a category ("FacilityGroup"),
// a row of the list ("FacilityItem"), the details dialog ("FacilityDetailsDialog") and the
// upgrade ribbon ("UpgradeNotificationDialog"), each laid out from its view's fields.
#include "SampleViewPrefab.h"

#include <string>
#include <vector>

namespace sample_content {

// The prefabs' declarations, in resource order.
const std::vector<ViewPrefabDeclaration>& SampleFacilitiesPrefabDeclarations();
// Every class's stored field list, the views' and the kit's.
LayoutClassFields SampleFacilitiesClassFields();
bool SampleFacilitiesPrefabs(std::vector<ViewPrefab>& prefabs, std::string& error);
bool AddFacilitiesPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources, std::string& error);

} // namespace sample_content
