/*
 * Runs a caller's options as one more engine module. The constructor stores itself in a global,
 * appends a fixed module to the caller's list and boots them; that module's steps are plain
 * functions and find the options through the global. So the global has to be set before the boot
 * and kept until the shutdown has returned.
 */
#include "Testing/EngineWorld.h"

#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/Log/LogMessage.h"

#include <algorithm>

namespace {

EngineWorld* g_World = nullptr;

void Call(std::function<void()> EngineWorldOptions::*step) {
    if (g_World != nullptr && g_World->Options().*step)
        (g_World->Options().*step)();
}

void WorldRegisterClasses() {
    Call(&EngineWorldOptions::registerClasses);
}
void WorldInstallServices() {
    Call(&EngineWorldOptions::installServices);
}
void WorldUninstallServices() {
    Call(&EngineWorldOptions::uninstallServices);
}
void WorldInit() {
    // The tables are rebuilt only when the caller has handlers to add, and before the caller's
    // init.
    if (g_World != nullptr && g_World->Options().registerMessageHandlers) {
        g_World->Options().registerMessageHandlers();
        BuildMessageHandlerTables();
    }
    Call(&EngineWorldOptions::init);
}
void WorldShutdown() {
    Call(&EngineWorldOptions::shutdown);
}

// The world's own steps, as the last module of the boot: it needs nothing itself and is
// listed after the modules the caller named.
const EngineModule kWorldModule{.name = "test world",
                                .registerClasses = &WorldRegisterClasses,
                                .installServices = &WorldInstallServices,
                                .uninstallServices = &WorldUninstallServices,
                                .init = &WorldInit,
                                .shutdown = &WorldShutdown};

} // namespace

EngineWorld::EngineWorld(EngineWorldOptions options) : m_Options(std::move(options)) {
    if (g_World != nullptr || IsEngineBooted()) {
        ONDRA_ERROR("A test world was made while the engine was already running");
        return;
    }
    g_World = this;
    std::vector<const EngineModule*> roots = m_Options.modules;
    roots.push_back(&kWorldModule);
    m_Booted = BootEngine(roots);
    // Clearing the pointer lets another world be made after a failed boot.
    if (!m_Booted)
        g_World = nullptr;
}

EngineWorld::~EngineWorld() {
    // A refused world must leave the running world's engine and pointer alone.
    if (!m_Booted)
        return;
    ShutdownEngine();
    g_World = nullptr;
}
