#include "Persistence/PersistenceModule.h"

#include "Core/BaseObject/ObjectModelModule.h"
#include "Core/Modules/EngineModule.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/RenamedFieldRegistry.h"
#include "Serialize/SerializeModule.h"

namespace {

// The manager installs the object model's persistence hooks and the file identifiers.
void InitPersistence() {
    CreatePersistentManager();
}

void ShutdownPersistence() {
    DestroyPersistentManager();
}

} // namespace

const EngineModule& PersistenceModule() {
    static const EngineModuleAccessor needs[] = {&ObjectModelModule, &SerializeModule};
    static const EngineModule module{.name = "persistence",
                                     .needs = needs,
                                     // The engine classes' renamed fields, with the classes.
                                     .registerClasses = &RegisterBuiltinRenamedFields,
                                     .init = &InitPersistence,
                                     .shutdown = &ShutdownPersistence};
    return module;
}
