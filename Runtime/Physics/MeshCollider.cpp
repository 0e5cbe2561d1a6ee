/*
 * Keeps a collider's shape in step with the mesh it refers to. Setters and loading change the
 * stored fields and then have the shape built; PrepareShape obtains a kit mesh for it and
 * FillShape hands that to the shape description. ShapeReleased gives back what PrepareShape took,
 * the reference and the place in the mesh's user list, so the two must stay paired. m_Reusing
 * suspends that pairing while ReCreate swaps the shape over an unchanged kit mesh.
 */
#include "Physics/MeshCollider.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Physics/MeshCooking.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"
#include "physics/PhysicsKit.h"

namespace {

void OnMeshDeleted(Object* receiver, int, MessageData&) {
    static_cast<MeshCollider*>(receiver)->Cleanup();
}

// An ID that resolves to nothing or to an object of another class gives null, so callers need only
// one test.
Mesh* ResolveMesh(std::int32_t id) {
    Object* object = ResolveInstanceID(id);
    return object != nullptr && object->IsDerivedFrom(ClassID_Mesh) ? static_cast<Mesh*>(object)
                                                                    : nullptr;
}

} // namespace

MeshCollider::MeshCollider(MemLabelId label, ObjectCreationMode mode)
    : Collider(label, mode), m_MeshNode(this) {}

MeshCollider::~MeshCollider() {
    // The base's destructor can no longer reach this class's release.
    Cleanup();
}

void MeshCollider::RegisterClass() {
    ::RegisterClass(kClassID, Collider::kClassID, "MeshCollider", sizeof(MeshCollider),
                    &ProduceObject<MeshCollider>, false);
}

void MeshCollider::InitializeClass() {
    RegisterMessageHandler(kClassID, EngineMessages::kOnDidModifyMeshDelete, &OnMeshDeleted,
                           kMessageParamNone);
}

template <class TransferFunction> void MeshCollider::Transfer(TransferFunction& transfer) {
    Collider::Transfer(transfer);
    if constexpr (requires { transfer.EndArrayTransfer(); })
        transfer.SetVersion(2);
    transfer.Transfer(m_SmoothSphereCollisions, "m_SmoothSphereCollisions");
    transfer.Transfer(m_Convex, "m_Convex");
    transfer.Align();
    TransferObjectReference(transfer, m_Mesh, "PPtr<Mesh>", "m_Mesh", 0);
}

IMPLEMENT_OBJECT_SERIALIZE(MeshCollider)

void MeshCollider::Reset() {
    Collider::Reset();
    m_SmoothSphereCollisions = false;
    GameObject* go = GetGameObjectPtr();
    // A mesh that is already chosen is kept; the filter's mesh is only a first default.
    if (go == nullptr || m_Mesh != 0)
        return;
    if (auto* filter = static_cast<MeshFilter*>(go->QueryComponentExactClass(MeshFilter::kClassID)))
        SetSharedMesh(filter->GetSharedMesh());
}

void MeshCollider::AwakeFromLoad(AwakeFromLoadMode mode) {
    if (physkit::Shape* shape = GetShape()) {
        const bool convexShape = shape->GetKind() == physkit::ShapeKind::kConvexMesh;
        // Loading writes the fields directly, so the live shape shows whether they changed. A
        // rebuild here also records m_CachedMesh in PrepareShape, which lets SetSharedMesh below
        // return early.
        if (convexShape != m_Convex || shape->GetSmoothSpheres() != m_SmoothSphereCollisions)
            Create(nullptr);
    }
    SetSharedMesh(m_Mesh);
    Collider::AwakeFromLoad(mode);
}

void MeshCollider::SetSharedMesh(std::int32_t mesh) {
    // Compares with the mesh last prepared, not with m_Mesh, which loading has already
    // overwritten: with 120 cached and 340 loaded, SetSharedMesh(340) still builds. The same mesh
    // without a shape goes on too, so a failed build is tried again.
    if (mesh == m_CachedMesh && (mesh == 0 || GetShape() != nullptr))
        return;
    m_Mesh = mesh;
    GameObject* go = GetGameObjectPtr();
    if (go != nullptr && go->IsActiveInHierarchy() && GetEnabled())
        Create(nullptr);
}

void MeshCollider::SetConvex(bool convex) {
    m_Convex = convex;
    // Needs Create, not ReCreate: the held kit mesh is of the other kind and PrepareShape would
    // refuse to reuse it.
    if (GetShape() != nullptr)
        Create(nullptr);
}

void MeshCollider::SetSmoothSphereCollisions(bool smooth) {
    m_SmoothSphereCollisions = smooth;
    if (GetShape() != nullptr)
        Create(nullptr);
}

bool MeshCollider::PrepareShape() {
    // Under ReCreate the held kit mesh serves again, with no new reference and no second entry in
    // the user list.
    if (m_Reusing && m_KitMesh != nullptr)
        return m_KitMesh->IsConvex() == m_Convex;
    Mesh* mesh = ResolveMesh(m_Mesh);
    if (mesh == nullptr) {
        m_CachedMesh = 0;
        return false;
    }
    m_CachedMesh = m_Mesh;
    if (mesh->GetVertexCount() == 0 || mesh->GetPrimitiveCount() == 0)
        return false;
    Transform* transform = GetTransform();
    if (transform == nullptr)
        return false;
    Matrix4x4f scale;
    const std::uint8_t bits = transform->CalculateScaleMatrix(scale);
    physkit::CookedMesh* kitMesh = nullptr;
    if (bits != 0) {
        kitMesh = CookAndCreatePhysicsMesh(*mesh, m_Convex, scale, bits);
        m_SharedCookedMesh = false;
    } else {
        kitMesh = reinterpret_cast<physkit::CookedMesh*>(m_Convex ? mesh->GetPhysicsConvexMesh()
                                                                  : mesh->GetPhysicsTriangleMesh());
        // The cache keeps its own reference, so this collider takes one more; a freshly cooked
        // mesh already arrives with one. Either way ShapeReleased drops exactly one.
        if (kitMesh != nullptr)
            kitMesh->AddRef();
        m_SharedCookedMesh = true;
    }
    if (kitMesh == nullptr)
        return false;
    m_KitMesh = kitMesh;
    mesh->GetUserList().AddUser(m_MeshNode);
    return true;
}

void MeshCollider::FillShape(physkit::ShapeDesc& desc) {
    desc.kind = m_Convex ? physkit::ShapeKind::kConvexMesh : physkit::ShapeKind::kTriangleMesh;
    desc.mesh = m_KitMesh;
    desc.smoothSpheres = m_SmoothSphereCollisions;
}

void MeshCollider::ShapeReleased() {
    // ReCreate still needs the kit mesh after the old shape goes.
    if (m_Reusing)
        return;
    m_MeshNode.Clear();
    // The collider's hold; a shared mesh stays with its mesh's cache.
    if (m_KitMesh != nullptr)
        m_KitMesh->Release();
    m_KitMesh = nullptr;
}

void MeshCollider::ReCreate() {
    if (GetShape() == nullptr)
        return;
    m_Reusing = true;
    Collider::ReCreate();
    m_Reusing = false;
    // The rebuild failed, so the release skipped above is made now. m_Reusing must be false by
    // this point, or ShapeReleased would return at once and the reference would leak.
    if (GetShape() == nullptr)
        ShapeReleased();
}

void RegisterMeshColliderClass() {
    RegisterClassCallbacks(MeshCollider::kClassID, &MeshCollider::RegisterClass,
                           &MeshCollider::InitializeClass, nullptr, nullptr);
}
