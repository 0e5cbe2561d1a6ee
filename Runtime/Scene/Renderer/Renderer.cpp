/*
 * Moves renderers in and out of the renderer scene and keeps the data that culling and drawing
 * read current. Activation and visibility changes queue a renderer on a process-wide list;
 * ProcessUpdateList drains it, and UpdateSceneRegistration adds or removes the renderer and
 * refreshes its scene node. For a renderer in the scene, SetDirty reports the node for refresh,
 * and UpdateTransformInfo rebuilds the matrix and boxes. The subset index array has two roles: it
 * maps material slots to sub-meshes and, when not empty, selects the static batch root over the
 * renderer's own transform. After a read through Transfer, CheckConsistency repairs that mapping
 * and AwakeFromLoad derives the sort key.
 */
#include "Scene/Renderer/Renderer.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/TagManager.h"
#include "Core/Log/LogMessage.h"
#include "Scene/BoundsMath.h"
#include "Scene/Renderer/PropertyBlock.h"
#include "Scene/Renderer/RendererAnimationBinding.h"
#include "Scene/Renderer/RendererScene.h"
#include "Scene/Transform.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TransferMacros.h"
#include "Serialize/TypeTreeBuilder.h"

#include <type_traits>

namespace {

// Held as an ID and not as a pointer, so that once the object is destroyed a lookup finds nothing
// instead of following a dangling address.
int g_DefaultStaticBatchRoot = 0;   // instance ID of the transform
int g_DetachedTransformStandIn = 0; // instance ID

// SupportedMessagesDidChange and RefreshSceneNode test the same bit, so a node gets the right flag
// whether the messages change before or after the renderer joins the scene.
constexpr unsigned kWantsCullCallback = 0x10;

} // namespace

// The process-wide update list: a circular list around a sentinel.
struct RendererUpdateList {
    static Renderer::UpdateListNode& Head() {
        static Renderer::UpdateListNode head = [] {
            Renderer::UpdateListNode h;
            h.prev = h.next = nullptr;
            return h;
        }();
        // The empty list is a sentinel that points at itself, which can be set up only once the
        // static has its final address. The test succeeds on the first call alone: later the
        // head's links point at nodes or back at the head.
        if (head.prev == nullptr)
            head.prev = head.next = &head;
        return head;
    }
    // Appends at the tail, so renderers are processed in the order they were queued: with A
    // queued, linking B gives head, A, B, head. The node must not be linked already, or its old
    // neighbours would keep pointing at it; SetInUpdateList checks this.
    static void Link(Renderer::UpdateListNode& node) {
        Renderer::UpdateListNode& head = Head();
        node.prev = head.prev;
        node.next = &head;
        head.prev->next = &node;
        head.prev = &node;
    }
    // Null links mean "not in the list". That makes a second call do nothing, and it is the state
    // IsInUpdateList tests for. The owner pointer stays, so the node can be linked again.
    static void Unlink(Renderer::UpdateListNode& node) {
        if (node.prev == nullptr)
            return;
        node.prev->next = node.next;
        node.next->prev = node.prev;
        node.prev = node.next = nullptr;
    }
};

ONDRA_DEFINE_SERVICE_SLOT(RendererSceneSlot, RendererScene, NullRendererScene)
ONDRA_DEFINE_SERVICE_SLOT(MaterialServicesSlot, MaterialServices, NullMaterialServices)

void MaterialServices::UpdateMaterialsHash(Renderer& renderer) {
    // The material property binding calls UpdateMaterialsHash after each write to a property
    // block, so the hash follows the block's new contents.
    renderer.UpdateCustomPropertiesHash();
}

Renderer::Renderer(MemLabelId label, ObjectCreationMode mode, std::uint8_t rendererType)
    : Component(label, mode), BaseRenderer(rendererType), m_Materials(label),
      m_SubsetIndices(label) {
    // ProcessUpdateList sees nodes only; this pointer is its way back to the renderer.
    m_UpdateNode.owner = this;
}

void Renderer::Render(int, const ChannelAssigns&) {}

Renderer::~Renderer() {
    // The node lives inside this object, so leaving it linked would make the list run through
    // freed memory.
    RendererUpdateList::Unlink(m_UpdateNode);
    delete m_PropertyBlock;
    m_PropertyBlock = nullptr;
    // This is a second pointer to the block just deleted, handed out by GetPropertyBlock, so it
    // has to be cleared along with the owning one.
    m_Base.customProperties = nullptr;
    if (m_LODGroup != nullptr)
        RendererSceneSlot().Get().RemoveFromLODGroup(*m_LODGroup, *this);
}

// --- class set-up ---

namespace {

// The cast relies on the handler being registered for Renderer's class ID in InitializeClass.
void OnTransformChanged(Object* receiver, int, MessageData&) {
    static_cast<Renderer*>(receiver)->SetTransformDirty();
}

// Writes the layer straight into the scene node, without marking it dirty. A renderer outside the
// scene needs nothing here, because RefreshSceneNode copies the layer when it joins.
void OnLayersChanged(Object* receiver, int, MessageData&) {
    auto* renderer = static_cast<Renderer*>(receiver);
    if (renderer->GetSceneHandle() != -1)
        RendererSceneSlot().Get().GetNode(renderer->GetSceneHandle()).layer =
            static_cast<std::uint32_t>(renderer->GetLayer());
}

} // namespace

// The record names Component as its parent class, so Component is registered first if no one has
// done so yet.
void Renderer::RegisterClass() {
    if (FindClassRecord(ClassID_Component) == nullptr)
        Component::RegisterClass();
    ::RegisterClass(kClassID, ClassID_Component, "Renderer", sizeof(Renderer), nullptr, true);
}

void Renderer::InitializeClass() {
    RegisterMessageHandler(kClassID, EngineMessages::kOnTransformChanged, &OnTransformChanged,
                           kMessageParamInt);
    RegisterMessageHandler(kClassID, EngineMessages::kOnLayersChanged, &OnLayersChanged);
    RegisterRendererAnimationBindings();
}

// Makes a hidden game object with a reset transform, which GetStaticBatchRootOrTransform falls
// back to when a renderer has no usable transform of its own. If either object cannot be created
// the ID stays as it was, and that method has a further fallback.
void Renderer::CreateDefaultStaticBatchRoot() {
    auto* go = static_cast<GameObject*>(
        CreateObjectFromClassID(ClassID_GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    auto* transform = static_cast<Transform*>(
        CreateObjectFromClassID(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (go == nullptr || transform == nullptr)
        return;
    go->Reset();
    go->AwakeFromLoad(static_cast<AwakeFromLoadMode>(4));
    transform->Reset();
    transform->AwakeFromLoad(static_cast<AwakeFromLoadMode>(4));
    go->AppendComponentEntry(transform);
    go->SetHideFlags(kHideAndDontSave);
    g_DefaultStaticBatchRoot = transform->GetInstanceID();
}

Transform* Renderer::GetDefaultStaticBatchRoot() {
    Object* object = FindObjectByInstanceIDNoLock(g_DefaultStaticBatchRoot);
    return object != nullptr ? static_cast<Transform*>(object) : nullptr;
}

void Renderer::CleanupClass() {
    UnregisterRendererAnimationBindings();
    // The root is made again at the next start-up: free this one (it is hidden and never
    // saved, so nothing else destroys it).
    if (Object* root = FindObjectByInstanceIDNoLock(g_DefaultStaticBatchRoot)) {
        // The game object is reachable only through the transform, so it is fetched before the
        // transform is deleted.
        GameObject* go = static_cast<Transform*>(root)->GetGameObjectPtr();
        DeleteObjectInternal(root);
        DeleteObjectInternal(go);
    }
    g_DefaultStaticBatchRoot = 0;
    g_DetachedTransformStandIn = 0;
    // The update list is emptied at exit: every link cleared.
    Renderer::UpdateListNode& head = RendererUpdateList::Head();
    // Unlink moves head.next on to the following node, so the loop ends when the sentinel points
    // at itself again. The renderers are not deleted, only taken off the list.
    while (head.next != &head)
        RendererUpdateList::Unlink(*head.next);
}

void RegisterRendererClasses() {
    RegisterClassCallbacks(Renderer::kClassID, &Renderer::RegisterClass, &Renderer::InitializeClass,
                           &Renderer::CreateDefaultStaticBatchRoot, &Renderer::CleanupClass);
}

// --- life ---

void Renderer::Reset() {
    Component::Reset();
    SetMaterialCount(1);
}

// Visibility is applied again only for modes outside the instantiate and create-from-code group.
// In every mode the renderer is then queued if its game object is active, even when it is
// disabled: UpdateSceneRegistration makes the final decision. The sort key is not serialized, so
// it is rebuilt from the loaded order and layer.
void Renderer::AwakeFromLoad(AwakeFromLoadMode mode) {
    Component::AwakeFromLoad(mode);
    if ((mode & kInstantiateOrCreateFromCodeAwakeFromLoad) == 0)
        SetVisible(m_VisibleFlag != 0);
    GameObject* go = GetGameObjectPtr();
    SetInUpdateList(go != nullptr && go->IsActiveInHierarchy());
    RecomputeSortKey();
}

void Renderer::CheckConsistency() {
    // The two arrays are read with separate counts, so their lengths can differ after loading
    // until this repair has run.
    Component::CheckConsistency();
    ValidateSubsetIndices();
}

void Renderer::Deactivate(DeactivateOperation) {
    // Leaving the scene can send the invisible message, and a handler may queue the renderer
    // again. Unlinking afterwards makes sure it does not stay on the list.
    RemoveFromScene();
    SetInUpdateList(false);
}

void Renderer::SupportedMessagesDidChange(unsigned flags) {
    if (m_SceneHandle != -1)
        RendererSceneSlot().Get().GetNode(m_SceneHandle).needsCullCallback =
            (flags & kWantsCullCallback) != 0;
}

// --- visibility ---

void Renderer::BecameVisible() {
    // The flag is set before anyone is told, so event and message handlers already see the new
    // state. The event goes out before the message here; BecameInvisible uses the reverse order.
    m_Base.visible = 1;
    InvokeEvent(0);
    MessageData data;
    SendMessage(EngineMessages::kOnBecameVisible, data);
}

void Renderer::BecameInvisible() {
    m_Base.visible = 0;
    MessageData data;
    SendMessage(EngineMessages::kOnBecameInvisible, data);
    InvokeEvent(1);
}

int Renderer::GetLayer() {
    GameObject* go = GetGameObjectPtr();
    return go != nullptr ? go->GetLayer() : 0;
}

// Membership needs all of these: enabled, visible flag set, and an active game object. A renderer
// without a game object stays out.
bool Renderer::ShouldBeInScene() {
    if (m_Enabled == 0 || m_VisibleFlag == 0)
        return false;
    GameObject* go = GetGameObjectPtr();
    return go != nullptr && go->IsActiveInHierarchy();
}

void Renderer::SetVisible(bool visible) {
    m_VisibleFlag = visible ? 1 : 0;
    const bool should = ShouldBeInScene();
    // Compares the wanted state with actual membership, not with the old flag. A renderer that is
    // queued but not yet in the scene may therefore be hidden and stay queued; the next pass finds
    // that it should not join and does nothing.
    if (should == (m_SceneHandle != -1))
        return;
    if (should) {
        SetInUpdateList(true); // joins at the next update pass
        return;
    }
    RemoveFromScene();
    SetInUpdateList(false);
    InvokeEvent(1);
}

void Renderer::SetEnabled(bool enabled) {
    m_Enabled = enabled ? 1 : 0;
    // Passes the current visible flag back in, so only the effect of the enabled flag on scene
    // membership is worked out again.
    SetVisible(m_VisibleFlag != 0);
}

void Renderer::SetInUpdateList(bool in) {
    // Guards Link against a node that is already in the list, so callers can ask for the same
    // state repeatedly.
    if (in == IsInUpdateList())
        return;
    if (in)
        RendererUpdateList::Link(m_UpdateNode);
    else
        RendererUpdateList::Unlink(m_UpdateNode);
}

void Renderer::RemoveFromScene() {
    if (m_SceneHandle == -1)
        return;
    // Visibility is noted before the scene is touched, and the handle is cleared before
    // BecameInvisible runs. Handlers therefore see a renderer that has left the scene, and a
    // nested call returns at once instead of removing the same handle twice.
    const bool wasVisible = m_Base.visible != 0;
    RendererSceneSlot().Get().RemoveRenderer(m_SceneHandle);
    m_SceneHandle = -1;
    if (wasVisible)
        BecameInvisible();
}

// Called for each renderer taken off the update list. It checks the conditions afresh, since they
// may have changed since queuing, and refreshes the node even if the renderer was in the scene
// already.
void Renderer::UpdateSceneRegistration() {
    if (!ShouldBeInScene()) {
        RemoveFromScene();
        return;
    }
    if (m_SceneHandle == -1)
        m_SceneHandle = RendererSceneSlot().Get().AddRenderer(*this);
    RefreshSceneNode();
}

void Renderer::RefreshSceneNode() {
    if (m_SceneHandle == -1)
        return;
    const AABB bounds = GetWorldAABB();
    RendererSceneNode& node = RendererSceneSlot().Get().GetNode(m_SceneHandle);
    node.bounds = bounds;
    // Clearing the flag lets the next SetDirty append this handle to the dirty list again.
    node.dirty = false;
    GameObject* go = GetGameObjectPtr();
    node.needsCullCallback = go != nullptr && (go->GetSupportedMessages() & kWantsCullCallback);
    node.layer = static_cast<std::uint32_t>(GetLayer());
    if (m_LODGroup != nullptr)
        RendererSceneSlot().Get().GetRendererLODMask(*m_LODGroup, *this, node.lodGroupIndex,
                                                     node.lodMask);
    else
        node.lodGroupIndex = 0, node.lodMask = 0;
}

void Renderer::ProcessUpdateList() {
    Renderer::UpdateListNode& head = RendererUpdateList::Head();
    while (head.next != &head) {
        Renderer* renderer = head.next->owner;
        // Unlinked before registration, because that call can run handlers that change the list.
        // The head is read again on each turn, so a renderer queued meanwhile is handled in this
        // same pass; an override that always queued itself again would keep the loop from ending.
        RendererUpdateList::Unlink(*head.next);
        renderer->UpdateSceneRegistration();
    }
}

void Renderer::SetDirty() {
    // Set even outside the scene, so that bounds are recomputed when they are next needed after
    // joining.
    m_Base.boundsDirty = 1;
    if (m_SceneHandle == -1)
        return;
    RendererSceneNode& node = RendererSceneSlot().Get().GetNode(m_SceneHandle);
    // The node's flag keeps the handle from being appended more than once between refreshes: ten
    // moves in a frame give one entry.
    if (!node.dirty) {
        RendererSceneSlot().Get().AppendDirty(m_SceneHandle);
        node.dirty = true;
    }
}

void Renderer::SetTransformDirty() {
    m_Base.transformDirty = 1;
    SetDirty();
}

// --- transform data ---

void Renderer::UpdateTransformInfo() {
    Transform& t = GetStaticBatchRootOrTransform();
    // New local bounds need the full world matrix again: a scaled transform left the stored one
    // without its scale (below), and bounds put through it would lose the scale.
    if (m_Base.transformDirty != 0 || m_Base.boundsDirty != 0) {
        // Resets to the unscaled value, because a transform of type 0 skips the scale branch below
        // and would otherwise keep the factor of an earlier scale.
        m_Base.inverseUniformScale = 1.0f;
        m_Base.worldTransformType = t.CalculateTransformMatrix(m_Base.worldMatrix);
    }
    if (m_Base.boundsDirty != 0)
        UpdateLocalAABB();
    // The world box has to be computed while the matrix still holds the full scale, since the
    // branch below may overwrite it with one that has none.
    TransformAABB(m_Base.localAABB, m_Base.worldMatrix, m_Base.worldAABB);
    if (m_Base.worldTransformType != 0) {
        Matrix4x4f scale;
        float uniformScale = 1.0f;
        const std::uint8_t type =
            t.CalculateTransformMatrixAndScale(m_Base.worldMatrix, scale, uniformScale);
        // A uniform scale of 2 stores 0.5.
        m_Base.inverseUniformScale = 1.0f / uniformScale;
        if ((type & kNonUniformScaleTransform) != 0) {
            // The world matrix is now rotation and translation only; the scale moves into
            // the local bounds.
            UpdateLocalAABB();
            // The scale is applied in place, which is why the local box is recomputed just before.
            // With a half-width of 1 and a scale of 3 the result is 3; without the recompute, the
            // next call would start from 3 and give 9.
            TransformAABB(m_Base.localAABB, scale, m_Base.localAABB);
        }
    }
}

// A renderer with subset indices uses its static batch root. If that root cannot be resolved or is
// not a Transform, the default root is used, not the renderer's own transform: the game object is
// consulted only when there are no subset indices.
Transform& Renderer::GetStaticBatchRootOrTransform() {
    if (!m_SubsetIndices.empty()) {
        Object* root = ResolveInstanceID(m_StaticBatchRoot);
        if (root != nullptr && root->IsDerivedFrom(Transform::kClassID))
            return *static_cast<Transform*>(root);
    } else if (GameObject* go = GetGameObjectPtr()) {
        if (Component* transform = go->GetTransformComponent())
            return *static_cast<Transform*>(transform);
    }
    if (Transform* fallback = GetDefaultStaticBatchRoot())
        return *fallback;
    // Without the default root (class set-up not run) a detached transform stands in; made
    // once per engine run (the class clean-up forgets it).
    Object* standIn = FindObjectByInstanceIDNoLock(g_DetachedTransformStandIn);
    if (standIn == nullptr) {
        auto* t = static_cast<Transform*>(
            CreateObjectFromClassID(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        if (t != nullptr) {
            t->Reset();
            g_DetachedTransformStandIn = t->GetInstanceID();
        }
        standIn = t;
    }
    return *static_cast<Transform*>(standIn);
}

Vector3f Renderer::GetLightProbeInterpolationPosition(const Vector3f& fallback) {
    Object* anchor = ResolveInstanceID(m_LightProbeAnchor);
    // The ID comes from serialized data or a setter that does not check it, so the type is tested
    // before the cast. An unset or unsuitable anchor gives the caller's fallback.
    if (anchor != nullptr && anchor->IsDerivedFrom(Transform::kClassID))
        return static_cast<Transform*>(anchor)->GetPosition();
    return fallback;
}

// --- materials ---

int Renderer::GetSubsetIndex(int slot) const {
    // A mapping read from data may be shorter than the slots until it is validated.
    if (m_SubsetIndices.empty() || slot < 0 ||
        static_cast<std::uint32_t>(slot) >= m_SubsetIndices.size())
        return slot;
    return static_cast<int>(m_SubsetIndices[static_cast<std::uint32_t>(slot)]);
}

void Renderer::SetMaterialCount(int count) {
    if (count < 0 || static_cast<std::uint32_t>(count) == m_Materials.size())
        return;
    // Added slots hold 0, which means no material. The mapping is then brought to the new length,
    // so the order of these two calls matters.
    m_Materials.Resize(static_cast<std::uint32_t>(count), 0);
    ValidateSubsetIndices();
    SetDirty();
}

void Renderer::SetMaterial(int materialID, int slot) {
    if (slot < 0 || static_cast<std::uint32_t>(slot) >= m_Materials.size())
        return; // callers resize first
    m_Materials[static_cast<std::uint32_t>(slot)] = materialID;
}

int Renderer::GetMaterialInstance(int slot) {
    // Without material services no instance is made.
    if (slot < 0 || !MaterialServicesSlot().IsInstalled())
        return 0;
    // A slot past the end counts as having no material, and the array grows only if an instance is
    // really made. With one slot, asking for slot 3 grows it to four and leaves slots 1 and 2 at
    // 0.
    const int current = static_cast<std::uint32_t>(slot) < m_Materials.size()
                            ? m_Materials[static_cast<std::uint32_t>(slot)]
                            : 0;
    const int instance = MaterialServicesSlot().Get().CreateInstance(current, *this);
    if (instance == current)
        return current;
    if (static_cast<std::uint32_t>(slot) >= m_Materials.size())
        m_Materials.Resize(static_cast<std::uint32_t>(slot) + 1, 0);
    m_Materials[static_cast<std::uint32_t>(slot)] = instance;
    return instance;
}

void Renderer::SetSubsetIndex(int slot, int subMesh) {
    // An empty mapping means slot i draws sub-mesh i, so that identity is written out before one
    // entry is changed. With three materials, mapping slot 1 to 7 gives 0, 7, 2. From then on the
    // static batch root supplies the transform, which is why the bounds are marked dirty.
    if (m_SubsetIndices.empty())
        for (std::uint32_t i = 0; i < m_Materials.size(); ++i)
            m_SubsetIndices.PushBack(i);
    if (slot >= 0 && static_cast<std::uint32_t>(slot) < m_SubsetIndices.size())
        m_SubsetIndices[static_cast<std::uint32_t>(slot)] = static_cast<std::uint32_t>(subMesh);
    SetDirty();
}

void Renderer::ClearSubsetIndices() {
    // Returns to the identity mapping and to the renderer's own transform.
    m_SubsetIndices.FreeAndClear();
    SetDirty();
}

// Brings the mapping to the length of the material array. An empty one is left alone, since it
// already stands for the identity. With entries 5, 6 and four materials the result is 5, 6, 2, 3;
// with fewer materials the tail is dropped.
void Renderer::ValidateSubsetIndices() {
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const std::uint32_t old = m_SubsetIndices.size();
    m_SubsetIndices.Resize(m_Materials.size());
    for (std::uint32_t i = old; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = i;
    SetDirty();
}

// --- sorting, lightmaps, property block ---

void Renderer::RecomputeSortKey() {
    // The order fills the upper 16 bits and the layer index the lower 16. The casts to unsigned
    // 16-bit values stop a negative layer from spreading its sign bits over the order. Order -1
    // with layer 2 gives 0xFFFF0002, or -65534 as a signed key.
    m_Base.sortKey = static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(static_cast<std::uint16_t>(m_SortingOrder)) << 16) |
        static_cast<std::uint16_t>(m_SortingLayer));
}

std::uint32_t Renderer::GetSortingLayerID() const {
    return m_SortingLayer == 0 ? 0 : GetSortingLayerUniqueIDFromIndex(m_SortingLayer);
}

void Renderer::SetSortingOrder(int order) {
    // Narrowed before the comparison, so the test is against the value that would really be
    // stored.
    const auto value = static_cast<std::int16_t>(order);
    if (value == m_SortingOrder)
        return;
    m_SortingOrder = value;
    RecomputeSortKey();
}

void Renderer::SetSortingLayerIndex(int index) {
    m_SortingLayer = static_cast<std::int16_t>(index);
    // GetSortingLayerID reads m_SortingLayer, so the index must be stored first. The ID is kept in
    // step because it, and not the index, is serialized.
    m_SortingLayerID = GetSortingLayerID();
    RecomputeSortKey();
}

void Renderer::SetLightmapTilingOffset(const Vector4f& v) {
    Vector4f& s = m_Base.lightmapTilingOffset;
    if (s.x != v.x || s.y != v.y || s.z != v.z || s.w != v.w)
        s = v;
}

// Creates the block on first use. The renderer keeps ownership, and m_Base shares the pointer so
// drawing code can read it. Callers that only want to look should use GetPropertyBlockIfExists,
// which creates nothing.
PropertyBlock* Renderer::GetPropertyBlock() {
    if (m_PropertyBlock == nullptr) {
        m_PropertyBlock = new PropertyBlock();
        m_Base.customProperties = m_PropertyBlock;
    }
    return m_PropertyBlock;
}

// --- serialization ---

namespace {

template <class T> constexpr bool kIsTypeTree = std::is_same_v<T, TypeTreeBuilder>;

template <class T>
void TransferFlagByte(T& transfer, std::uint8_t& value, const char* name, std::uint32_t metaFlags) {
    // The stream holds a bool while memory holds a byte. Only a reader writes back, so a byte that
    // is read always ends as 0 or 1.
    bool flag = value != 0;
    transfer.Transfer(flag, name, metaFlags);
    if constexpr (T::IsReading())
        value = flag ? 1 : 0;
}

template <class T>
void TransferReference(T& transfer, std::int32_t& id, const char* type, const char* name,
                       std::uint32_t metaFlags) {
    if constexpr (kIsTypeTree<T>) {
        transfer.BeginTransfer(name, type, &id, metaFlags);
        transfer.TransferPPtr(id, type, name, metaFlags);
        transfer.EndTransfer();
    } else if constexpr (std::is_same_v<T, RemapPPtrTransfer>) {
        // The remapper takes its flags from a stack, so every push needs its pop, under the same
        // condition.
        if (metaFlags != 0)
            transfer.PushMetaFlag(metaFlags);
        transfer.TransferPPtr(id, type, name, metaFlags);
        if (metaFlags != 0)
            transfer.PopMetaFlag();
    } else {
        transfer.TransferPPtr(id, type, name, metaFlags);
    }
}

} // namespace

// The order of calls is the binary layout, so moving, adding or dropping a field makes existing
// data unreadable without a matching change there. The type tree, remap and stream branches must
// describe the same fields in the same order.
template <class TransferFunction> void Renderer::Transfer(TransferFunction& transfer) {
    using T = TransferFunction;
    TransferComponentFields(*this, transfer);
    TransferFlagByte(transfer, m_Enabled, "m_Enabled", kMetaHidden);
    TransferFlagByte(transfer, m_Base.castShadows, "m_CastShadows", 0);
    TransferFlagByte(transfer, m_Base.receiveShadows, "m_ReceiveShadows", 0);
    transfer.Transfer(m_Base.lightmapIndex, "m_LightmapIndex", kMetaBakedLighting | kMetaHidden);
    Vector4f& tiling = m_Base.lightmapTilingOffset;
    if constexpr (kIsTypeTree<T>) {
        transfer.BeginTransfer("m_LightmapTilingOffset", "Vector4f", &tiling,
                               kMetaBakedLighting | kMetaCompactNode | kMetaHidden);
    }
    transfer.Transfer(tiling.x, "x", 0);
    transfer.Transfer(tiling.y, "y", 0);
    transfer.Transfer(tiling.z, "z", 0);
    transfer.Transfer(tiling.w, "w", 0);
    if constexpr (kIsTypeTree<T>) {
        transfer.EndTransfer();
        // The arrays: one element describes the layout.
        std::int32_t id = 0;
        std::uint32_t index = 0;
        transfer.BeginTransfer("m_Materials", "vector", &m_Materials, 0);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        TransferReference(transfer, id, "PPtr<Material>", "data", 0);
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
        transfer.BeginTransfer("m_SubsetIndices", "vector", &m_SubsetIndices, kMetaHidden);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        transfer.Transfer(index, "data", 0);
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    } else if constexpr (std::is_same_v<T, RemapPPtrTransfer>) {
        // Remapping touches references only, so no counts are passed and the subset indices, which
        // are plain numbers, are left out.
        for (std::int32_t& id : m_Materials)
            transfer.TransferPPtr(id, "PPtr<Material>", "data", 0);
    } else {
        // Counts go through the typeless path: a reader bounds them by the bytes left.
        std::int32_t count = static_cast<std::int32_t>(m_Materials.size());
        transfer.TransferTypeless(&count, "m_Materials", 0);
        if constexpr (T::IsReading())
            m_Materials.Resize(static_cast<std::uint32_t>(count < 0 ? 0 : count), 0);
        for (std::int32_t& id : m_Materials)
            transfer.TransferPPtr(id, "PPtr<Material>", "data", 0);
        // The counter is reused, so it has to be loaded again before the second array. A negative
        // count in the data is read as zero for both arrays.
        count = static_cast<std::int32_t>(m_SubsetIndices.size());
        transfer.TransferTypeless(&count, "m_SubsetIndices", kMetaHidden);
        if constexpr (T::IsReading())
            m_SubsetIndices.Resize(static_cast<std::uint32_t>(count < 0 ? 0 : count), 0);
        for (std::uint32_t& index : m_SubsetIndices)
            transfer.Transfer(index, "data", 0);
    }
    TransferReference(transfer, m_StaticBatchRoot, "PPtr<Transform>", "m_StaticBatchRoot",
                      kMetaHidden);
    TransferFlagByte(transfer, m_UseLightProbes, "m_UseLightProbes", 0);
    transfer.Align();
    TransferReference(transfer, m_LightProbeAnchor, "PPtr<Transform>", "m_LightProbeAnchor", 0);
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", kMetaHidden);
    // The layer index is looked up from the stored ID, so it follows the current layer table. The
    // sort key is still stale here until AwakeFromLoad recomputes it.
    if constexpr (T::IsReading())
        m_SortingLayer =
            static_cast<std::int16_t>(GetSortingLayerIndexFromUniqueID(m_SortingLayerID));
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", kMetaHidden);
    transfer.Align();
}

// Renderer is abstract: the root is named after the concrete class.
IMPLEMENT_OBJECT_SERIALIZE(Renderer)
