#include "Camera/CameraUtils.h"
#include "Camera/RenderManager.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Player/PlayerSeams.h"

#include "CameraTestWorld.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace {

TEST(CameraUtils, RoundRectRoundsTheFarEdges) {
    struct Case {
        Rectf in;
        RectInt out;
    };
    const Case cases[] = {{{0.4f, 0.4f, 10.2f, 10.2f}, {0, 0, 11, 11}},
                          {{0.6f, 1.5f, 10.0f, 2.0f}, {1, 2, 10, 2}},
                          {{2.0f, 3.0f, 4.0f, 5.0f}, {2, 3, 4, 5}}};
    for (const Case& c : cases)
        EXPECT_EQ(RoundRectToInt(c.in), c.out);
}

TEST(CameraUtils, IntersectRectClipsAndNeverGoesNegative) {
    Rectf r(0, 0, 10, 10);
    IntersectRect(r, Rectf(5, -5, 10, 10));
    EXPECT_EQ(r.x, 5.0f);
    EXPECT_EQ(r.y, 0.0f);
    EXPECT_EQ(r.width, 5.0f);
    EXPECT_EQ(r.height, 5.0f);
    Rectf apart(0, 0, 1, 1);
    IntersectRect(apart, Rectf(3, 3, 1, 1));
    EXPECT_EQ(apart.width, 0.0f);
    EXPECT_EQ(apart.height, 0.0f);
}

class ScreenOf100 final : public NullPlayerScreenModule {
public:
    int GetScreenHeight() override { return 100; }
};

TEST(CameraUtils, FlipUsesTheScreenHeightAndClipsAtZero) {
    ScreenOf100 screen;
    ScopedServiceInstall<PlayerScreenModule> installed(PlayerScreenModuleSlot(), screen);
    GfxDevice& device = GetGfxDevice();
    const bool wasInverted = device.GetInvertProjectionMatrix();
    if (device.UsesOpenGLTextureCoords()) {
        // Bottom-up rows: nothing to flip unless the projection is inverted.
        device.SetInvertProjectionMatrix(false);
        EXPECT_EQ(FlipScreenRectIfNeeded(device, RectInt{3, 10, 7, 20}), (RectInt{3, 10, 7, 20}));
        device.SetInvertProjectionMatrix(true);
    }
    EXPECT_EQ(FlipScreenRectIfNeeded(device, RectInt{3, 10, 7, 20}), (RectInt{3, 70, 7, 20}));
    EXPECT_EQ(FlipScreenRectIfNeeded(device, RectInt{0, -10, 5, 30}), (RectInt{0, 80, 5, 30}));
    // Reaching above the target: clipped at y = 0.
    EXPECT_EQ(FlipScreenRectIfNeeded(device, RectInt{0, 90, 5, 30}), (RectInt{0, 0, 5, 10}));
    device.SetInvertProjectionMatrix(wasInverted);
}

TEST(CameraUtils, PlanesFromIdentityAndFromAPerspectiveMatchGlm) {
    Matrix4x4f identity;
    identity.SetIdentity();
    Plane planes[6];
    ExtractProjectionPlanes(identity, planes);
    // Only the normal is normalised: left is (1, 0, 0, 1).
    EXPECT_EQ(planes[0].normal.x, 1.0f);
    EXPECT_EQ(planes[0].distance, 1.0f);
    EXPECT_EQ(planes[1].normal.x, -1.0f);
    EXPECT_EQ(planes[5].normal.z, -1.0f);

    // Perspective x view against points tested with glm's clip coordinates.
    const glm::mat4 proj = glm::perspective(glm::radians(60.0f), 1.5f, 0.3f, 50.0f);
    const glm::mat4 view = glm::lookAt(glm::vec3(1, 2, 3), glm::vec3(0, 0, -5), glm::vec3(0, 1, 0));
    const glm::mat4 clip = proj * view;
    Matrix4x4f m;
    std::memcpy(m.m_Data, glm::value_ptr(clip), 64);
    ExtractProjectionPlanes(m, planes);
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 p(std::sin(i * 1.3f) * 30, std::cos(i * 0.7f) * 30,
                          -std::fabs(std::sin(i * 0.9f)) * 60);
        const glm::vec4 c = clip * glm::vec4(p, 1);
        const bool inside =
            c.w > 0 && std::fabs(c.x) <= c.w && std::fabs(c.y) <= c.w && std::fabs(c.z) <= c.w;
        bool planesInside = true;
        for (const Plane& plane : planes)
            planesInside =
                planesInside && plane.GetDistanceToPoint(Vector3f(p.x, p.y, p.z)) >= -1e-4f;
        EXPECT_EQ(inside, planesInside) << i;
    }
}

TEST(CameraUtils, ProjectAndUnprojectRoundTrip) {
    const glm::mat4 proj = glm::perspective(glm::radians(60.0f), 2.0f, 0.3f, 100.0f);
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1), glm::vec3(1, 2, 3));
    const glm::mat4 worldToClip = proj * glm::inverse(cameraToWorld);
    Matrix4x4f c2w, w2c, clip2w;
    std::memcpy(c2w.m_Data, glm::value_ptr(cameraToWorld), 64);
    std::memcpy(w2c.m_Data, glm::value_ptr(worldToClip), 64);
    const glm::mat4 inverse = glm::inverse(worldToClip);
    std::memcpy(clip2w.m_Data, glm::value_ptr(inverse), 64);
    const RectInt rect{0, 0, 200, 100};
    Vector3f screen;
    ASSERT_TRUE(ProjectPoint(Vector3f(1, 2, -7), c2w, w2c, rect, screen));
    EXPECT_NEAR(screen.x, 100.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 50.0f, 1e-3f);
    EXPECT_NEAR(screen.z, 10.0f, 1e-4f);
    Vector3f world;
    ASSERT_TRUE(UnprojectPoint(screen, c2w, clip2w, rect, world));
    EXPECT_NEAR(world.x, 1.0f, 1e-3f);
    EXPECT_NEAR(world.y, 2.0f, 1e-3f);
    EXPECT_NEAR(world.z, -7.0f, 1e-3f);
    // A point at the camera position cannot be projected.
    EXPECT_FALSE(ProjectPoint(Vector3f(1, 2, 3), c2w, w2c, rect, screen));
    EXPECT_EQ(screen.x, 0.0f);
}

TEST(CameraUtils, OrthoFromRectAndHalfTexelOffsets) {
    Matrix4x4f m;
    SetOrthoFromRect(m, Rectf(0, 0, 10, 20));
    EXPECT_NEAR(m.m_Data[10], -2.0f / 101.0f, 1e-7f);
    EXPECT_NEAR(m.m_Data[14], -99.0f / 101.0f, 1e-7f);
    float x = 1, y = 1;
    GetHalfTexelOffset(x, y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);

    class HalfTexel final : public NullRenderTargetState {
    public:
        bool UsesHalfTexelOffset() override { return true; }
    } halfTexel;
    ScopedServiceInstall<RenderTargetState> installed(RenderTargetStateSlot(), halfTexel);
    GetHalfTexelOffset(x, y);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, -0.5f); // the back buffer
    Matrix4x4f p;
    SetOrthoFromRect(p, Rectf(0, 0, 10, 20));
    const float m12 = p.m_Data[12], m13 = p.m_Data[13];
    ApplyHalfTexelOffset(true, p);
    EXPECT_FLOAT_EQ(p.m_Data[12], m12 - p.m_Data[0] * 0.5f);
    EXPECT_FLOAT_EQ(p.m_Data[13], m13 - p.m_Data[5] * 0.5f);
}

class MatrixScopeTest : public CameraWorldTest {};

TEST_F(MatrixScopeTest, ScopesRestoreTheDeviceMatrices) {
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f a;
    a.SetTranslate(Vector3f(1, 2, 3));
    device.SetProjectionMatrix(a.m_Data);
    device.SetViewMatrix(a.m_Data);
    device.SetWorldMatrix(a.m_Data);
    {
        DeviceMatrixScope scope;
        LoadPixelMatrix(Rectf(0, 0, 64, 32), device, true, false);
        EXPECT_NE(device.GetProjectionMatrix()[12], 1.0f);
        EXPECT_EQ(device.GetViewMatrix()[12], 0.0f);
    }
    EXPECT_EQ(device.GetProjectionMatrix()[12], 1.0f);
    EXPECT_EQ(device.GetViewMatrix()[13], 2.0f);
    EXPECT_EQ(device.GetWorldMatrix()[14], 3.0f);
    {
        DeviceViewProjectionScope scope;
        LoadFullScreenOrthoMatrix(-1.0f, 100.0f, false, device);
        EXPECT_NEAR(device.GetProjectionMatrix()[0], 2.0f, 1e-6f);
    }
    EXPECT_EQ(device.GetProjectionMatrix()[12], 1.0f);
}

// The window's pixel matrix: the window rectangle becomes the viewport (flipped for the back
// buffer) and the projection maps its corners to the clip corners, with an identity view.
TEST_F(MatrixScopeTest, PixelMatrixForTheWindow) {
    ScreenOf100 screen;
    ScopedServiceInstall<PlayerScreenModule> installed(PlayerScreenModuleSlot(), screen);
    GfxDevice& device = GetGfxDevice();
    GetRenderManager().SetWindowRect(Rectf(10.4f, 20.0f, 60.0f, 30.0f));
    Matrix4x4f view;
    view.SetTranslate(Vector3f(4, 5, 6));
    device.SetViewMatrix(view.m_Data);
    LoadPixelMatrixForWindow(device);
    int viewport[4];
    device.GetViewport(viewport);
    const RectInt expected =
        FlipScreenRectIfNeeded(device, RoundRectToInt(Rectf(10.4f, 20.0f, 60.0f, 30.0f)));
    EXPECT_EQ((RectInt{viewport[0], viewport[1], viewport[2], viewport[3]}), expected);
    EXPECT_EQ(device.GetViewMatrix()[12], 0.0f);
    const glm::mat4 p = glm::make_mat4(device.GetProjectionMatrix());
    const glm::vec4 low = p * glm::vec4(10.4f, 20.0f, 0.0f, 1.0f);
    const glm::vec4 high = p * glm::vec4(70.4f, 50.0f, 0.0f, 1.0f);
    EXPECT_NEAR(low.x, -1.0f, 1e-5f);
    EXPECT_NEAR(low.y, -1.0f, 1e-5f);
    EXPECT_NEAR(high.x, 1.0f, 1e-5f);
    EXPECT_NEAR(high.y, 1.0f, 1e-5f);
}

} // namespace
