/*
 * Checks the matrix types, the inverses, the projections, the array transforms and the rectangle
 * test against numbers worked out by hand or against the same result reached by another route.
 * FromRows and Identity build inputs and expected values, and ExpectNear and ExpectAllZero compare
 * all sixteen stored elements. One fixed rotation, kSomeRotation, is shared wherever a test needs
 * a matrix with no convenient zeros in its upper 3x3 part. Output matrices are often filled with
 * other values before a call, so that a function which reports failure without writing its result
 * is noticed.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Math/MathConstants.h"
#include "Core/Math/Matrix3x3.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/MatrixArrays.h"
#include "Core/Math/Rect.h"

namespace TARNWICK_TEST_UNIT {

namespace TARNWICK_TEST_UNIT {

// Filling through Get(r, c) lets the tables in the tests be written as on paper, row by row,
// although the storage runs column by column. Handing such a table straight to the storage would
// give the transpose.
Matrix4x4f FromRows(const float rows[4][4]) {
    Matrix4x4f m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.Get(r, c) = rows[r][c];
    return m;
}

Matrix4x4f Identity() {
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// The index in a failure message is a storage index, column * 4 + row, so "element 7" is row 3,
// column 1. A tolerance of 0 demands equal values, which callers use where the arithmetic is exact
// or both sides take the same path.
void ExpectNear(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
}

// The comparison is exact, since a failed inverse is expected to be cleared and not merely small.
// Negative zero also passes, because it compares equal to 0.
void ExpectAllZero(const Matrix4x4f& m) {
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], 0.0f) << "element " << i;
}

// The squares of the four parts sum to 0.93, so the value must be normalised before it counts as a
// rotation. No part is zero, which lets a swapped index or a wrong sign show up in the tests that
// use it.
const Quaternionf kSomeRotation = Normalize(Quaternionf(0.2f, -0.4f, 0.3f, 0.8f));

// Translation sits in column 3, rows 0 to 2, hence storage indices 3 * 4 + 0 to 3 * 4 + 2, or 12
// to 14. Checking both m[12] and Get(0, 3) ties the flat index to the row and column form.
TEST(Matrix4x4, StorageIsColumnMajorAndTranslationIsColumnThree) {
    Matrix4x4f m;
    m.SetTranslate(Vector3f(1, 2, 3));
    EXPECT_EQ(m[12], 1.0f);
    EXPECT_EQ(m[13], 2.0f);
    EXPECT_EQ(m[14], 3.0f);
    EXPECT_EQ(m.Get(0, 3), 1.0f);
    const Vector3f p = m.MultiplyPoint3(Vector3f(1, 1, 1));
    EXPECT_EQ(p, Vector3f(2, 3, 4));
}

// The two orders give different numbers for x = 1: scaling first gives 1 * 2 + 10 = 12,
// translating first gives (1 + 10) * 2 = 22.
TEST(Matrix4x4, ProductAppliesRightOperandFirst) {
    Matrix4x4f translate, scale;
    translate.SetTranslate(Vector3f(10, 0, 0));
    scale.SetScale(Vector3f(2, 2, 2));
    Matrix4x4f ts = translate;
    ts *= scale; // scale, then translate
    EXPECT_EQ(ts.MultiplyPoint3(Vector3f(1, 0, 0)), Vector3f(12, 0, 0));
    Matrix4x4f st = scale;
    st *= translate;
    EXPECT_EQ(st.MultiplyPoint3(Vector3f(1, 0, 0)), Vector3f(22, 0, 0));
}

// With m on both sides, a product that stored entries as it went would read some already
// overwritten. The expected value comes from the plain triple loop; entry (0, 2), for instance, is
// 1*0 + 2*3 + 0*1 + 1*0 = 6. Small integers are exact in float, so the tolerance can be 0.
TEST(Matrix4x4, InPlaceProductWithItself) {
    const float rows[4][4] = {{1, 2, 0, 1}, {0, 1, 3, 0}, {2, 0, 1, 0}, {0, 0, 0, 1}};
    const Matrix4x4f a = FromRows(rows);
    Matrix4x4f expected;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += rows[r][k] * rows[k][c];
            expected.Get(r, c) = sum;
        }
    Matrix4x4f m = a;
    m *= m;
    ExpectNear(m, expected, 0.0f);
}

// Scale and Translate must act as products from the right, so they work in the matrix's local
// space. The expected matrix is copied before m changes.
TEST(Matrix4x4, ScaleAndTranslatePostMultiply) {
    Matrix4x4f m;
    m.SetTR(Vector3f(1, 2, 3), kSomeRotation);
    Matrix4x4f expected = m, scale, translate;
    scale.SetScale(Vector3f(2, 3, 4));
    translate.SetTranslate(Vector3f(-1, 5, 2));
    expected *= scale;
    expected *= translate;
    // The chained call also requires Scale to hand back m itself: if it returned a copy, Translate
    // would change that copy and the comparison would fail.
    m.Scale(Vector3f(2, 3, 4)).Translate(Vector3f(-1, 5, 2));
    ExpectNear(m, expected);
}

TEST(Matrix4x4, SetTRSScalesTheRotationColumns) {
    Matrix4x4f trs, tr;
    trs.SetTRS(Vector3f(1, 2, 3), kSomeRotation, Vector3f(2, 3, 4));
    tr.SetTR(Vector3f(1, 2, 3), kSomeRotation);
    // The scale factors 2, 3 and 4 equal c + 2 for columns 0, 1 and 2. Scaling rows instead would
    // put the factor on r and fail off the diagonal.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_FLOAT_EQ(trs.Get(r, c), tr.Get(r, c) * (c + 2.0f));
    EXPECT_EQ(trs.Get(0, 3), 1.0f);
    EXPECT_EQ(trs.Get(3, 3), 1.0f);
}

// SetTRInverse takes the same position and rotation as SetTR and must undo both, in the opposite
// order: translate back first, then rotate back.
TEST(Matrix4x4, TRInverseTimesTRIsIdentity) {
    Matrix4x4f inverse, tr;
    inverse.SetTRInverse(Vector3f(3, -2, 7), kSomeRotation);
    tr.SetTR(Vector3f(3, -2, 7), kSomeRotation);
    inverse *= tr;
    EXPECT_TRUE(inverse.IsIdentity(1e-5f));
}

TEST(Matrix4x4, QuaternionToMatrixHandValues) {
    // A quarter turn about z takes x to y.
    const float h = std::sqrt(0.5f);
    // A quaternion holds the sine and cosine of half the angle. For 90 degrees both are sqrt(0.5),
    // which gives (0, 0, h, h) with w last. The later checks on m[15], m[3] and m[12] make sure
    // the 4x4 form also fills in the parts outside the rotation.
    Matrix4x4f m;
    QuaternionToMatrix(Quaternionf(0, 0, h, h), m);
    const Vector3f p = m.MultiplyPoint3(Vector3f(1, 0, 0));
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);
    EXPECT_NEAR(p.z, 0.0f, 1e-6f);
    EXPECT_EQ(m[15], 1.0f);
    EXPECT_EQ(m[3], 0.0f);
    EXPECT_EQ(m[12], 0.0f);
}

// The same vectors land transposed in the two setters. The y part of x, 2, is at (0, 1) in the
// basis but at (1, 0) in the axes matrix, so swapping the two calls turns a rotation into its
// inverse.
TEST(Matrix4x4, BasisTakesRowsAndPositionAndAxesTakesColumns) {
    const Vector3f x(1, 2, 3), y(4, 5, 6), z(7, 8, 9), p(10, 11, 12);
    Matrix4x4f basis, axes;
    basis.SetBasis(x, y, z);
    axes.SetPositionAndAxes(p, x, y, z);
    EXPECT_EQ(basis.Get(0, 1), 2.0f);
    EXPECT_EQ(basis.Get(2, 0), 7.0f);
    EXPECT_EQ(basis.Get(3, 3), 1.0f);
    EXPECT_EQ(axes.Get(1, 0), 2.0f);
    EXPECT_EQ(axes.Get(2, 3), 12.0f);
    EXPECT_EQ(axes.Get(3, 0), 0.0f);
    EXPECT_EQ(axes.Get(3, 3), 1.0f);
}

TEST(InvertMatrix4x4_Full, IdentityAndKnownInverse) {
    Matrix4x4f out;
    ASSERT_TRUE(InvertMatrix4x4_Full(Identity(), out));
    ExpectNear(out, Identity(), 0.0f);

    // Each row maps a coordinate by a scale and an offset, so the inverse follows by hand: x' = 2x
    // + 1 gives x = 0.5x' - 0.5, and the third row gives 1/8 and -3/8 = -0.375.
    const float rows[4][4] = {{2, 0, 0, 1}, {0, 4, 0, 2}, {0, 0, 8, 3}, {0, 0, 0, 1}};
    const float inverseRows[4][4] = {
        {0.5f, 0, 0, -0.5f}, {0, 0.25f, 0, -0.5f}, {0, 0, 0.125f, -0.375f}, {0, 0, 0, 1}};
    ASSERT_TRUE(InvertMatrix4x4_Full(FromRows(rows), out));
    ExpectNear(out, FromRows(inverseRows), 1e-7f);
}

// Column 0 is zero except for the 5 in the last row, so elimination without a row exchange would
// divide by zero at its first step, although the matrix is invertible.
TEST(InvertMatrix4x4_Full, LargestPivotInLastRowNeedsSwapping) {
    const float rows[4][4] = {{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {5, 0, 0, 0}};
    const Matrix4x4f m = FromRows(rows);
    Matrix4x4f inverse;
    ASSERT_TRUE(InvertMatrix4x4_Full(m, inverse));
    Matrix4x4f product = m;
    product *= inverse;
    EXPECT_TRUE(product.IsIdentity(1e-6f));
}

// One matrix has no usable pivot in column 1; in the other, subtracting equal rows leaves a row of
// zeros. The output starts as the identity, so the zeros must have been written by the failing
// call.
TEST(InvertMatrix4x4_Full, SingularGivesFalseAndZeros) {
    const float zeroColumn[4][4] = {{1, 0, 3, 4}, {2, 0, 1, 1}, {3, 0, 2, 2}, {0, 0, 0, 1}};
    const float equalRows[4][4] = {{1, 2, 3, 4}, {1, 2, 3, 4}, {0, 1, 0, 0}, {0, 0, 0, 1}};
    for (const auto* rows : {zeroColumn, equalRows}) {
        Matrix4x4f out;
        out.SetIdentity();
        EXPECT_FALSE(InvertMatrix4x4_Full(FromRows(rows), out));
        ExpectAllZero(out);
    }
}

// The output may be the same object as the input. Both calls see the same numbers, so the results
// must match exactly; a difference would mean that input was overwritten while still needed. The
// product then shows that the shared answer is a true inverse.
TEST(InvertMatrix4x4_Full, InPlaceEqualsSeparateOutput) {
    const float rows[4][4] = {{3, 1, -2, 4}, {0.5f, 2, 1, -1}, {1, -3, 4, 2}, {2, 0, 1, 5}};
    const Matrix4x4f m = FromRows(rows);
    Matrix4x4f separate, inPlace = m;
    ASSERT_TRUE(InvertMatrix4x4_Full(m, separate));
    ASSERT_TRUE(InvertMatrix4x4_Full(inPlace, inPlace));
    ExpectNear(inPlace, separate, 0.0f);
    Matrix4x4f product = m;
    product *= separate;
    EXPECT_TRUE(product.IsIdentity(1e-5f));
}

// The inverse takes a cofactor form for well-conditioned matrices and elimination with
// pivoting for the rest; each kind below must come back as a true inverse. The product is
// checked against the identity relative to the size of the inverse.
TEST(InvertMatrix4x4_Full, EveryKindOfMatrixInvertsOnEitherPath) {
    Matrix4x4f trs, perspective, viewProjection, tinyScale, hugeScale, nearlyDependent, shear;
    trs.SetTRS(Vector3f(1, -2, 3), kSomeRotation, Vector3f(2, 0.5f, 3));
    perspective.SetPerspective(60, 1.5f, 0.3f, 1000);
    viewProjection = perspective;
    viewProjection *= trs;
    tinyScale.SetScale(Vector3f(1e-9f, 1e-9f, 1e-9f));
    // The product of these three factors is 6e45, beyond the float maximum of about 3.4e38, while
    // each factor and its reciprocal still fits in a float.
    hugeScale.SetScale(Vector3f(1e15f, 2e15f, 3e15f)); // beyond the cofactor form's range
    const float dependentRows[4][4] = {
        {1, 2, 3, 4}, {1, 2, 3.001f, 4}, {0, 1, 0, 0}, {0, 0, 0, 1}}; // nearly singular
    nearlyDependent = FromRows(dependentRows);
    const float shearRows[4][4] = {{1, 5, -3, 2}, {0.25f, 1, 7, -1}, {2, -4, 1, 3}, {0, 0, 0, 1}};
    shear = FromRows(shearRows);
    struct Case {
        const char* name;
        const Matrix4x4f* m;
    } cases[] = {{"trs", &trs},
                 {"perspective", &perspective},
                 {"view projection", &viewProjection},
                 {"tiny scale", &tinyScale},
                 {"huge scale", &hugeScale},
                 {"nearly dependent", &nearlyDependent},
                 {"shear", &shear}};
    for (const Case& c : cases) {
        Matrix4x4f inverse;
        ASSERT_TRUE(InvertMatrix4x4_Full(*c.m, inverse)) << c.name;
        // inverse * m: each entry's rounding scales with |inverse row| x |m column|.
        for (int r = 0; r < 4; ++r) {
            for (int col = 0; col < 4; ++col) {
                // The sum is kept in double so that the check adds little rounding of its own.
                // Large terms may cancel to 0 or 1, so the allowance follows the sum of their
                // absolute values: terms adding up to 200 allow 1e-5 * 200 = 2e-3. It never drops
                // below 1e-5.
                double sum = 0, scale = 0;
                for (int k = 0; k < 4; ++k) {
                    sum += double(inverse.Get(r, k)) * c.m->Get(k, col);
                    scale += std::fabs(double(inverse.Get(r, k)) * c.m->Get(k, col));
                }
                EXPECT_NEAR(sum, r == col ? 1.0 : 0.0, 1e-5 * (scale > 1 ? scale : 1))
                    << c.name << " (" << r << ", " << col << ")";
            }
        }
    }
    // The diagonal cases have exact inverses.
    Matrix4x4f inverse;
    ASSERT_TRUE(InvertMatrix4x4_Full(tinyScale, inverse));
    // The comparison is exact, so the result must be the very float that a single division gives;
    // an error in the last bit fails here.
    EXPECT_EQ(inverse.Get(0, 0), 1.0f / 1e-9f);
    ASSERT_TRUE(InvertMatrix4x4_Full(hugeScale, inverse));
    EXPECT_EQ(inverse.Get(2, 2), 1.0f / 3e15f);
}

TEST(InvertMatrix4x4_Full, NonFiniteInputNeverTakesTheCofactorForm) {
    // The elimination decides these, as it always did: no crash, and a NaN entry can never
    // produce a finite-looking inverse.
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), kSomeRotation, Vector3f(1, 1, 1));
    m.Get(1, 2) = std::nanf("");
    Matrix4x4f out;
    bool inverted = InvertMatrix4x4_Full(m, out);
    bool anyNaN = false;
    for (float v : out.m_Data)
        anyNaN = anyNaN || std::isnan(v);
    // Two outcomes are accepted: the call reports failure, or it reports success and the NaN is
    // visible in the output. Comparisons with NaN are false, so a range test written the wrong way
    // round could let such a matrix through.
    EXPECT_TRUE(!inverted || anyNaN);
}

// The affine inverse must leave the last row exactly (0, 0, 0, 1) at the entries checked, hence no
// tolerance there.
TEST(Invert_General3D, AffineInverseAndTinyScale) {
    Matrix4x4f m, inverse;
    m.SetTRS(Vector3f(1, -2, 3), kSomeRotation, Vector3f(2, 0.5f, 3));
    ASSERT_TRUE(m.Invert_General3D(inverse));
    Matrix4x4f product = m;
    product *= inverse;
    EXPECT_TRUE(product.IsIdentity(1e-5f));
    EXPECT_EQ(inverse.Get(3, 0), 0.0f);
    EXPECT_EQ(inverse.Get(3, 3), 1.0f);

    Matrix4x4f tiny;
    tiny.SetScale(Vector3f(1e-9f, 1e-9f, 1e-9f));
    // A scale of 1e-9 has a determinant of about 1e-27, which this inverse treats as singular
    // while the full one accepts it. The two are therefore not interchangeable for very small
    // scales. The output still holds the previous inverse, so the zeros must come from this call.
    EXPECT_FALSE(tiny.Invert_General3D(inverse));
    ExpectAllZero(inverse);
    EXPECT_TRUE(InvertMatrix4x4_Full(tiny, inverse));
    EXPECT_FLOAT_EQ(inverse[0], 1e9f);
}

// The first matrix is upper triangular, so its determinant is the diagonal product 2 * 4 * 8 * 1 =
// 64. The second is the identity with two rows exchanged, which flips the sign to -1.
TEST(Matrix4x4, DeterminantInDoublePrecision) {
    const float rows[4][4] = {{2, 0, 0, 1}, {0, 4, 0, 2}, {0, 0, 8, 3}, {0, 0, 0, 1}};
    EXPECT_DOUBLE_EQ(FromRows(rows).GetDeterminant(), 64.0);
    const float swapped[4][4] = {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    EXPECT_DOUBLE_EQ(FromRows(swapped).GetDeterminant(), -1.0);
}

// A difference equal to the tolerance counts as a mismatch. The offsets 0.25 and 0.5 are exact in
// binary, so rounding cannot blur the boundary case.
TEST(Matrix4x4, IsIdentityAndCompareAreStrict) {
    Matrix4x4f m = Identity();
    m[7] = 0.25f;
    EXPECT_FALSE(m.IsIdentity(0.25f));
    EXPECT_TRUE(m.IsIdentity(0.5f));
    m = Identity();
    m[0] = 1.5f;
    EXPECT_FALSE(m.CompareApproximately(Identity(), 0.5f));
    EXPECT_TRUE(m.CompareApproximately(Identity(), 0.75f));
}

// All sixteen values differ, so an element left in place or swapped twice is caught.
TEST(Matrix4x4, Transpose) {
    const float rows[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    Matrix4x4f m = FromRows(rows);
    m.Transpose();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.Get(r, c), rows[c][r]);
}

// The expected product is formed before the last rows are spoiled. ExpectNear reads all sixteen
// elements, so the output's last row must also come out as (0, 0, 0, 1) and not be left unset.
TEST(MultiplyMatrices3x4, IgnoresTheLastRows) {
    Matrix4x4f a, b, out, expected;
    a.SetTRS(Vector3f(1, 2, 3), kSomeRotation, Vector3f(2, 2, 2));
    b.SetTR(Vector3f(-4, 0, 1), Normalize(Quaternionf(0.1f, 0.7f, 0, 0.7f)));
    expected = a;
    expected *= b;
    a.Get(3, 0) = 9.0f; // garbage in the last rows is not read
    b.Get(3, 3) = 5.0f;
    MultiplyMatrices3x4(a, b, out);
    ExpectNear(out, expected);
}

TEST(ComputeTransformType, Table) {
    struct Case {
        Vector3f lengths;
        TransformType type;
        float scale;
    };
    // The third length is off by about 1e-6 in the first row and still counts as no scale. A
    // non-uniform scale, including one with a zero axis, reports a scale of 1.
    const Case cases[] = {
        {{1, 1, 1.000001f}, kNoScaleTransform, 1},
        {{2, 2, 2}, kUniformScaleTransform, 2},
        {{1, 2, 1}, kNonUniformScaleTransform, 1},
        {{1, 0, 1}, kNonUniformScaleTransform, 1},
        {{0.5f, 0.5f, 0.5f}, kUniformScaleTransform, 0.5f},
    };
    for (const Case& c : cases) {
        Matrix4x4f m;
        m.SetTRS(Vector3f(5, 6, 7), kSomeRotation, c.lengths);
        // Starting from -1, which no row expects, shows that the scale is written for every type.
        float scale = -1;
        EXPECT_EQ(ComputeTransformType(m, scale, kMathEpsilon), c.type)
            << c.lengths.x << " " << c.lengths.y << " " << c.lengths.z;
        EXPECT_NEAR(scale, c.scale, 1e-5f);
    }
}

TEST(Projection, PerspectiveOfNinetyDegrees) {
    Matrix4x4f m;
    // The cotangent of half of 90 degrees is 1, so both scale entries are 1 at an aspect of 1. The
    // depth entry is (far + near) / (near - far).
    ASSERT_TRUE(m.SetPerspective(90, 1, 0.3f, 1000));
    EXPECT_NEAR(m.Get(0, 0), 1.0f, 1e-6f);
    EXPECT_NEAR(m.Get(1, 1), 1.0f, 1e-6f);
    EXPECT_EQ(m.Get(3, 2), -1.0f);
    EXPECT_EQ(m.Get(3, 3), 0.0f);
    EXPECT_FLOAT_EQ(m.Get(2, 2), 1000.3f / -999.7f);
    // The near plane maps to depth -1 and the far plane to +1.
    for (float z : {0.3f, 1000.0f}) {
        // The camera looks along negative z, so a point at distance z has coordinate -z, and the
        // -1 at (3, 2) turns that into a positive w equal to the distance.
        const float clipZ = m.Get(2, 2) * -z + m.Get(2, 3);
        const float clipW = m.Get(3, 2) * -z;
        EXPECT_NEAR(clipZ / clipW, z == 0.3f ? -1.0f : 1.0f, 1e-4f);
    }
}

// A window 2 wide and 2 high at near distance 1 has a scale of 2 * 1 / 2 = 1, the cotangent passed
// to the other call.
TEST(Projection, FrustumMatchesPerspectiveCotan) {
    Matrix4x4f frustum, cotan;
    ASSERT_TRUE(frustum.SetFrustum(-1, 1, 1, -1, 1, 10));
    ASSERT_TRUE(cotan.SetPerspectiveCotan(1, 1, 10));
    ExpectNear(frustum, cotan, 1e-6f);
}

TEST(Projection, OrthoHandValues) {
    Matrix4x4f m;
    // The x range 0 to 4 maps to -1 to 1 with scale 2/4 and offset -1. For depth, -2 / (3 - -1) =
    // -0.5, with offset -(3 + -1) / 4 = -0.5, so z = 1 goes to -1 and z = -3 goes to 1.
    ASSERT_TRUE(m.SetOrtho(0, 4, 0, 2, -1, 3));
    EXPECT_FLOAT_EQ(m.Get(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(m.Get(0, 3), -1.0f);
    EXPECT_FLOAT_EQ(m.Get(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(m.Get(1, 3), -1.0f);
    EXPECT_FLOAT_EQ(m.Get(2, 2), -0.5f);
    EXPECT_FLOAT_EQ(m.Get(2, 3), -0.5f);
    EXPECT_EQ(m.Get(3, 3), 1.0f);
}

// Each call has one range or factor that would end up as a zero divisor: equal near and far, a
// zero angle or aspect, or equal opposite edges. The call must return false, and the first case
// shows the matrix being left as the identity.
TEST(Projection, DegenerateArgumentsDoNotDivideByZero) {
    Matrix4x4f m;
    EXPECT_FALSE(m.SetPerspective(60, 1, 5, 5));
    EXPECT_TRUE(m.IsIdentity(kMathEpsilon));
    EXPECT_FALSE(m.SetPerspective(0, 1, 0.3f, 100));
    EXPECT_FALSE(m.SetPerspective(60, 0, 0.3f, 100));
    EXPECT_FALSE(m.SetPerspectiveCotan(1, 2, 2));
    EXPECT_FALSE(m.SetFrustum(1, 1, 1, -1, 1, 10));
    EXPECT_FALSE(m.SetFrustum(-1, 1, 1, 1, 1, 10));
    EXPECT_FALSE(m.SetOrtho(0, 1, 0, 1, 3, 3));
    EXPECT_FALSE(m.SetOrtho(0, 0, 0, 1, 0, 3));
    for (float f : m.m_Data)
        EXPECT_TRUE(std::isfinite(f));
}

TEST(Matrix3x3, InvertAndInvertTranspose) {
    Matrix3x3f m;
    QuaternionToMatrix(kSomeRotation, m);
    Matrix3x3f scale;
    // The uneven scale matters: for a pure rotation the inverse transpose equals the matrix
    // itself, so InvertTranspose could do nothing and still pass.
    scale.SetScale(Vector3f(2, 4, 0.5f));
    m *= scale;
    Matrix3x3f inverse = m;
    ASSERT_TRUE(inverse.Invert());
    Matrix3x3f product = m;
    product *= inverse;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(product.Get(r, c), r == c ? 1.0f : 0.0f, 1e-5f);

    Matrix3x3f normal = m;
    ASSERT_TRUE(normal.InvertTranspose());
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(normal.Get(r, c), inverse.Get(c, r));

    Matrix3x3f singular;
    singular.SetScale(Vector3f(1, 0, 1));
    // Invert works in place, so on failure the caller's original matrix is lost and replaced by
    // zeros. Keep a copy if it is still needed.
    EXPECT_FALSE(singular.Invert());
    for (float f : singular.m_Data)
        EXPECT_EQ(f, 0.0f);
}

// Widening adds a zero translation and a 1 in the corner, and narrowing drops them again, so the
// round trip returns the nine values exactly.
TEST(Matrix3x3, BasisConversionsAndProduct) {
    Matrix3x3f basis;
    basis.SetBasis(Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9));
    EXPECT_EQ(basis.Get(0, 2), 3.0f);
    EXPECT_EQ(basis.Get(2, 0), 7.0f);
    Matrix4x4f wide;
    wide.FromMatrix3x3(basis);
    EXPECT_EQ(wide.Get(0, 2), 3.0f);
    EXPECT_EQ(wide[15], 1.0f);
    EXPECT_EQ(wide[12], 0.0f);
    Matrix3x3f back;
    back.FromMatrix4x4(wide);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(back[i], basis[i]);
}

TEST(MatrixArrays, PointsAndDirectionsContiguousAndStrided) {
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), kSomeRotation, Vector3f(2, 1, 3));
    // For the input (1, 0, 0) this row would give w = 7 + 1 = 8, so a divide would change the
    // result plainly.
    m.Get(3, 0) = 7.0f; // the fourth row is ignored: no perspective divide
    const std::vector<Vector3f> in = {{1, 0, 0}, {0, 1, 0}, {0.5f, -2, 4}};
    std::vector<Vector3f> points(3), directions(3);
    TransformPointArrayContiguous(m, in.data(), points.data(), 3);
    TransformDirectionArray(m, in.data(), directions.data(), 3);

    struct Vertex {
        Vector3f position;
        float uv[2];
    };
    // The output starts zeroed while the source uv values are 0.25 and 0.75, so copying whole
    // vertices instead of positions would be visible in uv.
    Vertex vertices[3], outVertices[3] = {};
    for (int i = 0; i < 3; ++i)
        vertices[i] = {in[i], {0.25f, 0.75f}};
    TransformPointArray(m, vertices, sizeof(Vertex), outVertices, sizeof(Vertex), 3);
    for (int i = 0; i < 3; ++i) {
        const Vector3f expected = m.MultiplyPoint3(in[i]);
        EXPECT_EQ(points[i], expected);
        EXPECT_EQ(outVertices[i].position, expected);
        EXPECT_EQ(outVertices[i].uv[0], 0.0f); // only the vector is written
        EXPECT_EQ(directions[i], m.MultiplyVector3(in[i]));
    }
    // The same output array is reused, so its positions must change from points to directions.
    TransformDirectionArrayStrided(m, vertices, sizeof(Vertex), outVertices, sizeof(Vertex), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(outVertices[i].position, directions[i]);

    // In place and with a count of zero or less.
    std::vector<Vector3f> inPlace = in;
    // Source and destination are the same array, so each vector has to be read completely before
    // its result is stored.
    TransformPointArrayContiguous(m, inPlace.data(), inPlace.data(), 3);
    EXPECT_EQ(inPlace, points);
    TransformPointArrayContiguous(m, in.data(), inPlace.data(), 0);
    // A negative count must behave like zero; taken as unsigned, -5 would run far past both
    // arrays.
    TransformPointArray(m, in.data(), 12, inPlace.data(), 12, -5);
    EXPECT_EQ(inPlace, points);
}

// The lower edges belong to the rectangle and the upper ones, 10 + 5 = 15 and 20 + 5 = 25, do not,
// so a point on the border of two adjoining rectangles falls in one of them. A NaN coordinate is
// outside, which needs the test to be phrased so that a false comparison rejects.
TEST(RectContainsPoint, HalfOpenEdges) {
    const Rectf rect(10, 20, 5, 5);
    EXPECT_TRUE(RectContainsPoint(rect, Vector2f(10, 20)));
    EXPECT_TRUE(RectContainsPoint(rect, Vector2f(14.9f, 24.9f)));
    EXPECT_FALSE(RectContainsPoint(rect, Vector2f(15, 22)));
    EXPECT_FALSE(RectContainsPoint(rect, Vector2f(12, 25)));
    EXPECT_FALSE(RectContainsPoint(rect, Vector2f(std::nanf(""), 22)));
}

} // namespace TARNWICK_TEST_UNIT

} // namespace TARNWICK_TEST_UNIT
