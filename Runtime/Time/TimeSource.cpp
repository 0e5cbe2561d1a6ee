/*
 * Routes clock reads through one replaceable function pointer, which starts at the steady clock
 * and is never null.
 */
#include "Time/TimeSource.h"

#include <chrono>

namespace {

double SteadyClockSeconds() {
    using Clock = std::chrono::steady_clock;
    // Fixed by the first call, which therefore returns about zero.
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TimeSinceStartupSource g_Source = &SteadyClockSeconds;

} // namespace

double GetTimeSinceStartup() {
    return g_Source();
}

void SetTimeSinceStartupSource(TimeSinceStartupSource source) {
    g_Source = source != nullptr ? source : &SteadyClockSeconds;
}
