/*
 * Resizes, frees and measures heap blocks that carry a header in front and an entry in a pointer
 * table. Registering or unregistering a block updates the table and the calling thread's counter
 * slot. Figures come from summing the slots without a lock, so they are approximate while other
 * threads allocate.
 */
#include "Core/Memory/OndraDefaultAllocator.h"

#include <cstring>

using namespace AllocationHeader;

// Shared by all allocators of this class on a thread, so a sample updates the peak of whichever
// one reaches the interval.
thread_local constinit uint32_t OndraDefaultAllocator::t_AllocationsSincePeak = 0;
constinit OndraDefaultAllocator::LabelSlot
    OndraDefaultAllocator::s_LabelSlots[ThreadCounterSlots::kThreadCounterSlots + 1];
constinit std::atomic<bool> OndraDefaultAllocator::s_CountLabels{false};

void OndraDefaultAllocator::GetLabelTotals(int label, size_t& bytes, size_t& blocks) {
    if (label < 0 || label > kMemLabelCount) {
        bytes = blocks = 0;
        return;
    }
    // Slots are added whole and split afterwards: if one thread allocates 100 bytes and another
    // frees them, their slots hold 2^44 + 100 and its negative, which sum to 0.
    uint64_t total = s_LabelSlots[ThreadCounterSlots::kSharedSlot].bytesAndCount[label].load(
        std::memory_order_relaxed);
    uint32_t used = ThreadCounterSlots::SlotsInUse();
    for (uint32_t i = 0; i < used; ++i)
        total += s_LabelSlots[i].bytesAndCount[label].load(std::memory_order_relaxed);
    bytes = size_t(total & kBytesMask);
    blocks = size_t(total >> kCountShift);
}

uint64_t OndraDefaultAllocator::SumSlots() const {
    uint64_t total =
        m_Slots[ThreadCounterSlots::kSharedSlot].bytesAndCount.load(std::memory_order_relaxed);
    uint32_t used = ThreadCounterSlots::SlotsInUse();
    for (uint32_t i = 0; i < used; ++i)
        total += m_Slots[i].bytesAndCount.load(std::memory_order_relaxed);
    return total;
}

void OndraDefaultAllocator::UpdatePeak() const {
    size_t allocated = size_t(SumSlots() & kBytesMask);
    size_t peak = m_Peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop also ends once another thread has stored a
    // higher value.
    while (allocated > peak &&
           !m_Peak.compare_exchange_weak(peak, allocated, std::memory_order_relaxed)) {
    }
}

void OndraDefaultAllocator::SamplePeak() {
    t_AllocationsSincePeak = 0;
    UpdatePeak();
}

bool OndraDefaultAllocator::InsertCreatingTables(void* user) {
    size_t tableBytes = 0;
    if (!m_Table.Insert(user, &tableBytes))
        return false;
    if (tableBytes != 0)
        m_TableBytes.fetch_add(tableBytes, std::memory_order_relaxed);
    return true;
}

void* OndraDefaultAllocator::AllocateLabelled(size_t size, size_t align, uint32_t label) {
    return AllocateStamped(size, align, LabelStamp(label));
}

bool OndraDefaultAllocator::DeallocateIfOwned(void* p) {
    return DeallocateIfOwnedAs<true>(p);
}

OndraDefaultAllocator::~OndraDefaultAllocator() {
    m_Table.Clear();
}

void OndraDefaultAllocator::Deallocate(void* p) {
    if (p == nullptr)
        return;
    // The entry must go before the memory: once freed, the address can be handed to another
    // thread, whose new entry this would then erase.
    UnregisterPointer(p, GetSize(p), GetLabelStamp(p));
    LowLevelAllocator::Free(GetBlock(p));
}

void* OndraDefaultAllocator::Reallocate(void* p, size_t size, size_t align) {
    if (p == nullptr)
        return Allocate(size, align);
    if (size > kBytesMask)
        return nullptr;
    align = NormalizeAlignment(align);
    size_t oldSize = GetSize(p);
    size_t oldPadding = GetPadding(p);
    uint32_t stamp = GetLabelStamp(p); // a moved block keeps the label it was allocated under
    UnregisterPointer(p, oldSize, stamp);
    uint8_t* block =
        static_cast<uint8_t*>(LowLevelAllocator::Realloc(GetBlock(p), BlockSizeFor(size, align)));
    if (block == nullptr) {
        // The old block still stands, so it is entered again; its leaf exists already, as tables
        // stay until Clear.
        RegisterPointer(p, oldSize, stamp);
        return nullptr;
    }
    size_t newPadding = PaddingFor(block, align);
    // Realloc keeps bytes at their old offset, but the padding depends on the block's new address.
    // The data must move before Write, whose header could land on it.
    if (newPadding != oldPadding) {
        std::memmove(block + newPadding + kHeaderSize, block + oldPadding + kHeaderSize,
                     oldSize < size ? oldSize : size);
    }
    void* user = Write(block, size, align, stamp);
    if (RegisterPointer(user, size, stamp))
        return user;
    // The table cannot record the moved block, and the old one is gone: the data moves once
    // more, into a fresh block (most land in a part of the table that already exists).
    void* fresh = AllocateStamped(size, align, stamp);
    if (fresh != nullptr)
        std::memcpy(fresh, user, oldSize < size ? oldSize : size);
    LowLevelAllocator::Free(block);
    return fresh;
}

// True for the 16-byte granule where a live block starts, not for addresses further in.
bool OndraDefaultAllocator::Contains(const void* p) {
    return m_Table.Contains(p);
}

size_t OndraDefaultAllocator::GetPtrSize(const void* p) const {
    return GetSize(p);
}

size_t OndraDefaultAllocator::GetAllocatedMemorySize() const {
    return size_t(SumSlots() & kBytesMask);
}

size_t OndraDefaultAllocator::GetNumberOfAllocations() const {
    return size_t(SumSlots() >> kCountShift);
}

size_t OndraDefaultAllocator::GetAllocatorSizeTotalUsed() const {
    return GetAllocatedMemorySize() + kBookKeeping * GetNumberOfAllocations() +
           m_TableBytes.load(std::memory_order_relaxed);
}

size_t OndraDefaultAllocator::GetReservedSizeTotal() const {
    return GetAllocatedMemorySize() + kBookKeeping * GetNumberOfAllocations();
}

size_t OndraDefaultAllocator::GetPeakAllocatedMemorySize() const {
    // Sampled first, as a thread's latest small allocations may not have reached the peak yet; a
    // rise and fall between samples goes unseen.
    UpdatePeak();
    return m_Peak.load(std::memory_order_relaxed);
}
