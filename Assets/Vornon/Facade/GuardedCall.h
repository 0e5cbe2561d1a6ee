// The guarded call of a caller's callback by the login flows: an exception it raises is handed
// to the backend client's exception handler with its frames, and the flow carries on with the
// state it has already changed.
#pragma once

#include "ferrox/runtime/Exception.h"

#include <exception>
#include <string>
#include <utility>

namespace Vorn::Vornon {

// The frames a guarded callback's exception is reported with: the exception's own stack trace,
// then the current call stack without its innermost frame (this function's own).
std::string GuardedCallFrames(const System::Exception* exception);

// Hands the exception to the backend client's exception handler with GuardedCallFrames.
void ReportGuardedException(ferrox::ExceptionRef exception);
void ReportGuardedException(const std::exception& failure);

// Runs `call` (a callback already known to be set) as a guarded call.
template <class F> void GuardedCall(F&& call) {
    try {
        std::forward<F>(call)();
    } catch (const ferrox::ScriptException& e) {
        ReportGuardedException(e.GetRef());
    } catch (const std::exception& e) {
        ReportGuardedException(e);
    }
}

} // namespace Vorn::Vornon
