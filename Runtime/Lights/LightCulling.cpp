/*
 * Builds the light data for one camera's cull results and lets a render loop draw extra camera
 * renderables in queue order. CullCameraLights prepares the shadow data, gathers the active lights
 * with it, writes one flat list of light indices for the visible nodes and hands everything to
 * CullResults, where GetLightCullData finds it again. The cursor works apart from that: it copies
 * the renderables from the loop's first queue on and passes through them once, forwards.
 */
#include "Camera/Camera.h"
#include "Camera/LightmapSettings.h"
#include "Lights/LightManager.h"
#include "Lights/LightProbes.h"
#include "Lights/RenderLoops.h"
#include "Scene/Renderer/BaseRenderer.h"
#include "Scene/Renderer/Renderer.h"

#include <algorithm>

LightCullData* GetLightCullData(const CullResults* results) {
    if (results == nullptr)
        return nullptr;
    // The pointer is borrowed from results and is null when lighting is empty or holds another
    // type.
    return dynamic_cast<LightCullData*>(results->lighting.get());
}

void CullCameraLights(Camera& camera, CullResults& results) {
    auto data = std::make_shared<LightCullData>();
    const ShadowCameraInputs inputs = GetShadowCameraInputs(camera);
    SetupShadowCullData(inputs, &camera, results.parameters.viewPosition,
                        results.replacementShaderID, results.replacementTagID,
                        results.replacementHasTag, &results.parameters, data->shadow);
    ActiveLightsCamera view;
    for (int i = 0; i < 6; ++i)
        view.frustum[i] = results.parameters.planes[i];
    view.planeCount = 6;
    view.nearClip = inputs.nearClip;
    view.farClip = inputs.farClip;
    view.cullingMask = camera.GetCullingMask();
    if (LightManager* manager = GetLightManagerPtr())
        FindActiveLights(*manager, view, data->shadow, data->lights);

    const LightmapSettings* lightmaps = GetLightmapSettings();
    const bool dual = lightmaps != nullptr && lightmaps->UseDualLightmapsInForward();
    // Light probes hold the baked lights, so an object lit by them is treated as lightmapped
    // (its baked-and-realtime lights are not added again).
    const LightProbeData* probes = LightProbeSourceSlot().Get().GetLightProbes();
    const bool probesExist = probes != nullptr && !probes->tetrahedra.empty();
    const bool probesCountAsLightmaps =
        probesExist && !dual && results.parameters.renderPath != kRenderPathVertex;
    // The extra entry closes the last range, so node i owns the indices from offsets[i] up to
    // offsets[i + 1]. Nodes with 2, 0 and 3 lights give 0, 2, 2, 5; a node without a renderer gets
    // an empty range in the same way.
    results.nodeLightOffsets.assign(results.nodes.size() + 1, 0);
    results.nodeLightIndices.clear();
    std::vector<std::int32_t> indices;
    for (std::size_t i = 0; i < results.nodes.size(); ++i) {
        const VisibleNode& node = results.nodes[i];
        results.nodeLightOffsets[i] = std::uint32_t(results.nodeLightIndices.size());
        if (node.renderer == nullptr)
            continue;
        const int layer = node.renderer->GetLayer();
        const int type = node.renderer->GetRendererType();
        const auto* full = dynamic_cast<const Renderer*>(node.renderer);
        const bool lightmapped = node.renderer->IsLightmapped() ||
                                 (probesCountAsLightmaps && type != kRendererTypeIntermediate &&
                                  full != nullptr && full->GetUseLightProbes());
        // A layer outside 0 to 31 gives an empty mask, because a shift by 32 or more is undefined.
        CullActiveLightsForObject(
            data->lights, node.worldAABB, node.localAABB, node.worldMatrix, node.inverseScale, type,
            layer >= 0 && layer < 32 ? 1u << layer : 0u, lightmapped, dual, indices);
        results.nodeLightIndices.insert(results.nodeLightIndices.end(), indices.begin(),
                                        indices.end());
    }
    results.nodeLightOffsets[results.nodes.size()] = std::uint32_t(results.nodeLightIndices.size());
    results.lighting = std::move(data);
}

CameraRenderableCursor::CameraRenderableCursor(RenderLoop& loop) : m_Loop(loop) {
    if (loop.IsCustomRender() || GetRenderManagerPtr() == nullptr)
        return;
    const auto& all = GetRenderManager().GetCameraRenderables();
    for (auto it = all.lower_bound(loop.GetQueueBegin()); it != all.end(); ++it) {
        m_Keys.push_back(it->first);
        m_Renderables.push_back(it->second);
    }
}

void CameraRenderableCursor::DrawUpTo(int queue) {
    const CullResults* results = m_Loop.GetCullResults();
    // The keys rise because they were copied from an ordered container. m_Next advances even
    // without cull results, so an entry is visited once at most.
    while (m_Next < m_Renderables.size() && m_Keys[m_Next] <= queue) {
        if (results != nullptr)
            m_Renderables[m_Next]->RenderRenderable(*results);
        ++m_Next;
    }
}

// The queue end is exclusive, hence the minus one.
void CameraRenderableCursor::DrawRest() {
    DrawUpTo(m_Loop.GetQueueEnd() - 1);
}
