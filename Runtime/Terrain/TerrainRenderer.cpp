/*
 * Draws one terrain for one camera from a quadtree of patches, level 0 the finest and m_Levels the
 * single root. UpdateLOD gives patches a state: 2 is drawn, 1 is split into four children, 0 lies
 * under a drawn ancestor. EnforceNeighbourLevels then splits coarse patches beside much finer
 * ones, also in linked terrains, and Render collects the drawn patches, comparing state with
 * previousState to see which meshes to release or refill. A pass needs these calls in that order.
 * Meshes are held by instance ID and recycled through m_FreeMeshes.
 */
#include "Terrain/TerrainRenderer.h"

#include "Core/BaseObject/ObjectTypes.h"
#include "Meshes/Mesh.h"
#include "Shaders/Material.h"
#include "Terrain/QuadTreeNodeRenderer.h"
#include "Terrain/SplatMaterials.h"

#include <algorithm>
#include <cmath>

namespace {

// A mesh held by ID may have been destroyed elsewhere; it then resolves to null and is passed
// over.
Mesh* ResolveMesh(int32_t id) {
    Object* object = ResolveInstanceID(id);
    return object != nullptr && object->GetClassID() == ClassID_Mesh ? static_cast<Mesh*>(object)
                                                                     : nullptr;
}

void DestroyMesh(int32_t id) {
    if (Mesh* mesh = ResolveMesh(id))
        DestroySingleObject(mesh);
}

} // namespace

// Leaves out the splat materials. Render then adds nothing for near patches and one renderer with
// material ID 0 for each far one.
TerrainRenderer::TerrainRenderer(const Heightmap& heightmap, const Vector3f& position)
    : m_Heightmap(heightmap), m_Scale(heightmap.GetScale()), m_Levels(heightmap.GetLevels()),
      m_Position(position) {
    InitializePatches();
}

TerrainRenderer::TerrainRenderer(int terrainDataID, const Heightmap& heightmap,
                                 const Vector3f& position, int lightmapIndex)
    : m_Heightmap(heightmap), m_Scale(heightmap.GetScale()), m_Levels(heightmap.GetLevels()),
      m_Position(position), m_TerrainData(terrainDataID), m_LightmapIndex(lightmapIndex),
      m_SplatMaterials(std::make_unique<SplatMaterials>(terrainDataID)) {
    InitializePatches();
}

// IDs destroy nothing by themselves, so the patch meshes are first moved to the free list and then
// destroyed together with it.
TerrainRenderer::~TerrainRenderer() {
    m_SplatMaterials.reset();
    for (TerrainPatch& p : m_Patches)
        ReleasePatchMesh(p);
    for (int32_t id : m_FreeMeshes)
        DestroyMesh(id);
}

// Hands out a recycled mesh if one still resolves, otherwise a new one. The ID is off the free
// list afterwards, so unless the caller stores it in a patch the destructor will not find the
// mesh.
Mesh* TerrainRenderer::GetFreeMesh() {
    while (!m_FreeMeshes.empty()) {
        const int32_t id = m_FreeMeshes.back();
        m_FreeMeshes.pop_back();
        if (Mesh* mesh = ResolveMesh(id))
            return mesh;
    }
    auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    mesh->SetHideFlags(kHideAndDontSave);
    mesh->MarkDynamic();
    return mesh;
}

// Clears the dirty bits along with the mesh, so callers that want a refill must set them after
// this call, as Walk does.
void TerrainRenderer::ReleasePatchMesh(TerrainPatch& p) {
    if (p.mesh == 0)
        return;
    m_FreeMeshes.push_back(p.mesh);
    p.mesh = 0;
    p.flags = uint8_t(p.flags & ~(kPatchVerticesDirty | kPatchIndicesDirty));
}

void TerrainRenderer::UnloadFromGfxDevice() {
    for (TerrainPatch& p : m_Patches) {
        ReleasePatchMesh(p);
        // A patch that stays drawn keeps previousState 2, and Walk would not mark it as new.
        // Setting both bits here gets its vertices and indices filled again.
        p.flags |= kPatchVerticesDirty | kPatchIndicesDirty;
    }
    for (int32_t id : m_FreeMeshes)
        DestroyMesh(id);
    m_FreeMeshes.clear();
}

void TerrainRenderer::ReloadAll() {
    for (TerrainPatch& p : m_Patches) {
        // The mesh IDs must be saved to the free list before InitializePatches replaces the
        // patches, or they would be lost.
        ReleasePatchMesh(p);
        p.state = p.previousState = 0;
    }
    if (m_SplatMaterials != nullptr) {
        m_SplatMaterials->ReleaseMaterials();
        m_SplatMaterials = std::make_unique<SplatMaterials>(m_TerrainData);
    }
    m_Scale = m_Heightmap.GetScale();
    m_Levels = m_Heightmap.GetLevels();
    InitializePatches();
}

void TerrainRenderer::Render(IntermediateRendererList* list, int layer, bool castShadows,
                             Ondra::Material* templateMaterial) {
    int passCount = 0;
    Ondra::Material** passes = nullptr;
    Ondra::Material* basemap = nullptr;
    if (m_SplatMaterials != nullptr) {
        passes = m_SplatMaterials->GetPassMaterials(templateMaterial, passCount);
        basemap = m_SplatMaterials->GetBasemapMaterial(templateMaterial);
    }
    m_Drawn.clear();
    CollectDrawnPatches(m_Drawn);
    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    // A near patch gets one renderer per splat pass, a far one a single basemap renderer: with 2
    // passes, 3 near and 5 far patches give 3 * 2 + 5 = 11.
    for (TerrainPatch* p : m_Drawn) {
        const AABB bounds{p->localCenter, p->localExtent};
        const bool near = (p->flags & kPatchNear) != 0;
        const int count = near ? passCount : 1;
        for (int k = 0; k < count; ++k) {
            Ondra::Material* material = near ? passes[k] : basemap;
            QuadTreeNodeRenderer* r = AddQuadTreeNodeRenderer(
                matrix, bounds, material != nullptr ? material->GetInstanceID() : 0, layer,
                castShadows, true, list);
            // The renderer is given pointers to this object and to a patch in m_Patches, so the
            // list must be cleared before either goes.
            r->Initialize(this, p);
            r->SetLightmapIndex(m_LightmapIndex);
        }
    }
}

void TerrainRenderer::InitializePatches() {
    m_Scale = m_Heightmap.GetScale();
    m_Patches.clear();
    m_Levels = 0;
    // Without heights (none read, or dropped on read) there is nothing to draw.
    if (m_Heightmap.IsEmpty())
        return;
    m_Levels = m_Heightmap.GetLevels();
    m_Patches.assign(size_t(m_Heightmap.GetTotalPatchCount()), TerrainPatch());
    for (int level = 0; level <= m_Levels; ++level) {
        // Patches per side double with each finer level: with m_Levels = 2 the levels 0, 1 and 2
        // have 16, 4 and 1 patches, 21 in all.
        const int n = 1 << (m_Levels - level);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                TerrainPatch& p = m_Patches[size_t(m_Heightmap.GetPatchIndex(x, y, level))];
                p.x = x;
                p.y = y;
                p.level = level;
            }
        }
    }
    ReloadPrecomputedError();
    ReloadBounds();
}

void TerrainRenderer::ReloadPrecomputedError() {
    for (TerrainPatch& p : m_Patches)
        p.error = m_Heightmap.GetPrecomputedError(p.x, p.y, p.level);
}

// Sets only the world bounds used for distances; the local ones are taken in Walk when a patch
// becomes drawn. The position is added without rotation or scale, so the extent is the same in
// both.
void TerrainRenderer::ReloadBounds() {
    for (TerrainPatch& p : m_Patches) {
        const TerrainPatchBounds b = m_Heightmap.GetPatchBounds(p.x, p.y, p.level);
        p.worldCenter = Vector3f(b.center.x + m_Position.x, b.center.y + m_Position.y,
                                 b.center.z + m_Position.z);
        p.worldExtent = b.extent;
    }
}

void TerrainRenderer::SetNeighbors(TerrainRenderer* left, TerrainRenderer* top,
                                   TerrainRenderer* right, TerrainRenderer* bottom) {
    m_Left = left;
    m_Top = top;
    m_Right = right;
    m_Bottom = bottom;
}

const Heightmap* TerrainRenderer::NeighborHeightmap(int side) const {
    const TerrainRenderer* r = side == 0   ? m_Left
                               : side == 1 ? m_Right
                               : side == 2 ? m_Bottom
                                           : m_Top;
    return r != nullptr ? &r->m_Heightmap : nullptr;
}

// Stays inside this terrain and gives null for anything outside its grid or levels. Parent relies
// on that at the root; FindPatch is the one that crosses borders.
TerrainPatch* TerrainRenderer::GetPatch(int x, int y, int level) {
    if (m_Patches.empty() || level < 0 || level > m_Levels)
        return nullptr;
    const int n = 1 << (m_Levels - level);
    if (x < 0 || y < 0 || x >= n || y >= n)
        return nullptr;
    return &m_Patches[size_t(m_Heightmap.GetPatchIndex(x, y, level))];
}

// Finds a patch that may lie one step over the border. With 4 patches a side, (-1, 2) becomes (3,
// 2) in a left neighbour of equal depth. A neighbour without that level gives null. The holder is
// written only when the coordinates land inside a grid, and callers need it because parents and
// children belong to that renderer.
TerrainPatch* TerrainRenderer::FindPatch(int x, int y, int level, TerrainRenderer** holder) {
    if (level < 0)
        return nullptr;
    TerrainRenderer* r = this;
    // At most one step across each side; a neighbour's neighbour is never reached.
    for (int step = 0; step < 3; ++step) {
        if (level > r->m_Levels)
            return nullptr;
        const int n = 1 << (r->m_Levels - level);
        if (x >= 0 && x < n && y >= 0 && y < n) {
            if (holder != nullptr)
                *holder = r;
            return r->GetPatch(x, y, level);
        }
        TerrainRenderer* next = nullptr;
        if (x == -1 && r->m_Left != nullptr) {
            next = r->m_Left;
            x = next->m_Levels >= level ? (1 << (next->m_Levels - level)) - 1 : 0;
        } else if (x == n && r->m_Right != nullptr) {
            next = r->m_Right;
            x = 0;
        } else if (y == n && r->m_Top != nullptr) {
            next = r->m_Top;
            y = 0;
        } else if (y == -1 && r->m_Bottom != nullptr) {
            next = r->m_Bottom;
            y = next->m_Levels >= level ? (1 << (next->m_Levels - level)) - 1 : 0;
        } else {
            return nullptr;
        }
        r = next;
    }
    return nullptr;
}

namespace {
// Steps in x and y for sides 0 to 3, in the order of the edge mask bits.
constexpr int kSideStep[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
}

int TerrainRenderer::NeighborMask(const TerrainPatch& patch) {
    int mask = 0;
    for (int s = 0; s < 4; ++s) {
        const TerrainPatch* q =
            FindPatch(patch.x + kSideStep[s][0], patch.y + kSideStep[s][1], patch.level);
        // State 0 means the area beyond is drawn coarser, so that side drops its odd vertices.
        // With no neighbour, or an equal or finer one, the side stays full; a finer neighbour
        // adapts its own edge. If only side 0 meets a coarser patch, the mask is 14.
        if (q == nullptr || q->state != 0)
            mask |= 1 << s;
    }
    return mask;
}

// Distance from the camera to the nearest point of the box, summed axis by axis. An offset of 30
// against an extent of 10 adds 400; within the extent an axis adds nothing, so a camera inside the
// box gets 0.
float TerrainRenderer::SquaredDistance(const TerrainPatch& patch) const {
    float sum = 0.0f;
    for (int a = 0; a < 3; ++a) {
        const float d = m_CameraPosition[a] - patch.worldCenter[a];
        const float e = patch.worldExtent[a];
        if (d < -e)
            sum += (d + e) * (d + e);
        else if (d > e)
            sum += (d - e) * (d - e);
    }
    return sum;
}

TerrainPatch* TerrainRenderer::Parent(const TerrainPatch& patch) {
    return GetPatch(patch.x / 2, patch.y / 2, patch.level + 1);
}

// Bit 0 of k moves in x, bit 1 in y: child 3 of patch (1, 2) is (3, 5). Must not be called at
// level 0, where GetPatch gives null.
TerrainPatch& TerrainRenderer::Child(const TerrainPatch& patch, int k) {
    return *GetPatch(2 * patch.x + (k & 1), 2 * patch.y + (k >> 1), patch.level - 1);
}

void TerrainRenderer::UpdateLOD(const TerrainView& view, int maximumLOD, float pixelError,
                                float basemapDistance) {
    // Patches below this level are not chosen. The clamp keeps it between 0 and the root, so
    // SelectLOD meets it before running out of children.
    m_LowestLevel = maximumLOD < 0 ? 0 : std::min(maximumLOD, m_Levels);
    const float t = std::tan(view.fieldOfView * 0.5f / 360.0f * 2.0f * 3.14159265358979f);
    const float n = view.nearClip;
    // The near distance cancels out, leaving targetHeight / (2 * pixelError * |t|). At 90 degrees,
    // 1000 pixels and an error of 5 pixels the scale is 100, so a patch with height error 2 is
    // split within 200 units.
    m_ErrorScale = (n / std::fabs(n * t)) / (2.0f * pixelError / view.targetHeight);
    m_CameraPosition = view.position;
    m_BasemapDistanceSquared = basemapDistance * basemapDistance;
    if (!m_Patches.empty())
        SelectLOD(Root());
}

void TerrainRenderer::SelectLOD(TerrainPatch& p) {
    const float d2 = SquaredDistance(p);
    const float k = p.error * m_ErrorScale;
    // An infinite error never passes the distance test, so such a patch splits down to
    // m_LowestLevel.
    if (d2 > k * k || p.level == m_LowestLevel) {
        p.state = 2;
        p.flags =
            uint8_t((p.flags & ~kPatchNear) | (d2 < m_BasemapDistanceSquared ? kPatchNear : 0));
        // Clears what an earlier, finer choice left below, because NeighborMask and Enforce take
        // state 0 to mean covered by a coarser patch.
        SetDescendantsState(p, 0);
        return;
    }
    p.state = 1;
    for (int k4 = 0; k4 < 4; ++k4)
        SelectLOD(Child(p, k4));
}

void TerrainRenderer::SetDescendantsState(TerrainPatch& p, int state) {
    if (p.level == 0)
        return;
    for (int k = 0; k < 4; ++k) {
        TerrainPatch& c = Child(p, k);
        // Stopping at a child that already has the state is sound because below a patch of state 0
        // everything is 0, and 0 is the value the callers pass.
        if (c.state != state) {
            c.state = state;
            SetDescendantsState(c, state);
        }
    }
}

void TerrainRenderer::EnforceNeighbourLevels() {
    if (!m_Patches.empty())
        Enforce(Root());
}

void TerrainRenderer::Enforce(TerrainPatch& p) {
    if (p.state == 1) {
        for (int k = 0; k < 4; ++k)
            Enforce(Child(p, k));
        return;
    }
    if (p.state != 2)
        return;
    for (int s = 0; s < 4; ++s) {
        TerrainRenderer* holder = nullptr;
        TerrainPatch* q = FindPatch(p.x + kSideStep[s][0], p.y + kSideStep[s][1], p.level, &holder);
        // Nothing to do where there is no neighbour or it is drawn as fine or finer. A root has no
        // parent that could be split.
        if (q == nullptr || q->state != 0 || q == &holder->Root())
            continue;
        TerrainPatch* r = holder->Parent(*q);
        // The area beyond the side is drawn two or more levels coarser.
        if (r != nullptr && r->state == 0)
            holder->ForceSplitParent(*r);
    }
}

// Splits the drawn patch above r until r itself is drawn. With level 4 drawn and r at level 1, the
// recursion climbs to level 4 and splits it, then level 3, then level 2. Near flags use this
// renderer's own camera position and basemap distance, so its UpdateLOD must have run in this
// pass, even when the call comes from a neighbour.
void TerrainRenderer::ForceSplitParent(TerrainPatch& r) {
    TerrainPatch* g = Parent(r);
    if (g == nullptr)
        return;
    if (g->state == 0)
        ForceSplitParent(*g);
    if (g->state != 2)
        return;
    for (int k = 0; k < 4; ++k) {
        TerrainPatch& c = Child(*g, k);
        c.state = 2;
        // SelectLOD stopped above these children, so their near flag is left from an earlier
        // choice and must be worked out here.
        c.flags = uint8_t((c.flags & ~kPatchNear) |
                          (SquaredDistance(c) < m_BasemapDistanceSquared ? kPatchNear : 0));
        SetDescendantsState(c, 0);
    }
    // The new patches may in turn border areas two or more levels coarser, so the split spreads
    // outwards.
    for (int k = 0; k < 4; ++k)
        Enforce(Child(*g, k));
    g->state = 1;
}

void TerrainRenderer::CollectDrawnPatches(std::vector<TerrainPatch*>& drawn) {
    if (!m_Patches.empty())
        Walk(Root(), drawn);
}

void TerrainRenderer::Walk(TerrainPatch& p, std::vector<TerrainPatch*>& drawn) {
    const int s = p.state;
    const int previous = p.previousState;
    if (s == 2) {
        const int mask = NeighborMask(p);
        // Newly drawn: both parts of the mesh need filling, and the local bounds are read now. The
        // bits are set after the release, which would clear them.
        if (previous != 2) {
            ReleasePatchMesh(p);
            const TerrainPatchBounds b = m_Heightmap.GetPatchBounds(p.x, p.y, p.level);
            p.localCenter = b.center;
            p.localExtent = b.extent;
            p.flags |= kPatchVerticesDirty | kPatchIndicesDirty;
            p.edgeMask = mask;
        } else {
            // A patch with infinite error has its vertices refilled on each walk while it stays
            // drawn.
            if (std::isinf(p.error) && p.error > 0.0f)
                p.flags |= kPatchVerticesDirty;
            // A neighbour changing level affects only which vertices the edge uses, so the indices
            // alone are redone.
            if (mask != p.edgeMask) {
                p.flags |= kPatchIndicesDirty;
                p.edgeMask = mask;
            }
        }
        drawn.push_back(&p);
        // The finer patches that covered this area last time are no longer reached by the walk, so
        // their meshes are released from here.
        if (previous == 1)
            ReleaseDescendants(p);
    } else if (s == 1) {
        if (previous == 2)
            ReleasePatchMesh(p);
        for (int k = 0; k < 4; ++k)
            Walk(Child(p, k), drawn);
    } else if (previous == 2) {
        ReleasePatchMesh(p);
    } else if (previous == 1) {
        ReleaseDescendants(p);
    }
    // Recorded last, as the branches above compare with the previous walk. However often the
    // levels were chosen since, the meshes follow the difference between two walks.
    p.previousState = s;
}

// Follows previousState, since the states below are already 0 and no longer tell which patches
// held meshes. Resetting it to 0 makes a patch count as newly drawn when it returns; below a patch
// with previousState 0 there is nothing to release.
void TerrainRenderer::ReleaseDescendants(TerrainPatch& p) {
    if (p.level == 0)
        return;
    for (int k = 0; k < 4; ++k) {
        TerrainPatch& q = Child(p, k);
        if (q.previousState == 1)
            ReleaseDescendants(q);
        else if (q.previousState == 2)
            ReleasePatchMesh(q);
        q.previousState = 0;
    }
}
