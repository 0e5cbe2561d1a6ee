/*
 * Starts, joins, prioritises and suspends threads over pthreads. Run stores the entry and its
 * data, then PlatformThread::Create starts RunThreadWrapper, which sets up per-thread memory,
 * calls the entry and clears m_Running. WaitForExit joins the handle; a quit request merely raises
 * a flag that the entry has to poll. Failures to create, join or reschedule a thread are logged,
 * and creation also reports them through its result.
 */
#include "Core/Threads/Thread.h"

#include <cerrno>
#include <cmath>
#include <ctime>
#include <sched.h>

#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryManager.h"

namespace {
// Sanitized builds spend several times the stack per frame (red zones, no frame merging), so a
// thread's requested size is scaled for them; product builds take the size as given.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr uint32_t kSanitizerStackScale = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr uint32_t kSanitizerStackScale = 4;
#else
constexpr uint32_t kSanitizerStackScale = 1;
#endif
#else
constexpr uint32_t kSanitizerStackScale = 1;
#endif
} // namespace

Thread::Thread() = default;

Thread::~Thread() = default;

bool Thread::Run(EntryFunction entry, void* userData, uint32_t stackSize, int processor) {
    // Cleared so that a quit request from an earlier run does not stop this one.
    m_QuitRequested.store(false, std::memory_order_release);
    m_Entry = entry;
    m_UserData = userData;
    // Raised before creation: a short entry may finish at once, and setting the flag afterwards
    // would overwrite the false stored by RunThreadWrapper.
    m_Running.store(true, std::memory_order_seq_cst);
    if (!m_Thread.Create(this, stackSize, processor)) {
        // Nothing runs: the thread must not look running, or a join would wait forever.
        m_Running.store(false, std::memory_order_seq_cst);
        return false;
    }
    return true;
}

void Thread::WaitForExit(bool requestQuit) {
    if (IsRunning() && requestQuit)
        m_QuitRequested.store(true, std::memory_order_release);
    m_Thread.Join(m_Name);
    m_Running.store(false, std::memory_order_seq_cst);
}

void Thread::SetPriority(int32_t priority) {
    // A thread that is not running ignores the call and does not record the value. A value
    // recorded while running stays, and Create applies it again on the next Run.
    if (!IsRunning() || priority == m_Priority)
        return;
    m_Priority = priority;
    m_Thread.UpdatePriority(priority);
}

bool Thread::SleepDuration(double seconds, long& wholeSeconds, long& nanoseconds) {
    float asFloat = float(seconds);
    // The cast to long truncates towards zero, so a negative value is pushed down first: -0.5
    // becomes about -1.5, then -1, and is rejected instead of passing as 0.
    if (asFloat < 0.0f)
        asFloat -= 0.99999994f;
    wholeSeconds = long(asFloat);
    nanoseconds = 0;
    if (wholeSeconds < 0)
        return false;
    // The fraction is cut to whole microseconds before scaling: 1.25 gives 1 second and 250000 *
    // 1000 = 250000000 nanoseconds.
    nanoseconds = long((seconds - double(wholeSeconds)) * 1000000.0) * 1000;
    return true;
}

void Thread::Sleep(double seconds) {
    long whole = 0, nanoseconds = 0;
    if (!SleepDuration(seconds, whole, nanoseconds))
        return; // a negative duration returns at once
    timespec request;
    request.tv_sec = whole;
    request.tv_nsec = nanoseconds;
    // When a signal interrupts the sleep, nanosleep writes the time left back into request, so the
    // next pass sleeps just the remainder.
    while (nanosleep(&request, &request) != 0 && errno == EINTR) {
    }
}

void* Thread::RunThreadWrapper(void* self) {
    Thread* thread = static_cast<Thread*>(self);
    MemoryManagerThreadInitializeForThread(0);
    intptr_t result = thread->m_Entry(thread->m_UserData);
    // The thread still has its memory clean-up to do here, so a false IsRunning does not mean it
    // has ended; a join is needed for that.
    thread->m_Running.store(false, std::memory_order_seq_cst);
    MemoryManagerThreadCleanupForThread();
    return reinterpret_cast<void*>(result);
}

bool PlatformThread::Create(Thread* thread, uint32_t stackSize, int processor) {
    defaultPriority = 0;
    preferredProcessor = processor;
    pthread_attr_t attributes;
    pthread_attr_t* usedAttributes = nullptr;
    if (stackSize != 0) {
        pthread_attr_init(&attributes);
        // A request of 65536 bytes becomes 262144 with a scale of 4 and stays 65536 with a scale
        // of 1.
        pthread_attr_setstacksize(&attributes, size_t(stackSize) * kSanitizerStackScale);
        usedAttributes = &attributes;
    }
    int error = pthread_create(&handle, usedAttributes, &Thread::RunThreadWrapper, thread);
    if (usedAttributes != nullptr)
        pthread_attr_destroy(&attributes);
    if (error != 0) {
        hasHandle = false;
        LogMessage(FormatString("Failed to create thread '%s' (error %d)",
                                thread->m_Name != nullptr ? thread->m_Name : "", error),
                   0, "", __LINE__, kLogModeError);
        return false;
    }
    hasHandle = true;
    int policy = 0;
    sched_param param{};
    // Read before any change of priority, because TargetPriority returns it for normal priority
    // and measures below-normal against it.
    if (pthread_getschedparam(handle, &policy, &param) == 0)
        defaultPriority = param.sched_priority;
    if (thread->m_Priority != Thread::kNormalPriority)
        UpdatePriority(thread->m_Priority);
    return true;
}

void PlatformThread::Join(const char* name) {
    if (hasHandle && pthread_equal(handle, pthread_self()))
        LogMessage(FormatString("***Thread '%s' tried to join itself!***", name ? name : ""), 0, "",
                   __LINE__, kLogModeError);
    if (!hasHandle)
        return;
    int error = pthread_join(handle, nullptr);
    if (error != 0)
        LogMessage(FormatString("Error joining threads: %d", error), 0, "", __LINE__,
                   kLogModeError);
    // A pthread handle may be joined only once; with the flag cleared, a second Join returns
    // early.
    hasHandle = false;
    handle = pthread_t{};
}

int PlatformThread::TargetPriority(int enginePriority, int minimum, int maximum,
                                   int defaultPriority) {
    switch (enginePriority) {
    case Thread::kHighestPriority:
        return maximum;
    case Thread::kNormalPriority:
        return defaultPriority;
    case Thread::kBelowNormalPriority:
        // Integer division rounds the half step down: minimum 1 and default 50 give 1 + 49 / 2 =
        // 25.
        return minimum + (defaultPriority - minimum) / 2;
    default:
        return minimum;
    }
}

// Under Linux's default scheduler every priority maps to one value; the requested engine
// priority is recorded on the Thread and the platform value applied as far as it goes.
void PlatformThread::UpdatePriority(int enginePriority) {
    int policy = 0;
    sched_param param{};
    if (pthread_getschedparam(handle, &policy, &param) != 0)
        LogMessage("pthread_getschedparam(m_Thread, &policy, &param)", 0, "", __LINE__,
                   kLogModeError);
    const int target = TargetPriority(enginePriority, sched_get_priority_min(policy),
                                      sched_get_priority_max(policy), defaultPriority);
    // Linux's default policy has 0 as both minimum and maximum, so a thread under it gets target 0
    // for the highest and lowest priorities alike and leaves here without a system call to change
    // it.
    if (target == param.sched_priority)
        return;
    param.sched_priority = target;
    if (pthread_setschedparam(handle, policy, &param) != 0)
        LogMessage("pthread_setschedparam(m_Thread, policy, &param)", 0, "", __LINE__,
                   kLogModeError);
}
