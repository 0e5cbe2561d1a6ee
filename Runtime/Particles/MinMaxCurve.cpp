/*
 * Evaluates, integrates and bounds the number and colour values that particle modules animate over
 * a normalised age, and draws the per-particle random numbers that blend them. A curve becomes
 * cubic coefficients in one of two forms: a two-segment form for cheap evaluation, or a piecewise
 * form when the first cannot hold its keys. Integrating rewrites those coefficients in place, so a
 * form is built, integrated once, and then read only through the matching integrated evaluator.
 * Reading a curve from a stream replaces values that are not finite before the fast form is built
 * from them. Gradients work on 16-bit times and packed 8-bit channels in integer arithmetic,
 * either directly from their keys or through a baked copy.
 */
#include "Particles/MinMaxCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Core/Math/FiniteValues.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"

// ----- per-particle random values -----

ParticleRandomState ParticleRandomSeed(uint32_t seed) {
    ParticleRandomState state;
    state.x = seed;
    // Each word derives from the one before it. The added 1 keeps the state from being all zero,
    // which xorshift could never leave: seed 0 gives x = 0 but y = 1.
    state.y = state.x * 1812433253u + 1u;
    state.z = state.y * 1812433253u + 1u;
    state.w = state.z * 1812433253u + 1u;
    return state;
}

// Keeps no state between calls: it reseeds and steps k times, so the same seed and k give the same
// value whatever else was drawn. A k of 0 takes no step and returns 0.
float ParticleRandom(uint32_t seed, int k) {
    ParticleRandomState state = ParticleRandomSeed(seed);
    uint32_t w = 0;
    for (int i = 0; i < k; ++i)
        w = ParticleRandomNext(state);
    return ParticleRandomToFloat(w);
}

uint32_t ParticleRandomWeight8(uint32_t seed) {
    ParticleRandomState state = ParticleRandomSeed(seed);
    // These are the top 8 of the 23 bits that ParticleRandomToFloat keeps, so the weight is the
    // first float draw times 256, rounded down: a draw of 0.5 gives 128.
    return (ParticleRandomNext(state) >> 15) & 0xFFu;
}

// ----- cubic segments -----

namespace {

// value = ((c0 x + c1) x + c2) x + c3 for x from the left key's time.
void SegmentCoefficients(const Keyframe& left, const Keyframe& right, float out[4]) {
    // An infinite slope marks a step: the left value holds across the whole segment. Leaving early
    // also keeps infinities out of the arithmetic below, where they could cancel into NaN.
    if (std::isinf(left.outSlope) || std::isinf(right.inSlope)) {
        out[0] = out[1] = out[2] = 0.0f;
        out[3] = left.value;
        return;
    }
    // The lower limit keeps the divisions below finite when two keys share a time.
    const float dx = std::max(right.time - left.time, 0.0001f);
    const float m1 = dx * left.outSlope;
    const float m2 = dx * right.inSlope;
    const float dv = right.value - left.value;
    // Hermite form turned into powers of x. For values 0 to 1 with zero slopes over dx = 0.5, c0 =
    // -2 / 0.125 = -16 and c1 = 3 / 0.25 = 12, so x = 0.5 gives -2 + 3 = 1, the right key's value.
    out[0] = (m1 + m2 - 2.0f * dv) / (dx * dx * dx);
    out[1] = (3.0f * dv - 2.0f * m1 - m2) / (dx * dx);
    out[2] = left.outSlope;
    out[3] = left.value;
}

inline float Horner(const float c[4], float x) {
    return ((c[0] * x + c[1]) * x + c[2]) * x + c[3];
}

} // namespace

// Returns false when the curve has more than three keys, or when two or three keys do not start
// near 0 and end near 1. Both checks come before the first write, so a refused curve leaves the
// previous contents in place. An empty curve is accepted and evaluates to 0.
bool TwoSegmentCurve::BuildFromCurve(const AnimationCurve& curve, float scale) {
    const int keys = curve.GetKeyCount();
    if (keys > 3)
        return false;
    if (keys >= 2 && (std::fabs(curve.GetKey(0).time) > 0.0001f ||
                      std::fabs(curve.GetKey(keys - 1).time - 1.0f) > 0.0001f))
        return false;
    // With fewer than three keys the split stays at 1, so segment 0 covers the whole normalised
    // age.
    splitTime = 1.0f;
    integralAtSplit = 0.0f;
    for (auto& segment : segments)
        for (float& c : segment)
            c = 0.0f;
    if (keys == 1) {
        segments[0][3] = segments[1][3] = curve.GetKey(0).value;
    } else if (keys >= 2) {
        SegmentCoefficients(curve.GetKey(0), curve.GetKey(1), segments[0]);
        if (keys == 3) {
            SegmentCoefficients(curve.GetKey(1), curve.GetKey(2), segments[1]);
            splitTime = curve.GetKey(1).time;
        } else {
            for (int i = 0; i < 4; ++i)
                segments[1][i] = segments[0][i];
        }
    }
    // Scaling the coefficients once scales the value and both integrals alike, so the evaluators
    // never see the scale. A changed scale needs a rebuild.
    for (auto& segment : segments)
        for (float& c : segment)
            c *= scale;
    return true;
}

float TwoSegmentCurve::Evaluate(float t) const {
    if (splitTime < t)
        return Horner(segments[1], t - splitTime);
    return Horner(segments[0], t);
}

// Divides the coefficients so that x * Horner(c, x) is the integral of the segment from its start:
// c0 x^3 becomes c0 / 4 x^4 once the outer x is multiplied in. The constant term needs no change.
// Afterwards Evaluate no longer gives the curve's value, and a second call would divide again.
void TwoSegmentCurve::Integrate() {
    for (auto& c : segments) {
        c[0] /= 4.0f;
        c[1] /= 3.0f;
        c[2] /= 2.0f;
    }
}

void TwoSegmentCurve::DoubleIntegrate() {
    const float* c = segments[0];
    const float s = splitTime;
    // The first integral over segment 0 has to be taken before the loop below overwrites the
    // coefficients it reads. Past the split it acts as a starting velocity, adding integralAtSplit
    // * b to the second integral.
    integralAtSplit = s * (c[3] + s * (c[2] / 2.0f + s * (c[1] / 3.0f + s * c[0] / 4.0f)));
    for (auto& k : segments) {
        // Integrating x^3, x^2, x and 1 twice gives x^5 / 20, x^4 / 12, x^3 / 6 and x^2 / 2. The
        // evaluator multiplies the common x^2 back in.
        k[0] /= 20.0f;
        k[1] /= 12.0f;
        k[2] /= 6.0f;
        k[3] /= 2.0f;
    }
}

// Expects Integrate to have run. a is the time spent in segment 0 and b the time spent in segment
// 1, so up to the split b is 0 and the second term vanishes.
float TwoSegmentCurve::EvaluateIntegrated(float t) const {
    const float a = std::min(t, splitTime);
    const float b = std::max(t - splitTime, 0.0f);
    return a * Horner(segments[0], a) + b * Horner(segments[1], b);
}

float TwoSegmentCurve::EvaluateDoubleIntegrated(float t) const {
    const float a = std::min(t, splitTime);
    const float b = std::max(t - splitTime, 0.0f);
    // For a constant 2 split at 0.5, the stored constant term is 1 and integralAtSplit is 1. At t
    // = 1 the sum is 0.25 + 0.25 + 0.5 = 1, which matches 2 * t^2 / 2.
    return a * a * Horner(segments[0], a) + b * b * Horner(segments[1], b) + integralAtSplit * b;
}

// Counts the spans between keys plus a constant lead-in and tail where the keys do not reach 0 or
// 1 exactly. Keys at 0.2, 0.5 and 1 need 2 + 1 = 3. The exact comparisons have to stay the same as
// those in BuildFromCurve, or the count and the segments built would disagree.
int PiecewiseCubicCurve::SegmentsNeeded(const AnimationCurve& curve) {
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return 1;
    int count = keys - 1;
    if (curve.GetKey(0).time != 0.0f)
        ++count;
    if (curve.GetKey(keys - 1).time != 1.0f)
        ++count;
    return std::max(count, 1);
}

void PiecewiseCubicCurve::BuildFromCurve(const AnimationCurve& curve, float scale) {
    for (int i = 0; i < kMaxSegments; ++i) {
        for (float& c : segments[i])
            c = 0.0f;
        integrationCache[i] = doubleIntegrationCache[i] = 0.0f;
        // Ends lie slightly past 1 so that an age rounded just above 1 still finds a segment.
        endTimes[i] = 1.01f;
    }
    segmentCount = 1;
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return;
    if (keys == 1) {
        segments[0][3] = scale * curve.GetKey(0).value;
        return;
    }
    int n = 0;
    auto add = [&](const float c[4], float end) {
        if (n >= kMaxSegments)
            return; // too many segments: the caller checked FitsPiecewiseForm first
        for (int i = 0; i < 4; ++i)
            segments[n][i] = c[i];
        endTimes[n] = end;
        ++n;
    };
    const Keyframe& first = curve.GetKey(0);
    // Before its first key the curve holds that key's value, which takes a constant segment of its
    // own.
    if (first.time != 0.0f) {
        const float constant[4] = {0.0f, 0.0f, 0.0f, first.value};
        add(constant, first.time);
    }
    for (int k = 0; k + 1 < keys; ++k) {
        float c[4];
        SegmentCoefficients(curve.GetKey(k), curve.GetKey(k + 1), c);
        add(c, curve.GetKey(k + 1).time);
    }
    const Keyframe& last = curve.GetKey(keys - 1);
    if (last.time != 1.0f) {
        const float constant[4] = {0.0f, 0.0f, 0.0f, last.value};
        add(constant, 1.01f);
    }
    segmentCount = n;
    // The last segment is stretched to cover the whole age. Keys at 0, 0.5 and 1 end up with end
    // times 0.5 and 1.01. At least two keys are present here, so n is at least 1.
    endTimes[n - 1] = 1.01f;
    for (int i = 0; i < n; ++i)
        for (float& c : segments[i])
            c *= scale;
}

namespace {
float SegmentStart(const PiecewiseCubicCurve& curve, int i) {
    return i == 0 ? 0.0f : curve.endTimes[i - 1];
}
} // namespace

void PiecewiseCubicCurve::Integrate() {
    // integrationCache[i] is the integral from 0 to the start of segment i. This pass divides the
    // coefficients itself, so it must finish before the loop below divides them in place.
    integrationCache[0] = 0.0f;
    for (int i = 1; i < segmentCount; ++i) {
        const float* c = segments[i - 1];
        const float L = endTimes[i - 1] - SegmentStart(*this, i - 1);
        integrationCache[i] = integrationCache[i - 1] + c[3] * L + c[2] / 2.0f * L * L +
                              c[1] / 3.0f * L * L * L + c[0] / 4.0f * L * L * L * L;
    }
    for (int i = 0; i < segmentCount; ++i) {
        segments[i][0] /= 4.0f;
        segments[i][1] /= 3.0f;
        segments[i][2] /= 2.0f;
    }
}

void PiecewiseCubicCurve::DoubleIntegrate() {
    // The same running integrals as in Integrate, again taken while the coefficients are still
    // those of the curve.
    integrationCache[0] = 0.0f;
    for (int i = 1; i < segmentCount; ++i) {
        const float* c = segments[i - 1];
        const float L = endTimes[i - 1] - SegmentStart(*this, i - 1);
        integrationCache[i] = integrationCache[i - 1] + c[3] * L + c[2] / 2.0f * L * L +
                              c[1] / 3.0f * L * L * L + c[0] / 4.0f * L * L * L * L;
    }
    for (int i = 0; i < segmentCount; ++i) {
        segments[i][0] /= 20.0f;
        segments[i][1] /= 12.0f;
        segments[i][2] /= 6.0f;
        segments[i][3] /= 2.0f;
    }
    // This pass needs the divided coefficients and the finished integrationCache, so it comes
    // last. Each step carries over the second integral so far, adds the first integral times the
    // length L, and then the segment's own share.
    doubleIntegrationCache[0] = 0.0f;
    for (int i = 0; i + 1 < segmentCount; ++i) {
        const float L = endTimes[i] - SegmentStart(*this, i);
        doubleIntegrationCache[i + 1] =
            doubleIntegrationCache[i] + L * integrationCache[i] + L * L * Horner(segments[i], L);
    }
}

float PiecewiseCubicCurve::EvaluateIntegrated(float t) const {
    for (int i = 0; i < segmentCount; ++i) {
        if (t <= endTimes[i]) {
            const float x = t - SegmentStart(*this, i);
            return integrationCache[i] + x * Horner(segments[i], x);
        }
    }
    return 1.0f;
}

float PiecewiseCubicCurve::EvaluateDoubleIntegrated(float t) const {
    int i = 0;
    // The search stops at the last segment, so a later t extends that segment's polynomial.
    while (i + 1 < segmentCount && t > endTimes[i])
        ++i;
    const float x = t - SegmentStart(*this, i);
    return doubleIntegrationCache[i] + x * integrationCache[i] + x * x * Horner(segments[i], x);
}

// ----- roots -----

namespace {
int SolveQuadratic(double a, double b, double c, double* roots) {
    // A negligible leading term would blow up the division below, so the equation is treated as
    // linear, and as having no roots when b is negligible too. A double root is reported twice.
    if (std::fabs(a) < 1e-5) {
        if (std::fabs(b) > 1e-5) {
            roots[0] = -c / b;
            return 1;
        }
        return 0;
    }
    const double disc = b * b - 4.0 * a * c;
    if (disc < 0.0)
        return 0;
    const double s = std::sqrt(disc);
    roots[0] = (-b + s) / (2.0 * a);
    roots[1] = (-b - s) / (2.0 * a);
    return 2;
}
} // namespace

// Finds one real root in closed form, divides it out and leaves the rest to SolveQuadratic. Roots
// come unsorted and may repeat. For x^3 - 6x^2 + 11x - 6, p = -1 and q = 0, so y = 1 and the root
// is 1 + 2 = 3; the remaining x^2 - 3x + 2 gives 2 and 1.
int SolveCubic(double a, double b, double c, double d, double roots[3]) {
    if (std::fabs(a) < 0.0001)
        return SolveQuadratic(b, c, d, roots);
    const double A = b / a, B = c / a, C = d / a;
    // Substituting x = y - A / 3 removes the square term and leaves y^3 + p y + q = 0.
    const double p = B - A * A / 3.0;
    const double q = 2.0 * A * A * A / 27.0 - A * B / 3.0 + C;
    const double disc = q * q / 4.0 + p * p * p / 27.0;
    double y;
    if (disc >= 0.0) {
        const double s = std::sqrt(disc);
        y = std::cbrt(-q / 2.0 + s) + std::cbrt(-q / 2.0 - s);
    } else {
        // A negative discriminant means three real roots and forces p below 0, so the square root
        // is real and r is not 0. The clamp keeps rounding from pushing the argument outside the
        // domain of acos.
        const double r = std::sqrt(-p * p * p / 27.0);
        const double phi = std::acos(std::clamp(-q / (2.0 * r), -1.0, 1.0));
        y = 2.0 * std::cbrt(r) * std::cos(phi / 3.0);
    }
    const double root = y - A / 3.0;
    roots[0] = root;
    return 1 + SolveQuadratic(a, root * a + b, root * b + c + root * root * a, roots + 1);
}

// ----- MinMaxCurve -----

namespace {
// Keys exactly at 0 and 1 pass the span check of the two-segment form and take a single segment in
// the piecewise one.
void SetTwoKeys(AnimationCurve& curve, float value) {
    const Keyframe keys[2] = {Keyframe(0.0f, value), Keyframe(1.0f, value)};
    curve.Assign(keys, keys + 2);
    curve.m_PreInfinity = kCurveWrapClamp;
    curve.m_PostInfinity = kCurveWrapClamp;
}

bool CurveIsFinite(const AnimationCurve& curve) {
    for (int i = 0; i < curve.GetKeyCount(); ++i) {
        const Keyframe& key = curve.GetKey(i);
        // An infinite slope is a stepped segment; a NaN one is not a curve.
        if (!std::isfinite(key.time) || !std::isfinite(key.value) || std::isnan(key.inSlope) ||
            std::isnan(key.outSlope))
            return false;
    }
    return true;
}

float FirstKeyValue(const AnimationCurve& curve) {
    // A curve without keys has no value of its own: it counts as 0.
    return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
}

void Extend(std::pair<float, float>& range, float v) {
    range.first = std::min(range.first, v);
    range.second = std::max(range.second, v);
}

// Extends by unscaled values, including turning points inside a segment. With both values 0 and
// slopes 4 and -4 over a length of 1, the cubic is 4x - 4x^2; its derivative vanishes at x = 0.5,
// where the value is 1 although both keys are 0.
void ExtendByCurve(std::pair<float, float>& range, const AnimationCurve& curve) {
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return;
    Extend(range, curve.GetKey(0).value);
    for (int k = 0; k + 1 < keys; ++k) {
        const Keyframe& left = curve.GetKey(k);
        const Keyframe& right = curve.GetKey(k + 1);
        float c[4];
        SegmentCoefficients(left, right, c);
        double roots[2];
        int count = 0;
        const double qa = 3.0 * c[0], qb = 2.0 * c[1], qc = c[2];
        if (std::fabs(qa) < 1e-5) {
            if (std::fabs(qb) > 1e-5)
                roots[count++] = -qc / qb;
        } else {
            count = SolveQuadratic(qa, qb, qc, roots);
        }
        for (int r = 0; r < count; ++r) {
            const float x = static_cast<float>(roots[r]);
            // Roots outside the segment belong to the polynomial but not to the curve.
            if (x >= 0.0f && left.time + x < right.time)
                Extend(range, Horner(c, x));
        }
        Extend(range, Horner(c, right.time - left.time));
    }
}

// The integral turns where the curve itself crosses zero. The form must already be integrated, so
// the factors 4, 3 and 2 undo its divisions and give back the curve's cubic to solve. The
// segment's start is not tested: it is the previous segment's end, or t = 0, where the integral is
// 0 and the caller's range already holds 0.
template <class Form>
void ExtendIntegratedSegment(std::pair<float, float>& range, const Form& form, const float c[4],
                             float start, float end) {
    double roots[3];
    const int count = SolveCubic(4.0 * c[0], 3.0 * c[1], 2.0 * c[2], c[3], roots);
    for (int r = 0; r < count; ++r) {
        const double x = roots[r];
        if (x >= 0.0 && start + x <= end)
            Extend(range, form.EvaluateIntegrated(start + static_cast<float>(x)));
    }
    Extend(range, form.EvaluateIntegrated(end));
}

void ExtendIntegrated(std::pair<float, float>& range, const TwoSegmentCurve& form) {
    ExtendIntegratedSegment(range, form, form.segments[0], 0.0f, form.splitTime);
    ExtendIntegratedSegment(range, form, form.segments[1], form.splitTime, 1.0f);
}

void ExtendIntegrated(std::pair<float, float>& range, const PiecewiseCubicCurve& form) {
    for (int i = 0; i < form.segmentCount; ++i)
        ExtendIntegratedSegment(range, form, form.segments[i], SegmentStart(form, i),
                                form.endTimes[i]);
}

// Samples 20 times from 0.05 to about 1 instead of solving for turning points, so the range is an
// approximation. At t = 0 the value is 0, which the caller's range starts with.
template <class Form> void ExtendDoubleIntegrated(std::pair<float, float>& range, const Form& f) {
    float t = 0.05f;
    for (int i = 0; i < 20; ++i, t += 0.05f)
        Extend(range, f.EvaluateDoubleIntegrated(t));
}
} // namespace

// fastFormValid starts false, so curve states evaluate the key frames until the result of
// BuildFastForm is stored.
MinMaxCurve::MinMaxCurve() : scalar(1.0f), minMaxState(kConstant), fastFormValid(false) {
    SetTwoKeys(maxCurve, 1.0f);
    SetTwoKeys(minCurve, 0.0f);
    fastMax.BuildFromCurve(maxCurve, 1.0f);
    fastMin.BuildFromCurve(maxCurve, 1.0f);
}

// Only returns whether both forms were built; the caller stores that in fastFormValid, as
// TransferRead does. On false, fastMax may already be rewritten while fastMin is not, so neither
// may be used. States without a minimum curve build both from maxCurve, which makes the blend in
// Evaluate independent of r.
bool MinMaxCurve::BuildFastForm(float scale, int16_t state) {
    if (!fastMax.BuildFromCurve(maxCurve, scale))
        return false;
    const bool usesMin = state == kRandomBetweenCurves || state == kRandomBetweenConstants;
    return fastMin.BuildFromCurve(usesMin ? minCurve : maxCurve, scale);
}

float MinMaxCurve::EvaluateConstantBlend(float r) const {
    // With scalar 2, first keys 1 and 3 and r = 0.25, this gives 1.5 + 1.5 = 3.
    return scalar * FirstKeyValue(minCurve) * (1.0f - r) + scalar * FirstKeyValue(maxCurve) * r;
}

float MinMaxCurve::Evaluate(float t, float r) {
    if (minMaxState == kRandomBetweenConstants)
        return EvaluateConstantBlend(r);
    if (minMaxState == kConstant)
        return scalar;
    // The fast forms already contain the scale, while the path below multiplies by scalar itself.
    // After a change to scalar or to a curve, the forms must be rebuilt before they are used
    // again.
    if (fastFormValid)
        return (1.0f - r) * fastMin.Evaluate(t) + r * fastMax.Evaluate(t);
    // The curve path needs keys; an empty curve counts as 0.
    float v = maxCurve.GetKeyCount() > 0 ? maxCurve.Evaluate(t) * scalar : 0.0f;
    if (minMaxState == kRandomBetweenCurves) {
        const float low = minCurve.GetKeyCount() > 0 ? minCurve.Evaluate(t) * scalar : 0.0f;
        v = r * v + (1.0f - r) * low;
    }
    return v;
}

// Fills both forms in every state, so callers can treat them alike; without a minimum curve the
// two are equal.
void MinMaxCurve::BuildPiecewiseForms(int16_t state, PiecewiseCubicCurve& maxForm,
                                      PiecewiseCubicCurve& minForm) const {
    maxForm.BuildFromCurve(maxCurve, scalar);
    const bool usesMin = state == kRandomBetweenCurves || state == kRandomBetweenConstants;
    minForm.BuildFromCurve(usesMin ? minCurve : maxCurve, scalar);
}

// minCurve counts only in the states that read it, so an unused one with many keys does not
// matter.
bool MinMaxCurve::FitsPiecewiseForm() const {
    if (PiecewiseCubicCurve::SegmentsNeeded(maxCurve) > PiecewiseCubicCurve::kMaxSegments)
        return false;
    return !UsesMinCurve() ||
           PiecewiseCubicCurve::SegmentsNeeded(minCurve) <= PiecewiseCubicCurve::kMaxSegments;
}

std::pair<float, float> MinMaxCurve::FindMinMax() const {
    // The inverted start lets the first value set both ends. The curves are read unscaled here, so
    // scalar is applied at the end.
    std::pair<float, float> range(std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity());
    ExtendByCurve(range, maxCurve);
    if (UsesMinCurve())
        ExtendByCurve(range, minCurve);
    return {range.first * scalar, range.second * scalar};
}

// Gives the range of the first integral over the age, always including 0, its value at birth.
// Scale is already in the forms, so the result needs no further factor.
std::pair<float, float> MinMaxCurve::FindMinMaxIntegrated() const {
    std::pair<float, float> range(0.0f, 0.0f);
    if (fastFormValid) {
        // Works on copies, because Integrate overwrites the coefficients that Evaluate still
        // needs.
        TwoSegmentCurve high = fastMax, low = fastMin;
        high.Integrate();
        low.Integrate();
        ExtendIntegrated(range, high);
        ExtendIntegrated(range, low);
    } else {
        PiecewiseCubicCurve high, low;
        BuildPiecewiseForms(minMaxState, high, low);
        high.Integrate();
        low.Integrate();
        ExtendIntegrated(range, high);
        ExtendIntegrated(range, low);
    }
    return range;
}

std::pair<float, float> MinMaxCurve::FindMinMaxDoubleIntegrated() const {
    std::pair<float, float> range(0.0f, 0.0f);
    if (fastFormValid) {
        // Copies again, since DoubleIntegrate changes the form just as Integrate does.
        TwoSegmentCurve high = fastMax, low = fastMin;
        high.DoubleIntegrate();
        low.DoubleIntegrate();
        ExtendDoubleIntegrated(range, high);
        ExtendDoubleIntegrated(range, low);
    } else {
        PiecewiseCubicCurve high, low;
        BuildPiecewiseForms(minMaxState, high, low);
        high.DoubleIntegrate();
        low.DoubleIntegrate();
        ExtendDoubleIntegrated(range, high);
        ExtendDoubleIntegrated(range, low);
    }
    return range;
}

// The field order is the stored layout: TransferRead and the type-tree Transfer have to follow it,
// so a change here belongs in all three.
void MinMaxCurve::TransferWrite(StreamedBinaryWrite& transfer) {
    transfer.Transfer(scalar, "scalar");
    maxCurve.TransferWrite(transfer);
    minCurve.TransferWrite(transfer);
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
}

void MinMaxCurve::TransferRead(StreamedBinaryRead& transfer) {
    transfer.Transfer(scalar, "scalar");
    maxCurve.TransferRead(transfer);
    minCurve.TransferRead(transfer);
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
    // Stored values that are not finite take the defaults: NaN passes every clamp of the
    // modules and would reach each particle the curve starts or animates.
    scalar = FiniteOr(scalar, 1.0f);
    if (!CurveIsFinite(maxCurve))
        SetTwoKeys(maxCurve, 1.0f);
    if (!CurveIsFinite(minCurve))
        SetTwoKeys(minCurve, 0.0f);
    // Runs last because it folds in the scalar and curves as replaced above. It is false for a
    // curve with more than three keys, which Evaluate then reads from its key frames.
    fastFormValid = BuildFastForm(scalar, minMaxState);
}

void MinMaxCurve::Transfer(TypeTreeBuilder& transfer) {
    transfer.Transfer(scalar, "scalar");
    // The begin and end calls nest the curve's own nodes under its field name.
    transfer.BeginTransfer("maxCurve", AnimationCurve::GetTypeString(), &maxCurve, 0);
    maxCurve.TransferTypeTree(transfer);
    transfer.EndTransfer();
    transfer.BeginTransfer("minCurve", AnimationCurve::GetTypeString(), &minCurve, 0);
    minCurve.TransferTypeTree(transfer);
    transfer.EndTransfer();
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
}

// ----- gradients -----

uint32_t QuantiseGradientTime(float t) {
    // Written as a negation so that NaN, which fails every comparison, returns here instead of
    // reaching the integer cast.
    if (!(t >= 0.0f))
        return 0;
    if (t > 1.0f)
        return 65535;
    // Adding 0.5 rounds to the nearest step: t = 0.5 gives 32767.5 + 0.5 = 32768.
    return static_cast<uint32_t>(t * 65535.0f + 0.5f);
}

namespace {
uint32_t Channel(uint32_t colour, int shift) {
    return (colour >> shift) & 0xFFu;
}

// Index i with the key i + 1 the first whose time >= T (times sorted, T within range).
int FindSpan(const uint16_t* times, int count, uint32_t T) {
    int i = 0;
    // The bound keeps i + 1 a valid key, with the last span as the fallback. A T equal to a key's
    // time stays in the span that ends there.
    while (i + 2 < count && times[i + 1] < T)
        ++i;
    return i;
}

// Position within the span from 0 to 256, both included, so the right key's colour is reached
// exactly. Times 0 and 65535 with T = 32768 give 128. The product can exceed 32 bits, hence
// int64_t, and a span of zero length divides by 1.
uint32_t SpanFraction(const uint16_t* times, int i, uint32_t T) {
    const int64_t span = int64_t(times[i + 1]) - int64_t(times[i]);
    const int64_t f16 = ((int64_t(T) - int64_t(times[i])) * 65536) / (span != 0 ? span : 1);
    return uint32_t(f16 >> 8);
}
} // namespace

// Colour and alpha are looked up separately, each with its own times and key count, but both read
// m_Keys. Fewer than two colour keys give white, and fewer than two alpha keys give 255. Times
// must be in ascending order, for the clamp as well as for FindSpan.
uint32_t EvaluateGradientDirect(const GradientNEW& gradient, uint32_t time) {
    uint32_t rgb = 0x00FFFFFFu;
    const int colourKeys = std::min<int>(gradient.m_NumColorKeys, GradientNEW::kMaxKeys);
    if (colourKeys >= 2) {
        const uint32_t T = std::clamp<uint32_t>(time, gradient.m_ColorTimes[0],
                                                gradient.m_ColorTimes[colourKeys - 1]);
        const int i = FindSpan(gradient.m_ColorTimes, colourKeys, T);
        const int32_t f = int32_t(SpanFraction(gradient.m_ColorTimes, i, T));
        const uint32_t a = gradient.m_Keys[i].AsUInt32(), b = gradient.m_Keys[i + 1].AsUInt32();
        rgb = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int32_t ca = int32_t(Channel(a, shift)), cb = int32_t(Channel(b, shift));
            // The difference is signed and the shift rounds down: from 200 to 100 at f = 128,
            // -12800 >> 8 is -50, giving 150.
            const uint32_t c = uint32_t(ca + (((cb - ca) * f) >> 8)) & 0xFFu;
            rgb |= c << shift;
        }
    }
    uint32_t alpha = 255;
    const int alphaKeys = std::min<int>(gradient.m_NumAlphaKeys, GradientNEW::kMaxKeys);
    if (alphaKeys >= 2) {
        const uint32_t T = std::clamp<uint32_t>(time, gradient.m_AlphaTimes[0],
                                                gradient.m_AlphaTimes[alphaKeys - 1]);
        const int i = FindSpan(gradient.m_AlphaTimes, alphaKeys, T);
        const int32_t f = int32_t(SpanFraction(gradient.m_AlphaTimes, i, T));
        const int32_t ai = gradient.m_Keys[i].a, an = gradient.m_Keys[i + 1].a;
        // Adding 255 rounds the step up, so the alpha rounds down like the colours. For rising
        // alpha the product is negative and wraps within 16 bits, which the final mask undoes:
        // from 0 to 255 at f = 256 the step is 1, and 0 - 1 masked to 8 bits is 255.
        const uint32_t step = (uint32_t(f * (ai - an) + 255) & 0xFFFFu) >> 8;
        alpha = uint32_t(ai - int32_t(step)) & 0xFFu;
    }
    return rgb | alpha << 24;
}

uint32_t EvaluateBaked(const BakedGradient& baked, float t) {
    return EvaluateBakedGradient(baked, QuantiseGradientTime(t));
}

// A weight of 0 returns a exactly, while the top weight of 255 stops just short of b: from 0 to
// 255 it gives 65025 >> 8 = 254.
uint32_t BlendColor8(uint32_t a, uint32_t b, uint32_t r8) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int32_t ca = int32_t(Channel(a, shift)), cb = int32_t(Channel(b, shift));
        out |= (uint32_t(ca + (((cb - ca) * int32_t(r8)) >> 8)) & 0xFFu) << shift;
    }
    return out;
}

// The added 1 makes a gradient channel of 255 leave p unchanged, since p * 256 >> 8 = p, while 0
// still gives 0. A p of 200 with g = 127 becomes 100.
uint32_t TintColor(uint32_t p, uint32_t g) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= (((Channel(p, shift) * (Channel(g, shift) + 1)) >> 8) & 0xFFu) << shift;
    return out;
}

MinMaxGradient::MinMaxGradient()
    : minColor(0xFFFFFFFFu), maxColor(0xFFFFFFFFu), minMaxState(kConstant) {}

void MinMaxGradient::Bake(BakedGradient& maxBaked, BakedGradient& minBaked) const {
    GradientNEW::BakeKeys(maxGradient, maxBaked);
    // In the other states minBaked is left as the caller passed it.
    if (minMaxState == kRandomBetweenGradients)
        GradientNEW::BakeKeys(minGradient, minBaked);
}

// r8 matters only in the two random states, and t only in the two gradient states.
uint32_t MinMaxGradient::Evaluate(float t, uint32_t r8) const {
    switch (minMaxState) {
    case kGradient:
        return EvaluateGradientDirect(maxGradient, QuantiseGradientTime(t));
    case kRandomBetweenColors:
        return BlendColor8(minColor, maxColor, r8);
    case kRandomBetweenGradients: {
        const uint32_t T = QuantiseGradientTime(t);
        return BlendColor8(EvaluateGradientDirect(minGradient, T),
                           EvaluateGradientDirect(maxGradient, T), r8);
    }
    // Takes kConstant and also any stored state outside the enum, since TransferRead does not
    // check the value.
    default:
        return maxColor;
    }
}

// As with the curve, this order is the stored layout and is shared with TransferRead and Transfer.
void MinMaxGradient::TransferWrite(StreamedBinaryWrite& transfer) {
    maxGradient.TransferWrite(transfer);
    minGradient.TransferWrite(transfer);
    transfer.Transfer(minColor, "minColor");
    transfer.Transfer(maxColor, "maxColor");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
}

namespace {
// Describes a packed colour as a ColorRGBA node with one rgba child, whereas the stream functions
// transfer the integer directly.
void TransferGradientColorNode(TypeTreeBuilder& transfer, uint32_t& rgba, const char* name) {
    transfer.BeginTransfer(name, "ColorRGBA", &rgba, 0);
    transfer.Transfer(rgba, "rgba");
    transfer.EndTransfer();
}
} // namespace

void MinMaxGradient::Transfer(TypeTreeBuilder& transfer) {
    transfer.BeginTransfer("maxGradient", GradientNEW::GetTypeString(), &maxGradient, 0);
    maxGradient.TransferTypeTree(transfer);
    transfer.EndTransfer();
    transfer.BeginTransfer("minGradient", GradientNEW::GetTypeString(), &minGradient, 0);
    minGradient.TransferTypeTree(transfer);
    transfer.EndTransfer();
    TransferGradientColorNode(transfer, minColor, "minColor");
    TransferGradientColorNode(transfer, maxColor, "maxColor");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
}

// Nothing is derived from the fields here, so a baked copy made earlier has to be baked again by
// its owner.
void MinMaxGradient::TransferRead(StreamedBinaryRead& transfer) {
    maxGradient.TransferRead(transfer);
    minGradient.TransferRead(transfer);
    transfer.Transfer(minColor, "minColor");
    transfer.Transfer(maxColor, "maxColor");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
}
