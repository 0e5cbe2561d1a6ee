#include "Vornon/Client/WebRequest.h"

#include "Vornon/Client/MonotonicClock.h"
#include "ferrox/corlib/System/Threading/Thread.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <curl/curl.h>

#include <cctype>
#include <utility>

namespace Vorn::Vornon {

namespace {

constexpr std::int64_t kTimeoutTicks = 70'000'000; // 7 s

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* out) {
    auto* body = static_cast<std::string*>(out);
    const std::size_t n = size * count;
    if (body->size() + n > (16u << 20))
        return 0; // a load-balancer reply is small: refuse anything huge
    body->append(data, n);
    return n;
}

void GlobalInit() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

} // namespace

WebRequest::~WebRequest() = default;

ferrox::Ref<WebRequest> WebRequest::Start(std::string method, std::string url, Headers headers,
                                          std::optional<std::string> body) {
    GlobalInit();
    auto request = ferrox::New<WebRequest>();
    request->m_Method = std::move(method);
    request->m_Url = std::move(url);
    request->m_Headers = std::move(headers);
    request->m_Body = std::move(body);
    request->m_StartTicks = MonotonicTicks();
    request->m_Worker = ferrox::New<System::Threading::Thread>(&WebRequest::Run, request);
    request->m_Worker->set_IsBackground(true);
    request->m_Worker->Start();
    return request;
}

void WebRequest::Run(System::Object* self) {
    auto* request = static_cast<WebRequest*>(self);
    std::string response;
    long status = 0;
    CURL* curl = curl_easy_init();
    bool ok = false;
    if (curl) {
        curl_slist* list = nullptr;
        for (const auto& [name, value] : request->m_Headers)
            list = curl_slist_append(list, (name + ": " + value).c_str());
        std::string method = request->m_Method;
        for (char& c : method)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        curl_easy_setopt(curl, CURLOPT_URL, request->m_Url.c_str());
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
        if (request->m_Body) {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request->m_Body->c_str());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE,
                             static_cast<long>(request->m_Body->size()));
        }
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 7000L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        ok = curl_easy_perform(curl) == CURLE_OK;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_slist_free_all(list);
        curl_easy_cleanup(curl);
    }
    {
        std::lock_guard guard(request->m_Lock);
        if (ok)
            request->m_Response = std::move(response);
    }
    request->m_Status.store(status);
    request->m_Done.store(true);
}

std::optional<std::string> WebRequest::text() const {
    if (!m_Done.load())
        return std::nullopt;
    std::lock_guard guard(m_Lock);
    return m_Response;
}

void WebRequest::set_onWebRequestComplete(
    OnWebRequestComplete callback, const std::function<void(std::function<bool()>)>& registerPoll) {
    const bool first = !m_OnComplete;
    m_OnComplete = std::move(callback);
    if (first && registerPoll) {
        ferrox::Ref<WebRequest> self(this);
        registerPoll([self] { return self->CompleteCallback(); });
    }
}

bool WebRequest::CompleteCallback() {
    if (!m_Done.load() && MonotonicTicks() - m_StartTicks < kTimeoutTicks)
        return false;
    // A finished worker is joined here, on the main thread, so no thread outlives its request.
    if (m_Done.load() && m_Worker) {
        Join();
        m_Worker = {}; // the thread object (which holds this request) goes and joins its thread
    }
    // The callback runs once: it is released first, with whatever it holds.
    if (OnWebRequestComplete callback = std::exchange(m_OnComplete, nullptr))
        callback(*this);
    return true;
}

void WebRequest::Join() {
    if (!m_Worker)
        return;
    m_Worker->Join();
    // Releasing the thread object joins its native thread; it holds this request, so the
    // request is kept alive until the member returns.
    ferrox::Ref<WebRequest> keep(this);
    m_Worker = {};
}

FERROX_DESCRIBE(WebRequest) {
    (void)builder;
}

void RegisterWebRequestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<WebRequest>(image, "vorn.Vornon");
}

} // namespace Vorn::Vornon
