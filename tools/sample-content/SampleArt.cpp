#include "SampleArt.h"

#include "SampleArtCanvas.h"
#include "SampleContent.h"
#include "SampleReference.h"
#include "Textures/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

namespace sample_content {

// Drawn in SampleArtItems.cpp.
void DrawItemPictogram(art::Canvas& canvas, ItemPictureKind kind, art::Colour steel,
                       art::Colour dark);

namespace {

using namespace art;

ArtPicture Picture(const std::string& name, const Canvas& canvas) {
    return {name, canvas.width(), canvas.height(), canvas.Pixels()};
}

// A faction's big picture, as wide as its card: its colour (from its name) from light to dark,
// thin stripes, and at each end an emblem ring with a star of as many points as the name
// chooses around the name's initial (the card's name and button stand over the middle).
ArtPicture FactionPicture(const std::string& name) {
    const uint32_t seed = Seed(name);
    const Colour base = Hue(float((seed >> 4) % 12) / 12.0f, 0.6f, 0.78f);
    Canvas canvas(256, 104);
    canvas.VerticalGradient(Scaled(base, 1.15f), Scaled(base, 0.3f));
    const Colour stripe{1, 1, 1, 0.06f};
    for (int32_t i = -104; i < 256; i += 14)
        canvas.Segment(float(i), 0, float(i + 104), 104, 4, stripe);
    const Colour gold{0.95f, 0.86f, 0.55f, 1};
    const int32_t points = 4 + int32_t(seed / 12 % 4);
    for (const float c : {28.0f, 228.0f}) {
        const float cy = 56;
        canvas.Disc(c, cy, 21, Colour{0.05f, 0.06f, 0.09f, 0.75f});
        canvas.Ring(c, cy, 21, 3, gold);
        for (int32_t i = 0; i < points; ++i) {
            const float angle = 6.2831853f * float(i) / float(points) - 1.5707963f;
            canvas.Segment(c + std::cos(angle) * 19, cy + std::sin(angle) * 19,
                           c + std::cos(angle) * 25, cy + std::sin(angle) * 25, 3, gold);
        }
        const char initial = name.empty() ? 'X' : name[0];
        Letter(canvas, initial, c + 1, cy + 1, 4, Colour{0, 0, 0, 0.5f});
        Letter(canvas, initial, c, cy, 4, Colour{1, 0.97f, 0.9f, 1});
    }
    canvas.Frame(2, Colour{0, 0, 0, 0.5f});
    return Picture(name, canvas);
}

// The alliance war plate's picture: crossed blades over a slate ground (grey while no war is
// on, red in a war).
ArtPicture WarPlatePicture(const std::string& name, bool war) {
    Canvas canvas(256, 128);
    const Colour top = war ? Colour{0.55f, 0.16f, 0.12f, 1} : Colour{0.26f, 0.31f, 0.38f, 1};
    const Colour bottom = war ? Colour{0.16f, 0.04f, 0.04f, 1} : Colour{0.08f, 0.10f, 0.14f, 1};
    canvas.VerticalGradient(top, bottom);
    const Colour blade = war ? Colour{0.96f, 0.85f, 0.6f, 1} : Colour{0.62f, 0.68f, 0.74f, 1};
    const Colour hilt{0.2f, 0.14f, 0.1f, 1};
    canvas.Disc(128, 64, 40, Colour{0, 0, 0, 0.3f});
    for (const float side : {-1.0f, 1.0f}) {
        canvas.Segment(128 - side * 38, 100, 128 + side * 34, 26, 8, blade);
        canvas.Segment(128 - side * 44, 108, 128 - side * 36, 98, 9, hilt);
        canvas.Segment(128 - side * 48, 92, 128 - side * 26, 104, 5, hilt);
    }
    canvas.Ring(128, 64, 52, 3, Colour{blade.r, blade.g, blade.b, 0.5f});
    canvas.Frame(4, Colour{0, 0, 0, 0.45f});
    return Picture(name, canvas);
}

// A gear without an icon of its own: a steel cog on a dark plate.
ArtPicture GearPicture(const std::string& name) {
    Canvas canvas(96, 96);
    canvas.Box(4, 4, 92, 92, Colour{0.12f, 0.15f, 0.2f, 1});
    const Colour steel{0.72f, 0.76f, 0.8f, 1};
    for (int32_t i = 0; i < 8; ++i) {
        const float angle = 6.2831853f * float(i) / 8;
        canvas.Segment(48 + std::cos(angle) * 22, 48 + std::sin(angle) * 22,
                       48 + std::cos(angle) * 34, 48 + std::sin(angle) * 34, 11, steel);
    }
    canvas.Disc(48, 48, 26, steel);
    canvas.Disc(48, 48, 10, Colour{0.12f, 0.15f, 0.2f, 1});
    canvas.Ring(48, 48, 26, 2, Colour{0.4f, 0.44f, 0.5f, 1});
    canvas.Frame(4, Colour{0.35f, 0.42f, 0.5f, 1});
    return Picture(name, canvas);
}

// A gear's icon: its gear class's pictogram in steel over a plate of its rarity's colour, the
// plate's light and the pictogram's tint chosen by its id.
Colour RarityColour(const std::string& rarity) {
    if (rarity == "Rare")
        return {0.2f, 0.42f, 0.75f, 1};
    if (rarity == "Epic")
        return {0.5f, 0.24f, 0.7f, 1};
    if (rarity == "Legendary")
        return {0.85f, 0.6f, 0.16f, 1};
    return {0.4f, 0.44f, 0.48f, 1};
}

ArtPicture GearClassPicture(const std::string& name, const std::string& id, ItemPictureKind kind,
                            const std::string& rarity) {
    const uint32_t seed = Seed(id);
    Canvas canvas(96, 96);
    const Colour plate = RarityColour(rarity);
    canvas.RoundBox(2, 2, 94, 94, 10, Colour{0.03f, 0.04f, 0.06f, 1});
    canvas.FillBy([](float x, float y) { return Canvas::RoundBoxDistance(x, y, 5, 5, 91, 91, 8); },
                  [&](float, float y) {
                      return Mix(Scaled(plate, 1.25f), Scaled(plate, 0.45f), (y - 5) / 86);
                  });
    canvas.Disc(48, 44, 30, Colour{1, 1, 1, 0.08f + float(seed % 5) * 0.02f});
    const Colour steel = Mix(Colour{0.86f, 0.88f, 0.92f, 1}, Colour{0.95f, 0.85f, 0.62f, 1},
                             float((seed >> 4) % 4) / 6.0f);
    DrawItemPictogram(canvas, kind, steel, Colour{0.1f, 0.1f, 0.13f, 1});
    canvas.Frame(2, Colour{0, 0, 0, 0.5f});
    return Picture(name, canvas);
}

// A player class's picture on its plate: its family's scene (the infiltrator's rooftop at night,
// the analyst's file under a glass, the handler's radio calling out), the colours chosen by the
// picture's name, and as many stars along the foot as its rank.
ArtPicture PlayerClassPicture(size_t family, int32_t rank) {
    const std::string name = PlayerClassArt(family, rank);
    const uint32_t seed = Seed(name);
    Canvas canvas(200, 140);
    const Colour ink{0.06f, 0.06f, 0.09f, 1};
    const float tint = float(seed % 7) / 20.0f;
    if (family == 0) {
        canvas.VerticalGradient(Colour{0.05f, 0.07f, 0.2f + tint / 2, 1},
                                Colour{0.3f, 0.2f, 0.36f, 1});
        canvas.Disc(160, 30, 14, Colour{0.96f, 0.92f, 0.76f, 1});
        for (int32_t x = 0; x < 200; x += 26)
            canvas.Box(float(x), 96.0f - float((seed >> (x % 13)) % 24), float(x + 22), 140, ink);
        // A figure crouched on the ledge, its line down the wall.
        canvas.Disc(84, 58, 9, ink);
        canvas.Polygon({{70, 96}, {76, 66}, {92, 66}, {104, 96}}, ink);
        canvas.Segment(104, 70, 132, 120, 1.5f, Colour{0.8f, 0.8f, 0.85f, 0.8f});
    } else if (family == 1) {
        canvas.VerticalGradient(Colour{0.14f, 0.36f + tint / 2, 0.4f, 1},
                                Colour{0.04f, 0.12f, 0.14f, 1});
        // A file of lines and a chart, a magnifying glass over it.
        canvas.Polygon({{46, 22}, {130, 16}, {140, 118}, {56, 124}}, Colour{0.92f, 0.9f, 0.82f, 1});
        for (int32_t i = 0; i < 5; ++i)
            canvas.Segment(62, 38.0f + float(i) * 10, 118, 34.0f + float(i) * 10, 2,
                           Colour{0.4f, 0.4f, 0.45f, 1});
        for (int32_t i = 0; i < 4; ++i) {
            const float h = 8.0f + float((seed >> (i * 3)) % 5) * 5;
            canvas.Box(68.0f + float(i) * 12, 108 - h, 76.0f + float(i) * 12, 108,
                       Colour{0.8f, 0.3f, 0.24f, 1});
        }
        canvas.Disc(132, 66, 24, Colour{0.7f, 0.9f, 1, 0.25f});
        canvas.Ring(132, 66, 24, 6, Colour{0.75f, 0.6f, 0.3f, 1});
        canvas.Segment(149, 83, 172, 110, 9, Colour{0.3f, 0.2f, 0.12f, 1});
    } else {
        canvas.VerticalGradient(Colour{0.46f + tint / 2, 0.16f, 0.12f, 1},
                                Colour{0.12f, 0.04f, 0.04f, 1});
        // A field radio with its aerial, the signal's arcs going out.
        canvas.RoundBox(56, 58, 122, 118, 6, Colour{0.3f, 0.34f, 0.24f, 1});
        canvas.Segment(108, 60, 128, 20, 3, Colour{0.75f, 0.75f, 0.7f, 1});
        canvas.Disc(76, 84, 11, ink);
        canvas.Ring(76, 84, 7, 2, Colour{0.8f, 0.7f, 0.4f, 1});
        for (const float y : {72.0f, 84.0f, 96.0f})
            canvas.Box(94, y - 2, 114, y + 2, ink);
        for (int32_t i = 1; i <= 3; ++i)
            canvas.Fill(Colour{1, 0.9f, 0.6f, 0.75f}, [=](float x, float y) {
                const float ring = std::fabs(std::hypot(x - 128, y - 20) - float(i) * 12) - 1.5f;
                return std::max(ring, 128 - x);
            });
    }
    const Colour gold{0.98f, 0.84f, 0.36f, 1};
    for (int32_t i = 0; i < rank; ++i) {
        const float cx = 100.0f + (float(i) - float(rank - 1) / 2) * 16;
        canvas.Disc(cx, 130, 5, gold);
    }
    canvas.Frame(3, Colour{0, 0, 0, 0.5f});
    return Picture(name, canvas);
}

// A gear box's crate: planks in a frame of iron, the box's question mark burnt into its face.
ArtPicture CratePicture() {
    Canvas canvas(96, 96);
    canvas.Disc(48, 52, 44, Colour{1, 0.85f, 0.4f, 0.15f});
    const Colour wood{0.62f, 0.42f, 0.22f, 1}, iron{0.22f, 0.22f, 0.26f, 1};
    canvas.Box(14, 22, 82, 84, iron);
    canvas.Box(18, 26, 78, 80, wood);
    for (const float y : {38.0f, 52.0f, 66.0f})
        canvas.Box(18, y, 78, y + 1.5f, Scaled(wood, 0.6f));
    // The question mark: a hook open at its lower left, its stem and dot.
    const Colour mark{0.98f, 0.9f, 0.6f, 1};
    canvas.Disc(48, 52, 17, Colour{0.2f, 0.12f, 0.06f, 0.55f});
    canvas.Fill(mark, [](float x, float y) {
        const float ring = std::fabs(std::hypot(x - 48, y - 44) - 8) - 2.5f;
        return std::max(ring, std::min(48 - x, y - 44) + 0.0f);
    });
    canvas.Segment(55, 47, 48, 54, 5, mark);
    canvas.Segment(48, 54, 48, 58, 5, mark);
    canvas.Disc(48, 65, 3, mark);
    return Picture(kMysteryBoxPicture, canvas);
}

// A faction's crest for the carousel: a shield of its colour (the colour of its big picture when
// it has one) with its emblem's star and initial.
ArtPicture FactionCrestPicture(const std::string& name, const std::string& faction) {
    const uint32_t seed = Seed(faction);
    const Colour base = Hue(float((seed >> 4) % 12) / 12.0f, 0.6f, 0.78f);
    Canvas canvas(128, 128);
    const auto shield = [](float x, float y) {
        const float side = std::fabs(x - 64) - (y < 74 ? 50 : 50 * (122 - y) / 48);
        return std::max(std::max(side, 6 - y), y - 122);
    };
    const Colour gold{0.95f, 0.86f, 0.55f, 1};
    canvas.Fill(gold, [&](float x, float y) { return shield(x, y); });
    canvas.FillBy(
        [&](float x, float y) { return shield(x, y) + 4; },
        [&](float, float y) { return Mix(Scaled(base, 1.2f), Scaled(base, 0.4f), y / 128); });
    const int32_t points = 4 + int32_t(seed / 12 % 4);
    canvas.Disc(64, 58, 27, Colour{0.05f, 0.06f, 0.09f, 0.75f});
    canvas.Ring(64, 58, 27, 3, gold);
    for (int32_t i = 0; i < points; ++i) {
        const float angle = 6.2831853f * float(i) / float(points) - 1.5707963f;
        canvas.Segment(64 + std::cos(angle) * 25, 58 + std::sin(angle) * 25,
                       64 + std::cos(angle) * 33, 58 + std::sin(angle) * 33, 3, gold);
    }
    const char initial = faction.empty() ? 'X' : faction[0];
    Letter(canvas, initial, 65, 59, 5, Colour{0, 0, 0, 0.5f});
    Letter(canvas, initial, 64, 58, 5, Colour{1, 0.97f, 0.9f, 1});
    return Picture(name, canvas);
}

// Every record's icon of a class as the document names it, with what its picture is drawn from.
struct IconRecord {
    std::string icon, id, kind, rarity, nameId;
};

std::string Attribute(const std::string& xml, size_t from, size_t end, const std::string& name) {
    const std::string mark = " " + name + "=\"";
    const size_t at = xml.find(mark, from);
    if (at == std::string::npos || at > end)
        return "";
    const size_t value = at + mark.size();
    return xml.substr(value, xml.find('"', value) - value);
}

// `kind`: the attribute the picture is drawn by (a gear's class, a faction's big picture).
std::vector<IconRecord> IconRecords(const std::string& refClass, const std::string& kind) {
    static const std::string xml = ReferenceXmlText();
    const std::string mark = "refClass=\"" + refClass + "\"";
    std::vector<IconRecord> out;
    std::set<std::string> seen;
    for (size_t at = xml.find(mark); at != std::string::npos; at = xml.find(mark, at + 1)) {
        const size_t end = xml.find("/>", at);
        const size_t start = xml.rfind('<', at);
        IconRecord record{Attribute(xml, start, end, "icon"), Attribute(xml, start, end, "id"),
                          Attribute(xml, start, end, kind), Attribute(xml, start, end, "rarity"),
                          Attribute(xml, start, end, "nameId")};
        if (!record.icon.empty() && seen.insert(record.icon).second)
            out.push_back(std::move(record));
    }
    return out;
}

// A mission's location: a hotel tower at night over the city's skyline, its windows lit.
ArtPicture LocationPicture(const std::string& name) {
    const uint32_t seed = Seed(name);
    Canvas canvas(256, 144);
    canvas.VerticalGradient(Colour{0.1f, 0.12f, 0.28f, 1}, Colour{0.45f, 0.25f, 0.3f, 1});
    canvas.Disc(212, 30, 14, Colour{0.98f, 0.93f, 0.75f, 0.9f});
    // The skyline behind: blocks of seeded heights.
    uint32_t r = seed;
    for (int32_t x = 0; x < 256; x += 22) {
        r = r * 1103515245u + 12345u;
        const float top = 80.0f + float((r >> 16) % 40);
        canvas.Box(float(x), top, float(x + 20), 144, Colour{0.08f, 0.08f, 0.14f, 1});
    }
    // The hotel: a tower with a crown, rows of gold windows, some dark.
    const Colour wall{0.2f, 0.18f, 0.26f, 1};
    canvas.Box(96, 34, 160, 144, wall);
    canvas.Box(104, 24, 152, 36, wall);
    canvas.Box(124, 10, 132, 26, Colour{0.8f, 0.7f, 0.4f, 1});
    for (int32_t row = 0; row < 9; ++row)
        for (int32_t col = 0; col < 5; ++col) {
            r = r * 1103515245u + 12345u;
            const bool lit = (r >> 20) % 4 != 0;
            const float x = 102.0f + float(col) * 11, y = 42.0f + float(row) * 11;
            canvas.Box(x, y, x + 7, y + 7,
                       lit ? Colour{1, 0.85f, 0.45f, 1} : Colour{0.1f, 0.1f, 0.16f, 1});
        }
    canvas.Box(118, 132, 138, 144, Colour{0.9f, 0.75f, 0.4f, 1});
    canvas.Frame(3, Colour{0, 0, 0, 0.5f});
    return Picture(name, canvas);
}

// A duel's execution: a target pinned in its middle, or a sweep of three arcs across it.
ArtPicture ExecutionPicture(const std::string& name, bool sweep) {
    Canvas canvas(96, 96);
    canvas.Disc(48, 48, 44, Colour{0.16f, 0.1f, 0.1f, 1});
    canvas.Ring(48, 48, 44, 3, Colour{0.85f, 0.3f, 0.25f, 1});
    const Colour mark{0.96f, 0.9f, 0.8f, 1};
    if (!sweep) {
        canvas.Ring(48, 48, 26, 4, mark);
        canvas.Ring(48, 48, 12, 4, mark);
        canvas.Segment(48, 12, 48, 84, 3, mark);
        canvas.Segment(12, 48, 84, 48, 3, mark);
        canvas.Disc(48, 48, 5, Colour{0.9f, 0.2f, 0.15f, 1});
    } else {
        for (int32_t i = 0; i < 3; ++i) {
            const float y = 30.0f + float(i) * 18;
            canvas.Segment(18, y + 8, 48, y - 4, 5, mark);
            canvas.Segment(48, y - 4, 78, y + 8, 5, mark);
        }
        canvas.Segment(66, 76, 80, 66, 5, Colour{0.9f, 0.2f, 0.15f, 1});
    }
    return Picture(name, canvas);
}

// A step's choice: a road forking in two, an arrow up each branch.
ArtPicture ChoicePicture(const std::string& name) {
    Canvas canvas(128, 128);
    canvas.VerticalGradient(Colour{0.16f, 0.28f, 0.24f, 1}, Colour{0.06f, 0.1f, 0.1f, 1});
    const Colour road{0.9f, 0.86f, 0.7f, 1};
    canvas.Segment(64, 120, 64, 72, 12, road);
    canvas.Segment(64, 74, 30, 32, 12, road);
    canvas.Segment(64, 74, 98, 32, 12, road);
    for (const float side : {-1.0f, 1.0f}) {
        const float tipX = 64 + side * 42, tipY = 20;
        canvas.Segment(tipX, tipY, tipX - side * 16, tipY + 2, 6, road);
        canvas.Segment(tipX, tipY, tipX - side * 4, tipY + 16, 6, road);
    }
    canvas.Frame(3, Colour{0.6f, 0.8f, 0.7f, 0.8f});
    return Picture(name, canvas);
}

// A bastion's structure: the building on its plot (a tall hall with a flag for the
// headquarters, a long low shed for a warehouse), and the frame drawn around it on the map.
ArtPicture StructurePicture(const std::string& name, bool headquarters) {
    Canvas canvas(96, 96);
    canvas.Disc(48, 56, 40, Colour{0.2f, 0.3f, 0.2f, 0.8f});
    const Colour wall{0.72f, 0.66f, 0.56f, 1}, roof{0.55f, 0.2f, 0.16f, 1};
    if (headquarters) {
        canvas.Box(26, 38, 70, 80, wall);
        canvas.Box(22, 30, 74, 40, roof);
        canvas.Segment(48, 30, 48, 8, 3, Colour{0.3f, 0.25f, 0.2f, 1});
        canvas.Box(49, 8, 66, 18, Colour{0.85f, 0.2f, 0.2f, 1});
        canvas.Box(42, 62, 54, 80, Colour{0.3f, 0.2f, 0.12f, 1});
    } else {
        canvas.Box(14, 50, 82, 80, wall);
        canvas.Box(10, 42, 86, 52, roof);
        for (const float x : {22.0f, 42.0f, 62.0f})
            canvas.Box(x, 60, x + 12, 80, Colour{0.36f, 0.3f, 0.24f, 1});
    }
    return Picture(name, canvas);
}

ArtPicture StructureFramePicture(const std::string& name) {
    Canvas canvas(96, 96);
    canvas.Frame(6, Colour{0.95f, 0.85f, 0.5f, 1});
    canvas.Frame(2, Colour{0.3f, 0.22f, 0.1f, 1});
    return Picture(name, canvas);
}

// The English name of a record's name key, as the catalogue gives it.
std::string EnglishName(const std::string& nameId) {
    static const std::map<std::string, std::string> names = [] {
        std::map<std::string, std::string> out;
        for (const CatalogueKey& key : SampleCatalogueKeys())
            if (key.context == kReferenceContext)
                out.emplace(key.id, key.english);
        return out;
    }();
    const auto found = names.find(nameId);
    return found != names.end() ? found->second : "";
}

// Each gear icon's kind, from its record's name (its gear class when the name tells none).
const std::map<std::string, ItemPictureKind>& GearKinds() {
    static const std::map<std::string, ItemPictureKind> kinds = [] {
        std::map<std::string, ItemPictureKind> out;
        for (const IconRecord& gear : IconRecords("GearRef", "gearClass"))
            out.emplace(gear.icon, ItemPictureKindOf(EnglishName(gear.nameId), gear.kind));
        return out;
    }();
    return kinds;
}

} // namespace

bool GearIconKind(const std::string& icon, ItemPictureKind& kind) {
    const auto found = GearKinds().find(icon);
    if (found == GearKinds().end())
        return false;
    kind = found->second;
    return true;
}

ArtPicture MysteryBoxPicture() {
    return CratePicture();
}

std::string FactionRegistryText() {
    std::string out = "{\"images\":[";
    bool first = true;
    // The whole crest in every crop the screens ask for: the carousel's, the dialogs' and the
    // profile's handler ("head").
    for (const IconRecord& faction : IconRecords("FactionRef", "bigIcon"))
        for (const char* type : {"full", "head", "list_item", "dossier"}) {
            out += first ? "\n" : ",\n";
            first = false;
            out += "{\"id\":\"" + faction.icon + "\",\"type\":\"" + type + "\",\"filename\":\"" +
                   faction.icon +
                   "\",\"left\":0,\"top\":0,\"width\":100,\"height\":100,"
                   "\"uncroppedAspect\":1}";
        }
    return out + "]}\n";
}

const std::vector<ArtPicture>& SampleArtPictures() {
    static const std::vector<ArtPicture> pictures = [] {
        std::vector<ArtPicture> out;
        // The factions' "bigIcon"s.
        for (const char* faction : kFactionPictures)
            out.push_back(FactionPicture(faction));
        out.push_back(WarPlatePicture("ui_LP_aw_no_war", false));
        out.push_back(WarPlatePicture("ui_LP_aw_war", true));
        // The bank's offers' icons.
        out.push_back(GoldPilePicture("bars_small", 1));
        out.push_back(GoldPilePicture("bars_medium", 2));
        out.push_back(GoldPilePicture("bars_large", 3));
        // The sample's gear records carry no icon: the screens ask for "Gear/" alone.
        out.push_back(GearPicture("Gear/"));
        // Each gear record's icon.
        // Each gear record's icon, also under "Gear/" (where the screens that put the gear
        // folder before an icon look for it).
        for (const IconRecord& gear : IconRecords("GearRef", "gearClass")) {
            const ItemPictureKind kind = GearKinds().at(gear.icon);
            out.push_back(GearClassPicture(gear.icon, gear.id, kind, gear.rarity));
            out.push_back(out.back());
            out.back().name = "Gear/" + gear.icon;
        }
        // Each faction's crest (in the colour of its big picture, when it has one).
        for (const IconRecord& faction : IconRecords("FactionRef", "bigIcon"))
            out.push_back(FactionCrestPicture(faction.icon,
                                              faction.kind.empty() ? faction.id : faction.kind));
        // The player classes' pictures on the class shop's plates, and the gear boxes' crate.
        for (size_t family = 0; family < std::size(kPlayerClassFamilies); ++family)
            for (int32_t rank = 1; rank <= kPlayerClassRanks; ++rank)
                out.push_back(PlayerClassPicture(family, rank));
        out.push_back(CratePicture());
        // The missions' and objectives' location backdrop, the step cards' choice.
        out.push_back(LocationPicture("opulent_hotel"));
        out.push_back(ChoicePicture("su_choice"));
        // The steps' cards (the status updates' "icon"s).
        AddStatusUpdatePictures(out);
        // The duels' executions' icons (their records' "icon"s).
        out.push_back(ExecutionPicture("execution_pin", false));
        out.push_back(ExecutionPicture("execution_sweep", true));
        // The alliances' banners (their records' "icon"s), the first that of an alliance that
        // has chosen none.
        AddAllianceBannerPictures(out);
        // The agents' portraits under their records' "icon"s (the characters' registry names
        // them, and some screens show them as plain textures by that name).
        for (const char* agent : kAgentIcons)
            out.push_back(PortraitPicture(agent));
        for (const char* character : kCharacterIcons)
            out.push_back(PortraitPicture(character));
        for (const char* villain : kVillainIcons)
            out.push_back(PortraitPicture(villain, PortraitKind::Villain));
        // The boss's lair behind its targets (the backgrounds' registry names it).
        out.push_back(BossLairPicture());
        // The bastion's structures (their records' "icon"s) and the frame the map draws
        // around each ("<icon>_frame").
        for (const bool headquarters : {true, false}) {
            const std::string icon = headquarters ? "structure_hq" : "structure_warehouse";
            out.push_back(StructurePicture(icon, headquarters));
            out.push_back(StructureFramePicture(icon + "_frame"));
        }
        AddFacilityPictures(out);
        out.push_back(FieldRadioPicture());
        out.push_back(InvisibleInkPicture());
        out.push_back(DeadDropSpikePicture());
        return out;
    }();
    return pictures;
}

std::string SampleArtDeclarations() {
    std::string out;
    for (const ArtPicture& picture : SampleArtPictures())
        out += "  <Group name=\"" + picture.name + "\" />\n";
    for (const char* registry :
         {kCharacterRegistry, kBackgroundRegistry, kFactionRegistry, kMissionRegistry})
        out += std::string("  <Group name=\"") + registry + "\" />\n";
    return out;
}

std::string CharacterRegistryText() {
    // Registry units: percent of the picture; y from the top. The pictures are 128 x 160.
    struct Crop {
        const char* type;
        int32_t top, height;
    };
    // Every crop the screens ask for: the head and shoulders on the main bar, the rows, the
    // team slots and the fights, the whole bust elsewhere.
    const Crop crops[] = {{"full", 0, 100},    {"list_item", 18, 62}, {"dossier", 0, 100},
                          {"head", 18, 62},    {"mbox", 0, 100},      {"bfight", 0, 100},
                          {"bcreate", 0, 100}, {"slot1", 18, 62},     {"slot2", 18, 62},
                          {"slot3", 18, 62}};
    std::string out = "{\"images\":[";
    bool first = true;
    std::vector<std::string> icons(std::begin(kAgentIcons), std::end(kAgentIcons));
    icons.insert(icons.end(), std::begin(kCharacterIcons), std::end(kCharacterIcons));
    icons.insert(icons.end(), std::begin(kVillainIcons), std::end(kVillainIcons));
    const auto add = [&](const std::string& icon, const Crop& crop, const char* aspect = "0.8") {
        out += first ? "\n" : ",\n";
        first = false;
        out += std::string("{\"id\":\"") + icon + "\",\"type\":\"" + crop.type +
               "\",\"filename\":\"" + icon + "\",\"left\":0,\"top\":" + std::to_string(crop.top) +
               ",\"width\":100,\"height\":" + std::to_string(crop.height) +
               ",\"uncroppedAspect\":" + aspect + "}";
    };
    for (const std::string& agent : icons)
        for (const Crop& crop : crops)
            add(agent, crop);
    // The items' pictures show whole in every crop, at their own proportions (5 to 4).
    for (const char* item : kItemIcons)
        for (const Crop& crop : crops)
            add(item, Crop{crop.type, 0, 100}, "1.25");
    return out + "]}\n";
}

void AddSampleArtResources(std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& out) {
    for (size_t i = 0; i < SampleArtPictures().size(); ++i)
        out.push_back(
            {SampleArtPictures()[i].name,
             [i](const data_folder_writer::DataFolderSpec::CreateObject& create, int32_t first) {
                 const ArtPicture& picture = SampleArtPictures()[i];
                 auto* texture = static_cast<Texture2D*>(create(first, ClassID_Texture2D));
                 if (texture == nullptr)
                     return;
                 texture->Reset();
                 texture->SetName(picture.name.c_str());
                 if (texture->InitTexture(picture.width, picture.height, kTexFormatRGBA32, 0, 1))
                     std::memcpy(texture->GetRawImageData(), picture.pixels.data(),
                                 picture.pixels.size());
             }});
}

} // namespace sample_content
