/*
 * Builds the operations that load an icon and the content beneath it. CreateIconAsset waits for
 * the registry's service, gets the icon's description from it, then loads a single texture or an
 * atlas as the assets map decides and makes an Icon of the result. CreateTextureIconAsset skips
 * the service and shows a texture whole. The content functions pair a download with a read of the
 * named object from what was downloaded. Null required arguments throw at once, while failures
 * after the start are kept in the operation.
 */
#include "UI/Shell/Icons/IconAsset.h"

#include "Foundation/Async/AOps/Transformation.h"
#include "UI/Shell/Icons/IconServices.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Textures/Texture2D.h"
#include "ferrox/corlib/System/Exceptions.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset {

namespace DLC = ::Vorn::ClientKit::DLC;

namespace {

// Service, then picture or atlas; finishes once, with the icon or the first error.
class IconAssetOperation final : public IconLoad,
                                 public std::enable_shared_from_this<IconAssetOperation> {
public:
    // Used twice: as the key for the service's description and, for an atlas, as the name of the
    // sprite in it.
    std::string id;
    std::string type;
    std::shared_ptr<DLC::IAssetsMap> map;
    std::shared_ptr<IconServiceLoad> service;
    DLC::TextureAssetFactory textures;
    DLC::AtlasAssetFactory atlases;

    // Separate from construction because shared_from_this needs a shared_ptr that already owns the
    // object. The fields above must be set first, as OnService reads them. The service gets a weak
    // reference, so an icon load that nobody holds can go away while the service lives on.
    void Start() {
        std::weak_ptr<IconAssetOperation> weak = shared_from_this();
        service->add_finished([weak] {
            if (auto self = weak.lock())
                self->OnService();
        });
    }

    void add_finished(AOps::Callback callback) override { _onFinish.Add(std::move(callback)); }
    void remove_finished(const AOps::Callback& callback) override { _onFinish.Remove(callback); }
    bool isFinished() override { return _onFinish.IsFinished(); }
    AOps::Error exception() override { return _exception; }
    void Cancel() override {
        if (isFinished())
            return;
        // The registry's service is shared with other icons: only the picture load is stopped.
        if (_picture)
            _picture->Cancel();
        // Cancelling the picture may already have finished this operation through its callback.
        // Without a picture, while the service is still loading, this is what ends it; OnService
        // then returns early and starts no picture load.
        if (!isFinished())
            Finish(nullptr, AOps::NewOperationCanceled());
    }
    // Reports the picture's progress once there is a picture load that has one, and `_waiting`
    // before that. The wait for the service is therefore not measured, but callers get a non-null
    // object.
    Progress progress() override {
        if (_picture)
            if (Progress p = AOps::ProgressOf<Progress>(_picture.get()))
                return p;
        return _waiting;
    }
    ferrox::Ref<Icon> result() override { return _result; }

private:
    // The pointer belongs to the service load's result, so it is fetched again for each use and
    // not stored. It can throw, so call it inside a Capture, as OnService and OnTexture do.
    IIconService* Service() {
        IIconService* s = IconsService::AsIconService(service->result());
        if (!s)
            ferrox::corlib::ThrowInvalidOperation("The icon registry gave no icon service");
        return s;
    }

    void OnService() {
        if (isFinished())
            return;
        if (AOps::Error error = service->exception())
            return Finish(nullptr, error);
        // Runs as a callback of the service, so a throw from the lookup, the map or a factory is
        // captured and becomes this operation's error.
        AOps::Error error = AOps::Capture([&] {
            const IconDescription description =
                Service()->GetIcon(ferrox::NewString(id).Get(), ferrox::NewString(type).Get());
            const DLC::OptionalString atlas =
                map->ResolveAtlass(description.filename, std::nullopt);
            std::weak_ptr<IconAssetOperation> weak = shared_from_this();
            // No atlas, or an empty name, means that the picture is a texture of its own, loaded
            // by the description's filename. Otherwise the atlas is loaded by the name the map
            // gave and the filename is not used again.
            if (!atlas || atlas->empty()) {
                auto load = textures(description.filename);
                if (!load)
                    ferrox::corlib::ThrowInvalidOperation("No load for texture '" +
                                                          description.filename + "'");
                // Stored before subscribing, so that Cancel and progress can reach the load from
                // the start. The callback holds the load itself but this operation weakly.
                _picture = load;
                load->add_finished([weak, load] {
                    if (auto self = weak.lock())
                        self->OnTexture(*load);
                });
            } else {
                auto load = atlases(*atlas);
                if (!load)
                    ferrox::corlib::ThrowInvalidOperation("No load for atlas '" + *atlas + "'");
                _picture = load;
                // The description is copied into the callback because it is a local here, and
                // OnAtlas needs its coordinates later.
                load->add_finished([weak, load, description] {
                    if (auto self = weak.lock())
                        self->OnAtlas(*load, description);
                });
            }
        });
        if (error)
            Finish(nullptr, error);
    }

    // Asks the service for the description again and uses it unchanged: its coordinates already
    // refer to the whole texture, so there is no mapping as in OnAtlas.
    void OnTexture(DLC::TextureLoad& load) {
        if (isFinished())
            return;
        if (AOps::Error error = load.exception())
            return Finish(nullptr, error);
        ferrox::Ref<Icon> icon;
        AOps::Error error = AOps::Capture([&] {
            icon = Icon::New(load.result(), Service()->GetIcon(ferrox::NewString(id).Get(),
                                                               ferrox::NewString(type).Get()));
        });
        Finish(icon, error);
    }

    // Goes from the atlas to the sprite named by the icon id, then through the atlas material to
    // its main texture. The icon shows that shared texture, narrowed to its own part by
    // MapIntoAtlas.
    void OnAtlas(DLC::AtlasLoad& load, const IconDescription& description) {
        if (isFinished())
            return;
        if (AOps::Error error = load.exception())
            return Finish(nullptr, error);
        ferrox::Ref<Icon> icon;
        AOps::Error error = AOps::Capture([&] {
            auto atlas = OndraEngine::As<UIAtlas>(load.result().Get());
            // More than a null test: an engine object can be destroyed while a reference to it is
            // still held.
            if (!OndraEngine::IsAlive(atlas))
                ferrox::corlib::ThrowInvalidOperation("The atlas of icon '" + id + "' is gone");
            ferrox::Ref<UISpriteData> sprite = atlas->GetSprite(ferrox::NewString(id).Get());
            if (!sprite)
                ferrox::Raise(ferrox::corlib::NewException<
                              System::Collections::Generic::KeyNotFoundException>(
                    "Sprite '" + id + "' is not in its atlas"));
            ferrox::Ref<OndraEngine::Material> material = atlas->get_spriteMaterial();
            ferrox::Ref<OndraEngine::Texture> texture =
                material ? material->get_mainTexture() : nullptr;
            if (!texture)
                ferrox::corlib::ThrowInvalidOperation("The atlas of icon '" + id +
                                                      "' has no texture");
            icon = Icon::New(texture,
                             IconAsset::MapIntoAtlas(description, *sprite, texture->get_width(),
                                                     texture->get_height()));
        });
        Finish(icon, error);
    }

    // The single way to end the operation; the first outcome wins and later calls do nothing. The
    // result or error is stored before the event fires, because the callbacks read them.
    void Finish(ferrox::Ref<Icon> icon, AOps::Error error) {
        if (isFinished())
            return;
        if (error)
            _exception = std::move(error);
        else
            _result = std::move(icon);
        _onFinish.Finish();
    }

    // Null until the service has answered. Typed as the base operation because it holds either a
    // texture load or an atlas load.
    std::shared_ptr<AOps::IOperation> _picture;
    Progress _waiting = std::make_shared<DLC::AssetProgress>();
    ferrox::Ref<Icon> _result;
    AOps::Error _exception;
    AOps::FinishedEvent _onFinish;
};

// Shared by the three content functions: downloads the asset at the head of the queue, then reads
// the object from it with `load`. L must be testable as a bool.
template <class T, class L>
std::shared_ptr<Load<T>> ContentLoad(DLC::AssetType kind, const std::string& name,
                                     std::shared_ptr<DLC::IAssetsDownloader> loader, L load) {
    if (!loader)
        ferrox::corlib::ThrowArgumentNull("loader");
    std::shared_ptr<DLC::Asset> asset =
        DLC::Asset::Create(kind, name, std::nullopt, std::move(loader),
                           DLC::QueuePriority::Immidiate, DLC::QueuePosition::Head);
    return AOps::Transformation::ToFunc(
        asset, [](const std::shared_ptr<DLC::Asset>& a) { return a->progress(); },
        [name, load](const std::shared_ptr<DLC::Asset>&) -> T {
            // An empty `load` function and one that returns null end in the same error, so a
            // finished load without an error has a non-null result.
            T loaded = load ? T(load(name)) : T();
            if (!loaded)
                ferrox::corlib::ThrowInvalidOperation("Asset '" + name +
                                                      "' is not in the loaded content");
            return loaded;
        });
}

} // namespace

std::shared_ptr<IconLoad> IconAsset::CreateIconAsset(const std::string& iconId,
                                                     const std::string& iconType,
                                                     std::shared_ptr<DLC::IAssetsMap> assetsMap,
                                                     std::shared_ptr<IconServiceLoad> service,
                                                     DLC::TextureAssetFactory textureAssetFactory,
                                                     DLC::AtlasAssetFactory atlasAssetFactory) {
    // Checked before the operation exists, so these errors reach the caller directly;
    // AssetFactoryOf captures them into a failed load.
    if (!assetsMap)
        ferrox::corlib::ThrowArgumentNull("assetsMap");
    if (!service)
        ferrox::corlib::ThrowArgumentNull("service");
    auto op = std::make_shared<IconAssetOperation>();
    op->id = iconId;
    op->type = iconType;
    op->map = std::move(assetsMap);
    op->service = std::move(service);
    op->textures = std::move(textureAssetFactory);
    op->atlases = std::move(atlasAssetFactory);
    // Comes last because the service may already be finished, and its callback needs all the
    // fields.
    op->Start();
    return op;
}

// An empty factory and a factory that returns no load give the same error, thrown here before
// there is an operation.
std::shared_ptr<IconLoad>
IconAsset::CreateTextureIconAsset(const std::string& textureName,
                                  const DLC::TextureAssetFactory& textureAssetFactory) {
    std::shared_ptr<DLC::TextureLoad> load =
        textureAssetFactory ? textureAssetFactory(textureName) : nullptr;
    if (!load)
        ferrox::corlib::ThrowInvalidOperation("No load for texture '" + textureName + "'");
    return AOps::Transformation::ToFunc(
        load, [](const std::shared_ptr<DLC::TextureLoad>& t) { return t->progress(); },
        [](const std::shared_ptr<DLC::TextureLoad>& t) {
            return Icon::New(t->result(), IconDescription::Full());
        });
}

// Converts coordinates within the sprite, as fractions from 0 to 1, into fractions of the whole
// atlas texture. Take a 200x100 texture and a sprite at x 50, y 20, 100 wide and 40 high. An icon
// with left 0, right 0.5, bottom 0 and top 1 gets left 50/200 = 0.25, right 100/200 = 0.5, bottom
// 40/100 = 0.4 and top 80/100 = 0.8.
IconDescription IconAsset::MapIntoAtlas(const IconDescription& icon, const UISpriteData& sprite,
                                        std::int32_t textureWidth, std::int32_t textureHeight) {
    // An empty texture would mean dividing by zero below, and an empty sprite would give an icon
    // with no area.
    if (sprite.width <= 0 || sprite.height <= 0 || textureWidth <= 0 || textureHeight <= 0)
        ferrox::Raise(ferrox::corlib::NewException<System::ArgumentException>(
            "The atlas sprite or its texture is empty"));
    const float w = static_cast<float>(textureWidth);
    const float h = static_cast<float>(textureHeight);
    // The sprite's y counts down from the top of the texture, while bottom and top count up from
    // its lower edge. In the example this is 100 - (20 + 40) = 40.
    const float spriteBottom = h - static_cast<float>(sprite.y + sprite.height);
    IconDescription mapped;
    mapped.aspect = icon.aspect;
    mapped.left = (static_cast<float>(sprite.x) + icon.left * sprite.width) / w;
    mapped.right = (static_cast<float>(sprite.x) + icon.right * sprite.width) / w;
    mapped.bottom = (spriteBottom + icon.bottom * sprite.height) / h;
    mapped.top = (spriteBottom + icon.top * sprite.height) / h;
    mapped.flipX = icon.flipX;
    mapped.flipY = icon.flipY;
    return mapped;
}

std::shared_ptr<TextLoad> LoadTextContent(const std::string& name,
                                          std::shared_ptr<DLC::IAssetsDownloader> loader,
                                          DLC::LoadText loadText) {
    return ContentLoad<ferrox::Ref<OndraEngine::TextAsset>>(DLC::AssetType::Text, name,
                                                            std::move(loader), std::move(loadText));
}

std::shared_ptr<DLC::TextureLoad> LoadTextureContent(const std::string& name,
                                                     std::shared_ptr<DLC::IAssetsDownloader> loader,
                                                     DLC::LoadTexture loadTexture) {
    return ContentLoad<ferrox::Ref<OndraEngine::Texture2D>>(
        DLC::AssetType::Texture, name, std::move(loader), std::move(loadTexture));
}

std::shared_ptr<DLC::AtlasLoad> LoadAtlasContent(const std::string& name,
                                                 std::shared_ptr<DLC::IAssetsDownloader> loader,
                                                 DLC::LoadPrefab loadPrefab) {
    auto atlasOf = [loadPrefab](const std::string& n) -> ferrox::Ref<OndraEngine::Object> {
        ferrox::Ref<OndraEngine::GameObject> prefab = loadPrefab ? loadPrefab(n) : nullptr;
        // Covers a missing prefab as well as a destroyed one. The null returned here, or by
        // GetComponent for a prefab without a UIAtlas, becomes ContentLoad's error.
        if (!OndraEngine::IsAlive(prefab))
            return nullptr;
        return prefab->GetComponent<UIAtlas>();
    };
    // The lambda is wrapped in std::function because ContentLoad tests `load` as a bool, which a
    // capturing lambda does not allow.
    return ContentLoad<ferrox::Ref<OndraEngine::Object>>(
        DLC::AssetType::Prefab, name, std::move(loader),
        std::function<ferrox::Ref<OndraEngine::Object>(const std::string&)>(atlasOf));
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset
