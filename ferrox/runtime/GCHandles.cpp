// The garbage-collector handle table.
#include "ferrox/runtime/GCHandles.h"

#include "ferrox/runtime/Ref.h"

#include <mutex>
#include <vector>

namespace ferrox {

namespace {
struct Entry {
    RefBase target;
    std::uint32_t nextFree = 0; // index + 1 of the next free entry, when this one is free
    bool used = false;
};
struct HandleTable {
    std::mutex mutex;
    std::vector<Entry> entries;
    std::uint32_t firstFree = 0; // index + 1; 0 when none
    std::uint32_t used = 0;
};
HandleTable& GetHandleTable() {
    static HandleTable* table = new HandleTable; // outlives every static that may hold a handle
    return *table;
}
} // namespace

GCHandle NewGCHandle(System::Object* target, bool /*pinned: objects never move*/) {
    HandleTable& table = GetHandleTable();
    std::lock_guard lock(table.mutex);
    std::uint32_t index;
    if (table.firstFree != 0) {
        index = table.firstFree - 1;
        table.firstFree = table.entries[index].nextFree;
    } else {
        index = static_cast<std::uint32_t>(table.entries.size());
        table.entries.emplace_back();
    }
    Entry& entry = table.entries[index];
    entry.target.Assign(target);
    entry.used = true;
    entry.nextFree = 0;
    ++table.used;
    return index + 1;
}

System::Object* GCHandleTarget(GCHandle handle) noexcept {
    HandleTable& table = GetHandleTable();
    std::lock_guard lock(table.mutex);
    if (handle == 0 || handle > table.entries.size())
        return nullptr;
    const Entry& entry = table.entries[handle - 1];
    return entry.used ? entry.target.GetObject() : nullptr;
}

void FreeGCHandle(GCHandle handle) noexcept {
    HandleTable& table = GetHandleTable();
    RefBase released; // released after the lock: a destructor may free handles itself
    {
        std::lock_guard lock(table.mutex);
        if (handle == 0 || handle > table.entries.size())
            return;
        Entry& entry = table.entries[handle - 1];
        if (!entry.used)
            return;
        released = std::move(entry.target);
        entry.used = false;
        entry.nextFree = table.firstFree;
        table.firstFree = handle;
        --table.used;
    }
}

std::uint32_t GCHandleCount() noexcept {
    HandleTable& table = GetHandleTable();
    std::lock_guard lock(table.mutex);
    return table.used;
}

} // namespace ferrox
