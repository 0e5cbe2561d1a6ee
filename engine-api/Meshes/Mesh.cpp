/*
 * Gives scripts the mesh object and its helper value types, mostly by forwarding to internal calls
 * named by script signature. A Mesh method passes itself, with arrays as raw pointers and booleans
 * as integers, and array results come back through Adopt, which settles their reference count. The
 * wrappers cache nothing, so a getter asks the native side again whenever it is called. Comparing
 * and hashing BoneWeight is worked out here instead of being forwarded. Ctor, which New runs, has
 * to come before the other Mesh calls, as it creates the native mesh.
 */
#include "engine-api/Meshes/Mesh.h"

#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

#include <bit>

namespace OndraEngine {

namespace {
namespace MeshCalls {
using Self = System::Object*;
using Array = System::Array*;
using ferrox::InternalCall;
// The C++ type must agree with the signature in the string: objects and arrays travel as raw
// pointers, a Boolean argument as a 32-bit integer and a Boolean result as a byte.
constinit InternalCall<void(Self)> s_Create{"OndraEngine.Mesh::Internal_Create(OndraEngine.Mesh)"};
constinit InternalCall<void(Self, std::int32_t)> s_Clear{"OndraEngine.Mesh::Clear(System.Boolean)"};
constinit InternalCall<std::uint8_t(Self)> s_IsReadable{"OndraEngine.Mesh::get_isReadable()"};
constinit InternalCall<Array(Self)> s_GetVertices{"OndraEngine.Mesh::get_vertices()"};
constinit InternalCall<void(Self, Array)> s_SetVertices{
    "OndraEngine.Mesh::set_vertices(OndraEngine.Vector3[])"};
constinit InternalCall<Array(Self)> s_GetNormals{"OndraEngine.Mesh::get_normals()"};
constinit InternalCall<void(Self, Array)> s_SetNormals{
    "OndraEngine.Mesh::set_normals(OndraEngine.Vector3[])"};
constinit InternalCall<Array(Self)> s_GetTangents{"OndraEngine.Mesh::get_tangents()"};
constinit InternalCall<void(Self, Array)> s_SetTangents{
    "OndraEngine.Mesh::set_tangents(OndraEngine.Vector4[])"};
constinit InternalCall<Array(Self)> s_GetUV{"OndraEngine.Mesh::get_uv()"};
constinit InternalCall<void(Self, Array)> s_SetUV{
    "OndraEngine.Mesh::set_uv(OndraEngine.Vector2[])"};
constinit InternalCall<Array(Self)> s_GetUV2{"OndraEngine.Mesh::get_uv2()"};
constinit InternalCall<void(Self, Array)> s_SetUV2{
    "OndraEngine.Mesh::set_uv2(OndraEngine.Vector2[])"};
constinit InternalCall<Array(Self)> s_GetColors{"OndraEngine.Mesh::get_colors32()"};
constinit InternalCall<void(Self, Array)> s_SetColors{
    "OndraEngine.Mesh::set_colors32(OndraEngine.Color32[])"};
// Two pairs of triangle calls exist: this one covers the whole mesh, while GetTriangles and
// SetTriangles below also take a sub-mesh index.
constinit InternalCall<Array(Self)> s_GetTrianglesAll{"OndraEngine.Mesh::get_triangles()"};
constinit InternalCall<void(Self, Array)> s_SetTrianglesAll{
    "OndraEngine.Mesh::set_triangles(System.Int32[])"};
constinit InternalCall<Array(Self, std::int32_t)> s_GetTriangles{
    "OndraEngine.Mesh::GetTriangles(System.Int32)"};
constinit InternalCall<void(Self, Array, std::int32_t)> s_SetTriangles{
    "OndraEngine.Mesh::SetTriangles(System.Int32[],System.Int32)"};
constinit InternalCall<std::int32_t(Self)> s_VertexCount{"OndraEngine.Mesh::get_vertexCount()"};
constinit InternalCall<std::int32_t(Self)> s_GetSubMeshCount{
    "OndraEngine.Mesh::get_subMeshCount()"};
constinit InternalCall<void(Self, std::int32_t)> s_SetSubMeshCount{
    "OndraEngine.Mesh::set_subMeshCount(System.Int32)"};
constinit InternalCall<void(Self)> s_RecalculateBounds{"OndraEngine.Mesh::RecalculateBounds()"};
constinit InternalCall<void(Self)> s_Optimize{"OndraEngine.Mesh::Optimize()"};
constinit InternalCall<void(Self, Array, std::int32_t, std::int32_t)> s_Combine{
    "OndraEngine.Mesh::CombineMeshes(OndraEngine.CombineInstance[],System.Boolean,System.Boolean)"};
constinit InternalCall<void(Self)> s_MarkDynamic{"OndraEngine.Mesh::MarkDynamic()"};
// The one call here without an object argument: it finds the mesh from an instance ID, as
// CombineInstance is a plain value and has no object to pass.
constinit InternalCall<Self(std::int32_t)> s_CombineGetMesh{
    "OndraEngine.CombineInstance::InternalGetMesh(System.Int32)"};

// The bodies' new arrays come with one count, which the result takes over.
template <class T> Mesh::Values<T> Adopt(Array array) {
    // Holding the incoming count in an owner keeps the array alive until the typed result has been
    // built from the raw pointer. Wrapping the pointer directly would leave that count unaccounted
    // for.
    ferrox::ObjectRef owned = ferrox::ObjectRef::Adopt(reinterpret_cast<System::Object*>(array));
    return Mesh::Values<T>(static_cast<Array>(owned.Get()));
}
} // namespace MeshCalls
} // namespace

using namespace MeshCalls;

namespace {
// Takes the float's bit pattern, not its rounded value: 1.0f gives 0x3F800000, so fractional
// weights still tell hashes apart.
std::int32_t HashOf(float value) {
    return std::bit_cast<std::int32_t>(value);
}
// Wrapping left shift and arithmetic right shift, as script integer arithmetic has them.
std::int32_t Left(std::int32_t value, int count) {
    // Shifting as unsigned drops the bits that pass bit 31: Left(0x40000001, 2) gives 4.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << count);
}
// The sign is carried down: Right(-8, 2) gives -2. An unsigned shift would change the hash of
// negative inputs.
std::int32_t Right(std::int32_t value, int count) {
    return value >> count;
}
} // namespace

bool BoneWeight::Equals(const System::Object* other) const {
    // The class must match exactly before unboxing, since the cast below reads the box as a
    // BoneWeight; null and other boxed types are simply unequal.
    if (other == nullptr || other->GetClass() != ferrox::ClassOf<BoneWeight>())
        return false;
    return Equals(
        *static_cast<const BoneWeight*>(ferrox::Unbox(const_cast<System::Object*>(other))));
}

bool BoneWeight::Equals(const BoneWeight& other) const {
    // The integer indices are compared first, so differing bones settle the answer before the
    // weights are looked at.
    return SameBones(other) && Weights().Equals(other.Weights());
}

std::int32_t BoneWeight::GetHashCode() const {
    // Different shifts make the position of an index or weight count, not just its value. With
    // weights of +0 and bone indices 1, 2, 4, 2 the terms are 1 ^ 8 ^ 1 ^ 1 = 9.
    return m_BoneIndex0 ^ Left(m_BoneIndex1, 2) ^ Right(m_BoneIndex2, 2) ^ Right(m_BoneIndex3, 1) ^
           Left(HashOf(m_Weight0), 5) ^ Left(HashOf(m_Weight1), 4) ^ Right(HashOf(m_Weight2), 4) ^
           Right(HashOf(m_Weight3), 3);
}

bool operator==(const BoneWeight& lhs, const BoneWeight& rhs) {
    // Looser than Equals because Vector4's operator allows a tolerance. Two values equal here can
    // still have different hash codes, so do not swap one comparison for the other.
    return lhs.SameBones(rhs) && lhs.Weights() == rhs.Weights();
}
bool operator!=(const BoneWeight& lhs, const BoneWeight& rhs) {
    return !(lhs == rhs);
}

ferrox::Ref<Mesh> CombineInstance::get_mesh() const {
    // The mesh is looked up by its ID at every call; the struct holds no reference of its own.
    return As<Mesh>(s_CombineGetMesh(m_MeshInstanceID));
}
void CombineInstance::set_mesh(Mesh* value) {
    // The implicit test comes first so that GetInstanceID is not called on a mesh that fails it;
    // such a value is stored as 0. Since only the number is kept, the caller must keep the mesh
    // alive until it is combined.
    m_MeshInstanceID = Object::op_Implicit(value) ? value->GetInstanceID() : 0;
}

void Mesh::Ctor() {
    s_Create(this);
}
ferrox::Ref<Mesh> Mesh::New() {
    // ferrox::New makes only the script object; without the Ctor call that follows it would have
    // no native mesh behind it.
    auto made = ferrox::New<Mesh>();
    made->Ctor();
    return made;
}
void Mesh::Clear(bool keepVertexLayout) {
    s_Clear(this, keepVertexLayout ? 1 : 0);
}
bool Mesh::get_isReadable() {
    return s_IsReadable(this) != 0;
}
Mesh::Values<Vector3> Mesh::get_vertices() {
    // The element type given to Adopt is chosen by hand and has to match the channel, here the
    // Vector3[] that the setter's signature names.
    return Adopt<Vector3>(s_GetVertices(this));
}
void Mesh::set_vertices(Values<Vector3> value) {
    // The by-value handle holds the array for the length of the call, so passing the raw pointer
    // is enough.
    s_SetVertices(this, value.Get());
}
Mesh::Values<Vector3> Mesh::get_normals() {
    return Adopt<Vector3>(s_GetNormals(this));
}
void Mesh::set_normals(Values<Vector3> value) {
    s_SetNormals(this, value.Get());
}
Mesh::Values<Vector4> Mesh::get_tangents() {
    return Adopt<Vector4>(s_GetTangents(this));
}
void Mesh::set_tangents(Values<Vector4> value) {
    s_SetTangents(this, value.Get());
}
Mesh::Values<Vector2> Mesh::get_uv() {
    return Adopt<Vector2>(s_GetUV(this));
}
void Mesh::set_uv(Values<Vector2> value) {
    s_SetUV(this, value.Get());
}
Mesh::Values<Vector2> Mesh::get_uv2() {
    return Adopt<Vector2>(s_GetUV2(this));
}
void Mesh::set_uv2(Values<Vector2> value) {
    s_SetUV2(this, value.Get());
}
Mesh::Values<Color32> Mesh::get_colors32() {
    return Adopt<Color32>(s_GetColors(this));
}
void Mesh::set_colors32(Values<Color32> value) {
    s_SetColors(this, value.Get());
}
Mesh::Values<std::int32_t> Mesh::get_triangles() {
    return Adopt<std::int32_t>(s_GetTrianglesAll(this));
}
void Mesh::set_triangles(Values<std::int32_t> value) {
    s_SetTrianglesAll(this, value.Get());
}
Mesh::Values<std::int32_t> Mesh::GetTriangles(std::int32_t submesh) {
    // The sub-mesh index is passed on unchecked; no range test happens on this side.
    return Adopt<std::int32_t>(s_GetTriangles(this, submesh));
}
void Mesh::SetTriangles(Values<std::int32_t> triangles, std::int32_t submesh) {
    s_SetTriangles(this, triangles.Get(), submesh);
}
std::int32_t Mesh::get_vertexCount() {
    return s_VertexCount(this);
}
std::int32_t Mesh::get_subMeshCount() {
    return s_GetSubMeshCount(this);
}
void Mesh::set_subMeshCount(std::int32_t value) {
    s_SetSubMeshCount(this, value);
}
void Mesh::RecalculateBounds() {
    s_RecalculateBounds(this);
}
void Mesh::Optimize() {
    s_Optimize(this);
}
void Mesh::CombineMeshes(Values<CombineInstance> combine, bool mergeSubMeshes, bool useMatrices) {
    // Both flags travel as 32-bit integers, so swapping them would still compile; the order must
    // stay merge first, then matrices.
    s_Combine(this, combine.Get(), mergeSubMeshes ? 1 : 0, useMatrices ? 1 : 0);
}
void Mesh::MarkDynamic() {
    s_MarkDynamic(this);
}

// Scripts reach the methods through these entries, so a new Mesh method needs a line here as well
// as its internal call.
FERROX_DESCRIBE(Mesh) {
    builder.Constructor<&Mesh::Ctor>();
    builder.Def<&Mesh::Clear>("Clear");
    // ClearAll is published as the overload of Clear without parameters and passes true for
    // keepVertexLayout. The name is spelled out because it differs from the C++ one.
    builder.Def<&Mesh::ClearAll>("Clear");
    FERROX_METHOD(builder, get_isReadable);
    FERROX_METHOD(builder, get_vertices);
    FERROX_METHOD(builder, set_vertices);
    FERROX_METHOD(builder, get_normals);
    FERROX_METHOD(builder, set_normals);
    FERROX_METHOD(builder, get_tangents);
    FERROX_METHOD(builder, set_tangents);
    FERROX_METHOD(builder, get_uv);
    FERROX_METHOD(builder, set_uv);
    FERROX_METHOD(builder, get_uv2);
    FERROX_METHOD(builder, set_uv2);
    FERROX_METHOD(builder, get_colors32);
    FERROX_METHOD(builder, set_colors32);
    FERROX_METHOD(builder, get_triangles);
    FERROX_METHOD(builder, set_triangles);
    FERROX_METHOD(builder, GetTriangles);
    FERROX_METHOD(builder, SetTriangles);
    FERROX_METHOD(builder, get_vertexCount);
    FERROX_METHOD(builder, get_subMeshCount);
    FERROX_METHOD(builder, set_subMeshCount);
    FERROX_METHOD(builder, RecalculateBounds);
    FERROX_METHOD(builder, Optimize);
    builder.Def<&Mesh::CombineMeshes>("CombineMeshes");
    // The one-argument overload for scripts, which merges sub-meshes and uses the matrices.
    builder.Def<&Mesh::CombineMeshesAll>("CombineMeshes");
    FERROX_METHOD(builder, MarkDynamic);
}

} // namespace OndraEngine
