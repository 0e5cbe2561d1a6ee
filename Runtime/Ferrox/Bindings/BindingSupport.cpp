#include "Ferrox/Bindings/BindingSupport.h"

#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/ScriptingWrappers.h"

ferrox::ObjectRef WrapObject(Object* object) {
    return ferrox::ObjectRef(GetScriptingWrapperForObject(object));
}

ferrox::ObjectRef NewScriptString(const char* utf8) {
    return AdoptScriptObject(CreateScriptingString(utf8 != nullptr ? utf8 : ""));
}
