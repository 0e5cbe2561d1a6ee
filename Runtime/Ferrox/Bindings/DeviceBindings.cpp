// Bodies of OndraEngine.iPhone and Handheld: the device generation, advertising identifier
// and full-screen movie from the application layer, and the backup-exclusion mark of files.

#include "Core/Files/BackupExclusion.h"
#include "Core/Math/Color.h"
#include "Ferrox/Bindings/BindingSupport.h"
#include "Ferrox/Bindings/ScriptBindingTables.h"
#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/ScriptingWrappers.h"
#include "ferrox/runtime/Exception.h"

#include <cstdint>
#include <string>

namespace {

using ferrox::ObjectRef;

std::int32_t iPhone_get_generation() {
    return ScriptPlatformServicesSlot().Get().GetDeviceGeneration();
}

// The mark is best effort: a path the file system refuses is left as it is.
void iPhone_SetNoBackupFlag(ScriptingObjectPtr path) {
    ferrox::CallBody([&] { SetExcludedFromBackup(ScriptingStringArgument(path)); });
}
void iPhone_ResetNoBackupFlag(ScriptingObjectPtr path) {
    ferrox::CallBody([&] { ClearExcludedFromBackup(ScriptingStringArgument(path)); });
}

ObjectRef iPhone_get_advertisingIdentifier() {
    return ferrox::CallBody([] {
        return NewScriptString(
            ScriptPlatformServicesSlot().Get().GetAdvertisingIdentifier().c_str());
    });
}

// Below 0 gives 0, above 1 gives 255, else the nearest byte.
std::uint8_t ColorComponentByte(float component) {
    if (!(component > 0.0f))
        return 0;
    if (component > 1.0f)
        return 255;
    return static_cast<std::uint8_t>(component * 255.0f + 0.5f);
}

// Starts the movie and answers true whatever becomes of it.
bool Handheld_INTERNAL_CALL_PlayFullScreenMovie(ScriptingObjectPtr path,
                                                const ColorRGBAf* background,
                                                std::int32_t controlMode,
                                                std::int32_t scalingMode) {
    const std::uint8_t color[4] = {
        ColorComponentByte(background->r), ColorComponentByte(background->g),
        ColorComponentByte(background->b), ColorComponentByte(background->a)};
    ferrox::CallBody([&] {
        ScriptPlatformServicesSlot().Get().PlayFullScreenMovie(ScriptingStringArgument(path), color,
                                                               controlMode, scalingMode);
    });
    return true;
}

const InternalCallEntry kDeviceCalls[] = {
    {"OndraEngine.Handheld::INTERNAL_CALL_PlayFullScreenMovie",
     &Handheld_INTERNAL_CALL_PlayFullScreenMovie},
    {"OndraEngine.iPhone::get_generation", &iPhone_get_generation},
    {"OndraEngine.iPhone::SetNoBackupFlag", &iPhone_SetNoBackupFlag},
    {"OndraEngine.iPhone::ResetNoBackupFlag", &iPhone_ResetNoBackupFlag},
    {"OndraEngine.iPhone::get_advertisingIdentifier", &iPhone_get_advertisingIdentifier},
};

} // namespace

std::span<const InternalCallEntry> DeviceBindingCalls() {
    return kDeviceCalls;
}
