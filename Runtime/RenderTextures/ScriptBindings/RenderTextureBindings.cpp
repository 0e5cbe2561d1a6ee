/*
 * Exposes render textures to scripts as internal calls. Each function turns the script wrapper
 * into its native object and forwards the call, and a table pairs the functions with their managed
 * names. The module's class-registration hook hands over the function that registers this table.
 * Creation has to come first for a wrapper, since the other instance calls need the native object
 * that it connects.
 */
#include "RenderTextures/ScriptBindings/RenderTextureBindings.h"

#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/RenderTexturesModule.h"

#include <cstdint>

namespace {

// The result is dereferenced without a test, which relies on the conversion raising a script error
// instead of returning null. The buffer getters and the active-texture setter use the plain
// conversion because they accept null.
RenderTexture& RenderTextureOrRaise(ScriptingObjectPtr wrapper) {
    return *static_cast<RenderTexture*>(
        ScriptingObjectToObjectOrRaise(wrapper, ClassID_RenderTexture));
}

// Builds the native half of a wrapper that the script side has already allocated. The object gets
// its instance ID and default state first, is then connected to the wrapper, and is awakened last,
// so that it is complete and reachable from script by that time. Size and format arrive through
// the separate setters.
void RenderTexture_Internal_CreateRenderTexture(ScriptingObjectPtr self) {
    auto* texture = static_cast<RenderTexture*>(
        ProduceObject<RenderTexture>(kMemTexture, kCreateObjectDefault));
    AssignInstanceID(texture);
    texture->SetCreatedFromScript(true);
    texture->Reset();
    ConnectScriptingWrapperToObject(self, texture);
    texture->AwakeFromLoad(static_cast<AwakeFromLoadMode>(4));
}

int32_t RenderTexture_Internal_GetWidth(ScriptingObjectPtr self) {
    return RenderTextureOrRaise(self).GetWidth();
}

int32_t RenderTexture_Internal_GetHeight(ScriptingObjectPtr self) {
    return RenderTextureOrRaise(self).GetHeight();
}

void RenderTexture_Internal_SetWidth(ScriptingObjectPtr self, int32_t width) {
    RenderTextureOrRaise(self).SetWidth(width);
}

void RenderTexture_Internal_SetHeight(ScriptingObjectPtr self, int32_t height) {
    RenderTextureOrRaise(self).SetHeight(height);
}

// The flag crosses the script boundary as a 32-bit integer and is converted to bool here; Create
// returns its result the other way, as 1 or 0.
void RenderTexture_Internal_SetSRGBReadWrite(ScriptingObjectPtr self, int32_t on) {
    RenderTextureOrRaise(self).SetSRGBReadWrite(ScriptingBoolArgument(on));
}

// Scripts give a number of depth bits, which is translated to a depth format before it is stored.
void RenderTexture_set_depth(ScriptingObjectPtr self, int32_t bits) {
    RenderTextureOrRaise(self).SetDepthFormat(RenderTexture::DepthFormatFromBits(bits));
}

void RenderTexture_set_format(ScriptingObjectPtr self, int32_t format) {
    RenderTextureOrRaise(self).SetColorFormat(format);
}

int32_t RenderTexture_INTERNAL_CALL_Create(ScriptingObjectPtr self) {
    return RenderTextureOrRaise(self).Create() ? 1 : 0;
}

// Shared by both buffer getters, with color choosing the surface. A null out pointer is ignored,
// and a wrapper without a native texture yields ID 0 and a null pointer instead of an error.
void FillBuffer(ScriptingObjectPtr self, ScriptRenderBuffer* out, bool color) {
    if (out == nullptr)
        return;
    auto* texture =
        static_cast<RenderTexture*>(ScriptingObjectToObject(self, ClassID_RenderTexture));
    if (texture == nullptr) {
        *out = ScriptRenderBuffer{0, nullptr};
        return;
    }
    // Surfaces may not exist until the texture is created, so creation is asked for before the
    // handle is read.
    if (!texture->IsCreated())
        texture->Create();
    out->renderTextureInstanceID = texture->GetInstanceID();
    out->bufferPtr = color ? texture->GetColorSurfaceHandle() : texture->GetDepthSurfaceHandle();
}

void RenderTexture_GetColorBuffer(ScriptingObjectPtr self, ScriptRenderBuffer* out) {
    FillBuffer(self, out, true);
}

void RenderTexture_GetDepthBuffer(ScriptingObjectPtr self, ScriptRenderBuffer* out) {
    FillBuffer(self, out, false);
}

ScriptingObjectPtr RenderTexture_get_active() {
    return GetScriptingWrapperForObject(RenderTexture::GetActive());
}

// Null is a valid argument and is passed on as no render texture. The sRGB-write state depends on
// the target, so it is set after the switch.
void RenderTexture_set_active(ScriptingObjectPtr texture) {
    auto* target =
        static_cast<RenderTexture*>(ScriptingObjectToObject(texture, ClassID_RenderTexture));
    RenderTexture::SetActive(target, 0, -1, 0);
    RenderTexture::SetSRGBWriteForTarget(target);
}

// The strings must match the managed class and method names exactly, and each function's
// parameters must agree with the managed declaration. Adding or removing an entry also means
// changing the count checked below.
const InternalCallEntry kRenderTextureCalls[] = {
    InternalCallEntry("OndraEngine.RenderTexture::Internal_CreateRenderTexture",
                      &RenderTexture_Internal_CreateRenderTexture),
    InternalCallEntry("OndraEngine.RenderTexture::Internal_GetWidth",
                      &RenderTexture_Internal_GetWidth),
    InternalCallEntry("OndraEngine.RenderTexture::Internal_SetWidth",
                      &RenderTexture_Internal_SetWidth),
    InternalCallEntry("OndraEngine.RenderTexture::Internal_GetHeight",
                      &RenderTexture_Internal_GetHeight),
    InternalCallEntry("OndraEngine.RenderTexture::Internal_SetHeight",
                      &RenderTexture_Internal_SetHeight),
    InternalCallEntry("OndraEngine.RenderTexture::Internal_SetSRGBReadWrite",
                      &RenderTexture_Internal_SetSRGBReadWrite),
    InternalCallEntry("OndraEngine.RenderTexture::set_depth", &RenderTexture_set_depth),
    InternalCallEntry("OndraEngine.RenderTexture::set_format", &RenderTexture_set_format),
    InternalCallEntry("OndraEngine.RenderTexture::INTERNAL_CALL_Create",
                      &RenderTexture_INTERNAL_CALL_Create),
    InternalCallEntry("OndraEngine.RenderTexture::GetColorBuffer", &RenderTexture_GetColorBuffer),
    InternalCallEntry("OndraEngine.RenderTexture::GetDepthBuffer", &RenderTexture_GetDepthBuffer),
    InternalCallEntry("OndraEngine.RenderTexture::get_active", &RenderTexture_get_active),
    InternalCallEntry("OndraEngine.RenderTexture::set_active", &RenderTexture_set_active),
};
static_assert(sizeof(kRenderTextureCalls) / sizeof(kRenderTextureCalls[0]) == 13,
              "the render texture's thirteen internal calls");

// Passes the registration function by address instead of running it, so the module hook itself
// binds no calls.
void AddRenderTextureBindings() {
    AddInternalCallRegistration(&RegisterRenderTextureBindings);
}

} // namespace

// The span refers to the static table, so it stays valid for the whole process and the caller owns
// nothing.
std::span<const InternalCallEntry> RenderTextureInternalCalls() {
    return kRenderTextureCalls;
}

void RegisterRenderTextureBindings() {
    RegisterInternalCalls(kRenderTextureCalls);
}

// Depends on the render-texture module for the native class and on the scripting module for the
// call registration. It has no shutdown hook.
const EngineModule& RenderTextureBindingsModule() {
    static const EngineModuleAccessor needs[] = {&RenderTexturesModule, &FerroxModule};
    static const EngineModule module{.name = "render-texture-bindings",
                                     .needs = needs,
                                     .registerClasses = &AddRenderTextureBindings};
    return module;
}
