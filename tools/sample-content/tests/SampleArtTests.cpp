// The sample's generated art as data: the UI atlas's packing and frames, the globe's earth under
// the sample's places, the pictures the records name declared and registered, and the texture
// widgets that show a picture of their own prefab.
#include "SampleArt.h"
#include "SampleAtlas.h"
#include "SampleContent.h"
#include "SamplePvePrefabs.h"
#include "SampleReference.h"
#include "SampleReferenceBosses.h"
#include "SampleStorePrefabs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using sample_content::ArtPicture;
using sample_content::AtlasSprite;

struct Rgba {
    int r, g, b, a;
};

// The pixel at x, y counted from the top (the pixels are stored bottom row first).
Rgba PixelAt(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, int32_t x,
             int32_t y) {
    const size_t at = (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

Rgba AtlasPixel(const AtlasSprite& sprite, int32_t dx, int32_t dy) {
    return PixelAt(sample_content::SampleAtlasPixels(), sample_content::SampleAtlasWidth(),
                   sample_content::SampleAtlasHeight(), sprite.x + dx, sprite.y + dy);
}

// Every sprite lies on the texture apart from every other, with a gutter between them; names
// are unique; a border leaves a middle to stretch. An alias lies exactly on the sprite it shows.
TEST(SampleAtlasTest, SpritesArePackedApartWithRoomToSlice) {
    const std::vector<AtlasSprite>& all = sample_content::SampleAtlasSprites();
    std::vector<AtlasSprite> sprites;
    for (const AtlasSprite& sprite : all) {
        const auto alias =
            std::find_if(sample_content::SampleAtlasAliases().begin(),
                         sample_content::SampleAtlasAliases().end(),
                         [&sprite](const auto& a) { return std::string(a.name) == sprite.name; });
        if (alias == sample_content::SampleAtlasAliases().end()) {
            sprites.push_back(sprite);
            continue;
        }
        SCOPED_TRACE(sprite.name);
        const AtlasSprite* drawn = sample_content::FindAtlasSprite(alias->drawnAs);
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(std::tie(drawn->x, drawn->y, drawn->width, drawn->height, drawn->border),
                  std::tie(sprite.x, sprite.y, sprite.width, sprite.height, sprite.border));
    }
    EXPECT_EQ(sprites.size() + sample_content::SampleAtlasAliases().size(), all.size());
    const int32_t width = sample_content::SampleAtlasWidth();
    const int32_t height = sample_content::SampleAtlasHeight();
    ASSERT_EQ(sample_content::SampleAtlasPixels().size(), size_t(width) * size_t(height) * 4);
    std::set<std::string> names;
    for (size_t i = 0; i < sprites.size(); ++i) {
        const AtlasSprite& a = sprites[i];
        SCOPED_TRACE(a.name);
        EXPECT_TRUE(names.insert(a.name).second);
        EXPECT_GE(a.x, 1);
        EXPECT_GE(a.y, 1);
        EXPECT_LE(a.x + a.width + 1, width);
        EXPECT_LE(a.y + a.height + 1, height);
        EXPECT_LT(2 * a.border, std::min(a.width, a.height));
        for (size_t j = i + 1; j < sprites.size(); ++j) {
            const AtlasSprite& b = sprites[j];
            const bool apart = a.x + a.width + 2 <= b.x || b.x + b.width + 2 <= a.x ||
                               a.y + a.height + 2 <= b.y || b.y + b.height + 2 <= a.y;
            EXPECT_TRUE(apart) << "overlaps " << b.name;
        }
    }
}

// The sprites the screens and builders name, with what the kit's slicing needs of each: a
// frame's middle is opaque and its border drawn darker than the middle at the edge; an icon is
// clear at its corners and drawn in its middle; the clear sprite is clear everywhere.
TEST(SampleAtlasTest, FramesAndIconsAreDrawnAsTheirKind) {
    enum class Kind { Frame, Icon, Clear };
    const std::pair<const char*, Kind> cases[] = {
        {"Panel", Kind::Frame},
        {"PanelLight", Kind::Frame},
        {"Button", Kind::Frame},
        {"ButtonBlue", Kind::Frame},
        {"ButtonRed", Kind::Frame},
        {"TabOn", Kind::Frame},
        {"TabOff", Kind::Frame},
        {"RowPlate", Kind::Frame},
        {"ui_btn_nav01_off", Kind::Frame},
        {"ui_btnS_on", Kind::Frame},
        {"IconMoney", Kind::Icon},
        {"IconGold", Kind::Icon},
        {"ui_icon_plain_hc", Kind::Icon},
        {"ui_icon_plain_sc", Kind::Icon},
        {"ui_icon_plain_class_funds", Kind::Icon},
        {"ui_icon_plain_energy", Kind::Icon},
        {"ui_icon_plain_stamina", Kind::Icon},
        {"IconEnergy", Kind::Icon},
        {"IconPvpEnergy", Kind::Icon},
        {"IconHealth", Kind::Icon},
        {"IconAP", Kind::Icon},
        {"IconAttack", Kind::Icon},
        {"IconDefence", Kind::Icon},
        {"IconStealth", Kind::Icon},
        {"IconLevel", Kind::Icon},
        {"NavHome", Kind::Icon},
        {"NavObjectives", Kind::Icon},
        {"HelpChevron", Kind::Icon},
        {"Clear", Kind::Clear},
    };
    for (const auto& [name, kind] : cases) {
        SCOPED_TRACE(name);
        const AtlasSprite* sprite = sample_content::FindAtlasSprite(name);
        ASSERT_NE(sprite, nullptr);
        const Rgba middle = AtlasPixel(*sprite, sprite->width / 2, sprite->height / 2);
        const Rgba corner = AtlasPixel(*sprite, 0, 0);
        switch (kind) {
        case Kind::Frame: {
            EXPECT_GT(sprite->border, 0);
            EXPECT_GE(middle.a, 230);
            const Rgba edge = AtlasPixel(*sprite, sprite->width / 2, 0);
            EXPECT_LT(edge.r + edge.g + edge.b, middle.r + middle.g + middle.b);
            break;
        }
        case Kind::Icon:
            EXPECT_EQ(sprite->border, 0);
            EXPECT_EQ(corner.a, 0);
            EXPECT_GT(middle.a + AtlasPixel(*sprite, sprite->width / 2, sprite->height / 2 + 3).a,
                      0);
            break;
        case Kind::Clear:
            for (int32_t y = 0; y < sprite->height; ++y)
                for (int32_t x = 0; x < sprite->width; ++x)
                    EXPECT_EQ(AtlasPixel(*sprite, x, y).a, 0);
            break;
        }
    }
    EXPECT_EQ(sample_content::FindAtlasSprite("NoSuchSprite"), nullptr);
}

// The region map's markers name a status icon for each state of a field mission, a special
// assignment and a secret operation, and one for a locked marker: the atlas holds each as an
// icon (clear at its corners, opaque in its middle), and no two look the same.
TEST(SampleAtlasTest, EveryMarkerStateHasAStatusIconOfItsOwn) {
    const char* const names[] = {
        "ui_icons_FM_initial",      "ui_icons_FM_inProgress", "ui_icons_MIS_done",
        "ui_icons_SA_initial",      "ui_icons_SA_inProgress", "ui_icons_SA_done",
        "ui_icons_SO_initial",      "ui_icons_SO_inProgress", "ui_icons_SO_done",
        "ui_icons_MIS_unavailable",
    };
    std::vector<std::vector<int>> pictures;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const AtlasSprite* sprite = sample_content::FindAtlasSprite(name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->border, 0);
        EXPECT_EQ(AtlasPixel(*sprite, 0, 0).a, 0);
        EXPECT_EQ(AtlasPixel(*sprite, sprite->width - 1, sprite->height - 1).a, 0);
        EXPECT_EQ(AtlasPixel(*sprite, sprite->width / 2, sprite->height / 2 + 6).a, 255);
        std::vector<int> picture;
        for (int32_t y = 0; y < sprite->height; ++y)
            for (int32_t x = 0; x < sprite->width; ++x) {
                const Rgba c = AtlasPixel(*sprite, x, y);
                picture.insert(picture.end(), {c.r, c.g, c.b, c.a});
            }
        for (size_t other = 0; other < pictures.size(); ++other)
            EXPECT_NE(picture, pictures[other]) << "looks like " << names[other];
        pictures.push_back(std::move(picture));
    }
}

// The globe's map puts land under every sample place (the locations and the generated ones)
// and sea in the middle of the oceans; the poles are ice.
TEST(SampleArtTest, TheGlobeShowsLandUnderThePlacesAndSeaBetween) {
    const ArtPicture earth = sample_content::GlobeMapPicture();
    ASSERT_EQ(earth.pixels.size(), size_t(earth.width) * size_t(earth.height) * 4);
    const auto at = [&earth](float lat, float lon) {
        const int32_t x =
            std::clamp(int32_t((lon + 180.0f) / 360.0f * float(earth.width)), 0, earth.width - 1);
        const int32_t y =
            std::clamp(int32_t((90.0f - lat) / 180.0f * float(earth.height)), 0, earth.height - 1);
        return PixelAt(earth.pixels, earth.width, earth.height, x, y);
    };
    const auto sea = [](Rgba c) { return c.b > c.r + 30 && c.b > c.g; };
    struct Place {
        const char* name;
        float lat, lon;
        bool land;
    };
    const Place places[] = {
        {"location_0", 40.7f, -74.0f, true},       {"location_1", 19.4f, -99.1f, true},
        {"location_2", 35.7f, 139.7f, true},       {"generated", 48.85f, 2.35f, true},
        {"kingston", 2.0f, -68.0f, true},          {"Pacific", 0.0f, -140.0f, false},
        {"Atlantic", 30.0f, -40.0f, false},        {"Indian Ocean", -20.0f, 75.0f, false},
        {"South Pacific", -40.0f, -120.0f, false},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        const Rgba c = at(place.lat, place.lon);
        EXPECT_EQ(c.a, 255);
        EXPECT_EQ(sea(c), !place.land) << c.r << "," << c.g << "," << c.b;
    }
    const Rgba pole = at(89.0f, 0.0f);
    EXPECT_GT(pole.r + pole.g + pole.b, 3 * 200);
}

// Every picture is declared out of any pack under its own name, once; so are both registries.
// The boss's record names a background the backgrounds' registry lists as a generated picture.
TEST(SampleArtTest, PicturesTheRecordsNameAreDeclaredAndRegistered) {
    const std::string declarations = sample_content::SampleArtDeclarations();
    std::set<std::string> names;
    for (const ArtPicture& picture : sample_content::SampleArtPictures()) {
        SCOPED_TRACE(picture.name);
        EXPECT_TRUE(names.insert(picture.name).second);
        EXPECT_NE(declarations.find("<Group name=\"" + picture.name + "\" />"), std::string::npos);
        EXPECT_EQ(picture.pixels.size(), size_t(picture.width) * size_t(picture.height) * 4);
    }
    for (const char* registry :
         {sample_content::kCharacterRegistry, sample_content::kBackgroundRegistry,
          sample_content::kFactionRegistry})
        EXPECT_NE(declarations.find(std::string("<Group name=\"") + registry + "\" />"),
                  std::string::npos)
            << registry;

    std::string xml = "<doc></doc>";
    sample_content::AddSampleBosses(xml, "</doc>");
    const std::string attribute = "background=\"";
    const size_t at = xml.find(attribute);
    ASSERT_NE(at, std::string::npos);
    const size_t from = at + attribute.size();
    const std::string background = xml.substr(from, xml.find('"', from) - from);
    EXPECT_EQ(background, sample_content::kBossLairPicture);
    EXPECT_TRUE(names.count(background));
    const std::string registry = sample_content::BackgroundRegistryText();
    EXPECT_NE(registry.find("\"id\":\"" + background + "\",\"type\":\"dossier\",\"filename\":\"" +
                            background + "\""),
              std::string::npos);
}

// The region map's picture widget draws the city from a material of its own node; a child
// without a texture widget, or none of that name, is refused with its name.
TEST(SampleArtTest, ThePictureGoesOnItsTextureWidget) {
    std::vector<sample_content::ViewPrefab> prefabs;
    std::string error;
    ASSERT_TRUE(sample_content::SamplePvePrefabs(prefabs, error)) << error;
    const auto region = std::find_if(prefabs.begin(), prefabs.end(), [](const auto& p) {
        return p.path == sample_content::kSampleRegionMap;
    });
    ASSERT_NE(region, prefabs.end());
    const auto picture =
        std::find_if(region->root.children.begin(), region->root.children.end(),
                     [](const sample_content::LayoutNode& n) { return n.name == "mapTexture"; });
    ASSERT_NE(picture, region->root.children.end());
    ASSERT_EQ(picture->materials.size(), 1u);
    const ArtPicture city = sample_content::RegionMapPicture();
    EXPECT_EQ(picture->materials[0].textureWidth, city.width);
    EXPECT_EQ(picture->materials[0].textureHeight, city.height);
    EXPECT_EQ(picture->materials[0].pixels, city.pixels);
    const auto widget =
        std::find_if(picture->components.begin(), picture->components.end(),
                     [](const auto& c) { return std::strcmp(c.className, "UITexture") == 0; });
    ASSERT_NE(widget, picture->components.end());
    const bool refersToIt =
        std::any_of(widget->references.begin(), widget->references.end(), [](const auto& r) {
            return r.material && r.node == "mapTexture" && r.component == 0;
        });
    EXPECT_TRUE(refersToIt);
    // Drawn untinted: the colour leads the widget's fields.
    float red = 0;
    std::memcpy(&red, widget->fields.data(), sizeof red);
    EXPECT_EQ(red, 1.0f);

    sample_content::LayoutNode root{"Root", {}, {{"Plain", {}, {}}}};
    EXPECT_FALSE(sample_content::ShowPictureOnChild(root, "Plain", city, error));
    EXPECT_NE(error.find("Plain has no texture widget"), std::string::npos) << error;
    EXPECT_FALSE(sample_content::ShowPictureOnChild(root, "Missing", city, error));
    EXPECT_NE(error.find("no Missing"), std::string::npos) << error;
}

// The value of each record's attribute, for every record of the class in the sample's document.
std::vector<std::pair<std::string, std::string>>
RecordValues(const std::string& xml, const std::string& refClass, const std::string& attribute) {
    std::vector<std::pair<std::string, std::string>> out;
    const std::string mark = "refClass=\"" + refClass + "\"";
    for (size_t at = xml.find(mark); at != std::string::npos; at = xml.find(mark, at + 1)) {
        const size_t start = xml.rfind('<', at), end = xml.find("/>", at);
        const auto value = [&](const std::string& name) -> std::string {
            const std::string key = " " + name + "=\"";
            const size_t from = xml.find(key, start);
            if (from == std::string::npos || from > end)
                return "";
            const size_t begin = from + key.size();
            return xml.substr(begin, xml.find('"', begin) - begin);
        };
        out.emplace_back(value("id"), value(attribute));
    }
    return out;
}

// What the screens show of a record is there to show: each player class's picture on its plate
// and its icon, each gear's icon, each faction's picture in the carousel's registry, each status
// update's picture on the step card it deals, and each box's name in the catalogue (rows that
// would read "_" or show an empty square otherwise, a card a blank face).
TEST(SampleArtTest, EveryRecordsPictureIconAndNameIsThere) {
    const std::string xml = sample_content::ReferenceXmlText();
    std::set<std::string> pictures;
    for (const ArtPicture& picture : sample_content::SampleArtPictures())
        pictures.insert(picture.name);
    const std::string factions = sample_content::FactionRegistryText();
    const std::string catalogue = sample_content::CatalogueText("en");
    enum class Kind { Picture, FolderPicture, FacilityPicture, Sprite, FactionCrop, Name };
    const struct {
        const char* refClass;
        const char* attribute;
        Kind kind;
        size_t atLeast;
    } cases[] = {
        {"PlayerClassRef", "art", Kind::Picture, 3},
        {"PlayerClassRef", "icon", Kind::Sprite, 3},
        {"GearRef", "icon", Kind::Picture, 10},
        {"GearRef", "icon", Kind::FolderPicture, 10},
        {"FactionRef", "icon", Kind::FactionCrop, 4},
        {"FactionRef", "icon", Kind::Picture, 4},
        {"FacilityRef", "icon", Kind::Picture, 3},
        {"FacilityRef", "icon", Kind::FacilityPicture, 3},
        {"StatusUpdateRef", "icon", Kind::Picture, 3}, // a mission step's card
        {"MysteryBoxRef", "nameId", Kind::Name, 5},
        {"MysteryBoxRef", "descriptionId", Kind::Name, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.refClass) + "." + c.attribute);
        std::set<std::string> values;
        for (const auto& [id, value] : RecordValues(xml, c.refClass, c.attribute)) {
            if (c.kind == Kind::Name && c.attribute == std::string("descriptionId") &&
                value.empty())
                continue; // a box may go without a description
            SCOPED_TRACE(id);
            ASSERT_FALSE(value.empty());
            values.insert(value);
            switch (c.kind) {
            case Kind::Picture:
                EXPECT_TRUE(pictures.count(value)) << value;
                break;
            case Kind::FolderPicture: // the screens that look in the gear folder
                EXPECT_TRUE(pictures.count("Gear/" + value)) << value;
                break;
            case Kind::FacilityPicture: // the facilities' screens look in their folder
                EXPECT_TRUE(pictures.count(sample_content::kFacilityFolder + value)) << value;
                break;
            case Kind::Sprite:
                EXPECT_NE(sample_content::FindAtlasSprite(value), nullptr) << value;
                break;
            case Kind::FactionCrop:
                for (const std::string type : {"full", "head"})
                    EXPECT_NE(factions.find("{\"id\":\"" + value + "\",\"type\":\"" + type +
                                            "\",\"filename\":\"" + value + "\""),
                              std::string::npos)
                        << value << " " << type;
                break;
            case Kind::Name: {
                const size_t key = catalogue.find("msgid \"" + value + "\"\nmsgstr \"");
                ASSERT_NE(key, std::string::npos) << value;
                EXPECT_NE(catalogue[catalogue.find("msgstr \"", key) + 8], '"') << value;
                break;
            }
            }
        }
        if (c.kind == Kind::Name)
            EXPECT_GE(RecordValues(xml, c.refClass, c.attribute).size(), c.atLeast);
        else
            EXPECT_GE(values.size(), c.kind == Kind::Sprite ? 3u : c.atLeast);
    }
    // Each class of a family has its own picture, and the families' pictures differ.
    std::set<std::string> arts;
    for (const auto& [id, art] : RecordValues(xml, "PlayerClassRef", "art"))
        EXPECT_TRUE(arts.insert(art).second) << id << " shares " << art;
}

// The steps' cards: the themes' steps and the game's fallback show different scenes, each drawn
// in more than a few colours, as tall as the card's picture spot.
TEST(SampleArtTest, EachStepCardShowsAPictureOfItsOwn) {
    std::map<std::string, const ArtPicture*> byName;
    for (const ArtPicture& picture : sample_content::SampleArtPictures())
        byName[picture.name] = &picture;
    std::set<std::vector<uint8_t>> seen;
    for (const char* id : {"su_empty", "su_1", "su_2", "su_3", "su_98"}) {
        SCOPED_TRACE(id);
        const std::string icon = sample_content::StatusUpdateIcon(id);
        ASSERT_TRUE(byName.count(icon)) << icon;
        const ArtPicture& picture = *byName[icon];
        EXPECT_GT(picture.height, picture.width);
        std::set<std::tuple<int, int, int>> colours;
        for (int32_t y = 0; y < picture.height; y += 4)
            for (int32_t x = 0; x < picture.width; x += 4) {
                const Rgba p = PixelAt(picture.pixels, picture.width, picture.height, x, y);
                EXPECT_EQ(p.a, 255);
                colours.insert({p.r / 16, p.g / 16, p.b / 16});
            }
        EXPECT_GE(colours.size(), 12u) << icon;
        seen.insert(picture.pixels);
    }
    EXPECT_EQ(seen.size(), 3u); // su_3 and su_98 repeat scenes; the other three differ
    EXPECT_EQ(sample_content::StatusUpdateIcon("su_3"),
              sample_content::StatusUpdateIcon("su_empty"));
}

// Every gear class and player-class family draws a picture of its own, and every rarity a plate
// of its own colour: no two alike.
TEST(SampleArtTest, GearAndClassPicturesDifferByWhatTheyShow) {
    std::map<std::string, const ArtPicture*> byName;
    for (const ArtPicture& picture : sample_content::SampleArtPictures())
        byName[picture.name] = &picture;
    const char* distinct[] = {"gear_gadget_icon",
                              "gear_vehicle_icon",
                              "gear_clothes_icon",
                              "gear_handgun_icon",
                              "gear_special_icon",
                              "gear_melee_icon",
                              "class_infiltrator_1",
                              "class_analyst_1",
                              "class_handler_1",
                              "class_infiltrator_2",
                              "gear_scope_icon",
                              "gear_rifle_icon",
                              sample_content::kMysteryBoxPicture};
    for (size_t i = 0; i < std::size(distinct); ++i) {
        ASSERT_TRUE(byName.count(distinct[i])) << distinct[i];
        const ArtPicture& a = *byName[distinct[i]];
        EXPECT_EQ(a.pixels.size(), size_t(a.width) * size_t(a.height) * 4) << a.name;
        // Drawn: its middle is not clear.
        EXPECT_GT(PixelAt(a.pixels, a.width, a.height, a.width / 2, a.height / 2).a, 0) << a.name;
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(a.pixels, byName[distinct[j]]->pixels) << a.name << " = " << distinct[j];
    }
}

// Every facility's building is drawn for its kind: the kinds' pictures differ (an office, a vault,
// a hall), and each is a whole picture of the frame's proportions, drawn to its middle.
TEST(SampleArtTest, EachFacilityKindShowsABuildingOfItsOwn) {
    const std::string xml = sample_content::ReferenceXmlText();
    std::map<std::string, const ArtPicture*> byName;
    for (const ArtPicture& picture : sample_content::SampleArtPictures())
        byName[picture.name] = &picture;
    std::map<std::string, std::string> kindOf;
    for (const auto& [id, kind] : RecordValues(xml, "FacilityRef", "facilityType"))
        kindOf[id] = kind;
    std::map<std::string, const ArtPicture*> byKind;
    for (const auto& [id, icon] : RecordValues(xml, "FacilityRef", "icon")) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(byName.count(sample_content::kFacilityFolder + icon)) << icon;
        const auto found = byName.find(icon);
        ASSERT_NE(found, byName.end()) << icon;
        const ArtPicture& picture = *found->second;
        EXPECT_EQ(picture.width * 4, picture.height * 5);
        EXPECT_EQ(PixelAt(picture.pixels, picture.width, picture.height, picture.width / 2,
                          picture.height / 2)
                      .a,
                  255);
        byKind.emplace(kindOf[id], &picture);
    }
    for (const char* kind : {"Income", "Safe", "Bonus"})
        EXPECT_TRUE(byKind.count(kind)) << kind;
    for (auto a = byKind.begin(); a != byKind.end(); ++a)
        for (auto b = std::next(a); b != byKind.end(); ++b)
            EXPECT_NE(a->second->pixels, b->second->pixels) << a->first << " = " << b->first;
}

// A gear box's row shows the crate in the middle of its pictures (its portraits' widgets are
// empty: a box of gear names none).
TEST(SampleArtTest, AGearBoxsRowShowsItsCrate) {
    std::vector<sample_content::ViewPrefab> prefabs;
    std::string error;
    ASSERT_TRUE(sample_content::SampleStorePrefabs(prefabs, error)) << error;
    const auto row = std::find_if(prefabs.begin(), prefabs.end(),
                                  [](const auto& p) { return p.path == "MysteryBoxStoreItem"; });
    ASSERT_NE(row, prefabs.end());
    const ArtPicture crate = sample_content::MysteryBoxPicture();
    for (const char* field : {"IconCenter", "IconLeft", "IconRight"}) {
        SCOPED_TRACE(field);
        const auto node =
            std::find_if(row->root.children.begin(), row->root.children.end(),
                         [field](const sample_content::LayoutNode& n) { return n.name == field; });
        ASSERT_NE(node, row->root.children.end());
        const bool centre = std::string(field) == "IconCenter";
        ASSERT_EQ(node->materials.size(), centre ? 1u : 0u);
        if (centre)
            EXPECT_EQ(node->materials[0].pixels, crate.pixels);
    }
}

// Each alliance banner is a cloth cut to its shape (clear at the corners, opaque in the middle)
// with an emblem in light metal over its field, and no two banners look alike.
TEST(SampleArtTest, EachAllianceBannerIsAShapedClothWithAnEmblem) {
    std::map<std::string, const ArtPicture*> byName;
    for (const ArtPicture& picture : sample_content::SampleArtPictures())
        byName[picture.name] = &picture;
    std::set<std::vector<uint8_t>> looks;
    for (const char* icon : sample_content::kAllianceBannerIcons) {
        SCOPED_TRACE(icon);
        const auto found = byName.find(icon);
        ASSERT_NE(found, byName.end());
        const ArtPicture& p = *found->second;
        ASSERT_EQ(p.pixels.size(), size_t(p.width) * size_t(p.height) * 4);
        const auto at = [&](int32_t x, int32_t y) {
            return PixelAt(p.pixels, p.width, p.height, x * p.width / 128, y * p.height / 128);
        };
        for (const auto& [x, y] : {std::pair{1, 126}, {126, 126}})
            EXPECT_EQ(at(x, y).a, 0) << x << "," << y;
        EXPECT_EQ(at(50, 100).a, 255);
        // The emblem's gold or steel over the middle of the field.
        int32_t emblem = 0;
        for (int32_t y = 30; y < 90; ++y)
            for (int32_t x = 40; x < 88; ++x) {
                const Rgba c = at(x, y);
                emblem += c.a == 255 && c.r > 200 && c.g > 180;
            }
        EXPECT_GT(emblem, 150);
        EXPECT_LT(emblem, 48 * 60 * 3 / 4);
        looks.insert(p.pixels);
    }
    EXPECT_EQ(looks.size(), std::size(sample_content::kAllianceBannerIcons));
}

// An item's picture shows what its name says, whatever its gear class (a lock pick is no blade,
// a night scope no radio); a name that says nothing the sample draws falls back on its class.
TEST(SampleArtTest, AnItemsPictureKindComesFromItsName) {
    using Kind = sample_content::ItemPictureKind;
    const struct {
        const char* name;
        const char* gearClass;
        Kind kind;
    } cases[] = {
        {"Night scope", "Gadgets", Kind::Scope},
        {"Field kit", "Gadgets", Kind::KitBag},
        {"Micro camera", "Melee", Kind::Camera},
        {"Lock pick", "Melee", Kind::LockPick},
        {"Lock pick 2", "Melee", Kind::LockPick},
        {"Bug detector", "Melee", Kind::Detector},
        {"Listening bug", "Gadgets", Kind::ListeningBug},
        {"Cipher pad", "Melee", Kind::Keypad},
        {"Cipher machine", "Special", Kind::CipherWheel},
        {"Field radio", "Melee", Kind::Radio},
        {"Gas mask", "Melee", Kind::GasMask},
        {"Marksman rifle", "Handguns", Kind::Rifle},
        {"Gift watch", "Gadgets", Kind::Watch},
        {"Armoured sedan", "Vehicles", Kind::Car},
        {"Kaleidoscope", "Handguns", Kind::Pistol},
        {"Card reader", "Clothes", Kind::Suit},
        {"Spare kits", "Melee", Kind::KitBag},
        {"Mystery", "Clothes", Kind::Suit},
        {"", "Gadgets", Kind::ListeningBug},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sample_content::ItemPictureKindOf(c.name, c.gearClass), c.kind)
            << c.name << " drawn as "
            << sample_content::ItemPictureKindName(
                   sample_content::ItemPictureKindOf(c.name, c.gearClass));
}

// Every gear of the sample's records shows a picture of what its English name says: the words
// a player reads, each with the picture it should see; pictures of different kinds differ.
TEST(SampleArtTest, EveryGearsPictureShowsWhatItsNameSays) {
    using Kind = sample_content::ItemPictureKind;
    const std::pair<const char*, Kind> words[] = {
        {"lock pick", Kind::LockPick},
        {"camera", Kind::Camera},
        {"jammer", Kind::Jammer},
        {"goggles", Kind::Goggles},
        {"cipher pad", Kind::Keypad},
        {"smoke pen", Kind::SmokePen},
        {"grapple", Kind::Grapple},
        {"detector", Kind::Detector},
        {"phone", Kind::Phone},
        {"dart", Kind::Dart},
        {"radio", Kind::Radio},
        {"gas mask", Kind::GasMask},
        {"scope", Kind::Scope},
        {"field kit", Kind::KitBag},
        {"listening bug", Kind::ListeningBug},
        {"watch", Kind::Watch},
        {"pistol", Kind::Pistol},
        {"rifle", Kind::Rifle},
        {"knife", Kind::Knife},
        {"sedan", Kind::Car},
        {"suit", Kind::Suit},
        {"cipher machine", Kind::CipherWheel},
    };
    std::map<std::string, std::string> english;
    for (const sample_content::CatalogueKey& key : sample_content::SampleCatalogueKeys())
        if (key.context == sample_content::kReferenceContext)
            english[key.id] = key.english;
    const std::string xml = sample_content::ReferenceXmlText();
    std::map<std::string, std::string> iconOf;
    for (const auto& [id, icon] : RecordValues(xml, "GearRef", "icon"))
        iconOf[id] = icon;
    std::map<std::string, const ArtPicture*> byName;
    for (const ArtPicture& picture : sample_content::SampleArtPictures())
        byName[picture.name] = &picture;
    std::map<Kind, const ArtPicture*> byKind;
    std::set<std::string> named;
    for (const auto& [id, nameId] : RecordValues(xml, "GearRef", "nameId")) {
        std::string name = english[nameId];
        SCOPED_TRACE(id + " " + name);
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto word = std::find_if(std::begin(words), std::end(words), [&](const auto& w) {
            return name.find(w.first) != std::string::npos;
        });
        ASSERT_NE(word, std::end(words)) << "a name that says nothing the sample draws";
        named.insert(word->first);
        sample_content::ItemPictureKind kind{};
        ASSERT_TRUE(sample_content::GearIconKind(iconOf[id], kind));
        EXPECT_EQ(kind, word->second) << "drawn as " << sample_content::ItemPictureKindName(kind);
        ASSERT_TRUE(byName.count(iconOf[id]));
        byKind.emplace(kind, byName[iconOf[id]]);
    }
    for (const char* word : {"scope", "field kit", "camera", "lock pick"})
        EXPECT_TRUE(named.count(word)) << word;
    EXPECT_GE(byKind.size(), 12u);
    for (auto a = byKind.begin(); a != byKind.end(); ++a)
        for (auto b = std::next(a); b != byKind.end(); ++b)
            EXPECT_NE(a->second->pixels, b->second->pixels)
                << sample_content::ItemPictureKindName(a->first) << " = "
                << sample_content::ItemPictureKindName(b->first);
}

// The agents one screen shows read as different people: no two of the sample's agents share a
// part of their look, the villains and the other characters differ in most; the same id always
// draws the same portrait, and every portrait differs.
TEST(SampleArtTest, EachCharactersPortraitLooksLikeSomeoneElse) {
    const auto parts = [](const sample_content::PortraitLook& l) {
        return std::vector<int32_t>{l.ground,    l.backdrop, l.skin,      l.hairColour,
                                    l.hairStyle, l.coat,     l.coatStyle, l.accessory};
    };
    const auto shared = [&](const std::string& a, const std::string& b) {
        const std::vector<int32_t> x = parts(sample_content::PortraitLookOf(a));
        const std::vector<int32_t> y = parts(sample_content::PortraitLookOf(b));
        size_t same = 0;
        for (size_t i = 0; i < x.size(); ++i)
            same += x[i] == y[i];
        return same;
    };
    const std::vector<std::string> agents(std::begin(sample_content::kAgentIcons),
                                          std::end(sample_content::kAgentIcons));
    const std::vector<std::string> villains(std::begin(sample_content::kVillainIcons),
                                            std::end(sample_content::kVillainIcons));
    const std::vector<std::string> others(std::begin(sample_content::kCharacterIcons),
                                          std::end(sample_content::kCharacterIcons));
    for (const auto& [group, most] :
         {std::pair{&agents, size_t(0)}, std::pair{&villains, size_t(2)},
          std::pair{&others, size_t(2)}})
        for (size_t i = 0; i < group->size(); ++i)
            for (size_t j = i + 1; j < group->size(); ++j)
                EXPECT_LE(shared((*group)[i], (*group)[j]), most)
                    << (*group)[i] << " and " << (*group)[j];
    std::map<std::string, const ArtPicture*> byName;
    for (const ArtPicture& picture : sample_content::SampleArtPictures())
        byName[picture.name] = &picture;
    std::set<std::vector<uint8_t>> looks;
    for (const auto* group : {&agents, &villains, &others})
        for (const std::string& icon : *group) {
            ASSERT_TRUE(byName.count(icon)) << icon;
            EXPECT_EQ(sample_content::PortraitPicture(
                          icon, group == &villains ? sample_content::PortraitKind::Villain
                                                   : sample_content::PortraitKind::Agent)
                          .pixels,
                      byName[icon]->pixels)
                << icon;
            looks.insert(byName[icon]->pixels);
        }
    EXPECT_EQ(looks.size(), agents.size() + villains.size() + others.size());
}

} // namespace
