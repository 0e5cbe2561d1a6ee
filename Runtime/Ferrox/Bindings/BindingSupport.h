#pragma once
// Helpers shared by the binding sources (not part of the bridge's interface).

#include "Core/Seams/ScriptingHandles.h"
#include "ferrox/runtime/Class.h"

#include <cstdint>

class Object;

// The script object of an engine object as a counted reference (null for none).
ferrox::ObjectRef WrapObject(Object* object);
// Takes over the count of a new script object (strings, arrays) that the caller owns.
inline ferrox::ObjectRef AdoptScriptObject(ScriptingObjectPtr object) {
    return ferrox::ObjectRef::Adopt(object);
}
inline ferrox::ObjectRef AdoptScriptObject(ScriptingArrayPtr array) {
    return ferrox::ObjectRef::Adopt(reinterpret_cast<ScriptingObjectPtr>(array));
}
// The receiver of an instance call as an engine object of the class: the raising lookup, and
// since a set cached pointer is taken without a class test, a receiver of another class
// raises System.NullReferenceException too instead of being used as the wrong class.
Object& ReceiverOrRaise(ScriptingObjectPtr self, int classID);
template <class T> T& ReceiverOrRaise(ScriptingObjectPtr self, int classID) {
    return static_cast<T&>(ReceiverOrRaise(self, classID));
}

// An argument looked up without raising: null for null, destroyed or another class.
Object* ArgumentOfClass(ScriptingObjectPtr argument, int classID);

// The first field (`m_Ptr`) of a script object holding a native record (null object: null).
void* GetNativeRecordField(ScriptingObjectPtr holder);
void SetNativeRecordField(ScriptingObjectPtr holder, void* record);

// A new script string (empty text for null).
ferrox::ObjectRef NewScriptString(const char* utf8);
