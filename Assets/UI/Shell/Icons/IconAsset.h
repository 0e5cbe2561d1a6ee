// The asynchronous load of one icon: through the registry's service, then the picture itself or
// the atlas that holds it; and the content loads of text assets, textures and atlases by name
// (the content kit's Asset at the head of the immediate queue, then the loaded object).
#pragma once

#include "DLC/AssetsDownloader.h"
#include "UI/Shell/Icons/IconOperations.h"

#include <memory>
#include <string>

class UIAtlas;
class UISpriteData;

namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset {

class IconAsset final {
public:
    // Waits for the service (progress 0 meanwhile), describes the icon, resolves its picture to
    // an atlas through the map, then loads the picture (the icon described again) or the atlas
    // (its sprite named `iconId`, the description mapped onto the atlas texture). Any error
    // fails the operation with it.
    static std::shared_ptr<IconLoad>
    CreateIconAsset(const std::string& iconId, const std::string& iconType,
                    std::shared_ptr<ClientKit::DLC::IAssetsMap> assetsMap,
                    std::shared_ptr<IconServiceLoad> service,
                    ClientKit::DLC::TextureAssetFactory textureAssetFactory,
                    ClientKit::DLC::AtlasAssetFactory atlasAssetFactory);
    // The texture of that name, whole.
    static std::shared_ptr<IconLoad>
    CreateTextureIconAsset(const std::string& textureName,
                           const ClientKit::DLC::TextureAssetFactory& textureAssetFactory);
    // The registry rectangle of an icon (fractions of its own picture, y upward) as fractions
    // of the atlas texture, the sprite's rectangle given in pixels from the texture's top left.
    // System.ArgumentException for an empty sprite or texture.
    static IconDescription MapIntoAtlas(const IconDescription& icon, const UISpriteData& sprite,
                                        std::int32_t textureWidth, std::int32_t textureHeight);
};

// Content loads: an Asset of the kind for `name` (no pack context, immediate priority, at the
// head of the queue), whose progress they show; once it has finished, the object loaded by name.
// InvalidOperationException when the loaded content does not hold it.
std::shared_ptr<TextLoad> LoadTextContent(const std::string& name,
                                          std::shared_ptr<ClientKit::DLC::IAssetsDownloader> loader,
                                          ClientKit::DLC::LoadText loadText);
std::shared_ptr<ClientKit::DLC::TextureLoad>
LoadTextureContent(const std::string& name,
                   std::shared_ptr<ClientKit::DLC::IAssetsDownloader> loader,
                   ClientKit::DLC::LoadTexture loadTexture);
// The result is the prefab's atlas component.
std::shared_ptr<ClientKit::DLC::AtlasLoad>
LoadAtlasContent(const std::string& name, std::shared_ptr<ClientKit::DLC::IAssetsDownloader> loader,
                 ClientKit::DLC::LoadPrefab loadPrefab);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset
