// The rule that other threads hold no script work across a collection, enforced.
//
// A thread other than the main thread that makes, changes or drops script objects (a transport's
// receive thread, a loading thread) does so inside a ScriptWorkScope. A collection waits until
// no scope is open and holds new ones back while it decides what is garbage; once the garbage is
// marked the scopes run again (the garbage's destructors run with them). Around a blocking wait
// (a socket read, a join, a semaphore) a thread steps out with ScriptWorkPause, so that a wait
// never holds the safe point up; it must not touch script objects while paused.
#pragma once

#include <cstddef>

namespace ferrox {

class ScriptWorkScope {
public:
    ScriptWorkScope();
    ~ScriptWorkScope();
    ScriptWorkScope(const ScriptWorkScope&) = delete;
    ScriptWorkScope& operator=(const ScriptWorkScope&) = delete;
};

// Leaves the calling thread's open scopes for its lifetime (nothing when none is open).
class ScriptWorkPause {
public:
    ScriptWorkPause();
    ~ScriptWorkPause();
    ScriptWorkPause(const ScriptWorkPause&) = delete;
    ScriptWorkPause& operator=(const ScriptWorkPause&) = delete;

private:
    int m_Depth;
};

// Threads inside a scope (not paused) at this moment.
std::size_t OpenScriptWorkScopes() noexcept;

namespace detail {
// Holds new scopes back and waits until none but the caller's own is open; with a budget, gives
// up after that many milliseconds (false: nothing is held back).
bool CloseScriptWork(long budgetMilliseconds);
void ReopenScriptWork();
} // namespace detail

} // namespace ferrox
