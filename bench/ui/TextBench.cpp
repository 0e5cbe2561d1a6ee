// 200 texts whose strings change every frame: each text gets a new string and fills its vertex
// list (the text generator lays it out, the vertices are scaled into the rect), against the
// engine's native text generator laying out the same strings in the same font and settings and
// copying its vertices out. Goal: the texts within 1.3 times the native generator. Booted
// through the engine fixture of the engine-api tests (its suite set-up), outside any test.
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "EngineApiTest.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/TexturesModule.h"

#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Fonts/Font.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "Text/TextGenerator.h"
#include "Text/TextModule.h"
#include "Textures/Texture2D.h"

#include "engine-api/Objects/GameObject.h"
#include "engine-api/UI/Canvas.h"
#include "engine-api/UI/CanvasRenderer.h"
#include "engine-api/UI/RectTransform.h"
#include "engine-api/UI/Text.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <ios>
#include <iterator>
#include <string>
#include <vector>

namespace {
void NoClasses(ferrox::Image&) {}
} // namespace

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{"UITextBenchGame",
                                          &NoClasses,
                                          nullptr,
                                          {&TextModule(), &TextBindingsModule(), &TexturesModule(),
                                           &TextureBindingsModule(), &CameraModule(),
                                           &CameraBindingsModule()}};
    return image;
}

namespace {

using ferrox::Ref;
using OndraEngine::GameObject;
using OndraEngine::RectTransform;
using OndraEngine::Vector2;

constexpr int kTexts = 200;
constexpr int kStrings = 4000;

struct Boot : EngineApiTest {
    static void Once() {
        // The comma operator runs its parts left to right, so the text bindings are registered
        // before the suite set-up starts. The static initializer runs them once; later calls find
        // it done and skip both.
        static const bool booted = (RegisterTextBindings(), SetUpTestSuite(), true);
        static_cast<void>(booted);
    }
    void TestBody() override {}
};

::Font* DejaVuSans(int size) {
    auto* font = static_cast<::Font*>(
        CreateObjectFromClassID(ClassID_Font, 0, kMemBaseObject, kCreateObjectDefault));
    // The font and its texture are filled by hand and then woken: size, file bytes, name list and
    // texture are all in place before AwakeFromLoad runs. A field set after that call would come
    // too late for whatever the wake-up reads.
    font->Reset();
    font->SetConvertCase(::Font::kDynamicFont);
    font->SetFontSize(size);
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    // The whole file goes into the font as raw bytes. If it can't be opened, the stream yields
    // nothing and the font data ends up empty, with no error raised here.
    font->GetFontData().assign(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
    font->GetFontNames() = {"Bench"};
    auto* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    font->SetTexture(texture);
    font->AwakeFromLoad(kDefaultAwakeFromLoad);
    return font;
}

// Both benchmarks read this one scene, so the texts and the native generator work on the same font
// object and the same characters.
struct TextScene {
    ::Font* font = nullptr;
    Ref<GameObject> root;
    std::vector<Ref<OndraEngine::UI::Text>> texts;
    std::vector<std::string> strings;
    // Entry i holds the same characters as strings[i]. They are made up front so that the timed
    // loop hands over ready strings and doesn't pay for creating them.
    std::vector<ferrox::StringRef> scriptStrings;
    Ref<OndraEngine::UI::VertexList> vbo;

    TextScene() {
        Boot::Once();
        gGraphicsCaps.maxTextureSize = 4096;
        font = DejaVuSans(16);
        auto scriptFont = Ref<OndraEngine::Font>(
            static_cast<OndraEngine::Font*>(GetScriptingWrapperForObject(font)));
        root = GameObject::New(S("canvas").Get());
        Ref<RectTransform> rootRect = root->AddComponent<RectTransform>();
        root->AddComponent<OndraEngine::Canvas>();
        for (int i = 0; i < kTexts; ++i) {
            Ref<GameObject> go = GameObject::New(S("text").Get());
            Ref<RectTransform> rect = go->AddComponent<RectTransform>();
            rect->SetParent(rootRect.Get(), false);
            rect->set_sizeDelta(Vector2(240.0f, 30.0f));
            go->AddComponent<OndraEngine::CanvasRenderer>();
            Ref<OndraEngine::UI::Text> text = go->AddComponent<OndraEngine::UI::Text>();
            text->set_font(scriptFont.Get());
            text->set_fontSize(16);
            texts.push_back(text);
        }
        for (int i = 0; i < kStrings; ++i) {
            // The factor 7919 scatters the agent number: i = 13 gives 102947 % 100000 = 2947,
            // hence "Agent 2947 scored 13". The largest product, 3999 * 7919 = 31,668,081, fits an
            // int. The score at the end is i itself, so no two strings are equal.
            strings.push_back("Agent " + std::to_string(i * 7919 % 100000) + " scored " +
                              std::to_string(i));
            scriptStrings.push_back(ferrox::NewString(strings.back().c_str()));
        }
        vbo = OndraEngine::UI::VertexList::New();
    }
};

TextScene& Scene() {
    // Built on the first call, which both benchmarks make ahead of their timed loop, then kept
    // until the program exits.
    static TextScene scene;
    return scene;
}

void BM_TextsChangingEveryFrame(benchmark::State& state) {
    TextScene& scene = Scene();
    int next = 0;
    for (auto _ : state) {
        for (auto& text : scene.texts) {
            text->set_text(scene.scriptStrings[next].Get());
            // The index runs on across frames. Text 0 gets strings 0, 200, 400 and so on, and with
            // 4000 strings for 200 texts it sees its first string again only after 20 frames, so
            // its string differs from the one of the frame before.
            next = (next + 1) % kStrings;
            // The list is shared by all texts and emptied before each fill, so the count read
            // after the inner loop is that of the last text alone.
            scene.vbo->Clear();
            text->OnFillVBO(scene.vbo.Get());
        }
        benchmark::DoNotOptimize(scene.vbo->Count());
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_TextsChangingEveryFrame)->Unit(benchmark::kMillisecond);

void BM_NativeGeneratorSameStrings(benchmark::State& state) {
    TextScene& scene = Scene();
    // One generator per text, so each keeps its own state from frame to frame as the texts do. The
    // size of 16 and the 240 by 30 extents below repeat the scene's font size and rects; change
    // them together.
    std::vector<TextGenerator> generators(kTexts);
    std::vector<TextVertex> out;
    TextGenerationSettings settings;
    settings.fontSize = 16;
    settings.richText = true;
    settings.generationExtents = Vector2f(240.0f, 30.0f);
    settings.pivot = Vector2f(0.5f, 0.5f);
    int next = 0;
    for (auto _ : state) {
        for (TextGenerator& generator : generators) {
            generator.Populate(scene.strings[next].c_str(), scene.font, settings);
            next = (next + 1) % kStrings;
            // Copies only the first VertexCount() vertices. The vector keeps its capacity between
            // calls, so once it has held the longest result the copy no longer allocates.
            out.assign(generator.Vertices().begin(),
                       generator.Vertices().begin() + generator.VertexCount());
        }
        benchmark::DoNotOptimize(out.data());
    }
    // An item is one text, here and in the benchmark above, so the two items-per-second figures
    // can be compared directly.
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_NativeGeneratorSameStrings)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
