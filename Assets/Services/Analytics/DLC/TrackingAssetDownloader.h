// Vorn.Tarnwick.Services.Analytics.DLC.TrackingAssetDownloader: the assets downloader the
// container hands out, around the pack downloader. Every download request is measured as a
// request event (content id "name:Type"); the rest forwards unchanged. Only the latest
// request's event is kept: status and error callbacks of earlier operations report on it.
// Main thread only.
#pragma once

#include "DLC/AssetsDownloader.h"
#include "Services/Analytics/DLC/ContentDeliveryEvents.h"

#include <memory>

namespace Vorn::Tarnwick::Services::Analytics::DLC {

class TrackingAssetDownloader final : public ClientKit::DLC::IAssetsDownloader,
                                      public std::enable_shared_from_this<TrackingAssetDownloader> {
public:
    using AssetType = ClientKit::DLC::AssetType;
    using OptionalString = ClientKit::DLC::OptionalString;

    static std::shared_ptr<TrackingAssetDownloader>
    Create(std::shared_ptr<ClientKit::DLC::IAssetsDownloader> wrappedLoader,
           ferrox::Ref<RequestEventFactory> eventFactory);

    bool IsAssetDownloaded(AssetType type, const std::string& name,
                           const OptionalString& packContext) override;
    std::int64_t EstimateSizeToDownloadContent(AssetType type, const std::string& name,
                                               const OptionalString& packContext) override;
    std::shared_ptr<ClientKit::DLC::IAssetsDownloading>
    RequestDownloading(AssetType type, const std::string& name, const OptionalString& packContext,
                       ClientKit::DLC::QueuePriority priority,
                       ClientKit::DLC::QueuePosition position) override;
    const ClientKit::DLC::DownloadingQueues& GetDonwloadingStatus() override;
    const ClientKit::DLC::PackNames& GetDownloadedPacks() override;
    void Reset() override;

    // "name:Type", the content id of a request.
    static std::string ContentId(AssetType type, const std::string& name);

private:
    TrackingAssetDownloader(std::shared_ptr<ClientKit::DLC::IAssetsDownloader> wrappedLoader,
                            ferrox::Ref<RequestEventFactory> eventFactory);
    void OnStatusChanged(ClientKit::DLC::OperationStatus status);
    void OnError(const ferrox::ExceptionRef& error);
    IRequestEvent* CurrentEvent();

    std::shared_ptr<ClientKit::DLC::IAssetsDownloader> _wrappedLoader;
    ferrox::Ref<RequestEventFactory> _eventFactory;
    ferrox::ObjectRef _requestEvent;
};

} // namespace Vorn::Tarnwick::Services::Analytics::DLC
