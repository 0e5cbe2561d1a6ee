// Grab passes: the camera's rectangle copied into the shared or a named texture, reuse of
// named grabs within a camera, the global texture with its matrix, and the release.
#include "ShaderAssetWorld.h"
#include "Shaders/Glazework/GrabPass.h"
#include "Shaders/Glazework/Pass.h"
#include "Textures/Texture2D.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace shader_test;

struct FakeGrabs : Glazework::GrabPassServices {
    bool hasCamera = true;
    bool failTextures = false;
    Glazework::GrabCameraInfo camera;
    int made = 0, released = 0;
    std::vector<std::array<int, 4>> grabs;
    bool GetCurrentCamera(Glazework::GrabCameraInfo& out) override {
        out = camera;
        return hasCamera;
    }
    Texture* GetTemporaryTexture(int, int, bool) override {
        if (failTextures)
            return nullptr;
        ++made;
        return CreateObjectOfClass<Texture2D>(ClassID_Texture2D);
    }
    void ReleaseTemporaryTexture(Texture*) override { ++released; }
    void GrabPixels(Texture&, int x, int y, int w, int h) override {
        grabs.push_back({x, y, w, h});
    }
};

class GrabPass : public ShaderWorldTest {
protected:
    FakeGrabs fake;
    void SetUp() override {
        ShaderWorldTest::SetUp();
        Glazework::GrabPassServicesSlot().Install(&fake);
        fake.camera.targetWidth = 99.6f;
        fake.camera.targetHeight = 50.2f;
        fake.camera.renderRect[0] = 0.5f;
        fake.camera.renderRect[1] = 1.4f;
        fake.camera.renderRect[2] = 10.0f;
        fake.camera.renderRect[3] = 20.0f;
    }
    void TearDown() override {
        Glazework::ReleaseGrabPassTextures();
        Glazework::GrabPassServicesSlot().Reset();
        ShaderWorldTest::TearDown();
    }
};

TEST_F(GrabPass, UnnamedGrabsEveryTimeNamedOncePerCamera) {
    Glazework::Pass unnamed(Glazework::kPassGrab);
    Glazework::Pass named(Glazework::kPassGrab);
    named.grabTextureNameID = PropertyID("_Refraction");
    unnamed.ApplyPass(0, PropertySheet::Global());
    unnamed.ApplyPass(0, PropertySheet::Global());
    EXPECT_EQ(fake.made, 2);
    EXPECT_EQ(fake.released, 1);
    named.ApplyPass(0, PropertySheet::Global());
    named.ApplyPass(0, PropertySheet::Global());
    EXPECT_EQ(fake.made, 3);
    ASSERT_EQ(fake.grabs.size(), 3u);
    // x and y to the nearest pixel (halves up), width and height from the far edges.
    EXPECT_EQ(fake.grabs[0], (std::array<int, 4>{1, 1, 10, 20}));
    const TexEnv* env = PropertySheet::Global().FindTexEnv(PropertyID("_GrabTexture"));
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->texGen, 3);
    // B times an identity projection: (0.5, 0, 0, 0), (0, 0.5, 0, 0), (0, 0, 0.5, 0),
    // (0.5, 0.5, 0.5, 1).
    EXPECT_EQ(env->matrix[0], 0.5f);
    EXPECT_EQ(env->matrix[5], 0.5f);
    EXPECT_EQ(env->matrix[12], 0.5f);
    EXPECT_EQ(env->matrix[15], 1.0f);
    EXPECT_NE(PropertySheet::Global().FindTexEnv(PropertyID("_Refraction")), nullptr);
    Glazework::ReleaseGrabPassTextures();
    EXPECT_EQ(fake.released, 3);
    named.ApplyPass(0, PropertySheet::Global()); // a new camera grabs again
    EXPECT_EQ(fake.grabs.size(), 4u);
}

TEST_F(GrabPass, NoCameraOrNoTextureDoesNothing) {
    Glazework::Pass pass(Glazework::kPassGrab);
    pass.grabTextureNameID = PropertyID("_NoGrab");
    fake.hasCamera = false;
    pass.ApplyPass(0, PropertySheet::Global());
    fake.hasCamera = true;
    fake.failTextures = true;
    pass.ApplyPass(0, PropertySheet::Global());
    EXPECT_TRUE(fake.grabs.empty());
    EXPECT_EQ(PropertySheet::Global().FindTexEnv(PropertyID("_NoGrab")), nullptr);
}

// Property names are forgotten when the engine shuts down and get new IDs when it starts
// again: after each restart the unnamed grab still lands under "_GrabTexture". (Two restarts
// with different names interned first give "_GrabTexture" two different IDs, so no ID kept
// from an earlier boot can match both.)
TEST_F(GrabPass, UnnamedGrabFindsItsNameAfterARestart) {
    Glazework::Pass unnamed(Glazework::kPassGrab);
    unnamed.ApplyPass(0, PropertySheet::Global());
    ASSERT_NE(PropertySheet::Global().FindTexEnv(PropertyID("_GrabTexture")), nullptr);
    std::vector<int> ids;
    for (int padding : {1, 2}) {
        TearDown();
        SetUp();
        for (int i = 0; i < padding; ++i)
            (void)PropertyID(("_InternedFirst" + std::to_string(i)).c_str());
        const int id = PropertyID("_GrabTexture");
        ids.push_back(id);
        ASSERT_EQ(PropertySheet::Global().FindTexEnv(id), nullptr);
        unnamed.ApplyPass(0, PropertySheet::Global());
        const TexEnv* env = PropertySheet::Global().FindTexEnv(id);
        ASSERT_NE(env, nullptr) << "after restart " << padding;
        EXPECT_EQ(env->texGen, 3);
    }
    EXPECT_NE(ids[0], ids[1]);
}

} // namespace
