/*
 * Builds two fixed lists of atlas icons, round status badges and map pins, each a name and size
 * paired with a draw callback. Building a list paints nothing: a callback keeps its colour and
 * mark and paints when it is handed a canvas. Shapes go down back to front, so the order of the
 * drawing calls matters. Coordinates are pixels, with y growing downwards.
 */
#include "SampleArtMapIcons.h"

#include <cmath>

namespace sample_content {
namespace {

using art::Canvas;
using art::Colour;

// Maps 0 to 255 channels onto 0 to 1, so 51 becomes 0.2; nothing is clamped here.
Colour MapIconRgb(int r, int g, int b, int a = 255) {
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
}

const Colour kMapIconEdge{0.04f, 0.05f, 0.07f, 1};
const Colour kMapIconMark = MapIconRgb(250, 246, 232);

// Each kind of marker keeps its colour in every state (a field mission blue, a special
// assignment violet, a secret operation red); the state is the mark on the badge: new an
// exclamation, under way a part-filled ring, done a tick. A locked marker of any kind is a grey
// badge with a padlock.
enum class MapIconMark { New, UnderWay, Done, Locked };

// Nested discs leave rims: on a 32-pixel canvas their radii are 15.5, 14 and 12. The face sits 1
// left and 1.5 up, so the darker rim shows wider at the lower right.
void MapIconBadge(Canvas& canvas, Colour face) {
    const float m = float(canvas.width()) / 2;
    canvas.Disc(m, m, m - 0.5f, kMapIconEdge);
    canvas.Disc(m, m, m - 2, art::Scaled(face, 0.7f));
    canvas.Disc(m - 1, m - 1.5f, m - 4, face);
    canvas.Ring(m, m, m - 2.5f, 1, art::Scaled(face, 1.35f));
}

// Only the centre follows the canvas width; the other measures are laid out for 32 pixels, so
// another icon size needs them reworked.
void DrawMapIconMark(Canvas& canvas, MapIconMark mark, Colour face) {
    const float m = float(canvas.width()) / 2;
    switch (mark) {
    case MapIconMark::New:
        canvas.Segment(m, 8, m, 18, 4.5f, kMapIconMark);
        canvas.Disc(m, 23.5f, 2.5f, kMapIconMark);
        break;
    case MapIconMark::UnderWay: {
        // Two thirds of a ring lit from the top clockwise, the rest dark.
        canvas.Ring(m, m, 8, 3.5f, art::Scaled(face, 0.45f));
        // The callback returns a signed distance, negative inside the shape: the band runs from
        // radius 6.25 to 9.75.
        canvas.Fill(kMapIconMark, [=](float x, float y) {
            const float ring = std::fabs(std::hypot(x - m, y - m) - 8) - 1.75f;
            // This argument order puts zero at the top and grows clockwise: the right is 0.25,
            // while the left gives -0.25, wraps to 0.75 and stays dark.
            float turn = std::atan2(x - m, m - y) / 6.2831853f;
            if (turn < 0)
                turn += 1;
            return turn <= 0.67f ? ring : 1.0f;
        });
        canvas.Disc(m, m, 2.5f, kMapIconMark);
        break;
    }
    case MapIconMark::Done:
        canvas.Segment(9, 16.5f, 14, 22, 4, kMapIconMark);
        canvas.Segment(14, 22, 23.5f, 10, 4, kMapIconMark);
        break;
    case MapIconMark::Locked:
        canvas.Ring(m, 13, 5, 2.5f, kMapIconMark);
        canvas.Box(m - 5, 12, m + 5, 14, face);
        // Painted after the ring to hide its lower half, leaving an arch as the shackle.
        canvas.RoundBox(m - 7.5f, 13.5f, m + 7.5f, 25, 2, kMapIconMark);
        canvas.Disc(m, 18.5f, 2, kMapIconEdge);
        canvas.Box(m - 1, 19, m + 1, 22.5f, kMapIconEdge);
        break;
    }
}

AtlasIcon MapIcon(const char* name, Colour face, MapIconMark mark) {
    // Captured by value because the callback outlives this call; the name is kept as a bare
    // pointer, so it must last as long as the icon.
    return {name, 32, 32, [face, mark](Canvas& canvas) {
                MapIconBadge(canvas, face);
                DrawMapIconMark(canvas, mark, face);
            }};
}

// A map pin of a marker's kind, its head holding the kind's mark: a mission's crosshair, a
// secret operation's keyhole.
enum class MapPinMark { Crosshair, Keyhole };

// The smaller of two signed distances joins the shapes: a head of radius 14 and a triangle with
// its tip at (16, 39).
float PinDistance(float x, float y) {
    const float head = std::hypot(x - 16, y - 15) - 14;
    const float tail = Canvas::PolygonDistance(x, y, {{4.5f, 21}, {27.5f, 21}, {16, 39}});
    return std::min(head, tail);
}

AtlasIcon MapPin(const char* name, Colour face, MapPinMark mark) {
    return {name, 32, 40, [face, mark](Canvas& canvas) {
                canvas.Fill(kMapIconEdge, [](float x, float y) { return PinDistance(x, y); });
                // Adding 2 pulls the outline in by two pixels, leaving the edge colour beneath as
                // a border.
                canvas.FillBy([](float x, float y) { return PinDistance(x, y) + 2; },
                              [face](float, float y) {
                                  return art::Mix(art::Scaled(face, 1.3f), art::Scaled(face, 0.7f),
                                                  y / 40);
                              });
                canvas.Disc(16, 15, 9, kMapIconMark);
                const Colour ink = art::Scaled(face, 0.8f);
                switch (mark) {
                case MapPinMark::Crosshair:
                    canvas.Ring(16, 15, 5, 2, ink);
                    canvas.Segment(16, 7.5f, 16, 22.5f, 1.6f, ink);
                    canvas.Segment(8.5f, 15, 23.5f, 15, 1.6f, ink);
                    break;
                case MapPinMark::Keyhole:
                    canvas.Disc(16, 13, 3.5f, ink);
                    canvas.Polygon({{14, 14}, {18, 14}, {19.5f, 21}, {12.5f, 21}}, ink);
                    break;
                }
            }};
}

} // namespace

const std::vector<AtlasIcon>& MapMarkerPins() {
    static const std::vector<AtlasIcon> pins = {
        MapPin("MapPinField", MapIconRgb(52, 122, 186), MapPinMark::Crosshair),
        MapPin("MapPinSecret", MapIconRgb(188, 64, 56), MapPinMark::Keyhole),
    };
    return pins;
}

const std::vector<AtlasIcon>& MapStatusIcons() {
    const Colour field = MapIconRgb(52, 122, 186), special = MapIconRgb(132, 84, 196),
                 secret = MapIconRgb(188, 64, 56);
    const Colour locked = MapIconRgb(104, 110, 122);
    // Built on the first call only; later calls return the same list.
    static const std::vector<AtlasIcon> icons = {
        MapIcon("ui_icons_FM_initial", field, MapIconMark::New),
        MapIcon("ui_icons_FM_inProgress", field, MapIconMark::UnderWay),
        MapIcon("ui_icons_MIS_done", MapIconRgb(58, 150, 84), MapIconMark::Done),
        MapIcon("ui_icons_SA_initial", special, MapIconMark::New),
        MapIcon("ui_icons_SA_inProgress", special, MapIconMark::UnderWay),
        MapIcon("ui_icons_SA_done", special, MapIconMark::Done),
        MapIcon("ui_icons_SO_initial", secret, MapIconMark::New),
        MapIcon("ui_icons_SO_inProgress", secret, MapIconMark::UnderWay),
        MapIcon("ui_icons_SO_done", secret, MapIconMark::Done),
        MapIcon("ui_icons_MIS_unavailable", locked, MapIconMark::Locked),
    };
    return icons;
}

} // namespace sample_content
