// OndraEngine.Bounds.
#include "engine-api/Values/Bounds.h"

#include "Core/Math/AABB.h"
#include "Core/Math/Vector3.h"
#include "Ferrox/Bindings/MathsBindings.h"
#include "engine-api/Values/ValueSupport.h"
#include "ferrox/runtime/InternalCalls.h"

namespace OndraEngine {

using namespace ValueSupport;

// Size (2, 4, 6) is stored as extents (1, 2, 3). Negative components are kept as given, which puts
// min above max on that axis.
Bounds::Bounds(Vector3 center, Vector3 size) : m_Center(center), m_Extents(size * 0.5f) {}

Vector3 Bounds::size() const {
    return m_Extents * 2.0f;
}

void Bounds::set_size(Vector3 value) {
    // The centre stays put, so the box grows or shrinks equally on both sides.
    m_Extents = value * 0.5f;
}

Vector3 Bounds::min() const {
    return m_Center - m_Extents;
}

Vector3 Bounds::max() const {
    return m_Center + m_Extents;
}

void Bounds::set_min(Vector3 value) {
    // max() is evaluated before SetMinMax changes any field, so the opposite corner is the old
    // one; both centre and extents move as a result.
    SetMinMax(value, max());
}

void Bounds::set_max(Vector3 value) {
    SetMinMax(min(), value);
}

void Bounds::SetMinMax(Vector3 min, Vector3 max) {
    // Extents come first because the centre is computed from them: min (0, 0, 0) and max (4, 2, 2)
    // give extents (2, 1, 1) and centre (2, 1, 1). Inside this method min and max are the
    // parameters, not the member functions.
    m_Extents = (max - min) * 0.5f;
    m_Center = min + m_Extents;
}

void Bounds::Encapsulate(Vector3 point) {
    // A box spanning -1 to 1 on x that takes in a point at x = 3 spans -1 to 3 afterwards, with
    // centre 1 and extent 2.
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(Bounds bounds) {
    // Two opposite corners are enough to cover an axis-aligned box. The argument is a copy, so
    // encapsulating a box in itself does not change the second corner halfway through.
    Encapsulate(bounds.m_Center - bounds.m_Extents);
    Encapsulate(bounds.m_Center + bounds.m_Extents);
}

void Bounds::Expand(float amount) {
    // The amount is added to the full size, so half goes to each side: 2 moves each face out by 1.
    // A negative amount shrinks the box, with no floor at zero.
    amount *= 0.5f;
    m_Extents = m_Extents + Vector3(amount, amount, amount);
}

void Bounds::Expand(Vector3 amount) {
    m_Extents = m_Extents + amount * 0.5f;
}

bool Bounds::Intersects(Bounds b) const {
    const Vector3 lo = min(), hi = max(), otherLo = b.min(), otherHi = b.max();
    // Boxes overlap only if their intervals meet on all three axes, so one separated axis decides.
    // A NaN coordinate makes its comparison false and hence the result too.
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
           lo.z <= otherHi.z && hi.z >= otherLo.z;
}

bool Bounds::Contains(Vector3 point) const {
    return Internal_Contains(*this, point);
}

float Bounds::SqrDistance(Vector3 point) const {
    return Internal_SqrDistance(*this, point);
}

bool Bounds::IntersectRay(Ray ray) const {
    float distance = 0.0f;
    return IntersectRay(ray, distance);
}

bool Bounds::IntersectRay(Ray ray, float& distance) const {
    // The engine-facing helper takes a non-const pointer, so a copy is passed from this const
    // method.
    Bounds self = *this;
    return Internal_IntersectRay(&ray, &self, distance);
}

bool Bounds::Internal_Contains(Bounds m, Vector3 point) {
    return INTERNAL_CALL_Internal_Contains(&m, &point);
}

float Bounds::Internal_SqrDistance(Bounds m, Vector3 point) {
    return INTERNAL_CALL_Internal_SqrDistance(&m, &point);
}

bool Bounds::Internal_IntersectRay(Ray* ray, Bounds* bounds, float& distance) {
    return INTERNAL_CALL_Internal_IntersectRay(ray, bounds, &distance);
}

bool Bounds::INTERNAL_CALL_Internal_Contains(Bounds* m, Vector3* point) {
    static constinit ferrox::InternalCall<decltype(Bounds_INTERNAL_CALL_Internal_Contains)> s_Call{
        "OndraEngine.Bounds::INTERNAL_CALL_Internal_Contains(OndraEngine.Bounds&,"
        "OndraEngine.Vector3&)"};
    // The script structs are converted bit by bit to the engine's types, so the order and size of
    // the fields in Bounds (centre, then extents) have to match AABB.
    const auto box = BitCopy<AABB>(*m);
    const auto p = BitCopy<Vector3f>(*point);
    return s_Call(&box, &p);
}

float Bounds::INTERNAL_CALL_Internal_SqrDistance(Bounds* m, Vector3* point) {
    static constinit ferrox::InternalCall<decltype(Bounds_INTERNAL_CALL_Internal_SqrDistance)>
        s_Call{"OndraEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance(OndraEngine.Bounds&,"
               "OndraEngine.Vector3&)"};
    const auto box = BitCopy<AABB>(*m);
    const auto p = BitCopy<Vector3f>(*point);
    return s_Call(&box, &p);
}

bool Bounds::INTERNAL_CALL_Internal_IntersectRay(Ray* ray, Bounds* bounds, float* distance) {
    static constinit ferrox::InternalCall<decltype(Bounds_INTERNAL_CALL_Internal_IntersectRay)>
        s_Call{"OndraEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay(OndraEngine.Ray&,"
               "OndraEngine.Bounds&,System.Single&)"};
    const auto r = BitCopy<ScriptRay>(*ray);
    const auto box = BitCopy<AABB>(*bounds);
    float entry = 0.0f;
    const bool hit = s_Call(&r, &box, &entry);
    // The engine writes to a local first, so the caller's distance keeps its old value on a miss.
    if (hit)
        *distance = entry;
    return hit;
}

bool Bounds::Equals(const System::Object* other) const {
    const Bounds* value = UnboxedOrNull<Bounds>(other);
    // Null from the unboxing helper means there is no Bounds to compare with, and the answer is
    // false.
    return value != nullptr && Equals(*value);
}

bool Bounds::Equals(const Bounds& other) const {
    // Uses Vector3::Equals, whereas operator== uses Vector3's ==; the two follow whichever rule
    // Vector3 gives each.
    return m_Center.Equals(other.m_Center) && m_Extents.Equals(other.m_Extents);
}

std::int32_t Bounds::GetHashCode() const {
    // The shift keeps equal centre and extents from cancelling out: hashes 1 and 1 give 1 ^ 4 = 5
    // instead of 0.
    return m_Center.GetHashCode() ^ ShiftLeft(m_Extents.GetHashCode(), 2);
}

ferrox::StringRef Bounds::ToString() const {
    return FormatText("Center: {0}, Extents: {1}", {m_Center.ToString(), m_Extents.ToString()});
}

ferrox::StringRef Bounds::ToString(const System::String* format) const {
    // The format applies to the numbers inside each vector; the surrounding text is fixed.
    return FormatText("Center: {0}, Extents: {1}",
                      {m_Center.ToString(format), m_Extents.ToString(format)});
}

bool operator==(const Bounds& lhs, const Bounds& rhs) {
    return lhs.m_Center == rhs.m_Center && lhs.m_Extents == rhs.m_Extents;
}

bool operator!=(const Bounds& lhs, const Bounds& rhs) {
    return !(lhs == rhs);
}

} // namespace OndraEngine
