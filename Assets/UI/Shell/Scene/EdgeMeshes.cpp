/*
 * Turns the mesh filters under an object into ribbon and square meshes, parented to their sources.
 * RuntimeEdgeMesh raises a flag in Start or BakeMesh; its LateUpdate then hands the settings to
 * ChildrenEdgeMeshUtil::BuildMeshes, which destroys the previous build first. For each usable
 * source the Add methods read positions and normals and call a Create method until it returns
 * null, a start index passed by reference carrying the progress. The Create methods place four
 * corners per primitive and leave winding, colours and the mesh itself to QuadMesh. The two object
 * lists record what has to be destroyed later.
 */
#include "UI/Shell/Scene/EdgeMeshes.h"

#include "UI/Shell/Scene/GeneratedMeshObjects.h"
#include "engine-api/Objects/Object.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/String.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Utils {

using OndraEngine::Color32;
using OndraEngine::GameObject;
using OndraEngine::Mesh;
using OndraEngine::MeshFilter;
using OndraEngine::Vector3;

namespace {

constexpr std::int32_t kEdgeHashFactor = 997;
constexpr float kObliqueNormalZ = 0.7f;

// A quad's corners c0..c3 at 4q as two triangles turning the same way about the normal.
void QuadTriangles(const ferrox::ArrayRef<Vector3>& v, Vector3 normal, std::int32_t q,
                   std::int32_t* out) {
    // The triangles share the diagonal c1-c2. Each is tested on its own and reversed when it faces
    // away from the normal, so a builder may place its corners mirrored: quad 0 gives 0,1,2 and
    // 3,2,1 when it faces the normal, otherwise 2,1,0 and 1,2,3.
    const std::int32_t c0 = 4 * q, c1 = c0 + 1, c2 = c0 + 2, c3 = c0 + 3;
    const bool first = ChildrenEdgeMeshUtil::TriIndexesDirection(v[c0], v[c1], v[c2], normal);
    out[0] = first ? c0 : c2;
    out[1] = c1;
    out[2] = first ? c2 : c0;
    const bool second = ChildrenEdgeMeshUtil::TriIndexesDirection(v[c3], v[c2], v[c1], normal);
    out[3] = second ? c3 : c1;
    out[4] = c2;
    out[5] = second ? c1 : c3;
}

// Positions, normals, colours and triangles of k quads, made and optimized.
ferrox::Ref<Mesh> QuadMesh(const ferrox::ArrayRef<Vector3>& v, const ferrox::ArrayRef<Vector3>& n,
                           Color32 color, std::int32_t k) {
    auto colors = ferrox::ArrayRef<Color32>::New(4 * k);
    for (Color32& c : colors)
        c = color;
    auto triangles = ferrox::ArrayRef<std::int32_t>::New(6 * k);
    // One normal per quad is enough, because both builders give a quad's four corners the same
    // one. Quad 2 reads n[8] and fills indices 12 to 17.
    for (std::int32_t q = 0; q < k; ++q)
        QuadTriangles(v, n[4 * q], q, &triangles[6 * q]);
    ferrox::Ref<Mesh> mesh = Mesh::New();
    // The vertices go in before the triangles that index them.
    mesh->set_vertices(v);
    mesh->set_normals(n);
    mesh->set_colors32(colors);
    mesh->set_triangles(triangles);
    mesh->Optimize();
    return mesh;
}

// Both builders read one normal per vertex.
bool HasNormals(Mesh& mesh, ferrox::ArrayRef<Vector3>& positions,
                ferrox::ArrayRef<Vector3>& normals) {
    // The out arrays are assigned even when the answer is false, so callers use them only after
    // true. An empty mesh whose two arrays both have length 0 passes.
    positions = mesh.get_vertices();
    normals = mesh.get_normals();
    return positions != nullptr && normals != nullptr && normals.Length() == positions.Length();
}

} // namespace

// Has to agree with GetHashCode, since CollectEdges keeps edges in a hash set: (3, 5) and (5, 3)
// are equal and must hash alike.
bool EdgeIdx::Equals(const EdgeIdx& other) const {
    return std::min(_idxA, _idxB) == std::min(other._idxA, other._idxB) &&
           std::max(_idxA, _idxB) == std::max(other._idxA, other._idxB);
}

std::int32_t EdgeIdx::GetHashCode() const {
    // Unsigned, so that a large index wraps in the multiplication instead of overflowing a signed
    // integer. For (3, 5): 5 * 997 = 4985, XOR 3 = 4986. Collisions cost only time, as Equals
    // decides.
    const auto larger = static_cast<std::uint32_t>(std::max(_idxA, _idxB));
    const auto smaller = static_cast<std::uint32_t>(std::min(_idxA, _idxB));
    return static_cast<std::int32_t>((larger * kEdgeHashFactor) ^ smaller);
}

FERROX_DESCRIBE(ChildrenEdgeMeshUtil) {}

void ChildrenEdgeMeshUtil::BuildMeshes(GameObject* target, float edgeWidth, Color32 edgeColor,
                                       OndraEngine::Material* edgeMaterial, float pointWidth,
                                       Color32 pointColor, OndraEngine::Material* pointMaterial,
                                       std::int32_t layerMaskInt, bool disableSourceRenderers,
                                       bool detachSourceMeshes) {
    // Refused before the previous build goes: a bad call loses nothing.
    if (!OndraEngine::Object::op_Implicit(target))
        ferrox::corlib::ThrowArgumentNull("target");
    // Must come before the filters are gathered: the generated objects hang below the sources with
    // mesh filters of their own, and would otherwise be taken as sources of the new build.
    DestroyEdgeMeshes();
    DestroyVertexMeshes();
    // Gathered once before anything is generated, so the loop does not meet the objects it adds.
    auto filters = target->GetComponentsInChildren<MeshFilter>();
    std::vector<ferrox::Ref<MeshFilter>> detach;
    for (const ferrox::Ref<MeshFilter>& filter : filters) {
        if (!OndraEngine::IsAlive(filter) || !UsableSource(*filter, layerMaskInt))
            continue;
        // The builders take half widths: a width of 0.02 passes h = 0.01, laid out to both sides
        // of the edge.
        if (edgeWidth > kMinWidth)
            AddEdgeMesh(filter.Get(), edgeMaterial, edgeWidth / 2, 0.0f, edgeColor);
        if (pointWidth > kMinWidth)
            AddVertexMesh(filter.Get(), pointMaterial, pointWidth / 2, kPointNormalOffset,
                          pointColor);
        // A source with its renderer off still takes part in the next build, because UsableSource
        // looks at the mesh and the layer only. A detached one has no filter left to build from.
        if (disableSourceRenderers)
            if (auto renderer = RendererBeside(*filter); OndraEngine::IsAlive(renderer))
                renderer->set_enabled(false);
        if (detachSourceMeshes)
            detach.push_back(filter);
    }
    // Detaching destroys filters, so it waits until all sources have been built from; each is
    // checked again just before it goes.
    for (const ferrox::Ref<MeshFilter>& filter : detach)
        if (OndraEngine::IsAlive(filter) && UsableSource(*filter, layerMaskInt))
            DetachSource(filter);
}

std::vector<EdgeIdx>
ChildrenEdgeMeshUtil::CollectEdges(const ferrox::ArrayRef<std::int32_t>& triangles,
                                   const ferrox::ArrayRef<Vector3>& positions) {
    std::vector<EdgeIdx> edges;
    std::unordered_set<EdgeIdx, EdgeIdxHash> seen;
    auto add = [&](std::int32_t a, std::int32_t b) {
        // The first meeting decides both the place in the list and the direction of the edge. An
        // edge left out as the longest of one triangle is still added if it is a shorter edge of
        // another.
        if (seen.insert(EdgeIdx{a, b}).second)
            edges.push_back(EdgeIdx{a, b});
    };
    // Rounded down to whole triangles: 8 indices are read as 6. No triangle array means no edges.
    const std::int32_t count = triangles == nullptr ? 0 : triangles.Length() / 3 * 3;
    for (std::int32_t t = 0; t < count; t += 3) {
        const std::int32_t i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
        // For a unit square cut into (0, 1, 2) and (0, 2, 3), the squared lengths are 1, 1, 2 and
        // 2, 1, 1. Cases 2 and 0 drop the diagonal 0-2, and the four outline edges remain.
        switch (MaxLengthEdge(positions[i0], positions[i1], positions[i2])) {
        case 0:
            add(i1, i2);
            add(i2, i0);
            break;
        case 1:
            add(i0, i1);
            add(i2, i0);
            break;
        default:
            add(i0, i1);
            add(i1, i2);
            break;
        }
    }
    return edges;
}

void ChildrenEdgeMeshUtil::AddEdgeMesh(MeshFilter* filter, OndraEngine::Material* material, float h,
                                       float o, Color32 color) {
    // Used without a check: the filter must have a shared mesh, which BuildMeshes makes sure of
    // through UsableSource.
    ferrox::Ref<Mesh> mesh = filter->get_sharedMesh();
    ferrox::ArrayRef<Vector3> positions, normals;
    if (!HasNormals(*mesh, positions, normals))
        return;
    const std::vector<EdgeIdx> edges = CollectEdges(mesh->get_triangles(), positions);
    std::int32_t start = 0;
    // Each call takes up where the last one stopped: 40000 edges give meshes of 16000, 16000 and
    // 8000, then null ends the loop.
    while (ferrox::Ref<Mesh> part = CreateEdgeMesh(positions, normals, edges, h, o, color, start))
        _edgeMeshGOs.push_back(
            CreateMeshGameObject("_Edges", part.Get(), material, filter->get_transform().Get()));
}

ferrox::Ref<Mesh> ChildrenEdgeMeshUtil::CreateEdgeMesh(const ferrox::ArrayRef<Vector3>& positions,
                                                       const ferrox::ArrayRef<Vector3>& normals,
                                                       const std::vector<EdgeIdx>& edges, float h,
                                                       float o, Color32 color,
                                                       std::int32_t& start) {
    const auto total = static_cast<std::int32_t>(edges.size());
    if (start >= total)
        return nullptr;
    const std::int32_t k = std::min(total - start, kMaxPrimitives);
    auto v = ferrox::ArrayRef<Vector3>::New(4 * k);
    auto n = ferrox::ArrayRef<Vector3>::New(4 * k);
    for (std::int32_t j = 0; j < k; ++j) {
        const EdgeIdx& e = edges[static_cast<size_t>(start + j)];
        const Vector3 pa = positions[e._idxA], pb = positions[e._idxB];
        const Vector3 na = normals[e._idxA], nb = normals[e._idxB];
        const Vector3 normal = Vector3::Normalize(na + nb);
        // Lies across the edge in the surface, h long. For an edge from (0,0,0) to (1,0,0) with
        // normal (0,0,1) and h = 0.01 it is (0,-0.01,0), which makes a ribbon 0.02 wide.
        const Vector3 side = h * Vector3::Normalize(Vector3::Cross(pb - pa, normal));
        // The corner order, both sides of one end and then both sides of the other, is what
        // QuadTriangles relies on; each end is offset along its own vertex normal.
        v[4 * j] = pa + o * na - side;
        v[4 * j + 1] = pa + o * na + side;
        v[4 * j + 2] = pb + o * nb - side;
        v[4 * j + 3] = pb + o * nb + side;
        for (int c = 0; c < 4; ++c)
            n[4 * j + c] = normal;
    }
    start += k;
    return QuadMesh(v, n, color, k);
}

void ChildrenEdgeMeshUtil::AddVertexMesh(MeshFilter* filter, OndraEngine::Material* material,
                                         float r, float o, Color32 color) {
    ferrox::Ref<Mesh> mesh = filter->get_sharedMesh();
    ferrox::ArrayRef<Vector3> positions, normals;
    if (!HasNormals(*mesh, positions, normals) || positions.Length() == 0)
        return;
    std::int32_t start = 0;
    // Vertices are not merged by position: a cube stored with 24 vertices gets 24 squares.
    while (ferrox::Ref<Mesh> part = CreateVertexMesh(positions, normals, r, o, color, start))
        _vertexMeshGOs.push_back(
            CreateMeshGameObject("_Vertexes", part.Get(), material, filter->get_transform().Get()));
}

ferrox::Ref<Mesh> ChildrenEdgeMeshUtil::CreateVertexMesh(const ferrox::ArrayRef<Vector3>& positions,
                                                         const ferrox::ArrayRef<Vector3>& normals,
                                                         float r, float o, Color32 color,
                                                         std::int32_t& start) {
    const std::int32_t total = positions.Length();
    if (start >= total)
        return nullptr;
    const std::int32_t k = std::min(total - start, kMaxPrimitives);
    auto v = ferrox::ArrayRef<Vector3>::New(4 * k);
    auto n = ferrox::ArrayRef<Vector3>::New(4 * k);
    for (std::int32_t j = 0; j < k; ++j) {
        const Vector3 p = positions[start + j];
        const Vector3 normal = Vector3::Normalize(normals[start + j]);
        // The reference axis must not be parallel to the normal, or the cross product vanishes. A
        // normal of (0,0,1) takes the X axis, (1,0,0) takes Z. With this limit c1 and c2 stay at
        // least about 0.7 long for a unit normal.
        const Vector3 reference =
            std::fabs(normal.z) < kObliqueNormalZ ? Vector3(0, 0, 1) : Vector3(1, 0, 0);
        // Neither is normalized: the square shrinks a little where the normal is oblique.
        const Vector3 c1 = Vector3::Cross(normal, reference);
        const Vector3 c2 = Vector3::Cross(normal, c1);
        const Vector3 at = p + o * normal;
        v[4 * j] = at - r * c1 - r * c2;
        v[4 * j + 1] = at + r * c1 - r * c2;
        v[4 * j + 2] = at - r * c1 + r * c2;
        v[4 * j + 3] = at + r * c1 + r * c2;
        for (int c = 0; c < 4; ++c)
            n[4 * j + c] = normal;
    }
    start += k;
    return QuadMesh(v, n, color, k);
}

ferrox::Ref<GameObject> ChildrenEdgeMeshUtil::CreateMeshGameObject(const char* name, Mesh* mesh,
                                                                   OndraEngine::Material* material,
                                                                   OndraEngine::Transform* parent) {
    ferrox::Ref<GameObject> go = GameObject::New(ferrox::NewString(name).Get());
    ferrox::Ref<OndraEngine::Transform> transform = go->get_transform();
    // In the source's own space: the generated vertices are the source mesh's.
    transform->SetParent(parent, false);
    transform->set_localPosition(Vector3(0, 0, 0));
    transform->set_localRotation(OndraEngine::Quaternion::identity());
    auto renderer = go->AddComponent<OndraEngine::MeshRenderer>();
    // Off until the mesh and the material are both in place; switched on as the last step.
    renderer->set_enabled(false);
    renderer->set_castShadows(false);
    renderer->set_receiveShadows(false);
    go->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
    renderer->set_sharedMaterial(material);
    renderer->set_enabled(true);
    return go;
}

int ChildrenEdgeMeshUtil::MaxLengthEdge(Vector3 p0, Vector3 p1, Vector3 p2) {
    // Squared lengths order the same way as lengths and need no square roots. An equilateral
    // triangle gives 2, so its edge (p2, p0) is dropped.
    const float a = (p0 - p1).sqrMagnitude();
    const float b = (p1 - p2).sqrMagnitude();
    const float c = (p2 - p0).sqrMagnitude();
    if (a > b)
        return a > c ? 0 : 2;
    return b > c ? 1 : 2;
}

bool ChildrenEdgeMeshUtil::TriIndexesDirection(Vector3 v0, Vector3 v1, Vector3 v2, Vector3 n) {
    // A triangle without area gives 0 and so false; QuadTriangles then just writes it in reverse.
    return Vector3::Dot(Vector3::Cross(v1 - v0, v2 - v0), n) > 0;
}

void ChildrenEdgeMeshUtil::DestroyMeshObjects(GameObjects& objects) {
    // Objects already destroyed elsewhere are skipped by DestroyGeneratedObject, and the cleared
    // list makes a second call do nothing.
    for (const ferrox::Ref<GameObject>& go : objects)
        DestroyGeneratedObject(go);
    objects.clear();
}

FERROX_DESCRIBE(RuntimeEdgeMesh) {
    VORN_RUNTIMEEDGEMESH_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, BakeMesh);
    FERROX_METHOD(builder, LateUpdate);
    FERROX_METHOD(builder, OnDestroy);
}

// Negative widths lie below kMinWidth, so neither kind is built until a width is set. Mask -1
// admits every layer.
RuntimeEdgeMesh::RuntimeEdgeMesh()
    : buildOnFirstUpdate(true), disableSourceRenderers(true), detachSourceMeshes(false),
      layerMask(OndraEngine::LayerMask::FromInt(-1)), edgeWidth(-1.0f), edgeColor(1, 1, 1, 1),
      pointWidth(-1.0f), pointColor(1, 1, 1, 1), _util(ferrox::New<ChildrenEdgeMeshUtil>()),
      _rebuildOnUpdate(false) {}

void RuntimeEdgeMesh::Start() {
    if (buildOnFirstUpdate)
        BakeMesh();
}

void RuntimeEdgeMesh::LateUpdate() {
    if (!_rebuildOnUpdate)
        return;
    // Cleared before the build, so a build that throws is not repeated every frame. Several
    // BakeMesh calls before one late update make a single build.
    _rebuildOnUpdate = false;
    _util->BuildMeshes(get_gameObject().Get(), edgeWidth, Color32(edgeColor), edgeMaterial.Get(),
                       pointWidth, Color32(pointColor), pointMaterial.Get(),
                       OndraEngine::LayerMask::ToInt(layerMask), disableSourceRenderers,
                       detachSourceMeshes);
}

// The generated objects are children of the sources, so they would outlive this behaviour if it
// were removed alone.
void RuntimeEdgeMesh::OnDestroy() {
    _util->DestroyEdgeMeshes();
    _util->DestroyVertexMeshes();
}

// RuntimeEdgeMesh creates a ChildrenEdgeMeshUtil in its constructor, so both are registered
// together.
void RegisterEdgeMeshClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ChildrenEdgeMeshUtil>(image, "Vorn.Tarnwick.UIIoC.Game.Common.Utils");
    ferrox::RegisterClass<RuntimeEdgeMesh>(image, "Vorn.Tarnwick.UIIoC.Game.Common.Utils");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Utils
