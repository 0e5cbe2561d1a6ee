// OndraEngine.Plane: the points p with dot(m_Normal, p) + m_Distance = 0.
#pragma once

#include "engine-api/Values/Ray.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/runtime/ScriptName.h"

namespace OndraEngine {

struct Plane {
    Vector3 m_Normal;
    float m_Distance;

    Plane() = default;
    // Through inPoint, normal normalised.
    Plane(Vector3 inNormal, Vector3 inPoint);
    // Normal normalised, distance as given.
    Plane(Vector3 inNormal, float d);
    // Through the three points, normal normalised from cross(b - a, c - a).
    Plane(Vector3 a, Vector3 b, Vector3 c);

    Vector3 normal() const { return m_Normal; }
    float distance() const { return m_Distance; }
    // True and the distance along the ray when the ray meets the plane ahead of its origin;
    // false with 0 for a ray parallel to the plane, false with enter <= 0 otherwise.
    bool Raycast(Ray ray, float& enter) const;
};
FERROX_VALUE_TYPE(Plane);

} // namespace OndraEngine
