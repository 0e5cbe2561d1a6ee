#pragma once
// A hand-driven clock for tests and benchmarks: install FakeClockNow as the time manager's
// time source (SetTimeSinceStartupSource(&FakeClockNow)) and move it with SetFakeClock.

double FakeClockNow();
void SetFakeClock(double seconds);
void AdvanceFakeClock(double seconds);
