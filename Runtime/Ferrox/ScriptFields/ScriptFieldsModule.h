#pragma once
// Engine module descriptor of script field serialization (see Core/Modules/EngineModule.h).

struct EngineModule;
const EngineModule& ScriptFieldsModule();
