/*
 * Keeps the parallel arrays of one particle set equal in length and moves whole particles between
 * slots. A single private walk visits the arrays in use, and resizing, copying and swapping go
 * through it, so an optional array takes part once its flag or count is set. Appending and
 * borrowing spell the arrays out themselves, so a new property has to be added to them as well as
 * to the walk. Optional arrays take their length from the position array when they are switched
 * on.
 */
#include "Particles/ParticleArrays.h"

#include <utility>

#include "Particles/ParticleCollision.h"

namespace {

template <class T> void ResizeExact(DynamicArray<T>& array, uint32_t n) {
    array.ResizeUninitialized(n);
}

// Hands the array n elements at the cursor and then steps the cursor past them, so successive
// calls lay sections back to back without padding. For n = 10 a float section moves it by 40
// bytes.
template <class T> void Borrow(DynamicArray<T>& array, unsigned char*& cursor, uint32_t n) {
    T* first = reinterpret_cast<T*>(cursor);
    array.AssignExternal(first, first + n);
    cursor += sizeof(T) * size_t(n);
}

} // namespace

ParticleArrays::ParticleArrays()
    : position(kMemParticles), velocity(kMemParticles), animatedVelocity(kMemParticles),
      axisOfRotation(kMemParticles), rotation(kMemParticles), rotationalSpeed(kMemParticles),
      size(kMemParticles), color(kMemParticles), randomSeed(kMemParticles), lifetime(kMemParticles),
      startLifetime(kMemParticles), emitAccumulators{DynamicArray<float>(kMemParticles),
                                                     DynamicArray<float>(kMemParticles)} {}

ParticleArrays::~ParticleArrays() {
    position.FreeAndClear();
    velocity.FreeAndClear();
    animatedVelocity.FreeAndClear();
    axisOfRotation.FreeAndClear();
    rotation.FreeAndClear();
    rotationalSpeed.FreeAndClear();
    size.FreeAndClear();
    color.FreeAndClear();
    randomSeed.FreeAndClear();
    lifetime.FreeAndClear();
    startLifetime.FreeAndClear();
    for (DynamicArray<float>& accumulator : emitAccumulators)
        accumulator.FreeAndClear();
}

// An array skipped here keeps whatever length and contents it had, which is why the Ensure methods
// and SetEmitAccumulatorCount size an array themselves when they bring it into use.
template <class F> void ParticleArrays::ForEachSized(F&& f) {
    f(position);
    f(velocity);
    f(animatedVelocity);
    f(rotation);
    if (usesRotationalSpeed)
        f(rotationalSpeed);
    f(size);
    f(color);
    f(randomSeed);
    f(lifetime);
    f(startLifetime);
    if (usesAxisOfRotation)
        f(axisOfRotation);
    for (int i = 0; i < emitAccumulatorCount; ++i)
        f(emitAccumulators[i]);
}

void ParticleArrays::Resize(uint32_t n) {
    ForEachSized([n](auto& array) { ResizeExact(array, n); });
}

void ParticleArrays::CopyParticle(uint32_t destination, uint32_t source) {
    if (destination == source)
        return;
    ForEachSized([=](auto& array) { array[destination] = array[source]; });
}

void ParticleArrays::SwapParticles(uint32_t a, uint32_t b) {
    ForEachSized([=](auto& array) { std::swap(array[a], array[b]); });
}

namespace {
template <class T>
void CopyInto(DynamicArray<T>& destination, const DynamicArray<T>& source, uint32_t at,
              uint32_t n) {
    // A raw byte copy with no bounds check: the destination must already hold at + n elements and
    // must not overlap the source.
    std::memcpy(static_cast<void*>(destination.data() + at), source.data(), sizeof(T) * size_t(n));
}
} // namespace

void ParticleArrays::AppendFrom(const ParticleArrays& source, uint32_t at, bool copyAxis,
                                bool copyAccumulators) {
    const uint32_t n = source.GetCount();
    if (n == 0)
        return;
    // The merged set is known to be zero only if both parts were, so one moving source particle is
    // enough to drop the flag.
    animatedVelocityZero = animatedVelocityZero && source.animatedVelocityZero;
    CopyInto(position, source.position, at, n);
    CopyInto(velocity, source.velocity, at, n);
    CopyInto(animatedVelocity, source.animatedVelocity, at, n);
    CopyInto(rotation, source.rotation, at, n);
    // This set's flag decides, not the source's, so the source must have its rotational speeds
    // filled whenever this set uses them.
    if (usesRotationalSpeed)
        CopyInto(rotationalSpeed, source.rotationalSpeed, at, n);
    CopyInto(size, source.size, at, n);
    CopyInto(color, source.color, at, n);
    CopyInto(randomSeed, source.randomSeed, at, n);
    CopyInto(lifetime, source.lifetime, at, n);
    CopyInto(startLifetime, source.startLifetime, at, n);
    if (copyAxis)
        CopyInto(axisOfRotation, source.axisOfRotation, at, n);
    if (copyAccumulators)
        for (int i = 0; i < emitAccumulatorCount; ++i)
            CopyInto(emitAccumulators[i], source.emitAccumulators[i], at, n);
}

// There is no early return when the axis is already in use, so a second call resets each axis to
// the y direction.
void ParticleArrays::EnsureAxisOfRotation() {
    usesAxisOfRotation = true;
    const uint32_t count = GetCount();
    axisOfRotation.ResizeUninitialized(count);
    for (uint32_t i = 0; i < axisOfRotation.size(); ++i)
        axisOfRotation[i] = Vector3f(0.0f, 1.0f, 0.0f);
}

void ParticleArrays::EnsureRotationalSpeed() {
    usesRotationalSpeed = true;
    const uint32_t count = GetCount();
    rotationalSpeed.ResizeUninitialized(count);
    for (uint32_t i = 0; i < rotationalSpeed.size(); ++i)
        rotationalSpeed[i] = 0.0f;
}

void ParticleArrays::SetEmitAccumulatorCount(int n) {
    if (n < 0)
        n = 0;
    if (n > kMaxEmitAccumulators)
        n = kMaxEmitAccumulators;
    const uint32_t count = GetCount();
    // Only slots that newly come into use are sized and zeroed. Going from 1 to 2 fills slot 1 and
    // leaves slot 0 alone; lowering the count touches no array, and raising it again zeroes the
    // slot afresh.
    for (int i = emitAccumulatorCount; i < n; ++i) {
        emitAccumulators[i].ResizeUninitialized(count);
        for (uint32_t j = 0; j < emitAccumulators[i].size(); ++j)
            emitAccumulators[i][j] = 0.0f;
    }
    emitAccumulatorCount = n;
}

void ParticleArrays::SetCollisionEventsEnabled(bool enabled, ParticleCollisionEventBuffer& events) {
    // An unchanged setting leaves the lists alone, so calling this in each step does not discard
    // events gathered so far.
    if (enabled == usesCollisionEvents)
        return;
    usesCollisionEvents = enabled;
    if (!enabled)
        events.Clear();
}

// The section order and the optional sections depend on the flags at this moment, so they must be
// set first. With everything in use a particle takes four vectors of 12 bytes and nine values of 4
// bytes, 84 in all.
void ParticleArrays::BorrowStorage(void* block, uint32_t n) {
    // Nothing is known about the block's contents, so the animated velocities may not be assumed
    // zero.
    animatedVelocityZero = false;
    unsigned char* cursor = static_cast<unsigned char*>(block);
    Borrow(position, cursor, n);
    Borrow(velocity, cursor, n);
    Borrow(animatedVelocity, cursor, n);
    Borrow(rotation, cursor, n);
    if (usesRotationalSpeed)
        Borrow(rotationalSpeed, cursor, n);
    Borrow(size, cursor, n);
    Borrow(color, cursor, n);
    Borrow(randomSeed, cursor, n);
    Borrow(lifetime, cursor, n);
    Borrow(startLifetime, cursor, n);
    if (usesAxisOfRotation)
        Borrow(axisOfRotation, cursor, n);
    for (int i = 0; i < emitAccumulatorCount; ++i)
        Borrow(emitAccumulators[i], cursor, n);
}
