/*
 * Builds the static module record that ties the Metal device and its program maker to engine
 * start-up and shutdown, naming the graphics device module as a need.
 */
#include "GfxDevice/Metal/GfxDeviceMetalModule.h"

#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GfxDeviceModule.h"
#include "GfxDevice/Metal/GfxDeviceMetal.h"
#include "GfxDevice/Metal/GpuProgramMetal.h"

namespace {

void InitMetalModule() {
    RegisterGfxDeviceMetal(true);
    RegisterMetalProgramMaker(true);
}

// Undoes InitMetalModule in reverse order, so the program maker goes before the device.
void ShutdownMetalModule() {
    RegisterMetalProgramMaker(false);
    RegisterGfxDeviceMetal(false);
}

} // namespace

const EngineModule& GfxDeviceMetalModule() {
    static const EngineModuleAccessor needs[] = {&GfxDeviceModule};
    static const EngineModule module{.name = "Metal device",
                                     .needs = needs,
                                     .init = &InitMetalModule,
                                     .shutdown = &ShutdownMetalModule};
    return module;
}
