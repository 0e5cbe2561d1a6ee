#include "Sprites/SpritesModule.h"

#include "Core/Modules/EngineModule.h"
#include "Sprites/Sprite.h"
#include "Textures/TextureServices.h"
#include "Textures/TexturesModule.h"

namespace {

// After every texture reload each sprite recomputes its texture coordinates. The procedural
// materials' pass goes on to whatever hooks were installed before these (the procedural
// module's, when it booted first), so the two modules may boot in either order.
class SpriteReloadHooks final : public TextureReloadHooks {
public:
    void ReloadProceduralMaterials(bool unload, bool reload) override {
        if (previous != nullptr)
            previous->ReloadProceduralMaterials(unload, reload);
    }
    void MarkAllSpriteUVsDirty() override { Sprite::MarkAllUVsDirty(); }
    TextureReloadHooks* previous = nullptr;
};

SpriteReloadHooks g_ReloadHooks;

void InstallSpriteServices() {
    g_ReloadHooks.previous = TextureReloadHooksSlot().Install(&g_ReloadHooks);
}

void UninstallSpriteServices() {
    TextureReloadHooksSlot().Install(g_ReloadHooks.previous);
    g_ReloadHooks.previous = nullptr;
}

} // namespace

const EngineModule& SpritesModule() {
    static const EngineModuleAccessor needs[] = {&TexturesModule};
    static const EngineModule module{.name = "sprites",
                                     .needs = needs,
                                     .registerClasses = &Sprite::RegisterClass,
                                     .installServices = &InstallSpriteServices,
                                     .uninstallServices = &UninstallSpriteServices};
    return module;
}
