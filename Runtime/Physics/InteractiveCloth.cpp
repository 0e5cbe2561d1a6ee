/*
 * Builds a kit cloth from a mesh, keeps it in step with the component's settings and watches it
 * for tears. Create is the centre: it drops the old cloth, has the Cloth base prepare the mesh
 * data, fills a descriptor, creates the cloth in the dynamics scene and attaches the listed
 * colliders. The float setters store a value and, where the live cloth takes it, pass it on
 * directly or rebuild through Create. A tear is found by comparing vertex counts and is remembered
 * until the next Create, which starts with a whole cloth.
 */
#include "Physics/InteractiveCloth.h"
#include "Core/Math/FiniteValues.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Meshes/Mesh.h"
#include "Physics/Collider.h"
#include "Physics/PhysicsManager.h"
#include "Serialize/TransferMacros.h"
#include "physics/PhysicsKit.h"

#include <cmath>

namespace {

constexpr char kClothAtLeastZero[] = "value must be greater than or equal to 0";
constexpr char kClothAboveZero[] = "value must be greater than 0";
constexpr char kClothAtMostOne[] = "value must be smaller than or equal to 1";
// Flags the component sets together while it keeps the cloth asleep.
constexpr std::uint32_t kClothHeldAsleep = 0x2 | 0x4;

// Gives null both for an id that resolves to nothing and for an object that is not a Mesh, so
// Create handles the two alike.
Mesh* ResolveClothMesh(std::int32_t id) {
    Object* object = ResolveInstanceID(id);
    return object != nullptr && object->IsDerivedFrom(ClassID_Mesh) ? static_cast<Mesh*>(object)
                                                                    : nullptr;
}

float AtLeastZero(float value) {
    // Not-a-number fails this comparison and would pass through, which is why the setters test for
    // finite values before they call this.
    if (value < 0.0f) {
        ONDRA_ERROR(kClothAtLeastZero);
        return 0.0f;
    }
    return value;
}

// Clamps to 0..1 and logs what it changed: -0.2 gives 0, 1.5 gives 1, and 0.5 passes silently.
float Unit(float value) {
    value = AtLeastZero(value);
    if (value > 1.0f) {
        ONDRA_ERROR(kClothAtMostOne);
        return 1.0f;
    }
    return value;
}

void SetFlag(physkit::Cloth* cloth, std::uint32_t bit, bool on) {
    // Callers pass GetKitCloth() untested, so having no cloth is a normal case here.
    if (cloth == nullptr)
        return;
    // The bit argument may hold several flags, and the others survive. With 0x6, flags of 0x3
    // become 0x7 when switched on and 0x1 when switched off.
    const std::uint32_t flags = cloth->GetFlags() & ~bit;
    cloth->SetFlags(on ? flags | bit : flags);
}

} // namespace

template <class T> void ClothAttachment::Transfer(T& transfer) {
    TransferObjectReference(transfer, m_Collider, "PPtr<Collider>", "m_Collider", 0);
    transfer.Transfer(m_TwoWayInteraction, "m_TwoWayInteraction");
    transfer.Transfer(m_Tearable, "m_Tearable");
}

InteractiveCloth::InteractiveCloth(MemLabelId label, ObjectCreationMode mode)
    : Cloth(label, mode), m_FixedNode(this) {}

InteractiveCloth::~InteractiveCloth() {
    if (m_FixedNode.IsInList())
        m_FixedNode.RemoveFromList();
}

void InteractiveCloth::RegisterClass() {
    if (FindClassRecord(Cloth::kClassID) == nullptr)
        Cloth::RegisterClass();
    ::RegisterClass(kClassID, Cloth::kClassID, "InteractiveCloth", sizeof(InteractiveCloth),
                    &ProduceObject<InteractiveCloth>, false);
}

template <class TransferFunction> void InteractiveCloth::Transfer(TransferFunction& transfer) {
    Cloth::Transfer(transfer);
    // The stored order differs from the order of the declarations: both attachment values come
    // before m_TearFactor. It is the data layout, so new fields cannot be slipped in freely.
    TransferObjectReference(transfer, m_Mesh, "PPtr<Mesh>", "m_Mesh", 0);
    transfer.Transfer(m_Friction, "m_Friction");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_Pressure, "m_Pressure");
    transfer.Transfer(m_CollisionResponse, "m_CollisionResponse");
    transfer.Transfer(m_AttachmentTearFactor, "m_AttachmentTearFactor");
    transfer.Transfer(m_AttachmentResponse, "m_AttachmentResponse");
    transfer.Transfer(m_TearFactor, "m_TearFactor");
    transfer.Transfer(m_AttachedColliders, "m_AttachedColliders");
}

IMPLEMENT_OBJECT_SERIALIZE(InteractiveCloth)

void InteractiveCloth::Reset() {
    Cloth::Reset();
    m_Friction = 0.5f;
    m_Density = 1.0f;
    m_Pressure = 0.0f;
    m_CollisionResponse = 0.0f;
    m_TearFactor = 0.0f;
    m_AttachmentTearFactor = 0.5f;
    m_AttachmentResponse = 0.2f;
    m_AttachedColliders.clear();
}

void InteractiveCloth::AddToManager() {
    GetFixedBehaviourManager().AddBehaviour(m_FixedNode, -1);
}

void InteractiveCloth::RemoveFromManager() {
    if (m_FixedNode.IsInList())
        m_FixedNode.RemoveFromList();
}

void InteractiveCloth::Create() {
    // The old cloth goes first, so each early return below leaves the component without a cloth
    // rather than with an outdated one.
    ReleaseCloth();
    // AwakeFromLoad compares against this to rebuild only when the mesh reference has changed.
    m_MeshAtCreation = m_Mesh;
    Mesh* mesh = ResolveClothMesh(m_Mesh);
    physkit::Scene* scene = GetDynamicsScene();
    if (mesh == nullptr || scene == nullptr)
        return;
    // A new cloth is whole, so pressure may act again until the next tear.
    m_Torn = false;
    // The last argument depends on whether tearing is on, so switching tearing on or off needs
    // this setup again; SetTearFactor calls Create for that.
    if (!SetupMeshData(*mesh, true, false, m_TearFactor > 0.0f ? 2 : 1))
        return;
    physkit::ClothDesc desc;
    FillClothDesc(desc);
    desc.density = m_Density;
    desc.pressure = m_Pressure;
    desc.friction = m_Friction;
    if (m_Pressure > 0.0f)
        desc.flags |= physkit::kClothPressure;
    if (m_CollisionResponse > 0.0f)
        desc.flags |= physkit::kClothTwoWay;
    if (m_TearFactor > 0.0f)
        desc.flags |= physkit::kClothTearable;
    // The setting is the stretch beyond rest, while the kit takes the whole ratio: the default 0.5
    // is passed as 1.5.
    desc.attachmentTearFactor = m_AttachmentTearFactor + 1.0f;
    if (m_TearFactor > 0.0f)
        desc.tearFactor = m_TearFactor + 1.0f;
    // Tearing may add vertices up to the receive arrays' room.
    desc.maxVertices = GetVertexCapacity();
    physkit::Cloth* cloth = scene->CreateCloth(desc);
    // Handed over before the null test, so the base also learns of a failed creation.
    SetKitCloth(cloth, scene);
    if (cloth == nullptr)
        return;
    // A reference that resolves to nothing or to another type becomes null, which AttachToCollider
    // skips; the remaining attachments are still made.
    for (const ClothAttachment& a : m_AttachedColliders) {
        Object* object = ResolveInstanceID(a.m_Collider);
        auto* collider = object != nullptr && object->IsDerivedFrom(Collider::kClassID)
                             ? static_cast<Collider*>(object)
                             : nullptr;
        AttachToCollider(collider, a.m_Tearable, a.m_TwoWayInteraction);
    }
    ProcessSimulationResults();
}

// Attaches the live cloth only. The pair is not added to m_AttachedColliders, so the next Create
// will not repeat an attachment made by a direct call.
void InteractiveCloth::AttachToCollider(Collider* collider, bool tearable, bool twoWay) {
    if (collider == nullptr || GetKitCloth() == nullptr)
        return;
    collider->CreateIfNeeded();
    if (collider->GetShape() == nullptr)
        return;
    GetKitCloth()->AttachToShape(
        collider->GetShape(),
        (twoWay ? std::uint32_t(physkit::kClothAttachmentTwoWay) : 0u) |
            (tearable ? std::uint32_t(physkit::kClothAttachmentTearable) : 0u));
    MarkChanged();
}

void InteractiveCloth::NoticeTear() {
    physkit::Cloth* cloth = GetKitCloth();
    // Tearing splits vertices, so more kit positions than simulated vertices means a tear: a cloth
    // simulated with 100 vertices that reports 103 has torn.
    if (cloth == nullptr || cloth->GetPositions().size() <= GetSimulatedVertexCount())
        return;
    // A torn cloth no longer keeps its volume.
    m_Torn = true;
    SetFlag(cloth, physkit::kClothPressure, false);
}

void InteractiveCloth::FixedUpdate() {
    Cloth::FixedUpdate();
    NoticeTear();
}

void InteractiveCloth::ProcessSimulationResults() {
    NoticeTear();
    Cloth::ProcessSimulationResults();
}

void InteractiveCloth::PutToSleep() {
    Cloth::PutToSleep();
    SetFlag(GetKitCloth(), kClothHeldAsleep, true);
}

void InteractiveCloth::WakeUp() {
    Cloth::WakeUp();
    SetFlag(GetKitCloth(), kClothHeldAsleep, false);
}

void InteractiveCloth::AwakeFromLoad(AwakeFromLoadMode mode) {
    // The setters double as the check on loaded values: they clamp them and pass them to the live
    // cloth. Without a cloth this is skipped. The two setters that may rebuild, for tearing and
    // density, come last; if a rebuild fails, later setters find no cloth and just store.
    if (GetKitCloth() != nullptr) {
        if (m_Mesh != m_MeshAtCreation)
            Create();
        SetFriction(m_Friction);
        SetPressure(m_Pressure);
        SetCollisionResponse(m_CollisionResponse);
        SetAttachmentTearFactor(m_AttachmentTearFactor);
        SetAttachmentResponse(m_AttachmentResponse);
        SetTearFactor(m_TearFactor);
        SetDensity(m_Density);
    }
    Cloth::AwakeFromLoad(mode);
}

void InteractiveCloth::SetFriction(float value) {
    // A value that is not finite is ignored and the old setting stays; the other float setters do
    // the same.
    if (!IsFiniteValue(value))
        return;
    value = Unit(value);
    if (value != m_Friction)
        MarkChanged();
    m_Friction = value;
    if (GetKitCloth() != nullptr)
        GetKitCloth()->SetFriction(value);
}

void InteractiveCloth::SetDensity(float value) {
    if (!IsFiniteValue(value))
        return;
    if (value <= 0.0f) {
        ONDRA_ERROR(kClothAboveZero);
        value = 0.0f;
    }
    if (value != m_Density)
        MarkChanged();
    m_Density = value;
    // Density reaches the kit only through the descriptor, so a difference means a rebuild.
    // Comparing with the kit's own value lets a reload with the same density keep the running
    // cloth.
    if (GetKitCloth() != nullptr && GetKitCloth()->GetDensity() != value)
        Create();
}

void InteractiveCloth::SetPressure(float value) {
    if (!IsFiniteValue(value))
        return;
    value = AtLeastZero(value);
    if (value != m_Pressure)
        MarkChanged();
    m_Pressure = value;
    if (GetKitCloth() == nullptr)
        return;
    // A torn cloth stores the new pressure but does not use it; the flag below stays off until
    // Create builds a whole cloth.
    if (value > 0.0f && !m_Torn)
        GetKitCloth()->SetPressure(value);
    SetFlag(GetKitCloth(), physkit::kClothPressure, value > 0.0f && !m_Torn);
}

void InteractiveCloth::SetCollisionResponse(float value) {
    if (!IsFiniteValue(value))
        return;
    value = AtLeastZero(value);
    if (value != m_CollisionResponse)
        MarkChanged();
    m_CollisionResponse = value;
    SetFlag(GetKitCloth(), physkit::kClothTwoWay, value > 0.0f);
}

void InteractiveCloth::SetTearFactor(float value) {
    if (!IsFiniteValue(value))
        return;
    value = AtLeastZero(value);
    if (value != m_TearFactor)
        MarkChanged();
    m_TearFactor = value;
    if (GetKitCloth() == nullptr)
        return;
    // The tearable flag is set at creation, so crossing 0 rebuilds the cloth. Going from 0 to 0.5
    // calls Create, while going from 0.5 to 0.8 just passes 1.8 to the live cloth.
    if (((GetKitCloth()->GetFlags() & physkit::kClothTearable) != 0) != (value > 0.0f))
        Create();
    else if (value > 0.0f)
        GetKitCloth()->SetTearFactor(value + 1.0f);
}

void InteractiveCloth::SetAttachmentTearFactor(float value) {
    if (!IsFiniteValue(value))
        return;
    value = AtLeastZero(value);
    if (value != m_AttachmentTearFactor)
        MarkChanged();
    m_AttachmentTearFactor = value;
    if (GetKitCloth() != nullptr && value > 0.0f)
        GetKitCloth()->SetAttachmentTearFactor(value + 1.0f);
}

void InteractiveCloth::SetAttachmentResponse(float value) {
    if (!IsFiniteValue(value))
        return;
    value = Unit(value);
    if (value != m_AttachmentResponse)
        MarkChanged();
    m_AttachmentResponse = value;
}

void RegisterInteractiveClothClass() {
    // Cloth is registered here too, and it alone brings class-wide setup and cleanup callbacks.
    RegisterClassCallbacks(Cloth::kClassID, &Cloth::RegisterClass, &Cloth::InitializeClass, nullptr,
                           &Cloth::CleanupClass);
    RegisterClassCallbacks(InteractiveCloth::kClassID, &InteractiveCloth::RegisterClass, nullptr,
                           nullptr, nullptr);
}
