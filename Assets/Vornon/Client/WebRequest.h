// One HTTP/1.1 request (libcurl) run on a worker thread, completed on the main thread: the
// owner polls CompleteCallback once per frame (the backend client's conditional callbacks)
// until it reports done. A request unfinished after 7 s completes without a response, and its
// worker is told to stop. The worker holds only its own half (WebRequestWork), never the
// request, so the request's last release stops and joins a worker that is still there.
#pragma once

#include "ferrox/runtime/Declare.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace System::Threading {
class Thread;
}

namespace Vorn::Vornon {

class WebRequestWork;

class WebRequest final : public System::Object {
    FERROX_CLASS(WebRequest, System::Object)
public:
    using OnWebRequestComplete = std::function<void(WebRequest&)>;
    using Headers = std::vector<std::pair<std::string, std::string>>;

    WebRequest() = default;
    // Stops and joins the worker when it is still there.
    ~WebRequest() override;
    // Creates and starts the request ("get", "post", ...).
    static ferrox::Ref<WebRequest> Start(std::string method, std::string url, Headers headers = {},
                                         std::optional<std::string> body = std::nullopt);

    bool isDone() const;
    // The body as UTF-8 text when the request finished with a response; absent otherwise.
    std::optional<std::string> text() const;
    std::int64_t statusCode() const;
    // Stores the callback; the first one also asks `registerPoll` to poll CompleteCallback.
    void set_onWebRequestComplete(OnWebRequestComplete callback,
                                  const std::function<void(std::function<bool()>)>& registerPoll);
    // True once the request finished or 7 s passed on the monotonic clock (the callback ran).
    // A finished worker is joined here; one still running at 7 s is told to stop.
    bool CompleteCallback();
    // Tells the worker to stop its transfer (it ends without a response); it still has to be
    // joined.
    void Abort();
    // Waits for the worker and releases it (teardown and tests).
    void Join();

private:
    static void Run(System::Object* work);

    std::int64_t m_StartTicks = 0;
    ferrox::Ref<WebRequestWork> m_Work;
    OnWebRequestComplete m_OnComplete;
    ferrox::Ref<System::Threading::Thread> m_Worker;
};

void RegisterWebRequestClasses(ferrox::Image& image);

} // namespace Vorn::Vornon
