/*
 * Wraps an assets downloader so that each download request is reported through a request event,
 * while queries and Reset go straight to the wrapped object. RequestDownloading makes the event
 * first, then asks the wrapped downloader, then either ends the event at once or subscribes to the
 * returned operation. Later status and error callbacks reach the event through the single
 * _requestEvent field, which the next request overwrites. The callbacks hold the tracker weakly,
 * so an operation does not keep it alive.
 */
#include "Services/Analytics/DLC/TrackingAssetDownloader.h"

#include "ferrox/corlib/System/Exceptions.h"

namespace Vorn::Tarnwick::Services::Analytics::DLC {

using ClientKit::DLC::IAssetsDownloading;
using ClientKit::DLC::OperationStatus;

// The constructor is private so that instances come from here already owned by a shared_ptr;
// without such an owner weak_from_this would yield an empty pointer and the callbacks would do
// nothing.
std::shared_ptr<TrackingAssetDownloader>
TrackingAssetDownloader::Create(std::shared_ptr<ClientKit::DLC::IAssetsDownloader> wrappedLoader,
                                ferrox::Ref<RequestEventFactory> eventFactory) {
    // When both arguments are null, wrappedLoader is the one named.
    if (!wrappedLoader || !eventFactory)
        ferrox::corlib::ThrowArgumentNull(!wrappedLoader ? "wrappedLoader" : "eventFactory");
    // Uses new because std::make_shared cannot reach the private constructor.
    return std::shared_ptr<TrackingAssetDownloader>(
        new TrackingAssetDownloader(std::move(wrappedLoader), std::move(eventFactory)));
}

TrackingAssetDownloader::TrackingAssetDownloader(
    std::shared_ptr<ClientKit::DLC::IAssetsDownloader> wrappedLoader,
    ferrox::Ref<RequestEventFactory> eventFactory)
    : _wrappedLoader(std::move(wrappedLoader)), _eventFactory(std::move(eventFactory)) {}

// The name is not escaped or checked: "maps" with the Pack type gives "maps:Pack", and an empty
// name leaves the colon in front.
std::string TrackingAssetDownloader::ContentId(AssetType type, const std::string& name) {
    return name + ":" + ClientKit::DLC::AssetTypeName(type);
}

bool TrackingAssetDownloader::IsAssetDownloaded(AssetType type, const std::string& name,
                                                const OptionalString& packContext) {
    return _wrappedLoader->IsAssetDownloaded(type, name, packContext);
}

std::int64_t
TrackingAssetDownloader::EstimateSizeToDownloadContent(AssetType type, const std::string& name,
                                                       const OptionalString& packContext) {
    return _wrappedLoader->EstimateSizeToDownloadContent(type, name, packContext);
}

std::shared_ptr<IAssetsDownloading> TrackingAssetDownloader::RequestDownloading(
    AssetType type, const std::string& name, const OptionalString& packContext,
    ClientKit::DLC::QueuePriority priority, ClientKit::DLC::QueuePosition position) {
    // Making the event raises its start, before the wrapped downloader sees the request.
    _requestEvent = _eventFactory->Invoke(ferrox::NewString(ContentId(type, name)));
    std::shared_ptr<IAssetsDownloading> operation =
        _wrappedLoader->RequestDownloading(type, name, packContext, priority, position);
    // The status is read once, after the wrapped call returns. An operation that is already
    // Finalized gets no handlers, so its end is reported below and not a second time by a
    // callback.
    if (operation && operation->Status() != OperationStatus::Finalized) {
        // The operation may outlive this downloader; the callbacks then do nothing.
        std::weak_ptr<TrackingAssetDownloader> self = weak_from_this();
        operation->add_OnStatusChanged([self](OperationStatus status) {
            if (auto tracker = self.lock())
                tracker->OnStatusChanged(status);
        });
        operation->add_onError([self](const ferrox::ExceptionRef& error) {
            if (auto tracker = self.lock())
                tracker->OnError(error);
        });
        return operation;
    }
    // Nothing to download (or already done): the request is over at once.
    if (IRequestEvent* event = CurrentEvent())
        event->Success();
    return operation;
}

const ClientKit::DLC::DownloadingQueues& TrackingAssetDownloader::GetDonwloadingStatus() {
    return _wrappedLoader->GetDonwloadingStatus();
}

const ClientKit::DLC::PackNames& TrackingAssetDownloader::GetDownloadedPacks() {
    return _wrappedLoader->GetDownloadedPacks();
}

void TrackingAssetDownloader::Reset() {
    _wrappedLoader->Reset();
}

// Gives null before the first request, or if the factory's object is not an IRequestEvent. The
// pointer is borrowed from _requestEvent and must not be kept past the next request.
IRequestEvent* TrackingAssetDownloader::CurrentEvent() {
    return dynamic_cast<IRequestEvent*>(_requestEvent.Get());
}

void TrackingAssetDownloader::OnStatusChanged(OperationStatus status) {
    // Intermediate states such as Executing leave the event open.
    if (status != OperationStatus::Finalized)
        return;
    if (IRequestEvent* event = CurrentEvent())
        event->Success();
}

void TrackingAssetDownloader::OnError(const ferrox::ExceptionRef& error) {
    if (IRequestEvent* event = CurrentEvent())
        event->Failure(error);
}

} // namespace Vorn::Tarnwick::Services::Analytics::DLC
