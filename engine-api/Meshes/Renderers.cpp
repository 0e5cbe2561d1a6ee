/*
 * Forwards the script methods of mesh filters and renderers to internal calls. Object results are
 * narrowed with As, material arrays pass through Adopt, which takes over their reference count,
 * and structs travel by address. Nothing is cached in these wrappers, so state lives behind the
 * calls and a getter fetches it anew. The describe blocks at the end publish the methods to
 * scripts.
 */
#include "engine-api/Meshes/Renderers.h"

#include "engine-api/Meshes/Mesh.h"
#include "engine-api/Shaders/Material.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace RendererCalls {
using Self = System::Object*;
using Array = System::Array*;
using ferrox::InternalCall;
// As with the other calls in this list, the signature string and the C++ type must change
// together: objects are raw pointers, Boolean arguments 32-bit integers and Boolean results bytes.
constinit InternalCall<Self(Self)> s_GetMesh{"OndraEngine.MeshFilter::get_mesh()"};
constinit InternalCall<void(Self, Self)> s_SetMesh{
    "OndraEngine.MeshFilter::set_mesh(OndraEngine.Mesh)"};
constinit InternalCall<Self(Self)> s_GetSharedMesh{"OndraEngine.MeshFilter::get_sharedMesh()"};
constinit InternalCall<void(Self, Self)> s_SetSharedMesh{
    "OndraEngine.MeshFilter::set_sharedMesh(OndraEngine.Mesh)"};
constinit InternalCall<std::uint8_t(Self)> s_GetEnabled{"OndraEngine.Renderer::get_enabled()"};
constinit InternalCall<void(Self, std::int32_t)> s_SetEnabled{
    "OndraEngine.Renderer::set_enabled(System.Boolean)"};
constinit InternalCall<void(Self, std::int32_t)> s_SetCastShadows{
    "OndraEngine.Renderer::set_castShadows(System.Boolean)"};
constinit InternalCall<void(Self, std::int32_t)> s_SetReceiveShadows{
    "OndraEngine.Renderer::set_receiveShadows(System.Boolean)"};
constinit InternalCall<Self(Self)> s_GetMaterial{"OndraEngine.Renderer::get_material()"};
constinit InternalCall<Self(Self)> s_GetSharedMaterial{
    "OndraEngine.Renderer::get_sharedMaterial()"};
constinit InternalCall<void(Self, Self)> s_SetSharedMaterial{
    "OndraEngine.Renderer::set_sharedMaterial(OndraEngine.Material)"};
constinit InternalCall<Array(Self)> s_GetSharedMaterials{
    "OndraEngine.Renderer::get_sharedMaterials()"};
constinit InternalCall<void(Self, Array)> s_SetSharedMaterials{
    "OndraEngine.Renderer::set_sharedMaterials(OndraEngine.Material[])"};
constinit InternalCall<Array(Self)> s_GetMaterials{"OndraEngine.Renderer::get_materials()"};
// The signature has no parameter, yet the C++ side passes a pointer: the Bounds result is written
// through it instead of being returned.
constinit InternalCall<void(Self, Bounds*)> s_GetBounds{"OndraEngine.Renderer::get_bounds()"};
constinit InternalCall<std::int32_t(Self)> s_GetLightmapIndex{
    "OndraEngine.Renderer::get_lightmapIndex()"};
constinit InternalCall<void(Self, std::int32_t)> s_SetLightmapIndex{
    "OndraEngine.Renderer::set_lightmapIndex(System.Int32)"};
// Here the reference parameter is part of the signature itself, unlike get_bounds above, where the
// pointer stands for the result.
constinit InternalCall<void(Self, Vector4*)> s_GetTilingOffset{
    "OndraEngine.Renderer::INTERNAL_get_lightmapTilingOffset(OndraEngine.Vector4&)"};
constinit InternalCall<void(Self, const Vector4*)> s_SetTilingOffset{
    "OndraEngine.Renderer::INTERNAL_set_lightmapTilingOffset(OndraEngine.Vector4&)"};
constinit InternalCall<std::int32_t(Self)> s_GetSortingLayerID{
    "OndraEngine.Renderer::get_sortingLayerID()"};
constinit InternalCall<std::int32_t(Self)> s_GetSortingOrder{
    "OndraEngine.Renderer::get_sortingOrder()"};
constinit InternalCall<void(Self, std::int32_t)> s_SetSortingOrder{
    "OndraEngine.Renderer::set_sortingOrder(System.Int32)"};
constinit InternalCall<void(Self, Self)> s_BakeMesh{
    "OndraEngine.SkinnedMeshRenderer::BakeMesh(OndraEngine.Mesh)"};

// The bodies' new arrays come with one count, which the result takes over.
Renderer::Materials Adopt(Array array) {
    // The owner holds the incoming count until the typed array has been built from the raw
    // pointer. No template is needed, as the arrays returned here are all of materials.
    ferrox::ObjectRef owned = ferrox::ObjectRef::Adopt(reinterpret_cast<System::Object*>(array));
    return Renderer::Materials(static_cast<Array>(owned.Get()));
}
} // namespace RendererCalls
} // namespace

using namespace RendererCalls;

ferrox::Ref<Mesh> MeshFilter::get_mesh() {
    // The call yields an untyped object, which As turns into a Mesh reference. The mesh and
    // sharedMesh getters use separate calls, so one must not be replaced by the other.
    return As<Mesh>(s_GetMesh(this));
}
void MeshFilter::set_mesh(Mesh* value) {
    // A null mesh is passed on as it is; there is no check on this side.
    s_SetMesh(this, value);
}
ferrox::Ref<Mesh> MeshFilter::get_sharedMesh() {
    return As<Mesh>(s_GetSharedMesh(this));
}
void MeshFilter::set_sharedMesh(Mesh* value) {
    s_SetSharedMesh(this, value);
}

bool Renderer::get_enabled() {
    // The result arrives as a byte, and any non-zero value counts as true.
    return s_GetEnabled(this) != 0;
}
void Renderer::set_enabled(bool value) {
    // The flag is turned into exactly 1 or 0 because the call takes a 32-bit integer.
    s_SetEnabled(this, value ? 1 : 0);
}
void Renderer::set_castShadows(bool value) {
    s_SetCastShadows(this, value ? 1 : 0);
}
void Renderer::set_receiveShadows(bool value) {
    s_SetReceiveShadows(this, value ? 1 : 0);
}
ferrox::Ref<Material> Renderer::get_material() {
    // Goes through its own call, not the one behind get_sharedMaterial, and runs it again on every
    // read; callers that need the material repeatedly can keep the reference.
    return As<Material>(s_GetMaterial(this));
}
ferrox::Ref<Material> Renderer::get_sharedMaterial() {
    return As<Material>(s_GetSharedMaterial(this));
}
void Renderer::set_sharedMaterial(Material* value) {
    s_SetSharedMaterial(this, value);
}
Renderer::Materials Renderer::get_sharedMaterials() {
    return Adopt(s_GetSharedMaterials(this));
}
void Renderer::set_sharedMaterials(Materials value) {
    // The by-value handle holds the array while the raw pointer is in use.
    s_SetSharedMaterials(this, value.Get());
}
Renderer::Materials Renderer::get_materials() {
    // Read-only on this class: there is a setter for the shared materials but none for these.
    return Adopt(s_GetMaterials(this));
}
Bounds Renderer::get_bounds() {
    // Zeroed first, so the value is defined before the call writes into it.
    Bounds value{};
    s_GetBounds(this, &value);
    return value;
}
std::int32_t Renderer::get_lightmapIndex() {
    return s_GetLightmapIndex(this);
}
void Renderer::set_lightmapIndex(std::int32_t value) {
    s_SetLightmapIndex(this, value);
}
Vector4 Renderer::get_lightmapTilingOffset() {
    Vector4 value{};
    s_GetTilingOffset(this, &value);
    return value;
}
void Renderer::set_lightmapTilingOffset(Vector4 value) {
    // Points at the by-value parameter, so the address is good only until this method returns.
    s_SetTilingOffset(this, &value);
}
std::int32_t Renderer::get_sortingLayerID() {
    return s_GetSortingLayerID(this);
}
std::int32_t Renderer::get_sortingOrder() {
    return s_GetSortingOrder(this);
}
void Renderer::set_sortingOrder(std::int32_t value) {
    s_SetSortingOrder(this, value);
}

void SkinnedMeshRenderer::BakeMesh(Mesh* mesh) {
    // The caller supplies the target mesh, which is passed on without a null check; nothing is
    // returned.
    s_BakeMesh(this, mesh);
}

FERROX_DESCRIBE(MeshFilter) {
    FERROX_METHOD(builder, get_mesh);
    FERROX_METHOD(builder, set_mesh);
    FERROX_METHOD(builder, get_sharedMesh);
    FERROX_METHOD(builder, set_sharedMesh);
}

// The names registered here are the C++ method names, so renaming a method also changes what
// scripts look for.
FERROX_DESCRIBE(Renderer) {
    FERROX_METHOD(builder, get_enabled);
    FERROX_METHOD(builder, set_enabled);
    FERROX_METHOD(builder, set_castShadows);
    FERROX_METHOD(builder, set_receiveShadows);
    FERROX_METHOD(builder, get_material);
    FERROX_METHOD(builder, get_sharedMaterial);
    FERROX_METHOD(builder, set_sharedMaterial);
    FERROX_METHOD(builder, get_sharedMaterials);
    FERROX_METHOD(builder, set_sharedMaterials);
    FERROX_METHOD(builder, get_materials);
    FERROX_METHOD(builder, get_bounds);
    FERROX_METHOD(builder, get_lightmapIndex);
    FERROX_METHOD(builder, set_lightmapIndex);
    FERROX_METHOD(builder, get_lightmapTilingOffset);
    FERROX_METHOD(builder, set_lightmapTilingOffset);
    FERROX_METHOD(builder, get_sortingLayerID);
    FERROX_METHOD(builder, get_sortingOrder);
    FERROX_METHOD(builder, set_sortingOrder);
}

// Adds no methods of its own; the cast only marks the builder parameter as used.
FERROX_DESCRIBE(MeshRenderer) {
    static_cast<void>(builder);
}

FERROX_DESCRIBE(SkinnedMeshRenderer) {
    FERROX_METHOD(builder, BakeMesh);
}

} // namespace OndraEngine
