// GLM as an independent peer for the matrix and quaternion results.

#include <algorithm>
#include <cmath>
#include <random>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Rotation.h"

namespace TARNWICK_TEST_UNIT {

namespace TARNWICK_TEST_UNIT {

// Both libraries store column by column, so the floats compare one to one.
glm::mat4 ToGlm(const Matrix4x4f& m) {
    return glm::make_mat4(m.m_Data);
}

// The tolerance is relative to the largest element (at least 1): inverses of random matrices
// can have large elements, and the two libraries round differently.
void ExpectSame(const Matrix4x4f& ours, const glm::mat4& theirs, float tolerance) {
    // With a largest element of 40 and a tolerance of 1e-3, each element may differ by 0.04, small
    // elements included.
    const float* t = glm::value_ptr(theirs);
    float largest = 1.0f;
    for (int i = 0; i < 16; ++i)
        largest = std::max(largest, std::fabs(t[i]));
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(ours[i], t[i], tolerance * largest) << "element " << i;
}

// Each test gets a new fixture, so its generator restarts from the same seed and its numbers do
// not depend on which other tests ran.
class GlmPeer : public ::testing::Test {
protected:
    std::mt19937 rng{1234};
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    Quaternionf RandomRotation() {
        // The order in which function arguments are evaluated is unspecified, so compilers may
        // assign the draws to different components. The tests must hold for any of them.
        return Normalize(
            Quaternionf(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)));
    }
    Matrix4x4f RandomTRS() {
        Matrix4x4f m;
        // Scales of at least 0.5 keep the matrix well away from singular, so it can be inverted.
        m.SetTRS(Vector3f(Uniform(-10, 10), Uniform(-10, 10), Uniform(-10, 10)), RandomRotation(),
                 Vector3f(Uniform(0.5f, 3), Uniform(0.5f, 3), Uniform(0.5f, 3)));
        return m;
    }
};

TEST_F(GlmPeer, ProductInverseAndDeterminant) {
    for (int i = 0; i < 50; ++i) {
        Matrix4x4f a = RandomTRS(), b = RandomTRS();
        // Only a gets a changed bottom row. b stays affine, as the Invert_General3D check below
        // uses it.
        a.Get(3, 0) = Uniform(-1, 1); // a general (non-affine) matrix too
        Matrix4x4f product = a;
        product *= b;
        ExpectSame(product, ToGlm(a) * ToGlm(b), 1e-3f);

        Matrix4x4f inverse;
        ASSERT_TRUE(InvertMatrix4x4_Full(a, inverse));
        ExpectSame(inverse, glm::inverse(ToGlm(a)), 1e-3f);
        EXPECT_NEAR(a.GetDeterminant(), glm::determinant(ToGlm(a)),
                    std::fabs(a.GetDeterminant()) * 1e-4);

        Matrix4x4f affineInverse;
        ASSERT_TRUE(b.Invert_General3D(affineInverse));
        ExpectSame(affineInverse, glm::inverse(ToGlm(b)), 1e-3f);
    }
}

TEST_F(GlmPeer, QuaternionMatrixAndSlerp) {
    for (int i = 0; i < 50; ++i) {
        const Quaternionf q = RandomRotation(), r = RandomRotation();
        // GLM's constructor takes w first, while Quaternionf takes it last.
        const glm::quat gq(q.w, q.x, q.y, q.z), gr(r.w, r.x, r.y, r.z);
        Matrix4x4f m;
        QuaternionToMatrix(q, m);
        ExpectSame(m, glm::mat4_cast(gq), 1e-5f);

        Quaternionf s;
        const float t = Uniform(0, 1);
        Slerp(q, r, t, s);
        // q and -q are the same rotation. Negating gr when the dot product is negative gives GLM
        // the shorter arc explicitly.
        glm::quat gs = glm::slerp(gq, Dot(q, r) < 0 ? -gr : gr, t);
        // The absolute dot product of two unit quaternions is 1 when they describe the same
        // rotation, whichever sign each has.
        EXPECT_NEAR(std::fabs(Dot(s, Quaternionf(gs.x, gs.y, gs.z, gs.w))), 1.0f, 1e-3f);
    }
}

TEST_F(GlmPeer, Projections) {
    Matrix4x4f m;
    // SetPerspective takes the angle in degrees, GLM in radians.
    ASSERT_TRUE(m.SetPerspective(60, 1.5f, 0.3f, 1000));
    ExpectSame(m, glm::perspective(glm::radians(60.0f), 1.5f, 0.3f, 1000.0f), 1e-5f);
    ASSERT_TRUE(m.SetOrtho(-3, 5, -2, 7, 0.1f, 50));
    ExpectSame(m, glm::ortho(-3.0f, 5.0f, -2.0f, 7.0f, 0.1f, 50.0f), 1e-6f);
    // SetFrustum takes top before bottom, 1.5 then -1, unlike SetOrtho above and glm::frustum.
    ASSERT_TRUE(m.SetFrustum(-2, 3, 1.5f, -1, 0.5f, 20));
    ExpectSame(m, glm::frustum(-2.0f, 3.0f, -1.0f, 1.5f, 0.5f, 20.0f), 1e-6f);
}

} // namespace TARNWICK_TEST_UNIT

} // namespace TARNWICK_TEST_UNIT
