// Script fields of type AnimationCurve and Gradient: written, read back, described in the
// type tree, and a corrupt stream read without harm.
#include "MathsTestImage.h"

#include "Core/Math/AnimationCurve.h"
#include "Ferrox/ScriptFields/ScriptFieldCommands.h"
#include "Ferrox/ScriptFields/ScriptFieldTransfer.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Testing/LogCapture.h"
#include "Utilities/Gradient.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace mathstest {
namespace TARNWICK_TEST_UNIT {

using OndraEngine::AnimationCurve;
using OndraEngine::Gradient;
using OndraEngine::Keyframe;

// Sends a script object with curve, gradient and curve-array fields through the script-field
// serializer and compares what comes back. Write turns the object into bytes and Read fills
// another object from them, both using one cached class record that the fixture builds on demand.
// Other tests put the bytes together by hand, to reach states that script code does not produce,
// such as impossible counts and unknown wrap modes. The type tree is checked separately, node by
// node.
class FieldTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureRuntime(); }

    // Built on first use, which falls after SetUp has started the runtime that the class lookup
    // needs, and then shared by the passes of one test.
    ScriptCachedClassRecord& Record() {
        if (!m_Record)
            m_Record = std::make_unique<ScriptCachedClassRecord>(ferrox::ClassOf<Animated>());
        return *m_Record;
    }
    std::vector<uint8_t> Write(Animated* object) {
        std::vector<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite transfer(0);
        transfer.GetCachedWriter().InitWrite(sink);
        TransferScriptFieldsWrite(transfer, object, ferrox::ClassOf<Animated>(), &Record());
        // Completing the writer pushes out what it still buffers, so this has to come before the
        // bytes are returned.
        transfer.GetCachedWriter().CompleteWriting();
        return bytes;
    }
    size_t Read(const std::vector<uint8_t>& bytes, Animated* object) {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead transfer(0);
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        TransferScriptFieldsRead(transfer, object, ferrox::ClassOf<Animated>(), &Record());
        // Returns where reading stopped; a test that compares this with the size of the input
        // proves that no byte was left over or missing.
        return transfer.GetCachedReader().End();
    }
    // The cast is unchecked and the pointer is dereferenced at once, so the gradient must have
    // been constructed or read in first.
    static GradientNEW& Native(const ferrox::Ref<Gradient>& g) {
        return *static_cast<GradientNEW*>(g->m_Ptr);
    }

    std::unique_ptr<ScriptCachedClassRecord> m_Record;
};

// Copies the value's bytes in the machine's own order, so it suits only plain types such as the
// integers and floats used here.
template <class T> void Append(std::vector<uint8_t>& bytes, T value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
}

TEST_F(FieldTest, CurveAndGradientSurviveWriteThenRead) {
    const auto source = ferrox::New<Animated>();
    source->m_Fade = AnimationCurve::New({Keyframe(0, 1, 0, -2), Keyframe(0.5f, 0, -2, 0)});
    source->m_Tint = ferrox::New<Gradient>();
    // Ctor creates the native gradient; without it the two lines below would write through a null
    // pointer.
    source->m_Tint->Ctor();
    // Neither the colour nor the time is a default, so a reader that merely left a new gradient in
    // place would fail the checks.
    Native(source->m_Tint).m_Keys[1] = ColorRGBA32(10, 20, 30, 40);
    Native(source->m_Tint).m_ColorTimes[1] = 30000;
    // Element 0 stays null, to show that a missing curve inside an array comes back as an empty
    // one.
    source->m_Channels = ferrox::ArrayRef<ferrox::Ref<AnimationCurve>>::New(2);
    source->m_Channels[1] = AnimationCurve::Linear(0, 0, 1, 3);
    const std::vector<uint8_t> bytes = Write(source.Get());
    // Curve: count 4, two keys of 16 bytes, two wrap modes; the first channel a default curve.
    ASSERT_GE(bytes.size(), 4u + 32 + 8);
    int32_t count = 0;
    // m_Fade is written first, so the stream opens with its key count.
    std::memcpy(&count, bytes.data(), 4);
    EXPECT_EQ(count, 2);

    const auto copy = ferrox::New<Animated>();
    EXPECT_EQ(Read(bytes, copy.Get()), bytes.size());
    ASSERT_TRUE(copy->m_Fade);
    ASSERT_EQ(copy->m_Fade->length(), 2);
    EXPECT_EQ(copy->m_Fade->get_Item(1).m_InTangent, -2.0f);
    // Exact equality is intended: the same keys must give the same arithmetic before, between and
    // after the key times.
    for (float t : {-1.0f, 0.1f, 0.25f, 0.4f, 2.0f})
        EXPECT_EQ(copy->m_Fade->Evaluate(t), source->m_Fade->Evaluate(t)) << t;
    // The copy needs a native curve of its own, since each wrapper frees the one it points to.
    EXPECT_NE(copy->m_Fade->m_Ptr, source->m_Fade->m_Ptr);
    ASSERT_TRUE(copy->m_Tint);
    EXPECT_EQ(Native(copy->m_Tint).m_Keys[1], ColorRGBA32(10, 20, 30, 40));
    EXPECT_EQ(Native(copy->m_Tint).m_ColorTimes[1], 30000);
    ASSERT_EQ(copy->m_Channels.Length(), 2);
    EXPECT_EQ(copy->m_Channels[0]->length(), 0);
    // The line from (0, 0) to (1, 3) is at 1.5 halfway.
    EXPECT_EQ(copy->m_Channels[1]->Evaluate(0.5f), 1.5f);
}

// A script field holds the engine's one curve form: its bytes are those any engine object
// holding the curve writes.
TEST_F(FieldTest, FieldWritesTheEngineCurveBytes) {
    const auto source = ferrox::New<Animated>();
    source->m_Fade = AnimationCurve::New({Keyframe(0, 1, 0, -2), Keyframe(0.5f, 0, -2, 0)});
    // The leading colons select the engine's curve class; the plain name means the script wrapper
    // here.
    auto& native = *static_cast<::AnimationCurve*>(source->m_Fade->m_Ptr);
    // Curves made by script hold their end values, so another mode is set to show that the field
    // writes the curve's real mode and not a fixed one.
    native.m_PostInfinity = kCurveWrapPingPong;
    std::vector<uint8_t> engine;
    {
        MemoryCacheWriter sink(engine);
        StreamedBinaryWrite transfer(0);
        transfer.GetCachedWriter().InitWrite(sink);
        native.TransferWrite(transfer);
        transfer.GetCachedWriter().CompleteWriting();
    }
    // One count of 4 bytes, two keys of 4 floats each and two wrap modes: 4 + 32 + 8 = 44.
    ASSERT_EQ(engine.size(), 4u + 32 + 8);
    const std::vector<uint8_t> bytes = Write(source.Get());
    // The comparison reads as many field bytes as the engine wrote, so the length is checked
    // first. The field bytes run on, because the other fields follow.
    ASSERT_GE(bytes.size(), engine.size());
    EXPECT_TRUE(std::equal(engine.begin(), engine.end(), bytes.begin()));
}

TEST_F(FieldTest, NullFieldsAreWrittenAsDefaults) {
    const auto empty = ferrox::New<Animated>();
    const std::vector<uint8_t> bytes = Write(empty.Get());
    const auto copy = ferrox::New<Animated>();
    EXPECT_EQ(Read(bytes, copy.Get()), bytes.size());
    // A null field does not come back as null: reading creates the object and its native data.
    ASSERT_TRUE(copy->m_Fade);
    EXPECT_EQ(copy->m_Fade->length(), 0);
    ASSERT_TRUE(copy->m_Tint);
    EXPECT_EQ(Native(copy->m_Tint).m_NumColorKeys, 2);
}

TEST_F(FieldTest, TypeTreeNodes) {
    const auto object = ferrox::New<Animated>();
    TypeTree root;
    TypeTreeBuilder builder(0, root, object.Get(), sizeof(Animated));
    // The fields need a parent node to hang from, and BeginTransfer and EndTransfer have to
    // enclose their transfer.
    builder.BeginTransfer("Base", "FerroxBehaviour", object.Get(), 0);
    TransferScriptFieldsTypeTree(builder, object.Get(), ferrox::ClassOf<Animated>(), &Record());
    builder.EndTransfer();
    ASSERT_EQ(root.m_Children.size(), 3u);
    auto it = root.m_Children.begin();
    EXPECT_EQ(it->m_Name, "m_Fade");
    EXPECT_EQ(it->m_Type, "AnimationCurve");
    ASSERT_EQ(it->m_Children.size(), 3u);
    EXPECT_EQ(it->m_Children.front().m_Name, "m_Curve");
    EXPECT_EQ(it->m_Children.front().m_Type, "vector");
    // A vector node holds an array node, whose last child describes the element.
    EXPECT_EQ(it->m_Children.front().m_Children.front().m_Children.back().m_Type, "Keyframe");
    EXPECT_EQ(it->m_Children.back().m_Name, "m_PostInfinity");
    ++it;
    EXPECT_EQ(it->m_Name, "m_Tint");
    EXPECT_EQ(it->m_Type, "Gradient");
    ++it;
    // An array of curves appears as a vector, just as the key list inside a curve does.
    EXPECT_EQ(it->m_Type, "vector");
}

TEST_F(FieldTest, CorruptCurvesAreReadWithoutHarm) {
    EngineLogCapture log;
    const auto object = ferrox::New<Animated>();
    // m_Fade: an impossible key count, then nothing else that makes sense.
    std::vector<uint8_t> bytes;
    // This count claims 2147483647 keys of 16 bytes, while only 4 bytes follow it.
    Append<int32_t>(bytes, 0x7FFFFFFF);
    Append<int32_t>(bytes, 7);
    Read(bytes, object.Get());
    ASSERT_TRUE(object->m_Fade);
    EXPECT_EQ(object->m_Fade->length(), 0);
    // Only a lower bound is checked, since the fields after the curve also meet the end of the
    // stream and may log as well.
    EXPECT_GE(log.Count("corrupted"), 1);

    // One key and a wrap mode the curve does not know: it holds its end value instead.
    log.Clear();
    bytes.clear();
    Append<int32_t>(bytes, 1);
    // The key has time 1, value 2 and flat tangents.
    for (float f : {1.0f, 2.0f, 0.0f, 0.0f})
        Append<float>(bytes, f);
    // The pre mode precedes the post mode in the stream; only the first is invalid, and the checks
    // below expect the second to survive.
    Append<int32_t>(bytes, 9);
    Append<int32_t>(bytes, kCurveWrapRepeat);
    const auto other = ferrox::New<Animated>();
    Read(bytes, other.Get());
    ASSERT_TRUE(other->m_Fade);
    EXPECT_EQ(other->m_Fade->Evaluate(-3), 2.0f);
    EXPECT_EQ(log.Count("m_PreInfinity 9 is not a wrap mode"), 1);
    EXPECT_EQ(static_cast<::AnimationCurve*>(other->m_Fade->m_Ptr)->m_PreInfinity, kCurveWrapClamp);
    EXPECT_EQ(static_cast<::AnimationCurve*>(other->m_Fade->m_Ptr)->m_PostInfinity,
              kCurveWrapRepeat);
}

// Curves loaded from data may repeat or ping-pong beyond their keys (script-made ones hold).
TEST_F(FieldTest, WrapModesOfLoadedCurves) {
    std::vector<uint8_t> bytes;
    Append<int32_t>(bytes, 2);
    for (float f : {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f}) // (0, 0) to (1, 1), slope 1
        Append<float>(bytes, f);
    Append<int32_t>(bytes, kCurveWrapPingPong);
    Append<int32_t>(bytes, kCurveWrapRepeat);
    const auto object = ferrox::New<Animated>();
    EngineLogCapture quiet; // the stream ends after the curve: the other fields read past it
    Read(bytes, object.Get());
    ASSERT_TRUE(object->m_Fade);
    // After the last key the curve repeats, so 1.25 acts as 0.25 and 2.5 as 0.5. Before the first
    // it mirrors: -0.25 acts as 0.25, where repeating would give 0.75, and -1.5 folds back to 0.5.
    const struct {
        float time, value;
    } cases[] = {{0.25f, 0.25f}, {1.25f, 0.25f}, {2.5f, 0.5f}, {-0.25f, 0.25f}, {-1.5f, 0.5f}};
    for (const auto& c : cases)
        EXPECT_NEAR(object->m_Fade->Evaluate(c.time), c.value, 1e-5f) << c.time;
}

} // namespace TARNWICK_TEST_UNIT
} // namespace mathstest
