#pragma once
// InstanceIDMap: the open-addressing table that turns instance IDs back into objects.
//
// Keys are 32-bit instance IDs; -1 marks an empty bucket and -2 an erased one, values
// that no object can carry (instance IDs are even). Buckets are a power of two (at
// least 32); a probe sequence is triangular (the i-th probe adds i). The table grows
// when an insertion would make it more than half full and, after erasures, shrinks
// once fewer than a fifth of the buckets are live. The table itself takes no lock:
// the process-wide map is guarded by LockObjectIDMap (Object.h).

#include <cstddef>
#include <cstdint>

class Object;

class InstanceIDMap {
public:
    static constexpr std::int32_t kEmptyKey = -1;
    static constexpr std::int32_t kDeletedKey = -2;
    static constexpr std::size_t kMinBuckets = 32;

    // One live entry, as iteration yields it.
    struct Bucket {
        std::int32_t key;
        Object* value;
    };

    // The hint is taken as a bucket count (rounded up to a power of two).
    explicit InstanceIDMap(std::size_t bucketHint = kMinBuckets);
    ~InstanceIDMap();
    InstanceIDMap(const InstanceIDMap&) = delete;
    InstanceIDMap& operator=(const InstanceIDMap&) = delete;

    // Robert Jenkins' 32-bit integer hash.
    static std::uint32_t InstanceIDHash(std::int32_t key) {
        std::uint32_t a = static_cast<std::uint32_t>(key);
        a = (a + 0x7ed55d16u) + (a << 12);
        a = (a ^ 0xc761c23cu) ^ (a >> 19);
        a = (a + 0x165667b1u) + (a << 5);
        a = (a + 0xd3a2646cu) ^ (a << 9);
        a = (a + 0xfd7046c5u) + (a << 3);
        a = (a ^ 0xb55a4f09u) ^ (a >> 16);
        return a;
    }

    // The object stored under the key, or null. Keys -1 and -2 are never stored.
    Object* Find(std::int32_t key) const {
        if (key == kEmptyKey || key == kDeletedKey)
            return nullptr;
        const std::size_t mask = m_BucketCount - 1;
        std::size_t pos = InstanceIDHash(key) & mask;
        for (std::size_t probe = 1;; ++probe) {
            const std::int32_t k = m_Keys[pos];
            if (k == key)
                return m_Values[pos];
            if (k == kEmptyKey)
                return nullptr;
            pos = (pos + probe) & mask;
        }
    }
    bool Contains(std::int32_t key) const;
    // Starts loading the key's home bucket into the cache (a hint; changes nothing).
    void Prefetch(std::int32_t key) const {
        const std::size_t pos = InstanceIDHash(key) & (m_BucketCount - 1);
        PrefetchLine(m_Keys + pos);
        PrefetchLine(m_Values + pos);
    }

    // Inserts or replaces. Returns false (and stores nothing) for the two special keys.
    bool Insert(std::int32_t key, Object* value);
    // Removes the key; returns whether it was present.
    bool Erase(std::int32_t key);
    void Clear();
    // Sizes the table for `count` live entries in one rehash. Never shrinks nor drops an
    // entry; a pending shrink after erasures waits for the next erasure. Not for a large
    // batch of new keys: they hash all over the table, so filling a table sized for them
    // makes nearly every insertion a cache and TLB miss, where growing by doubling keeps
    // most of them in a smaller table and moves them on in bucket order (measured slower
    // for a 1.2M-object level load).
    void Reserve(std::size_t count);

    std::size_t Size() const { return m_Live; }
    std::size_t BucketCount() const { return m_BucketCount; }

    // Iteration in bucket order over live entries.
    class Iterator {
    public:
        Iterator(const InstanceIDMap& map, std::size_t at) : m_Map(&map), m_At(at) {
            SkipEmptyAndDeleted();
        }
        Bucket operator*() const { return Bucket{m_Map->m_Keys[m_At], m_Map->m_Values[m_At]}; }
        Iterator& operator++() {
            ++m_At;
            SkipEmptyAndDeleted();
            return *this;
        }
        bool operator==(const Iterator& o) const { return m_At == o.m_At; }
        bool operator!=(const Iterator& o) const { return m_At != o.m_At; }
        void SkipEmptyAndDeleted() {
            while (m_At < m_Map->m_BucketCount &&
                   (m_Map->m_Keys[m_At] == kEmptyKey || m_Map->m_Keys[m_At] == kDeletedKey))
                ++m_At;
        }

    private:
        const InstanceIDMap* m_Map;
        std::size_t m_At;
    };
    Iterator begin() const { return Iterator(*this, 0); }
    Iterator end() const { return Iterator(*this, m_BucketCount); }

private:
    static void PrefetchLine(const void* address) {
#if defined(__x86_64__) || defined(__i386__)
        // GCC 12 drops a __builtin_prefetch whose address comes out of the hash.
        __asm__ volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
        __builtin_prefetch(address);
#endif
    }
    void Rehash(std::size_t newBucketCount);
    void RehashInPlace();
    // Stores a key known to be absent into a table without erased markers.
    void Place(std::int32_t key, Object* value);
    void ReserveForOneMore();

    // Keys and values in two arrays of one block: probing touches only the keys.
    std::int32_t* m_Keys = nullptr;
    Object** m_Values = nullptr;
    std::size_t m_BucketCount = 0;
    std::size_t m_Live = 0;    // live entries
    std::size_t m_Deleted = 0; // erased markers still occupying buckets
    bool m_ConsiderShrink = false;
};
