/*
 * Checks obstacles in their two modes, as bodies in the crowd and as boxes cut out of the mesh.
 * With carving off, an obstacle holds a crowd handle, and changes to its transform or velocity
 * reach the crowd at once. With carving on, it gets a record in the carve registry, and the tile
 * itself changes at the next Step. The tests therefore call Step(0.0f) before they look at a
 * carved or restored tile, and compare tiles through TileShape.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Core/BaseObject/EngineMessages.h"
#include "NavMesh/NavMeshCarveRegistry.h"
#include "NavMesh/NavMeshObstacle.h"
#include "NavMesh/NavRuntime/NavCrowd.h"
#include "NavSceneWorld.h"

namespace TARNWICK_TEST_UNIT {

// What carving decides about a tile: its vertices and its polygons' vertices and neighbours
// (the run-time links written into the block depend on insertion order, so they stay out).
std::vector<float> TileShape(const dtMeshTile* tile) {
    std::vector<float> out;
    const dtTileHeader& h = *tile->header;
    out.push_back(float(h.vertCount));
    out.push_back(float(h.polyCount));
    out.insert(out.end(), tile->verts, tile->verts + 3 * h.vertCount);
    for (int p = 0; p < h.polyCount; ++p) {
        const dtTilePoly& poly = tile->polys[p];
        // Only the first vertCount entries of a polygon's arrays are compared; what lies in the
        // unused places does not count.
        out.push_back(float(poly.vertCount));
        for (int k = 0; k < poly.vertCount; ++k) {
            out.push_back(float(poly.verts[k]));
            out.push_back(float(poly.neis[k]));
        }
    }
    return out;
}

class ObstacleWorld : public NavSceneWorld {
protected:
    // Carving is off by default, so with a mesh loaded the obstacle first enters the crowd, and
    // SetCarving(true) then takes it out again.
    NavMeshObstacle* ObstacleAt(float x, float z, bool carve) {
        NavMeshObstacle* o = Add<NavMeshObstacle>(At("Box", x, 0, z), "NavMeshObstacle");
        o->SetCarving(carve);
        return o;
    }
    // Needs a loaded crowd and an obstacle with a handle of 0 or more; one that has left the crowd
    // reports -1.
    const dtCrowdObstacle& CrowdObstacle(const NavMeshObstacle& o) {
        return Manager().GetCrowd()->obstacle(o.GetCrowdHandle());
    }
    NavMeshCarveRegistry& Registry() { return *Manager().GetCarveRegistry(); }
    // Looked up again for each use, because carving rebuilds the tile and a pointer from before it
    // may no longer hold.
    const dtMeshTile* Tile0() { return Mesh().lookupTile(0, 0, 0); }
};

TEST_F(ObstacleWorld, SerializedFieldsDefaultsAndClamps) {
    NavMeshObstacle* o = ObstacleAt(0, 0, false);
    EXPECT_EQ(o->GetRadius(), 0.5f);
    EXPECT_EQ(o->GetHeight(), 2.0f);
    EXPECT_FALSE(o->GetCarving());
    // A threshold of its own choosing and carving switched on make the last two fields differ from
    // what the other fields hold.
    o->SetMoveThreshold(0.25f);
    o->SetCarving(true);
    std::vector<uint8_t> bytes = Write(*o);
    // Behaviour (reference 8, enabled 1, padding 3), three floats and the bool, unpadded.
    ASSERT_EQ(bytes.size(), 12u + 12u + 1u);
    float f[3];
    std::memcpy(f, &bytes[12], sizeof(f));
    EXPECT_EQ(f[0], 0.5f);
    EXPECT_EQ(f[1], 2.0f);
    EXPECT_EQ(f[2], 0.25f);
    EXPECT_EQ(bytes[24], 1);

    NavMeshObstacle* b = ObstacleAt(0, 0, false);
    std::vector<uint8_t> own = Write(*b);
    // Covers both cases below the limit: a negative radius and a height of exactly zero. Each is
    // raised to 1e-5, so neither size can end up as zero.
    const float bad[3] = {-1.0f, 0.0f, -3.0f};
    std::memcpy(&own[12], bad, sizeof(bad));
    own[24] = 1;
    Read(*b, own);
    b->CheckConsistency();
    EXPECT_EQ(b->GetRadius(), 1e-5f);
    EXPECT_EQ(b->GetHeight(), 1e-5f);
    EXPECT_TRUE(b->GetCarving());
    // The setter applies the same lower limit as CheckConsistency.
    b->SetRadius(-2.0f);
    EXPECT_EQ(b->GetRadius(), 1e-5f);
    b->Reset();
    EXPECT_EQ(b->GetRadius(), 0.5f);
    EXPECT_FALSE(b->GetCarving());
    // The physics step sends it the body's velocity.
    EXPECT_NE(b->GetGameObjectPtr()->GetSupportedMessages() & kHasOnDidVelocityChange, 0u);
}

TEST_F(ObstacleWorld, CrowdObstacleFollowsTransformScaleAndVelocity) {
    NavMeshObstacle* early = ObstacleAt(4, 4, false);
    EXPECT_EQ(early->GetCrowdHandle(), -1); // no mesh yet
    LoadScene(TwoTiles());
    ASSERT_GE(early->GetCrowdHandle(), 0); // placed by the load
    NavMeshObstacle* o = ObstacleAt(5, 5, false);
    ASSERT_GE(o->GetCrowdHandle(), 0);
    EXPECT_FLOAT_EQ(CrowdObstacle(*o).pos[0], 5.0f);
    EXPECT_FLOAT_EQ(CrowdObstacle(*o).radius, 0.5f);
    EXPECT_FLOAT_EQ(CrowdObstacle(*o).height, 2.0f);

    Transform* t = TransformOf(o->GetGameObjectPtr());
    // Only y is scaled, so the height doubles from 2 to 4 while the radius keeps its 0.5.
    t->SetLocalScale(Vector3f(1, 2, 1));
    EXPECT_FLOAT_EQ(CrowdObstacle(*o).radius, 0.5f);
    EXPECT_FLOAT_EQ(CrowdObstacle(*o).height, 4.0f);
    // No Step comes between the move and the check: the transform change itself updates the crowd.
    t->SetPosition(Vector3f(6, 0, 5));
    EXPECT_FLOAT_EQ(CrowdObstacle(*o).pos[0], 6.0f);

    Vector3f v(1, 0, -2);
    // The message carries the address of v, so v has to stay alive until the send returns.
    MessageData data = MessageData::FromPointer(&v, kMessageParamVelocity);
    o->GetGameObjectPtr()->SendMessageToComponents(EngineMessages::kOnDidVelocityChange, data);
    EXPECT_EQ(o->GetVelocity().z, -2.0f);
    EXPECT_FLOAT_EQ(CrowdObstacle(*o).vel[2], -2.0f);

    o->SetEnabled(false);
    EXPECT_EQ(o->GetCrowdHandle(), -1);
    EXPECT_EQ(o->ManagerIndex(), -1);
    // The first obstacle registered before the second and keeps index 0 when the later one leaves.
    EXPECT_EQ(early->ManagerIndex(), 0);
}

TEST_F(ObstacleWorld, ReCarvesWhenTheMovePassesTheThreshold) {
    LoadScene(TwoTiles());
    // Taken before any obstacle exists, as the shape the tile must return to once carving ends.
    const std::vector<float> pristine = TileShape(Tile0());
    NavMeshObstacle* o = ObstacleAt(3, 5, true);
    EXPECT_EQ(o->GetCrowdHandle(), -1); // carving obstacles leave the crowd
    o->SetMoveThreshold(0.5f);
    Manager().Step(0.0f);
    ASSERT_EQ(Registry().GetRecords().size(), 1u);
    // Element 12 of the matrix is the x position of the pose that was carved.
    EXPECT_FLOAT_EQ(Registry().GetRecords()[0].matrix[12], 3.0f);
    EXPECT_NE(TileShape(Tile0()), pristine);

    Transform* t = TransformOf(o->GetGameObjectPtr());
    std::vector<float> carvedAt;
    for (int move = 1; move <= 6; ++move) {
        // Positions run 3.2, 3.4, 3.6, 3.8, 4.0, 4.2. Distance counts from the last carved pose,
        // not from the previous move: 0.2 and 0.4 stay under the 0.5 threshold, 0.6 carves at 3.6,
        // and the count starts again from there to carve at 4.2.
        t->SetPosition(Vector3f(3 + 0.2f * float(move), 0, 5));
        Manager().Step(0.0f);
        carvedAt.push_back(Registry().GetRecords()[0].matrix[12]);
    }
    EXPECT_FLOAT_EQ(carvedAt[0], 3.0f);
    EXPECT_FLOAT_EQ(carvedAt[1], 3.0f);
    EXPECT_FLOAT_EQ(carvedAt[2], 3.6f); // the third move: 0.6 m from the carving pose
    EXPECT_FLOAT_EQ(carvedAt[4], 3.6f);
    EXPECT_FLOAT_EQ(carvedAt[5], 4.2f);

    // Toggling carving switches it between crowd obstacle and carving obstacle.
    o->SetCarving(false);
    EXPECT_TRUE(Registry().GetRecords().empty());
    EXPECT_GE(o->GetCrowdHandle(), 0);
    EXPECT_NE(o->GetChangeBits() & NavMeshObstacle::kForced, 0u);
    Manager().Step(0.0f); // the tile it left is restored without carving
    EXPECT_EQ(TileShape(Tile0()), pristine);
    o->SetCarving(true);
    // The registry record appears at once; cutting the tile waits for the next Step.
    EXPECT_EQ(Registry().GetRecords().size(), 1u);
    EXPECT_EQ(o->GetCrowdHandle(), -1);
}

TEST_F(ObstacleWorld, CarvingIsIndependentOfRegistrationOrder) {
    LoadScene(TwoTiles());
    const std::vector<float> pristine = TileShape(Tile0());
    NavMeshObstacle* a = ObstacleAt(3, 3, true);
    NavMeshObstacle* b = ObstacleAt(4, 4, true);
    // A turn of 45 degrees about y (sin and cos of 22.5 degrees), so the two boxes are not aligned
    // with each other.
    TransformOf(b->GetGameObjectPtr())->SetRotation(Quaternionf(0, 0.3826834f, 0, 0.9238795f));
    Manager().Step(0.0f);
    const std::vector<float> first = TileShape(Tile0());
    EXPECT_NE(first, pristine);

    a->SetEnabled(false);
    b->SetEnabled(false);
    // Each obstacle that was disabled leaves one box to restore. The next Step works through them
    // and brings the count to 0.
    EXPECT_EQ(Registry().GetDirtyBoxCount(), 2u);
    Manager().Step(0.0f);
    EXPECT_EQ(TileShape(Tile0()), pristine);
    EXPECT_EQ(Registry().GetDirtyBoxCount(), 0u);

    // Enabled in the opposite order this time; the check on record 0 confirms that the registry
    // order really changed.
    b->SetEnabled(true);
    a->SetEnabled(true);
    EXPECT_EQ(Registry().GetRecords()[0].obstacle, b);
    Manager().Step(0.0f);
    EXPECT_EQ(TileShape(Tile0()), first);
}

TEST_F(ObstacleWorld, ReloadGivesCarvingObstaclesACrowdObstacle) {
    LoadScene(TwoTiles());
    NavMeshObstacle* o = ObstacleAt(3, 5, true);
    Manager().Step(0.0f);
    EXPECT_EQ(o->GetCrowdHandle(), -1);
    m_Settings->AwakeFromLoad(kDefaultAwakeFromLoad); // builds the mesh again and reloads it
    // The obstacle is still set to carve, yet it holds a crowd handle after the reload, where it
    // had -1 after the first Step.
    EXPECT_GE(o->GetCrowdHandle(), 0);
    EXPECT_NE(o->GetChangeBits() & NavMeshObstacle::kForced, 0u);
    Manager().Step(0.0f);
    EXPECT_EQ(o->GetChangeBits(), 0u); // carved into the new mesh
}

} // namespace TARNWICK_TEST_UNIT
