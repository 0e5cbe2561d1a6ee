#pragma once
// The physics module's answers to particles: gravity from the physics manager and raycasts
// through the segment batches, which may run on the particles' worker jobs.

class ParticlePhysicsServices;

// The instance the physics module installs in ParticlePhysicsServicesSlot().
ParticlePhysicsServices& PhysicsParticleServices();
