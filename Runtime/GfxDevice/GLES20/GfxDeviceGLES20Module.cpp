/*
 * Plugs the device's creator function into the engine's module system: init enters it under the
 * GLES20 renderer, and shutdown clears that entry along with the extension text source.
 */
#include "GfxDevice/GLES20/GfxDeviceGLES20Module.h"

#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GLES/FixedFunctionGLES.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GfxDeviceModule.h"

namespace {

void InitGLES20Module() {
    SetGfxDeviceCreator(kGfxRendererGLES20, &CreateGfxDeviceGLES20);
}

void ShutdownGLES20Module() {
    SetGfxDeviceCreator(kGfxRendererGLES20, nullptr);
    // The extension text belonged to the driver's context.
    SetGLExtensionStringSource(nullptr);
}

} // namespace

const EngineModule& GfxDeviceGLES20Module() {
    // Both objects are function-local statics, so each call returns the same descriptor and the
    // array it points at lives as long as it does.
    static const EngineModuleAccessor needs[] = {&GfxDeviceModule};
    static const EngineModule module{.name = "OpenGL ES 2.0 device",
                                     .needs = needs,
                                     .init = &InitGLES20Module,
                                     .shutdown = &ShutdownGLES20Module};
    return module;
}
