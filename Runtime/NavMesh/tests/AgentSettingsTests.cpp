/*
 * Checks the agent settings as plain data, with no mesh, manager or game object. CheckConsistency
 * pulls stored values into range, BuildCrowdParams turns the settings and a transform scale into
 * the parameters of a crowd member, and NavAgentSteerYaw turns a heading toward a velocity within
 * one time step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "NavMesh/NavMeshAgentSettings.h"

TEST(NavAgentSettings, ClampsAndCrowdParameters) {
    NavMeshAgentSettings a;
    a.avoidancePriority = 150;
    a.m_Speed = -1;
    // A radius of zero is raised to 1e-5 instead of being kept, while a negative speed or
    // acceleration may become exactly zero.
    a.m_Radius = 0;
    a.m_Acceleration = -2;
    a.m_ObstacleAvoidanceType = 7;
    a.CheckConsistency();
    EXPECT_EQ(a.avoidancePriority, 99);
    EXPECT_EQ(a.m_Speed, 0.0f);
    EXPECT_EQ(a.m_Radius, 1e-5f);
    EXPECT_EQ(a.m_Acceleration, 0.0f);
    EXPECT_EQ(a.m_ObstacleAvoidanceType, 4);
    a.m_ObstacleAvoidanceType = -3;
    a.CheckConsistency();
    EXPECT_EQ(a.m_ObstacleAvoidanceType, 0);

    NavMeshAgentSettings b;
    b.m_Radius = 0.5f;
    b.avoidancePriority = 99;
    b.m_AutoBraking = false;
    const float scale[3] = {2, 1, 3};
    // The larger horizontal scale sets the radius, max(2, 3) x 0.5 = 1.5. The height goes by the y
    // scale, which is 1 here.
    const dtMemberParams p = b.BuildCrowdParams(scale);
    EXPECT_FLOAT_EQ(p.radius, 1.5f); // 3 x the radius
    EXPECT_FLOAT_EQ(p.height, 2.0f);
    // Priority is turned round on its way to the crowd: the setting 99 arrives as 0.
    EXPECT_EQ(p.priority, 0);
    EXPECT_EQ(p.updateFlags, MEMBER_AVOID | MEMBER_TRAVERSE_LINKS);
    EXPECT_EQ(p.avoidanceQuality, 4);
    b.m_ObstacleAvoidanceType = 0;
    EXPECT_EQ(b.BuildCrowdParams(scale).updateFlags & MEMBER_AVOID, 0);
}

TEST(NavAgentSettings, HeadingTurnsAtTheAngularSpeed) {
    // 0.5 m/s at 90 degrees from the heading, 120 degrees per second, dt 0.1.
    const float v[3] = {0.5f, 0, 0};
    const float yaw = NavAgentSteerYaw(0.0f, v, 120.0f, 0.1f);
    // The turn rate is the smaller of 120 degrees (2.094 rad) per second and 1.5 times the
    // remaining angle (2.356), so the cap wins and the yaw grows by 0.209.
    EXPECT_NEAR(yaw, 0.1f * std::min(2.0943951f, 1.5f * 1.5707963f), 1e-5f);
    // At this low speed the direction is ignored and the yaw comes back exactly as passed in.
    const float slow[3] = {0.03f, 0, 0};
    EXPECT_EQ(NavAgentSteerYaw(0.25f, slow, 120.0f, 0.1f), 0.25f);
    // The short way round: from just below +pi toward -pi + a little.
    const float back[3] = {-0.01f, 0, -1};
    // The velocity points at about -3.132 rad. The plain difference from 3.1 is -6.232, which
    // wraps to +0.052, so the yaw must grow.
    EXPECT_GT(NavAgentSteerYaw(3.1f, back, 120.0f, 0.1f), 3.1f);
}

// NaN passes std::max and std::clamp: a stored setting that is not finite becomes its default,
// and a scale that is not finite gives the smallest member, so the crowd never sees a NaN.
TEST(NavAgentSettings, NonFiniteSettingsBecomeTheirDefaults) {
    const NavMeshAgentSettings defaults;
    struct Field {
        const char* name;
        float NavMeshAgentSettings::*member;
    };
    const Field fields[] = {
        {"radius", &NavMeshAgentSettings::m_Radius},
        {"height", &NavMeshAgentSettings::m_Height},
        {"speed", &NavMeshAgentSettings::m_Speed},
        {"acceleration", &NavMeshAgentSettings::m_Acceleration},
        {"angular speed", &NavMeshAgentSettings::m_AngularSpeed},
        {"stopping distance", &NavMeshAgentSettings::m_StoppingDistance},
        {"base offset", &NavMeshAgentSettings::m_BaseOffset},
    };
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        for (const Field& f : fields) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(bad));
            NavMeshAgentSettings s;
            s.*f.member = bad;
            s.CheckConsistency();
            EXPECT_EQ(s.*f.member, defaults.*f.member);
            const float scale[3] = {1, 1, 1};
            const dtMemberParams p = s.BuildCrowdParams(scale);
            EXPECT_TRUE(std::isfinite(p.radius) && std::isfinite(p.height) &&
                        std::isfinite(p.maxSpeed) && std::isfinite(p.maxAcceleration));
        }
        NavMeshAgentSettings s;
        const float scale[3] = {bad, bad, bad};
        const dtMemberParams p = s.BuildCrowdParams(scale);
        EXPECT_EQ(p.radius, 1e-5f);
        EXPECT_EQ(p.height, 1e-5f);
    }
}
