/*
 * Turns visible nodes into draw entries, one for each renderer and material slot that is to be
 * drawn. BuildRenderObjectLists splits them by queue into an opaque and a transparent list for the
 * path loops and leaves them unsorted. The replacement functions instead collect their own
 * entries, sort them and draw them at once with a replacement shader. Entries keep pointers to
 * their VisibleNode, so the node vector must neither change nor die while entries are in use.
 */
#include "Camera/RenderObjects.h"

#include "Camera/CullingScene.h"
#include "Camera/RendererSetup.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"

#include <algorithm>
#include <cmath>

ONDRA_DEFINE_SERVICE_SLOT(RenderObjectServicesSlot, RenderObjectServices, NullRenderObjectServices)

namespace {

float ViewZ(const Matrix4x4f& view, const Vector3f& p) {
    // Only the third row of the matrix is needed for view-space z. Points in front of the camera
    // come out negative: with an identity view, a point at z = -10 gives -10, which
    // BuildRenderObjectLists stores as view depth 10.
    return view.Get(2, 0) * p.x + view.Get(2, 1) * p.y + view.Get(2, 2) * p.z + view.Get(2, 3);
}

// The replacement sub-shader for an object's shader: 0 without a tag, -1 when not drawn.
int ReplacementSubShader(RenderObjectServices& s, int shader, int replacement, int tagID,
                         bool hasTag) {
    if (!hasTag)
        return 0;
    int value = 0;
    // The object's own shader supplies the tag value and the replacement must have a sub-shader
    // with that same value. A shader without the tag leaves the object undrawn.
    if (!s.GetShaderTag(shader, tagID, value))
        return -1;
    return s.GetSubShaderWithTagValue(replacement, tagID, value);
}

// Covers the slots from slotBegin up to but not including slotEnd, so one function serves both a
// whole renderer and a single list entry. The key must grow towards the camera, as the sort
// expects.
void AppendReplacementEntries(RenderObjectServices& s, const VisibleNode& node, float key,
                              int slotBegin, int slotEnd, int replacement, int tagID, bool hasTag,
                              std::vector<ReplacementEntry>& out) {
    BaseRenderer& renderer = *node.renderer;
    for (int slot = slotBegin; slot < slotEnd; ++slot) {
        const int material = s.ResolveMaterialOrDefault(renderer.GetMaterial(slot));
        if (material == 0)
            continue;
        const int sub =
            ReplacementSubShader(s, s.GetMaterialShader(material), replacement, tagID, hasTag);
        if (sub < 0)
            continue;
        ReplacementEntry e;
        e.distance = key;
        e.subShaderIndex = sub;
        e.material = material;
        e.visibleNode = &node;
        e.replacementShader = replacement;
        e.materialSlot = slot;
        e.sortingKey = renderer.GetBaseData().sortKey;
        out.push_back(e);
    }
}

void DrawReplacementEntries(const std::vector<ReplacementEntry>& entries,
                            const Matrix4x4f& worldToCamera) {
    RenderObjectServices& s = RenderObjectServicesSlot().Get();
    GfxDevice& device = GetGfxDevice();
    // Set once for all entries; the object matrix is set anew for each pass.
    device.SetViewMatrix(worldToCamera.m_Data);
    for (const ReplacementEntry& e : entries) {
        device.SetInverseScale(1.0f);
        BaseRenderer& renderer = *e.visibleNode->renderer;
        ApplyRendererCustomProperties(renderer, e.material, e.replacementShader, e.subShaderIndex);
        const int passes = s.GetPassCount(e.replacementShader, e.subShaderIndex);
        for (int pass = 0; pass < passes; ++pass) {
            const ChannelAssigns* channels =
                s.SetPassWithShader(e.material, e.replacementShader, e.subShaderIndex, pass);
            // A pass that yields no channels is skipped, while the remaining passes of the entry
            // are still drawn.
            if (channels == nullptr)
                continue;
            SetupObjectMatrix(e.visibleNode->worldMatrix, e.visibleNode->transformType);
            renderer.Render(renderer.GetSubsetIndex(e.materialSlot), *channels);
        }
    }
}

} // namespace

void BuildRenderObjectLists(const RenderObjectBuildInput& input,
                            const std::vector<VisibleNode>& nodes,
                            DynamicArray<RenderObjectEntry>& opaque,
                            DynamicArray<RenderObjectEntry>& transparent) {
    RenderObjectServices& s = RenderObjectServicesSlot().Get();
    for (const VisibleNode& node : nodes) {
        // An infinite or NaN inverse scale drops the whole node before any sorting value is
        // computed.
        if (!std::isfinite(node.inverseScale))
            continue;
        BaseRenderer& renderer = *node.renderer;
        const Vector3f& center = node.worldAABB.center;
        const float z = ViewZ(input.worldToCamera, center);
        // Both forms grow towards the camera. Orthographic uses view z (-2 is nearer than -10);
        // perspective uses the negated squared distance, so 5 units away gives -25 and 10 units
        // gives -100. Only the order matters, so no square root is taken.
        float distance = input.orthographicSort ? z : -SqrMagnitude(center - input.cameraPosition);
        // A positive fudge makes the object count as farther away: 10 turns -25 into -35.
        distance -= renderer.GetSortingFudge();
        const int slots = renderer.GetMaterialCount();
        for (int slot = 0; slot < slots; ++slot) {
            const int material = s.ResolveMaterialOrDefault(renderer.GetMaterial(slot));
            if (material == 0)
                continue;
            const int shader = s.GetMaterialShader(material);
            // Stays -1 when no replacement shader is in use.
            int sub = -1;
            if (input.replacementShader != 0) {
                sub = ReplacementSubShader(s, shader, input.replacementShader,
                                           input.replacementTagID, input.replacementHasTag);
                if (sub < 0)
                    continue;
            }
            // A material's own queue wins unless it is negative; otherwise the queue comes from
            // the shader that will really draw, which is the chosen sub-shader when replacing.
            int queue = s.GetCustomRenderQueue(material);
            if (queue < 0)
                queue = input.replacementShader != 0
                            ? s.GetSubShaderQueue(input.replacementShader, sub)
                            : s.GetShaderQueue(shader);
            RenderObjectEntry e;
            e.material = material;
            // The narrowed fields must fit 16 bits: up to 32767 for queue, subset and sub-shader,
            // up to 65535 for the slot.
            e.queue = std::int16_t(queue);
            e.subMeshIndex = std::int16_t(renderer.GetSubsetIndex(slot));
            e.subShaderIndex = std::int16_t(sub);
            e.materialSlot = std::uint16_t(slot);
            e.lightmapIndex = renderer.GetBaseData().lightmapIndex;
            e.distanceSortingOrder = std::uint16_t(renderer.GetDistanceSortingOrder());
            e.staticBatchKey = renderer.GetStaticBatchIndex();
            e.distance = distance;
            // Positive in front of the camera, and unlike the sorting distance free of fudge and
            // sort mode.
            e.viewDepth = -z;
            e.visibleNode = &node;
            e.shader = input.replacementShader != 0 ? input.replacementShader : shader;
            e.sortingKey = renderer.GetBaseData().sortKey;
            (queue > kQueueTransparentAbove ? transparent : opaque).PushBack(e);
        }
    }
}

bool ReplacementEntryLess(const ReplacementEntry& a, const ReplacementEntry& b) {
    // The key packs two signed 16-bit numbers, layer in the low half and order in the high half.
    // For 0x0002FFFF the layer is -1 and the order 2, so it sorts before everything in layer 0.
    // The casts to int16 are what keep negative layers in front.
    const std::int16_t layerA = std::int16_t(a.sortingKey & 0xFFFF);
    const std::int16_t layerB = std::int16_t(b.sortingKey & 0xFFFF);
    if (layerA != layerB)
        return layerA < layerB;
    const std::int16_t orderA = std::int16_t((a.sortingKey >> 16) & 0xFFFF);
    const std::int16_t orderB = std::int16_t((b.sortingKey >> 16) & 0xFFFF);
    if (orderA != orderB)
        return orderA < orderB;
    // Grouping by sub-shader comes before distance, so near-to-far order holds only within one
    // sub-shader.
    if (a.subShaderIndex != b.subShaderIndex)
        return a.subShaderIndex < b.subShaderIndex;
    // The larger value is the nearer one, so near objects are drawn first.
    return a.distance > b.distance;
}

void CollectReplacementEntries(const std::vector<VisibleNode>& nodes,
                               const Matrix4x4f& worldToCamera, int replacementShader, int tagID,
                               bool hasTag, std::vector<ReplacementEntry>& out) {
    RenderObjectServices& s = RenderObjectServicesSlot().Get();
    out.clear();
    // Just a starting capacity; the vector grows when more entries pass.
    out.reserve(nodes.size() / 4);
    // The key here is plain view z for every camera, with no fudge and no perspective distance.
    for (const VisibleNode& node : nodes)
        AppendReplacementEntries(s, node, ViewZ(worldToCamera, node.worldAABB.center), 0,
                                 node.renderer->GetMaterialCount(), replacementShader, tagID,
                                 hasTag, out);
    std::sort(out.begin(), out.end(), ReplacementEntryLess);
}

void RenderVisibleNodesWithReplacement(const std::vector<VisibleNode>& nodes,
                                       const Matrix4x4f& worldToCamera, int replacementShader,
                                       const std::string& tag) {
    RenderObjectServices& s = RenderObjectServicesSlot().Get();
    const bool hasTag = !tag.empty();
    std::vector<ReplacementEntry> entries;
    // An empty tag skips the lookup, and each object then uses sub-shader 0 of the replacement.
    CollectReplacementEntries(nodes, worldToCamera, replacementShader,
                              hasTag ? s.GetShaderTagID(tag) : 0, hasTag, entries);
    DrawReplacementEntries(entries, worldToCamera);
}

void RenderObjectListWithReplacement(const DynamicArray<RenderObjectEntry>& list,
                                     const Matrix4x4f& worldToCamera, int replacementShader,
                                     const std::string& tag) {
    RenderObjectServices& s = RenderObjectServicesSlot().Get();
    const bool hasTag = !tag.empty();
    const int tagID = hasTag ? s.GetShaderTagID(tag) : 0;
    std::vector<ReplacementEntry> entries;
    entries.reserve(list.size() / 4);
    // Each list entry already stands for one slot, so only that slot is appended. With the full
    // range, a renderer with three listed slots would be added nine times. The stored distance is
    // reused, so fudge and sort mode still count here.
    for (const RenderObjectEntry& e : list)
        AppendReplacementEntries(s, *e.visibleNode, e.distance, e.materialSlot, e.materialSlot + 1,
                                 replacementShader, tagID, hasTag, entries);
    std::sort(entries.begin(), entries.end(), ReplacementEntryLess);
    DrawReplacementEntries(entries, worldToCamera);
}
