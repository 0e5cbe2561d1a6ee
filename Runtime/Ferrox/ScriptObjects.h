#pragma once
// What scripts do with engine objects as a whole, and their component queries and messages:
// scriptable objects made by name, destruction from scripts, the search of live objects by
// type, components looked up by type or name, and messages sent by method name to the script
// behaviours of a game object, its children or its ancestors.

#include "Core/Seams/ScriptingHandles.h"

#include <cstdint>
#include <string>

class Component;
class GameObject;
class Object;
class FerroxBehaviour;

// A native record that keeps its script object through a garbage-collector handle (for
// example the state-machine behaviours of the animator). The handle holds one count on the
// script object, which holds the record's address in its first field.
struct ScriptingObjectHandle {
    std::uint32_t handle = 0;

    ScriptingObjectHandle() = default;
    ~ScriptingObjectHandle() { Release(); }
    ScriptingObjectHandle(const ScriptingObjectHandle&) = delete;
    ScriptingObjectHandle& operator=(const ScriptingObjectHandle&) = delete;

    // The record's script object: the handle's target when there is one, else a new object of
    // the class (no constructor run) that gets the record's address in its first field. Null
    // for a null record, and (logged) for a class that has no room for that field.
    static ScriptingObjectPtr GetOrCreate(ScriptingObjectHandle* record, ScriptingClassPtr klass);
    // Frees the handle; the script object's first field no longer names the record.
    void Release();
};

// The script instance of a new scriptable object of the named script; null (with the error
// logged) when the script is missing, not a scriptable object or has no class.
ScriptingObjectPtr CreateScriptableObjectInstance(const char* className);
// The same for the class of a script reflection type; null for a null type or one that names
// no class, and when the class cannot be instantiated (reported by the behaviour).
ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingObjectPtr type);
// Called by the ScriptableObject constructor: an object made with `new` (no instance ID yet)
// gets its native behaviour, with a warning that CreateInstance is the way to make one.
void BindScriptableObjectCreatedWithNew(ScriptingObjectPtr object);
// Object.Destroy: behaviours are disabled at once when the delay is 0 or less, the object goes
// at the delayed-call pass after the delay.
void DestroyObjectFromScripting(int instanceID, float delay);
// Object.DestroyImmediate: the object (null: nothing) goes at once; the assets flag is not used.
void DestroyObjectFromScriptingImmediate(Object* object, bool allowDestroyingAssets);
void DisableBehavioursOfGameObject(GameObject& go);
// Object.FindObjectsOfType (mode 1) and Resources.FindObjectsOfTypeAll (mode 2): a new array
// of the class holding the script objects of the live objects found; the caller owns one
// count. Null (with the error logged) for a class that is not an engine object class.
ScriptingArrayPtr FindObjectsOfTypeScripting(ScriptingClassPtr klass, int mode);

// Component queries by script class (an engine class's script class or a script class).
// The first matching component, active game object or not.
Component* FindComponentOfScriptingClass(GameObject& go, ScriptingClassPtr klass);
ScriptingObjectPtr GetComponentOfScriptingClass(GameObject& go, ScriptingClassPtr klass);
// The same with a script reflection type; a null type raises System.ArgumentException.
ScriptingObjectPtr GetComponentOfScriptingType(GameObject& go, ScriptingObjectPtr type);
// A new array (the caller owns one count) of the script objects of every match.
ScriptingArrayPtr GetComponentsFromScripting(GameObject& go, ScriptingClassPtr klass,
                                             bool typedResult, bool recursive, bool includeInactive,
                                             bool searchParents);
// The same matches written into a script List of the list element type: its items array is
// reused when long enough (the tail nulled), else replaced by one of exactly the needed
// length; its size becomes the number of matches and its version goes up by one. A null
// list raises System.ArgumentException.
void GetComponentsForListFromScripting(GameObject& go, ScriptingObjectPtr searchType,
                                       ScriptingObjectPtr listElementType, bool recursive,
                                       bool includeInactive, bool searchParents,
                                       ScriptingObjectPtr list);
ScriptingObjectPtr GetComponentByClassName(GameObject& go, const char* name);

// Messages by method name; true when at least one receiver was found.
bool SendScriptMessage(GameObject& go, const char* name, ScriptingObjectPtr value);
bool BroadcastScriptMessage(GameObject& go, const char* name, ScriptingObjectPtr value);
bool SendScriptMessageUpwards(GameObject& go, const char* name, ScriptingObjectPtr value);
// The same with the name as an engine string.
bool SendScriptMessage(GameObject& go, const std::string& name, ScriptingObjectPtr value);
bool BroadcastScriptMessage(GameObject& go, const std::string& name, ScriptingObjectPtr value);
bool SendScriptMessageUpwards(GameObject& go, const std::string& name, ScriptingObjectPtr value);
