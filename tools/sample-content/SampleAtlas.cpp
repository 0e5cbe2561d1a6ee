#include "SampleAtlas.h"

#include "SampleWidgetLook.h"
#include "ScriptFieldBytes.h"

namespace sample_content {
namespace {

constexpr int32_t kCell = 8;
constexpr int32_t kCellsPerRow = 8;
// The named rectangle inside its cell: bilinear sampling at its edges stays within the colour.
constexpr int32_t kInset = 2;
// The widget kit's "Unlit/Transparent Colored" in the built-in resource file.
constexpr int32_t kAtlasWidgetShader = 9101;

} // namespace

const std::vector<AtlasSprite>& SampleAtlasSprites() {
    static const std::vector<AtlasSprite> sprites = {
        {"White", 255, 255, 255, 255},
        {"Backdrop", 18, 26, 38, 255},
        {"Panel", 34, 48, 66, 255},
        {"PanelLight", 58, 78, 102, 240},
        {"Bar", 12, 18, 28, 245},
        {"Button", 214, 160, 58, 255},
        {"ButtonBlue", 52, 122, 186, 255},
        {"ButtonRed", 178, 58, 52, 255},
        {"TileMissions", 70, 112, 84, 255},
        {"TileAgents", 84, 92, 140, 255},
        {"TileResearch", 64, 118, 132, 255},
        {"TileGear", 122, 96, 70, 255},
        {"TileShop", 150, 82, 96, 255},
        {"Plate", 98, 70, 132, 255},
        {"Progress", 96, 196, 112, 255},
        {"Icon", 230, 230, 214, 255},
        // The main bar buttons' own faces (the button class names them), the plate dots.
        {"ui_btn_nav01_off", 44, 60, 82, 255},
        {"ui_btn_nav01_on", 214, 160, 58, 255},
        {"ui_btn_nav02_off", 44, 60, 82, 255},
        {"ui_btn_nav02_on", 214, 160, 58, 255},
        {"ui_home_plates_dot", 120, 130, 140, 255},
        {"ui_home_plates_dot_selected", 240, 240, 240, 255},
        // The agent picker's row frames (unmarked, marked) and training stars (lit, unlit).
        {"ui_btnS_off", 58, 78, 102, 240},
        {"ui_btnS_on", 96, 128, 170, 255},
        {"ui_agent_property_Star", 240, 200, 80, 255},
        {"ui_agent_property_StarOff", 90, 96, 110, 255},
    };
    return sprites;
}

int32_t SampleAtlasSize() {
    return kCell * kCellsPerRow;
}

bool SampleAtlasNode(LayoutNode& node, const LayoutClassFields& classes, std::string& error) {
    const std::vector<AtlasSprite>& sprites = SampleAtlasSprites();
    const int32_t size = SampleAtlasSize();
    // Rows counted from the top as the atlas's rectangles are; the texture's bottom row first.
    std::vector<uint8_t> pixels(size_t(size) * size_t(size) * 4, 0);
    for (size_t i = 0; i < sprites.size(); ++i) {
        const int32_t cellX = int32_t(i) % kCellsPerRow * kCell;
        const int32_t cellTop = int32_t(i) / kCellsPerRow * kCell;
        for (int32_t row = cellTop; row < cellTop + kCell; ++row)
            for (int32_t x = cellX; x < cellX + kCell; ++x) {
                uint8_t* p = &pixels[(size_t(size - 1 - row) * size_t(size) + size_t(x)) * 4];
                p[0] = sprites[i].r;
                p[1] = sprites[i].g;
                p[2] = sprites[i].b;
                p[3] = sprites[i].a;
            }
    }
    LayoutComponent atlas = Behaviour("UIAtlas", "");
    FieldRecord record(atlas.fields);
    atlas.references.push_back({record.Reference("material", 0, 0), kAtlasNode, 0, true});
    record.Named("mSprites");
    AppendInt32(record.Bytes(), static_cast<uint32_t>(sprites.size()));
    for (size_t i = 0; i < sprites.size(); ++i) {
        FieldRecord sprite(record.Bytes());
        sprite.String("name", sprites[i].name);
        sprite.Int("x", int32_t(i) % kCellsPerRow * kCell + kInset);
        sprite.Int("y", int32_t(i) / kCellsPerRow * kCell + kInset);
        sprite.Int("width", kCell - 2 * kInset);
        sprite.Int("height", kCell - 2 * kInset);
        for (const char* edge : {"borderLeft", "borderRight", "borderTop", "borderBottom",
                                 "paddingLeft", "paddingRight", "paddingTop", "paddingBottom"})
            sprite.Int(edge, 0);
        if (!SameFields("UISpriteData", sprite.Names(), StoredSpriteDataFields(), error))
            return false;
    }
    record.Float("mPixelSize", 1.0f);
    record.Reference("mReplacement", 0, 0);
    const auto found = classes.find("UIAtlas");
    if (found == classes.end()) {
        error = "no field list for UIAtlas";
        return false;
    }
    if (!SameFields("UIAtlas", record.Names(), found->second, error))
        return false;
    node = {kAtlasNode,
            {atlas},
            {},
            {{"SampleAtlas", kAtlasWidgetShader, std::move(pixels), size, size}}};
    return true;
}

} // namespace sample_content
