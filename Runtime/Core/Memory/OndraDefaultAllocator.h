#pragma once
// The general-purpose allocator over the system heap ("ALLOC_DEFAULT", "ALLOC_GAMEOBJECT",
// "ALLOC_GFX", "ALLOC_PROFILER"): a header before each block and a pointer table that
// answers ownership questions. Instead of one mutex, the table is written with plain byte
// stores and the counters are kept per thread (ThreadCounterSlots), so that an allocation
// and its free take no lock and no atomic read-modify-write, and threads allocating at once
// do not queue behind each other; the figures are the same. The common paths are inline
// so that the memory manager's entry points can serve them without further calls. Once
// counting by label is on (the memory report asks for it at start-up), the manager sends
// every request down its general path, where AllocateLabelled stamps the block's header with
// its label and live bytes and blocks are counted per label the same way (shared by the four
// allocators, which serve disjoint labels); the inline path, taken only while counting is
// off, never sees a stamped block and pays nothing for it.

#include <atomic>

#include "Core/Memory/BaseAllocator.h"
#include "Core/Memory/LowLevelAllocator.h"
#include "Core/Memory/MemoryLabels.h"
#include "Core/Memory/PointerTable.h"
#include "Core/Memory/ThreadCounterSlots.h"

class OndraDefaultAllocator final : public BaseAllocator {
public:
    explicit OndraDefaultAllocator(const char* name) : BaseAllocator(name) {}
    ~OndraDefaultAllocator() override;

    void* Allocate(size_t size, size_t align) override {
        return IsLabelCountingEnabled() ? AllocateLabelled(size, align, kMemNoLabel)
                                        : AllocateInline(size, align);
    }
    void* Reallocate(void* p, size_t size, size_t align) override;
    void Deallocate(void* p) override;
    bool DeallocateIfOwned(void* p) override;
    bool Contains(const void* p) override;
    size_t GetPtrSize(const void* p) const override;
    void* GetAllocationHeader(const void* p) const override { return const_cast<void*>(p); }
    size_t GetAllocatedMemorySize() const override;
    size_t GetAllocatorSizeTotalUsed() const override;
    size_t GetReservedSizeTotal() const override;
    size_t GetPeakAllocatedMemorySize() const override;
    size_t GetNumberOfAllocations() const override;

    // Live bytes and blocks of one label (kMemNoLabel: blocks allocated without one) over
    // every default allocator, of the blocks allocated since counting by label began.
    static void GetLabelTotals(int label, size_t& bytes, size_t& blocks);
    static void EnableLabelCounting() { s_CountLabels.store(true, std::memory_order_relaxed); }
    static bool IsLabelCountingEnabled() { return s_CountLabels.load(std::memory_order_relaxed); }
    // A block counted under label (the general path's allocation while counting is on).
    void* AllocateLabelled(size_t size, size_t align, uint32_t label);

    // The entry points' inline path, only while counting by label is off: unstamped blocks.
    [[gnu::always_inline]] void* AllocateInline(size_t size, size_t align) {
        return AllocateStamped(size, align, 0);
    }
    bool DeallocateIfOwnedInline(void* p) { return DeallocateIfOwnedAs<false>(p); }

private:
    // Live bytes in the low 44 bits and live allocations above them, so that one addition
    // keeps both in step. Each thread adds to its own slot with a plain load and store; the
    // total is the sum of the slots (a block freed on another thread than it was allocated
    // on leaves one slot below zero, which the modular sum absorbs).
    static constexpr int kCountShift = 44;
    static constexpr uint64_t kBytesMask = (uint64_t(1) << kCountShift) - 1;
    static constexpr uint64_t kOneAllocation = uint64_t(1) << kCountShift;
    // Every this many allocations of a thread, the peak is brought up to date; blocks of
    // kPeakAtOnceSize bytes and more move it at once.
    static constexpr uint32_t kPeakSampleInterval = 64;
    static constexpr size_t kPeakAtOnceSize = 4096;
    static thread_local constinit uint32_t t_AllocationsSincePeak;
    struct alignas(64) Slot {
        std::atomic<uint64_t> bytesAndCount{0};
    };
    // One thread's counters of every label (and of no label), in the same encoding.
    struct alignas(64) LabelSlot {
        std::atomic<uint64_t> bytesAndCount[kMemLabelCount + 1] = {};
    };
    static LabelSlot s_LabelSlots[ThreadCounterSlots::kThreadCounterSlots + 1];
    static std::atomic<bool> s_CountLabels;

    // A block's header stamp: one more than its label (out-of-range labels count as none).
    static uint32_t LabelStamp(uint32_t label) {
        return (label < uint32_t(kMemLabelCount) ? label : uint32_t(kMemNoLabel)) + 1;
    }
    // Adds delta to the allocator's counters and, for a stamped block, its label's (the
    // stamp is a constant 0 on the inline path, so the test folds away there).
    [[gnu::always_inline]] void Count(uint64_t delta, uint32_t stamp) {
        uint32_t slot = ThreadCounterSlots::Current();
        ThreadCounterSlots::Add(m_Slots[slot].bytesAndCount, slot, delta);
        if (stamp != 0)
            ThreadCounterSlots::Add(s_LabelSlots[slot].bytesAndCount[stamp - 1], slot, delta);
    }
    [[gnu::always_inline]] bool RegisterPointer(void* user, size_t size, uint32_t stamp) {
        if (!m_Table.InsertIntoExistingLeaf(user) && !InsertCreatingTables(user))
            return false;
        Count(kOneAllocation + size, stamp);
        if (size >= kPeakAtOnceSize || ++t_AllocationsSincePeak >= kPeakSampleInterval)
            SamplePeak();
        return true;
    }
    // A block with the given header stamp; 0 (the inline path) folds the label's count away.
    [[gnu::always_inline]] void* AllocateStamped(size_t size, size_t align, uint32_t stamp) {
        if (size > kBytesMask)
            return nullptr; // beyond what the counters (and any machine here) can hold
        align = NormalizeAlignment(align);
        void* block = LowLevelAllocator::Malloc(AllocationHeader::BlockSizeFor(size, align));
        if (block == nullptr)
            return nullptr;
        void* user = AllocationHeader::Write(block, size, align, stamp);
        if (!RegisterPointer(user, size, stamp)) {
            LowLevelAllocator::Free(block); // an address the table cannot record
            return nullptr;
        }
        return user;
    }
    // Stamped: the block may carry a label stamp (read from its header); else it cannot.
    template <bool Stamped> [[gnu::always_inline]] bool DeallocateIfOwnedAs(void* p) {
        // One walk of the table answers ownership and clears the entry.
        if (p == nullptr || !m_Table.RemoveIfPresent(p))
            return false;
        Count(0 - (kOneAllocation + AllocationHeader::GetSize(p)),
              Stamped ? AllocationHeader::GetLabelStamp(p) : 0);
        LowLevelAllocator::Free(AllocationHeader::GetBlock(p));
        return true;
    }
    bool InsertCreatingTables(void* user);
    void SamplePeak();
    void UnregisterPointer(void* user, size_t size, uint32_t stamp) {
        m_Table.Remove(user);
        Count(0 - (kOneAllocation + size), stamp);
    }
    uint64_t SumSlots() const;
    void UpdatePeak() const;

    PointerTable m_Table;
    Slot m_Slots[ThreadCounterSlots::kThreadCounterSlots + 1];
    mutable std::atomic<size_t> m_Peak{0};
    std::atomic<size_t> m_TableBytes{0};
};
