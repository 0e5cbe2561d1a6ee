// The native half of the device and system bridges. The facts come from the host's sources:
// the preferred language from the device profile (what the engine's system language reads),
// the identifiers from the application layer's device facts (handed over as functions, since
// that layer sits above this one), the network status from the reachability watcher, the
// memory from the kernel. Suspend events follow the host's notification centre.
#pragma once

#include "Platform/System/PlatformSystem.h"

#include <string>

namespace Tarnwick::Plugins {

// Where the identifiers come from; a null function: the device offers none.
struct DeviceIdentifierSources {
    const char* (*vendorIdentifier)() = nullptr;
    // The advertising identifier as the device facts give it (all zeros while tracking is off).
    const char* (*advertisingIdentifier)() = nullptr;
    bool (*advertisingTrackingEnabled)() = nullptr;
};

// The language code of a locale identifier ("en-GB" gives "en"; "zh" keeps the whole
// identifier, "zh-Hant"); empty when it has none.
std::string LanguageCodeOfIdentifier(const std::string& identifier);

class HostSystem final : public Vorn::Platform::SystemPlatform {
public:
    explicit HostSystem(DeviceIdentifierSources sources = {}) : m_Sources(sources) {}
    ~HostSystem() override;

    void PlatformLogToConsole(const char* message) override;
    // Replaces the events object of an earlier call: only the newest callback hears.
    void PlatformSystemEventsInit(SuspendCallback callback) override;
    int PlatformGetAdvertisingTrackingEnabled() override;
    const char* PlatformGetAdvertisingIdentifier() override;
    const char* PlatformGetIdentifierForVendor() override;
    char* _getIdentifierForVendor() override;
    [[noreturn]] void Vorn_Diagnostics_Abort() override;
    int Vorn_Localization_GetLocale(int bufferLength, char* buffer) override;
    int NetworkStatus() override;
    int MT_GetCurrentMemoryBytes() override;
    // Leaves the notification centre (also when destroyed); the callback hears nothing more.
    void StopSystemEvents();

private:
    DeviceIdentifierSources m_Sources;
    std::string m_Kept; // the last identifier text handed out
    int m_Tokens[2] = {0, 0};
    SuspendCallback m_Callback = nullptr;
};

} // namespace Tarnwick::Plugins
