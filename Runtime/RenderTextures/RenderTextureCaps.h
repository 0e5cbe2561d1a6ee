#pragma once
// What the render textures read of the device's capability record, named as the render
// textures use it (private to the library).

#include "GfxDevice/GraphicsCapabilities.h"
#include "Textures/Texture3D.h"

namespace RenderTextureCaps {

inline bool Enabled() {
    return gGraphicsCaps.hasRenderTextures;
}
inline bool FormatSupported(int format) {
    return format >= 0 && format < kRTFormatTableSize &&
           gGraphicsCaps.supportsRenderTextureFormat[format];
}
inline bool NativeDepthTextures() {
    return gGraphicsCaps.hasDepthTextures;
}
inline bool NativeShadowMaps() {
    return gGraphicsCaps.hasNativeShadowMaps;
}
// The depth buffer of a render texture can be sampled as a texture.
inline bool DepthBufferAsTexture() {
    return gGraphicsCaps.hasDepthTextures;
}
inline bool MipMappedRenderTextures() {
    return gGraphicsCaps.hasAutoMipMapGeneration;
}
inline bool CubeMips() {
    return gGraphicsCaps.hasRenderToCubemap;
}
inline bool VolumeMips() {
    return false;
}
inline bool MultiSampledRenderTextures() {
    return gGraphicsCaps.hasMultiSample;
}
// Multisampled surfaces are sampled directly (no separate resolve surface).
inline bool SampleMultisampledDirectly() {
    return gGraphicsCaps.hasMultiSampleAutoResolve;
}
inline bool CubeRenderTextures() {
    return gGraphicsCaps.hasRenderToCubemap;
}
inline bool VolumeRenderTextures() {
    return Texture3D::DeviceSupports3DTextures();
}
inline bool FilterDepthOrHalf() {
    return gGraphicsCaps.hasHalfFloatLinear;
}
inline int NonPowerOfTwoRenderTextures() {
    return gGraphicsCaps.npotRT;
}
inline int MaxRenderTextureSize() {
    return gGraphicsCaps.maxRenderTextureSize;
}

} // namespace RenderTextureCaps
