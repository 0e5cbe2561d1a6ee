/*
 * Finds where particles meet planes or the physics world, bounces them, and queues events that
 * later become messages. A step first fills one hit record per particle index, then a single apply
 * pass solves for the contact point, responds and removes the particles that die. Planes have to
 * be prepared before the update, since the step reads only their copy in simulation space. The ray
 * budget and cursor live in the system's runtime, so successive steps draw on one allowance and
 * carry on through the particles where the last one stopped. Events go into one of two lists and
 * are sent from the other after a swap.
 */
#include "Particles/ParticleCollision.h"

#include <algorithm>
#include <cmath>

#include "Core/BaseObject/Component.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageIdentifier.h"
#include "Core/Math/FiniteValues.h"
#include "Particles/ParticleArrays.h"
#include "Particles/ParticleSystem.h"
#include "Scene/Transform.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"

// ----- events -----

void ParticleCollisionEventBuffer::Sort() {
    std::vector<ParticleCollisionEvent>& list = m_Lists[m_Current];
    // Brings the events of one collider next to each other, which SendMessages relies on to
    // recognise repeats. The order within one collider's group is not fixed, because std::sort is
    // not stable.
    std::sort(list.begin(), list.end(),
              [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b) {
                  return a.colliderInstanceID < b.colliderInstanceID;
              });
}

void ParticleCollisionEventBuffer::Swap() {
    // Flips between 0 and 1. This has to come before the clear, or the events just gathered would
    // be emptied instead of the old ones.
    m_Current ^= 1;
    // Emptied, not freed: a steady frame reuses the storage.
    m_Lists[m_Current].clear();
}

void ParticleCollisionEventBuffer::SendMessages(GameObject& system) {
    int32_t last = 0;
    // Tells whether `last` holds a real ID yet, so that a first event whose ID happens to be 0 is
    // not taken for a repeat.
    bool any = false;
    for (const ParticleCollisionEvent& event : m_Lists[m_Current ^ 1]) {
        // Comparing with the previous ID is enough because the list is sorted: IDs 5, 5, 9 notify
        // 5 once and 9 once.
        if (any && event.colliderInstanceID == last)
            continue;
        // The ID is resolved at sending time, so a collider that no longer resolves to a component
        // is passed over.
        Object* object = ResolveInstanceID(event.colliderInstanceID);
        if (object == nullptr || !object->IsDerivedFrom(ClassID_Component))
            continue;
        GameObject* collider = static_cast<Component*>(object)->GetGameObjectPtr();
        if (collider == nullptr)
            continue;
        MessageData toSystem = MessageData::FromPointer(collider, ClassID_GameObject);
        system.SendMessageToComponents(EngineMessages::kOnParticleCollision, toSystem);
        MessageData toCollider = MessageData::FromPointer(&system, ClassID_GameObject);
        collider->SendMessageToComponents(EngineMessages::kOnParticleCollision, toCollider);
        last = event.colliderInstanceID;
        any = true;
    }
}

// Swapping with an empty temporary releases the storage too, which clear() would keep.
void ParticleCollisionEventBuffer::Clear() {
    for (std::vector<ParticleCollisionEvent>& list : m_Lists)
        std::vector<ParticleCollisionEvent>().swap(list);
}

// ----- module -----

namespace {

// Components below 1e-5 in magnitude count as zero.
float RobustLength(const Vector3f& v) {
    auto clean = [](float x) { return std::fabs(x) < 1e-5f ? 0.0f : x; };
    const Vector3f c(clean(v.x), clean(v.y), clean(v.z));
    return Magnitude(c);
}

} // namespace

namespace {
// Indexed in step with `planes`; the index of a name is the slot it is stored under.
const char* const kPlaneNames[CollisionModule::kMaxPlanes] = {"plane0", "plane1", "plane2",
                                                              "plane3", "plane4", "plane5"};
} // namespace

// Writing, reading and the type tree list the fields in the same order with the same alignment
// points. A field added to one has to be added to the others at the same place, or the data after
// it is read from the wrong offset.
void CollisionModule::TransferWrite(StreamedBinaryWrite& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(type, "type");
    for (int i = 0; i < kMaxPlanes; ++i)
        transfer.TransferPPtr(planes[i], "PPtr<Transform>", kPlaneNames[i], 0);
    transfer.Transfer(dampen, "dampen");
    transfer.Transfer(bounce, "bounce");
    transfer.Transfer(energyLossOnCollision, "energyLossOnCollision");
    transfer.Transfer(minKillSpeed, "minKillSpeed");
    transfer.Transfer(particleRadius, "particleRadius");
    transfer.Align();
    transfer.Transfer(collidesWith, "m_Bits");
    transfer.Transfer(quality, "quality");
    transfer.Align();
    transfer.Transfer(voxelSize, "voxelSize");
    transfer.Transfer(collisionMessages, "collisionMessages");
}

void CollisionModule::Transfer(TypeTreeBuilder& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(type, "type");
    for (int i = 0; i < kMaxPlanes; ++i)
        TransferObjectReference(transfer, planes[i], "PPtr<Transform>", kPlaneNames[i], 0);
    transfer.Transfer(dampen, "dampen");
    transfer.Transfer(bounce, "bounce");
    transfer.Transfer(energyLossOnCollision, "energyLossOnCollision");
    transfer.Transfer(minKillSpeed, "minKillSpeed");
    transfer.Transfer(particleRadius, "particleRadius");
    transfer.Align();
    // The mask sits inside its own "BitField" node here, while the binary passes transfer its bits
    // directly.
    transfer.BeginTransfer("collidesWith", "BitField", &collidesWith, 0);
    transfer.SetVersion(2);
    transfer.Transfer(collidesWith, "m_Bits", kMetaLayerMaskBits | kMetaHidden);
    transfer.EndTransfer();
    transfer.Transfer(quality, "quality");
    transfer.Align();
    transfer.Transfer(voxelSize, "voxelSize");
    transfer.Transfer(collisionMessages, "collisionMessages");
}

// Visits only the plane slots, the module's references to other objects.
void CollisionModule::TransferRemap(RemapPPtrTransfer& transfer) {
    for (int i = 0; i < kMaxPlanes; ++i)
        transfer.TransferPPtr(planes[i], "PPtr<Transform>", kPlaneNames[i], 0);
}

void CollisionModule::TransferRead(StreamedBinaryRead& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(type, "type");
    for (int i = 0; i < kMaxPlanes; ++i)
        transfer.TransferPPtr(planes[i], "PPtr<Transform>", kPlaneNames[i], 0);
    transfer.Transfer(dampen, "dampen");
    transfer.Transfer(bounce, "bounce");
    transfer.Transfer(energyLossOnCollision, "energyLossOnCollision");
    transfer.Transfer(minKillSpeed, "minKillSpeed");
    transfer.Transfer(particleRadius, "particleRadius");
    transfer.Align();
    transfer.Transfer(collidesWith, "m_Bits");
    transfer.Transfer(quality, "quality");
    transfer.Align();
    transfer.Transfer(voxelSize, "voxelSize");
    transfer.Transfer(collisionMessages, "collisionMessages");
    Validate();
}

void CollisionModule::Validate() {
    // Values that are not finite take the defaults.
    dampen = FiniteClamp(dampen, 0.0f, 1.0f, 0.0f);
    bounce = FiniteClamp(bounce, 0.0f, 2.0f, 1.0f);
    energyLossOnCollision = FiniteClamp(energyLossOnCollision, 0.0f, 1.0f, 0.0f);
    minKillSpeed = FiniteOr(minKillSpeed, 0.0f);
    // FiniteOr comes first so that a value that is not a number turns into 0.01 before the
    // comparison with the floor.
    particleRadius = std::max(FiniteOr(particleRadius, 0.01f), 0.01f);
    voxelSize = FiniteOr(voxelSize, 0.5f);
}

void CollisionModule::PrepareUpdate(const ParticleSystemSettings& settings,
                                    const ParticleSystemRuntime& runtime) {
    m_Planes.clear();
    Matrix4x4f w;
    // Particles that move with the transform are simulated in local space, so the planes are taken
    // there too; otherwise world space is already right.
    if (settings.moveWithTransform)
        w = runtime.worldToLocal;
    else
        w.SetIdentity();
    // Empty slots and references that are not transforms are skipped, so m_Planes can be shorter
    // than `planes` and its indices do not match the slots.
    for (int32_t id : planes) {
        Object* object = id != 0 ? ResolveInstanceID(id) : nullptr;
        if (object == nullptr || !object->IsDerivedFrom(Transform::kClassID))
            continue;
        const Matrix4x4f m = static_cast<Transform*>(object)->GetLocalToWorldMatrixNoScale();
        // The plane faces along the transform's y axis and passes through its origin, which is
        // read from the translation column below.
        const Vector3f n = w.MultiplyVector3(m.MultiplyVector3(Vector3f(0, 1, 0)));
        const Vector3f p = w.MultiplyPoint3(Vector3f(m.Get(0, 3), m.Get(1, 3), m.Get(2, 3)));
        // The constant is chosen so that p itself lies at signed distance 0. With n = (0, 1, 0)
        // and p at height 2 it is -2, and a point at height 5 gets 5 - 2 = 3.
        CollisionPlane plane{n, -Dot(n, p)};
        const float length = RobustLength(n);
        // The change of space can stretch the normal. Dividing both parts by the same length keeps
        // the same plane: normal (0, 2, 0) with -4 becomes (0, 1, 0) with -2. A zero normal is
        // left as it is.
        if (length > 0.0f) {
            plane.normal = plane.normal / length;
            plane.distance /= length;
        }
        m_Planes.push_back(plane);
    }
}

void CollisionModule::Update(ParticleSystem& system, ParticleArrays& particles, uint32_t first,
                             float step) {
    const uint32_t count = particles.GetCount();
    if (first >= count)
        return;
    particles.SetCollisionEventsEnabled(collisionMessages, system.GetCollisionEvents());
    ParticleSystemRuntime& rt = system.GetRuntime();
    const int budget = rt.rayBudget;
    const uint32_t cursor = uint32_t(std::max(rt.rayCursor, 0));
    // Rays continue at the particle where the last window ended, or start again at `first` once
    // the cursor has run past the end.
    const uint32_t firstRayParticle = cursor < count ? std::max(first, cursor) : first;
    m_RaycastCount = m_CachedCount = m_PlaneHitCount = 0;
    if (type == 0)
        FindPlaneHits(particles, first);
    else if (ParticlePhysicsServicesSlot().Get().HasRaycaster())
        FindWorldHits(system, particles, first, firstRayParticle, budget, step);
    // With a window start of 100 and a budget of 50 the next step begins at 150. The cursor may
    // end up past the particle count, which the test above turns into a restart.
    rt.rayCursor = int32_t(firstRayParticle) + budget;
    rt.rayBudget = std::max(0, budget - int(m_RaycastCount));
    // Without rays, lookups or plane hits, m_Hits may be too short or hold records of an earlier
    // step, so the apply pass must not run on it.
    if (m_RaycastCount + m_CachedCount + m_PlaneHitCount == 0)
        return;
    ApplyCollisions(system, particles, first, step);
    // Steps append to the same current list, so the whole list is sorted again after each one that
    // had collisions to apply.
    if (collisionMessages)
        system.GetCollisionEvents().Sort();
}

void CollisionModule::FindPlaneHits(const ParticleArrays& particles, uint32_t first) {
    const uint32_t count = particles.GetCount();
    // Sized for the whole set because records are addressed by particle index; those below `first`
    // are not written and must not be read.
    m_Hits.resize(count);
    const float radius = particleRadius;
    for (uint32_t i = first; i < count; ++i) {
        ParticleCollisionHit& hit = m_Hits[i];
        hit.distance = kNoHit;
        hit.exactHit = false;
        hit.colliderInstanceID = 0;
        for (const CollisionPlane& plane : m_Planes) {
            // A particle counts as touching when it is within the radius of the plane or anywhere
            // behind it. The first plane in list order wins, even if a later one is penetrated
            // more deeply.
            if (Dot(plane.normal, particles.position[i]) + plane.distance <= radius) {
                hit.normal = plane.normal;
                // This is the plane's constant, not the distance to the hit; ApplyCollisions needs
                // the plane equation to solve for the contact.
                hit.distance = plane.distance;
                ++m_PlaneHitCount;
                break;
            }
        }
    }
}

void CollisionModule::FindWorldHits(ParticleSystem& system, const ParticleArrays& particles,
                                    uint32_t first, uint32_t windowStart, int budget, float step) {
    const uint32_t count = particles.GetCount();
    // High quality casts one ray for each particle whatever the budget; the other levels cast
    // within the window and answer the rest from the cache.
    const bool cached = quality > 0;
    uint32_t begin = first, end = count;
    if (cached) {
        begin = windowStart;
        // Added in 64 bits so that a large budget cannot wrap round. With 1000 particles from 0, a
        // window start of 300 and a budget of 200, rays cover 300 to 499 and the remaining 800 are
        // looked up.
        end = uint32_t(std::min<uint64_t>(count, uint64_t(begin) + uint64_t(std::max(budget, 0))));
    }
    m_Hits.resize(count);
    m_RaycastCount = end - begin;
    m_CachedCount = (begin - first) + (count - end);
    const ParticleSystemRuntime& rt = system.GetRuntime();
    const bool local = system.GetSettings().moveWithTransform;
    float length = 4.0f * voxelSize;
    // Falls back to one voxel when four voxels are not longer than one, as with a size of zero or
    // less.
    if (!(length > voxelSize))
        length = voxelSize;
    m_Rays.clear();
    for (uint32_t i = begin; i < end; ++i) {
        const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
        // The position is taken as already moved for this step, so going back by v * step gives
        // the start of the path.
        Vector3f from = particles.position[i] - v * step;
        Vector3f to = particles.position[i];
        // Cached rays are stretched to a fixed length so that the surface ahead is found before
        // the particle reaches it. A particle that is not moving gets a ray of zero length.
        if (cached) {
            const Vector3f d = to - from;
            const float m = Magnitude(d);
            to = m > 0.0f ? from + d * (length / m) : from;
        }
        // Raycasts work in world space, so a local simulation converts both ends here and converts
        // the results back below.
        if (local) {
            from = rt.localToWorld.MultiplyPoint3(from);
            to = rt.localToWorld.MultiplyPoint3(to);
        }
        m_Rays.push_back(ParticleRay{int32_t(i), from, to});
        ParticleCollisionHit& hit = m_Hits[i];
        hit.distance = kNoHit;
        // An unstretched ray covers just the path of this step, so its hit needs no further range
        // test; a stretched one may hit beyond that path.
        hit.exactHit = !cached;
        hit.colliderInstanceID = -1;
    }
    m_RayHits.resize(m_Rays.size());
    const int hits = m_Rays.empty() ? 0
                                    : ParticlePhysicsServicesSlot().Get().BatchRaycast(
                                          m_Rays.data(), int(m_Rays.size()), m_RayHits.data(),
                                          collidesWith, cached, m_Scratch);
    for (int k = 0; k < hits && k < int(m_RayHits.size()); ++k) {
        const ParticleRayHit& result = m_RayHits[size_t(k)];
        // rayIndex carries the particle index stored in the ray, not the ray's position in the
        // list; results outside the window are dropped.
        if (result.rayIndex < int32_t(begin) || result.rayIndex >= int32_t(end))
            continue;
        Vector3f point = result.point, normal = result.normal;
        if (local) {
            point = rt.worldToLocal.MultiplyPoint3(point);
            normal = rt.worldToLocal.MultiplyVector3(normal);
        }
        ParticleCollisionHit& hit = m_Hits[uint32_t(result.rayIndex)];
        hit.normal = normal;
        // Stores the surface as a plane in simulation space, the same form that plane hits use, so
        // one apply pass can handle both.
        hit.distance = -Dot(normal, point);
        hit.colliderInstanceID = result.colliderInstanceID;
        if (cached) {
            // Subtracting the window start turns the particle index back into a position in
            // m_Rays.
            const ParticleRay& ray = m_Rays[uint32_t(result.rayIndex) - begin];
            m_Cache.Insert(ray.from, ray.to - ray.from,
                           Vector4f(normal.x, normal.y, normal.z, hit.distance),
                           result.colliderInstanceID, 0, voxelSize);
        }
    }
    if (cached) {
        // The lookups come after the inserts so that particles outside the window can already
        // profit from the surfaces found in this step.
        LookUpCachedHits(system, particles, first, begin, step);
        LookUpCachedHits(system, particles, end, count, step);
    }
}

void CollisionModule::LookUpCachedHits(ParticleSystem& system, const ParticleArrays& particles,
                                       uint32_t begin, uint32_t end, float step) {
    const ParticleSystemRuntime& rt = system.GetRuntime();
    const bool local = system.GetSettings().moveWithTransform;
    for (uint32_t i = begin; i < end; ++i) {
        ParticleCollisionHit& hit = m_Hits[i];
        hit.distance = kNoHit;
        hit.exactHit = false;
        hit.colliderInstanceID = -1;
        Vector3f to = particles.position[i];
        // Uses the true path of the step, without the stretching that cached rays get.
        Vector3f from = to - (particles.velocity[i] + particles.animatedVelocity[i]) * step;
        if (local) {
            from = rt.localToWorld.MultiplyPoint3(from);
            to = rt.localToWorld.MultiplyPoint3(to);
        }
        Vector4f record;
        int32_t collider = 0, unused = 0;
        // A miss leaves the record at kNoHit. A find is only a candidate plane, as exactHit is
        // false, and ApplyCollisions checks that the path crosses it.
        if (m_Cache.Lookup(from, to - from, record, collider, unused, voxelSize)) {
            hit.normal = Vector3f(record.x, record.y, record.z);
            hit.distance = record.w;
            hit.colliderInstanceID = collider;
        }
    }
}

void CollisionModule::Respond(ParticleSystem& system, ParticleArrays& particles, uint32_t i,
                              const Vector3f& contact, const Vector3f& n, const Vector3f& v,
                              int32_t colliderInstanceID) {
    const float oneMinusBounce = 1.0f - bounce;
    const float oneMinusDampen = 1.0f - dampen;
    // Reflect through the surface, damp, and flatten by the bounce.
    const Vector3f r = particles.position[i] - contact;
    // r is the overshoot past the contact. Taking away twice its normal part mirrors it at the
    // surface, and dampening shortens the whole vector.
    const Vector3f r1 = (r - n * (2.0f * Dot(r, n))) * oneMinusDampen;
    // Removes the share of the normal part that the bounce does not give back; a bounce of 0
    // leaves the particle sliding in the contact plane.
    particles.position[i] = contact + r1 - n * (oneMinusBounce * Dot(n, r1));
    // With n = (0, 1, 0), v = (3, -4, 0), dampen 0.5 and bounce 0.5, mirroring gives (3, 4, 0),
    // damping (1.5, 2, 0), and the bounce (1.5, 1, 0).
    const Vector3f v1 = (v - n * (2.0f * Dot(v, n))) * oneMinusDampen;
    const Vector3f v2 = v1 - n * (oneMinusBounce * Dot(n, v1));
    // v was the total velocity, so the animated part is taken off again; otherwise it would be
    // counted twice when the two are added next time.
    particles.velocity[i] = v2 - particles.animatedVelocity[i];
    const std::vector<SubEmitterSnapshot>& collisionTargets =
        system.GetSubEmitterSnapshots(kSubEmitterCollision);
    for (uint32_t s = 0; s < collisionTargets.size(); ++s) {
        // Each target starts from a fresh state, so no fraction of a particle is carried from one
        // collision to the next.
        float state[2] = {0.0f, 0.0f};
        system.TriggerSubEmitter(state, collisionTargets[s], particles, kSubEmitterCollision,
                                 int(s), i, 0.0f, 0.0001f, 1.0f);
    }
    // The loss is a share of the full life, not of what is left: 0.25 with a start lifetime of 4
    // takes 1 second. The result may go below zero, and the caller then removes the particle.
    particles.lifetime[i] -= energyLossOnCollision * particles.startLifetime[i];
    // Only world hits have a collider to tell.
    if (!collisionMessages || type == 0)
        return;
    // Records v as it was before the bounce.
    ParticleCollisionEvent event{contact, n, v, colliderInstanceID};
    if (system.GetSettings().moveWithTransform) {
        const ParticleSystemRuntime& rt = system.GetRuntime();
        event.intersection = rt.localToWorld.MultiplyPoint3(contact);
        event.normal = rt.localToWorld.MultiplyVector3(n);
        event.velocity = rt.localToWorld.MultiplyVector3(v);
    }
    system.GetCollisionEvents().Add(event);
}

void CollisionModule::ApplyCollisions(ParticleSystem& system, ParticleArrays& particles,
                                      uint32_t first, float step) {
    const bool world = type != 0;
    // World contacts are lifted off the surface by a tiny amount, plane contacts are kept one
    // particle radius away.
    const float e = world ? 0.00001f : particleRadius;
    const float minKillSpeedSquared = minKillSpeed * minKillSpeed;
    uint32_t count = particles.GetCount();
    for (uint32_t i = first; i < count;) {
        // Taken by value, because the slot in m_Hits can be overwritten further down.
        const ParticleCollisionHit hit = m_Hits[i];
        if (hit.distance == kNoHit) {
            ++i;
            continue;
        }
        const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
        const Vector3f x = particles.position[i];
        const Vector3f& n = hit.normal;
        Vector3f contact;
        if (world) {
            const Vector3f s = v * step;
            const float h = Dot(n, s);
            // A particle moving along the surface or away from it cannot be entering it, so a
            // candidate from a stretched ray or the cache is ignored.
            if (h >= 0.0f && !hit.exactHit) {
                ++i;
                continue;
            }
            const Vector3f x0 = x - s;
            // Solves for the fraction of the step at which the path meets the plane. Starting 1
            // above a plane at height 0 and moving by -4 gives -(0 + 1) / -4 = 0.25.
            const float t = h != 0.0f ? -(hit.distance + Dot(n, x0)) / h : 0.0f;
            // Outside 0 to 1 the crossing lies before or after this step's path, so there is no
            // collision yet.
            if (!hit.exactHit && (t < 0.0f || t > 1.0f)) {
                ++i;
                continue;
            }
            contact = x0 + s * t + n * e;
        } else {
            const float g = Dot(n, x) + hit.distance;
            const float k = Dot(n, v);
            // A particle moving parallel to the plane has no time of contact, and k = 0 would
            // divide by zero below.
            if (g > e || k == 0.0f) {
                ++i;
                continue;
            }
            // The time at which the centre is exactly one radius from the plane. With g = -0.49, e
            // = 0.01 and k = -5 it is -0.1, a tenth of a second back along the velocity.
            const float t = -(g - e) / k;
            contact = x + v * t;
        }
        Respond(system, particles, i, contact, n, v, hit.colliderInstanceID);
        const Vector3f after = particles.velocity[i] + particles.animatedVelocity[i];
        // The comparison is strict, so with a kill speed of 0 a particle that comes to rest stays
        // alive.
        if (particles.lifetime[i] < 0.0f || SqrMagnitude(after) < minKillSpeedSquared) {
            // The last particle's hit record moves into this slot to match the removal that
            // follows, and i is not advanced, so the particle that takes the slot is handled next.
            m_Hits[i] = m_Hits[count - 1];
            system.KillParticleWithDeathSubEmitters(particles, i, count);
            continue;
        }
        ++i;
    }
    // Cuts the arrays to the survivors; until here `count` ran ahead of the arrays' length.
    particles.Resize(count);
}
