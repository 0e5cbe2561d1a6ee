/*
 * Stores object pointers under instance IDs in one block, with the values in front and the keys
 * behind. Lookups, insertions and erasures follow the same triangular probe sequence and stop at
 * an empty bucket. Erasing leaves a marker that still counts as used, and the next insertion
 * decides whether to shrink, grow or clear markers. Because insertion keeps live entries and
 * markers together at no more than half the buckets, an empty bucket remains to end each probe.
 */
#include "Core/BaseObject/InstanceIDMap.h"

#include "Core/BaseObject/BaseObjectMemory.h"

#include <cstring>

namespace {

// The result is at least kMinBuckets: 0 gives 32, 33 gives 64 and 100 gives 128. Masking with the
// bucket count minus one depends on the power of two.
constexpr std::size_t RoundUpToPowerOfTwo(std::size_t n) {
    std::size_t size = InstanceIDMap::kMinBuckets;
    while (size < n)
        size *= 2;
    return size;
}

// Grow when an insertion would make the table more than half full; shrink below a fifth.
constexpr bool OverGrowThreshold(std::size_t used, std::size_t buckets) {
    // With 32 buckets, 16 used still fit and 17 do not.
    return used * 2 > buckets;
}
constexpr bool UnderShrinkThreshold(std::size_t live, std::size_t buckets) {
    // With 64 buckets, 12 live entries are few enough to shrink (60 < 64), but 13 are not (65).
    return live * 5 < buckets;
}

} // namespace

InstanceIDMap::InstanceIDMap(std::size_t bucketHint) {
    Rehash(RoundUpToPowerOfTwo(bucketHint));
}

InstanceIDMap::~InstanceIDMap() {
    // m_Values is the start of the shared block, so this releases the keys too.
    FreeHashBuckets(m_Values);
}

bool InstanceIDMap::Contains(std::int32_t key) const {
    if (key == kEmptyKey || key == kDeletedKey)
        return false;
    const std::size_t mask = m_BucketCount - 1;
    std::size_t pos = InstanceIDHash(key) & mask;
    for (std::size_t probe = 1;; ++probe) {
        if (m_Keys[pos] == key)
            return true;
        // Only an empty bucket proves the key absent. An erased marker must be passed, since the
        // key may have been placed beyond it.
        if (m_Keys[pos] == kEmptyKey)
            return false;
        pos = (pos + probe) & mask;
    }
}

void InstanceIDMap::Rehash(std::size_t newBucketCount) {
    // An equal size means only the markers need clearing. The constructor cannot come this way, as
    // its bucket count is still 0.
    if (newBucketCount == m_BucketCount) {
        RehashInPlace();
        return;
    }
    std::int32_t* oldKeys = m_Keys;
    Object** oldValues = m_Values;
    const std::size_t oldCount = m_BucketCount;
    // Values first (pointer aligned), keys behind them.
    void* block = AllocateHashBuckets(newBucketCount * (sizeof(Object*) + sizeof(std::int32_t)));
    m_Values = static_cast<Object**>(block);
    m_Keys = reinterpret_cast<std::int32_t*>(m_Values + newBucketCount);
    m_BucketCount = newBucketCount;
    // Every byte 0xff is kEmptyKey (-1).
    std::memset(m_Keys, 0xff, newBucketCount * sizeof(std::int32_t));
    std::memset(static_cast<void*>(m_Values), 0, newBucketCount * sizeof(Object*));
    for (std::size_t i = 0; i < oldCount; ++i)
        if (oldKeys[i] != kEmptyKey && oldKeys[i] != kDeletedKey)
            Place(oldKeys[i], oldValues[i]);
    // Markers were not copied, so none remain. m_Live keeps its value because Place does not
    // count.
    m_Deleted = 0;
    m_ConsiderShrink = false;
    FreeHashBuckets(oldValues);
}

// Clearing erased markers keeps the table's own block: a new block of the same size would
// be fresh memory to fault in, where this one is resident. The live entries wait in a small
// side buffer meanwhile.
void InstanceIDMap::RehashInPlace() {
    Bucket* live = nullptr;
    std::size_t liveCount = 0;
    if (m_Live != 0) {
        // The buffer has room for exactly m_Live entries, so that count must match the live keys
        // in the table.
        live = static_cast<Bucket*>(AllocateHashBuckets(m_Live * sizeof(Bucket)));
        for (std::size_t i = 0; i < m_BucketCount; ++i)
            if (m_Keys[i] != kEmptyKey && m_Keys[i] != kDeletedKey)
                live[liveCount++] = Bucket{m_Keys[i], m_Values[i]};
    }
    std::memset(m_Keys, 0xff, m_BucketCount * sizeof(std::int32_t));
    std::memset(static_cast<void*>(m_Values), 0, m_BucketCount * sizeof(Object*));
    for (std::size_t i = 0; i < liveCount; ++i)
        Place(live[i].key, live[i].value);
    FreeHashBuckets(live);
    m_Deleted = 0;
    m_ConsiderShrink = false;
}

void InstanceIDMap::Place(std::int32_t key, Object* value) {
    const std::size_t mask = m_BucketCount - 1;
    std::size_t pos = InstanceIDHash(key) & mask;
    // Neither duplicates nor markers are checked for, so both rehash paths fill a freshly emptied
    // table.
    for (std::size_t probe = 1; m_Keys[pos] != kEmptyKey; ++probe)
        pos = (pos + probe) & mask;
    m_Keys[pos] = key;
    m_Values[pos] = value;
}

// Runs before an insertion picks its bucket, since a rehash changes both the mask and the
// positions.
void InstanceIDMap::ReserveForOneMore() {
    if (m_ConsiderShrink) {
        m_ConsiderShrink = false;
        if (m_BucketCount > kMinBuckets && UnderShrinkThreshold(m_Live, m_BucketCount)) {
            // Halves until the fill is no longer under a fifth: 20 live entries in 256 buckets end
            // up in 64.
            std::size_t size = m_BucketCount;
            while (size > kMinBuckets && UnderShrinkThreshold(m_Live, size))
                size /= 2;
            Rehash(size);
        }
    }
    if (!OverGrowThreshold(m_Live + m_Deleted + 1, m_BucketCount))
        return;
    // Markers trigger the rehash but do not enlarge the table. In 32 buckets, 10 live and 6 erased
    // reach the limit, yet 11 entries fit, so the size stays 32.
    std::size_t size = m_BucketCount;
    while (OverGrowThreshold(m_Live + 1, size))
        size *= 2;
    Rehash(size); // same size when only erased markers filled the table
}

void InstanceIDMap::Reserve(std::size_t count) {
    // Without this, the next insertion could shrink the table just sized here.
    m_ConsiderShrink = false;
    if (count < m_Live)
        count = m_Live;
    std::size_t size = m_BucketCount;
    while (OverGrowThreshold(count, size))
        size *= 2;
    // Erased markers count against the fill: when the batch would reach the grow threshold
    // with them, clear them now rather than rehash halfway through (or probe past them).
    if (size > m_BucketCount || OverGrowThreshold(count + m_Deleted, size))
        Rehash(size);
}

bool InstanceIDMap::Insert(std::int32_t key, Object* value) {
    if (key == kEmptyKey || key == kDeletedKey)
        return false;
    ReserveForOneMore();
    const std::size_t mask = m_BucketCount - 1;
    std::size_t pos = InstanceIDHash(key) & mask;
    std::size_t firstDeleted = SIZE_MAX;
    for (std::size_t probe = 1;; ++probe) {
        if (m_Keys[pos] == key) {
            m_Values[pos] = value;
            return true;
        }
        // The first marker is remembered, but the search goes on to an empty bucket, because the
        // key may still sit further along and must not be stored twice.
        if (m_Keys[pos] == kDeletedKey && firstDeleted == SIZE_MAX)
            firstDeleted = pos;
        if (m_Keys[pos] == kEmptyKey)
            break;
        pos = (pos + probe) & mask;
    }
    if (firstDeleted != SIZE_MAX) {
        pos = firstDeleted;
        // The marker becomes a live entry, so the number of used buckets does not change.
        --m_Deleted;
    }
    m_Keys[pos] = key;
    m_Values[pos] = value;
    ++m_Live;
    return true;
}

bool InstanceIDMap::Erase(std::int32_t key) {
    if (key == kEmptyKey || key == kDeletedKey)
        return false;
    const std::size_t mask = m_BucketCount - 1;
    std::size_t pos = InstanceIDHash(key) & mask;
    for (std::size_t probe = 1;; ++probe) {
        if (m_Keys[pos] == key) {
            // An empty key here would cut the probe sequences of other keys that passed this
            // bucket.
            m_Keys[pos] = kDeletedKey;
            m_Values[pos] = nullptr;
            --m_Live;
            ++m_Deleted;
            m_ConsiderShrink = true;
            return true;
        }
        if (m_Keys[pos] == kEmptyKey)
            return false;
        pos = (pos + probe) & mask;
    }
}

void InstanceIDMap::Clear() {
    // The block and the bucket count are kept; only the contents go.
    std::memset(m_Keys, 0xff, m_BucketCount * sizeof(std::int32_t));
    std::memset(static_cast<void*>(m_Values), 0, m_BucketCount * sizeof(Object*));
    m_Live = 0;
    m_Deleted = 0;
    m_ConsiderShrink = false;
}
