// A chat row's height measured for 100, 1,000 and 5,000 messages (the wrapped line count of
// each text in DejaVu Sans at the rows' font size and label width, as the message list measures
// every row without a view), against Pango's line count of the same texts at the same font,
// size and width. Counter "us/message": microseconds per message; "lines": the lines counted.
// Booted through the engine fixture of the engine-api tests, outside any test.
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Fonts/Font.h"
#include "Fonts/FontsModule.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "Text/TextModule.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturesModule.h"
#include "UI/Screens/Common/Chat/ChatItems.h"
#include "engine-api/Objects/ScriptableObject.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <pango/pangoft2.h>

#include <fstream>
#include <ios>
#include <iterator>
#include <string>
#include <vector>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "ChatRowMeasureBench",
        [](ferrox::Image&) {},
        nullptr,
        {&FontsModule(), &TexturesModule(), &TextureBindingsModule(), &TextModule(),
         &TextBindingsModule(), &CameraModule(), &CameraBindingsModule()}};
    return image;
}

namespace {

namespace C = Vorn::Tarnwick::UIIoC::Game::Common::Chat;
using Row = C::ChatItemView;

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Boot : EngineApiTest {
    static void Once() {
        static const bool booted = (SetUpTestSuite(), true);
        static_cast<void>(booted);
    }
    void TestBody() override {}
};

// A dynamic DejaVu Sans font at `size` pixels with the face's own line metrics (as the line
// count tests make it).
ferrox::Ref<OndraEngine::Font> DejaVuFont(int size) {
    float lineSpacing = 0.0f, ascent = 0.0f;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, kDejaVu, 0, &face) == 0 && face->units_per_EM > 0) {
            const float scale = float(size) / float(face->units_per_EM);
            lineSpacing = float(face->height) * scale;
            ascent = float(face->ascender) * scale;
        }
        if (face != nullptr)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    auto* font = static_cast<Font*>(
        CreateObjectFromClassID(ClassID_Font, 0, kMemBaseObject, kCreateObjectDefault));
    font->Reset();
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(size);
    font->SetLineSpacingValue(lineSpacing);
    font->SetAscent(ascent);
    std::ifstream in(kDejaVu, std::ios::binary);
    font->GetFontData().assign(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
    font->GetFontNames() = {"DejaVu Sans"};
    auto* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    font->SetTexture(texture);
    font->AwakeFromLoad(kDefaultAwakeFromLoad);
    return OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(font));
}

// Chat-like ASCII texts of 1 to about 13 lines at the row's width (8 on average), each one
// different.
std::vector<std::string> Texts(int count) {
    static const char* const words[] = {"meet",   "at",       "the",       "harbour", "nine",
                                        "bring",  "keycards", "radio",     "convoy",  "leaves",
                                        "north",  "gate",     "agents",    "package", "border",
                                        "report", "every",    "checkpoint"};
    constexpr int kWords = sizeof words / sizeof words[0];
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        const int length = 2 + (i * 7919) % 60; // 2 to 61 words
        std::string text;
        for (int w = 0; w < length; ++w) {
            if (w > 0)
                text += ' ';
            text += words[(i + w * 5) % kWords];
        }
        text += ' ';
        text += std::to_string(i);
        texts.push_back(std::move(text));
    }
    return texts;
}

void BM_RowLineCount(benchmark::State& state) {
    Boot::Once();
    const auto font = DejaVuFont(Row::LabelFontSize);
    std::vector<ferrox::StringRef> texts;
    for (const std::string& text : Texts(static_cast<int>(state.range(0))))
        texts.push_back(ferrox::NewString(text));
    std::int64_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (const ferrox::StringRef& text : texts)
            lines += C::CountChatLines(font.Get(), text.Get(), Row::LabelWidth, Row::LabelFontSize,
                                       Row::LabelLineSpacing);
        benchmark::DoNotOptimize(lines);
    }
    state.counters["us/message"] = benchmark::Counter(
        1e-6 * static_cast<double>(texts.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_RowLineCount)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Pango's layout made once and given each text in turn (its cheapest use).
void BM_PangoLineCount(benchmark::State& state) {
    const auto texts = Texts(static_cast<int>(state.range(0)));
    PangoFontMap* map = pango_ft2_font_map_new();
    pango_ft2_font_map_set_resolution(PANGO_FT2_FONT_MAP(map), 72, 72);
    PangoContext* context = pango_font_map_create_context(map);
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* description = pango_font_description_from_string("DejaVu Sans");
    pango_font_description_set_absolute_size(description, Row::LabelFontSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    pango_layout_set_width(layout, Row::LabelWidth * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    std::int64_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (const std::string& text : texts) {
            pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
            lines += pango_layout_get_line_count(layout);
        }
        benchmark::DoNotOptimize(lines);
    }
    state.counters["us/message"] = benchmark::Counter(
        1e-6 * static_cast<double>(texts.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["lines"] = static_cast<double>(lines);
    pango_font_description_free(description);
    g_object_unref(layout);
    g_object_unref(context);
    g_object_unref(map);
}
BENCHMARK(BM_PangoLineCount)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
