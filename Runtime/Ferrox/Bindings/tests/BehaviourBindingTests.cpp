/*
 * Calls the script bodies for behaviours, coroutines, invokes, time, random numbers and debug
 * logging by name, and checks results, raised exceptions and side effects. One fixture builds a
 * game object with a script behaviour and passes its wrapper to the bodies as the receiver. The
 * other saves and restores the shared random generator, whose four state words the tests set by
 * hand so that draws can be predicted or replayed on a copy. Delayed work and time move on only
 * when a test runs a frame, so the order of Frame() calls, clock steps and checks matters.
 */
#include "BindingTestSupport.h"

#include "BridgeTestImage.h"
#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/Vector3.h"
#include "Ferrox/Bindings/ScriptRandom.h"
#include "Ferrox/Coroutine.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Testing/FakeClock.h"
#include "ferrox/runtime/String.h"

#include <cmath>

namespace TARNWICK_TEST_UNIT {

namespace {

using ferrox::ObjectRef;
using Self = ScriptingObjectPtr;

ObjectRef Str(const char* text) {
    return ObjectRef::Adopt(CreateScriptingString(text));
}

// Holds one live behaviour and its script wrapper. If the component cannot be made, the fatal
// assertion in SetUp makes the test framework skip the test body, so tests may use self without a
// check; TearDown still runs.
class BehaviourBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        go = CreateGameObject("Holder", "Transform", nullptr);
        behaviour = AsFerroxBehaviour(
            AddComponent(*go, ClassID_FerroxBehaviour, Class("Game", "Stepper"), nullptr));
        ASSERT_NE(behaviour, nullptr);
        self = Wrapper(behaviour);
    }
    void TearDown() override {
        // Destroyed while the base fixture is still up, the reverse of the order in SetUp.
        DestroyObjectHighLevel(go);
        BindingTest::TearDown();
    }
    GameObject* go = nullptr;
    FerroxBehaviour* behaviour = nullptr;
    Self self = nullptr;
};

TEST_F(BehaviourBindingTest, MisuseRaises) {
    // A valid component of the wrong kind: it is not null, so the bodies must reject it by type,
    // with an ArgumentException instead of a null reference.
    Self transform = Wrapper(go->QueryComponentOfClass(ClassID_Transform));
    const char* kNull = "System.NullReferenceException: (null)";
    // Created directly and not returned by a start call, so no running coroutine stands behind it.
    // Stopping it raises the same exception as passing null.
    ObjectRef routine = ObjectRef::Adopt(ScriptingObjectNew(Class("OndraEngine", "Coroutine")));
    ExpectRaises({
        {"OndraEngine.Behaviour::get_enabled", [](const char* n) { Body<bool(Self)>(n)(nullptr); },
         "System.NullReferenceException: "},
        {"OndraEngine.FerroxBehaviour::StopAllCoroutines",
         [&](const char* n) { Body<void(Self)>(n)(transform); },
         "System.ArgumentException: Coroutines can only be stopped on a FerroxBehaviour"},
        {"OndraEngine.FerroxBehaviour::StopAllCoroutines",
         [](const char* n) { Body<void(Self)>(n)(nullptr); }, "System.NullReferenceException: "},
        {"OndraEngine.FerroxBehaviour::StartCoroutine_Auto",
         [&](const char* n) { Body<ObjectRef(Self, Self)>(n)(self, nullptr); }, kNull},
        {"OndraEngine.FerroxBehaviour::StartCoroutine_Auto",
         [&](const char* n) { Body<ObjectRef(Self, Self)>(n)(transform, routine.Get()); },
         "System.ArgumentException: Coroutines can only be started from a FerroxBehaviour"},
        {"OndraEngine.FerroxBehaviour::StartCoroutine",
         [&](const char* n) { Body<ObjectRef(Self, Self, Self)>(n)(self, nullptr, nullptr); },
         kNull},
        {"OndraEngine.FerroxBehaviour::StopCoroutineViaEnumerator_Auto",
         [&](const char* n) { Body<void(Self, Self)>(n)(transform, routine.Get()); },
         "System.ArgumentException: Coroutines can only be stopped on a FerroxBehaviour"},
        {"OndraEngine.FerroxBehaviour::StopCoroutine_Auto",
         [&](const char* n) { Body<void(Self, Self)>(n)(self, nullptr); }, kNull},
        {"OndraEngine.FerroxBehaviour::StopCoroutine_Auto",
         [&](const char* n) { Body<void(Self, Self)>(n)(self, routine.Get()); }, kNull},
    });
}

TEST_F(BehaviourBindingTest, EnabledAndActiveAndEnabled) {
    auto enabled = Body<bool(Self)>("OndraEngine.Behaviour::get_enabled");
    auto activeAndEnabled = Body<bool(Self)>("OndraEngine.Behaviour::get_isActiveAndEnabled");
    EXPECT_TRUE(enabled(self));
    EXPECT_TRUE(activeAndEnabled(self));
    // The behaviour's own flag does not follow its object: with the object inactive, enabled stays
    // true and only the combined state turns false.
    go->SetActive(false);
    EXPECT_TRUE(enabled(self));
    EXPECT_FALSE(activeAndEnabled(self));
    go->SetActive(true);
    Body<void(Self, int)>("OndraEngine.Behaviour::set_enabled")(self, 0);
    EXPECT_FALSE(enabled(self));
    // The flag arrives as an int, and a value other than 1 must still switch the behaviour on.
    Body<void(Self, int)>("OndraEngine.Behaviour::set_enabled")(self, 3);
    EXPECT_TRUE(enabled(self));
}

TEST_F(BehaviourBindingTest, CoroutinesAndInvokes) {
    // Taken as a baseline because the count is global; the checks below compare against it, not
    // against zero.
    const int before = GetLiveCoroutineCount();
    ObjectRef name = Str("Forever");
    ObjectRef routine = Body<ObjectRef(Self, Self, Self)>(
        "OndraEngine.FerroxBehaviour::StartCoroutine")(self, name.Get(), nullptr);
    ASSERT_NE(routine, nullptr);
    EXPECT_EQ(GetLiveCoroutineCount(), before + 1);
    Body<void(Self, Self)>("OndraEngine.FerroxBehaviour::StopCoroutine_Auto")(self, routine.Get());
    routine = nullptr; // the script Coroutine object keeps its record until it goes
    // The count is compared only after the stop, the release of the script object and a frame, in
    // that order.
    Frame();
    EXPECT_EQ(GetLiveCoroutineCount(), before);

    // Cancelling what is not pending, or a null name, does nothing.
    Body<void(Self, Self)>("OndraEngine.FerroxBehaviour::CancelInvoke")(self, nullptr);
    ObjectRef ping = Str("Ping");
    Body<void(Self, Self, float)>("OndraEngine.FerroxBehaviour::Invoke")(self, ping.Get(), 0.0f);
    // Cleared after Invoke, so a "Ping;" found below must have been logged during one of the two
    // frames, not inside the Invoke call, even with a delay of 0.
    bridgetest::Lifecycle::s_Log.clear();
    Frame();
    Frame();
    EXPECT_EQ(bridgetest::Lifecycle::s_Log.find("Ping;") != std::string::npos, true)
        << bridgetest::Lifecycle::s_Log;
    // A repeat interval this small is refused. Only the fact that something was raised is checked,
    // not its text.
    EXPECT_NE(Raised([&] {
                  Body<void(Self, Self, float, float)>(
                      "OndraEngine.FerroxBehaviour::InvokeRepeating")(self, ping.Get(), 0.0f,
                                                                      0.000001f);
              }),
              "");
}

TEST_F(BehaviourBindingTest, TimeFollowsTheFrameAndRealtimeTheClock) {
    auto time = Body<float()>("OndraEngine.Time::get_time");
    auto realtime = Body<float()>("OndraEngine.Time::get_realtimeSinceStartup");
    auto frames = Body<int()>("OndraEngine.Time::get_frameCount");
    Frame();
    const float t = time();
    const float r = realtime();
    const int f = frames();
    // Moves the clock without a frame: time stays at the value sampled for the frame, while
    // realtime follows by 0.5 within float rounding.
    AdvanceFakeClock(0.5);
    EXPECT_EQ(time(), t);
    EXPECT_NEAR(realtime() - r, 0.5f, 1e-3f);
    Frame();
    EXPECT_EQ(frames(), f + 1);
    EXPECT_GT(time(), t);
    EXPECT_GT(Body<float()>("OndraEngine.Time::get_deltaTime")(), 0.0f);
    EXPECT_GT(Body<float()>("OndraEngine.Time::get_unscaledDeltaTime")(), 0.0f);
    EXPECT_GT(Body<float()>("OndraEngine.Time::get_unscaledTime")(), 0.0f);
}

class RandomBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        // Copies the generator. The bodies draw from the single shared one, so TearDown writes
        // this copy back through the returned reference.
        saved = GetScriptRandom();
    }
    void TearDown() override {
        GetScriptRandom() = saved;
        BindingTest::TearDown();
    }
    // Sets all four words, which fixes the whole sequence of draws that follows; w is the most
    // recent draw.
    void SetState(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t w) {
        ScriptRandom& r = GetScriptRandom();
        r.x = x;
        r.y = y;
        r.z = z;
        r.w = w;
    }
    ScriptRandom saved;
};

TEST_F(RandomBindingTest, GeneratorStepAndSeed) {
    SetState(1, 2, 3, 4);
    // Worked as a xorshift step: t = 1 ^ (1 << 11) = 2049, then 4 ^ (4 >> 19) ^ 2049 ^ (2049 >> 8)
    // = 4 ^ 0 ^ 2049 ^ 8 = 2061.
    EXPECT_EQ(GetScriptRandom().Next(), 2061u);
    const ScriptRandom& r = GetScriptRandom();
    // The words move down by one and the new draw becomes w. The outer parentheses keep the macro
    // from splitting the array at its commas.
    EXPECT_EQ((std::array<std::uint32_t, 4>{r.x, r.y, r.z, r.w}),
              (std::array<std::uint32_t, 4>{2, 3, 4, 2061}));
    ScriptRandom seeded;
    seeded.Seed(7);
    // Each word is the previous one times the constant plus 1, wrapping at 32 bits: for seed 7, y
    // is 12687032772 reduced to 4097098180.
    EXPECT_EQ(seeded.y, 7u * 1812433253u + 1u);
    EXPECT_EQ(seeded.w, (seeded.z * 1812433253u) + 1u);
}

TEST_F(RandomBindingTest, RangesThroughTheTable) {
    auto rangeInt = Body<int(int, int)>("OndraEngine.Random::RandomRangeInt");
    auto range = Body<float(float, float)>("OndraEngine.Random::Range");
    auto value = Body<float()>("OndraEngine.Random::get_value");
    // Equal bounds draw nothing.
    SetState(1, 2, 3, 4);
    EXPECT_EQ(rangeInt(5, 5), 5);
    // An unchanged w shows that no draw was made, so equal bounds do not shift later random
    // results.
    EXPECT_EQ(GetScriptRandom().w, 4u);
    for (int i = 0; i < 200; ++i) {
        // The first bound is included and the second is not, in either direction: (10, 0) gives 1
        // to 10 and (-3, 4) gives -3 to 3. The float range may return both of its bounds.
        const int down = rangeInt(10, 0);
        EXPECT_GE(down, 1);
        EXPECT_LE(down, 10);
        const int up = rangeInt(-3, 4);
        EXPECT_GE(up, -3);
        EXPECT_LT(up, 4);
        const float f = range(2.0f, 1.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
    // A draw whose low 23 bits are all set: unit float 1 (range gives min); all clear: 0 (max).
    SetState(0, 0, 0, 0x007FFFF0u);
    // With x at 0 the draw depends on w alone: 0x007FFFF0 ^ (0x007FFFF0 >> 19) = 0x007FFFF0 ^ 0xF
    // = 0x007FFFFF, which fills the low 23 bits.
    EXPECT_EQ(value(), 1.0f);
    // Set again because the call above used up a draw.
    SetState(0, 0, 0, 0x007FFFF0u);
    EXPECT_EQ(range(2.0f, 1.0f), 2.0f);
    // Four zero words draw 0 and stay zero, so the generator cannot leave this state by itself.
    SetState(0, 0, 0, 0);
    EXPECT_EQ(value(), 0.0f);
    SetState(0, 0, 0, 0);
    EXPECT_EQ(range(2.0f, 1.0f), 1.0f);
    // Inside the unit sphere: three draws.
    SetState(1, 2, 3, 4);
    Vector3f p{};
    Body<void(Vector3f*)>("OndraEngine.Random::get_insideUnitSphere")(&p);
    EXPECT_LE(p.x * p.x + p.y * p.y + p.z * p.z, 1.0001f);
    ScriptRandom replay;
    replay.x = 1, replay.y = 2, replay.z = 3, replay.w = 4;
    // Three steps from the same start must end on the same w; a body that drew more or fewer
    // numbers would differ.
    replay.Next(), replay.Next(), replay.Next();
    EXPECT_EQ(GetScriptRandom().w, replay.w);
}

// The point is made from the three unit floats exactly: z = 1 - 2 f1, angle = (1 - f2) 2 pi,
// radius = f3 to the third. The first state's first draw gives f1 just above 0.1875, where
// -f1 + (1 - f1) and 1 - 2 f1 round apart.
TEST_F(RandomBindingTest, InsideUnitSphereIsExactlyTheDocumentedPoint) {
    auto sphere = Body<void(Vector3f*)>("OndraEngine.Random::get_insideUnitSphere");
    // The first state draws 0x180000 ^ 3 = 0x180003, and 1572867 / 8388607 is about 0.1875004.
    const std::array<std::uint32_t, 4> states[] = {
        {0, 0, 0, 0x180000u}, {1, 2, 3, 4}, {9, 7, 5, 3}};
    for (const auto& state : states) {
        SetState(state[0], state[1], state[2], state[3]);
        // Copied before the body runs, so both sides draw the same three numbers. Separate
        // statements below fix their order: height, angle, radius.
        ScriptRandom replay = GetScriptRandom();
        const float f1 = replay.NextUnitFloat();
        const float f2 = replay.NextUnitFloat();
        const float f3 = replay.NextUnitFloat();
        const float z = 1.0f - 2.0f * f1;
        const float theta = (1.0f - f2) * 6.2831855f;
        // The cube root spreads points evenly through the volume: f3 = 0.125 gives a radius of
        // 0.5.
        const float radius = std::pow(f3, 0.33333334f);
        const float s = std::sqrt(1.0f - z * z);
        Vector3f p{};
        sphere(&p);
        // Compared exactly, so the grouping counts too: radius * s is rounded before the cosine is
        // applied, and another order could differ in the last bit.
        EXPECT_EQ(p.x, radius * s * std::cos(theta)) << state[3];
        EXPECT_EQ(p.y, radius * s * std::sin(theta)) << state[3];
        EXPECT_EQ(p.z, radius * z) << state[3];
    }
}

TEST_F(BindingTest, DebugLogModesAndPlace) {
    auto logCall = Body<void(int, Self, Self)>("OndraEngine.Debug::Internal_Log");
    const struct {
        int level;
        int mode;
    } cases[] = {{0, 0x4400}, {1, 0x4200}, {2, 0x4100}, {7, 0x4100}};
    for (const auto& c : cases) {
        log->Clear();
        ObjectRef text = ObjectRef::Adopt(CreateScriptingString("hello"));
        logCall(c.level, text.Get(), nullptr);
        ASSERT_EQ(log->Logs().size(), 1u) << c.level;
        EXPECT_EQ(log->Logs()[0].mode, c.mode) << c.level;
        EXPECT_EQ(log->Logs()[0].message, "hello");
    }
    log->Clear();
    // A null message is still logged, as one entry with empty text.
    logCall(0, nullptr, nullptr);
    ASSERT_EQ(log->Logs().size(), 1u);
    EXPECT_EQ(log->Logs()[0].message, "");
    bool placed = false;
    // The place is matched as literal text on whichever console line carries it, so this string
    // must change whenever the place reported by the log body does.
    for (const CapturedConsoleLine& line : log->Console())
        placed |= line.text.find("(Filename: Runtime/Ferrox/Bindings/BehaviourBindings.cpp "
                                 "Line: 56)") != std::string::npos;
    EXPECT_TRUE(placed);
    // Null pointers must be accepted here; the call only has to return.
    Body<void(const void*, const void*, const void*, float, int)>(
        "OndraEngine.Debug::INTERNAL_CALL_DrawLine")(nullptr, nullptr, nullptr, 1.0f, 1);
    EXPECT_TRUE(Body<bool()>("OndraEngine.Debug::get_isDebugBuild")());
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
