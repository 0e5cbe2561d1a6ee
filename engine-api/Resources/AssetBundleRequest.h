// OndraEngine.AssetBundleRequest: an asynchronous load of a named object from a bundle; `asset`
// loads at the moment it is read (synchronously when the request is not done yet).
#pragma once

#include "engine-api/Behaviours/AsyncOperation.h"
#include "engine-api/Objects/Object.h"

namespace OndraEngine {

class AssetBundle;

class AssetBundleRequest : public AsyncOperation {
    FERROX_CLASS(AssetBundleRequest, AsyncOperation)
public:
#define ONDRA_ASSET_BUNDLE_REQUEST_FIELDS(F)                                                       \
    F(ferrox::Ref<::OndraEngine::AssetBundle>, m_AssetBundle, ::ferrox::kFieldPrivate)             \
    F(ferrox::Ref<System::String>, m_Path, ::ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Type>, m_Type, ::ferrox::kFieldPrivate)
    ONDRA_ASSET_BUNDLE_REQUEST_FIELDS(FERROX_DECLARE_FIELD)

    AssetBundleRequest() = default;
    ferrox::Ref<OndraEngine::Object> get_asset();
};

} // namespace OndraEngine
