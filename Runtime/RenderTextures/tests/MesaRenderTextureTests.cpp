// Render textures on the OpenGL ES 2.0 device over Mesa's software rasteriser: created
// through the device's surfaces, rendered into (a clear), read back, left for the back buffer
// and grabbed from it.
#include "../../GfxDevice/GLES20/tests/GLES20TestSupport.h"

#include "Camera/RenderManager.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Player/PlayerSeams.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/RenderTexturesModule.h"
#include "RenderTextures/TemporaryRenderTexturePool.h"
#include "Testing/EngineWorld.h"

#include <memory>

namespace {

// Gives each test a software-rendered device with an engine world on top. The device is set up
// first and torn down last, so the world's objects are released while it still exists.
class MesaRenderTextureTest : public GLES20DeviceTest {
protected:
    void SetUp() override {
        GLES20DeviceTest::SetUp();
        EngineWorldOptions options;
        options.modules = {&RenderTexturesModule()};
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
    }
    void TearDown() override {
        world.reset();
        GLES20DeviceTest::TearDown();
    }
    // Prepares a texture outside the pool, in the pool's own order: ID, Reset, properties, then
    // AwakeFromLoad. The tests check for its surfaces only after SetActive or GrabPixels.
    RenderTexture* Make(int w, int h) {
        auto* t = static_cast<RenderTexture*>(
            ProduceObject<RenderTexture>(kMemTexture, kCreateObjectDefault));
        AssignInstanceID(t);
        t->Reset();
        t->SetWidth(w);
        t->SetHeight(h);
        t->AwakeFromLoad(static_cast<AwakeFromLoadMode>(4));
        return t;
    }
    // Clears the current target with alpha fixed at 1, which is why the expected pixels end in
    // 255.
    void ClearTo(float r, float g, float b) {
        const float color[4] = {r, g, b, 1.0f};
        device->Clear(7, color, 1.0f, 0);
        device->BindPendingRenderTarget();
    }
    std::unique_ptr<EngineWorld> world;
};

} // namespace

TEST_F(MesaRenderTextureTest, RenderIntoATextureAndBackToTheScreen) {
    ASSERT_TRUE(RenderTexture::IsEnabled());
    RenderTexture* target = Make(8, 8);
    ASSERT_TRUE(RenderTexture::SetActive(target));
    ASSERT_TRUE(target->IsCreated());
    ClearTo(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(BoundPixel(3, 3), (std::array<int, 4>{255, 0, 0, 255}));
    int viewport[4];
    device->GetViewport(viewport);
    // Index 2 is the viewport's width, which follows the target: 8 for the texture here, kSize
    // once the screen is selected again.
    EXPECT_EQ(viewport[2], 8);

    RenderTexture::SetActive(nullptr);
    ClearTo(0.0f, 0.0f, 1.0f);
    EXPECT_EQ(DisplayPixel(3, 3), (std::array<int, 4>{0, 0, 255, 255}));
    device->GetViewport(viewport);
    EXPECT_EQ(viewport[2], kSize);

    // The texture kept its pixels while the screen was drawn.
    RenderTexture::SetActive(target);
    device->BindPendingRenderTarget();
    // The last pixel of the 8 x 8 texture is still red, so the blue clear went to the screen
    // alone.
    EXPECT_EQ(BoundPixel(7, 7), (std::array<int, 4>{255, 0, 0, 255}));
    RenderTexture::SetActive(nullptr);
}

TEST_F(MesaRenderTextureTest, GrabCopiesTheCurrentTarget) {
    RenderTexture::SetActive(nullptr);
    ClearTo(0.0f, 1.0f, 0.0f);
    RenderTexture* grab = Make(16, 16);
    // The back buffer is the active target here, so its green is what gets copied. The grab
    // texture is selected only afterwards, to read the copy back.
    grab->GrabPixels(0, 0, 16, 16);
    ASSERT_TRUE(grab->IsCreated());
    RenderTexture::SetActive(grab);
    device->BindPendingRenderTarget();
    EXPECT_EQ(BoundPixel(5, 5), (std::array<int, 4>{0, 255, 0, 255}));
    RenderTexture::SetActive(nullptr);
}

TEST_F(MesaRenderTextureTest, PooledTargetsAreRealSurfaces) {
    PlayerScreenModuleSlot().Get().CreateRenderTexturePool();
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    ASSERT_NE(pool, nullptr);
    RenderTexture* t = pool->GetTemporary(4, 4, kDepthFormat16, kRTFormatARGB32);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(RenderTexture::SetActive(t));
    ClearTo(1.0f, 1.0f, 0.0f);
    EXPECT_EQ(BoundPixel(1, 1), (std::array<int, 4>{255, 255, 0, 255}));
    // The texture is deselected before it goes back, because the collection below destroys it: its
    // age is then 1, above the maximum of 0.
    RenderTexture::SetActive(nullptr);
    pool->Release(t);
    pool->GarbageCollect(0);
    EXPECT_EQ(pool->CountFree(), 0);
}
