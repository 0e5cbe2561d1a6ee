// Images drawn end to end on Mesa's software rasteriser through the OpenGL ES 2.0 device: the
// script-side image fills its vertices on the will-render event, the canvas batches them and
// draws them with our "UI/Default" shader over the frame. The pixels read back are compared,
// within 1 per channel, with reference pictures worked out here from the image's geometry:
// nine-sliced borders kept at their size around a stretched centre, and a radial sweep.
#include "EngineApiTest.h"

#include "../../../Runtime/GfxDevice/GLES/tests/GLESTestSupport.h"

#include "Camera/RenderManager.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20Module.h"
#include "GfxDevice/GLES20/HeadlessDisplayGLES20.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Input/InputManager.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerSeams.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Shaders/ShadersModule.h"
#include "Sprites/ScriptBindings/SpriteBindings.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpritesModule.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturesModule.h"
#include "UI/Canvas.h"

#include "engine-api/Drawing/Sprites.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/UI/Button.h"
#include "engine-api/UI/Canvas.h"
#include "engine-api/UI/CanvasRenderer.h"
#include "engine-api/UI/EventSystem.h"
#include "engine-api/UI/Image.h"
#include "engine-api/UI/InputModules.h"
#include "engine-api/UI/Raycasters.h"
#include "engine-api/UI/RectTransform.h"
#include "engine-api/UI/ScrollRect.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

namespace {
void NoClasses(ferrox::Image&) {}
} // namespace

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{"UIPictureGame",
                                          &NoClasses,
                                          nullptr,
                                          {&GfxDeviceGLES20Module(), &ShadersModule(),
                                           &TexturesModule(), &SpritesModule(),
                                           &SpriteBindingsModule(), &TextureBindingsModule(),
                                           &ShaderBindingsModule(), &CameraBindingsModule()}};
    return image;
}

namespace {

using ferrox::Ref;
using OndraEngine::Vector2;
using OndraEngine::UI::Image;
using OndraEngine::UI::ImageFillMethod;
using OndraEngine::UI::ImageType;

constexpr int kSize = 32;
using Pixel = std::array<int, 3>;

class Screen32 : public NullPlayerScreenModule {
public:
    int GetScreenWidth() override { return kSize; }
    int GetScreenHeight() override { return kSize; }
};

class UIImagePictureTest : public EngineApiTest {
protected:
    // One device for the program: shaders and the canvas's default material keep their
    // device states from one test to the next.
    static void SetUpTestSuite() {
        s_HasContext = HeadlessEGLContext::Get().Create(2, true);
        if (!s_HasContext)
            return;
        EngineApiTest::SetUpTestSuite();
        static const bool registered = (RegisterShaderBindings(), RegisterCameraBindings(),
                                        RegisterSpriteBindings(), RegisterTextureBindings(), true);
        static_cast<void>(registered);
        DrainGLErrors();
        {
            EngineLogCapture quiet;
            ASSERT_TRUE(InitializeGfxDevice());
        }
        gGraphicsCaps.hasProgramBinaryCache = false;
        s_Display = new HeadlessDisplayGLES20();
        ASSERT_TRUE(s_Display->Create(kSize, kSize, true));
        // The canvas's default material is made from the shader the mapper knows as "UI/Default".
        s_Mapper = CreateObjectOfClass<ScriptMapper>(ScriptMapper::kClassID);
        SetManagerInContext(kScriptMapper, s_Mapper);
        std::ifstream file(std::string(ONDRA_UI_SHADERS_DIR) + "/UI-Default.shader");
        std::stringstream text;
        text << file.rdbuf();
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        ASSERT_TRUE(shader->SetScript(text.str()));
        s_Mapper->AddShader(shader, "UI/Default");
    }
    static void TearDownTestSuite() {
        if (!s_HasContext)
            return;
        SetManagerInContext(kScriptMapper, nullptr);
        DestroySingleObject(s_Mapper);
        s_Mapper = nullptr;
        s_Display->Destroy();
        delete s_Display;
        s_Display = nullptr;
        GlobalShaderKeywords().Reset();
        {
            EngineLogCapture quiet;
            ShutdownGfxDevice();
        }
        EngineApiTest::TearDownTestSuite();
    }

    void SetUp() override {
        if (!s_HasContext)
            GTEST_SKIP() << "no OpenGL ES 2 context";
        EngineApiTest::SetUp();
        m_ScreenInstall = std::make_unique<ScopedServiceInstall<PlayerScreenModule>>(
            PlayerScreenModuleSlot(), m_Screen);
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        const float black[4] = {0, 0, 0, 1};
        device.SetViewport(0, 0, kSize, kSize);
        device.Clear(7, black, 1.0f, 0);
        m_RootObject = OndraEngine::GameObject::New(S("root").Get());
        m_RootObject->AddComponent<OndraEngine::RectTransform>();
        // Scripts cannot choose the render mode (it is a saved setting): set it natively.
        auto canvas = m_RootObject->AddComponent<OndraEngine::Canvas>();
        static_cast<::Canvas*>(
            GetScriptingObjectCachedPtr(static_cast<System::Object*>(canvas.Get())))
            ->SetRenderMode(::Canvas::kScreenSpaceOverlay);
    }
    void TearDown() override {
        if (!s_HasContext)
            return;
        OndraEngine::Object::DestroyImmediate(m_RootObject.Get());
        OndraEngine::Canvas::ForceUpdateCanvases();
        GetGfxDevice().EndFrame();
        m_ScreenInstall.reset();
        EXPECT_EQ(DrainGLErrors(), GLenum(GL_NO_ERROR));
        EngineApiTest::TearDown();
    }

    // An opaque texture of `side` texels a side coloured by texel, sampled without filtering.
    static Texture2D* MakeTexture(int side, const std::function<Pixel(int, int)>& color) {
        auto* t = static_cast<Texture2D*>(
            CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        EXPECT_TRUE(t->InitTexture(side, side, kTexFormatRGBA32, 0, 1));
        t->SetFilterMode(kTexFilterNearest);
        std::uint8_t* data = t->GetRawImageData();
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                std::uint8_t* p = data + (static_cast<std::size_t>(y) * side + x) * 4;
                const Pixel c = color(x, y);
                for (int k = 0; k < 3; ++k)
                    p[k] = static_cast<std::uint8_t>(c[k]);
                p[3] = 255;
            }
        t->UpdateImageData();
        return t;
    }
    // A sprite over the whole texture at 100 pixels a unit (one texel is one canvas unit).
    static Ref<OndraEngine::Sprite> MakeSprite(Texture2D* texture, int side, Vector4f border) {
        auto* s = static_cast<Sprite*>(
            CreateObjectFromClassID(ClassID_Sprite, 0, kMemBaseObject, kCreateObjectDefault));
        const Rectf rect(0, 0, static_cast<float>(side), static_cast<float>(side));
        s->SetRect(rect);
        s->SetPixelsToUnits(100.0f);
        s->SetBorder(border);
        s->GetRenderDataForEdit().texture = PPtr<Texture2D>(texture);
        s->GetRenderDataForEdit().textureRect = rect;
        return Ref<OndraEngine::Sprite>(
            static_cast<OndraEngine::Sprite*>(GetScriptingWrapperForObject(s)));
    }
    // An image of the given size centred on the canvas.
    Ref<Image> NewImage(float w, float h) {
        auto go = OndraEngine::GameObject::New(S("image").Get());
        auto rect = go->AddComponent<OndraEngine::RectTransform>();
        rect->SetParent(m_RootObject->GetComponent<OndraEngine::RectTransform>().Get(), false);
        rect->set_sizeDelta(Vector2{w, h});
        go->AddComponent<OndraEngine::CanvasRenderer>();
        return go->AddComponent<Image>();
    }

    // The frame's canvas work as the player loop runs it: scripts rebuild their graphics on
    // the will-render event, the canvases batch, the overlays draw.
    std::vector<std::uint8_t> DrawAndRead() {
        PlayerLoopCallbacks& slots = GetPlayerLoopCallbacks();
        slots.slots[kCanvasWillRenderCanvases]();
        slots.slots[kCanvasPass17]();
        slots.slots[kCanvasRenderOverlays]();
        GfxDevice& device = GetGfxDevice();
        device.EndFrame();
        static_cast<GfxDeviceGLES20&>(GetRealGfxDevice()).PresentFrame();
        std::vector<std::uint8_t> pixels = s_Display->ReadPixels();
        device.BeginFrame();
        return pixels;
    }

    // Compares every pixel whose centre (in canvas units from the screen's centre) the
    // reference does not mark as on an edge (-1 in the first channel).
    static void ExpectPicture(const std::vector<std::uint8_t>& got,
                              const std::function<Pixel(double, double)>& reference) {
        ASSERT_EQ(got.size(), std::size_t(kSize) * kSize * 4);
        int wrong = 0, compared = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const Pixel want = reference(x + 0.5 - kSize / 2, y + 0.5 - kSize / 2);
                if (want[0] < 0)
                    continue;
                ++compared;
                const std::uint8_t* p = &got[(std::size_t(y) * kSize + x) * 4];
                for (int c = 0; c < 3; ++c)
                    if (std::abs(int(p[c]) - want[c]) > 1 && ++wrong <= 5)
                        ADD_FAILURE() << "pixel " << x << "," << y << " channel " << c << ": "
                                      << int(p[c]) << " for " << want[c];
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(compared, kSize * kSize / 2);
    }

    static inline bool s_HasContext = false;
    static inline HeadlessDisplayGLES20* s_Display = nullptr;
    static inline ScriptMapper* s_Mapper = nullptr;
    Screen32 m_Screen;
    std::unique_ptr<ScopedServiceInstall<PlayerScreenModule>> m_ScreenInstall;
    Ref<OndraEngine::GameObject> m_RootObject;
};

constexpr Pixel kBlack{0, 0, 0};
constexpr Pixel kCorner{255, 0, 0};
constexpr Pixel kEdge{0, 255, 0};
constexpr Pixel kCentre{0, 0, 255};

// A 12-texel sprite with 4-texel borders (red corners, green edges, blue centre) sliced over
// 24 x 20 units: the corners stay 4 x 4, the edges stretch along their side, the centre both
// ways; the texture's border texels never bleed into the centre.
TEST_F(UIImagePictureTest, ASlicedImageKeepsItsBordersAroundAStretchedCentre) {
    auto region = [](int t, int side, int border) {
        return t < border ? 0 : (t >= side - border ? 2 : 1);
    };
    Texture2D* texture = MakeTexture(12, [&](int x, int y) {
        const int cx = region(x, 12, 4), cy = region(y, 12, 4);
        return cx != 1 && cy != 1 ? kCorner : (cx == 1 && cy == 1 ? kCentre : kEdge);
    });
    Ref<Image> image = NewImage(24.0f, 20.0f);
    image->set_sprite(MakeSprite(texture, 12, Vector4f(4, 4, 4, 4)).Get());
    image->set_type(ImageType::Sliced);

    ExpectPicture(DrawAndRead(), [](double x, double y) {
        if (std::abs(x) > 12.0 || std::abs(y) > 10.0)
            return kBlack;
        const bool borderX = std::abs(x) > 8.0, borderY = std::abs(y) > 6.0;
        return borderX && borderY ? kCorner : (!borderX && !borderY ? kCentre : kEdge);
    });
}

// A radial fill of 0.3 from the bottom, clockwise, over a 24-unit square: the sweep covers the
// pixels whose direction from the centre lies within 108 degrees of straight down, turning
// towards the left. Pixels within a hundredth of a unit of a cut line are not compared.
TEST_F(UIImagePictureTest, ARadialFillSweepsClockwiseFromTheBottom) {
    Texture2D* texture = MakeTexture(4, [](int, int) { return Pixel{255, 255, 255}; });
    Ref<Image> image = NewImage(24.0f, 24.0f);
    image->set_sprite(MakeSprite(texture, 4, Vector4f(0, 0, 0, 0)).Get());
    image->set_color(OndraEngine::Color{1.0f, 0.5f, 0.0f, 1.0f});
    image->set_type(ImageType::Filled);
    image->set_fillMethod(ImageFillMethod::Radial360);
    image->set_fillOrigin(0);
    image->set_fillClockwise(true);
    image->set_fillAmount(0.3f);

    const double sweep = 0.3 * 2.0 * M_PI;
    const Pixel orange{255, 128, 0};
    ExpectPicture(DrawAndRead(), [&](double x, double y) {
        if (std::abs(x) > 12.0 || std::abs(y) > 12.0)
            return kBlack;
        // Distance to the start ray (straight down) and to the end ray.
        const double endX = -std::sin(sweep), endY = -std::cos(sweep);
        const bool nearStart = y < 0.0 && std::abs(x) < 0.01;
        const bool nearEnd = x * endX + y * endY > 0.0 && std::abs(x * endY - y * endX) < 0.01;
        if (nearStart || nearEnd)
            return Pixel{-1, 0, 0};
        double angle = std::atan2(-x, -y);
        if (angle < 0.0)
            angle += 2.0 * M_PI;
        return angle < sweep ? orange : kBlack;
    });
}

int g_TintClicks = 0;

// End to end through the frame's canvas work on Mesa: a button inside a scroll view, pressed
// and released by the mouse through the standalone module. While pressed it shows the pressed
// tint (200 of 255 over its white image), a tap clicks once, and a press dragged sideways
// scrolls the content, the button drawn where the content took it.
TEST_F(UIImagePictureTest, APressedButtonInAScrollViewShowsThePressedTint) {
    using namespace OndraEngine::EventSystems;
    using OndraEngine::UI::Button;
    using OndraEngine::UI::ScrollRect;
    m_RootObject->AddComponent<OndraEngine::UI::GraphicRaycaster>();
    Ref<Image> view = NewImage(32.0f, 32.0f);
    view->set_color(OndraEngine::Color{0.0f, 0.0f, 0.0f, 1.0f});
    auto contentObject = OndraEngine::GameObject::New(S("content").Get());
    auto content = contentObject->AddComponent<OndraEngine::RectTransform>();
    content->SetParent(view->get_rectTransform().Get(), false);
    content->set_sizeDelta(Vector2{64.0f, 32.0f});
    auto buttonObject = OndraEngine::GameObject::New(S("button").Get());
    auto buttonRect = buttonObject->AddComponent<OndraEngine::RectTransform>();
    buttonRect->SetParent(content.Get(), false);
    buttonRect->set_sizeDelta(Vector2{16.0f, 16.0f});
    buttonObject->AddComponent<OndraEngine::CanvasRenderer>();
    Ref<Image> face = buttonObject->AddComponent<Image>();
    Texture2D* white = MakeTexture(4, [](int, int) { return Pixel{255, 255, 255}; });
    face->set_sprite(MakeSprite(white, 4, Vector4f(0, 0, 0, 0)).Get());
    Ref<Button> button = buttonObject->AddComponent<Button>();
    button->set_targetGraphic(face.Get());
    OndraEngine::UI::ColorBlock colors = button->get_colors();
    colors.m_FadeDuration = 0.0f;
    button->set_colors(colors);
    g_TintClicks = 0;
    button->get_onClick()->AddListener(
        OndraEngine::Events::OndraAction::Static([] { ++g_TintClicks; }).Get());
    Ref<ScrollRect> scroll = view->get_gameObject()->AddComponent<ScrollRect>();
    scroll->set_content(content.Get());
    scroll->set_inertia(false);
    auto systemObject = OndraEngine::GameObject::New(S("events").Get());
    auto system = systemObject->AddComponent<EventSystem>();
    auto module = systemObject->AddComponent<StandaloneInputModule>();
    module->set_allowActivationOnMobileDevice(true);
    system->set_enabled(false);
    constexpr int kMouse0 = 323;
    const auto step = [&](float x, float y, bool down, bool up) {
        InputManager& manager = GetInputManager();
        manager.ClearFrameState();
        manager.SetMousePosition(Vector2f(x, y));
        manager.SetMouseScrollDelta(Vector2f(0.0f, 0.0f));
        if (down)
            manager.SetKeyState(kMouse0, true);
        if (up)
            manager.SetKeyState(kMouse0, false);
        EventSystem::set_current(system.Get());
        module->UpdateModule();
        module->Process();
    };
    const auto at = [](const std::vector<std::uint8_t>& pixels, int x, int y) {
        const std::uint8_t* p = &pixels[(std::size_t(y) * kSize + x) * 4];
        return Pixel{p[0], p[1], p[2]};
    };
    const auto near = [](Pixel got, int value) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(got[c] - value) > 1)
                return false;
        return true;
    };
    DrawAndRead(); // the canvas gives its graphics depths
    step(16.0f, 16.0f, false, false);
    step(16.5f, 16.0f, false, false);
    EXPECT_TRUE(near(at(DrawAndRead(), 16, 16), 245)) << "highlighted under the pointer";

    step(16.5f, 16.0f, true, false);
    const std::vector<std::uint8_t> pressed = DrawAndRead();
    EXPECT_TRUE(near(at(pressed, 16, 16), 200)) << at(pressed, 16, 16)[0];
    EXPECT_TRUE(near(at(pressed, 9, 9), 200));
    EXPECT_TRUE(near(at(pressed, 4, 16), 0)) << "the view around the button";
    step(16.5f, 16.0f, false, true);
    EXPECT_EQ(g_TintClicks, 1);
    EXPECT_TRUE(near(at(DrawAndRead(), 16, 16), 245));

    // A press dragged 10 pixels to the left scrolls; no click follows.
    step(16.5f, 16.0f, true, false);
    for (float x : {14.5f, 11.5f, 8.5f, 6.5f})
        step(x, 16.0f, false, false);
    step(6.5f, 16.0f, false, true);
    EXPECT_EQ(g_TintClicks, 1);
    const float moved = content->get_anchoredPosition().x;
    EXPECT_LT(moved, -4.0f);
    const std::vector<std::uint8_t> dragged = DrawAndRead();
    const int right = static_cast<int>(std::lround(24.0f + moved));
    EXPECT_GT(at(dragged, right - 1, 16)[0], 190) << "the button's right edge, moved";
    EXPECT_TRUE(near(at(dragged, right + 1, 16), 0)) << "the view past it";
    EventSystem::set_current(nullptr);
    OndraEngine::Object::DestroyImmediate(systemObject.Get());
    GetInputManager().ResetInput();
}

} // namespace
