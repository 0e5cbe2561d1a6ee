/*
 * Translates a pass's resolved states into four descriptors (blend, depth, raster and stencil) and
 * has the current graphics device make one state object from each. The handles come back together;
 * this code keeps no copy and does not release them.
 */
#include "Shaders/Glazework/GLESPassStateObjects.h"

#include "GfxDevice/GLES/GLESDeviceTypes.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"

namespace Glazework {

namespace {

bool IsGLESRenderer(int renderer) {
    return renderer == kGfxRendererGLES20 || renderer == kGfxRendererGLES20B ||
           renderer == kGfxRendererGLES30;
}

// Narrows to a byte by clamping, where a plain cast would wrap: 256 becomes 255 rather than 0, and
// -1 becomes 0 rather than 255.
uint8_t Byte(int value) {
    return uint8_t(value < 0 ? 0 : value > 255 ? 255 : value);
}

} // namespace

DeviceStateHandles GLESPassStateObjects::Create(const ResolvedPassStates& s) {
    GfxDevice& device = GetGfxDevice();
    // The check comes before any descriptor is filled, since the descriptors are the OpenGL ES
    // devices' own types. Another renderer gets value-initialized handles.
    if (!IsGLESRenderer(device.GetRenderer()))
        return {};
    GfxBlendState blend;
    blend.srcBlend = Byte(s.srcColor);
    blend.dstBlend = Byte(s.dstColor);
    blend.srcBlendAlpha = Byte(s.srcAlpha);
    blend.dstBlendAlpha = Byte(s.dstAlpha);
    blend.blendOp = Byte(s.opColor);
    blend.blendOpAlpha = Byte(s.opAlpha);
    blend.renderTargetWriteMask = Byte(s.colorMask);
    blend.alphaTest = Byte(s.alphaFunc);
    GfxDepthState depth;
    depth.depthWrite = s.depthWrite ? 1 : 0;
    depth.depthFunc = Byte(s.depthFunc);
    GfxRasterState raster;
    raster.cullMode = s.cull;
    raster.depthBias = float(s.depthBias);
    raster.slopeScaledDepthBias = s.slopeScaledDepthBias;
    GfxStencilState stencil;
    stencil.stencilEnable = s.stencilEnabled ? 1 : 0;
    stencil.readMask = s.readMask;
    stencil.writeMask = s.writeMask;
    // Both faces use the same order of four entries: compare function, pass operation,
    // stencil-fail operation, depth-fail operation. A change to that order has to be made here for
    // front and back alike.
    stencil.stencilFuncFront = Byte(s.front[0]);
    stencil.stencilPassOpFront = Byte(s.front[1]);
    stencil.stencilFailOpFront = Byte(s.front[2]);
    stencil.stencilZFailOpFront = Byte(s.front[3]);
    stencil.stencilFuncBack = Byte(s.back[0]);
    stencil.stencilPassOpBack = Byte(s.back[1]);
    stencil.stencilFailOpBack = Byte(s.back[2]);
    stencil.stencilZFailOpBack = Byte(s.back[3]);
    DeviceStateHandles handles;
    handles.blend = device.CreateBlendState(blend);
    handles.depth = device.CreateDepthState(depth);
    handles.raster = device.CreateRasterState(raster);
    handles.stencil = device.CreateStencilState(stencil);
    return handles;
}

} // namespace Glazework
