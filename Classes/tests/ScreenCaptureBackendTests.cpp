// The screen capture through the OpenGL ES devices' backend on Mesa's software rasteriser:
// the frame's render target is read back before present and the writer thread's PNG holds
// it: a camera's known clear colour, a quad drawn over it (top row first in the file), a
// super size of 2 that renders the cameras four times and puts them back as they were, and
// the overlay canvases of the player loop's slot drawn in every pass.
#include "Classes/Ondra/ScreenCaptureBackendGLES.h"
#include "PngFile.h"

#include "Camera/Camera.h"
#include "Camera/CameraModule.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GLES/HeadlessEGLContext.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20Module.h"
#include "GfxDevice/GLES20/HeadlessDisplayGLES20.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30Module.h"
#include "GfxDevice/GLES30/HeadlessDisplayGLES30.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Player/PlayerLoop.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/TexturesModule.h"
#include "Utilities/ScreenCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 16, kHeight = 12;
using Pixel = std::array<int, 3>;

// A green quad over the lower left quarter of the frame (x < 8, y < 6 from the bottom).
void DrawLowerLeftQuad() {
    GfxDevice& device = GetGfxDevice();
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device.SetViewport(0, 0, kWidth, kHeight);
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
    device.ImmediateColor(0.0f, 1.0f, 0.0f, 1.0f);
    device.ImmediateBegin(2);
    device.ImmediateVertex(-1, -1, 0);
    device.ImmediateVertex(0, -1, 0);
    device.ImmediateVertex(0, 0, 0);
    device.ImmediateVertex(-1, 0, 0);
    device.ImmediateEnd();
}

// Stands in the player loop's overlay slot for one scope: counts its calls and draws the quad,
// as an overlay canvas would draw over the cameras.
int g_OverlayCalls = 0;
class ScopedOverlayRecorder {
public:
    ScopedOverlayRecorder() : m_Before(GetPlayerLoopCallbacks().slots[kCanvasRenderOverlays]) {
        g_OverlayCalls = 0;
        GetPlayerLoopCallbacks().slots[kCanvasRenderOverlays] = [] {
            ++g_OverlayCalls;
            DrawLowerLeftQuad();
        };
    }
    ~ScopedOverlayRecorder() { GetPlayerLoopCallbacks().slots[kCanvasRenderOverlays] = m_Before; }
    ScopedOverlayRecorder(const ScopedOverlayRecorder&) = delete;
    ScopedOverlayRecorder& operator=(const ScopedOverlayRecorder&) = delete;

private:
    PlayerLoopCallback m_Before;
};

class ES3Platform : public NullGfxPlatformServices {
public:
    int GetRenderingAPI() override { return 3; }
};

class ScreenCaptureBackendTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        const int version = GetParam();
        if (!HeadlessEGLContext::Get().Create(version, true))
            GTEST_SKIP() << "no OpenGL ES " << version << " context";
        EngineWorldOptions options;
        options.modules = {&CameraModule(), &TexturesModule()};
        if (version == 3) {
            options.modules.push_back(&GfxDeviceGLES30Module());
            m_Platform = std::make_unique<ScopedServiceInstall<GfxPlatformServices>>(
                GfxPlatformServicesSlot(), m_ES3);
        } else {
            options.modules.push_back(&GfxDeviceGLES20Module());
        }
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        {
            EngineLogCapture quiet;
            ASSERT_TRUE(InitializeGfxDevice());
        }
        gGraphicsCaps.hasProgramBinaryCache = false;
        if (version == 3)
            ASSERT_TRUE(m_Display3.Create(kWidth, kHeight, true));
        else
            ASSERT_TRUE(m_Display2.Create(kWidth, kHeight, true));
        GetRenderManager().SetWindowRect(Rectf(0, 0, kWidth, kHeight));
        m_Backend = std::make_unique<ScopedServiceInstall<ScreenCaptureBackend>>(
            ScreenCaptureBackendSlot(), GetScreenCaptureBackendGLES());
        m_Folder = std::filesystem::temp_directory_path() /
                   ("tarnwick-capture-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder);
    }
    void TearDown() override {
        WaitForScreenCaptureThread();
        std::filesystem::remove_all(m_Folder);
        m_Backend.reset();
        if (m_World == nullptr)
            return;
        for (GameObject* go : m_Cameras)
            DestroyObjectHighLevel(go);
        m_Cameras.clear();
        m_Display2.Destroy();
        m_Display3.Destroy();
        {
            EngineLogCapture quiet;
            ShutdownGfxDevice();
        }
        m_World.reset();
        m_Platform.reset();
    }
    Camera* MakeCamera(const ColorRGBAf& color) {
        GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        m_Cameras.push_back(go);
        auto* camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
        camera->SetClearFlags(kClearSolidColor);
        camera->SetBackgroundColor(color);
        return camera;
    }
    // Renders the cameras, lets `draw` add to the frame, then captures it as the player does:
    // after rendering, before the present.
    RgbPng Capture(const char* name, int superSize, const std::function<void()>& draw = {}) {
        const std::string path = (m_Folder / name).string();
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        GetRenderManager().RenderCameras();
        if (draw)
            draw();
        QueueScreenshot(path.c_str(), superSize);
        EXPECT_TRUE(HasPendingScreenshot());
        CaptureScreenshot();
        EXPECT_FALSE(HasPendingScreenshot());
        device.EndFrame();
        WaitForScreenCaptureThread();
        return ReadRgbPng(path);
    }

    ES3Platform m_ES3;
    std::unique_ptr<ScopedServiceInstall<GfxPlatformServices>> m_Platform;
    std::unique_ptr<ScopedServiceInstall<ScreenCaptureBackend>> m_Backend;
    std::unique_ptr<EngineWorld> m_World;
    std::vector<GameObject*> m_Cameras;
    HeadlessDisplayGLES20 m_Display2;
    HeadlessDisplayGLES30 m_Display3;
    std::filesystem::path m_Folder;
};

TEST_P(ScreenCaptureBackendTest, TheCamerasClearColourIsWritten) {
    MakeCamera(ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
    const RgbPng png = Capture("clear.png", 1);
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.width, kWidth);
    ASSERT_EQ(png.height, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Pixel p = png.At(x, y);
            ASSERT_EQ(p[0], 255) << x << "," << y;
            ASSERT_NEAR(p[1], 128, 1) << x << "," << y;
            ASSERT_NEAR(p[2], 64, 1) << x << "," << y;
        }
}

TEST_P(ScreenCaptureBackendTest, AQuadDrawnOverTheClearIsInTheFileTopRowFirst) {
    MakeCamera(ColorRGBAf(0, 0, 0, 1));
    const RgbPng png = Capture("quad.png", 1, &DrawLowerLeftQuad);
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.width, kWidth);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inQuad = x < kWidth / 2 && y >= kHeight / 2; // file rows: top first
            ASSERT_EQ(png.At(x, y), (inQuad ? Pixel{0, 255, 0} : Pixel{0, 0, 0})) << x << "," << y;
        }
}

TEST_P(ScreenCaptureBackendTest, SuperSizeTwoRendersFourPassesAndRestoresTheCamera) {
    Camera* camera = MakeCamera(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
    camera->SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    const Matrix4x4f before = camera->GetProjectionMatrix();
    const RgbPng png = Capture("super.png", 2);
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.width, 2 * kWidth);
    ASSERT_EQ(png.height, 2 * kHeight);
    for (int y = 0; y < 2 * kHeight; ++y)
        for (int x = 0; x < 2 * kWidth; ++x)
            ASSERT_EQ(png.At(x, y), (Pixel{0, 0, 255})) << x << "," << y;
    // The passes' sub-pixel projections are gone: the camera is back on its implicit one.
    const Matrix4x4f after = camera->GetProjectionMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(after[i], before[i]) << i;
    const Rectf viewport = camera->GetNormalizedViewportRect();
    EXPECT_EQ(viewport.width, 1.0f);
    EXPECT_EQ(viewport.height, 1.0f);
}

// The overlay canvases are part of every super-sampled pass (a factor-1 capture reads the
// frame the player drew, overlays included, and draws nothing itself).
TEST_P(ScreenCaptureBackendTest, EverySuperSampledPassDrawsTheOverlaySlot) {
    MakeCamera(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
    ScopedOverlayRecorder overlays;
    struct Case {
        int factor;
        int calls;
    };
    for (const Case& c : {Case{1, 0}, Case{2, 4}}) {
        g_OverlayCalls = 0;
        const RgbPng png =
            Capture(("overlay" + std::to_string(c.factor) + ".png").c_str(), c.factor);
        EXPECT_EQ(g_OverlayCalls, c.calls) << c.factor;
        if (c.factor < 2)
            continue;
        ASSERT_TRUE(png.ok);
        ASSERT_EQ(png.width, c.factor * kWidth);
        ASSERT_EQ(png.height, c.factor * kHeight);
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) {
                const bool inQuad = x < png.width / 2 && y >= png.height / 2; // top row first
                ASSERT_EQ(png.At(x, y), (inQuad ? Pixel{0, 255, 0} : Pixel{0, 0, 255}))
                    << x << "," << y;
            }
    }
}

TEST_P(ScreenCaptureBackendTest, WithoutAWindowTheCaptureFailsWithItsError) {
    GetRenderManager().SetWindowRect(Rectf(0, 0, 0, 0));
    EngineLogCapture log;
    const RgbPng png = Capture("none.png", 1);
    EXPECT_FALSE(png.ok);
    EXPECT_EQ(log.Count("Failed to capture screen shot"), 1);
}

INSTANTIATE_TEST_SUITE_P(Devices, ScreenCaptureBackendTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "GLES" + std::to_string(info.param) + "0";
                         });

} // namespace
