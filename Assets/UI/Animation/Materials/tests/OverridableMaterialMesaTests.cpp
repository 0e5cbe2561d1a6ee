// Overridable widgets drawn by a panel on the OpenGL ES 2.0 device over Mesa's software
// rasteriser: overrides take a widget out of its batch and back, the shader data the textured
// label and the masked texture write into their vertex colours (drawn with a test shader that
// shows the vertex colour as it is), and the components that install overrides.
#include "../../../../../Runtime/GfxDevice/GLES20/tests/GLES20TestSupport.h"

#include "Camera/RenderManager.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Fonts/Font.h"
#include "Fonts/FontsModule.h"
#include "GfxDevice/ShaderProperties.h"
#include "Lights/LightsModule.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/ScriptBindings/MeshBindings.h"
#include "Scene/DelayedCallManager.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Testing/EngineWorld.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "Text/TextModule.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/Texture2D.h"
#include "UI/Animation/Materials/CustomWidgets.h"
#include "UI/Animation/Materials/MaterialComponents.h"
#include "UI/Animation/Materials/MaterialsRegistration.h"
#include "UI/Animation/Materials/UIShaderResources.h"
#include "UI/Framework/SmallWidgets/SmallWidgets.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIGeometry.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Text/Font.h"
#include "engine-api/Textures/Texture2D.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using OndraEngine::Color;
using OndraEngine::Vector3;
using Vorn::UIAnimation::CustomLabelMaterial;
using Vorn::UIAnimation::CustomSpriteMaterial;
using Vorn::UIAnimation::QuadWidget;
using Vorn::UIAnimation::UILabelCustom;
using Vorn::UIAnimation::UILabelTexturedCustom;
using Vorn::UIAnimation::UISpriteCustom;
using Vorn::UIAnimation::UITextureCustom;
using Vorn::UIAnimation::UITextureMaskedCustom;
using Pixel = std::array<int, 4>;
using Picture = std::vector<Pixel>; // rows from the bottom

// Both names must match what SetUp adds to the script mapper, because MaterialOf finds its shader
// by name alone.
const char* kPlainShader = "Unlit/Transparent Colored";
const char* kVertexColourShader = "Test/Vertex Colour";

// Shows the vertex colour as it is, opaque: what a widget wrote into its colours.
const char* kVertexColourShaderText = R"(Shader "Test/Vertex Colour" {
    Properties { _MainTex ("Base", 2D) = "white" {} }
    SubShader {
        Pass {
            Cull Off
            ZWrite Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "color" Color
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 xlv_COLOR;
void main() {
    gl_FragColor = vec4(xlv_COLOR.rgb, 1.0);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
})";

// Returns the whole file as one string. A file that can't be opened gives an empty string rather
// than an error, so the caller's check on SetScript is the first place where a wrong path can
// show.
std::string ReadShader(const char* directory, const char* file) {
    std::ifstream in(std::string(directory) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
std::string ReadWidgetShader(const char* file) {
    return ReadShader(VORN_UI_WIDGET_SHADERS_DIR, file);
}

// The library's own shaders, by the names the shader players find them by.
const std::pair<const char*, const char*> kAnimationShaders[] = {
    {"UI-Colored-Highlight.shader", "Pelt/UI/UI-Colored-Highlight"},
    {"UI-Colored-HighlightAnimated.shader", "Pelt/UI/UI-Colored-HighlightAnimated"},
    {"UI-Colored-Selflum.shader", "Pelt/UI/UI-Colored-Selflum"},
    {"UI-MaskTransition.shader", "Pelt/UI/UI-MaskTransition"},
    {"UI-Colored-DistortionTexture.shader", "Pelt/UI/UI-Colored-DistortionTexture"},
    {"UI-Colored-Text-DistortionTexture.shader", "Pelt/UI/UI-Colored-Text-DistortionTexture"}};

ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}

// "" when the call returns, else "<exception class>: <message>".
std::string Raised(const std::function<void()>& call) {
    // Script exceptions alone are turned into text; a C++ exception of another type passes through
    // to the test framework and fails the test there.
    try {
        call();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName() + ": " + ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

// Fills the second script image of the suite. AlternateMaterial and its per-control record are
// registered here one by one, the record under its nested name, next to the two calls that
// register whole groups of classes.
void RegisterTestImage(ferrox::Image& image) {
    RegisterWidgetKitClasses(image);
    Vorn::UIAnimation::RegisterOverridableMaterialClasses(image);
    ferrox::RegisterClass<AlternateMaterialControlInfo>(image, "", "AlternateMaterial/ControlInfo");
    ferrox::RegisterClass<AlternateMaterial>(image, "");
}

// A dynamic DejaVu Sans font drawing with the text shader, measured as the data-folder writer
// measures fonts.
Font* NewDejaVuFont(int size) {
    // The same file is read twice: FreeType opens it for the line metrics, and further down its
    // raw bytes become the font's own data.
    const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Both metrics stay 0 when FreeType fails to start or to open the file, which the expectation
    // on lineSpacing then reports.
    float lineSpacing = 0.0f, ascent = 0.0f;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, path, 0, &face) == 0 && face->units_per_EM > 0) {
            // Turns font units into pixels. With 2048 units to the em and size 12 the scale is
            // about 0.00586, so a height of 2384 units would give a line spacing of about 13.97.
            const float scale = float(size) / float(face->units_per_EM);
            lineSpacing = float(face->height) * scale;
            ascent = float(face->ascender) * scale;
        }
        // The face is still null when FT_New_Face failed, and it has to be released before the
        // library that owns it.
        if (face != nullptr)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    EXPECT_GT(lineSpacing, 0.0f);
    auto* font = static_cast<Font*>(
        CreateObjectFromClassID(ClassID_Font, 0, kMemBaseObject, kCreateObjectDefault));
    font->Reset();
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(size);
    font->SetLineSpacingValue(lineSpacing);
    font->SetAscent(ascent);
    std::ifstream in(path, std::ios::binary);
    font->GetFontData().assign(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
    font->GetFontNames() = {"DejaVu Sans"};
    // An empty texture shared by the font and its material: what the font puts into it is what the
    // material samples as _MainTex.
    auto* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    font->SetTexture(texture);
    // Runs after the size, metrics, data and texture are in place, so the font wakes with its
    // complete state.
    font->AwakeFromLoad(kDefaultAwakeFromLoad);
    // The result of the shader lookup is dereferenced unchecked, so "Unlit/Text" must already be
    // in the script mapper. Call this from a test body, after SetUp has added the shaders.
    Ondra::Material* material =
        Ondra::Material::CreateMaterial(*FindShaderByName("Unlit/Text"), kHideAndDontSave);
    FastPropertyName mainTex;
    mainTex.Init("_MainTex");
    material->SetTexture(mainTex.index, texture);
    font->SetMaterial(material);
    return font;
}

// Gives each test a fresh engine world with an orthographic camera looking at one UIPanel. Tests
// hang widgets under the panel with Child or AddSprite, then call Draw, which refreshes the panel,
// renders a frame and reads the display back as a Picture. The script runtime is started per suite
// rather than per test, while the managers, shaders and scene are built in SetUp and taken down in
// TearDown.
class OverridableMaterialMesaTest : public GLES20DeviceTest {
protected:
    // The derived fixtures inherit this function, so the test framework runs it again for each of
    // their suites in the same process.
    static void SetUpTestSuite() {
        // The bindings have to be announced before the runtime starts with the two images below.
        AddScriptBindingRegistrations();
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses},
            {"UiAnimationMaterialsMesa", &RegisterTestImage}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
    }
    // Order matters here: the graphics device comes first, then the engine world, then the script
    // manager, then the mapper that holds the shaders, and last the script objects that need all
    // of them.
    void SetUp() override {
        GLES20DeviceTest::SetUp();
        EngineWorldOptions options;
        options.modules = {
            &FerroxModule(),         &ScriptBindingsModule(), &TextureBindingsModule(),
            &ShaderBindingsModule(), &MeshesModule(),         &MeshBindingsModule(),
            &CameraBindingsModule(), &LightsModule(),         &FontsModule(),
            &TextModule(),           &TextBindingsModule()};
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        RegisterInternalCallsAndModules();
        {
            // Captures the log just while the script manager loads; the capture that lasts for the
            // test is created further down.
            EngineLogCapture quiet;
            manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
            manager->m_AssemblyNames = {"OndraEngine.dll", "", "UiAnimationMaterialsMesa.dll"};
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        }
        // The mapper is created when the world has none. The member stays null otherwise, and
        // TearDown uses that to decide whether the context entry is its own to clear.
        if (GetScriptMapper() == nullptr) {
            mapper = CreateObjectOfClass<ScriptMapper>(ScriptMapper::kClassID);
            SetManagerInContext(kScriptMapper, mapper);
        }
        // Components destroy their materials at the end of the frame.
        delayedCalls = CreateGameManagerFromCode(DelayedCallManager::kClassID);
        SetManagerInContext(kDelayedCallManager, delayedCalls);
        // The three shaders the tests name directly. The vertex colour shader comes from the
        // string above, the other two from the widget shader directory.
        const std::pair<std::string, const char*> shaders[] = {
            {ReadWidgetShader("UI-TransparentColored.shader"), kPlainShader},
            {ReadWidgetShader("UI-Text.shader"), "Unlit/Text"},
            {kVertexColourShaderText, kVertexColourShader}};
        for (const auto& [text, name] : shaders) {
            auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
            // The text must parse before the shader goes into the mapper; the assertion ends SetUp
            // at the first one that does not, naming it.
            ASSERT_TRUE(shader->SetScript(text)) << name;
            GetScriptMapper()->AddShader(shader, name);
        }
        for (const auto& [file, name] : kAnimationShaders) {
            auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
            ASSERT_TRUE(shader->SetScript(ReadShader(VORN_UI_ANIMATION_SHADERS_DIR, file))) << file;
            // The name inside the shader text must equal the name it is filed under, or a lookup
            // by name would disagree with what the file declares.
            EXPECT_EQ(shader->GetScriptClassName(), name);
            GetScriptMapper()->AddShader(shader, name);
        }
        // The camera draws into this rectangle, which covers the whole kSize by kSize display that
        // Draw reads back.
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        log = std::make_unique<EngineLogCapture>();

        // One unit a pixel, the panel's origin at the centre of the display.
        auto eye = OndraEngine::GameObject::New(S("Eye").Get());
        camera = eye->AddComponent<OndraEngine::Camera>();
        camera->set_orthographic(true);
        // The orthographic size is half the visible height, so kSize / 2 shows kSize units on
        // kSize pixels. On the 16 pixel display the tests count on, world x = 0 falls on the edge
        // between columns 7 and 8.
        camera->set_orthographicSize(kSize / 2.0f);
        camera->set_nearClipPlane(0.1f);
        camera->set_farClipPlane(10.0f);
        camera->set_clearFlags(OndraEngine::CameraClearFlags::SolidColor);
        // Black is what the tests treat as background when they look for covered pixels.
        camera->set_backgroundColor(Color(0, 0, 0, 1));
        // The widgets lie at z = 0, five units in front of the camera and so between the clip
        // planes at 0.1 and 10.
        eye->get_transform()->set_position(Vector3(0, 0, -5));
        auto root = OndraEngine::GameObject::New(S("Panel").Get());
        panel = root->AddComponent<UIPanel>();
    }
    // Undoes SetUp in reverse. The script references and the log capture go first, while the world
    // still exists, and the device goes last.
    void TearDown() override {
        camera = nullptr;
        panel = nullptr;
        log.reset();
        ResetLastScriptPass();
        if (mapper != nullptr) {
            SetManagerInContext(kScriptMapper, nullptr);
            mapper = nullptr;
        }
        // The context entry is cleared before the manager is destroyed, so that a lookup in
        // between can't return a dead object.
        SetManagerInContext(kDelayedCallManager, nullptr);
        DestroySingleObject(delayedCalls);
        DestroySingleObject(manager);
        world.reset();
        GLES20DeviceTest::TearDown();
    }

    // Builds a texture from w * h colours, listed row by row from y = 0. For a 2 x 1 texture the
    // first colour is at x = 0 and the second at x = 1. The list must hold at least w * h entries,
    // as the index is not checked.
    static ferrox::Ref<OndraEngine::Texture2D> Texture(int w, int h,
                                                       const std::vector<Color>& pixels) {
        auto texture = ferrox::New<OndraEngine::Texture2D>();
        texture->Ctor(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                texture->SetPixel(x, y, pixels[size_t(y * w + x)]);
        // Point filtering keeps the step between neighbouring texels sharp, so a drawn pixel shows
        // one texel's colour and not a blend.
        texture->set_filterMode(OndraEngine::FilterMode::Point);
        texture->Apply(false, false);
        return texture;
    }
    // Makes a new material on each call, so two calls with the same arguments give two materials
    // that the identity checks can tell apart. The texture may be null for shaders that don't
    // sample one.
    static ferrox::Ref<OndraEngine::Material> MaterialOf(const char* shaderName,
                                                         OndraEngine::Texture* texture) {
        auto shader = OndraEngine::Shader::Find(S(shaderName).Get());
        EXPECT_TRUE(OndraEngine::IsAlive(shader)) << shaderName;
        auto material = OndraEngine::Material::New(shader.Get());
        material->set_mainTexture(texture);
        return material;
    }
    // Creates an object under the panel, which is how its widget comes to be drawn by that panel.
    // The position is set after the parent, so x and y are units from the panel's origin, the
    // centre of the display.
    ferrox::Ref<OndraEngine::GameObject> Child(const char* name, float x = 0, float y = 0) {
        auto go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(panel->get_transform().Get(), false);
        go->get_transform()->set_localPosition(Vector3(x, y, 0));
        return go;
    }
    // An atlas of one 1 x 1 sprite "dot" over a texture of that colour.
    ferrox::Ref<UIAtlas> Atlas(Color colour) {
        auto texture = Texture(1, 1, {colour});
        // The atlas lives on the panel's own object, and each call adds another atlas component
        // with its own texture and material.
        auto atlas = panel->get_gameObject()->AddComponent<UIAtlas>();
        atlas->set_spriteMaterial(MaterialOf(kPlainShader, texture.Get()));
        atlas->mSprites = System::Collections::Generic::List<ferrox::Ref<UISpriteData>>::New();
        auto dot = ferrox::New<UISpriteData>();
        dot->name = S("dot");
        // One by one pixel matches the texture, so the sprite stretches a single colour over
        // whatever size the widget has.
        dot->width = 1;
        dot->height = 1;
        atlas->mSprites->Add(dot);
        return atlas;
    }
    // Places a square sprite with its centre at x, y. Size 4 at x = -5 spans -7 to -3, which are
    // display columns 1 to 4. Depth decides the drawing order, and with it which sprites can share
    // a draw call.
    ferrox::Ref<UISpriteCustom> AddSprite(UIAtlas* atlas, float x, float y, int size, int depth) {
        auto sprite = Child("Sprite", x, y)->AddComponent<UISpriteCustom>();
        sprite->set_atlas(ferrox::Ref<UIAtlas>(atlas));
        sprite->set_spriteName(S("dot"));
        sprite->set_width(size);
        sprite->set_height(size);
        sprite->set_depth(depth);
        return sprite;
    }
    // Refresh has to come before the render, since it brings the draw calls up to date with
    // changes made to the widgets. Pixels are read after the frame is presented, row by row from
    // the bottom, which is the order At relies on.
    Picture Draw() {
        panel->Refresh();
        device->BeginFrame();
        camera->Render();
        device->EndFrame();
        device->PresentFrame();
        Picture picture;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                picture.push_back(DisplayPixel(x, y));
        return picture;
    }
    // Column x of row y, with row 0 at the bottom. Both must lie in 0 to kSize - 1, as the index
    // is not checked.
    Pixel At(const Picture& picture, int x, int y) { return picture[size_t(y * kSize + x)]; }

    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> log;
    FerroxManager* manager = nullptr;
    // Null unless SetUp had to create the mapper itself.
    ScriptMapper* mapper = nullptr;
    Object* delayedCalls = nullptr;
    ferrox::Ref<OndraEngine::Camera> camera;
    ferrox::Ref<UIPanel> panel;
};

// The tests compare these exactly, alpha included, with no tolerance; that works because each
// channel is 0 or 255 and needs no rounding.
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};

// Three sprites of one atlas start in a single draw call. Overriding the middle one splits them
// into three calls, because the right sprite lies above it in depth and can't join the left one
// across it. Clearing the override must merge them again.
TEST_F(OverridableMaterialMesaTest, AnOverrideDrawsASpriteAloneAndItsRemovalPutsItBack) {
    auto atlas = Atlas(Color(0, 0, 1, 1));
    auto left = AddSprite(atlas.Get(), -5, 0, 4, 0);
    auto middle = AddSprite(atlas.Get(), 0, 0, 4, 1);
    auto right = AddSprite(atlas.Get(), 5, 0, 4, 2);
    Picture picture = Draw();
    ASSERT_EQ(panel->get_drawCallCount(), 1);
    EXPECT_EQ(At(picture, 8, 8), kBlue);
    // Not drawn with another material before the override; drawn with the call's copy.
    EXPECT_EQ(middle->get_dynamicMaterial().Get(),
              panel->GetDrawCall(0)->get_dynamicMaterial().Get());

    // The override differs from the atlas material in its texture alone, so the colour of the
    // middle sprite shows which material drew it.
    auto red = MaterialOf(kPlainShader, Texture(1, 1, {Color(1, 0, 0, 1)}).Get());
    middle->set_overrideMaterial(red);
    EXPECT_EQ(middle->get_overrideMaterial().Get(), red.Get());
    EXPECT_EQ(middle->get_material().Get(), red.Get());
    picture = Draw();
    // In depth order the calls are left, middle, right, so index 1 must be the one with the
    // override.
    ASSERT_EQ(panel->get_drawCallCount(), 3);
    EXPECT_EQ(panel->GetDrawCall(1)->get_baseMaterial().Get(), red.Get());
    EXPECT_EQ(middle->get_drawCall().Get(), panel->GetDrawCall(1).Get());
    EXPECT_EQ(middle->get_dynamicMaterial().Get(),
              panel->GetDrawCall(1)->get_dynamicMaterial().Get());
    EXPECT_EQ(At(picture, 8, 8), kRed);
    // Columns 3 and 13 lie inside the outer sprites, which cover 1 to 4 and 11 to 14; they must
    // keep the atlas colour.
    EXPECT_EQ(At(picture, 3, 8), kBlue);
    EXPECT_EQ(At(picture, 13, 8), kBlue);

    // The same override again changes nothing.
    const std::uint32_t changes = middle->ChangeCount();
    // The setter must notice that the reference is unchanged. Otherwise a component that sets the
    // same material again and again would mark the widget as changed each time.
    middle->set_overrideMaterial(red);
    EXPECT_EQ(middle->ChangeCount(), changes);

    middle->set_overrideMaterial(nullptr);
    EXPECT_EQ(middle->get_material().Get(), atlas->get_spriteMaterial().Get());
    picture = Draw();
    EXPECT_EQ(panel->get_drawCallCount(), 1);
    EXPECT_EQ(At(picture, 8, 8), kBlue);
    // The count alone would not show who is in the call, so this checks that the two outer sprites
    // share it.
    EXPECT_EQ(left->get_drawCall().Get(), right->get_drawCall().Get());
}

// Goes through the interface pointers, so that the sprite, texture and label variants are held to
// one contract: with no draw call yet, the dynamic material falls back to the material, and no
// override is reported.
TEST_F(OverridableMaterialMesaTest, AWidgetNotDrawnYetReportsItsMaterialAsTheDrawnOne) {
    auto texture = Texture(1, 1, {Color(1, 1, 1, 1)});
    auto plain = MaterialOf(kPlainShader, texture.Get());
    auto atlas = Atlas(Color(1, 1, 1, 1));
    auto sprite = AddSprite(atlas.Get(), 0, 0, 4, 0);
    auto tex = Child("Texture")->AddComponent<UITextureCustom>();
    tex->set_material(plain);
    auto label = Child("Label")->AddComponent<UILabelCustom>();
    // The native font is wrapped into its script object before the label can take it.
    auto font = OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(NewDejaVuFont(8)));
    label->set_trueTypeFont(font);
    // Plain pointers that own nothing; the references in the locals above keep the widgets alive
    // through the loop.
    const std::vector<Vorn::UIAnimation::IOverridableMaterial*> widgets = {sprite.Get(), tex.Get(),
                                                                           label.Get()};
    for (auto* widget : widgets) {
        ASSERT_TRUE(OndraEngine::IsAlive(widget->get_material()));
        EXPECT_EQ(widget->get_dynamicMaterial().Get(), widget->get_material().Get());
        EXPECT_EQ(widget->get_overrideMaterial().Get(), nullptr);
    }
    // A destroyed override counts as none.
    auto gone = MaterialOf(kPlainShader, texture.Get());
    tex->set_overrideMaterial(gone);
    EXPECT_EQ(tex->get_material().Get(), gone.Get());
    // Destroyed at once, with no call to the widget's setter. The widget still holds the
    // reference, so get_material has to test whether the override is alive and not just whether it
    // is null.
    OndraEngine::Object::DestroyImmediate(gone.Get());
    EXPECT_EQ(tex->get_material().Get(), plain.Get());
}

// The widget is given a shader and a texture but no material of its own. While an override is set,
// get_shader must answer with that material's shader; the widget's own shader has to survive
// underneath and come back when the override is cleared.
TEST_F(OverridableMaterialMesaTest, ATexturesShaderIsTheOverridesWhileOneIsSet) {
    auto texture = Texture(1, 1, {Color(1, 1, 1, 1)});
    auto tex = Child("Texture")->AddComponent<UITextureCustom>();
    auto plainShader = OndraEngine::Shader::Find(S(kPlainShader).Get());
    tex->set_shader(plainShader);
    tex->set_mainTexture(texture);
    EXPECT_EQ(tex->get_shader().Get(), plainShader.Get());
    auto other = MaterialOf(kVertexColourShader, texture.Get());
    tex->set_overrideMaterial(other);
    EXPECT_EQ(tex->get_shader().Get(), other->get_shader().Get());
    EXPECT_NE(tex->get_shader().Get(), plainShader.Get());
    tex->set_overrideMaterial(nullptr);
    EXPECT_EQ(tex->get_shader().Get(), plainShader.Get());
}

// Fills a textured label and a plain label with the same font, size, text and colour, then
// compares them vertex by vertex. Everything checked must agree except green, which holds the
// vertex's position between the left and right edges of the text.
TEST_F(OverridableMaterialMesaTest, ATexturedLabelRampsGreenFromItsLeftEdgeToItsRight) {
    auto font = OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(NewDejaVuFont(12)));
    auto label = Child("Label")->AddComponent<UILabelTexturedCustom>();
    label->set_trueTypeFont(font);
    label->set_fontSize(12);
    label->set_width(16);
    label->set_height(16);
    label->set_overflowMethod(UILabel::Overflow::ResizeFreely);
    label->set_color(Color(0.2f, 0.4f, 0.6f, 0.8f));
    label->set_text(S("AB"));

    // The quads of the plain label, and the same with the ramp in green.
    auto plain = Child("Plain")->AddComponent<UILabelCustom>();
    plain->set_trueTypeFont(font);
    plain->set_fontSize(12);
    plain->set_width(16);
    plain->set_height(16);
    plain->set_overflowMethod(UILabel::Overflow::ResizeFreely);
    plain->set_color(Color(0.2f, 0.4f, 0.6f, 0.8f));
    plain->set_text(S("AB"));
    // OnFill is called directly, so the colours are checked as written, before a shader or the
    // rasteriser can alter them.
    UIGeometry want, got;
    plain->OnFill(want);
    label->OnFill(got);
    ASSERT_EQ(got.size(), 8u); // two glyph quads
    ASSERT_EQ(want.size(), got.size());
    // The edges are measured from the vertices themselves and not from the widget's width of 16,
    // because the label resizes freely to its text.
    float minX = got.verts[0].x, maxX = got.verts[0].x;
    for (const Vector3& v : got.verts) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
    }
    // Guards the division below; with no width the expected share would be undefined.
    ASSERT_GT(maxX, minX);
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got.verts[i].x, want.verts[i].x);
        EXPECT_EQ(got.cols[i].r, want.cols[i].r);
        EXPECT_EQ(got.cols[i].b, want.cols[i].b);
        EXPECT_EQ(got.cols[i].a, want.cols[i].a);
        // Position as a share of the text's width, 0 at the left and 1 at the right. A vertex
        // exactly halfway gives 127.5, and adding 0.5 before the floor makes that 128.
        const float share = (got.verts[i].x - minX) / (maxX - minX);
        EXPECT_EQ(int(got.cols[i].g), int(std::floor(share * 255.0f + 0.5f)));
        if (got.verts[i].x == minX) // the left edge of the A
            EXPECT_EQ(int(got.cols[i].g), 0);
        if (got.verts[i].x == maxX) // the right edge of the B
            EXPECT_EQ(int(got.cols[i].g), 255);
    }
    // Without a font to draw with (none of its own, no built-in one here) it fills nothing.
    auto empty = Child("Empty")->AddComponent<UILabelTexturedCustom>();
    empty->set_text(S("AB"));
    UIGeometry none;
    empty->OnFill(none);
    EXPECT_EQ(none.size(), 0u);
}

// Runs WriteHorizontalRamp on hand-made vertices. In the third case x runs from -2 to 2, so x = 0
// is half way and gives 127.5, rounded to 128, and x = 1 is three quarters and gives 191.25,
// rounded to 191. With equal x values the width is 0 and each green is 0.
TEST_F(OverridableMaterialMesaTest, TheRampIsZeroWhereAllVerticesShareOneX) {
    struct Case {
        std::vector<float> xs;
        std::vector<int> green;
    };
    const Case cases[] = {
        {{3, 3, 3, 3}, {0, 0, 0, 0}},                                       // no width: no division
        {{0, 0, 10, 10}, {0, 0, 255, 255}},                                 // one quad
        {{-2, -2, 2, 2, 0, 0, 1, 1}, {0, 0, 255, 255, 128, 128, 191, 191}}, // halves round up
    };
    for (const Case& c : cases) {
        UIGeometry geometry;
        // A vertex before the range is left alone.
        geometry.verts.push_back({100, 0, 0});
        geometry.uvs.push_back({0, 0});
        geometry.cols.push_back({9, 9, 9, 9});
        for (float x : c.xs) {
            geometry.verts.push_back({x, 0, 0});
            geometry.uvs.push_back({0, 0});
            geometry.cols.push_back({10, 20, 30, 40});
        }
        // The second argument is the index of the first vertex to write. A label that appends to
        // shared geometry can so leave what was there before untouched.
        Vorn::UIAnimation::WriteHorizontalRamp(geometry, 1);
        EXPECT_EQ(int(geometry.cols[0].g), 9);
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_EQ(int(geometry.cols[i + 1].g), c.green[i]) << i;
            EXPECT_EQ(int(geometry.cols[i + 1].r), 10);
        }
    }
}

// Checks the masked texture twice: first the corner colours straight from OnFill, then the picture
// drawn with those colours shown. Red must ignore the widget's tint, while the other channels
// carry it.
TEST_F(OverridableMaterialMesaTest, AMaskedTextureCarriesZeroRedOnTheLeftAnd255OnTheRight) {
    auto texture = Texture(1, 1, {Color(1, 1, 1, 1)});
    auto tex = Child("Masked")->AddComponent<UITextureMaskedCustom>();
    tex->set_material(MaterialOf(kPlainShader, texture.Get()));
    tex->set_width(kSize);
    tex->set_height(kSize);
    // The two colours cover both ways of getting red wrong. White would leave 255 in the left
    // corners if the tint came through, and a colour with no red would leave 0 in the right ones.
    for (Color colour : {Color(1, 1, 1, 1), Color(0, 0.5f, 0.25f, 0.75f)}) {
        tex->set_color(colour);
        UIGeometry geometry;
        tex->OnFill(geometry);
        ASSERT_EQ(geometry.size(), 4u);
        // The same conversion to bytes as for a vertex colour, so green, blue and alpha can be
        // compared exactly.
        const OndraEngine::Color32 tint(colour);
        const int red[4] = {0, 0, 255, 255}; // bottom left, top left, top right, bottom right
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(int(geometry.cols[i].r), red[i]) << i;
            EXPECT_EQ(geometry.cols[i].g, tint.g);
            EXPECT_EQ(geometry.cols[i].b, tint.b);
            EXPECT_EQ(geometry.cols[i].a, tint.a);
        }
        EXPECT_LT(geometry.verts[0].x, geometry.verts[2].x); // left corners first
    }
    // Drawn with the vertex colours shown: red rises from left to right, green stays.
    tex->set_color(Color(1, 0.5f, 0, 1));
    tex->set_overrideMaterial(MaterialOf(kVertexColourShader, texture.Get()));
    const Picture picture = Draw();
    ASSERT_EQ(panel->get_drawCallCount(), 1);
    for (int x = 0; x < kSize; ++x) {
        const Pixel p = At(picture, x, 8);
        // Red is interpolated at the pixel's centre, half a column in. On 16 columns, column 0
        // expects 255 * 0.5 / 16, about 8, and column 15 about 247, so neither end of the range is
        // reached exactly.
        const int want = int(std::lround(255.0 * (x + 0.5) / kSize));
        // Two steps of tolerance leave room for the rasteriser's interpolation and rounding.
        EXPECT_NEAR(p[0], want, 2) << x;
        // A green of 0.5 is 127.5 in bytes, so it may come out as 127 or 128.
        EXPECT_NEAR(p[1], 128, 1) << x;
    }
}

// The drawn counterpart of the vertex check on the label. It follows the middle row of the display
// and expects green to climb across both letters as one ramp, without starting again at the
// second.
TEST_F(OverridableMaterialMesaTest, ATexturedLabelDrawsItsRampAcrossTheText) {
    auto font = OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(NewDejaVuFont(12)));
    auto label = Child("Label")->AddComponent<UILabelTexturedCustom>();
    label->set_trueTypeFont(font);
    label->set_fontSize(12);
    label->set_width(16);
    label->set_height(16);
    label->set_overflowMethod(UILabel::Overflow::ResizeFreely);
    label->set_text(S("AB"));
    // The vertex colour shader samples no texture and writes an opaque pixel, so each glyph shows
    // as its whole quad and not as the letter's outline. That is why a null texture will do.
    label->set_overrideMaterial(MaterialOf(kVertexColourShader, nullptr));
    const Picture picture = Draw();
    // Along the middle row, the covered pixels' green never falls from left to right, and
    // spans nearly all of 0..255.
    int last = -1, lowest = 256, highest = -1;
    for (int x = 0; x < kSize; ++x) {
        const Pixel p = At(picture, x, 8);
        if (p[0] == 0 && p[1] == 0 && p[2] == 0)
            continue; // background
        EXPECT_GE(p[1], last) << x;
        last = p[1];
        lowest = std::min(lowest, p[1]);
        highest = std::max(highest, p[1]);
    }
    // Pixel centres lie inside the edges of the text, so the full 0 and 255 can't be expected; the
    // limits leave some room at both ends.
    EXPECT_LT(lowest, 40);
    EXPECT_GT(highest, 215);
}

// Each component is expected to put a copy of its Material on the widget, keeping that material's
// shader but drawing the widget's own texture. The look has no texture here, so whatever texture
// the copy has must come from the widget.
TEST_F(OverridableMaterialMesaTest, ComponentsInstallCopiesOverTheWidgetsTexture) {
    auto atlas = Atlas(Color(0, 0, 1, 1));
    auto sprite = AddSprite(atlas.Get(), 0, 0, 4, 0);
    auto look = MaterialOf(kVertexColourShader, nullptr);

    auto installer = Child("Installer")->AddComponent<CustomSpriteMaterial>();
    installer->Start(); // no sprite: nothing
    EXPECT_EQ(sprite->get_overrideMaterial().Get(), nullptr);
    installer->Sprite = sprite;
    installer->Material = look;
    // The same component is started a second time, now with both fields set; the first call must
    // have had no lasting effect.
    installer->Start();
    ferrox::Ref<OndraEngine::Material> installed = sprite->get_overrideMaterial();
    ASSERT_TRUE(OndraEngine::IsAlive(installed));
    EXPECT_NE(installed.Get(), look.Get()); // a copy
    EXPECT_EQ(installed->get_shader().Get(), look->get_shader().Get());
    // The texture comes from the atlas's sprite material, and the shader above from the look, so
    // the copy joins the two.
    EXPECT_EQ(installed->get_mainTexture().Get(),
              atlas->get_spriteMaterial()->get_mainTexture().Get());

    auto font = OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(NewDejaVuFont(8)));
    auto label = Child("Label")->AddComponent<UILabelCustom>();
    label->set_trueTypeFont(font);
    auto labelInstaller = Child("LabelInstaller")->AddComponent<CustomLabelMaterial>();
    labelInstaller->Sprite = label;
    labelInstaller->Material = look;
    labelInstaller->Start();
    ASSERT_TRUE(OndraEngine::IsAlive(label->get_overrideMaterial()));
    // A label has no texture of its own, so the copy takes the one from the font's material, which
    // holds the glyphs.
    EXPECT_EQ(label->get_overrideMaterial()->get_mainTexture().Get(),
              font->get_material()->get_mainTexture().Get());

    // The changer takes the texture of the material the widget is drawn with.
    auto tex = Child("Texture")->AddComponent<UITextureCustom>();
    auto blue = Texture(1, 1, {Color(0, 0, 1, 1)});
    tex->set_material(MaterialOf(kPlainShader, blue.Get()));
    // Draws once before the changer wakes, so that the widget has a draw call and its dynamic
    // material is the one that call uses.
    Draw();
    // The changer has no field for its widget and is added to the widget's own object, where it
    // looks for it.
    auto changer = tex->get_gameObject()->AddComponent<MaterialChanger>();
    changer->Material = look;
    // Called by hand, after Material is set, because the copy is made from that field.
    changer->Awake();
    ASSERT_TRUE(OndraEngine::IsAlive(tex->get_overrideMaterial()));
    EXPECT_EQ(tex->get_overrideMaterial()->get_mainTexture().Get(), blue.Get());
    EXPECT_EQ(tex->get_overrideMaterial()->get_shader().Get(), look->get_shader().Get());
}

// Each case leaves out one reference and expects the script runtime's null reference error, not a
// crash and not silence. An installer without a sprite is a different matter: the test above shows
// that it does nothing.
TEST_F(OverridableMaterialMesaTest, MissingReferencesRaiseTheNullReferenceError) {
    const std::string kNull = "System.NullReferenceException";
    auto look = MaterialOf(kVertexColourShader, nullptr);
    // No overridable widget on the changer's object.
    auto changer = Child("Bare")->AddComponent<MaterialChanger>();
    changer->Material = look;
    // Raised puts the message after the class name, so just the front of the string is compared.
    // When nothing was raised the string is empty and the comparison fails.
    EXPECT_EQ(Raised([&] { changer->Awake(); }).substr(0, kNull.size()), kNull);
    // A widget with nothing to draw.
    auto tex = Child("Empty")->AddComponent<UITextureCustom>();
    // This time the widget is found, but it has neither a material nor a texture for the changer
    // to take over.
    auto emptyChanger = tex->get_gameObject()->AddComponent<MaterialChanger>();
    emptyChanger->Material = look;
    EXPECT_EQ(Raised([&] { emptyChanger->Awake(); }).substr(0, kNull.size()), kNull);
    // An installer with a widget but no material.
    auto atlas = Atlas(Color(1, 1, 1, 1));
    auto installer = Child("Installer")->AddComponent<CustomSpriteMaterial>();
    // The widget is there and has a material, so the component's own Material is the one reference
    // left unset.
    installer->Sprite = AddSprite(atlas.Get(), 0, 0, 4, 0);
    EXPECT_EQ(Raised([&] { installer->Start(); }).substr(0, kNull.size()), kNull);
    // A quad without a renderer.
    auto quad = Child("Quad")->AddComponent<QuadWidget>();
    EXPECT_EQ(Raised([&] { quad->Awake(); }).substr(0, kNull.size()), kNull);
}

// The quad is a mesh outside the panel that mirrors a widget: the widget's size becomes the
// object's scale, and its colour goes into _Color of the renderer's material on Update.
TEST_F(OverridableMaterialMesaTest, AQuadFollowsItsWidgetsSizeAndColour) {
    auto atlas = Atlas(Color(1, 1, 1, 1));
    auto widget = AddSprite(atlas.Get(), 0, 0, 6, 0);
    // AddSprite makes squares, so the height is changed afterwards; with 6 by 3 a swap of width
    // and height would be noticed.
    widget->set_height(3);
    auto go = OndraEngine::GameObject::New(S("Quad").Get());
    auto renderer = go->AddComponent<OndraEngine::MeshRenderer>();
    renderer->set_sharedMaterial(MaterialOf(kPlainShader, nullptr).Get());
    auto quad = go->AddComponent<QuadWidget>();
    quad->Widget = widget;
    // Awake comes before Start, as the engine would call them, and Widget must be set before
    // either.
    quad->Awake();
    quad->Start();
    const Vector3 scale = go->get_transform()->get_localScale();
    EXPECT_EQ(scale.x, 6.0f);
    EXPECT_EQ(scale.y, 3.0f);
    EXPECT_EQ(scale.z, 1.0f);
    widget->set_color(Color(0.25f, 0.5f, 0.75f, 1));
    quad->Update();
    // The renderer's own material and not the shared one given above; the quad must write the
    // colour and the texture to this one.
    ferrox::Ref<OndraEngine::Material> own = renderer->get_material();
    const Color tint = own->GetColor(S("_Color").Get());
    EXPECT_EQ(tint.r, 0.25f);
    EXPECT_EQ(tint.g, 0.5f);
    EXPECT_EQ(tint.b, 0.75f);
    auto texture = Texture(1, 1, {Color(1, 1, 1, 1)});
    quad->SetTexture(texture);
    // The texture is seen through the reference taken earlier, so SetTexture must change that
    // material in place and not swap it for another.
    EXPECT_EQ(own->get_mainTexture().Get(), texture.Get());
}

// State materials that follow a button over two overridable sprites of one atlas.
class AlternateMaterialMesaTest : public OverridableMaterialMesaTest {
protected:
    // Leaves the AlternateMaterial with its button and controls but with no state materials and
    // not yet started. A test fills in the materials it needs and then calls Start itself.
    void SetUp() override {
        OverridableMaterialMesaTest::SetUp();
        atlas = Atlas(Color(0, 0, 1, 1));
        // Eight units wide at -4 and 4, the two sprites fill columns 0 to 7 and 8 to 15 side by
        // side.
        first = AddSprite(atlas.Get(), -4, 0, 8, 0);
        second = AddSprite(atlas.Get(), 4, 0, 8, 1);
        // Must come before the two lines below. Once drawn, a sprite's dynamic material is the one
        // its draw call uses, and that is what the tests expect to get back as the initial
        // material.
        Draw();
        initialFirst = first->get_dynamicMaterial();
        initialSecond = second->get_dynamicMaterial();
        button = Child("Button")->AddComponent<UIButton>();
        alternate = button->get_gameObject()->AddComponent<AlternateMaterial>();
        alternate->button = button;
        // The array is typed for behaviours in general, so whether an entry is an overridable
        // widget is not known until the component starts.
        alternate->controls = ferrox::ArrayRef<ferrox::Ref<OndraEngine::FerroxBehaviour>>::New(2);
        alternate->controls[0] = first;
        alternate->controls[1] = second;
    }
    // A state material with a texture of its own in the given colour, so that a test can tell
    // whether a copy kept this texture or took the control's.
    ferrox::Ref<OndraEngine::Material> Solid(Color colour) {
        return MaterialOf(kVertexColourShader, Texture(1, 1, {colour}).Get());
    }
    ferrox::Ref<UIAtlas> atlas;
    ferrox::Ref<UISpriteCustom> first, second;
    ferrox::Ref<OndraEngine::Material> initialFirst, initialSecond;
    ferrox::Ref<UIButton> button;
    ferrox::Ref<AlternateMaterial> alternate;
};

// Follows the button from pressed to hover and back to normal. Pressed and hover have materials,
// so the controls get copies of them; normal has none, so they get back the material recorded for
// them at the start.
TEST_F(AlternateMaterialMesaTest, ControlsTakeTheCopyOfTheButtonsStateOverTheirTexture) {
    auto pressed = Solid(Color(1, 0, 0, 1));
    auto hover = Solid(Color(0, 1, 0, 1));
    alternate->pressedMaterial = pressed;
    alternate->hoverMaterial = hover;
    // Start subscribes to the button but must not apply a state, so the sprites keep drawing in
    // their shared batch until the first change.
    alternate->Start();
    // Nothing changes until the button does.
    EXPECT_EQ(first->get_overrideMaterial().Get(), nullptr);

    button->OnPress(true);
    ferrox::Ref<OndraEngine::Material> got = first->get_overrideMaterial();
    ASSERT_TRUE(OndraEngine::IsAlive(got));
    EXPECT_NE(got.Get(), pressed.Get());                        // the component's own copy
    EXPECT_NE(got.Get(), second->get_overrideMaterial().Get()); // one copy per control
    EXPECT_EQ(got->get_shader().Get(), pressed->get_shader().Get());
    // The copy draws the control's texture, not the state material's.
    EXPECT_EQ(got->get_mainTexture().Get(), initialFirst->get_mainTexture().Get());
    Picture picture = Draw();
    // The sprites shared one call before. Separate copies are separate materials, so each sprite
    // now needs a call of its own.
    EXPECT_EQ(panel->get_drawCallCount(), 2); // each alone with its own copy

    // Hover has a material too; normal has none: the material each drew with at start.
    button->OnHover(true);
    EXPECT_EQ(first->get_overrideMaterial()->get_shader().Get(), hover->get_shader().Get());
    button->OnPress(false);
    // Going back to normal sets the recorded material itself as the override, neither a copy of it
    // nor null, so identity can be checked.
    EXPECT_EQ(first->get_overrideMaterial().Get(), initialFirst.Get());
    EXPECT_EQ(second->get_overrideMaterial().Get(), initialSecond.Get());
}

// Uses the opposite set of materials, normal and disabled but no pressed one, to show that the
// fallback applies to whichever state lacks a material. It then destroys the component and checks
// that it has let go of its copies and of the button.
TEST_F(AlternateMaterialMesaTest,
       AStateWithoutAMaterialRestoresTheInitialOneAndDestroyFreesCopies) {
    alternate->normalMaterial = Solid(Color(1, 1, 1, 1));
    alternate->disabledMaterial = Solid(Color(0.5f, 0.5f, 0.5f, 1));
    alternate->Start();
    button->OnPress(true); // no pressed material
    EXPECT_EQ(first->get_overrideMaterial().Get(), initialFirst.Get());
    EXPECT_EQ(second->get_overrideMaterial().Get(), initialSecond.Get());
    // Disabling changes the button's state, and the component must answer with its copy of the
    // disabled material.
    button->set_isEnabled(false);
    ferrox::Ref<OndraEngine::Material> disabledCopy = first->get_overrideMaterial();
    ASSERT_TRUE(OndraEngine::IsAlive(disabledCopy));
    EXPECT_NE(disabledCopy.Get(), initialFirst.Get());

    // Called directly, so the component's records can still be read afterwards.
    alternate->OnDestroy();
    // The copies go (at the end of the frame) and the records let go of them.
    for (const auto& info : alternate->_controls) {
        EXPECT_EQ(info->normalMaterial.Get(), nullptr);
        EXPECT_EQ(info->disabledMaterial.Get(), nullptr);
    }
    // Taken after the destruction and compared by identity alone, so it does not matter which
    // material the override is or whether it is still alive.
    const ferrox::Ref<OndraEngine::Material> kept = first->get_overrideMaterial();
    button->set_isEnabled(true); // unsubscribed: nothing follows any more
    EXPECT_EQ(first->get_overrideMaterial().Get(), kept.Get());
}

// Covers the change to another button, a state value outside the enumeration, a control of the
// wrong type and a missing button.
TEST_F(AlternateMaterialMesaTest, RebindingFollowsTheNewButtonOnlyAndMisuseRaises) {
    alternate->pressedMaterial = Solid(Color(1, 0, 0, 1));
    alternate->Start();
    auto other = Child("Other")->AddComponent<UIButton>();
    alternate->button = other;
    // Setting the field does not move the subscription. RebindButton has to follow it, dropping
    // the old button and subscribing to the new one.
    alternate->RebindButton();
    // The old button is pressed first, while the control has no override yet, so a subscription
    // left behind would show at once.
    button->OnPress(true);
    EXPECT_EQ(first->get_overrideMaterial().Get(), nullptr);
    other->OnPress(true);
    EXPECT_TRUE(OndraEngine::IsAlive(first->get_overrideMaterial()));
    // An unknown state value, raised through the button's event and directly.
    EXPECT_EQ(Raised([&] { other->set_state(static_cast<UIButtonColor::State>(7)); }),
              "System.NotImplementedException: Unknown state");
    // The call hands over just the button, so the state must be read from it. It still holds 7,
    // since the exception came from the listener after the value was stored.
    EXPECT_EQ(Raised([&] { alternate->HandleButtonStateChanged(other); }),
              "System.NotImplementedException: Unknown state");
    // A control that is no overridable widget, and no button.
    auto wrong = Child("Wrong")->AddComponent<AlternateMaterial>();
    wrong->button = other;
    wrong->controls = ferrox::ArrayRef<ferrox::Ref<OndraEngine::FerroxBehaviour>>::New(1);
    // A button is a behaviour and fits in the array, but it is no overridable widget, so the cast
    // at Start has to raise. The button field is valid here, which rules out the null reference
    // error.
    wrong->controls[0] = other;
    EXPECT_EQ(Raised([&] { wrong->Start(); }).rfind("System.InvalidCastException", 0), 0u);
    auto unbound = Child("Unbound")->AddComponent<AlternateMaterial>();
    // Comparing rfind at position 0 with 0 is a test for the front of the string; the message
    // after the class name is left open.
    EXPECT_EQ(Raised([&] { unbound->Start(); }).rfind("System.NullReferenceException", 0), 0u);
}

// A widget covering the display under one of the library's shaders, as a shader player sets
// it up: an override copied from the widget's material with the shader, properties written to
// the override and to the material the panel draws with.
class UIShaderMesaTest : public OverridableMaterialMesaTest {
protected:
    // Builds a widget of type W that fills the display with one texel colour, so that differences
    // between pixels come from the shader or the vertex colours and not from the texture.
    template <class W> ferrox::Ref<W> Covering(Color texel, const char* shader) {
        auto widget = Child("Widget")->AddComponent<W>();
        widget->set_material(MaterialOf(kPlainShader, Texture(1, 1, {texel}).Get()));
        widget->set_width(kSize);
        widget->set_height(kSize);
        // The copy carries over the widget's texture, and swapping its shader afterwards leaves
        // that texture in place.
        auto look = Vorn::UIAnimation::CopyMaterial(widget->get_material().Get());
        look->set_shader(Vorn::UIAnimation::FindUIShader(S(shader).Get()).Get());
        widget->set_overrideMaterial(look);
        return widget;
    }
    // Before the first draw both getters give the same material, and the comparison avoids setting
    // it twice. After a draw the panel's call works with its own copy, so a value written to the
    // override alone might not reach the screen.
    static void ForBoth(Vorn::UIAnimation::IOverridableMaterial& widget,
                        const std::function<void(OndraEngine::Material&)>& set) {
        set(*widget.get_overrideMaterial());
        if (widget.get_dynamicMaterial().Get() != widget.get_overrideMaterial().Get())
            set(*widget.get_dynamicMaterial());
    }
};

// Moves the highlight by _TimeShift and samples the middle row: at 0 the band is outside the
// widget, at 0.5 its centre is in the middle.
TEST_F(UIShaderMesaTest, TheHighlightBandSweepsAcrossTheWidget) {
    auto widget =
        Covering<UITextureCustom>(Color(0.5f, 0.5f, 0.5f, 1), "Pelt/UI/UI-Colored-Highlight");
    auto set = [&](float shift) {
        ForBoth(*widget, [&](OndraEngine::Material& m) {
            m.SetFloat(S("_Multiplier").Get(), 1.0f);
            m.SetFloat(S("_TimeDelayX").Get(), 1.0f);
            m.SetFloat(S("_TimeDelayY").Get(), 0.0f);
            m.SetFloat(S("_TimeShift").Get(), shift);
            m.SetColor(S("_Color").Get(), Color(1, 1, 1, 1));
        });
    };
    set(0.0f);
    Picture picture = Draw();
    ASSERT_EQ(panel->get_drawCallCount(), 1);
    set(0.0f); // the draw call's copy exists now
    picture = Draw();
    // Left, middle and right show the plain texel: 0.5 is 127.5 in bytes, hence 128 with a
    // tolerance of 1.
    for (int x : {0, 8, 15})
        EXPECT_NEAR(At(picture, x, 8)[0], 128, 1) << x; // before the widget: plain
    set(0.5f);
    picture = Draw();
    // Bright enough in the centre to reach the top of the range, so the value is exact and needs
    // no tolerance.
    EXPECT_EQ(At(picture, 8, 8)[0], 255); // the band's centre in the middle
    EXPECT_NEAR(At(picture, 0, 8)[0], 128, 1);
    EXPECT_NEAR(At(picture, 15, 8)[0], 128, 1);
    // Compares two columns left of the centre, to show that the band has a slope and that the
    // nearer one is brighter.
    EXPECT_GT(At(picture, 6, 8)[0], At(picture, 2, 8)[0]);
}

// The masked texture supplies the red ramp that the transition reads as the position across the
// widget. With a white mask everywhere, how far the picture has been uncovered depends on the
// factors alone.
TEST_F(UIShaderMesaTest, TheMaskTransitionWipesFromTheLeft) {
    auto widget = Covering<UITextureMaskedCustom>(Color(1, 1, 1, 1), "Pelt/UI/UI-MaskTransition");
    auto mask = Texture(1, 1, {Color(1, 1, 1, 1)});
    // Draws once, so that ForBoth can reach the draw call's own material from the first case on.
    Draw();
    struct Case {
        float factor1;
        int leftmost, rightmost; // the shown columns, -1 for none
    };
    // At 0 no column is shown, at 0.75 the left eight of the sixteen, and at 2 the whole width.
    const Case cases[] = {{0.0f, -1, -1}, {0.75f, 0, 7}, {2.0f, 0, 15}};
    for (const Case& c : cases) {
        ForBoth(*widget, [&](OndraEngine::Material& m) {
            m.SetTexture(S("_MaskTex").Get(), mask.Get());
            m.SetFloat(S("_Factor1").Get(), c.factor1);
            m.SetFloat(S("_Factor2").Get(), 0.0f);
            m.SetVector(S("_TextureProjection").Get(), {1, 1, 0, 0});
        });
        const Picture picture = Draw();
        for (int x = 0; x < kSize; ++x) {
            // With leftmost at -1 the first condition is false for each column, so the whole row
            // is expected to be dark.
            const bool shown = c.leftmost >= 0 && x >= c.leftmost && x <= c.rightmost;
            // Green is read because red is taken up by the ramp and says nothing about the tint.
            EXPECT_EQ(At(picture, x, 8)[1], shown ? 255 : 0) << c.factor1 << " at " << x;
        }
    }
}

// A texel of 0.25 is 63.75 in bytes, shown as 64. A multiplier of 1 doubles it to 127.5, shown as
// 128, and a multiplier of 0 leaves the colour as it was.
TEST_F(UIShaderMesaTest, SelfIlluminationBrightensByTheMultiplier) {
    // A sprite stands in for the textures used by the neighbouring tests, so the copied material
    // here comes from the atlas.
    auto widget = AddSprite(Atlas(Color(0.25f, 0.25f, 0.25f, 1)).Get(), 0, 0, kSize, 0);
    auto look = Vorn::UIAnimation::CopyMaterial(widget->get_material().Get());
    look->set_shader(Vorn::UIAnimation::FindUIShader(S("Pelt/UI/UI-Colored-Selflum").Get()).Get());
    widget->set_overrideMaterial(look);
    Draw();
    for (const auto& c : {std::pair{0.0f, 64}, std::pair{1.0f, 128}}) {
        const float multiplier = c.first;
        ForBoth(*widget,
                [&](OndraEngine::Material& m) { m.SetFloat(S("_Multiplier").Get(), multiplier); });
        EXPECT_NEAR(At(Draw(), 8, 8)[0], c.second, 1) << multiplier;
    }
}

// The same widget is drawn with the push off, on and off again, changing nothing but the
// material's keywords in between. A quarter of 16 columns is 4, so the edge between red and blue
// moves from column 8 to column 4.
TEST_F(UIShaderMesaTest, TheDistortionKeywordSwitchesThePushOnAndOff) {
    // Left half red, right half blue; the distortion pushes a quarter of the width rightwards.
    auto widget = Child("Widget")->AddComponent<UITextureCustom>();
    auto picture = Texture(2, 1, {Color(1, 0, 0, 1), Color(0, 0, 1, 1)});
    widget->set_material(MaterialOf(kPlainShader, picture.Get()));
    widget->set_width(kSize);
    widget->set_height(kSize);
    auto look = Vorn::UIAnimation::CopyMaterial(widget->get_material().Get());
    look->set_shader(
        Vorn::UIAnimation::FindUIShader(S("Pelt/UI/UI-Colored-DistortionTexture").Get()).Get());
    auto push = Texture(1, 1, {Color(1, 0.5f, 0, 1)});
    look->SetTexture(S("_DistortionTex").Get(), push.Get());
    look->SetVector(S("_DistortionFactor").Get(), {0.5f, 0, 0, 0});
    // The distortion texture, its factor and the shader are set before this, so the material the
    // panel makes for its draw call starts out with them.
    widget->set_overrideMaterial(look);
    // Builds the script array that the keyword setter takes. It replaces the material's whole
    // keyword list, so passing one word also removes the other.
    auto keywords = [](std::vector<const char*> words) {
        auto array = OndraEngine::Material::Keywords::New(std::int32_t(words.size()));
        for (std::size_t i = 0; i < words.size(); ++i)
            array[std::int32_t(i)] = S(words[i]);
        return array;
    };
    // Set on the override, because nothing has been drawn yet and the draw call's own material
    // does not exist.
    look->set_shaderKeywords(keywords({"DISTORTION_OFF"}));
    Picture shown = Draw();
    EXPECT_EQ(At(shown, 5, 8), kRed);
    EXPECT_EQ(At(shown, 10, 8), kBlue);
    // From here on the keywords go to the material of the draw call, which is the one the next
    // frame is drawn with.
    widget->get_dynamicMaterial()->set_shaderKeywords(keywords({"DISTORTION_ON"}));
    shown = Draw();
    // Column 2 lies left of both edges, the plain one at 8 and the moved one at 4, so it must stay
    // red; column 5 lies between them and has to change.
    EXPECT_EQ(At(shown, 2, 8), kRed);
    EXPECT_EQ(At(shown, 5, 8), kBlue); // read a quarter further right
    widget->get_dynamicMaterial()->set_shaderKeywords(keywords({"DISTORTION_OFF"}));
    // Switching back on the same material shows that the keyword selects the behaviour each time
    // and that nothing of the push remains.
    EXPECT_EQ(At(Draw(), 5, 8), kRed);
}

} // namespace
