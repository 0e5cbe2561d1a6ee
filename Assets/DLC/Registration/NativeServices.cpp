/*
 * Gives the runtime a class for each service key of the content layer, so that native services can
 * be looked up by class like script ones. One macro holds the list of names and is expanded twice:
 * first at namespace scope to define each key's description, then inside the registration function
 * to add each class to the image. Sharing the list keeps the two steps in agreement, so adding a
 * key here both describes and registers it.
 */
#include "DLC/Registration/NativeServices.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::ClientKit::DLC::Services {

// The value each key carries is native: the script side sees a class without members.
#define VORN_DLC_SERVICE_KEYS(F)                                                                   \
    F(IETaggedFileFactory)                                                                         \
    F(FileCheckFactory)                                                                            \
    F(WebRequestCheckFactory)                                                                      \
    F(DownloadToStreamFactory)                                                                     \
    F(WebRequestDownloadFactory)                                                                   \
    F(DownloadToFileFactory)                                                                       \
    F(IMainThreadCallbackPump)                                                                     \
    F(ICoroutineStarter)                                                                           \
    F(IAssetsMap)                                                                                  \
    F(IPacksCache)                                                                                 \
    F(IAssetsDownloader)                                                                           \
    F(AssetsDownloadingFactory)                                                                    \
    F(PackListLoaderFactory)                                                                       \
    F(PackLoaderFactory)                                                                           \
    F(DelayOperationFactory)                                                                       \
    F(PackCacherFactory)                                                                           \
    F(PackHandlerFactory)                                                                          \
    F(IBundleRepository)                                                                           \
    F(BundleHandlerFactory)                                                                        \
    F(IFileCache)                                                                                  \
    F(IBundleOperationsFactory)                                                                    \
    F(IOnlineRepository)                                                                           \
    F(ILocalRepository)                                                                            \
    F(LocalRepository)                                                                             \
    F(LocalRepositoryFactory)                                                                      \
    F(WWWLoadFromCacheOrDownloadFactory)                                                           \
    F(RealBundleFactory)                                                                           \
    F(IStreamingAssetsRepository)                                                                  \
    F(IOndraCache)                                                                                 \
    F(BundleFacts)                                                                                 \
    F(ResourcesAssetsProvider)                                                                     \
    F(DatabaseAssetsProvider)                                                                      \
    F(PackAssetsProvider)                                                                          \
    F(IPackAssetsProvider)                                                                         \
    F(IResourcesProvider)                                                                          \
    F(IResourceLoader)

// Produces an empty description for one key. The cast to void marks the builder parameter as
// deliberately unused, which avoids a compiler warning for every name in the list.
#define VORN_DESCRIBE_KEY(Name_)                                                                   \
    FERROX_DESCRIBE(Name_) {                                                                       \
        (void)builder;                                                                             \
    }
// The list calls the macro passed as F once per name: F(IFileCache), for example, becomes
// FERROX_DESCRIBE(IFileCache) with its empty body. This has to stand at namespace scope, because
// each expansion is a definition. Every name must already be declared as a type at this point, and
// a name listed twice would be described twice.
VORN_DLC_SERVICE_KEYS(VORN_DESCRIBE_KEY)
#undef VORN_DESCRIBE_KEY

void RegisterNativeServiceClasses(ferrox::Image& image) {
// The semicolon belongs to the macro because the list puts nothing between its entries; without it
// the consecutive calls would not compile. The namespace text is a plain string that the compiler
// does not check against the enclosing C++ namespace, so renaming one means changing the other by
// hand.
#define VORN_REGISTER_KEY(Name_) ferrox::RegisterClass<Name_>(image, "Vorn.ClientKit.DLC.Services");
    // Classes are registered in list order, from IETaggedFileFactory to IResourceLoader. An
    // interface and its implementation, such as ILocalRepository and LocalRepository, are separate
    // entries and so become separate keys.
    VORN_DLC_SERVICE_KEYS(VORN_REGISTER_KEY)
#undef VORN_REGISTER_KEY
}

} // namespace Vorn::ClientKit::DLC::Services
