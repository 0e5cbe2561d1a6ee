/*
 * Routes temporary allocations to the calling thread's own StackAllocator, found through the
 * thread-local slot TempStackSlot::current. ThreadInitialize fills the slot and records the stack
 * in m_Stacks; ThreadCleanup undoes both and destroys the stack. Allocation and freeing use only
 * the slot, while the memory totals go through m_Stacks to reach the stacks of other threads. A
 * thread without a stack gets null or 0 from the calls that serve memory or sizes.
 */
#include "Core/Memory/TLSAllocator.h"

#include <new>

#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryManager.h"

// Constant initialization and a plain pointer type keep the slot readable even while the thread's
// other thread-local objects are being destroyed, which StackReaper's destructor needs.
thread_local constinit StackAllocator* TempStackSlot::current = nullptr;

namespace {
// Frees the thread's stack at its exit when nobody did so before (a thread started without
// Thread, or one that returned past its clean-up).
struct StackReaper {
    TLSAllocator* owner = nullptr;
    ~StackReaper() {
        if (owner != nullptr && TempStackSlot::current != nullptr)
            owner->ThreadCleanup();
    }
};
thread_local StackReaper t_Reaper;
} // namespace

int TLSAllocator::s_InstanceCount = 0;

TLSAllocator::TLSAllocator(const char* name) : BaseAllocator(name) {
    // The slot is one per thread, not one per instance, so two instances would share it. The error
    // is only logged and construction goes on.
    if (s_InstanceCount > 0)
        LogMessage("Only one instance of the TLS allocator is allowed because of TLS "
                   "implementation",
                   0, "", __LINE__, kLogModeError);
    ++s_InstanceCount;
    for (auto& entry : m_Stacks)
        entry.store(nullptr, std::memory_order_relaxed);
}

TLSAllocator::~TLSAllocator() {
    --s_InstanceCount;
}

StackAllocator* TLSAllocator::GetCurrentStack() const {
    return TempStackSlot::current;
}

bool TLSAllocator::IsAssigned() const {
    return TempStackSlot::current != nullptr;
}

// Overflow pointers count as well, because StackAllocator::Contains also asks the overflow
// allocator.
bool TLSAllocator::BelongsToStack(StackAllocator* stack, const void* p) const {
    return stack != nullptr && stack->Contains(p);
}

void* TLSAllocator::Allocate(size_t size, size_t align) {
    StackAllocator* stack = TempStackSlot::current;
    return stack != nullptr ? stack->Allocate(size, align) : nullptr;
}

void* TLSAllocator::Reallocate(void* p, size_t size, size_t align) {
    StackAllocator* stack = TempStackSlot::current;
    if (!BelongsToStack(stack, p))
        return nullptr;
    return stack->Reallocate(p, size, align);
}

bool TLSAllocator::TryDeallocate(void* p) {
    StackAllocator* stack = TempStackSlot::current;
    if (!BelongsToStack(stack, p))
        return false;
    stack->Deallocate(p);
    return true;
}

// Unlike TryDeallocate, this makes no ownership check: p must come from the calling thread's stack
// or from the overflow allocator.
void TLSAllocator::Deallocate(void* p) {
    if (StackAllocator* stack = TempStackSlot::current)
        stack->Deallocate(p);
}

bool TLSAllocator::Contains(const void* p) {
    return BelongsToStack(TempStackSlot::current, p);
}

size_t TLSAllocator::GetPtrSize(const void* p) const {
    StackAllocator* stack = TempStackSlot::current;
    return stack != nullptr ? stack->GetPtrSize(p) : 0;
}

// Other threads' stacks are read through their published use (bytes of the block taken,
// headers included), never through their headers, which only their own thread may walk.
size_t TLSAllocator::GetAllocatedMemorySize() const {
    size_t total = 0;
    // The acquire load pairs with the exchange in ThreadInitialize, so a stack found here is seen
    // fully constructed.
    for (const auto& entry : m_Stacks)
        if (StackAllocator* stack = entry.load(std::memory_order_acquire))
            total += stack->GetUsedBytes();
    return total;
}

size_t TLSAllocator::GetAllocatorSizeTotalUsed() const {
    size_t total = 0;
    for (const auto& entry : m_Stacks)
        if (StackAllocator* stack = entry.load(std::memory_order_acquire))
            total += stack->GetUsedBytes();
    return total;
}

size_t TLSAllocator::GetReservedSizeTotal() const {
    size_t total = 0;
    for (const auto& entry : m_Stacks)
        if (StackAllocator* stack = entry.load(std::memory_order_acquire))
            total += stack->GetReservedSizeTotal();
    return total;
}

void TLSAllocator::ThreadInitialize(BaseAllocator* allocator) {
    // The cast is unchecked, so the argument must be a StackAllocator, in memory that
    // ThreadCleanup can return under kMemManager.
    StackAllocator* stack = static_cast<StackAllocator*>(allocator);
    TempStackSlot::current = stack;
    // Touching t_Reaper also gets its destructor registered for this thread.
    t_Reaper.owner = this; // the TLS allocator lives in the manager's arena, never freed
    for (auto& entry : m_Stacks) {
        // Set anew for each entry, because a failed exchange overwrites expected with the value it
        // found.
        StackAllocator* expected = nullptr;
        if (entry.compare_exchange_strong(expected, stack, std::memory_order_acq_rel))
            return;
    }
    // All entries taken: the stack works but is left out of the counters.
}

void TLSAllocator::ThreadCleanup() {
    StackAllocator* stack = TempStackSlot::current;
    if (stack == nullptr)
        return;
    // Cleared first, so nothing on this thread can reach the stack during its destruction, and a
    // second call returns early.
    TempStackSlot::current = nullptr;
    // A stack that found no free entry matches none here, and the loop simply runs out.
    for (auto& entry : m_Stacks) {
        StackAllocator* expected = stack;
        if (entry.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel))
            break;
    }
    stack->~StackAllocator();
    FreeWithLabel(stack, kMemManager);
}
