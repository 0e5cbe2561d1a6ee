#pragma once
// The engine's clock in a headless run whose undrawn frames skip their waits: the monotonic
// clock plus every wait skipped so far, so that an undrawn frame's game time is a drawn frame's
// while no wall time passes for it. What the game times by another clock (the backend client's
// requests, the server's time) still follows the wall clock.

#include <cstdint>

// Installs the clock as the engine's time source, continuing from the engine clock's reading
// now (no jump back or ahead). Installing it again, or after the engine restored its own
// source, continues from that source's reading the same way.
void InstallSkippingClock();
// Moves the installed clock on by `nanoseconds`.
void SkipClockAhead(uint64_t nanoseconds);
// Every wait skipped since the process started, in nanoseconds.
uint64_t SkippedClockTime();
