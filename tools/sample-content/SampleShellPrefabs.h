#pragma once
// The UI shell's prefabs, as its registrations and views look them up: the start-up screen
// "Baked/StartupUIRoot" (its own UI root and event camera, made at the root of the scene), the
// downloading dialog "Baked/DownloadingDialog", "RegionLockedDialog" (with a screen-blocker view
// over its own blocking layer), the system dialogs "NetworkErrorDialog" and "FatalErrorDialog",
// the small dialog "NotEnoughResourcesDialog" and the tiles "SimpleAgentItem" and
// "SimpleGearItem". Each root carries its view (and, for the dialogs the shell slides in, the
// slide appearance with its tweens); every widget a view's stored fields name is a child
// carrying the widget kit's component. Written from declared trees (SampleLayout.h) whose stored
// fields are checked against the classes' field lists.
#include "DataFolderWriter.h"
#include "SampleContent.h"
#include "SampleLayout.h"

#include <string>
#include <vector>

namespace sample_content {

struct ShellPrefab {
    std::string path; // the resource path the registrations load
    LayoutNode root;
};

// The stored field lists of every class the shell's prefabs write a record of.
LayoutClassFields ShellPrefabClassFields();

// The prefabs in resource order. False with an error naming the class and field when a
// written record does not match its class's list in `classes` (or it has none).
bool SampleShellPrefabs(std::vector<ShellPrefab>& prefabs, std::string& error);
bool SampleShellPrefabs(std::vector<ShellPrefab>& prefabs, const LayoutClassFields& classes,
                        std::string& error);

// Appends the prefabs to the data folder's resource objects, each in the block of path IDs its
// place in the list gives it.
bool AddShellPrefabResources(const std::string& assembly,
                             std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& into,
                             std::string& error);

// The text keys the shell's screens, dialogs and stat mappers name, with their English texts.
std::vector<CatalogueKey> ShellCatalogueKeys();

} // namespace sample_content
