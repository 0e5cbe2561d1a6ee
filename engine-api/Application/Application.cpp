/*
 * Forwards the script-visible application calls to the engine through a table of internal calls,
 * each bound by the text signature of its script method. The methods convert at this border: bool
 * arguments go out as 0 or 1, returned integers become enumerations and returned objects become
 * strings. The log callback runs the other way: RegisterLogCallback stores a handler and switches
 * the native hook, and CallLogCallback passes incoming messages to that handler. The describe
 * blocks at the end list the members for the script run time.
 */
#include "engine-api/Application/Application.h"

#include "engine-api/Behaviours/AsyncOperation.h"
#include "engine-api/Objects/Object.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace ApplicationCalls {
using Self = System::Object*;
using ferrox::InternalCall;
using ferrox::ObjectRef;
// The C++ signature of an entry and its text signature have to agree in the number and order of
// arguments. constinit makes the compiler reject an entry that needs code to run at start-up, so
// the table is ready before any dynamic initialiser uses it.
constinit InternalCall<void()> s_Quit{"OndraEngine.Application::Quit()"};
constinit InternalCall<std::int32_t()> s_LoadedLevel{"OndraEngine.Application::get_loadedLevel()"};
constinit InternalCall<ObjectRef()> s_LoadedLevelName{
    "OndraEngine.Application::get_loadedLevelName()"};
// Self is just an object pointer and stands for the System.String argument; the method is static,
// so no instance is passed. The two Boolean parameters are declared as 32-bit integers, hence the
// conversion in the caller.
constinit InternalCall<ObjectRef(Self, std::int32_t, std::int32_t, std::int32_t)> s_LoadLevelAsync{
    "OndraEngine.Application::LoadLevelAsync(System.String,System.Int32,System.Boolean,"
    "System.Boolean)"};
constinit InternalCall<std::int32_t()> s_LevelCount{"OndraEngine.Application::get_levelCount()"};
constinit InternalCall<bool()> s_IsPlaying{"OndraEngine.Application::get_isPlaying()"};
constinit InternalCall<bool()> s_IsEditor{"OndraEngine.Application::get_isEditor()"};
constinit InternalCall<bool()> s_IsWebPlayer{"OndraEngine.Application::get_isWebPlayer()"};
constinit InternalCall<std::int32_t()> s_Platform{"OndraEngine.Application::get_platform()"};
constinit InternalCall<ObjectRef()> s_DataPath{"OndraEngine.Application::get_dataPath()"};
constinit InternalCall<ObjectRef()> s_PersistentDataPath{
    "OndraEngine.Application::get_persistentDataPath()"};
constinit InternalCall<ObjectRef()> s_TemporaryCachePath{
    "OndraEngine.Application::get_temporaryCachePath()"};
constinit InternalCall<ObjectRef()> s_Version{"OndraEngine.Application::get_ondraVersion()"};
constinit InternalCall<void(Self)> s_OpenURL{"OndraEngine.Application::OpenURL(System.String)"};
constinit InternalCall<void(std::int32_t)> s_TargetFrameRate{
    "OndraEngine.Application::set_targetFrameRate(System.Int32)"};
constinit InternalCall<std::int32_t()> s_SystemLanguage{
    "OndraEngine.Application::get_systemLanguage()"};
constinit InternalCall<std::int32_t()> s_Reachability{
    "OndraEngine.Application::get_internetReachability()"};
constinit InternalCall<void(std::int32_t, std::int32_t)> s_SetLogCallbackDefined{
    "OndraEngine.Application::SetLogCallbackDefined(System.Boolean,System.Boolean)"};
constinit InternalCall<void(std::int32_t, std::int32_t)> s_ReplyToAuthorization{
    "OndraEngine.Application::ReplyToUserAuthorizationRequest(System.Boolean,System.Boolean)"};
constinit InternalCall<std::int32_t()> s_AuthorizationMode{
    "OndraEngine.Application::GetUserAuthorizationRequestMode_Internal()"};

// The cast is not checked at run time, so this may only be used on calls whose script signature
// returns a string; a null object stays a null string. The argument is usually a temporary, which
// lives until the caller's return value has been built.
ferrox::StringRef AsString(const ObjectRef& text) {
    return ferrox::StringRef(static_cast<System::String*>(text.Get()));
}
} // namespace ApplicationCalls
} // namespace

void Application::Quit() {
    ApplicationCalls::s_Quit();
}
std::int32_t Application::get_loadedLevel() {
    return ApplicationCalls::s_LoadedLevel();
}
ferrox::StringRef Application::get_loadedLevelName() {
    return ApplicationCalls::AsString(ApplicationCalls::s_LoadedLevelName());
}
void Application::LoadLevel(std::int32_t index) {
    // LoadLevel(3) reaches the internal call as (null, 3, 0, 1): no name, index 3, not additive,
    // done by the next frame.
    LoadLevelAsync(nullptr, index, false, true);
}
ferrox::Ref<AsyncOperation> Application::LoadLevelAsync(System::String* ferroxLevelName,
                                                        std::int32_t index, bool additive,
                                                        bool mustCompleteNextFrame) {
    // The raw pointer from Get() stays valid during the conversion because the temporary holding
    // the returned object lives to the end of the full expression.
    return As<AsyncOperation>(ApplicationCalls::s_LoadLevelAsync(ferroxLevelName, index,
                                                                 additive ? 1 : 0,
                                                                 mustCompleteNextFrame ? 1 : 0)
                                  .Get());
}
std::int32_t Application::get_levelCount() {
    return ApplicationCalls::s_LevelCount();
}
bool Application::get_isPlaying() {
    return ApplicationCalls::s_IsPlaying();
}
bool Application::get_isEditor() {
    return ApplicationCalls::s_IsEditor();
}
bool Application::get_isWebPlayer() {
    return ApplicationCalls::s_IsWebPlayer();
}
RuntimePlatform Application::get_platform() {
    // The cast does no range check: 7 becomes WindowsEditor, while a number without a constant,
    // such as 6, is kept as it is. Code that switches on the result needs a default case.
    return static_cast<RuntimePlatform>(ApplicationCalls::s_Platform());
}
ferrox::StringRef Application::get_dataPath() {
    return ApplicationCalls::AsString(ApplicationCalls::s_DataPath());
}
ferrox::StringRef Application::get_persistentDataPath() {
    return ApplicationCalls::AsString(ApplicationCalls::s_PersistentDataPath());
}
ferrox::StringRef Application::get_temporaryCachePath() {
    return ApplicationCalls::AsString(ApplicationCalls::s_TemporaryCachePath());
}
ferrox::StringRef Application::get_ondraVersion() {
    return ApplicationCalls::AsString(ApplicationCalls::s_Version());
}
void Application::ExternalCall(System::String* /*functionName*/, System::Array* /*args*/) {}
void Application::OpenURL(System::String* url) {
    ApplicationCalls::s_OpenURL(url);
}
void Application::set_targetFrameRate(std::int32_t value) {
    ApplicationCalls::s_TargetFrameRate(value);
}
SystemLanguage Application::get_systemLanguage() {
    return static_cast<SystemLanguage>(ApplicationCalls::s_SystemLanguage());
}
NetworkReachability Application::get_internetReachability() {
    return static_cast<NetworkReachability>(ApplicationCalls::s_Reachability());
}

void Application::RegisterLogCallback(LogCallback* handler) {
    // The handler is stored before the hook is switched on, so a message that arrives at once
    // already finds it. With null the field is cleared first, and a message that comes in before
    // the hook is off is dropped by the null check in CallLogCallback.
    s_LogCallback = ferrox::Ref<LogCallback>(handler);
    SetLogCallbackDefined(handler != nullptr, false);
}

void Application::SetLogCallbackDefined(bool defined, bool threaded) {
    ApplicationCalls::s_SetLogCallbackDefined(defined ? 1 : 0, threaded ? 1 : 0);
}

void Application::CallLogCallback(System::String* logString, System::String* stackTrace,
                                  LogType type) {
    // The local reference keeps hold of the handler during the call, even if the handler itself
    // calls RegisterLogCallback and replaces the static field.
    ferrox::Ref<LogCallback> handler = s_LogCallback;
    if (handler == nullptr)
        return;
    handler->Invoke(ferrox::StringRef(logString), ferrox::StringRef(stackTrace), type);
}

void Application::ReplyToUserAuthorizationRequest(bool reply, bool remember) {
    ApplicationCalls::s_ReplyToAuthorization(reply ? 1 : 0, remember ? 1 : 0);
}

UserAuthorization Application::GetUserAuthorizationRequestMode() {
    // The script name bound for this call ends in _Internal, unlike the method. The result is a
    // set of bits, so 3 means WebCam and Microphone together.
    return static_cast<UserAuthorization>(ApplicationCalls::s_AuthorizationMode());
}

FERROX_DESCRIBE(Application::LogCallback) {
    DescribeInvoke(builder);
}

FERROX_DESCRIBE(Application) {
    // The field is recorded by its address, so scripts and C++ share one variable. It is described
    // as private although it is public in C++. A method added to the class needs its own entry
    // below to be described to the run time.
    builder.AddStaticField("s_LogCallback", &s_LogCallback,
                           ferrox::kFieldPrivate | ferrox::kFieldStatic);
    FERROX_METHOD(builder, Quit, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_loadedLevel, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_loadedLevelName, ferrox::kMethodStatic);
    FERROX_METHOD(builder, LoadLevel, ferrox::kMethodStatic);
    FERROX_METHOD(builder, LoadLevelAsync, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_levelCount, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_isPlaying, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_isEditor, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_isWebPlayer, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_platform, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_dataPath, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_persistentDataPath, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_temporaryCachePath, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_ondraVersion, ferrox::kMethodStatic);
    FERROX_METHOD(builder, ExternalCall, ferrox::kMethodStatic);
    FERROX_METHOD(builder, OpenURL, ferrox::kMethodStatic);
    FERROX_METHOD(builder, set_targetFrameRate, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_systemLanguage, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_internetReachability, ferrox::kMethodStatic);
    FERROX_METHOD(builder, RegisterLogCallback, ferrox::kMethodStatic);
    FERROX_METHOD(builder, SetLogCallbackDefined, ferrox::kMethodStatic);
    FERROX_METHOD(builder, CallLogCallback, ferrox::kMethodStatic);
    FERROX_METHOD(builder, ReplyToUserAuthorizationRequest, ferrox::kMethodStatic);
    FERROX_METHOD(builder, GetUserAuthorizationRequestMode, ferrox::kMethodStatic);
}

} // namespace OndraEngine
