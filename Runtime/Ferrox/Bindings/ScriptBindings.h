#pragma once
// The native bodies of the engine's internal calls, one table per binding module. Each table
// is written once (name, body); the module's registration and the name tests both read it.
//
// Calling conventions of every body (the script-side wrappers declare the same signatures):
// - instance calls take the script object (`self`) first;
// - booleans arrive as 32-bit values (any non-zero value is true) and leave as one byte;
// - value types (vectors, quaternions, colours, matrices, bounds, rays) arrive by pointer to
//   the script variable; a value-type result is written through a trailing result pointer
//   (matrices may be unaligned: bodies copy them as 16 floats);
// - script objects, strings and arrays leave as `ferrox::ObjectRef`: the caller receives a
//   counted reference (null for none).

#include "Ferrox/InternalCallRegistration.h"

#include <span>
#include <string>
#include <vector>

// One binding module: a name for reports and its table of calls.
struct ScriptBindingModule {
    const char* name;
    std::span<const InternalCallEntry> calls;
};

// Every binding module, in registration order.
std::span<const ScriptBindingModule> ScriptBindingModules();

// Adds one registration group per binding module (adding again has no effect); the run time's
// start registers them before any script runs.
void AddScriptBindingRegistrations();

// A call the script-side library declares whose body arrives with another engine module: a
// full name, or a class prefix ending in "::" that stands for every call of that class.
struct WaitingInternalCall {
    const char* name;
    const char* waitsFor;
};
std::span<const WaitingInternalCall> WaitingInternalCalls();
bool IsWaitingInternalCall(const char* name);

// The start-up self-test: the names (as the script side writes them, parameter lists allowed)
// that neither resolve in the run time's table nor are on the waiting list.
std::vector<std::string> FindUnboundInternalCalls(std::span<const char* const> scriptSideNames);
