// The client's clock for time-outs, the heartbeat and the web request's limit: ticks of 100 ns
// on a monotonic clock, so that a change of the wall clock or of the time zone never fires or
// holds back a time-out. Tests replace the source to step time by hand.
#pragma once

#include <cstdint>

namespace Vorn::Vornon {

using MonotonicSource = std::int64_t (*)();
std::int64_t MonotonicTicks();
// Null restores the steady clock.
void SetMonotonicSource(MonotonicSource source) noexcept;

} // namespace Vorn::Vornon
