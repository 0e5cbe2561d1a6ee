// Vorn.AsyncOperations.MainThreadCallbackPump: other threads hand callbacks to the main thread; a
// never-ending coroutine calls them once per frame, in the order they were queued.
#pragma once

#include "Foundation/Async/AsyncOperations/CoroutineStarter.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Vorn::AsyncOperations::MainThreadCallbackPump {

class IMainThreadCallbackPump {
public:
    virtual ~IMainThreadCallbackPump() = default;
    virtual void CallOnMainThread(std::function<void()> callback) = 0;
};

class CoroutineCallbackPump final : public IMainThreadCallbackPump {
public:
    // Records the calling thread as the main thread and starts the pump coroutine on the host.
    explicit CoroutineCallbackPump(const std::shared_ptr<Coroutines::ICoroutineStarter>& host);

    // On the main thread: calls the callback now (its exception propagates). On any other
    // thread: queues it for the next resume of the pump (an empty callback is not queued).
    void CallOnMainThread(std::function<void()> callback) override;

    // The state the pump coroutine shares with the pump object.
    struct State {
        std::mutex lock; // guards _callbacks
        std::vector<std::function<void()>> _callbacks;
        // How many callbacks wait: read by the pump without the lock.
        std::atomic<std::size_t> count{0};
        std::vector<std::function<void()>> _callbacksInProgress; // main thread only
        std::thread::id _mainThread;
    };

private:
    std::shared_ptr<State> _state;
};

} // namespace Vorn::AsyncOperations::MainThreadCallbackPump
