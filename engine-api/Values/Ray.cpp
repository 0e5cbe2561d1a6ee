// OndraEngine.Ray.
#include "engine-api/Values/Ray.h"

#include "engine-api/Values/ValueSupport.h"

namespace OndraEngine {

// Keeps the direction at unit length, or zero when it is too short to normalise, so GetPoint's
// distance is a true length along the ray.
Ray::Ray(Vector3 origin, Vector3 direction)
    : m_Origin(origin), m_Direction(Vector3::Normalize(direction)) {}

Vector3 Ray::GetPoint(float distance) const {
    return m_Origin + m_Direction * distance;
}

ferrox::StringRef Ray::ToString() const {
    return ValueSupport::FormatText("Origin: {0}, Dir: {1}",
                                    {m_Origin.ToString(), m_Direction.ToString()});
}

} // namespace OndraEngine
