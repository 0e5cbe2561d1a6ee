// Vorn.ClientKit.DLC.DownloadingOperation: a downloading operation of the assets downloader as
// the client kit's operation, for queues and the downloading dialog. The downloader already runs
// it in its priority queue; executing it starts it (again) only when it is pending.
#pragma once

#include "ClientKit/Operations/IOperation.h"
#include "DLC/Downloading.h"

#include <memory>

namespace ferrox {
class Image;
}

namespace Vorn::ClientKit::DLC {

#define VORN_DOWNLOADINGOPERATION_FIELDS(F)                                                        \
    F(ferrox::Ref<System::Object>, _queue, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::StatusChangedHandler>, OnStatusChanged,           \
      ferrox::kFieldPublic)

class DownloadingOperation final : public System::Object, public Operations::IOperation {
    FERROX_CLASS(DownloadingOperation, System::Object)
public:
    VORN_DOWNLOADINGOPERATION_FIELDS(FERROX_DECLARE_FIELD)
    DownloadingOperation() = default;
    ~DownloadingOperation() override;
    static ferrox::Ref<DownloadingOperation> New(std::shared_ptr<IAssetsDownloading> downloading);

    void add_OnStatusChanged(ferrox::Ref<Operations::StatusChangedHandler> value) override;
    void remove_OnStatusChanged(ferrox::Ref<Operations::StatusChangedHandler> value) override;
    void Execute() override;
    // Ends the download for good, whatever the downloading operation does with its own
    // termination: Finalized from then on (raised once), then onTerminated (when given) gets
    // this operation.
    void Terminate(ferrox::Ref<Operations::TerminatedHandler> onTerminated) override;
    void Assign(ferrox::Ref<System::Object> queue) override { _queue = std::move(queue); }
    Operations::OperationStatus Status() override {
        return _terminated ? Operations::OperationStatus::Finalized : _downloading->Status();
    }
    ferrox::StringRef Name() override;
    ferrox::StringRef Code() override;
    ferrox::Ref<System::Object> Queue() override { return _queue; }
    std::int64_t TotalSize() override { return _downloading->TotalSize(); }
    float Progress() override { return _downloading->Progress(); }
    ferrox::StringRef ProgressLabelLocalized() override;

    const std::shared_ptr<IAssetsDownloading>& downloading() const { return _downloading; }

private:
    void Relay(Operations::OperationStatus status);
    void RaiseStatusChanged(Operations::OperationStatus status);
    std::shared_ptr<IAssetsDownloading> _downloading;
    int _statusHandle = 0;
    bool _terminated = false;
};

void RegisterDownloadingOperationClasses(ferrox::Image& image);

} // namespace Vorn::ClientKit::DLC
