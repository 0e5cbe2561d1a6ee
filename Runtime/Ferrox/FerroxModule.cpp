#include "Ferrox/FerroxModule.h"

#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Object.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxAssetBundleScripting.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Player/PlayerModule.h"

#include <vector>

namespace {

void RegisterFerroxClasses() {
    RegisterClassCallbacks(TextAsset::kClassID, &TextAsset::RegisterClass, nullptr, nullptr,
                           nullptr);
    RegisterClassCallbacks(FerroxScript::kClassID, &FerroxScript::RegisterClass, nullptr, nullptr,
                           nullptr);
    RegisterClassCallbacks(FerroxBehaviour::kClassID, &FerroxBehaviour::RegisterClass,
                           &FerroxBehaviour::InitializeClass, nullptr,
                           &FerroxBehaviour::CleanupClass);
    RegisterClassCallbacks(FerroxManager::kClassID, &FerroxManager::RegisterClass, nullptr, nullptr,
                           nullptr);
}

void InstallFerroxServices() {
    ScriptingBridgeSlot().Install(&GetFerroxScriptingBridge());
    AssetBundleScriptingSlot().Install(&GetFerroxAssetBundleScripting());
}

void UninstallFerroxServices() {
    AssetBundleScriptingSlot().Reset();
    ScriptingBridgeSlot().Reset();
}

// The objects still alive when the engine stops go with it: their script handles must read as
// destroyed from then on. A handle left bound would keep pointing at an object no frame of a
// later engine in the same process ever reaches. Letting a handle go can run a script object's
// clean-up, which may destroy further engine objects: each is looked up again by its ID, so
// one destroyed meanwhile is skipped.
void UnbindRemainingScriptHandles() {
    std::vector<Object*> objects;
    FindObjectsOfClass(ClassID_Object, &objects, false);
    std::vector<int> ids;
    ids.reserve(objects.size());
    for (Object* object : objects)
        ids.push_back(object->GetInstanceID());
    for (const int id : ids) {
        Object* object = FindObjectByInstanceIDLocked(id);
        if (object != nullptr && object->GetCachedScriptingObject() != nullptr)
            object->SetCachedScriptingObject(nullptr);
    }
}

void ShutdownFerrox() {
    UnbindRemainingScriptHandles();
    ResetStackTracePostprocessing();
}

} // namespace

const EngineModule& FerroxModule() {
    static const EngineModuleAccessor needs[] = {&PlayerModule};
    static const EngineModule module{.name = "scripting bridge",
                                     .needs = needs,
                                     .registerClasses = &RegisterFerroxClasses,
                                     .installServices = &InstallFerroxServices,
                                     .uninstallServices = &UninstallFerroxServices,
                                     .shutdown = &ShutdownFerrox};
    return module;
}
