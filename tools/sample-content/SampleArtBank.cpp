#include "SampleArt.h"

#include "SampleArtCanvas.h"

#include <algorithm>

namespace sample_content {
namespace {

using namespace art;

const Colour kGoldDark{0.50f, 0.32f, 0.05f, 1};
const Colour kGold{0.97f, 0.76f, 0.22f, 1};
const Colour kGoldLight{1, 0.95f, 0.62f, 1};

// One bar seen from the front: a trapezoid (its top narrower), a dark rim, a lit top edge.
void Bar(Canvas& canvas, float left, float top, float width, float height) {
    const float slant = width * 0.12f;
    canvas.Polygon({{left + slant, top},
                    {left + width - slant, top},
                    {left + width, top + height},
                    {left, top + height}},
                   kGoldDark);
    canvas.Polygon({{left + slant + 2, top + 2},
                    {left + width - slant - 2, top + 2},
                    {left + width - 2, top + height - 2},
                    {left + 2, top + height - 2}},
                   kGold);
    canvas.Box(left + slant + 3, top + 3, left + width - slant - 3, top + 5, kGoldLight);
}

// A coin lying in front of the pile.
void Coin(Canvas& canvas, float cx, float cy, float radius) {
    canvas.Disc(cx, cy, radius, kGoldDark);
    canvas.Disc(cx, cy, radius - 1.5f, kGold);
    canvas.Ring(cx, cy, radius * 0.55f, 1.2f, kGoldDark);
    canvas.Disc(cx - radius * 0.35f, cy - radius * 0.35f, radius * 0.22f, kGoldLight);
}

// A four-pointed glint.
void Glint(Canvas& canvas, float cx, float cy, float size) {
    const Colour white{1, 1, 0.92f, 0.95f};
    canvas.Segment(cx - size, cy, cx + size, cy, 2, white);
    canvas.Segment(cx, cy - size, cx, cy + size, 2, white);
    canvas.Disc(cx, cy, 2.5f, white);
}

} // namespace

// A bank pack's picture: a pyramid of gold bars on a warm glow, a row more and more coins in
// front for each larger pack (1: two bars under one, 2: three rows, 3: four rows and glints).
ArtPicture GoldPilePicture(const std::string& name, int32_t size) {
    size = std::clamp(size, 1, 3);
    Canvas canvas(128, 128);
    canvas.Disc(64, 64, 62, Colour{1, 0.78f, 0.30f, 0.16f + 0.06f * float(size)});
    canvas.Disc(64, 76, 42, Colour{1, 0.86f, 0.42f, 0.22f});
    canvas.RoundBox(10, 104, 118, 116, 6, Colour{0, 0, 0, 0.45f});
    const int32_t rows = size + 1; // the bottom row's bars, one fewer each row up
    const float barWidth = size == 3 ? 27.0f : 30.0f;
    const float barHeight = size == 3 ? 14.0f : 16.0f;
    for (int32_t row = 0; row < rows; ++row) {
        const int32_t bars = rows - row;
        const float top = 106 - barHeight * float(row + 1) + float(row) * 2;
        const float left = 64 - barWidth * float(bars) / 2;
        for (int32_t i = 0; i < bars; ++i)
            Bar(canvas, left + barWidth * float(i), top, barWidth, barHeight);
    }
    const int32_t coins = size * 2;
    for (int32_t i = 0; i < coins; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float along = float(i / 2);
        Coin(canvas, 64 + side * (22 + along * 16), 110 - along * 3, 8);
    }
    if (size == 3) {
        Glint(canvas, 34, 36, 8);
        Glint(canvas, 98, 50, 6);
    }
    return {name, canvas.width(), canvas.height(), canvas.Pixels()};
}

} // namespace sample_content
