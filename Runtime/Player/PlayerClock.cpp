/*
 * Time is read through one atomic function pointer, so the source can be swapped while other
 * threads read it. The converters take nanoseconds, so an injected source must count in them too.
 */
#include "Player/PlayerClock.h"

#include <atomic>
#include <ctime>

namespace {

uint64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 2 s and 5 ns give 2000000005.
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

std::atomic<AbsoluteTimeSource> g_Source{&MonotonicNanoseconds};

} // namespace

uint64_t GetAbsoluteTime() {
    return g_Source.load(std::memory_order_acquire)();
}

void SetAbsoluteTimeSource(AbsoluteTimeSource source) {
    g_Source.store(source != nullptr ? source : &MonotonicNanoseconds, std::memory_order_release);
}

double AbsoluteTimeToSeconds(uint64_t time) {
    return static_cast<double>(time) * 1e-9;
}

double AbsoluteTimeToMilliseconds(uint64_t time) {
    return static_cast<double>(time) * 1e-6;
}
