// The kit's cloth on real Bullet soft bodies: free fall, its own gravity and acceleration, two
// pinned corners, a floor that stops it (unless collision is off), sleep, refused descriptions,
// and the constrain rule (distances, bias along the normals, the collision sphere).
#include "physics/PhysicsKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using namespace physkit;

// An n x n grid of points spaced `step` apart in the xz plane at height y, two triangles a cell.
ClothDesc Sheet(int n, float step, float y) {
    ClothDesc d;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            d.points.push_back(Vec3{float(c) * step, y, float(r) * step});
    for (int r = 0; r + 1 < n; ++r)
        for (int c = 0; c + 1 < n; ++c) {
            const auto i = std::uint16_t(r * n + c);
            const auto right = std::uint16_t(i + 1), down = std::uint16_t(i + n);
            d.indices.insert(d.indices.end(),
                             {i, down, right, right, down, std::uint16_t(down + 1)});
        }
    d.dampingCoefficient = 0.0f;
    d.flags = kClothGravity;
    return d;
}

float MeanY(const Cloth& c) {
    double sum = 0.0;
    for (const Vec3& p : c.GetPositions())
        sum += p.y;
    return float(sum / double(c.GetPositions().size()));
}

class KitClothTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Kit = CreateKit();
        ASSERT_NE(m_Kit, nullptr);
        m_Scene = m_Kit->CreateScene();
    }
    void Step(int n) {
        for (int i = 0; i < n; ++i)
            m_Scene->Step(kDt);
    }
    Shape* StaticBox(const Vec3& at, const Vec3& half) {
        Pose p;
        p.position = at;
        Actor* a = m_Scene->CreateActor(false, p, nullptr);
        ShapeDesc d;
        d.halfExtents = half;
        return a->CreateShape(d);
    }
    static constexpr float kDt = 0.02f;
    std::unique_ptr<Kit> m_Kit;
    std::unique_ptr<Scene> m_Scene;
};

TEST_F(KitClothTest, AFreeSheetFallsAsTheStepsSumGravity) {
    Cloth* cloth = m_Scene->CreateCloth(Sheet(8, 0.25f, 10.0f));
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(cloth->GetPositions().size(), 64u);
    EXPECT_EQ(m_Scene->GetClothCount(), 1);
    const float g = -m_Scene->GetGravity().y;
    double v = 0.0, y = 10.0;
    for (int i = 0; i < 25; ++i) {
        v -= g * kDt;
        y += v * kDt;
    }
    Step(25);
    EXPECT_NEAR(MeanY(*cloth), y, 0.02 * (10.0 - y));
    // Still flat and whole: every vertex fell alike.
    for (const Vec3& p : cloth->GetPositions())
        EXPECT_NEAR(p.y, MeanY(*cloth), 1e-3f);
}

TEST_F(KitClothTest, GravityOffAndAnExternalAccelerationOfItsOwn) {
    ClothDesc d = Sheet(4, 0.5f, 0.0f);
    d.flags = 0;
    Cloth* still = m_Scene->CreateCloth(d);
    Cloth* lifted = m_Scene->CreateCloth(d);
    ASSERT_NE(still, nullptr);
    ASSERT_NE(lifted, nullptr);
    lifted->SetExternalAcceleration(Vec3{0, 2, 0});
    Step(50);
    EXPECT_NEAR(MeanY(*still), 0.0f, 1e-5f);
    // Semi-implicit: 2 * dt^2 * n (n + 1) / 2.
    EXPECT_NEAR(MeanY(*lifted), 2.0f * kDt * kDt * 50.0f * 51.0f / 2.0f, 0.05f);
}

TEST_F(KitClothTest, TwoPinnedCornersHoldAndTheRestHangsInsideTheBounds) {
    const int n = 16;
    const float step = 0.1f;
    ClothDesc d = Sheet(n, step, 2.0f);
    d.flags = kClothGravity | kClothBending | kClothDamping;
    d.dampingCoefficient = 0.05f;
    Cloth* cloth = m_Scene->CreateCloth(d);
    ASSERT_NE(cloth, nullptr);
    const float far = float(n - 1) * step;
    Shape* left = StaticBox(Vec3{0, 2, 0}, Vec3{0.02f, 0.02f, 0.02f});
    Shape* right = StaticBox(Vec3{far, 2, 0}, Vec3{0.02f, 0.02f, 0.02f});
    EXPECT_EQ(cloth->AttachToShape(left, 0), 1);
    EXPECT_EQ(cloth->AttachToShape(right, 0), 1);
    Step(150);
    const auto& p = cloth->GetPositions();
    EXPECT_NEAR(p[0].y, 2.0f, 0.01f);
    EXPECT_NEAR(p[std::size_t(n - 1)].y, 2.0f, 0.01f);
    // The far edge hangs well below the pins.
    EXPECT_LT(p[std::size_t(n * n - 1)].y, 1.0f);
    Vec3 lo, hi;
    cloth->GetBounds(lo, hi);
    for (std::size_t i = 0; i < p.size(); ++i) {
        ASSERT_TRUE(std::isfinite(p[i].x) && std::isfinite(p[i].y) && std::isfinite(p[i].z));
        EXPECT_GE(p[i].y, lo.y);
        EXPECT_LE(p[i].y, hi.y);
        EXPECT_GE(p[i].x, lo.x);
        EXPECT_LE(p[i].x, hi.x);
        const Vec3& normal = cloth->GetNormals()[i];
        EXPECT_NEAR(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z, 1.0f, 1e-3f);
    }
    EXPECT_NEAR(hi.y, 2.0f, 0.02f);
}

TEST_F(KitClothTest, AFloorStopsTheSheetAndSleepHoldsIt) {
    StaticBox(Vec3{0.5f, -0.5f, 0.5f}, Vec3{5, 0.5f, 5});
    ClothDesc d = Sheet(6, 0.2f, 1.0f);
    d.thickness = 0.02f;
    Cloth* cloth = m_Scene->CreateCloth(d);
    ASSERT_NE(cloth, nullptr);
    Step(100);
    Vec3 lo, hi;
    cloth->GetBounds(lo, hi);
    EXPECT_GT(lo.y, -0.05f);
    EXPECT_LT(hi.y, 0.1f);
    // Asleep it keeps its results; awake it moves again.
    cloth->PutToSleep();
    EXPECT_TRUE(cloth->IsSleeping());
    cloth->SetExternalAcceleration(Vec3{0, 30, 0});
    const float before = MeanY(*cloth);
    Step(10);
    EXPECT_EQ(MeanY(*cloth), before);
    cloth->WakeUp();
    Step(10);
    EXPECT_GT(MeanY(*cloth), before + 0.1f);
    m_Scene->ReleaseCloth(cloth);
    EXPECT_EQ(m_Scene->GetClothCount(), 0);

    // A cloth on a layer the floor's layer ignores falls through it.
    m_Scene->SetLayerCollision(0, 5, false);
    d.layer = 5;
    Cloth* ghost = m_Scene->CreateCloth(d);
    ASSERT_NE(ghost, nullptr);
    Step(100);
    ghost->GetBounds(lo, hi);
    EXPECT_LT(hi.y, -1.0f);
}

// A corner anchored to a dynamic body follows it; when the body goes the cloth lets go.
TEST_F(KitClothTest, AnchoredToABodyItFollowsAndIsFreedWhenTheBodyGoes) {
    m_Scene->SetGravity(Vec3{0, 0, 0});
    Cloth* cloth = m_Scene->CreateCloth(Sheet(4, 0.2f, 0.0f));
    ASSERT_NE(cloth, nullptr);
    Pose at;
    Actor* body = m_Scene->CreateActor(true, at, nullptr);
    ShapeDesc d;
    d.halfExtents = Vec3{0.05f, 0.05f, 0.05f};
    body->CreateShape(d);
    body->SetMass(100.0f);
    EXPECT_EQ(cloth->AttachToShape(body->GetShapes()[0], 0), 1);
    body->SetLinearVelocity(Vec3{0, 1, 0});
    Step(25);
    EXPECT_GT(cloth->GetPositions()[0].y, 0.3f);
    m_Scene->ReleaseActor(body);
    Step(5);
    EXPECT_TRUE(std::isfinite(cloth->GetPositions()[0].y));
}

TEST_F(KitClothTest, RefusedDescriptions) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ClothDesc past = Sheet(3, 1, 0);
    past.indices[4] = 9;
    ClothDesc notFinite = Sheet(3, 1, 0);
    notFinite.points[2].y = nan;
    ClothDesc empty;
    ClothDesc loose = Sheet(3, 1, 0);
    loose.points.push_back(Vec3{5, 5, 5}); // in no triangle
    ClothDesc ragged = Sheet(3, 1, 0);
    ragged.indices.pop_back();
    for (const ClothDesc* d : {&past, &notFinite, &empty, &loose, &ragged}) {
        // The cooking check says so beforehand.
        EXPECT_FALSE(CookClothMesh(*d));
        EXPECT_EQ(m_Scene->CreateCloth(*d), nullptr);
    }
    EXPECT_EQ(m_Scene->GetClothCount(), 0);
    EXPECT_TRUE(CookClothMesh(Sheet(3, 1, 0)));
    // A ray passes through a cloth: it is no shape.
    ASSERT_NE(m_Scene->CreateCloth(Sheet(3, 1, 0)), nullptr);
    RaycastHit hit;
    EXPECT_FALSE(m_Scene->RaycastClosest(Vec3{1, 5, 1}, Vec3{0, -1, 0}, 10, ~0u, hit));
}

} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {

float Distance(const physkit::Vec3& a, const physkit::Vec3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// Vertices held near given positions: the first row not at all (distance 0), the others
// within 0.05; positions set directly move the vertices and count as new results.
TEST_F(KitClothTest, ConstrainPositionsHoldEachVertexWithinItsDistance) {
    const int n = 6;
    const ClothDesc desc = Sheet(n, 0.1f, 3.0f);
    Cloth* cloth = m_Scene->CreateCloth(desc);
    ASSERT_NE(cloth, nullptr);
    std::vector<float> distances(desc.points.size(), 0.05f);
    for (int c = 0; c < n; ++c)
        distances[std::size_t(c)] = 0.0f;
    distances[std::size_t(n * n - 1)] = -1.0f; // counts as 0
    cloth->SetConstrainPositions(desc.points);
    cloth->SetConstrainMaxDistances(distances);
    Step(60);
    const auto& p = cloth->GetPositions();
    float largest = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const float d = Distance(p[i], desc.points[i]);
        EXPECT_LE(d, std::max(distances[i], 0.0f) + 1e-5f) << i;
        largest = std::max(largest, d);
    }
    // Gravity pulled the free ones to the edge of their spheres.
    EXPECT_GT(largest, 0.045f);
    EXPECT_NEAR(p[std::size_t(n + 1)].y, 3.0f - 0.05f, 0.01f);

    // Letting go: the sheet falls freely again.
    cloth->SetConstrainPositions({});
    Step(20);
    EXPECT_LT(cloth->GetPositions()[std::size_t(n + 1)].y, 2.5f);

    // Positions put directly.
    std::vector<Vec3> moved = desc.points;
    for (Vec3& v : moved)
        v.x += 5.0f;
    moved[0].y = std::numeric_limits<float>::quiet_NaN(); // skipped
    const std::uint64_t before = cloth->GetResultCount();
    cloth->SetPositions(moved);
    EXPECT_GT(cloth->GetResultCount(), before);
    EXPECT_EQ(cloth->GetPositions()[1].x, moved[1].x);
    EXPECT_EQ(cloth->GetPositions()[1].y, moved[1].y);
    EXPECT_TRUE(std::isfinite(cloth->GetPositions()[0].y));
}

TEST_F(KitClothTest, CollisionDisabledFallsThroughTheFloor) {
    StaticBox(Vec3{0.5f, -0.5f, 0.5f}, Vec3{5, 0.5f, 5});
    ClothDesc d = Sheet(5, 0.2f, 1.0f);
    d.flags |= kClothCollisionDisabled;
    Cloth* cloth = m_Scene->CreateCloth(d);
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(m_Scene->GetCloth(0), cloth);
    EXPECT_EQ(m_Scene->GetCloth(1), nullptr);
    EXPECT_EQ(m_Scene->GetCloth(-1), nullptr);
    Step(100);
    Vec3 lo, hi;
    cloth->GetBounds(lo, hi);
    EXPECT_LT(hi.y, -1.0f);
    // Collision back on: the next sheet is stopped.
    cloth->SetFlags(cloth->GetFlags() & ~kClothCollisionDisabled);
    cloth->SetPositions(d.points);
    Step(100);
    cloth->GetBounds(lo, hi);
    EXPECT_GT(lo.y, -0.1f);
}

// Each row of a sheet hanging under gravity with its own coefficients; normals face up.
TEST_F(KitClothTest, CoefficientsBiasAlongTheNormalAndKeepVerticesOutOfTheirSphere) {
    const int n = 5;
    const ClothDesc desc = Sheet(n, 0.1f, 3.0f);
    Cloth* cloth = m_Scene->CreateCloth(desc);
    ASSERT_NE(cloth, nullptr);
    struct Row {
        ClothConstrainCoefficients k;
        float lowestY, highestY; // of the row after the steps, relative to the start
    };
    // Gravity pulls down, against the normal.
    const Row rows[] = {
        {{0.1f, 0.0f, 0.0f, 0.0f}, -0.1f - 1e-4f, -0.09f},   // free to its distance
        {{0.1f, 0.5f, 0.0f, 0.0f}, -0.05f - 1e-4f, -0.04f},  // centre 0.05 up: reaches -0.05
        {{0.1f, 0.0f, 0.5f, 0.0f}, -1e-3f, 1e-3f},           // the sphere below holds it
        {{0.1f, 0.0f, 0.5f, 0.03f}, -0.03f - 1e-3f, -0.02f}, // the sphere 0.03 further down
        {{0.0f, 0.0f, 0.0f, 0.0f}, -1e-5f, 1e-5f},           // held at its point
    };
    std::vector<ClothConstrainCoefficients> list;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            list.push_back(rows[r].k);
    cloth->SetConstrainPositions(desc.points);
    cloth->SetConstrainNormals(std::vector<Vec3>(desc.points.size(), Vec3{0, 2, 0}));
    cloth->SetConstrainCoefficients(list);
    Step(80);
    const auto& p = cloth->GetPositions();
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const float dy = p[std::size_t(r * n + c)].y - 3.0f;
            EXPECT_GE(dy, rows[r].lowestY) << "row " << r << " column " << c;
            EXPECT_LE(dy, rows[r].highestY) << "row " << r << " column " << c;
        }
    // Without normals neither the bias nor the sphere acts: every row but the last reaches 0.1.
    cloth->SetConstrainNormals({});
    Step(80);
    for (int r = 0; r + 1 < n; ++r)
        EXPECT_LT(cloth->GetPositions()[std::size_t(r * n + 2)].y - 3.0f, -0.09f) << r;
}

} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {

// A strip of 6 x 3 points 0.2 apart in the xz plane (x along its length, 1 long), weightless,
// its first column held by a static box and its last by a kinematic box that moves `pull`
// along x over 40 steps and then stays.
struct Strip {
    Cloth* cloth = nullptr;
    Actor* puller = nullptr;
};

class KitClothTearTest : public KitClothTest {
protected:
    Strip Make(float tearFactor, bool tearable, std::uint32_t attachFlags = 0) {
        m_Scene->SetGravity(Vec3{0, 0, 0});
        ClothDesc d;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 6; ++c)
                d.points.push_back(Vec3{float(c) * 0.2f, 0.0f, float(r) * 0.2f});
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 5; ++c) {
                const auto i = std::uint16_t(r * 6 + c);
                d.indices.insert(d.indices.end(), {i, std::uint16_t(i + 6), std::uint16_t(i + 1),
                                                   std::uint16_t(i + 1), std::uint16_t(i + 6),
                                                   std::uint16_t(i + 7)});
            }
        d.dampingCoefficient = 0.0f;
        d.flags = tearable ? kClothTearable : 0u;
        d.tearFactor = tearFactor;
        d.maxVertices = d.points.size() * 2;
        m_Rest = d.points;
        Strip s;
        s.cloth = m_Scene->CreateCloth(d);
        Shape* left = StaticBox(Vec3{0, 0, 0.2f}, Vec3{0.05f, 0.05f, 0.3f});
        Pose at;
        at.position = Vec3{1.0f, 0, 0.2f};
        s.puller = m_Scene->CreateActor(true, at, nullptr);
        ShapeDesc box;
        box.halfExtents = Vec3{0.05f, 0.05f, 0.3f};
        s.puller->CreateShape(box);
        s.puller->SetKinematic(true);
        EXPECT_EQ(s.cloth->AttachToShape(left, attachFlags), 3);
        EXPECT_EQ(s.cloth->AttachToShape(s.puller->GetShapes()[0], attachFlags), 3);
        return s;
    }
    // The largest stretch (length over rest length) of a triangle edge after any step.
    float Pull(const Strip& s, float pull) {
        Pose at;
        at.position = Vec3{1.0f, 0, 0.2f};
        float most = 0.0f;
        for (int i = 1; i <= 60; ++i) {
            at.position.x = 1.0f + pull * float(std::min(i, 40)) / 40.0f;
            s.puller->MoveKinematic(at);
            Step(1);
            const auto& p = s.cloth->GetPositions();
            const auto& t = s.cloth->GetIndices();
            for (std::size_t k = 0; k < t.size(); ++k) {
                const std::uint16_t a = t[k], b = t[k - k % 3 + (k + 1) % 3];
                const float rest = Distance(m_Rest[Root(s, a)], m_Rest[Root(s, b)]);
                if (rest > 0.0f)
                    most = std::max(most, Distance(p[a], p[b]) / rest);
            }
        }
        return most;
    }
    static std::size_t Root(const Strip& s, std::uint16_t v) {
        while (v >= 18)
            v = s.cloth->GetParentIndices()[v];
        return v;
    }
    std::vector<Vec3> m_Rest;
};

// A strip that is not tearable shows the largest stretch the pull gives; with a tear factor just
// above it the strip never tears (it moves exactly as the untearable one), just below it does.
// A tear adds vertices after the old ones, each with the vertex it came from as its parent, and
// rewrites the triangles' indices, their count unchanged.
TEST_F(KitClothTearTest, LinksTearBeyondTheFactorAndNotBelowIt) {
    Strip plain = Make(1.05f, false);
    ASSERT_NE(plain.cloth, nullptr);
    const float most = Pull(plain, 0.6f);
    ASSERT_GT(most, 1.2f);
    EXPECT_EQ(plain.cloth->GetPositions().size(), 18u);
    struct Case {
        float factor;
        bool tears;
    };
    for (Case c : {Case{most + 0.01f, false}, Case{most - 0.05f, true}, Case{1.05f, true}}) {
        SetUp();
        Strip s = Make(c.factor, true);
        ASSERT_NE(s.cloth, nullptr);
        const std::vector<std::uint16_t> before = s.cloth->GetIndices();
        Pull(s, 0.6f);
        const auto& positions = s.cloth->GetPositions();
        EXPECT_EQ(positions.size() > 18u, c.tears) << c.factor << " " << positions.size();
        EXPECT_LE(positions.size(), 36u);
        ASSERT_EQ(s.cloth->GetParentIndices().size(), positions.size());
        ASSERT_EQ(s.cloth->GetNormals().size(), positions.size());
        const auto& indices = s.cloth->GetIndices();
        ASSERT_EQ(indices.size(), before.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            EXPECT_TRUE(std::isfinite(positions[i].x) && std::isfinite(positions[i].z));
            EXPECT_LE(s.cloth->GetParentIndices()[i], i);
            EXPECT_EQ(s.cloth->GetParentIndices()[i] == i, i < 18u);
        }
        bool newUsed = false;
        for (std::size_t i = 0; i < indices.size(); ++i) {
            ASSERT_LT(indices[i], positions.size());
            // Every index is the old one or a vertex split (through its parents) from it.
            EXPECT_EQ(Root(s, indices[i]), before[i]);
            newUsed = newUsed || indices[i] >= 18;
        }
        EXPECT_EQ(newUsed, c.tears);
    }
}

// A tear factor of 1 or less, or not finite, is refused: the cloth keeps its factor.
TEST_F(KitClothTearTest, FactorsAtOrBelowOneAreRefused) {
    Strip s = Make(3.0f, true);
    ASSERT_NE(s.cloth, nullptr);
    s.cloth->SetTearFactor(1.0f);
    s.cloth->SetTearFactor(std::numeric_limits<float>::quiet_NaN());
    s.cloth->SetAttachmentTearFactor(0.5f);
    const float most = Pull(s, 0.6f);
    EXPECT_EQ(s.cloth->GetPositions().size(), 18u);
    ASSERT_LT(most, 3.0f);
    s.cloth->SetTearFactor(1.05f);
    Pull(s, 0.9f);
    EXPECT_GT(s.cloth->GetPositions().size(), 18u);
}

// Tearable attachments let go of vertices pulled from their place by more than (factor - 1)
// times the vertex's shortest edge; attachments that are not tearable hold at any pull.
TEST_F(KitClothTearTest, TearableAttachmentsLetGoBeyondTheirFactor) {
    struct Case {
        std::uint32_t flags;
        float factor;
        bool lets;
    };
    for (Case c : {Case{kClothAttachmentTearable, 1.05f, true},
                   Case{kClothAttachmentTearable, 50.0f, false}, Case{0, 1.05f, false}}) {
        SetUp();
        Strip s = Make(1.5f, false, c.flags);
        ASSERT_NE(s.cloth, nullptr);
        s.cloth->SetAttachmentTearFactor(c.factor);
        EXPECT_EQ(s.cloth->GetAttachedVertexCount(), 6);
        Pull(s, 0.6f);
        EXPECT_EQ(s.cloth->GetAttachedVertexCount() < 6, c.lets) << c.factor;
        if (c.lets) {
            // Let go at one end: that end's column left its box (the left one stays at x 0,
            // the puller's went to 1.6).
            float left = 0.0f, right = 10.0f;
            for (int r = 0; r < 3; ++r) {
                left = std::max(left, s.cloth->GetPositions()[std::size_t(r * 6)].x);
                right = std::min(right, s.cloth->GetPositions()[std::size_t(r * 6 + 5)].x);
            }
            EXPECT_TRUE(left > 0.1f || right < 1.3f) << left << " " << right;
            continue;
        }
        // Held: the last column went with the puller.
        for (int r = 0; r < 3; ++r)
            EXPECT_GT(s.cloth->GetPositions()[std::size_t(r * 6 + 5)].x, 1.1f);
    }
}

} // namespace TARNWICK_TEST_UNIT
