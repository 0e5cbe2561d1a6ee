// The closed-form fast-forward: restarting simulations and prewarms of systems whose modules
// allow it record one emission per step and rebuild the particles at their ages, which must
// agree with the stepped simulation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Core/BaseObject/GameObject.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"
#include "Particles/ParticlesModule.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "SphereRaycaster.h"
#include "Testing/EngineWorldTest.h"

namespace {

class ClosedFormTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&ParticlesModule()};
        return options;
    }

    // A looping local-space system: duration 1, lifetime 3, speed 2, 10 particles a second,
    // straight along z.
    ParticleSystem* MakeSystem(const char* name = "Emitter") {
        GameObject* go = CreateGameObject(name, "Transform", "ParticleSystem", nullptr);
        auto* system =
            static_cast<ParticleSystem*>(go->QueryComponentExactClass(ParticleSystem::kClassID));
        system->Pause();
        system->Clear(false);
        ParticleSystemSettings& settings = system->GetSettings();
        settings.randomSeed = 321;
        settings.lengthInSec = 1.0f;
        settings.looping = true;
        settings.moveWithTransform = true;
        InitialModule& initial = system->GetInitialModule();
        initial.startLifetime.scalar = 3.0f;
        initial.startSpeed.scalar = 2.0f;
        initial.startRotation.scalar = 0.5f;
        initial.gravityModifier = 1.0f;
        initial.maxNumParticles = 10000;
        system->GetEmissionModule().rate.scalar = 10.0f;
        system->GetShapeModule().enabled = false;
        system->ComputeSupportsProcedural();
        return system;
    }

    // Ages of the live particles, youngest first.
    static std::vector<float> Ages(const ParticleArrays& p) {
        std::vector<float> ages;
        for (uint32_t i = 0; i < p.GetCount(); ++i)
            ages.push_back(p.startLifetime[i] - p.lifetime[i]);
        std::sort(ages.begin(), ages.end());
        return ages;
    }

    SphereRaycaster physics{Vector3f(0, 100, 0), 1.0f, 1};
};

TEST_F(ClosedFormTest, ProceduralSupportFollowsTheModulesAndTheRenderMode) {
    ParticleSystem* s = MakeSystem();
    EXPECT_TRUE(s->CanUseProcedural());
    // Without a renderer, and with the one the system brought.
    auto* renderer = static_cast<ParticleSystemRenderer*>(
        s->GetGameObjectPtr()->QueryComponentExactClass(ParticleSystemRenderer::kClassID));
    ASSERT_NE(renderer, nullptr);
    DestroyObjectHighLevel(renderer);
    EXPECT_TRUE(s->CanUseProcedural());
    std::string error;
    renderer = static_cast<ParticleSystemRenderer*>(
        AddComponentByName(*s->GetGameObjectPtr(), "ParticleSystemRenderer", &error));
    ASSERT_NE(renderer, nullptr) << error;
    EXPECT_TRUE(s->CanUseProcedural());
    renderer->SetRenderMode(ParticleSystemRenderer::kStretched);
    EXPECT_FALSE(s->CanUseProcedural());
    renderer->SetRenderMode(ParticleSystemRenderer::kMesh);
    EXPECT_TRUE(s->CanUseProcedural());
    s->GetSettings().moveWithTransform = false;
    s->ComputeSupportsProcedural();
    EXPECT_FALSE(s->CanUseProcedural());
}

// Gravity along y and constant speeds: every rebuilt particle sits exactly at v a + g a^2 / 2
// for its age a, and the ages are those the stepped simulation reaches.
TEST_F(ClosedFormTest, RebuiltParticlesMatchTheSteppedSimulation) {
    physics.gravity = Vector3f(0, -10, 0);
    ScopedServiceInstall<ParticlePhysicsServices> install(ParticlePhysicsServicesSlot(), physics);
    ParticleSystem* closed = MakeSystem("Closed");
    ParticleSystem* stepped = MakeSystem("Stepped");
    stepped->GetRuntime().supportsProcedural = false;
    closed->Simulate(2.0f, true);
    stepped->Simulate(2.0f, true);

    const ParticleArrays& p = closed->GetParticles();
    const ParticleArrays& q = stepped->GetParticles();
    // Without a prewarm 2 s are simulated: 20 particles at 10 a second.
    ASSERT_GE(p.GetCount(), 19u);
    EXPECT_NEAR(double(p.GetCount()), double(q.GetCount()), 1.0);
    EXPECT_FALSE(closed->GetProceduralEmissions().empty());
    EXPECT_TRUE(stepped->GetProceduralEmissions().empty());
    EXPECT_NEAR(closed->GetTime(), stepped->GetTime(), 1e-5f);

    for (uint32_t i = 0; i < p.GetCount(); ++i) {
        const float a = p.startLifetime[i] - p.lifetime[i];
        EXPECT_NEAR(p.position[i].x, 0.0f, 1e-5f);
        EXPECT_NEAR(p.position[i].y, -5.0f * a * a, 1e-3f) << "age " << a;
        EXPECT_NEAR(p.position[i].z, 2.0f * a, 1e-4f) << "age " << a;
        EXPECT_NEAR(p.velocity[i].y, -10.0f * a, 1e-3f);
        EXPECT_NEAR(p.velocity[i].z, 2.0f, 1e-5f);
        EXPECT_FLOAT_EQ(p.rotation[i], 0.5f);
    }
    const std::vector<float> closedAges = Ages(p), steppedAges = Ages(q);
    const size_t n = std::min(closedAges.size(), steppedAges.size());
    for (size_t i = 0; i < n; ++i)
        EXPECT_NEAR(closedAges[i], steppedAges[i], 1e-3f) << i;
    // The stepped integration lags the parabola by g a h / 2 at most (h the fixed step).
    for (uint32_t i = 0; i < q.GetCount(); ++i) {
        const float a = q.startLifetime[i] - q.lifetime[i];
        EXPECT_NEAR(q.position[i].y, -5.0f * a * a, 0.5f * 10.0f * a * 0.02f + 1e-3f);
        EXPECT_NEAR(q.position[i].z, 2.0f * a, 1e-3f);
    }
}

// Rotation, velocity and force modules add their integrals in the closed form: with constant
// curves they reach what their steps add up to.
TEST_F(ClosedFormTest, ModulesAddTheirClosedFormsAfterTheRebuild) {
    ParticleSystem* s = MakeSystem();
    s->GetRotationModule().enabled = true;
    s->GetRotationModule().curve.scalar = 2.0f;
    VelocityModule& velocity = s->GetVelocityModule();
    velocity.enabled = true;
    velocity.x.scalar = 1.0f;
    velocity.y.scalar = velocity.z.scalar = 0.0f;
    ForceModule& force = s->GetForceModule();
    force.enabled = true;
    force.y.scalar = 4.0f;
    force.x.scalar = force.z.scalar = 0.0f;
    for (MinMaxCurve* c : {&velocity.x, &velocity.y, &velocity.z, &force.x, &force.y, &force.z})
        c->fastFormValid = c->BuildFastForm(c->scalar, c->minMaxState);
    s->ComputeSupportsProcedural();
    ASSERT_TRUE(s->CanUseProcedural());
    s->Simulate(1.5f, true);
    const ParticleArrays& p = s->GetParticles();
    ASSERT_GT(p.GetCount(), 10u);
    for (uint32_t i = 0; i < p.GetCount(); ++i) {
        const float a = p.startLifetime[i] - p.lifetime[i];
        EXPECT_NEAR(p.rotation[i], 0.5f + 2.0f * a, 1e-4f);
        EXPECT_NEAR(p.position[i].x, a, 1e-4f);
        EXPECT_NEAR(p.position[i].y, 2.0f * a * a, 1e-3f);
        EXPECT_NEAR(p.position[i].z, 2.0f * a, 1e-4f);
        EXPECT_NEAR(p.velocity[i].y, 4.0f * a, 1e-3f);
        EXPECT_NEAR(p.animatedVelocity[i].x, 1.0f, 1e-6f);
    }
}

TEST_F(ClosedFormTest, RecordsCountEveryEmittedParticleAgainstTheCap) {
    ParticleSystem* s = MakeSystem();
    s->GetInitialModule().maxNumParticles = 5;
    s->AddProceduralEmission(0.1f, 0.02f, 3, 3);
    s->AddProceduralEmission(0.2f, 0.02f, 3, 3);
    s->AddProceduralEmission(0.3f, 0.02f, 3, 3);
    const std::vector<ProceduralEmission>& records = s->GetProceduralEmissions();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].count, 3);
    EXPECT_EQ(records[1].count, 2);
    EXPECT_EQ(records[1].continuousCount, 3);
    EXPECT_FLOAT_EQ(records[1].emissionTime, 0.2f);
}

TEST_F(ClosedFormTest, RecordsWhoseParticlesAllDiedAreDropped) {
    ParticleSystem* s = MakeSystem();
    s->AddProceduralEmission(0.1f, 0.02f, 0, 2);
    s->AddProceduralEmission(0.2f, 0.02f, 0, 3);
    std::vector<ProceduralEmission>& records = s->GetRuntime().proceduralEmissions;
    records[0].age = 3.5f; // older than the lifetime of 3
    records[1].age = 1.0f;
    s->UpdateProcedural();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FLOAT_EQ(records[0].emissionTime, 0.2f);
    ASSERT_EQ(s->GetParticleCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(s->GetParticles().lifetime[i], 2.0f);
    s->Clear(false);
    EXPECT_TRUE(records.empty());
}

// Modules that need steps, sub-emitter targets and stretched quads keep the stepped form.
TEST_F(ClosedFormTest, SystemsThatCannotUseTheClosedFormAreStepped) {
    ParticleSystem* s = MakeSystem();
    s->GetClampVelocityModule().enabled = true;
    s->ComputeSupportsProcedural();
    s->Simulate(1.0f, true);
    EXPECT_GT(s->GetParticleCount(), 0u);
    EXPECT_TRUE(s->GetProceduralEmissions().empty());
}

TEST_F(ClosedFormTest, PrewarmRebuildsParticlesOfEveryAge) {
    ParticleSystem* s = MakeSystem();
    s->GetSettings().prewarm = true;
    s->GetRuntime().needsRestart = true;
    s->Play(true);
    EXPECT_EQ(s->GetTime(), 0.0f);
    EXPECT_FALSE(s->GetProceduralEmissions().empty());
    const std::vector<float> ages = Ages(s->GetParticles());
    ASSERT_GE(ages.size(), 28u);
    EXPECT_LT(ages.front(), 0.15f);
    EXPECT_GT(ages.back(), 2.8f);
    // Playing on steps the rebuilt particles like any others.
    ParticleSystem::BeginUpdateAll(0.02f);
    ParticleSystem::EndUpdateAll();
    EXPECT_GE(s->GetParticleCount(), 28u);
}

} // namespace
