#include "Meshes/MeshesModule.h"

#include "Camera/CameraModule.h"
#include "Camera/IntermediateRenderer.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectModelModule.h"
#include "Core/Modules/EngineModule.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/GfxDeviceBatching.h"
#include "GfxDevice/GfxDeviceModule.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Scene/Renderer/GameObjectBounds.h"
#include "Scene/Renderer/SceneRendererModule.h"

namespace {

class MeshIntermediateServices final : public IntermediateMeshServices {
public:
    int GetSubMeshCount(Mesh& mesh) override { return mesh.GetSubMeshCount(); }
    AABB GetLocalBounds(Mesh& mesh) override { return mesh.GetBounds(); }
    MeshUserList* GetUserList(Mesh& mesh) override { return &mesh.GetIntermediateUsers(); }
};

// The device's draw routines reach meshes through here; the camera part (the current
// camera's matrix) stays the camera module's.
class MeshDrawServices final : public CameraGfxDrawServices {
public:
    VBO* GetSharedVBO(Mesh& mesh, uint32_t channelMask) override {
        return mesh.GetSharedVBO(channelMask);
    }
    int GetSubMeshCount(const Mesh& mesh) override { return mesh.GetSubMeshCount(); }
    SubMeshRange GetSubMesh(const Mesh& mesh, int index) override {
        const SubMesh* s = GetClampedSubMesh(mesh, index);
        if (s == nullptr)
            return SubMeshRange{0, 0, 0, 0, 0};
        return SubMeshRange{s->firstByte, s->indexCount, s->topology, s->firstVertex,
                            s->vertexCount};
    }
};

// The bounds of a game object's mesh filter for colliders and scripts.
class MeshBoundsSources final : public GameObjectBoundsSources {
public:
    bool GetMeshFilterMeshBounds(Component& meshFilter, AABB& out) override {
        auto* filter = dynamic_cast<MeshFilter*>(&meshFilter);
        Mesh* mesh = filter != nullptr ? filter->GetSharedMeshPointer() : nullptr;
        if (mesh == nullptr)
            return false;
        out = mesh->GetBounds();
        return true;
    }
    // Sprite renderers are not drawn by this module.
    bool GetSpriteRendererBounds(Component&, AABB&) override { return false; }
};

MeshIntermediateServices g_IntermediateServices;
MeshDrawServices g_DrawServices;
MeshBoundsSources g_BoundsSources;
GfxDrawServices* g_PreviousDrawServices = nullptr;

void RegisterMeshClasses() {
    Mesh::RegisterClass();
    RegisterClassCallbacks(MeshFilter::kClassID, &MeshFilter::RegisterClass,
                           &MeshFilter::InitializeClass, nullptr, nullptr);
    RegisterClassCallbacks(MeshRenderer::kClassID, &MeshRenderer::RegisterClass,
                           &MeshRenderer::InitializeClass, nullptr, nullptr);
}
void InstallMeshServices() {
    IntermediateMeshServicesSlot().Install(&g_IntermediateServices);
    g_PreviousDrawServices = GfxDrawServicesSlot().Install(&g_DrawServices);
    BatchRenderServicesSlot().Install(&GetMeshBatchRenderServices());
    GameObjectBoundsSourcesSlot().Install(&g_BoundsSources);
}
void UninstallMeshServices() {
    if (&GameObjectBoundsSourcesSlot().Get() == &g_BoundsSources)
        GameObjectBoundsSourcesSlot().Reset();
    if (&BatchRenderServicesSlot().Get() == &GetMeshBatchRenderServices())
        BatchRenderServicesSlot().Reset();
    if (&GfxDrawServicesSlot().Get() == &g_DrawServices)
        GfxDrawServicesSlot().Install(g_PreviousDrawServices);
    g_PreviousDrawServices = nullptr;
    IntermediateMeshServicesSlot().Reset();
}

} // namespace

const EngineModule& MeshesModule() {
    static const EngineModuleAccessor needs[] = {&ObjectModelModule, &GfxDeviceModule,
                                                 &SceneRendererModule, &CameraModule};
    static const EngineModule module{.name = "meshes",
                                     .needs = needs,
                                     .registerClasses = &RegisterMeshClasses,
                                     .installServices = &InstallMeshServices,
                                     .uninstallServices = &UninstallMeshServices};
    return module;
}
