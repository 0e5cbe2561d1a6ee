// 2D colliders and rigid bodies.
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Math/FiniteValues.h"
#include "Core/Math/Rotation.h"
#include "Physics2D/Joint2D.h"
#include "Physics2D/Physics2D.h"
#include "Physics2D/Physics2DInternal.h"
#include "Physics2D/Physics2DSettings.h"
#include "Physics2D/PhysicsMaterial2D.h"
#include "Physics2D/PolygonCollider2D.h"
#include "Scene/AnimatorMoveRecord.h"
#include "Scene/Renderer/GameObjectBounds.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"
#include "Time/TimeManager.h"

#include <algorithm>
#include <cmath>

namespace {

// Null comes back both for a component without a game object and for a game object without a
// transform, so callers have a single test to make before they touch a pose.
Transform* TransformOf(const Component& c) {
    GameObject* go = c.GetGameObjectPtr();
    return go != nullptr ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
}

// A turn by a about z has z = sin(a/2) and w = cos(a/2), so atan2 gives half the angle and the
// result is doubled: z = w = 0.7071 gives pi/4, hence pi/2. The x and y parts are ignored, so a
// tilted transform still yields an angle in radians for the 2D body.
float Twist(const Quaternionf& q) {
    return 2.0f * std::atan2(q.z, q.w);
}

template <class T> void TransferVector2(T& transfer, Vector2f& v, const char* name) {
    // A transfer type that has EndArrayTransfer gets a named "Vector2f" node around x and y. The
    // others see just the two floats in a row, and the check is made at compile time, so they need
    // no BeginTransfer of this form.
    constexpr bool kTree = requires {
        transfer.EndArrayTransfer();
    };
    if constexpr (kTree)
        transfer.BeginTransfer(name, "Vector2f", &v, 0);
    transfer.Transfer(v.x, "x");
    transfer.Transfer(v.y, "y");
    if constexpr (kTree)
        transfer.EndTransfer();
}

void OnCollider2DTransformChanged(Object* receiver, int, MessageData& data) {
    // The unchecked cast relies on InitializeClass registering this handler under the collider
    // class id.
    static_cast<Collider2D*>(receiver)->TransformChanged(data.GetInt());
}
void OnCollider2DLayersChanged(Object* receiver, int, MessageData&) {
    auto* c = static_cast<Collider2D*>(receiver);
    if (c->HasShapes())
        c->Recreate(nullptr);
}
void OnRecreateDependencies(Object* receiver, int, MessageData&) {
    // This asks whether the collider is added, not whether it has shapes as the layer handler
    // does. A collider that has no fixture at the moment therefore also gets a chance to build
    // some on the new body.
    auto* c = static_cast<Collider2D*>(receiver);
    if (c->IsAddedToManager())
        c->Recreate(nullptr);
}
void OnBody2DTransformChanged(Object* receiver, int, MessageData& data) {
    static_cast<Rigidbody2D*>(receiver)->TransformChanged(data.GetInt());
}
void OnBody2DRootMotion(Object* receiver, int, MessageData& data) {
    // A message without a record is dropped here, so ApplyRootMotion can take a reference.
    if (auto* record = data.GetPointer<AnimatorMoveRecord>())
        static_cast<Rigidbody2D*>(receiver)->ApplyRootMotion(*record);
}

Vector3f Rotate(const Quaternionf& q, const Vector3f& v) {
    // The vector is treated as a quaternion with w = 0 and put between q and its conjugate. The
    // conjugate equals the inverse just for unit length, so q must be normalized or the result is
    // scaled too. A quarter turn about z takes (1, 0, 0) to (0, 1, 0).
    Quaternionf r = q * Quaternionf(v.x, v.y, v.z, 0.0f) * Conjugate(q);
    return Vector3f(r.x, r.y, r.z);
}

} // namespace

// Collider2D.

Collider2D::Collider2D(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {
    // Recreate builds shapes just for an enabled collider, so a new one starts enabled.
    SetEnabledFlagInternal(true);
}

Collider2D::~Collider2D() {
    // Each fixture made by Recreate carries a pointer to this collider in its user data, so the
    // fixtures have to go before the object's memory does.
    DestroyShapes();
}

void Collider2D::RegisterClass() {
    // The base class record has to exist before this class names it as its parent; the lookup
    // keeps it from being registered a second time.
    if (FindClassRecord(Behaviour::kClassID) == nullptr)
        Behaviour::RegisterClass();
    ::RegisterClass(kClassID, Behaviour::kClassID, "Collider2D", sizeof(Collider2D), nullptr, true);
}

void Collider2D::InitializeClass() {
    RegisterMessageHandler(kClassID, EngineMessages::kOnTransformChanged,
                           &OnCollider2DTransformChanged, kMessageParamInt);
    RegisterMessageHandler(kClassID, EngineMessages::kOnLayersChanged, &OnCollider2DLayersChanged,
                           kMessageParamNone);
    RegisterMessageHandler(kClassID, EngineMessages::kRecreateRigidBodyDependencies2D,
                           &OnRecreateDependencies, kMessageParamNone);
}

template <class TransferFunction> void Collider2D::Transfer(TransferFunction& transfer) {
    // The order of these calls is the order of the stored fields, so swapping two of them changes
    // the data layout. The Align after the bool pads the stream, so that the fields of a derived
    // collider start on an aligned offset.
    Behaviour::Transfer(transfer);
    TransferObjectReference(transfer, m_Material, "PPtr<PhysicsMaterial2D>", "m_Material", 0);
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(Collider2D)
// The edge and polygon colliders' transfers (in other sources) start with this one.
template void Collider2D::Transfer(StreamedBinaryWrite&);
template void Collider2D::Transfer(StreamedBinaryRead&);
template void Collider2D::Transfer(RemapPPtrTransfer&);
template void Collider2D::Transfer(TypeTreeBuilder&);

void Collider2D::AwakeFromLoad(AwakeFromLoadMode mode) {
    Behaviour::AwakeFromLoad(mode);
    GameObject* go = GetGameObjectPtr();
    // Stored values may have changed under live shapes, so an added collider is rebuilt. One that
    // is not added yet gets its shapes from AddToManager.
    if (go != nullptr && go->IsActiveInHierarchy() && IsAddedToManager())
        Recreate(nullptr);
}

void Collider2D::AddToManager() {
    // Shapes that are already there are kept, which avoids a needless destroy and rebuild.
    if (m_Fixtures.empty())
        Recreate(nullptr);
}

void Collider2D::RemoveFromManager() {
    DestroyShapes();
}

void Collider2D::Deactivate(DeactivateOperation mode) {
    Behaviour::Deactivate(mode);
    DestroyShapes();
}

float Collider2D::GetDepth() const {
    Transform* t = TransformOf(*this);
    return t != nullptr ? t->GetPosition().z : 0.0f;
}

// The body is read from the first fixture, which is enough because Recreate puts all fixtures of a
// collider on one body. A collider without shapes therefore reports null even if a Rigidbody2D
// sits on the same object.
Rigidbody2D* Collider2D::GetAttachedRigidbody() const {
    if (m_Fixtures.empty())
        return nullptr;
    b2Body* body = m_Fixtures.front()->GetBody();
    // Rigidbody2D makes its bodies dynamic or kinematic, so a static one is the shared ground
    // body, and its user data must not be read as a Rigidbody2D.
    if (body->GetType() == b2_staticBody)
        return nullptr;
    return reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer);
}

bool Collider2D::OverlapPoint(const Vector2f& point) const {
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr || !go->IsActiveInHierarchy())
        return false;
    // The point is in world space; TestPoint brings it into the body's frame. A collider made of
    // several fixtures is hit as soon as one of them contains the point.
    for (b2Fixture* f : m_Fixtures)
        if (f->TestPoint(b2Vec2(point.x, point.y)))
            return true;
    return false;
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == m_IsTrigger)
        return;
    m_IsTrigger = trigger;
    // The flag sets the density as well as the sensor state of a fixture, so the shapes are made
    // again and the body's mass is worked out anew. Without shapes the new value waits for the
    // next Recreate.
    if (!m_Fixtures.empty())
        Recreate(nullptr);
}

void Collider2D::DestroyShapes(bool keepContacts) {
    if (m_Fixtures.empty())
        return;
    // The manager is told first, while the fixtures still exist. With keepContacts set, the caller
    // is about to make the shapes again.
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->ForgetCollider(*this, keepContacts);
    // The owner has to be looked up before the fixtures are destroyed, because it is found through
    // the first of them.
    Rigidbody2D* body = GetAttachedRigidbody();
    for (b2Fixture* f : m_Fixtures)
        f->GetBody()->DestroyFixture(f);
    m_Fixtures.clear();
    // Box2D derives a body's mass from its shapes, so after a loss of shapes UpdateMass spreads
    // the stored mass over those that remain.
    if (body != nullptr)
        body->UpdateMass();
}

// Takes the old shapes down, finds the nearest live body at or above this object, and builds the
// shapes in that body's frame, or on the ground body if there is none. A body that is going away
// passes itself as exclude so that its colliders do not land on it again. If the collider is
// disabled or inactive, or has no transform or ground body, it ends up without shapes.
void Collider2D::Recreate(Rigidbody2D* exclude) {
    GameObject* go = GetGameObjectPtr();
    Transform* t = TransformOf(*this);
    b2Body* ground = GetPhysics2DGroundBody();
    const bool remade = go != nullptr && t != nullptr && ground != nullptr &&
                        go->IsActiveInHierarchy() && GetEnabled();
    // Contacts of shapes made again carry on; those of shapes that go stay silent.
    DestroyShapes(remade);
    if (!remade)
        return;
    Rigidbody2D* owner = Rigidbody2D::FindAttachedRigidbody(*go, exclude);
    b2Body* body = owner != nullptr ? owner->GetBody() : ground;
    // Local points go to world space, then into the body's frame (z dropped).
    auto toBody = [&](const Vector2f& local) {
        // With unit scale and no rotation, a transform at (5, 2) and a body at (3, 2), the local
        // point (1, 0) becomes (6, 2) in the world and (3, 0) in the body's frame. Scale and the
        // offset of child objects are baked into the shape this way, which is why a transform
        // change needs a rebuild.
        Vector3f w = t->TransformPoint(Vector3f(local.x, local.y, 0.0f));
        return body->GetLocalPoint(b2Vec2(w.x, w.y));
    };
    b2FixtureDef def;
    ResolveMaterial2D(m_Material, def.friction, def.restitution);
    if (Physics2DManager* manager = GetPhysics2DManager())
        def.restitutionThreshold = manager->Settings().velocityThreshold;
    // Triggers lend the body no mass: its centre and inertia come from the solid shapes alone.
    def.density = m_IsTrigger ? 0.0f : 1.0f;
    def.isSensor = m_IsTrigger;
    // GetAttachedRigidbody goes from fixture to body; this pointer is the way back, used by
    // Rigidbody2D::DestroyBody to find the colliders it must move.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    b2PolygonShape polygon;
    b2CircleShape circle;
    if (HasPointShapes()) {
        std::vector<std::unique_ptr<b2Shape>> shapes;
        // CreateFixture clones the shape it is given, so the vector may free its shapes when this
        // block ends.
        MakePointShapes(*t, *body, shapes);
        for (const auto& shape : shapes) {
            def.shape = shape.get();
            m_Fixtures.push_back(body->CreateFixture(&def));
        }
        if (owner != nullptr && !shapes.empty())
            owner->UpdateMass();
        return;
    }
    if (IsCircle()) {
        Vector2f center;
        float radius = 0.0f;
        GetLocalCircle(center, radius);
        Vector3f s = t->GetWorldScaleLossy();
        circle.m_p = toBody(center);
        // A Box2D circle cannot become an ellipse, so the larger of the two axis scales wins and
        // signs are dropped: radius 0.5 under scale (2, -3) gives 1.5.
        const float scaled = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
        // Written so that a scale that is not a number also ends at the minimum.
        circle.m_radius = scaled >= 0.0001f ? std::min(scaled, 1000000.0f) : 0.0001f;
        def.shape = &circle;
    } else {
        Vector2f corners[4];
        GetLocalBox(corners);
        b2Vec2 points[4];
        for (int i = 0; i < 4; ++i)
            points[i] = toBody(corners[i]);
        // Four points that are no valid polygon (a box of no area, say, under a zero scale)
        // make no fixture and no error.
        Vector2f corners2[4], kept[8];
        for (int i = 0; i < 4; ++i)
            corners2[i] = Vector2f(points[i].x, points[i].y);
        // The result is the number of points kept, which can differ from four, so the polygon is
        // built from kept and not from the corners.
        const int valid = ValidPolygonPoints(corners2, 4, kept);
        // The old shapes are already gone here, so the collider stays added but empty. A later
        // change of size, centre or transform calls Recreate again and can bring the box back.
        if (valid == 0)
            return;
        b2Vec2 keptPoints[8];
        for (int i = 0; i < valid; ++i)
            keptPoints[i] = b2Vec2(kept[i].x, kept[i].y);
        polygon.Set(keptPoints, valid);
        if (Physics2DManager* manager = GetPhysics2DManager())
            polygon.m_radius = manager->Settings().polygonRadius;
        def.shape = &polygon;
    }
    m_Fixtures.push_back(body->CreateFixture(&def));
    if (owner != nullptr)
        owner->UpdateMass();
}

void Collider2D::TransformChanged(int flags) {
    Physics2DManager* manager = GetPhysics2DManager();
    // While the manager has transform messages off, as it does when simulated poses are written
    // back, the shapes travel with their body. Rebuilding them then would remake fixtures each
    // time a body moves.
    if (!IsAddedToManager() || manager == nullptr || !manager->TransformMessagesEnabled())
        return;
    if ((flags & (kPositionChanged | kRotationChanged | kScaleChanged | kParentChanged)) != 0)
        Recreate(nullptr);
}

// Box and circle.

void BoxCollider2D::RegisterClass() {
    ::RegisterClass(kClassID, Collider2D::kClassID, "BoxCollider2D", sizeof(BoxCollider2D),
                    &ProduceObject<BoxCollider2D>, false);
}
void BoxCollider2D::Reset() {
    Collider2D::Reset();
    m_Size = Vector2f(1, 1);
    m_Center = Vector2f(0, 0);
}
template <class TransferFunction> void BoxCollider2D::Transfer(TransferFunction& transfer) {
    Collider2D::Transfer(transfer);
    TransferVector2(transfer, m_Size, "m_Size");
    TransferVector2(transfer, m_Center, "m_Center");
}
IMPLEMENT_OBJECT_SERIALIZE(BoxCollider2D)
void BoxCollider2D::GetLocalBox(Vector2f corners[4]) const {
    // A stored size or centre that is not finite counts as the default.
    const Vector2f size = FiniteOr(m_Size, Vector2f(1, 1));
    const Vector2f center = FiniteOr(m_Center, Vector2f(0, 0));
    // The corners run counter-clockwise from the lower left. Size (2, 1) around centre (0, 0)
    // gives (-1, -0.5), (1, -0.5), (1, 0.5), (-1, 0.5).
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    corners[0] = Vector2f(center.x - hx, center.y - hy);
    corners[1] = Vector2f(center.x + hx, center.y - hy);
    corners[2] = Vector2f(center.x + hx, center.y + hy);
    corners[3] = Vector2f(center.x - hx, center.y + hy);
}
void BoxCollider2D::CheckConsistency() {
    Collider2D::CheckConsistency();
    // One component that is not finite resets both. Otherwise each side is raised to at least
    // 0.0001, so a zero or negative side still leaves a thin box with some area.
    if (!IsFiniteValue(m_Size))
        m_Size = Vector2f(1, 1);
    else
        m_Size = Vector2f(std::max(m_Size.x, 0.0001f), std::max(m_Size.y, 0.0001f));
    if (!IsFiniteValue(m_Center))
        m_Center = Vector2f(0, 0);
}
void BoxCollider2D::ResetWithContext() {
    AABB bounds;
    GameObject* go = GetGameObjectPtr();
    if (go != nullptr && CalculateLocalAABBFromRenderer(*go, bounds) != 0) {
        // Extents are half sizes, so they are doubled: an extent of (1.5, 0.5) gives a box of (3,
        // 1). When no renderer bounds are found, the unit box is used instead.
        m_Size = Vector2f(2.0f * bounds.extent.x, 2.0f * bounds.extent.y);
        m_Center = Vector2f(bounds.center.x, bounds.center.y);
    } else {
        m_Size = Vector2f(1, 1);
        m_Center = Vector2f(0, 0);
    }
    if (IsAddedToManager())
        Recreate(nullptr);
}
void BoxCollider2D::SetSize(const Vector2f& size) {
    if (!IsFiniteValue(size))
        return; // refused: the box keeps its size
    m_Size = size;
    if (IsAddedToManager())
        Recreate(nullptr);
}
void BoxCollider2D::SetCenter(const Vector2f& center) {
    if (!IsFiniteValue(center))
        return;
    m_Center = center;
    if (IsAddedToManager())
        Recreate(nullptr);
}

void CircleCollider2D::RegisterClass() {
    ::RegisterClass(kClassID, Collider2D::kClassID, "CircleCollider2D", sizeof(CircleCollider2D),
                    &ProduceObject<CircleCollider2D>, false);
}
void CircleCollider2D::Reset() {
    Collider2D::Reset();
    m_Radius = 0.5f;
    m_Center = Vector2f(0, 0);
}
template <class TransferFunction> void CircleCollider2D::Transfer(TransferFunction& transfer) {
    Collider2D::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    TransferVector2(transfer, m_Center, "m_Center");
}
IMPLEMENT_OBJECT_SERIALIZE(CircleCollider2D)
void CircleCollider2D::GetLocalCircle(Vector2f& center, float& radius) const {
    // A stored radius or centre that is not finite counts as the default.
    center = FiniteOr(m_Center, Vector2f(0, 0));
    radius = FiniteOr(m_Radius, 0.5f);
}
void CircleCollider2D::CheckConsistency() {
    Collider2D::CheckConsistency();
    // Written so that a radius that is not a number also ends at the minimum.
    m_Radius = m_Radius >= 0.0001f ? std::min(m_Radius, 1000000.0f) : 0.0001f;
    if (!IsFiniteValue(m_Center))
        m_Center = Vector2f(0, 0);
}
void CircleCollider2D::ResetWithContext() {
    AABB bounds;
    GameObject* go = GetGameObjectPtr();
    if (go != nullptr && CalculateLocalAABBFromRenderer(*go, bounds) != 0) {
        // The larger half extent is taken so that the circle spans the longer side: an extent of
        // (1.5, 0.5) gives radius 1.5, which reaches beyond the bounds on the short axis.
        const float radius = std::max(bounds.extent.x, bounds.extent.y);
        // Written so that a NaN also ends at the minimum.
        m_Radius = radius >= 0.0001f ? std::min(radius, 1000000.0f) : 0.0001f;
        m_Center = Vector2f(bounds.center.x, bounds.center.y);
    } else {
        m_Radius = 0.5f;
        m_Center = Vector2f(0, 0);
    }
    if (IsAddedToManager())
        Recreate(nullptr);
}
void CircleCollider2D::SetRadius(float radius) {
    if (!IsFiniteValue(radius))
        return;
    // A finite radius is stored as given, sign included; Recreate takes its absolute value and
    // limits the scaled result.
    m_Radius = radius;
    if (IsAddedToManager())
        Recreate(nullptr);
}
void CircleCollider2D::SetCenter(const Vector2f& center) {
    if (!IsFiniteValue(center))
        return;
    m_Center = center;
    if (IsAddedToManager())
        Recreate(nullptr);
}

// Rigidbody2D.

Rigidbody2D::Rigidbody2D(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}

Rigidbody2D::~Rigidbody2D() {
    // The object itself is going, so the colliders are not rebuilt here and the joints need not
    // keep their reference angles.
    DestroyBody(false, true);
}

void Rigidbody2D::RegisterClass() {
    if (FindClassRecord(ClassID_Component) == nullptr)
        Component::RegisterClass();
    ::RegisterClass(kClassID, ClassID_Component, "Rigidbody2D", sizeof(Rigidbody2D),
                    &ProduceObject<Rigidbody2D>, false);
}

void Rigidbody2D::InitializeClass() {
    RegisterMessageHandler(kClassID, EngineMessages::kOnTransformChanged, &OnBody2DTransformChanged,
                           kMessageParamInt);
    RegisterMessageHandler(kClassID, EngineMessages::kOnAnimatorMoveBuiltin, &OnBody2DRootMotion,
                           kMessageParamRootMotion);
}

template <class TransferFunction> void Rigidbody2D::Transfer(TransferFunction& transfer) {
    Component::Transfer(transfer);
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_LinearDrag, "m_LinearDrag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_GravityScale, "m_GravityScale");
    transfer.Transfer(m_FixedAngle, "m_FixedAngle");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Transfer(m_SleepingMode, "m_SleepingMode");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(Rigidbody2D)

void Rigidbody2D::Reset() {
    Component::Reset();
    m_Mass = 1.0f;
    m_LinearDrag = 0.0f;
    m_AngularDrag = 0.05f;
    m_GravityScale = 1.0f;
    m_FixedAngle = false;
    m_IsKinematic = false;
    m_Interpolate = 0;
    m_SleepingMode = 1;
    m_CollisionDetection = 0;
}

// Climbs from the object itself to the root and returns the first match, so the nearest body owns
// a collider. A Rigidbody2D that is inactive or has no Box2D body yet is passed over; its
// colliders move to it later, when CreateBody sends its message.
Rigidbody2D* Rigidbody2D::FindAttachedRigidbody(GameObject& go, Rigidbody2D* exclude) {
    auto* t = static_cast<Transform*>(go.GetTransformComponent());
    while (t != nullptr) {
        GameObject* g = t->GetGameObjectPtr();
        if (g != nullptr) {
            auto* body = static_cast<Rigidbody2D*>(g->QueryComponentExactClass(kClassID));
            if (body != nullptr && body != exclude && g->IsActiveInHierarchy() &&
                body->GetBody() != nullptr)
                return body;
        }
        t = t->GetParent();
    }
    return nullptr;
}

// Does nothing when a body already exists, so callers may ask repeatedly. The order matters: the
// body takes its pose from the transform, gets its mass and joins the manager's list before the
// colliders are told, because they look for a Rigidbody2D whose GetBody is not null.
void Rigidbody2D::CreateBody() {
    b2World* world = GetPhysics2DWorld();
    Transform* t = TransformOf(*this);
    if (world == nullptr || t == nullptr || m_Body != nullptr)
        return;
    // The body is made from repaired values: a value set in place past its setter (a mass of
    // 0, a negative drag, a gravity scale out of range) never reaches the library.
    CheckConsistency();
    b2BodyDef def;
    def.type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    Vector3f p = t->GetPosition();
    def.position = b2Vec2(p.x, p.y);
    def.angle = Twist(t->GetRotation());
    def.linearDamping = m_LinearDrag;
    def.angularDamping = m_AngularDrag;
    def.gravityScale = m_GravityScale;
    def.fixedRotation = m_FixedAngle;
    // Mode 0 forbids sleep, mode 1 allows it and starts awake, and mode 2 allows it and starts
    // asleep.
    def.allowSleep = m_SleepingMode != 0;
    def.awake = m_SleepingMode != 2;
    def.bullet = m_CollisionDetection == 1;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    m_Body = world->CreateBody(&def);
    // The current and last written poses start at the transform's own, so a later comparison or
    // blend does not begin from stale values. With no previous pose, smoothing waits until
    // KeepPreviousPose has run.
    m_CurrentPosition = m_LastWrittenPosition = p;
    m_CurrentRotation = m_LastWrittenRotation = t->GetRotation();
    m_HasPrevious = false;
    UpdateMass();
    if (Physics2DManager* manager = GetPhysics2DManager()) {
        // The depth lets the manager write parents before children, an order that TransformChanged
        // counts on.
        manager->AddBody(*this, t->GetHierarchyDepth());
        m_InBodyList = true;
    }
    // The colliders of this object and below move onto the new body.
    MessageData none;
    // Each collider that receives this searches for its own nearest body, so those below a deeper
    // Rigidbody2D stay with that one.
    t->SendMessageRecursive(EngineMessages::kRecreateRigidBodyDependencies2D, none);
}

b2Body* Rigidbody2D::MakeBodyOnDemand() {
    GameObject* go = GetGameObjectPtr();
    // Serves callers that need the body before AwakeFromLoad has made it; CreateBody then finds it
    // and returns at once. The result is still null for an inactive object or when there is no
    // world.
    if (m_Body == nullptr && go != nullptr && go->IsActiveInHierarchy())
        CreateBody();
    return m_Body;
}

// Takes the body apart from the outside in: manager list, colliders, joints, then the Box2D body.
// Box2D would free fixtures and joints along with the body, leaving colliders and joints with
// dangling pointers, so they let go first. A second call is harmless, since m_Body is null by
// then.
void Rigidbody2D::DestroyBody(bool recreateColliders, bool forgetJointReferences) {
    if (Physics2DManager* manager = GetPhysics2DManager(); manager != nullptr && m_InBodyList)
        manager->RemoveBody(*this);
    m_InBodyList = false;
    if (m_Body == nullptr)
        return;
    std::vector<Collider2D*> colliders;
    // The colliders are gathered before any is touched, because DestroyShapes takes fixtures out
    // of the list being walked. A collider with several fixtures appears several times in that
    // list but must be handled once.
    for (b2Fixture* f = m_Body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        if (c != nullptr && std::find(colliders.begin(), colliders.end(), c) == colliders.end())
            colliders.push_back(c);
    }
    for (Collider2D* c : colliders)
        c->DestroyShapes();
    // The joints on the body go first, each keeping its reference angle unless it or the body
    // is about to be destroyed: made again with the body, its limits hold about the same rest.
    std::vector<Joint2D*> joints;
    for (b2JointEdge* e = m_Body->GetJointList(); e != nullptr; e = e->next) {
        auto* j = reinterpret_cast<Joint2D*>(e->joint->GetUserData().pointer);
        if (j != nullptr && std::find(joints.begin(), joints.end(), j) == joints.end())
            joints.push_back(j);
    }
    for (Joint2D* j : joints)
        j->DestroyJoint(forgetJointReferences);
    if (b2World* world = GetPhysics2DWorld())
        world->DestroyBody(m_Body);
    m_Body = nullptr;
    m_RotationMovePending = false;
    // This happens after m_Body is cleared, and the body also excludes itself, so the colliders
    // settle on the next body above or on the ground.
    if (recreateColliders)
        for (Collider2D* c : colliders)
            c->Recreate(this);
}

void Rigidbody2D::AwakeFromLoad(AwakeFromLoadMode mode) {
    Component::AwakeFromLoad(mode);
    GameObject* go = GetGameObjectPtr();
    // Read before CreateBody, which would otherwise make a fresh body look like an old one and
    // have its values applied twice.
    const bool hadBody = m_Body != nullptr;
    if (go != nullptr && go->IsActiveInHierarchy())
        CreateBody();
    // A body just made took the stored values; a live one takes them when they were changed
    // in place (a load or a creation made it from them).
    if (hadBody && (mode & (kDidLoadFromDisk | kInstantiateOrCreateFromCodeAwakeFromLoad)) == 0)
        ApplyProperties();
}

void Rigidbody2D::ApplyProperties() {
    CheckConsistency();
    if (m_Body == nullptr)
        return;
    UpdateMass();
    m_Body->SetLinearDamping(m_LinearDrag);
    // A pending rotation move holds the damping at 0; EndRotationMove reads m_AngularDrag when it
    // finishes, so a changed drag is picked up then.
    if (!m_RotationMovePending)
        m_Body->SetAngularDamping(m_AngularDrag);
    SetGravityScale(m_GravityScale);
    SetIsKinematic(m_IsKinematic);
    if (m_Body->IsFixedRotation() != m_FixedAngle) {
        // Box2D recomputes the mass from the shapes when this flag changes, so the stored mass has
        // to be put back once more.
        m_Body->SetFixedRotation(m_FixedAngle);
        UpdateMass();
    }
    m_Body->SetBullet(m_CollisionDetection == 1);
    m_HasPrevious = false;
    SetSleepingMode(m_SleepingMode);
}

void Rigidbody2D::CheckConsistency() {
    Component::CheckConsistency();
    // Not-a-number passes a clamp: it takes the default.
    m_Mass = std::isfinite(m_Mass) ? std::clamp(m_Mass, 0.0001f, 1000000.0f) : 1.0f;
    const auto drag = [](float value, float fallback) {
        // An infinite drag is clamped to the limit and just a NaN takes the fallback, whereas an
        // infinite mass falls back to 1.
        return std::isnan(value) ? fallback : std::clamp(value, 0.0f, 1000000.0f);
    };
    m_LinearDrag = drag(m_LinearDrag, 0.0f);
    m_AngularDrag = drag(m_AngularDrag, 0.05f);
    m_GravityScale =
        std::isnan(m_GravityScale) ? 1.0f : std::clamp(m_GravityScale, -1000000.0f, 1000000.0f);
    if (m_Interpolate >= 3)
        m_Interpolate = 0;
    if (m_SleepingMode >= 3)
        m_SleepingMode = 1;
    if (m_CollisionDetection >= 2)
        m_CollisionDetection = 0;
}

void Rigidbody2D::Deactivate(DeactivateOperation mode) {
    Component::Deactivate(mode);
    // Colliders are rebuilt elsewhere unless the whole game object is being destroyed. Joints drop
    // their references when the component or the object is destroyed; a plain deactivation keeps
    // them, so a joint returns with the same rest angle.
    DestroyBody(mode != kWillDestroyGameObjectDeactivate,
                mode == kWillDestroySingleComponentDeactivate ||
                    mode == kWillDestroyGameObjectDeactivate);
}

void Rigidbody2D::WillDestroyComponent() {
    // Colliders on the object outlive this component, so they are moved to another body or the
    // ground. If Deactivate has already taken the body down, this call finds nothing left to do.
    DestroyBody(true, true);
    Component::WillDestroyComponent();
}

void Rigidbody2D::UpdateMass() {
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody)
        return;
    // This discards any earlier scaling and starts again from the shapes, so repeated calls do not
    // pile up. It must follow each change of shapes, type or fixed rotation.
    m_Body->ResetMassData();
    b2MassData md;
    m_Body->GetMassData(&md);
    const float c2 = b2Dot(md.center, md.center);
    if (md.mass > 0.0f) {
        // Box2D gives the inertia about the body's origin, so the part due to the centre's offset
        // is removed, the rest scaled, and the offset added back for the new mass. With shape mass
        // 4, inertia 10, centre (1, 0) and m_Mass 2: 10 - 4 = 6, then 6 * 0.5 + 2 * 1 = 5.
        const float centerInertia = md.I - md.mass * c2;
        md.I = centerInertia * (m_Mass / md.mass) + m_Mass * c2;
    } else {
        // With no solid shape there is nothing to scale, so the body turns about its origin with
        // an inertia of 1 and can still be rotated.
        md.center.SetZero();
        md.I = 1.0f;
    }
    md.mass = m_Mass;
    m_Body->SetMassData(&md);
}

void Rigidbody2D::SetMass(float mass) {
    if (!std::isfinite(mass))
        return; // refused: the body keeps its mass
    m_Mass = std::clamp(mass, 0.0001f, 1000000.0f);
    UpdateMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!IsFiniteValue(scale))
        return; // refused: the body keeps its scale
    m_GravityScale = std::clamp(scale, -1000000.0f, 1000000.0f);
    if (m_Body != nullptr) {
        m_Body->SetGravityScale(m_GravityScale);
        // A sleeping body would otherwise hang where it is after gravity is switched on. A scale
        // of 0 gives it no reason to move.
        if (m_GravityScale != 0.0f)
            m_Body->SetAwake(true);
    }
}

void Rigidbody2D::SetSleepingMode(std::uint8_t mode) {
    // An unknown mode becomes 1. On a live body modes 1 and 2 act alike, since starting asleep
    // matters just when CreateBody makes the body.
    m_SleepingMode = mode < 3 ? mode : 1;
    if (m_Body == nullptr)
        return;
    // Box2D's SetSleepingAllowed(false) wakes the body.
    m_Body->SetSleepingAllowed(m_SleepingMode != 0);
}

void Rigidbody2D::AddForce(const Vector2f& force, bool asImpulse) {
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody || !IsFiniteValue(force))
        return;
    // An impulse changes the velocity at once, while a force acts over the next step. For a mass
    // of 2, an impulse of 4 adds 2 to the speed; a force of 4 over a step of 0.02 adds 0.04. Both
    // act at the centre of mass and cause no spin.
    if (asImpulse)
        m_Body->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
    else
        m_Body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
    m_IsKinematic = kinematic;
    if (m_Body != nullptr) {
        // SetType wakes the body only when the type changes.
        m_Body->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
        m_Body->SetAwake(true);
        // This comes after SetType because UpdateMass skips bodies that are not dynamic; a body
        // turned dynamic gets its stored mass back here.
        UpdateMass();
        // A body turned kinematic stops dead; a pending rotation move still turns it this
        // step, then it rests.
        if (kinematic) {
            m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            if (m_RotationMovePending)
                m_SavedAngularVelocity = 0.0f;
            else
                m_Body->SetAngularVelocity(0.0f);
        }
    }
}

float Rigidbody2D::GetAngularVelocityDegrees() const {
    constexpr float kDegrees = 57.29578f;
    if (m_Body == nullptr)
        return 0.0f;
    // During a rotation move the body spins at a speed chosen to reach the target, so the saved
    // speed is reported instead.
    return (m_RotationMovePending ? m_SavedAngularVelocity : m_Body->GetAngularVelocity()) *
           kDegrees;
}

// Turns the body to an angle in radians by giving it, for one step, the angular velocity that
// covers the difference. The real velocity and damping are set aside until EndRotationMove.
void Rigidbody2D::MoveRotation(float angle) {
    if (m_Body == nullptr || !std::isfinite(angle))
        return;
    const float d = angle - m_Body->GetAngle();
    // Wraps the difference into -pi to pi so that the body takes the short way round. From 3.0 to
    // -3.0 the raw difference is -6.0, but the turn is about +0.283, which over a step of 0.02
    // means some 14.2 radians per second.
    const float diff = std::atan2(std::sin(d), std::cos(d));
    // A second call before the move ends must not save the velocity set by the first one, or the
    // body would keep spinning afterwards.
    if (!m_RotationMovePending)
        m_SavedAngularVelocity = m_Body->GetAngularVelocity();
    if (m_Body->GetType() != b2_staticBody) {
        TimeManager* time = GetTimeManagerPtr();
        const float dt = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
        // SetAngularVelocity wakes the body when the velocity is not 0.
        m_Body->SetAngularVelocity(dt > 0.0f ? diff / dt : 0.0f);
    }
    // Damping would slow the spin during the step and leave the body short of the target.
    m_Body->SetAngularDamping(0.0f);
    m_RotationMovePending = true;
}

void Rigidbody2D::EndRotationMove() {
    if (!m_RotationMovePending)
        return;
    // Cleared even when the body is gone, so that a later body does not inherit an unfinished
    // move.
    m_RotationMovePending = false;
    if (m_Body == nullptr)
        return;
    if (m_Body->GetType() != b2_staticBody)
        m_Body->SetAngularVelocity(m_SavedAngularVelocity);
    m_Body->SetAngularDamping(std::max(0.0f, m_AngularDrag));
}

void Rigidbody2D::ApplyRootMotion(AnimatorMoveRecord& record) {
    // The handled mark keeps the same animator motion from being applied twice; it is set at the
    // end for whoever looks at the record next.
    if (m_Body == nullptr || record.handled != 0)
        return;
    const float angle = Twist(record.newRotation);
    // A kinematic body is placed directly at its new pose. A dynamic one is given velocities
    // instead, so collisions can still stop it.
    if (m_IsKinematic) {
        const b2Vec2 p =
            m_Body->GetPosition() + b2Vec2(record.deltaPosition.x, record.deltaPosition.y);
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(angle))
            m_Body->SetTransform(p, angle);
    } else if (Transform* t = TransformOf(*this)) {
        const Quaternionf r = t->GetRotation();
        const Quaternionf inverse = Conjugate(r);
        TimeManager* time = GetTimeManagerPtr();
        const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
        // A frame without time moves nothing (no division by 0).
        Vector3f local =
            dt > 0.0f ? Rotate(inverse, record.deltaPosition * (1.0f / dt)) : Vector3f(0, 0, 0);
        const b2Vec2 v = m_Body->GetLinearVelocity();
        const Vector3f current = Rotate(inverse, Vector3f(v.x, v.y, 0.0f));
        // The weight mixes the vertical speed in the body's own frame: 1 keeps the simulated
        // speed, 0 takes the animated one. With a simulated -4, an animated 1 and a weight of
        // 0.75, the result is -3 + 0.25 = -2.75.
        const float w = record.gravityWeight;
        local.y = w * current.y + (1.0f - w) * local.y;
        if (m_GravityScale > 0.0f) {
            Physics2DManager* manager = GetPhysics2DManager();
            const Vector2f g =
                manager != nullptr ? manager->Settings().gravity : Vector2f(0.0f, -9.81f);
            // The force cancels the share of gravity that the animation replaces. With weight 0.5,
            // scale 1, mass 2 and gravity (0, -9.81), k is -1 and the force is (0, 9.81), half the
            // body's weight. At weight 1 nothing is cancelled.
            const float k = -(1.0f - w) * m_GravityScale * m_Mass;
            m_Body->ApplyForceToCenter(b2Vec2(g.x * k, g.y * k), false);
        }
        const Vector3f world = Rotate(r, local);
        if (std::isfinite(world.x) && std::isfinite(world.y))
            m_Body->SetLinearVelocity(b2Vec2(world.x, world.y));
        MoveRotation(angle);
    }
    m_Body->SetAwake(true);
    record.handled = 1;
}

Vector2f Rigidbody2D::GetVelocity() const {
    if (m_Body == nullptr)
        return Vector2f(0, 0);
    b2Vec2 v = m_Body->GetLinearVelocity();
    return Vector2f(v.x, v.y);
}

void Rigidbody2D::SetVelocity(const Vector2f& velocity) {
    if (m_Body != nullptr && IsFiniteValue(velocity))
        m_Body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

bool Rigidbody2D::IsSleeping() const {
    // Without a body there is nothing awake, so the answer is true.
    return m_Body == nullptr || !m_Body->IsAwake();
}
void Rigidbody2D::Sleep() {
    if (m_Body != nullptr)
        m_Body->SetAwake(false);
}
void Rigidbody2D::WakeUp() {
    if (m_Body != nullptr)
        m_Body->SetAwake(true);
}

// Carries a change of the transform over to the body. Poses written by smoothing are ignored,
// since they are for display and must not feed back into the simulation.
void Rigidbody2D::TransformChanged(int flags) {
    Physics2DManager* manager = GetPhysics2DManager();
    Transform* t = TransformOf(*this);
    if (m_Body == nullptr || t == nullptr || manager == nullptr || manager->SmoothingPoses())
        return;
    // During the write-back an awake dynamic body keeps its own simulated pose (its write comes
    // later in depth order); a kinematic or sleeping one follows the body above that moved it.
    const bool fromWriteBack = !manager->TransformMessagesEnabled();
    if (fromWriteBack &&
        (m_BeingWrittenByPhysics || (m_Body->GetType() == b2_dynamicBody && m_Body->IsAwake())))
        return;
    if ((flags & kParentChanged) != 0) {
        // A new parent can change the depth, and with it the body's place in the write order.
        manager->AddBody(*this, t->GetHierarchyDepth());
        m_InBodyList = true;
    }
    const bool moved = (flags & kPositionChanged) != 0;
    const bool turned = (flags & kRotationChanged) != 0;
    if (moved || turned) {
        const Vector3f p = t->GetPosition();
        const Quaternionf q = t->GetRotation();
        // An interpolated body set back to where physics put it is no teleport.
        const bool inPlace = m_HasPrevious && m_Interpolate == 1 &&
                             std::fabs(p.x - m_LastWrittenPosition.x) < 0.0001f &&
                             std::fabs(p.y - m_LastWrittenPosition.y) < 0.0001f;
        // A move that stays within 0.0001 of the last written x and y leaves the simulated pose
        // alone and the interpolation running. Any other move counts as a jump, and the previous
        // pose is dropped so that the body does not glide across the gap.
        const bool teleport = moved && !inPlace;
        m_LastWrittenPosition = p;
        m_LastWrittenRotation = q;
        // The part that did not change is taken from the body and not from the transform, which
        // may show a smoothed pose.
        const b2Vec2 at = moved ? b2Vec2(p.x, p.y) : m_Body->GetPosition();
        const float angle = turned ? Twist(q) : m_Body->GetAngle();
        if (turned || teleport) {
            m_Body->SetTransform(at, angle);
            m_Body->SetAwake(true);
            m_CurrentPosition = p;
            m_CurrentRotation = q;
        }
        if (!fromWriteBack) {
            if (teleport)
                m_HasPrevious = false;
            if (turned)
                EndRotationMove();
        }
    }
    // The joints start again from the new pose, keeping their reference angles.
    if ((flags & (kPositionChanged | kRotationChanged | kScaleChanged)) != 0)
        RecreateJoints();
}

void Rigidbody2D::SetTransformPose(Transform& t, const Vector3f& position,
                                   const Quaternionf& rotation) {
    // Setting the pose sends a transform message back to this body. The flag lets TransformChanged
    // recognise its own write during the write-back, so it must enclose the call.
    m_BeingWrittenByPhysics = true;
    t.SetPositionAndRotation(position, rotation);
    m_BeingWrittenByPhysics = false;
    m_LastWrittenPosition = position;
    m_LastWrittenRotation = rotation;
}

void Rigidbody2D::RecreateJoints() {
    // Every joint the body holds, its own and those of other objects connected to it; taken
    // first, since making a joint again changes the body's joint list.
    std::vector<Joint2D*> joints;
    for (b2JointEdge* e = m_Body != nullptr ? m_Body->GetJointList() : nullptr; e != nullptr;
         e = e->next) {
        auto* j = reinterpret_cast<Joint2D*>(e->joint->GetUserData().pointer);
        if (j != nullptr && std::find(joints.begin(), joints.end(), j) == joints.end())
            joints.push_back(j);
    }
    for (Joint2D* j : joints)
        j->Recreate(false);
}

void Rigidbody2D::ResetBodyPose() {
    if (m_Body == nullptr)
        return;
    // Stale speeds must go as well as the pose, or a value that is not finite would spoil the
    // position again in the next step.
    m_Body->SetTransform(b2Vec2(0, 0), 0.0f);
    if (m_Body->GetType() != b2_staticBody) {
        m_Body->SetLinearVelocity(b2Vec2(0, 0));
        m_Body->SetAngularVelocity(0.0f);
    }
    RecreateJoints();
}

void Rigidbody2D::WritePose() {
    Transform* t = TransformOf(*this);
    // A sleeping body has not moved, so its transform is left untouched.
    if (m_Body == nullptr || t == nullptr || !m_Body->IsEnabled() || !m_Body->IsAwake())
        return;
    b2Vec2 p = m_Body->GetPosition();
    float angle = m_Body->GetAngle();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) {
        // A pose gone bad starts again at the origin, at rest.
        ResetBodyPose();
        p = m_Body->GetPosition();
        angle = m_Body->GetAngle();
    }
    Vector3f position = t->GetPosition();
    Quaternionf q = t->GetRotation();
    // Half the missing angle about z, as a quaternion needs it. Going from 0.5 to 0.7 gives 0.1,
    // hence z of about 0.0998 and w of about 0.995. Applying the difference, not a fresh z
    // rotation, keeps any tilt about x and y, just as the position keeps its z.
    float turn = (angle - Twist(q)) * 0.5f;
    Quaternionf rz(0.0f, 0.0f, std::sin(turn), std::cos(turn));
    m_CurrentPosition = Vector3f(p.x, p.y, position.z);
    m_CurrentRotation = Normalize(rz * q);
    SetTransformPose(*t, m_CurrentPosition, m_CurrentRotation);
}

void Rigidbody2D::KeepPreviousPose() {
    Transform* t = TransformOf(*this);
    if (m_Body == nullptr || t == nullptr || !m_Body->IsEnabled() || m_Interpolate == 0) {
        m_HasPrevious = false;
        return;
    }
    // The pose the last step wrote (or where a script put the body since).
    m_PreviousPosition = m_CurrentPosition;
    m_PreviousRotation = m_CurrentRotation;
    m_HasPrevious = true;
}

// Shows a pose between or beyond the physics steps. It changes the transform and the last written
// pose but not m_CurrentPosition or m_CurrentRotation, so each frame starts from the simulated
// poses and errors do not add up.
void Rigidbody2D::WriteSmoothedPose(float alpha, float elapsed) {
    Transform* t = TransformOf(*this);
    if (m_Body == nullptr || t == nullptr || !m_Body->IsEnabled() || !m_Body->IsAwake() ||
        !m_HasPrevious)
        return;
    Vector3f position = m_CurrentPosition;
    Quaternionf rotation = m_CurrentRotation;
    if (m_Interpolate == 1) {
        const float a = std::max(0.0f, alpha);
        // Mode 1 blends the last two poses: from x = 1 to x = 2, an alpha of 0.25 shows 1.25.
        position = m_PreviousPosition * (1.0f - a) + m_CurrentPosition * a;
        Slerp(m_PreviousRotation, m_CurrentRotation, a, rotation);
    } else if (m_Interpolate == 2) {
        b2Vec2 v = m_Body->GetLinearVelocity();
        // Mode 2 runs ahead of the last step: at x = 2 with a speed of 5, 0.01 seconds later it
        // shows 2.05.
        position = m_CurrentPosition + Vector3f(v.x, v.y, 0.0f) * elapsed;
        const float w = m_Body->GetAngularVelocity();
        // A spin this small makes no visible turn, so the current rotation is used unchanged.
        if (std::fabs(w) > 1e-5f) {
            Quaternionf turn(0.0f, 0.0f, std::sin(w * elapsed * 0.5f),
                             std::cos(w * elapsed * 0.5f));
            if (Magnitude(turn) >= 1e-5f)
                rotation = Normalize(Normalize(turn) * m_CurrentRotation);
        }
    }
    SetTransformPose(*t, position, rotation);
}

void Collider2D::SetMaterial(std::int32_t material) {
    m_Material = material;
    // Friction and bounce are copied into the fixtures by Recreate, so existing shapes must be
    // made again to take the new material.
    if (HasShapes())
        Recreate(nullptr);
}

void RegisterPhysics2DClasses() {
    // The message handlers are set up by the InitializeClass callbacks of Rigidbody2D and
    // Collider2D. The box and circle classes pass none of their own.
    RegisterClassCallbacks(Rigidbody2D::kClassID, &Rigidbody2D::RegisterClass,
                           &Rigidbody2D::InitializeClass, nullptr, nullptr);
    RegisterClassCallbacks(Collider2D::kClassID, &Collider2D::RegisterClass,
                           &Collider2D::InitializeClass, nullptr, nullptr);
    RegisterClassCallbacks(CircleCollider2D::kClassID, &CircleCollider2D::RegisterClass, nullptr,
                           nullptr, nullptr);
    RegisterClassCallbacks(BoxCollider2D::kClassID, &BoxCollider2D::RegisterClass, nullptr, nullptr,
                           nullptr);
    RegisterPolygonCollider2DClasses();
    RegisterJoint2DClasses();
    RegisterClassCallbacks(Physics2DSettings::kClassID, &Physics2DSettings::RegisterClass, nullptr,
                           nullptr, nullptr);
    RegisterClassCallbacks(PhysicsMaterial2D::kClassID, &PhysicsMaterial2D::RegisterClass, nullptr,
                           nullptr, nullptr);
}
