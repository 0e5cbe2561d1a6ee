#pragma once
// The sample's generated atlas: flat-colour sprites for panels, buttons, bars and tiles on one
// small texture, as a node carrying the kit's UIAtlas over a material of the widget shader.
// Each prefab that draws sprites carries its own copy under its root, so its sprites refer to it
// as to any other component of the prefab.

#include "SampleLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sample_content {

// The atlas node's name under a prefab's root; its UIAtlas is component 0.
inline constexpr const char* kAtlasNode = "Atlas";

struct AtlasSprite {
    const char* name;
    uint8_t r, g, b, a;
};

// The sprites, in the atlas's order (each an 8 x 8 cell of the texture, 4 x 4 of it named;
// eight cells a row from the top left).
const std::vector<AtlasSprite>& SampleAtlasSprites();
// The texture's side in pixels.
int32_t SampleAtlasSize();
// The atlas node; false with an error when the atlas's fields differ from the class's.
bool SampleAtlasNode(LayoutNode& node, const LayoutClassFields& classes, std::string& error);

} // namespace sample_content
