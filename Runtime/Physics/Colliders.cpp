/*
 * Builds a kit shape for each collider component and keeps it in step while the game object moves,
 * rescales, changes layer or is edited. Each kind only describes its shape in world size; the base
 * class does the rest: Create finds the body, attaches the shape there or to a static actor, and
 * Cleanup undoes it. Later changes take one of three paths: a new local pose through
 * TransformChanged, new sizes through ScaleChanged, or a full rebuild. The setters store the value
 * first and then take one of these paths, because the shape is refilled from the fields. The
 * attached body must recount its mass when its solid shapes change.
 */
#include "Core/Math/FiniteValues.h"
#include "Physics/Collider.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Physics/PhysicMaterial.h"
#include "Physics/PhysicsInternal.h"
#include "Physics/PhysicsManager.h"
#include "Physics/Rigidbody.h"
#include "Scene/Renderer/GameObjectBounds.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"
#include "physics/PhysicsKit.h"

#include <algorithm>
#include <cmath>

namespace {

// The top bit of the change flags, added by setters here to the ordinary transform flags. In
// TransformChanged it gets past the write-back check and makes the body recount its mass.
constexpr int kForcedChange = int(0x80000000u);

// Writes or reads the vector as three floats in x, y, z order. Only a transfer that has
// EndArrayTransfer gets the enclosing "Vector3f" node; for the others the test is false at compile
// time and the floats follow each other bare.
template <class T> void TransferVector3(T& transfer, Vector3f& v, const char* name) {
    constexpr bool kTree = requires {
        transfer.EndArrayTransfer();
    };
    if constexpr (kTree)
        transfer.BeginTransfer(name, "Vector3f", &v, 0);
    transfer.Transfer(v.x, "x");
    transfer.Transfer(v.y, "y");
    transfer.Transfer(v.z, "z");
    if constexpr (kTree)
        transfer.EndTransfer();
}

bool Finite(const Vector3f& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const Quaternionf& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The cast is unchecked: the handler is registered under Collider's class ID, so the receiver has
// to be a collider. The message's integer carries the change flags.
void OnColliderTransformChanged(Object* receiver, int, MessageData& data) {
    static_cast<Collider*>(receiver)->TransformChanged(data.GetInt());
}
void OnColliderLayersChanged(Object* receiver, int, MessageData&) {
    static_cast<Collider*>(receiver)->LayersChanged();
}
// Unlike ReCreate this also builds a shape where there was none, so it has to check for itself
// that the object is active and the collider enabled.
void OnForceRecreateCollider(Object* receiver, int, MessageData&) {
    auto* c = static_cast<Collider*>(receiver);
    GameObject* go = c->GetGameObjectPtr();
    if (go != nullptr && go->IsActiveInHierarchy() && c->GetEnabled())
        c->Create(nullptr);
}

} // namespace

Collider::Collider(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}

// In a base destructor virtual calls no longer reach the derived class, so Cleanup runs Collider's
// own empty ShapeReleased here. The shape's user data points at this component, so the shape must
// not outlive it.
Collider::~Collider() {
    Cleanup();
}

void Collider::RegisterClass() {
    // The parent class needs its record before this one names it as base.
    if (FindClassRecord(ClassID_Component) == nullptr)
        Component::RegisterClass();
    ::RegisterClass(kClassID, ClassID_Component, "Collider", sizeof(Collider), nullptr, true);
}

// The concrete kinds are registered without an initializer of their own, so transform, layer and
// recreate messages are hooked up here, on the shared base.
void Collider::InitializeClass() {
    RegisterMessageHandler(kClassID, EngineMessages::kOnTransformChanged,
                           &OnColliderTransformChanged, kMessageParamInt);
    RegisterMessageHandler(kClassID, EngineMessages::kOnLayersChanged, &OnColliderLayersChanged,
                           kMessageParamNone);
    RegisterMessageHandler(kClassID, EngineMessages::kForceRecreateCollider,
                           &OnForceRecreateCollider, kMessageParamNone);
}

// Every kind's transfer starts with these fields, so a change of order or type here shifts the
// data of all of them. The two bools leave the stream off its boundary, hence the Align.
template <class TransferFunction> void Collider::Transfer(TransferFunction& transfer) {
    Component::Transfer(transfer);
    TransferObjectReference(transfer, m_Material, "PPtr<PhysicMaterial>", "m_Material", 0);
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(Collider)
// The mesh collider's transfers (in another source) start with this one.
template void Collider::Transfer(StreamedBinaryWrite&);
template void Collider::Transfer(StreamedBinaryRead&);
template void Collider::Transfer(RemapPPtrTransfer&);
template void Collider::Transfer(TypeTreeBuilder&);

namespace {
// The local bounds a new collider fits itself to: its game object's renderer's or mesh's, when
// there are any and they are finite (else the collider keeps its Reset values).
bool FitBounds(Collider& collider, AABB& bounds) {
    GameObject* go = collider.GetGameObjectPtr();
    // The order matters: the bounds are only filled by the calculation, so the finite checks come
    // after it. Callers read the bounds only when this returns true.
    return go != nullptr && CalculateLocalAABBFromRenderer(*go, bounds) != 0 &&
           IsFiniteValue(bounds.center) && IsFiniteValue(bounds.extent);
}

// The sizes the kit can build a shape of: finite and not negative for the kind's own fields.
bool IsValidShapeDescription(const physkit::ShapeDesc& desc) {
    // Zero passes, so a box may be flat; NaN, infinity and negative sizes fail.
    const auto size = [](float value) { return std::isfinite(value) && value >= 0.0f; };
    switch (desc.kind) {
    case physkit::ShapeKind::kBox:
        return size(desc.halfExtents.x) && size(desc.halfExtents.y) && size(desc.halfExtents.z);
    case physkit::ShapeKind::kSphere:
        return size(desc.radius);
    case physkit::ShapeKind::kCapsule:
        return size(desc.radius) && size(desc.height);
    // The remaining kinds have no size checked here.
    default:
        return true;
    }
}
} // namespace

Transform* Collider::GetTransform() const {
    GameObject* go = GetGameObjectPtr();
    return go != nullptr ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
}

void Collider::AwakeFromLoad(AwakeFromLoadMode mode) {
    Component::AwakeFromLoad(mode);
    GameObject* go = GetGameObjectPtr();
    // A collider that should not collide loses its shape here, which also covers m_Enabled being
    // changed by loading rather than through SetEnabled.
    if (go == nullptr || !go->IsActiveInHierarchy() || !m_Enabled) {
        Cleanup();
        return;
    }
    if (m_Shape != nullptr) {
        if (SupportsMaterial())
            ApplyMaterial();
        SetIsTrigger(m_IsTrigger);
    }
    // Does nothing when the shape is already there; the block above has then brought it up to
    // date.
    CreateIfNeeded();
}

void Collider::Deactivate(DeactivateOperation mode) {
    Component::Deactivate(mode);
    Cleanup();
}

void Collider::WillDestroyComponent() {
    Cleanup();
    Component::WillDestroyComponent();
}

void Collider::SupportedMessagesDidChange(unsigned bits) {
    // A body's shapes report as its game object asks (Rigidbody); a static actor is this one's.
    if (m_StaticActor != nullptr)
        m_StaticActor->SetReportGroup(physics_detail::ReportGroup(bits));
}

// Climbs from the collider's own object to the root and returns the first match. An inactive or
// ignored body does not stop the search: with bodies on an arm and on the root, ignoring the arm's
// body gives the root's.
Rigidbody* Collider::FindNewAttachedRigidbody(Rigidbody* ignore) const {
    Transform* t = GetTransform();
    while (t != nullptr) {
        GameObject* go = t->GetGameObjectPtr();
        if (go != nullptr) {
            auto* body = static_cast<Rigidbody*>(go->QueryComponentExactClass(Rigidbody::kClassID));
            if (body != nullptr && body != ignore && go->IsActiveInHierarchy())
                return body;
        }
        t = t->GetParent();
    }
    return nullptr;
}

// The collider's pose (centre and rotation with the kind's turn) in the body's space without
// scale; the identity frame of the transform itself for a static actor (body null).
bool Collider::GetRelativeMatrix(Rigidbody* body, Vector3f& position, Quaternionf& rotation) const {
    Transform* own = GetTransform();
    if (own == nullptr)
        return false;
    // TransformPoint applies the scale, so the offset comes out in world units. With the transform
    // at x = 10, scale 2 and centre x = 1, the world centre is 12: the position is 2 in the
    // transform's own frame, or 12 for an unrotated body at the origin.
    Vector3f worldCenter = own->TransformPoint(GetCenter());
    Quaternionf worldRotation = own->GetRotation() * GetTurn();
    Vector3f framePosition = own->GetPosition();
    Quaternionf frameRotation = own->GetRotation();
    if (body != nullptr) {
        GameObject* bodyGo = body->GetGameObjectPtr();
        Transform* bt =
            bodyGo != nullptr ? static_cast<Transform*>(bodyGo->GetTransformComponent()) : nullptr;
        if (bt == nullptr)
            return false;
        framePosition = bt->GetPosition();
        frameRotation = bt->GetRotation();
    }
    // The conjugate is the inverse only for a quaternion of unit length, so the rotation is
    // normalized first.
    Quaternionf inverse = Conjugate(Normalize(frameRotation));
    position = physics_detail::Rotate(inverse, worldCenter - framePosition);
    rotation = inverse * worldRotation;
    // A value that is not finite must not reach the kit as a pose; callers then leave the shape
    // unmade or its old local pose in place.
    if (!Finite(position) || !Finite(rotation)) {
        ONDRA_ERROR("Invalid parameter because it was infinity or nan.");
        return false;
    }
    return true;
}

// Does not check whether the collider is enabled or its object active: callers do that, or only
// replace a shape that exists. On every early return the collider is left without a shape, since
// the old one is released first.
void Collider::Create(Rigidbody* ignore) {
    Cleanup();
    physkit::Scene* scene = GetDynamicsScene();
    GameObject* go = GetGameObjectPtr();
    Transform* own = GetTransform();
    if (scene == nullptr || go == nullptr || own == nullptr)
        return;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (!PrepareShape())
        return;
    physkit::ShapeDesc desc;
    FillShape(desc);
    desc.material = ResolveColliderMaterial(m_Material);
    desc.trigger = m_IsTrigger;
    // Solid shapes can be hit by rays in any case; a trigger can unless the manager turns that
    // off. Without a manager triggers can be hit too.
    desc.raycastable = !(m_IsTrigger && manager != nullptr && !manager->GetRaycastsHitTriggers());
    desc.layer = go->GetLayer();
    // Lets code that gets a shape from the kit find its way back to the component.
    desc.userData = this;
    Rigidbody* body = FindNewAttachedRigidbody(ignore);
    // Checked before any actor is made, so illegal sizes neither create a static actor nor make
    // the body build its own.
    if (!IsValidShapeDescription(desc)) {
        LogMessage("This collider has some illegal parameters. Choose 'Reset' in the component "
                   "popup menu to fix it.",
                   0, "", __LINE__, kLogModeError, GetInstanceID());
        return;
    }
    Vector3f localPosition;
    Quaternionf localRotation;
    if (body != nullptr) {
        // The collider may come to life before its body has an actor in the scene, so the body is
        // made to build one now. The actor is read again afterwards because Create may have
        // supplied it.
        if (body->GetActor() == nullptr || !body->IsInDynamicsScene())
            body->Create(true);
        physkit::Actor* actor = body->GetActor();
        if (actor == nullptr) {
            ONDRA_ERROR("Could not create actor. Maybe you are using too many colliders or "
                        "rigidbodies in your scene?");
            return;
        }
        if (!GetRelativeMatrix(body, localPosition, localRotation))
            return;
        desc.local = physics_detail::ToKitPose(localPosition, localRotation);
        m_Shape = actor->CreateShape(desc);
        // The body's mass depends on its solid shapes; a trigger adds none, so the recount is
        // skipped.
        if (!m_IsTrigger)
            body->UpdateMassProperties();
        if (m_Shape != nullptr)
            ShapeCreated();
        return;
    }
    if (!AllowsStaticActor() || !GetRelativeMatrix(nullptr, localPosition, localRotation))
        return;
    desc.local = physics_detail::ToKitPose(localPosition, localRotation);
    // The static actor stands at the transform's position and rotation without scale. The shape's
    // local pose holds the scaled centre offset and the kind's turn, which is why
    // GetRelativeMatrix is called without a body.
    m_StaticActor = scene->CreateActor(
        false, physics_detail::ToKitPose(own->GetPosition(), own->GetRotation()), nullptr);
    if (m_StaticActor == nullptr) {
        ONDRA_ERROR("Could not create actor. Maybe you are using too many colliders or "
                    "rigidbodies in your scene?");
        return;
    }
    m_StaticActor->SetLayer(go->GetLayer());
    // Sets the starting value; SupportedMessagesDidChange keeps it current from then on.
    m_StaticActor->SetReportGroup(physics_detail::ReportGroup(go->GetSupportedMessages()));
    m_Shape = m_StaticActor->CreateShape(desc);
    if (m_Shape != nullptr)
        ShapeCreated();
}

// Can be called repeatedly: without a shape it only runs the ShapeReleased hook.
void Collider::Cleanup() {
    if (m_Shape == nullptr) {
        ShapeReleased();
        return;
    }
    physkit::Shape* shape = m_Shape;
    // Cleared before the release, so anything that asks this collider during it, such as the mass
    // recount, sees no shape instead of a dangling pointer.
    m_Shape = nullptr;
    // A static actor belongs to this collider alone, so releasing the actor takes the shape with
    // it. The pointer is cleared even when the scene is already gone.
    if (m_StaticActor != nullptr) {
        if (physkit::Scene* scene = GetDynamicsScene())
            scene->ReleaseActor(m_StaticActor);
        m_StaticActor = nullptr;
        ShapeReleased();
        return;
    }
    // The actor and its body are read while the shape still exists; after ReleaseShape it can't be
    // asked.
    physkit::Actor& actor = shape->GetActor();
    auto* body = static_cast<Rigidbody*>(actor.GetUserData());
    actor.ReleaseShape(shape);
    if (body != nullptr && !m_IsTrigger)
        body->UpdateMassProperties();
    ShapeReleased();
}

// Rebuilds only what exists, so it can't bring back the shape of a disabled or inactive collider.
void Collider::ReCreate() {
    if (m_Shape != nullptr) {
        Cleanup();
        Create(nullptr);
    }
}

void Collider::CreateIfNeeded() {
    GameObject* go = GetGameObjectPtr();
    if (m_Shape == nullptr && go != nullptr && go->IsActiveInHierarchy() && m_Enabled)
        Create(nullptr);
}

// Despite its name this rebuilds even when there is a shape: a collider attached to the ignored
// body has to move to the next body up, or to a static actor.
void Collider::CreateIfNeededIgnoring(Rigidbody* ignore) {
    GameObject* go = GetGameObjectPtr();
    if (go != nullptr && go->IsActiveInHierarchy() && m_Enabled)
        Create(ignore);
}

void Collider::SetEnabled(bool enabled) {
    if (enabled == m_Enabled)
        return;
    // The flag is stored first because CreateIfNeeded reads it. When disabling, the work ends with
    // Cleanup and CreateIfNeeded does nothing.
    m_Enabled = enabled;
    Cleanup();
    CreateIfNeeded();
}

void Collider::SetIsTrigger(bool trigger) {
    bool changed = trigger != m_IsTrigger;
    m_IsTrigger = trigger;
    // The kit keeps triggers and solid shapes apart: a change rebuilds the shape. Either way
    // the body then counts its solid shapes again (a trigger adds no mass).
    if (m_Shape != nullptr && changed)
        ReCreate();
    // Needed when a solid shape becomes a trigger: Cleanup and Create both see the new flag and
    // skip their recount, so this call takes the shape's mass off the body.
    UpdateAttachedBodyMass();
}

void Collider::SetMaterial(std::int32_t material) {
    if (!SupportsMaterial())
        LogMessage("Setting the Material property is not supported for Colliders of type " +
                       GetClassName() + ".",
                   0, "", __LINE__, kLogModeError, GetInstanceID());
    // The reference is stored even after the error above.
    m_Material = material;
    ApplyMaterial();
}

void Collider::ApplyMaterial() {
    if (m_Shape != nullptr)
        m_Shape->SetMaterial(ResolveColliderMaterial(m_Material));
}

// Answers from the actor the shape sits on now, not from the hierarchy. TransformChanged compares
// the two to see whether the collider must move to another body.
Rigidbody* Collider::GetRigidbody() const {
    return m_Shape != nullptr ? static_cast<Rigidbody*>(m_Shape->GetActor().GetUserData())
                              : nullptr;
}

void Collider::UpdateAttachedBodyMass() {
    if (Rigidbody* body = GetRigidbody())
        body->UpdateMassProperties();
}

void Collider::GetBounds(Vector3f& center, Vector3f& extents) {
    Transform* t = GetTransform();
    center = t != nullptr ? t->GetPosition() : Vector3f(0, 0, 0);
    extents = Vector3f(0, 0, 0);
    physkit::Scene* scene = GetDynamicsScene();
    if (m_Shape == nullptr || scene == nullptr)
        return;
    physics_detail::ShapeBounds(*m_Shape, center, extents);
}

// Callers must have a shape: only the static actor is checked here. The local pose is set as well
// as the actor's, because a scale change moves the scaled centre offset even when position and
// rotation stay the same.
void Collider::FetchPoseFromTransform() {
    Transform* t = GetTransform();
    if (m_StaticActor == nullptr || t == nullptr)
        return;
    m_StaticActor->SetGlobalPose(physics_detail::ToKitPose(t->GetPosition(), t->GetRotation()));
    Vector3f p;
    Quaternionf q;
    if (GetRelativeMatrix(nullptr, p, q))
        m_Shape->SetLocalPose(physics_detail::ToKitPose(p, q));
}

void Collider::TransformChanged(int flags) {
    if (m_Shape == nullptr) {
        if (CreatesOnTransformChange())
            CreateIfNeeded();
        return;
    }
    PhysicsManager* manager = GetPhysicsManagerPtr();
    Rigidbody* body = GetRigidbody();
    // A new parent matters only if it leads to a different body; the rebuild then takes the
    // current pose and scale with it, so nothing else is left to do. If the body is the same, the
    // change is handled like any other move.
    if ((flags & kParentChanged) != 0 && body != FindNewAttachedRigidbody(nullptr)) {
        ReCreate();
        return;
    }
    // The write-back moves bodies' transforms: their shapes already sit right.
    if (manager != nullptr && !manager->ColliderTransformMessagesEnabled() && body != nullptr &&
        (flags & kForcedChange) == 0)
        return;
    if (body != nullptr) {
        Vector3f p;
        Quaternionf q;
        if (GetRelativeMatrix(body, p, q))
            m_Shape->SetLocalPose(physics_detail::ToKitPose(p, q));
        // A collider on the body's own object keeps its place relative to the body when both move,
        // so a plain move leaves the mass alone. One on a child object may have shifted against
        // the body, and a scale or forced change alters the shape itself.
        if (body->GetGameObjectPtr() != GetGameObjectPtr() || (flags & kScaleChanged) != 0 ||
            (flags & kForcedChange) != 0)
            body->UpdateMassProperties();
    } else {
        FetchPoseFromTransform();
    }
    if ((flags & kScaleChanged) != 0)
        ScaleChanged();
}

// Refills the whole description from the fields, not just the scale, so the size setters use it as
// well. Simple shapes are resized in place and keep their actor.
void Collider::ScaleChanged() {
    if (m_Shape == nullptr)
        return;
    physkit::ShapeDesc desc;
    FillShape(desc);
    switch (desc.kind) {
    case physkit::ShapeKind::kBox:
        m_Shape->SetBox(desc.halfExtents);
        break;
    case physkit::ShapeKind::kSphere:
        m_Shape->SetSphere(desc.radius);
        break;
    case physkit::ShapeKind::kCapsule:
        m_Shape->SetCapsule(desc.radius, desc.height, desc.axis);
        break;
    case physkit::ShapeKind::kConvexMesh:
    case physkit::ShapeKind::kTriangleMesh:
        // The scale is cooked into the mesh.
        Create(nullptr);
        break;
    case physkit::ShapeKind::kHeightField:
        // Height fields take no scale from the transform.
        break;
    case physkit::ShapeKind::kWheel:
        m_Shape->SetWheel(desc.wheel);
        break;
    }
}

void Collider::LayersChanged() {
    GameObject* go = GetGameObjectPtr();
    if (m_Shape == nullptr || go == nullptr)
        return;
    m_Shape->SetLayer(go->GetLayer());
    // Only the collider's own static actor gets the layer here; a body's actor is left alone.
    if (m_StaticActor != nullptr)
        m_StaticActor->SetLayer(go->GetLayer());
}

// Box.

void BoxCollider::RegisterClass() {
    ::RegisterClass(kClassID, Collider::kClassID, "BoxCollider", sizeof(BoxCollider),
                    &ProduceObject<BoxCollider>, false);
}

// m_Size is zero in the class definition; the unit cube comes from here.
void BoxCollider::Reset() {
    Collider::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_Size = Vector3f(1, 1, 1);
}

void BoxCollider::ResetWithContext() {
    AABB bounds;
    if (FitBounds(*this, bounds)) {
        // Bounds hold half sizes, the component full ones: an extent of (1, 2, 0.5) gives a size
        // of (2, 4, 1).
        m_Size = bounds.extent * 2.0f;
        m_Center = bounds.center;
    }
    ReCreate();
}

// The setters do not compare old and new values, so passing the stored ones pushes them to the
// shape. The base awake comes last, as it may remove the shape or build the first one.
void BoxCollider::AwakeFromLoad(AwakeFromLoadMode mode) {
    if (GetShape() != nullptr) {
        SetSize(m_Size);
        SetCenter(m_Center);
    }
    Collider::AwakeFromLoad(mode);
}

template <class TransferFunction> void BoxCollider::Transfer(TransferFunction& transfer) {
    Collider::Transfer(transfer);
    // Only a transfer with EndArrayTransfer takes the version number; the other transfers skip
    // this at compile time.
    if constexpr (requires { transfer.EndArrayTransfer(); })
        transfer.SetVersion(2);
    transfer.Align();
    TransferVector3(transfer, m_Size, "m_Size");
    TransferVector3(transfer, m_Center, "m_Center");
}

IMPLEMENT_OBJECT_SERIALIZE(BoxCollider)

Vector3f BoxCollider::GetWorldExtents() const {
    Transform* t = GetTransform();
    Vector3f s = t != nullptr ? t->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    // The absolute value keeps mirrored scales usable: size 2 with scale -3 gives a half extent of
    // 3. Without a transform the scale counts as 1.
    return Vector3f(std::fabs(m_Size.x * s.x * 0.5f), std::fabs(m_Size.y * s.y * 0.5f),
                    std::fabs(m_Size.z * s.z * 0.5f));
}

void BoxCollider::FillShape(physkit::ShapeDesc& desc) {
    desc.kind = physkit::ShapeKind::kBox;
    Vector3f e = GetWorldExtents();
    desc.halfExtents = physkit::Vec3{e.x, e.y, e.z};
}

void BoxCollider::SetSize(const Vector3f& size) {
    if (!IsFiniteValue(size))
        return;
    m_Size = size;
    if (GetShape() != nullptr) {
        // The shape is resized first, so that the mass recount sees the new size.
        ScaleChanged();
        UpdateAttachedBodyMass();
    }
}

void BoxCollider::SetCenter(const Vector3f& center) {
    if (!IsFiniteValue(center))
        return;
    m_Center = center;
    // The flags leave out the scale, so only the pose is refreshed. The forced bit is needed
    // because a new centre shifts the shape against its body: the local pose must be set even
    // during the write-back, and the mass counted again.
    if (GetShape() != nullptr)
        TransformChanged(kForcedChange | kPositionChanged | kRotationChanged);
}

// Sphere.

void SphereCollider::RegisterClass() {
    ::RegisterClass(kClassID, Collider::kClassID, "SphereCollider", sizeof(SphereCollider),
                    &ProduceObject<SphereCollider>, false);
}

void SphereCollider::Reset() {
    Collider::Reset();
    m_Radius = 0.5f;
    m_Center = Vector3f(0, 0, 0);
}

void SphereCollider::ResetWithContext() {
    AABB bounds;
    if (FitBounds(*this, bounds)) {
        // Takes the longest half side, so an extent of (1, 2, 3) gives radius 3; the corners of
        // the bounds may still stick out.
        m_Radius = std::max({bounds.extent.x, bounds.extent.y, bounds.extent.z});
        m_Center = bounds.center;
    }
    ReCreate();
}

void SphereCollider::AwakeFromLoad(AwakeFromLoadMode mode) {
    if (GetShape() != nullptr) {
        SetRadius(m_Radius);
        SetCenter(m_Center);
    }
    Collider::AwakeFromLoad(mode);
}

template <class TransferFunction> void SphereCollider::Transfer(TransferFunction& transfer) {
    Collider::Transfer(transfer);
    if constexpr (requires { transfer.EndArrayTransfer(); })
        transfer.SetVersion(2);
    transfer.Align();
    transfer.Transfer(m_Radius, "m_Radius");
    TransferVector3(transfer, m_Center, "m_Center");
}

IMPLEMENT_OBJECT_SERIALIZE(SphereCollider)

float SphereCollider::GetWorldRadius() const {
    Transform* t = GetTransform();
    Vector3f s = t != nullptr ? t->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    // A sphere can't be stretched, so the largest axis decides: radius 0.5 with scale (1, -4, 2)
    // becomes 2. The lower limit below keeps the radius above zero.
    float m = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    // A stored radius that is not finite counts as the default.
    return std::max(1e-5f, std::fabs(FiniteOr(m_Radius, 0.5f) * m));
}

void SphereCollider::FillShape(physkit::ShapeDesc& desc) {
    desc.kind = physkit::ShapeKind::kSphere;
    desc.radius = GetWorldRadius();
}

void SphereCollider::SetRadius(float radius) {
    if (!IsFiniteValue(radius))
        return;
    m_Radius = radius;
    if (GetShape() != nullptr) {
        ScaleChanged();
        UpdateAttachedBodyMass();
    }
}

void SphereCollider::SetCenter(const Vector3f& center) {
    if (!IsFiniteValue(center))
        return;
    m_Center = center;
    if (GetShape() != nullptr)
        TransformChanged(kForcedChange | kPositionChanged | kRotationChanged);
}

// Capsule.

void CapsuleCollider::RegisterClass() {
    ::RegisterClass(kClassID, Collider::kClassID, "CapsuleCollider", sizeof(CapsuleCollider),
                    &ProduceObject<CapsuleCollider>, false);
}

void CapsuleCollider::Reset() {
    Collider::Reset();
    m_Radius = 0.5f;
    m_Height = 1.0f;
    m_Direction = 1;
    m_Center = Vector3f(0, 0, 0);
}

void CapsuleCollider::ResetWithContext() {
    AABB bounds;
    // The y axis is taken as the long one and m_Direction is left as it is. An extent of (0.5, 1,
    // 0.3) gives radius 0.5 and height 2.
    if (FitBounds(*this, bounds)) {
        m_Radius = std::max(bounds.extent.x, bounds.extent.z);
        m_Height = 2.0f * bounds.extent.y;
        m_Center = bounds.center;
    }
    ReCreate();
}

void CapsuleCollider::AwakeFromLoad(AwakeFromLoadMode mode) {
    if (GetShape() != nullptr) {
        // The radius refills the whole capsule, its direction with it.
        SetRadius(m_Radius);
        SetHeight(m_Height);
        SetCenter(m_Center);
        TransformChanged(kForcedChange);
    }
    Collider::AwakeFromLoad(mode);
}

template <class TransferFunction> void CapsuleCollider::Transfer(TransferFunction& transfer) {
    Collider::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Direction, "m_Direction");
    TransferVector3(transfer, m_Center, "m_Center");
}

IMPLEMENT_OBJECT_SERIALIZE(CapsuleCollider)

float CapsuleCollider::GetWorldRadius() const {
    Transform* t = GetTransform();
    Vector3f s = t != nullptr ? t->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    // The scale axes are fixed, whatever m_Direction says: x and z widen the capsule, y lengthens
    // it.
    return std::max(1e-5f, FiniteOr(m_Radius, 0.5f) * std::max(std::fabs(s.x), std::fabs(s.z)));
}

float CapsuleCollider::GetWorldCylinderHeight() const {
    Transform* t = GetTransform();
    Vector3f s = t != nullptr ? t->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    // Radius 0.5, height 2 and scale (1, 3, 2) give a world radius of 1 and a cylinder of 6 - 2 =
    // 4. When the caps use up the whole height, as with radius 0.5 and height 1 at scale 1, the
    // cylinder shrinks to 1e-5 and the shape is nearly a sphere.
    return std::max(1e-5f, std::fabs(FiniteOr(m_Height, 1.0f) * s.y) - 2.0f * GetWorldRadius());
}

void CapsuleCollider::FillShape(physkit::ShapeDesc& desc) {
    desc.kind = physkit::ShapeKind::kCapsule;
    desc.radius = GetWorldRadius();
    // The kit's capsule height runs end to end; the axis follows the direction.
    desc.height = GetWorldCylinderHeight() + 2.0f * desc.radius;
    // SetDirection stores any number, so the limit is applied here: -1 becomes 0 and 7 becomes 2.
    desc.axis = std::clamp(int(m_Direction), 0, 2);
}

void CapsuleCollider::SetRadius(float radius) {
    if (!IsFiniteValue(radius))
        return;
    m_Radius = radius;
    if (GetShape() != nullptr) {
        // Both sizes must be refilled, since the cylinder is what the caps leave of the height. At
        // scale 1 and height 2, going from radius 0.5 to 0.8 shortens it from 1 to 0.4.
        ScaleChanged();
        UpdateAttachedBodyMass();
    }
}

void CapsuleCollider::SetHeight(float height) {
    if (!IsFiniteValue(height))
        return;
    m_Height = height;
    if (GetShape() != nullptr) {
        ScaleChanged();
        UpdateAttachedBodyMass();
    }
}

void CapsuleCollider::SetDirection(int direction) {
    m_Direction = direction;
    // The axis is passed to the kit together with the sizes, so the resize path also turns the
    // capsule.
    if (GetShape() != nullptr)
        ScaleChanged();
}

void CapsuleCollider::SetCenter(const Vector3f& center) {
    if (!IsFiniteValue(center))
        return;
    m_Center = center;
    if (GetShape() != nullptr)
        TransformChanged(kForcedChange | kPositionChanged | kRotationChanged);
}

// Raycast.

namespace {
// Both radii are in world units and ignore the transform's scale.
constexpr float kRaycastRadius = 1e-5f;
constexpr float kRaycastTriggerRadius = 0.05f;
} // namespace

void RaycastCollider::RegisterClass() {
    ::RegisterClass(kClassID, Collider::kClassID, "RaycastCollider", sizeof(RaycastCollider),
                    &ProduceObject<RaycastCollider>, false);
}

void RaycastCollider::Reset() {
    Collider::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_Length = 1.0f;
}

void RaycastCollider::ResetWithContext() {
    AABB bounds;
    if (FitBounds(*this, bounds)) {
        // The extent is a half height, so the segment runs from the centre of the bounds down to
        // their bottom.
        m_Length = bounds.extent.y;
        m_Center = bounds.center;
    }
    ReCreate();
}

void RaycastCollider::AwakeFromLoad(AwakeFromLoadMode mode) {
    if (GetShape() != nullptr) {
        SetLength(m_Length);
        SetCenter(m_Center);
    }
    Collider::AwakeFromLoad(mode);
}

// The centre comes before the length here, while the sphere and capsule write their sizes first;
// the order is part of the data layout.
template <class TransferFunction> void RaycastCollider::Transfer(TransferFunction& transfer) {
    Collider::Transfer(transfer);
    transfer.Align();
    TransferVector3(transfer, m_Center, "m_Center");
    transfer.Transfer(m_Length, "m_Length");
}

IMPLEMENT_OBJECT_SERIALIZE(RaycastCollider)

float RaycastCollider::GetWorldLength() const {
    Transform* t = GetTransform();
    Vector3f s = t != nullptr ? t->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    // A mirrored y scale still gives a positive length: length 2 with scale -3 gives 6.
    return std::max(1e-5f, std::fabs(FiniteOr(m_Length, 1.0f) * s.y));
}

Vector3f RaycastCollider::GetCenter() const {
    // Worked out before scaling; GetRelativeMatrix scales it later, which keeps the top end at
    // m_Center. With centre 0, length 2 and y scale 3 the midpoint is -1 locally and -3 in the
    // world, and the world length of 6 reaches from 0 to -6.
    return Vector3f(m_Center.x, m_Center.y - 0.5f * m_Length, m_Center.z);
}

void RaycastCollider::FillShape(physkit::ShapeDesc& desc) {
    desc.kind = physkit::ShapeKind::kCapsule;
    // FillShape reads the trigger flag, so the thickness changes when SetIsTrigger rebuilds the
    // shape. A trigger of world length 1 gets a total height of 1 + 2 * 0.05 = 1.1.
    desc.radius = m_IsTrigger ? kRaycastTriggerRadius : kRaycastRadius;
    // The kit's capsule height runs end to end.
    desc.height = GetWorldLength() + 2.0f * desc.radius;
    desc.axis = 1;
    desc.swept = true;
}

void RaycastCollider::SetLength(float length) {
    if (!IsFiniteValue(length))
        return;
    m_Length = length;
    if (GetShape() != nullptr) {
        // Resizes about the midpoint, so the pose has to follow for the top end to stay in place.
        ScaleChanged();
        // The midpoint moves with the length.
        TransformChanged(kPositionChanged | kRotationChanged);
    }
}

void RaycastCollider::SetCenter(const Vector3f& center) {
    if (!IsFiniteValue(center))
        return;
    m_Center = center;
    if (GetShape() != nullptr)
        TransformChanged(kPositionChanged | kRotationChanged);
}

// Hands each class's registration function to the registry. Only the base has an initializer,
// because the message handlers are set up there.
void RegisterColliderClasses() {
    RegisterClassCallbacks(Collider::kClassID, &Collider::RegisterClass, &Collider::InitializeClass,
                           nullptr, nullptr);
    RegisterClassCallbacks(BoxCollider::kClassID, &BoxCollider::RegisterClass, nullptr, nullptr,
                           nullptr);
    RegisterClassCallbacks(SphereCollider::kClassID, &SphereCollider::RegisterClass, nullptr,
                           nullptr, nullptr);
    RegisterClassCallbacks(CapsuleCollider::kClassID, &CapsuleCollider::RegisterClass, nullptr,
                           nullptr, nullptr);
    RegisterClassCallbacks(RaycastCollider::kClassID, &RaycastCollider::RegisterClass, nullptr,
                           nullptr, nullptr);
}
