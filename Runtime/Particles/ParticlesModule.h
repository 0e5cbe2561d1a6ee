#pragma once
// Engine module descriptor of the particles (see Core/Modules/EngineModule.h): registers
// ParticleSystem and installs the player loop's two particle passes.
struct EngineModule;
const EngineModule& ParticlesModule();
