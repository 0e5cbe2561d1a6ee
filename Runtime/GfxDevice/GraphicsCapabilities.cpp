/*
 * Gives the shared capability record a known set of starting values, at construction and again on
 * each call of ResetToDefaults. The reset clears everything first and then raises selected limits
 * and flags, so whatever is not named below stays zero or false.
 */
#include "GfxDevice/GraphicsCapabilities.h"

#include <cstring>
#include <initializer_list>

// Constructed during static initialization, so the defaults are in place before main runs. Static
// constructors in other source files can't count on that order.
GraphicsCapabilities gGraphicsCaps;

GraphicsCapabilities::GraphicsCapabilities() {
    ResetToDefaults();
}

void GraphicsCapabilities::ResetToDefaults() {
    GraphicsCapabilitiesData& data = *this;
    // The reference narrows sizeof to the plain data base, which keeps the strings out of the
    // memset; overwriting their bytes would break them, so they are cleared one by one. This must
    // come before the assignments below.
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
    // The run of fifteen support flags, each by name: the members are separate objects, so a
    // pointer walked from the first would step outside it.
    for (bool GraphicsCapabilitiesData::*flag :
         {&GraphicsCapabilitiesData::hasAnisoFilter, &GraphicsCapabilitiesData::hasMipLevelBias,
          &GraphicsCapabilitiesData::hasMipMaxLevel, &GraphicsCapabilitiesData::hasBlendMinMax,
          &GraphicsCapabilitiesData::hasBGRA8888, &GraphicsCapabilitiesData::hasDXT1,
          &GraphicsCapabilitiesData::hasDXT3, &GraphicsCapabilitiesData::hasDXT5,
          &GraphicsCapabilitiesData::hasPVRTC, &GraphicsCapabilitiesData::hasETC1,
          &GraphicsCapabilitiesData::hasATC, &GraphicsCapabilitiesData::hasRenderToTexture,
          &GraphicsCapabilitiesData::hasNativeShadowMaps,
          &GraphicsCapabilitiesData::hasTwoSidedStencil,
          &GraphicsCapabilitiesData::hasStencilInDepthTexture})
        this->*flag = true;
    // The seven further flags.
    hasRenderToCubemap = true;
    hasAutoMipMapGeneration = true;
    hasSRGBReadWrite = true;
    hasTiledGPU = true;
    hasComputeAlphaBlend = true;
    hasCubeMaps = true;
    clearHonoursViewport = true;
}
