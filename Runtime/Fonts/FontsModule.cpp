/*
 * Ties the Font class into the engine's module system: class registration hands over Font's
 * callbacks, service removal empties the rebuild hooks slot, and shutdown puts the pixel-copy flag
 * back to its default, clear.
 */
#include "Fonts/FontsModule.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectModelModule.h"
#include "Core/Modules/EngineModule.h"
#include "Fonts/Font.h"
#include "Fonts/FontTextureServices.h"
#include "GfxDevice/GfxDeviceModule.h"
#include "Textures/TexturesModule.h"

namespace {

void RegisterFontClasses() {
    RegisterClassCallbacks(ClassID_Font, &Font::RegisterClass, &Font::InitializeClass, nullptr,
                           &Font::CleanupClass);
}

void UninstallFontServices() {
    FontTextureRebuildHooksSlot().Reset();
}

void ShutdownFontsModule() {
    SetFontTexturePixelCopy(false);
}

} // namespace

const EngineModule& FontsModule() {
    // Both statics are built on the first call and live on, so the returned reference and the
    // needs array stay valid after return.
    static const EngineModuleAccessor needs[] = {&ObjectModelModule, &GfxDeviceModule,
                                                 &TexturesModule};
    static const EngineModule module{.name = "fonts",
                                     .needs = needs,
                                     .registerClasses = &RegisterFontClasses,
                                     .uninstallServices = &UninstallFontServices,
                                     .shutdown = &ShutdownFontsModule};
    return module;
}
