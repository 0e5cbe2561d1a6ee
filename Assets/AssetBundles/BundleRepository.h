// Vorn.AssetBundles.BundleRepository: the entry point of the asset-bundle layer. A bundle is
// named by its file name (or its URL for the online steps, whose last path component names the
// handler); the request goes to the bundle's handler, made the first time the bundle is named.
// ClearCache deletes the download folder's bundle files that are neither kept nor busy and
// forgets their handlers. TrackingBundleRepository reports the start and end of every request.
// Main thread only.
#pragma once

#include "AssetBundles/BundleHandler.h"

#include <map>
#include <optional>

namespace Vorn::AssetBundles {

// The download folder's bundle files (the local repository).
class IFileCache {
public:
    virtual ~IFileCache() = default;
    virtual std::vector<std::string> cachedFileNames() = 0;
    // Raises an error for a file that cannot be deleted (those deleted before stay deleted).
    virtual void DeleteCachedFiles(const std::vector<std::string>& fileNames) = 0;
};

using KeptNames = std::optional<std::vector<std::string>>;

class IBundleRepository {
public:
    virtual ~IBundleRepository() = default;
    virtual bool isBusy() = 0;
    virtual Ptr<IBundleCheckResult> CheckReady(const std::string& fileName) = 0;
    virtual Ptr<CheckOperation> CheckCompressed(const std::string& fileName) = 0;
    virtual Ptr<CheckOperation> CheckOnline(const std::string& url) = 0;
    virtual Ptr<DownloadOperation> Download(const std::string& url) = 0;
    virtual Ptr<DecompressOperation> Decompress(const std::string& fileName) = 0;
    virtual Ptr<LoadOperation> Load(const std::string& fileName) = 0;
    // Names to keep; none keeps only the busy bundles.
    virtual void ClearCache(const KeptNames& keep) = 0;
};

class BundleRepository final : public IBundleRepository {
public:
    BundleRepository(BundleHandlerFactory bundleHandlerFactory, Ptr<IFileCache> fileCache)
        : _bundleHandlerFactory(std::move(bundleHandlerFactory)), _fileCache(std::move(fileCache)) {
    }
    bool isBusy() override;
    Ptr<IBundleCheckResult> CheckReady(const std::string& fileName) override;
    Ptr<CheckOperation> CheckCompressed(const std::string& fileName) override;
    Ptr<CheckOperation> CheckOnline(const std::string& url) override;
    Ptr<DownloadOperation> Download(const std::string& url) override;
    Ptr<DecompressOperation> Decompress(const std::string& fileName) override;
    Ptr<LoadOperation> Load(const std::string& fileName) override;
    void ClearCache(const KeptNames& keep) override;

    // The last path component of a URL (after the last "/", without query).
    static std::string FileNameOfUrl(const std::string& url);
    // A bundle file name usable below a folder: relative, no "." or ".." part, no empty part,
    // no backslash or NUL. The local repositories refuse any other name.
    static bool IsPlainRelativeName(const std::string& name);

private:
    IBundleHandler& GetHandler(const std::string& fileName);
    std::map<std::string, Ptr<IBundleHandler>> _map;
    BundleHandlerFactory _bundleHandlerFactory;
    Ptr<IFileCache> _fileCache;
};

class IBundleRepositoryNotifications {
public:
    virtual ~IBundleRepositoryNotifications() = default;
    virtual void CheckReadyStarted(const std::string& name) = 0;
    virtual void CheckReadyFinished(const std::string& name, const Ptr<IBundleCheckResult>&) = 0;
    virtual void CheckCompressedStarted(const std::string& name) = 0;
    virtual void CheckCompressedFinished(const std::string& name, AOps::IOperation& op) = 0;
    virtual void CheckOnlineStarted(const std::string& url) = 0;
    virtual void CheckOnlineFinished(const std::string& url, AOps::IOperation& op) = 0;
    virtual void DownloadStarted(const std::string& url) = 0;
    virtual void DownloadFinished(const std::string& url, AOps::IOperation& op) = 0;
    virtual void DecompressStarted(const std::string& name) = 0;
    virtual void DecompressFinished(const std::string& name, AOps::IOperation& op) = 0;
    virtual void LoadStarted(const std::string& name) = 0;
    virtual void LoadFinished(const std::string& name, AOps::IOperation& op) = 0;
    virtual void ClearCacheStarted(const KeptNames& keep) = 0;
    virtual void ClearCacheFinished() = 0;
};

// Writes nothing (the "Package.AssetBundles.BundleRepository" logger is silent).
class BundleRepositoryNotificationsLogger final : public IBundleRepositoryNotifications {
public:
    void CheckReadyStarted(const std::string&) override {}
    void CheckReadyFinished(const std::string&, const Ptr<IBundleCheckResult>&) override {}
    void CheckCompressedStarted(const std::string&) override {}
    void CheckCompressedFinished(const std::string&, AOps::IOperation& op) override {
        (void)op.exception();
    }
    void CheckOnlineStarted(const std::string&) override {}
    void CheckOnlineFinished(const std::string&, AOps::IOperation& op) override {
        (void)op.exception();
    }
    void DownloadStarted(const std::string&) override {}
    void DownloadFinished(const std::string&, AOps::IOperation& op) override {
        (void)op.exception();
    }
    void DecompressStarted(const std::string&) override {}
    void DecompressFinished(const std::string&, AOps::IOperation& op) override {
        (void)op.exception();
    }
    void LoadStarted(const std::string&) override {}
    void LoadFinished(const std::string&, AOps::IOperation& op) override { (void)op.exception(); }
    void ClearCacheStarted(const KeptNames&) override {}
    void ClearCacheFinished() override {}
};

class TrackingBundleRepository final : public IBundleRepository {
public:
    TrackingBundleRepository(Ptr<IBundleRepository> bundleRepository,
                             Ptr<IBundleRepositoryNotifications> notifications)
        : _bundleRepository(std::move(bundleRepository)),
          _bundleRepositoryNotifications(std::move(notifications)) {}
    bool isBusy() override { return _bundleRepository->isBusy(); }
    Ptr<IBundleCheckResult> CheckReady(const std::string& fileName) override;
    Ptr<CheckOperation> CheckCompressed(const std::string& fileName) override;
    Ptr<CheckOperation> CheckOnline(const std::string& url) override;
    Ptr<DownloadOperation> Download(const std::string& url) override;
    Ptr<DecompressOperation> Decompress(const std::string& fileName) override;
    Ptr<LoadOperation> Load(const std::string& fileName) override;
    void ClearCache(const KeptNames& keep) override;

private:
    Ptr<IBundleRepository> _bundleRepository;
    Ptr<IBundleRepositoryNotifications> _bundleRepositoryNotifications;
};

} // namespace Vorn::AssetBundles
