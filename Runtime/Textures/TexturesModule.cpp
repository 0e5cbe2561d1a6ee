/*
 * Ties the textures library into engine start-up and shutdown through one static descriptor of
 * callbacks and dependencies. Installing fills one service slot, while uninstalling clears three.
 */
#include "Textures/TexturesModule.h"

#include "Core/BaseObject/ObjectModelModule.h"
#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GfxDeviceModule.h"
#include "GfxDevice/ShaderProperties.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/Cubemap.h"
#include "Textures/ImageCodecs.h"
#include "Textures/Texture3D.h"
#include "Textures/TextureServices.h"

namespace {

void RegisterTextureClasses() {
    Texture::RegisterClass();
    Texture2D::RegisterClass();
    Cubemap::RegisterClass();
    Texture3D::RegisterClass();
}

// This state is process-wide, so it would otherwise carry over into a later engine start in the
// same process, including uploads still queued and a changed decode limit.
void ShutdownTexturesModule() {
    ResetBuiltinTextures();
    ResetTextureGlobalSettings();
    Texture2D::ClearPendingUploads();
    SetImageDecodePixelLimit(kDefaultImageDecodePixelLimit);
}

void InstallTextureServices() {
    TexEnvTextureServicesSlot().Install(&TexturesTexEnvTextureServices());
}

// The colour space and reload slots are cleared too, although the install step here does not fill
// them.
void UninstallTextureServices() {
    TexEnvTextureServicesSlot().Reset();
    TextureColorSpaceSourceSlot().Reset();
    TextureReloadHooksSlot().Reset();
}

} // namespace

const EngineModule& TexturesModule() {
    // Static because the descriptor refers to this array after the function returns.
    static const EngineModuleAccessor needs[] = {&ObjectModelModule, &GfxDeviceModule};
    static const EngineModule module{.name = "textures",
                                     .needs = needs,
                                     .registerClasses = &RegisterTextureClasses,
                                     .installServices = &InstallTextureServices,
                                     .uninstallServices = &UninstallTextureServices,
                                     .shutdown = &ShutdownTexturesModule};
    return module;
}
