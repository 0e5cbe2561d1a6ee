// Height-field shapes in real Bullet worlds: rays from above land on the split cells'
// interpolated height, bodies come to rest on the surface, fields reload and free themselves.
#include "physics/PhysicsKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using namespace physkit;

// Rows along x, columns along z, sample (r, c) at r * columns + c.
struct Grid {
    int rows, columns;
    std::vector<std::int16_t> samples;
    std::int16_t At(int r, int c) const {
        return samples[std::size_t(r) * std::size_t(columns) + std::size_t(c)];
    }
};

Grid Bumpy(int rows, int columns) {
    Grid g{rows, columns, {}};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            g.samples.push_back(std::int16_t((r * 37 + c * 91 + r * c * 13) % 200));
    return g;
}

// The surface height over (x, z) in the field's space: the cell split along its diagonal
// from (r, c) to (r + 1, c + 1).
double ExpectedHeight(const Grid& g, double x, double z, double rs, double cs, double hs) {
    const double fx = x / rs, fz = z / cs;
    const int r = std::min(int(fx), g.rows - 2), c = std::min(int(fz), g.columns - 2);
    const double u = fx - r, v = fz - c;
    const double h00 = g.At(r, c), h10 = g.At(r + 1, c), h01 = g.At(r, c + 1),
                 h11 = g.At(r + 1, c + 1);
    const double h =
        u > v ? h00 + u * (h10 - h00) + v * (h11 - h10) : h00 + u * (h11 - h01) + v * (h01 - h00);
    return h * hs;
}

ShapeDesc FieldShape(HeightField* field, float hs, float rs, float cs) {
    ShapeDesc d;
    d.kind = ShapeKind::kHeightField;
    d.heightField = field;
    d.heightScale = hs;
    d.rowScale = rs;
    d.columnScale = cs;
    return d;
}

class HeightFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Kit = CreateKit();
        ASSERT_NE(m_Kit, nullptr);
        m_Scene = m_Kit->CreateScene();
        ASSERT_NE(m_Scene, nullptr);
    }
    void TearDown() override {
        m_Scene.reset();
        EXPECT_EQ(GetHeightFieldCount(), 0u);
    }
    std::unique_ptr<Kit> m_Kit;
    std::unique_ptr<Scene> m_Scene;
};

TEST_F(HeightFieldTest, RaysFromAboveHitTheInterpolatedHeight) {
    const Grid g = Bumpy(9, 6);
    HeightField* field = CreateHeightField(g.rows, g.columns, g.samples.data());
    ASSERT_NE(field, nullptr);
    const float rs = 2.0f, cs = 3.0f, hs = 0.05f;
    const Vec3 origin{10.0f, -4.0f, -7.0f};
    Actor* actor = m_Scene->CreateActor(false, Pose{origin, {}}, nullptr);
    Shape* shape = actor->CreateShape(FieldShape(field, hs, rs, cs));
    field->Release(); // the shape holds it
    ASSERT_EQ(shape->GetKind(), ShapeKind::kHeightField);
    EXPECT_EQ(shape->GetHeightField(), field);

    struct Case {
        const char* name;
        double x, z; // in the field's space
    };
    const Case cases[] = {
        {"sample", 4.0, 6.0},      {"first triangle", 5.5, 6.6}, {"second triangle", 4.4, 8.1},
        {"diagonal", 5.0, 7.5},    {"far corner", 16.0, 15.0},   {"origin corner", 0.0, 0.0},
        {"last cell", 15.3, 14.2}, {"cell edge", 7.0, 10.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const double want = ExpectedHeight(g, k.x, k.z, rs, cs, hs) + origin.y;
        RaycastHit hit;
        const Vec3 from{float(k.x + origin.x), 50.0f, float(k.z + origin.z)};
        ASSERT_TRUE(m_Scene->RaycastClosest(from, Vec3{0, -1, 0}, 100.0f, ~0u, hit));
        EXPECT_NEAR(hit.point.y, want, 1e-4);
        EXPECT_NEAR(hit.distance, 50.0 - want, 1e-4);
        EXPECT_EQ(hit.shape, shape);
        EXPECT_GT(hit.normal.y, 0.0f);
        // A slanted ray aimed at the same point lands there too.
        const Vec3 dir{0.6f, -0.8f, 0.0f};
        const Vec3 start{float(hit.point.x - dir.x * 20), float(hit.point.y - dir.y * 20),
                         hit.point.z};
        RaycastHit slanted;
        ASSERT_TRUE(shape->Raycast(start, dir, 100.0f, slanted));
        EXPECT_LE(slanted.distance, 20.0f + 1e-3f);
    }

    RaycastHit miss;
    // From below, beside the field and too short.
    EXPECT_FALSE(m_Scene->RaycastClosest(Vec3{15, -40, -1}, Vec3{0, 1, 0}, 100.0f, ~0u, miss));
    EXPECT_FALSE(m_Scene->RaycastClosest(Vec3{-1, 50, -1}, Vec3{0, -1, 0}, 100.0f, ~0u, miss));
    EXPECT_FALSE(m_Scene->RaycastClosest(Vec3{15, 50, -1}, Vec3{0, -1, 0}, 10.0f, ~0u, miss));
}

TEST_F(HeightFieldTest, ALongRayFindsTheNearestCrossing) {
    // A ridge along row 10 of a flat field: a low ray across it stops at the near face.
    Grid g{21, 21, std::vector<std::int16_t>(21 * 21, 0)};
    for (int c = 0; c < 21; ++c)
        g.samples[std::size_t(10 * 21 + c)] = 100;
    HeightField* field = CreateHeightField(g.rows, g.columns, g.samples.data());
    Actor* actor = m_Scene->CreateActor(false, Pose{}, nullptr);
    actor->CreateShape(FieldShape(field, 0.1f, 1.0f, 1.0f));
    field->Release();
    RaycastHit hit;
    ASSERT_TRUE(m_Scene->RaycastClosest(Vec3{0.5f, 5.0f, 7.5f}, Vec3{1, 0, 0}, 100.0f, ~0u, hit));
    // The slope from (9, 0) to (10, 10) reaches y = 5 at x = 9.5.
    EXPECT_NEAR(hit.point.x, 9.5f, 1e-4);
    EXPECT_NEAR(hit.normal.x, -10.0f / std::sqrt(101.0f), 1e-4);
}

TEST_F(HeightFieldTest, BodiesComeToRestOnTheSurface) {
    // A plane tilted along z: height 0.1 * z everywhere.
    Grid g{17, 17, {}};
    for (int r = 0; r < 17; ++r)
        for (int c = 0; c < 17; ++c)
            g.samples.push_back(std::int16_t(c * 10));
    HeightField* field = CreateHeightField(g.rows, g.columns, g.samples.data());
    const Vec3 origin{-8.0f, 1.0f, -8.0f};
    Actor* ground = m_Scene->CreateActor(false, Pose{origin, {}}, nullptr);
    ground->CreateShape(FieldShape(field, 0.01f, 1.0f, 1.0f));
    field->Release();

    ShapeDesc box;
    box.kind = ShapeKind::kBox;
    box.halfExtents = Vec3{0.5f, 0.5f, 0.5f};
    box.material.dynamicFriction = box.material.staticFriction = 1.0f;
    Actor* body = m_Scene->CreateActor(true, Pose{Vec3{0.0f, 6.0f, 0.0f}, {}}, nullptr);
    body->CreateShape(box);
    body->SetMass(1.0f);
    for (int i = 0; i < 300; ++i)
        m_Scene->Step(0.02f);
    const Pose p = body->GetGlobalPose();
    // Surface under the centre: 1 + 0.1 * 8 = 1.8; the box sits on it, tilted by the slope.
    const double surface = origin.y + 0.1 * (p.position.z - origin.z);
    const double lift = 0.5 * std::sqrt(1.01); // half height measured vertically on the slope
    EXPECT_NEAR(p.position.y, surface + lift, 0.08);
    EXPECT_LT(std::fabs(body->GetState().linearVelocity.y), 0.05f);
    EXPECT_NEAR(p.position.x, 0.0f, 0.1f);

    // A sphere dropped on a flat stretch settles one radius above it.
    Grid flat{5, 5, std::vector<std::int16_t>(25, 300)};
    HeightField* plate = CreateHeightField(5, 5, flat.samples.data());
    Actor* plateActor = m_Scene->CreateActor(false, Pose{Vec3{20, 0, 20}, {}}, nullptr);
    plateActor->CreateShape(FieldShape(plate, 0.01f, 2.0f, 2.0f));
    plate->Release();
    ShapeDesc ball;
    ball.kind = ShapeKind::kSphere;
    ball.radius = 0.5f;
    Actor* sphere = m_Scene->CreateActor(true, Pose{Vec3{24.0f, 8.0f, 23.0f}, {}}, nullptr);
    sphere->CreateShape(ball);
    sphere->SetMass(1.0f);
    for (int i = 0; i < 300; ++i)
        m_Scene->Step(0.02f);
    EXPECT_NEAR(sphere->GetGlobalPose().position.y, 3.5f, 0.06f);
}

TEST_F(HeightFieldTest, BoundsPlaceTheFieldFromItsFirstSample) {
    const Grid g = Bumpy(5, 3);
    HeightField* field = CreateHeightField(g.rows, g.columns, g.samples.data());
    Actor* actor = m_Scene->CreateActor(false, Pose{Vec3{100, 0, 0}, {}}, nullptr);
    Shape* shape = actor->CreateShape(FieldShape(field, 0.01f, 1.0f, 2.0f));
    field->Release();
    Vec3 lo, hi;
    shape->GetBounds(lo, hi);
    EXPECT_NEAR(lo.x, 100.0f, 0.1f);
    EXPECT_NEAR(hi.x, 104.0f, 0.1f);
    EXPECT_NEAR(lo.z, 0.0f, 0.1f);
    EXPECT_NEAR(hi.z, 4.0f, 0.1f);
    std::vector<Shape*> found;
    m_Scene->OverlapBounds(Vec3{103.5f, -1, 3.5f}, Vec3{103.9f, 5, 3.9f}, ~0u, found);
    EXPECT_EQ(found.size(), 1u);
    m_Scene->OverlapBounds(Vec3{98, -1, -3}, Vec3{99, 5, -2}, ~0u, found);
    EXPECT_TRUE(found.empty());
}

TEST_F(HeightFieldTest, ReloadedSamplesReachShapesWhenTheyAreMadeAgain) {
    std::vector<std::int16_t> low(9, 100), high(16, 500);
    HeightField* field = CreateHeightField(3, 3, low.data());
    Actor* actor = m_Scene->CreateActor(false, Pose{}, nullptr);
    Shape* shape = actor->CreateShape(FieldShape(field, 0.01f, 1.0f, 1.0f));
    RaycastHit hit;
    ASSERT_TRUE(m_Scene->RaycastClosest(Vec3{1, 20, 1}, Vec3{0, -1, 0}, 50.0f, ~0u, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4);

    EXPECT_FALSE(field->Load(1, 16, high.data()));
    EXPECT_FALSE(field->Load(4, 4, nullptr));
    ASSERT_TRUE(field->Load(4, 4, high.data()));
    EXPECT_EQ(field->GetRows(), 4);
    EXPECT_EQ(field->GetSamples().size(), 16u);
    // Until made again the shape keeps the heights it was built from.
    ASSERT_TRUE(m_Scene->RaycastClosest(Vec3{1, 20, 1}, Vec3{0, -1, 0}, 50.0f, ~0u, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4);
    shape->SetLocalPose(Pose{});
    ASSERT_TRUE(m_Scene->RaycastClosest(Vec3{2.5f, 20, 2.5f}, Vec3{0, -1, 0}, 50.0f, ~0u, hit));
    EXPECT_NEAR(hit.point.y, 5.0f, 1e-4);
    field->Release();
    EXPECT_EQ(GetHeightFieldCount(), 1u); // the shape still holds it
    actor->ReleaseShape(shape);
    EXPECT_EQ(GetHeightFieldCount(), 0u);
}

TEST_F(HeightFieldTest, BadSizesMakeNoField) {
    std::vector<std::int16_t> samples(4, 0);
    struct Case {
        int rows, columns;
        const std::int16_t* data;
    };
    const Case cases[] = {
        {1, 4, samples.data()},  {4, 1, samples.data()},     {2, 2, nullptr},
        {-3, 2, samples.data()}, {32770, 2, samples.data()}, {20000, 20000, samples.data()}};
    for (const Case& k : cases)
        EXPECT_EQ(CreateHeightField(k.rows, k.columns, k.data), nullptr)
            << k.rows << "x" << k.columns;
    // A height-field shape without a field is an empty box.
    Actor* actor = m_Scene->CreateActor(false, Pose{}, nullptr);
    Shape* shape = actor->CreateShape(FieldShape(nullptr, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(shape->GetKind(), ShapeKind::kBox);
    EXPECT_EQ(shape->GetHeightField(), nullptr);
}

} // namespace TARNWICK_TEST_UNIT
