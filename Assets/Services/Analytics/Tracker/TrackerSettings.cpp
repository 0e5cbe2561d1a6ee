/*
 * Reads and resets player settings through an interface cast on a plain object, so that a null
 * object or one of another class gets a fixed answer instead of an error, and registers that
 * interface with a runtime image under its managed namespace.
 */
#include "Services/Analytics/Tracker/TrackerSettings.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Services::Analytics {

FERROX_DESCRIBE(ITrackedSettings) {}

std::int32_t SettingsNumSessions(System::Object* settings) {
    auto* typed = dynamic_cast<ITrackedSettings*>(settings);
    return typed ? typed->get_numSessions() : 0;
}

void SettingsResetNumSessions(System::Object* settings) {
    if (auto* typed = dynamic_cast<ITrackedSettings*>(settings))
        typed->ResetNumSessions();
}

bool SettingsMusicEnabled(System::Object* settings) {
    auto* typed = dynamic_cast<ITrackedSettings*>(settings);
    return typed ? typed->get_isMusicEnabled() : true;
}

void RegisterTrackedSettingsInterface(ferrox::Image& image) {
    ferrox::RegisterInterface<ITrackedSettings>(image, "Vorn.Tarnwick.Services.Analytics");
}

} // namespace Vorn::Tarnwick::Services::Analytics
