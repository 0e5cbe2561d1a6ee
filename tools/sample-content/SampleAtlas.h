#pragma once
// The sample's generated UI atlas: framed panels, raised buttons, bars and their fills, tabs, a
// dim backdrop, row plates, the main bar's faces and the currency and stat icons, drawn in code
// on one texture, as a node carrying the kit's UIAtlas over a material of the widget shader.
// A framed sprite records its border, and the sprites that show it are stored sliced, so the
// kit keeps its frame one width at any size and stretches only its middle. Each prefab that
// draws sprites carries its own atlas node under its root, so its sprites refer to it as to any
// other component of the prefab; every node's atlas draws with one material and texture of the
// built-in resource file, loaded once however many prefabs are loaded.

#include "SampleLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sample_content {

// The atlas node's name under a prefab's root; its UIAtlas is component 0.
inline constexpr const char* kAtlasNode = "Atlas";
// The atlas's material and texture in the built-in resource file.
inline constexpr int32_t kAtlasMaterialLocalID = 9160;
inline constexpr int32_t kAtlasTextureLocalID = 9161;
// Adds them to the built-in objects `spec` writes.
void AddBuiltinSampleAtlas(data_folder_writer::DataFolderSpec& spec);

struct AtlasSprite {
    const char* name;
    int32_t width = 0; // the sprite's rectangle in pixels
    int32_t height = 0;
    int32_t border = 0; // on every side; 0: drawn whole
    int32_t x = 0;      // its place on the texture, rows from the top
    int32_t y = 0;
};

// A sprite name shown as another sprite's picture (the same place on the texture).
struct AtlasAlias {
    const char* name;
    const char* drawnAs;
};
// The aliases the atlas lists after its drawn sprites.
const std::vector<AtlasAlias>& SampleAtlasAliases();

// The sprites, in the atlas's order, with their places on the texture.
const std::vector<AtlasSprite>& SampleAtlasSprites();
// The sprite of that name, or null.
const AtlasSprite* FindAtlasSprite(const std::string& name);
// The texture's width and height in pixels.
int32_t SampleAtlasWidth();
int32_t SampleAtlasHeight();
// The texture's pixels, RGBA32, bottom row first.
const std::vector<uint8_t>& SampleAtlasPixels();
// The atlas node; false with an error when the atlas's fields differ from the class's.
bool SampleAtlasNode(LayoutNode& node, const LayoutClassFields& classes, std::string& error);

} // namespace sample_content
