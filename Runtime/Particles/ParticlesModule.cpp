/*
 * Connects the particle code to the engine through one module descriptor, which hands over the
 * class registration and the install and uninstall steps. Installing puts two global objects into
 * engine slots: one forwards the player loop's particle passes to ParticleSystem's static
 * functions, the other joins a chain of batch renderers. Uninstalling must undo both while the
 * particle systems still exist, so it first waits for their jobs.
 */
#include "Particles/ParticlesModule.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GfxDeviceBatching.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"
#include "Player/PlayerSeams.h"
#include "Scene/SceneModule.h"

namespace {

class ParticlePlayerModule final : public PlayerParticleModule {
public:
    void BeginUpdateAll() override { ParticleSystem::BeginUpdateAll(); }
    void EndUpdateAll() override { ParticleSystem::EndUpdateAll(); }
    void SyncJobs() override { ParticleSystem::SyncJobs(); }
};

// Particle runs go to the particle renderer; every other kind to the services installed
// before.
class ParticleBatchRenderServices final : public BatchRenderServices {
public:
    // The services that were in the slot before this object; null while not installed.
    BatchRenderServices* next = nullptr;
    void SetupObjectMatrix(const float matrix[16], int transformType) override {
        Next().SetupObjectMatrix(matrix, transformType);
    }
    void RenderBatch(uint8_t rendererType, const BatchItem* items, int count,
                     const ChannelAssigns& channels) override {
        if (rendererType == kBatchRendererParticles)
            ParticleSystemRenderer::RenderMultiple(items, count, channels);
        else
            Next().RenderBatch(rendererType, items, count, channels);
    }

private:
    // With nothing installed below, the calls go to a do-nothing object, so callers need no null
    // check.
    BatchRenderServices& Next() { return next != nullptr ? *next : m_Null; }
    NullBatchRenderServices m_Null;
};

ParticlePlayerModule g_PlayerModule;
ParticleBatchRenderServices g_BatchServices;

void RegisterParticleClasses() {
    RegisterClassCallbacks(ParticleSystem::kClassID, &ParticleSystem::RegisterClass,
                           &ParticleSystem::InitializeClass, nullptr, nullptr);
    RegisterClassCallbacks(ParticleSystemRenderer::kClassID, &ParticleSystemRenderer::RegisterClass,
                           &ParticleSystemRenderer::InitializeClass, nullptr, nullptr);
}

void InstallParticleServices() {
    PlayerParticleModuleSlot().Install(&g_PlayerModule);
    // Install returns the services it replaces, and these become the next link of the chain.
    g_BatchServices.next = BatchRenderServicesSlot().Install(&g_BatchServices);
}

void UninstallParticleServices() {
    // Jobs still running would touch systems that shutdown destroys.
    ParticleSystem::SyncJobs();
    ParticleSystem::ClearUpdateList();
    PlayerParticleModuleSlot().Reset();
    // The earlier services go back only if this object is still the one in the slot; services
    // installed later stay in place.
    if (&BatchRenderServicesSlot().Get() == &g_BatchServices)
        BatchRenderServicesSlot().Install(g_BatchServices.next);
    g_BatchServices.next = nullptr;
}

} // namespace

const EngineModule& ParticlesModule() {
    // The scene module is listed as a need because particle systems are components of scene
    // objects.
    static const EngineModuleAccessor needs[] = {&SceneModule};
    static const EngineModule module{.name = "particles",
                                     .needs = needs,
                                     .registerClasses = &RegisterParticleClasses,
                                     .installServices = &InstallParticleServices,
                                     .uninstallServices = &UninstallParticleServices};
    return module;
}
