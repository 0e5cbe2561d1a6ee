// Vorn.ClientKit.DLC: what the pack loaders, the pack list loader, the pack cacher and the
// assets downloader stand on: the contract of a downloading operation, the in-memory record of
// the packs loaded in this run (PacksCache), and an operation that finishes one frame later
// (DelayOperation). Main thread only.
#pragma once

#include "ClientKit/Operations/IOperation.h"
#include "Foundation/Async/AOps/CoroutineStarter.h"
#include "Foundation/Async/AOps/Operations.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::ClientKit::DLC {

using PackNames = std::vector<std::string>;

using ClientKit::Operations::OperationStatus;

// A downloading operation. Pack names are hashed names (name, "_", hash). Its operation side is
// the client kit's (Status, status changes raised only on a change, Terminate); the members the
// assets downloader drives are declared here.
class IAssetsDownloading {
public:
    using ErrorHandler = std::function<void(const ferrox::ExceptionRef&)>;
    using StatusHandler = std::function<void(OperationStatus)>;
    virtual ~IAssetsDownloading() = default;
    virtual OperationStatus Status() = 0;
    // The handle removes the handler.
    virtual int add_OnStatusChanged(StatusHandler handler) = 0;
    virtual void remove_OnStatusChanged(int handle) = 0;
    // Ends the operation for good (Finalized).
    virtual void Terminate() = 0;
    // Fraction 0..1, and the bytes the operation downloads.
    virtual float Progress() = 0;
    virtual std::int64_t TotalSize() = 0;
    // Raised with each error of a pack load; the handle removes the handler.
    virtual int add_onError(ErrorHandler handler) = 0;
    virtual void remove_onError(int handle) = 0;
    virtual void StartDownloading() = 0;
    virtual void StopDownloading() = 0;
    virtual void InvalidateDownloading() = 0;
    virtual PackNames GetLoadedPacks() = 0;
    virtual PackNames GetRemainingPacks() = 0;
};

using PackLoaderFactory =
    std::function<std::shared_ptr<IAssetsDownloading>(const std::string& hashedPackName)>;
using PackListLoaderFactory =
    std::function<std::shared_ptr<IAssetsDownloading>(const PackNames& hashedPackNames)>;
using AssetsDownloadingFactory =
    std::function<std::shared_ptr<IAssetsDownloading>(const PackNames& hashedPackNames)>;

class IPacksCache {
public:
    using ChangedHandler = std::function<void()>;
    virtual ~IPacksCache() = default;
    virtual int add_onChanged(ChangedHandler handler) = 0;
    virtual void remove_onChanged(int handle) = 0;
    virtual void Add(const std::string& hashedPackName) = 0;
    virtual bool IsCached(const std::string& hashedPackName) = 0;
    virtual const PackNames& AllCached() = 0;
    virtual void Reset() = 0;
};

// The packs loaded in this run, in the order added, without duplicates; not persisted.
class PacksCache final : public IPacksCache {
public:
    int add_onChanged(ChangedHandler handler) override;
    void remove_onChanged(int handle) override;
    // A new name is appended and onChanged raised; a known one changes nothing.
    void Add(const std::string& hashedPackName) override;
    bool IsCached(const std::string& hashedPackName) override;
    const PackNames& AllCached() override { return _cache; }
    // Empties the list without raising onChanged.
    void Reset() override { _cache.clear(); }

private:
    PackNames _cache;
    std::vector<std::pair<int, ChangedHandler>> _onChanged;
    int _nextHandle = 1;
};

// Finishes one frame of the coroutine scheduler after it was made, unless cancelled first.
class DelayOperation final : public AOps::IOperation,
                             public std::enable_shared_from_this<DelayOperation> {
public:
    static std::shared_ptr<DelayOperation>
    Create(const std::shared_ptr<AOps::Coroutines::ICoroutineStarter>& starter);
    void add_finished(AOps::Callback callback) override { _finished.Add(std::move(callback)); }
    void remove_finished(const AOps::Callback& callback) override { _finished.Remove(callback); }
    bool isFinished() override { return _finished.IsFinished(); }
    AOps::Error exception() override { return _exception; }
    void Cancel() override;
    // The routine's step after the frame.
    void FinishAfterFrame();

private:
    AOps::FinishedEvent _finished;
    AOps::Error _exception;
};

using DelayOperationFactory = std::function<std::shared_ptr<AOps::IOperation>()>;

} // namespace Vorn::ClientKit::DLC
