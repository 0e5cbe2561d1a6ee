/*
 * Defines the slot that holds the physics implementation, and reads gravity through it as zero
 * when none answers.
 */
#include "Particles/ParticlePhysicsServices.h"

ONDRA_DEFINE_SERVICE_SLOT(ParticlePhysicsServicesSlot, ParticlePhysicsServices,
                          NullParticlePhysicsServices)

Vector3f GetParticleGravity() {
    Vector3f gravity = Vector3f::zero();
    if (!ParticlePhysicsServicesSlot().Get().GetGravity(gravity))
        return Vector3f::zero();
    return gravity;
}
