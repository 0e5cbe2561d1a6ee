/*
 * Forwards each query to the implementation currently installed in its service slot.
 */
#include "Utilities/EngineServices.h"

#include "Core/Seams/ScriptingBridge.h"

ONDRA_DEFINE_SERVICE_SLOT(ColorSpaceSettingsSlot, ColorSpaceSettings, NullColorSpaceSettings)
ONDRA_DEFINE_SERVICE_SLOT(ShaderPropertyNamesSlot, ShaderPropertyNames, NullShaderPropertyNames)

int GetActiveColorSpace() {
    return ColorSpaceSettingsSlot().Get().GetDesiredColorSpace();
}

int ScriptingStringToPropertyID(ScriptingObjectPtr scriptString) {
    std::string name;
    // Null is caught before the bridge is asked, and a failed conversion returns before the
    // lookup, so no name is added for it.
    if (scriptString == nullptr ||
        !ScriptingBridgeSlot().Get().ScriptStringToUTF8(scriptString, name))
        return -1;
    return ShaderPropertyNamesSlot().Get().PropertyNameToID(name);
}
