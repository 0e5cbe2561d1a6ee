#pragma once
// Writes uncompressed bundle files of text assets, RGBA32 textures, sprites and sprite prefabs
// with the engine's own
// write transfer: each a stored web stream ("OndraRaw") holding one main file "CAB-<name>" with
// the assets and the bundle object (path ID 1), whose container lists every asset under its
// lower-cased path, preloading just that asset. Content packs are made of such bundles: the pack's
// index bundle carries the index document as one text asset.
//
// Boots the engine for the bundle and text classes, writes, and shuts it down again: call it
// while no engine is running.

#include <cstdint>
#include <string>
#include <vector>

namespace data_folder_writer {

struct BundleText {
    std::string path; // as scripts ask the bundle for it, e.g. "Localization/en.txt"
    std::string text;
};

struct BundleTexture {
    std::string path; // e.g. "Textures/dot_on.png"
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4 bytes, row 0 at the bottom
};

// A sprite over the whole of a texture of the same bundle, as many texels per world unit as the
// texture is wide; its entry preloads the texture too.
struct BundleSprite {
    std::string path;    // e.g. "Sprites/dot_on.png"
    std::string texture; // the path of the bundle's texture it shows
};

// A prefab: a root game object named `name` with its transform and a sprite renderer showing a
// sprite of the same bundle; its entry preloads the whole prefab, the sprite and its texture.
struct BundlePrefab {
    std::string path; // e.g. "Prefabs/Dot.prefab"
    std::string name;
    std::string sprite; // the path of the bundle's sprite it shows
};

struct TextBundleSpec {
    std::string name; // the main file is "CAB-<name>"
    std::vector<BundleText> texts;
    std::vector<BundleTexture> textures;
    std::vector<BundleSprite> sprites = {};
    std::vector<BundlePrefab> prefabs = {};
};

// The assets' path IDs: kFirstBundleTextPathID onwards, texts, textures, sprites, then each
// prefab's game object, transform and sprite renderer, in spec order.
inline constexpr int32_t kBundleObjectPathID = 1;
inline constexpr int32_t kFirstBundleTextPathID = 2;

// One bundle file per spec, in spec order. False with an error text (and `out` empty).
bool WriteTextBundles(const std::vector<TextBundleSpec>& bundles,
                      std::vector<std::vector<uint8_t>>& out, std::string& error);

} // namespace data_folder_writer
