#include "ferrox/corlib/System/GC.h"

#include "ferrox/runtime/CycleCollector.h"
#include "ferrox/runtime/Runtime.h"

namespace System::GC {

void Collect() {
    ferrox::CollectCycles();
}

std::int64_t GetTotalMemory(bool forceFullCollection) {
    if (forceFullCollection)
        Collect();
    std::int64_t total = 0;
    for (const ferrox::CensusEntry& entry : ferrox::Census())
        total += entry.count * static_cast<std::int64_t>(entry.cls->instanceSize);
    return total;
}

} // namespace System::GC
