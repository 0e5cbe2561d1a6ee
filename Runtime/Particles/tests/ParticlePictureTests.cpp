// Particle renderers drawn on Mesa's software rasteriser through the OpenGL ES 2.0 and 3.0
// devices: billboards of known size and colour cover exactly their pixels, alone and
// batched, and a stretched particle at rest covers none.
#include "../../GfxDevice/GLES/tests/GLESTestSupport.h"

#include "Camera/Camera.h"
#include "Camera/CameraModule.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/GameObject.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20Module.h"
#include "GfxDevice/GLES20/HeadlessDisplayGLES20.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30Module.h"
#include "GfxDevice/GLES30/HeadlessDisplayGLES30.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshesModule.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"
#include "Particles/ParticlesModule.h"
#include "Scene/AddComponent.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShadersModule.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

// Width and height of the target in pixels, and also the extent of the visible world. The
// positions and expected rectangles in the tests are written for 32.
constexpr int kSize = 32;

// The vertex colour, for both device generations, both faces.
const char* kVertexColorShader = R"(Shader "Test/VertexColor" {
SubShader { Pass { Cull Off Program "vp" {
SubProgram "gles " { Bind "vertex" Vertex Bind "color" Color
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform mat4 glstate_matrix_mvp;
varying lowp vec4 v_color;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; v_color = _glesColor; }
#endif
#ifdef FRAGMENT
varying lowp vec4 v_color;
void main() { gl_FragColor = v_color; }
#endif
" }
SubProgram "gles3 " { Bind "vertex" Vertex Bind "color" Color
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesColor;
uniform mat4 glstate_matrix_mvp;
out lowp vec4 v_color;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; v_color = _glesColor; }
#endif
#ifdef FRAGMENT
in lowp vec4 v_color;
out mediump vec4 _glesFragData;
void main() { _glesFragData = v_color; }
#endif
" } } } } })";

// Packed with red in the lowest byte and alpha in the highest: 0xFF0000FF reads back as {255, 0,
// 0, 255}.
constexpr std::uint32_t kRed = 0xFF0000FFu;
constexpr std::uint32_t kGreen = 0xFF00FF00u;

class ES3Platform : public NullGfxPlatformServices {
public:
    int GetRenderingAPI() override { return 3; }
};

using Pixel = std::array<int, 4>;

// The parameter is the OpenGL ES major version, 2 or 3. A test makes its particles, calls Clear
// and SetPass, renders with the channels SetPass returned, then compares what Read gives back
// pixel by pixel. SetUp leaves a frame open, and the helpers rely on that.
class ParticlePictureTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        const int version = GetParam();
        // A skip here leaves m_World null, and googletest still calls TearDown afterwards, which
        // is why TearDown tests for null first.
        if (!HeadlessEGLContext::Get().Create(version, true))
            GTEST_SKIP() << "no OpenGL ES " << version << " context";
        // Errors left by earlier work are dropped here, so the check at the end of TearDown
        // reports only what this test raised.
        DrainGLErrors();
        EngineWorldOptions options;
        if (version == 3) {
            options.modules = {&GfxDeviceGLES30Module(), &ShadersModule(), &CameraModule(),
                               &MeshesModule(), &ParticlesModule()};
            // Installed before the world is built and the device initialised, so that both run
            // with the platform answering 3. The ES 2.0 run installs nothing.
            m_Platform = std::make_unique<ScopedServiceInstall<GfxPlatformServices>>(
                GfxPlatformServicesSlot(), m_ES3);
        } else {
            options.modules = {&GfxDeviceGLES20Module(), &ShadersModule(), &CameraModule(),
                               &MeshesModule(), &ParticlesModule()};
        }
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        {
            EngineLogCapture quiet;
            ASSERT_TRUE(InitializeGfxDevice());
        }
        // Set once the device is up and before SetPass creates the shader.
        gGraphicsCaps.hasProgramBinaryCache = false;
        if (version == 3)
            ASSERT_TRUE(m_Display3.Create(kSize, kSize, true));
        else
            ASSERT_TRUE(m_Display2.Create(kSize, kSize, true));
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        device.SetViewport(0, 0, kSize, kSize);
        // Pixels are world units: x and y in [0, 32] map onto the target; the camera's view
        // is the identity, so camera space is world space.
        const float s = 2.0f / kSize;
        // Column by column: x and y are scaled by 2/32 and shifted by -1, so x = 0 gives -1, x = 8
        // gives -0.5 and x = 32 gives 1. The particles at z = 0 land in the middle of the clip
        // range.
        const float projection[16] = {s, 0, 0, 0, 0, s, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(identity);
        // With the object matrix an identity too, only the projection changes vertex positions.
        BatchRenderServicesSlot().Get().SetupObjectMatrix(identity, 0);
        // An orthographic camera wide enough that no particle meets the size limit.
        GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        m_Camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
        m_Camera->SetOrthographic(true);
        m_Camera->SetOrthographicSize(1000.0f);
        GetRenderManager().SetCurrentCamera(m_Camera);
    }
    // Undoes SetUp roughly backwards: the camera is released while its world still exists, the
    // open frame is ended and the displays destroyed before the device shuts down, and the
    // platform install goes only after the world that ran with it.
    void TearDown() override {
        if (m_World == nullptr)
            return;
        GetRenderManager().SetCurrentCamera(nullptr);
        GetGfxDevice().EndFrame();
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

    // Builds the shader and material on first use, then makes pass 0 current. The returned
    // channels are what Render and RenderBatch need; the result may be null, so callers assert on
    // it before drawing.
    const ChannelAssigns* SetPass() {
        if (m_Material == nullptr) {
            auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
            EXPECT_TRUE(shader->SetScript(kVertexColorShader));
            m_Material = CreateObjectOfClass<Ondra::Material>(Ondra::Material::kClassID);
            m_Material->SetShader(shader);
        }
        return m_Material->SetPass(0);
    }
    // A system of one particle at (x, y, 0) of the given size and colour.
    ParticleSystemRenderer* MakeParticle(float x, float y, float size, std::uint32_t color,
                                         int mode = ParticleSystemRenderer::kBillboard) {
        GameObject* go = CreateGameObject("Particles", "Transform", "ParticleSystem", nullptr);
        auto* system =
            static_cast<ParticleSystem*>(go->QueryComponentExactClass(ParticleSystem::kClassID));
        // The particle is written into the arrays by hand instead of being emitted, so the system
        // is paused.
        system->Pause();
        system->GetSettings().moveWithTransform = false;
        ParticleArrays& p = system->GetParticles();
        p.Resize(1);
        p.position[0] = Vector3f(x, y, 0);
        // Zero velocity is what leaves a stretched particle without length; billboards do not
        // depend on it here.
        p.velocity[0] = p.animatedVelocity[0] = Vector3f::zero();
        p.rotation[0] = 0.0f;
        p.size[0] = size;
        p.color[0] = color;
        p.randomSeed[0] = 1;
        p.lifetime[0] = p.startLifetime[0] = 1.0f;
        auto* renderer = static_cast<ParticleSystemRenderer*>(
            go->QueryComponentExactClass(ParticleSystemRenderer::kClassID));
        renderer->SetRenderMode(mode);
        return renderer;
    }
    void Clear() {
        // Alpha is 1 so that untouched pixels read back as {0, 0, 0, 255}, the background that
        // both picture checks expect.
        const float black[4] = {0, 0, 0, 1};
        GetGfxDevice().Clear(7, black, 1.0f, 0);
    }
    // Ends and presents the frame before reading the display, then begins another, so that more
    // drawing can follow and the EndFrame in TearDown has a frame to close.
    std::vector<uint8_t> Read() {
        GfxDevice& device = GetGfxDevice();
        device.EndFrame();
        // Both device generations go through this cast, so the ES 3.0 device has to derive from
        // GfxDeviceGLES20.
        static_cast<GfxDeviceGLES20&>(GetRealGfxDevice()).PresentFrame();
        std::vector<uint8_t> pixels =
            GetParam() == 3 ? m_Display3.ReadPixels() : m_Display2.ReadPixels();
        device.BeginFrame();
        return pixels;
    }
    // Four bytes per pixel, rows of kSize, with row 0 at world y = 0. Pixel (5, 5) starts at byte
    // (5 * 32 + 5) * 4 = 660. Coordinates are not range-checked.
    static Pixel At(const std::vector<uint8_t>& pixels, int x, int y) {
        const uint8_t* p = &pixels[(size_t(y) * kSize + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Red covers [5, 11) x [5, 11), green [18, 22) x [18, 22); nothing else.
    static void ExpectTwoSquares(const std::vector<uint8_t>& pixels) {
        // The ranges are centre plus or minus half the size: 8 - 3 = 5 to 8 + 3 = 11, and 20 - 2 =
        // 18 to 20 + 2 = 22. Edges fall on pixel borders, so no pixel centre lies on an edge and
        // coverage is unambiguous.
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                Pixel expected{0, 0, 0, 255};
                if (x >= 5 && x < 11 && y >= 5 && y < 11)
                    expected = {255, 0, 0, 255};
                else if (x >= 18 && x < 22 && y >= 18 && y < 22)
                    expected = {0, 255, 0, 255};
                // ASSERT leaves this function at the first wrong pixel, so a bad picture gives one
                // message instead of up to 1024. The calling test carries on.
                ASSERT_EQ(At(pixels, x, y), expected) << x << "," << y;
            }
    }

    // A 1 x 0.5 rectangle around the origin in the plane z = 0, in one colour when given.
    static Mesh* Rectangle(const std::uint32_t* color) {
        auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        // The sides differ in length so that a quarter turn shows in the picture.
        const Vector3f corners[4] = {
            {-0.5f, -0.25f, 0}, {0.5f, -0.25f, 0}, {0.5f, 0.25f, 0}, {-0.5f, 0.25f, 0}};
        const std::uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        EXPECT_TRUE(mesh->SetVertices(corners, 4));
        EXPECT_TRUE(mesh->SetTriangles(indices, 6, 0, kMeshTopologyTriangles));
        // Without this call the mesh has no colours of its own, and the tests then expect the
        // particle's colour alone.
        if (color != nullptr) {
            const std::uint32_t colors[4] = {*color, *color, *color, *color};
            EXPECT_TRUE(mesh->SetColors32(colors, 4));
        }
        return mesh;
    }
    // Half-open pixel bounds: x1 and y1 are the first column and row outside.
    struct Rect {
        int x0, y0, x1, y1;
        Pixel color;
    };
    // Each rectangle [x0, x1) x [y0, y1) in its colour; black elsewhere.
    static void ExpectRects(const std::vector<uint8_t>& pixels, std::initializer_list<Rect> rects) {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                Pixel expected{0, 0, 0, 255};
                // The loop does not stop at a match, so where rectangles overlap the last one
                // listed decides the colour.
                for (const Rect& r : rects)
                    if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1)
                        expected = r.color;
                ASSERT_EQ(At(pixels, x, y), expected) << x << "," << y;
            }
    }

    // Declared before m_Platform, which is built on it. Members are destroyed in reverse order, so
    // the install is gone before the object it points the slot at.
    ES3Platform m_ES3;
    std::unique_ptr<ScopedServiceInstall<GfxPlatformServices>> m_Platform;
    std::unique_ptr<EngineWorld> m_World;
    // Only the display matching the parameter is created, but TearDown calls Destroy on both.
    HeadlessDisplayGLES20 m_Display2;
    HeadlessDisplayGLES30 m_Display3;
    Camera* m_Camera = nullptr;
    // Null until the first SetPass. Googletest makes a new fixture for each test, so the material
    // is never carried over.
    Ondra::Material* m_Material = nullptr;
};

TEST_P(ParticlePictureTest, BillboardsCoverExactlyTheirPixels) {
    ParticleSystemRenderer* red = MakeParticle(8, 8, 6, kRed);
    ParticleSystemRenderer* green = MakeParticle(20, 20, 4, kGreen);
    // At rest a stretched particle is a segment: it covers nothing.
    ParticleSystemRenderer* still =
        MakeParticle(27, 6, 4, 0xFFFFFFFFu, ParticleSystemRenderer::kStretched);
    Clear();
    const ChannelAssigns* channels = SetPass();
    ASSERT_NE(channels, nullptr);
    red->Render(0, *channels);
    green->Render(0, *channels);
    still->Render(0, *channels);
    ExpectTwoSquares(Read());
}

TEST_P(ParticlePictureTest, ABatchedRunDrawsTheSamePictureInOneDraw) {
    ParticleSystemRenderer* red = MakeParticle(8, 8, 6, kRed);
    ParticleSystemRenderer* green = MakeParticle(20, 20, 4, kGreen);
    Clear();
    const ChannelAssigns* channels = SetPass();
    ASSERT_NE(channels, nullptr);
    GfxDevice& device = GetGfxDevice();
    // Read after Clear and SetPass, so the difference taken later counts only the draws of the
    // batch.
    const int callsBefore = device.GetFrameStats().drawCalls;
    BatchItem items[2] = {};
    for (BatchItem& item : items) {
        // The particles already hold world positions, so each item gets an identity matrix; the
        // other fields start at zero.
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::copy(identity, identity + 16, item.matrix);
    }
    items[0].renderer = red;
    items[1].renderer = green;
    BatchRenderServicesSlot().Get().RenderBatch(kBatchRendererParticles, items, 2, *channels);
    // One draw for two renderers shows that their quads were merged; the picture check then shows
    // that merging kept each one's place and colour.
    EXPECT_EQ(device.GetFrameStats().drawCalls - callsBefore, 1);
    ExpectTwoSquares(Read());
}

// Mesh particles: a rectangle scaled by the particle's size, turned about its axis and tinted
// by the mesh's colours; a mesh of two sub-meshes draws nothing.
TEST_P(ParticlePictureTest, MeshParticlesCopyTheirMeshTurnedAndTinted) {
    // Size 8 scales the 1 x 0.5 rectangle to 8 x 4 around (8, 8), which gives [4, 12) x [6, 10).
    ParticleSystemRenderer* plain = MakeParticle(8, 8, 8, kRed, ParticleSystemRenderer::kMesh);
    plain->SetMesh(0, PPtr<Mesh>(Rectangle(nullptr)));
    // The cache is built after SetMesh, since it is made from the meshes set at that point.
    plain->BuildMeshCache();
    const std::uint32_t green = kGreen;
    ParticleSystemRenderer* turned =
        MakeParticle(20, 20, 4, 0xFFFFFFFFu, ParticleSystemRenderer::kMesh);
    turned->SetMesh(0, PPtr<Mesh>(Rectangle(&green)));
    turned->BuildMeshCache();
    auto* system = static_cast<ParticleSystem*>(
        turned->GetGameObjectPtr()->QueryComponentExactClass(ParticleSystem::kClassID));
    ParticleArrays& p = system->GetParticles();
    // Must come before the write below, which needs the axis array to have an element for this
    // particle.
    p.EnsureAxisOfRotation();
    p.axisOfRotation[0] = Vector3f(0, 0, 2); // normalised when drawn
    // A quarter turn in radians. Size 4 makes the rectangle 4 x 2, and turning it about z makes it
    // 2 x 4, so around (20, 20) it covers [19, 21) x [18, 22).
    p.rotation[0] = 1.5707964f;
    Mesh* parts = Rectangle(nullptr);
    // The second sub-mesh repeats one triangle of the first. Its shape does not matter here;
    // having two sub-meshes is what keeps the mesh out of the cache.
    parts->SetSubMeshCount(2);
    const std::uint32_t again[3] = {0, 1, 2};
    ASSERT_TRUE(parts->SetTriangles(again, 3, 1, kMeshTopologyTriangles));
    ParticleSystemRenderer* ignored =
        MakeParticle(27, 27, 6, 0xFFFFFFFFu, ParticleSystemRenderer::kMesh);
    ignored->SetMesh(0, PPtr<Mesh>(parts));
    ignored->BuildMeshCache();
    EXPECT_EQ(ignored->GetMeshCacheCount(), 0);

    Clear();
    const ChannelAssigns* channels = SetPass();
    ASSERT_NE(channels, nullptr);
    GfxDevice& device = GetGfxDevice();
    const int callsBefore = device.GetFrameStats().drawCalls;
    plain->Render(0, *channels);
    turned->Render(0, *channels);
    ignored->Render(0, *channels);
    // Three Render calls but two draws: the renderer with an empty cache issues none. The picture
    // confirms it, as the area around (27, 27) must stay black.
    EXPECT_EQ(device.GetFrameStats().drawCalls - callsBefore, 2);
    ExpectRects(Read(), {{4, 6, 12, 10, {255, 0, 0, 255}}, {19, 18, 21, 22, {0, 255, 0, 255}}});
}

// A mesh renderer inside a batched run draws on its own between the quad batches around it.
TEST_P(ParticlePictureTest, MeshParticlesInABatchedRunDrawAlone) {
    ParticleSystemRenderer* red = MakeParticle(8, 8, 6, kRed);
    // Size 8 gives an 8 x 4 rectangle around (20, 8), so [16, 24) x [6, 10). The mesh has no
    // colours, so the particle's green shows.
    ParticleSystemRenderer* mesh = MakeParticle(20, 8, 8, kGreen, ParticleSystemRenderer::kMesh);
    mesh->SetMesh(0, PPtr<Mesh>(Rectangle(nullptr)));
    mesh->BuildMeshCache();
    ParticleSystemRenderer* green = MakeParticle(20, 20, 4, kGreen);
    Clear();
    const ChannelAssigns* channels = SetPass();
    ASSERT_NE(channels, nullptr);
    GfxDevice& device = GetGfxDevice();
    const int callsBefore = device.GetFrameStats().drawCalls;
    BatchItem items[3] = {};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (BatchItem& item : items)
        std::copy(identity, identity + 16, item.matrix);
    items[0].renderer = red;
    // The order matters: the mesh sits between two billboards that would share one draw if they
    // were neighbours, as in the two-item test. Placed first or last, it would not split them.
    items[1].renderer = mesh;
    items[2].renderer = green;
    BatchRenderServicesSlot().Get().RenderBatch(kBatchRendererParticles, items, 3, *channels);
    // One draw for the red quad, one for the mesh and one for the green quad.
    EXPECT_EQ(device.GetFrameStats().drawCalls - callsBefore, 3);
    ExpectRects(Read(), {{5, 5, 11, 11, {255, 0, 0, 255}},
                         {16, 6, 24, 10, {0, 255, 0, 255}},
                         {18, 18, 22, 22, {0, 255, 0, 255}}});
}

// Runs each test once per device generation.
INSTANTIATE_TEST_SUITE_P(Devices, ParticlePictureTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Turns the parameter into a readable suffix: 2 becomes GLES20 and 3
                             // becomes GLES30.
                             return "GLES" + std::to_string(info.param) + "0";
                         });

} // namespace

} // namespace TARNWICK_TEST_UNIT
