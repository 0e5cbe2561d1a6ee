#pragma once
// What every internal-call body has in common: the engine object behind a script object (try
// and raising lookups), the native record of a native-pointer class, a component's game object,
// and the passing of strings and booleans.

#include "Core/Seams/ScriptingHandles.h"

#include <cstdint>
#include <string>

class GameObject;
class Component;
class Object;

// Null for a null script object or instance ID 0; the cached pointer when set (no class test,
// no lock); otherwise the object the instance ID resolves to (under the ID map's lock, loaded
// when needed) when it is of class `classID` or derives from it (0 accepts any engine class).
Object* ScriptingObjectToObject(ScriptingObjectPtr wrapper, int classID);
// The same, raising System.NullReferenceException (empty message) when it gives null.
Object* ScriptingObjectToObjectOrRaise(ScriptingObjectPtr wrapper, int classID);
template <class T> T* ScriptingObjectTo(ScriptingObjectPtr wrapper) {
    return static_cast<T*>(ScriptingObjectToObject(wrapper, T::kClassID));
}
template <class T> T* ScriptingObjectToOrRaise(ScriptingObjectPtr wrapper) {
    return static_cast<T*>(ScriptingObjectToObjectOrRaise(wrapper, T::kClassID));
}
// The instance ID a body hands on for operations that resolve it themselves (0 for null).
int ScriptingObjectToInstanceID(ScriptingObjectPtr wrapper);

// The native record of a native-pointer class (its first field); raises
// System.NullReferenceException with the message when the object is null or the field is 0.
void* GetNativePointerOrRaise(ScriptingObjectPtr holder, const char* message = "GetRef");

// The component's game object; raises OndraEngine.OndraException "The component is not attached
// to any game object!" when there is none.
GameObject& GetGameObjectOrRaise(Component& component);

// Script strings into bodies: UTF-8, null as the empty string.
std::string ScriptingStringArgument(ScriptingObjectPtr scriptString);
// Script booleans arrive as 32-bit values; any non-zero value is true.
inline bool ScriptingBoolArgument(std::int32_t value) {
    return value != 0;
}
