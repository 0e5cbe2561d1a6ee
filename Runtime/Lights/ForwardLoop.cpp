/*
 * Draws a camera's objects with forward lighting in two phases. The first picks a subshader and a
 * set of lights for each object, collects the lights that need shadow maps, and turns every
 * accepted shader pass into an entry. The entries are then sorted, the shadow maps rendered, and
 * the second phase draws the entries in order, batching neighbours whose state is equal. Entries
 * refer to objects by index, and the light sets lie in one byte buffer reached by offset. Shadow
 * maps must be rendered before the first draw and released after the last batch is flushed.
 */
#include "Camera/Camera.h"
#include "Camera/LightmapSettings.h"
#include "Camera/RendererSetup.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GfxDeviceBatching.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Lights/Light.h"
#include "Lights/LightManager.h"
#include "Lights/LightProbes.h"
#include "Lights/LightRenderCaps.h"
#include "Lights/LightsInternal.h"
#include "Lights/RenderLoopServices.h"
#include "Lights/RenderLoops.h"
#include "Lights/RenderSettings.h"
#include "Lights/ShadowKeywords.h"
#include "Player/QualitySettings.h"
#include "RenderTextures/RenderTexture.h"
#include "Scene/Renderer/BaseRenderer.h"
#include "Scene/Renderer/Renderer.h"
#include "Shaders/Glazework/Pass.h"
#include "Utilities/EngineServices.h"

#include <algorithm>
#include <cmath>

ONDRA_DEFINE_SERVICE_SLOT(ForwardShadowServicesSlot, ForwardShadowServices,
                          NullForwardShadowServices)

namespace {

using LightsInternal::SortLayer;
using LightsInternal::SortOrder;

using Glazework::kLightModeAlways;
using Glazework::kLightModeForwardAdd;
using Glazework::kLightModeForwardBase;
using Glazework::kLightModeVertex;
using Glazework::kLightModeVertexLM;
using Glazework::kLightModeVertexLMRGBM;

// Results of the first phase, indexed like the objects. lightSetOffset is an offset and not a
// pointer because the byte buffer may move while it grows. Objects without a usable subshader keep
// subShader -1 and produce no entries.
struct ForwardObjectState {
    float inverseScale = 1.0f;
    float lodFade = 0.0f;
    std::size_t lightSetOffset = 0;
    int subShader = -1;
};

// Everything that must agree for two successive draws to share a pass setup. The defaults, such as
// rendererType -1, keep the first real entry from being taken for a repetition.
struct ForwardDrawState {
    int rendererType = -1;
    int transformType = 0;
    float inverseScale = 0.0f;
    float lodFade = 0.0f;
    int material = 0;
    int shader = 0;
    int subShader = -1;
    int lightMode = -1;
    int pass = -1;
    const ObjectLightSet* lights = nullptr;
    bool inShadowRange = false;
    int lightmapIndex = -1;
    Vector4f tilingOffset{1, 1, 0, 0};
    std::uint32_t customHash = 0;

    // Light sets are compared by content when the pointers differ, since each object has its own
    // set and neighbours are often lit alike.
    bool operator==(const ForwardDrawState& o) const {
        return rendererType == o.rendererType && transformType == o.transformType &&
               inverseScale == o.inverseScale && lodFade == o.lodFade && material == o.material &&
               shader == o.shader && subShader == o.subShader && lightMode == o.lightMode &&
               pass == o.pass && inShadowRange == o.inShadowRange &&
               lightmapIndex == o.lightmapIndex && tilingOffset.x == o.tilingOffset.x &&
               tilingOffset.y == o.tilingOffset.y && tilingOffset.z == o.tilingOffset.z &&
               tilingOffset.w == o.tilingOffset.w && customHash == o.customHash &&
               (lights == o.lights ||
                (lights != nullptr && o.lights != nullptr && *lights == *o.lights));
    }
};

// Adding the two opposite corners is enough to enclose the whole box.
void Widen(MinMaxAABB& box, const AABB& bounds) {
    box.Encapsulate(bounds.center - bounds.extent);
    box.Encapsulate(bounds.center + bounds.extent);
}

} // namespace

// Decides whether a pass takes part for an object. Both the counting and the emitting loop of
// RenderForwardLoop call it with the same arguments, so that the multi-pass flag agrees with the
// entries made.
bool ForwardPassAccepted(int lightMode, bool requiresSoftVegetation, bool softVegetation,
                         bool lightmapped, bool rgbm, bool vertexLit, bool hasAdditiveLights) {
    if (requiresSoftVegetation && !softVegetation)
        return false;
    // Besides the unconditional mode, exactly one vertex mode fits an object: a lightmapped one
    // with rgbm takes VertexLMRGBM, without rgbm VertexLM, and one without a lightmap Vertex.
    if (vertexLit) {
        switch (lightMode) {
        case kLightModeAlways:
            return true;
        case kLightModeVertex:
            return !lightmapped;
        case kLightModeVertexLM:
            return lightmapped && !rgbm;
        case kLightModeVertexLMRGBM:
            return lightmapped && rgbm;
        default:
            return false;
        }
    }
    if (lightMode == kLightModeAlways || lightMode == kLightModeForwardBase)
        return true;
    // An additive pass is worth an entry only if the object has lights to add.
    return lightMode == kLightModeForwardAdd && hasAdditiveLights;
}

// Sorting order of the entries. Layer, order and queue come first for both kinds, as they are
// explicit drawing orders; after them opaque objects favour few state changes and the others
// favour distance.
bool ForwardEntryLess(const ForwardPassEntry& a, const ForwardPassEntry& b,
                      const DynamicArray<RenderObjectEntry>& objects, bool opaque) {
    const RenderObjectEntry& ra = objects[std::size_t(a.objectIndex)];
    const RenderObjectEntry& rb = objects[std::size_t(b.objectIndex)];
    if (SortLayer(ra.sortingKey) != SortLayer(rb.sortingKey))
        return SortLayer(ra.sortingKey) < SortLayer(rb.sortingKey);
    if (SortOrder(ra.sortingKey) != SortOrder(rb.sortingKey))
        return SortOrder(ra.sortingKey) < SortOrder(rb.sortingKey);
    if (ra.queue != rb.queue)
        return ra.queue < rb.queue;
    const bool firstA = (a.passWord & kForwardFirstPass) != 0;
    const bool firstB = (b.passWord & kForwardFirstPass) != 0;
    const int passA = int(a.passWord & 0xFF);
    const int passB = int(b.passWord & 0xFF);
    if (opaque) {
        // Within a queue all first passes of opaque objects come before any further pass, so later
        // passes are drawn once the first ones are down.
        if (firstA != firstB)
            return firstA;
        if (ra.lightmapIndex != rb.lightmapIndex)
            return ra.lightmapIndex < rb.lightmapIndex;
        if (ra.staticBatchKey != rb.staticBatchKey)
            return ra.staticBatchKey > rb.staticBatchKey;
        // The keys are equal at this point, so this compares the slot only when both objects are
        // outside a static batch.
        if (ra.staticBatchKey == 0 && ra.materialSlot != rb.materialSlot)
            return ra.materialSlot < rb.materialSlot;
        if (ra.shader != rb.shader)
            return ra.shader < rb.shader;
        if (ra.material != rb.material)
            return ra.material < rb.material;
        if (passA != passB)
            return passA < passB;
        if (ra.distance != rb.distance)
            return ra.distance > rb.distance;
        if (ra.distanceSortingOrder != rb.distanceSortingOrder)
            return ra.distanceSortingOrder > rb.distanceSortingOrder;
        // std::sort is not stable; the index settles ties so that equal objects keep the same
        // order from frame to frame.
        return a.objectIndex < b.objectIndex;
    }
    // Distance decides before any state here, in the opposite direction to the opaque case,
    // because blended results depend on the drawing order.
    if (ra.distance != rb.distance)
        return ra.distance < rb.distance;
    if (ra.distanceSortingOrder != rb.distanceSortingOrder)
        return ra.distanceSortingOrder < rb.distanceSortingOrder;
    // After equal distance and distance order, first passes still lead.
    if (firstA != firstB)
        return firstA;
    if (ra.lightmapIndex != rb.lightmapIndex)
        return ra.lightmapIndex < rb.lightmapIndex;
    if (ra.staticBatchKey != rb.staticBatchKey)
        return ra.staticBatchKey > rb.staticBatchKey;
    if (ra.staticBatchKey == 0 && ra.materialSlot != rb.materialSlot)
        return ra.materialSlot < rb.materialSlot;
    if (ra.shader != rb.shader)
        return ra.shader < rb.shader;
    if (ra.material != rb.material)
        return ra.material < rb.material;
    if (passA != passB)
        return passA < passB;
    return a.objectIndex < b.objectIndex;
}

// An ID that does not resolve to a render texture counts as no target texture, and then the colour
// space alone decides.
bool CameraWritesSRGB(const Camera& camera) {
    const auto* target =
        dynamic_cast<const RenderTexture*>(ResolveInstanceID(camera.GetTargetTexture()));
    return GetActiveColorSpace() == 1 && (target == nullptr || target->GetSRGBReadWrite());
}

void RenderForwardLoop(RenderLoop& loop, DynamicArray<RenderObjectEntry>& objects, bool opaque,
                       bool afterPrePass, void* prepassMainShadowMap, bool clearCameraTarget) {
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    LightLoopShaderServices& shaders = LightLoopShaderServicesSlot().Get();
    const CullResults* results = loop.GetCullResults();
    LightCullData* lightData = GetLightCullData(results);
    // Static, so that the reference below stays valid when there is no culling data.
    static const ActiveLights kNoLights;
    const ActiveLights& activeLights = lightData != nullptr ? lightData->lights : kNoLights;
    const QualitySetting* quality = LightsInternal::CurrentQuality();

    // True only with culling data present. Each later use of lightData->shadow depends on this,
    // directly or through a shadowed light found under it.
    const bool shadowsOn = opaque && lightData != nullptr && DeviceSupportsShadows() &&
                           quality != nullptr && quality->shadows != 0 &&
                           quality->shadowDistance > 0.0f;
    const bool rgbm = gGraphicsCaps.maxTexUnits >= 3 && GetLightRenderCaps().hasRGBMLightmaps;
    const bool softVegetation = quality != nullptr && quality->softVegetation;
    const int pixelLightCount = quality != nullptr ? quality->pixelLightCount : 4;
    RenderSettings* settings = GetRenderSettings();
    const LightmapSettings* lightmapSettings = GetLightmapSettings();
    const bool dualLightmaps =
        lightmapSettings != nullptr && lightmapSettings->GetLightmapsMode() == 1;
    const ColorRGBAf ambient =
        settings != nullptr ? settings->GetAmbientInWorkingSpace() : ColorRGBAf(0, 0, 0, 0);
    const LightProbeData* probes = LightProbeSourceSlot().Get().GetLightProbes();

    const std::size_t count = objects.size();
    std::vector<ForwardObjectState> states(count);
    std::vector<std::uint8_t> lightBytes;
    // Only an estimate of one set and three light pointers per object; more lights make the buffer
    // grow, which the offsets tolerate.
    lightBytes.reserve(count * (sizeof(ObjectLightSet) + 3 * sizeof(void*)));
    std::vector<ForwardPassEntry> entries;
    entries.reserve(count * 2);
    std::vector<int> receivers;
    std::vector<ForwardShadowedLight> shadowedLights;
    // The first shadowed main light met is the only main light that gets a map in this loop.
    const ActiveLight* mainShadowLight = nullptr;
    ForwardShadowedLight mainShadow;

    for (std::size_t o = 0; o < count; ++o) {
        const RenderObjectEntry& e = objects[o];
        const VisibleNode& node = *e.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        const bool lightmapped = renderer.IsLightmapped();
        int sub = e.subShaderIndex;
        bool vertexLit = false;
        // Without a preset subshader the forward path is tried first, then the vertex-lit path
        // that fits the object's lightmapping. An object with neither is not drawn.
        if (sub == -1) {
            sub = shaders.GetRenderPathSubShader(e.shader, kLoopPathForward);
            if (sub == -1) {
                sub = shaders.GetRenderPathSubShader(
                    e.shader, lightmapped ? kLoopPathVertexLitLightmaps : kLoopPathVertexLit);
                vertexLit = true;
                if (sub == -1)
                    continue;
            }
        }
        const bool noAdditive = !vertexLit && !shaders.HasForwardAdd(e.shader, sub);

        const std::int32_t* candidates = nullptr;
        int candidateCount = 0;
        // The lights of node n lie between offsets n and n + 1. With offsets 0, 2, 5 node 1 starts
        // at index 2 and has three candidates. The subtraction requires that visibleNode points
        // into this result's node array.
        if (results != nullptr && !results->nodeLightOffsets.empty()) {
            const std::size_t n = std::size_t(e.visibleNode - results->nodes.data());
            if (n + 1 < results->nodeLightOffsets.size()) {
                const std::uint32_t begin = results->nodeLightOffsets[n];
                candidates = results->nodeLightIndices.data() + begin;
                candidateCount = int(results->nodeLightOffsets[n + 1] - begin);
            }
        }
        LightSelectionObject object;
        object.worldBounds = node.worldAABB;
        object.localBounds = node.localAABB;
        object.inverseScale = node.inverseScale;
        const int layer = renderer.GetLayer();
        // A layer outside 0 to 31 yields an empty mask; shifting by such a value would be
        // undefined.
        object.layerMask = layer >= 0 && layer < 32 ? 1u << layer : 0u;
        object.rendererType = renderer.GetRendererType();
        object.probePosition = node.worldAABB.center;
        // Probe settings exist only on full renderers; others are lit at the centre of their
        // bounds. The selection gets the address of the renderer's own tetrahedron index.
        if (auto* full = dynamic_cast<Renderer*>(&renderer)) {
            object.useLightProbes = full->GetUseLightProbes();
            object.probePosition = full->GetLightProbeInterpolationPosition(node.worldAABB.center);
            object.probeTetrahedron = &full->GetLastLightProbeTetIndex();
        }
        LightSelectionOptions options;
        options.lightmapped = lightmapped;
        options.dualLightmaps = dualLightmaps;
        options.vertexLit = vertexLit;
        options.pixelLightCount = pixelLightCount;
        options.noAdditivePass = noAdditive;
        options.ambient = ambient;
        options.maxVertexLights = GetLightRenderCaps().maxLights;
        options.probes = probes;
        ForwardObjectState& state = states[o];
        state.lightSetOffset = SelectObjectLights(lightBytes, candidates, candidateCount,
                                                  activeLights, object, options);
        state.subShader = sub;
        state.inverseScale = node.inverseScale;
        state.lodFade = node.lodFade;
        // Taken after SelectObjectLights, which may have moved the buffer, and good only until the
        // next object is added.
        const auto* set =
            reinterpret_cast<const ObjectLightSet*>(lightBytes.data() + state.lightSetOffset);

        if (shadowsOn && IsInShadowRange(lightData->shadow, node.worldAABB)) {
            // Holds every object in shadow range, including those that do not receive shadows
            // themselves.
            receivers.push_back(int(o));
            if (renderer.GetReceiveShadows()) {
                if (set->mainLight != nullptr && set->mainLight->light->GetShadowType() != 0) {
                    if (mainShadowLight == nullptr) {
                        mainShadowLight = set->mainLight;
                        mainShadow.light = mainShadowLight;
                    }
                    // An object with a different main light does not widen the bounds; when drawn
                    // it goes without main shadows.
                    if (set->mainLight == mainShadowLight)
                        Widen(mainShadow.receiverBounds, node.worldAABB);
                }
                if (shaders.ForwardAddShadows(e.shader, sub)) {
                    for (int k = 0; k < set->addLightCount; ++k) {
                        const ActiveLight* add = set->GetLights()[k];
                        if (add->light->GetShadowType() == 0)
                            continue;
                        // One record per light, found by the address of its ActiveLight. The list
                        // of active lights must therefore not change during the loop.
                        auto it = std::find_if(
                            shadowedLights.begin(), shadowedLights.end(),
                            [&](const ForwardShadowedLight& r) { return r.light == add; });
                        if (it != shadowedLights.end()) {
                            Widen(it->receiverBounds, node.worldAABB);
                            continue;
                        }
                        // The camera looks along negative z, so -viewPos.z is the depth, and minus
                        // the range it is the light's nearest reach. With a shadow distance of 40,
                        // a light at depth 60 is dropped with range 15 (45) and kept with range 25
                        // (35).
                        if (add->type != kLightDirectional) {
                            const Vector3f viewPos = loop.GetWorldToCamera().MultiplyPoint3(
                                add->light->GetWorldPosition());
                            if (lightData->shadow.shadowDistance <
                                -viewPos.z - add->light->GetRange())
                                continue;
                        }
                        ForwardShadowedLight record;
                        record.light = add;
                        Widen(record.receiverBounds, node.worldAABB);
                        shadowedLights.push_back(record);
                    }
                }
            }
        }

        const int passCount = shaders.GetPassCount(e.shader, sub);
        int accepted = 0;
        // Stops at two because only the difference between one pass and several matters.
        for (int j = 0; j < passCount && accepted < 2; ++j) {
            const int mode = shaders.GetPassLightMode(e.shader, sub, j);
            if (ForwardPassAccepted(mode, shaders.PassRequiresSoftVegetation(e.shader, sub, j),
                                    softVegetation, lightmapped, rgbm, vertexLit,
                                    set->addLightCount > 0))
                ++accepted;
        }
        int taken = 0;
        for (int j = 0; j < passCount; ++j) {
            const int mode = shaders.GetPassLightMode(e.shader, sub, j);
            if (!ForwardPassAccepted(mode, shaders.PassRequiresSoftVegetation(e.shader, sub, j),
                                     softVegetation, lightmapped, rgbm, vertexLit,
                                     set->addLightCount > 0))
                continue;
            // The low byte holds the pass and the next one its light mode: pass 2 with mode 4
            // gives 0x0402. The flags are added to the same word, and the drawing loop unpacks
            // both bytes again.
            std::uint32_t word = std::uint32_t(j & 0xFF) | (std::uint32_t(mode & 0xFF) << 8);
            if (taken == 0)
                word |= kForwardFirstPass;
            if (accepted >= 2)
                word |= kForwardMultiPass;
            entries.push_back(ForwardPassEntry{std::int32_t(o), word});
            ++taken;
        }
    }
    std::sort(entries.begin(), entries.end(),
              [&](const ForwardPassEntry& a, const ForwardPassEntry& b) {
                  return ForwardEntryLess(a, b, objects, opaque);
              });
    const bool srgbWrite = CameraWritesSRGB(camera);

    // --- drawing ---
    ResetShadowKeywords();
    // The caller's scissor is remembered, as each additive light with a limited range replaces it
    // for its draw.
    int savedScissor[4] = {0, 0, 0, 0};
    device.GetScissorRect(savedScissor);
    const bool hadScissor = device.IsScissorEnabled();
    const bool softAllowed = SoftShadowsEnabled();
    ForwardShadowServices& shadowServices = ForwardShadowServicesSlot().Get();
    const bool dualInForward =
        lightmapSettings != nullptr && lightmapSettings->UseDualLightmapsInForward();
    mainShadow.objects = &objects;
    mainShadow.receivers = &receivers;
    mainShadow.clearsCameraTarget = clearCameraTarget;
    // Filled in only now that the receiver list is complete. The pointers refer to this call's own
    // data, so a record must not be kept beyond it.
    for (ForwardShadowedLight& record : shadowedLights) {
        record.objects = &objects;
        record.receivers = &receivers;
        record.clearsCameraTarget = clearCameraTarget;
    }
    // The pre-pass's collected main shadow serves the objects drawn after it; an uncollected
    // map was made for the pre-pass's own receivers, so the loop renders its own.
    void* givenMainShadow =
        GetLightRenderCaps().collectShadowsInScreenSpace ? prepassMainShadowMap : nullptr;
    if (mainShadowLight != nullptr && givenMainShadow != nullptr) {
        mainShadow.shadowMap = givenMainShadow;
    } else if (mainShadowLight != nullptr) {
        // The margin gives a perfectly flat receiver some thickness: an extent of 0 becomes a box
        // 0.02 deep.
        MinMaxAABB& b = mainShadow.receiverBounds;
        b.min = b.min - Vector3f(0.01f, 0.01f, 0.01f);
        b.max = b.max + Vector3f(0.01f, 0.01f, 0.01f);
        shadowServices.RenderLightShadow(loop, mainShadow, lightData->shadow, softAllowed,
                                         dualInForward);
    }
    for (ForwardShadowedLight& record : shadowedLights) {
        record.receiverBounds.min = record.receiverBounds.min - Vector3f(0.01f, 0.01f, 0.01f);
        record.receiverBounds.max = record.receiverBounds.max + Vector3f(0.01f, 0.01f, 0.01f);
        shadowServices.RenderLightShadow(loop, record, lightData->shadow, softAllowed, false);
    }
    // Rendering shadow maps redirects the device, so the camera's setup and the keywords are put
    // back before drawing.
    if (mainShadowLight != nullptr || !shadowedLights.empty()) {
        camera.SetupRender(2);
        ResetShadowKeywords();
    }
    device.SetViewMatrix(loop.GetWorldToCamera().m_Data);
    device.SetSRGBWrite(srgbWrite);
    // Clearing waits until the shadow maps are finished and the camera's target is set again.
    if (clearCameraTarget)
        camera.ClearRenderTarget(false);

    BatchRenderer batcher;
    CameraRenderableCursor renderables(loop);
    int lastQueue = loop.GetQueueBegin();
    ForwardDrawState previous;
    // Outlives an iteration on purpose: an entry with unchanged state reuses the channels of the
    // pass that is still set.
    const ChannelAssigns* channels = nullptr;
    const LightmapTextureTable lightmaps = RendererDrawServicesSlot().Get().GetLightmaps();
    const bool anyShadow = mainShadowLight != nullptr || !shadowedLights.empty();
    // The light buffer no longer grows from here on, so pointers into it, including the one in
    // previous, stay valid for the whole loop.
    for (const ForwardPassEntry& entry : entries) {
        const RenderObjectEntry& e = objects[std::size_t(entry.objectIndex)];
        const ForwardObjectState& st = states[std::size_t(entry.objectIndex)];
        const VisibleNode& node = *e.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        // Camera renderables up to this queue belong before the object, and the pending batch
        // before them. The queue can drop again in a higher sorting layer; nothing is drawn then,
        // as lastQueue only moves up.
        if (e.queue > lastQueue) {
            batcher.Flush();
            renderables.DrawUpTo(e.queue);
            lastQueue = e.queue;
        }
        const auto* set =
            reinterpret_cast<const ObjectLightSet*>(lightBytes.data() + st.lightSetOffset);
        const int pass = int(entry.passWord & 0xFF);
        const int mode = int((entry.passWord >> 8) & 0xFF);
        const bool staticBatched = e.staticBatchKey != 0;

        ForwardDrawState state;
        state.rendererType = renderer.GetRendererType();
        state.transformType = node.transformType;
        state.inverseScale = st.inverseScale;
        state.lodFade = st.lodFade;
        state.material = e.material;
        state.shader = e.shader;
        state.subShader = st.subShader;
        state.lightMode = mode;
        state.pass = pass;
        state.lights = set;
        // anyShadow is tested first because lightData may be null when no light has a shadow.
        state.inShadowRange = anyShadow && renderer.GetReceiveShadows() &&
                              IsInShadowRange(lightData->shadow, node.worldAABB);
        state.lightmapIndex = renderer.GetLightmapIndex();
        // A fixed value for statically batched objects keeps individual lightmap offsets from
        // splitting their batch.
        state.tilingOffset =
            staticBatched ? Vector4f(1, 1, 0, 0) : renderer.GetLightmapTilingOffset();
        state.customHash = renderer.GetCustomPropertiesHash();
        bool changed = false;
        // Additive entries always take this branch. Storing their state also makes the next entry
        // of another mode differ, so it sets up everything the additive lights have overwritten.
        if (mode == kLightModeForwardAdd || !(state == previous)) {
            batcher.Flush();
            previous = state;
            changed = true;
        } else if (!staticBatched &&
                   (afterPrePass || (entry.passWord & kForwardMultiPass) != 0 ||
                    (mainShadow.shadowMap != nullptr && renderer.GetCastShadows()))) {
            batcher.Flush();
        }

        if (settings != nullptr)
            settings->SetupAmbient();
        SetupObjectScaleAndLodFade(st.lodFade, st.inverseScale);
        ApplyRendererCustomProperties(renderer, e.material, e.shader, st.subShader);

        if (mode == kLightModeForwardAdd) {
            // One complete draw per light, unbatched. Only the last light is faded: of three
            // lights two are set up with 1.0 and the third with lastAddLightFade.
            for (int k = 0; k < set->addLightCount; ++k) {
                const ActiveLight& add = *set->GetLights()[k];
                const bool lastLight = k == set->addLightCount - 1;
                SetupForwardAddLight(*add.light, lastLight ? set->lastAddLightFade : 1.0f);
                // A directional light reaches the whole picture and needs no scissor.
                if (add.type != kLightDirectional)
                    SetLightScissorRect(add.screenRect, camera.GetRenderRectangle(), false);
                const ForwardShadowedLight* shadowed = nullptr;
                // Records whose map could not be rendered are ignored, and the light is then drawn
                // without shadows.
                for (const ForwardShadowedLight& r : shadowedLights)
                    if (r.light == &add && r.shadowMap != nullptr)
                        shadowed = &r;
                const bool lightShadows = state.inShadowRange && shadowed != nullptr;
                if (lightShadows) {
                    shadowServices.SetShadowReceiverValues(*shadowed, lightData->shadow, false);
                    // Keywords have to be set before SetPassWithShader, so that the pass is set
                    // with them in effect.
                    SetShadowKeywords(add.type, add.light->GetShadowType(),
                                      add.type == kLightDirectional, softAllowed);
                }
                const ChannelAssigns* ch =
                    shaders.SetPassWithShader(e.material, e.shader, st.subShader, pass);
                if (ch != nullptr) {
                    SetupObjectMatrix(node.worldMatrix, node.transformType);
                    renderer.Render(e.subMeshIndex, *ch);
                }
                // Otherwise the next light would be drawn with this light's shadow keywords.
                if (lightShadows)
                    ResetShadowKeywords();
                if (add.type != kLightDirectional)
                    ClearLightScissorRect(hadScissor, savedScissor);
            }
            continue;
        }

        if (changed) {
            Matrix4x4f identity;
            identity.SetIdentity();
            if (mode == kLightModeVertex || mode == kLightModeVertexLM ||
                mode == kLightModeVertexLMRGBM) {
                // The last object drawn may have left its matrix on the device; the lights are set
                // up with an identity world matrix instead.
                device.SetWorldMatrix(identity.m_Data);
                SetupObjectLightmaps(lightmaps, state.lightmapIndex, state.tilingOffset, true);
                SetupVertexLights(set->vertexLightCount, set->GetVertexLights());
            } else if (mode == kLightModeForwardBase) {
                device.SetWorldMatrix(identity.m_Data);
                SetupForwardBaseLights(*set);
                SetupObjectLightmaps(lightmaps, state.lightmapIndex, state.tilingOffset, false);
                // The map belongs to mainShadowLight alone, so an object with another main light
                // must not sample it.
                if (state.inShadowRange && mainShadow.shadowMap != nullptr &&
                    set->mainLight == mainShadowLight) {
                    shadowServices.SetShadowReceiverValues(mainShadow, lightData->shadow,
                                                           dualInForward);
                    SetShadowKeywords(mainShadowLight->type,
                                      mainShadowLight->light->GetShadowType(), true, softAllowed);
                }
            } else {
                // Only the unconditional mode gets here. It runs without lights and with zeroed
                // probe constants, so nothing is carried over from the previous object.
                device.DisableLights(0);
                const float zero[9][3] = {};
                SetSHConstants(zero);
                SetupObjectLightmaps(lightmaps, state.lightmapIndex, state.tilingOffset, false);
            }
            // Comes after lights, lightmaps and keywords, since those are what the pass is set
            // with.
            channels = shaders.SetPassWithShader(e.material, e.shader, st.subShader, pass);
        }
        if (channels != nullptr) {
            if (auto* batchable = dynamic_cast<BatchableRenderer*>(&renderer)) {
                // Added objects may wait in the batcher, which is why each change of state above
                // flushes it first.
                batcher.Add(batchable, e.subMeshIndex, channels, node.worldMatrix.m_Data,
                            node.transformType);
            } else {
                // Objects waiting in the batch come earlier in the sorting order and must be drawn
                // before this one.
                batcher.Flush();
                SetupObjectMatrix(node.worldMatrix, node.transformType);
                renderer.Render(e.subMeshIndex, *channels);
            }
        }
        // The pass is already set, so entries that continue this batch are not affected.
        if (mode == kLightModeForwardBase)
            ResetShadowKeywords();
    }
    // The last batch may still sample a shadow map and must be drawn before the maps are released
    // below.
    batcher.Flush();
    ResetShadowKeywords();
    ClearLightScissorRect(hadScissor, savedScissor);
    // A map handed in by the caller is not released here; only maps rendered by this loop are.
    if (mainShadow.shadowMap != nullptr && mainShadow.shadowMap != givenMainShadow)
        shadowServices.ReleaseShadowMap(mainShadow.shadowMap);
    for (ForwardShadowedLight& record : shadowedLights)
        if (record.shadowMap != nullptr)
            shadowServices.ReleaseShadowMap(record.shadowMap);
    // Draws the renderables of the queues behind the last object, still with the camera's sRGB
    // setting; it is switched off only afterwards.
    renderables.DrawRest();
    device.SetSRGBWrite(false);
    device.SetViewMatrix(loop.GetWorldToCamera().m_Data);
}
