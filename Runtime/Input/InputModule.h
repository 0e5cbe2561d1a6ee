#pragma once
// Engine module descriptor of the input manager (see Core/Modules/EngineModule.h).

struct EngineModule;
const EngineModule& InputModule();
