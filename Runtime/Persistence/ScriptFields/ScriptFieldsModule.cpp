#include "Persistence/ScriptFields/ScriptFieldsModule.h"

#include "Core/Modules/EngineModule.h"
#include "Persistence/PersistenceModule.h"
#include "Persistence/ScriptFields/ScriptingWrappers.h"

namespace {

void UninstallScriptFieldServices() {
    SetScriptingBridgeHooks(ScriptingBridgeHooks{});
}

} // namespace

const EngineModule& ScriptFieldsModule() {
    static const EngineModuleAccessor needs[] = {&PersistenceModule};
    static const EngineModule module{.name = "script fields",
                                     .needs = needs,
                                     .uninstallServices = &UninstallScriptFieldServices};
    return module;
}
