#include "Host/MainRunLoop.h"

#include <utility>

namespace Tarnwick::Platform {

void MainRunLoop::Post(Task task) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Tasks.push_back(std::move(task));
}

std::size_t MainRunLoop::RunPending() {
    std::deque<Task> batch;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        batch.swap(m_Tasks);
    }
    // Taken out under the lock, run without it: a task may post more work.
    for (Task& task : batch)
        if (task)
            task();
    return batch.size();
}

bool MainRunLoop::HasPending() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return !m_Tasks.empty();
}

// Never destroyed: threads that post to it (a store's, a kit's) may outlive the statics made
// after it; the quit path stops them before main returns, and a post that comes later still
// finds its queue.
MainRunLoop& GetMainRunLoop() {
    static MainRunLoop& loop = *new MainRunLoop;
    return loop;
}

} // namespace Tarnwick::Platform
