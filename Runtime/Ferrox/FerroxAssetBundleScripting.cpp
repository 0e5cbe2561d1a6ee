#include "Ferrox/FerroxAssetBundleScripting.h"

#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/ScriptObjects.h"

Component* FerroxAssetBundleScripting::FindComponentOfType(GameObject& gameObject,
                                                           ScriptingClassPtr type) {
    return FindComponentOfScriptingClass(gameObject, type);
}

bool FerroxAssetBundleScripting::FindScriptPropertiesHash(const std::string& className,
                                                          const std::string& nameSpace,
                                                          const std::string& assemblyName,
                                                          uint32_t& propertiesHash) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    FerroxScript* script = manager != nullptr
                               ? manager->FindFerroxScriptByFullName(
                                     className.c_str(), nameSpace.c_str(), assemblyName.c_str())
                               : nullptr;
    // A script asset made at run time for an added component carries no hash of its fields:
    // it has nothing to compare, as if there were none.
    if (script == nullptr || (!script->IsPersistent() && script->GetPropertiesHash() == 0))
        return false;
    propertiesHash = script->GetPropertiesHash();
    return true;
}

FerroxAssetBundleScripting& GetFerroxAssetBundleScripting() {
    static FerroxAssetBundleScripting scripting;
    return scripting;
}
