// The shared value types cross to the script side as plain records.

#include <cstddef>
#include <type_traits>

#include <gtest/gtest.h>

#include "Core/Math/AABB.h"
#include "Core/Math/Color.h"
#include "Core/Math/Keyframe.h"
#include "Core/Math/Matrix3x3.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Rect.h"
#include "Core/Math/Vector2.h"
#include "Core/Math/Vector4.h"

namespace TARNWICK_TEST_UNIT {

namespace TARNWICK_TEST_UNIT {

// Triviality also asks for a trivial default constructor, so a member with a default initializer
// fails here even though the type could still be copied bytewise.
template <class T>
constexpr bool kPlainRecord =
    std::is_standard_layout_v<T>&& std::is_trivially_copyable_v<T>&& std::is_trivial_v<T>;

static_assert(kPlainRecord<Vector2f> && kPlainRecord<Vector3f> && kPlainRecord<Vector4f>);
static_assert(kPlainRecord<Quaternionf> && kPlainRecord<ColorRGBAf> && kPlainRecord<Rectf>);
static_assert(kPlainRecord<AABB> && kPlainRecord<Matrix3x3f> && kPlainRecord<Matrix4x4f>);
// Keyframe is not held to triviality, so it may have a default constructor that sets its fields.
static_assert(std::is_standard_layout_v<Keyframe> && std::is_trivially_copyable_v<Keyframe>);
static_assert(offsetof(Keyframe, outSlope) == 12 && offsetof(Quaternionf, w) == 12);
static_assert(alignof(Matrix4x4f) == 16);

TEST(ValueTypeLayout, MatrixElementsFollowEachOther) {
    Matrix4x4f m;
    EXPECT_EQ(static_cast<void*>(&m), static_cast<void*>(&m.m_Data[0]));
    // Index 9 is 1 + 2 * 4: the first argument steps by one element and the second by four. The
    // opposite order would give 1 * 4 + 2 = 6.
    EXPECT_EQ(&m.Get(1, 2), &m.m_Data[9]);
}

} // namespace TARNWICK_TEST_UNIT

} // namespace TARNWICK_TEST_UNIT
