#include "Procedural/ProceduralModule.h"

#include "Core/Modules/EngineModule.h"
#include "Procedural/ProceduralMaterial.h"
#include "Procedural/ProceduralMaterialSystem.h"
#include "Procedural/SubstanceKit.h"
#include "Textures/TextureServices.h"
#include "Textures/TexturesModule.h"

namespace {

// After every texture reload procedural materials regenerate (or drop) their textures.
// Sprites are not built yet: their pass does nothing.
class ProceduralReloadHooks final : public TextureReloadHooks {
public:
    void ReloadProceduralMaterials(bool unload, bool reload) override {
        ProceduralMaterial::ReloadAll(unload, reload);
    }
    void MarkAllSpriteUVsDirty() override {}
};

BuiltinSubstanceKit g_Kit;
ProceduralReloadHooks g_ReloadHooks;

void InstallProceduralServices() {
    SubstanceKitSlot().Install(&g_Kit);
    TextureReloadHooksSlot().Install(&g_ReloadHooks);
}

void UninstallProceduralServices() {
    SubstanceKitSlot().Reset();
    TextureReloadHooksSlot().Reset();
}

void ShutdownProceduralModule() {
    DestroyProceduralMaterialSystem();
}

} // namespace

const EngineModule& ProceduralModule() {
    static const EngineModuleAccessor needs[] = {&TexturesModule};
    static const EngineModule module{.name = "procedural",
                                     .needs = needs,
                                     .installServices = &InstallProceduralServices,
                                     .uninstallServices = &UninstallProceduralServices,
                                     .shutdown = &ShutdownProceduralModule};
    return module;
}
