#pragma once
// The PvE screens' prefabs: the mission screen ("PveDialog": header, action, requirements,
// special and secret blocks, bottom bar, the outcome's card roots and the nested narrative agent
// panel) and its requirement rows
// ("AgentRequirementItem", "GearRequirementItem"), the objectives screen ("ObjectivesView"), its
// row ("ObjectivesItemView") and its completion popup ("ObjectiveCompleteView"), the mission
// map's screen ("Map2DView"), region map ("Regions/region_city", areas a, b and s) and markers,
// the narrative dialog ("NarrativeDialogView") and the mission's step card ("PveStepCard": its
// face and picture drawn through the card's shade material), each laid out from its view's
// fields, and the cards that follow the step card. The mission screen carries a hidden copy of
// the step card in its frame, which it copies from; its other card fields name those cards' own
// prefabs.
#include "SampleViewPrefab.h"

#include <string>
#include <vector>

namespace sample_content {

// The step card's shade shader in the built-in resource file: the widgets' plain shader with its
// colour times "_Factor" (1 lit, lower darker).
inline constexpr int32_t kCardShadeShaderLocalID = 9151;
void AddBuiltinCardShadeShader(data_folder_writer::DataFolderSpec& spec);

// The region map every sample location shows (its "map").
inline constexpr const char* kSampleRegionMap = "Regions/region_city";

// The prefabs' declarations, in resource order.
const std::vector<ViewPrefabDeclaration>& SamplePvePrefabDeclarations();
// `firstBlock`: the index among the resources of the first prefab's block of path IDs (the
// mission screen's card fields name the cards' prefabs by their first path ID).
bool SamplePvePrefabs(std::vector<ViewPrefab>& prefabs, std::string& error, size_t firstBlock = 0);
// The path ID of the first object of the resource of block `block`.
int32_t CardPrefabPathID(size_t block);
bool AddPvePrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources, std::string& error);

} // namespace sample_content
