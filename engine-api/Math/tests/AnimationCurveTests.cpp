// AnimationCurve over the engine curve: construction, evaluation, keys, missing curves.
#include "MathsTestImage.h"

#include "Core/Seams/ScriptingHandles.h"
#include "Ferrox/ScriptingWrappers.h"
#include "engine-api/Math/AnimationCurveBindings.h"
#include "ferrox/runtime/Object.h"

#include <cmath>
#include <limits>

namespace mathstest {
namespace TARNWICK_TEST_UNIT {

using OndraEngine::AnimationCurve;
using OndraEngine::Keyframe;

// Checks the script curve wrapper against the engine curve behind it, from building and evaluating
// curves to the exceptions raised for bad input. Most tests go through the wrapper's methods, but
// some call the native bodies directly to pass arguments the wrapper would not. The fixture makes
// sure the script runtime exists before each test, since creating script objects depends on it.
// Expected errors are compared as text, made of the exception's class and its message.
class AnimationCurveTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureRuntime(); }
};

TEST_F(AnimationCurveTest, LinearCurve) {
    const auto curve = AnimationCurve::Linear(0, 0, 2, 10);
    ASSERT_EQ(curve->length(), 2);
    const Keyframe first = curve->get_Item(0), second = curve->get_Item(1);
    // The slope is (10 - 0) / (2 - 0) = 5 and is set only on the sides that face each other; the
    // outer tangents stay 0.
    EXPECT_EQ(first.m_OutTangent, 5.0f);
    EXPECT_EQ(first.m_InTangent, 0.0f);
    EXPECT_EQ(second.m_InTangent, 5.0f);
    EXPECT_EQ(second.m_OutTangent, 0.0f);
    // Times -1 and 3 lie outside the keys and take the nearest end value, while 0 and 2 fall
    // exactly on a key.
    const struct {
        float time, value;
    } cases[] = {{1, 5}, {-1, 0}, {3, 10}, {2, 10}, {0, 0}, {0.5f, 2.5f}};
    for (const auto& c : cases)
        EXPECT_NEAR(curve->Evaluate(c.time), c.value, 1e-5f) << c.time;
    // Equal times: an infinite tangent, built all the same.
    EXPECT_EQ(AnimationCurve::Linear(1, 0, 1, 5)->length(), 2);
}

TEST_F(AnimationCurveTest, KeysAreSortedCopies) {
    // The keys are given out of time order, so the one at time 0 has to come back first.
    const auto curve = AnimationCurve::New({Keyframe(1, 10), Keyframe(0, 20)});
    auto keys = curve->keys();
    ASSERT_EQ(keys.Length(), 2);
    EXPECT_EQ(keys[0].m_Time, 0.0f);
    EXPECT_EQ(keys[1].m_Time, 1.0f);
    keys[0].m_Value = 99; // a copy: the curve keeps its key
    EXPECT_EQ(curve->GetKeys()[0].m_Value, 20.0f);
    EXPECT_EQ(curve->Evaluate(0), 20.0f);
    // Each read builds a new array, so two reads never share one.
    EXPECT_NE(keys.Get(), curve->GetKeys().Get());
}

TEST_F(AnimationCurveTest, EmptyAndOneKeyCurves) {
    // New only allocates the object. Without the Ctor call there would be no native curve, and
    // length would raise instead of giving 0.
    const auto empty = ferrox::New<AnimationCurve>();
    empty->Ctor();
    EXPECT_EQ(empty->length(), 0);
    EXPECT_EQ(empty->keys().Length(), 0);
    for (float t : {-5.0f, 0.0f, 7.0f})
        EXPECT_EQ(empty->Evaluate(t), 0.0f);
    EXPECT_EQ(RaisedMessage([&] { (void)empty->get_Item(0); }), "IndexOutOfRangeException: GetKey");

    const auto one = AnimationCurve::New({Keyframe(3, 4)});
    EXPECT_EQ(one->length(), 1);
    // With a single key there is no segment to interpolate, so its value holds before, at and
    // after its time.
    for (float t : {-5.0f, 3.0f, 7.0f})
        EXPECT_EQ(one->Evaluate(t), 4.0f);
    EXPECT_EQ(RaisedMessage([&] { (void)one->get_Item(1); }), "IndexOutOfRangeException: GetKey");
    EXPECT_EQ(RaisedMessage([&] { (void)one->get_Item(-1); }), "IndexOutOfRangeException: GetKey");
}

TEST_F(AnimationCurveTest, HermiteSegmentsAndSteps) {
    // The arguments are time, value, in tangent and out tangent: the segment leaves a with slope 2
    // and reaches b with slope -1.
    const Keyframe a(0, 0, 0, 2), b(2, 1, -1, 0);
    const auto curve = AnimationCurve::New({a, b});
    // value = v0 + m0 x + c2 x^2 + c3 x^3 with dx = 2, delta = 1.
    const float dx = 2, delta = 1, m0 = 2, m1 = -1;
    // With these numbers c3 = (-2 + 4 - 2) / 8 = 0 and c2 = (3 - 8 + 2) / 4 = -0.75, so x = 1
    // gives 2 - 0.75 = 1.25.
    const float c3 = (dx * m1 + dx * m0 - 2 * delta) / (dx * dx * dx);
    const float c2 = (3 * delta - 2 * dx * m0 - dx * m1) / (dx * dx);
    for (float x : {0.25f, 0.5f, 1.0f, 1.5f, 1.9f})
        EXPECT_NEAR(curve->Evaluate(x), x * (m0 + x * (c2 + x * c3)), 1e-5f) << x;

    const float inf = std::numeric_limits<float>::infinity();
    // An infinite out tangent turns the segment into a step: the left value holds right up to the
    // next key, and 8 appears only at time 1 itself.
    const auto stepped = AnimationCurve::New({Keyframe(0, 3, 0, inf), Keyframe(1, 8)});
    for (float t : {0.0f, 0.3f, 0.99f})
        EXPECT_EQ(stepped->Evaluate(t), 3.0f);
    EXPECT_EQ(stepped->Evaluate(1), 8.0f);
}

TEST_F(AnimationCurveTest, KeyframeConstructors) {
    const Keyframe k(1, 2);
    EXPECT_EQ(k.m_InTangent, 0.0f);
    EXPECT_EQ(k.m_OutTangent, 0.0f);
    EXPECT_EQ(k.time(), 1.0f);
    const Keyframe full(1, 2, 3, 4);
    EXPECT_EQ(full.m_InTangent, 3.0f);
    EXPECT_EQ(full.m_OutTangent, 4.0f);
}

TEST_F(AnimationCurveTest, MissingCurveAndBadArguments) {
    // Ctor is left out on purpose, so m_Ptr is still null.
    const auto unconstructed = ferrox::New<AnimationCurve>();
    EXPECT_EQ(RaisedMessage([&] { (void)unconstructed->Evaluate(1); }),
              "NullReferenceException: GetRef");
    EXPECT_EQ(RaisedMessage([&] { (void)unconstructed->length(); }),
              "NullReferenceException: GetRef");
    EXPECT_EQ(RaisedMessage([&] { (void)unconstructed->keys(); }),
              "NullReferenceException: GetRef");
    // The body is called directly, because calling a member function on a null wrapper would be
    // undefined in C++.
    EXPECT_EQ(RaisedMessage([] { OndraEngine::AnimationCurve_Evaluate(nullptr, 0); }),
              "NullReferenceException: GetRef");
    // A negative key index is refused before the object is looked at; a valid one on a null
    // object or a missing curve is the null reference.
    const struct {
        System::Object* self;
        std::int32_t index;
        const char* raised;
    } keyCases[] = {
        {nullptr, -1, "IndexOutOfRangeException: GetKey"},
        {unconstructed.Get(), -1, "IndexOutOfRangeException: GetKey"},
        {nullptr, 0, "NullReferenceException: GetRef"},
        {unconstructed.Get(), 0, "NullReferenceException: GetRef"},
    };
    for (const auto& c : keyCases) {
        Keyframe key{};
        EXPECT_EQ(RaisedMessage(
                      [&] { OndraEngine::AnimationCurve_GetKey_Internal(c.self, c.index, &key); }),
                  c.raised)
            << c.index;
    }
    const auto curve = ferrox::New<AnimationCurve>();
    const auto floats = ferrox::ArrayRef<float>::New(2);
    // The body accepts arrays of other element types and has to check for Keyframe itself; here it
    // is given floats.
    EXPECT_EQ(RaisedMessage([&] { OndraEngine::AnimationCurve_Init(curve.Get(), floats.Get()); }),
              "ArgumentException: The keys of an animation curve must be a Keyframe array.");
    // Cleanup frees once; a second call and the finaliser find nothing to free.
    const auto done = AnimationCurve::Linear(0, 0, 1, 1);
    // The first call clears m_Ptr, and that null is how the later calls know there is nothing left
    // to free.
    done->Cleanup();
    EXPECT_EQ(done->m_Ptr, nullptr);
    done->Cleanup();
}

TEST_F(AnimationCurveTest, NaNTimesSortLast) {
    // NaN compares false with every number, so a plain less-than is no valid sort order once such
    // a time is present.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto curve =
        AnimationCurve::New({Keyframe(nan, 1), Keyframe(2, 2), Keyframe(nan, 3), Keyframe(1, 4)});
    ASSERT_EQ(curve->length(), 4);
    EXPECT_EQ(curve->get_Item(0).m_Time, 1.0f);
    EXPECT_EQ(curve->get_Item(1).m_Time, 2.0f);
    // The two NaN keys take places 2 and 3. The evaluations that follow have no expected value;
    // they only have to return.
    EXPECT_TRUE(std::isnan(curve->get_Item(3).m_Time));
    (void)curve->Evaluate(1.5f);
    (void)curve->Evaluate(nan);
}

TEST_F(AnimationCurveTest, ScriptConstructorThroughReflection) {
    // Creates the object from its class alone; the non-null m_Ptr below shows that the script
    // constructor ran too.
    ScriptingObjectPtr object = ScriptingObjectNewConstructed(ferrox::ClassOf<AnimationCurve>());
    ASSERT_NE(object, nullptr);
    auto* curve = static_cast<AnimationCurve*>(object);
    EXPECT_NE(curve->m_Ptr, nullptr);
    EXPECT_EQ(curve->length(), 0);
    // This is a raw pointer, not a Ref, so the test has to give up its reference by hand.
    ferrox::Release(object);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace mathstest
