// The facilities' buildings: a picture per facility record, drawn for its kind over a dusk sky
// and the street in front of it (an income's office block with lit windows and a coin on its
// sign, a safe's vault with columns and a dial on its door, a bonus's training hall with a target
// over its doors), its colour and windows chosen by the record's id.
#include "SampleArt.h"
#include "SampleArtCanvas.h"
#include "SampleReference.h"

#include <cmath>
#include <set>

namespace sample_content {
namespace {

using namespace art;

constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 128;
constexpr float kStreet = 112; // the street's edge: every building stands on it

std::string FacilityAttribute(const std::string& xml, size_t from, size_t end,
                              const std::string& name) {
    const std::string mark = " " + name + "=\"";
    const size_t at = xml.find(mark, from);
    if (at == std::string::npos || at > end)
        return "";
    const size_t value = at + mark.size();
    return xml.substr(value, xml.find('"', value) - value);
}

void Sky(Canvas& canvas, uint32_t seed) {
    const float tint = float(seed % 7) / 40.0f;
    canvas.VerticalGradient(Colour{0.12f, 0.16f + tint, 0.32f, 1},
                            Colour{0.52f, 0.34f + tint, 0.38f, 1});
    // Far roofs behind the building.
    const Colour far{0.16f, 0.16f, 0.24f, 1};
    for (int32_t x = 0; x < kWidth; x += 18)
        canvas.Box(float(x), kStreet - 30 - float((seed >> (x % 11)) % 18), float(x + 16), kStreet,
                   far);
    canvas.Box(0, kStreet, float(kWidth), float(kHeight), Colour{0.2f, 0.2f, 0.22f, 1});
    canvas.Box(0, kStreet, float(kWidth), kStreet + 2, Colour{0.55f, 0.55f, 0.5f, 1});
}

// Rows of windows in a wall, each lit or dark as the seed chooses.
void Windows(Canvas& canvas, uint32_t seed, float x0, float y0, float x1, float y1, int32_t cols,
             int32_t rows) {
    const float w = (x1 - x0) / float(cols), h = (y1 - y0) / float(rows);
    const Colour lit{1, 0.86f, 0.45f, 1}, dark{0.1f, 0.12f, 0.2f, 1};
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c) {
            const bool on = ((seed >> ((r * cols + c) % 23)) & 3) != 0;
            canvas.Box(x0 + float(c) * w + 2, y0 + float(r) * h + 2, x0 + float(c + 1) * w - 2,
                       y0 + float(r + 1) * h - 2, on ? lit : dark);
        }
}

void Office(Canvas& canvas, uint32_t seed, Colour wall) {
    canvas.Box(42, 20, 118, kStreet, wall);
    canvas.Box(38, 16, 122, 22, Scaled(wall, 0.7f));
    Windows(canvas, seed, 46, 26, 114, 92, 4, 5);
    // The door and the sign with its coin.
    canvas.Box(70, 94, 90, kStreet, Colour{0.18f, 0.12f, 0.08f, 1});
    const Colour gold{0.98f, 0.82f, 0.3f, 1};
    canvas.Disc(80, 10, 9, gold);
    canvas.Ring(80, 10, 6, 1.5f, Scaled(gold, 0.6f));
    canvas.Segment(80, 6, 80, 14, 2, Scaled(gold, 0.6f));
}

void Vault(Canvas& canvas, Colour wall) {
    const Colour stone = Mix(wall, Colour{0.8f, 0.8f, 0.76f, 1}, 0.6f);
    // The pediment, the columns, the steps.
    canvas.Polygon({{28, 44}, {80, 14}, {132, 44}}, stone);
    canvas.Box(30, 44, 130, 52, Scaled(stone, 0.85f));
    for (const float x : {36.0f, 56.0f, 104.0f, 124.0f})
        canvas.Box(x - 5, 52, x + 5, 104, stone);
    canvas.Box(24, 104, 136, 108, Scaled(stone, 0.8f));
    canvas.Box(18, 108, 142, kStreet, Scaled(stone, 0.7f));
    // The vault's door: a round steel door with its dial and bolts.
    canvas.Box(64, 54, 96, 104, Colour{0.14f, 0.14f, 0.18f, 1});
    const Colour steel{0.62f, 0.66f, 0.72f, 1};
    canvas.Disc(80, 78, 15, steel);
    canvas.Ring(80, 78, 15, 2, Scaled(steel, 0.6f));
    canvas.Disc(80, 78, 5, Scaled(steel, 0.5f));
    for (int32_t i = 0; i < 6; ++i) {
        const float angle = 6.2831853f * float(i) / 6;
        canvas.Segment(80 + std::cos(angle) * 6, 78 + std::sin(angle) * 6,
                       80 + std::cos(angle) * 11, 78 + std::sin(angle) * 11, 2,
                       Scaled(steel, 0.45f));
    }
}

void Hall(Canvas& canvas, uint32_t seed, Colour wall) {
    canvas.Box(22, 50, 138, kStreet, wall);
    canvas.Polygon({{16, 52}, {80, 26}, {144, 52}}, Scaled(wall, 0.65f));
    Windows(canvas, seed, 26, 60, 58, 96, 2, 2);
    Windows(canvas, seed >> 3, 102, 60, 134, 96, 2, 2);
    canvas.Box(66, 80, 94, kStreet, Colour{0.2f, 0.14f, 0.1f, 1});
    // The target over the doors.
    const Colour red{0.86f, 0.2f, 0.18f, 1}, white{0.96f, 0.94f, 0.9f, 1};
    canvas.Disc(80, 62, 13, white);
    canvas.Disc(80, 62, 9.5f, red);
    canvas.Disc(80, 62, 6, white);
    canvas.Disc(80, 62, 2.5f, red);
}

ArtPicture FacilityPicture(const std::string& name, const std::string& id,
                           const std::string& type) {
    const uint32_t seed = Seed(id);
    Canvas canvas(kWidth, kHeight);
    Sky(canvas, seed);
    const Colour wall = Hue(float((seed >> 5) % 12) / 12.0f, 0.35f, 0.55f);
    if (type == "Safe")
        Vault(canvas, wall);
    else if (type == "Bonus")
        Hall(canvas, seed, wall);
    else
        Office(canvas, seed, wall);
    canvas.Frame(3, Colour{0, 0, 0, 0.5f});
    return {name, canvas.width(), canvas.height(), canvas.Pixels()};
}

} // namespace

void AddFacilityPictures(std::vector<ArtPicture>& out) {
    static const std::string xml = ReferenceXmlText();
    const std::string mark = "refClass=\"FacilityRef\"";
    std::set<std::string> seen;
    for (size_t at = xml.find(mark); at != std::string::npos; at = xml.find(mark, at + 1)) {
        const size_t end = xml.find("/>", at);
        const size_t start = xml.rfind('<', at);
        const std::string icon = FacilityAttribute(xml, start, end, "icon");
        if (icon.empty() || !seen.insert(icon).second)
            continue;
        // The texture loader asks for the icon by itself; under the folder too, where the
        // screens' bindings start their look-up.
        out.push_back(FacilityPicture(icon, FacilityAttribute(xml, start, end, "id"),
                                      FacilityAttribute(xml, start, end, "facilityType")));
        out.push_back(out.back());
        out.back().name = kFacilityFolder + icon;
    }
}

} // namespace sample_content
