#include "Classes/HeadlessClock.h"

#include "Time/TimeSource.h"
#include "ferrox/corlib/System/DateTimeSource.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <ios>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// The reading is the start plus a whole number of periods: no rounding error builds up over a
// long run, so frame N's time is the same however the run got there. Atomics: another thread
// asking the time never sees half an update.
std::atomic<double> g_StartSeconds{0.0};
std::atomic<double> g_PeriodSeconds{1.0 / kVirtualRefreshRate};
std::atomic<uint64_t> g_Refreshes{0};
std::atomic<bool> g_Installed{false};
// Ticks are counted as whole refreshes of a whole rate, so the date too is exact on every frame;
// a new rate keeps the ticks the old one had counted.
constexpr int64_t kTicksPerSecond = 10000000;
std::atomic<int> g_Rate{kVirtualRefreshRate};
std::atomic<int64_t> g_TicksBeforeRate{0};
std::atomic<int64_t> g_DateStartTicks{0};

int64_t ElapsedTicks() {
    return g_TicksBeforeRate.load() +
           int64_t(g_Refreshes.load()) * kTicksPerSecond / int64_t(g_Rate.load());
}

int64_t VirtualDateSource() {
    return g_DateStartTicks.load() + ElapsedTicks();
}

double VirtualClockSeconds() {
    return g_StartSeconds.load() + double(g_Refreshes.load()) * g_PeriodSeconds.load();
}

} // namespace

void InstallVirtualClock(int refreshRate) {
    // Installed again, the clock goes on from its own reading; installed first, from a whole
    // second at least, so that what the run reads does not depend on what its start cost before
    // (the game keeps times as floats, whose rounding depends on the reading).
    const bool again = g_Installed.load();
    const double now =
        again ? GetTimeSinceStartup() : std::max(GetTimeSinceStartup(), kVirtualClockStartSeconds);
    const int rate = std::clamp(refreshRate, 1, 1000);
    g_TicksBeforeRate.store(again ? ElapsedTicks() : 0);
    g_StartSeconds.store(now);
    g_Refreshes.store(0);
    g_Rate.store(rate);
    g_PeriodSeconds.store(1.0 / double(rate));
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

int64_t VirtualClockTicks() {
    return kTicksPerSecond + ElapsedTicks();
}

void InstallVirtualDate(int64_t startTicks) {
    g_DateStartTicks.store(startTicks - ElapsedTicks());
    System::SetUtcNowSource(&VirtualDateSource);
}

void UninstallVirtualDate() {
    System::SetUtcNowSource(nullptr);
}

int64_t VirtualDateTicks() {
    return VirtualDateSource();
}

int64_t StartingVirtualDate(const std::string& folder, std::string& error) {
    const std::filesystem::path file = std::filesystem::path(folder) / kVirtualDateFile;
    std::ifstream in(file);
    if (!in)
        return kVirtualDateStartTicks; // the folder's first run
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int64_t ticks = 0;
    const char* end = text.data() + text.size();
    const auto [at, failure] = std::from_chars(text.data(), end, ticks);
    if (failure != std::errc() || (at != end && std::string_view(at, end - at) != "\n") ||
        ticks <= 0) {
        error = file.string() + " holds no date";
        return kVirtualDateStartTicks;
    }
    // Never before the fixed start: a date carried over runs only forward.
    return std::max(ticks, kVirtualDateStartTicks);
}

bool LeaveVirtualDate(const std::string& folder, int64_t ticks, std::string& error) {
    const std::filesystem::path file = std::filesystem::path(folder) / kVirtualDateFile;
    std::ofstream out(file, std::ios::trunc);
    out << ticks << '\n';
    out.close();
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}
