// Tree imposter images: the layout of the prototypes' areas, the target textures and hidden
// camera, rendering again only on turns past 0.1 degree, the mip-mapped target after a still
// spell, and the billboards' angle factors.
#include "Camera/Camera.h"
#include "Camera/RendererSetup.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Math/Rotation.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/RenderTexturesModule.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Terrain/ImposterRenderTexture.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TerrainModule.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include "seams/ServiceSlot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using Ondra::Material;

namespace {

// Hands out surfaces and takes fixed-function passes; counts the world matrices set (one per
// pass drawn into the images).
struct ImposterDevice : NullGfxDevice {
    // Only its address matters: CreateTextureCombiners hands it out as a handle that is not null.
    // The value itself is never read.
    int made = 0;
    // Only ever grows. A test takes the difference around one update instead of resetting it.
    int worldMatrices = 0;
    void SetWorldMatrix(const float matrix[16]) override {
        ++worldMatrices;
        NullGfxDevice::SetWorldMatrix(matrix);
    }
    // Each handle is the address of an int on the heap, not of a vector element, so handles given
    // out earlier stay valid and distinct when the vector grows. The ints live as long as the
    // device.
    std::vector<std::unique_ptr<int>> surfaces;
    RenderSurfaceHandle Make() {
        surfaces.push_back(std::make_unique<int>(0));
        return reinterpret_cast<RenderSurfaceHandle>(surfaces.back().get());
    }
    RenderSurfaceHandle CreateRenderColorSurface(TextureID, int, int, int, int, int, int,
                                                 uint32_t) override {
        return Make();
    }
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID, int, int, int, int, int,
                                                 uint32_t) override {
        return Make();
    }
    TextureCombinersHandle CreateTextureCombiners(int, const TextureStageDesc*,
                                                  const PropertySheet*, bool, bool) override {
        // Every call returns the same handle, so combiners can't be told apart by it. Being
        // non-null is what lets the test shader's fixed-function passes count as supported.
        return TextureCombinersHandle{&made};
    }
    void DeleteTextureCombiners(TextureCombinersHandle& handle) override {
        // Nothing was allocated for the handle, so clearing it is the whole deletion.
        handle.object = nullptr;
    }
};

// The second pass of every material needs soft vegetation.
struct SoftSecondPass final : NullRendererDrawServices {
    // Passes count from 0, so index 1 is the second one.
    bool PassRequiresSoftVegetation(int, int pass) override { return pass == 1; }
};

} // namespace

// Boots an engine world with the render texture and terrain modules on top of ImposterDevice, then
// makes an empty TerrainData and one shader that all trees share. A test adds its trees with
// UseTrees first and builds the ImposterRenderTexture after that, because the constructor lays out
// the areas from the prototypes it finds.
class ImposterRenderTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The capabilities are global, so they are set from a known state before the world boots,
        // and TearDown puts them back so that other tests don't inherit them.
        gGraphicsCaps.ResetToDefaults();
        gGraphicsCaps.hasRenderTextures = true;
        gGraphicsCaps.hasRenderToTexture = true;
        gGraphicsCaps.maxRenderTextureSize = 4096;
        gGraphicsCaps.npotRT = 2;
        for (bool& f : gGraphicsCaps.supportsRenderTextureFormat)
            f = true;
        EngineWorldOptions options;
        options.modules = {&RenderTexturesModule(), &TerrainModule()};
        // The callbacks point the global device slots at m_Device and later clear them. The
        // capture of this is sound because the fixture outlives the world that holds the callback.
        options.installServices = [this] {
            SetGfxDevice(&m_Device);
            SetRealGfxDevice(&m_Device);
            // The back buffer gets surfaces from the same source as the render textures, so both
            // kinds of handle are non-null.
            m_Device.SetBackBufferColorSurface(m_Device.Make());
            m_Device.SetBackBufferDepthSurface(m_Device.Make());
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
        };
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        // Objects can be created only once the world is booted, hence the fatal check just before.
        m_Data = CreateObjectOfClass<TerrainData>(TerrainData::kClassID);
        m_Shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        ASSERT_TRUE(m_Shader->SetScript(
            "Shader \"Test/Board\" { SubShader { Pass { Color (1,1,1,1) } } }"));
    }
    void TearDown() override {
        m_World.reset();
        gGraphicsCaps.ResetToDefaults();
    }

    // A tree of aspect ratio 1.9 * halfWidth / (2 * 1.9) = halfWidth / 2, standing on the
    // ground, 3.8 high.
    GameObject* Tree(float halfWidth) {
        auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        // The three corners exist for their bounds: x runs from -halfWidth to halfWidth, y from 0
        // to 3.8, z from 0 to halfWidth. With halfWidth 2 the aspect is 1.9 * 2 / 3.8 = 1.
        const Vector3f v[3] = {{-halfWidth, 0, 0}, {halfWidth, 3.8f, 0}, {0, 0, halfWidth}};
        mesh->SetVertices(v, 3);
        const uint32_t indices[3] = {0, 1, 2};
        mesh->SetTriangles(indices, 3, 0, kMeshTopologyTriangles);
        GameObject* go =
            CreateGameObject("Tree", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        static_cast<MeshFilter*>(go->QueryComponentExactClass(MeshFilter::kClassID))
            ->SetSharedMesh(mesh->GetInstanceID());
        auto* renderer =
            static_cast<MeshRenderer*>(go->QueryComponentExactClass(MeshRenderer::kClassID));
        auto* material = CreateObjectOfClass<Material>(Material::kClassID);
        // Each tree has a material of its own but all share m_Shader, so giving that shader a new
        // script before the trees are made changes what all of them draw with.
        material->SetShader(m_Shader);
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(material->GetInstanceID(), 0);
        return go;
    }
    // Appends to the prototypes already there. A second call in one test therefore gives the trees
    // of both calls, not just the new ones.
    void UseTrees(std::initializer_list<float> halfWidths) {
        TreeDatabase& trees = m_Data->GetTreeDatabase();
        for (float w : halfWidths) {
            TreePrototype p;
            p.prefab = PPtr<GameObject>(Tree(w));
            trees.m_TreePrototypes.push_back(p);
        }
        EngineLogCapture log; // the test shader has no billboard form: one warning each
        trees.RefreshPrototypes();
    }
    Camera* Viewer() {
        GameObject* go = CreateGameObject("Viewer", "Transform", "Camera", nullptr);
        return static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
    }
    static void Turn(Camera& camera, float pitchDegrees, float yawDegrees) {
        // The viewer is made without a parent, so its local angles are also its world angles.
        static_cast<Transform*>(camera.GetGameObjectPtr()->GetTransformComponent())
            ->SetLocalEulerAngles(Vector3f(pitchDegrees, yawDegrees, 0));
    }

    // Declared before m_World so that it is destroyed after it, even when TearDown has not reset
    // the world.
    ImposterDevice m_Device;
    std::unique_ptr<EngineWorld> m_World;
    TerrainData* m_Data = nullptr;
    Shader* m_Shader = nullptr;
};

TEST_F(ImposterRenderTextureTest, AreasSitSideBySideInTheNearerPowerOfTwo) {
    UseTrees({1.0f, 2.0f, 4.0f}); // aspects 0.5, 1, 2: widths 128, 256, 256, sum 643
    ImposterRenderTexture imposters(m_Data->GetTreeDatabase());
    ASSERT_TRUE(imposters.IsSupported());
    EXPECT_EQ(imposters.GetWidth(), 512) << "643 is nearer 512 than 1024";
    const std::vector<ImposterArea>& areas = imposters.GetAreas();
    ASSERT_EQ(areas.size(), 3u);
    // The sum is 128 + 256 + 256 plus one for each of the three areas. Areas are placed as
    // fractions of this sum, while their borders are one texel of the real 512 wide target.
    const float sum = 643.0f;
    EXPECT_NEAR(areas[0].x, 1.0f / 512.0f, 1e-5f);
    // One texel is taken off at either side: 128 / 643 - 2 / 512 is about 0.195. The border keeps
    // neighbouring images from bleeding into each other when filtered.
    EXPECT_NEAR(areas[0].width, 128.0f / sum - 2.0f / 512.0f, 1e-4f);
    EXPECT_NEAR(areas[1].x, 128.0f / sum + 1.0f / 512.0f, 1e-4f);
    EXPECT_NEAR(areas[2].x, 384.0f / sum + 1.0f / 512.0f, 1e-4f);
    EXPECT_FLOAT_EQ(areas[2].height, 1.0f);
    // Both targets, hidden, 256 high; the camera draws nothing of its own.
    RenderTexture* target = imposters.GetTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetName(), std::string("Tree Imposter Texture"));
    EXPECT_EQ(target->GetHideFlags(), unsigned(kHideAndDontSave));
    EXPECT_EQ(target->GetHeight(), 256);
    // The mip-mapped target is the current one before any update. The first turn drawn afterwards
    // switches to the plain one.
    EXPECT_TRUE(imposters.UsesMipMappedTarget());
    Camera* camera = imposters.GetCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetCullingMask(), 0u);
    EXPECT_FALSE(camera->GetEnabled());
    EXPECT_TRUE(camera->GetOrthographic());
    // Many wide trees: the width stays within 2048.
    UseTrees({4, 4, 4, 4, 4, 4, 4, 4, 4, 4});
    // The three earlier trees are still there, so 13 areas add up to 640 + 10 * 256 + 13 = 3213.
    // That is nearer 4096 than 2048, so the result shows the upper limit and not the rounding.
    ImposterRenderTexture wide(m_Data->GetTreeDatabase());
    EXPECT_EQ(wide.GetWidth(), 2048);
}

TEST_F(ImposterRenderTextureTest, OnlyTurnsPastATenthOfADegreeRenderAgain) {
    UseTrees({2.0f});
    ImposterRenderTexture imposters(m_Data->GetTreeDatabase());
    Camera* viewer = Viewer();
    Turn(*viewer, 30, 10);
    imposters.UpdateImposters(*viewer);
    EXPECT_EQ(imposters.GetRenderCount(), 1) << "the first update always renders";
    // 0.05 degree is below the threshold, so the update counts as a still frame. It returns false
    // because the target in use did not change.
    Turn(*viewer, 30.05f, 10);
    EXPECT_FALSE(imposters.UpdateImposters(*viewer));
    EXPECT_EQ(imposters.GetRenderCount(), 1);
    EXPECT_EQ(imposters.GetStillFrames(), 1);
    // 30.2 is more than 0.1 degree away from both the 30 last rendered and the 30.05 last seen.
    // Rendering again also sets the still count back to 0.
    Turn(*viewer, 30.2f, 10);
    imposters.UpdateImposters(*viewer);
    EXPECT_EQ(imposters.GetRenderCount(), 2);
    EXPECT_EQ(imposters.GetStillFrames(), 0);
    EXPECT_FALSE(imposters.UsesMipMappedTarget()) << "a turn draws into the plain target";
    // Still for 16 updates: once more into the mip-mapped target, and the switch is told.
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(imposters.UpdateImposters(*viewer));
    EXPECT_EQ(imposters.GetRenderCount(), 2);
    // The seventeenth still update is the one that switches. The return value reports the change
    // of target, which lets a caller know that it must bind the other texture.
    EXPECT_TRUE(imposters.UpdateImposters(*viewer));
    EXPECT_TRUE(imposters.UsesMipMappedTarget());
    EXPECT_EQ(imposters.GetRenderCount(), 3);
    // The first turn goes back to the plain target.
    Turn(*viewer, 30.2f, 12);
    // True again because the target changes back, not merely because the images were drawn again.
    EXPECT_TRUE(imposters.UpdateImposters(*viewer));
    EXPECT_FALSE(imposters.UsesMipMappedTarget());
    // The imposter camera looks the viewer's way.
    Transform* t =
        static_cast<Transform*>(imposters.GetCamera()->GetGameObjectPtr()->GetTransformComponent());
    Vector3f euler;
    QuaternionToEuler(t->GetRotation(), euler);
    // QuaternionToEuler gives radians, and 57.295776 is 180 / pi. The yaw has to match the
    // viewer's last turn of 12 degrees.
    EXPECT_NEAR(euler.y * 57.295776f, 12.0f, 1e-3f);
}

TEST_F(ImposterRenderTextureTest, AngleFactorsFollowThePitch) {
    UseTrees({2.0f});
    ImposterRenderTexture imposters(m_Data->GetTreeDatabase());
    Camera* viewer = Viewer();
    float a = 0, b = 0;
    // A pitch of 350 degrees is the same as -10, and the cosine is even, so the expected first
    // factor is 1 - cos(10 degrees), about 0.0152.
    Turn(*viewer, 350, 0);
    imposters.UpdateImposters(*viewer);
    imposters.GetBillboardAngleFactors(a, b);
    EXPECT_NEAR(a, 1.0f - std::cos(10.0f * 3.1415927f / 180.0f), 1e-5f);
    EXPECT_FLOAT_EQ(b, 0.1f);
    Turn(*viewer, 80, 0);
    imposters.UpdateImposters(*viewer);
    imposters.GetBillboardAngleFactors(a, b);
    EXPECT_NEAR(b, 0.896f, 1e-4f);
}

TEST_F(ImposterRenderTextureTest, PassesTheQualityLevelTurnsOffAreLeftOutOfTheImages) {
    // The script is replaced before UseTrees, so the prototypes are built from the shader that
    // already has two passes.
    ASSERT_TRUE(m_Shader->SetScript("Shader \"Test/TwoPassBoard\" { SubShader { "
                                    "Pass { Color (1,1,1,1) } Pass { Color (1,1,1,1) } } }"));
    UseTrees({2.0f});
    ImposterRenderTexture imposters(m_Data->GetTreeDatabase());
    Camera* viewer = Viewer();
    // Gives the number of world matrices set during one update. The yaw must differ from the last
    // one by more than 0.1 degree, or the update would draw nothing and the difference would be 0.
    const auto passesDrawnOnATurn = [&](float yaw) {
        Turn(*viewer, 30, yaw);
        const int before = m_Device.worldMatrices;
        imposters.UpdateImposters(*viewer);
        return m_Device.worldMatrices - before;
    };
    // The baseline is taken before the other draw services are installed, while both passes are
    // still drawn.
    const int both = passesDrawnOnATurn(10);
    SoftSecondPass soft;
    // The services stay installed to the end of the test. As soft is declared first, it is
    // destroyed after the installation that refers to it.
    ScopedServiceInstall<RendererDrawServices> installed(RendererDrawServicesSlot(), soft);
    // Without quality settings soft vegetation is off: the second pass is not drawn.
    EXPECT_EQ(passesDrawnOnATurn(20), both - 1);
}

TEST_F(ImposterRenderTextureTest, WithoutRenderTexturesNothingIsMade) {
    // hasRenderTextures stays true, so this flag alone is enough to turn imposters off. It has to
    // be cleared before the constructor runs, which is where the targets and camera would be made.
    gGraphicsCaps.hasRenderToTexture = false;
    UseTrees({2.0f});
    ImposterRenderTexture imposters(m_Data->GetTreeDatabase());
    EXPECT_FALSE(imposters.IsSupported());
    EXPECT_EQ(imposters.GetCamera(), nullptr);
    EXPECT_EQ(imposters.GetTarget(), nullptr);
    Camera* viewer = Viewer();
    // Updating without a camera or target must do nothing and report no change of target, so
    // callers need not ask IsSupported first.
    EXPECT_FALSE(imposters.UpdateImposters(*viewer));
}

} // namespace TARNWICK_TEST_UNIT
