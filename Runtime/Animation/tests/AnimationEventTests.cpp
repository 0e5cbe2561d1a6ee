// Firing animation events on real script behaviours: the argument by the handler's parameter
// type, refused signatures, missing methods, inactive game objects.
#include "BridgeTestImage.h"
#include "BridgeTestSupport.h"

#include "Animation/AnimationClip.h"
#include "Animation/AnimationEvent.h"
#include "Animation/AnimationModule.h"
#include "Animation/AnimationState.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Scene/AddComponent.h"

#include <functional>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace {

using bridgetest::Receiver;

class EventFireTest : public BridgeTest {
protected:
    void SetUp() override {
        bridge.extraModules = {&AnimationModule()};
        BridgeTest::SetUp();
    }
    FerroxBehaviour* Target() {
        GameObject* go = CreateGameObject("Dancer", "Transform", nullptr);
        return AsFerroxBehaviour(
            AddComponent(*go, ClassID_FerroxBehaviour, Class("Game", "Receiver"), nullptr));
    }
    static AnimationEvent Event(const char* function) {
        AnimationEvent event;
        event.functionName = function;
        event.intParameter = 5;
        event.floatParameter = 0.5f;
        event.data = "hi";
        return event;
    }
};

TEST_F(EventFireTest, ArgumentsByParameterType) {
    FerroxBehaviour* target = Target();
    ASSERT_NE(target, nullptr);
    Receiver::s_Log.clear();
    for (const char* function : {"TakesNothing", "TakesInt", "TakesFloat", "TakesString"}) {
        AnimationEvent event = Event(function);
        EXPECT_TRUE(FireAnimationEvent(event, nullptr, *target)) << function;
        EXPECT_EQ(event.stateSender, nullptr);
    }
    EXPECT_EQ(Receiver::s_Log, "Nothing;Int 5;Float 0.500000;String hi;");
    EXPECT_EQ(log->Count("Failed to call AnimationEvent"), 0);
}

// An enumeration takes the int argument; an engine object class takes the referenced
// object's script object, and null when the reference does not resolve.
TEST_F(EventFireTest, EnumerationsAndEngineObjectArguments) {
    FerroxBehaviour* target = Target();
    ASSERT_NE(target, nullptr);
    Receiver::s_Log.clear();
    AnimationEvent byEnum = Event("TakesMood");
    EXPECT_TRUE(FireAnimationEvent(byEnum, nullptr, *target));
    AnimationEvent byObject = Event("TakesComponent");
    byObject.objectReferenceParameter = target->GetInstanceID();
    EXPECT_TRUE(FireAnimationEvent(byObject, nullptr, *target));
    byObject.objectReferenceParameter = 0;
    EXPECT_TRUE(FireAnimationEvent(byObject, nullptr, *target));
    EXPECT_EQ(Receiver::s_Log, "Mood 5;Component Receiver;Component null;");
    EXPECT_EQ(log->Count("Failed to call AnimationEvent"), 0);
}

TEST_F(EventFireTest, UnsuitableSignaturesAreReportedAndNotCalled) {
    FerroxBehaviour* target = Target();
    Receiver::s_Log.clear();
    for (const char* function : {"TakesBool", "TakesTwo", "TakesDouble"}) {
        AnimationEvent event = Event(function);
        EXPECT_TRUE(FireAnimationEvent(event, nullptr, *target));
        EXPECT_EQ(log->Count(std::string("Failed to call AnimationEvent ") + function +
                             " of class Receiver.\nThe function must have either 0 or 1 "
                             "parameters"),
                  1)
            << function;
    }
    EXPECT_EQ(Receiver::s_Log, "");
    // No method of that name: nothing at all.
    AnimationEvent missing = Event("NoSuchMethod");
    EXPECT_TRUE(FireAnimationEvent(missing, nullptr, *target));
    EXPECT_EQ(log->Count("Failed to call AnimationEvent"), 3);
}

// A handler that raises is logged and the other behaviours of the game object still get the
// call; immediate destruction is back as it was afterwards.
TEST_F(EventFireTest, ARaisingHandlerDoesNotStopTheOthers) {
    GameObject* go = CreateGameObject("Dancer", "Transform", nullptr);
    auto* first = AsFerroxBehaviour(
        AddComponent(*go, ClassID_FerroxBehaviour, Class("Game", "Receiver"), nullptr));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(AddComponent(*go, ClassID_FerroxBehaviour, Class("Game", "Receiver"), nullptr),
              nullptr);
    Receiver::s_Log.clear();
    const bool before = GetDisableImmediateDestruction();
    AnimationEvent event = Event("Raises");
    EXPECT_TRUE(FireAnimationEvent(event, nullptr, *first));
    EXPECT_EQ(Receiver::s_Log, "Raises;Raises;");
    EXPECT_EQ(log->Count("handler failed"), 2);
    EXPECT_EQ(GetDisableImmediateDestruction(), before);
    EXPECT_EQ(event.stateSender, nullptr);
}

TEST_F(EventFireTest, InactiveGameObjectsAreNotCalled) {
    FerroxBehaviour* target = Target();
    target->GetGameObjectPtr()->Deactivate(kNormalDeactivate);
    Receiver::s_Log.clear();
    AnimationEvent event = Event("TakesNothing");
    EXPECT_FALSE(FireAnimationEvent(event, nullptr, *target));
    EXPECT_EQ(Receiver::s_Log, "");
}

// Events a looping state passes over in one update fire in playing order across the loop
// end; a clip fires its passed events likewise, wrapped.
TEST_F(EventFireTest, StatesAndClipsFireInPlayingOrder) {
    FerroxBehaviour* target = Target();
    auto* clip = CreateObjectOfClass<AnimationClip>(ClassID_AnimationClip);
    ASSERT_NE(clip, nullptr);
    clip->m_FloatCurves.resize(1);
    clip->m_FloatCurves[0].curve.AddKey(Keyframe(0, 0));
    clip->m_FloatCurves[0].curve.AddKey(Keyframe(1, 1));
    for (int hundredths : {20, 90}) {
        AnimationEvent event = Event("TakesInt");
        event.time = float(hundredths) / 100.0f;
        event.intParameter = hundredths;
        clip->m_Events.push_back(event);
    }
    AnimationState state;
    state.Init("loop", clip, 0, kWrapLoop, false);
    state.SetEnabled(true, 0);
    Receiver::s_Log.clear();
    state.UpdateTime(0.8, target);
    EXPECT_EQ(Receiver::s_Log, "Int 20;");
    state.UpdateTime(1.3, target);
    EXPECT_EQ(Receiver::s_Log, "Int 20;Int 90;Int 20;");
    EXPECT_EQ(state.GetEventIndex(), 1);

    Receiver::s_Log.clear();
    clip->FireEventsInRange(0.8f, 0.25f, *target);
    EXPECT_EQ(Receiver::s_Log, "Int 90;Int 20;");
    DestroySingleObject(clip);
    EXPECT_EQ(state.GetClip(), nullptr);
}

// A ping-pong state turning at an event that lies exactly at the end fires it once.
TEST_F(EventFireTest, PingPongTurnFiresTheEndEventOnce) {
    FerroxBehaviour* target = Target();
    auto* clip = CreateObjectOfClass<AnimationClip>(ClassID_AnimationClip);
    clip->m_FloatCurves.resize(1);
    clip->m_FloatCurves[0].curve.AddKey(Keyframe(0, 0));
    clip->m_FloatCurves[0].curve.AddKey(Keyframe(1, 1));
    for (int hundredths : {50, 100}) {
        AnimationEvent event = Event("TakesInt");
        event.time = float(hundredths) / 100.0f;
        event.intParameter = hundredths;
        clip->m_Events.push_back(event);
    }
    AnimationState state;
    state.Init("bounce", clip, 0, kWrapPingPong, false);
    state.SetEnabled(true, 0);
    Receiver::s_Log.clear();
    state.UpdateTime(0.8, target);
    state.UpdateTime(1.2, target); // turns at 1
    EXPECT_NEAR(state.GetWrappedTime(), 0.8f, 1e-5f);
    state.UpdateTime(1.6, target); // back down past 0.5
    EXPECT_EQ(Receiver::s_Log, "Int 50;Int 100;Int 50;");
    DestroySingleObject(clip);
}

// A handler that moves the state's time or turns or stops its speed: the firing of this update
// stops at that event, and the next updates go on from where the handler left the state.
TEST_F(EventFireTest, HandlersThatChangeTheStateSteerTheFiring) {
    FerroxBehaviour* target = Target();
    auto* clip = CreateObjectOfClass<AnimationClip>(ClassID_AnimationClip);
    clip->m_FloatCurves.resize(1);
    clip->m_FloatCurves[0].curve.AddKey(Keyframe(0, 0));
    clip->m_FloatCurves[0].curve.AddKey(Keyframe(1, 1));
    for (int hundredths : {20, 50, 90}) {
        AnimationEvent event = Event("TakesInt");
        event.time = float(hundredths) / 100.0f;
        event.intParameter = hundredths;
        clip->m_Events.push_back(event);
    }
    struct Case {
        const char* name;
        std::function<void(AnimationState&)> atFifty;
        // Then, after the update from 0.4 to 0.95:
        float wrappedAfter;
        std::function<void(AnimationState&)> later; // run once the handler is gone
        std::vector<double> laterUpdates;
        const char* log;
    };
    const Case cases[] = {
        // The time moves: 0.9 does not fire now; the next update searches again from 0.1.
        {"set time",
         [](AnimationState& s) { s.SetTime(0.1); },
         0.1f,
         nullptr,
         {1.1},
         "Int 20;Int 50;Int 20;"},
        // Reversed at 0.5: it stays there and the next event going down is 0.2, not 0.5 again.
        {"reverse",
         [](AnimationState& s) { s.ChangeSpeed(-1.0f); },
         0.5f,
         nullptr,
         {1.05, 1.35},
         "Int 20;Int 50;Int 20;"},
        // Stopped at 0.5: paused there; speeding up again goes on after it, with 0.9.
        {"pause",
         [](AnimationState& s) { s.ChangeSpeed(0.0f); },
         0.5f,
         [](AnimationState& s) { s.ChangeSpeed(1.0f); },
         {1.4},
         "Int 20;Int 50;Int 90;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationState state;
        state.Init("loop", clip, 0, kWrapLoop, false);
        state.SetEnabled(true, 0);
        Receiver::s_Log.clear();
        state.UpdateTime(0.4, target);
        EXPECT_EQ(Receiver::s_Log, "Int 20;");
        Receiver::s_AfterInt = [&state, &c](std::int32_t value) {
            if (value == 50)
                c.atFifty(state);
        };
        state.UpdateTime(0.95, target);
        Receiver::s_AfterInt = nullptr;
        EXPECT_EQ(Receiver::s_Log, "Int 20;Int 50;");
        EXPECT_NEAR(state.GetWrappedTime(), c.wrappedAfter, 1e-5f);
        EXPECT_NEAR(state.GetTime(), c.wrappedAfter, 1e-5);
        if (c.later)
            c.later(state);
        for (double now : c.laterUpdates)
            state.UpdateTime(now, target);
        EXPECT_EQ(Receiver::s_Log, c.log);
    }
    DestroySingleObject(clip);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
