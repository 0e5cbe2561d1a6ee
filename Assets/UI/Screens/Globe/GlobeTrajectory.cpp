/*
 * Computes a tube mesh along an arc between two points and animates a value on its material.
 * BuildTrajectoryArc does the geometry in plain vectors; Build copies the result into runtime
 * arrays and loads them into the mesh that Awake created, so Awake has to run before a Build can
 * show anything. Update is independent of the mesh: it advances one coefficient per frame and
 * hands it to the material.
 */
#include "UI/Screens/Globe/GlobeTrajectory.h"

#include "UI/Screens/Globe/GlobeViewModels.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cmath>

namespace Vorn::Tarnwick::UIIoC::Game::Globe {

using OndraEngine::Vector2;
using OndraEngine::Vector3;
using S = TrajectoryShape;

TrajectoryArc BuildTrajectoryArc(Vector3 start, Vector3 end, Vector3 centre) {
    const Vector3 a = start - centre;
    const Vector3 b = end - centre;
    const float angle = Vector3::Angle(a, b);
    // Single precision, truncated towards zero, as the ring count has always been counted.
    const float exact = angle * static_cast<float>(S::CIRCLE_SEGMENT_COUNT) / 180.0f;
    // The angle is in degrees, so this is one ring per whole degree: 45.7 gives 45 rings, 180
    // vertices and 44 * 48 = 2112 indices.
    std::int32_t rings = static_cast<std::int32_t>(exact);
    // One segment needs two rings, and a single ring would make t below divide by zero.
    if (rings < 2)
        rings = 2;
    // Perpendicular to the plane of the arc, so the same vector serves every ring.
    const Vector3 side = Vector3::Normalize(Vector3::Cross(a, b));
    // Scaling u by the angle keeps the texture equally dense on short and long arcs: 90 degrees
    // ends at u = 50, 18 degrees at u = 10.
    const float uScale = angle * S::REPEAT / 180.0f;
    constexpr float pi = 3.1415927f;

    TrajectoryArc arc;
    arc.rings = rings;
    arc.positions.resize(static_cast<std::size_t>(rings * S::VERTEX_PER_SEGMENT));
    arc.uvs.resize(arc.positions.size());
    arc.indices.resize(static_cast<std::size_t>((rings - 1) * S::INDEX_PER_SEGMENT));
    for (std::int32_t i = 0; i < rings; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rings - 1);
        const Vector3 onSphere = Vector3::Slerp(a, b, t);
        // The factor is 1 at both ends, which keeps them at start and end, and peaks at 1.075 for
        // t = 0.5.
        const float lift = std::sin(t * pi) * S::SPREAD + 1.0f;
        const Vector3 p = onSphere * lift;
        const Vector3 up = Vector3::Normalize(p);
        // Offsets go both ways from p, so the tube is 0.006 wide and 0.002 high whatever the
        // radius.
        const Vector3 w = side * S::WIDTH;
        const Vector3 h = up * S::HEIGHT;
        const std::size_t v = static_cast<std::size_t>(i * S::VERTEX_PER_SEGMENT);
        // The index table below relies on this order: 0 and 1 are the top, 2 and 3 the bottom, and
        // the even ones lie on +side.
        arc.positions[v + 0] = p + w + h;
        arc.positions[v + 1] = p - w + h;
        arc.positions[v + 2] = p + w - h;
        arc.positions[v + 3] = p - w - h;
        const float u = uScale * t;
        arc.uvs[v + 0] = Vector2(u, 1.0f);
        arc.uvs[v + 1] = Vector2(u, 0.0f);
        arc.uvs[v + 2] = Vector2(u, 1.0f);
        arc.uvs[v + 3] = Vector2(u, 0.0f);
    }
    // Each pass joins ring i to the next, so segment 2 uses vertices 8 to 15; the tube's two ends
    // stay open.
    for (std::int32_t i = 0; i + 1 < rings; ++i) {
        const std::int32_t a0 = i * 4, a1 = a0 + 1, a2 = a0 + 2, a3 = a0 + 3;
        const std::int32_t b0 = a0 + 4, b1 = a0 + 5, b2 = a0 + 6, b3 = a0 + 7;
        // Top, +side, bottom, -side; then the same faces wound the other way, so the tube
        // shows from inside and out.
        const std::int32_t tris[S::INDEX_PER_SEGMENT] = {
            a0, a1, b0, a1, b1, b0, a0, b0, a2, b0, b2, a2, a2, b2, a3, b2,
            b3, a3, a1, a3, b1, a3, b3, b1, a0, b0, a1, a1, b0, b1, a0, a2,
            b0, b0, a2, b2, a2, a3, b2, b2, a3, b3, a1, b1, a3, a3, b1, b3};
        std::copy(std::begin(tris), std::end(tris),
                  arc.indices.begin() + static_cast<std::ptrdiff_t>(i * S::INDEX_PER_SEGMENT));
    }
    return arc;
}

FERROX_DESCRIBE(GlobeTrajectory) {
    VORN_GLOBETRAJECTORY_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Build);
    FERROX_METHOD(builder, Clear);
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Update);
}

void GlobeTrajectory::Awake() {
    _meshFilter = get_gameObject()->AddComponent<OndraEngine::MeshFilter>();
    _mesh = OndraEngine::Mesh::New();
    _meshFilter->set_mesh(_mesh.Get());
}

void GlobeTrajectory::Build(Vector3 start, Vector3 end, Vector3 centre) {
    TrajectoryArc arc = BuildTrajectoryArc(start, end, centre);
    // New arrays every build: the mesh keeps what it was given.
    _vertexPos = ferrox::ArrayRef<Vector3>::New(static_cast<std::int32_t>(arc.positions.size()));
    _vertexUI = ferrox::ArrayRef<Vector2>::New(static_cast<std::int32_t>(arc.uvs.size()));
    _index = ferrox::ArrayRef<std::int32_t>::New(static_cast<std::int32_t>(arc.indices.size()));
    for (std::size_t i = 0; i < arc.positions.size(); ++i) {
        _vertexPos[static_cast<std::int32_t>(i)] = arc.positions[i];
        _vertexUI[static_cast<std::int32_t>(i)] = arc.uvs[i];
    }
    for (std::size_t i = 0; i < arc.indices.size(); ++i)
        _index[static_cast<std::int32_t>(i)] = arc.indices[i];
    // Without a mesh the arrays are still filled, but they reach the screen only through another
    // Build after Awake.
    if (!_mesh)
        return;
    // Emptied first: a shorter arc's vertices would otherwise be refused against the longer
    // arc's indices still in the mesh.
    _mesh->Clear(false);
    // Vertices go in before the triangles that index them.
    _mesh->set_vertices(_vertexPos);
    _mesh->set_uv(_vertexUI);
    _mesh->set_triangles(_index);
}

// The mesh object itself is kept, so a later Build can refill it.
void GlobeTrajectory::Clear() {
    if (_mesh)
        _mesh->Clear(true);
    _vertexPos = nullptr;
    _vertexUI = nullptr;
    _index = nullptr;
}

// The excess is dropped rather than carried over: 9.99 after 0.016 s becomes 10.022 and so 0,
// while exactly 10 is kept.
float GlobeTrajectory::AdvanceMoveCoef(float coef, float deltaTime) {
    coef += deltaTime * SPEED;
    return coef > 10.0f ? 0.0f : coef;
}

void GlobeTrajectory::Update() {
    // Advances even when no material is set or the mesh is empty.
    _moveCoef = AdvanceMoveCoef(_moveCoef, OndraEngine::Time::get_deltaTime());
    if (lineMaterial)
        lineMaterial->SetFloat(ferrox::NewString("_MoveCoef").Get(), _moveCoef);
}

void RegisterGlobeTrajectoryClasses(ferrox::Image& image) {
    ferrox::RegisterClass<GlobeTrajectory>(image, kGlobeNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Globe
