// The container's keys for the content layer's native services. The container holds script
// objects; each class here is one service type, named after it, whose object carries the native
// value (a shared object or a function). Resolve with `Resolve<K>(name)->value`.
//
// Functions kept by the container must not hold the container strongly (it would never be
// freed): the registration's functions hold it weakly.
#pragma once

#include "AssetBundlePacks/PackHandler.h"
#include "AssetBundles/BundleHandler.h"
#include "AssetBundles/BundleOperationsFactory.h"
#include "AssetBundles/BundleRepository.h"
#include "AssetBundles/LocalRepository.h"
#include "AssetBundles/OndraCache.h"
#include "AssetBundles/RealBundle.h"
#include "DLC/AssetsDownloader.h"
#include "DLC/AssetsMap.h"
#include "DLC/Downloading.h"
#include "DLC/Packs/PackLoader.h"
#include "DLC/Providers/AssetsProviders.h"
#include "DownloadableFiles/DownloadableFiles.h"
#include "DownloadableFiles/ETaggedFile.h"
#include "Foundation/Async/AOps/CallbackPump.h"
#include "Foundation/Async/AOps/CoroutineStarter.h"
#include "SoundManager/SoundManagerConfiguration.h"
#include "ferrox/runtime/Declare.h"

#include <memory>

namespace ferrox {
// A forward declaration is enough here because the header names Image just once, as a reference
// parameter of RegisterNativeServiceClasses. Code that calls into the image has to include its
// full definition itself.
class Image;
}

namespace Vorn::ClientKit::DLC::Services {

// Each use defines a final script class that does nothing but carry one native value, so the
// container can tell services apart by class even when their native types are related.
// LocalRepository, ILocalRepository and IFileCache are three keys, although one object may stand
// behind them all. The type parameter is variadic because the preprocessor splits arguments at
// commas inside angle brackets; __VA_ARGS__ puts such a type together again. Inside a generated
// class its own name hides the native type of that name, so the arguments are written qualified:
// DLC::IAssetsMap, not IAssetsMap. A holder made without New has an empty value: a null pointer or
// an uncallable function.
#define VORN_DLC_NATIVE_SERVICE(Name_, ...)                                                        \
    class Name_ final : public System::Object {                                                    \
        FERROX_CLASS(Name_, System::Object)                                                        \
    public:                                                                                        \
        using Value = __VA_ARGS__;                                                                 \
        Name_() = default;                                                                         \
        static ferrox::Ref<Name_> New(Value v) {                                                   \
            ferrox::Ref<Name_> holder = ferrox::New<Name_>();                                      \
            holder->value = std::move(v);                                                          \
            return holder;                                                                         \
        }                                                                                          \
        Value value{};                                                                             \
    };

namespace DF = ::Vorn::DownloadableFiles;
namespace AB = ::Vorn::AssetBundles;
namespace ABP = ::Vorn::AssetBundlePacks;

// The transport and e-tagged files.
VORN_DLC_NATIVE_SERVICE(IETaggedFileFactory, ETaggedFiles::IETaggedFileFactory)
VORN_DLC_NATIVE_SERVICE(FileCheckFactory, DF::FileCheckFactory)
VORN_DLC_NATIVE_SERVICE(WebRequestCheckFactory,
                        DF::HttpWebRequestImplementation::WebRequestCheckFactory)
VORN_DLC_NATIVE_SERVICE(DownloadToStreamFactory, DF::DownloadToStreamFactory)
VORN_DLC_NATIVE_SERVICE(WebRequestDownloadFactory,
                        DF::HttpWebRequestImplementation::WebRequestDownloadFactory)
VORN_DLC_NATIVE_SERVICE(DownloadToFileFactory, DF::DownloadToFileFactory)
VORN_DLC_NATIVE_SERVICE(IMainThreadCallbackPump, std::shared_ptr<DF::Pump>)
VORN_DLC_NATIVE_SERVICE(ICoroutineStarter, std::shared_ptr<AOps::Coroutines::ICoroutineStarter>)

// Maps, downloaders and pack loaders.
VORN_DLC_NATIVE_SERVICE(IAssetsMap, std::shared_ptr<DLC::IAssetsMap>)
VORN_DLC_NATIVE_SERVICE(IPacksCache, std::shared_ptr<DLC::IPacksCache>)
VORN_DLC_NATIVE_SERVICE(IAssetsDownloader, std::shared_ptr<DLC::IAssetsDownloader>)
VORN_DLC_NATIVE_SERVICE(AssetsDownloadingFactory, DLC::AssetsDownloadingFactory)
VORN_DLC_NATIVE_SERVICE(PackListLoaderFactory, DLC::PackListLoaderFactory)
VORN_DLC_NATIVE_SERVICE(PackLoaderFactory, DLC::PackLoaderFactory)
VORN_DLC_NATIVE_SERVICE(DelayOperationFactory, DLC::DelayOperationFactory)
VORN_DLC_NATIVE_SERVICE(PackCacherFactory, std::function<std::shared_ptr<DLC::PackCacher>()>)

// Packs and bundles.
VORN_DLC_NATIVE_SERVICE(PackHandlerFactory, ABP::PackHandlerFactory)
VORN_DLC_NATIVE_SERVICE(IBundleRepository, std::shared_ptr<AB::IBundleRepository>)
VORN_DLC_NATIVE_SERVICE(BundleHandlerFactory, AB::BundleHandlerFactory)
VORN_DLC_NATIVE_SERVICE(IFileCache, std::shared_ptr<AB::IFileCache>)
VORN_DLC_NATIVE_SERVICE(IBundleOperationsFactory, std::shared_ptr<AB::IBundleOperationsFactory>)
VORN_DLC_NATIVE_SERVICE(IOnlineRepository, std::shared_ptr<AB::IOnlineRepository>)
VORN_DLC_NATIVE_SERVICE(ILocalRepository, std::shared_ptr<AB::ILocalRepository>)
VORN_DLC_NATIVE_SERVICE(LocalRepository, std::shared_ptr<AB::LocalRepository>)
VORN_DLC_NATIVE_SERVICE(LocalRepositoryFactory, AB::LocalRepositoryFactory)
VORN_DLC_NATIVE_SERVICE(WWWLoadFromCacheOrDownloadFactory, AB::WWWLoadFromCacheOrDownloadFactory)
VORN_DLC_NATIVE_SERVICE(RealBundleFactory, AB::RealBundleFactory)
VORN_DLC_NATIVE_SERVICE(IStreamingAssetsRepository, std::shared_ptr<AB::IStreamingAssetsRepository>)
VORN_DLC_NATIVE_SERVICE(IOndraCache, std::shared_ptr<AB::IOndraCache>)
// What the indexes read tell of each bundle file (size, hash, cache version).
VORN_DLC_NATIVE_SERVICE(BundleFacts, std::shared_ptr<ABP::BundleFacts>)

// Providers.
VORN_DLC_NATIVE_SERVICE(ResourcesAssetsProvider, std::shared_ptr<DLC::ResourcesAssetsProvider>)
VORN_DLC_NATIVE_SERVICE(DatabaseAssetsProvider, std::shared_ptr<DLC::DatabaseAssetsProvider>)
VORN_DLC_NATIVE_SERVICE(PackAssetsProvider, std::shared_ptr<DLC::PackAssetsProvider>)
VORN_DLC_NATIVE_SERVICE(IPackAssetsProvider, std::shared_ptr<DLC::IPackAssetsProvider>)
VORN_DLC_NATIVE_SERVICE(IResourcesProvider, std::shared_ptr<DLC::IResourcesProvider>)
// The sound manager's resource loader.
VORN_DLC_NATIVE_SERVICE(IResourceLoader, std::shared_ptr<::Vorn::SoundManager::IResourceLoader>)

#undef VORN_DLC_NATIVE_SERVICE

void RegisterNativeServiceClasses(ferrox::Image& image);

} // namespace Vorn::ClientKit::DLC::Services
