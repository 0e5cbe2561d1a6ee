#pragma once

// Reuses collision query results for particles that move through the same small region in
// roughly the same direction. The key is a grid cell (cells are four times as tall as they are
// wide) together with the dominant direction of movement. Used only by the thread that updates
// the owning particle system; not locked.

#include <cstddef>
#include <cstdint>

#include "Core/Math/Vector3.h"
#include "Core/Math/Vector4.h"

class ParticleCollisionCache {
public:
    ParticleCollisionCache();
    ~ParticleCollisionCache();
    ParticleCollisionCache(const ParticleCollisionCache&) = delete;
    ParticleCollisionCache& operator=(const ParticleCollisionCache&) = delete;

    // Stores the record and the two integers under the key of (position, movement); an existing
    // entry for that key is overwritten. Returns true.
    bool Insert(const Vector3f& position, const Vector3f& movement, const Vector4f& record,
                int32_t first, int32_t second, float cellSize);
    // True and the stored value when the key is present; false with the outputs untouched.
    bool Lookup(const Vector3f& position, const Vector3f& movement, Vector4f& record,
                int32_t& first, int32_t& second, float cellSize) const;

    size_t Size() const { return m_Size; }
    size_t BucketCount() const { return m_BucketCount; }

    // The 64-bit key: the cell hash with its low 32 bits XOR the direction class.
    static uint64_t ComputeKey(const Vector3f& position, const Vector3f& movement, float cellSize);
    // 0/1: +x/-x, 2/3: +y/-y, 4/5: +z/-z, by the largest component (x wins ties, then y).
    static uint32_t DirectionClass(const Vector3f& movement);

private:
    struct Bucket {
        uint64_t key;
        Vector4f record;
        int32_t first;
        int32_t second;
        // Occupancy is kept beside the key rather than in reserved key values: every 64-bit
        // value is a possible key.
        bool used;
    };

    Bucket* FindBucket(uint64_t key) const;
    void Grow();

    Bucket* m_Buckets;
    size_t m_BucketCount;
    size_t m_Size;
};
