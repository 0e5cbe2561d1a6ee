// Platform stand-in: the cloud kit's asynchronous tasks. A task ends once, with a result text or
// an error; continuations run on the kit's one worker thread, in the order their tasks ended.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Tarnwick::Platform::Cloud {

struct TaskError {
    std::string message;
    // The service's error details ("__type" names the kind of failure).
    std::map<std::string, std::string> userInfo;
};

class Task {
public:
    bool IsDone() const;
    std::optional<TaskError> Error() const;
    std::string Result() const;

    void Finish(std::string result);
    void Fail(TaskError error);
    // Runs `callback` on the thread that ends the task, or at once when it has ended.
    void OnDone(std::function<void()> callback);

private:
    void End(std::optional<TaskError> error, std::string result);

    mutable std::mutex m_Lock;
    bool m_Done = false;
    std::optional<TaskError> m_Error;
    std::string m_Result;
    std::vector<std::function<void()>> m_Callbacks;
};

using TaskPtr = std::shared_ptr<Task>;

TaskPtr CompletedTask(std::string result = {});
TaskPtr FailedTask(TaskError error);
// Runs `block` on the kit's worker once `task` has ended, with that task; the returned task ends
// when the task the block returns has ended (at once when it returns null).
TaskPtr ContinueWith(const TaskPtr& task, std::function<TaskPtr(const Task&)> block);
// Queues work on the kit's worker thread.
void RunOnWorker(std::function<void()> work);
// Blocks until the worker has run everything queued, including what that work queued (tests,
// shutdown).
void WaitForWorkerIdle();
// As WaitForWorkerIdle, at most `limit`: false when it ran out.
bool WaitForWorkerIdleFor(std::chrono::milliseconds limit);

} // namespace Tarnwick::Platform::Cloud
