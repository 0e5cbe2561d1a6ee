#pragma once
// The PvP battle's prefabs: the screen ("PvpBattleScreen": both fighters' panels, the squads'
// table, the attack, retreat and help buttons and the card's spawn root, its card field naming
// the step card "PvpStepCard"), the squads' groups ("PvpAgentGroup", "PvpGearGroup") and items
// ("PvpAgentItem", "PvpGearItem"), the finishing-move dialog ("ExecutionDialog") with its move
// cards ("ExecutionItem") and the move's result ("PvpExecutionResultDialog"), and the
// matchmaking screen ("PvpMatchmakingScreen": its opponent and rank grids in the scroll view)
// with its opponent and rank items ("PvpOpponentItem", "PvpRankItem"), each laid out from its
// view's fields.
#include "SampleViewPrefab.h"

#include <string>
#include <vector>

namespace sample_content {

// The text variant of the step cards' shade shader (the built-in resource file's local id): a
// label's colour from its vertices, its coverage from its font's alpha, darkened by "_Factor".
inline constexpr int32_t kCardShadeTextShaderLocalID = 9152;
void AddBuiltinCardShadeTextShader(data_folder_writer::DataFolderSpec& spec);

// The prefabs' declarations, in resource order.
const std::vector<ViewPrefabDeclaration>& SamplePvpPrefabDeclarations();
// Every class's stored field list, the views' and the kit's.
LayoutClassFields SamplePvpClassFields();
bool SamplePvpPrefabs(std::vector<ViewPrefab>& prefabs, std::string& error);
bool AddPvpPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources, std::string& error);

} // namespace sample_content
