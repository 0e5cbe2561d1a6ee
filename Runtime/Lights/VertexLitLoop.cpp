/*
 * Draws a list of objects with per-vertex lighting in two phases. The first picks a subshader and
 * a light list for each object and turns every accepted pass into a small sortable entry. The
 * second walks the sorted entries, compares each one's draw state with the last applied state, and
 * sets up lights, lightmaps and the pass only when it differs. Batchable renderers collect in a
 * batcher that must be flushed before the state they rely on changes. Camera renderables are
 * interleaved by queue.
 */
#include "Camera/Camera.h"
#include "Camera/RendererSetup.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GfxDeviceBatching.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Lights/LightManager.h"
#include "Lights/LightRenderCaps.h"
#include "Lights/LightsInternal.h"
#include "Lights/RenderLoopServices.h"
#include "Lights/RenderLoops.h"
#include "Lights/RenderSettings.h"
#include "Player/QualitySettings.h"
#include "Scene/Renderer/BaseRenderer.h"
#include "Shaders/Glazework/Pass.h"
#include "Utilities/EngineServices.h"

#include <algorithm>
#include <cmath>

namespace {

using LightsInternal::SortLayer;
using LightsInternal::SortOrder;

using Glazework::kLightModeAlways;
using Glazework::kLightModeVertex;
using Glazework::kLightModeVertexLM;
using Glazework::kLightModeVertexLMRGBM;

// Results of the first phase, indexed like the object list. The light list is held as a byte
// offset because the shared buffer can reallocate while later objects add to it. A subShader of -1
// marks an object that was skipped and has no entries.
struct VertexObjectState {
    float inverseScale = 1.0f;
    float lodFade = 0.0f;
    std::size_t lightListOffset = 0;
    int subShader = -1;
};

// Everything that must agree for two consecutive entries to share one pass setup and one batch.
struct VertexDrawState {
    int rendererType = -1;
    int transformType = 0;
    float inverseScale = 0.0f;
    float lodFade = 0.0f;
    int material = 0;
    int shader = 0;
    int subShader = -1;
    int pass = -1;
    const VertexLitLightList* lights = nullptr;
    int lightmapIndex = -1;
    Vector4f tilingOffset{1, 1, 0, 0};
    std::uint32_t customHash = 0;

    // A null light list equals nothing, so the default-constructed state forces a full setup for
    // the first entry. Light lists are compared by content, so two objects with separate but equal
    // lists can share a batch. The comparison is against the state that began the run, so small
    // fade steps cannot add up: after 0.50, a fade of 0.55 matches, but 0.60 exceeds the 0.0625
    // tolerance and starts a new run.
    bool operator==(const VertexDrawState& o) const {
        return rendererType == o.rendererType && transformType == o.transformType &&
               std::fabs(inverseScale - o.inverseScale) <= 1e-6f &&
               std::fabs(lodFade - o.lodFade) <= 0.0625f && material == o.material &&
               shader == o.shader && subShader == o.subShader && pass == o.pass &&
               lightmapIndex == o.lightmapIndex && tilingOffset.x == o.tilingOffset.x &&
               tilingOffset.y == o.tilingOffset.y && tilingOffset.z == o.tilingOffset.z &&
               tilingOffset.w == o.tilingOffset.w && customHash == o.customHash &&
               lights != nullptr && o.lights != nullptr && *lights == *o.lights;
    }
};

} // namespace

// The vegetation test comes first and can refuse even an Always pass. Of the three vertex modes
// only one can match a given object: with a lightmap and rgbm true, the RGBM mode is taken and the
// other two are refused.
bool VertexLitPassAccepted(int lightMode, bool requiresSoftVegetation, bool softVegetation,
                           bool lightmapped, bool rgbm) {
    if (requiresSoftVegetation && !softVegetation)
        return false;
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

// Strict ordering for std::sort. Layer, order and queue decide first in both modes. After that,
// opaque entries are grouped by state before distance, while the others put distance first and use
// state only to break ties. The final object index makes the result repeatable, since std::sort
// does not keep equal elements in place.
bool VertexLitEntryLess(const VertexLitPassEntry& a, const VertexLitPassEntry& b,
                        const DynamicArray<RenderObjectEntry>& objects, bool opaque) {
    const RenderObjectEntry& ra = objects[std::size_t(a.objectIndex)];
    const RenderObjectEntry& rb = objects[std::size_t(b.objectIndex)];
    if (SortLayer(ra.sortingKey) != SortLayer(rb.sortingKey))
        return SortLayer(ra.sortingKey) < SortLayer(rb.sortingKey);
    if (SortOrder(ra.sortingKey) != SortOrder(rb.sortingKey))
        return SortOrder(ra.sortingKey) < SortOrder(rb.sortingKey);
    if (ra.queue != rb.queue)
        return ra.queue < rb.queue;
    const bool firstA = (a.passWord & kVertexFirstPass) != 0;
    const bool firstB = (b.passWord & kVertexFirstPass) != 0;
    const int passA = int(a.passWord & 0xFF);
    const int passB = int(b.passWord & 0xFF);
    if (opaque) {
        // Within one layer, order and queue, the first passes of all opaque objects come before
        // any later pass.
        if (firstA != firstB)
            return firstA;
        if (ra.lightmapIndex != rb.lightmapIndex)
            return ra.lightmapIndex < rb.lightmapIndex;
        if (ra.staticBatchKey != rb.staticBatchKey)
            return ra.staticBatchKey < rb.staticBatchKey;
        // Both keys are equal at this point, so testing one for 0 covers both. Statically batched
        // objects skip the slot comparison.
        if (ra.staticBatchKey == 0 && ra.materialSlot != rb.materialSlot)
            return ra.materialSlot < rb.materialSlot;
        if (ra.material != rb.material)
            return ra.material < rb.material;
        if (passA != passB)
            return passA < passB;
        // Larger distance values come first here; the non-opaque branch below uses the opposite
        // direction.
        if (ra.distance != rb.distance)
            return ra.distance > rb.distance;
        if (ra.distanceSortingOrder != rb.distanceSortingOrder)
            return ra.distanceSortingOrder > rb.distanceSortingOrder;
        return a.objectIndex < b.objectIndex;
    }
    if (ra.distance != rb.distance)
        return ra.distance < rb.distance;
    if (ra.distanceSortingOrder != rb.distanceSortingOrder)
        return ra.distanceSortingOrder < rb.distanceSortingOrder;
    if (firstA != firstB)
        return firstA;
    if (ra.lightmapIndex != rb.lightmapIndex)
        return ra.lightmapIndex < rb.lightmapIndex;
    if (ra.staticBatchKey != rb.staticBatchKey)
        return ra.staticBatchKey < rb.staticBatchKey;
    if (ra.staticBatchKey == 0 && ra.materialSlot != rb.materialSlot)
        return ra.materialSlot < rb.materialSlot;
    if (ra.material != rb.material)
        return ra.material < rb.material;
    if (passA != passB)
        return passA < passB;
    return a.objectIndex < b.objectIndex;
}

// The opaque flag affects only the sort order. The object list must keep its order and size during
// the call, because entries and states refer to it by index, and each entry's visibleNode and
// renderer must be valid.
void RenderVertexLitLoop(RenderLoop& loop, DynamicArray<RenderObjectEntry>& objects, bool opaque,
                         bool clearCameraTarget) {
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    LightLoopShaderServices& shaders = LightLoopShaderServicesSlot().Get();
    const CullResults* results = loop.GetCullResults();
    LightCullData* lightData = GetLightCullData(results);
    static const ActiveLights kNoLights;
    const ActiveLights& activeLights = lightData != nullptr ? lightData->lights : kNoLights;
    const QualitySettings* qualitySettings = GetQualitySettingsPtr();
    const bool softVegetation =
        qualitySettings != nullptr && qualitySettings->GetCurrent().softVegetation;
    const bool rgbm = gGraphicsCaps.maxTexUnits >= 3 && GetLightRenderCaps().hasRGBMLightmaps;
    const LightmapTextureTable lightmaps = RendererDrawServicesSlot().Get().GetLightmaps();
    RenderSettings* settings = GetRenderSettings();

    const std::size_t count = objects.size();
    std::vector<VertexObjectState> states(count);
    std::vector<std::uint8_t> lightBytes;
    std::vector<VertexLitPassEntry> entries;
    entries.reserve(count);
    for (std::size_t o = 0; o < count; ++o) {
        const RenderObjectEntry& e = objects[o];
        const VisibleNode& node = *e.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        const int index = renderer.GetLightmapIndex();
        // The table holds three texture IDs per lightmap, so index 2 is checked at element 6. An
        // index out of range or a zero first ID makes the object count as not lightmapped, which
        // changes both its subshader and its accepted passes.
        const bool lightmapped = index >= 0 && index < lightmaps.count &&
                                 lightmaps.textureIDs != nullptr &&
                                 lightmaps.textureIDs[3 * index] != 0;
        int sub = e.subShaderIndex;
        // A subshader already chosen in the entry wins. If the lookup also yields -1, the object
        // is left out entirely.
        if (sub == -1)
            sub = shaders.GetRenderPathSubShader(e.shader, lightmapped ? kLoopPathVertexLitLightmaps
                                                                       : kLoopPathVertexLit);
        if (sub == -1)
            continue;
        const std::int32_t* candidates = nullptr;
        int candidateCount = 0;
        if (results != nullptr && !results->nodeLightOffsets.empty()) {
            // The node's position in the cull results selects its light range, so visibleNode must
            // point into results->nodes. Offsets hold one more element than there are ranges: with
            // {0, 2, 5}, node 1 takes the three indices from 2 to 4, and node 2 has no end offset
            // and gets no candidates.
            const std::size_t n = std::size_t(e.visibleNode - results->nodes.data());
            if (n + 1 < results->nodeLightOffsets.size()) {
                const std::uint32_t begin = results->nodeLightOffsets[n];
                candidates = results->nodeLightIndices.data() + begin;
                candidateCount = int(results->nodeLightOffsets[n + 1] - begin);
            }
        }
        LightSelectionObject object;
        object.worldBounds = node.worldAABB;
        VertexObjectState& state = states[o];
        state.lightListOffset =
            SelectVertexLitObjectLights(lightBytes, candidates, candidateCount, activeLights,
                                        object, GetLightRenderCaps().maxLights);
        state.subShader = sub;
        state.inverseScale = node.inverseScale;
        state.lodFade = node.lodFade;
        const int passCount = shaders.GetPassCount(e.shader, sub);
        // Counted ahead of the loop that adds entries, because the first entry must already know
        // whether more passes follow. If passes 0 and 2 are accepted, the words are 0 with both
        // flags and 2 with only the multi-pass flag.
        int accepted = 0;
        for (int j = 0; j < passCount; ++j)
            if (VertexLitPassAccepted(shaders.GetPassLightMode(e.shader, sub, j),
                                      shaders.PassRequiresSoftVegetation(e.shader, sub, j),
                                      softVegetation, lightmapped, rgbm))
                ++accepted;
        int taken = 0;
        for (int j = 0; j < passCount; ++j) {
            if (!VertexLitPassAccepted(shaders.GetPassLightMode(e.shader, sub, j),
                                       shaders.PassRequiresSoftVegetation(e.shader, sub, j),
                                       softVegetation, lightmapped, rgbm))
                continue;
            // The low eight bits carry the pass index; the sort and the draw loop mask it out
            // again with 0xFF.
            std::uint32_t word = std::uint32_t(j & 0xFF);
            if (taken == 0)
                word |= kVertexFirstPass;
            if (accepted >= 2)
                word |= kVertexMultiPass;
            entries.push_back(VertexLitPassEntry{std::int32_t(o), word});
            ++taken;
        }
    }
    std::sort(entries.begin(), entries.end(),
              [&](const VertexLitPassEntry& a, const VertexLitPassEntry& b) {
                  return VertexLitEntryLess(a, b, objects, opaque);
              });

    device.SetViewMatrix(loop.GetWorldToCamera().m_Data);
    device.SetSRGBWrite(CameraWritesSRGB(camera));
    if (clearCameraTarget)
        camera.ClearRenderTarget(false);
    BatchRenderer batcher;
    CameraRenderableCursor renderables(loop);
    int lastQueue = loop.GetQueueBegin();
    VertexDrawState previous;
    const ChannelAssigns* channels = nullptr;
    Matrix4x4f identity;
    identity.SetIdentity();
    for (const VertexLitPassEntry& entry : entries) {
        const RenderObjectEntry& e = objects[std::size_t(entry.objectIndex)];
        const VertexObjectState& st = states[std::size_t(entry.objectIndex)];
        const VisibleNode& node = *e.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        // Queued batches go out before the camera renderables so that they stay behind them in
        // draw order. Layer and order outrank queue in the sort, so the queue can drop again
        // later; the comparison only ever moves lastQueue forward.
        if (e.queue > lastQueue) {
            batcher.Flush();
            renderables.DrawUpTo(e.queue);
            lastQueue = e.queue;
        }
        // The buffer no longer grows in this phase, so the pointer also stays valid inside the
        // previous state.
        const auto* list =
            reinterpret_cast<const VertexLitLightList*>(lightBytes.data() + st.lightListOffset);
        const int pass = int(entry.passWord & 0xFF);
        const bool staticBatched = e.staticBatchKey != 0;
        VertexDrawState state;
        state.rendererType = renderer.GetRendererType();
        state.transformType = node.transformType;
        state.inverseScale = st.inverseScale;
        state.lodFade = st.lodFade;
        state.material = e.material;
        state.shader = e.shader;
        state.subShader = st.subShader;
        state.pass = pass;
        state.lights = list;
        state.lightmapIndex = renderer.GetLightmapIndex();
        // Statically batched objects all use the neutral transform, so differing renderer offsets
        // do not split their batch.
        state.tilingOffset =
            staticBatched ? Vector4f(1, 1, 0, 0) : renderer.GetLightmapTilingOffset();
        state.customHash = renderer.GetCustomPropertiesHash();
        bool changed = false;
        // An entry of a multi-pass object that is not statically batched restarts the setup even
        // when its state matches. The flush has to come before the calls below, since the queued
        // draws belong to the earlier state.
        if ((!staticBatched && (entry.passWord & kVertexMultiPass) != 0) || !(state == previous)) {
            batcher.Flush();
            previous = state;
            changed = true;
        }
        // Each entry starts from identity; the unbatched path sets the object's own matrix just
        // before drawing.
        device.SetWorldMatrix(identity.m_Data);
        if (settings != nullptr)
            settings->SetupAmbient();
        SetupObjectScaleAndLodFade(st.lodFade, st.inverseScale);
        ApplyRendererCustomProperties(renderer, e.material, e.shader, st.subShader);
        if (changed) {
            SetupObjectLightmaps(lightmaps, state.lightmapIndex, state.tilingOffset, true);
            SetupVertexLights(list->count, list->GetLights());
            channels = shaders.SetPassWithShader(e.material, e.shader, st.subShader, pass);
        }
        // The channels persist across entries with equal state, so a pass that yielded null
        // suppresses the whole run until the next setup.
        if (channels != nullptr) {
            if (auto* batchable = dynamic_cast<BatchableRenderer*>(&renderer)) {
                batcher.Add(batchable, e.subMeshIndex, channels, node.worldMatrix.m_Data,
                            node.transformType);
            } else {
                // Draws anything still queued first, so this immediate draw keeps its sorted
                // place.
                batcher.Flush();
                SetupObjectMatrix(node.worldMatrix, node.transformType);
                renderer.Render(e.subMeshIndex, *channels);
            }
        }
    }
    // The last batch has no following state change to push it out, and it must precede the
    // remaining camera renderables.
    batcher.Flush();
    renderables.DrawRest();
    device.SetSRGBWrite(false);
    device.SetViewMatrix(loop.GetWorldToCamera().m_Data);
}
