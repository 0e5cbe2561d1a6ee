// Cloth components on real Bullet soft bodies: setters' limits and messages, the shared random
// acceleration and its reset at a level load, vertex maps only where duplicated vertices differ,
// a sheet hanging from two colliders, the pause count, rebuilding for tearing, a pulled sheet that
// tears (and tearable attachments that let go) past their factors, and the byte form.
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshesModule.h"
#include "Physics/Collider.h"
#include "Physics/InteractiveCloth.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/Rigidbody.h"
#include "Player/EngineCallbacks.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "physics/PhysicsKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Gives each test a fresh world and physics manager, with helpers that build a sheet mesh, turn it
// into a cloth and step it. No renderer takes part, so Step itself brings the simulation's results
// into the cloth. ClothTearTest builds on the same helpers.
class ClothTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&MeshesModule(), &PhysicsModule()};
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        m_Manager = static_cast<PhysicsManager*>(CreateObjectFromClassID(
            PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Manager, nullptr);
        m_Manager->Reset();
        // Registered before it awakes, so the manager can already be found through the context
        // while it starts up.
        SetManagerInContext(kPhysicsManager, m_Manager);
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    void TearDown() override {
        // Emptied before the world goes, so the teardown runs with no physics manager in the
        // context.
        SetManagerInContext(kPhysicsManager, nullptr);
        m_World.reset();
    }
    // An n x n grid 0.1 apart in the xz plane, shared vertices, normals up; with `seams`, every
    // vertex of the first row appears twice, the copy with another uv.
    static Mesh* Sheet(int n, bool seams = false, bool normals = true) {
        std::vector<Vector3f> p, up;
        std::vector<Vector2f> uv;
        std::vector<std::uint32_t> idx;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                p.push_back(Vector3f(float(c) * 0.1f, 0, float(r) * 0.1f));
                uv.push_back(Vector2f(float(c), float(r)));
            }
        for (int r = 0; r + 1 < n; ++r)
            for (int c = 0; c + 1 < n; ++c) {
                // For n = 4 and i = 0 the cell gives the triangles 0, 4, 1 and 1, 4, 5, both
                // facing +y like the normals.
                const auto i = std::uint32_t(r * n + c);
                const auto right = i + 1, down = i + std::uint32_t(n);
                idx.insert(idx.end(), {i, down, right, right, down, down + 1});
            }
        if (seams)
            for (int c = 0; c < n; ++c) {
                // The copy of vertex c lands at index n * n + c, so with n = 4 vertex 1 reappears
                // as 17. The triangles use only the original vertices. Pushing back an element of
                // the same vector is allowed by the standard library, even when the vector has to
                // grow.
                p.push_back(p[std::size_t(c)]);
                uv.push_back(Vector2f(-1, -1));
            }
        // Sized after the seam copies are added, so that every vertex, copies included, has a
        // normal.
        up.assign(p.size(), Vector3f(0, 1, 0));
        auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        EXPECT_TRUE(mesh->SetVertices(p.data(), int(p.size())));
        if (normals) {
            EXPECT_TRUE(mesh->SetNormals(up.data(), int(up.size())));
        }
        EXPECT_TRUE(mesh->SetUV(0, uv.data(), int(uv.size())));
        EXPECT_TRUE(mesh->SetTriangles(idx.data(), int(idx.size()), 0, kMeshTopologyTriangles));
        return mesh;
    }
    static InteractiveCloth* ClothOf(GameObject* go) {
        return static_cast<InteractiveCloth*>(
            go->QueryComponentExactClass(InteractiveCloth::kClassID));
    }
    // A cloth game object at `at` built from the mesh.
    static InteractiveCloth* Hanging(Mesh* mesh, const Vector3f& at,
                                     std::vector<ClothAttachment> attachments = {}) {
        GameObject* go = CreateGameObject("cloth", "Transform", nullptr);
        static_cast<Transform*>(go->GetTransformComponent())->SetPosition(at);
        AddComponentByName(*go, "InteractiveCloth", nullptr);
        InteractiveCloth* cloth = ClothOf(go);
        cloth->SetMesh(mesh->GetInstanceID());
        // Mesh and attachments are set before AwakeFromLoad because that call builds the cloth
        // from them. If the build fails, the component is still returned and its GetKitCloth is
        // null, so tests check that first.
        cloth->SetAttachedColliders(std::move(attachments));
        cloth->AwakeFromLoad(kDefaultAwakeFromLoad);
        return cloth;
    }
    // One round runs the cloth's update, then the manager's step, then the hand-over of the
    // results. With the hand-over in each round, GetPositions is up to date as soon as Step
    // returns.
    void Step(InteractiveCloth* cloth, int n) {
        for (int i = 0; i < n; ++i) {
            cloth->FixedUpdate();
            m_Manager->FixedUpdate();
            cloth->ProcessSimulationResults();
        }
    }

    std::unique_ptr<EngineWorld> m_World;
    PhysicsManager* m_Manager = nullptr;
};

TEST_F(ClothTest, SettersClampAndLogTheirLimits) {
    InteractiveCloth* cloth = Hanging(Sheet(3), Vector3f(0, 0, 0));
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    const char* above = "value must be greater than 0";
    const char* least = "value must be greater than or equal to 0";
    const char* most = "value must be smaller than or equal to 1";
    // One row per setter call: the value passed in, the value expected back and the message
    // expected in the log. A null message means that none of the three limits may be reported.
    // Pointers to members of the base class Cloth convert to pointers to members of
    // InteractiveCloth, so one table serves both classes. For the limits that demand more than 0,
    // passing 0 is reported and 0 is still what gets stored.
    struct Case {
        void (InteractiveCloth::*set)(float);
        float (InteractiveCloth::*get)() const;
        float value, stored;
        const char* message;
    } cases[] = {
        {&Cloth::SetThickness, &Cloth::GetThickness, -1, 0, above},
        {&Cloth::SetBendingStiffness, &Cloth::GetBendingStiffness, -0.5f, 0, least},
        {&Cloth::SetBendingStiffness, &Cloth::GetBendingStiffness, 2, 1, most},
        {&Cloth::SetStretchingStiffness, &Cloth::GetStretchingStiffness, 0, 0, above},
        {&Cloth::SetDamping, &Cloth::GetDamping, 3, 1, most},
        {&InteractiveCloth::SetAttachmentResponse, &InteractiveCloth::GetAttachmentResponse, 1.5f,
         1, most},
        {&InteractiveCloth::SetFriction, &InteractiveCloth::GetFriction, -1, 0, least},
        {&InteractiveCloth::SetPressure, &InteractiveCloth::GetPressure, -2, 0, least},
        {&InteractiveCloth::SetDensity, &InteractiveCloth::GetDensity, 0, 0, above},
        {&InteractiveCloth::SetBendingStiffness, &InteractiveCloth::GetBendingStiffness, 0.5f, 0.5f,
         nullptr},
    };
    for (const Case& k : cases) {
        // A new capture for each row, so that the count of one belongs to this call alone.
        EngineLogCapture log;
        (cloth->*k.set)(k.value);
        EXPECT_EQ((cloth->*k.get)(), k.stored) << k.value;
        if (k.message != nullptr)
            EXPECT_EQ(log.CountExact(k.message), 1) << k.message;
        else
            EXPECT_EQ(log.CountExact(above) + log.CountExact(least) + log.CountExact(most), 0);
    }
    // A bending stiffness above 0 turns the kit's bending on.
    EXPECT_NE(cloth->GetKitCloth()->GetFlags() & physkit::kClothBending, 0u);
}

TEST_F(ClothTest, RandomAccelerationSpreadsOnItsAxisAndRestartsAtALevelLoad) {
    InteractiveCloth* cloth = Hanging(Sheet(3), Vector3f(0, 0, 0));
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    cloth->SetRandomAcceleration(Vector3f(0, 2, 0));
    // Both start on the wrong side of the range, so the first sample replaces them.
    float low = 10, high = -10;
    for (int i = 0; i < 300; ++i) {
        // Only the cloth's own update runs. It draws a new acceleration each time, and no
        // simulation step is needed to read it.
        cloth->FixedUpdate();
        const Vector3f a = cloth->GetLastAcceleration();
        EXPECT_EQ(a.x, 0.0f);
        EXPECT_EQ(a.z, 0.0f);
        // The range is open below and closed above. With u in [0, 1) the value is (1 - 2u) * 2, so
        // u = 0 gives exactly 2, u = 0.25 gives 1, and -2 is approached but not reached.
        ASSERT_GT(a.y, -2.0f);
        ASSERT_LE(a.y, 2.0f);
        low = std::min(low, a.y);
        high = std::max(high, a.y);
    }
    // Values below -1.5 need u above 0.875, an eighth of the range, and the upper end is as wide,
    // so 300 draws should reach both.
    EXPECT_LT(low, -1.5f);
    EXPECT_GT(high, 1.5f);
    // Each run starts with the level load callback, which puts the shared generator back to its
    // seed. The sequence would otherwise carry on from wherever the earlier draws left it.
    auto run = [&] {
        GetGlobalEngineCallbacks().didLoadLevel.Invoke();
        std::vector<float> ys;
        for (int i = 0; i < 5; ++i) {
            cloth->FixedUpdate();
            ys.push_back(cloth->GetLastAcceleration().y);
        }
        return ys;
    };
    EXPECT_EQ(run(), run());
    // The seed's first value: (1 - 2u) * 2 for the generator's first output.
    Cloth::ResetRandom();
    const float u = Cloth::NextRandom();
    EXPECT_GE(u, 0.0f);
    EXPECT_LT(u, 1.0f);
}

TEST_F(ClothTest, AVertexMapOnlyWhereDuplicatesDifferAndNormalsAreAsked) {
    InteractiveCloth* plain = Hanging(Sheet(4), Vector3f(0, 0, 0));
    // An empty map means that each render vertex is its own simulated vertex.
    EXPECT_TRUE(plain->GetVertexMap().empty());
    EXPECT_EQ(plain->GetSimulatedVertexCount(), 16u);
    EXPECT_EQ(plain->GetRenderVertexCount(), 16u);
    EXPECT_EQ(plain->GetPositions().size(), 16u);
    InteractiveCloth* seamed = Hanging(Sheet(4, true), Vector3f(5, 0, 0));
    EXPECT_EQ(seamed->GetSimulatedVertexCount(), 16u);
    // The simulation keeps 16 vertices while rendering needs the 4 copies as well, because their
    // uv differs. The map therefore has one entry per render vertex, and entry 17 leads back to
    // vertex 1.
    ASSERT_EQ(seamed->GetVertexMap().size(), 20u);
    EXPECT_EQ(seamed->GetVertexMap()[17], 1u);
    EXPECT_EQ(seamed->GetRenderVertexCount(), 20u);
    // The copies follow their simulated vertices, in world space.
    EXPECT_EQ(seamed->GetPositions()[17].x, seamed->GetPositions()[1].x);
    // The game object's x of 5 plus one grid step of 0.1.
    EXPECT_NEAR(seamed->GetPositions()[1].x, 5.1f, 1e-5f);
    // Starts after the two cloths with normals are built, so the single message can only come from
    // the one without.
    EngineLogCapture log;
    InteractiveCloth* bare = Hanging(Sheet(3, false, false), Vector3f(0, 5, 0));
    EXPECT_EQ(log.CountExact("Cloth simulation requires normals!"), 1);
    EXPECT_NE(bare->GetKitCloth(), nullptr);
    // The cloth is still built without mesh normals, but its normals stay at zero.
    EXPECT_EQ(bare->GetNormals()[0].y, 0.0f);
}

TEST_F(ClothTest, AMeshTheKitCannotCookLeavesNoClothAndSaysSo) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct Case {
        const char* what;
        std::vector<Vector3f> points;
        bool cooks;
    } cases[] = {
        {"one whole triangle", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, true},
        {"a point in no triangle", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {3, 0, 3}}, false},
        {"a point not finite", {{0, 0, 0}, {nan, 0, 0}, {0, 0, 1}}, false},
    };
    for (const Case& c : cases) {
        auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        const std::vector<Vector3f> up(c.points.size(), Vector3f(0, 1, 0));
        // Every row uses this one triangle, so a fourth point is necessarily a vertex that no
        // triangle refers to.
        const std::uint32_t triangle[] = {0, 1, 2};
        ASSERT_TRUE(mesh->SetVertices(c.points.data(), int(c.points.size()))) << c.what;
        ASSERT_TRUE(mesh->SetNormals(up.data(), int(up.size()))) << c.what;
        ASSERT_TRUE(mesh->SetTriangles(triangle, 3, 0, kMeshTopologyTriangles)) << c.what;
        // The capture opens just before the cloth is built, since cooking happens inside Hanging.
        EngineLogCapture log;
        InteractiveCloth* cloth = Hanging(mesh, Vector3f(0, 3, 0));
        EXPECT_EQ(cloth->GetKitCloth() != nullptr, c.cooks) << c.what;
        // Asserted rather than expected: the search below uses its result without comparing it
        // with end(), so the message has to be there.
        ASSERT_EQ(log.CountExact("Failed cooking cloth"), c.cooks ? 0 : 1) << c.what;
        if (!c.cooks) {
            const std::vector<CapturedLog> logs = log.Logs();
            const auto failed = std::find_if(logs.begin(), logs.end(), [](const CapturedLog& l) {
                return l.message == "Failed cooking cloth";
            });
            EXPECT_EQ(failed->mode & kLogModeError, kLogModeError) << c.what;
            // The message must carry the cloth's ID and not the mesh's, so that it leads to the
            // component that failed.
            EXPECT_EQ(failed->instanceID, cloth->GetInstanceID()) << c.what;
        }
    }
}

TEST_F(ClothTest, ASheetHangsFromTwoCollidersInsideItsBounds) {
    const int n = 16;
    std::vector<ClothAttachment> pins;
    // The sheet is 15 * 0.1 = 1.5 wide, so the two posts sit exactly at its first-row corners,
    // vertices 0 and 15.
    for (float x : {0.0f, 1.5f}) {
        GameObject* post = CreateGameObject("post", "Transform", nullptr);
        static_cast<Transform*>(post->GetTransformComponent())->SetPosition(Vector3f(x, 2, 0));
        auto* box = static_cast<BoxCollider*>(AddComponentByName(*post, "BoxCollider", nullptr));
        box->SetSize(Vector3f(0.04f, 0.04f, 0.04f));
        pins.push_back(ClothAttachment{box->GetInstanceID(), false, false});
    }
    InteractiveCloth* cloth = Hanging(Sheet(n), Vector3f(0, 2, 0), pins);
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    cloth->SetBendingStiffness(0.5f);
    cloth->SetDamping(0.05f);
    // Long enough for the free side to swing down from its flat start.
    Step(cloth, 150);
    const auto& p = cloth->GetPositions();
    EXPECT_NEAR(p[0].y, 2.0f, 0.01f);
    EXPECT_NEAR(p[std::uint32_t(n - 1)].y, 2.0f, 0.01f);
    // The last vertex, 255, starts level with the pins and 1.5 away from them in z. With nothing
    // holding it, it must end more than 1 below them.
    EXPECT_LT(p[std::uint32_t(n * n - 1)].y, 1.0f);
    physkit::Vec3 lo, hi;
    // The bounds come from the kit and the positions from the component, so the loop also checks
    // that the two agree after the last hand-over.
    cloth->GetKitCloth()->GetBounds(lo, hi);
    for (std::uint32_t i = 0; i < p.size(); ++i) {
        EXPECT_GE(p[i].y, lo.y);
        EXPECT_LE(p[i].y, hi.y);
    }
}

TEST_F(ClothTest, DisablingAndHidingBothHoldTheClothAsleep) {
    InteractiveCloth* cloth = Hanging(Sheet(3), Vector3f(0, 0, 0));
    physkit::Cloth* kit = cloth->GetKitCloth();
    ASSERT_NE(kit, nullptr);
    EXPECT_FALSE(kit->IsSleeping());
    cloth->SetEnabled(false);
    // Now there are two separate reasons to hold the cloth, and each has to be lifted on its own.
    cloth->SetRendererPaused(true);
    EXPECT_TRUE(kit->IsSleeping());
    EXPECT_EQ(kit->GetFlags() & 0x6u, 0x6u);
    cloth->SetEnabled(true);
    // Enabling lifts only one of the two holds; the renderer's pause still keeps the cloth asleep.
    EXPECT_TRUE(kit->IsSleeping());
    cloth->SetRendererPaused(false);
    EXPECT_FALSE(kit->IsSleeping());
    EXPECT_EQ(kit->GetFlags() & 0x6u, 0u);
    EXPECT_EQ(cloth->GetPauseCount(), 0);
}

TEST_F(ClothTest, ATearFactorRebuildsWithRoomToTear) {
    InteractiveCloth* cloth = Hanging(Sheet(4), Vector3f(0, 0, 0));
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    // Without a tear factor the arrays are sized for exactly the 16 vertices of the mesh.
    EXPECT_EQ(cloth->GetVertexCapacity(), 16u);
    EXPECT_EQ(cloth->GetKitCloth()->GetFlags() & physkit::kClothTearable, 0u);
    cloth->SetTearFactor(1.0f);
    // The setter alone triggers the rebuild, without another AwakeFromLoad. The kit cloth is
    // fetched again because the earlier one has been replaced.
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    // Twice the 16 vertices, which leaves room for the ones that tearing splits off.
    EXPECT_EQ(cloth->GetVertexCapacity(), 32u);
    EXPECT_NE(cloth->GetKitCloth()->GetFlags() & physkit::kClothTearable, 0u);
    // A new mesh and the awake step rebuild from it.
    Mesh* bigger = Sheet(5);
    cloth->SetMesh(bigger->GetInstanceID());
    cloth->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(cloth->GetSimulatedVertexCount(), 25u);
}

// A 5 x 5 sheet 0.4 across, weightless, its x = 0 column held by a static box and its x = 0.4
// column by a kinematic body that moves 0.3 along x over 30 steps and stays there 20 more.
struct PulledSheet {
    // Neither pointer owns anything. The cloth is destroyed through its game object at the end of
    // each case, and the pointers must not be used after that.
    InteractiveCloth* cloth = nullptr;
    Transform* puller = nullptr;
};

// Adds the pulled sheet to the basic fixture: Make builds it with the factors under test, and Pull
// moves one side away step by step.
class ClothTearTest : public ClothTest {
protected:
    PulledSheet Make(float tearFactor, bool tearableAttachments, float attachmentTearFactor) {
        // Without weight, the moving box is the only thing that strains the sheet.
        m_Manager->SetGravity(Vector3f(0, 0, 0));
        PulledSheet s;
        std::vector<ClothAttachment> holds;
        for (float x : {0.0f, 0.4f}) {
            GameObject* post = CreateGameObject("post", "Transform", nullptr);
            auto* t = static_cast<Transform*>(post->GetTransformComponent());
            t->SetPosition(Vector3f(x, 0, 0.2f));
            auto* box =
                static_cast<BoxCollider*>(AddComponentByName(*post, "BoxCollider", nullptr));
            // The box is centred at z = 0.2 and 0.5 long, so it reaches from -0.05 to 0.45 and
            // covers all five vertices of its column.
            box->SetSize(Vector3f(0.04f, 0.04f, 0.5f));
            if (x > 0.0f) {
                auto* body =
                    static_cast<Rigidbody*>(AddComponentByName(*post, "Rigidbody", nullptr));
                // A kinematic body goes where its transform is put and is not dragged back by the
                // sheet.
                body->SetIsKinematic(true);
                s.puller = t;
            }
            holds.push_back(ClothAttachment{box->GetInstanceID(), false, tearableAttachments});
        }
        GameObject* go = CreateGameObject("cloth", "Transform", nullptr);
        AddComponentByName(*go, "InteractiveCloth", nullptr);
        s.cloth = ClothOf(go);
        s.cloth->SetMesh(Sheet(5)->GetInstanceID());
        s.cloth->SetThickness(0.01f); // each box holds its own column alone
        s.cloth->SetTearFactor(tearFactor);
        s.cloth->SetAttachmentTearFactor(attachmentTearFactor);
        s.cloth->SetAttachedColliders(std::move(holds));
        // Comes last, so that the first build already has the thickness, both factors and the
        // attachments.
        s.cloth->AwakeFromLoad(kDefaultAwakeFromLoad);
        return s;
    }
    void Pull(const PulledSheet& s) {
        for (int i = 1; i <= 50; ++i) {
            // The box moves 0.01 per step: at i = 15 it is at 0.55, and from i = 30 on it stays at
            // 0.7, where the sheet is 0.7 / 0.4 = 1.75 times as wide. It is moved before the step
            // so that the step sees the new position.
            s.puller->SetPosition(Vector3f(0.4f + 0.3f * float(std::min(i, 30)) / 30.0f, 0, 0.2f));
            Step(s.cloth, 1);
        }
    }
};

// Pulled to about 1.75 times its width the sheet tears with a small tear factor and not with a
// large one or none: the torn vertices reach the receive arrays and the render side with their
// parent's uv, the triangles' indices follow, and pressure stays off once torn.
TEST_F(ClothTearTest, TheSheetTearsPastItsFactorAndNotBelow) {
    struct Case {
        float factor;
        bool tears;
    };
    for (Case c : {Case{0.05f, true}, Case{4.0f, false}, Case{0.0f, false}}) {
        PulledSheet s = Make(c.factor, false, 0.5f);
        ASSERT_NE(s.cloth->GetKitCloth(), nullptr);
        // Five vertices in each of the two held columns.
        EXPECT_EQ(s.cloth->GetKitCloth()->GetAttachedVertexCount(), 10);
        Pull(s);
        const std::uint32_t vertices = s.cloth->GetSimulatedVertexCount();
        EXPECT_EQ(s.cloth->IsTorn(), c.tears) << c.factor;
        EXPECT_EQ(vertices > 25u, c.tears) << c.factor;
        EXPECT_EQ(s.cloth->GetRenderVertexCount(), vertices);
        EXPECT_LE(vertices, s.cloth->GetVertexCapacity());
        // Tearing splits vertices and not triangles, so the 16 cells keep their 16 * 6 = 96
        // indices whether torn or not.
        EXPECT_EQ(s.cloth->GetRenderIndexCount(), 96u);
        const auto& positions = s.cloth->GetPositions();
        const auto& indices = s.cloth->GetIndices();
        const auto& kit = s.cloth->GetKitCloth()->GetPositions();
        ASSERT_EQ(kit.size(), vertices);
        bool newUsed = false;
        for (std::uint32_t i = 0; i < 96u; ++i) {
            ASSERT_LT(indices[i], vertices);
            // A split only shows if some triangle has moved over to one of the new vertices, which
            // are numbered from 25 up.
            newUsed = newUsed || indices[i] >= 25u;
        }
        EXPECT_EQ(newUsed, c.tears);
        for (std::uint32_t i = 0; i < vertices; ++i) {
            EXPECT_FLOAT_EQ(positions[i].x, kit[i].x);
            EXPECT_FLOAT_EQ(positions[i].z, kit[i].z);
        }
        const auto& uv = s.cloth->GetUV0();
        // The uv array is flat, with two floats per vertex, and may be longer than the vertices in
        // use.
        ASSERT_GE(uv.size(), 2u * vertices);
        for (std::uint32_t i = 25; i < vertices; ++i) {
            const std::uint16_t parent = s.cloth->GetParentIndices()[i];
            // A new vertex always comes from one with a lower index, so going upwards the parent's
            // data is there before it is needed.
            ASSERT_LT(parent, i);
            EXPECT_EQ(uv[2 * i], uv[2 * parent]);
            EXPECT_EQ(uv[2 * i + 1], uv[2 * parent + 1]);
        }
        s.cloth->SetPressure(5.0f);
        EXPECT_EQ(s.cloth->GetPressure(), 5.0f);
        // The setter keeps the value in either case, but the kit's pressure flag may be on only
        // while the sheet is whole.
        EXPECT_EQ((s.cloth->GetKitCloth()->GetFlags() & physkit::kClothPressure) != 0, !c.tears);
        DestroyObjectHighLevel(s.cloth->GetGameObjectPtr());
    }
}

// Tearable attachments let go when pulled past their factor + 1; with a large factor, or when
// they are not tearable, they hold and the pulled column follows its box.
TEST_F(ClothTearTest, TearableAttachmentsLetGoPastTheirFactor) {
    struct Case {
        bool tearable;
        float factor;
        bool lets;
    };
    // The last row has the same low factor as the first, which shows that the tearable flag
    // decides and not the factor alone.
    for (Case c : {Case{true, 0.01f, true}, Case{true, 100.0f, false}, Case{false, 0.01f, false}}) {
        // A tear factor of 0 keeps the sheet itself whole, so a drop in the attached count can
        // only come from attachments letting go.
        PulledSheet s = Make(0.0f, c.tearable, c.factor);
        ASSERT_NE(s.cloth->GetKitCloth(), nullptr);
        Pull(s);
        EXPECT_EQ(s.cloth->GetKitCloth()->GetAttachedVertexCount() < 10, c.lets) << c.factor;
        EXPECT_FALSE(s.cloth->IsTorn());
        DestroyObjectHighLevel(s.cloth->GetGameObjectPtr());
    }
}

TEST_F(ClothTest, TheByteForm) {
    InteractiveCloth* cloth = Hanging(Sheet(3), Vector3f(0, 0, 0));
    cloth->SetAttachedColliders({ClothAttachment{0, true, false}});
    std::vector<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    cloth->TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    // Game object, enabled and padding, four floats, two bools and padding, two vectors, the
    // mesh, seven floats, then one attachment (reference, two bools).
    const std::size_t head = 8 + 4 + 16 + 4 + 24;
    // In numbers: 56 for the head, 8 for the mesh, 28 for the seven floats, 4 for the attachment
    // count, 8 for its reference and 2 for its bools, 106 in all. No padding follows the last two
    // bools.
    ASSERT_EQ(bytes.size(), head + 8 + 28 + 4 + 8 + 2);
    float thickness = 0;
    // Thickness is the fourth of the four floats, at byte 8 + 4 + 12 = 24.
    std::memcpy(&thickness, bytes.data() + 8 + 4 + 12, 4);
    EXPECT_EQ(thickness, 0.2f);
    float friction = 0;
    // Friction is the first of the seven floats and follows the mesh reference at byte 56 + 8 =
    // 64.
    std::memcpy(&friction, bytes.data() + head + 8, 4);
    EXPECT_EQ(friction, 0.5f);
    // Byte 104 is the first of the attachment's two bools, set to true above; the tearable flag
    // follows as the last byte.
    EXPECT_EQ(bytes[head + 8 + 28 + 4 + 8], 1); // two-way
}

} // namespace
