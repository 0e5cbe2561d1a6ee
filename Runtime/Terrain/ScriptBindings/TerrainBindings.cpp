/*
 * Connects script terrain objects to native terrain instances. Script holds only an opaque handle:
 * construction allocates the instance and files it in a slot table, later calls look the handle up
 * there, and cleanup empties the slot and deletes the instance. Being constructed does not make a
 * terrain active; enabling adds it to the terrain manager and disabling takes it out again, with
 * the handle still valid. The table and its free list are globals without a lock, so the calls
 * must not run on several threads at once. At the end a static name-to-function table is handed to
 * the scripting runtime through an engine module, whose shutdown destroys whatever script did not
 * clean up.
 */
#include "Terrain/ScriptBindings/TerrainBindings.h"

#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/Vector2.h"
#include "Core/Math/Vector3.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Shaders/Material.h"
#include "Terrain/TerrainCollider.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TerrainInstance.h"
#include "Terrain/TerrainManager.h"
#include "Terrain/TerrainModule.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// --- handles ---
// A handle is (generation << 32) | (slot + 1); a slot's generation moves on when its instance
// goes, so an old handle no longer matches.
struct HandleSlot {
    // Owned by the slot; null marks a slot that is free or is just being torn down.
    TerrainInstance* instance = nullptr;
    // Starts at 1, so the first handle of the first slot is 0x100000001. MakeHandle leaves the
    // number as it is; only Cleanup raises it.
    std::uint32_t generation = 1;
};
// A live instance keeps its slot index for life, because the index is part of its handle. A
// HandleSlot pointer or reference is good only until the next push_back, which may move the
// storage.
std::vector<HandleSlot> g_Slots;
// Zero-based indexes of the slots Cleanup emptied, reused last in, first out. Each must be smaller
// than g_Slots.size().
std::vector<std::uint32_t> g_FreeSlots;

// Puts the instance in the most recently freed slot, or in a new one when none is free. For
// example, slot 2 at generation 3 gives 0x300000003: the upper half is the generation, the lower
// half the slot plus one, which keeps a valid handle from ever being zero. The generation sits in
// the upper 32 bits, so a pointer has to be 64 bits wide to carry it.
void* MakeHandle(TerrainInstance* instance) {
    std::uint32_t slot;
    if (!g_FreeSlots.empty()) {
        slot = g_FreeSlots.back();
        g_FreeSlots.pop_back();
    } else {
        slot = std::uint32_t(g_Slots.size());
        g_Slots.push_back(HandleSlot());
    }
    // A reused slot already had its generation raised when it was emptied, so nothing more is
    // needed here to tell the new handle from the old one.
    g_Slots[slot].instance = instance;
    const std::uint64_t value = (std::uint64_t(g_Slots[slot].generation) << 32) | (slot + 1u);
    return reinterpret_cast<void*>(std::uintptr_t(value));
}

// Takes a handle apart again: 0x300000003 gives index 3 and generation 3, hence g_Slots[2]. It
// reports nothing, so callers for which a dead handle is normal use it directly, and the others go
// through Instance.
HandleSlot* SlotOf(void* handle) {
    const std::uint64_t value = std::uint64_t(reinterpret_cast<std::uintptr_t>(handle));
    const std::uint32_t index = std::uint32_t(value & 0xFFFFFFFFu);
    const std::uint32_t generation = std::uint32_t(value >> 32);
    // Index 0 covers the null handle. The upper bound covers numbers that were never given out and
    // handles kept after ReleaseAllHandles emptied the table.
    if (index == 0 || index > g_Slots.size())
        return nullptr;
    HandleSlot& slot = g_Slots[index - 1];
    // Both tests are needed: the null check rejects a slot that is empty now, the generation check
    // rejects an old handle whose slot has since been given to another terrain.
    return slot.instance != nullptr && slot.generation == generation ? &slot : nullptr;
}

// The flag is shared by all handles and calls, so the message appears once per run of the process,
// however many dead handles follow. A script that calls every frame would otherwise flood the log.
void ReportStaleHandle() {
    static bool reported = false;
    if (reported)
        return;
    reported = true;
    LogMessage("A terrain was reached through a handle that no terrain instance holds; the "
               "call does nothing.",
               0, "", __LINE__, kLogModeError);
}

// The instance of a handle; null (logged once) for a zero or stale one.
TerrainInstance* Instance(void* handle) {
    // The pointer returned is borrowed: it stays good only until the terrain's Cleanup or the
    // module's shutdown, so callers use it at once and do not store it.
    HandleSlot* slot = SlotOf(handle);
    if (slot == nullptr) {
        ReportStaleHandle();
        return nullptr;
    }
    return slot->instance;
}

// Undoes the links to an instance and frees it. Both callers have already cleared its slot, so no
// handle reaches it while this runs. The manager and the neighbours hold raw pointers, which is
// why they must let go before the delete.
void DestroyInstance(TerrainInstance* instance) {
    if (TerrainManager* manager = GetTerrainManager())
        manager->RemoveTerrain(instance);
    // Terrains that named it as a neighbour let go of it.
    for (HandleSlot& slot : g_Slots) {
        // Empty slots are skipped. The walk covers every live terrain, enabled or not, since a
        // disabled one can still name this instance as a neighbour.
        TerrainInstance* other = slot.instance;
        if (other == nullptr || other == instance)
            continue;
        // The loop does not stop at the first match, because the same terrain may have been set on
        // more than one side.
        for (TerrainInstance** side :
             {&other->m_Left, &other->m_Right, &other->m_Bottom, &other->m_Top})
            if (*side == instance)
                *side = nullptr;
    }
    // Flush is a method of the instance, so it has to come before the delete.
    instance->Flush();
    delete instance;
}

// The module's shutdown: destroys the terrains that script never cleaned up. DestroyInstance walks
// the same table inside this loop, so terrains in later slots drop their neighbour pointers to the
// one going away before their own turn comes.
void ReleaseAllHandles() {
    for (HandleSlot& slot : g_Slots) {
        TerrainInstance* instance = slot.instance;
        slot.instance = nullptr; // out of the table before it goes
        if (instance != nullptr)
            DestroyInstance(instance);
    }
    // Both lists are emptied together, because a leftover free index would point past the end of
    // the emptied table and MakeHandle would use it.
    g_Slots.clear();
    g_FreeSlots.clear();
}

// The script Terrain behaviour on the game object, or null.
ScriptingObjectPtr TerrainBehaviourOf(GameObject* go) {
    // Lets callers pass a terrain's game object without checking it first.
    if (go == nullptr)
        return nullptr;
    // Components are searched in order and the first match wins.
    for (int i = 0; i < go->GetComponentCount(); ++i) {
        Component* component = go->GetComponentAtIndex(i);
        // The class check must come before the static_cast below, which does no checking of its
        // own.
        if (component == nullptr || !component->IsDerivedFrom(FerroxBehaviour::kClassID))
            continue;
        auto* behaviour = static_cast<FerroxBehaviour*>(component);
        // The full name is compared exactly, so a script class derived from Terrain under another
        // name is not found.
        if (behaviour->GetScriptFullClassName() == "OndraEngine.Terrain")
            return behaviour->GetInstance();
    }
    return nullptr;
}

// --- OndraEngine.TerrainData ---

std::int32_t TerrainData_HasUser(ScriptingObjectPtr self, ScriptingObjectPtr user) {
    // The result is dereferenced at once, so this relies on the conversion raising a script
    // exception rather than returning null when the native object is gone.
    TerrainData& data = *ScriptingObjectToOrRaise<TerrainData>(self);
    // The conversion is given the GameObject class ID, and the static_cast relies on that.
    auto* go = static_cast<GameObject*>(ScriptingObjectToObject(user, ClassID_GameObject));
    return data.HasUser(go) ? 1 : 0;
}

// --- OndraEngine.Terrain: the instance ---

// Only Construct and HasUser raise for a gone script object: this one drops the conversion.
void Terrain_MakeSureObjectIsAlive(ScriptingObjectPtr self) {
    (void)ScriptingObjectTo<FerroxBehaviour>(self);
}

// Creates the native terrain for a script behaviour and gives script its handle. The instance now
// lives until Cleanup or the module's shutdown. It is not known to the terrain manager until
// OnEnable.
void* Terrain_Construct(ScriptingObjectPtr self) {
    // Raises for a gone behaviour before anything is allocated, so a failed construction leaves no
    // instance and no slot behind.
    FerroxBehaviour& behaviour = *ScriptingObjectToOrRaise<FerroxBehaviour>(self);
    return MakeHandle(new TerrainInstance(behaviour.GetGameObjectPtr()));
}

// Ends a terrain's life. Uses SlotOf rather than Instance, so a repeated call is silent. The slot
// is retired before the instance is destroyed, so a lookup made during the teardown finds nothing.
void Terrain_Cleanup(void* handle) {
    HandleSlot* slot = SlotOf(handle);
    if (slot == nullptr)
        return; // zero, or cleaned up already
    TerrainInstance* instance = slot->instance;
    slot->instance = nullptr;
    // Makes every copy of the old handle stale. With slot 0, handle 0x100000001 stops matching and
    // the next terrain placed there gets 0x200000001.
    ++slot->generation;
    // The distance from the start of the table is the zero-based index that MakeHandle expects.
    g_FreeSlots.push_back(std::uint32_t(slot - g_Slots.data()));
    // Comes last and works on the saved pointer, as the slot no longer knows the instance.
    DestroyInstance(instance);
}

// Without an instance the answer is the full set of draw flags, not 0.
std::int32_t Terrain_GetEditorRenderFlags(void* handle) {
    TerrainInstance* t = Instance(handle);
    return t != nullptr ? t->m_RenderFlags : kTerrainDrawAll;
}
// The bits are stored as given, with no mask or range check.
void Terrain_SetEditorRenderFlags(void* handle, std::int32_t flags) {
    if (TerrainInstance* t = Instance(handle))
        t->m_RenderFlags = flags;
}

// Script receives the wrapper object of the native data, or null when there is no instance or no
// data.
ferrox::ObjectRef Terrain_Internal_GetTerrainData(void* handle) {
    TerrainInstance* t = Instance(handle);
    TerrainData* data = t != nullptr ? t->GetTerrainData() : nullptr;
    return ferrox::ObjectRef(data != nullptr ? GetScriptingWrapperForObject(data) : nullptr);
}
// Only the instance ID is kept, not a pointer, so the terrain does not own its data; the getter
// asks the instance for the object.
void Terrain_Internal_SetTerrainData(void* handle, ScriptingObjectPtr data) {
    if (TerrainInstance* t = Instance(handle))
        t->m_TerrainData = ScriptingObjectToInstanceID(data);
}

// Settings from script that are not finite are refused (the terrain keeps its setting).
bool AcceptSetting(float value) {
    // False for NaN and for both infinities. Negative or very large finite values pass and are
    // stored as they are.
    return std::isfinite(value);
}
// Every integer is accepted. The overload exists so that the setting macro below can serve float
// and integer fields with the same text.
bool AcceptSetting(std::int32_t) {
    return true;
}

// Plain settings: a getter answering the default without an instance, a setter storing.
#define ONDRA_TERRAIN_SETTING(Name, Type, Field, Default)                                          \
    Type Terrain_Internal_Get##Name(void* handle) {                                                \
        TerrainInstance* t = Instance(handle);                                                     \
        return t != nullptr ? t->Field : Type(Default);                                            \
    }                                                                                              \
    void Terrain_Internal_Set##Name(void* handle, Type value) {                                    \
        TerrainInstance* t = Instance(handle);                                                     \
        if (t != nullptr && AcceptSetting(value))                                                  \
            t->Field = value;                                                                      \
    }
// Each line makes one getter and one setter, here Terrain_Internal_GetTreeDistance and
// Terrain_Internal_SetTreeDistance, the names the call table refers to. The last argument is only
// the answer for a dead handle; it does not initialise the field.
ONDRA_TERRAIN_SETTING(TreeDistance, float, m_TreeDistance, 5000.0f)
ONDRA_TERRAIN_SETTING(TreeBillboardDistance, float, m_TreeBillboardDistance, 50.0f)
ONDRA_TERRAIN_SETTING(TreeCrossFadeLength, float, m_TreeCrossFadeLength, 5.0f)
ONDRA_TERRAIN_SETTING(TreeMaximumFullLODCount, std::int32_t, m_TreeMaximumFullLODCount, 50)
ONDRA_TERRAIN_SETTING(DetailObjectDistance, float, m_DetailObjectDistance, 80.0f)
ONDRA_TERRAIN_SETTING(HeightmapPixelError, float, m_HeightmapPixelError, 5.0f)
ONDRA_TERRAIN_SETTING(HeightmapMaximumLOD, std::int32_t, m_HeightmapMaximumLOD, 0)
ONDRA_TERRAIN_SETTING(BasemapDistance, float, m_BasemapDistance, 1000.0f)
#undef ONDRA_TERRAIN_SETTING

#define ONDRA_TERRAIN_FLAG(Name, Field)                                                            \
    std::int32_t Terrain_Internal_Get##Name(void* handle) {                                        \
        TerrainInstance* t = Instance(handle);                                                     \
        return t == nullptr || t->Field ? 1 : 0;                                                   \
    }                                                                                              \
    void Terrain_Internal_Set##Name(void* handle, std::int32_t value) {                            \
        if (TerrainInstance* t = Instance(handle))                                                 \
            t->Field = ScriptingBoolArgument(value);                                               \
    }
ONDRA_TERRAIN_FLAG(CastShadows, m_CastShadows)
ONDRA_TERRAIN_FLAG(DrawTreesAndFoliage, m_DrawTreesAndFoliage)
ONDRA_TERRAIN_FLAG(CollectDetailPatches, m_CollectDetailPatches)
#undef ONDRA_TERRAIN_FLAG

float Terrain_Internal_GetDetailObjectDensity(void* handle) {
    // Written out instead of using the macro, because the setter goes through a method of the
    // instance and does not write the field.
    TerrainInstance* t = Instance(handle);
    return t != nullptr ? t->m_DetailObjectDensity : 1.0f;
}
// The value is passed on without the AcceptSetting test, so NaN and infinity reach
// SetDetailObjectDensity too.
void Terrain_Internal_SetDetailObjectDensity(void* handle, float value) {
    if (TerrainInstance* t = Instance(handle))
        t->SetDetailObjectDensity(value);
}

// Answers -1 for a dead handle, because 0 would read as an ordinary index.
std::int32_t Terrain_Internal_GetLightmapIndex(void* handle) {
    TerrainInstance* t = Instance(handle);
    return t != nullptr ? t->m_LightmapIndex : -1;
}
// Goes through the instance's setter; a plain write to m_LightmapIndex would skip whatever that
// setter does.
void Terrain_Internal_SetLightmapIndex(void* handle, std::int32_t value) {
    if (TerrainInstance* t = Instance(handle))
        t->SetLightmapIndex(value);
}

// The size is kept for the getter; nothing in the terrain reads it.
std::int32_t Terrain_Internal_GetLightmapSize(void* handle) {
    TerrainInstance* t = Instance(handle);
    return t != nullptr ? t->m_LightmapSize : 1024;
}
void Terrain_Internal_SetLightmapSize(void* handle, std::int32_t value) {
    if (TerrainInstance* t = Instance(handle))
        t->m_LightmapSize = value;
}

// The stored ID is resolved anew on each call. An object that no longer resolves, or that is not a
// material, is answered with null, so script never receives a wrapper of the wrong type.
ferrox::ObjectRef Terrain_Internal_GetMaterialTemplate(void* handle) {
    TerrainInstance* t = Instance(handle);
    Object* material = t != nullptr ? ResolveInstanceID(t->m_MaterialTemplate) : nullptr;
    return ferrox::ObjectRef(material != nullptr &&
                                     material->IsDerivedFrom(Ondra::Material::kClassID)
                                 ? GetScriptingWrapperForObject(material)
                                 : nullptr);
}
// Keeps the material's instance ID, or 0 when the argument converts to no native material. This
// clears an earlier template rather than leaving it in place.
void Terrain_Internal_SetMaterialTemplate(void* handle, ScriptingObjectPtr material) {
    if (TerrainInstance* t = Instance(handle)) {
        Ondra::Material* native = ScriptingObjectTo<Ondra::Material>(material);
        t->m_MaterialTemplate = native != nullptr ? native->GetInstanceID() : 0;
    }
}

// --- OndraEngine.Terrain: operations ---

float Terrain_INTERNAL_CALL_Internal_SampleHeight(ScriptingObjectPtr, void* handle,
                                                  const Vector3f* position) {
    // The script object in the first parameter is ignored; the handle alone selects the terrain. A
    // dead handle gives height 0.
    TerrainInstance* t = Instance(handle);
    return t != nullptr ? t->SampleHeight(*position) : 0.0f;
}

void Terrain_Internal_ApplyDelayedHeightmapModification(void* handle) {
    if (TerrainInstance* t = Instance(handle))
        t->ApplyDelayedHeightmapModification();
}

// The script TreeInstance: position, width and height scales, two Color32, index, distance.
struct ScriptTreeInstance {
    // The order and sizes of these fields are a contract with the script struct, which arrives by
    // pointer and is read in place.
    Vector3f position;
    float widthScale;
    float heightScale;
    std::uint32_t color;
    std::uint32_t lightmapColor;
    std::int32_t index;
    float temporaryDistance;
};
// 12 bytes of position plus six 4-byte fields make 36. The check catches a changed size, but not
// two fields of equal size that swapped places.
static_assert(sizeof(ScriptTreeInstance) == 36, "the script tree instance's layout");

// Converts one script tree to the native type and hands it to the terrain. The pointer is read
// only after the handle has been found good.
void Terrain_INTERNAL_CALL_Internal_AddTreeInstance(ScriptingObjectPtr, void* handle,
                                                    const ScriptTreeInstance* tree) {
    TerrainInstance* t = Instance(handle);
    if (t == nullptr)
        return;
    // Copied field by field, so the native struct may be laid out differently from the script one.
    // A field added to either needs a line here.
    TreeInstance native;
    native.position = tree->position;
    native.widthScale = tree->widthScale;
    native.heightScale = tree->heightScale;
    native.color = tree->color;
    native.lightmapColor = tree->lightmapColor;
    native.index = tree->index;
    native.temporaryDistance = tree->temporaryDistance;
    t->AddTreeInstance(native);
}

// The sides come in the order left, top, right, bottom and are passed on in that order. All four
// are set on each call, so a side passed as zero ends up as null.
void Terrain_Internal_SetNeighbors(void* handle, void* left, void* top, void* right, void* bottom) {
    TerrainInstance* t = Instance(handle);
    if (t == nullptr)
        return;
    // A terrain at the edge of the world has no neighbour there, so a zero or stale handle quietly
    // becomes null instead of using up the one stale-handle message. The raw pointers stored this
    // way are cleared by DestroyInstance when the neighbour goes.
    auto neighbour = [](void* h) -> TerrainInstance* {
        HandleSlot* slot = h != nullptr ? SlotOf(h) : nullptr;
        return slot != nullptr ? slot->instance : nullptr;
    };
    t->SetNeighbors(neighbour(left), neighbour(top), neighbour(right), neighbour(bottom));
}

// The result is always written, as zero for a dead handle, so script never reads an unset vector.
void Terrain_Internal_GetPosition(void* handle, Vector3f* out) {
    TerrainInstance* t = Instance(handle);
    *out = t != nullptr ? t->GetPosition() : Vector3f(0, 0, 0);
}

void Terrain_Internal_Flush(void* handle) {
    if (TerrainInstance* t = Instance(handle))
        t->Flush();
}

// The position is two-dimensional, and its x and y are passed on as separate numbers. No check is
// made here on the radius or the prototype index.
void Terrain_INTERNAL_CALL_Internal_RemoveTrees(ScriptingObjectPtr, void* handle,
                                                const Vector2f* position, float radius,
                                                std::int32_t prototype) {
    if (TerrainInstance* t = Instance(handle))
        t->RemoveTrees(position->x, position->y, radius, prototype);
}

void Terrain_Internal_OnTerrainChanged(void* handle, std::int32_t flags) {
    if (TerrainInstance* t = Instance(handle))
        t->OnTerrainChanged(flags);
}

// Users first, then the manager; on the way out the reverse, then the renderers.
void Terrain_Internal_OnEnable(void* handle) {
    // The stale check comes first so that neither the users nor the manager see a null terrain.
    TerrainInstance* t = Instance(handle);
    if (t == nullptr)
        return;
    t->OnEnable();
    // Without a manager the terrain is still enabled, but it is missing from the active list and
    // cannot become the active terrain.
    if (TerrainManager* manager = GetTerrainManager())
        manager->AddTerrainAndSetActive(t);
}
// Leaves the instance and its handle alive, so the same terrain can be enabled again; only Cleanup
// deletes it.
void Terrain_Internal_OnDisable(void* handle) {
    TerrainInstance* t = Instance(handle);
    if (t == nullptr)
        return;
    // Cleanup calls RemoveTerrain again through DestroyInstance, so a terrain that was disabled
    // first is removed twice.
    if (TerrainManager* manager = GetTerrainManager())
        manager->RemoveTerrain(t);
    t->OnDisable();
    t->Flush();
}

// The manager knows native instances only, so the script object is found by way of the terrain's
// game object. The answer is null without a manager, an active terrain or a Terrain behaviour on
// that object.
ferrox::ObjectRef Terrain_get_activeTerrain() {
    TerrainManager* manager = GetTerrainManager();
    TerrainInstance* active = manager != nullptr ? manager->GetActiveTerrain() : nullptr;
    return ferrox::ObjectRef(active != nullptr ? TerrainBehaviourOf(active->GetGameObject())
                                               : nullptr);
}

// Builds a new script array with one element per active terrain, in the manager's order. Without a
// manager the array is empty, not null.
ScriptingArrayPtr Terrain_get_activeTerrains() {
    TerrainManager* manager = GetTerrainManager();
    // Held by value, so the array's length and the loop below work from the same unchanging list.
    const std::vector<TerrainInstance*> terrains =
        manager != nullptr ? manager->GetActiveTerrains() : std::vector<TerrainInstance*>();
    ScriptingClassPtr terrainClass = GetEngineScriptingClass("Terrain", false);
    ScriptingArrayPtr array = CreateScriptingArray(terrainClass, std::int32_t(terrains.size()));
    // A terrain whose game object carries no Terrain behaviour gets a null element; the array is
    // not shortened.
    for (std::size_t i = 0; i < terrains.size(); ++i)
        SetScriptingArrayObjectElement(array, std::int32_t(i),
                                       TerrainBehaviourOf(terrains[i]->GetGameObject()));
    return array;
}

// --- OndraEngine.TerrainCollider ---

void TerrainCollider_set_terrainData(ScriptingObjectPtr self, ScriptingObjectPtr data) {
    // The collider must be alive or the call raises; the terrain data is passed on as an instance
    // ID only.
    ScriptingObjectToOrRaise<TerrainCollider>(self)->SetTerrainData(
        GetScriptingObjectInstanceID(data));
}

// Ties each script method name to its native function. The runtime finds a function by this text,
// so the name and the parameter list must both agree with the script declaration. The three
// INTERNAL_CALL entries receive the script object before the handle; the other Terrain entries
// that use a handle receive it first.
const InternalCallEntry kTerrainCalls[] = {
    InternalCallEntry("OndraEngine.TerrainData::HasUser", &TerrainData_HasUser),
    InternalCallEntry("OndraEngine.Terrain::MakeSureObjectIsAlive", &Terrain_MakeSureObjectIsAlive),
    InternalCallEntry("OndraEngine.Terrain::Construct", &Terrain_Construct),
    InternalCallEntry("OndraEngine.Terrain::Cleanup", &Terrain_Cleanup),
    InternalCallEntry("OndraEngine.Terrain::GetEditorRenderFlags", &Terrain_GetEditorRenderFlags),
    InternalCallEntry("OndraEngine.Terrain::SetEditorRenderFlags", &Terrain_SetEditorRenderFlags),
    InternalCallEntry("OndraEngine.Terrain::Internal_GetTerrainData",
                      &Terrain_Internal_GetTerrainData),
    InternalCallEntry("OndraEngine.Terrain::Internal_SetTerrainData",
                      &Terrain_Internal_SetTerrainData),
    InternalCallEntry("OndraEngine.Terrain::Internal_GetTreeDistance",
                      &Terrain_Internal_GetTreeDistance),
    InternalCallEntry("OndraEngine.Terrain::Internal_SetTreeDistance",
                      &Terrain_Internal_SetTreeDistance),
    InternalCallEntry("OndraEngine.Terrain::Internal_GetTreeBillboardDistance",
                      &Terrain_Internal_GetTreeBillboardDistance),
    InternalCallEntry("OndraEngine.Terrain::Internal_SetTreeBillboardDistance",
                      &Terrain_Internal_SetTreeBillboardDistance),
    InternalCallEntry("OndraEngine.Terrain::Internal_GetTreeCrossFadeLength",
                      &Terrain_Internal_GetTreeCrossFadeLength),
    InternalCallEntry("OndraEngine.Terrain::Internal_SetTreeCrossFadeLength",
                      &Terrain_Internal_SetTreeCrossFadeLength),
    InternalCallEntry("OndraEngine.Terrain::Internal_GetTreeMaximumFullLODCount",
                      &Terrain_Internal_GetTreeMaximumFullLODCount),
    InternalCallEntry("OndraEngine.Terrain::Internal_SetTreeMaximumFullLODCount",
                      &Terrain_Internal_SetTreeMaximumFullLODCount),
    InternalCallEntry("OndraEngine.Terrain::Internal_GetDetailObjectDistance",
                      &Terrain_Internal_GetDetailObjectDistance),
    InternalCallEntry("OndraEngine.Terrain::Internal_SetDetailObjectDistance",
                      &Terrain_Internal_SetDetailObjectDistance),
    InternalCallEntry("OndraEngine.Terrain::Internal_GetDetailObjectDensity",
                      &Terrain_Internal_GetDetailObjectDensity),
    InternalCallEntry("OndraEngine.Terrain::Internal_SetDetailObjectDensity",
                      &Terrain_Internal_SetDetailObjectDensity),
    InternalCallEntry("OndraEngine.Terrain::Internal_GetHeightmapPixelError",
                      &Terrain_Internal_GetHeightmapPixelError),
    InternalCallEntry("OndraEngine.Terrain::Internal_SetHeightmapPixelError",
                      &Terrain_Internal_SetHeightmapPixelError),
    InternalCallEntry("OndraEngine.Terrain::Internal_GetHeightmapMaximumLOD",
                      &Terrain_Internal_GetHeightmapMaximumLOD),
    InternalCallEntry("OndraEngine.Terrain::Internal_SetHeightmapMaximumLOD",
                      &Terrain_Internal_SetHeightmapMaximumLOD),
    InternalCallEntry("OndraEngine.Terrain::Internal_GetBasemapDistance",
                      &Terrain_Internal_GetBasemapDistance),
    InternalCallEntry("OndraEngine.Terrain::Internal_SetBasemapDistance",
                      &Terrain_Internal_SetBasemapDistance),
    InternalCallEntry("OndraEngine.Terrain::Internal_GetLightmapIndex",
                      &Terrain_Internal_GetLightmapIndex),
    InternalCallEntry("OndraEngine.Terrain::Internal_SetLightmapIndex",
                      &Terrain_Internal_SetLightmapIndex),
    InternalCallEntry("OndraEngine.Terrain::Internal_GetLightmapSize",
                      &Terrain_Internal_GetLightmapSize),
    InternalCallEntry("OndraEngine.Terrain::Internal_SetLightmapSize",
                      &Terrain_Internal_SetLightmapSize),
    InternalCallEntry("OndraEngine.Terrain::Internal_GetCastShadows",
                      &Terrain_Internal_GetCastShadows),
    InternalCallEntry("OndraEngine.Terrain::Internal_SetCastShadows",
                      &Terrain_Internal_SetCastShadows),
    InternalCallEntry("OndraEngine.Terrain::Internal_GetMaterialTemplate",
                      &Terrain_Internal_GetMaterialTemplate),
    InternalCallEntry("OndraEngine.Terrain::Internal_SetMaterialTemplate",
                      &Terrain_Internal_SetMaterialTemplate),
    InternalCallEntry("OndraEngine.Terrain::Internal_GetDrawTreesAndFoliage",
                      &Terrain_Internal_GetDrawTreesAndFoliage),
    InternalCallEntry("OndraEngine.Terrain::Internal_SetDrawTreesAndFoliage",
                      &Terrain_Internal_SetDrawTreesAndFoliage),
    InternalCallEntry("OndraEngine.Terrain::Internal_GetCollectDetailPatches",
                      &Terrain_Internal_GetCollectDetailPatches),
    InternalCallEntry("OndraEngine.Terrain::Internal_SetCollectDetailPatches",
                      &Terrain_Internal_SetCollectDetailPatches),
    InternalCallEntry("OndraEngine.Terrain::INTERNAL_CALL_Internal_SampleHeight",
                      &Terrain_INTERNAL_CALL_Internal_SampleHeight),
    InternalCallEntry("OndraEngine.Terrain::Internal_ApplyDelayedHeightmapModification",
                      &Terrain_Internal_ApplyDelayedHeightmapModification),
    InternalCallEntry("OndraEngine.Terrain::INTERNAL_CALL_Internal_AddTreeInstance",
                      &Terrain_INTERNAL_CALL_Internal_AddTreeInstance),
    InternalCallEntry("OndraEngine.Terrain::Internal_SetNeighbors", &Terrain_Internal_SetNeighbors),
    InternalCallEntry("OndraEngine.Terrain::Internal_GetPosition", &Terrain_Internal_GetPosition),
    InternalCallEntry("OndraEngine.Terrain::Internal_Flush", &Terrain_Internal_Flush),
    InternalCallEntry("OndraEngine.Terrain::INTERNAL_CALL_Internal_RemoveTrees",
                      &Terrain_INTERNAL_CALL_Internal_RemoveTrees),
    InternalCallEntry("OndraEngine.Terrain::Internal_OnTerrainChanged",
                      &Terrain_Internal_OnTerrainChanged),
    InternalCallEntry("OndraEngine.Terrain::Internal_OnEnable", &Terrain_Internal_OnEnable),
    InternalCallEntry("OndraEngine.Terrain::Internal_OnDisable", &Terrain_Internal_OnDisable),
    InternalCallEntry("OndraEngine.Terrain::get_activeTerrain", &Terrain_get_activeTerrain),
    InternalCallEntry("OndraEngine.Terrain::get_activeTerrains", &Terrain_get_activeTerrains),
    InternalCallEntry("OndraEngine.TerrainCollider::set_terrainData",
                      &TerrainCollider_set_terrainData),
};

// Registers nothing yet: it puts RegisterTerrainBindings on the list of registrations to be run.
void AddTerrainBindings() {
    AddInternalCallRegistration(&RegisterTerrainBindings);
}

} // namespace

// The span views a static array, so it stays valid for the whole run and callers need not copy it.
std::span<const InternalCallEntry> TerrainInternalCalls() {
    return kTerrainCalls;
}

void RegisterTerrainBindings() {
    RegisterInternalCalls(kTerrainCalls);
}

// Unlike Instance it logs nothing, so native code can probe a handle without using up the one-time
// message.
TerrainInstance* FindTerrainInstance(void* handle) {
    HandleSlot* slot = SlotOf(handle);
    return slot != nullptr ? slot->instance : nullptr;
}

// Counts occupied slots, since the table never shrinks when a terrain is cleaned up: three
// constructed and one cleaned up give 2, with three slots in the table.
int GetLiveTerrainHandleCount() {
    int live = 0;
    for (const HandleSlot& slot : g_Slots)
        live += slot.instance != nullptr ? 1 : 0;
    return live;
}

// Describes this module to the engine: it needs the terrain and scripting modules, and its
// shutdown hook frees the remaining terrains. Both objects are static because the descriptor
// refers to the needs array and callers keep a reference to the descriptor.
const EngineModule& TerrainBindingsModule() {
    static const EngineModuleAccessor needs[] = {&TerrainModule, &FerroxModule};
    static const EngineModule module{.name = "terrain-bindings",
                                     .needs = needs,
                                     .registerClasses = &AddTerrainBindings,
                                     .shutdown = &ReleaseAllHandles};
    return module;
}
