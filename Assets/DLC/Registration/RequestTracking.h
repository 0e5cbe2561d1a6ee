// Download requests measured for analytics: the assets downloader the container hands out wraps
// the real one and makes one request event per request. The event told how the request ended
// raises the game-event hub's request events; the events themselves belong to the analytics
// services, which register the factory.
#pragma once

#include "DLC/AssetsDownloader.h"

#include <functional>
#include <memory>
#include <string>

namespace Vorn::ClientKit::DLC {

// One measured piece of work: started when made, told once (or more) how it ended.
class IRequestEvent {
public:
    virtual ~IRequestEvent() = default;
    virtual void Success() = 0;
    virtual void Failure(const ferrox::ExceptionRef& error) = 0;
};

// (content id) -> a new request event; the id is "<asset name>:<asset type>".
using RequestEventFactory = std::function<std::shared_ptr<IRequestEvent>(const std::string&)>;

class TrackingAssetDownloader final : public IAssetsDownloader,
                                      public std::enable_shared_from_this<TrackingAssetDownloader> {
public:
    static std::shared_ptr<TrackingAssetDownloader>
    Create(std::shared_ptr<IAssetsDownloader> wrappedLoader, RequestEventFactory eventFactory);

    bool IsAssetDownloaded(AssetType type, const std::string& name,
                           const OptionalString& packContext) override {
        return _wrappedLoader->IsAssetDownloaded(type, name, packContext);
    }
    std::int64_t EstimateSizeToDownloadContent(AssetType type, const std::string& name,
                                               const OptionalString& packContext) override {
        return _wrappedLoader->EstimateSizeToDownloadContent(type, name, packContext);
    }
    // A new event per request; one already finished (or none) succeeds at once, otherwise the
    // operation's end and errors are reported on the latest request's event.
    std::shared_ptr<IAssetsDownloading> RequestDownloading(AssetType type, const std::string& name,
                                                           const OptionalString& packContext,
                                                           QueuePriority priority,
                                                           QueuePosition position) override;
    const DownloadingQueues& GetDonwloadingStatus() override {
        return _wrappedLoader->GetDonwloadingStatus();
    }
    const PackNames& GetDownloadedPacks() override { return _wrappedLoader->GetDownloadedPacks(); }
    void Reset() override { _wrappedLoader->Reset(); }

    const std::shared_ptr<IRequestEvent>& requestEvent() const { return _requestEvent; }

private:
    TrackingAssetDownloader() = default;
    void OnStatusChanged(OperationStatus status);
    void OnError(const ferrox::ExceptionRef& error);

    std::shared_ptr<IAssetsDownloader> _wrappedLoader;
    RequestEventFactory _eventFactory;
    std::shared_ptr<IRequestEvent> _requestEvent;
};

} // namespace Vorn::ClientKit::DLC
