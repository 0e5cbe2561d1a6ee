// Particle collision: plane responses, energy loss and kill speed, the plane list, world
// hits through an analytic raycaster with budget windows and the voxel cache, raycast budgets
// across systems, and "OnParticleCollision" once per collider in instance-ID order.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticlesModule.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "SphereRaycaster.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"

namespace {

constexpr int kProbeClassID = 75; // an ID no module of this world registers
// File-wide because the message handler is a plain function with no fixture to write to. Entries
// stay in arrival order, so tests can compare both who was told and in which sequence.
std::vector<std::string> g_Trace;
bool g_DestroyReceivers = false;

// Puts no behaviour on its objects. It exists so that a message sent to a GameObject finds a
// component class with a registered handler, which makes the delivery visible in the trace.
class ParticleProbe : public Component {
public:
    ParticleProbe(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassID() const override { return kProbeClassID; }
};

// Writes one "receiver<-other" entry, so "A<-Sparks" means that A was told about Sparks. The
// payload is read as a GameObject and dereferenced unchecked, as is the receiver's cast to
// Component, so this handler fits only messages that carry a GameObject and go to components.
void Record(Object* receiver, int, MessageData& data) {
    GameObject* self = static_cast<Component*>(receiver)->GetGameObjectPtr();
    g_Trace.push_back(std::string(self->GetName()) + "<-" +
                      data.GetPointer<GameObject>()->GetName());
}

// A sphere raycaster that also keeps the particle index of every ray it was asked.
class RecordingSphere : public SphereRaycaster {
public:
    using SphereRaycaster::SphereRaycaster;
    // Notes the indices before forwarding, so rays that hit nothing are recorded too. The answer
    // itself comes unchanged from the base class.
    int BatchRaycast(const ParticleRay* rays, int rayCount, ParticleRayHit* hits,
                     uint32_t layerMask, bool staticOnly,
                     std::unique_ptr<ParticleRaycastScratch>& scratch) override {
        for (int i = 0; i < rayCount; ++i)
            asked.push_back(rays[i].index);
        lastStaticOnly = staticOnly;
        return SphereRaycaster::BatchRaycast(rays, rayCount, hits, layerMask, staticOnly, scratch);
    }
    // Grows over successive batches. A test that wants the rays of a single pass has to clear it
    // first.
    std::vector<int> asked;
    bool lastStaticOnly = false;
};

class CollisionTest : public EngineWorldTest {
protected:
    // Both hooks are needed for the trace: the class must be registered before CreateGameObject
    // can make a probe by name, and the handler is tied to that same class ID.
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&ParticlesModule()};
        // The probe names Component as its base class, so that record has to exist first. The
        // lookup avoids registering Component a second time when it is already there.
        options.registerClasses = [] {
            if (FindClassRecord(ClassID_Component) == nullptr)
                Component::RegisterClass();
            ::RegisterClass(kProbeClassID, ClassID_Component, "ParticleProbe",
                            sizeof(ParticleProbe), &ProduceObject<ParticleProbe>, false);
        };
        options.registerMessageHandlers = [] {
            RegisterMessageHandler(kProbeClassID, EngineMessages::kOnParticleCollision, &Record);
        };
        return options;
    }
    // The trace outlives a single test, so it is emptied here. This happens before the world
    // starts, which keeps anything recorded during the start.
    void SetUp() override {
        g_Trace.clear();
        g_DestroyReceivers = false;
        EngineWorldTest::SetUp();
    }

    // Builds a system whose only particles are those a test puts in. It is paused and cleared, and
    // its emission is off, so particle counts stay exact. The probe on the same object lets the
    // system's side of a collision message be traced as well.
    ParticleSystem* MakeSystem(const char* name = "Emitter") {
        GameObject* go =
            CreateGameObject(name, "Transform", "ParticleSystem", "ParticleProbe", nullptr);
        auto* system =
            static_cast<ParticleSystem*>(go->QueryComponentExactClass(ParticleSystem::kClassID));
        system->Pause();
        system->Clear(false);
        // World space, so positions passed to Fill can be compared directly with planes and
        // spheres placed in the world.
        system->GetSettings().moveWithTransform = false;
        system->GetEmissionModule().enabled = false;
        system->GetCollisionModule().enabled = true;
        return system;
    }
    // Replaces whatever the system held with n identical particles, so a test can call it again to
    // start over. The position is where the particle stands after its move: with velocity -1 and a
    // step of 0.02, a particle at height 0.005 counts as having come from 0.025.
    static void Fill(ParticleSystem& system, uint32_t n, const Vector3f& position,
                     const Vector3f& velocity) {
        ParticleArrays& p = system.GetParticles();
        p.Resize(n);
        for (uint32_t i = 0; i < n; ++i) {
            p.position[i] = position;
            p.velocity[i] = velocity;
            // With no animated part, the velocity column alone decides the motion that is tested
            // for collision.
            p.animatedVelocity[i] = Vector3f::zero();
            p.rotation[i] = 0.0f;
            p.size[i] = 1.0f;
            p.color[i] = 0xFFFFFFFFu;
            p.randomSeed[i] = i;
            // Remaining and starting lifetime are equal, so the particle has age 0. Tests that
            // need an older one lower the remaining lifetime afterwards.
            p.lifetime[i] = 5.0f;
            p.startLifetime[i] = 5.0f;
        }
    }
    // The transform is left unrotated, so the plane faces along +y. The transform is returned, not
    // the object, because the module's plane slots hold the instance ID of a transform.
    static Transform* MakePlane(const char* name, const Vector3f& at) {
        GameObject* go = CreateGameObject(name, "Transform", nullptr);
        auto* t = static_cast<Transform*>(go->GetTransformComponent());
        t->SetPosition(at);
        return t;
    }
    // One collision pass of one step over every particle, as the update runs it.
    static void Collide(ParticleSystem& system, float step) {
        // The order matters: preparing resolves the plane IDs into the list that the pass then
        // tests. Nothing here ages or moves particles beyond the collision response, and nothing
        // refills the ray budget, so tests set rayBudget themselves before a pass that should cast
        // rays.
        system.GetCollisionModule().PrepareUpdate(system.GetSettings(), system.GetRuntime());
        system.GetCollisionModule().Update(system, system.GetParticles(), 0, step);
        system.GetCollisionModule().FinishUpdate();
    }
};

TEST_F(CollisionTest, PlaneResponsesReflectDampAndFlatten) {
    // The particle ends its move at 0.005, which is 0.005 below the contact height of 0.01 given
    // by the particle radius. The expected height is 0.01 + 0.005 * bounce * (1 - dampen): 0.015
    // for a full bounce, 0.0125 when half is damped, 0.02 for bounce 2.
    struct Case {
        float bounce, dampen;
        float endY;
        Vector3f velocity;
    };
    const Case cases[] = {
        // Mirrored about the contact point at the radius, leaving upwards as fast.
        {1.0f, 0.0f, 0.015f, Vector3f(0.5f, 1.0f, 0.0f)},
        // No bounce: it stays at the contact point and slides along the plane.
        {0.0f, 0.0f, 0.01f, Vector3f(0.5f, 0.0f, 0.0f)},
        // Half the motion is lost: the reflection and the velocity are halved.
        {1.0f, 0.5f, 0.0125f, Vector3f(0.25f, 0.5f, 0.0f)},
        // Bounce 2 doubles the normal part.
        {2.0f, 0.0f, 0.02f, Vector3f(0.5f, 2.0f, 0.0f)},
    };
    Transform* plane = MakePlane("Floor", Vector3f(0, 0, 0));
    for (const Case& c : cases) {
        // A new system for each case keeps the settings and particles of one response out of the
        // next; only the floor is shared.
        ParticleSystem* system = MakeSystem();
        CollisionModule& module = system->GetCollisionModule();
        module.planes[0] = plane->GetInstanceID();
        module.bounce = c.bounce;
        module.dampen = c.dampen;
        // Messages are on so that the empty event list checked below comes from the plane hit
        // itself and not from recording being off.
        module.collisionMessages = true;
        Fill(*system, 1, Vector3f(0, 0.005f, 0), Vector3f(0.5f, -1.0f, 0));
        Collide(*system, 0.02f);
        const ParticleArrays& p = system->GetParticles();
        ASSERT_EQ(p.GetCount(), 1u);
        EXPECT_NEAR(p.position[0].y, c.endY, 1e-6f) << c.bounce << " " << c.dampen;
        EXPECT_NEAR(p.velocity[0].x, c.velocity.x, 1e-6f);
        EXPECT_NEAR(p.velocity[0].y, c.velocity.y, 1e-6f);
        // Planes never record collision events.
        EXPECT_TRUE(system->GetCollisionEvents().Current().empty());
    }
}

TEST_F(CollisionTest, EnergyLossAndKillSpeedKillWithDeathSubEmitters) {
    Transform* plane = MakePlane("Floor", Vector3f(0, 0, 0));
    ParticleSystem* system = MakeSystem();
    ParticleSystem* target = MakeSystem("Target");
    target->GetCollisionModule().enabled = false;
    target->GetEmissionModule().enabled = true;
    // Rate 0 with one burst of 3 at time 0 makes the sub-emitter's output countable: a death adds
    // exactly 3 particles.
    target->GetEmissionModule().rate.scalar = 0.0f;
    target->GetEmissionModule().burstCountUsed = 1;
    target->GetEmissionModule().burstTime[0] = 0.0f;
    target->GetEmissionModule().burstCount[0] = 3;
    system->GetSubModule().enabled = true;
    system->GetSubModule().SetTarget(kSubEmitterDeath, 0, target->GetInstanceID());
    // Called after the target and its burst are set up and before the first pass that can kill a
    // particle.
    system->BuildSubEmitterSnapshots();
    CollisionModule& module = system->GetCollisionModule();
    module.planes[0] = plane->GetInstanceID();
    module.energyLossOnCollision = 0.5f;
    Fill(*system, 1, Vector3f(0, 0.005f, 0), Vector3f(0, -1, 0));
    // The loss is a share of the starting lifetime, not of what remains: 0.5 * 5 = 2.5, so the
    // first hit leaves 4.9 - 2.5 = 2.4. A share of the remainder would leave 2.45.
    system->GetParticles().lifetime[0] = 4.9f; // early in a 5 s life
    Collide(*system, 0.02f);
    ASSERT_EQ(system->GetParticleCount(), 1u);
    EXPECT_NEAR(system->GetParticles().lifetime[0], 2.4f, 1e-5f);
    // The first bounce lifted the particle and turned it upwards, so it is put back to hit again.
    // This time 2.4 - 2.5 falls below zero and the particle dies.
    system->GetParticles().position[0] = Vector3f(0, 0.005f, 0);
    system->GetParticles().velocity[0] = Vector3f(0, -1, 0);
    Collide(*system, 0.02f);
    EXPECT_EQ(system->GetParticleCount(), 0u);
    // The burst lands in the target's staging particles, so that is where it is counted; the
    // target itself is not updated in this test.
    EXPECT_EQ(target->GetStagingParticles().GetCount(), 3u);

    // Leaving a collision slower than the kill speed kills.
    module.energyLossOnCollision = 0.0f;
    module.minKillSpeed = 2.0f;
    Fill(*system, 2, Vector3f(0, 0.005f, 0), Vector3f(0, -1, 0));
    // The first particle leaves at speed 1, below the limit of 2, and dies. The second leaves at 3
    // and survives, moving down to index 0, which is why the check below reads that slot.
    system->GetParticles().velocity[1] = Vector3f(0, -3, 0);
    Collide(*system, 0.02f);
    ASSERT_EQ(system->GetParticleCount(), 1u);
    EXPECT_NEAR(system->GetParticles().velocity[0].y, 3.0f, 1e-6f);
}

// The module keeps instance IDs, so a destroyed transform simply fails to resolve when the list is
// built. The survivors close the gaps without changing order: heights 0 to 5 without 1 and 4 give
// 0, 2, 3, 5.
TEST_F(CollisionTest, DestroyedPlaneTransformsAreLeftOutInSlotOrder) {
    ParticleSystem* system = MakeSystem();
    CollisionModule& module = system->GetCollisionModule();
    std::vector<Transform*> planes;
    for (int i = 0; i < 6; ++i) {
        planes.push_back(MakePlane("Plane", Vector3f(0, float(i), 0)));
        module.planes[i] = planes.back()->GetInstanceID();
    }
    DestroyObjectHighLevel(planes[1]->GetGameObjectPtr());
    DestroyObjectHighLevel(planes[4]->GetGameObjectPtr());
    module.PrepareUpdate(system->GetSettings(), system->GetRuntime());
    const std::vector<CollisionPlane>& built = module.GetPlanes();
    ASSERT_EQ(built.size(), 4u);
    const float heights[4] = {0, 2, 3, 5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(built[i].normal.y, 1.0f);
        // The distance is the constant of the plane equation normal · point + distance = 0, hence
        // the negative height: the plane at height 3 stores -3.
        EXPECT_FLOAT_EQ(built[i].distance, -heights[i]);
    }
}

TEST_F(CollisionTest, WorldWindowsWalkThroughTheParticlesWithinTheBudget) {
    // The sphere lies far below the particles, out of reach of their rays, so no bounce disturbs
    // the counts.
    RecordingSphere sphere(Vector3f(0, -100, 0), 1.0f, 5);
    ScopedServiceInstall<ParticlePhysicsServices> install(ParticlePhysicsServicesSlot(), sphere);
    ParticleSystem* system = MakeSystem();
    CollisionModule& module = system->GetCollisionModule();
    module.type = 1;
    module.quality = 1;
    Fill(*system, 250, Vector3f(0, 5, 0), Vector3f(0, -1, 0));
    // With 250 particles and 100 rays a frame, the windows start at 0, 100 and 200. The third
    // holds only the last 50 particles and does not wrap within the frame; the fourth starts over
    // at 0.
    const int firstRays[] = {0, 100, 200, 0};
    const uint32_t counts[] = {100, 100, 50, 100};
    for (int frame = 0; frame < 4; ++frame) {
        sphere.asked.clear();
        // A pass uses up the budget, so it is refilled for each frame. The position of the window
        // is kept in the system between passes and is left alone here.
        system->GetRuntime().rayBudget = 100;
        Collide(*system, 0.02f);
        ASSERT_FALSE(sphere.asked.empty()) << frame;
        EXPECT_EQ(sphere.asked.front(), firstRays[frame]);
        EXPECT_EQ(module.GetLastRaycastCount(), counts[frame]);
        // Particles outside the window are counted as looked up in the cache, whether or not it
        // holds a surface for them.
        EXPECT_EQ(module.GetLastCachedCount(), 250u - counts[frame]);
        EXPECT_TRUE(sphere.lastStaticOnly);
    }
    // A second step in the same frame finds the budget used up.
    sphere.asked.clear();
    Collide(*system, 0.02f);
    EXPECT_TRUE(sphere.asked.empty());
    EXPECT_EQ(module.GetLastRaycastCount(), 0u);
}

// Values outside a range move to its nearest end, while NaN and both infinities become the field's
// default. An infinite energy loss therefore reads as 0, not as the largest loss. A negative kill
// speed and a voxel size of 7 pass through unchanged.
TEST(CollisionModuleValidate, ClampsAndReadsValuesThatAreNotFiniteAsDefaults) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        // A pointer to member lets one loop set and check a different field for each row.
        float CollisionModule::*field;
        float stored;
        float expected;
    };
    const Case cases[] = {
        {&CollisionModule::dampen, 1.5f, 1.0f},
        {&CollisionModule::dampen, nan, 0.0f},
        {&CollisionModule::bounce, 3.0f, 2.0f},
        {&CollisionModule::bounce, -1.0f, 0.0f},
        {&CollisionModule::bounce, nan, 1.0f},
        {&CollisionModule::energyLossOnCollision, -0.5f, 0.0f},
        {&CollisionModule::energyLossOnCollision, inf, 0.0f},
        {&CollisionModule::minKillSpeed, -3.0f, -3.0f},
        {&CollisionModule::minKillSpeed, nan, 0.0f},
        {&CollisionModule::particleRadius, 0.001f, 0.01f},
        {&CollisionModule::particleRadius, nan, 0.01f},
        {&CollisionModule::voxelSize, 7.0f, 7.0f},
        {&CollisionModule::voxelSize, -inf, 0.5f},
    };
    for (const Case& c : cases) {
        CollisionModule module;
        module.*c.field = c.stored;
        module.Validate();
        EXPECT_EQ(module.*c.field, c.expected) << "stored " << c.stored;
    }
}

TEST_F(CollisionTest, WorldHitsBounceAndAreCachedForParticlesOutsideTheBudget) {
    RecordingSphere sphere(Vector3f(0, 0, 0), 1.0f, 5);
    ScopedServiceInstall<ParticlePhysicsServices> install(ParticlePhysicsServicesSlot(), sphere);
    ParticleSystem* system = MakeSystem();
    CollisionModule& module = system->GetCollisionModule();
    module.type = 1;

    // High quality: the exact motion of the step is raycast.
    Fill(*system, 1, Vector3f(0, 0.99f, 0), Vector3f(0, -1, 0));
    system->GetRuntime().rayBudget = 1;
    Collide(*system, 0.02f);
    EXPECT_NEAR(system->GetParticles().velocity[0].y, 1.0f, 1e-5f);
    EXPECT_GT(system->GetParticles().position[0].y, 1.0f);

    // Medium quality: one particle raycasts and stores the surface; the next, in the same
    // voxel moving the same way, is answered from the cache without a ray.
    module.quality = 1;
    module.voxelSize = 0.5f;
    // The first is raycast (its ray lengthened to 2 units reaches the sphere); the second,
    // in the same voxel, crosses the surface in this step.
    Fill(*system, 2, Vector3f(0.1f, 0.98f, 0.1f), Vector3f(0, -1, 0));
    // This particle moves from 1.12 to 1.1 and stays clear of the sphere, whose surface here is at
    // about 0.99. The other one goes from 1.0 to 0.98 and crosses it.
    system->GetParticles().position[0] = Vector3f(0.1f, 1.1f, 0.1f);
    system->GetRuntime().rayBudget = 1;
    // The earlier pass may have moved the cursor. Starting at 0 gives the single ray to the first
    // particle and leaves the second one to the cache.
    system->GetRuntime().rayCursor = 0;
    Collide(*system, 0.02f);
    EXPECT_EQ(module.GetCache().Size(), 1u);
    EXPECT_EQ(module.GetLastCachedCount(), 1u);
    EXPECT_GT(system->GetParticles().velocity[1].y, 0.0f) << "the cached particle bounced";

    // Without a raycaster the world pass leaves the particles alone.
    NullParticlePhysicsServices nothing;
    ScopedServiceInstall<ParticlePhysicsServices> none(ParticlePhysicsServicesSlot(), nothing);
    Fill(*system, 1, Vector3f(0, 0.99f, 0), Vector3f(0, -1, 0));
    module.quality = 0;
    Collide(*system, 0.02f);
    EXPECT_EQ(system->GetParticles().velocity[0].y, -1.0f);
}

TEST_F(CollisionTest, EachColliderHearsOnceAFrameInInstanceIDOrder) {
    ParticleSystem* system = MakeSystem("Sparks");
    CollisionModule& module = system->GetCollisionModule();
    module.type = 1;
    module.collisionMessages = true;
    GameObject* a = CreateGameObject("A", "Transform", "ParticleProbe", nullptr);
    GameObject* b = CreateGameObject("B", "Transform", "ParticleProbe", nullptr);
    GameObject* gone = CreateGameObject("Gone", "Transform", "ParticleProbe", nullptr);
    const int idA = a->GetTransformComponent()->GetInstanceID();
    const int idB = b->GetTransformComponent()->GetInstanceID();
    const int idGone = gone->GetTransformComponent()->GetInstanceID();
    // Ten events on A, two on B (the larger ID first), one on a collider about to go.
    ParticleCollisionEventBuffer& events = system->GetCollisionEvents();
    // Sorted by value because the IDs need not follow the order of creation. The events are then
    // added with the larger ID first, so only sorting can produce the expected order.
    const int high = std::max(idA, idB), low = std::min(idA, idB);
    for (int i = 0; i < 10; ++i)
        events.Add({Vector3f::zero(), Vector3f(0, 1, 0), Vector3f::zero(), high});
    events.Add({Vector3f::zero(), Vector3f(0, 1, 0), Vector3f::zero(), idGone});
    events.Add({Vector3f::zero(), Vector3f(0, 1, 0), Vector3f::zero(), low});
    events.Add({Vector3f::zero(), Vector3f(0, 1, 0), Vector3f::zero(), low});
    events.Sort();
    // Its event is still in the buffer when the frame ends, but the ID no longer resolves, so
    // neither side hears about it.
    DestroyObjectHighLevel(gone);
    system->GetRuntime().playing = true;
    system->AddToManager();
    ParticleSystem::BeginUpdateAll(0.02f);
    ParticleSystem::EndUpdateAll();
    const std::string lowName = low == idA ? "A" : "B", highName = low == idA ? "B" : "A";
    // For each collider the system's object is told first, then the collider's. The ten and two
    // hits shrink to one pair each.
    const std::vector<std::string> expected = {"Sparks<-" + lowName, lowName + "<-Sparks",
                                               "Sparks<-" + highName, highName + "<-Sparks"};
    EXPECT_EQ(g_Trace, expected);
    // The next frame has nothing left to send.
    g_Trace.clear();
    ParticleSystem::BeginUpdateAll(0.02f);
    ParticleSystem::EndUpdateAll();
    EXPECT_TRUE(g_Trace.empty());
}

// The frame's end is gated by "collisionMessages" alone: a module switched off after its hits
// still delivers them at that frame's end, and they never come back in a later frame.
TEST_F(CollisionTest, AModuleSwitchedOffStillSendsItsFramesEventsOnce) {
    ParticleSystem* system = MakeSystem("Sparks");
    system->GetCollisionModule().type = 1;
    system->GetCollisionModule().collisionMessages = true;
    GameObject* a = CreateGameObject("A", "Transform", "ParticleProbe", nullptr);
    const int idA = a->GetTransformComponent()->GetInstanceID();
    // No particles are filled in, so this event is the only one the update can deliver.
    system->GetCollisionEvents().Add({Vector3f::zero(), Vector3f(0, 1, 0), Vector3f::zero(), idA});
    system->GetCollisionModule().enabled = false;
    system->GetRuntime().playing = true;
    system->AddToManager();
    ParticleSystem::BeginUpdateAll(0.02f);
    ParticleSystem::EndUpdateAll();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"Sparks<-A", "A<-Sparks"}));
    g_Trace.clear();
    system->GetCollisionModule().enabled = true;
    ParticleSystem::BeginUpdateAll(0.02f);
    ParticleSystem::EndUpdateAll();
    EXPECT_TRUE(g_Trace.empty());
}

// Hits of a frame whose messages were switched off before its end are dropped by the next
// pass of the module: switching messages on again later never sends them.
TEST_F(CollisionTest, HitsKeptWhileMessagesAreOffAreNeverSentLater) {
    ParticleSystem* system = MakeSystem("Sparks");
    CollisionModule& module = system->GetCollisionModule();
    module.type = 1;
    module.collisionMessages = true;
    // A particle at rest gives the pass something to run on without producing hits of its own.
    // With 5 s to live it outlasts the three short frames.
    Fill(*system, 1, Vector3f::zero(), Vector3f::zero());
    GameObject* a = CreateGameObject("A", "Transform", "ParticleProbe", nullptr);
    const int idA = a->GetTransformComponent()->GetInstanceID();
    system->GetRuntime().playing = true;
    system->AddToManager();
    ParticleSystem::BeginUpdateAll(0.02f);
    ASSERT_TRUE(system->GetParticles().GetCollisionEventsEnabled());
    // A hit of this frame, then a script turns the messages off before the frame's end.
    system->GetCollisionEvents().Add({Vector3f::zero(), Vector3f(0, 1, 0), Vector3f::zero(), idA});
    module.collisionMessages = false;
    ParticleSystem::EndUpdateAll();
    // This pass sees messages off, clears the recording flag on the particles and empties the
    // buffer, so nothing is left when messages come back on.
    ParticleSystem::BeginUpdateAll(0.02f);
    ParticleSystem::EndUpdateAll();
    EXPECT_FALSE(system->GetParticles().GetCollisionEventsEnabled());
    EXPECT_TRUE(system->GetCollisionEvents().Current().empty());
    module.collisionMessages = true;
    ParticleSystem::BeginUpdateAll(0.02f);
    ParticleSystem::EndUpdateAll();
    EXPECT_TRUE(g_Trace.empty());
    ASSERT_EQ(system->GetParticles().GetCount(), 1u); // the pass did run on the particle
}

TEST_F(CollisionTest, ReceiversCannotDestroyObjectsWhileMessagesAreSent) {
    ParticleSystem* system = MakeSystem("Sparks");
    system->GetCollisionModule().type = 1;
    system->GetCollisionModule().collisionMessages = true;
    GameObject* a = CreateGameObject("A", "Transform", "ParticleProbe", nullptr);
    const int idA = a->GetTransformComponent()->GetInstanceID();
    // IDs are kept so the objects can be looked up after the update without relying on pointers.
    const int systemObject = system->GetGameObjectPtr()->GetInstanceID();
    for (int i = 0; i < 3; ++i)
        system->GetCollisionEvents().Add(
            {Vector3f::zero(), Vector3f(0, 1, 0), Vector3f::zero(), idA});
    system->GetRuntime().playing = true;
    system->AddToManager();
    g_DestroyReceivers = true;
    EngineLogCapture quiet; // the refused destructions are reported as errors
    ParticleSystem::BeginUpdateAll(0.02f);
    ParticleSystem::EndUpdateAll();
    g_DestroyReceivers = false;
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"Sparks<-A", "A<-Sparks"}));
    EXPECT_NE(ResolveInstanceID(systemObject), nullptr);
    EXPECT_NE(ResolveInstanceID(idA), nullptr);
    EXPECT_FALSE(GetDisableImmediateDestruction());
}

// High quality gets a ray for each of its 7 particles, outside the shared budget. Of the 4 shared
// rays, Small needs only 1 of its 2, so Large ends with 2 + 1 = 3. A system that collides with
// planes gets none.
TEST_F(CollisionTest, LimitedSystemsShareTheQualityBudget) {
    ParticleSystem* high = MakeSystem("High");
    ParticleSystem* small = MakeSystem("Small");
    ParticleSystem* large = MakeSystem("Large");
    ParticleSystem* planes = MakeSystem("Planes");
    for (ParticleSystem* s : {high, small, large}) {
        s->GetCollisionModule().type = 1;
        s->GetCollisionModule().quality = 1;
    }
    high->GetCollisionModule().quality = 0;
    Fill(*high, 7, Vector3f::zero(), Vector3f::zero());
    Fill(*small, 1, Vector3f::zero(), Vector3f::zero());
    Fill(*large, 10, Vector3f::zero(), Vector3f::zero());
    Fill(*planes, 5, Vector3f::zero(), Vector3f::zero());
    for (ParticleSystem* s : {high, small, large, planes})
        s->AddToManager();
    // Without quality settings the default budget of 4 is shared: 2 each, then the rest.
    ParticleSystem::AssignRaycastBudgets();
    EXPECT_EQ(high->GetRayBudget(), 7);
    EXPECT_EQ(small->GetRayBudget(), 1);
    EXPECT_EQ(large->GetRayBudget(), 3);
    EXPECT_EQ(planes->GetRayBudget(), 0);
}

// The turn comes on the fifth call and again on the tenth. It then gets 3 rays, one per particle,
// since that is under the shared budget of 4.
TEST_F(CollisionTest, LowQualityCollidesInOneFrameOutOfFive) {
    ParticleSystem* low = MakeSystem("Low");
    low->GetCollisionModule().type = 1;
    low->GetCollisionModule().quality = 2;
    Fill(*low, 3, Vector3f::zero(), Vector3f::zero());
    low->AddToManager();
    std::vector<int> budgets;
    for (int frame = 0; frame < 10; ++frame) {
        ParticleSystem::AssignRaycastBudgets();
        budgets.push_back(low->GetRayBudget());
    }
    EXPECT_EQ(budgets, (std::vector<int>{0, 0, 0, 0, 3, 0, 0, 0, 0, 3}));
    // Back to medium quality: a candidate in every frame.
    low->GetCollisionModule().quality = 1;
    // Two calls in a row are checked, because a single 3 could also come from a system that is
    // still waiting for its turn.
    ParticleSystem::AssignRaycastBudgets();
    EXPECT_EQ(low->GetRayBudget(), 3);
    ParticleSystem::AssignRaycastBudgets();
    EXPECT_EQ(low->GetRayBudget(), 3);
}

} // namespace
