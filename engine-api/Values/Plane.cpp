// OndraEngine.Plane.
#include "engine-api/Values/Plane.h"

#include "engine-api/Values/Mathf.h"

namespace OndraEngine {

// m_Normal is declared before m_Distance and so is ready for the dot product. Normal (0, 2, 0)
// through (0, 3, 0) gives (0, 1, 0) and -3.
Plane::Plane(Vector3 inNormal, Vector3 inPoint)
    : m_Normal(Vector3::Normalize(inNormal)), m_Distance(-Vector3::Dot(m_Normal, inPoint)) {}

Plane::Plane(Vector3 inNormal, float d) : m_Normal(Vector3::Normalize(inNormal)), m_Distance(d) {}

Plane::Plane(Vector3 a, Vector3 b, Vector3 c)
    : m_Normal(Vector3::Normalize(Vector3::Cross(b - a, c - a))),
      m_Distance(-Vector3::Dot(m_Normal, a)) {}

bool Plane::Raycast(Ray ray, float& enter) const {
    const float a = Vector3::Dot(ray.direction(), m_Normal);
    // Putting origin + t * direction into the plane equation gives t = n / a.
    const float n = -Vector3::Dot(ray.origin(), m_Normal) - m_Distance;
    if (Mathf::Approximately(a, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    enter = n / a;
    return enter > 0.0f;
}

} // namespace OndraEngine
