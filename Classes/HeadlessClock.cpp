#include "Classes/HeadlessClock.h"

#include "Time/TimeSource.h"

#include <algorithm>
#include <atomic>

namespace {

// The reading is the start plus a whole number of periods: no rounding error builds up over a
// long run, so frame N's time is the same however the run got there. Atomics: another thread
// asking the time never sees half an update.
std::atomic<double> g_StartSeconds{0.0};
std::atomic<double> g_PeriodSeconds{1.0 / kVirtualRefreshRate};
std::atomic<uint64_t> g_Refreshes{0};
std::atomic<bool> g_Installed{false};

double VirtualClockSeconds() {
    return g_StartSeconds.load() + double(g_Refreshes.load()) * g_PeriodSeconds.load();
}

} // namespace

void InstallVirtualClock(int refreshRate) {
    const double now = GetTimeSinceStartup();
    g_StartSeconds.store(now);
    g_Refreshes.store(0);
    g_PeriodSeconds.store(1.0 / double(std::clamp(refreshRate, 1, 1000)));
    SetTimeSinceStartupSource(&VirtualClockSeconds);
    g_Installed.store(true);
}

void UninstallVirtualClock() {
    if (!g_Installed.exchange(false))
        return;
    SetTimeSinceStartupSource(nullptr);
}

bool IsVirtualClockInstalled() {
    return g_Installed.load();
}

void AdvanceVirtualClock(int refreshes) {
    if (refreshes > 0)
        g_Refreshes.fetch_add(uint64_t(refreshes));
}

uint64_t VirtualClockRefreshes() {
    return g_Refreshes.load();
}
