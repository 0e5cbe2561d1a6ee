// System.GC: the script view of the run time's collector.
#pragma once

#include <cstdint>

namespace System::GC {

// Runs the run time's full collection (the cycle collector) on the calling thread, which must
// be the main thread.
void Collect();
// Script objects alive (over every class), a stand-in for the heap size.
std::int64_t GetTotalMemory(bool forceFullCollection);

} // namespace System::GC
