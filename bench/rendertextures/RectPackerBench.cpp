// The post-processing's rectangle packer against stb_rect_pack (skyline, into the atlas size
// our packer chose) on 64 and 512 rectangles; the fill (rectangle area over atlas area) is
// reported as a counter.
#include "PostProcessing/RectPacker.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using OndraEngine::Rect;

std::vector<Rect> Rectangles(int count) {
    // The fixed seed gives both packers the same input. Sides run from 8 to 127, as 8 + 119 is the
    // largest result.
    std::mt19937 random(46);
    std::vector<Rect> rects;
    for (int i = 0; i < count; ++i)
        rects.emplace_back(0.0f, 0.0f, float(8 + random() % 120), float(8 + random() % 120));
    return rects;
}

double AreaOf(const std::vector<Rect>& rects) {
    double area = 0;
    for (const Rect& r : rects)
        area += double(r.width()) * r.height();
    return area;
}

void OwnPacker(benchmark::State& state) {
    const std::vector<Rect> input = Rectangles(int(state.range(0)));
    int width = 0, height = 0;
    for (auto _ : state) {
        // Fit writes the positions into the vector it is given, so each iteration starts from a
        // fresh copy, whose cost is included.
        std::vector<Rect> rects = input;
        PostProcessing::RectPacker::Fit(rects, width, height);
        benchmark::DoNotOptimize(rects.data());
    }
    state.counters["fill"] = AreaOf(input) / (double(width) * height);
}
BENCHMARK(OwnPacker)->Arg(64)->Arg(512);

void StbPacker(benchmark::State& state) {
    const std::vector<Rect> input = Rectangles(int(state.range(0)));
    std::vector<Rect> sized = input;
    int width = 0, height = 0;
    // Run once, untimed, only for the atlas size; the placed copy is not used further.
    PostProcessing::RectPacker::Fit(sized, width, height);
    // stb_rect_pack wants at least as many nodes as the target is wide, or it may round widths up
    // to save nodes.
    std::vector<stbrp_node> nodes(size_t(width) + 1);
    int packed = 0;
    for (auto _ : state) {
        std::vector<stbrp_rect> rects(input.size());
        for (size_t i = 0; i < input.size(); ++i) {
            rects[i].id = int(i);
            // One extra unit on each side keeps neighbours apart: 100 x 20 is packed as 101 x 21.
            // The target grows by one as well, so the last gap may fall outside the atlas.
            rects[i].w = int(input[i].width()) + 1;
            rects[i].h = int(input[i].height()) + 1;
        }
        stbrp_context context;
        // Packing uses up the context, so each iteration starts again from an empty one.
        stbrp_init_target(&context, width + 1, height + 1, nodes.data(), int(nodes.size()));
        packed = stbrp_pack_rects(&context, rects.data(), int(rects.size()));
        benchmark::DoNotOptimize(rects.data());
    }
    state.counters["fill"] = AreaOf(input) / (double(width) * height);
    // stb returns 1 only if every rectangle was placed. The fill above counts all of them, so it
    // holds only when this is 1.
    state.counters["all packed"] = packed;
}
BENCHMARK(StbPacker)->Arg(64)->Arg(512);

} // namespace

BENCHMARK_MAIN();
