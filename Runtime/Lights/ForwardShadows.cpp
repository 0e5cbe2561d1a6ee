/*
 * Renders a forward light's shadow map and publishes the global shader values with which receivers
 * sample it. RenderLightShadow comes first and leaves the texture and the first shadow matrix in
 * the light's record; SetShadowReceiverValues reads both from there, and ReleaseShadowMap hands
 * the texture back to the pool. Where the render caps ask for it, a directional light takes a
 * detour: its receivers are sorted and drawn into a screen-size texture, which then replaces the
 * map in the record. The steps share device, keyword and active-target state, so their order
 * matters.
 */
#include "Lights/ForwardShadows.h"

#include "Camera/Camera.h"
#include "Camera/RendererSetup.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GfxDeviceBatching.h"
#include "GfxDevice/ShaderProperties.h"
#include "Lights/Light.h"
#include "Lights/LightRenderCaps.h"
#include "Lights/LightsInternal.h"
#include "Lights/RenderLoopServices.h"
#include "Lights/ShadowBlur.h"
#include "Lights/ShadowKeywords.h"
#include "Lights/ShadowMaps.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/TemporaryRenderTexturePool.h"
#include "Scene/Renderer/BaseRenderer.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

int ShadowMapTextureName() {
    // Interned on every call: the registry forgets its names when the engine shuts down and
    // hands out new IDs afterwards, so an ID kept in a static would go stale.
    FastPropertyName name;
    name.Init("_ShadowMapTexture");
    return name.index;
}

} // namespace

void SetShadowReceiverValues(Camera& camera, const Light& light, RenderTexture* texture,
                             const Matrix4x4f& worldToShadow, bool dualLightmaps) {
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    const int matrix = LightsInternal::BuiltinMatrix("_World2Shadow");
    // A negative index is no slot to write to, so the matrix is skipped then.
    if (matrix >= 0)
        values.SetMatrixParam(matrix, worldToShadow.m_Data);
    // Without a texture the global binding stays as it was, while the values below are still
    // written.
    if (texture != nullptr)
        PropertySheet::Global().SetTexture(ShadowMapTextureName(), texture);
    // Point lights also publish position and reciprocal range; a range of 10 puts 0.1 in w.
    if (light.GetType() == kLightPoint) {
        const Vector3f& p = light.GetWorldPosition();
        LightsInternal::SetBuiltinVector("_LightPositionRange",
                                         Vector4f(p.x, p.y, p.z, 1.0f / light.GetRange()));
    }
    Vector4f L, F;
    CalculateLightShadowData(GetShadowCameraInputs(camera), light.GetShadows().m_Strength, L, F);
    LightsInternal::SetBuiltinVector("ondra_LightmapFade", L);
    // _LightmapFade above has already received the unmodified vector. Zeroing z and w earlier
    // would change both shader values instead of _LightShadowData alone.
    if (dualLightmaps)
        L.z = L.w = 0.0f;
    LightsInternal::SetBuiltinVector("_LightShadowData", L);
    LightsInternal::SetBuiltinVector("ondra_ShadowFadeCenterAndType", F);
    // The four offsets are half a texel along each axis, the corners of a one-texel square around
    // the sample point. A 1024 x 512 map gives e = 0.5 / 1024 and f = 0.5 / 512; with no texture
    // the size counts as 1 and both become 0.5.
    const float w = texture != nullptr ? float(texture->GetDataWidth()) : 1.0f;
    const float h = texture != nullptr ? float(texture->GetDataHeight()) : 1.0f;
    const float e = 0.5f / w, f = 0.5f / h;
    LightsInternal::SetBuiltinVector("_ShadowOffsets0", Vector4f(-e, -f, 0, 0));
    LightsInternal::SetBuiltinVector("_ShadowOffsets1", Vector4f(e, -f, 0, 0));
    LightsInternal::SetBuiltinVector("_ShadowOffsets2", Vector4f(-e, f, 0, 0));
    LightsInternal::SetBuiltinVector("_ShadowOffsets3", Vector4f(e, f, 0, 0));
}

namespace {

// Sort key of one receiver. Depth sits in the lowest 14 bits of word0, so it decides only between
// entries with equal material key, geometry and transform type.
struct CollectorKey {
    std::uint32_t word0 = 0; // geometry << 16 | transform type << 14 | depth
    std::uint32_t word1 = 0; // the material's shadow collector key
    int object = 0;          // index into the loop's objects
};

// The receivers whose shader has a shadow-collector pass, sorted by material key, then by
// geometry and front to back.
std::vector<CollectorKey> BuildShadowCollectorKeys(Camera& camera,
                                                   const ForwardShadowedLight& record) {
    std::vector<CollectorKey> keys;
    if (record.objects == nullptr || record.receivers == nullptr)
        return keys;
    LightLoopShaderServices& shaders = LightLoopShaderServicesSlot().Get();
    const Matrix4x4f& worldToClip = camera.GetWorldToClipMatrix();
    keys.reserve(record.receivers->size());
    for (const int index : *record.receivers) {
        const RenderObjectEntry& e = (*record.objects)[std::size_t(index)];
        const VisibleNode& node = *e.visibleNode;
        // An index of -1 means the entry names no subshader, so the forward path's choice is
        // looked up for the pass test.
        const int sub = e.subShaderIndex != -1
                            ? e.subShaderIndex
                            : shaders.GetRenderPathSubShader(e.shader, kLoopPathForward);
        if (!shaders.HasShadowCollectorPass(e.shader, sub))
            continue;
        // A renderer moved since culling refreshes its transform information first.
        node.renderer->GetWorldAABB();
        const Vector3f c = node.worldAABB.center;
        // Only the z and w rows of the clip transform are worked out, because the key needs depth
        // and not the screen position.
        const float w = worldToClip.Get(3, 0) * c.x + worldToClip.Get(3, 1) * c.y +
                        worldToClip.Get(3, 2) * c.z + worldToClip.Get(3, 3);
        const float z = worldToClip.Get(2, 0) * c.x + worldToClip.Get(2, 1) * c.y +
                        worldToClip.Get(2, 2) * c.z + worldToClip.Get(2, 3);
        // A zero w would divide by zero and counts as depth 0. Negative depths are raised to 0
        // too, since converting a negative float to an unsigned integer is undefined.
        const float d = std::max(w != 0.0f ? z / w : 0.0f, 0.0f);
        // Depth is quantised to 14 bits: 0.5 becomes 8191, and values beyond 1 saturate at 16383
        // so they can't spill into the transform type bits.
        const std::uint32_t depth = d > 1.0f ? 0x3FFFu : std::uint32_t(d * 16383.0f);
        CollectorKey key;
        // Geometry 5, transform type 1 and depth 8191 pack to 327680 + 16384 + 8191 = 352255. The
        // masks keep each part inside its own bits.
        key.word0 = (std::uint32_t(node.renderer->GetGeometryIdentifier() & 0xFFFF) << 16) |
                    (std::uint32_t(node.transformType & 3) << 14) | depth;
        auto* material = dynamic_cast<Ondra::Material*>(ResolveInstanceID(e.material));
        // An entry whose material does not resolve keeps material key 0; the draw loop skips it
        // later.
        if (material != nullptr) {
            material->GetProperties();
            key.word1 = material->GetShadowCollectorKey();
        }
        key.object = index;
        keys.push_back(key);
    }
    // Equal materials must end up next to each other, because the draw loop compares a key only
    // with the one drawn before it.
    std::sort(keys.begin(), keys.end(), [](const CollectorKey& a, const CollectorKey& b) {
        return a.word1 != b.word1 ? a.word1 < b.word1 : a.word0 < b.word0;
    });
    return keys;
}

// The directional light's shadow for every receiver pixel, drawn by the receivers' collector
// passes into a screen-size texture (blurred when soft); the map goes back to the pool.
RenderTexture* CollectScreenSpaceShadows(RenderLoop& loop, const ForwardShadowedLight& record,
                                         RenderTexture* map, const Matrix4x4f matrices[4],
                                         const ShadowCascadeInfo& cascades, bool softAllowed,
                                         bool dualLightmaps) {
    Camera& camera = loop.GetCamera();
    const Light& light = *record.light->light;
    GfxDevice& device = GetGfxDevice();
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    // On this and the later early returns the map is neither released nor replaced, so the caller
    // goes on with the plain shadow map.
    if (pool == nullptr)
        return map;
    const std::vector<CollectorKey> keys = BuildShadowCollectorKeys(camera, record);

    // A render-texture camera without anti-aliasing lends its depth buffer.
    auto* target = dynamic_cast<RenderTexture*>(ResolveInstanceID(camera.GetTargetTexture()));
    const bool share = target != nullptr && target->GetDepthFormat() != kDepthFormatNone &&
                       target->GetAntiAliasing() < 2;
    // The target's depth surface is bound below, so the target has to exist by then.
    if (share && !target->IsCreated())
        target->Create();
    // With a borrowed depth buffer the screen texture needs none of its own; otherwise it gets 24
    // bits for the receivers' depth test.
    RenderTexture* screen = pool->GetTemporary(-1, -1, share ? kDepthFormatNone : kDepthFormat24,
                                               kRTFormatDefault, 0, kRTReadWriteDefault, 1);
    if (screen == nullptr)
        return map;
    if (!screen->IsCreated() && !screen->Create()) {
        pool->Release(screen);
        return map;
    }
    if (share) {
        RenderSurfaceHandle color = screen->GetColorSurfaceHandle();
        RenderTexture::SetActiveBuffers(1, &color, target->GetDepthSurfaceHandle(), &screen, 0, -1,
                                        0);
    } else {
        RenderTexture::SetActive(screen);
    }
    const float white[4] = {1, 1, 1, 0};
    // White stays wherever no receiver draws. The narrower clear mask applies only when depth is
    // borrowed and the record does not say that the camera target gets cleared.
    device.Clear(share && !record.clearsCameraTarget ? 1u : 7u, white, 1.0f, 0);

    camera.SetupRender(0);
    ::SetShadowReceiverValues(camera, light, map, matrices[0], dualLightmaps);
    // The call above supplies only the first matrix; the cascades need all four together with
    // their split distances and spheres.
    SetCascadeShadowParams(matrices, cascades.splitDistances, cascades.splitSpheres);
    light.SetLightColorAndTexture(1.0f);
    device.SetViewMatrix(loop.GetWorldToCamera().m_Data);
    device.SetInverseScale(1.0f);

    BatchRenderer batcher;
    std::uint32_t previousWord0 = 0, previousWord1 = 0, previousHash = 0;
    const ChannelAssigns* channels = nullptr;
    // The previous-key variables start at 0, so a first receiver whose key parts and property hash
    // are also 0 looks unchanged in the loop and sets no pass. Setting the pass here gives it
    // valid channels.
    if (!keys.empty()) {
        const RenderObjectEntry& e = (*record.objects)[std::size_t(keys.front().object)];
        if (auto* material = dynamic_cast<Ondra::Material*>(ResolveInstanceID(e.material)))
            channels = material->SetPassWithShaderForDepth(
                dynamic_cast<Shader*>(ResolveInstanceID(e.shader)),
                e.subShaderIndex != -1 ? e.subShaderIndex : 0);
    }
    for (const CollectorKey& key : keys) {
        const RenderObjectEntry& e = (*record.objects)[std::size_t(key.object)];
        BaseRenderer& renderer = *e.visibleNode->renderer;
        auto* material = dynamic_cast<Ondra::Material*>(ResolveInstanceID(e.material));
        auto* shader = dynamic_cast<Shader*>(ResolveInstanceID(e.shader));
        if (material == nullptr)
            continue;
        renderer.GetWorldAABB();
        const int sub = e.subShaderIndex != -1 ? e.subShaderIndex : 0;
        ApplyRendererCustomProperties(renderer, e.material, e.shader, sub);
        // Depth is masked off, so neighbours that differ only in distance can share a batch:
        // 352255 and 344064 both compare as 344064.
        const std::uint32_t word0 = key.word0 & ~0x3FFFu;
        const std::uint32_t hash = renderer.GetCustomPropertiesHash();
        auto* batchable = dynamic_cast<BatchableRenderer*>(&renderer);
        // Batching needs an unchanged property hash, a private depth buffer and a batchable
        // renderer. Everything else is drawn singly in the other branch.
        if (hash == previousHash && !share && batchable != nullptr) {
            if (word0 != previousWord0 || key.word1 != previousWord1) {
                // Objects already queued must be submitted before the pass changes, or they would
                // be drawn with the next material's state.
                batcher.Flush();
                channels = material->SetPassWithShaderForDepth(shader, sub);
            }
            // Null channels mean the pass could not be set, so the object is left out.
            if (channels != nullptr)
                batcher.Add(batchable, e.subMeshIndex, channels, renderer.GetWorldMatrix().m_Data,
                            renderer.GetTransformType());
        } else {
            // A single draw goes straight to the device, so the pending batch is flushed first to
            // keep the sorted order and its own pass state.
            batcher.Flush();
            channels = material->SetPassWithShaderForDepth(shader, sub);
            if (channels != nullptr) {
                SetupObjectMatrix(renderer.GetWorldMatrix(), renderer.GetTransformType());
                renderer.Render(e.subMeshIndex, *channels);
            }
        }
        previousWord0 = word0;
        previousWord1 = key.word1;
        previousHash = hash;
    }
    // The last batch is still queued here. It samples the map, so it has to be drawn before the
    // map returns to the pool.
    batcher.Flush();
    pool->Release(map);
    // From here on the caller holds a different texture from the one it passed in, and must not
    // use the old map again.
    if (light.GetShadowType() == 2 && softAllowed)
        return BlurScreenSpaceShadows(screen, 2, camera.GetFar(), light.GetShadows().m_Softness,
                                      light.GetShadows().m_SoftnessFade);
    return screen;
}

} // namespace

// Fills the record's worldToShadow and shadowMap. The shadow map may be null, in which case the
// active render target is not touched here.
void ShadowMapForwardServices::RenderLightShadow(RenderLoop& loop, ForwardShadowedLight& record,
                                                 const ShadowCullData& data, bool softAllowed,
                                                 bool dualLightmaps) {
    const Light& light = *record.light->light;
    SetShadowKeywords(light.GetType(), light.GetShadowType(), false, softAllowed);
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(loop.GetWorldToCamera().m_Data);
    // RenderShadowMap works on this copy, so the caller's const cull data stays as it was.
    ShadowCullData copy = data;
    Matrix4x4f matrices[4];
    ShadowCascadeInfo cascades;
    RenderTexture* map =
        RenderShadowMap(copy, *record.light, record.receiverBounds, matrices, cascades);
    // Kept even when no map results, since SetShadowReceiverValues later reads the matrix from the
    // record.
    record.worldToShadow = matrices[0];
    if (map != nullptr && GetLightRenderCaps().collectShadowsInScreenSpace &&
        light.GetType() == kLightDirectional) {
        // The keywords are set again so that the collector passes run with this light's variants
        // whatever the map rendering left behind.
        SetShadowKeywords(kLightDirectional, light.GetShadowType(), false, softAllowed);
        map = CollectScreenSpaceShadows(loop, record, map, matrices, cascades, softAllowed,
                                        dualLightmaps);
    }
    record.shadowMap = map;
    // The camera's own target again.
    if (map != nullptr) {
        Camera& camera = loop.GetCamera();
        auto* target = dynamic_cast<RenderTexture*>(ResolveInstanceID(camera.GetTargetTexture()));
        // Map rendering and collecting bind their own targets. If the camera's target does not
        // resolve to a render texture, null is passed here.
        RenderTexture::SetActive(target);
    }
    // Reached with or without a map, so this light's keywords do not carry over into later draws.
    ResetShadowKeywords();
}

void ShadowMapForwardServices::SetShadowReceiverValues(const ForwardShadowedLight& record,
                                                       const ShadowCullData& data,
                                                       bool dualLightmaps) {
    if (data.camera == nullptr)
        return;
    ::SetShadowReceiverValues(*data.camera, *record.light->light,
                              static_cast<RenderTexture*>(record.shadowMap), record.worldToShadow,
                              dualLightmaps);
}

// The cast from void* is unchecked, so the pointer has to be the render texture that
// RenderLightShadow stored. With no pool the call does nothing.
void ShadowMapForwardServices::ReleaseShadowMap(void* map) {
    if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
        pool->Release(static_cast<RenderTexture*>(map));
}
