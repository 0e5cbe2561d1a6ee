/*
 * Keeps one terrain's renderers for each camera that draws it and passes edits of the terrain on
 * to them. GetOrCreateRendererSet makes a set on first use; a set goes when it grows old, when its
 * camera or data no longer resolve, or on Flush. Changes take two ways: OnTerrainChanged gathers
 * flags in m_PendingChanges, which ApplyPendingChanges spends before the next drawing, while the
 * setters and tree edits reach the existing sets at once. Sets are stored only when whole, so the
 * loops here use their renderers without null checks.
 */
#include "Terrain/TerrainInstance.h"

#include "Camera/Camera.h"
#include "Core/BaseObject/GameObject.h"
#include "Scene/Transform.h"
#include "Terrain/DetailRenderer.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TerrainRenderer.h"
#include "Terrain/TreeRenderer.h"
#include "Time/TimeManager.h"

#include <algorithm>
#include <cmath>

namespace {

// Without a time manager the frame is 0, so sets made in that state have age 0 and are not dropped
// for age.
uint32_t CurrentFrame() {
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? uint32_t(time->GetFrameCount()) : 0u;
}

} // namespace

// Defined here because unique_ptr needs the complete renderer types to destroy them, and the
// header only declares those.
TerrainRendererSet::TerrainRendererSet() = default;
TerrainRendererSet::TerrainRendererSet(TerrainRendererSet&&) noexcept = default;
TerrainRendererSet& TerrainRendererSet::operator=(TerrainRendererSet&&) noexcept = default;

// Left to themselves the members would go in reverse order of declaration: tree, detail, terrain.
// The resets put the terrain before the details.
TerrainRendererSet::~TerrainRendererSet() {
    // Trees go first, then the terrain renderer, then the details.
    tree.reset();
    terrain.reset();
    detail.reset();
}

TerrainInstance::TerrainInstance(GameObject* gameObject) : m_GameObject(gameObject) {}

TerrainInstance::~TerrainInstance() = default;

// Resolved anew on each call: data destroyed meanwhile, or an ID of another class, give null, and
// callers must be ready for that.
TerrainData* TerrainInstance::GetTerrainData() const {
    Object* object = ResolveInstanceID(m_TerrainData);
    return object != nullptr && object->IsDerivedFrom(TerrainData::kClassID)
               ? static_cast<TerrainData*>(object)
               : nullptr;
}

void TerrainInstance::OnEnable() {
    if (TerrainData* data = GetTerrainData())
        data->AddUser(m_GameObject);
}

// Resolves the ID as it is now, so this reaches the data that OnEnable registered with only while
// m_TerrainData stays the same.
void TerrainInstance::OnDisable() {
    if (TerrainData* data = GetTerrainData())
        data->RemoveUser(m_GameObject);
}

Vector3f TerrainInstance::GetPosition() const {
    if (m_GameObject == nullptr)
        return Vector3f(0, 0, 0);
    auto* transform = static_cast<Transform*>(m_GameObject->GetTransformComponent());
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

// Swapping with an empty vector frees the storage too. Pointers got from GetOrCreateRendererSet or
// GetTerrainRenderer dangle afterwards.
void TerrainInstance::Flush() {
    std::vector<TerrainRendererSet>().swap(m_RendererSets);
}

void TerrainInstance::GarbageCollectRenderers() {
    const uint32_t frame = CurrentFrame();
    m_RendererSets.erase(std::remove_if(m_RendererSets.begin(), m_RendererSets.end(),
                                        [frame](const TerrainRendererSet& set) {
                                            // The unsigned difference stays right when the counter
                                            // wraps: last used at 4294967290 and now 10 gives 16.
                                            // A set last used at frame 400 is kept through frame
                                            // 500 and dropped at 501.
                                            return frame - set.lastUsedFrame > kRendererSetMaxAge ||
                                                   ResolveInstanceID(set.camera) == nullptr;
                                        }),
                         m_RendererSets.end());
}

void TerrainInstance::ApplyPendingChanges() {
    const int pending = m_PendingChanges;
    // Renderers read the heightmap of the data they were made for: without it they go.
    if (!m_RendererSets.empty() && GetTerrainData() == nullptr)
        Flush();
    if (pending & kTerrainDelayedHeightmapUpdate)
        for (TerrainRendererSet& set : m_RendererSets)
            set.terrain->ReloadPrecomputedError();
    if (pending & (kTerrainHeightmap | kTerrainTreeInstances))
        for (TerrainRendererSet& set : m_RendererSets)
            set.tree->ReloadTrees();
    if (pending & kTerrainHeightmap)
        for (TerrainRendererSet& set : m_RendererSets) {
            set.detail->ReloadAllDetails();
            set.terrain->ReloadAll();
        }
    // Cleared even when there are no sets, because a set made later reads the data as they are
    // then.
    m_PendingChanges = 0;
}

// The result points into m_RendererSets, so adding, dropping or flushing sets may invalidate it.
TerrainRendererSet* TerrainInstance::GetOrCreateRendererSet(Camera& camera) {
    const int layer = m_GameObject != nullptr ? m_GameObject->GetLayer() : 0;
    if ((camera.GetCullingMask() & (1u << layer)) == 0)
        return nullptr;
    const uint32_t frame = CurrentFrame();
    const int32_t cameraID = camera.GetInstanceID();
    for (TerrainRendererSet& set : m_RendererSets) {
        if (set.camera != cameraID)
            continue;
        Object* data = ResolveInstanceID(set.terrain->GetTerrainDataID());
        if (data != nullptr && data->IsDerivedFrom(TerrainData::kClassID) &&
            set.terrain->GetTerrainDataID() == m_TerrainData) {
            set.lastUsedFrame = frame;
            return &set;
        }
        // The set was made for other data, or its data are gone. The sets of all cameras go, and
        // the loop must end here because the vector it walks has just been emptied.
        Flush();
        break;
    }
    TerrainData* data = GetTerrainData();
    if (data == nullptr)
        return nullptr;
    TerrainRendererSet set;
    set.camera = cameraID;
    // The renderers get the position and lightmap index of this moment. A later index reaches them
    // through SetLightmapIndex, a move only by making the sets anew.
    set.terrain = std::make_unique<TerrainRenderer>(m_TerrainData, data->GetHeightmap(),
                                                    GetPosition(), m_LightmapIndex);
    set.tree =
        std::make_unique<TreeRenderer>(data->GetTreeDatabase(), GetPosition(), m_LightmapIndex);
    set.detail = std::make_unique<DetailRenderer>(m_TerrainData, GetPosition(), m_LightmapIndex);
    set.lastUsedFrame = frame;
    m_RendererSets.push_back(std::move(set));
    return &m_RendererSets.back();
}

// Repeats the layer test so that a terrain the camera does not see gives null even while an older
// set is kept. Unlike GetOrCreateRendererSet it neither renews lastUsedFrame nor compares the
// data.
TerrainRenderer* TerrainInstance::GetTerrainRenderer(Camera& camera) {
    const int layer = m_GameObject != nullptr ? m_GameObject->GetLayer() : 0;
    if ((camera.GetCullingMask() & (1u << layer)) == 0)
        return nullptr;
    for (TerrainRendererSet& set : m_RendererSets)
        if (set.camera == camera.GetInstanceID())
            return set.terrain.get();
    return nullptr;
}

void TerrainInstance::SetLightmapIndex(int index) {
    m_LightmapIndex = index;
    for (TerrainRendererSet& set : m_RendererSets) {
        set.terrain->SetLightmapIndex(index);
        set.detail->SetLightmapIndex(index);
        set.tree->SetLightmapIndex(index);
    }
}

void TerrainInstance::SetDetailObjectDensity(float density) {
    if (!std::isfinite(density))
        return; // refused: the terrain keeps its density
    // With the density at 1, a request for 1.7 clamps to 1 and returns below without reloading the
    // details.
    const float clamped = std::clamp(density, 0.0f, 1.0f);
    if (clamped == m_DetailObjectDensity)
        return;
    m_DetailObjectDensity = clamped;
    for (TerrainRendererSet& set : m_RendererSets)
        set.detail->ReloadAllDetails();
}

// Only stores the links, which are not owned and not mirrored: the neighbour needs its own call.
// The renderers are linked from them during the camera pass.
void TerrainInstance::SetNeighbors(TerrainInstance* left, TerrainInstance* top,
                                   TerrainInstance* right, TerrainInstance* bottom) {
    m_Left = left;
    m_Top = top;
    m_Right = right;
    m_Bottom = bottom;
}

float TerrainInstance::SampleHeight(const Vector3f& w) const {
    TerrainData* data = GetTerrainData();
    if (data == nullptr || data->GetHeightmap().IsEmpty())
        return 0.0f;
    const Heightmap& map = data->GetHeightmap();
    const Vector3f p = GetPosition();
    const Vector3f size = map.GetSize();
    // Turns the position into fractions of the terrain's size: with the terrain at x = 100 and 500
    // wide, x = 350 gives 0.5.
    return map.GetInterpolatedHeight((w.x - p.x) / size.x, (w.z - p.z) / size.z);
}

void TerrainInstance::ApplyDelayedHeightmapModification() {
    TerrainData* data = GetTerrainData();
    if (data == nullptr)
        return;
    std::vector<int> recomputed;
    data->GetHeightmap().RecomputeInvalidPatches(recomputed);
    if (recomputed.empty())
        return;
    data->GetTreeDatabase().RecalculateTreePositions();
    for (TerrainRendererSet& set : m_RendererSets) {
        // Errors and bounds are refreshed without ReloadAll, so the patches keep their states and
        // meshes.
        set.terrain->ReloadPrecomputedError();
        set.terrain->ReloadBounds();
        set.detail->ReloadAllDetails();
    }
}

void TerrainInstance::AddTreeInstance(const TreeInstance& tree) {
    TerrainData* data = GetTerrainData();
    if (data == nullptr)
        return;
    TreeDatabase& trees = data->GetTreeDatabase();
    // Must be read before AddTree, after which the list is no longer empty.
    const bool first = trees.m_TreeInstances.empty();
    if (!trees.AddTree(tree))
        return;
    // The first tree makes the tree renderers anew (they were made with nothing to draw).
    for (TerrainRendererSet& set : m_RendererSets) {
        if (first)
            set.tree = std::make_unique<TreeRenderer>(trees, GetPosition(), m_LightmapIndex);
        else
            set.tree->InjectTree();
    }
}

void TerrainInstance::RemoveTrees(float x, float z, float radius, int prototype) {
    TerrainData* data = GetTerrainData();
    if (data == nullptr || data->GetTreeDatabase().RemoveTrees(x, z, radius, prototype) == 0)
        return;
    for (TerrainRendererSet& set : m_RendererSets)
        set.tree->RemoveTrees();
}

void TerrainInstance::OnTerrainChanged(int flags) {
    if (flags & kTerrainRemoveDirtyDetailsImmediately)
        for (TerrainRendererSet& set : m_RendererSets)
            set.detail->ReloadDirtyDetails();
    // The remaining flags need not be kept, since the sets made next are built from the current
    // data.
    if (flags & kTerrainFlushEverythingImmediately) {
        Flush();
        return;
    }
    m_PendingChanges |= flags;
}
