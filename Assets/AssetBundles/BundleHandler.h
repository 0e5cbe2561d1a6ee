// Vorn.AssetBundles.BundleHandler: what is known about one bundle (by file name) and its steps:
// checks of where a copy is, download, decompression into the engine's bundle cache, load. It
// keeps the latest state (a check never lowers it), answers at once or refuses with a state
// error where the state decides, lets concurrent requests of one step share a run, and lets
// every caller of Load share one loaded bundle through handles of their own (the bundle is
// unloaded with the last handle). The work is the operations factory's. Main thread only.
#pragma once

#include "AssetBundles/Bundles.h"
#include "AssetBundles/RepeatingRefCounters.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::AssetBundles {

using CheckOperation = AOps::IFunc<Ptr<IBundleCheckResult>>;
using DownloadOperation =
    AOps::IProgressFunc<Ptr<DownloadableFiles::IDownloadProgress>, Ptr<IBundleCheckResult>>;
using DecompressOperation = AOps::IAction<Ptr<IProgress>>;
using LoadOperation = AOps::IProgressFunc<Ptr<IProgress>, Ptr<IBundle>>;

// Does the work of every bundle step; the argument is the bundle file name, or the bundle's URL
// for the two online steps.
class IBundleOperationsFactory {
public:
    virtual ~IBundleOperationsFactory() = default;
    virtual Ptr<IBundleCheckResult> CheckReady(const std::string& fileName) = 0;
    virtual Ptr<CheckOperation> CheckCompressed(const std::string& fileName) = 0;
    virtual Ptr<CheckOperation> CheckOnline(const std::string& url) = 0;
    virtual Ptr<DownloadOperation> Download(const std::string& url) = 0;
    virtual Ptr<DecompressOperation> Decompress(const std::string& fileName) = 0;
    virtual Ptr<LoadOperation> Load(const std::string& fileName) = 0;
};

class IBundleHandler {
public:
    virtual ~IBundleHandler() = default;
    virtual bool isBusy() = 0;
    virtual Ptr<IBundleCheckResult> CheckReady() = 0;
    virtual Ptr<CheckOperation> CheckCompressed() = 0;
    virtual Ptr<CheckOperation> CheckOnline(const std::string& url) = 0;
    virtual Ptr<DownloadOperation> Download(const std::string& url) = 0;
    virtual Ptr<DecompressOperation> Decompress() = 0;
    virtual Ptr<LoadOperation> Load() = 0;
};

// One loaded bundle shared by handles; the bundle is unloaded when the last handle is.
class BundleHolder : public std::enable_shared_from_this<BundleHolder> {
public:
    // A caller's handle on the shared bundle.
    class BundleHandler final : public IBundle {
    public:
        BundleHandler(Ptr<IBundle> bundle, std::function<void(BundleHandler*)> onUnloaded)
            : _bundle(std::move(bundle)), _onBundleHandlerUnloaded(std::move(onUnloaded)) {}
        bool Contains(const std::string& name) override;
        ferrox::ObjectRef Load(const std::string& name, const ferrox::Class* type) override;
        std::vector<ferrox::ObjectRef> LoadAll(const ferrox::Class* type) override;
        Ptr<AssetLoad> LoadAsync(const std::string& name, const ferrox::Class* type) override;
        // Releases this handle; a second call does nothing.
        void Unload() override;

    private:
        IBundle& Bundle();
        Ptr<IBundle> _bundle;
        std::function<void(BundleHandler*)> _onBundleHandlerUnloaded;
    };

    BundleHolder(Ptr<IBundle> bundle, std::function<void()> onBundleUnloaded)
        : _bundle(std::move(bundle)), _onBundleUnloaded(std::move(onBundleUnloaded)) {}
    Ptr<IBundle> Get();

private:
    void OnBundleHandlerUnloaded(BundleHandler* handle);
    Ptr<IBundle> _bundle;
    std::function<void()> _onBundleUnloaded;
    std::vector<BundleHandler*> _bundleHandlers;
};

// Shares one load of the bundle, and the loaded bundle, among the callers of Load.
class AsyncBundleLoader {
public:
    using Factory = std::function<Ptr<LoadOperation>()>;
    explicit AsyncBundleLoader(Factory asyncBundleFactory);
    Ptr<LoadOperation> Load();
    // A load runs, or the loaded bundle is still held.
    bool isBusy() const { return _state->counter != nullptr; }

private:
    using HolderLoad = AOps::IProgressFunc<Ptr<IProgress>, std::shared_ptr<BundleHolder>>;
    struct State {
        Ptr<AOps::RefCounter::IProgressFuncRefCounter<Ptr<IProgress>,
                                                      std::shared_ptr<BundleHolder>>>
            counter;
    };
    Ptr<LoadOperation> Handle(const Ptr<HolderLoad>& reference);
    Factory _asyncBundleFactory;
    std::shared_ptr<State> _state;
};

class BundleHandler final : public IBundleHandler,
                            public std::enable_shared_from_this<BundleHandler> {
public:
    static Ptr<BundleHandler> Create(std::string bundleFileName,
                                     Ptr<IBundleOperationsFactory> bundleOperationsFactory);
    bool isBusy() override;
    // The factory's synchronous check runs only until a state other than Unknown is known.
    Ptr<IBundleCheckResult> CheckReady() override;
    Ptr<CheckOperation> CheckCompressed() override {
        return _bundleCheckCompressedCounter->GetRef();
    }
    // Never asks the server for a bundle found on the device.
    Ptr<CheckOperation> CheckOnline(const std::string& url) override;
    // Allowed from AvailableOnline; Compressed or Ready answer at once with the kept result.
    Ptr<DownloadOperation> Download(const std::string& url) override;
    // Allowed from Compressed; Ready answers at once.
    Ptr<DecompressOperation> Decompress() override { return _bundleDecompressCounter->GetRef(); }
    // Allowed from Ready.
    Ptr<LoadOperation> Load() override;
    const Ptr<IBundleCheckResult>& KeptResult() const { return _bundleCheckResult; }

private:
    BundleHandler() = default;
    BundleState State() const { return _bundleCheckResult->bundleState(); }
    void Upgrade(const Ptr<IBundleCheckResult>& result);
    Ptr<CheckOperation> InternalCheckCompressed();
    Ptr<CheckOperation> InternalCheckOnline();
    Ptr<DownloadOperation> InternalDownload();
    Ptr<DecompressOperation> InternalDecompress();

    std::string _bundleFileName;
    std::string _bundleUrl;
    Ptr<IBundleOperationsFactory> _bundleOperationsFactory;
    Ptr<IBundleCheckResult> _bundleCheckResult;
    std::unique_ptr<RepeatingResultRefCounter<Ptr<IBundleCheckResult>>>
        _bundleCheckCompressedCounter;
    std::unique_ptr<RepeatingResultRefCounter<Ptr<IBundleCheckResult>>> _bundleCheckOnlineCounter;
    std::unique_ptr<
        RepeatingFuncRefCounter<Ptr<DownloadableFiles::IDownloadProgress>, Ptr<IBundleCheckResult>>>
        _bundleDownloadCounter;
    std::unique_ptr<RepeatingActionRefCounter<Ptr<IProgress>>> _bundleDecompressCounter;
    std::unique_ptr<AsyncBundleLoader> _asyncBundleLoader;
};

using BundleHandlerFactory = std::function<Ptr<IBundleHandler>(const std::string& bundleFileName)>;

} // namespace Vorn::AssetBundles
