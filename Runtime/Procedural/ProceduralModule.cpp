/*
 * Connects the procedural materials to the rest of the engine through four service slots: the
 * substance kit, the texture reload hooks, the player's loading hooks and the cloning of material
 * instances. The module descriptor at the end hands out the install, uninstall and shutdown
 * functions, and installing puts pointers to the static objects defined here into the slots. The
 * player hooks look the material system up on every call and do nothing while there is none. The
 * reload hooks also remember the hooks they displaced, and uninstalling puts those back.
 */
#include "Procedural/ProceduralModule.h"

#include "Core/Modules/EngineModule.h"
#include "Player/PlayerSeams.h"
#include "Procedural/ProceduralMaterial.h"
#include "Procedural/ProceduralMaterialSystem.h"
#include "Procedural/SubstanceKit.h"
#include "Shaders/ShadersModule.h"
#include "Textures/TextureServices.h"
#include "Textures/TexturesModule.h"

namespace {

// After every texture reload procedural materials regenerate (or drop) their textures. The
// sprites' pass goes on to whatever hooks were installed before these (the sprites module's,
// when it booted first), so the two modules may boot in either order.
class ProceduralReloadHooks final : public TextureReloadHooks {
public:
    void ReloadProceduralMaterials(bool unload, bool reload) override {
        ProceduralMaterial::ReloadAll(unload, reload);
    }
    void MarkAllSpriteUVsDirty() override {
        if (previous != nullptr)
            previous->MarkAllSpriteUVsDirty();
    }
    TextureReloadHooks* previous = nullptr;
};

// The player's loading reaches the system (when one was created) through these.
class ProceduralPlayerHooks final : public PlayerProceduralModule {
public:
    void CountLevelLoad() override {
        if (ProceduralMaterialSystem* system = GetProceduralMaterialSystem())
            system->IncrementLoadCounter();
    }
    void UpdateWhileLoading(bool finishingLoad) override {
        ProceduralMaterialSystem* system = GetProceduralMaterialSystem();
        if (system != nullptr && !system->IsCurrentLoadDone())
            system->Update(finishingLoad ? 1 : 0);
    }
    void WaitForAll(float* progress, float weight) override {
        ProceduralMaterialSystem* system = GetProceduralMaterialSystem();
        if (system == nullptr)
            return;
        // The record lives in this stack frame, so it is valid only until WaitForAll returns.
        ProceduralProgress record;
        record.output = progress;
        record.weight = weight;
        system->WaitForAll(&record);
    }
};

// Material::CreateInstance of a procedural material makes a procedural clone.
class ProceduralInstances final : public Ondra::ProceduralMaterialInstances {
public:
    Ondra::Material* CloneForInstance(const Ondra::Material& source) override {
        // The class test is what makes the cast below valid. Null tells the caller that no
        // procedural clone was made.
        if (source.GetClassID() != ProceduralMaterial::kClassID)
            return nullptr;
        return ProceduralMaterial::CloneForInstance(static_cast<const ProceduralMaterial&>(source));
    }
};

BuiltinSubstanceKit g_Kit;
ProceduralInstances g_Instances;
ProceduralReloadHooks g_ReloadHooks;
ProceduralPlayerHooks g_PlayerHooks;

void InstallProceduralServices() {
    SubstanceKitSlot().Install(&g_Kit);
    // Install returns the hooks it displaces. They must be kept, both for forwarding the sprites'
    // pass and for restoring them on uninstall.
    g_ReloadHooks.previous = TextureReloadHooksSlot().Install(&g_ReloadHooks);
    PlayerProceduralModuleSlot().Install(&g_PlayerHooks);
    Ondra::ProceduralMaterialInstancesSlot().Install(&g_Instances);
}

void UninstallProceduralServices() {
    Ondra::ProceduralMaterialInstancesSlot().Reset();
    PlayerProceduralModuleSlot().Reset();
    SubstanceKitSlot().Reset();
    // The displaced hooks go back into the slot instead of leaving it empty. The pointer is
    // cleared only after it has been used here.
    TextureReloadHooksSlot().Install(g_ReloadHooks.previous);
    g_ReloadHooks.previous = nullptr;
}

void ShutdownProceduralModule() {
    DestroyProceduralMaterialSystem();
}

} // namespace

const EngineModule& ProceduralModule() {
    // Static storage, because the descriptor still refers to this list after the function has
    // returned.
    static const EngineModuleAccessor needs[] = {&TexturesModule, &ShadersModule};
    static const EngineModule module{.name = "procedural",
                                     .needs = needs,
                                     .installServices = &InstallProceduralServices,
                                     .uninstallServices = &UninstallProceduralServices,
                                     .shutdown = &ShutdownProceduralModule};
    return module;
}
