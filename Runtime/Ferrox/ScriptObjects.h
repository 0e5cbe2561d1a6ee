#pragma once
// What scripts do with engine objects as a whole, and their component queries and messages:
// scriptable objects made by name, destruction from scripts, the search of live objects by
// type, components looked up by type or name, and messages sent by method name to the script
// behaviours of a game object, its children or its ancestors.

#include "Core/Seams/ScriptingHandles.h"

#include <string>

class GameObject;
class Object;
class FerroxBehaviour;

// The script instance of a new scriptable object of the named script; null (with the error
// logged) when the script is missing, not a scriptable object or has no class.
ScriptingObjectPtr CreateScriptableObjectInstance(const char* className);
// Object.Destroy: behaviours are disabled at once when the delay is 0 or less, the object goes
// at the delayed-call pass after the delay.
void DestroyObjectFromScripting(int instanceID, float delay);
void DisableBehavioursOfGameObject(GameObject& go);
// Object.FindObjectsOfType (mode 1) and Resources.FindObjectsOfTypeAll (mode 2): a new array
// of the class holding the script objects of the live objects found; the caller owns one
// count. Null (with the error logged) for a class that is not an engine object class.
ScriptingArrayPtr FindObjectsOfTypeScripting(ScriptingClassPtr klass, int mode);

// Component queries by script class (an engine class's script class or a script class).
ScriptingObjectPtr GetComponentOfScriptingClass(GameObject& go, ScriptingClassPtr klass);
// A new array (the caller owns one count) of the script objects of every match.
ScriptingArrayPtr GetComponentsFromScripting(GameObject& go, ScriptingClassPtr klass,
                                             bool typedResult, bool recursive, bool includeInactive,
                                             bool searchParents);
ScriptingObjectPtr GetComponentByClassName(GameObject& go, const char* name);

// Messages by method name; true when at least one receiver was found.
bool SendScriptMessage(GameObject& go, const char* name, ScriptingObjectPtr value);
bool BroadcastScriptMessage(GameObject& go, const char* name, ScriptingObjectPtr value);
bool SendScriptMessageUpwards(GameObject& go, const char* name, ScriptingObjectPtr value);
