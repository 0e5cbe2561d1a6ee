/*
 * Checks the particle physics service slot in two states: with nothing installed, where ray
 * queries find nothing and gravity reads as zero, and with a SphereRaycaster in place, where its
 * answers come through the same calls. The first test asserts that the slot is not installed, so
 * an install must not outlast the test that makes it; the second test therefore holds its install
 * in a local scoped object.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Particles/ParticlePhysicsServices.h"
#include "SphereRaycaster.h"

TEST(ParticlePhysicsServices, NullFormHasNoGravityAndNoHits) {
    ParticlePhysicsServices& services = ParticlePhysicsServicesSlot().Get();
    EXPECT_FALSE(ParticlePhysicsServicesSlot().IsInstalled());
    EXPECT_FALSE(services.HasRaycaster());
    Vector3f gravity(1.0f, 2.0f, 3.0f);
    EXPECT_FALSE(services.GetGravity(gravity));
    EXPECT_EQ(GetParticleGravity(), Vector3f::zero());

    ParticleRayHit hit{};
    EXPECT_FALSE(services.Raycast(Vector3f(0, 10, 0), Vector3f(0, -10, 0), ~0u, hit));
    const ParticleRay rays[1] = {{0, Vector3f(0, 10, 0), Vector3f(0, -10, 0)}};
    ParticleRayHit hits[1];
    std::unique_ptr<ParticleRaycastScratch> scratch;
    EXPECT_EQ(services.BatchRaycast(rays, 1, hits, ~0u, false, scratch), 0);
}

TEST(ParticlePhysicsServices, InstalledRaycasterAnswersAndGravityComesThrough) {
    SphereRaycaster sphere(Vector3f(0, 0, 0), 1.0f, 77);
    sphere.gravity = Vector3f(0.0f, -9.81f, 0.0f);
    ScopedServiceInstall<ParticlePhysicsServices> install(ParticlePhysicsServicesSlot(), sphere);
    EXPECT_EQ(GetParticleGravity(), Vector3f(0.0f, -9.81f, 0.0f));

    ParticleRayHit hit{};
    ASSERT_TRUE(ParticlePhysicsServicesSlot().Get().Raycast(Vector3f(0, 5, 0), Vector3f(0, -5, 0),
                                                            ~0u, hit));
    // The ray falls from y = 5 to y = -5 through a unit sphere at the origin, so it enters at the
    // top, (0, 1, 0), where the outward normal points up.
    EXPECT_FLOAT_EQ(hit.point.y, 1.0f);
    EXPECT_FLOAT_EQ(hit.normal.y, 1.0f);
    EXPECT_EQ(hit.colliderInstanceID, 77);

    // Rays that miss produce no record; the hits carry the caller's ray indices.
    const ParticleRay rays[3] = {{4, Vector3f(0, 5, 0), Vector3f(0, -5, 0)},
                                 {9, Vector3f(5, 5, 0), Vector3f(5, -5, 0)},
                                 {12, Vector3f(-5, 0, 0), Vector3f(5, 0, 0)}};
    ParticleRayHit hits[3];
    std::unique_ptr<ParticleRaycastScratch> scratch;
    // Rays 4 and 12 pass through the centre, while ray 9 runs down x = 5, four units clear of the
    // surface. Two records come back, packed into hits[0] and hits[1].
    ASSERT_EQ(ParticlePhysicsServicesSlot().Get().BatchRaycast(rays, 3, hits, ~0u, false, scratch),
              2);
    EXPECT_EQ(hits[0].rayIndex, 4);
    EXPECT_EQ(hits[1].rayIndex, 12);
    EXPECT_FLOAT_EQ(hits[1].point.x, -1.0f);
    EXPECT_FLOAT_EQ(hits[1].normal.x, -1.0f);
    // A layer mask without the sphere's layer hits nothing.
    EXPECT_EQ(ParticlePhysicsServicesSlot().Get().BatchRaycast(rays, 3, hits, 0u, false, scratch),
              0);
}
