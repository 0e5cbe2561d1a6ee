#pragma once
// The shell's yes/no dialog "ConfirmationDialog" (its `ConfirmationDialog` component: caption,
// message, the yes and no buttons and the close cross), the small dialog the shell slides up to
// the screen's centre; laid out from the component's field list.
#include "SampleViewPrefab.h"

#include <string>
#include <vector>

namespace sample_content {

const ViewPrefabDeclaration& SampleConfirmationDialogDeclaration();
bool SampleConfirmationDialogPrefab(ViewPrefab& prefab, std::string& error);
bool AddConfirmationDialogPrefabResource(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources, std::string& error);

} // namespace sample_content
