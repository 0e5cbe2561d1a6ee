// OndraEngine.Terrain (the script behaviour that owns a native terrain instance and keeps
// every render setting of the terrain in its own fields, the native side following them),
// OndraEngine.TerrainData (the terrain asset), OndraEngine.TerrainCollider, the tree instance
// value type and the terrain's flag enumerations.
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Physics/Physics.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Values/Color32.h"
#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/runtime/Array.h"

#include <cstdint>

namespace OndraEngine {

// Bit flags: all = 7 is heightmap 1 + trees 2 + details 4, so a further flag has to be added to
// all by hand.
enum class TerrainRenderFlags : std::int32_t { heightmap = 1, trees = 2, details = 4, all = 7 };
FERROX_ENUM(TerrainRenderFlags);

// Each value but NoChange is a bit of its own, so one number can carry several changes: 3 is
// Heightmap plus TreeInstances. NoChange is 0 and must be compared for equality, since masking
// with it yields 0 for any input.
enum class TerrainChangedFlags : std::int32_t {
    NoChange = 0,
    Heightmap = 1,
    TreeInstances = 2,
    DelayedHeightmapUpdate = 4,
    FlushEverythingImmediately = 8,
    RemoveDirtyDetailsImmediately = 16,
    WillBeDestroyed = 256,
};
FERROX_ENUM(TerrainChangedFlags);

// The floats and m_Index have no initialisers. A default-initialised local holds indeterminate
// values in them, so fill in every field before handing it to AddTreeInstance.
struct TreeInstance {
    Vector3 m_Position;
    float m_WidthScale;
    float m_HeightScale;
    Color32 m_Color;
    Color32 m_LightmapColor;
    std::int32_t m_Index;
    float m_TemporaryDistance;
};
FERROX_VALUE_TYPE(TreeInstance);

class TerrainData : public Object {
    FERROX_CLASS(TerrainData, Object)
public:
    TerrainData() = default;
    // A game object counts as a user once a terrain on it has been enabled while holding this
    // data; assigning the data to an already enabled terrain does not do it. A null user gives
    // false.
    bool HasUser(GameObject* user);
};

class TerrainCollider : public Collider {
    FERROX_CLASS(TerrainCollider, Collider)
public:
    TerrainCollider() = default;
    // Null is accepted and clears the collider's data, which the native side then holds as ID 0.
    void set_terrainData(TerrainData* value);
};

class Terrain : public FerroxBehaviour {
    FERROX_CLASS(Terrain, FerroxBehaviour)
public:
// The field list is a macro taking a macro, so one list can serve each place that needs the type,
// name and flags of every field. m_TerrainInstance is an opaque handle to be looked up, not a
// pointer to dereference. kFieldPrivate is script metadata: in C++ the members sit in the public
// section.
#define ONDRA_TERRAIN_FIELDS(F)                                                                    \
    F(ferrox::Ref<::OndraEngine::TerrainData>, m_TerrainData, ::ferrox::kFieldPrivate)             \
    F(float, m_TreeDistance, ::ferrox::kFieldPrivate)                                              \
    F(float, m_TreeBillboardDistance, ::ferrox::kFieldPrivate)                                     \
    F(float, m_TreeCrossFadeLength, ::ferrox::kFieldPrivate)                                       \
    F(std::int32_t, m_TreeMaximumFullLODCount, ::ferrox::kFieldPrivate)                            \
    F(float, m_DetailObjectDistance, ::ferrox::kFieldPrivate)                                      \
    F(float, m_DetailObjectDensity, ::ferrox::kFieldPrivate)                                       \
    F(float, m_HeightmapPixelError, ::ferrox::kFieldPrivate)                                       \
    F(float, m_SplatMapDistance, ::ferrox::kFieldPrivate)                                          \
    F(std::int32_t, m_HeightmapMaximumLOD, ::ferrox::kFieldPrivate)                                \
    F(bool, m_CastShadows, ::ferrox::kFieldPrivate)                                                \
    F(std::int32_t, m_LightmapIndex, ::ferrox::kFieldPrivate)                                      \
    F(std::int32_t, m_LightmapSize, ::ferrox::kFieldPrivate)                                       \
    F(bool, m_DrawTreesAndFoliage, ::ferrox::kFieldPrivate)                                        \
    F(bool, m_CollectDetailPatches, ::ferrox::kFieldPrivate)                                       \
    F(ferrox::Ref<::OndraEngine::Material>, m_MaterialTemplate, ::ferrox::kFieldPrivate)           \
    F(void*, m_TerrainInstance, ::ferrox::kFieldPrivate)
    ONDRA_TERRAIN_FIELDS(FERROX_DECLARE_FIELD)

    Terrain() = default;
    void Ctor();

    // The native instance's handle, the instance made on first use with every cached setting
    // pushed into it.
    std::intptr_t get_InstanceObject() {
        // Goes through Instance(), so even this read can create the native instance. Read
        // m_TerrainInstance directly to look without that effect.
        return std::intptr_t(Instance());
    }
    // Stores the handle as given: it neither releases the instance held before nor pushes settings
    // into the new one.
    void set_InstanceObject(std::intptr_t value) {
        m_TerrainInstance = reinterpret_cast<void*>(value);
    }
    // Creation depends on the field being null. A non-null handle that no instance holds any more
    // is not replaced: getters then answer the defaults and setters reach nothing.
    void* Instance();

    // These flags have no entry in the field list, so they are not among the settings pushed into
    // a new instance.
    TerrainRenderFlags get_editorRenderFlags();
    void set_editorRenderFlags(TerrainRenderFlags value);

    ferrox::Ref<TerrainData> get_terrainData();
    void set_terrainData(TerrainData* value);
    // Pushes the script field to the native side before answering, so a native value changed
    // elsewhere is overwritten by the read.
    float get_treeDistance();
    void set_treeDistance(float value);
    float get_treeBillboardDistance();
    void set_treeBillboardDistance(float value);
    float get_treeCrossFadeLength();
    void set_treeCrossFadeLength(float value);
    std::int32_t get_treeMaximumFullLODCount();
    void set_treeMaximumFullLODCount(std::int32_t value);
    float get_detailObjectDistance();
    void set_detailObjectDistance(float value);
    float get_detailObjectDensity();
    void set_detailObjectDensity(float value);
    float get_heightmapPixelError();
    void set_heightmapPixelError(float value);
    std::int32_t get_heightmapMaximumLOD();
    void set_heightmapMaximumLOD(std::int32_t value);
    // Backed by the field m_SplatMapDistance, while the native member is m_BasemapDistance: 8 in
    // the one arrives as 8 in the other.
    float get_basemapDistance();
    void set_basemapDistance(float value);
    float get_splatmapDistance() {
        return get_basemapDistance();
    }
    void set_splatmapDistance(float value) {
        set_basemapDistance(value);
    }
    bool get_castShadows();
    void set_castShadows(bool value);
    std::int32_t get_lightmapIndex();
    void set_lightmapIndex(std::int32_t value);
    std::int32_t get_lightmapSize();
    void set_lightmapSize(std::int32_t value);
    bool get_drawTreesAndFoliage();
    void set_drawTreesAndFoliage(bool value);
    bool get_collectDetailPatches();
    void set_collectDetailPatches(bool value);
    ferrox::Ref<Material> get_materialTemplate();
    void set_materialTemplate(Material* value);

    float SampleHeight(Vector3 worldPosition);
    void ApplyDelayedHeightmapModification();
    void AddTreeInstance(TreeInstance instance);
    // Every call replaces all four sides, so passing null clears a side and a caller changing one
    // neighbour must pass the other three again.
    void SetNeighbors(Terrain* left, Terrain* top, Terrain* right, Terrain* bottom);
    Vector3 GetPosition();
    void Flush();
    void RemoveTrees(Vector2 position, float radius, std::int32_t prototypeIndex);

    // Messages.
    void OnEnable();
    // Takes the terrain off the active list. If it was the active terrain, no other one is
    // promoted in its place.
    void OnDisable();
    // Frees the native instance and nulls the handle, so a second call finds nothing to free. The
    // object stays usable: the next accessor makes a fresh instance from the fields.
    void OnDestroy();
    void OnTerrainChanged(TerrainChangedFlags flags);
    void SetLightmapIndex(std::int32_t value) {
        set_lightmapIndex(value);
    }
    // Adds to whatever index is stored, with no special case for the default of -1: shifting that
    // by 3 gives 2.
    void ShiftLightmapIndex(std::int32_t offset) {
        set_lightmapIndex(get_lightmapIndex() + offset);
    }

    // Null when no terrain is active, which can happen while get_activeTerrains still lists some.
    static ferrox::Ref<Terrain> get_activeTerrain();
    static ferrox::ArrayRef<ferrox::Ref<Terrain>> get_activeTerrains();
    static ferrox::Ref<GameObject> CreateTerrainGameObject(TerrainData* assignTerrain);
    // Disables the active terrains and enables again those that have data, which makes their game
    // objects users of it. A terrain without data stays off the active list afterwards.
    static void ReconnectTerrainData();
};

// Registers the terrain classes, value type and enumerations.
void RegisterTerrainClasses(ferrox::Image& image);

} // namespace OndraEngine
