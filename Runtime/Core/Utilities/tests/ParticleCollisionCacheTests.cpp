/*
 * Checks the collision cache at its edges: the cell shape, the direction classes, extreme
 * coordinates and growth. Most tests store a record and then ask for it from a nearby position or
 * another direction, through Has when only the first integer matters. One test rebuilds a key by
 * hand from the hash function, and the last compares the cache with a std::map filled by the same
 * insertions.
 */
#include <cmath>
#include <limits>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "Core/Log/MurmurHash.h"
#include "Core/Utilities/ParticleCollisionCache.h"

namespace {

// Cells are thus 0.5 wide in x and z and 2 tall in y.
constexpr float kCell = 0.5f;
const Vector3f kRight(1, 0, 0);

// On a miss Lookup leaves its outputs alone, so *first receives the 0 set here.
bool Has(const ParticleCollisionCache& cache, const Vector3f& p, const Vector3f& d,
         int32_t* first = nullptr) {
    Vector4f record;
    int32_t a = 0, b = 0;
    const bool found = cache.Lookup(p, d, record, a, b, kCell);
    if (first != nullptr)
        *first = a;
    return found;
}

TEST(ParticleCollisionCache, StartsEmptyWith32Buckets) {
    ParticleCollisionCache cache;
    EXPECT_EQ(cache.BucketCount(), 32u);
    EXPECT_EQ(cache.Size(), 0u);
    // Values that a miss must leave in place; any write by Lookup would show.
    Vector4f record(9, 9, 9, 9);
    int32_t a = 7, b = 8;
    EXPECT_FALSE(cache.Lookup(Vector3f(1, 2, 3), kRight, record, a, b, kCell));
    EXPECT_EQ(record.x, 9.0f); // untouched
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 8);
}

TEST(ParticleCollisionCache, StoresAndOverwrites) {
    ParticleCollisionCache cache;
    EXPECT_TRUE(cache.Insert(Vector3f(1, 2, 3), kRight, Vector4f(1, 2, 3, 4), 5, 6, kCell));
    Vector4f record;
    int32_t a, b;
    ASSERT_TRUE(cache.Lookup(Vector3f(1, 2, 3), kRight, record, a, b, kCell));
    EXPECT_EQ(record.w, 4.0f);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 6);
    // 1.1 / 0.5 is 2.2, which floors to cell 2 just as 1 / 0.5 does, so this replaces the first
    // entry and the size stays 1.
    cache.Insert(Vector3f(1.1f, 2, 3), kRight, Vector4f(7, 7, 7, 7), 8, 9, kCell);
    EXPECT_EQ(cache.Size(), 1u);
    ASSERT_TRUE(cache.Lookup(Vector3f(1, 2, 3), kRight, record, a, b, kCell));
    EXPECT_EQ(record.x, 7.0f);
    EXPECT_EQ(a, 8);
}

TEST(ParticleCollisionCache, CellsAreFourTimesAsTallAsWide) {
    ParticleCollisionCache cache;
    cache.Insert(Vector3f(0.01f, 0.01f, 0.01f), kRight, Vector4f(0, 0, 0, 0), 1, 0, kCell);
    // The 0.01 offset keeps the points off the cell borders. In x, 0.46 is still in cell 0 and
    // 0.51 is in cell 1; in y, 1.51 / 2 stays in cell 0 while 2.01 / 2 reaches cell 1.
    EXPECT_TRUE(Has(cache, Vector3f(0.01f + 0.9f * kCell, 0.01f, 0.01f), kRight));
    EXPECT_FALSE(Has(cache, Vector3f(0.01f + 1.0f * kCell, 0.01f, 0.01f), kRight));
    EXPECT_TRUE(Has(cache, Vector3f(0.01f, 0.01f + 3 * kCell, 0.01f), kRight));
    EXPECT_FALSE(Has(cache, Vector3f(0.01f, 0.01f + 4 * kCell, 0.01f), kRight));
    EXPECT_FALSE(Has(cache, Vector3f(0.01f, 0.01f, 0.01f + kCell), kRight));
}

TEST(ParticleCollisionCache, DirectionClasses) {
    struct Case {
        Vector3f d;
        uint32_t directionClass;
    };
    // The later rows are ties: x wins over y and z, y wins over z. The zero vector goes to x by
    // the tie and, not being positive, gets class 1.
    const Case cases[] = {
        {{1, 0, 0}, 0},  {{-1, 0, 0}, 1}, {{0, 2, 1}, 2},  {{0, -2, 1}, 3}, {{0, 1, 3}, 4},
        {{0, 1, -3}, 5}, {{2, -2, 0}, 0}, {{-2, 2, 2}, 1}, {{0, 0, 0}, 1},  {{0, 1, 1}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParticleCollisionCache::DirectionClass(c.d), c.directionClass)
            << c.d.x << " " << c.d.y << " " << c.d.z;

    ParticleCollisionCache cache;
    cache.Insert(Vector3f(1, 1, 1), Vector3f(1, 0, 0), Vector4f(1, 0, 0, 0), 1, 0, kCell);
    cache.Insert(Vector3f(1, 1, 1), Vector3f(-1, 0, 0), Vector4f(2, 0, 0, 0), 2, 0, kCell);
    EXPECT_EQ(cache.Size(), 2u);
    int32_t first = 0;
    ASSERT_TRUE(Has(cache, Vector3f(1, 1, 1), Vector3f(-1, 0, 0), &first));
    EXPECT_EQ(first, 2);
}

TEST(ParticleCollisionCache, KeyIsTheCellHashXorDirection) {
    const int32_t cell[3] = {-1, 0, 2};
    // The seeds are repeated as literals, so changing them or the order of the cell's integers
    // fails here. The y value 0.5 is divided by 2 and lies in cell 0; movement along -z is class
    // 5.
    const uint64_t hash = MurmurHash64A(cell, 12, 409413374u, 0xDEADBEEFu);
    // x = -0.1 s lies in cell -1 (floor, not truncation).
    EXPECT_EQ(ParticleCollisionCache::ComputeKey(Vector3f(-0.1f * kCell, 0.5f, 2.2f * kCell),
                                                 Vector3f(0, 0, -1), kCell),
              hash ^ 5u);
}

TEST(ParticleCollisionCache, CellsThatCollideWithFormerSpecialKeysAreFound) {
    // Cell (0, 0, 0) moving +x, and the cell of the largest coordinates, are ordinary keys.
    ParticleCollisionCache cache;
    cache.Insert(Vector3f(0.1f, 0.1f, 0.1f), kRight, Vector4f(1, 1, 1, 1), 11, 0, kCell);
    const float huge = std::numeric_limits<float>::max();
    // Dividing the largest float by 0.5 overflows to infinity, which is clamped to INT32_MAX, so
    // the cell is the same on insertion and on search.
    cache.Insert(Vector3f(huge, huge, huge), kRight, Vector4f(2, 2, 2, 2), 22, 0, kCell);
    cache.Insert(Vector3f(std::nanf(""), 0, 0), kRight, Vector4f(3, 3, 3, 3), 33, 0, kCell);
    int32_t first = 0;
    ASSERT_TRUE(Has(cache, Vector3f(0.2f, 0.2f, 0.2f), kRight, &first));
    EXPECT_EQ(first, 11);
    ASSERT_TRUE(Has(cache, Vector3f(huge, huge, huge), kRight, &first));
    EXPECT_EQ(first, 22);
    // NaN never equals itself, but the key is made from integers, where NaN has become the lowest
    // cell; that is why the entry can be found again.
    ASSERT_TRUE(Has(cache, Vector3f(std::nanf(""), 0, 0), kRight, &first));
    EXPECT_EQ(first, 33);
}

TEST(ParticleCollisionCache, GrowsAndAgreesWithAReferenceMap) {
    ParticleCollisionCache cache;
    std::map<uint64_t, int32_t> reference;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> coord(-20, 20);
    std::uniform_int_distribution<int> axis(0, 5);
    for (int i = 0; i < 3000; ++i) {
        const Vector3f p(coord(rng), coord(rng), coord(rng));
        Vector3f d(0, 0, 0);
        const int a = axis(rng);
        // The drawn number is the direction class itself: 5 / 2 picks z and the odd bit picks the
        // negative sign.
        d[a / 2] = (a & 1) ? -1.0f : 1.0f;
        cache.Insert(p, d, Vector4f(0, 0, 0, 0), i, -i, kCell);
        // A repeated key overwrites the map's value just as it overwrites the cached one, so the
        // latest i is the expected answer.
        reference[ParticleCollisionCache::ComputeKey(p, d, kCell)] = i;
        ASSERT_LE(cache.Size() * 2, cache.BucketCount());
    }
    EXPECT_EQ(cache.Size(), reference.size());
    // FindBucket masks instead of dividing, which only works while the bucket count is a power of
    // two.
    EXPECT_EQ(cache.BucketCount() & (cache.BucketCount() - 1), 0u);
    // The same seed and the same order of draws bring back the inserted positions and directions,
    // so they need not be stored.
    std::mt19937 replay(3);
    for (int i = 0; i < 3000; ++i) {
        const Vector3f p(coord(replay), coord(replay), coord(replay));
        Vector3f d(0, 0, 0);
        const int a = axis(replay);
        d[a / 2] = (a & 1) ? -1.0f : 1.0f;
        int32_t first = -1;
        ASSERT_TRUE(Has(cache, p, d, &first));
        EXPECT_EQ(first, reference[ParticleCollisionCache::ComputeKey(p, d, kCell)]);
    }
}

} // namespace
