#include "SampleArt.h"

#include "SampleArtCanvas.h"

#include <cmath>

namespace sample_content {
namespace {

using namespace art;

} // namespace

// The bundle's field radio on a dusk-green ground: an olive case with its dial, speaker grille
// and handset cord, the aerial up at the right sending out the signal's arcs. Drawn at the
// portraits' size (the icon registry's crops are the portraits').
ArtPicture FieldRadioPicture() {
    Canvas canvas(128, 160);
    canvas.VerticalGradient(Colour{0.18f, 0.32f, 0.26f, 1}, Colour{0.05f, 0.1f, 0.09f, 1});
    canvas.Disc(64, 96, 58, Colour{0.9f, 0.95f, 0.7f, 0.12f});
    const Colour olive{0.36f, 0.4f, 0.26f, 1}, dark{0.1f, 0.11f, 0.08f, 1};
    const Colour steel{0.78f, 0.78f, 0.72f, 1}, brass{0.86f, 0.72f, 0.38f, 1};
    // The aerial and its arcs, behind the case.
    canvas.Segment(96, 72, 108, 22, 3, steel);
    canvas.Disc(108, 22, 3.5f, steel);
    for (int32_t i = 1; i <= 3; ++i)
        canvas.Fill(Colour{1, 0.92f, 0.6f, 0.8f}, [=](float x, float y) {
            const float ring = std::fabs(std::hypot(x - 108, y - 22) - float(i) * 9) - 1.3f;
            return std::max(ring, 104 - x);
        });
    // The case: a dark rim, the olive face, a strap across the top.
    canvas.RoundBox(18, 70, 110, 138, 8, dark);
    canvas.RoundBox(21, 73, 107, 135, 6, olive);
    canvas.Box(40, 62, 88, 68, dark);
    canvas.Box(36, 62, 42, 74, dark);
    canvas.Box(86, 62, 92, 74, dark);
    // The dial with its needle.
    canvas.Disc(46, 100, 15, dark);
    canvas.Disc(46, 100, 12, Colour{0.92f, 0.88f, 0.74f, 1});
    canvas.Ring(46, 100, 8, 1.2f, Scaled(brass, 0.7f));
    canvas.Segment(46, 100, 54, 92, 2, Colour{0.75f, 0.15f, 0.1f, 1});
    // The speaker's grille and two knobs.
    for (const float y : {86.0f, 94.0f, 102.0f, 110.0f})
        canvas.Box(68, y - 1.8f, 98, y + 1.8f, dark);
    canvas.Disc(72, 124, 5, brass);
    canvas.Disc(90, 124, 5, brass);
    // The handset on its coiled cord, at the left.
    canvas.RoundBox(8, 112, 20, 146, 5, dark);
    for (int32_t i = 0; i < 4; ++i)
        canvas.Ring(20.0f + float(i) * 4, 132, 2.5f, 1, Scaled(dark, 2.5f));
    canvas.Frame(2, Colour{0, 0, 0, 0.5f});
    return {kFieldRadioIcon, canvas.width(), canvas.height(), canvas.Pixels()};
}

} // namespace sample_content
