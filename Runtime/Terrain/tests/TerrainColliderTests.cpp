// Terrain colliders in a real Bullet world: rays from above land on the heightmap's
// interpolated height whatever the transform's turn and scale, bodies rest on the terrain,
// reloaded heights reach the shape, tree capsules take the prefab's sizes, and the collider
// lets go when its terrain data goes.
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Physics/Collider.h"
#include "Physics/PhysicMaterial.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/Rigidbody.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Terrain/TerrainCollider.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TerrainModule.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "physics/PhysicsKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace TARNWICK_TEST_UNIT {

// Boots a fresh engine world with the terrain and physics modules for each test and puts a physics
// manager in the context. The static helpers build the scene: Fill writes samples into a
// heightmap, Terrain hangs a collider on it, and RayDown asks the dynamics scene where the surface
// is.
class TerrainColliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&TerrainModule(), &PhysicsModule()};
        m_World = std::make_unique<EngineWorld>(options);
        // A failed ASSERT leaves SetUp at once and gtest skips the test body, so the tests may use
        // the world, the scene and the manager without checking them again. TearDown still runs,
        // and resetting an empty m_World does nothing.
        ASSERT_TRUE(m_World->IsBooted());
        ASSERT_NE(GetDynamicsScene(), nullptr);
        // The manager is made by hand through the object factory, which needs the classes the
        // booted world registered. It is reset, placed in the context and then awakened, in that
        // order, so its awake step already finds it as the current manager.
        m_Manager = static_cast<PhysicsManager*>(CreateObjectFromClassID(
            PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Manager, nullptr);
        m_Manager->Reset();
        SetManagerInContext(kPhysicsManager, m_Manager);
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    void TearDown() override {
        // The context lets go of the manager while the world still stands; the world is torn down
        // after that.
        SetManagerInContext(kPhysicsManager, nullptr);
        m_World.reset();
    }

    static Transform& T(GameObject* go) {
        return *static_cast<Transform*>(go->GetTransformComponent());
    }
    // The cast is unchecked: C must be the class its kClassID names, and the game object must hold
    // such a component before the result is used.
    template <class C> static C* Get(GameObject* go) {
        return static_cast<C*>(go->QueryComponentOfClass(C::kClassID));
    }
    // 17 x 17 samples (one level) from `sample`, sized by `scale`.
    static TerrainData* NewData(const std::function<int(int, int)>& sample, const Vector3f& scale) {
        // A scale component is the width of one cell, and 17 samples span 16 cells, so scale (2,
        // 20, 3) gives a terrain 32 by 48. The y scale is the height of sample 32766: sample 16383
        // stands 10 units up.
        auto* data = CreateObjectOfClass<TerrainData>(TerrainData::kClassID);
        Fill(*data, sample, scale);
        return data;
    }
    // Replaces the sizes, the scale and all the samples, so it serves new data as well as data
    // already in use. It does not awaken the heightmap; a test that changes live terrain calls
    // AwakeFromLoad itself.
    static void Fill(TerrainData& data, const std::function<int(int, int)>& sample,
                     const Vector3f& scale) {
        Heightmap& map = data.GetHeightmap();
        map.SetSizes(17, 17, 0);
        map.SetScale(scale);
        map.GetHeights().resize(17 * 17);
        // Samples lie x first: sample (2, 3) goes to index 2 * 17 + 3 = 37. Swapping the factors
        // would mirror the terrain across its diagonal. The cast to int16_t needs values no
        // greater than 32767.
        for (int x = 0; x < 17; ++x)
            for (int z = 0; z < 17; ++z)
                map.GetHeights()[size_t(x * 17 + z)] = int16_t(sample(x, z));
        // One level means one patch, which takes one error and one pair of minimum and maximum
        // heights. The zeros are placeholders for the right array sizes, not bounds computed from
        // the samples.
        map.GetPrecomputedErrors().assign(1, 0.0f);
        map.GetMinMaxPatchHeights().assign(2, 0.0f);
    }
    // The object is placed before the collider gets its data, so the shape is built at its final
    // position. Null data become ID 0, which leaves the collider without a shape.
    static GameObject* Terrain(TerrainData* data, const Vector3f& at) {
        GameObject* go = CreateGameObject("terrain", "Transform", nullptr);
        T(go).SetPosition(at);
        AddComponentByName(*go, "TerrainCollider", nullptr);
        Get<TerrainCollider>(go)->SetTerrainData(data != nullptr ? data->GetInstanceID() : 0);
        return go;
    }
    // The ray runs from y = 500 down to y = -500 and accepts every layer. It returns the closest
    // hit, so a tree above the ground hides the ground, while anything higher than 500 is never
    // touched.
    static bool RayDown(float x, float z, physkit::RaycastHit& hit) {
        return GetDynamicsScene()->RaycastClosest(physkit::Vec3{x, 500.0f, z},
                                                  physkit::Vec3{0, -1, 0}, 1000.0f, ~0u, hit);
    }

    std::unique_ptr<EngineWorld> m_World;
    PhysicsManager* m_Manager = nullptr;
};

int Bumpy(int x, int z) {
    // The x * z term keeps the corners of a cell out of one plane. Where the remainder does not
    // wrap, the two ways to split a cell differ by 45 samples at its middle, about 0.027 units at
    // a height of 20, so a wrong diagonal fails the 2e-3 tolerance below. The remainder stays
    // under 30000 and fits an int16_t.
    return (x * 1300 + z * 700 + x * z * 90) % 30000;
}

TEST_F(TerrainColliderTest, RaysFromAboveHitTheInterpolatedHeight) {
    TerrainData* data = NewData(&Bumpy, Vector3f(2, 20, 3));
    const Vector3f origin(5, -2, 7);
    GameObject* go = Terrain(data, origin);
    auto* collider = Get<TerrainCollider>(go);
    ASSERT_NE(collider->GetShape(), nullptr);
    EXPECT_EQ(collider->GetShape()->GetKind(), physkit::ShapeKind::kHeightField);
    EXPECT_EQ(collider->GetLinkedHeightmap(), &data->GetHeightmap());
    ASSERT_EQ(data->GetHeightmap().GetColliders().size(), 1u);
    // The transform's turn and scale never reach the field.
    T(go).SetRotation(Quaternionf(0.0f, std::sin(0.4f), 0.0f, std::cos(0.4f)));
    T(go).SetLocalScale(Vector3f(3, 3, 3));

    const Heightmap& map = data->GetHeightmap();
    const Vector3f size = map.GetSize();
    // Fractions of the terrain's size. (0.03, 0.21) is 0.48 and 3.36 cells in, and its mirror
    // (0.21, 0.03) lies across the diagonal of the mirrored cell, so both triangles of a cell are
    // tried. (0.5, 0.5) hits sample (8, 8) exactly, and the two corners must still count as hits.
    const struct {
        float u, v;
    } cases[] = {{0.5f, 0.5f},     {0.03f, 0.21f}, {0.21f, 0.03f}, {0.25f, 0.25f},
                 {0.999f, 0.001f}, {0.0f, 0.0f},   {0.77f, 0.41f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        physkit::RaycastHit hit;
        // With u = 0.5 the ray goes down at x = 5 + 0.5 * 32 = 21. The hit is compared with the
        // heightmap's own interpolation, so physics and terrain queries must agree on the surface.
        ASSERT_TRUE(RayDown(origin.x + c.u * size.x, origin.z + c.v * size.z, hit))
            << c.u << ", " << c.v;
        EXPECT_NEAR(hit.point.y, origin.y + map.GetInterpolatedHeight(c.u, c.v), 2e-3)
            << c.u << ", " << c.v;
        EXPECT_EQ(hit.shape, collider->GetShape());
    }
    physkit::RaycastHit miss;
    // Half a unit outside either x border, at 4.5 and 37.5, there is nothing to hit. The z stays
    // inside the terrain, so the x extent alone decides.
    EXPECT_FALSE(RayDown(origin.x - 0.5f, origin.z + 1.0f, miss));
    EXPECT_FALSE(RayDown(origin.x + size.x + 0.5f, origin.z + 1.0f, miss));
}

TEST_F(TerrainColliderTest, ABodyRestsOnTheTerrainAndReloadedHeightsReachTheShape) {
    // Flat at half the height range: 10 units above the terrain's origin.
    TerrainData* data = NewData([](int, int) { return 16383; }, Vector3f(1, 20, 1));
    GameObject* terrain = Terrain(data, Vector3f(0, 1, 0));
    // The pointer is kept to show later that a reload writes the new heights into this same field
    // instead of making another.
    physkit::HeightField* field = data->GetHeightmap().GetPhysicsHeightField();
    ASSERT_NE(field, nullptr);

    GameObject* ball = CreateGameObject("ball", "Transform", nullptr);
    T(ball).SetPosition(Vector3f(8, 16, 8));
    AddComponentByName(*ball, "SphereCollider", nullptr);
    AddComponentByName(*ball, "Rigidbody", nullptr);
    for (int i = 0; i < 200; ++i)
        m_Manager->FixedUpdate();
    // The surface is at 1 + 10 = 11, and the ball comes to rest with its centre its radius of 0.5
    // higher, at about 11.5. It is dropped from 16, and the low speed checked below shows that it
    // has settled rather than being caught on its way past.
    const float ground = 1.0f + 16383.0f * 20.0f / 32766.0f;
    EXPECT_NEAR(T(ball).GetPosition().y, ground + 0.5f, 0.06f);
    EXPECT_LT(Magnitude(Get<Rigidbody>(ball)->GetVelocity()), 0.05f);

    // New heights and the awake step: the same field, the collider rebuilt on the new ones.
    Fill(
        *data, [](int x, int) { return x * 1000; }, Vector3f(1, 20, 1));
    data->GetHeightmap().AwakeFromLoad();
    EXPECT_EQ(data->GetHeightmap().GetPhysicsHeightField(), field);
    ASSERT_NE(Get<TerrainCollider>(terrain)->GetShape(), nullptr);
    EXPECT_EQ(data->GetHeightmap().GetColliders().size(), 1u);
    physkit::RaycastHit hit;
    // On a slope of 1000 samples per cell along x, x = 4.5 lies midway between 4000 and 5000, so
    // the surface is at 1 + 4500 * 20 / 32766, about 3.75. The heights do not vary along z, and
    // the ball near x = 8 is out of the ray's way.
    ASSERT_TRUE(RayDown(4.5f, 3.0f, hit));
    EXPECT_NEAR(hit.point.y, 1.0f + 4500.0f * 20.0f / 32766.0f, 1e-3);
}

TEST_F(TerrainColliderTest, TerrainDataChangesAndDestructionDropTheShape) {
    // The count of live height fields is taken first, so the last check can show that every field
    // made here was released again.
    const size_t fieldsBefore = physkit::GetHeightFieldCount();
    // No terrain data: no shape, no link.
    GameObject* go = Terrain(nullptr, Vector3f(0, 0, 0));
    auto* collider = Get<TerrainCollider>(go);
    EXPECT_EQ(collider->GetShape(), nullptr);
    EXPECT_EQ(collider->GetLinkedHeightmap(), nullptr);

    TerrainData* a = NewData([](int, int) { return 0; }, Vector3f(1, 10, 1));
    TerrainData* b = NewData([](int, int) { return 32766; }, Vector3f(1, 10, 1));
    collider->SetTerrainData(a->GetInstanceID());
    // The pointer identifies the shape: if setting the same data rebuilt the collider, this
    // address would no longer be expected to match.
    physkit::Shape* first = collider->GetShape();
    ASSERT_NE(first, nullptr);
    // The same data again changes nothing.
    collider->SetTerrainData(a->GetInstanceID());
    EXPECT_EQ(collider->GetShape(), first);
    // Other data: rebuilt at once, linked to the new heightmap only.
    collider->SetTerrainData(b->GetInstanceID());
    EXPECT_TRUE(a->GetHeightmap().GetColliders().empty());
    ASSERT_EQ(b->GetHeightmap().GetColliders().size(), 1u);
    physkit::RaycastHit hit;
    // Sample 32766 is the full height, so the ray stops at 10. With the old data still in place it
    // would stop at 0.
    ASSERT_TRUE(RayDown(3, 3, hit));
    EXPECT_NEAR(hit.point.y, 10.0f, 1e-4);

    // The data go: the collider hears it, lets its shape go and leaves the list.
    b->AddUser(go);
    DestroyObjectHighLevel(b);
    EXPECT_EQ(collider->GetShape(), nullptr);
    EXPECT_EQ(collider->GetLinkedHeightmap(), nullptr);
    EXPECT_FALSE(RayDown(3, 3, hit));

    // Without hearing it (not a user) the collider keeps a valid shape and only forgets the
    // heightmap.
    collider->SetTerrainData(a->GetInstanceID());
    ASSERT_NE(collider->GetShape(), nullptr);
    DestroyObjectHighLevel(a);
    EXPECT_EQ(collider->GetLinkedHeightmap(), nullptr);
    ASSERT_TRUE(RayDown(3, 3, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4);
    // The heightmap is gone, yet its field lives on because the shape still holds it. One field
    // more than at the start also means that the field of b has been freed. Destroying the game
    // object releases the last holder.
    EXPECT_EQ(physkit::GetHeightFieldCount(), fieldsBefore + 1) << "held by the shape";
    DestroyObjectHighLevel(go);
    EXPECT_EQ(physkit::GetHeightFieldCount(), fieldsBefore);
}

TEST_F(TerrainColliderTest, TreeCapsulesTakeThePrefabSizes) {
    TerrainData* data = NewData([](int, int) { return 0; }, Vector3f(4, 10, 4)); // 64 x 64
    // The prefabs stand at 1000 on every axis, above the start of RayDown's rays and far from the
    // terrain, so their own capsules never disturb a hit.
    auto capsulePrefab = [](float radius, float height, const Vector3f& center) {
        GameObject* prefab = CreateGameObject("tree", "Transform", nullptr);
        T(prefab).SetPosition(Vector3f(1000, 1000, 1000));
        AddComponentByName(*prefab, "CapsuleCollider", nullptr);
        auto* capsule = Get<CapsuleCollider>(prefab);
        capsule->SetRadius(radius);
        capsule->SetHeight(height);
        capsule->SetCenter(center);
        return prefab;
    };
    GameObject* wide = capsulePrefab(0.5f, 4.0f, Vector3f(0, 2, 0));
    GameObject* stubby = capsulePrefab(0.5f, 0.5f, Vector3f(0, 0, 0));
    GameObject* bare = CreateGameObject("bush", "Transform", nullptr);
    TreeDatabase& trees = data->GetTreeDatabase();
    // The order in the list is the prototype index the instances use: wide is 0, stubby is 1 and
    // bare is 2.
    for (GameObject* prefab : {wide, stubby, bare}) {
        TreePrototype p;
        p.prefab = PPtr<GameObject>(prefab);
        trees.m_TreePrototypes.push_back(p);
    }
    auto tree = [](float x, float z, float width, float height, int index) {
        TreeInstance t;
        t.position = Vector3f(x, 0, z);
        t.widthScale = width;
        t.heightScale = height;
        t.index = index;
        return t;
    };
    // Positions are fractions of the terrain's size: 0.25 of 64 is 16 units from the origin. The
    // negative width of the first tree must count by its absolute value, and the third tree names
    // the prefab without a capsule.
    trees.m_TreeInstances = {tree(0.25f, 0.25f, -2, 1, 0), tree(0.75f, 0.75f, 1, 1, 1),
                             tree(0.5f, 0.5f, 1, 1, 2)};

    const Vector3f origin(10, 0, 20);
    GameObject* go = Terrain(data, origin);
    auto* collider = Get<TerrainCollider>(go);
    ASSERT_EQ(collider->GetTreeShapes().size(), 2u) << "the prefab without a capsule is skipped";

    // Width -2 on radius 0.5 and height 4: radius 1, ends 2 apart; centre (0, 2 * 1, 0).
    Vector3f lo, hi;
    physkit::Vec3 klo, khi;
    collider->GetTreeShapes()[0]->GetBounds(klo, khi);
    lo = Vector3f(klo.x, klo.y, klo.z);
    hi = Vector3f(khi.x, khi.y, khi.z);
    // The middle of the bounds is held to 1e-3 but the sizes only to 0.1, so bounds that are
    // padded evenly on both sides still pass.
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, origin.x + 16.0f, 1e-3);
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, 2.0f, 1e-3);
    EXPECT_NEAR(hi.x - lo.x, 2.0f, 0.1f);
    EXPECT_NEAR(hi.y - lo.y, 4.0f, 0.1f);
    physkit::RaycastHit hit;
    // The ground is at 0 here, so a hit at 4 can only come from the capsule: centre 2, plus half
    // the length between the ends, 1, plus radius 1.
    ASSERT_TRUE(RayDown(origin.x + 16.0f, origin.z + 16.0f, hit));
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-3); // the top of the capsule
    EXPECT_EQ(hit.shape, collider->GetTreeShapes()[0]);
    // Shorter than its width: radius 0.5, the ends 1e-5 apart.
    collider->GetTreeShapes()[1]->GetBounds(klo, khi);
    // A height of 0.5 is less than the diameter of 1, so the capsule shrinks to practically a
    // ball, and both extents come out near 1.
    EXPECT_NEAR(khi.y - klo.y, 1.0f, 0.05f);
    EXPECT_NEAR(khi.x - klo.x, 1.0f, 0.05f);

    // Cleaning up releases the tree actors with the shape; without tree colliders only the
    // field stands.
    const int actors = GetDynamicsScene()->GetActorCount();
    collider->Cleanup();
    EXPECT_TRUE(collider->GetTreeShapes().empty());
    // Three actors go: one for the height field and one for each of the two tree capsules.
    EXPECT_EQ(GetDynamicsScene()->GetActorCount(), actors - 3);
    // The switch is set while nothing is built, so the following Create is the first to see it.
    // The field's actor comes back and the two trees do not, which makes the count two lower than
    // before.
    collider->SetCreateTreeColliders(false);
    collider->Create(nullptr);
    ASSERT_NE(collider->GetShape(), nullptr);
    EXPECT_TRUE(collider->GetTreeShapes().empty());
    EXPECT_EQ(GetDynamicsScene()->GetActorCount(), actors - 2);
}

// Only the terrain data's farewell (256) drops the shape, and with it the tree actors; other
// changes of the data leave both standing.
TEST_F(TerrainColliderTest, OnlyTheFarewellOfTheDataDropsShapeAndTrees) {
    TerrainData* data = NewData([](int, int) { return 0; }, Vector3f(4, 10, 4));
    GameObject* prefab = CreateGameObject("tree", "Transform", nullptr);
    AddComponentByName(*prefab, "CapsuleCollider", nullptr);
    TreePrototype prototype;
    prototype.prefab = PPtr<GameObject>(prefab);
    data->GetTreeDatabase().m_TreePrototypes.push_back(prototype);
    TreeInstance tree;
    tree.position = Vector3f(0.5f, 0, 0.5f);
    tree.widthScale = tree.heightScale = 1;
    tree.index = 0;
    data->GetTreeDatabase().m_TreeInstances.push_back(tree);
    GameObject* go = Terrain(data, Vector3f(0, 0, 0));
    // Without this the messages sent below would not reach the collider, and the loop would pass
    // without testing anything.
    data->AddUser(go);
    auto* collider = Get<TerrainCollider>(go);
    physkit::Shape* shape = collider->GetShape();
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(collider->GetTreeShapes().size(), 1u);
    const int actors = GetDynamicsScene()->GetActorCount();
    for (int flags : {kTerrainHeightmap, kTerrainFlushEverythingImmediately}) {
        data->NotifyUsers(flags);
        // The same address, not merely some shape, is expected: these changes must not rebuild the
        // collider.
        EXPECT_EQ(collider->GetShape(), shape) << flags;
        EXPECT_EQ(collider->GetTreeShapes().size(), 1u) << flags;
        EXPECT_EQ(GetDynamicsScene()->GetActorCount(), actors) << flags;
    }
    // This sends the message alone; the data still exist afterwards. The collider must therefore
    // unlink itself on the message, not because the heightmap has gone. The field and one tree
    // make the two actors that disappear.
    data->NotifyUsers(kTerrainWillBeDestroyed);
    EXPECT_EQ(collider->GetShape(), nullptr);
    EXPECT_TRUE(collider->GetTreeShapes().empty());
    EXPECT_EQ(collider->GetLinkedHeightmap(), nullptr);
    EXPECT_EQ(GetDynamicsScene()->GetActorCount(), actors - 2);
}

TEST_F(TerrainColliderTest, SerializedFormHasNoMaterialAndReadsBack) {
    TerrainData* data = NewData([](int, int) { return 0; }, Vector3f(1, 10, 1));
    GameObject* go = Terrain(data, Vector3f(0, 0, 0));
    auto* collider = Get<TerrainCollider>(go);
    collider->SetCreateTreeColliders(false);
    collider->SetIsTrigger(true);
    std::vector<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    // The writer is bound to the sink before the transfer and completed after it; the bytes are
    // inspected once writing is complete.
    write.GetCachedWriter().InitWrite(sink);
    collider->TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    // Component (game object reference), trigger, enabled, alignment, alignment, terrain data
    // reference, create-tree-colliders: no material reference.
    ASSERT_EQ(bytes.size(), 8u + 4u + 8u + 1u);
    // Offset 8 follows the game object reference: trigger 1, enabled 1 and two bytes of padding,
    // which bring the terrain data reference to offset 12.
    const std::uint8_t flags[4] = {1, 1, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data() + 8, flags, 4), 0);
    std::int32_t ref = 0;
    std::memcpy(&ref, bytes.data() + 12, 4);
    EXPECT_EQ(ref, data->GetInstanceID());
    EXPECT_EQ(bytes.back(), 0u);

    auto* read = static_cast<TerrainCollider*>(CreateObjectFromClassID(
        TerrainCollider::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(read, nullptr);
    // A new collider makes tree colliders by default, so the false found after the read must have
    // come from the bytes.
    EXPECT_TRUE(read->GetCreateTreeColliders());
    MemoryCacheReader source(bytes);
    StreamedBinaryRead reader(0);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    read->TransferRead(reader);
    reader.GetCachedReader().End();
    EXPECT_EQ(read->GetTerrainData(), data->GetInstanceID());
    EXPECT_FALSE(read->GetCreateTreeColliders());
    EXPECT_TRUE(read->GetIsTrigger());
    // This collider was created alone, without a game object, so it is destroyed as a single
    // object.
    DestroySingleObject(read);
}

// How high a bouncy ball dropped onto the terrain at (8, 8) climbs after its first fall.
float BounceHeight(PhysicsManager& manager, std::int32_t ballMaterial) {
    GameObject* ball = CreateGameObject("ball", "Transform", nullptr);
    auto& t = *static_cast<Transform*>(ball->GetTransformComponent());
    t.SetPosition(Vector3f(8, 2, 8));
    AddComponentByName(*ball, "SphereCollider", nullptr);
    AddComponentByName(*ball, "Rigidbody", nullptr);
    // The query by the base class ID finds the SphereCollider added above, so the material can be
    // set through Collider.
    static_cast<Collider*>(ball->QueryComponentOfClass(Collider::kClassID))
        ->SetMaterial(ballMaterial);
    float lowest = 2.0f, climbed = 0.0f;
    for (int n = 0; n < 100; ++n) {
        manager.FixedUpdate();
        // While the ball falls, its height is the lowest so far and the climb stays 0. After the
        // bounce the difference grows: down to 0.5 and back up to 1.7 gives 1.2. Measuring from
        // the start height instead would never show a climb.
        lowest = std::min(lowest, t.GetPosition().y);
        climbed = std::max(climbed, t.GetPosition().y - lowest);
    }
    // The ball is removed so that a second call drops its ball onto an empty terrain again.
    DestroyObjectHighLevel(ball);
    return climbed;
}

TEST_F(TerrainColliderTest, TheSurfaceKeepsTheHeightmapsMaterial) {
    auto* rubber = CreateObjectOfClass<PhysicMaterial>(PhysicMaterial::kClassID);
    rubber->Reset();
    // The bounciness is set after Reset, so the reset cannot undo it.
    rubber->SetBounciness(1.0f);
    TerrainData* data = NewData([](int, int) { return 0; }, Vector3f(1, 10, 1));
    // The heightmap must hold the material before Terrain builds the shape, since the collider has
    // no material of its own to give.
    data->GetHeightmap().GetDefaultPhysicMaterial() = PPtr<PhysicMaterial>(rubber);
    GameObject* go = Terrain(data, Vector3f(0, 0, 0));
    auto* collider = Get<TerrainCollider>(go);
    ASSERT_NE(collider->GetShape(), nullptr);
    const float bouncy = BounceHeight(*m_Manager, rubber->GetInstanceID());
    EXPECT_GT(bouncy, 0.5f);
    // Awaking the collider again leaves the surface's material on the shape.
    collider->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(collider->GetShape(), nullptr);
    // A surface that lost its material in the awake step would return the ball differently, so the
    // second climb is compared with the first.
    EXPECT_NEAR(BounceHeight(*m_Manager, rubber->GetInstanceID()), bouncy, 0.05f);
    EngineLogCapture log;
    collider->SetMaterial(rubber->GetInstanceID());
    EXPECT_EQ(log.CountExact("Setting the Material property is not supported for Colliders of "
                             "type TerrainCollider."),
              1);
    DestroyObjectHighLevel(go);
    // The material goes after the collider whose shape uses it.
    DestroySingleObject(rubber);
}

} // namespace TARNWICK_TEST_UNIT
