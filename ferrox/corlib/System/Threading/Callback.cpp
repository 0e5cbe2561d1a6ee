/*
 * Runs one callback entry, either directly or with a barrier around it for callers that cannot
 * receive an exception. The reporting form calls the plain one and turns whatever escapes into a
 * line on standard error and a false result.
 */
#include "ferrox/corlib/System/Threading/Callback.h"

#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Invoke.h"

#include <cstdio>

namespace System::Threading {

void RunCallback(const CallbackEntry& entry, Object* target, Object* state) {
    // The native pointer wins when both are set; an entry with neither does nothing.
    if (entry.native) {
        ferrox::CallBody([&] { entry.native(state); });
        return;
    }
    if (!entry.method)
        return;
    void* args[1] = {state};
    ferrox::ExceptionRef exception;
    ferrox::Invoke(entry.method, target, entry.method->ParamCount() > 0 ? args : nullptr,
                   &exception);
    // Invoke hands the exception back through the out parameter, so it must be raised again here
    // to reach the caller.
    if (exception)
        ferrox::Raise(std::move(exception));
}

bool RunCallbackReporting(const CallbackEntry& entry, Object* target, Object* state,
                          const char* where) noexcept {
    try {
        RunCallback(entry, target, state);
        return true;
    } catch (const ferrox::ScriptException& e) {
        std::fprintf(stderr, "Unhandled exception in %s: %s\n", where,
                     ferrox::ToUtf8(e.Get() ? e.Get()->ToString().Get() : nullptr).c_str());
    } catch (...) {
        std::fprintf(stderr, "Unhandled native exception in %s\n", where);
    }
    return false;
}

} // namespace System::Threading
