/*
 * Wires content delivery into a container: file transfer, bundle repositories, pack loaders, asset
 * providers and the start-up downloads. VORN_NATIVE boxes a native value under a service key, and
 * Get unboxes it, so parts find each other by key at resolution. A request passes from the
 * downloader to a pack loader, then to a pack handler and the bundle repository; loaded packs land
 * in the provider that the run-time lookup reads. Functions that outlive their resolution hold the
 * container weakly and lock it on each call. Pack handlers live in one static map, emptied by each
 * Register.
 */
#include "DLC/Registration/DLCRegistration.h"

#include "AssetBundles/OnlineRepository.h"
#include "ClientKit/Operations/EmptyOperation.h"
#include "ClientKit/Timer/ITimer.h"
#include "DLC/PackListLoader.h"
#include "DLC/Registration/DownloadingOperation.h"
#include "DLC/Registration/NativeServices.h"
#include "DLC/Registration/SoundAssetsProvider.h"
#include "Foundation/DI/Container.h"
#include "Localization/LocalizationConfig.h"
#include "Services/Analytics/DLC/TrackingAssetDownloader.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Storage/StorageManager.h"
#include "engine-api/Resources/TextAsset.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/String.h"

namespace Vorn::ClientKit::DLC {

namespace {

namespace S = Services;
namespace DF = ::Vorn::DownloadableFiles;
namespace AB = ::Vorn::AssetBundles;
namespace ABP = ::Vorn::AssetBundlePacks;
namespace Analytics = ::Vorn::Tarnwick::Services::Analytics::DLC;
using ContainerRef = ferrox::Ref<DI::Container>;
using WeakContainer = ferrox::WeakRef<DI::Container>;
using StringMap = System::Collections::Generic::Dictionary<ferrox::StringRef, ferrox::StringRef>;
using Operations::IOperation;

// A null name becomes a null string reference, which stands for the unnamed registration; it is
// not turned into an empty string.
ferrox::StringRef Name(const char* name) {
    return name ? ferrox::NewString(name) : ferrox::StringRef();
}

// Resolves the holder object and returns its value by value, so the caller's function or shared
// pointer stays usable after the temporary holder reference is gone.
template <class K> typename K::Value Get(DI::Container* from, const char* name = nullptr) {
    return from->Resolve<K>(Name(name))->value;
}
// Paths are registered as named System::String entries; this converts them to UTF-8 for the native
// classes.
std::string Setting(DI::Container* from, const char* name) {
    return ferrox::ToUtf8(from->Resolve<System::String>(Name(name)).Get());
}

// The packs' online folder, from the backend's A/B-test answer. Offline there is no answer to
// name one, so a pack load fails there with the missing key named rather than the bare one.
ferrox::StringRef BundlesPath(DI::Container* from) {
    ferrox::StringRef path;
    if (!from->Resolve<StringMap>(Name(kABTestingResolution))
             ->TryGetValue(Name(kBundlesPathEntry), &path))
        ferrox::corlib::ThrowKeyNotFound(
            std::string("The given key '") + kBundlesPathEntry +
            "' was not present in the dictionary: the A/B-test answer names no folder for the "
            "content packs (offline emulation downloads none).");
    return path;
}

// The folders whose bundles the repositories put in the engine cache by their full URLs: the
// download folder, then the shipped one.
std::vector<std::string> CachedBundleFolders(DI::Container* from) {
    // With the streaming repository registered below the result has two entries. A repository of
    // another class has no path to ask for, and then the download folder stands alone.
    std::vector<std::string> folders{Setting(from, kLocalRepositoryPath)};
    if (auto shipped = std::dynamic_pointer_cast<AB::LocalStreamingAssetsRepository>(
            Get<S::IStreamingAssetsRepository>(from)))
        folders.push_back(shipped->path());
    return folders;
}

// The container a kept function resolves from; the functions the container keeps hold it
// weakly, or it would never be freed.
ContainerRef Lock(const WeakContainer& weak) {
    // The strong reference is handed back to the caller, so the container stays alive for as long
    // as the caller holds it, even if its owner lets go meanwhile.
    ContainerRef container = weak.Lock();
    if (!container)
        ferrox::corlib::ThrowInvalidOperation("The content container is gone.");
    return container;
}

} // namespace

#define VORN_TICKRELAY_FIELDS(F)                                                                   \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::ClientKit::Common::TickHandler>, _handler, ferrox::kFieldPrivate)

// Calls a step with each tick of the timer until the step answers false.
class TickRelay final : public System::Object {
    FERROX_CLASS(TickRelay, System::Object)
public:
    VORN_TICKRELAY_FIELDS(FERROX_DECLARE_FIELD)

    TickRelay() = default;
    static void Subscribe(const ferrox::Ref<System::Object>& timer,
                          std::function<bool(float)> step) {
        // Checked before anything is created or subscribed: a null timer, or an object that is no
        // ITimer, raises here and leaves nothing behind.
        auto* ticks = dynamic_cast<Common::ITimer*>(timer.Get());
        if (!ticks)
            ferrox::corlib::ThrowInvalidOperation("The timer is not an ITimer.");
        ferrox::Ref<TickRelay> relay = ferrox::New<TickRelay>();
        relay->_timer = timer;
        relay->_step = std::move(step);
        // The handler is stored because Tick needs this very object to unsubscribe later.
        relay->_handler = Common::TickHandler::Create<&TickRelay::Tick>(relay);
        // Subscribing comes last, so a tick finds the timer, the step and the handler already set.
        ticks->add_OnTick(relay->_handler);
    }
    void Tick(float seconds) {
        ferrox::Ref<TickRelay> keep(this); // the timer's event may hold the last reference
        // Without a step the relay has finished, and a tick that still arrives is ignored.
        // Otherwise the step runs, and true keeps the subscription.
        if (!_step || _step(seconds))
            return;
        // Dropping the step first frees what it captured and makes further ticks harmless, even
        // one delivered before the removal takes effect. It may be cleared here because its call
        // has already returned.
        _step = nullptr;
        if (auto* ticks = dynamic_cast<Common::ITimer*>(_timer.Get()))
            ticks->remove_OnTick(_handler);
    }

private:
    // Native state, not part of the field list above, so the class description does not record it.
    std::function<bool(float)> _step;
};

FERROX_DESCRIBE(TickRelay) {
    VORN_TICKRELAY_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Tick);
}

namespace {

// Retries after so many seconds of the timer's tick time.
RetryScheduler RetryOnTimer(ferrox::Ref<System::Object> timer) {
    // Each scheduled retry gets a relay and an elapsed count of its own. With a delay of 1 second
    // and ticks of 0.4 the sum goes 0.4, 0.8, 1.2, and the action runs on the third tick. A delay
    // of 0 still waits for the next tick, so the action does not run inside the scheduling call.
    return [timer](float seconds, std::function<void()> action) {
        TickRelay::Subscribe(
            timer, [elapsed = 0.0f, seconds, action = std::move(action)](float delta) mutable {
                elapsed += delta;
                if (elapsed < seconds)
                    return true;
                action();
                // Answering false ends the relay after one run; a further retry needs a new call
                // to the scheduler.
                return false;
            });
    };
}

std::function<void(std::function<void(float)>)> TicksOf(ferrox::Ref<System::Object> timer) {
    return [timer](std::function<void(float)> handler) {
        // The step answers true whatever the handler does, so this subscription does not end by
        // itself, unlike the retry's.
        TickRelay::Subscribe(timer, [handler = std::move(handler)](float delta) {
            handler(delta);
            return true;
        });
    };
}

ferrox::Ref<System::Object> TimerOf(DI::Container* from) {
    return from->Resolve<Common::ITimer>();
}

ferrox::Ref<System::Object> AsOperation(const std::shared_ptr<IAssetsDownloading>& downloading,
                                        DI::Container* from) {
    // A request may yield no download. The caller then gets an empty operation over the timer, so
    // whoever resolves a start-up operation has something to run either way.
    if (downloading)
        return DownloadingOperation::New(downloading);
    return Operations::EmptyOperation::New(TimerOf(from));
}

// The localization's content-pack source reads text assets through the static provider.
void ConnectLocalization() {
    // The function captures nothing and goes through the static facade on each read, so it follows
    // whichever provider is installed at that moment. A failed load and an asset that is not text
    // both come back as no value.
    Localization::StreamGetters::AssetBundlesStreamGetter::SetFacade(
        [](const std::string& path) -> std::optional<std::string> {
            auto text =
                OndraEngine::As<OndraEngine::TextAsset>(AssetBundlesFacade::Load(path).Get());
            if (text == nullptr)
                return std::nullopt;
            return ferrox::ToUtf8(text->get_text().Get());
        });
}

bool BackgroundDownloadsOn(DI::Container* from) {
    ferrox::Ref<Tarnwick::Configuration::ClientCfg> cfg =
        from->Resolve<Tarnwick::Services::ClientConfiguration>()->Get();
    // A configuration without a Network section counts as switched off.
    return cfg->Network && cfg->Network->BackgroundDLC == Tarnwick::Configuration::Switch::ON;
}

} // namespace

// One registration: the service K (named, when a name is given) in a scope; the body makes K's
// value with `c` the resolving container and `weak` the same held weakly.
#define VORN_NATIVE(K_, name_, scope_, ...)                                                        \
    container                                                                                      \
        ->Register<S::K_>(Name(name_),                                                             \
                          [](ContainerRef from) -> ferrox::Ref<S::K_> {                            \
                              DI::Container* c = from.Get();                                       \
                              WeakContainer weak(from);                                            \
                              (void)c;                                                             \
                              (void)weak;                                                          \
                              return S::K_::New(__VA_ARGS__);                                      \
                          })                                                                       \
        ->Scoped(scope_)

FERROX_DESCRIBE(DLCRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void DLCRegistration::Register(DI::Container* container) {
    using DI::Scope;
    // The map is static and would outlast an earlier container. Its handlers keep the repository
    // and facts they were made with, and the key mentions neither, so old entries would be handed
    // to the new container's loaders.
    PackHandlers().clear();

    // 1-8: e-tagged files and the transport.
    VORN_NATIVE(IETaggedFileFactory, nullptr, Scope::Hierarchy,
                [weak](const std::string& url, const std::string& localPath) {
                    // This c hides the macro's variable of the same name. The macro's raw pointer
                    // is meant for the time of resolution only, while this function is kept and
                    // called later, so it must lock the weak reference each time.
                    ContainerRef c = Lock(weak);
                    return std::static_pointer_cast<ETaggedFiles::IETaggedFile>(
                        std::make_shared<ETaggedFiles::ETaggedFile>(
                            url, localPath, Get<S::DownloadToStreamFactory>(c.Get()),
                            Get<S::FileCheckFactory>(c.Get())));
                });
    // Joins a request factory with the callback pump. Both are fetched per call, so replacing
    // either registration affects this check without a change here.
    VORN_NATIVE(FileCheckFactory, nullptr, Scope::Hierarchy, [weak](const std::string& url) {
        ContainerRef c = Lock(weak);
        return DF::NewWebRequestFileCheck(url, Get<S::IMainThreadCallbackPump>(c.Get()),
                                          Get<S::WebRequestCheckFactory>(c.Get()));
    });
    VORN_NATIVE(WebRequestCheckFactory, nullptr, Scope::Hierarchy,
                &DF::HttpWebRequestImplementation::NewWebRequestCheck);
    VORN_NATIVE(DownloadToStreamFactory, nullptr, Scope::Hierarchy,
                [weak](const std::string& url, DF::StreamFactory streams) {
                    ContainerRef c = Lock(weak);
                    return DF::NewWebRequestDownloadToStream(
                        url, streams, Get<S::WebRequestDownloadFactory>(c.Get()),
                        Get<S::IMainThreadCallbackPump>(c.Get()));
                });
    VORN_NATIVE(WebRequestDownloadFactory, nullptr, Scope::Hierarchy,
                &DF::HttpWebRequestImplementation::NewWebRequestDownload);
    // Each download writes a temporary file of its own beside the target and renames it over
    // the target when complete: a failed download never touches the good copy.
    VORN_NATIVE(DownloadToFileFactory, nullptr, Scope::Container,
                [weak](const std::string& url, const std::string& path) {
                    // The temporary returned by Lock lives to the end of the full expression, so
                    // the container cannot go away while the stream factory is being resolved from
                    // it.
                    return DF::DownloadToFile::Create(
                        url, path, Get<S::DownloadToStreamFactory>(Lock(weak).Get()));
                });
    // The argument is evaluated during resolution, where the macro's c is valid, so no weak
    // reference is needed; the pump keeps the coroutine starter, not the container.
    VORN_NATIVE(IMainThreadCallbackPump, nullptr, Scope::Hierarchy,
                std::make_shared<AOps::MainThreadCallbackPump::CoroutineCallbackPump>(
                    Get<S::ICoroutineStarter>(c)));
    VORN_NATIVE(ICoroutineStarter, nullptr, Scope::Hierarchy,
                std::make_shared<AOps::Coroutines::CoroutineStarter>());

    // 9-20: the map, the downloader and the pack loaders.
    VORN_NATIVE(IAssetsMap, nullptr, Scope::Hierarchy, std::make_shared<AssetsMap>());
    // One cache serves the loaders that record finished packs and the downloader that checks for
    // them. Were they given separate caches, the downloader would not learn that a pack is in.
    VORN_NATIVE(IPacksCache, nullptr, Scope::Hierarchy, std::make_shared<PacksCache>());
    // The real downloader is reachable only through the tracking wrapper: code that resolves
    // IAssetsDownloader gets the wrapper, and so its requests pass through the analytics.
    VORN_NATIVE(
        IAssetsDownloader, nullptr, Scope::Hierarchy,
        Analytics::TrackingAssetDownloader::Create(
            AssetsDownloader::Create(Get<S::IAssetsMap>(c), Get<S::AssetsDownloadingFactory>(c),
                                     Get<S::IPacksCache>(c)),
            c->Resolve<Analytics::RequestEventFactory>()));
    VORN_NATIVE(AssetsDownloadingFactory, nullptr, Scope::Hierarchy,
                [weak](const PackNames& names) -> std::shared_ptr<IAssetsDownloading> {
                    ContainerRef c = Lock(weak);
                    // One name goes straight to a pack loader. Two or more, and also an empty
                    // list, go to the list loader.
                    if (names.size() == 1)
                        return Get<S::PackLoaderFactory>(c.Get())(names[0]);
                    return Get<S::PackListLoaderFactory>(c.Get())(names);
                });
    VORN_NATIVE(PackListLoaderFactory, nullptr, Scope::Hierarchy,
                [weak](const PackNames& names) -> std::shared_ptr<IAssetsDownloading> {
                    return PackListLoader::Create(names,
                                                  Get<S::PackLoaderFactory>(Lock(weak).Get()));
                });
    // The unnamed key decides which loader the downloading factories use. It forwards to the one
    // registered as kRealPackLoader; the name is essential, as without it the entry would resolve
    // itself.
    VORN_NATIVE(PackLoaderFactory, nullptr, Scope::Hierarchy,
                Get<S::PackLoaderFactory>(c, kRealPackLoader));
    VORN_NATIVE(DelayOperationFactory, nullptr, Scope::None,
                [weak]() -> std::shared_ptr<AOps::IOperation> {
                    return DelayOperation::Create(Get<S::ICoroutineStarter>(Lock(weak).Get()));
                });
    // The folder is worked out on demand, when a loader or cacher reads the setting. A missing
    // A/B-test entry therefore fails that request and not the registration.
    container
        ->Register<System::String>(
            Name(kBundlesOnlineDir),
            [](ContainerRef from) -> ferrox::StringRef { return BundlesPath(from.Get()); })
        ->Scoped(Scope::None);
    VORN_NATIVE(PackLoaderFactory, kSimulationPackLoader, Scope::Hierarchy,
                [weak](const std::string& name) -> std::shared_ptr<IAssetsDownloading> {
                    ContainerRef c = Lock(weak);
                    // The simulated loader takes the same cache and provider as the real one but
                    // is driven by timer ticks, and it has no pack handler factory, so it has no
                    // way to the bundle repository.
                    return std::make_shared<PackLoaderSim>(name, TicksOf(TimerOf(c.Get())),
                                                           Get<S::IPacksCache>(c.Get()),
                                                           Get<S::IPackAssetsProvider>(c.Get()));
                });
    VORN_NATIVE(PackLoaderFactory, kRealPackLoader, Scope::Hierarchy,
                [weak](const std::string& name) -> std::shared_ptr<IAssetsDownloading> {
                    ContainerRef c = Lock(weak);
                    // Runs once per pack asked for. The online folder and the pack's size are read
                    // at that time, and retries wait on the container's timer through
                    // RetryOnTimer.
                    return PackLoader::Create(
                        name, Setting(c.Get(), kBundlesOnlineDir),
                        Get<S::IAssetsMap>(c.Get())->GetPackSize(name),
                        Get<S::PackHandlerFactory>(c.Get()), Get<S::IPackAssetsProvider>(c.Get()),
                        Get<S::IPacksCache>(c.Get()), Get<S::DelayOperationFactory>(c.Get()),
                        RetryOnTimer(TimerOf(c.Get())));
                });
    VORN_NATIVE(PackCacherFactory, nullptr, Scope::Hierarchy, [weak] {
        ContainerRef c = Lock(weak);
        return PackCacher::Create(Get<S::IAssetsMap>(c.Get()), Setting(c.Get(), kBundlesOnlineDir),
                                  Get<S::PackHandlerFactory>(c.Get()), Get<S::IPacksCache>(c.Get()),
                                  Get<S::PackAssetsProvider>(c.Get()),
                                  Get<S::DelayOperationFactory>(c.Get()));
    });
    VORN_NATIVE(PackHandlerFactory, nullptr, Scope::None,
                [weak](const std::string& packFileName,
                       const std::string& onlineDir) -> std::shared_ptr<ABP::IPackHandler> {
                    ContainerRef c = Lock(weak);
                    // Goes through the shared map, so a loader and a cacher that name the same
                    // file and folder work with one handler and do not each make their own.
                    return GetPackHandler(packFileName, onlineDir,
                                          Get<S::IBundleRepository>(c.Get()),
                                          Get<S::BundleFacts>(c.Get()));
                });

    // 21-34: bundles and their repositories. The indexes the pack handlers read tell the
    // repositories each bundle file's size, hash and cache version.
    VORN_NATIVE(BundleFacts, nullptr, Scope::Hierarchy, [weak] {
        // This lambda is called on the spot by the parentheses that close it, so the registered
        // value is the facts object and not a function. The lookup inside is kept by the facts,
        // which is why it holds the container weakly.
        auto facts = std::make_shared<ABP::BundleFacts>();
        // The map's pack size, by the pack file name the handlers are made for; none when the
        // map does not know the pack.
        facts->SetPackSizeLookup(
            [weak](const std::string& packFileName) -> std::optional<std::int64_t> {
                constexpr std::string_view kExtension = ".ondra3d";
                if (!packFileName.ends_with(kExtension))
                    return std::nullopt;
                // The map knows packs by hashed name without extension: "ui_1.ondra3d" has 12
                // characters and the extension 8, so the first 4, "ui_1", are kept. A name with
                // any other ending was turned away above.
                const std::string hashedName =
                    packFileName.substr(0, packFileName.size() - kExtension.size());
                // Stays empty unless the lookup succeeds. An error inside, such as a container
                // that is gone or a pack the map does not know, is taken by Capture and dropped,
                // so the caller sees a missing size and not an exception.
                std::optional<std::int64_t> size;
                (void)AOps::Capture(
                    [&] { size = Get<S::IAssetsMap>(Lock(weak).Get())->GetPackSize(hashedName); });
                return size;
            });
        return facts;
    }());
    VORN_NATIVE(IBundleRepository, nullptr, Scope::Container,
                std::make_shared<AB::TrackingBundleRepository>(
                    std::make_shared<AB::BundleRepository>(Get<S::BundleHandlerFactory>(c),
                                                           Get<S::IFileCache>(c)),
                    std::make_shared<AB::BundleRepositoryNotificationsLogger>()));
    VORN_NATIVE(BundleHandlerFactory, nullptr, Scope::None,
                [weak](const std::string& name) -> std::shared_ptr<AB::IBundleHandler> {
                    // A new handler for each bundle name, while the operations factory behind them
                    // is resolved through the container.
                    return AB::BundleHandler::Create(
                        name, Get<S::IBundleOperationsFactory>(Lock(weak).Get()));
                });
    // LocalRepository is registered under its own key and merely passed on here and as
    // ILocalRepository, so file cache and local repository are two views of one object. Building a
    // second one here would split what they know about the folder.
    VORN_NATIVE(IFileCache, nullptr, Scope::None, Get<S::LocalRepository>(c));
    // Brings together the four places a bundle can be dealt with: online, the download folder, the
    // shipped folder and the engine's cache.
    VORN_NATIVE(IBundleOperationsFactory, nullptr, Scope::Container,
                std::make_shared<AB::BundleOperationsFactory>(
                    Get<S::IOnlineRepository>(c), Get<S::ILocalRepository>(c),
                    Get<S::IStreamingAssetsRepository>(c), Get<S::IOndraCache>(c)));
    VORN_NATIVE(IOnlineRepository, nullptr, Scope::Container,
                std::make_shared<AB::OnlineRepository>(Get<S::FileCheckFactory>(c),
                                                       Get<S::DownloadToFileFactory>(c)));
    VORN_NATIVE(ILocalRepository, nullptr, Scope::Container, Get<S::LocalRepository>(c));
    // The repository receives lookups over the shared BundleFacts and not fixed values, because
    // sizes, hashes and versions become known only as pack handlers read their indexes, which can
    // be after this object was built.
    VORN_NATIVE(LocalRepository, nullptr, Scope::Container,
                std::make_shared<AB::LocalRepository>(
                    Setting(c, kLocalRepositoryPath), Get<S::WWWLoadFromCacheOrDownloadFactory>(c),
                    Get<S::RealBundleFactory>(c),
                    ABP::BundleFacts::ExpectedLookup(Get<S::BundleFacts>(c)),
                    ABP::BundleFacts::VersionLookup(Get<S::BundleFacts>(c))));
    // Makes a repository for a folder given by the caller. The streaming repository uses it for
    // the shipped bundles, which thus get the same size, hash and version lookups as the
    // downloaded ones.
    VORN_NATIVE(LocalRepositoryFactory, nullptr, Scope::Container,
                [weak](const std::string& folder) -> std::shared_ptr<AB::ILocalRepository> {
                    ContainerRef c = Lock(weak);
                    auto facts = Get<S::BundleFacts>(c.Get());
                    return std::make_shared<AB::LocalRepository>(
                        folder, Get<S::WWWLoadFromCacheOrDownloadFactory>(c.Get()),
                        Get<S::RealBundleFactory>(c.Get()), ABP::BundleFacts::ExpectedLookup(facts),
                        ABP::BundleFacts::VersionLookup(facts));
                });
    container
        ->Register<System::String>(Name(kLocalRepositoryPath),
                                   [](ContainerRef) -> ferrox::StringRef {
                                       // The local repository and CachedBundleFolders both read
                                       // this setting, so the folder files are written to and the
                                       // folder the engine cache is told about stay the same.
                                       return ferrox::NewString(
                                           StorageManager::TemporaryCachePath() + "/AssetBundles");
                                   })
        ->Scoped(Scope::Hierarchy);
    VORN_NATIVE(WWWLoadFromCacheOrDownloadFactory, nullptr, Scope::None,
                AB::MakeWWWLoadFromCacheOrDownloadFactory(Get<S::ICoroutineStarter>(c),
                                                          Get<S::RealBundleFactory>(c)));
    VORN_NATIVE(RealBundleFactory, nullptr, Scope::None,
                AB::MakeRealBundleFactory(Get<S::ICoroutineStarter>(c)));
    VORN_NATIVE(IStreamingAssetsRepository, nullptr, Scope::Container,
                std::make_shared<AB::LocalStreamingAssetsRepository>(
                    Setting(c, kBundlesPathInStreamingAssets), Get<S::LocalRepositoryFactory>(c)));
    container
        ->Register<System::String>(
            Name(kBundlesPathInStreamingAssets),
            [](ContainerRef) -> ferrox::StringRef { return ferrox::NewString("AssetBundles"); })
        ->Scoped(Scope::Hierarchy);
    // CachedBundleFolders resolves the streaming repository while this cache is being built, so
    // that repository must not need the cache in turn, or the two resolutions would call each
    // other without end. The cache takes its versions from the same facts as the local
    // repositories.
    VORN_NATIVE(
        IOndraCache, nullptr, Scope::Container,
        std::make_shared<AB::OndraCache>(Get<S::WWWLoadFromCacheOrDownloadFactory>(c),
                                         ABP::BundleFacts::VersionLookup(Get<S::BundleFacts>(c)),
                                         CachedBundleFolders(c)));

    // 35-42: the providers.
    VORN_NATIVE(ResourcesAssetsProvider, nullptr, Scope::Hierarchy,
                std::make_shared<DLC::ResourcesAssetsProvider>());
    VORN_NATIVE(DatabaseAssetsProvider, nullptr, Scope::Hierarchy,
                std::make_shared<DLC::DatabaseAssetsProvider>(Get<S::IAssetsMap>(c)));
    VORN_NATIVE(PackAssetsProvider, nullptr, Scope::Hierarchy,
                std::make_shared<DLC::PackAssetsProvider>(Get<S::IAssetsMap>(c)));
    container
        ->Register<RuntimeAssetsProvider>([](ContainerRef from) {
            // Resources come first and packs second. This class is resolved directly rather than
            // boxed, so its entry does not use the macro.
            return RuntimeAssetsProvider::New(Get<S::ResourcesAssetsProvider>(from.Get()),
                                              Get<S::PackAssetsProvider>(from.Get()));
        })
        ->Scoped(Scope::Hierarchy);
    // Hands out the provider held under PackAssetsProvider and does not make another. Loaders add
    // packs through this key and the run-time provider reads them through the other, so both must
    // lead to one object.
    VORN_NATIVE(IPackAssetsProvider, nullptr, Scope::Hierarchy, Get<S::PackAssetsProvider>(c));
    VORN_NATIVE(IResourcesProvider, nullptr, Scope::None, Get<S::ResourcesAssetsProvider>(c));
    container
        ->Register<IAssetsProvider>([](ContainerRef from) -> ferrox::Ref<System::Object> {
            ferrox::Ref<RuntimeAssetsProvider> provider = from->Resolve<RuntimeAssetsProvider>();
            // Installing the provider in the static facade is a side effect of resolving
            // IAssetsProvider; resolving RuntimeAssetsProvider alone does not do it. Code that
            // uses the facade, localization included, therefore needs this entry to be resolved
            // first.
            AssetBundlesFacade::set_provider(provider);
            ConnectLocalization();
            return provider;
        })
        ->Scoped(Scope::Hierarchy);
    // Built over the resources provider alone, not the run-time one, so it is handed no access to
    // the packs.
    VORN_NATIVE(IResourceLoader, nullptr, Scope::Hierarchy,
                std::make_shared<SoundAssetsProvider>(Get<S::IResourcesProvider>(c)));

    // 43-45: the start-up's download operations and the empty action.
    container->Register<IOperation>(
        Name(kInitialDownloading), [](ContainerRef from) -> ferrox::Ref<System::Object> {
            // The request is placed when this operation is resolved, so resolving it already sets
            // the download going. This entry has no scope, unlike the background one below.
            auto downloading = Get<S::IAssetsDownloader>(from.Get())
                                   ->RequestDownloading(AssetType::Set, kGatePackSet, std::nullopt,
                                                        QueuePriority::Normal, QueuePosition::Head);
            return AsOperation(downloading, from.Get());
        });
    container
        ->Register<IOperation>(Name(kInitialBackgroundDownloading),
                               [](ContainerRef from) -> ferrox::Ref<System::Object> {
                                   // The switch is read at resolution: when it is off no request
                                   // is made at all and the result is an empty operation.
                                   if (!BackgroundDownloadsOn(from.Get()))
                                       return Operations::EmptyOperation::New(TimerOf(from.Get()));
                                   // The same head position as the first download but with
                                   // Background priority, so the two requests differ in priority
                                   // and in the pack set they name.
                                   auto downloading =
                                       Get<S::IAssetsDownloader>(from.Get())
                                           ->RequestDownloading(
                                               AssetType::Set, kBackgroundPackSet, std::nullopt,
                                               QueuePriority::Background, QueuePosition::Head);
                                   return AsOperation(downloading, from.Get());
                               })
        ->Scoped(Scope::Hierarchy);
    container
        ->Register<System::Action<>>(Name(kTestAM),
                                     [](ContainerRef) { return System::Action<>::Static([] {}); })
        ->Scoped(Scope::Hierarchy);
}

#undef VORN_NATIVE

std::map<std::string, std::shared_ptr<AssetBundlePacks::PackHandler>>&
DLCRegistration::PackHandlers() {
    // Created on first use and shared by all containers in the process; it owns its handlers until
    // Register clears it.
    static std::map<std::string, std::shared_ptr<AssetBundlePacks::PackHandler>> handlers;
    return handlers;
}

std::shared_ptr<AssetBundlePacks::PackHandler> DLCRegistration::GetPackHandler(
    const std::string& packFileName, const std::string& onlineDir,
    const std::shared_ptr<AssetBundles::IBundleRepository>& bundleRepository,
    const std::shared_ptr<AssetBundlePacks::BundleFacts>& facts) {
    auto& handlers = PackHandlers();
    // File name and folder together identify a handler, so the same pack file under another online
    // folder gets its own.
    const std::string key = packFileName + onlineDir;
    auto found = handlers.find(key);
    // The existing handler is returned as it was made; the repository and facts passed in this
    // call are not used then.
    if (found != handlers.end())
        return found->second;
    // The index, bundles and progress of a pack are handled by this one object, with the default
    // pack factory and the handler's own way of adding up download progress. The facts are passed
    // along so that what it reads from the index reaches the repositories.
    auto handler = std::make_shared<AssetBundlePacks::PackHandler>(
        packFileName, onlineDir, bundleRepository, AssetBundlePacks::DefaultPackFactory(),
        &AssetBundlePacks::PackHandler::AsympthoticAggregateDownloadProgress, facts);
    handlers.emplace(key, handler);
    return handler;
}

void RegisterDLCRegistrationClasses(ferrox::Image& image) {
    Services::RegisterNativeServiceClasses(image);
    RegisterDownloadingOperationClasses(image);
    // TickRelay is declared in this source file only, so no other file can register it.
    ferrox::RegisterClass<TickRelay>(image, "Vorn.ClientKit.DLC");
    ferrox::RegisterClass<DLCRegistration>(image, "Vorn.ClientKit.DLC");
}

} // namespace Vorn::ClientKit::DLC
