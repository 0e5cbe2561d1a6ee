#include "Ferrox/Bindings/ScriptBindingsModule.h"

#include "Core/Modules/EngineModule.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptLogCallback.h"
#include "Ferrox/FerroxModule.h"

const EngineModule& ScriptBindingsModule() {
    static const EngineModuleAccessor needs[] = {&FerroxModule};
    static const EngineModule module{.name = "script bindings",
                                     .needs = needs,
                                     .installServices = &AddScriptBindingRegistrations,
                                     .init = &InstallScriptLogFrameHook,
                                     .shutdown = &UninstallScriptLogFrameHook};
    return module;
}
