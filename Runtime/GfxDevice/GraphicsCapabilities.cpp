#include "GfxDevice/GraphicsCapabilities.h"

#include <cstring>

GraphicsCapabilities gGraphicsCaps;

GraphicsCapabilities::GraphicsCapabilities() {
    ResetToDefaults();
}

void GraphicsCapabilities::ResetToDefaults() {
    GraphicsCapabilitiesData& data = *this;
    std::memset(static_cast<void*>(&data), 0, sizeof(data));
    rendererString.clear();
    vendorString.clear();
    versionString.clear();
    fixedVersionString.clear();
    driverVersionString.clear();
    shaderLevel = 20;
    shaderLimit = 8;
    maxAnisoLevel = 1;
    maxTexUnits = 8;
    maxTexImageUnits = 1;
    maxTexCoords = 1;
    maxTextureSize = 256;
    maxCubeMapSize = 64;
    maxRenderTextureSize = 128;
    maxMRTs = 1;
    // The run of fifteen support flags.
    bool* run = &hasAnisoFilter;
    for (int i = 0; i < 15; ++i)
        run[i] = true;
    // The seven further flags.
    hasRenderToCubemap = true;
    hasAutoMipMapGeneration = true;
    hasSRGBReadWrite = true;
    hasTiledGPU = true;
    hasComputeAlphaBlend = true;
    hasCubeMaps = true;
    clearHonoursViewport = true;
}
