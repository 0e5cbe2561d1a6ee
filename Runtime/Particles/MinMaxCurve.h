#pragma once
// The animated values of particle modules: a number (MinMaxCurve) or a colour
// (MinMaxGradient) over a particle's normalised age, each a constant, one curve or
// gradient, or a per-particle random blend of two. Curves are evaluated through a fast
// two-segment cubic form when they have at most three keys spanning [0, 1], and integrated
// in closed form for positions, rotations and bounds.

#include <cstdint>
#include <utility>

#include "Core/Math/AnimationCurve.h"
#include "Utilities/Gradient.h"

class StreamedBinaryRead;
class StreamedBinaryWrite;
class TypeTreeBuilder;

// The k-th (1, 2 or 3) random value in [0, 1) of a particle for a module: xorshift128
// seeded from seed + the module's constant.
struct ParticleRandomState {
    uint32_t x, y, z, w;
};
ParticleRandomState ParticleRandomSeed(uint32_t seed);
// The new w. Inline: every particle takes several draws.
inline uint32_t ParticleRandomNext(ParticleRandomState& state) {
    const uint32_t u = state.x ^ (state.x << 11);
    state.x = state.y;
    state.y = state.z;
    state.z = state.w;
    state.w = state.w ^ (state.w >> 19) ^ u ^ (u >> 8);
    return state.w;
}
// The project builds without fused multiply-adds, so the value is the same on every build.
inline float ParticleRandomToFloat(uint32_t w) {
    return static_cast<float>(w & 0x7FFFFFu) * 1.1920930e-7f;
}
float ParticleRandom(uint32_t seed, int k);
// The 8-bit blend weight of colour modules: bits 15..22 of the first draw.
uint32_t ParticleRandomWeight8(uint32_t seed);

// Up to three cubic segments folded into two: segment 0 for t <= splitTime (x = t),
// segment 1 beyond (x = t - splitTime). Coefficients of x^3, x^2, x, 1 include the scale.
struct TwoSegmentCurve {
    float segments[2][4];
    float splitTime;
    float integralAtSplit;

    bool BuildFromCurve(const AnimationCurve& curve, float scale);
    float Evaluate(float t) const;
    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegrated(float t) const;
    float EvaluateDoubleIntegrated(float t) const;
};

// Up to eight cubic segments with the integrals before each, for closed-form integration of
// curves the two-segment form cannot hold.
struct PiecewiseCubicCurve {
    static constexpr int kMaxSegments = 8;
    float segments[kMaxSegments][4];
    float integrationCache[kMaxSegments];
    float doubleIntegrationCache[kMaxSegments];
    float endTimes[kMaxSegments];
    int32_t segmentCount;

    // Curves needing more than eight segments keep their first eight (callers check
    // MinMaxCurve::FitsPiecewiseForm first).
    void BuildFromCurve(const AnimationCurve& curve, float scale);
    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegrated(float t) const;
    float EvaluateDoubleIntegrated(float t) const;
    static int SegmentsNeeded(const AnimationCurve& curve);
};

// Real roots of a x^3 + b x^2 + c x + d (lower degrees when the leading terms vanish).
int SolveCubic(double a, double b, double c, double d, double roots[3]);

class MinMaxCurve {
public:
    enum State : int16_t {
        kConstant = 0,
        kCurve = 1,
        kRandomBetweenCurves = 2,
        kRandomBetweenConstants = 3,
    };

    MinMaxCurve();

    static const char* GetTypeString() { return "MinMaxCurve"; }
    // "scalar", "maxCurve", "minCurve", "minMaxState" (int16, then align to 4). Reading ends
    // by building the fast form. No object references: nothing to remap.
    void TransferWrite(StreamedBinaryWrite& transfer);
    void TransferRead(StreamedBinaryRead& transfer);
    // The same fields as type-tree nodes (TypeTreeBuilder::Transfer calls it).
    void Transfer(TypeTreeBuilder& transfer);

    bool BuildFastForm(float scalar, int16_t state);
    float Evaluate(float t, float r);
    // The state-3 value: the first keys of the two curves blended by r (an empty curve
    // counts as 0).
    float EvaluateConstantBlend(float r) const;
    void BuildPiecewiseForms(int16_t state, PiecewiseCubicCurve& maxForm,
                             PiecewiseCubicCurve& minForm) const;
    bool FitsPiecewiseForm() const;
    std::pair<float, float> FindMinMax() const;
    std::pair<float, float> FindMinMaxIntegrated() const;
    std::pair<float, float> FindMinMaxDoubleIntegrated() const;

    bool UsesMinCurve() const {
        return minMaxState == kRandomBetweenCurves || minMaxState == kRandomBetweenConstants;
    }

    TwoSegmentCurve fastMax;
    TwoSegmentCurve fastMin;
    float scalar;
    int16_t minMaxState;
    bool fastFormValid;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;
};

class MinMaxGradient {
public:
    enum State : int16_t {
        kConstant = 0,
        kGradient = 1,
        kRandomBetweenColors = 2,
        kRandomBetweenGradients = 3,
    };

    MinMaxGradient();

    static const char* GetTypeString() { return "MinMaxGradient"; }
    // "maxGradient", "minGradient", "minColor", "maxColor", "minMaxState" (int16, align).
    void TransferWrite(StreamedBinaryWrite& transfer);
    void TransferRead(StreamedBinaryRead& transfer);
    void Transfer(TypeTreeBuilder& transfer);

    // Fills maxBaked and, in state 3, minBaked.
    void Bake(BakedGradient& maxBaked, BakedGradient& minBaked) const;
    uint32_t Evaluate(float t, uint32_t r8) const;

    GradientNEW maxGradient;
    GradientNEW minGradient;
    uint32_t minColor;
    uint32_t maxColor;
    int16_t minMaxState;
};

// The normalised age quantised to 0..65535 (not-a-number counts as 0).
uint32_t QuantiseGradientTime(float t);
uint32_t EvaluateGradientDirect(const GradientNEW& gradient, uint32_t time);
uint32_t EvaluateBaked(const BakedGradient& baked, float t);
// Blends packed colour a towards b by an 8-bit weight, per channel.
uint32_t BlendColor8(uint32_t a, uint32_t b, uint32_t r8);
// Tints particle colour p by gradient colour g: (p * (g + 1)) >> 8 per channel.
uint32_t TintColor(uint32_t p, uint32_t g);
