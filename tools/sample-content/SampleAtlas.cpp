#include "SampleAtlas.h"

#include "SampleArtCanvas.h"
#include "SampleArtMapIcons.h"
#include "SampleWidgetLook.h"
#include "ScriptFieldBytes.h"

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>
#include <string>

namespace sample_content {
namespace {

using namespace art;

// Square, with room to grow: the sprites outgrew a 512 x 256 sheet (those packed past its
// lower edge drew nothing).
constexpr int32_t kAtlasWidth = 512;
constexpr int32_t kAtlasHeight = 512;
// Between sprites: each sprite's edge pixels are repeated into it, so bilinear sampling at a
// sprite's edge never reaches its neighbour.
constexpr int32_t kGutter = 1;
// The widget kit's "Unlit/Transparent Colored" in the built-in resource file.
constexpr int32_t kAtlasWidgetShader = 9101;

Colour Rgb(int r, int g, int b, int a = 255) {
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
}

using Draw = std::function<void(Canvas&)>;

struct Drawn {
    const char* name;
    int32_t width, height, border;
    Draw draw;
};

Draw Flat(Colour c) {
    return
        [c](Canvas& canvas) { canvas.Box(0, 0, float(canvas.width()), float(canvas.height()), c); };
}

// A vertical gradient over the whole sprite.
Draw Gradient(Colour top, Colour bottom) {
    return [top, bottom](Canvas& canvas) { canvas.VerticalGradient(top, bottom); };
}

// A framed panel: a dark edge, a lit rim inside it, the face shaded from top to bottom.
Draw Panel(Colour face, float radius, Colour rim) {
    return [face, radius, rim](Canvas& canvas) {
        const float w = float(canvas.width()), h = float(canvas.height());
        canvas.RoundBox(0, 0, w, h, radius, Colour{0.02f, 0.03f, 0.05f, face.a});
        canvas.RoundBox(1, 1, w - 1, h - 1, radius - 1, rim);
        canvas.FillBy(
            [=](float x, float y) {
                return Canvas::RoundBoxDistance(x, y, 3, 3, w - 3, h - 3, radius - 2);
            },
            [=](float, float y) {
                return Mix(Scaled(face, 1.18f), Scaled(face, 0.82f), (y - 3) / (h - 6));
            });
    };
}

// A raised button: a dark edge, the face lit at the top and shaded at the foot, a bright line
// under its top edge.
Draw Raised(Colour face, float radius = 7) {
    return [face, radius](Canvas& canvas) {
        const float w = float(canvas.width()), h = float(canvas.height());
        canvas.RoundBox(0, 0, w, h, radius, Colour{0.04f, 0.04f, 0.06f, 1});
        canvas.RoundBox(1, 2, w - 1, h - 1, radius - 1, Scaled(face, 0.55f));
        canvas.FillBy(
            [=](float x, float y) {
                return Canvas::RoundBoxDistance(x, y, 2, 2, w - 2, h - 4, radius - 2);
            },
            [=](float, float y) {
                return Mix(Scaled(face, 1.3f), Scaled(face, 0.85f), (y - 2) / (h - 6));
            });
        canvas.Box(radius, 3, w - radius, 4, Colour{1, 1, 1, 0.45f});
    };
}

// A tab: rounded at its top corners only; the lit one stands out, the other recedes.
Draw Tab(bool on) {
    return [on](Canvas& canvas) {
        const float w = float(canvas.width()), h = float(canvas.height());
        const Colour face = on ? Rgb(214, 160, 58) : Rgb(44, 60, 82);
        const auto shape = [=](float x, float y, float inset) {
            return std::max(Canvas::RoundBoxDistance(x, y, inset, inset, w - inset, h + 8, 7),
                            y - (h - inset));
        };
        canvas.Fill(Colour{0.03f, 0.04f, 0.06f, 1},
                    [&](float x, float y) { return shape(x, y, 0); });
        canvas.FillBy(
            [&](float x, float y) { return shape(x, y, 2); },
            [=](float, float y) { return Mix(Scaled(face, 1.25f), Scaled(face, 0.8f), y / h); });
        if (on)
            canvas.Box(7, 3, w - 7, 4, Colour{1, 1, 1, 0.5f});
    };
}

// A strip across the screen (the main bar's top and bottom bars): dark, with a gold line along
// either edge.
Draw Strip() {
    return [](Canvas& canvas) {
        const float w = float(canvas.width()), h = float(canvas.height());
        canvas.VerticalGradient(Rgb(24, 34, 50, 245), Rgb(10, 14, 22, 245));
        canvas.Box(0, 1, w, 2.5f, Rgb(196, 150, 62));
        canvas.Box(0, h - 2.5f, w, h - 1, Rgb(196, 150, 62));
        canvas.Box(0, 0, w, 1, Rgb(0, 0, 0, 200));
        canvas.Box(0, h - 1, w, h, Rgb(0, 0, 0, 200));
    };
}

// A bar's fill: a rounded, lit rod.
Draw Rod(Colour c) {
    return [c](Canvas& canvas) {
        const float w = float(canvas.width()), h = float(canvas.height());
        canvas.FillBy(
            [=](float x, float y) {
                return Canvas::RoundBoxDistance(x, y, 0, 0, w, h, h / 2 - 0.5f);
            },
            [=](float, float y) { return Mix(Scaled(c, 1.35f), Scaled(c, 0.7f), y / h); });
        canvas.Box(h / 2, 2, w - h / 2, 3.5f, Colour{1, 1, 1, 0.4f});
    };
}

Draw Dot(Colour c) {
    return [c](Canvas& canvas) {
        const float r = float(canvas.width()) / 2;
        canvas.Disc(r, r, r - 1, Colour{0, 0, 0, 0.6f});
        canvas.Disc(r, r, r - 2.5f, c);
    };
}

// A chevron pointing up, light over a dark edge (a list's fold: turned over while folded).
Draw Chevron(Colour c) {
    return [c](Canvas& canvas) {
        for (const auto& [width, colour] :
             {std::pair{7.0f, Colour{0.05f, 0.06f, 0.09f, 0.8f}}, std::pair{4.0f, c}}) {
            canvas.Segment(6, 21, 16, 11, width, colour);
            canvas.Segment(16, 11, 26, 21, width, colour);
        }
    };
}

// The tutorial's arrow, pointing down at what the player is to tap: a gold shaft and head over
// a dark edge, its tip on the sprite's lower edge.
Draw TutorialArrow(Colour c) {
    return [c](Canvas& canvas) {
        const Colour edge{0.05f, 0.06f, 0.09f, 0.85f};
        canvas.Segment(16, 3, 16, 24, 12, edge);
        canvas.Polygon({{2, 20}, {30, 20}, {16, 40}}, edge);
        canvas.Segment(16, 5, 16, 24, 7, c);
        canvas.Polygon({{6, 22}, {26, 22}, {16, 36}}, c);
    };
}

// A fold's chevron on a dark round badge, so that it reads on a light bar: pointing up while
// its topic is open, turned over (the view flips it) while it is folded.
Draw FoldBadge(Colour c) {
    return [c](Canvas& canvas) {
        canvas.Disc(16, 16, 15.5f, Colour{0.03f, 0.04f, 0.07f, 0.9f});
        canvas.Disc(16, 16, 13.5f, Colour{0.16f, 0.22f, 0.32f, 1});
        canvas.Ring(16, 16, 14, 1, Colour{c.r, c.g, c.b, 0.45f});
        canvas.Segment(9, 19.5f, 16, 12.5f, 4, c);
        canvas.Segment(16, 12.5f, 23, 19.5f, 4, c);
    };
}

std::vector<std::pair<float, float>> StarCorners(float cx, float cy, float outer, float inner,
                                                 int points) {
    std::vector<std::pair<float, float>> corners;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = 3.14159265f * float(i) / float(points) - 1.5707963f;
        const float r = i % 2 == 0 ? outer : inner;
        corners.emplace_back(cx + std::cos(angle) * r, cy + std::sin(angle) * r);
    }
    return corners;
}

Draw Star(Colour c) {
    return [c](Canvas& canvas) {
        const float m = float(canvas.width()) / 2;
        canvas.Polygon(StarCorners(m, m + 1, m - 0.5f, m * 0.45f, 5),
                       Colour{0.1f, 0.07f, 0.02f, 1});
        canvas.Polygon(StarCorners(m, m + 1, m - 2.5f, m * 0.45f - 1, 5), c);
    };
}

// The icons: 32 x 32 pictograms with a dark outline, legible over any bar.
const Colour kOutline{0.05f, 0.05f, 0.07f, 1};

void Coin(Canvas& canvas, float cx, float cy, float r, Colour c) {
    canvas.Disc(cx, cy, r + 1.5f, kOutline);
    canvas.Disc(cx, cy, r, Scaled(c, 0.8f));
    canvas.Disc(cx - 1, cy - 1, r - 2.5f, c);
    canvas.Ring(cx - 1, cy - 1, r - 5, 1.5f, Scaled(c, 0.7f));
}

Draw IconMoney() {
    return [](Canvas& canvas) {
        // A banknote behind a silver coin.
        canvas.RoundBox(2, 6, 28, 22, 2, kOutline);
        canvas.RoundBox(3.5f, 7.5f, 26.5f, 20.5f, 1.5f, Rgb(92, 170, 98));
        canvas.Ring(15, 14, 4, 1.5f, Rgb(40, 100, 50));
        Coin(canvas, 22, 22, 7, Rgb(214, 220, 226));
    };
}

Draw IconGold() {
    return [](Canvas& canvas) {
        // A stack of two ingots and one over them.
        const auto ingot = [&canvas](float x, float y) {
            canvas.Polygon({{x, y + 8}, {x + 3, y}, {x + 11, y}, {x + 14, y + 8}}, kOutline);
            canvas.Polygon(
                {{x + 1.5f, y + 7}, {x + 4, y + 1.5f}, {x + 10, y + 1.5f}, {x + 12.5f, y + 7}},
                Rgb(246, 196, 62));
            canvas.Box(x + 4.5f, y + 2.5f, x + 9.5f, y + 3.5f, Rgb(255, 240, 170));
        };
        ingot(1, 21);
        ingot(16, 21);
        ingot(8.5f, 12);
        canvas.Disc(25, 7, 2, Rgb(255, 248, 210));
    };
}

// A funds coin: a coin of the colour with a lighter star struck on it.
Draw FundsCoin(Colour c) {
    return [c](Canvas& canvas) {
        Coin(canvas, 16, 16, 13, c);
        canvas.Polygon(StarCorners(15, 15, 7, 3, 5), Rgb(255, 244, 214));
    };
}

// The start-up screen's emblem: a keyhole struck in gold on a night-blue seal with a gold rim.
Draw StartupLogo() {
    return [](Canvas& canvas) {
        canvas.Disc(60, 60, 58, Rgb(214, 170, 72));
        canvas.Disc(60, 60, 52, Rgb(24, 34, 58));
        canvas.Ring(60, 60, 44, 2, Rgb(214, 170, 72, 160));
        canvas.Disc(60, 46, 14, Rgb(238, 198, 96));
        canvas.Polygon({{52, 52}, {68, 52}, {74, 86}, {46, 86}}, Rgb(238, 198, 96));
        canvas.Disc(60, 46, 6, Rgb(24, 34, 58));
        canvas.Polygon({{57, 50}, {63, 50}, {65, 76}, {55, 76}}, Rgb(24, 34, 58));
    };
}

Draw IconEnergy() {
    return [](Canvas& canvas) {
        const std::vector<std::pair<float, float>> bolt = {{18, 1},  {6, 18},  {14, 18}, {11, 31},
                                                           {25, 12}, {17, 12}, {21, 1}};
        canvas.Fill(kOutline,
                    [&](float x, float y) { return Canvas::PolygonDistance(x, y, bolt) - 1.5f; });
        canvas.Polygon(bolt, Rgb(255, 214, 64));
    };
}

Draw IconPvpEnergy() {
    return [](Canvas& canvas) {
        // A flame.
        const std::vector<std::pair<float, float>> flame = {
            {16, 1}, {24, 12}, {26, 21}, {22, 29}, {16, 31}, {10, 29}, {6, 21}, {9, 13}, {12, 17}};
        canvas.Fill(kOutline,
                    [&](float x, float y) { return Canvas::PolygonDistance(x, y, flame) - 1.5f; });
        canvas.Polygon(flame, Rgb(232, 84, 48));
        canvas.Polygon({{16, 13}, {21, 22}, {19, 28}, {16, 29}, {13, 28}, {11, 22}},
                       Rgb(255, 200, 80));
    };
}

Draw IconHealth() {
    return [](Canvas& canvas) {
        const auto heart = [](float x, float y) {
            const float a = std::hypot(x - 10.5f, y - 11) - 7;
            const float b = std::hypot(x - 21.5f, y - 11) - 7;
            const float tip = Canvas::PolygonDistance(x, y, {{4, 13}, {28, 13}, {16, 28}});
            return std::min(std::min(a, b), tip);
        };
        canvas.Fill(kOutline, [&](float x, float y) { return heart(x, y) - 1.5f; });
        canvas.Fill(Rgb(220, 52, 64), heart);
        canvas.Disc(10, 9, 2.5f, Rgb(255, 170, 170));
    };
}

Draw IconAP() {
    return [](Canvas& canvas) {
        // A blue diamond with a plus: points to distribute.
        const std::vector<std::pair<float, float>> gem = {{16, 1}, {30, 16}, {16, 31}, {2, 16}};
        canvas.Fill(kOutline,
                    [&](float x, float y) { return Canvas::PolygonDistance(x, y, gem) - 1; });
        canvas.Polygon(gem, Rgb(70, 150, 230));
        canvas.Box(14, 9, 18, 23, Rgb(240, 248, 255));
        canvas.Box(9, 14, 23, 18, Rgb(240, 248, 255));
    };
}

Draw IconAttack() {
    return [](Canvas& canvas) {
        // A dagger, point up and to the right.
        canvas.Segment(6, 26, 26, 6, 7, kOutline);
        canvas.Segment(8, 24, 25, 7, 4, Rgb(214, 222, 232));
        canvas.Segment(4, 18, 14, 28, 5, kOutline);
        canvas.Segment(5, 19, 13, 27, 2.5f, Rgb(196, 150, 62));
        canvas.Segment(3, 29, 7, 25, 5, Rgb(110, 70, 40));
    };
}

Draw IconDefence() {
    return [](Canvas& canvas) {
        const auto shield = [](float x, float y) {
            const float side = std::fabs(x - 16) - (y < 16 ? 12 : 12 * (30 - y) / 14);
            return std::max(std::max(side, 3 - y), y - 30);
        };
        canvas.Fill(kOutline, [&](float x, float y) { return shield(x, y) - 1.5f; });
        canvas.Fill(Rgb(70, 120, 190), shield);
        canvas.Fill(Rgb(120, 170, 230),
                    [&](float x, float y) { return std::max(shield(x, y), x - 16); });
        canvas.Segment(16, 6, 16, 26, 2, Rgb(230, 236, 250));
    };
}

Draw IconStealth() {
    return [](Canvas& canvas) {
        // An eye under a half-closed lid.
        const auto eye = [](float x, float y) {
            return std::max(std::hypot(x - 16, y - 4) - 17, std::hypot(x - 16, y - 28) - 17);
        };
        canvas.Fill(kOutline, [&](float x, float y) { return eye(x, y) - 1.5f; });
        canvas.Fill(Rgb(226, 230, 236), eye);
        canvas.Disc(16, 16, 6, Rgb(96, 74, 150));
        canvas.Disc(16, 16, 2.5f, kOutline);
        canvas.Fill(Rgb(60, 64, 80), [&](float x, float y) { return std::max(eye(x, y), y - 13); });
    };
}

Draw IconLevel() {
    return Star(Rgb(246, 204, 72));
}

// A speech bubble with three dots (24 x 24): the chat, whichever way a toggle of it goes.
Draw IconChat() {
    return [](Canvas& canvas) {
        canvas.RoundBox(1, 3, 23, 17.5f, 4.5f, kOutline);
        canvas.Polygon({{5, 16}, {5, 23}, {12, 16}}, kOutline);
        canvas.RoundBox(2.5f, 4.5f, 21.5f, 16, 3.5f, Rgb(236, 240, 246));
        canvas.Polygon({{6.5f, 15}, {6.5f, 20}, {11, 15}}, Rgb(236, 240, 246));
        for (const float x : {7.5f, 12.0f, 16.5f})
            canvas.Disc(x, 10.2f, 1.7f, Rgb(52, 122, 186));
    };
}

// The bottom bar's pictograms, one a big button, light on the bar's dark faces.
const Colour kInk = Rgb(236, 226, 200);

Draw NavHome() {
    return [](Canvas& canvas) {
        canvas.Polygon({{16, 3}, {30, 16}, {26, 16}, {26, 29}, {6, 29}, {6, 16}, {2, 16}}, kInk);
        canvas.Box(13, 19, 19, 29, Rgb(40, 50, 70));
    };
}

Draw NavAlliance() {
    return [](Canvas& canvas) {
        canvas.Segment(6, 3, 6, 30, 3, kInk);
        canvas.Polygon({{7, 4}, {28, 7}, {22, 12}, {28, 17}, {7, 19}}, Rgb(200, 80, 70));
    };
}

Draw NavMail() {
    return [](Canvas& canvas) {
        canvas.RoundBox(2, 7, 30, 26, 2, kInk);
        canvas.Segment(3, 8, 16, 18, 2.5f, Rgb(40, 50, 70));
        canvas.Segment(29, 8, 16, 18, 2.5f, Rgb(40, 50, 70));
    };
}

Draw NavMore() {
    return [](Canvas& canvas) {
        for (const float x : {7.0f, 16.0f, 25.0f})
            canvas.Disc(x, 16, 3.5f, kInk);
    };
}

Draw NavStore() {
    return [](Canvas& canvas) {
        canvas.Ring(16, 11, 6, 2.5f, kInk);
        canvas.Polygon({{4, 12}, {28, 12}, {26, 30}, {6, 30}}, kInk);
        canvas.Box(4, 12, 28, 14, Rgb(196, 150, 62));
    };
}

Draw NavObjectives() {
    return [](Canvas& canvas) {
        canvas.Ring(16, 16, 12, 3, kInk);
        canvas.Ring(16, 16, 6, 3, kInk);
        canvas.Disc(16, 16, 2.5f, Rgb(220, 70, 60));
    };
}

// Home's tiles' pictures: what each tile leads to, light on the tile's face over a dark edge.
Draw TileArtMissions() {
    return [](Canvas& canvas) {
        // A globe with its land and a meridian.
        canvas.Disc(16, 16, 14.5f, kOutline);
        canvas.Disc(16, 16, 13, Rgb(64, 128, 196));
        canvas.Polygon({{8, 8}, {15, 6}, {17, 12}, {12, 17}, {7, 14}}, Rgb(120, 190, 110));
        canvas.Polygon({{18, 17}, {25, 15}, {26, 22}, {20, 27}, {17, 23}}, Rgb(120, 190, 110));
        canvas.Ring(16, 16, 13, 1.2f, Rgb(210, 230, 250));
        canvas.Segment(16, 3, 16, 29, 1.2f, Rgb(210, 230, 250, 160));
    };
}

Draw TileArtAgents() {
    return [](Canvas& canvas) {
        // A figure in a hat, shoulders and head.
        canvas.Polygon({{3, 31}, {7, 21}, {25, 21}, {29, 31}}, kOutline);
        canvas.Polygon({{5, 30}, {8.5f, 22.5f}, {23.5f, 22.5f}, {27, 30}}, kInk);
        canvas.Disc(16, 14, 6.5f, kOutline);
        canvas.Disc(16, 14, 5, kInk);
        canvas.Box(7, 7, 25, 9.5f, kOutline);
        canvas.Box(11, 2, 21, 8, kOutline);
        canvas.Box(12, 3, 20, 7.5f, Rgb(60, 66, 90));
    };
}

Draw TileArtLaboratory() {
    return [](Canvas& canvas) {
        // A flask half full.
        canvas.Polygon({{11, 2}, {21, 2}, {21, 11}, {30, 30}, {2, 30}, {11, 11}}, kOutline);
        canvas.Polygon({{12.5f, 3.5f},
                        {19.5f, 3.5f},
                        {19.5f, 11.5f},
                        {27.5f, 28.5f},
                        {4.5f, 28.5f},
                        {12.5f, 11.5f}},
                       kInk);
        canvas.Polygon({{8.5f, 20}, {23.5f, 20}, {27.5f, 28.5f}, {4.5f, 28.5f}}, Rgb(80, 200, 170));
        canvas.Disc(14, 24, 1.6f, Rgb(220, 255, 245));
    };
}

Draw TileArtGear() {
    return [](Canvas& canvas) {
        // A briefcase.
        canvas.Ring(16, 9, 4.5f, 3, kOutline);
        canvas.Ring(16, 9, 4.5f, 1.5f, kInk);
        canvas.RoundBox(2, 9, 30, 29, 3, kOutline);
        canvas.RoundBox(3.5f, 10.5f, 28.5f, 27.5f, 2, kInk);
        canvas.Box(3.5f, 17, 28.5f, 19, Rgb(122, 96, 70));
        canvas.Box(14, 15.5f, 18, 20.5f, Rgb(196, 150, 62));
    };
}

Draw TileArtClassShop() {
    return [](Canvas& canvas) {
        // An agency card: a picture and lines.
        canvas.RoundBox(2, 6, 30, 27, 3, kOutline);
        canvas.RoundBox(3.5f, 7.5f, 28.5f, 25.5f, 2, kInk);
        canvas.Box(6, 11, 14, 22, Rgb(150, 82, 96));
        canvas.Disc(10, 14.5f, 2.5f, kInk);
        canvas.Box(17, 12, 26, 14, Rgb(60, 66, 90));
        canvas.Box(17, 16.5f, 24, 18.5f, Rgb(60, 66, 90));
        canvas.Box(17, 21, 25, 23, Rgb(60, 66, 90));
    };
}

Draw TileArtFacilities() {
    return [](Canvas& canvas) {
        // A building with lit windows.
        canvas.Polygon({{2, 12}, {16, 2}, {30, 12}}, kOutline);
        canvas.Polygon({{5, 11.5f}, {16, 3.8f}, {27, 11.5f}}, kInk);
        canvas.Box(4, 11, 28, 30, kOutline);
        canvas.Box(5.5f, 12, 26.5f, 28.5f, kInk);
        for (const float x : {8.0f, 14.5f, 21.0f})
            for (const float y : {14.5f, 20.5f})
                canvas.Box(x, y, x + 3.5f, y + 3.5f, Rgb(250, 210, 90));
        canvas.Box(14, 25, 18, 28.5f, Rgb(60, 66, 90));
    };
}

Draw TileArtDuels() {
    return [](Canvas& canvas) {
        // Two daggers crossed.
        for (const bool left : {true, false}) {
            const float a = left ? 5.0f : 27.0f, b = left ? 27.0f : 5.0f;
            canvas.Segment(a, 27, b, 5, 6.5f, kOutline);
            canvas.Segment(a + (left ? 1.5f : -1.5f), 25.5f, b, 5, 3.5f, kInk);
            canvas.Segment(left ? 4 : 28, 20, left ? 12 : 20, 28, 4.5f, kOutline);
            canvas.Segment(left ? 5 : 27, 21, left ? 11 : 21, 27, 2, Rgb(196, 150, 62));
        }
    };
}

Draw TileArtReputation() {
    return [](Canvas& canvas) {
        // A medal on its ribbon.
        canvas.Polygon({{8, 1}, {14, 1}, {18, 14}, {12, 14}}, Rgb(178, 58, 52));
        canvas.Polygon({{18, 1}, {24, 1}, {20, 14}, {14, 14}}, Rgb(52, 122, 186));
        canvas.Disc(16, 21, 10, kOutline);
        canvas.Disc(16, 21, 8.5f, Rgb(230, 184, 70));
        canvas.Polygon(StarCorners(16, 21.5f, 6, 2.6f, 5), Rgb(255, 240, 180));
    };
}

Draw TileArtBosses() {
    return [](Canvas& canvas) {
        // A target in the sights.
        canvas.Ring(16, 16, 12, 4.5f, kOutline);
        canvas.Ring(16, 16, 12, 2.5f, kInk);
        for (const auto& [x0, y0, x1, y1] :
             {std::array<float, 4>{16, 1, 16, 9}, std::array<float, 4>{16, 23, 16, 31},
              std::array<float, 4>{1, 16, 9, 16}, std::array<float, 4>{23, 16, 31, 16}}) {
            canvas.Segment(x0, y0, x1, y1, 4.5f, kOutline);
            canvas.Segment(x0, y0, x1, y1, 2.5f, kInk);
        }
        canvas.Disc(16, 16, 4, kOutline);
        canvas.Disc(16, 16, 2.8f, Rgb(220, 70, 60));
    };
}

const std::vector<Drawn>& DrawnSprites() {
    static const std::vector<Drawn> drawn = {
        {"White", 4, 4, 0, Flat(Rgb(255, 255, 255))},
        // A screen's ground and a dialog's dim cover.
        {"Backdrop", 16, 32, 0, Gradient(Rgb(30, 42, 60), Rgb(12, 17, 26))},
        {"Dim", 4, 4, 0, Flat(Rgb(0, 0, 0, 170))},
        {"Clear", 4, 4, 0, Flat(Rgb(0, 0, 0, 0))},
        // Framed panels: a dark one, a lighter one, a row's plate.
        {"Panel", 32, 32, 10, Panel(Rgb(34, 48, 66), 6, Rgb(88, 108, 132))},
        {"PanelLight", 32, 32, 10, Panel(Rgb(58, 78, 102, 240), 6, Rgb(128, 150, 176))},
        {"RowPlate", 32, 32, 10, Panel(Rgb(42, 56, 74), 4, Rgb(150, 118, 60))},
        {"Bar", 16, 16, 4, Strip()},
        // Buttons: a raised face with an edge (the kit's button tints it when pressed or off).
        {"Button", 32, 32, 10, Raised(Rgb(214, 160, 58))},
        {"ButtonBlue", 32, 32, 10, Raised(Rgb(52, 122, 186))},
        {"ButtonRed", 32, 32, 10, Raised(Rgb(178, 58, 52))},
        {"TabOn", 32, 32, 10, Tab(true)},
        {"TabOff", 32, 32, 10, Tab(false)},
        // Home's tiles.
        {"TileMissions", 32, 32, 10, Panel(Rgb(70, 112, 84), 7, Rgb(150, 196, 150))},
        {"TileAgents", 32, 32, 10, Panel(Rgb(84, 92, 140), 7, Rgb(160, 170, 220))},
        {"TileResearch", 32, 32, 10, Panel(Rgb(64, 118, 132), 7, Rgb(140, 200, 210))},
        {"TileGear", 32, 32, 10, Panel(Rgb(122, 96, 70), 7, Rgb(210, 180, 140))},
        {"TileShop", 32, 32, 10, Panel(Rgb(150, 82, 96), 7, Rgb(230, 160, 170))},
        {"TileArtMissions", 32, 32, 0, TileArtMissions()},
        {"TileArtAgents", 32, 32, 0, TileArtAgents()},
        {"TileArtLaboratory", 32, 32, 0, TileArtLaboratory()},
        {"TileArtGear", 32, 32, 0, TileArtGear()},
        {"TileArtClassShop", 32, 32, 0, TileArtClassShop()},
        {"TileArtFacilities", 32, 32, 0, TileArtFacilities()},
        {"TileArtDuels", 32, 32, 0, TileArtDuels()},
        {"TileArtReputation", 32, 32, 0, TileArtReputation()},
        {"TileArtBosses", 32, 32, 0, TileArtBosses()},
        {"Plate", 32, 32, 10, Panel(Rgb(98, 70, 132), 6, Rgb(190, 160, 220))},
        // A bar's fill (its track is the same sprite darkened).
        {"Progress", 24, 12, 5, Rod(Rgb(96, 196, 112))},
        {"Icon", 32, 32, 8, Panel(Rgb(214, 214, 198), 5, Rgb(250, 250, 240))},
        // The main bar buttons' own faces (the button class names them), the plate dots.
        {"ui_btn_nav01_off", 32, 32, 10, Raised(Rgb(44, 60, 82))},
        // The button of the screen shown: a dark face in a gold rim, so that its gold caption and
        // pictogram read on it.
        {"ui_btn_nav01_on", 32, 32, 10, Panel(Rgb(22, 30, 44), 5, Rgb(240, 200, 90))},
        {"ui_btn_nav02_off", 32, 32, 10, Raised(Rgb(44, 60, 82))},
        {"ui_btn_nav02_on", 32, 32, 10, Panel(Rgb(22, 30, 44), 5, Rgb(240, 200, 90))},
        {"ui_home_plates_dot", 16, 16, 0, Dot(Rgb(120, 130, 140))},
        {"ui_home_plates_dot_selected", 16, 16, 0, Dot(Rgb(240, 240, 240))},
        {"Chevron", 32, 32, 0, Chevron(Rgb(236, 226, 200))},
        {"TutorialArrow", 32, 42, 0, TutorialArrow(Rgb(250, 204, 70))},
        // A help topic's fold (the topic's arrow names it).
        {"HelpChevron", 32, 32, 0, FoldBadge(Rgb(250, 236, 200))},
        // The agent picker's row frames (unmarked, marked) and training stars (lit, unlit).
        {"ui_btnS_off", 32, 32, 10, Panel(Rgb(58, 78, 102, 240), 5, Rgb(120, 140, 166))},
        {"ui_btnS_on", 32, 32, 10, Panel(Rgb(96, 128, 170), 5, Rgb(240, 200, 90))},
        {"ui_agent_property_Star", 24, 24, 0, Star(Rgb(240, 200, 80))},
        {"ui_agent_property_StarOff", 24, 24, 0, Star(Rgb(90, 96, 110))},
        // Currencies and stats.
        {"IconMoney", 32, 32, 0, IconMoney()},
        {"IconGold", 32, 32, 0, IconGold()},
        {"StartupLogo", 120, 120, 0, StartupLogo()},
        {"IconEnergy", 32, 32, 0, IconEnergy()},
        {"IconPvpEnergy", 32, 32, 0, IconPvpEnergy()},
        {"IconHealth", 32, 32, 0, IconHealth()},
        {"IconAP", 32, 32, 0, IconAP()},
        {"IconAttack", 32, 32, 0, IconAttack()},
        {"IconDefence", 32, 32, 0, IconDefence()},
        {"IconStealth", 32, 32, 0, IconStealth()},
        {"IconLevel", 32, 32, 0, IconLevel()},
        {"IconChat", 24, 24, 0, IconChat()},
        // The currencies a reward line names by its kind: gold, money, and the alliance's and
        // the class's funds (coins in the alliance's violet and the class's red).
        {"ui_icon_currency_HC", 32, 32, 0, IconGold()},
        {"ui_icon_currency_SC", 32, 32, 0, IconMoney()},
        {"ui_icon_currency_AF", 32, 32, 0, FundsCoin(Rgb(170, 120, 230))},
        {"ui_icon_currency_CF", 32, 32, 0, FundsCoin(Rgb(228, 96, 84))},
        // The bottom bar's big buttons.
        {"NavAlliance", 32, 32, 0, NavAlliance()},
        {"NavHome", 32, 32, 0, NavHome()},
        {"NavMail", 32, 32, 0, NavMail()},
        {"NavMore", 32, 32, 0, NavMore()},
        {"NavStore", 32, 32, 0, NavStore()},
        {"NavObjectives", 32, 32, 0, NavObjectives()},
    };
    return drawn;
}

// The drawn sprites, then the pictograms of other files (the region map's status icons and
// pins).
std::vector<Drawn> AllDrawnSprites() {
    std::vector<Drawn> all = DrawnSprites();
    for (const auto* icons : {&MapStatusIcons(), &MapMarkerPins()})
        for (const AtlasIcon& icon : *icons)
            all.push_back({icon.name, icon.width, icon.height, 0, icon.draw});
    return all;
}

struct Packed {
    std::vector<AtlasSprite> sprites;
    std::vector<uint8_t> pixels;
};

// Shelves from the top left, each sprite inside a gutter of its own edge pixels.
const Packed& PackedAtlas() {
    static const Packed packed = [] {
        Packed out;
        out.pixels.assign(size_t(kAtlasWidth) * size_t(kAtlasHeight) * 4, 0);
        int32_t x = 0, y = 0, shelf = 0;
        // Tallest first, so that a shelf's sprites are of about its height.
        std::vector<Drawn> tallestFirst = AllDrawnSprites();
        std::stable_sort(tallestFirst.begin(), tallestFirst.end(),
                         [](const Drawn& a, const Drawn& b) { return a.height > b.height; });
        for (const Drawn& d : tallestFirst) {
            const int32_t w = d.width + 2 * kGutter, h = d.height + 2 * kGutter;
            if (x + w > kAtlasWidth) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            // A sprite past the edge would be drawn as nothing: grow the atlas instead.
            if (y + h > kAtlasHeight)
                throw std::logic_error(std::string("sample atlas: no room for ") + d.name);
            Canvas canvas(d.width, d.height);
            d.draw(canvas);
            for (int32_t row = -kGutter; row < d.height + kGutter; ++row)
                for (int32_t col = -kGutter; col < d.width + kGutter; ++col) {
                    const Colour c = canvas.At(std::clamp(col, 0, d.width - 1),
                                               std::clamp(row, 0, d.height - 1));
                    const int32_t px = x + kGutter + col, py = y + kGutter + row;
                    if (px < 0 || py < 0 || px >= kAtlasWidth || py >= kAtlasHeight)
                        continue;
                    uint8_t* p = &out.pixels[(size_t(kAtlasHeight - 1 - py) * size_t(kAtlasWidth) +
                                              size_t(px)) *
                                             4];
                    const float channels[] = {c.r, c.g, c.b, c.a};
                    for (int i = 0; i < 4; ++i)
                        p[i] = static_cast<uint8_t>(
                            std::lround(std::clamp(channels[i], 0.0f, 1.0f) * 255));
                }
            out.sprites.push_back({d.name, d.width, d.height, d.border, x + kGutter, y + kGutter});
            x += w;
            shelf = std::max(shelf, h);
        }
        for (const AtlasAlias& alias : SampleAtlasAliases()) {
            const auto drawn =
                std::find_if(out.sprites.begin(), out.sprites.end(), [&alias](const auto& s) {
                    return std::string(s.name) == alias.drawnAs;
                });
            if (drawn == out.sprites.end())
                throw std::logic_error(std::string("sample atlas: no sprite ") + alias.drawnAs);
            AtlasSprite named = *drawn;
            named.name = alias.name;
            out.sprites.push_back(named);
        }
        return out;
    }();
    return packed;
}

} // namespace

const std::vector<AtlasSprite>& SampleAtlasSprites() {
    return PackedAtlas().sprites;
}

const AtlasSprite* FindAtlasSprite(const std::string& name) {
    for (const AtlasSprite& sprite : SampleAtlasSprites())
        if (name == sprite.name)
            return &sprite;
    return nullptr;
}

int32_t SampleAtlasWidth() {
    return kAtlasWidth;
}

int32_t SampleAtlasHeight() {
    return kAtlasHeight;
}

const std::vector<uint8_t>& SampleAtlasPixels() {
    return PackedAtlas().pixels;
}

bool SampleAtlasNode(LayoutNode& node, const LayoutClassFields& classes, std::string& error) {
    const std::vector<AtlasSprite>& sprites = SampleAtlasSprites();
    LayoutComponent atlas = Behaviour("UIAtlas", "");
    FieldRecord record(atlas.fields);
    record.Reference("material", kBuiltinResourcesFileID, kAtlasMaterialLocalID);
    record.Named("mSprites");
    AppendInt32(record.Bytes(), static_cast<uint32_t>(sprites.size()));
    for (const AtlasSprite& s : sprites) {
        FieldRecord sprite(record.Bytes());
        sprite.String("name", s.name);
        sprite.Int("x", s.x);
        sprite.Int("y", s.y);
        sprite.Int("width", s.width);
        sprite.Int("height", s.height);
        for (const char* edge : {"borderLeft", "borderRight", "borderTop", "borderBottom"})
            sprite.Int(edge, s.border);
        for (const char* edge : {"paddingLeft", "paddingRight", "paddingTop", "paddingBottom"})
            sprite.Int(edge, 0);
        if (!SameFields("UISpriteData", sprite.Names(), StoredSpriteDataFields(), error))
            return false;
    }
    record.Float("mPixelSize", 1.0f);
    record.Reference("mReplacement", 0, 0);
    const auto found = classes.find("UIAtlas");
    if (found == classes.end()) {
        error = "no field list for UIAtlas";
        return false;
    }
    if (!SameFields("UIAtlas", record.Names(), found->second, error))
        return false;
    node = {kAtlasNode, {atlas}, {}};
    return true;
}

void AddBuiltinSampleAtlas(data_folder_writer::DataFolderSpec& spec) {
    AddBuiltinMaterial(
        spec, {"SampleAtlas", kAtlasWidgetShader, SampleAtlasPixels(), kAtlasWidth, kAtlasHeight},
        kAtlasMaterialLocalID, kAtlasTextureLocalID);
}

} // namespace sample_content
