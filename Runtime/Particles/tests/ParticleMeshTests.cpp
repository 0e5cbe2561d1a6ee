// Particles and meshes: the shape module's mesh cache and its vertex, edge and triangle
// placements, and the renderer's cache of the meshes that mesh particles copy; both follow
// the meshes' changes and deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Core/BaseObject/GameObject.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshesModule.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"
#include "Particles/ParticlesModule.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Testing/EngineWorld.h"

namespace {

// Gives each test a freshly booted world with the mesh and particle modules, torn down afterwards,
// so meshes and systems from one test cannot reach the next. The static helpers build meshes and
// fire bursts; the tests then read the module's and renderer's caches directly.
class ParticleMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&MeshesModule(), &ParticlesModule()};
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
    }
    void TearDown() override { m_World.reset(); }

    // Vertices go in before the indices that refer to them. The checks are EXPECT and not ASSERT
    // because gtest's ASSERT macros return without a value and so cannot be used in a function
    // that returns a pointer.
    static Mesh* MakeMesh(const std::vector<Vector3f>& points, const std::vector<uint32_t>& indices,
                          int topology = kMeshTopologyTriangles) {
        auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        EXPECT_TRUE(mesh->SetVertices(points.data(), int(points.size())));
        EXPECT_TRUE(mesh->SetTriangles(indices.data(), int(indices.size()), 0, topology));
        return mesh;
    }
    // Two triangles in the plane z = 0: a small one (area 0.5) and a large one (area 2), the
    // small one first.
    static Mesh* TwoTriangles() {
        // The legs are 1 and 2 long, giving areas 0.5 * 1 * 1 = 0.5 and 0.5 * 2 * 2 = 2. The large
        // triangle starts at x = 10, so the tests can tell the two apart by x >= 10 alone.
        Mesh* mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {10, 0, 0}, {12, 0, 0}, {10, 2, 0}},
                              {0, 1, 2, 3, 4, 5});
        std::vector<Vector3f> normals(6, Vector3f(0, 0, 1));
        EXPECT_TRUE(mesh->SetNormals(normals.data(), 6));
        return mesh;
    }
    // A paused world-space system emitting from `mesh`, 200 particles a burst.
    ParticleSystem* MakeSystem(Mesh* mesh, int placement) {
        GameObject* go = CreateGameObject("Emitter", "Transform", "ParticleSystem", nullptr);
        auto* system =
            static_cast<ParticleSystem*>(go->QueryComponentExactClass(ParticleSystem::kClassID));
        // Paused and emptied, so that the particles a test counts later come from its own
        // EmitBurst call.
        system->Pause();
        system->Clear(false);
        system->GetSettings().moveWithTransform = false;
        // A fixed seed other than 0 repeats the same random draws on each run, which keeps the
        // statistical limits in the tests below from failing by chance.
        system->GetSettings().randomSeed = 5;
        ShapeModule& shape = system->GetShapeModule();
        shape.enabled = true;
        shape.type = ShapeModule::kMeshShape;
        shape.placementMode = placement;
        shape.mesh = mesh != nullptr ? mesh->GetInstanceID() : 0;
        // The fields above are written straight into the module, so this call must come after
        // them: the tests expect meshObject and the cached triangles to be filled as soon as it
        // returns.
        system->AwakeFromLoad(kDefaultAwakeFromLoad);
        return system;
    }
    // Emits n particles at once through the system's shape.
    static void EmitBurst(ParticleSystem& system, uint16_t n) {
        EmissionModule& emission = system.GetEmissionModule();
        // With no continuous rate the single burst is the sole source of particles, so a system
        // that was empty holds exactly n afterwards.
        emission.rate.scalar = 0.0f;
        emission.burstCountUsed = 1;
        emission.burstTime[0] = 0.0f;
        emission.burstCount[0] = n;
        // One fixed step from cycle time 0: the burst fires at the step's end.
        system.Simulate(0.02f, false);
    }

    std::unique_ptr<EngineWorld> m_World;
};

TEST_F(ParticleMeshTest, TheShapeCacheHoldsTrianglesLargestFirstWithTheirVertices) {
    Mesh* mesh = TwoTriangles();
    ParticleSystem* system = MakeSystem(mesh, 2);
    const ShapeModule& shape = system->GetShapeModule();
    // The ASSERT forms here and below end the test before an empty cache could be indexed.
    ASSERT_EQ(shape.meshObject, mesh);
    ASSERT_EQ(shape.meshTriangles.size(), 2u);
    EXPECT_FLOAT_EQ(shape.meshTriangles[0].area, 2.0f);
    // The triangle of vertices 3, 4 and 5 comes second in the index list but first in the cache,
    // as its area of 2 beats 0.5. The vertices themselves keep their mesh order, as the check of
    // vertex 4 shows.
    EXPECT_EQ(shape.meshTriangles[0].a, 3);
    EXPECT_EQ(shape.meshTriangles[0].b, 4);
    EXPECT_EQ(shape.meshTriangles[0].c, 5);
    EXPECT_FLOAT_EQ(shape.meshTriangles[1].area, 0.5f);
    EXPECT_FLOAT_EQ(shape.meshTotalArea, 2.5f);
    ASSERT_EQ(shape.meshVertices.size(), 6u);
    EXPECT_EQ(shape.meshVertices[4].position, Vector3f(12, 0, 0));
    EXPECT_EQ(shape.meshVertices[4].normal, Vector3f(0, 0, 1));
    EXPECT_EQ(shape.meshVertices[4].color, 0xFFFFFFFFu); // no colour channel: white

    // A strip is cut into its triangles; lines are no shape at all.
    Mesh* strip = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2, 3},
                           kMeshTopologyTriangleStrip);
    // Four strip indices give two triangles, each half of the unit square, so the total area is
    // 0.5 + 0.5 = 1.
    ParticleSystem* fromStrip = MakeSystem(strip, 2);
    EXPECT_EQ(fromStrip->GetShapeModule().meshTriangles.size(), 2u);
    EXPECT_FLOAT_EQ(fromStrip->GetShapeModule().meshTotalArea, 1.0f);
    Mesh* lines = MakeMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1}, kMeshTopologyLines);
    ParticleSystem* fromLines = MakeSystem(lines, 2);
    // The mesh pointer is null as well as the triangle list being empty, so a mesh of lines looks
    // the same to the shape as having no mesh.
    EXPECT_EQ(fromLines->GetShapeModule().meshObject, nullptr);
    EXPECT_TRUE(fromLines->GetShapeModule().meshTriangles.empty());
}

TEST_F(ParticleMeshTest, VertexPlacementStartsOnVerticesAlongTheirNormalsTintedByTheirColour) {
    Mesh* mesh = TwoTriangles();
    std::vector<uint32_t> colors(6, 0xFF0000FFu); // red
    ASSERT_TRUE(mesh->SetColors32(colors.data(), 6));
    ParticleSystem* system = MakeSystem(mesh, 0);
    // At zero speed the particles stay exactly on their vertices, which the exact == comparison in
    // the loop needs.
    system->GetInitialModule().startSpeed.scalar = 0.0f;
    // The start colour is multiplied by the vertex colour channel by channel. Against red, the low
    // byte keeps 0x80, the two middle bytes fall to 0 and alpha stays (0xFF * 0x100) >> 8 = 0xFF,
    // which makes 0xFF000080.
    system->GetInitialModule().startColor.maxColor = 0xFF808080u;
    EmitBurst(*system, 100);
    const ParticleArrays& p = system->GetParticles();
    ASSERT_EQ(p.GetCount(), 100u);
    int onLarge = 0;
    for (uint32_t i = 0; i < p.GetCount(); ++i) {
        const Vector3f& x = p.position[i];
        const bool vertex = std::any_of(system->GetShapeModule().meshVertices.begin(),
                                        system->GetShapeModule().meshVertices.end(),
                                        [&](const ShapeMeshVertex& v) { return v.position == x; });
        EXPECT_TRUE(vertex) << x.x << "," << x.y << "," << x.z;
        onLarge += x.x >= 10.0f ? 1 : 0;
        // (0x80 * (0xFF + 1)) >> 8 keeps 0x80; (0x80 * 1) >> 8 is 0.
        EXPECT_EQ(p.color[i], 0xFF000080u);
    }
    // Vertices are chosen evenly, not by area.
    EXPECT_GT(onLarge, 30);
    // Three of the six vertices lie on the large triangle, so about 50 of 100 particles are
    // expected there. A choice by area would give about 80 and fail this limit.
    EXPECT_LT(onLarge, 70);
}

TEST_F(ParticleMeshTest, TrianglePlacementIsWeightedByAreaAndEdgePlacementStaysOnEdges) {
    Mesh* mesh = TwoTriangles();
    ParticleSystem* inside = MakeSystem(mesh, 2);
    inside->GetInitialModule().startSpeed.scalar = 1.0f;
    EmitBurst(*inside, 400);
    const ParticleArrays& p = inside->GetParticles();
    ASSERT_EQ(p.GetCount(), 400u);
    int onLarge = 0;
    for (uint32_t i = 0; i < p.GetCount(); ++i) {
        // Burst particles start at the step's end, leaving along the normal (0, 0, 1).
        const Vector3f& x = p.position[i];
        EXPECT_NEAR(x.z, 0.0f, 1e-5f);
        EXPECT_NEAR(p.velocity[i].z, 1.0f, 1e-5f);
        if (x.x >= 10.0f) {
            ++onLarge;
            // The slanted edge of the large triangle is (x - 10) + y = 2 and that of the small one
            // x + y = 1; a point beyond it would lie outside the triangle.
            EXPECT_LE(x.x - 10.0f + x.y, 2.0f + 1e-4f);
        } else {
            EXPECT_LE(x.x + x.y, 1.0f + 1e-4f);
        }
        EXPECT_GE(x.y, -1e-5f);
    }
    EXPECT_GT(onLarge, 280); // four fifths of the area
    // 2 / 2.5 of 400 is 320, with 40 allowed either way. An even choice between the two triangles
    // would give about 200.
    EXPECT_LT(onLarge, 360);

    ParticleSystem* edges = MakeSystem(mesh, 1);
    edges->GetInitialModule().startSpeed.scalar = 0.0f;
    EmitBurst(*edges, 200);
    const ParticleArrays& q = edges->GetParticles();
    for (uint32_t i = 0; i < q.GetCount(); ++i) {
        Vector3f x = q.position[i];
        // Shifts and scales the large triangle onto the small one, so one edge test serves both:
        // (11, 1) becomes u = 0.5, v = 0.5, which lies on u + v = 1.
        const float ox = x.x >= 10.0f ? 10.0f : 0.0f, scale = x.x >= 10.0f ? 2.0f : 1.0f;
        const float u = (x.x - ox) / scale, v = x.y / scale;
        // On one of the three edges: u = 0, v = 0 or u + v = 1.
        const float distance = std::min({std::fabs(u), std::fabs(v), std::fabs(u + v - 1.0f)});
        EXPECT_LT(distance, 1e-4f) << u << "," << v;
    }
}

TEST_F(ParticleMeshTest, TheShapeFollowsTheMeshsChangesAndForgetsItWhenDeleted) {
    Mesh* mesh = TwoTriangles();
    ParticleSystem* system = MakeSystem(mesh, 0);
    Vector3f lo, hi;
    // With 0 for the last two arguments the bounds are those of the mesh itself: x reaches 12 at
    // vertex 4 and y reaches 2 at vertex 5.
    system->GetShapeModule().CalculateProceduralBounds(lo, hi, Vector3f(1, 1, 1), 0.0f, 0.0f);
    EXPECT_EQ(hi.x, 12.0f);
    EXPECT_EQ(hi.y, 2.0f);
    std::vector<Vector3f> moved = {{0, 0, 5},  {1, 0, 5},  {0, 1, 5},
                                   {10, 0, 5}, {12, 0, 5}, {10, 2, 5}};
    // No awake call follows, so the cache has to pick up the new vertices from the mesh's change
    // alone.
    ASSERT_TRUE(mesh->SetVertices(moved.data(), 6));
    EXPECT_EQ(system->GetShapeModule().meshVertices[0].position, Vector3f(0, 0, 5));

    DestroySingleObject(mesh);
    // The module must drop its pointer when the mesh goes, or the burst below would read a
    // destroyed object.
    EXPECT_EQ(system->GetShapeModule().meshObject, nullptr);
    system->GetInitialModule().startSpeed.scalar = 0.0f;
    EmitBurst(*system, 10);
    // Without its mesh the kind leaves the particles at the emitter.
    for (uint32_t i = 0; i < system->GetParticleCount(); ++i)
        EXPECT_EQ(system->GetParticles().position[i], Vector3f(0, 0, 0));
}

TEST_F(ParticleMeshTest, TheRendererCachesMeshesOfOneSubMeshAndDropsADeletedOne) {
    Mesh* square = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2, 3},
                            kMeshTopologyTriangleStrip);
    Mesh* twoParts = TwoTriangles();
    twoParts->SetSubMeshCount(2);
    const uint32_t second[3] = {3, 4, 5};
    ASSERT_TRUE(twoParts->SetTriangles(second, 3, 1, kMeshTopologyTriangles));
    Mesh* triangle = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    GameObject* go = CreateGameObject("Particles", "Transform", "ParticleSystem", nullptr);
    // The creation list does not name the renderer; the object has one because it has a
    // ParticleSystem.
    auto* renderer = static_cast<ParticleSystemRenderer*>(
        go->QueryComponentExactClass(ParticleSystemRenderer::kClassID));
    renderer->SetMesh(0, PPtr<Mesh>(square));
    renderer->SetMesh(1, PPtr<Mesh>(twoParts));
    renderer->SetMesh(2, PPtr<Mesh>(triangle));
    renderer->AwakeFromLoad(kDefaultAwakeFromLoad);
    // The mesh of two submeshes is left out and the cache closes the gap, so the mesh of slot 2
    // sits at cache index 1. Cache indices are therefore not slot numbers.
    ASSERT_EQ(renderer->GetMeshCacheCount(), 2);
    EXPECT_EQ(renderer->GetCachedMesh(0), square);
    EXPECT_EQ(renderer->GetCachedTriangles(0).size(), 6u); // the strip as two triangles
    EXPECT_EQ(renderer->GetCachedMesh(1), triangle);

    DestroySingleObject(square);
    ASSERT_EQ(renderer->GetMeshCacheCount(), 1);
    // Removing the square moves the triangle down from index 1 to 0.
    EXPECT_EQ(renderer->GetCachedMesh(0), triangle);
    DestroySingleObject(triangle);
    // The two-part mesh is still alive and assigned, yet the count is 0, since it never entered
    // the cache.
    EXPECT_EQ(renderer->GetMeshCacheCount(), 0);
}

} // namespace
