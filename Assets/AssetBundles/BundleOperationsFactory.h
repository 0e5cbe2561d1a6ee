// Vorn.AssetBundles.BundleOperationsFactory: which of the places where a bundle can be found
// answers each bundle step, and in which order they are asked: the device's download folder,
// then the application's shipped content, then the engine's bundle cache; the content server
// only for the online check and the download. Keeps no state of its own.
#pragma once

#include "AssetBundles/BundleHandler.h"

namespace Vorn::AssetBundles {

using CacheOperation = AOps::IAction<Ptr<IProgress>>;

// The device's download folder.
class ILocalRepository {
public:
    virtual ~ILocalRepository() = default;
    virtual std::string path() = 0;
    // May raise an error for a file that is not a bundle.
    virtual Ptr<ILocalCheckResult> Check(const std::string& name) = 0;
    virtual Ptr<IBundle> Load(const std::string& name) = 0;
    virtual Ptr<CacheOperation> Cache(const std::string& name) = 0;
    virtual Ptr<CacheOperation> Decompress(const std::string& name) = 0;
};

// The bundles shipped in the application (read-only).
class IStreamingAssetsRepository {
public:
    virtual ~IStreamingAssetsRepository() = default;
    virtual Ptr<ILocalCheckResult> CheckReady(const std::string& name) = 0;
    virtual Ptr<AOps::IFunc<Ptr<ILocalCheckResult>>> CheckCompressed(const std::string& name) = 0;
    virtual Ptr<IBundle> Load(const std::string& name) = 0;
    virtual Ptr<CacheOperation> Cache(const std::string& name) = 0;
    virtual Ptr<CacheOperation> Decompress(const std::string& name,
                                           const std::string& destinationFolder) = 0;
};

// The content server.
class IOnlineRepository {
public:
    virtual ~IOnlineRepository() = default;
    virtual Ptr<AOps::IFunc<Ptr<IRemoteCheckResult>>> Check(const std::string& url) = 0;
    virtual Ptr<AOps::IAction<Ptr<DownloadableFiles::IDownloadProgress>>>
    DownloadToLocalFolder(const std::string& url, const std::string& folder) = 0;
};

// The engine's bundle cache.
class IOndraCache {
public:
    virtual ~IOndraCache() = default;
    virtual bool Check(const std::string& name) = 0;
    virtual Ptr<LoadOperation> Load(const std::string& name) = 0;
};

class BundleOperationsFactory final : public IBundleOperationsFactory {
public:
    BundleOperationsFactory(Ptr<IOnlineRepository> onlineRepository,
                            Ptr<ILocalRepository> localRepository,
                            Ptr<IStreamingAssetsRepository> streamingAssetsRepository,
                            Ptr<IOndraCache> ondraCache)
        : _onlineRepository(std::move(onlineRepository)),
          _localRepository(std::move(localRepository)),
          _streamingAssetsRepository(std::move(streamingAssetsRepository)),
          _ondraCache(std::move(ondraCache)) {}
    // A name that is not a plain relative file name (BundleRepository::IsPlainRelativeName) is
    // Absent at once: no repository is asked.
    Ptr<IBundleCheckResult> CheckReady(const std::string& fileName) override;
    Ptr<CheckOperation> CheckCompressed(const std::string& fileName) override;
    Ptr<CheckOperation> CheckOnline(const std::string& url) override;
    // After the download, the local file named by the URL's last path component is checked.
    Ptr<DownloadOperation> Download(const std::string& url) override;
    // Never throws: an error becomes the operation's.
    Ptr<DecompressOperation> Decompress(const std::string& fileName) override;
    // Never throws; a bundle found nowhere: "Can't load asset bundle <name>".
    Ptr<LoadOperation> Load(const std::string& fileName) override;

private:
    Ptr<IOnlineRepository> _onlineRepository;
    Ptr<ILocalRepository> _localRepository;
    Ptr<IStreamingAssetsRepository> _streamingAssetsRepository;
    Ptr<IOndraCache> _ondraCache;
};

} // namespace Vorn::AssetBundles
