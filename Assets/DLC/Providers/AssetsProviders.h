// Vorn.ClientKit.DLC asset providers: objects by name once their packs are in place, from the
// loaded packs (first pack added wins; answers, misses included, remembered until Reset) or from
// the built-in resources; the run-time order (packs, then resources) behind the UI's provider
// interface; the static facade; and Asset, the operation that waits until an asset's packs are
// downloaded and loaded. Main thread only.
#pragma once

#include "DLC/AssetsDownloader.h"
#include "DLC/AssetsMap.h"
#include "DLC/Packs/PackLoader.h"
#include "UI/Framework/Views/PrefabFactory/IAssetsProvider.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace OndraEngine {
class GameObject;
class TextAsset;
class Texture2D;
} // namespace OndraEngine

namespace Vorn::ClientKit::DLC {

using EngineObject = ferrox::Ref<OndraEngine::Object>;

// The typed form of a provider's LoadObject: the object of T's type, or null.
template <class T, class Provider>
ferrox::Ref<T> TypedLoad(Provider& provider, const std::string& name) {
    auto type = ferrox::TypeObjectOf(ferrox::ClassOf<T>());
    return ferrox::Ref<T>(OndraEngine::As<T>(provider.LoadObject(name, type.Get()).Get()));
}

// Objects from the loaded packs.
class PackAssetsProvider : public IPackAssetsProvider {
public:
    struct CachedAssetInfo {
        std::string name;
        std::optional<std::string> path;
        std::shared_ptr<IPack> pack;
        EngineObject obj;
    };
    explicit PackAssetsProvider(std::shared_ptr<IAssetsMap> map) : _map(std::move(map)) {}
    // Null for a name the map does not resolve or no loaded pack holds;
    // System.InvalidCastException for an object of another type.
    EngineObject LoadObject(const std::string& name, System::Type* type);
    template <class T> ferrox::Ref<T> Load(const std::string& name) {
        return TypedLoad<T>(*this, name);
    }
    void AddPack(const std::shared_ptr<IPack>& pack) override;
    // The remembered answers that name it stay.
    void RemovePack(const std::shared_ptr<IPack>& pack) override;
    // Forgets every answer and unloads every pack.
    void Reset();
    const std::vector<std::shared_ptr<IPack>>& loadedPacks() const { return _loadedPacks; }

private:
    std::vector<std::shared_ptr<IPack>> _loadedPacks;
    std::shared_ptr<IAssetsMap> _map;
    std::map<std::string, CachedAssetInfo> _cache;
};

// The editor's asset database stand-in: the same as the pack provider.
class DatabaseAssetsProvider final : public PackAssetsProvider {
public:
    using PackAssetsProvider::PackAssetsProvider;

private:
    std::shared_ptr<IPack> _editorPack;
};

// The built-in resources provider, resolved apart from the general provider (the sound manager
// loads from resources only).
class IResourcesProvider {
public:
    virtual ~IResourcesProvider() = default;
    virtual EngineObject LoadObject(const std::string& name, System::Type* type) = 0;
    template <class T> ferrox::Ref<T> Load(const std::string& name) {
        return TypedLoad<T>(*this, name);
    }
};

// Objects from the built-in resources.
class ResourcesAssetsProvider final : public IResourcesProvider {
public:
    // "\" as "/"; a dotted name is taken as an asset path (below a "Resources" folder).
    EngineObject LoadObject(const std::string& name, System::Type* type) override;
    // The part below the first "Resources" folder, without the file's extension; none when the
    // path has no such folder or its file name has no ".".
    static std::optional<std::string> GetResourcePathFromAssetPath(const std::string& assetPath);
};

// The run-time order: packs first, then resources; neither: "Cannot load asset in run-time: ".
class RuntimeAssetsProvider final : public System::Object, public IAssetsProvider {
    FERROX_CLASS(RuntimeAssetsProvider, System::Object)
public:
    static ferrox::Ref<RuntimeAssetsProvider>
    New(std::shared_ptr<ResourcesAssetsProvider> resources,
        std::shared_ptr<PackAssetsProvider> packs);
    EngineObject LoadObject(System::String* name, System::Type* type) override;

private:
    std::shared_ptr<ResourcesAssetsProvider> _resourcesAssetProvider;
    std::shared_ptr<PackAssetsProvider> _packAssetsProvider;
};

// The editor's order: resources, the database, then packs.
class EditorAssetsProvider final : public System::Object, public IAssetsProvider {
    FERROX_CLASS(EditorAssetsProvider, System::Object)
public:
    static ferrox::Ref<EditorAssetsProvider> New(std::shared_ptr<DatabaseAssetsProvider> database,
                                                 std::shared_ptr<ResourcesAssetsProvider> resources,
                                                 std::shared_ptr<PackAssetsProvider> packs);
    EngineObject LoadObject(System::String* name, System::Type* type) override;

private:
    std::shared_ptr<DatabaseAssetsProvider> _databaseAssetProvider;
    std::shared_ptr<ResourcesAssetsProvider> _resourcesAssetProvider;
    std::shared_ptr<PackAssetsProvider> _packAssetsProvider;
};

// The static facade for code without a provider of its own: never raises, null on any failure.
class AssetBundlesFacade final {
public:
    static void set_provider(ferrox::Ref<System::Object> provider);
    static ferrox::Ref<System::Object> provider();
    static EngineObject Load(const std::string& assetPath);
    // The type is not passed on: the provider is asked for an engine object either way.
    static EngineObject Load(const std::string& assetPath, System::Type* assetType);
    // Null too when the object is not a T.
    template <typename T> static ferrox::Ref<T> Load(const std::string& assetPath) {
        return ferrox::Ref<T>(OndraEngine::As<T>(Load(assetPath).Get()));
    }

private:
    static ferrox::Ref<System::Object>& Provider();
};

class IAssetProgress {
public:
    virtual ~IAssetProgress() = default;
    virtual float fraction() = 0;
};
class AssetProgress final : public IAssetProgress {
public:
    float fraction() override { return _fraction; }
    void set_fraction(float fraction) { _fraction = fraction; }

private:
    float _fraction = 0;
};

// Finishes when the asset's packs are downloaded and loaded (at once when they are already).
class Asset final : public AOps::IAction<std::shared_ptr<IAssetProgress>>,
                    public std::enable_shared_from_this<Asset> {
public:
    // Errors of resolving the name (an undeclared asset) are raised here.
    static std::shared_ptr<Asset> Create(AssetType type, std::string name,
                                         OptionalString packContext,
                                         std::shared_ptr<IAssetsDownloader> loader,
                                         QueuePriority priority, QueuePosition position);
    ~Asset() override;
    void add_finished(AOps::Callback callback) override { _onFinish.Add(std::move(callback)); }
    void remove_finished(const AOps::Callback& callback) override { _onFinish.Remove(callback); }
    bool isFinished() override { return _onFinish.IsFinished(); }
    AOps::Error exception() override { return _exception; }
    // Stops the download and finishes with the cancellation; nothing once finished or when
    // nothing had to be downloaded.
    void Cancel() override;
    // The same object each time: 1 when finished, else the download's progress, else 0.
    std::shared_ptr<IAssetProgress> progress() override;
    const std::shared_ptr<IAssetsDownloading>& loadingOperation() const {
        return _loadingOperation;
    }

private:
    Asset() = default;
    void Finish(AOps::Error error);
    void Unsubscribe();
    std::shared_ptr<IAssetsDownloading> _loadingOperation;
    int _statusHandle = 0;
    AssetType _assetType = AssetType::Map;
    std::string _assetName;
    OptionalString _packContext;
    std::shared_ptr<IAssetsDownloader> _loader;
    QueuePriority _queuePriority = QueuePriority::Normal;
    QueuePosition _queuePosition = QueuePosition::Tail;
    AOps::FinishedEvent _onFinish;
    std::shared_ptr<AssetProgress> _assetProgress = std::make_shared<AssetProgress>();
    AOps::Error _exception;
};

// The ready-made loads the container hands to UI code, by asset name.
using TextureLoad =
    AOps::IProgressFunc<std::shared_ptr<IAssetProgress>, ferrox::Ref<OndraEngine::Texture2D>>;
using AtlasLoad =
    AOps::IProgressFunc<std::shared_ptr<IAssetProgress>, ferrox::Ref<OndraEngine::Object>>;
using TextureAssetFactory = std::function<std::shared_ptr<TextureLoad>(const std::string& name)>;
// The result is the widget kit's atlas (held as its engine object).
using AtlasAssetFactory = std::function<std::shared_ptr<AtlasLoad>(const std::string& name)>;
using LoadPrefab = std::function<ferrox::Ref<OndraEngine::GameObject>(const std::string& name)>;
using LoadText = std::function<ferrox::Ref<OndraEngine::TextAsset>(const std::string& name)>;
using LoadTexture = std::function<ferrox::Ref<OndraEngine::Texture2D>(const std::string& name)>;

// A list of asset names.
struct AssetList {
    AssetList() = default;
    explicit AssetList(std::vector<std::string> names) : assets(std::move(names)) {}
    std::vector<std::string> assets;
};

void RegisterAssetsProvidersClasses(ferrox::Image& image);

} // namespace Vorn::ClientKit::DLC
