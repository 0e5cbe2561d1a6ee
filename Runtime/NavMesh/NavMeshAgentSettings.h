#pragma once
// The settings of a navigation agent (the serialized fields of the agent component), their
// clamps, the crowd parameters built from them and the agent's heading step. The component
// itself is not built yet; these are its parts that need no game object.

#include <cstdint>

#include "NavMesh/NavRuntime/NavCrowd.h"

struct NavMeshAgentSettings {
    float m_Radius = 0.5f;
    float m_Speed = 3.5f;
    float m_Acceleration = 8.0f;
    int avoidancePriority = 50;
    float m_AngularSpeed = 120.0f;
    float m_StoppingDistance = 0.0f;
    bool m_AutoTraverseOffMeshLink = true;
    bool m_AutoBraking = true;
    bool m_AutoRepath = true;
    float m_Height = 2.0f;
    float m_BaseOffset = 0.0f;
    uint32_t m_WalkableMask = 0xffffffffu;
    int m_ObstacleAvoidanceType = 4;

    // The clamps of the fields; the avoidance type is held to the five parameter sets (0-4),
    // since a value outside them would index no set.
    void CheckConsistency();
    // worldScale: the transform's approximate world scale (x, y, z).
    dtMemberParams BuildCrowdParams(const float* worldScale) const;
};

// One step of the agent's heading (radians) toward its velocity's direction in x/z, turning at
// most angularSpeed degrees per second; +infinity yaw is returned unchanged for the caller to
// take from the transform.
float NavAgentSteerYaw(float yaw, const float* velocity, float angularSpeedDegrees, float dt);
