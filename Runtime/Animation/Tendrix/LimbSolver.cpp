/*
 * Reaches a target with a chain of three nodes by changing the local pose. StretchLimb may
 * lengthen the limb from global positions, and leaves the global pose unrefreshed, so the chain
 * must be rebuilt before those positions are read again. SolveTwoBoneLimb first bends the middle
 * to match the target distance, then turns the top to point at the target. It blends both with
 * their original rotations by weight.
 */
#include "Animation/Tendrix/LimbSolver.h"

#include <algorithm>
#include <cmath>

#include "Animation/Tendrix/SkeletonAxes.h"
#include "Animation/Tendrix/SkeletonPose.h"
#include "Animation/Tendrix/XformMath.h"

namespace tendrix {
namespace skeleton {
namespace {

using math::float4;

float Length3(const float4& v) {
    const float sq = math::Dot(v, v);
    return sq != 0.0f ? std::sqrt(sq) : 0.0f;
}

float ClampedReciprocal(float x) {
    return math::Rcp(float4(x, x, x, x)).x;
}

float4 Cross3(const float4& a, const float4& b) {
    return float4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}

float4 Scaled(const float4& v, float k) {
    return float4(v.x * k, v.y * k, v.z * k, v.w * k);
}

// Sign-aligned normalised lerp from a toward b by t.
float4 AlignedNlerp(const float4& a, const float4& b, float t) {
    // q and -q are the same rotation; aligning signs first keeps the blend on the short way and
    // away from a zero sum.
    const float4 bb = math::QuatAlign(b, a);
    return math::QuatNormalize(math::Lerp(a, bb, float4(t, t, t, t)));
}

} // namespace

void StretchLimb(const Skeleton&, int32_t top, int32_t middle, int32_t end, const float4& target,
                 const float4& stretch, SkeletonPose& local, SkeletonPose& global) {
    const float4& a = global.m_X[uint32_t(top)].t;
    const float4& b = global.m_X[uint32_t(middle)].t;
    const float4& c = global.m_X[uint32_t(end)].t;
    const float l1 = Length3(math::Sub(b, a));
    const float l2 = Length3(math::Sub(c, b));
    const float d = Length3(math::Sub(target, a));
    const float s = stretch.x;
    const float r = d * ClampedReciprocal(l1 + l2);
    // Written as a negation so that a NaN ratio also returns without stretching.
    if (!(r > 1.0f - s))
        return;
    // Stretch eases in from ratio 1 - s and is complete at 1 + s. With s = 0.05 and a ratio of
    // 1.0, k is 0.5 and f is 1 + 0.05 * 0.25 = 1.0125; the most it can reach is 1.05.
    const float k = std::clamp((r - (1.0f - s)) / (2.0f * s), 0.0f, 1.0f);
    const float f = 1.0f + s * k * k;
    local.m_X[uint32_t(middle)].t = Scaled(local.m_X[uint32_t(middle)].t, f);
    local.m_X[uint32_t(end)].t = Scaled(local.m_X[uint32_t(end)].t, f);
}

// The weight is expected in 0 to 1 and is not clamped here. At 0 both joints return to their
// original rotations.
void SolveTwoBoneLimb(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end,
                      const float4& target, float weight, SkeletonPose& local,
                      SkeletonPose& global) {
    const float4 qa0 = local.m_X[uint32_t(top)].q;
    const float4 qb0 = local.m_X[uint32_t(middle)].q;

    float4 dof;
    NodeRotationToDoF(dof, skeleton, local, middle);
    // The solve starts from an adjusted middle joint, with the second angle cleared and the third
    // at 90 percent. The chain is refreshed next because the lengths below are read from global
    // positions.
    DoFToNodeRotation(skeleton, local, float4(dof.x, 0.0f, dof.z * 0.9f, 0.0f), middle);
    LocalToGlobalChain(skeleton, local, global, end, middle);

    const float4 A = global.m_X[uint32_t(top)].t;
    const float4 B = global.m_X[uint32_t(middle)].t;
    const float4 C = global.m_X[uint32_t(end)].t;
    const float l1 = Length3(math::Sub(B, A));
    const float l2 = Length3(math::Sub(C, B));
    const float l3 = Length3(math::Sub(C, A));
    const float lt = Length3(math::Sub(target, A));
    const float inv = ClampedReciprocal(2.0f * l1 * l2);
    // Law of cosines for the angle at the middle joint, now and as needed. With both bones 1 long,
    // a target at distance 1.414 needs 90 degrees. At distance 3 the cosine would be -3.5; the
    // clamp makes it -1, a straight limb.
    const float thetaC = std::acos(std::clamp((l1 * l1 + l2 * l2 - l3 * l3) * inv, -1.0f, 1.0f));
    const float thetaT = std::acos(std::clamp((l1 * l1 + l2 * l2 - lt * lt) * inv, -1.0f, 1.0f));

    // A straight joint gives no bend plane: the middle keeps its rotation.
    const float4 bendAxis = Cross3(math::Sub(B, A), math::Sub(C, B));
    const float axisLength = Length3(bendAxis);
    if (axisLength > 0.0f && std::isfinite(thetaC) && std::isfinite(thetaT)) {
        const float4 n = Scaled(bendAxis, 1.0f / axisLength);
        // A quaternion takes half the angle: going from 150 to 90 degrees is a 60 degree turn, so
        // h is 30.
        const float h = (thetaC - thetaT) * 0.5f;
        const float sh = std::sin(h);
        const float4 r1(n.x * sh, n.y * sh, n.z * sh, std::cos(h));
        global.m_X[uint32_t(middle)].q = math::QuatMul(r1, global.m_X[uint32_t(middle)].q);
        GlobalToLocalChain(skeleton, global, local, middle, middle);
    }

    local.m_X[uint32_t(middle)].q = AlignedNlerp(qb0, local.m_X[uint32_t(middle)].q, weight);
    // The top must be aimed using the end position after blending, not the fully solved one.
    LocalToGlobalChain(skeleton, local, global, end, middle);

    // A target at the top node gives no direction: the top keeps its aim.
    const float4 toEnd = math::Sub(global.m_X[uint32_t(end)].t, A);
    const float4 toTarget = math::Sub(target, A);
    const float endLength = Length3(toEnd), targetLength = Length3(toTarget);
    if (endLength > 0.0f && targetLength > 0.0f) {
        const float4 u = Scaled(toEnd, 1.0f / endLength);
        const float4 v = Scaled(toTarget, 1.0f / targetLength);
        const float4 r2 = ShortestArc(u, v);
        global.m_X[uint32_t(top)].q = math::QuatMul(r2, global.m_X[uint32_t(top)].q);
        GlobalToLocalChain(skeleton, global, local, top, top);
    }

    // The top follows the target sooner than the middle: at weight 0.5 the original keeps 0.5^4 =
    // 0.0625, while the middle is half blended.
    const float k = std::pow(1.0f - weight, 4.0f);
    local.m_X[uint32_t(top)].q = AlignedNlerp(local.m_X[uint32_t(top)].q, qa0, k);
}

} // namespace skeleton
} // namespace tendrix
