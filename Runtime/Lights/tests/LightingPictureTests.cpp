// A lit scene drawn by cameras on Mesa's software rasteriser through the OpenGL ES 2.0 and 3.0
// devices: a plane and a nearer box face under a directional and a point light, on the
// forward and vertex-lit paths. The pixels are read back and compared with the test shader's
// lighting formula computed here in doubles.
#include "../../GfxDevice/GLES/tests/GLESTestSupport.h"

#include "Camera/Camera.h"
#include "Camera/CameraModule.h"
#include "Camera/RenderManager.h"
#include "Camera/ShaderServices.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20Module.h"
#include "GfxDevice/GLES20/HeadlessDisplayGLES20.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30Module.h"
#include "GfxDevice/GLES30/HeadlessDisplayGLES30.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Lights/Halos.h"
#include "Lights/Light.h"
#include "Lights/LightRenderCaps.h"
#include "Lights/LightsModule.h"
#include "Lights/RenderSettings.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Meshes/MeshesModule.h"
#include "Player/QualitySettings.h"
#include "RenderTextures/TemporaryRenderTexturePool.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShadersModule.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/Texture2D.h"

#include "LitTestShader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 128;
// Where the pre-pass path's perspective camera stands.
constexpr float kPerspectiveCameraZ = -90.0f;

using namespace lights_test;

std::string ReadShaderFile(const char* file);

class ES3Platform : public NullGfxPlatformServices {
public:
    int GetRenderingAPI() override { return 3; }
};

using Pixel = std::array<int, 4>;

struct Params {
    int version;
    int renderPath; // 0 vertex lit, 1 forward, 2 light pre-pass
};

class LightingPictureTest : public ::testing::TestWithParam<Params> {
protected:
    void SetUp() override {
        const int version = GetParam().version;
        if (!HeadlessEGLContext::Get().Create(version, true))
            GTEST_SKIP() << "no OpenGL ES " << version << " context";
        DrainGLErrors();
        EngineWorldOptions options;
        const EngineModule* device =
            version == 3 ? &GfxDeviceGLES30Module() : &GfxDeviceGLES20Module();
        options.modules = {device, &ShadersModule(), &MeshesModule(), &LightsModule()};
        if (version == 3)
            m_Platform = std::make_unique<ScopedServiceInstall<GfxPlatformServices>>(
                GfxPlatformServicesSlot(), m_ES3);
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        {
            EngineLogCapture quiet;
            ASSERT_TRUE(InitializeGfxDevice());
        }
        gGraphicsCaps.hasProgramBinaryCache = false;
        if (version == 3)
            ASSERT_TRUE(m_Display3.Create(kSize, kSize, true));
        else
            ASSERT_TRUE(m_Display2.Create(kSize, kSize, true));
        ResetLightRenderCapsForDevice(GetGfxDevice().GetRenderer());

        auto* quality = static_cast<QualitySettings*>(CreateObjectFromClassID(
            QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        quality->Reset();
        QualitySetting& level = quality->m_QualitySettings[std::size_t(quality->m_CurrentQuality)];
        level.pixelLightCount = 4;
        level.shadows = 0;
        SetManagerInContext(kQualitySettings, quality);
        m_Settings = static_cast<RenderSettings*>(CreateObjectFromClassID(
            RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->Reset();
        SetManagerInContext(kRenderSettings, m_Settings);
        m_Settings->AwakeFromLoad(kDefaultAwakeFromLoad);

        m_Material = MakeMaterial(false);
        ASSERT_NE(m_Material, nullptr);
        if (GetParam().renderPath == 2) {
            // The pre-pass path's built-in shaders.
            CreateBuiltinTextures();
            for (const char* file :
                 {"Internal-PrePassLighting.shader", "Internal-PrePassCollectShadows.shader",
                  "Shadow-ScreenBlur.shader", "Shadow-ScreenBlurRotated.shader"}) {
                auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
                EngineLogCapture log;
                const bool parsed = shader->SetScript(ReadShaderFile(file));
                std::string messages;
                for (const CapturedLog& entry : log.Logs())
                    messages += entry.message + "\n";
                ASSERT_TRUE(parsed) << file << "\n" << messages;
            }
            // The default material marks light volumes in the stencil: give it a program.
            auto* plain = CreateObjectOfClass<Shader>(Shader::kClassID);
            {
                EngineLogCapture log;
                std::string text =
                    "Shader \"Test/Plain\" {\nSubShader {\nPass { Program \"vp\" {\n";
                for (bool es3 : {false, true})
                    text +=
                        std::string("SubProgram \"") + (es3 ? "gles3 " : "gles ") + "\" {\n" +
                        Program(es3, kWorldVertex, "void main() { gl_FragColor = vec4(1.0); }") +
                        "\n}\n";
                text += "}\n}\n}\n}\n";
                ASSERT_TRUE(plain->SetScript(text));
            }
            Ondra::GetDefaultMaterial()->SetShader(plain);
        }
    }
    static Ondra::Material* MakeMaterial(bool shadowed, bool screenShadows = false) {
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        {
            EngineLogCapture log;
            if (!shader->SetScript(LitShader(shadowed, screenShadows)))
                return nullptr;
        }
        auto* material = CreateObjectOfClass<Ondra::Material>(Ondra::Material::kClassID);
        material->SetShader(shader);
        return material;
    }
    void TearDown() override {
        if (m_World == nullptr)
            return;
        SetManagerInContext(kRenderSettings, nullptr);
        SetManagerInContext(kQualitySettings, nullptr);
        // Textures, pooled render textures (shadow maps) included, leave the device before it
        // shuts down: a pooled map kept past it would be handed to the next test's device.
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            pool->DestroyAll();
        std::vector<Object*> textures;
        FindObjectsOfClass(ClassID_Texture2D, &textures, false);
        for (Object* texture : textures)
            DestroySingleObject(texture);
        ResetBuiltinTextures();
        m_Display2.Destroy();
        m_Display3.Destroy();
        GlobalShaderKeywords().Reset();
        {
            EngineLogCapture quiet;
            ShutdownGfxDevice();
        }
        m_World.reset();
        m_Platform.reset();
        EXPECT_EQ(DrainGLErrors(), GLenum(GL_NO_ERROR));
    }

    // A quad in the plane z = depth over [x0, x1] x [y0, y1], facing the camera (normal -z).
    MeshRenderer* MakeQuad(float x0, float y0, float x1, float y1, float depth) {
        auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        const Vector3f v[4] = {{x0, y0, depth}, {x1, y0, depth}, {x1, y1, depth}, {x0, y1, depth}};
        const Vector3f n[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
        mesh->SetVertices(v, 4);
        mesh->SetNormals(n, 4);
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetTriangles(indices, 6, 0, kMeshTopologyTriangles);
        GameObject* go =
            CreateGameObject("Quad", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        static_cast<MeshFilter*>(go->QueryComponentExactClass(MeshFilter::kClassID))
            ->SetSharedMesh(mesh->GetInstanceID());
        auto* renderer =
            static_cast<MeshRenderer*>(go->QueryComponentExactClass(MeshRenderer::kClassID));
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(m_Material->GetInstanceID(), 0);
        return renderer;
    }
    Light* MakeLight(int type, const Vector3f& position, const Quaternionf& rotation,
                     const ColorRGBAf& color, float intensity, float range) {
        GameObject* go = CreateGameObject("Light", "Transform", "Light", nullptr);
        auto* light = static_cast<Light*>(go->QueryComponentExactClass(Light::kClassID));
        light->Reset();
        auto& t = *static_cast<Transform*>(go->GetTransformComponent());
        t.SetPosition(position);
        t.SetRotation(rotation);
        light->SetType(type);
        light->SetIntensity(intensity);
        light->SetRange(range);
        light->SetColor(color);
        light->UpdateTransformCache();
        light->Precalc();
        return light;
    }
    Camera* MakeCamera(int renderPath) {
        GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        auto* camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
        camera->SetClearFlags(kClearSolidColor);
        camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(10.0f);
        camera->SetNear(0.3f);
        camera->SetFar(100.0f);
        camera->SetRenderingPathSetting(renderPath);
        // The light pre-pass needs a perspective camera.
        if (renderPath == 2) {
            // Far back with a narrow view, so that the picture is nearly the orthographic one:
            // the plane (z = 10) fills it to about +-10.5.
            camera->SetOrthographic(false);
            camera->SetFov(12.0f);
            camera->SetNear(50.0f); // a tight depth range keeps positions read back from
            camera->SetFar(150.0f); // a 16-bit depth texture within 0.01
            static_cast<Transform*>(go->GetTransformComponent())
                ->SetPosition(Vector3f(0, 0, kPerspectiveCameraZ));
        }
        return camera;
    }
    // The distance from the camera to the plane z = `z`.
    float Depth(float z) const { return GetParam().renderPath == 2 ? z - kPerspectiveCameraZ : z; }
    // A square between the plane and a directional light; checks the shadow on the plane, or,
    // with `casterLightmapped` on the forward path, that the square casts none.
    void DrawSquareShadow(bool casterLightmapped = false);
    void CheckPlaneAndBox(bool hdr);
    Camera* SetUpSquareShadow(int shadowType, int qualityShadows);
    std::vector<uint8_t> RenderFrame() {
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        UpdateAllRenderers();
        GetRenderManager().RenderOffscreenCameras();
        GetRenderManager().RenderCameras();
        device.EndFrame();
        static_cast<GfxDeviceGLES20&>(GetRealGfxDevice()).PresentFrame();
        return GetParam().version == 3 ? m_Display3.ReadPixels() : m_Display2.ReadPixels();
    }
    static Pixel At(const std::vector<uint8_t>& pixels, int x, int y) {
        const uint8_t* p = &pixels[(size_t(y) * kSize + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    ES3Platform m_ES3;
    std::unique_ptr<ScopedServiceInstall<GfxPlatformServices>> m_Platform;
    std::unique_ptr<EngineWorld> m_World;
    HeadlessDisplayGLES20 m_Display2;
    HeadlessDisplayGLES30 m_Display3;
    RenderSettings* m_Settings = nullptr;
    Ondra::Material* m_Material = nullptr;
    MeshRenderer* m_Square = nullptr; // SetUpSquareShadow's caster
    int m_Cascades = 1;               // the quality level's shadow cascades in SetUpSquareShadow
    bool m_ScreenShadows = false;     // SetUpSquareShadow's shader has a shadow-collector pass
};

double AttenuationReference(double x) {
    const double a = 1.0 / (1.0 + 25.0 * x);
    if (x < 0.64000005)
        return a;
    if (x > 1.0)
        return 0.0;
    return a * ((x - 0.64000005) / -0.35999998 + 1.0);
}

int ToByte(double v) {
    return int(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

// Ambient 0.2, a directional light of colour (1, 0.5, 0.25) x 0.4 shining along
// (0, 0.6, 0.8), and on the forward path a white point light of intensity 0.5 and range 8 at
// (0, -4, 7).
TEST_P(LightingPictureTest, PlaneAndBoxUnderADirectionalAndAPointLight) {
    CheckPlaneAndBox(false);
}

// A camera rendering in HDR on the pre-pass path: the lights add into a half-float light buffer
// cleared to black (the lighting shader's second pass) and the final passes read the light
// as it is; the picture is the same.
TEST_P(LightingPictureTest, PlaneAndBoxOnAnHDRCamera) {
    if (GetParam().renderPath != 2)
        GTEST_SKIP() << "the HDR light buffer belongs to the pre-pass path";
    CheckPlaneAndBox(true);
}

void LightingPictureTest::CheckPlaneAndBox(bool hdr) {
    const int path = GetParam().renderPath;
    Camera* camera = MakeCamera(path);
    camera->SetHDR(hdr);
    MakeQuad(-12, -12, 12, 12, 10); // the plane
    MakeQuad(-3, 2, 3, 6, 5);       // the box's front face
    // The light's +z axis turned to (0, 0.6, 0.8): a rotation about x by -asin(0.6).
    const float half = -std::asin(0.6f) * 0.5f;
    MakeLight(kLightDirectional, Vector3f(0, 0, 0),
              Quaternionf(std::sin(half), 0, 0, std::cos(half)), ColorRGBAf(1, 0.5f, 0.25f, 1),
              0.4f, 10.0f);
    const Vector3f pointPos(0, -4, 7);
    if (path != 0)
        MakeLight(kLightPoint, pointPos, Quaternionf(0, 0, 0, 1), ColorRGBAf(1, 1, 1, 1), 0.5f,
                  8.0f);
    EXPECT_EQ(camera->GetRenderingPath(), path);
    const std::vector<uint8_t> pixels = RenderFrame();
    EXPECT_EQ(camera->UsesHDR(), hdr);

    const double ambient = 0.2;
    const double dirColor[3] = {0.4, 0.2, 0.1};
    const double nDotL = 0.8;
    int checked = 0;
    for (int py = 2; py < kSize; py += 9) {
        for (int px = 3; px < kSize; px += 9) {
            // The plane or the box face under this pixel centre.
            const Vector3f onBox = camera->ScreenToWorldPoint(
                Vector3f(float(px) + 0.5f, float(py) + 0.5f, Depth(5.0f)));
            const bool box = onBox.x > -3.0f && onBox.x < 3.0f && onBox.y > 2.0f && onBox.y < 6.0f;
            if (std::fabs(std::fabs(onBox.x) - 3.0f) < 0.3f || std::fabs(onBox.y - 2.0f) < 0.3f ||
                std::fabs(onBox.y - 6.0f) < 0.3f)
                continue; // edges
            const Vector3f world = box ? onBox
                                       : camera->ScreenToWorldPoint(Vector3f(
                                             float(px) + 0.5f, float(py) + 0.5f, Depth(10.0f)));
            double expected[3];
            for (int c = 0; c < 3; ++c)
                expected[c] = ambient + dirColor[c] * nDotL;
            if (path != 0) {
                const double dx = pointPos.x - world.x, dy = pointPos.y - world.y,
                             dz = pointPos.z - world.z;
                const double d2 = dx * dx + dy * dy + dz * dz;
                const double nl = std::max(0.0, -dz / std::sqrt(d2));
                const double lit = 0.5 * nl * AttenuationReference(d2 / 64.0);
                for (double& e : expected)
                    e += lit;
            }
            const Pixel p = At(pixels, px, py);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(p[std::size_t(c)], ToByte(expected[c]), 3)
                    << px << "," << py << " channel " << c << (box ? " box" : " plane");
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

// A square between the plane and the directional light, whose shadow falls on the plane: the
// square moved by 5 x 0.6 / 0.8 = 3.75 in y. `shadowType` 1 hard, 2 soft.
Camera* LightingPictureTest::SetUpSquareShadow(int shadowType, int qualityShadows) {
    gGraphicsCaps.videoMemoryMB = 256;
    gGraphicsCaps.hasNativeShadowMaps = false;
    QualitySetting& level =
        GetQualitySettingsPtr()
            ->m_QualitySettings[std::size_t(GetQualitySettingsPtr()->m_CurrentQuality)];
    level.shadows = qualityShadows;
    level.shadowDistance = 150.0f; // the pre-pass camera stands 100 back
    level.shadowProjection = 0;
    level.shadowCascades = m_Cascades;
    m_Material = MakeMaterial(true, m_ScreenShadows);
    if (m_Material == nullptr)
        return nullptr;
    Camera* camera = MakeCamera(GetParam().renderPath);
    MeshRenderer* plane = MakeQuad(-12, -12, 12, 12, 10);
    plane->GetBaseData().castShadows = 0; // only the square casts
    m_Square = MakeQuad(-3, 2, 3, 6, 5);
    const float half = -std::asin(0.6f) * 0.5f;
    Light* sun = MakeLight(kLightDirectional, Vector3f(0, 0, 0),
                           Quaternionf(std::sin(half), 0, 0, std::cos(half)),
                           ColorRGBAf(1, 0.5f, 0.25f, 1), 0.4f, 10.0f);
    sun->GetShadows().m_Type = shadowType;
    return camera;
}

// A square between the plane and the directional light shadows the plane: well inside the
// shadow only the ambient light remains, well outside it the lighting is unchanged.
void LightingPictureTest::DrawSquareShadow(bool casterLightmapped) {
    Camera* camera = SetUpSquareShadow(1, 1);
    ASSERT_NE(camera, nullptr);
    if (casterLightmapped)
        m_Square->SetLightmapIndex(0);
    // Forward rendering without dual lightmaps leaves a lightmapped object's shadow to its
    // lightmaps.
    const bool shadowed = !(casterLightmapped && GetParam().renderPath == 1);
    const std::vector<uint8_t> pixels = RenderFrame();
    // The shadow on the plane (z = 10): the square moved by 5 x 0.6 / 0.8 = 3.75 in y.
    const double lit[3] = {0.2 + 0.4 * 0.8, 0.2 + 0.2 * 0.8, 0.2 + 0.1 * 0.8};
    const double margin = 2.0 * 21.0 / kSize; // two pixels

    int dark = 0, bright = 0;
    for (int py = 0; py < kSize; py += 3) {
        for (int px = 0; px < kSize; px += 3) {
            const Vector3f box = camera->ScreenToWorldPoint(
                Vector3f(float(px) + 0.5f, float(py) + 0.5f, Depth(5.0f)));
            if (box.x > -3.0f - margin && box.x < 3.0f + margin && box.y > 2.0f - margin &&
                box.y < 6.0f + margin)
                continue; // the square itself and its edges
            const Vector3f p = camera->ScreenToWorldPoint(
                Vector3f(float(px) + 0.5f, float(py) + 0.5f, Depth(10.0f)));
            const bool inside = p.x > -3.0 + margin && p.x < 3.0 - margin && p.y > 5.75 + margin &&
                                p.y < 9.75 - margin;
            const bool outside = p.x < -3.0 - margin || p.x > 3.0 + margin || p.y < 5.75 - margin ||
                                 p.y > 9.75 + margin;
            if (!inside && !outside)
                continue;
            const Pixel got = At(pixels, px, py);
            for (int c = 0; c < 3; ++c) {
                const int want = inside && shadowed ? ToByte(0.2) : ToByte(lit[c]);
                ASSERT_NEAR(got[std::size_t(c)], want, 3)
                    << px << "," << py << (inside ? " in shadow" : " lit") << " channel " << c;
            }
            (inside && shadowed ? dark : bright)++;
        }
    }
    if (shadowed)
        EXPECT_GT(dark, 20);
    EXPECT_GT(bright, 100);
}

// On the pre-pass path the shadow is collected into screen space first.
TEST_P(LightingPictureTest, SquareShadowsThePlane) {
    if (GetParam().renderPath == 0)
        GTEST_SKIP() << "the vertex-lit path draws no shadows";
    DrawSquareShadow();
}

// A lightmapped caster: on the forward path (single lightmaps) its shadow is baked, so it
// casts none in real time; the pre-pass still draws it.
TEST_P(LightingPictureTest, LightmappedSquareCastsOnlyOnThePrePass) {
    if (GetParam().renderPath == 0)
        GTEST_SKIP() << "the vertex-lit path draws no shadows";
    DrawSquareShadow(true);
}

// Soft shadows are blurred in screen space: across the shadow's upper edge on the plane the
// red channel climbs from the ambient to the lit value over several pixels, where the hard
// shadow jumps within one or two; away from the edge both pictures agree. Both blur shaders:
// the rotated one first, then the plain one alone.
TEST_P(LightingPictureTest, SoftShadowEdgeIsSmootherThanTheHardOne) {
    if (GetParam().renderPath != 2)
        GTEST_SKIP() << "shadows are collected in screen space on the pre-pass path";
    GetLightRenderCaps().softShadowsUnavailable = false;
    Camera* camera = SetUpSquareShadow(1, 2);
    ASSERT_NE(camera, nullptr);
    Light* sun = nullptr;
    {
        std::vector<Object*> lights;
        FindObjectsOfClass(Light::kClassID, &lights, false);
        ASSERT_EQ(lights.size(), 1u);
        sun = static_cast<Light*>(lights[0]);
    }
    const int ambient = ToByte(0.2);
    const int lit = ToByte(0.2 + 0.4 * 0.8);
    // Each column's red values along the rows crossing the edge (world y = 9.75 on the plane).
    struct Edge {
        int maxStep = 0;      // the largest change between two neighbouring rows
        int intermediate = 0; // pixels clearly between the ambient and the lit value
    };
    auto measure = [&](const std::vector<uint8_t>& pixels) {
        std::vector<Edge> edges;
        for (int px = 54; px <= 74; px += 4) {
            Edge edge;
            int previous = -1;
            for (int py = 0; py < kSize; ++py) {
                const Vector3f p = camera->ScreenToWorldPoint(
                    Vector3f(float(px) + 0.5f, float(py) + 0.5f, Depth(10.0f)));
                if (std::fabs(p.x) > 2.0f || p.y < 8.0f || p.y > 11.5f)
                    continue;
                const int red = At(pixels, px, py)[0];
                if (previous >= 0)
                    edge.maxStep = std::max(edge.maxStep, std::abs(red - previous));
                if (red > ambient + 8 && red < lit - 8)
                    ++edge.intermediate;
                previous = red;
                // Well away from the edge both pictures keep the shadow and the light.
                if (p.y < 8.5f) {
                    EXPECT_NEAR(red, ambient, 3) << px << "," << py;
                }
                if (p.y > 11.0f) {
                    EXPECT_NEAR(red, lit, 3) << px << "," << py;
                }
            }
            edges.push_back(edge);
        }
        return edges;
    };
    const std::vector<Edge> hard = measure(RenderFrame());
    sun->GetShadows().m_Type = 2;
    const std::vector<Edge> soft = measure(RenderFrame());
    // The plain blur alone: the rotated material's shader is gone.
    DestroySingleObject(FindCameraShader("Hidden/Shadow-ScreenBlurRotated"));
    const std::vector<Edge> plain = measure(RenderFrame());
    ASSERT_EQ(hard.size(), soft.size());
    ASSERT_EQ(hard.size(), plain.size());
    for (std::size_t i = 0; i < hard.size(); ++i) {
        EXPECT_GT(hard[i].maxStep, (lit - ambient) * 3 / 4) << "column " << i;
        EXPECT_LE(hard[i].intermediate, 2) << "column " << i;
        for (const Edge* blurred : {&soft[i], &plain[i]}) {
            EXPECT_LT(blurred->maxStep, (lit - ambient) / 2) << "column " << i;
            EXPECT_GE(blurred->intermediate, 3) << "column " << i;
        }
    }
}

// A point light between the camera and the plane, a square between the light and the plane:
// the square's shadow (twice its size on the plane) is read from the light's cube shadow map by
// the pre-pass lighting shader; around it the plane is lit by the formula.
TEST_P(LightingPictureTest, PointLightCubeShadowOnThePrePass) {
    if (GetParam().renderPath != 2)
        GTEST_SKIP() << "the test shader samples cube shadows on the pre-pass path";
    gGraphicsCaps.videoMemoryMB = 256;
    // The OpenGL ES 2.0 device does not report cube render textures; the context renders into
    // cube faces all the same.
    gGraphicsCaps.hasRenderToCubemap = true;
    QualitySetting& level =
        GetQualitySettingsPtr()
            ->m_QualitySettings[std::size_t(GetQualitySettingsPtr()->m_CurrentQuality)];
    level.shadows = 1;
    level.shadowDistance = 150.0f;
    m_Material = MakeMaterial(true);
    ASSERT_NE(m_Material, nullptr);
    Camera* camera = MakeCamera(2);
    MeshRenderer* plane = MakeQuad(-12, -12, 12, 12, 10);
    plane->GetBaseData().castShadows = 0;
    MakeQuad(-1, -1, 1, 1, 5);
    const float range = 40.0f, intensity = 0.8f;
    Light* point = MakeLight(kLightPoint, Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1),
                             ColorRGBAf(1, 1, 1, 1), intensity, range);
    point->GetShadows().m_Type = 1;
    const std::vector<uint8_t> pixels = RenderFrame();

    int dark = 0, bright = 0;
    for (int py = 1; py < kSize; py += 3) {
        for (int px = 1; px < kSize; px += 3) {
            const Vector3f square = camera->ScreenToWorldPoint(
                Vector3f(float(px) + 0.5f, float(py) + 0.5f, Depth(5.0f)));
            if (std::fabs(square.x) < 1.3f && std::fabs(square.y) < 1.3f)
                continue; // the square itself and its edges
            const Vector3f p = camera->ScreenToWorldPoint(
                Vector3f(float(px) + 0.5f, float(py) + 0.5f, Depth(10.0f)));
            const float edge = std::max(std::fabs(p.x), std::fabs(p.y));
            const bool inside = edge < 1.7f;
            const bool outside = edge > 2.3f && edge < 11.0f;
            if (!inside && !outside)
                continue;
            double expected = 0.2;
            if (outside) {
                const double d2 = double(p.x) * p.x + double(p.y) * p.y + 100.0;
                const double nl = 10.0 / std::sqrt(d2);
                expected += intensity * nl * AttenuationReference(d2 / (range * range));
            }
            const Pixel got = At(pixels, px, py);
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(got[std::size_t(c)], ToByte(expected), 3)
                    << px << "," << py << (inside ? " in shadow" : " lit") << " channel " << c;
            (inside ? dark : bright)++;
        }
    }
    EXPECT_GT(dark, 8);
    EXPECT_GT(bright, 300);
}

// Two cascades, collected in screen space: the plane and the square (about 100 in front of the
// pre-pass camera, near 50, shadow distance 150) lie in the second cascade, whose own
// world-to-shadow matrix the collector must use.
TEST_P(LightingPictureTest, SquareShadowsThePlaneInTheSecondCascade) {
    if (GetParam().renderPath != 2)
        GTEST_SKIP() << "cascades are collected in screen space on the pre-pass path";
    GetLightRenderCaps().collectShadowsInScreenSpace = true;
    m_Cascades = 2;
    DrawSquareShadow();
}

// On the forward path of a device that collects directional shadows in screen space: the
// receivers' collector passes draw the shadow into a screen-size texture that their base
// passes then read at their pixel.
TEST_P(LightingPictureTest, SquareShadowsThePlaneThroughTheCollectorPasses) {
    if (GetParam().renderPath != 1)
        GTEST_SKIP() << "receivers collect their shadows on the forward path";
    GetLightRenderCaps().collectShadowsInScreenSpace = true;
    m_ScreenShadows = true;
    DrawSquareShadow();
}

// The same picture after the engine has shut down and started again in the process: property
// IDs interned before the restart are gone, the shadow map still reaches the shader.
TEST_P(LightingPictureTest, SquareShadowsThePlaneAfterARestart) {
    if (GetParam().renderPath != 1)
        GTEST_SKIP() << "shadows are drawn on the forward path";
    DrawSquareShadow();
    if (HasFatalFailure())
        return;
    TearDown();
    SetUp();
    DrawSquareShadow();
}

// Linear fog reaches passes that give no fog mode of their own: the lit plane, 10 in front of
// a perspective camera, is mixed with the fog colour by the device's linear fog factor, which
// runs on the clip-space depth.
TEST_P(LightingPictureTest, LinearFogAtAKnownDepth) {
    if (GetParam().renderPath != 1)
        GTEST_SKIP() << "one path is enough for fog";
    m_Settings->SetFog(true);
    m_Settings->SetFogMode(kFogLinear);
    m_Settings->SetLinearFogStart(5.0f);
    m_Settings->SetLinearFogEnd(15.0f);
    m_Settings->SetFogColor(ColorRGBAf(0.0f, 0.4f, 1.0f, 1.0f));
    m_Settings->AwakeFromLoad(kDefaultAwakeFromLoad);
    Camera* camera = MakeCamera(1);
    camera->SetOrthographic(false);
    MakeQuad(-10, -10, 10, 10, 10);
    const float half = -std::asin(0.6f) * 0.5f;
    MakeLight(kLightDirectional, Vector3f(0, 0, 0),
              Quaternionf(std::sin(half), 0, 0, std::cos(half)), ColorRGBAf(1, 0.5f, 0.25f, 1),
              0.4f, 10.0f);
    const std::vector<uint8_t> pixels = RenderFrame();
    const double n = 0.3, f = 100.0, depth = 10.0;
    const double clipZ = (f + n) / (f - n) * depth - 2.0 * f * n / (f - n);
    const double factor = std::clamp((15.0 - clipZ) / (15.0 - 5.0), 0.0, 1.0);
    const double lit[3] = {0.2 + 0.4 * 0.8, 0.2 + 0.2 * 0.8, 0.2 + 0.1 * 0.8};
    const double fog[3] = {0.0, 0.4, 1.0};
    for (const auto& at : {std::array<int, 2>{20, 20}, {64, 64}, {100, 90}}) {
        const Pixel p = At(pixels, at[0], at[1]);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p[std::size_t(c)], ToByte(lit[c] * factor + fog[c] * (1.0 - factor)), 3)
                << at[0] << "," << at[1] << " channel " << c;
    }
}

// A pre-pass camera with no light: the final stage reads the empty 16 x 16 light buffer, which
// is white (no light), so only the ambient term remains.
TEST_P(LightingPictureTest, PrePassWithoutLightsShowsTheAmbientOnly) {
    if (GetParam().renderPath != 2)
        GTEST_SKIP() << "the light buffer belongs to the pre-pass";
    Camera* camera = MakeCamera(2);
    MakeQuad(-12, -12, 12, 12, 10);
    ASSERT_EQ(camera->GetRenderingPath(), 2);
    const std::vector<uint8_t> pixels = RenderFrame();
    for (const auto& at : {std::array<int, 2>{10, 10}, {64, 64}, {120, 100}}) {
        const Pixel p = At(pixels, at[0], at[1]);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p[std::size_t(c)], ToByte(0.2), 3) << at[0] << "," << at[1] << " " << c;
    }
}

// A light whose culling mask leaves out a layer does not light that layer's pixels on the
// pre-pass path: the box face in layer 5 keeps the ambient only, the plane around it is lit.
TEST_P(LightingPictureTest, PrePassLightSkipsTheLayersItsMaskLeavesOut) {
    if (GetParam().renderPath != 2)
        GTEST_SKIP() << "the light-layer stencil bits belong to the pre-pass";
    Camera* camera = MakeCamera(2);
    MakeQuad(-12, -12, 12, 12, 10);
    MeshRenderer* box = MakeQuad(-3, 2, 3, 6, 5);
    box->GetGameObjectPtr()->SetLayer(5);
    const float half = -std::asin(0.6f) * 0.5f;
    Light* sun = MakeLight(kLightDirectional, Vector3f(0, 0, 0),
                           Quaternionf(std::sin(half), 0, 0, std::cos(half)),
                           ColorRGBAf(1, 0.5f, 0.25f, 1), 0.4f, 10.0f);
    sun->SetCullingMask(~(1u << 5));
    const std::vector<uint8_t> pixels = RenderFrame();
    const double lit[3] = {0.2 + 0.4 * 0.8, 0.2 + 0.2 * 0.8, 0.2 + 0.1 * 0.8};
    int boxPixels = 0, planePixels = 0;
    for (int py = 2; py < kSize; py += 4) {
        for (int px = 2; px < kSize; px += 4) {
            const Vector3f onBox = camera->ScreenToWorldPoint(
                Vector3f(float(px) + 0.5f, float(py) + 0.5f, Depth(5.0f)));
            const bool inside =
                onBox.x > -2.5f && onBox.x < 2.5f && onBox.y > 2.5f && onBox.y < 5.5f;
            const bool outside =
                onBox.x < -3.5f || onBox.x > 3.5f || onBox.y < 1.5f || onBox.y > 6.5f;
            if (!inside && !outside)
                continue;
            const Pixel p = At(pixels, px, py);
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(p[std::size_t(c)], inside ? ToByte(0.2) : ToByte(lit[c]), 3)
                    << px << "," << py << (inside ? " box" : " plane") << " channel " << c;
            (inside ? boxPixels : planePixels)++;
        }
    }
    EXPECT_GT(boxPixels, 10);
    EXPECT_GT(planePixels, 50);
}

// A six-pass skybox with one colour per face: a camera looking along each axis sees that
// face's colour at the centre of the picture.
TEST_P(LightingPictureTest, SixColourSkyboxPerAxis) {
    if (GetParam().renderPath != 1)
        GTEST_SKIP() << "one path is enough for the sky";
    const float colors[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
    std::string text = "Shader \"Test/Sky\" {\nSubShader {\n";
    for (const auto& c : colors) {
        const std::string color = std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " +
                                  std::to_string(c[2]) + ", 1.0";
        text += "Pass { ZWrite Off Cull Off Program \"vp\" {\n";
        for (bool es3 : {false, true})
            text += std::string("SubProgram \"") + (es3 ? "gles3 " : "gles ") + "\" {\n" +
                    Program(es3, R"(uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; vColor = vec4(0.0); vWorld = vec3(0.0); vNormal = vec3(0.0); })",
                            "void main() { gl_FragColor = vec4(" + color + "); }") +
                    "\n}\n";
        text += "}\n}\n";
    }
    text += "}\n}\n";
    auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
    {
        EngineLogCapture log;
        ASSERT_TRUE(shader->SetScript(text));
    }
    auto* sky = CreateObjectOfClass<Ondra::Material>(Ondra::Material::kClassID);
    sky->SetShader(shader);
    m_Settings->SetSkyboxMaterial(sky->GetInstanceID());
    Camera* camera = MakeCamera(1);
    camera->SetOrthographic(false);
    camera->SetClearFlags(kClearSkybox);
    auto& t = *static_cast<Transform*>(camera->GetGameObjectPtr()->GetTransformComponent());
    // Face order: +z, -z, +x, -x, +y, -y; the rotation turning the camera's +z to each axis.
    const float h = std::sqrt(0.5f);
    const Quaternionf turns[6] = {Quaternionf(0, 0, 0, 1),  Quaternionf(0, 1, 0, 0),
                                  Quaternionf(0, h, 0, h),  Quaternionf(0, -h, 0, h),
                                  Quaternionf(-h, 0, 0, h), Quaternionf(h, 0, 0, h)};
    for (int face = 0; face < 6; ++face) {
        t.SetRotation(turns[face]);
        const std::vector<uint8_t> pixels = RenderFrame();
        const Pixel p = At(pixels, kSize / 2, kSize / 2);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(p[std::size_t(c)], int(colors[face][c] * 255.0f)) << "face " << face;
    }
}

std::string ReadShaderFile(const char* file) {
    std::ifstream in(std::string(ONDRA_LIGHTS_SHADERS_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The built-in halo shader draws a light's halo through the camera's transparent queue; a halo
// between one and two sizes in front of the camera is faded by (fade + 1) / 256.
TEST_P(LightingPictureTest, HalosGlowAndFadeNearTheCamera) {
    if (GetParam().renderPath != 1)
        GTEST_SKIP() << "one path is enough for halos";
    CreateBuiltinTextures();
    m_Settings->AwakeFromLoad(kDefaultAwakeFromLoad);
    auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
    {
        EngineLogCapture log;
        ASSERT_TRUE(shader->SetScript(ReadShaderFile("Internal-Halo.shader")));
    }
    auto* halos = static_cast<HaloManager*>(
        CreateObjectFromClassID(HaloManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInContext(kHaloManager, halos);
    halos->AwakeFromLoad(kDefaultAwakeFromLoad);
    Camera* camera = MakeCamera(1);
    camera->SetOrthographic(false);
    const int handle = halos->AddHalo();
    auto centre = [&](float depth) {
        halos->UpdateHalo(handle, Vector3f(0, 0, depth), 0xFF3264C8u, 1.0f, 1u);
        const std::vector<uint8_t> pixels = RenderFrame();
        return At(pixels, kSize / 2, kSize / 2);
    };
    const Pixel full = centre(3.0f);
    const Pixel faded = centre(1.5f);
    const Pixel hidden = centre(0.9f);
    EXPECT_GT(full[0], 40); // the falloff texture at the centre times red 200
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(faded[std::size_t(c)], full[std::size_t(c)] * 129.0 / 256.0, 3.0) << c;
        EXPECT_EQ(hidden[std::size_t(c)], 0) << c;
    }
    SetManagerInContext(kHaloManager, nullptr);
    DestroySingleObject(halos);
}

INSTANTIATE_TEST_SUITE_P(Paths, LightingPictureTest,
                         ::testing::Values(Params{2, 1}, Params{2, 0}, Params{2, 2}, Params{3, 1},
                                           Params{3, 0}, Params{3, 2}),
                         [](const ::testing::TestParamInfo<Params>& info) {
                             return std::string(info.param.version == 3 ? "GLES3" : "GLES2") +
                                    (info.param.renderPath == 1   ? "Forward"
                                     : info.param.renderPath == 2 ? "PrePass"
                                                                  : "VertexLit");
                         });

} // namespace

#include "Camera/ImageFilters.h"

namespace {

int g_InvertMaterial = 0;
int g_InvertRuns = 0;
void InvertFilter(Component&, Texture* source, Texture* destination) {
    ++g_InvertRuns;
    BlitWithMaterial(source, destination, g_InvertMaterial, -1, true);
}

// A pre-pass camera with an image filter: the lit plane is drawn into the chain's first
// texture and an inverting filter puts it on screen, the lighting formula inverted.
TEST_P(LightingPictureTest, PrePassCameraWithAnInvertingFilter) {
    if (GetParam().renderPath != 2)
        GTEST_SKIP() << "the light pre-pass only";
    if (GetParam().version == 3)
        GTEST_SKIP() << "the OpenGL ES 3.0 pre-pass draws no final stage here (see above)";
    auto* invert = CreateObjectOfClass<Shader>(Shader::kClassID);
    {
        EngineLogCapture log;
        ASSERT_TRUE(invert->SetScript(
            "Shader \"Test/Invert\" {\nProperties { _MainTex (\"t\", 2D) = \"white\" {} }\n"
            "SubShader { Pass { ZTest Always Cull Off ZWrite Off Fog { Mode Off }\n"
            "Program \"vp\" { SubProgram \"gles \" { Bind \"vertex\" Vertex Bind \"texcoord\" "
            "TexCoord0 \"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nattribute vec4 "
            "_glesMultiTexCoord0;\nuniform mat4 glstate_matrix_mvp;\nvarying mediump vec2 uv;\n"
            "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = "
            "_glesMultiTexCoord0.xy; }\n#endif\n#ifdef FRAGMENT\nuniform sampler2D _MainTex;\n"
            "varying mediump vec2 uv;\nvoid main() { vec4 c = texture2D(_MainTex, uv); "
            "gl_FragColor = vec4(1.0 - c.rgb, 1.0); }\n#endif\n\" } } } }\n}"));
    }
    g_InvertMaterial = Ondra::Material::CreateMaterial(*invert, 0)->GetInstanceID();
    g_InvertRuns = 0;
    Camera* camera = MakeCamera(2);
    camera->AddImageFilter({camera, &InvertFilter, false, false});
    MakeQuad(-12, -12, 12, 12, 10);
    const float half = -std::asin(0.6f) * 0.5f;
    MakeLight(kLightDirectional, Vector3f(0, 0, 0),
              Quaternionf(std::sin(half), 0, 0, std::cos(half)), ColorRGBAf(1, 0.5f, 0.25f, 1),
              0.4f, 10.0f);
    ASSERT_EQ(camera->GetRenderingPath(), 2);
    const std::vector<uint8_t> pixels = RenderFrame();
    g_InvertMaterial = 0;
    EXPECT_EQ(g_InvertRuns, 1);

    const double lit[3] = {0.2 + 0.4 * 0.8, 0.2 + 0.2 * 0.8, 0.2 + 0.1 * 0.8};
    int checked = 0;
    for (int py = 1; py < kSize; py += 7) {
        for (int px = 1; px < kSize; px += 7) {
            const Pixel p = At(pixels, px, py);
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(p[std::size_t(c)], 255 - ToByte(lit[c]), 3)
                    << px << "," << py << " channel " << c;
            ++checked;
        }
    }
    EXPECT_GT(checked, 300);
}

} // namespace
