#pragma once
// The internal calls of the script class OndraEngine.ParticleSystem: the time, duration and
// particle count of one system, and play, pause and simulate on one system (the script side
// walks the chains). Each waits for the frame's particle jobs first. One table, registered
// through the internal-call registration list by ParticleBindingsModule.

#include <span>

struct EngineModule;
struct InternalCallEntry;

std::span<const InternalCallEntry> ParticleInternalCalls();
void RegisterParticleBindings();
const EngineModule& ParticleBindingsModule();
