#pragma once
// The render-state descriptions and the render-surface record as the OpenGL ES devices
// define them (the device core keeps them opaque). Descriptions are compared byte by byte,
// so they hold no padding.

#include "GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

struct GfxBlendState {
    uint8_t srcBlend = 1; // blend factor numbers: 0 zero, 1 one, ...
    uint8_t dstBlend = 0;
    uint8_t srcBlendAlpha = 1;
    uint8_t dstBlendAlpha = 0;
    uint8_t blendOp = 0; // 0 add, 1 subtract, 2 reverse subtract, 3 min, 4 max
    uint8_t blendOpAlpha = 0;
    uint8_t renderTargetWriteMask = 15;
    uint8_t alphaTest = 0; // compare function, 0 disabled
};

struct GfxDepthState {
    uint8_t depthWrite = 1;
    uint8_t depthFunc = 4; // compare function: 0 disabled, 1 never, 2 less, 3 equal, 4 lequal, ...
};

struct GfxStencilState {
    uint8_t stencilEnable = 0;
    uint8_t readMask = 255;
    uint8_t writeMask = 255;
    uint8_t stencilFuncFront = 8;
    uint8_t stencilPassOpFront = 0;
    uint8_t stencilFailOpFront = 0;
    uint8_t stencilZFailOpFront = 0;
    uint8_t stencilFuncBack = 8;
    uint8_t stencilPassOpBack = 0;
    uint8_t stencilFailOpBack = 0;
    uint8_t stencilZFailOpBack = 0;
    uint8_t padding = 0;
};

struct GfxRasterState {
    int32_t cullMode = 2; // 0 off, 1 front, 2 back
    float depthBias = 0.0f;
    float slopeScaledDepthBias = 0.0f;
};

// The description of a render surface (what a RenderSurfaceHandle points at).
struct RenderSurfaceBase {
    TextureID textureID = 0;
    int width = 0;
    int height = 0;
    int samples = 1;
    uint32_t flags = 0; // bit 1 has mips, 2 sRGB, 3 shadow compare, 7 generate mips
    bool colorSurface = true;
    bool backBuffer = false;
    bool shouldDiscard = false;
    bool shouldClear = false;
};

enum : uint32_t {
    kSurfaceHasMips = 1u << 1,
    kSurfaceSRGB = 1u << 2,
    kSurfaceShadowCompare = 1u << 3,
    kSurfaceGenerateMips = 1u << 7,
};
