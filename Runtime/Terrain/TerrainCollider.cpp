/*
 * Builds a terrain's physics: one height-field shape from the heightmap and, in play, a capsule
 * for each tree that can have one. The base collider drives the work through hooks: PrepareShape
 * finds the heightmap and keeps it in m_Pending, FillShape describes the field from it, and
 * ShapeCreated consumes it, links the collider to the map and stands the trees. ShapeReleased
 * undoes the link and the trees. Terrain data is held by instance ID and looked up on each use,
 * while m_Linked is a plain pointer that the link keeps valid.
 */
#include "Terrain/TerrainCollider.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Physics/PhysicMaterial.h"
#include "Physics/PhysicsManager.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"
#include "Terrain/Heightmap.h"
#include "Terrain/TerrainData.h"
#include "physics/PhysicsKit.h"

#include <algorithm>
#include <cmath>

namespace {

// The test is for equality, so other change flags pass by without effect. Cleanup has to happen
// during this message, while the heightmap that the collider is linked to still exists.
void OnTerrainChanged(Object* receiver, int, MessageData& data) {
    if (data.GetInt() == kTerrainWillBeDestroyed)
        static_cast<TerrainCollider*>(receiver)->Cleanup();
}

// An ID of 0 means no terrain data and is not looked up. The class check guards the cast, since
// the ID may belong to another kind of object.
TerrainData* ResolveTerrainData(std::int32_t id) {
    Object* object = id != 0 ? ResolveInstanceID(id) : nullptr;
    return object != nullptr && object->IsDerivedFrom(TerrainData::kClassID)
               ? static_cast<TerrainData*>(object)
               : nullptr;
}

physkit::Vec3 Kit(const Vector3f& v) {
    return physkit::Vec3{v.x, v.y, v.z};
}

} // namespace

TerrainCollider::~TerrainCollider() {
    // The base's destructor can no longer reach this class's release.
    Cleanup();
}

void TerrainCollider::RegisterClass() {
    ::RegisterClass(kClassID, Collider::kClassID, "TerrainCollider", sizeof(TerrainCollider),
                    &ProduceObject<TerrainCollider>, false);
}

void TerrainCollider::InitializeClass() {
    RegisterMessageHandler(kClassID, EngineMessages::kOnTerrainChanged, &OnTerrainChanged,
                           kMessageParamInt);
}

template <class TransferFunction> void TerrainCollider::Transfer(TransferFunction& transfer) {
    // The collider's fields without its material: a terrain takes no collider material.
    Component::Transfer(transfer);
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Transfer(m_Enabled, "m_Enabled");
    // Two alignments in a row follow the stored layout: the first closes the bools, and the second
    // has its place after the material, which is not written here.
    transfer.Align();
    transfer.Align();
    TransferObjectReference(transfer, m_TerrainData, "PPtr<TerrainData>", "m_TerrainData", 0);
    transfer.Transfer(m_CreateTreeColliders, "m_CreateTreeColliders");
}

IMPLEMENT_OBJECT_SERIALIZE(TerrainCollider)

void TerrainCollider::SetTerrainData(std::int32_t terrainData) {
    // Setting the same ID again must not rebuild the shape, which would also release and remake
    // every tree capsule.
    if (terrainData == m_TerrainData)
        return;
    m_TerrainData = terrainData;
    Create(nullptr);
}

// The conjugate is the inverse of a rotation just for unit length, hence the Normalize. A game
// object turned 90 degrees about y gives a turn of -90, and the two cancel.
Quaternionf TerrainCollider::GetTurn() const {
    Transform* t = GetTransform();
    return t != nullptr ? Conjugate(Normalize(t->GetRotation())) : Quaternionf::identity();
}

bool TerrainCollider::PrepareShape() {
    // Cleared first, so that a failed preparation leaves no heightmap of an earlier attempt for
    // FillShape or ShapeCreated to use.
    m_Pending = nullptr;
    TerrainData* data = ResolveTerrainData(m_TerrainData);
    if (data == nullptr || data->GetHeightmap().GetPhysicsHeightField() == nullptr)
        return false;
    m_Pending = &data->GetHeightmap();
    return true;
}

void TerrainCollider::FillShape(physkit::ShapeDesc& desc) {
    desc.kind = physkit::ShapeKind::kHeightField;
    if (m_Pending == nullptr)
        return;
    const Vector3f& scale = m_Pending->GetScale();
    desc.heightField = m_Pending->GetPhysicsHeightField();
    // Samples are integers up to kMaxSample, so a full sample stands scale.y high and half of it
    // scale.y / 2. Rows run along x and columns along z.
    desc.heightScale = scale.y / Heightmap::kMaxSample;
    desc.rowScale = scale.x;
    desc.columnScale = scale.z;
}

void TerrainCollider::ShapeCreated() {
    // Taken and cleared at once: m_Pending has no meaning after this step, and m_Linked takes over
    // as the lasting pointer.
    Heightmap* map = m_Pending;
    m_Pending = nullptr;
    if (map == nullptr)
        return;
    // The surface's own material, when the heightmap names one, stands for the collider's.
    if (map->GetDefaultPhysicMaterialID() != 0)
        GetShape()->SetMaterial(ResolveColliderMaterial(map->GetDefaultPhysicMaterialID()));
    map->LinkCollider(this);
    m_Linked = map;
    // The flag is read here and not in its setter, so a change made later shows at the next build
    // of the shape.
    if (m_CreateTreeColliders && GetPlayStateFlag())
        CreateTreeColliders();
}

void TerrainCollider::ShapeReleased() {
    ReleaseTreeColliders();
    // Null when nothing was linked or when HeightmapGone has cleared it; the heightmap must not be
    // touched then.
    if (m_Linked != nullptr)
        m_Linked->UnlinkCollider(this);
    m_Linked = nullptr;
}

void TerrainCollider::CreateTreeColliders() {
    TerrainData* data = ResolveTerrainData(m_TerrainData);
    physkit::Scene* scene = GetDynamicsScene();
    GameObject* go = GetGameObjectPtr();
    Transform* transform = GetTransform();
    if (data == nullptr || scene == nullptr || go == nullptr || transform == nullptr)
        return;
    const TreeDatabase& trees = data->GetTreeDatabase();
    const Vector3f size = data->GetHeightmap().GetSize();
    const Vector3f origin = transform->GetPosition();
    const physkit::Material material = ResolveColliderMaterial(m_Material);
    // Tree actors report touches as the collider base's static actors do.
    const unsigned messages = go->GetSupportedMessages();
    // Stay wins when both kinds of message are wanted: group 2 for stay, 1 for enter and exit
    // alone, 0 for neither.
    const int reportGroup = (messages & kHasCollisionStay) != 0        ? 2
                            : (messages & kHasCollisionEnterExit) != 0 ? 1
                                                                       : 0;
    for (const TreeInstance& tree : trees.m_TreeInstances) {
        // An instance may name a prototype that does not exist; it is skipped before it can index
        // past the list.
        if (tree.index < 0 || size_t(tree.index) >= trees.m_TreePrototypes.size())
            continue;
        Object* prefabObject =
            ResolveInstanceID(trees.m_TreePrototypes[size_t(tree.index)].prefab.GetInstanceID());
        if (prefabObject == nullptr || !prefabObject->IsDerivedFrom(ClassID_GameObject))
            continue;
        auto* prefab = static_cast<GameObject*>(prefabObject);
        auto* capsule =
            static_cast<CapsuleCollider*>(prefab->QueryComponentOfClass(CapsuleCollider::kClassID));
        if (capsule == nullptr)
            continue;
        // Scales can be negative, so sizes use their absolute value. A capsule of radius 0.5 and
        // height 4 with scales 2 and 1.5 gets radius 1 and total height 6, which leaves 4 for the
        // straight part. If the caps are taller than the capsule, the straight part is held at
        // 1e-5 and nearly a sphere remains.
        const float width = std::fabs(tree.widthScale);
        const float radius = std::max(1e-5f, width * capsule->GetRadius());
        const float height =
            std::max(1e-5f, std::max(1e-5f, std::fabs(capsule->GetHeight() * tree.heightScale)) -
                                2.0f * width * capsule->GetRadius());
        // Tree positions are fractions of the terrain's size: x = 0.5 on a terrain 1000 wide lies
        // 500 from the origin. The transform's rotation and scale are left out, as the field
        // ignores them too.
        const Vector3f base(tree.position.x * size.x, tree.position.y * size.y,
                            tree.position.z * size.z);
        const Vector3f center = capsule->GetCenter();
        const Vector3f at = origin + base +
                            Vector3f(center.x * tree.widthScale, center.y * tree.heightScale,
                                     center.z * tree.widthScale);
        physkit::Actor* actor = scene->CreateActor(false, physkit::Pose{Kit(at), {}}, nullptr);
        if (actor == nullptr) {
            ONDRA_ERROR("Could not create tree colliders. Maybe there are more Trees then PhysX "
                        "can handle?");
            // All or nothing: the capsules made so far go as well, so no half-populated terrain
            // stays behind.
            ReleaseTreeColliders();
            return;
        }
        // The actor takes the terrain's layer, while the shape below takes the tree prefab's.
        actor->SetLayer(go->GetLayer());
        actor->SetReportGroup(reportGroup);
        physkit::ShapeDesc desc;
        desc.kind = physkit::ShapeKind::kCapsule;
        desc.radius = radius;
        desc.height = height + 2.0f * radius; // the kit's height runs end to end
        desc.axis = 1;
        desc.layer = prefab->GetLayer();
        desc.material = material;
        // The shape points back at this collider and so must not outlive it; the destructor's
        // Cleanup comes before the object goes.
        desc.userData = this;
        m_TreeShapes.push_back(actor->CreateShape(desc));
    }
}

// Each tree has an actor of its own, so the actor is released and not just the shape. The list is
// emptied afterwards because its pointers are dead.
void TerrainCollider::ReleaseTreeColliders() {
    physkit::Scene* scene = GetDynamicsScene();
    if (scene != nullptr)
        for (physkit::Shape* shape : m_TreeShapes)
            scene->ReleaseActor(&shape->GetActor());
    m_TreeShapes.clear();
}

// Registers two callbacks: one for the class record, the other for the message handler through
// which the collider learns that its terrain data is going.
void RegisterTerrainColliderClass() {
    RegisterClassCallbacks(TerrainCollider::kClassID, &TerrainCollider::RegisterClass,
                           &TerrainCollider::InitializeClass, nullptr, nullptr);
}
