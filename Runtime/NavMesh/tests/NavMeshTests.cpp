/*
 * Runs NavMesh assets, the height query, the manager and the layer table in a world that has the
 * navigation module. A mesh is made in two stages: Fill stores tile bytes in the asset, and Create
 * then turns those bytes into the run-time mesh, its query and, for some meshes, a height query,
 * so Fill has to come first. The manager test passes these objects to LoadNavMesh and steps a
 * crowd over them. The serialization tests write an object to a byte vector, check values at fixed
 * offsets and read the bytes back into a second object.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "../NavRuntime/tests/NavTestMeshes.h"
#include "NavMesh/NavMesh.h"
#include "NavMesh/NavMeshLayers.h"
#include "NavMesh/NavMeshManager.h"
#include "NavMesh/NavMeshModule.h"
#include "NavMesh/NavRuntime/NavCrowd.h"
#include "NavMesh/NavRuntime/NavMeshQuery.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"
#include "Player/PlayerLoop.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTree.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Testing/EngineWorld.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"

namespace TARNWICK_TEST_UNIT {

using navtest::SetSpec;
using navtest::TileSpec;

// The tests reach the manager through GetNavMeshManager, which the navigation module provides, so
// the module has to be in the world's options.
class NavMeshWorld : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions o;
        o.modules = {&NavMeshModule()};
        return o;
    }
    // Meshes come from CreateObjectFromClassID and are released through DestroySingleObject, so
    // the unique_ptr must not fall back on plain delete.
    struct Deleter {
        void operator()(NavMesh* m) const { DestroySingleObject(m); }
    };
    using NavMeshPtr = std::unique_ptr<NavMesh, Deleter>;
    // The mesh comes back without tile data. Calling Create on it in that state gives no run-time
    // mesh.
    static NavMeshPtr Make() {
        return NavMeshPtr(static_cast<NavMesh*>(
            CreateObjectFromClassID(NavMesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    }
    // Replaces the asset's whole data block with a set made of the given tiles. Only the bytes
    // change here; the run-time objects follow when Create or AwakeFromLoad is called.
    static void Fill(NavMesh& mesh, const std::vector<TileSpec>& tiles) {
        std::vector<std::vector<uint8_t>> data;
        for (const TileSpec& t : tiles)
            data.push_back(navtest::buildTile(t));
        mesh.GetMeshData() = navtest::buildTileSet(SetSpec{}, data);
    }
};

TEST_F(NavMeshWorld, TheModuleFillsTheNavigationSlot) {
    ASSERT_NE(GetNavMeshManager(), nullptr);
    // The slot is called on the next line, and a call through a null pointer would crash the test
    // run, hence ASSERT and not EXPECT.
    ASSERT_NE(GetPlayerLoopCallbacks().slots[kNavigationUpdate], nullptr);
    GetPlayerLoopCallbacks().slots[kNavigationUpdate](); // no mesh: nothing happens
}

TEST_F(NavMeshWorld, CreateBuildsTheRunTimeObjects) {
    // Capture starts before the first Create, so the error counts below cover all the meshes of
    // this test.
    EngineLogCapture log;
    NavMeshPtr emptyPtr = Make();
    NavMesh& empty = *emptyPtr;
    empty.Create();
    // Having no data is not an error: the count of 1 checked after the broken mesh shows that this
    // one logged nothing.
    EXPECT_EQ(empty.GetNavMesh(), nullptr);

    NavMeshPtr badPtr = Make();
    NavMesh& bad = *badPtr;
    TileSpec t;
    Fill(bad, {t});
    // Changing the first byte of the set is enough for Create to reject it, which leaves no mesh
    // and logs one error.
    bad.GetMeshData()[0] = 'X';
    bad.Create();
    EXPECT_EQ(bad.GetNavMesh(), nullptr);
    EXPECT_EQ(log.CountExact("Creating NavMesh failed"), 1);

    // Detail triangles and no terrains: no height query.
    NavMeshPtr detailPtr = Make();
    NavMesh& detail = *detailPtr;
    // The same spec is reused for the mesh without detail below, so this climb also sets the
    // offset expected there: 1.05 x 0.4 = 0.42.
    t.walkableClimb = 0.4f;
    Fill(detail, {t});
    detail.Create();
    ASSERT_NE(detail.GetNavMesh(), nullptr);
    ASSERT_NE(detail.GetQuery(), nullptr);
    EXPECT_EQ(detail.GetHeightMeshQuery(), nullptr);
    EXPECT_FLOAT_EQ(detail.GetQueryExtents()[0], 0.5f);
    EXPECT_FLOAT_EQ(detail.GetQueryExtents()[1], 2.0f);

    // No detail: a height query with an offset of 1.05 x the climb.
    NavMeshPtr fanPtr = Make();
    NavMesh& fan = *fanPtr;
    t.noDetail = true;
    Fill(fan, {t});
    fan.Create();
    ASSERT_NE(fan.GetHeightMeshQuery(), nullptr);
    EXPECT_FLOAT_EQ(fan.GetHeightMeshQuery()->GetVerticalOffset(), 0.42f);
    // Still the one error from the broken mesh, so the two later meshes were created without a
    // failure.
    EXPECT_EQ(log.CountExact("Creating NavMesh failed"), 1);
}

TEST_F(NavMeshWorld, HeightQueryPrefersTheCloserSurface) {
    NavMeshPtr meshPtr = Make();
    NavMesh& mesh = *meshPtr;
    TileSpec t;
    t.baseHeight = 1.0f;
    Fill(mesh, {t});
    // This tile has detail triangles, which alone would give no height query. One listed heightmap
    // is enough to get one, even with default values.
    mesh.GetHeightmaps().push_back({});
    mesh.Create();
    HeightMeshQuery* heights = mesh.GetHeightMeshQuery();
    ASSERT_NE(heights, nullptr);
    const dtMeshTile* tile = mesh.GetNavMesh()->tileAt(0);
    // The point lies 0.2 above the detail surface, which is at the tile's base height of 1.
    const float p[3] = {2, 1.2f, 2};
    float h = 0;
    // Without a terrain source only the detail triangles answer.
    EXPECT_EQ(heights->getHeight(tile, &tile->polys[0], p, &h), NAV_SUCCEEDED);
    EXPECT_FLOAT_EQ(h, 1.0f);
    // A terrain farther from the point loses; a nearer one wins.
    struct FlatTerrain : NavTerrainHeightServices {
        float height = 0;
        // Gives the same height wherever it is asked, so the position of the listed heightmap
        // plays no part in the result.
        bool GetInterpolatedHeight(int, const float*, const float*, float* out) override {
            *out = height;
            return true;
        }
    } terrain;
    {
        // The service is installed for this block alone. The terrain object is declared outside
        // the block and so outlives the installation.
        ScopedServiceInstall<NavTerrainHeightServices> install(NavTerrainHeightServicesSlot(),
                                                               terrain);
        terrain.height = 5.0f;
        heights->getHeight(tile, &tile->polys[0], p, &h);
        EXPECT_FLOAT_EQ(h, 1.0f);
        // Distance is measured from the point raised by the vertical offset, not from the point
        // itself. From 1.2 the terrain at 1.6 would be 0.4 away and lose to the detail surface at
        // 0.2; with any offset above 0.1 the raised point is nearer to the terrain. The terrain at
        // 5.0 was 3.8 above the point, too far for the offset to make up.
        terrain.height = 1.6f;
        heights->getHeight(tile, &tile->polys[0], p, &h);
        EXPECT_FLOAT_EQ(h, 1.6f);
    }
    // Two terrains under the point at the same distance: the first listed wins.
    struct TwoTerrains : NavTerrainHeightServices {
        // Here q is the point as the query passes it on, already raised by the vertical offset.
        // Answering 0.25 above or below it puts both terrains at the same distance, so distance
        // cannot decide between them.
        bool GetInterpolatedHeight(int terrainData, const float*, const float* q,
                                   float* out) override {
            *out = q[1] + (terrainData == 1 ? 0.25f : -0.25f);
            return true;
        }
    } two;
    {
        ScopedServiceInstall<NavTerrainHeightServices> install(NavTerrainHeightServicesSlot(), two);
        const float high[3] = {2, 9.0f, 2}; // far above the detail surface
        const float raised = high[1] + heights->GetVerticalOffset();
        for (const int first : {1, 2}) {
            mesh.GetHeightmaps().assign(2, HeightmapData{});
            // Passes through both orders: 1 then 2, and 2 then 1, since 3 - first gives the other
            // number. A result that changes with the order shows that the place in the list
            // decides, not the terrain's number or which one is higher.
            mesh.GetHeightmaps()[0].terrainData = first;
            mesh.GetHeightmaps()[1].terrainData = 3 - first;
            EXPECT_EQ(heights->getHeight(tile, &tile->polys[0], high, &h), NAV_SUCCEEDED);
            EXPECT_FLOAT_EQ(h, raised + (first == 1 ? 0.25f : -0.25f)) << first;
        }
        mesh.GetHeightmaps().assign(1, HeightmapData{});
    }
    const float outside[3] = {50, 1, 50};
    EXPECT_EQ(heights->getHeight(tile, &tile->polys[0], outside, &h), NAV_FAILED);
    // The last loop pass left 8.75 plus the offset in h, so reading 1.0 shows that a failed query
    // writes the output too.
    EXPECT_FLOAT_EQ(h, 1.0f);
}

TEST_F(NavMeshWorld, ManagerLoadsStepsAndUnloads) {
    NavMeshManager& manager = *GetNavMeshManager();
    NavMeshPtr meshPtr = Make();
    NavMesh& mesh = *meshPtr;
    TileSpec a, b;
    // Puts the second tile next to the first along x. The goal at x = 17 lies in it, so the member
    // has to cross the tile border.
    b.x = 1;
    Fill(mesh, {a, b});
    mesh.Create();
    // The manager works on the asset's own mesh and not on a copy, as the pointer comparison below
    // shows. That is why it has to drop its crowd once the asset is destroyed.
    manager.LoadNavMesh(mesh.GetNavMesh(), mesh.GetHeightMeshQuery());
    dtAgentCrowd* crowd = manager.GetCrowd();
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(manager.GetNavMesh(), mesh.GetNavMesh());
    // With 2 x 10 x radius equal to 10, the walkable radius of the test tiles is 0.5.
    EXPECT_FLOAT_EQ(crowd->extents()[0], 10.0f); // 2 x 10 x the walkable radius
    EXPECT_EQ(crowd->getAvoidanceParams(1).sectorCount, 5);
    EXPECT_EQ(crowd->getAvoidanceParams(1).refineDepth, 1);
    EXPECT_EQ(crowd->getAvoidanceParams(4).ringCount, 3);
    // The crowd's profiler records nothing.
    for (const int label : {0, 4, 6})
        EXPECT_EQ(manager.GetProfiler().GetAccumulatedTime(label), -1.0f) << label;
    const float start[3] = {2, 0, 2}, goal[3] = {17, 0, 8};
    const int h = crowd->addMember(start, dtMemberParams());
    ASSERT_GE(h, 0);
    // A target is given as a polygon together with a point, so the polygon under the goal has to
    // be found before the request.
    dtPolyId goalPoly = 0;
    crowd->query()->findNearestPoly(goal, crowd->extents(), dtQueryFilter(), &goalPoly, nullptr);
    ASSERT_TRUE(crowd->requestTarget(h, goalPoly, goal));
    manager.Step(0.0f); // paused: nothing moves
    EXPECT_FLOAT_EQ(crowd->member(h).npos[0], 2.0f);
    // 300 steps of 1/30 s are 10 s of simulated time. The straight way is about 16.2 units long
    // (15 in x, 6 in z), which leaves the member time to arrive and settle.
    for (int i = 0; i < 300; ++i)
        manager.Step(1.0f / 30.0f);
    EXPECT_NEAR(crowd->member(h).npos[0], 17.0f, 0.05f);
    // The asset letting go of its mesh unloads the crowd.
    meshPtr.reset();
    EXPECT_EQ(manager.GetCrowd(), nullptr);
    // Loading null when no crowd exists is allowed and leaves the manager without one.
    manager.LoadNavMesh(nullptr, nullptr);
    EXPECT_EQ(manager.GetCrowd(), nullptr);
}

TEST_F(NavMeshWorld, SerializedFormRoundTrips) {
    NavMeshPtr mesh = Make();
    TileSpec t;
    Fill(*mesh, {t});
    mesh->GetMeshData().resize(mesh->GetMeshData().size() + 1); // not a multiple of 4
    // Three different coordinates, so that a swapped axis would show in the checks below.
    mesh->GetHeightmaps().push_back({{1, 2, 3}, 0});
    std::vector<uint8_t> bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        mesh->TransferWrite(write);
        write.GetCachedWriter().CompleteWriting();
    }
    // Name (empty: count 0), the blob's count and bytes padded to 4, then one heightmap of three
    // floats and a reference of two ints.
    const size_t blob = mesh->GetMeshData().size();
    // Rounds up to the next multiple of 4: 101 becomes 104, while 104 stays 104.
    const size_t padded = (blob + 3) & ~size_t(3);
    ASSERT_EQ(bytes.size(), 4 + 4 + padded + 4 + 12 + 8);
    uint32_t count = 0;
    // Bytes 0 to 3 hold the count of the empty name, so the blob's count starts at 4 and its data
    // at 8.
    std::memcpy(&count, &bytes[4], 4);
    EXPECT_EQ(count, blob);
    std::memcpy(&count, &bytes[8 + padded], 4);
    EXPECT_EQ(count, 1u);
    float y = 0;
    std::memcpy(&y, &bytes[8 + padded + 8], 4);
    EXPECT_EQ(y, 2.0f); // x at +4, y at +8

    NavMeshPtr back = Make();
    {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        back->TransferRead(read);
        read.GetCachedReader().End();
    }
    EXPECT_EQ(back->GetMeshData(), mesh->GetMeshData());
    ASSERT_EQ(back->GetHeightmaps().size(), 1u);
    EXPECT_EQ(back->GetHeightmaps()[0].position[2], 3.0f);
    // The extra byte served the padding check. It is taken off again before the mesh is built from
    // this data.
    back->GetMeshData().pop_back();
    // Waking the asset builds the run-time objects by itself; the test makes no call to Create
    // here.
    back->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_NE(back->GetNavMesh(), nullptr);
    EXPECT_NE(back->GetHeightMeshQuery(), nullptr); // terrains listed: a height query
}

TEST_F(NavMeshWorld, LayersDefaultsCostsAndStream) {
    EngineLogCapture log;
    NavMeshLayers* layers = static_cast<NavMeshLayers*>(
        CreateObjectFromClassID(NavMeshLayers::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(layers, nullptr);
    // The costs, names and edit types checked below are the ones Reset puts in place.
    layers->Reset();
    EXPECT_EQ(layers->GetLayerCost(0), 1.0f);
    EXPECT_EQ(layers->GetLayerCost(1), 1.0f);
    EXPECT_EQ(layers->GetLayerCost(2), 2.0f);
    for (unsigned i = 3; i < 32; ++i)
        EXPECT_EQ(layers->GetLayerCost(i), 1.0f);
    EXPECT_EQ(layers->GetLayer(1).name, "Not Walkable");
    EXPECT_EQ(layers->GetLayer(5).editType, 3);
    layers->GetLayer(31).cost = 7.0f;
    EXPECT_EQ(layers->GetLayerCost(31), 7.0f);
    // Valid layers run from 0 to 31. The first index past the end gives a cost of 0 and logs one
    // error, while the valid lookups above log nothing.
    EXPECT_EQ(layers->GetLayerCost(32), 0.0f);
    EXPECT_EQ(log.CountExact("Index out of bounds"), 1);

    std::vector<uint8_t> bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        layers->TransferWrite(write);
        write.GetCachedWriter().CompleteWriting();
    }
    // Layer 0: "Default" (count, 7 bytes, 1 of padding), cost 1, editType 2.
    ASSERT_GE(bytes.size(), 24u);
    uint32_t count = 0;
    std::memcpy(&count, &bytes[0], 4);
    EXPECT_EQ(count, 7u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[4]), 7), "Default");
    float cost = 0;
    int32_t edit = 0;
    // The cost follows the 4-byte count and the name padded from 7 to 8 bytes: 4 + 8 = 12.
    std::memcpy(&cost, &bytes[12], 4);
    std::memcpy(&edit, &bytes[16], 4);
    EXPECT_EQ(cost, 1.0f);
    EXPECT_EQ(edit, 2);
    NavMeshLayers* back = static_cast<NavMeshLayers*>(
        CreateObjectFromClassID(NavMeshLayers::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        back->TransferRead(read);
        read.GetCachedReader().End();
    }
    // The default cost of layer 31 is 1, so the 7 can only have come from the stream.
    EXPECT_EQ(back->GetLayerCost(31), 7.0f);
    EXPECT_EQ(back->GetLayer(2).name, "Jump");
    DestroySingleObject(back);
    DestroySingleObject(layers);
}

TEST_F(NavMeshWorld, LayersTypeTreeNamesAndFlags) {
    NavMeshLayers* layers = static_cast<NavMeshLayers*>(
        CreateObjectFromClassID(NavMeshLayers::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    layers->Reset();
    TypeTree tree;
    TypeTreeBuilder builder(0, tree, layers, sizeof(NavMeshLayers));
    layers->TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Type, "NavMeshLayers");
    // Three built-in layers and 29 user layers. User numbering restarts at 0, so user layer n is
    // layer n + 3 and layer 31 is named "User Layer 28".
    ASSERT_EQ(tree.m_Children.size(), 32u);
    EXPECT_EQ(tree.m_Children.front().m_Name, "Built-in Layer 0");
    EXPECT_EQ(std::next(tree.m_Children.begin(), 2)->m_Name, "Built-in Layer 2");
    EXPECT_EQ(std::next(tree.m_Children.begin(), 3)->m_Name, "User Layer 0");
    EXPECT_EQ(tree.m_Children.back().m_Name, "User Layer 28");
    EXPECT_EQ(tree.m_Children.back().m_Type, "NavMeshLayerData");
    // Meta flag 0x10 where the edit type forbids a change: layer 0 may change its cost only,
    // layer 1 nothing, user layers both; editType itself is always 0x11.
    struct Row {
        const char* path;
        uint32_t flags;
    };
    const Row rows[] = {{"Built-in Layer 0.name", 0x10}, {"Built-in Layer 0.cost", 0},
                        {"Built-in Layer 1.name", 0x10}, {"Built-in Layer 1.cost", 0x10},
                        {"User Layer 4.name", 0},        {"User Layer 4.cost", 0},
                        {"User Layer 4.editType", 0x11}};
    for (const Row& row : rows) {
        // A path is the layer's display name and the field name joined by a dot.
        const TypeTree* node = FindTypeTreeNodeByPath(tree, row.path);
        ASSERT_NE(node, nullptr) << row.path;
        // Only bits 0x10 and 0x01 are compared; other flags on the node do not affect the test.
        EXPECT_EQ(node->m_MetaFlag & 0x11u, row.flags) << row.path;
    }
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "User Layer 4.name")->m_Type, "string");
    DestroySingleObject(layers);
}

} // namespace TARNWICK_TEST_UNIT
