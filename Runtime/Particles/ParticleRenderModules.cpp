/*
 * Recolours, resizes and picks sheet frames for a range of particles, writing into arrays the
 * caller owns. An update turns a particle's age or speed into a position from 0 to 1, samples a
 * gradient or curve there and blends with a random value taken from the particle's seed. Colour
 * and size updates modify what the arrays already hold, so the modules stack and the base values
 * must be copied in first; the frame update overwrites. A module's write, read and type tree
 * methods list the same fields in the same order, and must keep doing so.
 */
#include "Particles/ParticleRenderModules.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/Math/FiniteValues.h"
#include "Particles/ParticleArrays.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"

// Keeps the parallel arrays in step when two particles trade places. Frames are skipped while that
// array is empty; the indices are not checked here.
void ParticleRenderData::SwapEntries(uint32_t a, uint32_t b) {
    std::swap(color[a], color[b]);
    std::swap(size[a], size[b]);
    if (!frame.empty())
        std::swap(frame[a], frame[b]);
}

namespace {

// `lifetime` holds the time left: 5 s at birth with 2 s remaining gives (5 - 2) / 5 = 0.6. The
// start lifetime is the divisor and must not be zero.
float RenderAge(const ParticleArrays& p, uint32_t i) {
    return (p.startLifetime[i] - p.lifetime[i]) / p.startLifetime[i];
}

// Uses the sum of the two velocities, the same sum that moves the particle, so animated motion
// counts towards the by-speed modules.
float Speed(const ParticleArrays& p, uint32_t i) {
    const Vector3f v = p.velocity[i] + p.animatedVelocity[i];
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The gradient's colour at t for a particle whose blend weight comes from its seed.
class GradientSampler {
public:
    // Bakes once per update instead of once per particle. The minimum gradient goes into m_Min
    // only in the two-gradient mode; otherwise it lands in a local that is thrown away, and Sample
    // does not read m_Min then.
    explicit GradientSampler(const MinMaxGradient& gradient) : m_Gradient(gradient) {
        BakedGradient unused;
        m_Gradient.Bake(m_Max, m_Gradient.minMaxState == MinMaxGradient::kRandomBetweenGradients
                                   ? m_Min
                                   : unused);
    }
    uint32_t Sample(float t, uint32_t seed) const {
        switch (m_Gradient.minMaxState) {
        case MinMaxGradient::kGradient:
            return EvaluateBaked(m_Max, t);
        case MinMaxGradient::kRandomBetweenGradients:
            return BlendColor8(EvaluateBaked(m_Min, t), EvaluateBaked(m_Max, t),
                               ParticleRandomWeight8(seed));
        case MinMaxGradient::kConstant:
            return m_Gradient.maxColor;
        case MinMaxGradient::kRandomBetweenColors:
            return BlendColor8(m_Gradient.minColor, m_Gradient.maxColor,
                               ParticleRandomWeight8(seed));
        // A mode not listed above takes the unbaked evaluation.
        default:
            return m_Gradient.Evaluate(t, ParticleRandomWeight8(seed));
        }
    }

private:
    // Held by reference, so the gradient must outlive the sampler; both updates create the sampler
    // on the stack for a single pass.
    const MinMaxGradient& m_Gradient;
    BakedGradient m_Max;
    BakedGradient m_Min;
};

// With a range of 2 to 6, scale is 0.25 and offset -0.5, so speed 3 gives 0.25. Not-a-number is
// caught first because clamp would pass it through to the curve.
float SpeedPosition(float speed, float scale, float offset) {
    const float t = speed * scale + offset;
    if (std::isnan(t))
        return 1.0f;
    return std::clamp(t, 0.0f, 1.0f);
}

// Multiplies a size by a curve value; negative or not-a-number values hide the particle.
float ScaleSize(float size, float v) {
    return v > 0.0f ? size * v : 0.0f;
}

// Writes two bare floats in the order x, y, which is the layout the type tree describes as a
// Vector2f node.
void TransferRange(StreamedBinaryWrite& transfer, float& x, float& y) {
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
}
void TransferRange(StreamedBinaryRead& transfer, float& x, float& y) {
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
}

} // namespace

// ----- colour -----

void ColorModule::TransferWrite(StreamedBinaryWrite& transfer) {
    transfer.Transfer(enabled, "enabled");
    // The flag is smaller than the stream's alignment. Reader, writer and type tree must pad at
    // the same place, or the fields after it shift.
    transfer.Align();
    gradient.TransferWrite(transfer);
}

void ColorModule::Transfer(TypeTreeBuilder& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(gradient, "gradient");
}

void ColorModule::TransferRead(StreamedBinaryRead& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    gradient.TransferRead(transfer);
}

void ColorModule::Update(const ParticleArrays& particles, uint32_t* colors, uint32_t first,
                         uint32_t end) const {
    const GradientSampler sampler(gradient);
    for (uint32_t i = first; i < end; ++i) {
        // The module's own constant offsets the seed, so its random pick does not simply repeat
        // the one another module makes from the same particle.
        const uint32_t g =
            sampler.Sample(RenderAge(particles, i), particles.randomSeed[i] + kRandomConstant);
        colors[i] = TintColor(colors[i], g);
    }
}

void ColorBySpeedModule::TransferWrite(StreamedBinaryWrite& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    gradient.TransferWrite(transfer);
    TransferRange(transfer, rangeX, rangeY);
}

namespace {
// A speed range as one "Vector2f" node (compact in the tree).
void TransferSpeedRangeNode(TypeTreeBuilder& transfer, float& x, float& y) {
    transfer.BeginTransfer("range", "Vector2f", &x, 0, 0x200000u);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.EndTransfer();
}
} // namespace

void ColorBySpeedModule::Transfer(TypeTreeBuilder& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(gradient, "gradient");
    TransferSpeedRangeNode(transfer, rangeX, rangeY);
}

void ColorBySpeedModule::TransferRead(StreamedBinaryRead& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    gradient.TransferRead(transfer);
    TransferRange(transfer, rangeX, rangeY);
    CheckConsistency();
}

// Lowers rangeX to 0.001 under rangeY when the two meet or cross, because Update divides by their
// difference: 5 to 5 becomes 4.999 to 5. The fallbacks come first so that the comparison works on
// finite numbers.
void ColorBySpeedModule::CheckConsistency() {
    rangeX = FiniteOr(rangeX, 0.0f);
    rangeY = FiniteOr(rangeY, 1.0f);
    rangeX = std::min(rangeX, rangeY - 0.001f);
}

void ColorBySpeedModule::Update(const ParticleArrays& particles, uint32_t* colors, uint32_t first,
                                uint32_t end) const {
    // Worked out once, which leaves one multiply and one add per particle: a range of 2 to 6 maps
    // speed 4 to 4 * 0.25 - 0.5 = 0.5.
    const float scale = 1.0f / (rangeY - rangeX);
    const float offset = -rangeX * scale;
    const GradientSampler sampler(gradient);
    for (uint32_t i = first; i < end; ++i) {
        float t = Speed(particles, i) * scale + offset;
        t = t < 0.0f ? 0.0f : std::min(t, 1.0f);
        const uint32_t g = sampler.Sample(t, particles.randomSeed[i] + kRandomConstant);
        colors[i] = TintColor(colors[i], g);
    }
}

// ----- size -----

void SizeModule::TransferWrite(StreamedBinaryWrite& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    curve.TransferWrite(transfer);
}

void SizeModule::Transfer(TypeTreeBuilder& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(curve, "curve");
}

void SizeModule::TransferRead(StreamedBinaryRead& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    curve.TransferRead(transfer);
}

void SizeModule::Update(const ParticleArrays& particles, float* sizes, uint32_t first,
                        uint32_t end) {
    for (uint32_t i = first; i < end; ++i) {
        // Derived from the seed rather than drawn, so a particle keeps the same blend between its
        // two curves from frame to frame.
        const float r = ParticleRandom(particles.randomSeed[i] + kRandomConstant, 1);
        sizes[i] = ScaleSize(sizes[i], curve.Evaluate(RenderAge(particles, i), r));
    }
}

void SizeBySpeedModule::TransferWrite(StreamedBinaryWrite& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    curve.TransferWrite(transfer);
    TransferRange(transfer, rangeX, rangeY);
}

void SizeBySpeedModule::Transfer(TypeTreeBuilder& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(curve, "curve");
    TransferSpeedRangeNode(transfer, rangeX, rangeY);
}

void SizeBySpeedModule::TransferRead(StreamedBinaryRead& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    curve.TransferRead(transfer);
    TransferRange(transfer, rangeX, rangeY);
    Validate();
}

// The same repair as ColorBySpeedModule::CheckConsistency, made at the end of a read because
// Update divides by the width of the range.
void SizeBySpeedModule::Validate() {
    rangeX = FiniteOr(rangeX, 0.0f);
    rangeY = FiniteOr(rangeY, 1.0f);
    rangeX = std::min(rangeX, rangeY - 0.001f);
}

void SizeBySpeedModule::Update(const ParticleArrays& particles, float* sizes, uint32_t first,
                               uint32_t end) {
    // A constant gives the same factor at any speed, so the square root and the random value can
    // be skipped. With 0 as its first argument, max also turns a not-a-number scalar into 0.
    if (curve.minMaxState == MinMaxCurve::kConstant) {
        const float factor = std::max(0.0f, curve.scalar);
        for (uint32_t i = first; i < end; ++i)
            sizes[i] *= factor;
        return;
    }
    const float scale = 1.0f / (rangeY - rangeX);
    const float offset = -rangeX * scale;
    for (uint32_t i = first; i < end; ++i) {
        const float t = SpeedPosition(Speed(particles, i), scale, offset);
        const float r = ParticleRandom(particles.randomSeed[i] + kRandomConstant, 1);
        sizes[i] = ScaleSize(sizes[i], curve.Evaluate(t, r));
    }
}

// ----- texture sheet -----

void UVModule::TransferWrite(StreamedBinaryWrite& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    frameOverTime.TransferWrite(transfer);
    transfer.Transfer(tilesX, "tilesX");
    transfer.Transfer(tilesY, "tilesY");
    transfer.Transfer(animationType, "animationType");
    transfer.Transfer(rowIndex, "rowIndex");
    transfer.Transfer(cycles, "cycles");
    transfer.Transfer(randomRow, "randomRow");
    transfer.Align();
}

void UVModule::Transfer(TypeTreeBuilder& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(frameOverTime, "frameOverTime");
    transfer.Transfer(tilesX, "tilesX");
    transfer.Transfer(tilesY, "tilesY");
    transfer.Transfer(animationType, "animationType");
    transfer.Transfer(rowIndex, "rowIndex");
    transfer.Transfer(cycles, "cycles");
    transfer.Transfer(randomRow, "randomRow");
    transfer.Align();
}

void UVModule::TransferRead(StreamedBinaryRead& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    frameOverTime.TransferRead(transfer);
    transfer.Transfer(tilesX, "tilesX");
    transfer.Transfer(tilesY, "tilesY");
    transfer.Transfer(animationType, "animationType");
    transfer.Transfer(rowIndex, "rowIndex");
    transfer.Transfer(cycles, "cycles");
    transfer.Transfer(randomRow, "randomRow");
    transfer.Align();
    Validate();
}

// Update relies on these limits: at least one tile each way keeps its division finite, and the row
// has to exist among tilesY.
void UVModule::Validate() {
    animationType = std::clamp(animationType, 0, 1);
    tilesX = std::max(tilesX, 1);
    tilesY = std::max(tilesY, 1);
    // Whole cycles of at least 1 (a huge value is kept as a whole float).
    const float whole = std::trunc(FiniteOr(cycles, 1.0f));
    // 2.7 cycles become 2 and 0.4 becomes 1.
    cycles = whole > 1.0f ? whole : 1.0f;
    rowIndex = std::clamp(rowIndex, 0, tilesY - 1);
    float& scalar = frameOverTime.scalar;
    scalar = scalar > 0.0f ? std::min(scalar, 1.0f) : 0.0f;
    // Built from the scalar, so it has to follow the clamp above; otherwise the curve could
    // evaluate with the value from before it.
    frameOverTime.fastFormValid = frameOverTime.BuildFastForm(scalar, frameOverTime.minMaxState);
}

void UVModule::Update(const ParticleArrays& particles, float* frames, uint32_t first,
                      uint32_t end) {
    // Wraps repeated cycles back into one: 2 cycles at a curve value of 0.75 give 1.5, hence 0.5.
    auto frac = [](float x) { return x - std::floor(x); };
    // The tile count in float: the product of two large counts overflows an int.
    const float h = float(tilesX) * (1.0f / (float(tilesX) * float(tilesY)));
    // `h` is one row's share of the sheet. With 4 x 4 tiles it is 0.25, and row 2 starts at 0.25 *
    // floor(4 * 0.5) = 0.5.
    const float fixedStart = h * std::floor(float(tilesY) * (h * float(rowIndex)));
    for (uint32_t i = first; i < end; ++i) {
        const float r = ParticleRandom(particles.randomSeed[i] + kFrameRandom, 1);
        const float f = frac(cycles * frameOverTime.Evaluate(RenderAge(particles, i), r));
        if (animationType == 0) {
            frames[i] = f;
        } else if (animationType == 1) {
            float start = fixedStart;
            // The row comes from the seed with a constant of its own, so a particle stays in one
            // row for life.
            if (randomRow)
                start = h * std::floor(float(tilesY) *
                                       ParticleRandom(particles.randomSeed[i] + kRowRandom, 1));
            // Runs from the start of the row to its end: start 0.5, h 0.25 and f 0.5 give 0.75 *
            // 0.5 + 0.5 * 0.5 = 0.625.
            frames[i] = (h + start) * f + start * (1.0f - f);
        }
    }
}
