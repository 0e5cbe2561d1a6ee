#include "ferrox/corlib/System/Threading/ThreadPool.h"

#include "ferrox/corlib/System/IO/ServicesSupport.h"
#include "ferrox/runtime/Threads.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace System::Threading {

// A queued callback. Named (not file-local) because Timer::Core, declared in the header,
// holds one.
namespace ThreadPoolDetail {
struct WorkItem {
    CallbackEntry entry;
    ferrox::Ref<Object> target;
    ferrox::Ref<Object> state;
};
} // namespace ThreadPoolDetail

namespace {

using ThreadPoolDetail::WorkItem;

class Pool {
public:
    static Pool& Get() {
        // Never destroyed: workers may still be blocked on the queue at process exit.
        static Pool* pool = new Pool;
        return *pool;
    }

    void Post(WorkItem item) {
        {
            std::lock_guard lock(m_Mutex);
            if (m_Workers.empty())
                StartWorkers();
            m_Queue.push_back(std::move(item));
        }
        m_Ready.notify_one();
    }

    std::int32_t Count() {
        std::lock_guard lock(m_Mutex);
        return static_cast<std::int32_t>(m_Workers.size());
    }

private:
    void StartWorkers() {
        unsigned count = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
        for (unsigned i = 0; i < count; ++i) {
            m_Workers.emplace_back([this] { Work(); });
            m_Workers.back().detach();
        }
    }

    void Work() {
        ferrox::AttachCurrentThread();
        for (;;) {
            WorkItem item;
            {
                std::unique_lock lock(m_Mutex);
                m_Ready.wait(lock, [&] { return !m_Queue.empty(); });
                item = std::move(m_Queue.front());
                m_Queue.pop_front();
            }
            RunCallbackReporting(item.entry, item.target.Get(), item.state.Get(),
                                 "a thread-pool work item");
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Ready;
    std::deque<WorkItem> m_Queue;
    std::vector<std::thread> m_Workers;
};

} // namespace

bool ThreadPool::QueueUserWorkItem(NativeCallback fn, ferrox::Ref<Object> state) {
    if (!fn)
        ferrox::corlib::RaiseArgumentNull("callBack");
    Pool::Get().Post({{fn, nullptr}, nullptr, std::move(state)});
    return true;
}

bool ThreadPool::QueueUserWorkItem(ferrox::Ref<Object> target, const ferrox::Method* method,
                                   ferrox::Ref<Object> state) {
    if (!method)
        ferrox::corlib::RaiseArgumentNull("callBack");
    Pool::Get().Post({{nullptr, method}, std::move(target), std::move(state)});
    return true;
}

std::int32_t ThreadPool::WorkerCount() {
    return Pool::Get().Count();
}

// --- Timer -----------------------------------------------------------------------------------

struct Timer::Core {
    std::mutex mutex;
    std::condition_variable changed;
    WorkItem item;
    std::int32_t dueTime = -1;
    std::int32_t period = -1;
    std::uint64_t generation = 0; // bumped by Change so that the thread restarts its wait
    bool disposed = false;

    void Run() {
        std::unique_lock lock(mutex);
        while (!disposed) {
            if (dueTime < 0) {
                std::uint64_t seen = generation;
                changed.wait(lock, [&] { return disposed || generation != seen; });
                continue;
            }
            std::uint64_t seen = generation;
            auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(dueTime);
            if (changed.wait_until(lock, deadline, [&] { return disposed || generation != seen; }))
                continue; // changed or disposed
            Pool::Get().Post(item);
            dueTime = period; // -1 stops after one run; 0 repeats at once
        }
    }
};

namespace {
void CheckTimes(std::int32_t dueTime, std::int32_t period) {
    if (dueTime < -1)
        ferrox::corlib::RaiseArgumentOutOfRange("dueTime");
    if (period < -1)
        ferrox::corlib::RaiseArgumentOutOfRange("period");
}

void StartTimer(const std::shared_ptr<Timer::Core>& core) {
    std::thread([core] { core->Run(); }).detach();
}
} // namespace

Timer::Timer(NativeCallback fn, ferrox::Ref<Object> state, std::int32_t dueTime,
             std::int32_t period)
    : m_Core(std::make_shared<Core>()) {
    if (!fn)
        ferrox::corlib::RaiseArgumentNull("callback");
    CheckTimes(dueTime, period);
    m_Core->item = {{fn, nullptr}, nullptr, std::move(state)};
    m_Core->dueTime = dueTime;
    m_Core->period = period;
    StartTimer(m_Core);
}

Timer::Timer(ferrox::Ref<Object> target, const ferrox::Method* method, ferrox::Ref<Object> state,
             std::int32_t dueTime, std::int32_t period)
    : m_Core(std::make_shared<Core>()) {
    if (!method)
        ferrox::corlib::RaiseArgumentNull("callback");
    CheckTimes(dueTime, period);
    m_Core->item = {{nullptr, method}, std::move(target), std::move(state)};
    m_Core->dueTime = dueTime;
    m_Core->period = period;
    StartTimer(m_Core);
}

Timer::~Timer() {
    Dispose();
}

bool Timer::Change(std::int32_t dueTime, std::int32_t period) {
    CheckTimes(dueTime, period);
    if (!m_Core)
        ferrox::corlib::RaiseObjectDisposed("Timer");
    {
        std::lock_guard lock(m_Core->mutex);
        if (m_Core->disposed)
            ferrox::corlib::RaiseObjectDisposed("Timer");
        m_Core->dueTime = dueTime;
        m_Core->period = period;
        ++m_Core->generation;
    }
    m_Core->changed.notify_all();
    return true;
}

void Timer::Dispose() {
    if (!m_Core)
        return;
    WorkItem released;
    {
        std::lock_guard lock(m_Core->mutex);
        m_Core->disposed = true;
        released = std::move(m_Core->item); // drop the counts now, not when the thread ends
    }
    m_Core->changed.notify_all();
}

} // namespace System::Threading
