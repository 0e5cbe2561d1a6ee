#pragma once
// What particles ask of physics: the gravity vector, a closest-hit raycast and the batched
// raycast of world collision. Physics sits above particles, so it installs its
// implementation in this slot when it starts; without it there is no gravity and nothing is
// ever hit. Implementations are called from particle jobs, several at once, and lock on
// their own.

#include "Core/Math/Vector3.h"
#include "seams/ServiceSlot.h"

#include <cstdint>
#include <memory>

class Object;

// One segment of a batched raycast, in world space; `index` is the caller's particle index.
struct ParticleRay {
    int32_t index;
    Vector3f from;
    Vector3f to;
};

// The closest hit of one ray. Rays without a hit produce no record.
struct ParticleRayHit {
    int32_t rayIndex; // the `index` of the ray that hit
    Vector3f point;   // world space
    Vector3f normal;  // world space, unit length
    Object* collider; // not owned, may be gone by the next frame; null when the hit comes
                      // from a job (look the ID up on the main thread)
    int32_t colliderInstanceID;
};

// Working memory of batch raycasts, owned by the caller (one per system, so one per job) and
// filled by whichever implementation answers: once grown it is reused and a steady frame
// allocates nothing. An implementation replaces a scratch made by another one.
class ParticleRaycastScratch {
public:
    virtual ~ParticleRaycastScratch() = default;
};

class ParticlePhysicsServices {
public:
    virtual ~ParticlePhysicsServices() = default;
    // False without a physics module: then `gravity` is left untouched and callers use zero.
    virtual bool GetGravity(Vector3f& gravity) = 0;
    // Closest hit along the segment from -> to among colliders in `layerMask`; false when
    // nothing is hit.
    virtual bool Raycast(const Vector3f& from, const Vector3f& to, uint32_t layerMask,
                         ParticleRayHit& hit) = 0;
    // Writes at most `rayCount` hits (one per ray that hits, closest first along that ray)
    // and returns how many. `staticOnly` restricts the query to static colliders. `scratch`
    // is the caller's, kept between calls.
    virtual int BatchRaycast(const ParticleRay* rays, int rayCount, ParticleRayHit* hits,
                             uint32_t layerMask, bool staticOnly,
                             std::unique_ptr<ParticleRaycastScratch>& scratch) = 0;
    // Whether a raycaster exists at all (world collision does nothing without one).
    virtual bool HasRaycaster() = 0;
};

class NullParticlePhysicsServices : public ParticlePhysicsServices {
public:
    bool GetGravity(Vector3f&) override { return false; }
    bool Raycast(const Vector3f&, const Vector3f&, uint32_t, ParticleRayHit&) override {
        return false;
    }
    int BatchRaycast(const ParticleRay*, int, ParticleRayHit*, uint32_t, bool,
                     std::unique_ptr<ParticleRaycastScratch>&) override {
        return 0;
    }
    bool HasRaycaster() override { return false; }
};

ServiceSlot<ParticlePhysicsServices>& ParticlePhysicsServicesSlot();

// Gravity through the slot; zero without physics.
Vector3f GetParticleGravity();
