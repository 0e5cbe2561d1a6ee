#pragma once
// Engine module descriptor of the core base: memory, threads, the engine log and the
// per-file init callbacks (see Core/Modules/EngineModule.h).

struct EngineModule;
const EngineModule& CoreBaseModule();
