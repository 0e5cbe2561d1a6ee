#include "NavMesh/NavMeshAgentSettings.h"

#include <algorithm>
#include <cmath>

void NavMeshAgentSettings::CheckConsistency() {
    m_Radius = std::max(m_Radius, 1e-5f);
    m_Height = std::max(m_Height, 1e-5f);
    m_Speed = std::clamp(m_Speed, 0.0f, 1e15f);
    m_Acceleration = std::max(m_Acceleration, 0.0f);
    m_AngularSpeed = std::max(m_AngularSpeed, 0.0f);
    m_StoppingDistance = std::max(m_StoppingDistance, 0.0f);
    avoidancePriority = std::clamp(avoidancePriority, 0, 99);
    m_ObstacleAvoidanceType = std::clamp(m_ObstacleAvoidanceType, 0, 4);
}

dtMemberParams NavMeshAgentSettings::BuildCrowdParams(const float* s) const {
    dtMemberParams p;
    p.radius = std::max(m_Radius * std::max(std::fabs(s[0]), std::fabs(s[2])), 1e-5f);
    p.height = std::max(m_Height * std::fabs(s[1]), 1e-5f);
    p.maxAcceleration = m_Acceleration;
    p.maxSpeed = m_Speed;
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
    if (!(speed2 > 0.001f) || !std::isfinite(yaw))
        return yaw;
    constexpr float kTwoPi = 6.28318530718f;
    const float target = std::atan2(v[0], v[2]);
    float delta = target - yaw;
    delta -= std::floor(delta / kTwoPi) * kTwoPi;
    if (delta > kTwoPi * 0.5f)
        delta -= kTwoPi;
    const float rate = angularSpeedDegrees / 360.0f * kTwoPi;
    const float step = dt * std::min(rate, (std::sqrt(speed2) + 1.0f) * std::fabs(delta));
    const float turn = std::min(step, std::fabs(delta));
    return yaw + (delta < 0 ? -turn : turn);
}
