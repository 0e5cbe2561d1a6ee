// Lens flares: entries and camera brightness arrays, fading in and out of view and behind
// occluders, the texture layouts and the quads of a flare.
#include "Camera/Camera.h"
#include "Core/BaseObject/GameObject.h"
#include "Lights/Flares.h"
#include "Lights/Light.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"

#include "LightsTestWorld.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace TARNWICK_TEST_UNIT {

class Assets final : public FlareAssetSource {
public:
    FlareAsset asset;
    FlareAsset* ResolveFlare(std::int32_t id) override { return id == 77 ? &asset : nullptr; }
};

class Blocker final : public FlareRaycast {
public:
    bool blocked = false;
    std::uint32_t mask = 0;
    bool Raycast(const Vector3f&, const Vector3f&, float, std::uint32_t m) override {
        mask = m;
        return blocked;
    }
};

class FlareTest : public LightsWorldTest {
protected:
    void SetUp() override {
        LightsWorldTest::SetUp();
        GameObject* go = CreateGameObject("Camera", "Transform", "Camera", "FlareLayer", nullptr);
        m_Camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
    }
    Camera* m_Camera = nullptr;
};

TEST_F(FlareTest, EntriesReuseSlotsAndCamerasFollow) {
    FlareManager& flares = GetFlareManager();
    ASSERT_NE(flares.GetBrightness(*m_Camera), nullptr);
    EXPECT_EQ(flares.AddFlare(), 0);
    EXPECT_EQ(flares.AddFlare(), 1);
    EXPECT_EQ(flares.GetBrightness(*m_Camera)->size(), 2u);
    flares.DeleteFlare(0);
    EXPECT_EQ(flares.AddFlare(), 0);
    EXPECT_EQ(flares.AddFlare(), 2);
    const FlareEntry& e = flares.GetEntries()[2];
    EXPECT_EQ(e.fadeSpeed, 3.0f);
    EXPECT_EQ(e.layerMask, 0xFFFFFFFFu);
    EXPECT_TRUE(e.used);
}

TEST_F(FlareTest, BrightnessFadesInStepsAndOutAtHalfSpeed) {
    Assets assets;
    ScopedServiceInstall<FlareAssetSource> installed(FlareAssetSourceSlot(), assets);
    Blocker blocker;
    ScopedServiceInstall<FlareRaycast> raycast(FlareRaycastSlot(), blocker);
    GameObject* go = CreateGameObject("Light", "Transform", "Light", nullptr);
    auto* light = static_cast<Light*>(go->QueryComponentExactClass(Light::kClassID));
    light->Reset();
    static_cast<Transform*>(go->GetTransformComponent())->SetPosition(Vector3f(0, 0, 10));
    light->SetFlare(77);
    light->UpdateTransformCache();
    light->Precalc();
    ASSERT_NE(light->GetFlareHandle(), -1);
    FlareManager& flares = GetFlareManager();
    const std::size_t handle = std::size_t(light->GetFlareHandle());
    EXPECT_EQ(flares.GetEntries()[handle].ignoreMask, 6u);
    std::vector<float>& brightness = *flares.GetBrightness(*m_Camera);
    for (float want : {0.3f, 0.6f, 0.9f, 1.0f}) {
        flares.FadeFlares(*m_Camera, 0.1f);
        EXPECT_NEAR(brightness[handle], want, 1e-6);
    }
    EXPECT_EQ(blocker.mask, ~6u);
    blocker.blocked = true;
    flares.FadeFlares(*m_Camera, 0.1f);
    EXPECT_NEAR(brightness[handle], 0.85f, 1e-6);
    // Far to the side: out of view, fading out without a raycast.
    blocker.blocked = false;
    static_cast<Transform*>(go->GetTransformComponent())->SetPosition(Vector3f(100, 0, 10));
    light->UpdateTransformCache();
    light->SetupFlare();
    flares.FadeFlares(*m_Camera, 0.1f);
    EXPECT_NEAR(brightness[handle], 0.7f, 1e-6);
    // Removing the light's flare frees its entry.
    light->SetFlare(0);
    light->SetupFlare();
    EXPECT_EQ(light->GetFlareHandle(), -1);
    EXPECT_FALSE(flares.GetEntries()[handle].used);
}

TEST(FlareLayouts, ImageRectangles) {
    float r[4];
    GetFlareImageRect(0, 0, 0.01f, 0.02f, r);
    EXPECT_FLOAT_EQ(r[0], 0.01f);
    EXPECT_FLOAT_EQ(r[1], 0.99f);
    EXPECT_FLOAT_EQ(r[2], 0.52f);
    EXPECT_FLOAT_EQ(r[3], 0.98f);
    GetFlareImageRect(0, 4, 0.0f, 0.0f, r); // second row, second column
    EXPECT_FLOAT_EQ(r[0], 0.5f);
    EXPECT_FLOAT_EQ(r[2], 0.0f);
    EXPECT_FLOAT_EQ(r[3], 0.25f);
    GetFlareImageRect(1, 2, 0.0f, 0.0f, r);
    EXPECT_FLOAT_EQ(r[1], 0.5f);
    EXPECT_FLOAT_EQ(r[3], 0.25f);
    GetFlareImageRect(1, 10, 0.0f, 0.0f, r); // c 1, r 3
    EXPECT_FLOAT_EQ(r[0], 0.75f);
    EXPECT_FLOAT_EQ(r[2], 0.0f);
    GetFlareImageRect(2, 0, 0.0f, 0.0f, r); // one image filling the texture
    EXPECT_FLOAT_EQ(r[0], 0.0f);
    EXPECT_FLOAT_EQ(r[1], 1.0f);
    EXPECT_FLOAT_EQ(r[2], 0.0f);
    EXPECT_FLOAT_EQ(r[3], 1.0f);
    GetFlareImageRect(4, 4, 0.0f, 0.0f, r); // 3 x 3 grid: q 1, r 1
    EXPECT_FLOAT_EQ(r[0], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(r[3], 1.0f - 1.0f / 3.0f);
}

// Element colours (from the flare asset) are packed clamped to 0..1; a component that is NaN
// passes the clamp and has no integer, so it is packed as 0.
TEST(FlareQuads, ColourComponentsThatAreNotFiniteArePackedInRange) {
    struct Case {
        float bad;
        std::uint32_t byte;
    };
    for (const Case c : {Case{NAN, 0u}, Case{INFINITY, 255u}, Case{-INFINITY, 0u}}) {
        for (int component = 0; component < 4; ++component) {
            FlareAsset asset;
            asset.textureLayout = 2;
            FlareElement element;
            element.color = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
            (&element.color.r)[component] = c.bad;
            asset.elements.push_back(element);
            FlareEntry entry;
            std::vector<FlareVertex> v(4);
            ASSERT_EQ(BuildFlareQuads(asset, Vector3f(2, 0, -1), 1.0f, entry, 0.0f, v.data()), 4);
            for (int k = 0; k < 4; ++k) {
                const std::uint32_t byte = (v[0].color >> (8 * k)) & 0xFFu;
                EXPECT_EQ(byte, k == component ? c.byte : 127u) << c.bad << " " << component;
            }
        }
    }
}

TEST(FlareQuads, ElementsLieAlongTheLineThroughTheCentre) {
    FlareAsset asset;
    asset.textureLayout = 2;
    FlareElement element;
    element.position = 0.5f;
    element.size = 100.0f;
    element.color = ColorRGBAf(1, 0.5f, 0, 1);
    asset.elements.push_back(element);
    element.useLightColor = true;
    element.fade = true;
    asset.elements.push_back(element);
    FlareEntry entry;
    entry.color = ColorRGBAf(0.5f, 1, 1, 1);
    std::vector<FlareVertex> v(8);
    ASSERT_EQ(BuildFlareQuads(asset, Vector3f(2, 0, -1), 0.5f, entry, 0.0f, v.data()), 8);
    EXPECT_EQ(asset.halfTexelX, 0.0f); // no texture
    // s = 100 x -1 x 0.01 = -1, centre (1, 0).
    EXPECT_FLOAT_EQ(v[0].x, 2.0f);
    EXPECT_FLOAT_EQ(v[0].y, 1.0f);
    EXPECT_FLOAT_EQ(v[2].x, 0.0f);
    EXPECT_FLOAT_EQ(v[0].u, 1.0f);
    // Element colour x brightness: (0.5, 0.25, 0, 0.5) -> 127, 63, 0, 127.
    EXPECT_EQ(v[0].color, 0x7F003F7Fu);
    // With the light's colour and fade: (0.25, 0.25, 0, 0.5).
    EXPECT_EQ(v[4].color, 0x7F003F3Fu);
}

} // namespace TARNWICK_TEST_UNIT
