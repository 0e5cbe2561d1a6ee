#pragma once
// Shared numeric services of the rendering code: the wind acting on a volume (terrain trees
// and particle forces ask it) and two-dimensional gradient noise (tree rendering).

#include <cstdint>

#include "Core/Math/AABB.h"
#include "Core/Math/Vector3.h"
#include "Core/Math/Vector4.h"

// What a zone tells the particles' external forces: its transform's world position and the z
// column of its world matrix (scale included), mode (0 directional, 1 spherical), radius and
// the strength with its pulse.
struct WindZoneState {
    Vector3f position = Vector3f::zero();
    Vector3f direction = Vector3f::zero();
    int32_t mode = 0;
    float radius = 0.0f;
    float windMain = 0.0f;
    float windPulseMagnitude = 0.0f;
    float windPulseFrequency = 0.0f;
};

// A wind zone: the force it applies to a volume at a time. No component of this system adds
// zones yet; the list stays empty.
struct WindZoneLink {
    WindZoneLink* prev = this;
    WindZoneLink* next = this;
    // A zone destroyed while listed leaves the list.
    virtual ~WindZoneLink() {
        prev->next = next;
        next->prev = prev;
    }
    virtual Vector4f ComputeWindForce(const AABB& bounds, float time) const {
        return Vector4f(0, 0, 0, 0);
    }
    virtual WindZoneState GetWindZoneState() const { return WindZoneState(); }
};
// The global circular list (head pointing at itself when empty).
class WindZones {
public:
    WindZones() = default;
    WindZones(const WindZones&) = delete;
    WindZones& operator=(const WindZones&) = delete;
    bool IsEmpty() const { return m_Head.next == &m_Head; }
    void Clear();
    // Appends a zone (taking it out of any list it is in) / takes it out.
    void Add(WindZoneLink& zone);
    static void Remove(WindZoneLink& zone);
    // Walks the zones in list order: for (z = First(); z != End(); z = z->next).
    const WindZoneLink* First() const { return m_Head.next; }
    const WindZoneLink* End() const { return &m_Head; }
    // Sum of the zones' forces for the bounds at the time manager's current time.
    static void ComputeWindAt(Vector4f& out, const WindZones& zones, const AABB& bounds);

private:
    WindZoneLink m_Head;
};
WindZones& GetWindZones();

// Improved gradient noise in two dimensions, mirrored at both axes, repeating every 256 units;
// 0 at integer coordinates; values roughly in -1 ... 1 (not rescaled).
float PerlinNoise2D(float x, float y);
