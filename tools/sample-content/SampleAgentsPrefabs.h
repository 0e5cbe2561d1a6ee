#pragma once
// The agent screens' prefabs: the agents screen ("AgentsScreenView": the tab toggles, the badge
// and the container of the tab), its buy and assign tab ("AgentAssignView"), a row
// ("AgentGroupView"), a card ("AgentItemView"), a preset ("TeamPresetItemView"), the train tab
// ("AgentTrainingView") and its entry ("AgentForTrainingItemView"), the evolve tab
// ("AgentEvolutionView"), the dossier
// ("AgentsDossierView") with its gear item ("AgentGearView") and the gear effect details
// ("GearEffectDetailsDialog"), the heal and slot bonus dialogs ("HealAgentDialog",
// "SlotBonusDialog"), the choices list ("AgentChoicesDialog", "AgentForEvolutionItemView"), the two
// success dialogs, the stat effects dialog and the in-game distribution dialog with its stat row
// ("InGameDistributionDialog", "InGameStatItem"), each laid out from its view's fields.
#include "SampleViewPrefab.h"

#include <string>
#include <vector>

namespace sample_content {

// The prefabs' declarations, in resource order.
const std::vector<ViewPrefabDeclaration>& SampleAgentsPrefabDeclarations();
// Every class's stored field list, the views' and the kit's.
LayoutClassFields SampleAgentsClassFields();
bool SampleAgentsPrefabs(std::vector<ViewPrefab>& prefabs, std::string& error);
bool AddAgentsPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources, std::string& error);

} // namespace sample_content
