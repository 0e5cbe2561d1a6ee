#include "Vornon/Client/WebRequest.h"

#include "Vornon/Client/MonotonicClock.h"
#include "ferrox/corlib/System/Threading/Thread.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <mutex>
#include <utility>

namespace Vorn::Vornon {

// The worker's half of a request: what it sends, what it received and the stop flag. The worker
// thread holds this, not the request, so dropping the request can stop and join its worker.
class WebRequestWork final : public System::Object {
    FERROX_CLASS(WebRequestWork, System::Object)
public:
    WebRequestWork() = default;

    std::string method, url;
    WebRequest::Headers headers;
    std::optional<std::string> body;
    std::atomic<bool> done{false};
    std::atomic<bool> abort{false};
    std::atomic<std::int64_t> status{0};
    std::mutex lock;
    std::optional<std::string> response;
};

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

// libcurl's progress hook: a non-zero answer ends the transfer (CURLE_ABORTED_BY_CALLBACK).
int StopWhenAborted(void* work, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<WebRequestWork*>(work)->abort.load() ? 1 : 0;
}

void GlobalInit() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

} // namespace

WebRequest::~WebRequest() {
    // A worker still there (the request timed out, or was dropped before it finished) stops
    // at its next progress report and is joined here, so no thread outlives its request.
    Abort();
    Join();
}

ferrox::Ref<WebRequest> WebRequest::Start(std::string method, std::string url, Headers headers,
                                          std::optional<std::string> body) {
    GlobalInit();
    auto request = ferrox::New<WebRequest>();
    auto work = ferrox::New<WebRequestWork>();
    work->method = std::move(method);
    work->url = std::move(url);
    work->headers = std::move(headers);
    work->body = std::move(body);
    request->m_Work = work;
    request->m_StartTicks = MonotonicTicks();
    request->m_Worker = ferrox::New<System::Threading::Thread>(&WebRequest::Run, work);
    request->m_Worker->set_IsBackground(true);
    request->m_Worker->Start();
    return request;
}

void WebRequest::Run(System::Object* state) {
    auto* work = static_cast<WebRequestWork*>(state);
    std::string response;
    long status = 0;
    CURL* curl = curl_easy_init();
    bool ok = false;
    if (curl) {
        curl_slist* list = nullptr;
        for (const auto& [name, value] : work->headers)
            list = curl_slist_append(list, (name + ": " + value).c_str());
        std::string method = work->method;
        for (char& c : method)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        curl_easy_setopt(curl, CURLOPT_URL, work->url.c_str());
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
        if (work->body) {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, work->body->c_str());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(work->body->size()));
        }
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 7000L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &StopWhenAborted);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, work);
        ok = !work->abort.load() && curl_easy_perform(curl) == CURLE_OK;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_slist_free_all(list);
        curl_easy_cleanup(curl);
    }
    {
        std::lock_guard guard(work->lock);
        if (ok)
            work->response = std::move(response);
    }
    work->status.store(status);
    work->done.store(true);
}

bool WebRequest::isDone() const {
    return m_Work && m_Work->done.load();
}

std::int64_t WebRequest::statusCode() const {
    return m_Work ? m_Work->status.load() : 0;
}

std::optional<std::string> WebRequest::text() const {
    if (!isDone())
        return std::nullopt;
    std::lock_guard guard(m_Work->lock);
    return m_Work->response;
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
    if (!isDone() && MonotonicTicks() - m_StartTicks < kTimeoutTicks)
        return false;
    // A finished worker is joined here, on the main thread; one still running is told to stop
    // and is joined when the request is released (or its owner joins it).
    if (isDone())
        Join();
    else
        Abort();
    // The callback runs once: it is released first, with whatever it holds.
    if (OnWebRequestComplete callback = std::exchange(m_OnComplete, nullptr))
        callback(*this);
    return true;
}

void WebRequest::Abort() {
    if (m_Work)
        m_Work->abort.store(true);
}

void WebRequest::Join() {
    if (!m_Worker)
        return;
    m_Worker->Join();
    m_Worker = {}; // releasing the thread object joins its native thread
}

FERROX_DESCRIBE(WebRequestWork) {
    (void)builder;
}

FERROX_DESCRIBE(WebRequest) {
    (void)builder;
}

void RegisterWebRequestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<WebRequestWork>(image, "vorn.Vornon");
    ferrox::RegisterClass<WebRequest>(image, "vorn.Vornon");
}

} // namespace Vorn::Vornon
