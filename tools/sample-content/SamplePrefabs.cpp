/*
 * Turns a fixed table of prefabs into resource objects, each pairing a resource path with a
 * callback that lays out the prefab's objects from the first path ID it is given.
 */
#include "SamplePrefabs.h"

#include "SampleLevel.h"

#include "UI/Framework/Views/Input/InputAdapter.h"

namespace sample_content {

const std::vector<SamplePrefab>& SamplePrefabs() {
    namespace input = Vorn::Tarnwick::UIIoC::Common::Views::Input;
    static const std::vector<SamplePrefab> prefabs = {
        {"InputAdapter", "InputAdapter", input::kInputNamespace},
    };
    return prefabs;
}

std::vector<data_folder_writer::DataFolderSpec::ResourceObject>
PrefabResources(const std::string& assembly) {
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject> resources;
    for (const SamplePrefab& prefab : SamplePrefabs()) {
        const std::string path = prefab.path;
        const size_t slash = path.rfind('/');
        // The part after the last slash names the root object: "A/B" gives "B", while
        // "InputAdapter" has no slash and is kept whole.
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        // The callback captures copies because it outlives this loop's locals once the list is
        // returned.
        resources.push_back(
            {path,
             [prefab, name, assembly](
                 const data_folder_writer::DataFolderSpec::CreateObject& create, int32_t first) {
                 const ScriptedObject declared{
                     first,
                     first + kPrefabTransformOffset,
                     name.c_str(),
                     {{first + kPrefabScriptOffset, first + kPrefabBehaviourOffset,
                       prefab.className, prefab.nameSpace}}};
                 AddScriptedObject(create, declared, assembly);
             }});
    }
    return resources;
}

} // namespace sample_content
