/*
 * Builds text bundles in memory, each a web stream holding one serialized file with an asset
 * bundle object and its texts, textures, sprites and sprite prefabs. WriteTextBundles boots an
 * engine of its own, hands each spec to WriteOne and shuts the engine down again. WriteOne makes
 * the objects in dependency order, because a sprite looks up its texture and a prefab its sprite
 * among those already made for the same bundle. AddEntry lists each asset in the bundle's
 * container as it is made, and the file is built last. The first failure ends the run with a
 * message in error and no output.
 */
#include "DataFolderBundles.h"

#include "DataFolderFileBuilder.h"
#include "DataFolderSprites.h"
#include "WebStreamWriter.h"

#include "AssetBundles/AssetBundle.h"
#include "AssetBundles/AssetBundlesModule.h"
#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/PPtr.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/TextAsset.h"
#include "Player/PlayerModule.h"
#include "Scene/Transform.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"
#include "Sprites/SpriteRendererModule.h"
#include "Textures/Texture2D.h"
#include "Textures/TextureFormat.h"
#include "Textures/TexturesModule.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <span>
#include <utility>

namespace data_folder_writer {
namespace {

std::string Lowered(std::string text) {
    // Only A to Z change, whatever the locale, so the bytes of non-ASCII characters pass through
    // as they are.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

// The asset's name: the path's last part without its extension.
std::string AssetName(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A dot at the start is not taken for an extension: "icons/gold.big.png" gives "gold.big",
    // while "icons/.png" stays ".png".
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

// The asset (the first object) under its lower-cased path, preloading the objects given.
void AddEntry(AssetBundle& bundle, const std::string& path,
              const std::vector<ObjectReference>& preload) {
    // Taken before the append, so the entry points at its own run of the shared table. With two
    // items already stored, a sprite and its texture get index 2 and size 2. The list must not be
    // empty, since its front is the asset itself.
    const int32_t preloadIndex = static_cast<int32_t>(bundle.m_PreloadTable.size());
    bundle.m_PreloadTable.insert(bundle.m_PreloadTable.end(), preload.begin(), preload.end());
    bundle.AddContainerEntry(
        Lowered(path),
        AssetInfo{preloadIndex, static_cast<int32_t>(preload.size()), preload.front()});
}

// A texture already made for the bundle, with the size its spec gave, kept so that later sprites
// can be laid over it. It is used only within one WriteOne call.
struct MadeTexture {
    Texture2D* texture;
    int width;
    int height;
};

// Fills out with one finished bundle. On failure it returns false with error set and leaves out
// untouched; the caller does the cleaning up. It needs a booted engine with the classes of all the
// asset kinds registered.
bool WriteOne(const TextBundleSpec& spec, std::vector<uint8_t>& out, std::string& error) {
    const std::string mainFile = "CAB-" + spec.name;
    detail::FileBuilder file(mainFile);
    auto* bundle =
        static_cast<AssetBundle*>(file.Create(kBundleObjectPathID, AssetBundle::kClassID));
    if (bundle == nullptr) {
        error = "the bundle class is not registered";
        return false;
    }
    bundle->SetName(spec.name.c_str());
    // One counter runs through all four loops, so path IDs follow the order of the spec: texts,
    // textures, sprites, then three for each prefab.
    int32_t pathID = kFirstBundleTextPathID;
    std::map<std::string, MadeTexture> textures;
    for (const BundleText& text : spec.texts) {
        auto* asset = static_cast<TextAsset*>(file.Create(pathID++, TextAsset::kClassID));
        if (asset == nullptr) {
            error = "the text asset class is not registered";
            return false;
        }
        asset->SetName(AssetName(text.path).c_str());
        asset->SetScriptDirect(text.text);
        AddEntry(*bundle, text.path, {ObjectReference{asset->GetInstanceID()}});
    }
    for (const BundleTexture& texture : spec.textures) {
        // The sides are widened to size_t before multiplying, so large ones do not overflow int. A
        // 2 x 3 texture must bring exactly 24 bytes, the count the copy below relies on.
        if (texture.width <= 0 || texture.height <= 0 ||
            texture.rgba.size() != size_t(texture.width) * size_t(texture.height) * 4) {
            error = "the texture " + texture.path + " has not width * height * 4 bytes";
            return false;
        }
        auto* asset = static_cast<Texture2D*>(file.Create(pathID++, ClassID_Texture2D));
        if (asset == nullptr) {
            error = "the texture class is not registered";
            return false;
        }
        asset->Reset();
        asset->SetName(AssetName(texture.path).c_str());
        if (!asset->InitTexture(texture.width, texture.height, kTexFormatRGBA32, 0, 1)) {
            error = "cannot make the texture " + texture.path;
            return false;
        }
        std::memcpy(asset->GetRawImageData(), texture.rgba.data(), texture.rgba.size());
        AddEntry(*bundle, texture.path, {ObjectReference{asset->GetInstanceID()}});
        // Keyed by the path as the spec spells it, not the lowered one, so a sprite must name its
        // texture in the same case. For a repeated path the first texture stays in the map.
        textures.emplace(texture.path, MadeTexture{asset, texture.width, texture.height});
    }
    std::map<std::string, std::pair<Sprite*, Texture2D*>> sprites;
    for (const BundleSprite& declared : spec.sprites) {
        const auto texture = textures.find(declared.texture);
        if (texture == textures.end()) {
            error = "the sprite " + declared.path + " names no texture of the bundle";
            return false;
        }
        auto* sprite = static_cast<Sprite*>(file.Create(pathID++, ClassID_Sprite));
        if (sprite == nullptr) {
            error = "the sprite class is not registered";
            return false;
        }
        const MadeTexture& made = texture->second;
        sprite->SetName(AssetName(declared.path).c_str());
        MakeSpriteOverTexture(*sprite, *made.texture, made.width, made.height);
        // The texture follows the sprite in the preload list, so loading the sprite also brings in
        // what it draws from.
        AddEntry(*bundle, declared.path,
                 {ObjectReference{sprite->GetInstanceID()},
                  ObjectReference{made.texture->GetInstanceID()}});
        sprites.emplace(declared.path, std::make_pair(sprite, made.texture));
    }
    for (const BundlePrefab& declared : spec.prefabs) {
        const auto sprite = sprites.find(declared.sprite);
        if (sprite == sprites.end()) {
            error = "the prefab " + declared.path + " names no sprite of the bundle";
            return false;
        }
        auto* go = static_cast<GameObject*>(file.Create(pathID++, ClassID_GameObject));
        auto* transform = static_cast<Transform*>(file.Create(pathID++, Transform::kClassID));
        auto* renderer =
            static_cast<SpriteRenderer*>(file.Create(pathID++, SpriteRenderer::kClassID));
        if (go == nullptr || transform == nullptr || renderer == nullptr) {
            error = "the prefab classes are not registered";
            return false;
        }
        go->SetName(declared.name.c_str());
        go->SetSelfActiveInternal(true);
        go->AddComponentInternal(transform);
        go->AddComponentInternal(renderer);
        renderer->SetSprite(PPtr<Sprite>(sprite->second.first));
        renderer->SetColor(ColorRGBAf(1, 1, 1, 1));
        // The game object comes first because the first item becomes the entry's asset. Its
        // components, the sprite and the sprite's texture follow, five items in all.
        AddEntry(*bundle, declared.path,
                 {ObjectReference{go->GetInstanceID()}, ObjectReference{transform->GetInstanceID()},
                  ObjectReference{renderer->GetInstanceID()},
                  ObjectReference{sprite->second.first->GetInstanceID()},
                  ObjectReference{sprite->second.second->GetInstanceID()}});
    }
    // Built only now, because the bundle object, though created first, gains container entries and
    // preload items throughout the loops above.
    const std::vector<uint8_t> main = file.Build();
    webstream_writer::WrittenStream stream;
    if (!webstream_writer::WriteStream({{mainFile, main}}, webstream_writer::StreamOptions(),
                                       stream) ||
        stream.crc == 0) {
        error = "cannot build the bundle " + spec.name;
        return false;
    }
    out = std::move(stream.bytes);
    return true;
}

} // namespace

// Gives one byte vector per spec, in the same order. An empty list succeeds with an empty result,
// though the engine is still booted and shut down.
bool WriteTextBundles(const std::vector<TextBundleSpec>& bundles,
                      std::vector<std::vector<uint8_t>>& out, std::string& error) {
    out.clear();
    error.clear();
    // Returns before any boot or shutdown, so an engine the caller has running is left as it was.
    if (IsEngineBooted()) {
        error = "the bundle writer boots its own engine; shut the running one down first";
        return false;
    }
    const EngineModule* modules[] = {&PlayerModule(), &FerroxModule(), &AssetBundlesModule(),
                                     &TexturesModule(), &SpriteRendererModule()};
    if (!BootEngine(std::span<const EngineModule* const>(modules))) {
        error = "the engine did not start";
        return false;
    }
    bool written = true;
    for (const TextBundleSpec& spec : bundles) {
        out.emplace_back();
        if (!WriteOne(spec, out.back(), error)) {
            written = false;
            break;
        }
    }
    // Reached after success and failure alike, so a failed bundle does not leave the engine
    // running. The results are plain bytes and outlast it.
    ShutdownEngine();
    if (!written)
        out.clear();
    return written;
}

} // namespace data_folder_writer
