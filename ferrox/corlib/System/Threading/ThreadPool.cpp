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
    // A timer's tick: runs the timer's callback unless the timer was disposed meanwhile.
    std::shared_ptr<Timer::Core> timer;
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
            if (item.timer)
                RunTick(*item.timer);
            else
                RunCallbackReporting(item.entry, item.target.Get(), item.state.Get(),
                                     "a thread-pool work item");
        }
    }

    static void RunTick(Timer::Core& timer);

    std::mutex m_Mutex;
    std::condition_variable m_Ready;
    std::deque<WorkItem> m_Queue;
    std::vector<std::thread> m_Workers;
};

} // namespace

bool ThreadPool::QueueUserWorkItem(NativeCallback fn, ferrox::Ref<Object> state) {
    if (!fn)
        ferrox::corlib::RaiseArgumentNull("callBack");
    Pool::Get().Post({{fn, nullptr}, nullptr, std::move(state), nullptr});
    return true;
}

bool ThreadPool::QueueUserWorkItem(ferrox::Ref<Object> target, const ferrox::Method* method,
                                   ferrox::Ref<Object> state) {
    if (!method)
        ferrox::corlib::RaiseArgumentNull("callBack");
    Pool::Get().Post({{nullptr, method}, std::move(target), std::move(state), nullptr});
    return true;
}

std::int32_t ThreadPool::WorkerCount() {
    return Pool::Get().Count();
}

// --- Timer -----------------------------------------------------------------------------------

struct Timer::Core {
    std::mutex mutex;
    std::condition_variable changed;
    std::condition_variable idle; // signalled when a callback ends
    WorkItem item;
    std::int32_t dueTime = -1;
    std::int32_t period = -1;
    std::uint64_t generation = 0; // bumped by Change so that the thread restarts its wait
    int running = 0;              // callbacks in progress
    bool disposed = false;

    void Run(const std::shared_ptr<Core>& self) {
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
            // The tick names the timer, not the callback: it checks for a Dispose when it runs.
            WorkItem tick;
            tick.timer = self;
            Pool::Get().Post(std::move(tick));
            dueTime = period; // -1 stops after one run; 0 repeats at once
        }
    }
};

namespace {
// The timer whose callback the calling thread is running (a Dispose from inside the callback
// must not wait for itself).
thread_local const Timer::Core* t_RunningTimer = nullptr;

void Pool::RunTick(Timer::Core& timer) {
    WorkItem callback;
    {
        std::lock_guard lock(timer.mutex);
        if (timer.disposed)
            return;
        callback = timer.item;
        ++timer.running;
    }
    const Timer::Core* outer = t_RunningTimer;
    t_RunningTimer = &timer;
    RunCallbackReporting(callback.entry, callback.target.Get(), callback.state.Get(),
                         "a timer callback");
    t_RunningTimer = outer;
    callback = WorkItem();
    {
        std::lock_guard lock(timer.mutex);
        --timer.running;
    }
    timer.idle.notify_all();
}
} // namespace

namespace {
void CheckTimes(std::int32_t dueTime, std::int32_t period) {
    if (dueTime < -1)
        ferrox::corlib::RaiseArgumentOutOfRange("dueTime");
    if (period < -1)
        ferrox::corlib::RaiseArgumentOutOfRange("period");
}

void StartTimer(const std::shared_ptr<Timer::Core>& core) {
    std::thread([core] { core->Run(core); }).detach();
}
} // namespace

Timer::Timer(NativeCallback fn, ferrox::Ref<Object> state, std::int32_t dueTime,
             std::int32_t period)
    : m_Core(std::make_shared<Core>()) {
    if (!fn)
        ferrox::corlib::RaiseArgumentNull("callback");
    CheckTimes(dueTime, period);
    m_Core->item = {{fn, nullptr}, nullptr, std::move(state), nullptr};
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
    m_Core->item = {{nullptr, method}, std::move(target), std::move(state), nullptr};
    m_Core->dueTime = dueTime;
    m_Core->period = period;
    StartTimer(m_Core);
}

Timer::~Timer() {
    Stop(false);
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
    Stop(true);
}

void Timer::Stop(bool waitForCallbacks) {
    if (!m_Core)
        return;
    WorkItem released;
    {
        std::unique_lock lock(m_Core->mutex);
        m_Core->disposed = true;
        released = std::move(m_Core->item); // drop the counts now, not when the thread ends
        // Ticks already queued see `disposed` and do nothing; callbacks already running end
        // before Dispose returns (except the one that is calling Dispose).
        if (waitForCallbacks) {
            const int self = t_RunningTimer == m_Core.get() ? 1 : 0;
            m_Core->idle.wait(lock, [&] { return m_Core->running <= self; });
        }
    }
    m_Core->changed.notify_all();
}

} // namespace System::Threading
