#pragma once
// Engine module descriptor of the scripting bridge (see Core/Modules/EngineModule.h): registers
// the text asset, the script asset and the script manager, and installs the bridge as the
// engine's ScriptingBridge.

struct EngineModule;
const EngineModule& FerroxModule();
