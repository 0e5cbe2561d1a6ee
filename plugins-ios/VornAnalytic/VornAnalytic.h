// The native analytics client: turns every event into a JSON record and hands it to the cloud
// record stream wrapper under the stream named at session start. Besides the script events it
// records the application's life: install, start, session start and stop, a crash of the
// previous run, a heartbeat, the store country and the IP geolocation reply.
//
// Everything runs on the main thread: the entry points, the application notifications, the
// timers, and the identity callback (posted to the main run loop). Kits that answer on other
// threads post their notifications through the main run loop too, so the client needs no lock.
#pragma once

#include "VornAnalytic/AnalyticsRecord.h"
#include "VornAnalytic/VornAWSWrapper.h"

#include "Host/NotificationCenter.h"
#include "Platform/VornAnalytic/VornAnalyticNative.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tarnwick::Platform {
class TypedFileStore;
} // namespace Tarnwick::Platform

namespace Tarnwick::Plugins {

inline constexpr const char* kProductsResponseNotification = "VornGotResponseForProductsRequest";
inline constexpr const char* kGeolocationNotification = "VornGotGeolocation";
inline constexpr const char* kApplicationWillEnterForeground =
    "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* kApplicationDidEnterBackground =
    "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* kMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";

// A repeating timer; destroying it stops it.
class RepeatingTimer {
public:
    virtual ~RepeatingTimer() = default;
};
using TimerFactory =
    std::function<std::unique_ptr<RepeatingTimer>(int seconds, std::function<void()> fired)>;
// A timer thread that posts each firing to the main run loop.
std::unique_ptr<RepeatingTimer> MakeRunLoopTimer(int seconds, std::function<void()> fired);

struct VornAnalyticEnvironment {
    // The user defaults ("APP_INSTALLED", "SessionIsActive"); required.
    Platform::TypedFileStore* userDefaults = nullptr;
    // Seconds since 1970; the system clock when empty.
    std::function<double()> now;
    // The bundle's "CFBundleShortVersionString" and "CFBundleVersion".
    std::string shortVersion;
    std::string buildVersion;
    // The interfaces whose address is "client_ip": wireless first, then cellular.
    std::string wirelessInterface = "en0";
    std::string cellularInterface = "pdp_ip0";
    TimerFactory timers;
    AnalyticsLogSink log;
    // The vendor identifier as UUID text; the device profile's (or one made for the process)
    // when empty.
    std::function<std::string()> vendorIdentifier;
    // Where records go instead of a cloud stream wrapper (benchmarks, tests); not owned.
    RecordStream* stream = nullptr;
};

class VornAnalytic final : public VornAWSFeedback {
public:
    explicit VornAnalytic(VornAnalyticEnvironment environment);
    ~VornAnalytic() override;
    VornAnalytic(const VornAnalytic&) = delete;
    VornAnalytic& operator=(const VornAnalytic&) = delete;

    // The entry points.
    void StartSession(std::int32_t region, const char* accountId, const char* identityPoolId,
                      const char* unauthRoleArn, const char* authRoleArn, bool enableDebugLog,
                      const char* streamName, const char* appName, const char* environment);
    void LogScriptEvent(const char* name, const char* st1, const char* st2, const char* st3,
                        std::int32_t level, std::int32_t val, const char* const* stringKeys,
                        const char* const* stringValues, std::uint32_t stringPairsCount,
                        const char* const* numKeys, const double* values,
                        std::uint32_t numPairsCount);
    // Null while the identity is unknown; valid until the next call.
    const char* GetUserID();
    void SetHeartbeatPeriod(std::int32_t seconds);
    void TrackRevenue(std::int32_t val);

    // The life-cycle handlers.
    void Suspended();
    void Resumed();
    void MemoryWarningReceived();
    void CognitoLoggedIn() override;
    void TimerFired();
    void ProductsValidated(const Platform::UserInfo& info);
    void GeolocationAcquired(const Platform::UserInfo& info);

    RecordStream* Stream() const;
    const std::string& DefaultStreamName() const { return m_DefaultStreamName; }
    static std::string ClientAddress(const std::string& wireless, const std::string& cellular);

private:
    struct Record;
    Record NewRecord(const char* eventType, bool withAddress) const;
    void Send(Record& record);
    void LogCustom(const char* name, const char* st1, const char* st2, const char* st3,
                   std::int64_t level, std::int64_t value, const std::string* jsonData);

    VornAnalyticEnvironment m_Env;
    std::string m_SystemInfo; // pre-rendered pairs
    std::string m_CommonFields;
    std::unique_ptr<VornAWSWrapper> m_Aws;
    std::string m_DefaultStreamName;
    std::unique_ptr<RepeatingTimer> m_HeartbeatTimer;
    std::int32_t m_MemoryWarnings = 0;
    std::vector<int> m_Observers;
    int m_ProductsObserver = 0;
    std::string m_UserIdText;
    bool m_HasUserId = false;
};

// The native half installed in the script side's slot; it drives one client.
class VornAnalyticNativeKit final : public Vorn::VornAnalytic::VornAnalyticNative {
public:
    explicit VornAnalyticNativeKit(VornAnalytic& client) : m_Client(client) {}
    void StartSession(std::int32_t region, const char* accountId, const char* identityPoolId,
                      const char* unauthRoleArn, const char* authRoleArn, bool enableDebugLog,
                      const char* streamName, const char* appName,
                      const char* environment) override;
    void LogEvent(const char* name, const char* st1, const char* st2, const char* st3,
                  std::int32_t level, std::int32_t val, const char* const* stringKeys,
                  const char* const* stringValues, std::uint32_t stringPairsCount,
                  const char* const* numKeys, const double* values,
                  std::uint32_t numPairsCount) override;
    const char* GetUserID() override { return m_Client.GetUserID(); }
    void SetHeartbeatPeriod(std::int32_t seconds) override { m_Client.SetHeartbeatPeriod(seconds); }
    void TrackRevenue(std::int32_t val) override { m_Client.TrackRevenue(val); }

private:
    VornAnalytic& m_Client;
};

} // namespace Tarnwick::Plugins
