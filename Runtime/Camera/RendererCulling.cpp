/*
 * Three culls fill CullVisibleLists with indices into the request's node lists, one vector per
 * list. The plane cull tests the nodes itself. The two occlusion culls set up the kit's frustum,
 * query the kit, then pass its raw answers through FilterVisibleNodes, which applies the per-node
 * rules of IsNodeVisible. When the kit reports kStatusCannotAnswer, both clear occlusion switches
 * in the parameters and run the request through the plane cull instead.
 */
#include "Camera/RendererCulling.h"

#include <cmath>
#include <cstddef>
#include <memory>

ONDRA_DEFINE_SERVICE_SLOT(OcclusionKitSlot, OcclusionKit, NullOcclusionKit)

int CullVisibleLists::TotalCount() const {
    int total = 0;
    for (const std::vector<int>& list : indices)
        total += int(list.size());
    return total;
}

// Holds the per-node rules only; the frustum planes are tested by the callers. The layer bound has
// to come first: shifting a 32-bit value by 32 or more is undefined, and layerCullDistances has 32
// entries.
bool IsNodeVisible(const RendererSceneNode& node, const SceneCullingParameters& p) {
    // A node whose removal waits for the end of the camera may lose its renderer meanwhile.
    if (node.layer >= 32 || !(p.layerMask & (1u << node.layer)) || node.renderer == nullptr ||
        node.hidden || node.removalPending)
        return false;
    // A node mask of 0 skips this test. Otherwise one shared bit is enough: node mask 2 against a
    // current mask of 1 gives 0 and hides the node, against 3 it passes. A group index outside the
    // table, or no table, counts as mask 0 and hides the node.
    if (node.lodMask != 0) {
        const std::uint8_t current =
            node.lodGroupIndex >= 0 && node.lodGroupIndex < p.lodMaskCount && p.lodMasks != nullptr
                ? p.lodMasks[node.lodGroupIndex]
                : 0;
        if ((node.lodMask & current) == 0)
            return false;
    }
    const float d = p.layerCullDistances[node.layer];
    if (p.layerCullMode == kLayerCullSpherical) {
        // Distance 0 means the layer has no limit. Otherwise squared lengths are compared,
        // measured to the box centre without regard to its extent: with d = 50, a centre 40 units
        // away passes, as 1600 <= 2500.
        if (d == 0.0f)
            return true;
        return SqrMagnitude(node.bounds.center - p.cameraPosition) <= d * d;
    }
    if (p.layerCullMode == kLayerCullPlanar) {
        // The layers share one normal and differ only in the plane's distance, so each gets its
        // own cut-off along the same direction.
        const Plane plane{p.cullPlaneNormal, d};
        return TestPlanesAABB(&plane, 1, node.bounds);
    }
    return true;
}

void FilterVisibleNodes(std::vector<int>& indices, const CullNodeListView& list,
                        const SceneCullingParameters& p) {
    // Compacts in place: kept never overtakes the read position, so no unread index is
    // overwritten, and order and duplicates survive. The range test must precede the node access
    // because the indices may come from the occlusion kit.
    std::size_t kept = 0;
    for (const int index : indices)
        if (index >= 0 && index < list.count && IsNodeVisible(list.nodes[index], p))
            indices[kept++] = index;
    indices.resize(kept);
}

namespace {

// Plane test of one box (inside unless wholly behind one plane), inlined for the hot loop.
inline bool BoxInsidePlanes(const AABB& b, const Plane* planes, int count) {
    // d is the centre's signed distance and r the box's reach along the normal. With normal (1, 0,
    // 0) and distance 0, a centre at x = -3 with extent 2 gives -3 + 2 = -1 and is rejected;
    // extent 3 gives 0 and is kept. With no planes each box passes.
    for (int k = 0; k < count; ++k) {
        const Plane& p = planes[k];
        const float d = p.normal.x * b.center.x + p.normal.y * b.center.y +
                        p.normal.z * b.center.z + p.distance;
        const float r = std::fabs(p.normal.x) * b.extent.x + std::fabs(p.normal.y) * b.extent.y +
                        std::fabs(p.normal.z) * b.extent.z;
        if (d + r < 0.0f)
            return false;
    }
    return true;
}

} // namespace

void CullSceneWithoutOcclusion(const SceneCullingParameters& p, CullVisibleLists& out) {
    // One pass per list: the node filter's cheap tests (layer, renderer, LOD) run before the
    // planes; the result is the same as planes first and the filter after.
    for (int l = 0; l < kCullNodeListCount; ++l) {
        std::vector<int>& visible = out.indices[l];
        // Clearing matters on the fallback path too, where the kit may already have written to
        // these vectors.
        visible.clear();
        const CullNodeListView& list = p.lists[l];
        visible.reserve(std::size_t(list.count));
        for (int i = 0; i < list.count; ++i) {
            const RendererSceneNode& node = list.nodes[i];
            if (node.layer >= 32 || !(p.layerMask & (1u << node.layer)) ||
                node.renderer == nullptr || node.hidden || node.removalPending)
                continue;
            if (node.lodMask != 0) {
                const std::uint8_t current = node.lodGroupIndex >= 0 &&
                                                     node.lodGroupIndex < p.lodMaskCount &&
                                                     p.lodMasks != nullptr
                                                 ? p.lodMasks[node.lodGroupIndex]
                                                 : 0;
                if ((node.lodMask & current) == 0)
                    continue;
            }
            if (!BoxInsidePlanes(node.bounds, p.planes, p.planeCount))
                continue;
            // Without per-layer distances IsNodeVisible is skipped, so the tests above must stay
            // in step with the ones it makes; a rule added only there would not apply in that
            // mode.
            if (p.layerCullMode != kLayerCullNone && !IsNodeVisible(node, p))
                continue;
            visible.push_back(i);
        }
    }
}

void CullSceneWithOcclusion(SceneCullingParameters& p, CullVisibleLists& out) {
    OcclusionKit& kit = OcclusionKitSlot().Get();
    // With 8 planes the kit receives the 2 starting at planes[6]; with 6 or fewer it receives null
    // and 0.
    const int extra = p.planeCount > 6 ? p.planeCount - 6 : 0;
    kit.SetupFrustum(p.worldToClip, p.viewPosition, extra > 0 ? p.planes + 6 : nullptr, extra);
    std::vector<int>& statics = out.indices[kStaticSceneNodes];
    const int status =
        kit.QueryVisibleStaticObjects(p.occlusionData, p.occlusionQueryFlags | 2u, statics);
    if (status == OcclusionKit::kStatusCannotAnswer) {
        // Both switches go off, since the view's failure rules out shadow occlusion for this
        // request as well.
        p.useOcclusionCulling = 0;
        p.useShadowOcclusion = 0;
        CullSceneWithoutOcclusion(p, out);
        return;
    }
    FilterVisibleNodes(statics, p.lists[kStaticSceneNodes], p);
    // Starts at 1 because the static query has already answered list 0. That query must come
    // before this loop: IsBoxVisible tests boxes against its occluders.
    for (int l = 1; l < kCullNodeListCount; ++l) {
        std::vector<int>& visible = out.indices[l];
        visible.clear();
        const CullNodeListView& list = p.lists[l];
        for (int i = 0; i < list.count; ++i) {
            const AABB& b = list.nodes[i].bounds;
            if (kit.IsBoxVisible(b.center - b.extent, b.center + b.extent))
                visible.push_back(i);
        }
        FilterVisibleNodes(visible, list, p);
    }
}

void CullShadowCastersWithOcclusion(SceneCullingParameters& p, CullVisibleLists& out) {
    OcclusionKit& kit = OcclusionKitSlot().Get();
    const int extra = p.planeCount > 6 ? p.planeCount - 6 : 0;
    kit.SetupFrustum(p.worldToClip, p.viewPosition, extra > 0 ? p.planes + 6 : nullptr, extra);

    // Receivers: the view's visible nodes (static ones by index, the others by their boxes).
    // Casters: the static objects and every node of lists 1 to 4, one index range.
    const CullVisibleLists* view = p.viewVisibleLists;
    std::vector<AABB> receivers;
    int offsets[kCullNodeListCount + 1] = {};
    std::vector<AABB> casters;
    // Joins lists 1 to 4 into one caster array and records where each begins. Sizes 3, 0, 2 and 1
    // give offsets[1..5] = 0, 3, 3, 5, 6. Every node is added, even one the filter will reject, so
    // that a caster index minus its list's offset is the node index.
    for (int l = 1; l < kCullNodeListCount; ++l) {
        const CullNodeListView& list = p.lists[l];
        if (view != nullptr)
            for (const int index : view->indices[l])
                if (index >= 0 && index < list.count)
                    receivers.push_back(list.nodes[index].bounds);
        offsets[l] = int(casters.size());
        for (int i = 0; i < list.count; ++i)
            casters.push_back(list.nodes[i].bounds);
    }
    offsets[kCullNodeListCount] = int(casters.size());

    // The result indices of up to 496 dynamic nodes stay on the stack.
    constexpr int kStackResults = 496;
    int stackResults[kStackResults];
    std::vector<int> heapResults;
    int* results = stackResults;
    // The kit may return every candidate, so the buffer must hold casters.size() results; 497
    // casters are the first to need the heap.
    if (casters.size() > std::size_t(kStackResults)) {
        heapResults.resize(casters.size());
        results = heapResults.data();
    }
    // Scratch memory for the kit (not cleared: the kit writes before it reads).
    const std::unique_ptr<std::byte[]> work(new std::byte[kShadowCasterWorkAreaSize]);

    // The query only borrows pointers into receivers, casters, work and the view's lists, so none
    // of these may be resized or released before the kit returns. Without a view there are no
    // receivers and the static count stays 0.
    ShadowCasterQuery query;
    query.occlusionData = p.occlusionData;
    query.towardsLight = p.lightDirection;
    if (view != nullptr) {
        query.visibleStatics = view->indices[kStaticSceneNodes].data();
        query.visibleStaticCount = int(view->indices[kStaticSceneNodes].size());
    }
    query.receivers = receivers.data();
    query.receiverCount = int(receivers.size());
    query.dynamicCasters = casters.data();
    query.dynamicCasterCount = int(casters.size());
    query.workArea = work.get();
    query.workAreaSize = kShadowCasterWorkAreaSize;
    int resultCount = 0;
    const int status =
        kit.QueryShadowCasters(query, out.indices[kStaticSceneNodes], results, resultCount);
    if (status == OcclusionKit::kStatusCannotAnswer) {
        // Only the shadow switch goes off here; useOcclusionCulling keeps its value.
        p.useShadowOcclusion = 0;
        CullSceneWithoutOcclusion(p, out);
        return;
    }
    for (int l = 1; l < kCullNodeListCount; ++l)
        out.indices[l].clear();
    int l = 1;
    for (int r = 0; r < resultCount; ++r) {
        const int index = results[r];
        if (index < 0 || index >= offsets[kCullNodeListCount])
            continue;
        // Finds the list that owns the index. With the offsets 0, 3, 3, 5, 6, index 4 steps past
        // list 1 and the empty list 2 to list 3 and becomes node 4 - 3 = 1. The range check above
        // stops this loop at list 4.
        while (index >= offsets[l + 1])
            ++l;
        // Steps back if a result is lower than the one before; offsets[1] is 0, so l cannot drop
        // below 1.
        while (index < offsets[l])
            --l;
        out.indices[l].push_back(index - offsets[l]);
    }
    // The query carries no layer or level-of-detail masks, so those rules are applied to the
    // casters here, static ones included.
    for (int k = 0; k < kCullNodeListCount; ++k)
        FilterVisibleNodes(out.indices[k], p.lists[k], p);
}
