// Vorn.ClientKit.DLC.PackListLoader: the downloading operation of several packs. One pack loader
// per pack, run one after another in request order; it finalizes when every requested pack was
// loaded (a failing pack is retried by its loader, never skipped). Progress never goes down.
#pragma once

#include "DLC/Downloading.h"

#include <map>

namespace Vorn::ClientKit::DLC {

class PackListLoader final : public IAssetsDownloading,
                             public std::enable_shared_from_this<PackListLoader> {
public:
    static std::shared_ptr<PackListLoader> Create(const PackNames& packs,
                                                  const PackLoaderFactory& packLoaderFactory);

    OperationStatus Status() override { return _status; }
    int add_OnStatusChanged(StatusHandler handler) override;
    void remove_OnStatusChanged(int handle) override;
    void Terminate() override { Terminate(nullptr); }
    // Ends for good; the callback (when given) gets this operation before the change is raised.
    void Terminate(const std::function<void(PackListLoader&)>& onTerminated);
    void Execute();
    float Progress() override;
    std::int64_t TotalSize() override;
    const char* Name() const { return "PackListLoader"; }
    const char* Code() const { return "LDPAKLST"; }
    const char* ProgressLabelLocalized() const { return "Loading Content"; }

    int add_onError(ErrorHandler handler) override;
    void remove_onError(int handle) override;
    void StartDownloading() override;
    void StopDownloading() override;
    void InvalidateDownloading() override;
    PackNames GetLoadedPacks() override { return _packsFinalized; }
    PackNames GetRemainingPacks() override;

private:
    PackListLoader() = default;
    void ChangeStatus(OperationStatus status);
    void OnChildStatus(IAssetsDownloading* child, OperationStatus status);
    // A pack's error is the list's error.
    void OnPackLoadError(const ferrox::ExceptionRef& error);

    PackNames _packsRequested;
    PackNames _packsFinalized;
    std::map<IAssetsDownloading*, std::string> _packNames;
    std::vector<std::shared_ptr<IAssetsDownloading>> _packsQueue;
    bool _active = false;
    OperationStatus _status = OperationStatus::Pending;
    bool _dead = false;
    float _currentProgress = 0;
    std::vector<std::pair<int, StatusHandler>> OnStatusChanged;
    std::vector<std::pair<int, ErrorHandler>> onError;
    int _nextHandle = 1;
};

} // namespace Vorn::ClientKit::DLC
