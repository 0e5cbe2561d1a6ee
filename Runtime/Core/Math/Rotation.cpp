/*
 * Converts rotations between matrices, quaternions and Euler angles, and builds or interpolates
 * them from vectors. Conversions are chained: QuaternionToEuler goes through a matrix and
 * MatrixToEuler, and LookRotationToQuaternion builds a matrix for MatrixToQuaternion.
 * OrthoNormalize and SlerpVector3 both fall back on OrthoNormalVectorFast when their inputs do not
 * define a perpendicular. No state is kept between calls.
 */
#include "Core/Math/Rotation.h"

#include <algorithm>
#include <cmath>

#include "Core/Math/MathConstants.h"
#include "Core/Math/Matrix3x3.h"

namespace {

// Cyclic successor of an axis (x to y, y to z, z to x); applying it twice gives the third axis.
constexpr int kNextAxis[3] = {1, 2, 0};

// Brings an angle into [-0.0001, 2 pi - 0.0001] with one step.
float MakeAnglePositive(float angle) {
    // The small slack keeps a rounding error such as -0.00005 near zero instead of turning it into
    // almost a full turn. One step is enough because asin and atan2 return values within [-pi,
    // pi].
    if (angle < -0.0001f)
        return angle + 2.0f * kPI;
    if (angle > 6.2830853f)
        return angle - 2.0f * kPI;
    return angle;
}

} // namespace

void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q) {
    const float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    // For a rotation the trace is 4w² - 1, so a positive trace means |w| > 0.5 and the division by
    // s is well conditioned. The identity has trace 3, giving s = 2 and w = 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f);
        q.w = s * 0.5f;
        s = 0.5f / s;
        q.x = (m.Get(2, 1) - m.Get(1, 2)) * s;
        q.y = (m.Get(0, 2) - m.Get(2, 0)) * s;
        q.z = (m.Get(1, 0) - m.Get(0, 1)) * s;
    } else {
        // Here w may be near zero, so the largest diagonal element picks the largest of x, y and z
        // to divide by. A half turn about x, diag(1, -1, -1), gives i = 0, s = 2 and q = (1, 0, 0,
        // 0).
        int i = 0;
        if (m.Get(1, 1) > m.Get(0, 0))
            i = 1;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        const int j = kNextAxis[i];
        const int k = kNextAxis[j];
        float s = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        q[i] = s * 0.5f;
        s = 0.5f / s;
        q.w = (m.Get(k, j) - m.Get(j, k)) * s;
        q[j] = (m.Get(j, i) + m.Get(i, j)) * s;
        q[k] = (m.Get(k, i) + m.Get(i, k)) * s;
    }
    q = Normalize(q);
}

void EulerToQuaternion(const Vector3f& e, Quaternionf& q) {
    const float cx = std::cos(e.x * 0.5f), sx = std::sin(e.x * 0.5f);
    const float cy = std::cos(e.y * 0.5f), sy = std::sin(e.y * 0.5f);
    const float cz = std::cos(e.z * 0.5f), sz = std::sin(e.z * 0.5f);
    // The product qy qx written out; multiplying z on the right makes it apply first.
    const Quaternionf yx(sx * cy, cx * sy, -sx * sy, cx * cy);
    q = yx * Quaternionf(0.0f, 0.0f, sz, cz);
}

int MatrixToEuler(const Matrix3x3f& m, Vector3f& e) {
    // In this rotation order element (1, 2) is -sin x. The atan2 pairs below share the factor cos
    // x, which cancels but vanishes at the poles, hence the range test.
    const float s = m.Get(1, 2);
    if (s > -0.999f && s < 0.999f) {
        e.x = MakeAnglePositive(std::asin(-s));
        e.y = MakeAnglePositive(std::atan2(m.Get(0, 2), m.Get(2, 2)));
        e.z = MakeAnglePositive(std::atan2(m.Get(1, 0), m.Get(1, 1)));
        return 1;
    }
    if (s <= -0.999f) {
        e.x = kPI * 0.5f;
        // At this pole only y - z is determined, so z is fixed at 0 and y takes the difference: y
        // = 50 and z = 20 degrees come back as 30 and 0.
        e.y = MakeAnglePositive(std::atan2(m.Get(0, 1), m.Get(0, 0)));
        e.z = 0.0f;
        return 0;
    }
    // s >= 0.999 (or NaN, which falls through to the same pole branch).
    e.x = kPI * 1.5f;
    // At the opposite pole the determined quantity is y + z.
    e.y = MakeAnglePositive(std::atan2(-m.Get(0, 1), m.Get(0, 0)));
    e.z = 0.0f;
    return 0;
}

int QuaternionToEuler(const Quaternionf& q, Vector3f& e) {
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    return MatrixToEuler(m, e);
}

void Slerp(const Quaternionf& q1, const Quaternionf& q2In, float t, Quaternionf& out) {
    float d = Dot(q1, q2In);
    Quaternionf q2 = q2In;
    // q and -q are the same rotation; negating one when the dot product is negative selects the
    // shorter arc.
    if (d < 0.0f) {
        q2 = -q2In;
        d = -d;
    }
    // Below 0.95 the angle exceeds about 0.31 radians, so sinA is well away from zero. Closer
    // rotations use a normalised linear blend.
    if (d < 0.95f) {
        const float angle = std::acos(d);
        const float sinA = std::sin(angle);
        out = (q1 * std::sin((1.0f - t) * angle) + q2 * std::sin(t * angle)) / sinA;
    } else {
        out = Normalize(q1 + (q2 - q1) * t);
    }
}

float Quaternion::Angle(const Quaternionf& q1, const Quaternionf& q2) {
    // The absolute value treats q and -q as equal, and the clamp keeps rounding above 1 from
    // making acos return NaN.
    return 2.0f * std::acos(std::min(std::fabs(Dot(q1, q2)), 1.0f));
}

void FromToRotation(const float from[3], const float to[3], float m[3][3]) {
    const float e = from[0] * to[0] + from[1] * to[1] + from[2] * to[2];
    // For nearly equal vectors the cross product below vanishes, and with it the divisor Dot(v,
    // v).
    if (static_cast<double>(e) > 0.999999) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m[r][c] = r == c ? 1.0f : 0.0f;
        return;
    }
    if (static_cast<double>(e) < -0.999999) {
        // Opposite vectors: a half turn about an axis perpendicular to `from`.
        Vector3f a(0.0f, from[2], -from[1]);
        // The first candidate is from × x, which vanishes when `from` lies along x; from × y
        // replaces it.
        if (static_cast<double>(a.y * a.y + a.z * a.z) < 0.000001)
            a = Vector3f(-from[2], 0.0f, from[0]);
        a = a / Magnitude(a);
        const Vector3f f(from[0], from[1], from[2]);
        const Vector3f b = Cross(a, f);
        // f, a and b are orthonormal; this keeps b and negates the other two, so b is the axis.
        // For from = (1, 0, 0) the result is diag(-1, 1, -1).
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m[r][c] = b[r] * b[c] - f[r] * f[c] - a[r] * a[c];
        return;
    }
    const Vector3f v = Cross(Vector3f(from[0], from[1], from[2]), Vector3f(to[0], to[1], to[2]));
    // For unit vectors |v|² = 1 - e², so h equals 1 / (1 + e). Taking x to y gives e = 0, v = (0,
    // 0, 1), h = 1 and a quarter turn about z.
    const float h = (1.0f - e) / Dot(v, v);
    const float hvx = h * v.x, hvz = h * v.z, hvxy = hvx * v.y, hvxz = hvx * v.z, hvyz = hvz * v.y;
    m[0][0] = e + hvx * v.x;
    m[0][1] = hvxy - v.z;
    m[0][2] = hvxz + v.y;
    m[1][0] = hvxy + v.z;
    m[1][1] = e + h * v.y * v.y;
    m[1][2] = hvyz - v.x;
    m[2][0] = hvxz - v.y;
    m[2][1] = hvyz + v.x;
    m[2][2] = e + hvz * v.z;
}

Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to) {
    float m[3][3];
    FromToRotation(&from.x, &to.x, m);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            Get(r, c) = m[r][c];
    return *this;
}

Matrix3x3f& Matrix3x3f::SetAxisAngle(const Vector3f& u, float angle) {
    // u must have unit length, otherwise the result is not a rotation. A positive angle about z
    // turns x towards y.
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    Get(0, 0) = c + t * u.x * u.x;
    Get(1, 1) = c + t * u.y * u.y;
    Get(2, 2) = c + t * u.z * u.z;
    Get(0, 1) = t * u.x * u.y - s * u.z;
    Get(1, 0) = t * u.x * u.y + s * u.z;
    Get(0, 2) = t * u.x * u.z + s * u.y;
    Get(2, 0) = t * u.x * u.z - s * u.y;
    Get(1, 2) = t * u.y * u.z - s * u.x;
    Get(2, 1) = t * u.y * u.z + s * u.x;
    return *this;
}

bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f& m) {
    const float viewLength = Magnitude(view);
    if (viewLength < kMathEpsilon) {
        m.SetIdentity();
        return false;
    }
    const Vector3f z = view / viewLength;
    Vector3f x = Cross(up, z);
    const float xLength = Magnitude(x);
    // The length is |up| times the sine of the angle to z, so a very short up ends here as well as
    // a parallel one.
    if (xLength < kMathEpsilon) {
        m.SetIdentity();
        return false;
    }
    x = x / xLength;
    const Vector3f y = Cross(z, x);
    // Written as a negated comparison so that NaN, which passes the earlier length tests, is
    // rejected too.
    if (!(std::fabs(SqrMagnitude(y) - 1.0f) < 0.000001f))
        return false;
    for (int r = 0; r < 3; ++r) {
        m.Get(r, 0) = x[r];
        m.Get(r, 1) = y[r];
        m.Get(r, 2) = z[r];
    }
    return true;
}

bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf& q) {
    Matrix3x3f m;
    // On failure q is left unwritten, even where the matrix was set to the identity.
    if (!LookRotationToMatrix(view, up, m))
        return false;
    MatrixToQuaternion(m, q);
    return true;
}

Vector3f OrthoNormalVectorFast(const Vector3f& n) {
    // For a unit n this choice keeps the sum under the root at about 0.5 or more, so neither
    // division nears zero.
    if (std::fabs(n.z) > 0.70710677f) {
        const float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0f, -n.z * k, n.y * k);
    }
    const float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0f);
}

void OrthoNormalize(Vector3f& u, Vector3f& v) {
    const float uLength = Magnitude(u);
    if (uLength > kMathEpsilon)
        u = u / uLength;
    else
        u = Vector3f(1.0f, 0.0f, 0.0f);
    // u must already be normalised for this to remove v's whole component along it: u = (2, 0, 0),
    // v = (3, 4, 0) ends as (1, 0, 0) and (0, 1, 0).
    v = v - u * Dot(u, v);
    const float vLength = Magnitude(v);
    if (vLength < kMathEpsilon)
        v = OrthoNormalVectorFast(u);
    else
        v = v / vLength;
}

Vector3f SlerpVector3(const Vector3f& from, const Vector3f& to, float t) {
    const Vector3f fallback = Lerp(from, to, t);
    const float fromLength = Magnitude(from), toLength = Magnitude(to);
    if (fromLength < kMathEpsilon || toLength < kMathEpsilon)
        return fallback;
    const float c = Dot(from, to) / (fromLength * toLength);
    if (c > 0.99999f)
        return fallback;
    const Vector3f n = from / fromLength;
    Vector3f axis;
    float angle;
    // Nearly opposite vectors give no reliable cross product, so any perpendicular axis serves for
    // the half turn.
    if (c < -0.99999f) {
        axis = OrthoNormalVectorFast(n);
        angle = t * kPI;
    } else {
        axis = Cross(from, to);
        axis = axis / Magnitude(axis);
        angle = std::acos(c) * t;
    }
    Matrix3x3f r;
    r.SetAxisAngle(axis, angle);
    // From (1, 0, 0) to (0, 3, 0) at t = 0.5, the direction turns 45 degrees and the length is 2,
    // giving about (1.414, 1.414, 0).
    return r.MultiplyVector3(n) * (t * toLength + (1.0f - t) * fromLength);
}

Vector3f NormalizeRobust(const Vector3f& vIn, float& invLength) {
    Vector3f v = vIn;
    // Flushing tiny components makes the exact zero test below sufficient, so a vector with only
    // tiny components counts as zero.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(v[i]) < kMathEpsilon)
            v[i] = 0.0f;
    int largest = 0;
    if (std::fabs(v.y) > std::fabs(v[largest]))
        largest = 1;
    if (std::fabs(v.z) > std::fabs(v[largest]))
        largest = 2;
    const float maxComponent = std::fabs(v[largest]);
    if (maxComponent == 0.0f) {
        invLength = 0.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }
    const int a = kNextAxis[largest], b = kNextAxis[a];
    // The ratios are at most 1 in size, so the sum stays between 1 and 3. For (0, 3, 4) it is
    // 1.5625, k is 0.8, the result (0, 0.6, 0.8) and invLength 0.2.
    const float ra = v[a] / maxComponent, rb = v[b] / maxComponent;
    const float sum = ra * ra + rb * rb + 1.0f;
    const float k = static_cast<float>(1.0 / std::sqrt(static_cast<double>(sum)));
    Vector3f result;
    // maxComponent is an absolute value, so the sign is restored here; ra and rb still carry
    // theirs.
    result[largest] = v[largest] > 0.0f ? k : -k;
    result[a] = ra * k;
    result[b] = rb * k;
    invLength = k / maxComponent;
    return result;
}
