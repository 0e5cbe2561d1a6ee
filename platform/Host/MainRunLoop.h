// The host's main-thread run loop: a task queue that any thread may post to and the main
// thread drains, in the order posted. Stands in for the platform's main dispatch queue.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace Tarnwick::Platform {

class MainRunLoop {
public:
    using Task = std::function<void()>;

    // Queues a task for the main thread; any thread.
    void Post(Task task);
    // Runs the tasks queued so far (tasks they post wait for the next call); main thread.
    // Returns how many ran.
    std::size_t RunPending();
    bool HasPending() const;

private:
    mutable std::mutex m_Mutex;
    std::deque<Task> m_Tasks;
};

// The process's main run loop.
MainRunLoop& GetMainRunLoop();

} // namespace Tarnwick::Platform
