// Vorn.AssetBundlePacks.PackHandler: one content pack through its life (is it ready, stored
// compressed or online; download, decompress, load), each step fanned out over the pack's
// bundles through the bundle repository and folded into one answer. The pack's index is read
// from its index bundle once and kept. Also the pack repository (handlers, and clearing the
// bundle cache down to what given packs need) and the tracking decorator. Main thread only.
#pragma once

#include "AssetBundlePacks/Index.h"
#include "AssetBundlePacks/Pack.h"
#include "AssetBundles/BundleRepository.h"
#include "AssetBundles/LocalRepository.h"
#include "Foundation/Async/AOps/Operations.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vorn::AssetBundlePacks {

using AssetBundles::BundleState;
using AssetBundles::IBundleCheckResult;
using AssetBundles::IBundleRepository;

enum class PackState : std::int32_t {
    Unknown = 0,
    Absent = 1,
    AvailableOnline = 2,
    Compressed = 3,
    Ready = 4,
};

class IPackCheckResult {
public:
    virtual ~IPackCheckResult() = default;
    virtual PackState packState() = 0;
    virtual std::optional<std::int64_t> packSize() = 0;
};
class PackCheckResult final : public IPackCheckResult {
public:
    PackCheckResult(PackState state, std::optional<std::int64_t> size = std::nullopt)
        : _packState(state), _packSize(size) {}
    explicit PackCheckResult(IBundleCheckResult& bundle)
        : _packState(static_cast<PackState>(bundle.bundleState())), _packSize(bundle.bundleSize()) {
    }
    PackState packState() override { return _packState; }
    std::optional<std::int64_t> packSize() override { return _packSize; }

private:
    PackState _packState;
    std::optional<std::int64_t> _packSize;
};

class IPackDownloadProgress {
public:
    virtual ~IPackDownloadProgress() = default;
    virtual float fraction() = 0;
    virtual std::optional<std::int64_t> bytesToDownload() = 0;
};
class PackDownloadProgress final : public IPackDownloadProgress {
public:
    PackDownloadProgress(float fraction, std::optional<std::int64_t> bytesToDownload)
        : _fraction(fraction), _bytesToDownload(bytesToDownload) {}
    float fraction() override { return _fraction; }
    std::optional<std::int64_t> bytesToDownload() override { return _bytesToDownload; }

private:
    float _fraction;
    std::optional<std::int64_t> _bytesToDownload;
};

using BundleProgress = Ptr<AssetBundles::IProgress>;
using IndexOperation = AOps::IFunc<std::shared_ptr<Index>>;
using PackCheckOperation = AOps::IFunc<Ptr<IPackCheckResult>>;
// Progress absent (null) until the pack's index is read.
using PackDownloadOperation =
    AOps::IProgressFunc<Ptr<IPackDownloadProgress>, Ptr<IPackCheckResult>>;
using PackDecompressOperation = AOps::IAction<BundleProgress>;
using PackLoadOperation = AOps::IProgressFunc<BundleProgress, Ptr<IPack>>;

using BundleDownloads = std::vector<Ptr<AssetBundles::DownloadOperation>>;
using PackDownloadProgressAggregator =
    std::function<Ptr<IPackDownloadProgress>(const BundleDownloads& downloads)>;

namespace RTUtils {
// Loads the pack's index container (a text asset) from its index bundle, reads it, unloads the
// bundle; a failure of any step is the operation's. When the pack file's name carries a SHA-256
// ("<name>_<64 hexadecimal characters>.<extension>"), the index document must have that hash,
// else System.IO.IOException.
Ptr<IndexOperation> LoadIndexAndUnloadBundle(const std::string& packFileName,
                                             const Ptr<IBundle>& bundle);
// The running engine's version (Application.ondraVersion), read at the first call and kept;
// System.ArgumentOutOfRangeException when it has fewer than three parts.
const Version& OndraVersion();
// True when the running engine is at least 3.5.6.
bool UncompressedAssetBundlesAllowed();
// The SHA-256 a hashed pack file name carries (lower-case), or none.
std::optional<std::string> Sha256OfPackName(const std::string& packFileName);
// The name under which a bundle of that index name (a path below the online folder, perhaps
// with a query) is stored on the device: its last path component, without query. Local steps
// use it; online steps use the online folder joined to the whole index name.
std::string BundleLocalName(const std::string& bundleFileName);
} // namespace RTUtils

// What the pack indexes read so far say of each bundle file (by file name): its size and
// content hash. The download folder refuses a file unlike them; the engine cache keeps a bundle
// under the cache version of its hash, so a changed bundle is not served from an old entry.
class BundleFacts {
public:
    void Record(const Index& index);
    // None when no index read so far lists the file. The hash counts as a SHA-256 only when it
    // is one (64 hexadecimal characters).
    std::optional<AssetBundles::ExpectedBundleFile> Expected(const std::string& fileName) const;
    // HashToVersion of the content hash; 0 when unknown.
    std::int32_t Version(const std::string& fileName) const;
    // Lookups for the repositories, holding these facts.
    static AssetBundles::ExpectedBundleFileLookup
    ExpectedLookup(const std::shared_ptr<BundleFacts>& facts);
    static AssetBundles::BundleVersionLookup
    VersionLookup(const std::shared_ptr<BundleFacts>& facts);
    // The size the asset map gives a pack (its index bundle and its bundles together), by pack
    // file name; none or not above 0 when unknown.
    using PackSizeLookup = std::function<std::optional<std::int64_t>(const std::string&)>;
    void SetPackSizeLookup(PackSizeLookup lookup) { _packSize = std::move(lookup); }
    std::optional<std::int64_t> PackSize(const std::string& packFileName) const;

private:
    struct Fact {
        std::optional<std::int64_t> size;
        OptionalString contentHash;
    };
    std::map<std::string, Fact> _facts;
    PackSizeLookup _packSize;
};

class IPackHandler {
public:
    virtual ~IPackHandler() = default;
    virtual Ptr<PackCheckOperation> CheckReady() = 0;
    virtual Ptr<PackCheckOperation> CheckCompressed() = 0;
    virtual Ptr<PackCheckOperation> CheckOnline() = 0;
    virtual Ptr<PackDownloadOperation> Download() = 0;
    virtual Ptr<PackDecompressOperation> Decompress() = 0;
    virtual Ptr<PackLoadOperation> Load() = 0;
};

class PackHandler final : public IPackHandler {
public:
    PackHandler(std::string packFileName, std::string onlineDir,
                Ptr<IBundleRepository> bundleRepository);
    PackHandler(std::string packFileName, std::string onlineDir,
                Ptr<IBundleRepository> bundleRepository, PackFactory packFactory,
                PackDownloadProgressAggregator packDownloadProgressAggregator,
                std::shared_ptr<BundleFacts> bundleFacts = nullptr);

    // A pack file name that is not a plain relative name (BundleRepository::
    // IsPlainRelativeName) is refused and logged: the checks answer Absent, the other steps fail
    // with System.ArgumentException, and no bundle is asked for.
    // The index read is refused as a damaged one (System.IO.IOException, the step's error) when
    // its document's SHA-256 differs from the one the pack file's name carries, or when the
    // asset map's pack size (through the bundle facts) differs from the index bundle file's size
    // plus the bundle sizes the index gives.
    // A bundle missing on the device (a load-state error) is Unknown.
    Ptr<PackCheckOperation> CheckReady() override;
    // A decompress-state error is Unknown.
    Ptr<PackCheckOperation> CheckCompressed() override;
    // Downloads and reads the small index bundle; a download-state error gives its state.
    Ptr<PackCheckOperation> CheckOnline() override;
    Ptr<PackDownloadOperation> Download() override;
    Ptr<PackDecompressOperation> Decompress() override;
    Ptr<PackLoadOperation> Load() override;

    // Each finished download counts 1, a running one f(downloaded / to download) when that
    // size is known (else 0); averaged (1 for none). Bytes: the known sizes summed, absent
    // when not above 0.
    static Ptr<IPackDownloadProgress> LinearAggregateDownloadProgress(const BundleDownloads& d);
    // f(x) = 1 - 1 / (3x + 1): a running download counts at most 0.75.
    static Ptr<IPackDownloadProgress>
    AsympthoticAggregateDownloadProgress(const BundleDownloads& d);
    // The mean of the known fractions; absent when none is known.
    static BundleProgress AverageProgress(const std::vector<BundleProgress>& progresses);
    // The smallest state, the summed size (unknown once one is unknown); Ready, 0 for none.
    static Ptr<IPackCheckResult>
    AggregatePackState(const std::vector<Ptr<IBundleCheckResult>>& results);
    // The first bundle listing an asset (by normalised path) holds it.
    Ptr<IPack> CreatePack(const std::vector<Ptr<IBundle>>& bundles, const Index& index) const;

    std::string IndexUrl() const { return _onlineDir + "/" + _packFileName; }

private:
    struct State {
        std::shared_ptr<Index> cachedIndex;
        std::shared_ptr<BundleFacts> facts; // told of each index read, when given
        // The index bundle file's size as the last check or download of it found it.
        std::optional<std::int64_t> indexFileSize;
    };
    void NoteIndexFile(const Ptr<IBundleCheckResult>& result) const;
    // The index bundle's download, noting its file's size.
    static Ptr<AssetBundles::DownloadOperation>
    DownloadIndex(const std::shared_ptr<State>& state, const Ptr<IBundleRepository>& repository,
                  const std::string& indexUrl);
    // Read once and kept; a failed read leaves nothing kept.
    static Ptr<IndexOperation> LoadIndex(const std::shared_ptr<State>& state,
                                         const std::string& packFileName,
                                         const Ptr<IBundleRepository>& bundleRepository);
    std::function<Ptr<IndexOperation>()> IndexLoader() const;

    std::string _packFileName;
    bool _refusedName = false;
    std::string _onlineDir;
    Ptr<IBundleRepository> _bundleRepository;
    PackFactory _packFactory;
    PackDownloadProgressAggregator _packDownloadProgressAggregator;
    std::shared_ptr<State> _state = std::make_shared<State>();
};

using PackHandlerFactory =
    std::function<Ptr<IPackHandler>(const std::string& packFileName, const std::string& onlineDir)>;

using BundleNamesOperation = AOps::IFunc<std::vector<std::string>>;
using ClearCacheOperation = AOps::IProgressFunc<BundleProgress, std::vector<std::string>>;

class IPackRepository {
public:
    virtual ~IPackRepository() = default;
    virtual Ptr<IPackHandler> GetHandler(const std::string& packFileName,
                                         const std::string& onlineDir) = 0;
    // Keeps the bundle files the packs need and deletes the other cached ones; nothing is
    // deleted when one pack's index cannot be read.
    virtual Ptr<ClearCacheOperation> ClearCache(const std::vector<std::string>& packUrls) = 0;
};

class PackRepository final : public IPackRepository {
public:
    PackRepository(PackHandlerFactory packHandlerFactory, Ptr<IBundleRepository> bundleRepository)
        : _packHandlerFactory(std::move(packHandlerFactory)),
          _bundleRepository(std::move(bundleRepository)) {}
    Ptr<IPackHandler> GetHandler(const std::string& packFileName,
                                 const std::string& onlineDir) override {
        return _packHandlerFactory(packFileName, onlineDir);
    }
    Ptr<ClearCacheOperation> ClearCache(const std::vector<std::string>& packUrls) override;
    // The device names of the pack's bundle files (RTUtils::BundleLocalName), its index fetched
    // anew.
    Ptr<BundleNamesOperation> GetPackBundles(const std::string& packUrl);

private:
    PackHandlerFactory _packHandlerFactory;
    Ptr<IBundleRepository> _bundleRepository;
};

class IPackHandlerNotifications {
public:
    virtual ~IPackHandlerNotifications() = default;
    virtual void CheckReadyStarted() = 0;
    virtual void CheckReadyFinished(AOps::IOperation& op) = 0;
    virtual void CheckCompressedStarted() = 0;
    virtual void CheckCompressedFinished(AOps::IOperation& op) = 0;
    virtual void CheckOnlineStarted() = 0;
    virtual void CheckOnlineFinished(AOps::IOperation& op) = 0;
    virtual void DownloadStarted() = 0;
    virtual void DownloadFinished(AOps::IOperation& op) = 0;
    virtual void DecompressStarted() = 0;
    virtual void DecompressFinished(AOps::IOperation& op) = 0;
    virtual void LoadStarted() = 0;
    virtual void LoadFinished(AOps::IOperation& op) = 0;
};

// Reports nothing (the "Package.AssetBundlePacks" logger is silent).
class PackHandlerNotificationsLogger final : public IPackHandlerNotifications {
public:
    explicit PackHandlerNotificationsLogger(std::string packFileName)
        : _packFileName(std::move(packFileName)) {}
    void CheckReadyStarted() override {}
    void CheckReadyFinished(AOps::IOperation& op) override { (void)op.exception(); }
    void CheckCompressedStarted() override {}
    void CheckCompressedFinished(AOps::IOperation& op) override { (void)op.exception(); }
    void CheckOnlineStarted() override {}
    void CheckOnlineFinished(AOps::IOperation& op) override { (void)op.exception(); }
    void DownloadStarted() override {}
    void DownloadFinished(AOps::IOperation& op) override { (void)op.exception(); }
    void DecompressStarted() override {}
    void DecompressFinished(AOps::IOperation& op) override { (void)op.exception(); }
    void LoadStarted() override {}
    void LoadFinished(AOps::IOperation& op) override { (void)op.exception(); }

private:
    std::string _packFileName;
};

class TrackingPackHandler final : public IPackHandler {
public:
    TrackingPackHandler(Ptr<IPackHandler> packHandler,
                        Ptr<IPackHandlerNotifications> packHandlerNotifications)
        : _packHandler(std::move(packHandler)),
          _packHandlerNotifications(std::move(packHandlerNotifications)) {}
    Ptr<PackCheckOperation> CheckReady() override;
    Ptr<PackCheckOperation> CheckCompressed() override;
    Ptr<PackCheckOperation> CheckOnline() override;
    Ptr<PackDownloadOperation> Download() override;
    Ptr<PackDecompressOperation> Decompress() override;
    Ptr<PackLoadOperation> Load() override;

private:
    Ptr<IPackHandler> _packHandler;
    Ptr<IPackHandlerNotifications> _packHandlerNotifications;
};

} // namespace Vorn::AssetBundlePacks
