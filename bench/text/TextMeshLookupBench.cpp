// Text mesh lookups for 200, 1000 and 5000 labels a frame against a std::unordered_map of the
// same keys (goal: within 2 times at 5000). Every label is looked up once per iteration after
// all entries exist.
#include "BenchWorld.h"

#include "Text/TextMeshGenerator.h"

#include <benchmark/benchmark.h>

#include <unordered_map>

namespace {

Font* GridFont() {
    BenchWorld();
    // Built on the first call and shared by every later run.
    static Font* font = [] {
        auto* f = static_cast<Font*>(
            CreateObjectFromClassID(ClassID_Font, 0, kMemBaseObject, kCreateObjectDefault));
        f->Reset();
        f->SetFontSize(10);
        f->SetLineSpacingValue(12);
        // Codes 32 to 126 cover the letters, digits and spaces of the labels; all get the same
        // rectangles and differ only in code.
        for (uint32_t c = 32; c < 127; ++c)
            f->AddCharacterInfo(c, Rectf(0, 0, 0.1f, 0.1f), Rectf(0, 8, 8, -10), 10, false, 10, 0);
        return f;
    }();
    return font;
}

std::vector<UTF16String> Labels(int count) {
    std::vector<UTF16String> labels;
    for (int k = 0; k < count; ++k)
        labels.push_back(UTF16String::FromUTF8(("Label number " + std::to_string(k)).c_str()));
    return labels;
}

} // namespace

static void BM_TextMeshLookup(benchmark::State& state) {
    Font* font = GridFont();
    // The benchmark library calls this function several times, with other label counts and
    // iteration counts, so each run begins with a flush.
    TextMeshGenerator::FlushAll();
    const std::vector<UTF16String> labels = Labels(int(state.range(0)));
    const ColorRGBA32 white(255, 255, 255, 255);
    // The untimed pass creates the entries. Its arguments must stay equal to those of the timed
    // call below, or the loop would ask for different meshes.
    for (const UTF16String& label : labels)
        TextMeshGenerator::Get(label, font, 0, 3, 0, 16, 1, false, true, white);
    for (auto _ : state) {
        for (const UTF16String& label : labels)
            benchmark::DoNotOptimize(
                &TextMeshGenerator::Get(label, font, 0, 3, 0, 16, 1, false, true, white));
    }
    TextMeshGenerator::FlushAll();
}
BENCHMARK(BM_TextMeshLookup)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

static void BM_UnorderedMapLookup(benchmark::State& state) {
    std::unordered_map<std::u16string, int> map;
    std::vector<std::u16string> keys;
    for (int k = 0; k < state.range(0); ++k) {
        const std::string text = "Label number " + std::to_string(k);
        // The text is plain ASCII, so widening it char by char gives valid UTF-16.
        keys.emplace_back(text.begin(), text.end());
        // The map stores its own copy of the key, so a lookup has to compare characters in
        // separate strings.
        map.emplace(keys.back(), k);
    }
    for (auto _ : state) {
        // One iteration is a pass over all keys, so the reported time is for the whole set, as in
        // the benchmark above.
        for (const std::u16string& key : keys)
            benchmark::DoNotOptimize(map.find(key));
    }
}
BENCHMARK(BM_UnorderedMapLookup)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
