// Terrains drawn by cameras on Mesa's software rasteriser through the OpenGL ES 2.0 device:
// the terrain manager's pass turns the active terrain into patch renderers that the camera
// culls and draws. A flat terrain with two splat layers under a top-down orthographic camera
// shows the colours computed here from the alpha map and the layer textures, near through
// the splat pass and far through the base map; a bumpy terrain drawn at several levels of
// detail under a slanted camera leaves no clear-colour pixel between its patches.
#include "../../GfxDevice/GLES/tests/GLESTestSupport.h"

#include "Camera/Camera.h"
#include "Camera/CameraModule.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Math/Quaternion.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20Module.h"
#include "GfxDevice/GLES20/HeadlessDisplayGLES20.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Lights/LightRenderCaps.h"
#include "Lights/LightsModule.h"
#include "Lights/RenderSettings.h"
#include "Meshes/MeshesModule.h"
#include "Player/QualitySettings.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShadersModule.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TerrainInstance.h"
#include "Terrain/TerrainManager.h"
#include "Terrain/TerrainModule.h"
#include "Terrain/TerrainRenderer.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/Image.h"
#include "Textures/Texture2D.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

constexpr int kSize = 32;

// A GLSL ES 2.0 program drawing `fragment` with the texture coordinate in `uv`.
std::string Program(const std::string& fragment) {
    return "Program \"vp\" { SubProgram \"gles \" { Bind \"vertex\" Vertex Bind \"normal\" Normal "
           "Bind \"texcoord\" TexCoord0 \"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
           "attribute vec3 _glesNormal;\nattribute vec4 _glesMultiTexCoord0;\n"
           "uniform mat4 glstate_matrix_mvp;\nvarying mediump vec2 uv;\nvarying mediump vec3 n;\n"
           "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = "
           "_glesMultiTexCoord0.xy; n = _glesNormal; }\n#endif\n#ifdef FRAGMENT\n"
           "precision mediump float;\nvarying mediump vec2 uv;\nvarying mediump vec3 n;\n" +
           fragment + "\n#endif\n\" } }";
}

// The first splat pass: the alpha map's r and g weigh layers 0 and 1.
std::string FirstPassShader(const char* name) {
    return std::string("Shader \"") + name +
           "\" { Properties { _Control (\"c\", 2D) = \"red\" {} _Splat0 (\"0\", 2D) = \"white\" {} "
           "_Splat1 (\"1\", 2D) = \"white\" {} _Splat2 (\"2\", 2D) = \"white\" {} _Splat3 (\"3\", "
           "2D) = \"white\" {} } SubShader { Tags { \"SplatCount\" = \"4\" } Pass { Cull Off " +
           Program("uniform sampler2D _Control;\nuniform sampler2D _Splat0;\nuniform sampler2D "
                   "_Splat1;\nvoid main() { vec4 c = texture2D(_Control, uv); gl_FragColor = "
                   "vec4(c.r * texture2D(_Splat0, uv).rgb + c.g * texture2D(_Splat1, uv).rgb, "
                   "1.0); }") +
           " } } }";
}

// Half the base map, so that far patches tell themselves apart from near ones.
const std::string kDiffuseShader =
    "Shader \"Diffuse\" { Properties { _MainTex (\"m\", 2D) = \"white\" {} } SubShader { Pass { "
    "Cull Off " +
    Program("uniform sampler2D _MainTex;\nvoid main() { gl_FragColor = vec4(0.5 * "
            "texture2D(_MainTex, uv).rgb, 1.0); }") +
    " } } }";

// Grey from the normal's y, never the clear colour.
const std::string kShadedShader =
    "Shader \"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass\" { SubShader { Pass { Cull Back " +
    Program("void main() { gl_FragColor = vec4(vec3(0.25 + 0.5 * abs(normalize(n).y)), 1.0); }") +
    " } } }";

using Pixel = std::array<int, 4>;

} // namespace

class TerrainPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HeadlessEGLContext::Get().Create(2, true))
            GTEST_SKIP() << "no OpenGL ES 2 context";
        DrainGLErrors();
        EngineWorldOptions options;
        options.modules = {&GfxDeviceGLES20Module(), &ShadersModule(), &MeshesModule(),
                           &LightsModule(), &TerrainModule()};
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        {
            EngineLogCapture quiet;
            ASSERT_TRUE(InitializeGfxDevice());
        }
        gGraphicsCaps.hasProgramBinaryCache = false;
        ASSERT_TRUE(m_Display.Create(kSize, kSize, true));
        ResetLightRenderCapsForDevice(GetGfxDevice().GetRenderer());
        auto* quality = static_cast<QualitySettings*>(CreateObjectFromClassID(
            QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        quality->Reset();
        quality->m_QualitySettings[std::size_t(quality->m_CurrentQuality)].shadows = 0;
        SetManagerInContext(kQualitySettings, quality);
        auto* settings = static_cast<RenderSettings*>(CreateObjectFromClassID(
            RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        settings->Reset();
        SetManagerInContext(kRenderSettings, settings);
        settings->AwakeFromLoad(kDefaultAwakeFromLoad);
        ASSERT_NE(GetTerrainManager(), nullptr);
    }
    void TearDown() override {
        if (m_World == nullptr)
            return;
        if (m_Terrain != nullptr) {
            GetTerrainManager()->RemoveTerrain(m_Terrain.get());
            m_Terrain->Flush();
            m_Terrain.reset();
        }
        SetManagerInContext(kRenderSettings, nullptr);
        SetManagerInContext(kQualitySettings, nullptr);
        std::vector<Object*> textures;
        FindObjectsOfClass(ClassID_Texture2D, &textures, false);
        for (Object* texture : textures)
            DestroySingleObject(texture);
        m_Display.Destroy();
        GlobalShaderKeywords().Reset();
        {
            EngineLogCapture quiet;
            ShutdownGfxDevice();
        }
        m_World.reset();
        EXPECT_EQ(DrainGLErrors(), GLenum(GL_NO_ERROR));
    }

    Shader* MakeShader(const std::string& text) {
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        EngineLogCapture log;
        std::string messages;
        const bool parsed = shader->SetScript(text);
        for (const CapturedLog& entry : log.Logs())
            messages += entry.message + "\n";
        EXPECT_TRUE(parsed) << text << "\n" << messages;
        return shader;
    }
    // A terrain of 16 * 2^levels + 1 samples a side, one unit per sample, heights from
    // `sample` (0 .. 32766 over `height` units).
    template <class F> TerrainData* MakeData(int levels, float height, F sample) {
        auto* data = CreateObjectOfClass<TerrainData>(TerrainData::kClassID);
        Heightmap& map = data->GetHeightmap();
        const int side = 16 * (1 << levels) + 1;
        map.SetSizes(side, side, levels);
        map.SetScale(Vector3f(1, height, 1));
        map.GetHeights().resize(size_t(side) * size_t(side));
        for (int x = 0; x < side; ++x)
            for (int z = 0; z < side; ++z)
                map.GetHeights()[size_t(x) * size_t(side) + size_t(z)] = int16_t(sample(x, z));
        map.GetPrecomputedErrors().assign(size_t(map.GetTotalPatchCount()),
                                          std::numeric_limits<float>::infinity());
        map.GetMinMaxPatchHeights().assign(2 * size_t(map.GetTotalPatchCount()), 0.0f);
        std::vector<int> recomputed;
        map.RecomputeInvalidPatches(recomputed);
        return data;
    }
    static Texture2D* Solid(int side, const std::array<uint8_t, 4>& c) {
        auto* t = CreateObjectOfClass<Texture2D>(ClassID_Texture2D);
        t->Reset();
        t->ResizeWithFormat(side, side, kTexFormatRGBA32, false);
        Fill(*t, c);
        return t;
    }
    static void Fill(Texture2D& t, const std::array<uint8_t, 4>& c) {
        ImageReference image;
        ASSERT_TRUE(t.GetImageReference(&image, 0, 0));
        for (int y = 0; y < t.GetDataHeight(); ++y)
            for (int x = 0; x < t.GetDataWidth(); ++x)
                std::memcpy(image.GetRowPtr(y) + x * 4, c.data(), 4);
        t.UpdateImageData();
    }
    void Activate(TerrainData& data) {
        GameObject* go = CreateGameObject("Terrain", "Transform", nullptr);
        m_Terrain = std::make_unique<TerrainInstance>(go);
        m_Terrain->m_TerrainData = data.GetInstanceID();
        m_Terrain->OnEnable();
        GetTerrainManager()->AddTerrainAndSetActive(m_Terrain.get());
    }
    Camera* MakeCamera(const Vector3f& at, const Quaternionf& rotation, bool orthographic) {
        GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        auto* camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
        camera->SetClearFlags(kClearSolidColor);
        camera->SetBackgroundColor(ColorRGBAf(1, 0, 1, 1));
        camera->SetOrthographic(orthographic);
        camera->SetOrthographicSize(kSize / 2.0f);
        camera->SetFov(40.0f);
        camera->SetNear(0.3f);
        camera->SetFar(200.0f);
        camera->SetRenderingPathSetting(0);
        auto* t = static_cast<Transform*>(go->GetTransformComponent());
        t->SetPosition(at);
        t->SetRotation(rotation);
        return camera;
    }
    std::vector<uint8_t> RenderFrame() {
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        UpdateAllRenderers();
        GetRenderManager().RenderOffscreenCameras();
        GetRenderManager().RenderCameras();
        device.EndFrame();
        static_cast<GfxDeviceGLES20&>(GetRealGfxDevice()).PresentFrame();
        return m_Display.ReadPixels();
    }
    Pixel At(const std::vector<uint8_t>& pixels, int x, int y) const {
        const uint8_t* p = &pixels[(size_t(y) * size_t(m_Side) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    std::unique_ptr<EngineWorld> m_World;
    HeadlessDisplayGLES20 m_Display;
    int m_Side = kSize;
    std::unique_ptr<TerrainInstance> m_Terrain;
};

// 33 x 33 samples (32 x 32 units) with layer 0 red and layer 1 (0, 128, 255) weighed 64 and
// 191 everywhere, seen from above: near, the splat pass blends the layers; far, the base map
// (texels (255 x c) >> 8 of the same blend) draws, halved by the test's base-map shader.
TEST_F(TerrainPictureTest, TwoSplatLayersFromAboveNearAndFar) {
    MakeShader(FirstPassShader("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass"));
    MakeShader(FirstPassShader("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"));
    MakeShader(kDiffuseShader);
    TerrainData* data = MakeData(1, 10.0f, [](int, int) { return 0; });
    SplatDatabase& splats = data->GetSplatDatabase();
    splats.m_Splats.resize(2);
    splats.m_Splats[0].texture = PPtr<Texture2D>(Solid(2, {255, 0, 0, 255}));
    splats.m_Splats[1].texture = PPtr<Texture2D>(Solid(2, {0, 128, 255, 255}));
    splats.m_AlphamapResolution = 4;
    splats.m_BaseMapResolution = 4;
    {
        EngineLogCapture quiet;
        data->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    ASSERT_NE(splats.GetAlphaTexture(0), nullptr);
    Fill(*splats.GetAlphaTexture(0), {0, 64, 191, 0}); // ARGB: r weighs layer 0, g layer 1
    splats.baseMapDirty = true;
    Activate(*data);
    m_Terrain->m_BasemapDistance = 1000.0f;
    // Straight down: the camera's forward (+z) turned onto -y.
    const float h = float(M_PI / 4);
    Camera* camera =
        MakeCamera(Vector3f(16, 50, 16), Quaternionf(std::sin(h), 0, 0, std::cos(h)), true);
    (void)camera;
    const double w0 = 64 / 255.0, w1 = 191 / 255.0;
    const int nearColour[3] = {int(std::lround(255 * w0)), int(std::lround(w1 * 128)),
                               int(std::lround(w1 * 255))};
    // The base map blends in fixed point: each layer's (255 x c) >> 8 summed; the test's
    // base-map shader halves it.
    const int farColour[3] = {((64 * 255) >> 8) / 2, ((191 * 128) >> 8) / 2,
                              ((191 * 255) >> 8) / 2};
    for (int pass = 0; pass < 2; ++pass) {
        m_Terrain->m_BasemapDistance = pass == 0 ? 1000.0f : 1.0f;
        const std::vector<uint8_t> pixels = RenderFrame();
        const int* expected = pass == 0 ? nearColour : farColour;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const Pixel p = At(pixels, x, y);
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR(p[size_t(c)], expected[c], 3)
                        << (pass == 0 ? "near " : "far ") << x << "," << y << " channel " << c;
            }
    }
}

// 65 x 65 random bumpy samples under a slanted perspective camera whose view lies on the
// terrain: the patches drawn at levels 0 and 1, stitched, cover every pixel (drawn with every
// edge at full resolution instead, the same view shows the clear colour through the gaps).
TEST_F(TerrainPictureTest, PatchesAtAdjacentLevelsLeaveNoGap) {
    MakeShader(kShadedShader);
    MakeShader(kDiffuseShader);
    std::mt19937 random(7);
    std::vector<int> bumps(65 * 65);
    for (int& b : bumps)
        b = int(random() % 32766);
    // Gaps at unstitched patch edges are slivers: a finer picture shows them.
    m_Display.Destroy();
    m_Side = 128;
    ASSERT_TRUE(m_Display.Create(m_Side, m_Side, true));
    TerrainData* data = MakeData(2, 12.0f, [&](int x, int z) { return bumps[size_t(x * 65 + z)]; });
    Activate(*data);
    m_Terrain->m_HeightmapPixelError = 56.0f;
    m_Terrain->m_BasemapDistance = 1000.0f;
    // 65 degrees below the horizon, looking along +z over the near half of the terrain.
    const float h = float(M_PI * 65 / 360);
    Camera* camera =
        MakeCamera(Vector3f(20, 40, 4), Quaternionf(std::sin(h), 0, 0, std::cos(h)), false);
    EngineLogCapture log;
    const std::vector<uint8_t> pixels = RenderFrame();
    TerrainRenderer* renderer = m_Terrain->GetTerrainRenderer(*camera);
    ASSERT_NE(renderer, nullptr);
    std::set<int> levels;
    for (int l = 0; l <= renderer->GetLevels(); ++l) {
        const int n = 1 << (renderer->GetLevels() - l);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if (renderer->GetPatch(x, y, l)->state == 2)
                    levels.insert(l);
    }
    EXPECT_GE(levels.size(), 2u) << "the view should hold patches of adjacent levels";
    int clear = 0;
    for (int y = 0; y < m_Side; ++y)
        for (int x = 0; x < m_Side; ++x)
            if (At(pixels, x, y) == (Pixel{255, 0, 255, 255}))
                ++clear;
    EXPECT_EQ(clear, 0);
}

} // namespace TARNWICK_TEST_UNIT
