#include "SampleArt.h"

#include "SampleArtCanvas.h"

#include <cmath>
#include <iterator>

namespace sample_content {
namespace {
namespace banner_art {

using namespace art;

constexpr int32_t kSize = 128;
const Colour kGold{0.98f, 0.86f, 0.46f, 1};
const Colour kDark{0.12f, 0.1f, 0.08f, 1};
const Colour kSteel{0.86f, 0.88f, 0.9f, 1};

enum class Shape { Shield, Pennant };
enum class Emblem { Star, Key, Eye, Daggers, Crown, Crescent };

// One banner's design: its cloth's shape, its two colours (the field split down the middle, the
// darker half on the right) and the emblem in gold over the middle.
struct Design {
    Shape shape;
    Colour field;
    Emblem emblem;
};

// In the order of the banner icons: the shapes alternate, every colour and emblem differs.
const Design kDesigns[] = {
    {Shape::Shield, Colour{0.16f, 0.28f, 0.62f, 1}, Emblem::Star},
    {Shape::Pennant, Colour{0.7f, 0.14f, 0.16f, 1}, Emblem::Key},
    {Shape::Shield, Colour{0.14f, 0.5f, 0.26f, 1}, Emblem::Eye},
    {Shape::Pennant, Colour{0.44f, 0.2f, 0.6f, 1}, Emblem::Daggers},
    {Shape::Shield, Colour{0.1f, 0.5f, 0.54f, 1}, Emblem::Crown},
    {Shape::Pennant, Colour{0.8f, 0.42f, 0.1f, 1}, Emblem::Crescent},
};

// Signed distance to the cloth (negative inside). A shield: straight sides down to y 70, then a
// point at the bottom. A pennant: hung from its pole at the top, a swallowtail at the bottom.
float ClothDistance(Shape shape, float x, float y) {
    if (shape == Shape::Shield) {
        const float side = std::fabs(x - 64) - (y < 70 ? 46 : 46 * (118 - y) / 48);
        return std::max(std::max(side, 12 - y), y - 118);
    }
    static const std::vector<std::pair<float, float>> cloth = {
        {26, 16}, {102, 16}, {102, 120}, {64, 96}, {26, 120}};
    return Canvas::PolygonDistance(x, y, cloth);
}

void DrawEmblem(Canvas& canvas, Emblem emblem, Colour field) {
    const float cx = 64, cy = 58;
    switch (emblem) {
    case Emblem::Star: {
        std::vector<std::pair<float, float>> corners;
        for (int32_t i = 0; i < 10; ++i) {
            const float angle = 3.14159265f * float(i) / 5 - 1.5707963f;
            const float radius = i % 2 == 0 ? 28.0f : 11.5f;
            corners.emplace_back(cx + std::cos(angle) * radius, cy + 2 + std::sin(angle) * radius);
        }
        canvas.Polygon(corners, kGold);
        break;
    }
    case Emblem::Key:
        canvas.Ring(cx, 36, 11, 5, kGold);
        canvas.Segment(cx, 47, cx, 88, 6, kGold);
        canvas.Box(cx, 76, cx + 14, 82, kGold);
        canvas.Box(cx, 86, cx + 10, 91, kGold);
        break;
    case Emblem::Eye:
        // The lens of two discs' overlap, its iris in the field's colour and a gold pupil.
        canvas.Fill(kGold, [=](float x, float y) {
            return std::max(std::hypot(x - cx, y - (cy + 26)) - 40,
                            std::hypot(x - cx, y - (cy - 26)) - 40);
        });
        canvas.Disc(cx, cy, 10, Scaled(field, 0.7f));
        canvas.Disc(cx, cy, 4, kGold);
        break;
    case Emblem::Daggers:
        for (const float dir : {1.0f, -1.0f}) {
            // The blade from its point at a top corner down across the middle to its guard
            // (across the blade), then the grip and the pommel.
            const float gx = cx + dir * 12, gy = cy + 12;
            canvas.Segment(cx - dir * 28, cy - 28, gx, gy, 5, kSteel);
            canvas.Segment(gx - 7, gy + dir * 7, gx + 7, gy - dir * 7, 4, kGold);
            canvas.Segment(gx, gy, cx + dir * 22, cy + 22, 5, kGold);
            canvas.Disc(cx + dir * 24, cy + 24, 4.5f, kGold);
        }
        break;
    case Emblem::Crown:
        canvas.Polygon({{38, 78}, {36, 40}, {51, 58}, {64, 34}, {77, 58}, {92, 40}, {90, 78}},
                       kGold);
        canvas.Box(36, 80, 92, 88, kGold);
        for (const auto& [x, y] : {std::pair{36.0f, 38.0f}, {64.0f, 32.0f}, {92.0f, 38.0f}})
            canvas.Disc(x, y, 4.5f, kGold);
        canvas.Disc(cx, 66, 5, Scaled(field, 0.6f));
        break;
    case Emblem::Crescent:
        canvas.Fill(kGold, [=](float x, float y) {
            return std::max(std::hypot(x - cx, y - cy) - 26,
                            22 - std::hypot(x - (cx + 11), y - (cy - 7)));
        });
        canvas.Disc(cx + 14, cy + 4, 4, kGold);
        break;
    }
}

ArtPicture AllianceBannerPicture(const std::string& name, const Design& design) {
    Canvas canvas(kSize, kSize);
    const Shape shape = design.shape;
    if (shape == Shape::Pennant) {
        // The pole the cloth hangs from, with its finials.
        canvas.Segment(14, 15, 114, 15, 5, kDark);
        canvas.Disc(14, 15, 5, kGold);
        canvas.Disc(114, 15, 5, kGold);
    }
    // A dark rim, the gold border inside it, then the field split down the middle.
    canvas.Fill(kDark, [=](float x, float y) { return ClothDistance(shape, x, y) - 1; });
    canvas.Fill(kGold, [=](float x, float y) { return ClothDistance(shape, x, y) + 1.5f; });
    const Colour right = Scaled(design.field, 0.62f);
    canvas.Fill(design.field,
                [=](float x, float y) { return std::max(ClothDistance(shape, x, y) + 6, x - 64); });
    canvas.Fill(right,
                [=](float x, float y) { return std::max(ClothDistance(shape, x, y) + 6, 64 - x); });
    DrawEmblem(canvas, design.emblem, design.field);
    return {name, canvas.width(), canvas.height(), canvas.Pixels()};
}

} // namespace banner_art
} // namespace

void AddAllianceBannerPictures(std::vector<ArtPicture>& out) {
    using namespace banner_art;
    static_assert(std::size(kDesigns) >= std::size(kAllianceBannerIcons),
                  "every banner needs a design of its own");
    for (size_t i = 0; i < std::size(kAllianceBannerIcons); ++i) {
        // Under the icon itself, and under the folder where the alliance screens look.
        out.push_back(AllianceBannerPicture(kAllianceBannerIcons[i], kDesigns[i]));
        out.push_back(out.back());
        out.back().name = std::string(kAllianceBannerFolder) + kAllianceBannerIcons[i];
    }
}

} // namespace sample_content
