/*
 * Moves between script objects and native ones for the binding bodies. Receivers go through a
 * lookup that raises, arguments through one that gives null. The record helpers copy a pointer
 * that lies straight after the object header, and leave ownership of the record to their callers.
 */
#include "Ferrox/Bindings/BindingSupport.h"

#include "Core/BaseObject/Object.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/ScriptingExceptions.h"
#include "ferrox/runtime/Layout.h"

#include "Ferrox/ScriptingWrappers.h"
#include <cstring>

ferrox::ObjectRef WrapObject(Object* object) {
    return ferrox::ObjectRef(GetScriptingWrapperForObject(object));
}

ferrox::ObjectRef NewScriptString(const char* utf8) {
    return AdoptScriptObject(CreateScriptingString(utf8 != nullptr ? utf8 : ""));
}

Object& ReceiverOrRaise(ScriptingObjectPtr self, int classID) {
    Object* object = ScriptingObjectToObjectOrRaise(self, classID);
    if (!object->IsDerivedFrom(classID))
        RaiseNullReferenceException();
    return *object;
}

Object* ArgumentOfClass(ScriptingObjectPtr argument, int classID) {
    // The class is tested again on the next line because the lookup may return an object of
    // another class.
    Object* object = ScriptingObjectToObject(argument, classID);
    return object != nullptr && object->IsDerivedFrom(classID) ? object : nullptr;
}

void* GetNativeRecordField(ScriptingObjectPtr holder) {
    void* record = nullptr;
    if (holder != nullptr)
        std::memcpy(&record, reinterpret_cast<const char*>(holder) + ferrox::kObjectHeaderSize,
                    sizeof record);
    return record;
}

// Overwrites the old pointer without freeing it, so a caller that replaces a record must delete
// the earlier one itself.
void SetNativeRecordField(ScriptingObjectPtr holder, void* record) {
    if (holder != nullptr)
        std::memcpy(reinterpret_cast<char*>(holder) + ferrox::kObjectHeaderSize, &record,
                    sizeof record);
}
