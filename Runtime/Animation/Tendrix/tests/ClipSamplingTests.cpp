// Clip curve sampling: streamed segments through the forward cache (same time twice reads
// nothing, a jump back restarts, damaged streams stop at their end), dense frames, constants.
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/Tendrix/ClipSampling.h"
#include "Animation/Tendrix/ClipTime.h"
#include "Animation/Tendrix/XformMath.h"
#include "Core/Memory/MemoryLabels.h"

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using namespace tendrix;
using animation::Clip;
using memory::TendrixAllocator;

// Serves two ends: writing floats into stream words, and comparing results bit for bit, where ==
// would take -0 for 0 and would never match a NaN.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// One cubic piece of a curve, worth ((a u + b) u + c) u + d with u counted from the time of its
// frame. It takes five words in the stream: the curve index, then the four coefficients.
struct Key {
    uint32_t curve;
    float a, b, c, d;
};

// Written to the stream as its time, its key count and then its keys. A curve without a key in a
// frame continues on its earlier piece.
struct Frame {
    float time;
    std::vector<Key> keys;
};

// A clip in one owned region: streamed frames, dense samples and constants.
class ClipFixture {
public:
    // The allocator is given m_Buffer's pointer, so m_Buffer has to be declared before it; members
    // are initialised in order of declaration. The clip and its arrays share these 8192 bytes and
    // are released together.
    ClipFixture() : m_Buffer(new uint8_t[8192]), m_Allocator(m_Buffer.get(), 8192) {
        clip = memory::Construct<Clip>(m_Allocator);
    }
    // Flattens the frames into words and copies them into the arena. The vector is temporary, so
    // the clip must point at the arena copy.
    void Streamed(uint32_t curves, const std::vector<Frame>& frames, int32_t extraKeyCount = 0) {
        std::vector<uint32_t> words;
        for (const Frame& f : frames) {
            words.push_back(Bits(f.time));
            words.push_back(static_cast<uint32_t>(f.keys.size()));
            for (const Key& k : f.keys)
                words.insert(words.end(), {k.curve, Bits(k.a), Bits(k.b), Bits(k.c), Bits(k.d)});
        }
        // Word 1 is the first frame's key count. Raising it without adding keys makes a frame that
        // claims more data than the stream holds.
        if (extraKeyCount != 0)
            words[1] += static_cast<uint32_t>(extraKeyCount);
        uint32_t* data = memory::ConstructArray<uint32_t>(m_Allocator, uint32_t(words.size()));
        std::memcpy(data, words.data(), words.size() * 4);
        clip->m_StreamedClip.dataSize = static_cast<uint32_t>(words.size());
        clip->m_StreamedClip.data.Set(data);
        clip->m_StreamedClip.curveCount = curves;
    }
    // Samples are stored frame by frame, one value per curve. With two curves, {0, 10, 1, 20, 2,
    // 30} gives curve 0 the values 0, 1, 2 and curve 1 the values 10, 20, 30.
    void Dense(uint32_t curves, int32_t frames, float rate, std::initializer_list<float> samples) {
        float* s = memory::ConstructArray<float>(m_Allocator, uint32_t(samples.size()));
        std::copy(samples.begin(), samples.end(), s);
        clip->m_DenseClip.m_CurveCount = curves;
        clip->m_DenseClip.m_FrameCount = frames;
        clip->m_DenseClip.m_SampleRate = rate;
        clip->m_DenseClip.m_SampleArraySize = uint32_t(samples.size());
        clip->m_DenseClip.m_SampleArray.Set(s);
    }
    // Constant curves are numbered after the streamed and dense ones, so their index in the output
    // depends on what else the clip holds.
    void Constants(std::initializer_list<float> values) {
        float* v = memory::ConstructArray<float>(m_Allocator, uint32_t(values.size()));
        std::copy(values.begin(), values.end(), v);
        clip->m_ConstantClip.dataSize = uint32_t(values.size());
        clip->m_ConstantClip.data.Set(v);
    }
    // Lets a test build further objects, such as a muscle constant, in the region that holds the
    // clip they refer to.
    memory::Allocator& Arena() { return m_Allocator; }
    Clip* clip = nullptr;

private:
    std::unique_ptr<uint8_t[]> m_Buffer;
    memory::InPlaceAllocator m_Allocator;
};

class ClipSampling : public ::testing::Test {
protected:
    // Call it once per test and after the clip is filled: the sizes come from the clip's curve
    // count, and a second call would overwrite the pointers that TearDown destroys. Tests that
    // need more memories create and destroy their own.
    void Make(const Clip& clip) {
        const uint32_t total = static_cast<uint32_t>(clip.GetCurveCount());
        memory = CreateClipMemory(clip, total, allocator);
        output = CreateClipOutput(total, allocator);
    }
    void TearDown() override {
        DestroyClipMemory(memory, allocator);
        DestroyClipOutput(output, allocator);
    }
    TendrixAllocator allocator{kMemAnimation};
    ClipMemory* memory = nullptr;
    ClipOutput* output = nullptr;
};

// Curve 0 is u from 0 then 1 + 2u from 1; curve 1 is 5 throughout.
const std::vector<Frame> kFrames = {
    {0.0f, {{0, 0, 0, 1, 0}, {1, 0, 0, 0, 5}}}, {1.0f, {{0, 0, 0, 2, 1}}}, {2.0f, {}}};

TEST_F(ClipSampling, StreamedForwardCacheAndRestart) {
    ClipFixture f;
    f.Streamed(2, kFrames);
    Make(*f.clip);
    SampleClip(*f.clip, 0.5f, *memory, *output);
    EXPECT_FLOAT_EQ(output->m_Values[0], 0.5f);
    EXPECT_FLOAT_EQ(output->m_Values[1], 5.0f);
    const uint32_t position = memory->m_ReadPosition;
    // The read position counts bytes: two header words and two keys of five words are 12 words, or
    // 48 bytes.
    EXPECT_EQ(position, (2 + 10) * 4u);          // the first frame only
    SampleClip(*f.clip, 0.5f, *memory, *output); // the same time reads no frame
    EXPECT_EQ(memory->m_ReadPosition, position);
    EXPECT_FLOAT_EQ(output->m_Values[0], 0.5f);
    SampleClip(*f.clip, 1.5f, *memory, *output);
    // The second piece is in force from time 1: 1 + 2 x 0.5 = 2.
    EXPECT_FLOAT_EQ(output->m_Values[0], 2.0f);
    // Back in time: the stream restarts and gives what a first sample at 0.25 gives.
    SampleClip(*f.clip, 0.25f, *memory, *output);
    EXPECT_FLOAT_EQ(output->m_Values[0], 0.25f);
    // The position is back to one frame read, which shows that the stream was read again from its
    // start.
    EXPECT_EQ(memory->m_ReadPosition, position);
    // A single curve read moves the same cache forward: 1 + 2 x 0.25 = 1.5.
    EXPECT_FLOAT_EQ(SampleClipCurve(*f.clip, 1.25f, *memory, 0), 1.5f);
}

// A NaN time gives NaN values and no frame from the stream; the cache is not left behind
// it: the next time samples as if it came first.
TEST_F(ClipSampling, NaNTimeLeavesTheCacheFreshForTheNextTime) {
    ClipFixture f;
    f.Streamed(2, kFrames);
    f.Dense(2, 3, 2.0f, {0, 10, 1, 20, 2, 30});
    f.Constants({7});
    Make(*f.clip);
    // Moves the cache past the first two frames, so that the NaN meets a used cache and not a new
    // one.
    SampleClip(*f.clip, 1.5f, *memory, *output);
    ASSERT_FLOAT_EQ(output->m_Values[0], 2.0f);
    SampleClip(*f.clip, NAN, *memory, *output);
    EXPECT_TRUE(std::isnan(output->m_Values[0]));
    EXPECT_TRUE(std::isnan(output->m_Values[2]));
    EXPECT_TRUE(std::isnan(SampleClipCurve(*f.clip, NAN, *memory, 3)));
    // Constants do not depend on time, so they keep their value even for NaN.
    EXPECT_EQ(output->m_Values[4], 7.0f);
    // NaN compares false with any time, so a cache that kept it could neither move forward nor
    // notice a jump back. A position of 0 shows the cache has returned to its start.
    EXPECT_EQ(memory->m_ReadPosition, 0u);
    for (float t : {0.25f, 1.25f}) {
        SampleClip(*f.clip, t, *memory, *output);
        // A new memory gives the reference: the used cache must now yield exactly the same values,
        // hence EXPECT_EQ and no tolerance.
        ClipMemory* fresh = CreateClipMemory(*f.clip, 5, allocator);
        ClipOutput* expected = CreateClipOutput(5, allocator);
        SampleClip(*f.clip, t, *fresh, *expected);
        for (uint32_t i = 0; i < 5; ++i)
            EXPECT_EQ(output->m_Values[i], expected->m_Values[i]) << t << " curve " << i;
        DestroyClipOutput(expected, allocator);
        DestroyClipMemory(fresh, allocator);
        // Puts the NaN back in front of the next time, so that 1.25 is also sampled straight after
        // one.
        SampleClip(*f.clip, NAN, *memory, *output);
    }
}

TEST_F(ClipSampling, DamagedStreamsStopAtTheirEnd) {
    ClipFixture f;
    // No closing frame, then a key count running past the data and a key naming no curve.
    f.Streamed(2, {{0.0f, {{0, 0, 0, 1, 0}, {7, 1, 1, 1, 1}}}, {1.0f, {{0, 0, 0, 2, 1}}}});
    Make(*f.clip);
    // No later frame ends the last piece, so it simply carries on: 1 + 2 x 99 = 199. The key for
    // curve 7 is passed over, as the clip has two curves.
    SampleClip(*f.clip, 100.0f, *memory, *output);
    EXPECT_FLOAT_EQ(output->m_Values[0], 1.0f + 2.0f * 99.0f);
    EXPECT_LE(memory->m_ReadPosition, f.clip->m_StreamedClip.dataSize * 4);

    ClipFixture bad;
    // The count claims 1001 keys where one is present. That one key would give 3, so the 0
    // expected below shows that no part of the frame is used, and the read position stays at 0.
    bad.Streamed(1, {{0.0f, {{0, 0, 0, 0, 3}}}}, 1000);
    ClipMemory* m = CreateClipMemory(*bad.clip, 1, allocator);
    EXPECT_EQ(SampleClipCurve(*bad.clip, 5.0f, *m, 0), 0.0f); // the frame is refused whole
    EXPECT_EQ(m->m_ReadPosition, 0u);
    DestroyClipMemory(m, allocator);
}

TEST_F(ClipSampling, DenseAndConstantCurves) {
    ClipFixture f;
    f.Streamed(2, kFrames);
    f.Dense(2, 3, 2.0f, {0, 10, 1, 20, 2, 30});
    f.Constants({7, 8});
    Make(*f.clip);
    // Two streamed, two dense and two constant curves, numbered in that order: 0 and 1, 2 and 3, 4
    // and 5.
    ASSERT_EQ(output->m_Count, 6u);
    struct Case {
        float t, c0, c1;
    };
    // At two frames a second, 0.25 s is frame 0.5: halfway from 0 to 1 and from 10 to 20.
    const Case cases[] = {
        {0.25f, 0.5f, 15.0f}, // between frames 0 and 1
        {0.5f, 1.0f, 20.0f},  // on frame 1
        {5.0f, 2.0f, 30.0f},  // past the last frame
    };
    for (const Case& c : cases) {
        SampleClip(*f.clip, c.t, *memory, *output);
        EXPECT_FLOAT_EQ(output->m_Values[2], c.c0) << c.t;
        EXPECT_FLOAT_EQ(output->m_Values[3], c.c1) << c.t;
        EXPECT_EQ(output->m_Values[4], 7.0f);
        EXPECT_EQ(output->m_Values[5], 8.0f);
        EXPECT_FLOAT_EQ(SampleClipCurve(*f.clip, c.t, *memory, 3), c.c1);
    }
    EXPECT_EQ(SampleClipCurve(*f.clip, 0.0f, *memory, 5), 8.0f);
    // The clip has curves 0 to 5, so index 6 names none and gives 0.
    EXPECT_EQ(SampleClipCurve(*f.clip, 0.0f, *memory, 6), 0.0f);

    ClipFixture single;
    // One frame leaves no second one to interpolate with, so the value must hold before, at and
    // after it.
    single.Dense(1, 1, 30.0f, {4});
    ClipFixture constantsOnly;
    constantsOnly.Constants({1, 2, 3});
    for (float t : {-1.0f, 0.0f, 3.0f}) {
        ClipMemory* m = CreateClipMemory(*single.clip, 1, allocator);
        EXPECT_EQ(SampleClipCurve(*single.clip, t, *m, 0), 4.0f);
        DestroyClipMemory(m, allocator);
        m = CreateClipMemory(*constantsOnly.clip, 3, allocator);
        EXPECT_EQ(SampleClipCurve(*constantsOnly.clip, t, *m, 2), 3.0f);
        DestroyClipMemory(m, allocator);
    }
}

// Dense frames after a begin time: the frame number is cut toward zero, so a time just before
// the first frame extrapolates from frames 0 and 1, one far before it gives frame 0, and from
// the last frame on its values come back.
TEST_F(ClipSampling, DenseFramesAfterABeginTime) {
    ClipFixture f;
    f.Dense(1, 3, 10.0f, {2.0f, 6.0f, 10.0f});
    f.clip->m_DenseClip.m_BeginTime = 1.0f;
    Make(*f.clip);
    struct Case {
        float t, value;
    };
    // Frame numbers are (t - 1) x 10. For 1.15 that is 1.5, giving 6 + 0.5 x 4 = 8. For 0.95 it is
    // -0.5, cut to frame 0 with a fraction of -0.5, giving 2 - 0.5 x 4 = 0.
    const Case cases[] = {
        {1.15f, 8.0f}, // halfway between frames 1 and 2
        {2.0f, 10.0f}, // past the last frame
        {1.2f, 10.0f}, // on the last frame
        {0.95f, 0.0f}, // frame 0 - 0.5 x (frame 1 - frame 0)
        {1.0f, 2.0f},  // on frame 0
        {0.0f, 2.0f},  // ten frames before: both frames clamp to 0
    };
    for (const Case& c : cases) {
        SampleClip(*f.clip, c.t, *memory, *output);
        // A tolerance is needed because times such as 1.15 and 0.95 have no exact float value, and
        // the error is scaled by the rate and the sample difference.
        EXPECT_NEAR(output->m_Values[0], c.value, 1e-4) << c.t;
        EXPECT_NEAR(SampleClipCurve(*f.clip, c.t, *memory, 0), c.value, 1e-4) << c.t;
    }
}

// The streamed cache as plainly as it can be written: every frame due is copied key by key
// into one entry per curve, each value evaluated from its entry.
struct PlainStreamedCache {
    explicit PlainStreamedCache(uint32_t curves) : entries(curves) {}
    // Brings the entries up to time t by applying the frames due since the last call. On a jump
    // back the time and position restart but the entries stay, so at a time before the first frame
    // a curve still shows the last piece it was given.
    void Seek(const std::vector<uint32_t>& words, float t) {
        if (t == time)
            return;
        if (t < time) {
            time = -INFINITY;
            position = 0;
        }
        while (position + 2 <= words.size()) {
            float frameTime;
            std::memcpy(&frameTime, &words[position], 4);
            // Held in 64 bits so that keys * 5 below cannot overflow for a large count. The
            // subtraction there cannot go below zero, because the loop condition guarantees two
            // more words.
            const uint64_t keys = words[position + 1];
            // Written as a negated comparison so that a NaN frame time also ends the reading. A
            // frame whose keys do not fit is left unread as a whole.
            if (!(frameTime <= t) || keys * 5 > words.size() - position - 2)
                break;
            for (uint64_t k = 0; k < keys; ++k) {
                const uint32_t* key = &words[position + 2 + k * 5];
                // The stray key is skipped but still counted in the step to the next frame, which
                // keeps the reading aligned.
                if (key[0] >= entries.size())
                    continue;
                StreamedCurveKey& e = entries[key[0]];
                e.m_Time = frameTime;
                std::memcpy(&e.m_A, key + 1, 4);
                std::memcpy(&e.m_B, key + 2, 4);
                std::memcpy(&e.m_C, key + 3, 4);
                std::memcpy(&e.m_D, key + 4, 4);
            }
            position += 2 + uint32_t(keys) * 5;
        }
        // Stored even when no frame was due, so that the next call compares with the time last
        // asked for and not with the last frame's time.
        time = t;
    }
    float Value(uint32_t i, float t) const {
        const StreamedCurveKey& e = entries[i];
        const float u = t - e.m_Time;
        // The order of operations matters: the results are compared bit for bit, and another
        // arrangement of the same cubic could round differently.
        return ((e.m_A * u + e.m_B) * u + e.m_C) * u + e.m_D;
    }
    std::vector<StreamedCurveKey> entries;
    // Lies below any finite time, so the first Seek reads from the start of the stream.
    float time = -INFINITY;
    // Counted in words, where ClipMemory counts bytes; the test multiplies by 4 to compare them.
    uint32_t position = 0;
};

// Ways in which a frame's keys can relate to the clip's curves. Repeated and Stray keep the key
// count equal to the curve count, so the count alone does not prove that a frame holds one key for
// each curve in order.
enum class FrameKind { InOrder, Partial, Shuffled, Repeated, Stray, Empty };

// A stream of frames every 1/30 s of the given kinds (cycled), closed by an empty frame.
std::vector<uint32_t> MakeStream(uint32_t curves, int frames, std::vector<FrameKind> kinds,
                                 std::mt19937& rng) {
    std::uniform_real_distribution<float> value(-2, 2);
    std::vector<uint32_t> words;
    // Runs to frames inclusive: the extra pass writes the closing frame, so 15 frames end with an
    // empty one at 0.5 s.
    for (int f = 0; f <= frames; ++f) {
        words.push_back(Bits(float(f) / 30.0f));
        const FrameKind kind = f == frames ? FrameKind::Empty : kinds[size_t(f) % kinds.size()];
        std::vector<uint32_t> order;
        for (uint32_t c = 0; c < curves; ++c)
            order.push_back(c);
        switch (kind) {
        case FrameKind::InOrder:
            break;
        case FrameKind::Partial: // every other curve
            order.clear();
            // Starts at the parity of the frame number: even frames key curves 0, 2, 4 and odd
            // frames 1, 3, 5.
            for (uint32_t c = uint32_t(f) % 2; c < curves; c += 2)
                order.push_back(c);
            break;
        case FrameKind::Shuffled:
            std::shuffle(order.begin(), order.end(), rng);
            break;
        case FrameKind::Repeated: // one key per curve in count, the last curve keyed twice
            // The last slot is given curve 0, so five curves are keyed 0, 1, 2, 3, 0. The second
            // key for curve 0 wins, and curve 4 stays on its earlier piece. With a single curve
            // the slot is given an index that names no curve.
            order.back() = curves > 1 ? 0 : curves;
            break;
        case FrameKind::Stray: // the right count, one key naming no curve
            // Replaces the middle key: of six curves, slot 3 becomes index 9, so curve 3 goes
            // without a key in this frame.
            order[order.size() / 2] = curves + 3;
            break;
        case FrameKind::Empty:
            order.clear();
            break;
        }
        words.push_back(uint32_t(order.size()));
        for (uint32_t c : order) {
            words.push_back(c);
            for (int k = 0; k < 4; ++k)
                words.push_back(Bits(value(rng)));
        }
    }
    return words;
}

// Every sampled value, whole clip and single curve, bit for bit what the plain cache gives,
// over forward play, loops, jumps back, random seeks and times past either end of the stream.
TEST_F(ClipSampling, StreamedValuesMatchThePlainCache) {
    using K = FrameKind;
    struct StreamCase {
        const char* name;
        uint32_t curves;
        std::vector<FrameKind> kinds;
    };
    const StreamCase streams[] = {
        {"in order", 9, {K::InOrder}},
        {"one curve", 1, {K::InOrder}},
        {"in order then partial", 7, {K::InOrder, K::InOrder, K::Partial}},
        {"shuffled", 8, {K::InOrder, K::Shuffled}},
        {"repeated curve", 5, {K::InOrder, K::Repeated, K::InOrder}},
        {"stray key", 6, {K::Stray, K::InOrder, K::InOrder, K::Stray}},
        {"empty frames", 4, {K::InOrder, K::Empty, K::Partial, K::Empty}},
        {"shuffled late", 8, {K::InOrder, K::Partial, K::InOrder, K::InOrder, K::Shuffled}},
    };
    std::vector<float> forward, loops, back, random, ends;
    // Steps of 1/60 s against frames of 1/30 s put about two samples in each frame, and the last
    // ones, up to 0.65 s, run past the closing frame at 0.5 s.
    for (int s = 0; s < 40; ++s)
        forward.push_back(float(s) / 60.0f);
    for (int s = 0; s < 60; ++s)
        loops.push_back(std::fmod(float(s) / 45.0f, 0.4f));
    for (int s = 40; s >= 0; --s)
        back.push_back(float(s) / 61.0f);
    // The fixed seed makes a failure repeatable. The generator is shared with MakeStream, so
    // adding or moving a draw changes the streams that follow.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> anywhere(-0.2f, 0.8f);
    for (int s = 0; s < 60; ++s)
        random.push_back(anywhere(rng));
    // Covers a time before any frame has been read, the same time twice, a time far past the end,
    // and then a jump back to just before the first frame, where the old entries are still in
    // place.
    ends = {-1.0f, 0.0f, 0.0f, 0.5f, 0.6f, 100.0f, -0.01f, 0.2f};
    const std::pair<const char*, const std::vector<float>*> sequences[] = {
        {"forward", &forward}, {"loops", &loops}, {"back", &back},
        {"random", &random},   {"ends", &ends},
    };
    for (const StreamCase& sc : streams) {
        const std::vector<uint32_t> words = MakeStream(sc.curves, 15, sc.kinds, rng);
        // The spare 256 bytes are for the Clip, which shares this buffer with the stream words.
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[words.size() * 4 + 256]);
        memory::InPlaceAllocator arena(buffer.get(), words.size() * 4 + 256);
        Clip* clip = memory::Construct<Clip>(arena);
        uint32_t* data = memory::ConstructArray<uint32_t>(arena, uint32_t(words.size()));
        std::memcpy(data, words.data(), words.size() * 4);
        clip->m_StreamedClip.data.Set(data);
        clip->m_StreamedClip.dataSize = uint32_t(words.size());
        clip->m_StreamedClip.curveCount = sc.curves;
        for (const auto& [sequenceName, times] : sequences) {
            // Whole-clip samples, a short output (fewer values than curves) and single
            // curves, each through its own memory.
            ClipMemory* whole = CreateClipMemory(*clip, sc.curves, allocator);
            ClipMemory* shortened = CreateClipMemory(*clip, sc.curves, allocator);
            ClipMemory* single = CreateClipMemory(*clip, sc.curves, allocator);
            ClipOutput* out = CreateClipOutput(sc.curves, allocator);
            std::vector<float> shortValues(sc.curves);
            ClipOutput shortOut;
            shortOut.m_Values = shortValues.data();
            // Half the curves, rounded down, so none at all for the stream with one curve. The
            // cache must cope with an output shorter than the clip. The values belong to
            // shortValues, so this output is not passed to DestroyClipOutput.
            shortOut.m_Count = sc.curves / 2;
            PlainStreamedCache plain(sc.curves);
            for (size_t step = 0; step < times->size(); ++step) {
                const float t = (*times)[step];
                plain.Seek(words, t);
                SampleClip(*clip, t, *whole, *out);
                SampleClip(*clip, t, *shortened, shortOut);
                // Asks for a different curve at each step where there are several, so this memory
                // must stay correct for the curves it was not asked about.
                const uint32_t curve = uint32_t(step) % sc.curves;
                const float one = SampleClipCurve(*clip, t, *single, curve);
                const std::string where =
                    std::string(sc.name) + ", " + sequenceName + ", step " + std::to_string(step);
                for (uint32_t c = 0; c < sc.curves; ++c)
                    ASSERT_EQ(Bits(out->m_Values[c]), Bits(plain.Value(c, t)))
                        << where << " c" << c;
                for (uint32_t c = 0; c < shortOut.m_Count; ++c)
                    ASSERT_EQ(Bits(shortValues[c]), Bits(plain.Value(c, t)))
                        << where << " short c" << c;
                ASSERT_EQ(Bits(one), Bits(plain.Value(curve, t))) << where << " curve " << curve;
                // Equal values could still hide extra or missing reads, so the position must match
                // that of the plain cache after each step.
                ASSERT_EQ(whole->m_ReadPosition, plain.position * 4) << where;
                ASSERT_EQ(single->m_ReadPosition, plain.position * 4) << where;
            }
            DestroyClipMemory(whole, allocator);
            DestroyClipMemory(shortened, allocator);
            DestroyClipMemory(single, allocator);
            DestroyClipOutput(out, allocator);
        }
    }
}

TEST(ClipTime, NormalisedTimes) {
    struct Case {
        float time, offset;
        bool loop, reverse;
        float n, whole;
    };
    // Looping adds the offset first: 0.9 + 0.25 = 1.15, so n is 0.15 and whole is 1. The split
    // cuts toward zero, so a looping -0.5 stays -0.5 and is not moved to 0.5. Without looping n is
    // limited to 0 to 1, and reverse turns 0.2 into 0.8.
    const Case cases[] = {
        {1.3f, 0.0f, false, false, 1.0f, 1.0f},  {-0.2f, 0.0f, false, false, 0.0f, -0.0f},
        {0.9f, 0.25f, true, false, 0.15f, 1.0f}, {-0.5f, 0.0f, true, false, -0.5f, -0.0f},
        {0.2f, 0.0f, false, true, 0.8f, 0.0f},   {2.75f, 0.0f, true, false, 0.75f, 2.0f},
    };
    for (const Case& c : cases) {
        // Starting values that match no case, so an output left unwritten would fail.
        float n = -9.0f, whole = -9.0f;
        const float t =
            animation::ComputeClipTime(c.time, 1.0f, 3.0f, c.offset, c.loop, c.reverse, n, whole);
        EXPECT_NEAR(n, c.n, 1e-6f) << c.time;
        EXPECT_EQ(whole, c.whole) << c.time;
        // The clip runs from 1 s to 3 s, so t = 1 + 2 n. For n = -0.5 this is 0, a time before the
        // start.
        EXPECT_NEAR(t, 1.0f + 2.0f * c.n, 1e-5f) << c.time;
    }
}

TEST(ClipTime, TransformChannels) {
    TendrixAllocator allocator(kMemAnimation);
    ClipFixture f;
    f.Constants({2.0f, 0.5f, 0.0f, 0.0f, 1.0f});
    // Motion: T.x from constant 1 (0.5), Q.w from constant 3 (0); body: only Q.w = 2;
    // goal 1: T.y from constant 4 (1).
    animation::ClipMuscleConstant* muscle =
        memory::Construct<animation::ClipMuscleConstant>(f.Arena());
    muscle->m_Clip.Set(f.clip);
    muscle->m_IndexArray[animation::kMotionXChannel + 0] = 1;
    muscle->m_IndexArray[animation::kRootXChannel + 6] = 0;
    muscle->m_IndexArray[animation::kGoalXChannel + 7 + 1] = 4;
    ClipMemory* m = CreateClipMemory(*f.clip, 5, allocator);
    // Reused for the samples below, so each call must overwrite what the one before it left
    // behind.
    math::xform x;
    animation::SampleClipMotionX(x, *muscle, *m, 0.0f);
    EXPECT_EQ(x.t, math::float4(0.5f, 0, 0, 0));
    // No rotation channel is set for the motion, so identity is expected and not a quaternion of
    // zeros.
    EXPECT_EQ(x.q, math::float4(0, 0, 0, 1));
    animation::SampleClipRootX(x, *muscle, *m, 0.0f);
    EXPECT_EQ(x.q, math::float4(0, 0, 0, 1)); // (0, 0, 0, 2) normalised
    EXPECT_EQ(x.s, math::float4(1, 1, 1, 1));
    animation::SampleClipGoalX(x, *muscle, *m, 0.0f, 1);
    // The goal with index 1 lies seven channels after the goal with index 0: three for translation
    // and four for rotation.
    EXPECT_EQ(x.t, math::float4(0, 1, 0, 0));
    animation::SampleClipGoalX(x, *muscle, *m, 0.0f, 0);
    // Goal 0 has no channel set, and x still held a y of 1 from goal 1, so this also checks that
    // missing channels are reset to identity.
    EXPECT_EQ(x, math::xform());
    DestroyClipMemory(m, allocator);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
