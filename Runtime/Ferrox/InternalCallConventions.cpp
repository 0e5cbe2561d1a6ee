/*
 * Turns the raw arguments of internal calls into engine objects, native pointers and strings. An
 * object lookup goes from cheap to costly: the cached pointer, then the ID map, then resolving the
 * ID. The plain lookup answers null on failure, while the OrRaise forms raise a script exception,
 * so their callers use the result untested.
 */
#include "Ferrox/InternalCallConventions.h"

#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/Component.h"
#include "Core/BaseObject/Object.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Ferrox/ScriptingWrappers.h"
#include "ferrox/runtime/Layout.h"
#include "ferrox/runtime/String.h"

#include <cstring>

Object* ScriptingObjectToObject(ScriptingObjectPtr wrapper, int classID) {
    if (wrapper == nullptr)
        return nullptr;
    // The common case: the bound native pointer, read without touching the map.
    if (Object* cached = GetScriptingObjectCachedPtr(wrapper))
        return cached;
    const int instanceID = GetScriptingObjectInstanceID(wrapper);
    if (instanceID == 0)
        return nullptr;
    // The preload thread inserts into the ID map meanwhile: look it up under the map's lock.
    Object* object = FindObjectByInstanceIDLocked(instanceID);
    if (object == nullptr)
        object = ResolveInstanceID(instanceID);
    // Asking for ClassID_Object skips the class test. An object of the wrong class gives the same
    // null as a missing one, so callers cannot tell the two apart.
    if (object == nullptr || (classID != ClassID_Object && !object->IsDerivedFrom(classID)))
        return nullptr;
    return object;
}

Object* ScriptingObjectToObjectOrRaise(ScriptingObjectPtr wrapper, int classID) {
    Object* object = ScriptingObjectToObject(wrapper, classID);
    if (object == nullptr)
        RaiseNullReferenceException();
    return object;
}

int ScriptingObjectToInstanceID(ScriptingObjectPtr wrapper) {
    return GetScriptingObjectInstanceID(wrapper);
}

void* GetNativePointerOrRaise(ScriptingObjectPtr holder, const char* message) {
    void* pointer = nullptr;
    // The pointer lies directly behind the object header, and memcpy reads it without aliasing
    // trouble. A null holder skips the read and ends in the same exception as a zero field.
    if (holder != nullptr)
        std::memcpy(&pointer, reinterpret_cast<const char*>(holder) + ferrox::kObjectHeaderSize,
                    sizeof pointer);
    // The message goes in as an argument, so a percent sign in it is not taken for a format.
    if (pointer == nullptr)
        RaiseNullExceptionWithMessage("%s", message);
    return pointer;
}

GameObject& GetGameObjectOrRaise(Component& component) {
    GameObject* go = component.GetGameObjectPtr();
    if (go == nullptr)
        RaiseEngineException("%s", "The component is not attached to any game object!");
    return *go;
}

std::string ScriptingStringArgument(ScriptingObjectPtr scriptString) {
    return scriptString != nullptr
               ? ScriptingStringToStdString(static_cast<const System::String*>(scriptString))
               : std::string();
}
