/*
 * Takes one bundle file through checking, download, decompression and loading, and shares running
 * work and the loaded bundle between callers. The kept check result decides which step may start;
 * steps that succeed update it, and a step asked for in the wrong state returns an operation that
 * has already failed. Loading gives out handles over one shared holder, and the real bundle is
 * unloaded once the last handle is unloaded. Callbacks refer to the handler weakly, so pending
 * work does not keep it alive.
 */
#include "AssetBundles/BundleHandler.h"

#include "Foundation/Async/AOps/Chaining.h"
#include "Foundation/Async/AOps/Operation.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <algorithm>

namespace Vorn::AssetBundles {

using DownloadableFiles::IDownloadProgress;

// --- bundle holder and its handles ---------------------------------------------------------

IBundle& BundleHolder::BundleHandler::Bundle() {
    // An unloaded handle throws here even while other handles still use the same bundle.
    if (!_bundle)
        ferrox::corlib::ThrowInvalidOperation("The bundle handle has been unloaded");
    return *_bundle;
}
bool BundleHolder::BundleHandler::Contains(const std::string& name) {
    return Bundle().Contains(name);
}
ferrox::ObjectRef BundleHolder::BundleHandler::Load(const std::string& name,
                                                    const ferrox::Class* type) {
    return Bundle().Load(name, type);
}
std::vector<ferrox::ObjectRef> BundleHolder::BundleHandler::LoadAll(const ferrox::Class* type) {
    return Bundle().LoadAll(type);
}
Ptr<AssetLoad> BundleHolder::BundleHandler::LoadAsync(const std::string& name,
                                                      const ferrox::Class* type) {
    return Bundle().LoadAsync(name, type);
}
void BundleHolder::BundleHandler::Unload() {
    // A second Unload of the same handle does nothing, so the holder hears from each handle at
    // most once.
    if (!_bundle)
        return;
    _bundle = nullptr;
    // Moving the callback out also drops this handle's hold on the holder, which the callback
    // captured.
    if (auto onUnloaded = std::exchange(_onBundleHandlerUnloaded, {}))
        onUnloaded(this);
}

// Each handle's callback owns the holder, so the holder lives while a handle is still loaded. The
// holder keeps bare pointers to its handles in return, which avoids an ownership cycle. The holder
// itself must be owned by a shared_ptr for shared_from_this to work.
Ptr<IBundle> BundleHolder::Get() {
    std::shared_ptr<BundleHolder> self = shared_from_this();
    auto handle = std::make_shared<BundleHandler>(
        _bundle, [self](BundleHandler* h) { self->OnBundleHandlerUnloaded(h); });
    _bundleHandlers.push_back(handle.get());
    return handle;
}

// With two handles out, the first Unload leaves one in the list and returns; the second empties
// the list and unloads the real bundle.
void BundleHolder::OnBundleHandlerUnloaded(BundleHandler* handle) {
    _bundleHandlers.erase(std::remove(_bundleHandlers.begin(), _bundleHandlers.end(), handle),
                          _bundleHandlers.end());
    if (!_bundleHandlers.empty())
        return;
    if (Ptr<IBundle> bundle = std::exchange(_bundle, nullptr))
        bundle->Unload();
    // Told only after the bundle has been unloaded, because this callback lets the loader start a
    // new load.
    if (auto onUnloaded = std::exchange(_onBundleUnloaded, {}))
        onUnloaded();
}

// --- shared loader -------------------------------------------------------------------------

AsyncBundleLoader::AsyncBundleLoader(Factory asyncBundleFactory)
    : _asyncBundleFactory(std::move(asyncBundleFactory)), _state(std::make_shared<State>()) {}

// Turns the shared holder load into a load of the caller's own kind: progress passes through, and
// the result becomes a handle taken from the holder. A missing holder gives a null bundle.
Ptr<LoadOperation> AsyncBundleLoader::Handle(const Ptr<HolderLoad>& reference) {
    using T = HolderLoad;
    return AOps::Transformation::ToFunc(
        reference, [](const Ptr<T>& o) { return o->progress(); },
        [](const Ptr<T>& o) -> Ptr<IBundle> {
            std::shared_ptr<BundleHolder> holder = o->result();
            return holder ? holder->Get() : nullptr;
        });
}

// The counter is set while a load is running or its bundle is in use. The first call runs the
// factory; later calls only take another reference to the same load. A failed load or the unload
// of the last handle clears the counter, and the next call runs the factory again.
Ptr<LoadOperation> AsyncBundleLoader::Load() {
    if (!_state->counter) {
        Ptr<LoadOperation> load = _asyncBundleFactory();
        // The state owns the counter, which holds the load and its callbacks. A strong capture
        // would close that circle and none of them would be freed.
        std::weak_ptr<State> state = _state;
        using T = LoadOperation;
        Ptr<HolderLoad> holderLoad = AOps::Transformation::ToFunc(
            load, [](const Ptr<T>& o) { return o->progress(); },
            [state](const Ptr<T>& o) {
                // A load that ends with no bundle is a failed load: a holder of nothing could
                // never be unloaded, and the loader would stay busy with it for good.
                Ptr<IBundle> bundle = o->result();
                if (!bundle)
                    ferrox::corlib::ThrowInvalidOperation("The bundle load gave no bundle");
                return std::make_shared<BundleHolder>(std::move(bundle), [state] {
                    if (auto alive = state.lock())
                        alive->counter = nullptr;
                });
            });
        _state->counter = AOps::RefCounting::RefCount(holderLoad);
        HolderLoad* raw = holderLoad.get();
        // The counter has to be stored before this callback is added. A load that has already
        // failed clears it here; storing it afterwards would hand the failed load to later
        // callers.
        static_cast<AOps::IOperation&>(*holderLoad).add_finished([state, raw] {
            if (raw->exception())
                if (auto alive = state.lock())
                    alive->counter = nullptr; // the next Load starts a new load
        });
        // The shared counter stays empty so that the next call retries, while this caller gets the
        // failure through a counter of its own.
        if (!_state->counter) // it failed at once
            return Handle(AOps::RefCounting::RefCount(holderLoad)->GetRef());
    }
    return Handle(_state->counter->GetRef());
}

// --- bundle handler ------------------------------------------------------------------------

Ptr<BundleHandler> BundleHandler::Create(std::string bundleFileName,
                                         Ptr<IBundleOperationsFactory> bundleOperationsFactory) {
    Ptr<BundleHandler> handler(new BundleHandler());
    handler->_bundleFileName = std::move(bundleFileName);
    handler->_bundleOperationsFactory = std::move(bundleOperationsFactory);
    handler->_bundleCheckResult =
        std::make_shared<BundleCheckResult>(BundleState::Unknown, std::nullopt);
    // The counters and the loader belong to the handler, so their callbacks must not own it. Each
    // callback locks the handler only for its own call and throws when it is gone.
    std::weak_ptr<BundleHandler> weak = handler;
    auto self = [weak] {
        Ptr<BundleHandler> alive = weak.lock();
        if (!alive)
            ferrox::corlib::ThrowInvalidOperation("The bundle handler is gone");
        return alive;
    };
    handler->_bundleCheckCompressedCounter =
        std::make_unique<RepeatingResultRefCounter<Ptr<IBundleCheckResult>>>(
            [self] { return self()->InternalCheckCompressed(); });
    handler->_bundleCheckOnlineCounter =
        std::make_unique<RepeatingResultRefCounter<Ptr<IBundleCheckResult>>>(
            [self] { return self()->InternalCheckOnline(); });
    handler->_bundleDownloadCounter =
        std::make_unique<RepeatingFuncRefCounter<Ptr<IDownloadProgress>, Ptr<IBundleCheckResult>>>(
            [self] { return self()->InternalDownload(); });
    handler->_bundleDecompressCounter = std::make_unique<RepeatingActionRefCounter<Ptr<IProgress>>>(
        [self] { return self()->InternalDecompress(); });
    handler->_asyncBundleLoader = std::make_unique<AsyncBundleLoader>([self] {
        Ptr<BundleHandler> alive = self();
        return alive->_bundleOperationsFactory->Load(alive->_bundleFileName);
    });
    return handler;
}

bool BundleHandler::isBusy() {
    return _bundleCheckCompressedCounter->inProgress() || _bundleCheckOnlineCounter->inProgress() ||
           _bundleDownloadCounter->inProgress() || _bundleDecompressCounter->inProgress() ||
           _asyncBundleLoader->isBusy();
}

// The kept result only moves up here: a null result, or one of equal or lower rank, is ignored.
// This relies on the declared order of the BundleState values.
void BundleHandler::Upgrade(const Ptr<IBundleCheckResult>& result) {
    if (result && result->bundleState() > State())
        _bundleCheckResult = result;
}

// Asks the factory only while the state is Unknown and no compressed check is running. A null
// answer leaves the earlier result in place, so there is still a state to read.
Ptr<IBundleCheckResult> BundleHandler::CheckReady() {
    if (_bundleCheckCompressedCounter->inProgress() || State() != BundleState::Unknown)
        return _bundleCheckResult;
    Ptr<IBundleCheckResult> result = _bundleOperationsFactory->CheckReady(_bundleFileName);
    if (result)
        _bundleCheckResult = result;
    return _bundleCheckResult;
}

Ptr<CheckOperation> BundleHandler::InternalCheckCompressed() {
    CheckReady();
    // A bundle already known to be on this device needs no further check, so the kept result is
    // returned as a finished operation.
    if (State() > BundleState::AvailableOnline)
        return AOps::Operation::ConstantFunc<Ptr<IBundleCheckResult>>(_bundleCheckResult, {});
    Ptr<CheckOperation> check = _bundleOperationsFactory->CheckCompressed(_bundleFileName);
    std::weak_ptr<BundleHandler> weak = weak_from_this();
    // The callback is held by the operation itself, so it takes a bare pointer; an owning one
    // would make the operation keep itself alive. The other steps below do the same.
    CheckOperation* raw = check.get();
    static_cast<AOps::IOperation&>(*check).add_finished([weak, raw] {
        if (auto alive = weak.lock(); alive && !raw->exception())
            alive->Upgrade(raw->result());
    });
    return check;
}

Ptr<CheckOperation> BundleHandler::CheckOnline(const std::string& url) {
    // The counter's callback takes no arguments, so the address is passed through this member and
    // must be set before GetRef, which may start the check at once.
    _bundleUrl = url;
    return _bundleCheckOnlineCounter->GetRef();
}

Ptr<CheckOperation> BundleHandler::InternalCheckOnline() {
    CheckReady();
    if (State() == BundleState::Compressed || State() == BundleState::Ready)
        return AOps::Operation::ConstantFunc<Ptr<IBundleCheckResult>>(_bundleCheckResult, {});
    std::weak_ptr<BundleHandler> weak = weak_from_this();
    // The local check goes first, and the online check runs only if it found nothing. A Compressed
    // result, for example, ends the chain here, while a null or Absent one goes on to the online
    // check.
    auto chain = AOps::Chaining::ChainWithResult(
        CheckCompressed(), [weak](const Ptr<CheckOperation>& first) -> Ptr<CheckOperation> {
            Ptr<IBundleCheckResult> found = first->result();
            if (found && found->bundleState() > BundleState::Absent)
                return AOps::Operation::ConstantFunc<Ptr<IBundleCheckResult>>(found, {});
            Ptr<BundleHandler> alive = weak.lock();
            if (!alive)
                ferrox::corlib::ThrowInvalidOperation("The bundle handler is gone");
            // The address is read when this second step starts, not when the check was requested.
            return alive->_bundleOperationsFactory->CheckOnline(alive->_bundleUrl);
        });
    Ptr<CheckOperation> check = chain;
    CheckOperation* raw = check.get();
    // A local result may already have been stored by the compressed check's own callback; Upgrade
    // then ignores the repeat because its rank is equal.
    static_cast<AOps::IOperation&>(*check).add_finished([weak, raw] {
        if (auto alive = weak.lock(); alive && !raw->exception())
            alive->Upgrade(raw->result());
    });
    return check;
}

Ptr<DownloadOperation> BundleHandler::Download(const std::string& url) {
    _bundleUrl = url;
    return _bundleDownloadCounter->GetRef();
}

// A real download starts only from the one state left after both tests, AvailableOnline. Unknown
// and Absent fail, so an online check has to come first; a bundle already here succeeds at once,
// with its size given as both progress values.
Ptr<DownloadOperation> BundleHandler::InternalDownload() {
    const BundleState state = State();
    if (state == BundleState::Unknown || state == BundleState::Absent)
        return AOps::Operation::ConstantFunc<Ptr<IDownloadProgress>, Ptr<IBundleCheckResult>>(
            nullptr, nullptr, MakeBundleStateException<DownloadBundleStateException>(state));
    if (state == BundleState::Compressed || state == BundleState::Ready) {
        const auto size = _bundleCheckResult->bundleSize();
        return AOps::Operation::ConstantFunc<Ptr<IDownloadProgress>, Ptr<IBundleCheckResult>>(
            std::make_shared<PresetDownloadProgress>(size, size), _bundleCheckResult, {});
    }
    Ptr<DownloadOperation> download = _bundleOperationsFactory->Download(_bundleUrl);
    std::weak_ptr<BundleHandler> weak = weak_from_this();
    DownloadOperation* raw = download.get();
    // Assigned directly rather than through Upgrade, so a result of lower rank is kept too. A
    // failed download or a null result changes nothing.
    static_cast<AOps::IOperation&>(*download).add_finished([weak, raw] {
        // The fresh local check of the downloaded file replaces the kept result.
        if (auto alive = weak.lock(); alive && !raw->exception() && raw->result())
            alive->_bundleCheckResult = raw->result();
    });
    return download;
}

// Repeating the call on a Ready bundle succeeds at once with progress 1.0; any state other than
// Compressed gives a failed operation.
Ptr<DecompressOperation> BundleHandler::InternalDecompress() {
    const BundleState state = State();
    if (state == BundleState::Ready)
        return AOps::Operation::ConstantAction<Ptr<IProgress>>(
            std::make_shared<PresetProgress>(1.0f), {});
    if (state != BundleState::Compressed)
        return AOps::Operation::ConstantAction<Ptr<IProgress>>(
            nullptr, MakeBundleStateException<DecompressBundleStateException>(state));
    Ptr<DecompressOperation> decompress = _bundleOperationsFactory->Decompress(_bundleFileName);
    std::weak_ptr<BundleHandler> weak = weak_from_this();
    DecompressOperation* raw = decompress.get();
    // Success sets Ready without another check of the file, which is what lets Load go ahead.
    // After a failure the state stays Compressed, so the step can be tried again.
    static_cast<AOps::IOperation&>(*decompress).add_finished([weak, raw] {
        if (auto alive = weak.lock(); alive && !raw->exception())
            alive->_bundleCheckResult =
                std::make_shared<BundleCheckResult>(BundleState::Ready, std::nullopt);
    });
    return decompress;
}

// Load neither checks nor decompresses by itself: until an earlier step has recorded Ready, it
// returns a failed operation instead of throwing.
Ptr<LoadOperation> BundleHandler::Load() {
    if (State() == BundleState::Ready)
        return _asyncBundleLoader->Load();
    return AOps::Operation::ConstantFunc<Ptr<IProgress>, Ptr<IBundle>>(
        nullptr, nullptr, MakeBundleStateException<LoadBundleStateException>(State()));
}

} // namespace Vorn::AssetBundles
