#include "SampleArt.h"

#include "SampleArtCanvas.h"

#include <cctype>
#include <cmath>
#include <iterator>

namespace sample_content {
namespace {

using namespace art;

// The words of an item's English name that say what it is, most telling first (a bug detector
// is no listening bug), each with the picture it draws.
struct NameWord {
    const char* word;
    ItemPictureKind kind;
};
constexpr NameWord kNameWords[] = {
    {"detector", ItemPictureKind::Detector},  {"cipher pad", ItemPictureKind::Keypad},
    {"lock pick", ItemPictureKind::LockPick}, {"lockpick", ItemPictureKind::LockPick},
    {"camera", ItemPictureKind::Camera},      {"jammer", ItemPictureKind::Jammer},
    {"goggles", ItemPictureKind::Goggles},    {"smoke", ItemPictureKind::SmokePen},
    {"grapple", ItemPictureKind::Grapple},    {"phone", ItemPictureKind::Phone},
    {"dart", ItemPictureKind::Dart},          {"radio", ItemPictureKind::Radio},
    {"mask", ItemPictureKind::GasMask},       {"watch", ItemPictureKind::Watch},
    {"scope", ItemPictureKind::Scope},        {"kit", ItemPictureKind::KitBag},
    {"rifle", ItemPictureKind::Rifle},        {"pistol", ItemPictureKind::Pistol},
    {"knife", ItemPictureKind::Knife},        {"blade", ItemPictureKind::Knife},
    {"sedan", ItemPictureKind::Car},          {"car", ItemPictureKind::Car},
    {"suit", ItemPictureKind::Suit},          {"cipher", ItemPictureKind::CipherWheel},
    {"bug", ItemPictureKind::ListeningBug},
};

constexpr const char* kKindNames[] = {
    "pistol",        "rifle",  "knife",     "car",     "suit",      "cipher wheel",
    "listening bug", "scope",  "kit bag",   "camera",  "lock pick", "jammer",
    "goggles",       "keypad", "smoke pen", "grapple", "detector",  "phone",
    "dart",          "radio",  "gas mask",  "watch"};
// One a kind, in the kinds' order.
static_assert(std::size(kKindNames) == size_t(ItemPictureKind::Watch) + 1);

bool HasWord(const std::string& lower, const std::string& word) {
    for (size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1)) {
        const bool startsWord = at == 0 || !std::isalpha(static_cast<unsigned char>(lower[at - 1]));
        const size_t end = at + word.size();
        // A word counts whole or as its plural ("kits"), never inside another ("scope" in
        // "kaleidoscope", "car" in "card").
        const bool endsWord = end >= lower.size() ||
                              !std::isalpha(static_cast<unsigned char>(lower[end])) ||
                              lower[end] == 's';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

ItemPictureKind KindOfClass(const std::string& gearClass) {
    if (gearClass == "Handguns")
        return ItemPictureKind::Pistol;
    if (gearClass == "Melee")
        return ItemPictureKind::Knife;
    if (gearClass == "Vehicles")
        return ItemPictureKind::Car;
    if (gearClass == "Clothes")
        return ItemPictureKind::Suit;
    if (gearClass == "Special")
        return ItemPictureKind::CipherWheel;
    return ItemPictureKind::ListeningBug;
}

// Radio waves: arcs about cx,cy on the side `side` (+1 right, -1 left) of it.
void Waves(Canvas& canvas, float cx, float cy, float side, int32_t count, Colour c) {
    for (int32_t i = 1; i <= count; ++i)
        canvas.Fill(c, [=](float x, float y) {
            const float ring = std::fabs(std::hypot(x - cx, y - cy) - float(i) * 7) - 1.4f;
            return std::max(ring, (cx - x) * side + std::fabs(y - cy) * 0.8f - float(i) * 3);
        });
}

} // namespace

ItemPictureKind ItemPictureKindOf(const std::string& englishName, const std::string& gearClass) {
    std::string lower;
    for (const char c : englishName)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const NameWord& word : kNameWords)
        if (HasWord(lower, word.word))
            return word.kind;
    return KindOfClass(gearClass);
}

const char* ItemPictureKindName(ItemPictureKind kind) {
    const size_t at = static_cast<size_t>(kind);
    return at < std::size(kKindNames) ? kKindNames[at] : "?";
}

// Each kind's pictogram on a 96 x 96 plate: `steel` the metal, `dark` the shadows and holes.
void DrawItemPictogram(Canvas& canvas, ItemPictureKind kind, Colour steel, Colour dark) {
    const Colour red{0.85f, 0.2f, 0.16f, 1}, green{0.45f, 0.95f, 0.5f, 1};
    const Colour leather{0.55f, 0.36f, 0.2f, 1}, olive{0.42f, 0.46f, 0.28f, 1};
    const Colour glass{0.55f, 0.8f, 0.95f, 1}, smoke{0.82f, 0.84f, 0.86f, 0.85f};
    switch (kind) {
    case ItemPictureKind::Pistol:
        // A pistol, muzzle to the right, with its silencer.
        canvas.Box(22, 34, 72, 46, steel);
        canvas.Box(72, 36, 86, 44, Scaled(steel, 0.8f));
        canvas.Polygon({{26, 44}, {40, 44}, {36, 72}, {22, 72}}, Scaled(steel, 0.75f));
        canvas.Ring(44, 50, 6, 2.5f, steel);
        canvas.Box(26, 37, 66, 39, dark);
        break;
    case ItemPictureKind::Rifle:
        // A marksman's rifle: a long barrel, its scope on top, the stock at the left.
        canvas.Box(30, 44, 90, 49, steel);
        canvas.Polygon({{6, 46}, {34, 44}, {34, 56}, {10, 62}}, leather);
        canvas.Polygon({{34, 44}, {60, 44}, {58, 54}, {34, 56}}, Scaled(steel, 0.7f));
        canvas.Polygon({{40, 54}, {48, 54}, {44, 68}, {36, 68}}, leather);
        canvas.Box(50, 54, 56, 66, dark);
        canvas.RoundBox(38, 32, 66, 40, 3, dark);
        canvas.Box(34, 33, 40, 39, Scaled(steel, 0.8f));
        canvas.Box(64, 33, 70, 39, Scaled(steel, 0.8f));
        canvas.Segment(50, 40, 50, 44, 3, dark);
        break;
    case ItemPictureKind::Knife:
        // A knife, point up and to the right.
        canvas.Polygon({{30, 64}, {70, 20}, {76, 22}, {38, 70}}, steel);
        canvas.Segment(24, 60, 42, 76, 6, Colour{0.78f, 0.62f, 0.3f, 1});
        canvas.Segment(16, 82, 32, 66, 9, Colour{0.36f, 0.22f, 0.12f, 1});
        break;
    case ItemPictureKind::Car:
        // A sedan from the side.
        canvas.RoundBox(14, 46, 82, 64, 6, steel);
        canvas.Polygon({{28, 47}, {36, 32}, {62, 32}, {70, 47}}, steel);
        canvas.Polygon({{34, 45}, {39, 35}, {47, 35}, {47, 45}}, dark);
        canvas.Polygon({{51, 45}, {51, 35}, {60, 35}, {65, 45}}, dark);
        for (const float x : {30.0f, 66.0f}) {
            canvas.Disc(x, 65, 9, dark);
            canvas.Disc(x, 65, 4, Scaled(steel, 0.8f));
        }
        break;
    case ItemPictureKind::Suit:
        // A suit's jacket with its lapels and tie.
        canvas.Polygon({{26, 26}, {40, 20}, {48, 30}, {56, 20}, {70, 26}, {74, 80}, {22, 80}},
                       Scaled(steel, 0.6f));
        canvas.Polygon({{40, 20}, {48, 30}, {56, 20}, {52, 54}, {44, 54}}, steel);
        canvas.Polygon({{46, 30}, {50, 30}, {52, 50}, {48, 56}, {44, 50}}, red);
        canvas.Segment(48, 56, 48, 78, 1.5f, dark);
        break;
    case ItemPictureKind::CipherWheel:
        // A cipher wheel: two rings of marks round a hub.
        canvas.Disc(48, 48, 30, steel);
        canvas.Ring(48, 48, 22, 2, dark);
        for (int32_t i = 0; i < 12; ++i) {
            const float angle = 6.2831853f * float(i) / 12;
            canvas.Segment(48 + std::cos(angle) * 24, 48 + std::sin(angle) * 24,
                           48 + std::cos(angle) * 28, 48 + std::sin(angle) * 28, 2.5f, dark);
        }
        canvas.Disc(48, 48, 8, red);
        break;
    case ItemPictureKind::ListeningBug:
        // A listening bug: a button of a microphone, its grille and light, its wire trailing off,
        // the sound it hears coming in.
        canvas.Segment(36, 62, 20, 80, 2.5f, dark);
        canvas.Segment(20, 80, 12, 76, 2.5f, dark);
        canvas.Disc(40, 52, 20, dark);
        canvas.Disc(40, 52, 17, steel);
        for (int32_t row = -1; row <= 1; ++row)
            for (int32_t col = -1; col <= 1; ++col)
                canvas.Disc(40 + float(col) * 7, 52 + float(row) * 7, 2, dark);
        canvas.Disc(52, 38, 3.5f, red);
        Waves(canvas, 56, 52, 1, 3, Colour{steel.r, steel.g, steel.b, 0.85f});
        break;
    case ItemPictureKind::Scope: {
        // A night scope from the side, in gunmetal: its tube, the wide lenses at each end (the
        // front one glowing green), the turret on top, and its crosshair seen through the lens.
        const Colour gunmetal = Mix(dark, steel, 0.35f), rim = Mix(dark, steel, 0.55f);
        canvas.Box(24, 42, 70, 54, gunmetal);
        canvas.Box(24, 43, 70, 45, rim);
        canvas.Polygon({{10, 36}, {26, 40}, {26, 56}, {10, 60}}, rim);
        canvas.Polygon({{68, 40}, {86, 32}, {86, 64}, {68, 56}}, rim);
        canvas.Box(40, 32, 52, 42, gunmetal);
        canvas.Box(34, 54, 44, 62, dark);
        canvas.Box(52, 54, 62, 62, dark);
        canvas.Box(84, 33, 89, 63, Scaled(green, 0.8f));
        canvas.Disc(74, 22, 12, dark);
        canvas.Disc(74, 22, 10, Scaled(green, 0.55f));
        canvas.Ring(74, 22, 6, 1.5f, green);
        canvas.Segment(64, 22, 84, 22, 1.5f, green);
        canvas.Segment(74, 12, 74, 32, 1.5f, green);
        break;
    }
    case ItemPictureKind::KitBag:
        // A field kit: a canvas satchel with its flap, buckle straps and handle, a red cross on
        // its flap.
        canvas.Ring(48, 32, 12, 5, dark);
        canvas.RoundBox(14, 34, 82, 82, 8, Scaled(olive, 0.8f));
        canvas.RoundBox(16, 36, 80, 80, 7, olive);
        canvas.Polygon({{16, 38}, {80, 38}, {76, 60}, {20, 60}}, Scaled(olive, 1.25f));
        for (const float x : {28.0f, 68.0f}) {
            canvas.Box(x - 3, 36, x + 3, 70, Scaled(leather, 0.9f));
            canvas.Box(x - 4, 62, x + 4, 68, Colour{0.85f, 0.75f, 0.4f, 1});
        }
        canvas.Box(42, 42, 54, 56, Colour{0.95f, 0.95f, 0.92f, 1});
        canvas.Box(45, 44, 51, 54, red);
        canvas.Box(43, 46.5f, 53, 51.5f, red);
        break;
    case ItemPictureKind::Camera:
        // A micro camera: a small body with its big lens, the flash and the shutter button.
        canvas.Box(24, 28, 38, 34, dark);
        canvas.Box(62, 28, 72, 34, red);
        canvas.RoundBox(14, 32, 82, 74, 6, dark);
        canvas.RoundBox(16, 34, 80, 72, 5, steel);
        canvas.Box(16, 40, 80, 44, Scaled(steel, 0.7f));
        canvas.Box(20, 37, 32, 41, Colour{1, 1, 0.85f, 1});
        canvas.Disc(50, 56, 17, dark);
        canvas.Ring(50, 56, 13, 3, Scaled(steel, 0.8f));
        canvas.Disc(50, 56, 8, Colour{0.12f, 0.22f, 0.4f, 1});
        canvas.Disc(46, 52, 3, glass);
        break;
    case ItemPictureKind::LockPick:
        // A padlock with two picks in its keyhole.
        canvas.Ring(44, 38, 14, 6, Scaled(steel, 0.85f));
        canvas.RoundBox(22, 38, 66, 78, 6, dark);
        canvas.RoundBox(24, 40, 64, 76, 5, Colour{0.86f, 0.7f, 0.32f, 1});
        canvas.Disc(44, 54, 5, dark);
        canvas.Polygon({{41, 56}, {47, 56}, {48, 66}, {40, 66}}, dark);
        canvas.Segment(45, 58, 76, 76, 3, steel);
        canvas.Segment(76, 76, 80, 70, 3, steel);
        canvas.Segment(43, 62, 74, 84, 3, Scaled(steel, 0.8f));
        canvas.Segment(74, 84, 82, 84, 3, Scaled(steel, 0.8f));
        break;
    case ItemPictureKind::Jammer:
        // A signal jammer: a box under three aerials, the waves struck through.
        for (const float x : {30.0f, 48.0f, 66.0f}) {
            canvas.Segment(x, 48, x + (x - 48) * 0.3f, 16, 3, steel);
            canvas.Disc(x + (x - 48) * 0.3f, 16, 3, steel);
        }
        canvas.RoundBox(16, 46, 80, 80, 6, dark);
        canvas.RoundBox(18, 48, 78, 78, 5, Scaled(steel, 0.75f));
        canvas.Box(24, 54, 56, 66, Colour{0.1f, 0.2f, 0.12f, 1});
        for (int32_t i = 0; i < 4; ++i)
            canvas.Box(27.0f + float(i) * 7, 63.0f - float(i) * 2.5f, 31.0f + float(i) * 7, 64,
                       green);
        canvas.Disc(68, 60, 5, red);
        canvas.Disc(68, 72, 3, dark);
        canvas.Ring(48, 32, 12, 2, Colour{1, 0.9f, 0.6f, 0.7f});
        canvas.Segment(38, 42, 58, 22, 3, red);
        break;
    case ItemPictureKind::Goggles:
        // Night goggles: two tubes with green lenses on a strap.
        canvas.Segment(8, 46, 88, 46, 8, dark);
        canvas.Box(42, 40, 54, 50, Scaled(steel, 0.7f));
        for (const float x : {30.0f, 66.0f}) {
            canvas.Disc(x, 48, 17, dark);
            canvas.Disc(x, 48, 15, steel);
            canvas.Disc(x, 48, 10, Scaled(green, 0.5f));
            canvas.Disc(x - 3, 45, 4, green);
        }
        break;
    case ItemPictureKind::Keypad:
        // A cipher pad: a handset with its screen of code and a grid of keys.
        canvas.RoundBox(24, 14, 72, 84, 6, dark);
        canvas.RoundBox(26, 16, 70, 82, 5, Scaled(steel, 0.8f));
        canvas.Box(30, 20, 66, 36, Colour{0.1f, 0.2f, 0.12f, 1});
        for (int32_t i = 0; i < 4; ++i)
            canvas.Box(33.0f + float(i) * 8, 25, 38.0f + float(i) * 8, 31, green);
        for (int32_t row = 0; row < 4; ++row)
            for (int32_t col = 0; col < 3; ++col)
                canvas.RoundBox(31.0f + float(col) * 12, 41.0f + float(row) * 10,
                                41.0f + float(col) * 12, 48.0f + float(row) * 10, 1.5f,
                                row == 3 && col == 2 ? red : Scaled(steel, 1.2f));
        break;
    case ItemPictureKind::SmokePen:
        // A smoke pen: a pen pointing up to the right, a cloud rising from its tip.
        canvas.Disc(68, 26, 10, smoke);
        canvas.Disc(80, 18, 8, smoke);
        canvas.Disc(78, 34, 7, smoke);
        canvas.Disc(62, 14, 6, smoke);
        canvas.Segment(20, 80, 58, 40, 9, dark);
        canvas.Segment(22, 78, 56, 42, 6, steel);
        canvas.Segment(56, 42, 62, 36, 5, red);
        canvas.Segment(34, 70, 40, 76, 2, Scaled(steel, 0.6f));
        break;
    case ItemPictureKind::Grapple:
        // A grappling hook: three prongs under its shank, the line coiled off it.
        canvas.Segment(48, 14, 48, 60, 5, steel);
        canvas.Ring(48, 12, 4, 2.5f, steel);
        canvas.Fill(steel, [](float x, float y) {
            const float ring = std::fabs(std::hypot(x - 48, y - 52) - 18) - 2.5f;
            return std::max(ring, 52 - y);
        });
        canvas.Segment(30, 52, 26, 44, 4, steel);
        canvas.Segment(66, 52, 70, 44, 4, steel);
        canvas.Segment(48, 60, 48, 74, 4, steel);
        canvas.Segment(48, 74, 44, 68, 4, steel);
        for (int32_t i = 0; i < 3; ++i)
            canvas.Ring(20, 80 - float(i) * 3, 8.0f + float(i) * 2, 1.8f, leather);
        canvas.Segment(48, 12, 22, 70, 1.8f, leather);
        break;
    case ItemPictureKind::Detector:
        // A bug detector: a wand whose loop sweeps for signals, its handle and its light.
        canvas.Ring(58, 32, 16, 5, dark);
        canvas.Ring(58, 32, 16, 3, steel);
        canvas.Segment(48, 44, 28, 70, 8, Scaled(steel, 0.75f));
        canvas.Segment(28, 70, 20, 82, 10, dark);
        canvas.Disc(38, 57, 3, red);
        for (int32_t i = 0; i < 3; ++i)
            canvas.Box(72.0f + float(i) * 6, 78.0f - float(i) * 6, 76.0f + float(i) * 6, 82, green);
        break;
    case ItemPictureKind::Phone:
        // A burner phone: a cheap handset with its stub aerial, screen and keys.
        canvas.Box(60, 10, 65, 22, dark);
        canvas.RoundBox(30, 18, 68, 86, 7, dark);
        canvas.RoundBox(32, 20, 66, 84, 6, Scaled(steel, 0.8f));
        canvas.Box(36, 26, 62, 46, Colour{0.45f, 0.7f, 0.55f, 1});
        for (int32_t row = 0; row < 3; ++row)
            for (int32_t col = 0; col < 3; ++col)
                canvas.Disc(40.0f + float(col) * 9, 56.0f + float(row) * 8, 2.6f, dark);
        break;
    case ItemPictureKind::Dart:
        // A tracer dart in flight to the upper right, its fins and the dotted trail behind it.
        for (int32_t i = 0; i < 4; ++i)
            canvas.Disc(14.0f + float(i) * 8, 82.0f - float(i) * 8, 2.2f,
                        Colour{1, 0.35f, 0.25f, 0.5f + float(i) * 0.12f});
        canvas.Segment(50, 46, 80, 16, 2.5f, steel);
        canvas.Segment(40, 56, 56, 40, 9, Scaled(steel, 0.85f));
        canvas.Polygon({{38, 58}, {30, 50}, {34, 46}, {44, 52}}, red);
        canvas.Polygon({{38, 58}, {46, 66}, {50, 62}, {44, 52}}, red);
        canvas.Disc(55, 41, 2.5f, red);
        break;
    case ItemPictureKind::Radio:
        // A field radio: its case with the dial and grille, the aerial up at the right.
        canvas.Segment(66, 40, 78, 12, 3, steel);
        Waves(canvas, 78, 12, 1, 2, Colour{1, 0.92f, 0.6f, 0.8f});
        canvas.RoundBox(14, 38, 82, 80, 6, dark);
        canvas.RoundBox(16, 40, 80, 78, 5, olive);
        canvas.Disc(34, 59, 11, dark);
        canvas.Disc(34, 59, 8.5f, Colour{0.92f, 0.88f, 0.74f, 1});
        canvas.Segment(34, 59, 39, 54, 2, red);
        for (const float y : {50.0f, 57.0f, 64.0f})
            canvas.Box(52, y - 1.5f, 74, y + 1.5f, dark);
        canvas.Disc(56, 72, 3, Colour{0.86f, 0.72f, 0.38f, 1});
        canvas.Disc(70, 72, 3, Colour{0.86f, 0.72f, 0.38f, 1});
        break;
    case ItemPictureKind::GasMask:
        // A gas mask: the rubber face with two round eye glasses, the filter below.
        canvas.Segment(14, 40, 82, 40, 4, dark);
        canvas.Fill(Scaled(olive, 0.75f), [](float x, float y) {
            return std::hypot((x - 48) / 26, (y - 46) / 32) * 26 - 26;
        });
        for (const float x : {37.0f, 59.0f}) {
            canvas.Disc(x, 40, 9, dark);
            canvas.Disc(x, 40, 7, glass);
            canvas.Disc(x - 2, 38, 2, Colour{1, 1, 1, 0.9f});
        }
        canvas.Polygon({{40, 58}, {56, 58}, {60, 72}, {36, 72}}, dark);
        canvas.RoundBox(34, 70, 62, 86, 4, steel);
        for (const float x : {41.0f, 48.0f, 55.0f})
            canvas.Box(x - 1, 73, x + 1, 83, dark);
        break;
    case ItemPictureKind::Watch:
        // A wristwatch: its gold case and face with the hands, the strap above and below.
        canvas.RoundBox(38, 8, 58, 88, 5, leather);
        canvas.Disc(48, 48, 22, Colour{0.86f, 0.72f, 0.38f, 1});
        canvas.Disc(48, 48, 18, Colour{0.96f, 0.95f, 0.9f, 1});
        for (int32_t i = 0; i < 12; ++i) {
            const float angle = 6.2831853f * float(i) / 12;
            canvas.Disc(48 + std::cos(angle) * 14, 48 + std::sin(angle) * 14, 1.3f, dark);
        }
        canvas.Segment(48, 48, 48, 36, 2.5f, dark);
        canvas.Segment(48, 48, 57, 52, 2, dark);
        canvas.Box(69, 45, 74, 51, Colour{0.86f, 0.72f, 0.38f, 1});
        break;
    }
}

// The bundle's field radio on a dusk-green ground: an olive case with its dial, speaker grille
// and knobs, the handset on its coiled cord at the left, the aerial up at the right sending out
// the signal's arcs; 5 to 4 across, as the item tiles' picture spot is.
ArtPicture FieldRadioPicture() {
    Canvas canvas(160, 128);
    canvas.VerticalGradient(Colour{0.18f, 0.32f, 0.26f, 1}, Colour{0.05f, 0.1f, 0.09f, 1});
    canvas.Disc(80, 74, 56, Colour{0.9f, 0.95f, 0.7f, 0.12f});
    const Colour olive{0.36f, 0.4f, 0.26f, 1}, dark{0.1f, 0.11f, 0.08f, 1};
    const Colour steel{0.78f, 0.78f, 0.72f, 1}, brass{0.86f, 0.72f, 0.38f, 1};
    // The aerial and its arcs, behind the case.
    canvas.Segment(116, 50, 130, 14, 3, steel);
    canvas.Disc(130, 14, 3.5f, steel);
    for (int32_t i = 1; i <= 3; ++i)
        canvas.Fill(Colour{1, 0.92f, 0.6f, 0.8f}, [=](float x, float y) {
            const float ring = std::fabs(std::hypot(x - 130, y - 14) - float(i) * 8) - 1.3f;
            return std::max(ring, 126 - x);
        });
    // The case: a dark rim, the olive face, a strap across the top.
    canvas.RoundBox(34, 48, 130, 112, 8, dark);
    canvas.RoundBox(37, 51, 127, 109, 6, olive);
    canvas.Box(56, 40, 108, 46, dark);
    canvas.Box(52, 40, 58, 52, dark);
    canvas.Box(106, 40, 112, 52, dark);
    // The dial with its needle.
    canvas.Disc(62, 78, 15, dark);
    canvas.Disc(62, 78, 12, Colour{0.92f, 0.88f, 0.74f, 1});
    canvas.Ring(62, 78, 8, 1.2f, Scaled(brass, 0.7f));
    canvas.Segment(62, 78, 70, 70, 2, Colour{0.75f, 0.15f, 0.1f, 1});
    // The speaker's grille and two knobs.
    for (const float y : {64.0f, 72.0f, 80.0f, 88.0f})
        canvas.Box(86, y - 1.8f, 118, y + 1.8f, dark);
    canvas.Disc(90, 100, 5, brass);
    canvas.Disc(110, 100, 5, brass);
    // The handset on its coiled cord, at the left.
    canvas.RoundBox(12, 66, 26, 112, 6, dark);
    for (int32_t i = 0; i < 3; ++i)
        canvas.Ring(28.0f + float(i) * 3, 92, 2.5f, 1, Scaled(dark, 2.5f));
    canvas.Frame(2, Colour{0, 0, 0, 0.5f});
    return {kFieldRadioIcon, canvas.width(), canvas.height(), canvas.Pixels()};
}

// The laboratory's invisible ink on a midnight-blue ground: a stoppered glass bottle of pale
// ink beside a sheet whose lines show only where the lamp's glow falls, a fountain pen across
// it; 5 to 4 across.
ArtPicture InvisibleInkPicture() {
    Canvas canvas(160, 128);
    canvas.VerticalGradient(Colour{0.12f, 0.16f, 0.3f, 1}, Colour{0.03f, 0.04f, 0.1f, 1});
    const Colour paper{0.9f, 0.86f, 0.74f, 1}, glass{0.7f, 0.85f, 0.9f, 0.35f};
    const Colour ink{0.55f, 0.85f, 0.95f, 0.75f}, cork{0.6f, 0.42f, 0.24f, 1};
    const Colour dark{0.08f, 0.08f, 0.12f, 1}, brass{0.86f, 0.72f, 0.38f, 1};
    // The sheet, tilted, its hidden lines coming out under the glow at its middle.
    canvas.Polygon({{70, 40}, {146, 30}, {154, 112}, {78, 120}}, paper);
    canvas.Disc(112, 76, 30, Colour{1, 0.8f, 0.35f, 0.25f});
    for (int32_t i = 0; i < 5; ++i) {
        const float y = 54.0f + float(i) * 11;
        canvas.Segment(86, y + 4, 138, y - 2, 1.6f, Colour{0.35f, 0.3f, 0.55f, 0.55f});
    }
    // The bottle: a rounded body of glass with the ink inside, the neck and the cork.
    canvas.RoundBox(14, 56, 62, 114, 12, Scaled(dark, 2));
    canvas.RoundBox(16, 58, 60, 112, 11, glass);
    canvas.RoundBox(19, 76, 57, 109, 9, ink);
    canvas.Box(30, 40, 46, 58, glass);
    canvas.Box(28, 28, 48, 42, cork);
    canvas.Box(22, 64, 27, 100, Colour{1, 1, 1, 0.35f});
    // The pen across the sheet, its nib at the lines.
    canvas.Segment(150, 22, 96, 92, 7, dark);
    canvas.Segment(148, 24, 128, 50, 7.4f, brass);
    canvas.Polygon({{98, 88}, {92, 100}, {103, 93}}, brass);
    canvas.Frame(2, Colour{0, 0, 0, 0.5f});
    return {kInvisibleInkIcon, canvas.width(), canvas.height(), canvas.Pixels()};
}

// The laboratory's dead-drop spike on an earthen ground: a hollow steel spike driven into the
// soil, its cap unscrewed beside it and a rolled message sticking out of its mouth; 5 to 4
// across.
ArtPicture DeadDropSpikePicture() {
    Canvas canvas(160, 128);
    canvas.VerticalGradient(Colour{0.3f, 0.34f, 0.26f, 1}, Colour{0.16f, 0.12f, 0.08f, 1});
    const Colour soil{0.26f, 0.18f, 0.11f, 1}, steel{0.7f, 0.72f, 0.74f, 1};
    const Colour shade{0.42f, 0.44f, 0.47f, 1}, paper{0.92f, 0.9f, 0.8f, 1};
    // The soil it stands in.
    canvas.Fill(soil, [](float x, float y) { return 96 + std::sin(x * 0.08f) * 3 - y; });
    // The spike: a tube over the soil, its point below it, with grip rings.
    canvas.Box(62, 34, 92, 100, shade);
    canvas.Box(65, 34, 84, 100, steel);
    canvas.Polygon({{62, 100}, {92, 100}, {77, 124}}, shade);
    for (const float y : {52.0f, 60.0f, 68.0f})
        canvas.Box(62, y, 92, y + 3, Scaled(shade, 0.7f));
    // The rolled message out of its mouth.
    canvas.RoundBox(70, 14, 84, 40, 4, paper);
    canvas.Segment(72, 22, 82, 22, 1.2f, Colour{0.3f, 0.3f, 0.35f, 0.7f});
    // The unscrewed cap lying on the soil at the right, its thread showing.
    canvas.RoundBox(110, 88, 146, 104, 5, shade);
    canvas.RoundBox(112, 90, 136, 102, 4, steel);
    for (const float x : {138.0f, 141.0f, 144.0f})
        canvas.Box(x, 90, x + 1.2f, 102, Scaled(shade, 0.6f));
    canvas.Frame(2, Colour{0, 0, 0, 0.5f});
    return {kDeadDropIcon, canvas.width(), canvas.height(), canvas.Pixels()};
}

} // namespace sample_content
