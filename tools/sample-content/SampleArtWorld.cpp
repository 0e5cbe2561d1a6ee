// The sample's pictures of places: the region map's city, the globe's earth, the boss's lair,
// and the texture widgets that show a picture of their own prefab.
#include "SampleArt.h"

#include "SampleArtCanvas.h"
#include "SampleWidgetLook.h"
#include "ScriptFieldBytes.h"

#include <algorithm>
#include <cstring>

namespace sample_content {
namespace {

using namespace art;

// The widget kit's "Unlit/Transparent Colored" in the built-in resource file.
constexpr int32_t kPictureWidgetShader = 9101;

// Seeded value noise on a lattice of `cell` units, smoothly blended, 0..1.
float Noise(uint32_t seed, float x, float y, float cell) {
    const auto lattice = [seed](int32_t i, int32_t j) {
        uint32_t h = seed ^ (uint32_t(i) * 73856093u) ^ (uint32_t(j) * 19349663u);
        h ^= h >> 13;
        h *= 1274126177u;
        h ^= h >> 16;
        return float(h & 0xFFFF) / 65535.0f;
    };
    const float fx = x / cell, fy = y / cell;
    const int32_t i = int32_t(std::floor(fx)), j = int32_t(std::floor(fy));
    const float tx = fx - float(i), ty = fy - float(j);
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float top = lattice(i, j) + (lattice(i + 1, j) - lattice(i, j)) * sx;
    const float bottom = lattice(i, j + 1) + (lattice(i + 1, j + 1) - lattice(i, j + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Two octaves of the noise, 0..1.
float Rough(uint32_t seed, float x, float y, float cell) {
    return Noise(seed, x, y, cell) * 0.65f + Noise(seed + 1, x, y, cell / 2.5f) * 0.35f;
}

// The continents as ellipses in degrees: centre latitude and longitude, radii.
struct Landmass {
    float lat, lon, rLat, rLon;
};
constexpr Landmass kLand[] = {
    {48, -100, 22, 35}, {64, -152, 8, 16}, {72, -40, 10, 18}, {22, -102, 10, 12}, {14, -88, 6, 8},
    {-12, -58, 22, 17}, {-38, -67, 14, 8}, {52, 12, 11, 22},  {55, -3, 5, 4},     {63, 18, 8, 10},
    {7, 20, 26, 22},    {25, 12, 11, 28},  {-28, 26, 10, 12}, {50, 92, 20, 52},   {64, 120, 10, 40},
    {21, 78, 11, 9},    {15, 103, 10, 8},  {24, 46, 9, 10},   {36, 138, 6, 4},    {-2, 115, 4, 13},
    {-25, 134, 11, 18}, {-42, 172, 4, 3},  {-80, 0, 12, 360},
};

// How far inside land a place is: above 1 on land, below it at sea.
float Landness(float lat, float lon) {
    float best = 0;
    for (const Landmass& m : kLand) {
        float dLon = std::fabs(lon - m.lon);
        dLon = std::min(dLon, 360.0f - dLon);
        const float d = std::hypot((lat - m.lat) / m.rLat, dLon / m.rLon);
        best = std::max(best, 1.0f / std::max(d, 0.01f));
    }
    return best;
}

} // namespace

ArtPicture GlobeMapPicture() {
    constexpr int32_t kW = 512, kH = 256;
    Canvas canvas(kW, kH);
    const uint32_t seed = Seed("globe");
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
            const float lat = 90.0f - 180.0f * (float(y) + 0.5f) / float(kH);
            const float lon = -180.0f + 360.0f * (float(x) + 0.5f) / float(kW);
            // Coasts made ragged by the noise (wrapping round the date line).
            const float n = Rough(seed, float(x % kW), float(y), 24.0f);
            const float land = Landness(lat, lon) + (n - 0.5f) * 0.5f;
            const float polar = std::fabs(lat);
            Colour c;
            if (land > 1.0f) {
                const float dry = std::clamp(
                    (1.0f - std::fabs(std::fabs(lat) - 24.0f) / 14.0f) * 0.9f + (n - 0.5f), 0.0f,
                    1.0f);
                c = Mix(Mix(Colour{0.2f, 0.45f, 0.2f, 1}, Colour{0.36f, 0.52f, 0.26f, 1}, n),
                        Colour{0.78f, 0.68f, 0.45f, 1}, dry);
                // Higher ground inland.
                c = Mix(c, Colour{0.46f, 0.4f, 0.32f, 1},
                        std::clamp((land - 2.2f) * 0.4f, 0.0f, 0.5f));
                if (polar > 62.0f + n * 8.0f)
                    c = Colour{0.93f, 0.95f, 0.97f, 1};
            } else {
                // Shallow water near the coasts, deeper far out.
                const float shelf = std::clamp((land - 0.72f) / 0.28f, 0.0f, 1.0f);
                c = Mix(Colour{0.06f, 0.18f, 0.42f, 1}, Colour{0.16f, 0.42f, 0.62f, 1}, shelf);
                c = Scaled(c, 0.9f + n * 0.2f);
                if (polar > 80.0f)
                    c = Colour{0.88f, 0.92f, 0.96f, 1};
            }
            canvas.Blend(x, y, c, 1);
        }
    return {"globe_earth", kW, kH, canvas.Pixels()};
}

ArtPicture RegionMapPicture() {
    // A quarter of the map's 2048 x 1536 units: a harbour city seen from above.
    constexpr int32_t kW = 512, kH = 384;
    Canvas canvas(kW, kH);
    const uint32_t seed = Seed("region_city");
    const float w = float(kW), h = float(kH);
    canvas.VerticalGradient(Colour{0.42f, 0.44f, 0.38f, 1}, Colour{0.36f, 0.38f, 0.33f, 1});
    // City blocks between the streets, each roofed a little differently.
    constexpr float kBlock = 34, kStreet = 6;
    for (float by = 0; by < h; by += kBlock)
        for (float bx = 0; bx < w; bx += kBlock) {
            const float n = Noise(seed, bx, by, 40);
            const Colour roof =
                Mix(Colour{0.5f, 0.47f, 0.42f, 1}, Colour{0.62f, 0.42f, 0.34f, 1}, n);
            canvas.Box(bx + kStreet / 2, by + kStreet / 2, bx + kBlock - kStreet / 2,
                       by + kBlock - kStreet / 2, roof);
            if (Noise(seed + 7, bx, by, 30) > 0.55f)
                canvas.Box(bx + kStreet, by + kStreet, bx + kBlock / 2, by + kBlock / 2,
                           Scaled(roof, 0.8f));
        }
    // Two avenues across the grid.
    canvas.Segment(0, h * 0.58f, w, h * 0.38f, 10, Colour{0.72f, 0.7f, 0.62f, 1});
    canvas.Segment(w * 0.3f, 0, w * 0.46f, h, 10, Colour{0.72f, 0.7f, 0.62f, 1});
    // A park.
    canvas.RoundBox(w * 0.58f, h * 0.1f, w * 0.78f, h * 0.3f, 10, Colour{0.3f, 0.52f, 0.28f, 1});
    for (int i = 0; i < 14; ++i)
        canvas.Disc(w * 0.6f + Noise(seed + 3, float(i), 0, 1) * w * 0.16f,
                    h * 0.12f + Noise(seed + 4, float(i), 0, 1) * h * 0.16f, 5,
                    Colour{0.2f, 0.4f, 0.2f, 1});
    // The river winding down to the harbour at the foot, and the sea.
    canvas.Fill(Colour{0.2f, 0.38f, 0.55f, 1}, [=](float x, float y) {
        const float centre = w * 0.7f + std::sin(y / h * 5.5f) * w * 0.08f;
        return std::fabs(x - centre) - 11;
    });
    canvas.Fill(Colour{0.16f, 0.32f, 0.5f, 1},
                [=](float x, float y) { return h * 0.84f + std::sin(x / w * 9.0f) * 6 - y; });
    // The harbour's piers.
    for (int i = 0; i < 5; ++i) {
        const float x = w * 0.1f + float(i) * w * 0.09f;
        canvas.Box(x, h * 0.8f, x + 8, h * 0.92f, Colour{0.6f, 0.58f, 0.52f, 1});
    }
    // Bridges over the river where the avenues cross it.
    canvas.Segment(w * 0.6f, h * 0.45f, w * 0.8f, h * 0.43f, 8, Colour{0.76f, 0.72f, 0.6f, 1});
    canvas.Frame(3, Colour{0, 0, 0, 0.4f});
    return {"region_city_map", kW, kH, canvas.Pixels()};
}

ArtPicture BossLairPicture() {
    // A warehouse at night: crates, a lamp's cone of light, the crew's red mark on the wall.
    Canvas canvas(192, 240);
    canvas.VerticalGradient(Colour{0.1f, 0.1f, 0.14f, 1}, Colour{0.04f, 0.04f, 0.06f, 1});
    for (int i = 0; i < 8; ++i)
        canvas.Box(float(i) * 24 + 2, 20, float(i) * 24 + 20, 150, Colour{0.14f, 0.14f, 0.18f, 1});
    canvas.Polygon({{86, 0}, {106, 0}, {176, 240}, {16, 240}}, Colour{1, 0.9f, 0.6f, 0.12f});
    canvas.Disc(96, 6, 8, Colour{1, 0.95f, 0.75f, 1});
    canvas.Box(0, 170, 192, 240, Colour{0.12f, 0.11f, 0.1f, 1});
    struct Crate {
        float x, y, side;
    };
    for (const Crate& crate : {Crate{14, 150, 40}, Crate{50, 166, 26}, Crate{140, 140, 46}}) {
        canvas.Box(crate.x, crate.y, crate.x + crate.side, crate.y + crate.side,
                   Colour{0.42f, 0.3f, 0.18f, 1});
        canvas.Segment(crate.x, crate.y, crate.x + crate.side, crate.y + crate.side, 2,
                       Colour{0.3f, 0.2f, 0.1f, 1});
    }
    canvas.Ring(96, 90, 22, 5, Colour{0.8f, 0.16f, 0.12f, 0.85f});
    canvas.Segment(80, 106, 112, 74, 5, Colour{0.8f, 0.16f, 0.12f, 0.85f});
    canvas.Frame(3, Colour{0, 0, 0, 0.5f});
    return {kBossLairPicture, canvas.width(), canvas.height(), canvas.Pixels()};
}

std::string BackgroundRegistryText() {
    return std::string("{\"images\":[\n{\"id\":\"") + kBossLairPicture +
           "\",\"type\":\"dossier\",\"filename\":\"" + kBossLairPicture +
           "\",\"left\":0,\"top\":0,\"width\":100,\"height\":100,\"uncroppedAspect\":0.8}]}\n";
}

bool ShowPictureOnChild(LayoutNode& root, const std::string& path, const ArtPicture& picture,
                        std::string& error) {
    const auto child = std::find_if(root.children.begin(), root.children.end(),
                                    [&path](const LayoutNode& c) { return c.name == path; });
    if (child == root.children.end()) {
        error = "sample picture " + picture.name + ": no " + path;
        return false;
    }
    LayoutNode& node = *child;
    const auto widget =
        std::find_if(node.components.begin(), node.components.end(), [](const LayoutComponent& c) {
            return std::strcmp(c.className, "UITexture") == 0;
        });
    if (widget == node.components.end()) {
        error = "sample picture " + picture.name + ": " + path + " has no texture widget";
        return false;
    }
    // Where the colour and the material reference lie: the widget's own fields first (the
    // colour leading them), then the picture's: its type, its rectangle, texture, material.
    std::vector<uint8_t> scratch;
    FieldRecord record(scratch);
    WidgetLookFields(record, WidgetLook{});
    const size_t material = scratch.size() + 4 + 16 + 8;
    if (widget->fields.size() < material + 8) {
        error = "sample picture " + picture.name + ": " + path + "'s texture widget is short";
        return false;
    }
    const float white = 1.0f;
    uint32_t bits = 0;
    std::memcpy(&bits, &white, sizeof bits);
    for (size_t channel = 0; channel < 4; ++channel)
        SetInt32At(widget->fields, channel * 4, bits);
    SetInt32At(widget->fields, material, 0);
    widget->references.push_back({material + 4, path, node.materials.size(), true});
    node.materials.push_back(
        {picture.name, kPictureWidgetShader, picture.pixels, picture.width, picture.height});
    return true;
}

} // namespace sample_content
