#pragma once
// Identity of the calling thread and of the main thread.

#include <cstdint>

using ThreadID = unsigned long;

ThreadID GetCurrentThreadID();
// Records the calling thread as the main thread (done once during image load, on the
// main thread; start-up may call it again).
void RecordMainThreadID();
ThreadID GetMainThreadID();
bool IsMainThread();
