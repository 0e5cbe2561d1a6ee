#include "DataFolderLights.h"

#include "BuiltinShaderTexts.h"

#include "Core/BaseObject/Object.h"
#include "Lights/LightVolumes.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshesModule.h"
#include "Persistence/SerializeUtility.h"
#include "Serialize/TransferFlags.h"

#include <algorithm>
#include <utility>

namespace data_folder_writer {

namespace {

constexpr int32_t kShaderClassID = 48;

// A light-volume mesh in the mesh's own stream form.
std::vector<uint8_t> LightVolumeMeshBytes(int kind) {
    std::vector<uint8_t> bytes;
    Mesh* mesh = CreateLightVolumeMesh(kind);
    if (mesh == nullptr)
        return bytes;
    WriteObjectToBytes(*mesh, bytes, kTransferReadWriteFromSerializedFile);
    DestroySingleObject(mesh);
    return bytes;
}

} // namespace

void AddBuiltinLightObjects(DataFolderSpec& spec) {
    for (const BuiltinShaderText& shader : BuiltinLightShaderTexts())
        spec.builtinObjects.emplace_back(shader.localIdentifier, kShaderClassID, shader.fileName,
                                         shader.text);
    const std::pair<int32_t, int> meshes[] = {
        {10211, kVolumeIcosphere}, {10212, kVolumeIcosahedron}, {10213, kVolumePyramid}};
    for (const auto& [local, kind] : meshes) {
        BuiltinObject mesh(local, ClassID_Mesh, GetLightVolumeMeshName(kind));
        mesh.makeBytes = [kind = kind] { return LightVolumeMeshBytes(kind); };
        spec.builtinObjects.push_back(std::move(mesh));
    }
    const EngineModule* meshesModule = &MeshesModule();
    if (std::find(spec.extraModules.begin(), spec.extraModules.end(), meshesModule) ==
        spec.extraModules.end())
        spec.extraModules.push_back(meshesModule);
}

void AddBuiltinWidgetShaders(DataFolderSpec& spec) {
    for (const BuiltinShaderText& shader : BuiltinWidgetShaderTexts())
        spec.builtinObjects.emplace_back(shader.localIdentifier, kShaderClassID, shader.fileName,
                                         shader.text);
}

void AddBuiltinCanvasShaders(DataFolderSpec& spec) {
    for (const BuiltinShaderText& shader : BuiltinCanvasShaderTexts())
        spec.builtinObjects.emplace_back(shader.localIdentifier, kShaderClassID, shader.fileName,
                                         shader.text);
}

void AddBuiltinPostProcessingShaders(DataFolderSpec& spec) {
    for (const BuiltinShaderText& shader : BuiltinPostProcessingShaderTexts())
        spec.builtinObjects.emplace_back(shader.localIdentifier, kShaderClassID, shader.fileName,
                                         shader.text);
}

} // namespace data_folder_writer
