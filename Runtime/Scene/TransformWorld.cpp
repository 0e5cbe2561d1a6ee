// Transform: world-space queries, the cached local-to-world matrix and the setters.
#include "Scene/Transform.h"

#include "Core/Math/Rotation.h"

#include <cmath>

namespace {

// The short form equals q * v * conj(q) only for a unit q; nothing here normalises. Example: a
// quarter turn about z, q = (0, 0, 0.7071, 0.7071), on v = (1, 0, 0) gives t = (0, 1.414, 0), and
// the sum v + (0, 1, 0) + (-1, 0, 0) is (0, 1, 0).
Vector3f Rotate(const Quaternionf& q, const Vector3f& v) {
    // q * v * conj(q), expanded.
    const Vector3f u(q.x, q.y, q.z);
    const Vector3f t = 2.0f * Cross(u, v);
    return v + q.w * t + Cross(u, t);
}

Vector3f Scale(const Vector3f& a, const Vector3f& b) {
    return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z);
}

// A scale within kEpsilon of zero inverts to 0 instead of a huge or infinite factor, so a
// flattened axis comes back as 0 in the inverse queries.
float InverseScale(float s) {
    return std::fabs(s) > Transform::kEpsilon ? 1.0f / s : 0.0f;
}

Vector3f InverseScale(const Vector3f& s) {
    return Vector3f(InverseScale(s.x), InverseScale(s.y), InverseScale(s.z));
}

// Type combination along a chain: scale bits ORed, mirror XORed.
std::uint8_t CombineTypes(std::uint8_t a, std::uint8_t b) {
    // Two mirrored links cancel: 6 with 6 gives 2. The scale bits can end up both set, as 1 with 6
    // gives 7, so a result needs Finish before it is handed out.
    return static_cast<std::uint8_t>(((a | b) & 3) | ((a ^ b) & kOddNegativeScaleTransform));
}

std::uint8_t Finish(std::uint8_t type) {
    // Non-uniform wins over uniform: 3 becomes 2 and 7 becomes 6. The mirror bit is left alone.
    if ((type & kNonUniformScaleTransform) != 0)
        type = static_cast<std::uint8_t>(type & ~kUniformScaleTransform);
    return type;
}

// In the product, b acts first and a second, so a father's matrix goes on the left.
Matrix4x4f Multiply(const Matrix4x4f& a, const Matrix4x4f& b) {
    Matrix4x4f result = a;
    result *= b;
    return result;
}

float SqrLength(const Quaternionf& q) {
    return Dot(q, q);
}

} // namespace

// --- queries ---

Vector3f Transform::GetPosition() const {
    // The walk starts at the father because a transform's own rotation and scale do not move its
    // origin. It reads the local values and not the matrix cache. Example: local (1, 0, 0) under
    // an unrotated root at (5, 0, 0) with scale 2 gives (7, 0, 0).
    Vector3f p = m_LocalPosition;
    for (const Transform* t = ParentOf(); t != nullptr; t = t->ParentOf())
        p = Rotate(t->m_LocalRotation, Scale(t->m_LocalScale, p)) + t->m_LocalPosition;
    return p;
}

// Each ancestor multiplies from the left, outermost last. Scale and mirroring are ignored, and a
// non-unit link carries its length into the result.
Quaternionf Transform::GetRotation() const {
    Quaternionf q = m_LocalRotation;
    for (const Transform* t = ParentOf(); t != nullptr; t = t->ParentOf())
        q = t->m_LocalRotation * q;
    return q;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const {
    GetPositionRotationAndTransformType(position, rotation);
}

// Gathers all three results in one climb, equal to GetPosition and GetRotation. Finish runs once
// at the end, because the chain may mix uniform and non-uniform links.
std::uint8_t Transform::GetPositionRotationAndTransformType(Vector3f& position,
                                                            Quaternionf& rotation) const {
    Vector3f p = m_LocalPosition;
    Quaternionf q = m_LocalRotation;
    std::uint8_t type = m_TransformType;
    for (const Transform* t = ParentOf(); t != nullptr; t = t->ParentOf()) {
        p = Rotate(t->m_LocalRotation, Scale(t->m_LocalScale, p)) + t->m_LocalPosition;
        q = t->m_LocalRotation * q;
        type = CombineTypes(type, t->m_TransformType);
    }
    position = p;
    rotation = q;
    return Finish(type);
}

Vector3f Transform::TransformPoint(const Vector3f& point) const {
    // Unlike GetPosition, the loop begins with this transform, so its own scale, rotation and
    // position apply to the point first.
    Vector3f p = point;
    for (const Transform* t = this; t != nullptr; t = t->ParentOf())
        p = Rotate(t->m_LocalRotation, Scale(t->m_LocalScale, p)) + t->m_LocalPosition;
    return p;
}

Vector3f Transform::TransformDirection(const Vector3f& direction) const {
    return Rotate(GetRotation(), direction);
}

// Undoes TransformPoint in reverse order: the recursion first brings the point into the father's
// space, then position, rotation and scale are removed here. A point does not survive the round
// trip along an axis whose scale is near zero.
Vector3f Transform::InverseTransformPoint(const Vector3f& point) const {
    Vector3f p = point;
    if (const Transform* parent = ParentOf())
        p = parent->InverseTransformPoint(p);
    p = Rotate(Conjugate(m_LocalRotation), p - m_LocalPosition);
    // With type 0 the scale is not read at all, matching GetLocalTRSMatrix, which leaves it out in
    // the same case.
    if (m_TransformType != kNoScaleTransform)
        p = Scale(p, InverseScale(m_LocalScale));
    return p;
}

Vector3f Transform::InverseTransformVector(const Vector3f& vector) const {
    Vector3f v = vector;
    if (const Transform* parent = ParentOf())
        v = parent->InverseTransformVector(v);
    // No position is subtracted, since a vector has no origin, but scale is still divided out.
    // InverseTransformDirection removes rotation only.
    v = Rotate(Conjugate(m_LocalRotation), v);
    if (m_TransformType != kNoScaleTransform)
        v = Scale(v, InverseScale(m_LocalScale));
    return v;
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const {
    return Rotate(Conjugate(GetRotation()), direction);
}

// Multiplies rotation times scale down the chain. Rotated links below a non-uniform scale leave
// shear in the product, which no single scale vector can express.
Matrix3x3f Transform::GetWorldRotationScaleMatrix() const {
    Matrix3x3f local;
    QuaternionToMatrix(m_LocalRotation, local);
    Matrix3x3f scale;
    scale.SetScale(m_LocalScale);
    local *= scale;
    if (const Transform* parent = ParentOf()) {
        Matrix3x3f world = parent->GetWorldRotationScaleMatrix();
        world *= local;
        return world;
    }
    return local;
}

Matrix3x3f Transform::GetWorldRotationAndScale() const {
    Matrix3x3f result;
    // Taking the world rotation off the left leaves the scale, plus any shear, measured along this
    // transform's own axes.
    QuaternionToMatrix(Conjugate(GetRotation()), result);
    result *= GetWorldRotationScaleMatrix();
    return result;
}

Vector3f Transform::GetWorldScaleLossy() const {
    // Only the diagonal is kept, so shear is lost. Example: a father scaled (2, 1, 1) with a child
    // of scale 1 turned 90 degrees about z reports (1, 2, 1), because the child's y axis lies
    // along the father's x.
    const Matrix3x3f m = GetWorldRotationAndScale();
    return Vector3f(m.Get(0, 0), m.Get(1, 1), m.Get(2, 2));
}

std::uint8_t Transform::GetLocalTRSMatrix(Matrix4x4f& out) const {
    if (m_TransformType == kNoScaleTransform)
        out.SetTR(m_LocalPosition, m_LocalRotation);
    else
        out.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    return m_TransformType;
}

Matrix4x4f Transform::GetWorldToLocalMatrix() const {
    Matrix4x4f m;
    // The inverse of T * R * S is the inverse scale times the inverse of T * R, so the scale is
    // multiplied on the left. The father's inverse then goes on the right, since world points must
    // pass through it first.
    m.SetTRInverse(m_LocalPosition, m_LocalRotation);
    if (m_TransformType != kNoScaleTransform) {
        Matrix4x4f inverseScale;
        inverseScale.SetScale(InverseScale(m_LocalScale));
        m = Multiply(inverseScale, m);
    }
    if (const Transform* parent = ParentOf())
        m = Multiply(m, parent->GetWorldToLocalMatrix());
    return m;
}

// Only the axes are free of scale; the position still includes the effect of the ancestors'
// scales.
Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const {
    Vector3f p;
    Quaternionf q;
    GetPositionAndRotation(p, q);
    Matrix4x4f m;
    m.SetTR(p, q);
    return m;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const {
    Vector3f p;
    Quaternionf q;
    GetPositionAndRotation(p, q);
    Matrix4x4f m;
    m.SetTRInverse(p, q);
    return m;
}

// --- the cached world matrix ---

void Transform::StoreCache(const Matrix4x4f& world, std::uint8_t type) {
    // Matrix and type are stored as a pair, because readers that find the cache valid return both
    // without checking them again.
    m_CachedWorld = world;
    m_CachedWorldType = type;
    m_CacheValid = 1;
}

std::uint8_t Transform::CombineTransformTypeWithAncestors(std::uint8_t type) {
    // The incoming type was ORed, so a set mirror bit only says that mirroring occurs somewhere,
    // and the parity has to be counted over the whole chain: two mirrored links give 4 ^ 4 = 0. A
    // clear bit needs no walk, as the count is then already even.
    if ((type & kOddNegativeScaleTransform) != 0) {
        std::uint8_t mirror = 0;
        for (const Transform* t = this; t != nullptr; t = t->ParentOf())
            mirror ^= t->m_TransformType & kOddNegativeScaleTransform;
        type = static_cast<std::uint8_t>((type & ~kOddNegativeScaleTransform) | mirror);
    }
    return Finish(type);
}

std::uint8_t Transform::CalculateTransformMatrix(Matrix4x4f& out) {
    if (m_CacheValid != 0) {
        out = m_CachedWorld;
        return m_CachedWorldType;
    }
    // Up to 31 transforms are handled in a loop without recursion. With 40 levels and no valid
    // cache, the nearest 31 go into the chain and the recursive version handles the other 9.
    constexpr int kMaxChain = 31;
    Transform* chain[kMaxChain];
    int count = 0;
    Transform* above = nullptr; // first ancestor not in the chain (valid cache or too deep)
    for (Transform* t = this; t != nullptr; t = t->GetParent()) {
        if (t != this && t->m_CacheValid != 0) {
            above = t;
            break;
        }
        if (count == kMaxChain) {
            above = t;
            break;
        }
        chain[count++] = t;
    }

    Matrix4x4f parentWorld;
    std::uint8_t accumulated = 0;
    bool hasParent = false;
    if (above != nullptr) {
        accumulated = above->m_CacheValid != 0
                          ? above->m_CachedWorldType
                          : above->CalculateTransformMatrixRecursive(parentWorld);
        // The recursive call stores its result in the cache, so this copy serves both cases.
        if (above->m_CacheValid != 0)
            parentWorld = above->m_CachedWorld;
        hasParent = true;
    }
    // Runs from the topmost link down, since each world matrix needs its father's. Every link's
    // cache is filled on the way, so a later query from a sibling can stop at the shared father.
    for (int i = count - 1; i >= 0; --i) {
        Transform* t = chain[i];
        Matrix4x4f local;
        // The running type stays a raw OR; the finished form with the right mirror parity goes
        // only into each cache.
        accumulated = static_cast<std::uint8_t>(accumulated | t->GetLocalTRSMatrix(local));
        Matrix4x4f world = hasParent ? Multiply(parentWorld, local) : local;
        t->StoreCache(world, t->CombineTransformTypeWithAncestors(accumulated));
        parentWorld = world;
        hasParent = true;
    }
    // chain[0] is this transform, so the last pass of the loop has just filled this cache.
    out = m_CachedWorld;
    return m_CachedWorldType;
}

// Climbs until it meets a valid cache or the root, then fills every cache on the way back.
std::uint8_t Transform::CalculateTransformMatrixRecursive(Matrix4x4f& out) {
    if (m_CacheValid != 0) {
        out = m_CachedWorld;
        return m_CachedWorldType;
    }
    Matrix4x4f local;
    std::uint8_t type = GetLocalTRSMatrix(local);
    if (Transform* parent = GetParent()) {
        Matrix4x4f parentWorld;
        type = static_cast<std::uint8_t>(type |
                                         parent->CalculateTransformMatrixRecursive(parentWorld));
        local = Multiply(parentWorld, local);
    }
    StoreCache(local, CombineTransformTypeWithAncestors(type));
    out = m_CachedWorld;
    return m_CachedWorldType;
}

// Splits the world transform without touching the cache. For a non-uniform chain, world holds
// position and rotation, scale holds the rest and uniformScale is 1. Otherwise world keeps its
// scale, scale is identity and uniformScale is the product of the x scales, so 2 under 3 gives 6.
std::uint8_t Transform::CalculateTransformMatrixAndScale(Matrix4x4f& world, Matrix4x4f& scale,
                                                         float& uniformScale) const {
    uniformScale = m_LocalScale.x;
    std::uint8_t type = GetLocalTRSMatrix(world);
    for (const Transform* t = ParentOf(); t != nullptr; t = t->ParentOf()) {
        Matrix4x4f local;
        t->GetLocalTRSMatrix(local);
        world = Multiply(local, world);
        uniformScale *= t->m_LocalScale.x;
        type = CombineTypes(type, t->m_TransformType);
    }
    if ((type & kNonUniformScaleTransform) != 0) {
        Vector3f p;
        Quaternionf q;
        GetPositionAndRotation(p, q);
        Matrix4x4f inverse;
        inverse.SetTRInverse(p, q);
        scale = Multiply(inverse, world);
        // Both matrices share the same origin, so what remains in this column is rounding error.
        scale.Get(0, 3) = scale.Get(1, 3) = scale.Get(2, 3) = 0.0f;
        world.SetTR(p, q);
        uniformScale = 1.0f;
    } else {
        scale.SetIdentity();
    }
    return Finish(type);
}

std::uint8_t Transform::CalculateScaleMatrix(Matrix4x4f& out) {
    Matrix4x4f world;
    // The matrix may come from the cache, while position and rotation below are computed from the
    // current local values. They match only once changes made without notification have been sent.
    const std::uint8_t type = CalculateTransformMatrix(world);
    if ((type & (kUniformScaleTransform | kNonUniformScaleTransform)) == 0) {
        out.SetIdentity();
        return type;
    }
    Vector3f p;
    Quaternionf q;
    GetPositionAndRotation(p, q);
    Matrix4x4f inverse;
    inverse.SetTRInverse(p, q);
    out = Multiply(inverse, world);
    out.Get(0, 3) = out.Get(1, 3) = out.Get(2, 3) = 0.0f;
    return type;
}

Vector3f Transform::CalculatePositionForLocalOffset(const Vector3f& target,
                                                    const Vector3f& offset) const {
    // TransformPoint(offset) minus GetPosition() is the offset in world space. Example: at (1, 0,
    // 0) with scale 2 and offset (1, 0, 0), the offset point is at (3, 0, 0); for target (10, 0,
    // 0) the result is (8, 0, 0), and 8 + 2 lands on 10.
    return target - TransformPoint(offset) + GetPosition();
}

// --- setters ---

Quaternionf Transform::NormalizedOrIdentity(const Quaternionf& q) const {
    const float length = Magnitude(q);
    // A quaternion too short to carry a direction becomes identity, which also avoids dividing by
    // zero.
    if (length < kEpsilon)
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    return q / length;
}

Vector3f Transform::WorldToLocalPosition(const Vector3f& world) const {
    const Transform* parent = ParentOf();
    return parent != nullptr ? parent->InverseTransformPoint(world) : world;
}

Quaternionf Transform::WorldToLocalRotation(const Quaternionf& world) const {
    const Transform* parent = ParentOf();
    if (parent == nullptr)
        return world;
    // The true inverse: an ancestor stored without normalising (SetRotationSafe) is not unit.
    const Quaternionf q = parent->GetRotation();
    const float sqr = SqrLength(q);
    // Example: a world rotation of (0, 0, 0, 2) inverts to (0, 0, 0, 0.5), whose product with it
    // is identity. The conjugate alone would give 4.
    const Quaternionf inverse = sqr > 0.0f ? Conjugate(q) / sqr : Conjugate(q);
    return inverse * world;
}

void Transform::SetLocalPosition(const Vector3f& position) {
    m_LocalPosition = position;
    SendTransformChanged(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation) {
    m_LocalRotation = NormalizedOrIdentity(rotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees) {
    // The float one ulp above the float nearest to pi/180.
    constexpr float kDegToRad = 0.017453294f;
    Quaternionf q;
    EulerToQuaternion(degrees * kDegToRad, q);
    SetLocalRotation(q);
}

void Transform::SetLocalScale(const Vector3f& scale) {
    m_LocalScale = scale;
    // Must come before the notification: the matrix code picks TR or TRS by this type, so a stale
    // 0 would drop the new scale.
    UpdateTransformType();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::SetPosition(const Vector3f& position) {
    m_LocalPosition = WorldToLocalPosition(position);
    SendTransformChanged(kPositionChanged);
}

void Transform::SetRotation(const Quaternionf& rotation) {
    m_LocalRotation = NormalizedOrIdentity(WorldToLocalRotation(rotation));
    SendTransformChanged(kRotationChanged);
}

void Transform::SetRotationSafe(const Quaternionf& rotation) {
    // Stored as computed, without normalising, so this transform can pass a non-unit rotation on
    // to its descendants.
    m_LocalRotation = WorldToLocalRotation(rotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation) {
    // Both values are in place before the single notification, so listeners do not see a
    // half-finished move.
    SetPositionAndRotationWithoutNotification(position, rotation);
    SendTransformChanged(kPositionChanged | kRotationChanged);
}

void Transform::SetPositionWithLocalOffset(const Vector3f& target, const Vector3f& offset) {
    SetPosition(CalculatePositionForLocalOffset(target, offset));
}

void Transform::RotateAroundInternal(const Vector3f& axis, float angle) {
    Vector3f local = InverseTransformDirection(axis);
    const float sqr = SqrMagnitude(local);
    // The test is on the squared length, so an axis shorter than about 0.003 changes nothing and
    // sends nothing.
    if (sqr <= kEpsilon)
        return;
    local = local / std::sqrt(sqr);
    const float h = angle * 0.5f;
    const float s = std::sin(h);
    const Quaternionf turn(local.x * s, local.y * s, local.z * s, std::cos(h));
    // The axis was brought into local space, so the turn multiplies on the right; this equals
    // turning about the world axis from the left. The angle is in radians.
    m_LocalRotation = NormalizedOrIdentity(m_LocalRotation * turn);
    SendTransformChanged(kRotationChanged);
}

// The three setters of this kind leave the matrix cache as it was, so the caller has to send the
// change afterwards. The rotation-only one also skips the normalising that the combined one does.
void Transform::SetPositionWithoutNotification(const Vector3f& position) {
    m_LocalPosition = WorldToLocalPosition(position);
}

void Transform::SetRotationWithoutNotification(const Quaternionf& rotation) {
    m_LocalRotation = WorldToLocalRotation(rotation);
}

void Transform::SetPositionAndRotationWithoutNotification(const Vector3f& position,
                                                          const Quaternionf& rotation) {
    m_LocalPosition = WorldToLocalPosition(position);
    m_LocalRotation = NormalizedOrIdentity(WorldToLocalRotation(rotation));
}

void Transform::SetWorldRotationAndScaleLossy(const Matrix3x3f& target) {
    // With unit scale the matrix below is the ancestors' part times the local rotation, so its
    // inverse times target leaves just the local scale wanted. Example: an unrotated father of
    // scale 2 and target diagonal (6, 2, 2) give (3, 1, 1). No change is sent.
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    Matrix3x3f inverse = GetWorldRotationScaleMatrix();
    inverse.Invert();
    inverse *= target;
    m_LocalScale = Vector3f(inverse.Get(0, 0), inverse.Get(1, 1), inverse.Get(2, 2));
    UpdateTransformType();
}

void Transform::SetLocalPositionDeferred(const Vector3f& position) {
    // Compares with the last accepted value, so steps too small to count still add up until they
    // pass the 1e-5 distance.
    if (SqrMagnitude(position - m_LocalPosition) < kEpsilon * kEpsilon)
        return;
    m_LocalPosition = position;
    m_PendingChangeMask |= kPositionChanged;
}

void Transform::SetLocalRotationDeferred(const Quaternionf& rotation) {
    // q and -q are the same rotation, so both the difference and the sum are tested: (0, 0, 0, -1)
    // against (0, 0, 0, 1) counts as unchanged.
    if (SqrLength(rotation - m_LocalRotation) < kEpsilon * kEpsilon ||
        SqrLength(rotation + m_LocalRotation) < kEpsilon * kEpsilon)
        return;
    m_LocalRotation = rotation;
    m_PendingChangeMask |= kRotationChanged;
    if ((m_CachedWorldType & kOddNegativeScaleTransform) != 0)
        m_PendingChangeMask |= kScaleChanged;
}

void Transform::SetLocalScaleDeferred(const Vector3f& scale) {
    if (SqrMagnitude(scale - m_LocalScale) < kEpsilon * kEpsilon)
        return;
    m_LocalScale = scale;
    m_PendingChangeMask |= kScaleChanged;
    // Reclassified at once, although the message waits, because the uncached queries already use
    // the new scale.
    UpdateTransformType();
}

void Transform::SendDeferredTransformChanged() {
    // The walk stops at the first transform with pending bits, whose notification covers its
    // subtree; only unchanged transforms pass the search on to their children.
    if (m_PendingChangeMask != 0) {
        SendTransformChanged(m_PendingChangeMask);
        return;
    }
    // The count is read again on each pass, so a child list that shrinks during the messages is
    // not overrun. Links that resolve to null are skipped.
    for (int i = 0; i < GetChildCount(); ++i)
        if (Transform* child = GetChild(i))
            child->SendDeferredTransformChanged();
}
