/*
 * Creates script data objects through the engine, either by binding a handle that already exists
 * or by asking for a new one by class name or type. Both creation calls return a plain object
 * reference that is narrowed to ScriptableObject before it reaches the caller.
 */
#include "engine-api/Objects/ScriptableObject.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace ScriptableObjectCalls {
using Self = System::Object*;
using ferrox::InternalCall;
using ferrox::ObjectRef;
constinit InternalCall<void(Self)> s_Create{
    "OndraEngine.ScriptableObject::Internal_CreateScriptableObject(OndraEngine.ScriptableObject)"};
constinit InternalCall<ObjectRef(Self)> s_CreateInstance{
    "OndraEngine.ScriptableObject::CreateInstance(System.String)"};
constinit InternalCall<ObjectRef(Self)> s_CreateInstanceFromType{
    "OndraEngine.ScriptableObject::CreateInstanceFromType(System.Type)"};
} // namespace ScriptableObjectCalls
} // namespace

void ScriptableObject::Ctor() {
    ScriptableObjectCalls::s_Create(this);
}

ferrox::Ref<ScriptableObject> ScriptableObject::CreateInstance(System::String* className) {
    // A result that is not a ScriptableObject comes back as null instead of raising, so callers
    // have to test it.
    return As<ScriptableObject>(ScriptableObjectCalls::s_CreateInstance(className).Get());
}

ferrox::Ref<ScriptableObject> ScriptableObject::CreateInstance(System::Type* type) {
    // The template overload goes through here and then casts to its own class, which raises for a
    // ScriptableObject of another class.
    return As<ScriptableObject>(ScriptableObjectCalls::s_CreateInstanceFromType(type).Get());
}

FERROX_DESCRIBE(ScriptableObject) {
    builder.Constructor<&ScriptableObject::Ctor>();
    builder.Def<static_cast<ferrox::Ref<ScriptableObject> (*)(System::String*)>(
        &ScriptableObject::CreateInstance)>("CreateInstance", ferrox::kMethodStatic);
    builder.Def<static_cast<ferrox::Ref<ScriptableObject> (*)(System::Type*)>(
        &ScriptableObject::CreateInstance)>("CreateInstance", ferrox::kMethodStatic);
    // Publishes the overload taking a type a second time, under the name its internal call uses.
    builder.Def<static_cast<ferrox::Ref<ScriptableObject> (*)(System::Type*)>(
        &ScriptableObject::CreateInstance)>("CreateInstanceFromType", ferrox::kMethodStatic);
}

} // namespace OndraEngine
