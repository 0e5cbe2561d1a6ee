// OndraEngine.ScriptableObject: base of script-defined data objects that live as native script
// objects (class 114) without a game object.
#pragma once

#include "engine-api/Objects/Object.h"

namespace OndraEngine {

class ScriptableObject : public Object {
    FERROX_CLASS(ScriptableObject, Object)
public:
    ScriptableObject() = default;
    // The script constructor: gives a handle made with `new` its native script object (the
    // native side warns that CreateInstance should be used, and does nothing when the handle is
    // already bound).
    void Ctor();

    static ferrox::Ref<ScriptableObject> CreateInstance(System::String* className);
    static ferrox::Ref<ScriptableObject> CreateInstance(System::Type* type);
    template <class T> static ferrox::Ref<T> CreateInstance() {
        auto type = ferrox::TypeObjectOf(ferrox::ClassOf<T>());
        return CastTo<T>(CreateInstance(type.Get()).Get());
    }
};

} // namespace OndraEngine
