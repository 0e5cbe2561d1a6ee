#include "Serialize/SerializeModule.h"

#include "Core/Modules/EngineModule.h"

// The transfer framework keeps no state of its own between calls.
const EngineModule& SerializeModule() {
    static const EngineModuleAccessor needs[] = {&CoreBaseModule};
    static const EngineModule module{.name = "serialize", .needs = needs};
    return module;
}
