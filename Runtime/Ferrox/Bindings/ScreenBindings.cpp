// Bodies of OndraEngine.QualitySettings and the screen size of OndraEngine.Screen.

#include "Ferrox/Bindings/ScriptBindingTables.h"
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

const InternalCallEntry kScreenCalls[] = {
    {"OndraEngine.QualitySettings::set_masterTextureLimit",
     &QualitySettings_set_masterTextureLimit},
    {"OndraEngine.QualitySettings::get_activeColorSpace", &QualitySettings_get_activeColorSpace},
    {"OndraEngine.Screen::get_width", &Screen_get_width},
    {"OndraEngine.Screen::get_height", &Screen_get_height},
};

} // namespace

std::span<const InternalCallEntry> ScreenBindingCalls() {
    return kScreenCalls;
}
