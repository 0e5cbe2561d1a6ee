/*
 * Carries the script render texture's calls over to the engine through internal calls, each bound
 * by the full script signature in its string. A constructor creates the native object first and
 * then sends it size, depth, format and the sRGB choice through the ordinary setters; device
 * resources are a separate step, Create. The buffer getters have the engine fill a
 * ScriptRenderBuffer and convert it to the script's RenderBuffer. The description at the end
 * publishes the methods under their script names.
 */
#include "engine-api/Textures/RenderTexture.h"

#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "engine-api/Display/Screen.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cstddef>

namespace OndraEngine {

namespace {
namespace RenderTextureCalls {
using Self = System::Object*;
using ferrox::InternalCall;
// constinit guarantees initialisation without run-time code, so a call object is ready whatever
// order the program's static objects are built in.
constinit InternalCall<void(Self)> s_Create{
    "OndraEngine.RenderTexture::Internal_CreateRenderTexture(OndraEngine.RenderTexture)"};
constinit InternalCall<std::int32_t(Self)> s_GetWidth{
    "OndraEngine.RenderTexture::Internal_GetWidth(OndraEngine.RenderTexture)"};
constinit InternalCall<std::int32_t(Self)> s_GetHeight{
    "OndraEngine.RenderTexture::Internal_GetHeight(OndraEngine.RenderTexture)"};
constinit InternalCall<void(Self, std::int32_t)> s_SetWidth{
    "OndraEngine.RenderTexture::Internal_SetWidth(OndraEngine.RenderTexture,System.Int32)"};
constinit InternalCall<void(Self, std::int32_t)> s_SetHeight{
    "OndraEngine.RenderTexture::Internal_SetHeight(OndraEngine.RenderTexture,System.Int32)"};
// System.Boolean travels as a 32-bit integer here, so callers convert to 1 or 0 themselves.
constinit InternalCall<void(Self, std::int32_t)> s_SetSRGB{
    "OndraEngine.RenderTexture::Internal_SetSRGBReadWrite(OndraEngine.RenderTexture,"
    "System.Boolean)"};
constinit InternalCall<void(Self, std::int32_t)> s_SetDepth{
    "OndraEngine.RenderTexture::set_depth(System.Int32)"};
constinit InternalCall<void(Self, std::int32_t)> s_SetFormat{
    "OndraEngine.RenderTexture::set_format(OndraEngine.RenderTextureFormat)"};
constinit InternalCall<std::int32_t(Self)> s_DeviceCreate{
    "OndraEngine.RenderTexture::INTERNAL_CALL_Create(OndraEngine.RenderTexture)"};
constinit InternalCall<void(Self, ScriptRenderBuffer*)> s_ColorBuffer{
    "OndraEngine.RenderTexture::GetColorBuffer(OndraEngine.RenderBuffer&)"};
constinit InternalCall<void(Self, ScriptRenderBuffer*)> s_DepthBuffer{
    "OndraEngine.RenderTexture::GetDepthBuffer(OndraEngine.RenderBuffer&)"};
constinit InternalCall<System::Object*()> s_GetActive{"OndraEngine.RenderTexture::get_active()"};
constinit InternalCall<void(Self)> s_SetActive{
    "OndraEngine.RenderTexture::set_active(OndraEngine.RenderTexture)"};

// Stops the build if the engine-side and script-side structs drift apart in size or in the place
// of the pointer.
static_assert(sizeof(RenderBuffer) == sizeof(ScriptRenderBuffer) &&
              offsetof(RenderBuffer, m_BufferPtr) == offsetof(ScriptRenderBuffer, bufferPtr));

// The braces fill RenderBuffer by position: the instance ID must stay its first field and the
// pointer its second.
RenderBuffer ToScript(const ScriptRenderBuffer& buffer) {
    return RenderBuffer{buffer.renderTextureInstanceID, buffer.bufferPtr};
}
} // namespace RenderTextureCalls
} // namespace

void RenderTexture::Ctor(std::int32_t width, std::int32_t height, std::int32_t depth,
                         RenderTextureFormat format, RenderTextureReadWrite readWrite) {
    // Must come first: the setters below act on the native object this call makes.
    RenderTextureCalls::s_Create(this);
    set_width(width);
    set_height(height);
    set_depth(depth);
    set_format(format);
    // Default turns into a definite yes or no here: in linear colour space it gives true, in gamma
    // false. An explicit sRGB gives true and Linear gives false without asking for the colour
    // space.
    const bool sRGB = readWrite == RenderTextureReadWrite::Default
                          ? QualitySettings::get_activeColorSpace() == ColorSpace::Linear
                          : readWrite == RenderTextureReadWrite::sRGB;
    Internal_SetSRGBReadWrite(this, sRGB);
}

void RenderTexture::CtorDefault(std::int32_t width, std::int32_t height, std::int32_t depth,
                                RenderTextureFormat format) {
    Ctor(width, height, depth, format, RenderTextureReadWrite::Default);
}

// Overrides the base getter because render textures have their own internal call. On an object
// whose constructor never ran it raises NullReferenceException.
std::int32_t RenderTexture::get_width() {
    return RenderTextureCalls::s_GetWidth(this);
}

std::int32_t RenderTexture::get_height() {
    return RenderTextureCalls::s_GetHeight(this);
}

void RenderTexture::set_width(std::int32_t value) {
    RenderTextureCalls::s_SetWidth(this, value);
}

void RenderTexture::set_height(std::int32_t value) {
    RenderTextureCalls::s_SetHeight(this, value);
}

void RenderTexture::set_depth(std::int32_t bits) {
    RenderTextureCalls::s_SetDepth(this, bits);
}

void RenderTexture::set_format(RenderTextureFormat format) {
    RenderTextureCalls::s_SetFormat(this, static_cast<std::int32_t>(format));
}

void RenderTexture::Internal_SetSRGBReadWrite(RenderTexture* rt, bool sRGB) {
    RenderTextureCalls::s_SetSRGB(rt, sRGB ? 1 : 0);
}

// The engine answers with an integer; any nonzero value counts as success.
bool RenderTexture::Create() {
    return RenderTextureCalls::s_DeviceCreate(this) != 0;
}

RenderBuffer RenderTexture::get_colorBuffer() {
    // Zeroed first, so a field the engine leaves unwritten reads as zero or null.
    ScriptRenderBuffer buffer{};
    RenderTextureCalls::s_ColorBuffer(this, &buffer);
    return RenderTextureCalls::ToScript(buffer);
}

RenderBuffer RenderTexture::get_depthBuffer() {
    ScriptRenderBuffer buffer{};
    RenderTextureCalls::s_DepthBuffer(this, &buffer);
    return RenderTextureCalls::ToScript(buffer);
}

// Gives null when no render texture is active.
ferrox::Ref<RenderTexture> RenderTexture::get_active() {
    return As<RenderTexture>(RenderTextureCalls::s_GetActive());
}

// Null is a valid argument and returns rendering to the back buffer.
void RenderTexture::set_active(RenderTexture* value) {
    RenderTextureCalls::s_SetActive(value);
}

// The two constructors share the name .ctor and differ by parameter count, five against four. The
// size accessors are marked virtual so that a call through Texture's method reaches these
// versions.
FERROX_DESCRIBE(RenderTexture) {
    builder.Def<&RenderTexture::Ctor>(".ctor");
    builder.Def<&RenderTexture::CtorDefault>(".ctor");
    FERROX_METHOD(builder, get_width, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_height, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, set_width, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, set_height, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, set_depth);
    FERROX_METHOD(builder, set_format);
    FERROX_METHOD(builder, Internal_SetSRGBReadWrite, ferrox::kMethodStatic);
    FERROX_METHOD(builder, Create);
    FERROX_METHOD(builder, get_colorBuffer);
    FERROX_METHOD(builder, get_depthBuffer);
    FERROX_METHOD(builder, get_active, ferrox::kMethodStatic);
    FERROX_METHOD(builder, set_active, ferrox::kMethodStatic);
}

} // namespace OndraEngine
