/*
 * Reads time through a replaceable function pointer, falling back to the steady clock, whose
 * nanoseconds are divided by 100: 1500 ns are 15 ticks.
 */
#include "Vornon/Client/MonotonicClock.h"

#include <atomic>
#include <chrono>

namespace Vorn::Vornon {

namespace {
std::atomic<MonotonicSource> s_Source{nullptr};
}

std::int64_t MonotonicTicks() {
    // Loaded once into a local, so a concurrent reset to null cannot fall between the test and the
    // call.
    if (MonotonicSource source = s_Source.load())
        return source();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

void SetMonotonicSource(MonotonicSource source) noexcept {
    s_Source.store(source);
}

} // namespace Vorn::Vornon
