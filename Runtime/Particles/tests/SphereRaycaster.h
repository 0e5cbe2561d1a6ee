/*
 * Solves each segment against the sphere as a quadratic in t, with BatchRaycast running the
 * single-ray Raycast per ray, so both see the current public center and radius.
 */
#pragma once
// An analytic sphere that answers particle raycasts, for tests: the closest intersection of
// a segment with the sphere's surface from outside, on layer 0.

#include <cmath>

#include "Particles/ParticlePhysicsServices.h"

class SphereRaycaster : public ParticlePhysicsServices {
public:
    SphereRaycaster(const Vector3f& c, float r, int id) : center(c), radius(r), instanceID(id) {}

    bool GetGravity(Vector3f& out) override {
        out = gravity;
        return true;
    }
    bool HasRaycaster() override { return true; }
    bool Raycast(const Vector3f& from, const Vector3f& to, uint32_t layerMask,
                 ParticleRayHit& hit) override {
        if ((layerMask & 1u) == 0)
            return false;
        const Vector3f d = to - from;
        const Vector3f m = from - center;
        const float a = Dot(d, d);
        // A near-zero length would make the division by a below blow up.
        if (a < 1e-12f)
            return false;
        const float b = Dot(m, d);
        const float c = Dot(m, m) - radius * radius;
        const float disc = b * b - a * c;
        if (disc < 0.0f)
            return false;
        // The smaller root is the entry point; from inside the sphere it is negative, hence a
        // miss. With radius 1 at the origin, x from -3 to 1 gives a=16, b=-12, c=8, disc=16,
        // t=0.5, so x=-1.
        const float t = (-b - std::sqrt(disc)) / a;
        if (t < 0.0f || t > 1.0f)
            return false;
        // BatchRaycast overwrites this with the ray's own index.
        hit.rayIndex = 0;
        hit.point = from + d * t;
        hit.normal = (hit.point - center) / radius;
        hit.collider = nullptr;
        hit.colliderInstanceID = instanceID;
        return true;
    }
    int BatchRaycast(const ParticleRay* rays, int rayCount, ParticleRayHit* hits,
                     uint32_t layerMask, bool, std::unique_ptr<ParticleRaycastScratch>&) override {
        int count = 0;
        for (int i = 0; i < rayCount; ++i) {
            // Hits are packed: a miss writes nothing and leaves the slot for the next ray, so hits
            // needs room for up to rayCount entries.
            if (Raycast(rays[i].from, rays[i].to, layerMask, hits[count])) {
                hits[count].rayIndex = rays[i].index;
                ++count;
            }
        }
        return count;
    }

    Vector3f center;
    float radius;
    int instanceID;
    Vector3f gravity = Vector3f::zero();

private:
    static float Dot(const Vector3f& a, const Vector3f& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
};
