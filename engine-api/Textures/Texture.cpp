/*
 * Supplies what all script textures share: size queries and sampler settings go to the engine
 * through internal calls, while the size setters only raise an exception. Size access is virtual,
 * so RenderTexture can replace both halves; Texture2D keeps these versions and therefore has a
 * fixed size.
 */
#include "engine-api/Textures/Texture.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace TextureCalls {
using Self = System::Object*;
using ferrox::InternalCall;
// Self is a plain System::Object pointer, so one call object serves each class derived from
// Texture.
constinit InternalCall<std::int32_t(Self)> s_GetWidth{
    "OndraEngine.Texture::Internal_GetWidth(OndraEngine.Texture)"};
constinit InternalCall<std::int32_t(Self)> s_GetHeight{
    "OndraEngine.Texture::Internal_GetHeight(OndraEngine.Texture)"};
constinit InternalCall<void(Self, std::int32_t)> s_SetFilterMode{
    "OndraEngine.Texture::set_filterMode(OndraEngine.FilterMode)"};
constinit InternalCall<void(Self, std::int32_t)> s_SetWrapMode{
    "OndraEngine.Texture::set_wrapMode(OndraEngine.TextureWrapMode)"};
} // namespace TextureCalls
} // namespace

std::int32_t Texture::get_width() {
    return TextureCalls::s_GetWidth(this);
}

std::int32_t Texture::get_height() {
    return TextureCalls::s_GetHeight(this);
}

// Raises before touching anything, so the old size stays in force.
void Texture::set_width(std::int32_t) {
    ferrox::Throw<System::Exception>("not implemented");
}

void Texture::set_height(std::int32_t) {
    ferrox::Throw<System::Exception>("not implemented");
}

// The enum crosses as its underlying number, for example Bilinear as 1.
void Texture::set_filterMode(FilterMode value) {
    TextureCalls::s_SetFilterMode(this, static_cast<std::int32_t>(value));
}

void Texture::set_wrapMode(TextureWrapMode value) {
    TextureCalls::s_SetWrapMode(this, static_cast<std::int32_t>(value));
}

// The virtual flags must match the C++ virtual methods, or scripts and C++ would pick different
// setters for a render texture.
FERROX_DESCRIBE(Texture) {
    FERROX_METHOD(builder, get_width, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_height, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, set_width, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, set_height, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, set_filterMode);
    FERROX_METHOD(builder, set_wrapMode);
}

} // namespace OndraEngine
