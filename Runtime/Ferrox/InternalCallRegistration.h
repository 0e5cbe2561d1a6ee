#pragma once
// Registration of the internal calls: the native bodies of the engine's script-side methods,
// made known to the script run time by name ("OndraEngine.GameObject::get_transform", no
// parameter list) before any script runs.
//
// Each binding source keeps one table of its calls and adds one registration group that
// registers the table:
//   const InternalCallEntry kGameObjectCalls[] = {
//       InternalCallEntry("OndraEngine.GameObject::get_transform", &GameObject_Get_Transform),
//   };
//   void RegisterGameObjectCalls() { RegisterInternalCalls(kGameObjectCalls); }
//   ... AddInternalCallRegistration(&RegisterGameObjectCalls);

#include "ferrox/runtime/InternalCalls.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

// Adds the pair to the run time's table; a later registration of a name replaces it.
template <class R, class... A> void RegisterInternalCall(const char* name, R (*function)(A...)) {
    ferrox::AddInternalCall(name, function);
}

// One row of a binding source's table: the call's name and its native body.
struct InternalCallEntry {
    const char* name = nullptr;
    ferrox::InternalCallFn function = nullptr;

    InternalCallEntry() = default;
    template <class R, class... A>
    InternalCallEntry(const char* callName, R (*body)(A...))
        : name(callName), function(reinterpret_cast<ferrox::InternalCallFn>(body)) {}
};

// Whether a name has the form of an engine internal call: the script class's full name in
// the "OndraEngine" namespace or below it, "::", then the method name, without parameter list.
bool IsInternalCallName(const char* name);

// Registers every row of a table. A row whose name is not an internal-call name or that has no
// body is logged and left out; a name that the registration list already registered is
// logged (the later body replaces the earlier one, as in the run time's table).
void RegisterInternalCalls(std::span<const InternalCallEntry> table);

// A group of registrations (one per binding source), run by RegisterInternalCallsAndModules.
using InternalCallRegistrationFn = void (*)();
// Adds a group (adding one twice has no effect).
void AddInternalCallRegistration(InternalCallRegistrationFn registration);
// Runs every group in the order added; the first step of the run time's start, before the
// root domain exists. Running it again registers the same names again.
void RegisterInternalCallsAndModules();
// The names registered through tables since the last start of RegisterInternalCallsAndModules,
// in registration order, each once.
const std::vector<std::string>& RegisteredInternalCallNames();
std::size_t RegisteredInternalCallCount();
