// A generated 1024 x 1024 sprite (a disc with a ring-shaped hole and a notch) outlined:
// tracing and simplification together, the tessellation with welding and rounding, and the
// GLU tessellator alone on the same simplified contours (the baseline of the tessellation).
#include "Sprites/SpriteOutline.h"

#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <deque>
#include <vector>

namespace {

// Times three stages of turning pixels into triangles, on one image generated in memory. The image
// and the generator that holds its traced contours are function-local statics, built on first use
// and then shared, so both tessellation runs start from the same outline. The GLU run prepares its
// contours before its loop and counts the emitted corners through callbacks, while the engine's
// run fills vertex and index arrays.
constexpr int kSize = 1024;

const std::vector<uint8_t>& Sprite() {
    static const std::vector<uint8_t> pixels = [] {
        std::vector<uint8_t> rgba(size_t(kSize) * kSize * 4, 0);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float dx = x - 512.0f, dy = y - 512.0f;
                const float r = std::sqrt(dx * dx + dy * dy);
                // The disc reaches from about 32 to 992 on both axes, so it stays clear of the
                // image's edge. At (742, 512) r is 230, inside the ring, and the pixel is clear;
                // at (950, 512) r is 438, within the disc, but the notch clears it.
                const bool solid =
                    r < 480.0f && !(r > 200.0f && r < 260.0f) && !(x > 900 && std::abs(dy) < 40.0f);
                rgba[(size_t(y) * kSize + x) * 4 + 3] = solid ? 255 : 0;
            }
        return rgba;
    }();
    return pixels;
}

void TraceAndSimplify(benchmark::State& state) {
    for (auto _ : state) {
        OutlineGenerator generator;
        generator.Generate(Sprite().data(), kSize, kSize, 0.75f, 0, true, 1, 1.0f, 1);
        benchmark::DoNotOptimize(generator.Contours().data());
    }
}
BENCHMARK(TraceAndSimplify)->Unit(benchmark::kMillisecond);

OutlineGenerator& Outline() {
    static OutlineGenerator generator = [] {
        OutlineGenerator g;
        g.Generate(Sprite().data(), kSize, kSize, 0.75f, 0, true, 1, 1.0f, 1);
        return g;
    }();
    return generator;
}

void Tessellate(benchmark::State& state) {
    std::vector<Vector2f> vertices;
    std::vector<int32_t> indices;
    for (auto _ : state) {
        Outline().Tessellate(vertices, indices);
        benchmark::DoNotOptimize(indices.data());
    }
    state.counters["triangles"] = double(indices.size() / 3);
    state.counters["vertices"] = double(vertices.size());
}
BENCHMARK(Tessellate)->Unit(benchmark::kMicrosecond);

struct GLUOutput {
    int corners = 0;
    // GLU uses the pointers that Combine hands out until the polygon ends. A deque's push_back
    // leaves earlier elements where they are, which a growing vector would not.
    std::deque<std::array<double, 3>> extra;
};
void CountCorner(void*, void* data) {
    ++static_cast<GLUOutput*>(data)->corners;
}
// Does nothing, but has to be registered: with an edge flag callback present GLU emits separate
// triangles instead of fans and strips, which makes corners / 3 the triangle count.
void EdgeFlag(GLboolean, void*) {}
void Combine(GLdouble c[3], void* [4], GLfloat[4], void** out, void* data) {
    auto& extra = static_cast<GLUOutput*>(data)->extra;
    extra.push_back({c[0], c[1], c[2]});
    *out = extra.back().data();
}

void GLUAlone(benchmark::State& state) {
    std::vector<std::vector<std::array<double, 3>>> contours;
    for (const OutlineContour& c : Outline().Contours()) {
        // A copy, since the contours belong to the shared generator that Tessellate also uses.
        std::vector<OutlinePoint> points = c.points;
        RemoveCollinearPoints(points);
        std::vector<std::array<double, 3>> coords;
        for (const OutlinePoint& p : points)
            coords.push_back({p.x, p.y, 0.0});
        contours.push_back(coords);
    }
    int corners = 0;
    for (auto _ : state) {
        GLUOutput output;
        GLUtesselator* tess = gluNewTess();
        gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&CountCorner));
        gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&EdgeFlag));
        gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&Combine));
        gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
        gluTessNormal(tess, 0, 0, 1);
        gluTessBeginPolygon(tess, &output);
        for (auto& coords : contours) {
            gluTessBeginContour(tess);
            // Taken by reference to the stored points, as GLU keeps the addresses it is given
            // until gluTessEndPolygon.
            for (auto& c : coords)
                gluTessVertex(tess, c.data(), c.data());
            gluTessEndContour(tess);
        }
        gluTessEndPolygon(tess);
        gluDeleteTess(tess);
        corners = output.corners;
    }
    state.counters["triangles"] = double(corners / 3);
}
BENCHMARK(GLUAlone)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
