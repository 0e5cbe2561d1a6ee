/*
 * Runs queued work on one background thread and lets tasks announce their end to callbacks. A
 * task's callbacks run on whichever thread ends it; ContinueWith uses such a callback to queue its
 * block on the worker, then ties the returned task to the one the block produces. Worker and Task
 * each have their own lock and release it before running foreign code, so that code may queue more
 * work or query the same task.
 */
#include "CloudStream/CloudTask.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <thread>

namespace Tarnwick::Platform::Cloud {
namespace {

class Worker {
public:
    void Post(std::function<void()> work) {
        std::lock_guard<std::mutex> lock(m_Lock);
        // The thread starts with the first work item. It blocks on m_Lock until this method has
        // queued the item.
        if (!m_Thread.joinable())
            m_Thread = std::thread([this] { Run(); });
        m_Queue.push_back(std::move(work));
        m_Wake.notify_all();
    }
    // Must not be called from work on this worker: m_Busy stays true while that work runs, so the
    // wait would never end.
    void WaitIdle() {
        std::unique_lock<std::mutex> lock(m_Lock);
        m_Idle.wait(lock, [this] { return m_Queue.empty() && !m_Busy; });
    }
    bool WaitIdleFor(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(m_Lock);
        return m_Idle.wait_for(lock, limit, [this] { return m_Queue.empty() && !m_Busy; });
    }
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            // Set under the lock so the worker cannot miss it between testing its condition and
            // going to sleep.
            m_Stop = true;
            m_Wake.notify_all();
        }
        if (m_Thread.joinable())
            m_Thread.join();
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(m_Lock);
        for (;;) {
            m_Wake.wait(lock, [this] { return m_Stop || !m_Queue.empty(); });
            // An empty queue here means m_Stop woke the thread. Work still queued at shutdown is
            // run first, and the destructor's join waits for it.
            if (m_Queue.empty())
                return;
            std::function<void()> work = std::move(m_Queue.front());
            m_Queue.pop_front();
            // Set before unlocking: the queue may already be empty while the last item runs, and
            // WaitIdle would otherwise return too early.
            m_Busy = true;
            lock.unlock();
            work();
            lock.lock();
            m_Busy = false;
            // Work may have queued more while it ran, so waiters are woken only when nothing is
            // left.
            if (m_Queue.empty())
                m_Idle.notify_all();
        }
    }

    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<std::function<void()>> m_Queue;
    bool m_Busy = false;
    bool m_Stop = false;
    std::thread m_Thread;
};

Worker& GetWorker() {
    // The transfer library is set up before the worker exists, so that at exit the worker
    // thread ends (and frees its per-thread state) before the library's own clean-up runs.
    static const bool transfersReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)transfersReady;
    static Worker worker;
    return worker;
}

} // namespace

bool Task::IsDone() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Done;
}

std::optional<TaskError> Task::Error() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Error;
}

std::string Task::Result() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Result;
}

void Task::Finish(std::string result) {
    End(std::nullopt, std::move(result));
}
void Task::Fail(TaskError error) {
    End(std::move(error), {});
}

void Task::End(std::optional<TaskError> error, std::string result) {
    std::vector<std::function<void()>> callbacks;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // The first ending wins; a later Finish or Fail changes nothing and runs no callbacks.
        if (m_Done)
            return;
        m_Done = true;
        m_Error = std::move(error);
        m_Result = std::move(result);
        // Taking the list out lets the callbacks run unlocked, so they can call Error or Result on
        // this task. It also frees what they captured once End returns, including a callback that
        // holds its own task, as in ContinueWith.
        callbacks.swap(m_Callbacks);
    }
    for (auto& callback : callbacks)
        callback();
}

void Task::OnDone(std::function<void()> callback) {
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Testing and adding under the lock End uses means a callback is either in the list End
        // takes or runs right here, never lost or run twice.
        if (!m_Done) {
            m_Callbacks.push_back(std::move(callback));
            return;
        }
    }
    callback();
}

TaskPtr CompletedTask(std::string result) {
    auto task = std::make_shared<Task>();
    task->Finish(std::move(result));
    return task;
}

TaskPtr FailedTask(TaskError error) {
    auto task = std::make_shared<Task>();
    task->Fail(std::move(error));
    return task;
}

TaskPtr ContinueWith(const TaskPtr& task, std::function<TaskPtr(const Task&)> block) {
    auto next = std::make_shared<Task>();
    task->OnDone([task, block = std::move(block), next]() mutable {
        GetWorker().Post([task, block = std::move(block), next] {
            TaskPtr inner = block(*task);
            if (!inner) {
                next->Finish({});
                return;
            }
            // The worker does not wait for the inner task. This callback passes its outcome on
            // whenever it ends, and capturing it keeps it alive until then.
            inner->OnDone([inner, next] {
                if (auto error = inner->Error())
                    next->Fail(*error);
                else
                    next->Finish(inner->Result());
            });
        });
    });
    return next;
}

void RunOnWorker(std::function<void()> work) {
    GetWorker().Post(std::move(work));
}

void WaitForWorkerIdle() {
    GetWorker().WaitIdle();
}

bool WaitForWorkerIdleFor(std::chrono::milliseconds limit) {
    return GetWorker().WaitIdleFor(limit);
}

} // namespace Tarnwick::Platform::Cloud
