/*
 * Keeps the fake time, in seconds, in one process-wide atomic that starts at 0.
 */
#include "Testing/FakeClock.h"

#include <atomic>

namespace {
std::atomic<double> g_Now{0.0};
} // namespace

double FakeClockNow() {
    return g_Now.load();
}

void SetFakeClock(double seconds) {
    g_Now.store(seconds);
}

void AdvanceFakeClock(double seconds) {
    g_Now.store(g_Now.load() + seconds);
}
