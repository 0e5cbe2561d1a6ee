#pragma once
// Gives each thread that allocates a small slot number of its own, so that per-allocator
// counters can keep one slot per thread and update it with a plain load and store instead
// of an atomic read-modify-write. A slot number is handed back when its thread ends and
// may then go to a new thread, which goes on adding to the same slot (the figures stay
// right because a slot only ever holds a sum of changes). Threads beyond the last slot,
// and a thread that allocates after its own exit handlers ran, share the extra slot
// kThreadCounterSlots and update it atomically.

#include <atomic>
#include <cstdint>

namespace ThreadCounterSlots {

constexpr uint32_t kThreadCounterSlots = 64;
constexpr uint32_t kSharedSlot = kThreadCounterSlots;

// Slot of the calling thread, or kSharedSlot; the slow path runs once per thread.
uint32_t AcquireForCallingThread();
extern thread_local constinit uint32_t t_Slot;

inline uint32_t Current() {
    uint32_t slot = t_Slot;
    return slot != UINT32_MAX ? slot : AcquireForCallingThread();
}

// One more than the highest slot number ever handed out (readers sum that many slots).
uint32_t SlotsInUse();

// Adds delta to a slot's value: a plain load and store for the owning thread's slot.
inline void Add(std::atomic<uint64_t>& value, uint32_t slot, uint64_t delta) {
    if (slot != kSharedSlot)
        value.store(value.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
    else
        value.fetch_add(delta, std::memory_order_relaxed);
}

} // namespace ThreadCounterSlots
