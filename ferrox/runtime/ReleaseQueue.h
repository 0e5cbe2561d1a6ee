// Releases that must run on the main thread, posted from any thread and drained by the loop.
#pragma once

#include <cstddef>

namespace ferrox {

using ReleaseFn = void (*)(void* data);

// Queues fn(data) to run on the main thread at the next drain. Callable from any thread.
void PostMainThreadRelease(ReleaseFn fn, void* data);
// Runs every queued release in posting order on the calling (main) thread; returns the count.
// The main thread's safe point (ferrox::RunSafePoint, Runtime.h) calls it once per frame.
std::size_t DrainMainThreadReleases();

} // namespace ferrox
