/*
 * Holds room for eight moving circles and eight wall segments and turns them, through sample, into
 * one velocity for one member. Obstacles pile up in the two fixed arrays across calls, so each
 * member's round is reset, then the add calls, then sample, as dtAgentCrowd::stageAvoid does with
 * one sampler per job.
 */
#pragma once
// Velocity sampling among moving circles and wall segments in the x/z plane.

#include <cstdint>

struct dtAvoidanceParams {
    float centerBias = 0.7f;
    float desiredVelocityWeight = 0.2f;
    float currentVelocityWeight = 0.1f;
    float sideWeight = 0.8f;
    float impactTimeWeight = 1.0f;
    float horizonTime = 2.0f;
    uint8_t sectorCount = 7;
    uint8_t ringCount = 3;
    uint8_t refineDepth = 3;
};

class dtAvoidanceSampler {
public:
    static constexpr int kMaxCircles = 8;
    static constexpr int kMaxSegments = 8;

    // Clears just the counts; the old entries stay in the arrays. Without this call the previous
    // member's obstacles would still be counted.
    void reset() { m_circleCount = m_segmentCount = 0; }
    void addCircle(const float* pos, float radius, float weight, const float* vel,
                   const float* desiredVel);
    void addSegment(const float* start, const float* end);
    int sample(const float* pos, float radius, float maxSpeed, const float* vel,
               const float* desiredVel, float* outVel, const dtAvoidanceParams& params);
    int circleCount() const { return m_circleCount; }
    int segmentCount() const { return m_segmentCount; }

private:
    struct Circle {
        float pos[3], vel[3];
        float radius, weight;
        float desiredVel[3], dir[3], side[3];
    };
    struct Segment {
        float start[3], end[3];
        uint8_t touch;
    };
    float penalty(const float* v, const float* pos, float radius, const float* vel,
                  const float* desiredVel) const;

    dtAvoidanceParams m_params;
    float m_invHorizonTime = 0;
    float m_invMaxSpeed = 0;
    Circle m_circles[kMaxCircles];
    Segment m_segments[kMaxSegments];
    int m_circleCount = 0;
    int m_segmentCount = 0;
};
