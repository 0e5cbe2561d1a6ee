// Matrix4x4: element order, indexers, products against GLM and Eigen, point transforms, the
// engine's TRS, inverse, projections and identity test, equality and hash codes.
#include "ValueTestEnvironment.h"

#include "ferrox/runtime/Box.h"

#include <Eigen/Dense>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <bit>
#include <cstring>

namespace valuetest {
namespace {

using OndraEngine::Matrix4x4;
using OndraEngine::Quaternion;
using OndraEngine::Vector3;
using OndraEngine::Vector4;

// Checks the 4x4 matrix against two independent libraries and against elements worked out by hand.
// FromGlm copies raw memory, which works because both types hold sixteen floats column by column;
// a change in the order of the fields would break it and the Eigen maps alike. Sample supplies a
// general invertible matrix, and ExpectNear compares element by element with an absolute
// tolerance. Equals is kept for results that must match exactly.
Matrix4x4 FromGlm(const glm::mat4& m) {
    Matrix4x4 out;
    std::memcpy(&out, &m[0][0], sizeof out); // both column by column
    return out;
}

// The extra 4 falls on elements 0, 5, 10 and 15, the diagonal. Without it the elements rise evenly
// by row and column, the matrix has rank 2 and the inverse tests could not use it. Element 5, for
// example, is 2.5 - 3 + 4 = 3.5.
Matrix4x4 Sample() {
    Matrix4x4 m{};
    for (int i = 0; i < 16; ++i)
        m.set_Item(i, 0.5f * static_cast<float>(i) - 3.0f + (i % 5 == 0 ? 4.0f : 0.0f));
    return m;
}

void ExpectNear(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.get_Item(i), b.get_Item(i), tolerance) << "element " << i;
}

TEST(Matrices, ElementOrderAndIndexers) {
    Matrix4x4 m{};
    // Row 1, column 2 is element 1 + 4 * 2 = 9, the field m12.
    m.set_Item(1, 2, 7.0f);
    EXPECT_EQ(m.get_Item(9), 7.0f);
    EXPECT_EQ(m.m12, 7.0f);
    EXPECT_TRUE(m.GetColumn(2).Equals(Vector4(0, 7, 0, 0)));
    EXPECT_TRUE(m.GetRow(1).Equals(Vector4(0, 0, 7, 0)));
    m.SetColumn(3, {1, 2, 3, 4});
    EXPECT_EQ(m.m03, 1.0f);
    EXPECT_EQ(m.m33, 4.0f);
    m.SetRow(0, {5, 6, 7, 8});
    EXPECT_EQ(m.m02, 7.0f);

    // The first index past either end of 0..15.
    for (int bad : {16, -1}) {
        EXPECT_EQ(RaisedMessage([&] { (void)m.get_Item(bad); }), "Invalid matrix index!");
        EXPECT_EQ(RaisedMessage([&] { m.set_Item(bad, 1); }), "Invalid matrix index!");
    }
    EXPECT_EQ(RaisedClass([&] { (void)m.GetColumn(4); }), "IndexOutOfRangeException");
    // The row is therefore not checked by itself: (4, 0) reads row 0, column 1, and an index fails
    // when the sum leaves 0..15.
    EXPECT_EQ(m.get_Item(4, 0), m.get_Item(4)); // row + 4 * column, through the single index
    EXPECT_EQ(RaisedMessage([&] { (void)m.get_Item(0, 4); }), "Invalid matrix index!");
    // A bad row writes elements 4, 8 and 12 before it throws at 16.
    Matrix4x4 partial{};
    EXPECT_EQ(RaisedMessage([&] { partial.SetRow(4, {1, 2, 3, 4}); }), "Invalid matrix index!");
    EXPECT_EQ(partial.get_Item(4), 1.0f);
    EXPECT_EQ(partial.get_Item(8), 2.0f);
    EXPECT_EQ(partial.get_Item(12), 3.0f);
}

TEST(Matrices, ProductsMatchGlmAndEigen) {
    const glm::mat4 ga = glm::rotate(glm::translate(glm::mat4(1), glm::vec3(1, -2, 3)), 0.7f,
                                     glm::normalize(glm::vec3(1, 1, 0)));
    // Uneven scales, one of them negative, show up swapped factors or mixed-up axes that a uniform
    // scale would hide.
    const glm::mat4 gb = glm::scale(glm::mat4(1), glm::vec3(2, 0.5f, -1));
    ExpectNear(FromGlm(ga) * FromGlm(gb), FromGlm(ga * gb), 1e-6f);

    using EigenMatrix = Eigen::Matrix<float, 4, 4, Eigen::ColMajor>;
    const Matrix4x4 a = Sample(), b = Matrix4x4::Transpose(Sample());
    // The maps read a and b in place, without a copy, so they rely on the fields being contiguous
    // from m00 on.
    Eigen::Map<const EigenMatrix> ea(&a.m00), eb(&b.m00);
    // Naming the matrix type forces the product to be computed here; auto would hold an
    // unevaluated expression.
    const EigenMatrix product = ea * eb;
    Matrix4x4 expected;
    std::memcpy(&expected, product.data(), sizeof expected);
    ExpectNear(a * b, expected, 1e-4f);

    // With w = 4 the translation counts four times, so a product that assumed w = 1 would fail.
    const glm::vec4 gv = ga * glm::vec4(1, 2, 3, 4);
    const Vector4 v = FromGlm(ga) * Vector4(1, 2, 3, 4);
    EXPECT_NEAR(v.x, gv.x, 1e-5f);
    EXPECT_NEAR(v.y, gv.y, 1e-5f);
    EXPECT_NEAR(v.z, gv.z, 1e-5f);
    EXPECT_NEAR(v.w, gv.w, 1e-5f);
}

TEST(Matrices, PointTransformsOfTRS) {
    EXPECT_TRUE(Matrix4x4::identity().MultiplyPoint({1, 2, 3}).Equals(Vector3(1, 2, 3)));
    // Scale acts before translation: 1 * 2 + 1 = 3 in x. MultiplyVector below leaves the
    // translation out and gives 2.
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::identity(), {2, 2, 2});
    EXPECT_TRUE(m.MultiplyPoint({1, 1, 1}).Equals(Vector3(3, 4, 5)));
    EXPECT_TRUE(m.MultiplyPoint3x4({1, 1, 1}).Equals(Vector3(3, 4, 5)));
    EXPECT_TRUE(m.MultiplyVector({1, 1, 1}).Equals(Vector3(2, 2, 2)));
    // TRS against GLM: translate * rotate * scale.
    const glm::quat rotation = glm::angleAxis(0.9f, glm::normalize(glm::vec3(0.2f, 1, -0.4f)));
    // The quaternion is passed by field name because GLM's own constructor takes w first by
    // default.
    const Matrix4x4 trs =
        Matrix4x4::TRS({4, 5, 6}, {rotation.x, rotation.y, rotation.z, rotation.w}, {1, 2, 3});
    const glm::mat4 expected = glm::translate(glm::mat4(1), glm::vec3(4, 5, 6)) *
                               glm::mat4_cast(rotation) *
                               glm::scale(glm::mat4(1), glm::vec3(1, 2, 3));
    ExpectNear(trs, FromGlm(expected), 1e-5f);
    Matrix4x4 set{};
    set.SetTRS({4, 5, 6}, {rotation.x, rotation.y, rotation.z, rotation.w}, {1, 2, 3});
    EXPECT_TRUE(set.Equals(trs));
    // w = 0 divides by zero.
    Matrix4x4 flat = Matrix4x4::identity();
    flat.m33 = 0;
    // x is 1 / 0, infinity. The other components are 0 / 0, which is NaN, so they are not checked.
    EXPECT_TRUE(std::isinf(flat.MultiplyPoint({1, 0, 0}).x));
    EXPECT_TRUE(Matrix4x4::Scale({2, 3, 4}).MultiplyPoint({1, 1, 1}).Equals(Vector3(2, 3, 4)));
}

TEST(Matrices, InverseTransposeAndIdentity) {
    const Matrix4x4 a = Sample();
    ExpectNear(a * Matrix4x4::Inverse(a), Matrix4x4::identity(), 1e-5f);
    glm::mat4 g;
    std::memcpy(&g[0][0], &a, sizeof a);
    ExpectNear(a.inverse(), FromGlm(glm::inverse(g)), 1e-5f);
    // Starting from the identity proves that the failed inversion writes zeros to dest and does
    // not leave it alone.
    Matrix4x4 dest = Matrix4x4::identity();
    EXPECT_FALSE(Matrix4x4::Invert(Matrix4x4::zero(), dest));
    EXPECT_TRUE(dest.Equals(Matrix4x4::zero()));
    EXPECT_TRUE(Matrix4x4::Inverse(Matrix4x4::zero()).Equals(Matrix4x4::zero()));
    EXPECT_TRUE(Matrix4x4::Invert(a, dest));
    EXPECT_TRUE(dest.Equals(Matrix4x4::Inverse(a)));
    EXPECT_EQ(a.transpose().get_Item(1, 2), a.get_Item(2, 1));
    Matrix4x4 close = Matrix4x4::identity();
    // isIdentity allows a deviation of roughly 1e-5 in an element: 0.000009 passes and 0.00002
    // does not.
    close.m00 = 1.000009f;
    EXPECT_TRUE(close.isIdentity());
    close.m00 = 1.00002f;
    EXPECT_FALSE(close.isIdentity());
}

TEST(Matrices, Projections) {
    // With near 0 and far 1, m22 is -2 / (1 - 0) and m23 is -(1 + 0) / (1 - 0). The view looks
    // down -z: z = 0 maps to -1 and z = -1 to 1.
    const Matrix4x4 ortho = Matrix4x4::Ortho(-1, 1, -1, 1, 0, 1);
    EXPECT_EQ(ortho.m22, -2.0f);
    EXPECT_EQ(ortho.m23, -1.0f);
    ExpectNear(Matrix4x4::Ortho(-2, 6, -1, 3, 0.5f, 10),
               FromGlm(glm::ortho(-2.0f, 6.0f, -1.0f, 3.0f, 0.5f, 10.0f)), 1e-6f);
    // A 90 degree view has a cotangent of 1 at its half angle. m22 is -(3 + 1) / (3 - 1) = -2 and
    // m23 is -2 * 3 * 1 / (3 - 1) = -3, while m32 = -1 moves -z into w for the perspective divide.
    const Matrix4x4 perspective = Matrix4x4::Perspective(90, 1, 1, 3);
    EXPECT_NEAR(perspective.m00, 1.0f, 1e-6f);
    EXPECT_NEAR(perspective.m11, 1.0f, 1e-6f);
    EXPECT_EQ(perspective.m22, -2.0f);
    EXPECT_EQ(perspective.m23, -3.0f);
    EXPECT_EQ(perspective.m32, -1.0f);
    EXPECT_EQ(perspective.m33, 0.0f);
    // Perspective takes degrees and GLM takes radians, hence the conversion.
    ExpectNear(Matrix4x4::Perspective(60, 1.5f, 0.3f, 100),
               FromGlm(glm::perspective(glm::radians(60.0f), 1.5f, 0.3f, 100.0f)), 1e-5f);
}

// A projection of no volume is the identity rather than a matrix of infinities and NaNs.
TEST(Matrices, DegenerateProjectionsAreTheIdentity) {
    // Each row makes one divisor of the projection formulas zero, such as right - left or far -
    // near.
    const struct {
        const char* what;
        Matrix4x4 made;
    } cases[] = {
        {"ortho, equal left and right", Matrix4x4::Ortho(1, 1, -1, 1, 0, 1)},
        {"ortho, equal bottom and top", Matrix4x4::Ortho(-1, 1, 2, 2, 0, 1)},
        {"ortho, equal near and far", Matrix4x4::Ortho(-1, 1, -1, 1, 3, 3)},
        {"perspective, no field of view", Matrix4x4::Perspective(0, 1, 1, 3)},
        {"perspective, zero aspect", Matrix4x4::Perspective(60, 0, 1, 3)},
        {"perspective, equal near and far", Matrix4x4::Perspective(60, 1, 2, 2)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.made.Equals(Matrix4x4::identity())) << c.what;
}

TEST(Matrices, EqualityAndHash) {
    const Matrix4x4 a = Sample();
    Matrix4x4 b = a;
    // == accepts a drift of 1e-6 in one element but not the further 1e-3 below; Equals rejects
    // even the first.
    b.m31 += 1e-6f;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(a.Equals(b));
    b.m31 += 1e-3f;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    const auto boxed = ferrox::Box(a);
    EXPECT_TRUE(a.Equals(boxed.Get()));
    // A boxed value of another type is unequal, not an error.
    EXPECT_FALSE(a.Equals(ferrox::Box(Vector4(1, 2, 3, 4)).Get()));
    // The column hashes are combined with the shifts that Vector4 uses for its components. The
    // left shift is done unsigned, so the high bits simply fall away.
    EXPECT_EQ(a.GetHashCode(),
              a.GetColumn(0).GetHashCode() ^
                  static_cast<std::int32_t>(static_cast<std::uint32_t>(a.GetColumn(1).GetHashCode())
                                            << 2) ^
                  (a.GetColumn(2).GetHashCode() >> 2) ^ (a.GetColumn(3).GetHashCode() >> 1));
}

} // namespace
} // namespace valuetest
