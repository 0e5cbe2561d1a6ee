#include "Persistence/InstanceIDIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

namespace {

// Random sets, finds and erases against a standard map; the keys are drawn from a small
// range and from clustered runs so that probe runs overlap and wrap around the table, which
// is where erasing by shifting entries back can go wrong.
TEST(InstanceIDIndex, AgreesWithAStandardMapUnderRandomUse) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        InstanceIDIndex index;
        std::unordered_map<int32_t, uint32_t> reference;
        for (int step = 0; step < 20000; ++step) {
            const int32_t id =
                (rng() % 3 == 0) ? int32_t(rng() % 64) * 2 : int32_t(rng() % 2000) - 1000;
            switch (rng() % 3) {
            case 0:
                index.Set(id, uint32_t(step));
                reference[id] = uint32_t(step);
                break;
            case 1:
                EXPECT_EQ(index.Erase(id), reference.erase(id) != 0) << seed << " " << step;
                break;
            default: {
                const uint32_t* found = index.Find(id);
                auto expected = reference.find(id);
                ASSERT_EQ(found != nullptr, expected != reference.end()) << seed << " " << step;
                if (found != nullptr) {
                    EXPECT_EQ(*found, expected->second);
                }
            }
            }
            ASSERT_EQ(index.Size(), reference.size());
        }
        for (const auto& [id, value] : reference) {
            ASSERT_NE(index.Find(id), nullptr) << id;
            EXPECT_EQ(*index.Find(id), value);
        }
        index.Clear();
        EXPECT_EQ(index.Size(), 0u);
        EXPECT_FALSE(index.Contains(reference.empty() ? 0 : reference.begin()->first));
    }
}

TEST(InstanceIDIndex, ReserveKeepsEntriesAndZeroIsAnOrdinaryKey) {
    InstanceIDIndex index;
    EXPECT_EQ(index.Find(0), nullptr);
    EXPECT_FALSE(index.Erase(5));
    index.Set(0, 7);
    index.Set(-3, 9);
    index.Reserve(100000);
    ASSERT_NE(index.Find(0), nullptr);
    EXPECT_EQ(*index.Find(0), 7u);
    EXPECT_EQ(*index.Find(-3), 9u);
    for (int32_t id = 1; id <= 100000; ++id)
        index.Set(id * 2, uint32_t(id));
    EXPECT_EQ(index.Size(), 100002u);
    EXPECT_EQ(*index.Find(2 * 77777), 77777u);
    EXPECT_EQ(index.Find(3), nullptr);
}

// -1 is the table's empty marker: as a key it is kept beside the table, and it must still
// behave as any other key through growth, clearing and erasing.
TEST(InstanceIDIndex, MinusOneIsAnOrdinaryKey) {
    InstanceIDIndex index;
    EXPECT_FALSE(index.Contains(-1));
    EXPECT_FALSE(index.Erase(-1));
    index.Set(-1, 4);
    EXPECT_EQ(index.Size(), 1u);
    for (int32_t id = -40; id < 40; ++id)
        if (id != -1)
            index.Set(id, uint32_t(id + 100));
    EXPECT_EQ(index.Size(), 80u);
    ASSERT_NE(index.Find(-1), nullptr);
    EXPECT_EQ(*index.Find(-1), 4u);
    EXPECT_EQ(*index.Find(-2), 98u);
    index.Set(-1, 5);
    EXPECT_EQ(*index.Find(-1), 5u);
    EXPECT_EQ(index.Size(), 80u);
    EXPECT_TRUE(index.Erase(-1));
    EXPECT_FALSE(index.Contains(-1));
    EXPECT_EQ(index.Size(), 79u);
    EXPECT_EQ(*index.Find(0), 100u);
    index.Set(-1, 6);
    index.Clear();
    EXPECT_EQ(index.Size(), 0u);
    EXPECT_FALSE(index.Contains(-1));
    EXPECT_FALSE(index.Contains(3));
}

} // namespace
