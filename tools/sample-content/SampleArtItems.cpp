#include "SampleArt.h"

#include "SampleArtCanvas.h"

#include <cmath>

namespace sample_content {
namespace {

using namespace art;

} // namespace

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
