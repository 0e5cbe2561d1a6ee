/*
 * Forwards the operations on an engine object's handle to the engine through static call slots,
 * and converts between the script-visible types and the plain object references those slots carry.
 * Equality, inequality and the test for a live object all end in one comparison slot, so the
 * engine, not a pointer comparison, decides whether a destroyed handle equals null. The
 * single-object search is built on the array search, and the description at the end publishes the
 * members to scripts by name.
 */
#include "engine-api/Objects/Object.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace ObjectCalls {
using Self = System::Object*;
using ferrox::InternalCall;
using ferrox::ObjectRef;
// One slot per internal call; every member that compares shares the comparison's slot.
constinit InternalCall<bool(Self, Self)> s_Compare{
    "OndraEngine.Object::CompareBaseObjectsInternal(OndraEngine.Object,OndraEngine.Object)"};
constinit InternalCall<ObjectRef(Self)> s_GetName{"OndraEngine.Object::get_name()"};
constinit InternalCall<void(Self, Self)> s_SetName{"OndraEngine.Object::set_name(System.String)"};
constinit InternalCall<void(Self, std::int32_t)> s_SetHideFlags{
    "OndraEngine.Object::set_hideFlags(OndraEngine.HideFlags)"};
constinit InternalCall<ObjectRef(Self)> s_Clone{
    "OndraEngine.Object::Internal_CloneSingle(OndraEngine.Object)"};
constinit InternalCall<void(Self, float)> s_Destroy{
    "OndraEngine.Object::Destroy(OndraEngine.Object,System.Single)"};
constinit InternalCall<void(Self, float)> s_DestroyObject{
    "OndraEngine.Object::DestroyObject(OndraEngine.Object,System.Single)"};
// System.Boolean crosses this call as a 32-bit integer, so the caller passes 1 or 0.
constinit InternalCall<void(Self, std::int32_t)> s_DestroyImmediate{
    "OndraEngine.Object::DestroyImmediate(OndraEngine.Object,System.Boolean)"};
constinit InternalCall<void(Self)> s_DontDestroyOnLoad{
    "OndraEngine.Object::DontDestroyOnLoad(OndraEngine.Object)"};
constinit InternalCall<ObjectRef(Self)> s_FindObjectsOfType{
    "OndraEngine.Object::FindObjectsOfType(System.Type)"};
constinit InternalCall<ObjectRef(Self)> s_ToString{"OndraEngine.Object::ToString()"};
} // namespace ObjectCalls
} // namespace

ferrox::StringRef Object::get_name() {
    ferrox::ObjectRef name = ObjectCalls::s_GetName(this);
    // The cast is unchecked: it relies on the call returning a string or null.
    return ferrox::StringRef(static_cast<System::String*>(name.Get()));
}

void Object::set_name(System::String* value) {
    ObjectCalls::s_SetName(this, value);
}

void Object::set_hideFlags(HideFlags value) {
    ObjectCalls::s_SetHideFlags(this, static_cast<std::int32_t>(value));
}

bool Object::Equals(System::Object* o) {
    // An argument of another class becomes null here, so the answer is then that of a comparison
    // with null: false for a live handle, true for a destroyed one.
    return ObjectCalls::s_Compare(this, As<Object>(o).Get());
}

ferrox::StringRef Object::ToString() {
    ferrox::ObjectRef text = ObjectCalls::s_ToString(this);
    return ferrox::StringRef(static_cast<System::String*>(text.Get()));
}

// Either side may be null; the test for a live object passes null as the right-hand side.
bool Object::CompareBaseObjects(Object* lhs, Object* rhs) {
    return ObjectCalls::s_Compare(lhs, rhs);
}

ferrox::Ref<Object> Object::Instantiate(Object* original) {
    // Catches only a null pointer; a handle whose object was destroyed is not null here and goes
    // on to the engine.
    if (original == nullptr)
        ferrox::RaiseArgument("The thing you want to instantiate is null.");
    return CastTo<Object>(ObjectCalls::s_Clone(original).Get());
}

void Object::Destroy(Object* obj, float t) {
    ObjectCalls::s_Destroy(obj, t);
}

void Object::DestroyObject(Object* obj, float t) {
    ObjectCalls::s_DestroyObject(obj, t);
}

void Object::DestroyImmediate(Object* obj, bool allowDestroyingAssets) {
    ObjectCalls::s_DestroyImmediate(obj, allowDestroyingAssets ? 1 : 0);
}

void Object::DontDestroyOnLoad(Object* target) {
    ObjectCalls::s_DontDestroyOnLoad(target);
}

ferrox::ArrayRef<ferrox::Ref<Object>> Object::FindObjectsOfType(System::Type* type) {
    ferrox::ObjectRef found = ObjectCalls::s_FindObjectsOfType(type);
    // Wraps the returned array as it is, without checking elements; the template overload instead
    // casts each one into a new array.
    return ferrox::ArrayRef<ferrox::Ref<Object>>(
        ferrox::Ref<System::Array>(static_cast<System::Array*>(found.Get())));
}

ferrox::Ref<Object> Object::FindObjectOfType(System::Type* type) {
    auto found = FindObjectsOfType(type);
    // A null array raises, while an empty one gives null: with three matches the result is element
    // 0, with none it is null.
    if (found == nullptr)
        ferrox::RaiseNullReference();
    return found.Length() > 0 ? found[0] : nullptr;
}

FERROX_DESCRIBE(Object) {
    ONDRA_OBJECT_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_name);
    FERROX_METHOD(builder, set_name);
    FERROX_METHOD(builder, set_hideFlags);
    FERROX_METHOD(builder, GetInstanceID);
    FERROX_METHOD(builder, GetHashCode, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Equals, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, ToString, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, CompareBaseObjects, ferrox::kMethodStatic);
    FERROX_METHOD(builder, op_Equality, ferrox::kMethodStatic);
    FERROX_METHOD(builder, op_Inequality, ferrox::kMethodStatic);
    FERROX_METHOD(builder, op_Implicit, ferrox::kMethodStatic);
    FERROX_METHOD(builder, Instantiate, ferrox::kMethodStatic);
    FERROX_METHOD(builder, Destroy, ferrox::kMethodStatic);
    FERROX_METHOD(builder, DestroyObject, ferrox::kMethodStatic);
    FERROX_METHOD(builder, DestroyImmediate, ferrox::kMethodStatic);
    FERROX_METHOD(builder, DontDestroyOnLoad, ferrox::kMethodStatic);
    // The cast selects the overload taking a type, since the template of the same name makes the
    // bare address ambiguous.
    builder.Def<static_cast<ferrox::ArrayRef<ferrox::Ref<Object>> (*)(System::Type*)>(
        &Object::FindObjectsOfType)>("FindObjectsOfType", ferrox::kMethodStatic);
    FERROX_METHOD(builder, FindObjectOfType, ferrox::kMethodStatic);
}

} // namespace OndraEngine
