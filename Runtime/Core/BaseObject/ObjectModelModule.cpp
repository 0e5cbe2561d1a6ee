#include "Core/BaseObject/ObjectModelModule.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectModelHooks.h"
#include "Core/Modules/EngineModule.h"
#include "Core/Seams/ScriptingBridge.h"
#include "Serialize/SerializeModule.h"

namespace {

// Every module has recorded its class callbacks (and test worlds their own classes) by now.
void InitObjectModel() {
    BuildClassDerivationTable();
    CreateMessageHandlerRegistry();
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTables();
    InitializeManagerContext();
}

// The manager context is emptied (the managers belong to whoever made them), the class and
// message tables go, and the service slots the object model declares (and the scripting
// bridge's) and its flags return to their defaults. The registry itself
// and the instance-ID counter are reset by its clean-up callback, after every module.
void ShutdownObjectModel() {
    for (int slot = 0; slot < kManagerCount; ++slot)
        SetManagerInContext(slot, nullptr);
    CallClassCleanupCallbacks();
    FreeMessageHandlerRegistry();
    PersistentManagerHooksSlot().Reset();
    SceneHooksSlot().Reset();
    ScriptingBridgeSlot().Reset();
    SetDisableImmediateDestruction(false);
}

} // namespace

const EngineModule& ObjectModelModule() {
    static const EngineModuleAccessor needs[] = {&CoreBaseModule, &SerializeModule};
    static const EngineModule module{.name = "object model",
                                     .needs = needs,
                                     .registerClasses = &RegisterCoreObjectClasses,
                                     .init = &InitObjectModel,
                                     .shutdown = &ShutdownObjectModel};
    return module;
}
