// Where DateTime.UtcNow reads the time: the system clock unless a host puts a clock of its own in
// its place (a headless run's virtual time, so that what the game dates is a function of the run's
// input).
#pragma once

#include <cstdint>

namespace System {

// Ticks of 100 ns since 0001-01-01 00:00:00 UTC.
using UtcNowSource = std::int64_t (*)();
// Null puts the system clock back. Safe from any thread.
void SetUtcNowSource(UtcNowSource source) noexcept;

} // namespace System
