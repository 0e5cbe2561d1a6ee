/*
 * Tests cutting obstacles out of the navigation mesh, from single polygons up to a whole tile.
 * NavMeshCarving::BuildHull turns an obstacle into a set of planes in the tile's frame, CarveMesh
 * cuts its polygons by such hulls and keeps the convex rest, and Finish drops spare vertices and
 * links neighbours. BuildTileData then packs the result as tile data, and NavMeshCarving::Carve
 * does the whole job on a live mesh. The first tests use CarveMesh and hulls alone; the last ones
 * load real tiles and need an engine world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../NavRuntime/tests/NavTestMeshes.h"
#include "NavMesh/CarveMesh.h"
#include "NavMesh/NavMeshCarving.h"
#include "NavMesh/NavMeshModule.h"
#include "NavMesh/NavRuntime/NavMeshQuery.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"

namespace TARNWICK_TEST_UNIT {

// Corners in the order (x0, z0), (x0, z1), (x1, z1), (x1, z0), flat at y = 0.
std::vector<CarveVec> square(float x0, float z0, float x1, float z1) {
    return {{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}};
}

// A box hull (all six planes) around [min, max].
CarveHull box(float x0, float y0, float z0, float x1, float y1, float z1) {
    CarveHull h;
    // A point is inside where n . p + d <= 0 for all planes. The first one gives -x + x0 <= 0, so
    // x >= x0; the second gives x - x1 <= 0, so x <= x1.
    h.planes = {{-1, 0, 0, x0}, {1, 0, 0, -x1}, {0, -1, 0, y0},
                {0, 1, 0, -y1}, {0, 0, -1, z0}, {0, 0, 1, -z1}};
    return h;
}

void addSquare(CarveMesh& m, float x0, float z0, float x1, float z1, int source) {
    // The indices count on AddVertex appending each corner in turn, so adjoining squares get
    // separate vertices even where their corners coincide.
    const uint16_t base = static_cast<uint16_t>(m.GetVertices().size());
    for (const CarveVec& v : square(x0, z0, x1, z1))
        m.AddVertex(v);
    const uint16_t idx[4] = {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 3)};
    m.AddPolygon(idx, source, 4);
}

TEST(CarveMesh, QuantumAndWelding) {
    CarveMesh m;
    m.Init(0.001953125f);
    EXPECT_EQ(m.GetQuantum(), 1.0f / 512.0f);
    const float q = m.GetQuantum();
    EXPECT_EQ(m.WeldVertex({0.26f * q, 0, 0}), m.WeldVertex({0.49f * q, 0, 0}));
    // 0.26 and 0.49 of a quantum share a vertex though they are 0.23 apart, while 0.49 and 0.51
    // don't, though only 0.02 apart. Welding goes by grid cell and not by distance, with a cell
    // border at half a quantum.
    EXPECT_NE(m.WeldVertex({0.49f * q, 0, 0}), m.WeldVertex({0.51f * q, 0, 0}));
    EXPECT_EQ(m.GetVertices().size(), 2u);
}

TEST(CarveMesh, AStepWithoutAGridTakesTheUnitQuantum) {
    // A usable step is turned into a whole number of quanta per unit: 1 / 0.3 = 3.33 gives 3,
    // hence 1/3. For 1e-12 the number is held at 2^30. Zero, negative and NaN steps, and steps of
    // one or more, end at 1.
    const struct {
        float step, quantum;
    } cases[] = {
        {0.0f, 1.0f}, {-0.5f, 1.0f},       {std::nanf(""), 1.0f},          {2.0f, 1.0f},
        {1.0f, 1.0f}, {0.3f, 1.0f / 3.0f}, {1e-12f, 1.0f / 1073741824.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        CarveMesh m;
        m.Init(c.step);
        EXPECT_FLOAT_EQ(m.GetQuantum(), c.quantum);
    }
}

TEST(CarveMesh, MissCoverAndCut) {
    CarveMesh m;
    m.Init(1.0f / 512);
    addSquare(m, 0, 0, 4, 4, 7);
    // A hull that touches nothing returns false and leaves the polygon as it was, its mark still
    // 0.
    EXPECT_FALSE(m.Carve({box(10, -1, 10, 12, 1, 12)}));
    ASSERT_EQ(m.GetPolygons().size(), 1u);
    EXPECT_EQ(m.GetPolygons()[0].mark, 0);
    EXPECT_EQ(m.GetSources()[0], 7);

    // A hull across the +x edge: the rest is covered by created convex pieces.
    EXPECT_TRUE(m.Carve({box(3, -1, 1, 5, 1, 3)}));
    ASSERT_FALSE(m.GetPolygons().empty());
    double area = 0;
    for (size_t i = 0; i < m.GetPolygons().size(); ++i) {
        const CarvePoly& p = m.GetPolygons()[i];
        // Mark 1 tells pieces made by a cut from untouched polygons, and each piece inherits the
        // source number of the polygon it came from.
        EXPECT_EQ(p.mark, 1);
        EXPECT_EQ(m.GetSources()[i], 7);
        EXPECT_LE(p.vertCount, 6);
        // The shoelace sum gives twice the signed area; the absolute value makes the check
        // independent of the winding. Pieces with almost no area are refused, as they would add
        // nothing but bad edges.
        double a = 0;
        for (int k = 0; k < p.vertCount; ++k) {
            const CarveVec& u = m.GetVertices()[p.verts[k]];
            const CarveVec& w = m.GetVertices()[p.verts[(k + 1) % p.vertCount]];
            a += double(u.x) * w.z - double(w.x) * u.z;
        }
        EXPECT_GT(std::fabs(a), 1e-6);
        area += std::fabs(a) / 2;
    }
    // The hull reaches x = 5 but the square ends at x = 4, so only x 3 to 4 and z 1 to 3 are lost.
    // The sum would also miss 14 if pieces overlapped or left gaps.
    EXPECT_NEAR(area, 16.0 - 2.0, 1e-3); // the square less the 1 x 2 bite

    m.Finish();
    std::vector<int> used(m.GetVertices().size(), 0);
    int shared = 0;
    for (const CarvePoly& p : m.GetPolygons())
        for (int k = 0; k < p.vertCount; ++k) {
            used[p.verts[k]] = 1;
            shared += p.neighbours[k] != 0;
        }
    for (int u : used)
        EXPECT_EQ(u, 1);
    // A single piece would have no inner edge to share, so links are expected only from two pieces
    // up.
    if (m.GetPolygons().size() > 1) {
        EXPECT_GT(shared, 0);
    }

    // A hull over everything removes it without pieces.
    CarveMesh all;
    all.Init(1.0f / 512);
    addSquare(all, 0, 0, 4, 4, 1);
    EXPECT_TRUE(all.Carve({box(-1, -1, -1, 5, 1, 5)}));
    EXPECT_TRUE(all.GetPolygons().empty());
}

TEST(CarveMesh, MergesOnlyConvexPairs) {
    const std::vector<CarveVec> a = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    const std::vector<CarveVec> b = {{0, 0, 0}, {1, 0, 1}, {1, 0, 0}};
    std::vector<CarveVec> merged;
    // The triangles share the diagonal from (0, 0) to (1, 1). Of their six corners two pairs
    // coincide, which leaves the four of a unit square.
    ASSERT_TRUE(CarveMesh::TryMergeConvexPolygons(a, b, merged));
    EXPECT_EQ(merged.size(), 4u);
    // Folding back into a straight corner: no merge.
    const std::vector<CarveVec> c = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}};
    // The second outline has all three points on the line x = z, so it encloses no area and adds a
    // corner that folds back.
    EXPECT_FALSE(CarveMesh::TryMergeConvexPolygons(
        a, std::vector<CarveVec>{{0, 0, 0}, {1, 0, 1}, {0.5f, 0, 0.5f}}, merged));
    (void)c;
}

// Finishing keeps only the vertices the polygons use, numbered by first use, and names the
// polygon across each shared edge (index + 1) in the slot of that edge on both sides.
TEST(CarveMesh, FinishCompactsVerticesAndLinksSharedEdges) {
    CarveMesh m;
    m.Init(1.0f / 512);
    for (const CarveVec& v : std::vector<CarveVec>{
             {9, 0, 9}, {0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}) // vertex 0 is unused
        ASSERT_TRUE(m.AddVertex(v));
    // Old vertices 1, 2, 3 are met first and become 0, 1, 2; the second polygon then brings in 4,
    // which becomes 3. The unused vertex 0 disappears.
    const uint16_t first[] = {1, 2, 3};
    const uint16_t second[] = {1, 3, 4};
    m.AddPolygon(first, 5, 3);
    m.AddPolygon(second, 6, 3);
    m.Finish();
    ASSERT_EQ(m.GetVertices().size(), 4u);
    EXPECT_EQ(m.GetVertices()[0].z, 0.0f);
    EXPECT_EQ(m.GetVertices()[3].x, 1.0f);
    EXPECT_EQ(m.GetVertices()[3].z, 0.0f);
    const CarvePoly& a = m.GetPolygons()[0];
    const CarvePoly& b = m.GetPolygons()[1];
    EXPECT_EQ(a.verts[0], 0);
    EXPECT_EQ(b.verts[2], 3);
    // The edge 3 -> 1 of the first (slot 2) is the edge 1 -> 3 of the second (slot 0).
    const uint16_t none[] = {0, 0};
    // Neighbours are stored as index + 1 so that 0 can mean an open edge: 2 names polygon 1, and 1
    // names polygon 0.
    EXPECT_EQ(a.neighbours[2], 2);
    EXPECT_EQ(b.neighbours[0], 1);
    EXPECT_EQ(std::vector<uint16_t>(a.neighbours, a.neighbours + 2),
              std::vector<uint16_t>(none, none + 2));
    EXPECT_EQ(std::vector<uint16_t>(b.neighbours + 1, b.neighbours + 3),
              std::vector<uint16_t>(none, none + 2));
    EXPECT_EQ(m.GetSources(), (std::vector<int32_t>{5, 6}));
}

TEST(CarveMesh, StopsWhenVertexIndicesRunOut) {
    CarveMesh m;
    m.Init(1.0f / 512);
    for (int i = 0; i < CarveMesh::kMaxVertices; ++i)
        ASSERT_TRUE(m.AddVertex({float(i % 256), 0, float(i / 256)}));
    // The same point as the first vertex is refused too: AddVertex doesn't look for an existing
    // one to reuse, and the refusal marks the mesh as full.
    EXPECT_FALSE(m.AddVertex({0, 0, 0}));
    EXPECT_TRUE(m.IsFull());
    EXPECT_FALSE(m.Carve({box(0, -1, 0, 1, 1, 1)}));
}

TEST(NavCarving, HullPlanes) {
    NavCarveObstacle o{};
    o.axes[0][0] = 1;
    o.axes[1][1] = 1;
    o.axes[2][2] = 1;
    o.halfExtents[0] = o.halfExtents[1] = o.halfExtents[2] = 0.5f;
    const float c[3] = {0, 0, 0};
    CarveHull h;
    ASSERT_TRUE(NavMeshCarving::BuildHull(o, c, 0.5f, 2.0f, h));
    EXPECT_EQ(h.planes.size(), 6u);
    // A turn of 45 degrees about y: s is 0.7071, so the axes (s, 0, s) and (-s, 0, s) keep unit
    // length. The turned box needs four planes more than the upright one.
    const float s = std::sqrt(0.5f);
    o.axes[0][0] = s;
    o.axes[0][2] = s;
    o.axes[2][0] = -s;
    o.axes[2][2] = s;
    ASSERT_TRUE(NavMeshCarving::BuildHull(o, c, 0.5f, 2.0f, h));
    EXPECT_EQ(h.planes.size(), 10u);
    // With a zero up axis the box has no volume to bound, so no hull is built.
    o.axes[1][1] = 0;
    EXPECT_FALSE(NavMeshCarving::BuildHull(o, c, 0.5f, 2.0f, h));
}

TEST(NavCarving, HullsGrowByTheAgentSidewaysAndDownwardOnly) {
    // A unit box centred at (3, 1, 0) with a tile centre at (1, 0, 0); agent radius 0.5 and
    // height 2. Sideways the hull reaches 0.5 + 0.5 from the box's centre, down 0.5 + 2, up 0.5.
    NavCarveObstacle o{};
    o.axes[0][0] = o.axes[1][1] = o.axes[2][2] = 1;
    o.position[0] = 3;
    o.position[1] = 1;
    o.halfExtents[0] = o.halfExtents[1] = o.halfExtents[2] = 0.5f;
    for (int k = 0; k < 3; ++k) {
        o.boundsMin[k] = o.position[k] - 0.5f;
        o.boundsMax[k] = o.position[k] + 0.5f;
    }
    // The centre lies away from the origin so that a hull left in world coordinates would fail the
    // probes below.
    const float centre[3] = {1, 0, 0};
    CarveHull hull;
    ASSERT_TRUE(NavMeshCarving::BuildHull(o, centre, 0.5f, 2.0f, hull));
    const auto inside = [&](float x, float y, float z) {
        // World point, turned into the tile's frame.
        const float p[3] = {x - centre[0], y - centre[1], z - centre[2]};
        for (const CarvePlane& plane : hull.planes)
            if (plane.nx * p[0] + plane.ny * p[1] + plane.nz * p[2] + plane.d > 1e-5f)
                return false;
        return true;
    };
    // Each pair of probes lies 0.1 to either side of a face: x = 4 and x = 2, z = 1 and z = -1,
    // the lower face at 1 - 2.5 = -1.5 and the upper one at 1 + 0.5 = 1.5.
    const struct {
        float x, y, z;
        bool in;
    } cases[] = {
        {3.9f, 1, 0, true}, {4.1f, 1, 0, false},  {2.1f, 1, 0, true},  {1.9f, 1, 0, false},
        {3, 1, 0.9f, true}, {3, 1, -1.1f, false}, {3, -1.4f, 0, true}, {3, -1.6f, 0, false},
        {3, 1.4f, 0, true}, {3, 1.6f, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(inside(c.x, c.y, c.z), c.in) << c.x << " " << c.y << " " << c.z;
}

class NavCarvingWorld : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions o;
        o.modules = {&NavMeshModule()};
        return o;
    }
};

TEST_F(NavCarvingWorld, TooManyPolygonsKeepThePristineTile) {
    EngineLogCapture log;
    CarveMesh m;
    m.Init(1.0f / 512);
    // One square more than the limit of 4096. Their corners aren't welded, so this also uses 4 x
    // 4097 = 16388 vertices.
    for (int i = 0; i < 4097; ++i)
        addSquare(m, float(i), 0, float(i) + 1, 1, 0);
    navtest::TileSpec t;
    const std::vector<uint8_t> blob =
        navtest::buildTileSet(navtest::SetSpec{}, {navtest::buildTile(t)});
    dtNavMesh* mesh = dtNavMesh::create();
    ASSERT_EQ(mesh->loadTileSet(blob.data(), blob.size()), NAV_SUCCEEDED);
    int size = -1;
    const float center[3] = {5, 0, 5};
    EXPECT_EQ(NavMeshCarving::BuildTileData(size, m, mesh->tileAt(0), center), nullptr);
    EXPECT_EQ(log.CountExact(
                  "NavMesh carving failed. Too many polygons created (4097 where maximum is 4096)"),
              1);
    dtNavMesh::destroy(mesh);
}

TEST_F(NavCarvingWorld, CarvedTileKeepsItsIdAndLinks) {
    navtest::TileSpec a;
    a.cells = 2;
    a.offMesh.push_back({{2.5f, 0, 2.5f}, {7.5f, 0, 7.5f}});
    navtest::TileSpec b = a;
    b.offMesh.clear();
    b.x = 1;
    const std::vector<uint8_t> blob =
        navtest::buildTileSet(navtest::SetSpec{}, {navtest::buildTile(a), navtest::buildTile(b)});
    dtNavMesh* mesh = dtNavMesh::create();
    ASSERT_EQ(mesh->loadTileSet(blob.data(), blob.size()), NAV_SUCCEEDED);
    const dtMeshTile* tile = mesh->lookupTile(0, 0, 0);
    // The id is taken before the carve, because carving replaces the tile's data; afterwards the
    // tile is looked up again by its grid place.
    const dtTileId id = mesh->encodeTileId(tile);
    NavCarveObstacle o{};
    o.axes[0][0] = o.axes[1][1] = o.axes[2][2] = 1;
    // The obstacle stands at (7.5, 2.5), away from both link ends at (2.5, 2.5) and (7.5, 7.5), so
    // the link has ground left to attach to.
    o.position[0] = 7.5f;
    o.position[2] = 2.5f;
    o.halfExtents[0] = o.halfExtents[1] = o.halfExtents[2] = 0.5f;
    for (int k = 0; k < 3; ++k) {
        o.boundsMin[k] = o.position[k] - 0.5f;
        o.boundsMax[k] = o.position[k] + 0.5f;
    }
    NavMeshCarving::Carve(tile, *mesh, {o});
    const dtMeshTile* carved = mesh->lookupTile(0, 0, 0);
    ASSERT_NE(carved, nullptr);
    EXPECT_EQ(mesh->encodeTileId(carved), id);
    EXPECT_GT(carved->header->polyCount, 5);
    // A carved tile has no bounding volume tree, so the query below must find polygons without
    // one.
    EXPECT_EQ(carved->header->bvNodeCount, 0);
    // A point inside the obstacle is no longer on any polygon; the link still has both ends.
    dtNavMeshQuery* q = dtNavMeshQuery::create(mesh, 256);
    dtPolyId ref = 0;
    // The search box reaches only 0.05 sideways, far less than the obstacle's half width of 0.5,
    // so it can't touch the rim of the hole.
    const float inside[3] = {7.5f, 0, 2.5f}, ext[3] = {0.05f, 1, 0.05f};
    q->findNearestPoly(inside, ext, dtQueryFilter(), &ref, nullptr);
    EXPECT_EQ(ref, 0u);
    // Off-mesh polygons start at offMeshBase, so this is the tile's one link. Its list of links
    // ends at NAV_LINK_NONE and should hold one entry for each end.
    const dtTilePoly& link = carved->polys[carved->header->offMeshBase];
    int ends = 0;
    for (uint32_t l = link.firstLink; l != NAV_LINK_NONE; l = carved->links[l].next)
        ++ends;
    EXPECT_EQ(ends, 2);
    // The neighbour's border links reach the carved tile again.
    const dtMeshTile* nb = mesh->lookupTile(1, 0, 0);
    bool linked = false;
    for (int p = 0; p < nb->header->polyCount; ++p)
        for (uint32_t l = nb->polys[p].firstLink; l != NAV_LINK_NONE; l = nb->links[l].next)
            linked |= mesh->decodeTileIndex(nb->links[l].target) == mesh->decodeTileIndex(id);
    EXPECT_TRUE(linked);
    // The query works on the mesh, so it goes first.
    dtNavMeshQuery::destroy(q);
    dtNavMesh::destroy(mesh);
}

} // namespace TARNWICK_TEST_UNIT
