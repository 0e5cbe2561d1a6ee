/*
 * Drives the particle modules one by one on particle arrays filled by hand, without booting a
 * world, and compares the results with values worked out from the settings. The helpers fill
 * arrays, run a module's stages in order, or pass it through an in-memory binary stream; reading
 * it back also applies the module's limits. Several tests replay the random generator beside the
 * module, so they depend on the number and order of its draws. The seed counter, the physics
 * service slot and the wind zone list are shared by the whole process, so tests set them
 * explicitly or leave them as they were through scoped objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Camera/NoiseAndWind.h"
#include "Core/Math/Quaternion.h"
#include "Particles/ParticleArrays.h"
#include "Particles/ParticleCollision.h"
#include "Particles/ParticleModules.h"
#include "Particles/ParticleSubEmitters.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "SphereRaycaster.h"

namespace {

// Serializes a module into plain bytes. The cached writer sits between the transfer and the sink,
// so it has to be completed before the bytes are returned.
template <class Module> std::vector<uint8_t> Write(Module& m) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    m.TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

// The counterpart of Write. Tests that store values out of range count on this path to bring them
// back within their limits.
template <class Module> void Read(const std::vector<uint8_t>& bytes, Module& m) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    m.TransferRead(read);
    read.GetCachedReader().End();
}

// Emits n particles into a fresh set and returns it.
void Emit(InitialModule& m, const ParticleSystemSettings& s, ParticleArrays& p, uint32_t n) {
    Matrix4x4f identity;
    identity.SetIdentity();
    // New particles go behind those already in the set. The arrays grow first because Start fills
    // existing slots, from `first` on.
    const uint32_t first = p.GetCount();
    p.Resize(first + n);
    m.Start(s, p, identity, first, 0.0f);
}

} // namespace

TEST(ParticleSystemSettings, ClampsOnRead) {
    struct Case {
        float length, delay, speed;
        float wantLength, wantDelay, wantSpeed;
    };
    // The three wanted values follow the three inputs. A length of 0 rises to 0.1 and 500000 falls
    // to 100000, a negative delay or speed becomes 0, and NaN ends at the lower limit of its
    // field.
    for (const Case& c : {Case{0.0f, -1.0f, -2.0f, 0.1f, 0.0f, 0.0f},
                          Case{500000.0f, 0.5f, 3.0f, 100000.0f, 0.5f, 3.0f},
                          Case{NAN, NAN, NAN, 0.1f, 0.0f, 0.0f}}) {
        ParticleSystemSettings s;
        s.lengthInSec = c.length;
        s.startDelay = c.delay;
        s.speed = c.speed;
        s.Validate();
        EXPECT_EQ(s.lengthInSec, c.wantLength);
        EXPECT_EQ(s.startDelay, c.wantDelay);
        EXPECT_EQ(s.speed, c.wantSpeed);
    }
}

TEST(InitialModule, AutomaticSeedsCountUpAndFixedSeedsRepeat) {
    // The counter is global, so it is set here to make the expected seeds independent of the tests
    // that ran before.
    ParticleSeedCounter() = 4919;
    ParticleSystemSettings automatic;
    InitialModule a, b;
    a.Reseed(automatic);
    b.Reseed(automatic);
    // Each automatic reseed takes the next counter value: 4919 + 1 for the first module and 4919 +
    // 2 for the second, so two systems do not share a sequence.
    EXPECT_EQ(a.generator.x, 4920u);
    EXPECT_EQ(b.generator.x, 4921u);
    // The further generator words are derived from the first; the product wraps modulo 2^32 on
    // both sides of the comparison.
    EXPECT_EQ(a.generator.y, 4920u * 1812433253u + 1u);

    ParticleSystemSettings fixed;
    fixed.randomSeed = 7;
    InitialModule m;
    // A random lifetime lets the generator's draws show in the result; a constant one would match
    // whatever the generator did.
    m.startLifetime.minMaxState = MinMaxCurve::kRandomBetweenConstants;
    m.startLifetime.scalar = 2.0f;
    ParticleArrays first, second;
    m.Reseed(fixed);
    Emit(m, fixed, first, 5);
    // Seeding again restarts the sequence. Without it the second five particles would go on from
    // where the first five stopped.
    m.Reseed(fixed);
    Emit(m, fixed, second, 5);
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(first.randomSeed[i], second.randomSeed[i]);
        EXPECT_EQ(first.lifetime[i], second.lifetime[i]);
    }
    // Makes sure the equalities above do not come from a generator that returns the same value
    // each time.
    EXPECT_NE(first.randomSeed[0], first.randomSeed[1]);
}

TEST(InitialModule, StartValuesShareOneDrawPerParticle) {
    ParticleSystemSettings s;
    s.randomSeed = 99;
    InitialModule m;
    // Random between constants 0..1 for all three: each equals the particle's draw r.
    for (MinMaxCurve* c : {&m.startLifetime, &m.startSize, &m.startRotation}) {
        c->minMaxState = MinMaxCurve::kRandomBetweenConstants;
        c->scalar = 1.0f;
    }
    m.startColor.minMaxState = MinMaxGradient::kRandomBetweenColors;
    m.startColor.minColor = 0xFF000000u;
    m.startColor.maxColor = 0xFFFFFFFFu;
    m.Reseed(s);
    ParticleArrays p;
    // These arrays are requested before Resize and Start, so that they have a slot for each of the
    // three particles and Start has to give them their first values.
    p.EnsureRotationalSpeed();
    p.EnsureAxisOfRotation();
    p.SetEmitAccumulatorCount(1);
    Matrix4x4f emission;
    // The rotation is a quarter turn about y, and the translation is where the particles must
    // start.
    emission.SetTR(Vector3f(1, 2, 3), Quaternionf(0.0f, 0.70710678f, 0.0f, 0.70710678f));
    p.Resize(3);
    m.Start(s, p, emission, 0, 0.0f);

    // A second generator with the same seed runs in step with the module. It expects two draws per
    // particle: the first feeds the start values, the second becomes the particle's own seed. An
    // extra draw in Start would shift all later particles.
    ParticleRandomState g = ParticleRandomSeed(99);
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t w = ParticleRandomNext(g);
        const float r = ParticleRandomToFloat(w);
        EXPECT_FLOAT_EQ(p.lifetime[i], r);
        // Both begin equal because a particle's age is the difference between them; the remaining
        // lifetime alone counts down.
        EXPECT_EQ(p.startLifetime[i], p.lifetime[i]);
        EXPECT_FLOAT_EQ(p.size[i], r);
        EXPECT_FLOAT_EQ(p.rotation[i], r);
        // The colour blend uses bits 15 to 22 of the same draw, as a factor from 0 to 255, so the
        // colour varies together with lifetime, size and rotation.
        const uint32_t b = (w >> 15) & 0xFFu;
        EXPECT_EQ(p.color[i], BlendColor8(0xFF000000u, 0xFFFFFFFFu, b));
        EXPECT_EQ(p.randomSeed[i], ParticleRandomNext(g));
        EXPECT_EQ(p.position[i], Vector3f(1, 2, 3));
        // The emitter's z axis, turned a quarter round y: +x.
        EXPECT_NEAR(p.velocity[i].x, 1.0f, 1e-5f);
        EXPECT_NEAR(p.velocity[i].z, 0.0f, 1e-5f);
        EXPECT_EQ(p.axisOfRotation[i], Vector3f(0, 0, 1));
        EXPECT_EQ(p.rotationalSpeed[i], 0.0f);
        EXPECT_EQ(p.emitAccumulators[0][i], 0.0f);
    }
}

TEST(InitialModule, ValidateClampsReadValues) {
    InitialModule m;
    m.startLifetime.scalar = 0.01f;
    m.startSize.scalar = -3.0f;
    m.maxNumParticles = -5;
    m.enabled = false;
    // The values pass through a write and a read, so the limits checked below are those in force
    // on a loaded module.
    const std::vector<uint8_t> bytes = Write(m);
    InitialModule back;
    Read(bytes, back);
    EXPECT_TRUE(back.enabled); // every written initial module says true
    // The lifetime rises from 0.01 to its lower limit of 0.05, while the negative size and the
    // negative particle count end at 0.
    EXPECT_EQ(back.startLifetime.scalar, 0.05f);
    EXPECT_EQ(back.startSize.scalar, 0.0f);
    EXPECT_EQ(back.maxNumParticles, 0);
    // A module that has been read can use the fast form at once, without a separate build.
    EXPECT_TRUE(back.startLifetime.fastFormValid);
    // The upper limit is checked through Validate directly: 1e9 falls to 100000.
    m.startLifetime.scalar = 1e9f;
    m.Validate();
    EXPECT_EQ(m.startLifetime.scalar, 100000.0f);
}

TEST(InitialModule, ValidateTakesFactorsThatAreNotFiniteAsZero) {
    const float bad[] = {std::nanf(""), INFINITY, -INFINITY};
    for (float v : bad) {
        SCOPED_TRACE(v);
        InitialModule m;
        // NaN fails all ordered comparisons, so a clamp made of comparisons can let it through; it
        // needs its own check. Left in place, it would spread from one factor into the velocities.
        m.gravityModifier = v;
        m.inheritVelocity = v;
        m.startLifetime.scalar = std::nanf("");
        m.Validate();
        EXPECT_EQ(m.gravityModifier, 0.0f);
        EXPECT_EQ(m.inheritVelocity, 0.0f);
        // The lifetime goes to its lower limit and not to 0, so that it stays above zero.
        EXPECT_EQ(m.startLifetime.scalar, 0.05f);
    }
}

TEST(InitialModule, GravityComesFromPhysicsAndStaysWorldDown) {
    ParticleSystemSettings s;
    ParticleSystemRuntime rt;
    InitialModule m;
    m.gravityModifier = 2.0f;
    ParticleArrays p;
    p.Resize(1);
    p.velocity[0] = Vector3f(0, 0, 0);
    // A leftover from an earlier step. The incremental update has to clear it even when there is
    // no gravity, or it would stay part of the particle's total velocity.
    p.animatedVelocity[0] = Vector3f(5, 5, 5);
    // Without physics there is no gravity.
    m.UpdateIncremental(s, rt, p, 0, 1, 0.5f);
    EXPECT_EQ(p.velocity[0], Vector3f(0, 0, 0));
    EXPECT_EQ(p.animatedVelocity[0], Vector3f(0, 0, 0));

    SphereRaycaster physics(Vector3f(0, 0, 0), 1.0f, 1);
    physics.gravity = Vector3f(0, -10, 0);
    // Installed for the rest of this test. `physics` is declared first and so destroyed last,
    // which means the slot never points to a dead object.
    ScopedServiceInstall<ParticlePhysicsServices> install(ParticlePhysicsServicesSlot(), physics);
    // A local-space system turned half round x: world down is local up.
    const Quaternionf half(1.0f, 0.0f, 0.0f, 0.0f);
    rt.localToWorld.SetTR(Vector3f(0, 0, 0), half);
    rt.worldToLocal.SetTRInverse(Vector3f(0, 0, 0), half);
    // World gravity adds -10 * 2 * 0.5 = -10 along y; the half turn makes that +10 in the system's
    // local space.
    m.UpdateIncremental(s, rt, p, 0, 1, 0.5f);
    EXPECT_NEAR(p.velocity[0].y, 10.0f, 1e-4f);
    // Now the simulation runs in world space, so the same -10 is added unturned and cancels the 10
    // from the step before.
    s.moveWithTransform = false;
    m.UpdateIncremental(s, rt, p, 0, 1, 0.5f);
    EXPECT_NEAR(p.velocity[0].y, 0.0f, 1e-4f);
    m.gravityModifier = 0.0f;
    p.velocity[0] = Vector3f(1, 2, 3);
    m.UpdateIncremental(s, rt, p, 0, 1, 0.5f);
    // A zero modifier leaves the velocity exactly as it was, hence the comparison without a
    // tolerance.
    EXPECT_EQ(p.velocity[0], Vector3f(1, 2, 3));
}

TEST(EmissionModule, RateByTimeCarriesTheFraction) {
    // Each step adds a quarter particle; every fourth step emits one. (Steps of 1/32 s at
    // rate 8 keep the sums exact in binary.)
    EmissionModule e;
    e.rate.scalar = 8.0f;
    // Kept by the caller and passed to each call, as it carries the unfinished part of a particle
    // from one step to the next. Clearing it between steps would lose emission: at a quarter
    // particle per step nothing would ever be emitted.
    float state[2] = {0, 0};
    uint32_t emitted = 0;
    float t = 0.0f;
    for (int step = 1; step <= 32; ++step) {
        uint32_t total = 0, continuous = 0;
        const float next = t + 0.03125f;
        // After the emitter velocity come the cycle time before and after the step, the step's
        // length and the cycle's length.
        e.Count(state, total, continuous, Vector3f::zero(), t, next, 0.03125f, 5.0f);
        EXPECT_EQ(total, continuous);
        EXPECT_EQ(total, step % 4 == 0 ? 1u : 0u) << step;
        EXPECT_EQ(state[0], 4.0f); // 1 / 0.25
        emitted += total;
        t = next;
    }
    // 32 steps of 8 / 32 = 0.25 particles make 8 whole ones, with nothing lost or emitted twice.
    EXPECT_EQ(emitted, 8u);
}

TEST(EmissionModule, WrappedCycleCountsBothEndsAndBursts) {
    struct Case {
        const char* name;
        float burstTime;
        float previous, time;
        uint32_t wantBurst;
    };
    // A time smaller than the previous one means that the cycle wrapped: 0.99 to 0.01 covers the
    // last and the first hundredth of a one-second cycle. A burst exactly at the end of a step
    // that does not wrap is left for the next step, so it cannot fire in both.
    const Case cases[] = {
        {"burst at 0 fires in the wrapping step", 0.0f, 0.99f, 0.01f, 30},
        {"burst at the end fires when the cycle wraps", 1.0f, 0.99f, 0.01f, 30},
        {"burst at the end does not fire reaching the end", 1.0f, 0.98f, 1.0f, 0},
        {"burst before the step does not fire again", 0.2f, 0.5f, 0.6f, 0},
        {"burst inside the step fires", 0.55f, 0.5f, 0.6f, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmissionModule e;
        e.rate.scalar = 100.0f;
        e.burstCountUsed = 1;
        e.burstTime[0] = c.burstTime;
        float state[2] = {0, 0};
        uint32_t total = 0, continuous = 0;
        e.Count(state, total, continuous, Vector3f::zero(), c.previous, c.time, 0.02f, 1.0f);
        // The rate of 100 also emits during the step. Taking the continuous part away leaves what
        // the burst gave, which is 30 particles in the cases where it fires.
        EXPECT_EQ(total - continuous, c.wantBurst);
    }
    // The wrapping step counts the time to the cycle's end at rate(1) and the time from its
    // start at rate(a): 0.25 s at 100 and 0.25 s at 300.
    EmissionModule e;
    e.rate.minMaxState = MinMaxCurve::kCurve;
    const Keyframe keys[2] = {Keyframe(0.0f, 4.0f), Keyframe(1.0f, 1.0f)};
    e.rate.maxCurve.Assign(keys, keys + 2);
    // The scalar multiplies the curve, so the rate goes from 4 * 100 = 400 at the start of the
    // cycle to 1 * 100 at its end.
    e.rate.scalar = 100.0f;
    e.Validate();
    const float atQuarter = e.rate.Evaluate(0.25f, 1.0f);
    float state[2] = {0, 0};
    uint32_t total = 0, continuous = 0;
    e.Count(state, total, continuous, Vector3f::zero(), 0.75f, 0.25f, 0.5f, 1.0f);
    // The cast drops the fraction of the sum, as Count hands out whole particles and keeps the
    // rest in `state`.
    EXPECT_EQ(continuous, uint32_t(0.25f * atQuarter + 0.25f * 100.0f));
}

TEST(EmissionModule, DistanceEmissionFollowsTheEmitterSpeed) {
    EmissionModule e;
    // Type 1 counts by distance travelled, so the rate means particles per unit and not per
    // second.
    e.type = 1;
    e.rate.scalar = 5.0f;
    e.burstCountUsed = 1; // bursts are ignored by distance
    float state[2] = {0, 0};
    uint32_t total = 0, continuous = 0;
    // 2 units in 0.5 s: speed 4.
    e.Count(state, total, continuous, Vector3f(4, 0, 0), 0.0f, 0.5f, 0.5f, 5.0f);
    // Speed 4 over 0.5 s is 2 units, and 2 * 5 = 10 particles. The equal continuous count shows
    // that no burst was added.
    EXPECT_EQ(total, 10u);
    EXPECT_EQ(continuous, 10u);
    // The same two variables are passed again without a reset: Count overwrites them, so an
    // emitter standing still gives 0 and not the earlier 10.
    e.Count(state, total, continuous, Vector3f::zero(), 0.5f, 1.0f, 0.5f, 5.0f);
    EXPECT_EQ(total, 0u);
}

TEST(EmissionModule, TransferRoundTripAndValidation) {
    EmissionModule e;
    e.type = 0;
    e.rate.scalar = -4.0f;
    e.burstCountUsed = 9; // more than the table holds
    e.burstTime[1] = -2.0f;
    e.burstCount[2] = 7;
    const std::vector<uint8_t> bytes = Write(e);
    // enabled+align, type, rate (4 + 44 + 44 + 4), 4 counts, 4 times, count byte + align.
    EXPECT_EQ(bytes.size(), 4u + 4u + 96u + 8u + 16u + 4u);
    EmissionModule back;
    Read(bytes, back);
    EXPECT_EQ(back.rate.scalar, 0.0f);
    // Limited to the table's size, so that a loop over the used bursts stays inside the arrays
    // whatever count was stored.
    EXPECT_EQ(back.burstCountUsed, EmissionModule::kMaxBursts);
    EXPECT_EQ(back.burstTime[1], 0.0f);
    EXPECT_EQ(back.burstCount[2], 7);
}

TEST(ClampVelocityModule, DampsTheExcessSpeed) {
    struct Case {
        float dampen;
        std::vector<float> speeds; // after each update
    };
    // An update keeps (1 - dampen) of the speed above the limit of 5. From 8 at dampen 0.5 that is
    // 5 + 3 * 0.5 = 6.5, then 5 + 1.5 * 0.5 = 5.75. Dampen 1 cuts to the limit at once and dampen
    // 0 changes nothing.
    const Case cases[] = {{1.0f, {5.0f, 5.0f}}, {0.5f, {6.5f, 5.75f}}, {0.0f, {8.0f, 8.0f}}};
    ParticleSystemSettings s;
    ParticleSystemRuntime rt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dampen);
        ClampVelocityModule m;
        m.magnitude.scalar = 5.0f;
        m.dampen = c.dampen;
        ParticleArrays p;
        p.Resize(1);
        p.startLifetime[0] = 1.0f;
        p.lifetime[0] = 0.5f;
        p.randomSeed[0] = 3;
        // Speed 8 in all, part of it animated.
        p.velocity[0] = Vector3f(0.0f, 6.0f, 0.0f);
        // The limit applies to the sum of both velocities, 6 + 2 = 8. The tests check the sum too,
        // since a check of `velocity` alone would miss the animated part.
        p.animatedVelocity[0] = Vector3f(0.0f, 2.0f, 0.0f);
        for (float want : c.speeds) {
            m.Update(s, rt, p, 0, 1);
            EXPECT_NEAR(p.velocity[0].y + p.animatedVelocity[0].y, want, 1e-5f);
        }
    }
    // At rest the total stays zero.
    ClampVelocityModule m;
    m.magnitude.scalar = 5.0f;
    ParticleArrays p;
    p.Resize(1);
    p.startLifetime[0] = 1.0f;
    p.lifetime[0] = 1.0f;
    p.randomSeed[0] = 0;
    p.velocity[0] = Vector3f::zero();
    p.animatedVelocity[0] = Vector3f(1e-6f, 0, 0);
    m.Update(s, rt, p, 0, 1);
    // A total this small counts as rest and becomes exactly zero. The stored velocity is the new
    // total less the animated part, 0 - 1e-6, so it cancels that part.
    EXPECT_EQ(p.velocity[0], Vector3f(-1e-6f, 0, 0));
}

namespace {
// A straight curve from (0, from) to (1, to), held beyond its ends.
void Straight(AnimationCurve& curve, float from, float to) {
    Keyframe keys[2] = {Keyframe(0.0f, from), Keyframe(1.0f, to)};
    // Giving both keys the slope of the line between them, over a time of 1, makes the Hermite
    // segment straight. The halfway value is then exactly the mean of `from` and `to`.
    keys[0].inSlope = keys[0].outSlope = keys[1].inSlope = keys[1].outSlope = to - from;
    curve.Assign(keys, keys + 2);
    curve.m_PreInfinity = kCurveWrapClamp;
    curve.m_PostInfinity = kCurveWrapClamp;
}
} // namespace

TEST(ClampVelocityModule, TheSpeedLimitFollowsTheCurveState) {
    // Half-way through its life, scalar 2: the upper curve reads 2 * 4 = 8, the lower 2 * 2 = 4;
    // their first keys would give 4 and 2. The particle moves at 20 and dampen is 1, so it
    // leaves at the limit.
    const uint32_t seed = 7;
    // The same draw the module makes for this particle: its seed shifted by the module's own
    // constant. The limits of the random cases below are computed from it.
    const float r = ParticleRandom(seed + ClampVelocityModule::kRandomConstant, 1);
    const struct {
        int16_t state;
        bool fast;
        float limit;
    } cases[] = {
        {MinMaxCurve::kConstant, true, 2.0f},
        {MinMaxCurve::kCurve, true, 8.0f},
        {MinMaxCurve::kCurve, false, 8.0f},
        {MinMaxCurve::kRandomBetweenCurves, true, (1.0f - r) * 4.0f + r * 8.0f},
        {MinMaxCurve::kRandomBetweenCurves, false, r * 8.0f + (1.0f - r) * 4.0f},
        // Between constants the fast form blends the two curves over the age, and without it
        // only the upper curve counts.
        {MinMaxCurve::kRandomBetweenConstants, true, (1.0f - r) * 4.0f + r * 8.0f},
        {MinMaxCurve::kRandomBetweenConstants, false, 8.0f},
    };
    ParticleSystemSettings s;
    ParticleSystemRuntime rt;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << (c.fast ? " fast" : " curves"));
        ClampVelocityModule m;
        m.magnitude.scalar = 2.0f;
        m.magnitude.minMaxState = c.state;
        Straight(m.magnitude.maxCurve, 2.0f, 6.0f);
        Straight(m.magnitude.minCurve, 1.0f, 3.0f);
        // The fast form is really built in each case before the flag is overwritten, so the flag
        // alone decides which way of evaluating is tested and the fast cases do not run on stale
        // data.
        ASSERT_TRUE(m.magnitude.BuildFastForm(2.0f, c.state));
        m.magnitude.fastFormValid = c.fast;
        ParticleArrays p;
        p.Resize(1);
        // One second left of two puts the particle at half its life, where the upper curve reads 4
        // and the lower one 2 before the scalar is applied.
        p.startLifetime[0] = 2.0f;
        p.lifetime[0] = 1.0f;
        p.randomSeed[0] = seed;
        p.velocity[0] = Vector3f(0.0f, 0.0f, 15.0f);
        p.animatedVelocity[0] = Vector3f(0.0f, 0.0f, 5.0f);
        m.Update(s, rt, p, 0, 1);
        // The particle starts at 15 + 5 = 20, above all the limits in the table, so the speed left
        // after the update is the limit itself.
        EXPECT_NEAR(p.velocity[0].z + p.animatedVelocity[0].z, c.limit, 1e-4f);
        EXPECT_EQ(p.velocity[0].x, 0.0f);
    }
}

TEST(ModuleSpace, MatricesConvertOnlyWhenTheSpacesDiffer) {
    // A quarter turn about z: local +x is world +y.
    Matrix4x4f localToWorld;
    // The translation is there on purpose: velocities and forces are directions, so it must not
    // show up in the converted values.
    localToWorld.SetTR(Vector3f(4.0f, 5.0f, 6.0f),
                       Quaternionf(0.0f, 0.0f, 0.70710678f, 0.70710678f));
    const Vector3f local(1.0f, 0.0f, 0.0f), world(0.0f, 1.0f, 0.0f);
    const struct {
        bool simulationInWorld, moduleInWorld, convert;
        Vector3f in, out; // what the single matrix (and `first`) makes of `in`
    } cases[] = {
        {false, false, false, local, local},
        {true, true, false, local, local},
        {true, false, true, local, world}, // module values in local space, simulated in world
        {false, true, true, world, local}, // module values in world space, simulated locally
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "simulation in world " << c.simulationInWorld
                                        << ", module in world " << c.moduleInWorld);
        Matrix4x4f one, first, second;
        // The return value tells the caller whether a conversion is needed at all; the matrix is
        // filled in either case.
        EXPECT_EQ(GetModuleSpaceMatrix(one, c.simulationInWorld, c.moduleInWorld, localToWorld),
                  c.convert);
        EXPECT_EQ(GetModuleSpaceMatrices(first, second, c.simulationInWorld, c.moduleInWorld,
                                         localToWorld),
                  c.convert);
        // The single matrix and the first of the pair must do the same conversion, from module
        // space to simulation space.
        for (const Vector3f& got : {one.MultiplyVector3(c.in), first.MultiplyVector3(c.in)}) {
            EXPECT_NEAR(got.x, c.out.x, 1e-5f);
            EXPECT_NEAR(got.y, c.out.y, 1e-5f);
            EXPECT_NEAR(got.z, c.out.z, 1e-5f);
        }
        // `second` brings the value back.
        const Vector3f back = second.MultiplyVector3(first.MultiplyVector3(c.in));
        EXPECT_NEAR(back.x, c.in.x, 1e-5f);
        EXPECT_NEAR(back.y, c.in.y, 1e-5f);
        EXPECT_NEAR(back.z, c.in.z, 1e-5f);
        // MultiplyVector3 ignores translation, so a leftover (4, 5, 6) would go unnoticed above.
        // Sending the origin through MultiplyPoint3 reveals it.
        if (!c.convert) {
            // Identity, translation included.
            EXPECT_EQ(one.MultiplyPoint3(Vector3f::zero()), Vector3f::zero());
            EXPECT_EQ(second.MultiplyPoint3(Vector3f::zero()), Vector3f::zero());
        }
    }
}

TEST(ClampVelocityModule, SeparateAxesAndValidation) {
    ParticleSystemSettings s;
    ParticleSystemRuntime rt;
    ClampVelocityModule m;
    m.separateAxis = true;
    ParticleArrays p;
    p.Resize(1);
    p.startLifetime[0] = 1.0f;
    p.lifetime[0] = 1.0f;
    p.randomSeed[0] = 9;
    p.velocity[0] = Vector3f(3.0f, -2.0f, 0.5f);
    p.animatedVelocity[0] = Vector3f::zero();
    m.Update(s, rt, p, 0, 1);
    // Each axis is limited by its size and keeps its sign: 3 becomes 1, -2 becomes -1, and 0.5 is
    // already within the limit.
    EXPECT_EQ(p.velocity[0], Vector3f(1.0f, -1.0f, 0.5f));

    // A world-space limit on a local system turned a quarter round z.
    m.inWorldSpace = true;
    // The two limits differ widely so that the axes cannot be mixed up. If the local x velocity
    // were checked against the x limit of 100, it would stay at 3.
    m.x.scalar = 100.0f;
    m.y.scalar = 1.0f;
    const Quaternionf quarter(0.0f, 0.0f, 0.70710678f, 0.70710678f);
    rt.localToWorld.SetTR(Vector3f(0, 0, 0), quarter);
    p.velocity[0] = Vector3f(3.0f, 0.0f, 0.0f); // world +y: limited to 1
    m.Update(s, rt, p, 0, 1);
    // The limited velocity is turned back into local space, so the world y speed of 1 appears on
    // local x.
    EXPECT_NEAR(p.velocity[0].x, 1.0f, 1e-5f);

    ClampVelocityModule stored;
    stored.x.scalar = -2.0f;
    stored.dampen = 3.0f;
    ClampVelocityModule back;
    Read(Write(stored), back);
    // A negative limit is read as 0 and a dampen of 3 as 1, the largest share of the excess that
    // can be removed.
    EXPECT_EQ(back.x.scalar, 0.0f);
    EXPECT_EQ(back.dampen, 1.0f);
}

namespace {
// One particle at age `age` of a lifetime `life`, at rest at the origin.
void OneParticle(ParticleArrays& p, float life, float age, uint32_t seed = 5) {
    p.Resize(1);
    p.position[0] = p.velocity[0] = p.animatedVelocity[0] = Vector3f::zero();
    p.startLifetime[0] = life;
    // The array holds the time left and not the age: life 5 at age 1.25 is stored as 3.75.
    p.lifetime[0] = life - age;
    p.randomSeed[0] = seed;
    p.rotation[0] = 0.0f;
}
} // namespace

TEST(VelocityModule, AddsTheCurveVelocityInTheModuleSpace) {
    ParticleSystemSettings s;
    ParticleSystemRuntime rt;
    VelocityModule m;
    m.x.scalar = 0.0f;
    m.y.scalar = 2.0f;
    m.z.scalar = 0.0f;
    ParticleArrays p;
    OneParticle(p, 1.0f, 0.3f);
    m.Update(s, rt, p, 0, 1);
    // The result goes into the animated velocity and leaves `velocity` alone. It is the curve's
    // value itself, not multiplied by a step length.
    EXPECT_EQ(p.animatedVelocity[0], Vector3f(0, 2, 0));

    // World-space (1, 0, 0) in a local simulation turned a quarter round y.
    m.inWorldSpace = true;
    m.x.scalar = 1.0f;
    m.y.scalar = 0.0f;
    const Quaternionf quarter(0.0f, 0.70710678f, 0.0f, 0.70710678f);
    rt.localToWorld.SetTR(Vector3f(0, 0, 0), quarter);
    // Sets the particle back, so that the (0, 2, 0) from the first part is not in the result.
    OneParticle(p, 1.0f, 0.3f);
    m.Update(s, rt, p, 0, 1);
    // The local x axis points to world -z, so world +x is local +z.
    EXPECT_NEAR(p.animatedVelocity[0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.animatedVelocity[0].z, 1.0f, 1e-5f);
}

TEST(ForceModule, AccumulatesAndRandomizesPerFrameOnlyWhenAsked) {
    ParticleSystemSettings s;
    ParticleSystemRuntime rt;
    ForceModule m;
    m.x.scalar = 0.0f;
    m.y.scalar = 2.0f;
    m.z.scalar = 0.0f;
    ParticleArrays p;
    OneParticle(p, 10.0f, 0.0f);
    m.Update(s, rt, p, 0, 1, 0.5f);
    // Unlike the velocity module, a force changes `velocity` itself and is scaled by the step: 2 *
    // 0.5 = 1, and the second step adds another 1.
    EXPECT_EQ(p.velocity[0].y, 1.0f);
    m.Update(s, rt, p, 0, 1, 0.5f);
    EXPECT_EQ(p.velocity[0].y, 2.0f);

    // A flat curve at 0 and one at 10 make the force ten times the random factor, so a changed
    // draw shows directly in the velocity.
    const Keyframe zero[2] = {Keyframe(0, 0), Keyframe(1, 0)};
    const Keyframe ten[2] = {Keyframe(0, 10), Keyframe(1, 10)};
    m.y.minMaxState = MinMaxCurve::kRandomBetweenConstants;
    m.y.scalar = 1.0f;
    m.y.minCurve.Assign(zero, zero + 2);
    m.y.maxCurve.Assign(ten, ten + 2);
    // Runs four single updates, each on a fresh particle with the same seed and age. A difference
    // between the results can then come only from drawing anew per frame.
    auto forces = [&](bool perFrame) {
        m.randomizePerFrame = perFrame;
        std::vector<float> out;
        for (int i = 0; i < 4; ++i) {
            OneParticle(p, 10.0f, 0.0f);
            m.Update(s, rt, p, 0, 1, 1.0f);
            out.push_back(p.velocity[0].y);
        }
        return out;
    };
    const std::vector<float> fixed = forces(false);
    for (float f : fixed)
        EXPECT_EQ(f, fixed[0]);
    const std::vector<float> varying = forces(true);
    // Asks for one difference among neighbours and not for all values to differ, so two equal
    // draws in a row do not fail the test.
    EXPECT_TRUE(varying[0] != varying[1] || varying[1] != varying[2]);
}

// Constant forces take one vector for all particles: the same bytes as the per-particle form,
// here reached through a random blend of two equal constants in the space-converting case.
TEST(ForceModule, ConstantForcesMatchThePerParticleForm) {
    ParticleSystemSettings s;
    s.moveWithTransform = true;
    ParticleSystemRuntime rt;
    rt.localToWorld.SetIdentity();
    // The matrix is written entry by entry to get exact zeros and ones; a quaternion with 0.7071
    // in it would bring in rounding.
    rt.localToWorld.Get(0, 0) = 0.0f; // a quarter turn about y
    rt.localToWorld.Get(0, 2) = 1.0f;
    rt.localToWorld.Get(2, 0) = -1.0f;
    rt.localToWorld.Get(2, 2) = 0.0f;
    const float values[3] = {0.3f, -9.81f, 1.7f};
    ForceModule constant, blended;
    MinMaxCurve* axes[2][3] = {{&constant.x, &constant.y, &constant.z},
                               {&blended.x, &blended.y, &blended.z}};
    for (int a = 0; a < 3; ++a) {
        axes[0][a]->scalar = values[a];
        // Both curves are flat at the same value, so the blend equals the constant whatever random
        // factor is drawn, although the module takes the per-particle path.
        const Keyframe key[2] = {Keyframe(0, values[a]), Keyframe(1, values[a])};
        axes[1][a]->minMaxState = MinMaxCurve::kRandomBetweenConstants;
        axes[1][a]->scalar = 1.0f;
        axes[1][a]->minCurve.Assign(key, key + 2);
        axes[1][a]->maxCurve.Assign(key, key + 2);
    }
    for (ForceModule* m : {&constant, &blended})
        m->inWorldSpace = true;
    ParticleArrays a, b;
    OneParticle(a, 10.0f, 0.0f);
    OneParticle(b, 10.0f, 0.0f);
    for (int step = 0; step < 3; ++step) {
        constant.Update(s, rt, a, 0, 1, 0.02f);
        blended.Update(s, rt, b, 0, 1, 0.02f);
    }
    // Compares bit for bit. A float comparison would accept 0 and -0 as equal and hide a
    // difference between the two forms.
    EXPECT_EQ(std::memcmp(&a.velocity[0], &b.velocity[0], sizeof(Vector3f)), 0);
    // Guards against both results being zero. The turn brings the z force of 1.7 onto x, giving a
    // size of 1.7 * 3 * 0.02 = 0.102.
    EXPECT_NE(a.velocity[0].x, 0.0f);
}

TEST(ForceModule, ClosedFormMatchesSteppedSimulation) {
    // Constant acceleration a: the rebuild adds 0.5 a age^2 to the position and a age to
    // the velocity; small steps of the incremental update come to the same.
    ParticleSystemSettings s;
    ParticleSystemRuntime rt;
    ForceModule m;
    m.x.scalar = 0.0f;
    m.y.scalar = 3.0f;
    m.z.scalar = 0.0f;
    for (MinMaxCurve* c : {&m.x, &m.y, &m.z})
        c->fastFormValid = c->BuildFastForm(c->scalar, c->minMaxState);
    const float life = 4.0f, age = 1.5f;
    ParticleArrays rebuilt;
    OneParticle(rebuilt, life, age);
    // Computes the state from the age in one go instead of stepping: with a = 3 and age 1.5, the
    // position is 0.5 * 3 * 2.25 = 3.375 and the velocity 4.5.
    m.UpdateProcedural(s, rt, rebuilt);
    EXPECT_NEAR(rebuilt.position[0].y, 0.5f * 3.0f * age * age, 1e-4f);
    EXPECT_NEAR(rebuilt.velocity[0].y, 3.0f * age, 1e-4f);

    ParticleArrays stepped;
    OneParticle(stepped, life, 0.0f);
    const int steps = 1500;
    const float step = age / steps;
    for (int i = 0; i < steps; ++i) {
        m.Update(s, rt, stepped, 0, 1, step);
        stepped.lifetime[0] -= step;
        // The velocity is already that of the step's end, so the position runs ahead by about half
        // a step: 3 * 1.5 * 0.001 / 2 = 0.00225. The tolerance of 5e-3 leaves room for it.
        stepped.position[0] = stepped.position[0] + stepped.velocity[0] * step;
    }
    EXPECT_NEAR(stepped.position[0].y, rebuilt.position[0].y, 5e-3f);
    EXPECT_NEAR(stepped.velocity[0].y, rebuilt.velocity[0].y, 1e-3f);

    // A curved acceleration through the piecewise forms agrees with the fast forms.
    Keyframe ramp[3] = {Keyframe(0, 0), Keyframe(0.5f, 2), Keyframe(1, 1)};
    m.y.maxCurve.Assign(ramp, ramp + 3);
    m.y.minMaxState = MinMaxCurve::kCurve;
    // Has to be built again after the keys and the state changed, or the fast form would still
    // describe the constant force.
    m.y.fastFormValid = m.y.BuildFastForm(m.y.scalar, m.y.minMaxState);
    ASSERT_TRUE(m.y.fastFormValid);
    ParticleArrays fast, piecewise;
    OneParticle(fast, life, age);
    OneParticle(piecewise, life, age);
    m.UpdateProcedural(s, rt, fast);
    // Clearing the flag sends the same curve through the piecewise forms, so both ways are
    // compared on identical input.
    m.y.fastFormValid = false;
    m.UpdateProcedural(s, rt, piecewise);
    EXPECT_NEAR(fast.position[0].y, piecewise.position[0].y, 1e-4f);
    EXPECT_NEAR(fast.velocity[0].y, piecewise.velocity[0].y, 1e-4f);
}

TEST(VelocityModule, ClosedFormMovesByTheIntegral) {
    ParticleSystemSettings s;
    ParticleSystemRuntime rt;
    VelocityModule m;
    m.x.scalar = 0.0f;
    m.y.scalar = 2.0f;
    m.z.scalar = 0.0f;
    for (MinMaxCurve* c : {&m.x, &m.y, &m.z})
        c->fastFormValid = c->BuildFastForm(c->scalar, c->minMaxState);
    ParticleArrays p;
    OneParticle(p, 5.0f, 1.25f);
    m.UpdateProcedural(s, rt, p);
    // The position takes the integral of the curve up to the particle's age, 2 * 1.25 = 2.5, while
    // the animated velocity takes the curve's current value.
    EXPECT_NEAR(p.position[0].y, 2.0f * 1.25f, 1e-5f);
    EXPECT_EQ(p.animatedVelocity[0], Vector3f(0, 2, 0));
    Vector3f lo, hi;
    Matrix4x4f world;
    world.SetIdentity();
    m.CalculateProceduralBounds(lo, hi, world, 5.0f);
    // Over the full lifetime of 5 a speed of 2 covers 10 units. The lower bound stays at 0, since
    // the particle starts there and never moves down.
    EXPECT_NEAR(hi.y, 10.0f, 1e-4f);
    EXPECT_EQ(lo.y, 0.0f);
}

namespace {
// n particles as the initial module leaves them: at the origin, direction +z, speed 1.
void Fresh(ParticleArrays& p, uint32_t n) {
    p.Resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        p.position[i] = Vector3f::zero();
        p.velocity[i] = Vector3f(0, 0, 1);
    }
}
float Len(const Vector3f& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
} // namespace

TEST(ShapeModule, ConeDirectionsFollowTheStartPoint) {
    ShapeModule m;
    ParticleSystemRuntime rt;
    Matrix4x4f identity;
    identity.SetIdentity();
    ParticleArrays p;
    Fresh(p, 200);
    m.Start(rt, p, identity, 0);
    const float sin25 = std::sin(25.0f / 360.0f * 6.28318530718f);
    for (uint32_t i = 0; i < 200; ++i) {
        const Vector3f& pos = p.position[i];
        const Vector3f& v = p.velocity[i];
        EXPECT_EQ(pos.z, 0.0f);
        const float rho = std::sqrt(pos.x * pos.x + pos.y * pos.y);
        EXPECT_LE(rho, 1.0f + 1e-5f);
        EXPECT_NEAR(Len(v), 1.0f, 1e-5f); // the speed stays
        // Leaving at an angle that grows with the distance from the centre: 25 degrees at
        // the rim, along z at the centre.
        const float sideways = std::sqrt(v.x * v.x + v.y * v.y);
        // The direction has sin25 * rho sideways and cos25 along z, scaled to length 1; 1 - sin25
        // * sin25 is the square of cos25. At rho = 1 this gives sin25, about 0.423, at rho = 0.5
        // about 0.227 and at the centre 0.
        const float want = sin25 * rho / std::sqrt(sin25 * sin25 * rho * rho + (1 - sin25 * sin25));
        EXPECT_NEAR(sideways, want, 1e-4f);
    }
}

TEST(ShapeModule, KindsKeepTheirPlaces) {
    struct Case {
        int type;
        bool randomDirection;
    };
    for (const Case& c :
         {Case{ShapeModule::kHemiSphere, false}, Case{ShapeModule::kHemiSphereShell, true},
          Case{ShapeModule::kBox, false}, Case{ShapeModule::kSphere, false},
          Case{ShapeModule::kConeVolume, false}}) {
        SCOPED_TRACE(c.type);
        ShapeModule m;
        m.type = c.type;
        m.randomDirection = c.randomDirection;
        // Differs from the y size so that swapped axes would show: the box is centred, so x stays
        // within 4 / 2 = 2 and y within 0.5.
        m.boxX = 4.0f;
        ParticleSystemRuntime rt;
        Matrix4x4f identity;
        identity.SetIdentity();
        ParticleArrays p;
        // Requested so that Start also fills the rotation axes, which must have length 1 for all
        // the kinds tested.
        p.EnsureAxisOfRotation();
        Fresh(p, 100);
        m.Start(rt, p, identity, 0);
        for (uint32_t i = 0; i < 100; ++i) {
            const Vector3f& pos = p.position[i];
            EXPECT_NEAR(Len(p.axisOfRotation[i]), 1.0f, 1e-4f);
            // The shell case also asks for random directions; that may change where particles fly,
            // but not the half in which they start.
            if (c.type == ShapeModule::kHemiSphere || c.type == ShapeModule::kHemiSphereShell) {
                EXPECT_GE(pos.z, 0.0f);
            }
            if (c.type == ShapeModule::kBox) {
                EXPECT_EQ(p.velocity[i], Vector3f(0, 0, 1));
                EXPECT_LE(std::fabs(pos.x), 2.0f);
                EXPECT_LE(std::fabs(pos.y), 0.5f);
            }
            if (c.type == ShapeModule::kSphere) {
                EXPECT_LE(Len(pos), 1.0f + 1e-5f);
            }
            if (c.type == ShapeModule::kConeVolume) {
                EXPECT_GE(pos.z, 0.0f);
                // The volume cone places particles along its whole length, which is 5 by default,
                // unlike the plain cone, whose particles start at z = 0.
                EXPECT_LE(pos.z, 5.0f + 1e-4f);
            }
        }
    }
}

TEST(ShapeModule, SameSeedSamePlacesAndValidation) {
    ParticleSystemSettings s;
    s.randomSeed = 42;
    ShapeModule a, b;
    a.type = b.type = ShapeModule::kSphere;
    // The shape has a generator of its own, apart from the initial module's, so it has to be
    // seeded as well before Start for the places to repeat.
    a.Reseed(s);
    b.Reseed(s);
    ParticleSystemRuntime rt;
    Matrix4x4f identity;
    identity.SetIdentity();
    ParticleArrays pa, pb;
    Fresh(pa, 20);
    Fresh(pb, 20);
    a.Start(rt, pa, identity, 0);
    b.Start(rt, pb, identity, 0);
    for (uint32_t i = 0; i < 20; ++i)
        EXPECT_EQ(pa.position[i], pb.position[i]);

    ShapeModule v;
    v.angle = 120.0f;
    v.radius = 0.0f;
    v.type = 12;
    v.boxX = NAN;
    // Brings each value to the nearest end of its range: the angle from 120 to 90, the radius from
    // 0 to 0.01 and the type from 12 to 9. NaN in a box size becomes 0.
    v.Validate();
    EXPECT_EQ(v.angle, 90.0f);
    EXPECT_EQ(v.radius, 0.01f);
    EXPECT_EQ(v.type, 9);
    EXPECT_EQ(v.boxX, 0.0f);

    // The mesh kind without a mesh leaves the initial module's values.
    ShapeModule mesh;
    mesh.type = ShapeModule::kMeshShape;
    ParticleArrays pm;
    Fresh(pm, 3);
    mesh.Start(rt, pm, identity, 0);
    EXPECT_EQ(pm.position[2], Vector3f::zero());
    EXPECT_EQ(pm.velocity[2], Vector3f(0, 0, 1));
}

TEST(ShapeModule, ProceduralBoundsCoverTheCone) {
    ShapeModule m; // cone, radius 1, 25 degrees
    Vector3f lo, hi;
    m.CalculateProceduralBounds(lo, hi, Vector3f(1, 1, 1), 0.0f, 10.0f);
    const float sinA = std::sin(25.0f / 360.0f * 6.28318530718f);
    // A particle at the rim, 1 from the axis, travels 10 units at 25 degrees and gets 1 + 10 *
    // 0.4226, about 5.23, from the centre. One on the axis goes straight up, hence the full 10 for
    // z.
    EXPECT_NEAR(hi.x, 1.0f + 10.0f * sinA, 1e-4f);
    EXPECT_NEAR(lo.x, -1.0f - 10.0f * sinA, 1e-4f);
    EXPECT_NEAR(hi.z, 10.0f, 1e-4f);
    EXPECT_EQ(lo.z, 0.0f);
}

namespace {

// A wind zone of fixed values, listed while it lives.
struct TestWindZone : WindZoneLink {
    TestWindZone(int32_t mode, Vector3f position, Vector3f direction, float radius, float main) {
        state.mode = mode;
        state.position = position;
        state.direction = direction;
        state.radius = radius;
        state.windMain = main;
        // Added after the state is filled in, so that a listed zone can be asked for its state at
        // any time. There is no matching removal here: the base link takes the zone off the list
        // when it is destroyed.
        GetWindZones().Add(*this);
    }
    WindZoneState GetWindZoneState() const override { return state; }
    WindZoneState state;
};

// Runs one external-forces update of `step` over particles at `positions` (at rest) inside
// bounds [boundsMin, boundsMax]; returns their velocities.
std::vector<Vector3f> Push(ExternalForcesModule& m, const std::vector<Vector3f>& positions,
                           Vector3f boundsMin, Vector3f boundsMax, float step,
                           const Matrix4x4f* localToWorld = nullptr) {
    ParticleSystemSettings s;
    ParticleSystemRuntime rt;
    // Without a matrix the runtime keeps its default one.
    if (localToWorld != nullptr)
        rt.localToWorld = *localToWorld;
    rt.boundsMin = boundsMin;
    rt.boundsMax = boundsMax;
    ParticleArrays p;
    p.Resize(uint32_t(positions.size()));
    for (size_t i = 0; i < positions.size(); ++i) {
        p.position[i] = positions[i];
        p.velocity[i] = p.animatedVelocity[i] = Vector3f::zero();
    }
    // The three calls belong together in this order: the first puts the wind zones into the
    // runtime for the update to read, and the last takes them out again. The checks after them
    // make sure that no pointer to the zones is left behind.
    m.PrepareUpdate(s, rt);
    m.Update(s, rt, p, 0, p.GetCount(), step);
    m.FinishUpdate(rt);
    EXPECT_EQ(rt.windZones, nullptr);
    EXPECT_EQ(rt.windZoneCount, 0);
    std::vector<Vector3f> out;
    for (uint32_t i = 0; i < p.GetCount(); ++i)
        out.push_back(p.velocity[i]);
    return out;
}

void ExpectNear(const Vector3f& a, const Vector3f& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

} // namespace

TEST(ExternalForcesModule, NoZoneChangesNothing) {
    // The zone list is global, so a zone left over from another test would spoil this one; it is
    // checked before anything else.
    ASSERT_TRUE(GetWindZones().IsEmpty());
    ExternalForcesModule m;
    const auto v =
        Push(m, {Vector3f(1, 2, 3)}, Vector3f(-10, -10, -10), Vector3f(10, 10, 10), 0.02f);
    EXPECT_EQ(v[0], Vector3f::zero());
}

TEST(ExternalForcesModule, SphericalZoneDrawsTowardsItsCentreFadingToItsRadius) {
    const TestWindZone zone(1, Vector3f(0, 0, 0), Vector3f(0, 0, 1), 10.0f, 5.0f);
    ExternalForcesModule m;
    const float step = 0.02f;
    // At 5 units, (1 - 0.5^2) of the strength; at the centre and at or past the radius none.
    const auto v = Push(m,
                        {Vector3f(5, 0, 0), Vector3f(0, 0, 0), Vector3f(0, -10, 0),
                         Vector3f(0, 0, 12), Vector3f(0, 3, 4)},
                        Vector3f(-20, -20, -20), Vector3f(20, 20, 20), step);
    // At half the radius, 1 - 0.25 = 0.75 of the strength is left: 5 * 0.75 * 0.02 = 0.075,
    // directed at the centre and so along -x.
    ExpectNear(v[0], Vector3f(-5.0f * 0.75f * step, 0, 0));
    // At the centre there is no direction to pull in. Normalizing a zero vector could give NaN, so
    // the exact zero matters.
    EXPECT_EQ(v[1], Vector3f::zero());
    ExpectNear(v[2], Vector3f::zero());
    ExpectNear(v[3], Vector3f::zero());
    // (0, 3, 4) is also 5 units away, so it gets the same strength, split by its unit direction
    // (0, 0.6, 0.8) turned round.
    ExpectNear(v[4], Vector3f(0, -0.6f, -0.8f) * (5.0f * 0.75f * step));

    // The multiplier scales the strength.
    m.multiplier = 2.0f;
    const auto doubled =
        Push(m, {Vector3f(5, 0, 0)}, Vector3f(-20, -20, -20), Vector3f(20, 20, 20), step);
    ExpectNear(doubled[0], Vector3f(-10.0f * 0.75f * step, 0, 0));
}

TEST(ExternalForcesModule, SphereThatMissesTheBoundsHasNoEffect) {
    const TestWindZone zone(1, Vector3f(0, 0, 0), Vector3f(0, 0, 1), 10.0f, 5.0f);
    ExternalForcesModule m;
    // The particle is inside the sphere, but the bounds the test uses lie beyond it.
    const auto v = Push(m, {Vector3f(5, 0, 0)}, Vector3f(11, -1, -1), Vector3f(13, 1, 1), 0.02f);
    EXPECT_EQ(v[0], Vector3f::zero());
    // These bounds begin at x = 9, inside the radius of 10, where the first ones began at 11. The
    // particle is the same, so the bounds alone decide.
    const auto reached =
        Push(m, {Vector3f(5, 0, 0)}, Vector3f(9, -1, -1), Vector3f(13, 1, 1), 0.02f);
    EXPECT_LT(reached[0].x, 0.0f);
}

TEST(ExternalForcesModule, DirectionalZonePushesAlongItsDirectionInTheSimulationSpace) {
    // A scaled z column pushes proportionally harder.
    const TestWindZone zone(0, Vector3f(100, 0, 0), Vector3f(2, 0, 0), 1.0f, 3.0f);
    // Another mode is ignored.
    const TestWindZone other(7, Vector3f(0, 0, 0), Vector3f(0, 1, 0), 100.0f, 50.0f);
    ExternalForcesModule m;
    const float step = 0.5f;
    const auto world = Push(m, {Vector3f(0, 0, 0), Vector3f(40, 40, 40)}, Vector3f(0, 0, 0),
                            Vector3f(1, 1, 1), step);
    // Directional zones ignore position, radius and bounds.
    ExpectNear(world[0], Vector3f(3.0f, 0, 0));
    // The push is direction times strength times step, 2 * 3 * 0.5 = 3. It is the same for the
    // particle 40 units out on each axis, outside the given bounds.
    ExpectNear(world[1], Vector3f(3.0f, 0, 0));

    // A local simulation under a quarter turn about y: world +x is local +z.
    Matrix4x4f turned;
    // The translation of 7 must have no effect, as wind is converted as a direction.
    turned.SetTR(Vector3f(7, 0, 0), Quaternionf(0.0f, 0.70710678f, 0.0f, 0.70710678f));
    const auto local =
        Push(m, {Vector3f(0, 0, 0)}, Vector3f(0, 0, 0), Vector3f(1, 1, 1), step, &turned);
    ExpectNear(local[0], Vector3f(0, 0, 3.0f));
}

TEST(ExternalForcesModule, TransferRoundTrip) {
    ExternalForcesModule m;
    m.enabled = true;
    m.multiplier = 2.5f;
    const std::vector<uint8_t> bytes = Write(m);
    // "enabled", padding to 4, "multiplier".
    ASSERT_EQ(bytes.size(), 8u);
    EXPECT_EQ(bytes[0], 1);
    float multiplier = 0.0f;
    // The float is copied out because a cast of the byte pointer would break the aliasing rules.
    std::memcpy(&multiplier, bytes.data() + 4, 4);
    EXPECT_EQ(multiplier, 2.5f);
    ExternalForcesModule back;
    Read(bytes, back);
    EXPECT_TRUE(back.enabled);
    EXPECT_EQ(back.multiplier, 2.5f);
}

TEST(ExternalForcesModule, AStoredMultiplierThatIsNotFiniteReadsAsOne) {
    const float bad[] = {std::nanf(""), INFINITY, -INFINITY};
    for (float v : bad) {
        SCOPED_TRACE(v);
        ExternalForcesModule m;
        m.multiplier = v;
        const std::vector<uint8_t> bytes = Write(m);
        ExternalForcesModule back;
        // A value that is neither the default nor the expected 1, so the result has to come from
        // the read.
        back.multiplier = 7.0f;
        Read(bytes, back);
        EXPECT_EQ(back.multiplier, 1.0f);
    }
}

TEST(WindZones, ZonesLeaveTheListWhenDestroyed) {
    {
        const TestWindZone a(0, Vector3f::zero(), Vector3f(0, 0, 1), 1.0f, 1.0f);
        const TestWindZone b(1, Vector3f::zero(), Vector3f(0, 0, 1), 1.0f, 1.0f);
        const WindZones& zones = GetWindZones();
        // The zones stand in the order they were added. The last one links to the End marker and
        // not to null, so a walk over the list has to stop at End.
        ASSERT_EQ(zones.First(), &a);
        ASSERT_EQ(zones.First()->next, &b);
        ASSERT_EQ(zones.First()->next->next, zones.End());
    }
    // Both zones went out of scope at the brace above, and the list must not keep links to them.
    EXPECT_TRUE(GetWindZones().IsEmpty());
}

namespace {

// Little-endian stream bytes built by hand from the documented layouts.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& U8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    // Writes the low byte first: 77 becomes 4D 00 00 00. The value is made unsigned before the
    // shift, so negative numbers such as -3 give their two's complement bytes.
    Bytes& I32(int32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    // Takes the float's bits unchanged and writes them as an integer, so the bytes are exact and
    // no value is converted.
    Bytes& F32(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        return I32(int32_t(u));
    }
    // Pads to a multiple of 4 counted from the start of the stream. After U8(1) it adds three
    // zeros; when the size already fits it adds nothing.
    Bytes& Align() {
        while (b.size() % 4 != 0)
            b.push_back(0);
        return *this;
    }
    // A reference written without file remapping: instance ID, then 0.
    Bytes& Ref(int32_t id) { return I32(id).I32(0); }
};

} // namespace

TEST(ShapeModule, StreamLayoutAndValidationOnRead) {
    ShapeModule m;
    m.type = ShapeModule::kBox;
    m.radius = 2.0f;
    m.angle = 30.0f;
    m.length = 4.0f;
    m.boxX = 1.5f;
    m.boxY = 2.5f;
    m.boxZ = 3.5f;
    m.placementMode = 1;
    m.mesh = 77;
    m.randomDirection = true;
    // Gives each field a value of its own, so swapped fields would change the bytes. The type
    // appears as 5, the stored number of the box kind, and both flags are padded to 4 bytes.
    const std::vector<uint8_t> expected = Bytes()
                                              .U8(1)
                                              .Align()
                                              .I32(5)
                                              .F32(2.0f)
                                              .F32(30.0f)
                                              .F32(4.0f)
                                              .F32(1.5f)
                                              .F32(2.5f)
                                              .F32(3.5f)
                                              .I32(1)
                                              .Ref(77)
                                              .U8(1)
                                              .Align()
                                              .b;
    EXPECT_EQ(Write(m), expected);
    ShapeModule back;
    Read(expected, back);
    // Writing the module again and comparing the bytes checks all its stored fields at once,
    // without a line for each.
    EXPECT_EQ(Write(back), expected);
    EXPECT_EQ(back.mesh, 77);
    // Out-of-range values come back clamped.
    ShapeModule bad;
    Read(Bytes()
             .U8(1)
             .Align()
             .I32(42)
             .F32(1.0f)
             .F32(120.0f)
             .F32(1.0f)
             .F32(1.0f)
             .F32(1.0f)
             .F32(1.0f)
             .I32(-3)
             .Ref(0)
             .U8(0)
             .Align()
             .b,
         bad);
    // 42 falls to the highest type, 9, the angle of 120 to 90, and the negative placement mode
    // rises to 0.
    EXPECT_EQ(bad.type, 9);
    EXPECT_EQ(bad.angle, 90.0f);
    EXPECT_EQ(bad.placementMode, 0);
}

TEST(CollisionModule, StreamLayoutHasNoPaddingAfterTheMessagesFlag) {
    CollisionModule m;
    m.enabled = true;
    m.type = 1;
    // Each plane gets its own ID, so planes stored in the wrong order or skipped would show.
    for (int i = 0; i < CollisionModule::kMaxPlanes; ++i)
        m.planes[i] = 10 + i;
    m.dampen = 0.25f;
    m.bounce = 0.5f;
    m.energyLossOnCollision = 0.125f;
    m.minKillSpeed = 2.0f;
    m.particleRadius = 0.05f;
    m.collidesWith = 0x00FF00F0u;
    m.quality = 2;
    m.voxelSize = 0.75f;
    m.collisionMessages = true;
    Bytes expected;
    expected.U8(1).Align().I32(1);
    for (int i = 0; i < CollisionModule::kMaxPlanes; ++i)
        expected.Ref(10 + i);
    // The five floats end on a multiple of 4, so this Align adds no bytes; the one after the
    // quality value adds none either.
    expected.F32(0.25f).F32(0.5f).F32(0.125f).F32(2.0f).F32(0.05f).Align();
    expected.I32(0x00FF00F0).I32(2).Align().F32(0.75f).U8(1);
    const std::vector<uint8_t> bytes = Write(m);
    EXPECT_EQ(bytes, expected.b);
    // Everything before the last flag fills whole groups of 4 bytes, so a remainder of 1 proves
    // that the flag is written without padding. Padding it would shift whatever follows the module
    // in a stream.
    EXPECT_EQ(bytes.size() % 4, 1u);
    CollisionModule back;
    Read(bytes, back);
    EXPECT_EQ(Write(back), bytes);
    EXPECT_EQ(back.planes[5], 15);
    EXPECT_EQ(back.collidesWith, 0x00FF00F0u);
}

TEST(SubModule, StreamLayoutIsSixReferencesInKindOrder) {
    SubModule m;
    m.enabled = true;
    // Each kind has two slots, and three of the six get different IDs; the others must be written
    // as 0.
    m.SetTarget(kSubEmitterBirth, 0, 3);
    m.SetTarget(kSubEmitterCollision, 1, 5);
    m.SetTarget(kSubEmitterDeath, 0, 7);
    // The two slots of a kind stand side by side, birth first, then collision, then death. Slot 1
    // of collision is therefore the fourth reference and slot 0 of death the fifth.
    const std::vector<uint8_t> expected =
        Bytes().U8(1).Align().Ref(3).Ref(0).Ref(0).Ref(5).Ref(7).Ref(0).b;
    EXPECT_EQ(Write(m), expected);
    SubModule back;
    Read(expected, back);
    EXPECT_TRUE(back.enabled);
    EXPECT_EQ(back.GetTarget(kSubEmitterCollision, 1), 5);
    EXPECT_EQ(back.GetTarget(kSubEmitterDeath, 0), 7);
}
