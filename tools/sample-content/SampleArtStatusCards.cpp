// The mission steps' card scenes: what a step's card shows above its gains, one picture a scene
// of kStatusUpdateScenes, each over a ground of its own colour so that the cards a mission deals
// in turn read apart.
#include "SampleArt.h"
#include "SampleArtCanvas.h"

#include <cmath>
#include <iterator>

namespace sample_content {
namespace {

using namespace art;

// About the step card's picture spot (342 x 360).
constexpr int32_t kSceneWidth = 152;
constexpr int32_t kSceneHeight = 160;

const Colour kSceneInk{0.05f, 0.05f, 0.08f, 1};

// A figure in a hat and a long coat under a street lamp, its cone of light on the pavement.
void StreetWatch(Canvas& canvas) {
    canvas.VerticalGradient(Colour{0.06f, 0.08f, 0.2f, 1}, Colour{0.2f, 0.16f, 0.3f, 1});
    for (int32_t x = 0; x < kSceneWidth; x += 19)
        canvas.Box(float(x), 70.0f + float((x * 7) % 23), float(x + 17), 132,
                   Colour{0.1f, 0.1f, 0.17f, 1});
    canvas.Box(0, 132, float(kSceneWidth), float(kSceneHeight), Colour{0.16f, 0.16f, 0.2f, 1});
    // The lamp and its light.
    canvas.Polygon({{36, 40}, {48, 40}, {84, 140}, {0, 140}}, Colour{1, 0.9f, 0.55f, 0.22f});
    canvas.Box(40, 36, 44, 140, Colour{0.12f, 0.12f, 0.14f, 1});
    canvas.RoundBox(32, 28, 52, 40, 3, Colour{0.14f, 0.14f, 0.16f, 1});
    canvas.Disc(42, 42, 5, Colour{1, 0.93f, 0.7f, 1});
    // The watcher: coat, head, hat brim and crown.
    canvas.Polygon({{96, 80}, {118, 80}, {126, 138}, {88, 138}}, kSceneInk);
    canvas.Disc(107, 70, 9, kSceneInk);
    canvas.Box(93, 62, 121, 65, kSceneInk);
    canvas.RoundBox(99, 50, 115, 64, 2, kSceneInk);
    canvas.Box(99, 58, 115, 60, Colour{0.5f, 0.12f, 0.12f, 1});
}

// A steel safe's door: its dial with the marks round it, the handle and the hinges.
void SafeCrack(Canvas& canvas) {
    canvas.VerticalGradient(Colour{0.3f, 0.22f, 0.14f, 1}, Colour{0.12f, 0.08f, 0.06f, 1});
    const Colour steel{0.55f, 0.58f, 0.62f, 1}, dark{0.22f, 0.24f, 0.27f, 1};
    canvas.RoundBox(18, 22, 134, 146, 8, dark);
    canvas.RoundBox(24, 28, 128, 140, 6, steel);
    for (const float y : {44.0f, 124.0f})
        canvas.Box(16, y - 8, 26, y + 8, dark);
    canvas.Disc(76, 84, 30, dark);
    canvas.Disc(76, 84, 24, Colour{0.78f, 0.8f, 0.84f, 1});
    for (int32_t i = 0; i < 12; ++i) {
        const float angle = 6.2831853f * float(i) / 12;
        canvas.Segment(76 + std::cos(angle) * 18, 84 + std::sin(angle) * 18,
                       76 + std::cos(angle) * 23, 84 + std::sin(angle) * 23, 2, dark);
    }
    canvas.Disc(76, 84, 8, dark);
    canvas.Segment(76, 84, 76, 64, 3, Colour{0.85f, 0.2f, 0.15f, 1});
    canvas.Segment(108, 72, 108, 96, 6, dark);
}

// A camera over an open document stamped in red.
void PhotoIntel(Canvas& canvas) {
    canvas.VerticalGradient(Colour{0.12f, 0.24f, 0.22f, 1}, Colour{0.04f, 0.1f, 0.1f, 1});
    canvas.Polygon({{22, 92}, {130, 82}, {136, 150}, {18, 154}}, Colour{0.92f, 0.9f, 0.8f, 1});
    for (int32_t line = 0; line < 5; ++line) {
        const float y = 104.0f + float(line) * 9;
        canvas.Segment(30, y + 1, 120, y - 4, 2, Colour{0.4f, 0.4f, 0.45f, 1});
    }
    canvas.Ring(108, 132, 11, 3, Colour{0.8f, 0.15f, 0.12f, 0.8f});
    // The camera: its body, the lens and the flash.
    canvas.RoundBox(34, 30, 118, 80, 8, Colour{0.14f, 0.14f, 0.16f, 1});
    canvas.Box(46, 22, 70, 32, Colour{0.14f, 0.14f, 0.16f, 1});
    canvas.Disc(76, 56, 19, Colour{0.5f, 0.52f, 0.56f, 1});
    canvas.Disc(76, 56, 13, Colour{0.08f, 0.12f, 0.2f, 1});
    canvas.Disc(71, 51, 4, Colour{0.7f, 0.8f, 1, 0.8f});
    canvas.Box(100, 36, 112, 44, Colour{1, 0.95f, 0.75f, 1});
}

} // namespace

void AddStatusUpdatePictures(std::vector<ArtPicture>& out) {
    using Draw = void (*)(Canvas&);
    constexpr Draw kScenes[] = {&StreetWatch, &SafeCrack, &PhotoIntel};
    static_assert(std::size(kScenes) == std::size(kStatusUpdateScenes));
    for (size_t i = 0; i < std::size(kScenes); ++i) {
        Canvas canvas(kSceneWidth, kSceneHeight);
        kScenes[i](canvas);
        canvas.Frame(3, Colour{0, 0, 0, 0.5f});
        out.push_back({kStatusUpdateScenes[i], canvas.width(), canvas.height(), canvas.Pixels()});
    }
}

} // namespace sample_content
