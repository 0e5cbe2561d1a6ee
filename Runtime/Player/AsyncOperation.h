#pragma once
// Reference-counted base of every operation that completes later (level and asset loads,
// cached bundle loads, platform requests). The count changes atomically on any thread; the
// completion callback (which resumes a waiting coroutine) is set, run and cancelled on the
// main thread only.

#include <atomic>
#include <cstdint>

class Object;

class AsyncOperation {
public:
    using CompletionCallback = void (*)(Object* waitingObject, void* userData);
    using CleanupCallback = void (*)(void* userData);

    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    virtual bool IsDone() = 0;
    virtual float GetProgress() = 0;
    virtual int GetPriority() { return 0; }
    virtual void SetPriority(int) {}
    virtual bool GetAllowSceneActivation() { return true; }
    virtual void SetAllowSceneActivation(bool) {}

    void Retain();
    // Drops one reference; the last one destroys the operation.
    void Release();
    int GetReferenceCount() const { return m_ReferenceCount.load(std::memory_order_acquire); }

    // Stores the callbacks; with everything empty it clears them.
    void SetCoroutineCallback(CompletionCallback completion, Object* waitingObject, void* userData,
                              CleanupCallback cleanup);
    bool HasCoroutineCallback() const { return m_Completion != nullptr; }
    // Runs the completion (when the waiting object still exists) and the clean-up, once.
    void InvokeCompletionCallback();
    // Runs only the clean-up instead, once.
    void CancelCompletionCallback();

protected:
    // Destruction goes through Release.
    virtual ~AsyncOperation() = default;

private:
    std::atomic<int32_t> m_ReferenceCount{1};
    CompletionCallback m_Completion = nullptr;
    CleanupCallback m_Cleanup = nullptr;
    void* m_UserData = nullptr;
    int32_t m_WaitingObject = 0;
};

// Releasing a null operation changes nothing.
inline void ReleaseAsyncOperation(AsyncOperation* operation) {
    if (operation != nullptr)
        operation->Release();
}
