// The split tree over a terrain's trees: splitting and injection, camera zones and the back to
// front order of billboard quads, billboard vertices, and the culling walk that sorts trees
// into mesh trees, near billboards and whole billboard leaves.
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Meshes/Mesh.h"
#include "Terrain/ImposterRenderTexture.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TerrainModule.h"
#include "Terrain/TreeNodes.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

// Each test lists trees in the database of one TerrainData, builds a split tree over them with
// BuildTreeNodes, and then inspects the nodes, the billboard meshes or the lists that CullNode
// fills. Trees are stored as fractions of the terrain, and m_At maps them to the world as x = 100
// + 1000u and z = 1000v, so the expected numbers below are mostly world units. Passes and orders
// name a tree by its index in the database, which makes the order of the Add calls part of every
// expectation. A cull pass is thrown away after use, while zone, state and meshes stay on the node
// and carry over to the next cull. The world runs on a null graphics device, so nothing is drawn.
class TreeNodesTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&TerrainModule()};
        options.installServices = [this] {
            // Both device pointers name a member of the fixture, so the uninstall hook has to
            // clear both of them again.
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
        m_At.origin = Vector3f(100, 0, 0);
        m_At.size = Vector3f(1000, 10, 1000);
        // Everything inside: planes facing everywhere at once, far away.
        for (Plane& p : m_AllPlanes)
            p = Plane{Vector3f(0, 0, 0), 1.0f};
    }
    void TearDown() override { m_World.reset(); }

    TreeDatabase& Trees() { return m_Data->GetTreeDatabase(); }
    // Takes x and z as fractions of the terrain, not world units. A tree added after a build is
    // not in the existing nodes until InjectTree or a new BuildTreeNodes brings it in.
    void Add(float x, float z, uint32_t color = 0xFFFFFFFFu) {
        TreeInstance t;
        t.position = Vector3f(x, 0, z);
        t.widthScale = t.heightScale = 1.0f;
        t.color = color;
        t.lightmapColor = 0xFFFFFFFFu;
        t.index = 0;
        Trees().m_TreeInstances.push_back(t);
    }
    // Adds to the caller's counters, which must start at zero. Trees are counted at leaves alone,
    // so the total matches the number added when a split neither loses nor doubles any.
    static void CountLeaves(const TreeNode* n, int& leaves, int& trees) {
        if (n == nullptr)
            return;
        if (n->IsLeaf()) {
            ++leaves;
            trees += int(n->instances.size());
        }
        CountLeaves(n->positive.get(), leaves, trees);
        CountLeaves(n->negative.get(), leaves, trees);
    }

    // Declared before m_World so that it is destroyed after it: members go in reverse order of
    // declaration.
    NullGfxDevice m_Device;
    std::unique_ptr<EngineWorld> m_World;
    TerrainData* m_Data = nullptr;
    TreePlacement m_At;
    Plane m_AllPlanes[6];
};

TEST_F(TreeNodesTest, FiveHundredTreesStayOneLeafFiveHundredAndOneSplit) {
    for (int i = 0; i < 500; ++i)
        Add(float(i) / 1000.0f, 0.5f);
    // The limit is inclusive: 500 trees under a limit of 500 need no split.
    std::unique_ptr<TreeNode> root = BuildTreeNodes(Trees(), m_At, 500);
    EXPECT_TRUE(root->IsLeaf());
    EXPECT_EQ(root->instances.size(), 500u);
    // World x of the trees runs 100 ... 599.
    EXPECT_FLOAT_EQ(root->bounds.center.x - root->bounds.extent.x, 100.0f);
    EXPECT_FLOAT_EQ(root->bounds.center.x + root->bounds.extent.x, 599.0f);
    // World x 1000 widens the bounds to 100 ... 1000 while z stays at 500, so x is the axis to
    // split.
    Add(0.9f, 0.5f);
    root = BuildTreeNodes(Trees(), m_At, 500);
    EXPECT_FALSE(root->IsLeaf());
    EXPECT_EQ(root->normal, Vector3f(1, 0, 0)) << "wider along x";
    int leaves = 0, trees = 0;
    CountLeaves(root.get(), leaves, trees);
    EXPECT_EQ(leaves, 2);
    EXPECT_EQ(trees, 501);
    // 501 trees on one vertical line cannot be split.
    Trees().m_TreeInstances.clear();
    // All of them stand at world (350, 250), so the bounds have no width on either axis. The leaf
    // has to exceed the limit here, as splitting further would never separate the trees.
    for (int i = 0; i < 501; ++i)
        Add(0.25f, 0.25f);
    root = BuildTreeNodes(Trees(), m_At, 500);
    EXPECT_TRUE(root->IsLeaf());
    EXPECT_EQ(root->instances.size(), 501u);
}

TEST_F(TreeNodesTest, InjectionGrowsTheLeafDropsItsMeshAndFailsWhenFull) {
    Add(0.1f, 0.1f);
    Add(0.2f, 0.2f);
    std::unique_ptr<TreeNode> root = BuildTreeNodes(Trees(), m_At, 2);
    TreeCullPass pass;
    pass.at = m_At;
    EnsureLeafBillboardMesh(*root, pass);
    ASSERT_EQ(root->billboardMeshes.size(), 1u);
    // The id is copied because the injection below drops the mesh, and the test then has to look
    // up the old id.
    const int32_t mesh = root->billboardMeshes[0];
    ASSERT_NE(ResolveInstanceID(mesh), nullptr);
    // Two trees at four vertices each.
    EXPECT_EQ(static_cast<Mesh*>(ResolveInstanceID(mesh))->GetVertexCount(), 8);
    Add(0.3f, 0.3f);
    // InjectTree is handed no tree, so the new one must be in the database first. The root stays a
    // leaf although 3 trees exceed the build limit of 2.
    EXPECT_TRUE(InjectTree(*root, m_At, 2));
    EXPECT_EQ(root->instances.size(), 3u);
    EXPECT_EQ(root->state, 0);
    EXPECT_EQ(ResolveInstanceID(mesh), nullptr) << "the leaf's mesh is made again when seen";
    EXPECT_FLOAT_EQ(root->bounds.center.x + root->bounds.extent.x, 400.0f);
    Add(0.4f, 0.4f);
    EXPECT_TRUE(InjectTree(*root, m_At, 2));
    Add(0.5f, 0.5f);
    EXPECT_FALSE(InjectTree(*root, m_At, 2)) << "4 = 2 * limit: rebuild instead";
}

TEST_F(TreeNodesTest, ZonesAndTheBackToFrontOrder) {
    const AABB box{Vector3f(10, 0, 10), Vector3f(5, 1, 5)}; // x and z 5 ... 15
    // Zones count along x within rows of z, the +z row first: zone = column + 3 * row. The last
    // case pins the borders: x = 5 on the low side still counts as outside (column 0), while z =
    // 15 on the high side counts as inside (row 1), giving 3.
    struct Case {
        float x, z;
        int zone;
    } cases[] = {{0, 20, 0},  {10, 20, 1}, {20, 20, 2}, {0, 10, 3}, {10, 10, 4},
                 {20, 10, 5}, {0, 0, 6},   {10, 0, 7},  {20, 0, 8}, {5, 15, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(CameraZone(box, c.x, c.z), c.zone) << c.x << ", " << c.z;
    Add(0.5f, 0.3f);
    Add(0.5f, 0.1f);
    Add(0.5f, 0.2f);
    const std::vector<int> all = {0, 1, 2};
    EXPECT_EQ(BillboardOrder(Trees(), all, 4), (std::vector<int>{0, 1, 2})) << "above: as listed";
    // Camera beyond +z (zone 1, direction (0, 0, 1)): the smallest z, farthest away, first.
    EXPECT_EQ(BillboardOrder(Trees(), all, 1), (std::vector<int>{1, 2, 0}));
    // Zone 7 looks from beyond -z, so the largest z is farthest: 0.3, 0.2, 0.1 are instances 0, 2,
    // 1.
    EXPECT_EQ(BillboardOrder(Trees(), all, 7), (std::vector<int>{0, 2, 1}));
}

TEST_F(TreeNodesTest, BillboardVerticesCarryTheImposterAreaAndCornerOffsets) {
    Add(0.5f, 0.5f, 0xFF804020u); // r 0x20, g 0x40, b 0x80, a 0xFF
    Trees().m_TreeInstances[0].widthScale = 2.0f;
    // The area starts at u 0.25 and is 0.5 wide, so the quad's u runs from 0.25 to 0.75 below.
    const std::vector<ImposterArea> areas = {{0.25f, 0.0f, 0.5f, 1.0f}};
    auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    // No run-time prototypes: unit height, width and top.
    BuildBillboardMesh(*mesh, Trees(), {0}, m_At, areas, true, false);
    ASSERT_EQ(mesh->GetVertexCount(), 4);
    EXPECT_EQ(mesh->GetIndexCount(), 6);
    std::vector<Vector2f> uv0(4), uv1(4);
    mesh->GetUV(0, uv0.data());
    mesh->GetUV(1, uv1.data());
    EXPECT_FLOAT_EQ(uv0[0].x, 0.25f);
    EXPECT_FLOAT_EQ(uv0[0].y, -1.0f); // -0.5 * widthScale * s
    EXPECT_FLOAT_EQ(uv0[3].x, 0.75f);
    EXPECT_FLOAT_EQ(uv0[3].y, 1.0f);
    EXPECT_FLOAT_EQ(uv1[0].x, -1.0f);
    EXPECT_FLOAT_EQ(uv1[0].y, 0.0f); // hw = 0.5 * 1 * 2; bottom 0
    EXPECT_FLOAT_EQ(uv1[3].x, 1.0f);
    EXPECT_FLOAT_EQ(uv1[3].y, 1.0f); // top = T
    std::vector<uint32_t> colors(4);
    mesh->GetColors32(colors.data());
    EXPECT_EQ(colors[2], 0xFF804020u);
    std::vector<Vector3f> positions(4);
    mesh->GetVertexPositions(positions.data());
    // The vertex holds the tree's own place, 100 + 0.5 * 1000 = 600 and 0.5 * 1000 = 500, with no
    // corner offset added: the offsets travel in the second texture coordinates.
    EXPECT_EQ(positions[1], Vector3f(600, 0, 500));
    DestroySingleObject(mesh);
}

TEST_F(TreeNodesTest, TheWalkSortsTreesByDistance) {
    // One leaf with trees at world x 100 + 1000 * u on z = 0.
    for (float u : {0.0f, 0.01f, 0.02f, 0.05f, 0.2f})
        Add(u, 0.0f);
    std::unique_ptr<TreeNode> root = BuildTreeNodes(Trees(), m_At, 500);
    TreeCullPass pass;
    pass.at = m_At;
    // Limits are squared and compared with squared distances: 2500 for trees, 400 for billboards.
    // The trees stand 0, 10, 20, 50 and 200 from the camera.
    pass.sqrTreeDistance = 50.0f * 50.0f;
    pass.sqrBillboardDistance = 20.0f * 20.0f;
    // Nothing in view: only the mesh trees (closer than the limit) still come.
    Plane none[6];
    // With a zero normal the position drops out, so every point lies at -1, outside each plane;
    // m_AllPlanes uses +1 to the opposite effect.
    for (Plane& p : none)
        p = Plane{Vector3f(0, 0, 0), -1.0f};
    const Vector3f camera(100, 0, 0);
    CullNode(root.get(), none, camera, pass);
    EXPECT_EQ(pass.meshTrees, (std::vector<int>{0, 1})) << "at 0 and 10";
    EXPECT_TRUE(pass.nearBillboards.empty());
    // In view: the tree exactly at the limit (20) is a billboard, the one at the tree
    // distance (50) is not drawn, the far one neither.
    pass = TreeCullPass();
    // The new pass has empty lists but has also lost its placement and limits, so they are set
    // again.
    pass.at = m_At;
    pass.sqrTreeDistance = 50.0f * 50.0f;
    pass.sqrBillboardDistance = 20.0f * 20.0f;
    CullNode(root.get(), m_AllPlanes, camera, pass);
    EXPECT_EQ(pass.meshTrees, (std::vector<int>{0, 1}));
    EXPECT_EQ(pass.nearBillboards, (std::vector<int>{2}));
    // The distance is stored on the instance even for a tree too far away to be drawn.
    EXPECT_FLOAT_EQ(Trees().m_TreeInstances[3].temporaryDistance, 2500.0f);
    EXPECT_TRUE(pass.visibleLeaves.empty());
}

TEST_F(TreeNodesTest, DistantLeavesDrawAsOneMeshReorderedOnlyOnAZoneChange) {
    // World x 600 ... 620, z 100 ... 300.
    Add(0.5f, 0.3f);
    Add(0.51f, 0.1f);
    Add(0.52f, 0.2f);
    std::unique_ptr<TreeNode> root = BuildTreeNodes(Trees(), m_At, 500);
    // Each call gets a fresh pass but the same root, so whatever persists between calls is held by
    // the node.
    auto cull = [&](const Vector3f& camera) {
        TreeCullPass pass;
        pass.at = m_At;
        pass.sqrTreeDistance = 1e9f;
        pass.sqrBillboardDistance = 10.0f;
        CullNode(root.get(), m_AllPlanes, camera, pass);
        return pass;
    };
    // Over the leaf horizontally nothing is a whole-leaf billboard.
    TreeCullPass pass = cull(Vector3f(610, 500, 200));
    // The camera is 500 up, yet x 610 and z 200 lie within the leaf, so the horizontal distance is
    // 0. A distance that counted height would have made this a whole-leaf billboard.
    ASSERT_EQ(pass.visibleLeaves.size(), 0u) << "within the billboard limit horizontally";
    pass = cull(Vector3f(610, 0, 900)); // beyond +z, over the leaf's x: zone 1
    ASSERT_EQ(pass.visibleLeaves.size(), 1u);
    EXPECT_EQ(root->zone, 1);
    EXPECT_EQ(root->state, 1);
    ASSERT_EQ(root->billboardMeshes.size(), 1u);
    auto* mesh = static_cast<Mesh*>(ResolveInstanceID(root->billboardMeshes[0]));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetName(), std::string("tree billboard"));
    EXPECT_EQ(mesh->GetHideFlags(), unsigned(kDontSave));
    // Vertices keep the listed order, quad k owning 4k ... 4k+3, and the indices alone carry the
    // drawing order. Quad q in that order starts at index 6q.
    const uint16_t* indices = mesh->GetSubMeshIndices(0);
    // Smallest z first: instance 1 (quad 1), then 2, then 0.
    EXPECT_EQ(indices[0], 4);
    EXPECT_EQ(indices[6], 8);
    EXPECT_EQ(indices[12], 0);
    EXPECT_EQ(indices[5], 7) << "(4k, 4k+1, 4k+2, 4k+2, 4k+1, 4k+3)";
    // Moving within zone 1 keeps the order; the same mesh stays.
    const std::vector<int32_t> ids = root->billboardMeshes;
    cull(Vector3f(615, 0, 950));
    EXPECT_EQ(root->billboardMeshes, ids);
    EXPECT_EQ(root->sortedZone, 1);
    cull(Vector3f(0, 0, 900)); // zone 0
    // x = 0 lies below the leaf's 600 while z stays beyond it, which moves the camera from column
    // 1 to column 0 and forces a new sort.
    EXPECT_EQ(root->sortedZone, 0);
}

TEST_F(TreeNodesTest, AnOversizedLeafIsSplitIntoMeshesDrawnBackToFront) {
    // 16,500 trees on x = 0.5 at distinct z (shuffled), one leaf under a large limit: 66,000
    // vertices, more than one mesh may hold.
    const int n = 16500;
    // 7919 shares no factor with 16,500, so the remainders visit each value from 0 to 16,499 once
    // and no two trees share a z.
    for (int i = 0; i < n; ++i)
        Add(0.5f, 0.1f + 0.5f * float((i * 7919) % n) / float(n));
    std::unique_ptr<TreeNode> root = BuildTreeNodes(Trees(), m_At, 20000);
    ASSERT_TRUE(root->IsLeaf());
    EngineLogCapture log;
    struct Case {
        Vector3f camera;
        int zone;
        bool ascendingZ; // the camera beyond +z: the smallest z (farthest) first
    } cases[] = {{{0, 0, 5000}, 0, true}, {{0, 0, -5000}, 6, false}, {{0, 0, 5000}, 0, true}};
    // The third case repeats the first, so the order is reversed and then restored on the same
    // meshes.
    std::vector<int32_t> ids;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        TreeCullPass pass;
        pass.at = m_At;
        pass.sqrTreeDistance = 1e12f;
        pass.sqrBillboardDistance = 10.0f;
        CullNode(root.get(), m_AllPlanes, c.camera, pass);
        ASSERT_EQ(pass.visibleLeaves.size(), 1u);
        EXPECT_EQ(root->sortedZone, c.zone);
        ASSERT_EQ(root->billboardMeshes.size(), 2u);
        if (ids.empty())
            ids = root->billboardMeshes;
        EXPECT_EQ(root->billboardMeshes, ids) << "the leaf's meshes are written again in place";
        // The first mesh takes 16,000 quads (64,000 vertices, within reach of 16-bit indices) and
        // the second the remaining 500.
        const int quads[2] = {16000, n - 16000};
        // Kept across both meshes, so the order must also hold where one ends and the next begins.
        // When the zone flips, trees therefore change meshes: the first holds the 16,000 smallest
        // z in zone 0 and the 16,000 largest in zone 6.
        float previous = c.ascendingZ ? -1e9f : 1e9f;
        int seen = 0;
        for (size_t m = 0; m < 2; ++m) {
            auto* mesh = static_cast<Mesh*>(ResolveInstanceID(root->billboardMeshes[m]));
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh->GetName(), std::string("tree billboard"));
            ASSERT_EQ(mesh->GetVertexCount(), 4 * quads[m]);
            ASSERT_EQ(mesh->GetIndexCount(), 6 * quads[m]);
            std::vector<Vector3f> positions(size_t(mesh->GetVertexCount()));
            mesh->GetVertexPositions(positions.data());
            const uint16_t* indices = mesh->GetSubMeshIndices(0);
            for (int q = 0; q < quads[m]; ++q) {
                const float z = positions[size_t(indices[6 * q])].z;
                if (c.ascendingZ ? z < previous : z > previous) {
                    ADD_FAILURE() << "quad " << q << " of mesh " << m << " out of order";
                    break;
                }
                previous = z;
                ++seen;
            }
        }
        // A break above leaves the count short, so this also confirms that both meshes were walked
        // to the end.
        EXPECT_EQ(seen, n);
    }
    // The message after << is evaluated on failure only, so front() is not called on an empty log.
    EXPECT_TRUE(log.Logs().empty()) << log.Logs().front().message;
}

} // namespace TARNWICK_TEST_UNIT
