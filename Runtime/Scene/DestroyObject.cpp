/*
 * Sorts a destroy request by class: components are taken off their game object, game objects go
 * with their transform hierarchy, asset bundles are refused and other objects are deleted
 * directly. A delayed request comes back through the same dispatcher when it falls due, so it
 * meets the same checks. A hierarchy is walked twice, first to mark and count, then to gather the
 * objects into a batch that is deleted under one lock. Deactivation and notifications come before
 * any freeing, and because they may destroy the component themselves, the component path looks it
 * up again by instance ID after each.
 */
#include "Scene/DestroyObject.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectModelHooks.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Scene/ComponentRequirement.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/SceneQueries.h"
#include "Scene/SceneScripting.h"
#include "Scene/Transform.h"

#include <algorithm>

namespace {

constexpr int kAssetBundleClassID = 142;
const char kDestroyedMultipleTimes[] = "Destroying object multiple times. Don't use "
                                       "DestroyImmediate on the same object in OnDisable or "
                                       "OnDestroy.";
const char kGameObjectActivating[] =
    "Cannot destroy GameObject while it is being activated or deactivated.";

Transform* TransformOf(GameObject& go) {
    return static_cast<Transform*>(go.QueryComponentOfClass(Transform::kClassID));
}

// Class IDs cannot tell two scripts apart, so script behaviours are compared by managed class. A
// behaviour whose managed class is null matches nothing, not even itself.
bool IsSameKind(Component& a, Component& b) {
    const int classA = a.GetCachedClassID();
    if (!IsScriptBehaviourClass(classA))
        return classA == b.GetCachedClassID();
    if (!IsScriptBehaviourClass(b.GetCachedClassID()))
        return false;
    ScriptingBridge& bridge = ScriptingBridgeSlot().Get();
    ScriptingClassPtr klass = bridge.GetBehaviourClass(a);
    return klass != nullptr && klass == bridge.GetBehaviourClass(b);
}

// Compares the pointer without reading through it, so the object may already be freed. The caller
// must have taken the instance ID while the object was still alive.
bool StillAlive(int instanceID, const Object* object) {
    return FindObjectByInstanceIDNoLock(instanceID) == object;
}

void DestroyComponent(Component& component, bool skipRemovalCheck) {
    if (IsScriptBehaviourClass(component.GetCachedClassID()) &&
        ScriptingBridgeSlot().Get().IsBeingDestroyed(component)) {
        ONDRA_ERROR(kDestroyedMultipleTimes);
        return;
    }
    GameObject* go = component.GetGameObjectPtr();
    // Without a game object there is no activation state, dependent or component slot to look
    // after, so notification and deletion are enough. This exit comes before the ban on immediate
    // destruction, which therefore does not stop a detached component.
    if (go == nullptr) {
        component.WillDestroyComponent();
        DestroySingleObject(&component);
        return;
    }
    if (GetDisableImmediateDestruction()) {
        ONDRA_ERROR_OBJECT("Destroying components immediately is not permitted during physics "
                           "trigger/contact, animation event callbacks or OnValidate. You must "
                           "use Destroy instead.",
                           component.GetInstanceID());
        return;
    }
    if (go->IsDestroying()) {
        ONDRA_ERROR(kDestroyedMultipleTimes);
        return;
    }
    if (go->IsActivating()) {
        ONDRA_ERROR_OBJECT("Cannot destroy Component while GameObject is being activated or "
                           "deactivated.",
                           go->GetInstanceID());
        return;
    }
    if (!skipRemovalCheck) {
        std::string error;
        if (!CheckCanRemoveComponent(component, &error)) {
            ONDRA_ERROR_OBJECT(error, component.GetInstanceID());
            return;
        }
    }
    // CheckCanRemoveComponent compares with Transform's own class ID and does not catch a
    // RectTransform. This test stands outside the skipRemovalCheck condition, so it holds for
    // callers that skip the dependency check too.
    if (component.GetCachedClassID() == ClassID_RectTransform) {
        ONDRA_ERROR_OBJECT(FormatString("Can't destroy RectTransform component of '%s'. If you "
                                        "want to destroy the game object, please call 'Destroy' "
                                        "on the game object instead. Destroying the RectTransform "
                                        "component is not allowed.",
                                        go->GetName()),
                           component.GetInstanceID());
        return;
    }
    // Read now because the component may be gone after either of the notifications below, and
    // StillAlive needs the ID then.
    const int instanceID = component.GetInstanceID();
    if (go->IsActiveInHierarchy()) {
        component.Deactivate(kWillDestroySingleComponentDeactivate);
        if (!StillAlive(instanceID, &component))
            return;
    }
    component.WillDestroyComponent();
    if (!StillAlive(instanceID, &component))
        return;
    // The index is looked up only after the notifications, since they may have added or removed
    // components and an earlier index could then point at a neighbour. A negative index is logged,
    // and the component is still deleted.
    const int index = go->GetComponentIndex(&component);
    if (index < 0)
        ONDRA_ERROR("Component Removing internal failure");
    else
        go->RemoveComponentAtIndex(index);
    DestroySingleObject(&component);
}

void DestroyGameObject(GameObject& go) {
    if (GetDisableImmediateDestruction()) {
        ONDRA_ERROR_OBJECT("Destroying GameObjects immediately is not permitted during physics "
                           "trigger/contact, animation event callbacks or OnValidate. You must "
                           "use Destroy instead.",
                           go.GetInstanceID());
        return;
    }
    if (go.IsDestroying()) {
        ONDRA_ERROR(kDestroyedMultipleTimes);
        return;
    }
    if (go.IsActivating()) {
        ONDRA_ERROR_OBJECT(kGameObjectActivating, go.GetInstanceID());
        return;
    }
    // The direct parent is asked as well: destroying this object takes its transform out of the
    // parent's child list, which the parent's activation walk may be using at that moment.
    if (Transform* transform = TransformOf(go))
        if (Transform* parent = transform->GetParent())
            if (GameObject* parentObject = parent->GetGameObjectPtr())
                if (parentObject->IsActivating()) {
                    ONDRA_ERROR_OBJECT(kGameObjectActivating, go.GetInstanceID());
                    return;
                }
    DestroyGameObjectHierarchy(go);
}

} // namespace

// Answers false without touching the error text when the component has no game object or is not in
// its list. On success the text is cleared, and a null error pointer is accepted throughout.
bool CheckCanRemoveComponent(Component& component, std::string* error) {
    GameObject* go = component.GetGameObjectPtr();
    if (go == nullptr || go->GetComponentIndex(&component) < 0)
        return false;
    const int classID = component.GetCachedClassID();
    if (classID == Transform::kClassID) {
        if (error != nullptr)
            *error = FormatString("Can't destroy Transform component of '%s'. If you want to "
                                  "destroy the game object, please call 'Destroy' on the game "
                                  "object instead. Destroying the transform component is not "
                                  "allowed.",
                                  go->GetName());
        return false;
    }
    std::string dependents;
    bool hasDependent = false;
    int sameKind = 0;
    for (int i = 0; i < go->GetComponentCount(); ++i) {
        Component* other = go->GetComponentAtIndex(i);
        if (other == nullptr)
            continue;
        const std::vector<int>& required =
            GetRequiredComponentClasses(go->GetComponentClassIDAtIndex(i));
        // The binary search needs the required class list in ascending order. Names of several
        // dependents are joined with commas for the message.
        if (std::binary_search(required.begin(), required.end(), classID)) {
            if (hasDependent)
                dependents += ", ";
            dependents += other->GetClassName();
            hasDependent = true;
        }
        if (IsSameKind(component, *other))
            ++sameKind;
    }
    // The loop counts the component itself, so sameKind is 1 when it is the last of its kind. With
    // two colliders of one class and a component that requires that class, sameKind is 2 and one
    // collider may go; the second is then refused.
    if (hasDependent && sameKind < 2) {
        if (error != nullptr) {
            std::string name;
            GetComponentDisplayName(name, component);
            *error = FormatString("Can't remove %s because %s depends on it", name.c_str(),
                                  dependents.c_str());
        }
        return false;
    }
    if (error != nullptr)
        error->clear();
    return true;
}

// A null object is ignored, and skipRemovalCheck matters only for components. The asset bundle
// class is tested for registration first, so the derivation test is not made with an unregistered
// class ID.
void DestroyObjectHighLevel(Object* object, bool skipRemovalCheck) {
    if (object == nullptr)
        return;
    const int classID = object->GetCachedClassID();
    if (IsDerivedFromClassID(classID, ClassID_Component)) {
        DestroyComponent(*static_cast<Component*>(object), skipRemovalCheck);
    } else if (IsDerivedFromClassID(classID, ClassID_GameObject)) {
        DestroyGameObject(*static_cast<GameObject*>(object));
    } else if (IsClassRegistered(kAssetBundleClassID) &&
               IsDerivedFromClassID(classID, kAssetBundleClassID)) {
        ONDRA_ERROR_OBJECT("Destroying AssetBundle directly is not permitted.\nUse "
                           "AssetBundle.UnloadBundle to destroy an asset bundle.",
                           object->GetInstanceID());
    } else {
        DestroySingleObject(object);
    }
}

void DestroyObjectDelayedCallback(Object* object, void*) {
    DestroyObjectHighLevel(object, false);
}

// A null object is scheduled under instance ID 0. The mode is 1 | 2 = 3, so the call can run in a
// fixed or a dynamic frame rate pass, but not in one whose mask is only kEndOfFrame (3 & 0x20 =
// 0). A repeat rate of 0 and no clean-up are passed, as there is no user data to free.
void DestroyObjectDelayed(Object* object, float delay) {
    GetDelayedCallManager().CallDelayed(
        &DestroyObjectDelayedCallback, object != nullptr ? object->GetInstanceID() : 0, delay,
        nullptr, 0.0f, nullptr, kRunFixedFrameRate | kRunDynamicFrameRate);
}

// Adds to count, so the first caller must start it at zero. A root with 3 components and one child
// with 2 gives (3 + 1) + (2 + 1) = 7. A subtree whose top is being activated is neither marked nor
// counted.
void PrepareHierarchyForDestruction(GameObject& go, int& count) {
    if (go.IsActivating()) {
        ONDRA_ERROR_OBJECT(kGameObjectActivating, go.GetInstanceID());
        return;
    }
    CallGameObjectDestroyedHook(go);
    go.MarkBeingDestroyed();
    count += go.GetComponentCount() + 1;
    if (Transform* transform = TransformOf(go))
        for (int i = 0; i < transform->GetChildCount(); ++i)
            if (Transform* child = transform->GetChild(i))
                if (GameObject* childObject = child->GetGameObjectPtr())
                    PrepareHierarchyForDestruction(*childObject, count);
}

// The persistent manager is told while the object is still registered and its ID can be read,
// before DeleteObjectBatch takes the lock.
void AddObjectToDestroyList(Object& object, std::vector<Object*>& destroyList) {
    if (object.IsPersistent())
        PersistentManagerHooksSlot().Get().MakeObjectUnpersistent(object.GetInstanceID(), 1);
    destroyList.push_back(&object);
}

void CollectHierarchyForDestruction(GameObject& go, std::vector<Object*>& destroyList) {
    Transform* transform = TransformOf(go);
    // A game object in the middle of its activation walk stays alive with its whole subtree,
    // as the marking walk left it: its children were never marked, and deleting them would
    // leave the walk (and the surviving transform) holding freed children. It becomes a root,
    // its link to the parent about to be deleted cleared.
    if (go.IsActivating()) {
        if (transform != nullptr && transform->GetParent() != nullptr) {
            transform->RemoveFromParent(1);
            transform->SetFatherInternal(nullptr);
            transform->InvalidateMatrixCacheRecursive();
        }
        ONDRA_ERROR_OBJECT(kGameObjectActivating, go.GetInstanceID());
        return;
    }
    if (transform != nullptr)
        for (int i = 0; i < transform->GetChildCount(); ++i)
            if (Transform* child = transform->GetChild(i))
                if (GameObject* childObject = child->GetGameObjectPtr())
                    CollectHierarchyForDestruction(*childObject, destroyList);
    // The batch is deleted in list order, so components are put in ahead of their game object,
    // which must outlive them.
    for (int i = 0; i < go.GetComponentCount(); ++i)
        if (Component* component = go.GetComponentAtIndex(i))
            AddObjectToDestroyList(*component, destroyList);
    AddObjectToDestroyList(go, destroyList);
}

// Deactivation must come first, while the hierarchy is whole and unmarked. The root is then
// unlinked so that its surviving parent does not keep a freed child; links inside the tree need no
// such step, as both ends are deleted together.
void DestroyGameObjectHierarchy(GameObject& go) {
    go.Deactivate(kWillDestroyGameObjectDeactivate);
    int count = 0;
    PrepareHierarchyForDestruction(go, count);
    if (Transform* transform = TransformOf(go))
        transform->RemoveFromParent(1);
    // The count only sizes the reservation; the vector would still grow if the second walk found
    // more objects.
    ObjectBatch destroyList = AllocateObjectBatch(count);
    CollectHierarchyForDestruction(go, destroyList);
    DeleteObjectBatch(destroyList);
}

// A negative count is taken as 0, because converted to size_t it would become a huge size and make
// reserve throw.
ObjectBatch AllocateObjectBatch(int count) {
    ObjectBatch batch;
    batch.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    return batch;
}

void DeleteObjectBatch(ObjectBatch& batch) {
    {
        // One hold of the lock covers the batch. Each object leaves the ID map before its memory
        // is freed, so a lookup cannot return a dead pointer; an object listed twice would be
        // freed twice.
        ObjectIDMapLock lock;
        for (Object* object : batch) {
            UnregisterObject(object);
            DestroyAndFreeObject(object);
        }
    }
    // Swapping with an empty vector gives the storage back, which clear() would keep.
    ObjectBatch().swap(batch);
}
