// OndraEngine.AssetBundleCreateRequest: an asynchronous opening of a bundle.
#pragma once

#include "engine-api/Behaviours/AsyncOperation.h"
#include "ferrox/runtime/Ref.h"

namespace OndraEngine {

class AssetBundle;

class AssetBundleCreateRequest : public AsyncOperation {
    FERROX_CLASS(AssetBundleCreateRequest, AsyncOperation)
public:
    AssetBundleCreateRequest() = default;
    // The bundle the operation opened, or null.
    ferrox::Ref<AssetBundle> get_assetBundle();
    void DisableCompatibilityChecks();
};

} // namespace OndraEngine
