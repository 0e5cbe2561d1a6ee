// Object storage, reference counting and weak references.
#include "ferrox/runtime/Object.h"

#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/CycleCollector.h"
#include "ferrox/runtime/ObjectInternal.h"
#include "ferrox/runtime/Ref.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace ferrox {

class WeakCell {
public:
    std::atomic<std::uint32_t> count{1};
    System::Object* target = nullptr; // guarded by the weak table mutex
};

namespace {

// The weak table and its lock are never destroyed: objects and weak references held by statics
// are released during static destruction, in no particular order.
struct WeakTableState {
    std::mutex mutex;
    // Object to its weak cell; only objects with kFlagHasWeak have an entry.
    std::unordered_map<System::Object*, WeakCell*> table;
};
WeakTableState& Weak() {
    static WeakTableState* state = new WeakTableState;
    return *state;
}

void ReleaseCell(WeakCell* cell) noexcept {
    if (cell && cell->count.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete cell;
}

// Small objects' storage is kept on per-thread free lists, one per size class (16-byte steps up
// to 256 bytes), instead of going back to the heap: boxes, strings, lists and the objects of a
// decoded document are made and dropped in great numbers, and glibc's heap spends more on them
// (bins, consolidation) than a list push and pop. A block's class is kept in its prefix flags. A
// block may be freed on another thread than the one that took it; it then joins that thread's
// list. A thread keeps at most kPoolBudget bytes on its lists; blocks past that go back to the
// heap. Under AddressSanitizer the lists stay off, so that a use of freed storage is still caught,
// and under ThreadSanitizer, which knows a mutex by its address: storage taken again without a
// free would make two objects' mutexes one (a lock-order cycle that is not there). GCC says so
// with __SANITIZE_ADDRESS__ and __SANITIZE_THREAD__, Clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define FERROX_OBJECT_POOLS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define FERROX_OBJECT_POOLS 0
#endif
#endif
#ifndef FERROX_OBJECT_POOLS
#define FERROX_OBJECT_POOLS 1
#endif
#if FERROX_OBJECT_POOLS
constexpr std::size_t kPooledMaxSize = 256;
#else
constexpr std::size_t kPooledMaxSize = 0;
#endif
constexpr std::size_t kPoolStep = 16;
constexpr std::size_t kPoolClasses = 256 / kPoolStep;
constexpr std::size_t kPoolBudget = std::size_t{1} << 20;
constexpr std::uint32_t kPoolClassShift = 8; // kFlagPoolClassMask in Object.h
static_assert(kPoolClasses << kPoolClassShift <= kFlagPoolClassMask);

// Live counts kept per thread (see LiveCounter). Every class gets a slot number with its first
// object; each thread has counters by slot, in chunks made as the thread meets classes, and only
// the owning thread writes its counters (a plain load and store). A reader of the counts takes
// the registry's lock and adds the counters of every registered thread; at thread exit a
// thread's counters are added, under the same lock, to the counts of the threads that ended, so
// a reader sees them in one place or the other, never in both. Slots past the last chunk, and a
// thread whose counters are gone, count in the class's shared part.
constexpr std::uint32_t kTallyChunkSlots = 512;
constexpr std::uint32_t kTallyChunks = 128;
constexpr std::uint32_t kTallySlots = kTallyChunkSlots * kTallyChunks; // slot 0 is never used

struct TallyChunk {
    std::atomic<std::int64_t> counts[kTallyChunkSlots] = {};
};

struct TallyTable {
    std::atomic<TallyChunk*> chunks[kTallyChunks] = {};

    std::int64_t Read(std::uint32_t slot) const noexcept {
        const TallyChunk* chunk = chunks[slot / kTallyChunkSlots].load(std::memory_order_acquire);
        return chunk ? chunk->counts[slot % kTallyChunkSlots].load(std::memory_order_relaxed) : 0;
    }
    // The chunk holding the slot, made (zeroed) when missing; null when out of memory.
    TallyChunk* ChunkFor(std::uint32_t slot) noexcept {
        std::atomic<TallyChunk*>& entry = chunks[slot / kTallyChunkSlots];
        TallyChunk* chunk = entry.load(std::memory_order_relaxed);
        if (!chunk) {
            chunk = new (std::nothrow) TallyChunk;
            if (chunk)
                entry.store(chunk, std::memory_order_release); // readers see it zeroed
        }
        return chunk;
    }
    void Free() noexcept {
        for (std::atomic<TallyChunk*>& entry : chunks)
            delete entry.exchange(nullptr, std::memory_order_relaxed);
    }
};

struct TallyRegistry {
    std::mutex mutex;
    std::vector<const TallyTable*> running;
    TallyTable ended; // counts of the threads that ended; guarded by the mutex
};
// Never destroyed: threads may end during static destruction.
TallyRegistry& Tallies() {
    static TallyRegistry* registry = new TallyRegistry;
    return *registry;
}

std::atomic<std::uint32_t> g_nextTallySlot{1};

// The calling thread's counters; null before its first count and once they are gone.
thread_local TallyTable* t_tally = nullptr;
thread_local bool t_tallyClosed = false;

struct ThreadTally {
    TallyTable table;
    ThreadTally() {
        TallyRegistry& registry = Tallies();
        std::lock_guard lock(registry.mutex);
        registry.running.push_back(&table);
    }
    ~ThreadTally() {
        t_tally = nullptr;
        t_tallyClosed = true;
        TallyRegistry& registry = Tallies();
        std::lock_guard lock(registry.mutex);
        for (std::uint32_t c = 0; c < kTallyChunks; ++c) {
            const TallyChunk* chunk = table.chunks[c].load(std::memory_order_relaxed);
            if (!chunk)
                continue;
            TallyChunk* into = nullptr;
            for (std::uint32_t i = 0; i < kTallyChunkSlots; ++i) {
                const std::int64_t count = chunk->counts[i].load(std::memory_order_relaxed);
                if (count == 0)
                    continue;
                // Made together with the thread's chunk (see NewThreadChunk).
                if (!into)
                    into = registry.ended.chunks[c].load(std::memory_order_relaxed);
                into->counts[i].store(into->counts[i].load(std::memory_order_relaxed) + count,
                                      std::memory_order_relaxed);
            }
        }
        auto& running = registry.running;
        running.erase(std::find(running.begin(), running.end(), &table));
        table.Free();
    }
};
thread_local ThreadTally t_threadTally;

// The calling thread's chunk for the slot. The ended threads' chunk for it is made first, so
// that the thread's counts have a place to go when it ends; null when either cannot be made.
TallyChunk* NewThreadChunk(TallyTable& table, std::uint32_t slot) noexcept {
    if (TallyChunk* chunk = table.chunks[slot / kTallyChunkSlots].load(std::memory_order_relaxed))
        return chunk;
    {
        TallyRegistry& registry = Tallies();
        std::lock_guard lock(registry.mutex);
        if (!registry.ended.ChunkFor(slot))
            return nullptr;
    }
    return table.ChunkFor(slot);
}

[[gnu::noinline]] void CountLiveSlow(const Class* cls, std::int64_t delta) noexcept {
    const LiveCounter& counter = cls->liveCount;
    std::uint32_t slot = counter.Slot();
    if (slot == 0)
        slot = counter.TakeSlot();
    if (slot < kTallySlots && !t_tallyClosed) {
        if (!t_tally)
            t_tally = &t_threadTally.table;
        if (TallyChunk* chunk = NewThreadChunk(*t_tally, slot)) {
            std::atomic<std::int64_t>& count = chunk->counts[slot % kTallyChunkSlots];
            count.store(count.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
            return;
        }
    }
    cls->liveCount.AddShared(delta);
}

inline void CountLive(const Class* cls, std::int64_t delta) noexcept {
    const std::uint32_t slot = cls->liveCount.Slot();
    if (TallyTable* tally = t_tally; tally && slot - 1 < kTallySlots - 1) {
        if (TallyChunk* chunk =
                tally->chunks[slot / kTallyChunkSlots].load(std::memory_order_relaxed)) {
            std::atomic<std::int64_t>& count = chunk->counts[slot % kTallyChunkSlots];
            count.store(count.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
            return;
        }
    }
    CountLiveSlow(cls, delta);
}

struct BlockPool {
    // The smallest classes (boxes, short strings) are cleared with stores of a known length.
    static void Zero(void* block, std::uint32_t sizeClass) noexcept {
        switch (sizeClass) {
        case 1:
            std::memset(block, 0, 16);
            break;
        case 2:
            std::memset(block, 0, 32);
            break;
        case 3:
            std::memset(block, 0, 48);
            break;
        case 4:
            std::memset(block, 0, 64);
            break;
        default:
            std::memset(block, 0, sizeClass * kPoolStep);
            break;
        }
    }
    // The next block is stored in each block's first word; index 0 is unused.
    void* heads[kPoolClasses + 1] = {};
    std::size_t held = 0; // bytes on the lists

    void* Take(std::uint32_t sizeClass) noexcept {
        const std::size_t bytes = sizeClass * kPoolStep;
        void*& head = heads[sizeClass];
        if (!head)
            return std::calloc(1, bytes);
        void* block = head;
        head = *static_cast<void**>(block);
        held -= bytes;
        Zero(block, sizeClass);
        return block;
    }
    void Give(void* block, std::uint32_t sizeClass) noexcept {
        const std::size_t bytes = sizeClass * kPoolStep;
        if (held + bytes > kPoolBudget) {
            std::free(block);
            return;
        }
        void*& head = heads[sizeClass];
        *static_cast<void**>(block) = head;
        head = block;
        held += bytes;
    }
    ~BlockPool();
};
// Set when the thread's lists are gone (thread exit, then the main thread's static destruction):
// blocks freed after that go back to the heap.
thread_local bool t_poolClosed = false;
thread_local BlockPool t_pool;

BlockPool::~BlockPool() {
    t_poolClosed = true;
    for (void*& head : heads) {
        while (head) {
            void* next = *static_cast<void**>(head);
            std::free(head);
            head = next;
        }
    }
    held = 0;
}

// Objects whose count fell to zero while this thread was already destroying one: destroyed by
// the outermost destruction, one after another, so that a long chain does not recurse.
// Once a thread's worklist is gone (thread exit; for the main thread, before static
// destructors run), objects released by later destructors are destroyed directly.
thread_local bool t_destructionClosed = false;
struct Destruction {
    int depth = 0;
    std::vector<System::Object*> pending;
    ~Destruction() { t_destructionClosed = true; }
};
thread_local Destruction t_destruction;

void DestroyOne(System::Object* obj) noexcept {
    ObjectPrefix* prefix = PrefixOf(obj);
    // No other thread holds the object any more (its count is zero, or a collection found it
    // garbage while every other thread waits), so a plain store marks it.
    const std::uint32_t flags = prefix->flags.load(std::memory_order_acquire);
    prefix->flags.store(flags | kFlagDying, std::memory_order_relaxed);
    if (flags & kFlagHasWeak) {
        WeakTableState& weak = Weak();
        std::lock_guard lock(weak.mutex);
        auto found = weak.table.find(obj);
        if (found != weak.table.end()) {
            found->second->target = nullptr;
            ReleaseCell(found->second);
            weak.table.erase(found);
        }
    }
    obj->~Object();
    FreeObjectStorage(obj);
}

} // namespace

void* AllocateObjectStorage(const Class* cls, std::size_t size) {
    const std::size_t total = kObjectPrefixSize + size;
    void* block;
    std::uint32_t flags = 0;
    if (total <= kPooledMaxSize && !t_poolClosed) {
        const auto sizeClass = static_cast<std::uint32_t>((total + kPoolStep - 1) / kPoolStep);
        block = t_pool.Take(sizeClass);
        flags = sizeClass << kPoolClassShift;
    } else {
        block = std::calloc(1, total);
    }
    if (!block)
        throw std::bad_alloc();
    auto* prefix = ::new (block) ObjectPrefix{cls, {flags}, {0}};
    if (cls)
        CountLive(cls, 1);
    return reinterpret_cast<char*>(prefix) + kObjectPrefixSize;
}

void FreeObjectStorage(void* storage) noexcept {
    auto* prefix = reinterpret_cast<ObjectPrefix*>(static_cast<char*>(storage) - kObjectPrefixSize);
    if (prefix->cls)
        CountLive(prefix->cls, -1);
    const std::uint32_t sizeClass =
        (prefix->flags.load(std::memory_order_relaxed) & kFlagPoolClassMask) >> kPoolClassShift;
    if (sizeClass != 0 && !t_poolClosed)
        t_pool.Give(prefix, sizeClass);
    else
        std::free(prefix);
}

void DestroyObject(System::Object* obj) noexcept {
    if (t_destructionClosed) {
        DestroyOne(obj);
        return;
    }
    Destruction& destruction = t_destruction;
    if (destruction.depth > 0) {
        destruction.pending.push_back(obj);
        return;
    }
    ++destruction.depth;
    DestroyOne(obj);
    while (!destruction.pending.empty()) {
        System::Object* next = destruction.pending.back();
        destruction.pending.pop_back();
        DestroyOne(next);
    }
    --destruction.depth;
}

bool InsideDestructor() noexcept {
    return !t_destructionClosed && t_destruction.depth > 0;
}

void ReleaseCounted(System::Object* obj) noexcept {
    ObjectPrefix* prefix = PrefixOf(obj);
    const Class* cls = prefix->cls;
    // The only holder: no other thread can take a count (that needs a reference or a weak one,
    // and there is neither) nor buffer it, so the count needs no atomic decrement. The acquire
    // load orders every earlier holder's release before the destruction. This is the common end
    // of a short-lived object (the boxed result of an invoke, a temporary).
    if (obj->m_FerroxCount.load(std::memory_order_acquire) == 1 &&
        (prefix->flags.load(std::memory_order_relaxed) &
         (kFlagBuffered | kFlagHasWeak | kFlagZeroHandoff)) == 0) {
        obj->m_FerroxCount.store(0, std::memory_order_relaxed);
        DestroyObject(obj);
        return;
    }
    // Buffer a possible cycle root while this count still keeps the object alive, so that a
    // thread dropping the last count at the same time sees the buffered flag.
    if (cls && cls->mayHaveChildren && obj->m_FerroxCount.load(std::memory_order_acquire) > 1)
        detail::AddPossibleRoot(obj);
    if (obj->m_FerroxCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    // Not buffered: no collection holds it (a collection keeps the flag on the roots it took
    // until it owns their destruction). Buffered: the buffer or a running collection decides,
    // in one atomic step, which side destroys it.
    if ((prefix->flags.load(std::memory_order_acquire) & kFlagBuffered) &&
        !detail::RemovePossibleRoot(obj))
        return; // a running collection took it and destroys it
    DestroyObject(obj);
}

WeakRefBase::WeakRefBase(System::Object* obj) {
    if (!obj)
        return;
    WeakTableState& weak = Weak();
    std::lock_guard lock(weak.mutex);
    if (PrefixOf(obj)->flags.load(std::memory_order_acquire) & kFlagDying) {
        m_Cell = new WeakCell; // an object being destroyed: the reference locks to null
        return;
    }
    WeakCell*& cell = weak.table[obj];
    if (!cell) {
        cell = new WeakCell;
        cell->target = obj;
        PrefixOf(obj)->flags.fetch_or(kFlagHasWeak, std::memory_order_acq_rel);
    }
    cell->count.fetch_add(1, std::memory_order_relaxed);
    m_Cell = cell;
}

WeakRefBase::WeakRefBase(const WeakRefBase& other) noexcept : m_Cell(other.m_Cell) {
    if (m_Cell)
        m_Cell->count.fetch_add(1, std::memory_order_relaxed);
}

WeakRefBase& WeakRefBase::operator=(const WeakRefBase& other) noexcept {
    if (other.m_Cell)
        other.m_Cell->count.fetch_add(1, std::memory_order_relaxed);
    ReleaseCell(m_Cell);
    m_Cell = other.m_Cell;
    return *this;
}

WeakRefBase::~WeakRefBase() {
    ReleaseCell(m_Cell);
}

Ref<System::Object> WeakRefBase::LockObject() const noexcept {
    if (!m_Cell)
        return {};
    std::lock_guard lock(Weak().mutex);
    System::Object* target = m_Cell->target;
    if (!target || (PrefixOf(target)->flags.load(std::memory_order_acquire) & kFlagDying))
        return {};
    // Take a count only while the object still has one: a count of zero is being destroyed.
    std::uint32_t count = target->m_FerroxCount.load(std::memory_order_acquire);
    while (count != 0) {
        if (target->m_FerroxCount.compare_exchange_weak(count, count + 1,
                                                        std::memory_order_acq_rel)) {
            return Ref<System::Object>::Adopt(target);
        }
    }
    return {};
}

std::uint32_t LiveCounter::TakeSlot() const noexcept {
    std::uint32_t slot = m_Slot.load(std::memory_order_relaxed);
    if (slot != 0)
        return slot;
    // Past the last counter every further class shares one slot number, which counts shared.
    std::uint32_t next = g_nextTallySlot.load(std::memory_order_relaxed);
    do {
        slot = next;
    } while (next < kTallySlots &&
             !g_nextTallySlot.compare_exchange_weak(next, next + 1, std::memory_order_relaxed));
    std::uint32_t expected = 0;
    if (!m_Slot.compare_exchange_strong(expected, slot, std::memory_order_relaxed))
        return expected; // another thread numbered the class first; this number goes unused
    return slot;
}

std::int64_t LiveCounter::load(std::memory_order order) const noexcept {
    std::int64_t total = m_Shared.load(order);
    const std::uint32_t slot = Slot();
    if (slot == 0 || slot >= kTallySlots)
        return total;
    TallyRegistry& registry = Tallies();
    std::lock_guard lock(registry.mutex);
    for (const TallyTable* table : registry.running)
        total += table->Read(slot);
    return total + registry.ended.Read(slot);
}

void LiveCounter::store(std::int64_t total) noexcept {
    m_Shared.fetch_add(total - load(), std::memory_order_relaxed);
}

} // namespace ferrox
