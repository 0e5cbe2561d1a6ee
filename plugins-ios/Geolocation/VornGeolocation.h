// Native half of the geolocation bridge: one GET of the service URL per request, on a thread
// of its own with libcurl. The outcome reaches the main thread through the main run loop: the
// reply as the "VornGotGeolocation" notification (for the analytics client) and, with the
// outcome, through the script side's callback.
#pragma once

#include "Platform/Geolocation/GeolocationNative.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace Tarnwick::Plugins {

class VornGeolocationService {
public:
    using LogSink = std::function<void(const std::string&)>;
    VornGeolocationService(std::string serviceURL, std::int32_t instanceId,
                           Vorn::Geolocation::GeolocationCallback callback, LogSink log);
    // Cancels a running request and waits for its thread.
    ~VornGeolocationService();
    VornGeolocationService(const VornGeolocationService&) = delete;
    VornGeolocationService& operator=(const VornGeolocationService&) = delete;

    // Sends the request (once).
    void Start();
    const std::string& ServiceURL() const { return m_URL; }

private:
    std::string m_URL;
    std::int32_t m_Id;
    Vorn::Geolocation::GeolocationCallback m_Callback;
    LogSink m_Log;
    std::shared_ptr<std::atomic<bool>> m_Cancelled = std::make_shared<std::atomic<bool>>(false);
    std::thread m_Thread;
};

class VornGeolocationKit final : public Vorn::Geolocation::GeolocationNative {
public:
    explicit VornGeolocationKit(VornGeolocationService::LogSink log = {});
    void SetCallback(Vorn::Geolocation::GeolocationCallback callback) override;
    void Init(const char* url, std::int32_t instanceId) override;
    void Start(std::int32_t instanceId) override;
    // Cancels every request.
    void Clear() { m_Services.clear(); }

private:
    Vorn::Geolocation::GeolocationCallback m_Callback = nullptr;
    VornGeolocationService::LogSink m_Log;
    std::map<std::int32_t, std::unique_ptr<VornGeolocationService>> m_Services;
};

} // namespace Tarnwick::Plugins
