/*
 * Ties the text mesh cache to the engine's start and stop. Installing the services puts a hook in
 * the fonts' slot that empties the cache when it is called, and uninstalling clears the slot. The
 * module names fonts and meshes as its needs, since cached entries use both.
 */
#include "Text/TextModule.h"

#include "Core/Modules/EngineModule.h"
#include "Fonts/FontTextureServices.h"
#include "Fonts/FontsModule.h"
#include "Meshes/MeshesModule.h"
#include "Text/TextMeshGenerator.h"

namespace {

class TextMeshFlush final : public FontTextureRebuildHooks {
public:
    void FlushTextMeshes() override { TextMeshGenerator::FlushAll(); }
};

// Static, because the slot is given its address.
TextMeshFlush g_Flush;

void InstallTextServices() {
    FontTextureRebuildHooksSlot().Install(&g_Flush);
}
void UninstallTextServices() {
    FontTextureRebuildHooksSlot().Reset();
}
void ShutdownTextModule() {
    // Clearing the default font also resets its lookup, so a later start searches the built-in
    // resources again.
    TextMeshGenerator::FlushAll();
    TextMeshGenerator::SetDefaultFont(nullptr);
}

} // namespace

const EngineModule& TextModule() {
    static const EngineModuleAccessor needs[] = {&FontsModule, &MeshesModule};
    static const EngineModule module{.name = "text",
                                     .needs = needs,
                                     .installServices = &InstallTextServices,
                                     .uninstallServices = &UninstallTextServices,
                                     .shutdown = &ShutdownTextModule};
    return module;
}
