#pragma once
// The boss screens' prefabs: the boss screen ("BossScreen": the three folder tabs, the item
// table, the empty-folder text and the help button, with its three item kinds kept as inactive
// templates under the fields that name them), the fight ("BossFightView", its leaderboard and
// log entries likewise) and the five dialogs ("BossCreationDialog" with its required item,
// "BossChooseActionDialog" with its action, "BossSettingsDialog", "BossRewardListDialog" with
// its entry, "BossResultedRewardDialog"), each laid out from its view's fields.
#include "SampleViewPrefab.h"

#include <cstddef>
#include <string>
#include <vector>

namespace sample_content {

// The prefabs' declarations, in resource order, then the item templates'.
const std::vector<ViewPrefabDeclaration>& SampleBossPrefabDeclarations();
// How many of them are resource prefabs (the first ones).
std::size_t SampleBossResourcePrefabCount();
// Every class's stored field list, the views' and the kit's.
LayoutClassFields SampleBossClassFields();
// The resource prefabs, each item template grafted under its field.
bool SampleBossPrefabs(std::vector<ViewPrefab>& prefabs, std::string& error);
bool AddBossPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources, std::string& error);

} // namespace sample_content
