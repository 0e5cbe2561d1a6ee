/*
 * Implements the particle modules: how many particles are emitted, their values at birth, their
 * placement on a shape, and the passes that change velocity and rotation. The initial module
 * writes a new particle first, and the shape module then offsets that position and redirects that
 * velocity. In a step, the initial module's pass clears the animated velocity and rotational
 * speed, so it must come before the passes that add to them. Procedural variants jump straight to
 * a particle's age by integrating curves instead of adding up steps. Blends between curves draw on
 * the particle's stored seed and so stay the same from step to step, except for forces randomised
 * per frame. Wind is sampled before the update into a list that the runtime points to until the
 * update is finished.
 */
#include "Particles/ParticleModules.h"

#include <algorithm>
#include <cmath>

#include "Camera/NoiseAndWind.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/LazyPtr.h"
#include "Core/Math/AABBQueries.h"
#include "Core/Math/FiniteValues.h"
#include "GfxDevice/Stripifier.h"
#include "Meshes/Mesh.h"
#include "Particles/ParticleArrays.h"
#include "Particles/ParticlePhysicsServices.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Time/TimeManager.h"

void ParticleSystemSettings::Validate() {
    lengthInSec = std::clamp(lengthInSec, 0.1f, 100000.0f);
    // std::clamp hands a not-a-number value back unchanged, as its comparisons are all false; the
    // negated test catches it. The length has to stay above zero because emission times are
    // divided by it.
    if (!(lengthInSec >= 0.1f))
        lengthInSec = 0.1f; // not-a-number
    // Values that are not finite are taken as the floors, as NaN always was.
    if (!(startDelay >= 0.0f) || !std::isfinite(startDelay))
        startDelay = 0.0f;
    if (!(speed >= 0.0f) || !std::isfinite(speed))
        speed = 0.0f;
}

// One counter shared by the modules that seed themselves. They increment it before use, so two
// modules with automatic seeds get different numbers, starting at 4920.
uint32_t& ParticleSeedCounter() {
    static uint32_t counter = 4919;
    return counter;
}

// ----- initial module -----

InitialModule::InitialModule() : ParticleSystemModule(true), generator(ParticleRandomSeed(0)) {}

void InitialModule::TransferWrite(StreamedBinaryWrite& transfer) {
    // Forced on, so true is stored whatever the member held.
    enabled = true;
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    startLifetime.TransferWrite(transfer);
    startSpeed.TransferWrite(transfer);
    startColor.TransferWrite(transfer);
    startSize.TransferWrite(transfer);
    startRotation.TransferWrite(transfer);
    transfer.Transfer(gravityModifier, "gravityModifier");
    transfer.Transfer(inheritVelocity, "inheritVelocity");
    transfer.Transfer(maxNumParticles, "maxNumParticles");
}

void InitialModule::Transfer(TypeTreeBuilder& transfer) {
    enabled = true;
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(startLifetime, "startLifetime");
    transfer.Transfer(startSpeed, "startSpeed");
    transfer.Transfer(startColor, "startColor");
    transfer.Transfer(startSize, "startSize");
    transfer.Transfer(startRotation, "startRotation");
    transfer.Transfer(gravityModifier, "gravityModifier");
    transfer.Transfer(inheritVelocity, "inheritVelocity");
    transfer.Transfer(maxNumParticles, "maxNumParticles");
}

void InitialModule::TransferRead(StreamedBinaryRead& transfer) {
    enabled = true;
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    startLifetime.TransferRead(transfer);
    startSpeed.TransferRead(transfer);
    startColor.TransferRead(transfer);
    startSize.TransferRead(transfer);
    startRotation.TransferRead(transfer);
    transfer.Transfer(gravityModifier, "gravityModifier");
    transfer.Transfer(inheritVelocity, "inheritVelocity");
    transfer.Transfer(maxNumParticles, "maxNumParticles");
    // Runs last because it needs the scalars and curves just read, from which it rebuilds the fast
    // forms.
    Validate();
}

void InitialModule::Validate() {
    float& life = startLifetime.scalar;
    // The explicit test for not-a-number is needed because the comparison with the floor is false
    // for it.
    life = life < 0.05f || std::isnan(life) ? 0.05f : std::min(life, 100000.0f);
    startSize.scalar = std::max(startSize.scalar, 0.0f);
    // Stored values that are not finite take the defaults.
    gravityModifier = FiniteOr(gravityModifier, 0.0f);
    inheritVelocity = FiniteOr(inheritVelocity, 0.0f);
    // The fast forms are built from the scalar, so they have to be rebuilt after the clamping
    // above, or evaluation would go on using the old value.
    startLifetime.fastFormValid = startLifetime.BuildFastForm(life, startLifetime.minMaxState);
    startSize.fastFormValid = startSize.BuildFastForm(startSize.scalar, startSize.minMaxState);
    if (maxNumParticles < 1)
        maxNumParticles = 0;
}

// A seed other than zero repeats the same sequence after each reseed; zero asks for a new one each
// time.
void InitialModule::Reseed(const ParticleSystemSettings& settings) {
    uint32_t seed = settings.randomSeed;
    if (seed == 0)
        seed = ++ParticleSeedCounter();
    generator = ParticleRandomSeed(seed);
}

void InitialModule::Start(const ParticleSystemSettings& settings, ParticleArrays& particles,
                          const Matrix4x4f& emission, uint32_t first, float t) {
    // Start curves are read at the emission time as a fraction of the system's length: 2 seconds
    // into a length of 5 gives 0.4.
    const float tn = t / settings.lengthInSec;
    const Vector3f position(emission.Get(0, 3), emission.Get(1, 3), emission.Get(2, 3));
    // The starting velocity is the matrix's z direction, so its length follows any scale in the
    // matrix. ShapeModule later reads that length as the speed.
    const Vector3f forward = emission.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    const uint32_t count = particles.GetCount();
    for (uint32_t i = first; i < count; ++i) {
        // One random word serves size, lifetime, rotation and colour, so these vary together: a
        // particle near the top of its size range is also near the top of its lifetime range.
        const uint32_t w = ParticleRandomNext(generator);
        const float r = ParticleRandomToFloat(w);
        // Takes bits 15 to 22 as a weight from 0 to 255; a word of 0x18000 gives 3.
        const uint32_t weight = (w >> 15) & 0xFFu;
        particles.color[i] = startColor.Evaluate(tn, weight);
        particles.size[i] = std::max(0.0f, startSize.Evaluate(tn, r));
        const float life = std::max(0.0f, startLifetime.Evaluate(tn, r));
        particles.lifetime[i] = life;
        // Both lifetimes start equal, which makes the normalised age 0 at birth.
        particles.startLifetime[i] = life;
        particles.rotation[i] = startRotation.Evaluate(tn, r);
        particles.position[i] = position;
        particles.velocity[i] = forward;
        particles.animatedVelocity[i] = Vector3f::zero();
        if (particles.usesRotationalSpeed)
            particles.rotationalSpeed[i] = 0.0f;
        // A second draw gives the particle its own seed, from which later passes derive their
        // random values. Adding or removing a draw here shifts the values of the particles that
        // follow.
        particles.randomSeed[i] = ParticleRandomNext(generator);
        if (particles.usesAxisOfRotation)
            particles.axisOfRotation[i] = Vector3f(0.0f, 0.0f, 1.0f);
        for (int k = 0; k < particles.emitAccumulatorCount; ++k)
            particles.emitAccumulators[k][i] = 0.0f;
    }
}

void InitialModule::StartProcedural(const ParticleSystemSettings& settings,
                                    ParticleArrays& particles, const Matrix4x4f& emission,
                                    const ProceduralEmission& record, std::vector<float>& ages) {
    const float tn = record.emissionTime / settings.lengthInSec;
    // The matrix's translation becomes the birth position; a shape adds its offset to it later.
    const Vector3f position(emission.Get(0, 3), emission.Get(1, 3), emission.Get(2, 3));
    const Vector3f forward = emission.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    const uint32_t first = particles.GetCount();
    // Room for every particle of the record; the dead ones are cut off at the end.
    particles.Resize(first + uint32_t(std::max(record.count, 0)));
    // A write index separate from j, so that survivors are packed together while dead particles
    // leave no gap.
    uint32_t i = first;
    for (int32_t j = 0; j < record.count; ++j) {
        const uint32_t w = ParticleRandomNext(generator);
        const float r = ParticleRandomToFloat(w);
        const uint32_t weight = (w >> 15) & 0xFFu;
        const uint32_t color = startColor.Evaluate(tn, weight);
        const float size = std::max(0.0f, startSize.Evaluate(tn, r));
        const float life = std::max(0.0f, startLifetime.Evaluate(tn, r));
        const float rotation = startRotation.Evaluate(tn, r);
        // Continuous particles are spread back through the interval, bursts are all born at once.
        // With a fraction of 0.5 and a spacing of 0.1, particle 2 is (2 + 0.5) * 0.1 = 0.25 older.
        const float a =
            j < record.continuousCount ? (float(j) + record.fraction) * record.spacing : 0.0f;
        const float remaining = life - record.age - a;
        // Skipped only after its values were evaluated, so a dead particle uses up one draw of the
        // generator and a living one two. A remaining life of exactly 0 is kept.
        if (remaining < 0.0f)
            continue;
        particles.color[i] = color;
        particles.size[i] = size;
        particles.lifetime[i] = remaining;
        particles.startLifetime[i] = life;
        particles.rotation[i] = rotation;
        particles.position[i] = position;
        particles.velocity[i] = forward;
        particles.animatedVelocity[i] = Vector3f::zero();
        if (particles.usesRotationalSpeed)
            particles.rotationalSpeed[i] = 0.0f;
        particles.randomSeed[i] = ParticleRandomNext(generator);
        if (particles.usesAxisOfRotation)
            particles.axisOfRotation[i] = Vector3f(0.0f, 0.0f, 1.0f);
        for (int k = 0; k < particles.emitAccumulatorCount; ++k)
            particles.emitAccumulators[k][i] = 0.0f;
        // Appended in the order of the survivors, so the new entries line up with the particles
        // from `first` on; earlier entries are left in place.
        ages.push_back(record.age + a);
        ++i;
    }
    particles.Resize(i);
}

Vector3f InitialModule::GetGravity(const ParticleSystemSettings& settings,
                                   const ParticleSystemRuntime& runtime) const {
    Vector3f gravity = Vector3f::zero();
    // Without a gravity from the physics services, particles are not pulled at all.
    if (!ParticlePhysicsServicesSlot().Get().GetGravity(gravity))
        return Vector3f::zero();
    gravity = gravity * gravityModifier;
    // Turned into the system's frame as a direction, without the translation, because the
    // velocities are local in that case.
    if (settings.moveWithTransform)
        gravity = runtime.worldToLocal.MultiplyVector3(gravity);
    return gravity;
}

void InitialModule::UpdateIncremental(const ParticleSystemSettings& settings,
                                      const ParticleSystemRuntime& runtime,
                                      ParticleArrays& particles, uint32_t first, uint32_t end,
                                      float step) const {
    const Vector3f g = GetGravity(settings, runtime) * step;
    // Compares the squared length, so a change in velocity below about 0.0001 per step is skipped
    // together with its loop.
    if (g.x * g.x + g.y * g.y + g.z * g.z >= 9.999999e-9f)
        for (uint32_t i = first; i < end; ++i)
            particles.velocity[i] = particles.velocity[i] + g;
    // The animated velocity is rebuilt from zero in each step. Without this reset the velocity
    // module's additions would pile up from step to step.
    if (!particles.animatedVelocityZero) {
        for (uint32_t i = first; i < end; ++i)
            particles.animatedVelocity[i] = Vector3f::zero();
        // Only a reset of the whole set justifies the flag: clearing 10 to 19 of 100 particles
        // says nothing about the others.
        if (first == 0 && end == particles.GetCount())
            particles.animatedVelocityZero = true;
    }
    // Rotational speed is rebuilt in the same way, so the rotation modules can simply add to it
    // afterwards.
    if (particles.usesRotationalSpeed)
        for (uint32_t i = first; i < end; ++i)
            particles.rotationalSpeed[i] = 0.0f;
}

// ----- emission module -----

EmissionModule::EmissionModule() : ParticleSystemModule(true) {}

namespace {
// The names are indexed by burst slot, for counts here and for times below.
const char* const kBurstCountNames[4] = {"cnt0", "cnt1", "cnt2", "cnt3"};
const char* const kBurstTimeNames[4] = {"time0", "time1", "time2", "time3"};
} // namespace

void EmissionModule::TransferWrite(StreamedBinaryWrite& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(type, "m_Type");
    rate.TransferWrite(transfer);
    // All slots are stored, used or not, so the layout does not depend on how many bursts are in
    // use.
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(burstCount[i], kBurstCountNames[i]);
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(burstTime[i], kBurstTimeNames[i]);
    transfer.Transfer(burstCountUsed, "m_BurstCount");
    transfer.Align();
}

void EmissionModule::Transfer(TypeTreeBuilder& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(type, "m_Type");
    transfer.Transfer(rate, "rate");
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(burstCount[i], kBurstCountNames[i]);
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(burstTime[i], kBurstTimeNames[i]);
    transfer.Transfer(burstCountUsed, "m_BurstCount");
    transfer.Align();
}

void EmissionModule::TransferRead(StreamedBinaryRead& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(type, "m_Type");
    rate.TransferRead(transfer);
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(burstCount[i], kBurstCountNames[i]);
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(burstTime[i], kBurstTimeNames[i]);
    transfer.Transfer(burstCountUsed, "m_BurstCount");
    transfer.Align();
    // Has to follow the read, because the stored number of bursts is limited there before anything
    // loops over it.
    Validate();
}

void EmissionModule::Validate() {
    rate.scalar = std::max(rate.scalar, 0.0f);
    // Rebuilt after the scalar was raised to zero, since the form is built from it.
    rate.fastFormValid = rate.BuildFastForm(rate.scalar, rate.minMaxState);
    // More bursts than there are slots would read past the table.
    if (burstCountUsed > kMaxBursts)
        burstCountUsed = kMaxBursts;
    // Looks at the slots in use; negative, infinite or undefined times become 0, so those bursts
    // fire at the start of a cycle.
    for (int i = 0; i < burstCountUsed; ++i)
        if (!(burstTime[i] >= 0.0f) || !std::isfinite(burstTime[i]))
            burstTime[i] = 0.0f;
}

// Works out how many particles one interval emits. state[0] receives the spacing between
// continuous particles as a share of the interval, and state[1] carries the fraction of a particle
// left over, so the caller must keep it between calls.
void EmissionModule::Count(float state[2], uint32_t& total, uint32_t& continuous,
                           const Vector3f& emitterVelocity, float previousTime, float time,
                           float deltaTime, float duration) {
    // A fixed random value of 1 takes the upper end of a random rate, and a negative rate counts
    // as none.
    auto R = [this](float x) { return std::max(rate.Evaluate(x, 1.0f), 0.0f); };
    float amount;
    const float a = std::max(time, 0.0f);
    const float p = std::max(previousTime, 0.0f);
    // Time running backwards means that the system looped within this interval.
    const bool wrapped = a < p;
    if (type != 0) {
        const Vector3f& v = emitterVelocity;
        // For other types the rate is per unit of distance: a speed of 4 over 0.5 seconds at rate
        // 3 gives 6 particles.
        amount = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) * deltaTime * R(time / duration);
    } else if (wrapped) {
        // Adds the part since the restart to the rest of the old cycle, which uses the rate at its
        // end. With a duration of 5, times 4.9 to 0.2 and a rate of 10, that is 2 + 1 = 3.
        amount = a * R(a / duration) + (duration - p) * R(1.0f);
    } else {
        amount = (a - p) * R(a / duration);
    }
    // An amount of 4 gives a spacing of 0.25. Tiny amounts use 1, which avoids dividing by
    // something close to zero.
    state[0] = amount >= 0.0001f ? 1.0f / amount : 1.0f;
    // Low rates still emit in the long run: an amount of 2.7 with 0.5 carried makes 3.2, so 3
    // particles now and 0.2 kept.
    const float carried = amount + state[1];
    const float whole = std::floor(carried);
    state[1] = carried - whole;
    const uint32_t n = whole > 0.0f ? static_cast<uint32_t>(whole) : 0u;
    // From here on only `total` grows, so total minus continuous is the number of burst particles.
    total = continuous = n;
    // Bursts belong to emission over time; distance emission returns without them.
    if (type != 0)
        return;
    // The interval includes its start and leaves out its end, so a burst exactly at the end falls
    // into the next interval and does not fire twice.
    float upper = a;
    if (wrapped) {
        // Bursts at the start of the new cycle. Because a is smaller than p, this range cannot
        // overlap the one tested below.
        for (int i = 0; i < burstCountUsed; ++i)
            if (burstTime[i] >= 0.0f && burstTime[i] < a)
                total += burstCount[i];
        // Reaches slightly past the duration so that a burst set exactly at the end of the cycle
        // still fires.
        upper = duration + 0.0001f;
    }
    for (int i = 0; i < burstCountUsed; ++i)
        if (burstTime[i] >= p && burstTime[i] < upper)
            total += burstCount[i];
}

// ----- rotation modules -----

namespace {
// Runs from 0 at birth to 1 when the remaining lifetime reaches 0: a start lifetime of 4 with 3
// left gives 0.25.
float NormalisedAge(const ParticleArrays& p, uint32_t i) {
    return (p.startLifetime[i] - p.lifetime[i]) / p.startLifetime[i];
}
} // namespace

void RotationModule::TransferWrite(StreamedBinaryWrite& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    curve.TransferWrite(transfer);
}

void RotationModule::Transfer(TypeTreeBuilder& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(curve, "curve");
}

void RotationModule::TransferRead(StreamedBinaryRead& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    curve.TransferRead(transfer);
}

void RotationModule::UpdateIncremental(ParticleArrays& particles, uint32_t first, uint32_t end) {
    // The speed array has a valid length only while the flag is set, so EnsureRotationalSpeed must
    // have been called for this pass to do anything.
    if (!particles.usesRotationalSpeed)
        return;
    for (uint32_t i = first; i < end; ++i) {
        // Reseeding from the particle's own number gives the same r in each step, so a particle
        // keeps its place between the two curves for life.
        const float r = ParticleRandom(particles.randomSeed[i] + kRandomConstant, 1);
        particles.rotationalSpeed[i] += curve.Evaluate(NormalisedAge(particles, i), r);
    }
}

void RotationModule::UpdateProcedural(ParticleArrays& particles) const {
    // Copies: the module's own curve stays as it is.
    TwoSegmentCurve fastMax = curve.fastMax, fastMin = curve.fastMin;
    // Filled only when the curve has no fast form; the loop below reads the pair that was
    // prepared.
    PiecewiseCubicCurve pieceMax, pieceMin;
    const bool fast = curve.fastFormValid;
    if (fast) {
        fastMax.Integrate();
        fastMin.Integrate();
    } else {
        curve.BuildPiecewiseForms(curve.minMaxState, pieceMax, pieceMin);
        pieceMax.Integrate();
        pieceMin.Integrate();
    }
    // Constant speeds (states 0 and 3) integrate to speed x age, exactly as the steps add up.
    const bool constant = curve.minMaxState == MinMaxCurve::kConstant;
    for (uint32_t i = 0; i < particles.GetCount(); ++i) {
        const float L = particles.startLifetime[i];
        const float t = NormalisedAge(particles, i);
        const float r = ParticleRandom(particles.randomSeed[i] + kRandomConstant, 1);
        float integral;
        if (constant)
            integral = curve.scalar * t;
        else if (curve.minMaxState == MinMaxCurve::kRandomBetweenConstants)
            integral = curve.EvaluateConstantBlend(r) * t;
        else if (fast)
            integral =
                (1.0f - r) * fastMin.EvaluateIntegrated(t) + r * fastMax.EvaluateIntegrated(t);
        else
            integral =
                (1.0f - r) * pieceMin.EvaluateIntegrated(t) + r * pieceMax.EvaluateIntegrated(t);
        // The integral runs over normalised age, so the start lifetime turns it back into seconds.
        // A constant speed of 90 with L = 4 and t = 0.25 adds 90 * 0.25 * 4 = 90, the same as one
        // second at that speed.
        particles.rotation[i] += L * integral;
    }
}

void RotationBySpeedModule::TransferWrite(StreamedBinaryWrite& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    curve.TransferWrite(transfer);
    transfer.Transfer(rangeX, "x");
    transfer.Transfer(rangeY, "y");
}

namespace {
// A speed range as one "Vector2f" node (compact in the tree).
void TransferRangeNode(TypeTreeBuilder& transfer, float& x, float& y) {
    // Groups the two limits under one node. The binary passes transfer the same two floats in the
    // same order, so the layouts agree.
    transfer.BeginTransfer("range", "Vector2f", &x, 0, 0x200000u);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.EndTransfer();
}
} // namespace

void RotationBySpeedModule::Transfer(TypeTreeBuilder& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(curve, "curve");
    TransferRangeNode(transfer, rangeX, rangeY);
}

void RotationBySpeedModule::TransferRead(StreamedBinaryRead& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    curve.TransferRead(transfer);
    transfer.Transfer(rangeX, "x");
    transfer.Transfer(rangeY, "y");
    Validate();
}

void RotationBySpeedModule::Validate() {
    rangeX = FiniteOr(rangeX, 0.0f);
    rangeY = FiniteOr(rangeY, 1.0f);
    // Pushes the top above the bottom because the update divides by the difference: 2 and 1 become
    // 2 and 2.001.
    rangeY = std::max(rangeY, rangeX + 0.001f);
}

void RotationBySpeedModule::UpdateIncremental(ParticleArrays& particles, uint32_t first,
                                              uint32_t end) {
    if (!particles.usesRotationalSpeed)
        return;
    // Scale and offset map the speed range onto 0 to 1. For a range of 2 to 6 they are 0.25 and
    // -0.5, so a speed of 5 reads the curve at 0.75.
    const float scale = 1.0f / (rangeY - rangeX);
    const float offset = -rangeX * scale;
    for (uint32_t i = first; i < end; ++i) {
        // The speed includes the animated velocity, so what the velocity module has added by this
        // point counts as well.
        const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
        const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        // Speeds outside the range use the nearest end of the curve.
        const float x = std::clamp(speed * scale + offset, 0.0f, 1.0f);
        const float r = ParticleRandom(particles.randomSeed[i] + kRandomConstant, 1);
        particles.rotationalSpeed[i] += curve.Evaluate(x, r);
    }
}

// ----- velocity limit -----

bool GetModuleSpaceMatrices(Matrix4x4f& first, Matrix4x4f& second, bool simulationInWorld,
                            bool moduleInWorld, const Matrix4x4f& localToWorld) {
    // When both use the same space there is nothing to convert; returning false lets the caller
    // skip the multiplications.
    if (simulationInWorld == moduleInWorld) {
        first.SetIdentity();
        second.SetIdentity();
        return false;
    }
    Matrix4x4f inverse;
    // A matrix without an inverse, such as one with a zero scale, falls back to the identity
    // instead of leaving the result undefined.
    if (!InvertMatrix4x4_Full(localToWorld, inverse))
        inverse.SetIdentity();
    first = simulationInWorld ? localToWorld : inverse;
    second = simulationInWorld ? inverse : localToWorld;
    return true;
}

void ClampVelocityModule::TransferWrite(StreamedBinaryWrite& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    x.TransferWrite(transfer);
    y.TransferWrite(transfer);
    z.TransferWrite(transfer);
    magnitude.TransferWrite(transfer);
    // Two single-byte flags follow each other, and the alignment after them puts the next float on
    // its boundary.
    transfer.Transfer(separateAxis, "separateAxis");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Align();
    transfer.Transfer(dampen, "dampen");
}

void ClampVelocityModule::Transfer(TypeTreeBuilder& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(magnitude, "magnitude");
    transfer.Transfer(separateAxis, "separateAxis");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Align();
    transfer.Transfer(dampen, "dampen");
}

void ClampVelocityModule::TransferRead(StreamedBinaryRead& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    x.TransferRead(transfer);
    y.TransferRead(transfer);
    z.TransferRead(transfer);
    magnitude.TransferRead(transfer);
    transfer.Transfer(separateAxis, "separateAxis");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Align();
    transfer.Transfer(dampen, "dampen");
    CheckConsistency();
}

void ClampVelocityModule::CheckConsistency() {
    // The test for not-a-number comes first because std::min would not remove it.
    dampen = dampen < 0.0f || std::isnan(dampen) ? 0.0f : std::min(1.0f, dampen);
    for (MinMaxCurve* c : {&x, &y, &z, &magnitude}) {
        // Written as a positive test so that not-a-number also becomes 0; a negative limit would
        // have no meaning for a speed.
        c->scalar = c->scalar > 0.0f ? c->scalar : 0.0f;
        c->fastFormValid = c->BuildFastForm(c->scalar, c->minMaxState);
    }
}

namespace {
// Moves the size of the value towards the limit and keeps its sign. With -10, a limit of 4 and
// dampen 0.5 the size becomes 2 + 5 = 7, so -7 is returned. Values within the limit pass
// unchanged.
float Damp(float value, float limit, float dampen) {
    float m = std::fabs(value);
    if (limit < m)
        m = limit * dampen + (1.0f - dampen) * m;
    return value < 0.0f ? -m : m;
}

// Slows the total velocity of [first, end) towards the limit that limitOf gives each particle,
// keeping its direction; a particle at rest keeps a total of zero.
template <class LimitOf>
void LimitSpeed(ParticleArrays& particles, uint32_t first, uint32_t end, float dampen,
                const LimitOf& limitOf) {
    for (uint32_t i = first; i < end; ++i) {
        // Asked for once per particle, so a limit that draws a random number or evaluates a curve
        // does so a single time.
        const float limit = limitOf(i);
        const Vector3f a = particles.animatedVelocity[i];
        const Vector3f w = particles.velocity[i] + a;
        float speed = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
        // Below the threshold the direction is set to zero, which avoids a division by almost
        // nothing.
        const Vector3f d = speed > 1e-5f ? w / speed : Vector3f::zero();
        if (limit < speed)
            speed = (1.0f - dampen) * speed + dampen * limit;
        // The limit applies to the total, but only the base velocity is stored, so the animated
        // part is taken off. A total speed of 10 with limit 6 and dampen 0.25 becomes 7.5 + 1.5 =
        // 9.
        particles.velocity[i] = d * speed - a;
    }
}
} // namespace

void ClampVelocityModule::Update(const ParticleSystemSettings& settings,
                                 const ParticleSystemRuntime& runtime, ParticleArrays& particles,
                                 uint32_t first, uint32_t end) {
    if (separateAxis) {
        Matrix4x4f toModule, back;
        const bool convert = GetModuleSpaceMatrices(toModule, back, !settings.moveWithTransform,
                                                    inWorldSpace, runtime.localToWorld);
        for (uint32_t i = first; i < end; ++i) {
            const float t = NormalisedAge(particles, i);
            ParticleRandomState random =
                ParticleRandomSeed(particles.randomSeed[i] + kRandomConstant);
            // The three draws are made in x, y, z order from the particle's seed, so each axis has
            // its own blend and keeps it from step to step.
            const float r1 = ParticleRandomToFloat(ParticleRandomNext(random));
            const float r2 = ParticleRandomToFloat(ParticleRandomNext(random));
            const float r3 = ParticleRandomToFloat(ParticleRandomNext(random));
            const Vector3f a = particles.animatedVelocity[i];
            Vector3f w = particles.velocity[i] + a;
            if (convert)
                w = toModule.MultiplyVector3(w);
            // Each axis is limited by itself, so the direction of travel can change, unlike with
            // the single limit below.
            w = Vector3f(Damp(w.x, x.Evaluate(t, r1), dampen), Damp(w.y, y.Evaluate(t, r2), dampen),
                         Damp(w.z, z.Evaluate(t, r3), dampen));
            Vector3f u = w - a;
            if (convert)
                u = back.MultiplyVector3(u);
            particles.velocity[i] = u;
        }
        return;
    }
    // The loop is chosen once by the limit curve's state, so the inner loops test no state and
    // draw a random value only where the state blends.
    MinMaxCurve& m = magnitude;
    // Seeded from the particle, so its limit stays at the same place between the two curves while
    // it ages.
    const auto random = [&particles](uint32_t i) {
        return ParticleRandom(particles.randomSeed[i] + kRandomConstant, 1);
    };
    const auto age = [&particles](uint32_t i) { return NormalisedAge(particles, i); };
    if (m.minMaxState == MinMaxCurve::kConstant) {
        const float limit = m.scalar;
        LimitSpeed(particles, first, end, dampen, [limit](uint32_t) { return limit; });
    } else if (m.fastFormValid && m.UsesMinCurve()) {
        // r = 0 gives the lower curve and r = 1 the upper: limits of 2 and 6 with r = 0.25 blend
        // to 1.5 + 1.5 = 3.
        LimitSpeed(particles, first, end, dampen, [&](uint32_t i) {
            const float t = age(i);
            const float r = random(i);
            return (1.0f - r) * m.fastMin.Evaluate(t) + r * m.fastMax.Evaluate(t);
        });
    } else if (m.fastFormValid) {
        LimitSpeed(particles, first, end, dampen,
                   [&](uint32_t i) { return m.fastMax.Evaluate(age(i)); });
    } else {
        // An empty curve counts as 0, as in MinMaxCurve::Evaluate.
        const bool hasMax = m.maxCurve.GetKeyCount() > 0;
        const auto high = [&](float t) {
            return hasMax ? m.maxCurve.Evaluate(t) * m.scalar : 0.0f;
        };
        if (m.minMaxState == MinMaxCurve::kRandomBetweenCurves) {
            const bool hasMin = m.minCurve.GetKeyCount() > 0;
            LimitSpeed(particles, first, end, dampen, [&](uint32_t i) {
                const float t = age(i);
                const float r = random(i);
                const float low = hasMin ? m.minCurve.Evaluate(t) * m.scalar : 0.0f;
                return r * high(t) + (1.0f - r) * low;
            });
        } else {
            // Outside the random state only the upper curve matters, so no random number is drawn.
            LimitSpeed(particles, first, end, dampen, [&](uint32_t i) { return high(age(i)); });
        }
    }
}

// ----- velocity and force -----

bool GetModuleSpaceMatrix(Matrix4x4f& out, bool simulationInWorld, bool moduleInWorld,
                          const Matrix4x4f& localToWorld) {
    // False tells the caller that module and simulation share a space and the matrix need not be
    // applied.
    if (simulationInWorld == moduleInWorld) {
        out.SetIdentity();
        return false;
    }
    // Yields the way from the module's space to the simulation's: a world simulation needs local
    // to world, a local one the inverse. One direction is enough here because the velocity and
    // force modules only add their own vectors.
    if (simulationInWorld)
        out = localToWorld;
    else if (!InvertMatrix4x4_Full(localToWorld, out))
        out.SetIdentity();
    return true;
}

namespace {

// Starts a new sequence from the seed in each call, so the same seed gives the same three numbers
// and nothing is kept between calls.
void Draw3(uint32_t seed, float r[3]) {
    ParticleRandomState state = ParticleRandomSeed(seed);
    for (int k = 0; k < 3; ++k)
        r[k] = ParticleRandomToFloat(ParticleRandomNext(state));
}

// Single and double integrals over [0, t] of one axis' curve, blended by r.
class AxisIntegrals {
public:
    // Slot 0 of each pair is integrated once and slot 1 twice, each from its own copy of the
    // curve. `fast` may be true only if the curve has a valid fast form.
    void Build(const MinMaxCurve& c, bool fast) {
        m_Fast = fast;
        if (fast) {
            m_FastMax[0] = m_FastMax[1] = c.fastMax;
            m_FastMin[0] = m_FastMin[1] = c.fastMin;
            m_FastMax[0].Integrate();
            m_FastMin[0].Integrate();
            m_FastMax[1].DoubleIntegrate();
            m_FastMin[1].DoubleIntegrate();
        } else {
            c.BuildPiecewiseForms(c.minMaxState, m_PieceMax[0], m_PieceMin[0]);
            // The copies must be made before the next lines integrate slot 0, or slot 1 would
            // start from a curve that is already integrated.
            m_PieceMax[1] = m_PieceMax[0];
            m_PieceMin[1] = m_PieceMin[0];
            m_PieceMax[0].Integrate();
            m_PieceMin[0].Integrate();
            m_PieceMax[1].DoubleIntegrate();
            m_PieceMin[1].DoubleIntegrate();
        }
    }
    // Blending the two integrals by r equals integrating the blended curve, because r is constant
    // over a particle's life.
    float Single(float t, float r) const {
        if (m_Fast)
            return (1.0f - r) * m_FastMin[0].EvaluateIntegrated(t) +
                   r * m_FastMax[0].EvaluateIntegrated(t);
        return (1.0f - r) * m_PieceMin[0].EvaluateIntegrated(t) +
               r * m_PieceMax[0].EvaluateIntegrated(t);
    }
    float Double(float t, float r) const {
        if (m_Fast)
            return (1.0f - r) * m_FastMin[1].EvaluateDoubleIntegrated(t) +
                   r * m_FastMax[1].EvaluateDoubleIntegrated(t);
        return (1.0f - r) * m_PieceMin[1].EvaluateDoubleIntegrated(t) +
               r * m_PieceMax[1].EvaluateDoubleIntegrated(t);
    }

private:
    // Chooses which pair below was filled by Build; the other pair stays in its default state and
    // is not read.
    bool m_Fast = false;
    TwoSegmentCurve m_FastMax[2], m_FastMin[2];
    PiecewiseCubicCurve m_PieceMax[2], m_PieceMin[2];
};

struct Integrals3 {
    AxisIntegrals axis[3];
    void Build(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z) {
        // One choice for all three axes: a single curve without a fast form sends the others
        // through the piecewise form too.
        const bool fast = x.fastFormValid && y.fastFormValid && z.fastFormValid;
        axis[0].Build(x, fast);
        axis[1].Build(y, fast);
        axis[2].Build(z, fast);
    }
};

void BoxAround(Vector3f& boxMin, Vector3f& boxMax, const Matrix4x4f& inverse) {
    // Copies of the input, because the outputs are the same variables and are overwritten while
    // the corners are still being visited.
    const Vector3f lo = boxMin, hi = boxMax;
    bool firstCorner = true;
    // The three bits of the number pick the low or high side per axis: corner 5, binary 101, is
    // high x, low y, high z. All eight are needed because after a rotation any of them can be the
    // outermost.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3f p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                         (corner & 4) ? hi.z : lo.z);
        const Vector3f q = inverse.MultiplyPoint3(p);
        for (int a = 0; a < 3; ++a) {
            // The first corner replaces the old box, which is in the other space and must not take
            // part in the comparison.
            boxMin[a] = firstCorner ? q[a] : std::min(boxMin[a], q[a]);
            boxMax[a] = firstCorner ? q[a] : std::max(boxMax[a], q[a]);
        }
        firstCorner = false;
    }
}

bool AllFit(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z) {
    return x.FitsPiecewiseForm() && y.FitsPiecewiseForm() && z.FitsPiecewiseForm();
}

} // namespace

void VelocityModule::TransferWrite(StreamedBinaryWrite& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    x.TransferWrite(transfer);
    y.TransferWrite(transfer);
    z.TransferWrite(transfer);
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Align();
}

void VelocityModule::Transfer(TypeTreeBuilder& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Align();
}

void VelocityModule::TransferRead(StreamedBinaryRead& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    x.TransferRead(transfer);
    y.TransferRead(transfer);
    z.TransferRead(transfer);
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Align();
}

// A single axis that does not fit rules out the whole module.
bool VelocityModule::FitsPiecewiseForm() const {
    return AllFit(x, y, z);
}

void VelocityModule::Update(const ParticleSystemSettings& settings,
                            const ParticleSystemRuntime& runtime, ParticleArrays& particles,
                            uint32_t first, uint32_t end) {
    Matrix4x4f m;
    const bool convert =
        GetModuleSpaceMatrix(m, !settings.moveWithTransform, inWorldSpace, runtime.localToWorld);
    for (uint32_t i = first; i < end; ++i) {
        const float t = NormalisedAge(particles, i);
        float r[3];
        // The same draws come back in each step, so a particle follows one fixed blend of the
        // curves.
        Draw3(particles.randomSeed[i] + kRandomConstant, r);
        Vector3f v(x.Evaluate(t, r[0]), y.Evaluate(t, r[1]), z.Evaluate(t, r[2]));
        if (convert)
            v = m.MultiplyVector3(v);
        // Goes into the animated velocity, which is cleared in each step, so the curve sets a
        // velocity rather than accelerating the particle.
        particles.animatedVelocity[i] = particles.animatedVelocity[i] + v;
    }
    // An empty range changes nothing and may leave the flag alone; otherwise later steps must not
    // skip the reset.
    if (end > first)
        particles.animatedVelocityZero = false;
}

void VelocityModule::UpdateProcedural(const ParticleSystemSettings& settings,
                                      const ParticleSystemRuntime& runtime,
                                      ParticleArrays& particles) {
    Matrix4x4f m;
    const bool convert =
        GetModuleSpaceMatrix(m, !settings.moveWithTransform, inWorldSpace, runtime.localToWorld);
    Integrals3 integrals;
    integrals.Build(x, y, z);
    for (uint32_t i = 0; i < particles.GetCount(); ++i) {
        const float L = particles.startLifetime[i];
        const float t = NormalisedAge(particles, i);
        float r[3];
        Draw3(particles.randomSeed[i] + kRandomConstant, r);
        // The distance covered so far, still in units of normalised age. A constant 3 at t = 0.5
        // gives 1.5, which the start lifetime of 4 turns into 6 below.
        Vector3f d(integrals.axis[0].Single(t, r[0]), integrals.axis[1].Single(t, r[1]),
                   integrals.axis[2].Single(t, r[2]));
        // The velocity at the present age is set as well, since passes that look at the total
        // speed add the animated part.
        Vector3f v(x.Evaluate(t, r[0]), y.Evaluate(t, r[1]), z.Evaluate(t, r[2]));
        if (convert) {
            // Converting after the integration gives the same result as before it, because one
            // matrix holds for the whole age.
            d = m.MultiplyVector3(d);
            v = m.MultiplyVector3(v);
        }
        particles.position[i] = particles.position[i] + d * L;
        particles.animatedVelocity[i] = particles.animatedVelocity[i] + v;
    }
    if (particles.GetCount() != 0)
        particles.animatedVelocityZero = false;
}

void VelocityModule::CalculateProceduralBounds(Vector3f& boxMin, Vector3f& boxMax,
                                               const Matrix4x4f& world, float lifetime) const {
    const MinMaxCurve* axes[3] = {&x, &y, &z};
    for (int a = 0; a < 3; ++a) {
        // The smallest and largest value that the integral reaches over a life, so a curve that
        // goes out and comes back is covered at its farthest point.
        const auto range = axes[a]->FindMinMaxIntegrated();
        boxMin[a] = range.first * lifetime;
        boxMax[a] = range.second * lifetime;
    }
    if (inWorldSpace) {
        Matrix4x4f inverse;
        // The box is turned back into the system's space; without an inverse it is left as
        // computed.
        if (InvertMatrix4x4_Full(world, inverse))
            BoxAround(boxMin, boxMax, inverse);
    }
}

void ForceModule::TransferWrite(StreamedBinaryWrite& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    x.TransferWrite(transfer);
    y.TransferWrite(transfer);
    z.TransferWrite(transfer);
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Transfer(randomizePerFrame, "randomizePerFrame");
    transfer.Align();
}

void ForceModule::Transfer(TypeTreeBuilder& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Transfer(randomizePerFrame, "randomizePerFrame");
    transfer.Align();
}

void ForceModule::TransferRead(StreamedBinaryRead& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    x.TransferRead(transfer);
    y.TransferRead(transfer);
    z.TransferRead(transfer);
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Transfer(randomizePerFrame, "randomizePerFrame");
    transfer.Align();
}

bool ForceModule::FitsPiecewiseForm() const {
    return AllFit(x, y, z);
}

bool ForceModule::ConstantVelocityChange(const ParticleSystemSettings& settings,
                                         const ParticleSystemRuntime& runtime, float step,
                                         Vector3f& dv) const {
    // Only three plain constants without per-frame randomness give each particle the same change.
    // On false dv is not written and must not be used.
    if (randomizePerFrame || x.minMaxState != MinMaxCurve::kConstant ||
        y.minMaxState != MinMaxCurve::kConstant || z.minMaxState != MinMaxCurve::kConstant)
        return false;
    Matrix4x4f m;
    const bool convert =
        GetModuleSpaceMatrix(m, !settings.moveWithTransform, inWorldSpace, runtime.localToWorld);
    Vector3f f(x.scalar, y.scalar, z.scalar);
    if (convert)
        f = m.MultiplyVector3(f);
    // Force acts as an acceleration, as no mass enters: a force of 10 over a step of 0.02 changes
    // the velocity by 0.2.
    dv = f * step;
    return true;
}

void ForceModule::Update(const ParticleSystemSettings& settings,
                         const ParticleSystemRuntime& runtime, ParticleArrays& particles,
                         uint32_t first, uint32_t end, float step) {
    Matrix4x4f m;
    const bool convert =
        GetModuleSpaceMatrix(m, !settings.moveWithTransform, inWorldSpace, runtime.localToWorld);
    // Constant forces read neither the age nor a random value: one vector for every particle.
    Vector3f dv;
    if (ConstantVelocityChange(settings, runtime, step, dv)) {
        for (uint32_t i = first; i < end; ++i)
            particles.velocity[i] = particles.velocity[i] + dv;
        return;
    }
    for (uint32_t i = first; i < end; ++i) {
        const float t = NormalisedAge(particles, i);
        float r[3];
        // Per-frame draws come from the module's own generator and so depend on how many particles
        // were handled before. The other branch repeats the same values for a particle in each
        // step.
        if (randomizePerFrame) {
            for (float& value : r)
                value = ParticleRandomToFloat(ParticleRandomNext(generator));
        } else {
            Draw3(particles.randomSeed[i] + kRandomConstant, r);
        }
        Vector3f f(x.Evaluate(t, r[0]), y.Evaluate(t, r[1]), z.Evaluate(t, r[2]));
        if (convert)
            f = m.MultiplyVector3(f);
        // Added to the base velocity, which is not cleared between steps, so the force builds up
        // over time.
        particles.velocity[i] = particles.velocity[i] + f * step;
    }
}

void ForceModule::UpdateProcedural(const ParticleSystemSettings& settings,
                                   const ParticleSystemRuntime& runtime,
                                   ParticleArrays& particles) {
    Matrix4x4f m;
    const bool convert =
        GetModuleSpaceMatrix(m, !settings.moveWithTransform, inWorldSpace, runtime.localToWorld);
    Integrals3 integrals;
    integrals.Build(x, y, z);
    for (uint32_t i = 0; i < particles.GetCount(); ++i) {
        const float L = particles.startLifetime[i];
        const float t = NormalisedAge(particles, i);
        float r[3];
        Draw3(particles.randomSeed[i] + kRandomConstant, r);
        Vector3f single, twice;
        for (int a = 0; a < 3; ++a) {
            single[a] = integrals.axis[a].Single(t, r[a]);
            twice[a] = integrals.axis[a].Double(t, r[a]);
        }
        if (convert) {
            single = m.MultiplyVector3(single);
            twice = m.MultiplyVector3(twice);
        }
        // Two integrations over normalised age need the lifetime squared, one needs it once. A
        // constant force of 2 with L = 4 and t = 0.5 moves by 0.25 * 16 = 4 and adds a velocity of
        // 1 * 4 = 4, as two seconds of steady acceleration would.
        particles.position[i] = particles.position[i] + twice * (L * L);
        particles.velocity[i] = particles.velocity[i] + single * L;
    }
}

void ForceModule::CalculateProceduralBounds(Vector3f& boxMin, Vector3f& boxMax,
                                            const Matrix4x4f& world, float lifetime) const {
    const MinMaxCurve* axes[3] = {&x, &y, &z};
    for (int a = 0; a < 3; ++a) {
        const auto range = axes[a]->FindMinMaxDoubleIntegrated();
        // Scaled by the lifetime squared for the same reason as the displacement in
        // UpdateProcedural.
        boxMin[a] = range.first * lifetime * lifetime;
        boxMax[a] = range.second * lifetime * lifetime;
    }
    if (inWorldSpace) {
        Matrix4x4f inverse;
        if (InvertMatrix4x4_Full(world, inverse))
            BoxAround(boxMin, boxMax, inverse);
    }
}

// ----- shape -----

namespace {
constexpr float kTwoPi = 6.28318530718f;

// Vectors shorter than the threshold become zero, so callers must be ready for a direction without
// length.
Vector3f SafeNormalise(const Vector3f& v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 1e-5f ? v / l : Vector3f::zero();
}
} // namespace

// Advances the module's generator. The order and number of calls decide what later particles get,
// so an extra draw changes a seeded effect.
float ShapeModule::Draw() {
    return ParticleRandomToFloat(ParticleRandomNext(generator));
}

// A draw of 1 gives a and a draw of 0 gives b; with 0.25 between 0 and 8 the result is 6.
float ShapeModule::Ranged(float a, float b) {
    const float u = Draw();
    return u * a + (1.0f - u) * b;
}

// An even height and an even angle spread points evenly over the sphere, because bands of equal
// height have equal area. A height of 0.6 leaves a circle of radius 0.8; the max guards the root
// against rounding below zero.
Vector3f ShapeModule::UnitVector() {
    const float z = Ranged(-1.0f, 1.0f);
    const float theta = Ranged(0.0f, kTwoPi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3f(r * std::cos(theta), r * std::sin(theta), z);
}

void ShapeModule::TransferWrite(StreamedBinaryWrite& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(type, "type");
    transfer.Transfer(radius, "radius");
    transfer.Transfer(angle, "angle");
    transfer.Transfer(length, "length");
    transfer.Transfer(boxX, "boxX");
    transfer.Transfer(boxY, "boxY");
    transfer.Transfer(boxZ, "boxZ");
    transfer.Transfer(placementMode, "placementMode");
    transfer.TransferPPtr(mesh, "PPtr<Mesh>", "m_Mesh", 0);
    transfer.Transfer(randomDirection, "randomDirection");
    transfer.Align();
}

void ShapeModule::Transfer(TypeTreeBuilder& transfer) {
    transfer.SetVersion(2);
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(type, "type");
    transfer.Transfer(radius, "radius");
    transfer.Transfer(angle, "angle");
    transfer.Transfer(length, "length");
    transfer.Transfer(boxX, "boxX");
    transfer.Transfer(boxY, "boxY");
    transfer.Transfer(boxZ, "boxZ");
    transfer.Transfer(placementMode, "placementMode");
    TransferObjectReference(transfer, mesh, "PPtr<Mesh>", "m_Mesh", 0);
    transfer.Transfer(randomDirection, "randomDirection");
    transfer.Align();
}

void ShapeModule::TransferRemap(RemapPPtrTransfer& transfer) {
    // The mesh is the module's one reference to another object.
    transfer.TransferPPtr(mesh, "PPtr<Mesh>", "m_Mesh", 0);
}

void ShapeModule::TransferRead(StreamedBinaryRead& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(type, "type");
    transfer.Transfer(radius, "radius");
    transfer.Transfer(angle, "angle");
    transfer.Transfer(length, "length");
    transfer.Transfer(boxX, "boxX");
    transfer.Transfer(boxY, "boxY");
    transfer.Transfer(boxZ, "boxZ");
    transfer.Transfer(placementMode, "placementMode");
    transfer.TransferPPtr(mesh, "PPtr<Mesh>", "m_Mesh", 0);
    transfer.Transfer(randomDirection, "randomDirection");
    transfer.Align();
    Validate();
}

void ShapeModule::Validate() {
    // Start and the bounds pick a branch by this value and send the ones they do not list to the
    // cone volume branch, so it has to stay in range.
    type = std::clamp(type, 0, 9);
    placementMode = std::clamp(placementMode, 0, 2);
    angle = angle < 0.0f || std::isnan(angle) ? 0.0f : std::min(angle, 90.0f);
    // Values that are not finite are taken as the floors, as NaN always was.
    if (!(radius > 0.01f) || !std::isfinite(radius))
        radius = 0.01f;
    for (float* v : {&length, &boxX, &boxY, &boxZ})
        if (!(*v > 0.0f) || !std::isfinite(*v))
            *v = 0.0f;
}

void ShapeModule::Reseed(const ParticleSystemSettings& settings) {
    uint32_t seed = settings.randomSeed;
    // Draws on the same counter as the initial module, so with automatic seeds the two run
    // different sequences.
    if (seed == 0)
        seed = ++ParticleSeedCounter();
    generator = ParticleRandomSeed(seed);
}

// Finishes one particle from a shape point p and a direction d, both in the emitter's frame. It
// builds on the values that the initial module wrote, so that module's Start must have run for
// this particle.
void ShapeModule::PlaceParticle(const Matrix4x4f& m, const Vector3f& scale,
                                ParticleArrays& particles, uint32_t i, Vector3f p, Vector3f d,
                                bool random) {
    if (random)
        d = UnitVector();
    d = SafeNormalise(d);
    // The scale stretches the place of birth, not the direction of travel.
    p = Vector3f(p.x * scale.x, p.y * scale.y, p.z * scale.z);
    // Transformed as a vector, without the translation, because the particle's position already
    // holds the emission origin.
    const Vector3f o = m.MultiplyVector3(p);
    particles.position[i] = particles.position[i] + o;
    const Vector3f v = particles.velocity[i];
    // Keeps the speed that the particle had and replaces only its direction; a zero direction
    // brings it to rest.
    const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    particles.velocity[i] = m.MultiplyVector3(d * speed);
    if (particles.usesAxisOfRotation) {
        const Vector3f forward(0.0f, 0.0f, 1.0f);
        // The axis stands at right angles to the forward direction and the direction of travel.
        Vector3f a = Cross(forward, d);
        auto lengthSq = [](const Vector3f& x) { return x.x * x.x + x.y * x.y + x.z * x.z; };
        // The length is at most 0.1 when the direction is nearly parallel to forward and the cross
        // product says little. The offset is tried next, and the y axis is the last resort, so the
        // division below never meets zero.
        if (lengthSq(a) <= 0.01f)
            a = Cross(forward, o);
        if (lengthSq(a) <= 0.01f)
            a = Vector3f(0.0f, 1.0f, 0.0f);
        particles.axisOfRotation[i] = a / std::sqrt(lengthSq(a));
    }
}

void ShapeModule::AwakeFromLoad(UserListNode& node, const ParticleSystemSettings& settings) {
    // Leaves the user list of the mesh from an earlier load before joining a new one.
    node.Clear();
    Object* object = mesh != 0 ? ResolveInstanceID(mesh) : nullptr;
    meshObject = object != nullptr && object->IsDerivedFrom(ClassID_Mesh)
                     ? static_cast<Mesh*>(object)
                     : nullptr;
    if (meshObject != nullptr)
        meshObject->GetUserList().AddUser(node);
    // Comes after the registration, and may still set meshObject back to null when the mesh cannot
    // be used.
    BuildMeshCache();
    Reseed(settings);
}

void ShapeModule::BuildMeshCache() {
    // Everything is emptied first, so each early return below leaves a cache that StartFromMesh
    // recognises as unusable.
    meshVertices.clear();
    meshTriangles.clear();
    meshTotalArea = 0.0f;
    meshBounds = AABB{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
    Mesh* source = meshObject;
    if (source == nullptr)
        return;
    if (source->GetSubMeshCount() < 1 ||
        (source->GetAvailableChannels() & kVertexChannelMaskPosition) == 0) {
        // Dropping the mesh makes the later null tests treat it like no mesh at all.
        meshObject = nullptr;
        return;
    }
    const SubMesh& sub = source->GetSubMesh(0);
    const uint16_t* indices = source->GetSubMeshIndices(0);
    const int indexCount = indices != nullptr ? int(sub.indexCount) : 0;
    std::vector<uint16_t> list;
    if (sub.topology == kMeshTopologyTriangles) {
        // Rounded down to whole triangles, so 8 indices use 6. Missing indices count as 0 and give
        // an empty list.
        list.assign(indices, indices + (indexCount / 3) * 3);
    } else if (sub.topology == kMeshTopologyTriangleStrip) {
        list.resize(size_t(std::max(CountTrianglesInStrip(indices, indexCount), 0)) * 3);
        // The list is first sized for the strip's triangles and then cut to what was really
        // written.
        list.resize(size_t(Destripify(indices, indexCount, list.data(), int(list.size()))));
    } else {
        meshObject = nullptr;
        return;
    }
    const int vertexCount = source->GetVertexCount();
    const size_t n = static_cast<size_t>(std::max(vertexCount, 0));
    std::vector<Vector3f> positions(n), normals(n);
    // White by default, so a mesh without colours gives each vertex the same full value.
    std::vector<uint32_t> colors(n, 0xFFFFFFFFu);
    source->GetVertexPositions(positions.data());
    source->GetNormals(normals.data()); // zeros without normals
    if ((source->GetAvailableChannels() & kVertexChannelMaskColor) != 0)
        source->GetColors32(colors.data());
    meshVertices.Reserve(uint32_t(n));
    for (size_t v = 0; v < n; ++v)
        meshVertices.PushBack(ShapeMeshVertex{positions[v], normals[v], colors[v]});
    // Triangles naming a vertex the mesh does not have are left out.
    for (size_t k = 0; k + 2 < list.size(); k += 3) {
        // Uses signed and unsigned tests against the vertex count, so each index is known to be
        // valid before positions are read.
        const uint16_t a = list[k], b = list[k + 1], c = list[k + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
            continue;
        const Vector3f& A = positions[a];
        // Half the length of the cross product: edges of 2 and 2 at a right angle give 0.5 * 4 =
        // 2.
        const float area = 0.5f * Magnitude(Cross(positions[b] - A, positions[c] - A));
        meshTriangles.PushBack(ShapeMeshTriangle{area, a, b, c});
        meshTotalArea += area;
    }
    // Largest first, so the running sum in SampleMeshTriangle reaches its target after as few
    // triangles as possible.
    std::sort(
        meshTriangles.begin(), meshTriangles.end(),
        [](const ShapeMeshTriangle& x, const ShapeMeshTriangle& y) { return x.area > y.area; });
    // Set only at the end; a mesh that was rejected keeps the empty box from above.
    meshBounds = sub.localAABB;
}

void ShapeModule::SampleMeshTriangle(Vector3f& position, Vector3f& normal, uint32_t& color,
                                     int mode) {
    // Picks a triangle with a chance that matches its area. With areas 3 and 1 a target of 3.5
    // passes the first and stops at the second.
    const float target = Ranged(0.0f, meshTotalArea);
    // Stays chosen if rounding keeps the sum just below the target. The list must not be empty,
    // which StartFromMesh checks.
    const ShapeMeshTriangle* chosen = &meshTriangles[0];
    float sum = 0.0f;
    for (const ShapeMeshTriangle& triangle : meshTriangles) {
        sum += triangle.area;
        if (sum >= target) {
            chosen = &triangle;
            break;
        }
    }
    float a = Draw(), b = Draw();
    // Two draws fill a square; folding the far half back keeps the points even over the triangle.
    // 0.8 and 0.6 become 0.2 and 0.4, which leaves 0.4 for the third corner.
    if (a + b > 1.0f) {
        a = 1.0f - a;
        b = 1.0f - b;
    }
    float wa = a, wb = b, wc = 1.0f - a - b;
    if (mode == 1) {
        // The vertex off the chosen edge hands half its weight to each end of it.
        const int edge = std::min(int(Draw() * 3.0f), 2);
        if (edge == 0) { // A-C
            // With weights 0.2, 0.4 and 0.4 this gives 0.4, 0 and 0.6. The sum stays 1 and the
            // point lies on the edge between A and C.
            wa = a + b / 2.0f;
            wb = 0.0f;
            wc = 1.0f - a - b / 2.0f;
        } else if (edge == 1) { // B-C
            wa = 0.0f;
            wb = b + a / 2.0f;
            wc = 1.0f - b - a / 2.0f;
        } else { // A-B
            const float rest = 1.0f - a - b;
            wa = a + rest / 2.0f;
            wb = b + rest / 2.0f;
            wc = 0.0f;
        }
    }
    const ShapeMeshVertex& A = meshVertices[chosen->a];
    const ShapeMeshVertex& B = meshVertices[chosen->b];
    const ShapeMeshVertex& C = meshVertices[chosen->c];
    position = A.position * wa + B.position * wb + C.position * wc;
    // Blended normals are generally shorter than 1; PlaceParticle brings the direction back to
    // unit length.
    normal = A.normal * wa + B.normal * wb + C.normal * wc;
    color = 0;
    // Blends the four bytes one by one. Blending the packed number as a whole would let one
    // channel spill into the next.
    for (int shift = 0; shift < 32; shift += 8) {
        auto channel = [shift](uint32_t c) { return float((c >> shift) & 0xFFu) / 255.0f; };
        const float value = channel(A.color) * wa + channel(B.color) * wb + channel(C.color) * wc;
        const uint32_t byte = value > 1.0f ? 255u : uint32_t(std::max(0.0f, value) * 255.0f);
        color |= byte << shift;
    }
}

void ShapeModule::StartFromMesh(const ParticleSystemRuntime& runtime, ParticleArrays& particles,
                                const Matrix4x4f& emission, uint32_t first) {
    if (meshObject == nullptr || meshVertices.empty() || meshTriangles.empty())
        return; // the initial module's values stay
    for (uint32_t i = first; i < particles.GetCount(); ++i) {
        Vector3f p, d;
        uint32_t c;
        // Mode 0 sits on a vertex, 1 on a triangle's edge and the remaining one on its surface.
        // Vertices are picked with equal chance, so dense parts of the mesh emit more.
        if (placementMode == 0) {
            const ShapeMeshVertex& v =
                meshVertices[ParticleRandomNext(generator) % meshVertices.size()];
            p = v.position;
            d = v.normal;
            c = v.color;
        } else {
            SampleMeshTriangle(p, d, c, placementMode == 1 ? 1 : 0);
        }
        PlaceParticle(emission, runtime.emitterScale, particles, i, p, d, randomDirection);
        // Combines the start colour with the mesh colour, so the initial module must have written
        // the colour before.
        particles.color[i] = TintColor(particles.color[i], c);
    }
}

void ShapeModule::Start(const ParticleSystemRuntime& runtime, ParticleArrays& particles,
                        const Matrix4x4f& emission, uint32_t first) {
    if (type == kMeshShape) {
        StartFromMesh(runtime, particles, emission, first);
        return;
    }
    // Degrees to radians: 90 becomes a quarter of a full turn.
    const float A = angle / 360.0f * kTwoPi;
    const float sinA = std::sin(A), cosA = std::cos(A);
    auto disc = [this](float& x, float& y) {
        const float theta = Ranged(0.0f, kTwoPi);
        // The root evens out the density, because half the radius encloses only a quarter of the
        // area: a draw of 0.25 lands at 0.5.
        const float rho = std::sqrt(Ranged(0.0f, 1.0f));
        x = rho * std::cos(theta);
        y = rho * std::sin(theta);
    };
    auto circle = [this](float& x, float& y) {
        const float theta = Ranged(0.0f, kTwoPi);
        x = std::cos(theta);
        y = std::sin(theta);
        // Brings the point back to length 1 after rounding in the sine and cosine.
        const float l = std::sqrt(x * x + y * y);
        if (l > 1e-5f) {
            x /= l;
            y /= l;
        } else {
            x = y = 0.0f;
        }
    };
    const Vector3f scale = runtime.emitterScale;
    for (uint32_t i = first; i < particles.GetCount(); ++i) {
        Vector3f p, d;
        bool flag = randomDirection;
        switch (type) {
        case kSphere:
        case kHemiSphere: {
            const Vector3f e = UnitVector();
            // The cube root does the same for a volume: half the radius holds an eighth of it, so
            // a draw of 0.125 lands at 0.5.
            const float k = std::cbrt(Draw());
            p = e * (radius * k);
            if (type == kHemiSphere)
                p.z = std::fabs(p.z);
            // The offset from the centre doubles as the direction, so particles fly outwards.
            d = p;
            break;
        }
        case kSphereShell:
        case kHemiSphereShell:
            p = UnitVector() * radius;
            if (type == kHemiSphereShell)
                p.z = std::fabs(p.z);
            d = p;
            break;
        case kCone: {
            float qx, qy;
            disc(qx, qy);
            p = Vector3f(radius * qx, radius * qy, 0.0f);
            // A new disc point changes the direction but keeps it within the cone's angle. That is
            // also why the flag is turned off below, or PlaceParticle would replace it with any
            // direction at all.
            if (randomDirection)
                disc(qx, qy);
            // The same disc point sets place and tilt: a particle at the centre goes straight
            // ahead, one at the rim leans by the full angle.
            d = Vector3f(sinA * qx, sinA * qy, cosA);
            flag = false;
            break;
        }
        case kBox: {
            const float x = Ranged(-boxX / 2.0f, boxX / 2.0f);
            const float y = Ranged(-boxY / 2.0f, boxY / 2.0f);
            const float z = Ranged(-boxZ / 2.0f, boxZ / 2.0f);
            p = Vector3f(x, y, z);
            d = Vector3f(0.0f, 0.0f, 1.0f);
            break;
        }
        case kConeShell: {
            float cx, cy;
            circle(cx, cy);
            p = Vector3f(radius * cx, radius * cy, 0.0f);
            if (randomDirection)
                disc(cx, cy);
            d = Vector3f(sinA * cx, sinA * cy, cosA);
            flag = false;
            break;
        }
        case kConeVolume: {
            float qx, qy;
            disc(qx, qy);
            d = Vector3f(sinA * qx, sinA * qy, cosA);
            // Starts on the base disc and moves up to `length` along the particle's own direction,
            // so the volume widens with the cone.
            p = Vector3f(radius * qx, radius * qy, 0.0f) + SafeNormalise(d) * (length * Draw());
            break;
        }
        default: { // cone volume shell
            float cx, cy;
            // Like the cone volume, but on the rim of the disc, so the points lie on the outer
            // surface.
            circle(cx, cy);
            d = Vector3f(sinA * cx, sinA * cy, cosA);
            p = Vector3f(radius * cx, radius * cy, 0.0f) + SafeNormalise(d) * (length * Draw());
            break;
        }
        }
        PlaceParticle(emission, scale, particles, i, p, d, flag);
    }
}

// Bounds where particles can be when born on the shape and carried along their direction. s0 and
// s1 are scaled by the direction's limits and added to the shape's box.
void ShapeModule::CalculateProceduralBounds(Vector3f& boxMin, Vector3f& boxMax,
                                            const Vector3f& scale, float s0, float s1) const {
    const float A = angle / 360.0f * kTwoPi;
    const float sinA = std::sin(A), cosA = std::cos(A);
    Vector3f lo, hi;
    switch (type) {
    case kSphere:
    case kSphereShell:
        lo = Vector3f(-radius, -radius, -radius);
        hi = Vector3f(radius, radius, radius);
        break;
    case kHemiSphere:
    case kHemiSphereShell:
        lo = Vector3f(-radius, -radius, 0.0f);
        hi = Vector3f(radius, radius, radius);
        break;
    case kCone:
    case kConeShell:
        // A flat disc: plain cones emit from their base, so the box has no depth before the
        // particles move.
        lo = Vector3f(-radius, -radius, 0.0f);
        hi = Vector3f(radius, radius, 0.0f);
        break;
    case kBox:
        lo = Vector3f(-boxX / 2.0f, -boxY / 2.0f, -boxZ / 2.0f);
        hi = Vector3f(boxX / 2.0f, boxY / 2.0f, boxZ / 2.0f);
        break;
    case kMeshShape:
        if (meshObject != nullptr) {
            lo = meshBounds.center - meshBounds.extent;
            hi = meshBounds.center + meshBounds.extent;
        } else {
            lo = hi = Vector3f::zero();
        }
        break;
    default: {
        // The radius at the far end of the cone. With radius 1, length 2 and an angle of 30
        // degrees it is 1 + 2 * 0.5 = 2.
        const float c = radius + length * sinA;
        lo = Vector3f(-c, -c, 0.0f);
        hi = Vector3f(c, c, length * cosA);
        break;
    }
    }
    for (int a = 0; a < 3; ++a) {
        lo[a] *= scale[a];
        hi[a] *= scale[a];
    }
    const bool cone = type == kCone || type == kConeShell;
    // Limits of each component of a unit direction. Shapes that are not narrowed below can emit
    // any way.
    Vector3f dlo(-1.0f, -1.0f, -1.0f), dhi(1.0f, 1.0f, 1.0f);
    if (randomDirection) {
        // Random cone directions stay inside the cone's angle, matching what Start does for these
        // two shapes.
        if (cone) {
            dlo = Vector3f(-sinA, -sinA, 0.0f);
            dhi = Vector3f(sinA, sinA, 1.0f);
        } else {
            // When any direction is possible, the sign of the travel no longer matters, only its
            // size.
            s0 = std::fabs(s0);
            s1 = std::fabs(s1);
        }
    } else if (type == kHemiSphere || type == kHemiSphereShell) {
        dlo.z = 0.0f;
    } else if (type == kBox) {
        dlo = Vector3f(0.0f, 0.0f, 0.0f);
        dhi = Vector3f(0.0f, 0.0f, 1.0f);
    } else if (cone || type == kConeVolume || type == kConeVolumeShell) {
        dlo = Vector3f(-sinA, -sinA, 0.0f);
        dhi = Vector3f(sinA, sinA, 1.0f);
    }
    for (int a = 0; a < 3; ++a) {
        // Including lo and hi on their own keeps the unmoved shape inside the box when there is no
        // travel.
        boxMin[a] = std::min({s0 * dlo[a], s0 * dhi[a], lo[a] + s1 * dlo[a], lo[a]});
        boxMax[a] = std::max({hi[a], hi[a] + s1 * dhi[a], s0 * dlo[a], s0 * dhi[a]});
    }
}

// ----- external forces -----

void ExternalForcesModule::TransferWrite(StreamedBinaryWrite& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(multiplier, "multiplier");
}

void ExternalForcesModule::Transfer(TypeTreeBuilder& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(multiplier, "multiplier");
}

void ExternalForcesModule::TransferRead(StreamedBinaryRead& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(multiplier, "multiplier");
    // The only value here that needs checking, so it is done on the spot.
    multiplier = FiniteOr(multiplier, 1.0f);
}

void ExternalForcesModule::PrepareUpdate(const ParticleSystemSettings&,
                                         ParticleSystemRuntime& runtime) {
    const WindZones& zones = GetWindZones();
    m_Samples.clear();
    const TimeManager* time = GetTimeManagerPtr();
    // Without a time manager the pulse stands at its value for time 0.
    const float T = time != nullptr ? float(time->GetTimeSinceLevelLoad()) : 0.0f;
    for (const WindZoneLink* zone = zones.First(); zone != zones.End(); zone = zone->next) {
        const WindZoneState state = zone->GetWindZoneState();
        const float theta = T * 3.14159265f * state.windPulseFrequency;
        // Three waves of different speed make a gust that does not repeat quickly. Their sum lies
        // between -3 and 3.
        const float pulse = std::cos(theta) + std::cos(0.375f * theta) + std::cos(0.05f * theta);
        WindZoneSample sample;
        sample.position = state.position;
        sample.direction = state.direction;
        sample.mode = state.mode;
        sample.radius = state.radius;
        // The factor 0.333 brings the pulse back to about -1 to 1. With a main strength of 2, a
        // magnitude of 0.5 and a pulse of 3 the result is just under 3.
        sample.strength = state.windMain * (1.0f + state.windPulseMagnitude * pulse * 0.333f);
        m_Samples.push_back(sample);
    }
    // Taken after the loop because adding a sample can move the storage. The runtime only borrows
    // the list, so it must not change until FinishUpdate.
    runtime.windZones = m_Samples.empty() ? nullptr : m_Samples.data();
    runtime.windZoneCount = int32_t(m_Samples.size());
}

void ExternalForcesModule::Update(const ParticleSystemSettings& settings,
                                  const ParticleSystemRuntime& runtime, ParticleArrays& particles,
                                  uint32_t first, uint32_t end, float step) const {
    if (runtime.windZoneCount <= 0 || first >= end)
        return;
    // Zones are in world space; a local simulation takes them into the system's frame.
    Matrix4x4f m;
    m.SetIdentity();
    // The identity is set again after a failed inversion, so what the attempt left in the matrix
    // does not matter.
    if (settings.moveWithTransform && !InvertMatrix4x4_Full(runtime.localToWorld, m))
        m.SetIdentity();
    AABB bounds;
    // The bounds are compared with zone centres in simulation space, so the runtime's box has to
    // be in that space and cover the particles' present positions.
    bounds.center = (runtime.boundsMin + runtime.boundsMax) * 0.5f;
    bounds.extent = (runtime.boundsMax - runtime.boundsMin) * 0.5f;
    for (int32_t z = 0; z < runtime.windZoneCount; ++z) {
        const WindZoneSample& zone = runtime.windZones[z];
        const float strength = zone.strength * multiplier;
        // Mode 0 pushes each particle alike and mode 1 depends on the distance to the zone; other
        // modes have no effect.
        if (zone.mode == 0) {
            const Vector3f push = m.MultiplyVector3(zone.direction) * (strength * step);
            for (uint32_t i = first; i < end; ++i)
                particles.velocity[i] = particles.velocity[i] + push;
        } else if (zone.mode == 1) {
            const Vector3f c = m.MultiplyPoint3(zone.position);
            // Zones that cannot reach any particle skip the loop.
            if (!(AABBSqrDistance(c, bounds) < zone.radius * zone.radius))
                continue;
            for (uint32_t i = first; i < end; ++i) {
                const Vector3f e = c - particles.position[i];
                const float s = std::sqrt(SqrMagnitude(e));
                // Exactly at the centre there is no direction, so the particle gets no push
                // instead of a division by zero.
                const Vector3f u = s > 0.00001f ? e / s : Vector3f::zero();
                // The strength falls off with the square of the distance: half the radius gives 1
                // - 0.25 = 0.75, and from the radius outwards it is 0, so particles outside need
                // no test of their own.
                float q = std::min(1.0f, s / zone.radius);
                if (q < 0.0f)
                    q = 0.0f;
                particles.velocity[i] =
                    particles.velocity[i] + u * (strength * (1.0f - q * q) * step);
            }
        }
    }
}

// Takes the borrowed pointer back, so that the next PrepareUpdate can refill the samples while
// nothing points to them. The count is cleared too, which makes Update return at once.
void ExternalForcesModule::FinishUpdate(ParticleSystemRuntime& runtime) {
    runtime.windZones = nullptr;
    runtime.windZoneCount = 0;
}
