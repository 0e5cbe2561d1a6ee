// Panels drawing widgets on the OpenGL ES 2.0 device over Mesa's software rasteriser: a script
// camera (orthographic, one unit a pixel) renders a panel's draw calls with the widgets' plain
// shader; each picture is compared with the one its quads must give.
#include "../../../../Runtime/GfxDevice/GLES20/tests/GLES20TestSupport.h"

#include "Camera/RenderManager.h"
#include "Camera/ScriptBindings/CameraBindings.h"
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
#include "Shaders/Material.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Testing/EngineWorld.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "Text/TextModule.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/Texture2D.h"
#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIGeometry.h"
#include "UI/Widgets/UILayoutDump.h"
#include "UI/Widgets/UIWidget.h"
#include "UI/Widgets/UIWidgetAnchor.h"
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
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace {

using OndraEngine::Color;
using OndraEngine::Vector3;
using Pixel = std::array<int, 4>;
using Picture = std::vector<Pixel>; // rows from the bottom

const char* kShaderName = "Unlit/Transparent Colored";
const std::pair<const char*, const char*> kShaders[] = {
    {"UI-TransparentColored.shader", "Unlit/Transparent Colored"},
    {"UI-TransparentColored-HardClip.shader", "Unlit/Transparent Colored (HardClip)"},
    {"UI-TransparentColored-SoftClip.shader", "Unlit/Transparent Colored (SoftClip)"},
    {"UI-Text.shader", "Unlit/Text"},
    {"UI-Text-HardClip.shader", "Unlit/Text (HardClip)"},
    {"UI-Text-SoftClip.shader", "Unlit/Text (SoftClip)"},
    {"UI-TransparentColored-TextureClip.shader", "Unlit/Transparent Colored (TextureClip)"},
    {"UI-Text-TextureClip.shader", "Unlit/Text (TextureClip)"}};

std::string ReadWidgetShader(const char* file) {
    std::ifstream in(std::string(VORN_UI_WIDGET_SHADERS_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}

class WidgetDrawingMesaTest : public GLES20DeviceTest {
protected:
    static void SetUpTestSuite() {
        AddScriptBindingRegistrations();
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses},
            {"UiWidgetsMesa", &RegisterWidgetKitClasses}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
    }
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
            EngineLogCapture quiet;
            manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
            manager->m_AssemblyNames = {"OndraEngine.dll", "", "UiWidgetsMesa.dll"};
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        }
        if (GetScriptMapper() == nullptr) {
            mapper = CreateObjectOfClass<ScriptMapper>(ScriptMapper::kClassID);
            SetManagerInContext(kScriptMapper, mapper);
        }
        for (const auto& [file, name] : kShaders) {
            auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
            ASSERT_TRUE(shader->SetScript(ReadWidgetShader(file))) << file;
            GetScriptMapper()->AddShader(shader, name);
        }
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        log = std::make_unique<EngineLogCapture>();

        // One unit a pixel, the panel's origin at the centre of the display.
        auto eye = OndraEngine::GameObject::New(S("Eye").Get());
        camera = eye->AddComponent<OndraEngine::Camera>();
        camera->set_orthographic(true);
        camera->set_orthographicSize(kSize / 2.0f);
        camera->set_nearClipPlane(0.1f);
        camera->set_farClipPlane(10.0f);
        camera->set_clearFlags(OndraEngine::CameraClearFlags::SolidColor);
        camera->set_backgroundColor(Color(0, 0, 0, 1));
        eye->get_transform()->set_position(Vector3(0, 0, -5));
        auto root = OndraEngine::GameObject::New(S("Panel").Get());
        panel = root->AddComponent<UIPanel>();
    }
    void TearDown() override {
        camera = nullptr;
        panel = nullptr;
        log.reset();
        ResetLastScriptPass();
        if (mapper != nullptr) {
            SetManagerInContext(kScriptMapper, nullptr);
            mapper = nullptr;
        }
        DestroySingleObject(manager);
        world.reset();
        GLES20DeviceTest::TearDown();
    }

    // A texture of w x h pixels given by rows from the bottom, sampled nearest.
    static ferrox::Ref<OndraEngine::Texture2D> Texture(int w, int h,
                                                       const std::vector<Color>& pixels) {
        auto texture = ferrox::New<OndraEngine::Texture2D>();
        texture->Ctor(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                texture->SetPixel(x, y, pixels[size_t(y * w + x)]);
        texture->set_filterMode(OndraEngine::FilterMode::Point);
        texture->Apply(false, false);
        return texture;
    }
    static ferrox::Ref<OndraEngine::Material> PlainMaterial(OndraEngine::Texture* texture) {
        auto shader = OndraEngine::Shader::Find(S(kShaderName).Get());
        EXPECT_TRUE(OndraEngine::IsAlive(shader));
        auto material = OndraEngine::Material::New(shader.Get());
        material->set_mainTexture(texture);
        return material;
    }
    // A texture widget under the panel: its box, centred at (x, y).
    ferrox::Ref<UITexture> AddTexture(OndraEngine::Material* material, int width, int height,
                                      float x, float y, int depth) {
        auto go = OndraEngine::GameObject::New(S("Widget").Get());
        go->get_transform()->SetParent(panel->get_transform().Get(), false);
        go->get_transform()->set_localPosition(Vector3(x, y, 0));
        auto widget = go->AddComponent<UITexture>();
        widget->set_material(ferrox::Ref<OndraEngine::Material>(material));
        widget->set_width(width);
        widget->set_height(height);
        widget->set_depth(depth);
        return widget;
    }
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
    // A picture of one colour with the box [x0, x1) x [y0, y1) of another (pixels, from the
    // bottom left).
    static Picture Box(Pixel outside, Pixel inside, int x0, int y0, int x1, int y1) {
        Picture picture;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                picture.push_back(x >= x0 && x < x1 && y >= y0 && y < y1 ? inside : outside);
        return picture;
    }
    static void ExpectPicture(const Picture& got, const Picture& want, int tolerance = 0) {
        int wrong = 0;
        for (int i = 0; i < kSize * kSize && wrong < 8; ++i)
            for (int c = 0; c < 3; ++c) // colour only: blending also scales alpha
                if (std::abs(got[size_t(i)][size_t(c)] - want[size_t(i)][size_t(c)]) > tolerance) {
                    ADD_FAILURE() << "pixel (" << i % kSize << ", " << i / kSize << ") channel "
                                  << c << ": " << got[size_t(i)][size_t(c)] << " for "
                                  << want[size_t(i)][size_t(c)];
                    ++wrong;
                    break;
                }
    }

    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> log;
    FerroxManager* manager = nullptr;
    ScriptMapper* mapper = nullptr;
    ferrox::Ref<OndraEngine::Camera> camera;
    ferrox::Ref<UIPanel> panel;
};

constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kWhite{255, 255, 255, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};

TEST_F(WidgetDrawingMesaTest, AFlatSpriteCoversItsBoxInItsColour) {
    auto white = PlainMaterial(
        Texture(2, 2, {Color(1, 1, 1, 1), Color(1, 1, 1, 1), Color(1, 1, 1, 1), Color(1, 1, 1, 1)})
            .Get());
    auto widget = AddTexture(white.Get(), 8, 4, -2, 3, 0); // x -6..2, y 1..5
    widget->set_color(Color(0, 1, 0, 1));
    const Picture picture = Draw();
    ASSERT_EQ(panel->get_drawCallCount(), 1);
    ExpectPicture(picture, Box(kBlack, {0, 255, 0, 255}, 2, 9, 10, 13));
}

TEST_F(WidgetDrawingMesaTest, AnUnchangedPanelKeepsItsDrawCallsUntilAWidgetChangesOrMoves) {
    auto tex = Texture(1, 1, {Color(1, 1, 1, 1)});
    auto white = PlainMaterial(tex.Get());
    auto widget = AddTexture(white.Get(), 8, 8, 0, 0, 0);
    ExpectPicture(Draw(), Box(kBlack, kWhite, 4, 4, 12, 12));
    auto mesh = panel->GetDrawCall(0)->get_mesh();
    // A field changed behind the widget's back is not drawn until it is marked.
    widget->mWidth = 4;
    ExpectPicture(Draw(), Box(kBlack, kWhite, 4, 4, 12, 12));
    widget->MarkAsChanged();
    ExpectPicture(Draw(), Box(kBlack, kWhite, 6, 4, 10, 12));
    // Moving it, or the panel's settings, rebuild too; the call and its mesh stay.
    widget->get_transform()->set_localPosition(Vector3(2, 0, 0));
    ExpectPicture(Draw(), Box(kBlack, kWhite, 8, 4, 12, 12));
    panel->set_alpha(0.0f);
    ExpectPicture(Draw(), Box(kBlack, kBlack, 0, 0, 0, 0));
    EXPECT_EQ(panel->GetDrawCall(0)->get_mesh().Get(), mesh.Get());
    // A widget that goes away takes its quads with it.
    panel->set_alpha(1.0f);
    widget->set_enabled(false);
    ExpectPicture(Draw(), Box(kBlack, kBlack, 0, 0, 0, 0));
    EXPECT_EQ(panel->get_drawCallCount(), 0);
}

// A texture widget shown another picture (a banner paged to the next) keeps its own material and
// its panel's draw call: the call draws the new picture, not the one it was made with.
TEST_F(WidgetDrawingMesaTest, ATextureWidgetShownAnotherPictureDrawsIt) {
    auto red = Texture(1, 1, {Color(1, 0, 0, 1)});
    auto blue = Texture(1, 1, {Color(0, 0, 1, 1)});
    auto go = OndraEngine::GameObject::New(S("Banner").Get());
    go->get_transform()->SetParent(panel->get_transform().Get(), false);
    auto widget = go->AddComponent<UITexture>();
    widget->set_shader(OndraEngine::Shader::Find(S(kShaderName).Get()));
    widget->set_mainTexture(ferrox::Ref<OndraEngine::Texture>(red.Get()));
    widget->set_width(8);
    widget->set_height(8);
    ExpectPicture(Draw(), Box(kBlack, kRed, 4, 4, 12, 12));
    auto call = panel->GetDrawCall(0);
    widget->set_mainTexture(ferrox::Ref<OndraEngine::Texture>(blue.Get()));
    ExpectPicture(Draw(), Box(kBlack, kBlue, 4, 4, 12, 12));
    EXPECT_EQ(panel->GetDrawCall(0).Get(), call.Get());
    widget->set_mainTexture(ferrox::Ref<OndraEngine::Texture>(red.Get()));
    ExpectPicture(Draw(), Box(kBlack, kRed, 4, 4, 12, 12));
}

TEST_F(WidgetDrawingMesaTest, ARebuildReusesTheQuadsOfWidgetsNotMarkedChanged) {
    auto tex = Texture(1, 1, {Color(1, 1, 1, 1)});
    auto white = PlainMaterial(tex.Get());
    auto kept = AddTexture(white.Get(), 4, 8, -4, 0, 0); // x 2..6 on the display
    auto other = AddTexture(white.Get(), 2, 2, 5, 5, 1);
    Draw();
    const std::uint32_t vertices = std::uint32_t(panel->GetDrawCall(0)->get_vertexCount());
    // Changed behind its back, then a neighbour changes: the panel rebuilds, but lays out
    // only the neighbour again, so the unmarked width is not drawn.
    kept->mWidth = 8;
    other->set_color(Color(1, 0, 0, 1));
    Picture picture = Draw();
    EXPECT_EQ(picture[size_t(8 * kSize + 1)], kBlack);
    EXPECT_EQ(picture[size_t(8 * kSize + 3)], kWhite);
    EXPECT_EQ(picture[size_t(13 * kSize + 13)], kRed);
    EXPECT_EQ(std::uint32_t(panel->GetDrawCall(0)->get_vertexCount()), vertices);
    // Marked, it is laid out again; moved, its kept quads move with it.
    kept->MarkAsChanged();
    picture = Draw();
    EXPECT_EQ(picture[size_t(8 * kSize + 1)], kWhite);
    kept->get_transform()->set_localPosition(Vector3(-2, 0, 0));
    picture = Draw();
    EXPECT_EQ(picture[size_t(8 * kSize + 1)], kBlack);
    EXPECT_EQ(picture[size_t(8 * kSize + 9)], kWhite);
}

TEST_F(WidgetDrawingMesaTest, FlipsMirrorThePicture) {
    // Left column red, right blue; bottom row dark, top row full.
    auto texture = Texture(
        2, 2, {Color(0.5f, 0, 0, 1), Color(0, 0, 0.5f, 1), Color(1, 0, 0, 1), Color(0, 0, 1, 1)});
    auto material = PlainMaterial(texture.Get());
    auto widget = AddTexture(material.Get(), kSize, kSize, 0, 0, 0);
    struct Case {
        UIBasicSprite::Flip flip;
        Pixel bottomLeft, bottomRight, topLeft, topRight;
    };
    constexpr Pixel kDarkRed{128, 0, 0, 255};
    constexpr Pixel kDarkBlue{0, 0, 128, 255};
    const Case cases[] = {
        {UIBasicSprite::Flip::Nothing, kDarkRed, kDarkBlue, kRed, kBlue},
        {UIBasicSprite::Flip::Horizontally, kDarkBlue, kDarkRed, kBlue, kRed},
        {UIBasicSprite::Flip::Vertically, kRed, kBlue, kDarkRed, kDarkBlue},
        {UIBasicSprite::Flip::Both, kBlue, kRed, kDarkBlue, kDarkRed},
    };
    for (const Case& c : cases) {
        widget->set_flip(c.flip);
        const Picture picture = Draw();
        const int half = kSize / 2;
        Picture want;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                want.push_back(y < half ? (x < half ? c.bottomLeft : c.bottomRight)
                                        : (x < half ? c.topLeft : c.topRight));
        SCOPED_TRACE(static_cast<int>(c.flip));
        ExpectPicture(picture, want, 1);
    }
}

TEST_F(WidgetDrawingMesaTest, DepthOrdersDrawCallsAndAlphaBlends) {
    auto one = [] { return Texture(1, 1, {Color(1, 1, 1, 1)}); };
    auto tex1 = one();
    auto tex2 = one();
    auto first = PlainMaterial(tex1.Get());
    auto second = PlainMaterial(tex2.Get());
    // Added first but drawn last: the higher depth is on top.
    auto top = AddTexture(first.Get(), 8, 8, 0, 0, 5);
    top->set_color(Color(1, 0, 0, 1));
    auto bottom = AddTexture(second.Get(), kSize, kSize, 0, 0, 1);
    bottom->set_color(Color(0, 0, 1, 1));
    Picture picture = Draw();
    ASSERT_EQ(panel->get_drawCallCount(), 2);
    EXPECT_EQ(panel->GetDrawCall(0)->get_baseMaterial().Get(), second.Get());
    EXPECT_EQ(panel->GetDrawCall(0)->get_renderQueue(), 3000);
    EXPECT_EQ(panel->GetDrawCall(1)->get_renderQueue(), 3001);
    EXPECT_EQ(bottom->get_drawCall().Get(), panel->GetDrawCall(0).Get());
    EXPECT_EQ(top->get_drawCall().Get(), panel->GetDrawCall(1).Get());
    ExpectPicture(picture, Box(kBlue, kRed, 4, 4, 12, 12));

    // Half-transparent red over blue.
    top->set_alpha(0.5f);
    picture = Draw();
    ExpectPicture(picture, Box(kBlue, {128, 0, 127, 255}, 4, 4, 12, 12), 1);
    // The panel's alpha multiplies every widget's: blue at half over black.
    top->set_alpha(1.0f);
    panel->set_alpha(0.5f);
    picture = Draw();
    ExpectPicture(picture, Box({0, 0, 128, 255}, {128, 0, 64, 255}, 4, 4, 12, 12), 1);
}

TEST_F(WidgetDrawingMesaTest, AHorizontallyFilledSpriteShowsItsShare) {
    auto tex = Texture(1, 1, {Color(1, 1, 1, 1)});
    auto white = PlainMaterial(tex.Get());
    auto widget = AddTexture(white.Get(), kSize, kSize, 0, 0, 0);
    widget->set_type(UIBasicSprite::Type::Filled);
    widget->set_fillDirection(UIBasicSprite::FillDirection::Horizontal);
    widget->set_fillAmount(0.25f);
    ExpectPicture(Draw(), Box(kBlack, kWhite, 0, 0, 4, kSize));
    widget->set_invert(true);
    ExpectPicture(Draw(), Box(kBlack, kWhite, 12, 0, kSize, kSize));
    widget->set_fillAmount(0.0f);
    ExpectPicture(Draw(), Box(kBlack, kWhite, 0, 0, 0, 0));
    EXPECT_EQ(panel->get_drawCallCount(), 0);
    EXPECT_EQ(widget->get_drawCall().Get(), nullptr); // nothing to draw, no call
}

TEST_F(WidgetDrawingMesaTest, RadialFillsSweepClockwiseFromUp) {
    auto tex = Texture(1, 1, {Color(1, 1, 1, 1)});
    auto white = PlainMaterial(tex.Get());
    auto widget = AddTexture(white.Get(), kSize, kSize, 0, 0, 0);
    widget->set_type(UIBasicSprite::Type::Filled);
    using Dir = UIBasicSprite::FillDirection;
    // Which pixels (by their centre, from the bottom left) are filled; 2 on the sweep's edge.
    const int h = kSize / 2;
    const struct {
        Dir direction;
        float amount;
        bool invert;
        int (*filled)(int x, int y, int half);
    } cases[] = {
        {Dir::Radial360, 0.25f, false,
         [](int x, int y, int half) { return int(x >= half && y >= half); }},
        {Dir::Radial360, 0.25f, true,
         [](int x, int y, int half) { return int(x < half && y >= half); }},
        {Dir::Radial360, 0.75f, false,
         [](int x, int y, int half) { return int(x >= half || y < half); }},
        {Dir::Radial360, 0.5f, true, [](int x, int, int half) { return int(x < half); }},
        {Dir::Radial180, 0.5f, false, [](int x, int, int half) { return int(x < half); }},
        {Dir::Radial180, 0.5f, true, [](int x, int, int half) { return int(x >= half); }},
        {Dir::Radial90, 0.5f, false, [](int x, int y, int) { return x == y ? 2 : int(y > x); }},
        {Dir::Radial90, 0.5f, true, [](int x, int y, int) { return x == y ? 2 : int(y < x); }},
        {Dir::Radial90, 1.0f, false, [](int, int, int) { return 1; }},
    };
    for (const auto& c : cases) {
        widget->set_fillDirection(c.direction);
        widget->set_fillAmount(c.amount);
        widget->set_invert(c.invert);
        const Picture picture = Draw();
        int wrong = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const int want = c.filled(x, y, h);
                if (want == 2)
                    continue;
                const int got = picture[size_t(y * kSize + x)][0];
                if (std::abs(got - (want != 0 ? 255 : 0)) > 1 && wrong++ < 4)
                    ADD_FAILURE() << int(c.direction) << " " << c.amount << " " << c.invert
                                  << ": pixel (" << x << ", " << y << ") " << got;
            }
    }
}

TEST_F(WidgetDrawingMesaTest, TiledTexturesRepeatAndCutTheLastTile) {
    auto pair = Texture(2, 1, {Color(1, 0, 0, 1), Color(0, 0, 1, 1)});
    auto material = PlainMaterial(pair.Get());
    // 15 units wide from the left edge: seven whole tiles and half of one.
    auto widget = AddTexture(material.Get(), 15, kSize, -0.5f, 0, 0);
    widget->set_type(UIBasicSprite::Type::Tiled);
    const Picture picture = Draw();
    Picture want;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            want.push_back(x == kSize - 1 ? kBlack : x % 2 == 0 ? kRed : kBlue);
    ExpectPicture(picture, want);
    EXPECT_EQ(panel->GetDrawCall(0)->get_vertexCount(), 8 * kSize * 4);
}

TEST_F(WidgetDrawingMesaTest, AHardClipShowsOnlyTheRegion) {
    auto tex = Texture(1, 1, {Color(1, 1, 1, 1)});
    auto white = PlainMaterial(tex.Get());
    AddTexture(white.Get(), kSize, kSize, 0, 0, 0);
    panel->set_clipping(UIPanel::Clipping::SoftClip);
    panel->set_clipSoftness({0.0f, 0.0f});
    panel->set_baseClipRegion({0.0f, 0.0f, 8.0f, 16.0f});
    panel->set_clipOffset({2.0f, 0.0f}); // x -2..6
    ExpectPicture(Draw(), Box(kBlack, kWhite, 6, 0, 14, kSize));
    // Without clipping the whole widget shows again.
    panel->set_clipping(UIPanel::Clipping::None);
    ExpectPicture(Draw(), Box(kBlack, kWhite, 0, 0, kSize, kSize));
}

TEST_F(WidgetDrawingMesaTest, ASoftClipRampsAlphaOverTheSoftness) {
    auto tex = Texture(1, 1, {Color(1, 1, 1, 1)});
    auto white = PlainMaterial(tex.Get());
    AddTexture(white.Get(), kSize, kSize, 0, 0, 0);
    panel->set_clipping(UIPanel::Clipping::SoftClip);
    panel->set_clipSoftness({4.0f, 0.0f});
    panel->set_baseClipRegion({0.0f, 0.0f, 16.0f, 16.0f});
    const Picture picture = Draw();
    Picture want;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // A pixel's centre lies x + 0.5 from the left edge, 15.5 - x from the right one.
            const double edge = std::min(x + 0.5, kSize - x - 0.5);
            const int v = int(std::lround(255.0 * std::min(edge / 4.0, 1.0)));
            want.push_back({v, v, v, 255});
        }
    ExpectPicture(picture, want, 1);
}

TEST_F(WidgetDrawingMesaTest, ATextureMaskShowsTheWidgetsWhereItsAlphaIsWithinTheRegion) {
    auto tex = Texture(1, 1, {Color(1, 1, 1, 1)});
    auto white = PlainMaterial(tex.Get());
    AddTexture(white.Get(), kSize, kSize, 0, 0, 0);
    // Left half transparent, right half opaque, stretched over x -4..4.
    auto mask = Texture(2, 1, {Color(1, 1, 1, 0), Color(1, 1, 1, 1)});
    panel->set_clipping(UIPanel::Clipping::TextureMask);
    panel->set_clipTexture(mask);
    panel->set_baseClipRegion({0.0f, 0.0f, 8.0f, 16.0f});
    const Picture picture = Draw();
    EXPECT_EQ(ferrox::ToUtf8(
                  panel->GetDrawCall(0)->get_dynamicMaterial()->get_shader()->get_name().Get()),
              "Unlit/Transparent Colored (TextureClip)");
    ExpectPicture(picture, Box(kBlack, kWhite, 8, 0, 12, kSize));
    // The region moved right by 2: so does the mask.
    panel->set_clipOffset({2.0f, 0.0f});
    ExpectPicture(Draw(), Box(kBlack, kWhite, 10, 0, 14, kSize));
    // Without a mask the clipping draws nothing away.
    panel->set_clipTexture(nullptr);
    ExpectPicture(Draw(), Box(kBlack, kWhite, 0, 0, kSize, kSize));
}

// An atlas of one 4 x 4 sprite: a red frame one pixel wide around blue, with a one-pixel
// border; a second sprite beside it, all green.
struct FramedAtlas {
    ferrox::Ref<OndraEngine::Texture2D> texture;
    ferrox::Ref<UIAtlas> atlas;
};
FramedAtlas MakeFramedAtlas(OndraEngine::GameObject* holder,
                            ferrox::Ref<OndraEngine::Material> (*material)(OndraEngine::Texture*)) {
    std::vector<Color> pixels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.push_back(x >= 4                                 ? Color(0, 1, 0, 1)
                             : x == 0 || x == 3 || y == 0 || y == 3 ? Color(1, 0, 0, 1)
                                                                    : Color(0, 0, 1, 1));
    FramedAtlas made;
    auto texture = ferrox::New<OndraEngine::Texture2D>();
    texture->Ctor(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            texture->SetPixel(x, y, pixels[size_t(y * 8 + x)]);
    texture->set_filterMode(OndraEngine::FilterMode::Point);
    texture->Apply(false, false);
    made.texture = texture;
    made.atlas = holder->AddComponent<UIAtlas>();
    made.atlas->set_spriteMaterial(material(texture.Get()));
    made.atlas->mSprites = System::Collections::Generic::List<ferrox::Ref<UISpriteData>>::New();
    auto add = [&](const char* name, int x, int border) {
        auto sprite = ferrox::New<UISpriteData>();
        sprite->name = S(name);
        sprite->x = x;
        sprite->width = 4;
        sprite->height = 4;
        sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom =
            border;
        made.atlas->mSprites->Add(sprite);
    };
    add("frame", 0, 1);
    add("green", 4, 0);
    return made;
}

TEST_F(WidgetDrawingMesaTest, AtlasSpritesDrawWholeOrSlicedByTheirBorder) {
    const FramedAtlas made = MakeFramedAtlas(panel->get_gameObject().Get(), &PlainMaterial);
    auto go = OndraEngine::GameObject::New(S("Sprite").Get());
    go->get_transform()->SetParent(panel->get_transform().Get(), false);
    auto sprite = go->AddComponent<UISprite>();
    sprite->set_atlas(made.atlas);
    sprite->set_spriteName(S("frame"));
    sprite->set_width(kSize);
    sprite->set_height(kSize);
    // Whole: each picture pixel covers 4 x 4.
    ExpectPicture(Draw(), Box(kRed, kBlue, 4, 4, 12, 12));
    // Sliced: the frame keeps one pixel, the centre stretches.
    sprite->set_type(UIBasicSprite::Type::Sliced);
    ExpectPicture(Draw(), Box(kRed, kBlue, 1, 1, 15, 15));
    EXPECT_EQ(panel->GetDrawCall(0)->get_vertexCount(), 36);
    // As small as a widget gets (2 x 2): the corners alone, no centre.
    sprite->set_width(2);
    sprite->set_height(2);
    ExpectPicture(Draw(), Box(kBlack, kRed, 7, 7, 9, 9));
}

TEST_F(WidgetDrawingMesaTest, BatchedSpritesDrawAsSeparateCallsDo) {
    // The same three sprites once through one atlas (one call), once each with its own material.
    const FramedAtlas shared = MakeFramedAtlas(panel->get_gameObject().Get(), &PlainMaterial);
    const struct {
        const char* name;
        float x, y;
        int depth;
    } placed[] = {{"frame", -4, -4, 0}, {"green", 2, 2, 1}, {"frame", 4, 3, 2}};
    std::vector<ferrox::Ref<UISprite>> sprites;
    for (const auto& p : placed) {
        auto go = OndraEngine::GameObject::New(S("Sprite").Get());
        go->get_transform()->SetParent(panel->get_transform().Get(), false);
        go->get_transform()->set_localPosition(Vector3(p.x, p.y, 0));
        auto sprite = go->AddComponent<UISprite>();
        sprite->set_atlas(shared.atlas);
        sprite->set_spriteName(S(p.name));
        sprite->set_width(8);
        sprite->set_height(8);
        sprite->set_depth(p.depth);
        sprite->set_alpha(0.75f);
        sprites.push_back(sprite);
    }
    const Picture batched = Draw();
    EXPECT_EQ(panel->get_drawCallCount(), 1);
    std::vector<FramedAtlas> own;
    for (const auto& sprite : sprites) {
        own.push_back(MakeFramedAtlas(panel->get_gameObject().Get(), &PlainMaterial));
        sprite->set_atlas(own.back().atlas);
    }
    const Picture separate = Draw();
    EXPECT_EQ(panel->get_drawCallCount(), 3);
    ExpectPicture(separate, batched);
    EXPECT_NE(batched, Box(kBlack, kBlack, 0, 0, 0, 0));
}

// A dynamic DejaVu Sans font drawing with the text shader, with the line spacing and ascent
// the data-folder writer measures for a font (without them every line is 0 high and glyphs
// hang above it).
Font* NewDejaVuFont(int size) {
    const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    float lineSpacing = 0.0f, ascent = 0.0f;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, path, 0, &face) == 0 && face->units_per_EM > 0) {
            const float scale = float(size) / float(face->units_per_EM);
            lineSpacing = float(face->height) * scale;
            ascent = float(face->ascender) * scale;
        }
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
    auto* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    font->SetTexture(texture);
    font->AwakeFromLoad(kDefaultAwakeFromLoad);
    Ondra::Material* material =
        Ondra::Material::CreateMaterial(*FindShaderByName("Unlit/Text"), kHideAndDontSave);
    FastPropertyName mainTex;
    mainTex.Init("_MainTex");
    material->SetTexture(mainTex.index, texture);
    font->SetMaterial(material);
    return font;
}

TEST_F(WidgetDrawingMesaTest, ALabelInksItsBoxInItsColourOnly) {
    Font* native = NewDejaVuFont(12);
    auto font = OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(native));
    ASSERT_TRUE(OndraEngine::IsAlive(font));
    auto go = OndraEngine::GameObject::New(S("Label").Get());
    go->get_transform()->SetParent(panel->get_transform().Get(), false);
    auto label = go->AddComponent<UILabel>();
    label->set_trueTypeFont(font);
    label->set_fontSize(12);
    label->set_width(12);
    label->set_height(14);
    label->set_overflowMethod(UILabel::Overflow::ClampContent);
    label->set_color(Color(0, 1, 0, 1));
    // [c] keeps the label's colour under a colour tag.
    label->set_text(S("[c][ff0000]H[-][/c]"));
    const Picture picture = Draw();
    ASSERT_EQ(panel->get_drawCallCount(), 1);
    EXPECT_EQ(panel->GetDrawCall(0)->get_vertexCount(), 4); // the markup is not drawn
    // Box x -6..6, y -7..7: columns 2..13, rows 1..14.
    int inked = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Pixel p = picture[size_t(y * kSize + x)];
            EXPECT_EQ(p[0], 0) << x << ", " << y;
            EXPECT_EQ(p[2], 0) << x << ", " << y;
            const bool inside = x >= 2 && x < 14 && y >= 1 && y < 15;
            if (!inside) {
                EXPECT_EQ(p[1], 0) << x << ", " << y;
            }
            inked += p[1] > 128 ? 1 : 0;
        }
    // An "H" at 12 pixels: two stems and a bar.
    EXPECT_GE(inked, 12);
    EXPECT_LE(inked, 60);
    // Its ink sits in the middle rows of the box (9 rows high, 2 or 3 empty rows each side).
    const auto inkedRow = [&](int y) {
        for (int x = 0; x < kSize; ++x)
            if (picture[size_t(y * kSize + x)][1] > 128)
                return true;
        return false;
    };
    EXPECT_FALSE(inkedRow(2));
    EXPECT_TRUE(inkedRow(4));
    EXPECT_TRUE(inkedRow(11));
    EXPECT_FALSE(inkedRow(13));
    // A hard clip over the left half of the display leaves the right half dark.
    panel->set_clipping(UIPanel::Clipping::SoftClip);
    panel->set_clipSoftness({0.0f, 0.0f});
    panel->set_baseClipRegion({-4.0f, 0.0f, 8.0f, 16.0f});
    const Picture clipped = Draw();
    int clippedInk = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int g = clipped[size_t(y * kSize + x)][1];
            if (x >= 8) {
                EXPECT_EQ(g, 0) << x << ", " << y;
            }
            clippedInk += g > 128 ? 1 : 0;
        }
    EXPECT_GT(clippedInk, 0);
    EXPECT_LT(clippedInk, inked);
    panel->set_clipping(UIPanel::Clipping::None);
    // Top-left (box rows -6..7): the line's top is the box's top, so the ink starts below it
    // by the gap between the font's ascent and the capital's height (about two pixels).
    label->set_pivot(UIWidget::Pivot::TopLeft);
    const Picture topLeft = Draw();
    int inkTop = -1;
    for (int y = 0; y < kSize && inkTop < 0; ++y)
        for (int x = 0; x < kSize; ++x)
            if (topLeft[size_t((kSize - 1 - y) * kSize + x)][1] > 128) {
                inkTop = kSize - 1 - y;
                break;
            }
    EXPECT_GE(inkTop, 4);
    EXPECT_LE(inkTop, 6);
    for (int y = 8; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            EXPECT_EQ(topLeft[size_t(y * kSize + x)][1], 0) << x << ", " << y;
    DestroySingleObject(native);
}

TEST_F(WidgetDrawingMesaTest, MarkupColoursAndEffectsDrawUnderTheText) {
    Font* native = NewDejaVuFont(8);
    auto font = OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(native));
    ASSERT_TRUE(OndraEngine::IsAlive(font));
    auto go = OndraEngine::GameObject::New(S("Label").Get());
    go->get_transform()->SetParent(panel->get_transform().Get(), false);
    auto label = go->AddComponent<UILabel>();
    label->set_trueTypeFont(font);
    label->set_fontSize(8);
    label->set_width(kSize);
    label->set_height(kSize);
    label->set_overflowMethod(UILabel::Overflow::ResizeFreely);
    label->set_color(Color(0, 1, 0, 1));
    // The first H in the tag's red, the second in the label's green.
    label->set_text(S("[ff0000]H[-]H"));
    Picture picture = Draw();
    EXPECT_EQ(panel->GetDrawCall(0)->get_vertexCount(), 8);
    int redRight = -1, greenLeft = kSize, red = 0, green = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Pixel p = picture[size_t(y * kSize + x)];
            if (p[0] > 128) {
                ++red;
                redRight = std::max(redRight, x);
            }
            if (p[1] > 128) {
                ++green;
                greenLeft = std::min(greenLeft, x);
            }
            EXPECT_EQ(p[2], 0) << x << ", " << y;
        }
    EXPECT_GT(red, 4);
    EXPECT_GT(green, 4);
    EXPECT_LT(redRight, greenLeft);

    // Text without markup support shows the tags in the label's colour.
    label->set_supportEncoding(false);
    picture = Draw();
    EXPECT_EQ(panel->GetDrawCall(0)->get_vertexCount() % 4, 0);
    EXPECT_GT(panel->GetDrawCall(0)->get_vertexCount(), 8);
    for (const Pixel& p : picture)
        EXPECT_EQ(p[0], 0);
    label->set_supportEncoding(true);

    // Effects in blue: a shadow is one copy, an outline four; the text stays on top.
    label->set_text(S("H"));
    label->set_effectColor(Color(0, 0, 1, 1));
    label->set_effectDistance({1.0f, 1.0f});
    const auto count = [](const Picture& pic, int channel) {
        int n = 0;
        for (const Pixel& p : pic)
            n += p[size_t(channel)] > 128 ? 1 : 0;
        return n;
    };
    const Picture plain = Draw();
    const int plainGreen = count(plain, 1);
    EXPECT_EQ(count(plain, 2), 0);
    const struct {
        UILabel::Effect effect;
        int vertices;
    } cases[] = {{UILabel::Effect::Shadow, 8}, {UILabel::Effect::Outline, 20}};
    int lastBlue = 0;
    for (const auto& c : cases) {
        label->set_effectStyle(c.effect);
        picture = Draw();
        EXPECT_EQ(panel->GetDrawCall(0)->get_vertexCount(), c.vertices);
        const int blue = count(picture, 2);
        EXPECT_GT(blue, lastBlue) << int(c.effect);
        lastBlue = blue;
        // Wherever the text inks, it is green over the effect.
        for (int i = 0; i < kSize * kSize; ++i)
            if (plain[size_t(i)][1] > 200) {
                EXPECT_GT(picture[size_t(i)][1], 128) << i;
            }
        EXPECT_GE(count(picture, 1), plainGreen - 2);
    }
    // The shadow falls right and down: it inks a column right of and a row below the text.
    label->set_effectStyle(UILabel::Effect::Shadow);
    picture = Draw();
    int textRight = -1, shadowRight = -1, textBottom = kSize, shadowBottom = kSize;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (plain[size_t(y * kSize + x)][1] > 128) {
                textRight = std::max(textRight, x);
                textBottom = std::min(textBottom, y);
            }
            if (picture[size_t(y * kSize + x)][2] > 128) {
                shadowRight = std::max(shadowRight, x);
                shadowBottom = std::min(shadowBottom, y);
            }
        }
    EXPECT_EQ(shadowRight, textRight + 1);
    EXPECT_EQ(shadowBottom, textBottom - 1);
    DestroySingleObject(native);
}

TEST_F(WidgetDrawingMesaTest, ResizingLabelsFitTheirTextAndALineLimitDropsTheLinesBelow) {
    Font* native = NewDejaVuFont(6);
    auto font = OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(native));
    ASSERT_TRUE(OndraEngine::IsAlive(font));
    auto go = OndraEngine::GameObject::New(S("Label").Get());
    go->get_transform()->SetParent(panel->get_transform().Get(), false);
    auto label = go->AddComponent<UILabel>();
    label->set_trueTypeFont(font);
    label->set_fontSize(6);
    label->set_color(Color(0, 1, 0, 1));
    label->SetDimensions(40, 40);
    // The ink's columns and rows (from the bottom) of a picture.
    struct Ink {
        int left = kSize, right = -1, bottom = kSize, top = -1, rows = 0;
    };
    const auto ink = [](const Picture& picture) {
        Ink i;
        for (int y = 0; y < kSize; ++y) {
            bool row = false;
            for (int x = 0; x < kSize; ++x)
                if (picture[size_t(y * kSize + x)][1] > 100) {
                    i.left = std::min(i.left, x);
                    i.right = std::max(i.right, x);
                    i.bottom = std::min(i.bottom, y);
                    i.top = std::max(i.top, y);
                    row = true;
                }
            i.rows += row ? 1 : 0;
        }
        return i;
    };

    // ResizeFreely: one line, as wide and as high as the text (a 6-pixel font: about 7 high).
    label->set_overflowMethod(UILabel::Overflow::ResizeFreely);
    label->set_text(S("HH"));
    const std::int32_t lineHeight = label->get_height();
    EXPECT_GE(label->get_width(), 6);
    EXPECT_LE(label->get_width(), 12);
    EXPECT_GE(lineHeight, 5);
    EXPECT_LE(lineHeight, 9);
    Ink line = ink(Draw());
    // The ink fills the widget's width (centred on the display's middle, pixel 8).
    EXPECT_GE(line.left, 8 - label->get_width() / 2 - 1);
    EXPECT_LE(line.right, 8 + label->get_width() / 2);
    EXPECT_GE(line.right - line.left + 1, label->get_width() - 3);
    // A line break makes it one line higher; the width follows the longest line.
    const std::int32_t oneWide = label->get_width();
    label->set_text(S("HH\nH"));
    EXPECT_EQ(label->get_width(), oneWide);
    EXPECT_NEAR(label->get_height(), 2 * lineHeight, 1);
    // ResizeHeight keeps the width and wraps: three words under each other.
    label->set_overflowMethod(UILabel::Overflow::ResizeHeight);
    label->set_width(8);
    label->set_text(S("H H H"));
    EXPECT_EQ(label->get_width(), 8);
    EXPECT_NEAR(label->get_height(), 3 * lineHeight, 2);
    // At most two lines: the widget is two lines high.
    label->set_maxLineCount(2);
    EXPECT_NEAR(label->get_height(), 2 * lineHeight, 1);

    // ClampContent in a box of 16: two lines show, a limit of one drops the second.
    label->set_maxLineCount(0);
    label->set_overflowMethod(UILabel::Overflow::ClampContent);
    label->SetDimensions(kSize, kSize);
    label->set_text(S("H\nH"));
    const Ink two = ink(Draw());
    label->set_maxLineCount(1);
    const Ink one = ink(Draw());
    EXPECT_EQ(label->get_height(), kSize); // the box stays
    EXPECT_GT(two.top - two.bottom, lineHeight);
    EXPECT_LT(one.top - one.bottom, lineHeight);
    EXPECT_LT(one.rows, two.rows);
    EXPECT_EQ(panel->GetDrawCall(0)->get_vertexCount(), 4);
    DestroySingleObject(native);
}

TEST_F(WidgetDrawingMesaTest, BoldTextIsDrawnTwiceAndItalicLeansRight) {
    Font* native = NewDejaVuFont(12);
    auto font = OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(native));
    ASSERT_TRUE(OndraEngine::IsAlive(font));
    auto go = OndraEngine::GameObject::New(S("Label").Get());
    go->get_transform()->SetParent(panel->get_transform().Get(), false);
    auto label = go->AddComponent<UILabel>();
    label->set_trueTypeFont(font);
    label->set_fontSize(12);
    label->SetDimensions(kSize, kSize);
    label->set_overflowMethod(UILabel::Overflow::ClampContent);
    label->set_color(Color(0, 1, 0, 1));
    // Per ink row (from the bottom): its leftmost column and how many pixels it inks.
    const auto rows = [](const Picture& picture) {
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < kSize; ++y) {
            int left = -1, count = 0;
            for (int x = 0; x < kSize; ++x)
                if (picture[size_t(y * kSize + x)][1] > 128) {
                    left = left < 0 ? x : left;
                    ++count;
                }
            if (count > 0)
                out.emplace_back(left, count);
        }
        return out;
    };
    label->set_text(S("I"));
    const auto plain = rows(Draw());
    ASSERT_GE(plain.size(), 6u);
    EXPECT_EQ(panel->GetDrawCall(0)->get_vertexCount(), 4);
    // The stem is straight: every row starts in the same column.
    EXPECT_EQ(plain.front().first, plain.back().first);

    label->set_text(S("[b]I[/b]"));
    const auto bold = rows(Draw());
    EXPECT_EQ(panel->GetDrawCall(0)->get_vertexCount(), 8);
    ASSERT_EQ(bold.size(), plain.size());
    for (std::size_t i = 0; i < bold.size(); ++i) {
        EXPECT_EQ(bold[i].first, plain[i].first) << i;
        EXPECT_EQ(bold[i].second, plain[i].second + 1) << i; // one column wider
    }

    label->set_text(S("[i]I[/i]"));
    const auto italic = rows(Draw());
    EXPECT_EQ(panel->GetDrawCall(0)->get_vertexCount(), 4);
    ASSERT_GE(italic.size(), 6u);
    // The top leans right of the bottom by about a fifth of the height.
    EXPECT_EQ(italic.front().first, plain.front().first);
    EXPECT_GE(italic.back().first - italic.front().first, 1);
    EXPECT_LE(italic.back().first - italic.front().first, 3);
    // Without markup support the tags are text: nothing leans.
    label->set_supportEncoding(false);
    label->set_text(S("[i]"));
    Draw();
    EXPECT_EQ(panel->GetDrawCall(0)->get_vertexCount(), 12);
    DestroySingleObject(native);
}

TEST_F(WidgetDrawingMesaTest, StruckTextHasALineThroughItsLowerCaseInItsColour) {
    Font* native = NewDejaVuFont(12);
    auto font = OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(native));
    ASSERT_TRUE(OndraEngine::IsAlive(font));
    auto go = OndraEngine::GameObject::New(S("Label").Get());
    go->get_transform()->SetParent(panel->get_transform().Get(), false);
    auto label = go->AddComponent<UILabel>();
    label->set_trueTypeFont(font);
    label->set_fontSize(12);
    label->SetDimensions(kSize, kSize);
    label->set_overflowMethod(UILabel::Overflow::ClampContent);
    label->set_color(Color(0, 1, 0, 1));
    // Quads per text: each struck stretch of one colour on one line is one more.
    const struct {
        const char* text;
        int vertices;
    } cases[] = {
        {"II", 8},           {"[s]II[/s]", 12},
        {"I[s]I[/s]", 12},   {"[s][ff0000]I[-]I[/s]", 16}, // two colours: two lines
        {"[s]I\nI[/s]", 16},                               // two lines of text
        {"[s] [/s]", 4},                                   // a struck space still gets its line
    };
    label->SetDimensions(kSize, 40); // room for two lines
    for (const auto& c : cases) {
        label->set_text(S(c.text));
        Draw();
        ASSERT_EQ(panel->get_drawCallCount(), 1) << c.text;
        EXPECT_EQ(panel->GetDrawCall(0)->get_vertexCount(), c.vertices) << c.text;
    }
    label->SetDimensions(kSize, kSize);
    // Per row: how many pixels are inked (green, or red).
    const auto inked = [](const Picture& picture, int channel) {
        std::vector<int> rows(kSize, 0);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                rows[size_t(y)] += picture[size_t(y * kSize + x)][size_t(channel)] > 128 ? 1 : 0;
        return rows;
    };
    label->set_text(S("II"));
    const std::vector<int> plain = inked(Draw(), 1);
    label->set_text(S("[s]II[/s]"));
    const Picture struckPicture = Draw();
    const std::vector<int> struck = inked(struckPicture, 1);
    int bottom = -1, top = -1;
    for (int y = 0; y < kSize; ++y)
        if (plain[size_t(y)] > 0) {
            bottom = bottom < 0 ? y : bottom;
            top = y;
        }
    ASSERT_GE(top - bottom, 6);
    // Exactly the rows of the line ink more than the two stems, across both letters' width,
    // in the lower half of the capitals (the lower case's middle).
    std::vector<int> lineRows;
    for (int y = 0; y < kSize; ++y) {
        EXPECT_GE(struck[size_t(y)], plain[size_t(y)]) << y;
        if (struck[size_t(y)] > plain[size_t(y)])
            lineRows.push_back(y);
    }
    ASSERT_EQ(lineRows.size(), 1u);
    const int row = lineRows.front();
    EXPECT_GT(row, bottom + 1);
    EXPECT_LE(row, (bottom + top) / 2);
    EXPECT_GE(struck[size_t(row)], 6);
    for (int x = 0; x < kSize; ++x)
        EXPECT_EQ(struckPicture[size_t(row * kSize + x)][0], 0) << x;
    // In a colour tag's colour: the line through the red letter is red, the rest green.
    label->set_text(S("[s][ff0000]I[-]I[/s]"));
    const Picture two = Draw();
    int red = 0, redRight = -1, greenLeft = kSize;
    for (int x = 0; x < kSize; ++x) {
        const Pixel p = two[size_t(row * kSize + x)];
        if (p[0] > 128) {
            ++red;
            redRight = std::max(redRight, x);
        }
        if (p[1] > 128)
            greenLeft = std::min(greenLeft, x);
    }
    EXPECT_GE(red, 2);
    EXPECT_LT(redRight, greenLeft);
    DestroySingleObject(native);
}

TEST_F(WidgetDrawingMesaTest, UnderlinedTextHasALineUnderItsBaselineInItsColour) {
    Font* native = NewDejaVuFont(12);
    auto font = OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(native));
    ASSERT_TRUE(OndraEngine::IsAlive(font));
    auto go = OndraEngine::GameObject::New(S("Label").Get());
    go->get_transform()->SetParent(panel->get_transform().Get(), false);
    auto label = go->AddComponent<UILabel>();
    label->set_trueTypeFont(font);
    label->set_fontSize(12);
    label->SetDimensions(kSize, 40);
    label->set_overflowMethod(UILabel::Overflow::ClampContent);
    label->set_color(Color(0, 1, 0, 1));
    // Quads per text: each underlined stretch of one colour on one line is one more, and a
    // struck one besides.
    const struct {
        const char* text;
        int vertices;
    } cases[] = {
        {"[u]II[/u]", 12},
        {"[u][ff0000]I[-]I[/u]", 16},
        {"[u]I\nI[/u]", 16},
        {"[s][u]II[/u][/s]", 16},
    };
    for (const auto& c : cases) {
        label->set_text(S(c.text));
        Draw();
        ASSERT_EQ(panel->GetDrawCall(0)->get_vertexCount(), c.vertices) << c.text;
    }
    label->SetDimensions(kSize, kSize);
    const auto inked = [](const Picture& picture) {
        std::vector<int> rows(kSize, 0);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                rows[size_t(y)] += picture[size_t(y * kSize + x)][1] > 128 ? 1 : 0;
        return rows;
    };
    label->set_text(S("II"));
    const std::vector<int> plain = inked(Draw());
    label->set_text(S("[u]II[/u]"));
    const std::vector<int> under = inked(Draw());
    int bottom = -1;
    for (int y = 0; y < kSize && bottom < 0; ++y)
        if (plain[size_t(y)] > 0)
            bottom = y;
    ASSERT_GE(bottom, 0);
    // Only rows below the letters gain ink, at least both stems' width of it.
    std::vector<int> lineRows;
    for (int y = 0; y < kSize; ++y) {
        EXPECT_GE(under[size_t(y)], plain[size_t(y)]) << y;
        if (under[size_t(y)] > plain[size_t(y)])
            lineRows.push_back(y);
    }
    ASSERT_FALSE(lineRows.empty());
    EXPECT_LT(lineRows.back(), bottom);
    EXPECT_GE(under[size_t(lineRows.front())], 6);
    DestroySingleObject(native);
}

TEST_F(WidgetDrawingMesaTest, SuperscriptTextIsSmallerOnAHigherBaseline) {
    Font* native = NewDejaVuFont(10);
    auto font = OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(native));
    ASSERT_TRUE(OndraEngine::IsAlive(font));
    auto go = OndraEngine::GameObject::New(S("Label").Get());
    go->get_transform()->SetParent(panel->get_transform().Get(), false);
    auto label = go->AddComponent<UILabel>();
    label->set_trueTypeFont(font);
    label->set_fontSize(10);
    go->get_transform()->set_localPosition(Vector3(-kSize / 2.0f, 0, 0));
    label->SetDimensions(100, kSize);
    label->set_overflowMethod(UILabel::Overflow::ClampContent);
    label->set_pivot(UIWidget::Pivot::Left);
    label->set_color(Color(1, 1, 1, 1));
    struct Ink {
        int bottom = kSize, top = -1;
    };
    const auto red = [](const Picture& picture) {
        Ink i;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (picture[size_t(y * kSize + x)][0] > 100 &&
                    picture[size_t(y * kSize + x)][1] < 100) {
                    i.bottom = std::min(i.bottom, y);
                    i.top = std::max(i.top, y);
                }
        return i;
    };
    label->set_text(S("[00ff00]H[-][ff0000]H[-]"));
    const Ink plain = red(Draw());
    label->set_text(S("[00ff00]H[-][sup][ff0000]H[-][/sup]"));
    const Ink sup = red(Draw());
    EXPECT_EQ(panel->GetDrawCall(0)->get_vertexCount(), 8);
    ASSERT_GE(plain.top - plain.bottom, 6);
    // About three quarters as high, its bottom about a third of the size (3 pixels) higher.
    EXPECT_LT(sup.top - sup.bottom, plain.top - plain.bottom);
    EXPECT_GE(sup.bottom - plain.bottom, 2);
    EXPECT_LE(sup.bottom - plain.bottom, 4);
    DestroySingleObject(native);
}

TEST_F(WidgetDrawingMesaTest, SubscriptTextIsSmallerOnALowerBaselineAndTheLineClosesUp) {
    Font* native = NewDejaVuFont(10);
    auto font = OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(native));
    ASSERT_TRUE(OndraEngine::IsAlive(font));
    auto go = OndraEngine::GameObject::New(S("Label").Get());
    go->get_transform()->SetParent(panel->get_transform().Get(), false);
    auto label = go->AddComponent<UILabel>();
    label->set_trueTypeFont(font);
    label->set_fontSize(10);
    // From the display's left edge, wide enough for one line.
    go->get_transform()->set_localPosition(Vector3(-kSize / 2.0f, 0, 0));
    label->SetDimensions(100, kSize);
    label->set_overflowMethod(UILabel::Overflow::ClampContent);
    label->set_pivot(UIWidget::Pivot::Left);
    label->set_color(Color(1, 1, 1, 1));
    struct Ink {
        int left = kSize, right = -1, bottom = kSize, top = -1;
    };
    const auto ink = [](const Picture& picture, int channel) {
        Ink i;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (picture[size_t(y * kSize + x)][size_t(channel)] > 100) {
                    i.left = std::min(i.left, x);
                    i.right = std::max(i.right, x);
                    i.bottom = std::min(i.bottom, y);
                    i.top = std::max(i.top, y);
                }
        return i;
    };
    // A green H then a red H: plain, then the red one as subscript.
    label->set_text(S("[00ff00]H[-][ff0000]H[-]"));
    const Picture plainPicture = Draw();
    const Ink plainGreen = ink(plainPicture, 1), plainRed = ink(plainPicture, 0);
    label->set_text(S("[00ff00]H[-][sub][ff0000]H[-][/sub]"));
    const Picture subPicture = Draw();
    EXPECT_EQ(panel->GetDrawCall(0)->get_vertexCount(), 8);
    const Ink green = ink(subPicture, 1), red = ink(subPicture, 0);
    // The normal letter stays where it was.
    EXPECT_EQ(green.left, plainGreen.left);
    EXPECT_EQ(green.bottom, plainGreen.bottom);
    EXPECT_EQ(green.top, plainGreen.top);
    ASSERT_GE(plainRed.top - plainRed.bottom, 6);
    // The subscript letter is about three quarters as high, its bottom two or three pixels
    // lower (a fifth of 10), and it starts where the plain one did.
    const int plainHeight = plainRed.top - plainRed.bottom + 1;
    const int subHeight = red.top - red.bottom + 1;
    EXPECT_LT(subHeight, plainHeight);
    EXPECT_GE(subHeight, plainHeight * 3 / 4 - 1);
    EXPECT_GE(plainRed.bottom - red.bottom, 1);
    EXPECT_LE(plainRed.bottom - red.bottom, 3);
    EXPECT_NEAR(red.left, plainRed.left, 1);
    EXPECT_LT(red.right, plainRed.right);
    // A letter after the subscript closes up: it starts left of where it was.
    label->set_color(Color(0, 1, 0, 1));
    label->set_text(S("I[sub]I[/sub][ff0000]I[-]"));
    const Ink after = ink(Draw(), 0);
    label->set_text(S("II[ff0000]I[-]"));
    const Ink unshifted = ink(Draw(), 0);
    EXPECT_LT(after.left, unshifted.left);
    DestroySingleObject(native);
}

TEST_F(WidgetDrawingMesaTest,
       APanelDrawnBeforeAnotherGrowsTheFontTextureShowsItsGlyphsInThatFrame) {
    // A fresh font (a 256 x 256 texture). The first panel's label draws first; the second
    // panel's label then asks for more glyphs than the texture holds, so the texture grows and
    // every glyph moves, within the same frame.
    Font* native = NewDejaVuFont(12);
    auto font = OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(native));
    ASSERT_TRUE(OndraEngine::IsAlive(font));
    const auto addLabel = [&](UIPanel& owner, const char* text, int size, float x, Color colour) {
        auto go = OndraEngine::GameObject::New(S("Label").Get());
        go->get_transform()->SetParent(owner.get_transform().Get(), false);
        go->get_transform()->set_localPosition(Vector3(x, 0, 0));
        auto label = go->AddComponent<UILabel>();
        label->set_trueTypeFont(font);
        label->set_fontSize(size);
        // Clamped to a box wide enough for one line: the text is laid out only when drawn.
        label->set_overflowMethod(UILabel::Overflow::ClampContent);
        label->SetDimensions(size * 64, size * 2);
        label->set_pivot(UIWidget::Pivot::Left);
        label->set_color(colour);
        label->set_text(S(text));
        return label;
    };
    addLabel(*panel, "H", 12, -8, Color(0, 1, 0, 1));
    auto second = OndraEngine::GameObject::New(S("Second").Get())->AddComponent<UIPanel>();
    second->set_depth(1);
    // Drawn from the middle on: only the stem of its first letter shows, in red.
    addLabel(*second, "MABCDEFGHIJKLNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 60, 1,
             Color(1, 0, 0, 1));
    const auto frame = [&] {
        panel->LateUpdate();
        second->LateUpdate();
        device->BeginFrame();
        camera->Render();
        device->EndFrame();
        device->PresentFrame();
        Picture picture;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                picture.push_back(DisplayPixel(x, y));
        return picture;
    };
    const std::uint64_t before = FontTextureGeneration();
    const Picture first = frame();
    ASSERT_NE(FontTextureGeneration(), before) << "the texture did not grow";
    const Picture next = frame();
    ExpectPicture(first, next);
    // Both panels show: the green H on the left, red on the right.
    int green = 0, red = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Pixel p = next[size_t(y * kSize + x)];
            green += x < 8 && p[1] > 128 ? 1 : 0;
            red += x >= 8 && p[0] > 128 ? 1 : 0;
        }
    EXPECT_GT(green, 8);
    EXPECT_GT(red, 8);
    OndraEngine::Object::DestroyImmediate(second->get_gameObject().Get());
    DestroySingleObject(native);
}

TEST_F(WidgetDrawingMesaTest, APanelWithALabelRebuildsWhenItsFontTextureWasRebuilt) {
    Font* native = NewDejaVuFont(12);
    auto font = OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(native));
    ASSERT_TRUE(OndraEngine::IsAlive(font));
    auto go = OndraEngine::GameObject::New(S("Label").Get());
    go->get_transform()->SetParent(panel->get_transform().Get(), false);
    auto label = go->AddComponent<UILabel>();
    label->set_trueTypeFont(font);
    label->set_fontSize(12);
    label->set_width(kSize);
    label->set_height(kSize);
    label->set_color(Color(0, 1, 0, 1));
    label->set_text(S("H"));
    const Picture first = Draw();
    ASSERT_NE(first, Box(kBlack, kBlack, 0, 0, 0, 0));
    // A text changed behind the label's back is not laid out again: nothing changed that the
    // panel knows of.
    label->mText = S("");
    ExpectPicture(Draw(), first);
    // The font's texture was rebuilt (its glyphs moved): the panel builds again.
    font->InvokeTextureRebuilt_Internal();
    ExpectPicture(Draw(), Box(kBlack, kBlack, 0, 0, 0, 0));
    EXPECT_EQ(panel->get_drawCallCount(), 0);
    DestroySingleObject(native);
}

// The grey picture of one channel as a plain PGM file (rows from the top).
std::string ChannelPgm(const Picture& picture, int channel, int kSize) {
    std::ostringstream out;
    out << "P2\n" << kSize << " " << kSize << "\n255\n";
    for (int y = kSize - 1; y >= 0; --y) {
        for (int x = 0; x < kSize; ++x)
            out << (x != 0 ? " " : "") << picture[size_t(y * kSize + x)][size_t(channel)];
        out << "\n";
    }
    return out.str();
}

std::vector<int> ReadPgm(const std::string& path, int kSize) {
    std::ifstream in(path);
    std::string magic;
    int w = 0, h = 0, most = 0;
    in >> magic >> w >> h >> most;
    std::vector<int> values;
    for (int v = 0; values.size() < size_t(w * h) && in >> v;)
        values.push_back(v);
    return magic == "P2" && w == kSize && h == kSize ? values : std::vector<int>{};
}

TEST_F(WidgetDrawingMesaTest, ALabelMatchesItsGoldenPicture) {
    // Made once with VORN_WRITE_GOLDENS=1 and checked by eye; rasterisers may differ by a
    // little at glyph edges.
    const std::string golden = std::string(VORN_UI_WIDGET_GOLDEN_DIR) + "/label-Hg.pgm";
    Font* native = NewDejaVuFont(9);
    auto font = OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(native));
    ASSERT_TRUE(OndraEngine::IsAlive(font));
    auto go = OndraEngine::GameObject::New(S("Label").Get());
    go->get_transform()->SetParent(panel->get_transform().Get(), false);
    auto label = go->AddComponent<UILabel>();
    label->set_trueTypeFont(font);
    label->set_fontSize(9);
    label->set_width(kSize);
    label->set_height(kSize);
    label->set_overflowMethod(UILabel::Overflow::ClampContent);
    label->set_text(S("Hg"));
    const Picture picture = Draw();
    if (std::getenv("VORN_WRITE_GOLDENS") != nullptr) {
        std::ofstream(golden) << ChannelPgm(picture, 1, kSize);
        GTEST_SKIP() << "wrote " << golden;
    }
    const std::vector<int> want = ReadPgm(golden, kSize);
    ASSERT_EQ(want.size(), size_t(kSize * kSize)) << golden;
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int got = picture[size_t(y * kSize + x)][1];
            const int expected = want[size_t((kSize - 1 - y) * kSize + x)];
            if (std::abs(got - expected) > 24 && wrong++ < 8)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << got << " for " << expected;
        }
    DestroySingleObject(native);
}

// A second root panel with a texture widget (drawn by the same camera).
struct OtherPanel {
    ferrox::Ref<UIPanel> panel;
    ferrox::Ref<UITexture> widget;
};

TEST_F(WidgetDrawingMesaTest, PanelsDrawByDepthWithRenderQueuesNumberedAcrossPanels) {
    auto tex = Texture(1, 1, {Color(1, 1, 1, 1)});
    auto white = PlainMaterial(tex.Get());
    auto screen = AddTexture(white.Get(), kSize, kSize, 0, 0, 10);
    screen->set_color(Color(1, 0, 0, 1));
    // A dialog made after the screen, its widget of a lower depth than the screen's.
    auto dialogObject = OndraEngine::GameObject::New(S("Dialog").Get());
    auto dialog = dialogObject->AddComponent<UIPanel>();
    auto go = OndraEngine::GameObject::New(S("Face").Get());
    go->get_transform()->SetParent(dialogObject->get_transform().Get(), false);
    auto face = go->AddComponent<UITexture>();
    face->set_material(white);
    face->SetDimensions(8, 8);
    face->set_color(Color(0, 0, 1, 1));
    auto draw = [&] {
        panel->LateUpdate();
        dialog->LateUpdate();
        device->BeginFrame();
        camera->Render();
        device->EndFrame();
        device->PresentFrame();
        Picture picture;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                picture.push_back(DisplayPixel(x, y));
        return picture;
    };
    // Equal depths: the panel made later draws over the earlier one, its queue after it.
    ExpectPicture(draw(), Box(kRed, kBlue, 4, 4, 12, 12));
    const std::int32_t first = panel->GetDrawCall(0)->get_renderQueue();
    EXPECT_EQ(dialog->GetDrawCall(0)->get_renderQueue(), first + 1);
    // A greater depth draws the whole panel over the other.
    panel->set_depth(1);
    ExpectPicture(draw(), Box(kRed, kRed, 0, 0, 0, 0));
    EXPECT_EQ(dialog->GetDrawCall(0)->get_renderQueue(), first);
    EXPECT_EQ(panel->GetDrawCall(0)->get_renderQueue(), first + 1);
    // A panel starting at its own queue: the panels drawn after it go on after its calls.
    dialog->renderQueue = UIPanelRenderQueue::StartAt;
    dialog->startingRenderQueue = 3300;
    ExpectPicture(draw(), Box(kRed, kRed, 0, 0, 0, 0));
    EXPECT_EQ(dialog->GetDrawCall(0)->get_renderQueue(), 3300);
    EXPECT_EQ(panel->GetDrawCall(0)->get_renderQueue(), 3301);
    // Disabled, a panel no longer counts.
    panel->set_depth(0);
    dialog->set_enabled(false);
    ExpectPicture(draw(), Box(kRed, kRed, 0, 0, 0, 0));
    EXPECT_EQ(panel->GetDrawCall(0)->get_renderQueue(), first);
}

// The frame a notification closes as a dialog opens: the notification still drawn, the dialog
// brought forward and the click blocker (a dim over the whole window) switched on again, under the
// dialog. The dialogs' panels start at their own queue; the blocker's panel is numbered after the
// notification's calls, so a dialog drawn after it numbered from its own start drew under the
// dim. Each panel drawn later draws over the earlier ones, on that frame and the next.
TEST_F(WidgetDrawingMesaTest, APanelStartingAtItsOwnQueueDrawsOverThePanelsDrawnBeforeIt) {
    auto tex = Texture(1, 1, {Color(1, 1, 1, 1)});
    auto white = PlainMaterial(tex.Get());
    auto screen = AddTexture(white.Get(), kSize, kSize, 0, 0, 0);
    screen->set_color(Color(1, 0, 0, 1));
    std::vector<ferrox::Ref<UIPanel>> panels{panel};
    const auto root = [&](const char* name, Color color, int size, bool ownQueue) {
        auto object = OndraEngine::GameObject::New(S(name).Get());
        auto made = object->AddComponent<UIPanel>();
        if (ownQueue) {
            made->renderQueue = UIPanelRenderQueue::StartAt;
            made->startingRenderQueue = 3300;
        }
        auto go = OndraEngine::GameObject::New(S("Face").Get());
        go->get_transform()->SetParent(object->get_transform().Get(), false);
        auto face = go->AddComponent<UITexture>();
        face->set_material(white);
        face->SetDimensions(size, size);
        face->set_color(color);
        panels.push_back(made);
        return object;
    };
    auto notification = root("Notification", Color(1, 1, 1, 1), 12, true);
    auto blocker = root("ClickBlocker", Color(0, 1, 0, 1), kSize, false);
    blocker->AddComponent<UIUnderTop>();
    blocker->SetActive(false);
    auto dialog = root("Dialog", Color(0, 0, 1, 1), 8, true);
    dialog->SetActive(false);
    const auto draw = [&] {
        for (const ferrox::Ref<UIPanel>& p : panels)
            if (p->get_gameObject()->get_activeInHierarchy())
                p->LateUpdate();
        device->BeginFrame();
        camera->Render();
        device->EndFrame();
        device->PresentFrame();
        Picture picture;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                picture.push_back(DisplayPixel(x, y));
        return picture;
    };
    const Pixel green{0, 255, 0, 255};
    // The notification open over its blocker.
    NGUITools::BringForward(notification.Get());
    blocker->SetActive(true);
    ExpectPicture(draw(), Box(green, kWhite, 2, 2, 14, 14));
    // Its close has started; the dialog opens, the blocker comes on again under it.
    blocker->SetActive(false);
    dialog->SetActive(true);
    NGUITools::BringForward(dialog.Get());
    blocker->SetActive(true);
    std::string order;
    for (const ferrox::Ref<UIPanel>& p : UIPanel::DrawingOrder())
        order += (order.empty() ? "" : " ") + ferrox::ToUtf8(p->get_gameObject()->get_name().Get());
    EXPECT_EQ(order, "Panel Notification ClickBlocker Dialog");
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        ExpectPicture(draw(), Box(green, kBlue, 4, 4, 12, 12));
        std::int32_t last = 0;
        for (const ferrox::Ref<UIPanel>& p : UIPanel::DrawingOrder()) {
            const std::int32_t queue = p->GetDrawCall(0)->get_renderQueue();
            EXPECT_GT(queue, last) << ferrox::ToUtf8(p->get_gameObject()->get_name().Get());
            last = queue;
        }
    }
    // The layout record made before the frame's panels numbered their calls reports the queues the
    // frame draws with.
    notification->SetActive(false);
    NGUITools::BringForward(notification.Get());
    notification->SetActive(true);
    const std::string records = Vorn::UI::Widgets::DescribeDrawnWidgets();
    std::int32_t last = 0;
    std::istringstream lines(records);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("panel\t", 0) != 0)
            continue;
        std::istringstream fields(line);
        std::string kind, index, path;
        std::int32_t depth = 0, queue = 0;
        std::getline(fields, kind, '\t');
        std::getline(fields, index, '\t');
        std::getline(fields, path, '\t');
        fields >> depth >> queue;
        EXPECT_GT(queue, last) << line;
        last = queue;
    }
    for (const auto& made : {notification, blocker, dialog})
        OndraEngine::Object::DestroyImmediate(made.Get());
}

TEST_F(WidgetDrawingMesaTest, AClippingPanelClipsThePanelsBelowIt) {
    auto tex = Texture(1, 1, {Color(1, 1, 1, 1)});
    auto white = PlainMaterial(tex.Get());
    panel->set_clipping(UIPanel::Clipping::SoftClip);
    panel->set_clipSoftness({0.0f, 0.0f});
    panel->set_baseClipRegion({0.0f, 0.0f, 8.0f, 16.0f}); // x -4..4
    // A list's panel below the clipping one, moved right by 2 units, unclipped itself.
    auto listObject = OndraEngine::GameObject::New(S("List").Get());
    listObject->get_transform()->SetParent(panel->get_transform().Get(), false);
    listObject->get_transform()->set_localPosition(Vector3(2, 0, 0));
    auto list = listObject->AddComponent<UIPanel>();
    auto go = OndraEngine::GameObject::New(S("Row").Get());
    go->get_transform()->SetParent(listObject->get_transform().Get(), false);
    auto row = go->AddComponent<UITexture>();
    row->set_material(white);
    row->SetDimensions(kSize * 2, kSize * 2);
    list->Refresh();
    ExpectPicture(Draw(), Box(kBlack, kWhite, 4, 0, 12, kSize));
    // Its own region cut to the one above: y -2..6 (rows 6..14), x -16..16 of the panel's
    // space cut to -4..4.
    list->set_clipping(UIPanel::Clipping::SoftClip);
    list->set_clipSoftness({0.0f, 0.0f});
    list->set_baseClipRegion({-2.0f, 2.0f, 2.0f * kSize, 8.0f});
    list->Refresh();
    ExpectPicture(Draw(), Box(kBlack, kWhite, 4, 6, 12, 14));
    // Regions that do not meet show nothing.
    list->set_baseClipRegion({6.0f, 2.0f, 2.0f, 8.0f}); // x 7..9 of the panel's space
    list->Refresh();
    ExpectPicture(Draw(), Box(kBlack, kBlack, 0, 0, 0, 0));
}

TEST_F(WidgetDrawingMesaTest, AnchoredSidesAndClipRegionsFollowTheirTargetWithOffsets) {
    auto tex = Texture(1, 1, {Color(1, 1, 1, 1)});
    auto white = PlainMaterial(tex.Get());
    // The target: a frame 10 x 8 about (1, -1), not drawn (a plain widget draws nothing).
    auto frameObject = OndraEngine::GameObject::New(S("Frame").Get());
    frameObject->get_transform()->SetParent(panel->get_transform().Get(), false);
    frameObject->get_transform()->set_localPosition(Vector3(1, -1, 0));
    auto frame = frameObject->AddComponent<UIWidget>();
    frame->SetDimensions(10, 8); // x -4..6, y -5..3
    auto inset = AddTexture(white.Get(), 2, 2, 0, 0, 0);
    inset->set_pivot(UIWidget::Pivot::BottomLeft);
    inset->SetAnchorWithOffsets(frameObject->get_transform(), 1, 2, -1, -2);
    EXPECT_EQ(inset->get_width(), 8);
    EXPECT_EQ(inset->get_height(), 4);
    ExpectPicture(Draw(), Box(kBlack, kWhite, 5, 5, 13, 9)); // x -3..5, y -3..1
    // One side alone: the top follows the middle of the frame plus 3.
    auto follower = inset->GetComponent<UIWidgetAnchor>();
    ASSERT_TRUE(OndraEngine::IsAlive(follower));
    follower->SetSide(UIAnchorSide::Top, frameObject->get_transform(), 0.5f, 3);
    follower->UpdateAnchors();
    ExpectPicture(Draw(), Box(kBlack, kWhite, 5, 5, 13, 10)); // y -3..2
    // The frame moves: every side follows on the next update.
    frameObject->get_transform()->set_localPosition(Vector3(0, 0, 0)); // x -5..5, y -4..4
    follower->Update();
    ExpectPicture(Draw(), Box(kBlack, kWhite, 4, 6, 12, 11)); // x -4..4, y -2..3
    // A panel's clip region anchored to the frame, 1 unit inside it on each side.
    inset->SetAnchor(nullptr);
    inset->set_pivot(UIWidget::Pivot::Center);
    inset->get_transform()->set_localPosition(Vector3(0, 0, 0));
    inset->SetDimensions(kSize, kSize);
    panel->set_clipping(UIPanel::Clipping::SoftClip);
    panel->set_clipSoftness({0.0f, 0.0f});
    panel->SetAnchor(frameObject->get_transform(), 1, 1, -1, -1);
    ExpectPicture(Draw(), Box(kBlack, kWhite, 4, 5, 12, 11)); // x -4..4, y -3..3
    frame->SetDimensions(4, 4);
    panel->GetComponent<UIWidgetAnchor>()->Update();
    ExpectPicture(Draw(), Box(kBlack, kWhite, 7, 7, 9, 9)); // x -1..1, y -1..1
}

// The layout check (tools/layout-check) over a fixture screen with one fault of each kind,
// recorded from the drawn widgets as the player records a screen state.
TEST_F(WidgetDrawingMesaTest, TheLayoutCheckFindsOneFaultOfEachKindOnAFixtureScreen) {
    // A screen of 800 x 600 pixels, one unit a pixel, the panel's origin at its middle.
    GetRenderManager().SetWindowRect(Rectf(0, 0, 800, 600));
    camera->set_orthographicSize(300.0f);
    Font* native = NewDejaVuFont(12);
    auto font = OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(native));
    ASSERT_TRUE(OndraEngine::IsAlive(font));
    auto tex = Texture(1, 1, {Color(1, 1, 1, 1)});
    auto white = PlainMaterial(tex.Get());
    auto child = [&](OndraEngine::Transform* parent, const char* name, float x, float y) {
        auto go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(parent, false);
        go->get_transform()->set_localPosition(Vector3(x, y, 0));
        return go;
    };
    auto root = panel->get_transform();
    auto picture = [&](OndraEngine::Transform* parent, const char* name, float x, float y, int w,
                       int h) {
        auto widget = child(parent, name, x, y)->AddComponent<UITexture>();
        widget->set_material(white);
        widget->SetDimensions(w, h);
        return widget;
    };
    auto label = [&](OndraEngine::Transform* parent, const char* name, float x, float y, int w,
                     const char* text) {
        auto widget = child(parent, name, x, y)->AddComponent<UILabel>();
        widget->set_trueTypeFont(font);
        widget->set_fontSize(12);
        widget->SetDimensions(w, 20);
        widget->set_overflowMethod(UILabel::Overflow::ClampContent);
        widget->set_text(S(text));
        widget->set_depth(5);
        return widget;
    };
    auto bar = child(root.Get(), "MainBar", 0, 0)->get_transform();
    picture(bar.Get(), "TopBar", 0, 270, 800, 60);
    picture(bar.Get(), "BottomBar", 0, -270, 800, 60);
    label(bar.Get(), "Title", 0, 270, 300, "Headquarters");
    auto screen = child(root.Get(), "Screen", 0, 0)->get_transform();
    label(screen.Get(), "Alpha", 0, 120, 200, "Alpha"); // overlap: Beta prints over it
    label(screen.Get(), "Beta", 10, 120, 200, "Beta");
    // outside-widget: the text fits its widget, but its shadow falls far outside.
    auto shadowed = label(screen.Get(), "Long", 0, 40, 20, "Much too long");
    shadowed->set_overflowMethod(UILabel::Overflow::ResizeFreely);
    shadowed->set_effectStyle(UILabel::Effect::Shadow);
    shadowed->set_effectDistance({40.0f, 0.0f});
    label(screen.Get(), "Key", 0, -150, 300, "IDS_FIXTURE_KEY");        // key-text
    picture(screen.Get(), "Card", 300, 250, 100, 100);                  // over-bar
    auto blank = picture(screen.Get(), "BlankButton", -300, 0, 80, 40); // blank-button
    blank->get_gameObject()->AddComponent<UIButton>();
    auto ok = picture(screen.Get(), "OkButton", -300, 100, 80, 40);
    ok->get_gameObject()->AddComponent<UIButton>();
    label(ok->get_transform().Get(), "Caption", 0, 0, 60, "OK");
    // outside-clip: a list window 100 x 40 whose row's text is wider than it.
    auto listObject = child(screen.Get(), "List", 0, -60);
    auto list = listObject->AddComponent<UIPanel>();
    list->set_clipping(UIPanel::Clipping::SoftClip);
    list->set_clipSoftness({0.0f, 0.0f});
    list->set_baseClipRegion({0.0f, 0.0f, 100.0f, 40.0f});
    label(listObject->get_transform().Get(), "Row", 0, 0, 300, "Clipped by its list window");
    // no-backdrop: a dialog drawn straight over the screen.
    auto dialog = child(root.Get(), "FixtureDialog", -200, -150)->get_transform();
    picture(dialog.Get(), "Frame", 0, 0, 100, 100);
    // Neither a blank button nor a dialog without a backdrop: a dialog whose backdrop is a button,
    // a dim over the whole window under everything (a tap beside the frame closes the dialog),
    // its frame holding a captioned button.
    auto framed = child(root.Get(), "BackdropDialog", 200, -150)->get_transform();
    auto backdrop = picture(framed.Get(), "BackdropButton", -200, 150, 800, 600);
    backdrop->get_gameObject()->AddComponent<UIButton>();
    backdrop->set_color(Color(0, 0, 0, 0.6f));
    backdrop->set_depth(-100);
    picture(framed.Get(), "Frame", 0, 0, 100, 60);
    auto close = picture(framed.Get(), "CloseButton", 0, 0, 80, 40);
    close->get_gameObject()->AddComponent<UIButton>();
    label(close->get_transform().Get(), "Caption", 0, 0, 60, "Close");
    // outside-frame: a dialog over a dim whose badge hangs past its frame's right edge.
    auto spilling = child(root.Get(), "SpillDialog", 0, 150)->get_transform();
    auto dim = picture(spilling.Get(), "Dim", 0, -150, 800, 600);
    dim->set_color(Color(0, 0, 0, 0.6f));
    dim->set_depth(-100);
    picture(spilling.Get(), "Backdrop", 0, 0, 100, 60);
    picture(spilling.Get(), "Inside", 0, 0, 40, 20);
    picture(spilling.Get(), "Badge", 60, 0, 40, 20);
    panel->LateUpdate();
    list->LateUpdate();

    const std::string records = Vorn::UI::Widgets::DescribeDrawnWidgets();
    EXPECT_NE(records.find("screen\t800\t600\n"), std::string::npos) << records;
    // The card's rectangle from the screen's top left: x 650..750, y 0..100.
    EXPECT_NE(records.find("\tPanel/Screen/Card\t650 0 750 100\t650 0 750 100\t-\t1.00\t"),
              std::string::npos)
        << records;
    EXPECT_NE(records.find("button\tPanel/Screen/OkButton\tPanel/Screen/OkButton\t"),
              std::string::npos)
        << records;
    const std::string folder = ::testing::TempDir() + "layout-check-fixture";
    std::filesystem::create_directories(folder);
    {
        std::ofstream layout(folder + "/fixture.log.layout");
        layout << "state\tfixture\tFixtureUIState\t1\n" << records;
        std::ofstream log(folder + "/fixture.log");
        log << "Exception: Cannot find asset declaration: Texture.fixture\n";
    }
    const std::string out = folder + "/check.txt";
    const std::string all = "overlap,outside-widget,outside-clip,over-bar,blank-button,key-text,"
                            "no-backdrop,missing-asset,outside-frame";
    const int status = std::system(
        (std::string(VORN_LAYOUT_CHECK) + " --enforce " + all + " " + folder + " >" + out + " 2>&1")
            .c_str());
    std::ifstream in(out);
    const std::string printed((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << printed;
    for (const char* rule :
         {"overlap", "outside-widget", "outside-clip", "over-bar", "blank-button", "key-text",
          "no-backdrop", "missing-asset", "outside-frame"}) {
        const std::string count = "  " + std::string(rule);
        const std::size_t at = printed.find(count + " ");
        ASSERT_NE(at, std::string::npos) << rule << "\n" << printed;
        std::istringstream line(printed.substr(at + count.size()));
        int faults = -1;
        line >> faults;
        EXPECT_EQ(faults, 1) << rule << "\n" << printed;
    }
    for (const char* where : {"overlap\tfixture\tFixtureUIState\tPanel/Screen/Alpha\t",
                              "outside-widget\tfixture\tFixtureUIState\tPanel/Screen/Long\t",
                              "outside-clip\tfixture\tFixtureUIState\tPanel/Screen/List/Row\t",
                              "over-bar\tfixture\tFixtureUIState\tPanel/Screen/Card\t650 0 750 100",
                              "blank-button\tfixture\tFixtureUIState\tPanel/Screen/BlankButton\t",
                              "key-text\tfixture\tFixtureUIState\tPanel/Screen/Key\t",
                              "no-backdrop\tfixture\tFixtureUIState\tPanel/FixtureDialog\t",
                              "outside-frame\tfixture\tFixtureUIState\tPanel/SpillDialog/Badge\t"})
        EXPECT_NE(printed.find(where), std::string::npos) << where << "\n" << printed;
    EXPECT_EQ(printed.find("BackdropDialog"), std::string::npos) << printed;
    // Reported but not enforced: the check passes.
    const int reported = std::system(
        (std::string(VORN_LAYOUT_CHECK) + " --enforce '' " + folder + " >/dev/null 2>&1").c_str());
    EXPECT_TRUE(WIFEXITED(reported) && WEXITSTATUS(reported) == 0);
}

TEST(WidgetGeometry, QuadsSplitIntoDrawCallsOfWholeQuads) {
    using Parts = std::vector<std::pair<std::size_t, std::size_t>>;
    const struct {
        std::size_t vertices;
        Parts parts;
    } cases[] = {
        {0, {}},
        {4, {{0, 4}}},
        {65532, {{0, 65532}}},
        {65536, {{0, 65532}, {65532, 4}}},
        {131072, {{0, 65532}, {65532, 65532}, {131064, 8}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitQuads(c.vertices, UIDrawCall::kMaxVertices), c.parts) << c.vertices;
}

} // namespace

// Opaque quads drawn later hide what is under them: the panel leaves those pixels out.
class CoveredQuadsMesaTest : public WidgetDrawingMesaTest {
protected:
    // 8 x 8 opaque white texels; `hole` makes texel (5, 5) half transparent, next to the region
    // the covers sample (texels 2..4).
    static ferrox::Ref<OndraEngine::Texture2D> CoverTexture(bool hole) {
        std::vector<Color> texels(64, Color(1, 1, 1, 1));
        if (hole)
            texels[5 * 8 + 5] = Color(1, 1, 1, 0.5f);
        return Texture(8, 8, texels);
    }
    // A red widget drawing texels 2..4 of the texture, above everything added before it.
    ferrox::Ref<UITexture> AddCover(OndraEngine::Material* material, int width, int height, float x,
                                    float y) {
        auto cover = AddTexture(material, width, height, x, y, 10);
        cover->set_uvRect(OndraEngine::Rect(0.25f, 0.25f, 0.375f, 0.375f));
        cover->set_color(Color(1, 0, 0, 1));
        return cover;
    }
    std::int32_t Vertices(int call) { return panel->GetDrawCall(call)->get_vertexCount(); }
    // A float of the material as the engine keeps it.
    static float Float(const ferrox::Ref<OndraEngine::Material>& material, const char* name) {
        auto* native = static_cast<Ondra::Material*>(
            GetScriptingObjectCachedPtr(static_cast<ScriptingObjectPtr>(material.Get())));
        return native->GetFloat(OndraEngine::Shader::PropertyToID(S(name).Get()));
    }
};

TEST_F(CoveredQuadsMesaTest, OnlyAnOpaqueUnclippedCoverCutsWhatIsUnderIt) {
    constexpr Pixel kPurple{128, 0, 127, 255};
    const struct {
        const char* name;
        float coverAlpha;
        bool hole;
        bool clipped;
        std::int32_t bottomVertices; // four pieces round the cover, or the whole quad
        Pixel inside;
    } cases[] = {
        {"opaque", 1.0f, false, false, 16, kRed},
        {"translucent colour", 0.5f, false, false, 4, kPurple},
        {"translucent texel beside its region", 1.0f, true, false, 4, kRed},
        {"clipped panel", 1.0f, false, true, 4, kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto tex = Texture(1, 1, {Color(1, 1, 1, 1)});
        auto plain = PlainMaterial(tex.Get());
        auto coverTex = CoverTexture(c.hole);
        auto coverMaterial = PlainMaterial(coverTex.Get());
        auto bottom = AddTexture(plain.Get(), kSize, kSize, 0, 0, 0);
        bottom->set_color(Color(0, 0, 1, 1));
        auto cover = AddCover(coverMaterial.Get(), 8, 8, 0, 0);
        cover->set_alpha(c.coverAlpha);
        if (c.clipped) { // a hard clip round the whole display
            panel->set_clipping(UIPanel::Clipping::SoftClip);
            panel->set_clipSoftness({0.0f, 0.0f});
            panel->set_baseClipRegion({0.0f, 0.0f, 2.0f * kSize, 2.0f * kSize});
        }
        const Picture picture = Draw();
        ASSERT_EQ(panel->get_drawCallCount(), 2);
        EXPECT_EQ(Vertices(0), c.bottomVertices);
        EXPECT_EQ(bottom->get_drawCall().Get(), panel->GetDrawCall(0).Get());
        ExpectPicture(picture, Box(kBlue, c.inside, 4, 4, 12, 12), 1);
        OndraEngine::Object::DestroyImmediate(bottom->get_gameObject().Get());
        OndraEngine::Object::DestroyImmediate(cover->get_gameObject().Get());
        panel->set_clipping(UIPanel::Clipping::None);
    }
}

TEST_F(CoveredQuadsMesaTest, AWhollyCoveredWidgetIsLeftOutUntilItsCoverGoes) {
    auto tex = Texture(1, 1, {Color(1, 1, 1, 1)});
    auto plain = PlainMaterial(tex.Get());
    auto coverTex = CoverTexture(false);
    auto coverMaterial = PlainMaterial(coverTex.Get());
    auto bottom = AddTexture(plain.Get(), 6, 6, 0, 0, 0); // x 5..11 on the display
    bottom->set_color(Color(0, 0, 1, 1));
    auto cover = AddCover(coverMaterial.Get(), 8, 8, 0, 0); // 4..12
    ExpectPicture(Draw(), Box(kBlack, kRed, 4, 4, 12, 12));
    ASSERT_EQ(panel->get_drawCallCount(), 1);
    EXPECT_EQ(panel->GetDrawCall(0)->get_baseMaterial().Get(), coverMaterial.Get());
    EXPECT_EQ(bottom->get_drawCall().Get(), nullptr);

    // Each change of the cover shows the widget again in the same frame.
    const struct {
        const char* name;
        void (*change)(UITexture& cover);
        void (*undo)(UITexture& cover);
        Picture want;
    } changes[] = {
        {"hidden", [](UITexture& w) { w.get_gameObject()->SetActive(false); },
         [](UITexture& w) { w.get_gameObject()->SetActive(true); },
         Box(kBlack, kBlue, 5, 5, 11, 11)},
        {"disabled", [](UITexture& w) { w.set_enabled(false); },
         [](UITexture& w) { w.set_enabled(true); }, Box(kBlack, kBlue, 5, 5, 11, 11)},
        {"faded", [](UITexture& w) { w.set_alpha(0.0f); }, [](UITexture& w) { w.set_alpha(1.0f); },
         Box(kBlack, kBlue, 5, 5, 11, 11)},
        {"moved right",
         [](UITexture& w) { w.get_transform()->set_localPosition(Vector3(4, 0, 0)); },
         [](UITexture& w) { w.get_transform()->set_localPosition(Vector3(0, 0, 0)); },
         [] {
             Picture p = Box(kBlack, kRed, 8, 4, 16, 12);
             for (int y = 5; y < 11; ++y)
                 for (int x = 5; x < 8; ++x)
                     p[size_t(y * kSize + x)] = kBlue;
             return p;
         }()},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.change(*cover);
        ExpectPicture(Draw(), c.want);
        EXPECT_EQ(bottom->get_drawCall().Get(), panel->GetDrawCall(0).Get());
        c.undo(*cover);
        ExpectPicture(Draw(), Box(kBlack, kRed, 4, 4, 12, 12));
        EXPECT_EQ(bottom->get_drawCall().Get(), nullptr);
    }
}

TEST_F(CoveredQuadsMesaTest, ACutPictureIsTheWholeOneWhereItShows) {
    // A filtered gradient under a cover at an odd place: the pieces round the cover sample the
    // texture as the whole quad did.
    auto gradient =
        Texture(2, 2, {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1), Color(1, 1, 1, 1)});
    gradient->set_filterMode(OndraEngine::FilterMode::Bilinear);
    auto material = PlainMaterial(gradient.Get());
    auto coverTex = CoverTexture(false);
    auto coverMaterial = PlainMaterial(coverTex.Get());
    AddTexture(material.Get(), kSize, kSize, 0, 0, 0);
    auto cover = AddCover(coverMaterial.Get(), 7, 5, -1.5f, 2.5f); // x 3..10, y 8..13
    const Picture cut = Draw();
    ASSERT_EQ(Vertices(0), 16);
    // The same picture from texels beside a translucent one: drawn alike, it cuts nothing.
    auto besideHole = CoverTexture(true);
    auto besideHoleMaterial = PlainMaterial(besideHole.Get());
    cover->set_material(besideHoleMaterial);
    const Picture whole = Draw();
    ASSERT_EQ(Vertices(0), 4);
    EXPECT_EQ(cut, whole);
}

TEST_F(CoveredQuadsMesaTest, ACallOfOpaqueQuadsAloneDrawsWithoutBlending) {
    // Over a translucent widget of its own material, a cover whose material only it uses: its
    // call is opaque unless something in the cover can let what is under it through.
    const struct {
        const char* name;
        float coverAlpha;
        float panelAlpha;
        bool hole;
        bool clipped;
        bool opaque;
    } cases[] = {
        {"opaque", 1.0f, 1.0f, false, false, true},
        {"translucent colour", 0.5f, 1.0f, false, false, false},
        {"translucent panel", 1.0f, 0.5f, false, false, false},
        {"translucent texel beside its region", 1.0f, 1.0f, true, false, false},
        {"clipped panel", 1.0f, 1.0f, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto tex = Texture(1, 1, {Color(1, 1, 1, 1)});
        auto plain = PlainMaterial(tex.Get());
        auto coverTex = CoverTexture(c.hole);
        auto coverMaterial = PlainMaterial(coverTex.Get());
        auto bottom = AddTexture(plain.Get(), kSize, kSize, 0, 0, 0);
        bottom->set_color(Color(0, 0, 1, 0.5f));
        auto cover = AddCover(coverMaterial.Get(), 8, 8, 0, 0);
        cover->set_alpha(c.coverAlpha);
        panel->set_alpha(c.panelAlpha);
        if (c.clipped) {
            panel->set_clipping(UIPanel::Clipping::SoftClip);
            panel->set_clipSoftness({0.0f, 0.0f});
            panel->set_baseClipRegion({0.0f, 0.0f, 2.0f * kSize, 2.0f * kSize});
        }
        Draw();
        ASSERT_EQ(panel->get_drawCallCount(), 2);
        EXPECT_FALSE(panel->GetDrawCall(0)->get_opaque());
        EXPECT_EQ(panel->GetDrawCall(1)->get_opaque(), c.opaque);
        // The clipped variants blend as their text says.
        ferrox::Ref<OndraEngine::Material> drawn = panel->GetDrawCall(1)->get_dynamicMaterial();
        if (!c.clipped) {
            EXPECT_EQ(Float(drawn, "_SrcBlend"), c.opaque ? 1.0f : 5.0f);
            EXPECT_EQ(Float(drawn, "_DstBlend"), c.opaque ? 0.0f : 10.0f);
        }
        // The widgets' own material keeps the shader's blending.
        EXPECT_EQ(Float(coverMaterial, "_SrcBlend"), 5.0f);
        OndraEngine::Object::DestroyImmediate(bottom->get_gameObject().Get());
        OndraEngine::Object::DestroyImmediate(cover->get_gameObject().Get());
        panel->set_clipping(UIPanel::Clipping::None);
        panel->set_alpha(1.0f);
    }
}

TEST_F(CoveredQuadsMesaTest, AnOpaqueCallGivesTheSamePixelsWithOrWithoutBlending) {
    // A filtered gradient of opaque texels at a place between pixels, over a translucent
    // widget: read back drawn without blending (as the panel chose) and with it.
    std::vector<Color> texels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            texels.emplace_back(x / 3.0f, y / 3.0f, 0.2f + 0.2f * float((x + y) % 3), 1.0f);
    auto gradient = Texture(4, 4, texels);
    gradient->set_filterMode(OndraEngine::FilterMode::Bilinear);
    auto gradientMaterial = PlainMaterial(gradient.Get());
    auto tex = Texture(1, 1, {Color(1, 1, 1, 1)});
    auto plain = PlainMaterial(tex.Get());
    auto bottom = AddTexture(plain.Get(), kSize, kSize, 0, 0, 0);
    bottom->set_color(Color(0.2f, 0.9f, 0.4f, 0.6f));
    auto top = AddTexture(gradientMaterial.Get(), 11, 7, 0.37f, -0.61f, 10);
    top->set_uvRect(OndraEngine::Rect(0.25f, 0.25f, 0.5f, 0.5f)); // texels 1..3 of 0..4
    top->set_color(Color(1.0f, 0.8f, 0.6f, 1.0f));
    const Picture unblended = Draw();
    ASSERT_EQ(panel->get_drawCallCount(), 2);
    ferrox::Ref<UIDrawCall> call = panel->GetDrawCall(1);
    ASSERT_TRUE(call->get_opaque());
    call->SetOpaque(false);
    const Picture blended = Draw();
    ASSERT_EQ(panel->get_drawCallCount(), 2);
    EXPECT_FALSE(call->get_opaque());
    EXPECT_EQ(unblended, blended); // every channel, alpha too
    // The switch reaches the device: the translucent call drawn without blending replaces the
    // clear colour where it was blended over it.
    panel->GetDrawCall(0)->SetOpaque(true);
    const Picture replaced = Draw();
    const auto near = [](const Pixel& got, const Pixel& want) {
        for (std::size_t c = 0; c < 4; ++c)
            if (std::abs(got[c] - want[c]) > 1)
                return false;
        return true;
    };
    const Pixel& corner = blended[0]; // under the bottom widget alone
    EXPECT_TRUE(near(corner, {31, 138, 61, 194}))
        << corner[0] << " " << corner[1] << " " << corner[2] << " " << corner[3];
    EXPECT_TRUE(near(replaced[0], {51, 230, 102, 153}))
        << replaced[0][0] << " " << replaced[0][1] << " " << replaced[0][2] << " "
        << replaced[0][3];
}

// Quads whose picture has one colour per texel row draw as strips of vertex colours without a
// texel fetch. The reference is the same quad drawn from texels: at a tenth of the panel's scale
// the quad is too small to be laid as strips, yet covers the same pixels.
TEST_F(CoveredQuadsMesaTest, StripsOfVertexColoursGiveTheFilteredPicture) {
    // 4 x 6 texels, rows from the bottom; `varies` breaks one row along x inside the region.
    const auto rowsTexture = [](float alpha, bool varies) {
        std::vector<Color> texels;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 4; ++x) {
                Color c(0.1f + 0.15f * float(y), 0.9f - 0.13f * float(y), float(y % 2), alpha);
                if (varies && y == 2 && x == 2)
                    c.r = 1.0f;
                texels.push_back(c);
            }
        auto texture = Texture(4, 6, texels);
        texture->set_filterMode(OndraEngine::FilterMode::Bilinear);
        return texture;
    };
    const struct {
        const char* name;
        float alpha;  // of every texel
        bool varies;  // a row of the region is not one colour
        Color tint;   // the widget's colour
        bool flipped; // the picture upside down
        float x, y;   // the widget's centre, pixels
        bool strips;  // drawn as strips
    } cases[] = {
        {"opaque rows", 1.0f, false, Color(1, 1, 1, 1), false, 0.3f, -0.4f, true},
        {"tinted", 1.0f, false, Color(0.8f, 0.5f, 1.0f, 1.0f), false, 0.0f, 0.0f, true},
        {"translucent rows over the widget below", 0.6f, false, Color(1, 1, 1, 0.9f), false, -0.7f,
         0.45f, true},
        {"flipped", 1.0f, false, Color(1, 1, 1, 1), true, 0.25f, 0.0f, true},
        {"a row varying along it", 1.0f, true, Color(1, 1, 1, 1), false, 0.0f, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = rowsTexture(c.alpha, c.varies);
        auto material = PlainMaterial(rows.Get());
        // Under it a widget of another picture (its own call), over it another one again: the
        // strips' call keeps its place between them.
        auto checker = Texture(
            2, 2, {Color(1, 0, 0, 1), Color(0, 0, 1, 1), Color(0, 1, 0, 1), Color(1, 1, 1, 1)});
        auto checkerMaterial = PlainMaterial(checker.Get());
        const auto draw = [&](float scale) {
            panel->get_transform()->set_localScale(Vector3(1.0f / scale, 1.0f / scale, 1.0f));
            auto below =
                AddTexture(checkerMaterial.Get(), int(16 * scale), int(16 * scale), 0, 0, 0);
            auto widget = AddTexture(material.Get(), int(11 * scale), int(9 * scale), c.x * scale,
                                     c.y * scale, 1);
            widget->set_uvRect(OndraEngine::Rect(0.25f, 1.0f / 6.0f, 0.5f, 4.0f / 6.0f));
            widget->set_color(c.tint);
            if (c.flipped)
                widget->set_flip(UIBasicSprite::Flip::Vertically);
            auto above = AddTexture(checkerMaterial.Get(), int(4 * scale), int(4 * scale),
                                    4.0f * scale, 4.0f * scale, 2);
            const Picture picture = Draw();
            std::vector<bool> colourOnly;
            for (int i = 0; i < panel->get_drawCallCount(); ++i)
                colourOnly.push_back(panel->GetDrawCall(i)->get_colourOnly());
            for (auto* w : {below.Get(), widget.Get(), above.Get()})
                OndraEngine::Object::DestroyImmediate(w->get_gameObject().Get());
            return std::pair{picture, colourOnly};
        };
        const auto [textured, texturedCalls] = draw(1.0f);
        const auto [laid, laidCalls] = draw(10.0f);
        panel->get_transform()->set_localScale(Vector3(1, 1, 1));
        EXPECT_EQ(texturedCalls, (std::vector<bool>{false, false, false}));
        EXPECT_EQ(laidCalls, (std::vector<bool>{false, c.strips, false}));
        ExpectPicture(laid, textured, 1);
    }
}

// Rows whose colours are linear in the row index (within a step of 8-bit rounding) share one
// strip; where the line bends a new strip starts. The picture is the one drawn from texels.
TEST_F(CoveredQuadsMesaTest, RowsOfALinearRunShareOneStrip) {
    // 4 x 24 texels, rows from the bottom, each channel 0..255 by row; the picture shows ten of
    // them over 14 pixels (magnified: the texture has no smaller levels).
    using Rows = std::array<float, 4> (*)(int);
    const struct {
        const char* name;
        Rows row;
        std::int32_t stripVertices; // of the strips' call
    } cases[] = {
        {"a linear gradient",
         [](int y) {
             return std::array<float, 4>{20.0f + 9.0f * float(y), 230.0f - 7.0f * float(y), 40.0f,
                                         255.0f};
         },
         4},
        {"a gradient rounded to 8 bits",
         [](int y) {
             return std::array<float, 4>{std::round(25.5f + 196.0f * float(y) / 23.0f),
                                         std::round(240.0f - 131.0f * float(y) / 23.0f),
                                         std::round(10.0f + 77.7f * float(y) / 23.0f), 255.0f};
         },
         4},
        {"translucent, alpha rising with the colour",
         [](int y) {
             return std::array<float, 4>{200.0f, 30.0f + 5.0f * float(y), 90.0f,
                                         100.0f + 6.0f * float(y)};
         },
         4},
        // The peak is the centre of row 12, inside the picture: two runs.
        {"rising then falling",
         [](int y) {
             const float r = y <= 12 ? 40.0f + 10.0f * float(y) : 160.0f - 10.0f * float(y - 12);
             return std::array<float, 4>{r, 100.0f, 100.0f, 255.0f};
         },
         8},
        // Blue alternates: every texel row centre inside the picture (rows 7..16) ends a strip.
        {"alternating rows",
         [](int y) {
             return std::array<float, 4>{20.0f + 9.0f * float(y), 90.0f, y % 2 == 0 ? 0.0f : 255.0f,
                                         255.0f};
         },
         11 * 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Color> texels;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 4; ++x) {
                const std::array<float, 4> v = c.row(y);
                texels.push_back(Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f));
            }
        auto rows = Texture(4, 24, texels);
        rows->set_filterMode(OndraEngine::FilterMode::Bilinear);
        auto material = PlainMaterial(rows.Get());
        auto white = Texture(1, 1, {Color(1, 1, 1, 1)});
        auto whiteMaterial = PlainMaterial(white.Get());
        const auto draw = [&](float scale) {
            panel->get_transform()->set_localScale(Vector3(1.0f / scale, 1.0f / scale, 1.0f));
            auto below = AddTexture(whiteMaterial.Get(), int(16 * scale), int(16 * scale), 0, 0, 0);
            below->set_color(Color(0.1f, 0.3f, 0.8f, 1.0f));
            auto widget =
                AddTexture(material.Get(), int(12 * scale), int(14 * scale), 0.0f, 0.0f, 1);
            // Texels x 1..3, rows 7..17 (edges between rows, not their centres).
            widget->set_uvRect(OndraEngine::Rect(0.25f, 7.0f / 24.0f, 0.5f, 10.0f / 24.0f));
            const Picture picture = Draw();
            std::vector<std::pair<bool, std::int32_t>> calls;
            for (int i = 0; i < panel->get_drawCallCount(); ++i)
                calls.emplace_back(panel->GetDrawCall(i)->get_colourOnly(), Vertices(i));
            for (auto* w : {below.Get(), widget.Get()})
                OndraEngine::Object::DestroyImmediate(w->get_gameObject().Get());
            return std::pair{picture, calls};
        };
        const auto [textured, texturedCalls] = draw(1.0f);
        const auto [laid, laidCalls] = draw(10.0f);
        panel->get_transform()->set_localScale(Vector3(1, 1, 1));
        ASSERT_EQ(texturedCalls.size(), 2u);
        EXPECT_FALSE(texturedCalls[1].first);
        ASSERT_EQ(laidCalls.size(), 2u);
        EXPECT_TRUE(laidCalls[1].first);
        EXPECT_EQ(laidCalls[1].second, c.stripVertices);
        // One step of 8-bit rounding on a merged run, one of the rasteriser's own.
        ExpectPicture(laid, textured, 2);
    }
}

// A panel keeps the widgets it found until the hierarchy changes: after each kind of change it
// draws what a walk of its hierarchy finds then (the widgets, in drawing order), and the
// picture with them. Two widgets of one depth overlap, so their hierarchy order shows.
TEST_F(WidgetDrawingMesaTest, APanelDrawsWhatItsHierarchyHoldsAfterEachChange) {
    auto red = PlainMaterial(Texture(1, 1, {Color(1, 0, 0, 1)}).Get());
    auto blue = PlainMaterial(Texture(1, 1, {Color(0, 0, 1, 1)}).Get());
    const auto named = [](ferrox::Ref<UIWidget> widget, const char* name) {
        widget->get_gameObject()->set_name(S(name).Get());
        return widget;
    };
    auto a = named(AddTexture(red.Get(), 8, 8, -2, 0, 0), "a");
    auto b = named(AddTexture(blue.Get(), 8, 8, 2, 0, 0), "b");
    auto elsewhere = OndraEngine::GameObject::New(S("Elsewhere").Get());
    ferrox::Ref<UIWidget> c;
    struct Step {
        const char* change;
        std::function<void()> make;
        std::vector<std::string> drawn;
    };
    const std::vector<Step> steps = {
        {"none", [] {}, {"a", "b"}},
        {"a sibling order", [&] { b->get_transform()->SetAsFirstSibling(); }, {"b", "a"}},
        {"an object deactivated", [&] { a->get_gameObject()->SetActive(false); }, {"b"}},
        {"and activated", [&] { a->get_gameObject()->SetActive(true); }, {"b", "a"}},
        {"a widget disabled", [&] { a->set_enabled(false); }, {"b"}},
        {"and enabled", [&] { a->set_enabled(true); }, {"b", "a"}},
        {"a widget added below another",
         [&] {
             c = named(AddTexture(red.Get(), 2, 2, 0, 0, 0), "c");
             c->get_transform()->SetParent(b->get_transform().Get(), false);
         },
         {"b", "c", "a"}},
        {"a panel added over it",
         [&] { c->get_gameObject()->AddComponent<UIPanel>(); },
         {"b", "a"}},
        {"moved out",
         [&] { b->get_transform()->SetParent(elsewhere->get_transform().Get(), false); },
         {"a"}},
        {"moved back",
         [&] { b->get_transform()->SetParent(panel->get_transform().Get(), false); },
         {"a", "b"}},
        {"destroyed",
         [&] { OndraEngine::Object::DestroyImmediate(a->get_gameObject().Get()); },
         {"b"}},
    };
    for (const Step& step : steps) {
        step.make();
        const Picture picture = Draw();
        std::vector<std::string> drawn;
        for (const UIPanel::DrawnWidget& entry : panel->DrawnWidgets())
            if (ferrox::Ref<UIWidget> widget = entry.widget.Lock())
                drawn.push_back(ferrox::ToUtf8(widget->get_gameObject()->get_name().Get()));
        EXPECT_EQ(drawn, step.drawn) << step.change;
        // The one drawn last shows where the two overlap (the pixel right of the centre).
        const Pixel middle = picture[size_t((kSize / 2) * kSize + kSize / 2)];
        if (!step.drawn.empty())
            EXPECT_EQ(middle, step.drawn.back() == "a" ? kRed : kBlue) << step.change;
    }
    OndraEngine::Object::DestroyImmediate(elsewhere.Get());
}
