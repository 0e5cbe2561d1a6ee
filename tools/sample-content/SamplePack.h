#pragma once
// Content packs as the content layer reads them: bundles of text assets, textures, sprites and
// prefabs, and the
// pack's index bundle, whose one text asset (named after the pack's served file) is the index
// document listing each bundle with its size, SHA-256, URL and assets. The pack's hash is the
// SHA-256 of the index document, which names every bundle's hash in turn; its size is the
// bytes of all its files. The sample writes two: the localization pack (one bundle of the
// catalogues) and the sample pack (a bundle of textures, a bundle of a text).
//
// Boots its own engine for the bundles: call it while no engine is running.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sample_content {

// The catalogues' bundle, served beside the index bundle.
inline constexpr const char* kLocalizationTextsBundle = "localization_texts.ondra3d";

struct PackText {
    std::string path; // "Localization/en.txt"
    std::string text;
};

struct PackTexture {
    std::string path; // "Textures/dot_on.png"
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// A sprite over a whole texture of the same bundle.
struct PackSprite {
    std::string path;    // "Sample/dot_on_sprite.png"
    std::string texture; // the texture's path
};

// A prefab: a game object showing a sprite of the same bundle.
struct PackPrefab {
    std::string path; // "Sample/Dot.prefab"
    std::string name;
    std::string sprite; // the sprite's path
};

// One bundle of a pack: its URL (a plain file name, served beside the index bundle) and assets.
struct PackBundle {
    std::string url;
    std::vector<PackText> texts;
    std::vector<PackTexture> textures;
    std::vector<PackSprite> sprites = {};
    std::vector<PackPrefab> prefabs = {};
};

struct WrittenPack {
    std::string hash;
    std::string indexDocument;
    std::vector<uint8_t> indexBundle;
    // URL (relative to the served folder) and bytes of each bundle, in index order.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> bundles;
    // Damaged: an index bundle of the same name whose bundle URL climbs out of the pack's folder
    // through an inner ".." ("bundles/../../<bundle>"; leading dots and slashes the readers
    // strip anyway).
    std::vector<uint8_t> climbingIndexBundle;
    std::int64_t Size() const;
};

// "<name>_<hash>.ondra3d": the index bundle's served name, as the pack loader asks for it.
std::string PackFileName(const std::string& name, const std::string& hash);

// The climbing copy climbs out through the first bundle's URL.
bool WritePack(const std::string& name, const std::vector<PackBundle>& bundles, WrittenPack& pack,
               std::string& error);

// The sample pack: "sample_textures.ondra3d" with the dot textures (kSampleDotSize square,
// generated), the dot sprites over them and the prefab "Dot" showing the lit dot, and
// "sample_texts.ondra3d" with one text.
inline constexpr const char* kSamplePackName = "sample_pack";
inline constexpr const char* kSampleTexturesBundle = "sample_textures.ondra3d";
inline constexpr const char* kSampleTextsBundle = "sample_texts.ondra3d";
inline constexpr const char* kSampleFolder = "Sample";
inline constexpr int kSampleDotSize = 16;
// A dot's sprite is "<dot>" + kSampleSpriteSuffix: short names in the asset map are unique.
inline constexpr const char* kSampleSpriteSuffix = "_sprite";
inline constexpr const char* kSamplePrefabName = "Dot";
std::vector<PackBundle> SamplePackBundles();
// A dot's pixels: a filled disc of the colour on a clear ground, row 0 at the bottom.
std::vector<uint8_t> DotPixels(int size, uint32_t rgba);

} // namespace sample_content
