#pragma once
// The rest of the engine's one layer of plain functions over the script run time (beside
// ScriptingWrappers.h, which holds those the serializer of script fields uses): class, type,
// field and method queries, objects and boxing, invocation, the garbage collector's handles and
// liveness pass, the domain and thread attachment. Each forwards one call of the Ferrox run
// time; none keeps state of its own.
//
// A method reference is a plain method record pointer (ScriptingMethodPtr): the invocation
// carries nothing else along with it.
#include "Ferrox/ScriptingWrappers.h"
#include "ferrox/runtime/GCHandles.h"
#include "ferrox/runtime/Liveness.h"
#include "ferrox/runtime/Ref.h"

#include <cstdint>
#include <vector>

namespace ferrox {
class Image;
struct Domain;
struct ThreadRecord;
struct Type;
} // namespace ferrox

// Classes. ScriptingClassFromName is null when the image has no such class.
ScriptingClassPtr ScriptingClassFromName(const ferrox::Image* image, const char* ns,
                                         const char* name);
// The name of the image (assembly) the class belongs to; "" without one.
const char* ScriptingClassGetAssemblyName(ScriptingClassPtr cls);
// Bytes of an object of the class, header included (boxed for values).
uint32_t ScriptingClassGetInstanceSize(ScriptingClassPtr cls);
bool ScriptingClassIsGeneric(ScriptingClassPtr cls);
// The reflection type object of a class (ScriptingSystemTypeFromClass); null for null. The
// caller owns one count.
ScriptingObjectPtr ScriptingClassToSystemType(ScriptingClassPtr cls);
bool ScriptingMethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attribute);

// Types.
const ferrox::Type* ScriptingClassGetType(ScriptingClassPtr cls);
// The class a type names (the array class for a one-dimensional array); null for null.
ScriptingClassPtr ScriptingClassFromType(const ferrox::Type* type);
// The class a type names, the element class for an array.
ScriptingClassPtr ScriptingTypeGetClassOrElementClass(const ferrox::Type* type);
// The element-type code.
int ScriptingTypeGetType(const ferrox::Type* type);
// The type's name ("Namespace.Name", "[]" after an array's element), in a copy the caller
// frees with free(); null when no copy could be made.
char* ScriptingTypeGetName(const ferrox::Type* type);

// Array classes. The run time has one-dimensional arrays only: any other rank has no class.
ScriptingClassPtr ScriptingClassGetArrayClass(ScriptingClassPtr elementClass, int rank);
// Width of one element of an array class; 0 for a class that is not an array.
uint32_t ScriptingArrayClassGetElementSize(ScriptingClassPtr arrayClass);
// The array's length; 0 for null.
int32_t ScriptingArrayGetLength(ScriptingArrayPtr array);

// The class's own fields and methods, in declaration order (static ones included).
void ScriptingClassGetFields(ScriptingClassPtr cls, std::vector<ScriptingFieldPtr>& out);
// The class's own field of that name; null when it declares none.
ScriptingFieldPtr ScriptingClassGetFieldByName(ScriptingClassPtr cls, const char* name);
void ScriptingClassGetMethods(ScriptingClassPtr cls, std::vector<ScriptingMethodPtr>& out);
const ferrox::Type* ScriptingFieldGetType(ScriptingFieldPtr field);

// Methods.
const char* ScriptingMethodGetName(ScriptingMethodPtr method);
int ScriptingMethodGetParamCountImpl(ScriptingMethodPtr method);
// The type of parameter `index`; null past the end.
const ferrox::Type* ScriptingMethodGetParamTypeImpl(ScriptingMethodPtr method, int index);
const ferrox::Type* ScriptingMethodGetReturnType(ScriptingMethodPtr method);
bool ScriptingMethodIsInstance(ScriptingMethodPtr method);

// Objects. ScriptingObjectGetClassImpl is null for null; ScriptingObjectGetVirtualMethod gives
// the method's implementation for the object's class (an override or an interface's).
ScriptingClassPtr ScriptingObjectGetClassImpl(ScriptingObjectPtr object);
ScriptingMethodPtr ScriptingObjectGetVirtualMethod(ScriptingObjectPtr object,
                                                   ScriptingMethodPtr method);
// Runs the parameterless constructor; a raised script exception is logged.
void ScriptingObjectInit(ScriptingObjectPtr object);
// The same, the raised exception given to `exception` (when not null) instead of the log.
// False when one was raised.
bool ScriptingObjectInitWithException(ScriptingObjectPtr object, ferrox::ExceptionRef* exception);

// Boxing. ScriptingUnbox gives the value inside a box; ScriptingValueFromMemory the reference
// stored at the address for a reference class, a boxed copy for a value class (the caller owns
// one count).
void* ScriptingUnbox(ScriptingObjectPtr boxed);
ScriptingObjectPtr ScriptingValueFromMemory(ScriptingClassPtr cls, const void* address);

// Array elements of 32-bit integers and strings (callers stay below the length).
inline int32_t* GetScriptingArrayIntElementPtr(ScriptingArrayPtr array, int32_t index) {
    return static_cast<int32_t*>(GetScriptingArrayElementPtr(array, index, sizeof(int32_t)));
}
inline int32_t GetScriptingArrayIntElement(ScriptingArrayPtr array, int32_t index) {
    assert(index < ScriptingArrayLengthUnchecked(array) && "script array index out of range");
    return *GetScriptingArrayIntElementPtr(array, index);
}
inline void SetScriptingArrayStringElement(ScriptingArrayPtr array, int32_t index,
                                           System::String* string) {
    SetScriptingArrayObjectElement(array, index, reinterpret_cast<ScriptingObjectPtr>(string));
}
// The object when it is an array (or null); null for an object of another class.
ScriptingArrayPtr ScriptingObjectToArray(ScriptingObjectPtr object);
inline ScriptingObjectPtr ScriptingNullObject() {
    return nullptr;
}

// Invocation: `args` holds one pointer per parameter (to the value for primitives and value
// structs, the object itself for references); with `convert` they are objects (boxed values or
// references) converted to the parameter types. The result is boxed for values, null for void
// or when an exception was raised, which goes to `exception` (when not null). Never throws.
ferrox::ObjectRef ScriptingInvokeMethod(ScriptingMethodPtr method, ScriptingObjectPtr target,
                                        void* const* args, ferrox::ExceptionRef* exception);
ferrox::ObjectRef ScriptingInvokeMethodWithArguments(ScriptingMethodPtr method,
                                                     ScriptingObjectPtr target, void* const* args,
                                                     ferrox::ExceptionRef* exception, bool convert);

// The garbage collector: handles (0 is none; every handle is pinned), a collection of the
// cycles, and the hook the level clean-up calls before it (nothing to do: 0).
ferrox::GCHandle ScriptingGCHandleNew(ScriptingObjectPtr object, bool pinned);
ScriptingObjectPtr ScriptingGCHandleGetTarget(ferrox::GCHandle handle);
void ScriptingGCHandleFree(ferrox::GCHandle handle);
void ScriptingGCCollect();
inline int ScriptingPreCollectHook() {
    return 0;
}

// The liveness pass: objects of a class (or derived) reachable from the statics or from roots,
// reported in batches to the callback.
ferrox::LivenessState* ScriptingLivenessBegin(ScriptingClassPtr cls, uint32_t batchCapacity,
                                              ferrox::LivenessCallback callback, void* userData);
void ScriptingLivenessFromStatics(ferrox::LivenessState* state);
void ScriptingLivenessFromRoot(ScriptingObjectPtr root, ferrox::LivenessState* state);
void ScriptingLivenessEnd(ferrox::LivenessState* state);

// The domain (null before the run time starts) and thread attachment: attaching an attached
// thread gives its record again; detaching null does nothing.
ferrox::Domain* GetScriptingDomain();
ferrox::ThreadRecord* ScriptingAttachCurrentThread();
void ScriptingDetachThread(ferrox::ThreadRecord* thread);
