// Vorn.ClientKit.DLC pack loading: the pack loader brings one pack onto the device and into
// memory through its pack handler (online check, download, decompression, load, then one
// frame), weighted progress over the four steps, a retry after a failure with a pause doubling
// from 1 s to 60 s; the loaded pack goes to the pack assets provider and the packs cache. The
// simulated loader loads nothing and marks the pack cached after a random 2 to 4 s. The pack
// cacher loads, at start-up, every declared pack already ready on the device. Main thread only.
#pragma once

#include "AssetBundlePacks/PackHandler.h"
#include "DLC/AssetsMap.h"
#include "DLC/Downloading.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::ClientKit::DLC {

using AssetBundlePacks::IPack;
using AssetBundlePacks::IPackHandler;
using AssetBundlePacks::PackHandlerFactory;

// Where loaded packs go (the pack assets provider).
class IPackAssetsProvider {
public:
    virtual ~IPackAssetsProvider() = default;
    virtual void AddPack(const std::shared_ptr<IPack>& pack) = 0;
    virtual void RemovePack(const std::shared_ptr<IPack>& pack) = 0;
};

// Runs the action after that many seconds (on the main thread).
using RetryScheduler = std::function<void(float seconds, std::function<void()> action)>;

class PackLoader final : public IAssetsDownloading,
                         public std::enable_shared_from_this<PackLoader> {
public:
    struct LoadProgress {
        float check = 0, download = 0, decompress = 0, load = 0;
    };
    static constexpr float kFirstRetryPause = 1.0f;
    static constexpr float kLongestRetryPause = 60.0f;

    // The handler is made once, for "<hashed name>.ondra3d" in the online folder.
    static std::shared_ptr<PackLoader>
    Create(std::string packHashedName, std::string packOnlineDir, std::int64_t packSize,
           const PackHandlerFactory& packHandlerFactory,
           std::shared_ptr<IPackAssetsProvider> provider, std::shared_ptr<IPacksCache> packsCache,
           DelayOperationFactory delayOperationFactory, RetryScheduler retryScheduler);

    OperationStatus Status() override { return _status; }
    int add_OnStatusChanged(StatusHandler handler) override;
    void remove_OnStatusChanged(int handle) override;
    // Ignores everything afterwards (the running chain is left alone); progress is then 1.
    void Terminate() override { _dead = true; }
    void Execute() { StartDownloading(); }
    // 0.05 check + 0.8 download + 0.1 decompress + 0.05 load.
    float Progress() override;
    std::int64_t TotalSize() override { return _packSize; }
    const char* Name() const { return "PackLoader"; }
    const char* Code() const { return "LDPAK"; }
    const char* ProgressLabelLocalized() const { return "Loading Content"; }
    int add_onError(ErrorHandler handler) override;
    void remove_onError(int handle) override;
    void StartDownloading() override;
    // Cancels the running chain (onError gets the cancellation; no retry).
    void StopDownloading() override;
    void InvalidateDownloading() override;
    PackNames GetLoadedPacks() override;
    PackNames GetRemainingPacks() override;

    LoadProgress CurrentLoadProgress() const;
    // The pause before the next retry.
    float retryPause() const { return _retryPause; }

private:
    struct LoadOperations;
    PackLoader() = default;
    void ChangeStatus(OperationStatus status);
    void HandleLoadFinished(std::uint64_t chain);

    std::string _packHashedName;
    std::string _packOnlineDir;
    std::int64_t _packSize = 0;
    std::shared_ptr<IPackHandler> _packHandler;
    std::shared_ptr<IPackAssetsProvider> _provider;
    std::shared_ptr<IPacksCache> _packsCache;
    DelayOperationFactory _delayOperationFactory;
    RetryScheduler _retryScheduler;
    std::shared_ptr<AOps::IOperation> _loadOperation;
    std::shared_ptr<LoadOperations> _loadOperations;
    std::uint64_t _chain = 0; // which chain is current; ends of older ones are ignored
    float _retryPause = kFirstRetryPause;
    bool _finishedLoading = false;
    bool _dead = false;
    OperationStatus _status = OperationStatus::Pending;
    std::vector<std::pair<int, StatusHandler>> OnStatusChanged;
    std::vector<std::pair<int, ErrorHandler>> onError;
    int _nextHandle = 1;
};

class PackLoaderSim final : public IAssetsDownloading {
public:
    static constexpr float MIN_TIME = 2.0f;
    static constexpr float MAX_TIME = 4.0f;
    // The tick source calls the handler each frame with the frame's seconds. The random
    // fraction (0..1) picks the time; a negative one draws it.
    PackLoaderSim(std::string packRequested,
                  const std::function<void(std::function<void(float)>)>& subscribeTick,
                  std::shared_ptr<IPacksCache> cache, std::shared_ptr<IPackAssetsProvider> provider,
                  float randomFraction = -1.0f);

    OperationStatus Status() override { return _status; }
    int add_OnStatusChanged(StatusHandler handler) override;
    void remove_OnStatusChanged(int handle) override;
    // Raises System.InvalidOperationException.
    void Terminate() override;
    void Execute() { StartDownloading(); }
    float Progress() override;
    std::int64_t TotalSize() override { return 0; }
    const char* Name() const { return "PackLoaderSim"; }
    const char* Code() const { return "LDPAKSIM"; }
    const char* ProgressLabelLocalized() const { return "Loading Content"; }
    int add_onError(ErrorHandler handler) override;
    void remove_onError(int handle) override;
    void StartDownloading() override;
    void StopDownloading() override;
    void InvalidateDownloading() override;
    PackNames GetLoadedPacks() override;
    PackNames GetRemainingPacks() override;

    void HandleTick(float seconds);
    float targetTime() const { return _targetTime; }

private:
    void Finish();
    void ChangeStatus(OperationStatus status);
    std::string _packRequested;
    bool _downloading = false;
    bool _finishedLoading = false;
    float _targetTime = 0;
    float _timeTotal = 0;
    std::shared_ptr<IPacksCache> _cache;
    std::shared_ptr<IPackAssetsProvider> _provider;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    OperationStatus _status = OperationStatus::Pending;
    std::vector<std::pair<int, StatusHandler>> OnStatusChanged;
    std::vector<std::pair<int, ErrorHandler>> onError;
    int _nextHandle = 1;

public:
    ~PackLoaderSim() override { *_alive = false; }
};

// Loads every declared pack that is ready on the device, one at a time, with a frame between
// every twenty packs; a failing readiness check starts it all again.
class PackCacher final : public std::enable_shared_from_this<PackCacher> {
public:
    struct PackListLoadProgress {
        std::int32_t loaded = 0;
        std::int32_t toLoad = 0;
    };
    static std::shared_ptr<PackCacher>
    Create(std::shared_ptr<IAssetsMap> assetsMap, std::string onlineDir,
           PackHandlerFactory packsHandlerFactory, std::shared_ptr<IPacksCache> packsCache,
           std::shared_ptr<IPackAssetsProvider> packAssetsProvider,
           DelayOperationFactory delayOperationFactory);

    using StatusHandler = std::function<void(OperationStatus)>;
    int add_OnStatusChanged(StatusHandler handler);
    void remove_OnStatusChanged(int handle);
    void Execute();
    // Raises System.InvalidOperationException: the cacher cannot be terminated.
    void Terminate();
    OperationStatus Status() const { return _status; }
    const char* Name() const { return "PackCacher"; }
    const char* Code() const { return "CACHPAKS"; }
    const char* ProgressLabelLocalized() const { return "Caching Content"; }
    std::int64_t TotalSize() const { return 0; }
    float Progress() const;
    PackListLoadProgress progress() const { return _progress; }
    // How many one-frame delays the current run asked for.
    int delaysRequested() const { return _delaysRequested; }

private:
    PackCacher() = default;
    void ChangeStatus(OperationStatus status);
    void RunStep(std::uint64_t run, std::size_t step);
    void HandlePackCacheFinish(std::uint64_t run, const AOps::Error& error);

    struct Step;
    std::shared_ptr<IAssetsMap> _assetsMap;
    std::string _onlineDir;
    PackHandlerFactory _packsHandlerFactory;
    std::shared_ptr<IPacksCache> _packsCache;
    std::shared_ptr<IPackAssetsProvider> _packAssetsProvider;
    DelayOperationFactory _delayOperationFactory;
    std::vector<std::shared_ptr<Step>> _steps;
    std::shared_ptr<AOps::IOperation> _current;
    std::uint64_t _run = 0;
    bool _running = false;
    PackListLoadProgress _progress;
    int _delaysRequested = 0;
    OperationStatus _status = OperationStatus::Pending;
    std::vector<std::pair<int, StatusHandler>> OnStatusChanged;
    int _nextHandle = 1;
};

} // namespace Vorn::ClientKit::DLC
