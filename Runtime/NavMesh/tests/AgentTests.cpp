/*
 * Runs agents in a small engine world, on a mesh of two tiles. An agent registers with the manager
 * when its component is added, gets a crowd member once a mesh is loaded and it stands close
 * enough, and is then moved by the manager's Step, which writes the simulated position back to the
 * transform. The tests follow that path through loading, walking, pausing, swapping meshes and
 * unloading, and check what an agent answers while it has no member. They also check that settings
 * survive a binary write and read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../NavRuntime/tests/NavTestMeshes.h"
#include "Core/Math/Rotation.h"
#include "NavMesh/NavMesh.h"
#include "NavMesh/NavMeshAgent.h"
#include "NavMesh/NavMeshManager.h"
#include "NavMesh/NavMeshModule.h"
#include "NavMesh/NavRuntime/NavCrowd.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"

namespace TARNWICK_TEST_UNIT {

class AgentWorld : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions o;
        o.modules = {&NavMeshModule()};
        return o;
    }
    // Builds two tiles side by side along x. The tile data has to be in place before Create, which
    // makes the run-time mesh from it; the caller still has to load that mesh into the manager.
    NavMesh* MakeMesh() {
        NavMesh* mesh = static_cast<NavMesh*>(
            CreateObjectFromClassID(NavMesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        navtest::TileSpec a, b;
        b.x = 1;
        mesh->GetMeshData() = navtest::buildTileSet(navtest::SetSpec{},
                                                    {navtest::buildTile(a), navtest::buildTile(b)});
        mesh->Create();
        return mesh;
    }
    // The position is set before the component is added, because adding the agent already tries to
    // place it on the mesh at the transform's position.
    static NavMeshAgent* AgentAt(float x, float z) {
        GameObject* go = CreateGameObject("Walker", "Transform", nullptr);
        static_cast<Transform*>(go->GetTransformComponent())->SetPosition(Vector3f(x, 0, z));
        return static_cast<NavMeshAgent*>(AddComponentByName(*go, "NavMeshAgent", nullptr));
    }
};

TEST_F(AgentWorld, WalksToItsDestinationAndReportsMisuse) {
    EngineLogCapture log;
    // Added before any mesh is loaded, so it gets no member, but it stays registered and the later
    // load can place it.
    NavMeshAgent* early = AgentAt(2, 2);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(log.CountExact("Failed to create agent because there is no valid NavMesh"), 1);
    const float goal[3] = {17, 0, 8};
    EXPECT_FALSE(early->SetDestination(goal));
    EXPECT_EQ(
        log.CountExact(
            "\"SetDestination\" can only be called on an active agent that has been placed on a "
            "NavMesh."),
        1);
    // Infinity is the answer for an agent without a member, so a caller comparing it with a
    // threshold doesn't take the agent for arrived.
    EXPECT_TRUE(std::isinf(early->GetRemainingDistance()));
    EXPECT_EQ(log.CountExact("\"GetRemainingDistance\" can only be called on an active agent that "
                             "has been placed on a NavMesh."),
              1);

    NavMesh* mesh = MakeMesh();
    NavMeshManager& manager = *GetNavMeshManager();
    manager.LoadNavMesh(mesh->GetNavMesh(), mesh->GetHeightMeshQuery());
    ASSERT_GE(early->GetCrowdHandle(), 0); // placed by the load
    NavMeshAgent* far = AgentAt(100, 100);
    EXPECT_EQ(far->GetCrowdHandle(), -1);
    EXPECT_EQ(
        log.CountExact("Failed to create agent because it is not close enough to the NavMesh"), 1);

    // Arrival needs a stopping distance above zero; with none, IsArrived would stay false and the
    // loop below would run to its limit.
    early->Settings().m_StoppingDistance = 0.5f;
    ASSERT_TRUE(early->SetDestination(goal));
    bool arrived = false;
    // At most 400 steps of 1/30 s, about 13.3 s, for a straight distance of about 16.2 from (2, 2)
    // to (17, 8).
    for (int i = 0; i < 400 && !arrived; ++i) {
        manager.Step(1.0f / 30.0f);
        arrived = early->IsArrived();
    }
    EXPECT_TRUE(arrived);
    Transform* t = static_cast<Transform*>(early->GetGameObjectPtr()->GetTransformComponent());
    const Vector3f p = t->GetPosition();
    // The agent may halt up to its stopping distance of 0.5 from the goal; the other 0.1 is
    // tolerance.
    EXPECT_LT(std::hypot(p.x - 17.0f, p.z - 8.0f), 0.6f);

    // Unregistering the middle of three agents moves the last into its place.
    NavMeshAgent* c = AgentAt(3, 3);
    ASSERT_EQ(manager.GetAgents().size(), 3u);
    // The agents are early, far and c at indices 0, 1 and 2. Taking out index 1 moves c from 2 to
    // 1, and c's own stored index has to follow or its later removal would hit the wrong entry.
    far->RemoveFromManager();
    EXPECT_EQ(far->ManagerIndex(), -1);
    EXPECT_EQ(manager.GetAgents()[1], c);
    EXPECT_EQ(c->ManagerIndex(), 1);
    far->AddToManager();

    DestroySingleObject(mesh); // unloads the crowd: the agents leave it
    EXPECT_EQ(early->GetCrowdHandle(), -1);
}

TEST_F(AgentWorld, SerializedFieldsAndClampsOnRead) {
    EngineLogCapture log; // no mesh: the agents report it
    NavMeshAgent* a = AgentAt(0, 0);
    a->Settings().avoidancePriority = 150; // out of range, written as it is
    a->Settings().m_ObstacleAvoidanceType = 7;
    a->Settings().m_AutoRepath = false;
    std::vector<uint8_t> bytes;
    {
        // The sink and the stream end with this block, before the bytes are measured and read.
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        a->TransferWrite(write);
        write.GetCachedWriter().CompleteWriting();
    }
    // Behaviour fields (reference 8, enabled 1, padding 3), six 4-byte fields, three bools and
    // padding, then four 4-byte fields.
    ASSERT_EQ(bytes.size(), 12u + 24u + 4u + 16u);
    // Byte 38: 12 bytes of Behaviour fields, 24 of the six 4-byte fields, then the third of the
    // three bools.
    EXPECT_EQ(bytes[12 + 24 + 2], 0); // m_AutoRepath
    NavMeshAgent* b = AgentAt(0, 0);
    {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        b->TransferRead(read);
        read.GetCachedReader().End();
    }
    // Writing kept 150 and 7 as they were, so the clamping to 99 and 4 is done by the read.
    EXPECT_EQ(b->Settings().avoidancePriority, 99);
    EXPECT_EQ(b->Settings().m_ObstacleAvoidanceType, 4);
    EXPECT_FALSE(b->Settings().m_AutoRepath);
    // Nobody set the mask on the written agent, so this is its default, with every bit set.
    EXPECT_EQ(b->Settings().m_WalkableMask, 0xffffffffu);
}

TEST_F(AgentWorld, TransformMessagesBaseOffsetAndLinkAccessors) {
    EngineLogCapture log;
    NavMeshAgent* a = AgentAt(2, 2);
    EXPECT_EQ(a->GetLinkTraversalRef(), 0u); // no member
    a->SetLinkTraversalRef(5);               // nothing to set
    NavMesh* mesh = MakeMesh();
    NavMeshManager& manager = *GetNavMeshManager();
    manager.LoadNavMesh(mesh->GetNavMesh(), mesh->GetHeightMeshQuery());
    ASSERT_GE(a->GetCrowdHandle(), 0);
    const dtAgentCrowd& crowd = *manager.GetCrowd();

    // Moving the transform moves the member.
    Transform* t = static_cast<Transform*>(a->GetGameObjectPtr()->GetTransformComponent());
    // No Step runs between this and the checks: the transform's change message alone has to move
    // the member.
    t->SetPosition(Vector3f(4, 0, 3));
    EXPECT_FLOAT_EQ(crowd.member(a->GetCrowdHandle()).npos[0], 4.0f);
    EXPECT_FLOAT_EQ(crowd.member(a->GetCrowdHandle()).npos[2], 3.0f);

    // A base offset lifts the transform above the simulated point.
    a->SetBaseOffset(0.75f);
    // The member stays on the mesh and the transform is the one that moves, so the simulated
    // height plus 0.75 gives the transform's height.
    EXPECT_FLOAT_EQ(t->GetPosition().y, crowd.member(a->GetCrowdHandle()).npos[1] + 0.75f);
    EXPECT_FLOAT_EQ(crowd.member(a->GetCrowdHandle()).npos[0], 4.0f);

    // Without renderer bounds a smart reset gives the plain sizes and no offset.
    a->ResetWithContext();
    EXPECT_EQ(a->Settings().m_Radius, 0.5f);
    EXPECT_EQ(a->Settings().m_Height, 2.0f);
    EXPECT_EQ(a->Settings().m_BaseOffset, 0.0f);
    // Dropping the offset from 0.75 to 0 also has to bring the transform back down to the member,
    // not just change the setting.
    EXPECT_FLOAT_EQ(t->GetPosition().y, crowd.member(a->GetCrowdHandle()).npos[1]);

    a->SetLinkTraversalRef(1234);
    EXPECT_EQ(a->GetLinkTraversalRef(), 1234u);
    a->SetLinkTraversalRef(0);
    DestroySingleObject(mesh);
}

TEST_F(AgentWorld, PausedFramesAndASecondMesh) {
    EngineLogCapture log;
    NavMesh* first = MakeMesh();
    NavMeshManager& manager = *GetNavMeshManager();
    manager.LoadNavMesh(first->GetNavMesh(), first->GetHeightMeshQuery());
    NavMeshAgent* a = AgentAt(2, 2);
    ASSERT_GE(a->GetCrowdHandle(), 0);
    const float goal[3] = {17, 0, 8};
    ASSERT_TRUE(a->SetDestination(goal));
    Transform* t = static_cast<Transform*>(a->GetGameObjectPtr()->GetTransformComponent());
    for (int i = 0; i < 5; ++i)
        manager.Step(0.0f); // paused: nothing moves
    // Compared exactly: a step of zero time must not shift the transform even by a rounding error,
    // although a path has been requested.
    EXPECT_EQ(t->GetPosition().x, 2.0f);
    EXPECT_EQ(t->GetPosition().z, 2.0f);

    // A second mesh keeps the crowd and the member's slot; the member is re-validated on it.
    const dtAgentCrowd* crowd = manager.GetCrowd();
    const int handle = a->GetCrowdHandle();
    NavMesh* second = MakeMesh();
    manager.LoadNavMesh(second->GetNavMesh(), second->GetHeightMeshQuery());
    EXPECT_EQ(manager.GetCrowd(), crowd);
    EXPECT_EQ(a->GetCrowdHandle(), handle);
    EXPECT_EQ(manager.GetNavMesh(), second->GetNavMesh());
    for (int i = 0; i < 10; ++i)
        manager.Step(1.0f / 30.0f);
    // SetDestination isn't called again after the swap, so this movement shows that the request
    // made on the first mesh carries over.
    EXPECT_GT(t->GetPosition().x, 2.0f); // it walks on the new mesh
    DestroySingleObject(first);          // not the current mesh: the crowd stays
    EXPECT_EQ(manager.GetCrowd(), crowd);
    DestroySingleObject(second);
    EXPECT_EQ(manager.GetCrowd(), nullptr);
}

// Without a stopping distance the agent walks to its goal and never counts as arrived; a goal
// off the mesh is refused quietly; a turn made by script while it stands is where its heading
// starts again, not overwritten by the heading it walked with.
TEST_F(AgentWorld, NoStoppingDistanceNoArrivalAndScriptTurnsAreKept) {
    EngineLogCapture log;
    NavMesh* mesh = MakeMesh();
    NavMeshManager& manager = *GetNavMeshManager();
    manager.LoadNavMesh(mesh->GetNavMesh(), mesh->GetHeightMeshQuery());
    NavMeshAgent* a = AgentAt(2, 2);
    ASSERT_GE(a->GetCrowdHandle(), 0);
    const float goal[3] = {17, 0, 8};
    ASSERT_TRUE(a->SetDestination(goal));
    // Gathered over every step, since a single look after the loop would miss an arrival reported
    // only for a moment.
    bool everArrived = false;
    for (int i = 0; i < 500; ++i) {
        manager.Step(1.0f / 30.0f);
        everArrived = everArrived || a->IsArrived();
    }
    EXPECT_FALSE(everArrived);
    Transform* t = static_cast<Transform*>(a->GetGameObjectPtr()->GetTransformComponent());
    EXPECT_LT(std::hypot(t->GetPosition().x - 17.0f, t->GetPosition().z - 8.0f), 0.3f);
    const float* v = manager.GetCrowd()->member(a->GetCrowdHandle()).nvel;
    // The script turn below tests anything only if the agent stands still; while it moves,
    // steering would change the yaw.
    ASSERT_LT(v[0] * v[0] + v[2] * v[2], 0.001f) << "standing: the heading is not steered";

    const float offMesh[3] = {100, 0, 100};
    // This agent has a member, so the refusal comes from the goal alone, and the misuse message
    // must not appear.
    EXPECT_FALSE(a->SetDestination(offMesh));
    EXPECT_EQ(log.CountExact("\"SetDestination\" can only be called on an active agent that has "
                             "been placed on a NavMesh."),
              0);

    Quaternionf turned;
    EulerToQuaternion(Vector3f(0, -0.5f, 0), turned);
    t->SetRotation(turned);
    // One step is enough to show the fault: a heading kept from the walk would replace the
    // script's rotation here.
    manager.Step(1.0f / 30.0f);
    Vector3f euler;
    QuaternionToEuler(t->GetRotation(), euler);
    const float twoPi = 6.2831853f;
    // The angle may come back a full turn away, such as 5.783 for -0.5. The remainder by 2 pi
    // brings that difference of 6.283 to 0.
    EXPECT_NEAR(std::remainder(euler.y - (-0.5f), twoPi), 0.0f, 1e-4f);
    DestroySingleObject(mesh);
}

} // namespace TARNWICK_TEST_UNIT
