/*
 * Turns script log calls into internal calls of the engine. The four message methods first make a
 * text from the message object, then go through Internal_Log with level 0, 1 or 2; exceptions and
 * lines have internal calls of their own. The methods differ in how they treat a null message,
 * which is decided by the choice between TextOrNull and TextOrRaise.
 */
#include "engine-api/Application/Debug.h"

#include "engine-api/Objects/Object.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace DebugCalls {
using Self = System::Object*;
using ferrox::InternalCall;
constinit InternalCall<void(std::int32_t, Self, Self)> s_Log{
    "OndraEngine.Debug::Internal_Log(System.Int32,System.String,OndraEngine.Object)"};
constinit InternalCall<void(Self, Self)> s_LogException{
    "OndraEngine.Debug::Internal_LogException(System.Exception,OndraEngine.Object)"};
constinit InternalCall<void(const void*, const void*, const void*, float, std::int32_t)> s_DrawLine{
    "OndraEngine.Debug::INTERNAL_CALL_DrawLine(OndraEngine.Vector3&,"
    "OndraEngine.Vector3&,OndraEngine.Color&,System.Single,System.Boolean)"};
constinit InternalCall<bool()> s_IsDebugBuild{"OndraEngine.Debug::get_isDebugBuild()"};

ferrox::StringRef TextOrNull(System::Object* message) {
    return message == nullptr ? ferrox::NewString("Null") : ferrox::corlib::ObjectToString(message);
}
ferrox::StringRef TextOrRaise(System::Object* message) {
    // The check has to come before the conversion, and it relies on the raise not returning.
    if (message == nullptr)
        ferrox::RaiseNullReference();
    return ferrox::corlib::ObjectToString(message);
}
} // namespace DebugCalls
} // namespace

void Debug::Log(System::Object* message, OndraEngine::Object* context) {
    // The new string is held by a temporary that lives until Internal_Log returns, so the raw
    // pointer stays valid for the whole call.
    Internal_Log(0, DebugCalls::TextOrNull(message).Get(), context);
}

void Debug::LogWarning(System::Object* message, OndraEngine::Object* context) {
    Internal_Log(1, DebugCalls::TextOrRaise(message).Get(), context);
}

void Debug::LogError(System::Object* message) {
    Internal_Log(2, DebugCalls::TextOrNull(message).Get(), nullptr);
}

void Debug::LogErrorWithContext(System::Object* message, OndraEngine::Object* context) {
    Internal_Log(2, DebugCalls::TextOrRaise(message).Get(), context);
}

void Debug::LogException(System::Exception* exception, OndraEngine::Object* context) {
    DebugCalls::s_LogException(exception, context);
}

void Debug::Internal_Log(std::int32_t level, System::String* msg, OndraEngine::Object* obj) {
    DebugCalls::s_Log(level, msg, obj);
}

void Debug::DrawLine(Vector3 start, Vector3 end, Color color) {
    // The script signature takes the vectors and the color by reference, so the addresses of the
    // local copies are passed; they are valid only until this method returns.
    DebugCalls::s_DrawLine(&start, &end, &color, 0.0f, 1);
}

bool Debug::get_isDebugBuild() {
    return DebugCalls::s_IsDebugBuild();
}

FERROX_DESCRIBE(Debug) {
    FERROX_METHOD(builder, Log, ferrox::kMethodStatic);
    FERROX_METHOD(builder, LogWarning, ferrox::kMethodStatic);
    FERROX_METHOD(builder, LogError, ferrox::kMethodStatic);
    // Scripts see two overloads of LogError. In C++ they have different names, so this one is
    // registered under the shared name by hand.
    builder.Def<&Debug::LogErrorWithContext>("LogError", ferrox::kMethodStatic);
    FERROX_METHOD(builder, LogException, ferrox::kMethodStatic);
    FERROX_METHOD(builder, Internal_Log, ferrox::kMethodStatic);
    FERROX_METHOD(builder, DrawLine, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_isDebugBuild, ferrox::kMethodStatic);
}

} // namespace OndraEngine
