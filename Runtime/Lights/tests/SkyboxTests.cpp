// The skybox on the headless device: the held depth and the scale of its matrices, one quad
// chunk per face for six-pass shaders, the whole cube in every pass of other shaders, and
// nothing at all without a material.
#include "Camera/Camera.h"
#include "Core/BaseObject/GameObject.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Lights/Skybox.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"

#include "LightsTestWorld.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace {

// Keeps the world and projection matrices in force at every draw, and each face chunk's vertices.
class SkyDevice final : public RecordingGfxDevice {
public:
    struct Draw {
        std::array<float, 16> world, projection;
        std::vector<float> vertices; // x, y, z, u, v of a chunk; empty for immediate quads
    };
    std::vector<Draw> draws;
    int combiners = 0;

    // Takes the fixed-function passes of the test skies.
    TextureCombinersHandle CreateTextureCombiners(int, const TextureStageDesc*,
                                                  const PropertySheet*, bool, bool) override {
        return TextureCombinersHandle{&combiners};
    }
    void DeleteTextureCombiners(TextureCombinersHandle& handle) override {
        handle.object = nullptr;
    }
    void OnCall(const char* name, std::string arguments) override {
        RecordingGfxDevice::OnCall(name, std::move(arguments));
        const std::string call = name;
        if (call != "DrawChunk" && call != "ImmediateEnd")
            return;
        Draw d;
        std::memcpy(d.world.data(), GetWorldMatrix(), sizeof(d.world));
        std::memcpy(d.projection.data(), GetProjectionMatrix(), sizeof(d.projection));
        if (call == "DrawChunk") {
            const auto& vbo = static_cast<const NullDynamicVBO&>(GetDynamicVBO());
            const auto* v = reinterpret_cast<const float*>(vbo.GetVertexData());
            d.vertices.assign(v, v + vbo.GetLastVertexCount() * 5);
        }
        draws.push_back(d);
    }
};

// Element of row r and column c.
float At(const std::array<float, 16>& m, int r, int c) {
    return m[std::size_t(4 * c + r)];
}

class SkyboxTest : public LightsWorldTest {
protected:
    void SetUp() override {
        LightsWorldTest::SetUp();
        m_Installed = std::make_unique<ScopedServiceInstall<GfxDevice>>(GfxDeviceSlot(), m_Device);
        GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        m_Camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
        m_Camera->SetNear(0.3f);
        m_Camera->SetFar(1000.0f);
        m_Camera->SetOrthographic(false);
        static_cast<Transform*>(go->GetTransformComponent())->SetPosition(Vector3f(1, 2, 3));
    }
    void TearDown() override {
        m_Installed.reset();
        LightsWorldTest::TearDown();
    }
    // A material whose shader has one sub-shader of the given number of passes.
    int MakeSky(int passes) {
        std::string text = "Shader \"Test/Sky" + std::to_string(passes) + "\" { SubShader { ";
        for (int i = 0; i < passes; ++i)
            text += "Pass { Color (1,1,1,1) } ";
        text += "} }";
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        EXPECT_TRUE(shader->SetScript(text)) << text;
        auto* material = CreateObjectOfClass<Ondra::Material>(Ondra::Material::kClassID);
        material->SetShader(shader);
        return material->GetInstanceID();
    }

    SkyDevice m_Device;
    std::unique_ptr<ScopedServiceInstall<GfxDevice>> m_Installed;
    Camera* m_Camera = nullptr;
};

TEST_F(SkyboxTest, CubeIsScaledAroundTheCameraWithItsDepthHeldAtTheFarEnd) {
    RenderSkybox(MakeSky(6), *m_Camera);
    ASSERT_EQ(m_Device.draws.size(), 6u);
    const Matrix4x4f expected = m_Camera->GetProjectionWithNear(0.003f);
    for (const SkyDevice::Draw& d : m_Device.draws) {
        EXPECT_FLOAT_EQ(At(d.world, 0, 0), 10000.0f);
        EXPECT_FLOAT_EQ(At(d.world, 1, 1), 10000.0f);
        EXPECT_FLOAT_EQ(At(d.world, 2, 2), 10000.0f);
        EXPECT_EQ(At(d.world, 0, 3), 1.0f);
        EXPECT_EQ(At(d.world, 1, 3), 2.0f);
        EXPECT_EQ(At(d.world, 2, 3), 3.0f);
        EXPECT_EQ(At(d.projection, 2, 2), -0.999999f);
        EXPECT_EQ(At(d.projection, 3, 2), -1.0f);
        EXPECT_FLOAT_EQ(At(d.projection, 2, 3), 0.003f * -1.999999f);
        EXPECT_FLOAT_EQ(At(d.projection, 0, 0), expected.Get(0, 0));
        EXPECT_FLOAT_EQ(At(d.projection, 1, 1), expected.Get(1, 1));
    }
    // The orthographic camera starts from the identity.
    m_Device.draws.clear();
    m_Camera->SetOrthographic(true);
    RenderSkybox(MakeSky(6), *m_Camera);
    ASSERT_FALSE(m_Device.draws.empty());
    EXPECT_EQ(At(m_Device.draws[0].projection, 0, 0), 1.0f);
    EXPECT_EQ(At(m_Device.draws[0].projection, 2, 2), -0.999999f);
}

TEST_F(SkyboxTest, PassCountChoosesFacesOrTheWholeCube) {
    struct Case {
        int passes;
        int chunks, immediateQuads;
    };
    const Case cases[] = {{6, 6, 0}, {2, 0, 2}, {1, 0, 1}, {7, 0, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passes);
        const int sky = MakeSky(c.passes);
        m_Device.draws.clear();
        m_Device.ClearCalls();
        RenderSkybox(sky, *m_Camera);
        EXPECT_EQ(m_Device.Count("DrawChunk"), c.chunks);
        EXPECT_EQ(m_Device.Count("ImmediateEnd"), c.immediateQuads);
        // Each chunk is one face as a quad; each immediate pass draws 6 quads of 24 vertices
        // with the cube directions as texture coordinates.
        for (const RecordedGfxCall& get : m_Device.CallsNamed("GetChunk"))
            EXPECT_EQ(get.arguments.substr(get.arguments.find(", ") + 2), "4, 0, 6");
        EXPECT_EQ(m_Device.Count("ImmediateVertex"), 24 * c.immediateQuads);
        const std::vector<RecordedGfxCall> coords = m_Device.CallsNamed("ImmediateTexCoordAll");
        const std::vector<RecordedGfxCall> vertices = m_Device.CallsNamed("ImmediateVertex");
        ASSERT_EQ(coords.size(), vertices.size());
        for (std::size_t i = 0; i < coords.size(); ++i)
            EXPECT_EQ(coords[i].arguments, vertices[i].arguments);
    }
    // The faces of the six-pass form in table order: face 2 is the x = +1 side.
    RenderSkybox(MakeSky(6), *m_Camera);
    ASSERT_GE(m_Device.draws.size(), 6u);
    const std::vector<float>& face2 = m_Device.draws[m_Device.draws.size() - 4].vertices;
    ASSERT_EQ(face2.size(), 20u);
    const float want[20] = {1, 1, 1, 0, 1, 1, 1, -1, 1, 1, 1, -1, -1, 1, 0, 1, -1, 1, 0, 0};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(face2[std::size_t(i)], want[i]) << i;
}

TEST_F(SkyboxTest, NoMaterialDrawsNothingAndLeavesTheMatrices) {
    m_Device.ClearCalls();
    RenderSkybox(0, *m_Camera);
    EXPECT_TRUE(m_Device.Calls().empty());
    // A drawn sky leaves the device's matrices as they were.
    Matrix4x4f world;
    world.SetScale(Vector3f(2, 3, 4));
    m_Device.SetWorldMatrix(world.m_Data);
    std::array<float, 16> before;
    std::memcpy(before.data(), m_Device.GetWorldMatrix(), sizeof(before));
    RenderSkybox(MakeSky(2), *m_Camera);
    EXPECT_EQ(std::memcmp(before.data(), m_Device.GetWorldMatrix(), sizeof(before)), 0);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
