#pragma once
// Engine module descriptor of the time manager (see Core/Modules/EngineModule.h).

struct EngineModule;
const EngineModule& TimeModule();
