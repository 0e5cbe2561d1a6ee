// The kit's wheels on real Bullet bodies: the suspension's rest compression under a static load,
// sideways slip held by the lateral curve, a free wheel spun up by the ground, and the settings'
// limits.
#include "physics/PhysicsKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using namespace physkit;

Pose WheelTestPose(float x, float y, float z) {
    Pose p;
    p.position = Vec3{x, y, z};
    return p;
}

class KitWheelTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Kit = CreateKit();
        ASSERT_NE(m_Kit, nullptr);
        m_Scene = m_Kit->CreateScene();
        Actor* ground = m_Scene->CreateActor(false, WheelTestPose(0, -0.5f, 0), nullptr);
        ShapeDesc floor;
        floor.halfExtents = Vec3{200, 0.5f, 200};
        ground->CreateShape(floor);
    }
    // A 100 kg box chassis at height y on four wheels of spring k and damper c.
    Actor* Car(float y, float k, float c, std::vector<Shape*>& wheels) {
        Actor* car = m_Scene->CreateActor(true, WheelTestPose(0, y, 0), nullptr);
        ShapeDesc chassis;
        chassis.halfExtents = Vec3{1, 0.2f, 2};
        car->CreateShape(chassis);
        car->SetMass(kMass);
        for (float x : {-0.8f, 0.8f})
            for (float z : {-1.5f, 1.5f}) {
                ShapeDesc d;
                d.kind = ShapeKind::kWheel;
                d.local = WheelTestPose(x, -0.2f, z);
                d.wheel.radius = 0.3f;
                d.wheel.suspensionTravel = 0.5f;
                d.wheel.spring = k;
                d.wheel.damper = c;
                d.wheel.longitudinal = TireFunction{1, 20000, 2, 10000, 1};
                d.wheel.lateral = TireFunction{1, 20000, 2, 10000, 1};
                wheels.push_back(car->CreateShape(d));
            }
        return car;
    }
    void Step(int n) {
        for (int i = 0; i < n; ++i)
            m_Scene->Step(kDt);
    }

    static constexpr float kMass = 100.0f;
    static constexpr float kDt = 0.02f;
    std::unique_ptr<Kit> m_Kit;
    std::unique_ptr<Scene> m_Scene;
};

TEST_F(KitWheelTest, RestCompressionIsTheLoadOverTheSpring) {
    std::vector<Shape*> wheels;
    const float k = 10000.0f;
    Actor* car = Car(1.0f, k, 1500.0f, wheels);
    Step(400);
    const float g = -m_Scene->GetGravity().y;
    // Four equal springs share the weight.
    const double expected = double(kMass) * g / (4.0 * k);
    for (Shape* w : wheels) {
        const WheelContact c = w->GetWheelContact();
        ASSERT_TRUE(c.grounded);
        EXPECT_NEAR(c.compression, expected, expected * 0.01);
        EXPECT_NEAR(c.suspensionForce, kMass * g / 4.0f, kMass * g * 0.01f);
        EXPECT_NEAR(c.normal.y, 1.0f, 1e-5);
    }
    // The chassis hangs on the wheels, clear of the floor.
    EXPECT_NEAR(car->GetGlobalPose().position.y, 1.0f - expected, 2e-3);
}

TEST_F(KitWheelTest, WheelsInTheAirCarryNothing) {
    std::vector<Shape*> wheels;
    Car(5.0f, 10000.0f, 1500.0f, wheels);
    Step(1);
    for (Shape* w : wheels) {
        EXPECT_FALSE(w->GetWheelContact().grounded);
        EXPECT_EQ(w->GetWheelContact().suspensionForce, 0.0f);
    }
}

TEST_F(KitWheelTest, SidewaysSlideIsStoppedAndAFreeWheelRollsWithTheGround) {
    std::vector<Shape*> wheels;
    Actor* car = Car(0.98f, 10000.0f, 1000.0f, wheels);
    Step(100);
    // Along the axles: the lateral curve stops the slide; along z the wheels spin up and roll.
    car->SetLinearVelocity(Vec3{3, 0, 5});
    Step(100);
    const BodyState s = car->GetState();
    EXPECT_NEAR(s.linearVelocity.x, 0.0f, 0.05f);
    EXPECT_GT(s.linearVelocity.z, 3.0f);
    for (Shape* w : wheels) {
        const WheelContact c = w->GetWheelContact();
        EXPECT_NEAR(c.spin * 0.3f, s.linearVelocity.z, 0.05f);
        EXPECT_NEAR(c.lateralSlip, 0.0f, 0.05f);
    }
}

TEST_F(KitWheelTest, SettingsAreKeptInRangeAndWheelsAreNotHitByRays) {
    std::vector<Shape*> wheels;
    Car(1.0f, 10000.0f, 1500.0f, wheels);
    WheelDesc d;
    d.radius = -2.0f;
    d.suspensionTravel = 0.0f;
    d.inverseWheelMass = 1e9f;
    wheels[0]->SetWheel(d);
    const WheelDesc got = wheels[0]->GetWheel();
    EXPECT_EQ(got.radius, 2.0f);
    EXPECT_EQ(got.suspensionTravel, 1e-5f);
    EXPECT_EQ(got.inverseWheelMass, 100000.0f);
    EXPECT_EQ(wheels[0]->GetKind(), ShapeKind::kWheel);
    EXPECT_FALSE(wheels[0]->IsTrigger());
    // A ray down through a wheel's place meets the floor, not the wheel.
    RaycastHit hit;
    const Pose p = wheels[1]->GetGlobalPose();
    ASSERT_TRUE(m_Scene->RaycastClosest(Vec3{p.position.x, 0.5f, p.position.z}, Vec3{0, -1, 0},
                                        10.0f, 0xFFFFFFFFu, hit));
    EXPECT_NE(hit.shape, wheels[1]);
    EXPECT_NEAR(hit.distance, 0.5f, 1e-5);
}

TEST(KitTire, TheCurveRisesToItsExtremumAndSettlesAtItsAsymptote) {
    const TireFunction f{1, 20000, 2, 10000, 1};
    EXPECT_EQ(EvaluateTire(f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(EvaluateTire(f, 1.0f), 20000.0f);
    EXPECT_FLOAT_EQ(EvaluateTire(f, 0.5f), 20000.0f * 0.75f);
    EXPECT_FLOAT_EQ(EvaluateTire(f, 1.5f), 15000.0f);
    EXPECT_FLOAT_EQ(EvaluateTire(f, 5.0f), 10000.0f);
    EXPECT_FLOAT_EQ(EvaluateTire(f, -5.0f), -10000.0f);
    EXPECT_EQ(EvaluateTire(f, std::nanf("")), 0.0f);
    const TireFunction stiff{1, 0.02f, 2, 0.01f, 1000000};
    EXPECT_FLOAT_EQ(EvaluateTire(stiff, 1.0f), 20000.0f);
}

} // namespace TARNWICK_TEST_UNIT
