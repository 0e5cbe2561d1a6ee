#include "Utilities/EngineServices.h"

namespace {

DesiredColorSpaceQuery g_ColorSpaceQuery = nullptr;
ScriptingStringConverter g_StringConverter = nullptr;
PropertyNameToID g_PropertyNameToID = nullptr;

} // namespace

void SetDesiredColorSpaceQuery(DesiredColorSpaceQuery query) {
    g_ColorSpaceQuery = query;
}

int GetActiveColorSpace() {
    return g_ColorSpaceQuery != nullptr ? g_ColorSpaceQuery() : kUninitializedColorSpace;
}

void SetScriptingStringConverter(ScriptingStringConverter converter) {
    g_StringConverter = converter;
}

void SetPropertyNameToID(PropertyNameToID lookup) {
    g_PropertyNameToID = lookup;
}

int ScriptingStringToPropertyID(ScriptingObjectPtr scriptString) {
    if (scriptString == nullptr || g_StringConverter == nullptr || g_PropertyNameToID == nullptr)
        return -1;
    return g_PropertyNameToID(g_StringConverter(scriptString));
}
