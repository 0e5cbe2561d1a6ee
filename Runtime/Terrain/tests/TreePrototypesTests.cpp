// The trees' run-time prototypes: a prefab's mesh, material copies for mesh trees and for
// billboards, the sizes from the mesh bounds, and the fixed messages for prefabs that cannot
// be trees.
#include "Camera/NoiseAndWind.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/ObjectTypes.h"
#include "Core/Math/Quaternion.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "GfxDevice/ShaderProperties.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Scene/AddComponent.h"
#include "Scene/Renderer/PropertyBlock.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TerrainModule.h"
#include "Terrain/Tree.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace TARNWICK_TEST_UNIT {

using Ondra::Material;

namespace {

// Stands in for a real device while shaders are loaded. A combiner handle carries the address of
// made, which is non-null and valid as long as the device lives; the number in made is never read,
// and deleting a handle just clears its pointer.
struct TreeCombinerDevice : NullGfxDevice {
    int made = 0;
    TextureCombinersHandle CreateTextureCombiners(int, const TextureStageDesc*,
                                                  const PropertySheet*, bool, bool) override {
        return TextureCombinersHandle{&made};
    }
    void DeleteTextureCombiners(TextureCombinersHandle& handle) override {
        handle.object = nullptr;
    }
};

// Turns a property name into the index by which materials and property blocks are asked for a
// value.
int ID(const char* name) {
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

} // namespace

// Each test boots its own world around m_Device and gets an empty TerrainData. The tests build
// prefabs with Prefab, install them with UsePrefabs and then call RefreshPrototypes themselves, as
// UsePrefabs changes just the source list and not the run-time one.
class TreePrototypesTest : public ::testing::Test {
protected:
    // The services callback captures this, so the device it registers is the fixture's own. A
    // failed boot ends SetUp through the fatal assertion, and the test body is then not run.
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&TerrainModule()};
        options.installServices = [this] {
            SetGfxDevice(&m_Device);
            SetRealGfxDevice(&m_Device);
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
        };
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        m_Data = CreateObjectOfClass<TerrainData>(TerrainData::kClassID);
        // The name matters: the message for a missing prefab quotes it.
        m_Data->SetName("Forest");
    }
    void TearDown() override { m_World.reset(); }

    // A script that fails to parse marks the test as failed and prints its text, yet the shader is
    // still returned and the test goes on.
    Shader* MakeShader(const std::string& text) {
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        EXPECT_TRUE(shader->SetScript(text)) << text;
        return shader;
    }
    // A mesh whose bounds are centred at (0.5, 2, -1) with extents (1, 2, 0.5).
    static Mesh* TreeMesh() {
        auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        // The first two vertices span x -0.5 to 1.5, y 0 to 4 and z -1.5 to -0.5. The third is
        // their midpoint and leaves the bounds as they are.
        const Vector3f v[3] = {{-0.5f, 0, -1.5f}, {1.5f, 4, -0.5f}, {0.5f, 2, -1}};
        mesh->SetVertices(v, 3);
        const uint32_t indices[3] = {0, 1, 2};
        mesh->SetTriangles(indices, 3, 0, kMeshTopologyTriangles);
        return mesh;
    }
    // Builds a root object that has its filter and renderer on itself. A null mesh or a null
    // material is stored as instance ID 0 and still takes its slot, which is how a test makes a
    // prefab with a missing material.
    GameObject* Prefab(const char* name, Mesh* mesh, std::initializer_list<Material*> materials) {
        GameObject* go = CreateGameObject(name, "Transform", "MeshFilter", "MeshRenderer", nullptr);
        static_cast<MeshFilter*>(go->QueryComponentExactClass(MeshFilter::kClassID))
            ->SetSharedMesh(mesh != nullptr ? mesh->GetInstanceID() : 0);
        auto* renderer =
            static_cast<MeshRenderer*>(go->QueryComponentExactClass(MeshRenderer::kClassID));
        renderer->SetMaterialCount(int(materials.size()));
        int slot = 0;
        for (Material* m : materials)
            renderer->SetMaterial(m != nullptr ? m->GetInstanceID() : 0, slot++);
        return go;
    }
    // Replaces the whole prototype list, so a prototype pushed by hand has to be added after this
    // call.
    void UsePrefabs(std::initializer_list<GameObject*> prefabs) {
        TreeDatabase& trees = m_Data->GetTreeDatabase();
        trees.m_TreePrototypes.clear();
        for (GameObject* p : prefabs) {
            TreePrototype prototype;
            prototype.prefab = PPtr<GameObject>(p);
            prototype.bendFactor = 0.25f;
            trees.m_TreePrototypes.push_back(prototype);
        }
    }

    // Declared before m_World, so the device outlives the world even if the world is still there
    // when the fixture is destroyed.
    TreeCombinerDevice m_Device;
    std::unique_ptr<EngineWorld> m_World;
    TerrainData* m_Data = nullptr;
};

TEST_F(TreePrototypesTest, APrefabGivesItsMeshMaterialCopiesAndSize) {
    Shader* billboard = MakeShader("Shader \"Test/TreeBillboard\" { Properties { _Color (\"c\", "
                                   "Color) = (1,1,1,1) _HalfOverCutoff (\"h\", Float) = 0 } "
                                   "SubShader { Pass { Color (1,1,1,1) } } }");
    Shader* bark = MakeShader("Shader \"Test/Bark\" { Properties { _Color (\"c\", Color) = "
                              "(1,1,1,1) _Cutoff (\"a\", Float) = 0.5 } Dependency "
                              "\"BillboardShader\" = \"Test/TreeBillboard\" SubShader { Pass { "
                              "Color (1,1,1,1) } } }");
    // Has neither _Color, _Cutoff nor a billboard dependency, so the second material exercises
    // each fallback: white, a factor of 1 and its own shader on the billboard.
    Shader* plain = MakeShader("Shader \"Test/Plain\" { SubShader { Pass { Color (1,1,1,1) } } }");
    auto* leaves = CreateObjectOfClass<Material>(Material::kClassID);
    leaves->SetShader(bark);
    // The channels differ from one another, so reading back green as 0.4 would expose a mix-up.
    leaves->SetColor(ID("_Color"), ColorRGBAf(0.2f, 0.4f, 0.6f, 1));
    leaves->SetFloat(ID("_Cutoff"), 0.25f);
    auto* trunk = CreateObjectOfClass<Material>(Material::kClassID);
    trunk->SetShader(plain);
    Mesh* mesh = TreeMesh();
    UsePrefabs({Prefab("Oak", mesh, {leaves, trunk})});
    // Opened before the refresh so that the warning is counted.
    EngineLogCapture log;
    m_Data->GetTreeDatabase().RefreshPrototypes();
    const std::vector<TreeRuntimePrototype>& runtime =
        m_Data->GetTreeDatabase().GetRuntimePrototypes();
    ASSERT_EQ(runtime.size(), 1u);
    const TreeRuntimePrototype& r = runtime[0];
    EXPECT_EQ(r.mesh, mesh->GetInstanceID());
    ASSERT_EQ(r.materials.size(), 2u);
    EXPECT_FLOAT_EQ(r.inverseAlphaCutoffs[0], 2.0f); // 0.5 / 0.25
    EXPECT_FLOAT_EQ(r.inverseAlphaCutoffs[1], 1.0f);
    EXPECT_FLOAT_EQ(r.sourceColors[0].g, 0.4f);
    EXPECT_FLOAT_EQ(r.sourceColors[1].r, 1.0f) << "no _Color: white";
    // The prototype stores instance IDs, not pointers, so each one is resolved and checked for
    // null before use.
    auto* copy = static_cast<Material*>(ResolveInstanceID(r.materials[0]));
    auto* board = static_cast<Material*>(ResolveInstanceID(r.billboardMaterials[0]));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(board, nullptr);
    EXPECT_NE(copy, leaves);
    EXPECT_EQ(copy->GetShader(), bark);
    EXPECT_EQ(copy->GetHideFlags(), unsigned(kHideAndDontSave));
    EXPECT_EQ(board->GetShader(), billboard);
    // The billboard shader declares 0 as its default, so a 2 here must have been written by the
    // refresh; it is the same 0.5 / 0.25 as the factor above.
    EXPECT_FLOAT_EQ(board->GetFloat(ID("_HalfOverCutoff")), 2.0f);
    auto* plainBoard = static_cast<Material*>(ResolveInstanceID(r.billboardMaterials[1]));
    ASSERT_NE(plainBoard, nullptr);
    EXPECT_EQ(plainBoard->GetShader(), plain) << "no billboard shader: the copy keeps its own";
    // Expected once for the tree, though it has two materials; bark names a billboard shader and
    // plain doesn't.
    EXPECT_EQ(log.Count("The tree Oak must use the Nature/Soft Occlusion shader. Otherwise "
                        "billboarding/lighting will not work correctly."),
              1);
    // Bounds: centre (0.5, 2, -1), extents (1, 2, 0.5).
    EXPECT_FLOAT_EQ(r.height, 4.0f);
    // The mesh stands on y = 0, so its top, 2 + 2, equals its height.
    EXPECT_FLOAT_EQ(r.top, 4.0f);
    EXPECT_FLOAT_EQ(r.width, 1.9f * 1.5f);
    // 1.9 * 1.5 is 2.85, and 2.85 / 4 gives 0.7125.
    EXPECT_FLOAT_EQ(r.aspectRatio, 1.9f * 1.5f / 4.0f);
    EXPECT_FLOAT_EQ(r.bendFactor, 0.25f);
    // A refresh makes new copies and destroys the old ones.
    const int32_t old = r.materials[0];
    m_Data->GetTreeDatabase().RefreshPrototypes();
    EXPECT_EQ(ResolveInstanceID(old), nullptr);
}

TEST_F(TreePrototypesTest, PrefabsThatCannotBeTreesAreNamed) {
    Mesh* mesh = TreeMesh();
    auto* material = CreateObjectOfClass<Material>(Material::kClassID);
    // The renderer on a child only: the root has no valid mesh renderer.
    GameObject* root = CreateGameObject("Bush", "Transform", nullptr);
    GameObject* child = Prefab("BushChild", mesh, {material});
    // The mesh renderer is now in the hierarchy but not on the root, and the root is what the
    // prototype names.
    static_cast<Transform*>(child->GetTransformComponent())
        ->SetParent(static_cast<Transform*>(root->GetTransformComponent()));
    GameObject* missingMaterial = Prefab("Pine", mesh, {material, nullptr});
    TreeDatabase& trees = m_Data->GetTreeDatabase();
    UsePrefabs({root, missingMaterial});
    // Pushed after UsePrefabs, which would have cleared it.
    trees.m_TreePrototypes.push_back(TreePrototype()); // no prefab at all
    EngineLogCapture log;
    trees.RefreshPrototypes();
    // Prototypes that fail keep their place, so index 1 below is still Pine.
    ASSERT_EQ(trees.GetRuntimePrototypes().size(), 3u);
    EXPECT_EQ(log.Count("The tree Bush couldn't be instanced because the prefab contains no valid "
                        "mesh renderer"),
              1);
    EXPECT_EQ(log.Count("The tree Pine couldn't be instanced because one of the materials is "
                        "missing"),
              1);
    EXPECT_EQ(trees.GetRuntimePrototypes()[1].mesh, mesh->GetInstanceID()) << "keeps its mesh";
    EXPECT_TRUE(trees.GetRuntimePrototypes()[1].materials.empty());
    EXPECT_EQ(log.Count("A tree couldn't be loaded because the prefab is missing.\nPlease select "
                        "any instance of the Forest asset in a scene and make it reference only "
                        "tree prefabs that exist."),
              1);
}

// A steady wind along +x.
struct SteadyWind final : WindZoneLink {
    // The same force for any box and time: 2 along x, with 0.5 in w.
    Vector4f ComputeWindForce(const AABB&, float) const override { return Vector4f(2, 0, 0, 0.5f); }
};

TEST_F(TreePrototypesTest, ATreeHandsItsRendererTheWindInItsOwnFrame) {
    SteadyWind wind;
    GetWindZones().Add(wind);
    GameObject* go =
        CreateGameObject("Oak", "Transform", "MeshFilter", "MeshRenderer", "Tree", nullptr);
    ASSERT_NE(go->QueryComponentExactClass(Tree::kClassID), nullptr);
    // Turned a quarter about y: the world's +x is the tree's +z (or -z).
    const float h = float(M_PI / 4);
    // A quaternion holds half the angle, so h is 45 degrees for a turn of 90.
    static_cast<Transform*>(go->GetTransformComponent())
        ->SetRotation(Quaternionf(0, std::sin(h), 0, std::cos(h)));
    auto* renderer =
        static_cast<MeshRenderer*>(go->QueryComponentExactClass(MeshRenderer::kClassID));
    const float stale[4] = {9, 9, 9, 9};
    // Put in beforehand so that the test can tell whether the old contents are dropped when the
    // wind is written.
    renderer->GetPropertyBlock()->AddVector(ID("_Color"), stale);
    MessageData data;
    // The message alone has to fill the block; nothing else in the test writes _Wind.
    go->SendMessageToComponents(EngineMessages::kOnWillRenderObject, data);
    PropertyBlock* block = renderer->GetPropertyBlockIfExists();
    ASSERT_NE(block, nullptr);
    const Vector3f local = static_cast<Transform*>(go->GetTransformComponent())
                               ->InverseTransformDirection(Vector3f(2, 0, 0));
    const float* windValue = block->FindVector(ID("_Wind"));
    ASSERT_NE(windValue, nullptr);
    EXPECT_NEAR(windValue[0], local.x, 1e-5f);
    EXPECT_NEAR(windValue[2], local.z, 1e-5f);
    // Checks the result without relying on the transform's own arithmetic: after a quarter turn
    // the whole length of 2 lies on z, whichever its sign.
    EXPECT_NEAR(std::fabs(windValue[2]), 2.0f, 1e-5f);
    // The w part is no direction, so it arrives unrotated.
    EXPECT_FLOAT_EQ(windValue[3], 0.5f);
    EXPECT_EQ(block->FindVector(ID("_Color")), nullptr) << "the block holds only the wind";
    WindZones::Remove(wind);
}

} // namespace TARNWICK_TEST_UNIT
