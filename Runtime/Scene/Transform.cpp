// Transform: data, hierarchy operations, change notification and load repair.
#include "Scene/Transform.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Serialize/TransferMacros.h"

#include <cmath>
#include <cstring>

namespace {

// One count serves all nested lookups, because relative and scene-wide lookups can call each
// other.
int g_PathNesting = 0;
// Beyond this depth a lookup returns null, which bounds the stack that a very long path can use.
constexpr int kMaxPathNesting = 2000;

// Counts one level of path lookup for as long as it lives.
struct PathNestingGuard {
    PathNestingGuard() { ++g_PathNesting; }
    ~PathNestingGuard() { --g_PathNesting; }
    bool TooDeep() const { return g_PathNesting > kMaxPathNesting; }
};

// A float is infinite or NaN exactly when all its exponent bits are set: 1.0f is 0x3f800000 and
// passes, infinity is 0x7f800000 and fails.
bool IsFiniteBits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x7f800000u) != 0x7f800000u;
}

// Accepts null, so SetParent can pass the old and new parent without testing them.
void SendToGameObject(Transform* t, const MessageIdentifier& message) {
    if (t == nullptr)
        return;
    if (GameObject* go = t->GetGameObjectPtr()) {
        MessageData none;
        go->SendMessageToComponents(message, none);
    }
}

} // namespace

Transform::Transform(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {
    m_CachedWorld.SetIdentity();
}

Transform::~Transform() {
    // Borrowed storage (a resource image) is left alone by the array itself.
    m_Children.FreeAndClear();
}

void Transform::RegisterClass() {
    if (FindClassRecord(ClassID_Component) == nullptr)
        Component::RegisterClass();
    ::RegisterClass(kClassID, ClassID_Component, "Transform", sizeof(Transform),
                    &ProduceObject<Transform>, false);
}

// A link holds either a Transform pointer, with bit 0 clear, or an instance ID marked by bit 0. An
// ID is looked up on first use and the link is overwritten with the outcome, so later calls take
// the pointer path. A missing object, or one that is not a Transform, yields null.
Transform* Transform::ResolveLink(Link& link) {
    if ((link & 1u) != 0) {
        Object* object = ResolveInstanceID(LinkInstanceID(link));
        Transform* t = object != nullptr && object->IsDerivedFrom(kClassID)
                           ? static_cast<Transform*>(object)
                           : nullptr;
        link = LinkTo(t);
    }
    return reinterpret_cast<Transform*>(link);
}

// Gives the ID without looking the object up or changing the link. Bit 0 is only the mark and is
// cleared, so a link of 13 means ID 12 and IDs stored this way must be even.
int Transform::LinkInstanceID(Link link) {
    if ((link & 1u) != 0)
        return static_cast<int>(static_cast<std::intptr_t>(link & ~Link(1)));
    const Transform* t = reinterpret_cast<const Transform*>(link);
    return t != nullptr ? t->GetInstanceID() : 0;
}

void Transform::AppendChildInstanceIDInternal(int instanceID) {
    m_Children.PushBack(UnresolvedLink(instanceID));
}

// A negative count is treated as 0, and added slots hold null links.
void Transform::ResizeChildrenInternal(int count) {
    m_Children.Resize(static_cast<std::uint32_t>(count < 0 ? 0 : count), Link(0));
}

IMPLEMENT_OBJECT_SERIALIZE(Transform)

// --- change notification ---

void Transform::SendTransformChanged(int mask, bool activationWalked) {
    // The pending mask is taken and cleared before any message goes out, so a handler that causes
    // another change does not report it twice. The cache is dropped first for the same reason:
    // handlers must not read the old world matrix.
    const int pending = m_PendingChangeMask;
    m_PendingChangeMask = 0;
    m_CacheValid = 0;
    m_HasChanged = 1;
    const int m = mask | pending;
    // Pending bits are changes of this transform's own, so with them the message no longer counts
    // as merely inherited. If a parent passes down inherited and position bits while rotation is
    // pending here, position and rotation are sent without the inherited bit. Children still
    // receive the full mask.
    const int sent = pending != 0 ? (m & ~kInheritedChange) : m;

    // Without a receiver for the change message the work is skipped, except on a parent change,
    // which must still refresh activation and send its own message.
    if (m_SendsTransformChanged != 0 || (sent & kParentChanged) != 0) {
        if (GameObject* go = GetGameObjectPtr()) {
            if (m_SendsTransformChanged != 0) {
                MessageData data = MessageData::FromInt(sent);
                go->SendMessageToComponents(EngineMessages::kOnTransformChanged, data);
            }
            if ((sent & (kParentChanged | kSiblingOrderChanged)) != 0) {
                // The result of RefreshActivation is handed down, so once it is true the
                // transforms below use RefreshActivationAfterAncestorWalk instead.
                if (activationWalked)
                    go->RefreshActivationAfterAncestorWalk();
                else
                    activationWalked = go->RefreshActivation();
                MessageData none;
                go->SendMessageToComponents(EngineMessages::kOnTransformParentChanged, none);
            }
        }
    }
    // The position bit is added because any change above can move a child: rotating a parent
    // swings its children around it. The count is read again at each step, since a handler may
    // alter the list.
    for (int i = 0; i < GetChildCount(); ++i)
        if (Transform* child = GetChild(i))
            child->SendTransformChanged(m | kInheritedChange | kPositionChanged, activationWalked);
}

unsigned Transform::GetSupportedMessages() {
    GameObject* go = GetGameObjectPtr();
    return go != nullptr && go->WillHandleMessage(EngineMessages::kOnTransformChanged)
               ? kTransformChangedMessage
               : 0u;
}

void Transform::SupportedMessagesDidChange(unsigned flags) {
    // Remembers whether anyone wants the change message, so SendTransformChanged need not ask the
    // game object each time. The flag must fit in the low eight bits to survive the cast.
    m_SendsTransformChanged = static_cast<std::uint8_t>(flags & kTransformChangedMessage);
}

// Clears the caches of the whole subtree without sending messages and without touching the pending
// masks.
void Transform::InvalidateMatrixCacheRecursive() {
    m_CacheValid = 0;
    m_HasChanged = 1;
    for (int i = 0; i < GetChildCount(); ++i)
        if (Transform* child = GetChild(i))
            child->InvalidateMatrixCacheRecursive();
}

// A parent's components get the message before those of its children, and all receivers share the
// same data object.
void Transform::SendMessageRecursive(const MessageIdentifier& message, MessageData& data) {
    if (GameObject* go = GetGameObjectPtr())
        go->SendMessageToComponents(message, data);
    for (int i = 0; i < GetChildCount(); ++i)
        if (Transform* child = GetChild(i))
            child->SendMessageRecursive(message, data);
}

void Transform::SendBeforeParentChangedRecursive() {
    MessageData none;
    SendMessageRecursive(EngineMessages::kOnBeforeTransformParentChanged, none);
}

// --- hierarchy ---

bool Transform::SetParent(Transform* newParent, int options) {
    // Every refusal comes before the first change, so a false result means the hierarchy is as it
    // was. A null new parent makes this transform a root.
    GameObject* go = GetGameObjectPtr();
    if (go != nullptr && go->IsDestroying())
        return false;
    GameObject* newParentObject = newParent != nullptr ? newParent->GetGameObjectPtr() : nullptr;
    if (newParentObject != nullptr && newParentObject->IsDestroying())
        return false;

    Transform* oldFather = GetParent();
    GameObject* oldFatherObject = oldFather != nullptr ? oldFather->GetGameObjectPtr() : nullptr;
    if ((oldFatherObject != nullptr && oldFatherObject->IsActivating()) ||
        (newParentObject != nullptr && newParentObject->IsActivating())) {
        ONDRA_ERROR_OBJECT("Cannot change GameObject hierarchy while activating or deactivating "
                           "the parent.",
                           GetInstanceID());
        return false;
    }
    // Refuses a cycle by walking up from the new parent. Moving A below its grandchild C visits C,
    // B and then A, and stops there; passing the transform itself is caught at the first step.
    for (Transform* walk = newParent; walk != nullptr; walk = walk->GetParent())
        if (walk == this)
            return false;

    // The message goes out while the old parent is still linked, so handlers see the hierarchy as
    // it was.
    const bool messages = (options & kDisableTransformMessage) == 0;
    if (messages)
        SendBeforeParentChangedRecursive();

    // The world pose depends on the chain of parents, so it must be read before the links change,
    // but after the handlers above, which may have moved something.
    Vector3f worldPosition;
    Quaternionf worldRotation;
    GetPositionAndRotation(worldPosition, worldRotation);
    const Matrix3x3f worldRotationScale = GetWorldRotationScaleMatrix();
    SaveStateBeforeReparent();

    GameObject::CountHierarchyChange();
    // When the old and new parent are the same, the transform is removed and appended again, and
    // so becomes the last sibling.
    if (oldFather != nullptr)
        oldFather->RemoveChild(this);
    if (newParent != nullptr)
        newParent->m_Children.PushBack(LinkTo(this));
    m_Father = LinkTo(newParent);

    // Restoring the world pose belongs to this branch, so with messages disabled the local values
    // are kept even if kWorldPositionStays is set.
    if (messages) {
        int mask = kPositionChanged | kRotationChanged | kScaleChanged | kParentChanged;
        if ((options & kWorldPositionStays) != 0) {
            SetPositionAndRotationWithoutNotification(worldPosition, worldRotation);
            SetWorldRotationAndScaleLossy(worldRotationScale);
            RestoreStateAfterReparent();
            // With the world pose put back, only the parent has changed. Otherwise the same local
            // values give a new pose under the new parent, and all four bits are reported.
            mask = kParentChanged;
        }
        SendTransformChanged(mask);
        SendToGameObject(oldFather, EngineMessages::kOnTransformChildrenChanged);
        SendToGameObject(newParent, EngineMessages::kOnTransformChildrenChanged);
    }
    // With messages disabled, nothing above has cleared the caches of the subtree.
    InvalidateMatrixCacheRecursive();
    return true;
}

void Transform::RemoveFromParent(int mode) {
    Transform* father = GetParent();
    if (father == nullptr)
        return;
    // Messages need both mode 1 and a game object; any other call unlinks silently.
    const bool messages = mode == 1 && GetGameObjectPtr() != nullptr;
    if (messages)
        SendBeforeParentChangedRecursive();
    GameObject::CountHierarchyChange();
    const std::uint32_t count = father->m_Children.size();
    // The last child is popped without a search or shift, which keeps it cheap to take children
    // off from the back one by one.
    if (count != 0 && ResolveLink(father->m_Children[count - 1]) == this)
        father->m_Children.pop_back();
    else
        father->RemoveChild(this);
    if (messages) {
        SendTransformChanged(kParentChanged);
        SendToGameObject(father, EngineMessages::kOnTransformChildrenChanged);
    }
}

// Closes the gap and keeps the order of the others: [A, B, C] without B becomes [A, C]. A
// transform that is not listed changes nothing, and the child's own father link is left as it is.
void Transform::RemoveChild(Transform* child) {
    const int index = FindChild(child);
    const std::uint32_t count = m_Children.size();
    if (static_cast<std::uint32_t>(index) >= count)
        return;
    GameObject::CountHierarchyChange();
    for (std::uint32_t i = static_cast<std::uint32_t>(index); i + 1 < count; ++i)
        m_Children[i] = m_Children[i + 1];
    m_Children.pop_back();
}

// Not found is reported as the child count, not as -1, so callers must compare the result with the
// count before using it as an index.
int Transform::FindChild(const Transform* child) {
    for (int i = 0; i < GetChildCount(); ++i)
        if (GetChild(i) == child)
            return i;
    return GetChildCount();
}

void Transform::SetAsFirstSibling() {
    Transform* father = GetParent();
    if (father == nullptr || father->GetChildCount() <= 1)
        return;
    const int index = father->FindChild(this);
    if (index == 0 || index >= father->GetChildCount())
        return;
    GameObject::CountHierarchyChange();
    // Copies from the back so that no entry is overwritten before it has moved. Bringing C to the
    // front of [A, B, C] gives [A, A, B], and then slot 0 makes it [C, A, B].
    for (int i = index; i > 0; --i)
        father->m_Children[static_cast<std::uint32_t>(i)] =
            father->m_Children[static_cast<std::uint32_t>(i - 1)];
    father->m_Children[0] = LinkTo(this);
    SendTransformChanged(kSiblingOrderChanged);
}

Transform* Transform::GetRoot() {
    Transform* t = this;
    while (Transform* parent = t->GetParent())
        t = parent;
    return t;
}

// A transform counts as a child of itself; a null argument gives false.
bool Transform::IsChildOf(Transform* other) {
    for (Transform* t = this; t != nullptr; t = t->GetParent())
        if (t == other)
            return true;
    return false;
}

// A root has depth 0, its grandchild depth 2.
int Transform::GetHierarchyDepth() {
    int depth = 0;
    for (Transform* t = GetParent(); t != nullptr; t = t->GetParent())
        ++depth;
    return depth;
}

// Handles one path segment and recurses for the rest. An empty path means this transform, so
// "Arm/" finds the same child as "Arm".
Transform* Transform::FindRelativeTransformWithPath(const char* path) {
    PathNestingGuard guard;
    if (guard.TooDeep())
        return nullptr;
    if (*path == '\0')
        return this;
    // Only ".." alone or before a slash means the parent; a name such as "..x" goes on to the
    // child search. Above a root the result is null.
    if (path[0] == '.' && path[1] == '.') {
        if (path[2] == '\0')
            return GetParent();
        if (path[2] == '/') {
            Transform* father = GetParent();
            return father != nullptr ? father->FindRelativeTransformWithPath(path + 3) : nullptr;
        }
    }
    // A leading slash leaves this transform behind and starts again from the active game objects
    // of the scene.
    if (*path == '/')
        return FindActiveTransformWithPath(path);

    const char* slash = std::strchr(path, '/');
    const std::size_t length =
        slash != nullptr ? static_cast<std::size_t>(slash - path) : std::strlen(path);
    for (int i = 0; i < GetChildCount(); ++i) {
        Transform* child = GetChild(i);
        if (child == nullptr)
            continue;
        const char* name = child->GetName();
        // The segment does not end in a null character, so the lengths are compared first; this
        // also keeps "Arm" from matching "Armour".
        if (std::strlen(name) != length || std::memcmp(name, path, length) != 0)
            continue;
        if (slash == nullptr)
            return child;
        // Siblings may share a name, so a failed descent moves on to the next one. If only the
        // second of two children named Arm has a Hand, "Arm/Hand" still finds it.
        if (Transform* found = child->FindRelativeTransformWithPath(slash + 1))
            return found;
    }
    return nullptr;
}

namespace {

Transform* FindActiveTransformInObject(GameObject& go, const char* path, bool absolute) {
    const char* name = go.GetName();
    const std::size_t length = std::strlen(name);
    if (std::strncmp(name, path, length) != 0)
        return nullptr;
    auto* transform = static_cast<Transform*>(go.QueryComponentOfClass(Transform::kClassID));
    // An absolute path must begin at a root, while a relative one may begin at any object in the
    // lists.
    if (transform == nullptr || (absolute && transform->GetParent() != nullptr))
        return nullptr;
    const char* rest = path + length;
    if (*rest == '/')
        ++rest;
    if (*rest == '\0')
        return go.IsActiveInHierarchy() ? transform : nullptr;
    Transform* found = transform->FindRelativeTransformWithPath(rest);
    if (found == nullptr)
        return nullptr;
    GameObject* foundObject = found->GetGameObjectPtr();
    // The descent ignores whether objects are active, so the object it reaches is tested here.
    return foundObject != nullptr && foundObject->IsActiveInHierarchy() ? found : nullptr;
}

} // namespace

// "/Rig/Arm" needs a root named Rig, whereas "Rig/Arm" accepts a Rig at any depth. An empty path
// or a lone slash gives null, and the first hit wins, with tagged objects searched first.
Transform* FindActiveTransformWithPath(const char* path) {
    const bool absolute = *path == '/';
    if (absolute)
        ++path;
    if (*path == '\0')
        return nullptr;
    ActiveGameObjectLists* lists = GetActiveGameObjectList();
    if (lists == nullptr)
        return nullptr;
    for (ActiveGameObjectList* list : {&lists->tagged, &lists->untagged})
        for (ActiveGameObjectNode* node = list->head.next; node != &list->head; node = node->next)
            if (Transform* found = FindActiveTransformInObject(*node->owner, path, absolute))
                return found;
    return nullptr;
}

// --- reset, awake, repair ---

void Transform::UpdateTransformType() {
    // Scale (1, 1, 1) counts as no scale and (2, 2, 2) as uniform. An odd number of negative axes
    // mirrors the object, so (-2, -2, -2) and (-1, 1, 1) both get the odd-negative flag, while
    // (-1, -1, 1) is plain non-uniform.
    const float sx = m_LocalScale.x, sy = m_LocalScale.y, sz = m_LocalScale.z;
    constexpr float kTolerance = 1e-4f;
    if (std::fabs(sx - sy) < kTolerance && std::fabs(sy - sz) < kTolerance) {
        if (std::fabs(sx - 1.0f) < kTolerance)
            m_TransformType = kNoScaleTransform;
        else
            m_TransformType = sx < 0.0f ? (kNonUniformScaleTransform | kOddNegativeScaleTransform)
                                        : kUniformScaleTransform;
        return;
    }
    m_TransformType = sx * sy * sz < 0.0f ? (kNonUniformScaleTransform | kOddNegativeScaleTransform)
                                          : kNonUniformScaleTransform;
}

void Transform::Reset() {
    m_LocalRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    m_LocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    UpdateTransformType();
    // Set here as well, because SendTransformChanged is skipped while there is no game object.
    m_CacheValid = 0;
    m_HasChanged = 1;
    if (GetGameObjectPtr() != nullptr)
        SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::AwakeFromLoad(AwakeFromLoadMode mode) {
    Component::AwakeFromLoad(mode);
    InvalidateMatrixCacheRecursive();
    // A mode containing the bit 2 still clears the caches above, but neither reclassifies the
    // scale nor notifies anyone.
    if ((mode & 2) == 0) {
        UpdateTransformType();
        SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged | kAwakeChanged);
    }
}

void Transform::CheckConsistency() {
    Component::CheckConsistency();
    bool repaired = false;
    // Non-finite parts must be zeroed before the rotation is normalised, since a single NaN would
    // spread through the length to the other components.
    for (int i = 0; i < 4; ++i)
        if (!IsFiniteBits(m_LocalRotation[i])) {
            m_LocalRotation[i] = 0.0f;
            repaired = true;
        }
    for (Vector3f* v : {&m_LocalPosition, &m_LocalScale})
        for (int i = 0; i < 3; ++i)
            if (!IsFiniteBits((*v)[i])) {
                (*v)[i] = 0.0f;
                repaired = true;
            }
    m_LocalRotation = NormalizedOrIdentity(m_LocalRotation);
    if (repaired)
        LogMessage("CheckConsistency: Transform values that are not finite were set to 0 "
                   "(the rotation normalised)",
                   0, "", __LINE__, kLogModeWarning, GetInstanceID());

    // If the father does not list this transform, it is appended there, so that both directions of
    // the link agree.
    if (Transform* father = GetParent())
        if (father->FindChild(this) == father->GetChildCount())
            father->m_Children.PushBack(LinkTo(this));

    // The index advances only past an entry that is kept, because a removal pulls the next entry
    // into the same slot.
    for (std::uint32_t i = 0; i < m_Children.size();) {
        Transform* child = ResolveLink(m_Children[i]);
        if (child == nullptr) {
            ONDRA_ERROR_OBJECT("CheckConsistency: Transform child can't be loaded",
                               GetInstanceID());
            RemoveChildAt(i);
            continue;
        }
        Transform* childFather = child->GetParent();
        if (childFather != nullptr && childFather != this) {
            ONDRA_ERROR_OBJECT("CheckConsistency: Transform child has another parent",
                               child->GetInstanceID());
            RemoveChildAt(i);
            continue;
        }
        bool removed = false;
        // The first entry stays and later copies go: [A, B, A] becomes [A, B]. The error is logged
        // once per child, however many copies there were.
        for (std::uint32_t j = i + 1; j < m_Children.size();) {
            if (ResolveLink(m_Children[j]) == child) {
                RemoveChildAt(j);
                removed = true;
            } else {
                ++j;
            }
        }
        if (removed)
            ONDRA_ERROR_OBJECT("CheckConsistency: Transform child is linked multiple times to "
                               "parent; removed extraneous links from parent",
                               child->GetInstanceID());
        ++i;
    }
}

// Works by index, since a child that cannot be resolved has no pointer to search for. The index
// must be below the child count: the last slot is popped in any case, without the check that
// RemoveChild makes.
void Transform::RemoveChildAt(std::uint32_t index) {
    GameObject::CountHierarchyChange();
    const std::uint32_t count = m_Children.size();
    for (std::uint32_t i = index; i + 1 < count; ++i)
        m_Children[i] = m_Children[i + 1];
    m_Children.pop_back();
}
