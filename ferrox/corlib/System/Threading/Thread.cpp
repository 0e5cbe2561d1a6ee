#include "ferrox/corlib/System/Threading/Thread.h"

#include "ferrox/corlib/System/IO/ServicesSupport.h"
#include "ferrox/corlib/System/Threading/ThreadingExceptions.h"
#include "ferrox/runtime/Threads.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace System::Threading {

namespace {
std::atomic<std::int32_t> s_nextId{1};
thread_local std::int32_t t_managedId = 0;
} // namespace

struct Thread::Native {
    std::mutex mutex;
    std::condition_variable finished;
    bool started = false;
    bool running = false;
    std::thread thread;
};

Thread::Thread(NativeCallback fn, ferrox::Ref<Object> state)
    : m_State(std::move(state)), m_Entry{fn, nullptr}, m_Id(s_nextId++),
      m_Native(std::make_shared<Native>()) {
    if (!fn)
        ferrox::corlib::RaiseArgumentNull("start");
}

Thread::Thread(ferrox::Ref<Object> target, const ferrox::Method* method, ferrox::Ref<Object> state)
    : m_Target(std::move(target)), m_State(std::move(state)), m_Entry{nullptr, method},
      m_Id(s_nextId++), m_Native(std::make_shared<Native>()) {
    if (!method)
        ferrox::corlib::RaiseArgumentNull("start");
}

Thread::~Thread() {
    // The thread keeps its object alive while it runs, so it has finished (or the last count
    // was released by the thread itself, which cannot join itself).
    if (m_Native && m_Native->thread.joinable()) {
        if (m_Native->thread.get_id() == std::this_thread::get_id())
            m_Native->thread.detach();
        else
            m_Native->thread.join();
    }
}

void Thread::Start() {
    if (!m_Native)
        ferrox::corlib::RaiseInvalidOperation("The thread has nothing to run.");
    {
        std::lock_guard lock(m_Native->mutex);
        if (m_Native->started)
            ferrox::Throw<ThreadStateException>(
                "Thread is running or terminated; it cannot restart.");
        m_Native->started = true;
        m_Native->running = true;
    }
    ferrox::Ref<Thread> self(this);
    std::shared_ptr<Native> native = m_Native;
    m_Native->thread = std::thread([self = std::move(self), native]() mutable {
        ferrox::ThreadRecord* record = ferrox::AttachCurrentThread();
        t_managedId = self->m_Id;
        RunCallbackReporting(self->m_Entry, self->m_Target.Get(), self->m_State.Get(), "a thread");
        // The thread's own count goes before a join can return: a joiner that then drops the
        // object (the last count) destroys it at once, where otherwise this thread's count could
        // outlive a shut-down that had already given up the objects still held.
        self = nullptr; // may destroy the object on this thread
        {
            std::lock_guard lock(native->mutex);
            native->running = false;
        }
        native->finished.notify_all();
        ferrox::DetachThread(record);
    });
}

void Thread::Join() {
    Join(-1);
}

bool Thread::Join(std::int32_t milliseconds) {
    if (milliseconds < -1)
        ferrox::corlib::RaiseArgumentOutOfRange("millisecondsTimeout");
    std::unique_lock lock(m_Native->mutex);
    if (!m_Native->started)
        ferrox::Throw<ThreadStateException>("Thread has not been started.");
    auto done = [&] { return !m_Native->running; };
    if (milliseconds < 0)
        m_Native->finished.wait(lock, done);
    else if (!m_Native->finished.wait_for(lock, std::chrono::milliseconds(milliseconds), done))
        return false;
    return true;
}

bool Thread::get_IsAlive() const {
    if (!m_Native)
        return false;
    std::lock_guard lock(m_Native->mutex);
    return m_Native->running;
}

void Thread::set_Name(ferrox::Ref<String> name) {
    if (m_Name)
        ferrox::corlib::RaiseInvalidOperation(
            "This property has already been set and cannot be modified.");
    m_Name = std::move(name);
}

void Thread::Sleep(std::int32_t milliseconds) {
    if (milliseconds < -1)
        ferrox::corlib::RaiseArgumentOutOfRange("millisecondsTimeout");
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(
            std::chrono::milliseconds(milliseconds < 0 ? INT32_MAX : milliseconds));
}

std::int32_t Thread::CurrentManagedThreadId() {
    if (t_managedId == 0)
        t_managedId = s_nextId++;
    return t_managedId;
}

} // namespace System::Threading
