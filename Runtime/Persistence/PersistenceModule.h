#pragma once
// Engine module descriptor of persistence: the persistent manager and its hooks
// (see Core/Modules/EngineModule.h).

struct EngineModule;
const EngineModule& PersistenceModule();
