/*
 * Answers single rays through the physics manager and batches of segments directly against the
 * kit's shapes. A batch makes one bounds query around all its segments, keeps the shapes found
 * with their boxes, then narrows them per segment by box tests before the exact shape raycasts and
 * keeps the nearest solid hit. One mutex is held from the bounds query to the end of the batch,
 * and the scratch object carries the two working lists from call to call.
 */
#include "Physics/RaycastBatch.h"

#include "Physics/Collider.h"
#include "Physics/PhysicsInternal.h"
#include "Physics/PhysicsManager.h"
#include "Physics/Rigidbody.h"
#include "physics/PhysicsKit.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

// Named (not anonymous): the batch scratch's lists hold these.
namespace raycast_batch_detail {
// Centre and half-size, so that an overlap test needs one comparison per axis.
struct Box {
    Vector3f center, extent;
};
struct Candidate {
    physkit::Shape* shape;
    Box box;
};
} // namespace raycast_batch_detail

namespace {

// The kit answers one query at a time: batches on workers take turns.
std::mutex g_KitQueries;

// Touching boxes count as overlapping: on one axis, centres 0 and 3 with extents 1 and 2 give 3 <=
// 3.
bool Overlap(const raycast_batch_detail::Box& a, const raycast_batch_detail::Box& b) {
    return std::fabs(a.center.x - b.center.x) <= a.extent.x + b.extent.x &&
           std::fabs(a.center.y - b.center.y) <= a.extent.y + b.extent.y &&
           std::fabs(a.center.z - b.center.z) <= a.extent.z + b.extent.z;
}

// The corners may come in any order. With x values 4 and 0 and no growth, the centre is 2 and the
// extent 2; `grow` is added on every side.
raycast_batch_detail::Box BoxOf(const Vector3f& a, const Vector3f& b, float grow) {
    Vector3f lo(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    Vector3f hi(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
    return raycast_batch_detail::Box{(lo + hi) * 0.5f,
                                     (hi - lo) * 0.5f + Vector3f(grow, grow, grow)};
}

// Hands out instance IDs, not pointers, so a stored result does not point at a collider that may
// be destroyed later.
void FillHit(Collider& collider, const Vector3f& point, const Vector3f& normal,
             PhysicsRayHit& hit) {
    hit.point = point;
    hit.normal = normal;
    hit.colliderID = collider.GetInstanceID();
    Rigidbody* body = collider.GetRigidbody();
    hit.bodyID = body != nullptr ? body->GetInstanceID() : collider.GetInstanceID();
}

} // namespace

struct PhysicsBatchScratch::Lists {
    std::vector<physkit::Shape*> found;
    std::vector<raycast_batch_detail::Candidate> candidates;
};

PhysicsBatchScratch::PhysicsBatchScratch() : m_Lists(std::make_unique<Lists>()) {}
// Defined here because the unique_ptr needs the complete Lists type to delete it, and the header
// only declares that type.
PhysicsBatchScratch::~PhysicsBatchScratch() = default;

// Does not take g_KitQueries, which only orders batches among themselves, and unlike them applies
// no trigger filter of its own. `hit` is written only on success.
bool PhysicsRaycast(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                    std::uint32_t layerMask, PhysicsRayHit& hit) {
    PhysicsManager* manager = GetPhysicsManagerPtr();
    RaycastHit h;
    if (manager == nullptr ||
        !manager->RaycastClosest(origin, direction, maxDistance, h, layerMask) ||
        h.collider == nullptr)
        return false;
    FillHit(*h.collider, h.point, h.normal, hit);
    return true;
}

int PhysicsBatchIntersect(const PhysicsRaySegment* segments, int count, PhysicsBatchHit* results,
                          std::uint32_t layerMask, bool staticOnly) {
    PhysicsBatchScratch scratch;
    return PhysicsBatchIntersect(segments, count, results, layerMask, staticOnly, scratch);
}

int PhysicsBatchIntersect(const PhysicsRaySegment* segments, int count, PhysicsBatchHit* results,
                          std::uint32_t layerMask, bool staticOnly, PhysicsBatchScratch& scratch) {
    physkit::Scene* scene = GetDynamicsScene();
    if (scene == nullptr || segments == nullptr || results == nullptr || count <= 0)
        return 0;
    // Starts from a real point, not zero, so the box does not stretch to the world origin. The
    // check above guarantees that segment 0 exists.
    Vector3f lo = segments[0].start, hi = segments[0].start;
    for (int i = 0; i < count; ++i)
        for (const Vector3f& p : {segments[i].start, segments[i].end}) {
            lo = Vector3f(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = Vector3f(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
    // Gives flat boxes some thickness: a segment along x has no height in y, and its query box
    // becomes 2e-5 high.
    const Vector3f grow(1e-5f, 1e-5f, 1e-5f);
    // Held until return, so it also covers the shape raycasts below.
    std::lock_guard<std::mutex> lock(g_KitQueries);
    // Every candidate counts: a cap would let particles pass through colliders.
    std::vector<physkit::Shape*>& found = scratch.Get().found;
    scene->OverlapBounds(physics_detail::ToKit(lo - grow), physics_detail::ToKit(hi + grow),
                         layerMask, found);
    std::vector<raycast_batch_detail::Candidate>& candidates = scratch.Get().candidates;
    candidates.clear();
    for (physkit::Shape* s : found) {
        if (staticOnly && s->GetActor().IsDynamic())
            continue;
        physkit::Vec3 a, b;
        s->GetBounds(a, b);
        candidates.push_back(raycast_batch_detail::Candidate{
            s, BoxOf(physics_detail::FromKit(a), physics_detail::FromKit(b), 1e-5f)});
    }
    if (candidates.empty())
        return 0;
    int written = 0;
    for (int j = 0; j < count; ++j) {
        const PhysicsRaySegment& seg = segments[j];
        const raycast_batch_detail::Box segBox = BoxOf(seg.start, seg.end, 0.0f);
        // Cheap rejection before the square root: a segment whose box meets no candidate box
        // produces no record.
        if (std::none_of(
                candidates.begin(), candidates.end(),
                [&](const raycast_batch_detail::Candidate& c) { return Overlap(segBox, c.box); }))
            continue;
        Vector3f delta = seg.end - seg.start;
        float length = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
        // Written as a negation so that a NaN length is skipped too, along with segments too short
        // to give a direction.
        if (!(length > 1e-6f))
            continue;
        Vector3f dir = delta * (1.0f / length);
        const raycast_batch_detail::Box rayBox = BoxOf(seg.start, seg.end, 1e-5f);
        float best = 0.0f;
        bool any = false;
        PhysicsRayHit hit;
        for (const raycast_batch_detail::Candidate& c : candidates) {
            if (!Overlap(rayBox, c.box))
                continue;
            physkit::RaycastHit h;
            if (!c.shape->Raycast(physics_detail::ToKit(seg.start), physics_detail::ToKit(dir),
                                  length, h))
                continue;
            Collider* collider = ColliderFromShape(c.shape);
            // Dropped before the distance comparison, so a trigger in front cannot hide the solid
            // collider behind it.
            if (collider == nullptr || c.shape->IsTrigger())
                continue;
            Vector3f p = physics_detail::FromKit(h.point);
            Vector3f d = p - seg.start;
            float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
            // Squared distances order the same as real ones. The first hit is taken through `any`;
            // after it, 4 replaces 9, and an equal distance keeps the earlier candidate.
            if (any && !(d2 < best))
                continue;
            best = d2;
            any = true;
            FillHit(*collider, p, physics_detail::FromKit(h.normal), hit);
        }
        // Records are packed, not indexed by segment: if segments 0 and 2 of three hit, they fill
        // results[0] and results[1] and the return value is 2. `results` still needs room for
        // `count` records.
        if (any)
            results[written++] = PhysicsBatchHit{j, hit};
    }
    return written;
}
