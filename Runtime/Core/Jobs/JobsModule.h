#pragma once
// Engine module descriptor of the job scheduler (see Core/Modules/EngineModule.h).

struct EngineModule;
const EngineModule& JobsModule();
