#pragma once
// Engine threads. Every engine thread is started here so that it has its per-thread
// temporary allocator before its entry function runs.

#include <atomic>
#include <cstdint>
#include <pthread.h>

#include "Core/Threads/CurrentThread.h"

class Thread;

// The platform side of a thread.
struct PlatformThread {
    pthread_t handle{};
    bool hasHandle = false;
    int defaultPriority = 0;     // scheduling priority read right after creation
    int preferredProcessor = -1; // recorded, not acted on

    bool Create(Thread* thread, uint32_t stackSize, int processor);
    void Join(const char* name);
    void UpdatePriority(int enginePriority);
    // The platform priority an engine priority asks for, within the policy's range: 4 the
    // highest, 2 the thread's default, 1 halfway between the lowest and the default, any other
    // value the lowest.
    static int TargetPriority(int enginePriority, int minimum, int maximum, int defaultPriority);
};

class Thread {
public:
    using EntryFunction = intptr_t (*)(void* userData);

    enum Priority : int32_t {
        kLowestPriority = 0,
        kBelowNormalPriority = 1,
        kNormalPriority = 2,
        kHighestPriority = 4,
    };

    Thread();
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the thread. stackSize 0 keeps the platform default; processor -1 for none.
    // False (reported) when the platform could not create it: the entry never runs, so the
    // caller still owns userData.
    bool Run(EntryFunction entry, void* userData, uint32_t stackSize = 0, int processor = -1);
    // Joins the thread; with requestQuit the quit flag is raised first.
    void WaitForExit(bool requestQuit = false);
    bool IsRunning() const { return m_Running.load(std::memory_order_acquire); }
    bool IsQuitSignaled() const { return m_QuitRequested.load(std::memory_order_acquire); }
    void SignalQuit() { m_QuitRequested.store(true, std::memory_order_release); }

    // Only acts on a running thread whose priority differs.
    void SetPriority(int32_t priority);
    int32_t GetPriority() const { return m_Priority; }
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }
    void* GetUserData() const { return m_UserData; }

    // Suspends the calling thread (microsecond resolution; negative returns at once).
    static void Sleep(double seconds);
    // The whole seconds and nanoseconds Sleep asks the platform for; false for a negative
    // duration, which does not sleep.
    static bool SleepDuration(double seconds, long& wholeSeconds, long& nanoseconds);
    static bool CurrentThreadIsMainThread() { return IsMainThread(); }

private:
    friend struct PlatformThread;
    static void* RunThreadWrapper(void* self);

    PlatformThread m_Thread;
    void* m_UserData = nullptr;
    EntryFunction m_Entry = nullptr;
    std::atomic<bool> m_Running{false};
    std::atomic<bool> m_QuitRequested{false};
    int32_t m_Priority = kNormalPriority;
    const char* m_Name = nullptr;
};
