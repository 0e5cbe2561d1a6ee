/*
 * Queues pack downloads by priority and decides which of them run. RequestDownloading resolves an
 * asset to its uncached packs, wraps them in one operation and queues it; when that operation
 * reports Finalized, OnFinalized removes it and looks for the next to start. Changes in the packs
 * cache come in through InvalidateQueues. Starting, stopping or terminating an operation can call
 * back into this class and change the queues, so the walks that do so work on copies.
 */
#include "DLC/AssetsDownloader.h"

#include <algorithm>

namespace Vorn::ClientKit::DLC {

namespace {
// The order of every walk over the queues.
constexpr std::array<QueuePriority, 3> kPriorities = {
    QueuePriority::Background, QueuePriority::Normal, QueuePriority::Immidiate};
} // namespace

std::shared_ptr<AssetsDownloader>
AssetsDownloader::Create(std::shared_ptr<IAssetsMap> assetsMap,
                         AssetsDownloadingFactory downloadersFactory,
                         std::shared_ptr<IPacksCache> packsCache) {
    auto downloader = std::shared_ptr<AssetsDownloader>(new AssetsDownloader());
    downloader->_assetsMap = std::move(assetsMap);
    downloader->downloadersFactory = std::move(downloadersFactory);
    downloader->_packsCache = std::move(packsCache);
    for (QueuePriority priority : kPriorities)
        downloader->_queues[priority];
    // The cache's callback holds only a weak pointer, so the subscription does not keep the
    // downloader alive. RequestDownloading does the same through weak_from_this, which needs the
    // shared ownership set up here.
    std::weak_ptr<AssetsDownloader> weak = downloader;
    downloader->_cacheSubscription = downloader->_packsCache->add_onChanged([weak] {
        if (auto alive = weak.lock())
            alive->InvalidateQueues();
    });
    return downloader;
}

AssetsDownloader::~AssetsDownloader() {
    if (_packsCache)
        _packsCache->remove_onChanged(_cacheSubscription);
}

// The asset's pack list is remembered until Reset, but whether each pack is cached is asked on
// every call. For packs a, b and c with b cached the result is a and c; once a arrives it is c
// alone.
PackNames AssetsDownloader::Resolve(AssetType type, const std::string& name,
                                    const OptionalString& packContext) {
    auto it = _cachedResolves.find(name);
    if (it == _cachedResolves.end())
        it = _cachedResolves
                 .emplace(name, _assetsMap->ResolvePacksWithHashedName(type, name, packContext))
                 .first;
    PackNames missing;
    for (const std::string& pack : it->second)
        if (!_packsCache->IsCached(pack))
            missing.push_back(pack);
    return missing;
}

bool AssetsDownloader::IsAssetDownloaded(AssetType type, const std::string& name,
                                         const OptionalString& packContext) {
    return Resolve(type, name, packContext).empty();
}

// Adds up the sizes of the missing packs only: two missing packs of 300 and 500 give 800, a fully
// cached asset 0.
std::int64_t AssetsDownloader::EstimateSizeToDownloadContent(AssetType type,
                                                             const std::string& name,
                                                             const OptionalString& packContext) {
    std::int64_t total = 0;
    for (const std::string& pack : Resolve(type, name, packContext))
        total += _assetsMap->GetPackSize(pack);
    return total;
}

std::shared_ptr<IAssetsDownloading>
AssetsDownloader::RequestDownloading(AssetType type, const std::string& name,
                                     const OptionalString& packContext, QueuePriority priority,
                                     QueuePosition position) {
    const PackNames missing = Resolve(type, name, packContext);
    // A null result means that every pack is already cached, so callers must test for it.
    if (missing.empty())
        return nullptr;
    std::shared_ptr<IAssetsDownloading> operation = downloadersFactory(missing);
    std::weak_ptr<AssetsDownloader> weak = weak_from_this();
    IAssetsDownloading* raw = operation.get();
    // Subscribed before queueing, because the operation may finish as soon as it is started. The
    // raw pointer serves only for comparison in OnFinalized; a shared one would let the operation
    // own itself through its handler.
    operation->add_OnStatusChanged([weak, raw](OperationStatus status) {
        if (status != OperationStatus::Finalized)
            return;
        if (auto alive = weak.lock())
            alive->OnFinalized(raw);
    });
    AddToQueue(operation, priority, position);
    return operation;
}

void AssetsDownloader::OnFinalized(IAssetsDownloading* operation) {
    for (auto& [priority, list] : _queues)
        list.erase(
            std::remove_if(list.begin(), list.end(),
                           [operation](const auto& queued) { return queued.get() == operation; }),
            list.end());
    StartAvailableOperationsInQueue();
}

void AssetsDownloader::AddToQueue(const std::shared_ptr<IAssetsDownloading>& operation,
                                  QueuePriority priority, QueuePosition position) {
    auto& list = _queues[priority];
    if (position == QueuePosition::Head)
        list.insert(list.begin(), operation);
    else
        list.push_back(operation);
    // An operation at this level starts at once, whatever its position, and may run beside others
    // of the same level. Lower levels are stopped first.
    if (priority == QueuePriority::Immidiate) {
        StopAllOperationsBelowPriority(priority);
        operation->StartDownloading();
    }
    StartAvailableOperationsInQueue();
}

void AssetsDownloader::StartAvailableOperationsInQueue() {
    if (!_queues[QueuePriority::Immidiate].empty())
        return;
    for (QueuePriority priority : {QueuePriority::Normal, QueuePriority::Background}) {
        const auto list = _queues[priority]; // starting may change the lists
        const bool executing = std::any_of(list.begin(), list.end(), [](const auto& o) {
            return o->Status() == OperationStatus::Executing;
        });
        if (executing)
            continue;
        const auto pending = std::find_if(list.begin(), list.end(), [](const auto& o) {
            return o->Status() == OperationStatus::Pending;
        });
        if (pending == list.end())
            continue;
        // One call starts at most one pending operation itself; the next is started by a later
        // call, such as the one from OnFinalized.
        StopAllOperationsBelowPriority(priority);
        (*pending)->StartDownloading();
        return;
    }
}

void AssetsDownloader::StopAllOperationsBelowPriority(QueuePriority priority) {
    for (QueuePriority lower : kPriorities) {
        // Ending the walk here relies on kPriorities being in ascending order. For Normal only
        // Background is stopped; for Background nothing is. Stopped operations stay in their
        // queues.
        if (lower >= priority)
            break;
        const auto list = _queues[lower];
        for (const auto& operation : list)
            if (operation->Status() == OperationStatus::Executing)
                operation->StopDownloading();
    }
}

void AssetsDownloader::InvalidateQueues() {
    // Ignores a cache change raised while operations are being invalidated, which would otherwise
    // restart this walk from inside itself.
    if (_invalidating)
        return;
    _invalidating = true;
    // Cleared on every way out: an operation that fails here must not end revalidation for good.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{_invalidating};
    std::vector<std::shared_ptr<IAssetsDownloading>> snapshot;
    for (QueuePriority priority : kPriorities)
        for (const auto& operation : _queues[priority])
            snapshot.push_back(operation);
    for (const auto& operation : snapshot) {
        if (operation->Status() == OperationStatus::Finalized)
            continue;
        const PackNames remaining = operation->GetRemainingPacks();
        // An operation is invalidated only when nothing is left to fetch: with a and b remaining
        // and only a cached it goes on. An empty list also counts as all loaded.
        const bool allLoaded =
            std::all_of(remaining.begin(), remaining.end(),
                        [this](const std::string& pack) { return _packsCache->IsCached(pack); });
        if (allLoaded)
            operation->InvalidateDownloading();
    }
}

void AssetsDownloader::Reset() {
    _cachedResolves.clear();
    for (QueuePriority priority : kPriorities) {
        // Terminate can finalize an operation, and OnFinalized then erases it from the queue,
        // which would break a loop over the queue itself.
        const auto snapshot = _queues[priority];
        for (const auto& operation : snapshot)
            operation->Terminate();
        // Removes the operations that did not report Finalized during Terminate.
        _queues[priority].clear();
    }
}

} // namespace Vorn::ClientKit::DLC
