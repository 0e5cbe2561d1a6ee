#include "Meshes/MeshesModule.h"

#include "Camera/CameraModule.h"
#include "Camera/IntermediateRenderer.h"
#include "Core/BaseObject/ObjectModelModule.h"
#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GfxDeviceModule.h"
#include "Meshes/Mesh.h"

namespace {

class MeshIntermediateServices final : public IntermediateMeshServices {
public:
    int GetSubMeshCount(Mesh& mesh) override { return mesh.GetSubMeshCount(); }
    AABB GetLocalBounds(Mesh& mesh) override { return mesh.GetBounds(); }
    MeshUserList* GetUserList(Mesh& mesh) override { return &mesh.GetIntermediateUsers(); }
};

MeshIntermediateServices g_IntermediateServices;

void RegisterMeshClasses() {
    Mesh::RegisterClass();
}
void InstallMeshServices() {
    IntermediateMeshServicesSlot().Install(&g_IntermediateServices);
}
void UninstallMeshServices() {
    IntermediateMeshServicesSlot().Reset();
}

} // namespace

const EngineModule& MeshesModule() {
    static const EngineModuleAccessor needs[] = {&ObjectModelModule, &GfxDeviceModule,
                                                 &CameraModule};
    static const EngineModule module{.name = "meshes",
                                     .needs = needs,
                                     .registerClasses = &RegisterMeshClasses,
                                     .installServices = &InstallMeshServices,
                                     .uninstallServices = &UninstallMeshServices};
    return module;
}
