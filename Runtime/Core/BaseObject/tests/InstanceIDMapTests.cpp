/*
 * Checks the hash table that maps instance IDs to object pointers, mostly by doing the same
 * operations on a std::map and comparing the two. The tests fix the rules for its size: at most
 * half full, growing on insertion, shrinking only on a later insertion, and no rehash after a
 * sufficient Reserve. Most of them use a private map with made-up pointers; the last one creates
 * real objects and reads the shared map from several threads.
 */
#include "TestWorld.h"

#include "Core/BaseObject/InstanceIDMap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <random>
#include <thread>

namespace {

// Makes distinct pointer values that are only compared and must never be dereferenced. Callers
// start at 1, because 0 would give null, which is also what Find returns for a missing key.
Object* Fake(std::intptr_t n) {
    return reinterpret_cast<Object*>(n * 16);
}

TEST(InstanceIDMapTest, MatchesAnOrderedMapUnderRandomInsertsAndErases) {
    InstanceIDMap map;
    std::map<int, Object*> reference;
    // The fixed seed gives the same random sequence on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> keys(-3000, 3000);
    for (int step = 0; step < 20000; ++step) {
        // Gives even keys from -6000 to 6000. These are about 6000 values for 20000 steps, so keys
        // come back often, and replacing, erasing and erasing a missing key all occur. The empty
        // marker is odd and cannot come up, the erased marker can.
        const int key = keys(random) * 2;
        if (key == InstanceIDMap::kDeletedKey)
            continue; // the erased marker is never a key
        if (random() % 3 == 0) {
            // Erase has to report whether the key was there, just as the erase count of std::map
            // does.
            EXPECT_EQ(map.Erase(key), reference.erase(key) == 1);
        } else {
            map.Insert(key, Fake(step + 1));
            reference[key] = Fake(step + 1);
        }
        ASSERT_EQ(map.Size(), reference.size());
        ASSERT_LE(map.Size() * 2, map.BucketCount()); // never more than half full
    }
    for (const auto& [key, value] : reference)
        EXPECT_EQ(map.Find(key), value);
    // Iteration must skip empty and erased buckets. A bucket with an unknown key makes at() throw,
    // and the count shows entries that were left out or visited twice.
    std::size_t iterated = 0;
    for (const auto& bucket : map) {
        EXPECT_EQ(reference.at(bucket.key), bucket.value);
        ++iterated;
    }
    EXPECT_EQ(iterated, reference.size());
}

TEST(InstanceIDMapTest, SpecialKeysAreNeverStored) {
    InstanceIDMap map;
    // Both values mark the state of a bucket. Storing one as a key would make a used bucket look
    // free, so Insert refuses them and returns false, and looking them up finds nothing instead of
    // matching a marker.
    EXPECT_FALSE(map.Insert(InstanceIDMap::kEmptyKey, Fake(1)));
    EXPECT_FALSE(map.Insert(InstanceIDMap::kDeletedKey, Fake(1)));
    EXPECT_EQ(map.Find(-1), nullptr);
    EXPECT_EQ(map.Find(-2), nullptr);
    EXPECT_EQ(map.Size(), 0u);
}

TEST(InstanceIDMapTest, GrowsPastHalfAndShrinksBelowAFifthAfterErasures) {
    InstanceIDMap map;
    EXPECT_EQ(map.BucketCount(), 32u);
    // 16 entries take exactly half of 32 buckets, which is still allowed. The 17th would need 34
    // buckets, so the table grows to 64.
    for (int i = 1; i <= 16; ++i)
        map.Insert(i * 2, Fake(i));
    EXPECT_EQ(map.BucketCount(), 32u); // exactly half
    map.Insert(34, Fake(17));
    EXPECT_EQ(map.BucketCount(), 64u);
    for (int i = 1; i <= 17; ++i)
        map.Erase(i * 2);
    EXPECT_EQ(map.BucketCount(), 64u); // shrinking waits for the next insertion
    // One entry in 64 buckets is far below a fifth, so this insertion brings the table back to 32.
    map.Insert(2, Fake(1));
    EXPECT_EQ(map.BucketCount(), 32u);
    EXPECT_EQ(map.Find(2), Fake(1));
}

TEST(InstanceIDMapTest, SizeHintIsABucketCount) {
    // The hint counts buckets, not entries. As the table may be half full, 131072 buckets have
    // room for 65536 entries.
    InstanceIDMap map(131072);
    EXPECT_EQ(map.BucketCount(), 131072u);
    for (int i = 1; i <= 65536; ++i)
        map.Insert(-2 * i, Fake(i));
    EXPECT_EQ(map.BucketCount(), 131072u); // 65536 entries fit without a rehash
}

// Reserving, then registering a batch: every entry findable, the table never smaller, and no
// rehash while the batch goes in, whatever was in the table before.
TEST(InstanceIDMapTest, ReserveThenBatchKeepsEveryEntryAndNeverShrinks) {
    struct Case {
        const char* name;
        int before;     // entries inserted first
        int erased;     // of those, erased again (leaving erased markers)
        int reserveFor; // entries reserved for, beyond those left
        int batch;      // entries then inserted
        int firstKey;   // of the batch: positive keys overlap those inserted first, the
                        // negative ones end below -2 (the erased marker)
    };
    const Case cases[] = {
        {"empty table", 0, 0, 5000, 5000, -10002},
        {"entries already there", 300, 0, 5000, 5000, -10002},
        {"after erasures", 5000, 4990, 3000, 3000, -6002},
        {"erasures, then a batch that clears the markers", 5000, 4000, 4000, 4000, -8002},
        {"every entry erased", 4000, 4000, 2000, 2000, -4002},
        {"reserving less than is there", 3000, 0, 0, 0, -2},
        {"batch replacing existing keys", 1000, 0, 1000, 1000, 2},
    };
    for (const Case& c : cases) {
        // Adds the name of the case to each failure message, since all cases run through the same
        // checks.
        SCOPED_TRACE(c.name);
        InstanceIDMap map;
        std::map<int, Object*> reference;
        for (int i = 0; i < c.before; ++i) {
            map.Insert(2 * i + 2, Fake(i + 1));
            reference[2 * i + 2] = Fake(i + 1);
        }
        for (int i = 0; i < c.erased; ++i) {
            map.Erase(2 * i + 2);
            reference.erase(2 * i + 2);
        }
        const std::size_t bucketsBefore = map.BucketCount();
        // Reserve takes the total number of entries, not the additional ones. In the case "after
        // erasures" 10 entries are left and 3000 are to come, so it is called with 3010 and needs
        // at least 6020 buckets.
        map.Reserve(reference.size() + std::size_t(c.reserveFor));
        EXPECT_GE(map.BucketCount(), bucketsBefore);
        EXPECT_GE(map.BucketCount(), 2 * (reference.size() + std::size_t(c.reserveFor)));
        EXPECT_EQ(map.Size(), reference.size());
        for (const auto& [key, value] : reference)
            ASSERT_EQ(map.Find(key), value) << key;
        // Erased keys must stay missing, also when Reserve has rebuilt the table.
        for (int i = 0; i < c.erased; ++i)
            EXPECT_EQ(map.Find(2 * i + 2), nullptr);

        const std::size_t bucketsReserved = map.BucketCount();
        for (int i = 0; i < c.batch; ++i) {
            // These values lie above all those of the first loop, so a key that is present twice
            // shows whether its value was really replaced.
            map.Insert(c.firstKey + 2 * i, Fake(100000 + i));
            reference[c.firstKey + 2 * i] = Fake(100000 + i);
        }
        EXPECT_EQ(map.BucketCount(), bucketsReserved); // no rehash during the batch
        EXPECT_EQ(map.Size(), reference.size());
        for (const auto& [key, value] : reference)
            ASSERT_EQ(map.Find(key), value) << key;
        std::size_t iterated = 0;
        for (const auto& bucket : map) {
            EXPECT_EQ(reference.at(bucket.key), bucket.value);
            ++iterated;
        }
        EXPECT_EQ(iterated, reference.size());
    }
}

TEST(InstanceIDMapTest, ReserveCancelsAPendingShrink) {
    InstanceIDMap map;
    for (int i = 1; i <= 1000; ++i)
        map.Insert(2 * i, Fake(i));
    // Only 10 of 1000 entries remain, so the table is due to shrink, but that waits for the next
    // insertion.
    for (int i = 1; i <= 990; ++i)
        map.Erase(2 * i);
    const std::size_t buckets = map.BucketCount();
    // The table has already held 1000 entries and need not grow for this call. What counts is that
    // the promised room is kept when the next insertion comes.
    map.Reserve(1000);
    map.Insert(-4, Fake(5000)); // would shrink the table without the reservation
    EXPECT_EQ(map.BucketCount(), buckets);
    EXPECT_EQ(map.Find(-4), Fake(5000));
    for (int i = 991; i <= 1000; ++i)
        EXPECT_EQ(map.Find(2 * i), Fake(i));
    EXPECT_EQ(map.Size(), 11u);
}

TEST(InstanceIDMapTest, HashIsTheSixStepIntegerHash) {
    // Pins the hash to known results. Another hash could pass the tests above, because a table
    // that stores and finds with the same function agrees with itself.
    const std::pair<std::int32_t, std::uint32_t> known[] = {
        {0, 0x6b4ed927u},
        {-12, 0x8a5e3b9bu},
        {10000, 0xf4d2674du},
    };
    for (const auto& [key, hash] : known)
        EXPECT_EQ(InstanceIDMap::InstanceIDHash(key), hash) << key;
}

using ConcurrentMapTest = ObjectWorldTest;

// Other threads read through the locked lookup while the main thread keeps creating
// and destroying objects: a stable set of objects must always be found.
TEST_F(ConcurrentMapTest, LockedReadersSeeStableObjectsWhileTheMapChanges) {
    std::vector<Object*> stable;
    for (int i = 0; i < 200; ++i) {
        stable.push_back(
            CreateObjectFromClassID(ClassID_GameObject, 0, kMemBaseObject, kCreateObjectDefault));
        TrackForCleanup(stable.back());
    }
    // The readers only count misses. The main thread checks the count once they have all ended.
    std::atomic<bool> stop{false};
    std::atomic<int> misses{0};
    std::atomic<long> lookups{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
        readers.emplace_back([&] {
            while (!stop.load()) {
                for (Object* object : stable) {
                    if (FindObjectByInstanceIDLocked(object->GetInstanceID()) != object)
                        ++misses;
                    ++lookups;
                }
            }
        });
    // 50 rounds of 400 objects add and remove 20000 entries while the readers run. The stable
    // objects are not touched, so a lookup that misses one has seen the table in the middle of a
    // change.
    for (int round = 0; round < 50; ++round) {
        std::vector<Object*> churn;
        for (int i = 0; i < 400; ++i)
            churn.push_back(CreateObjectFromClassID(ClassID_GameObject, 0, kMemBaseObject,
                                                    kCreateObjectDefault));
        for (Object* object : churn)
            DestroySingleObject(object);
    }
    // The rounds may be over before the readers have got going. Waiting for 1000 lookups, five
    // passes over the 200 objects, keeps the test from passing without having read anything.
    while (lookups.load() < 1000)
        std::this_thread::yield();
    // Must come before the joins, as the readers loop until they see it. They use local variables
    // by reference, so they have to end before this function returns.
    stop = true;
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(misses.load(), 0);
}

} // namespace
