/*
 * Wraps an assets downloader so that a download request also starts a request event and reports
 * how the request ended. A request makes its event first and then goes to the wrapped downloader.
 * If an unfinished operation comes back, its status and error handlers lead to the private
 * OnStatusChanged and OnError, which pass the outcome to the stored event. The operation itself is
 * returned unchanged, so callers drive it directly.
 */
#include "DLC/Registration/RequestTracking.h"

namespace Vorn::ClientKit::DLC {

std::shared_ptr<TrackingAssetDownloader>
TrackingAssetDownloader::Create(std::shared_ptr<IAssetsDownloader> wrappedLoader,
                                RequestEventFactory eventFactory) {
    // The constructor is private, so make_shared cannot reach it. The object must still be owned
    // by a shared_ptr, because RequestDownloading calls weak_from_this.
    std::shared_ptr<TrackingAssetDownloader> tracking(new TrackingAssetDownloader());
    tracking->_wrappedLoader = std::move(wrappedLoader);
    tracking->_eventFactory = std::move(eventFactory);
    return tracking;
}

std::shared_ptr<IAssetsDownloading>
TrackingAssetDownloader::RequestDownloading(AssetType type, const std::string& name,
                                            const OptionalString& packContext,
                                            QueuePriority priority, QueuePosition position) {
    // Made before the wrapped call, so the event covers the time spent inside it. A pack named
    // "ui" gives the id "ui:Pack".
    _requestEvent = _eventFactory(name + ":" + AssetTypeName(type));
    std::shared_ptr<IAssetsDownloading> operation =
        _wrappedLoader->RequestDownloading(type, name, packContext, priority, position);
    // A finalized operation has no further status change to wait for, so handlers are attached
    // just to one still under way.
    if (operation && operation->Status() != OperationStatus::Finalized) {
        // The operation may outlive this downloader: its handlers hold it weakly.
        std::weak_ptr<TrackingAssetDownloader> self = weak_from_this();
        operation->add_OnStatusChanged([self](OperationStatus status) {
            if (auto tracking = self.lock())
                tracking->OnStatusChanged(status);
        });
        operation->add_onError([self](const ferrox::ExceptionRef& error) {
            if (auto tracking = self.lock())
                tracking->OnError(error);
        });
        return operation;
    }
    // Reached with a null or already finalized operation. The factory may have returned no event,
    // hence the check.
    if (_requestEvent)
        _requestEvent->Success();
    return operation;
}

void TrackingAssetDownloader::OnStatusChanged(OperationStatus status) {
    // Intermediate statuses such as Executing are ignored; reaching Finalized is what counts as
    // the end.
    if (status == OperationStatus::Finalized && _requestEvent)
        _requestEvent->Success();
}

void TrackingAssetDownloader::OnError(const ferrox::ExceptionRef& error) {
    if (_requestEvent)
        _requestEvent->Failure(error);
}

} // namespace Vorn::ClientKit::DLC
