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

} // namespace sample_content
