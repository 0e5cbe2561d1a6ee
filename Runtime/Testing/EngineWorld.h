#pragma once
// An engine booted for a test, a benchmark or a fuzzer: the modules it names (and what they
// need) go through BootEngine, with the caller's own steps run after the modules' steps of the
// same kind. Test doubles (test classes, message recorders, scripting-bridge stand-ins,
// transforms) stay with the caller and come in through these steps.
//
//   EngineWorldOptions options;
//   options.modules = {&PersistenceModule()};
//   options.registerClasses = [] { RegisterClass(...); };
//   EngineWorld world(options);          // booted until `world` goes
//
// One world exists at a time. The destructor runs the caller's shutdown, then shuts the
// engine down, which puts every module's globals back as they were before the boot.

#include "Core/Modules/EngineModule.h"

#include <functional>
#include <vector>

struct EngineWorldOptions {
    std::vector<const EngineModule*> modules;
    // After the modules registered theirs, before the class tables are built.
    std::function<void()> registerClasses;
    // Message handlers of test classes; the handler tables are rebuilt after.
    std::function<void()> registerMessageHandlers;
    // Test doubles for the service slots and hooks.
    std::function<void()> installServices;
    std::function<void()> uninstallServices;
    // After every module's init (managers in context, clocks, ...), and its undo.
    std::function<void()> init;
    std::function<void()> shutdown;
};

class EngineWorld {
public:
    explicit EngineWorld(EngineWorldOptions options);
    ~EngineWorld();
    EngineWorld(const EngineWorld&) = delete;
    EngineWorld& operator=(const EngineWorld&) = delete;

    // False when the boot failed (a missing or cyclic need, logged) or another world exists.
    bool IsBooted() const { return m_Booted; }
    const EngineWorldOptions& Options() const { return m_Options; }

private:
    EngineWorldOptions m_Options;
    bool m_Booted = false;
};
