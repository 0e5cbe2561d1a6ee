// The maths bodies through the internal-call table, against GLM and Eigen.
#include "BindingTestSupport.h"

#include "Core/Math/AABB.h"
#include "Core/Math/Quaternion.h"
#include "Core/Math/Vector3.h"
#include "Ferrox/Bindings/MathsBindings.h"

#include <Eigen/Dense>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>
#include <cstring>

namespace TARNWICK_TEST_UNIT {

namespace {

using MathsBindingTest = BindingTest;

// Elements are compared in storage order, column by column as GLM and Eigen hand them over: index
// 7 is row 3 of column 1. A tolerance of 0 demands equal values.
void ExpectMatrixNear(const ScriptMatrix4x4& actual, const float* expected, float tolerance) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected[i], tolerance) << "element " << i;
}

Vector3f Rotate(const Quaternionf& q, const Vector3f& v) {
    // GLM's constructor takes w first, while the engine's quaternion is written x, y, z, w. The
    // turning is left to GLM so that the expected values don't depend on the engine's own rotation
    // code.
    const glm::vec3 r = glm::quat(q.w, q.x, q.y, q.z) * glm::vec3(v.x, v.y, v.z);
    return {r.x, r.y, r.z};
}

TEST_F(MathsBindingTest, SlerpClampsAndMatchesGlm) {
    auto vslerp = Body<void(const Vector3f*, const Vector3f*, float, Vector3f*)>(
        "OndraEngine.Vector3::INTERNAL_CALL_Slerp");
    const Vector3f from{1.0f, 0.0f, 0.0f};
    const Vector3f to{0.0f, 2.0f, 0.0f};
    Vector3f out{};
    // A parameter of 1.5 has to act as 1 and give the end vector, and -1 below has to act as 0.
    // The inputs have lengths 1 and 2, so the result must keep the end's length and not come back
    // as a unit vector.
    vslerp(&from, &to, 1.5f, &out);
    EXPECT_NEAR(out.x, 0.0f, 1e-6f);
    EXPECT_NEAR(out.y, 2.0f, 1e-6f);
    vslerp(&from, &to, -1.0f, &out);
    EXPECT_NEAR(out.x, 1.0f, 1e-6f);
    EXPECT_NEAR(out.y, 0.0f, 1e-6f);

    auto qslerp = Body<void(const Quaternionf*, const Quaternionf*, float, Quaternionf*)>(
        "OndraEngine.Quaternion::INTERNAL_CALL_Slerp");
    // The half angles 0.15 and 0.85 and these axes give a dot product of about 0.67. As it is
    // positive, both quaternions lie on the same side and no sign flip enters the comparison by
    // components.
    const glm::quat ga = glm::angleAxis(0.3f, glm::normalize(glm::vec3(1, 2, 3)));
    const glm::quat gb = glm::angleAxis(1.7f, glm::normalize(glm::vec3(-2, 1, 0.5f)));
    const Quaternionf a{ga.x, ga.y, ga.z, ga.w};
    const Quaternionf b{gb.x, gb.y, gb.z, gb.w};
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f}) {
        Quaternionf q{};
        qslerp(&a, &b, t, &q);
        const glm::quat expected = glm::slerp(ga, gb, t);
        EXPECT_NEAR(q.x, expected.x, 1e-5f) << t;
        EXPECT_NEAR(q.y, expected.y, 1e-5f) << t;
        EXPECT_NEAR(q.z, expected.z, 1e-5f) << t;
        EXPECT_NEAR(q.w, expected.w, 1e-5f) << t;
    }
    Quaternionf clamped{};
    // 7 is clamped to 1, so the result is the end quaternion b.
    qslerp(&a, &b, 7.0f, &clamped);
    EXPECT_NEAR(clamped.w, b.w, 1e-5f);
}

TEST_F(MathsBindingTest, QuaternionInverseEulerAndLookRotation) {
    // The length is 2, not 1, to show that the body only negates x, y and z: w stays 2, where a
    // division by the squared length 4 would give 0.5.
    const Quaternionf q{0.0f, 0.0f, 0.0f, 2.0f};
    Quaternionf inverse{};
    Body<void(const Quaternionf*, Quaternionf*)>("OndraEngine.Quaternion::INTERNAL_CALL_Inverse")(
        &q, &inverse);
    // Negating 0 gives -0, which compares equal to 0; only the sign bit shows that the negation
    // took place.
    EXPECT_TRUE(std::signbit(inverse.x) && std::signbit(inverse.y) && std::signbit(inverse.z));
    EXPECT_EQ(inverse.w, 2.0f);

    auto toEuler = Body<void(const Quaternionf*, Vector3f*)>(
        "OndraEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad");
    auto fromEuler = Body<void(const Vector3f*, Quaternionf*)>(
        "OndraEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad");
    const Quaternionf zero{0.0f, 0.0f, 0.0f, 0.0f};
    const Quaternionf identity{0.0f, 0.0f, 0.0f, 1.0f};
    Vector3f eulerZero{}, eulerIdentity{};
    toEuler(&zero, &eulerZero);
    toEuler(&identity, &eulerIdentity);
    // The all-zero quaternion must give the very angles of the identity. Comparing bytes also
    // tells 0 from -0.
    EXPECT_EQ(std::memcmp(&eulerZero, &eulerIdentity, sizeof eulerZero), 0);
    // A rotation and the rotation of its angles turn vectors alike (scaled input normalised).
    const glm::quat g = glm::angleAxis(0.8f, glm::normalize(glm::vec3(0.3f, -1, 0.2f)));
    const Quaternionf scaled{g.x * 3, g.y * 3, g.z * 3, g.w * 3};
    Vector3f euler{};
    toEuler(&scaled, &euler);
    Quaternionf back{};
    fromEuler(&euler, &back);
    // Vectors are compared and not quaternion components, because q and -q are the same rotation
    // and the way through the angles may return either.
    const Vector3f probe{0.3f, 0.5f, -0.7f};
    const Vector3f expected = Rotate(Quaternionf{g.x, g.y, g.z, g.w}, probe);
    const Vector3f actual = Rotate(back, probe);
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);

    auto look = Body<void(const Vector3f*, const Vector3f*, Quaternionf*)>(
        "OndraEngine.Quaternion::INTERNAL_CALL_LookRotation");
    const Vector3f up{0.0f, 1.0f, 0.0f};
    const Vector3f none{0.0f, 0.0f, 0.0f};
    Quaternionf result{};
    // A zero direction yields the identity and one log message. The counts below add up within the
    // test, so the second short direction expects 2.
    look(&none, &up, &result);
    EXPECT_EQ(std::memcmp(&result, &identity, sizeof result), 0);
    EXPECT_EQ(log->CountExact("Look rotation viewing vector is zero"), 1);
    // Along up and only as long as the threshold: too short for the shortest arc too.
    const Vector3f shortest{0.0f, 0.00001f, 0.0f};
    look(&shortest, &up, &result);
    EXPECT_EQ(std::memcmp(&result, &identity, sizeof result), 0);
    EXPECT_EQ(log->CountExact("Look rotation viewing vector is zero"), 2);
    // Parallel to up: the shortest arc from (0, 0, 1).
    const Vector3f along{0.0f, 3.0f, 0.0f};
    look(&along, &up, &result);
    // Forward and up together fix no sideways axis here, so only the turned z axis is checked. It
    // has unit length, so y = 1 leaves nothing for x and z.
    const Vector3f z = Rotate(result, Vector3f{0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(z.y, 1.0f, 1e-5f);
    // The usual case against GLM's look rotation (right-handed there: it looks along -z).
    const Vector3f forward{1.0f, 0.5f, 2.0f};
    look(&forward, &up, &result);
    const glm::quat expectedLook =
        glm::quatLookAt(-glm::normalize(glm::vec3(1.0f, 0.5f, 2.0f)), glm::vec3(0, 1, 0));
    const Vector3f a = Rotate(result, probe);
    const Vector3f b =
        Rotate(Quaternionf{expectedLook.x, expectedLook.y, expectedLook.z, expectedLook.w}, probe);
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(MathsBindingTest, MatricesAgainstEigenAndGlm) {
    using Matrix = Eigen::Matrix<float, 4, 4, Eigen::ColMajor>;
    Matrix source;
    // Eigen's comma list is read row by row although the matrix is stored by columns. After the
    // copy m[0] is 2, m[1] is 0.1, m[4] is 0.5 and m[12] is 1.
    source << 2, 0.5f, 0, 1, 0.1f, 3, 0.2f, -1, 0, 0.3f, 1.5f, 2, 0, 0, 0, 1;
    ScriptMatrix4x4 in{};
    std::memcpy(in.m, source.data(), sizeof in.m);
    ScriptMatrix4x4 out{};
    Body<void(const ScriptMatrix4x4*, ScriptMatrix4x4*)>(
        "OndraEngine.Matrix4x4::INTERNAL_CALL_Inverse")(&in, &out);
    const Matrix inverse = source.inverse();
    ExpectMatrixNear(out, inverse.data(), 1e-5f);
    Body<void(const ScriptMatrix4x4*, ScriptMatrix4x4*)>(
        "OndraEngine.Matrix4x4::INTERNAL_CALL_Transpose")(&in, &out);
    const Matrix transposed = source.transpose();
    // Transposing only moves values, hence no tolerance.
    ExpectMatrixNear(out, transposed.data(), 0.0f);

    auto invert = Body<bool(const ScriptMatrix4x4*, ScriptMatrix4x4*)>(
        "OndraEngine.Matrix4x4::INTERNAL_CALL_Invert");
    const ScriptMatrix4x4 zero{};
    // A value that is surely not zero, so the zeros expected after the failed inversion must have
    // been written by the call.
    out.m[3] = 9.0f;
    EXPECT_FALSE(invert(&zero, &out));
    ExpectMatrixNear(out, zero.m, 0.0f);
    // This also refills the output with a real inverse, so the zero result of the next call can't
    // be a leftover.
    EXPECT_TRUE(invert(&in, &out));
    Body<void(const ScriptMatrix4x4*, ScriptMatrix4x4*)>(
        "OndraEngine.Matrix4x4::INTERNAL_CALL_Inverse")(&zero, &out);
    ExpectMatrixNear(out, zero.m, 0.0f);

    auto isIdentity = Body<bool(ScriptMatrix4x4)>("OndraEngine.Matrix4x4::get_isIdentity");
    ScriptMatrix4x4 nearIdentity{};
    // Steps of 5 visit 0, 5, 10 and 15, the diagonal of a 4x4 matrix.
    for (int i = 0; i < 16; i += 5)
        nearIdentity.m[i] = 1.0f;
    // Element 7 lies off the diagonal. 0.000009 still passes and 0.00002 no longer does, which
    // places the tolerance between the two.
    nearIdentity.m[7] = 0.000009f;
    EXPECT_TRUE(isIdentity(nearIdentity));
    nearIdentity.m[7] = 0.00002f;
    EXPECT_FALSE(isIdentity(nearIdentity));

    Body<void(float, float, float, float, float, float, ScriptMatrix4x4*)>(
        "OndraEngine.Matrix4x4::Ortho")(-2.0f, 3.0f, -1.0f, 4.0f, 0.5f, 20.0f, &out);
    // The width is 3 - (-2) = 5, so element 0 is 2 / 5 = 0.4, and element 12, the shift in x, is
    // -(3 + -2) / 5 = -0.2.
    ExpectMatrixNear(out, glm::value_ptr(glm::ortho(-2.0f, 3.0f, -1.0f, 4.0f, 0.5f, 20.0f)), 1e-6f);
    Body<void(float, float, float, float, ScriptMatrix4x4*)>("OndraEngine.Matrix4x4::Perspective")(
        60.0f, 1.5f, 0.3f, 1000.0f, &out);
    // The script call takes the field of view in degrees, GLM in radians. Half of 60 degrees gives
    // 1 / tan(30°) = 1.732 for element 5, and divided by the aspect 1.5 about 1.155 for element 0.
    ExpectMatrixNear(
        out, glm::value_ptr(glm::perspective(glm::radians(60.0f), 1.5f, 0.3f, 1000.0f)), 1e-5f);

    const Vector3f position{1.0f, -2.0f, 3.0f};
    const glm::quat gq = glm::angleAxis(0.6f, glm::normalize(glm::vec3(1, 1, 0)));
    const Quaternionf rotation{gq.x, gq.y, gq.z, gq.w};
    const Vector3f scale{2.0f, 0.5f, 1.5f};
    Body<void(const Vector3f*, const Quaternionf*, const Vector3f*, ScriptMatrix4x4*)>(
        "OndraEngine.Matrix4x4::INTERNAL_CALL_TRS")(&position, &rotation, &scale, &out);
    // The rightmost factor acts first: scale, then rotate, then translate. The scale differs per
    // axis, so swapping it with the rotation would change the result.
    const glm::mat4 trs = glm::translate(glm::mat4(1.0f), glm::vec3(1, -2, 3)) *
                          glm::mat4_cast(gq) *
                          glm::scale(glm::mat4(1.0f), glm::vec3(2, 0.5f, 1.5f));
    ExpectMatrixNear(out, glm::value_ptr(trs), 1e-5f);
}

TEST_F(MathsBindingTest, BoxRoutines) {
    // The box is given as centre and half sizes: it spans 0 to 2 in x, 0 to 4 in y and 2.5 to 3.5
    // in z.
    const AABB box{{1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 0.5f}};
    auto contains = Body<bool(const AABB*, const Vector3f*)>(
        "OndraEngine.Bounds::INTERNAL_CALL_Internal_Contains");
    auto sqrDistance = Body<float(const AABB*, const Vector3f*)>(
        "OndraEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance");
    // The squared distance adds up the overshoot per axis. The point (3, 7, 3) is 1 beyond x = 2
    // and 3 beyond y = 4, so 1 + 9 = 10; a point inside or on a face gives 0.
    const struct {
        Vector3f point;
        bool inside;
        float sqrDistance;
    } points[] = {
        {{1.0f, 2.0f, 3.0f}, true, 0.0f}, // centre
        {{2.0f, 4.0f, 3.5f}, true, 0.0f}, // a corner: faces included
        {{0.0f, 2.0f, 3.0f}, true, 0.0f}, // on the low x face
        {{2.5f, 2.0f, 3.0f}, false, 0.25f}, {{3.0f, 7.0f, 3.0f}, false, 1.0f + 9.0f},
        {{1.0f, 2.0f, 1.5f}, false, 1.0f},
    };
    for (const auto& p : points) {
        EXPECT_EQ(contains(&box, &p.point), p.inside) << p.point.x << "," << p.point.y;
        EXPECT_FLOAT_EQ(sqrDistance(&box, &p.point), p.sqrDistance) << p.point.x;
    }

    auto intersect = Body<bool(const ScriptRay*, const AABB*, float*)>(
        "OndraEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay");
    // The distance is where the ray's line enters the box, in multiples of the direction as given.
    // From y = 3 with direction -2 the entry face is y = 4, so (4 - 3) / -2 = -0.5: negative when
    // the origin is inside. A box that lies wholly behind the origin is a miss.
    const struct {
        ScriptRay ray;
        bool hit;
        float distance;
    } rays[] = {
        {{{-4.0f, 2.0f, 3.0f}, {1.0f, 0.0f, 0.0f}}, true, 4.0f},   // into the low x face
        {{{1.0f, 2.0f, 3.0f}, {0.0f, 1.0f, 0.0f}}, true, -2.0f},   // from inside: behind it
        {{{1.0f, 3.0f, 3.0f}, {0.0f, -2.0f, 0.0f}}, true, -0.5f},  // inside, off centre
        {{{1.0f, 2.0f, 1.0f}, {0.0f, 0.0f, -1.0f}}, false, 0.0f},  // box wholly behind
        {{{-4.0f, 2.0f, 3.0f}, {-1.0f, 0.0f, 0.0f}}, false, 0.0f}, // pointing away
        {{{-4.0f, 5.0f, 3.0f}, {1.0f, 0.0f, 0.0f}}, false, 0.0f},  // parallel, outside
        {{{-4.0f, 4.0f, 3.5f}, {1.0f, 0.0f, 0.0f}}, true, 4.0f},   // along an edge
        {{{-1.0f, 2.0f, 3.0f}, {2.0f, 0.0f, 0.0f}}, true, 0.5f},   // in direction lengths
        {{{-2.0f, -2.0f, 3.0f}, {1.0f, 1.0f, 0.0f}},
         true,
         2.0f}, // diagonal: through the edge x = y = 0
    };
    for (const auto& r : rays) {
        // The distance is compared on a hit only; what a miss leaves in it is not part of the
        // contract tested here.
        float distance = -1.0f;
        EXPECT_EQ(intersect(&r.ray, &box, &distance), r.hit) << r.ray.origin.x;
        if (r.hit) {
            EXPECT_FLOAT_EQ(distance, r.distance) << r.ray.origin.x;
        }
    }
}

TEST_F(MathsBindingTest, GammaCurves) {
    auto toLinear = Body<float(float)>("OndraEngine.Mathf::GammaToLinearSpace");
    auto toGamma = Body<float(float)>("OndraEngine.Mathf::LinearToGammaSpace");
    // The exponent is this rounded value and not 1 / 2.4, because the comparison below allows only
    // a few units in the last place.
    const float p = 0.41666f;
    // Below 0 the linear curve goes on along its straight part (-1 gives about -0.077), while the
    // gamma curve stops at 0. At 0.04045 the first is still straight and the second already a
    // power. Above 1 both are plain powers without the offset: 2 gives about 5.28 and 1.33.
    const struct {
        float x, linear, gamma;
    } cases[] = {
        {-1.0f, -1.0f / 12.92f, 0.0f},
        {0.0f, 0.0f, 0.0f},
        {0.002f, 0.002f / 12.92f, 0.002f * 12.92f},
        {0.04045f, 0.04045f / 12.92f, 1.055f * std::pow(0.04045f, p) - 0.055f},
        {0.5f, std::pow((0.5f + 0.055f) / 1.055f, 2.4f), 1.055f * std::pow(0.5f, p) - 0.055f},
        {1.0f, 1.0f, 1.0f},
        {2.0f, std::pow(2.0f, 2.4f), std::pow(2.0f, p)},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(toLinear(c.x), c.linear) << c.x;
        EXPECT_FLOAT_EQ(toGamma(c.x), c.gamma) << c.x;
    }
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
