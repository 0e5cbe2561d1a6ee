/*
 * Runs the deferred pre-pass for one camera. RenderDeferredLoop sorts the objects and draws them
 * once for normals, depth and a stencil code, has the lights accumulated against that stencil, and
 * then draws the objects again with the light buffer bound. Objects whose shader has no pre-pass
 * sub-shader are moved to a forward list for the caller. The screen textures borrowed on the way
 * are collected in one shared list and stay usable until ReleasePrepassTemporaries returns them to
 * the pool, so that call has to follow the last use of the outputs.
 */
#include "Camera/Camera.h"
#include "Camera/CameraUtils.h"
#include "Camera/DepthTextures.h"
#include "Camera/ImageFilters.h"
#include "Camera/LightmapSettings.h"
#include "Camera/RenderObjects.h"
#include "Camera/RendererSetup.h"
#include "Camera/ShaderServices.h"
#include "GfxDevice/GLES/GLESDeviceTypes.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GfxDeviceBatching.h"
#include "GfxDevice/ShaderProperties.h"
#include "Lights/Light.h"
#include "Lights/LightManager.h"
#include "Lights/LightProbes.h"
#include "Lights/LightsBuiltins.h"
#include "Lights/LightsInternal.h"
#include "Lights/PrePass.h"
#include "Lights/RenderLoopServices.h"
#include "Lights/RenderLoops.h"
#include "Lights/RenderSettings.h"
#include "Lights/ShadowCulling.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/TemporaryRenderTexturePool.h"
#include "Scene/Renderer/BaseRenderer.h"
#include "Scene/Renderer/Renderer.h"
#include "Shaders/Glazework/Pass.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/Texture2D.h"
#include "Textures/TextureFormat.h"
#include "Utilities/EngineServices.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using LightsInternal::SortLayer;
using LightsInternal::SortOrder;

// Pool textures still in use by global shader properties or by the outputs. They are returned
// together, not one by one as the stages finish.
std::vector<RenderTexture*> g_Temporaries;
int g_DepthNormalsMaterial = 0;

int PrepassNameID(const char* name) {
    // Interned on every use: the registry forgets its names at engine shutdown.
    FastPropertyName id;
    id.Init(name);
    return id.index;
}

bool IsGLES2Device(int kind) {
    return kind == 8 || kind == 10;
}

// Returns a texture that is already created, or null. A failed creation gives the texture back to
// the pool here; on success the caller should pass the result to AddPrepassTemporary or it is
// never released.
RenderTexture* GetScreenTemporary(int depthFormat, int colorFormat, int flags) {
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (pool == nullptr)
        return nullptr;
    RenderTexture* texture =
        pool->GetTemporary(-1, -1, depthFormat, colorFormat, flags, kRTReadWriteLinear, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetFilterMode(0);
    texture->ApplySettings();
    if (!texture->IsCreated() && !texture->Create()) {
        pool->Release(texture);
        return nullptr;
    }
    return texture;
}

// The camera-space depth of the nearest point of the bounds along the camera's view.
bool BeyondShadowDistance(const Matrix4x4f& worldToCamera, const AABB& bounds, float distance) {
    // The view looks down -z, so the sign is flipped to get a positive depth. The extents weighted
    // by the view matrix's z row give the box's half size along the view. A centre at depth 60
    // with reach 5 has its nearest point at 55: beyond a distance of 50, but not beyond 55.
    const float depth = -worldToCamera.MultiplyPoint3(bounds.center).z;
    float reach = 0.0f;
    for (int i = 0; i < 3; ++i)
        reach += bounds.extent[i] * std::fabs(worldToCamera.Get(2, i));
    return depth - reach > distance;
}

void WidenReceiverBounds(MinMaxAABB& box, const AABB& bounds) {
    box.Encapsulate(bounds.center - bounds.extent);
    box.Encapsulate(bounds.center + bounds.extent);
}

// The write mask 0xEF leaves out bit 0x10, which the lighting code inverts to mark light volumes;
// the object codes must not disturb it. Replacement happens just where the depth test passes, so
// the code that remains belongs to the visible surface.
DeviceStencilState* CreateWriteStencil(GfxDevice& device) {
    GfxStencilState s;
    s.stencilEnable = 1;
    s.readMask = 0xFF;
    s.writeMask = 0xEF;
    s.stencilFuncFront = s.stencilFuncBack = 8;       // always
    s.stencilPassOpFront = s.stencilPassOpBack = 2;   // replace
    s.stencilFailOpFront = s.stencilFailOpBack = 0;   // keep
    s.stencilZFailOpFront = s.stencilZFailOpBack = 0; // keep
    return device.CreateStencilState(s);
}

// The batch a pre-pass draw continues (static batches only).
struct PrepassBatchKey {
    // False until the first object is stored, which makes that object open a batch.
    bool valid = false;
    int transformType = 0;
    int material = 0;
    int shader = 0;
    int subShader = -1;
    std::uint32_t customHash = 0;
    float inverseScale = 0.0f;
    float lodFade = 0.0f;
    // The lightmap index and tiling are compared in the final stage alone; the base stage leaves
    // them at these defaults.
    int lightmapIndex = -1;
    Vector4f tilingOffset{1, 1, 0, 0};
};

// Tells whether an object can share the state already set for the batch. The key it is compared
// with is that of the object which opened the batch, so small differences cannot add up along a
// run. With LOD fades 0.50 and 0.55, the base stage's tolerance of 0.0625 continues the batch,
// while the final stage's 1e-6 breaks it.
bool ContinuesBatch(const PrepassBatchKey& batch, const PrepassBatchKey& key, bool staticBatched,
                    float lodTolerance, bool final) {
    if (!batch.valid || !staticBatched)
        return false;
    if (key.transformType != batch.transformType || key.material != batch.material ||
        key.shader != batch.shader || key.subShader != batch.subShader ||
        key.customHash != batch.customHash)
        return false;
    if (std::fabs(key.inverseScale - batch.inverseScale) >= 1e-6f ||
        std::fabs(key.lodFade - batch.lodFade) >= lodTolerance)
        return false;
    if (final &&
        (key.lightmapIndex != batch.lightmapIndex || key.tilingOffset.x != batch.tilingOffset.x ||
         key.tilingOffset.y != batch.tilingOffset.y || key.tilingOffset.z != batch.tilingOffset.z ||
         key.tilingOffset.w != batch.tilingOffset.w))
        return false;
    return true;
}

// Queues the object, or draws it at once when its renderer cannot be batched. The flush comes
// first in that case, so queued draws keep their place in the order and are issued before the
// object matrix changes. Null channels mean the pass could not be set, and nothing is drawn.
void AddToBatch(BatchRenderer& batcher, const RenderObjectEntry& e,
                const ChannelAssigns* channels) {
    const VisibleNode& node = *e.visibleNode;
    if (channels == nullptr)
        return;
    if (auto* batchable = dynamic_cast<BatchableRenderer*>(node.renderer)) {
        batcher.Add(batchable, e.subMeshIndex, channels, node.worldMatrix.m_Data,
                    node.transformType);
    } else {
        batcher.Flush();
        SetupObjectMatrix(node.worldMatrix, node.transformType);
        node.renderer->Render(e.subMeshIndex, *channels);
    }
}

// An index already stored in the entry wins over the lookup. A result of -1 means the shader has
// no pre-pass sub-shader, which sends the object to the forward list.
int PrepassSubShader(const RenderObjectEntry& e, LightLoopShaderServices& shaders) {
    return e.subShaderIndex != -1 ? e.subShaderIndex
                                  : shaders.GetRenderPathSubShader(e.shader, kLoopPathPrePass);
}

void SetActiveWithTargetDepth(RenderTexture* texture, const PrepassContext& context, int flags) {
    RenderSurfaceHandle color = texture->GetColorSurfaceHandle();
    RenderTexture::SetActiveBuffers(1, &color, context.targetDepth, &texture, 0, -1, flags);
}

// Goes back to the target captured at the start of the loop. A null targetTexture is valid here
// and stands for drawing to the screen.
void MakeTargetActive(const PrepassContext& context) {
    RenderSurfaceHandle color = context.targetColor;
    RenderTexture* texture = context.targetTexture;
    RenderTexture::SetActiveBuffers(1, &color, context.targetDepth, &texture, 0, -1, 0);
}

// Base stage: the normals buffer and the stencil code; the objects without a pre-pass
// sub-shader go to `forward`.
RenderTexture* RenderPrepassBase(PrepassContext& context, DynamicArray<RenderObjectEntry>& objects,
                                 const LightLayerStencilTable& layers,
                                 DynamicArray<RenderObjectEntry>& forward,
                                 MinMaxAABB& receiverBounds) {
    RenderLoop& loop = *context.loop;
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    LightLoopShaderServices& shaders = LightLoopShaderServicesSlot().Get();
    device.SetWorldTransformType(0, false);
    DeviceStencilState* stencil = CreateWriteStencil(device);

    RenderTexture* normals = GetScreenTemporary(kDepthFormatNone, kRTFormatARGB32, 0);
    if (normals == nullptr)
        return nullptr;
    // A camera that clears nothing expects the depth already in its target to survive, so in that
    // case just the colour of the normals buffer is cleared.
    const bool keepDepth = camera.GetClearFlags() == kClearNothing;
    SetActiveWithTargetDepth(normals, context, keepDepth ? kRTFlagDevice0 : 12);
    // Registered at once, so the texture is released no matter how the later stages end.
    AddPrepassTemporary(normals);
    const float clear[4] = {0, 0, 0, 0};
    device.Clear(keepDepth ? 1u : 7u, clear, 1.0f, 0);
    device.SetViewMatrix(loop.GetWorldToCamera().m_Data);

    const LightProbeData* probes = LightProbeSourceSlot().Get().GetLightProbes();
    const LightmapSettings* lightmapSettings = GetLightmapSettings();
    const bool dual = lightmapSettings != nullptr && lightmapSettings->GetLightmapsMode() == 1;
    // When light probes exist and the lightmaps are not in dual mode, probe-lit renderers get the
    // same stencil code as lightmapped ones below.
    const bool probeException = probes != nullptr && !probes->positions.empty() && !dual;
    // Without light data the distance is 0, so an object lying wholly in front of the camera
    // counts as beyond the shadows.
    const float shadowDistance =
        context.lightData != nullptr ? context.lightData->shadow.shadowDistance : 0.0f;

    BatchRenderer batcher;
    PrepassBatchKey batch;
    int batchCount = 0;
    int lastPass = -1;
    int lastRef = -1;
    const ChannelAssigns* channels = nullptr;
    for (const RenderObjectEntry& e : objects) {
        const VisibleNode& node = *e.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        const bool within =
            !BeyondShadowDistance(loop.GetWorldToCamera(), node.worldAABB, shadowDistance);
        const bool receives = within && renderer.GetReceiveShadows();
        const int sub = PrepassSubShader(e, shaders);
        // A forward object still widens the receiver box, since it can show the main light's
        // shadow too and the shadow map has to cover it.
        if (sub == -1) {
            if (receives)
                WidenReceiverBounds(receiverBounds, node.worldAABB);
            forward.PushBack(e);
            continue;
        }
        PrepassBatchKey key;
        key.valid = true;
        key.transformType = node.transformType;
        key.material = e.material;
        key.shader = e.shader;
        key.subShader = sub;
        key.customHash = renderer.GetCustomPropertiesHash();
        key.inverseScale = node.inverseScale;
        key.lodFade = node.lodFade;
        if (ContinuesBatch(batch, key, e.staticBatchKey != 0, 0.0625f, false)) {
            ++batchCount;
        } else {
            batcher.Flush();
            batch = key;
            batchCount = 1;
        }
        SetupObjectScaleAndLodFade(node.lodFade, node.inverseScale);
        ApplyRendererCustomProperties(renderer, e.material, e.shader, sub);

        // The code starts with the realtime bit and loses it for renderers whose light is baked,
        // that is lightmapped or probe-lit ones. The lights later compare these bits to choose
        // their pixels.
        std::uint32_t base = kPrepassStencilDrawn | kPrepassStencilRealtime;
        if (renderer.IsLightmapped()) {
            base = kPrepassStencilDrawn;
        } else if (probeException && renderer.GetRendererType() != kRendererTypeIntermediate) {
            const auto* full = dynamic_cast<const Renderer*>(&renderer);
            if (full != nullptr && full->GetUseLightProbes())
                base = kPrepassStencilDrawn;
        }
        if (!within)
            base |= kPrepassStencilBeyondShadows;
        const int layer = renderer.GetLayer();
        // Stays -1 for a layer outside 0 to 31 and for one without a stencil bit; both add nothing
        // to the code.
        const int layerBit = layer >= 0 && layer < 32 ? layers.bits[layer] : -1;

        const int passCount = shaders.GetPassCount(e.shader, sub);
        for (int p = 0; p < passCount; ++p) {
            if (shaders.GetPassLightMode(e.shader, sub, p) != Glazework::kLightModePrePassBase)
                continue;
            const int ref = int(base) + (layerBit >= 0 ? (1 << layerBit) : 0);
            // Queued draws depend on the old pass and stencil reference, so they are flushed
            // before either changes. Setting the count to 1 forces the state to be set below. A
            // shader with two base passes alternates between them and therefore flushes on each
            // one.
            if (p != lastPass || ref != lastRef) {
                batcher.Flush();
                batchCount = 1;
                batch = key;
            }
            // State is skipped just for an object that continues a batch with the same pass and
            // reference. It then reuses the channels kept from the object before it.
            if (!(p == lastPass && ref == lastRef && batchCount > 1)) {
                device.SetStencilState(stencil, ref);
                channels = shaders.SetPassWithShader(e.material, e.shader, sub, p);
                lastPass = p;
                lastRef = ref;
            }
            if (receives)
                WidenReceiverBounds(receiverBounds, node.worldAABB);
            AddToBatch(batcher, e, channels);
        }
    }
    batcher.Flush();
    return normals;
}

// Final stage: every pre-pass object again with its final passes, reading the light buffer.
void RenderPrepassFinal(PrepassContext& context, DynamicArray<RenderObjectEntry>& objects,
                        RenderTexture* lightBuffer) {
    RenderLoop& loop = *context.loop;
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    LightLoopShaderServices& shaders = LightLoopShaderServicesSlot().Get();
    device.SetWorldTransformType(0, false);
    MakeTargetActive(context);
    const bool srgbTarget =
        context.targetTexture == nullptr || context.targetTexture->GetSRGBReadWrite();
    // Shader output needs conversion on write when the camera works in linear space without HDR
    // and the target takes sRGB; the screen is assumed to. The setting is turned off again at the
    // end so later draws do not inherit it.
    device.SetSRGBWrite(!context.hdr && context.linear && srgbTarget);
    camera.ClearRenderTarget(true);

    const int lightBufferID = PrepassNameID("_LightBuffer");
    if (lightBuffer != nullptr) {
        lightBuffer->SetGlobalProperty(lightBufferID);
    } else {
        // Matches the colour an unlit light buffer is cleared to, so objects look unlit rather
        // than sampling whatever was bound before.
        Texture* fallback = context.hdr ? static_cast<Texture*>(GetBlackTexture())
                                        : static_cast<Texture*>(GetWhiteTexture());
        PropertySheet::Global().SetTextureWithScaleOffset(lightBufferID, fallback, 1, 1, 0, 0);
    }
    const int hdrKeyword = ShaderKeywordMap::GetOrCreate("HDR_LIGHT_PREPASS_ON");
    if (context.hdr)
        GlobalShaderKeywords().Enable(hdrKeyword);
    else
        GlobalShaderKeywords().Disable(hdrKeyword);

    RenderSettings* settings = GetRenderSettings();
    const ColorRGBAf ambient =
        settings != nullptr ? settings->GetAmbientInWorkingSpace() : ColorRGBAf(0, 0, 0, 0);
    const LightProbeData* probes = LightProbeSourceSlot().Get().GetLightProbes();
    const bool hasProbes = probes != nullptr && !probes->positions.empty();
    const LightmapTextureTable lightmaps = RendererDrawServicesSlot().Get().GetLightmaps();

    BatchRenderer batcher;
    PrepassBatchKey batch;
    int batchCount = 0;
    int lastPass = -1;
    const ChannelAssigns* channels = nullptr;
    for (const RenderObjectEntry& e : objects) {
        const int sub = PrepassSubShader(e, shaders);
        if (sub == -1)
            continue;
        const VisibleNode& node = *e.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        const bool staticBatched = e.staticBatchKey != 0;
        PrepassBatchKey key;
        key.valid = true;
        key.transformType = node.transformType;
        key.material = e.material;
        key.shader = e.shader;
        key.subShader = sub;
        key.customHash = renderer.GetCustomPropertiesHash();
        key.inverseScale = node.inverseScale;
        key.lodFade = node.lodFade;
        key.lightmapIndex = renderer.GetLightmapIndex();
        // Static batched objects share the identity transform, so tiling does not split their
        // batches. The lightmap index still does.
        key.tilingOffset =
            staticBatched ? Vector4f(1, 1, 0, 0) : renderer.GetLightmapTilingOffset();
        // The tolerance on LOD fade is far tighter than in the base stage, and lightmap values are
        // compared as well, because the batch shares them as constants.
        if (ContinuesBatch(batch, key, staticBatched, 1e-6f, true)) {
            ++batchCount;
        } else {
            batcher.Flush();
            batch = key;
            batchCount = 1;
        }
        SetupObjectScaleAndLodFade(node.lodFade, node.inverseScale);
        ApplyRendererCustomProperties(renderer, e.material, e.shader, sub);
        const int passCount = shaders.GetPassCount(e.shader, sub);
        for (int p = 0; p < passCount; ++p) {
            if (shaders.GetPassLightMode(e.shader, sub, p) != Glazework::kLightModePrePassFinal)
                continue;
            // An object that continues the batch in the same pass keeps the constants already set.
            // A new batch was flushed above, so a flush is needed here just when the pass changes.
            if (!(p == lastPass && batchCount > 1)) {
                if (p != lastPass) {
                    batcher.Flush();
                    batchCount = 1;
                    batch = key;
                }
                SetupObjectLightmaps(lightmaps, key.lightmapIndex, key.tilingOffset, false);
                // Starts from zero, so an object without probes ends up with the ambient term
                // alone.
                float sh[9][3] = {};
                auto* full = dynamic_cast<Renderer*>(&renderer);
                if (hasProbes && renderer.GetRendererType() != kRendererTypeIntermediate &&
                    full != nullptr && full->GetUseLightProbes()) {
                    float coefficients[27];
                    float weights[4];
                    float hull = 0.0f;
                    // The renderer remembers the cell found last time, which serves as the
                    // starting point of this lookup. A negative result is not stored, so the last
                    // valid cell is kept.
                    std::int32_t cell = full->GetLastLightProbeTetIndex();
                    LightProbes::Interpolate(
                        *probes, full->GetLightProbeInterpolationPosition(node.worldAABB.center),
                        coefficients, cell, weights, hull);
                    if (cell >= 0)
                        full->GetLastLightProbeTetIndex() = cell;
                    // The 27 values are nine coefficients of three colour channels each: index 14
                    // goes to sh[4][2].
                    for (int i = 0; i < 27; ++i)
                        sh[i / 3][i % 3] = coefficients[i];
                }
                sh[0][0] += ambient.r * 3.5449078f;
                sh[0][1] += ambient.g * 3.5449078f;
                sh[0][2] += ambient.b * 3.5449078f;
                // The constants have to be in place before the pass is set and the object is
                // queued.
                SetSHConstants(sh);
                channels = shaders.SetPassWithShader(e.material, e.shader, sub, p);
                lastPass = p;
            }
            AddToBatch(batcher, e, channels);
        }
    }
    batcher.Flush();
    device.SetSRGBWrite(false);
}

// The objects drawn again with their base passes into the GLES 2 device's own depth texture.
void DrawDepthWithBasePasses(const PrepassContext& context,
                             DynamicArray<RenderObjectEntry>& objects) {
    // Repeating the base passes gives the depth texture the same coverage as the normals buffer.
    // Objects are drawn one by one, without batching or stencil codes, and those without a
    // pre-pass sub-shader are skipped.
    GfxDevice& device = GetGfxDevice();
    LightLoopShaderServices& shaders = LightLoopShaderServicesSlot().Get();
    for (const RenderObjectEntry& e : objects) {
        const int sub = shaders.GetRenderPathSubShader(e.shader, kLoopPathPrePass);
        if (sub == -1)
            continue;
        const VisibleNode& node = *e.visibleNode;
        SetupObjectScaleAndLodFade(node.lodFade, node.inverseScale);
        ApplyRendererCustomProperties(*node.renderer, e.material, e.shader, sub);
        const int passCount = shaders.GetPassCount(e.shader, sub);
        for (int p = 0; p < passCount; ++p) {
            if (shaders.GetPassLightMode(e.shader, sub, p) != Glazework::kLightModePrePassBase)
                continue;
            const ChannelAssigns* channels =
                shaders.SetPassWithShader(e.material, e.shader, sub, p);
            if (channels == nullptr)
                continue;
            SetupObjectMatrix(node.worldMatrix, node.transformType);
            node.renderer->Render(e.subMeshIndex, *channels);
        }
    }
    (void)context;
    device.SetWorldTransformType(0, false);
}

} // namespace

// Hands the texture over to the shared list, which returns it to the pool later. Null is accepted,
// so callers can pass the result of a failed request.
void AddPrepassTemporary(RenderTexture* texture) {
    if (texture != nullptr)
        g_Temporaries.push_back(texture);
}

void ResetDepthNormalsMaterial() {
    g_DepthNormalsMaterial = 0;
}

// The list is cleared even when the pool is gone; otherwise it would keep pointers to textures
// that may no longer exist and release them on a later call.
void ReleasePrepassTemporaries() {
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (pool != nullptr)
        for (RenderTexture* texture : g_Temporaries)
            pool->Release(texture);
    g_Temporaries.clear();
}

// Gives the first four layers in the mask the stencil bits 3, 2, 1 and 0, in rising layer order;
// other layers get -1. A mask of 0x300 gives layer 8 bit 3 and layer 9 bit 2.
void BuildLightLayerStencilTable(LightLayerStencilTable& out, std::uint32_t mask) {
    out.mask = mask;
    out.count = 0;
    for (int layer = 0; layer < 32; ++layer) {
        out.bits[layer] = -1;
        if ((mask & (1u << layer)) != 0 && out.count < 4)
            out.bits[layer] = 3 - out.count++;
    }
}

// Finds the layers that at least one light excludes, since just those need a stencil bit. Masks
// 0xFFFFFFFF and 0xFFFFFDFF combine to 0xFFFFFDFF, whose inverse 0x200 is layer 9. Lights with
// mask 0 are skipped, because a single one would mark all 32 layers and use up the four bits.
std::uint32_t ComputeLightLayerMask() {
    const LightManager* manager = GetLightManagerPtr();
    if (manager == nullptr)
        return 0;
    std::uint32_t all = 0xFFFFFFFFu;
    bool any = false;
    for (Light* light = manager->First(); light != nullptr; light = manager->Next(*light)) {
        if (light->GetCullingMask() == 0)
            continue;
        all &= light->GetCullingMask();
        any = true;
    }
    return any ? ~all : 0u;
}

// Turns the layers a light excludes into the stencil bits that must be clear for it to light a
// pixel. If layer 9 holds bit 3, a light with mask 0xFFFFFDFF gets 8, the same bit
// RenderPrepassBase writes for objects on that layer.
std::uint32_t LightLayerStencilBits(const LightLayerStencilTable& table,
                                    std::uint32_t cullingMask) {
    std::uint32_t bits = 0;
    if (cullingMask == 0xFFFFFFFFu)
        return 0;
    for (int layer = 0; layer < 32; ++layer)
        if ((cullingMask & (1u << layer)) == 0 && table.bits[layer] >= 0)
            bits |= 1u << table.bits[layer];
    return bits;
}

// When the camera asked for a depth texture, each forward object is taken. Otherwise the depth
// serves the main light's shadow alone, so an object has to receive shadows and have a forward
// sub-shader.
void CollectForwardDepthObjects(const DynamicArray<RenderObjectEntry>& forward, bool askedDepth,
                                DynamicArray<RenderObjectEntry>& out) {
    LightLoopShaderServices& shaders = LightLoopShaderServicesSlot().Get();
    for (const RenderObjectEntry& e : forward) {
        if (!askedDepth && !(e.visibleNode->renderer->GetReceiveShadows() &&
                             shaders.GetRenderPathSubShader(e.shader, kLoopPathForward) != -1))
            continue;
        out.PushBack(e);
    }
}

// Returns 0 when the target has no depth texture in use; the lighting stage then leaves its global
// depth texture unset.
int TargetDepthTextureID(const RenderTexture* target) {
    return target != nullptr && target->IsDepthTextureInUse() ? int(target->GetSecondaryTextureID())
                                                              : 0;
}

// Layer, order and queue come first because they are set by the content. The keys after them bring
// objects with equal lightmap, batch and material next to each other, which is what lets
// ContinuesBatch join them. Batched objects precede those with key 0, and distance decides just
// between otherwise equal ones.
bool ComparePrepassObjects(const RenderObjectEntry& a, const RenderObjectEntry& b) {
    if (SortLayer(a.sortingKey) != SortLayer(b.sortingKey))
        return SortLayer(a.sortingKey) < SortLayer(b.sortingKey);
    if (SortOrder(a.sortingKey) != SortOrder(b.sortingKey))
        return SortOrder(a.sortingKey) < SortOrder(b.sortingKey);
    if (a.queue != b.queue)
        return a.queue < b.queue;
    if (a.lightmapIndex != b.lightmapIndex)
        return a.lightmapIndex < b.lightmapIndex;
    if (a.staticBatchKey != b.staticBatchKey)
        return a.staticBatchKey > b.staticBatchKey;
    if (a.material != b.material)
        return a.material < b.material;
    if (a.distance != b.distance)
        return a.distance > b.distance;
    return a.distanceSortingOrder > b.distanceSortingOrder;
}

// The stages depend on each other's results: the base stage writes the stencil and depth that the
// lights test, and the final stage reads the light buffer. Textures placed in out belong to the
// temporaries list, so the caller must not release them itself.
void RenderDeferredLoop(RenderLoop& loop, DynamicArray<RenderObjectEntry>& objects,
                        DynamicArray<RenderObjectEntry>& forward, PrepassOutputs& out) {
    out = PrepassOutputs{};
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    std::sort(objects.begin(), objects.end(), ComparePrepassObjects);

    PrepassContext context;
    context.loop = &loop;
    context.lightData = GetLightCullData(loop.GetCullResults());
    context.hdr = camera.UsesHDR();
    context.linear = GetActiveColorSpace() == 1;
    // Stands in when there is no light data, so the stages run with an empty list instead of
    // testing for null.
    static const ActiveLights kNoLights;
    const ActiveLights& lights =
        context.lightData != nullptr ? context.lightData->lights : kNoLights;

    // Shadow fade and ambient.
    Vector4f fade(0, 0, 0, 0), fadeCenter(0, 0, 0, 0);
    CalculateLightShadowData(GetShadowCameraInputs(camera), 1.0f, fade, fadeCenter);
    LightsInternal::SetBuiltinVector("ondra_LightmapFade", fade);
    LightsInternal::SetBuiltinVector("ondra_ShadowFadeCenterAndType", fadeCenter);
    if (RenderSettings* settings = GetRenderSettings()) {
        const ColorRGBAf a = settings->GetAmbientInWorkingSpace();
        // A built-in: shaders read it from the device, never from the global sheet.
        LightsInternal::SetBuiltinVector("ondra_Ambient", Vector4f(a.r, a.g, a.b, a.a));
    }

    // The camera's current target.
    context.targetTexture = RenderTexture::GetActive();
    if (context.targetTexture != nullptr && !context.targetTexture->IsCreated())
        context.targetTexture->Create();
    context.targetColor = device.GetActiveRenderColorSurface(0);
    context.targetDepth = device.GetActiveRenderDepthSurface();
    if (context.targetTexture != nullptr) {
        context.targetColor = context.targetTexture->GetColorSurfaceHandle();
        context.targetDepth = context.targetTexture->GetDepthSurfaceHandle();
    } else if (context.targetColor == nullptr) {
        // Devices that do not report their active surfaces: the camera draws to the screen.
        context.targetColor = device.GetBackBufferColorSurface();
        context.targetDepth = device.GetBackBufferDepthSurface();
    }

    LightLayerStencilTable layers;
    BuildLightLayerStencilTable(layers, ComputeLightLayerMask());
    // Turned off while the base and light stages set their own stencil states. Both ways out of
    // this function after this point turn it on again.
    Glazework::SetApplyStencilState(false);
    MinMaxAABB receivers;
    RenderTexture* normals = RenderPrepassBase(context, objects, layers, forward, receivers);
    if (normals == nullptr) {
        // No normals buffer (render textures unavailable): everything draws forward.
        Glazework::SetApplyStencilState(true);
        MakeTargetActive(context);
        // The list is rebuilt from the full object list, so the forward loop draws each object
        // exactly once.
        forward.clear();
        for (const RenderObjectEntry& e : objects)
            forward.PushBack(e);
        return;
    }
    out.depthTexture = normals;

    const int kind = device.GetRenderer();
    int depthTextureID = 0;
    if (IsGLES2Device(kind)) {
        // If this texture cannot be had, the ID stays 0 and the lights run without a new depth
        // texture being bound.
        RenderTexture* depth = GetScreenTemporary(kDepthFormat24, kRTFormatDepth, 0);
        if (depth != nullptr) {
            RenderTexture::SetActive(depth);
            AddPrepassTemporary(depth);
            const float clear[4] = {0, 0, 0, 0};
            device.Clear(7, clear, 1.0f, 0);
            device.SetViewMatrix(loop.GetWorldToCamera().m_Data);
            DrawDepthWithBasePasses(context, objects);
            out.depthTexture = depth;
            out.separateDepth = true;
            depthTextureID = depth->GetTextureID();
        }
    } else {
        depthTextureID = TargetDepthTextureID(context.targetTexture);
    }

    // Forward objects into the depth, when the camera or a shadowed main light needs them: into
    // the GLES 2 device's own depth texture, else into the target's depth beside the normals.
    const bool mainShadowed = lights.hasMainLight && !lights.lights.empty() &&
                              lights.lights[0].light->GetShadowType() != 0;
    const bool askedDepth = (camera.GetDepthTextureMode() & kDepthTextureDepth) != 0;
    Shader* depthShader = GetCameraDepthTextureShader();
    if (DepthTextureServicesSlot().Get().HasNativeDepthTextures() && !forward.empty() &&
        depthShader != nullptr && (askedDepth || mainShadowed)) {
        DynamicArray<RenderObjectEntry> depthObjects{MemLabelId{58}};
        CollectForwardDepthObjects(forward, askedDepth, depthObjects);
        if (!depthObjects.empty()) {
            // The depth surface differs by case, but the replacement draw needs a colour surface
            // too, so it writes to the one that belongs with that depth.
            RenderTexture* texture = out.separateDepth ? out.depthTexture : normals;
            RenderSurfaceHandle color = texture->GetColorSurfaceHandle();
            RenderSurfaceHandle depth =
                out.separateDepth ? out.depthTexture->GetDepthSurfaceHandle() : context.targetDepth;
            RenderTexture::SetActiveBuffers(1, &color, depth, &texture, 0, -1, 0);
            RenderObjectListWithReplacement(depthObjects, loop.GetWorldToCamera(),
                                            depthShader->GetInstanceID(), "RenderType");
        }
    }

    // The depth is copied into a texture after the forward objects were added, so the copy
    // includes them, and before the lighting, which samples it. The normals are bound with the
    // target's depth to make that depth the source of the copy.
    if (kind == 11) {
        const int depthFormat = context.targetTexture != nullptr
                                    ? context.targetTexture->GetDepthFormat()
                                    : kDepthFormat24;
        RenderTexture* depth = GetScreenTemporary(depthFormat, kRTFormatDepth, kTempFlagPoolDepth);
        if (depth != nullptr) {
            AddPrepassTemporary(depth);
            SetActiveWithTargetDepth(normals, context, 0);
            device.ResolveDepthIntoTexture(depth->GetColorSurfaceHandle(),
                                           depth->GetDepthSurfaceHandle());
            out.depthTexture = depth;
            out.separateDepth = true;
            depthTextureID = depth->GetTextureID();
        }
    }

    RenderTexture* lightBuffer = nullptr;
    // Has to run before the final stage, and with pass stencil states still off. The light buffer
    // may come back null, which both calls below accept.
    RenderPrepassLighting(context, lights, depthTextureID, normals, lightBuffer, fade, layers,
                          receivers, out.mainShadowMap);
    Glazework::SetApplyStencilState(true);
    RenderPrepassFinal(context, objects, lightBuffer);
    AddPrepassTemporary(lightBuffer);

    // Combines depth and normals into one texture when the camera asks for it. Without the shader
    // or a free texture the step is skipped and out.depthNormals stays null.
    if ((camera.GetDepthTextureMode() & 2) != 0) {
        Ondra::Material* combine = nullptr;
        if (g_DepthNormalsMaterial != 0)
            combine = dynamic_cast<Ondra::Material*>(ResolveInstanceID(g_DepthNormalsMaterial));
        if (combine == nullptr) {
            if (Shader* shader = FindLightsShader("Hidden/Internal-CombineDepthNormals")) {
                combine = Ondra::Material::CreateMaterial(*shader, 13);
                g_DepthNormalsMaterial = combine != nullptr ? combine->GetInstanceID() : 0;
            }
        }
        RenderTexture* depthNormals =
            combine != nullptr ? GetScreenTemporary(kDepthFormatNone, kRTFormatARGB32, 0) : nullptr;
        if (depthNormals != nullptr) {
            RenderTexture::SetActive(depthNormals);
            const float clear[4] = {0.5f, 0.5f, 1.0f, 1.0f};
            device.Clear(1, clear, 1.0f, 0);
            BlitWithMaterial(nullptr, depthNormals, combine->GetInstanceID(), 0, false);
            AddPrepassTemporary(depthNormals);
            depthNormals->SetGlobalProperty(PrepassNameID("_CameraDepthNormalsTexture"));
            out.depthNormals = depthNormals;
            // The blit left its own texture bound, so the camera's target is made active again for
            // whatever draws next.
            MakeTargetActive(context);
        }
    }
    // The lighting and the blit work with their own matrices, so the camera's view is set once
    // more for the draws that follow.
    device.SetViewMatrix(loop.GetWorldToCamera().m_Data);
    device.SetWorldTransformType(0, false);
}
