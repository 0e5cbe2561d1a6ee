/*
 * Runs script methods for the engine and reports what they raise. A lookup walks a class and its
 * bases for a method, the argument list collects one pointer per parameter, and the invocation
 * passes both to the run time. A raised exception comes back through an out reference, is kept in
 * the invocation and, unless logException is off, goes to LogScriptingException. That function
 * gets its text from ExtractExceptionInfo, which itself uses an invocation with logging off. Set
 * the method and add the arguments in parameter order before invoking; the plain Invoke does not
 * compare their counts.
 */
#include "Ferrox/ScriptingInvocation.h"

#include "Core/Log/LogMessage.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Ferrox/ScriptingWrappers.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/String.h"
#include "ferrox/runtime/Type.h"

#include <cassert>
#include <cstring>

// Claims one index that is shared by inlineValues, arguments, argumentTypes and held. The Add
// methods call it first and return without storing when it answers -1.
int ScriptingArguments::NextEntry(std::int32_t type) {
    // Callers add at most ten arguments; a debug build stops at the eleventh, a release
    // build drops it rather than writing past the list.
    assert(count < kMaxArgs && "more than ten script arguments");
    if (count >= kMaxArgs)
        return -1;
    const int index = count++;
    argumentTypes[index] = type;
    return index;
}

void ScriptingArguments::AddBoolean(bool value) {
    const int i = NextEntry(kArgBoolean);
    if (i < 0)
        return;
    // The run time reads a one-byte bool; the cell holds 0 or 1 in its low byte.
    inlineValues[i] = value ? 1 : 0;
    // The pointer leads into this same list, so a member-wise copy of the list would still point
    // at the original's cells.
    arguments[i] = &inlineValues[i];
}

void ScriptingArguments::AddInt(std::int32_t value) {
    const int i = NextEntry(kArgInt);
    if (i < 0)
        return;
    // The value fills four of the cell's eight bytes; clearing first keeps the rest at zero.
    inlineValues[i] = 0;
    std::memcpy(&inlineValues[i], &value, sizeof value);
    arguments[i] = &inlineValues[i];
}

void ScriptingArguments::AddFloat(float value) {
    const int i = NextEntry(kArgFloat);
    if (i < 0)
        return;
    inlineValues[i] = 0;
    // Copies the bit pattern without converting: 1.0f is stored as 0x3F800000, and the method
    // reads it back as a float through the pointer.
    std::memcpy(&inlineValues[i], &value, sizeof value);
    arguments[i] = &inlineValues[i];
}

// A null text becomes an empty script string, so the method does not receive null.
void ScriptingArguments::AddString(const char* utf8) {
    const int i = NextEntry(kArgString);
    if (i < 0)
        return;
    // The counted reference is stored before the raw pointer is taken from it; it keeps the new
    // string alive for the call.
    held[i] = ferrox::NewString(utf8 != nullptr ? utf8 : "");
    arguments[i] = held[i].Get();
}

// References are passed as the object pointer itself, while value arguments are passed as the
// address of their cell.
void ScriptingArguments::AddObject(ScriptingObjectPtr object) {
    const int i = NextEntry(kArgObject);
    if (i < 0)
        return;
    held[i] = ferrox::ObjectRef(object);
    arguments[i] = object;
}

// Nothing is copied or held, so the method works on the caller's own memory. ExtractExceptionInfo
// relies on this to receive its two out parameters.
void ScriptingArguments::AddStruct(void* value) {
    const int i = NextEntry(kArgStruct);
    if (i < 0)
        return;
    arguments[i] = value;
}

void ScriptingArguments::AddArray(ScriptingArrayPtr array) {
    const int i = NextEntry(kArgArray);
    if (i < 0)
        return;
    // The cast serves only the counted reference, which takes a System::Object; the argument is
    // the array pointer unchanged.
    held[i] = ferrox::ObjectRef(reinterpret_cast<System::Object*>(array));
    arguments[i] = array;
}

// Eight bytes fill the whole cell, so no clearing is needed first.
void ScriptingArguments::AddInt64(std::int64_t value) {
    const int i = NextEntry(kArgInt64);
    if (i < 0)
        return;
    std::memcpy(&inlineValues[i], &value, sizeof value);
    arguments[i] = &inlineValues[i];
}

// Only shortens the list. Three arguments for a one-parameter method become one and the answer is
// 1; one argument for a three-parameter method stays one, the answer is 3 and MatchesMethod is
// still false.
int ScriptingArguments::AdjustArgumentCount(ScriptingMethodPtr method) {
    if (method == nullptr) {
        // There is no parameter count to fit to: keep every argument, so nothing is lost and
        // MatchesMethod still answers false for the empty method.
        LogMessage("AdjustArgumentCount: there is no method to fit the arguments to", 0, "",
                   __LINE__, kLogModeError);
        return -1;
    }
    const int params = method->ParamCount();
    if (params < count) {
        for (int i = params; i < count; ++i) {
            // Releases dropped objects at once instead of when the list is destroyed.
            held[i] = nullptr;
            arguments[i] = nullptr;
        }
        count = params;
    }
    return params;
}

// Compares counts only; the recorded argument types are not checked against the parameters.
bool ScriptingArguments::MatchesMethod(ScriptingMethodPtr method) const {
    return method != nullptr && count == method->ParamCount();
}

// Shared by both Invoke forms. A null result can mean a void method, a returned null or an
// exception, so only the out reference tells them apart.
ferrox::ObjectRef ScriptingInvocationNoArgs::Run(void* const* args,
                                                 ferrox::ExceptionRef* exceptionOut) {
    ferrox::ExceptionRef local;
    ferrox::ExceptionRef& out = exceptionOut != nullptr ? *exceptionOut : local;
    // Cleared first, so an exception left in the caller's variable by an earlier call is not taken
    // for a new one.
    out = nullptr;
    if (method == nullptr) {
        // Running the empty method is a caller error; answer "no result" rather than crash.
        assert(false && "invocation without a method");
        return nullptr;
    }
    ferrox::ObjectRef result = ferrox::Invoke(method, object, args, &out);
    if (!out)
        return result;
    // Assigned only on failure: after a later successful run the member still holds the earlier
    // exception.
    exception = out;
    // Logging does not depend on whether the caller receives the exception. Callers that report
    // failures themselves must turn logException off.
    if (logException)
        LogScriptingException(out.Get(), logContextInstanceID);
    return nullptr;
}

// Takes one of two routes: a method declared to return bool writes straight into a local, and
// other methods go through Run and have their result inspected. An empty method also takes the Run
// route, which handles it.
bool ScriptingInvocationNoArgs::RunReturnsTrue(void* const* args,
                                               ferrox::ExceptionRef* exceptionOut) {
    ferrox::ExceptionRef local;
    ferrox::ExceptionRef& out = exceptionOut != nullptr ? *exceptionOut : local;
    if (method == nullptr || method->returnType.code != ferrox::TypeCode::Boolean) {
        // Another declared result (an object that may hold a boxed bool): look at the box.
        ferrox::ObjectRef result = Run(args, &out);
        if (out || !result)
            return false;
        // The class is checked before unboxing because the box is read as a raw bool; a boxed
        // integer 1 therefore answers false.
        const ferrox::Class* cls = result->GetClass();
        if (cls == nullptr || cls->type.code != ferrox::TypeCode::Boolean)
            return false;
        return *static_cast<const bool*>(ferrox::Unbox(result.Get()));
    }
    // The caller only wants the value: it is written to a cell, no box is made.
    out = nullptr;
    bool value = false;
    if (ferrox::InvokeValue(method, object, args, &value, &out))
        return value;
    exception = out;
    if (logException)
        LogScriptingException(out.Get(), logContextInstanceID);
    return false;
}

// Passes an array of null pointers, as this class has no argument list; the method should take no
// parameters.
bool ScriptingInvocationNoArgs::InvokeReturnsTrue(ferrox::ExceptionRef* exceptionOut) {
    void* const noArgs[ScriptingArguments::kMaxArgs] = {};
    return RunReturnsTrue(noArgs, exceptionOut);
}

ferrox::ObjectRef ScriptingInvocationNoArgs::Invoke(ferrox::ExceptionRef* exceptionOut) {
    void* const noArgs[ScriptingArguments::kMaxArgs] = {};
    return Run(noArgs, exceptionOut);
}

// The exception is not handed back, but it is still stored in the member and logged if
// logException is on. Invoke is virtual, so a derived object passes its own arguments.
ferrox::ObjectRef ScriptingInvocationNoArgs::InvokeNoExceptionOut() {
    ferrox::ExceptionRef dropped;
    return Invoke(&dropped);
}

// Overloads are not told apart: the first one found is taken whatever its parameter count. A null
// class leaves the method null, which makes Check answer false.
void ScriptingInvocation::InitByName(ScriptingClassPtr klass, const char* methodName) {
    method = klass != nullptr ? ScriptingFindMethod(klass, methodName, -1) : nullptr;
}

void ScriptingInvocation::InitByFullName(const char* assemblyName, const char* ns,
                                         const char* className, const char* methodName) {
    InitByName(FindScriptingClass(assemblyName, ns, className), methodName);
}

// Passes the list as it is. Call Check or AdjustArgumentCount first when the method's parameter
// count is not certain.
ferrox::ObjectRef ScriptingInvocation::Invoke(ferrox::ExceptionRef* exceptionOut) {
    return Run(arguments.arguments, exceptionOut);
}

bool ScriptingInvocation::Check() {
    return arguments.MatchesMethod(method);
}

ferrox::ObjectRef ScriptingInvocation::InvokeNoExceptionOut() {
    ferrox::ExceptionRef dropped;
    return Invoke(&dropped);
}

// Uses this object's arguments. The base method of the same name is not virtual and passes null
// pointers instead, so call this one on the derived type.
bool ScriptingInvocation::InvokeReturnsTrue(ferrox::ExceptionRef* exceptionOut) {
    return RunReturnsTrue(arguments.arguments, exceptionOut);
}

// Null does not show whether the method ran: a failed check, a void method and an exception look
// the same here.
ferrox::ObjectRef ScriptingInvocation::InvokeChecked() {
    if (!Check())
        return nullptr;
    return InvokeNoExceptionOut();
}

// The method must not be null; it is read without a test.
bool ScriptingMethodPassesFlags(ScriptingMethodPtr method, std::uint32_t flags) {
    return ScriptingMethodMatchesSearchFlags(flags, method->IsInstance(), method->ParamCount());
}

// The this-class-only bit does not count as a modifier: flags 8 answer false, flags 9 answer true.
bool ScriptMethodHasModifiers(std::uint32_t flags) {
    return (flags & (kScriptingInstanceOnly | kScriptingStaticOnly | kScriptingNoParameters)) != 0;
}

// Flags 6 (static only and no parameters) accept a static method with 0 parameters and reject an
// instance method or one with 1 parameter. Setting both the instance and static bits rejects every
// method.
bool ScriptingMethodMatchesSearchFlags(std::uint32_t flags, bool isInstance, int paramCount) {
    if ((flags & kScriptingStaticOnly) && isInstance)
        return false;
    if ((flags & kScriptingInstanceOnly) && !isInstance)
        return false;
    if ((flags & kScriptingNoParameters) && paramCount > 0)
        return false;
    return true;
}

int ScriptingMethodGetParamCount(ScriptingMethodPtr method) {
    return method->ParamCount();
}

const ferrox::Type* ScriptingMethodGetParamType(ScriptingMethodPtr method, int index) {
    return method->ParamType(index);
}

ScriptingClassPtr ScriptingObjectGetClass(ScriptingObjectPtr object) {
    return object != nullptr ? object->GetClass() : nullptr;
}

// Stops null here, before the implementation function sees it.
ScriptingClassPtr ScriptingClassFromSystemType(ScriptingObjectPtr type) {
    return type != nullptr ? ScriptingClassFromSystemTypeImpl(type) : nullptr;
}

// Searches the class itself before its parents, so a redefined method is found ahead of the base
// version. The answer points into the class's own method list and is not a copy.
ScriptingMethodPtr ScriptingFindMethodWithFlags(ScriptingClassPtr klass, const char* name,
                                                int paramCount, std::uint32_t flags) {
    for (ScriptingClassPtr cls = klass; cls != nullptr; cls = cls->parent) {
        for (const ferrox::Method& method : cls->methods) {
            // An open generic method has no concrete type arguments yet and cannot be run, so it
            // is passed over even when its name fits.
            if (method.name != name || method.IsOpenGeneric())
                continue;
            // A count of -1 accepts any number of parameters; 0 asks for a method that has none.
            if (paramCount != -1 && method.ParamCount() != paramCount)
                continue;
            if (!ScriptingMethodPassesFlags(&method, flags))
                continue;
            return &method;
        }
        // Tested after the first class has been searched, so this bit limits the walk to klass
        // alone.
        if (flags & kScriptingThisClassOnly)
            break;
    }
    return nullptr;
}

ScriptingMethodPtr ScriptingFindMethod(ScriptingClassPtr klass, const char* name, int paramCount) {
    return ScriptingFindMethodWithFlags(klass, name, paramCount, 0);
}

ScriptingMethodPtr FindMethodInClassOrParents(ScriptingClassPtr klass, const char* name,
                                              std::uint32_t flags) {
    if (klass == nullptr)
        return nullptr;
    return ScriptingFindMethodWithFlags(klass, name, -1, flags);
}

ScriptingMethodPtr FindScriptingMethodByName(const char* assemblyName, const char* ns,
                                             const char* className, const char* methodName,
                                             std::uint32_t flags) {
    return FindMethodInClassOrParents(FindScriptingClass(assemblyName, ns, className), methodName,
                                      flags);
}

// Appends to out without clearing it, starting with klass and going up. A method redefined in a
// derived class is listed together with its base version, and open generic methods are included,
// unlike in the single-method search.
void GetScriptingMethodsMatchingFlags(ScriptingClassPtr klass, std::vector<ScriptingMethodPtr>& out,
                                      std::uint32_t flags) {
    // Only the static/instance and parameter tests apply here.
    const std::uint32_t filter =
        flags & (kScriptingInstanceOnly | kScriptingStaticOnly | kScriptingNoParameters);
    for (ScriptingClassPtr cls = klass; cls != nullptr; cls = cls->parent) {
        for (const ferrox::Method& method : cls->methods)
            if (ScriptingMethodPassesFlags(&method, filter))
                out.push_back(&method);
        if (flags & kScriptingThisClassOnly)
            break;
    }
}

// Extracts first, then puts the extra text in front, so "Load: " and "bad id" give "Load: bad id".
// A null or empty extra text leaves the message alone.
void LogScriptingException(System::Object* exception, std::int32_t contextInstanceID,
                           const char* extraText) {
    ScriptExceptionInfo info = ExtractExceptionInfo(exception);
    if (extraText != nullptr && extraText[0] != '\0')
        info.message = std::string(extraText) + info.message;
    // The record carries its own stack trace: the pre-filter hands it out unchanged.
    ScopedPrefilledStackTrace prefilled(info.processedStackTrace, info.stackTrace);
    // Must run while the scope above is alive. The scope points at strings in info, which is
    // declared earlier and so is destroyed after it.
    LogMessage(info.message, info.errorNum, info.file.c_str(), info.line, kLogModeScriptException,
               contextInstanceID);
}
