/*
 * Finds engine objects by name in loaded packs or built-in resources, and follows an asset's
 * download as an operation. The single-source providers return null for a miss, so the run-time
 * and editor providers can try their sources in order and throw once all have returned null. The
 * pack provider remembers its answers by name, misses included, so a pack added after a name was
 * missed does not change that answer until Reset. The facade keeps one shared provider and turns
 * its exceptions into null. Asset asks the downloader for the packs, then waits for the download's
 * status to become Finalized.
 */
#include "DLC/Providers/AssetsProviders.h"

#include "engine-api/Resources/Resources.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/String.h"

#include <algorithm>

namespace Vorn::ClientKit::DLC {

namespace {

// A wrong type throws where a missing object gives null, so a chained provider stops there and
// does not try its next source. A null type skips the check.
EngineObject AsType(const ferrox::ObjectRef& object, System::Type* type) {
    if (object == nullptr)
        return nullptr;
    const ferrox::Class* wanted = type == nullptr ? nullptr : ferrox::ClassFromTypeObject(type);
    if (wanted != nullptr && !ferrox::IsInstanceOf(object.Get(), wanted))
        ferrox::Throw<System::InvalidCastException>(
            std::string("Cannot cast ") + object->GetClass()->name + " to " + wanted->name);
    return OndraEngine::As<OndraEngine::Object>(object.Get());
}

ferrox::Ref<System::Type> ObjectType() {
    return ferrox::TypeObjectOf(ferrox::ClassOf<OndraEngine::Object>());
}

} // namespace

// The cache key is the name alone. The type of the first request is the one passed to the pack,
// and later requests get the same object, checked against their own type.
EngineObject PackAssetsProvider::LoadObject(const std::string& name, System::Type* type) {
    auto it = _cache.find(name);
    if (it == _cache.end()) {
        CachedAssetInfo info{name, _map->ResolveAssetPath(name), nullptr, nullptr};
        if (info.path) {
            for (const std::shared_ptr<IPack>& pack : _loadedPacks)
                if (pack->Contains(*info.path)) {
                    info.pack = pack;
                    break;
                }
            if (info.pack) {
                const ferrox::Class* cls =
                    type == nullptr ? nullptr : ferrox::ClassFromTypeObject(type);
                info.obj =
                    OndraEngine::As<OndraEngine::Object>(info.pack->Load(*info.path, cls).Get());
            }
        }
        // Stored only after the load has returned, so if the map or the pack throws, nothing is
        // remembered and the next request tries again.
        it = _cache.emplace(name, std::move(info)).first; // misses are remembered too
    }
    if (!it->second.pack)
        return nullptr;
    return AsType(ferrox::ObjectRef(it->second.obj.Get()), type);
}

// Null and repeated packs are ignored. The order of the list is the search order, so a path held
// by two packs comes from the one added first.
void PackAssetsProvider::AddPack(const std::shared_ptr<IPack>& pack) {
    if (pack && std::find(_loadedPacks.begin(), _loadedPacks.end(), pack) == _loadedPacks.end())
        _loadedPacks.push_back(pack);
}

// Only ends the search in this pack: it is not unloaded here, and cached entries still share its
// ownership.
void PackAssetsProvider::RemovePack(const std::shared_ptr<IPack>& pack) {
    std::erase(_loadedPacks, pack);
}

void PackAssetsProvider::Reset() {
    _cache.clear();
    // The list is moved out and emptied before the first Unload, so a call back into the provider
    // during unloading finds no packs.
    const auto packs = std::move(_loadedPacks);
    _loadedPacks.clear();
    for (const std::shared_ptr<IPack>& pack : packs)
        pack->Unload();
}

// "Assets/Resources/UI/a.b.png" gives "UI/a.b": folders after the first "Resources" are kept, a
// second folder of that name included, and only the last extension is cut.
std::optional<std::string>
ResourcesAssetsProvider::GetResourcePathFromAssetPath(const std::string& assetPath) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = assetPath.find('/', start);
        // For the last piece slash is npos; the oversized length is cut by substr to the rest of
        // the string.
        pieces.push_back(assetPath.substr(start, slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    const std::string fileName = pieces.back();
    pieces.pop_back();
    std::optional<std::string> result;
    for (const std::string& piece : pieces) {
        if (result)
            *result += piece + "/";
        else if (piece == "Resources")
            result = std::string();
    }
    const std::size_t dot = fileName.rfind('.');
    if (!result || dot == std::string::npos)
        return std::nullopt;
    return *result + fileName.substr(0, dot);
}

// A dot anywhere, even in a folder name, selects the asset-path form. "UI/Icon" is used as it
// stands, "Assets/Resources/UI/Icon.png" becomes "UI/Icon", and "UI/Icon.png" gives null for lack
// of a "Resources" folder.
EngineObject ResourcesAssetsProvider::LoadObject(const std::string& name, System::Type* type) {
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.find('.') != std::string::npos) {
        std::optional<std::string> resource = GetResourcePathFromAssetPath(path);
        if (!resource)
            return nullptr;
        path = *resource;
    }
    ferrox::Ref<System::Type> wanted(type);
    if (wanted == nullptr)
        wanted = ObjectType();
    return OndraEngine::Resources::Load(ferrox::NewString(path).Get(), wanted.Get());
}

ferrox::Ref<RuntimeAssetsProvider>
RuntimeAssetsProvider::New(std::shared_ptr<ResourcesAssetsProvider> resources,
                           std::shared_ptr<PackAssetsProvider> packs) {
    auto provider = ferrox::New<RuntimeAssetsProvider>();
    provider->_resourcesAssetProvider = std::move(resources);
    provider->_packAssetsProvider = std::move(packs);
    return provider;
}

EngineObject RuntimeAssetsProvider::LoadObject(System::String* name, System::Type* type) {
    const std::string text = ferrox::ToUtf8(name);
    if (EngineObject object = _packAssetsProvider->LoadObject(text, type))
        return object;
    if (EngineObject object = _resourcesAssetProvider->LoadObject(text, type))
        return object;
    ferrox::Throw<System::Exception>("Cannot load asset in run-time: " + text);
}

ferrox::Ref<EditorAssetsProvider>
EditorAssetsProvider::New(std::shared_ptr<DatabaseAssetsProvider> database,
                          std::shared_ptr<ResourcesAssetsProvider> resources,
                          std::shared_ptr<PackAssetsProvider> packs) {
    auto provider = ferrox::New<EditorAssetsProvider>();
    provider->_databaseAssetProvider = std::move(database);
    provider->_resourcesAssetProvider = std::move(resources);
    provider->_packAssetsProvider = std::move(packs);
    return provider;
}

// With resources first, a built-in object hides a pack's object of the same name, the reverse of
// the run-time order.
EngineObject EditorAssetsProvider::LoadObject(System::String* name, System::Type* type) {
    const std::string text = ferrox::ToUtf8(name);
    if (EngineObject object = _resourcesAssetProvider->LoadObject(text, type))
        return object;
    if (EngineObject object = _databaseAssetProvider->LoadObject(text, type))
        return object;
    if (EngineObject object = _packAssetsProvider->LoadObject(text, type))
        return object;
    ferrox::Throw<System::Exception>("Unresolved load asset in edit-time: '" + text + "'");
}

ferrox::Ref<System::Object>& AssetBundlesFacade::Provider() {
    static ferrox::Ref<System::Object> provider;
    return provider;
}
void AssetBundlesFacade::set_provider(ferrox::Ref<System::Object> provider) {
    Provider() = std::move(provider);
}
ferrox::Ref<System::Object> AssetBundlesFacade::provider() {
    return Provider();
}

EngineObject AssetBundlesFacade::Load(const std::string& assetPath) {
    // Any object can be set as the provider; one without the interface gives null here, just as an
    // unset provider does.
    auto* provider = dynamic_cast<IAssetsProvider*>(Provider().Get());
    if (provider == nullptr)
        return nullptr;
    EngineObject object;
    (void)AOps::Capture([&] {
        object = provider->LoadObject(ferrox::NewString(assetPath).Get(), ObjectType().Get());
    });
    return object;
}

EngineObject AssetBundlesFacade::Load(const std::string& assetPath, System::Type*) {
    return Load(assetPath);
}

std::shared_ptr<Asset> Asset::Create(AssetType type, std::string name, OptionalString packContext,
                                     std::shared_ptr<IAssetsDownloader> loader,
                                     QueuePriority priority, QueuePosition position) {
    std::shared_ptr<Asset> asset(new Asset());
    asset->_assetType = type;
    asset->_assetName = std::move(name);
    asset->_packContext = std::move(packContext);
    asset->_loader = std::move(loader);
    asset->_queuePriority = priority;
    asset->_queuePosition = position;
    // When the packs are already there the asset is returned finished and has no loading
    // operation, so progress is 1 and Cancel does nothing.
    if (asset->_loader->IsAssetDownloaded(type, asset->_assetName, asset->_packContext)) {
        asset->Finish({});
        return asset;
    }
    asset->_loadingOperation = asset->_loader->RequestDownloading(
        type, asset->_assetName, asset->_packContext, priority, position);
    if (!asset->_loadingOperation ||
        asset->_loadingOperation->Status() == OperationStatus::Finalized) {
        asset->Finish({});
        return asset;
    }
    // The asset owns the operation, so a strong reference in the operation's handler would form a
    // cycle and keep both alive.
    std::weak_ptr<Asset> weak = asset;
    asset->_statusHandle = asset->_loadingOperation->add_OnStatusChanged([weak](OperationStatus s) {
        auto alive = weak.lock();
        if (alive && s == OperationStatus::Finalized && !alive->isFinished()) {
            alive->Unsubscribe();
            alive->Finish({});
        }
    });
    return asset;
}

Asset::~Asset() {
    Unsubscribe();
}

// Clearing the handle makes a repeated call do nothing, such as the destructor's after Cancel.
void Asset::Unsubscribe() {
    if (_loadingOperation && _statusHandle != 0)
        _loadingOperation->remove_OnStatusChanged(_statusHandle);
    _statusHandle = 0;
}

void Asset::Finish(AOps::Error error) {
    if (isFinished())
        return;
    _exception = std::move(error);
    _onFinish.Finish();
}

void Asset::Cancel() {
    if (isFinished() || !_loadingOperation)
        return;
    // The local copy keeps the operation alive after the member is cleared. Unsubscribe has to
    // come before that, because it reaches the operation through the member.
    std::shared_ptr<IAssetsDownloading> operation = _loadingOperation;
    operation->StopDownloading();
    Unsubscribe();
    _loadingOperation = nullptr;
    Finish(AOps::NewOperationCanceled());
}

// The shared object is refreshed only by this call, so a kept pointer does not advance by itself.
// A cancelled asset also counts as finished and reports 1.
std::shared_ptr<IAssetProgress> Asset::progress() {
    if (isFinished())
        _assetProgress->set_fraction(1.0f);
    else if (_loadingOperation)
        _assetProgress->set_fraction(_loadingOperation->Progress());
    else
        _assetProgress->set_fraction(0.0f);
    return _assetProgress;
}

} // namespace Vorn::ClientKit::DLC

namespace Vorn::ClientKit::DLC {
FERROX_DESCRIBE(RuntimeAssetsProvider) {
    builder.AddInterface(ferrox::ClassOf<IAssetsProvider>());
}
FERROX_DESCRIBE(EditorAssetsProvider) {
    builder.AddInterface(ferrox::ClassOf<IAssetsProvider>());
}

void RegisterAssetsProvidersClasses(ferrox::Image& image) {
    ferrox::RegisterClass<RuntimeAssetsProvider>(image, "Vorn.ClientKit.DLC");
    ferrox::RegisterClass<EditorAssetsProvider>(image, "Vorn.ClientKit.DLC");
}
} // namespace Vorn::ClientKit::DLC
