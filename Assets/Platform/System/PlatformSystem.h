// Vorn.Platform.Logging, Events and System: a console log line, the application's moves to and
// from the background as a script event, the advertising and vendor identifiers; and the plain
// native utilities other script classes call directly (the vendor identifier as an owned copy,
// the abort of the assertion handler, the preferred language, the network status, the
// process's memory). Main thread.
#pragma once

#include "seams/ServiceSlot.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Vorn::Platform {

// The native entry points.
class SystemPlatform {
public:
    // 1: the application went to the background; 0: it is about to return.
    using SuspendCallback = void (*)(int suspended);
    virtual ~SystemPlatform() = default;
    virtual void PlatformLogToConsole(const char* message) = 0;
    virtual void PlatformSystemEventsInit(SuspendCallback callback) = 0;
    // 1 tracking allowed, 0 not, -1 no advertising-identifier service.
    virtual int PlatformGetAdvertisingTrackingEnabled() = 0;
    // UUID texts kept by the native side (valid during the call); null when there is none.
    virtual const char* PlatformGetAdvertisingIdentifier() = 0;
    virtual const char* PlatformGetIdentifierForVendor() = 0;
    // A heap copy (free with std::free) of the vendor identifier; null without one.
    virtual char* _getIdentifierForVendor() = 0;
    [[noreturn]] virtual void Vorn_Diagnostics_Abort() = 0;
    // The preferred language's code: its length, the size needed (NULL buffer), -1 bad
    // arguments or no language, -2 buffer too small, -3 copy failed.
    virtual int Vorn_Localization_GetLocale(int bufferLength, char* buffer) = 0;
    // 0 not reachable, 1 cellular, 2 Wi-Fi.
    virtual int NetworkStatus() = 0;
    // The resident size in bytes; -1 when the kernel refuses.
    virtual int MT_GetCurrentMemoryBytes() = 0;
};

// No device facilities: nothing logged, no events, no identifiers or language, not reachable,
// memory unknown; the abort still ends the process.
class NullSystemPlatform final : public SystemPlatform {
public:
    void PlatformLogToConsole(const char*) override {}
    void PlatformSystemEventsInit(SuspendCallback) override {}
    int PlatformGetAdvertisingTrackingEnabled() override { return -1; }
    const char* PlatformGetAdvertisingIdentifier() override { return nullptr; }
    const char* PlatformGetIdentifierForVendor() override { return nullptr; }
    char* _getIdentifierForVendor() override { return nullptr; }
    [[noreturn]] void Vorn_Diagnostics_Abort() override;
    int Vorn_Localization_GetLocale(int, char*) override { return -1; }
    int NetworkStatus() override { return 0; }
    int MT_GetCurrentMemoryBytes() override { return -1; }
};

ServiceSlot<SystemPlatform>& SystemPlatformSlot();

class Logging {
public:
    static void LogToConsole(const std::string& message);
};

class Events {
public:
    using SuspendHandler = std::function<void(bool suspended)>;
    // Returns a token for the removal.
    static int add_onApplicationSuspend(SuspendHandler handler);
    static void remove_onApplicationSuspend(int token);
    // Called from native code (SuspendEventCallback): raises onApplicationSuspend.
    static void Callback(bool suspended);
    // Runs the class initialisation again with the kit installed now (tests).
    static void ResetForTests();

private:
    static void EnsureInitialised();
};

class System {
public:
    static std::optional<bool> AdvertisingTrackingEnabled();
    static std::optional<std::string> AdvertisingIdentifier();
    static std::optional<std::string> IdentifierForVendor();
};

} // namespace Vorn::Platform
