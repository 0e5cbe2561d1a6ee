// What a thread, a work item or a timer runs: a native entry point given a state object, or a
// script method (no parameters, or one object parameter that receives the state) on a target.
// The target and state stay counted script references held by the owner, never captured.
#pragma once

#include "ferrox/runtime/Ref.h"

namespace ferrox {
struct Method;
}

namespace System::Threading {

using NativeCallback = void (*)(Object* state);

struct CallbackEntry {
    NativeCallback native = nullptr;
    const ferrox::Method* method = nullptr;
};

// Runs the callback on the calling thread. A script exception propagates; a native one becomes
// a script exception.
void RunCallback(const CallbackEntry& entry, Object* target, Object* state);

// Runs it and reports an escaping exception on standard error instead of letting it end the
// process (threads, work items and timers have no caller to give it to). Returns false then.
bool RunCallbackReporting(const CallbackEntry& entry, Object* target, Object* state,
                          const char* where) noexcept;

} // namespace System::Threading
