/*
 * Passes the engine's queries and calls about script classes, types, methods and objects to the
 * Ferrox run time, adding little beyond null checks, ownership hand-over and exception logging.
 * Lookups return pointers into the run time's own records, so a class found by name can go
 * straight into the field, method and type queries, and those results are not freed. Several
 * functions answer null input with null, while the plain accessors dereference their argument and
 * need a valid one. Objects come back either as a raw pointer or as a counted reference, which
 * decides who releases them.
 */
#include "Ferrox/ScriptingApiWrappers.h"

#include "Ferrox/ScriptingInvocation.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/CycleCollector.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/runtime/Threads.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

ScriptingClassPtr ScriptingClassFromName(const ferrox::Image* image, const char* ns,
                                         const char* name) {
    if (image == nullptr || ns == nullptr || name == nullptr)
        return nullptr;
    return ferrox::ClassFromName(image, ns, name);
}

// The text belongs to the image's name string, so the caller neither frees it nor uses it after
// the image is gone.
const char* ScriptingClassGetAssemblyName(ScriptingClassPtr cls) {
    return cls->image != nullptr ? cls->image->name.c_str() : "";
}

uint32_t ScriptingClassGetInstanceSize(ScriptingClassPtr cls) {
    return cls->instanceSize;
}

bool ScriptingClassIsGeneric(ScriptingClassPtr cls) {
    return cls->generic;
}

ScriptingObjectPtr ScriptingClassToSystemType(ScriptingClassPtr cls) {
    return ScriptingSystemTypeFromClass(cls);
}

// A null attribute class counts as "not present", so the result of a failed class lookup can be
// passed in directly. The method itself must not be null.
bool ScriptingMethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attribute) {
    return attribute != nullptr && ferrox::HasAttribute(method->attributes, attribute);
}

const ferrox::Type* ScriptingClassGetType(ScriptingClassPtr cls) {
    return &cls->type;
}

ScriptingClassPtr ScriptingClassFromType(const ferrox::Type* type) {
    return type != nullptr ? ferrox::ClassFromType(*type) : nullptr;
}

ScriptingClassPtr ScriptingTypeGetClassOrElementClass(const ferrox::Type* type) {
    return type != nullptr ? type->GetClassOrElementClass() : nullptr;
}

int ScriptingTypeGetType(const ferrox::Type* type) {
    return static_cast<int>(type->code);
}

char* ScriptingTypeGetName(const ferrox::Type* type) {
    const std::string name = ferrox::TypeName(*type);
    // The copy comes from malloc because the caller releases it with free(). The extra byte holds
    // the terminator: a name of 11 characters takes 12 bytes, and the copy below moves all 12.
    char* copy = static_cast<char*>(std::malloc(name.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, name.c_str(), name.size() + 1);
    return copy;
}

ScriptingClassPtr ScriptingClassGetArrayClass(ScriptingClassPtr elementClass, int rank) {
    return elementClass != nullptr && rank == 1 ? ferrox::ArrayClassOf(elementClass) : nullptr;
}

// The width is asked of the element class, not of the array class, whose own instance size says
// nothing about one slot.
uint32_t ScriptingArrayClassGetElementSize(ScriptingClassPtr arrayClass) {
    return arrayClass->IsArray() && arrayClass->elementClass != nullptr
               ? arrayClass->elementClass->ElementSizeInArray()
               : 0;
}

int32_t ScriptingArrayGetLength(ScriptingArrayPtr array) {
    return ferrox::ArrayLength(array);
}

void ScriptingClassGetFields(ScriptingClassPtr cls, std::vector<ScriptingFieldPtr>& out) {
    out.clear();
    // Iterating by reference matters: the stored address must be that of the class's own record,
    // not of a loop copy that dies with each pass.
    for (const ferrox::Field& field : cls->fields)
        out.push_back(&field);
}

// The match is exact and looks only at fields this class declares; to find an inherited field the
// caller has to query the base classes in turn.
ScriptingFieldPtr ScriptingClassGetFieldByName(ScriptingClassPtr cls, const char* name) {
    if (name == nullptr)
        return nullptr;
    for (const ferrox::Field& field : cls->fields)
        if (field.name == name)
            return &field;
    return nullptr;
}

void ScriptingClassGetMethods(ScriptingClassPtr cls, std::vector<ScriptingMethodPtr>& out) {
    out.clear();
    for (const ferrox::Method& method : cls->methods)
        out.push_back(&method);
}

const ferrox::Type* ScriptingFieldGetType(ScriptingFieldPtr field) {
    return &field->type;
}

const char* ScriptingMethodGetName(ScriptingMethodPtr method) {
    return method->name.c_str();
}

int ScriptingMethodGetParamCountImpl(ScriptingMethodPtr method) {
    return ScriptingMethodGetParamCount(method);
}

const ferrox::Type* ScriptingMethodGetParamTypeImpl(ScriptingMethodPtr method, int index) {
    return ScriptingMethodGetParamType(method, index);
}

const ferrox::Type* ScriptingMethodGetReturnType(ScriptingMethodPtr method) {
    return &method->returnType;
}

bool ScriptingMethodIsInstance(ScriptingMethodPtr method) {
    return method->IsInstance();
}

ScriptingClassPtr ScriptingObjectGetClassImpl(ScriptingObjectPtr object) {
    return ScriptingObjectGetClass(object);
}

ScriptingMethodPtr ScriptingObjectGetVirtualMethod(ScriptingObjectPtr object,
                                                   ScriptingMethodPtr method) {
    if (object == nullptr || method == nullptr)
        return nullptr;
    return ferrox::GetVirtualMethod(object, method);
}

void ScriptingObjectInit(ScriptingObjectPtr object) {
    ScriptingObjectInitWithException(object, nullptr);
}

// A null object counts as success: the result is true and the caller's exception reference is left
// untouched.
bool ScriptingObjectInitWithException(ScriptingObjectPtr object, ferrox::ExceptionRef* exception) {
    if (object == nullptr)
        return true;
    // The constructor reports into this local reference even when the caller passed none, so that
    // there is still an exception to log.
    ferrox::ExceptionRef raised;
    const bool ran = ferrox::RunConstructor(object, &raised);
    // The hand-over also happens after a successful run, replacing whatever the caller's reference
    // held before. Logging is only for callers that passed null, so an exception is never both
    // returned and logged here.
    if (exception != nullptr)
        *exception = std::move(raised);
    else if (!ran)
        LogScriptingException(raised.Get(), 0);
    return ran;
}

void* ScriptingUnbox(ScriptingObjectPtr boxed) {
    return ferrox::Unbox(boxed);
}

ScriptingObjectPtr ScriptingValueFromMemory(ScriptingClassPtr cls, const void* address) {
    // Detach hands the count to the caller; without it the temporary reference would release the
    // object at the end of this statement.
    return ferrox::ValueFromMemory(cls, address).Detach();
}

// The result is the same object under another pointer type, with no count added, so it lives only
// as long as the caller's own reference keeps it.
ScriptingArrayPtr ScriptingObjectToArray(ScriptingObjectPtr object) {
    if (object == nullptr || !object->GetClass()->IsArray())
        return nullptr;
    return static_cast<ScriptingArrayPtr>(object);
}

ferrox::ObjectRef ScriptingInvokeMethod(ScriptingMethodPtr method, ScriptingObjectPtr target,
                                        void* const* args, ferrox::ExceptionRef* exception) {
    return ferrox::Invoke(method, target, args, exception);
}

ferrox::ObjectRef ScriptingInvokeMethodWithArguments(ScriptingMethodPtr method,
                                                     ScriptingObjectPtr target, void* const* args,
                                                     ferrox::ExceptionRef* exception,
                                                     bool convert) {
    // The flag changes how the same pointers are read. For an integer parameter, args[0] is a
    // boxed integer object when converting, but the address of the raw integer otherwise; a
    // mismatched flag would misread memory.
    if (convert)
        return ferrox::InvokeConverted(method, target,
                                       reinterpret_cast<System::Object* const*>(args), exception);
    return ferrox::Invoke(method, target, args, exception);
}

ferrox::GCHandle ScriptingGCHandleNew(ScriptingObjectPtr object, bool pinned) {
    return ferrox::NewGCHandle(object, pinned);
}

ScriptingObjectPtr ScriptingGCHandleGetTarget(ferrox::GCHandle handle) {
    return ferrox::GCHandleTarget(handle);
}

void ScriptingGCHandleFree(ferrox::GCHandle handle) {
    ferrox::FreeGCHandle(handle);
}

void ScriptingGCCollect() {
    // A collection asked for while the run time is not initialized does nothing.
    if (ferrox::IsInitialized())
        ferrox::CollectCycles();
}

// The returned state is what the two tracing calls below take, and ScriptingLivenessEnd comes
// last, once no more roots are to be traced.
ferrox::LivenessState* ScriptingLivenessBegin(ScriptingClassPtr cls, uint32_t batchCapacity,
                                              ferrox::LivenessCallback callback, void* userData) {
    return ferrox::LivenessBegin(cls, batchCapacity, callback, userData);
}

void ScriptingLivenessFromStatics(ferrox::LivenessState* state) {
    ferrox::LivenessFromStatics(state);
}

void ScriptingLivenessFromRoot(ScriptingObjectPtr root, ferrox::LivenessState* state) {
    ferrox::LivenessFromRoot(root, state);
}

void ScriptingLivenessEnd(ferrox::LivenessState* state) {
    ferrox::LivenessEnd(state);
}

ferrox::Domain* GetScriptingDomain() {
    return ferrox::GetDomain();
}

ferrox::ThreadRecord* ScriptingAttachCurrentThread() {
    return ferrox::AttachCurrentThread();
}

void ScriptingDetachThread(ferrox::ThreadRecord* thread) {
    if (thread != nullptr)
        ferrox::DetachThread(thread);
}
