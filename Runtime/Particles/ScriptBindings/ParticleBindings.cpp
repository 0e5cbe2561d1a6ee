/*
 * Turns the script calls on a particle system into calls on the engine object behind the script
 * wrapper. Each entry point gets its system from SystemOrRaise, which raises on a dead wrapper and
 * waits for the update jobs. A single table pairs the script names with the functions, and it
 * serves both the registration and callers that want to list the calls.
 */
#include "Particles/ScriptBindings/ParticleBindings.h"

#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticlesModule.h"

#include <cstdint>

namespace {

// A null or destroyed system raises the null-reference script exception before anything else.
// The frame's update jobs may still be writing the system: wait for them, then look it up again.
ParticleSystem& SystemOrRaise(ScriptingObjectPtr self) {
    // The result is dropped on purpose: this lookup only makes a dead wrapper raise before any
    // time is spent waiting.
    ScriptingObjectToOrRaise<ParticleSystem>(self);
    ParticleSystem::SyncJobs();
    return *ScriptingObjectToOrRaise<ParticleSystem>(self);
}

float ParticleSystem_get_time(ScriptingObjectPtr self) {
    return SystemOrRaise(self).GetTime();
}

float ParticleSystem_get_duration(ScriptingObjectPtr self) {
    return SystemOrRaise(self).GetDuration();
}

std::int32_t ParticleSystem_get_particleCount(ScriptingObjectPtr self) {
    // The engine count is unsigned while the script side expects a signed 32-bit integer.
    return std::int32_t(SystemOrRaise(self).GetParticleCount());
}

// The script's boolean arrives as a 32-bit integer, and any nonzero value means restart.
void ParticleSystem_Internal_Simulate(ScriptingObjectPtr self, float t, std::int32_t restart) {
    SystemOrRaise(self).Simulate(t, restart != 0);
}

void ParticleSystem_Internal_Play(ScriptingObjectPtr self) {
    SystemOrRaise(self).Play(true);
}

void ParticleSystem_Internal_Pause(ScriptingObjectPtr self) {
    SystemOrRaise(self).Pause();
}

// The names are the lookup keys, so each must match the script declaration exactly, and each
// function's parameters must match what the script passes.
const InternalCallEntry kParticleCalls[] = {
    InternalCallEntry("OndraEngine.ParticleSystem::get_time", &ParticleSystem_get_time),
    InternalCallEntry("OndraEngine.ParticleSystem::get_duration", &ParticleSystem_get_duration),
    InternalCallEntry("OndraEngine.ParticleSystem::get_particleCount",
                      &ParticleSystem_get_particleCount),
    InternalCallEntry("OndraEngine.ParticleSystem::Internal_Simulate",
                      &ParticleSystem_Internal_Simulate),
    InternalCallEntry("OndraEngine.ParticleSystem::Internal_Play", &ParticleSystem_Internal_Play),
    InternalCallEntry("OndraEngine.ParticleSystem::Internal_Pause", &ParticleSystem_Internal_Pause),
};

void AddParticleBindings() {
    // Nothing is registered yet: this only queues the callback, and the names resolve once the
    // registration list has been run.
    AddInternalCallRegistration(&RegisterParticleBindings);
}

} // namespace

std::span<const InternalCallEntry> ParticleInternalCalls() {
    return kParticleCalls;
}

void RegisterParticleBindings() {
    RegisterInternalCalls(kParticleCalls);
}

const EngineModule& ParticleBindingsModule() {
    static const EngineModuleAccessor needs[] = {&ParticlesModule, &FerroxModule};
    static const EngineModule module{
        .name = "particle-bindings", .needs = needs, .registerClasses = &AddParticleBindings};
    return module;
}
