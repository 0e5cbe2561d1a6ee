#pragma once
// The platform's absolute clock for frame timings and load budgets: CLOCK_MONOTONIC in
// nanoseconds. Tests and tools inject a clock of their own.

#include <cstdint>

using AbsoluteTimeSource = uint64_t (*)();

uint64_t GetAbsoluteTime();
// Null puts the monotonic clock back.
void SetAbsoluteTimeSource(AbsoluteTimeSource source);
double AbsoluteTimeToSeconds(uint64_t time);
double AbsoluteTimeToMilliseconds(uint64_t time);
