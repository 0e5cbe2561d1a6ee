/*
 * Passes engine log entries to the script's log callback. Trampoline receives each entry: on the
 * main thread it empties the queue and then invokes the script, while on another thread it copies
 * the entry into the mutex-guarded queue. The queue is also emptied at frame start through a
 * player loop slot, whose earlier callback is saved and still runs first. Without that hook,
 * queued entries would wait until the main thread next logs something.
 */
#include "Ferrox/Bindings/ScriptLogCallback.h"

#include "Core/Log/LogMessage.h"
#include "Core/Threads/CurrentThread.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/ScriptingInvocation.h"
#include "Player/PlayerLoop.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

struct QueuedEntry {
    std::string message;
    std::string stackTrace;
    std::int32_t type;
};

std::mutex g_QueueMutex;
std::vector<QueuedEntry> g_Queue;
bool g_Installed = false;
bool g_FrameHookInstalled = false;
PlayerLoopCallback g_PreviousFrameStart = nullptr;

// Calls Application.CallLogCallback; what the script callback raises is dropped, not logged.
void InvokeScriptCallback(const char* message, const char* stackTrace, std::int32_t type) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    if (manager == nullptr)
        return;
    ScriptingMethodPtr method =
        manager->GetCommonMethod("OndraEngine", "Application", "CallLogCallback");
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.arguments.AddString(message);
    invocation.arguments.AddString(stackTrace);
    invocation.arguments.AddInt(type);
    invocation.logException = false;
    ferrox::ExceptionRef exception;
    invocation.Invoke(&exception);
}

void Trampoline(const char* message, const char* stackTrace, std::int32_t type) {
    if (!IsMainThread()) {
        std::lock_guard<std::mutex> lock(g_QueueMutex);
        // The entry outlives this call, so both texts are copied into strings; a null pointer
        // becomes empty text.
        g_Queue.push_back(
            {message != nullptr ? message : "", stackTrace != nullptr ? stackTrace : "", type});
        return;
    }
    // Earlier entries of other threads first, so the script sees them in order.
    DeliverQueuedScriptLogEntries();
    InvokeScriptCallback(message, stackTrace, type);
}

void FrameStart() {
    if (g_PreviousFrameStart != nullptr)
        g_PreviousFrameStart();
    DeliverQueuedScriptLogEntries();
}

} // namespace

void SetScriptLogCallbackDefined(bool defined, bool threaded) {
    g_Installed = defined;
    SetScriptLogCallback(defined ? &Trampoline : nullptr, defined && threaded);
}

void DeliverQueuedScriptLogEntries() {
    if (!IsMainThread())
        return;
    // Swapping under the lock and invoking after it leaves the mutex free while script code runs.
    // A script callback that logs may come back through Trampoline to this function, which locks
    // the same non-recursive mutex.
    std::vector<QueuedEntry> entries;
    {
        std::lock_guard<std::mutex> lock(g_QueueMutex);
        entries.swap(g_Queue);
    }
    // Tested after the swap, so entries left over from a removed callback are dropped and not kept
    // for a later one.
    if (!g_Installed)
        return;
    for (const QueuedEntry& entry : entries)
        InvokeScriptCallback(entry.message.c_str(), entry.stackTrace.c_str(), entry.type);
}

int QueuedScriptLogEntryCount() {
    std::lock_guard<std::mutex> lock(g_QueueMutex);
    return static_cast<int>(g_Queue.size());
}

void InstallScriptLogFrameHook() {
    // A second install would save FrameStart as its own predecessor, and it would then call itself
    // without end.
    if (g_FrameHookInstalled)
        return;
    PlayerLoopCallback& slot = GetPlayerLoopCallbacks().slots[kFrameStartAfterTime];
    g_PreviousFrameStart = slot;
    slot = &FrameStart;
    g_FrameHookInstalled = true;
}

void UninstallScriptLogFrameHook() {
    if (g_Installed)
        SetScriptLogCallbackDefined(false, false);
    if (g_FrameHookInstalled) {
        PlayerLoopCallback& slot = GetPlayerLoopCallbacks().slots[kFrameStartAfterTime];
        if (slot == &FrameStart)
            slot = g_PreviousFrameStart;
        g_PreviousFrameStart = nullptr;
        g_FrameHookInstalled = false;
    }
    std::lock_guard<std::mutex> lock(g_QueueMutex);
    g_Queue.clear();
}
