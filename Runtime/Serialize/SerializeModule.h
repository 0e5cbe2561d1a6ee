#pragma once
// Engine module descriptor of the transfer framework (see Core/Modules/EngineModule.h).

struct EngineModule;
const EngineModule& SerializeModule();
