#pragma once
// Engine module descriptor of the internal-call bodies (see Core/Modules/EngineModule.h): its
// services step adds the registration group of every binding module. The script run time
// registers the groups when it starts (InitializeScriptingRuntime); a process that starts the
// run time before it boots the engine calls AddScriptBindingRegistrations
// (Ferrox/Bindings/ScriptBindings.h) first.

struct EngineModule;
const EngineModule& ScriptBindingsModule();
