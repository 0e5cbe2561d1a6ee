#pragma once
// Engine module descriptor of the internal-call bodies (see Core/Modules/EngineModule.h): adds
// the registration group of every binding module, so that the script run time's start
// registers them before any script runs.

struct EngineModule;
const EngineModule& ScriptBindingsModule();
