/*
 * Answers the particle system's questions to physics: gravity, single raycasts and batches of
 * them. Both kinds of raycast go through PhysicsBatchIntersect, with particle rays turned into
 * segments and physics hits turned back by ToParticleHit. A batch keeps its working memory in a
 * scratch object the caller owns, so the services object itself holds no state between calls.
 */
#include "Physics/ParticlePhysics.h"

#include "Particles/ParticlePhysicsServices.h"
#include "Physics/PhysicsManager.h"
#include "Physics/RaycastBatch.h"

#include <vector>

namespace {

ParticleRayHit ToParticleHit(int rayIndex, const PhysicsRayHit& hit) {
    ParticleRayHit out;
    out.rayIndex = rayIndex;
    out.point = hit.point;
    out.normal = hit.normal;
    // Jobs cannot look objects up; the collision pass resolves the ID on the main thread.
    out.collider = nullptr;
    out.colliderInstanceID = hit.colliderID;
    return out;
}

// The segments and records a batch converts through, kept by the caller between batches.
class PhysicsRaycastScratch final : public ParticleRaycastScratch {
public:
    std::vector<PhysicsRaySegment> segments;
    std::vector<PhysicsBatchHit> results;
    PhysicsBatchScratch batch;
};

class PhysicsParticleServicesImpl final : public ParticlePhysicsServices {
public:
    bool GetGravity(Vector3f& gravity) override {
        PhysicsManager* manager = GetPhysicsManagerPtr();
        // Without a manager the caller's vector is left unchanged.
        if (manager == nullptr)
            return false;
        gravity = manager->GetGravity();
        return true;
    }
    bool Raycast(const Vector3f& from, const Vector3f& to, uint32_t layerMask,
                 ParticleRayHit& hit) override {
        // The batch form is the one that is safe on worker jobs.
        PhysicsRaySegment segment;
        segment.start = from;
        segment.end = to;
        PhysicsBatchHit result;
        // A single segment gives at most one result. On a miss the caller's hit is not written.
        if (PhysicsBatchIntersect(&segment, 1, &result, layerMask, false) != 1)
            return false;
        hit = ToParticleHit(0, result.hit);
        return true;
    }
    int BatchRaycast(const ParticleRay* rays, int rayCount, ParticleRayHit* hits,
                     uint32_t layerMask, bool staticOnly,
                     std::unique_ptr<ParticleRaycastScratch>& scratch) override {
        if (rayCount <= 0 || rays == nullptr || hits == nullptr)
            return 0;
        // The scratch may be null on the first batch or be of another type; in both cases it is
        // replaced, which destroys the old one. Since the buffers live here, each batch running at
        // the same time needs a scratch of its own.
        auto* mine = dynamic_cast<PhysicsRaycastScratch*>(scratch.get());
        if (mine == nullptr) {
            scratch = std::make_unique<PhysicsRaycastScratch>();
            mine = static_cast<PhysicsRaycastScratch*>(scratch.get());
        }
        std::vector<PhysicsRaySegment>& segments = mine->segments;
        std::vector<PhysicsBatchHit>& results = mine->results;
        // resize never gives capacity back: a steady frame reuses the same memory.
        segments.resize(static_cast<size_t>(rayCount));
        // Room for a hit on every segment; the number of hits is known only from the return value.
        results.resize(static_cast<size_t>(rayCount));
        for (int i = 0; i < rayCount; ++i) {
            segments[i].tag = rays[i].index;
            segments[i].start = rays[i].from;
            segments[i].end = rays[i].to;
        }
        const int count = PhysicsBatchIntersect(segments.data(), rayCount, results.data(),
                                                layerMask, staticOnly, mine->batch);
        // Hits come out packed, not one slot per ray. If only segments 0 and 2 of three hit,
        // hits[0] and hits[1] are filled and 2 is returned. The segment number is a position in
        // rays, through which the caller's own ray index is found.
        for (int i = 0; i < count; ++i)
            hits[i] = ToParticleHit(rays[results[i].segment].index, results[i].hit);
        return count;
    }
    bool HasRaycaster() override { return GetPhysicsManagerPtr() != nullptr; }
};

} // namespace

ParticlePhysicsServices& PhysicsParticleServices() {
    static PhysicsParticleServicesImpl services;
    return services;
}
