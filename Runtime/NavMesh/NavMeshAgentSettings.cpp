/*
 * Clamps an agent's settings, turns them into the parameter block of a crowd member and advances
 * the agent's heading by one time step. CheckConsistency repairs the fields in place;
 * BuildCrowdParams then reads them, guarding only the scaled sizes and the avoidance quality
 * itself, so the other fields should have been clamped first. The heading step works on its
 * arguments alone.
 */
#include "NavMesh/NavMeshAgentSettings.h"

#include <algorithm>
#include <cmath>

namespace {

// A value that is not a finite number (NaN passes std::max and std::clamp unchanged) is
// replaced by the setting's default before it is clamped, so it never reaches the crowd.
float Finite(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

} // namespace

void NavMeshAgentSettings::CheckConsistency() {
    const NavMeshAgentSettings defaults;
    m_Radius = std::max(Finite(m_Radius, defaults.m_Radius), 1e-5f);
    m_Height = std::max(Finite(m_Height, defaults.m_Height), 1e-5f);
    m_Speed = std::clamp(Finite(m_Speed, defaults.m_Speed), 0.0f, 1e15f);
    m_Acceleration = std::max(Finite(m_Acceleration, defaults.m_Acceleration), 0.0f);
    m_AngularSpeed = std::max(Finite(m_AngularSpeed, defaults.m_AngularSpeed), 0.0f);
    m_StoppingDistance = std::max(Finite(m_StoppingDistance, defaults.m_StoppingDistance), 0.0f);
    m_BaseOffset = Finite(m_BaseOffset, defaults.m_BaseOffset);
    avoidancePriority = std::clamp(avoidancePriority, 0, 99);
    m_ObstacleAvoidanceType = std::clamp(m_ObstacleAvoidanceType, 0, 4);
}

dtMemberParams NavMeshAgentSettings::BuildCrowdParams(const float* s) const {
    dtMemberParams p;
    // A scale that is not finite gives the smallest size rather than a NaN member.
    p.radius = std::max(Finite(m_Radius * std::max(std::fabs(s[0]), std::fabs(s[2])), 0.0f), 1e-5f);
    // Height follows the y scale only, while the radius above takes the larger of x and z, so a
    // stretched agent is never narrower than its wider side.
    p.height = std::max(Finite(m_Height * std::fabs(s[1]), 0.0f), 1e-5f);
    p.maxAcceleration = m_Acceleration;
    p.maxSpeed = m_Speed;
    // The order is reversed: setting 0 gives 99, the default 50 gives 49 and 99 gives 0.
    p.priority = 99 - avoidancePriority;
    p.updateFlags = static_cast<uint8_t>((m_ObstacleAvoidanceType != 0 ? MEMBER_AVOID : 0) |
                                         (m_AutoTraverseOffMeshLink ? MEMBER_TRAVERSE_LINKS : 0) |
                                         (m_AutoBraking ? MEMBER_AUTO_BRAKE : 0));
    p.avoidanceQuality = static_cast<uint8_t>(std::clamp(m_ObstacleAvoidanceType, 0, 4));
    p.walkableMask = m_WalkableMask;
    return p;
}

float NavAgentSteerYaw(float yaw, const float* v, float angularSpeedDegrees, float dt) {
    const float speed2 = v[0] * v[0] + v[2] * v[2];
    // The negated test also catches a NaN speed, which keeps the old heading.
    if (!(speed2 > 0.001f) || !std::isfinite(yaw))
        return yaw;
    constexpr float kTwoPi = 6.28318530718f;
    const float target = std::atan2(v[0], v[2]);
    float delta = target - yaw;
    // Wraps the difference into one turn so that the agent takes the shorter way: from 3.0 to -3.0
    // the difference -6.0 becomes 0.283, not almost a full turn back.
    delta -= std::floor(delta / kTwoPi) * kTwoPi;
    if (delta > kTwoPi * 0.5f)
        delta -= kTwoPi;
    const float rate = angularSpeedDegrees / 360.0f * kTwoPi;
    // The turn slows near the target: at speed 1 and 0.1 radians to go the limit is 0.2 radians
    // per second, well under the 2.09 of a 120 degree setting. The min below stops a long dt from
    // overshooting.
    const float step = dt * std::min(rate, (std::sqrt(speed2) + 1.0f) * std::fabs(delta));
    const float turn = std::min(step, std::fabs(delta));
    return yaw + (delta < 0 ? -turn : turn);
}
