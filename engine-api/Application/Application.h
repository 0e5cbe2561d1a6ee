// OndraEngine.Application: levels, quitting, folders, platform facts, frame rate, URL opening,
// the log callback and the user-authorization answer.
#pragma once

#include "engine-api/Application/ApplicationTypes.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/String.h"

namespace OndraEngine {

class AsyncOperation;

class Application : public System::Object {
    FERROX_CLASS(Application, System::Object)
public:
    // Application/LogCallback: (condition, stackTrace, type).
    class LogCallback final
        : public ferrox::corlib::DelegateImpl<LogCallback, void, ferrox::Ref<System::String>,
                                              ferrox::Ref<System::String>, LogType> {
        FERROX_CLASS(LogCallback, System::MulticastDelegate)
    public:
        LogCallback() = default;
    };

    // The registered handler, or null.
    static inline ferrox::Ref<LogCallback> s_LogCallback;

    Application() = default;

    static void Quit();
    static std::int32_t get_loadedLevel();
    static ferrox::StringRef get_loadedLevelName();
    // Completes by the next frame; the operation object is dropped.
    static void LoadLevel(std::int32_t index);
    static ferrox::Ref<AsyncOperation> LoadLevelAsync(System::String* ferroxLevelName,
                                                      std::int32_t index, bool additive,
                                                      bool mustCompleteNextFrame);
    static std::int32_t get_levelCount();
    static bool get_isPlaying();
    static bool get_isEditor();
    static bool get_isWebPlayer();
    static RuntimePlatform get_platform();
    static ferrox::StringRef get_dataPath();
    static ferrox::StringRef get_persistentDataPath();
    static ferrox::StringRef get_temporaryCachePath();
    static ferrox::StringRef get_ondraVersion();
    static void ExternalCall(System::String* functionName, System::Array* args);
    static void OpenURL(System::String* url);
    static void set_targetFrameRate(std::int32_t value);
    static SystemLanguage get_systemLanguage();
    static NetworkReachability get_internetReachability();
    // Stores the handler (replacing any earlier one) and turns the native log hook on or off.
    static void RegisterLogCallback(LogCallback* handler);
    static void SetLogCallbackDefined(bool defined, bool threaded);
    // Called by the native log hook.
    static void CallLogCallback(System::String* logString, System::String* stackTrace,
                                LogType type);
    static void ReplyToUserAuthorizationRequest(bool reply, bool remember = false);
    static UserAuthorization GetUserAuthorizationRequestMode();
};

} // namespace OndraEngine
