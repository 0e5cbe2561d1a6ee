#include "ferrox/runtime/ScriptWork.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ferrox {

namespace {

struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t open = 0; // threads inside a scope
    bool closed = false;  // a collection holds new scopes back
};
Gate& TheGate() {
    static Gate* gate = new Gate; // scopes may close during static destruction
    return *gate;
}

// Nested scopes of the calling thread count once.
thread_local int t_depth = 0;

void Enter() {
    Gate& gate = TheGate();
    std::unique_lock lock(gate.mutex);
    gate.changed.wait(lock, [&] { return !gate.closed; });
    ++gate.open;
}

void Leave() {
    Gate& gate = TheGate();
    std::lock_guard lock(gate.mutex);
    --gate.open;
    gate.changed.notify_all();
}

} // namespace

ScriptWorkScope::ScriptWorkScope() {
    if (t_depth++ == 0)
        Enter();
}

ScriptWorkScope::~ScriptWorkScope() {
    if (--t_depth == 0)
        Leave();
}

ScriptWorkPause::ScriptWorkPause() : m_Depth(t_depth) {
    if (m_Depth == 0)
        return;
    t_depth = 0;
    Leave();
}

ScriptWorkPause::~ScriptWorkPause() {
    if (m_Depth == 0)
        return;
    Enter();
    t_depth = m_Depth;
}

std::size_t OpenScriptWorkScopes() noexcept {
    Gate& gate = TheGate();
    std::lock_guard lock(gate.mutex);
    return gate.open;
}

namespace detail {

bool CloseScriptWork(long budgetMilliseconds) {
    Gate& gate = TheGate();
    // A caller inside a scope of its own does not wait for itself.
    const std::size_t own = t_depth > 0 ? 1 : 0;
    std::unique_lock lock(gate.mutex);
    gate.closed = true;
    const auto drained = [&] { return gate.open <= own; };
    if (budgetMilliseconds < 0) {
        gate.changed.wait(lock, drained);
        return true;
    }
    if (gate.changed.wait_for(lock, std::chrono::milliseconds(budgetMilliseconds), drained))
        return true;
    gate.closed = false;
    gate.changed.notify_all();
    return false;
}

void ReopenScriptWork() {
    Gate& gate = TheGate();
    std::lock_guard lock(gate.mutex);
    gate.closed = false;
    gate.changed.notify_all();
}

} // namespace detail

} // namespace ferrox
