/*
 * Answers lookups from three sources: the active game object lists for tags and the main camera,
 * one object's components and transform links for children and parents, and a search over all game
 * objects for the broadcast. Functions that fill an array or vector append to it without clearing
 * it first. Class matching differs between them, as some accept derived classes and others want
 * the exact class ID.
 */
#include "Scene/SceneQueries.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Log/FormatString.h"
#include "Scene/Behaviour.h"
#include "Scene/SceneScripting.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kMainCameraTag = 5;
constexpr int kCameraClassID = 20;

// Visits direct children only; the callers get the whole subtree by recursing from their visitor.
// Null children and transforms without a game object are skipped.
template <class Visit> void ForEachChildObject(GameObject& go, Visit visit) {
    auto* transform = static_cast<Transform*>(go.QueryComponentOfClass(Transform::kClassID));
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildCount(); ++i)
        if (Transform* child = transform->GetChild(i))
            if (GameObject* childObject = child->GetGameObjectPtr())
                visit(*childObject);
}

} // namespace

// A tagged object whose camera is missing or disabled is passed over, and the search goes on with
// the next one.
Component* FindMainCamera() {
    std::vector<GameObject*> tagged;
    FindGameObjectsWithTagValue(kMainCameraTag, tagged);
    for (GameObject* go : tagged) {
        Component* camera = go->QueryComponentExactClass(kCameraClassID);
        // The cast relies on class 20 deriving from Behaviour.
        if (camera != nullptr && static_cast<Behaviour*>(camera)->GetEnabled())
            return camera;
    }
    return nullptr;
}

void FindGameObjectsWithTagValue(int tag, std::vector<GameObject*>& out) {
    ActiveGameObjectLists* lists = GetActiveGameObjectList();
    if (lists == nullptr)
        return;
    // Each list is a ring whose head is a sentinel without an owner, so the walk stops on
    // returning to it. Matches from the tagged list come first.
    for (ActiveGameObjectList* list : {&lists->tagged, &lists->untagged})
        for (ActiveGameObjectNode* node = list->head.next; node != &list->head; node = node->next)
            if (node->owner->GetTag() == tag)
                out.push_back(node->owner);
}

// For any class ID other than ClassID_FerroxBehaviour the script argument is ignored. For that ID,
// a null script or one without a class finds nothing.
Component* FindComponentOfClassOrScript(GameObject& go, int classID, Object* script) {
    if (classID != ClassID_FerroxBehaviour)
        return go.QueryComponentOfClass(classID);
    ScriptingBridge& bridge = ScriptingBridgeSlot().Get();
    ScriptingClassPtr klass = script != nullptr ? bridge.GetScriptClass(*script) : nullptr;
    if (klass == nullptr)
        return nullptr;
    for (int i = 0; i < go.GetComponentCount(); ++i) {
        if (!IsScriptBehaviourClass(go.GetComponentClassIDAtIndex(i)))
            continue;
        Component* component = go.GetComponentAtIndex(i);
        ScriptingClassPtr own =
            component != nullptr ? bridge.GetBehaviourClass(*component) : nullptr;
        if (own != nullptr && bridge.IsSubclassOf(own, klass))
            return component;
    }
    return nullptr;
}

// Adds the object's own matches before those of its children. An inactive object contributes
// nothing itself, but the walk still enters its children, where each is tested in turn.
void GetComponentsInChildrenImpl(GameObject& go, bool includeInactive, int classID,
                                 DynamicArray<Component*>& out) {
    if (includeInactive || go.IsActiveInHierarchy())
        for (int i = 0; i < go.GetComponentCount(); ++i)
            if (IsDerivedFromClassID(go.GetComponentClassIDAtIndex(i), classID))
                if (Component* component = go.GetComponentAtIndex(i))
                    out.PushBack(component);
    ForEachChildObject(go, [&](GameObject& child) {
        GetComponentsInChildrenImpl(child, includeInactive, classID, out);
    });
}

// Unlike GetComponentsInChildrenImpl, this takes only the exact class ID and pays no attention to
// whether objects are active.
void CollectComponentsInChildren(GameObject& go, int classID, DynamicArray<Component*>& out) {
    for (int i = 0; i < go.GetComponentCount(); ++i)
        if (go.GetComponentClassIDAtIndex(i) == classID)
            if (Component* component = go.GetComponentAtIndex(i))
                out.PushBack(component);
    ForEachChildObject(
        go, [&](GameObject& child) { CollectComponentsInChildren(child, classID, out); });
}

// The search starts at the object itself, so its own component wins over one higher up.
Component* FindComponentInParents(GameObject& go, int classID) {
    auto* t = static_cast<Transform*>(go.QueryComponentOfClass(Transform::kClassID));
    for (; t != nullptr; t = t->GetParent()) {
        GameObject* owner = t->GetGameObjectPtr();
        if (owner == nullptr)
            continue;
        if (Component* found = owner->QueryComponentExactClass(classID))
            return found;
    }
    return nullptr;
}

void SendMessageToEveryone(const MessageIdentifier& message, MessageData& data) {
    std::vector<Object*> all;
    FindObjectsOfClass(ClassID_GameObject, &all, false);
    // Ascending instance IDs, each once: a sorted array rather than a tree, whose node per game
    // object made a level's "OnLevelWasLoaded" cost a heap allocation per object.
    std::vector<int> active;
    active.reserve(all.size());
    for (Object* object : all)
        if (static_cast<GameObject*>(object)->IsActiveInHierarchy())
            active.push_back(object->GetInstanceID());
    std::sort(active.begin(), active.end());
    active.erase(std::unique(active.begin(), active.end()), active.end());
    // A handler may destroy or deactivate objects that are still waiting. Keeping IDs instead of
    // pointers lets each one be looked up and tested again just before its turn; objects created
    // meanwhile are not in the list.
    for (int instanceID : active) {
        Object* object = FindObjectByInstanceIDNoLock(instanceID);
        if (object == nullptr || !object->IsDerivedFrom(ClassID_GameObject))
            continue;
        auto* go = static_cast<GameObject*>(object);
        if (go->IsActiveInHierarchy())
            go->SendMessageToComponents(message, data);
    }
}

// A null object gives "null"; an engine object named Lamp whose class name is Light gives "Lamp
// (OndraEngine.Light)".
void GetObjectDisplayName(std::string& out, Object* object) {
    if (object == nullptr) {
        out = "null";
        return;
    }
    std::string classText;
    if (object->GetCachedClassID() == ClassID_FerroxBehaviour)
        classText =
            ScriptingBridgeSlot().Get().GetScriptFullClassName(*static_cast<Component*>(object));
    else
        classText = "OndraEngine." + object->GetClassName();
    out = FormatString("%s (%s)", object->GetName(), classText.c_str());
}

// A script class named Door gives "Door (Script)". Classes derived from the script behaviour class
// take this path too, whereas GetObjectDisplayName tests for the exact ID.
void GetComponentDisplayName(std::string& out, Component& component) {
    if (IsScriptBehaviourClass(component.GetCachedClassID()))
        out = ScriptingBridgeSlot().Get().GetScriptClassName(component) + " (Script)";
    else
        out = component.GetClassName();
}
