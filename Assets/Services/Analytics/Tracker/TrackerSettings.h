// What the analytics tracker reads of the player settings: the session count (and its reset
// when the user is reset) and the music switch. The settings object is resolved from the
// container; one that does not answer these reads 0 sessions and music on, and ignores the
// reset.
#pragma once

#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Services::Analytics {

class ITrackedSettings {
    FERROX_INTERFACE(ITrackedSettings)
public:
    virtual ~ITrackedSettings() = default;
    virtual std::int32_t get_numSessions() = 0;
    virtual void ResetNumSessions() = 0;
    virtual bool get_isMusicEnabled() = 0;
};

std::int32_t SettingsNumSessions(System::Object* settings);
void SettingsResetNumSessions(System::Object* settings);
bool SettingsMusicEnabled(System::Object* settings);

void RegisterTrackedSettingsInterface(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services::Analytics
