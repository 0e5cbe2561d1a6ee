// Vorn.ClientKit.DLC.AssetsDownloader: the one entry point through which the game makes content
// available. An asset resolves through the asset map to hashed pack names; those not yet loaded
// get one downloading operation in one of three priority queues. Each queue runs one operation
// at a time in list order; an immediate request pauses lower-priority work at once, and while
// immediate work is queued nothing else starts. Operations whose packs someone else loaded are
// retired. Main thread only.
#pragma once

#include "DLC/AssetsMap.h"
#include "DLC/Downloading.h"

#include <array>
#include <map>
#include <memory>

namespace Vorn::ClientKit::DLC {

enum class QueuePriority : std::int32_t { Background = 0, Normal = 1, Immidiate = 2 };
enum class QueuePosition : std::int32_t { Head = 0, Tail = 1 };

using DownloadingQueues = std::map<QueuePriority, std::vector<std::shared_ptr<IAssetsDownloading>>>;

class IAssetsDownloader {
public:
    virtual ~IAssetsDownloader() = default;
    virtual bool IsAssetDownloaded(AssetType type, const std::string& name,
                                   const OptionalString& packContext) = 0;
    virtual std::int64_t EstimateSizeToDownloadContent(AssetType type, const std::string& name,
                                                       const OptionalString& packContext) = 0;
    // None when every pack is loaded already.
    virtual std::shared_ptr<IAssetsDownloading>
    RequestDownloading(AssetType type, const std::string& name, const OptionalString& packContext,
                       QueuePriority priority, QueuePosition position) = 0;
    virtual const DownloadingQueues& GetDonwloadingStatus() = 0;
    virtual const PackNames& GetDownloadedPacks() = 0;
    virtual void Reset() = 0;
};

class AssetsDownloader final : public IAssetsDownloader,
                               public std::enable_shared_from_this<AssetsDownloader> {
public:
    static std::shared_ptr<AssetsDownloader> Create(std::shared_ptr<IAssetsMap> assetsMap,
                                                    AssetsDownloadingFactory downloadersFactory,
                                                    std::shared_ptr<IPacksCache> packsCache);
    ~AssetsDownloader() override;

    bool IsAssetDownloaded(AssetType type, const std::string& name,
                           const OptionalString& packContext) override;
    std::int64_t EstimateSizeToDownloadContent(AssetType type, const std::string& name,
                                               const OptionalString& packContext) override;
    std::shared_ptr<IAssetsDownloading> RequestDownloading(AssetType type, const std::string& name,
                                                           const OptionalString& packContext,
                                                           QueuePriority priority,
                                                           QueuePosition position) override;
    const DownloadingQueues& GetDonwloadingStatus() override { return _queues; }
    const PackNames& GetDownloadedPacks() override { return _packsCache->AllCached(); }
    // Forgets the resolutions and terminates every queued operation; the packs cache stays.
    void Reset() override;

private:
    // The packs the asset needs that are not loaded (the resolution is kept by name alone).
    PackNames Resolve(AssetType type, const std::string& name, const OptionalString& packContext);
    void AddToQueue(const std::shared_ptr<IAssetsDownloading>& operation, QueuePriority priority,
                    QueuePosition position);
    void StartAvailableOperationsInQueue();
    void StopAllOperationsBelowPriority(QueuePriority priority);
    void InvalidateQueues();
    void OnFinalized(IAssetsDownloading* operation);

    std::shared_ptr<IAssetsMap> _assetsMap;
    AssetsDownloadingFactory downloadersFactory;
    std::shared_ptr<IPacksCache> _packsCache;
    DownloadingQueues _queues;
    std::map<std::string, PackNames> _cachedResolves;
    bool _invalidating = false;
    int _cacheSubscription = 0;
};

} // namespace Vorn::ClientKit::DLC
