// A pinned interactive cloth drawn by its renderer on Mesa's software rasteriser through the
// OpenGL ES 2.0 device: the covered pixels are those of the cloth's own triangles (worked out
// here from the positions it reports) and stay inside the bounds the kit reports.
#include "../../GfxDevice/GLES/tests/GLESTestSupport.h"

#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20Module.h"
#include "GfxDevice/GLES20/HeadlessDisplayGLES20.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GfxDeviceBatching.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshesModule.h"
#include "Physics/ClothRenderer.h"
#include "Physics/Collider.h"
#include "Physics/InteractiveCloth.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShadersModule.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "physics/PhysicsKit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

constexpr int kSize = 32;
// The view: world x in [-0.25, 1.75] and y in [0.25, 2.25] onto the 32 x 32 target.
constexpr float kLeft = -0.25f, kBottom = 0.25f, kSpan = 2.0f;

// One flat colour without lighting or texture, so a covered pixel can be compared exactly. Culling
// is off because a hanging cloth may show either side to the view.
const char* kSolidShader = R"(Shader "Test/Solid" {
Properties { _Color ("c", Color) = (1, 1, 1, 1) }
SubShader { Pass { Cull Off Program "vp" {
SubProgram "gles " { Bind "vertex" Vertex
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
void main() { gl_FragColor = _Color; }
#endif
" } } } } })";

struct Point {
    float x, y;
};

// Signed distance in pixels from p to the triangle (negative inside), from its three edges.
float DistanceToTriangle(Point p, Point a, Point b, Point c) {
    // Twice the signed area; its sign tells the winding. A zero-length edge makes it zero, so the
    // early return below also protects the division by the edge length.
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::fabs(area) < 1e-6f) // a sliver covers no pixel centre for certain
        return 1e9f;
    const Point v[3] = {a, b, c};
    float inside = -1e9f;
    float outside = 0.0f;
    bool out = false;
    for (int i = 0; i < 3; ++i) {
        const Point s = v[i], e = v[(i + 1) % 3];
        const float ex = e.x - s.x, ey = e.y - s.y;
        const float length = std::sqrt(ex * ex + ey * ey);
        // Positive on the triangle's inner side of the edge.
        float d = (ex * (p.y - s.y) - ey * (p.x - s.x)) / length;
        // A clockwise triangle gives negative distances inside, so the sign is turned and both
        // windings measure alike.
        if (area < 0)
            d = -d;
        inside = std::max(inside, -d);
        if (d < 0) {
            out = true;
            outside = std::max(outside, -d);
        }
    }
    // Inside, this is the distance to the nearest edge, negated: for (0,0), (4,0), (0,4) the point
    // (1,1) gives -1. Outside it is the largest distance to an edge line the point lies beyond,
    // which near a corner is less than the real distance: (-1,-1) gives 1, not 1.41. The test
    // needs only the sign and a small margin, so that is enough.
    return out ? outside : inside;
}

class ClothPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping leaves m_World null. TearDown still runs after a skip and uses that to tell
        // that nothing was set up.
        if (!HeadlessEGLContext::Get().Create(2, true))
            GTEST_SKIP() << "no OpenGL ES 2 context";
        // Clears errors left by earlier GL work, so the check at the end of TearDown sees only
        // this test's.
        DrainGLErrors();
        EngineWorldOptions options;
        options.modules = {&GfxDeviceGLES20Module(), &ShadersModule(), &MeshesModule(),
                           &PhysicsModule()};
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        {
            EngineLogCapture quiet;
            ASSERT_TRUE(InitializeGfxDevice());
        }
        gGraphicsCaps.hasProgramBinaryCache = false;
        ASSERT_TRUE(m_Display.Create(kSize, kSize, true));
        m_Manager = static_cast<PhysicsManager*>(CreateObjectFromClassID(
            PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Manager, nullptr);
        m_Manager->Reset();
        SetManagerInContext(kPhysicsManager, m_Manager);
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        device.SetViewport(0, 0, kSize, kSize);
        const float s = 2.0f / kSpan;
        // Column by column, with the translation in the last four values. Here s is 1, so x maps
        // to x - 0.75 and y to y - 1.25: the view's edges -0.25 and 1.75 land on -1 and 1, as do
        // 0.25 and 2.25. There is no perspective, and depth is scaled down so that the swinging
        // cloth stays within the clip range.
        const float projection[16] = {
            s, 0, 0, 0, 0, s, 0, 0, 0, 0, -0.1f, 0, -1.0f - kLeft * s, -1.0f - kBottom * s, 0, 1};
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(identity);
    }
    void TearDown() override {
        if (m_World == nullptr)
            return;
        // The manager leaves the context before the world that created it goes away. The device is
        // shut down while the world still stands, and GL errors are checked last so that errors
        // from the shutdown count too.
        SetManagerInContext(kPhysicsManager, nullptr);
        GetGfxDevice().EndFrame();
        m_Display.Destroy();
        GlobalShaderKeywords().Reset();
        {
            EngineLogCapture quiet;
            ShutdownGfxDevice();
        }
        m_World.reset();
        EXPECT_EQ(DrainGLErrors(), GLenum(GL_NO_ERROR));
    }
    // A flat sheet in the xz plane with n by n vertices 0.1 apart, row by row along z. For n = 16
    // it is 1.5 units on a side, with 256 vertices and 450 triangles.
    static Mesh* Sheet(int n) {
        std::vector<Vector3f> p, up;
        std::vector<std::uint32_t> idx;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                p.push_back(Vector3f(float(c) * 0.1f, 0, float(r) * 0.1f));
        for (int r = 0; r + 1 < n; ++r)
            for (int c = 0; c + 1 < n; ++c) {
                const auto i = std::uint32_t(r * n + c);
                const auto right = i + 1, down = i + std::uint32_t(n);
                // Two triangles per cell sharing the diagonal from right to down; the first cell
                // for n = 16 is 0, 16, 1 and 1, 16, 17. By the right-hand rule both face +y, as
                // the normals do.
                idx.insert(idx.end(), {i, down, right, right, down, down + 1});
            }
        up.assign(p.size(), Vector3f(0, 1, 0));
        auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        EXPECT_TRUE(mesh->SetVertices(p.data(), int(p.size())));
        EXPECT_TRUE(mesh->SetNormals(up.data(), int(up.size())));
        EXPECT_TRUE(mesh->SetTriangles(idx.data(), int(idx.size()), 0, kMeshTopologyTriangles));
        return mesh;
    }
    Ondra::Material* MakeMaterial() {
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        EXPECT_TRUE(shader->SetScript(kSolidShader));
        auto* material = CreateObjectOfClass<Ondra::Material>(Ondra::Material::kClassID);
        material->SetShader(shader);
        FastPropertyName name;
        name.Init("_Color");
        // Full green without red or blue reads back as exactly 0, 255, 0, which cannot be confused
        // with the black background.
        material->SetColor(name.index, ColorRGBAf(0, 1, 0, 1));
        return material;
    }
    std::vector<std::uint8_t> Read() {
        GfxDevice& device = GetGfxDevice();
        // The frame has to be ended and presented before the pixels can be read. A new one is
        // begun afterwards because TearDown ends a frame.
        device.EndFrame();
        static_cast<GfxDeviceGLES20&>(GetRealGfxDevice()).PresentFrame();
        std::vector<std::uint8_t> pixels = m_Display.ReadPixels();
        device.BeginFrame();
        return pixels;
    }
    static Point ToPixels(const Vector3f& v) {
        // The same window as the projection matrix, so both must change together. World (0, 2)
        // becomes pixel (4, 28); z is dropped because the view looks straight along it.
        return {(v.x - kLeft) / kSpan * kSize, (v.y - kBottom) / kSpan * kSize};
    }

    std::unique_ptr<EngineWorld> m_World;
    HeadlessDisplayGLES20 m_Display;
    PhysicsManager* m_Manager = nullptr;
};

TEST_F(ClothPictureTest, APinnedClothCoversItsTrianglesInsideItsBounds) {
    const int n = 16;
    std::vector<ClothAttachment> pins;
    // The posts sit where the sheet's first row begins and ends, at x = 0 and x = 1.5. Their boxes
    // reach 0.02 to each side, less than the 0.1 vertex spacing, so each holds a single corner
    // vertex.
    for (float x : {0.0f, 1.5f}) {
        GameObject* post = CreateGameObject("post", "Transform", nullptr);
        static_cast<Transform*>(post->GetTransformComponent())->SetPosition(Vector3f(x, 2, 0));
        auto* box = static_cast<BoxCollider*>(AddComponentByName(*post, "BoxCollider", nullptr));
        box->SetSize(Vector3f(0.04f, 0.04f, 0.04f));
        pins.push_back(ClothAttachment{box->GetInstanceID(), false, false});
    }
    GameObject* go = CreateGameObject("cloth", "Transform", nullptr);
    static_cast<Transform*>(go->GetTransformComponent())->SetPosition(Vector3f(0, 2, 0));
    auto* renderer = static_cast<ClothRenderer*>(AddComponentByName(*go, "ClothRenderer", nullptr));
    ASSERT_NE(renderer, nullptr);
    // Only the renderer was added by name; the cloth component is expected to have come with it.
    auto* cloth =
        static_cast<InteractiveCloth*>(go->QueryComponentExactClass(InteractiveCloth::kClassID));
    ASSERT_NE(cloth, nullptr);
    cloth->SetMesh(Sheet(n)->GetInstanceID());
    cloth->SetAttachedColliders(pins);
    cloth->SetBendingStiffness(0.5f);
    cloth->SetDamping(0.05f);
    cloth->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    // The sheet starts level at y = 2 and is seen edge on, covering no area. These steps let it
    // swing down from its two corners into view.
    for (int i = 0; i < 150; ++i) {
        cloth->FixedUpdate();
        m_Manager->FixedUpdate();
    }

    Ondra::Material* material = MakeMaterial();
    const float black[4] = {0, 0, 0, 1};
    GetGfxDevice().Clear(7, black, 1.0f, 0);
    const ChannelAssigns* channels = material->SetPass(0);
    ASSERT_NE(channels, nullptr);
    // Marked dirty before the bounds are asked for, so that they are not answered from an earlier
    // state. The returned box itself is not needed.
    renderer->SetTransformDirty();
    renderer->GetWorldAABB();
    // The shader multiplies by the combined matrix, so the object's part must be set before the
    // draw.
    BatchRenderServicesSlot().Get().SetupObjectMatrix(renderer->GetWorldMatrix().m_Data,
                                                      renderer->GetTransformType());
    renderer->Render(0, *channels);
    const std::vector<std::uint8_t> pixels = Read();

    // The drawn cloth is the one the renderer took in: pinned corners at y = 2, sagging middle.
    const auto& p = cloth->GetPositions();
    ASSERT_EQ(p.size(), std::size_t(n * n));
    EXPECT_NEAR(p[0].y, 2.0f, 0.01f);
    EXPECT_NEAR(p[std::size_t(n - 1)].y, 2.0f, 0.01f);
    // A corner of the free edge. The sheet is 1.5 long, so hanging from y = 2 it ends near 0.5,
    // still above the view's lower edge at 0.25.
    EXPECT_LT(p[std::size_t(n * n - 1)].y, 1.0f);
    physkit::Vec3 lo, hi;
    cloth->GetKitCloth()->GetBounds(lo, hi);
    const Point low = ToPixels(Vector3f(lo.x, lo.y, 0)), high = ToPixels(Vector3f(hi.x, hi.y, 0));

    const auto& indices = cloth->GetIndices();
    const std::uint32_t count = cloth->GetRenderIndexCount();
    int lit = 0, decided = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Point centre{float(x) + 0.5f, float(y) + 0.5f};
            float nearest = 1e9f;
            // The smallest value over the triangles describes their union: it is negative as soon
            // as one triangle contains the centre, so folds and overlaps need no special care.
            // Adding 2 to t instead of subtracting from the unsigned count keeps an empty list
            // from wrapping around.
            for (std::uint32_t t = 0; t + 2 < count; t += 3)
                nearest = std::min(nearest, DistanceToTriangle(centre, ToPixels(p[indices[t]]),
                                                               ToPixels(p[indices[t + 1]]),
                                                               ToPixels(p[indices[t + 2]])));
            // Four bytes per pixel, row 0 at the bottom of the view, matching ToPixels. Pixel (4,
            // 27) starts at byte 3472.
            const std::uint8_t* px = &pixels[(std::size_t(y) * kSize + std::size_t(x)) * 4];
            const bool green = px[0] == 0 && px[1] == 255 && px[2] == 0;
            const bool dark = px[0] == 0 && px[1] == 0 && px[2] == 0;
            // A blended edge pixel would be neither colour, so this also demands a picture without
            // smoothing.
            ASSERT_TRUE(green || dark) << x << "," << y;
            lit += green ? 1 : 0;
            if (green) {
                // A lit pixel has its centre on the cloth, so the centre must lie within the
                // bounds. The slack of a thousandth of a pixel absorbs rounding.
                EXPECT_GE(centre.x, low.x - 1e-3f) << x << "," << y;
                EXPECT_LE(centre.x, high.x + 1e-3f) << x << "," << y;
                EXPECT_GE(centre.y, low.y - 1e-3f) << x << "," << y;
                EXPECT_LE(centre.y, high.y + 1e-3f) << x << "," << y;
            }
            // Pixel centres well inside a triangle are covered, those well outside all are not;
            // the ones within a hundredth of a pixel of an edge go either way.
            if (nearest < -0.01f) {
                EXPECT_TRUE(green) << x << "," << y;
                ++decided;
            } else if (nearest > 0.01f) {
                EXPECT_TRUE(dark) << x << "," << y;
                ++decided;
            }
        }
    // Guards against a cloth that is almost edge on or out of view, where the comparison above
    // could agree on a nearly empty picture.
    EXPECT_GT(lit, 100);
    // At most 39 of the 1024 pixels may fall in the undecided band around the edges; with more,
    // the comparison would prove too little.
    EXPECT_GT(decided, kSize * kSize - 40);
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
