#include "Classes/HeadlessClock.h"

#include "Time/TimeSource.h"

#include <atomic>
#include <chrono>

namespace {

int64_t SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The clock's reading less the steady clock's, in nanoseconds: one atomic, so a thread asking
// the time never sees half an update.
std::atomic<int64_t> g_OffsetNanoseconds{0};
std::atomic<uint64_t> g_SkippedNanoseconds{0};

double SkippingClockSeconds() {
    return double(SteadyNanoseconds() + g_OffsetNanoseconds.load()) * 1e-9;
}

} // namespace

void InstallSkippingClock() {
    const double now = GetTimeSinceStartup();
    g_OffsetNanoseconds.store(int64_t(now * 1e9) - SteadyNanoseconds());
    SetTimeSinceStartupSource(&SkippingClockSeconds);
}

void SkipClockAhead(uint64_t nanoseconds) {
    g_OffsetNanoseconds.fetch_add(int64_t(nanoseconds));
    g_SkippedNanoseconds.fetch_add(nanoseconds);
}

uint64_t SkippedClockTime() {
    return g_SkippedNanoseconds.load();
}
