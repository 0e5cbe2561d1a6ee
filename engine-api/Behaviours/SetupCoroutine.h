// OndraEngine.SetupCoroutine: the reflection calls the native side makes by name when a message
// or coroutine argument does not fit the method's parameter directly.
#pragma once

#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

namespace System {
class Type;
}

namespace OndraEngine {

class SetupCoroutine : public System::Object {
    FERROX_CLASS(SetupCoroutine, System::Object)
public:
    SetupCoroutine() = default;
    // `name` on the behaviour (public and non-public instance methods), with `variable` as the
    // one argument, or none when it is null; the method's result.
    static ferrox::ObjectRef InvokeMember(System::Object* behaviour, System::String* name,
                                          System::Object* variable);
    // The same for a static method of `klass`.
    static ferrox::ObjectRef InvokeStatic(System::Type* klass, System::String* name,
                                          System::Object* variable);
};

} // namespace OndraEngine
