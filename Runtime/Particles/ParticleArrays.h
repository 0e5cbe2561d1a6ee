#pragma once
// One particle system's particles as a structure of arrays: one growable array per
// property, all of the particle count's length, so that each module pass touches only the
// arrays it needs. The optional arrays (axis of rotation, rotational speed, the birth
// sub-emitters' accumulators) cost nothing until a module asks for them.

#include <cstdint>

#include "Core/Containers/DynamicArray.h"
#include "Core/Math/Vector3.h"

class ParticleCollisionEventBuffer;

class ParticleArrays {
public:
    static constexpr int kMaxEmitAccumulators = 2;

    ParticleArrays();
    ~ParticleArrays();
    ParticleArrays(const ParticleArrays&) = delete;
    ParticleArrays& operator=(const ParticleArrays&) = delete;

    uint32_t GetCount() const { return position.size(); }
    // Sets every sized array to n. Growth reserves exactly n; shrinking keeps the storage.
    // New entries are not initialised: emission writes every field.
    void Resize(uint32_t n);
    void CopyParticle(uint32_t destination, uint32_t source);
    void SwapParticles(uint32_t a, uint32_t b);
    // Copies all of source's particles to [at, at + source count); this set must already
    // be sized for them.
    void AppendFrom(const ParticleArrays& source, uint32_t at, bool copyAxis,
                    bool copyAccumulators);
    // Existing particles get the axis (0, 1, 0); the flag stays set.
    void EnsureAxisOfRotation();
    // Existing particles get speed 0; the flag stays set.
    void EnsureRotationalSpeed();
    void SetEmitAccumulatorCount(int n);
    // The event lists are the owning system's, passed in; turning events off clears them, so
    // hits of a frame whose messages were switched off are never sent later.
    void SetCollisionEventsEnabled(bool enabled, ParticleCollisionEventBuffer& events);
    bool GetCollisionEventsEnabled() const { return usesCollisionEvents; }
    // Points every array at its section of a caller-owned block of room for n particles
    // (at most MaxBytesPerParticle() each); the arrays own nothing afterwards.
    void BorrowStorage(void* block, uint32_t n);
    static constexpr uint32_t MaxBytesPerParticle() { return 84; }

    DynamicArray<Vector3f> position;
    DynamicArray<Vector3f> velocity;
    DynamicArray<Vector3f> animatedVelocity;
    DynamicArray<Vector3f> axisOfRotation;
    DynamicArray<float> rotation;
    DynamicArray<float> rotationalSpeed;
    DynamicArray<float> size;
    DynamicArray<uint32_t> color; // red in the lowest byte, alpha in the highest
    DynamicArray<uint32_t> randomSeed;
    DynamicArray<float> lifetime; // remaining, in seconds
    DynamicArray<float> startLifetime;
    DynamicArray<float> emitAccumulators[kMaxEmitAccumulators];
    bool usesAxisOfRotation = false;
    bool usesRotationalSpeed = false;
    bool usesCollisionEvents = false;
    int32_t emitAccumulatorCount = 0;
    // Every animated velocity is known to be zero: set by a reset of the whole set, cleared
    // by whatever adds to them. Lets steps skip the resets and the additions.
    bool animatedVelocityZero = false;

private:
    template <class F> void ForEachSized(F&& f);
};
