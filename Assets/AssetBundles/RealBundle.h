// Vorn.AssetBundles.RealBundle: the bundle interface over one bundle the engine opened. Asset
// names are normalised ("\" to "/", lower case: the engine keys its contents by lower-case
// paths); a missing asset is an error; an asynchronous load is an operation polled once a frame
// on the coroutine starter. Main thread only.
#pragma once

#include "AssetBundles/Bundles.h"
#include "Foundation/Async/AOps/CoroutineStarter.h"
#include "Foundation/Async/AOps/Operations.h"
#include "engine-api/Resources/AssetBundle.h"

#include <functional>
#include <memory>
#include <string>

namespace OndraEngine {
class AssetBundleRequest;
}

namespace Vorn::AssetBundles {

using CoroutineStarterPtr = Ptr<AOps::Coroutines::ICoroutineStarter>;
using EngineBundle = ferrox::Ref<OndraEngine::AssetBundle>;

class RealBundle final : public IBundle {
public:
    RealBundle(EngineBundle assetBundle, CoroutineStarterPtr coroutineStarter)
        : _assetBundle(std::move(assetBundle)), _coroutineStarter(std::move(coroutineStarter)) {}
    static std::string NormalizeAssetName(const std::string& name);

    bool Contains(const std::string& name) override;
    // "Can't load asset <name>" (the name as given) when missing; System.InvalidCastException
    // for an object of another type.
    ferrox::ObjectRef Load(const std::string& name, const ferrox::Class* type) override;
    std::vector<ferrox::ObjectRef> LoadAll(const ferrox::Class* type) override;
    Ptr<AssetLoad> LoadAsync(const std::string& name, const ferrox::Class* type) override;
    // Unloads the engine bundle with every object loaded from it; a second call does nothing.
    void Unload() override;

private:
    OndraEngine::AssetBundle& Bundle();
    EngineBundle _assetBundle;
    CoroutineStarterPtr _coroutineStarter;
};

using RealBundleFactory = std::function<Ptr<IBundle>(const EngineBundle& assetBundle)>;
// The factory the registration uses: real bundles on that starter.
RealBundleFactory MakeRealBundleFactory(CoroutineStarterPtr coroutineStarter);

// One asynchronous load of one asset. A cancel finishes at once; the engine's request is then
// only ignored.
class RealBundleLoadAsset final : public AssetLoad,
                                  public std::enable_shared_from_this<RealBundleLoadAsset> {
public:
    static Ptr<RealBundleLoadAsset> Start(std::string assetName, const ferrox::Class* type,
                                          EngineBundle assetBundle,
                                          const CoroutineStarterPtr& coroutineStarter);
    RealBundleLoadAsset(std::string assetName, const ferrox::Class* type, EngineBundle assetBundle);
    ~RealBundleLoadAsset() override;

    // The request's progress while a request exists; else 0 after an error, 1 otherwise.
    Ptr<AssetBundles::IProgress> progress() override;
    void add_finished(AOps::Callback callback) override { _onFinish.Add(std::move(callback)); }
    void remove_finished(const AOps::Callback& callback) override { _onFinish.Remove(callback); }
    bool isFinished() override { return _onFinish.IsFinished(); }
    AOps::Error exception() override { return _exception; }
    void Cancel() override;
    ferrox::ObjectRef result() override { return _asset; }

    // The watching routine's step once the request is done (or the load was cancelled).
    void Complete();
    bool Waiting();

private:
    void Finish();
    std::string _assetName;
    const ferrox::Class* _type;
    EngineBundle _assetBundle;
    ferrox::Ref<OndraEngine::AssetBundleRequest> _assetBundleRequest;
    AOps::FinishedEvent _onFinish;
    bool _isCanceled = false;
    ferrox::ObjectRef _asset;
    AOps::Error _exception;
};

} // namespace Vorn::AssetBundles
