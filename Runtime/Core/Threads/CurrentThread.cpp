#include "Core/Threads/CurrentThread.h"

#include <pthread.h>
#include <type_traits>

static_assert(std::is_same_v<ThreadID, pthread_t>, "ThreadID is the platform thread id");

namespace {
ThreadID s_MainThreadID = 0;

// The module's static initialiser runs on the main thread during image load.
struct MainThreadRecorder {
    MainThreadRecorder() { RecordMainThreadID(); }
};
MainThreadRecorder s_MainThreadRecorder;
} // namespace

ThreadID GetCurrentThreadID() {
    return pthread_self();
}

void RecordMainThreadID() {
    s_MainThreadID = pthread_self();
}

ThreadID GetMainThreadID() {
    if (s_MainThreadID == 0)
        RecordMainThreadID(); // first use before this module's initialiser ran
    return s_MainThreadID;
}

bool IsMainThread() {
    return pthread_equal(pthread_self(), GetMainThreadID()) != 0;
}
