#pragma once
// The animation module: motions, animation clips and the legacy animation component.

struct EngineModule;

const EngineModule& AnimationModule();
