/*
 * Holds three pack operations that report through numbered status handlers. PackLoader chains
 * check, download, decompression, load and a closing delay, after which HandleLoadFinished either
 * publishes the pack or schedules a retry. PackLoaderSim only adds up tick time until it reaches a
 * target. PackCacher builds a list of steps, and RunStep starts each one from the end of the one
 * before. PackLoader and PackCacher each keep a counter, _chain and _run, that moves on with every
 * start; the end callback of a chain or step carries the value it was made with and is ignored
 * once that is stale.
 */
#include "DLC/Packs/PackLoader.h"

#include "Foundation/Async/AOps/Chaining.h"
#include "Foundation/Async/AOps/OperationCanceledException.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/String.h"

#include <algorithm>
#include <random>

namespace Vorn::ClientKit::DLC {

using AOps::IOperation;

namespace {

// Links two operations where the second needs nothing from the first but its end. Both result
// mappers give None, since the callers here use only the chain's finish and its exception.
template <class S>
std::shared_ptr<IOperation> Then(const std::shared_ptr<IOperation>& first,
                                 std::function<std::shared_ptr<S>()> next) {
    using Chain = AOps::Impl::IntegratedChainOperation<IOperation, S, AOps::None, AOps::None>;
    return Chain::Create(
        first, [next](const std::shared_ptr<IOperation>&) { return next(); },
        [](const std::shared_ptr<IOperation>&, const std::shared_ptr<S>&) { return AOps::None{}; },
        [](const std::shared_ptr<IOperation>&, const std::shared_ptr<S>&) { return AOps::None{}; });
}

// A null error means success and so does not count as a cancellation.
bool IsCancellation(const ferrox::ExceptionRef& error) {
    return error != nullptr &&
           ferrox::IsInstanceOf(error.Get(), ferrox::ClassOf<System::OperationCanceledException>());
}

// The arguments are passed on as lvalues rather than forwarded, so one handler cannot move a value
// away from the next.
template <class H, class... A> void Raise(const std::vector<std::pair<int, H>>& list, A&&... a) {
    const auto handlers = list; // a handler may subscribe or unsubscribe
    for (const auto& [handle, handler] : handlers)
        if (handler)
            handler(a...);
}

// An operation finished by its owner.
class ManualOperation final : public IOperation {
public:
    void add_finished(AOps::Callback callback) override { _finished.Add(std::move(callback)); }
    void remove_finished(const AOps::Callback& callback) override { _finished.Remove(callback); }
    bool isFinished() override { return _finished.IsFinished(); }
    AOps::Error exception() override { return _exception; }
    void Cancel() override { Finish(AOps::NewOperationCanceled()); }
    // The first call decides the outcome; a later Finish or Cancel changes nothing, so the stored
    // error stays the one the callbacks saw.
    void Finish(AOps::Error error) {
        if (_finished.IsFinished())
            return;
        // Stored before the event fires, because callbacks read exception() as soon as they run.
        _exception = std::move(error);
        _finished.Finish();
    }

private:
    AOps::FinishedEvent _finished;
    AOps::Error _exception;
};

} // namespace

// The steps of one chain, filled in as each step starts. A null member means that the step has not
// been reached, which CurrentLoadProgress counts as 0.
struct PackLoader::LoadOperations {
    std::shared_ptr<AssetBundlePacks::PackCheckOperation> check;
    std::shared_ptr<AssetBundlePacks::PackDownloadOperation> download;
    std::shared_ptr<AssetBundlePacks::PackDecompressOperation> decompress;
    std::shared_ptr<AssetBundlePacks::PackLoadOperation> load;
};

std::shared_ptr<PackLoader> PackLoader::Create(std::string packHashedName,
                                               std::string packOnlineDir, std::int64_t packSize,
                                               const PackHandlerFactory& packHandlerFactory,
                                               std::shared_ptr<IPackAssetsProvider> provider,
                                               std::shared_ptr<IPacksCache> packsCache,
                                               DelayOperationFactory delayOperationFactory,
                                               RetryScheduler retryScheduler) {
    std::shared_ptr<PackLoader> loader(new PackLoader());
    loader->_packHashedName = std::move(packHashedName);
    loader->_packOnlineDir = std::move(packOnlineDir);
    loader->_packSize = packSize;
    // Reads the members, not the parameters, because the strings were moved out of the parameters
    // just above.
    loader->_packHandler =
        packHandlerFactory(loader->_packHashedName + ".ondra3d", loader->_packOnlineDir);
    loader->_provider = std::move(provider);
    loader->_packsCache = std::move(packsCache);
    loader->_delayOperationFactory = std::move(delayOperationFactory);
    loader->_retryScheduler = std::move(retryScheduler);
    return loader;
}

int PackLoader::add_OnStatusChanged(StatusHandler handler) {
    OnStatusChanged.emplace_back(_nextHandle, std::move(handler));
    return _nextHandle++;
}
void PackLoader::remove_OnStatusChanged(int handle) {
    std::erase_if(OnStatusChanged, [handle](const auto& e) { return e.first == handle; });
}
int PackLoader::add_onError(ErrorHandler handler) {
    onError.emplace_back(_nextHandle, std::move(handler));
    return _nextHandle++;
}
void PackLoader::remove_onError(int handle) {
    std::erase_if(onError, [handle](const auto& e) { return e.first == handle; });
}

// A terminated loader keeps its last status and raises nothing more.
void PackLoader::ChangeStatus(OperationStatus status) {
    if (_dead || _status == status)
        return;
    _status = status;
    Raise(OnStatusChanged, status);
}

void PackLoader::StartDownloading() {
    if (_dead || _finishedLoading)
        return;
    // Each start gets its own set, so a lambda left over from an older chain writes into that
    // chain's set and not into the current one.
    auto ops = std::make_shared<LoadOperations>();
    // The step lambdas capture the handler and the delay factory instead of the loader, so the
    // chain neither keeps the loader alive nor depends on it still existing.
    std::shared_ptr<IPackHandler> handler = _packHandler;
    DelayOperationFactory delay = _delayOperationFactory;
    ops->check = handler->CheckOnline();
    // The lambda stores the operation as well as returning it; without the stored pointer progress
    // could not be read while the step runs.
    auto downloaded = Then<AssetBundlePacks::PackDownloadOperation>(
        ops->check, [ops, handler] { return ops->download = handler->Download(); });
    auto decompressed = Then<AssetBundlePacks::PackDecompressOperation>(
        downloaded, [ops, handler] { return ops->decompress = handler->Decompress(); });
    auto loaded = Then<AssetBundlePacks::PackLoadOperation>(
        decompressed, [ops, handler] { return ops->load = handler->Load(); });
    // The delay is the last link, so the pack is published and Finalized raised only after it has
    // ended.
    auto chain = Then<IOperation>(loaded, [delay] { return delay(); });
    const std::uint64_t id = ++_chain;
    _loadOperation = chain;
    _loadOperations = ops;
    // Raised before the end is subscribed to, so Finalized cannot come ahead of Executing. If a
    // status handler stops the loader here, _chain has moved past id and this chain's end is
    // ignored.
    ChangeStatus(OperationStatus::Executing);
    std::weak_ptr<PackLoader> weak = weak_from_this();
    chain->add_finished([weak, id] {
        if (auto alive = weak.lock())
            alive->HandleLoadFinished(id);
    });
}

void PackLoader::HandleLoadFinished(std::uint64_t chain) {
    // Drops the end of a replaced or stopped chain, and also that of a chain still running when
    // InvalidateDownloading finalized the loader.
    if (_dead || _status == OperationStatus::Finalized || !_loadOperation || chain != _chain)
        return;
    const AOps::Error error = _loadOperation->exception();
    if (!error) {
        _retryPause = kFirstRetryPause;
        std::shared_ptr<IPack> pack =
            _loadOperations->load ? _loadOperations->load->result() : nullptr;
        // Provider, cache and _finishedLoading are all updated before the status is raised, so a
        // Finalized handler already finds the pack in GetLoadedPacks.
        _provider->AddPack(pack);
        _packsCache->Add(_packHashedName);
        _finishedLoading = true;
        ChangeStatus(OperationStatus::Finalized);
        return;
    }
    // Handlers hear of cancellations too, but only other errors go on to the log and the retry.
    // The error is a local copy, so it outlives _loadOperation if a handler starts a new chain.
    Raise(onError, error);
    if (IsCancellation(error))
        return;
    OndraEngine::Debug::LogError(ferrox::NewString("Loading pack " + _packHashedName + " failed: " +
                                                   ferrox::ExceptionMessage(error.Get()))
                                     .Get());
    // Retry after a pause that doubles up to a minute; a success resets it.
    const float pause = _retryPause;
    // Successive failures wait 1, 2, 4, 8, 16, 32 and then 60 seconds, since 64 is capped.
    _retryPause = std::min(_retryPause * 2, kLongestRetryPause);
    std::weak_ptr<PackLoader> weak = weak_from_this();
    _retryScheduler(pause, [weak, chain] {
        auto alive = weak.lock();
        // The retry goes ahead only if nothing happened during the pause: a stop or a manual start
        // changes _chain, and InvalidateDownloading leaves the status Finalized.
        if (alive && alive->_chain == chain && alive->_status == OperationStatus::Executing)
            alive->StartDownloading();
    });
}

void PackLoader::StopDownloading() {
    if (_dead)
        return;
    // The cancel has to come before the counter moves: HandleLoadFinished would otherwise take the
    // cancellation for the end of an old chain, and onError would not hear of it.
    if (_loadOperation && !_loadOperation->isFinished())
        _loadOperation->Cancel();
    ++_chain; // a scheduled retry of the stopped chain does not start
    ChangeStatus(OperationStatus::Pending);
}

// Finishes without a load when the cache already lists the pack. Nothing is handed to the provider
// on this path.
void PackLoader::InvalidateDownloading() {
    if (_dead || !_packsCache->IsCached(_packHashedName))
        return;
    _finishedLoading = true;
    ChangeStatus(OperationStatus::Finalized);
}

PackNames PackLoader::GetLoadedPacks() {
    return _finishedLoading ? PackNames{_packHashedName} : PackNames{};
}
PackNames PackLoader::GetRemainingPacks() {
    return _finishedLoading ? PackNames{} : PackNames{_packHashedName};
}

PackLoader::LoadProgress PackLoader::CurrentLoadProgress() const {
    LoadProgress progress;
    if (!_loadOperations)
        return progress;
    const LoadOperations& ops = *_loadOperations;
    // Counts as complete once the check exists, that is from the start of the chain, so it adds
    // its whole weight at once.
    progress.check = ops.check ? 1.0f : 0.0f;
    if (ops.download)
        if (auto p = ops.download->progress())
            progress.download = p->fraction();
    // Decompression and load may have no fraction to give yet, which is read as 0.
    if (ops.decompress)
        if (auto p = ops.decompress->progress())
            progress.decompress = p->fraction().value_or(0.0f);
    if (ops.load)
        if (auto p = static_cast<AOps::IProgress<AssetBundlePacks::BundleProgress>&>(*ops.load)
                         .progress())
            progress.load = p->fraction().value_or(0.0f);
    return progress;
}

float PackLoader::Progress() {
    if (_dead)
        return 1.0f;
    if (!_loadOperation)
        return 0.0f;
    const LoadProgress p = CurrentLoadProgress();
    // Halfway through the download this gives 0.05 + 0.8 * 0.5 = 0.45. A retry replaces
    // _loadOperations, so the value drops back to the check's 0.05.
    return 0.05f * p.check + 0.8f * p.download + 0.1f * p.decompress + 0.05f * p.load;
}

PackLoaderSim::PackLoaderSim(std::string packRequested,
                             const std::function<void(std::function<void(float)>)>& subscribeTick,
                             std::shared_ptr<IPacksCache> cache,
                             std::shared_ptr<IPackAssetsProvider> provider, float randomFraction)
    : _packRequested(std::move(packRequested)), _cache(std::move(cache)),
      _provider(std::move(provider)) {
    if (randomFraction < 0) {
        std::random_device device;
        std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
        std::mt19937 engine(device());
        randomFraction = uniform(engine);
    }
    // A fraction of 0.25 gives 2 + 0.25 * 2 = 2.5 seconds; anything above 1 is treated as 1.
    _targetTime = MIN_TIME + std::min(randomFraction, 1.0f) * (MAX_TIME - MIN_TIME);
    // The tick handler holds a raw this and is not unsubscribed. The weak token expires with the
    // object, after which ticks do nothing.
    std::weak_ptr<bool> alive = _alive;
    subscribeTick([this, alive](float seconds) {
        if (alive.lock())
            HandleTick(seconds);
    });
}

int PackLoaderSim::add_OnStatusChanged(StatusHandler handler) {
    OnStatusChanged.emplace_back(_nextHandle, std::move(handler));
    return _nextHandle++;
}
void PackLoaderSim::remove_OnStatusChanged(int handle) {
    std::erase_if(OnStatusChanged, [handle](const auto& e) { return e.first == handle; });
}
int PackLoaderSim::add_onError(ErrorHandler handler) {
    onError.emplace_back(_nextHandle, std::move(handler));
    return _nextHandle++;
}
void PackLoaderSim::remove_onError(int handle) {
    std::erase_if(onError, [handle](const auto& e) { return e.first == handle; });
}
void PackLoaderSim::ChangeStatus(OperationStatus status) {
    if (_status == status)
        return;
    _status = status;
    Raise(OnStatusChanged, status);
}
void PackLoaderSim::Terminate() {
    ferrox::Throw<System::InvalidOperationException>("PackLoaderSim cannot be terminated");
}
void PackLoaderSim::StartDownloading() {
    if (_finishedLoading)
        return;
    _downloading = true;
    ChangeStatus(OperationStatus::Executing);
}
// _timeTotal is kept, so a later start resumes: with a 3 second target, stopping after 2 seconds
// leaves 1 to go.
void PackLoaderSim::StopDownloading() {
    _downloading = false;
    ChangeStatus(OperationStatus::Pending);
}
// Clears _downloading so that later ticks return early, and updates cache and flags before
// handlers hear of the change.
void PackLoaderSim::Finish() {
    _cache->Add(_packRequested);
    _downloading = false;
    _finishedLoading = true;
    ChangeStatus(OperationStatus::Finalized);
}
void PackLoaderSim::InvalidateDownloading() {
    if (_cache->IsCached(_packRequested))
        Finish();
}
void PackLoaderSim::HandleTick(float seconds) {
    if (!_downloading)
        return;
    _timeTotal += seconds;
    if (_timeTotal >= _targetTime)
        Finish();
}
float PackLoaderSim::Progress() {
    // The target is at least MIN_TIME, so the divisor is not zero; the last tick may overshoot it,
    // hence the clamp.
    return std::clamp(_timeTotal / _targetTime, 0.0f, 1.0f);
}
PackNames PackLoaderSim::GetLoadedPacks() {
    return _finishedLoading ? PackNames{_packRequested} : PackNames{};
}
PackNames PackLoaderSim::GetRemainingPacks() {
    return _finishedLoading ? PackNames{} : PackNames{_packRequested};
}

// Holds a function rather than an operation, so the work begins only when RunStep reaches the
// step.
struct PackCacher::Step {
    std::function<std::shared_ptr<IOperation>()> start;
    bool counts = false; // a pack's check-and-load step
};

std::shared_ptr<PackCacher> PackCacher::Create(std::shared_ptr<IAssetsMap> assetsMap,
                                               std::string onlineDir,
                                               PackHandlerFactory packsHandlerFactory,
                                               std::shared_ptr<IPacksCache> packsCache,
                                               std::shared_ptr<IPackAssetsProvider> provider,
                                               DelayOperationFactory delayOperationFactory) {
    std::shared_ptr<PackCacher> cacher(new PackCacher());
    cacher->_assetsMap = std::move(assetsMap);
    cacher->_onlineDir = std::move(onlineDir);
    cacher->_packsHandlerFactory = std::move(packsHandlerFactory);
    cacher->_packsCache = std::move(packsCache);
    cacher->_packAssetsProvider = std::move(provider);
    cacher->_delayOperationFactory = std::move(delayOperationFactory);
    return cacher;
}

int PackCacher::add_OnStatusChanged(StatusHandler handler) {
    OnStatusChanged.emplace_back(_nextHandle, std::move(handler));
    return _nextHandle++;
}
void PackCacher::remove_OnStatusChanged(int handle) {
    std::erase_if(OnStatusChanged, [handle](const auto& e) { return e.first == handle; });
}
void PackCacher::ChangeStatus(OperationStatus status) {
    if (_status == status)
        return;
    _status = status;
    Raise(OnStatusChanged, status);
}
void PackCacher::Terminate() {
    ferrox::Throw<System::InvalidOperationException>("PackCacher cannot be terminated");
}

float PackCacher::Progress() const {
    if (!_running && _status != OperationStatus::Finalized)
        return 0.0f;
    // An empty pack list stays at 0 even once finalized, which also avoids dividing by zero. With
    // 3 of 12 packs done the result is 0.25.
    if (_progress.toLoad <= 0)
        return 0.0f;
    return static_cast<float>(_progress.loaded) / static_cast<float>(_progress.toLoad);
}

void PackCacher::Execute() {
    ChangeStatus(OperationStatus::Executing);
    // From here on, step callbacks of an earlier run no longer match _run and cannot advance the
    // new list.
    const std::uint64_t run = ++_run;
    const std::vector<std::string> packs = _assetsMap->AllPacksWithHashedName();
    _steps.clear();
    _progress = {0, static_cast<std::int32_t>(packs.size())};
    _delaysRequested = 0;
    DelayOperationFactory delay = _delayOperationFactory;
    // Counts when the step starts, not when it is queued. A raw this is enough because the cacher
    // owns the steps and starts them itself; a shared pointer would make it own itself.
    auto delayStep = [this, delay] {
        ++_delaysRequested;
        return delay();
    };
    _steps.push_back(std::make_shared<Step>(Step{delayStep, false}));
    std::shared_ptr<IPacksCache> cache = _packsCache;
    std::shared_ptr<IPackAssetsProvider> provider = _packAssetsProvider;
    for (std::size_t i = 0; i < packs.size(); ++i) {
        const std::string name = packs[i];
        std::shared_ptr<IPackHandler> handler = _packsHandlerFactory(name + ".ondra3d", _onlineDir);
        auto checkAndLoad = [handler, cache, provider, name]() -> std::shared_ptr<IOperation> {
            // Check and load are nested callbacks, so this operation stands for both and gives
            // RunStep a single end to wait for.
            auto step = std::make_shared<ManualOperation>();
            auto check = handler->CheckReady();
            AssetBundlePacks::PackCheckOperation* rawCheck = check.get();
            static_cast<IOperation&>(*check).add_finished([=] {
                (void)check; // kept alive until it has finished
                if (AOps::Error error = rawCheck->exception()) {
                    step->Finish(error); // a failing check ends the whole run
                    return;
                }
                auto result = rawCheck->result();
                // A pack that is not ready ends its step without an error, so the run moves on to
                // the next one.
                if (!result || result->packState() != AssetBundlePacks::PackState::Ready) {
                    step->Finish({});
                    return;
                }
                auto load = handler->Load();
                AssetBundlePacks::PackLoadOperation* rawLoad = load.get();
                static_cast<IOperation&>(*load).add_finished([=] {
                    (void)load;
                    if (!rawLoad->exception()) {
                        cache->Add(name);
                        provider->AddPack(rawLoad->result());
                    }
                    step->Finish({}); // a failed load only skips the pack
                });
            });
            return step;
        };
        _steps.push_back(std::make_shared<Step>(Step{checkAndLoad, true}));
        // Adds a delay after packs 0, 20, 40 and so on. With 45 packs that makes three, plus the
        // leading one, so delaysRequested ends at 4.
        if (i % 20 == 0)
            _steps.push_back(std::make_shared<Step>(Step{delayStep, false}));
    }
    _running = true;
    RunStep(run, 0);
}

void PackCacher::RunStep(std::uint64_t run, std::size_t index) {
    if (run != _run)
        return;
    if (index >= _steps.size()) {
        HandlePackCacheFinish(run, {});
        return;
    }
    std::shared_ptr<Step> step = _steps[index];
    // _current keeps the operation alive while it runs, which is what lets the callback below use
    // a raw pointer.
    _current = step->start();
    std::weak_ptr<PackCacher> weak = weak_from_this();
    IOperation* raw = _current.get();
    const bool counts = step->counts;
    _current->add_finished([weak, run, index, raw, counts] {
        auto alive = weak.lock();
        if (!alive || alive->_run != run)
            return;
        // Read before RunStep is called again, because that call replaces _current, the owner raw
        // relies on.
        if (AOps::Error error = raw->exception()) {
            alive->HandlePackCacheFinish(run, error);
            return;
        }
        // Packs that were not ready or failed to load count as well, so loaded reaches toLoad at
        // the end of a full run. Delay steps do not count.
        if (counts)
            ++alive->_progress.loaded;
        alive->RunStep(run, index + 1);
    });
}

// Ends the run in one of two ways. Without an error it finalizes; with one it starts over at once,
// with loaded back at 0 and the status still Executing, so status handlers are not told of the
// restart.
void PackCacher::HandlePackCacheFinish(std::uint64_t run, const AOps::Error& error) {
    if (run != _run)
        return;
    if (!error) {
        _running = false;
        ChangeStatus(OperationStatus::Finalized);
        return;
    }
    Execute(); // a new pack list, new handlers, a new run
}

} // namespace Vorn::ClientKit::DLC
