#pragma once
// Engine module descriptor of the object model: core classes, class and message tables,
// the manager context and the object-model hooks (see Core/Modules/EngineModule.h).

struct EngineModule;
const EngineModule& ObjectModelModule();
