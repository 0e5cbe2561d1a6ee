/*
 * Checks the conversions between Euler angles, quaternions and matrices, along with interpolation,
 * look and from-to rotations, and the helpers that build unit or perpendicular vectors. Expected
 * rotations come from AxisAngle, a half-angle formula kept apart from the functions under test,
 * and Rotate applies a quaternion to a vector through a 3x3 matrix. Angles are in radians.
 * Degenerate inputs such as zero, parallel or opposite vectors have fixed fallback results, which
 * the tests pin down.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Core/Math/MathConstants.h"
#include "Core/Math/Matrix3x3.h"
#include "Core/Math/Rotation.h"

namespace TARNWICK_TEST_UNIT {

namespace TARNWICK_TEST_UNIT {

void ExpectVectorNear(const Vector3f& a, const Vector3f& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The comparison is by component, so q and -q count as different although they describe the same
// rotation. Callers must line up the signs first when either may come back.
void ExpectQuaternionNear(const Quaternionf& a, const Quaternionf& b, float tolerance = 1e-5f) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

// The axis must have unit length, or the quaternion will not be a unit one.
Quaternionf AxisAngle(const Vector3f& axis, float angle) {
    const float s = std::sin(angle * 0.5f);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
}

Vector3f Rotate(const Quaternionf& q, const Vector3f& v) {
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    return m.MultiplyVector3(v);
}

TEST(Rotation, EulerZQuarterTurnMapsXToY) {
    Quaternionf q;
    EulerToQuaternion(Vector3f(0, 0, kPI / 2), q);
    ExpectVectorNear(Rotate(q, Vector3f(1, 0, 0)), Vector3f(0, 1, 0));
}

// The rightmost factor acts first, so the product Y * X * Z turns about z, then x, then y. Three
// different non-zero angles make any other order give a different quaternion.
TEST(Rotation, EulerOrderIsZThenXThenY) {
    const Vector3f e(0.3f, -0.7f, 1.1f);
    Quaternionf q;
    EulerToQuaternion(e, q);
    const Quaternionf expected = AxisAngle(Vector3f(0, 1, 0), e.y) *
                                 AxisAngle(Vector3f(1, 0, 0), e.x) *
                                 AxisAngle(Vector3f(0, 0, 1), e.z);
    ExpectQuaternionNear(q, expected);
}

TEST(Rotation, EulerRoundTrips) {
    // Angles come back in the range from 0 to 2 pi, so the inputs are chosen there. The x angles
    // stay clear of a quarter turn up or down, where the split into three angles is no longer
    // unique; 5.9 is about -0.38.
    const Vector3f angles[] = {{0.3f, 1.2f, 2.5f}, {5.9f, 0.1f, 4.0f}, {0, 3.0f, 0.2f}};
    for (const Vector3f& e : angles) {
        Quaternionf q;
        EulerToQuaternion(e, q);
        Vector3f back;
        EXPECT_EQ(QuaternionToEuler(q, back), 1);
        ExpectVectorNear(back, e, 1e-4f);
    }
}

TEST(Rotation, QuaternionToEulerIdentityAndNegativeAngle) {
    Vector3f e;
    EXPECT_EQ(QuaternionToEuler(Quaternionf::identity(), e), 1);
    ExpectVectorNear(e, Vector3f(0, 0, 0));
    QuaternionToEuler(AxisAngle(Vector3f(1, 0, 0), -0.1f), e);
    EXPECT_NEAR(e.x, 2 * kPI - 0.1f, 1e-5f);
}

// With x at a quarter turn, the y and z turns share one axis and only their combination is
// determined. The conversion then returns 0 instead of 1 and puts the whole turn into y by setting
// z to 0. The downward pole reports 1.5 pi, not -pi / 2.
TEST(Rotation, MatrixToEulerAtThePoles) {
    Matrix3x3f m;
    m.SetAxisAngle(Vector3f(1, 0, 0), kPI / 2);
    ASSERT_NEAR(m.Get(1, 2), -1.0f, 1e-6f);
    Vector3f e;
    EXPECT_EQ(MatrixToEuler(m, e), 0);
    EXPECT_NEAR(e.x, kPI / 2, 1e-6f);
    EXPECT_EQ(e.z, 0.0f);

    m.SetAxisAngle(Vector3f(1, 0, 0), -kPI / 2);
    EXPECT_EQ(MatrixToEuler(m, e), 0);
    EXPECT_NEAR(e.x, 1.5f * kPI, 1e-6f);
}

TEST(Rotation, MatrixToQuaternionAllBranches) {
    // Rotations whose matrices have positive trace and each diagonal element as largest.
    const Quaternionf rotations[] = {
        AxisAngle(Vector3f(0, 0, 1), 0.5f), AxisAngle(Vector3f(1, 0, 0), 3.0f),
        AxisAngle(Vector3f(0, 1, 0), 3.0f), AxisAngle(Vector3f(0, 0, 1), 3.0f),
        Normalize(Quaternionf(0.5f, 0.5f, -0.5f, 0.1f))};
    for (const Quaternionf& q : rotations) {
        Matrix3x3f m;
        QuaternionToMatrix(q, m);
        Quaternionf back;
        MatrixToQuaternion(m, back);
        // The matrix is the same for q and -q, so the conversion may return either; flipping to
        // the same side makes the component check meaningful.
        if (Dot(back, q) < 0)
            back = -back;
        ExpectQuaternionNear(back, q);
        EXPECT_NEAR(Magnitude(back), 1.0f, 1e-6f);
    }
}

TEST(Rotation, SlerpShortArcAndLinearPath) {
    const Quaternionf q = AxisAngle(Vector3f(0, 1, 0), 0.8f);
    Quaternionf out;
    // The dot product here is -1. Blending without first flipping one side would give q * 0.5 - q
    // * 0.5 = 0, which is no rotation.
    Slerp(q, -q, 0.5f, out);
    ExpectQuaternionNear(out, q);

    const Quaternionf a = Quaternionf::identity();
    const Quaternionf b = AxisAngle(Vector3f(0, 0, 1), kPI / 2);
    Slerp(a, b, 0.5f, out);
    ExpectQuaternionNear(out, AxisAngle(Vector3f(0, 0, 1), kPI / 4));

    // Dot 0.97 takes the normalised linear path.
    const Quaternionf c(0, 0, std::sqrt(1 - 0.97f * 0.97f), 0.97f);
    Slerp(a, c, 0.25f, out);
    ExpectQuaternionNear(out, Normalize(a + (c - a) * 0.25f), 1e-7f);
}

TEST(Rotation, AngleBetweenRotations) {
    const Quaternionf q = AxisAngle(Vector3f(1, 0, 0), 0.6f);
    // Near a dot product of 1 the arc cosine is very steep: an error of 1e-7 there already becomes
    // an angle of about 4.5e-4, hence the wider tolerance.
    EXPECT_NEAR(Quaternion::Angle(q, -q), 0.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternionf::identity(), q), 0.6f, 1e-5f);
}

TEST(Rotation, AxisAngleIsCounterClockwise) {
    Matrix3x3f m;
    m.SetAxisAngle(Vector3f(0, 0, 1), kPI / 2);
    ExpectVectorNear(m.MultiplyVector3(Vector3f(1, 0, 0)), Vector3f(0, 1, 0));
}

TEST(Rotation, FromToRotationTable) {
    struct Case {
        Vector3f from, to;
    };
    // The rows cover perpendicular, opposite, identical and general pairs. All vectors have unit
    // length.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}},  {{1, 0, 0}, {-1, 0, 0}}, // opposite: auxiliary vector (0, 0, 1)
        {{0, 1, 0}, {0, -1, 0}}, {{0, 0, 1}, {0, 0, 1}},  {{0.6f, 0.8f, 0}, {0, 0.6f, -0.8f}},
    };
    for (const Case& c : cases) {
        Matrix3x3f m;
        m.SetFromToRotation(c.from, c.to);
        ExpectVectorNear(m.MultiplyVector3(c.from), c.to);
        // A rotation: orthonormal with determinant 1.
        const Vector3f x(m.Get(0, 0), m.Get(1, 0), m.Get(2, 0));
        const Vector3f y(m.Get(0, 1), m.Get(1, 1), m.Get(2, 1));
        const Vector3f z(m.Get(0, 2), m.Get(1, 2), m.Get(2, 2));
        // The triple product of the columns is the determinant; a mirrored result would give -1
        // even if it mapped from onto to.
        EXPECT_NEAR(Dot(Cross(x, y), z), 1.0f, 1e-5f);
    }
    // Any axis perpendicular to x can turn x into -x, so this fixes which one is used. A half turn
    // about z would also map the vectors correctly, but would give m[1][1] = -1.
    float m[3][3];
    const float from[3] = {1, 0, 0}, to[3] = {-1, 0, 0};
    FromToRotation(from, to, m);
    // Half turn about B = A x from with A = (0, 0, 1): B = (0, 1, 0).
    EXPECT_NEAR(m[1][1], 1.0f, 1e-6f);
    EXPECT_NEAR(m[2][2], -1.0f, 1e-6f);
}

TEST(Rotation, LookRotation) {
    Matrix3x3f m;
    // The forward vector has length 2 and still yields the identity, so it need not be normalised
    // by the caller.
    ASSERT_TRUE(LookRotationToMatrix(Vector3f(0, 0, 2), Vector3f(0, 1, 0), m));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(m.Get(r, c), r == c ? 1.0f : 0.0f, 1e-6f);

    ASSERT_TRUE(LookRotationToMatrix(Vector3f(1, 0, 0), Vector3f(0, 1, 0), m));
    ExpectVectorNear(m.MultiplyVector3(Vector3f(0, 0, 1)), Vector3f(1, 0, 0));

    // Filling the matrix with 2 shows that a forward vector parallel to up, which leaves no
    // sideways direction, resets it to the identity.
    m.SetScale(Vector3f(2, 2, 2));
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 3, 0), Vector3f(0, 1, 0), m));
    EXPECT_EQ(m.Get(0, 0), 1.0f);
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 0, 0), Vector3f(0, 1, 0), m));

    // Unlike the matrix version, a failed call leaves the quaternion as it was, so the caller must
    // set a default or check the result.
    Quaternionf q(9, 9, 9, 9);
    EXPECT_FALSE(LookRotationToQuaternion(Vector3f(0, 0, 0), Vector3f(0, 1, 0), q));
    EXPECT_EQ(q.x, 9.0f);
    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(1, 0, 0), Vector3f(0, 1, 0), q));
    ExpectQuaternionNear(q, AxisAngle(Vector3f(0, 1, 0), kPI / 2));
}

// Three cases: a zero u becomes the x axis; a v parallel to u is replaced by a perpendicular
// vector; otherwise the part along u is removed, so (1, 1, 0) becomes (0, 1, 0).
TEST(Rotation, OrthoNormalize) {
    Vector3f u(0, 0, 0), v(0, 3, 0);
    OrthoNormalize(u, v);
    ExpectVectorNear(u, Vector3f(1, 0, 0));
    ExpectVectorNear(v, Vector3f(0, 1, 0));

    u = Vector3f(0, 0, 2);
    v = Vector3f(0, 0, 5);
    OrthoNormalize(u, v);
    ExpectVectorNear(v, OrthoNormalVectorFast(Vector3f(0, 0, 1)));
    EXPECT_NEAR(Dot(u, v), 0.0f, 1e-6f);

    u = Vector3f(3, 0, 0);
    v = Vector3f(1, 1, 0);
    OrthoNormalize(u, v);
    ExpectVectorNear(v, Vector3f(0, 1, 0));
}

TEST(Rotation, OrthoNormalVectorFastIsPerpendicularUnit) {
    for (const Vector3f& n : {Vector3f(0, 0, 1), Vector3f(1, 0, 0), Vector3f(0.6f, 0, 0.8f)}) {
        const Vector3f p = OrthoNormalVectorFast(n);
        EXPECT_NEAR(Dot(p, n), 0.0f, 1e-6f);
        EXPECT_NEAR(Magnitude(p), 1.0f, 1e-6f);
    }
}

TEST(Rotation, SlerpVector3) {
    // Direction and length are interpolated separately: halfway between lengths 1 and 2 is 1.5,
    // and halfway through the quarter turn x equals y. A straight blend would give (0.5, 1, 0).
    Vector3f r = SlerpVector3(Vector3f(1, 0, 0), Vector3f(0, 2, 0), 0.5f);
    EXPECT_NEAR(Magnitude(r), 1.5f, 1e-5f);
    EXPECT_NEAR(r.x, r.y, 1e-5f);
    EXPECT_NEAR(r.z, 0.0f, 1e-6f);

    // A straight blend of opposite vectors passes through zero at the middle; the result must
    // instead swing round through a perpendicular direction at full length.
    r = SlerpVector3(Vector3f(1, 0, 0), Vector3f(-1, 0, 0), 0.5f);
    EXPECT_NEAR(Magnitude(r), 1.0f, 1e-5f);
    EXPECT_NEAR(r.x, 0.0f, 1e-5f);

    // Zero and parallel vectors fall back to linear interpolation.
    ExpectVectorNear(SlerpVector3(Vector3f(0, 0, 0), Vector3f(0, 4, 0), 0.25f), Vector3f(0, 1, 0));
    ExpectVectorNear(SlerpVector3(Vector3f(1, 0, 0), Vector3f(3, 0, 0), 0.5f), Vector3f(2, 0, 0));
}

TEST(Rotation, NormalizeRobustTable) {
    struct Case {
        Vector3f in, out;
        float invLength;
    };
    // Squaring 1e30 gives 1e60, which overflows a float, so the vector has to be scaled down
    // before its length is taken. Vectors with no usable component fall back to (0, 1, 0).
    const Case cases[] = {
        {{0, 0, 0}, {0, 1, 0}, 0.0f},
        {{3, 0, 4}, {0.6f, 0, 0.8f}, 0.2f},
        {{0, -2, 0}, {0, -1, 0}, 0.5f},
        {{0.000005f, 0, 2}, {0, 0, 1}, 0.5f}, // below the tolerance: dropped
        {{1e30f, 1e30f, 0}, {0.70710678f, 0.70710678f, 0}, 0.70710678e-30f},
        {{3e-20f, 0, -4e-20f}, {0, 0, 0}, 0.0f}, // every component below the tolerance
    };
    for (const Case& c : cases) {
        float invLength = -1;
        const Vector3f out = NormalizeRobust(c.in, invLength);
        // An expected output of all zeros marks the row where only the fallback direction is
        // checked; the zero vector's row has y = 1 and goes on to the full comparison.
        if (c.invLength == 0.0f && c.out.y == 0.0f) {
            ExpectVectorNear(out, Vector3f(0, 1, 0));
            continue;
        }
        ExpectVectorNear(out, c.out, 1e-6f);
        // The tolerance is relative because the expected values run from 0.5 down to about 7e-31,
        // where a fixed one would accept 0.
        EXPECT_NEAR(invLength, c.invLength, std::fabs(c.invLength) * 1e-5f + 1e-38f);
    }
}

} // namespace TARNWICK_TEST_UNIT

} // namespace TARNWICK_TEST_UNIT
