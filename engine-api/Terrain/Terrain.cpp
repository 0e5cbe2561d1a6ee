/*
 * Gives scripts a terrain object whose settings live in managed fields and are mirrored into a
 * native terrain reached through a handle. Instance() is the gate to that handle: it creates the
 * native terrain on first use and replays the fields into it, and nearly every other instance
 * method goes through it. Setters write the field and then the native side; getters compare the
 * two and push the field when they differ. OnDestroy releases the handle, after which another call
 * to Instance() would build a new one. The end of the code registers the types and their methods
 * with the runtime.
 */
#include "engine-api/Terrain/Terrain.h"

#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/Ref.h"

#include <vector>

namespace OndraEngine {

namespace {
namespace TerrainCalls {
using Self = System::Object*;
using Handle = void*;
using ferrox::InternalCall;

// Each entry pairs a C++ signature with the text name of an engine function. The compiler cannot
// check one against the other, so they must be edited together. constinit makes the table ready
// before any dynamic initialisation, so no start-up code can meet an entry that is not yet set up.
// A bool result is declared as a 32-bit integer.
constinit InternalCall<std::int32_t(Self, Self)> s_HasUser{
    "OndraEngine.TerrainData::HasUser(OndraEngine.GameObject)"};
constinit InternalCall<void(Self, Self)> s_SetColliderData{
    "OndraEngine.TerrainCollider::set_terrainData(OndraEngine.TerrainData)"};
// Takes the object itself and not the handle, so it can run before a native terrain exists.
constinit InternalCall<void(Self)> s_MakeSureObjectIsAlive{
    "OndraEngine.Terrain::MakeSureObjectIsAlive()"};
// The step from object to handle: most calls below take the pointer returned here as their first
// argument.
constinit InternalCall<Handle(Self)> s_Construct{"OndraEngine.Terrain::Construct()"};
constinit InternalCall<void(Handle)> s_Cleanup{"OndraEngine.Terrain::Cleanup(System.IntPtr)"};
constinit InternalCall<std::int32_t(Handle)> s_GetEditorRenderFlags{
    "OndraEngine.Terrain::GetEditorRenderFlags(System.IntPtr)"};
constinit InternalCall<void(Handle, std::int32_t)> s_SetEditorRenderFlags{
    "OndraEngine.Terrain::SetEditorRenderFlags(System.IntPtr,System.Int32)"};
using ferrox::ObjectRef;
// Object getters return an ObjectRef, while the matching setters take a plain object pointer,
// which may be null when nothing is assigned.
constinit InternalCall<ObjectRef(Handle)> s_GetTerrainData{
    "OndraEngine.Terrain::Internal_GetTerrainData(System.IntPtr)"};
constinit InternalCall<void(Handle, Self)> s_SetTerrainData{
    "OndraEngine.Terrain::Internal_SetTerrainData(System.IntPtr,OndraEngine.TerrainData)"};
constinit InternalCall<ObjectRef(Handle)> s_GetMaterialTemplate{
    "OndraEngine.Terrain::Internal_GetMaterialTemplate(System.IntPtr)"};
constinit InternalCall<void(Handle, Self)> s_SetMaterialTemplate{
    "OndraEngine.Terrain::Internal_SetMaterialTemplate(System.IntPtr,OndraEngine.Material)"};

// From here on the settings come in s_Get and s_Set pairs. The property macros further down build
// these names by pasting, so renaming one entry, or giving the two halves different suffixes,
// stops the expansion from compiling.
constinit InternalCall<float(Handle)> s_GetTreeDistance{
    "OndraEngine.Terrain::Internal_GetTreeDistance(System.IntPtr)"};
constinit InternalCall<void(Handle, float)> s_SetTreeDistance{
    "OndraEngine.Terrain::Internal_SetTreeDistance(System.IntPtr,System.Single)"};
constinit InternalCall<float(Handle)> s_GetTreeBillboardDistance{
    "OndraEngine.Terrain::Internal_GetTreeBillboardDistance(System.IntPtr)"};
constinit InternalCall<void(Handle, float)> s_SetTreeBillboardDistance{
    "OndraEngine.Terrain::Internal_SetTreeBillboardDistance(System.IntPtr,System.Single)"};
constinit InternalCall<float(Handle)> s_GetTreeCrossFadeLength{
    "OndraEngine.Terrain::Internal_GetTreeCrossFadeLength(System.IntPtr)"};
constinit InternalCall<void(Handle, float)> s_SetTreeCrossFadeLength{
    "OndraEngine.Terrain::Internal_SetTreeCrossFadeLength(System.IntPtr,System.Single)"};
constinit InternalCall<std::int32_t(Handle)> s_GetTreeMaximumFullLODCount{
    "OndraEngine.Terrain::Internal_GetTreeMaximumFullLODCount(System.IntPtr)"};
constinit InternalCall<void(Handle, std::int32_t)> s_SetTreeMaximumFullLODCount{
    "OndraEngine.Terrain::Internal_SetTreeMaximumFullLODCount(System.IntPtr,System.Int32)"};
constinit InternalCall<float(Handle)> s_GetDetailObjectDistance{
    "OndraEngine.Terrain::Internal_GetDetailObjectDistance(System.IntPtr)"};
constinit InternalCall<void(Handle, float)> s_SetDetailObjectDistance{
    "OndraEngine.Terrain::Internal_SetDetailObjectDistance(System.IntPtr,System.Single)"};
constinit InternalCall<float(Handle)> s_GetDetailObjectDensity{
    "OndraEngine.Terrain::Internal_GetDetailObjectDensity(System.IntPtr)"};
constinit InternalCall<void(Handle, float)> s_SetDetailObjectDensity{
    "OndraEngine.Terrain::Internal_SetDetailObjectDensity(System.IntPtr,System.Single)"};
constinit InternalCall<float(Handle)> s_GetHeightmapPixelError{
    "OndraEngine.Terrain::Internal_GetHeightmapPixelError(System.IntPtr)"};
constinit InternalCall<void(Handle, float)> s_SetHeightmapPixelError{
    "OndraEngine.Terrain::Internal_SetHeightmapPixelError(System.IntPtr,System.Single)"};
constinit InternalCall<std::int32_t(Handle)> s_GetHeightmapMaximumLOD{
    "OndraEngine.Terrain::Internal_GetHeightmapMaximumLOD(System.IntPtr)"};
constinit InternalCall<void(Handle, std::int32_t)> s_SetHeightmapMaximumLOD{
    "OndraEngine.Terrain::Internal_SetHeightmapMaximumLOD(System.IntPtr,System.Int32)"};
// The distance is called basemap on the native side and in the property, but the field behind it
// is m_SplatMapDistance.
constinit InternalCall<float(Handle)> s_GetBasemapDistance{
    "OndraEngine.Terrain::Internal_GetBasemapDistance(System.IntPtr)"};
constinit InternalCall<void(Handle, float)> s_SetBasemapDistance{
    "OndraEngine.Terrain::Internal_SetBasemapDistance(System.IntPtr,System.Single)"};
// Flags cross as 32-bit integers even where the text signature says System.Boolean. Callers write
// exactly 1 or 0 and read back with != 0.
constinit InternalCall<std::int32_t(Handle)> s_GetCastShadows{
    "OndraEngine.Terrain::Internal_GetCastShadows(System.IntPtr)"};
constinit InternalCall<void(Handle, std::int32_t)> s_SetCastShadows{
    "OndraEngine.Terrain::Internal_SetCastShadows(System.IntPtr,System.Boolean)"};
constinit InternalCall<std::int32_t(Handle)> s_GetLightmapIndex{
    "OndraEngine.Terrain::Internal_GetLightmapIndex(System.IntPtr)"};
constinit InternalCall<void(Handle, std::int32_t)> s_SetLightmapIndex{
    "OndraEngine.Terrain::Internal_SetLightmapIndex(System.IntPtr,System.Int32)"};
constinit InternalCall<std::int32_t(Handle)> s_GetLightmapSize{
    "OndraEngine.Terrain::Internal_GetLightmapSize(System.IntPtr)"};
constinit InternalCall<void(Handle, std::int32_t)> s_SetLightmapSize{
    "OndraEngine.Terrain::Internal_SetLightmapSize(System.IntPtr,System.Int32)"};
constinit InternalCall<std::int32_t(Handle)> s_GetDrawTreesAndFoliage{
    "OndraEngine.Terrain::Internal_GetDrawTreesAndFoliage(System.IntPtr)"};
constinit InternalCall<void(Handle, std::int32_t)> s_SetDrawTreesAndFoliage{
    "OndraEngine.Terrain::Internal_SetDrawTreesAndFoliage(System.IntPtr,System.Boolean)"};
constinit InternalCall<std::int32_t(Handle)> s_GetCollectDetailPatches{
    "OndraEngine.Terrain::Internal_GetCollectDetailPatches(System.IntPtr)"};
constinit InternalCall<void(Handle, std::int32_t)> s_SetCollectDetailPatches{
    "OndraEngine.Terrain::Internal_SetCollectDetailPatches(System.IntPtr,System.Boolean)"};

// Takes both the object and the handle, and the vector by address, which the & in the text
// signature reflects.
constinit InternalCall<float(Self, Handle, Vector3*)> s_SampleHeight{
    "OndraEngine.Terrain::INTERNAL_CALL_Internal_SampleHeight(OndraEngine.Terrain,System.IntPtr,"
    "OndraEngine.Vector3&)"};
constinit InternalCall<void(Handle)> s_ApplyDelayedHeightmapModification{
    "OndraEngine.Terrain::Internal_ApplyDelayedHeightmapModification(System.IntPtr)"};
constinit InternalCall<void(Self, Handle, TreeInstance*)> s_AddTreeInstance{
    "OndraEngine.Terrain::INTERNAL_CALL_Internal_AddTreeInstance(OndraEngine.Terrain,System.IntPtr,"
    "OndraEngine.TreeInstance&)"};
// Five handles of one type: the terrain itself, then left, top, right and bottom. Swapping two of
// them compiles without complaint, so the order has to be kept by hand.
constinit InternalCall<void(Handle, Handle, Handle, Handle, Handle)> s_SetNeighbors{
    "OndraEngine.Terrain::Internal_SetNeighbors(System.IntPtr,System.IntPtr,System.IntPtr,"
    "System.IntPtr,System.IntPtr)"};
// The position comes back through the pointer, which the text signature does not list; the caller
// supplies the storage.
constinit InternalCall<void(Handle, Vector3*)> s_GetPosition{
    "OndraEngine.Terrain::Internal_GetPosition(System.IntPtr)"};
constinit InternalCall<void(Handle)> s_Flush{"OndraEngine.Terrain::Internal_Flush(System.IntPtr)"};
// Position and radius travel separately: the Vector2 by address, the radius and the prototype
// index by value.
constinit InternalCall<void(Self, Handle, Vector2*, float, std::int32_t)> s_RemoveTrees{
    "OndraEngine.Terrain::INTERNAL_CALL_Internal_RemoveTrees(OndraEngine.Terrain,System.IntPtr,"
    "OndraEngine.Vector2&,System.Single,System.Int32)"};
constinit InternalCall<void(Handle, std::int32_t)> s_OnTerrainChanged{
    "OndraEngine.Terrain::Internal_OnTerrainChanged(System.IntPtr,"
    "OndraEngine.TerrainChangedFlags)"};
constinit InternalCall<void(Handle)> s_OnEnable{
    "OndraEngine.Terrain::Internal_OnEnable(System.IntPtr)"};
constinit InternalCall<void(Handle)> s_OnDisable{
    "OndraEngine.Terrain::Internal_OnDisable(System.IntPtr)"};
constinit InternalCall<ObjectRef()> s_GetActiveTerrain{"OndraEngine.Terrain::get_activeTerrain()"};
// Returns a raw array pointer, unlike the ObjectRef getters, so get_activeTerrains has to wrap it
// itself.
constinit InternalCall<System::Array*()> s_GetActiveTerrains{
    "OndraEngine.Terrain::get_activeTerrains()"};
} // namespace TerrainCalls

} // namespace

// --- TerrainData, TerrainCollider ---

bool TerrainData::HasUser(GameObject* user) {
    // Turns the 32-bit answer into a bool; any nonzero value counts as true.
    return TerrainCalls::s_HasUser(this, user) != 0;
}

void TerrainCollider::set_terrainData(TerrainData* value) {
    // Passed straight on with no managed copy, so here the native collider is the only holder of
    // the setting, in contrast to Terrain::set_terrainData.
    TerrainCalls::s_SetColliderData(this, value);
}

// --- Terrain ---

void Terrain::Ctor() {
    // Only fields are written here and no native terrain is created. The values reach the engine
    // when Instance() first runs, so a setting that is stored before then, say a tree distance of
    // 2000, replaces the 5000 and is what gets replayed.
    m_TreeDistance = 5000.0f;
    m_TreeBillboardDistance = 50.0f;
    m_TreeCrossFadeLength = 5.0f;
    m_TreeMaximumFullLODCount = 50;
    m_DetailObjectDistance = 80.0f;
    m_DetailObjectDensity = 1.0f;
    m_HeightmapPixelError = 5.0f;
    m_SplatMapDistance = 1000.0f;
    m_HeightmapMaximumLOD = 0;
    m_CastShadows = true;
    m_LightmapIndex = -1;
    m_LightmapSize = 1024;
    m_DrawTreesAndFoliage = true;
    m_CollectDetailPatches = true;
    // The base constructor comes last, in the order C# uses for field initialisers, so the
    // defaults are already in place if the base constructor looks at the object.
    FerroxBehaviour::Ctor();
}

// Returns the native handle, creating it on first use. Call this instead of reading
// m_TerrainInstance, which is null before the first call and again after OnDestroy.
void* Terrain::Instance() {
    using namespace TerrainCalls;
    // Runs on every call, before the cached handle is looked at, so an existing handle does not
    // skip the check.
    s_MakeSureObjectIsAlive(this);
    if (m_TerrainInstance != nullptr)
        return m_TerrainInstance;
    void* h = s_Construct(this);
    // Stored before the settings are replayed, so if one of the calls below led back into
    // Instance(), it would find this handle and not construct a second terrain.
    m_TerrainInstance = h;
    // Replays the fields into the new native terrain. A new cached setting needs a line in this
    // block too, or a terrain built later would start with the engine's own value until a getter
    // or setter corrected it.
    s_SetTerrainData(h, m_TerrainData.Get());
    s_SetTreeDistance(h, m_TreeDistance);
    s_SetTreeBillboardDistance(h, m_TreeBillboardDistance);
    s_SetTreeCrossFadeLength(h, m_TreeCrossFadeLength);
    s_SetTreeMaximumFullLODCount(h, m_TreeMaximumFullLODCount);
    s_SetDetailObjectDistance(h, m_DetailObjectDistance);
    s_SetDetailObjectDensity(h, m_DetailObjectDensity);
    s_SetHeightmapPixelError(h, m_HeightmapPixelError);
    s_SetBasemapDistance(h, m_SplatMapDistance);
    s_SetHeightmapMaximumLOD(h, m_HeightmapMaximumLOD);
    s_SetCastShadows(h, m_CastShadows ? 1 : 0);
    s_SetLightmapIndex(h, m_LightmapIndex);
    s_SetLightmapSize(h, m_LightmapSize);
    s_SetDrawTreesAndFoliage(h, m_DrawTreesAndFoliage ? 1 : 0);
    s_SetCollectDetailPatches(h, m_CollectDetailPatches ? 1 : 0);
    // The template may be null; the call is made all the same, so the native side is told that
    // there is none.
    s_SetMaterialTemplate(h, m_MaterialTemplate.Get());
    return m_TerrainInstance;
}

TerrainRenderFlags Terrain::get_editorRenderFlags() {
    // These flags have no managed field: the native value is the only copy, and Instance() does
    // not replay it. A terrain constructed again after OnDestroy does not get earlier flags back
    // from here.
    return TerrainRenderFlags(TerrainCalls::s_GetEditorRenderFlags(Instance()));
}

void Terrain::set_editorRenderFlags(TerrainRenderFlags value) {
    TerrainCalls::s_SetEditorRenderFlags(Instance(), std::int32_t(value));
}

ferrox::Ref<TerrainData> Terrain::get_terrainData() {
    // Calling Instance() first means that a terrain created by this very read already has the
    // field's data before the comparison is made.
    ferrox::ObjectRef native = TerrainCalls::s_GetTerrainData(Instance());
    // Compares through the engine's Object operator and not by raw pointer, so the engine's own
    // notion of equality decides whether the native side needs the field pushed again.
    if (Object::op_Inequality(m_TerrainData.Get(), As<Object>(native.Get()).Get()))
        TerrainCalls::s_SetTerrainData(Instance(), m_TerrainData.Get());
    // The managed reference is returned in either case; the native one serves only for the
    // comparison.
    return m_TerrainData;
}

void Terrain::set_terrainData(TerrainData* value) {
    // The field is set before Instance() is called: if that call constructs the terrain, its
    // replay already uses the new data, and the explicit call after it covers a terrain that
    // existed before.
    m_TerrainData = ferrox::Ref<TerrainData>(value);
    TerrainCalls::s_SetTerrainData(Instance(), value);
}

ferrox::Ref<Material> Terrain::get_materialTemplate() {
    ferrox::ObjectRef native = TerrainCalls::s_GetMaterialTemplate(Instance());
    // Same repair as for the terrain data: if the native side holds another material, the field's
    // one is pushed back and returned.
    if (Object::op_Inequality(m_MaterialTemplate.Get(), As<Object>(native.Get()).Get()))
        TerrainCalls::s_SetMaterialTemplate(Instance(), m_MaterialTemplate.Get());
    return m_MaterialTemplate;
}

void Terrain::set_materialTemplate(Material* value) {
    // Field first, then native, so that a terrain constructed by the next line does not replay the
    // previous material.
    m_MaterialTemplate = ferrox::Ref<Material>(value);
    TerrainCalls::s_SetMaterialTemplate(Instance(), value);
}

// A cached setting: the field is the truth; a native value that differs is put right.
#define ONDRA_TERRAIN_PROPERTY(property, Name, Type, Field)                                        \
    Type Terrain::get_##property() {                                                               \
        const Type field = Field;                                                                  \
        if (field != Type(TerrainCalls::s_Get##Name(Instance())))                                  \
            TerrainCalls::s_Set##Name(Instance(), Field);                                          \
        return Field;                                                                              \
    }                                                                                              \
    void Terrain::set_##property(Type value) {                                                     \
        Field = value;                                                                             \
        TerrainCalls::s_Set##Name(Instance(), value);                                              \
    }
// Generates a getter and a setter for each setting. If m_TreeDistance is 5000 and the engine
// reports 4000, get_treeDistance sends 5000 to the engine and returns 5000; when both agree,
// nothing is sent. The comparison is exact, so a float that the engine clamps or rounds is pushed
// again on each read, and a NaN never compares equal. The flag version below works alike but
// converts between bool and 0 or 1.
ONDRA_TERRAIN_PROPERTY(treeDistance, TreeDistance, float, m_TreeDistance)
ONDRA_TERRAIN_PROPERTY(treeBillboardDistance, TreeBillboardDistance, float, m_TreeBillboardDistance)
ONDRA_TERRAIN_PROPERTY(treeCrossFadeLength, TreeCrossFadeLength, float, m_TreeCrossFadeLength)
ONDRA_TERRAIN_PROPERTY(treeMaximumFullLODCount, TreeMaximumFullLODCount, std::int32_t,
                       m_TreeMaximumFullLODCount)
ONDRA_TERRAIN_PROPERTY(detailObjectDistance, DetailObjectDistance, float, m_DetailObjectDistance)
ONDRA_TERRAIN_PROPERTY(detailObjectDensity, DetailObjectDensity, float, m_DetailObjectDensity)
ONDRA_TERRAIN_PROPERTY(heightmapPixelError, HeightmapPixelError, float, m_HeightmapPixelError)
ONDRA_TERRAIN_PROPERTY(heightmapMaximumLOD, HeightmapMaximumLOD, std::int32_t,
                       m_HeightmapMaximumLOD)
ONDRA_TERRAIN_PROPERTY(basemapDistance, BasemapDistance, float, m_SplatMapDistance)
ONDRA_TERRAIN_PROPERTY(lightmapIndex, LightmapIndex, std::int32_t, m_LightmapIndex)
ONDRA_TERRAIN_PROPERTY(lightmapSize, LightmapSize, std::int32_t, m_LightmapSize)
#undef ONDRA_TERRAIN_PROPERTY

#define ONDRA_TERRAIN_FLAG_PROPERTY(property, Name, Field)                                         \
    bool Terrain::get_##property() {                                                               \
        const bool native = TerrainCalls::s_Get##Name(Instance()) != 0;                            \
        if (Field != native)                                                                       \
            TerrainCalls::s_Set##Name(Instance(), Field ? 1 : 0);                                  \
        return Field;                                                                              \
    }                                                                                              \
    void Terrain::set_##property(bool value) {                                                     \
        Field = value;                                                                             \
        TerrainCalls::s_Set##Name(Instance(), value ? 1 : 0);                                      \
    }
ONDRA_TERRAIN_FLAG_PROPERTY(castShadows, CastShadows, m_CastShadows)
ONDRA_TERRAIN_FLAG_PROPERTY(drawTreesAndFoliage, DrawTreesAndFoliage, m_DrawTreesAndFoliage)
ONDRA_TERRAIN_FLAG_PROPERTY(collectDetailPatches, CollectDetailPatches, m_CollectDetailPatches)
#undef ONDRA_TERRAIN_FLAG_PROPERTY

float Terrain::SampleHeight(Vector3 worldPosition) {
    // The address is that of the by-value parameter, so whatever the call does with it, the
    // caller's vector stays unchanged.
    return TerrainCalls::s_SampleHeight(this, Instance(), &worldPosition);
}

void Terrain::ApplyDelayedHeightmapModification() {
    // Through Instance(), this also works on a terrain that has no handle yet: one is constructed
    // and set up first.
    TerrainCalls::s_ApplyDelayedHeightmapModification(Instance());
}

void Terrain::AddTreeInstance(TreeInstance instance) {
    // Hands over the address of a local copy that ends with this method, so the pointer is good
    // only for the duration of the call.
    TerrainCalls::s_AddTreeInstance(this, Instance(), &instance);
}

// Tells the engine which terrains lie on the four sides. Only this terrain's neighbours are set;
// for a link in both directions the other terrain needs its own call, with this one on the
// opposite side.
void Terrain::SetNeighbors(Terrain* left, Terrain* top, Terrain* right, Terrain* bottom) {
    void* self = Instance();
    auto handle = [](Terrain* t) -> void* {
        // A missing neighbour becomes a null handle. A present one goes through its own
        // Instance(), so a neighbour that has not been used yet gets its native terrain here.
        return Object::op_Inequality(t, nullptr) ? t->Instance() : nullptr;
    };
    // The handles are fetched one by one into locals because C++ does not fix the order in which
    // arguments are evaluated, and Instance() can have the effect of constructing a terrain.
    void* l = handle(left);
    void* t = handle(top);
    void* r = handle(right);
    void* b = handle(bottom);
    TerrainCalls::s_SetNeighbors(self, l, t, r, b);
}

Vector3 Terrain::GetPosition() {
    // Zeroed first, so the result is the origin and not leftover memory if the call writes
    // nothing.
    Vector3 position{};
    TerrainCalls::s_GetPosition(Instance(), &position);
    return position;
}

void Terrain::Flush() {
    TerrainCalls::s_Flush(Instance());
}

void Terrain::RemoveTrees(Vector2 position, float radius, std::int32_t prototypeIndex) {
    // The radius and index are forwarded as given, with no range check on this side; the position
    // is passed as the address of the local copy.
    TerrainCalls::s_RemoveTrees(this, Instance(), &position, radius, prototypeIndex);
}

void Terrain::OnEnable() {
    // Instance() makes sure that the native terrain exists and has its settings before it is
    // enabled.
    TerrainCalls::s_OnEnable(Instance());
}

void Terrain::OnDisable() {
    TerrainCalls::s_OnDisable(Instance());
}

void Terrain::OnDestroy() {
    // Disabling has to come before the cleanup because it needs a live handle. It gets that
    // through Instance(), so a terrain that never had a handle is constructed here, and the next
    // line then has one to release.
    OnDisable();
    TerrainCalls::s_Cleanup(m_TerrainInstance);
    // Cleared so that the released handle cannot be used again: a later Instance() sees null and
    // constructs a new terrain.
    m_TerrainInstance = nullptr;
}

void Terrain::OnTerrainChanged(TerrainChangedFlags flags) {
    // The enumeration is cast to its 32-bit number, the form in which the call takes it.
    TerrainCalls::s_OnTerrainChanged(Instance(), std::int32_t(flags));
}

ferrox::Ref<Terrain> Terrain::get_activeTerrain() {
    // The engine returns a general object; As converts it to a Terrain reference.
    return As<Terrain>(TerrainCalls::s_GetActiveTerrain().Get());
}

ferrox::ArrayRef<ferrox::Ref<Terrain>> Terrain::get_activeTerrains() {
    // Wraps the raw pointer in a reference at once, so the array is held while the typed ArrayRef
    // is built from it. The cast to System::Object is only for Adopt and is reversed in the
    // return.
    ferrox::ObjectRef array = ferrox::ObjectRef::Adopt(
        reinterpret_cast<System::Object*>(TerrainCalls::s_GetActiveTerrains()));
    return ferrox::ArrayRef<ferrox::Ref<Terrain>>(static_cast<System::Array*>(array.Get()));
}

// Builds a complete static terrain object: one GameObject with a Terrain and a TerrainCollider
// that share the same data.
ferrox::Ref<GameObject> Terrain::CreateTerrainGameObject(TerrainData* assignTerrain) {
    ferrox::Ref<GameObject> go = GameObject::New(ferrox::NewString("Terrain").Get());
    go->AddComponent<Terrain>();
    go->AddComponent<TerrainCollider>();
    go->set_isStatic(true);
    // The components are looked up on the object after both have been added, and the check below
    // raises a null reference error if either lookup comes back empty.
    ferrox::Ref<Terrain> terrain = go->GetComponent<Terrain>();
    ferrox::Ref<TerrainCollider> collider = go->GetComponent<TerrainCollider>();
    if (collider.Get() == nullptr || terrain.Get() == nullptr)
        ferrox::RaiseNullReference();
    // Both components get the same data, so the collision shape and the drawn surface come from
    // one source. A null argument is passed on to both.
    collider->set_terrainData(assignTerrain);
    terrain->set_terrainData(assignTerrain);
    // Enabled by hand once the data is assigned, so this call finds the native terrain already
    // holding assignTerrain.
    terrain->OnEnable();
    return go;
}

// Goes over the active terrains and brings their registration with their data back in line:
// without data a terrain is disabled, with data that does not know its game object it is
// restarted, and otherwise it is left alone.
void Terrain::ReconnectTerrainData() {
    ferrox::ArrayRef<ferrox::Ref<Terrain>> active = get_activeTerrains();
    // A separate list of references is taken first because the loop below enables and disables
    // terrains, which could change what counts as active. The copy keeps the iteration steady and
    // the terrains referenced.
    std::vector<ferrox::Ref<Terrain>> terrains;
    // A null array fails the first test, so the list stays empty and the method ends without doing
    // anything.
    for (std::int32_t i = 0; active && i < active.Length(); ++i)
        terrains.push_back(active[i]);
    for (ferrox::Ref<Terrain>& terrain : terrains) {
        if (terrain.Get() == nullptr)
            ferrox::RaiseNullReference();
        // Goes through the getter, which also pushes the field to the native side if the two
        // differ, so the tests below work on data that both sides agree on.
        ferrox::Ref<TerrainData> data = terrain->get_terrainData();
        if (Object::op_Equality(data.Get(), nullptr)) {
            // With no data there is nothing to reconnect to, so the terrain is turned off and not
            // on again.
            terrain->OnDisable();
        } else if (!data->HasUser(terrain->get_gameObject().Get())) {
            // The data does not count this game object among its users. Switching off and on again
            // runs the native enable step afresh; the order matters, as the reverse would leave
            // the terrain disabled.
            terrain->OnDisable();
            terrain->OnEnable();
        }
    }
}

// Lists the methods that the runtime can find by name; a method left out here still works from C++
// but is not described to the runtime.
FERROX_DESCRIBE(TerrainData) {
    FERROX_METHOD(builder, HasUser);
}

FERROX_DESCRIBE(TerrainCollider) {
    FERROX_METHOD(builder, set_terrainData);
}

FERROX_DESCRIBE(Terrain) {
    using ferrox::kMethodStatic;
    // Expands the field list a second time, now to record the fields and not to declare them, so a
    // field added to the list is described without further edits here.
    ONDRA_TERRAIN_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&Terrain::Ctor>();
    // The property accessors are listed one by one, although macros generate many of them above;
    // adding a property there needs its get_ and set_ lines here as well.
    FERROX_METHOD(builder, get_InstanceObject);
    FERROX_METHOD(builder, set_InstanceObject);
    FERROX_METHOD(builder, get_editorRenderFlags);
    FERROX_METHOD(builder, set_editorRenderFlags);
    FERROX_METHOD(builder, get_terrainData);
    FERROX_METHOD(builder, set_terrainData);
    FERROX_METHOD(builder, get_treeDistance);
    FERROX_METHOD(builder, set_treeDistance);
    FERROX_METHOD(builder, get_treeBillboardDistance);
    FERROX_METHOD(builder, set_treeBillboardDistance);
    FERROX_METHOD(builder, get_treeCrossFadeLength);
    FERROX_METHOD(builder, set_treeCrossFadeLength);
    FERROX_METHOD(builder, get_treeMaximumFullLODCount);
    FERROX_METHOD(builder, set_treeMaximumFullLODCount);
    FERROX_METHOD(builder, get_detailObjectDistance);
    FERROX_METHOD(builder, set_detailObjectDistance);
    FERROX_METHOD(builder, get_detailObjectDensity);
    FERROX_METHOD(builder, set_detailObjectDensity);
    FERROX_METHOD(builder, get_heightmapPixelError);
    FERROX_METHOD(builder, set_heightmapPixelError);
    FERROX_METHOD(builder, get_heightmapMaximumLOD);
    FERROX_METHOD(builder, set_heightmapMaximumLOD);
    FERROX_METHOD(builder, get_basemapDistance);
    FERROX_METHOD(builder, set_basemapDistance);
    FERROX_METHOD(builder, get_splatmapDistance);
    FERROX_METHOD(builder, set_splatmapDistance);
    FERROX_METHOD(builder, get_castShadows);
    FERROX_METHOD(builder, set_castShadows);
    FERROX_METHOD(builder, get_lightmapIndex);
    FERROX_METHOD(builder, set_lightmapIndex);
    FERROX_METHOD(builder, get_lightmapSize);
    FERROX_METHOD(builder, set_lightmapSize);
    FERROX_METHOD(builder, get_drawTreesAndFoliage);
    FERROX_METHOD(builder, set_drawTreesAndFoliage);
    FERROX_METHOD(builder, get_collectDetailPatches);
    FERROX_METHOD(builder, set_collectDetailPatches);
    FERROX_METHOD(builder, get_materialTemplate);
    FERROX_METHOD(builder, set_materialTemplate);
    FERROX_METHOD(builder, SampleHeight);
    FERROX_METHOD(builder, ApplyDelayedHeightmapModification);
    FERROX_METHOD(builder, AddTreeInstance);
    FERROX_METHOD(builder, SetNeighbors);
    FERROX_METHOD(builder, GetPosition);
    FERROX_METHOD(builder, Flush);
    FERROX_METHOD(builder, RemoveTrees);
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, OnDisable);
    FERROX_METHOD(builder, OnDestroy);
    FERROX_METHOD(builder, OnTerrainChanged);
    FERROX_METHOD(builder, SetLightmapIndex);
    FERROX_METHOD(builder, ShiftLightmapIndex);
    // The last four have no object to work on and are marked static, so they must keep this flag
    // for as long as they are static members in C++.
    FERROX_METHOD(builder, get_activeTerrain, kMethodStatic);
    FERROX_METHOD(builder, get_activeTerrains, kMethodStatic);
    FERROX_METHOD(builder, CreateTerrainGameObject, kMethodStatic);
    FERROX_METHOD(builder, ReconnectTerrainData, kMethodStatic);
}

// Enters the terrain types into the given image under one namespace. The enumerations and
// TreeInstance come first, ahead of Terrain, whose methods use them as parameters and results.
void RegisterTerrainClasses(ferrox::Image& image) {
    using ferrox::ClassBuilder;
    const char* ns = "OndraEngine";
    ferrox::RegisterEnum<TerrainRenderFlags>(image, ns);
    ferrox::RegisterEnum<TerrainChangedFlags>(image, ns);
    ferrox::RegisterValueType<TreeInstance>(image, ns, [](ClassBuilder& b) {
        // Each field of the value type is named here by hand, as there is no shared list for it; a
        // field added to TreeInstance needs its own line to be described.
        FERROX_VALUE_FIELD(b, TreeInstance, m_Position)
        FERROX_VALUE_FIELD(b, TreeInstance, m_WidthScale)
        FERROX_VALUE_FIELD(b, TreeInstance, m_HeightScale)
        FERROX_VALUE_FIELD(b, TreeInstance, m_Color)
        FERROX_VALUE_FIELD(b, TreeInstance, m_LightmapColor)
        FERROX_VALUE_FIELD(b, TreeInstance, m_Index)
        FERROX_VALUE_FIELD(b, TreeInstance, m_TemporaryDistance)
    });
    ferrox::RegisterClass<TerrainData>(image, ns);
    ferrox::RegisterClass<TerrainCollider>(image, ns);
    ferrox::RegisterClass<Terrain>(image, ns);
}

} // namespace OndraEngine
