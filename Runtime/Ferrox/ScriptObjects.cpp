/*
 * Carries out what scripts ask of engine objects: making scriptable objects, destroying objects,
 * finding components and objects by type, and sending messages by method name. Component searches
 * by script class turn the class into a ComponentMatch, either an engine class ID or a script
 * class, and test components against it. A scriptable object is a FerroxBehaviour without game
 * object: it is given its script or instance first and then goes through FinishScriptableObject,
 * which wakes it. Messages run script code that may destroy the objects being walked, so those
 * functions keep instance IDs and look them up again before going on.
 */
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
#include "Ferrox/ScriptingExceptions.h"
#include "Ferrox/ScriptingInvocation.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/GCHandles.h"
#include "ferrox/runtime/Layout.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Objects with this hide flag are left out of FindObjectsOfTypeScripting unless its mode is 2.
constexpr unsigned kDontSaveFlag = 4;

// Null when the game object has no Transform; callers treat that as having neither parent nor
// children.
Transform* TransformOf(GameObject& go) {
    return static_cast<Transform*>(go.QueryComponentOfClass(Transform::kClassID));
}

// A component matches an engine class ID exactly (Camera, Animation) or by derivation, or a
// script class through its behaviour's script class.
struct ComponentMatch {
    // ChooseSearch sets one of the two. With both at their defaults nothing matches.
    int classID = -1;
    ScriptingClassPtr scriptClass = nullptr;

    bool Matches(Component& component) const {
        const int id = component.GetCachedClassID();
        // Has to come first: in a script class search it lets only FerroxBehaviour's own class ID
        // through, which makes the cast below valid.
        if (!MayMatch(id))
            return false;
        if (classID >= 0)
            return true;
        // A behaviour may have no class, and then it matches no script class.
        ScriptingClassPtr cls = static_cast<FerroxBehaviour&>(component).GetClass();
        return cls != nullptr && ferrox::IsSubclassOf(cls, scriptClass);
    }
    // The class test alone, on the class ID a game object records for each component: a search
    // over a large hierarchy then resolves only the components that can match.
    bool MayMatch(int id) const {
        // For the two IDs named here a component of a derived class is no match; for other IDs it
        // is.
        if (classID >= 0)
            return id == classID ||
                   (classID != 20 && classID != 111 && IsDerivedFromClassID(id, classID));
        return scriptClass != nullptr && id == FerroxBehaviour::kClassID;
    }
};

ComponentMatch ChooseSearch(ScriptingClassPtr klass) {
    ComponentMatch match;
    FerroxManager* manager = GetFerroxManagerOrNull();
    // -1 stands for "not an engine class" and also covers a missing manager; the search then
    // compares script classes.
    const int classID =
        manager != nullptr && klass != nullptr ? manager->ScriptingClassToClassID(klass) : -1;
    if (classID >= 0)
        match.classID = classID;
    else
        match.scriptClass = klass;
    return match;
}

// Appends the matches of one game object in component order. An inactive object is passed over as
// a whole unless includeInactive is set.
void Collect(GameObject& go, const ComponentMatch& match, bool includeInactive,
             std::vector<Component*>& out) {
    if (!includeInactive && !go.IsActiveInHierarchy())
        return;
    // The recorded class ID is tested before the component is fetched; the component may still
    // turn out null, and a script class needs the full test.
    for (int i = 0; i < go.GetComponentCount(); ++i)
        if (match.MayMatch(go.GetComponentClassIDAtIndex(i)))
            if (Component* component = go.GetComponentAtIndex(i))
                if (match.Matches(*component))
                    out.push_back(component);
}

// Adds the object itself before its children, depth first. An inactive object adds nothing, but
// the walk still goes on into its children.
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
    // The array comes with a reference of its own, which passes on to the caller. Its length is
    // the number of objects, so an empty vector gives length 0.
    ScriptingArrayPtr array =
        CreateScriptingArray(elementClass, static_cast<std::int32_t>(objects.size()));
    for (std::size_t i = 0; i < objects.size(); ++i)
        SetScriptingArrayObjectElement(array, static_cast<std::int32_t>(i),
                                       GetScriptingWrapperForObject(objects[i]));
    return array;
}

// The matches of a search by script class over one game object, its subtree or its ancestors.
void CollectMatches(GameObject& go, ScriptingClassPtr klass, bool recursive, bool includeInactive,
                    bool searchParents, std::vector<Component*>& found) {
    if (klass == nullptr)
        return;
    // Chosen once for the whole walk, so the class is not looked up again for each game object.
    const ComponentMatch match = ChooseSearch(klass);
    // Without recursive only this object is searched, whatever searchParents says.
    if (!recursive) {
        Collect(go, match, includeInactive, found);
    } else if (!searchParents) {
        CollectRecursive(go, match, includeInactive, found);
    } else {
        // Starts at the object itself and goes up to the root, nearest matches first. An inactive
        // ancestor is passed over without ending the walk.
        for (GameObject* at = &go; at != nullptr;) {
            Collect(*at, match, includeInactive, found);
            Transform* transform = TransformOf(*at);
            Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
            at = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
        }
    }
}

// A native script behaviour without game object for a scriptable object.
FerroxBehaviour* NewScriptableObjectBehaviour() {
    return CreateObjectOfClass<FerroxBehaviour>(FerroxBehaviour::kClassID);
}

// The script instance of a new scriptable object's behaviour after its awake. A behaviour that
// ended without instance is destroyed again rather than left behind unreachable.
ScriptingObjectPtr FinishScriptableObject(FerroxBehaviour& behaviour) {
    // Callers must have set the script or the instance by now. The instance is read only after the
    // awake, as it may be gone by then.
    behaviour.ResetAndAwake();
    ScriptingObjectPtr instance = behaviour.GetInstance();
    if (instance == nullptr)
        DestroySingleObject(&behaviour);
    return instance;
}

} // namespace

// Ties a native record and a script object together: the record holds a GC handle to the object,
// and the object holds the record's address in the bytes right after its header. A live object is
// returned as it is; otherwise a new one is made from klass. Null comes back for a null record, an
// unfit class or a failed allocation.
ScriptingObjectPtr ScriptingObjectHandle::GetOrCreate(ScriptingObjectHandle* record,
                                                      ScriptingClassPtr klass) {
    if (record == nullptr)
        return nullptr;
    if (ScriptingObjectPtr target = ferrox::GCHandleTarget(record->handle))
        return target;
    // Frees a handle whose target is gone before it is overwritten below; with handle 0 this does
    // nothing.
    record->Release();
    // The class must be a reference type with room for one pointer behind the header, or the copy
    // below would write past the end of the object.
    if (klass == nullptr || klass->valueType ||
        klass->instanceSize < ferrox::kObjectHeaderSize + sizeof(void*)) {
        LogMessage(FormatString("The script class %s cannot hold a native record.",
                                klass != nullptr ? klass->name.c_str() : "(null)"),
                   0, "", __LINE__, kLogModeError);
        return nullptr;
    }
    ferrox::ObjectRef created = ferrox::ObjectRef::Adopt(ScriptingObjectNewOrNull(klass));
    if (!created)
        return nullptr;
    // The pointer itself is copied, not the record. The record must therefore stay at this address
    // until Release clears the copy.
    ScriptingObjectHandle* address = record;
    std::memcpy(reinterpret_cast<char*>(created.Get()) + ferrox::kObjectHeaderSize, &address,
                sizeof address);
    // Made while `created` still holds its reference, because that reference ends on return and
    // the caller gets a plain pointer.
    record->handle = ferrox::NewGCHandle(created.Get(), true);
    return created.Get();
}

void ScriptingObjectHandle::Release() {
    if (handle == 0)
        return;
    // The target is reached through the handle, so the pointer in it is cleared before the handle
    // is freed.
    if (ScriptingObjectPtr target = ferrox::GCHandleTarget(handle)) {
        // The script object may outlive the record: it must not point at it any more.
        ScriptingObjectHandle* none = nullptr;
        std::memcpy(reinterpret_cast<char*>(target) + ferrox::kObjectHeaderSize, &none,
                    sizeof none);
    }
    ferrox::FreeGCHandle(handle);
    // Zero marks the record as empty, so a second Release returns at once and GetOrCreate can fill
    // it again.
    handle = 0;
}

ScriptingObjectPtr CreateScriptableObjectInstance(const char* className) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    FerroxScript* script =
        manager != nullptr ? manager->FindFerroxScriptByClassName(className) : nullptr;
    // The first check that fails gives the message. The order matters: the later checks read the
    // script, which the first has shown to exist. Each text has exactly one %s, for the class
    // name.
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
    FerroxBehaviour* behaviour = NewScriptableObjectBehaviour();
    if (behaviour == nullptr)
        return nullptr;
    // Must come before FinishScriptableObject, which wakes the behaviour.
    behaviour->SetScript(script->GetInstanceID());
    return FinishScriptableObject(*behaviour);
}

// Works from a type object and so needs no script looked up by name. A null type, or one without a
// class, gives null without a message.
ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingObjectPtr type) {
    ScriptingClassPtr klass = type != nullptr ? ScriptingClassFromSystemTypeImpl(type) : nullptr;
    if (klass == nullptr)
        return nullptr;
    FerroxBehaviour* behaviour = NewScriptableObjectBehaviour();
    if (behaviour == nullptr)
        return nullptr;
    // The instance is made straight from the class, before the awake in FinishScriptableObject.
    behaviour->CreateScriptInstance(klass);
    return FinishScriptableObject(*behaviour);
}

// Gives an object that a script made with `new` the native behaviour it lacks. An instance ID
// other than 0 shows that it already has an engine object, and then nothing is done.
void BindScriptableObjectCreatedWithNew(ScriptingObjectPtr object) {
    if (object == nullptr || GetScriptingObjectInstanceID(object) != 0)
        return;
    ScriptingClassPtr klass = object->GetClass();
    // The middle %s is the dot, left out without a namespace: "Game" and "Foo" give "Game.Foo must
    // be instantiated ... instead of new Foo." This is only a warning; the object is bound all the
    // same.
    LogMessage(FormatString("%s%s%s must be instantiated using the ScriptableObject.CreateInstance "
                            "method instead of new %s.",
                            klass->namespaze.c_str(), klass->namespaze.empty() ? "" : ".",
                            klass->name.c_str(), klass->name.c_str()),
               0, "", __LINE__, kLogModeWarning);
    FerroxBehaviour* behaviour = NewScriptableObjectBehaviour();
    if (behaviour == nullptr)
        return;
    // Passing the object makes the behaviour take over this one, so the reference the script holds
    // stays the right one.
    behaviour->CreateScriptInstance(klass, object);
    FinishScriptableObject(*behaviour);
}

// Covers the components of this one game object; going to its children is up to the caller.
void DisableBehavioursOfGameObject(GameObject& go) {
    for (int i = 0; i < go.GetComponentCount(); ++i)
        if (Component* component = go.GetComponentAtIndex(i))
            if (component->IsDerivedFrom(ClassID_Behaviour))
                static_cast<Behaviour*>(component)->SetEnabled(false);
}

// Destroys at once, without the play state test or the delay of DestroyObjectFromScripting. Null
// is ignored.
void DestroyObjectFromScriptingImmediate(Object* object, bool /*allowDestroyingAssets*/) {
    if (object != nullptr)
        DestroyObjectHighLevel(object);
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
    // Written as a negation so that zero, negative and NaN delays all count as "now".
    if (!(delay > 0.0f)) {
        // The destruction below is a delayed one, so behaviours are switched off here already. For
        // a game object this reaches its own behaviours and those of its direct children. With a
        // positive delay they stay enabled for now.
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

// Returns the loaded objects of a class as an array. Mode 1 keeps only objects that are not
// persistent and are active where they belong to a game object; mode 2 also lets through objects
// with the don't-save flag. An unusable class is logged and gives null, while a search without
// matches gives an empty array.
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
    // Makes the order of the result depend on the instance IDs alone: lowest first.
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
        // The engine class ID can stand for a wider class than the one asked for, so the wrapper's
        // own class decides in the end.
        ScriptingObjectPtr wrapper = GetScriptingWrapperForObject(object);
        if (wrapper != nullptr && ferrox::IsSubclassOf(wrapper->GetClass(), klass))
            taken.push_back(wrapper);
    }
    // Sized only now, after the filters, so the array has no empty places at its end.
    ScriptingArrayPtr array = CreateScriptingArray(klass, static_cast<std::int32_t>(taken.size()));
    for (std::size_t i = 0; i < taken.size(); ++i)
        SetScriptingArrayObjectElement(array, static_cast<std::int32_t>(i), taken[i]);
    return array;
}

// Returns the first match in component order, or null. Whether the game object is active plays no
// part.
Component* FindComponentOfScriptingClass(GameObject& go, ScriptingClassPtr klass) {
    if (klass == nullptr)
        return nullptr;
    const ComponentMatch match = ChooseSearch(klass);
    for (int i = 0; i < go.GetComponentCount(); ++i)
        if (Component* component = go.GetComponentAtIndex(i))
            if (match.Matches(*component))
                return component;
    return nullptr;
}

ScriptingObjectPtr GetComponentOfScriptingClass(GameObject& go, ScriptingClassPtr klass) {
    return GetScriptingWrapperForObject(FindComponentOfScriptingClass(go, klass));
}

ScriptingObjectPtr GetComponentOfScriptingType(GameObject& go, ScriptingObjectPtr type) {
    // Only a null type raises; a type without a match is not an error.
    if (type == nullptr)
        RaiseArgumentException("%s", "Type cannot be null.");
    return GetComponentOfScriptingClass(go, ScriptingClassFromSystemTypeImpl(type));
}

ScriptingArrayPtr GetComponentsFromScripting(GameObject& go, ScriptingClassPtr klass,
                                             bool typedResult, bool recursive, bool includeInactive,
                                             bool searchParents) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    // The element class for untyped results: the array is then one of general components, whatever
    // class was searched for.
    ScriptingClassPtr componentClass =
        manager != nullptr ? manager->GetCommonClasses().component : nullptr;
    std::vector<Component*> found;
    CollectMatches(go, klass, recursive, includeInactive, searchParents, found);
    // Copied because ToArray takes Object pointers, and a vector of Component pointers does not
    // convert to that.
    std::vector<Object*> objects(found.begin(), found.end());
    return ToArray(typedResult && klass != nullptr ? klass : componentClass, objects);
}

void GetComponentsForListFromScripting(GameObject& go, ScriptingObjectPtr searchType,
                                       ScriptingObjectPtr listElementType, bool recursive,
                                       bool includeInactive, bool searchParents,
                                       ScriptingObjectPtr list) {
    // The list is used on the next line, so the raise must not return here.
    if (list == nullptr)
        RaiseArgumentException("%s", "The results list cannot be null");
    ScriptingClassPtr listClass = list->GetClass();
    ScriptingFieldPtr itemsField = GetGenericListItemsField(listClass);
    ScriptingFieldPtr sizeField = GetGenericListSizeField(listClass);
    ScriptingFieldPtr versionField = GetGenericListVersionField(listClass);
    // Having all three fields is what marks the object as a generic List; they are written
    // directly further down.
    if (itemsField == nullptr || sizeField == nullptr || versionField == nullptr)
        RaiseArgumentException("%s", "The results list must be a List.");
    // The matches are gathered in a buffer kept by the thread, so a search made every frame
    // (the pointer's raycast filters) allocates nothing once the buffer is long enough. A
    // search started while another is filling its list (a wrapper made for a match runs no
    // script, but a nested call stays correct) gathers into a vector of its own.
    thread_local std::vector<Component*> kept;
    thread_local bool keptInUse = false;
    std::vector<Component*> own;
    // True for the outermost search on this thread. A nested one must not take `kept`, as clearing
    // it would empty the list the outer search is still reading.
    const bool useKept = !keptInUse;
    std::vector<Component*>& found = useKept ? kept : own;
    found.clear();
    struct GiveBack {
        bool active;
        // Runs however the function is left, so the buffer cannot stay marked as in use. clear()
        // keeps the capacity, which is what saves the next allocation. Both names are thread_local
        // and so can be used here without being passed in.
        ~GiveBack() {
            if (active) {
                kept.clear();
                keptInUse = false;
            }
        }
    } giveBack{useKept};
    if (useKept)
        keptInUse = true;
    ScriptingClassPtr searchClass =
        searchType != nullptr ? ScriptingClassFromSystemTypeImpl(searchType) : nullptr;
    // A null search type finds nothing, and the list is then emptied below.
    CollectMatches(go, searchClass, recursive, includeInactive, searchParents, found);

    const ScriptingFieldHolder holder{true, list, listClass};
    void* itemsSlot = ScriptingFieldAddress(holder, itemsField->offset);
    const auto count = static_cast<std::int32_t>(found.size());
    auto items = reinterpret_cast<ScriptingArrayPtr>(GetReferenceSlot(itemsSlot));
    // An array that is long enough is kept. With length 8 and 3 matches, places 0 to 2 are filled,
    // 3 to 7 set to null, and the size becomes 3. A null or shorter one is replaced by an array of
    // exactly `count` places.
    if (items == nullptr || GetScriptingArrayLength(items) < count) {
        ScriptingClassPtr elementClass = listElementType != nullptr
                                             ? ScriptingClassFromSystemTypeImpl(listElementType)
                                             : itemsField->type.GetClassOrElementClass();
        if (elementClass == nullptr)
            elementClass = itemsField->type.GetClassOrElementClass();
        ScriptingArrayPtr fresh = CreateScriptingArray(elementClass, count);
        SetReferenceSlot(itemsSlot, reinterpret_cast<ScriptingObjectPtr>(fresh));
        // The slot now holds the array, so the reference from its creation is given up. Done
        // before the store, this could free the array; done after, `items` stays valid through the
        // slot.
        ferrox::Release(reinterpret_cast<ScriptingObjectPtr>(fresh));
        items = fresh;
    }
    const std::int32_t length = GetScriptingArrayLength(items);
    // Goes over the full length, not just `count`, so that elements of an earlier search are not
    // kept alive behind the new size.
    for (std::int32_t i = 0; i < length; ++i)
        SetScriptingArrayObjectElement(
            items, i,
            i < count ? GetScriptingWrapperForObject(found[static_cast<std::size_t>(i)]) : nullptr);
    std::int32_t version = 0;
    std::memcpy(&version, ScriptingFieldAddress(holder, versionField->offset), sizeof version);
    // A List raises its version on each change, which is how an enumerator running over it notices
    // that the contents are different.
    ++version;
    std::memcpy(ScriptingFieldAddress(holder, sizeField->offset), &count, sizeof count);
    std::memcpy(ScriptingFieldAddress(holder, versionField->offset), &version, sizeof version);
}

ScriptingObjectPtr GetComponentByClassName(GameObject& go, const char* name) {
    const int classID = ClassNameToID(name);
    // Engine classes go first. A name that belongs to an engine class other than a component goes
    // on to the script lookup.
    if (classID >= 0 && IsDerivedFromClassID(classID, ClassID_Component))
        return GetScriptingWrapperForObject(go.QueryComponentOfClass(classID));
    FerroxManager* manager = GetFerroxManagerOrNull();
    FerroxScript* script =
        manager != nullptr ? manager->FindFerroxScriptByClassName(name) : nullptr;
    ScriptingClassPtr scriptClass = script != nullptr ? script->GetClass() : nullptr;
    if (script == nullptr) {
        // Without this an empty name would equal the class name of any behaviour that has none.
        if (name[0] == '\0')
            return nullptr;
        // With no script of that name known, a behaviour on this very object can still supply the
        // class through its full class name.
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
        // Compares the class of the instance, so a behaviour of a derived class answers to its
        // base's name too. Behaviours without an instance were skipped above.
        if (ferrox::IsSubclassOf(behaviour->GetInstance()->GetClass(), scriptClass))
            return behaviour->GetInstance();
    }
    return nullptr;
}

// Calls the named method on each script behaviour of one game object and tells whether any had it.
// An inactive object receives nothing, and behaviours without instance or method are passed over.
bool SendScriptMessage(GameObject& go, const char* name, ScriptingObjectPtr value) {
    if (!go.IsActiveInHierarchy())
        return false;
    // Read before any script runs: after a call `go` may be destroyed, and then only the ID can be
    // used.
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
        // Compares addresses without reading `go`. If the ID no longer leads to this object, the
        // loop must not touch its components again; the result is true because a method has just
        // been called.
        if (FindObjectByInstanceIDNoLock(goID) != &go)
            return true;
    }
    return found;
}

bool BroadcastScriptMessage(GameObject& go, const char* name, ScriptingObjectPtr value) {
    const int goID = go.GetInstanceID();
    bool found = SendScriptMessage(go, name, value);
    // The object's own behaviours may have destroyed it, and then its Transform cannot be read.
    if (FindObjectByInstanceIDNoLock(goID) != &go)
        return found;
    Transform* transform = TransformOf(go);
    if (transform == nullptr)
        return found;
    // The children's IDs are gathered before any of them gets the message, because a handler may
    // destroy or move children and so shift the indices. A child added meanwhile to this object is
    // not visited.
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

bool SendScriptMessage(GameObject& go, const std::string& name, ScriptingObjectPtr value) {
    return SendScriptMessage(go, name.c_str(), value);
}

bool BroadcastScriptMessage(GameObject& go, const std::string& name, ScriptingObjectPtr value) {
    return BroadcastScriptMessage(go, name.c_str(), value);
}

bool SendScriptMessageUpwards(GameObject& go, const std::string& name, ScriptingObjectPtr value) {
    return SendScriptMessageUpwards(go, name.c_str(), value);
}

bool SendScriptMessageUpwards(GameObject& go, const char* name, ScriptingObjectPtr value) {
    int id = go.GetInstanceID();
    bool found = false;
    GameObject* at = &go;
    while (at != nullptr) {
        found = SendScriptMessage(*at, name, value) || found;
        // If the handler destroyed this object, there is no Transform left to climb from and the
        // message ends here.
        if (FindObjectByInstanceIDNoLock(id) != at)
            break;
        // The parent is read after the call, so if a handler moved the object, the message goes on
        // to its new parent.
        Transform* transform = TransformOf(*at);
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        at = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
        // The ID has to follow `at`, since the check after the next message compares the two.
        id = at != nullptr ? at->GetInstanceID() : 0;
    }
    return found;
}
