/*
 * Answers a request's asset by running the bundle's synchronous Load with the recorded path and
 * type, again on every read.
 */
#include "engine-api/Resources/AssetBundleRequest.h"

#include "engine-api/Resources/AssetBundle.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

ferrox::Ref<OndraEngine::Object> AssetBundleRequest::get_asset() {
    return m_AssetBundle->Load(m_Path.Get(), m_Type.Get());
}

FERROX_DESCRIBE(AssetBundleRequest) {
    // The header's field list also declares the members, so both stay in step.
    ONDRA_ASSET_BUNDLE_REQUEST_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_asset);
}

} // namespace OndraEngine
