// Sub-emitters: resolving the six references, death and birth triggers in and outside the job
// pass, the command buffer's capacity, the catch-up of late commands and the chain lifetime
// over reference cycles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Jobs/JobScheduler.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticlesModule.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Testing/EngineWorldTest.h"
#include "Time/TimeManager.h"

namespace {

class SubEmitterTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&ParticlesModule()};
        options.registerClasses = [] { TimeManager::RegisterClass(); };
        options.init = [] {
            SetManagerInContext(kTimeManager,
                                CreateObjectFromClassID(TimeManager::kClassID, 0, kMemBaseObject,
                                                        kCreateObjectDefault));
        };
        options.shutdown = [] {
            Object* manager = GetManagerFromContext(kTimeManager);
            SetManagerInContext(kTimeManager, nullptr);
            DestroySingleObject(manager);
        };
        return options;
    }

    // A paused system in world space that emits nothing of its own.
    ParticleSystem* MakeSystem(const char* name = "Emitter") {
        GameObject* go = CreateGameObject(name, "Transform", "ParticleSystem", nullptr);
        auto* system =
            static_cast<ParticleSystem*>(go->QueryComponentExactClass(ParticleSystem::kClassID));
        system->Pause();
        system->Clear(false);
        system->GetSettings().moveWithTransform = false;
        system->GetSettings().randomSeed = 99;
        system->GetInitialModule().Reseed(system->GetSettings());
        system->GetShapeModule().enabled = false;
        system->GetEmissionModule().rate.scalar = 0.0f;
        system->GetEmissionModule().burstCountUsed = 0;
        system->GetInitialModule().maxNumParticles = 100000;
        return system;
    }
    // A target that emits a burst of `burst` particles at time 0 and nothing else.
    ParticleSystem* MakeBurstTarget(uint16_t burst) {
        ParticleSystem* target = MakeSystem("Target");
        EmissionModule& emission = target->GetEmissionModule();
        emission.burstCountUsed = 1;
        emission.burstTime[0] = 0.0f;
        emission.burstCount[0] = burst;
        return target;
    }
    // n particles at rest at the origin with the given remaining and start lifetimes.
    static void Fill(ParticleSystem& system, uint32_t n, float lifetime, float startLifetime) {
        ParticleArrays& p = system.GetParticles();
        p.Resize(n);
        for (uint32_t i = 0; i < n; ++i) {
            p.position[i] = Vector3f(float(i), 0, 0);
            p.velocity[i] = Vector3f(0, 0, 1);
            p.animatedVelocity[i] = Vector3f::zero();
            p.rotation[i] = 0.0f;
            p.size[i] = 1.0f;
            p.color[i] = 0xFFFFFFFFu;
            p.randomSeed[i] = i;
            p.lifetime[i] = lifetime;
            p.startLifetime[i] = startLifetime;
        }
    }
    static void Link(ParticleSystem& from, int kind, int slot, ParticleSystem* to) {
        from.GetSubModule().enabled = true;
        from.GetSubModule().SetTarget(kind, slot, to != nullptr ? to->GetInstanceID() : 0);
    }
    static void Frame(float dt) {
        ParticleSystem::BeginUpdateAll(dt);
        ParticleSystem::EndUpdateAll();
    }
    static void PlayWithoutEmitting(ParticleSystem& system) {
        system.GetRuntime().playing = true;
        system.GetRuntime().needsRestart = false;
        system.GetRuntime().stopEmitting = true;
        system.AddToManager();
    }
};

TEST_F(SubEmitterTest, TargetsResolveInOrderSkippingEmptyAndDestroyedReferences) {
    ParticleSystem* parent = MakeSystem();
    ParticleSystem* a = MakeSystem("A");
    ParticleSystem* gone = MakeSystem("Gone");
    const int goneID = gone->GetInstanceID();
    // Only the second birth slot is set: it is birth target 0.
    Link(*parent, kSubEmitterBirth, 1, a);
    Link(*parent, kSubEmitterDeath, 0, gone);
    Link(*parent, kSubEmitterDeath, 1, a);
    DestroyObjectHighLevel(gone->GetGameObjectPtr());
    ParticleSystem* found[2] = {nullptr, nullptr};
    ASSERT_EQ(parent->GetSubModule().GetBirthTargets(found), 1);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(parent->GetSubModule().GetCollisionTargets(found), 0);
    ASSERT_EQ(parent->GetSubModule().GetDeathTargets(found), 1);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(parent->GetSubModule().CountTargets(7), 0);
    EXPECT_EQ(parent->GetSubModule().GetTarget(kSubEmitterDeath, 0), goneID);
    ParticleSystem* all[6];
    EXPECT_EQ(parent->GetSubModule().GetAllTargets(all), 2);

    // One birth target gives the particles one emit accumulator.
    Fill(*parent, 2, 1.0f, 1.0f);
    PlayWithoutEmitting(*parent);
    Frame(0.02f);
    EXPECT_EQ(parent->GetParticles().emitAccumulatorCount, 1);
}

TEST_F(SubEmitterTest, DyingParticlesEmitThroughCommandsCarriedOutAfterTheJobs) {
    ParticleSystem* parent = MakeSystem();
    ParticleSystem* target = MakeBurstTarget(5);
    Link(*parent, kSubEmitterDeath, 0, target);
    Fill(*parent, 3, 0.01f, 1.0f);
    PlayWithoutEmitting(*parent);
    EXPECT_EQ(target->GetUpdateListIndex(), -1);

    ParticleSystem::BeginUpdateAll(0.02f);
    // The snapshot marks the target: its own steps emit nothing.
    EXPECT_TRUE(target->GetRuntime().stopEmitting);
    EXPECT_TRUE(target->GetRuntime().isSubEmitterTarget);
    EXPECT_GE(parent->GetSubEmitterCommandCapacity(), 3u);
    ParticleSystem::SyncJobs();
    EXPECT_EQ(parent->GetParticleCount(), 0u);
    EXPECT_EQ(target->GetParticleCount(), 15u);
    EXPECT_EQ(parent->GetSubEmitterCommandCount(), 0u);
    // The target had nothing: it now plays what it received.
    EXPECT_GE(target->GetUpdateListIndex(), 0);
    EXPECT_TRUE(target->GetRuntime().playing);
    // Each burst starts where its particle died, in command order: the last particle takes
    // the slot of the one that died before it is looked at.
    EXPECT_FLOAT_EQ(target->GetParticles().position[0].x, 0.0f);
    EXPECT_FLOAT_EQ(target->GetParticles().position[5].x, 2.0f);
    EXPECT_FLOAT_EQ(target->GetParticles().position[14].x, 1.0f);
    ParticleSystem::EndUpdateAll();
}

TEST_F(SubEmitterTest, AFullCommandBufferDropsFurtherTriggers) {
    ParticleSystem* parent = MakeSystem();
    ParticleSystem* target = MakeBurstTarget(1);
    Link(*parent, kSubEmitterDeath, 0, target);
    Fill(*parent, 2000, 0.01f, 1.0f);
    PlayWithoutEmitting(*parent);
    Frame(0.02f);
    EXPECT_EQ(parent->GetParticleCount(), 0u);
    EXPECT_EQ(target->GetParticleCount(), ParticleSystem::kMaxSubEmitterCommands);
}

TEST_F(SubEmitterTest, OutsideTheJobPassTargetsEmitAtOnceIntoStaging) {
    ParticleSystem* parent = MakeSystem();
    ParticleSystem* target = MakeBurstTarget(4);
    Link(*parent, kSubEmitterDeath, 0, target);
    Fill(*parent, 2, 0.01f, 1.0f);
    parent->GetSettings().looping = true;
    parent->GetRuntime().needsRestart = false;
    parent->GetRuntime().playing = true;
    parent->GetRuntime().stopEmitting = true;
    parent->SimulateStep(0.02f, true, false, 0);
    EXPECT_EQ(parent->GetParticleCount(), 0u);
    EXPECT_EQ(target->GetParticleCount() + target->GetStagingParticles().GetCount(), 8u);
}

TEST_F(SubEmitterTest, BirthTargetsEmitAlongTheParticlesLifeAtTheirRate) {
    struct Case {
        float startDelay;
        bool looping;
        float duration;
        uint32_t lo, hi; // particles the target holds after 1 s
    };
    const Case cases[] = {
        {0.0f, true, 5.0f, 9, 11}, // 10 per second, fractions carried step to step
        {1.0f, true, 5.0f, 0, 0},  // the delay outlasts the particle's first second
        {0.0f, false, 0.5f, 4, 6}, // a non-looping target stops at its duration
    };
    for (const Case& c : cases) {
        ParticleSystem* parent = MakeSystem();
        ParticleSystem* target = MakeSystem("Target");
        target->GetEmissionModule().rate.scalar = 10.0f;
        target->GetSettings().startDelay = c.startDelay;
        target->GetSettings().looping = c.looping;
        target->GetSettings().lengthInSec = c.duration;
        target->GetInitialModule().startLifetime.scalar = 100.0f;
        Link(*parent, kSubEmitterBirth, 0, target);
        Fill(*parent, 1, 50.0f, 50.0f);
        PlayWithoutEmitting(*parent);
        for (int i = 0; i < 50; ++i)
            Frame(0.02f);
        EXPECT_GE(target->GetParticleCount(), c.lo) << c.startDelay << " " << c.duration;
        EXPECT_LE(target->GetParticleCount(), c.hi) << c.startDelay << " " << c.duration;
        DestroyObjectHighLevel(parent->GetGameObjectPtr());
        DestroyObjectHighLevel(target->GetGameObjectPtr());
    }
}

TEST_F(SubEmitterTest, LateCommandsAreCaughtUpInFixedSteps) {
    ParticleSystem* target = MakeBurstTarget(1);
    GetTimeManager().SetFixedDeltaTime(0.02f);
    target->GetInitialModule().startLifetime.scalar = 1.0f;
    SubEmitterCommand command;
    command.position = Vector3f(0, 0, 0);
    command.velocity = Vector3f(0, 0, 1);
    command.kind = kSubEmitterDeath;
    command.count = 1;
    command.continuousCount = 0;
    command.deltaTime = 0.0001f;
    command.age = 0.05f; // two whole fixed steps have passed since
    target->EmitFromCommand(command, false);
    ASSERT_EQ(target->GetParticleCount(), 1u);
    EXPECT_NEAR(target->GetParticles().lifetime[0], 1.0f - 0.04f, 1e-5f);
}

TEST_F(SubEmitterTest, ChainLifetimeCountsEachSystemOnceThroughCycles) {
    ParticleSystem* a = MakeSystem("A");
    ParticleSystem* b = MakeSystem("B");
    ParticleSystem* c = MakeSystem("C");
    a->GetInitialModule().startLifetime.scalar = 1.0f;
    b->GetInitialModule().startLifetime.scalar = 2.0f;
    c->GetInitialModule().startLifetime.scalar = 4.0f;
    // A chain A -> B -> C adds the lifetimes along it.
    Link(*a, kSubEmitterDeath, 0, b);
    Link(*b, kSubEmitterBirth, 0, c);
    EXPECT_FLOAT_EQ(a->SubEmitterChainLifetime(1.0f), 7.0f);
    // A system naming itself, and two systems naming each other, end.
    Link(*c, kSubEmitterDeath, 0, c);
    EXPECT_FLOAT_EQ(c->SubEmitterChainLifetime(4.0f), 0.0f);
    Link(*c, kSubEmitterCollision, 0, b);
    EXPECT_FLOAT_EQ(b->SubEmitterChainLifetime(2.0f), 6.0f);
    EXPECT_FLOAT_EQ(a->SubEmitterChainLifetime(1.0f), 7.0f);
}

TEST_F(SubEmitterTest, FastForwardFindsTheTimeToSimulate) {
    ParticleSystem* system = MakeSystem();
    ParticleSystemSettings& settings = system->GetSettings();
    // Not looping, duration 2 and lifetime 1: nothing is alive at 3.5 s.
    settings.looping = false;
    settings.lengthInSec = 2.0f;
    system->GetInitialModule().startLifetime.scalar = 1.0f;
    float simulated = -1.0f;
    EXPECT_FALSE(system->PrepareFastForward(simulated, 3.5f));

    // Prewarming a looping system of duration 1 and lifetime 3: 3 s from cycle time 0, the
    // carried fraction turned round (the start lies before 0).
    settings.looping = true;
    settings.prewarm = true;
    settings.lengthInSec = 1.0f;
    system->GetInitialModule().startLifetime.scalar = 3.0f;
    system->GetEmissionModule().rate.scalar = 25.0f; // half a particle per fixed step
    ASSERT_TRUE(system->PrepareFastForward(simulated, 0.0f));
    EXPECT_FLOAT_EQ(simulated, 3.0f);
    EXPECT_EQ(system->GetRuntime().cycleTime, 0.0f);
    const float carried = system->GetRuntime().emissionState[1];
    EXPECT_TRUE(std::fabs(carried - 1.0001f) < 1e-3f || std::fabs(carried - 0.0001f) < 1e-3f)
        << carried;

    // A start lifetime too long for the fixed step's precision fails the preparation and
    // leaves a restarting Simulate stopped.
    system->GetInitialModule().startLifetime.scalar = 1e9f;
    EXPECT_FALSE(system->PrepareFastForward(simulated, 0.0f));
    system->Simulate(1.0f, true);
    EXPECT_EQ(system->GetParticleCount(), 0u);
    EXPECT_FALSE(system->GetRuntime().playing);
    EXPECT_EQ(system->GetUpdateListIndex(), -1);
}

TEST_F(SubEmitterTest, PrewarmedSystemsStartWithParticlesOfEveryAge) {
    ParticleSystem* system = MakeSystem();
    system->GetSettings().looping = true;
    system->GetSettings().prewarm = true;
    system->GetSettings().lengthInSec = 1.0f;
    system->GetInitialModule().startLifetime.scalar = 3.0f;
    system->GetEmissionModule().rate.scalar = 10.0f;
    system->GetRuntime().needsRestart = true;
    system->Play(true);
    EXPECT_EQ(system->GetTime(), 0.0f);
    const ParticleArrays& p = system->GetParticles();
    ASSERT_GE(p.GetCount(), 28u);
    ASSERT_LE(p.GetCount(), 31u);
    float youngest = 10.0f, oldest = 0.0f;
    for (uint32_t i = 0; i < p.GetCount(); ++i) {
        const float age = p.startLifetime[i] - p.lifetime[i];
        youngest = std::min(youngest, age);
        oldest = std::max(oldest, age);
    }
    EXPECT_LT(youngest, 0.15f);
    EXPECT_GT(oldest, 2.8f);
}

// Collisions and sub-emitters on worker jobs give the same particles as on one thread:
// commands are carried out in the order each system made them.
TEST_F(SubEmitterTest, WorkersGiveTheSameSubEmitterParticlesAsOneThread) {
    auto run = [this](bool withWorkers) {
        GameObject* floor = CreateGameObject("Floor", "Transform", nullptr);
        std::vector<ParticleSystem*> parents, targets;
        for (int s = 0; s < 4; ++s) {
            ParticleSystem* parent = MakeSystem("Parent");
            ParticleSystem* target = MakeBurstTarget(2);
            target->GetInitialModule().startLifetime.scalar = 10.0f;
            parent->GetEmissionModule().rate.scalar = 200.0f;
            parent->GetInitialModule().startLifetime.scalar = 0.4f + 0.1f * float(s);
            parent->GetInitialModule().startSpeed.scalar = -3.0f;
            parent->GetShapeModule().enabled = true;
            parent->GetShapeModule().Reseed(parent->GetSettings());
            CollisionModule& collision = parent->GetCollisionModule();
            collision.enabled = true;
            collision.planes[0] = floor->GetTransformComponent()->GetInstanceID();
            collision.bounce = 0.5f;
            static_cast<Transform*>(parent->GetGameObjectPtr()->GetTransformComponent())
                ->SetPosition(Vector3f(float(s), 1.0f, 0.0f));
            Link(*parent, kSubEmitterDeath, 0, target);
            Link(*parent, kSubEmitterCollision, 0, target);
            parent->GetRuntime().needsRestart = true;
            parent->Play(false);
            parents.push_back(parent);
            targets.push_back(target);
        }
        if (withWorkers) {
            // Workers whatever the processor count (a run pinned to one core would make none).
            CreateJobScheduler(3);
            EXPECT_GE(GetJobScheduler()->GetThreadCount(), 2);
        }
        for (int f = 0; f < 40; ++f)
            Frame(0.033f);
        if (withWorkers)
            DestroyJobScheduler();
        std::vector<float> values;
        for (ParticleSystem* t : targets) {
            const ParticleArrays& p = t->GetParticles();
            for (uint32_t i = 0; i < p.GetCount(); ++i) {
                values.push_back(p.position[i].x);
                values.push_back(p.position[i].y);
                values.push_back(p.lifetime[i]);
            }
            values.push_back(-1.0f);
        }
        for (ParticleSystem* s : parents)
            DestroyObjectHighLevel(s->GetGameObjectPtr());
        for (ParticleSystem* t : targets)
            DestroyObjectHighLevel(t->GetGameObjectPtr());
        DestroyObjectHighLevel(floor);
        return values;
    };
    const std::vector<float> single = run(false);
    const std::vector<float> workers = run(true);
    ASSERT_GT(single.size(), 100u);
    ASSERT_EQ(single.size(), workers.size());
    EXPECT_EQ(std::memcmp(single.data(), workers.data(), single.size() * sizeof(float)), 0);
}

} // namespace
