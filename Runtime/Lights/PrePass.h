#pragma once
// The light pre-pass render path. A base stage draws every opaque object that has a pre-pass
// sub-shader into a normals buffer that shares the camera target's depth and stencil buffer,
// writing a stencil code per pixel (drawn by the pre-pass, lit in real time, beyond the shadow
// distance, the light-layer bit of its layer); a lighting stage draws every visible light's
// volume into a light buffer, limited by that code; a final stage draws the objects again
// reading the light buffer. Objects without a pre-pass sub-shader go back to the forward
// loop. Main thread only.

#include "Camera/RenderManager.h"
#include "Core/Containers/DynamicArray.h"
#include "Core/Math/Vector4.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

class RenderTexture;
struct ActiveLight;
struct ActiveLights;
struct LightCullData;
struct ShadowCullData;

// The stencil code of the base stage.
enum : std::uint32_t {
    kPrepassStencilDrawn = 0x80,
    kPrepassStencilRealtime = 0x40,
    kPrepassStencilBeyondShadows = 0x20,
    kPrepassStencilVolumeMark = 0x10,
};

// Which stencil bit (3 down to 0) each layer's objects carry: the first four layers, in layer
// order, that some light's culling mask excludes.
struct LightLayerStencilTable {
    std::uint32_t mask = 0;
    int bits[32];
    int count = 0;
};
void BuildLightLayerStencilTable(LightLayerStencilTable& out, std::uint32_t mask);
// The complement of the AND of the culling masks of the registered lights whose mask is not 0
// (0 when there are none).
std::uint32_t ComputeLightLayerMask();
// The OR of the stencil bits of the layers a culling mask excludes.
std::uint32_t LightLayerStencilBits(const LightLayerStencilTable& table, std::uint32_t cullingMask);

// The pre-pass drawing order (true when a goes first).
bool ComparePrepassObjects(const RenderObjectEntry& a, const RenderObjectEntry& b);

// What one camera render of the pre-pass shares between its stages.
struct PrepassContext {
    RenderLoop* loop = nullptr;
    LightCullData* lightData = nullptr;
    RenderSurfaceHandle targetColor = nullptr;
    RenderSurfaceHandle targetDepth = nullptr;
    RenderTexture* targetTexture = nullptr;
    bool hdr = false;
    bool linear = false;
};

struct PrepassOutputs {
    RenderTexture* depthTexture = nullptr;
    RenderTexture* depthNormals = nullptr;
    RenderTexture* mainShadowMap = nullptr;
    bool separateDepth = false;
};

// The whole path over the opaque list (sorted in place); the objects without a pre-pass
// sub-shader are appended to `forward`.
void RenderDeferredLoop(RenderLoop& loop, DynamicArray<RenderObjectEntry>& objects,
                        DynamicArray<RenderObjectEntry>& forward, PrepassOutputs& out);

// The lighting stage: every visible light into the light buffer (created on the first light,
// or the 16 x 16 empty buffer when none drew).
void RenderPrepassLighting(PrepassContext& context, const ActiveLights& lights, int depthTextureID,
                           RenderTexture* normals, RenderTexture*& outLightBuffer,
                           const Vector4f& shadowFade, const LightLayerStencilTable& layers,
                           MinMaxAABB receiverBounds, RenderTexture*& outMainShadowMap);

// The forward objects drawn into the pre-pass depth before the lights read it: all of them when
// the camera asks for a depth texture, else only those that receive shadows and have a forward
// sub-shader (the main light's screen-space shadows fall on them).
void CollectForwardDepthObjects(const DynamicArray<RenderObjectEntry>& forward, bool askedDepth,
                                DynamicArray<RenderObjectEntry>& out);
// The texture that reads a target's depth buffer, 0 when it has none (or is the back buffer).
int TargetDepthTextureID(const RenderTexture* target);

// Which pre-pass textures the objects the forward loop drew also go into: the depth texture
// (transparent stage only, native depth textures, asked for by the camera, depth shader
// present) and the depth-normals texture (both stages, when the pre-pass made it, the camera
// asks for it and its shader is present).
struct DepthTextureTargets {
    bool depth = false;
    bool depthNormals = false;
};
struct DepthTextureTargetInputs {
    bool opaqueStage = true;
    bool hasDepthTexture = false;
    bool hasDepthNormals = false;
    bool listEmpty = true;
    bool nativeDepthTextures = false;
    int depthTextureMode = 0;
    bool depthShader = false;
    bool depthNormalsShader = false;
};
DepthTextureTargets ChooseDepthTextureTargets(const DepthTextureTargetInputs& in);
// Draws the list into those textures with the camera depth shaders (tag "RenderType"), then
// sets the camera up again for its target.
void RenderIntoDepthTextures(RenderLoop& loop, const PrepassOutputs& outputs,
                             const DynamicArray<RenderObjectEntry>& list, bool opaqueStage);

// Temporary render textures of the camera being rendered, given back to the pool when its
// render ends (the transparent objects may still read them).
void AddPrepassTemporary(RenderTexture* texture);
void ReleasePrepassTemporaries();
// Forgets the cached lighting, collection and depth-normals materials and the light-volume
// meshes (their instance IDs mean other objects once the engine has started again).
void ResetPrepassCaches();
void ResetDepthNormalsMaterial();
