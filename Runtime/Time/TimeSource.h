#pragma once
// The real-time clock the engine reads: seconds since start-up from a monotonic clock.
// Tests and tools install their own source to drive time by hand.

using TimeSinceStartupSource = double (*)();

// Seconds since the first call (or since the installed source's zero), never decreasing.
double GetTimeSinceStartup();
// Null restores the monotonic system clock.
void SetTimeSinceStartupSource(TimeSinceStartupSource source);
