// The widget kit's panel on the headless device: 1,000 textured quads and 100 labels under one
// panel, rebuilt after one sprite changed (every quad is made again and uploaded), and a frame
// with nothing changed (nothing is rebuilt or uploaded). The baseline is the sprite renderer
// batching the same number of quads. Counters: draw calls and quads.
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Fonts/Font.h"
#include "Fonts/FontsModule.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "GfxDevice/ShaderProperties.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/ScriptBindings/MeshBindings.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"
#include "Sprites/SpriteRendererModule.h"
#include "Testing/EngineWorld.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "Text/TextModule.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/Texture2D.h"
#include "UI/Widgets/UIWidget.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Text/Font.h"
#include "engine-api/Textures/Texture2D.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeStart.h"

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <ios>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Also the first label depth: labels take depths from 1000 up, so this number decides both how
// many sprites are made and where the labels start in the depth order.
constexpr int kSprites = 1000;
constexpr int kLabels = 100;

// Callers that need a raw pointer write S(...).Get() inside the call itself. The temporary
// reference lives until the end of that full expression, so the pointer must not be stored beyond
// it.
ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}

// A file that cannot be opened is not reported here: the stream copy then adds nothing and the
// result is an empty string.
std::string ReadShader(const char* file) {
    std::ifstream in(std::string(VORN_UI_WIDGET_SHADERS_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A dynamic DejaVu Sans font at 12 pixels with its measured line spacing and ascent.
Font* NewDejaVuFont() {
    const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Fallback metrics, kept when FreeType cannot start or cannot open the face.
    float lineSpacing = 14.0f, ascent = 11.0f;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) {
        FT_Face face = nullptr;
        // The units_per_EM test runs only after the face has opened, and it keeps the two
        // divisions below from dividing by zero, since a face without scalable outlines can report
        // 0.
        if (FT_New_Face(library, path, 0, &face) == 0 && face->units_per_EM > 0) {
            // Converts font units to pixels at size 12. For example, a face with 2048 units per em
            // and a height of 2384 gives 2384 * 12 / 2048, about 13.97 pixels.
            lineSpacing = float(face->height) * 12.0f / float(face->units_per_EM);
            ascent = float(face->ascender) * 12.0f / float(face->units_per_EM);
        }
        // The face belongs to the library, so it has to be released before FT_Done_FreeType.
        if (face != nullptr)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    auto* font = static_cast<Font*>(
        CreateObjectFromClassID(ClassID_Font, 0, kMemBaseObject, kCreateObjectDefault));
    // Reset comes before the setters, so nothing it puts back can undo the values stored below.
    font->Reset();
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(12);
    font->SetLineSpacingValue(lineSpacing);
    font->SetAscent(ascent);
    std::ifstream in(path, std::ios::binary);
    // Copies the raw bytes of the whole font file with no whitespace skipping, which is why the
    // stream is opened in binary mode. If the file is absent the font data ends up empty.
    font->GetFontData().assign(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
    font->GetFontNames() = {"DejaVu Sans"};
    auto* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    // The texture, like the sizes, names and font bytes, is set before AwakeFromLoad, so the font
    // has all of them when it wakes.
    font->SetTexture(texture);
    font->AwakeFromLoad(kDefaultAwakeFromLoad);
    // The lookup result is dereferenced directly, so "Unlit/Text" must already be registered.
    // PanelScene registers it in its shader loop before it calls this function.
    Ondra::Material* material =
        Ondra::Material::CreateMaterial(*FindShaderByName("Unlit/Text"), kHideAndDontSave);
    FastPropertyName mainTex;
    mainTex.Init("_MainTex");
    // The material gets the same texture object as the font, so labels sample the texture that the
    // font itself holds.
    material->SetTexture(mainTex.index, texture);
    font->SetMaterial(material);
    return font;
}

// Member order matters because members are destroyed in reverse: the widget references go first,
// then the world, and last the device whose address the world's service callback installs.
struct PanelScene {
    NullGfxDevice device;
    std::unique_ptr<EngineWorld> world;
    ferrox::Ref<UIPanel> panel;
    ferrox::Ref<UIPanel> spritesOnly;
    std::vector<ferrox::Ref<UITexture>> sprites;
    std::vector<ferrox::Ref<UITexture>> plainSprites;
    int quads = 0;

    // The steps build on each other: bindings and runtime first, then the world with its modules,
    // then the script manager and the shaders, and only then the script objects that need all of
    // these.
    PanelScene() {
        AddScriptBindingRegistrations();
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses},
            {"UiWidgetsBench", &RegisterWidgetKitClasses}};
        ferrox::harness::StartRuntimeOrAbort(images,
                                             ferrox::harness::ClassLibrary::CoreAndServices);
        EngineWorldOptions options;
        options.modules = {&FerroxModule(),          &ScriptBindingsModule(),
                           &TextureBindingsModule(), &ShaderBindingsModule(),
                           &MeshesModule(),          &MeshBindingsModule(),
                           &FontsModule(),           &TextModule(),
                           &TextBindingsModule(),    &SpriteRendererModule()};
        // The callback captures this and hands out the address of the device member, so a
        // PanelScene must stay where it was built. ThePanelScene ensures that by keeping it in a
        // static.
        options.installServices = [this] {
            SetGfxDevice(&device);
            SetRealGfxDevice(&device);
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
        };
        world = std::make_unique<EngineWorld>(options);
        RegisterInternalCallsAndModules();
        auto* manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        // The names are set before AwakeFromLoad so that they are in place when the manager wakes.
        // The two image names registered above appear here with ".dll" added.
        manager->m_AssemblyNames = {"OndraEngine.dll", "", "UiWidgetsBench.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        // A mapper is made only when none is present, so one that is already installed keeps its
        // contents.
        if (GetScriptMapper() == nullptr)
            SetManagerInContext(kScriptMapper,
                                CreateObjectOfClass<ScriptMapper>(ScriptMapper::kClassID));
        for (const auto& [file, name] :
             {std::pair{"UI-TransparentColored.shader", "Unlit/Transparent Colored"},
              std::pair{"UI-Text.shader", "Unlit/Text"}}) {
            auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
            shader->SetScript(ReadShader(file));
            // The name given here is the one looked up later, by Shader::Find for the sprite
            // material and by FindShaderByName for the font, so the strings must match exactly.
            GetScriptMapper()->AddShader(shader, name);
        }

        // One 64 x 64 atlas of one sprite.
        auto texture = ferrox::New<OndraEngine::Texture2D>();
        texture->Ctor(64, 64);
        texture->Apply(false, false);
        auto material = OndraEngine::Material::New(
            OndraEngine::Shader::Find(S("Unlit/Transparent Colored").Get()).Get());
        material->set_mainTexture(texture.Get());
        auto font =
            OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(NewDejaVuFont()));

        panel = MakePanel("Panel", material.Get(), texture.Get(), font.Get(), kLabels, sprites);
        // A null font is fine here because the label count is 0 and the label loop, the only
        // reader of the font, never runs.
        spritesOnly = MakePanel("Sprites", material.Get(), texture.Get(), nullptr, 0, plainSprites);
        // Both panels are built once during setup. This keeps the first full build out of the
        // timed loops, and the draw calls exist before they are counted below.
        panel->Refresh();
        spritesOnly->Refresh();
        for (std::int32_t i = 0; i < panel->get_drawCallCount(); ++i)
            quads += panel->GetDrawCall(i)->get_vertexCount() / 4;
    }

    // Textures draw with their own texture: the headless device refuses the widget shaders, and
    // the fallback shader has no main texture to read back.
    static ferrox::Ref<UIPanel> MakePanel(const char* name, OndraEngine::Material* material,
                                          OndraEngine::Texture* texture, OndraEngine::Font* font,
                                          int labels, std::vector<ferrox::Ref<UITexture>>& made) {
        // The material, texture and font arrive as raw pointers. The caller's references keep them
        // alive during the call, and each widget is then given a reference of its own.
        auto root = OndraEngine::GameObject::New(S(name).Get());
        auto panel = root->AddComponent<UIPanel>();
        for (int i = 0; i < kSprites; ++i) {
            auto go = OndraEngine::GameObject::New(S("Sprite").Get());
            go->get_transform()->SetParent(root->get_transform().Get(), false);
            // Lays the sprites out 40 to a row, 20 units apart, with integer division giving the
            // row. Sprite 45 lands at (100, 20) and the last one, 999, at (780, 480). At 16 units
            // wide, neighbours do not overlap.
            go->get_transform()->set_localPosition(
                {float(i % 40) * 20.0f, float(i / 40) * 20.0f, 0.0f});
            auto sprite = go->AddComponent<UITexture>();
            sprite->set_material(ferrox::Ref<OndraEngine::Material>(material));
            sprite->set_mainTexture(ferrox::Ref<OndraEngine::Texture>(texture));
            sprite->set_width(16);
            sprite->set_height(16);
            // Depth equals the creation index, so no two sprites share a depth.
            sprite->set_depth(i);
            // The caller keeps these references so that a benchmark can mark single sprites as
            // changed.
            made.push_back(sprite);
        }
        for (int i = 0; i < labels; ++i) {
            auto go = OndraEngine::GameObject::New(S("Label").Get());
            go->get_transform()->SetParent(root->get_transform().Get(), false);
            // Ten labels to a row, 80 units apart: label 37 lands at (560, 60).
            go->get_transform()->set_localPosition(
                {float(i % 10) * 80.0f, float(i / 10) * 20.0f, 0.0f});
            auto label = go->AddComponent<UILabel>();
            label->set_trueTypeFont(ferrox::Ref<OndraEngine::Font>(font));
            label->set_fontSize(12);
            label->set_width(80);
            label->set_height(16);
            label->set_text(S("Gold 12,345"));
            // Label depths run from 1000 to 1099, above all the sprite depths, so labels and
            // sprites never interleave.
            label->set_depth(kSprites + i);
        }
        return panel;
    }
};

PanelScene& ThePanelScene() {
    // Built on the first call and shared by the benchmarks. The library may run a benchmark
    // function several times to settle its iteration count, and the static keeps the runtime and
    // the world from being set up again.
    static PanelScene scene;
    return scene;
}

void BM_PanelChangedFrame(benchmark::State& state) {
    PanelScene& scene = ThePanelScene();
    std::size_t i = 0;
    for (auto _ : state) {
        // Walks through the sprites in turn and wraps after the last, so the cost is not tied to
        // one position in the panel. The mark must come before Refresh, or the frame would have
        // nothing to rebuild.
        scene.sprites[i++ % scene.sprites.size()]->MarkAsChanged();
        scene.panel->Refresh();
    }
    state.counters["drawCalls"] = scene.panel->get_drawCallCount();
    // This was counted at setup from the draw calls' vertices, four to a quad, so it includes the
    // label quads as well as the 1,000 sprites.
    state.counters["quads"] = scene.quads;
}
BENCHMARK(BM_PanelChangedFrame)->Unit(benchmark::kMillisecond);

// Setup and the changed-frame loop both end with a Refresh, so no change is pending when this loop
// starts.
void BM_PanelUnchangedFrame(benchmark::State& state) {
    PanelScene& scene = ThePanelScene();
    for (auto _ : state)
        scene.panel->Refresh();
}
BENCHMARK(BM_PanelUnchangedFrame)->Unit(benchmark::kMillisecond);

// The same loop on the panel without labels. Compared with BM_PanelChangedFrame, it shows what the
// labels add to a rebuild.
void BM_SpritesOnlyPanelChangedFrame(benchmark::State& state) {
    PanelScene& scene = ThePanelScene();
    std::size_t i = 0;
    for (auto _ : state) {
        scene.plainSprites[i++ % scene.plainSprites.size()]->MarkAsChanged();
        scene.spritesOnly->Refresh();
    }
    state.counters["drawCalls"] = scene.spritesOnly->get_drawCallCount();
}
BENCHMARK(BM_SpritesOnlyPanelChangedFrame)->Unit(benchmark::kMillisecond);

void BM_SpritesOnlyPanelUnchangedFrame(benchmark::State& state) {
    PanelScene& scene = ThePanelScene();
    for (auto _ : state)
        scene.spritesOnly->Refresh();
}
BENCHMARK(BM_SpritesOnlyPanelUnchangedFrame)->Unit(benchmark::kMillisecond);

// The sprite renderer batching as many one-quad sprites as the panel draws quads.
struct SpriteScene {
    std::vector<BatchItem> items;
    ChannelAssigns channels;
    // Needs the engine world to exist, since it creates engine objects. The benchmark below
    // therefore calls ThePanelScene first.
    explicit SpriteScene(int count) {
        auto* sprite = static_cast<Sprite*>(
            CreateObjectFromClassID(ClassID_Sprite, 0, kMemBaseObject, kCreateObjectDefault));
        sprite->SetRect(Rectf(0, 0, 16, 16));
        SpriteRenderData& data = sprite->GetRenderDataForEdit();
        // A 16 x 16 quad centred on the origin, the same size as a panel sprite. The index list
        // makes two triangles that share the diagonal from corner 0 to corner 2.
        data.vertices = {
            {{-8, -8, 0}, {0, 0}}, {{8, -8, 0}, {1, 0}}, {{8, 8, 0}, {1, 1}}, {{-8, 8, 0}, {0, 1}}};
        data.indices = {0, 1, 2, 0, 2, 3};
        channels.Bind(kShaderChannelVertex, 0);
        channels.Bind(kShaderChannelColor, 1);
        channels.Bind(kShaderChannelTexCoord0, 2);
        for (int i = 0; i < count; ++i) {
            ::GameObject* go = CreateGameObject("Sprite", "Transform", "SpriteRenderer", nullptr);
            // The same 40-column grid as the panel's sprites, continued for as many rows as the
            // count needs.
            static_cast<Transform*>(go->GetTransformComponent())
                ->SetPosition(Vector3f(float(i % 40) * 20.0f, float(i / 40) * 20.0f, 0));
            auto* r = static_cast<SpriteRenderer*>(
                go->QueryComponentExactClass(SpriteRenderer::kClassID));
            r->SetSprite(PPtr<Sprite>(sprite));
            r->GetWorldAABB();
            BatchItem item{};
            // The item stores its own copy of the 16 matrix values, so moving a transform later
            // would not change what is drawn.
            std::copy(r->GetWorldMatrix().m_Data, r->GetWorldMatrix().m_Data + 16, item.matrix);
            item.renderer = r;
            item.transformType = r->GetTransformType();
            items.push_back(item);
        }
    }
};

void BM_SpriteRendererSameQuads(benchmark::State& state) {
    PanelScene& scene = ThePanelScene();
    // Static for the same reason as the panel scene. The count is taken from the panel only the
    // first time through.
    static SpriteScene sprites(scene.quads);
    for (auto _ : state)
        SpriteRenderer::RenderMultiple(sprites.items.data(), int(sprites.items.size()),
                                       sprites.channels);
    state.counters["quads"] = scene.quads;
}
BENCHMARK(BM_SpriteRendererSameQuads)->Unit(benchmark::kMillisecond);

} // namespace

// Defines main, so it has to stand outside the anonymous namespace.
BENCHMARK_MAIN();
