// Quaternion: products and rotations against GLM, the engine's Euler conversions, look
// rotation and spherical interpolation through the script side, and the != threshold.
#include "ValueTestEnvironment.h"

#include "Testing/LogCapture.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace valuetest {
namespace {

using OndraEngine::Quaternion;
using OndraEngine::Vector3;

// Compares quaternion products, Euler angles, look rotations and interpolation with GLM and with a
// formula worked in double. FromGlm moves the components by name, so GLM's storage order does not
// matter. A quaternion and its negative turn a vector the same way but differ in their components,
// so some tests compare rotated vectors and others the components themselves. The two sample
// rotations are shared constants; the tests keep no other common state.
Quaternion FromGlm(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(const Quaternion& actual, const Quaternion& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// The axes differ, so a * b and b * a are different and a swapped product shows. Normalising is
// needed because angleAxis expects a unit axis.
const glm::quat kA = glm::angleAxis(0.3f, glm::normalize(glm::vec3(1, 2, 3)));
const glm::quat kB = glm::angleAxis(1.7f, glm::normalize(glm::vec3(-2, 1, 0.5f)));

TEST(Quaternions, ProductAndRotationMatchGlm) {
    const Quaternion a = FromGlm(kA), b = FromGlm(kB);
    ExpectNear(a * b, FromGlm(kA * kB), 1e-6f);
    const Vector3 p(0.3f, -2, 5);
    const glm::vec3 expected = kA * glm::vec3(p.x, p.y, p.z);
    ExpectNear(a * p, {expected.x, expected.y, expected.z}, 1e-5f);
    // (a * b) applies b first.
    ExpectNear((a * b) * p, a * (b * p), 1e-5f);
    // A non-unit quaternion scales as well: (0, 0, 0, 2) * p = p * (1 + ...) is not normalised.
    ExpectNear(Quaternion(0, 0, 0, 2) * p, p, 1e-6f);
    // The length is not divided out: x becomes 1 - 2 * (1 * 1) = -1 and y becomes 2 * (1 * 1) = 2.
    // The normalised quaternion would give (0, 1, 0).
    ExpectNear(Quaternion(0, 0, 1, 1) * Vector3(1, 0, 0), {-1, 2, 0}, 1e-6f);
}

TEST(Quaternions, EulerConversions) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), {1, 0, 0}, 1e-6f);
    // The exact comparison requires 0 here and would reject 360 or a tiny residue.
    const Vector3 zero = Quaternion::Euler(0, 0, 0).eulerAngles();
    EXPECT_TRUE(zero.Equals(Vector3(0, 0, 0)));
    // Angles come back as 0 to 360, so -10 reads as 350.
    EXPECT_NEAR(Quaternion::Euler(0, -10, 0).eulerAngles().y, 350.0f, 1e-3f);
    // z first, then x, then y.
    const Quaternion q = Quaternion::Euler(30, 40, 50);
    // In a product the rightmost factor acts first, so this reads z, x, y from right to left.
    const glm::quat expected = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)) *
                               glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)) *
                               glm::angleAxis(glm::radians(50.0f), glm::vec3(0, 0, 1));
    ExpectNear(q, FromGlm(expected), 1e-5f);
    // The round trip works because x = 30 is well away from 90, where the y and z turns merge and
    // many triples describe one rotation.
    ExpectNear(q.eulerAngles(), {30, 40, 50}, 1e-3f);
    ExpectNear(Quaternion::Euler(Vector3(30, 40, 50)), q, 0);
}

TEST(Quaternions, InequalityOnTheDotProduct) {
    EXPECT_FALSE(Quaternion::identity() != Quaternion(0, 0, 0, 1));
    const Quaternion a = FromGlm(kA);
    // The negative describes the same rotation, but its dot product with a is about -1, so !=
    // reports a difference.
    EXPECT_TRUE(a != Quaternion(-a.x, -a.y, -a.z, -a.w));
    EXPECT_TRUE(a != FromGlm(kB));
    // A NaN makes the dot product NaN, the threshold comparison fails and the two do not count as
    // different.
    const float nan = std::nanf("");
    EXPECT_FALSE(Quaternion(nan, 0, 0, 1) != Quaternion(0, 0, 0, 1));
    EXPECT_EQ(Quaternion::Dot(a, a), glm::dot(kA, kA));
}

TEST(Quaternions, InverseIsTheConjugate) {
    // The vector part changes sign and nothing is divided by the squared length of 30.
    const Quaternion inverse = Quaternion::Inverse(Quaternion(1, 2, 3, 4));
    EXPECT_TRUE(inverse.Equals(Quaternion(-1, -2, -3, 4)));
    Quaternion q(0, 0, 0, 2);
    const Quaternion byReference = Quaternion::INTERNAL_CALL_Inverse(&q);
    // x goes from 0 to -0, which shows that it was negated and not copied. An equality check could
    // not tell them apart.
    EXPECT_TRUE(std::signbit(byReference.x));
    EXPECT_EQ(byReference.w, 2.0f);
}

TEST(Quaternions, LookRotation) {
    // The capture has to exist before the call whose message it counts.
    EngineLogCapture log;
    // A zero viewing direction has no rotation; the identity comes back and exactly one message is
    // logged.
    EXPECT_TRUE(
        Quaternion::LookRotation(Vector3::zero(), Vector3::up()).Equals(Quaternion::identity()));
    EXPECT_EQ(log.CountExact("Look rotation viewing vector is zero"), 1);
    // Parallel to up: the shortest arc that turns (0, 0, 1) onto (0, 1, 0).
    ExpectNear(Quaternion::LookRotation(Vector3::up(), Vector3::up()) * Vector3::forward(),
               Vector3::up(), 1e-5f);
    const Vector3 forward(1, 0.5f, 2);
    const Quaternion look = Quaternion::LookRotation(forward, Vector3::up());
    // GLM's look rotation points -z along its argument, so the negated direction makes +z face
    // forward.
    const glm::quat expected =
        glm::quatLookAt(-glm::normalize(glm::vec3(1, 0.5f, 2)), glm::vec3(0, 1, 0));
    // Comparing a rotated probe avoids a false failure when the two sides choose opposite signs
    // for the same rotation.
    const Vector3 probe(0.3f, 0.5f, -0.7f);
    const glm::vec3 g = expected * glm::vec3(probe.x, probe.y, probe.z);
    ExpectNear(look * probe, {g.x, g.y, g.z}, 1e-4f);
    Quaternion set;
    set.SetLookRotation(forward, Vector3::up());
    EXPECT_TRUE(set.Equals(look));
}

TEST(Quaternions, SlerpClampsAndTakesTheShortArc) {
    const Quaternion a = FromGlm(kA), b = FromGlm(kB);
    // t stays within 0..1 here because glm::slerp does not clamp it.
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f})
        ExpectNear(Quaternion::Slerp(a, b, t), FromGlm(glm::slerp(kA, kB, t)), 1e-5f);
    EXPECT_TRUE(Quaternion::Slerp(a, b, 2).Equals(Quaternion::Slerp(a, b, 1)));
    // The dot product is -1, so the short arc flips the end back onto a and the midpoint is a
    // itself. Without the flip the halves would cancel to zero.
    const Quaternion negated(-a.x, -a.y, -a.z, -a.w);
    ExpectNear(Quaternion::Slerp(a, negated, 0.5f), a, 1e-6f);
}

// The script side's own Slerp against the formula worked in double precision (shorter arc,
// t clamped, sin-weighted below a dot of 0.95, normalised lerp above) and against the engine's
// internal call, across both branches and the clamps.
TEST(Quaternions, SlerpFollowsTheFormulaAndTheEngine) {
    const Quaternion a = FromGlm(kA), b = FromGlm(kB);
    // Same axis as kA and only 0.05 radians further, so the dot product is about 0.9997 and the
    // normalised lerp is used. kA and kB, at about 0.67, take the sine branch.
    const Quaternion nearA = FromGlm(glm::angleAxis(0.35f, glm::normalize(glm::vec3(1, 2, 3))));
    // Gives a negative dot product, so the flip to the shorter arc is exercised.
    const Quaternion minusB(-b.x, -b.y, -b.z, -b.w);
    struct Case {
        Quaternion from, to;
        float t;
    } cases[] = {
        {a, b, 0.0f},      {a, b, 0.3f},     {a, b, 1.0f},     {a, b, -0.5f}, {a, b, 1.5f},
        {a, minusB, 0.6f}, {a, nearA, 0.4f}, {nearA, a, 0.9f}, {a, a, 0.5f},  {b, a, 0.75f},
    };
    for (const Case& c : cases) {
        const double t = c.t < 0 ? 0.0 : (c.t > 1 ? 1.0 : c.t);
        double from[4] = {c.from.x, c.from.y, c.from.z, c.from.w};
        double to[4] = {c.to.x, c.to.y, c.to.z, c.to.w};
        double d = from[0] * to[0] + from[1] * to[1] + from[2] * to[2] + from[3] * to[3];
        // Both the target and d must change sign, since acos(d) below has to measure the shorter
        // arc.
        if (d < 0) {
            for (double& v : to)
                v = -v;
            d = -d;
        }
        double expected[4];
        // The sine weights divide by sin(angle), which nears zero as the ends meet; for the pair
        // (a, a) it would be about 0 / 0.
        if (d < 0.95) {
            const double angle = std::acos(d);
            for (int i = 0; i < 4; ++i)
                expected[i] = (from[i] * std::sin((1 - t) * angle) + to[i] * std::sin(t * angle)) /
                              std::sin(angle);
        } else {
            // Despite its name, this sums the squares; the root is taken in the division below.
            double length = 0;
            for (int i = 0; i < 4; ++i) {
                expected[i] = from[i] + (to[i] - from[i]) * t;
                length += expected[i] * expected[i];
            }
            for (double& v : expected)
                v /= std::sqrt(length);
        }
        const Quaternion got = Quaternion::Slerp(c.from, c.to, c.t);
        ExpectNear(got,
                   Quaternion(static_cast<float>(expected[0]), static_cast<float>(expected[1]),
                              static_cast<float>(expected[2]), static_cast<float>(expected[3])),
                   2e-6f);
        // Local copies provide the addresses the internal call wants and leave the const case
        // alone.
        Quaternion from32 = c.from, to32 = c.to;
        const Quaternion engine = Quaternion::INTERNAL_CALL_Slerp(&from32, &to32, c.t);
        // Much tighter than the check above, within 4 units in the last place, and the signs must
        // match, so both sides have to take the same branch and the same flip.
        EXPECT_FLOAT_EQ(got.x, engine.x) << c.t;
        EXPECT_FLOAT_EQ(got.y, engine.y) << c.t;
        EXPECT_FLOAT_EQ(got.z, engine.z) << c.t;
        EXPECT_FLOAT_EQ(got.w, engine.w) << c.t;
    }
}

} // namespace
} // namespace valuetest
