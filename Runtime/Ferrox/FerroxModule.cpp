#include "Ferrox/FerroxModule.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxAssetBundleScripting.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Player/PlayerModule.h"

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

void ShutdownFerrox() {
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
