// A run-time wireframe look for scene objects: from the triangle meshes below a game object,
// separate meshes that draw their edges as thin ribbons and their vertices as small squares,
// each with its own material and colour. Of each triangle only its two shorter edges are drawn,
// so a mesh built from quads shows the quads' outlines; an edge shared by two triangles is drawn
// once. Each generated mesh holds at most 16000 edges or points (64000 vertices, 16-bit
// indices); larger sources get several "_Edges" or "_Vertexes" objects under the source.
// Sources without one normal per vertex are skipped: both builders read them.
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Meshes/Mesh.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Utilities/LayerMask.h"
#include "engine-api/Values/Color.h"
#include "engine-api/Values/Color32.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::Utils {

// An undirected edge between two vertex indices of one mesh.
struct EdgeIdx {
    std::int32_t _idxA = 0;
    std::int32_t _idxB = 0;

    // The same two vertices in either order.
    bool Equals(const EdgeIdx& other) const;
    // (larger index x 997) XOR (smaller index): both orders hash alike.
    std::int32_t GetHashCode() const;
    bool operator==(const EdgeIdx& other) const { return Equals(other); }
};

struct EdgeIdxHash {
    std::size_t operator()(const EdgeIdx& e) const {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(e.GetHashCode()));
    }
};

using GameObjects = std::vector<ferrox::Ref<OndraEngine::GameObject>>;

class ChildrenEdgeMeshUtil final : public System::Object {
    FERROX_CLASS(ChildrenEdgeMeshUtil, System::Object)
public:
    // Edges or points per generated mesh.
    static constexpr std::int32_t kMaxPrimitives = 16000;
    // A width at or below this builds nothing of its kind.
    static constexpr float kMinWidth = 0.0001f;
    // Points sit this far out along their normals.
    static constexpr float kPointNormalOffset = 0.01f;

    ChildrenEdgeMeshUtil() = default;

    const GameObjects& edgeMeshGOs() const { return _edgeMeshGOs; }
    const GameObjects& vertexMeshGOs() const { return _vertexMeshGOs; }

    // Replaces the previous build with edges and points of the mesh filters of target and its
    // active descendants (readable meshes on layers in the mask).
    void BuildMeshes(OndraEngine::GameObject* target, float edgeWidth,
                     OndraEngine::Color32 edgeColor, OndraEngine::Material* edgeMaterial,
                     float pointWidth, OndraEngine::Color32 pointColor,
                     OndraEngine::Material* pointMaterial, std::int32_t layerMaskInt,
                     bool disableSourceRenderers, bool detachSourceMeshes);
    void DestroyEdgeMeshes() { DestroyMeshObjects(_edgeMeshGOs); }
    void DestroyVertexMeshes() { DestroyMeshObjects(_vertexMeshGOs); }

    // h: half the ribbon width; o: offset along the normals.
    void AddEdgeMesh(OndraEngine::MeshFilter* filter, OndraEngine::Material* material, float h,
                     float o, OndraEngine::Color32 color);
    // r: half the square's size; o: offset along the normals.
    void AddVertexMesh(OndraEngine::MeshFilter* filter, OndraEngine::Material* material, float r,
                       float o, OndraEngine::Color32 color);

    // The drawn edges of a triangle list: the two shorter edges of each triangle, each edge once,
    // in the order first met.
    static std::vector<EdgeIdx>
    CollectEdges(const ferrox::ArrayRef<std::int32_t>& triangles,
                 const ferrox::ArrayRef<OndraEngine::Vector3>& positions);
    // The next mesh of ribbons from edges[start]; start advances; null at the end.
    static ferrox::Ref<OndraEngine::Mesh>
    CreateEdgeMesh(const ferrox::ArrayRef<OndraEngine::Vector3>& positions,
                   const ferrox::ArrayRef<OndraEngine::Vector3>& normals,
                   const std::vector<EdgeIdx>& edges, float h, float o, OndraEngine::Color32 color,
                   std::int32_t& start);
    // The next mesh of squares from vertex start; start advances; null at the end.
    static ferrox::Ref<OndraEngine::Mesh>
    CreateVertexMesh(const ferrox::ArrayRef<OndraEngine::Vector3>& positions,
                     const ferrox::ArrayRef<OndraEngine::Vector3>& normals, float r, float o,
                     OndraEngine::Color32 color, std::int32_t& start);
    static ferrox::Ref<OndraEngine::GameObject>
    CreateMeshGameObject(const char* name, OndraEngine::Mesh* mesh, OndraEngine::Material* material,
                         OndraEngine::Transform* parent);
    // 0: edge (p0, p1), 1: (p1, p2), 2: (p2, p0) is the longest; ties go to the later edge.
    static int MaxLengthEdge(OndraEngine::Vector3 p0, OndraEngine::Vector3 p1,
                             OndraEngine::Vector3 p2);
    // ((v1 - v0) x (v2 - v0)) . n > 0.
    static bool TriIndexesDirection(OndraEngine::Vector3 v0, OndraEngine::Vector3 v1,
                                    OndraEngine::Vector3 v2, OndraEngine::Vector3 n);
    static void DestroyMeshObjects(GameObjects& objects);

private:
    GameObjects _edgeMeshGOs;
    GameObjects _vertexMeshGOs;
};

void RegisterEdgeMeshClasses(ferrox::Image& image);

#define VORN_RUNTIMEEDGEMESH_FIELDS(F)                                                             \
    F(bool, buildOnFirstUpdate, ferrox::kFieldPublic)                                              \
    F(bool, disableSourceRenderers, ferrox::kFieldPublic)                                          \
    F(bool, detachSourceMeshes, ferrox::kFieldPublic)                                              \
    F(OndraEngine::LayerMask, layerMask, ferrox::kFieldPublic)                                     \
    F(float, edgeWidth, ferrox::kFieldPublic)                                                      \
    F(OndraEngine::Color, edgeColor, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<OndraEngine::Material>, edgeMaterial, ferrox::kFieldPublic)                      \
    F(float, pointWidth, ferrox::kFieldPublic)                                                     \
    F(OndraEngine::Color, pointColor, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<OndraEngine::Material>, pointMaterial, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Utils::ChildrenEdgeMeshUtil>, _util,      \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(bool, _rebuildOnUpdate, ferrox::kFieldPrivate)

// Puts the edge and point meshes on a scene object: built once after start (when asked) and on
// each BakeMesh, in the late update; everything made goes with the behaviour.
class RuntimeEdgeMesh final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(RuntimeEdgeMesh, OndraEngine::FerroxBehaviour)
public:
    VORN_RUNTIMEEDGEMESH_FIELDS(FERROX_DECLARE_FIELD)
    RuntimeEdgeMesh();

    void Start();
    void BakeMesh() { _rebuildOnUpdate = true; }
    void LateUpdate();
    void OnDestroy();
};

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Utils
