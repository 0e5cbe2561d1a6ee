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

namespace ferrox {

class WeakCell {
public:
    std::atomic<std::uint32_t> count{1};
    System::Object* target = nullptr; // guarded by the weak table mutex
};

namespace {

std::mutex& WeakMutex() {
    static std::mutex mutex;
    return mutex;
}
// Object to its weak cell; only objects with kFlagHasWeak have an entry.
std::unordered_map<System::Object*, WeakCell*>& WeakTable() {
    static std::unordered_map<System::Object*, WeakCell*> table;
    return table;
}

void ReleaseCell(WeakCell* cell) noexcept {
    if (cell && cell->count.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete cell;
}

thread_local int t_destroyDepth = 0;

} // namespace

void* AllocateObjectStorage(const Class* cls, std::size_t size) {
    void* block = std::calloc(1, kObjectPrefixSize + size);
    if (!block)
        throw std::bad_alloc();
    auto* prefix = ::new (block) ObjectPrefix{cls, {0}, 0};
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
    ObjectPrefix* prefix = PrefixOf(obj);
    if (prefix->flags.load(std::memory_order_acquire) & kFlagHasWeak) {
        std::lock_guard lock(WeakMutex());
        auto found = WeakTable().find(obj);
        if (found != WeakTable().end()) {
            found->second->target = nullptr;
            ReleaseCell(found->second);
            WeakTable().erase(found);
        }
    }
    ++t_destroyDepth;
    obj->~Object();
    --t_destroyDepth;
    FreeObjectStorage(obj);
}

bool InsideDestructor() noexcept {
    return t_destroyDepth > 0;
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
        return; // the collector frees it
    DestroyObject(obj);
}

WeakRefBase::WeakRefBase(System::Object* obj) {
    if (!obj)
        return;
    std::lock_guard lock(WeakMutex());
    WeakCell*& cell = WeakTable()[obj];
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
    std::lock_guard lock(WeakMutex());
    System::Object* target = m_Cell->target;
    if (!target)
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
