#pragma once
// The prefabs of the menus and dialogs every screen can reach, laid out from their views'
// fields: the More menu ("MoreView") and its tile ("MoreItemView"), the settings dialog
// ("SettingsDialog"), the nickname dialog ("NicknameDialog"), the help dialog ("HelpDialog")
// with its section and topic ("HelpSection", "HelpTopic"), the mystery box dialog
// ("MysteryBoxDialog") with its agent, rarity and common tiles, the box's opening
// ("MysteryBoxOpenDialog", holding the tile and the carousel card its copies are made from), the
// agents check ("AgentsCheckView"), the agent picker ("AgentPicker"), the about and credits
// dialogs ("AboutGameDialog", "CreditsDialog"), the support form ("SupportView") and the bundle
// offer panel's entries ("BundleAgentItem", "BundleCommonItem", each holding a box tile).
#include "SampleViewPrefab.h"

#include <string>
#include <vector>

namespace sample_content {

// The help dialog's sections and topics are laid out at the help view's own measures and drawn
// at this scale inside the dialog's scroll view.
inline constexpr float kHelpSectionsScale = 0.5f;

// The prefabs' declarations, in resource order.
const std::vector<ViewPrefabDeclaration>& SampleCommonScreensPrefabDeclarations();
// Every class's stored field list, the views' and the kit's.
LayoutClassFields SampleCommonScreensClassFields();
bool SampleCommonScreensPrefabs(std::vector<ViewPrefab>& prefabs, std::string& error);
bool AddCommonScreensPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources, std::string& error);

} // namespace sample_content
