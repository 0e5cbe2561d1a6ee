#pragma once
// The engine's clock in a headless run: virtual time that moves on by exactly one display-link
// period a refresh, whatever a frame costs, so that a run's frames show the same states on a
// loaded machine as on a quiet one. A window keeps the monotonic clock. The wall clock is left to
// what times the run itself (its time-out, the printed frame statistics).

#include <cstdint>
#include <string>

// The display link's refresh rate when none is asked for.
inline constexpr int kVirtualRefreshRate = 60;

// Where the virtual clock starts: a run's start-up before it costs less.
inline constexpr double kVirtualClockStartSeconds = 1.0;
// Installs the virtual clock as the engine's time source, continuing from the engine clock's
// reading now (no jump back), or from kVirtualClockStartSeconds when the reading is less, with a
// period of 1/`refreshRate` seconds (1 to 1000). Installing it again continues from its own
// reading with the new period.
void InstallVirtualClock(int refreshRate = kVirtualRefreshRate);
// Puts the monotonic clock back, continuing from nothing: the engine's next reading is the
// monotonic clock's.
void UninstallVirtualClock();
bool IsVirtualClockInstalled();
// Moves the clock on by `refreshes` periods (a display-link tick's frame interval).
void AdvanceVirtualClock(int refreshes = 1);
// The periods the clock has moved on by since it was installed.
uint64_t VirtualClockRefreshes();
// The virtual time as ticks of 100 ns: a second at the start, then exactly one period more a
// refresh (the backend client's clock for its time-outs and heartbeat in a headless run).
int64_t VirtualClockTicks();

// The game's date in a headless offline run (System.DateTime.UtcNow, which the offline rules time
// builds, crafts, countdowns and a new player's seed by) is virtual too: a start fixed by the
// run's input plus the time the virtual clock has moved on since. Ticks of 100 ns since
// 0001-01-01 00:00:00 UTC.
// The start when no earlier run left one: any fixed moment does (2026-01-01 12:00:00 UTC).
inline constexpr int64_t kVirtualDateStartTicks = 639028656000000000;
// Makes the game's date `startTicks` now, moving on with the virtual clock from here.
void InstallVirtualDate(int64_t startTicks);
// Puts the system clock back as the game's date.
void UninstallVirtualDate();
// The game's date now while it is virtual.
int64_t VirtualDateTicks();
// The runs of one documents folder follow each other in game time as a player's starts do: each
// run leaves its last date in the folder's `kVirtualDateFile`, where the next one starts.
inline constexpr const char* kVirtualDateFile = "headless-date.txt";
// The date a run over `folder` starts on: the one the last run left there, else the fixed start.
// A file that holds no date is an error (`error` says why) and the fixed start is used.
int64_t StartingVirtualDate(const std::string& folder, std::string& error);
// Leaves `ticks` in `folder` for the next run; false with `error` when it could not be written.
bool LeaveVirtualDate(const std::string& folder, int64_t ticks, std::string& error);
