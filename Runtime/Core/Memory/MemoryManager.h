#pragma once
// The labelled allocation entry points of the engine. Every engine allocation goes
// through these; the memory manager hands it to the allocator of its label.

#include <cstddef>
#include <cstdint>
#include <new>

#include "Core/Memory/MemoryLabels.h"
#include "Core/Memory/StackAllocator.h"

// Option bits of AllocateWithLabel / ReallocWithLabel.
enum AllocateOptions : uint32_t {
    kAllocateOptionNone = 0,
    // The caller copes with null: a failure returns null without a report.
    kAllocateOptionReturnNullIfOutOfMemory = 1,
};

// The entry points past their inline path (every label but temporary memory in its block).
void* MallocWithLabelGeneral(size_t size, MemLabelId label, size_t align, const char* file,
                             int32_t line);
void FreeWithLabelGeneral(void* ptr, MemLabelId label);

// Temporary memory (label 79) is a pointer bump in the calling thread's stack, inline in the
// caller: no call, no lock, no counter.
inline void* MallocWithLabel(size_t size, MemLabelId label, size_t align = 16,
                             const char* file = "", int32_t line = 0) {
    if (label.identifier == kMemTempAlloc) {
        StackAllocator* stack = TempStackSlot::current;
        if (stack != nullptr) {
            if (void* p = stack->AllocateInBlock(size, (align + 15) & ~size_t(15)))
                return p;
        }
    }
    return MallocWithLabelGeneral(size, label, align, file, line);
}
void* AllocateWithLabel(size_t size, size_t align, MemLabelId label, uint32_t options,
                        const char* file, int32_t line);
void* ReallocWithLabel(void* ptr, size_t size, size_t align, MemLabelId label, uint32_t options = 0,
                       const char* file = "", int32_t line = 0);
inline void FreeWithLabel(void* ptr, MemLabelId label) {
    if (label.identifier == kMemTempAlloc) {
        StackAllocator* stack = TempStackSlot::current;
        if (stack != nullptr && stack->ReleaseTop(ptr))
            return;
    }
    FreeWithLabelGeneral(ptr, label);
}
void DeallocateWithLabel(void* ptr, MemLabelId label);
// Frees a block of the per-thread temporary allocator (label 79).
void FreeTempMemory(void* ptr);

// Like AllocateWithLabel without options, but never returns null: after the
// out-of-memory report the process aborts. Used where C++ construction follows.
void* AllocateWithLabelOrAbort(size_t size, size_t align, MemLabelId label, const char* file,
                               int32_t line);

// Start-up and shutdown of the manager (main thread), and per-thread temporary stacks.
void MemoryManagerThreadInitialize();
void MemoryManagerShutdown();
void MemoryManagerFrameMaintenance(bool cleanup);
// Gives the calling (non-main) thread its temporary stack; 0 keeps the default size.
void MemoryManagerThreadInitializeForThread(size_t size = 0);
void MemoryManagerThreadCleanupForThread();
// Resizes the calling thread's temporary stack block; only with nothing outstanding.
void MemoryManagerThreadTempAllocatorMaintenance(size_t size);
bool MemoryManagerIsActive();
// From now on, the default allocators count live memory by label (MemoryManager::
// GetLabelUsage); blocks allocated before are not counted. Costs a little on every block.
void EnableMemoryLabelCounting();

// The out-of-memory report (console and engine log, mode 0x8011).
void OutOfMemoryError(size_t size, size_t align, MemLabelId label, int32_t line, const char* file);

// Registry of memory the engine does not allocate itself (GPU buffers and textures).
void RegisterExternalAllocation(uint32_t key, int32_t size, const void* owner, const char* file,
                                int32_t line);
void UnregisterExternalAllocation(uint32_t key, const char* file, int32_t line);
// The registered size of key, or -1 when it is not registered.
int32_t GetExternalAllocationSize(uint32_t key);

// Construction and destruction of engine objects under a label.
template <class T> void DeleteWithLabel(T* object, MemLabelId label) {
    if (object == nullptr)
        return;
    object->~T();
    FreeWithLabel(object, label);
}

#define ONDRA_MALLOC(label, size) MallocWithLabel((size), (label), 16, __FILE__, __LINE__)
#define ONDRA_MALLOC_ALIGNED(label, size, align)                                                   \
    MallocWithLabel((size), (label), (align), __FILE__, __LINE__)
#define ONDRA_MALLOC_NULL(label, size)                                                             \
    AllocateWithLabel((size), 16, (label), kAllocateOptionReturnNullIfOutOfMemory, __FILE__,       \
                      __LINE__)
#define ONDRA_REALLOC(label, ptr, size)                                                            \
    ReallocWithLabel((ptr), (size), 16, (label), 0, __FILE__, __LINE__)
#define ONDRA_REALLOC_ALIGNED(label, ptr, size, align)                                             \
    ReallocWithLabel((ptr), (size), (align), (label), 0, __FILE__, __LINE__)
#define ONDRA_FREE(label, ptr) FreeWithLabel((ptr), (label))
// ONDRA_NEW(Type, label)(constructor arguments); never null.
#define ONDRA_NEW(type, label)                                                                     \
    new (AllocateWithLabelOrAbort(sizeof(type), alignof(type), (label), __FILE__, __LINE__)) type
#define ONDRA_DELETE(ptr, label) DeleteWithLabel((ptr), (label))
