#pragma once
// Engine modules and the one start-up and shutdown of the engine.
//
// Each engine library describes itself with one EngineModule (in its own
// <Library>Module.cpp, reached through an accessor such as PersistenceModule()): its name,
// the modules it needs, and what it does at each step of start-up and shutdown. Every step
// is optional.
//
// BootEngine takes the modules wanted, adds what they need, orders the whole set so that a
// module comes after everything it needs (ties keep the order in which modules were first
// reached, so the order is the same on every run) and then runs, in that order:
//   1. the per-file init callbacks (RunInitCallbacks: the object registry and the other
//      process-wide tables),
//   2. every module's registerClasses,
//   3. every module's installServices,
//   4. every module's init.
// ShutdownEngine runs every shutdown, then every uninstallServices, in reverse order, and
// finally the per-file clean-up callbacks. A module's shutdown puts its globals back as they
// were before start-up, so the engine can be booted again in the same process (tests do it
// once per test).
//
// A need that names no module or a cycle of needs is logged and BootEngine returns false
// without running anything. Booting while booted, or shutting down while not booted, does
// nothing.

#include "Core/Modules/CoreBaseModule.h" // the lowest module, which every other one needs

#include <initializer_list>
#include <span>
#include <vector>

struct EngineModule;
using EngineModuleAccessor = const EngineModule& (*)();
using EngineModuleStep = void (*)();

struct EngineModule {
    const char* name = "";
    std::span<const EngineModuleAccessor> needs = {};
    // Registers the module's classes and class callbacks (the object registry exists).
    EngineModuleStep registerClasses = nullptr;
    // Installs the module's implementations into the service slots of lower layers.
    EngineModuleStep installServices = nullptr;
    EngineModuleStep uninstallServices = nullptr;
    EngineModuleStep init = nullptr;
    // Undoes init and puts the module's globals back to their state before start-up.
    EngineModuleStep shutdown = nullptr;
};

// Orders the modules and everything they need. Returns false (and logs why) on a missing
// need or a cycle; `out` is then empty.
bool OrderEngineModules(std::span<const EngineModule* const> roots,
                        std::vector<const EngineModule*>& out);

bool BootEngine(std::span<const EngineModule* const> roots);
bool BootEngine(std::initializer_list<const EngineModule*> roots);
void ShutdownEngine();
bool IsEngineBooted();
// The modules of the running engine, in start-up order (empty when not booted).
const std::vector<const EngineModule*>& BootedEngineModules();
