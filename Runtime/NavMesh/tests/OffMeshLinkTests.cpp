/*
 * Checks the two ways an OffMeshLink reaches the mesh. A run-time link joins two transforms:
 * enabling the component registers it with the manager, and Step makes the link or rebuilds it. A
 * baked link already lies in a tile, and the component writes its owner, cost and flags into it
 * when woken or enabled. Link IDs do not outlast a carve of their tile, so agents that are
 * crossing have to be given the new ones. The remaining tests cover settings without a mesh and
 * the serialized layouts.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "NavMesh/NavMeshAgent.h"
#include "NavMesh/NavMeshObstacle.h"
#include "NavMesh/NavRuntime/NavCrowd.h"
#include "NavMesh/OffMeshLink.h"
#include "NavSceneWorld.h"
#include "Scene/DestroyObject.h"
#include "Serialize/TypeTree.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Testing/LogCapture.h"

namespace TARNWICK_TEST_UNIT {

class OffMeshLinkWorld : public NavSceneWorld {
protected:
    // The component's own object stays at the origin, since the ends come from the two transforms.
    // The component is enabled as soon as it is added, but the link in the mesh appears at the
    // next Step.
    OffMeshLink* RuntimeLink(GameObject* from, GameObject* to, uint32_t layer) {
        OffMeshLink* link = Add<OffMeshLink>(At("Link", 0, 0, 0), "OffMeshLink");
        link->SetStart(TransformOf(from)->GetInstanceID());
        link->SetEnd(TransformOf(to)->GetInstanceID());
        link->SetNavMeshLayer(layer);
        link->SetAutoUpdatePositions(true);
        return link;
    }
    // Worked out from the tile at each call, since the ID changes when the tile is rebuilt. The 0
    // is the place of the link among the tile's baked links.
    dtPolyId BakedId() { return Mesh().encodeOffMeshLinkId(SlotOf(0, 0), 0); }
    const dtTileOffMeshLink* Baked(const dtTilePoly** poly = nullptr) {
        const dtTileOffMeshLink* link = nullptr;
        // A gtest ASSERT cannot be used in a function that returns a value, so a failed lookup is
        // reported here and the caller gets null.
        EXPECT_TRUE(Mesh().offMeshLinkFromId(BakedId(), &link, poly));
        return link;
    }
};

TEST_F(OffMeshLinkWorld, RunTimeLinkFollowsItsTransforms) {
    LoadScene(TwoTiles());
    GameObject* from = At("From", 2, 0, 2);
    GameObject* to = At("To", 17, 0, 8);
    OffMeshLink* link = RuntimeLink(from, to, 2);
    EXPECT_EQ(link->ManagerIndex(), 0); // registered when it was enabled
    EXPECT_EQ(link->GetRuntimeLink(), 0u);

    Manager().Step(0.0f); // links update while the game is paused too
    const dtPolyId first = link->GetRuntimeLink();
    ASSERT_NE(first, 0u);
    const dtRuntimeOffMeshLink* rec = Mesh().findRuntimeOffMeshLink(first);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->area, 2);
    // The user ID leads from a link in the mesh back to the component that owns it.
    EXPECT_EQ(rec->userId, uint32_t(link->GetInstanceID()));
    EXPECT_EQ(rec->bidirectional, 1);
    // The record holds both ends in one array, start in 0 to 2 and end in 3 to 5, so index 3 is
    // the x of the end.
    EXPECT_FLOAT_EQ(rec->pos[3], 17.0f);
    const float r = rec->rad;
    ASSERT_GT(r, 0.0f);

    // Less than the radius: kept; the radius or more: rebuilt at the new place.
    TransformOf(to)->SetPosition(Vector3f(17 + 0.5f * r, 0, 8));
    Manager().Step(0.0f);
    EXPECT_EQ(link->GetRuntimeLink(), first);
    EXPECT_FLOAT_EQ(Mesh().findRuntimeOffMeshLink(first)->pos[3], 17.0f);
    // The distance counts from where the link was built, not from the last position: this move is
    // only half a radius on from the previous one, but a full radius from 17.
    TransformOf(to)->SetPosition(Vector3f(17 + r, 0, 8));
    Manager().Step(0.0f);
    ASSERT_NE(link->GetRuntimeLink(), 0u);
    // Looked up through the component's current ID, as a rebuild may give the link a new one.
    EXPECT_FLOAT_EQ(Mesh().findRuntimeOffMeshLink(link->GetRuntimeLink())->pos[3], 17 + r);

    // Deactivated and reconnected: the link goes and none is made.
    link->SetActivated(false);
    // Reconnect drops the old link straight away, without a Step. The Step below then shows that a
    // deactivated component gets no new one.
    link->Reconnect();
    EXPECT_EQ(link->GetRuntimeLink(), 0u);
    Manager().Step(0.0f);
    EXPECT_EQ(link->GetRuntimeLink(), 0u);

    // The built-in "Not Walkable" layer never gets a link.
    OffMeshLink* blocked = RuntimeLink(from, to, 1);
    Manager().Step(0.0f);
    EXPECT_EQ(blocked->GetRuntimeLink(), 0u);

    // Destroying a link removes its run-time link and unregisters it.
    OffMeshLink* doomed = RuntimeLink(from, to, 2);
    Manager().Step(0.0f);
    const dtPolyId doomedId = doomed->GetRuntimeLink();
    ASSERT_NE(doomedId, 0u);
    // This is the position of the start transform, so the polygon found here is the one the link
    // is attached to.
    const float startAt[3] = {2, 0, 2};
    dtPolyId startPoly = 0;
    Manager().GetNavMeshQuery()->findNearestPoly(startAt, Manager().GetCrowd()->extents(),
                                                 dtQueryFilter(), &startPoly, nullptr);
    ASSERT_NE(startPoly, 0u);
    EXPECT_TRUE(Mesh().isLinkedToRuntimeOffMeshLink(startPoly, doomedId));
    const size_t registered = Manager().GetOffMeshLinks().size();
    // Destroying the object takes effect at once: the manager's list shrinks and the start polygon
    // loses its connection without a Step in between.
    DestroyObjectHighLevel(doomed->GetGameObjectPtr());
    EXPECT_EQ(Manager().GetOffMeshLinks().size(), registered - 1);
    EXPECT_FALSE(Mesh().isLinkedToRuntimeOffMeshLink(startPoly, doomedId));

    // Disabling unregisters: the last link takes the freed place.
    link->SetEnabled(false);
    EXPECT_EQ(link->ManagerIndex(), -1);
    // The list held the first link at 0 and the blocked one at 1. Removing place 0 moves the last
    // entry there, so its stored index has to change from 1 to 0.
    EXPECT_EQ(blocked->ManagerIndex(), 0);
    ASSERT_EQ(Manager().GetOffMeshLinks().size(), 1u);
}

TEST_F(OffMeshLinkWorld, BakedLinkTakesOwnerCostAndActivation) {
    LoadScene(TwoTiles());
    OffMeshLink* link = Add<OffMeshLink>(At("Baked", 0, 0, 0), "OffMeshLink");
    link->SetBakedLink(BakedId());
    link->SetCostOverride(3.0f);
    link->SetActivated(false);
    // Waking writes the owner, cost and activation into the tile, so the setters have to come
    // before it.
    link->AwakeFromLoad(kDefaultAwakeFromLoad);
    const dtTilePoly* poly = nullptr;
    const dtTileOffMeshLink* baked = Baked(&poly);
    EXPECT_EQ(baked->userId, uint32_t(link->GetInstanceID()));
    EXPECT_FLOAT_EQ(baked->costOverride, 3.0f);
    // Flags of 0 share no bit with a query filter's include mask, which closes the link to path
    // searches.
    EXPECT_EQ(poly->flags, 0u);
    EXPECT_EQ(link->ManagerIndex(), -1); // baked links are not registered

    // Enabling applies the activation again.
    link->SetActivated(true);
    link->SetEnabled(false);
    link->SetEnabled(true);
    // An active link carries the bit of its area: area 2 gives 1 << 2 = 4. The pointer from before
    // is still good, as nothing has rebuilt the tile.
    EXPECT_EQ(poly->flags, 1u << 2);

    // An identifier that names no link: the owner is not set and nothing else changes.
    OffMeshLink* stale = Add<OffMeshLink>(At("Stale", 0, 0, 0), "OffMeshLink");
    stale->SetBakedLink(BakedId() + 7);
    stale->SetCostOverride(9.0f);
    stale->AwakeFromLoad(kDefaultAwakeFromLoad);
    // The cost of 9 from the component with the wrong ID must not reach the real link, which keeps
    // its 3.
    EXPECT_FLOAT_EQ(Baked()->costOverride, 3.0f);
}

TEST_F(OffMeshLinkWorld, FollowingBakedLinkIsReplacedByARunTimeLink) {
    LoadScene(TwoTiles());
    GameObject* from = At("From", 2.5f, 0, 2.5f);
    GameObject* to = At("To", 7.5f, 0, 7.5f);
    OffMeshLink* link = RuntimeLink(from, to, 2);
    // Disabled while the baked ID is set, so that enabling it below starts the component as one
    // that has a baked link and also follows its transforms.
    link->SetEnabled(false);
    link->SetBakedLink(BakedId());
    link->AwakeFromLoad(kDefaultAwakeFromLoad);
    link->SetEnabled(true);
    Manager().Step(0.0f);
    const dtTilePoly* poly = nullptr;
    Baked(&poly);
    EXPECT_EQ(poly->flags, 0u); // switched off at its first update
    // Unlike a baked link that stays put, one that follows its transforms is registered, because
    // the manager has to update it in Step.
    EXPECT_GE(link->ManagerIndex(), 0);
    EXPECT_NE(link->GetRuntimeLink(), 0u);
}

TEST_F(OffMeshLinkWorld, CarvingHandsCrossingAgentsTheirLinksAgain) {
    EngineLogCapture log;
    LoadScene(TwoTiles());
    NavMeshAgent* onBaked = Add<NavMeshAgent>(At("A", 2, 0, 2), "NavMeshAgent");
    NavMeshAgent* onRuntime = Add<NavMeshAgent>(At("B", 3, 0, 3), "NavMeshAgent");
    ASSERT_GE(onBaked->GetCrowdHandle(), 0);
    ASSERT_GE(onRuntime->GetCrowdHandle(), 0);
    OffMeshLink* link = RuntimeLink(At("From", 2, 0, 7), At("To", 17, 0, 8), 2);
    Manager().Step(0.0f);
    ASSERT_NE(link->GetRuntimeLink(), 0u);
    const dtPolyId baked = BakedId();
    // Sets the agents up as if they were in the middle of a crossing, with no need to walk them
    // there.
    onBaked->SetLinkTraversalRef(baked);
    onRuntime->SetLinkTraversalRef(link->GetRuntimeLink());

    // The box stands in tile (0, 0), away from both ends of the baked link. The tile is rebuilt,
    // but the link survives under a new ID.
    NavMeshObstacle* o = Add<NavMeshObstacle>(At("Box", 7.5f, 0, 2.5f), "NavMeshObstacle");
    o->SetCarving(true);
    Manager().Step(0.0f);
    const dtPolyId rebaked = BakedId();
    EXPECT_NE(rebaked, baked); // the tile slot's salt moved on
    EXPECT_EQ(onBaked->GetLinkTraversalRef(), rebaked);
    ASSERT_NE(link->GetRuntimeLink(), 0u);
    // Compared with the component's current ID and not with the old one, since the link may have
    // been made again by the carve.
    EXPECT_EQ(onRuntime->GetLinkTraversalRef(), link->GetRuntimeLink());
    EXPECT_NE(Mesh().findRuntimeOffMeshLink(link->GetRuntimeLink()), nullptr);
}

TEST_F(OffMeshLinkWorld, SettingsWithoutAMeshUnloadTheCrowd) {
    EngineLogCapture log;
    LoadScene(TwoTiles());
    ASSERT_NE(Manager().GetCrowd(), nullptr);
    // An asset ID of 0 names no mesh; waking the settings then unloads what was loaded before.
    m_Settings->SetNavMeshAsset(0);
    m_Settings->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(Manager().GetCrowd(), nullptr);
    EXPECT_EQ(m_Settings->GetNavMesh(), nullptr);
    // Without a mesh the call reports failure through its return value.
    EXPECT_FALSE(m_Settings->SetOffMeshLinkUserId(1, 2));
    NavMeshAgent* agent = Add<NavMeshAgent>(At("A", 2, 0, 2), "NavMeshAgent");
    // An agent added without a crowd still exists as a component. It has no handle, and one error
    // is logged.
    EXPECT_EQ(agent->GetCrowdHandle(), -1);
    EXPECT_EQ(log.CountExact("Failed to create agent because there is no valid NavMesh"), 1);
    // The profiler records nothing.
    for (int label = 0; label < 8; ++label)
        EXPECT_EQ(Manager().GetProfiler().GetAccumulatedTime(label), -1.0f);
}

TEST_F(OffMeshLinkWorld, SerializedForms) {
    OffMeshLink* link = Add<OffMeshLink>(At("Link", 0, 0, 0), "OffMeshLink");
    link->SetNavMeshLayer(5);
    // Four different bytes, so that a wrong byte order would show.
    link->SetBakedLink(0x01020304u);
    link->SetCostOverride(2.5f);
    link->SetBiDirectional(false);
    link->SetAutoUpdatePositions(true);
    const std::vector<uint8_t> bytes = Write(*link);
    // Behaviour (reference 8, enabled 1, padding 3), layer, two references, the baked id, the
    // cost, then the three bools with nothing after them.
    ASSERT_EQ(bytes.size(), 12u + 4u + 8u + 8u + 4u + 4u + 3u);
    EXPECT_EQ(U32At(bytes, 12), 5u);
    // The ID comes after the behaviour (12), the layer (4) and two references of 8 bytes each: 12
    // + 4 + 16 = 32.
    EXPECT_EQ(U32At(bytes, 32), 0x01020304u);
    float cost;
    std::memcpy(&cost, &bytes[36], 4);
    EXPECT_EQ(cost, 2.5f);
    EXPECT_EQ(bytes[40], 0); // m_BiDirectional
    // The test does not set this field, so the 1 is its default.
    EXPECT_EQ(bytes[41], 1); // m_Activated
    EXPECT_EQ(bytes[42], 1); // m_AutoUpdatePositions

    TypeTree tree;
    TypeTreeBuilder builder(0, tree, link, sizeof(OffMeshLink));
    link->TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Version, 2);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Type + " " + child.m_Name);
    // The fields of the base classes come first in the tree, so only the last eight children are
    // the link's own.
    const std::vector<std::string> tail(names.end() - 8, names.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "unsigned int m_NavMeshLayer", "PPtr<Transform> m_Start",
                        "PPtr<Transform> m_End", "unsigned int m_DtPolyRef", "float m_CostOverride",
                        "bool m_BiDirectional", "bool m_Activated", "bool m_AutoUpdatePositions"}));
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_DtPolyRef")->m_MetaFlag & 1u, 1u);

    NavMeshSettings* settings = static_cast<NavMeshSettings*>(CreateObjectFromClassID(
        NavMeshSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(Write(*settings).size(), 8u); // the reference alone
    TypeTree st;
    TypeTreeBuilder sb(0, st, settings, sizeof(NavMeshSettings));
    settings->TransferTypeTree(sb);
    ASSERT_EQ(st.m_Children.size(), 1u);
    EXPECT_EQ(st.m_Children.front().m_Type, "PPtr<NavMesh>");
    EXPECT_EQ(st.m_Children.front().m_Name, "m_NavMesh");
    DestroySingleObject(settings);
}

} // namespace TARNWICK_TEST_UNIT
