// Lens flares: entries and camera brightness arrays, fading in and out of view and behind
// occluders, the texture layouts and the quads of a flare.
#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/GameObject.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Lights/Flares.h"
#include "Lights/Light.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Shaders/Shader.h"
#include "Textures/Texture2D.h"

#include "LightsTestWorld.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

class Assets final : public FlareAssetSource {
public:
    Flare asset;
    Flare* ResolveFlare(std::int32_t id) override { return id == 77 ? &asset : nullptr; }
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
    // A camera added now starts with one zero per entry and follows later additions.
    GameObject* go = CreateGameObject("Second", "Transform", "Camera", "FlareLayer", nullptr);
    auto* second = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
    ASSERT_NE(flares.GetBrightness(*second), nullptr);
    EXPECT_EQ(*flares.GetBrightness(*second), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(flares.AddFlare(), 3);
    EXPECT_EQ(flares.GetBrightness(*second)->size(), 4u);
    // A reused slot starts dark for every camera.
    (*flares.GetBrightness(*m_Camera))[0] = 0.7f;
    (*flares.GetBrightness(*second))[0] = 0.4f;
    flares.DeleteFlare(0);
    EXPECT_EQ(flares.AddFlare(), 0);
    EXPECT_EQ((*flares.GetBrightness(*m_Camera))[0], 0.0f);
    EXPECT_EQ((*flares.GetBrightness(*second))[0], 0.0f);
    // Disabling the layer drops the camera's brightnesses.
    static_cast<Behaviour*>(go->QueryComponentExactClass(FlareLayer::kClassID))->SetEnabled(false);
    EXPECT_EQ(flares.GetBrightness(*second), nullptr);
}

// An orthographic camera of size 5 at the origin on a square window: world x -5 and 5 are the
// viewport's left and right edges. One fade of 0.1 s at speed 3 brightens a visible flare to
// 0.3; the edges, the far plane and the ignored layers leave it where it was.
TEST_F(FlareTest, ViewportEdgesTheFarPlaneAndIgnoredLayersAreNotFadedIn) {
    GetRenderManager().SetWindowRect(Rectf(0, 0, 100, 100));
    m_Camera->SetOrthographic(true);
    m_Camera->SetOrthographicSize(5.0f);
    m_Camera->SetFar(100.0f);
    FlareManager& flares = GetFlareManager();
    struct Case {
        Vector3f position;
        std::uint32_t layerMask;
        float after;
    };
    const Case cases[] = {
        {Vector3f(0, 0, 10), 1u, 0.3f},      {Vector3f(4.9f, 0, 10), 1u, 0.3f},
        {Vector3f(-5, 0, 10), 1u, 0.0f},     {Vector3f(5, 0, 10), 1u, 0.0f},
        {Vector3f(0, 5, 10), 1u, 0.0f},      {Vector3f(0, -5, 10), 1u, 0.0f},
        {Vector3f(0, 0, 100), 1u, 0.0f},     {Vector3f(0, 0, 99), 1u, 0.3f},
        {Vector3f(0, 0, 10), 1u << 1, 0.5f}, {Vector3f(0, 0, 10), 1u << 2, 0.5f},
    };
    for (const Case& c : cases) {
        const int handle = flares.AddFlare();
        flares.UpdateFlare(handle, 77, c.position, false, 1.0f, ColorRGBAf(1, 1, 1, 1), 3.0f,
                           c.layerMask, 6u);
    }
    std::vector<float>& brightness = *flares.GetBrightness(*m_Camera);
    brightness[8] = brightness[9] = 0.5f; // ignored layers keep whatever they had
    flares.FadeFlares(*m_Camera, 0.1f);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(brightness[i], cases[i].after, 1e-6)
            << cases[i].position.x << "," << cases[i].position.y << "," << cases[i].position.z;
}

// Records the view matrix in force when a chunk is drawn; takes fixed-function passes.
class FlareDevice final : public RecordingGfxDevice {
public:
    int combiners = 0;
    std::array<float, 16> viewAtDraw{};
    TextureCombinersHandle CreateTextureCombiners(int, const TextureStageDesc*,
                                                  const PropertySheet*, bool, bool) override {
        return TextureCombinersHandle{&combiners};
    }
    void DeleteTextureCombiners(TextureCombinersHandle& handle) override {
        handle.object = nullptr;
    }
    void OnCall(const char* name, std::string arguments) override {
        RecordingGfxDevice::OnCall(name, std::move(arguments));
        if (std::string(name) == "DrawChunk")
            std::memcpy(viewAtDraw.data(), GetViewMatrix(), sizeof(viewAtDraw));
    }
};

// Two visible flares with one texture: the texture and the pass are set once, each flare is
// one chunk of 4 vertices per element drawn as quads without indices in camera space, the
// half texel comes from the texture's size, and the device matrices are back afterwards.
TEST_F(FlareTest, FlaresOfOneTextureShareTheirPassAndDrawAsQuads) {
    FlareDevice device;
    ScopedServiceInstall<GfxDevice> installedDevice(GfxDeviceSlot(), device);
    auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
    ASSERT_TRUE(shader->SetScript(
        "Shader \"Hidden/Internal-Flare\" { SubShader { Pass { Color (1,1,1,1) } } }"));
    auto* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_TRUE(texture->InitTexture(4, 8, kTexFormatRGBA32, 0));
    Assets assets;
    assets.asset.texture = texture->GetInstanceID();
    assets.asset.textureLayout = 2;
    assets.asset.elements.resize(2);
    ScopedServiceInstall<FlareAssetSource> installedAssets(FlareAssetSourceSlot(), assets);
    FlareManager& flares = GetFlareManager();
    for (const Vector3f& position : {Vector3f(0, 0, 10), Vector3f(1, 0, 10)})
        flares.UpdateFlare(flares.AddFlare(), 77, position, false, 1.0f, ColorRGBAf(1, 1, 1, 1),
                           3.0f, 1u, 6u);
    Matrix4x4f world, view;
    world.SetScale(Vector3f(2, 2, 2));
    view.SetScale(Vector3f(3, 3, 3));
    device.SetViewMatrix(view.m_Data);
    device.SetWorldMatrix(world.m_Data);
    device.ClearCalls();

    flares.RenderFlares(*m_Camera);
    const std::vector<RecordedGfxCall> chunks = device.CallsNamed("GetChunk");
    ASSERT_EQ(chunks.size(), 2u);
    for (const RecordedGfxCall& chunk : chunks)
        EXPECT_EQ(chunk.arguments, "13, 8, 0, 6"); // position, colour, uv; 2 quads; quads
    const std::vector<RecordedGfxCall> released = device.CallsNamed("ReleaseChunk");
    ASSERT_EQ(released.size(), 2u);
    EXPECT_EQ(released[0].arguments, "8, 0");
    EXPECT_EQ(device.Count("DrawChunk"), 2);
    EXPECT_EQ(device.Count("SetShadersMainThread"), 1);
    EXPECT_FLOAT_EQ(assets.asset.halfTexelX, 0.125f);
    EXPECT_FLOAT_EQ(assets.asset.halfTexelY, 0.0625f);
    Matrix4x4f identity;
    identity.SetIdentity();
    EXPECT_EQ(std::memcmp(device.viewAtDraw.data(), identity.m_Data, sizeof(identity.m_Data)), 0);
    EXPECT_EQ(std::memcmp(device.GetViewMatrix(), view.m_Data, sizeof(view.m_Data)), 0);
    EXPECT_EQ(std::memcmp(device.GetWorldMatrix(), world.m_Data, sizeof(world.m_Data)), 0);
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
            Flare asset;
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
    Flare asset;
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
    // At position 1 an element sits on the screen centre, at 0 on the light.
    for (const float t : {1.0f, 0.0f}) {
        asset.elements.assign(1, element);
        asset.elements[0].position = t;
        ASSERT_EQ(BuildFlareQuads(asset, Vector3f(3, -2, -1), 0.5f, entry, 0.0f, v.data()), 4);
        EXPECT_FLOAT_EQ((v[0].x + v[2].x) / 2, t == 1.0f ? 0.0f : 3.0f);
        EXPECT_FLOAT_EQ((v[0].y + v[2].y) / 2, t == 1.0f ? 0.0f : -2.0f);
    }
}

} // namespace TARNWICK_TEST_UNIT
