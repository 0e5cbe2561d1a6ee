// Bodies of OndraEngine.iPhone: the device generation and advertising identifier from the
// application layer, and the backup-exclusion mark of files.

#include "Core/Files/BackupExclusion.h"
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

const InternalCallEntry kDeviceCalls[] = {
    {"OndraEngine.iPhone::get_generation", &iPhone_get_generation},
    {"OndraEngine.iPhone::SetNoBackupFlag", &iPhone_SetNoBackupFlag},
    {"OndraEngine.iPhone::ResetNoBackupFlag", &iPhone_ResetNoBackupFlag},
    {"OndraEngine.iPhone::get_advertisingIdentifier", &iPhone_get_advertisingIdentifier},
};

} // namespace

std::span<const InternalCallEntry> DeviceBindingCalls() {
    return kDeviceCalls;
}
