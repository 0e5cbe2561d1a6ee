/*
 * Picks a velocity close to the desired one that avoids nearby circles and wall segments. The
 * caller adds the obstacles first and then calls sample, which prepares per-obstacle data, tries a
 * pattern of candidate velocities and narrows it around the best in each pass. penalty rates one
 * candidate and depends on the directions, touch flags and inverse factors that sample has just
 * stored. All the work is in the XZ plane.
 */
#include "NavMesh/NavRuntime/NavAvoidance.h"

#include <cfloat>
#include <cmath>

#include "NavMesh/NavRuntime/NavCommon.h"
#include "NavMesh/NavRuntime/NavGeometry.h"

void dtAvoidanceSampler::addCircle(const float* pos, float radius, float weight, const float* vel,
                                   const float* desiredVel) {
    // Once the array is full, further circles are dropped without notice, so the order of adding
    // decides which ones count.
    if (m_circleCount >= kMaxCircles)
        return;
    Circle& c = m_circles[m_circleCount++];
    navVcopy(c.pos, pos);
    c.radius = radius;
    c.weight = weight;
    navVcopy(c.vel, vel);
    navVcopy(c.desiredVel, desiredVel);
}

void dtAvoidanceSampler::addSegment(const float* start, const float* end) {
    if (m_segmentCount >= kMaxSegments)
        return;
    Segment& s = m_segments[m_segmentCount++];
    navVcopy(s.start, start);
    navVcopy(s.end, end);
}

float dtAvoidanceSampler::penalty(const float* v, const float* pos, float radius, const float* vel,
                                  const float* desiredVel) const {
    float side = 0.0f;
    float tmin = m_params.horizonTime;
    for (int i = 0; i < m_circleCount; ++i) {
        const Circle& c = m_circles[i];
        float vab[3];
        // The weight sets how much of the avoiding falls to this agent: at 1 the candidate is
        // compared with the other's velocity, at 0.5 with the mean of both current velocities.
        vab[0] = v[0] - (vel[0] + c.weight * (c.vel[0] - vel[0]));
        vab[1] = 0;
        vab[2] = v[2] - (vel[2] + c.weight * (c.vel[2] - vel[2]));
        float term = std::fmin(0.5f * navVdot2D(c.dir, vab) + 0.5f, 2.0f * navVdot2D(c.side, vab));
        side += term < 0.0f ? 0.0f : (term > 1.0f ? 1.0f : term);
        float s[3];
        navVsub(s, c.pos, pos);
        const float rsum = radius + c.radius;
        const float a = navVdot2D(vab, vab);
        const float b = navVdot2D(vab, s);
        const float cc = navVdot2D(s, s) - rsum * rsum;
        const float disc = b * b - a * cc;
        // Almost no relative motion would divide by nearly zero, and a negative discriminant means
        // that the circles miss each other.
        if (a < 1e-4f || disc < 0.0f)
            continue;
        const float root = std::sqrt(disc);
        float t0 = (b - root) / a;
        const float t1 = (b + root) / a;
        // The circles already overlap. With distance 1, radius sum 2 and closing speed 1, the
        // roots are -1 and 3 and the time becomes 0.5; moving apart at the same speed gives -3 and
        // 1, so 1.5, which costs less.
        if (t0 < 0.0f && t1 > 0.0f)
            t0 = -0.5f * t0;
        if (t0 >= 0.0f && t0 < tmin)
            tmin = t0;
    }
    float segMin = m_params.horizonTime;
    for (int i = 0; i < m_segmentCount; ++i) {
        const Segment& sg = m_segments[i];
        const float ex = sg.end[0] - sg.start[0], ez = sg.end[2] - sg.start[2];
        if (sg.touch) {
            // Touching a wall, only candidates leaving to one side are free: for a wall along +x
            // that is negative z. Others, standing still included, hit at time 0.
            if (ez * v[0] - ex * v[2] > 0.0f)
                continue;
            segMin = 0.0f;
            break;
        }
        const float gx = pos[0] - sg.start[0], gz = pos[2] - sg.start[2];
        const float den = ex * v[2] - ez * v[0];
        if (std::fabs(den) < 1e-6f)
            continue;
        // Ray against segment: from (1, -3) with velocity (0, 1), a wall from (0, 0) to (2, 0) is
        // hit at t = 6 / 2 = 3 and s = 0.5.
        const float t = (ez * gx - ex * gz) / den;
        if (t < 0.0f)
            continue;
        const float s = (v[2] * gx - v[0] * gz) / den;
        if (s < 0.0f || s > 1.0f)
            continue;
        if (t < segMin)
            segMin = t;
    }
    // Wall times count double, so a wall 3 seconds away weighs like a circle at 6.
    tmin = std::fmin(tmin, 2.0f * segMin);
    const float sideAvg = m_circleCount ? side / m_circleCount : 0.0f;
    const float dvx = v[0] - desiredVel[0], dvz = v[2] - desiredVel[2];
    const float cvx = v[0] - vel[0], cvz = v[2] - vel[2];
    // The impact term runs from ten times its weight at time 0 down to weight / 1.1 at the full
    // horizon; the 0.1 keeps the divisor above zero.
    return m_params.desiredVelocityWeight * std::sqrt(dvx * dvx + dvz * dvz) * m_invMaxSpeed +
           m_params.currentVelocityWeight * std::sqrt(cvx * cvx + cvz * cvz) * m_invMaxSpeed +
           m_params.sideWeight * sideAvg +
           m_params.impactTimeWeight / (0.1f + tmin * m_invHorizonTime);
}

int dtAvoidanceSampler::sample(const float* pos, float radius, float maxSpeed, const float* vel,
                               const float* desiredVel, float* outVel,
                               const dtAvoidanceParams& params) {
    if (m_circleCount == 0 && m_segmentCount == 0) {
        navVcopy(outVel, desiredVel);
        return 0;
    }
    if (maxSpeed < 1e-5f) {
        navVset(outVel, 0, 0, 0);
        return 0;
    }
    for (int i = 0; i < m_circleCount; ++i) {
        Circle& c = m_circles[i];
        float d[3] = {c.pos[0] - pos[0], 0, c.pos[2] - pos[2]};
        // Two agents on the same spot have no direction between them, so +x is used.
        if (d[0] * d[0] + d[2] * d[2] < 1e-5f)
            navVset(d, 1, 0, 0);
        const float len = std::sqrt(d[0] * d[0] + d[2] * d[2]);
        navVset(c.dir, d[0] / len, 0, d[2] / len);
        const float dvx = c.desiredVel[0] - desiredVel[0], dvz = c.desiredVel[2] - desiredVel[2];
        // For two agents that see each other, both the direction and the velocity difference
        // change sign, so the product is equal and they agree on the passing side.
        if (dvx * c.dir[2] - dvz * c.dir[0] < 0.01f)
            navVset(c.side, -c.dir[2], 0, c.dir[0]);
        else
            navVset(c.side, c.dir[2], 0, -c.dir[0]);
    }
    for (int i = 0; i < m_segmentCount; ++i) {
        float t;
        m_segments[i].touch =
            pointSegmentDistanceSq2D(pos, m_segments[i].start, m_segments[i].end, t) < 1e-4f;
    }
    m_params = params;
    m_invHorizonTime = 1.0f / params.horizonTime;
    m_invMaxSpeed = 1.0f / maxSpeed;

    // These limits keep the pattern within its array of 32 * 4 + 1 points.
    int sectors = params.sectorCount < 1 ? 1 : (params.sectorCount > 32 ? 32 : params.sectorCount);
    int rings = params.ringCount < 1 ? 1 : (params.ringCount > 4 ? 4 : params.ringCount);
    const int depth = params.refineDepth;
    float pattern[(32 * 4 + 1) * 2];
    int npat = 0;
    pattern[npat * 2] = 0;
    pattern[npat * 2 + 1] = 0;
    ++npat;
    const float step = 6.2831853f / sectors;
    const float base = std::atan2(desiredVel[2], desiredVel[0]);
    for (int j = 0; j < rings; ++j) {
        const float r = static_cast<float>(rings - j) / rings;
        // Every second ring is turned by half a step, so its points fall between those of its
        // neighbours.
        const float offset = (j & 1) ? step * 0.5f : 0.0f;
        for (int k = 0; k < sectors; ++k) {
            const float a = base + offset + k * step;
            pattern[npat * 2] = std::cos(a) * r;
            pattern[npat * 2 + 1] = std::sin(a) * r;
            ++npat;
        }
    }
    // With bias 0.4 and both speeds at 3.5, the centre lies at 1.4 and the radius is 2.1, so the
    // foremost point is the desired velocity itself.
    float center[3] = {desiredVel[0] * params.centerBias, 0, desiredVel[2] * params.centerBias};
    float cr = maxSpeed * (1.0f - params.centerBias);
    int count = 0;
    // The small margin keeps candidates at exactly full speed from being lost to rounding.
    const float limit = (maxSpeed + 0.001f) * (maxSpeed + 0.001f);
    for (int pass = 0; pass < depth; ++pass) {
        float best[3] = {0, 0, 0};
        float bestPenalty = FLT_MAX;
        for (int i = 0; i < npat; ++i) {
            const float v[3] = {center[0] + pattern[i * 2] * cr, 0,
                                center[2] + pattern[i * 2 + 1] * cr};
            if (v[0] * v[0] + v[2] * v[2] > limit)
                continue;
            const float p = penalty(v, pos, radius, vel, desiredVel);
            ++count;
            if (p < bestPenalty) {
                bestPenalty = p;
                navVcopy(best, v);
            }
        }
        // The next pass searches half the radius around the winner; on equal penalties the earlier
        // candidate stays.
        navVcopy(center, best);
        cr *= 0.5f;
    }
    navVset(outVel, center[0], 0, center[2]);
    return count;
}
