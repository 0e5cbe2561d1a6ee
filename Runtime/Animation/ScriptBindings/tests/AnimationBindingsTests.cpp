// The animation internal calls, reached through the registered table by name, on a script run
// time whose engine image has the classes the calls use: playing and sampling a component,
// its states as reused script objects, and event records made and read by scripts.
#include "Animation/Animation.h"
#include "Animation/AnimationClip.h"
#include "Animation/AnimationEvent.h"
#include "Animation/AnimationState.h"
#include "Animation/ScriptBindings/AnimationBindings.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingManager.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Layout.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace animationbindingtest {

// Field lists as macros: each is expanded once with FERROX_DECLARE_FIELD inside the class and once
// with FERROX_RECORD_FIELD in its description, so the C++ members and the recorded script fields
// cannot drift apart.
#define ABT_OBJECT_FIELDS(F)                                                                       \
    F(OndraEngine::ReferenceData, m_OndraRuntimeReferenceData, ferrox::kFieldPrivate)
#define ABT_PTR_FIELDS(F) F(void*, m_Ptr, ferrox::kFieldPrivate)
// m_Ptr has to stay the first field: AFiredEventNamesItsStateWhileItRuns writes a record's address
// straight after the object header.
#define ABT_EVENT_FIELDS(F)                                                                        \
    F(void*, m_Ptr, ferrox::kFieldPrivate)                                                         \
    F(std::int32_t, m_OwnsData, ferrox::kFieldPrivate)

class EngineObject : public System::Object {
    FERROX_CLASS(EngineObject, System::Object)
public:
    ABT_OBJECT_FIELDS(FERROX_DECLARE_FIELD)
    EngineObject() = default;
};
class Component : public EngineObject {
    FERROX_CLASS(Component, EngineObject)
public:
    Component() = default;
};
class Behaviour : public Component {
    FERROX_CLASS(Behaviour, Component)
public:
    Behaviour() = default;
};
// Shares its name with the native component, which is why the tests below write ::Animation for
// the native class.
class Animation : public Behaviour {
    FERROX_CLASS(Animation, Behaviour)
public:
    Animation() = default;
};
class AnimationState : public System::Object {
    FERROX_CLASS(AnimationState, System::Object)
public:
    ABT_PTR_FIELDS(FERROX_DECLARE_FIELD)
    AnimationState() = default;
};
class AnimationEvent : public System::Object {
    FERROX_CLASS(AnimationEvent, System::Object)
public:
    ABT_EVENT_FIELDS(FERROX_DECLARE_FIELD)
    AnimationEvent() = default;
};
// Has to be in the image because the out-of-bounds test expects GetStateAtIndex to raise
// OndraEngine.OndraException.
class OndraException : public System::Exception {
    FERROX_CLASS(OndraException, System::Exception)
public:
    OndraException() = default;
};

// Two descriptions share this line: the fields of EngineObject and an empty body for Component,
// which adds no fields of its own. The cast to void only silences the unused parameter.
FERROX_DESCRIBE(EngineObject){ABT_OBJECT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Component) {
    (void)builder;
}
FERROX_DESCRIBE(Behaviour) {
    (void)builder;
}
FERROX_DESCRIBE(Animation) {
    (void)builder;
}
FERROX_DESCRIBE(AnimationState){
    ABT_PTR_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AnimationEvent){
    ABT_EVENT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(OndraException) {
    (void)builder;
}

// Fills the test's engine image. Base classes are registered ahead of the classes derived from
// them, and the namespace must match the "OndraEngine" that New() searches.
void RegisterEngineImage(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    OndraEngine::RegisterEngineValueTypes(image);
    ferrox::RegisterClass<EngineObject>(image, ns, "Object");
    ferrox::RegisterClass<Component>(image, ns);
    ferrox::RegisterClass<Behaviour>(image, ns);
    ferrox::RegisterClass<Animation>(image, ns);
    ferrox::RegisterClass<AnimationState>(image, ns);
    ferrox::RegisterClass<AnimationEvent>(image, ns);
    ferrox::RegisterClass<OndraException>(image, ns);
}

} // namespace animationbindingtest

namespace TARNWICK_TEST_UNIT {

using ferrox::ObjectRef;
using Self = ScriptingObjectPtr;

// Looks a call up by its script name and casts it to Fn. The cast is unchecked, so Fn must match
// the body's real signature; yes/no results are therefore declared as std::int32_t and compared
// with 0 and 1.
template <class Fn> Fn Call(const char* name) {
    auto fn = reinterpret_cast<Fn>(ferrox::ResolveInternalCall(name));
    EXPECT_NE(fn, nullptr) << name;
    return fn;
}

// "" when the call returns, else "<exception class full name>: <message>".
std::string Raised(const std::function<void()>& call) {
    // Only script exceptions are turned into text; any other C++ exception passes through and
    // fails the test.
    try {
        call();
    } catch (const ferrox::ScriptException& e) {
        // An exception with an empty message still leaves the separator, giving
        // "System.NullReferenceException: " with its trailing space. The tests rely on this to
        // tell an empty message from no exception at all.
        return e.Get()->GetClass()->FullName() + ": " + ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

std::string Text(const ObjectRef& text) {
    return ScriptingStringArgument(text.Get());
}

// Boots a world with the script run time and the animation calls for each test, and offers helpers
// that make clips, components and script objects.
class AnimationBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static, so the definitions outlive this call and later tests pass the same array.
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &animationbindingtest::RegisterEngineImage}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(images));
        EngineWorldOptions options;
        // Booting with AnimationBindingsModule only puts the table on the registration list; the
        // calls become resolvable when RegisterInternalCallsAndModules runs the list below, so
        // that has to follow the boot.
        options.modules = {&FerroxModule(), &AnimationBindingsModule()};
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        RegisterInternalCallsAndModules();
        // Start-up messages go to this capture. The second one, opened after the manager has
        // loaded, lets a test count only the messages it causes itself.
        startLog = std::make_unique<EngineLogCapture>();
        manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        // Named before AwakeFromLoad, so that the manager has its assembly list when it loads.
        manager->m_AssemblyNames = {"OndraEngine.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        log = std::make_unique<EngineLogCapture>();
    }
    // Undoes SetUp in reverse: the manager must be destroyed while the world that holds it still
    // exists. It is null when an assertion ended SetUp early.
    void TearDown() override {
        log.reset();
        if (manager != nullptr)
            DestroySingleObject(manager);
        startLog.reset();
        world.reset();
    }
    // Makes a clip whose length comes from its one float curve: keys at 0 and at `length` give
    // "run", made with 3, a reported length of 3.
    AnimationClip* Clip(const char* name, float length) {
        auto* clip = CreateObjectOfClass<AnimationClip>(ClassID_AnimationClip);
        clip->SetName(name);
        clip->m_FloatCurves.resize(1);
        clip->m_FloatCurves[0].curve.AddKey(Keyframe(0, 0));
        clip->m_FloatCurves[0].curve.AddKey(Keyframe(length, 1));
        return clip;
    }
    ::Animation* MakeAnimation(ObjectRef& wrapper) {
        // The component names form a variable argument list, which the null pointer ends.
        GameObject* go = CreateGameObject("Dancer", "Transform", "Animation", nullptr);
        auto* animation =
            static_cast<::Animation*>(go->QueryComponentExactClass(::Animation::kClassID));
        // The order fixes the state indices used by the tests: "walk" is 0 and "run" is 1.
        animation->SetClips({Clip("walk", 2)->GetInstanceID(), Clip("run", 3)->GetInstanceID()});
        // Hands the script object of the component to the caller, who uses it as the `self`
        // argument of the calls.
        wrapper = ObjectRef(GetScriptingWrapperForObject(animation));
        return animation;
    }
    // Makes a script object of an engine class. A test then gives an AnimationEvent its native
    // record, either through the Create call or by writing the pointer itself.
    ObjectRef New(const char* name) const {
        return ObjectRef::Adopt(
            ScriptingObjectNewOrNull(manager->FindClass("", "OndraEngine", name)));
    }
    ObjectRef String(const char* text) const {
        return ObjectRef::Adopt(CreateScriptingString(text));
    }

    // Reset explicitly in TearDown, because the order in which they go matters.
    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> startLog;
    std::unique_ptr<EngineLogCapture> log;
    FerroxManager* manager = nullptr;
};

// Checks both directions of registration: each name in the table is known, and resolving it gives
// exactly the function listed beside it.
TEST_F(AnimationBindingsTest, EveryCallIsRegisteredByName) {
    for (const InternalCallEntry& entry : AnimationInternalCalls()) {
        EXPECT_TRUE(IsInternalCallName(entry.name)) << entry.name;
        EXPECT_EQ(ferrox::ResolveInternalCall(entry.name), entry.function) << entry.name;
    }
    // Pins the size of the table, so adding or removing a call means changing this number too.
    EXPECT_EQ(AnimationInternalCalls().size(), 33u);
}

TEST_F(AnimationBindingsTest, StatesAreBuiltOnFirstUseAndTheirScriptObjectsReused) {
    ObjectRef self;
    ::Animation* animation = MakeAnimation(self);
    ASSERT_NE(self.Get(), nullptr);
    // Asked before anything has played, so the two states must be built from the two clips by this
    // query itself.
    EXPECT_EQ(Call<std::int32_t (*)(Self)>("OndraEngine.Animation::GetStateCount")(self.Get()), 2);
    auto at = Call<ObjectRef (*)(Self, std::int32_t)>("OndraEngine.Animation::GetStateAtIndex");
    ObjectRef first = at(self.Get(), 0);
    ObjectRef second = at(self.Get(), 1);
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_NE(first.Get(), second.Get());
    // Enumerating again gives the same objects.
    EXPECT_EQ(at(self.Get(), 0).Get(), first.Get());
    EXPECT_EQ(at(self.Get(), 1).Get(), second.Get());
    EXPECT_EQ(Text(Call<ObjectRef (*)(Self)>("OndraEngine.AnimationState::get_name")(second.Get())),
              "run");
    EXPECT_EQ(Call<float (*)(Self)>("OndraEngine.AnimationState::get_length")(second.Get()), 3.0f);
    // The nearest indices on either side of the valid range 0 to 1.
    for (std::int32_t index : {-1, 2})
        EXPECT_EQ(Raised([&] { at(self.Get(), index); }),
                  "OndraEngine.OndraException: Animation State out of bounds!")
            << index;

    // Time and speed.
    Call<void (*)(Self, float)>("OndraEngine.AnimationState::set_time")(first.Get(), 0.5f);
    EXPECT_EQ(Call<float (*)(Self)>("OndraEngine.AnimationState::get_time")(first.Get()), 0.5f);
    // Read from the native state, which shows that the script call changed it and not just a value
    // kept on the script side. 0.5 lies inside the two seconds of "walk", so wrapping leaves it as
    // it is.
    EXPECT_EQ(animation->FindState("walk")->GetWrappedTime(), 0.5f);
    // Negative speeds are accepted; only the values in the loop below are turned away.
    Call<void (*)(Self, float)>("OndraEngine.AnimationState::set_speed")(first.Get(), -2.0f);
    EXPECT_EQ(Call<float (*)(Self)>("OndraEngine.AnimationState::get_speed")(first.Get()), -2.0f);
    // Values that are not finite are refused.
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        // The earlier 0.5 and -2 must survive each attempt. A stored NaN would also be caught,
        // since it compares unequal to everything.
        Call<void (*)(Self, float)>("OndraEngine.AnimationState::set_time")(first.Get(), bad);
        Call<void (*)(Self, float)>("OndraEngine.AnimationState::set_speed")(first.Get(), bad);
        EXPECT_EQ(Call<float (*)(Self)>("OndraEngine.AnimationState::get_time")(first.Get()), 0.5f)
            << bad;
        EXPECT_EQ(Call<float (*)(Self)>("OndraEngine.AnimationState::get_speed")(first.Get()),
                  -2.0f)
            << bad;
    }

    // A state that is gone leaves its script object without a native pointer.
    animation->SetClips({});
    // `first` keeps the script object alive, but its native state went with the clips. The message
    // "GetRef" differs from the empty one raised for a destroyed component.
    EXPECT_EQ(
        Raised([&] { Call<float (*)(Self)>("OndraEngine.AnimationState::get_time")(first.Get()); }),
        "System.NullReferenceException: GetRef");
}

TEST_F(AnimationBindingsTest, PlayIsPlayingAndSample) {
    ObjectRef self;
    ::Animation* animation = MakeAnimation(self);
    // The arguments are the component, the state name and the play mode.
    auto play = Call<std::int32_t (*)(Self, Self, std::int32_t)>("OndraEngine.Animation::Play");
    auto isPlayingName = Call<std::int32_t (*)(Self, Self)>("OndraEngine.Animation::IsPlaying");
    auto isPlaying = Call<std::int32_t (*)(Self)>("OndraEngine.Animation::get_isPlaying");
    EXPECT_EQ(isPlaying(self.Get()), 0);
    ObjectRef run = String("run");
    EXPECT_EQ(play(self.Get(), run.Get(), kStopSameLayer), 1);
    EXPECT_EQ(isPlaying(self.Get()), 1);
    EXPECT_EQ(isPlayingName(self.Get(), run.Get()), 1);
    ObjectRef missing = String("fly");
    // An unknown name also returns 1, so the result cannot tell a script that nothing was started;
    // the single log message is the only sign.
    EXPECT_EQ(play(self.Get(), missing.Get(), kStopSameLayer), 1);
    EXPECT_EQ(log->Count("The animation state fly could not be played"), 1);
    // No default clip: false without a message.
    EXPECT_EQ(Call<std::int32_t (*)(Self, std::int32_t)>(
                  "OndraEngine.Animation::PlayDefaultAnimation")(self.Get(), kStopSameLayer),
              0);
    // Sampling while "run" plays must leave that state enabled.
    Call<void (*)(Self)>("OndraEngine.Animation::INTERNAL_CALL_Sample")(self.Get());
    EXPECT_TRUE(animation->FindState("run")->IsEnabled());
    // A destroyed component raises the empty null reference.
    DestroyObjectHighLevel(animation);
    EXPECT_EQ(Raised([&] { isPlaying(self.Get()); }), "System.NullReferenceException: ");
}

TEST_F(AnimationBindingsTest, EventRecordsMadeAndReadByScripts) {
    ObjectRef event = New("AnimationEvent");
    // Attaches a native record to the event; the accessors below raise without one.
    Call<void (*)(Self)>("OndraEngine.AnimationEvent::Create")(event.Get());
    // The setter is named set_data but fills the same string that get_stringParameter reads.
    auto setString = Call<void (*)(Self, Self)>("OndraEngine.AnimationEvent::set_data");
    auto getString = Call<ObjectRef (*)(Self)>("OndraEngine.AnimationEvent::get_stringParameter");
    ObjectRef hello = String("hello");
    setString(event.Get(), hello.Get());
    EXPECT_EQ(Text(getString(event.Get())), "hello");
    ObjectRef fn = String("OnStep");
    Call<void (*)(Self, Self)>("OndraEngine.AnimationEvent::set_functionName")(event.Get(),
                                                                               fn.Get());
    EXPECT_EQ(Text(Call<ObjectRef (*)(Self)>("OndraEngine.AnimationEvent::get_functionName")(
                  event.Get())),
              "OnStep");
    Call<void (*)(Self, float)>("OndraEngine.AnimationEvent::set_floatParameter")(event.Get(),
                                                                                  1.5f);
    Call<void (*)(Self, std::int32_t)>("OndraEngine.AnimationEvent::set_intParameter")(event.Get(),
                                                                                       7);
    Call<void (*)(Self, float)>("OndraEngine.AnimationEvent::set_time")(event.Get(), 0.25f);
    // Sends 1 only to see the same integer come back; the test does not look at its effect on
    // sending.
    Call<void (*)(Self, std::int32_t)>("OndraEngine.AnimationEvent::set_messageOptions")(
        event.Get(), 1);
    EXPECT_EQ(Call<float (*)(Self)>("OndraEngine.AnimationEvent::get_floatParameter")(event.Get()),
              1.5f);
    EXPECT_EQ(
        Call<std::int32_t (*)(Self)>("OndraEngine.AnimationEvent::get_intParameter")(event.Get()),
        7);
    EXPECT_EQ(Call<float (*)(Self)>("OndraEngine.AnimationEvent::get_time")(event.Get()), 0.25f);
    // As with a state's time, a value that is not finite leaves the earlier 0.25 in place.
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        Call<void (*)(Self, float)>("OndraEngine.AnimationEvent::set_time")(event.Get(), bad);
        EXPECT_EQ(Call<float (*)(Self)>("OndraEngine.AnimationEvent::get_time")(event.Get()), 0.25f)
            << bad;
    }
    EXPECT_EQ(
        Call<std::int32_t (*)(Self)>("OndraEngine.AnimationEvent::get_messageOptions")(event.Get()),
        1);
    // No animation fired this record, so it has no state to name.
    EXPECT_EQ(
        Call<ObjectRef (*)(Self)>("OndraEngine.AnimationEvent::get_animationState")(event.Get())
            .Get(),
        nullptr);

    // An object reference: a destroyed object stores 0 and reads back as null.
    ObjectRef owner;
    ::Animation* animation = MakeAnimation(owner);
    auto setObject =
        Call<void (*)(Self, Self)>("OndraEngine.AnimationEvent::set_objectReferenceParameter");
    auto getObject =
        Call<ObjectRef (*)(Self)>("OndraEngine.AnimationEvent::get_objectReferenceParameter");
    // Reading back must give the very same script object, not a second one for the same component.
    setObject(event.Get(), owner.Get());
    EXPECT_EQ(getObject(event.Get()).Get(), owner.Get());
    DestroyObjectHighLevel(animation);
    // Set again after the destruction, so this checks what the setter stores for a dead object and
    // not what became of the earlier reference.
    setObject(event.Get(), owner.Get());
    EXPECT_EQ(getObject(event.Get()).Get(), nullptr);

    // Released: every accessor raises.
    Call<void (*)(Self)>("OndraEngine.AnimationEvent::Destroy")(event.Get());
    // A second release must be harmless, as the first has already detached the record.
    Call<void (*)(Self)>("OndraEngine.AnimationEvent::Destroy")(event.Get()); // nothing
    EXPECT_EQ(Raised([&] { getString(event.Get()); }),
              "System.NullReferenceException: Animation Event is out of scope");
    // A null event raises the same message as a released one.
    EXPECT_EQ(Raised([&] { setString(nullptr, hello.Get()); }),
              "System.NullReferenceException: Animation Event is out of scope");
}

// Builds by hand the situation of an event being fired: a native record naming its sender, with a
// script event pointing at it.
TEST_F(AnimationBindingsTest, AFiredEventNamesItsStateWhileItRuns) {
    ObjectRef self;
    ::Animation* animation = MakeAnimation(self);
    ::AnimationState* state = animation->FindState("walk");
    ::AnimationEvent record;
    record.stateSender = state;
    ObjectRef event = New("AnimationEvent");
    ::AnimationEvent* address = &record;
    // Writes the address of the local record into m_Ptr, the first field after the object header.
    // memcpy copies the bytes without treating the script object as another type. Create is not
    // used, so the record remains the test's own.
    std::memcpy(reinterpret_cast<char*>(event.Get()) + ferrox::kObjectHeaderSize, &address,
                sizeof address);
    ObjectRef fromEvent =
        Call<ObjectRef (*)(Self)>("OndraEngine.AnimationEvent::get_animationState")(event.Get());
    ObjectRef fromIndex = Call<ObjectRef (*)(Self, std::int32_t)>(
        "OndraEngine.Animation::GetStateAtIndex")(self.Get(), 0);
    EXPECT_NE(fromEvent.Get(), nullptr);
    // "walk" has index 0, so both routes lead to one state and must share one script object.
    EXPECT_EQ(fromEvent.Get(), fromIndex.Get());
    ::AnimationEvent* none = nullptr;
    // Detaches the record before it goes out of scope; otherwise the script object would keep the
    // address of a dead local.
    std::memcpy(reinterpret_cast<char*>(event.Get()) + ferrox::kObjectHeaderSize, &none,
                sizeof none);
}

} // namespace TARNWICK_TEST_UNIT
