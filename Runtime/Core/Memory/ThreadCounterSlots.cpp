#include "Core/Memory/ThreadCounterSlots.h"

namespace ThreadCounterSlots {

thread_local constinit uint32_t t_Slot = UINT32_MAX;

namespace {

static_assert(kThreadCounterSlots == 64, "the slots in use are one 64-bit mask");
std::atomic<uint64_t> s_Taken{0};
std::atomic<uint32_t> s_HighWater{0};

// Hands the calling thread's slot back when the thread ends; allocations made after
// that (by later exit handlers of the thread) use the shared slot.
struct SlotReleaser {
    ~SlotReleaser() {
        uint32_t slot = t_Slot;
        t_Slot = kSharedSlot;
        if (slot < kThreadCounterSlots)
            s_Taken.fetch_and(~(uint64_t(1) << slot), std::memory_order_release);
    }
};

} // namespace

uint32_t AcquireForCallingThread() {
    // Until the slot is settled, allocations (of the exit-handler record, say) share.
    t_Slot = kSharedSlot;
    uint64_t taken = s_Taken.load(std::memory_order_relaxed);
    for (;;) {
        if (~taken == 0)
            return kSharedSlot; // every slot is in use: this thread shares
        uint32_t slot = uint32_t(__builtin_ctzll(~taken));
        if (s_Taken.compare_exchange_weak(taken, taken | (uint64_t(1) << slot),
                                          std::memory_order_acquire, std::memory_order_relaxed)) {
            uint32_t high = s_HighWater.load(std::memory_order_relaxed);
            while (high < slot + 1 &&
                   !s_HighWater.compare_exchange_weak(high, slot + 1, std::memory_order_relaxed)) {
            }
            static thread_local SlotReleaser releaser;
            (void)releaser;
            t_Slot = slot;
            return slot;
        }
    }
}

uint32_t SlotsInUse() {
    return s_HighWater.load(std::memory_order_acquire);
}

} // namespace ThreadCounterSlots
