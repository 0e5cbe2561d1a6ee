#pragma once
// Plain types shared by the graphics device, its programs, buffers and batching.

#include "Core/Math/Vector4.h"

#include <cstdint>

// Which device stands behind GfxDevice.
enum GfxRendererCode : int {
    kGfxRendererNone = 4,     // no device: program-text checks accept everything
    kGfxRendererGLES20 = 8,   // OpenGL ES 2.0
    kGfxRendererGLES20B = 10, // second OpenGL ES 2.0 flavour (accepted by checks, never made)
    kGfxRendererGLES30 = 11,  // OpenGL ES 3.0
    kGfxRendererMetal = 16,   // Metal
};

// Topology of draws, batches and statistics.
enum GfxPrimitiveType : int {
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5,
};

// Shader stages as the device numbers them.
enum ShaderType : int {
    kShaderNone = 0,
    kShaderVertex = 1,
    kShaderFragment = 2,
    kShaderTypeCount = 6,
};

// Transform type bits passed with world matrices: bits 0-1 normalization kind, bit 2 flip.
enum : int {
    kTransformNormalizationMask = 3,
    kTransformFlipFrontFaceBit = 4,
};

using TextureID = int;

struct RenderSurfaceBase; // described by each device's surface object
using RenderSurfaceHandle = RenderSurfaceBase*;

// State objects and descriptions of the device back ends (opaque to the base).
struct GfxBlendState;
struct GfxDepthState;
struct GfxStencilState;
struct GfxRasterState;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceStencilState;
struct DeviceRasterState;
struct TextureCombinersHandle {
    void* object = nullptr;
};
struct GPUSkinningInfo;
struct GfxPresentParams;
struct ImageReference;
struct ShaderLab_SubProgram;

// Fog as the devices keep it.
struct GfxFogParams {
    int mode = 0;
    float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float density = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
};

// One light as the devices receive it; streamed by the threaded device, so byte-exact.
struct GfxVertexLight {
    Vector4f position;      // position, or direction of a directional light (xyz)
    Vector4f spotDirection; // xyz
    Vector4f color;
    float range;
    float quadAtten;
    float spotAngle; // degrees; <= 0 for a light that is not a spot
    int type;        // 1 = directional
};
static_assert(sizeof(GfxVertexLight) == 64, "the light record is 64 bytes");

enum : int { kLightTypeDirectional = 1 };

// Vertex source channels.
enum ShaderChannel : int {
    kShaderChannelNone = -1,
    kShaderChannelVertex = 0,
    kShaderChannelNormal = 1,
    kShaderChannelColor = 2,
    kShaderChannelTexCoord0 = 3,
    kShaderChannelTexCoord1 = 4,
    kShaderChannelTangent = 5,
    kShaderChannelCount = 6,
};

enum : int { kMaxVertexStreams = 4 };

// Mapping of vertex source channels to shader inputs. Streamed by the threaded device, so
// byte-exact.
struct ChannelAssigns {
    static constexpr int kInputCount = 29;

    uint32_t targetMap = 0; // bit per bound shader input
    uint32_t sourceMap = 0; // bit per source channel used
    int8_t channels[kInputCount];
    bool directlyWired = true;

    ChannelAssigns();
    void Bind(int sourceChannel, int shaderInput);
    void Unbind(int shaderInput);
    void RecalculateIsDirectlyWired();
    int GetSourceForTarget(int shaderInput) const { return channels[shaderInput]; }
    bool operator==(const ChannelAssigns& other) const;
    bool operator!=(const ChannelAssigns& other) const { return !(*this == other); }
};
static_assert(sizeof(ChannelAssigns) == 40, "the channel assignment is 40 bytes");

// "VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT" (exact match), else -1.
int GetVertexChannelFromName(const char* name);

// The primitive count rule of the statistics (n indices or vertices of a topology).
int GetPrimitiveCount(int count, int topology);
