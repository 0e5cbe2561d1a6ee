#include "Input/InputModule.h"

#include "Core/Modules/EngineModule.h"
#include "Input/InputManager.h"
#include "Time/TimeModule.h"

// The key-name tables are made and freed by the input manager's class callbacks.
const EngineModule& InputModule() {
    static const EngineModuleAccessor needs[] = {&TimeModule};
    static const EngineModule module{
        .name = "input", .needs = needs, .registerClasses = &RegisterInputClasses};
    return module;
}
