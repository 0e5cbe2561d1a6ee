/*
 * Supplies the callbacks and the one descriptor through which the engine's module system runs the
 * graphics core. Init prepares only the built-in shader parameters, while shutdown also takes down
 * the device, which is created elsewhere.
 */
#include "GfxDevice/GfxDeviceModule.h"

#include "Core/Jobs/JobsModule.h"
#include "Core/Modules/EngineModule.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GfxDeviceBatching.h"
#include "GfxDevice/GfxResourceServices.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Time/TimeModule.h"

namespace {

void InitGfxDeviceModule() {
    BuiltinShaderParams::Initialize();
}

// The device goes first, so it is already gone when the capabilities return to defaults and the
// shader parameters are cleaned up.
void ShutdownGfxDeviceModule() {
    ShutdownGfxDevice();
    gGraphicsCaps.ResetToDefaults();
    BuiltinShaderParams::Cleanup();
}

void UninstallGfxDeviceServices() {
    GfxDeviceSlot().Reset();
    GfxResourceServicesSlot().Reset();
    BatchRenderServicesSlot().Reset();
}

} // namespace

// Function-local statics are built on the first call, and each later call returns the same
// descriptor.
const EngineModule& GfxDeviceModule() {
    static const EngineModuleAccessor needs[] = {&JobsModule, &TimeModule};
    static const EngineModule module{.name = "graphics device",
                                     .needs = needs,
                                     .uninstallServices = &UninstallGfxDeviceServices,
                                     .init = &InitGfxDeviceModule,
                                     .shutdown = &ShutdownGfxDeviceModule};
    return module;
}
