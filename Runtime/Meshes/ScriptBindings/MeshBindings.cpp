/*
 * Turns script calls into operations on native meshes, mesh filters and renderers. Bindings that
 * receive a script wrapper resolve it to its native object, raising a script exception when that
 * object is gone, then convert the arguments and hand the work over. Geometry bindings also pass a
 * readability test, which logs an error and leaves getters with an empty array and setters with no
 * effect. The table near the end pairs script names with these functions. It takes effect in two
 * steps: the module's start-up hook puts RegisterMeshBindings on the registration list, and that
 * function registers the table when it is called.
 */
#include "Meshes/ScriptBindings/MeshBindings.h"

#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Meshes/CombineMeshes.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/SkinnedMeshRenderer.h"
#include "Scene/Renderer/Renderer.h"
#include "engine-api/Values/ValueTypes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Used by MaterialClass to look up the element class of the arrays that the two material list
// getters return.
constexpr int kMaterialClassID = 21;

// The script struct OndraEngine.CombineInstance as laid out in script memory.
struct ScriptCombineInstance {
    // An instance ID rather than a pointer: Mesh_CombineMeshes resolves it at the time of the
    // call, so a mesh destroyed in the meantime turns into null instead of a dangling pointer.
    std::int32_t meshInstanceID;
    std::int32_t subMeshIndex;
    float transform[16];
};
// Script array memory is read directly through this struct, so its size must equal the script
// element's size: 4 + 4 + 16 * 4 = 72 bytes. With another size, elements after the first would be
// read from the wrong offset.
static_assert(sizeof(ScriptCombineInstance) == 72, "CombineInstance is two ints and a matrix");

// Resolves a script mesh or raises, so callers can use the reference without a null test. The
// class ID passed here is what justifies the static_cast; the two must name the same class.
Mesh& MeshOrRaise(ScriptingObjectPtr wrapper) {
    return *static_cast<Mesh*>(ScriptingObjectToObjectOrRaise(wrapper, ClassID_Mesh));
}

MeshFilter& MeshFilterOrRaise(ScriptingObjectPtr wrapper) {
    return *ScriptingObjectToOrRaise<MeshFilter>(wrapper);
}

Renderer& RendererOrRaise(ScriptingObjectPtr wrapper) {
    return *ScriptingObjectToOrRaise<Renderer>(wrapper);
}

// Looks up an engine script class by name. The result is null while there is no script manager,
// and NewArray turns that null into a logged error.
ScriptingClassPtr EngineClass(const char* name) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    return manager != nullptr ? manager->GetEngineClass(name, true) : nullptr;
}

ScriptingClassPtr Int32Class() {
    FerroxManager* manager = GetFerroxManagerOrNull();
    return manager != nullptr ? manager->GetCommonClasses().int32 : nullptr;
}

// Creates the arrays that the getters return. A missing element class is logged and gives a null
// array, so callers must test for null before they write elements.
ScriptingArrayPtr NewArray(ScriptingClassPtr elementClass, std::int32_t length) {
    if (elementClass == nullptr) {
        ONDRA_ERROR("Mesh binding: a script element class is missing");
        return nullptr;
    }
    return CreateScriptingArray(elementClass, length);
}

// Treats a null script array as an empty one, which lets a script assign null to a mesh or
// renderer property.
std::int32_t ArrayLength(ScriptingArrayPtr array) {
    return array != nullptr ? GetScriptingArrayLength(array) : 0;
}

// Points straight into the script array's storage; nothing is copied. Null and empty arrays give
// null, because an empty array has no element 0 to point at. T must have the size of the script
// element: Vector3f fits a 12-byte Vector3, for example.
template <class T> const T* ArrayData(ScriptingArrayPtr array) {
    return ArrayLength(array) != 0
               ? static_cast<const T*>(GetScriptingArrayElementPtr(array, 0, sizeof(T)))
               : nullptr;
}

// The script-access test shared by the geometry calls: logs the message with the mesh's name.
bool ReadableOrLog(Mesh& mesh, const char* format) {
    // The format must hold exactly one %s, which receives the mesh's name. Callers stop or return
    // an empty array on false; no exception is raised for an unreadable mesh.
    if (mesh.IsReadable())
        return true;
    ONDRA_ERROR_FORMAT(format, mesh.GetName());
    return false;
}

// One member pair of the accessor family: channel, element size, script class and message.
struct Accessor {
    // Selects the vertex channel to test for and, in GetChannel, the copy routine to run.
    int channel;
    // Bytes per script element. It has to agree with both scriptClass and the native type that
    // GetChannel writes: three floats are 12 bytes, four are 16, two are 8, and a packed colour is
    // 4.
    std::size_t elementSize;
    const char* scriptClass;
    // Shared by the getter and the setter of a property, so both log the same text for an
    // unreadable mesh.
    const char* message;
};
constexpr Accessor kVertices{kShaderChannelVertex, 12, "Vector3",
                             "Not allowed to access vertices on mesh '%s'"};
constexpr Accessor kNormals{kShaderChannelNormal, 12, "Vector3",
                            "Not allowed to access normals on mesh '%s'"};
constexpr Accessor kTangents{kShaderChannelTangent, 16, "Vector4",
                             "Not allowed to access tangents on mesh '%s'"};
constexpr Accessor kUV{kShaderChannelTexCoord0, 8, "Vector2",
                       "Not allowed to access uv on mesh '%s'"};
constexpr Accessor kUV2{kShaderChannelTexCoord1, 8, "Vector2",
                        "Not allowed to access uv2 on mesh '%s'"};
constexpr Accessor kColors{kShaderChannelColor, 4, "Color32",
                           "Not allowed to access colors on mesh '%s'"};

// Common body of the per-vertex getters. It allocates a script array with one element per vertex
// and lets the mesh write directly into it. An unreadable mesh gives an empty array and a logged
// error; a mesh without the channel gives an empty array silently.
ScriptingArrayPtr GetChannel(ScriptingObjectPtr self, const Accessor& accessor) {
    // Resolved before anything else, so that a destroyed mesh raises instead of looking like a
    // mesh with no data.
    Mesh& mesh = MeshOrRaise(self);
    ScriptingClassPtr elementClass = EngineClass(accessor.scriptClass);
    // The readability test stands first in the condition, so an unreadable mesh is reported
    // whether or not it has the channel.
    if (!ReadableOrLog(mesh, accessor.message) ||
        !mesh.GetVertexData().HasChannel(accessor.channel))
        return NewArray(elementClass, 0);
    // The vertex count is used just when there is vertex data to copy from; with a null data
    // pointer the length is 0 and the copy below is skipped.
    const std::int32_t count =
        mesh.GetVertexData().GetDataPtr() != nullptr ? mesh.GetVertexCount() : 0;
    ScriptingArrayPtr array = NewArray(elementClass, count);
    // Covers both a missing element class, where the array is null, and a zero length, where there
    // is no first element to take the address of.
    if (array == nullptr || count == 0)
        return array;
    void* out = GetScriptingArrayElementPtr(array, 0, accessor.elementSize);
    // The array was sized from the accessor's element size, so the pointer type in a branch must
    // match it. A new channel needs its own case, or it would fall through to the colour copy.
    switch (accessor.channel) {
    case kShaderChannelVertex:
        mesh.GetVertexPositions(static_cast<Vector3f*>(out));
        break;
    case kShaderChannelNormal:
        mesh.GetNormals(static_cast<Vector3f*>(out));
        break;
    case kShaderChannelTangent:
        mesh.GetTangents(static_cast<Vector4f*>(out));
        break;
    case kShaderChannelTexCoord0:
    case kShaderChannelTexCoord1:
        // The subtraction turns the channel into a texture coordinate set index. It relies on the
        // two channel constants being consecutive, which gives 0 for uv and 1 for uv2, the same
        // indices that the setters pass.
        mesh.GetUV(accessor.channel - kShaderChannelTexCoord0, static_cast<Vector2f*>(out));
        break;
    default:
        // Colours are copied as packed 32-bit values, matching the 4-byte Color32 element; kColors
        // is the one accessor that gets here.
        mesh.GetColors32(static_cast<std::uint32_t*>(out));
        break;
    }
    return array;
}

// --- OndraEngine.MeshFilter ---

ScriptingObjectPtr MeshFilter_get_mesh(ScriptingObjectPtr self) {
    return GetScriptingWrapperForObject(MeshFilterOrRaise(self).GetMesh());
}

// The filter itself must exist or the call raises, but the mesh may be null: the non-raising
// lookup is used for it, so assigning null clears the filter's mesh.
void MeshFilter_set_mesh(ScriptingObjectPtr self, ScriptingObjectPtr mesh) {
    MeshFilterOrRaise(self).SetMesh(
        static_cast<Mesh*>(ScriptingObjectToObject(mesh, ClassID_Mesh)));
}

ScriptingObjectPtr MeshFilter_get_sharedMesh(ScriptingObjectPtr self) {
    return GetScriptingWrapperForObject(MeshFilterOrRaise(self).GetSharedMeshPointer());
}

// Unlike set_mesh, this passes on an instance ID and does not resolve the mesh or check its class.
void MeshFilter_set_sharedMesh(ScriptingObjectPtr self, ScriptingObjectPtr mesh) {
    MeshFilterOrRaise(self).SetSharedMesh(ScriptingObjectToInstanceID(mesh));
}

// --- OndraEngine.CombineInstance ---

ScriptingObjectPtr CombineInstance_InternalGetMesh(std::int32_t instanceID) {
    if (instanceID == 0)
        return nullptr;
    return GetScriptingWrapperForObject(ResolveInstanceID(instanceID));
}

// --- OndraEngine.Mesh ---

void Mesh_Internal_Create(ScriptingObjectPtr self) {
    auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    // Without a native mesh there is nothing to connect, so the failure reaches the script as an
    // exception.
    if (mesh == nullptr)
        RaiseNullReferenceException();
    mesh->Reset();
    ConnectScriptingWrapperToObject(self, mesh);
    mesh->AwakeFromLoad(static_cast<AwakeFromLoadMode>(4));
}

// Script booleans arrive as 32-bit integers and pass through ScriptingBoolArgument before native
// code sees them; the other boolean parameters here follow the same rule.
void Mesh_Clear(ScriptingObjectPtr self, std::int32_t keepVertexLayout) {
    MeshOrRaise(self).Clear(ScriptingBoolArgument(keepVertexLayout));
}

// Booleans go back to scripts as one byte holding 0 or 1.
std::uint8_t Mesh_get_isReadable(ScriptingObjectPtr self) {
    return MeshOrRaise(self).IsReadable() ? 1 : 0;
}

ScriptingArrayPtr Mesh_get_vertices(ScriptingObjectPtr self) {
    return GetChannel(self, kVertices);
}
ScriptingArrayPtr Mesh_get_normals(ScriptingObjectPtr self) {
    return GetChannel(self, kNormals);
}
ScriptingArrayPtr Mesh_get_tangents(ScriptingObjectPtr self) {
    return GetChannel(self, kTangents);
}
ScriptingArrayPtr Mesh_get_uv(ScriptingObjectPtr self) {
    return GetChannel(self, kUV);
}
ScriptingArrayPtr Mesh_get_uv2(ScriptingObjectPtr self) {
    return GetChannel(self, kUV2);
}
ScriptingArrayPtr Mesh_get_colors32(ScriptingObjectPtr self) {
    return GetChannel(self, kColors);
}

// The setters for vertex data share one shape: resolve or raise, test readability, then pass a
// pointer and a length. A null script array arrives at the mesh as a null pointer with length 0.
// The mesh gets the script's own storage, so the pointer is good just for the duration of the
// call.
void Mesh_set_vertices(ScriptingObjectPtr self, ScriptingArrayPtr values) {
    Mesh& mesh = MeshOrRaise(self);
    if (ReadableOrLog(mesh, kVertices.message))
        mesh.SetVertices(ArrayData<Vector3f>(values), ArrayLength(values));
}
void Mesh_set_normals(ScriptingObjectPtr self, ScriptingArrayPtr values) {
    Mesh& mesh = MeshOrRaise(self);
    if (ReadableOrLog(mesh, kNormals.message))
        mesh.SetNormals(ArrayData<Vector3f>(values), ArrayLength(values));
}
void Mesh_set_tangents(ScriptingObjectPtr self, ScriptingArrayPtr values) {
    Mesh& mesh = MeshOrRaise(self);
    if (ReadableOrLog(mesh, kTangents.message))
        mesh.SetTangents(ArrayData<Vector4f>(values), ArrayLength(values));
}
// Set 0 here and set 1 in Mesh_set_uv2 must match the indices that GetChannel derives for reading.
void Mesh_set_uv(ScriptingObjectPtr self, ScriptingArrayPtr values) {
    Mesh& mesh = MeshOrRaise(self);
    if (ReadableOrLog(mesh, kUV.message))
        mesh.SetUV(0, ArrayData<Vector2f>(values), ArrayLength(values));
}
void Mesh_set_uv2(ScriptingObjectPtr self, ScriptingArrayPtr values) {
    Mesh& mesh = MeshOrRaise(self);
    if (ReadableOrLog(mesh, kUV2.message))
        mesh.SetUV(1, ArrayData<Vector2f>(values), ArrayLength(values));
}
// Reads the Color32 elements as packed 32-bit values, the same form in which GetChannel writes
// them.
void Mesh_set_colors32(ScriptingObjectPtr self, ScriptingArrayPtr values) {
    Mesh& mesh = MeshOrRaise(self);
    if (ReadableOrLog(mesh, kColors.message))
        mesh.SetColors32(ArrayData<std::uint32_t>(values), ArrayLength(values));
}

void Mesh_RecalculateBounds(ScriptingObjectPtr self) {
    Mesh& mesh = MeshOrRaise(self);
    if (ReadableOrLog(mesh, "Not allowed to call RecalculateBounds() on mesh '%s'"))
        mesh.RecalculateBounds();
}

// Nothing to reorder, but a destroyed mesh still raises like every other member.
void Mesh_Optimize(ScriptingObjectPtr self) {
    MeshOrRaise(self);
}

// Copies indices into a new script int array. Native indices are unsigned and script ints signed,
// but both take 4 bytes, so the bits are copied unchanged. An empty vector gives an empty array; a
// missing int class gives null.
ScriptingArrayPtr IntArray(const std::vector<std::uint32_t>& values) {
    ScriptingArrayPtr array = NewArray(Int32Class(), std::int32_t(values.size()));
    if (array != nullptr && !values.empty())
        std::memcpy(GetScriptingArrayElementPtr(array, 0, 4), values.data(), values.size() * 4);
    return array;
}

// An unreadable mesh leaves the vector empty, so the script still receives an array, of length 0,
// next to the logged error.
ScriptingArrayPtr Mesh_get_triangles(ScriptingObjectPtr self) {
    Mesh& mesh = MeshOrRaise(self);
    std::vector<std::uint32_t> triangles;
    if (ReadableOrLog(mesh, "Not allowed to access triangles on mesh '%s'"))
        mesh.GetTriangles(triangles);
    return IntArray(triangles);
}

// Replaces the whole index list of the mesh, whereas Mesh_SetTriangles writes one sub-mesh.
void Mesh_set_triangles(ScriptingObjectPtr self, ScriptingArrayPtr values) {
    Mesh& mesh = MeshOrRaise(self);
    if (!ReadableOrLog(mesh, "Not allowed to access triangles on mesh '%s'"))
        return;
    // Done before the indices are written, so that the sub-meshes above 0 are gone: a mesh with 3
    // sub-meshes has 1 afterwards. It comes after the readability test, since a refused call must
    // change nothing.
    mesh.SetSubMeshCount(1);
    mesh.SetTriangles(ArrayData<std::uint32_t>(values), ArrayLength(values), 0,
                      kMeshTopologyTriangles);
}

// Reads one sub-mesh, where the property getter collects the indices of the whole mesh. The
// sub-mesh number is passed on to the mesh without a range test here.
ScriptingArrayPtr Mesh_GetTriangles(ScriptingObjectPtr self, std::int32_t subMesh) {
    Mesh& mesh = MeshOrRaise(self);
    std::vector<std::uint32_t> triangles;
    if (ReadableOrLog(mesh, "Not allowed to call GetTriangles() on mesh '%s'"))
        mesh.GetTrianglesOfSubmesh(triangles, subMesh);
    return IntArray(triangles);
}

void Mesh_SetTriangles(ScriptingObjectPtr self, ScriptingArrayPtr values, std::int32_t subMesh) {
    Mesh& mesh = MeshOrRaise(self);
    if (ReadableOrLog(mesh, "Not allowed to call SetTriangles() on mesh '%s'"))
        mesh.SetTriangles(ArrayData<std::uint32_t>(values), ArrayLength(values), subMesh,
                          kMeshTopologyTriangles);
}

// Vertex and sub-mesh counts need no script access to the geometry, so they answer for unreadable
// meshes too, without a message.
std::int32_t Mesh_get_vertexCount(ScriptingObjectPtr self) {
    return MeshOrRaise(self).GetVertexCount();
}

std::int32_t Mesh_get_subMeshCount(ScriptingObjectPtr self) {
    return MeshOrRaise(self).GetSubMeshCount();
}

void Mesh_set_subMeshCount(ScriptingObjectPtr self, std::int32_t count) {
    // The mesh is resolved before the count is looked at, so a destroyed mesh raises even when the
    // count is negative, and the message below is not logged for it.
    Mesh& mesh = MeshOrRaise(self);
    if (count < 0) {
        ONDRA_ERROR("subMeshCount can't be set to negative value");
        return;
    }
    mesh.SetSubMeshCount(count);
}

// Translates the script's combine list into native instances and merges them into this mesh. It
// does no readability test of its own.
void Mesh_CombineMeshes(ScriptingObjectPtr self, ScriptingArrayPtr combine,
                        std::int32_t mergeSubMeshes, std::int32_t useMatrices) {
    // A null or empty list gives zero instances; the element pointer is then null, but the loop
    // does not run and so does not read through it.
    std::vector<CombineInstance> instances(static_cast<size_t>(ArrayLength(combine)));
    const auto* elements = ArrayData<ScriptCombineInstance>(combine);
    for (size_t i = 0; i < instances.size(); ++i) {
        CombineInstance& out = instances[i];
        std::memset(out.transform.m_Data, 0, sizeof(out.transform.m_Data));
        std::memcpy(out.transform.m_Data, elements[i].transform, sizeof(elements[i].transform));
        out.subMeshIndex = elements[i].subMeshIndex;
        Object* mesh = ResolveInstanceID(elements[i].meshInstanceID);
        // The ID may belong to an object of another class, which the cast would wrongly treat as a
        // mesh. Such an object and a destroyed mesh both become a null mesh in the list handed to
        // CombineMeshes; the entry itself stays.
        out.mesh = mesh != nullptr && mesh->IsDerivedFrom(ClassID_Mesh) ? static_cast<Mesh*>(mesh)
                                                                        : nullptr;
    }
    // The target is resolved here, after the list is built. Arguments are evaluated before the
    // call, so a destroyed target raises before CombineMeshes starts.
    CombineMeshes(instances, MeshOrRaise(self), ScriptingBoolArgument(mergeSubMeshes),
                  ScriptingBoolArgument(useMatrices));
}

// An unreadable mesh is skipped without a message, unlike in the geometry calls.
void Mesh_MarkDynamic(ScriptingObjectPtr self) {
    Mesh& mesh = MeshOrRaise(self);
    if (mesh.IsReadable())
        mesh.MarkDynamic();
}

// --- OndraEngine.SkinnedMeshRenderer ---

void SkinnedMeshRenderer_BakeMesh(ScriptingObjectPtr self, ScriptingObjectPtr mesh) {
    SkinnedMeshRenderer& renderer = *ScriptingObjectToOrRaise<SkinnedMeshRenderer>(self);
    renderer.BakeMesh(MeshOrRaise(mesh));
}

// --- OndraEngine.Renderer ---

std::uint8_t Renderer_get_enabled(ScriptingObjectPtr self) {
    return RendererOrRaise(self).GetEnabled() ? 1 : 0;
}

void Renderer_set_enabled(ScriptingObjectPtr self, std::int32_t enabled) {
    RendererOrRaise(self).SetEnabled(ScriptingBoolArgument(enabled));
}

// Writes the flag straight into the renderer's base data, reduced to 0 or 1.
void Renderer_set_castShadows(ScriptingObjectPtr self, std::int32_t value) {
    RendererOrRaise(self).GetBaseData().castShadows = ScriptingBoolArgument(value) ? 1 : 0;
}

void Renderer_set_receiveShadows(ScriptingObjectPtr self, std::int32_t value) {
    RendererOrRaise(self).GetBaseData().receiveShadows = ScriptingBoolArgument(value) ? 1 : 0;
}

// Goes through GetMaterialInstance, where get_sharedMaterial reads the stored reference with
// GetMaterial.
ScriptingObjectPtr Renderer_get_material(ScriptingObjectPtr self) {
    return GetScriptingWrapperForObject(
        ResolveInstanceID(RendererOrRaise(self).GetMaterialInstance(0)));
}

ScriptingObjectPtr Renderer_get_sharedMaterial(ScriptingObjectPtr self) {
    Renderer& renderer = RendererOrRaise(self);
    // Slot 0 does not exist in an empty list, so the script gets null before GetMaterial is asked
    // for it.
    if (renderer.GetMaterialCount() == 0)
        return nullptr;
    return GetScriptingWrapperForObject(ResolveInstanceID(renderer.GetMaterial(0)));
}

void Renderer_set_sharedMaterial(ScriptingObjectPtr self, ScriptingObjectPtr material) {
    Renderer& renderer = RendererOrRaise(self);
    // Makes sure slot 0 exists without dropping further slots: a count of 0 becomes 1, while a
    // count of 3 stays 3.
    renderer.SetMaterialCount(std::max(renderer.GetMaterialCount(), 1));
    renderer.SetMaterial(ScriptingObjectToInstanceID(material), 0);
}

ScriptingClassPtr MaterialClass() {
    FerroxManager* manager = GetFerroxManagerOrNull();
    return manager != nullptr ? manager->ClassIDToScriptingClass(kMaterialClassID) : nullptr;
}

// Returns one array element per material slot, in slot order. When the material class cannot be
// found the array is null, the loop is skipped and the script receives null.
ScriptingArrayPtr Renderer_get_sharedMaterials(ScriptingObjectPtr self) {
    Renderer& renderer = RendererOrRaise(self);
    const int count = renderer.GetMaterialCount();
    ScriptingArrayPtr array = NewArray(MaterialClass(), count);
    for (int i = 0; array != nullptr && i < count; ++i)
        SetScriptingArrayObjectElement(
            array, i, GetScriptingWrapperForObject(ResolveInstanceID(renderer.GetMaterial(i))));
    return array;
}

// Makes the list exactly as long as the script array, so a null or empty array removes the
// materials.
void Renderer_set_sharedMaterials(ScriptingObjectPtr self, ScriptingArrayPtr materials) {
    Renderer& renderer = RendererOrRaise(self);
    const std::int32_t count = ArrayLength(materials);
    renderer.SetMaterialCount(count);
    for (std::int32_t i = 0; i < count; ++i) {
        const int id = ScriptingObjectToInstanceID(GetScriptingArrayElement(materials, i));
        // Stores 0 for an entry that is null or whose object has been destroyed, and keeps its
        // position. A list of a live, a destroyed and a null material is stored as ID, 0, 0, so
        // later slots do not shift.
        renderer.SetMaterial(ResolveInstanceID(id) != nullptr ? id : 0, i);
    }
}

// Walks the slots as get_sharedMaterials does, but reads them through GetMaterialInstance, as
// get_material does for slot 0.
ScriptingArrayPtr Renderer_get_materials(ScriptingObjectPtr self) {
    Renderer& renderer = RendererOrRaise(self);
    const int count = renderer.GetMaterialCount();
    ScriptingArrayPtr array = NewArray(MaterialClass(), count);
    for (int i = 0; array != nullptr && i < count; ++i)
        SetScriptingArrayObjectElement(
            array, i,
            GetScriptingWrapperForObject(ResolveInstanceID(renderer.GetMaterialInstance(i))));
    return array;
}

void Renderer_get_bounds(ScriptingObjectPtr self, OndraEngine::Bounds* result) {
    Renderer& renderer = RendererOrRaise(self);
    // Stays the result for a renderer without a game object: a box of zero size at the origin.
    AABB box{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
    if (GameObject* go = renderer.GetGameObjectPtr())
        Renderer::GetBoundsForScripting(box, *go);
    // Centre and extents as they are (the two-vector constructor takes a size).
    result->m_Center = {box.center.x, box.center.y, box.center.z};
    result->m_Extents = {box.extent.x, box.extent.y, box.extent.z};
}

std::int32_t Renderer_get_lightmapIndex(ScriptingObjectPtr self) {
    return RendererOrRaise(self).GetLightmapIndex();
}

void Renderer_set_lightmapIndex(ScriptingObjectPtr self, std::int32_t index) {
    RendererOrRaise(self).SetLightmapIndexScripting(index);
}

// Vectors cross the script border through pointers, and are converted field by field between the
// native and the script type.
void Renderer_INTERNAL_get_lightmapTilingOffset(ScriptingObjectPtr self,
                                                OndraEngine::Vector4* result) {
    const Vector4f& v = RendererOrRaise(self).GetLightmapTilingOffset();
    *result = OndraEngine::Vector4{v.x, v.y, v.z, v.w};
}

void Renderer_INTERNAL_set_lightmapTilingOffset(ScriptingObjectPtr self,
                                                const OndraEngine::Vector4* value) {
    RendererOrRaise(self).SetLightmapTilingOffset(Vector4f(value->x, value->y, value->z, value->w));
}

std::int32_t Renderer_get_sortingLayerID(ScriptingObjectPtr self) {
    return std::int32_t(RendererOrRaise(self).GetSortingLayerID());
}

std::int32_t Renderer_get_sortingOrder(ScriptingObjectPtr self) {
    return RendererOrRaise(self).GetSortingOrder();
}

void Renderer_set_sortingOrder(ScriptingObjectPtr self, std::int32_t order) {
    RendererOrRaise(self).SetSortingOrder(order);
}

// Names must match the script declarations exactly, including the namespace. The function types
// are the contract with the script side, so a changed parameter list needs the same change there.
// A binding that is not listed here cannot be found by name, and the unit test also checks the
// number of entries.
const InternalCallEntry kMeshCalls[] = {
    InternalCallEntry("OndraEngine.MeshFilter::get_mesh", &MeshFilter_get_mesh),
    InternalCallEntry("OndraEngine.MeshFilter::set_mesh", &MeshFilter_set_mesh),
    InternalCallEntry("OndraEngine.MeshFilter::get_sharedMesh", &MeshFilter_get_sharedMesh),
    InternalCallEntry("OndraEngine.MeshFilter::set_sharedMesh", &MeshFilter_set_sharedMesh),
    InternalCallEntry("OndraEngine.CombineInstance::InternalGetMesh",
                      &CombineInstance_InternalGetMesh),
    InternalCallEntry("OndraEngine.Mesh::Internal_Create", &Mesh_Internal_Create),
    InternalCallEntry("OndraEngine.Mesh::Clear", &Mesh_Clear),
    InternalCallEntry("OndraEngine.Mesh::get_isReadable", &Mesh_get_isReadable),
    InternalCallEntry("OndraEngine.Mesh::get_vertices", &Mesh_get_vertices),
    InternalCallEntry("OndraEngine.Mesh::set_vertices", &Mesh_set_vertices),
    InternalCallEntry("OndraEngine.Mesh::get_normals", &Mesh_get_normals),
    InternalCallEntry("OndraEngine.Mesh::set_normals", &Mesh_set_normals),
    InternalCallEntry("OndraEngine.Mesh::get_tangents", &Mesh_get_tangents),
    InternalCallEntry("OndraEngine.Mesh::set_tangents", &Mesh_set_tangents),
    InternalCallEntry("OndraEngine.Mesh::get_uv", &Mesh_get_uv),
    InternalCallEntry("OndraEngine.Mesh::set_uv", &Mesh_set_uv),
    InternalCallEntry("OndraEngine.Mesh::get_uv2", &Mesh_get_uv2),
    InternalCallEntry("OndraEngine.Mesh::set_uv2", &Mesh_set_uv2),
    InternalCallEntry("OndraEngine.Mesh::get_colors32", &Mesh_get_colors32),
    InternalCallEntry("OndraEngine.Mesh::set_colors32", &Mesh_set_colors32),
    InternalCallEntry("OndraEngine.Mesh::RecalculateBounds", &Mesh_RecalculateBounds),
    InternalCallEntry("OndraEngine.Mesh::Optimize", &Mesh_Optimize),
    InternalCallEntry("OndraEngine.Mesh::get_triangles", &Mesh_get_triangles),
    InternalCallEntry("OndraEngine.Mesh::set_triangles", &Mesh_set_triangles),
    InternalCallEntry("OndraEngine.Mesh::GetTriangles", &Mesh_GetTriangles),
    InternalCallEntry("OndraEngine.Mesh::SetTriangles", &Mesh_SetTriangles),
    InternalCallEntry("OndraEngine.Mesh::get_vertexCount", &Mesh_get_vertexCount),
    InternalCallEntry("OndraEngine.Mesh::get_subMeshCount", &Mesh_get_subMeshCount),
    InternalCallEntry("OndraEngine.Mesh::set_subMeshCount", &Mesh_set_subMeshCount),
    InternalCallEntry("OndraEngine.Mesh::CombineMeshes", &Mesh_CombineMeshes),
    InternalCallEntry("OndraEngine.Mesh::MarkDynamic", &Mesh_MarkDynamic),
    InternalCallEntry("OndraEngine.SkinnedMeshRenderer::BakeMesh", &SkinnedMeshRenderer_BakeMesh),
    InternalCallEntry("OndraEngine.Renderer::get_enabled", &Renderer_get_enabled),
    InternalCallEntry("OndraEngine.Renderer::set_enabled", &Renderer_set_enabled),
    InternalCallEntry("OndraEngine.Renderer::set_castShadows", &Renderer_set_castShadows),
    InternalCallEntry("OndraEngine.Renderer::set_receiveShadows", &Renderer_set_receiveShadows),
    InternalCallEntry("OndraEngine.Renderer::get_material", &Renderer_get_material),
    InternalCallEntry("OndraEngine.Renderer::get_sharedMaterial", &Renderer_get_sharedMaterial),
    InternalCallEntry("OndraEngine.Renderer::set_sharedMaterial", &Renderer_set_sharedMaterial),
    InternalCallEntry("OndraEngine.Renderer::get_sharedMaterials", &Renderer_get_sharedMaterials),
    InternalCallEntry("OndraEngine.Renderer::set_sharedMaterials", &Renderer_set_sharedMaterials),
    InternalCallEntry("OndraEngine.Renderer::get_materials", &Renderer_get_materials),
    InternalCallEntry("OndraEngine.Renderer::get_bounds", &Renderer_get_bounds),
    InternalCallEntry("OndraEngine.Renderer::get_lightmapIndex", &Renderer_get_lightmapIndex),
    InternalCallEntry("OndraEngine.Renderer::set_lightmapIndex", &Renderer_set_lightmapIndex),
    InternalCallEntry("OndraEngine.Renderer::INTERNAL_get_lightmapTilingOffset",
                      &Renderer_INTERNAL_get_lightmapTilingOffset),
    InternalCallEntry("OndraEngine.Renderer::INTERNAL_set_lightmapTilingOffset",
                      &Renderer_INTERNAL_set_lightmapTilingOffset),
    InternalCallEntry("OndraEngine.Renderer::get_sortingLayerID", &Renderer_get_sortingLayerID),
    InternalCallEntry("OndraEngine.Renderer::get_sortingOrder", &Renderer_get_sortingOrder),
    InternalCallEntry("OndraEngine.Renderer::set_sortingOrder", &Renderer_set_sortingOrder),
};

// Start-up hook of the module. It puts the function on the list and registers nothing itself, so
// the calls become available once that list has been run.
void AddMeshBindings() {
    AddInternalCallRegistration(&RegisterMeshBindings);
}

} // namespace

// The span views a constant table with static lifetime, so it may be kept.
std::span<const InternalCallEntry> MeshInternalCalls() {
    return kMeshCalls;
}

void RegisterMeshBindings() {
    RegisterInternalCalls(kMeshCalls);
}

// Creates a mesh as Mesh_Internal_Create does, but connects no script wrapper, takes the awake
// mode and memory label from the caller, and reports failure by returning null instead of raising.
Mesh* CreateRuntimeMesh(AwakeFromLoadMode mode, MemLabelId label) {
    auto* mesh =
        static_cast<Mesh*>(CreateObjectFromClassID(ClassID_Mesh, 0, label, kCreateObjectDefault));
    if (mesh == nullptr)
        return nullptr;
    // Reset comes before AwakeFromLoad here too, so the mesh awakes with its default state in
    // place.
    mesh->Reset();
    mesh->AwakeFromLoad(mode);
    return mesh;
}

// Describes the bindings to the module system, naming the mesh and script modules as needed ones.
// Both statics are built on the first call and live until the program ends, so the reference and
// the list behind it stay valid.
const EngineModule& MeshBindingsModule() {
    static const EngineModuleAccessor needs[] = {&MeshesModule, &FerroxModule};
    static const EngineModule module{
        .name = "mesh-bindings", .needs = needs, .registerClasses = &AddMeshBindings};
    return module;
}
