// Animation clips: the default stream, compressed rotation curves, ranges, repairs of the
// animation type, damaged muscle clips, users and the clip-changed callback.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/AnimationClip.h"
#include "Animation/AnimationModule.h"
#include "Animation/Tendrix/ClipMuscleConstant.h"
#include "Meshes/CompressedRotationCurve.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTree.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

// Fixture shared by the clip tests. Most of them follow one path: build a clip in memory, turn it
// into bytes with Write, sometimes overwrite a few of those bytes, load them into a second clip
// with Read, then compare fields or offsets.
class ClipTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&AnimationModule()};
        return options;
    }
    // The default name has four letters, so a stored name takes 8 bytes, 4 for the length and 4
    // for the letters. Tests that count offsets by hand rely on this; a name whose length is not a
    // multiple of 4 would bring padding with it.
    AnimationClip* MakeClip(const char* name = "clip") {
        auto* clip = CreateObjectOfClass<AnimationClip>(ClassID_AnimationClip);
        clip->SetName(name);
        return clip;
    }
    // Serializes through the same cached binary writer that the curve test below sets up by hand.
    // CompleteWriting has to run before the vector is returned, since the writer is cached and the
    // bytes must have reached the sink by then.
    static std::vector<uint8_t> Write(AnimationClip& clip) {
        std::vector<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite transfer(0);
        transfer.GetCachedWriter().InitWrite(sink);
        clip.TransferWrite(transfer);
        transfer.GetCachedWriter().CompleteWriting();
        return bytes;
    }
    // Loads the bytes over an existing clip and returns the reader's end position. Tests compare
    // it with bytes.size() to show that the read took in the whole stream, neither stopping early
    // nor running past the end.
    static size_t Read(AnimationClip& clip, const std::vector<uint8_t>& bytes) {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead transfer(0);
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        clip.TransferRead(transfer);
        return transfer.GetCachedReader().End();
    }
    // Copies with memcpy because an offset into the byte vector need not be aligned for T. There
    // is no bounds check, so the caller must make sure that offset + sizeof(T) lies within the
    // vector.
    template <class T> static T At(const std::vector<uint8_t>& bytes, size_t offset) {
        T value;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }
};

TEST_F(ClipTest, DefaultStream) {
    AnimationClip* clip = MakeClip("walk");
    const std::vector<uint8_t> bytes = Write(*clip);
    // From here on, at is a running offset: type at 8, two flag bytes at 12 and 13, curve counts
    // from 16 to 39, sample rate at 40, bounds from 48 to 71, muscle clip size at 72. A field
    // added or moved in the stream breaks the first check after it.
    size_t at = 4 + 4; // "walk", already a multiple of 4
    EXPECT_EQ(At<int32_t>(bytes, 0), 4);
    EXPECT_EQ(At<int32_t>(bytes, at), kLegacyClip);
    EXPECT_EQ(bytes[at + 4], 0);
    EXPECT_EQ(bytes[at + 5], 1);
    // The type takes 4 bytes and the two flags another 4 with their padding, so the curve vectors
    // start at 16.
    at += 8;
    for (int vector = 0; vector < 6; ++vector, at += 4) // the six curve vectors, empty
        EXPECT_EQ(At<int32_t>(bytes, at), 0) << vector;
    EXPECT_EQ(At<float>(bytes, at), 60.0f);
    EXPECT_EQ(At<int32_t>(bytes, at + 4), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(At<float>(bytes, at + 8 + 4 * size_t(i)), 0.0f);
    at += 8 + 24;
    EXPECT_EQ(At<uint32_t>(bytes, at), 0u); // m_MuscleClipSize
    // The muscle clip's index array sits before its last 12 bytes; then bindings, events.
    ASSERT_GE(bytes.size(), 12u);
    // An empty array is stored as its count alone. The last three words are therefore the counts
    // of the generic bindings, the object curve mapping and the events, in that order.
    EXPECT_EQ(At<int32_t>(bytes, bytes.size() - 12), 0);
    EXPECT_EQ(At<int32_t>(bytes, bytes.size() - 8), 0);
    EXPECT_EQ(At<int32_t>(bytes, bytes.size() - 4), 0);
    // Counted from the end of the stream, because what lies behind it has a known size in an empty
    // clip. The terms add up to 560 bytes before the end, where an unset index is stored as -1.
    EXPECT_EQ(At<int32_t>(bytes, bytes.size() - 16 - 4 - 4 - 134 * 4 - 4 + 4), -1);

    AnimationClip* back = MakeClip("other");
    // The name and the sample rate differ from the stored ones beforehand, so the checks below can
    // only pass if the read overwrites them.
    back->m_SampleRate = 5;
    EXPECT_EQ(Read(*back, bytes), bytes.size());
    EXPECT_STREQ(back->GetName(), "walk");
    EXPECT_EQ(back->m_SampleRate, 60.0f);
    // Writing the loaded clip again must give the same bytes, which also covers stored fields that
    // have no check of their own here.
    EXPECT_EQ(Write(*back), bytes);
}

// A stored sample rate that is not finite takes the default.
TEST_F(ClipTest, SampleRateThatIsNotFiniteIsReadAsTheDefault) {
    AnimationClip* clip = MakeClip("walk");
    clip->m_SampleRate = 24.0f;
    const std::vector<uint8_t> written = Write(*clip);
    // 4 + 4 + 8 + 24 = 40. The assertion after it reads 24 back from that offset, so a change of
    // layout fails there instead of letting the loop overwrite some other field.
    const size_t at = 4 + 4 + 8 + 6 * 4; // name, type and flags, the six empty curve vectors
    ASSERT_EQ(At<float>(written, at), 24.0f);
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        std::vector<uint8_t> bytes = written;
        std::memcpy(bytes.data() + at, &bad, 4);
        AnimationClip* back = MakeClip("other");
        // The bad rate is replaced without giving up the load: the rest of the stream is still
        // read to its end.
        EXPECT_EQ(Read(*back, bytes), bytes.size()) << bad;
        EXPECT_EQ(back->m_SampleRate, 60.0f) << bad;
    }
}

// Stored keys and events that are not finite: a key whose time or value is not finite and an
// event or object key at such a time are dropped, a slope that is NaN or -infinity reads as 0
// (+infinity stays a step), so no sampling meets a NaN. One warning names the clip.
TEST_F(ClipTest, KeysAndEventsThatAreNotFiniteAreRepairedOnLoad) {
    // The order matters: spoil uses the enumerator as an index into its array of time, value, in
    // slope and out slope.
    enum Field { kTime, kValue, kInSlope, kOutSlope };
    struct Case {
        Field field;
        float bad;
        int keysLeft;  // of three
        float slopeIs; // the mended slope of the middle key (keysLeft 3)
    };
    const Case cases[] = {
        {kTime, NAN, 2, 0},
        {kTime, INFINITY, 2, 0},
        {kTime, -INFINITY, 2, 0},
        {kValue, NAN, 2, 0},
        {kValue, INFINITY, 2, 0},
        {kValue, -INFINITY, 2, 0},
        {kInSlope, NAN, 3, 0},
        {kInSlope, -INFINITY, 3, 0},
        {kOutSlope, NAN, 3, 0},
        {kOutSlope, -INFINITY, 3, 0},
        {kOutSlope, INFINITY, 3, INFINITY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " value " << c.bad);
        // Overwrites just one of the four floats it is given, the one the case names. The same
        // case can thus be applied to float, vector and quaternion keys.
        auto spoil = [&c](float& time, float& value, float& in, float& out) {
            float* fields[] = {&time, &value, &in, &out};
            *fields[c.field] = c.bad;
        };
        AnimationClip* clip = MakeClip("walk");
        // Float, position and rotation curves of three keys at 0, 1, 2; the middle one spoiled.
        Keyframe floats[3] = {Keyframe(0, 0, 1, 1), Keyframe(1, 1, 1, 1), Keyframe(2, 2, 1, 1)};
        spoil(floats[1].time, floats[1].value, floats[1].inSlope, floats[1].outSlope);
        clip->m_FloatCurves.resize(1);
        clip->m_FloatCurves[0].curve.Assign(floats, floats + 3);
        KeyframeVec3 moves[3];
        KeyframeQuat turns[3];
        for (int i = 0; i < 3; ++i) {
            moves[i] = KeyframeVec3(float(i), Vector3f(float(i), 0, 0), Vector3f(1, 0, 0),
                                    Vector3f(1, 0, 0));
            turns[i] = KeyframeQuat(float(i), Quaternionf::identity());
        }
        // Each field is spoiled in a different component, y, z and x here. One bad component is
        // enough to drop the key, and a bad slope component is mended on its own terms; the slope
        // checks below read back the same components.
        spoil(moves[1].time, moves[1].value.y, moves[1].inSlope.z, moves[1].outSlope.x);
        spoil(turns[1].time, turns[1].value.w, turns[1].inSlope.x, turns[1].outSlope.y);
        clip->m_PositionCurves.resize(1);
        clip->m_PositionCurves[0].curve.Assign(moves, moves + 3);
        clip->m_RotationCurves.resize(1);
        clip->m_RotationCurves[0].curve.Assign(turns, turns + 3);
        // Objects and events at a time that is not finite.
        clip->m_PPtrCurves.resize(1);
        // The bad number is used as a time here in every case, also in those about values or
        // slopes. One object key and one event are therefore dropped each time, whatever happens
        // to the curves.
        clip->m_PPtrCurves[0].curve = {{0.0f, 1}, {c.bad, 2}, {2.0f, 3}};
        clip->m_Events.resize(3);
        for (int i = 0; i < 3; ++i)
            clip->m_Events[size_t(i)].time = float(i);
        clip->m_Events[1].time = c.bad;
        const std::vector<uint8_t> bytes = Write(*clip);

        EngineLogCapture log;
        AnimationClip* back = MakeClip("other");
        EXPECT_EQ(Read(*back, bytes), bytes.size());
        EXPECT_EQ(back->m_PPtrCurves[0].curve.size(), 2u);
        ASSERT_EQ(back->m_Events.size(), 2u);
        EXPECT_EQ(back->m_Events[1].time, 2.0f);
        // A single warning covers all repairs of a clip, though several curves and an event are
        // mended in one load. The last case warns too: its infinite out slope is kept, but the
        // object key and the event are dropped.
        EXPECT_EQ(log.Count("The animation clip 'walk' has"), 1);

        AnimationCurve& f = back->m_FloatCurves[0].curve;
        AnimationCurveVec3& p = back->m_PositionCurves[0].curve;
        AnimationCurveQuat& r = back->m_RotationCurves[0].curve;
        ASSERT_EQ(f.GetKeyCount(), c.keysLeft);
        ASSERT_EQ(p.GetKeyCount(), c.keysLeft);
        ASSERT_EQ(r.GetKeyCount(), c.keysLeft);
        if (c.keysLeft == 3) {
            // Only the spoiled side is compared. For +infinity the expected slope is infinity
            // itself, since that marks a step and must survive loading.
            const float floatSlope =
                c.field == kInSlope ? f.GetKey(1).inSlope : f.GetKey(1).outSlope;
            EXPECT_EQ(floatSlope, c.slopeIs);
            const float moveSlope =
                c.field == kInSlope ? p.GetKey(1).inSlope.z : p.GetKey(1).outSlope.x;
            EXPECT_EQ(moveSlope, c.slopeIs);
        }
        // Dropping the middle key must leave its neighbours in place, so the last key is at 2
        // whether two or three keys remain.
        EXPECT_EQ(f.GetKey(c.keysLeft - 1).time, 2.0f);
        // Steps of 0.125 are exact in binary, so the samples fall precisely on the keys at 0, 1
        // and 2 as well as between them and outside the curve on both sides.
        for (float t = -0.5f; t <= 2.5f; t += 0.125f) {
            EXPECT_TRUE(std::isfinite(f.EvaluateClamp(t))) << t;
            EXPECT_TRUE(std::isfinite(f.Evaluate(t))) << t;
            const Vector3f v = p.EvaluateClamp(t);
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << t;
            const Quaternionf q = r.EvaluateClamp(t);
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
                        std::isfinite(q.w))
                << t;
        }
        const std::pair<float, float> range = back->GetRange();
        EXPECT_EQ(range.first, 0.0f);
        // The curves and events end at 2, but an object curve holds its last key for one more
        // frame: 2 + 1/60 at the default sample rate, about 2.017.
        EXPECT_FLOAT_EQ(range.second, 2.0f + 1.0f / 60.0f);
    }
}

// Sound keys are read as they are, without a warning.
TEST_F(ClipTest, FiniteKeysAreReadUnchanged) {
    AnimationClip* clip = MakeClip("walk");
    // The infinite slopes of the first key are valid step slopes, so this also checks that loading
    // does not take them for damage.
    const Keyframe keys[2] = {Keyframe(0, 1, INFINITY, INFINITY), Keyframe(1, 2, -3, 4)};
    clip->m_FloatCurves.resize(1);
    clip->m_FloatCurves[0].curve.Assign(keys, keys + 2);
    EngineLogCapture log;
    AnimationClip* back = MakeClip("other");
    EXPECT_EQ(Read(*back, Write(*clip)), Write(*clip).size());
    EXPECT_EQ(log.Count("The animation clip"), 0);
    const AnimationCurve& curve = back->m_FloatCurves[0].curve;
    ASSERT_EQ(curve.GetKeyCount(), 2);
    EXPECT_EQ(curve.GetKey(0).outSlope, INFINITY);
    EXPECT_EQ(curve.GetKey(1).inSlope, -3.0f);
    EXPECT_EQ(curve.GetKey(1).outSlope, 4.0f);
}

// A clip holds a curve in the curves' one stream form, the same bytes a script field writes.
TEST_F(ClipTest, FloatCurvesUseTheCurveStreamForm) {
    AnimationClip* clip = MakeClip("abcd");
    clip->m_FloatCurves.resize(1);
    AnimationCurve& curve = clip->m_FloatCurves[0].curve;
    // The two keys and the changed wrap mode set the curve apart from a default one, so the byte
    // comparison covers keys and wrap settings.
    curve.AddKey(Keyframe(0, 1, 0, -2));
    curve.AddKey(Keyframe(0.5f, 0, -2, 0));
    curve.m_PostInfinity = kCurveWrapPingPong;
    std::vector<uint8_t> alone;
    {
        // Same writer setup and flags as Write, so the two byte sequences can be compared
        // directly.
        MemoryCacheWriter sink(alone);
        StreamedBinaryWrite transfer(0);
        transfer.GetCachedWriter().InitWrite(sink);
        curve.TransferWrite(transfer);
        transfer.GetCachedWriter().CompleteWriting();
    }
    const std::vector<uint8_t> bytes = Write(*clip);
    // Name (8), type and flags (8), four empty curve vectors, the float curve count.
    const size_t at = 8 + 8 + 4 * 4 + 4;
    // The offset is 8 + 8 + 16 + 4 = 36 and the count of the float curves sits at 32. The curve is
    // the first member stored in its record, so its bytes follow the count at once.
    ASSERT_EQ(At<int32_t>(bytes, at - 4), 1);
    ASSERT_GE(bytes.size(), at + alone.size());
    EXPECT_TRUE(std::equal(alone.begin(), alone.end(), bytes.begin() + long(at)));
}

// Builds keys a quarter of a second apart that turn about the y axis. The angle is the half angle
// of the quaternion, so (0, sin, 0, cos) has unit length and each key turns 0.6 radians further
// than the one before.
AnimationCurveQuat RotationCurve(float start, int keys) {
    AnimationCurveQuat curve;
    std::vector<KeyframeQuat> frames;
    for (int i = 0; i < keys; ++i) {
        const float angle = 0.3f * float(i);
        frames.emplace_back(start + 0.25f * float(i),
                            Quaternionf(0, std::sin(angle), 0, std::cos(angle)));
    }
    curve.Assign(frames.data(), frames.data() + frames.size());
    return curve;
}

// With m_Compressed set, the rotation curves move to the second vector of the stream, and loading
// unpacks them into m_RotationCurves again. Packing loses precision, so times and values are
// compared within a tolerance.
TEST_F(ClipTest, CompressedRotationCurvesRoundTrip) {
    AnimationClip* clip = MakeClip();
    clip->m_Compressed = true;
    clip->m_RotationCurves.resize(2);
    clip->m_RotationCurves[0].path = "root/arm";
    clip->m_RotationCurves[0].curve = RotationCurve(0, 5);
    clip->m_RotationCurves[1].curve = RotationCurve(0.5f, 3);
    const std::vector<uint8_t> bytes = Write(*clip);
    // The plain vector is written empty.
    EXPECT_EQ(At<int32_t>(bytes, 16), 0);
    // Offset 16 holds the count of the plain rotation curves and offset 20 that of the compressed
    // ones, right after the name, type and flags.
    EXPECT_EQ(At<int32_t>(bytes, 20), 2);

    AnimationClip* back = MakeClip();
    EXPECT_EQ(Read(*back, bytes), bytes.size());
    ASSERT_EQ(back->m_RotationCurves.size(), 2u);
    EXPECT_EQ(back->m_RotationCurves[0].path, "root/arm");
    const AnimationCurveQuat& curve = back->m_RotationCurves[0].curve;
    ASSERT_EQ(curve.GetKeyCount(), 5);
    for (int i = 0; i < 5; ++i) {
        // Unpacked times must lie on whole hundredths of a second. The key at 0.25, for example,
        // has to come back as 25 hundredths.
        const float hundredths = curve.GetKey(i).time * 100.0f;
        EXPECT_NEAR(hundredths, std::round(hundredths), 1e-3f);
        EXPECT_NEAR(curve.GetKey(i).value.y, std::sin(0.3f * float(i)), 0.01f) << i;
    }
    EXPECT_NEAR(back->m_RotationCurves[1].curve.GetKey(0).time, 0.5f, 1e-5f);
}

// Compressed rotation curves are repaired after they are unpacked: stored slopes that unpack
// to NaN read as 0.
TEST_F(ClipTest, CompressedRotationSlopesThatAreNotFiniteAreMended) {
    AnimationClip* clip = MakeClip("turn");
    clip->m_Compressed = true;
    clip->m_RotationCurves.resize(1);
    KeyframeQuat keys[4];
    for (int i = 0; i < 4; ++i) {
        const float angle = 0.3f * float(i);
        // The y component changes from key to key, from 0 to 0.75, and the components differ from
        // each other, so the packed slopes cover a real range instead of one constant.
        const Quaternionf slope(0.5f, 0.25f * float(i), -0.75f, 1.5f);
        keys[i] = KeyframeQuat(0.25f * float(i),
                               Quaternionf(0, std::sin(angle), 0, std::cos(angle)), slope, slope);
    }
    clip->m_RotationCurves[0].curve.Assign(keys, keys + 4);
    std::vector<uint8_t> bytes = Write(*clip);
    // The stored slopes' count, range and start, found in the stream; a start of NaN makes
    // every unpacked slope NaN, a NaN range too.
    CompressedAnimationCurve packed;
    RotationCurveRecord record;
    record.curve = clip->m_RotationCurves[0].curve;
    // Packs the same curve separately to learn which count, range and start the clip must have
    // written. These 12 bytes then serve as a search pattern, which avoids working out the offset
    // of the slopes by hand.
    CompressedAnimationCurve::CompressRotationCurve(packed, record);
    uint8_t head[12];
    std::memcpy(head, &packed.m_Slopes.m_NumItems, 4);
    std::memcpy(head + 4, &packed.m_Slopes.m_Range, 4);
    std::memcpy(head + 8, &packed.m_Slopes.m_Start, 4);
    const auto found = std::search(bytes.begin(), bytes.end(), head, head + 12);
    ASSERT_NE(found, bytes.end());
    const size_t at = size_t(found - bytes.begin());
    // Relative to the match, the count is at 0, the range at 4 and the start at 8. The count is
    // left alone so that the stream keeps its length and only the slopes go bad.
    for (const size_t field : {at + 4, at + 8}) {
        std::vector<uint8_t> spoiled = bytes;
        const float bad = NAN;
        std::memcpy(spoiled.data() + field, &bad, 4);
        AnimationClip* back = MakeClip();
        EXPECT_EQ(Read(*back, spoiled), spoiled.size());
        AnimationCurveQuat& curve = back->m_RotationCurves[0].curve;
        ASSERT_EQ(curve.GetKeyCount(), 4);
        for (int i = 0; i < 4; ++i) {
            // NaN reaches every slope of the curve, so all four keys are checked, the in and out
            // slopes by one component each.
            EXPECT_EQ(curve.GetKey(i).inSlope.y, 0.0f) << i;
            EXPECT_EQ(curve.GetKey(i).outSlope.w, 0.0f) << i;
        }
        for (float t = -0.25f; t <= 1.0f; t += 0.0625f) {
            const Quaternionf q = curve.EvaluateClamp(t);
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
                        std::isfinite(q.w))
                << t;
        }
    }
}

// Two of the three curves begin before zero, yet one write gives one message. The report is not
// remembered between writes, so a second write raises the count to 2.
TEST_F(ClipTest, NegativeTimesAreReportedOncePerWrite) {
    AnimationClip* clip = MakeClip("jump");
    clip->m_Compressed = true;
    clip->m_RotationCurves.resize(3);
    clip->m_RotationCurves[0].curve = RotationCurve(-0.5f, 3);
    clip->m_RotationCurves[1].curve = RotationCurve(-1.0f, 3);
    clip->m_RotationCurves[2].curve = RotationCurve(0.0f, 3);
    EngineLogCapture log;
    Write(*clip);
    EXPECT_EQ(log.Count("Animation Clip jump contains negative time keys."), 1);
    Write(*clip);
    EXPECT_EQ(log.Count("Animation Clip jump contains negative time keys."), 2);
    // Writing must leave the clip in memory untouched, including the negative times it complains
    // about.
    EXPECT_EQ(clip->m_RotationCurves[0].curve.GetKey(0).time, -0.5f);
}

// The range spans the earliest and the latest time over the clip's curves and events. A clip with
// neither gets 0 to 1, and object curves add one frame at the end.
TEST_F(ClipTest, Ranges) {
    AnimationClip* empty = MakeClip();
    EXPECT_EQ(empty->GetRange(), std::make_pair(0.0f, 1.0f));

    AnimationClip* pptr = MakeClip();
    pptr->m_SampleRate = 30;
    pptr->m_PPtrCurves.resize(1);
    pptr->m_PPtrCurves[0].curve = {{0.0f, 1}, {2.0f, 2}};
    EXPECT_FLOAT_EQ(pptr->GetRange().first, 0.0f);
    // The last object key at 2 is held for one frame at 30 samples per second, which gives about
    // 2.033.
    EXPECT_FLOAT_EQ(pptr->GetRange().second, 2.0f + 1.0f / 30.0f);

    AnimationClip* events = MakeClip();
    events->m_Events.resize(1);
    events->m_Events[0].time = 3;
    // Events add no extra frame, so a single event gives a range of zero length.
    EXPECT_EQ(events->GetRange(), std::make_pair(3.0f, 3.0f));

    AnimationClip* curves = MakeClip();
    curves->m_FloatCurves.resize(2);
    curves->m_FloatCurves[0].curve.AddKey(Keyframe(0.5f, 1));
    curves->m_FloatCurves[0].curve.AddKey(Keyframe(1.5f, 1));
    curves->m_PositionCurves.resize(1);
    const KeyframeVec3 key(4.0f, Vector3f::zero());
    curves->m_PositionCurves[0].curve.Assign(&key, &key + 1);
    // The start comes from the float curve and the end from the position curve. The second float
    // curve has no keys and must not pull the range towards 0.
    EXPECT_EQ(curves->GetRange(), std::make_pair(0.5f, 4.0f));
    // Cached until the clip is loaded again.
    curves->m_FloatCurves[0].curve.AddKey(Keyframe(-1.0f, 1));
    // Adding a key directly to a curve does not reset the cached range. Code that edits curves
    // this way sees the old range until AwakeFromLoad runs.
    EXPECT_EQ(curves->GetRange().first, 0.5f);
    curves->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(curves->GetRange().first, -1.0f);
}

// CheckConsistency accepts types 1 to 3. Any other value, here 0 and 4, becomes the legacy type
// and the bindings are cleared; the valid types keep both their type and the one binding added
// below.
TEST_F(ClipTest, InvalidAnimationTypeDropsTheMuscleClip) {
    for (const int32_t type : {0, 4, 2, 3, 1}) {
        AnimationClip* clip = MakeClip();
        const std::vector<uint8_t> bytes = Write(*clip); // makes the muscle clip
        (void)bytes;
        clip->m_AnimationType = type;
        clip->m_ClipBindingConstant.genericBindings.PushBack(GenericBinding{});
        clip->CheckConsistency();
        const bool valid = type >= 1 && type <= 3;
        EXPECT_EQ(clip->m_AnimationType, valid ? type : kLegacyClip) << type;
        EXPECT_EQ(clip->m_ClipBindingConstant.genericBindings.size(), valid ? 1u : 0u) << type;
    }
}

// A bad index inside the muscle clip costs only that part. The reader still passes over it
// completely, so the events stored behind it load as usual.
TEST_F(ClipTest, DamagedMuscleClipIsRefusedAndTheRestReads) {
    AnimationClip* clip = MakeClip();
    clip->m_Events.resize(1);
    clip->m_Events[0].time = 0.75f;
    clip->m_Events[0].functionName = "Step";
    std::vector<uint8_t> bytes = Write(*clip);
    // Point one index at a curve the (empty) clip does not have.
    const std::vector<uint8_t> minusOne = {0xff, 0xff, 0xff, 0xff};
    // Takes the first run of four 0xff bytes, which in this clip is an unset index. Giving the
    // clip other data that contains such bytes could move the match.
    auto it = std::search(bytes.begin(), bytes.end(), minusOne.begin(), minusOne.end());
    ASSERT_NE(it, bytes.end());
    const int32_t seven = 7;
    std::memcpy(&*it, &seven, 4);
    AnimationClip* back = MakeClip();
    EngineLogCapture log;
    EXPECT_EQ(Read(*back, bytes), bytes.size());
    // A refused muscle clip is left as null, so users of GetMuscleClipConstant have to be ready
    // for that.
    EXPECT_EQ(back->GetMuscleClipConstant(), nullptr);
    EXPECT_EQ(log.Count("has a damaged muscle clip"), 1);
    ASSERT_EQ(back->m_Events.size(), 1u);
    EXPECT_EQ(back->m_Events[0].functionName, "Step");
    EXPECT_EQ(back->m_Events[0].time, 0.75f);
}

// Cuts the stream at every seventh byte, starting with an empty one, so that the end falls inside
// counts, strings, keys and events. The contents are not compared; each load only has to return
// and leave a clip that can be destroyed.
TEST_F(ClipTest, TruncatedStreamsReadWithoutHarm) {
    AnimationClip* clip = MakeClip("cut");
    clip->m_FloatCurves.resize(1);
    clip->m_FloatCurves[0].attribute = "m_Alpha";
    clip->m_FloatCurves[0].curve.AddKey(Keyframe(0, 1));
    clip->m_Events.resize(2);
    const std::vector<uint8_t> bytes = Write(*clip);
    EngineLogCapture quiet;
    for (size_t length = 0; length < bytes.size(); length += 7) {
        AnimationClip* back = MakeClip();
        // The shortened copy is a vector of exactly that length, so the reader is given the cut as
        // its end and not the full buffer.
        Read(*back, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(length)));
        DestroySingleObject(back);
    }
}

// The callback is a plain function pointer without a context argument, so it records its calls in
// globals. The test resets the counter before using it.
int g_CallbackCalls = 0;
AnimationClip* g_CallbackClip = nullptr;
void RecordClipChange(AnimationClip* clip, AnimationClipUser&) {
    ++g_CallbackCalls;
    g_CallbackClip = clip;
}

// A change is reported once per event and not once per user: two users are listed, but the count
// rises by one on loading and by one on destruction.
TEST_F(ClipTest, ClipChangedCallbackAndUsers) {
    AnimationClip::SetDidModifyClipCallback(&RecordClipChange);
    g_CallbackCalls = 0;
    AnimationClip* clip = MakeClip();
    AnimationClipUser first, second;
    clip->AddClipUser(first);
    clip->AddClipUser(second);
    // Users are appended, so the list keeps the order in which they were added.
    EXPECT_EQ(clip->GetClipUsers().next, &first);
    EXPECT_EQ(first.next, &second);
    clip->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(g_CallbackCalls, 1);
    EXPECT_EQ(g_CallbackClip, clip);
    DestroySingleObject(clip);
    EXPECT_EQ(g_CallbackCalls, 2);
    // On destruction the callback receives null in place of the clip, so it must not dereference
    // its first argument unchecked.
    EXPECT_EQ(g_CallbackClip, nullptr);
    // Destroying the clip also takes its users off the list. They live on here as locals and must
    // not stay linked to a clip that is gone.
    EXPECT_FALSE(first.IsInList());
    EXPECT_FALSE(second.IsInList());
    // The callback is static and would outlive this test. The checks above are EXPECTs, which do
    // not leave the function, so this reset is reached even when one of them fails.
    AnimationClip::SetDidModifyClipCallback(nullptr);
}

// Checks the described layout by sampling nodes at different depths. In a path, Array.data stands
// for the element of an array, so m_Events.Array.data.x names a member of each event.
TEST_F(ClipTest, TypeTreeOfTheClip) {
    AnimationClip* clip = MakeClip();
    TypeTree tree;
    TypeTreeBuilder builder(0, tree, clip, sizeof(AnimationClip));
    clip->TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Type, "AnimationClip");
    EXPECT_EQ(tree.m_Version, 4);
    const struct {
        const char* path;
        const char* type;
    } nodes[] = {
        {"m_RotationCurves.Array.data.curve", "AnimationCurve"},
        {"m_CompressedRotationCurves.Array.data", "CompressedAnimationCurve"},
        {"m_FloatCurves.Array.data.script", "PPtr<FerroxScript>"},
        {"m_PPtrCurves.Array.data.curve.Array.data", "PPtrKeyframe"},
        {"m_Bounds.m_Extent", "Vector3f"},
        {"m_MuscleClipSize", "unsigned int"},
        {"m_MuscleClip", "ClipMuscleConstant"},
        {"m_ClipBindingConstant.genericBindings.Array.data.classID", "UInt16"},
        {"m_ClipBindingConstant.pptrCurveMapping.Array.data", "PPtr<Object>"},
        {"m_Events.Array.data.objectReferenceParameter", "PPtr<Object>"},
    };
    for (const auto& n : nodes) {
        const TypeTree* node = FindTypeTreeNodeByPath(tree, n.path);
        // Fatal on purpose, as the next line dereferences the node.
        ASSERT_NE(node, nullptr) << n.path;
        EXPECT_EQ(node->m_Type, n.type) << n.path;
    }
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

// Events fire after the start time and up to the end time, the end included. A start at 0 also
// takes the event at 0, and a start later than the end means that playback wrapped around.
TEST_F(ClipTest, EventsInRange) {
    AnimationClip* clip = MakeClip();
    for (float t : {0.0f, 0.1f, 0.2f, 0.5f, 0.9f}) {
        AnimationEvent event;
        event.time = t;
        clip->m_Events.push_back(event);
    }
    const struct {
        float from, to;
        // Indices into m_Events in firing order, which is why the wrapped case expects 4 before 0
        // and 1.
        std::vector<int> fired;
    } cases[] = {
        {0.0f, 0.5f, {0, 1, 2, 3}}, // the event at 0 fires once, at the start
        {0.1f, 0.5f, {2, 3}},       // not the event at the start time
        {0.8f, 0.2f, {4, 0, 1}},    // wrapped: 0.9, then 0 and 0.1; not 0.2
        {0.5f, 0.5f, {}},           {0.9f, 1.0f, {}},
    };
    std::vector<int> fired;
    for (const auto& c : cases) {
        // The same vector is passed for every case without being cleared, so the call has to
        // replace its contents and not append to them.
        clip->CollectEventsInRange(c.from, c.to, fired);
        EXPECT_EQ(fired, c.fired) << c.from << " " << c.to;
    }
    EXPECT_TRUE(clip->HasEvents());
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
