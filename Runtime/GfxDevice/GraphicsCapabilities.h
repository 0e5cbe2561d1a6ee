#pragma once
// The one process-wide record of what the graphics hardware can do. Created with defaults
// before start-up, filled by the device creators, only read elsewhere.

#include <cstdint>
#include <string>

enum : int {
    kTexFormatTableSize = 64,
    kRTFormatTableSize = 32,
};

// The plain-data part; the threaded device streams it, so it is byte-exact.
struct GraphicsCapabilitiesData {
    int videoMemoryMB;
    int maxVertexAttributes;
    int maxVaryingVectors;
    int maxVertexTextureUnits;
    int maxSamples;
    int maxSamplesEnum;
    int halfFloatType;
    int shaderLevel;          // 20 by default
    int shaderLimit;          // the second shader-related limit, 8 by default
    int maxAnisoLevel;        // 1
    int maxTexUnits;          // 8 (combined)
    int maxTexImageUnits;     // 1
    int maxTexCoords;         // 1 (fixed function)
    int maxTextureSize;       // 256
    int maxCubeMapSize;       // 64
    int maxRenderTextureSize; // 128 (render buffers)
    int maxMRTs;              // 1
    int npot;                 // 1 restricted, 2 full
    int npotRT;
    int reservedInts[5];
    // Fifteen consecutive support flags, true by default (the OpenGL ES set-up decides the
    // texture-format ones).
    bool hasAnisoFilter;
    bool hasMipLevelBias;
    bool hasMipMaxLevel;
    bool hasBlendMinMax;
    bool hasBGRA8888;
    bool hasDXT1;
    bool hasDXT3;
    bool hasDXT5;
    bool hasPVRTC;
    bool hasETC1;
    bool hasATC;
    bool hasRenderToTexture;
    bool hasNativeShadowMaps;
    bool hasTwoSidedStencil;
    bool hasStencilInDepthTexture;
    // Further flags.
    bool hasRenderToCubemap;      // default true
    bool hasAutoMipMapGeneration; // default true
    bool hasSRGBReadWrite;        // default true
    bool hasTiledGPU;             // default true
    bool hasComputeAlphaBlend;    // default true
    bool hasTimerQuery;
    bool clearHonoursViewport;        // default true; only the Metal set-up clears it
    bool hasRenderTextures;           // false; every device set-up sets it
    bool hasDepthRenderTextures;      // depth render textures
    bool hasPackedDepthStencil;       // packed depth-stencil
    bool hasPackedDepthStencilFormat; // second packed depth-stencil member
    bool has24BitDepth;
    bool hasDepthTextures;
    bool hasHalfFloatVertex;
    bool hasNonLinearDepth;
    bool hasMapBuffer;
    bool hasMapBufferRange;
    bool hasDiscardFramebuffer;
    bool hasHalfFloatLinear;
    bool hasDebugMarkers;
    bool hasNativeAlphaTest;
    bool hasKHRDebug;
    bool hasMultiSampleAutoResolve;
    bool hasMultiSample;
    bool hasProgramBinaryCache;
    bool hasUniformBuffers;
    bool highPrecisionFragmentDefault;
    bool isPowerVR, isMali, isAdreno, isTegra, isIntel;
    bool hasCubeMaps;    // default true
    bool derivedHighEnd; // the derived flag (UpdateDerivedCapabilities)
    bool reservedFlags[23];
    bool supportsTextureFormat[kTexFormatTableSize];
    bool supportsRenderTextureFormat[kRTFormatTableSize];
    bool reservedTail[24];
};
static_assert(sizeof(GraphicsCapabilitiesData) == 288,
              "the plain-data part of the capabilities is 288 bytes");

struct GraphicsCapabilities : GraphicsCapabilitiesData {
    GraphicsCapabilities();
    // Back to the defaults before any device filled the record.
    void ResetToDefaults();

    std::string rendererString;
    std::string vendorString;
    std::string versionString;
    std::string fixedVersionString;
    std::string driverVersionString;
};

extern GraphicsCapabilities gGraphicsCaps;
