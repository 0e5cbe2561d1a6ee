/*
 * Draws the active terrains for one camera at a time, in four sweeps over the terrains it sees:
 * choose levels, link neighbours, even out levels across borders, then fill the camera's list with
 * renderers. Each sweep ends for all terrains before the next begins, because the later ones read
 * and change patch states of neighbouring terrains. The lists outlast the pass and their renderers
 * point into the terrains' own, so RemoveTerrain and UnloadTerrainsFromGfxDevice empty them.
 * Terrains are held by plain pointer and must be removed before they die.
 */
#include "Terrain/TerrainManager.h"

#include "Camera/Camera.h"
#include "Core/BaseObject/GameObject.h"
#include "Lights/LightManager.h"
#include "Shaders/Material.h"
#include "Terrain/DetailRenderer.h"
#include "Terrain/SplatMaterials.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TerrainInstance.h"
#include "Terrain/TerrainRenderer.h"
#include "Terrain/TreeRenderer.h"

#include <algorithm>
#include <cfloat>
#include <iterator>

namespace {

TerrainManager* g_Manager = nullptr;

TerrainView ViewOf(Camera& camera) {
    TerrainView view;
    view.position = camera.GetPosition();
    view.fieldOfView = camera.GetFov();
    view.nearClip = camera.GetNear();
    view.targetHeight = camera.GetCameraTargetRect(false).height;
    return view;
}

// Tests the mask given to the pass; GetOrCreateRendererSet tests the camera's own mask as well, so
// a terrain must pass both. Layer 8 needs bit 256, and a terrain without a game object counts as
// layer 0.
bool SeesLayer(std::uint32_t mask, const TerrainInstance& t) {
    const GameObject* go = t.GetGameObject();
    const int layer = go != nullptr ? go->GetLayer() : 0;
    return (mask & (1u << layer)) != 0;
}

Ondra::Material* ResolveTemplateMaterial(int32_t id) {
    Object* object = ResolveInstanceID(id);
    return object != nullptr && object->IsDerivedFrom(Ondra::Material::kClassID)
               ? static_cast<Ondra::Material*>(object)
               : nullptr;
}

} // namespace

TerrainManager::TerrainManager() = default;

TerrainManager::~TerrainManager() {
    ClearRendererLists();
}

// Indexing the map adds a null entry for a new camera, which is filled here. The list sits on the
// heap, so its address stays the same while other cameras come and go.
IntermediateRendererList& TerrainManager::ListOf(Camera& camera) {
    std::unique_ptr<IntermediateRendererList>& list = m_Lists[camera.GetInstanceID()];
    if (list == nullptr)
        list = std::make_unique<IntermediateRendererList>();
    return *list;
}

void TerrainManager::ClearRendererLists() {
    m_Lists.clear();
}

void TerrainManager::CullTerrains(Camera& camera, std::uint32_t mask) {
    // Lists of cameras that are gone go with them.
    for (auto it = m_Lists.begin(); it != m_Lists.end();)
        it = ResolveInstanceID(it->first) == nullptr ? m_Lists.erase(it) : std::next(it);
    IntermediateRendererList& list = ListOf(camera);
    // The renderers of the last pass go first, since the loop below may drop the terrain renderers
    // they point into.
    list.ClearFrom(0);
    m_PassTerrains.clear();
    const TerrainView view = ViewOf(camera);
    for (TerrainInstance* t : m_ActiveTerrains) {
        if (!SeesLayer(mask, *t))
            continue;
        m_PassTerrains.push_back(t);
        const Vector3f p = t->GetPosition();
        // The renderers were built with the old position, so the slightest move discards the sets
        // of all cameras.
        if (p.x != t->m_CachedPosition.x || p.y != t->m_CachedPosition.y ||
            p.z != t->m_CachedPosition.z) {
            t->m_CachedPosition = p;
            t->Flush();
        }
        // Old sets go first so that no reload is spent on them. Pending changes come before
        // UpdateLOD because a full reload makes the patches anew and would lose the chosen states.
        t->GarbageCollectRenderers();
        t->ApplyPendingChanges();
        TerrainRendererSet* set = t->GetOrCreateRendererSet(camera);
        if (set == nullptr)
            continue;
        if (TerrainData* data = t->GetTerrainData())
            data->GetSplatDatabase().RebuildBasemapIfDirty();
        if (t->m_RenderFlags & kTerrainDrawHeightmap) {
            // When the heightmap is all that is drawn, no patch falls back to the basemap:
            // UpdateLOD squares FLT_MAX to infinity, and any finite distance lies below that.
            const float basemapDistance =
                t->m_RenderFlags == kTerrainDrawHeightmap ? FLT_MAX : t->m_BasemapDistance;
            set->terrain->UpdateLOD(view, t->m_HeightmapMaximumLOD, t->m_HeightmapPixelError,
                                    basemapDistance);
        }
    }
    // Looks up without creating, so a missing neighbour, one on a layer the camera does not see
    // and one without a set all give null and count as no neighbour.
    auto rendererOf = [&camera](TerrainInstance* t) -> TerrainRenderer* {
        return t != nullptr ? t->GetTerrainRenderer(camera) : nullptr;
    };
    // Linked again in each pass, as a neighbour's renderer may have been replaced since the last
    // one.
    for (TerrainInstance* t : m_PassTerrains) {
        TerrainRenderer* r = rendererOf(t);
        if (r != nullptr && (t->m_RenderFlags & kTerrainDrawHeightmap))
            r->SetNeighbors(rendererOf(t->m_Left), rendererOf(t->m_Top), rendererOf(t->m_Right),
                            rendererOf(t->m_Bottom));
    }
    // Needs the levels and links of all terrains, because a split may cross the border into a
    // neighbour's patches.
    for (TerrainInstance* t : m_PassTerrains) {
        TerrainRenderer* r = rendererOf(t);
        if (r != nullptr && (t->m_RenderFlags & kTerrainDrawHeightmap))
            r->EnforceNeighbourLevels();
    }
    for (TerrainInstance* t : m_PassTerrains) {
        // Finds the set made in the first sweep; nothing in between drops sets. It is looked up
        // again because a terrain without one is still in m_PassTerrains.
        TerrainRendererSet* set = t->GetOrCreateRendererSet(camera);
        if (set == nullptr)
            continue;
        const int layer = t->GetGameObject() != nullptr ? t->GetGameObject()->GetLayer() : 0;
        if (t->m_RenderFlags & kTerrainDrawHeightmap)
            set->terrain->Render(&list, layer, t->m_CastShadows,
                                 ResolveTemplateMaterial(t->m_MaterialTemplate));
        // A distance of zero switches the details off. The comparison is in double, where the
        // float 0.001f is slightly more than 0.001 and still draws.
        if ((t->m_RenderFlags & kTerrainDrawDetails) && t->m_DrawTreesAndFoliage &&
            double(t->m_DetailObjectDistance) > 0.001)
            set->detail->Render(camera, t->m_DetailObjectDistance, layer, t->m_DetailObjectDensity,
                                t->m_CollectDetailPatches, &list);
        if ((t->m_RenderFlags & kTerrainDrawTrees) && t->m_DrawTreesAndFoliage &&
            double(t->m_TreeDistance) > 0.001) {
            // The directional lights that light this terrain's layer.
            m_Lights.clear();
            // Without a light manager the trees are drawn with the list just emptied, not with the
            // lights of the terrain before.
            if (LightManager* lights = GetLightManagerPtr())
                lights->CollectLightsOfType(m_Lights, 1, layer);
            set->tree->Render(camera, m_Lights, t->m_TreeBillboardDistance, t->m_TreeDistance,
                              t->m_TreeCrossFadeLength, layer, &list);
        }
    }
}

// The view points into the camera's list and is good only until that list changes. A camera that
// has had no pass gets an empty view, and no list is made for it.
CullNodeListView TerrainManager::GetTerrainNodes(Camera& camera) {
    auto it = m_Lists.find(camera.GetInstanceID());
    if (it == m_Lists.end())
        return {};
    return CullNodeListView{it->second->GetNodes(), int(it->second->Size())};
}

// The search keeps a terrain from being listed, and so drawn, twice.
void TerrainManager::AddTerrainAndSetActive(TerrainInstance* terrain) {
    if (std::find(m_ActiveTerrains.begin(), m_ActiveTerrains.end(), terrain) ==
        m_ActiveTerrains.end())
        m_ActiveTerrains.push_back(terrain);
    m_ActiveTerrain = terrain;
}

// No other terrain becomes active in its place. The lists emptied below fill again in each
// camera's next pass.
void TerrainManager::RemoveTerrain(TerrainInstance* terrain) {
    auto it = std::find(m_ActiveTerrains.begin(), m_ActiveTerrains.end(), terrain);
    if (it != m_ActiveTerrains.end())
        m_ActiveTerrains.erase(it);
    if (m_ActiveTerrain == terrain)
        m_ActiveTerrain = nullptr;
    // The cameras' patch renderers may point into the terrain's renderers.
    for (auto& entry : m_Lists)
        entry.second->ClearFrom(0);
}

void TerrainManager::SetLightmapIndexOnAllTerrains(int index) {
    for (TerrainInstance* t : m_ActiveTerrains)
        t->SetLightmapIndex(index);
}

void TerrainManager::UnloadTerrainsFromGfxDevice() {
    // The lists go before the patch meshes that their renderers draw. The sets are const here, but
    // unique_ptr does not pass that on to the renderer.
    for (auto& entry : m_Lists)
        entry.second->ClearFrom(0);
    for (TerrainInstance* t : m_ActiveTerrains)
        for (const TerrainRendererSet& set : t->GetRendererSets())
            set.terrain->UnloadFromGfxDevice();
}

TerrainManager* GetTerrainManager() {
    return g_Manager;
}

void CreateTerrainManager() {
    if (g_Manager == nullptr)
        g_Manager = new TerrainManager();
}

// Deleting null does nothing, so a call without a manager is harmless, and the reset lets
// CreateTerrainManager make a new one.
void DestroyTerrainManager() {
    delete g_Manager;
    g_Manager = nullptr;
}
