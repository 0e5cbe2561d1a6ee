// Native half of the second analytics service's bridge: adds the device facts to each event,
// runs the service's session with the application's life (start, stop on the background, the
// launch count, a crash of the previous run) and calls the service's kit. Main thread only.
#pragma once

#include "KontagentKit/KontagentKit.h"
#include "Platform/Kontagent/KontagentNative.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tarnwick::Platform {
class TypedFileStore;
} // namespace Tarnwick::Platform

namespace Tarnwick::Plugins {

struct KontagentEnvironment {
    // The user defaults (start count under the key, the crash flag); required.
    Platform::TypedFileStore* userDefaults = nullptr;
    // Seconds since 1970; the system clock when empty.
    std::function<double()> now;
    // The hardware model ("hw.machine"); the device profile's model when empty.
    std::string hardwareModel;
    // The vendor identifier as UUID text; the device profile's when empty.
    std::function<std::string()> vendorIdentifier;
    // The country of the current locale.
    std::string country = "US";
};

class KontagentBridge final : public Vorn::Kontagent::KontagentNative {
public:
    // The user-defaults key of the crash flag.
    static constexpr const char* kCrashFlagKey = "KontagentSessionCrashFlag";

    explicit KontagentBridge(KontagentEnvironment environment);
    ~KontagentBridge() override;
    KontagentBridge(const KontagentBridge&) = delete;
    KontagentBridge& operator=(const KontagentBridge&) = delete;

    void StartSession(const char* apiKey, bool testMode, const char* appVersion) override;
    void CustomEvent(const char* name, const char* st1, const char* st2, const char* st3,
                     const char* level, const char* val, const char* data) override;
    void RevenueTracking(std::int32_t val) override;
    const char* GetUserID() override;

    // The lifetime handler.
    void EnterBackground();
    void EnterForeground();
    void ReceiveMemoryWarning();

    // The vendor identifier's first 8 bytes XORed with its last 8, read as a little-endian
    // unsigned 64-bit integer, in decimal.
    static std::string SenderId(const std::array<std::uint8_t, 16>& vendorIdentifier);
    // The 16 bytes of a UUID text; all zeros when the text is not a UUID.
    static std::array<std::uint8_t, 16> UuidBytes(const std::string& text);
    // Inserts "key":"value" before the last character of a JSON object text.
    static std::string InsertPair(std::string json, const std::string& key,
                                  const std::string& value);

private:
    void RunSessionStart(bool first);
    void WriteCrashFlag(std::int32_t value);
    void Send(const std::string& name, const Platform::Kontagent::ParameterMap& parameters);

    KontagentEnvironment m_Env;
    bool m_Started = false;
    std::string m_ApiKey;
    bool m_TestMode = false;
    std::string m_SenderId;
    std::string m_Version;
    std::string m_OsVersion;
    std::string m_DeviceVersion;
    double m_SessionStart = 0;
    std::int32_t m_MemoryWarnings = 0;
    std::vector<int> m_Observers;
};

} // namespace Tarnwick::Plugins
