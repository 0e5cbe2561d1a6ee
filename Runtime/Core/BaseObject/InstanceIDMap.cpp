#include "Core/BaseObject/InstanceIDMap.h"

#include "Core/BaseObject/BaseObjectMemory.h"

namespace {

constexpr std::size_t RoundUpToPowerOfTwo(std::size_t n) {
    std::size_t size = InstanceIDMap::kMinBuckets;
    while (size < n)
        size *= 2;
    return size;
}

// Grow when an insertion would make the table more than half full; shrink below a fifth.
constexpr bool OverGrowThreshold(std::size_t used, std::size_t buckets) {
    return used * 2 > buckets;
}
constexpr bool UnderShrinkThreshold(std::size_t live, std::size_t buckets) {
    return live * 5 < buckets;
}

} // namespace

InstanceIDMap::InstanceIDMap(std::size_t bucketHint) {
    Rehash(RoundUpToPowerOfTwo(bucketHint));
}

InstanceIDMap::~InstanceIDMap() {
    FreeHashBuckets(m_Values);
}

bool InstanceIDMap::Contains(std::int32_t key) const {
    if (key == kEmptyKey || key == kDeletedKey)
        return false;
    const std::size_t mask = m_BucketCount - 1;
    std::size_t pos = Hash(key) & mask;
    for (std::size_t probe = 1;; ++probe) {
        if (m_Keys[pos] == key)
            return true;
        if (m_Keys[pos] == kEmptyKey)
            return false;
        pos = (pos + probe) & mask;
    }
}

void InstanceIDMap::Rehash(std::size_t newBucketCount) {
    std::int32_t* oldKeys = m_Keys;
    Object** oldValues = m_Values;
    const std::size_t oldCount = m_BucketCount;
    // Values first (pointer aligned), keys behind them.
    void* block = AllocateHashBuckets(newBucketCount * (sizeof(Object*) + sizeof(std::int32_t)));
    m_Values = static_cast<Object**>(block);
    m_Keys = reinterpret_cast<std::int32_t*>(m_Values + newBucketCount);
    m_BucketCount = newBucketCount;
    for (std::size_t i = 0; i < newBucketCount; ++i) {
        m_Keys[i] = kEmptyKey;
        m_Values[i] = nullptr;
    }
    const std::size_t mask = newBucketCount - 1;
    for (std::size_t i = 0; i < oldCount; ++i) {
        if (oldKeys[i] == kEmptyKey || oldKeys[i] == kDeletedKey)
            continue;
        std::size_t pos = Hash(oldKeys[i]) & mask;
        for (std::size_t probe = 1; m_Keys[pos] != kEmptyKey; ++probe)
            pos = (pos + probe) & mask;
        m_Keys[pos] = oldKeys[i];
        m_Values[pos] = oldValues[i];
    }
    m_Deleted = 0;
    m_ConsiderShrink = false;
    FreeHashBuckets(oldValues);
}

void InstanceIDMap::ReserveForOneMore() {
    if (m_ConsiderShrink) {
        m_ConsiderShrink = false;
        if (m_BucketCount > kMinBuckets && UnderShrinkThreshold(m_Live, m_BucketCount)) {
            std::size_t size = m_BucketCount;
            while (size > kMinBuckets && UnderShrinkThreshold(m_Live, size))
                size /= 2;
            Rehash(size);
        }
    }
    if (!OverGrowThreshold(m_Live + m_Deleted + 1, m_BucketCount))
        return;
    std::size_t size = m_BucketCount;
    while (OverGrowThreshold(m_Live + 1, size))
        size *= 2;
    Rehash(size); // same size when only erased markers filled the table
}

bool InstanceIDMap::Insert(std::int32_t key, Object* value) {
    if (key == kEmptyKey || key == kDeletedKey)
        return false;
    ReserveForOneMore();
    const std::size_t mask = m_BucketCount - 1;
    std::size_t pos = Hash(key) & mask;
    std::size_t firstDeleted = SIZE_MAX;
    for (std::size_t probe = 1;; ++probe) {
        if (m_Keys[pos] == key) {
            m_Values[pos] = value;
            return true;
        }
        if (m_Keys[pos] == kDeletedKey && firstDeleted == SIZE_MAX)
            firstDeleted = pos;
        if (m_Keys[pos] == kEmptyKey)
            break;
        pos = (pos + probe) & mask;
    }
    if (firstDeleted != SIZE_MAX) {
        pos = firstDeleted;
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
    std::size_t pos = Hash(key) & mask;
    for (std::size_t probe = 1;; ++probe) {
        if (m_Keys[pos] == key) {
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
    for (std::size_t i = 0; i < m_BucketCount; ++i) {
        m_Keys[i] = kEmptyKey;
        m_Values[i] = nullptr;
    }
    m_Live = 0;
    m_Deleted = 0;
    m_ConsiderShrink = false;
}
