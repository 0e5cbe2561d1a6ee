#include <gtest/gtest.h>

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "NavMesh/NavMeshAgent.h"
#include "NavMesh/NavMeshModule.h"
#include "NavMesh/NavMeshObstacle.h"
#include "Scene/AddComponent.h"
#include "Scene/Renderer/GameObjectBounds.h"
#include "Scene/Renderer/ReferencedClassIDs.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"
#include "seams/ServiceSlot.h"

namespace TARNWICK_TEST_UNIT {

// Stands for the mesh filter (no renderer module here): the bounds source answers for it.
class MeshFilterStandIn : public Component {
public:
    MeshFilterStandIn(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassID() const override { return kMeshFilterClassID; }
};

// Gives the same box for whichever mesh filter asks, and reports no sprite bounds, so the mesh box
// is the only source of a size.
class FixedMeshBounds final : public GameObjectBoundsSources {
public:
    AABB box;
    bool GetMeshFilterMeshBounds(Component&, AABB& out) override {
        out = box;
        return true;
    }
    bool GetSpriteRendererBounds(Component&, AABB&) override { return false; }
};

class FitWorld : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions o;
        o.modules = {&NavMeshModule()};
        o.registerClasses = [] {
            // The lookups keep a class from being registered twice, since a record may already
            // exist when the world is set up. Component comes first because the mesh filter names
            // it as its base.
            if (FindClassRecord(ClassID_Component) == nullptr)
                Component::RegisterClass();
            if (FindClassRecord(kMeshFilterClassID) == nullptr)
                ::RegisterClass(kMeshFilterClassID, ClassID_Component, "MeshFilter",
                                sizeof(MeshFilterStandIn), &ProduceObject<MeshFilterStandIn>,
                                false);
        };
        return o;
    }
};

// Adding an agent or an obstacle fits it to the object's mesh bounds (the add's smart reset);
// an object without bounds keeps the plain sizes.
TEST_F(FitWorld, AddingAnAgentOrObstacleFitsItToTheObject) {
    FixedMeshBounds bounds;
    // The source is declared before the scoped install, so it is destroyed after the install ends
    // and the slot never points to a dead object.
    ScopedServiceInstall<GameObjectBoundsSources> install(GameObjectBoundsSourcesSlot(), bounds);
    // Centre and half size: y runs from 1 - 1.5 = -0.5 to 1 + 1.5 = 2.5.
    bounds.box = AABB{Vector3f(0.25f, 1, 0.5f), Vector3f(0.5f, 1.5f, 1)}; // 1 x 3 x 2, lifted
    EngineLogCapture log; // the agents find no mesh to join
    // The mesh filter has to be on the object before the agent and obstacle are added, as the fit
    // is done once, during the add.
    GameObject* fitted = CreateGameObject("fitted", "Transform", "MeshFilter", nullptr);
    GameObject* bare = CreateGameObject("bare", "Transform", nullptr);
    auto* agent = static_cast<NavMeshAgent*>(AddComponentByName(*fitted, "NavMeshAgent", nullptr));
    auto* obstacle =
        static_cast<NavMeshObstacle*>(AddComponentByName(*fitted, "NavMeshObstacle", nullptr));
    auto* plainAgent =
        static_cast<NavMeshAgent*>(AddComponentByName(*bare, "NavMeshAgent", nullptr));
    auto* plainObstacle =
        static_cast<NavMeshObstacle*>(AddComponentByName(*bare, "NavMeshObstacle", nullptr));
    ASSERT_TRUE(agent && obstacle && plainAgent && plainObstacle);
    ASSERT_NE(fitted->QueryComponentOfClass(kMeshFilterClassID), nullptr);
    AABB seen;
    // Makes sure that bounds are really found, so that a wrong size below points to the fit and
    // not to the setup.
    ASSERT_EQ(CalculateLocalAABBFromRenderer(*fitted, seen), 1);
    // For the fitted object the radius is max(0.25 + 0.5, 0.5 + 1) = 1.5, the height 2 x (1 + 1.5)
    // = 5 and the base offset 2.5.
    struct Row {
        const char* what;
        float value, expected;
    } rows[] = {
        // radius max(c.x + e.x, c.z + e.z), height 2 (c.y + e.y), base offset c.y + e.y
        {"agent radius", agent->Settings().m_Radius, 1.5f},
        {"agent height", agent->Settings().m_Height, 5.0f},
        {"agent base offset", agent->Settings().m_BaseOffset, 2.5f},
        {"obstacle radius", obstacle->GetRadius(), 1.5f},
        {"obstacle height", obstacle->GetHeight(), 5.0f},
        {"bare agent radius", plainAgent->Settings().m_Radius, 0.5f},
        {"bare agent height", plainAgent->Settings().m_Height, 2.0f},
        {"bare agent base offset", plainAgent->Settings().m_BaseOffset, 0.0f},
        {"bare obstacle radius", plainObstacle->GetRadius(), 0.5f},
        {"bare obstacle height", plainObstacle->GetHeight(), 2.0f},
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(r.value, r.expected) << r.what;
}

} // namespace TARNWICK_TEST_UNIT
