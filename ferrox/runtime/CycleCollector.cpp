// Synchronous cycle collection by trial deletion over a buffer of possible roots.
//
// Releases only buffer possible roots and note when a collection is due; collections run on
// the main thread at its safe point (RunSafePoint, at the end of a frame) or when called.
//
// A counted object whose count falls but stays above zero may be the last external holder of a
// cycle, so it is buffered as a possible root (purple). A collection trial-deletes the internal
// references below the roots (gray), restores what is still reachable from outside (black),
// and frees the rest (white): their references are cleared while the collector holds one count
// on each, then that count is dropped so that they are destroyed normally.
#include "ferrox/runtime/CycleCollector.h"

#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/ObjectInternal.h"
#include "ferrox/runtime/Ref.h"
#include "ferrox/runtime/ScriptWork.h"
#include "ferrox/runtime/Threads.h"

#include <algorithm>
#include <mutex>
#include <type_traits>
#include <vector>

namespace ferrox {

namespace {

// The possible roots. A buffered object records its place in its prefix (rootSlot, index + 1),
// so that taking out an object whose count fell to zero is constant time. An object a running
// collection took out of the buffer keeps kFlagBuffered with rootSlot 0: the collection frees it.
struct RootBuffer {
    std::mutex mutex;
    std::vector<System::Object*> items;
};
RootBuffer& Roots() {
    static RootBuffer* buffer = new RootBuffer; // used by releases during static destruction
    return *buffer;
}
std::atomic<std::size_t> g_threshold{10000};
// Live objects the last collection traced (what it traced less what it found garbage). The next
// automatic collection waits for at least as many possible roots, so that releases inside a large
// live graph (a registry of thousands of entities) do not trace the whole graph again every few
// thousand releases. Garbage does not count: counted, each collection would wait for as many
// roots as the garbage it freed, let that much more pile up before the next, and a program that
// leaves cycles behind at a steady rate (a screen's rows and their bindings, closed) would grow
// without bound.
std::atomic<std::size_t> g_tracedLastTime{0};
std::atomic<bool> g_collecting{false};
// Set when the buffer passes its trigger; the next safe point collects.
std::atomic<bool> g_wanted{false};

std::uint32_t Color(System::Object* obj) {
    return PrefixOf(obj)->flags.load(std::memory_order_acquire) & kColorMask;
}
std::uint32_t Count(System::Object* obj) {
    return obj->m_FerroxCount.load(std::memory_order_acquire);
}
void SetColor(System::Object* obj, std::uint32_t color) {
    auto& flags = PrefixOf(obj)->flags;
    std::uint32_t old = flags.load(std::memory_order_relaxed);
    while (
        !flags.compare_exchange_weak(old, (old & ~kColorMask) | color, std::memory_order_acq_rel)) {
    }
}
bool IsBuffered(System::Object* obj) {
    return PrefixOf(obj)->flags.load(std::memory_order_acquire) & kFlagBuffered;
}
void ClearBuffered(System::Object* obj) {
    PrefixOf(obj)->flags.fetch_and(~kFlagBuffered, std::memory_order_acq_rel);
}

// Calls fn(child) for each object the object references, without gathering them first.
template <class F> class ChildVisitor final : public TraceVisitor {
public:
    explicit ChildVisitor(F& fn) : m_Fn(fn) {}
    void Visit(RefBase& slot) override {
        if (System::Object* child = slot.GetObject())
            m_Fn(child);
    }

private:
    F& m_Fn;
};
template <class F> void ForEachChild(System::Object* obj, F&& fn) {
    ChildVisitor<std::remove_reference_t<F>> visitor(fn);
    TraceObject(obj, visitor);
}

class SlotClearer final : public TraceVisitor {
public:
    void Visit(RefBase& slot) override { slot.Reset(); }
};

// Returns the number of objects it turned gray.
std::size_t MarkGray(System::Object* root) {
    std::size_t marked = 0;
    std::vector<System::Object*> stack{root};
    while (!stack.empty()) {
        System::Object* obj = stack.back();
        stack.pop_back();
        if (Color(obj) == kColorGray)
            continue;
        SetColor(obj, kColorGray);
        ++marked;
        ForEachChild(obj, [&](System::Object* child) {
            child->m_FerroxCount.fetch_sub(1, std::memory_order_acq_rel);
            stack.push_back(child);
        });
    }
    return marked;
}

void ScanBlack(System::Object* start) {
    SetColor(start, kColorBlack);
    std::vector<System::Object*> stack{start};
    while (!stack.empty()) {
        System::Object* obj = stack.back();
        stack.pop_back();
        ForEachChild(obj, [&](System::Object* child) {
            child->m_FerroxCount.fetch_add(1, std::memory_order_acq_rel);
            if (Color(child) != kColorBlack) {
                SetColor(child, kColorBlack);
                stack.push_back(child);
            }
        });
    }
}

void Scan(System::Object* root) {
    std::vector<System::Object*> stack{root};
    while (!stack.empty()) {
        System::Object* obj = stack.back();
        stack.pop_back();
        if (Color(obj) != kColorGray)
            continue;
        if (Count(obj) > 0) {
            ScanBlack(obj);
        } else {
            SetColor(obj, kColorWhite);
            ForEachChild(obj, [&](System::Object* child) { stack.push_back(child); });
        }
    }
}

void CollectWhite(System::Object* root, std::vector<System::Object*>& garbage) {
    std::vector<System::Object*> stack{root};
    while (!stack.empty()) {
        System::Object* obj = stack.back();
        stack.pop_back();
        if (Color(obj) != kColorWhite || IsBuffered(obj))
            continue;
        SetColor(obj, kColorBlack);
        garbage.push_back(obj);
        ForEachChild(obj, [&](System::Object* child) { stack.push_back(child); });
    }
}

// For a root this collection took out of the buffer whose count is zero: true when the
// releasing thread is done with it and the collection destroys it; false when the releaser is
// still on its way (between its decrement and its look at the buffer) and destroys it itself.
// Either way the collection drops it from its roots and, on false, never touches it again.
bool TakeOverZeroRoot(System::Object* obj) {
    const std::uint32_t old =
        PrefixOf(obj)->flags.fetch_or(kFlagZeroHandoff, std::memory_order_acq_rel);
    if (!(old & kFlagZeroHandoff))
        return false;
    ClearBuffered(obj);
    return true;
}

std::vector<System::Object*> TakeRoots() {
    std::lock_guard lock(Roots().mutex);
    for (System::Object* obj : Roots().items)
        PrefixOf(obj)->rootSlot = 0;
    return std::exchange(Roots().items, {});
}

} // namespace

void TraceObject(System::Object* obj, TraceVisitor& visitor) {
    const Class* cls = obj->GetClass();
    if (!cls)
        return;
    char* base = reinterpret_cast<char*>(obj);
    for (std::uint32_t offset : cls->refOffsets)
        visitor.Visit(*reinterpret_cast<RefBase*>(base + offset));
    if (cls->extraTrace)
        cls->extraTrace(obj, visitor);
}

void SetCollectionThreshold(std::size_t roots) noexcept {
    g_threshold = roots;
    g_tracedLastTime = 0;
}

std::size_t PossibleRootCount() noexcept {
    std::lock_guard lock(Roots().mutex);
    return Roots().items.size();
}

namespace detail {

void AddPossibleRoot(System::Object* obj) noexcept {
    auto& flags = PrefixOf(obj)->flags;
    std::uint32_t old = flags.load(std::memory_order_acquire);
    // Garbage being freed by a running collection, or an object being destroyed, is never
    // buffered again.
    if ((old & kFlagDying) ||
        (g_collecting.load(std::memory_order_acquire) && (old & kColorMask) == kColorWhite))
        return;
    for (;;) {
        std::uint32_t desired = (old & ~kColorMask) | kColorPurple | kFlagBuffered;
        if (old == desired)
            return;
        if (flags.compare_exchange_weak(old, desired, std::memory_order_acq_rel))
            break;
    }
    if (old & kFlagBuffered)
        return;
    std::size_t size;
    {
        std::lock_guard lock(Roots().mutex);
        auto& items = Roots().items;
        items.push_back(obj);
        size = items.size();
        PrefixOf(obj)->rootSlot = static_cast<std::uint32_t>(size);
    }
    // Only note that a collection is due: it runs at the next safe point on the main thread,
    // never inside a release, where other threads may be changing objects.
    const std::size_t trigger = std::max(g_threshold.load(std::memory_order_relaxed),
                                         g_tracedLastTime.load(std::memory_order_relaxed));
    if (size > trigger && !g_wanted.load(std::memory_order_relaxed))
        g_wanted.store(true, std::memory_order_relaxed);
}

bool RemovePossibleRoot(System::Object* obj) noexcept {
    std::lock_guard lock(Roots().mutex);
    ObjectPrefix* prefix = PrefixOf(obj);
    const std::uint32_t slot = prefix->rootSlot;
    if (slot == 0) {
        // A running collection took it out of the buffer: this is the releaser's last touch.
        // The collection destroys it unless it has seen the count at zero already.
        const std::uint32_t old =
            prefix->flags.fetch_or(kFlagZeroHandoff, std::memory_order_acq_rel);
        return (old & kFlagZeroHandoff) != 0;
    }
    auto& items = Roots().items;
    System::Object* last = items.back();
    items[slot - 1] = last;
    PrefixOf(last)->rootSlot = slot;
    items.pop_back();
    prefix->rootSlot = 0;
    ClearBuffered(obj);
    return true;
}

} // namespace detail

bool CollectionWanted() noexcept {
    return g_wanted.load(std::memory_order_relaxed);
}

std::size_t CollectIfWanted() {
    if (!g_wanted.load(std::memory_order_relaxed) || !IsMainThread())
        return 0;
    return CollectCycles();
}

std::size_t CollectCycles() {
    std::size_t freed = 0;
    detail::TryCollectCycles(-1, freed);
    return freed;
}

namespace detail {

bool TryCollectCycles(long waitMilliseconds, std::size_t& freed) {
    freed = 0;
    // Inside a destructor the object graph is half torn down: the next safe point collects.
    if (InsideDestructor())
        return false;
    if (g_collecting.exchange(true))
        return false;

    // First free the buffered objects whose count already fell to zero; their destructors may
    // release more, so repeat until the buffer holds only live candidates. Other threads may
    // still work meanwhile: destructors may wait for them. A root at zero whose releasing thread
    // has not yet looked at the buffer is that thread's to destroy (TakeOverZeroRoot).
    std::vector<System::Object*> roots;
    for (bool changed = true; changed;) {
        changed = false;
        std::vector<System::Object*> added = TakeRoots();
        changed = !added.empty();
        roots.insert(roots.end(), added.begin(), added.end());
        std::vector<System::Object*> live;
        for (System::Object* obj : roots) {
            if (Count(obj) != 0) {
                live.push_back(obj);
            } else if (TakeOverZeroRoot(obj)) {
                DestroyObject(obj);
                changed = true;
            }
        }
        roots.swap(live);
    }

    // From here until the garbage is marked no other thread may change script objects: wait
    // for their open work scopes to end and hold new ones back. When they do not end within the
    // wait, the roots go back to the buffer and the collection stays wanted.
    if (!CloseScriptWork(waitMilliseconds)) {
        {
            std::lock_guard lock(Roots().mutex);
            auto& items = Roots().items;
            for (System::Object* obj : roots) {
                items.push_back(obj);
                PrefixOf(obj)->rootSlot = static_cast<std::uint32_t>(items.size());
            }
        }
        g_wanted.store(true, std::memory_order_relaxed);
        g_collecting.store(false);
        return false;
    }
    g_wanted.store(false, std::memory_order_relaxed);
    // What other threads buffered during the first pass joins the roots, now that no other
    // thread buffers more: every buffered object the trial deletion reaches is then one of this
    // collection's roots. (A white object left in the buffer would not be collected, and the
    // counts of its children would stay lowered by the trial deletion.)
    {
        std::vector<System::Object*> late = TakeRoots();
        roots.insert(roots.end(), late.begin(), late.end());
    }

    // A root whose last holder went between the first pass and the closing was left to this
    // collection; it is destroyed once other threads run again.
    // (Sorted out before any trial deletion lowers counts.)
    std::vector<System::Object*> dropped;
    std::erase_if(roots, [&](System::Object* obj) {
        if (Count(obj) != 0)
            return false;
        if (TakeOverZeroRoot(obj))
            dropped.push_back(obj);
        return true;
    });
    std::vector<System::Object*> candidates;
    std::size_t traced = 0;
    for (System::Object* obj : roots) {
        if (Color(obj) == kColorPurple) {
            traced += MarkGray(obj);
            candidates.push_back(obj);
        } else {
            ClearBuffered(obj);
        }
    }
    for (System::Object* obj : candidates)
        Scan(obj);
    std::vector<System::Object*> garbage;
    for (System::Object* obj : candidates) {
        ClearBuffered(obj);
        CollectWhite(obj, garbage);
    }
    g_tracedLastTime.store(traced > garbage.size() ? traced - garbage.size() : 0,
                           std::memory_order_relaxed);

    // Restore the internal references of the garbage, hold each object, clear its references
    // (freeing what only it held), then drop the hold so that each one is destroyed.
    for (System::Object* obj : garbage) {
        SetColor(obj, kColorWhite);
        // Weak references to garbage lock to null from here on, while its references are cleared.
        PrefixOf(obj)->flags.fetch_or(kFlagDying, std::memory_order_acq_rel);
        ForEachChild(obj, [](System::Object* child) { Retain(child); });
    }
    for (System::Object* obj : garbage)
        Retain(obj);
    // The garbage is unreachable and marked: other threads may run while destructors do.
    ReopenScriptWork();
    for (System::Object* obj : dropped)
        DestroyObject(obj);
    SlotClearer clearer;
    for (System::Object* obj : garbage)
        TraceObject(obj, clearer);
    for (System::Object* obj : garbage) {
        SetColor(obj, kColorBlack);
        Release(obj);
    }

    g_collecting.store(false);
    freed = garbage.size();
    return true;
}

} // namespace detail

} // namespace ferrox
