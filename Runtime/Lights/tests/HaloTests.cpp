// Halo entries, their strip in camera space (fade near the camera, layer culling), the one
// chunk a camera draws them in, and the light's halo colour and size.
#include "Camera/Camera.h"
#include "Camera/CullingScene.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Lights/Halos.h"
#include "Lights/Light.h"
#include "Lights/RenderSettings.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Shaders/Shader.h"

#include "LightsTestWorld.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

class HaloTest : public LightsWorldTest {
protected:
    void SetUp() override {
        LightsWorldTest::SetUp();
        m_Halos = static_cast<HaloManager*>(CreateObjectFromClassID(
            HaloManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Halos, nullptr);
        SetManagerInContext(kHaloManager, m_Halos);
    }
    void TearDown() override {
        SetManagerInContext(kHaloManager, nullptr);
        LightsWorldTest::TearDown();
    }
    HaloManager* m_Halos = nullptr;
};

TEST_F(HaloTest, HandlesAreAscendingAndFollowTheLastEntry) {
    EXPECT_EQ(m_Halos->AddHalo(), 1);
    EXPECT_EQ(m_Halos->AddHalo(), 2);
    m_Halos->DeleteHalo(2);
    EXPECT_EQ(m_Halos->AddHalo(), 2);
    m_Halos->DeleteHalo(1);
    m_Halos->DeleteHalo(2);
    EXPECT_EQ(m_Halos->AddHalo(), 1); // an empty list starts again at 1
    m_Halos->DeleteHalo(7);           // unknown handles change nothing
    EXPECT_EQ(m_Halos->GetHalos().size(), 1u);
}

TEST_F(HaloTest, StripFadesNearTheCameraAndSkipsOtherLayers) {
    Matrix4x4f identity;
    identity.SetIdentity();
    struct Case {
        float depth;
        bool drawn;
        std::uint32_t color;
    };
    const std::uint32_t full = 0xC8643200u | 0xFFu; // r 0xFF, g 0x32, b 0x64, a 0xC8
    const auto scaled = [](std::uint32_t c, std::uint32_t f) {
        std::uint32_t out = 0;
        for (int i = 0; i < 4; ++i)
            out |= ((((c >> (8 * i)) & 0xFFu) * f) >> 8) << (8 * i);
        return out;
    };
    const Case cases[] = {{-1.5f, true, scaled(full, 129)},
                          {-0.9f, false, 0},
                          {-1.0f, true, 0u},
                          {-2.0f, true, full},
                          {-5.0f, true, full}};
    for (const Case& c : cases) {
        HaloManager& halos = *m_Halos;
        while (!halos.GetHalos().empty())
            halos.DeleteHalo(halos.GetHalos().front().handle);
        const int h = halos.AddHalo();
        halos.UpdateHalo(h, Vector3f(0.5f, 0.25f, c.depth), full, 1.0f, 1u << 4);
        std::vector<HaloVertex> strip(21);
        const int n = halos.BuildHaloStrip(identity, 0xFFFFFFFFu, strip.data());
        ASSERT_EQ(n, c.drawn ? 1 : 0) << c.depth;
        if (!c.drawn)
            continue;
        EXPECT_EQ(strip[0].color, c.color) << c.depth;
        // Centre pulled towards the camera, ring at the halo's depth.
        EXPECT_FLOAT_EQ(strip[0].z, c.depth + 0.333f);
        EXPECT_FLOAT_EQ(strip[2].x, -0.5f); // left
        EXPECT_FLOAT_EQ(strip[2].u, 0.0f);
        EXPECT_FLOAT_EQ(strip[4].y, -0.75f); // bottom-left
        EXPECT_EQ(strip[18].x, strip[2].x);  // back to the left
        EXPECT_FLOAT_EQ(strip[20].u, 0.5f);
        // Another layer: not drawn and takes no room.
        EXPECT_EQ(halos.BuildHaloStrip(identity, 1u << 3, strip.data()), 0);
    }
}

// Only the first 3120 entries can be drawn, whatever the others' visibility: a visible
// 3121st halo behind 3120 hidden ones is never written.
TEST_F(HaloTest, EntriesBeyondTheFirst3120AreNeverDrawn) {
    Matrix4x4f identity;
    identity.SetIdentity();
    for (int i = 0; i <= kMaxHalos; ++i) {
        const int h = m_Halos->AddHalo();
        const std::uint32_t layer = i < kMaxHalos ? 1u << 3 : 1u << 4;
        m_Halos->UpdateHalo(h, Vector3f(0, 0, -5), 0xFFFFFFFFu, 1.0f, layer);
    }
    std::vector<HaloVertex> strip(std::size_t(kMaxHalos) * 21);
    EXPECT_EQ(m_Halos->BuildHaloStrip(identity, 1u << 4, strip.data()), 0);
    EXPECT_EQ(m_Halos->BuildHaloStrip(identity, 1u << 3, strip.data()), kMaxHalos);
    // Once an earlier one goes, the last entry moves into the drawn range.
    m_Halos->DeleteHalo(1);
    EXPECT_EQ(m_Halos->BuildHaloStrip(identity, 1u << 4, strip.data()), 1);
}

// Keeps the view matrix in force when a chunk is drawn; takes fixed-function passes.
class HaloDevice final : public RecordingGfxDevice {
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

// A camera's halos go into one strip chunk with room for all of them, closed with the ones
// written and drawn in camera space; the view and world matrices are back afterwards. The
// results of a replacement shader draw none.
TEST_F(HaloTest, ACameraDrawsItsHalosInOneChunkInCameraSpace) {
    HaloDevice device;
    ScopedServiceInstall<GfxDevice> installed(GfxDeviceSlot(), device);
    auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
    ASSERT_TRUE(shader->SetScript(
        "Shader \"Hidden/Internal-Halo\" { SubShader { Pass { Color (1,1,1,1) } } }"));
    GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
    auto* camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
    camera->SetCullingMask(1u);
    GetRenderManager().SetCurrentCamera(camera);
    struct Placed {
        Vector3f position;
        std::uint32_t layerMask;
    };
    // In front, on another layer, nearer than its size.
    for (const Placed& p : {Placed{Vector3f(0, 0, 5), 1u}, Placed{Vector3f(0, 0, 5), 2u},
                            Placed{Vector3f(0, 0, 0.5f), 1u}})
        m_Halos->UpdateHalo(m_Halos->AddHalo(), p.position, 0xFFFFFFFFu, 1.0f, p.layerMask);
    Matrix4x4f world, view;
    world.SetScale(Vector3f(2, 2, 2));
    view.SetScale(Vector3f(3, 3, 3));
    device.SetViewMatrix(view.m_Data);
    device.SetWorldMatrix(world.m_Data);
    device.ClearCalls();

    CullResults results;
    m_Halos->RenderHalos(results);
    const std::vector<RecordedGfxCall> chunks = device.CallsNamed("GetChunk");
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].arguments, "13, 63, 0, 3"); // position, colour, uv; 3 x 21; a strip
    const std::vector<RecordedGfxCall> released = device.CallsNamed("ReleaseChunk");
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].arguments, "21, 0"); // only the halo in front on the camera's layer
    EXPECT_EQ(device.Count("DrawChunk"), 1);
    Matrix4x4f identity;
    identity.SetIdentity();
    EXPECT_EQ(std::memcmp(device.viewAtDraw.data(), identity.m_Data, sizeof(identity.m_Data)), 0);
    EXPECT_EQ(std::memcmp(device.GetViewMatrix(), view.m_Data, sizeof(view.m_Data)), 0);
    EXPECT_EQ(std::memcmp(device.GetWorldMatrix(), world.m_Data, sizeof(world.m_Data)), 0);

    device.ClearCalls();
    results.replacementShaderID = shader->GetInstanceID();
    m_Halos->RenderHalos(results);
    EXPECT_EQ(device.Count("GetChunk"), 0);
    GetRenderManager().SetCurrentCamera(nullptr);
}

TEST_F(HaloTest, LightsOwnAHaloWithTheirColourAndSize) {
    auto* settings = static_cast<RenderSettings*>(
        CreateObjectFromClassID(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    settings->Reset();
    settings->SetHaloStrength(0.5f);
    SetManagerInContext(kRenderSettings, settings);
    GameObject* go = CreateGameObject("Light", "Transform", "Light", nullptr);
    auto* light = static_cast<Light*>(go->QueryComponentExactClass(Light::kClassID));
    light->Reset();
    light->SetDrawHalo(true);
    light->SetRange(4.0f);
    light->SetIntensity(1.0f);
    light->SetColor(ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f));
    ASSERT_EQ(m_Halos->GetHalos().size(), 1u);
    const HaloEntry& e = m_Halos->GetHalos()[0];
    EXPECT_EQ(light->GetHaloHandle(), e.handle);
    // s = a x halo strength x intensity = 0.5: 0.5 -> 128, 0.25 -> 64, 0 -> 0, 0.5 -> 128.
    EXPECT_EQ(e.color, 0x80004080u);
    EXPECT_FLOAT_EQ(e.size, 2.0f);
    EXPECT_EQ(e.layerMask, 1u);
    light->SetDrawHalo(false);
    light->Precalc();
    EXPECT_TRUE(m_Halos->GetHalos().empty());
    EXPECT_EQ(light->GetHaloHandle(), 0);
    SetManagerInContext(kRenderSettings, nullptr);
}

} // namespace TARNWICK_TEST_UNIT
