/*
 * Runs particle systems in a small engine world and checks what stepping, emission, motion,
 * bounds, rendering data and serialization leave behind. Tests take a paused, seeded system from
 * the fixture, edit its modules directly, and then drive it with Play and whole frames, with
 * Simulate or SimulateStep, or by writing particles straight into its arrays. A frame is a
 * BeginUpdateAll followed by an EndUpdateAll, and results are read only after both. Exact
 * comparisons rest on fixed seeds: equal settings must give equal bytes, whichever threads or code
 * path did the work. The stream tests write the fields to memory, change or rebuild the bytes, and
 * read them into another system.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Camera/NoiseAndWind.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Jobs/JobScheduler.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticlesModule.h"
#include "Player/PlayerSeams.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "SphereRaycaster.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"

namespace {

// Shared fixture: a world holding the particles module, a factory for systems in a known state,
// and a frame driver. The systems a test makes share one update list, so RunFrames advances all
// those playing, not just the one the test looks at.
class ParticleSystemTest : public EngineWorldTest {
protected:
    // The world starts with the particles module as its only listed module.
    // ModuleInstallsThePlayerPasses checks the effect of this choice.
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&ParticlesModule()};
        return options;
    }

    // A system on an active game object, not yet playing.
    ParticleSystem* MakeSystem(const char* name = "Emitter") {
        // The component names form an open-ended argument list, and the null pointer marks its
        // end, so it has to stay last.
        GameObject* go = CreateGameObject(name, "Transform", "ParticleSystem", nullptr);
        EXPECT_NE(go, nullptr);
        auto* system =
            static_cast<ParticleSystem*>(go->QueryComponentExactClass(ParticleSystem::kClassID));
        EXPECT_NE(system, nullptr);
        // The order matters: Pause lets the next Play resume where the clock stood, so the restart
        // mark is set after it. With the mark in place, the first Play of a test begins a new
        // cycle.
        system->Pause();
        system->Clear(false);
        system->GetRuntime().needsRestart = true;
        // The seed is fixed so that runs repeat. Changing it in the settings is not enough on its
        // own: the initial module is reseeded from the settings afterwards, and a test that picks
        // another seed has to reseed again.
        system->GetSettings().randomSeed = 1234;
        system->GetInitialModule().Reseed(system->GetSettings());
        // Particles leave the emitter straight along z unless a test asks for a shape.
        system->GetShapeModule().enabled = false;
        return system;
    }

    // Runs frames of dt through both passes.
    void RunFrames(int frames, float dt) {
        // Both passes run for each frame before the next begins, so after the loop no update is
        // left half done and the arrays can be read.
        for (int i = 0; i < frames; ++i) {
            ParticleSystem::BeginUpdateAll(dt);
            ParticleSystem::EndUpdateAll();
        }
    }
};

// Copies out the bytes of every array, for exact comparisons.
std::vector<unsigned char> Snapshot(const ParticleArrays& p) {
    // The fields are appended one array after another, with no counts in between, so two snapshots
    // are equal only if the particles stand in the same order with the same bits. A difference of
    // one rounding step in a float is a mismatch, and 0.0 differs from -0.0. animatedVelocity is
    // not copied; a test that cares about it has to check it separately.
    std::vector<unsigned char> bytes;
    auto add = [&bytes](const void* data, size_t size) {
        const auto* b = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), b, b + size);
    };
    const uint32_t n = p.GetCount();
    add(p.position.data(), n * sizeof(Vector3f));
    add(p.velocity.data(), n * sizeof(Vector3f));
    add(p.rotation.data(), n * sizeof(float));
    // This array is filled only for systems that use rotational speed. Two systems that differ in
    // that use give snapshots of different length, and so compare unequal even when the other
    // arrays agree.
    if (p.usesRotationalSpeed)
        add(p.rotationalSpeed.data(), n * sizeof(float));
    add(p.size.data(), n * sizeof(float));
    add(p.color.data(), n * sizeof(uint32_t));
    add(p.randomSeed.data(), n * sizeof(uint32_t));
    add(p.lifetime.data(), n * sizeof(float));
    add(p.startLifetime.data(), n * sizeof(float));
    return bytes;
}

// A frame longer than 0.03 s is split into the fewest equal steps that fit: 0.05 gives two of
// 0.025, and 0.1 needs four of 0.025, since three would be 0.033. A frame of 0.02 or of exactly
// 0.03 stays whole.
TEST(ParticleSystemSteps, FramesAreCutIntoStepsOfAtMostThirtyMilliseconds) {
    struct Case {
        float dt, step;
    };
    for (const Case& c :
         {Case{0.05f, 0.025f}, Case{0.02f, 0.02f}, Case{0.1f, 0.025f}, Case{0.03f, 0.03f}}) {
        EXPECT_FLOAT_EQ(ParticleSystem::GetStepLength(false, c.dt), c.step) << c.dt;
    }
}

// Checks the installation from both sides: the slot is filled, and the text that describes absent
// modules no longer mentions particles.
TEST_F(ParticleSystemTest, ModuleInstallsThePlayerPasses) {
    EXPECT_TRUE(PlayerParticleModuleSlot().IsInstalled());
    EXPECT_EQ(DescribeAbsentPlayerModules().find("particles"), std::string::npos);
}

TEST_F(ParticleSystemTest, PlayListsAndPauseUnlists) {
    ParticleSystem* a = MakeSystem("A");
    ParticleSystem* b = MakeSystem("B");
    ParticleSystem* c = MakeSystem("C");
    a->Play(true);
    b->Play(true);
    c->Play(true);
    // The list now holds a at 0, b at 1 and c at 2. Each system keeps its own index, so removal
    // needs no search, but the index of the system that is moved has to be updated along with the
    // list entry.
    ASSERT_EQ(ParticleSystem::GetUpdateListCount(), 3);
    // Removing a middle one moves the last into its place.
    b->Pause();
    EXPECT_EQ(b->GetUpdateListIndex(), -1);
    EXPECT_EQ(c->GetUpdateListIndex(), 1);
    EXPECT_EQ(ParticleSystem::GetUpdateListEntry(1), c);
    a->Pause();
    c->Pause();
    EXPECT_EQ(ParticleSystem::GetUpdateListCount(), 0);

    // An inactive game object neither plays nor lists.
    a->GetGameObjectPtr()->SetActive(false);
    // Play on an inactive object has to leave both the list and the playing flag alone. A system
    // that was listed but not playing, or the reverse, would break the link between the two that
    // other tests rely on.
    a->Play(true);
    EXPECT_EQ(ParticleSystem::GetUpdateListCount(), 0);
    EXPECT_FALSE(a->GetRuntime().playing);
}

TEST_F(ParticleSystemTest, PlayRestartsTheClockOnlyWhenNeeded) {
    ParticleSystem* s = MakeSystem();
    s->Play(true);
    RunFrames(3, 0.02f);
    EXPECT_NEAR(s->GetTime(), 0.06f, 1e-5f);
    // Still marked for restart: a second Play starts the cycle again.
    s->Play(true);
    EXPECT_EQ(s->GetTime(), 0.0f);
    RunFrames(2, 0.02f);
    // Pause is what turns the next Play into a resume. The clock stands at about 0.04 s after the
    // two frames and keeps exactly that value, where the Play without a pause sent it back to 0.
    s->Pause();
    const float paused = s->GetTime();
    s->Play(true);
    EXPECT_EQ(s->GetTime(), paused); // resumes
}

// A prewarm whose fast-forward cannot keep precision leaves the system stopped: it finishes
// in the next frame with nothing emitted; once the values fit, the next Play prewarms.
TEST_F(ParticleSystemTest, APrewarmThatCannotKeepPrecisionLeavesTheSystemStopped) {
    // The capture is in place before Play, because the precision message is logged during that
    // call and the test expects it exactly once.
    EngineLogCapture log;
    ParticleSystem* s = MakeSystem();
    s->GetSettings().prewarm = true;
    s->GetInitialModule().startLifetime.scalar = 1e9f; // past what a read keeps
    s->Play(true);
    EXPECT_EQ(log.Count("Precision issue while prewarming particle system"), 1);
    EXPECT_TRUE(s->GetRuntime().stopEmitting);
    // With emission stopped and no particles alive, the system counts as finished, so running
    // frames clears its playing flag and takes it off the update list.
    RunFrames(2, 0.02f);
    EXPECT_EQ(s->GetParticleCount(), 0u);
    EXPECT_FALSE(s->GetRuntime().playing);
    EXPECT_EQ(s->GetUpdateListIndex(), -1);

    // The refusal is not permanent: the second Play clears stopEmitting and prewarms with the 5 s
    // lifetime. Particles exist before any frame has run, while the clock reads 0 as at the start
    // of a cycle.
    s->GetInitialModule().startLifetime.scalar = 5.0f;
    s->Play(true);
    EXPECT_FALSE(s->GetRuntime().stopEmitting);
    EXPECT_GT(s->GetParticleCount(), 0u);
    EXPECT_EQ(s->GetTime(), 0.0f);
}

TEST_F(ParticleSystemTest, LoopingCycleTimeAndSpeed) {
    ParticleSystem* s = MakeSystem();
    s->GetSettings().lengthInSec = 1.0f;
    s->Play(true);
    // 100 frames of 0.025 s make 2.5 s. With a cycle of 1 s the clock wraps twice and 0.5 s
    // remains, so loopCount is 2.
    RunFrames(100, 0.025f); // 2.5 s
    EXPECT_NEAR(s->GetTime(), 0.5f, 1e-3f);
    EXPECT_EQ(s->GetRuntime().loopCount, 2);

    ParticleSystem* fast = MakeSystem("Fast");
    fast->GetSettings().speed = 2.0f;
    fast->Play(true);
    // Speed scales the frame time before it reaches the clock: 0.02 x 2 = 0.04. A played frame is
    // used up completely, so nothing is left in pendingTime, unlike Simulate, which can keep a
    // remainder.
    ParticleSystem::BeginUpdateAll(0.02f);
    ParticleSystem::EndUpdateAll();
    EXPECT_NEAR(fast->GetTime(), 0.04f, 1e-6f);
    EXPECT_EQ(fast->GetRuntime().pendingTime, 0.0f);

    ParticleSystem* stopped = MakeSystem("Stopped");
    // At speed 0 the scaled frame time is 0 as well, so the clock does not move however many
    // frames run.
    stopped->GetSettings().speed = 0.0f;
    stopped->Play(true);
    RunFrames(3, 0.02f);
    EXPECT_EQ(stopped->GetTime(), 0.0f);
}

TEST_F(ParticleSystemTest, EmitsAtTheRateAndRespectsTheCap) {
    ParticleSystem* s = MakeSystem();
    // 10 per second over 1 s gives 10 particles, and the 100 s lifetime keeps them all alive. The
    // tolerance of one allows for rounding at the step edges, where an emission may fall just
    // inside or outside the run.
    s->GetEmissionModule().rate.scalar = 10.0f;
    s->GetInitialModule().startLifetime.scalar = 100.0f;
    s->Play(true);
    RunFrames(40, 0.025f); // 1 s
    EXPECT_NEAR(double(s->GetParticleCount()), 10.0, 1.0);

    ParticleSystem* capped = MakeSystem("Capped");
    // The burst time of 0.01 s lies inside the first 0.02 s frame. With the rate at 0 the burst is
    // the only source, so the 20 particles are the cap cutting down the 50 that were asked for.
    capped->GetEmissionModule().burstCountUsed = 1;
    capped->GetEmissionModule().burstTime[0] = 0.01f;
    capped->GetEmissionModule().burstCount[0] = 50;
    capped->GetEmissionModule().rate.scalar = 0.0f;
    capped->GetInitialModule().maxNumParticles = 20;
    capped->Play(true);
    RunFrames(2, 0.02f);
    EXPECT_EQ(capped->GetParticleCount(), 20u);
}

// A cap lowered below the live count stops emission and keeps every live particle.
TEST_F(ParticleSystemTest, ACapBelowTheLiveCountKeepsTheParticles) {
    ParticleSystem* s = MakeSystem();
    s->GetEmissionModule().rate.scalar = 100.0f; // two per 0.02 s step
    s->GetInitialModule().startLifetime.scalar = 100.0f;
    s->Play(true);
    RunFrames(5, 0.02f);
    // Five steps at two particles each give about 10, well above the new cap of 4. A subtraction
    // of the live count from the cap would go below zero here, so emission has to treat a cap
    // under the count as no room, not as a huge unsigned number.
    const uint32_t live = s->GetParticleCount();
    ASSERT_GT(live, 4u);
    // No particle dies in this test, so index 0 still holds the same one later. Three frames of
    // 0.02 s take 0.06 from its remaining lifetime.
    const float oldest = s->GetParticles().lifetime[0];
    s->GetInitialModule().maxNumParticles = 4;
    RunFrames(3, 0.02f);
    EXPECT_EQ(s->GetParticleCount(), live);
    // The same particles, three steps older.
    EXPECT_NEAR(s->GetParticles().lifetime[0], oldest - 0.06f, 1e-4f);
}

TEST_F(ParticleSystemTest, ParticlesMoveAndDieAtTheirLifetime) {
    ParticleSystem* s = MakeSystem();
    InitialModule& init = s->GetInitialModule();
    init.startLifetime.scalar = 0.1f;
    init.startSpeed.scalar = 2.0f;
    EmissionModule& e = s->GetEmissionModule();
    // With the rate at 0, the burst at time 0 is the only source, so the three particles share one
    // birth moment and can be checked against exact values.
    e.rate.scalar = 0.0f;
    e.burstCountUsed = 1;
    e.burstTime[0] = 0.0f;
    e.burstCount[0] = 3;
    s->Play(true);
    RunFrames(1, 0.02f);
    ASSERT_EQ(s->GetParticleCount(), 3u);
    // Burst particles start at the step's end with age 0, moving along +z at speed 2.
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(s->GetParticles().position[i], Vector3f(0, 0, 0));
        EXPECT_EQ(s->GetParticles().velocity[i], Vector3f(0, 0, 2));
    }
    // The first frame only created the particles; this one moves them for the first time, by speed
    // 2 x 0.02 s = 0.04. That is why their age runs one frame behind the system's clock.
    RunFrames(1, 0.02f);
    EXPECT_NEAR(s->GetParticles().position[0].z, 0.04f, 1e-6f);
    RunFrames(5, 0.02f); // 0.12 s in all: past the lifetime
    EXPECT_EQ(s->GetParticleCount(), 0u);
    // A finished non-looping system is unlisted once its last particle died.
    ParticleSystem* once = MakeSystem("Once");
    // The cycle lasts 0.1 s, so six frames (0.12 s) end emission. The youngest particles then have
    // up to 0.2 s to live, which keeps the system listed; the next 15 frames (0.3 s) outlast them,
    // and only then does it leave the list.
    once->GetSettings().looping = false;
    once->GetSettings().lengthInSec = 0.1f;
    once->GetInitialModule().startLifetime.scalar = 0.2f;
    once->GetEmissionModule().rate.scalar = 100.0f;
    once->Play(true);
    RunFrames(6, 0.02f); // past the duration
    EXPECT_TRUE(once->GetRuntime().stopEmitting);
    EXPECT_GT(once->GetParticleCount(), 0u);
    EXPECT_GE(once->GetUpdateListIndex(), 0);
    RunFrames(15, 0.02f);
    EXPECT_EQ(once->GetParticleCount(), 0u);
    EXPECT_EQ(once->GetUpdateListIndex(), -1);
    EXPECT_FALSE(once->GetRuntime().playing);
}

TEST_F(ParticleSystemTest, ExactlyZeroLifetimeSurvivesTheStep) {
    ParticleSystem* s = MakeSystem();
    ParticleArrays& p = s->GetParticles();
    // The particle is written by hand because emission could not place its lifetime this exactly.
    // The emission module is switched off below, so nothing else can enter the count.
    p.Resize(1);
    p.position[0] = p.velocity[0] = p.animatedVelocity[0] = Vector3f::zero();
    p.lifetime[0] = 0.02f;
    p.startLifetime[0] = 1.0f;
    p.rotation[0] = p.size[0] = 0.0f;
    p.color[0] = p.randomSeed[0] = 0;
    s->GetEmissionModule().enabled = false;
    // 0.02 - 0.02 is exactly 0, and a particle dies only when its lifetime falls below 0, so it is
    // still there after this step. The next step takes it to -0.02 and removes it.
    s->Simulate(0.02f, false); // one fixed step of the default 0.02 s
    EXPECT_EQ(s->GetParticleCount(), 1u);
    EXPECT_EQ(p.lifetime[0], 0.0f);
    s->Simulate(0.02f, false);
    EXPECT_EQ(s->GetParticleCount(), 0u);
    EXPECT_EQ(s->GetUpdateListIndex(), -1); // Simulate leaves it paused
}

TEST_F(ParticleSystemTest, ContinuousParticlesAreAgedAlongTheStep) {
    ParticleSystem* s = MakeSystem();
    s->GetEmissionModule().rate.scalar = 100.0f; // two per 0.02 s step
    s->GetInitialModule().startLifetime.scalar = 10.0f;
    s->GetInitialModule().startSpeed.scalar = 1.0f;
    s->Play(true);
    RunFrames(1, 0.02f);
    ASSERT_EQ(s->GetParticleCount(), 2u);
    const ParticleArrays& p = s->GetParticles();
    for (uint32_t i = 0; i < 2; ++i) {
        // The lifetime counts down from 10, so the difference is the age. Particles from a
        // continuous rate are born at different moments within the step: each starts with an age
        // between 0 and 0.02 s and has already been moved for that long. The small extra allowance
        // covers float rounding near 10.
        const float age = 10.0f - p.lifetime[i];
        EXPECT_GE(age, 0.0f);
        EXPECT_LE(age, 0.02f + 1e-6f);
        EXPECT_NEAR(p.position[i].z, age, 1e-6f); // moved by speed 1 for its age
    }
}

TEST_F(ParticleSystemTest, MovingWorldSpaceEmitterPlacesParticlesBehind) {
    ParticleSystem* s = MakeSystem();
    // In world space a particle stays where it was born, so the path of the emitter within a frame
    // shows in the birth positions.
    s->GetSettings().moveWithTransform = false;
    s->GetInitialModule().startSpeed.scalar = 0.0f;
    s->GetInitialModule().startLifetime.scalar = 10.0f;
    EmissionModule& e = s->GetEmissionModule();
    e.rate.scalar = 0.0f;
    e.burstCountUsed = 1;
    e.burstTime[0] = 0.0f;
    e.burstCount[0] = 1;
    s->Play(true);
    auto* transform = static_cast<Transform*>(s->GetGameObjectPtr()->GetTransformComponent());
    // The emitter's velocity comes from its positions in two frames, so this frame only provides
    // the first position.
    ParticleSystem::BeginUpdateAll(0.05f); // first frame: no velocity yet
    ParticleSystem::EndUpdateAll();
    s->Clear(false);
    // The frame above already fired the burst. Setting the clock and emissionState[1] back to 0
    // lets the burst at time 0 fire again in the frame under test, and the particles from the
    // first firing were cleared just before.
    s->GetRuntime().cycleTime = 0.0f;
    s->GetRuntime().emissionState[1] = 0.0f;
    // Moving 1 unit along x in a 0.05 s frame: v = 20; two steps of 0.025 s, the burst
    // fires in the first, with one step still to come.
    transform->SetPosition(Vector3f(1, 0, 0));
    ParticleSystem::BeginUpdateAll(0.05f);
    ParticleSystem::EndUpdateAll();
    EXPECT_NEAR(s->GetRuntime().emitterVelocity.x, 20.0f, 1e-3f);
    ASSERT_EQ(s->GetParticleCount(), 1u);
    // The transform already stands at x = 1 when the steps run, so the birth position is worked
    // out backwards: at the end of the first step 0.025 s remain, and 1 - 20 x 0.025 = 0.5.
    // Without that correction the particle would appear at 1.
    EXPECT_NEAR(s->GetParticles().position[0].x, 1.0f - 20.0f * 0.025f, 1e-4f);
}

TEST_F(ParticleSystemTest, DistanceEmissionStopsWithTheSystem) {
    ParticleSystem* s = MakeSystem();
    s->GetSettings().moveWithTransform = false;
    s->GetSettings().looping = false;
    s->GetSettings().lengthInSec = 10.0f;
    s->GetInitialModule().startLifetime.scalar = 100.0f;
    EmissionModule& e = s->GetEmissionModule();
    // With this type the rate counts particles per unit of distance travelled instead of per
    // second.
    e.type = 1;
    e.rate.scalar = 5.0f;
    s->Play(true);
    auto* transform = static_cast<Transform*>(s->GetGameObjectPtr()->GetTransformComponent());
    // Records the starting position while the emitter stands still; the next frame measures its
    // distance from there.
    RunFrames(1, 0.5f);
    // 2 units in 0.5 s at 5 per unit: 10 particles.
    transform->SetPosition(Vector3f(2, 0, 0));
    RunFrames(1, 0.5f);
    EXPECT_EQ(s->GetParticleCount(), 10u);
    // A finished system emits no more even though its emitter moves on.
    s->GetRuntime().stopEmitting = true;
    transform->SetPosition(Vector3f(4, 0, 0));
    RunFrames(1, 0.5f);
    EXPECT_EQ(s->GetParticleCount(), 10u);
}

TEST_F(ParticleSystemTest, RotationModulesAddSpeeds) {
    ParticleSystem* s = MakeSystem();
    s->GetInitialModule().startLifetime.scalar = 10.0f;
    s->GetInitialModule().startRotation.scalar = 0.5f;
    s->GetRotationModule().enabled = true;
    s->GetRotationModule().curve.scalar = 2.0f;
    EmissionModule& e = s->GetEmissionModule();
    e.rate.scalar = 0.0f;
    e.burstCountUsed = 1;
    e.burstCount[0] = 1;
    s->Play(true);
    // The first frame creates the particle and the next five turn it: at an age of about 0.1 s the
    // rotation is 0.5 + 2 x 0.1 = 0.7. The check uses the age from the arrays, so it does not
    // depend on when in the first frame the burst fired.
    RunFrames(1, 0.02f);
    RunFrames(5, 0.02f);
    const ParticleArrays& p = s->GetParticles();
    ASSERT_EQ(p.GetCount(), 1u);
    const float age = p.startLifetime[0] - p.lifetime[0];
    EXPECT_NEAR(p.rotation[0], 0.5f + 2.0f * age, 1e-5f);

    // The closed form gives the same rotation for the same age.
    ParticleArrays rebuilt;
    // UpdateProcedural adds the turn collected over the particle's whole age to the rotation it
    // finds, so the start rotation goes in first. Lifetimes and seed are copied so that both ways
    // work on the same age and the same random choice.
    rebuilt.Resize(1);
    rebuilt.rotation[0] = 0.5f;
    rebuilt.lifetime[0] = p.lifetime[0];
    rebuilt.startLifetime[0] = p.startLifetime[0];
    rebuilt.randomSeed[0] = p.randomSeed[0];
    // The fast form is built from the same constant 2 and its result stored in fastFormValid
    // before the closed form runs, so the curve and its fast form agree.
    s->GetRotationModule().curve.fastFormValid =
        s->GetRotationModule().curve.BuildFastForm(2.0f, MinMaxCurve::kConstant);
    s->GetRotationModule().UpdateProcedural(rebuilt);
    EXPECT_NEAR(rebuilt.rotation[0], p.rotation[0], 1e-5f);

    // Rotation by speed: range (0, 10), a linear curve 0..1.
    RotationBySpeedModule bySpeed;
    bySpeed.enabled = true;
    bySpeed.rangeX = 0.0f;
    bySpeed.rangeY = 10.0f;
    bySpeed.curve.minMaxState = MinMaxCurve::kCurve;
    const Keyframe keys[2] = {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)};
    Keyframe linear[2] = {keys[0], keys[1]};
    // A slope of 1 at both ends matches the rise from (0, 0) to (1, 1), which makes the segment a
    // straight line: the value equals the position within the speed range.
    linear[0].outSlope = linear[1].inSlope = 1.0f;
    bySpeed.curve.maxCurve.Assign(linear, linear + 2);
    bySpeed.curve.fastFormValid = bySpeed.curve.BuildFastForm(1.0f, MinMaxCurve::kCurve);
    ParticleArrays q;
    // The rotational speed array is optional, so it is requested before its elements are written.
    q.EnsureRotationalSpeed();
    q.Resize(3);
    // The speed is mapped from the range 0 to 10 onto 0 to 1 and held there: 5 gives 0.5, 20 would
    // give 2 but stays at 1, and 0 gives 0. The line then returns these same numbers.
    const float speeds[3] = {5.0f, 20.0f, 0.0f};
    const float want[3] = {0.5f, 1.0f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        q.velocity[i] = Vector3f(speeds[i], 0, 0);
        q.animatedVelocity[i] = Vector3f::zero();
        q.rotationalSpeed[i] = 0.0f;
        q.randomSeed[i] = uint32_t(i);
    }
    bySpeed.UpdateIncremental(q, 0, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(q.rotationalSpeed[i], want[i], 1e-5f) << i;
    // Equal ends would leave a range of zero width to divide by. Validate keeps the upper end
    // 0.001 above the lower, so 5 and 5 become 5 and 5.001.
    bySpeed.rangeY = bySpeed.rangeX = 5.0f;
    bySpeed.Validate();
    EXPECT_FLOAT_EQ(bySpeed.rangeY, 5.001f);
}

// The angular speeds a step adds depend on the particle's seed and the curve's state only: a
// random pair of constants picks each particle's speed once for its whole life, a constant adds
// the same speed whatever the particle's speed, and with both modules off nothing turns.
TEST_F(ParticleSystemTest, RotationSpeedsFollowTheSeedAndTheCurveState) {
    ParticleArrays p;
    p.EnsureRotationalSpeed();
    p.Resize(8);
    // The particles differ in seed, age and speed, with some speeds beyond the range of 10 used
    // below. If a result depended on age, the second step would show it; if a constant depended on
    // speed, the particles would differ from each other.
    for (uint32_t i = 0; i < 8; ++i) {
        p.randomSeed[i] = 1000u + 7919u * i;
        p.startLifetime[i] = 4.0f;
        p.lifetime[i] = 4.0f - 0.5f * float(i);
        p.velocity[i] = Vector3f(float(i) * 3.0f, 0, 0);
        p.animatedVelocity[i] = Vector3f::zero();
    }
    // Two steps, each from a rotational speed of 0 as the initial module leaves it, with the
    // particles a little older in the second.
    auto twoSteps = [&p](const auto& update) {
        std::vector<float> speeds[2];
        for (std::vector<float>& step : speeds) {
            // The modules add to the rotational speed instead of setting it. Without this reset
            // the second step would report the sum of both and could not be compared with the
            // first.
            for (uint32_t i = 0; i < 8; ++i)
                p.rotationalSpeed[i] = 0.0f;
            update();
            for (uint32_t i = 0; i < 8; ++i)
                step.push_back(p.rotationalSpeed[i]);
            for (uint32_t i = 0; i < 8; ++i)
                p.lifetime[i] -= 0.1f;
        }
        return std::make_pair(speeds[0], speeds[1]);
    };

    // One way to drive a rotation module and what must come out of it. For a constant, low equals
    // high, so the range check pins the speed exactly; for a random pair it only bounds it, and
    // varies says that the seeds must lead to different picks.
    struct Case {
        const char* what;
        bool bySpeed;
        int16_t state;
        float scalar;
        float low, high; // every speed lies in [low, high]
        bool varies;     // particles differ from each other
    };
    const Case cases[] = {
        {"random constants", false, MinMaxCurve::kRandomBetweenConstants, 3.0f, 0.0f, 3.0f, true},
        {"constant", false, MinMaxCurve::kConstant, 2.0f, 2.0f, 2.0f, false},
        {"by speed, random constants", true, MinMaxCurve::kRandomBetweenConstants, 3.0f, 0.0f, 3.0f,
         true},
        {"by speed, constant", true, MinMaxCurve::kConstant, 2.0f, 2.0f, 2.0f, false},
    };
    for (const Case& c : cases) {
        RotationModule rotation;
        RotationBySpeedModule bySpeed;
        bySpeed.rangeX = 0.0f;
        bySpeed.rangeY = 10.0f;
        // Both modules are built for each case, but only the chosen one gets the curve and is
        // updated. The reference lets the same set-up serve either.
        MinMaxCurve& curve = c.bySpeed ? bySpeed.curve : rotation.curve;
        curve.minMaxState = c.state;
        curve.scalar = c.scalar;
        // State and scalar were set directly, so the fast form is built again from the same two
        // values before the update uses the curve.
        curve.fastFormValid = curve.BuildFastForm(c.scalar, c.state);
        const auto [first, second] = twoSteps([&] {
            if (c.bySpeed)
                bySpeed.UpdateIncremental(p, 0, 8);
            else
                rotation.UpdateIncremental(p, 0, 8);
        });
        for (uint32_t i = 0; i < 8; ++i) {
            // Exact equality is intended: the random pick comes from the seed alone, so a particle
            // that is 0.1 s older has to get the identical speed, not merely a close one.
            EXPECT_EQ(first[i], second[i]) << c.what << " " << i;
            EXPECT_GE(first[i], c.low) << c.what << " " << i;
            EXPECT_LE(first[i], c.high) << c.what << " " << i;
        }
        // The smallest speed lies below the largest exactly when at least two particles differ,
        // which turns the whole set into one yes or no to compare with varies.
        EXPECT_EQ(*std::min_element(first.begin(), first.end()) <
                      *std::max_element(first.begin(), first.end()),
                  c.varies)
            << c.what;
    }

    ParticleSystem* s = MakeSystem();
    s->GetInitialModule().startLifetime.scalar = 10.0f;
    s->GetInitialModule().startRotation.scalar = 0.5f;
    EmissionModule& e = s->GetEmissionModule();
    e.rate.scalar = 0.0f;
    e.burstCountUsed = 1;
    e.burstCount[0] = 3;
    s->Play(true);
    // Ten frames of 0.05 s give any stray angular speed half a second to show. With both modules
    // off the start rotation has to survive bit for bit, hence the exact comparison.
    RunFrames(10, 0.05f);
    const ParticleArrays& still = s->GetParticles();
    ASSERT_EQ(still.GetCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(still.rotation[i], 0.5f) << i;
}

TEST_F(ParticleSystemTest, BoundsAreEmptyWithoutParticlesAndCarryTheMargin) {
    ParticleSystem* s = MakeSystem();
    s->UpdateBounds();
    EXPECT_EQ(s->GetRuntime().boundsMin, Vector3f::zero());
    EXPECT_EQ(s->GetRuntime().boundsMax, Vector3f::zero());
    // A world-space system takes the box of its particles plus 0.71 x the start size.
    s->GetSettings().moveWithTransform = false;
    // Whether the closed form applies is kept as a flag, not worked out on demand. After a direct
    // change of a setting it has to be computed again, or UpdateBounds would still choose the box
    // of the former mode.
    s->ComputeSupportsProcedural();
    s->GetInitialModule().startSize.scalar = 2.0f;
    ParticleArrays& p = s->GetParticles();
    p.Resize(2);
    p.position[0] = Vector3f(-1, 0, 0);
    p.position[1] = Vector3f(3, 1, 2);
    s->UpdateBounds();
    // Start size 2 gives a margin of 0.71 x 2 = 1.42 on each side, so x starts at -2.42 and z ends
    // at 3.42.
    EXPECT_NEAR(s->GetRuntime().boundsMin.x, -1.0f - 1.42f, 1e-5f);
    EXPECT_NEAR(s->GetRuntime().boundsMax.z, 2.0f + 1.42f, 1e-5f);
    // The procedural box of a local-space system reaches start speed x lifetime along z.
    s->GetSettings().moveWithTransform = true;
    s->ComputeSupportsProcedural();
    // 3 x 2 = 6 along z, plus the margin of 1.42, ends the box at 7.42. The two particles are
    // still in the arrays with z at most 2, so this shows that the procedural box follows the
    // settings and not the live positions.
    s->GetInitialModule().startSpeed.scalar = 3.0f;
    s->GetInitialModule().startLifetime.scalar = 2.0f;
    s->UpdateBounds();
    EXPECT_NEAR(s->GetRuntime().boundsMax.z, 6.0f + 1.42f, 1e-5f);
    EXPECT_NEAR(s->GetRuntime().boundsMin.z, -1.42f, 1e-5f);
}

// The box is taken four points at a time: every count, with the extremes anywhere, gives the
// box of a plain walk.
TEST_F(ParticleSystemTest, BoundsOfManyParticlesMatchAPlainWalk) {
    ParticleSystem* s = MakeSystem();
    s->GetSettings().moveWithTransform = false;
    s->ComputeSupportsProcedural();
    // A start size of 0 removes the margin, so the box is made of particle coordinates alone and
    // can be compared exactly.
    s->GetInitialModule().startSize.scalar = 0.0f;
    ParticleArrays& p = s->GetParticles();
    // The counts cover fewer than four points, whole groups (4 and 12) and groups with a remainder
    // (5 = 4 + 1, 37 = 9 x 4 + 1).
    for (uint32_t n : {1u, 3u, 4u, 5u, 12u, 37u}) {
        p.Resize(n);
        Vector3f lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
        for (uint32_t i = 0; i < n; ++i) {
            const float k = float(i);
            // z rises with the index, so the last point always holds the largest z: a remainder
            // left out of the box would be noticed. x and y swing back and forth, which puts their
            // extremes at other indices.
            p.position[i] = Vector3f(std::sin(k * 1.7f) * k, std::cos(k * 0.9f) * 5.0f, k - 20.0f);
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], p.position[i][a]);
                hi[a] = std::max(hi[a], p.position[i][a]);
            }
        }
        s->UpdateBounds();
        EXPECT_EQ(s->GetRuntime().boundsMin, lo) << n;
        EXPECT_EQ(s->GetRuntime().boundsMax, hi) << n;
    }
}

TEST_F(ParticleSystemTest, SimulateWithRestartConsumesTheDelayAndPauses) {
    ParticleSystem* s = MakeSystem();
    s->GetSettings().startDelay = 0.5f;
    s->GetInitialModule().startLifetime.scalar = 5.0f;
    // The start delay comes off the requested time first: 2 - 0.5 leaves 1.5 s for the clock.
    // Whatever does not fill a whole fixed step waits in pendingTime, so the check adds the two
    // together.
    s->Simulate(2.0f, true);
    EXPECT_FALSE(s->GetRuntime().playing);
    EXPECT_EQ(s->GetUpdateListIndex(), -1);
    // 1.5 s in fixed steps of 0.02 s; less what stayed pending.
    EXPECT_NEAR(s->GetTime() + s->GetRuntime().pendingTime, 1.5f, 1e-3f);
    EXPECT_GT(s->GetParticleCount(), 0u);
    const float time = s->GetTime();
    s->Simulate(0.2f, false);
    // The remainder kept from the first call can shift the clock by up to one step of 0.02 s,
    // which the tolerance of 0.021 allows for.
    EXPECT_NEAR(s->GetTime(), time + 0.2f, 0.021f);
    EXPECT_EQ(s->GetUpdateListIndex(), -1);
}

TEST_F(ParticleSystemTest, DeactivateStopsAndClears) {
    ParticleSystem* s = MakeSystem();
    s->GetEmissionModule().rate.scalar = 100.0f;
    s->Play(true);
    RunFrames(3, 0.02f);
    ASSERT_GT(s->GetParticleCount(), 0u);
    s->GetGameObjectPtr()->SetActive(false);
    EXPECT_EQ(s->GetParticleCount(), 0u);
    EXPECT_EQ(s->GetUpdateListIndex(), -1);
    // Deactivation also sets the restart mark, so a later Play begins a new cycle instead of
    // resuming an emptied one.
    EXPECT_TRUE(s->GetRuntime().needsRestart);
}

TEST_F(ParticleSystemTest, WorkersGiveTheSameArraysAsOneThread) {
    // Each call builds six new systems with the seeds 100 to 105 and runs them either on this
    // thread alone or with workers. The set-up is the same otherwise, so a difference in the bytes
    // can only come from how the work was divided.
    auto run = [this](bool withWorkers) {
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < 6; ++i) {
            ParticleSystem* s = MakeSystem("Worker");
            s->GetSettings().randomSeed = 100u + uint32_t(i);
            // MakeSystem seeded the initial module from 1234, so the new seed has to be passed on
            // here. The shape module is switched on for this test and draws random values too, so
            // it is reseeded from the same settings.
            s->GetInitialModule().Reseed(s->GetSettings());
            s->GetShapeModule().enabled = true;
            s->GetShapeModule().Reseed(s->GetSettings());
            s->GetEmissionModule().rate.scalar = 500.0f;
            s->GetInitialModule().startLifetime.minMaxState = MinMaxCurve::kRandomBetweenConstants;
            s->GetRotationModule().enabled = true;
            s->GetRotationModule().curve.minMaxState = MinMaxCurve::kRandomBetweenConstants;
            s->Play(true);
            systems.push_back(s);
        }
        if (withWorkers) {
            // Workers whatever the processor count (a run pinned to one core would make none).
            CreateJobScheduler(3);
            EXPECT_GE(GetJobScheduler()->GetThreadCount(), 2);
        }
        // Each frame of 0.033 s is over the limit of 0.03 s and takes two steps, so the workers
        // also handle frames with more than one step. The scheduler exists only around the frames
        // and is gone before the arrays are read.
        RunFrames(30, 0.033f);
        if (withWorkers)
            DestroyJobScheduler();
        std::vector<unsigned char> bytes;
        for (ParticleSystem* s : systems) {
            const std::vector<unsigned char> one = Snapshot(s->GetParticles());
            bytes.insert(bytes.end(), one.begin(), one.end());
            // Takes the system off the shared update list. Otherwise the systems of the first run
            // would go on being updated during the second.
            s->Pause();
        }
        return bytes;
    };
    const std::vector<unsigned char> single = run(false);
    const std::vector<unsigned char> workers = run(true);
    // Two empty results would be equal as well; this makes sure that there were particles to
    // compare.
    ASSERT_GT(single.size(), 1000u);
    EXPECT_EQ(single, workers);
}

// Systems moved only by gravity and a uniform force take their steps in two tight loops; a module
// that needs the separate passes (external forces without zones changes nothing) gives the
// same particles byte for byte.
TEST_F(ParticleSystemTest, TheUniformMotionStepGivesTheSameParticlesAsTheSeparatePasses) {
    // Provides the gravity that the systems read through the physics slot. It is declared before
    // the scoped install, so it is destroyed after it and the slot never outlasts the object it
    // was given.
    SphereRaycaster physics(Vector3f(0, 100, 0), 1.0f, 1);
    physics.gravity = Vector3f(0, -9.81f, 0);
    ScopedServiceInstall<ParticlePhysicsServices> install(ParticlePhysicsServicesSlot(), physics);
    // Both systems come from the same set-up and the same seed of 1234. Gravity pulls along y with
    // -9.81 x 0.5 = -4.905 while the force module pushes with 2, so both sources act on the same
    // axis and their order of rounding matters for a comparison by bytes.
    auto make = [this](const char* name, bool separate) {
        ParticleSystem* s = MakeSystem(name);
        s->GetSettings().moveWithTransform = false;
        s->GetInitialModule().gravityModifier = 0.5f;
        s->GetInitialModule().startLifetime.scalar = 0.3f;
        s->GetInitialModule().startSpeed.scalar = 3.0f;
        s->GetEmissionModule().rate.scalar = 200.0f;
        ForceModule& force = s->GetForceModule();
        force.enabled = true;
        force.x.scalar = 0.5f;
        force.y.scalar = 2.0f;
        force.z.scalar = -1.0f;
        // The only difference between the two systems: enabling this module rules out the tight
        // loops, and with no wind zone in the world it adds no motion of its own.
        s->GetExternalForcesModule().enabled = separate;
        s->Play(false);
        return s;
    };
    ParticleSystem* walk = make("Walk", false);
    ParticleSystem* passes = make("Passes", true);
    // One second of frames against a lifetime of 0.3 s, so many particles die and are replaced,
    // and removal is compared along with motion. About 200 x 0.3 = 60 are alive at the end, above
    // the 40 required below.
    RunFrames(40, 0.025f);
    ASSERT_GT(walk->GetParticleCount(), 40u);
    EXPECT_EQ(walk->GetParticleCount(), passes->GetParticleCount());
    EXPECT_EQ(Snapshot(walk->GetParticles()), Snapshot(passes->GetParticles()));
    // Snapshot leaves out animatedVelocity, so the flag for it is checked here.
    EXPECT_TRUE(walk->GetParticles().animatedVelocityZero);
    // The box the moving loop took, with the particles emitted after it, is the plain box.
    EXPECT_EQ(walk->GetRuntime().boundsMin, passes->GetRuntime().boundsMin);
    EXPECT_EQ(walk->GetRuntime().boundsMax, passes->GetRuntime().boundsMax);
    // Guards the two comparisons above: boxes that were both empty would agree without showing
    // anything.
    EXPECT_NE(walk->GetRuntime().boundsMin, walk->GetRuntime().boundsMax);
}

TEST_F(ParticleSystemTest, RenderDataAppliesColourThenSizeModules) {
    ParticleSystem* s = MakeSystem();
    ParticleArrays& p = s->GetParticles();
    p.Resize(2);
    for (uint32_t i = 0; i < 2; ++i) {
        p.position[i] = p.velocity[i] = p.animatedVelocity[i] = Vector3f::zero();
        p.startLifetime[i] = 1.0f;
        // The first particle is newly born and the second is halfway through its life, so the
        // modules are evaluated at two different ages.
        p.lifetime[i] = i == 0 ? 1.0f : 0.5f;
        p.size[i] = 2.0f;
        p.color[i] = 0xFFFFFFFFu;
        p.randomSeed[i] = i;
        p.rotation[i] = 0.0f;
    }
    ParticleRenderData data;
    // The first call, with the modules off, gives the plain particle values as a baseline. The
    // same data object is then reused, so later calls have to overwrite what it holds.
    s->ComputeRenderData(data, 0, 2);
    EXPECT_EQ(data.color[1], 0xFFFFFFFFu);
    EXPECT_EQ(data.size[1], 2.0f);
    s->GetColorModule().enabled = true;
    s->GetColorModule().gradient.maxColor = 0x80808080u;
    s->GetSizeModule().enabled = true;
    s->GetSizeModule().curve.scalar = 3.0f;
    s->ComputeRenderData(data, 0, 2);
    // White multiplied by the gradient colour gives the gradient colour itself. The size is 2 x 3
    // = 6.
    EXPECT_EQ(data.color[0], 0x80808080u);
    EXPECT_EQ(data.size[1], 6.0f);
    // The modules change only the render data. If the result went back into the particle, its size
    // would be multiplied again with each call.
    EXPECT_EQ(p.size[1], 2.0f);
    // The texture sheet adds frames and tells the renderer its tiles.
    int tilesX = 0, tilesY = 0;
    s->GetTextureSheetTiles(tilesX, tilesY);
    EXPECT_EQ(tilesX * tilesY, 1);
    // While the texture sheet is off there is a single tile and no frame values at all, so a
    // reader of the frames must not assume one per particle.
    EXPECT_TRUE(data.frame.empty());
    s->GetUVModule().enabled = true;
    s->GetUVModule().tilesX = 2;
    s->GetUVModule().tilesY = 3;
    s->GetUVModule().frameOverTime.scalar = 0.25f;
    s->GetTextureSheetTiles(tilesX, tilesY);
    EXPECT_EQ(tilesX, 2);
    EXPECT_EQ(tilesY, 3);
    s->ComputeRenderData(data, 0, 2);
    ASSERT_EQ(data.frame.size(), 2u);
    // The frame is handed on as the curve's value, 0.25, and not as a tile number from 0 to 5.
    EXPECT_EQ(data.frame[1], 0.25f);
    // The enabled size module widens the bounds margin.
    s->GetSettings().moveWithTransform = false;
    s->ComputeSupportsProcedural();
    s->UpdateBounds();
    // The particles sit at the origin, so the edge is the margin alone: 0.71 x start size 1 x the
    // size curve's 3 = 2.13.
    EXPECT_NEAR(s->GetRuntime().boundsMax.x, 0.71f * 1.0f * 3.0f, 1e-5f);
}

} // namespace

TEST_F(ParticleSystemTest, ModulesThatNeedStepsRuleOutTheClosedForm) {
    ParticleSystem* s = MakeSystem();
    s->ComputeSupportsProcedural();
    ASSERT_TRUE(s->GetRuntime().supportsProcedural);
    // These modules act on a particle step by step, so its state cannot be worked out from its age
    // alone. A new module of that kind belongs in this list as well as in the rule itself.
    ParticleSystemModule* modules[] = {&s->GetExternalForcesModule(), &s->GetClampVelocityModule(),
                                       &s->GetRotationBySpeedModule(), &s->GetCollisionModule(),
                                       &s->GetSubModule()};
    for (ParticleSystemModule* module : modules) {
        module->enabled = true;
        s->ComputeSupportsProcedural();
        EXPECT_FALSE(s->GetRuntime().supportsProcedural);
        // Switched off again so that the next module is judged on its own; otherwise the first one
        // would keep the flag false for the rest of the loop.
        module->enabled = false;
    }
    s->ComputeSupportsProcedural();
    EXPECT_TRUE(s->GetRuntime().supportsProcedural);
}

namespace {
// A wind zone without a scene object. It enters the global zone list as soon as it is constructed,
// so a test only has to keep one alive while it simulates.
struct SphereZone : WindZoneLink {
    SphereZone() { GetWindZones().Add(*this); }
    WindZoneState GetWindZoneState() const override {
        WindZoneState state;
        state.mode = 1;
        // With a radius of 10 the zone covers x from 40 to 60, so it does not touch a box at the
        // origin but does contain a particle at 45.
        state.position = Vector3f(50, 0, 0);
        state.direction = Vector3f(0, 0, 1);
        state.radius = 10.0f;
        state.windMain = 5.0f;
        return state;
    }
};
} // namespace

TEST_F(ParticleSystemTest, WindZonesMeetTheBoundsOfTheStepBefore) {
    const SphereZone zone;
    ParticleSystem* s = MakeSystem();
    s->GetSettings().moveWithTransform = false;
    s->GetEmissionModule().enabled = false;
    s->GetExternalForcesModule().enabled = true;
    s->ComputeSupportsProcedural();
    s->Play(false);
    ASSERT_TRUE(s->GetRuntime().playing);
    ParticleArrays& p = s->GetParticles();
    p.Resize(1);
    p.position[0] = Vector3f(45, 0, 0);
    p.velocity[0] = p.animatedVelocity[0] = Vector3f::zero();
    p.startLifetime[0] = p.lifetime[0] = 10.0f;
    p.size[0] = 1.0f;
    p.rotation[0] = 0.0f;
    p.randomSeed[0] = 1;
    // Stale bounds at the origin: the zone misses them in the first step; the bounds are
    // taken again before the second, which the zone then reaches.
    s->GetRuntime().boundsMin = s->GetRuntime().boundsMax = Vector3f::zero();
    // 0.06 s is split into two steps of 0.03 s. The particle is inside the zone from the
    // beginning, yet only the second step pushes it, because zones are chosen by the bounds and
    // not by the particles themselves.
    s->SimulateStep(0.06f, false, false, 0);
    ASSERT_EQ(s->GetParticleCount(), 1u);
    // The particle is 5 from the centre of a zone of radius 10, and the factor 0.75 fits a falloff
    // of 1 - (5 / 10)^2. One step gives 5 x 0.75 x 0.03 = 0.1125; twice that would mean the first
    // step had seen the zone too.
    EXPECT_NEAR(p.velocity[0].x, 5.0f * 0.75f * 0.03f, 1e-5f);
    // The zone list is lent to the runtime only while the step runs. Dropping the pointer and the
    // count afterwards keeps a later step from reading zones that may be gone.
    EXPECT_EQ(s->GetRuntime().windZones, nullptr);
    EXPECT_EQ(s->GetRuntime().windZoneCount, 0);
}

namespace {

// Takes the transfer function as a member pointer, so the same code writes a single module or the
// whole system, and the parts can be set against the whole. A module written alone starts at
// offset 0, which affects any padding counted from the start of the stream.
template <class T>
std::vector<uint8_t> WriteStream(T& object, void (T::*write)(StreamedBinaryWrite&)) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite stream(0);
    stream.GetCachedWriter().InitWrite(sink);
    (object.*write)(stream);
    // The writer is cached, so the bytes are complete only after this call; returning earlier
    // could lose the end of the data.
    stream.GetCachedWriter().CompleteWriting();
    return bytes;
}

// The counterpart of WriteStream for a whole system. The fields go straight into the live system,
// and reading also clamps them and works out again whether the closed form applies, so callers see
// corrected values and not always the stored ones.
void ReadFields(const std::vector<uint8_t>& bytes, ParticleSystem& system) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead stream(0);
    stream.GetCachedReader().InitRead(source, 0, bytes.size());
    system.TransferFieldsRead(stream);
    stream.GetCachedReader().End();
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

} // namespace

TEST_F(ParticleSystemTest, StreamHoldsTheSettingsThenTheModulesInFileOrder) {
    ParticleSystem* s = MakeSystem();
    ParticleSystemSettings& settings = s->GetSettings();
    settings.lengthInSec = 2.5f;
    settings.startDelay = 0.5f;
    settings.speed = 1.5f;
    settings.randomSeed = 0x01020304u;
    settings.looping = false;
    settings.prewarm = true;
    settings.playOnAwake = false;
    settings.moveWithTransform = true;
    s->GetExternalForcesModule().enabled = true;
    s->GetExternalForcesModule().multiplier = 3.0f;
    s->GetCollisionModule().voxelSize = 0.25f;
    // One target in the last of the six sub-emitter references, so the expected bytes show the
    // order of the slots and not just a row of zeros.
    s->GetSubModule().SetTarget(kSubEmitterDeath, 1, 9);

    // The settings: 20 bytes, no padding.
    std::vector<uint8_t> expected = {0x00, 0x00, 0x20, 0x40, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00,
                                     0xC0, 0x3F, 0x04, 0x03, 0x02, 0x01, 0x00, 0x01, 0x00, 0x01};
    // Each module's part comes from its own writer, so this test fixes the order of the modules
    // and the padding between them, while the contents of most modules are taken as their writers
    // give them. Joining the parts works as long as each starts on a four-byte boundary.
    Append(expected, WriteStream(s->GetInitialModule(), &InitialModule::TransferWrite));
    Append(expected, WriteStream(s->GetShapeModule(), &ShapeModule::TransferWrite));
    Append(expected, WriteStream(s->GetEmissionModule(), &EmissionModule::TransferWrite));
    Append(expected, WriteStream(s->GetSizeModule(), &SizeModule::TransferWrite));
    Append(expected, WriteStream(s->GetRotationModule(), &RotationModule::TransferWrite));
    Append(expected, WriteStream(s->GetColorModule(), &ColorModule::TransferWrite));
    Append(expected, WriteStream(s->GetUVModule(), &UVModule::TransferWrite));
    Append(expected, WriteStream(s->GetVelocityModule(), &VelocityModule::TransferWrite));
    Append(expected, WriteStream(s->GetForceModule(), &ForceModule::TransferWrite));
    // External forces: enabled, padding, multiplier 3.0.
    Append(expected, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x40});
    Append(expected, WriteStream(s->GetClampVelocityModule(), &ClampVelocityModule::TransferWrite));
    Append(expected, WriteStream(s->GetSizeBySpeedModule(), &SizeBySpeedModule::TransferWrite));
    Append(expected,
           WriteStream(s->GetRotationBySpeedModule(), &RotationBySpeedModule::TransferWrite));
    Append(expected, WriteStream(s->GetColorBySpeedModule(), &ColorBySpeedModule::TransferWrite));
    Append(expected, WriteStream(s->GetCollisionModule(), &CollisionModule::TransferWrite));
    // Collision ends on its one-byte flag, so the sub-emitter module's padding is counted from
    // the start of the stream: enabled, padding, then six references (instance ID, 0).
    expected.push_back(0x00);
    // The loop pads by the total size and not by the module's own size, which is what counting
    // from the start of the stream means. Adding a field to an earlier module can therefore change
    // how many bytes are needed here.
    while (expected.size() % 4 != 0)
        expected.push_back(0x00);
    for (int i = 0; i < 6; ++i)
        Append(expected, {uint8_t(i == 5 ? 9 : 0), 0, 0, 0, 0, 0, 0, 0});
    const std::vector<uint8_t> bytes = WriteStream(*s, &ParticleSystem::TransferFieldsWrite);
    ASSERT_EQ(bytes, expected);

    // Round trip into a fresh system; reading recomputes the closed-form rule.
    ParticleSystem* back = MakeSystem("Back");
    ASSERT_TRUE(back->GetRuntime().supportsProcedural);
    ReadFields(bytes, *back);
    // Writing the copy again and getting the same bytes shows that no field was lost or altered on
    // the way, including those without a check of their own below.
    EXPECT_EQ(WriteStream(*back, &ParticleSystem::TransferFieldsWrite), bytes);
    EXPECT_EQ(back->GetSettings().randomSeed, 0x01020304u);
    EXPECT_EQ(back->GetExternalForcesModule().multiplier, 3.0f);
    EXPECT_EQ(back->GetSubModule().GetTarget(kSubEmitterDeath, 1), 9);
    // The new system allowed the closed form before the read. The external forces module arrives
    // enabled, so the flag has to be updated by the read itself.
    EXPECT_FALSE(back->GetRuntime().supportsProcedural);
}

TEST_F(ParticleSystemTest, ReadingClampsTheSettingsAndTheModules) {
    ParticleSystem* s = MakeSystem();
    std::vector<uint8_t> bytes = WriteStream(*s, &ParticleSystem::TransferFieldsWrite);
    const size_t initialSize =
        WriteStream(s->GetInitialModule(), &InitialModule::TransferWrite).size();
    // Duration 0, delay and speed below 0; the initial module's last field, the particle
    // cap, -5.
    const float zero = 0.0f, negative = -1.0f;
    const int32_t cap = -5;
    std::memcpy(bytes.data(), &zero, 4);
    std::memcpy(bytes.data() + 4, &negative, 4);
    std::memcpy(bytes.data() + 8, &negative, 4);
    // The initial module follows the 20 bytes of settings, so its last four bytes start at 20 +
    // initialSize - 4. The position relies on the particle cap staying the module's last field.
    std::memcpy(bytes.data() + 20 + initialSize - 4, &cap, 4);
    ParticleSystem* back = MakeSystem("Back");
    ReadFields(bytes, *back);
    // The duration has a floor above zero, so the cycle keeps a length, while delay, speed and the
    // particle cap stop at 0.
    EXPECT_EQ(back->GetSettings().lengthInSec, 0.1f);
    EXPECT_EQ(back->GetSettings().startDelay, 0.0f);
    EXPECT_EQ(back->GetSettings().speed, 0.0f);
    EXPECT_EQ(back->GetInitialModule().maxNumParticles, 0);
}

namespace {

// Every occurrence of the float `from` in `bytes` becomes `to`; how many there were.
int ReplaceFloat(std::vector<uint8_t>& bytes, float from, float to) {
    // The search tries each byte offset and compares raw bits, so it does not need to know where a
    // field lies. Writing the limit as i + 4 <= size also holds for fewer than four bytes, where
    // size - 4 would wrap around.
    int count = 0;
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, &from, 4) == 0) {
            std::memcpy(bytes.data() + i, &to, 4);
            ++count;
        }
    return count;
}

// True for an empty set too, so a caller has to check separately that there are particles.
// animatedVelocity is not looked at.
bool ParticlesAreFinite(const ParticleArrays& p) {
    for (uint32_t i = 0; i < p.GetCount(); ++i) {
        for (const Vector3f& v : {p.position[i], p.velocity[i]})
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
                return false;
        for (float f : {p.size[i], p.rotation[i], p.lifetime[i], p.startLifetime[i]})
            if (!std::isfinite(f))
                return false;
    }
    return true;
}

} // namespace

// Stored values that are not finite become the defaults (curve scalars 1, curves of the
// defaults, gravity 0; the settings and shape sizes their floors, as NaN always did); a time from
// script that is not finite is refused. The particles of the steps after stay finite.
TEST_F(ParticleSystemTest, ValuesThatAreNotFiniteNeverReachTheParticles) {
    ParticleSystem* s = MakeSystem();
    ParticleSystemSettings& settings = s->GetSettings();
    // Each field gets a value of its own, since ReplaceFloat finds fields by their bits. A value
    // used twice, or one equal to a default elsewhere in the stream, would also change fields the
    // test does not mean to touch.
    settings.startDelay = 0.0625f;
    settings.speed = 1.1875f;
    InitialModule& init = s->GetInitialModule();
    init.startLifetime.scalar = 2.375f;
    init.startSpeed.scalar = 3.125f;
    init.startSize.scalar = 0.6875f;
    init.startRotation.scalar = 0.4375f;
    init.gravityModifier = 0.15625f;
    init.inheritVelocity = 0.40625f;
    // The start size follows a curve whose keys are read too.
    init.startSize.minMaxState = MinMaxCurve::kCurve;
    // Both keys hold the same value, so a single search for 6.5 spoils the whole curve.
    const Keyframe keys[2] = {Keyframe(0.0f, 6.5f), Keyframe(1.0f, 6.5f)};
    init.startSize.maxCurve.Assign(keys, keys + 2);
    s->GetEmissionModule().rate.scalar = 37.5f;
    ShapeModule& shape = s->GetShapeModule();
    shape.enabled = true;
    shape.radius = 1.375f;
    shape.angle = 21.5f;
    s->GetCollisionModule().bounce = 1.8125f;
    const std::vector<uint8_t> written = WriteStream(*s, &ParticleSystem::TransferFieldsWrite);

    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        // Each pass starts from a new copy of the good bytes, because the replacement below
        // destroys the values it searches for.
        std::vector<uint8_t> bytes = written;
        for (float stored : {0.0625f, 1.1875f, 2.375f, 3.125f, 0.6875f, 0.4375f, 0.15625f, 0.40625f,
                             6.5f, 37.5f, 1.375f, 21.5f, 1.8125f})
            EXPECT_GE(ReplaceFloat(bytes, stored, bad), 1) << stored;
        ParticleSystem* back = MakeSystem("Back");
        ReadFields(bytes, *back);
        const InitialModule& i = back->GetInitialModule();
        EXPECT_EQ(back->GetSettings().startDelay, 0.0f) << bad;
        EXPECT_EQ(back->GetSettings().speed, 0.0f) << bad;
        EXPECT_EQ(i.startLifetime.scalar, 1.0f) << bad;
        EXPECT_EQ(i.startSpeed.scalar, 1.0f) << bad;
        EXPECT_EQ(i.startSize.scalar, 1.0f) << bad;
        // The keys are repaired as well as the scalar. If only the scalar were checked, a bad key
        // would still reach the particles through the start size.
        EXPECT_EQ(i.startSize.maxCurve.GetKey(0).value, 1.0f) << bad;
        EXPECT_EQ(i.startRotation.scalar, 1.0f) << bad;
        EXPECT_EQ(i.gravityModifier, 0.0f) << bad;
        EXPECT_EQ(i.inheritVelocity, 0.0f) << bad;
        EXPECT_EQ(back->GetEmissionModule().rate.scalar, 1.0f) << bad;
        EXPECT_EQ(back->GetShapeModule().radius, 0.01f) << bad;
        EXPECT_TRUE(std::isfinite(back->GetShapeModule().angle)) << bad;
        EXPECT_EQ(back->GetCollisionModule().bounce, 1.0f) << bad;
        // Stopped by speed 0 as read: let it run to see the particles move.
        back->GetSettings().speed = 1.0f;
        // The rate was reset to 1 per second, which could leave ten frames without a particle. At
        // 100 per second, 0.2 s gives about 20, and the check of the count below keeps the finite
        // check from passing on an empty set.
        back->GetEmissionModule().rate.scalar = 100.0f;
        back->Play(true);
        RunFrames(10, 0.02f);
        EXPECT_GT(back->GetParticleCount(), 0u) << bad;
        EXPECT_TRUE(ParticlesAreFinite(back->GetParticles())) << bad;

        // From script: the time is refused, both restarting and not.
        const float time = back->GetTime();
        const uint32_t count = back->GetParticleCount();
        // The time has to be refused before the restart is carried out: with restart set, a late
        // refusal would already have reset the clock and cleared the particles, and the two
        // comparisons below would fail.
        back->Simulate(bad, true);
        back->Simulate(bad, false);
        EXPECT_EQ(back->GetTime(), time) << bad;
        EXPECT_EQ(back->GetParticleCount(), count) << bad;
        RunFrames(5, 0.02f);
        EXPECT_TRUE(ParticlesAreFinite(back->GetParticles())) << bad;
    }
}
