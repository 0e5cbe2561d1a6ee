#include "Utilities/UtilitiesModule.h"

#include "Core/Modules/EngineModule.h"
#include "Utilities/EngineServices.h"
#include "Utilities/ScreenCapture.h"

namespace {

// The engine services and the capture backend back to "not there"; a screenshot still
// being written finishes first.
void UninstallUtilityServices() {
    WaitForScreenCaptureThread();
    ScreenCaptureBackendSlot().Reset();
    ColorSpaceSettingsSlot().Reset();
    ShaderPropertyNamesSlot().Reset();
}

} // namespace

const EngineModule& UtilitiesModule() {
    static const EngineModuleAccessor needs[] = {&CoreBaseModule};
    static const EngineModule module{
        .name = "utilities", .needs = needs, .uninstallServices = &UninstallUtilityServices};
    return module;
}
