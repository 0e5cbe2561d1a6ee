// The edge and point meshes over real meshes: the drawn edges of quads and triangles (shared
// edges once, the longest edge left out), ribbon width and winding, the squares' corners, the
// 16000-point split, the width threshold, sources without normals, layers and detaching, a
// second build, and the behaviour's build after start and clean-up.
#include "../../../PostProcessing/tests/ScriptHandles.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "EngineApiTest.h"
#include "UI/Shell/Scene/EdgeMeshes.h"
#include "engine-api/Meshes/Mesh.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Shaders/Material.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Utils {
namespace TARNWICK_TEST_UNIT {

using OndraEngine::Color32;
using OndraEngine::GameObject;
using OndraEngine::Mesh;
using OndraEngine::MeshFilter;
using OndraEngine::MeshRenderer;
using OndraEngine::Vector3;
using GoRef = ferrox::Ref<GameObject>;

// Feeds small hand-made meshes to the edge and point builder and compares the generated geometry
// with values worked out by hand. Some tests call its static helpers directly; others hang sources
// under a root object, run Build and inspect the objects listed by edgeMeshGOs and vertexMeshGOs.
// Generated objects become children of their sources, so destroying the root in TearDown takes
// them along. The last test goes through the behaviour component, which builds once frames run.
const Color32 kWhite(255, 255, 255, 255);

// A mesh of the given positions and triangles, every normal (0, 0, -1) unless told otherwise.
ferrox::Ref<Mesh> MakeMesh(const std::vector<Vector3>& points, const std::vector<int>& tris,
                           bool withNormals = true) {
    auto mesh = Mesh::New();
    auto v = ferrox::ArrayRef<Vector3>::New(std::int32_t(points.size()));
    auto n = ferrox::ArrayRef<Vector3>::New(std::int32_t(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        v[std::int32_t(i)] = points[i];
        n[std::int32_t(i)] = Vector3(0, 0, -1);
    }
    // Vertices go in before the triangles that index them. Without withNormals the prepared
    // normals are simply left unset.
    mesh->set_vertices(v);
    if (withNormals)
        mesh->set_normals(n);
    auto t = ferrox::ArrayRef<std::int32_t>::New(std::int32_t(tris.size()));
    for (size_t i = 0; i < tris.size(); ++i)
        t[std::int32_t(i)] = tris[i];
    mesh->set_triangles(t);
    return mesh;
}

// Corners 0 (0, 0), 1 (1, 0), 2 (0, 1) and 3 (1, 1). Both triangles contain the diagonal 1-2, the
// longest edge of each at about 1.41, and both wind so that they agree with the normal (0, 0, -1).
ferrox::Ref<Mesh> UnitQuad() {
    return MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 2, 1, 1, 2, 3});
}

// Keeps the order and direction in which CollectEdges lists the edges, so the expected lists pin
// both down.
std::vector<std::pair<int, int>> Edges(const ferrox::Ref<Mesh>& mesh) {
    std::vector<std::pair<int, int>> out;
    for (const EdgeIdx& e :
         ChildrenEdgeMeshUtil::CollectEdges(mesh->get_triangles(), mesh->get_vertices()))
        out.emplace_back(e._idxA, e._idxB);
    return out;
}

class EdgeMeshesTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        root = GameObject::New(S("Hologram").Get());
        // Created once and shared by all tests of the fixture, while the material around it is new
        // for each test.
        static Shader* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        material = OndraEngine::Material::New(PostProcessingTesting::ScriptShader(shader));
    }
    void TearDown() override {
        if (OndraEngine::IsAlive(root))
            OndraEngine::Object::DestroyImmediate(root.Get());
        EngineApiTest::TearDown();
    }
    // Adds a source under the root and returns its renderer, because the build switches that
    // renderer off or removes it and tests check this.
    ferrox::Ref<MeshRenderer> Child(const char* name, ferrox::Ref<Mesh> mesh) {
        auto go = GameObject::New(S(name).Get());
        go->get_transform()->SetParent(root->get_transform().Get(), false);
        go->AddComponent<MeshFilter>()->set_sharedMesh(mesh.Get());
        auto renderer = go->AddComponent<MeshRenderer>();
        renderer->set_sharedMaterial(material.Get());
        return renderer;
    }
    // A negative width leaves out that kind of mesh. The default layers value of -1 has every bit
    // set, so no layer is masked out.
    void Build(float edgeWidth, float pointWidth, int layers = -1, bool detach = false) {
        util->BuildMeshes(root.Get(), edgeWidth, kWhite, material.Get(), pointWidth, kWhite,
                          material.Get(), layers, true, detach);
    }
    static ferrox::Ref<Mesh> MeshOf(const GoRef& go) {
        return go->GetComponent<MeshFilter>()->get_sharedMesh();
    }

    GoRef root;
    ferrox::Ref<OndraEngine::Material> material;
    ferrox::Ref<ChildrenEdgeMeshUtil> util = ferrox::New<ChildrenEdgeMeshUtil>();
};

TEST_F(EdgeMeshesTest, EdgesAreEqualInEitherOrderAndHashAlike) {
    EXPECT_TRUE((EdgeIdx{3, 7}).Equals(EdgeIdx{7, 3}));
    EXPECT_FALSE((EdgeIdx{3, 7}).Equals(EdgeIdx{3, 8}));
    EXPECT_EQ((EdgeIdx{3, 7}).GetHashCode(), (EdgeIdx{7, 3}).GetHashCode());
    // The larger index is the one multiplied, whichever way round the edge is given: 7 * 997 =
    // 6979, and 6979 ^ 3 = 6976.
    EXPECT_EQ((EdgeIdx{3, 7}).GetHashCode(), (7 * 997) ^ 3);
}

TEST_F(EdgeMeshesTest, TheLongestEdgeOfEachTriangleIsLeftOut) {
    struct Case {
        const char* what;
        ferrox::Ref<Mesh> mesh;
        std::vector<std::pair<int, int>> edges;
    };
    // The quad traced: triangle (0, 2, 1) drops 2-1 and keeps (0, 2) and (1, 0); triangle (1, 2,
    // 3) drops 1-2 and keeps (2, 3) and (3, 1). In the shared edge case each triangle has two
    // equal long sides, and the later one is dropped.
    const Case cases[] = {
        // The quad's outline, no diagonal.
        {"unit quad", UnitQuad(), {{0, 2}, {1, 0}, {2, 3}, {3, 1}}},
        // Legs 3 and 4: the hypotenuse (1, 2) goes.
        {"right triangle",
         MakeMesh({{0, 0, 0}, {3, 0, 0}, {0, 4, 0}}, {0, 1, 2}),
         {{0, 1}, {2, 0}}},
        // Both triangles keep the shared edge, listed (1, 2) and (2, 1): drawn once.
        {"shared edge",
         MakeMesh({{-3, 0.5f, 0}, {0, 0, 0}, {0, 1, 0}, {3, 0.5f, 0}}, {0, 1, 2, 3, 2, 1}),
         {{0, 1}, {1, 2}, {3, 2}}},
        // All three equal: ties go to the later edge (2, 0).
        {"equilateral",
         MakeMesh({{0, 0, 0}, {1, 0, 0}, {0.5f, std::sqrt(0.75f), 0}}, {0, 1, 2}),
         {{0, 1}, {1, 2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Edges(c.mesh), c.edges) << c.what;
    // The result is the position of the longest edge: 0 for first to second point, 1 for second to
    // third, 2 for third to first. Here the lengths are 3, 5 and 4, so 1; in the last case they
    // are 5, about 1.41 and about 4.12, so 0.
    EXPECT_EQ(ChildrenEdgeMeshUtil::MaxLengthEdge({0, 0, 0}, {3, 0, 0}, {0, 4, 0}), 1);
    EXPECT_EQ(ChildrenEdgeMeshUtil::MaxLengthEdge({0, 0, 0}, {1, 1, 0}, {2, 0, 0}), 2);
    EXPECT_EQ(ChildrenEdgeMeshUtil::MaxLengthEdge({0, 0, 0}, {5, 0, 0}, {5, 1, 0}), 2);
    EXPECT_EQ(ChildrenEdgeMeshUtil::MaxLengthEdge({0, 0, 0}, {5, 0, 0}, {4, 1, 0}), 0);
}

TEST_F(EdgeMeshesTest, RibbonsAreTheWidthAskedAndTurnWithTheSurface) {
    Child("Quad", UnitQuad());
    Build(0.1f, -1);
    ASSERT_EQ(util->edgeMeshGOs().size(), 1u);
    EXPECT_TRUE(util->vertexMeshGOs().empty());
    const GoRef edges = util->edgeMeshGOs().front();
    EXPECT_EQ(Text(edges->get_name()), "_Edges");
    EXPECT_EQ(Text(edges->get_transform()->get_parent()->get_name()), "Quad");
    auto mesh = MeshOf(edges);
    auto v = mesh->get_vertices();
    auto n = mesh->get_normals();
    // The quad keeps four edges; a ribbon has four vertices and two triangles, which makes 16
    // vertices and 24 indices.
    ASSERT_EQ(v.Length(), 16);
    auto t = mesh->get_triangles();
    ASSERT_EQ(t.Length(), 24);
    for (int q = 0; q < 4; ++q) {
        // Corners 0 and 1 (and 2 and 3) lie the ribbon's width apart, across its edge.
        const float width = std::sqrt((v[4 * q] - v[4 * q + 1]).sqrMagnitude());
        EXPECT_NEAR(width, 0.1f, 1e-5f) << q;
    }
    // The winding of each ribbon triangle has to agree with the normal stored at its first vertex.
    for (int i = 0; i < t.Length(); i += 3)
        EXPECT_TRUE(
            ChildrenEdgeMeshUtil::TriIndexesDirection(v[t[i]], v[t[i + 1]], v[t[i + 2]], n[t[i]]))
            << "triangle " << i / 3;
}

TEST_F(EdgeMeshesTest, APointSquareLiesAcrossItsNormal) {
    auto positions = ferrox::ArrayRef<Vector3>::New(1);
    auto normals = ferrox::ArrayRef<Vector3>::New(1);
    positions[0] = Vector3(0, 0, 0);
    normals[0] = Vector3(0, 0, 2); // normalized first
    // Passed in as the first point to use and moved on by the call, so repeated calls walk through
    // the points in batches.
    std::int32_t start = 0;
    auto mesh =
        ChildrenEdgeMeshUtil::CreateVertexMesh(positions, normals, 1.0f, 0.5f, kWhite, start);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(start, 1);
    // Reference (1, 0, 0): c1 = (0, 1, 0), c2 = (-1, 0, 0); the centre 0.5 out along the normal.
    const Vector3 want[4] = {{1, -1, 0.5f}, {1, 1, 0.5f}, {-1, -1, 0.5f}, {-1, 1, 0.5f}};
    auto v = mesh->get_vertices();
    ASSERT_EQ(v.Length(), 4);
    // The bound applies to the squared distance, so a corner may be off by up to 0.00001.
    for (int i = 0; i < 4; ++i)
        EXPECT_LT((v[i] - want[i]).sqrMagnitude(), 1e-10f) << i;
    // With start now at 1 the single point is used up, and null tells the caller that there is
    // nothing left to build.
    EXPECT_EQ(ChildrenEdgeMeshUtil::CreateVertexMesh(positions, normals, 1, 0, kWhite, start),
              nullptr);
}

TEST_F(EdgeMeshesTest, FortyThousandPointsMakeThreeMeshes) {
    std::vector<Vector3> points(40000);
    // Rows of 200, so a position tells which source vertex it came from.
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = Vector3(float(i % 200), float(i / 200), 0);
    // One triangle is enough: the squares come from the vertices, whether or not a triangle uses
    // them.
    Child("Cloud", MakeMesh(points, {0, 1, 2}));
    Build(-1, 0.2f);
    std::vector<int> counts;
    for (const GoRef& go : util->vertexMeshGOs()) {
        EXPECT_EQ(Text(go->get_name()), "_Vertexes");
        counts.push_back(MeshOf(go)->get_vertexCount());
    }
    // Four corners a point: 16000 points give 64000 vertices, twice, and the remaining 8000 give
    // 32000. A full mesh still fits 16-bit indices.
    EXPECT_EQ(counts, (std::vector<int>{64000, 64000, 32000}));
    // The third mesh starts at source vertex 32000.
    auto v = MeshOf(util->vertexMeshGOs()[2])->get_vertices();
    // The midpoint of two opposite corners is the square's centre. The normals run along z, so x
    // and y are still those of the source point: vertex 32000 is at (0, 160).
    const Vector3 centre = (v[0] + v[3]) * 0.5f;
    EXPECT_NEAR(centre.x, 32000 % 200, 1e-3f);
    EXPECT_NEAR(centre.y, 32000 / 200, 1e-3f);
}

TEST_F(EdgeMeshesTest, AWidthOfExactlyTheThresholdBuildsNothing) {
    auto renderer = Child("Quad", UnitQuad());
    // A width has to be greater than 0.0001 to produce anything; an equal one counts as none.
    Build(0.0001f, 0.0001f);
    EXPECT_TRUE(util->edgeMeshGOs().empty());
    EXPECT_TRUE(util->vertexMeshGOs().empty());
    EXPECT_FALSE(renderer->get_enabled()) << "the source is still switched off";
}

TEST_F(EdgeMeshesTest, SourcesWithoutNormalsOrOutsideTheMaskAreSkipped) {
    Child("Bare", MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, false));
    auto masked = Child("Masked", UnitQuad());
    masked->get_gameObject()->set_layer(3);
    auto detached = Child("Detached", UnitQuad());
    // Taken before the build, which destroys the renderer that leads to it.
    GoRef detachedObject = detached->get_gameObject();
    // The mask clears bit 3, the layer of the masked quad, and the last argument asks for
    // detaching. Of the three sources just one yields meshes.
    Build(0.1f, 0.1f, ~(1 << 3), true);
    ASSERT_EQ(util->edgeMeshGOs().size(), 1u);
    ASSERT_EQ(util->vertexMeshGOs().size(), 1u);
    EXPECT_EQ(util->edgeMeshGOs().front()->get_transform()->get_parent(),
              detachedObject->get_transform());
    EXPECT_TRUE(masked->get_enabled());
    // Detaching removes the source's renderer and mesh filter but not the object that held them.
    EXPECT_FALSE(OndraEngine::IsAlive(detached));
    EXPECT_FALSE(OndraEngine::IsAlive(detachedObject->GetComponent<MeshFilter>()));
    // The generated objects are children of the object, which stays.
    EXPECT_TRUE(OndraEngine::IsAlive(util->edgeMeshGOs().front()));
}

TEST_F(EdgeMeshesTest, ASecondBuildRemovesTheFirstsObjectsAndMeshes) {
    Child("Quad", UnitQuad());
    Build(0.1f, 0.1f);
    const GoRef edges = util->edgeMeshGOs().front();
    const GoRef points = util->vertexMeshGOs().front();
    // The meshes are held separately because destroying an object does not by itself destroy the
    // mesh it shows.
    const auto edgeMesh = MeshOf(edges), pointMesh = MeshOf(points);
    Build(0.1f, 0.1f);
    EXPECT_FALSE(OndraEngine::IsAlive(edges));
    EXPECT_FALSE(OndraEngine::IsAlive(points));
    EXPECT_FALSE(OndraEngine::IsAlive(edgeMesh));
    EXPECT_FALSE(OndraEngine::IsAlive(pointMesh));
    // The quad is still picked up as a source, although the first build switched its renderer off,
    // and the lists hold the new objects alone.
    EXPECT_EQ(util->edgeMeshGOs().size(), 1u);
    EXPECT_EQ(util->vertexMeshGOs().size(), 1u);
}

TEST_F(EdgeMeshesTest, AMissingTargetIsRefusedAndTheBuildStays) {
    Child("Quad", UnitQuad());
    Build(0.1f, 0.1f);
    const GoRef edges = util->edgeMeshGOs().front();
    // The null target is refused before the earlier build is cleared, so a failed call leaves the
    // existing meshes and lists as they were.
    EXPECT_NE(Raised([&] {
                  util->BuildMeshes(nullptr, 0.1f, kWhite, material.Get(), 0.1f, kWhite,
                                    material.Get(), -1, true, false);
              }).find("ArgumentNullException"),
              std::string::npos);
    EXPECT_TRUE(OndraEngine::IsAlive(edges));
    EXPECT_EQ(util->edgeMeshGOs().size(), 1u);
}

TEST_F(EdgeMeshesTest, TheBehaviourBuildsAfterStartAndCleansUpWhenDestroyed) {
    auto renderer = Child("Quad", UnitQuad());
    auto effect = root->AddComponent<RuntimeEdgeMesh>();
    // Set before the first Frame, because the build that reads these fields runs during the frames
    // and not inside AddComponent.
    effect->edgeWidth = 0.05f;
    effect->edgeMaterial = material;
    Frame();
    Frame();
    ASSERT_EQ(effect->_util->edgeMeshGOs().size(), 1u);
    EXPECT_TRUE(effect->_util->vertexMeshGOs().empty()) << "the default point width builds none";
    EXPECT_FALSE(renderer->get_enabled());
    const GoRef edges = effect->_util->edgeMeshGOs().front();
    // The generated renderer shares the material it was given; no copy is made.
    EXPECT_EQ(edges->GetComponent<MeshRenderer>()->get_sharedMaterial(), material);
    EXPECT_TRUE(edges->GetComponent<MeshRenderer>()->get_enabled());
    // Destroys the component alone. The root and the quad live on, so the ribbon object goes
    // because of the component's own clean-up.
    OndraEngine::Object::DestroyImmediate(effect.Get());
    EXPECT_FALSE(OndraEngine::IsAlive(edges));
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Utils
