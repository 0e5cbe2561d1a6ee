// System.Threading.ThreadPool and Timer.
#pragma once

#include "ferrox/corlib/System/Threading/Callback.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>
#include <memory>

namespace System::Threading {

// A fixed set of worker threads (between 2 and 8, after the processor count), started on the
// first work item and attached to the run time. Work items run in queue order.
class ThreadPool final : public Object {
    FERROX_CLASS(ThreadPool, Object)
public:
    ThreadPool() = default;
    static bool QueueUserWorkItem(NativeCallback fn, ferrox::Ref<Object> state);
    static bool QueueUserWorkItem(ferrox::Ref<Object> target, const ferrox::Method* method,
                                  ferrox::Ref<Object> state);
    static std::int32_t WorkerCount();
};

// Runs a callback on the thread pool after `dueTime` milliseconds and then every `period`
// milliseconds (-1: never again). Dispose stops it: no callback starts after Dispose returns
// (ticks already queued on the pool are dropped), and a callback running on another thread
// finishes before Dispose returns. Dropping the timer without Dispose stops it without that
// wait.
class Timer final : public Object {
    FERROX_CLASS(Timer, Object)
public:
    Timer() = default;
    Timer(NativeCallback fn, ferrox::Ref<Object> state, std::int32_t dueTime, std::int32_t period);
    Timer(ferrox::Ref<Object> target, const ferrox::Method* method, ferrox::Ref<Object> state,
          std::int32_t dueTime, std::int32_t period);
    ~Timer() override;
    bool Change(std::int32_t dueTime, std::int32_t period);
    void Dispose();

    struct Core;

private:
    void Stop(bool waitForCallbacks);
    std::shared_ptr<Core> m_Core;
};

} // namespace System::Threading
