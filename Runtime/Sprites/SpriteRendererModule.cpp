/*
 * Plugs sprite renderers into the engine through an engine module: class registration, batch
 * drawing and bounds queries. The two service objects are put in front of whatever their slots
 * held and keep that earlier service in next. Sprite requests are answered here, and the rest
 * travel down the chain. Uninstalling puts the earlier services back.
 */
#include "Sprites/SpriteRendererModule.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GfxDeviceBatching.h"
#include "Meshes/MeshesModule.h"
#include "Scene/Renderer/GameObjectBounds.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"
#include "Sprites/SpritesModule.h"

namespace {

// Sprite runs go to the sprite renderer; every other kind to the services installed before.
class SpriteBatchRenderServices final : public BatchRenderServices {
public:
    // Not owned. While it is null, Next falls back to m_Null, so calls always have a receiver.
    BatchRenderServices* next = nullptr;
    void SetupObjectMatrix(const float matrix[16], int transformType) override {
        Next().SetupObjectMatrix(matrix, transformType);
    }
    void RenderBatch(uint8_t rendererType, const BatchItem* items, int count,
                     const ChannelAssigns& channels) override {
        if (rendererType == kBatchRendererSprite)
            SpriteRenderer::RenderMultiple(items, count, channels);
        else
            Next().RenderBatch(rendererType, items, count, channels);
    }

private:
    BatchRenderServices& Next() { return next != nullptr ? *next : m_Null; }
    NullBatchRenderServices m_Null;
};

// Mesh bounds are passed down the chain, giving false at its end. Sprite bounds are answered here
// and not passed on, even on failure.
class SpriteBoundsSources final : public GameObjectBoundsSources {
public:
    GameObjectBoundsSources* next = nullptr;
    bool GetMeshFilterMeshBounds(Component& meshFilter, AABB& out) override {
        return next != nullptr && next->GetMeshFilterMeshBounds(meshFilter, out);
    }
    bool GetSpriteRendererBounds(Component& component, AABB& out) override {
        if (!component.IsDerivedFrom(SpriteRenderer::kClassID))
            return false;
        // Resolved and class-checked here because the renderer's own resolver is private. On
        // false, out is left untouched.
        Object* sprite =
            ResolveInstanceID(static_cast<SpriteRenderer&>(component).GetSprite().GetInstanceID());
        if (sprite == nullptr || !sprite->IsDerivedFrom(ClassID_Sprite))
            return false;
        out = static_cast<Sprite*>(sprite)->GetBounds();
        return true;
    }
};

// Static objects, because the slots keep plain pointers to them for as long as they are installed.
SpriteBatchRenderServices g_BatchServices;
SpriteBoundsSources g_BoundsSources;

void RegisterSpriteRendererClasses() {
    RegisterClassCallbacks(SpriteRenderer::kClassID, &SpriteRenderer::RegisterClass,
                           &SpriteRenderer::InitializeClass, nullptr,
                           &SpriteRenderer::CleanupClass);
}

void InstallSpriteRendererServices() {
    // Install returns the service it replaces, which becomes the next link. Installing twice
    // without uninstalling would make each object its own next and recurse without end.
    g_BatchServices.next = BatchRenderServicesSlot().Install(&g_BatchServices);
    g_BoundsSources.next = GameObjectBoundsSourcesSlot().Install(&g_BoundsSources);
}

void UninstallSpriteRendererServices() {
    // The earlier service is restored only if this object is still at the front, so a service
    // installed later is not thrown out.
    if (&BatchRenderServicesSlot().Get() == &g_BatchServices)
        BatchRenderServicesSlot().Install(g_BatchServices.next);
    if (&GameObjectBoundsSourcesSlot().Get() == &g_BoundsSources)
        GameObjectBoundsSourcesSlot().Install(g_BoundsSources.next);
    g_BatchServices.next = nullptr;
    g_BoundsSources.next = nullptr;
}

} // namespace

const EngineModule& SpriteRendererModule() {
    // Static like the module itself, whose needs field refers to this array after the function
    // returns.
    static const EngineModuleAccessor needs[] = {&SpritesModule, &MeshesModule};
    static const EngineModule module{.name = "sprite renderer",
                                     .needs = needs,
                                     .registerClasses = &RegisterSpriteRendererClasses,
                                     .installServices = &InstallSpriteRendererServices,
                                     .uninstallServices = &UninstallSpriteRendererServices};
    return module;
}
