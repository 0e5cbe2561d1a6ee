#pragma once
// What asset bundles ask of the scripting bridge beyond the engine-wide ScriptingBridge
// seam: the component search of a game object by script type, and the script assets the
// script manager knows (for the bundle's script-layout check). The bridge installs it;
// without it no component matches and no script is known (every script record passes).

#include "Core/Seams/ScriptingHandles.h"
#include "seams/ServiceSlot.h"

#include <cstdint>
#include <string>

class GameObject;
class Component;

class AssetBundleScripting {
public:
    virtual ~AssetBundleScripting() = default;
    // The game object's first component of the script type (engine or script class).
    virtual Component* FindComponentOfType(GameObject& gameObject, ScriptingClassPtr type) = 0;
    // The first script asset (in the script manager's order) whose class name, namespace
    // and assembly name are exactly these; false when none. `propertiesHash` receives its
    // serialization hash.
    virtual bool FindScriptPropertiesHash(const std::string& className,
                                          const std::string& nameSpace,
                                          const std::string& assemblyName,
                                          uint32_t& propertiesHash) = 0;
};

class NullAssetBundleScripting : public AssetBundleScripting {
public:
    Component* FindComponentOfType(GameObject&, ScriptingClassPtr) override { return nullptr; }
    bool FindScriptPropertiesHash(const std::string&, const std::string&, const std::string&,
                                  uint32_t&) override {
        return false;
    }
};

ServiceSlot<AssetBundleScripting>& AssetBundleScriptingSlot();
