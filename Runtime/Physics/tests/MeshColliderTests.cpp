// Mesh colliders and mesh cooking on real Bullet worlds: the cooking stream, extraction from
// meshes, shared and private cooked meshes and their release, mirrored scales, and bodies
// resting on convex and triangle shapes.
#include "Camera/MeshSupport.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Meshes/MeshesModule.h"
#include "Physics/Collider.h"
#include "Physics/MeshCollider.h"
#include "Physics/MeshCooking.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/Rigidbody.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Renderer/CollectUnusedAssets.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "physics/PhysicsKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

TEST(MemoryStream, GrowsByPagesOrTwiceTheWriteAndReadsOnlyWhatIsThere) {
    MemoryStream stream;
    EXPECT_EQ(stream.GetCapacity(), 0u);
    std::vector<std::uint8_t> bytes(5000, 7);
    ASSERT_TRUE(stream.Write(bytes.data(), 10));
    EXPECT_EQ(stream.GetCapacity(), 4096u);
    // Filling the capacity exactly grows it first.
    ASSERT_TRUE(stream.Write(bytes.data(), 4086));
    EXPECT_EQ(stream.GetCapacity(), 8192u);
    EXPECT_EQ(stream.GetSize(), 4096u);
    // A write over a page grows by twice its size.
    ASSERT_TRUE(stream.Write(bytes.data(), 5000));
    EXPECT_EQ(stream.GetCapacity(), 8192u + 10000u);
    EXPECT_EQ(stream.GetSize(), 9096u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(stream.GetData()) % 16, 0u);

    const std::uint8_t data[6] = {1, 0, 2, 0, 0, 0};
    MemoryStream reader(data, sizeof data);
    EXPECT_FALSE(reader.Write(data, 1));
    EXPECT_EQ(reader.ReadWord(), 1u);
    EXPECT_EQ(reader.ReadDword(), 2u);
    // Past the end: nothing read, the value stays zero, the position stays.
    EXPECT_EQ(reader.ReadByte(), 0u);
    EXPECT_EQ(reader.ReadDouble(), 0.0);
    EXPECT_EQ(reader.GetReadPosition(), 6u);
    std::uint32_t kept = 99;
    reader.Read(&kept, 4);
    EXPECT_EQ(kept, 99u);
}

TEST(CookedMeshes, BadInputMakesNoMesh) {
    std::vector<std::uint8_t> out;
    const physkit::Vec3 square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    const std::uint16_t past[3] = {0, 1, 4};
    EXPECT_FALSE(physkit::CookTriangleMesh(square, 4, past, 1, false, out));
    const physkit::Vec3 nan[4] = {{0, 0, 0}, {1, 0, 0}, {std::nanf(""), 0, 1}, {0, 1, 0}};
    const std::uint16_t tri[3] = {0, 1, 2};
    EXPECT_FALSE(physkit::CookTriangleMesh(nan, 4, tri, 1, false, out));
    EXPECT_FALSE(physkit::CookConvexMesh(nan, 4, out));
    EXPECT_FALSE(physkit::CookConvexMesh(square, 2, out));
    EXPECT_TRUE(out.empty());
    // Cut or altered bytes do not read.
    ASSERT_TRUE(physkit::CookTriangleMesh(square, 4, tri, 1, false, out));
    EXPECT_EQ(physkit::CreateCookedMesh(out.data(), out.size() - 1), nullptr);
    std::vector<std::uint8_t> bad = out;
    bad.back() = 0x7f; // an index past the points
    EXPECT_EQ(physkit::CreateCookedMesh(bad.data(), bad.size()), nullptr);
    bad = out;
    bad[0] = 'X';
    EXPECT_EQ(physkit::CreateCookedMesh(bad.data(), bad.size()), nullptr);
    physkit::CookedMesh* mesh = physkit::CreateCookedMesh(out.data(), out.size());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetTriangles().size(), 3u);
    mesh->Release();
}

class MeshColliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&MeshesModule(), &PhysicsModule()};
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        ASSERT_NE(GetDynamicsScene(), nullptr);
        m_Manager = static_cast<PhysicsManager*>(CreateObjectFromClassID(
            PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Manager, nullptr);
        m_Manager->Reset();
        SetManagerInContext(kPhysicsManager, m_Manager);
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    void TearDown() override {
        SetManagerInContext(kPhysicsManager, nullptr);
        m_World.reset();
    }

    static Transform& T(GameObject* go) {
        return *static_cast<Transform*>(go->GetTransformComponent());
    }
    template <class C> static C* Get(GameObject* go) {
        return static_cast<C*>(go->QueryComponentExactClass(C::kClassID));
    }
    static Mesh* MakeMesh(const std::vector<Vector3f>& points, const std::vector<uint32_t>& indices,
                          int topology = kMeshTopologyTriangles) {
        auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        EXPECT_TRUE(mesh->SetVertices(points.data(), int(points.size())));
        EXPECT_TRUE(mesh->SetTriangles(indices.data(), int(indices.size()), 0, topology));
        return mesh;
    }
    // A flat 10 x 10 square at y = 0 whose triangles face up.
    static Mesh* Floor() {
        return MakeMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3});
    }
    // A unit cube around the origin, 24 vertices (4 a face) and 12 triangles facing out.
    static Mesh* Cube() {
        std::vector<Vector3f> p;
        std::vector<uint32_t> idx;
        for (int axis = 0; axis < 3; ++axis)
            for (float sign : {-1.0f, 1.0f}) {
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                const uint32_t base = uint32_t(p.size());
                const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
                for (const auto& c : corners) {
                    float xyz[3];
                    xyz[axis] = 0.5f * sign;
                    xyz[u] = 0.5f * c[0];
                    xyz[v] = 0.5f * c[1];
                    p.push_back(Vector3f(xyz[0], xyz[1], xyz[2]));
                }
                if (sign > 0)
                    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
                else
                    idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
            }
        return MakeMesh(p, idx);
    }
    static GameObject* WithMeshCollider(const char* name, Mesh* mesh, bool convex,
                                        const Vector3f& at = Vector3f(0, 0, 0)) {
        GameObject* go = CreateGameObject(name, "Transform", nullptr);
        T(go).SetPosition(at);
        AddComponentByName(*go, "MeshCollider", nullptr);
        Get<MeshCollider>(go)->SetConvex(convex);
        Get<MeshCollider>(go)->SetSharedMesh(mesh != nullptr ? mesh->GetInstanceID() : 0);
        return go;
    }

    std::unique_ptr<EngineWorld> m_World;
    PhysicsManager* m_Manager = nullptr;
};

TEST_F(MeshColliderTest, ExtractionWeldsUnrollsStripsAndRefusesOtherPrimitives) {
    DynamicArray<Vector3f> vertices;
    DynamicArray<std::uint16_t> indices;
    ASSERT_TRUE(ExtractCollisionMeshData(*Cube(), vertices, indices));
    EXPECT_EQ(vertices.size(), 8u); // 24 corners welded
    EXPECT_EQ(indices.size(), 36u);

    Mesh* strip = MakeMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}}, {0, 1, 2, 3},
                           kMeshTopologyTriangleStrip);
    ASSERT_TRUE(ExtractCollisionMeshData(*strip, vertices, indices));
    ASSERT_EQ(indices.size(), 6u);

    EngineLogCapture log;
    Mesh* quads =
        MakeMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}, {0, 1, 2, 3}, kMeshTopologyQuads);
    EXPECT_FALSE(ExtractCollisionMeshData(*quads, vertices, indices));
    EXPECT_EQ(log.CountExact("Failed to extract collision data: non-triangle mesh."), 1);
    // A mesh collider over it makes no shape.
    GameObject* go = WithMeshCollider("quads", quads, false);
    EXPECT_EQ(Get<MeshCollider>(go)->GetShape(), nullptr);
    EXPECT_EQ(log.CountExact("Failed to extract collision data: non-triangle mesh."), 2);

    Mesh* hidden = Floor();
    hidden->SetIsReadable(false);
    EXPECT_FALSE(ExtractCollisionMeshData(*hidden, vertices, indices));
    const auto logs = log.Logs();
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs.back().message, "CollisionMeshData couldn't be created because the mesh has "
                                   "been marked as non-accessible");
    EXPECT_EQ(logs.back().instanceID, hidden->GetInstanceID());

    // No vertices: false, silently.
    auto* empty = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    EXPECT_FALSE(ExtractCollisionMeshData(*empty, vertices, indices));
    EXPECT_EQ(log.Logs().size(), logs.size());
}

TEST_F(MeshColliderTest, OneTriangleCooksAsTwoAndAMirrorKeepsTheNormals) {
    Mesh* one = MakeMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2}); // faces up
    Matrix4x4f identity;
    identity.SetIdentity();
    physkit::CookedMesh* cooked = CookAndCreatePhysicsMesh(*one, false, identity, 0);
    ASSERT_NE(cooked, nullptr);
    const std::vector<std::uint16_t> twice = {0, 1, 2, 0, 1, 2};
    EXPECT_EQ(cooked->GetTriangles(), twice);
    cooked->Release();

    // A floor under a mirrored transform still faces up: the mirror turns the triangles round
    // and the cooking turns them back.
    for (float sx : {1.0f, -1.0f, -2.0f}) {
        SCOPED_TRACE(sx);
        GameObject* go = WithMeshCollider("floor", Floor(), false);
        T(go).SetLocalScale(Vector3f(sx, 1, 1));
        MeshCollider* collider = Get<MeshCollider>(go);
        ASSERT_NE(collider->GetShape(), nullptr);
        EXPECT_EQ(collider->IsSharedCookedMesh(), sx == 1.0f);
        RaycastHit hit;
        ASSERT_TRUE(
            m_Manager->RaycastClosest(Vector3f(1, 5, 1), Vector3f(0, -1, 0), 10.0f, hit, ~0u));
        EXPECT_EQ(hit.collider, collider);
        EXPECT_NEAR(hit.distance, 5.0f, 1e-5);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5);
        // The scale is in the cooking: a point past the unscaled edge is hit at twice the width.
        EXPECT_EQ(m_Manager->RaycastClosest(Vector3f(7, 5, 0), Vector3f(0, -1, 0), 10.0f, hit, ~0u),
                  sx == -2.0f);
        DestroyObjectHighLevel(go);
    }
    // The mirror without the turn back: the cooked triangles face down.
    Mesh* floor = Floor();
    Matrix4x4f mirror;
    mirror.SetIdentity();
    mirror.Get(0, 0) = -1.0f;
    cooked = CookAndCreatePhysicsMesh(*floor, false, mirror, kNonUniformScaleTransform);
    physkit::CookedMesh* flipped = CookAndCreatePhysicsMesh(
        *floor, false, mirror, kNonUniformScaleTransform | kOddNegativeScaleTransform);
    ASSERT_NE(cooked, nullptr);
    ASSERT_NE(flipped, nullptr);
    const auto& a = cooked->GetTriangles();
    const auto& b = flipped->GetTriangles();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); i += 3) {
        EXPECT_EQ(a[i], b[i]);
        EXPECT_EQ(a[i + 1], b[i + 2]);
        EXPECT_EQ(a[i + 2], b[i + 1]);
    }
    cooked->Release();
    flipped->Release();
}

// A hit on a mesh names the triangle in the mesh's order and the barycentric weights of its
// second and third corners; other shapes report triangle 0 and weights 0.
TEST_F(MeshColliderTest, MeshHitsNameTheirTriangleAndBarycentricWeights) {
    // Floor: triangle 0 is (-5,-5) (-5,5) (5,5), triangle 1 is (-5,-5) (5,5) (5,-5) in x, z.
    GameObject* go = WithMeshCollider("floor", Floor(), false);
    struct Case {
        float x, z;
        std::int32_t face;
        float u, v;
    } cases[] = {{-4.0f, 2.0f, 0, 0.6f, 0.1f}, {3.0f, -1.0f, 1, 0.4f, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        RaycastHit hit;
        ASSERT_TRUE(
            m_Manager->RaycastClosest(Vector3f(c.x, 5, c.z), Vector3f(0, -1, 0), 10.0f, hit, ~0u));
        EXPECT_EQ(hit.faceID, c.face);
        EXPECT_NEAR(hit.uv.x, c.u, 1e-5f);
        EXPECT_NEAR(hit.uv.y, c.v, 1e-5f);
        const std::vector<RaycastHit>& all =
            m_Manager->RaycastAll(Vector3f(c.x, 5, c.z), Vector3f(0, -1, 0), 10.0f, ~0u);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].faceID, c.face);
        EXPECT_NEAR(all[0].uv.y, c.v, 1e-5f);
    }
    DestroyObjectHighLevel(go);
    GameObject* box = CreateGameObject("box", "Transform", "BoxCollider", nullptr);
    RaycastHit hit;
    ASSERT_TRUE(m_Manager->RaycastClosest(Vector3f(0, 5, 0), Vector3f(0, -1, 0), 10.0f, hit, ~0u));
    EXPECT_EQ(hit.faceID, 0);
    EXPECT_EQ(hit.uv.x, 0.0f);
    EXPECT_EQ(hit.uv.y, 0.0f);
    DestroyObjectHighLevel(box);
}

TEST_F(MeshColliderTest, SharedCookingStaysWithTheMeshPrivateGoesWithTheCollider) {
    Mesh* cube = Cube();
    const std::size_t before = physkit::GetCookedMeshCount();
    GameObject* a = WithMeshCollider("a", cube, true);
    GameObject* b = WithMeshCollider("b", cube, true, Vector3f(3, 0, 0));
    MeshCollider* ca = Get<MeshCollider>(a);
    MeshCollider* cb = Get<MeshCollider>(b);
    ASSERT_NE(ca->GetShape(), nullptr);
    // One cooking serves both unscaled colliders: the mesh's own.
    EXPECT_TRUE(ca->IsSharedCookedMesh());
    EXPECT_EQ(ca->GetKitMesh(), cb->GetKitMesh());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(ca->GetKitMesh()), cube->GetPhysicsConvexMesh());
    EXPECT_EQ(physkit::GetCookedMeshCount(), before + 1);
    EXPECT_EQ(ca->GetKitMesh()->GetPoints().size(), 8u);

    // A scaled one cooks its own and lets it go when it is cleaned up.
    GameObject* big = WithMeshCollider("big", cube, true, Vector3f(6, 0, 0));
    T(big).SetLocalScale(Vector3f(2, 2, 2));
    MeshCollider* cbig = Get<MeshCollider>(big);
    ASSERT_NE(cbig->GetShape(), nullptr);
    EXPECT_FALSE(cbig->IsSharedCookedMesh());
    EXPECT_EQ(physkit::GetCookedMeshCount(), before + 2);
    Vector3f center, extents;
    cbig->GetBounds(center, extents);
    EXPECT_NEAR(extents.x, 1.0f, 0.05f);
    // Scaling again cooks again: still one private mesh.
    T(big).SetLocalScale(Vector3f(3, 3, 3));
    EXPECT_EQ(physkit::GetCookedMeshCount(), before + 2);
    // Rebuilding without a change of shape reuses the cooking.
    physkit::CookedMesh* kept = cbig->GetKitMesh();
    cbig->SetIsTrigger(true);
    EXPECT_EQ(cbig->GetKitMesh(), kept);
    DestroyObjectHighLevel(big);
    EXPECT_EQ(physkit::GetCookedMeshCount(), before + 1);

    // The shared one stays with the mesh after its colliders go.
    DestroyObjectHighLevel(a);
    DestroyObjectHighLevel(b);
    EXPECT_EQ(physkit::GetCookedMeshCount(), before + 1);
    EXPECT_NE(cube->GetPhysicsConvexMesh(), 0u);
    DestroyObjectHighLevel(cube);
    EXPECT_EQ(physkit::GetCookedMeshCount(), before);
}

TEST_F(MeshColliderTest, DeletingTheMeshDropsTheShape) {
    Mesh* floor = Floor();
    GameObject* go = WithMeshCollider("floor", floor, false);
    MeshCollider* collider = Get<MeshCollider>(go);
    ASSERT_NE(collider->GetShape(), nullptr);
    EXPECT_EQ(collider->GetCachedMesh(), floor->GetInstanceID());
    DestroyObjectHighLevel(floor);
    EXPECT_EQ(collider->GetShape(), nullptr);
    EXPECT_EQ(collider->GetKitMesh(), nullptr);
    RaycastHit hit;
    EXPECT_FALSE(m_Manager->RaycastClosest(Vector3f(1, 5, 1), Vector3f(0, -1, 0), 10.0f, hit, ~0u));
    // No mesh: no shape.
    collider->SetSharedMesh(0);
    EXPECT_EQ(collider->GetShape(), nullptr);
}

TEST_F(MeshColliderTest, AMoveMakesTheShapeOnceItsMeshHasTriangles) {
    // Assigned while still empty: no shape yet.
    auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    GameObject* go = WithMeshCollider("late", mesh, false);
    MeshCollider* collider = Get<MeshCollider>(go);
    EXPECT_EQ(collider->GetShape(), nullptr);
    // Moving it while the mesh is still empty makes none either.
    T(go).SetPosition(Vector3f(0, 0.5f, 0));
    EXPECT_EQ(collider->GetShape(), nullptr);

    const std::vector<Vector3f> points = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    const std::vector<uint32_t> triangles = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(mesh->SetVertices(points.data(), int(points.size())));
    ASSERT_TRUE(
        mesh->SetTriangles(triangles.data(), int(triangles.size()), 0, kMeshTopologyTriangles));
    EXPECT_EQ(collider->GetShape(), nullptr);
    // The next move builds it, where the object now is.
    T(go).SetPosition(Vector3f(0, 1, 0));
    ASSERT_NE(collider->GetShape(), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(m_Manager->RaycastClosest(Vector3f(1, 5, 1), Vector3f(0, -1, 0), 10.0f, hit, ~0u));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);

    // A disabled collider stays without one.
    DestroyObjectHighLevel(go);
    GameObject* off = WithMeshCollider("off", nullptr, false);
    MeshCollider* offCollider = Get<MeshCollider>(off);
    offCollider->SetEnabled(false);
    offCollider->SetSharedMesh(mesh->GetInstanceID());
    T(off).SetPosition(Vector3f(0, 2, 0));
    EXPECT_EQ(offCollider->GetShape(), nullptr);
    DestroyObjectHighLevel(off);
    DestroyObjectHighLevel(mesh);
}

TEST_F(MeshColliderTest, ResetTakesTheFilterMeshAndLoadedFormIsByteExact) {
    Mesh* cube = Cube();
    GameObject* go = CreateGameObject("filtered", "Transform", nullptr);
    AddComponentByName(*go, "MeshFilter", nullptr);
    Get<MeshFilter>(go)->SetSharedMesh(cube->GetInstanceID());
    AddComponentByName(*go, "MeshCollider", nullptr);
    MeshCollider* collider = Get<MeshCollider>(go);
    EXPECT_EQ(collider->GetSharedMesh(), cube->GetInstanceID());
    // The unused-asset collector keeps the collider's mesh.
    EXPECT_EQ(UnusedAssetCollectorHooksSlot().Get().GetMeshColliderMesh(*collider),
              cube->GetInstanceID());
    ASSERT_NE(collider->GetShape(), nullptr);
    EXPECT_EQ(collider->GetShape()->GetKind(), physkit::ShapeKind::kTriangleMesh);
    collider->SetConvex(true);
    EXPECT_EQ(collider->GetShape()->GetKind(), physkit::ShapeKind::kConvexMesh);

    std::vector<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    collider->TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    // Component (game object reference), material reference, trigger, enabled, alignment,
    // smooth spheres, convex, alignment, mesh reference.
    // References are 8 bytes each here (file and path).
    ASSERT_EQ(bytes.size(), 8u + 8u + 4u + 4u + 8u);
    const std::uint8_t flags[8] = {0, 1, 0, 0, 0, 1, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data() + 16, flags, 8), 0);
    std::int32_t meshRef = 0;
    std::memcpy(&meshRef, bytes.data() + 24, 4);
    EXPECT_EQ(meshRef, cube->GetInstanceID());
}

TEST_F(MeshColliderTest, BodiesRestOnTriangleAndConvexShapes) {
    WithMeshCollider("floor", Floor(), false);
    // A convex cube body falls onto the triangle floor and rests on it.
    GameObject* box = WithMeshCollider("box", Cube(), true, Vector3f(0, 3, 0));
    AddComponentByName(*box, "Rigidbody", nullptr);
    ASSERT_NE(Get<Rigidbody>(box)->GetActor(), nullptr);
    EXPECT_EQ(Get<MeshCollider>(box)->GetRigidbody(), Get<Rigidbody>(box));
    for (int i = 0; i < 200; ++i)
        m_Manager->FixedUpdate();
    EXPECT_NEAR(T(box).GetPosition().y, 0.5f, 0.06f);
    // It may slide a little on landing, but stays on the floor.
    EXPECT_LT(std::fabs(T(box).GetPosition().x), 1.0f);
    EXPECT_LT(Magnitude(Get<Rigidbody>(box)->GetVelocity()), 0.05f);
}

TEST_F(MeshColliderTest, TheMeshShapeCacheRebuildsOnAMeshChange) {
    Mesh* cube = Cube();
    MeshPhysicsShapeCache cache;
    const std::uintptr_t first = cache.GetConvexMesh(*cube);
    ASSERT_NE(first, 0u);
    const std::size_t count = physkit::GetCookedMeshCount();
    // The mesh grows; a change that rebuilds gives a new hull and lets the old one go.
    std::vector<Vector3f> points(24);
    cube->GetVertexPositions(points.data());
    for (Vector3f& p : points)
        p = p * 4.0f;
    ASSERT_TRUE(cube->SetVertices(points.data(), 24));
    cache.OnMeshChanged(*cube, MeshPhysicsShapeCache::kRebuildShapes);
    const std::uintptr_t second = cache.GetConvexHandle();
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);
    EXPECT_EQ(physkit::GetCookedMeshCount(), count);
    const auto* hull = reinterpret_cast<physkit::CookedMesh*>(second);
    float top = 0.0f;
    for (const physkit::Vec3& p : hull->GetPoints())
        top = std::max(top, p.y);
    EXPECT_FLOAT_EQ(top, 2.0f);
    cache.Release();
    EXPECT_EQ(physkit::GetCookedMeshCount(), count - 1);
}

} // namespace
