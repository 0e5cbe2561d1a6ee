// OndraEngine.Mesh: the handle of a mesh scripts build and edit (vertex channels, sub-mesh
// indices, bounds, combining), and the value types that describe mesh parts.
#pragma once

#include "engine-api/Objects/Object.h"
#include "engine-api/Values/Color32.h"
#include "engine-api/Values/Matrix4x4.h"
#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector3.h"
#include "engine-api/Values/Vector4.h"
#include "ferrox/runtime/Array.h"

#include <cstdint>

namespace OndraEngine {

class Mesh;

// One source of Mesh.CombineMeshes: the mesh by instance ID, the sub-mesh and its placement
// (72 bytes, as the native side reads it).
struct CombineInstance {
    std::int32_t m_MeshInstanceID;
    std::int32_t m_SubMeshIndex;
    Matrix4x4 m_Transform;

    ferrox::Ref<Mesh> get_mesh() const;
    void set_mesh(Mesh* value);
    void set_subMeshIndex(std::int32_t value) { m_SubMeshIndex = value; }
    void set_transform(Matrix4x4 value) { m_Transform = value; }
};
FERROX_VALUE_TYPE(CombineInstance);
static_assert(sizeof(CombineInstance) == 72);

// The skinning weights of one vertex: four weights, then four bone indices.
struct BoneWeight {
    float m_Weight0, m_Weight1, m_Weight2, m_Weight3;
    std::int32_t m_BoneIndex0, m_BoneIndex1, m_BoneIndex2, m_BoneIndex3;

    float get_weight0() const { return m_Weight0; }
    void set_weight0(float value) { m_Weight0 = value; }
    float get_weight1() const { return m_Weight1; }
    void set_weight1(float value) { m_Weight1 = value; }
    float get_weight2() const { return m_Weight2; }
    void set_weight2(float value) { m_Weight2 = value; }
    float get_weight3() const { return m_Weight3; }
    void set_weight3(float value) { m_Weight3 = value; }
    std::int32_t get_boneIndex0() const { return m_BoneIndex0; }
    void set_boneIndex0(std::int32_t value) { m_BoneIndex0 = value; }
    std::int32_t get_boneIndex1() const { return m_BoneIndex1; }
    void set_boneIndex1(std::int32_t value) { m_BoneIndex1 = value; }
    std::int32_t get_boneIndex2() const { return m_BoneIndex2; }
    void set_boneIndex2(std::int32_t value) { m_BoneIndex2 = value; }
    std::int32_t get_boneIndex3() const { return m_BoneIndex3; }
    void set_boneIndex3(std::int32_t value) { m_BoneIndex3 = value; }

    // Exact: the bone indices, then the weights as a Vector4 (NaN equals NaN, +0 equals -0).
    bool Equals(const System::Object* other) const;
    bool Equals(const BoneWeight& other) const;
    std::int32_t GetHashCode() const;
    // Equal bone indices and weights within the Vector4 tolerance.
    friend bool operator==(const BoneWeight& lhs, const BoneWeight& rhs);
    friend bool operator!=(const BoneWeight& lhs, const BoneWeight& rhs);

private:
    Vector4 Weights() const { return {m_Weight0, m_Weight1, m_Weight2, m_Weight3}; }
    bool SameBones(const BoneWeight& o) const {
        return m_BoneIndex0 == o.m_BoneIndex0 && m_BoneIndex1 == o.m_BoneIndex1 &&
               m_BoneIndex2 == o.m_BoneIndex2 && m_BoneIndex3 == o.m_BoneIndex3;
    }
};
FERROX_VALUE_TYPE(BoneWeight);

class Mesh : public Object {
    FERROX_CLASS(Mesh, Object)
public:
    template <class T> using Values = ferrox::ArrayRef<T>;

    Mesh() = default;
    // The script constructor: a new empty native mesh bound to this object.
    void Ctor();
    static ferrox::Ref<Mesh> New();

    void Clear(bool keepVertexLayout);
    void ClearAll() { Clear(true); }
    bool get_isReadable();
    Values<Vector3> get_vertices();
    void set_vertices(Values<Vector3> value);
    Values<Vector3> get_normals();
    void set_normals(Values<Vector3> value);
    Values<Vector4> get_tangents();
    void set_tangents(Values<Vector4> value);
    Values<Vector2> get_uv();
    void set_uv(Values<Vector2> value);
    Values<Vector2> get_uv2();
    void set_uv2(Values<Vector2> value);
    Values<Color32> get_colors32();
    void set_colors32(Values<Color32> value);
    Values<std::int32_t> get_triangles();
    void set_triangles(Values<std::int32_t> value);
    Values<std::int32_t> GetTriangles(std::int32_t submesh);
    void SetTriangles(Values<std::int32_t> triangles, std::int32_t submesh);
    std::int32_t get_vertexCount();
    std::int32_t get_subMeshCount();
    void set_subMeshCount(std::int32_t value);
    void RecalculateBounds();
    void Optimize();
    void CombineMeshes(Values<CombineInstance> combine, bool mergeSubMeshes, bool useMatrices);
    void CombineMeshesAll(Values<CombineInstance> combine) { CombineMeshes(combine, true, true); }
    void MarkDynamic();
};

} // namespace OndraEngine
