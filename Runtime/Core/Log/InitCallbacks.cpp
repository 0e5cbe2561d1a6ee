/*
 * Keeps one fixed table of init and clean-up pairs. Registration appends to it, RunInitCallbacks
 * sorts it in place, and RunCleanupCallbacks walks it backwards, so clean-up mirrors the init
 * order only once the init run has sorted the table.
 */
#include "Core/Log/InitCallbacks.h"

#include <algorithm>
#include <cstdlib>

#include "Core/Log/LogMessage.h"

namespace {

struct CallbackEntry {
    int32_t order;
    InitCallbackFunction init;
    InitCallbackFunction cleanup;
};

// Filled by static initialisers before main, so it must need no construction.
constexpr int kMaxCallbacks = 512;
CallbackEntry s_Entries[kMaxCallbacks];
int s_Count = 0;

} // namespace

int32_t RegisterInitAndCleanupCallbacks(int32_t value, InitCallbackFunction init,
                                        InitCallbackFunction cleanup, int32_t order) {
    if (s_Count >= kMaxCallbacks) {
        // Dropping a module's callbacks would leave it uninitialised: stop loudly.
        PrintConsole("Too many init and cleanup callbacks (%d)\n", kMaxCallbacks);
        std::abort();
    }
    s_Entries[s_Count++] = CallbackEntry{order, init, cleanup};
    return value;
}

void RunInitCallbacks() {
    if (s_Count == 0)
        return;
    // The sort must be stable so that entries of equal order keep their registration order: orders
    // 5, 0, 0 run as second, third, first.
    std::stable_sort(
        s_Entries, s_Entries + s_Count,
        [](const CallbackEntry& a, const CallbackEntry& b) { return a.order < b.order; });
    for (int i = 0; i < s_Count; ++i)
        if (s_Entries[i].init != nullptr)
            s_Entries[i].init();
}

void RunCleanupCallbacks() {
    for (int i = s_Count - 1; i >= 0; --i)
        if (s_Entries[i].cleanup != nullptr)
            s_Entries[i].cleanup();
}
