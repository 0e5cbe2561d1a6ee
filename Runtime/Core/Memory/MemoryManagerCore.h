#pragma once
// The memory manager itself: maps each label to its allocator, keeps working through a
// fallback heap before set-up and after shutdown, and writes the out-of-memory report.
// It and its allocators live in a static arena, so they can serve the first allocation of
// the process.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Core/Memory/MemoryLabels.h"

class BaseAllocator;
class DynamicHeapAllocator;
class IphoneNewLabelAllocator;
class OndraDefaultAllocator;
class TLSAllocator;

class MemoryManager {
public:
    static constexpr int kMaxAllocators = 16;
    static constexpr size_t kMainThreadTempSize = 524288;
    static constexpr size_t kThreadTempSize = 65536;
    static constexpr size_t kFallbackPoolSize = 1048576;

    MemoryManager();

    void* Allocate(size_t size, size_t align, MemLabelId label, uint32_t options, const char* file,
                   int32_t line);
    void* Reallocate(void* p, size_t size, size_t align, MemLabelId label, uint32_t options,
                     const char* file, int32_t line);
    void Deallocate(void* p, MemLabelId label);

    BaseAllocator* GetAllocator(MemLabelId label) const;
    // The label's allocator when it is a default allocator, else null (also before set-up
    // and after shutdown): the entry points serve these labels on an inline path.
    OndraDefaultAllocator* GetDefaultKindAllocator(int identifier) const {
        return m_DefaultKindTable[identifier];
    }
    BaseAllocator* FindAllocatorOwning(const void* p) const;
    void FreeFromOwningAllocator(void* p);

    void ThreadInitialize(size_t size);
    void ThreadCleanup();
    void FrameMaintenance(bool cleanup);
    void ThreadTempAllocatorMaintenance(size_t size);

    // Live bytes and blocks allocated under label (kMemNoLabel: a default allocator's blocks
    // allocated without one): counted per label where a default allocator serves it, the
    // allocator's own figures where it serves that label alone. False where neither holds
    // (a default allocator's label before EnableMemoryLabelCounting).
    bool GetLabelUsage(int label, size_t& bytes, size_t& blocks) const;

    // Appends the memory overview to text (capacity includes the terminating NUL).
    void AppendMemoryOverview(char* text, size_t capacity) const;

    bool IsActive() const { return m_IsActive.load(std::memory_order_acquire); }
    bool IsInitialized() const { return m_IsInitialized; }
    int GetAllocatorCount() const { return m_NumAllocators; }
    BaseAllocator* GetRegisteredAllocator(int index) const { return m_Allocators[index]; }
    DynamicHeapAllocator* GetFallbackAllocator() const { return m_FallbackAllocator; }
    TLSAllocator* GetTempAllocator() const { return m_TempAllocator; }

private:
    void InitializeAllocators();
    void RegisterAllocator(BaseAllocator* allocator);

    int m_NumAllocators = 0;
    BaseAllocator* m_Allocators[kMaxAllocators] = {};
    bool m_IsInitialized = false;
    std::atomic<bool> m_IsActive{false};
    TLSAllocator* m_TempAllocator = nullptr;
    DynamicHeapAllocator* m_FallbackAllocator = nullptr;
    BaseAllocator* m_LabelTable[kMemLabelCount] = {};

public:
    // The allocator behind operator new while the manager is active, else null.
    IphoneNewLabelAllocator* GetActiveNewDeleteAllocator() const {
        return IsActive() ? m_NewDeleteAllocator : nullptr;
    }

private:
    IphoneNewLabelAllocator* m_NewDeleteAllocator = nullptr;
    OndraDefaultAllocator* m_DefaultKindTable[kMemLabelCount] = {};
};

// The single manager, created on first use.
MemoryManager& GetMemoryManager();

// operator new and delete (label 2): served inline by the "IOS new_delete" allocator while
// the manager is active, else by the general path. site names the caller in reports.
void* AllocateForNewDelete(size_t size, const char* site);
void DeallocateForNewDelete(void* p);
