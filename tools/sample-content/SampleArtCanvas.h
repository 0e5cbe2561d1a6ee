#pragma once
// The drawing kit the sample's generated pictures and its UI atlas share: colours, a canvas of
// blended pixels drawn by signed distances (discs, rings, boxes, segments, frames, rounded
// boxes) and a 5 x 7 bitmap font of the capitals. Everything is deterministic: the same calls
// give the same bytes on every run.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sample_content::art {

struct Colour {
    float r, g, b, a;
};

inline Colour Mix(Colour x, Colour y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

inline Colour Scaled(Colour c, float f) {
    return {std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a};
}

// FNV-1a of the name: the seed of everything a picture draws from its name.
inline uint32_t Seed(const std::string& name) {
    uint32_t h = 2166136261u;
    for (const char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

// A saturated colour of the hue (0..1).
inline Colour Hue(float h, float saturation, float value) {
    const float x = h * 6.0f;
    const int sector = static_cast<int>(x) % 6;
    const float f = x - std::floor(x);
    const float p = value * (1 - saturation), q = value * (1 - saturation * f),
                t = value * (1 - saturation * (1 - f));
    switch (sector) {
    case 0:
        return {value, t, p, 1};
    case 1:
        return {q, value, p, 1};
    case 2:
        return {p, value, t, 1};
    case 3:
        return {p, q, value, 1};
    case 4:
        return {t, p, value, 1};
    default:
        return {value, p, q, 1};
    }
}

// Rows from the top while drawing; turned bottom row first when stored.
class Canvas {
public:
    Canvas(int32_t width, int32_t height)
        : _w(width), _h(height), _px(size_t(width) * size_t(height), Colour{0, 0, 0, 0}) {}
    int32_t width() const { return _w; }
    int32_t height() const { return _h; }

    void Blend(int32_t x, int32_t y, Colour c, float coverage) {
        if (x < 0 || y < 0 || x >= _w || y >= _h || coverage <= 0)
            return;
        Colour& d = _px[size_t(y) * size_t(_w) + size_t(x)];
        const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
        const float out = a + d.a * (1 - a);
        if (out <= 0)
            return;
        d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
        d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
        d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
        d.a = out;
    }
    // From `top` at the first row to `bottom` at the last.
    void VerticalGradient(Colour top, Colour bottom) {
        for (int32_t y = 0; y < _h; ++y)
            for (int32_t x = 0; x < _w; ++x)
                Blend(x, y, Mix(top, bottom, float(y) / float(std::max(1, _h - 1))), 1);
    }
    // Any shape by its signed distance (negative inside), edges smoothed over a pixel.
    template <typename Distance> void Fill(Colour c, Distance distance) {
        for (int32_t y = 0; y < _h; ++y)
            for (int32_t x = 0; x < _w; ++x)
                Blend(x, y, c,
                      std::clamp(0.5f - distance(float(x) + 0.5f, float(y) + 0.5f), 0.0f, 1.0f));
    }
    // Any shape by its signed distance, each pixel in the colour `colour` gives at its centre.
    template <typename Distance, typename Paint> void FillBy(Distance distance, Paint colour) {
        for (int32_t y = 0; y < _h; ++y)
            for (int32_t x = 0; x < _w; ++x) {
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                Blend(x, y, colour(px, py), std::clamp(0.5f - distance(px, py), 0.0f, 1.0f));
            }
    }
    // The pixel at x, y (rows from the top); clear outside.
    Colour At(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x >= _w || y >= _h)
            return {0, 0, 0, 0};
        return _px[size_t(y) * size_t(_w) + size_t(x)];
    }
    void Disc(float cx, float cy, float radius, Colour c) {
        Fill(c, [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; });
    }
    void Ring(float cx, float cy, float radius, float thickness, Colour c) {
        Fill(c, [=](float x, float y) {
            return std::fabs(std::hypot(x - cx, y - cy) - radius) - thickness / 2;
        });
    }
    void Box(float x0, float y0, float x1, float y1, Colour c) {
        Fill(c, [=](float x, float y) {
            return std::max(std::max(x0 - x, x - x1), std::max(y0 - y, y - y1));
        });
    }
    void Segment(float ax, float ay, float bx, float by, float thickness, Colour c) {
        Fill(c, [=](float x, float y) {
            const float dx = bx - ax, dy = by - ay;
            const float t =
                std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
            return std::hypot(x - ax - t * dx, y - ay - t * dy) - thickness / 2;
        });
    }
    // A box with corners rounded by `radius`.
    void RoundBox(float x0, float y0, float x1, float y1, float radius, Colour c) {
        Fill(c, [=](float x, float y) { return RoundBoxDistance(x, y, x0, y0, x1, y1, radius); });
    }
    // A polygon given by its corners in order (either winding); concave ones too.
    void Polygon(const std::vector<std::pair<float, float>>& corners, Colour c) {
        Fill(c, [&corners](float x, float y) { return PolygonDistance(x, y, corners); });
    }
    static float RoundBoxDistance(float x, float y, float x0, float y0, float x1, float y1,
                                  float radius) {
        const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
        const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
               std::min(std::max(qx, qy), 0.0f) - radius;
    }
    static float PolygonDistance(float x, float y,
                                 const std::vector<std::pair<float, float>>& corners) {
        float best = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const auto [ax, ay] = corners[j];
            const auto [bx, by] = corners[i];
            const float dx = bx - ax, dy = by - ay;
            const float len = dx * dx + dy * dy;
            const float t =
                len > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len, 0.0f, 1.0f) : 0.0f;
            best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
            if ((ay > y) != (by > y) && x < ax + (y - ay) * dx / dy)
                inside = !inside;
        }
        return inside ? -best : best;
    }
    // A frame `thickness` wide along the edges.
    void Frame(float thickness, Colour c) {
        const float w = float(_w), h = float(_h);
        Fill(c, [=](float x, float y) {
            const float inner = std::min(std::min(x, w - x), std::min(y, h - y));
            return inner - thickness;
        });
    }

    std::vector<uint8_t> Pixels() const {
        std::vector<uint8_t> out;
        out.reserve(_px.size() * 4);
        for (int32_t y = _h - 1; y >= 0; --y)
            for (int32_t x = 0; x < _w; ++x) {
                const Colour& c = _px[size_t(y) * size_t(_w) + size_t(x)];
                for (const float v : {c.r, c.g, c.b, c.a})
                    out.push_back(
                        static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)));
            }
        return out;
    }

private:
    int32_t _w, _h;
    std::vector<Colour> _px;
};

// A 5 x 7 bitmap font of the capitals, rows from the top, the leftmost pixel the highest bit.
inline constexpr uint8_t kGlyphs[26][7] = {
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E},
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},
    {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},
};

// The capital of `letter` (a to z, either case), `scale` pixels a font pixel, centred on cx,cy.
inline void Letter(Canvas& canvas, char letter, float cx, float cy, int32_t scale, Colour c) {
    const char upper = (letter >= 'a' && letter <= 'z') ? char(letter - 'a' + 'A') : letter;
    if (upper < 'A' || upper > 'Z')
        return;
    const uint8_t* glyph = kGlyphs[upper - 'A'];
    const float left = cx - 2.5f * float(scale), top = cy - 3.5f * float(scale);
    for (int32_t row = 0; row < 7; ++row)
        for (int32_t col = 0; col < 5; ++col)
            if (glyph[row] & (0x10 >> col))
                canvas.Box(left + float(col * scale), top + float(row * scale),
                           left + float((col + 1) * scale), top + float((row + 1) * scale), c);
}

} // namespace sample_content::art
