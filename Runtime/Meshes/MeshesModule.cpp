/*
 * Registers the mesh component classes and connects meshes to the service slots through which the
 * camera, device, scene and player code reach them. Small adapter objects with static lifetime
 * translate those calls into calls on Mesh, MeshFilter and SkinnedMeshRenderer. The player render
 * and unused-asset adapters also keep what was in their slot before and forward to it, so they
 * form a chain. Installing fills the slots and uninstalling puts back the earlier state;
 * MeshesModule hands both functions to the module system together with the modules that must be
 * there first.
 */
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
#include "Meshes/SkinnedMeshRenderer.h"
#include "Meshes/SkinningSeams.h"
#include "Player/PlayerSeams.h"
#include "Scene/Renderer/CollectUnusedAssets.h"
#include "Scene/Renderer/GameObjectBounds.h"
#include "Scene/Renderer/SceneRendererModule.h"

namespace {

class MeshIntermediateServices final : public IntermediateMeshServices {
public:
    int GetSubMeshCount(Mesh& mesh) override { return mesh.GetSubMeshCount(); }
    AABB GetLocalBounds(Mesh& mesh) override { return mesh.GetBounds(); }
    // The list lives inside the mesh, so the pointer is good only as long as the mesh is.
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
        // An index past the end gives the last sub-mesh: with three of them, index 5 yields number
        // 2. A mesh with none yields a range of zeros, so callers get nothing to draw instead of a
        // null.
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
        // A component of another type and a filter whose mesh does not resolve both return false,
        // and the output is then left unwritten.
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

// A mesh filter's mesh for the unused-asset collector, which marks it through here alone; the
// rest goes to what was installed before.
class MeshAssetHooks final : public UnusedAssetCollectorHooks {
public:
    UnusedAssetCollectorHooks* next = nullptr;
    // Falls back to a do-nothing object while no earlier hooks are known, so the forwarding
    // methods need no null check.
    UnusedAssetCollectorHooks& Next() { return next != nullptr ? *next : m_Fallback; }
    int GetMeshFilterMesh(Component& meshFilter) override {
        // Returns the stored instance ID without resolving the mesh. Only components that are not
        // mesh filters are passed down the chain.
        if (auto* filter = dynamic_cast<MeshFilter*>(&meshFilter))
            return filter->GetSharedMesh();
        return Next().GetMeshFilterMesh(meshFilter);
    }
    // The slot holds a single object, so what this class does not handle must be forwarded, or the
    // earlier hooks would lose the call.
    int GetColliderMaterial(Component& collider) override {
        return Next().GetColliderMaterial(collider);
    }
    int GetMeshColliderMesh(Component& meshCollider) override {
        return Next().GetMeshColliderMesh(meshCollider);
    }
    void UnloadUnusedStreams() override { Next().UnloadUnusedStreams(); }

private:
    NullUnusedAssetCollectorHooks m_Fallback;
};

// The player's render steps as installed before this module, with the per-frame skinning of
// the skin list added.
class SkinningPlayerRenderModule final : public PlayerRenderModule {
public:
    PlayerRenderModule* next = nullptr;
    PlayerRenderModule& Next() { return next != nullptr ? *next : m_Null; }
    void SendBecameInvisible() override { Next().SendBecameInvisible(); }
    void UpdateAllSkinnedMeshes() override {
        // Skinning of this module's list runs first, then the step installed earlier.
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true, nullptr);
        Next().UpdateAllSkinnedMeshes();
    }
    void ClearIntermediateRenderers() override { Next().ClearIntermediateRenderers(); }
    void RenderOffscreenCameras() override { Next().RenderOffscreenCameras(); }
    void RenderCameras() override { Next().RenderCameras(); }
    bool GetLightmapSettings(Object& settings, int& mode, int& count) override {
        return Next().GetLightmapSettings(settings, mode, count);
    }
    void AppendLightmaps(Object& current, Object& loaded) override {
        Next().AppendLightmaps(current, loaded);
    }
    bool HasLODManager() override { return Next().HasLODManager(); }
    void SetLODBias(float bias) override { Next().SetLODBias(bias); }
    void SetMaximumLODLevel(int level) override { Next().SetMaximumLODLevel(level); }

private:
    NullPlayerRenderModule m_Null;
};

// The slots keep plain pointers to these objects, which is why they are globals and not created on
// install.
MeshIntermediateServices g_IntermediateServices;
SkinningPlayerRenderModule g_PlayerRenderModule;
MeshDrawServices g_DrawServices;
MeshBoundsSources g_BoundsSources;
MeshAssetHooks g_AssetHooks;
DeviceGPUSkinningSetup g_GPUSkinningSetup;
// Kept only to be put back on uninstall; MeshDrawServices does not forward to it.
GfxDrawServices* g_PreviousDrawServices = nullptr;

void RegisterMeshClasses() {
    Mesh::RegisterClass();
    RegisterClassCallbacks(MeshFilter::kClassID, &MeshFilter::RegisterClass,
                           &MeshFilter::InitializeClass, nullptr, nullptr);
    RegisterClassCallbacks(MeshRenderer::kClassID, &MeshRenderer::RegisterClass,
                           &MeshRenderer::InitializeClass, nullptr, nullptr);
    // The only one of these three registrations with a cleanup callback, passed as the last
    // argument.
    RegisterClassCallbacks(SkinnedMeshRenderer::kClassID, &SkinnedMeshRenderer::RegisterClass,
                           &SkinnedMeshRenderer::InitializeClass, nullptr,
                           &SkinnedMeshRenderer::CleanupClass);
}
// Install returns the previous occupant, which becomes the next link. Run it once per uninstall: a
// second run would get this module's own object back as next, and forwarding would then call
// itself without end.
void InstallMeshServices() {
    IntermediateMeshServicesSlot().Install(&g_IntermediateServices);
    g_PreviousDrawServices = GfxDrawServicesSlot().Install(&g_DrawServices);
    BatchRenderServicesSlot().Install(&GetMeshBatchRenderServices());
    GameObjectBoundsSourcesSlot().Install(&g_BoundsSources);
    g_PlayerRenderModule.next = PlayerRenderModuleSlot().Install(&g_PlayerRenderModule);
    g_AssetHooks.next = UnusedAssetCollectorHooksSlot().Install(&g_AssetHooks);
    // GPU skinning runs where the device makes skinning states and the player settings ask.
    GPUSkinningSetupSlot().Install(&g_GPUSkinningSetup);
}
void UninstallMeshServices() {
    // Reset only if the slot still holds this module's object; one installed later by other code
    // stays in place. The same test guards the other slots that are compared below.
    if (&GPUSkinningSetupSlot().Get() == &g_GPUSkinningSetup)
        GPUSkinningSetupSlot().Reset();
    if (&UnusedAssetCollectorHooksSlot().Get() == &g_AssetHooks)
        UnusedAssetCollectorHooksSlot().Install(g_AssetHooks.next);
    // Cleared after the slot has been restored from it. Code that still forwards here then ends at
    // the fallback object.
    g_AssetHooks.next = nullptr;
    if (&PlayerRenderModuleSlot().Get() == &g_PlayerRenderModule)
        PlayerRenderModuleSlot().Install(g_PlayerRenderModule.next);
    g_PlayerRenderModule.next = nullptr;
    if (&GameObjectBoundsSourcesSlot().Get() == &g_BoundsSources)
        GameObjectBoundsSourcesSlot().Reset();
    // The comparison relies on GetMeshBatchRenderServices returning the same object on each call.
    if (&BatchRenderServicesSlot().Get() == &GetMeshBatchRenderServices())
        BatchRenderServicesSlot().Reset();
    if (&GfxDrawServicesSlot().Get() == &g_DrawServices)
        GfxDrawServicesSlot().Install(g_PreviousDrawServices);
    g_PreviousDrawServices = nullptr;
    IntermediateMeshServicesSlot().Reset();
}

} // namespace

const EngineModule& MeshesModule() {
    // Dependencies are listed as functions, so no other module object has to exist yet when this
    // table is built. Both statics last for the whole run, as the returned reference requires.
    static const EngineModuleAccessor needs[] = {&ObjectModelModule, &GfxDeviceModule,
                                                 &SceneRendererModule, &CameraModule};
    static const EngineModule module{.name = "meshes",
                                     .needs = needs,
                                     .registerClasses = &RegisterMeshClasses,
                                     .installServices = &InstallMeshServices,
                                     .uninstallServices = &UninstallMeshServices};
    return module;
}
