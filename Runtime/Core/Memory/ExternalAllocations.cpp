// Registry of memory the engine does not allocate itself (GPU buffers and textures), kept
// for the memory statistics.
#include <functional>
#include <map>
#include <utility>

#include "Core/Log/LogMessage.h"
#include "Core/Memory/ExternalAllocationTotals.h"
#include "Core/Memory/LabelAllocator.h"
#include "Core/Memory/MemoryManager.h"
#include "Core/Threads/Mutex.h"

namespace {

// The file pointer is stored without copying its text and is read again when a duplicate is
// reported, so the string must outlive the entry, as a literal does.
struct ExternalAllocationInfo {
    int32_t size;
    const void* owner;
    const char* file;
    int32_t line;
};

using ExternalAllocationMap =
    std::map<uint32_t, ExternalAllocationInfo, std::less<uint32_t>,
             LabelAllocator<std::pair<const uint32_t, ExternalAllocationInfo>, kMemMemoryProfiler>>;

// Created on first use and never destroyed, so registration works during static initialization and
// while the process exits.
Mutex& RegistryMutex() {
    static Mutex* mutex = new Mutex();
    return *mutex;
}
// Null until the first registration; read and set under RegistryMutex.
ExternalAllocationMap* s_Registry = nullptr;

} // namespace

void RegisterExternalAllocation(uint32_t key, int32_t size, const void* owner, const char* file,
                                int32_t line) {
    Mutex::AutoLock lock(RegistryMutex());
    if (s_Registry == nullptr)
        s_Registry = new ExternalAllocationMap();
    auto found = s_Registry->find(key);
    // A duplicate key leaves the first entry as it was and drops the new size. The message reads
    // that entry, so it is built while the lock is held.
    if (found != s_Registry->end()) {
        const ExternalAllocationInfo& first = found->second;
        LogMessage(FormatString("allocation 0x%p already registered @ %s:l%d size %d; now "
                                "calling from %s:l%d size %d?",
                                reinterpret_cast<void*>(uintptr_t(key)), first.file,
                                int(first.line), int(first.size), file, int(line), int(size)),
                   0, "", __LINE__, kLogModeError);
        return;
    }
    // Without an owner, the key itself stands in as one.
    const void* recordedOwner =
        owner != nullptr ? owner : reinterpret_cast<const void*>(uintptr_t(key));
    s_Registry->emplace(key, ExternalAllocationInfo{size, recordedOwner, file, line});
}

// Unknown keys are ignored; file and line are not used.
void UnregisterExternalAllocation(uint32_t key, const char* file, int32_t line) {
    if (key == 0)
        return;
    Mutex::AutoLock lock(RegistryMutex());
    if (s_Registry != nullptr)
        s_Registry->erase(key);
}

// Returns -1 for an unregistered key, so that a registered size of 0 can be told apart.
int32_t GetExternalAllocationSize(uint32_t key) {
    Mutex::AutoLock lock(RegistryMutex());
    if (s_Registry == nullptr)
        return -1;
    auto found = s_Registry->find(key);
    return found == s_Registry->end() ? -1 : found->second.size;
}

void GetExternalAllocationTotals(size_t& count, size_t& bytes) {
    Mutex::AutoLock lock(RegistryMutex());
    count = bytes = 0;
    if (s_Registry == nullptr)
        return;
    for (const auto& [key, info] : *s_Registry) {
        ++count;
        // A negative size counts as an allocation but adds no bytes, since converting it to size_t
        // would give a huge number. Sizes 100, -1 and 50 give count 3 and 150 bytes.
        bytes += info.size > 0 ? size_t(info.size) : 0;
    }
}
