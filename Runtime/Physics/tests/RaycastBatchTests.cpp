// Segment batches and the single raycast for engine code outside physics.
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Particles/ParticlePhysicsServices.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticlesModule.h"
#include "Physics/Collider.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/RaycastBatch.h"
#include "Physics/Rigidbody.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Testing/EngineWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

// Checks segment batches, the single raycast and the particle code's route into both, using box
// colliders in a freshly booted world. Each test places boxes, casts segments whose hits can be
// worked out from box centres and half sizes, and compares collider IDs, body IDs and points with
// those values. The particle tests go through the services slot instead of calling the batch
// directly. The derived fixture boots the particles module as well and runs a whole update, so
// that a collision goes from the particle system into physics and comes back as a velocity change
// and an event.
class RaycastBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&PhysicsModule()};
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        // The manager needs a booted world to be created in. It gets its defaults from Reset and
        // is in the context before its awake runs.
        auto* manager = static_cast<PhysicsManager*>(CreateObjectFromClassID(
            PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        manager->Reset();
        SetManagerInContext(kPhysicsManager, manager);
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    void TearDown() override {
        // The context must let go of the manager while the world still exists; resetting the world
        // first would leave the slot filled during the teardown.
        SetManagerInContext(kPhysicsManager, nullptr);
        m_World.reset();
    }
    // `size` is the full edge length: size 1 at z = 5 spans z 4.5 to 5.5. No Rigidbody is added,
    // so the box counts as static until a test gives it one.
    static BoxCollider* Box(const Vector3f& at, float size) {
        GameObject* go = CreateGameObject("box", "Transform", nullptr);
        static_cast<Transform*>(go->GetTransformComponent())->SetPosition(at);
        auto* box = static_cast<BoxCollider*>(AddComponentByName(*go, "BoxCollider", nullptr));
        box->SetSize(Vector3f(size, size, size));
        return box;
    }
    static PhysicsRaySegment Segment(const Vector3f& a, const Vector3f& b) {
        PhysicsRaySegment s;
        s.start = a;
        s.end = b;
        return s;
    }
    std::unique_ptr<EngineWorld> m_World;
};

TEST_F(RaycastBatchTest, NearestSolidHitPerSegment) {
    BoxCollider* nearBox = Box(Vector3f(0, 0, 5), 1);
    Box(Vector3f(0, 0, 8), 1);
    BoxCollider* trigger = Box(Vector3f(3, 0, 2), 1);
    trigger->SetIsTrigger(true);
    BoxCollider* behind = Box(Vector3f(3, 0, 6), 1);
    std::vector<PhysicsRaySegment> segments = {
        Segment(Vector3f(0, 0, 0), Vector3f(0, 0, 10)),   // two boxes: the nearer
        Segment(Vector3f(3, 0, 0), Vector3f(3, 0, 10)),   // a trigger in front: passed
        Segment(Vector3f(50, 0, 0), Vector3f(50, 0, 10)), // nothing there
        Segment(Vector3f(0, 0, 0), Vector3f(0, 0, 0)),    // zero length
    };
    // One slot per segment is enough, because a segment yields at most its nearest hit.
    std::vector<PhysicsBatchHit> results(segments.size());
    // Four segments give two hits. Misses take no slot, so the hits are packed at the front and
    // `segment` tells which input each belongs to. The mask ~0u has every bit set.
    ASSERT_EQ(
        PhysicsBatchIntersect(segments.data(), int(segments.size()), results.data(), ~0u, false),
        2);
    EXPECT_EQ(results[0].segment, 0);
    EXPECT_EQ(results[0].hit.colliderID, nearBox->GetInstanceID());
    // No body: the collider's ID twice.
    EXPECT_EQ(results[0].hit.bodyID, nearBox->GetInstanceID());
    EXPECT_FLOAT_EQ(results[0].hit.point.z, 4.5f);
    EXPECT_EQ(results[1].segment, 1);
    EXPECT_EQ(results[1].hit.colliderID, behind->GetInstanceID());
    // Static only: a body's collider is left out.
    AddComponentByName(*nearBox->GetGameObjectPtr(), "Rigidbody", nullptr);
    // The box at z = 5 now has a body, so the static-only batch passes it and still finds one hit,
    // the box at z = 8.
    ASSERT_EQ(PhysicsBatchIntersect(segments.data(), 1, results.data(), ~0u, true), 1);
    EXPECT_NE(results[0].hit.colliderID, nearBox->GetInstanceID());
    ASSERT_EQ(PhysicsBatchIntersect(segments.data(), 1, results.data(), ~0u, false), 1);
    // With a body attached, bodyID is the Rigidbody's ID and no longer repeats the collider's.
    EXPECT_EQ(results[0].hit.bodyID, nearBox->GetGameObjectPtr()
                                         ->QueryComponentExactClass(Rigidbody::kClassID)
                                         ->GetInstanceID());
    // Far from everything: nothing.
    EXPECT_EQ(PhysicsBatchIntersect(&segments[2], 1, results.data(), ~0u, false), 0);
    PhysicsRayHit hit;
    // The single raycast takes a direction and a length rather than an end point. It meets the box
    // that now has a body, at 5 - 0.5 = 4.5; no physics step has run, so the box has not moved.
    ASSERT_TRUE(PhysicsRaycast(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 100.0f, ~0u, hit));
    EXPECT_FLOAT_EQ(hit.point.z, 4.5f);
}

// More than 256 shapes around the segments: every one is still tested.
TEST_F(RaycastBatchTest, EveryCandidateIsTestedBeyondTwoHundredFiftySix) {
    // Boxes 0.5 wide stand 1 apart, so the vertical segment at x = i can meet box i only, and a
    // skipped candidate would lower the count.
    for (int i = 0; i < 300; ++i)
        Box(Vector3f(float(i), 0, 0), 0.5f);
    std::vector<PhysicsRaySegment> segments;
    for (int i = 0; i < 300; ++i)
        segments.push_back(Segment(Vector3f(float(i), 5, 0), Vector3f(float(i), -5, 0)));
    std::vector<PhysicsBatchHit> results(segments.size());
    ASSERT_EQ(
        PhysicsBatchIntersect(segments.data(), int(segments.size()), results.data(), ~0u, false),
        300);
    // Segments come down from y = 5 and enter through the top face, at half of 0.5.
    for (int i = 0; i < 300; ++i)
        EXPECT_FLOAT_EQ(results[std::size_t(i)].hit.point.y, 0.25f) << i;
}

// Batches on two workers at once give what one thread gives.
TEST_F(RaycastBatchTest, ConcurrentBatchesAgree) {
    for (int i = 0; i < 40; ++i)
        Box(Vector3f(float(i), 0, 0), 0.5f);
    std::vector<PhysicsRaySegment> segments;
    for (int i = 0; i < 40; ++i)
        segments.push_back(Segment(Vector3f(float(i), 5, 0), Vector3f(float(i), -5, 0)));
    // Each thread has its own results and count; only the segments are shared, and they are just
    // read.
    std::vector<PhysicsBatchHit> a(segments.size()), b(segments.size());
    int na = 0, nb = 0;
    std::thread first([&] {
        for (int k = 0; k < 20; ++k)
            na = PhysicsBatchIntersect(segments.data(), 40, a.data(), ~0u, false);
    });
    std::thread second([&] {
        for (int k = 0; k < 20; ++k)
            nb = PhysicsBatchIntersect(segments.data(), 40, b.data(), ~0u, false);
    });
    // Both joins must come before the counts and results are read, since these are plain variables
    // written by the threads.
    first.join();
    second.join();
    EXPECT_EQ(na, 40);
    EXPECT_EQ(nb, 40);
    // Comparing by index also requires both batches to return their hits in the same order.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(a[std::size_t(i)].hit.colliderID, b[std::size_t(i)].hit.colliderID);
}

// Particles reach physics through their slot: gravity from the manager, raycasts through the
// batches, each hit carrying the caller's particle index and the collider's ID.
TEST_F(RaycastBatchTest, ParticlesGetGravityAndHitsThroughTheirSlot) {
    ParticlePhysicsServices& services = ParticlePhysicsServicesSlot().Get();
    ASSERT_TRUE(services.HasRaycaster());
    // A value unlike the default gravity shows that the particle side reads the manager's current
    // setting.
    GetPhysicsManagerPtr()->SetGravity(Vector3f(0, -3, 0));
    Vector3f gravity(0, 0, 0);
    ASSERT_TRUE(services.GetGravity(gravity));
    EXPECT_EQ(gravity.y, -3.0f);
    EXPECT_EQ(GetParticleGravity().y, -3.0f);

    BoxCollider* box = Box(Vector3f(0, 0, 5), 1);
    // The ray at x = 5 misses the box, which spans x -0.5 to 0.5. The second ray's hit therefore
    // lands in hits[0] and carries 42, the caller's number, not its array position 1.
    const ParticleRay rays[] = {{41, Vector3f(5, 0, 0), Vector3f(5, 0, 10)},
                                {42, Vector3f(0, 0, 0), Vector3f(0, 0, 10)}};
    ParticleRayHit hits[2];
    // A scratch of another implementation is replaced; the batch's own is kept and reused.
    struct Foreign : ParticleRaycastScratch {};
    std::unique_ptr<ParticleRaycastScratch> scratch = std::make_unique<Foreign>();
    for (int round = 0; round < 2; ++round) {
        // Compared in the second round only: the first call has to swap the foreign scratch for
        // its own, the second has to keep that one.
        const ParticleRaycastScratch* before = scratch.get();
        ASSERT_EQ(services.BatchRaycast(rays, 2, hits, ~0u, false, scratch), 1);
        EXPECT_EQ(hits[0].rayIndex, 42);
        EXPECT_EQ(hits[0].colliderInstanceID, box->GetInstanceID());
        EXPECT_NEAR(hits[0].point.z, 4.5f, 1e-4f);
        // The normal faces back along the ray, out of the box's near side.
        EXPECT_NEAR(hits[0].normal.z, -1.0f, 1e-4f);
        ASSERT_NE(scratch, nullptr);
        EXPECT_EQ(dynamic_cast<Foreign*>(scratch.get()), nullptr);
        if (round == 1) {
            EXPECT_EQ(scratch.get(), before);
        }
    }

    ParticleRayHit single;
    EXPECT_TRUE(services.Raycast(Vector3f(0, 0, 0), Vector3f(0, 0, 10), ~0u, single));
    EXPECT_EQ(single.colliderInstanceID, box->GetInstanceID());
    // Both vectors are end points: a segment ending at z = 3 stops short of the face at 4.5.
    EXPECT_FALSE(services.Raycast(Vector3f(0, 0, 0), Vector3f(0, 0, 3), ~0u, single));
}

// A particle system with world collision bounces off a real collider through the physics
// module's batch, and records the hit for "OnParticleCollision".
class ParticleWorldCollisionTest : public RaycastBatchTest {
protected:
    // Replaces the base setup without calling it, because the module list is fixed when the world
    // is built. The inherited TearDown still applies.
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&PhysicsModule(), &ParticlesModule()};
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        auto* manager = static_cast<PhysicsManager*>(CreateObjectFromClassID(
            PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        manager->Reset();
        SetManagerInContext(kPhysicsManager, manager);
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
};

TEST_F(ParticleWorldCollisionTest, ParticlesBounceOffColliders) {
    BoxCollider* box = Box(Vector3f(0, 0, 0), 2); // top face at y = 1
    GameObject* go = CreateGameObject("Sparks", "Transform", "ParticleSystem", nullptr);
    auto* system =
        static_cast<ParticleSystem*>(go->QueryComponentExactClass(ParticleSystem::kClassID));
    system->Pause();
    system->GetSettings().moveWithTransform = false;
    CollisionModule& collision = system->GetCollisionModule();
    collision.enabled = true;
    collision.type = 1;
    collision.collisionMessages = true;
    ParticleArrays& p = system->GetParticles();
    p.Resize(1);
    // One step of 0.02 at speed 1 would take the particle from 1.01 to 0.99, through the face at y
    // = 1, so the collision falls within the single update.
    p.position[0] = Vector3f(0, 1.01f, 0);
    p.velocity[0] = Vector3f(0, -1, 0);
    p.animatedVelocity[0] = Vector3f::zero();
    p.rotation[0] = 0.0f;
    p.size[0] = 1.0f;
    p.color[0] = 0xFFFFFFFFu;
    p.randomSeed[0] = 1;
    p.lifetime[0] = p.startLifetime[0] = 5.0f;
    // The particle is placed by hand, so the system must count as playing, yet neither restart nor
    // emit; the count checked below stays 1.
    system->GetRuntime().playing = true;
    system->GetRuntime().needsRestart = false;
    system->GetRuntime().stopEmitting = true;
    system->AddToManager();

    ParticleSystem::BeginUpdateAll(0.02f);
    // High quality: one ray per particle, so the system ran in the group the pass waited for.
    EXPECT_EQ(system->GetRayBudget(), 1);
    // Results are read only after the end call, which completes the update begun above.
    ParticleSystem::EndUpdateAll();
    ASSERT_EQ(system->GetParticleCount(), 1u);
    // The speed is reversed in full, from -1 to 1: the module's untouched settings take nothing
    // away in the bounce.
    EXPECT_NEAR(system->GetParticles().velocity[0].y, 1.0f, 1e-4f);
    EXPECT_GT(system->GetParticles().position[0].y, 1.0f);
    const std::vector<ParticleCollisionEvent>& sent = system->GetCollisionEvents().Previous();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].colliderInstanceID, box->GetInstanceID());
    // The event holds the point on the box's face, not the particle's position before or after the
    // step.
    EXPECT_NEAR(sent[0].intersection.y, 1.0f, 1e-3f);
}

} // namespace
