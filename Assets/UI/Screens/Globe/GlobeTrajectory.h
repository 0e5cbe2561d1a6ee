// The flight path between two places on the globe: an arc over the sphere, lifted towards its
// middle, drawn as a thin tube with a rectangular cross-section (each face in both windings),
// its u coordinate running along the arc; the component animates its material's "_MoveCoef".
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Meshes/Mesh.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector3.h"

#include <cstdint>
#include <vector>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Globe {

// The tube's geometry: four vertices per ring, 48 indices per segment between two rings.
struct TrajectoryArc {
    std::vector<OndraEngine::Vector3> positions;
    std::vector<OndraEngine::Vector2> uvs;
    std::vector<std::int32_t> indices;
    std::int32_t rings = 0;
};

struct TrajectoryShape {
    static constexpr std::int32_t INDEX_PER_SEGMENT = 48;
    static constexpr std::int32_t VERTEX_PER_SEGMENT = 4;
    static constexpr std::int32_t CIRCLE_SEGMENT_COUNT = 180;
    static constexpr float WIDTH = 0.003f;
    static constexpr float HEIGHT = 0.001f;
    static constexpr float SPREAD = 0.075f;
    static constexpr float REPEAT = 100.0f;
};

// The arc from start to end around centre, relative to centre (the centre is not added back).
TrajectoryArc BuildTrajectoryArc(OndraEngine::Vector3 start, OndraEngine::Vector3 end,
                                 OndraEngine::Vector3 centre);

#define VORN_GLOBETRAJECTORY_FIELDS(F)                                                             \
    F(ferrox::Ref<OndraEngine::Material>, lineMaterial, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::Mesh>, _mesh, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<OndraEngine::MeshFilter>, _meshFilter, ferrox::kFieldPrivate)                    \
    F(ferrox::ArrayRef<OndraEngine::Vector3>, _vertexPos, ferrox::kFieldPrivate)                   \
    F(ferrox::ArrayRef<OndraEngine::Vector2>, _vertexUI, ferrox::kFieldPrivate)                    \
    F(ferrox::ArrayRef<std::int32_t>, _index, ferrox::kFieldPrivate)                               \
    F(float, _moveCoef, ferrox::kFieldPrivate)

// Draws through a renderer on the same object (the component adds only the mesh filter).
class GlobeTrajectory final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(GlobeTrajectory, OndraEngine::FerroxBehaviour)
public:
    VORN_GLOBETRAJECTORY_FIELDS(FERROX_DECLARE_FIELD)
    // The arc's shape constants, kept on the component beside its own speed.
    static constexpr std::int32_t INDEX_PER_SEGMENT = TrajectoryShape::INDEX_PER_SEGMENT;
    static constexpr std::int32_t VERTEX_PER_SEGMENT = TrajectoryShape::VERTEX_PER_SEGMENT;
    static constexpr std::int32_t CIRCLE_SEGMENT_COUNT = TrajectoryShape::CIRCLE_SEGMENT_COUNT;
    static constexpr float SPEED = 2.0f;
    static constexpr float WIDTH = TrajectoryShape::WIDTH;
    static constexpr float HEIGHT = TrajectoryShape::HEIGHT;
    static constexpr float SPREAD = TrajectoryShape::SPREAD;
    static constexpr float REPEAT = TrajectoryShape::REPEAT;

    GlobeTrajectory() = default;
    // Replaces the mesh with the arc from start to end around centre.
    void Build(OndraEngine::Vector3 start, OndraEngine::Vector3 end, OndraEngine::Vector3 centre);
    // Empties the mesh until the next Build.
    void Clear();
    void Awake();
    void Update();
    // One frame of the move coefficient: up by SPEED per second, back to 0 above 10.
    static float AdvanceMoveCoef(float coef, float deltaTime);
    float moveCoef() const { return _moveCoef; }
};

void RegisterGlobeTrajectoryClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Globe
