// One HTTP/1.1 request (libcurl) run on a worker thread, completed on the main thread: the
// owner polls CompleteCallback once per frame (the backend client's conditional callbacks)
// until it reports done. A request unfinished after 7 s completes without a response.
#pragma once

#include "ferrox/runtime/Declare.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace System::Threading {
class Thread;
}

namespace Vorn::Vornon {

class WebRequest final : public System::Object {
    FERROX_CLASS(WebRequest, System::Object)
public:
    using OnWebRequestComplete = std::function<void(WebRequest&)>;
    using Headers = std::vector<std::pair<std::string, std::string>>;

    WebRequest() = default;
    ~WebRequest() override;
    // Creates and starts the request ("get", "post", ...).
    static ferrox::Ref<WebRequest> Start(std::string method, std::string url, Headers headers = {},
                                         std::optional<std::string> body = std::nullopt);

    bool isDone() const { return m_Done.load(); }
    // The body as UTF-8 text when the request finished with a response; absent otherwise.
    std::optional<std::string> text() const;
    std::int64_t statusCode() const { return m_Status.load(); }
    // Stores the callback; the first one also asks `registerPoll` to poll CompleteCallback.
    void set_onWebRequestComplete(OnWebRequestComplete callback,
                                  const std::function<void(std::function<bool()>)>& registerPoll);
    // True once the request finished or 7 s passed on the monotonic clock (the callback ran).
    bool CompleteCallback();
    // Waits for the worker and releases it (teardown and tests).
    void Join();

private:
    static void Run(System::Object* self);

    std::string m_Method, m_Url;
    Headers m_Headers;
    std::optional<std::string> m_Body;
    std::int64_t m_StartTicks = 0;
    std::atomic<bool> m_Done{false};
    std::atomic<std::int64_t> m_Status{0};
    mutable std::mutex m_Lock;
    std::optional<std::string> m_Response;
    OnWebRequestComplete m_OnComplete;
    ferrox::Ref<System::Threading::Thread> m_Worker;
};

void RegisterWebRequestClasses(ferrox::Image& image);

} // namespace Vorn::Vornon
