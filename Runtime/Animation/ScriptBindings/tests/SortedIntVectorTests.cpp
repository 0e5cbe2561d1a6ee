// Ordered insertion of 32-bit values: the position of the new or the equal element, and the
// vector left as it was for a value already there.
#include "Animation/ScriptBindings/SortedIntVector.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace TARNWICK_TEST_UNIT {

struct InsertCase {
    const char* what;
    std::vector<std::int32_t> before;
    std::int32_t value;
    std::size_t position;
    bool inserted;
    std::vector<std::int32_t> after;
};

TEST(SortedIntVectorTest, InsertTable) {
    const InsertCase cases[] = {
        {"into the middle", {1, 3, 7}, 5, 2, true, {1, 3, 5, 7}},
        {"already there", {1, 3, 7}, 3, 1, false, {1, 3, 7}},
        {"equal to the first", {1, 3, 7}, 1, 0, false, {1, 3, 7}},
        {"equal to the last", {1, 3, 7}, 7, 2, false, {1, 3, 7}},
        {"into an empty vector", {}, 4, 0, true, {4}},
        {"before the first", {1, 3, 7}, -2, 0, true, {-2, 1, 3, 7}},
        {"after the last", {1, 3, 7}, 9, 3, true, {1, 3, 7, 9}},
        {"between neighbours", {1, 2, 4}, 3, 2, true, {1, 2, 3, 4}},
        {"negative values", {-9, -5, -1}, -6, 1, true, {-9, -6, -5, -1}},
        {"extremes", {0}, INT32_MIN, 0, true, {INT32_MIN, 0}},
        {"largest after", {INT32_MIN, 0}, INT32_MAX, 2, true, {INT32_MIN, 0, INT32_MAX}},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::int32_t> values = c.before;
        const auto [position, inserted] = SortedIntVector::Insert(values, c.value);
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(inserted, c.inserted);
        EXPECT_EQ(values, c.after);
    }
}

// Appending at the end with spare capacity and inserting in the middle of a full vector give
// the same ordered result; a run of inserts in any order sorts and drops repeats.
TEST(SortedIntVectorTest, AppendWithSpareCapacityAndGrowthKeepOrder) {
    std::vector<std::int32_t> values;
    values.reserve(2);
    for (std::int32_t value : {5, 8, 8, 1, 6, 5, 12, -3, 12, 0})
        SortedIntVector::Insert(values, value);
    EXPECT_EQ(values, (std::vector<std::int32_t>{-3, 0, 1, 5, 6, 8, 12}));

    std::vector<std::int32_t> spare{2, 4};
    spare.reserve(8);
    const auto* storage = spare.data();
    const auto [position, inserted] = SortedIntVector::Insert(spare, 6);
    EXPECT_EQ(position, 2u);
    EXPECT_TRUE(inserted);
    EXPECT_EQ(spare.data(), storage);
    EXPECT_EQ(spare, (std::vector<std::int32_t>{2, 4, 6}));
}

} // namespace TARNWICK_TEST_UNIT
