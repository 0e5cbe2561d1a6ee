/*
 * Describes the asset-bundle module to the engine and supplies the callback that registers its
 * class.
 */
#include "AssetBundles/AssetBundlesModule.h"

#include "AssetBundles/AssetBundle.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/Modules/EngineModule.h"
#include "Player/PlayerModule.h"
#include "WebStreams/WebStreamsModule.h"

namespace {

void RegisterAssetBundleClasses() {
    RegisterClassCallbacks(AssetBundle::kClassID, &AssetBundle::RegisterClass, nullptr, nullptr,
                           nullptr);
}

} // namespace

const EngineModule& AssetBundlesModule() {
    // Both statics outlive the call, so the returned reference and the dependency list it uses
    // stay valid.
    static const EngineModuleAccessor needs[] = {&PlayerModule, &WebStreamsModule};
    static const EngineModule module{
        .name = "asset bundles", .needs = needs, .registerClasses = &RegisterAssetBundleClasses};
    return module;
}
