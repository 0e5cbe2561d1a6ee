#pragma once
// Registration of the internal calls: the native bodies of the engine's script-side methods,
// made known to the script run time by name ("OndraEngine.GameObject::get_transform", no
// parameter list) before any script runs.

#include "ferrox/runtime/InternalCalls.h"

// Adds the pair to the run time's table; a later registration of a name replaces it.
template <class R, class... A> void RegisterInternalCall(const char* name, R (*function)(A...)) {
    ferrox::AddInternalCall(name, function);
}

// A group of registrations (one per binding source), run by RegisterInternalCallsAndModules.
using InternalCallRegistrationFn = void (*)();
// Adds a group (adding one twice has no effect).
void AddInternalCallRegistration(InternalCallRegistrationFn registration);
// Runs every group in the order added.
void RegisterInternalCallsAndModules();
