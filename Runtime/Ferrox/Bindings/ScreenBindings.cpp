// Bodies of OndraEngine.QualitySettings, Screen and Display: the screen size from the player's
// screen module; resolution requests, DPI, the full-screen flag and the display surfaces from
// the application layer's screen manager.

#include "Ferrox/Bindings/ScriptBindingTables.h"
#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "Ferrox/InternalCallConventions.h"
#include "Player/PlayerSeams.h"
#include "Player/PlayerSettings.h"
#include "Player/QualitySettings.h"

#include <cstdint>

namespace {

void QualitySettings_set_masterTextureLimit(std::int32_t limit) {
    if (QualitySettings* settings = GetQualitySettingsPtr())
        settings->SetMasterTextureLimit(limit);
}

// Linear (1) only where the device reads and writes sRGB; Gamma (0) otherwise.
std::int32_t QualitySettings_get_activeColorSpace() {
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->GetDesiredColorSpace() : 0;
}

std::int32_t Screen_get_width() {
    return PlayerScreenModuleSlot().Get().GetScreenWidth();
}
std::int32_t Screen_get_height() {
    return PlayerScreenModuleSlot().Get().GetScreenHeight();
}

void Screen_SetResolution(std::int32_t width, std::int32_t height, std::int32_t fullScreen,
                          std::int32_t preferredRefreshRate) {
    ScriptScreenManagerSlot().Get().SetRequestedResolution(
        width, height, ScriptingBoolArgument(fullScreen) ? 1 : 0, preferredRefreshRate);
}
float Screen_get_dpi() {
    return ScriptScreenManagerSlot().Get().GetDPI();
}
bool Screen_get_fullScreen() {
    return ScriptScreenManagerSlot().Get().GetIsFullscreen();
}
// A request for the current state is not passed on.
void Screen_set_fullScreen(std::int32_t fullScreen) {
    ScriptScreenManager& screen = ScriptScreenManagerSlot().Get();
    const bool requested = ScriptingBoolArgument(fullScreen);
    if (requested != screen.GetIsFullscreen())
        screen.SetFullscreen(requested);
}

// ---- Display ----

// The script RenderBuffer: the render texture's instance ID, then the device surface handle.
void DisplaySize(void* display, std::int32_t* width, std::int32_t* height) {
    int w = 0;
    int h = 0;
    ScriptScreenManagerSlot().Get().GetDisplaySurfaceSize(display, w, h);
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
}
// Both report the surface's size.
void Display_GetSystemExtImpl(void* display, std::int32_t* width, std::int32_t* height) {
    DisplaySize(display, width, height);
}
void Display_GetRenderingExtImpl(void* display, std::int32_t* width, std::int32_t* height) {
    DisplaySize(display, width, height);
}
// Only the buffer handles are written; the instance IDs stay as they are.
void Display_GetRenderingBuffersImpl(void* display, ScriptRenderBuffer* color,
                                     ScriptRenderBuffer* depth) {
    void* colorBuffer = nullptr;
    void* depthBuffer = nullptr;
    ScriptScreenManagerSlot().Get().GetDisplayRenderingBuffers(display, colorBuffer, depthBuffer);
    if (color != nullptr)
        color->bufferPtr = colorBuffer;
    if (depth != nullptr)
        depth->bufferPtr = depthBuffer;
}
void Display_SetRenderingResolutionImpl(void* display, std::int32_t width, std::int32_t height) {
    ScriptScreenManagerSlot().Get().SetDisplayRenderingResolution(display, width, height);
}
void Display_ActivateDisplayImpl(void* display) {
    ScriptScreenManagerSlot().Get().ActivateDisplay(display);
}

const InternalCallEntry kScreenCalls[] = {
    {"OndraEngine.QualitySettings::set_masterTextureLimit",
     &QualitySettings_set_masterTextureLimit},
    {"OndraEngine.QualitySettings::get_activeColorSpace", &QualitySettings_get_activeColorSpace},
    {"OndraEngine.Screen::get_width", &Screen_get_width},
    {"OndraEngine.Screen::get_height", &Screen_get_height},
    {"OndraEngine.Screen::SetResolution", &Screen_SetResolution},
    {"OndraEngine.Screen::get_dpi", &Screen_get_dpi},
    {"OndraEngine.Screen::get_fullScreen", &Screen_get_fullScreen},
    {"OndraEngine.Screen::set_fullScreen", &Screen_set_fullScreen},
    {"OndraEngine.Display::GetSystemExtImpl", &Display_GetSystemExtImpl},
    {"OndraEngine.Display::GetRenderingExtImpl", &Display_GetRenderingExtImpl},
    {"OndraEngine.Display::GetRenderingBuffersImpl", &Display_GetRenderingBuffersImpl},
    {"OndraEngine.Display::SetRenderingResolutionImpl", &Display_SetRenderingResolutionImpl},
    {"OndraEngine.Display::ActivateDisplayImpl", &Display_ActivateDisplayImpl},
};

} // namespace

std::span<const InternalCallEntry> ScreenBindingCalls() {
    return kScreenCalls;
}
