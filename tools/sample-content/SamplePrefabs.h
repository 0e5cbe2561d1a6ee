#pragma once
// The prefabs the sample's resources hold, as the prefab factory loads them by resource path:
// each a root game object named after the path's last part, carrying the view behaviour the
// path is looked up for, bound to its script asset in the same file. Only views whose classes
// stand and keep no stored field are written.

#include "DataFolderWriter.h"

#include <string>
#include <vector>

namespace sample_content {

struct SamplePrefab {
    const char* path; // the resource path, e.g. "InputAdapter"
    const char* className;
    const char* nameSpace;
};

// In resource order.
const std::vector<SamplePrefab>& SamplePrefabs();

// Path IDs within a prefab's block: the root game object (the resource), its transform, the
// behaviour, then the script asset.
inline constexpr int32_t kPrefabTransformOffset = 1;
inline constexpr int32_t kPrefabBehaviourOffset = 2;
inline constexpr int32_t kPrefabScriptOffset = 3;

// The prefabs as resource objects of the data folder; `assembly` is the game's.
std::vector<data_folder_writer::DataFolderSpec::ResourceObject>
PrefabResources(const std::string& assembly);

} // namespace sample_content
