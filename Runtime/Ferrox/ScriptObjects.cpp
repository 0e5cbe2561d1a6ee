#include "Ferrox/ScriptObjects.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/ScriptingInvocation.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "ferrox/runtime/Array.h"

#include <algorithm>
#include <vector>

namespace {

constexpr unsigned kDontSaveFlag = 4;

Transform* TransformOf(GameObject& go) {
    return static_cast<Transform*>(go.QueryComponentOfClass(Transform::kClassID));
}

// A component matches an engine class ID exactly (Camera, Animation) or by derivation, or a
// script class through its behaviour's script class.
struct ComponentMatch {
    int classID = -1;
    ScriptingClassPtr scriptClass = nullptr;

    bool Matches(Component& component) const {
        const int id = component.GetCachedClassID();
        if (classID >= 0) {
            if (id == classID)
                return true;
            return classID != 20 && classID != 111 && IsDerivedFromClassID(id, classID);
        }
        if (scriptClass == nullptr || id != FerroxBehaviour::kClassID)
            return false;
        ScriptingClassPtr cls = static_cast<FerroxBehaviour&>(component).GetClass();
        return cls != nullptr && ferrox::IsSubclassOf(cls, scriptClass);
    }
};

ComponentMatch ChooseSearch(ScriptingClassPtr klass) {
    ComponentMatch match;
    FerroxManager* manager = GetFerroxManagerOrNull();
    const int classID =
        manager != nullptr && klass != nullptr ? manager->ScriptingClassToClassID(klass) : -1;
    if (classID >= 0)
        match.classID = classID;
    else
        match.scriptClass = klass;
    return match;
}

void Collect(GameObject& go, const ComponentMatch& match, bool includeInactive,
             std::vector<Component*>& out) {
    if (!includeInactive && !go.IsActiveInHierarchy())
        return;
    for (int i = 0; i < go.GetComponentCount(); ++i)
        if (Component* component = go.GetComponentAtIndex(i))
            if (match.Matches(*component))
                out.push_back(component);
}

void CollectRecursive(GameObject& go, const ComponentMatch& match, bool includeInactive,
                      std::vector<Component*>& out) {
    Collect(go, match, includeInactive, out);
    Transform* transform = TransformOf(go);
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildCount(); ++i)
        if (Transform* child = transform->GetChild(i))
            if (GameObject* childGo = child->GetGameObjectPtr())
                CollectRecursive(*childGo, match, includeInactive, out);
}

ScriptingArrayPtr ToArray(ScriptingClassPtr elementClass, const std::vector<Object*>& objects) {
    ScriptingArrayPtr array =
        CreateScriptingArray(elementClass, static_cast<std::int32_t>(objects.size()));
    for (std::size_t i = 0; i < objects.size(); ++i)
        SetScriptingArrayObjectElement(array, static_cast<std::int32_t>(i),
                                       GetScriptingWrapperForObject(objects[i]));
    return array;
}

} // namespace

ScriptingObjectPtr CreateScriptableObjectInstance(const char* className) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    FerroxScript* script =
        manager != nullptr ? manager->FindFerroxScriptByClassName(className) : nullptr;
    const char* problem = nullptr;
    if (script == nullptr)
        problem = "Instance of %s couldn't be created because there is no script with that name.";
    else if (GetScriptTypeOfCache(*script) != kScriptTypeScriptableObject)
        problem = "Instance of %s couldn't be created. The the script class needs to derive from "
                  "ScriptableObject.";
    else if (script->GetClass() == nullptr)
        problem =
            "Instance of %s couldn't be created. All script needs to successfully compile first!";
    if (problem != nullptr) {
        LogMessage(FormatString(problem, className), 0, "", __LINE__, kLogModeError);
        return nullptr;
    }
    auto* behaviour = CreateObjectOfClass<FerroxBehaviour>(FerroxBehaviour::kClassID);
    if (behaviour == nullptr)
        return nullptr;
    behaviour->SetScript(script->GetInstanceID());
    behaviour->ResetAndAwake();
    return behaviour->GetInstance();
}

void DisableBehavioursOfGameObject(GameObject& go) {
    for (int i = 0; i < go.GetComponentCount(); ++i)
        if (Component* component = go.GetComponentAtIndex(i))
            if (component->IsDerivedFrom(ClassID_Behaviour))
                static_cast<Behaviour*>(component)->SetEnabled(false);
}

void DestroyObjectFromScripting(int instanceID, float delay) {
    if (!GetPlayStateFlag()) {
        LogMessage("Destroy may not be called from edit mode! Use DestroyImmediate instead.\nAlso "
                   "think twice if you really want to destroy something in edit mode. Since this "
                   "will destroy objects permanently.",
                   0, "", __LINE__, kLogModeError);
        return;
    }
    Object* object = ResolveInstanceID(instanceID);
    if (object == nullptr)
        return;
    if (!(delay > 0.0f)) {
        if (object->IsDerivedFrom(ClassID_Behaviour)) {
            static_cast<Behaviour*>(object)->SetEnabled(false);
        } else if (object->GetClassID() == ClassID_GameObject) {
            auto& go = static_cast<GameObject&>(*object);
            DisableBehavioursOfGameObject(go);
            if (Transform* transform = TransformOf(go))
                for (int i = 0; i < transform->GetChildCount(); ++i)
                    if (Transform* child = transform->GetChild(i))
                        if (GameObject* childGo = child->GetGameObjectPtr())
                            DisableBehavioursOfGameObject(*childGo);
        }
    }
    DestroyObjectDelayed(object, delay);
}

ScriptingArrayPtr FindObjectsOfTypeScripting(ScriptingClassPtr klass, int mode) {
    if (klass == nullptr) {
        LogMessage("FindAllObjectsOfType: Invalid Type", 0, "", __LINE__, kLogModeError);
        return nullptr;
    }
    const int classID = GetEngineClassIDForScriptingClass(klass);
    if (classID < 0 || !IsClassRegistered(classID)) {
        LogMessage("FindAllObjectsOfType: The type has to be derived from OndraEngine.Object. "
                   "Type is " +
                       klass->name + ".",
                   0, "", __LINE__, kLogModeError);
        return nullptr;
    }
    std::vector<int> ids;
    FindInstanceIDsOfClass(classID, &ids, true);
    std::sort(ids.begin(), ids.end());
    std::vector<ScriptingObjectPtr> taken;
    for (int id : ids) {
        Object* object = FindObjectByInstanceIDNoLock(id);
        if (object == nullptr)
            continue;
        if ((object->GetHideFlags() & kDontSaveFlag) != 0 && mode != 2)
            continue;
        if (mode == 1) {
            if (object->IsPersistent())
                continue;
            if (object->GetClassID() == ClassID_GameObject) {
                if (!static_cast<GameObject*>(object)->IsActiveInHierarchy())
                    continue;
            } else if (FerroxBehaviour* behaviour = AsFerroxBehaviour(object)) {
                GameObject* go = behaviour->GetGameObjectPtr();
                if (behaviour->GetScriptType() != kScriptTypeScriptableObject &&
                    (go == nullptr || !go->IsActiveInHierarchy()))
                    continue;
            } else if (object->IsDerivedFrom(ClassID_Component)) {
                GameObject* go = static_cast<Component*>(object)->GetGameObjectPtr();
                if (go == nullptr || !go->IsActiveInHierarchy())
                    continue;
            }
        }
        ScriptingObjectPtr wrapper = GetScriptingWrapperForObject(object);
        if (wrapper != nullptr && ferrox::IsSubclassOf(wrapper->GetClass(), klass))
            taken.push_back(wrapper);
    }
    ScriptingArrayPtr array = CreateScriptingArray(klass, static_cast<std::int32_t>(taken.size()));
    for (std::size_t i = 0; i < taken.size(); ++i)
        SetScriptingArrayObjectElement(array, static_cast<std::int32_t>(i), taken[i]);
    return array;
}

ScriptingObjectPtr GetComponentOfScriptingClass(GameObject& go, ScriptingClassPtr klass) {
    if (klass == nullptr)
        return nullptr;
    const ComponentMatch match = ChooseSearch(klass);
    for (int i = 0; i < go.GetComponentCount(); ++i)
        if (Component* component = go.GetComponentAtIndex(i))
            if (match.Matches(*component))
                return GetScriptingWrapperForObject(component);
    return nullptr;
}

ScriptingArrayPtr GetComponentsFromScripting(GameObject& go, ScriptingClassPtr klass,
                                             bool typedResult, bool recursive, bool includeInactive,
                                             bool searchParents) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    ScriptingClassPtr componentClass =
        manager != nullptr ? manager->GetCommonClasses().component : nullptr;
    std::vector<Component*> found;
    if (klass != nullptr) {
        const ComponentMatch match = ChooseSearch(klass);
        if (!recursive) {
            Collect(go, match, includeInactive, found);
        } else if (!searchParents) {
            CollectRecursive(go, match, includeInactive, found);
        } else {
            for (GameObject* at = &go; at != nullptr;) {
                Collect(*at, match, includeInactive, found);
                Transform* transform = TransformOf(*at);
                Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
                at = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
            }
        }
    }
    std::vector<Object*> objects(found.begin(), found.end());
    return ToArray(typedResult && klass != nullptr ? klass : componentClass, objects);
}

ScriptingObjectPtr GetComponentByClassName(GameObject& go, const char* name) {
    const int classID = ClassNameToID(name);
    if (classID >= 0 && IsDerivedFromClassID(classID, ClassID_Component))
        return GetScriptingWrapperForObject(go.QueryComponentOfClass(classID));
    FerroxManager* manager = GetFerroxManagerOrNull();
    FerroxScript* script =
        manager != nullptr ? manager->FindFerroxScriptByClassName(name) : nullptr;
    ScriptingClassPtr scriptClass = script != nullptr ? script->GetClass() : nullptr;
    if (script == nullptr) {
        if (name[0] == '\0')
            return nullptr;
        for (int i = 0; i < go.GetComponentCount(); ++i)
            if (FerroxBehaviour* behaviour = AsFerroxBehaviour(go.GetComponentAtIndex(i)))
                if (behaviour->GetScriptFullClassName() == name)
                    scriptClass = behaviour->GetClass();
    }
    if (scriptClass == nullptr)
        return nullptr;
    for (int i = 0; i < go.GetComponentCount(); ++i) {
        FerroxBehaviour* behaviour = AsFerroxBehaviour(go.GetComponentAtIndex(i));
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            continue;
        if (ferrox::IsSubclassOf(behaviour->GetInstance()->GetClass(), scriptClass))
            return behaviour->GetInstance();
    }
    return nullptr;
}

bool SendScriptMessage(GameObject& go, const char* name, ScriptingObjectPtr value) {
    if (!go.IsActiveInHierarchy())
        return false;
    const int goID = go.GetInstanceID();
    bool found = false;
    for (int i = 0; i < go.GetComponentCount(); ++i) {
        Component* component = go.GetComponentAtIndex(i);
        if (component == nullptr || component->GetCachedClassID() != FerroxBehaviour::kClassID)
            continue;
        auto* behaviour = static_cast<FerroxBehaviour*>(component);
        if (behaviour->GetInstance() == nullptr)
            continue;
        ScriptingMethodPtr method =
            FindMethodInClassOrParents(behaviour->GetClass(), name, kScriptingInstanceOnly);
        if (method == nullptr)
            continue;
        behaviour->CallMethodOrCoroutine(method, value);
        found = true;
        if (FindObjectByInstanceIDNoLock(goID) != &go)
            return true;
    }
    return found;
}

bool BroadcastScriptMessage(GameObject& go, const char* name, ScriptingObjectPtr value) {
    const int goID = go.GetInstanceID();
    bool found = SendScriptMessage(go, name, value);
    if (FindObjectByInstanceIDNoLock(goID) != &go)
        return found;
    Transform* transform = TransformOf(go);
    if (transform == nullptr)
        return found;
    std::vector<int> children;
    for (int i = 0; i < transform->GetChildCount(); ++i)
        if (Transform* child = transform->GetChild(i))
            children.push_back(child->GetGameObjectInstanceID());
    for (int id : children) {
        Object* object = FindObjectByInstanceIDNoLock(id);
        if (object != nullptr && object->GetClassID() == ClassID_GameObject)
            found = BroadcastScriptMessage(static_cast<GameObject&>(*object), name, value) || found;
    }
    return found;
}

bool SendScriptMessageUpwards(GameObject& go, const char* name, ScriptingObjectPtr value) {
    int id = go.GetInstanceID();
    bool found = false;
    GameObject* at = &go;
    while (at != nullptr) {
        found = SendScriptMessage(*at, name, value) || found;
        if (FindObjectByInstanceIDNoLock(id) != at)
            break;
        Transform* transform = TransformOf(*at);
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        at = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
        id = at != nullptr ? at->GetInstanceID() : 0;
    }
    return found;
}
