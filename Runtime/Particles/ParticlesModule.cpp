#include "Particles/ParticlesModule.h"

#include "Core/Modules/EngineModule.h"
#include "Particles/ParticleSystem.h"
#include "Player/PlayerSeams.h"
#include "Scene/SceneModule.h"

namespace {

class ParticlePlayerModule final : public PlayerParticleModule {
public:
    void BeginUpdateAll() override { ParticleSystem::BeginUpdateAll(); }
    void EndUpdateAll() override { ParticleSystem::EndUpdateAll(); }
};

ParticlePlayerModule g_PlayerModule;

void InstallParticleServices() {
    PlayerParticleModuleSlot().Install(&g_PlayerModule);
}

void UninstallParticleServices() {
    // Jobs still running would touch systems that shutdown destroys.
    ParticleSystem::SyncJobs();
    ParticleSystem::ClearUpdateList();
    PlayerParticleModuleSlot().Reset();
}

} // namespace

const EngineModule& ParticlesModule() {
    static const EngineModuleAccessor needs[] = {&SceneModule};
    static const EngineModule module{.name = "particles",
                                     .needs = needs,
                                     .registerClasses = &ParticleSystem::RegisterClass,
                                     .installServices = &InstallParticleServices,
                                     .uninstallServices = &UninstallParticleServices};
    return module;
}
