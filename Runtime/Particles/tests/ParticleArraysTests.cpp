/*
 * Exercises the store that keeps each particle property in its own array, where an index means the
 * same particle in every array. Fill derives all properties of a particle from one number and
 * ExpectParticle checks them against that number, so a particle that was moved can be recognised
 * at its new place. The tests resize, copy, swap and append on that basis, and also cover optional
 * arrays, borrowed memory and the collision event switch.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Particles/ParticleArrays.h"
#include "Particles/ParticleCollision.h"

namespace {

// Particle i gets values derived from i in every array in use.
void Fill(ParticleArrays& p, uint32_t n, float base = 0.0f) {
    // Sizing comes first, because the loop writes by index and does not append.
    p.Resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        // With a base of 10, particle 2 gets f = 12, hence a position x of 12, a velocity x of -12
        // and a lifetime of 60. Different bases keep two sets of particles apart.
        const float f = base + float(i);
        p.position[i] = Vector3f(f, f + 0.1f, f + 0.2f);
        p.velocity[i] = Vector3f(-f, 0, 0);
        p.animatedVelocity[i] = Vector3f(0, -f, 0);
        p.rotation[i] = f * 2;
        if (p.usesRotationalSpeed)
            p.rotationalSpeed[i] = f * 3;
        p.size[i] = f * 4;
        p.color[i] = 0xFF000000u | i;
        p.randomSeed[i] = 1000 + i;
        p.lifetime[i] = f * 5;
        p.startLifetime[i] = f * 6;
        if (p.usesAxisOfRotation)
            p.axisOfRotation[i] = Vector3f(0, 0, f);
        for (int k = 0; k < p.emitAccumulatorCount; ++k)
            p.emitAccumulators[k][i] = f * 7 + float(k);
    }
}

// The index says where to look and f says which particle should be there. Colour and random seed
// are not compared, so a test that cares about them checks them itself.
void ExpectParticle(const ParticleArrays& p, uint32_t i, float f) {
    EXPECT_FLOAT_EQ(p.position[i].x, f);
    EXPECT_FLOAT_EQ(p.velocity[i].x, -f);
    EXPECT_FLOAT_EQ(p.animatedVelocity[i].y, -f);
    EXPECT_FLOAT_EQ(p.rotation[i], f * 2);
    if (p.usesRotationalSpeed) {
        EXPECT_FLOAT_EQ(p.rotationalSpeed[i], f * 3);
    }
    EXPECT_FLOAT_EQ(p.size[i], f * 4);
    EXPECT_FLOAT_EQ(p.lifetime[i], f * 5);
    EXPECT_FLOAT_EQ(p.startLifetime[i], f * 6);
    if (p.usesAxisOfRotation) {
        EXPECT_FLOAT_EQ(p.axisOfRotation[i].z, f);
    }
    for (int k = 0; k < p.emitAccumulatorCount; ++k) {
        EXPECT_FLOAT_EQ(p.emitAccumulators[k][i], f * 7 + float(k));
    }
}

} // namespace

TEST(ParticleArrays, StartsEmptyWithoutOptionalArrays) {
    ParticleArrays p;
    EXPECT_EQ(p.GetCount(), 0u);
    EXPECT_FALSE(p.usesAxisOfRotation);
    EXPECT_FALSE(p.usesRotationalSpeed);
    EXPECT_FALSE(p.GetCollisionEventsEnabled());
    EXPECT_EQ(p.emitAccumulatorCount, 0);
    // Four arrays of three floats take 48 bytes, and nine four-byte arrays, the two accumulators
    // among them, take 36; together that is 84.
    EXPECT_EQ(ParticleArrays::MaxBytesPerParticle(), 84u);
}

TEST(ParticleArrays, ResizeGrowsExactlyAndShrinkingKeepsStorage) {
    ParticleArrays p;
    p.Resize(10);
    // Growth allocates exactly what was asked for, without room to spare.
    EXPECT_EQ(p.position.capacity(), 10u);
    EXPECT_EQ(p.lifetime.size(), 10u);
    EXPECT_EQ(p.rotationalSpeed.size(), 0u); // not in use
    const Vector3f* storage = p.position.data();
    p.Resize(0);
    EXPECT_EQ(p.GetCount(), 0u);
    // The memory survives even a shrink to nothing, so a system that empties and refills does not
    // allocate again.
    EXPECT_EQ(p.position.capacity(), 10u);
    p.Resize(7);
    EXPECT_EQ(p.position.data(), storage); // no new allocation within the old capacity
}

TEST(ParticleArrays, OptionalArraysFollowTheCountOnceEnsured) {
    ParticleArrays p;
    Fill(p, 5);
    // The arrays are switched on after five particles exist, so the existing particles must be
    // given defaults: zeros, and the y axis for the rotation axis.
    p.EnsureRotationalSpeed();
    p.EnsureAxisOfRotation();
    p.SetEmitAccumulatorCount(2);
    ASSERT_EQ(p.rotationalSpeed.size(), 5u);
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(p.rotationalSpeed[i], 0.0f);
        EXPECT_EQ(p.axisOfRotation[i], Vector3f(0, 1, 0));
        EXPECT_EQ(p.emitAccumulators[0][i], 0.0f);
        EXPECT_EQ(p.emitAccumulators[1][i], 0.0f);
    }
    p.Resize(9);
    EXPECT_EQ(p.rotationalSpeed.size(), 9u);
    EXPECT_EQ(p.axisOfRotation.size(), 9u);
    EXPECT_EQ(p.emitAccumulators[1].size(), 9u);
    // A smaller accumulator count only lowers the count; out-of-range counts are clamped.
    p.SetEmitAccumulatorCount(1);
    p.Resize(12);
    EXPECT_EQ(p.emitAccumulators[0].size(), 12u);
    // The second accumulator is no longer in use, so Resize skips it and it keeps its old size of
    // 9.
    EXPECT_EQ(p.emitAccumulators[1].size(), 9u);
    p.SetEmitAccumulatorCount(5);
    EXPECT_EQ(p.emitAccumulatorCount, ParticleArrays::kMaxEmitAccumulators);
}

TEST(ParticleArrays, RemovingByCopyingTheLastKeepsTheOthers) {
    struct Case {
        uint32_t removed;
    };
    for (Case c : {Case{0}, Case{2}, Case{4}}) {
        SCOPED_TRACE(c.removed);
        ParticleArrays p;
        p.EnsureRotationalSpeed();
        p.EnsureAxisOfRotation();
        p.SetEmitAccumulatorCount(2);
        Fill(p, 5);
        // The first argument is the destination, the second the source. The copy must precede the
        // shrink, while index 4 is still in range. Removing particle 4 itself copies it onto
        // itself, and the shrink then drops it.
        p.CopyParticle(c.removed, 4);
        p.Resize(4);
        ASSERT_EQ(p.GetCount(), 4u);
        // Only the freed place holds a different particle, the former last one; order is not
        // preserved there.
        for (uint32_t i = 0; i < 4; ++i)
            ExpectParticle(p, i, i == c.removed ? 4.0f : float(i));
    }
}

TEST(ParticleArrays, SwapExchangesEveryArray) {
    ParticleArrays p;
    p.EnsureRotationalSpeed();
    p.SetEmitAccumulatorCount(1);
    Fill(p, 3);
    p.SwapParticles(0, 2);
    ExpectParticle(p, 0, 2.0f);
    ExpectParticle(p, 2, 0.0f);
    ExpectParticle(p, 1, 1.0f);
    // Colour and seed are outside ExpectParticle, so they are checked here: place 0 now has
    // particle 2's colour and place 2 has particle 0's seed.
    EXPECT_EQ(p.color[0], 0xFF000002u);
    EXPECT_EQ(p.randomSeed[2], 1000u);
}

TEST(ParticleArrays, AppendFromCopiesIntoTheSizedRange) {
    ParticleArrays live, staging;
    // Both sides use the same optional arrays, so each array of the destination has a source to
    // copy from.
    for (ParticleArrays* p : {&live, &staging}) {
        p->EnsureRotationalSpeed();
        p->EnsureAxisOfRotation();
        p->SetEmitAccumulatorCount(1);
    }
    Fill(live, 2);
    Fill(staging, 3, 10.0f);
    // Taken before the resize, since afterwards the count already includes the new particles.
    const uint32_t at = live.GetCount();

    ParticleArrays empty;
    live.AppendFrom(empty, at, true, true); // an empty source changes nothing
    EXPECT_EQ(live.GetCount(), 2u);

    // AppendFrom writes into existing places and does not grow the arrays, so the room has to be
    // made first.
    live.Resize(at + staging.GetCount());
    live.AppendFrom(staging, at, true, true);
    for (uint32_t i = 0; i < 2; ++i)
        ExpectParticle(live, i, float(i));
    for (uint32_t i = 0; i < 3; ++i)
        ExpectParticle(live, at + i, 10.0f + float(i));
}

TEST(ParticleArrays, BorrowedStorageLaysOutSectionsAndGrowsIntoOwnMemory) {
    ParticleArrays p;
    p.EnsureRotationalSpeed();
    p.EnsureAxisOfRotation();
    p.SetEmitAccumulatorCount(2);
    const uint32_t n = 4;
    std::vector<unsigned char> block(ParticleArrays::MaxBytesPerParticle() * n);
    // The optional arrays were switched on beforehand, so they receive sections of the block too.
    p.BorrowStorage(block.data(), n);
    EXPECT_EQ(p.GetCount(), n);
    EXPECT_FALSE(p.position.owns_data());
    const unsigned char* base = block.data();
    EXPECT_EQ(reinterpret_cast<unsigned char*>(p.position.data()), base);
    // Each section starts at the bytes per particle of those before it, times the count. Position
    // and velocity take 24, so this one starts at byte 96 for four particles.
    EXPECT_EQ(reinterpret_cast<unsigned char*>(p.animatedVelocity.data()), base + 24 * n);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(p.rotation.data()), base + 36 * n);
    // Seven four-byte arrays fill the bytes from 36 to 64 per particle, followed by the axis with
    // 12 and the two accumulators at 76 and 80.
    EXPECT_EQ(reinterpret_cast<unsigned char*>(p.axisOfRotation.data()), base + 64 * n);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(p.emitAccumulators[1].data()), base + 80 * n);
    Fill(p, n);
    p.Resize(n + 3); // growth copies into owned storage
    EXPECT_TRUE(p.position.owns_data());
    // The old values must have been carried over from the block; the three added particles are not
    // looked at.
    for (uint32_t i = 0; i < n; ++i)
        ExpectParticle(p, i, float(i));
}

TEST(ParticleArrays, TurningCollisionEventsOffClearsTheSystemsEvents) {
    struct Case {
        bool before, after;
        bool cleared;
    };
    const Case cases[] = {
        {true, false, true},   // off: both lists are emptied
        {false, true, false},  // on: what is there stays
        {true, true, false},   // unchanged
        {false, false, false}, // already off: nothing to clear
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.after));
        ParticleArrays p;
        ParticleCollisionEventBuffer events;
        // The arrays hold only the flag. The events live in a separate buffer, which is passed in
        // so that switching off can empty it.
        p.SetCollisionEventsEnabled(c.before, events);
        events.Add({Vector3f(1, 2, 3), Vector3f(0, 1, 0), Vector3f::zero(), 7});
        // The swap moves the first event to the previous list, and the second then goes to the
        // current one, so both lists have something to lose.
        events.Swap();
        events.Add({Vector3f(4, 5, 6), Vector3f(0, 1, 0), Vector3f::zero(), 8});
        p.SetCollisionEventsEnabled(c.after, events);
        EXPECT_EQ(p.GetCollisionEventsEnabled(), c.after);
        EXPECT_EQ(events.Current().empty(), c.cleared);
        EXPECT_EQ(events.Previous().empty(), c.cleared);
    }
}
