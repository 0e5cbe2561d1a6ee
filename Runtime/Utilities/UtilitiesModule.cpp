#include "Utilities/UtilitiesModule.h"

#include "Core/Modules/EngineModule.h"
#include "Utilities/EngineServices.h"
#include "Utilities/ModuleInterfaces.h"
#include "Utilities/ScreenCapture.h"

namespace {

// Every module interface and engine service back to "not there"; a screenshot still being
// written finishes first.
void UninstallUtilityServices() {
    WaitForScreenCaptureThread();
    SetScreenCaptureBackend(nullptr);
    SetAnimationStateNetworkProvider(nullptr);
    SetPhysicsModuleInterface(nullptr);
    SetRaycastInterface(nullptr);
    SetTerrainManager(nullptr);
    SetAudioModuleInterface(nullptr);
    SetPhysics2DInterface(nullptr);
    SetAnimationInterface(nullptr);
    SetDesiredColorSpaceQuery(nullptr);
    SetScriptingStringConverter(nullptr);
    SetPropertyNameToID(nullptr);
}

} // namespace

const EngineModule& UtilitiesModule() {
    static const EngineModuleAccessor needs[] = {&CoreBaseModule};
    static const EngineModule module{
        .name = "utilities", .needs = needs, .uninstallServices = &UninstallUtilityServices};
    return module;
}
