// The post-process program on the OpenGL ES 2.0 and 3.0 devices over Mesa's software rasteriser,
// with the effects' shaders and the generated compose shader: a frame in a screen-size render
// texture goes through the effects' passes and the compose draw into a destination texture,
// whose pixels are read back and compared with the shaders' formulas computed here.
#include "../../../Runtime/GfxDevice/GLES/tests/GLESTestSupport.h"

#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectModelModule.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20Module.h"
#include "GfxDevice/GLES20/HeadlessDisplayGLES20.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30Module.h"
#include "GfxDevice/GLES30/HeadlessDisplayGLES30.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Lights/LightsModule.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Meshes/MeshesModule.h"
#include "PostProcessing/ColorCorrectionSettings.h"
#include "PostProcessing/Effects/MotionBlurCapture.h"
#include "PostProcessing/Effects/MotionBlurPostEffect.h"
#include "PostProcessing/PostProcessProgram.h"
#include "PostProcessing/PostProcessShaders.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/RenderTexturesModule.h"
#include "Scene/AddComponent.h"
#include "Scene/BehaviourManager.h"
#include "Scene/Transform.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShadersModule.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/Texture2D.h"
#include "Time/TimeManager.h"
#include "Time/TimeModule.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Textures/RenderTexture.h"
#include "engine-api/Textures/Texture2D.h"

#include "HeldScriptObjects.h"
#include "ScriptBridge.h"
#include "ScriptHandles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

using namespace PostProcessing;
using namespace PostProcessingTesting;
using PostProcessingTesting::ScriptBridge;

namespace {

constexpr int kW = 64;
constexpr int kH = 64;
using Pixel = std::array<int, 4>;

std::string ReadShader(const char* file) {
    std::ifstream in(std::string(VORN_POSTPROCESSING_SHADERS_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int ToByte(double v) {
    return int(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

class ES3Platform : public NullGfxPlatformServices {
public:
    int GetRenderingAPI() override { return 3; }
};

class PostProcessPictureTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        const int version = GetParam();
        if (!HeadlessEGLContext::Get().Create(version, true))
            GTEST_SKIP() << "no OpenGL ES " << version << " context";
        DrainGLErrors();
        ASSERT_TRUE(ScriptBridge::RuntimeStarted()) << ferrox::harness::StartError();
        EngineWorldOptions options;
        options.modules = ScriptBridge::Modules();
        options.modules.insert(options.modules.end(),
                               {version == 3 ? &GfxDeviceGLES30Module() : &GfxDeviceGLES20Module(),
                                &ObjectModelModule(), &ShadersModule(), &RenderTexturesModule(),
                                &MeshesModule(), &LightsModule(), &TimeModule()});
        if (version == 3)
            m_Platform = std::make_unique<ScopedServiceInstall<GfxPlatformServices>>(
                GfxPlatformServicesSlot(), m_ES3);
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        m_Bridge.Attach();
        {
            EngineLogCapture quiet;
            ASSERT_TRUE(InitializeGfxDevice());
        }
        m_Device = &static_cast<GfxDeviceGLES20&>(GetRealGfxDevice());
        gGraphicsCaps.hasProgramBinaryCache = false;
        if (version == 3)
            ASSERT_TRUE(m_Display3.Create(kW, kH, true));
        else
            ASSERT_TRUE(m_Display2.Create(kW, kH, true));
        m_Device->BeginFrame();
        for (const char* file : {"Copy.shader", "SeparableGaussianBlur.shader",
                                 "SeparableGaussianBlurDirtyLensGlare.shader", "Brightness.shader",
                                 "DepthOfFieldCopy.shader", "DebugOutput.shader"})
            ASSERT_NE(LoadShader(ReadShader(file)), nullptr) << file;
        m_Compose = LoadShader(ComposeShaderText());
        ASSERT_NE(m_Compose, nullptr);
        PostProcessManager::SetScreenSize(kW, kH);
        ferrox::Ref<OndraEngine::RenderTexture> frame;
        RenderTextureManager::CreateRenderTexture(frame, "frame", kW, kH,
                                                  OndraEngine::RenderTextureFormat::ARGB32, 16,
                                                  OndraEngine::FilterMode::Bilinear);
        m_Frame = NativeRenderTexture(frame.Get());
        ASSERT_NE(m_Frame, nullptr);
        m_Source = RenderTextureWrapper::WrapSingleRenderTexture(frame.Get());
    }
    void TearDown() override {
        if (m_World == nullptr)
            return;
        m_Program.reset();
        held.Clear();
        PostProcessManager::ResetScreenSize();
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        if (m_Device != nullptr)
            m_Device->EndFrame();
        m_Display2.Destroy();
        m_Display3.Destroy();
        GlobalShaderKeywords().Reset();
        {
            EngineLogCapture quiet;
            ShutdownGfxDevice();
        }
        m_Bridge.Detach();
        m_World.reset();
        m_Platform.reset();
        EXPECT_EQ(DrainGLErrors(), GLenum(GL_NO_ERROR));
    }
    Shader* LoadShader(const std::string& text) {
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        EngineLogCapture log;
        return shader->SetScript(text) ? m_Bridge.Index(shader) : nullptr;
    }
    // The frame: colour(x) for each column (rows alike), through the copy shader.
    template <class Column> void PaintFrame(Column column) {
        auto* texture = CreateObjectOfClass<Texture2D>(ClassID_Texture2D);
        ASSERT_TRUE(texture->InitTexture(kW, kH, kTexFormatRGBA32, 0, 1));
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                texture->SetPixel(0, x, y, column(x));
        texture->SetFilterMode(kTexFilterNearest);
        texture->Apply(false, false);
        Ondra::Material* copy = Ondra::Material::CreateMaterial(
            *FindShaderByName("Kelmira/Post Effect/Copy"), kHideAndDontSave);
        copy->SetTexture(PropertyID("_MainTex"), texture);
        auto whole = RenderTextureWrapper::WrapSingleRenderTexture(kW, kH);
        m_Source->SetAsDestination();
        copy->SetColor(PropertyID("_MainTex_ST"), ColorRGBAf(1, 1, 0, 0));
        copy->SetPass(0);
        RenderTextureManager::DrawScreenQuad();
        DestroySingleObject(copy);
    }
    // Builds the program over `config` and runs one frame into a destination of that size.
    std::vector<uint8_t> Run(PostProcessConfiguration& config, int width = kW, int height = kH,
                             Camera* camera = nullptr) {
        m_Program = std::make_unique<PostProcessProgram>(ScriptShader(m_Compose), &config,
                                                         ScriptCamera(camera));
        m_Program->Update(&config);
        ferrox::Ref<OndraEngine::RenderTexture> made;
        RenderTextureManager::CreateRenderTexture(made, "destination", width, height,
                                                  OndraEngine::RenderTextureFormat::ARGB32, 0,
                                                  OndraEngine::FilterMode::Bilinear);
        RenderTexture* destination = NativeRenderTexture(made.Get());
        auto wrapper = RenderTextureWrapper::WrapSingleRenderTexture(made.Get());
        m_Program->Execute(&config, m_Source.get(), nullptr, wrapper.get());
        RenderTexture::SetActive(destination, 0, -1, 0);
        m_Device->BindPendingRenderTarget();
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gGL.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        m_Width = width;
        return pixels;
    }
    Pixel At(const std::vector<uint8_t>& pixels, int x, int y) const {
        const uint8_t* p = &pixels[(size_t(y) * size_t(m_Width) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    ES3Platform m_ES3;
    std::unique_ptr<ScopedServiceInstall<GfxPlatformServices>> m_Platform;
    std::unique_ptr<EngineWorld> m_World;
    GfxDeviceGLES20* m_Device = nullptr;
    HeadlessDisplayGLES20 m_Display2;
    HeadlessDisplayGLES30 m_Display3;
    ScriptBridge m_Bridge;
    Shader* m_Compose = nullptr;
    RenderTexture* m_Frame = nullptr;
    std::shared_ptr<RenderTextureWrapper> m_Source;
    std::unique_ptr<PostProcessProgram> m_Program;
    HeldScriptObjects held;
    int m_Width = kW;
};

// Colour correction, vignetting and chromatic aberration run no pass: the frame is composed in
// one draw, here into a destination of half the size (the compose draw scales).
TEST_P(PostProcessPictureTest, ComposeOnlyEffectsApplyRampAndVignette) {
    const ColorRGBAf frame(0.6f, 0.4f, 0.2f, 1.0f);
    PaintFrame([&](int) { return frame; });
    PostProcessConfiguration& config = held.Make<PostProcessConfiguration>();
    auto& cc = config.AddComponent<ColorCorrectionPostEffectSettings>();
    cc.brightness = 0.1f;
    cc.contrast = 1.5f;
    auto& vignette = config.AddComponent<VignettingPostEffectSettings>();
    vignette.vignetteColor = OndraEngine::Vector4(0.2f, 0.4f, 0.6f, 0.5f);
    config.AddComponent<ChromaticAberrationPostEffectSettings>().aberration = 0.0f;
    const std::vector<uint8_t> pixels = Run(config, kW / 2, kH / 2);
    EXPECT_EQ(m_Program->MaxPassCount(), 0);
    OndraEngine::Texture2D* ramp = cc.StoredRamp();
    ASSERT_NE(ramp, nullptr);
    auto rampOf = [&](float v, int channel) {
        const int x = ToByte(v);
        const OndraEngine::Color texel = ramp->GetPixel(x, 0);
        return channel == 0 ? texel.r : channel == 1 ? texel.g : texel.b;
    };
    const double corrected[3] = {rampOf(frame.r, 0), rampOf(frame.g, 1), rampOf(frame.b, 2)};
    const double edgeColor[3] = {0.2, 0.4, 0.6};
    for (auto [x, y] : {std::pair{16, 16}, std::pair{0, 0}, std::pair{31, 5}, std::pair{8, 24}}) {
        const double lx = (x + 0.5) / (kW / 2), ly = (y + 0.5) / (kH / 2);
        const double fx = (lx - 0.5) * 2.0, fy = (ly - 0.5) * 2.0;
        const double edge = std::clamp((fx * fx + fy * fy) * 0.5, 0.0, 1.0) * 0.5;
        const Pixel p = At(pixels, x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p[size_t(c)], ToByte(corrected[c] + (edgeColor[c] - corrected[c]) * edge),
                        3)
                << x << "," << y << " channel " << c;
    }
}

// The bloom's bright pass takes what lies above the threshold, scaled; blurring a uniform
// field keeps it, and the compose step adds it to the frame.
TEST_P(PostProcessPictureTest, BloomAddsTheBrightPartOfTheFrame) {
    const ColorRGBAf frame(0.5f, 0.375f, 0.25f, 1.0f);
    PaintFrame([&](int) { return frame; });
    PostProcessConfiguration& config = held.Make<PostProcessConfiguration>();
    auto& bloom = config.AddComponent<BloomPostEffectSettings>();
    bloom.blackThreshold = 0.25f;
    bloom.intensity = 2.0f;
    bloom.blurQuality = BloomPostEffectSettings::BlurQuality::Medium;
    const std::vector<uint8_t> pixels = Run(config);
    EXPECT_EQ(m_Program->MaxPassCount(), 5);
    const double f[3] = {128 / 255.0, 96 / 255.0, 64 / 255.0}; // the frame as stored
    for (auto [x, y] : {std::pair{32, 32}, std::pair{1, 1}, std::pair{62, 40}}) {
        const Pixel p = At(pixels, x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p[size_t(c)], ToByte(f[c] + std::max(f[c] - 0.25, 0.0) * 2.0), 3)
                << x << "," << y << " channel " << c;
    }
}

// A blur over downsampled copies: a frame black on the left half and white on the right comes
// out dark at the left edge, bright at the right one and rising across the middle; rows alike.
TEST_P(PostProcessPictureTest, BlurSmoothsTheEdgeThroughDownsampledCopies) {
    PaintFrame([](int x) { return x < kW / 2 ? ColorRGBAf(0, 0, 0, 1) : ColorRGBAf(1, 1, 1, 1); });
    PostProcessConfiguration& config = held.Make<PostProcessConfiguration>();
    auto& blur = config.AddComponent<BlurPostEffectSettings>();
    blur.downsampleIterations = 3;
    blur.blurSpread = 1.0f;
    const std::vector<uint8_t> pixels = Run(config);
    EXPECT_EQ(m_Program->MaxPassCount(), 4); // two copies, horizontal, vertical
    EXPECT_LT(At(pixels, 0, 30)[0], 40);
    EXPECT_GT(At(pixels, kW - 1, 30)[0], 215);
    const int middle = At(pixels, kW / 2, 30)[0];
    EXPECT_GT(middle, 40);
    EXPECT_LT(middle, 215);
    for (int x = 1; x < kW; ++x)
        EXPECT_GE(At(pixels, x, 30)[0], At(pixels, x - 1, 30)[0]) << x;
    for (int y = 0; y < kH; y += 9)
        EXPECT_NEAR(At(pixels, 20, y)[0], At(pixels, 20, 30)[0], 2) << y;
}

// Without a separate depth texture the depth of field copies the frame with a blur amount of 0
// into its final texture: the debug view shows that amount (black), the normal view the frame.
TEST_P(PostProcessPictureTest, DepthOfFieldWithoutDepthCopiesTheFrameUnblurred) {
    if (!gGraphicsCaps.supportsRenderTextureFormat[kRTFormatDepth])
        GTEST_SKIP() << "no depth render textures";
    const ColorRGBAf frame(0.25f, 0.75f, 0.5f, 1.0f);
    PaintFrame([&](int) { return frame; });
    PostProcessConfiguration& config = held.Make<PostProcessConfiguration>();
    auto& dof = config.AddComponent<DepthOfFieldPostEffectSettings>();
    const std::vector<uint8_t> plain = Run(config);
    EXPECT_EQ(m_Program->MaxPassCount(), 5);
    const Pixel p = At(plain, 40, 20);
    EXPECT_NEAR(p[0], 64, 2);
    EXPECT_NEAR(p[1], 191, 2);
    EXPECT_NEAR(p[2], 128, 2);
    dof.visualize = true;
    const std::vector<uint8_t> amount = Run(config);
    const Pixel a = At(amount, 40, 20);
    EXPECT_LE(a[0], 1);
    EXPECT_LE(a[1], 1);
}

// Chromatic aberration reads red further out and blue further in, by the amount times the
// distance from the centre; green stays.
TEST_P(PostProcessPictureTest, ChromaticAberrationShiftsRedOutwardsAndBlueInwards) {
    auto ramp = [](int x) { return float(x) / float(kW - 1); };
    PaintFrame([&](int x) { return ColorRGBAf(ramp(x), ramp(x), ramp(x), 1.0f); });
    PostProcessConfiguration& config = held.Make<PostProcessConfiguration>();
    config.AddComponent<ChromaticAberrationPostEffectSettings>().aberration = 0.25f;
    const std::vector<uint8_t> pixels = Run(config);
    // The frame sampled bilinearly between column centres, as the compose draw does.
    auto frameAt = [&](double u) {
        const double x = std::clamp(u * kW - 0.5, 0.0, double(kW - 1));
        return x / (kW - 1);
    };
    for (int x : {4, 20, 43, 60}) {
        const double l = (x + 0.5) / kW;
        const double shift = (l - 0.5) * 0.25;
        const Pixel p = At(pixels, x, 32);
        EXPECT_NEAR(p[0], ToByte(frameAt(l + shift)), 2) << x;
        EXPECT_NEAR(p[1], ToByte(frameAt(l)), 2) << x;
        EXPECT_NEAR(p[2], ToByte(frameAt(l - shift)), 2) << x;
    }
}

// The motion blur's camera renders the velocity field (an empty scene: no motion anywhere),
// which the compose step decodes as no motion: the frame comes through unsmeared.
TEST_P(PostProcessPictureTest, MotionBlurWithoutMotionLeavesTheFrame) {
    GetRenderManager().SetWindowRect(Rectf(0, 0, kW, kH));
    GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
    auto* camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
    ASSERT_NE(LoadShader(ReadShader("MotionBlurCaptureVelocityField.shader")), nullptr);
    auto ramp = [](int x) { return float(x) / float(kW - 1); };
    PaintFrame([&](int x) { return ColorRGBAf(ramp(x), 0.5f, 1.0f - ramp(x), 1.0f); });
    PostProcessConfiguration& config = held.Make<PostProcessConfiguration>();
    auto& blur = config.AddComponent<MotionBlurPostEffectSettings>();
    blur.blurScale = 8.0f;
    const std::vector<uint8_t> pixels = Run(config, kW, kH, camera);
    auto* effect = static_cast<MotionBlurPostEffect*>(m_Program->Effect("MotionBlurPostEffect"));
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->FirstTime());
    for (int x : {3, 31, 58}) {
        const Pixel p = At(pixels, x, 10);
        EXPECT_NEAR(p[0], ToByte(ramp(x)), 2) << x;
        EXPECT_NEAR(p[2], ToByte(1.0 - ramp(x)), 2) << x;
    }
    // The field holds the neutral value.
    RenderTexture::SetActive(NativeRenderTexture(effect->VelocityFieldTexture()), 0, -1, 0);
    m_Device->BindPendingRenderTarget();
    uint8_t v[4] = {};
    gGL.glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, v);
    EXPECT_NEAR(v[0], 127, 1);
    EXPECT_NEAR(v[1], 128, 1);
    RenderTexture::SetActive(nullptr, 0, -1, 0);
}

// An object with the capture component that moved since the previous frame writes its motion
// into the velocity field where it is drawn; the rest of the field stays neutral.
TEST_P(PostProcessPictureTest, MotionBlurObjectsFollowTheirComponent) {
    GetRenderManager().SetWindowRect(Rectf(0, 0, kW, kH));
    for (const char* file : {"MotionBlurCaptureVelocityField.shader", "MotionBlurDummy.shader",
                             "MotionBlurDummySkinned.shader"})
        ASSERT_NE(LoadShader(ReadShader(file)), nullptr) << file;
    GameObject* cameraObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
    auto* camera = static_cast<Camera*>(cameraObject->QueryComponentExactClass(Camera::kClassID));
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(4.0f);
    camera->SetNear(0.3f);
    camera->SetFar(100.0f);

    // A 2 x 2 quad five units in front of the camera, drawn with an opaque material.
    auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    const Vector3f v[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    mesh->SetVertices(v, 4);
    const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetTriangles(triangles, 6, 0, kMeshTopologyTriangles);
    GameObject* object =
        CreateGameObject("Mover", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    static_cast<MeshFilter*>(object->QueryComponentExactClass(MeshFilter::kClassID))
        ->SetSharedMesh(mesh->GetInstanceID());
    auto* renderer =
        static_cast<MeshRenderer*>(object->QueryComponentExactClass(MeshRenderer::kClassID));
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(
        Ondra::Material::CreateMaterial(*FindShaderByName("Kelmira/Post Effect/Copy"), 0)
            ->GetInstanceID(),
        0);
    auto& transform = *static_cast<Transform*>(object->GetTransformComponent());
    transform.SetPosition(Vector3f(0, 0, 5));
    auto made = ferrox::New<MotionBlurPostEffectCaptureVelocityHelper>();
    MotionBlurPostEffectCaptureVelocityHelper& capture = *made;
    capture.Awake(ScriptGameObject(object));
    capture.OnEnable();
    ASSERT_TRUE(capture.IsEnabled());

    PaintFrame([](int) { return ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f); });
    PostProcessConfiguration& config = held.Make<PostProcessConfiguration>();
    config.AddComponent<MotionBlurPostEffectSettings>().velocityBufferSize =
        MotionBlurPostEffectSettings::VelocityBufferSize::Half;
    Run(config, kW, kH, camera); // the first frame: no motion yet
    auto* effect = static_cast<MotionBlurPostEffect*>(m_Program->Effect("MotionBlurPostEffect"));
    ASSERT_NE(effect, nullptr);
    auto field = [&] {
        RenderTexture* t = NativeRenderTexture(effect->VelocityFieldTexture());
        RenderTexture::SetActive(t, 0, -1, 0);
        m_Device->BindPendingRenderTarget();
        std::vector<uint8_t> pixels(size_t(t->GetWidth()) * size_t(t->GetHeight()) * 4);
        gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gGL.glReadPixels(0, 0, t->GetWidth(), t->GetHeight(), GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels.data());
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        return pixels;
    };
    const int fw = kW / 2;
    auto at = [&](const std::vector<uint8_t>& pixels, int x, int y) {
        return int(pixels[(size_t(y) * size_t(fw) + size_t(x)) * 4]);
    };
    std::vector<uint8_t> first = field();
    EXPECT_NEAR(at(first, fw / 2, fw / 2), 127, 1); // the object, not moving yet
    EXPECT_NEAR(at(first, 1, 1), 127, 1);

    // Moved one unit right: a quarter of the half-width of the view (4 units), so its motion
    // is 0.25 in normalised device units, written as 0.25 / 2 above 127/255.
    transform.SetPosition(Vector3f(1, 0, 5));
    m_Program->Update(&config);
    m_Program->Execute(&config, m_Source.get(), nullptr, nullptr);
    std::vector<uint8_t> second = field();
    EXPECT_NEAR(at(second, fw / 2 + 4, fw / 2), ToByte(127.0 / 255.0 + 0.125), 2);
    EXPECT_NEAR(at(second, 1, 1), 127, 1); // the background stays still
    // The object drew with its own material again after the capture.
    EXPECT_NE(renderer->GetMaterial(0), capture.CaptureMaterial()->GetInstanceID());
    capture.OnDisable();
}

// The manager on a script camera: the camera renders into the screen-size colour buffer instead
// of the display, and after it rendered the manager composes that frame into the display.
TEST_P(PostProcessPictureTest, TheManagerComposesItsCamerasFrameIntoTheDisplay) {
    GetRenderManager().SetWindowRect(Rectf(0, 0, kW, kH));
    m_Bridge.display.width = kW;
    m_Bridge.display.height = kH;
    GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
    auto* camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
    camera->SetClearFlags(2);
    camera->SetBackgroundColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    auto readDisplay = [&] {
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        m_Device->BindPendingRenderTarget();
        uint8_t p[4] = {};
        gGL.glReadPixels(kW / 2, kH / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return Pixel{p[0], p[1], p[2], p[3]};
    };
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    m_Device->BindPendingRenderTarget();
    gGL.glClearColor(0, 0, 0, 1);
    gGL.glClear(GL_COLOR_BUFFER_BIT);

    PostProcessConfiguration& config = held.Make<PostProcessConfiguration>();
    auto made = ferrox::New<PostProcessManager>();
    PostProcessManager& manager = *made;
    manager.composeShader = ScriptShader(m_Compose);
    manager.defaultConfiguration = &config;
    manager.Awake(ScriptCamera(camera));
    manager.OnEnable();
    manager.Start();
    manager.Update(0.0f);
    ASSERT_NE(manager.postProcessProgram(), nullptr);
    ScriptCamera(camera)->Render();
    EXPECT_EQ(readDisplay(), (Pixel{0, 0, 0, 255})); // the camera drew into the colour buffer
    manager.OnPostRender();
    const Pixel shown = readDisplay();
    EXPECT_NEAR(shown[0], ToByte(0.25), 2);
    EXPECT_NEAR(shown[1], ToByte(0.5), 2);
    EXPECT_NEAR(shown[2], ToByte(0.75), 2);
    manager.Destroy();
}

// The manager as the engine hosts it: a camera made by script carries the manager on its object,
// the engine's behaviour update starts it (program and screen buffers), and the engine's camera
// render runs the composition after the camera rendered (the object's OnPostRender): the window
// shows the camera's clear colour vignetted towards the corners. Switching the component off
// gives the camera its own target back and the window the plain frame.
TEST_P(PostProcessPictureTest, TheHostedManagerComposesThroughTheCameraRender) {
    // The frame time the behaviour's Update reads.
    struct TimeInContext {
        TimeInContext() : time(CreateGameManagerFromCode(TimeManager::kClassID)) {
            SetManagerInContext(kTimeManager, time);
        }
        ~TimeInContext() {
            SetManagerInContext(kTimeManager, nullptr);
            DestroySingleObject(time);
        }
        Object* time;
    } timeInContext;
    GetRenderManager().SetWindowRect(Rectf(0, 0, kW, kH));
    m_Bridge.display.width = kW;
    m_Bridge.display.height = kH;
    const double background[3] = {0.25, 0.5, 0.75};
    auto eye = OndraEngine::GameObject::New(ferrox::NewString("Eye").Get());
    eye->SetActive(false); // the fields are set before the engine wakes the manager
    auto camera = eye->AddComponent<OndraEngine::Camera>();
    ASSERT_TRUE(OndraEngine::IsAlive(camera));
    camera->set_clearFlags(OndraEngine::CameraClearFlags::SolidColor);
    camera->set_backgroundColor(
        OndraEngine::Color(float(background[0]), float(background[1]), float(background[2]), 1));
    auto manager = eye->AddComponent<PostProcessManager>();
    ASSERT_TRUE(OndraEngine::IsAlive(manager));
    PostProcessConfiguration& config = held.Make<PostProcessConfiguration>();
    config.AddComponent<VignettingPostEffectSettings>().vignetteColor =
        OndraEngine::Vector4(1.0f, 0.0f, 0.0f, 1.0f);
    manager->composeShader = ScriptShader(m_Compose);
    manager->defaultConfiguration = &config;
    eye->SetActive(true);
    ASSERT_TRUE(manager->IsEnabled());
    ASSERT_EQ(manager->AttachedCameras().size(), 1u);
    EXPECT_EQ(manager->AttachedCameras().front().Get(), camera.Get());
    GetBehaviourManager().Update();
    ASSERT_TRUE(manager->HasStarted());
    ASSERT_NE(manager->postProcessProgram(), nullptr);
    ::Camera* native = NativeCamera(camera.Get());
    ::RenderTexture* buffer = NativeRenderTexture(manager->TargetTexture());
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(native->GetTargetColorBuffer(0), buffer->GetColorSurfaceHandle());

    auto frame = [&] {
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        m_Device->BindPendingRenderTarget();
        gGL.glClearColor(0, 0, 0, 1);
        gGL.glClear(GL_COLOR_BUFFER_BIT);
        GetRenderManager().RenderCameras();
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        m_Device->BindPendingRenderTarget();
        std::vector<uint8_t> pixels(size_t(kW) * size_t(kH) * 4);
        gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gGL.glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        m_Width = kW;
        return pixels;
    };
    // The vignette's weight at a pixel: the squared distance from the centre over two, times
    // the colour's strength (1).
    auto edgeAt = [](int x, int y) {
        const double fx = ((x + 0.5) / kW - 0.5) * 2.0, fy = ((y + 0.5) / kH - 0.5) * 2.0;
        return std::clamp((fx * fx + fy * fy) * 0.5, 0.0, 1.0);
    };
    const double edgeColor[3] = {1.0, 0.0, 0.0};
    const std::vector<uint8_t> processed = frame();
    for (auto [x, y] : {std::pair{32, 32}, std::pair{0, 0}, std::pair{63, 10}, std::pair{8, 50}}) {
        const double edge = edgeAt(x, y);
        const Pixel p = At(processed, x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p[size_t(c)], ToByte(background[c] + (edgeColor[c] - background[c]) * edge),
                        3)
                << x << "," << y << " channel " << c;
    }
    EXPECT_GT(At(processed, 0, 0)[0], 200); // the corner is red, not the clear colour

    // Off: the buffers go, the camera draws into the window again, the frame is not processed.
    manager->set_enabled(false);
    EXPECT_FALSE(manager->IsEnabled());
    EXPECT_EQ(manager->postProcessProgram(), nullptr);
    EXPECT_EQ(manager->TargetTexture(), nullptr);
    EXPECT_EQ(native->GetTargetColorBuffer(0), m_Device->GetBackBufferColorSurface());
    EXPECT_EQ(native->GetTargetDepthBuffer(), m_Device->GetBackBufferDepthSurface());
    const std::vector<uint8_t> plain = frame();
    for (auto [x, y] : {std::pair{32, 32}, std::pair{0, 0}, std::pair{63, 10}}) {
        const Pixel p = At(plain, x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p[size_t(c)], ToByte(background[c]), 2)
                << x << "," << y << " channel " << c;
    }

    // On again: OnEnable, and the next update builds everything anew.
    manager->set_enabled(true);
    GetBehaviourManager().Update();
    ASSERT_NE(manager->postProcessProgram(), nullptr);
    EXPECT_GT(At(frame(), 0, 0)[0], 200);
    OndraEngine::Object::DestroyImmediate(eye.Get());
    EXPECT_EQ(manager->TargetTexture(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Versions, PostProcessPictureTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "GLES" + std::to_string(info.param);
                         });

} // namespace
