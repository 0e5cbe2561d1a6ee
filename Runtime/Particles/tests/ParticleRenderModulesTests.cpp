/*
 * Checks the modules that turn particle state into drawn colour, size and sheet frame. A test
 * fills a ParticleArrays with chosen ages and speeds, sets up a module, calls Update on a plain
 * output buffer and compares the result with hand-worked values or with the same blend helpers.
 * Colour and size modules scale what the buffer already holds, so it must be filled first, while
 * the UV module overwrites it. Range and validity rules are checked by writing a module to memory
 * and reading it into a second one, since the repaired values appear in that copy.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Particles/ParticleArrays.h"
#include "Particles/ParticleRenderModules.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"

namespace {

// Particles with the given normalised ages (start lifetime 2) and speeds along x.
void Make(ParticleArrays& p, const std::vector<float>& ages, const std::vector<float>& speeds) {
    p.Resize(uint32_t(ages.size()));
    for (uint32_t i = 0; i < p.GetCount(); ++i) {
        p.startLifetime[i] = 2.0f;
        // Lifetime is the time left, counting down from 2: age 0 gives 2, age 0.5 gives 1 and age
        // 1 gives 0.
        p.lifetime[i] = 2.0f - 2.0f * ages[i];
        // Speeds may be shorter than ages; particles without an entry stand still, so tests that
        // ignore speed pass an empty list.
        p.velocity[i] = Vector3f(i < speeds.size() ? speeds[i] : 0.0f, 0, 0);
        p.animatedVelocity[i] = Vector3f::zero();
        // Seeds differ per particle but are fixed, so random choices vary within a set and a test
        // can recompute them exactly.
        p.randomSeed[i] = 17 + i;
        p.color[i] = 0xC0804020u;
        p.size[i] = 4.0f;
    }
}

void SetLinear(MinMaxCurve& c, float from, float to) {
    Keyframe keys[2] = {Keyframe(0.0f, from), Keyframe(1.0f, to)};
    // With both tangents equal to the total change over a key distance of 1, the cubic between the
    // keys becomes a straight line. From 1 to 0 the slope is -1 and the value at 0.5 is exactly
    // 0.5.
    keys[0].outSlope = keys[1].inSlope = to - from;
    c.maxCurve.Assign(keys, keys + 2);
    c.minMaxState = MinMaxCurve::kCurve;
    // The fast form is built from the keys and the state, so this must come after both are set,
    // and again whenever the keys change.
    c.fastFormValid = c.BuildFastForm(c.scalar, c.minMaxState);
}

template <class Module> void RoundTrip(Module& in, Module& out) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    in.TransferWrite(write);
    // Writing has to be completed before the reader is set up, because the reader takes its length
    // from bytes.size().
    write.GetCachedWriter().CompleteWriting();
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    out.TransferRead(read);
    read.GetCachedReader().End();
}

// Bakes a single gradient by wrapping it as the maximum of a MinMaxGradient in plain gradient
// mode. Bake fills two outputs, and only the first matters in that mode. Expected colours thus go
// through the same baking as the module's own, rounding included.
BakedGradient BakedOf(const GradientNEW& gradient) {
    MinMaxGradient only;
    only.minMaxState = MinMaxGradient::kGradient;
    only.maxGradient = gradient;
    BakedGradient baked;
    BakedGradient unused;
    only.Bake(baked, unused);
    return baked;
}

} // namespace

TEST(ColorModule, WhiteConstantLeavesColoursAndAlphaFades) {
    ParticleArrays p;
    Make(p, {0.0f, 0.5f, 1.0f}, {});
    std::vector<uint32_t> colours(3, 0xC0804020u);
    ColorModule m;
    // A default module tints with white, so the buffer comes out unchanged and can be reused for
    // the fade below.
    m.Update(p, colours.data(), 0, 3);
    for (uint32_t c : colours)
        EXPECT_EQ(c, 0xC0804020u);

    m.gradient.minMaxState = MinMaxGradient::kGradient;
    // Only the key alphas are changed. At age 0 the alpha 0xC0 is multiplied by one and kept, at
    // age 1 it becomes 0, and the lower 24 colour bits stay as they were.
    m.gradient.maxGradient.m_Keys[0].a = 255;
    m.gradient.maxGradient.m_Keys[1].a = 0;
    m.Update(p, colours.data(), 0, 3);
    EXPECT_EQ(colours[0] >> 24, 0xC0u);
    EXPECT_EQ(colours[2] >> 24, 0u);
    EXPECT_EQ(colours[2] & 0xFFFFFFu, 0x804020u);
}

TEST(ColorModule, RandomColoursUseTheParticleWeight) {
    ParticleArrays p;
    Make(p, {0.3f}, {});
    uint32_t colour = 0xFFFFFFFFu;
    ColorModule m;
    m.gradient.minMaxState = MinMaxGradient::kRandomBetweenColors;
    m.gradient.minColor = 0xFF000000u;
    m.gradient.maxColor = 0xFFFFFFFFu;
    m.Update(p, &colour, 0, 1);
    // The module's constant is added to the particle's seed before hashing, so the test must add
    // it too to get the same blend weight.
    const uint32_t w = ParticleRandomWeight8(p.randomSeed[0] + ColorModule::kRandomConstant);
    EXPECT_EQ(colour, TintColor(0xFFFFFFFFu, BlendColor8(0xFF000000u, 0xFFFFFFFFu, w)));
}

TEST(ColorBySpeedModule, RangeMapsSpeedsAndIsRepaired) {
    ColorBySpeedModule m;
    // An empty range would divide by zero when speeds are mapped; after the round trip the lower
    // bound sits 0.001 below the upper.
    m.rangeX = m.rangeY = 2.0f;
    ColorBySpeedModule back;
    RoundTrip(m, back);
    EXPECT_FLOAT_EQ(back.rangeX, 1.999f);
    EXPECT_EQ(back.rangeY, 2.0f);

    // The gradient goes on the copy that was read back, so the colours below depend on the
    // repaired range 1.999 to 2. Speed 1 clamps to its start and speed 5 to its end.
    back.gradient.minMaxState = MinMaxGradient::kGradient;
    GradientNEW& g = back.gradient.maxGradient;
    g.m_Keys[0] = ColorRGBA32(0, 0, 0, 255);
    g.m_Keys[1] = ColorRGBA32(255, 255, 255, 255);
    ParticleArrays p;
    Make(p, {0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 5.0f});
    std::vector<uint32_t> colours(3, 0xFFFFFFFFu);
    back.Update(p, colours.data(), 0, 3);
    EXPECT_EQ(colours[0] & 0xFFFFFFu, 0u);        // slower than 1.999: start colour
    EXPECT_EQ(colours[1] & 0xFFFFFFu, 0xFFFFFFu); // at 2: end colour
    EXPECT_EQ(colours[2] & 0xFFFFFFu, 0xFFFFFFu);
}

// Between two gradients each particle takes its own blend of the two colours at its age; a
// particle exactly at the range's lower speed takes the start colour, one at the upper the end.
TEST(ColorModule, RandomBetweenGradientsAndTheRangeEnds) {
    ParticleArrays p;
    Make(p, {0.0f, 0.5f, 1.0f}, {1.0f, 2.0f, 3.0f});
    ColorModule m;
    m.gradient.minMaxState = MinMaxGradient::kRandomBetweenGradients;
    // The low gradient is black at both ends and the high one runs from white to red, so the two
    // differ at each age and a wrong weight or age would show.
    m.gradient.minGradient.m_Keys[0] = m.gradient.minGradient.m_Keys[1] = ColorRGBA32(0, 0, 0, 255);
    m.gradient.maxGradient.m_Keys[0] = ColorRGBA32(255, 255, 255, 255);
    m.gradient.maxGradient.m_Keys[1] = ColorRGBA32(255, 0, 0, 255);
    std::vector<uint32_t> colours(3, 0xFFFFFFFFu);
    m.Update(p, colours.data(), 0, 3);
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t w = ParticleRandomWeight8(p.randomSeed[i] + ColorModule::kRandomConstant);
        // 0.5 * i repeats the ages given to Make: 0, 0.5 and 1.
        const uint32_t low = EvaluateBaked(BakedOf(m.gradient.minGradient), 0.5f * float(i));
        const uint32_t high = EvaluateBaked(BakedOf(m.gradient.maxGradient), 0.5f * float(i));
        EXPECT_EQ(colours[i], TintColor(0xFFFFFFFFu, BlendColor8(low, high, w))) << i;
    }

    ColorBySpeedModule bySpeed;
    // Speeds 1, 2 and 3 over the range 1 to 3 map to gradient times 0, 0.5 and 1.
    bySpeed.rangeX = 1.0f;
    bySpeed.rangeY = 3.0f;
    bySpeed.gradient.minMaxState = MinMaxGradient::kGradient;
    bySpeed.gradient.maxGradient.m_Keys[0] = ColorRGBA32(10, 20, 30, 255);
    bySpeed.gradient.maxGradient.m_Keys[1] = ColorRGBA32(250, 240, 230, 255);
    std::vector<uint32_t> bySpeedColours(3, 0xFFFFFFFFu);
    bySpeed.Update(p, bySpeedColours.data(), 0, 3);
    const uint32_t start = EvaluateBaked(BakedOf(bySpeed.gradient.maxGradient), 0.0f);
    const uint32_t middle = EvaluateBaked(BakedOf(bySpeed.gradient.maxGradient), 0.5f);
    const uint32_t end = EvaluateBaked(BakedOf(bySpeed.gradient.maxGradient), 1.0f);
    EXPECT_EQ(bySpeedColours[0], TintColor(0xFFFFFFFFu, start));
    EXPECT_EQ(bySpeedColours[1], TintColor(0xFFFFFFFFu, middle));
    EXPECT_EQ(bySpeedColours[2], TintColor(0xFFFFFFFFu, end));
}

TEST(SizeModule, CurveScalesTheDrawnSizeOnly) {
    ParticleArrays p;
    Make(p, {0.0f, 0.5f, 1.0f}, {});
    SizeModule m;
    SetLinear(m.curve, 1.0f, 0.0f);
    std::vector<float> sizes(3, 4.0f);
    // The curve falls from 1 to 0, so a size of 4 becomes 4, 2 and 0 at ages 0, 0.5 and 1.
    m.Update(p, sizes.data(), 0, 3);
    EXPECT_FLOAT_EQ(sizes[0], 4.0f);
    EXPECT_FLOAT_EQ(sizes[1], 2.0f);
    EXPECT_FLOAT_EQ(sizes[2], 0.0f);
    EXPECT_EQ(p.size[1], 4.0f); // stored size unchanged
    // Below zero hides the particle instead of mirroring it.
    SetLinear(m.curve, -1.0f, -1.0f);
    std::vector<float> hidden(3, 4.0f);
    m.Update(p, hidden.data(), 0, 3);
    EXPECT_EQ(hidden[1], 0.0f);
}

TEST(SizeBySpeedModule, SpeedsMapThroughTheRange) {
    ParticleArrays p;
    // All ages are equal, so differing results can only come from speed. Over 0 to 10, speed 5
    // maps to 0.5 and gives size 2, while speed 20 clamps to 1 and gives 4.
    Make(p, {0.1f, 0.1f, 0.1f}, {5.0f, 20.0f, 0.0f});
    SizeBySpeedModule m;
    m.rangeX = 0.0f;
    m.rangeY = 10.0f;
    SetLinear(m.curve, 0.0f, 1.0f);
    std::vector<float> sizes(3, 4.0f);
    m.Update(p, sizes.data(), 0, 3);
    EXPECT_FLOAT_EQ(sizes[0], 2.0f);
    EXPECT_FLOAT_EQ(sizes[1], 4.0f);
    EXPECT_FLOAT_EQ(sizes[2], 0.0f);

    struct Case {
        float scalar, want;
    };
    // Constant curves skip the speed and age lookup: 4 times 2 is 8 for each particle, and -1 is
    // held at 0 rather than giving -4.
    for (const Case& c : {Case{2.0f, 8.0f}, Case{-1.0f, 0.0f}}) {
        SizeBySpeedModule constant;
        constant.curve.scalar = c.scalar;
        SizeModule overLife;
        overLife.curve.scalar = c.scalar;
        std::vector<float> a(3, 4.0f), b(3, 4.0f);
        constant.Update(p, a.data(), 0, 3);
        overLife.Update(p, b.data(), 0, 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(a[i], c.want);
            EXPECT_EQ(b[i], c.want);
        }
    }
    SizeBySpeedModule stored;
    stored.rangeX = stored.rangeY = 5.0f;
    SizeBySpeedModule back;
    RoundTrip(stored, back);
    EXPECT_FLOAT_EQ(back.rangeX, 4.999f);
}

// Reading a stored range never leaves it empty, and a bound that is not a finite number
// becomes its default before that (else every particle would take the curve's end).
TEST(SizeBySpeedModule, StoredRangesAreRepairedAfterReading) {
    struct Case {
        float x, y;
        float wantX, wantY;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Non-finite bounds are replaced first, then the order is repaired. In {2, inf} the upper
    // bound becomes 1, which leaves 2 above it, so the lower is pulled down to 0.999.
    const Case cases[] = {
        {5.0f, 5.0f, 4.999f, 5.0f}, {7.0f, 2.0f, 1.999f, 2.0f}, {nan, 5.0f, 0.0f, 5.0f},
        {2.0f, inf, 0.999f, 1.0f},  {0.0f, 10.0f, 0.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        SizeBySpeedModule stored;
        stored.rangeX = c.x;
        stored.rangeY = c.y;
        SizeBySpeedModule back;
        RoundTrip(stored, back);
        EXPECT_FLOAT_EQ(back.rangeX, c.wantX);
        EXPECT_FLOAT_EQ(back.rangeY, c.wantY);
    }
}

TEST(ParticleRenderData, SwapEntriesSwapsFramesOnlyWhenKept) {
    ParticleRenderData d;
    d.color.Resize(2);
    d.size.Resize(2);
    d.color[0] = 1;
    d.color[1] = 2;
    d.size[0] = 3.0f;
    d.size[1] = 4.0f;
    // The frame array is still empty here, so the swap must leave it alone and exchange only
    // colour and size.
    d.SwapEntries(0, 1);
    EXPECT_EQ(d.color[0], 2u);
    EXPECT_EQ(d.size[0], 4.0f);
    d.frame.Resize(2);
    d.frame[0] = 5.0f;
    d.SwapEntries(0, 1);
    EXPECT_EQ(d.frame[1], 5.0f);
}

TEST(UVModule, FramesOverTheSheetAndOneRow) {
    UVModule m;
    m.tilesX = m.tilesY = 4;
    SetLinear(m.frameOverTime, 0.0f, 1.0f);
    ParticleArrays p;
    // Frames are fractions of the whole sheet in [0, 1). Age 0.99 stays just below the end, where
    // a value of 1 would wrap to 0.
    Make(p, {0.5f, 0.99f, 0.0f}, {});
    float frames[3];
    m.Update(p, frames, 0, 3);
    EXPECT_NEAR(frames[0], 0.5f, 1e-5f);
    EXPECT_NEAR(frames[1], 0.99f, 1e-5f);
    EXPECT_EQ(frames[2], 0.0f);
    // Two cycles bring age 0.5 to 1.0, which wraps to the first frame.
    m.cycles = 2.0f;
    m.Update(p, frames, 0, 3);
    EXPECT_NEAR(frames[0], 0.0f, 1e-5f);

    // Row 2 of 4: frames stay within [0.5, 0.75).
    m.cycles = 1.0f;
    m.animationType = 1;
    m.randomRow = false;
    m.rowIndex = 2;
    ParticleArrays many;
    std::vector<float> ages;
    for (int i = 0; i < 20; ++i)
        ages.push_back(float(i) / 20.0f);
    Make(many, ages, {});
    std::vector<float> rowFrames(20);
    // Row 2 starts at 2/4 and spans a quarter of the sheet, so the oldest particle, at age 0.95,
    // gets 0.5 + 0.95 * 0.25 = 0.7375.
    m.Update(many, rowFrames.data(), 0, 20);
    for (float f : rowFrames) {
        EXPECT_GE(f, 0.5f);
        EXPECT_LT(f, 0.75f);
    }
    // Random rows: one row per particle for its whole life, not all the same.
    m.randomRow = true;
    // Only the lifetimes change between the two updates, the seeds do not. Multiplying a frame by
    // the four rows and taking the floor recovers its row, which must match at both ages.
    std::vector<float> early(20), late(20);
    m.Update(many, early.data(), 0, 20);
    for (uint32_t i = 0; i < 20; ++i)
        many.lifetime[i] = 2.0f - 2.0f * 0.6f;
    m.Update(many, late.data(), 0, 20);
    bool differ = false;
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(std::floor(early[i] * 4.0f), std::floor(late[i] * 4.0f)) << i;
        differ = differ || std::floor(early[i] * 4.0f) != std::floor(early[0] * 4.0f);
    }
    EXPECT_TRUE(differ);
}

// A sheet whose tile count does not fit an int still keeps a row's frames within that row.
TEST(UVModule, HugeSheetsKeepARowWithinItself) {
    UVModule m;
    // 65536 * 65536 is 2^32, beyond a 32-bit int, so the row arithmetic must not depend on that
    // product. One row is 2^-16, exact in a float, so the bounds below need no tolerance.
    m.tilesX = m.tilesY = 65536;
    m.animationType = 1;
    m.randomRow = false;
    m.rowIndex = 2;
    SetLinear(m.frameOverTime, 0.0f, 1.0f);
    ParticleArrays p;
    Make(p, {0.0f, 0.5f, 0.99f}, {});
    float frames[3];
    m.Update(p, frames, 0, 3);
    const float row = 1.0f / 65536.0f;
    for (float f : frames) {
        EXPECT_GE(f, 2.0f * row);
        EXPECT_LT(f, 3.0f * row);
    }
    EXPECT_NEAR(frames[1], 2.5f * row, 1e-9f);
}

TEST(UVModule, ValidationWholeCyclesAndRanges) {
    struct Case {
        float cycles;
        int row;
        float wantCycles;
        int wantRow;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Cycles are cut to a whole number of at least 1 (2.7 becomes 2, 0.5 becomes 1), and
    // non-finite values become 1. With four rows the index is clamped to 0..3, so 9 becomes 3 and
    // -1 becomes 0.
    for (const Case& c : {Case{2.7f, 9, 2.0f, 3}, Case{0.5f, -1, 1.0f, 0}, Case{inf, 2, 1.0f, 2},
                          Case{nan, 2, 1.0f, 2}}) {
        UVModule m;
        m.tilesY = 4;
        m.cycles = c.cycles;
        m.rowIndex = c.row;
        // A constant frame value of 3 comes back as 1, and the animation type 7 set next comes
        // back as 1.
        m.frameOverTime.scalar = 3.0f;
        m.animationType = 7;
        UVModule back;
        RoundTrip(m, back);
        EXPECT_EQ(back.cycles, c.wantCycles);
        EXPECT_EQ(back.rowIndex, c.wantRow);
        EXPECT_EQ(back.frameOverTime.scalar, 1.0f);
        EXPECT_EQ(back.animationType, 1);
    }
    // A curve value of exactly 1 wraps to frame 0.
    UVModule m;
    ParticleArrays p;
    Make(p, {0.3f}, {});
    // No valid frame is negative, so reading 0 afterwards shows that Update wrote it.
    float frame = -1.0f;
    m.Update(p, &frame, 0, 1);
    EXPECT_EQ(frame, 0.0f);
}
