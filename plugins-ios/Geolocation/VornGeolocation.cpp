#include "Geolocation/VornGeolocation.h"

#include "Core/Log/LogMessage.h"
#include "Host/MainRunLoop.h"
#include "Host/NotificationCenter.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace Tarnwick::Plugins {
namespace {

constexpr std::size_t kReplyLimit = 1 << 20; // a location fits in far less

struct Transfer {
    std::string body;
    std::atomic<bool>* cancelled;
    bool tooLong = false;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    if (transfer->body.size() + size * count > kReplyLimit) {
        transfer->tooLong = true;
        return 0;
    }
    transfer->body.append(data, size * count);
    return size * count;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancelled->load() ? 1 : 0;
}

void EngineLog(const std::string& line) {
    ONDRA_LOG(line);
}

} // namespace

VornGeolocationService::VornGeolocationService(std::string serviceURL, std::int32_t instanceId,
                                               Vorn::Geolocation::GeolocationCallback callback,
                                               LogSink log)
    : m_URL(std::move(serviceURL)), m_Id(instanceId), m_Callback(callback),
      m_Log(log ? std::move(log) : LogSink(&EngineLog)) {}

VornGeolocationService::~VornGeolocationService() {
    m_Cancelled->store(true);
    if (m_Thread.joinable())
        m_Thread.join();
}

void VornGeolocationService::Start() {
    if (m_Thread.joinable())
        return;
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_Thread = std::thread(
        [url = m_URL, id = m_Id, callback = m_Callback, log = m_Log, cancelled = m_Cancelled] {
            Transfer transfer{{}, cancelled.get()};
            std::string error;
            CURL* curl = curl_easy_init();
            if (!curl) {
                error = "cannot start a request";
            } else {
                curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
                curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
                curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
                curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
                curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
                curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
                curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
                curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
                curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
                curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
                curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
                const CURLcode code = curl_easy_perform(curl);
                long status = 0;
                curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
                curl_easy_cleanup(curl);
                if (transfer.tooLong)
                    error = "the reply is longer than " + std::to_string(kReplyLimit) + " bytes";
                else if (code != CURLE_OK)
                    error = curl_easy_strerror(code);
                else if (status >= 400)
                    error = "the service answered " + std::to_string(status);
            }
            if (cancelled->load())
                return; // replaced or torn down: nobody waits for this reply
            if (!error.empty())
                log("[Geolocation] Error connecting to the service: " + error);
            const bool ok = error.empty();
            std::string text = ok ? std::move(transfer.body) : std::move(error);
            // Both the analytics client and the script side are served on the main thread.
            Platform::GetMainRunLoop().Post([id, ok, text = std::move(text), callback] {
                if (ok)
                    Platform::DefaultNotificationCenter().Post("VornGotGeolocation",
                                                               {{"ServiceReply", text}});
                if (callback)
                    callback(id, ok, text.c_str());
            });
        });
}

VornGeolocationKit::VornGeolocationKit(VornGeolocationService::LogSink log)
    : m_Log(std::move(log)) {}

void VornGeolocationKit::SetCallback(Vorn::Geolocation::GeolocationCallback callback) {
    m_Callback = callback;
}

void VornGeolocationKit::Init(const char* url, std::int32_t instanceId) {
    m_Services.erase(instanceId);
    m_Services[instanceId] =
        std::make_unique<VornGeolocationService>(url ? url : "", instanceId, m_Callback, m_Log);
}

void VornGeolocationKit::Start(std::int32_t instanceId) {
    const auto found = m_Services.find(instanceId);
    if (found != m_Services.end())
        found->second->Start();
}

} // namespace Tarnwick::Plugins
