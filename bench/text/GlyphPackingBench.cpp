// Rendering and packing 2000 DejaVu glyphs at three sizes into a dynamic font texture, against
// FreeType rendering the same glyphs alone (goal: at most 1.3 times the time). Counters report
// the atlas use, the sub-image uploads and the rebuilds.
#include "BenchWorld.h"

#include "Fonts/FontTextureServices.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// Both rows walk these same sizes, so their times compare like with like.
constexpr int kSizes[] = {12, 20, 32};

class CountingDevice : public NullGfxDevice {
public:
    // Counts the upload and drops the pixels, so no graphics driver time enters the measurement.
    void UploadTextureSubData2D(TextureID, const uint8_t*, int, int, int, int, int, int, int,
                                int) override {
        ++uploads;
    }
    int uploads = 0;
};

struct CountingFlush : NullFontTextureRebuildHooks {
    void FlushTextMeshes() override { ++rebuilds; }
    int rebuilds = 0;
};

} // namespace

// Returns fewer than `count` when the face runs out of mapped code points. Index 0 means the face
// has no glyph, and the upper bound keeps each value within 16 bits.
std::vector<uint16_t> MappedCharacters(int count) {
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    FT_New_Face(library, kBenchFace, 0, &face);
    std::vector<uint16_t> out;
    for (uint32_t c = 0x21; c < 0xFFFF && int(out.size()) < count; ++c)
        if (FT_Get_Char_Index(face, c) != 0)
            out.push_back(uint16_t(c));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return out;
}

static void BM_FreeTypeRenderAlone(benchmark::State& state) {
    const std::vector<uint16_t> characters = MappedCharacters(2000);
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    FT_New_Face(library, kBenchFace, 0, &face);
    for (auto _ : state) {
        for (int size : kSizes) {
            // FreeType takes sizes in 1/64 point, and at 72 dpi a point is a pixel: 12 becomes
            // 768, or 12 pixels. Width 0 means the same as the height.
            FT_Set_Char_Size(face, 0, size * 64, 72, 72);
            for (uint16_t c : characters) {
                FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_HINTING);
                // Loading without the render flag leaves an outline; this call makes the bitmap.
                FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
                benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeRenderAlone)->Unit(benchmark::kMillisecond);

static void BM_RenderAndPack(benchmark::State& state) {
    BenchWorld();
    const std::vector<uint16_t> characters = MappedCharacters(2000);
    CountingDevice device;
    SetGfxDevice(&device);
    CountingFlush flush;
    // Declared after `flush`, so it is destroyed before the object it refers to.
    ScopedServiceInstall<FontTextureRebuildHooks> hooks(FontTextureRebuildHooksSlot(), flush);
    double used = 0, area = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new font for each iteration starts with no glyphs packed. A reused one would already
        // hold them all, and the loop would time lookups. Its creation is kept out of the timing.
        Font* font = NewBenchFont(16);
        state.ResumeTiming();
        for (int size : kSizes)
            font->RequestCharactersInTexture(characters.data(), int(characters.size()), size, 0,
                                             {});
        state.PauseTiming();
        const FontPackingState& p = font->GetPackingState();
        area = double(p.textureWidth) * p.textureHeight;
        used = 0;
        // The uv height is negative, hence the minus sign. In a 256 x 256 atlas, a rect of 0.0625
        // by -0.125 counts 16 * 32 = 512 pixels.
        for (const CharacterInfo& info : font->GetCharacterRects())
            used +=
                double(info.uv.width * p.textureWidth) * double(-info.uv.height * p.textureHeight);
        // Fetched while the font still exists, since the texture is a separate object to destroy.
        Texture* texture = font->GetTexture();
        DestroySingleObject(font);
        DestroySingleObject(texture);
        state.ResumeTiming();
    }
    // The device is local to this function, so the global pointer must be cleared before it goes
    // out of scope.
    SetGfxDevice(nullptr);
    state.counters["atlas_use"] = area > 0 ? used / area : 0;
    // Atlas use comes from the last iteration, while uploads and rebuilds are totals divided by
    // the iteration count. Pausing the timer does not pause these two counts.
    state.counters["uploads_per_run"] =
        benchmark::Counter(double(device.uploads), benchmark::Counter::kAvgIterations);
    state.counters["rebuilds_per_run"] =
        benchmark::Counter(double(flush.rebuilds), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RenderAndPack)->Unit(benchmark::kMillisecond);
