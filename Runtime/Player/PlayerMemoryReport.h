#pragma once
// The player's memory report ("-memory-report"): each of the memory manager's allocators with
// its live, peak and reserved bytes and the labels it serves, then each label's live bytes and
// blocks (the label a block was allocated under), largest first, the memory registered from outside
// (GPU textures and buffers) and the process's resident size. Printed when the player quits and
// whenever the process gets SIGUSR1 (at the next frame).

#include <string>

// The report's text; `when` heads it ("at exit", "on demand").
std::string FormatMemoryReport(const char* when);

// Whether "-memory-report" was given (read once).
bool IsMemoryReportEnabled();

// Called once a frame: with the option given, installs the signal handler on the first call and
// prints the report when a signal came since the last call.
void MemoryReportFrame();

// Prints the report at the player's quit, with the option given.
void MemoryReportAtExit();
