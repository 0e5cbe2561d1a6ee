#include "UI/ScriptingThreads.h"

#include "ferrox/runtime/Threads.h"

#include <pthread.h>

#include <mutex>

namespace {

struct Entry {
    std::uint64_t thread = 0; // 0: free
    ferrox::ThreadRecord* record = nullptr;
    std::int32_t uses = 0;
    // The run time knew the thread before: leave it attached when the entry is freed.
    bool wasAttached = false;
};

// Static storage: in place before any thread can attach and gone only after the last exits.
struct ScriptingThreadTable {
    std::mutex lock;
    Entry entries[kScriptingThreadTableSize];
};

ScriptingThreadTable g_Table;

std::uint64_t CallerIdentity() {
    // pthread_t is an address on this platform: never 0 for a running thread.
    return static_cast<std::uint64_t>(pthread_self());
}

} // namespace

std::uint64_t AttachScriptingThreadIfNeeded() {
    const std::uint64_t self = CallerIdentity();
    std::lock_guard lock(g_Table.lock);
    // The caller's own entry first, wherever it is: taking a free entry met before it would
    // give the thread two entries and leave the first one held forever.
    for (Entry& entry : g_Table.entries) {
        if (entry.thread == self) {
            ++entry.uses;
            return self;
        }
    }
    for (Entry& entry : g_Table.entries) {
        if (entry.thread == 0) {
            entry.wasAttached = ferrox::CurrentThread() != nullptr;
            entry.record = ferrox::AttachCurrentThread();
            entry.thread = self;
            entry.uses = 1;
            return self;
        }
    }
    return 0;
}

bool DetachScriptingThreadIfAttached() {
    const std::uint64_t self = CallerIdentity();
    std::lock_guard lock(g_Table.lock);
    for (Entry& entry : g_Table.entries) {
        if (entry.thread != self)
            continue;
        if (--entry.uses <= 0) {
            if (!entry.wasAttached)
                ferrox::DetachThread(entry.record);
            entry = Entry{};
        }
        return true;
    }
    return false;
}

ScriptingThreadAttachment::ScriptingThreadAttachment() {
    if (ferrox::IsMainThread()) {
        m_MainThread = true;
        return;
    }
    m_Identity = AttachScriptingThreadIfNeeded();
}

ScriptingThreadAttachment::~ScriptingThreadAttachment() {
    if (m_Identity != 0)
        DetachScriptingThreadIfAttached();
}
