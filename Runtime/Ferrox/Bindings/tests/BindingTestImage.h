// Script classes the binding tests add to the bridge tests' engine image.
#pragma once

#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bindingtest {

// Stands for the script-side Application: records what the log callback receives.
class Application : public System::Object {
    FERROX_CLASS(Application, System::Object)
public:
    Application() = default;
    static void CallLogCallback(System::String* message, System::String* stackTrace,
                                std::int32_t type);
    static inline std::vector<std::string> s_Received;
    static inline bool s_Throw = false;
};

// Stand for the script-side notifications: the native handle is the first field.
#define BINDINGTEST_HANDLE_FIELDS(F) F(void*, m_Ptr, ferrox::kFieldPrivate)
class LocalNotification : public System::Object {
    FERROX_CLASS(LocalNotification, System::Object)
public:
    BINDINGTEST_HANDLE_FIELDS(FERROX_DECLARE_FIELD)
    LocalNotification() = default;
};
class RemoteNotification : public System::Object {
    FERROX_CLASS(RemoteNotification, System::Object)
public:
    BINDINGTEST_HANDLE_FIELDS(FERROX_DECLARE_FIELD)
    RemoteNotification() = default;
};

// Stands for the script-side game-centre leaderboard: its handle is the first field.
class GcLeaderboard : public System::Object {
    FERROX_CLASS(GcLeaderboard, System::Object)
public:
    FERROX_DECLARE_FIELD(void*, m_InternalLeaderboard, ferrox::kFieldPrivate)
    GcLeaderboard() = default;
};

} // namespace bindingtest

// The bridge tests' images, with the classes above in the engine image.
void EnsureBindingRuntime();
