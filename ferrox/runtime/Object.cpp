// Object storage, reference counting and weak references.
#include "ferrox/runtime/Object.h"

#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/CycleCollector.h"
#include "ferrox/runtime/ObjectInternal.h"
#include "ferrox/runtime/Ref.h"

#include <cstdlib>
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

// Objects whose count fell to zero while this thread was already destroying one: destroyed by
// the outermost destruction, one after another, so that a long chain does not recurse.
struct Destruction {
    int depth = 0;
    std::vector<System::Object*> pending;
};
thread_local Destruction t_destruction;

void DestroyOne(System::Object* obj) noexcept {
    ObjectPrefix* prefix = PrefixOf(obj);
    const std::uint32_t flags = prefix->flags.fetch_or(kFlagDying, std::memory_order_acq_rel);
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
    void* block = std::calloc(1, kObjectPrefixSize + size);
    if (!block)
        throw std::bad_alloc();
    auto* prefix = ::new (block) ObjectPrefix{cls, {0}, {0}};
    if (cls)
        cls->liveCount.fetch_add(1, std::memory_order_relaxed);
    return reinterpret_cast<char*>(prefix) + kObjectPrefixSize;
}

void FreeObjectStorage(void* storage) noexcept {
    auto* prefix = reinterpret_cast<ObjectPrefix*>(static_cast<char*>(storage) - kObjectPrefixSize);
    if (prefix->cls)
        prefix->cls->liveCount.fetch_sub(1, std::memory_order_relaxed);
    std::free(prefix);
}

void DestroyObject(System::Object* obj) noexcept {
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
    return t_destruction.depth > 0;
}

void Release(System::Object* obj) noexcept {
    ObjectPrefix* prefix = PrefixOf(obj);
    const Class* cls = prefix->cls;
    // Buffer a possible cycle root while this count still keeps the object alive, so that a
    // thread dropping the last count at the same time sees the buffered flag.
    if (cls && cls->mayHaveChildren && obj->m_FerroxCount.load(std::memory_order_acquire) > 1)
        detail::AddPossibleRoot(obj);
    if (obj->m_FerroxCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    if ((prefix->flags.load(std::memory_order_acquire) & kFlagBuffered) &&
        !detail::RemovePossibleRoot(obj))
        return; // a running collection holds it and frees it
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

} // namespace ferrox
