#pragma once
// Engine module descriptor of the utilities: module interfaces, engine services and
// screen capture (see Core/Modules/EngineModule.h).

struct EngineModule;
const EngineModule& UtilitiesModule();
