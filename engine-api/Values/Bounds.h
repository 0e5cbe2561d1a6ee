// OndraEngine.Bounds: an axis-aligned box as centre and half size. The box arithmetic is
// computed here; containment, distance and the ray test are the engine's (internal calls).
#pragma once

#include "engine-api/Values/Ray.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/runtime/ScriptName.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine {

struct Bounds {
    Vector3 m_Center;
    Vector3 m_Extents;

    Bounds() = default;
    Bounds(Vector3 center, Vector3 size); // extents = size * 0.5

    Vector3 center() const { return m_Center; }
    void set_center(Vector3 value) { m_Center = value; }
    Vector3 extents() const { return m_Extents; }
    void set_extents(Vector3 value) { m_Extents = value; }
    Vector3 size() const;
    void set_size(Vector3 value);
    Vector3 min() const;
    Vector3 max() const;
    void set_min(Vector3 value); // keeps max
    void set_max(Vector3 value); // keeps min
    void SetMinMax(Vector3 min, Vector3 max);
    void Encapsulate(Vector3 point);
    void Encapsulate(Bounds bounds);
    void Expand(float amount);
    void Expand(Vector3 amount);
    // Touching boxes intersect.
    bool Intersects(Bounds bounds) const;
    // The surface counts as inside.
    bool Contains(Vector3 point) const;
    float SqrDistance(Vector3 point) const;
    bool IntersectRay(Ray ray) const;
    // The entry distance (negative from inside); not written when the ray misses.
    bool IntersectRay(Ray ray, float& distance) const;

    static bool Internal_Contains(Bounds m, Vector3 point);
    static float Internal_SqrDistance(Bounds m, Vector3 point);
    static bool Internal_IntersectRay(Ray* ray, Bounds* bounds, float& distance);
    static bool INTERNAL_CALL_Internal_Contains(Bounds* m, Vector3* point);
    static float INTERNAL_CALL_Internal_SqrDistance(Bounds* m, Vector3* point);
    static bool INTERNAL_CALL_Internal_IntersectRay(Ray* ray, Bounds* bounds, float* distance);

    bool Equals(const System::Object* other) const;
    bool Equals(const Bounds& other) const;
    std::int32_t GetHashCode() const;
    ferrox::StringRef ToString() const; // "Center: (..), Extents: (..)"
    ferrox::StringRef ToString(const System::String* format) const;

    friend bool operator==(const Bounds& lhs, const Bounds& rhs);
    friend bool operator!=(const Bounds& lhs, const Bounds& rhs);
};
FERROX_VALUE_TYPE(Bounds);

} // namespace OndraEngine
