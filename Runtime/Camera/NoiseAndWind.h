#pragma once
// Shared numeric services of the rendering code: the wind acting on a volume (terrain trees
// and particle forces ask it) and two-dimensional gradient noise (tree rendering).

#include "Core/Math/AABB.h"
#include "Core/Math/Vector4.h"

// A wind zone: the force it applies to a volume at a time. No component of this system adds
// zones yet; the list stays empty.
struct WindZoneLink {
    WindZoneLink* prev = this;
    WindZoneLink* next = this;
    virtual ~WindZoneLink() = default;
    virtual Vector4f ComputeWindForce(const AABB& bounds, float time) const {
        return Vector4f(0, 0, 0, 0);
    }
};
// The global circular list (head pointing at itself when empty).
class WindZones {
public:
    WindZones() = default;
    WindZones(const WindZones&) = delete;
    WindZones& operator=(const WindZones&) = delete;
    bool IsEmpty() const { return m_Head.next == &m_Head; }
    void Clear();
    // Sum of the zones' forces for the bounds at the time manager's current time.
    static void ComputeWindAt(Vector4f& out, const WindZones& zones, const AABB& bounds);

private:
    WindZoneLink m_Head;
};
WindZones& GetWindZones();

// Improved gradient noise in two dimensions, mirrored at both axes, repeating every 256 units;
// 0 at integer coordinates; values roughly in -1 ... 1 (not rescaled).
float PerlinNoise2D(float x, float y);
