#pragma once
// Raycasts for engine code outside physics (particle collisions, the camera): one closest hit,
// and batches of segments that first gather the candidate shapes around them. Batches may run
// on worker threads at once: the kit queries inside them are serialised.

#include "Core/Math/Vector3.h"

#include <cstdint>
#include <memory>

struct PhysicsRayHit {
    Vector3f point{0, 0, 0};
    Vector3f normal{0, 0, 0};
    std::int32_t colliderID = 0;
    // The collider's body, or the collider again when it has none.
    std::int32_t bodyID = 0;
};

struct PhysicsRaySegment {
    std::int32_t tag = 0; // not read
    Vector3f start{0, 0, 0};
    Vector3f end{0, 0, 0};
};

struct PhysicsBatchHit {
    std::int32_t segment = 0;
    PhysicsRayHit hit;
};

// Working memory of batches: a caller that runs batches every frame keeps one (one per
// thread) so that they stop allocating once it has grown.
class PhysicsBatchScratch {
public:
    PhysicsBatchScratch();
    ~PhysicsBatchScratch();
    PhysicsBatchScratch(const PhysicsBatchScratch&) = delete;
    PhysicsBatchScratch& operator=(const PhysicsBatchScratch&) = delete;

    struct Lists;
    Lists& Get() { return *m_Lists; }

private:
    std::unique_ptr<Lists> m_Lists;
};

// Main thread. `direction` need not be unit.
bool PhysicsRaycast(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                    std::uint32_t layerMask, PhysicsRayHit& hit);

// The closest solid (not trigger) hit along each segment; `results` holds one record per
// segment. Every candidate shape is tested, however many there are. Returns the records
// written (in segment order).
int PhysicsBatchIntersect(const PhysicsRaySegment* segments, int count, PhysicsBatchHit* results,
                          std::uint32_t layerMask, bool staticOnly);
// The same with the caller's working memory.
int PhysicsBatchIntersect(const PhysicsRaySegment* segments, int count, PhysicsBatchHit* results,
                          std::uint32_t layerMask, bool staticOnly, PhysicsBatchScratch& scratch);
