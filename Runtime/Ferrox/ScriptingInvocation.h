#pragma once
// Calling script methods from engine code: a typed argument list of at most ten values and
// the invocation objects that run a method through the script run time, catch a raised script
// exception and log it or hand it back. Also the method lookups by name and search flags, and
// the logging of script exceptions the engine caught. Engine code calls scripts only through
// these objects.

#include "Core/Seams/ScriptingHandles.h"
#include "ferrox/runtime/Class.h"

#include <cstdint>
#include <string>
#include <vector>

// Method search flags.
enum ScriptingMethodSearchFlags : std::uint32_t {
    kScriptingSearchAll = 0,
    kScriptingInstanceOnly = 1,
    kScriptingStaticOnly = 2,
    kScriptingNoParameters = 4,
    kScriptingThisClassOnly = 8,
};

// Argument type codes.
enum ScriptingArgumentType : std::int32_t {
    kArgBoolean = 0,
    kArgInt = 1,
    kArgFloat = 2,
    kArgString = 3,
    kArgObject = 4,
    kArgStruct = 5,
    kArgArray = 6,
    kArgInt64 = 8,
};

// An argument list. Value arguments are stored inline; objects, arrays and the strings made by
// AddString are held by counted references for as long as the list lives, so nothing relies
// on a collector scanning the native stack. No heap allocation except for AddString's string.
struct ScriptingArguments {
    static constexpr int kMaxArgs = 10;

    std::uint64_t inlineValues[kMaxArgs] = {};
    void* arguments[kMaxArgs] = {};
    std::int32_t argumentTypes[kMaxArgs] = {};
    std::int32_t count = 0;
    ferrox::ObjectRef held[kMaxArgs];

    void AddBoolean(bool value);
    void AddInt(std::int32_t value);
    void AddFloat(float value);
    void AddString(const char* utf8);
    void AddObject(ScriptingObjectPtr object);
    // The caller keeps the value alive until the call returns.
    void AddStruct(void* value);
    void AddArray(ScriptingArrayPtr array);
    void AddInt64(std::int64_t value);

    void* GetArgumentPointer(int index) const { return arguments[index]; }
    int GetCount() const { return count; }
    // Drops arguments from the end when the method takes fewer; returns its parameter count.
    // The empty method is reported and answers -1 with the list unchanged.
    int AdjustArgumentCount(ScriptingMethodPtr method);
    bool MatchesMethod(ScriptingMethodPtr method) const;

private:
    // The next entry, or -1 when the list is full (a debug build stops there).
    int NextEntry(std::int32_t type);
};

class ScriptingInvocationNoArgs {
public:
    ScriptingInvocationNoArgs() = default;
    explicit ScriptingInvocationNoArgs(ScriptingMethodPtr m) : method(m) {}
    virtual ~ScriptingInvocationNoArgs() = default;

    void InitEmpty() { method = nullptr; }
    // Runs the method; the result (boxed for values, null for void or after an exception).
    virtual ferrox::ObjectRef Invoke(ferrox::ExceptionRef* exceptionOut);
    virtual bool Check() { return true; }
    ferrox::ObjectRef InvokeNoExceptionOut();
    // True only when no exception was raised and the method returned boolean true. A method
    // declared to return bool hands its result over without a box.
    bool InvokeReturnsTrue(ferrox::ExceptionRef* exceptionOut = nullptr);

    ScriptingMethodPtr method = nullptr;
    ScriptingObjectPtr object = nullptr;
    std::int32_t logContextInstanceID = 0;
    bool logException = true;
    ferrox::ExceptionRef exception;

protected:
    ferrox::ObjectRef Run(void* const* args, ferrox::ExceptionRef* exceptionOut);
    bool RunReturnsTrue(void* const* args, ferrox::ExceptionRef* exceptionOut);
};

class ScriptingInvocation : public ScriptingInvocationNoArgs {
public:
    ScriptingInvocation() = default;
    explicit ScriptingInvocation(ScriptingMethodPtr m) : ScriptingInvocationNoArgs(m) {}

    // The method by name in the class or its bases (any parameter count); none when absent.
    void InitByName(ScriptingClassPtr klass, const char* methodName);
    void InitByFullName(const char* assemblyName, const char* ns, const char* className,
                        const char* methodName);

    ferrox::ObjectRef Invoke(ferrox::ExceptionRef* exceptionOut) override;
    // True when the argument count equals the method's parameter count.
    bool Check() override;
    ferrox::ObjectRef InvokeNoExceptionOut();
    // True only when no exception was raised and the method returned boolean true.
    bool InvokeReturnsTrue(ferrox::ExceptionRef* exceptionOut = nullptr);
    // Runs only when Check answers true; else null without a call.
    ferrox::ObjectRef InvokeChecked();
    int AdjustArgumentCount() { return arguments.AdjustArgumentCount(method); }

    ScriptingArguments arguments;
};

// Method lookups (the first match wins; derived classes hide their bases' methods).
bool ScriptingMethodPassesFlags(ScriptingMethodPtr method, std::uint32_t flags);
// True when any of the instance-only, static-only and no-parameters bits is set.
bool ScriptMethodHasModifiers(std::uint32_t flags);
// Whether a method of that kind and parameter count qualifies under the flags (the
// this-class-only bit is the searching code's).
bool ScriptingMethodMatchesSearchFlags(std::uint32_t flags, bool isInstance, int paramCount);
// Thin accessors over the run time for searching code and native callbacks.
int ScriptingMethodGetParamCount(ScriptingMethodPtr method);
// The type of parameter `index`; null past the end.
const ferrox::Type* ScriptingMethodGetParamType(ScriptingMethodPtr method, int index);
// Null for null.
ScriptingClassPtr ScriptingObjectGetClass(ScriptingObjectPtr object);
// The class a reflection type object stands for; null for null.
ScriptingClassPtr ScriptingClassFromSystemType(ScriptingObjectPtr type);
ScriptingMethodPtr ScriptingFindMethodWithFlags(ScriptingClassPtr klass, const char* name,
                                                int paramCount, std::uint32_t flags);
ScriptingMethodPtr ScriptingFindMethod(ScriptingClassPtr klass, const char* name, int paramCount);
ScriptingMethodPtr FindMethodInClassOrParents(ScriptingClassPtr klass, const char* name,
                                              std::uint32_t flags);
ScriptingMethodPtr FindScriptingMethodByName(const char* assemblyName, const char* ns,
                                             const char* className, const char* methodName,
                                             std::uint32_t flags);
void GetScriptingMethodsMatchingFlags(ScriptingClassPtr klass, std::vector<ScriptingMethodPtr>& out,
                                      std::uint32_t flags);

// Logs a script exception the engine caught (log mode 0x20104) with its script stack trace;
// the extra text goes in front of the message.
void LogScriptingException(System::Object* exception, std::int32_t contextInstanceID,
                           const char* extraText = "");
