#include "engine-api/Display/Screen.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace ScreenCalls {
using ferrox::InternalCall;
constinit InternalCall<std::int32_t()> s_Width{"OndraEngine.Screen::get_width()"};
constinit InternalCall<std::int32_t()> s_Height{"OndraEngine.Screen::get_height()"};
constinit InternalCall<float()> s_Dpi{"OndraEngine.Screen::get_dpi()"};
constinit InternalCall<bool()> s_FullScreen{"OndraEngine.Screen::get_fullScreen()"};
constinit InternalCall<void(std::int32_t)> s_SetFullScreen{
    "OndraEngine.Screen::set_fullScreen(System.Boolean)"};
// Both SetResolution forms share this slot.
constinit InternalCall<void(std::int32_t, std::int32_t, std::int32_t, std::int32_t)>
    s_SetResolution{
        "OndraEngine.Screen::SetResolution(System.Int32,System.Int32,System.Boolean,System.Int32)"};
constinit InternalCall<void(std::int32_t)> s_SetMasterTextureLimit{
    "OndraEngine.QualitySettings::set_masterTextureLimit(System.Int32)"};
constinit InternalCall<std::int32_t()> s_ActiveColorSpace{
    "OndraEngine.QualitySettings::get_activeColorSpace()"};
} // namespace ScreenCalls
} // namespace

std::int32_t Screen::get_width() {
    return ScreenCalls::s_Width();
}
std::int32_t Screen::get_height() {
    return ScreenCalls::s_Height();
}
float Screen::get_dpi() {
    return ScreenCalls::s_Dpi();
}
bool Screen::get_fullScreen() {
    return ScreenCalls::s_FullScreen();
}
void Screen::set_fullScreen(bool value) {
    ScreenCalls::s_SetFullScreen(value ? 1 : 0);
}
void Screen::SetResolution(std::int32_t width, std::int32_t height, bool fullscreen,
                           std::int32_t preferredRefreshRate) {
    ScreenCalls::s_SetResolution(width, height, fullscreen ? 1 : 0, preferredRefreshRate);
}
void Screen::SetResolution(std::int32_t width, std::int32_t height, bool fullscreen) {
    SetResolution(width, height, fullscreen, 0);
}

void QualitySettings::set_masterTextureLimit(std::int32_t value) {
    ScreenCalls::s_SetMasterTextureLimit(value);
}
ColorSpace QualitySettings::get_activeColorSpace() {
    return static_cast<ColorSpace>(ScreenCalls::s_ActiveColorSpace());
}

FERROX_DESCRIBE(Screen) {
    using ferrox::kMethodStatic;
    FERROX_METHOD(builder, get_width, kMethodStatic);
    FERROX_METHOD(builder, get_height, kMethodStatic);
    FERROX_METHOD(builder, get_dpi, kMethodStatic);
    FERROX_METHOD(builder, get_fullScreen, kMethodStatic);
    FERROX_METHOD(builder, set_fullScreen, kMethodStatic);
    builder.Def<static_cast<void (*)(std::int32_t, std::int32_t, bool, std::int32_t)>(
        &Screen::SetResolution)>("SetResolution", kMethodStatic);
    builder.Def<static_cast<void (*)(std::int32_t, std::int32_t, bool)>(&Screen::SetResolution)>(
        "SetResolution", kMethodStatic);
}

FERROX_DESCRIBE(QualitySettings) {
    FERROX_METHOD(builder, set_masterTextureLimit, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_activeColorSpace, ferrox::kMethodStatic);
}

} // namespace OndraEngine
