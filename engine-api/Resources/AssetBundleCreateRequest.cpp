/*
 * Exposes the engine's asynchronous bundle opening to scripts: both methods hand the request
 * itself to an internal call bound by signature. The bundle is asked for anew on each read and not
 * stored here.
 */
#include "engine-api/Resources/AssetBundleCreateRequest.h"

#include "engine-api/Resources/AssetBundle.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace AssetBundleCreateRequestCalls {
using Self = System::Object*;
constinit ferrox::InternalCall<ferrox::ObjectRef(Self)> s_AssetBundle{
    "OndraEngine.AssetBundleCreateRequest::get_assetBundle()"};
constinit ferrox::InternalCall<void(Self)> s_DisableChecks{
    "OndraEngine.AssetBundleCreateRequest::DisableCompatibilityChecks()"};
} // namespace AssetBundleCreateRequestCalls
} // namespace

ferrox::Ref<AssetBundle> AssetBundleCreateRequest::get_assetBundle() {
    // The temporary object reference lives to the end of the statement, so the raw pointer taken
    // from it stays valid during the conversion.
    return As<AssetBundle>(AssetBundleCreateRequestCalls::s_AssetBundle(this).Get());
}

void AssetBundleCreateRequest::DisableCompatibilityChecks() {
    AssetBundleCreateRequestCalls::s_DisableChecks(this);
}

FERROX_DESCRIBE(AssetBundleCreateRequest) {
    FERROX_METHOD(builder, get_assetBundle);
    FERROX_METHOD(builder, DisableCompatibilityChecks);
}

} // namespace OndraEngine
