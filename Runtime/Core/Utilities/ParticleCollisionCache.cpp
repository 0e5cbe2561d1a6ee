/*
 * Caches collision results in an open-addressed hash table whose size is a power of two.
 * ComputeKey turns a position and a movement into one 64-bit key, and Insert and Lookup both hand
 * it to FindBucket, which yields the bucket holding that key or the free one where it would go.
 * Entries are not removed singly, so a probe may stop at the first free bucket. Lookup must be
 * given the cellSize used by Insert, since it shapes the key and is not stored.
 */
#include "Core/Utilities/ParticleCollisionCache.h"

#include <cmath>
#include <cstring>

#include "Core/Log/MurmurHash.h"
#include "Core/Memory/MemoryManager.h"

namespace {

constexpr size_t kInitialBuckets = 32;
constexpr uint32_t kCellSeedLow = 409413374u; // 0x186726FE
constexpr uint32_t kCellSeedHigh = 0xDEADBEEFu;

// floor(v) as a 32-bit integer, saturating (NaN gives the lowest value) so that no position,
// however wild, makes an undefined conversion.
int32_t FloorToCell(float v) {
    const float f = std::floor(v);
    // Written as a negated >= so that NaN, for which the comparison is false, lands here too.
    if (!(f >= -2147483648.0f))
        return INT32_MIN;
    // INT32_MAX has no exact float, so the bound is 2^31; the largest float below it, 2147483520,
    // still converts.
    if (f >= 2147483648.0f)
        return INT32_MAX;
    return static_cast<int32_t>(f);
}

} // namespace

ParticleCollisionCache::ParticleCollisionCache() : m_Buckets(nullptr), m_BucketCount(0), m_Size(0) {
    Grow();
}

ParticleCollisionCache::~ParticleCollisionCache() {
    if (m_Buckets != nullptr)
        FreeWithLabel(m_Buckets, kMemSTL);
}

uint32_t ParticleCollisionCache::DirectionClass(const Vector3f& d) {
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    if (ax >= ay && ax >= az)
        return d.x > 0.0f ? 0 : 1;
    if (ay >= az)
        return d.y > 0.0f ? 2 : 3;
    return d.z > 0.0f ? 4 : 5;
}

uint64_t ParticleCollisionCache::ComputeKey(const Vector3f& p, const Vector3f& movement,
                                            float cellSize) {
    const int32_t cell[3] = {FloorToCell(p.x / cellSize), FloorToCell(p.y / (4.0f * cellSize)),
                             FloorToCell(p.z / cellSize)};
    const uint64_t hash = MurmurHash64A(cell, sizeof(cell), kCellSeedLow, kCellSeedHigh);
    // The class only touches the low three bits, so the six directions of one cell get six
    // different keys.
    return hash ^ DirectionClass(movement);
}

// The loop ends only at a match or a free bucket, so the table must exist and keep at least one
// bucket free; callers tell the two results apart by used. From bucket p it tries p, p+1, p+3, p+6
// and so on.
ParticleCollisionCache::Bucket* ParticleCollisionCache::FindBucket(uint64_t key) const {
    // Triangular probing over a power-of-two table: visits every bucket.
    const size_t mask = m_BucketCount - 1;
    size_t pos = static_cast<size_t>(key) & mask;
    for (size_t probe = 1;; ++probe) {
        Bucket& b = m_Buckets[pos];
        if (!b.used || b.key == key)
            return &b;
        pos = (pos + probe) & mask;
    }
}

void ParticleCollisionCache::Grow() {
    const size_t newCount = m_BucketCount == 0 ? kInitialBuckets : m_BucketCount * 2;
    Bucket* fresh = static_cast<Bucket*>(
        MallocWithLabel(sizeof(Bucket) * newCount, kMemSTL, alignof(Bucket), __FILE__, __LINE__));
    if (fresh == nullptr)
        return; // reported by the allocator; the old table stays
    std::memset(static_cast<void*>(fresh), 0, sizeof(Bucket) * newCount);
    Bucket* old = m_Buckets;
    const size_t oldCount = m_BucketCount;
    // The new table is installed before the copy because FindBucket reads these two members. Keys
    // are unique, so each old entry meets a free bucket.
    m_Buckets = fresh;
    m_BucketCount = newCount;
    for (size_t i = 0; i < oldCount; ++i)
        if (old[i].used)
            *FindBucket(old[i].key) = old[i];
    if (old != nullptr)
        FreeWithLabel(old, kMemSTL);
}

bool ParticleCollisionCache::Insert(const Vector3f& position, const Vector3f& movement,
                                    const Vector4f& record, int32_t first, int32_t second,
                                    float cellSize) {
    const uint64_t key = ComputeKey(position, movement, cellSize);
    // Room for one more entry: the table doubles when it would be more than half full.
    if ((m_Size + 1) * 2 > m_BucketCount)
        Grow();
    // Keeps one bucket free so that FindBucket ends. With 32 buckets the 17th entry already asks
    // for growth, as 17 * 2 is above 32; this line matters only after a failed Grow.
    if (m_Size + 1 >= m_BucketCount)
        return true; // could not grow and no free bucket is left: nothing cached
    Bucket* b = FindBucket(key);
    if (!b->used) {
        b->used = true;
        b->key = key;
        ++m_Size;
    }
    b->record = record;
    b->first = first;
    b->second = second;
    return true;
}

bool ParticleCollisionCache::Lookup(const Vector3f& position, const Vector3f& movement,
                                    Vector4f& record, int32_t& first, int32_t& second,
                                    float cellSize) const {
    // Also covers a table that was never allocated, which FindBucket could not probe.
    if (m_Size == 0)
        return false;
    const Bucket* b = FindBucket(ComputeKey(position, movement, cellSize));
    if (!b->used)
        return false;
    record = b->record;
    first = b->first;
    second = b->second;
    return true;
}
