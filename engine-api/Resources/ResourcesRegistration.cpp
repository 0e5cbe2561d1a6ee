/*
 * Adds the resource, bundle, cache and text-asset classes to the given script image, all under one
 * namespace. A new class of this folder needs its own line here as well as its method description.
 */
#include "engine-api/Resources/ResourcesRegistration.h"

#include "engine-api/Resources/AssetBundle.h"
#include "engine-api/Resources/AssetBundleCreateRequest.h"
#include "engine-api/Resources/AssetBundleRequest.h"
#include "engine-api/Resources/Caching.h"
#include "engine-api/Resources/ResourceRequest.h"
#include "engine-api/Resources/Resources.h"
#include "engine-api/Resources/TextAsset.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine {

// The base classes Object and AsyncOperation are not registered here, so their registration has to
// come from elsewhere.
void RegisterResourceClasses(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    ferrox::RegisterClass<Resources>(image, ns);
    ferrox::RegisterClass<ResourceRequest>(image, ns);
    ferrox::RegisterClass<AssetBundle>(image, ns);
    ferrox::RegisterClass<AssetBundleRequest>(image, ns);
    ferrox::RegisterClass<AssetBundleCreateRequest>(image, ns);
    ferrox::RegisterClass<Caching>(image, ns);
    ferrox::RegisterClass<TextAsset>(image, ns);
}

} // namespace OndraEngine
