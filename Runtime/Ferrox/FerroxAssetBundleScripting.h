#pragma once
// What asset bundles ask of the scripting bridge: a game object's component of a script type
// and a script asset's serialization hash. Installed into AssetBundleScriptingSlot by the
// bridge's module.

#include "AssetBundles/AssetBundleScripting.h"

class FerroxAssetBundleScripting final : public AssetBundleScripting {
public:
    Component* FindComponentOfType(GameObject& gameObject, ScriptingClassPtr type) override;
    bool FindScriptPropertiesHash(const std::string& className, const std::string& nameSpace,
                                  const std::string& assemblyName,
                                  uint32_t& propertiesHash) override;
};

FerroxAssetBundleScripting& GetFerroxAssetBundleScripting();
