// Vector2, Vector3 and Vector4: normalisation, the == thresholds, exact equality, hash codes,
// indexers, interpolation and angles.
#include "ValueTestEnvironment.h"

#include "ferrox/runtime/Box.h"

#include <bit>
#include <cmath>
#include <limits>

namespace valuetest {
namespace TARNWICK_TEST_UNIT {

using OndraEngine::Vector2;
using OndraEngine::Vector3;
using OndraEngine::Vector4;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

void ExpectBits(const Vector3& actual, const Vector3& expected) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.x), std::bit_cast<std::uint32_t>(expected.x));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.y), std::bit_cast<std::uint32_t>(expected.y));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.z), std::bit_cast<std::uint32_t>(expected.z));
}

TEST(Vectors, NormalisationThreshold) {
    const struct {
        Vector3 in;
        Vector3 out;
    } cases[] = {
        {{1e-6f, 0, 0}, {0, 0, 0}},   {{2e-5f, 0, 0}, {1, 0, 0}},
        {{1e-5f, 0, 0}, {0, 0, 0}}, // length exactly 1e-05 is not above it
        {{0, 3, 4}, {0, 0.6f, 0.8f}}, {{kNaN, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << " " << c.in.y << " " << c.in.z);
        ExpectBits(c.in.normalized(), c.out);
        ExpectBits(Vector3::Normalize(c.in), c.out);
        Vector3 inPlace = c.in;
        inPlace.Normalize();
        ExpectBits(inPlace, c.out);
        if (c.in.z == 0.0f) {
            Vector2 two(c.in.x, c.in.y);
            two.Normalize();
            EXPECT_TRUE(two.Equals(Vector2(c.out.x, c.out.y)));
            EXPECT_TRUE(Vector2(c.in.x, c.in.y).normalized().Equals(two));
        }
    }
}

TEST(Vectors, EqualityOperatorsUseTheSquaredThreshold) {
    const struct {
        Vector3 a, b;
        bool equal, unequal;
    } cases[] = {
        {{0, 0, 0}, {3e-6f, 3e-6f, 3e-6f}, true, false},
        {{0, 0, 0}, {1e-5f, 0, 0}, false, true}, // squared difference equals the threshold
        {{1, 2, 3}, {1, 2, 3}, true, false},
        {{kNaN, 0, 0}, {kNaN, 0, 0}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, c.unequal);
        EXPECT_EQ(Vector2(c.a) == Vector2(c.b), c.equal);
        EXPECT_EQ(Vector2(c.a) != Vector2(c.b), c.unequal);
        const Vector4 a4(c.a.x, c.a.y, c.a.z, 0), b4(c.b.x, c.b.y, c.b.z, 0);
        EXPECT_EQ(a4 == b4, c.equal);
        EXPECT_EQ(a4 != b4, c.unequal);
    }
}

TEST(Vectors, EqualsIsExactAndNeedsTheSameBoxedType) {
    EXPECT_TRUE(Vector2(0, 0).Equals(Vector2(-0.0f, 0)));
    EXPECT_TRUE(Vector2(kNaN, 0).Equals(Vector2(kNaN, 0)));
    EXPECT_FALSE(Vector2(0, 0).Equals(Vector2(1e-7f, 0)));
    const auto boxed2 = ferrox::Box(Vector2(1, 2));
    const auto boxed3 = ferrox::Box(Vector3(1, 2, 0));
    EXPECT_TRUE(Vector2(1, 2).Equals(boxed2.Get()));
    EXPECT_FALSE(Vector2(1, 2).Equals(boxed3.Get()));
    EXPECT_FALSE(Vector2(1, 2).Equals(static_cast<const System::Object*>(nullptr)));
    EXPECT_TRUE(Vector3(1, 2, 0).Equals(boxed3.Get()));
    EXPECT_TRUE(Vector4(kNaN, -0.0f, 1, 2).Equals(Vector4(kNaN, 0, 1, 2)));
}

TEST(Vectors, HashCodesShiftAndWrap) {
    const std::int32_t one = 0x3F800000, two = 0x40000000,
                       minusTwo = std::bit_cast<std::int32_t>(0xC0000000u);
    // 2 << 2 overflows away; -2 >> 2 keeps its sign.
    EXPECT_EQ(Vector2(1, 2).GetHashCode(), one ^ 0);
    EXPECT_EQ(Vector3(1, 1, -2).GetHashCode(), one ^ std::bit_cast<std::int32_t>(0xFE000000u) ^
                                                   std::bit_cast<std::int32_t>(0xF0000000u));
    EXPECT_EQ(Vector4(0, 0, 0, -2).GetHashCode(), minusTwo >> 1);
    EXPECT_EQ(Vector4(0, 0, 2, 0).GetHashCode(), two >> 2);
    // Equal under Equals, yet +0 and -0 hash differently.
    EXPECT_NE(Vector2(0, 0).GetHashCode(), Vector2(-0.0f, 0).GetHashCode());
}

TEST(Vectors, IndexersThrowOutsideTheirRange) {
    Vector2 v2(1, 2);
    Vector3 v3(1, 2, 3);
    Vector4 v4(1, 2, 3, 4);
    EXPECT_EQ(v2.get_Item(1), 2);
    EXPECT_EQ(v3.get_Item(2), 3);
    EXPECT_EQ(v4.get_Item(3), 4);
    v3.set_Item(0, 9);
    EXPECT_EQ(v3.x, 9);
    const struct {
        std::string message;
        const char* expected;
    } cases[] = {
        {RaisedMessage([&] { (void)v2.get_Item(2); }), "Invalid Vector2 index!"},
        {RaisedMessage([&] { v2.set_Item(-1, 0); }), "Invalid Vector2 index!"},
        {RaisedMessage([&] { (void)v3.get_Item(3); }), "Invalid Vector3 index!"},
        {RaisedMessage([&] { v3.set_Item(-1, 0); }), "Invalid Vector3 index!"},
        {RaisedMessage([&] { (void)v4.get_Item(4); }), "Invalid Vector4 index!"},
        {RaisedMessage([&] { v4.set_Item(7, 0); }), "Invalid Vector4 index!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.message, c.expected);
    EXPECT_EQ(RaisedClass([&] { (void)v3.get_Item(5); }), "IndexOutOfRangeException");
    EXPECT_TRUE(v3.Equals(Vector3(9, 2, 3))); // a failed set changes nothing
}

TEST(Vectors, LerpClampsT) {
    const Vector2 a(1, 2), b(5, -2);
    EXPECT_TRUE(Vector2::Lerp(a, b, 1.5f).Equals(Vector2::Lerp(a, b, 1)));
    EXPECT_TRUE(Vector2::Lerp(a, b, -1).Equals(a));
    EXPECT_TRUE(Vector2::Lerp(a, b, 0.25f).Equals(Vector2(2, 1)));
    EXPECT_TRUE(Vector3::Lerp({0, 0, 0}, {4, 8, 12}, 0.5f).Equals(Vector3(2, 4, 6)));
    EXPECT_TRUE(Vector4::Lerp({0, 0, 0, 0}, {4, 8, 12, 16}, 2).Equals(Vector4(4, 8, 12, 16)));
}

TEST(Vectors, AnglesInDegrees) {
    EXPECT_EQ(Vector3::Angle({1, 2, 3}, Vector3::zero()), 90.0f);
    EXPECT_EQ(Vector3::Angle(Vector3::right(), Vector3::left()), 180.0f);
    // Equal directions whose normalised dot product rounds to 1 (the formula has no special
    // case: others give a few hundredths of a degree).
    EXPECT_EQ(Vector3::Angle({0, 3, 4}, {0, 3, 4}), 0.0f);
    EXPECT_EQ(Vector3::Angle({2, 0, 0}, {5, 0, 0}), 0.0f);
    EXPECT_NEAR(Vector3::Angle(Vector3::right(), Vector3::up()), 90.0f, 1e-5f);
}

TEST(Vectors, ArithmeticAndProducts) {
    EXPECT_TRUE(Vector3::Cross({1, 0, 0}, {0, 1, 0}).Equals(Vector3(0, 0, 1)));
    EXPECT_EQ(Vector3::Dot({1, 2, 3}, {4, 5, 6}), 32.0f);
    EXPECT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
    EXPECT_EQ(Vector2::Distance({0, 0}, {3, 4}), 5.0f);
    EXPECT_EQ(Vector4(1, 2, 2, 4).magnitude(), 5.0f);
    EXPECT_TRUE(Vector3::Min({1, kNaN, 3}, {2, 0, -3}).Equals(Vector3(1, 0, -3)));
    EXPECT_TRUE(Vector3::Max({1, 5, 3}, {2, 0, -3}).Equals(Vector3(2, 5, 3)));
    Vector3 scaled(1, 2, 3);
    scaled.Scale({2, 3, 4});
    EXPECT_TRUE(scaled.Equals(Vector3(2, 6, 12)));
    // Division divides (1/3 is not 1 * (1/3) in single precision for every value).
    EXPECT_EQ((Vector3(1, 10, 7) / 3.0f).y, 10.0f / 3.0f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>((-Vector3(0, 1, 2)).x), 0x80000000u);
    EXPECT_TRUE(Vector2(Vector3(1, 2, 3)).Equals(Vector2(1, 2)));
    EXPECT_TRUE(static_cast<Vector3>(Vector2(1, 2)).Equals(Vector3(1, 2, 0)));
    EXPECT_TRUE(Vector4(Vector2(1, 2)).Equals(Vector4(1, 2, 0, 0)));
    EXPECT_TRUE(static_cast<Vector2>(Vector4(1, 2, 3, 4)).Equals(Vector2(1, 2)));
}

TEST(Vectors, SlerpRotatesThroughTheEngine) {
    const Vector3 r = Vector3::Slerp({2, 0, 0}, {0, 4, 0}, 0.5f);
    const float expectedLength = 3.0f; // the lengths blend linearly
    EXPECT_NEAR(r.x, expectedLength * std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(r.y, expectedLength * std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(r.z, 0.0f, 1e-6f);
    EXPECT_TRUE(
        Vector3::Slerp({2, 0, 0}, {0, 4, 0}, 7).Equals(Vector3::Slerp({2, 0, 0}, {0, 4, 0}, 1)));
    Vector3 from(0, 0, 0), to(0, 2, 0); // too short: the linear blend
    EXPECT_TRUE(Vector3::INTERNAL_CALL_Slerp(&from, &to, 0.5f).Equals(Vector3(0, 1, 0)));
}

} // namespace TARNWICK_TEST_UNIT
} // namespace valuetest
