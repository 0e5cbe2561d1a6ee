#pragma once
// Particle collision: the collision module (planes given by transforms, or the physics
// world through batched raycasts within a per-frame budget, with a voxel cache of world hits
// at medium and low quality) and the collision events that become "OnParticleCollision"
// messages once per collider after the frame's update.

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Math/Vector3.h"
#include "Core/Utilities/ParticleCollisionCache.h"
#include "Particles/ParticleModules.h"
#include "Particles/ParticlePhysicsServices.h"

class GameObject;
class ParticleSystem;

// A point x lies at signed distance dot(normal, x) + distance.
struct CollisionPlane {
    Vector3f normal;
    float distance;
};

struct ParticleCollisionEvent {
    Vector3f intersection; // world space
    Vector3f normal;       // world space
    Vector3f velocity;     // world space, entering the collision
    int32_t colliderInstanceID;
};

// This frame's events and the previous frame's, which are the ones sent.
class ParticleCollisionEventBuffer {
public:
    void Add(const ParticleCollisionEvent& event) { m_Lists[m_Current].push_back(event); }
    // Ascending by collider instance ID.
    void Sort();
    // The current list becomes the one to send; the new current list is emptied.
    void Swap();
    // "OnParticleCollision" to the system's object and to each collider's object, once per
    // collider, for the list Swap handed over. Main thread.
    void SendMessages(GameObject& system);
    void Clear();
    const std::vector<ParticleCollisionEvent>& Current() const { return m_Lists[m_Current]; }
    const std::vector<ParticleCollisionEvent>& Previous() const { return m_Lists[m_Current ^ 1]; }

private:
    std::vector<ParticleCollisionEvent> m_Lists[2];
    int m_Current = 0;
};

class CollisionModule : public ParticleSystemModule {
public:
    static constexpr int kMaxPlanes = 6;
    static constexpr float kNoHit = 3.4028235e38f;

    CollisionModule() : ParticleSystemModule(false) {}

    // "enabled", "type", "plane0" ... "plane5", "dampen", "bounce", "energyLossOnCollision",
    // "minKillSpeed", "particleRadius", "collidesWith", "quality", "voxelSize",
    // "collisionMessages" (no padding after it); validated after reading.
    void TransferWrite(StreamedBinaryWrite& transfer);
    void TransferRead(StreamedBinaryRead& transfer);
    static const char* GetTypeString() { return "CollisionModule"; }
    void Transfer(TypeTreeBuilder& transfer);
    void TransferRemap(RemapPPtrTransfer& transfer);

    void Validate();
    // Main thread, before the update: the planes in simulation space, fixed for the update.
    void PrepareUpdate(const ParticleSystemSettings& settings,
                       const ParticleSystemRuntime& runtime);
    void FinishUpdate() { m_Planes.clear(); }
    // The collision pass over [first, count) for one step, on the system's update thread.
    void Update(ParticleSystem& system, ParticleArrays& particles, uint32_t first, float step);

    const std::vector<CollisionPlane>& GetPlanes() const { return m_Planes; }
    // Particles the last pass raycast and answered from the cache.
    uint32_t GetLastRaycastCount() const { return m_RaycastCount; }
    uint32_t GetLastCachedCount() const { return m_CachedCount; }
    const ParticleCollisionCache& GetCache() const { return m_Cache; }

    int32_t type = 0; // 0 planes, otherwise world
    float dampen = 0.0f;
    float bounce = 1.0f;
    float energyLossOnCollision = 0.0f;
    float minKillSpeed = 0.0f;
    float particleRadius = 0.01f;
    uint32_t collidesWith = 0xFFFFFFFFu;
    int32_t quality = 0; // 0 high, 1 medium, 2 low
    float voxelSize = 0.5f;
    bool collisionMessages = false;
    int32_t planes[kMaxPlanes] = {0, 0, 0, 0, 0, 0}; // transform instance IDs

private:
    struct ParticleCollisionHit {
        Vector3f normal;
        float distance; // kNoHit: none
        bool exactHit;
        int32_t colliderInstanceID;
    };
    void FindPlaneHits(const ParticleArrays& particles, uint32_t first);
    void FindWorldHits(ParticleSystem& system, const ParticleArrays& particles, uint32_t first,
                       uint32_t windowStart, int budget, float step);
    void LookUpCachedHits(ParticleSystem& system, const ParticleArrays& particles, uint32_t begin,
                          uint32_t end, float step);
    void ApplyCollisions(ParticleSystem& system, ParticleArrays& particles, uint32_t first,
                         float step);
    // One particle's answer to a hit at `contact`: reflected, damped and flattened by the
    // bounce, its collision sub-emitters triggered, its life shortened, its event recorded.
    void Respond(ParticleSystem& system, ParticleArrays& particles, uint32_t index,
                 const Vector3f& contact, const Vector3f& normal, const Vector3f& velocity,
                 int32_t colliderInstanceID);

    ParticleCollisionCache m_Cache;
    std::vector<CollisionPlane> m_Planes;
    std::vector<ParticleCollisionHit> m_Hits;
    std::vector<ParticleRay> m_Rays;
    std::vector<ParticleRayHit> m_RayHits;
    std::unique_ptr<ParticleRaycastScratch> m_Scratch;
    uint32_t m_RaycastCount = 0;
    uint32_t m_CachedCount = 0;
    uint32_t m_PlaneHitCount = 0;
};
