#pragma once
// The craft laboratory's prefabs: the screen ("CraftLaboratoryScreen": the folder toggles, the
// badges, the help button and the grid of cards in its scroll panel), a recipe card
// ("CraftAssemblyItem"), a component card ("CraftComponentItem"), the assembly details dialog
// ("AssemblyDetailsDialog") and its component row ("RequiredComponentItem"), each laid out from
// its view's fields.
#include "SampleViewPrefab.h"

#include <string>
#include <vector>

namespace sample_content {

// The prefabs' declarations, in resource order.
const std::vector<ViewPrefabDeclaration>& SampleCraftPrefabDeclarations();
// Every class's stored field list, the views' and the kit's.
LayoutClassFields SampleCraftClassFields();
bool SampleCraftPrefabs(std::vector<ViewPrefab>& prefabs, std::string& error);
bool AddCraftPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources, std::string& error);

} // namespace sample_content
