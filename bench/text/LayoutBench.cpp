// TextLayout::Run on a 10,000-character paragraph wrapped at 400 pixels, plain and with rich
// text, against HarfBuzz shaping the same text with FreeType (goal: at least as fast).
#include "BenchWorld.h"

#include "Text/TextLayout.h"

#include <benchmark/benchmark.h>

#include <hb-ft.h>
#include <hb.h>

namespace {

// Tags go by position: with k = 5 the word is bold, with k = 7 it is coloured, and with k = 35 it
// is bold because the first test wins. Tag characters count towards the 10,000, so the rich text
// has fewer visible letters.
std::u16string Paragraph(bool rich) {
    const std::u16string words[] = {u"agent ",     u"dossier ",    u"cipher ", u"handler ",
                                    u"safehouse ", u"extraction ", u"asset ",  u"network "};
    std::u16string text;
    for (int k = 0; text.size() < 10000; ++k) {
        const std::u16string& w = words[k % 8];
        if (rich && k % 5 == 0)
            text += u"<b>" + w + u"</b>";
        else if (rich && k % 7 == 0)
            text += u"<color=#ff8800>" + w + u"</color>";
        else
            text += w;
    }
    // The loop ends at the first size of 10,000 or more, so this only trims, and it can cut
    // through a word or a tag.
    text.resize(10000);
    return text;
}

void RunLayout(benchmark::State& state, bool rich) {
    Font* font = NewBenchFont(16);
    const std::u16string text = Paragraph(rich);
    const UTF16String string(reinterpret_cast<const uint16_t*>(text.data()), int(text.size()));
    // Four vertices for each UTF-16 unit and four more: 40,004 for 10,000 units.
    std::vector<TextVertex> vertices(text.size() * 4 + 4);
    TextLayoutSettings settings;
    settings.extent = Vector2f(400, 1e9f);
    settings.richText = rich;
    {
        // One untimed layout first, so that work done only on the font's first use stays out of
        // the measurement.
        TextLayout warm(string, *font, ColorRGBA32(255, 255, 255, 255), settings, vertices);
        warm.Prepare();
        warm.Run();
    }
    for (auto _ : state) {
        // A layout is built anew in each iteration, so construction and Prepare are timed along
        // with Run; only the vertex buffer is reused.
        TextLayout layout(string, *font, ColorRGBA32(255, 255, 255, 255), settings, vertices);
        layout.Prepare();
        benchmark::DoNotOptimize(layout.Run());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

} // namespace

static void BM_TextLayoutPlain(benchmark::State& state) {
    RunLayout(state, false);
}
BENCHMARK(BM_TextLayoutPlain)->Unit(benchmark::kMicrosecond);

static void BM_TextLayoutRich(benchmark::State& state) {
    RunLayout(state, true);
}
BENCHMARK(BM_TextLayoutRich)->Unit(benchmark::kMicrosecond);

static void BM_HarfBuzzShape(benchmark::State& state) {
    const std::u16string text = Paragraph(false);
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    FT_New_Face(library, kBenchFace, 0, &face);
    // The size is in 64ths of a point, and at 72 dpi a point is a pixel: 16 pixels, the size given
    // to NewBenchFont.
    FT_Set_Char_Size(face, 0, 16 * 64, 72, 72);
    hb_font_t* font = hb_ft_font_create_referenced(face);
    hb_buffer_t* buffer = hb_buffer_create();
    for (auto _ : state) {
        // Clearing also drops the guessed script and direction, so they are guessed again in each
        // iteration.
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()),
                            int(text.size()), 0, int(text.size()));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font, buffer, nullptr, 0);
        unsigned count = 0;
        benchmark::DoNotOptimize(hb_buffer_get_glyph_positions(buffer, &count));
    }
    hb_buffer_destroy(buffer);
    // The font holds a reference to the face and must go before the library, which destroys its
    // remaining faces.
    hb_font_destroy(font);
    FT_Done_FreeType(library);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_HarfBuzzShape)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
