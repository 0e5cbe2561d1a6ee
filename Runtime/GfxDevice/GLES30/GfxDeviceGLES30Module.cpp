/*
 * Publishes the OpenGL ES 3.0 device as an engine module: init registers its creator under
 * kGfxRendererGLES30, and shutdown withdraws that creator and drops the extension string source.
 */
#include "GfxDevice/GLES30/GfxDeviceGLES30Module.h"

#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GLES/FixedFunctionGLES.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GfxDeviceModule.h"

namespace {

void InitGLES30Module() {
    SetGfxDeviceCreator(kGfxRendererGLES30, &CreateGfxDeviceGLES30);
}

void ShutdownGLES30Module() {
    SetGfxDeviceCreator(kGfxRendererGLES30, nullptr);
    // The extension text belonged to the driver's context.
    SetGLExtensionStringSource(nullptr);
}

} // namespace

// Both statics are built no later than the first call, so static initialisers elsewhere can call
// this in any order.
const EngineModule& GfxDeviceGLES30Module() {
    static const EngineModuleAccessor needs[] = {&GfxDeviceModule};
    static const EngineModule module{.name = "OpenGL ES 3.0 device",
                                     .needs = needs,
                                     .init = &InitGLES30Module,
                                     .shutdown = &ShutdownGLES30Module};
    return module;
}
