/*
 * Decides which components a game object may receive, then creates them. AddComponent first runs
 * AddComponentChecked, which recurses through required classes and fills two lists: pending takes
 * a class as soon as it is accepted, addList takes it once its requirements are listed. Only if
 * that walk succeeds does AddComponent build the addList entries through CreateAndAttachComponent.
 * The name-based functions resolve text to an engine class or a script and end in AddComponent,
 * and the game object functions build the object before adding by name.
 */
#include "Scene/AddComponent.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Core/Log/StringUtilities.h"
#include "Scene/ComponentRequirement.h"

#include <cstdarg>
#include <cstring>
#include <vector>

namespace {

constexpr AwakeFromLoadMode kCreateFromCodeAwake = static_cast<AwakeFromLoadMode>(4);

const char* NameOf(int classID) {
    return GetClassName(classID).c_str();
}

void SetError(std::string* error, const std::string& text) {
    if (error != nullptr)
        *error = text;
}

bool HoldsDerived(GameObject& go, int classID) {
    return go.CountDerivedComponents(classID) != 0;
}

// Covers classes accepted earlier in the same check but not created yet, which the game object
// itself cannot report.
bool PendingHoldsDerived(const ComponentAddList& pending, int classID) {
    for (const ComponentToAdd& entry : pending)
        if (IsDerivedFromClassID(entry.classID, classID))
            return true;
    return false;
}

// Folds only the letters A to Z, so "ondraengine" equals "OndraEngine". Comparing lengths first
// keeps the loop inside both texts.
bool EqualsIgnoringCase(const std::string& a, const char* b) {
    const std::size_t length = std::strlen(b);
    if (a.size() != length)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// The check of one required class, shared by engine and script requirements.
bool AddRequirement(GameObject& go, int classID, ScriptingClassPtr scriptClass,
                    ComponentAddList& addList, ComponentAddList& pending, std::string* error) {
    if (!CheckRequiredComponentIsConcrete(go, classID, error))
        return false;
    return AddComponentChecked(go, classID, scriptClass, addList, pending, error);
}

// The order of the tests decides which reason wins: -3 comes before the editor test, and that test
// hides the rest, so -5 on an editor script gives the editor text. Each text has exactly one %s,
// because the caller passes only the script's name.
const char* ScriptStatusMessage(int status, bool editorScript) {
    if (status == -3)
        return "Can't add script behaviour %s. The scripts file name does not match the name of "
               "the class defined in the script!";
    if (editorScript)
        return "Can't add script behaviour %s because it is an editor script. To attach a script "
               "it needs to be outside the 'Editor' folder.";
    if (status == -5)
        return "Can't add script behaviour %s. The script can't be an interface!";
    if (status == -4)
        return "Can't add script behaviour %s. The script class can't be abstract!";
    if (status == -1)
        return "Script %s has not finished compilation yet. Please wait until compilation of "
               "the script has finished and try again.";
    if (status == -6)
        return "Can't add script behaviour %s. Generic FerroxBehaviours are not supported!";
    return "Can't add script behaviour %s. The script needs to derive from FerroxBehaviour!";
}

} // namespace

// Permission for multiple components does not override a conflict. AddComponentChecked tests
// conflicts with attached components beforehand, so a false result there means a duplicate.
bool CanAddComponentOfClass(GameObject& go, int classID) {
    if (HoldsDerived(go, classID) && !IsMultipleComponentAllowed(classID))
        return false;
    return go.FindConflictingComponent(classID) == nullptr;
}

// An abstract requirement cannot be created, so the user has to add a concrete one first. With
// derived classes Foo and Bar the text asks for 'Foo' or 'Bar'. An ID without a record passes
// here.
bool CheckRequiredComponentIsConcrete(GameObject& go, int classID, std::string* error) {
    const ClassTypeRecord* record = FindClassRecord(classID);
    if (record == nullptr || !record->isAbstract)
        return true;
    std::vector<int> concrete;
    FindAllDerivedClasses(classID, concrete, true);
    std::string list;
    for (std::size_t i = 0; i < concrete.size(); ++i) {
        if (i != 0)
            list += " or ";
        list += "'" + GetClassName(concrete[i]) + "'";
    }
    SetError(error, FormatString("Adding component failed. Add required component of type %s to "
                                 "the game object '%s' first.",
                                 list.c_str(), go.GetName()));
    return false;
}

ScriptingClassPtr QueryDisallowingParentType(ScriptingClassPtr scriptClass) {
    return ScriptingBridgeSlot().Get().QueryDisallowingParentType(scriptClass);
}

// A script component is compared by its script's class, an engine component by the scripting class
// that stands for its class ID. A null class counts as no match.
bool ComponentMatchesScriptClass(Component& component, ScriptingClassPtr scriptClass) {
    ScriptingBridge& bridge = ScriptingBridgeSlot().Get();
    const int classID = component.GetCachedClassID();
    ScriptingClassPtr klass = IsScriptBehaviourClass(classID)
                                  ? bridge.GetBehaviourClass(component)
                                  : bridge.GetCommonClassForEngineClass(classID);
    return klass != nullptr && bridge.IsSubclassOf(klass, scriptClass);
}

// Existing scripts are compared with the type that carries the restriction, not with scriptClass,
// so two scripts below one restricted parent exclude each other. With Runner present and Walker
// being added, both derived from the restricted Mover, the result is false and disallowingType is
// Mover. If the existing script is Mover itself, disallowingType becomes null, which selects the
// shorter error text in AddComponentChecked.
bool CheckDisallowMultipleScript(GameObject& go, ScriptingClassPtr scriptClass,
                                 ScriptingClassPtr* disallowingType, int* existingClassID,
                                 std::string* existingName) {
    ScriptingBridge& bridge = ScriptingBridgeSlot().Get();
    ScriptingClassPtr attributed = QueryDisallowingParentType(scriptClass);
    if (disallowingType != nullptr)
        *disallowingType = attributed;
    if (attributed == nullptr)
        return true;
    for (int i = 0; i < go.GetComponentCount(); ++i) {
        if (!IsScriptBehaviourClass(go.GetComponentClassIDAtIndex(i)))
            continue;
        Component* component = go.GetComponentAtIndex(i);
        if (component == nullptr)
            continue;
        ScriptingClassPtr existing = bridge.GetBehaviourClass(*component);
        if (existing != nullptr && bridge.IsSubclassOf(existing, attributed)) {
            if (existingClassID != nullptr)
                *existingClassID = component->GetCachedClassID();
            if (existingName != nullptr)
                *existingName = bridge.GetClassName(existing);
            if (disallowingType != nullptr)
                *disallowingType = existing == attributed ? nullptr : attributed;
            return false;
        }
    }
    return true;
}

// Creates nothing itself. On refusal both lists may already hold entries from the finished part of
// the walk, so use them only after a true result.
bool AddComponentChecked(GameObject& go, int classID, ScriptingClassPtr scriptClass,
                         ComponentAddList& addList, ComponentAddList& pending, std::string* error) {
    ScriptingBridge& bridge = ScriptingBridgeSlot().Get();
    if (classID < 0 || classID >= kClassIDRange ||
        !IsDerivedFromClassID(classID, ClassID_Component)) {
        SetError(error,
                 FormatString("Can't add component because '%s' is not derived from Component.",
                              NameOf(classID)));
        return false;
    }
    if (Component* existing = go.FindConflictingComponent(classID)) {
        SetError(error,
                 FormatString("Can't add component '%s' to %s because it conflicts with "
                              "the existing '%s' derived component!",
                              NameOf(classID), go.GetName(), existing->GetClassName().c_str()));
        return false;
    }
    const std::vector<int>& conflicts = GetConflictingComponentClasses(classID);
    // FindConflictingComponent saw only attached components. This loop tests the class's conflict
    // list against the classes accepted in the same walk, so such a clash is refused before either
    // is created.
    if (!pending.empty() && !conflicts.empty()) {
        for (const ComponentToAdd& entry : pending)
            for (int conflict : conflicts)
                if (IsDerivedFromClassID(entry.classID, conflict)) {
                    SetError(error, FormatString("Can't add component '%s' to %s because it "
                                                 "conflicts with the '%s' derived component!",
                                                 NameOf(classID), go.GetName(), NameOf(conflict)));
                    return false;
                }
    }
    if (!CanAddComponentOfClass(go, classID)) {
        SetError(error, FormatString("Can't add component '%s' to %s because such a component is "
                                     "already added to the game object!",
                                     NameOf(classID), go.GetName()));
        return false;
    }
    if (go.IsPersistent() && (go.GetHideFlags() & kNotEditable) != 0) {
        SetError(error, FormatString("Can't add component '%s' to %s because the game object is a "
                                     "generated prefab and can only be modified through an "
                                     "AssetPostprocessor.",
                                     NameOf(classID), go.GetName()));
        return false;
    }
    const ClassTypeRecord* record = FindClassRecord(classID);
    if (record != nullptr && record->isAbstract) {
        SetError(error, FormatString("Cannot add component of type '%s' because it is abstract. "
                                     "Add component of type that is derived from '%s' instead.",
                                     NameOf(classID), NameOf(classID)));
        return false;
    }
    // Entered before the requirements are walked, which ends cycles: if A needs B and B needs A,
    // the walk of B finds A in pending and does not recurse again. It also keeps a class needed by
    // two others from being added twice.
    pending.PushBack(ComponentToAdd{classID, scriptClass});

    // Copied: the table may not change, but the recursion below must not hold a view
    // into anything it could grow.
    const std::vector<int> required = GetRequiredComponentClasses(classID);
    for (int requiredClass : required) {
        if (HoldsDerived(go, requiredClass) || PendingHoldsDerived(pending, requiredClass))
            continue;
        if (!AddRequirement(go, requiredClass, nullptr, addList, pending, error))
            return false;
    }
    // Engine classes are complete at this point. The entry goes in after those of its
    // requirements, so A needing B needing C gives addList C, B, A, while pending holds A, B, C.
    if (classID != ClassID_FerroxBehaviour) {
        addList.PushBack(ComponentToAdd{classID, scriptClass});
        return true;
    }

    if (Object* script = bridge.FindScriptForClass(scriptClass)) {
        const int status = bridge.GetScriptTypeOfCache(*script);
        if (status != 0) {
            SetError(error,
                     FormatString(ScriptStatusMessage(status, bridge.IsEditorScript(*script)),
                                  script->GetName()));
            return false;
        }
    }
    ScriptingClassPtr disallowing = nullptr;
    int existingClass = 0;
    std::string existingName;
    if (!CheckDisallowMultipleScript(go, scriptClass, &disallowing, &existingClass,
                                     &existingName)) {
        const std::string name = bridge.GetClassName(scriptClass);
        if (disallowing == nullptr)
            SetError(error, FormatString("Can't add '%s' to %s because a '%s' is already added "
                                         "to the game object!",
                                         name.c_str(), go.GetName(), existingName.c_str()));
        else
            SetError(error, FormatString("Can't add '%s' to %s because a '%s' is already added "
                                         "to the game object!\nA GameObject can only contain one "
                                         "'%s' component",
                                         name.c_str(), go.GetName(), existingName.c_str(),
                                         bridge.GetClassName(disallowing).c_str()));
        return false;
    }

    for (ScriptingClassPtr requiredType : bridge.GetRequiredComponents(scriptClass)) {
        if (requiredType == nullptr)
            continue;
        bool satisfied = false;
        // pending includes the script being added as well as the classes accepted before it, so a
        // requirement met by one of them needs no new component.
        for (const ComponentToAdd& entry : pending) {
            ScriptingClassPtr klass = entry.scriptClass != nullptr
                                          ? entry.scriptClass
                                          : bridge.GetCommonClassForEngineClass(entry.classID);
            if (klass != nullptr && bridge.IsSubclassOf(klass, requiredType)) {
                satisfied = true;
                break;
            }
        }
        // Each pass overwrites satisfied, so the loop has to stop at the first match; otherwise a
        // later component that does not match would erase it.
        for (int i = 0; !satisfied && i < go.GetComponentCount(); ++i) {
            Component* component = go.GetComponentAtIndex(i);
            satisfied =
                component != nullptr && ComponentMatchesScriptClass(*component, requiredType);
        }
        if (satisfied)
            continue;
        int requiredClass = ClassID_FerroxBehaviour;
        ScriptingClassPtr requiredScript = nullptr;
        // Name and namespace both have to fit: a user class Camera in another namespace would get
        // the engine's ID by its name, but must be looked up as a script.
        const int engineClass = ClassNameToID(bridge.GetClassName(requiredType).c_str());
        if (EqualsIgnoringCase(bridge.GetClassNamespace(requiredType), "OndraEngine") &&
            engineClass >= 0 && IsDerivedFromClassID(engineClass, ClassID_Component)) {
            requiredClass = engineClass;
        } else {
            Object* script = bridge.FindScriptForClass(requiredType);
            // A required type that is neither an engine component nor backed by a script is passed
            // over and does not block the add.
            if (script == nullptr)
                continue;
            requiredScript = bridge.GetScriptClass(*script);
        }
        if (!AddRequirement(go, requiredClass, requiredScript, addList, pending, error))
            return false;
    }
    // Last, so that what the script requires is created before its own code runs.
    addList.PushBack(ComponentToAdd{ClassID_FerroxBehaviour, scriptClass});
    return true;
}

// Builds one component without repeating the rule checks. classID has to name a Component class,
// since the created object is cast without a test. Binding the script needs the component attached
// first.
Component* CreateAndAttachComponent(GameObject& go, int classID, ScriptingClassPtr scriptClass,
                                    Object* script, std::string* error) {
    if (classID == ClassID_Transform && go.QueryComponentExactClass(ClassID_Transform) != nullptr) {
        SetError(error, FormatString("Can't add a %s component because one is already added.",
                                     NameOf(ClassID_Transform)));
        return nullptr;
    }
    Object* object = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr) {
        SetError(error,
                 FormatString("Can't add component because the component '%s' can't be produced.",
                              NameOf(classID)));
        return nullptr;
    }
    auto* component = static_cast<Component*>(object);
    component->Reset();
    go.AddComponentInternal(component);

    if (IsScriptBehaviourClass(classID)) {
        // Binding can run script code that destroys the component, so the ID is read while the
        // pointer is still good. Afterwards the pointer is only compared, not dereferenced, until
        // the lookup confirms it.
        const int instanceID = component->GetInstanceID();
        ScriptingBridge& bridge = ScriptingBridgeSlot().Get();
        if (script != nullptr)
            bridge.SetScript(*component, *script);
        else
            bridge.CreateScriptInstance(*component, scriptClass);
        if (FindObjectByInstanceIDNoLock(instanceID) != component)
            return nullptr; // the script's own code destroyed it
    }
    component->Reset();
    // The reset steps that read the other components of the game object.
    component->ResetWithContext();
    if (classID == ClassID_Transform || classID == ClassID_RectTransform)
        go.EnsureTransform(classID == ClassID_Transform, true);
    // Comes after attaching because a Behaviour decides in AwakeFromLoad whether to join its
    // managers, and without a game object it counts as inactive.
    component->AwakeFromLoad(kCreateFromCodeAwake);
    return component;
}

Component* AddComponentWithScript(GameObject& go, int classID, ScriptingClassPtr scriptClass,
                                  std::string* error) {
    Object* script = scriptClass != nullptr
                         ? ScriptingBridgeSlot().Get().FindScriptForClass(scriptClass)
                         : nullptr;
    return CreateAndAttachComponent(go, classID, scriptClass, script, error);
}

// A refused check returns before anything is created. The result belongs to the last entry, which
// is the requested class because requirements are listed first; it is null if that creation
// failed, while requirements already created stay attached.
Component* AddComponent(GameObject& go, int classID, ScriptingClassPtr scriptClass,
                        std::string* error) {
    ComponentAddList addList(kMemBaseObject);
    ComponentAddList pending(kMemBaseObject);
    if (!AddComponentChecked(go, classID, scriptClass, addList, pending, error))
        return nullptr;
    Component* result = nullptr;
    for (const ComponentToAdd& entry : addList) {
        std::string entryError;
        result = AddComponentWithScript(go, entry.classID, entry.scriptClass, &entryError);
        // Creation texts are appended, so failures of several entries are kept together; the loop
        // goes on after a failure.
        if (!entryError.empty() && error != nullptr)
            *error += entryError;
    }
    return result;
}

// className must not be null. The prefix counts 12 characters without its terminator, so
// "OndraEngine.Camera" is looked up as "Camera". An engine component wins over a script of the
// same name; an engine class that is no component still leaves the script lookup its turn.
Component* AddComponentByName(GameObject& go, const char* className, std::string* error) {
    static const char kPrefix[] = "OndraEngine.";
    if (std::strncmp(className, kPrefix, sizeof(kPrefix) - 1) == 0)
        className += sizeof(kPrefix) - 1;
    const int classID = ClassNameToID(className);
    if (classID >= 0 && IsDerivedFromClassID(classID, ClassID_Component))
        return AddComponent(go, classID, nullptr, error);
    ScriptingBridge& bridge = ScriptingBridgeSlot().Get();
    if (Object* script = bridge.FindScriptByClassName(className))
        return AddComponent(go, ClassID_FerroxBehaviour, bridge.GetScriptClass(*script), error);
    if (classID < 0)
        SetError(error,
                 FormatString("Can't add component because class '%s' doesn't exist!", className));
    else
        SetError(error,
                 FormatString("Can't add component because '%s' is not derived from Component.",
                              className));
    return nullptr;
}

// A null firstComponent ends the call even when furtherComponents has names. furtherComponents may
// be null; otherwise it must end with a null entry.
void AddComponentsByNameList(GameObject& go, const char* firstComponent,
                             const char* const* furtherComponents) {
    auto addOne = [&go](const char* name) {
        std::string error;
        if (AddComponentByName(go, name, &error) == nullptr)
            ONDRA_ERROR(error);
    };
    if (firstComponent == nullptr)
        return;
    addOne(firstComponent);
    for (const char* const* name = furtherComponents; name != nullptr && *name != nullptr; ++name)
        addOne(*name);
}

namespace {

// Reads names only when first is not null, since otherwise there may be no argument to fetch. For
// "Transform", "Camera", null the vector becomes "Camera", null. The caller starts and ends the
// va_list.
GameObject* MakeGameObject(const char* name, bool activate, bool setFlags, unsigned hideFlags,
                           const char* first, va_list names) {
    auto* go = static_cast<GameObject*>(
        CreateObjectFromClassID(ClassID_GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    if (go == nullptr)
        return nullptr;
    if (setFlags)
        go->SetHideFlags(hideFlags);
    go->Reset();
    go->SetName(name);
    go->AwakeFromLoad(kCreateFromCodeAwake);
    // Done before the components are added, so that a Behaviour awakened below can find the object
    // active and register at once.
    if (activate)
        go->Activate();
    std::vector<const char*> further;
    if (first != nullptr)
        for (const char* next = va_arg(names, const char*); next != nullptr;
             next = va_arg(names, const char*))
            further.push_back(next);
    further.push_back(nullptr);
    AddComponentsByNameList(*go, first, further.data());
    return go;
}

} // namespace

// firstComponent is the last named parameter, which va_start requires. MakeGameObject consumes
// names, so afterwards the list may only be ended.
GameObject* CreateGameObject(const char* name, const char* firstComponent, ...) {
    va_list names;
    va_start(names, firstComponent);
    GameObject* go = MakeGameObject(name, true, false, 0, firstComponent, names);
    va_end(names);
    return go;
}

GameObject* CreateGameObjectWithFlags(const char* name, bool activate, unsigned hideFlags,
                                      const char* firstComponent, ...) {
    va_list names;
    va_start(names, firstComponent);
    GameObject* go = MakeGameObject(name, activate, true, hideFlags, firstComponent, names);
    va_end(names);
    return go;
}
