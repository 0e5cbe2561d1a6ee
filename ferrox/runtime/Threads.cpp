// Thread records and stack-trace text from the shadow stack.
#include "ferrox/runtime/Threads.h"

#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/ObjectInternal.h"

#include <deque>
#include <mutex>

namespace ferrox {

namespace {
// Keeps one record per attached thread in a list guarded by a mutex, and points each thread at its
// own record through a thread-local. Attaching creates or revives that record, detaching only
// clears its flag, and marking the main thread publishes a pointer that IsMainThread compares with
// the caller's own. The stack trace uses none of this and reads just the calling thread's shadow
// stack.
struct Registry {
    std::mutex mutex;
    std::deque<ThreadRecord> records; // never shrinks: records stay valid for the process
    std::uint64_t nextId = 1;
};
// Never destroyed: threads may attach or detach while the process destroys its statics.
Registry& GetRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}
thread_local ThreadRecord* t_record = nullptr;
std::atomic<const ThreadRecord*> g_mainThread{nullptr};
} // namespace

ThreadRecord* CurrentThread() noexcept {
    // A detached thread still has its t_record, so the flag must be tested as well as the pointer.
    return t_record && t_record->attached ? t_record : nullptr;
}

ThreadRecord* AttachCurrentThread() {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    // A thread that attaches again after detaching gets its old record and id back.
    if (!t_record) {
        t_record = &registry.records.emplace_back();
        t_record->id = registry.nextId++;
    }
    t_record->attached = true;
    return t_record;
}

void DetachThread(ThreadRecord* record) noexcept {
    if (!record)
        return;
    std::lock_guard lock(GetRegistry().mutex);
    record->attached = false;
}

bool IsMainThread() noexcept {
    const ThreadRecord* main = g_mainThread.load(std::memory_order_acquire);
    return main && main == t_record;
}

void MarkMainThread(ThreadRecord* record) noexcept {
    record->isMain = true;
    // Pairs with the acquire load in IsMainThread: a thread that sees the pointer also sees isMain
    // set.
    g_mainThread.store(record, std::memory_order_release);
}

std::string CurrentStackTrace() {
    const ShadowStack& stack = t_shadowStack;
    std::string text;
    // At depth 300, kept is 256: the trace starts at frames[255] and leaves out the 44 innermost
    // calls.
    const int kept = stack.depth < kShadowStackCapacity ? stack.depth : kShadowStackCapacity;
    for (int i = kept - 1; i >= 0; --i) {
        const StackFrame& frame = stack.frames[i];
        if (frame.method) {
            text += frame.method->parent ? frame.method->parent->FullName() : std::string();
            text += ":" + frame.method->name + " ()";
        } else {
            text += std::string(frame.function ? frame.function : "?") + " ()";
        }
        if (frame.file)
            text += std::string(" (at ") + frame.file + ":" + std::to_string(frame.line) + ")";
        text += "\n";
    }
    return text;
}

} // namespace ferrox
