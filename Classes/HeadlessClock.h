#pragma once
// The engine's clock in a headless run: virtual time that moves on by exactly one display-link
// period a refresh, whatever a frame costs, so that a run's frames show the same states on a
// loaded machine as on a quiet one. A window keeps the monotonic clock. The wall clock is left to
// what times the run itself (its time-out, the printed frame statistics).

#include <cstdint>

// The display link's refresh rate when none is asked for.
inline constexpr int kVirtualRefreshRate = 60;

// Installs the virtual clock as the engine's time source, continuing from the engine clock's
// reading now (no jump back or ahead), with a period of 1/`refreshRate` seconds (1 to 1000).
// Installing it again continues from its own reading with the new period.
void InstallVirtualClock(int refreshRate = kVirtualRefreshRate);
// Puts the monotonic clock back, continuing from nothing: the engine's next reading is the
// monotonic clock's.
void UninstallVirtualClock();
bool IsVirtualClockInstalled();
// Moves the clock on by `refreshes` periods (a display-link tick's frame interval).
void AdvanceVirtualClock(int refreshes = 1);
// The periods the clock has moved on by since it was installed.
uint64_t VirtualClockRefreshes();
