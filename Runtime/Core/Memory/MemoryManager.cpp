#include "Core/Memory/MemoryManager.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Core/Log/LogMessage.h"
#include "Core/Memory/DynamicHeapAllocator.h"
#include "Core/Memory/IphoneNewLabelAllocator.h"
#include "Core/Memory/MemoryManagerCore.h"
#include "Core/Memory/OndraDefaultAllocator.h"
#include "Core/Memory/TLSAllocator.h"
#include "Core/Threads/CurrentThread.h"

namespace {

// The manager and its seven allocators are placed here one after another and never freed.
constexpr size_t kArenaSize = 262144;
alignas(64) unsigned char s_Arena[kArenaSize];
size_t s_ArenaUsed = 0;
MemoryManager* s_Manager = nullptr;

template <class T, class... Args> T* PlaceInArena(Args&&... args) {
    size_t start = (s_ArenaUsed + alignof(T) - 1) & ~(alignof(T) - 1);
    if (start + sizeof(T) > kArenaSize)
        __builtin_trap(); // the arena must hold the manager and its allocators
    s_ArenaUsed = start + sizeof(T);
    return new (s_Arena + start) T(static_cast<Args&&>(args)...);
}

static_assert(sizeof(MemoryManager) + sizeof(TLSAllocator) + 4 * sizeof(OndraDefaultAllocator) +
                      sizeof(IphoneNewLabelAllocator) + sizeof(DynamicHeapAllocator) + 8 * 64 <=
                  kArenaSize,
              "the arena holds the manager and its seven allocators");

constexpr size_t kLargestRequest = SIZE_MAX / 4;

#if TARNWICK_ALLOCATOR_MIMALLOC
// A range that mimalloc serves its segments from, mapped read-write up front but backed by
// the system only where written. Without it mimalloc hands freed segments back to the
// system (a block above its 16 MiB large-object limit always: a level's object table, its
// metadata), so each level load page-faulted its memory in anew and read several times
// slower than on glibc, which keeps its heap; from the range they are reused. Beyond the
// range mimalloc maps from the system as before.
constexpr size_t kMimallocReserve = size_t(2) << 30;

void ReserveMimallocArena() {
    static bool reserved = false;
    if (reserved)
        return;
    reserved = true;
    // Failure is harmless: mimalloc then maps every segment from the system.
    (void)mi_reserve_os_memory(kMimallocReserve, true, false);
}
#endif
constexpr size_t kReportCapacity = 30720;

size_t RoundAlignment(size_t align) {
    return (align + 15) & ~size_t(15);
}

// The default allocator of each label while the manager is active (null for other labels,
// before set-up and from shutdown on): the manager's own table, copied here so that the
// entry points' common path is one bounded load, without the manager's pointer and flag.
// Written with release and read with acquire (plain moves here), so that a thread that
// finds an allocator sees it constructed.
constinit OndraDefaultAllocator* s_DefaultKind[kMemLabelCount] = {};

void PublishDefaultKind(int label, OndraDefaultAllocator* allocator) {
    std::atomic_ref<OndraDefaultAllocator*>(s_DefaultKind[label])
        .store(allocator, std::memory_order_release);
}

// The common case, served inline without the general path: a label whose allocator is a
// default allocator. Null sends the caller down the general path.
inline OndraDefaultAllocator* DefaultAllocatorServing(MemLabelId label) {
    if (uint32_t(label.identifier) >= uint32_t(kMemLabelCount))
        return nullptr;
    return std::atomic_ref<OndraDefaultAllocator*>(s_DefaultKind[label.identifier])
        .load(std::memory_order_acquire);
}

} // namespace

MemoryManager& GetMemoryManager() {
    if (s_Manager == nullptr)
        s_Manager = PlaceInArena<MemoryManager>();
    return *s_Manager;
}

MemoryManager::MemoryManager() {
    m_FallbackAllocator =
        PlaceInArena<DynamicHeapAllocator>(kFallbackPoolSize, size_t(0), true, "ALLOC_FALLBACK");
    for (BaseAllocator*& entry : m_LabelTable)
        entry = m_FallbackAllocator;
}

void MemoryManager::RegisterAllocator(BaseAllocator* allocator) {
    if (m_NumAllocators < kMaxAllocators)
        m_Allocators[m_NumAllocators++] = allocator;
}

void MemoryManager::InitializeAllocators() {
#if TARNWICK_ALLOCATOR_MIMALLOC
    ReserveMimallocArena();
#endif
    m_TempAllocator = PlaceInArena<TLSAllocator>("ALLOC_TEMP_THREAD");
    OndraDefaultAllocator* defaultAllocator = PlaceInArena<OndraDefaultAllocator>("ALLOC_DEFAULT");
    RegisterAllocator(defaultAllocator);
    for (BaseAllocator*& entry : m_LabelTable)
        entry = defaultAllocator;
    m_LabelTable[kMemTempAlloc] = m_TempAllocator;
    m_LabelTable[kMemStaticString] = m_FallbackAllocator;
    IphoneNewLabelAllocator* newDelete = PlaceInArena<IphoneNewLabelAllocator>();
    RegisterAllocator(newDelete);
    m_LabelTable[kMemNewDelete] = newDelete;
    m_NewDeleteAllocator = newDelete;
    OndraDefaultAllocator* gameObject = PlaceInArena<OndraDefaultAllocator>("ALLOC_GAMEOBJECT");
    OndraDefaultAllocator* gfx = PlaceInArena<OndraDefaultAllocator>("ALLOC_GFX");
    OndraDefaultAllocator* profiler = PlaceInArena<OndraDefaultAllocator>("ALLOC_PROFILER");
    RegisterAllocator(gameObject);
    RegisterAllocator(gfx);
    RegisterAllocator(profiler);
    for (int label : {kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry,
                      kMemBatchedGeometry, kMemTexture})
        m_LabelTable[label] = gfx;
    m_LabelTable[kMemBaseObject] = gameObject;
    for (int label : {kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString})
        m_LabelTable[label] = profiler;
    for (BaseAllocator* allocator : {defaultAllocator, gameObject, gfx, profiler}) {
        for (int label = 0; label < kMemLabelCount; ++label)
            if (m_LabelTable[label] == allocator)
                m_DefaultKindTable[label] = static_cast<OndraDefaultAllocator*>(allocator);
    }
    m_IsInitialized = true;
    m_IsActive.store(true, std::memory_order_release);
    for (int label = 0; label < kMemLabelCount; ++label)
        PublishDefaultKind(label, m_DefaultKindTable[label]);
}

void EnableMemoryLabelCounting() {
    OndraDefaultAllocator::EnableLabelCounting();
    // Every request takes the manager's path from now on, which counts by label.
    for (int label = 0; label < kMemLabelCount; ++label)
        PublishDefaultKind(label, nullptr);
}

bool MemoryManager::GetLabelUsage(int label, size_t& bytes, size_t& blocks) const {
    bytes = blocks = 0;
    const bool counting = OndraDefaultAllocator::IsLabelCountingEnabled();
    if (label == kMemNoLabel) {
        OndraDefaultAllocator::GetLabelTotals(label, bytes, blocks);
        return counting;
    }
    if (label < 0 || label >= kMemLabelCount || !m_IsInitialized)
        return false;
    if (m_DefaultKindTable[label] != nullptr) {
        if (!counting)
            return false;
        OndraDefaultAllocator::GetLabelTotals(label, bytes, blocks);
        return true;
    }
    const BaseAllocator* allocator = m_LabelTable[label];
    if (allocator == nullptr)
        return false;
    for (int other = 0; other < kMemLabelCount; ++other)
        if (other != label && m_LabelTable[other] == allocator)
            return false;
    bytes = allocator->GetAllocatedMemorySize();
    blocks = allocator->GetNumberOfAllocations();
    return true;
}

BaseAllocator* MemoryManager::GetAllocator(MemLabelId label) const {
    if (label.identifier >= 0 && label.identifier < kMemLabelCount)
        return m_LabelTable[label.identifier];
    return nullptr; // no label, or a custom label (none are defined)
}

void* MemoryManager::Allocate(size_t size, size_t align, MemLabelId label, uint32_t options,
                              const char* file, int32_t line) {
    // Temporary memory: a pointer bump on the calling thread's stack, no lock, no call.
    if (label.identifier == kMemTempAlloc && IsActive()) {
        if (StackAllocator* stack = TempStackSlot::current) {
            if (void* p = stack->AllocateInBlock(size, RoundAlignment(align)))
                return p;
        }
    }
    for (;;) {
        align = RoundAlignment(align);
        if (!IsActive())
            return size > kLargestRequest ? nullptr : m_FallbackAllocator->Allocate(size, align);
        if (label.identifier == kMemTempAlloc) {
            void* p = size > kLargestRequest ? nullptr : m_TempAllocator->Allocate(size, align);
            if (p != nullptr)
                return p;
            label = kMemDefault;
            continue;
        }
        BaseAllocator* allocator = GetAllocator(label);
        // GetAllocator answers null for labels out of range, so the table look-up is safe.
        OndraDefaultAllocator* labelled =
            allocator == nullptr ? nullptr : GetDefaultKindAllocator(label.identifier);
        void* p = nullptr;
        if (allocator != nullptr && size <= kLargestRequest)
            p = labelled != nullptr
                    ? labelled->AllocateLabelled(size, align, uint32_t(label.identifier))
                    : allocator->Allocate(size, align);
        if (p == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
            OutOfMemoryError(size, align, label, line, file);
        return p;
    }
}

void MemoryManager::Deallocate(void* p, MemLabelId label) {
    if (p == nullptr)
        return;
    if (!IsActive()) {
        FreeFromOwningAllocator(p);
        return;
    }
    if (label.identifier == kMemTempAlloc) {
        StackAllocator* stack = TempStackSlot::current;
        if (stack != nullptr && stack->ReleaseTop(p))
            return;
        if (m_TempAllocator->TryDeallocate(p))
            return;
        label = kMemDefault;
    }
    BaseAllocator* allocator = GetAllocator(label);
    if (allocator == nullptr || !allocator->DeallocateIfOwned(p))
        FreeFromOwningAllocator(p);
}

void* MemoryManager::Reallocate(void* p, size_t size, size_t align, MemLabelId label,
                                uint32_t options, const char* file, int32_t line) {
    if (p == nullptr)
        return Allocate(size, align, label, options, file, line);
    align = RoundAlignment(align);
    if (!IsActive())
        return size > kLargestRequest ? nullptr : m_FallbackAllocator->Reallocate(p, size, align);
    bool silent = (options & kAllocateOptionReturnNullIfOutOfMemory) != 0;
    if (label.identifier == kMemTempAlloc) {
        if (m_TempAllocator->Contains(p) && size <= kLargestRequest) {
            if (void* fresh = m_TempAllocator->Reallocate(p, size, align))
                return fresh;
        }
        label = kMemDefault;
    }
    BaseAllocator* allocator = GetAllocator(label);
    if (allocator != nullptr && allocator->Contains(p)) {
        void* fresh = size > kLargestRequest ? nullptr : allocator->Reallocate(p, size, align);
        if (fresh == nullptr && !silent)
            OutOfMemoryError(size, align, label, line, file);
        return fresh;
    }
    // The block belongs to another allocator: move it into this label's allocator.
    BaseAllocator* owner = FindAllocatorOwning(p);
    void* fresh = Allocate(size, align, label, options, file, line);
    if (fresh == nullptr)
        return nullptr;
    size_t oldSize = owner != nullptr ? owner->GetPtrSize(p) : 0;
    std::memcpy(fresh, p, oldSize < size ? oldSize : size);
    FreeFromOwningAllocator(p);
    return fresh;
}

BaseAllocator* MemoryManager::FindAllocatorOwning(const void* p) const {
    for (int i = 0; i < m_NumAllocators; ++i)
        if (m_Allocators[i]->IsAssigned() && m_Allocators[i]->Contains(p))
            return m_Allocators[i];
    if (m_FallbackAllocator->Contains(p))
        return m_FallbackAllocator;
    if (m_TempAllocator != nullptr && m_TempAllocator->Contains(p))
        return m_TempAllocator;
    return nullptr;
}

void MemoryManager::FreeFromOwningAllocator(void* p) {
    if (BaseAllocator* owner = FindAllocatorOwning(p)) {
        owner->Deallocate(p);
        return;
    }
    if (!IsActive())
        return; // after shutdown, blocks nobody owns are dropped
#ifndef NDEBUG
    // A pointer no allocator handed out: freeing it blindly would corrupt the heap.
    LogMessage(FormatString("Freeing a pointer that no allocator owns (%p); it is not freed", p), 0,
               "", __LINE__, kLogModeError);
#else
    std::free(p);
#endif
}

void MemoryManager::ThreadInitialize(size_t size) {
    size_t blockSize = kThreadTempSize;
    if (IsMainThread() && !m_IsInitialized) {
        InitializeAllocators();
        blockSize = kMainThreadTempSize;
    }
    if (size != 0)
        blockSize = size;
    if (m_TempAllocator == nullptr || !IsActive())
        return; // no temporary stacks before set-up or after shutdown
    if (TempStackSlot::current != nullptr)
        return; // the thread has its stack already; a second one would leak the first
    void* memory = Allocate(sizeof(StackAllocator), 16, kMemManager, 0, __FILE__, __LINE__);
    if (memory == nullptr)
        return;
    StackAllocator* stack = new (memory) StackAllocator(blockSize, "ALLOC_TEMP_THREAD");
    m_TempAllocator->ThreadInitialize(stack);
}

void MemoryManager::ThreadCleanup() {
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->ThreadCleanup();
    if (m_TempAllocator != nullptr)
        m_TempAllocator->ThreadCleanup();
    if (!IsMainThread())
        return;
    m_TempAllocator = nullptr;
    m_IsActive.store(false, std::memory_order_release);
    for (OndraDefaultAllocator*& entry : m_DefaultKindTable)
        entry = nullptr;
    for (int label = 0; label < kMemLabelCount; ++label)
        PublishDefaultKind(label, nullptr);
    m_NewDeleteAllocator = nullptr;
    for (int i = m_NumAllocators - 1; i >= 0; --i) {
        m_Allocators[i]->~BaseAllocator();
        m_Allocators[i] = nullptr;
    }
    m_NumAllocators = 0;
    for (BaseAllocator*& entry : m_LabelTable)
        entry = m_FallbackAllocator;
}

void MemoryManager::FrameMaintenance(bool cleanup) {
    if (m_TempAllocator != nullptr)
        m_TempAllocator->FrameMaintenance(cleanup);
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->FrameMaintenance(cleanup);
}

void MemoryManager::ThreadTempAllocatorMaintenance(size_t size) {
    if (m_TempAllocator == nullptr)
        return;
    if (StackAllocator* stack = m_TempAllocator->GetCurrentStack())
        stack->SetBlockSize(size);
}

void MemoryManager::AppendMemoryOverview(char* text, size_t capacity) const {
    size_t used = std::strlen(text);
    auto append = [&](const char* format, auto... args) {
        if (used + 1 >= capacity)
            return;
        int written = std::snprintf(text + used, capacity - used, format, args...);
        if (written > 0)
            used += size_t(written) < capacity - used ? size_t(written) : capacity - used - 1;
    };
    append("%s", "Memory overview\n\n");
    for (int i = 0; i < m_NumAllocators; ++i) {
        const BaseAllocator* a = m_Allocators[i];
        append("\n[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", a->GetName(),
               a->GetAllocatedMemorySize(), a->GetPeakAllocatedMemorySize(),
               a->GetReservedSizeTotal());
    }
}

void OutOfMemoryError(size_t size, size_t align, MemLabelId label, int32_t line, const char* file) {
    MemoryManager& manager = GetMemoryManager();
    char fallback[2048];
    char* text = static_cast<char*>(manager.Allocate(
        kReportCapacity, 16, kMemTempAlloc, kAllocateOptionReturnNullIfOutOfMemory, "", 0));
    size_t capacity = kReportCapacity;
    if (text == nullptr) {
        text = fallback;
        capacity = sizeof fallback;
    }
    std::snprintf(text, capacity,
                  "Could not allocate memory: System out of memory!\n"
                  "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n"
                  "Allocation happend at: Line:%d in %s\n",
                  size, int(align), GetMemoryLabelName(label), int(line),
                  file != nullptr ? file : "");
    manager.AppendMemoryOverview(text, capacity);
    PrintConsole("%s", text);
    LogMessage(text, 0, "", 0, kLogModeOutOfMemory, 0);
    if (text != fallback)
        manager.Deallocate(text, kMemTempAlloc);
}

void* AllocateForNewDelete(size_t size, const char* site) {
    if (MemoryManager* manager = s_Manager) {
        if (IphoneNewLabelAllocator* allocator = manager->GetActiveNewDeleteAllocator()) {
            if (size <= kLargestRequest) {
                if (void* p = allocator->AllocateInline(size))
                    return p;
            }
        }
    }
    return GetMemoryManager().Allocate(size, 16, kMemNewDelete, 0, site, 0);
}

void DeallocateForNewDelete(void* p) {
    if (MemoryManager* manager = s_Manager) {
        if (IphoneNewLabelAllocator* allocator = manager->GetActiveNewDeleteAllocator()) {
            if (allocator->DeallocateIfOwnedInline(p))
                return;
        }
    }
    GetMemoryManager().Deallocate(p, kMemNewDelete);
}

void* AllocateWithLabel(size_t size, size_t align, MemLabelId label, uint32_t options,
                        const char* file, int32_t line) {
    if (OndraDefaultAllocator* allocator = DefaultAllocatorServing(label)) {
        if (void* p = allocator->AllocateInline(size, RoundAlignment(align)))
            return p;
    }
    return GetMemoryManager().Allocate(size, align, label, options, file, line);
}

void* MallocWithLabelGeneral(size_t size, MemLabelId label, size_t align, const char* file,
                             int32_t line) {
    if (label.identifier == kMemTempAlloc) {
        // The inline path found no room (or no stack): the manager overflows or falls back.
    } else if (OndraDefaultAllocator* allocator = DefaultAllocatorServing(label)) {
        if (void* p = allocator->AllocateInline(size, RoundAlignment(align)))
            return p;
    }
    return GetMemoryManager().Allocate(size, align, label, 0, file, line);
}

void* ReallocWithLabel(void* ptr, size_t size, size_t align, MemLabelId label, uint32_t options,
                       const char* file, int32_t line) {
    return GetMemoryManager().Reallocate(ptr, size, align, label, options, file, line);
}

void FreeWithLabelGeneral(void* ptr, MemLabelId label) {
    if (label.identifier == kMemTempAlloc) {
        // Not the top of the calling thread's stack: marked below the top, overflow, or another
        // allocator's block.
    } else if (OndraDefaultAllocator* allocator = DefaultAllocatorServing(label)) {
        if (allocator->DeallocateIfOwnedInline(ptr))
            return;
    }
    GetMemoryManager().Deallocate(ptr, label);
}

void DeallocateWithLabel(void* ptr, MemLabelId label) {
    if (OndraDefaultAllocator* allocator = DefaultAllocatorServing(label)) {
        if (allocator->DeallocateIfOwnedInline(ptr))
            return;
    }
    GetMemoryManager().Deallocate(ptr, label);
}

void FreeTempMemory(void* ptr) {
    FreeWithLabel(ptr, kMemTempAlloc); // releases the top of the thread's stack without a search
}

void* AllocateWithLabelOrAbort(size_t size, size_t align, MemLabelId label, const char* file,
                               int32_t line) {
    void* p = AllocateWithLabel(size, align, label, 0, file, line);
    if (p == nullptr)
        std::abort(); // reported already; construction cannot go on without memory
    return p;
}

void MemoryManagerThreadInitialize() {
    GetMemoryManager().ThreadInitialize(0);
}

void MemoryManagerShutdown() {
    GetMemoryManager().ThreadCleanup();
}

void MemoryManagerFrameMaintenance(bool cleanup) {
    GetMemoryManager().FrameMaintenance(cleanup);
}

void MemoryManagerThreadInitializeForThread(size_t size) {
    GetMemoryManager().ThreadInitialize(size);
}

void MemoryManagerThreadCleanupForThread() {
    GetMemoryManager().ThreadCleanup();
}

void MemoryManagerThreadTempAllocatorMaintenance(size_t size) {
    GetMemoryManager().ThreadTempAllocatorMaintenance(size);
}

bool MemoryManagerIsActive() {
    return GetMemoryManager().IsActive();
}
