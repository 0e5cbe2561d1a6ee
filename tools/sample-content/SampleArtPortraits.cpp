/*
 * Turns an id into a 128 by 160 picture of a person, the same one each time. PortraitLookOf hashes
 * the id into small numbers, which PortraitPicture passes to the drawing steps as table indices
 * and enum values. The steps share one canvas and paint from back to front: backdrop, hair behind,
 * coat and neck, head with its hair, accessory, frame. Later ones cover earlier ones, so the order
 * is part of the picture. Coordinates are fixed pixels of that canvas size, with y running down.
 */
#include "SampleArt.h"

#include "SampleArtCanvas.h"

#include <cmath>
#include <iterator>

namespace sample_content {
namespace {

using namespace art;

// Each part of a look from its own hash of the id, its bits stirred (the name hash's low bits
// follow the letters' alone, and the parts take few values), so that two ids rarely share
// several parts. The draw is the one, among the first few thousand, under which the sample's
// three agents differ in every part and its villains and other characters in most.
constexpr const char* kLookDraw = "/1761";

// Each step can be undone, so different seeds stay different and clashes come only from the modulo
// in Part. The right shifts carry high bits into the low ones, which a small modulus depends on.
uint32_t Stirred(uint32_t h) {
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

// The remainder is taken before the hash becomes signed, so the result is 0 to count - 1 and can
// index a table. A hash of 4000000007 with a count of 6 gives 5; made an int32_t first, it would
// give -5. The count must be above 0.
int32_t Part(const std::string& icon, const char* part, int32_t count) {
    return int32_t(Stirred(Seed(icon + "/" + part + kLookDraw)) % uint32_t(count));
}

constexpr Colour kSkins[] = {{0.98f, 0.84f, 0.72f, 1}, {0.93f, 0.74f, 0.6f, 1},
                             {0.8f, 0.6f, 0.44f, 1},   {0.66f, 0.46f, 0.32f, 1},
                             {0.5f, 0.34f, 0.24f, 1},  {0.36f, 0.24f, 0.17f, 1}};
constexpr Colour kHairs[] = {{0.07f, 0.06f, 0.06f, 1}, {0.3f, 0.18f, 0.1f, 1},
                             {0.52f, 0.22f, 0.1f, 1},  {0.9f, 0.76f, 0.44f, 1},
                             {0.7f, 0.7f, 0.72f, 1},   {0.78f, 0.34f, 0.14f, 1}};
constexpr Colour kCoats[] = {{0.7f, 0.6f, 0.42f, 1},   {0.14f, 0.2f, 0.38f, 1},
                             {0.22f, 0.22f, 0.25f, 1}, {0.46f, 0.12f, 0.16f, 1},
                             {0.3f, 0.36f, 0.2f, 1},   {0.08f, 0.08f, 0.1f, 1},
                             {0.62f, 0.42f, 0.24f, 1}, {0.1f, 0.38f, 0.4f, 1},
                             {0.48f, 0.5f, 0.54f, 1},  {0.34f, 0.22f, 0.14f, 1}};

// The last name in each enum is its count and Part's modulus, so values must run from 0 without
// gaps. A sixth backdrop would also change existing ids: a hash of 17 gives 2, Skyline, out of
// five, but 5 out of six. Values without a case of their own take the switch's default.
enum Backdrop { Spotlight, Blinds, Skyline, MapGrid, Stripes, kBackdrops };
enum HairStyle { Short, Long, Bun, Shaved, Quiff, Bob, kHairStyles };
enum CoatStyle { Trench, Turtleneck, SuitAndTie, Leather, kCoatStyles };
enum Accessory { None, Glasses, DarkGlasses, Hat, Beret, Moustache, Earring, kAccessories };

// Below 0 inside, 0 on the rim. Along the longer radius the result runs smaller than the true
// distance: one pixel below the head's 22 by 28 ellipse it is 29 / 28 * 22 - 22, about 0.8.
// Neither radius may be 0.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    return std::hypot((x - cx) / rx, (y - cy) / ry) * std::min(rx, ry) - std::min(rx, ry);
}

void DrawBackdrop(Canvas& canvas, const PortraitLook& look) {
    const Colour ground = Hue(float(look.ground) / 12.0f, 0.42f, 0.6f);
    canvas.VerticalGradient(Scaled(ground, 1.25f), Scaled(ground, 0.4f));
    const Colour shade = Scaled(ground, 0.55f), light{1, 1, 1, 0.16f};
    switch (look.backdrop) {
    case Spotlight:
        canvas.Disc(64, 70, 56, light);
        canvas.Disc(64, 70, 40, light);
        break;
    case Blinds:
        for (int32_t y = 8; y < 160; y += 14)
            canvas.Box(0, float(y), 128, float(y) + 6, Colour{shade.r, shade.g, shade.b, 0.7f});
        break;
    case Skyline: {
        // Skin stays below 7, so each pair of ground and skin has its own seed, and a look repeats
        // its skyline.
        uint32_t r = uint32_t(look.ground * 7 + look.skin);
        for (int32_t x = 0; x < 128; x += 16) {
            r = r * 1103515245u + 12345u;
            // The upper bits are taken because the low bits of such a generator repeat after a few
            // steps. Roofs start at 70 to 109.
            const float top = 70.0f + float((r >> 16) % 40);
            canvas.Box(float(x), top, float(x + 14), 160, shade);
            canvas.Box(float(x) + 4, top + 6, float(x) + 7, top + 9, Colour{1, 0.85f, 0.45f, 0.8f});
        }
        break;
    }
    case MapGrid:
        // One loop serves both directions: its last step, 140, lies past the 128 wide picture as a
        // column and counts only as a row.
        for (int32_t i = 0; i < 160; i += 20) {
            canvas.Box(float(i), 0, float(i) + 1.5f, 160, light);
            canvas.Box(0, float(i), 128, float(i) + 1.5f, light);
        }
        break;
    default:
        // A stripe ends 160 further right than it starts, so the first starts at -160 to meet the
        // upper left corner.
        for (int32_t i = -160; i < 128; i += 18)
            canvas.Segment(float(i), 160, float(i) + 160, 0, 6, light);
        break;
    }
}

void DrawCoat(Canvas& canvas, const PortraitLook& look, Colour skin) {
    const Colour coat = kCoats[look.coat];
    const Colour edge = Scaled(coat, 0.55f), lit = Scaled(coat, 1.5f);
    const Colour shirt{0.94f, 0.94f, 0.92f, 1};
    // The neck comes before the coat, whose top at 110 covers its foot, and starts at 90 so that
    // the head, ending at 94, overlaps it.
    canvas.Box(57, 90, 71, 116, skin);
    canvas.Fill(coat, [](float x, float y) { return Ellipse(x, y, 64, 168, 62, 58); });
    switch (look.coatStyle) {
    case Trench:
        // Open lapels over a shirt, a belt across.
        canvas.Polygon({{52, 112}, {76, 112}, {64, 140}}, shirt);
        canvas.Polygon({{50, 112}, {64, 140}, {46, 152}, {38, 118}}, lit);
        canvas.Polygon({{78, 112}, {64, 140}, {82, 152}, {90, 118}}, lit);
        canvas.Box(20, 150, 108, 156, edge);
        break;
    case Turtleneck:
        // The roll of the collar up to the chin.
        canvas.RoundBox(52, 98, 76, 118, 6, lit);
        canvas.Segment(54, 106, 74, 106, 1.5f, edge);
        canvas.Segment(54, 112, 74, 112, 1.5f, edge);
        break;
    case SuitAndTie: {
        canvas.Polygon({{50, 112}, {78, 112}, {64, 150}}, shirt);
        // 5 and 12 share no factor, so for one skin the ten coats give ten different tie hues:
        // coat 3 with skin 2 gives 17 % 12 = 5.
        const Colour tie = Hue(float((look.coat * 5 + look.skin) % 12) / 12.0f, 0.7f, 0.75f);
        canvas.Polygon({{61, 114}, {67, 114}, {69, 138}, {64, 146}, {59, 138}}, tie);
        canvas.Polygon({{50, 112}, {64, 150}, {52, 156}, {42, 120}}, edge);
        canvas.Polygon({{78, 112}, {64, 150}, {76, 156}, {86, 120}}, edge);
        break;
    }
    default:
        // A leather jacket: its collar points, the zip down the middle.
        canvas.Polygon({{48, 110}, {60, 114}, {50, 130}}, lit);
        canvas.Polygon({{80, 110}, {68, 114}, {78, 130}}, lit);
        canvas.Segment(64, 116, 64, 160, 2, Colour{0.8f, 0.8f, 0.78f, 1});
        break;
    }
}

// Runs before the coat and the face, so that only hair beyond their outlines stays in view. The
// bun reaches up to 22 and the cap drawn later only to 34, which leaves its top showing.
void DrawHairBehind(Canvas& canvas, const PortraitLook& look) {
    const Colour hair = kHairs[look.hairColour];
    if (look.hairStyle == Long)
        canvas.Fill(hair, [](float x, float y) {
            // The larger of two distances keeps what is inside both shapes: the ellipse alone
            // would end at 132, and this cuts it level at 128.
            return std::max(Ellipse(x, y, 64, 86, 32, 46), y - 128);
        });
    else if (look.hairStyle == Bob)
        canvas.Fill(hair, [](float x, float y) { return Ellipse(x, y, 64, 70, 31, 34); });
    else if (look.hairStyle == Bun)
        canvas.Disc(64, 34, 12, hair);
}

void DrawHairOnTop(Canvas& canvas, const PortraitLook& look) {
    const Colour hair = kHairs[look.hairColour];
    switch (look.hairStyle) {
    case Shaved:
        canvas.Fill(Colour{hair.r, hair.g, hair.b, 0.45f}, [](float x, float y) {
            return std::max(Ellipse(x, y, 64, 60, 23, 28), y - 50);
        });
        break;
    case Quiff:
        canvas.Fill(
            hair, [](float x, float y) { return std::max(Ellipse(x, y, 64, 52, 24, 16), y - 50); });
        canvas.Fill(hair, [](float x, float y) { return Ellipse(x, y, 58, 38, 18, 8); });
        break;
    case Bob:
        // A straight fringe across the brow.
        canvas.Fill(
            hair, [](float x, float y) { return std::max(Ellipse(x, y, 64, 56, 25, 20), y - 56); });
        break;
    case Long:
        // Parted in the middle, falling past the ears.
        canvas.Fill(
            hair, [](float x, float y) { return std::max(Ellipse(x, y, 64, 54, 25, 18), y - 52); });
        canvas.Segment(64, 40, 64, 50, 1.5f, Scaled(hair, 0.6f));
        canvas.Box(40, 52, 46, 88, hair);
        canvas.Box(82, 52, 88, 88, hair);
        break;
    default:
        canvas.Fill(
            hair, [](float x, float y) { return std::max(Ellipse(x, y, 64, 52, 24, 18), y - 50); });
        break;
    }
}

void DrawFace(Canvas& canvas, const PortraitLook& look, Colour skin, bool villain) {
    const Colour ink{0.1f, 0.1f, 0.14f, 1};
    const Colour brow = Scaled(kHairs[look.hairColour], 0.8f);
    // Ears, the head.
    canvas.Disc(42, 68, 5, Scaled(skin, 0.9f));
    canvas.Disc(86, 68, 5, Scaled(skin, 0.9f));
    canvas.Fill(skin, [](float x, float y) { return Ellipse(x, y, 64, 66, 22, 28); });
    DrawHairOnTop(canvas, look);
    // The mask must come before the eyes, which are painted on it. A villain gets no brows, as
    // they would lie along its upper edge.
    if (villain)
        canvas.Box(40, 60, 88, 72, Colour{0.05f, 0.05f, 0.06f, 1});
    for (const float x : {55.0f, 73.0f}) {
        if (!villain)
            canvas.Segment(x - 4, 60, x + 4, 59, 2, brow);
        canvas.Disc(x, 66, 2.6f, villain ? Colour{0.95f, 0.2f, 0.15f, 1} : ink);
    }
    canvas.Segment(64, 68, 62, 76, 1.5f, Scaled(skin, 0.75f));
    canvas.Segment(58, 83, 70, 83, 2, Colour{0.5f, 0.22f, 0.2f, 1});
}

void DrawAccessory(Canvas& canvas, const PortraitLook& look) {
    const Colour ink{0.08f, 0.08f, 0.1f, 1}, gold{0.92f, 0.78f, 0.36f, 1};
    switch (look.accessory) {
    case Glasses:
        for (const float x : {55.0f, 73.0f})
            canvas.Ring(x, 66, 6.5f, 2, ink);
        canvas.Segment(61, 65, 67, 65, 2, ink);
        break;
    case DarkGlasses:
        for (const float x : {55.0f, 73.0f})
            canvas.RoundBox(x - 8, 61, x + 8, 71, 3, ink);
        canvas.Segment(61, 64, 67, 64, 2.5f, ink);
        canvas.Segment(50, 63, 54, 63, 1.5f, Colour{1, 1, 1, 0.5f});
        break;
    // Five rows on in a table of ten is never the coat's own colour: coat 7 gives 12 % 10 = 2. A
    // table of five would give the same row.
    case Hat: {
        // A fedora with its band.
        const Colour felt = Scaled(kCoats[(look.coat + 5) % std::size(kCoats)], 0.8f);
        canvas.Fill(felt, [](float x, float y) { return Ellipse(x, y, 64, 44, 40, 6); });
        canvas.RoundBox(42, 18, 86, 44, 8, felt);
        canvas.Box(42, 34, 86, 40, Scaled(felt, 0.45f));
        canvas.Segment(54, 20, 74, 20, 3, Scaled(felt, 0.7f));
        break;
    }
    case Beret: {
        // Six of twelve steps away is the hue opposite the backdrop's: ground 9 gives 3.
        const Colour cloth = Hue(float((look.ground + 6) % 12) / 12.0f, 0.65f, 0.55f);
        canvas.Fill(cloth, [](float x, float y) { return Ellipse(x, y, 58, 40, 30, 11); });
        canvas.Disc(60, 28, 3, cloth);
        break;
    }
    case Moustache: {
        const Colour hair = Scaled(kHairs[look.hairColour], 0.9f);
        canvas.Polygon({{54, 80}, {64, 77}, {74, 80}, {72, 83}, {64, 80}, {56, 83}}, hair);
        break;
    }
    case Earring:
        canvas.Disc(86, 76, 2.8f, gold);
        canvas.Segment(76, 72, 82, 80, 1.5f, Colour{0.6f, 0.3f, 0.28f, 0.8f});
        break;
    default:
        break;
    }
}

} // namespace

// Fields are filled by position, so this order must match PortraitLook's. The part names are
// hashed too: changing one redraws that feature for existing ids.
PortraitLook PortraitLookOf(const std::string& icon) {
    return {Part(icon, "ground", 12),
            Part(icon, "backdrop", kBackdrops),
            Part(icon, "skin", int32_t(std::size(kSkins))),
            Part(icon, "hair", int32_t(std::size(kHairs))),
            Part(icon, "hairStyle", kHairStyles),
            Part(icon, "coat", int32_t(std::size(kCoats))),
            Part(icon, "coatStyle", kCoatStyles),
            Part(icon, "accessory", kAccessories)};
}

// The bust fills the picture's lower two thirds: the registry's "head" crop (its upper part)
// keeps the head and shoulders, "full" shows the whole.
ArtPicture PortraitPicture(const std::string& icon, PortraitKind kind) {
    // The look depends on the id alone, so the same id keeps its features under either kind.
    const PortraitLook look = PortraitLookOf(icon);
    const bool villain = kind == PortraitKind::Villain;
    const Colour skin = kSkins[look.skin];
    Canvas canvas(128, 160);
    DrawBackdrop(canvas, look);
    DrawHairBehind(canvas, look);
    DrawCoat(canvas, look, skin);
    DrawFace(canvas, look, skin, villain);
    // A mask leaves no room for glasses.
    if (!villain || (look.accessory != Glasses && look.accessory != DarkGlasses))
        DrawAccessory(canvas, look);
    canvas.Frame(3, Colour{0, 0, 0, 0.45f});
    return {icon, canvas.width(), canvas.height(), canvas.Pixels()};
}

} // namespace sample_content
