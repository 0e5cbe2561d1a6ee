#include "Ferrox/ScriptFields/ScriptFieldsModule.h"

#include "Core/Modules/EngineModule.h"
#include "Persistence/PersistenceModule.h"

// The serializer keeps its per-class command lists with the callers; what it asks of the
// scripting bridge goes through the ScriptingBridge slot, which the bridge installs.
const EngineModule& ScriptFieldsModule() {
    static const EngineModuleAccessor needs[] = {&PersistenceModule};
    static const EngineModule module{.name = "script fields", .needs = needs};
    return module;
}
