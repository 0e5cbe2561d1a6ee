/*
 * Converts between a node's three degree-of-freedom values and its local rotation, and swings one
 * rotation's bone axis onto another's. Going forward, values are scaled by the limits, turned into
 * half-angle tangents, combined according to the axes type and placed between the pre and post
 * rotations. Going back, those steps are undone in reverse order. Type 3 uses Euler angles instead
 * of tangents, and a node without axes treats the values directly as quaternion components over w.
 */
#include "Animation/Tendrix/SkeletonAxes.h"

#include <cmath>

#include "Animation/Tendrix/XformMath.h"

namespace tendrix {
namespace skeleton {
namespace {

using math::float4;

// Null covers both a negative id and one past the axes array; callers treat either as a node
// without axes.
const Axes* AxesOf(const Skeleton& skeleton, int32_t node) {
    const int32_t id = skeleton.m_Node[uint32_t(node)].m_AxesId;
    if (id < 0 || uint32_t(id) >= skeleton.m_AxesCount)
        return nullptr;
    return &skeleton.m_AxesArray[uint32_t(id)];
}

// Scales each side of zero by its own limit: v = -0.5 with min = -0.8 gives -0.4. A limit of 0
// locks that side, and a limit on the wrong side of zero passes v through unscaled.
float LimitProject(float v, float min, float max) {
    if (v < 0.0f)
        return min < 0.0f ? -min * v : (min > 0.0f ? v : 0.0f);
    return max > 0.0f ? max * v : (max < 0.0f ? v : 0.0f);
}

// Undoes LimitProject: -0.4 with min = -0.8 gives -0.5 again. A locked side returns 0, which also
// avoids dividing by zero.
float LimitUnproject(float a, float min, float max) {
    if (a < 0.0f)
        return min < 0.0f ? a / -min : (min > 0.0f ? a : 0.0f);
    return max > 0.0f ? a / max : (max < 0.0f ? a : 0.0f);
}

// Never 0, so multiplying by it cannot erase an angle; -0.0 counts as negative.
float Sign(float s) {
    return std::signbit(s) ? -1.0f : 1.0f;
}

float Reciprocal(float x) {
    return math::Rcp(float4(x, x, x, x)).x;
}

// Approximates tan(a / 2), with its sign flipped when sgn is negative; a = 1 gives about 0.5463.
float HalfTangent(float a, float sgn) {
    // The volatile store keeps the add and subtract from being folded away, so h carries the float
    // rounding of a value near 1.57.
    volatile float shifted = std::fabs(a) * 0.5f + 1.57079637f;
    float h = shifted - 1.57079637f;
    if (a < 0.0f)
        h = -h;
    else if (a == 0.0f)
        h = 0.0f;
    // Bounds h to about a quarter turn either way; fmax also replaces a NaN with the lower bound.
    h = std::fmin(std::fmax(h, -1.5707954168319702f), 1.570797324180603f);
    const float h2 = h * h;
    const float c1 = -0.0957823023f, c2 = -0.429116189f, c3 = 0.00970993657f;
    const float t = h * (1.0f + c1 * h2) * Reciprocal(1.0f + c2 * h2 + c3 * h2 * h2);
    return t * Sign(sgn);
}

float4 Cross(const float4& a, const float4& b) {
    return float4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}

float4 Normalize3(const float4& v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return len > 0.0f ? float4(v.x / len, v.y / len, v.z / len, 0.0f) : float4(0, 0, 0, 0);
}

// R(q) (1, 0, 0): the first column of the rotation matrix.
float4 XAxis(const float4& q) {
    return float4(2.0f * (q.w * q.w + q.x * q.x) - 1.0f, 2.0f * (q.x * q.y + q.w * q.z),
                  2.0f * (q.x * q.z - q.w * q.y), 0.0f);
}

} // namespace

float4 ShortestArc(const float4& u, const float4& v) {
    const float4 c = Cross(u, v);
    const float d = u.x * v.x + u.y * v.y + u.z * v.z;
    const float4 r(c.x, c.y, c.z, 1.0f + d);
    // The vector (cross, 1 + dot) points along the half-angle quaternion: x onto y gives (0, 0, 1,
    // 1), a quarter turn about z once normalized. For unit inputs its squared length is 2(1 + d),
    // which vanishes only near opposite vectors.
    if (math::Dot(r, r) > 1e-12f)
        return math::QuatNormalize(r);
    // Opposite: a half turn about any axis perpendicular to u.
    const float4 helper = std::fabs(u.x) < 0.9f ? float4(1, 0, 0, 0) : float4(0, 1, 0, 0);
    // The helper changes from x to y when u lies near x, as the cross product of nearly parallel
    // vectors gives no reliable axis.
    const float4 axis = Normalize3(Cross(u, helper));
    return float4(axis.x, axis.y, axis.z, 0.0f);
}

void DoFToNodeRotation(const Skeleton& skeleton, SkeletonPose& pose, const float4& v,
                       int32_t node) {
    math::xform& x = pose.m_X[uint32_t(node)];
    const Axes* axes = AxesOf(skeleton, node);
    if (axes == nullptr) {
        x.q = math::QuatNormalize(float4(v.x, v.y, v.z, 1.0f));
        return;
    }
    float4 c;
    if (axes->m_Type == 3) {
        const float4 qx(std::sin(v.x * 0.5f), 0, 0, std::cos(v.x * 0.5f));
        const float4 qy(0, std::sin(v.y * 0.5f), 0, std::cos(v.y * 0.5f));
        const float4 qz(0, 0, std::sin(v.z * 0.5f), std::cos(v.z * 0.5f));
        // Turns about x first, then y, then z; NodeRotationToDoF extracts its angles for this same
        // order.
        c = math::QuatMul(math::QuatMul(qz, qy), qx);
    } else {
        const Limit& l = axes->m_Limit;
        const float tx = HalfTangent(LimitProject(v.x, l.m_Min.x, l.m_Max.x), axes->m_Sgn.x);
        const float ty = HalfTangent(LimitProject(v.y, l.m_Min.y, l.m_Max.y), axes->m_Sgn.y);
        const float tz = HalfTangent(LimitProject(v.z, l.m_Min.z, l.m_Max.z), axes->m_Sgn.z);
        // Type 1 is the product (0, ty, tz, 1) * (tx, 0, 0, 1), twist before swing; type 2 is the
        // same pair in the opposite order. Either way w stays 1.
        if (axes->m_Type == 1)
            c = float4(tx, ty + tx * tz, tz - tx * ty, 1.0f);
        else if (axes->m_Type == 2)
            c = float4(tx, ty - tx * tz, tz + tx * ty, 1.0f);
        else
            c = float4(tx, ty, tz, 1.0f);
    }
    x.q = math::QuatNormalize(math::QuatMul(math::QuatMul(axes->m_PreQ, math::QuatNormalize(c)),
                                            math::QuatConj(axes->m_PostQ)));
}

void NodeRotationToDoF(float4& output, const Skeleton& skeleton, const SkeletonPose& pose,
                       int32_t node) {
    const float4& q = pose.m_X[uint32_t(node)].q;
    const Axes* axes = AxesOf(skeleton, node);
    if (axes == nullptr) {
        const float r = Reciprocal(q.w);
        output = float4(q.x * r, q.y * r, q.z * r, 0.0f);
        return;
    }
    // Solves the forward product preQ * c * conj(postQ) for c, which relies on both stored
    // rotations being unit length.
    const float4 c = math::QuatNormalize(math::QuatMul(
        math::QuatMul(math::QuatConj(axes->m_PreQ), math::QuatNormalize(q)), axes->m_PostQ));
    const float x = c.x, y = c.y, z = c.z, w = c.w;
    const Limit& l = axes->m_Limit;
    if (axes->m_Type == 3) {
        const float singular = 0.4999989867210388f;
        // Equals -sin(y angle) / 2, so it nears 0.5 in size at a quarter turn. There the x and z
        // turns share an axis and cannot be told apart; z is set to 0 and x takes the whole turn.
        const float test = x * z - w * y;
        float ax, ay, az;
        if (test >= singular) {
            ax = std::atan2(w * x - y * z, -(w * y + x * z));
            ay = -1.57079637f;
            az = 0.0f;
        } else if (test <= -singular) {
            ax = std::atan2(x * y - w * z, w * w + y * y - 0.5f);
            ay = 1.57079637f;
            az = 0.0f;
        } else {
            ax = std::atan2(w * x + y * z, w * w + z * z - 0.5f);
            ay = float(std::asin(2.0 * (double(w) * y - double(x) * z)));
            az = std::atan2(w * z + x * y, w * w + x * x - 0.5f);
        }
        output = float4(LimitUnproject(ax, l.m_Min.x, l.m_Max.x),
                        LimitUnproject(ay, l.m_Min.y, l.m_Max.y),
                        LimitUnproject(az, l.m_Min.z, l.m_Max.z), 0.0f);
        return;
    }
    const float rw = Reciprocal(w);
    const float X = x * rw, Y = y * rw, Z = z * rw;
    float tx = X, ty = Y, tz = Z;
    if (axes->m_Type == 1 || axes->m_Type == 2) {
        // Y and Z are linear in ty and tz with determinant 1 + X * X, never below 1. For type 1,
        // tx = 1, ty = 0.5, tz = 0 gives Y = 0.5, Z = -0.5, and solving returns 0.5 and 0.
        const float inv = 1.0f / (1.0f + X * X);
        ty = axes->m_Type == 1 ? (Y - X * Z) * inv : (Y + X * Z) * inv;
        tz = axes->m_Type == 1 ? (Z + X * Y) * inv : (Z - X * Y) * inv;
    }
    const float ax = 2.0f * std::atan(tx * Sign(axes->m_Sgn.x));
    const float ay = 2.0f * std::atan(ty * Sign(axes->m_Sgn.y));
    const float az = 2.0f * std::atan(tz * Sign(axes->m_Sgn.z));
    output =
        float4(LimitUnproject(ax, l.m_Min.x, l.m_Max.x), LimitUnproject(ay, l.m_Min.y, l.m_Max.y),
               LimitUnproject(az, l.m_Min.z, l.m_Max.z), 0.0f);
}

void AlignBoneAxis(const Skeleton& skeleton, const float4& q, float4& p, int32_t node) {
    const Axes* axes = AxesOf(skeleton, node);
    if (axes == nullptr)
        return;
    // The bone axis is the x axis after the post rotation, so p and q are compared with postQ
    // applied.
    const float4 a = Normalize3(XAxis(math::QuatNormalize(math::QuatMul(p, axes->m_PostQ))));
    const float4 b = Normalize3(XAxis(math::QuatNormalize(math::QuatMul(q, axes->m_PostQ))));
    // Multiplying the arc on the left turns p in its parent space and adds no twist about the
    // bone.
    p = math::QuatNormalize(math::QuatMul(ShortestArc(a, b), p));
}

} // namespace skeleton
} // namespace tendrix
