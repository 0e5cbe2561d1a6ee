// OndraEngine.Ray: an origin and a normalised direction.
#pragma once

#include "engine-api/Values/Vector3.h"
#include "ferrox/runtime/ScriptName.h"
#include "ferrox/runtime/String.h"

namespace OndraEngine {

struct Ray {
    Vector3 m_Origin;
    Vector3 m_Direction;

    Ray() = default;
    // The direction is normalised (one shorter than 1e-05 becomes the zero vector).
    Ray(Vector3 origin, Vector3 direction);

    Vector3 origin() const { return m_Origin; }
    Vector3 direction() const { return m_Direction; }
    Vector3 GetPoint(float distance) const; // origin + direction * distance
    ferrox::StringRef ToString() const;     // "Origin: (..), Dir: (..)"
};
FERROX_VALUE_TYPE(Ray);

} // namespace OndraEngine
