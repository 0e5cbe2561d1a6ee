// The children's batching over real meshes, filters and renderers: the grouping key, batch
// names per material and lightmap, the 65534-vertex split, the lightmap rectangle baked into a
// private mesh copy, the vertex limit, layers, detaching, and a second build replacing the first.
#include "../../../PostProcessing/tests/ScriptHandles.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "EngineApiTest.h"
#include "UI/Shell/Scene/ChildrenBatching.h"
#include "engine-api/Meshes/Mesh.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Shaders/Material.h"

#include <functional>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Utils {
namespace TARNWICK_TEST_UNIT {

using OndraEngine::GameObject;
using OndraEngine::Mesh;
using OndraEngine::MeshFilter;
using OndraEngine::MeshRenderer;
using OndraEngine::Vector2;
using OndraEngine::Vector3;
using OndraEngine::Vector4;
using GoRef = ferrox::Ref<GameObject>;

// A strip of `vertices` vertices along x with a triangle for every three, and a second UV set.
ferrox::Ref<Mesh> StripMesh(int vertices) {
    // Builds the mesh in memory, so a test picks its vertex count and hence on which side of a
    // limit it falls.
    auto mesh = Mesh::New();
    auto positions = ferrox::ArrayRef<Vector3>::New(vertices);
    auto uv2 = ferrox::ArrayRef<Vector2>::New(vertices);
    for (int i = 0; i < vertices; ++i) {
        positions[i] = Vector3(float(i) * 0.001f, float(i % 2), 0);
        // The same corner everywhere means a lightmap rectangle moves each vertex to scale plus
        // offset, which makes one vertex enough to check.
        uv2[i] = Vector2(1, 1);
    }
    mesh->set_vertices(positions);
    mesh->set_uv2(uv2);
    // Integer division keeps whole triangles: 1024 vertices give 341 * 3 = 1023 indices. The spare
    // vertex is in no triangle but still counts towards the vertex count the tests compare.
    auto triangles = ferrox::ArrayRef<std::int32_t>::New(vertices / 3 * 3);
    for (int i = 0; i < triangles.Length(); ++i)
        triangles[i] = i;
    mesh->SetTriangles(triangles, 0);
    return mesh;
}

// Holds one root, two materials and one batching utility. Sources and batches both hang under the
// root, so destroying it clears them together.
class ChildrenBatchingTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        root = OndraEngine::GameObject::New(S("Building").Get());
        roof = Named("Roof");
        wall = Named("Wall");
    }
    void TearDown() override {
        // The root goes before the base class tears down. The check covers a test that has already
        // destroyed it.
        if (OndraEngine::IsAlive(root))
            OndraEngine::Object::DestroyImmediate(root.Get());
        EngineApiTest::TearDown();
    }
    static ferrox::Ref<OndraEngine::Material> Named(const char* name) {
        // Made on the first call and reused by later ones, so roof and wall share one shader and
        // differ only as material objects and by name.
        static Shader* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        auto m = OndraEngine::Material::New(PostProcessingTesting::ScriptShader(shader));
        m->set_name(S(name).Get());
        return m;
    }
    // A child of the root with a mesh, its material and a lightmap index.
    ferrox::Ref<MeshRenderer> Child(const char* name, ferrox::Ref<Mesh> mesh,
                                    ferrox::Ref<OndraEngine::Material> material,
                                    int lightmap = -1) {
        // Children are appended in call order, and the expected batch lists below rely on that
        // order.
        auto go = GameObject::New(S(name).Get());
        go->get_transform()->SetParent(root->get_transform().Get(), false);
        go->AddComponent<MeshFilter>()->set_sharedMesh(mesh.Get());
        auto renderer = go->AddComponent<MeshRenderer>();
        // Set as the shared material, so the tests can compare a batch's material with roof or
        // wall itself.
        renderer->set_sharedMaterial(material.Get());
        renderer->set_lightmapIndex(lightmap);
        return renderer;
    }
    // Walks the keys in the utility's own order and then each key's batches, so a test comparing
    // the result also fixes the order.
    std::vector<std::string> BatchNames() {
        std::vector<std::string> names;
        for (const auto& [key, objects] : util->batchGOs())
            for (const GoRef& go : objects)
                names.push_back(Text(go->get_name()));
        return names;
    }
    // Same walk as BatchNames, so position i in both lists is the same batch. Two entries may
    // belong to one key when it was split.
    std::vector<int> BatchVertexCounts() {
        std::vector<int> counts;
        for (const auto& [key, objects] : util->batchGOs())
            for (const GoRef& go : objects)
                counts.push_back(
                    go->GetComponent<MeshFilter>()->get_sharedMesh()->get_vertexCount());
        return counts;
    }
    // A maxVertices of 0 means no limit, and layers of -1 has every bit set. The root is both the
    // source searched and the parent of the batches.
    void Build(int maxVertices = 0, bool detach = false, int layers = -1) {
        util->BuildBatches(root.Get(), root->get_transform().Get(), layers, maxVertices, detach,
                           false, true);
    }

    GoRef root;
    ferrox::Ref<OndraEngine::Material> roof, wall;
    // A new fixture object is made for each test, so the build count starts afresh and the first
    // build's names begin with _Batch1.
    ferrox::Ref<ChildrenBatchingUtil> util = ferrox::New<ChildrenBatchingUtil>();
};

TEST_F(ChildrenBatchingTest, TheKeyComparesMaterialAndLightmapAndNamesBoth) {
    struct Case {
        MaterialIdx key;
        std::string text;
    };
    // A negative lightmap index is written as NoLM, while 0 is a real lightmap and gives LM0. A
    // null material still yields a printable name.
    const Case cases[] = {{{roof, 2}, "Roof__LM2"},
                          {{roof, -1}, "Roof__NoLM"},
                          {{wall, 0}, "Wall__LM0"},
                          {{nullptr, 3}, "NullMaterial__LM3"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.key.ToString(), c.text);
    EXPECT_TRUE((MaterialIdx{roof, 2}).Equals(MaterialIdx{roof, 2}));
    EXPECT_FALSE((MaterialIdx{roof, 2}).Equals(MaterialIdx{roof, -1}));
    EXPECT_FALSE((MaterialIdx{roof, 2}).Equals(MaterialIdx{wall, 2}));
    // With no material the lightmap index does not enter the hash: 5 gives 0, not 5 * 997. With a
    // material the two are combined by exclusive or, here with 1994.
    EXPECT_EQ((MaterialIdx{nullptr, 5}).GetHashCode(), 0);
    EXPECT_EQ((MaterialIdx{roof, 2}).GetHashCode(), roof->GetHashCode() ^ (2 * 997));
}

TEST_F(ChildrenBatchingTest, OneMaterialLightmappedAndNotGivesTwoBatches) {
    // The lightmapped child comes first, and its batch is expected first as well.
    auto lit = Child("A", StripMesh(30), roof, 2);
    auto plain = Child("B", StripMesh(30), roof);
    Build();
    // Both names carry the number 1 because it counts builds, not batches within a build.
    EXPECT_EQ(BatchNames(),
              (std::vector<std::string>{"_Batch1__Roof__LM2", "_Batch1__Roof__NoLM"}));
    // Without detaching, the sources keep their renderers, which are only switched off so that
    // nothing is drawn twice.
    EXPECT_FALSE(lit->get_enabled());
    EXPECT_FALSE(plain->get_enabled());
    for (const auto& [key, objects] : util->batchGOs()) {
        auto renderer = objects.front()->GetComponent<MeshRenderer>();
        EXPECT_TRUE(renderer->get_enabled());
        // The batch takes over the index of its key; otherwise the merged geometry would sample
        // the wrong lightmap or none.
        EXPECT_EQ(renderer->get_lightmapIndex(), key._lightmapIdx);
        EXPECT_EQ(renderer->get_sharedMaterial(), roof);
        EXPECT_EQ(objects.front()->get_transform()->get_parent(), root->get_transform());
    }
}

TEST_F(ChildrenBatchingTest, ABatchStaysBelow65535Vertices) {
    for (const char* name : {"A", "B", "C"})
        Child(name, StripMesh(30000), wall);
    Build();
    // 30000 + 30000 = 60000 fits, and a third 30000 would make 90000, so C starts a second batch
    // under the same key.
    EXPECT_EQ(BatchVertexCounts(), (std::vector<int>{60000, 30000}));
}

TEST_F(ChildrenBatchingTest, TheSplitFallsWhereTheSumWouldReach65535) {
    struct Case {
        int second;
        std::vector<int> batches;
    };
    // 65000 + 534 = 65534 still fits in one batch. One vertex more reaches 65535 and the second
    // mesh gets a batch of its own.
    for (const Case& c : {Case{534, {65534}}, Case{535, {65000, 535}}}) {
        SCOPED_TRACE(c.second);
        auto a = Child("A", StripMesh(65000), wall);
        auto b = Child("B", StripMesh(c.second), wall);
        Build();
        EXPECT_EQ(BatchVertexCounts(), c.batches);
        // The root is reused by the next case. Sources of an earlier build can be taken again, so
        // leftovers would add their vertices to the next count.
        util->DestroyBatches();
        OndraEngine::Object::DestroyImmediate(a->get_gameObject().Get());
        OndraEngine::Object::DestroyImmediate(b->get_gameObject().Get());
    }
}

TEST_F(ChildrenBatchingTest, TheLightmapRectangleIsBakedIntoAPrivateCopy) {
    auto shared = StripMesh(6);
    auto renderer = Child("A", shared, roof, 1);
    // The first two numbers scale and the last two shift: (1, 1) becomes (1 * 0.5 + 0.5, 1 * 0.5 +
    // 0) = (1, 0.5).
    renderer->set_lightmapTilingOffset(Vector4(0.5f, 0.5f, 0.5f, 0));
    Build();
    auto filter = renderer->GetComponent<MeshFilter>();
    auto own = filter->get_sharedMesh();
    // The source's filter now points to a mesh of its own. Writing into the shared one would shift
    // the lightmap of every other object using it.
    EXPECT_NE(own, shared);
    const Vector2 mapped = own->get_uv2()[0];
    EXPECT_FLOAT_EQ(mapped.x, 1.0f);
    EXPECT_FLOAT_EQ(mapped.y, 0.5f);
    EXPECT_FLOAT_EQ(shared->get_uv2()[0].y, 1.0f);
    const Vector4 reset = renderer->get_lightmapTilingOffset();
    // Once the rectangle is in the vertices the renderer must not apply it again. The identity (1,
    // 1, 0, 0) adds up to 2, while the rectangle set above adds up to 1.5.
    EXPECT_EQ(reset.x + reset.y + reset.z + reset.w, 2.0f);
    EXPECT_EQ(own->get_vertexCount(), 6);
    EXPECT_EQ(own->GetTriangles(0).Length(), 6);
}

TEST_F(ChildrenBatchingTest, TheBehavioursVertexLimitLeavesLargerMeshesAlone) {
    // The limit is inclusive: 1024 vertices are batched and 1025 are not.
    auto small = Child("Small", StripMesh(1024), wall);
    auto large = Child("Large", StripMesh(1025), wall);
    // The behaviour works through its own _util, so the fixture's utility and the Build helper
    // play no part here.
    auto batching = root->AddComponent<RuntimeChildrenBatching>();
    Frame();
    EXPECT_TRUE(batching->_util->batchGOs().empty()) << "no build until asked";
    batching->BakeMesh();
    // The result is read only after a frame has passed since the request.
    Frame();
    ASSERT_EQ(batching->_util->batchGOs().size(), 1u);
    EXPECT_FALSE(small->get_enabled());
    EXPECT_TRUE(large->get_enabled());
}

// Children sharing meshes, runs broken by another mesh: each child counts with its own mesh.
TEST_F(ChildrenBatchingTest, SharedMeshesInterleavedKeepEachChildsVertexCount) {
    auto small = StripMesh(9), large = StripMesh(30);
    const std::vector<std::pair<const char*, ferrox::Ref<Mesh>>> children = {
        {"S1", small}, {"S2", small}, {"L1", large}, {"S3", small}, {"L2", large}};
    std::vector<ferrox::Ref<MeshRenderer>> renderers;
    for (const auto& [name, mesh] : children)
        renderers.push_back(Child(name, mesh, wall));
    // With a limit of 20 the three 9-vertex children are merged, 3 * 9 = 27, and the two 30-vertex
    // ones stay out.
    Build(20);
    EXPECT_EQ(BatchVertexCounts(), std::vector<int>{27});
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(renderers[i]->get_enabled(), children[i].second.Get() == large.Get())
            << children[i].first;
    // Without a limit the same utility takes all five, 27 + 2 * 30 = 87, including the three whose
    // renderers the first build had switched off.
    Build();
    EXPECT_EQ(BatchVertexCounts(), std::vector<int>{87});
}

// The mask of every layer takes every layer, the highest too; a mask without it leaves it.
TEST_F(ChildrenBatchingTest, TheAllLayersMaskTakesLayer31) {
    struct Case {
        int mask;
        int vertices;
    };
    // Bit 31 is the sign bit of the mask, so -1 includes it and ~(1 << 31) holds bits 0 to 30
    // only. The meshes of 9 and 12 vertices tell the four results apart: 21, 12, 9 and nothing.
    const Case cases[] = {{-1, 21}, {1 << 31, 12}, {~(1 << 31), 9}, {0, 0}};
    Child("Low", StripMesh(9), wall);
    Child("High", StripMesh(12), wall)->get_gameObject()->set_layer(31);
    for (const Case& c : cases) {
        Build(0, false, c.mask);
        // A mask that matches nothing must give no batch at all, not a batch with zero vertices.
        const std::vector<int> expected =
            c.vertices > 0 ? std::vector<int>{c.vertices} : std::vector<int>{};
        EXPECT_EQ(BatchVertexCounts(), expected) << "mask " << c.mask;
    }
}

TEST_F(ChildrenBatchingTest, ASecondBuildReplacesTheFirst) {
    Child("A", StripMesh(9), wall);
    Build();
    ASSERT_EQ(BatchNames(), std::vector<std::string>{"_Batch1__Wall__NoLM"});
    // Both references are taken before the rebuild so that their objects can be checked once the
    // utility has dropped them.
    GoRef first = util->batchGOs().front().second.front();
    ferrox::Ref<Mesh> firstMesh = first->GetComponent<MeshFilter>()->get_sharedMesh();
    Build();
    EXPECT_EQ(BatchNames(), std::vector<std::string>{"_Batch2__Wall__NoLM"});
    EXPECT_FALSE(OndraEngine::IsAlive(first));
    // The merged mesh is an object of its own and must be destroyed with its batch, or each
    // rebuild would leave one behind.
    EXPECT_FALSE(OndraEngine::IsAlive(firstMesh));
    EXPECT_EQ(util->batchGeneration(), 2);
    util->DestroyBatches();
    EXPECT_TRUE(util->batchGOs().empty());
    // Only the source A is left under the root, which shows that the batch object went too.
    EXPECT_EQ(root->get_transform()->get_childCount(), 1);
}

TEST_F(ChildrenBatchingTest, LayersOutsideTheMaskStayAndDetachedSourcesLoseRendererAndFilter) {
    auto kept = Child("Kept", StripMesh(9), wall);
    kept->get_gameObject()->set_layer(5);
    auto taken = Child("Taken", StripMesh(9), wall);
    auto bare = GameObject::New(S("NoRenderer").Get());
    bare->get_transform()->SetParent(root->get_transform().Get(), false);
    // This filter's object is on a layer the mask lets through, so only the lack of a renderer
    // keeps it out of the batch.
    bare->AddComponent<MeshFilter>()->set_sharedMesh(StripMesh(9).Get());
    // The object is fetched beforehand because detaching destroys the renderer through which it is
    // reached.
    GoRef takenObject = taken->get_gameObject();
    // The mask has every bit but 5, which leaves out the object on that layer; detach is on.
    Build(0, true, ~(1 << 5));
    EXPECT_EQ(BatchVertexCounts(), std::vector<int>{9});
    EXPECT_TRUE(kept->get_enabled());
    EXPECT_FALSE(OndraEngine::IsAlive(taken));
    EXPECT_FALSE(OndraEngine::IsAlive(takenObject->GetComponent<MeshFilter>()));
    EXPECT_TRUE(OndraEngine::IsAlive(takenObject));
    // A filter without a renderer is left alone.
    EXPECT_TRUE(OndraEngine::IsAlive(bare->GetComponent<MeshFilter>()));
}

TEST_F(ChildrenBatchingTest, SeveralSourcesGoIntoOneBuild) {
    auto other = GameObject::New(S("Annex").Get());
    other->get_transform()->SetParent(root->get_transform().Get(), false);
    Child("A", StripMesh(9), wall);
    auto go = GameObject::New(S("B").Get());
    go->get_transform()->SetParent(other->get_transform().Get(), false);
    go->AddComponent<MeshFilter>()->set_sharedMesh(StripMesh(12).Get());
    go->AddComponent<MeshRenderer>()->set_sharedMaterial(wall.Get());
    auto sources = ferrox::ArrayRef<GoRef>::New(2);
    // The first source carries its mesh itself and the second holds it on a child, so a source
    // counts together with what is below it: 9 + 12 = 21.
    sources[0] = root->get_transform()->Find(S("A").Get())->get_gameObject();
    sources[1] = other;
    util->BuildBatches(sources, root->get_transform().Get(), -1, 0, false, false, true);
    EXPECT_EQ(BatchVertexCounts(), std::vector<int>{21});
}

TEST_F(ChildrenBatchingTest, MissingSourcesOrTargetAreRefusedAndEmptySlotsSkipped) {
    Child("A", StripMesh(9), wall);
    Build();
    GoRef first = util->batchGOs().front().second.front();
    // Each call lacks one required argument and must raise before the old batches are touched.
    for (auto call : std::initializer_list<std::function<void()>>{
             [&] {
                 util->BuildBatches(nullptr, root->get_transform().Get(), -1, 0, false, false,
                                    true);
             },
             [&] { util->BuildBatches(root.Get(), nullptr, -1, 0, false, false, true); }})
        EXPECT_NE(Raised(call).find("ArgumentNullException"), std::string::npos);
    // The refused calls left the first build as it was.
    EXPECT_TRUE(OndraEngine::IsAlive(first));
    // A refused call does not use up a build number, so the accepted one below becomes the second.
    EXPECT_EQ(util->batchGeneration(), 1);

    // Slot 0 stays null and is passed over, while the root in slot 1 is still batched.
    auto sources = ferrox::ArrayRef<GoRef>::New(2);
    sources[1] = root;
    util->BuildBatches(sources, root->get_transform().Get(), -1, 0, false, false, true);
    EXPECT_EQ(BatchNames(), std::vector<std::string>{"_Batch2__Wall__NoLM"});
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Utils
